#pragma once
// "Загрузка игры": lists the saves or the autosaves of a game folder newest
// first (only each file's header is read), shows the selected save's long
// description, deletes a save on request and hands the chosen save to the
// caller. The game folder is one of those the search found, or one the user
// picks; a single save file anywhere can be opened as well.
#include "gamecatalogue.h"
#include "gamefolders.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class dSave;

class CVeskLoadDlg : public QDialog {
    Q_OBJECT
public:
    enum ControlId { idList = 1200, idSaves = 1201, idAutosaves = 1202, idDescription = 1203 };

    // Lists exactly this game folder; a trailing '/' is added when missing.
    // The catalogue names the location and the party in the description.
    CVeskLoadDlg(const QString& folder, GameCatalogue catalogue, QWidget* parent = nullptr);
    // Offers the folders the search found, the one with the newest save
    // first; the folder given on the command line or else the remembered one
    // is preselected. With none found the dialog says where it looked.
    CVeskLoadDlg(const GameFolderSearch& search, GameCatalogue catalogue, QWidget* parent = nullptr);
    ~CVeskLoadDlg() override;

    // The chosen save (header only), after the dialog was accepted; the
    // caller owns it.
    std::unique_ptr<dSave> takeChosenSave();
    // The file to open after the dialog was accepted: the chosen save's, or
    // the one picked with "Открыть файл…" (not read yet).
    QString chosenPath() const { return chosenPath_; }
    // The file of the save open in the editor: it is not deleted, because a
    // save of the editor copies parts of it and its edits could then never be
    // saved.
    void setOpenSave(const QString& path) { openSave_ = path; }

    // Refills the list from a sub-folder of the game folder ("Save" or
    // "Autosave").
    void FillList(const char* subFolder);
    // Lists another game folder (a "Save" or "Autosave" folder stands for
    // its game folder), adds it to the choice when new and remembers it.
    void ShowFolder(const QString& folder);
    // "Открыть папку…" and "Открыть файл…".
    void OnOpenFolder();
    void OnOpenFile();

    // The game folder listed now, with a trailing '/'; empty when none.
    const QString& folder() const { return folder_; }
    void UpdateDescription();
    // "Загрузить": takes the selected save and accepts; nothing when the
    // list has no selection.
    void OnLoad();
    // "Удалить": moves the selected save's file to the desktop's trash after
    // the user agreed; a file that is gone already leaves the list.
    void OnDelete();

    // The save at a row of the list (null for a bad row).
    dSave* saveAt(int row) const;
    QListWidget* list() const { return list_; }
    QLabel* description() const { return description_; }
    // Files of the listed folder that could not be read as files at all
    // (a FIFO, a device, a link loop), one reason a line; hidden when none.
    QLabel* skippedFiles() const { return skipped_; }
    // What the last delete did: moved to the trash, or found the file gone.
    QLabel* deleteNotice() const { return deleteNotice_; }
    QPushButton* savesButton() const { return savesButton_; }
    QPushButton* autosavesButton() const { return autosavesButton_; }
    QPushButton* loadButton() const { return loadButton_; }
    QPushButton* deleteButton() const { return deleteButton_; }
    QPushButton* closeButton() const { return closeButton_; }
    QComboBox* folderChoice() const { return folderChoice_; }
    QPushButton* openFolderButton() const { return openFolderButton_; }
    QPushButton* openFileButton() const { return openFileButton_; }
    // The words shown when no game folder was found (hidden otherwise).
    QLabel* notFoundNotice() const { return notFoundNotice_; }

    // Asked before a file is deleted (a question box by default); tests
    // replace it. Failures to delete go to errorSink.
    std::function<bool(const QString& title)> confirmDelete;
    std::function<void(const QString& message)> deleteFailed;
    // Ask for a folder and for a save file (file dialogs by default); an
    // empty answer means cancelled. Tests replace them.
    std::function<QString()> pickFolder;
    std::function<QString()> pickFile;

protected:
    // Remembers the dialog's size and place however it closes.
    void done(int result) override;

private:
    void build();
    void clearList();
    void addFolderChoice(const GameFolder& folder);
    void selectFolder(int index);
    void refill();

    GameCatalogue catalogue_;
    QString folder_;
    QListWidget* list_;
    QLabel* description_;
    QLabel* skipped_;
    QLabel* deleteNotice_;
    QPushButton* savesButton_;
    QPushButton* autosavesButton_;
    QPushButton* loadButton_;
    QPushButton* deleteButton_;
    QPushButton* closeButton_;
    QComboBox* folderChoice_;
    QLineEdit* folderPath_;
    QPushButton* openFolderButton_;
    QPushButton* openFileButton_;
    QLabel* notFoundNotice_;
    std::unique_ptr<dSave> chosen_;
    QString chosenPath_;
    std::string home_;
    QString openSave_;
};
