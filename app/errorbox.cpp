#include "errorbox.h"

#include "appstrings.h"

#include "messagebox.h"

void showErrorBox(QWidget* parent, const QString& message, const QString& reason)
{
    // The reason is what the user acts on, so it stands in the box itself
    // rather than behind a "details" button.
    const QString text = reason.isEmpty() ? message : message + QStringLiteral("\n\n") + reason;
    showMessageBox(parent, QMessageBox::Critical, appString(57344), text);
}
