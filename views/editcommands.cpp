/*
 * Implements the three undo commands. CharacterFieldCommand writes one character field and merges
 * later number edits from the same typing session. VariableStateCommand swaps a variable's whole
 * state between before and after. VariablePresenceCommand moves a variable into or out of its list
 * and uses owned_ to track whether it currently holds the object. Each undo or redo ends with an
 * announcement through the document, and the pages refresh from that.
 */
#include "editcommands.h"

#include "characterfields.h"
#include "charactersheetlabels.h"
#include "dpers.h"
#include "editingdocument.h"
#include "gametext.h"

#include <QCoreApplication>

namespace {
QString fieldValueText(int field, uint32_t value)
{
    // Flags are described with yes and no words, and other fields with their number.
    if (isCharacterFlag(field))
        return value ? QCoreApplication::translate("CharacterFieldCommand", "есть")
                     : QCoreApplication::translate("CharacterFieldCommand", "нет");
    return QString::number(value);
}
}  // namespace

// --- character fields --------------------------------------------------------

CharacterFieldCommand::CharacterFieldCommand(CEditingDocument& document, dPers& pers, int field, uint32_t before,
                                             uint32_t after)
    : document_(document), pers_(pers), field_(field), before_(before), after_(after),
      session_(document.typingSession())
{
    // The text is built here and again after each merge, so the stack always shows the latest
    // value.
    describe();
}

void CharacterFieldCommand::describe()
{
    // For example: the character's name, then the lower-cased field label, then "5 → 12".
    setText(QStringLiteral("%1: %2 %3 → %4")
                .arg(gameToQt(pers_.name), characterFieldLabel(field_).toLower(), fieldValueText(field_, before_),
                     fieldValueText(field_, after_)));
}

void CharacterFieldCommand::apply(uint32_t value)
{
    setCharacterFieldValue(pers_, field_, value);
    document_.announceCharacter(&pers_, field_);
}

void CharacterFieldCommand::undo()
{
    apply(before_);
}

void CharacterFieldCommand::redo()
{
    apply(after_);
}

int CharacterFieldCommand::id() const
{
    // An id of -1 tells QUndoStack never to merge, so each flag toggle is its own step. Number
    // fields share kTypingId and reach mergeWith.
    return isCharacterFlag(field_) ? -1 : kTypingId;
}

bool CharacterFieldCommand::mergeWith(const QUndoCommand* other)
{
    // The cast assumes that every command with id kTypingId is a CharacterFieldCommand.
    const auto* next = static_cast<const CharacterFieldCommand*>(other);
    // Only edits of the same character, field and typing session merge. endTyping raises the
    // session, so a new typing session starts a new command.
    if (&next->pers_ != &pers_ || next->field_ != field_ || next->session_ != session_)
        return false;
    // before_ stays from the first edit. Typing 5, 51, 512 leaves one command, 5 → 512.
    after_ = next->after_;
    describe();
    // Typed back to where it started: nothing is left to undo.
    setObsolete(after_ == before_);
    return true;
}

// --- variable state ----------------------------------------------------------

VariableState VariableState::of(const dVar& var)
{
    return {var.name, var.kind, var.value, var.valueText};
}

bool VariableState::operator==(const VariableState& other) const
{
    return name == other.name && kind == other.kind && value == other.value && valueText == other.valueText;
}

void VariableState::applyTo(dVarList& list, dVar& var) const
{
    // This is checked before the name is overwritten, because the list only needs resorting when
    // the name changes.
    const bool renamed = !(var.name == name);
    var.name = name;
    var.kind = kind;
    var.value = value;
    var.valueText = valueText;
    if (renamed)
        list.resort();
}

VariableStateCommand::VariableStateCommand(CEditingDocument& document, dVarList& list, dVar& var, VariableState before,
                                           VariableState after, const QString& text)
    : QUndoCommand(text), document_(document), list_(list), var_(var), before_(std::move(before)),
      after_(std::move(after))
{
}

void VariableStateCommand::undo()
{
    before_.applyTo(list_, var_);
    document_.announceVariable(&list_, &var_);
}

void VariableStateCommand::redo()
{
    after_.applyTo(list_, var_);
    document_.announceVariable(&list_, &var_);
}

// --- variables entering and leaving a list -------------------------------------

VariablePresenceCommand::VariablePresenceCommand(CEditingDocument& document, dVarList& list, dVar* var, bool insert,
                                                 const QString& text)
    : QUndoCommand(text), document_(document), list_(list), var_(var), insertOnRedo_(insert), owned_(insert)
{
}

VariablePresenceCommand::~VariablePresenceCommand()
{
    // Only a variable outside the list is this command's; one in the list
    // belongs to the model.
    if (owned_)
        delete var_;
}

void VariablePresenceCommand::insert()
{
    // If the variable is already in the list, or the list refuses it, owned_ stays true and the
    // destructor frees it.
    if (!owned_ || !list_.insert(var_))
        return;
    owned_ = false;
    document_.announceInserted(&list_, var_);
}

void VariablePresenceCommand::remove()
{
    // A variable this command already holds is not removed again.
    if (owned_)
        return;
    list_.remove(var_);
    owned_ = true;
    // The variable stays alive after leaving the list, because the command now owns it.
    document_.announceRemoved(&list_, var_);
}

void VariablePresenceCommand::undo()
{
    // insertOnRedo_ fixes the direction: undo always does the opposite of redo.
    insertOnRedo_ ? remove() : insert();
}

void VariablePresenceCommand::redo()
{
    insertOnRedo_ ? insert() : remove();
}
