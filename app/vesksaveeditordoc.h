#pragma once
// The editor's one document: it owns the model of the open save, reads it on
// open, writes it on save through the save layer's safe save procedure, and
// keeps its title ("<short description>", " *" while modified) in step. The
// pages report their edits to it as their CPageHost.
#include "editorpage.h"
#include "errorbox.h"

#include <QObject>
#include <QString>

#include <memory>

class CMainFrame;
class dSave;

class CVeskSaveEditorDoc : public QObject, public CPageHost {
    Q_OBJECT
public:
    explicit CVeskSaveEditorDoc(QObject* parent = nullptr);
    ~CVeskSaveEditorDoc() override;

    // The frame that builds the pages of a newly read save and stores the
    // location pages before a save; may stay null (no pages).
    void setFrame(CMainFrame* frame) { frame_ = frame; }

    // Reads the save at path. On success the document holds the new model,
    // takes path as its own and the frame rebuilds its pages; on failure it
    // shows message 61204 with the reason and keeps everything it had.
    bool OnOpenDocument(const QString& path);
    // Stores the location pages, then saves the model to the document's path
    // (the previous file kept as "<name>.bak"). On failure shows 61205 with
    // the reason; the model stays modified.
    bool OnSaveDocument();
    // Lets the frame end the in-place edits still open on its pages, so that
    // typed text is in the model (and the modified flag) before a save or
    // before the question whether to save.
    void commitPendingEdits();

    dSave* save() const { return save_.get(); }
    bool hasSave() const { return save_ != nullptr; }
    const QString& pathName() const { return path_; }

    bool IsModified() const { return modified_; }
    void SetModifiedFlag(bool modified);
    const QString& title() const { return title_; }
    // The short description of the save, " *" appended while modified; with
    // no model the title stays as it is.
    void UpdateTitle();

    // CPageHost
    void markModified() override;
    void commandStateChanged() override;

    // Error messages go here (a message box by default).
    void setErrorSink(ErrorSink sink) { errorSink_ = std::move(sink); }

signals:
    void titleChanged(const QString& title);
    // A save was loaded or saved, or the modified flag changed.
    void stateChanged();
    void commandStateChangedSignal();

private:
    void reportError(uint32_t messageId, const QString& reason);

    std::unique_ptr<dSave> save_;
    QString path_;
    QString title_;
    bool modified_ = false;
    CMainFrame* frame_ = nullptr;
    ErrorSink errorSink_;
};
