/*
 * Lists a folder's "*.sav" files by reading only each header, and splits them into loaded saves,
 * rejected entries with a copied reason, and those that failed even to open. The saves are then
 * ordered by creationWord, highest first, with ties broken by path.
 */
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
        const rString path = search.fullPath(entry);
        if (dSave* save = readSaveHeader(path, entry.time.value(), why.get())) {
            listing.saves.emplace_back(save);
            continue;
        }
        // The reason is copied rather than moved because why may still go into unreadable below.
        // Every failure lands in rejected; only open failures also land in unreadable.
        auto reason = std::make_unique<rObject>();
        reason->setError(why->errorCode(), why->errorDetail(), why->errorParameter());
        listing.rejected.push_back({path, std::move(reason)});
        if (isFileOpenFailure(why->errorCode()))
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
