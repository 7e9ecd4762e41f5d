#include "veskdocmanager.h"

#include "appstrings.h"
#include "gamefolderchoice.h"
#include "messagebox.h"
#include "veskloaddlg.h"
#include "vesksaveeditordoc.h"

#include <QFileInfo>

namespace {
// Two paths name the same file (links and "." steps resolved when it exists).
bool samePath(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    const QFileInfo fa(a), fb(b);
    const QString ca = fa.canonicalFilePath(), cb = fb.canonicalFilePath();
    if (!ca.isEmpty() && !cb.isEmpty())
        return ca == cb;
    return fa.absoluteFilePath() == fb.absoluteFilePath();
}
}  // namespace

CVeskDocManager::CVeskDocManager(CVeskSaveEditorDoc& document, const QString& saveFolder, QObject* parent)
    : QObject(parent), document_(document), saveFolder_(saveFolder)
{
    recentFiles_.read();
    askToSave = [this](const QString& question) {
        return showMessageBox(dialogParent_, QMessageBox::Question, appString(57344), question,
                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    };
    promptFileName = [this](QString& fileName) { return DoPromptFileName(fileName); };
}

bool CVeskDocManager::DoPromptFileName(QString& fileName)
{
    CVeskLoadDlg dialog(searchGameFolders(saveFolder_), dialogParent_);
    if (document_.hasSave())
        dialog.setOpenSave(document_.pathName());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    if (dialog.chosenPath().isEmpty())
        return false;
    fileName = dialog.chosenPath();
    return true;
}

bool CVeskDocManager::SaveModified()
{
    // Text still being typed into a cell counts as an edit: it would be lost
    // with the pages, unasked.
    document_.commitPendingEdits();
    if (!document_.IsModified() || !document_.hasSave())
        return true;
    const QString question =
        QStringLiteral("Сохранить изменения в «%1»?").arg(document_.title().chopped(document_.title().endsWith(QStringLiteral(" *")) ? 2 : 0));
    switch (askToSave(question)) {
    case QMessageBox::Yes:
        return document_.OnSaveDocument();
    case QMessageBox::No:
        return true;
    default:
        return false;
    }
}

CVeskSaveEditorDoc* CVeskDocManager::OpenDocumentFile(const QString& path)
{
    if (document_.hasSave() && samePath(path, document_.pathName())) {
        recentFiles_.add(document_.pathName());
        emit recentFilesChanged();
        return &document_;
    }
    if (!SaveModified())
        return nullptr;
    if (!document_.OnOpenDocument(path)) {
        // A recent entry that no longer opens is dropped, as it would only fail again.
        recentFiles_.remove(path);
        emit recentFilesChanged();
        return nullptr;
    }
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
    if (index >= 0 && index < files.size())
        OpenDocumentFile(files.at(index));
}
