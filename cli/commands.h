#pragma once
// The commands of vesk-save, one source file each. Every command gets its
// positional arguments already counted (see vesksave.cpp) and returns the
// exit code.
#include "clisupport.h"

#include <QJsonArray>

namespace cli {

int dumpCommand(Request& request);         // dump SAVE
int whereCommand(Request& request);        // where [--json]
int listCommand(Request& request);         // list [FOLDER]
int varsCommand(Request& request);         // vars SAVE global|local
int setCommand(Request& request);          // set SAVE global|local NAME VALUE [--create number|string]
int renameCommand(Request& request);       // rename SAVE global|local OLD NEW
int retypeCommand(Request& request);       // retype SAVE global|local NAME number|string
int deleteCommand(Request& request);       // delete SAVE global|local NAME
int persCommand(Request& request);         // pers SAVE CHARACTER FIELD VALUE
int locationCommand(Request& request);     // location SAVE CITY DISTRICT open|closed
int restrictionCommand(Request& request);  // restriction SAVE global_map|map_movement allowed|forbidden
int exportCommand(Request& request);       // export SAVE global|local FILE
int resaveCommand(Request& request);       // resave SAVE
int backupsCommand(Request& request);      // backups SAVE
int restoreCommand(Request& request);      // restore SAVE [N|--first|--bak]
int diffCommand(Request& request);         // diff A B [--json] [--include-order] | diff SAVE --backup
int applyCommand(Request& request);        // apply SAVE EDITS [--dry-run]

// A variable list as dump and vars --json show it: cli::variableJson objects.
QJsonArray variablesJson(const dVarList& list);

}  // namespace cli
