#pragma once
// The pages of the editor's tab strips, as the main window sees them. A page
// is a widget (widget() gives it; deleting the widget deletes the page) that
// shows one part of the loaded save and writes edits straight into the model.
#include <QWidget>

class rCollection;

// What a page needs of the document it edits.
class CPageHost {
public:
    virtual ~CPageHost() = default;
    // The user changed the model: set the document's modified flag and
    // refresh its title.
    virtual void markModified() = 0;
    // The enabling of the variable commands may have changed (selection,
    // editing state, row count).
    virtual void commandStateChanged() {}
};

class CEditorPage {
public:
    virtual ~CEditorPage() = default;
    virtual QWidget* widget() = 0;
    // Shows the page's part of the model. Called once after the pages of a
    // newly loaded save were built; building a page does not read the model.
    virtual void initialUpdate() = 0;
};

// A page of the "Локации" tab: it edits global script variables and keeps a
// state of its own, which it reads from and writes back to the model.
class CLocationPage : public CEditorPage {
public:
    // Appends the names of the variables the page edits, as new rString
    // elements of the main window's managed-names list.
    virtual void addManagedNames(rCollection& names) const = 0;
    // Reads the page's state from the model.
    virtual void reload() = 0;
    // Writes the page's state into the model.
    virtual void store() = 0;
};

// A page of the "Переменные" tab: one variable list.
class CVariablesPage : public CEditorPage {
public:
    enum Command { addVariable = 32772, deleteVariable = 32773, findVariable = 32774, exportVariables = 32775 };

    // Refreshes the rows of the variables named in names (edited by location
    // pages); does not mark the document modified.
    virtual void refreshManagedNames(const rCollection& names) = 0;
    virtual bool isCommandEnabled(Command command) const = 0;
    virtual void runCommand(Command command) = 0;
    // Ends an in-place edit still open on the page, taking what was typed as
    // if Enter had been pressed, so that it reaches the model (and marks the
    // document modified) before the document is saved or replaced.
    virtual void commitEdit() {}
};
