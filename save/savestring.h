#pragma once
// Strings of the save format: a 32-bit length, that many bytes (fewer than
// 64) and a flag byte whose value is not used.
#include "rstream.h"
#include "rstring.h"

#include <cstdint>

// The longest string the save format holds.
constexpr uint32_t kMaxSaveString = 63;

enum class SaveStringRead {
    ok,
    failed,    // the stream's error record says why
    holdsNul,  // read completely, but the bytes contain a NUL
};

// Reads one string with its flag byte. The game writes names and texts as
// plain text, so a NUL inside one means damage: text then holds the part
// before the NUL, which is all a C string can keep, and the caller must not
// take it for the whole.
SaveStringRead readSaveString(rStream& stream, rString& text);
