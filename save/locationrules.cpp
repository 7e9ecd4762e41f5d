/*
 * Builds the names of the locations tab's global variables and reads and writes their values in a
 * save's variable list. District variables are created when first stored, while the two
 * restriction variables are only ever changed in place.
 */
#include "locationrules.h"

rString locationVariableName(const char* cityKey, const char* token)
{
    rString name("global_disabled_");
    name += cityKey;
    name += "_";
    name += token;
    return name;
}

std::vector<rString> splitCityTokens(const char* tokenList)
{
    std::vector<rString> tokens;
    // A null list is read as empty, so it yields no tokens.
    const char* p = tokenList ? tokenList : "";
    while (*p) {
        while (*p == ',')
            ++p;
        const char* start = p;
        while (*p && *p != ',')
            ++p;
        if (p > start) {
            rString token;
            token.assign(start, uint32_t(p - start));
            tokens.push_back(token);
        }
    }
    return tokens;
}

bool isLocationOpen(const dVarList& globals, const char* variableName)
{
    const dVar* var = globals.find(variableName);
    // A missing variable counts as open, so a save that never closed a district reads all of them
    // as open.
    return !var || var->value == 0;
}

void storeLocationState(dVarList& globals, const char* variableName, bool open)
{
    if (dVar* var = globals.find(variableName)) {
        var->setValue(open ? 0 : 1);
        return;
    }
    // A district the save never mentioned gets a new number variable whose value is given as the
    // text "0" or "1".
    globals.insert(new dVar(variableName, dVar::number, open ? "0" : "1"));
}

std::optional<bool> restrictionAllowed(const dVarList& globals, const char* variableName)
{
    const dVar* var = globals.find(variableName);
    if (!var)
        return std::nullopt;
    return var->value == 0;
}

bool storeRestriction(dVarList& globals, const char* variableName, bool allowed)
{
    dVar* var = globals.find(variableName);
    if (!var)
        return false;
    var->setValue(allowed ? 0 : 1);
    return true;
}
