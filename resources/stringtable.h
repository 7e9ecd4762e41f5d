#pragma once
// The program's string table: the messages the save layer, the editor and
// the command-line tool share, and the document template string, by id.
// Texts are UTF-8 source.
#include "rstring.h"

#include <cstdint>

// UTF-8 text of a string id, or null when the table has no such string.
const char* stringTableText(uint32_t id);
// The text of a string id in the game's code page (Windows-1251); empty when
// the table has no such string.
rString tableString(uint32_t id);
// Makes this table the one rString::loadString and rObject::getErrorText
// read. The programs do so at start; a test that checks those does too.
void installStringTable();
