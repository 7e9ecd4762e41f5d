// Reads a variable list (as stored in a save's decoded world data) from
// arbitrary bytes, then writes it back and reads the result again.
#include "dvar.h"
#include "fuzzinput.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    rMemoryStream stream(0, 4096);
    fillMemoryStream(stream, data, size);
    dVarList list;
    if (!list.load(stream))
        return 0;
    // What was read must be written again and read back to the same list.
    rMemoryStream out(0, 4096);
    if (!list.store(out))
        return 0;
    out.seek(0, 0);
    dVarList again;
    if (!again.load(out) || again.count() != list.count())
        std::abort();
    return 0;
}
