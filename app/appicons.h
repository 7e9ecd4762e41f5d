#pragma once
// The icons drawn for the editor, compiled in from resources/icons.qrc.
#include <QIcon>
#include <QString>

// The icon ":/icons/<name>.svg".
QIcon appIcon(const QString& name);
