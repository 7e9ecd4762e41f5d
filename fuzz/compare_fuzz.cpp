// The comparison of a save with arbitrary content against a valid save, both
// ways round and with the order of the lists: whatever the fuzzed file holds,
// the comparison ends, and a save compares equal to itself.
#include "dsave.h"
#include "fuzzcatalogue.h"
#include "fuzzinput.h"
#include "fuzzsave.h"
#include "savecompare.h"

#include <memory>

namespace {
std::unique_ptr<dSave> loaded(const rString& path)
{
    rDosStream file;
    auto save = std::make_unique<dSave>(path, 0);
    if (!file.open(path, omReadOnly) || !save->Load(file, fuzzCatalogue()))
        return nullptr;
    return save;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzCatalogue();
    fuzzSampleSavePath();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const rString path = inputFile(data, size, "sav");
    if (path.isEmpty())
        return 0;
    std::unique_ptr<dSave> fuzzed = loaded(path);
    std::unique_ptr<dSave> sample = loaded(fuzzSampleSavePath());
    if (!fuzzed || !sample)
        return 0;
    CompareOptions options;
    options.includeOrder = true;
    std::vector<SaveDifference> differences;
    rObject why;
    (void)compareSaves(*sample, *fuzzed, options, differences, why);
    differences.clear();
    (void)compareSaves(*fuzzed, *sample, options, differences, why);
    if (!compareModels(*fuzzed, *fuzzed).empty())
        __builtin_trap();  // a save differs from itself
    return 0;
}
