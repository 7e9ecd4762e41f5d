#include "vesksaveeditordoc.h"

#include "pathtext.h"
#include "rplatform.h"

#include "busywork.h"
#include "dsave.h"
#include "gametext.h"
#include "messagebox.h"
#include "savefile.h"
#include "saveerrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>

CVeskSaveEditorDoc::CVeskSaveEditorDoc(GameCatalogue catalogue, QObject* parent)
    : CEditingDocument(std::move(catalogue), parent)
{
    connect(this, &CEditingDocument::modifiedChanged, this, [this] {
        UpdateTitle();
        emit stateChanged();
    });
    // Notices come in bursts (a temporary file, a rename, a backup): the
    // file is looked at once they settle.
    diskCheck_.setSingleShot(true);
    diskCheck_.setInterval(200);
    connect(&diskCheck_, &QTimer::timeout, this, &CVeskSaveEditorDoc::checkDisk);
    connect(&watcher_, &QFileSystemWatcher::fileChanged, &diskCheck_, qOverload<>(&QTimer::start));
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, &diskCheck_, qOverload<>(&QTimer::start));
    // The variables changed since the load are told from the lists as
    // loaded; this runs before the pages of the new model are built.
    connect(this, &CVeskSaveEditorDoc::modelReplaced, this, [this] {
        if (save_)
            trackVariableLists({&save_->localVars, &save_->globalVars});
    });
    overwriteQuestion = [this] {
        return showMessageBox(messageParent_, QMessageBox::Question, tr("VeskSaveEditor"),
                              tr("Файл сохранения изменила другая программа (игра?) после "
                                 "загрузки. Записать поверх него? Его версия сохранится в "
                                 "истории резервных копий."),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            == QMessageBox::Yes;
    };
}

CVeskSaveEditorDoc::~CVeskSaveEditorDoc()
{
    // The commands point into the model: they go first.
    resetHistory();
}

bool CVeskSaveEditorDoc::runBusy(BusyWork kind, SaveProgress& progress, const std::function<bool()>& work)
{
    busyWork_ = kind;
    busyProgress_ = &progress;
    emit busyChanged(true);
    bool ok = runOffGuiThread(work);
    // An open read to its end still stops when Cancel came before its model
    // replaces the one shown (the worker may not have looked again since):
    // from here on it is too late.
    if (ok && kind == BusyWork::opening && !progress.passPointOfNoReturn())
        ok = false;
    lastWorkCancelled_ = !ok && progress.cancelRequested();
    busyWork_ = BusyWork::none;
    busyProgress_ = nullptr;
    emit busyChanged(false);
    // Notices of the disk that came meanwhile are looked at now.
    if (diskCheck_.isActive() || ok)
        diskCheck_.start();
    return ok;
}

// A failed open, save or restore of object: stopped by the user's Cancel (the
// work stopped at a step, or it had finished when the Cancel was honoured),
// which the status bar tells, or failed for its own reason, which is shown
// below message.
void CVeskSaveEditorDoc::reportFailure(const rObject& object, WorkOutcome cancelled, const QString& message)
{
    if (lastWorkCancelled_ && (object.errorCode() == erSaveCancelled || object.errorCode() == 0))
        emit workFinished(cancelled);
    else
        reportError(message, recordedReason(object));
}

bool CVeskSaveEditorDoc::cancelBusyWork()
{
    return busyProgress_ && busyProgress_->requestCancel();
}

bool CVeskSaveEditorDoc::OnOpenDocument(const QString& path)
{
    if (isBusy())
        return false;
    // Absolute, so that the model's source and the document's path name the
    // same file whatever the current folder is later.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const rString fsPath = qtToPathString(absolute);
    auto loaded = std::make_unique<dSave>(fsPath, 0);
    SaveProgress progress;
    loaded->reportProgressTo(&progress);
    const bool read = runBusy(BusyWork::opening, progress, [this, &loaded] { return loaded->LoadFile(catalogue()); });
    loaded->reportProgressTo(nullptr);
    if (!read) {
        // A file that is gone, unreadable or not a file at all is reported
        // too, so that a stale recent-file entry or a wrong command-line path
        // does not fail silently. An open the user stopped needs no message.
        reportFailure(*loaded, WorkOutcome::openCancelled, openFailedText());
        return false;
    }

    // No command may outlive the model it points into, and the pages of the
    // old model must go before it does; text still typed into a page of the
    // old model goes with it.
    cancelPendingEdits();
    resetHistory();
    std::unique_ptr<dSave> previous = std::move(save_);
    save_ = std::move(loaded);
    path_ = absolute;
    emit modelReplaced();
    previous.reset();
    UpdateTitle();
    watchSource();
    emit stateChanged();
    return true;
}

void CVeskSaveEditorDoc::watchSource()
{
    changedOnDisk_ = false;
    const QStringList watched = watcher_.files() + watcher_.directories();
    if (!watched.isEmpty())
        watcher_.removePaths(watched);
    if (path_.isEmpty())
        return;
    watcher_.addPath(path_);
    watcher_.addPath(QFileInfo(path_).absolutePath());
}

// The file is compared with what the model was read from (or last saved
// to), so the editor's own saves raise no notice; a change is announced once.
void CVeskSaveEditorDoc::checkDisk()
{
    // A save on the worker thread is changing the model's idea of the file.
    if (isBusy())
        return;
    if (!save_ || path_.isEmpty())
        return;
    if (!watcher_.files().contains(path_) && platform::exists(qtToPath(path_).constData()))
        watcher_.addPath(path_);  // re-armed after a replace by rename
    if (changedOnDisk_)
        return;
    if (fingerprintOf(qtToPath(path_).constData()) == save_->sourceFingerprint())
        return;
    changedOnDisk_ = true;
    emit fileChangedOnDisk();
}

bool CVeskSaveEditorDoc::restoreVersion(const QString& versionPath)
{
    if (!save_ || isBusy())
        return false;
    const rString source = qtToPathString(versionPath);
    auto version = std::make_unique<dSave>(source, 0);
    SaveProgress reading;
    version->reportProgressTo(&reading);
    const bool read = runBusy(BusyWork::opening, reading, [this, &version] { return version->LoadFile(catalogue()); });
    version->reportProgressTo(nullptr);
    if (!read) {
        reportFailure(*version, WorkOutcome::restoreCancelled, openFailedText());
        return false;
    }
    SaveProgress writing;
    SaveOptions options;
    options.progress = &writing;
    options.singleThreadedCompression = singleThreadedCompression_;
    // The open save is read again after the restore; meanwhile it must not
    // keep its file from being replaced.
    options.otherModelOfTarget = save_.get();
    const rString target = qtToPathString(path_);
    if (!runBusy(BusyWork::saving, writing, [&] { return saveToFile(*version, target, options); })) {
        reportFailure(*version, WorkOutcome::restoreCancelled, saveFailedText());
        return false;
    }
    if (!OnOpenDocument(path_))
        return false;
    emit workFinished(WorkOutcome::restored);
    return true;
}

bool CVeskSaveEditorDoc::OnSaveDocument()
{
    if (!save_ || isBusy())
        return false;
    emit aboutToSave();
    commitPendingEdits();
    const rString target = qtToPathString(path_);
    SaveOptions options;
    options.singleThreadedCompression = singleThreadedCompression_;
    SaveOutcome outcome;
    auto saveOnWorker = [&] {
        SaveProgress progress;
        options.progress = &progress;
        return runBusy(BusyWork::saving, progress, [&] { return saveToFile(*save_, target, options, &outcome); });
    };
    bool saved = saveOnWorker();
    if (!saved && save_->errorCode() == erSaveSourceChanged && overwriteQuestion && overwriteQuestion()) {
        options.overwriteChanged = true;
        saved = saveOnWorker();
    }
    if (!saved) {
        reportFailure(*save_, WorkOutcome::saveCancelled, saveFailedText());
        return false;
    }
    changedOnDisk_ = false;
    markSaved();
    UpdateTitle();
    emit stateChanged();
    emit workFinished(WorkOutcome::saved);
    if (outcome.historyWarning) {
        rObject warning;
        warning.setError(outcome.historyWarning, nullptr, uint32_t(outcome.historyError));
        emit saveWarning(recordedReason(warning));
    }
    return true;
}

QString CVeskSaveEditorDoc::title() const
{
    // Until a save is loaded the title is a word of the interface language.
    return title_.isEmpty() ? tr("Без имени") : title_;
}

void CVeskSaveEditorDoc::UpdateTitle()
{
    if (!save_)
        return;
    rString text;
    save_->Describe(text, false, catalogue());
    QString title = gameToQt(text);
    if (isModified())
        title += QStringLiteral(" *");
    if (title != title_) {
        title_ = title;
        emit titleChanged(title_);
    }
}

QString CVeskSaveEditorDoc::openFailedText()
{
    return tr("Ошибка загрузки файла сохранения.");
}

QString CVeskSaveEditorDoc::saveFailedText()
{
    return tr("Либо программист, либо пользователь - растяпа. Не удалось сохранить файл сейва.");
}

void CVeskSaveEditorDoc::reportError(const QString& message, const QString& reason)
{
    if (errorSink_)
        errorSink_(message, reason);
    else
        showErrorBox(messageParent_, message, reason);
}
