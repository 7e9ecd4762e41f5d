#pragma once
// What the variables page asks of the user: messages, the find text, the
// export file, the beep. The page goes through this interface so that tests
// can answer in place of the user and never block on a modal window.
#include <QMessageBox>
#include <QString>

class CVariablesUi {
public:
    virtual ~CVariablesUi() = default;
    virtual void message(QWidget* parent, QMessageBox::Icon icon, const QString& text);
    // Shows the find dialog with text; false on Cancel, else text is the entry.
    virtual bool askFindText(QWidget* parent, QString& text);
    // The save dialog "Создать" for the export; an empty path on Cancel.
    virtual QString askExportPath(QWidget* parent);
    virtual void beep();

    // The user interface everyone gets unless a test installs another.
    static CVariablesUi& standard();
};
