/*
 * Turns named text arguments into a checked SaveEdit and applies it to a dSave. makeEdit checks
 * the enumerated words and then, per op, the variable list and type, the character field and
 * value, or the city and district against the catalogue, and converts texts to game text. A
 * failure fills EditFault: form errors become usage faults, and names that match nothing become
 * refusals. applyEdit then dispatches on op. Variable ops go through the variable-edit helpers;
 * character, location and restriction edits touch the dPers or the global list directly. Each
 * returns changed, unchanged or refused with a one-line description.
 */
#include "saveedit.h"

#include <QCoreApplication>

#include "characterfields.h"
#include "citydistricts.h"
#include "gametext.h"
#include "locationrules.h"
#include "rinifile.h"
#include "savestring.h"
#include "variableedit.h"

#include <QRegularExpression>

#include <cstdint>

namespace cli {

namespace {
// Indexed by SaveEdit::Op, so its order must follow the enum; opName and opNamed both rely on
// that. "delete" is the word for the remove op.
const char* const kOpNames[] = {"set", "create", "rename", "retype", "delete", "character", "location", "restriction"};

// Shown only in the refusal for an unknown field; field names are not checked against it.
const QString kFieldList = QStringLiteral(
    "money, level, experience, nextLevelExperience, skillPoints, abilityPoints, strength, agility, perception, "
    "intelligence, impressiveness, health, skill0–skill9, trait0–trait9, ability0–ability38");

// The field of the shared character table with exactly this key, or -1.
int characterFieldNamed(const QString& key)
{
    // The lookup is followed by an exact comparison with the table's own key, so only a name
    // spelled exactly as in the table is taken, whatever findCharacterField itself accepts.
    const int field = findCharacterField(key.toLatin1().constData());
    return field >= 0 && key == QLatin1String(characterFieldKey(field)) ? field : -1;
}

// An unsigned 32-bit decimal number, digits only, as the sheet's number edits take it.
std::optional<uint32_t> unsigned32(const QString& text)
{
    // The limit of at most 20 digits bounds the text before parsing. A 20-digit value can still
    // overflow qulonglong, and toULongLong reports that through parsed. Leading zeros are
    // accepted: "007" gives 7.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,20}$"));
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    bool parsed = false;
    const qulonglong value = text.toULongLong(&parsed);
    if (!parsed || value > 0xFFFFFFFFull)
        return std::nullopt;
    return uint32_t(value);
}

// Converts to game text. On failure, the converter's reason is stored as a refusal, not as a usage
// fault.
bool toGame(const QString& text, rString& out, EditFault& fault)
{
    QString why;
    if (qtToGame(text, out, &why))
        return true;
    fault = {false, why};
    return false;
}

// usageFault marks a malformed argument (a usage fault on the command line), and refusal marks a
// well-formed one that names nothing existing. Both return nothing, so callers can return them
// directly.
std::optional<SaveEdit> usageFault(EditFault& fault, const QString& message)
{
    fault = {true, message};
    return std::nullopt;
}

std::optional<SaveEdit> refusal(EditFault& fault, const QString& message)
{
    fault = {false, message};
    return std::nullopt;
}

// Checks the city and district against the city pages: the city must be a key
// of the settings file's section "cities" (its spelling there is used) whose
// page shows the district.
std::optional<SaveEdit> withLocation(SaveEdit edit, const GameCatalogue& catalogue, EditFault& fault)
{
    rString city, token;
    if (!toGame(edit.city, city, fault) || !toGame(edit.district, token, fault))
        return std::nullopt;
    const rIniSection* cities = catalogue.cities();
    // The city is looked up as typed. When there is no [cities] section, every city is refused
    // like an unknown one.
    const rIniEntry* entry = cities ? cities->find(city.c_str()) : nullptr;
    if (!entry)
        return refusal(fault,
                       QCoreApplication::translate("vesk-save", "Города «%1» нет в разделе [cities] файла настроек.")
                           .arg(edit.city));
    // An empty list means the city has no district page; this is reported apart from an unknown
    // district.
    const std::vector<rString> shown = districtsShownOnCityPage(*entry);
    if (shown.empty())
        return refusal(
            fault,
            QCoreApplication::translate("vesk-save", "У города «%1» нет страницы районов.").arg(gameToQt(*entry)));
    QStringList known;
    bool listed = false;
    for (const rString& t : shown) {
        known << gameToQt(t);
        // listed only records whether the token is among the shown districts. The loop runs to the
        // end anyway, so the refusal can list every district.
        listed = listed || t == token;
    }
    if (!listed)
        return refusal(fault,
                       QCoreApplication::translate("vesk-save", "У города «%1» нет района «%2». Районы: %3.")
                           .arg(gameToQt(*entry), edit.district, known.join(QStringLiteral(", "))));
    // The entry's spelling, not the typed one, names the city in the variable and in the
    // description; the district keeps its typed text.
    edit.city = gameToQt(*entry);
    edit.locationVariable = locationVariableName(entry->c_str(), token.c_str());
    // A long city plus a long district can make a name longer than the save format holds, so the
    // built name is measured before any save is touched.
    if (edit.locationVariable.length() > kMaxSaveString)
        return refusal(fault,
                       QCoreApplication::translate(
                           "vesk-save", "Имя переменной «%1» длиннее 63 байт: формат сохранения его не вмещает.")
                           .arg(gameToQt(edit.locationVariable)));
    return edit;
}

std::optional<SaveEdit> withCharacterField(SaveEdit edit, EditFault& fault)
{
    edit.fieldIndex = characterFieldNamed(edit.field);
    if (edit.fieldIndex < 0)
        return refusal(fault,
                       QCoreApplication::translate("vesk-save", "Неизвестное поле персонажа «%1». Поля: %2.")
                           .arg(edit.field, kFieldList));
    const std::optional<uint32_t> value = unsigned32(edit.value);
    if (!value)
        return refusal(fault,
                       QCoreApplication::translate(
                           "vesk-save", "Значение «%1» не беззнаковое 32-битное десятичное число (0–4294967295).")
                           .arg(edit.value));
    // Flag fields take only 0 or 1. This check comes after the 32-bit check, so "2" is refused
    // here and "5000000000" is refused above.
    if (isCharacterFlag(edit.fieldIndex) && *value > 1)
        return refusal(
            fault,
            QCoreApplication::translate("vesk-save", "Особенности и умения принимают только 0 или 1, а не «%1».")
                .arg(edit.value));
    edit.number = *value;
    // The character is only converted to game text here. Whether it exists is decided when the
    // edit is applied, against the read save.
    if (!toGame(edit.characterName, edit.characterBytes, fault))
        return std::nullopt;
    return edit;
}

QString listLabel(const SaveEdit& edit)
{
    return edit.list + QLatin1Char(' ') + edit.name;
}

QString kindWord(uint32_t kind)
{
    return gameToQt(variableKindText(kind));
}

// Any word other than "global" selects the local list; makeEdit has already limited list to the
// two words.
dVarList& listOf(dSave& save, const QString& which)
{
    return which == QLatin1String("global") ? save.globalVars : save.localVars;
}

EditResult refused(const QString& reason)
{
    return {EditStatus::refused, reason};
}

EditResult outcome(bool changed, const QString& description)
{
    return {changed ? EditStatus::changed : EditStatus::unchanged, description};
}

// A refused helper result carries its own refusal text. Otherwise the description goes out, marked
// changed or unchanged as the helper says.
EditResult fromVarEdit(const VarEditResult& result, const QString& description)
{
    if (result.refused())
        return refused(editRefusalText(result));
    return outcome(result.changed(), description);
}

QString noVariable(const SaveEdit& edit)
{
    const QString text =
        QCoreApplication::translate("vesk-save", "Переменной «%1» нет в списке %2.").arg(edit.name, edit.list);
    // Only set gets the hint on how to create; rename, retype and delete have nothing to create.
    if (edit.op != SaveEdit::set)
        return text;
    return text
        + QCoreApplication::translate("vesk-save", " Создать: set --create number|string или правка \"create\".");
}

EditResult applyVariableEdit(dSave& save, const SaveEdit& edit)
{
    dVarList& list = listOf(save, edit.list);
    dVar* var = list.find(edit.nameBytes.c_str());
    // A create whose variable already exists falls through to setting its value, as set does.
    // Every other op needs the variable to exist.
    if (!var && edit.op != SaveEdit::create)
        return refused(noVariable(edit));
    switch (edit.op) {
    case SaveEdit::set:
    case SaveEdit::create: {
        if (!var) {
            const VarEditResult r = createVariable(list, edit.nameBytes.c_str(), edit.kind, edit.valueBytes.c_str());
            return fromVarEdit(r,
                               QCoreApplication::translate("vesk-save", "%1: новая (%2) = %3")
                                   .arg(listLabel(edit), kindWord(edit.kind), edit.value));
        }
        // The old text is copied before the helper changes var, and the new text is read back
        // afterwards. The line therefore shows what was stored rather than what was typed.
        const QString before = gameToQt(var->valueText);
        const VarEditResult r = setVariableValue(*var, edit.valueBytes.c_str());
        return fromVarEdit(r, QStringLiteral("%1: %2 → %3").arg(listLabel(edit), before, gameToQt(var->valueText)));
    }
    case SaveEdit::rename: {
        const VarEditResult r = renameVariable(list, *var, edit.newNameBytes.c_str());
        // var->name is read after the rename, so the line shows the name as stored.
        return fromVarEdit(r, QStringLiteral("%1 → %2").arg(listLabel(edit), gameToQt(var->name)));
    }
    case SaveEdit::retype: {
        // The kind is captured first because retypeVariable changes var->kind. The value text is
        // read afterwards, since it is shown as it stands after the retype.
        const uint32_t before = var->kind;
        const VarEditResult r = retypeVariable(*var, edit.kind);
        return fromVarEdit(r,
                           QStringLiteral("%1: %2 → %3 (%4)")
                               .arg(listLabel(edit), kindWord(before), kindWord(var->kind), gameToQt(var->valueText)));
    }
    case SaveEdit::remove:
        // No result of deleteVariable is checked, so a delete is always reported as a change.
        deleteVariable(list, var);
        return outcome(true, QCoreApplication::translate("vesk-save", "%1: удалена").arg(listLabel(edit)));
    default: return refused(QCoreApplication::translate("vesk-save", "неизвестная правка"));
    }
}

EditResult applyCharacterEdit(dSave& save, const SaveEdit& edit, const GameCatalogue& catalogue)
{
    // The character is looked up here, not in makeEdit, because the lookup needs the read save.
    dPers* pers = findCharacter(save, edit.characterBytes, catalogue);
    if (!pers) {
        QStringList names, ids;
        for (uint32_t i = 0; i < save.characterCount(); ++i)
            names << gameToQt(save.character(i)->name);
        for (const QString& id : characterIds(save, catalogue))
            if (!id.isEmpty())
                ids << id;
        return refused(
            QCoreApplication::translate("vesk-save", "Персонажа «%1» в сохранении нет. Персонажи: %2 (id: %3).")
                .arg(edit.characterName, names.join(QStringLiteral(", ")), ids.join(QStringLiteral(", "))));
    }
    const uint32_t before = characterFieldValue(*pers, edit.fieldIndex);
    // The value is stored even when it equals the old one; the edit then counts as unchanged.
    setCharacterFieldValue(*pers, edit.fieldIndex, edit.number);  // checked when the edit was made
    return outcome(before != edit.number,
                   QStringLiteral("%1 %2: %3 → %4").arg(gameToQt(pers->name), edit.field).arg(before).arg(edit.number));
}

QString openWord(bool open)
{
    return open ? QCoreApplication::translate("vesk-save", "открыт")
                : QCoreApplication::translate("vesk-save", "закрыт");
}

QString allowedWord(bool allowed)
{
    return allowed ? QCoreApplication::translate("vesk-save", "разрешено")
                   : QCoreApplication::translate("vesk-save", "запрещено");
}
}  // namespace

const char* opName(SaveEdit::Op op)
{
    return kOpNames[op];
}

std::optional<SaveEdit::Op> opNamed(const QString& name)
{
    // Scans up to restriction, the last Op, so the table and the enum must end together.
    for (int i = 0; i <= SaveEdit::restriction; ++i)
        if (name == QLatin1String(kOpNames[i]))
            return SaveEdit::Op(i);
    return std::nullopt;
}

QStringList opArguments(SaveEdit::Op op)
{
    switch (op) {
    case SaveEdit::set: return {"list", "name", "value"};
    // create's value may be absent. makeEdit then uses "0" for a number and empty text for a
    // string.
    case SaveEdit::create: return {"list", "name", "type", "value?"};
    case SaveEdit::rename: return {"list", "name", "newName"};
    case SaveEdit::retype: return {"list", "name", "type"};
    case SaveEdit::remove: return {"list", "name"};
    case SaveEdit::character: return {"character", "field", "value"};
    case SaveEdit::location: return {"city", "district", "state"};
    case SaveEdit::restriction: return {"restriction", "state"};
    }
    return {};
}

std::optional<SaveEdit> makeEdit(SaveEdit::Op op, const QMap<QString, QString>& arguments,
                                 const GameCatalogue& catalogue, EditFault& fault)
{
    SaveEdit edit;
    edit.op = op;
    // A missing key yields an empty string, which the checks below refuse like any other wrong
    // word.
    const auto arg = [&](const char* key) { return arguments.value(QLatin1String(key)); };
    switch (op) {
    case SaveEdit::set:
    case SaveEdit::create:
    case SaveEdit::rename:
    case SaveEdit::retype:
    case SaveEdit::remove: {
        edit.list = arg("list");
        if (edit.list != QLatin1String("global") && edit.list != QLatin1String("local"))
            return usageFault(
                fault,
                QCoreApplication::translate("vesk-save", "список переменных должен быть global или local, а не «%1».")
                    .arg(edit.list));
        if (op == SaveEdit::create || op == SaveEdit::retype) {
            const QString type = arg("type");
            if (type == QLatin1String("number"))
                edit.kind = dVar::number;
            else if (type == QLatin1String("string"))
                edit.kind = dVar::string;
            else
                return usageFault(
                    fault,
                    QCoreApplication::translate("vesk-save", "тип должен быть number или string, а не «%1».")
                        .arg(type));
        }
        edit.name = arg("name");
        // The default depends on kind, so it comes after the type check. Ops that carry no value
        // convert an empty or "0" text that they never use.
        edit.value = arguments.contains(QStringLiteral("value"))
            ? arg("value")
            : (edit.kind == dVar::number ? QStringLiteral("0") : QString());
        edit.newName = arg("newName");
        // All three texts are converted even when the op does not use them, so each must be
        // representable in game text.
        if (!toGame(edit.name, edit.nameBytes, fault) || !toGame(edit.value, edit.valueBytes, fault)
            || !toGame(edit.newName, edit.newNameBytes, fault))
            return std::nullopt;
        return edit;
    }
    case SaveEdit::character:
        edit.characterName = arg("character");
        edit.field = arg("field");
        edit.value = arg("value");
        return withCharacterField(edit, fault);
    case SaveEdit::location: {
        const QString state = arg("state");
        if (state != QLatin1String("open") && state != QLatin1String("closed"))
            return usageFault(
                fault,
                QCoreApplication::translate("vesk-save", "состояние должно быть open или closed, а не «%1».")
                    .arg(state));
        // on is true for open. state is checked before withLocation, so a bad word is a usage
        // fault even when the city is unknown.
        edit.on = state == QLatin1String("open");
        edit.city = arg("city");
        edit.district = arg("district");
        return withLocation(edit, catalogue, fault);
    }
    case SaveEdit::restriction: {
        const QString which = arg("restriction");
        if (which == QLatin1String("global_map"))
            edit.restrictionVariable = kGlobalMapVariable;
        else if (which == QLatin1String("map_movement"))
            edit.restrictionVariable = kMapMovementVariable;
        else
            return usageFault(fault,
                              QCoreApplication::translate(
                                  "vesk-save", "ограничение должно быть global_map или map_movement, а не «%1».")
                                  .arg(which));
        const QString state = arg("state");
        if (state != QLatin1String("allowed") && state != QLatin1String("forbidden"))
            return usageFault(
                fault,
                QCoreApplication::translate("vesk-save", "состояние должно быть allowed или forbidden, а не «%1».")
                    .arg(state));
        // name holds the command word, so the description shows global_map or map_movement rather
        // than the variable itself.
        edit.on = state == QLatin1String("allowed");
        edit.name = which;
        return edit;
    }
    }
    // Reached only for an op value outside the enum.
    return usageFault(fault, QCoreApplication::translate("vesk-save", "неизвестная правка"));
}

EditResult applyEdit(dSave& save, const SaveEdit& edit, const GameCatalogue& catalogue)
{
    switch (edit.op) {
    case SaveEdit::character: return applyCharacterEdit(save, edit, catalogue);
    case SaveEdit::location: {
        // Both are read before storing. A missing variable counts as a change even when
        // isLocationOpen already reports the requested state, since storing adds the variable.
        const bool before = isLocationOpen(save.globalVars, edit.locationVariable.c_str());
        const bool existed = save.globalVars.find(edit.locationVariable.c_str()) != nullptr;
        storeLocationState(save.globalVars, edit.locationVariable.c_str(), edit.on);
        return outcome(
            !existed || before != edit.on,
            QStringLiteral("%1 %2: %3 → %4").arg(edit.city, edit.district, openWord(before), openWord(edit.on)));
    }
    case SaveEdit::restriction: {
        // No value means the variable is absent. The edit is then refused instead of creating the
        // variable.
        const std::optional<bool> before = restrictionAllowed(save.globalVars, edit.restrictionVariable);
        if (!before)
            return refused(QCoreApplication::translate("vesk-save",
                                                       "В сохранении нет переменной «%1»: ограничение не изменено "
                                                       "(переменная не создаётся).")
                               .arg(QLatin1String(edit.restrictionVariable)));
        storeRestriction(save.globalVars, edit.restrictionVariable, edit.on);
        return outcome(*before != edit.on,
                       QStringLiteral("%1: %2 → %3").arg(edit.name, allowedWord(*before), allowedWord(edit.on)));
    }
    default: return applyVariableEdit(save, edit);
    }
}

QStringList characterIds(const dSave& save, const GameCatalogue& catalogue)
{
    QStringList ids;
    // taken keeps one human from being claimed by two characters of the same name. Each character
    // gets the first untaken human whose catalogue name matches its own, letter case aside.
    std::vector<bool> taken(save.humanCount(), false);
    for (uint32_t c = 0; c < save.characterCount(); ++c) {
        QString id;
        // The reader finds each human's record by the name the settings
        // file gives the human; humans without a record have no character.
        for (uint32_t h = 0; h < save.humanCount() && id.isEmpty(); ++h) {
            // A human whose catalogue name is empty never matches.
            const rString& expected = catalogue.humanName(save.humanId(h).c_str());
            if (!taken[h] && !expected.isEmpty() && save.character(c)->name.compareNoCase(expected.c_str()) == 0) {
                taken[h] = true;
                id = gameToQt(save.humanId(h));
            }
        }
        // An empty entry is appended for a character without a match. This keeps ids aligned with
        // character indexes, which findCharacter relies on.
        ids << id;
    }
    return ids;
}

dPers* findCharacter(const dSave& save, const rString& nameOrId, const GameCatalogue& catalogue)
{
    // Names are tried first, so a character whose name equals another character's human id is
    // found by name.
    for (uint32_t i = 0; i < save.characterCount(); ++i)
        if (save.character(i)->name.compareNoCase(nameOrId.c_str()) == 0)
            return save.character(i);
    const QStringList ids = characterIds(save, catalogue);
    const QString wanted = gameToQt(nameOrId);
    for (int i = 0; i < ids.size(); ++i)
        if (!ids[i].isEmpty() && ids[i].compare(wanted, Qt::CaseInsensitive) == 0)
            return save.character(uint32_t(i));
    return nullptr;
}

}  // namespace cli
