#pragma once
// The editing rules of a script-variable list, shared by the variables page
// and the command-line tool: renaming, changing the type, setting the value,
// adding a variable under a generated name, and exporting a list as text.
// Every operation answers whether it changed the variable, left it as it was,
// or refused the edit, with the reason in words for the user.
#include "dvar.h"

enum class VarEditStatus {
    changed,    // the model was changed
    unchanged,  // the edit asked for what was already there
    refused,    // nothing was changed; message says why
};

struct VarEditResult {
    enum Reason {
        none,
        duplicateName,  // another variable has the name (string 61206)
        emptyName,      // a name that is empty or only blanks
        tooLong,        // a name or value text of 64 bytes or more
        notANumber,     // a number variable's value that does not start with an integer
        outOfRange,     // an integer that a 32-bit signed value cannot hold
        noFreeName,     // every generated name is taken
        exportFailed,   // the export file cannot be created or written
    };

    VarEditStatus status = VarEditStatus::unchanged;
    Reason reason = none;
    rString message{};  // Windows-1251; empty unless refused
    rString detail{};   // the text refused (tooLong, notANumber, outOfRange), for a caller that words it anew

    bool changed() const { return status == VarEditStatus::changed; }
    bool refused() const { return status == VarEditStatus::refused; }
};

// The type column's text of a variable: "Строка" for any non-zero kind,
// "Число" for 0 (Windows-1251).
const char* variableKindText(const dVar& var);
const char* variableKindText(uint32_t kind);

// Renames var, a member of list. The new name is trimmed of leading and
// trailing bytes up to 32; the same name changes nothing; a name that trims to
// nothing or that another variable has is refused. Afterwards the list is in
// name order again.
VarEditResult renameVariable(dVarList& list, dVar& var, const char* newName);

// Changes the type to number (kind 0) or string (kind 1). A variable that
// becomes a number takes its text from its numeric value ("%d"); one that
// becomes a string keeps its text.
VarEditResult retypeVariable(dVar& var, dVar::Kind kind);

// Sets the value from text. A number variable reads a decimal integer from
// the start of the text as "%d" does (leading blanks and a sign allowed, the
// rest ignored); text without one is refused. A string variable takes the
// text as it stands.
VarEditResult setVariableValue(dVar& var, const char* text);

// Adds a variable with the given name, kind and value (value rules as in
// setVariableValue); refused when the name is empty or only blanks, taken or
// too long.
VarEditResult createVariable(dVarList& list, const char* name, dVar::Kind kind, const char* valueText);

// The name the Add command gives a new variable: "new_variable_%04u" with the
// first k of 1..N (N = the list's size, at least 1) that the list does not
// hold; empty when all are taken.
rString generatedVariableName(const dVarList& list);

// Adds an empty string variable under the generated name; *added (when given)
// receives it. Refused when no generated name is free.
VarEditResult addVariable(dVarList& list, dVar** added = nullptr);

// Removes var from the list and destroys it.
void deleteVariable(dVarList& list, dVar* var);

// Writes the list to a text file: one line per variable in list order, name,
// tab, type text, tab, value text, ended by CR LF; bytes as stored. A file
// that cannot be created or written is reported (message without the path,
// which is the caller's to show).
VarEditResult exportVariables(const dVarList& list, const char* path);
