// Reads a character record from arbitrary bytes, then writes it back and
// reads the result again.
#include "dpers.h"
#include "fuzzinput.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    rMemoryStream stream(0, 4096);
    fillMemoryStream(stream, data, size);
    dPers pers;
    if (!pers.load(stream))
        return 0;
    rMemoryStream out(0, 4096);
    if (!pers.store(out))
        return 0;
    if (out.contentSize() != pers.recordSize())
        std::abort();
    out.seek(0, 0);
    dPers again;
    if (!again.load(out) || again.money != pers.money || again.level != pers.level)
        std::abort();
    return 0;
}
