#include "variableedit.h"

#include "rcodepage.h"
#include "rdosstrm.h"
#include "rsystem.h"
#include "savefile.h"
#include "saveerrors.h"
#include "stringtable.h"

#include <climits>
#include <string>

namespace {
// Messages are written here in UTF-8 and handed out in Windows-1251, as the
// rest of the model's text.
rString gameText(const char* utf8)
{
    std::string bytes;
    utf8ToCp1251(utf8, bytes);
    rString text;
    text.assign(bytes.c_str(), uint32_t(bytes.size()));
    return text;
}

VarEditResult changed()
{
    return {VarEditStatus::changed, VarEditResult::none, {}};
}

VarEditResult unchanged()
{
    return {VarEditStatus::unchanged, VarEditResult::none, {}};
}

VarEditResult refused(VarEditResult::Reason reason, const rString& message)
{
    return {VarEditStatus::refused, reason, message};
}

VarEditResult refusedWithText(VarEditResult::Reason reason, const char* utf8Format, const char* text)
{
    rString message;
    message.format(gameText(utf8Format).c_str(), text);
    VarEditResult result = refused(reason, message);
    result.detail = text;
    return result;
}

VarEditResult duplicateName()
{
    return refused(VarEditResult::duplicateName, tableString(61206));
}

// A variable needs a name the game's scripts can look it up by: nothing or
// blanks alone (bytes up to 32, as trimming counts them) is no name.
bool isBlankName(const rString& name)
{
    for (uint32_t i = 0; i < name.length(); ++i)
        if (static_cast<unsigned char>(name.c_str()[i]) > 32)
            return false;
    return true;
}

VarEditResult emptyName()
{
    return refused(VarEditResult::emptyName, gameText("Имя переменной не может быть пустым."));
}

// The save format holds strings of at most kMaxSaveString bytes; a longer one
// would make a file that no reader accepts.
bool fits(const rString& text)
{
    return text.length() <= kMaxSaveString;
}

VarEditResult tooLong(const rString& text)
{
    const rString format = tableString(errorNumber(erSaveTooLong));
    rString message;
    message.format(format.c_str(), text.c_str());
    VarEditResult result = refused(VarEditResult::tooLong, message);
    result.detail = text;
    return result;
}

enum class Parse { ok, none, range };

// A decimal integer at the start of text, as "%d" reads it.
Parse readLeadingInteger(const char* text, int32_t& out)
{
    const LeadingDecimal n = scanLeadingDecimal(text, 1ULL + INT_MAX);
    if (!n.digits)
        return Parse::none;
    const auto magnitude = static_cast<long long>(n.magnitude);
    const long long v = n.negative ? -magnitude : magnitude;
    if (n.overflow || v > INT_MAX || v < INT_MIN)
        return Parse::range;
    out = int32_t(v);
    return Parse::ok;
}

// Applies a value to a variable that is not in a list yet or already is; the
// name plays no part.
VarEditResult applyValue(dVar& var, const char* text)
{
    const char* value = text ? text : "";
    if (!var.isNumber()) {
        if (var.valueText == value)
            return unchanged();
        const rString candidate(value);
        if (!fits(candidate))
            return tooLong(candidate);
        var.setValueText(value);
        return changed();
    }
    int32_t number = 0;
    switch (readLeadingInteger(value, number)) {
    case Parse::none:
        return refusedWithText(VarEditResult::notANumber,
                               "Значение «%s» не число: числовой переменной нужно целое десятичное число.", value);
    case Parse::range:
        return refusedWithText(VarEditResult::outOfRange,
                               "Число «%s» не помещается в числовую переменную (от -2147483648 до 2147483647).", value);
    case Parse::ok: break;
    }
    if (number == var.value)
        return unchanged();
    var.setValue(number);
    return changed();
}
}  // namespace

const char* variableKindText(uint32_t kind)
{
    // Windows-1251 bytes of "Строка" and "Число".
    static const char kString[] = "\xD1\xF2\xF0\xEE\xEA\xE0";
    static const char kNumber[] = "\xD7\xE8\xF1\xEB\xEE";
    return kind != 0 ? kString : kNumber;
}

const char* variableKindText(const dVar& var)
{
    return variableKindText(var.kind);
}

VarEditResult renameVariable(dVarList& list, dVar& var, const char* newName)
{
    rString name(newName ? newName : "");
    name.trim();
    if (name == var.name)
        return unchanged();
    if (isBlankName(name))
        return emptyName();
    if (list.find(name.c_str()))
        return duplicateName();
    if (!fits(name))
        return tooLong(name);
    var.name = name;
    list.resort();
    return changed();
}

VarEditResult retypeVariable(dVar& var, dVar::Kind kind)
{
    const bool wasString = var.kind != 0;
    if (wasString == (kind != dVar::number))
        return unchanged();
    var.kind = wasString ? dVar::number : dVar::string;
    if (var.isNumber())
        var.setValue(var.value);
    return changed();
}

VarEditResult setVariableValue(dVar& var, const char* text)
{
    return applyValue(var, text);
}

VarEditResult createVariable(dVarList& list, const char* name, dVar::Kind kind, const char* valueText)
{
    const rString wanted(name ? name : "");
    if (isBlankName(wanted))
        return emptyName();
    if (list.find(wanted.c_str()))
        return duplicateName();
    if (!fits(wanted))
        return tooLong(wanted);
    dVar* var = new dVar(wanted.c_str(), kind, kind == dVar::number ? "0" : "");
    const VarEditResult result = applyValue(*var, valueText);
    if (result.refused() || !list.insert(var)) {
        delete var;
        return result.refused() ? result : duplicateName();
    }
    return changed();
}

rString generatedVariableName(const dVarList& list)
{
    const uint32_t n = list.count() ? list.count() : 1;
    rString name;
    for (uint32_t k = 1; k <= n; ++k) {
        name.format("new_variable_%04u", k);
        if (!list.find(name.c_str()))
            return name;
    }
    return {};
}

VarEditResult addVariable(dVarList& list, dVar** added)
{
    const rString name = generatedVariableName(list);
    if (name.isEmpty())
        return refused(VarEditResult::noFreeName, gameText("Нет свободного имени для новой переменной."));
    dVar* var = new dVar(name.c_str(), dVar::string, "");
    if (!list.insert(var)) {
        delete var;
        return refused(VarEditResult::noFreeName, gameText("Нет свободного имени для новой переменной."));
    }
    if (added)
        *added = var;
    return changed();
}

void deleteVariable(dVarList& list, dVar* var)
{
    list.removeAndFree(var);
}

// The list is written under a temporary name beside the file and moved into
// place when complete: a failed export leaves no partial file and whatever
// the name held before. Only a regular file (or nothing) is replaced there.
VarEditResult exportVariables(const dVarList& list, const char* path)
{
    const rString target = resolvedSavePath(path);
    rString staging(target);
    staging += ".exporting";
    removeFile(staging.c_str());  // what a killed export left
    rDosStream file(-1, rDosStream::kBufferSize);
    if (!isReplaceableSaveTarget(target) || !file.open(staging, omCreateTemp))
        return refused(VarEditResult::exportFailed, gameText("Не удалось создать файл экспорта."));
    copyPermissions(target, file.handle());
    rString line;
    bool ok = true;
    for (uint32_t i = 0; ok && i < list.count(); ++i) {
        const dVar* var = list.at(i);
        line.format("%s\t%s\t%s", var->name.c_str(), variableKindText(*var), var->valueText.c_str());
        ok = file.writeLine(line.c_str());
    }
    // Closing alone would drop a failure of the last buffered write.
    ok = ok && file.sync();
    ok = file.close() && ok;
    ok = ok && moveFile(staging.c_str(), target.c_str());
    if (!ok) {
        removeFile(staging.c_str());
        return refused(VarEditResult::exportFailed, gameText("Не удалось записать файл экспорта (диск заполнен?)."));
    }
    return changed();
}
