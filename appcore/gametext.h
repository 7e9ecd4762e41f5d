#pragma once
// The one boundary between game text (Windows-1251 bytes in rString) and the
// QString that Qt shows and edits.
#include "rstring.h"

#include <QString>

QString gameToQt(const char* cp1251);
QString gameToQt(const rString& text);
// Converts text for the game. Text that Windows-1251 cannot hold is refused
// (false, out unchanged) with a message naming the first such character.
bool qtToGame(const QString& text, rString& out, QString* errorMessage = nullptr);

// A text of the program's string table in the interface language (empty
// when the table has no such id).
QString tableText(uint32_t id);

class rObject;
// The reason an object recorded, in words: the message of its error code with
// the detail put in (a file path read as the file system's bytes, anything
// else as game text) and, where the code carries one, the system's own cause.
// Empty when nothing is recorded.
QString recordedReason(const rObject& object);

struct VarEditResult;
// Why the core refused a variable edit, in the interface language: composed
// from the reason code and the text refused.
QString editRefusalText(const VarEditResult& result);
