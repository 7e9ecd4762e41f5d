// Reads a save's header (what the load dialog lists) from arbitrary bytes.
#include "dsave.h"
#include "fuzzcatalogue.h"
#include "fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    rMemoryStream stream(0, 4096);
    fillMemoryStream(stream, data, size);
    dSave save(rString("fuzz.sav"), 0);
    if (save.ReadHeader(stream)) {
        rString text;
        save.Describe(text, true, fuzzCatalogue());
        save.Describe(text, false, fuzzCatalogue());
    }
    return 0;
}
