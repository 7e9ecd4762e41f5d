#pragma once
// Where rString::loadString (and so rObject::getErrorText) finds a text by
// its id: a table that a layer above installs. The foundation holds no texts
// of its own; until a table is installed every lookup finds nothing.
#include <cstdint>

// A table: the UTF-8 text of a string id, or null when it has no such string.
using rStringTable = const char* (*)(uint32_t id);

// Makes table the one lookups use (null removes it).
void rInstallStringTable(rStringTable table);
// UTF-8 text of a string id in the installed table, or null.
const char* rStringTableLookup(uint32_t id);
