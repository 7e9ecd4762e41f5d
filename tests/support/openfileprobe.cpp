/*
 * Tries it on two scratch files: while this process holds one open for reading, the other is
 * renamed over it; both are then removed and the rename's result returned.
 */
#include "openfileprobe.h"

#include "rdosstrm.h"
#include "rplatform.h"
#include "scratchdir.h"

bool anOpenFileCanBeReplaced(const std::string& folder)
{
    const std::string held = folder + "/held.probe", fresh = folder + "/fresh.probe";
    writeBytes(held, "held");
    writeBytes(fresh, "fresh");
    bool replaced = false;
    {
        rDosStream holder;
        if (holder.open(held.c_str(), omReadOnly))
            replaced = platform::renameFile(fresh.c_str(), held.c_str());
    }
    platform::removeFile(held.c_str());
    platform::removeFile(fresh.c_str());
    return replaced;
}
