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

#include <QString>

#include <memory>

class dSave;

class CVeskSaveEditorDoc : public CEditingDocument {
    Q_OBJECT
public:
    explicit CVeskSaveEditorDoc(QObject* parent = nullptr);
    ~CVeskSaveEditorDoc() override;

    // Reads the save at path. On success the document holds the new model,
    // takes path as its own, empties the undo stack and announces
    // modelReplaced; on failure it shows message 61204 with the reason and
    // keeps everything it had.
    bool OnOpenDocument(const QString& path);
    // Saves the model to the document's path (the previous file kept as
    // "<name>.bak"), text still being typed taken in first. On failure shows
    // 61205 with the reason; the stack and the modified state stay as they were.
    bool OnSaveDocument();

    dSave* save() const { return save_.get(); }
    bool hasSave() const { return save_ != nullptr; }
    const QString& pathName() const { return path_; }

    bool IsModified() const { return isModified(); }
    const QString& title() const { return title_; }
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

private:
    void reportError(uint32_t messageId, const QString& reason);

    std::unique_ptr<dSave> save_;
    QString path_;
    QString title_;
    ErrorSink errorSink_;
    QWidget* messageParent_ = nullptr;
};
