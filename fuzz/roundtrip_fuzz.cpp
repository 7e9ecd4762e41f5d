// A save with arbitrary content loaded, edited, written back through the
// save procedure and loaded again: what loads must write (or be refused with
// a reason), and what was written must load as the edited model.
#include "dsave.h"
#include "fuzzcatalogue.h"
#include "fuzzinput.h"
#include "rsystem.h"
#include "savecompare.h"
#include "savefile.h"
#include "variableedit.h"

#include <cstdlib>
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
rString outputPath;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzCatalogue();
    outputPath = tempFileName(nullptr, "sav");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const rString path = inputFile(data, size, "sav");
    if (path.isEmpty())
        return 0;
    std::unique_ptr<dSave> save = loaded(path);
    if (!save)
        return 0;
    // Edits as the pages make them: a money change, a new variable, a
    // variable set, one deleted.
    if (save->characterCount() > 0)
        save->character(0)->money += 1;
    (void)createVariable(save->globalVars, "fuzz_added", dVar::number, "7");
    if (save->localVars.count() > 0)
        (void)setVariableValue(*save->localVars.at(0), "42");
    if (save->globalVars.count() > 1)
        deleteVariable(save->globalVars, save->globalVars.at(save->globalVars.count() - 1));

    removeFile(outputPath.c_str());
    SaveOptions options;
    options.makeBackup = false;
    options.singleThreadedCompression = true;
    if (!saveToFile(*save, outputPath, options)) {
        if (save->errorCode() == 0)
            __builtin_trap();  // refused without a reason
        return 0;
    }
    std::unique_ptr<dSave> again = loaded(outputPath);
    if (!again || !compareModels(*save, *again).empty())
        __builtin_trap();  // the written save does not read back as the edited model
    return 0;
}
