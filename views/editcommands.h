#pragma once
// The undoable edits of the document. Each command changes the model in
// redo() and puts it back in undo(), and announces both through the document.
// A command that holds a variable outside its list (an added variable after
// undo, a deleted one after redo) owns it and frees it when it goes.
#include "dvar.h"

#include <QUndoCommand>

#include <memory>

class CEditingDocument;
class dPers;

// One field of a character. Number fields that the user types into merge
// into one command per typing session.
class CharacterFieldCommand : public QUndoCommand {
public:
    static constexpr int kTypingId = 1;

    CharacterFieldCommand(CEditingDocument& document, dPers& pers, int field, uint32_t before, uint32_t after);
    void undo() override;
    void redo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;

private:
    void apply(uint32_t value);
    void describe();

    CEditingDocument& document_;
    dPers& pers_;
    int field_;
    uint32_t before_, after_;
    int session_;
};

// Name, type and value of one variable, as a whole.
struct VariableState {
    rString name;
    uint32_t kind = 0;
    int32_t value = 0;
    rString valueText;

    static VariableState of(const dVar& var);
    bool operator==(const VariableState& other) const;
    // Writes the state into var; a changed name puts the list in name order again.
    void applyTo(dVarList& list, dVar& var) const;
};

class VariableStateCommand : public QUndoCommand {
public:
    VariableStateCommand(CEditingDocument& document, dVarList& list, dVar& var, VariableState before,
                         VariableState after, const QString& text);
    void undo() override;
    void redo() override;

private:
    CEditingDocument& document_;
    dVarList& list_;
    dVar& var_;
    VariableState before_, after_;
};

// A variable entering the list (added, or a district variable created) or
// leaving it (deleted): present() says which the command's redo does.
class VariablePresenceCommand : public QUndoCommand {
public:
    // var is detached (not in the list) when inserting, in the list when removing.
    VariablePresenceCommand(CEditingDocument& document, dVarList& list, dVar* var, bool insert, const QString& text);
    ~VariablePresenceCommand() override;
    void undo() override;
    void redo() override;

private:
    void insert();
    void remove();

    CEditingDocument& document_;
    dVarList& list_;
    dVar* var_;
    bool insertOnRedo_;
    bool owned_;  // var_ is outside the list and this command frees it
};
