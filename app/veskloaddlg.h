#pragma once
// "Загрузка игры": lists the saves or the autosaves of the save folder newest
// first (only each file's header is read), shows the selected save's long
// description, deletes a save on request and hands the chosen save to the
// caller.
#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

class QLabel;
class QListWidget;
class QPushButton;
class dSave;

class CVeskLoadDlg : public QDialog {
    Q_OBJECT
public:
    enum ControlId { idList = 1200, idSaves = 1201, idAutosaves = 1202, idDescription = 1203 };

    // folder: the save folder; a trailing '/' is added when missing.
    CVeskLoadDlg(const QString& folder, QWidget* parent = nullptr);
    ~CVeskLoadDlg() override;

    // The chosen save (header only), after the dialog was accepted; the
    // caller owns it.
    std::unique_ptr<dSave> takeChosenSave();
    // The file of the save open in the editor: it is not deleted, because a
    // save of the editor copies parts of it and its edits could then never be
    // saved.
    void setOpenSave(const QString& path) { openSave_ = path; }

    // Refills the list from the folder with a mask such as "Save/*.sav".
    void FillList(const char* mask);
    void UpdateDescription();
    // "Загрузить": takes the selected save and accepts; nothing when the
    // list has no selection.
    void OnLoad();
    // "Удалить": deletes the selected save's file after the user agreed.
    void OnDelete();

    // The save at a row of the list (null for a bad row).
    dSave* saveAt(int row) const;
    QListWidget* list() const { return list_; }
    QLabel* description() const { return description_; }
    // Files of the listed folder that could not be read as files at all
    // (a FIFO, a device, a link loop), one reason a line; hidden when none.
    QLabel* skippedFiles() const { return skipped_; }
    QPushButton* savesButton() const { return savesButton_; }
    QPushButton* autosavesButton() const { return autosavesButton_; }
    QPushButton* loadButton() const { return loadButton_; }
    QPushButton* deleteButton() const { return deleteButton_; }
    QPushButton* closeButton() const { return closeButton_; }

    // Asked before a file is deleted (a question box by default); tests
    // replace it. Failures to delete go to errorSink.
    std::function<bool(const QString& title)> confirmDelete;
    std::function<void(const QString& message)> deleteFailed;

private:
    void clearList();

    QString folder_;
    QListWidget* list_;
    QLabel* description_;
    QLabel* skipped_;
    QPushButton* savesButton_;
    QPushButton* autosavesButton_;
    QPushButton* loadButton_;
    QPushButton* deleteButton_;
    QPushButton* closeButton_;
    std::unique_ptr<dSave> chosen_;
    QString openSave_;
};
