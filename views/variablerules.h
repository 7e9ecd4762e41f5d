#pragma once
// The rules of editing a script-variable list, apart from any window: rename,
// retype, set a value, the name of a new variable, and the text export. The
// variables page applies them to the cell a user edited.
#include "dvar.h"
#include "rstring.h"

#include <cstdint>

enum class VarEdit {
    unchanged,      // nothing to do (same text, same type)
    accepted,       // the model changed
    duplicateName,  // another variable has that name
    notANumber,     // a number variable's text holds no leading integer
    tooLong,        // the save format holds at most 63 bytes
    badType,        // neither type text
};

// Type texts of the type column, in Windows-1251.
const rString& varTypeText(bool isString);

// Renames var to newName trimmed of leading and trailing bytes up to 32; on
// success the list is sorted by name again.
VarEdit renameVariable(dVarList& list, dVar& var, const rString& newName);
// Switches the type to the one named by typeText. A variable that becomes a
// number takes the decimal form of its stored number as its text; one that
// becomes a string keeps its text.
VarEdit retypeVariable(dVar& var, const rString& typeText);
// A string variable takes the text as it is; a number variable reads a
// decimal integer from the start of it as "%d" does (leading white space and
// a sign allowed, the rest ignored).
VarEdit setVariableValue(dVar& var, const rString& text);

// Reads a "%d" integer from the start of text; false when there is none or it
// does not fit 32 bits.
bool readLeadingInteger(const char* text, int32_t& value);

// The first of new_variable_0001 ... new_variable_N (N the list's count, at
// least 1) that the list does not hold; false when all are taken.
bool newVariableName(const dVarList& list, rString& name);

// Writes "name\ttype\tvalue" lines ending in CR LF, in list order, as
// Windows-1251 bytes. False, with the file stream's error code in *error,
// when the file cannot be created or written.
bool exportVariables(const dVarList& list, const char* path, uint32_t* error = nullptr);
