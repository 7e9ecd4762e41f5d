#pragma once
// The program's error message box: the given message with the error icon and,
// when one was recorded, the reason in words below it in the same text.
#include <QString>

#include <functional>

class QWidget;

void showErrorBox(QWidget* parent, const QString& message, const QString& reason);

// Where a component sends its error messages; tests replace it to record them.
using ErrorSink = std::function<void(const QString& message, const QString& reason)>;
