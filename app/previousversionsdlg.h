#pragma once
// File > Previous versions…: the backup history of the open save, newest
// first (time, title, size; the first version ever replaced and damaged
// entries marked), and the choice of one to restore or to compare with the
// open save. A damaged entry cannot be chosen.
#include <QDialog>
#include <QString>

#include <cstdint>

class QPushButton;
class QTreeWidget;

class CPreviousVersionsDlg : public QDialog {
    Q_OBJECT
public:
    explicit CPreviousVersionsDlg(const QString& savePath, QWidget* parent = nullptr);

    // The file of the chosen version, once the dialog was accepted.
    const QString& chosenPath() const { return chosen_; }
    // The version was chosen to be compared with, not restored.
    bool compareChosen() const { return compare_; }
    QTreeWidget* list() const { return list_; }
    QPushButton* restoreButton() const { return restore_; }
    QPushButton* compareButton() const { return compareButton_; }
    // A file size in the interface language ("113,6 КБ", "113.6 KiB").
    static QString sizeText(uint64_t bytes);

private:
    void fill(const QString& savePath);
    void updateButtons();
    void choose(bool compare);

    QTreeWidget* list_;
    QPushButton* restore_;
    QPushButton* compareButton_;
    QString chosen_;
    bool compare_ = false;
};
