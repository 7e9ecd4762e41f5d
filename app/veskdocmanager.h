#pragma once
// The open flow of the editor: the load dialog on the game folders found
// (the one given with --save-folder first) takes the place of a file prompt; opening the save that is already open keeps it with
// its edits; a modified save is offered for saving before another replaces it.
#include "errorbox.h"
#include "recentfilelist.h"

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class CCompareWindow;
class CVeskSaveEditorDoc;
class QWidget;
struct SaveDifference;

class CVeskDocManager : public QObject {
    Q_OBJECT
public:
    CVeskDocManager(CVeskSaveEditorDoc& document, const QString& saveFolder, QObject* parent = nullptr);

    CVeskSaveEditorDoc& document() const { return document_; }
    const QString& saveFolder() const { return saveFolder_; }
    CRecentFileList& recentFiles() { return recentFiles_; }
    // Parent of the dialogs and questions.
    void setDialogParent(QWidget* parent) { dialogParent_ = parent; }

    // Shows the load dialog on the game folders; true with the chosen save's
    // path in fileName, false (fileName unchanged) when it was closed.
    bool DoPromptFileName(QString& fileName);
    // The load dialog as the choice of a save to compare with.
    bool DoPromptCompareFile(QString& fileName);
    // Opens path into the document: the document itself when path is the
    // open save (nothing re-read) or was read now; null when the user kept
    // the open save or reading failed.
    CVeskSaveEditorDoc* OpenDocumentFile(const QString& path);
    // Asks whether to save a modified document: true when the caller may go
    // on (saved or not wanted), false on cancel or a failed save.
    bool SaveModified();

    // The commands: open (load dialog, then open), save, open a recent file.
    void OnFileOpen();
    void OnFileSave();
    void OnOpenRecentFile(int index);
    // Another program changed the open save: reads it again when the user
    // wants (askToReload). Kept edits are saved later only after the
    // document's question whether to write over the other version.
    void OnChangedOnDisk();
    // File > Previous versions…: the backup history of the open save; a
    // chosen version is written back (edits are lost only after a question)
    // or compared with the open save.
    void OnPreviousVersions();
    // File > Compare with…: another save chosen in the load dialog (or any
    // file through it) against the open save, in the compare window.
    void OnCompareWith();
    // File > Compare with backup: the open save's "<name>.bak" against it.
    void OnCompareWithBackup();
    // Opens the compare window on the save at path against the open save;
    // the window open before goes. Null (after telling why) when path does
    // not load or cannot be compared.
    CCompareWindow* compareWith(const QString& path);
    CCompareWindow* compareWindow() const;

    // Replaceable for tests: the save question and the file prompt.
    std::function<QMessageBox::StandardButton(const QString& question)> askToSave;
    std::function<bool(QString& fileName)> promptFileName;
    // Whether to read the changed save again (hasEdits: the edits would go).
    std::function<bool(const QString& question, bool hasEdits)> askToReload;
    // The version chosen in the history dialog (an empty path for none), to
    // restore or to compare with the open save.
    struct VersionChoice {
        QString path;
        bool compare = false;
    };
    std::function<VersionChoice()> chooseVersion;
    // Whether to give up unsaved edits for a restored version.
    std::function<bool(const QString& question)> askToDiscard;

    // A comparison that cannot be made (an error box by default).
    ErrorSink reportError;
    // The save to compare with, from the load dialog; false when closed.
    std::function<bool(QString& fileName)> promptCompareFile;

signals:
    void recentFilesChanged();
    // The compare window asks to show the place of a difference.
    void placeRequested(const SaveDifference& difference);

private:
    CVeskSaveEditorDoc& document_;
    QString saveFolder_;
    CRecentFileList recentFiles_;
    QWidget* dialogParent_ = nullptr;
    QPointer<CCompareWindow> compareWindow_;
};
