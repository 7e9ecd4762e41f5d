#pragma once
// The program's compiled-in string table: message and command texts by id.
// Texts are stored as UTF-8 source and handed out by rString::loadString in
// Windows-1251.
#include <cstdint>

// UTF-8 text of a string id, or null when the table has no such string.
const char* rStringTableLookup(uint32_t id);
