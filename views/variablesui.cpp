/*
 * Default answers to the page's questions to the user: modal Qt dialogs and message boxes, the
 * system beep, and a timed status-bar message. standard() hands every caller the same instance.
 */
#include "variablesui.h"

#include "finddlg.h"
#include "messagebox.h"

#include <QApplication>
#include <QFileDialog>
#include <QMainWindow>
#include <QStatusBar>

void CVariablesUi::message(QWidget* parent, QMessageBox::Icon icon, const QString& text)
{
    showMessageBox(parent, icon, QApplication::applicationName(), text);
}

bool CVariablesUi::askFindText(QWidget* parent, QString& text)
{
    CFindDlg dialog(text, parent);
    // On Cancel the caller's text is left untouched, so it still holds what the dialog was opened
    // with.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    text = dialog.text();
    return true;
}

QString CVariablesUi::askExportPath(QWidget* parent)
{
    QFileDialog dialog(parent, QStringLiteral("Создать"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QStringLiteral("Текстовые файлы (*.txt)"));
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

void CVariablesUi::status(QWidget* parent, const QString& text)
{
    constexpr int kShownMilliseconds = 10000;
    // Without a parent, or when its top window is not a QMainWindow, the message is dropped
    // silently.
    if (auto* window = qobject_cast<QMainWindow*>(parent ? parent->window() : nullptr))
        window->statusBar()->showMessage(text, kShownMilliseconds);
}

CVariablesUi& CVariablesUi::standard()
{
    // Built on the first call and shared afterwards.
    static CVariablesUi ui;
    return ui;
}
