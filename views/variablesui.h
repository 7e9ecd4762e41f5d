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
    // Says briefly in the main window's status bar why an entry was refused;
    // a beep alone is silent on many desktops.
    virtual void status(QWidget* parent, const QString& text);

    // The user interface everyone gets unless a test installs another.
    static CVariablesUi& standard();
};
