#pragma once
// The icons drawn for the editor, compiled in from resources/icons.qrc.
#include <QIcon>
#include <QString>

// The icon ":/icons/<name>.svg", or where the build renders the icons to PNG
// (a Qt without SVG support), its renderings ":/icons/<name>-<size>.png".
QIcon appIcon(const QString& name);
