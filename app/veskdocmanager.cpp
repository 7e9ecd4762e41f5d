/*
 * Runs the open, save, compare, restore and reload flows around one document. It asks the user
 * through replaceable function members that the constructor fills with dialogs parented to
 * dialogParent_, so the flows only call those members. Opening goes through OpenDocumentFile,
 * which first offers to save edits through SaveModified and keeps the recent-file list in step,
 * signalling recentFilesChanged. A comparison loads a second save and shows it in a compare
 * window, whose placeRequested signal is passed on. The document's fileChangedOnDisk signal leads
 * to an offer to reload.
 */
#include "veskdocmanager.h"

#include "pathtext.h"
#include "rplatform.h"

#include "comparewindow.h"
#include "dsave.h"
#include "gametext.h"
#include "savefile.h"
#include "gamefolderchoice.h"
#include "messagebox.h"
#include "previousversionsdlg.h"
#include "veskloaddlg.h"
#include "vesksaveeditordoc.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>

namespace {
// Two paths name the same file (links and "." steps resolved when it exists).
bool samePath(const QString& a, const QString& b)
{
    // An empty name never matches, so OpenDocumentFile does not take it for the open save.
    if (a.isEmpty() || b.isEmpty())
        return false;
    // Asked with the names' bytes: Qt's own encoding would lose a name that
    // is not UTF-8.
    const QByteArray ba = qtToPath(a), bb = qtToPath(b);
    // sameFile is asked only when both files exist; otherwise the absolute paths are compared as
    // text.
    if (platform::exists(ba.constData()) && platform::exists(bb.constData()))
        return platform::sameFile(ba.constData(), bb.constData());
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}
}  // namespace

CVeskDocManager::CVeskDocManager(CVeskSaveEditorDoc& document, const QString& saveFolder, QObject* parent)
    : QObject(parent), document_(document), saveFolder_(saveFolder)
{
    recentFiles_.read();
    askToSave = [this](const QString& question) {
        return showMessageBox(dialogParent_, QMessageBox::Question, tr("VeskSaveEditor"), question,
                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    };
    promptFileName = [this](QString& fileName) { return DoPromptFileName(fileName); };
    promptCompareFile = [this](QString& fileName) { return DoPromptCompareFile(fileName); };
    reportError = [this](const QString& message, const QString& reason) {
        showErrorBox(dialogParent_, message, reason);
    };
    // With unsaved edits, Keep is the default button, so pressing Enter never discards them. The
    // result is true only when Reload was clicked; closing the box counts as keeping.
    askToReload = [this](const QString& question, bool hasEdits) {
        QMessageBox box(QMessageBox::Question, tr("VeskSaveEditor"), question, QMessageBox::NoButton, dialogParent_);
        QPushButton* reload = box.addButton(
            hasEdits ? tr("Загрузить заново (правки пропадут)") : tr("Загрузить заново"), QMessageBox::AcceptRole);
        QPushButton* keep =
            box.addButton(hasEdits ? tr("Оставить мои правки") : tr("Не загружать"), QMessageBox::RejectRole);
        box.setDefaultButton(hasEdits ? keep : reload);
        fitMessageBoxToTitle(box);
        box.exec();
        return box.clickedButton() == reload;
    };
    chooseVersion = [this] {
        CPreviousVersionsDlg dialog(document_.pathName(), dialogParent_);
        // An empty choice means nothing was picked; OnPreviousVersions stops on an empty path.
        if (dialog.exec() != QDialog::Accepted)
            return VersionChoice{};
        return VersionChoice{dialog.chosenPath(), dialog.compareChosen()};
    };
    askToDiscard = [this](const QString& question) {
        // No is the default, so only an explicit Yes discards edits.
        return showMessageBox(dialogParent_, QMessageBox::Question, tr("VeskSaveEditor"), question,
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            == QMessageBox::Yes;
    };
    connect(&document_, &CVeskSaveEditorDoc::fileChangedOnDisk, this, &CVeskDocManager::OnChangedOnDisk);
}

void CVeskDocManager::OnChangedOnDisk()
{
    // The signal is ignored when no save is open or when the document no longer reports a change
    // on disk.
    if (!document_.hasSave() || !document_.changedOnDisk())
        return;
    // Typing still in progress is committed first, so IsModified counts it and the question offers
    // to keep it.
    document_.commitPendingEdits();
    const bool hasEdits = document_.IsModified();
    const QString name = readablePath(QFileInfo(document_.pathName()).fileName());
    const QString question = hasEdits
        ? tr("Другая программа (игра?) изменила «%1» на диске, а у вас есть несохранённые "
             "правки. Загрузить файл заново, отказавшись от правок, или оставить их? "
             "Тогда при сохранении будет вопрос, записать ли поверх.")
              .arg(name)
        : tr("Другая программа (игра?) изменила «%1» на диске. Загрузить его заново?").arg(name);
    if (askToReload(question, hasEdits))
        document_.OnOpenDocument(document_.pathName());
}

void CVeskDocManager::OnPreviousVersions()
{
    if (!document_.hasSave())
        return;
    const VersionChoice choice = chooseVersion();
    const QString& version = choice.path;
    if (version.isEmpty())
        return;
    // A comparison leaves the document and its edits untouched, so it needs no discard question.
    if (choice.compare) {
        compareWith(version);
        return;
    }
    document_.commitPendingEdits();
    // The question is asked only when there are edits to lose.
    if (document_.IsModified() && !askToDiscard(tr("Несохранённые правки пропадут. Вернуть выбранную версию?")))
        return;
    document_.restoreVersion(version);
}

void CVeskDocManager::OnCompareWith()
{
    if (!document_.hasSave())
        return;
    QString fileName;
    if (promptCompareFile(fileName))
        compareWith(fileName);
}

void CVeskDocManager::OnCompareWithBackup()
{
    if (!document_.hasSave())
        return;
    // The backup lies beside the file the save procedure writes (a linked
    // save's target).
    const rString save = resolvedSavePath(qtToPathString(document_.pathName()));
    const rString backupBytes = backupPathFor(save);
    const QString backup = pathToQt(backupBytes.c_str());
    if (!platform::exists(backupBytes.c_str())) {
        reportError(tr("Сравнивать не с чем."),
                    tr("У этого сохранения ещё нет резервной копии «%1»: она появляется при первом "
                       "сохранении из редактора.")
                        .arg(readablePath(QFileInfo(backup).fileName())));
        return;
    }
    compareWith(backup);
}

CCompareWindow* CVeskDocManager::compareWindow() const
{
    return compareWindow_.data();
}

CCompareWindow* CVeskDocManager::compareWith(const QString& path)
{
    // Returns null and does nothing when no save is open or the document is busy.
    if (!document_.hasSave() || document_.isBusy())
        return nullptr;
    const QString name = readablePath(QFileInfo(path).fileName());
    // Reading the other save and its blocks takes a moment on a large one.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto other = std::make_unique<dSave>(qtToPathString(QFileInfo(path).absoluteFilePath()), 0);
    // The other save is read with the open document's catalogue.
    if (!other->LoadFile(document_.catalogue())) {
        // The wait cursor is restored before each error box, so the box is not shown under it.
        QApplication::restoreOverrideCursor();
        reportError(tr("Не удалось загрузить «%1» для сравнения.").arg(name), recordedReason(*other));
        return nullptr;
    }
    auto window = std::make_unique<CCompareWindow>(document_, std::move(other), name, dialogParent_);
    QString why;
    const bool compared = window->compare(&why);
    QApplication::restoreOverrideCursor();
    if (!compared) {
        reportError(tr("Не удалось сравнить «%1» с открытым сохранением.").arg(name), why);
        return nullptr;
    }
    // The previous compare window is closed only after the new comparison succeeded, so a failed
    // comparison keeps the old window.
    if (compareWindow_)
        compareWindow_->close();
    connect(window.get(), &CCompareWindow::placeRequested, this, &CVeskDocManager::placeRequested);
    compareWindow_ = window.release();
    compareWindow_->show();
    compareWindow_->raise();
    compareWindow_->activateWindow();
    return compareWindow_;
}

namespace {
// Shows the dialog; true with the chosen save's path in fileName.
bool chooseIn(CVeskLoadDlg& dialog, QString& fileName)
{
    // An accepted dialog with an empty chosen path counts as cancelled.
    if (dialog.exec() != QDialog::Accepted || dialog.chosenPath().isEmpty())
        return false;
    fileName = dialog.chosenPath();
    return true;
}
}  // namespace

bool CVeskDocManager::DoPromptFileName(QString& fileName)
{
    CVeskLoadDlg dialog(searchGameFolders(saveFolder_), document_.catalogue(), dialogParent_);
    if (document_.hasSave())
        dialog.setOpenSave(document_.pathName());
    return chooseIn(dialog, fileName);
}

bool CVeskDocManager::DoPromptCompareFile(QString& fileName)
{
    CVeskLoadDlg dialog(searchGameFolders(saveFolder_), document_.catalogue(), dialogParent_);
    // The same load dialog is used for comparing, with its title and load button renamed; no open
    // save is marked in it.
    dialog.setWindowTitle(tr("Сравнить с сохранением"));
    dialog.loadButton()->setText(tr("Сравнить"));
    return chooseIn(dialog, fileName);
}

bool CVeskDocManager::SaveModified()
{
    // Text still being typed into a cell counts as an edit: it would be lost
    // with the pages, unasked.
    document_.commitPendingEdits();
    if (!document_.IsModified() || !document_.hasSave())
        return true;
    const QString question =
        tr("Сохранить изменения в «%1»?")
            .arg(document_.title().chopped(document_.title().endsWith(QStringLiteral(" *")) ? 2 : 0));
    switch (askToSave(question)) {
    // Yes succeeds only when the save does. No goes on without saving. Cancel or closing the box
    // stops the caller.
    case QMessageBox::Yes: return document_.OnSaveDocument();
    case QMessageBox::No: return true;
    default: return false;
    }
}

CVeskSaveEditorDoc* CVeskDocManager::OpenDocumentFile(const QString& path)
{
    // Opening the save that is already open does not reload it; the save only moves to the top of
    // the recent list.
    if (document_.hasSave() && samePath(path, document_.pathName())) {
        recentFiles_.add(document_.pathName());
        emit recentFilesChanged();
        return &document_;
    }
    // Nothing is opened when the user cancels or the save fails.
    if (!SaveModified())
        return nullptr;
    if (!document_.OnOpenDocument(path)) {
        // A recent entry that no longer opens is dropped, as it would only
        // fail again; one whose open the user stopped is kept.
        if (!document_.lastWorkCancelled()) {
            recentFiles_.remove(path);
            emit recentFilesChanged();
        }
        return nullptr;
    }
    // The recent list gets the path as the document now holds it.
    recentFiles_.add(document_.pathName());
    emit recentFilesChanged();
    document_.UpdateTitle();
    return &document_;
}

void CVeskDocManager::OnFileOpen()
{
    QString fileName;
    if (promptFileName(fileName))
        OpenDocumentFile(fileName);
}

void CVeskDocManager::OnFileSave()
{
    if (document_.hasSave())
        document_.OnSaveDocument();
}

void CVeskDocManager::OnOpenRecentFile(int index)
{
    const QStringList& files = recentFiles_.files();
    // An index outside the list is ignored.
    if (index >= 0 && index < files.size())
        OpenDocumentFile(files.at(index));
}
