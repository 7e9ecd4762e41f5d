#include "errorbox.h"

#include "appstrings.h"

#include "messagebox.h"

void showErrorBox(QWidget* parent, const QString& message, const QString& reason)
{
    // The reason is what the user acts on, so it stands in the box itself
    // rather than behind a "details" button, one blank line below the
    // message (which may end in line breaks of its own).
    const QString text = reason.isEmpty() ? message : message.trimmed() + QStringLiteral("\n\n") + reason;
    showMessageBox(parent, QMessageBox::Critical, appString(57344), text);
}
