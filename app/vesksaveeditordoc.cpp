#include "vesksaveeditordoc.h"

#include "appstrings.h"
#include "dsave.h"
#include "gametext.h"
#include "mainframe.h"
#include "rdosstrm.h"
#include "savefile.h"
#include "saveopen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

CVeskSaveEditorDoc::CVeskSaveEditorDoc(QObject* parent)
    : QObject(parent), title_(QStringLiteral("Untitled"))
{
}

CVeskSaveEditorDoc::~CVeskSaveEditorDoc() = default;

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

    // The old pages point into the old model: let the frame replace them
    // before the old model goes.
    std::unique_ptr<dSave> previous = std::move(save_);
    save_ = std::move(loaded);
    path_ = absolute;
    modified_ = false;
    if (frame_) {
        frame_->BuildViews(*this);
        frame_->InitialUpdateViews();
    }
    previous.reset();
    UpdateTitle();
    emit stateChanged();
    return true;
}

bool CVeskSaveEditorDoc::OnSaveDocument()
{
    if (!save_)
        return false;
    commitPendingEdits();
    if (frame_)
        frame_->StoreLocationViews();
    if (!saveToFile(*save_, rPath(QFile::encodeName(path_).constData()))) {
        reportError(61205, recordedReason(*save_));
        return false;
    }
    SetModifiedFlag(false);
    UpdateTitle();
    return true;
}

void CVeskSaveEditorDoc::commitPendingEdits()
{
    if (frame_)
        frame_->CommitPendingEdits();
}

void CVeskSaveEditorDoc::SetModifiedFlag(bool modified)
{
    if (modified_ == modified)
        return;
    modified_ = modified;
    emit stateChanged();
}

void CVeskSaveEditorDoc::UpdateTitle()
{
    if (!save_)
        return;
    rString text;
    save_->Describe(text, false);
    QString title = gameToQt(text);
    if (modified_)
        title += QStringLiteral(" *");
    if (title != title_) {
        title_ = title;
        emit titleChanged(title_);
    }
}

void CVeskSaveEditorDoc::markModified()
{
    SetModifiedFlag(true);
    UpdateTitle();
}

void CVeskSaveEditorDoc::commandStateChanged()
{
    emit commandStateChangedSignal();
}

void CVeskSaveEditorDoc::reportError(uint32_t messageId, const QString& reason)
{
    if (errorSink_)
        errorSink_(appString(messageId), reason);
    else
        showErrorBox(frame_, appString(messageId), reason);
}
