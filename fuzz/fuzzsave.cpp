/*
 * Generates a small demo save from seed 5 once and keeps its bytes. The path function writes those
 * bytes to a new work-folder file on its first call. It returns empty if any step fails, and later
 * calls return that same result.
 */
#include "fuzzsave.h"

#include "rdosstrm.h"
#include "rsystem.h"
#include "samplegen/samplegen.h"

#include <string>

const std::string& fuzzSampleSaveBytes()
{
    static const std::string bytes = [] {
        samplegen::DemoOptions options;
        // The same small-save options the seed generator uses, which keeps each fuzz run quick.
        options.mapBytes = 6 << 10;
        options.variables = 12;
        options.mapBlocks = 2;
        const samplegen::EncodedSave encoded = samplegen::encode(samplegen::demoSave(5, options));
        return std::string(encoded.bytes.begin(), encoded.bytes.end());
    }();
    return bytes;
}

const rString& fuzzSampleSavePath()
{
    static const rString path = [] {
        const rString name = tempFileName(nullptr, "sav");
        rDosStream file;
        const std::string& bytes = fuzzSampleSaveBytes();
        if (!file.open(name, omCreateNew) || !file.write(bytes.data(), uint32_t(bytes.size())) || !file.close())
            return rString();
        return name;
    }();
    return path;
}
