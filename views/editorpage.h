#pragma once
// The pages of the editor's tab strips, as the main window sees them. A page
// is a widget (widget() gives it; deleting the widget deletes the page) that
// shows one part of the loaded save. Pages change the model only through the
// document's commands (CEditingDocument) and refresh themselves from its
// signals; none keeps edits of its own.
#include <QWidget>

class CEditorPage {
public:
    virtual ~CEditorPage() = default;
    virtual QWidget* widget() = 0;
    // Shows the page's part of the model. Called once after the pages of a
    // newly loaded save were built; building a page does not read the model.
    virtual void initialUpdate() = 0;
    // Puts the focus on the control of a character field named by its key
    // ("money", "skill3"); false when the page has no such control.
    virtual bool showField(const char* /*key*/) { return false; }
};

// A page of the "Переменные" tab: one variable list.
class CVariablesPage : public CEditorPage {
public:
    enum Command { addVariable, deleteVariable, findVariable, exportVariables };

    virtual bool isCommandEnabled(Command command) const = 0;
    virtual void runCommand(Command command) = 0;
    // Ends an in-place edit still open on the page, taking what was typed as
    // if Enter had been pressed, so that it reaches the model (as a command)
    // before the document is saved, replaced or an edit is undone.
    virtual void commitEdit() {}
    // An in-place editor is open: what it holds becomes an edit when it
    // closes (or when Undo commits it first).
    virtual bool hasPendingEdit() const { return false; }
    // Selects var's row and brings it into view; false when var is not on
    // the page (or null).
    virtual bool showVariable(const class dVar* /*var*/) { return false; }
    // The commands the page's context menu offers (the main window's Add,
    // Delete, Find and Export).
    virtual void setContextActions(const QList<class QAction*>& /*actions*/) {}
};
