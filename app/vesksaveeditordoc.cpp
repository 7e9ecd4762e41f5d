#include "vesksaveeditordoc.h"

#include "appstrings.h"
#include "dsave.h"
#include "gametext.h"
#include "rdosstrm.h"
#include "savefile.h"
#include "saveopen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

CVeskSaveEditorDoc::CVeskSaveEditorDoc(QObject* parent)
    : CEditingDocument(parent), title_(QStringLiteral("Untitled"))
{
    connect(this, &CEditingDocument::modifiedChanged, this, [this] {
        UpdateTitle();
        emit stateChanged();
    });
}

CVeskSaveEditorDoc::~CVeskSaveEditorDoc()
{
    // The commands point into the model: they go first.
    resetHistory();
}

bool CVeskSaveEditorDoc::OnOpenDocument(const QString& path)
{
    // Absolute, so that the model's source and the document's path name the
    // same file whatever the current folder is later.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const rString fsPath = rPath(QFile::encodeName(absolute).constData());
    rDosStream file;
    rObject openFailure;
    if (!openSaveFile(file, fsPath, openFailure)) {
        // A file that is gone, unreadable or not a file at all is reported
        // too, so that a stale recent-file entry or a wrong command-line path
        // does not fail silently.
        reportError(61204, recordedReason(openFailure));
        return false;
    }
    auto loaded = std::make_unique<dSave>(fsPath, 0);
    const bool ok = loaded->Load(file);
    file.close();
    if (!ok) {
        reportError(61204, recordedReason(*loaded));
        return false;
    }

    // No command may outlive the model it points into, and the pages of the
    // old model must go before it does.
    resetHistory();
    std::unique_ptr<dSave> previous = std::move(save_);
    save_ = std::move(loaded);
    path_ = absolute;
    emit modelReplaced();
    previous.reset();
    UpdateTitle();
    emit stateChanged();
    return true;
}

bool CVeskSaveEditorDoc::OnSaveDocument()
{
    if (!save_)
        return false;
    emit aboutToSave();
    commitPendingEdits();
    if (!saveToFile(*save_, rPath(QFile::encodeName(path_).constData()))) {
        reportError(61205, recordedReason(*save_));
        return false;
    }
    markSaved();
    UpdateTitle();
    emit stateChanged();
    return true;
}

void CVeskSaveEditorDoc::UpdateTitle()
{
    if (!save_)
        return;
    rString text;
    save_->Describe(text, false);
    QString title = gameToQt(text);
    if (isModified())
        title += QStringLiteral(" *");
    if (title != title_) {
        title_ = title;
        emit titleChanged(title_);
    }
}

void CVeskSaveEditorDoc::reportError(uint32_t messageId, const QString& reason)
{
    if (errorSink_)
        errorSink_(appString(messageId), reason);
    else
        showErrorBox(messageParent_, appString(messageId), reason);
}
