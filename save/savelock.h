#pragma once
// An advisory lock on the folder of a save (flock), so that programs saving
// into it take turns: the check that the save did not change on disk and the
// replace happen under it, and a writer that read the save under it knows
// nobody else wrote meanwhile. The kernel drops the lock when the process
// ends, so a killed writer never leaves a stale lock, and nothing is created
// in the game's folders. (The game itself ignores it; against the game the
// unchanged-on-disk check is the protection.)
#include "rplatform.h"
#include "rstring.h"

class SaveFolderLock {
public:
    enum class Result { locked, busy, failed };

    SaveFolderLock() = default;
    ~SaveFolderLock();
    SaveFolderLock(const SaveFolderLock&) = delete;
    SaveFolderLock& operator=(const SaveFolderLock&) = delete;

    // Locks the folder, waiting up to waitMs for another holder (0: one try).
    // busy: still held by another after the wait; failed: the folder cannot
    // be opened or the file system has no locks (error() says why).
    Result acquire(const rString& folder, int waitMs);
    void release();

    bool isHeld() const { return lock_.held(); }
    // The folder it holds, as given to acquire.
    const rString& folder() const { return folder_; }
    int error() const { return error_; }

private:
    platform::FolderLock lock_;
    int error_ = 0;
    rString folder_;
};

// The folder whose lock guards a save file: the one that holds it.
rString saveFolderOf(const rString& savePath);
