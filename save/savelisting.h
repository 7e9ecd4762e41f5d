#pragma once
// The saves of one folder as the load dialog and the tool list them: every
// "*.sav" file whose header reads, newest first by last-write time, saves of
// the same time by path. Only each file's header is read.
#include "dsave.h"

#include <memory>
#include <vector>

struct SaveListing {
    std::vector<std::unique_ptr<dSave>> saves;
    // The "*.sav" entries that could not even be read as files (a FIFO, a
    // device, a link loop, no permission), each with the reason in its error
    // record, in the order the folder was read. Files that read but are not
    // saves are left out without a word.
    std::vector<std::unique_ptr<rObject>> unreadable;
    // Every "*.sav" file that is not among the saves, with the reason, in the
    // order the folder was read: the unreadable ones and those that read but
    // are not saves (for a listing that names them all).
    struct Rejected {
        rString path;
        std::unique_ptr<rObject> why;
    };
    std::vector<Rejected> rejected;
};

SaveListing listSaves(const rString& folder);
