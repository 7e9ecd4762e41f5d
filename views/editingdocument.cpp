/*
 * Implements the document. Each edit method checks or works out the change and then pushes a
 * command that makes it. Variable edits first run the save layer's edit function and record the
 * state before and after. They then put the variable back to the before state and push a
 * VariableStateCommand, whose first redo applies the after state again. New variables are taken
 * back out of their list and entered by a VariablePresenceCommand. typingSession_ keeps character
 * edits from separate typing sessions apart, and savedVariables_ holds the snapshots that
 * isChangedSinceSaved compares against.
 */
#include "editingdocument.h"
#include "language.h"

#include "characterfields.h"
#include "editcommands.h"
#include "gametext.h"
#include "locationrules.h"

#include <QCoreApplication>

CEditingDocument::CEditingDocument(GameCatalogue catalogue, QObject* parent)
    : QObject(parent), catalogue_(std::move(catalogue))
{
    // The stack reports cleanness, and modifiedChanged carries the opposite.
    connect(&stack_, &QUndoStack::cleanChanged, this, [this](bool clean) { emit modifiedChanged(!clean); });
}

CEditingDocument::~CEditingDocument()
{
    // The commands go before anything they point into.
    stack_.clear();
}

void CEditingDocument::resetHistory()
{
    ++typingSession_;
    // Clearing makes the stack clean, which announces the change of the
    // modified state through cleanChanged.
    stack_.clear();
    // From here until trackVariableLists runs, isChangedSinceSaved returns false for every list.
    savedVariables_.clear();
}

void CEditingDocument::trackVariableLists(std::initializer_list<const dVarList*> lists)
{
    savedVariables_.clear();
    for (const dVarList* list : lists)
        savedVariables_[list];
    rememberSavedState();
}

void CEditingDocument::markSaved()
{
    // The current stack position becomes the saved one, so undoing past it makes the document
    // modified again.
    stack_.setClean();
    rememberSavedState();
}

void CEditingDocument::rememberSavedState()
{
    for (auto& [list, snapshot] : savedVariables_)
        snapshot = VariableSnapshot(*list);
    emit savedStateChanged();
}

bool CEditingDocument::isChangedSinceSaved(const dVarList& list, const dVar& var) const
{
    const auto found = savedVariables_.find(&list);
    return found != savedVariables_.end() && found->second.isChanged(var);
}

void CEditingDocument::setCharacterField(dPers& pers, int field, uint32_t value)
{
    const uint32_t before = characterFieldValue(pers, field);
    // Nothing is pushed for an unchanged value, a field outside 0 to cfCount - 1, or a flag value
    // other than 0 or 1.
    if (before == value || field < 0 || field >= cfCount || (isCharacterFlag(field) && value > 1))
        return;
    // push runs the command's redo at once, and the stack may merge it into the previous character
    // command.
    stack_.push(new CharacterFieldCommand(*this, pers, field, before, value));
}

void CEditingDocument::endTyping()
{
    ++typingSession_;
}

void CEditingDocument::pushInsertion(dVarList& list, dVar* detached, const QString& text)
{
    stack_.push(new VariablePresenceCommand(*this, list, detached, true, text));
}

template <class Edit, class Describe>
VarEditResult CEditingDocument::editVariable(dVarList& list, dVar& var, Edit edit, Describe describe)
{
    const VariableState before = VariableState::of(var);
    // The edit changes var directly through the save layer's rules. A refused or no-op edit
    // returns here, so it leaves no undo step.
    const VarEditResult result = edit();
    if (!result.changed())
        return result;
    const VariableState after = VariableState::of(var);
    const QString text = describe(before, after);
    // The command makes the change, so that the model changes in one place
    // and the pages hear of it from there.
    before.applyTo(list, var);
    // push runs redo, which applies the after state again and announces it.
    stack_.push(new VariableStateCommand(*this, list, var, before, after, text));
    return result;
}

namespace {
// The words of the undo texts, in the interface language of the moment.
QString kindText(uint32_t kind)
{
    // Any kind other than number is described as a string.
    return kind == dVar::number ? QCoreApplication::translate("CVariableListPage", "Число")
                                : QCoreApplication::translate("CVariableListPage", "Строка");
}

QString openText(bool open)
{
    return open ? CEditingDocument::tr("доступно") : CEditingDocument::tr("НЕДОСТУПНО");
}

QString allowedText(bool allowed)
{
    return allowed ? gameTerm(QT_TRANSLATE_NOOP("GameTerms", "Разрешен"))
                   : gameTerm(QT_TRANSLATE_NOOP("GameTerms", "Запрещен"));
}
}  // namespace

void CEditingDocument::setLocationOpen(dVarList& globals, const rString& variableName, bool open,
                                       const QString& district)
{
    const bool wasOpen = isLocationOpen(globals, variableName.c_str());
    // With no district name, the command's text shows the raw variable name.
    const QString shown = district.isEmpty() ? gameToQt(variableName) : district;
    const QString text = QStringLiteral("%1: %2 → %3").arg(shown, openText(wasOpen), openText(open));
    if (dVar* var = globals.find(variableName.c_str())) {
        // A closed district with a value other than 1 gets 1 when it is
        // closed again; an unchanged 0 or 1 makes no command.
        editVariable(
            globals, *var,
            [&] {
                const int32_t wanted = open ? 0 : 1;
                // Value, kind and text must all match for the edit to count as unchanged. A string
                // variable holding the wanted digit is still rewritten.
                if (var->value == wanted && var->isNumber() && var->valueText == (open ? "0" : "1"))
                    return VarEditResult{};
                storeLocationState(globals, variableName.c_str(), open);
                return VarEditResult{VarEditStatus::changed, VarEditResult::none, {}};
            },
            [&](const VariableState&, const VariableState&) { return text; });
        return;
    }
    // A district without a variable is created by the command that first
    // changes it; undo removes it again.
    storeLocationState(globals, variableName.c_str(), open);
    dVar* created = globals.find(variableName.c_str());
    if (!created)
        return;
    globals.remove(created);
    pushInsertion(globals, created, text);
}

bool CEditingDocument::setRestrictionAllowed(dVarList& globals, const char* variableName, bool allowed,
                                             const QString& label)
{
    dVar* var = globals.find(variableName);
    if (!var)
        return false;
    const std::optional<bool> wasAllowed = restrictionAllowed(globals, variableName);
    const QString text =
        QStringLiteral("%1: %2 → %3").arg(label, allowedText(wasAllowed.value_or(false)), allowedText(allowed));
    editVariable(
        globals, *var,
        [&] {
            const VariableState before = VariableState::of(*var);
            storeRestriction(globals, variableName, allowed);
            // Whatever storeRestriction did, the edit counts as a change only if the variable's
            // whole state differs.
            return VariableState::of(*var) == before ? VarEditResult{}
                                                     : VarEditResult{VarEditStatus::changed, VarEditResult::none, {}};
        },
        [&](const VariableState&, const VariableState&) { return text; });
    // Returns true even when the variable already had the wanted state and nothing was pushed.
    return true;
}

VarEditResult CEditingDocument::renameVariable(dVarList& list, dVar& var, const rString& newName)
{
    return editVariable(
        list, var, [&] { return ::renameVariable(list, var, newName.c_str()); },
        [](const VariableState& before, const VariableState& after) {
            return tr("Переименование: %1 → %2").arg(gameToQt(before.name), gameToQt(after.name));
        });
}

VarEditResult CEditingDocument::retypeVariable(dVarList& list, dVar& var, dVar::Kind kind)
{
    return editVariable(
        list, var, [&] { return ::retypeVariable(var, kind); },
        [](const VariableState& before, const VariableState& after) {
            return tr("%1: тип %2 → %3").arg(gameToQt(before.name), kindText(before.kind), kindText(after.kind));
        });
}

VarEditResult CEditingDocument::setVariableValue(dVarList& list, dVar& var, const rString& text)
{
    return editVariable(
        list, var, [&] { return ::setVariableValue(var, text.c_str()); },
        [](const VariableState& before, const VariableState& after) {
            return QStringLiteral("%1: %2 → %3")
                .arg(gameToQt(before.name), gameToQt(before.valueText), gameToQt(after.valueText));
        });
}

VarEditResult CEditingDocument::addVariable(dVarList& list)
{
    dVar* added = nullptr;
    const VarEditResult result = ::addVariable(list, &added);
    if (!result.changed() || !added)
        return result;
    // ::addVariable has already put the new variable into the list. It is taken out again so the
    // insertion command makes the change, and undo can remove it.
    list.remove(added);
    pushInsertion(list, added, tr("Новая переменная %1").arg(gameToQt(added->name)));
    return result;
}

void CEditingDocument::deleteVariable(dVarList& list, dVar& var)
{
    if (list.indexOf(&var) < 0)
        return;
    stack_.push(
        new VariablePresenceCommand(*this, list, &var, false, tr("Удаление переменной %1").arg(gameToQt(var.name))));
}

void CEditingDocument::deleteVariables(dVarList& list, const std::vector<dVar*>& vars)
{
    std::vector<dVar*> present;
    // Null pointers and variables that are not in the list are skipped.
    for (dVar* var : vars)
        if (var && list.indexOf(var) >= 0)
            present.push_back(var);
    // One variable gets a plain command with no macro, and none gets nothing.
    if (present.size() == 1)
        deleteVariable(list, *present.front());
    if (present.size() < 2)
        return;
    // The macro makes all the deletions one undo step, named with their count.
    stack_.beginMacro(tr("Удаление переменных (%1)").arg(present.size()));
    for (dVar* var : present)
        deleteVariable(list, *var);
    stack_.endMacro();
}

void CEditingDocument::commitPendingEdits()
{
    emit commitRequested();
}

void CEditingDocument::cancelPendingEdits()
{
    emit cancelRequested();
}

void CEditingDocument::undo()
{
    // The commit comes first, so typed text still joins the typing session it belongs to.
    // endTyping then keeps it from merging with anything after the undo.
    commitPendingEdits();
    endTyping();
    stack_.undo();
}

void CEditingDocument::redo()
{
    commitPendingEdits();
    // The same order as undo: commit the typed text, close the typing session, then step.
    endTyping();
    stack_.redo();
}
