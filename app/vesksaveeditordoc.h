#pragma once
// The editor's one document: it owns the model of the open save, reads it on
// open, writes it on save through the save layer's safe save procedure, and
// keeps its title ("<short description>", " *" while modified) in step. Every
// edit of the model is a command on its undo stack (CEditingDocument); the
// modified flag follows the stack's clean state. It knows no window: it
// announces a new model (modelReplaced) and a coming save (aboutToSave), and
// the window reacts.
#include "editingdocument.h"
#include "errorbox.h"
#include "saveprogress.h"

#include <QFileSystemWatcher>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

class dSave;
class rObject;

class CVeskSaveEditorDoc : public CEditingDocument {
    Q_OBJECT
public:
    // The catalogue is the one the save is read and described with.
    explicit CVeskSaveEditorDoc(GameCatalogue catalogue, QObject* parent = nullptr);
    ~CVeskSaveEditorDoc() override;

    // Reads the save at path. On success the document holds the new model,
    // takes path as its own, empties the undo stack and announces
    // modelReplaced; on failure it shows openFailedText() with the reason and
    // keeps everything it had.
    bool OnOpenDocument(const QString& path);
    // The messages above the reason of a failed open and of a failed save.
    static QString openFailedText();
    static QString saveFailedText();
    // Saves the model to the document's path (the previous file kept as
    // "<name>.bak"), text still being typed taken in first. On failure shows
    // saveFailedText() with the reason; the stack and the modified state stay
    // as they were.
    // When another program saved the file meanwhile, overwriteQuestion decides
    // whether to write over it (its version then goes into the history).
    bool OnSaveDocument();

    // An open or a save runs on a worker thread while the event loop goes
    // on (busyChanged tells when). Meanwhile the model must not be edited,
    // and another open, save or restore is refused.
    enum class BusyWork { none, opening, saving };
    BusyWork busyWork() const { return busyWork_; }
    bool isBusy() const { return busyWork_ != BusyWork::none; }
    // How far the running work is; null when idle.
    const SaveProgress* busyProgress() const { return busyProgress_; }
    // Asks the running work to stop: an open always can, a save until its
    // new file starts to replace the old one. False when it cannot stop.
    bool cancelBusyWork();
    // True when the last open, save or restore failed because it was stopped.
    bool lastWorkCancelled() const { return lastWorkCancelled_; }
    // How an open, save or restore ended, as the status bar tells it (a
    // failure has its message box instead).
    enum class WorkOutcome { saved, restored, openCancelled, saveCancelled, restoreCancelled };

    // Writes an older version (a file of the backup history) back as the
    // open save through the save procedure, so that the current file goes
    // into the history first, then reads it in afresh. Unsaved edits are lost:
    // the caller asks first.
    bool restoreVersion(const QString& versionPath);

    // True once the open save changed on disk since it was loaded or saved
    // here, by another program.
    bool changedOnDisk() const { return changedOnDisk_; }

    // Saves compress as one plain zlib stream on one thread instead of on
    // all cores.
    void setSingleThreadedCompression(bool on) { singleThreadedCompression_ = on; }
    bool singleThreadedCompression() const { return singleThreadedCompression_; }

    // Asks whether to write over a save another program changed meanwhile
    // (a message box by default; replaceable for tests).
    std::function<bool()> overwriteQuestion;

    dSave* save() const { return save_.get(); }
    bool hasSave() const { return save_ != nullptr; }
    const QString& pathName() const { return path_; }

    bool IsModified() const { return isModified(); }
    QString title() const;
    // The short description of the save, " *" appended while modified; with
    // no model the title stays as it is.
    void UpdateTitle();

    // Error messages go here (a message box by default); parent is the
    // window the box belongs to.
    void setErrorSink(ErrorSink sink) { errorSink_ = std::move(sink); }
    void setMessageParent(QWidget* parent) { messageParent_ = parent; }

signals:
    void titleChanged(const QString& title);
    // A save was loaded or saved, or the modified flag changed.
    void stateChanged();
    // The model is a new one: pages built on the old one must go. The old
    // model is freed once the slots have run.
    void modelReplaced();
    // The model is about to be written.
    void aboutToSave();
    // Another program changed the open save on disk (announced once per change).
    void fileChangedOnDisk();
    // The save succeeded, but something beside it did not (the history).
    void saveWarning(const QString& text);
    // An open or a save started (busy) or ended on the worker thread.
    void busyChanged(bool busy);
    // A save or restore finished, or an open, save or restore was stopped.
    void workFinished(WorkOutcome outcome);

private:
    void reportError(const QString& message, const QString& reason);
    void watchSource();
    void checkDisk();
    bool runBusy(BusyWork kind, SaveProgress& progress, const std::function<bool()>& work);
    void reportFailure(const rObject& object, WorkOutcome cancelled, const QString& message);

    std::unique_ptr<dSave> save_;
    QString path_;
    QString title_;
    ErrorSink errorSink_;
    QWidget* messageParent_ = nullptr;
    // The open save is watched through its folder too: a file replaced by a
    // rename drops out of a file watch after the first notice.
    QFileSystemWatcher watcher_;
    QTimer diskCheck_;
    bool changedOnDisk_ = false;
    bool singleThreadedCompression_ = false;
    BusyWork busyWork_ = BusyWork::none;
    SaveProgress* busyProgress_ = nullptr;
    bool lastWorkCancelled_ = false;
};
