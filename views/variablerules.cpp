/*
 * Applies one cell's edit to a variable and its list, and reports the outcome as a VarEdit so the
 * caller can tell the user why an entry was refused. Each edit returns unchanged before touching
 * anything when the entry matches what is stored. Names and string values are bounded by
 * kMaxSaveString, and a rename resorts the list so it stays ordered by name. The file also picks a
 * free name for a new variable and writes the list out as tab-separated lines.
 */
#include "variablerules.h"

#include "rdosstrm.h"

#include <cctype>
#include <climits>

const rString& varTypeText(bool isString)
{
    static const rString number("\xD7\xE8\xF1\xEB\xEE");      // "Число"
    static const rString string("\xD1\xF2\xF0\xEE\xEA\xE0");  // "Строка"
    return isString ? string : number;
}

VarEdit renameVariable(dVarList& list, dVar& var, const rString& newName)
{
    rString name(newName);
    name.trim();
    // The comparison comes after trimming and before the duplicate check; otherwise list.find
    // would find var itself, and renaming " a " back onto "a" would be refused as a duplicate.
    if (name == var.name)
        return VarEdit::unchanged;
    if (name.length() > kMaxSaveString)
        return VarEdit::tooLong;
    if (list.find(name.c_str()))
        return VarEdit::duplicateName;
    var.name = name;
    list.resort();
    return VarEdit::accepted;
}

VarEdit retypeVariable(dVar& var, const rString& typeText)
{
    const bool wasString = !var.isNumber();
    if (typeText == varTypeText(wasString))
        return VarEdit::unchanged;
    // typeText must equal one of the two type texts exactly; any other text changes nothing.
    if (typeText != varTypeText(!wasString))
        return VarEdit::badType;
    var.kind = wasString ? dVar::number : dVar::string;
    // Passing its own stored number rewrites the value text from that number, as the header
    // describes.
    if (var.isNumber())
        var.setValue(var.value);
    return VarEdit::accepted;
}

bool readLeadingInteger(const char* text, int32_t& value)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text ? text : "");
    // Skips space and the bytes tab through carriage return, the white space "%d" skips in the C
    // locale.
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    if (!std::isdigit(*p))
        return false;
    long long v = 0;
    for (; std::isdigit(*p); ++p) {
        v = v * 10 + (*p - '0');
        // The bound lets "-2147483648" through: it reaches INT_MAX + 1, which passes here and fits
        // once negated. "2147483648" also passes here but fails the range check below. Stopping
        // early keeps a long run of digits from overflowing long long.
        if (v > 1LL + INT_MAX)
            return false;
    }
    if (negative)
        v = -v;
    if (v < INT_MIN || v > INT_MAX)
        return false;
    value = int32_t(v);
    return true;
}

VarEdit setVariableValue(dVar& var, const rString& text)
{
    if (!var.isNumber()) {
        if (text == var.valueText)
            return VarEdit::unchanged;
        if (text.length() > kMaxSaveString)
            return VarEdit::tooLong;
        var.setValueText(text.c_str());
        return VarEdit::accepted;
    }
    int32_t number = 0;
    if (!readLeadingInteger(text.c_str(), number))
        return VarEdit::notANumber;
    if (number == var.value)
        return VarEdit::unchanged;
    var.setValue(number);
    return VarEdit::accepted;
}

bool newVariableName(const dVarList& list, rString& name)
{
    // An empty list still tries new_variable_0001.
    const uint32_t n = list.count() ? list.count() : 1;
    for (uint32_t k = 1; k <= n; ++k) {
        rString candidate = rString::printf("new_variable_%04u", k);
        if (!list.find(candidate.c_str())) {
            name = candidate;
            return true;
        }
    }
    return false;
}

bool exportVariables(const dVarList& list, const char* path, uint32_t* error)
{
    rDosStream file(-1, rDosStream::kBufferSize);
    bool ok = file.open(path, omCreateNew);
    for (uint32_t i = 0; ok && i < list.count(); ++i) {
        const dVar* var = list.at(i);
        const rString line = rString::printf("%s\t%s\t%s", var->name.c_str(), varTypeText(!var->isNumber()).c_str(),
                                             var->valueText.c_str());
        ok = file.writeLine(line.c_str());
    }
    // A failed close counts as a failure, so a write lost on the final flush is reported. *error
    // is written whatever the outcome.
    if (file.isOpen())
        ok = file.close() && ok;
    ok = ok && !file.hasError();
    if (error)
        *error = file.errorCode();
    return ok;
}
