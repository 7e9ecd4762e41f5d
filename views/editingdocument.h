#pragma once
// CEditingDocument: the document as the pages see it. Every change to the
// model goes through it as a command on its undo stack, and it announces what
// changed, so that each page shows the model and refreshes itself from these
// signals instead of keeping edits of its own. The edit rules themselves are
// the save layer's (character fields, variable edits, location rules), the
// same the command-line tool applies.
//
// The commands point into the model: whoever replaces the model empties the
// stack first (resetHistory), so that no command outlives what it edits.
#include "dvar.h"
#include "gamecatalogue.h"
#include "variableedit.h"
#include "variablesnapshot.h"

#include <QObject>
#include <QString>
#include <QUndoStack>

#include <map>
#include <vector>

class dPers;

class CEditingDocument : public QObject {
    Q_OBJECT
public:
    // The catalogue names what the pages show: location names, the cities
    // and their districts.
    explicit CEditingDocument(GameCatalogue catalogue, QObject* parent = nullptr);
    ~CEditingDocument() override;

    const GameCatalogue& catalogue() const { return catalogue_; }

    QUndoStack& undoStack() { return stack_; }
    // Modified while the stack is away from the state last saved or loaded.
    bool isModified() const { return !stack_.isClean(); }

    // One field of a character (characterfields.h) set to value. Changes of
    // one number field follow each other into one command while the user
    // types, until endTyping.
    void setCharacterField(dPers& pers, int field, uint32_t value);
    // The field the user typed into lost the focus: the next change starts a
    // command of its own.
    void endTyping();

    // Opens (variable 0) or closes (1) a city district; a variable the save
    // does not have yet is created, and undo removes it again. district is
    // the name the command's text shows.
    void setLocationOpen(dVarList& globals, const rString& variableName, bool open, const QString& district);
    // Allows (0) or forbids (1) a restriction; false, and nothing changed,
    // when the save has no such variable. label names it in the command's text.
    bool setRestrictionAllowed(dVarList& globals, const char* variableName, bool allowed, const QString& label);

    // The variables page's edits; the result says whether the model changed
    // or why the edit was refused.
    VarEditResult renameVariable(dVarList& list, dVar& var, const rString& newName);
    VarEditResult retypeVariable(dVarList& list, dVar& var, dVar::Kind kind);
    VarEditResult setVariableValue(dVarList& list, dVar& var, const rString& text);
    VarEditResult addVariable(dVarList& list);
    void deleteVariable(dVarList& list, dVar& var);
    // Deletes several variables of list as one step to undo.
    void deleteVariables(dVarList& list, const std::vector<dVar*>& vars);

    // Undo and redo as the Edit menu runs them: text still being typed into a
    // page is committed first, so that it is undone as one step of its own.
    void undo();
    void redo();
    // Asks the pages to end their open in-place editors, taking what was
    // typed (commitRequested).
    void commitPendingEdits();
    // Asks the pages to close their open in-place editors, dropping what was
    // typed (cancelRequested): the model they edit is about to go.
    void cancelPendingEdits();

    // The commands announce their changes through these.
    void announceCharacter(dPers* pers, int field) { emit characterChanged(pers, field); }
    void announceVariable(dVarList* list, dVar* var) { emit variableChanged(list, var); }
    void announceInserted(dVarList* list, dVar* var) { emit variableInserted(list, var); }
    void announceRemoved(dVarList* list, dVar* var) { emit variableRemoved(list, var); }
    int typingSession() const { return typingSession_; }

    // Whether var differs from the state of its list when the save was last
    // loaded or saved (a new variable, a new name, type or value). False for
    // a list that is not tracked.
    bool isChangedSinceSaved(const dVarList& list, const dVar& var) const;
    // A page's selection or editing state changed, and with it which of the
    // variable commands are available.
    void announceCommandState() { emit commandStateChanged(); }

signals:
    void characterChanged(dPers* pers, int field);
    // The name, type or value of a variable changed (a rename also reorders
    // the list).
    void variableChanged(dVarList* list, dVar* var);
    // var is in the list now.
    void variableInserted(dVarList* list, dVar* var);
    // var left the list; it stays alive while the slots run.
    void variableRemoved(dVarList* list, dVar* var);
    // Open editors should apply their text now.
    void commitRequested();
    // Open editors should close without applying their text.
    void cancelRequested();
    void commandStateChanged();
    // The modified state changed (the stack reached or left its clean state).
    void modifiedChanged(bool modified);
    // The state the variables are compared with for isChangedSinceSaved is
    // a new one (after a load or a save).
    void savedStateChanged();

protected:
    // Empties the stack and makes the present state the clean one: after a
    // load, with no command left that points into the old model. The lists
    // tracked for isChangedSinceSaved are let go as well.
    void resetHistory();
    // The variable lists of a newly loaded model, whose present state is the
    // saved one.
    void trackVariableLists(std::initializer_list<const dVarList*> lists);
    // The present state is the saved one.
    void markSaved();

private:
    // Runs an edit on var, keeps the state before and after, and pushes a
    // command that sets the after-state (undo: the before-state), with the
    // text describe(before, after).
    template <class Edit, class Describe>
    VarEditResult editVariable(dVarList& list, dVar& var, Edit edit, Describe describe);
    void pushInsertion(dVarList& list, dVar* detached, const QString& text);

    void rememberSavedState();

    GameCatalogue catalogue_;
    QUndoStack stack_;
    std::map<const dVarList*, VariableSnapshot> savedVariables_;
    // Raised whenever typing into a field ends, so that commands of different
    // typing sessions never merge.
    int typingSession_ = 0;
};
