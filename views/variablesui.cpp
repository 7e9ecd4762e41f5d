#include "variablesui.h"

#include "finddlg.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>

void CVariablesUi::message(QWidget* parent, QMessageBox::Icon icon, const QString& text)
{
    QMessageBox box(icon, QApplication::applicationName(), text, QMessageBox::Ok, parent);
    box.exec();
}

bool CVariablesUi::askFindText(QWidget* parent, QString& text)
{
    CFindDlg dialog(text, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    text = dialog.text();
    return true;
}

QString CVariablesUi::askExportPath(QWidget* parent)
{
    QFileDialog dialog(parent, QCoreApplication::translate("CVariableListPage", "Создать"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QCoreApplication::translate("CVariableListPage", "Текстовые файлы (*.txt)"));
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    // Asking before overwriting is the dialog's default.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

void CVariablesUi::beep()
{
    QApplication::beep();
}

CVariablesUi& CVariablesUi::standard()
{
    static CVariablesUi ui;
    return ui;
}
