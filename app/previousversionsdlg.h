#pragma once
// File > Previous versions…: the backup history of the open save, newest
// first (time, title, size; the first version ever replaced and damaged
// entries marked), and the choice of one to restore. A damaged entry cannot
// be chosen.
#include <QDialog>
#include <QString>

class QPushButton;
class QTreeWidget;

class CPreviousVersionsDlg : public QDialog {
    Q_OBJECT
public:
    explicit CPreviousVersionsDlg(const QString& savePath, QWidget* parent = nullptr);

    // The file of the chosen version, once the dialog was accepted.
    const QString& chosenPath() const { return chosen_; }
    QTreeWidget* list() const { return list_; }
    QPushButton* restoreButton() const { return restore_; }

private:
    void fill(const QString& savePath);
    void updateButtons();

    QTreeWidget* list_;
    QPushButton* restore_;
    QString chosen_;
};
