/*
 * Writes each input to one work-folder file, whose name is fixed on the first call; empty when the
 * open, write or close fails.
 */
#include "fuzzinput.h"

#include "rsystem.h"

rString inputFile(const uint8_t* data, size_t size, const char* extension)
{
    static const rString name = tempFileName(nullptr, extension);
    rDosStream file;
    if (!file.open(name, omCreateNew))
        return rString();
    const bool ok = (size == 0 || file.write(data, uint32_t(size))) && file.close();
    return ok ? name : rString();
}
