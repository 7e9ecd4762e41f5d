// Loads a whole save from a file with arbitrary content, with the shipped
// settings file (the one beside the program) naming the humans.
#include "dsave.h"
#include "fuzzinput.h"
#include "fuzzcatalogue.h"
#include "rarcstrm.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzCatalogue();  // read once, before the first input
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const rString path = inputFile(data, size, "sav");
    if (path.isEmpty())
        return 0;
    rDosStream file;
    if (!file.open(path, omReadOnly))
        return 0;
    dSave save(path, 0);
    const bool loaded = save.Load(file, fuzzCatalogue());
    if (loaded) {
        rString text;
        save.Describe(text, true, fuzzCatalogue());
        for (uint32_t i = 0; i < save.characterCount(); ++i)
            (void)save.character(i)->recordSize();
    }
    // With zlib as the only inflater the same file loads or fails alike.
    if (rInflateStream::fastInflaterBuiltIn()) {
        rDosStream again;
        if (!again.open(path, omReadOnly))
            return 0;
        rInflateStream::setZlibOnly(true);
        dSave second(path, 0);
        const bool loadedAgain = second.Load(again, fuzzCatalogue());
        rInflateStream::setZlibOnly(false);
        if (loadedAgain != loaded || second.errorCode() != save.errorCode()
            || second.characterCount() != save.characterCount())
            std::abort();
    }
    return 0;
}
