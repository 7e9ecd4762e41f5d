#pragma once
// How the locations tab keeps its state in global script variables: every
// district of a city is open while "global_disabled_<city>_<token>" is 0 (or
// absent) and closed otherwise; the two global restrictions are allowed while
// their variable is 0. The city pages and the command-line tool share these
// rules so that both write the same variables.
#include "dvar.h"

#include <optional>
#include <vector>

inline constexpr const char kGlobalMapVariable[] = "global_disabled_global_map";
inline constexpr const char kMapMovementVariable[] = "global_disabled_map_movement";

// "global_disabled_" + city key as written + "_" + token.
rString locationVariableName(const char* cityKey, const char* token);

// The tokens of a city's entry, split at commas (a run of commas counts as
// one; blanks stay part of a token).
std::vector<rString> splitCityTokens(const char* tokenList);

// A location is open when its variable is absent or 0.
bool isLocationOpen(const dVarList& globals, const char* variableName);
// Stores 0 (open) or 1 (closed); a missing variable is added as a number.
void storeLocationState(dVarList& globals, const char* variableName, bool open);

// Whether a restriction is allowed (variable 0); nothing when the save has no
// such variable.
std::optional<bool> restrictionAllowed(const dVarList& globals, const char* variableName);
// Stores 0 (allowed) or 1 (forbidden) into an existing variable; false, and
// nothing created, when the save has no such variable.
bool storeRestriction(dVarList& globals, const char* variableName, bool allowed);
