#include "savelisting.h"

#include "rdirectory.h"
#include "saveerrors.h"

#include <algorithm>

SaveListing listSaves(const rString& folder)
{
    rString pattern(folder);
    pattern.setUnixStyle(true);
    pattern.ensureTrailingSeparator();
    pattern += "*.sav";
    SaveListing listing;
    rDirectory search(pattern, rDirectory::files);
    while (search.next()) {
        const rDirEntry& entry = search.entry();
        auto why = std::make_unique<rObject>();
        if (dSave* save = readSaveHeader(search.fullPath(entry), entry.time.value(), why.get()))
            listing.saves.emplace_back(save);
        else if (isFileOpenFailure(why->errorCode()))
            listing.unreadable.push_back(std::move(why));
    }
    // Saves of the same time by path, so that the order does not depend on
    // the order the folder is read in.
    std::sort(listing.saves.begin(), listing.saves.end(), [](const auto& a, const auto& b) {
        if (a->creationWord != b->creationWord)
            return a->creationWord > b->creationWord;
        return a->sourcePath.compare(b->sourcePath.c_str()) < 0;
    });
    return listing;
}
