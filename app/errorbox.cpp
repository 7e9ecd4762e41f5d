#include "errorbox.h"

#include "messagebox.h"

#include <QCoreApplication>

void showErrorBox(QWidget* parent, const QString& message, const QString& reason)
{
    // The reason is what the user acts on, so it stands in the box itself
    // rather than behind a "details" button, one blank line below the
    // message (which may end in line breaks of its own).
    const QString text = reason.isEmpty() ? message : message.trimmed() + QStringLiteral("\n\n") + reason;
    showMessageBox(parent, QMessageBox::Critical, QCoreApplication::translate("ErrorBox", "VeskSaveEditor"), text);
}
