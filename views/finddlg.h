#pragma once
// CFindDlg: the "Искать" dialog of the variables page. One edit box for the
// text to look for; OK is enabled only while the box holds a character.
#include <QDialog>

class QDialogButtonBox;
class QLineEdit;
class QPushButton;

class CFindDlg : public QDialog {
    Q_OBJECT
public:
    explicit CFindDlg(const QString& text, QWidget* parent = nullptr);

    QString text() const;
    QLineEdit* edit() const { return m_edit; }
    QPushButton* okButton() const;

private:
    void updateOk();

    QLineEdit* m_edit;
    QDialogButtonBox* m_buttons;
};
