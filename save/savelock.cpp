/*
 * Wraps the platform folder lock with a bounded, backing-off wait and remembers which folder it
 * holds. Because acquire drops any earlier hold first, one object guards at most one folder.
 */
#include "savelock.h"

#include <chrono>
#include <thread>

SaveFolderLock::~SaveFolderLock()
{
    release();
}

SaveFolderLock::Result SaveFolderLock::acquire(const rString& folder, int waitMs)
{
    release();
    error_ = 0;
    // A zero or negative wait gives a deadline that is already reached, so a busy lock fails after
    // a single try.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs > 0 ? waitMs : 0);
    auto pause = std::chrono::milliseconds(2);
    for (;;) {
        const platform::FolderLock::Result result = lock_.tryLock(folder.isEmpty() ? "." : folder.c_str());
        if (result == platform::FolderLock::Result::locked) {
            folder_ = folder;
            return Result::locked;
        }
        if (result != platform::FolderLock::Result::busy || std::chrono::steady_clock::now() >= deadline) {
            error_ = lock_.error();
            return result == platform::FolderLock::Result::busy ? Result::busy : Result::failed;
        }
        // Polling with a growing pause: a save takes from milliseconds to a
        // few seconds, and waiters must not spin on the other core.
        std::this_thread::sleep_for(pause);
        // The pauses run 2, 4, 8, 16 and 32 ms, then stay at 50 ms.
        pause = std::min(pause * 2, std::chrono::milliseconds(50));
    }
}

void SaveFolderLock::release()
{
    lock_.unlock();
    folder_.clear();
}

rString saveFolderOf(const rString& savePath)
{
    rString folder = savePath.directory();
    if (folder.isEmpty())
        folder = "./";
    return folder;
}
