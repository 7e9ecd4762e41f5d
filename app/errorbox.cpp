#include "errorbox.h"

#include "appstrings.h"

#include <QMessageBox>

void showErrorBox(QWidget* parent, const QString& message, const QString& reason)
{
    QMessageBox box(QMessageBox::Critical, appString(57344), message, QMessageBox::Ok, parent);
    if (!reason.isEmpty())
        box.setDetailedText(reason);
    box.exec();
}
