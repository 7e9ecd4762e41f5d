// The names in a backup history folder. Each line of the input names a file
// put into a fresh history folder; then a version is added under tight
// limits. The history's own names must read back as written, and every name
// that is not one of its own must be left alone.
#include "backuphistory.h"
#include "fuzzsave.h"
#include "rsystem.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
std::string historyFolderOfSample;

void checkNameReadsBack(const std::string& name)
{
    const std::optional<HistoryName> parsed = parseHistoryName(name);
    if (!parsed)
        return;
    const std::optional<HistoryName> again = parseHistoryName(historyFileName(*parsed));
    if (!again || again->sequence != parsed->sequence || again->stamp != parsed->stamp || again->first != parsed->first
        || again->staging != parsed->staging)
        __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The history goes to a folder of this process, never the user's.
    const rString home = tempFileName(nullptr, "home");
    ::setenv("XDG_DATA_HOME", home.c_str(), 1);
    historyFolderOfSample = BackupHistory::folderFor(fuzzSampleSavePath().c_str());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> names;
    for (size_t start = 0; start <= input.size() && names.size() < 16;) {
        size_t end = input.find('\n', start);
        if (end == std::string::npos)
            end = input.size();
        names.push_back(input.substr(start, end - start));
        start = end + 1;
    }
    for (const std::string& name : names)
        checkNameReadsBack(name);

    std::error_code ignored;
    fs::remove_all(historyFolderOfSample, ignored);
    fs::create_directories(historyFolderOfSample, ignored);
    std::vector<std::string> foreign;
    for (const std::string& name : names) {
        if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos
            || name.find('\0') != std::string::npos || name.size() > 200)
            continue;
        std::ofstream(historyFolderOfSample + name) << name;
        if (!parseHistoryName(name))
            foreign.push_back(name);
    }
    BackupHistory history(fuzzSampleSavePath().c_str(), HistoryLimits{1, 1ull << 30});
    (void)history.keep(fuzzSampleSavePath().c_str());
    for (const HistoryEntry& entry : history.entries())
        if (!parseHistoryName(fs::path(entry.path).filename().string()))
            __builtin_trap();
    for (const std::string& name : foreign)
        if (!fs::exists(historyFolderOfSample + name))
            __builtin_trap();  // a foreign file was removed
    return 0;
}
