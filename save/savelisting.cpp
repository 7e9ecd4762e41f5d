#include "savelisting.h"

#include "rdirectory.h"

#include <algorithm>

std::vector<std::unique_ptr<dSave>> listSaves(const rString& folder)
{
    rString pattern(folder);
    pattern.setUnixStyle(true);
    pattern.ensureTrailingSeparator();
    pattern += "*.sav";
    std::vector<std::unique_ptr<dSave>> saves;
    rDirectory search(pattern, rDirectory::files);
    while (search.next()) {
        const rDirEntry& entry = search.entry();
        // A file that is not a readable save is left out.
        if (dSave* save = readSaveHeader(search.fullPath(entry), entry.time.value()))
            saves.emplace_back(save);
    }
    // Saves of the same time by path, so that the order does not depend on
    // the order the folder is read in.
    std::sort(saves.begin(), saves.end(), [](const auto& a, const auto& b) {
        if (a->creationWord != b->creationWord)
            return a->creationWord > b->creationWord;
        return a->sourcePath.compare(b->sourcePath.c_str()) < 0;
    });
    return saves;
}
