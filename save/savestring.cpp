/*
 * Reads one save-format string and its flag byte, telling a complete read from one containing a
 * NUL.
 */
#include "savestring.h"

SaveStringRead readSaveString(rStream& stream, rString& text)
{
    uint32_t stored = 0;
    uint8_t flag = 0;
    if (!stream.readString(text, kMaxSaveString + 1, &stored) || !stream.read(&flag, 1))
        return SaveStringRead::failed;
    // A text shorter than the stored length was cut at a NUL byte.
    return text.length() == stored ? SaveStringRead::ok : SaveStringRead::holdsNul;
}
