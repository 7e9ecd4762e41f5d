#pragma once
// Program and temporary locations, small file operations, the per-process
// work folder and the lock that guards the creation of temporary files.
#include "rstring.h"

#include <cstdint>
#include <mutex>

// Full path of the running program, and its folder (with a trailing '/').
rString programPath();
rString programFolder();

// The per-user base of the work folders, with a trailing '/': the system's
// temporary directory + "vesk-<uid>/", created with mode 0700 and refused
// unless it is a real folder owned by this user; failing that
// $XDG_RUNTIME_DIR/vesk/, then $XDG_CACHE_HOME (~/.cache)/VeskSaveEditor/,
// checked the same way. Empty when no safe base exists.
rString tempFolder();

// A path in folder (the process's work folder when empty) that does not exist
// yet: "<thread id><tick>.<extension>" in hexadecimal. Names never repeat
// within one process. The caller creates the file. Empty when no folder is
// given and the process has no work folder.
rString tempFileName(const char* folder = nullptr, const char* extension = nullptr);

bool createPath(const char* path);
// Removes a folder with everything in it. Symbolic links are removed, never
// followed. True when the folder itself could be removed.
bool removeTree(const char* path);
bool removeFile(const char* path);
bool removeFolder(const char* path);
// Moves a file, replacing the target. Across file systems the data is copied,
// flushed to disk and the source removed.
bool moveFile(const char* from, const char* to);
// Copies a file's data into a new file (which must not exist), flushed to
// disk; a partial copy is removed.
bool copyFile(const char* from, const char* to);
// Adds the owner's write permission to an existing file (and nothing else).
void makeOwnerWritable(const char* path);
// Forces a folder's entries (a rename or a new file in it) to the disk.
bool syncFolder(const char* path);
// True when a process with that id exists.
bool processExists(uint32_t pid);

// The work folders of processes: each process keeps its scratch files in
// base + "%08X" (its process id). Starting removes the folders of processes
// that no longer run; finishing removes the process's own.
class rWorkFolders {
public:
    explicit rWorkFolders(const rString& base);
    ~rWorkFolders();
    rWorkFolders(const rWorkFolders&) = delete;
    rWorkFolders& operator=(const rWorkFolders&) = delete;

    // The process-wide service, on the per-user temporary base; created with
    // its folder on first use and cleaned up at exit.
    static rWorkFolders& instance();

    void startUp();
    void cleanUp();
    bool isActive() const { return active_; }
    // This process's folder with a trailing '/', empty before startUp.
    const rString& folder() const { return folder_; }

    // True for a name of exactly 8 hexadecimal digits: only such folders are
    // ever treated as work folders.
    static bool isWorkFolderName(const char* name);

private:
    // Makes the process's folder, or takes over a private one of that name.
    static bool claimWorkFolder(const char* path);

    rString base_;
    rString folder_;
    bool active_ = false;
};

// The process-wide lock taken while a temporary file is reserved.
class rTempFileLock {
public:
    static constexpr int kTimeoutMs = 5000;
    rTempFileLock();  // waits at most kTimeoutMs
    ~rTempFileLock();
    rTempFileLock(const rTempFileLock&) = delete;
    rTempFileLock& operator=(const rTempFileLock&) = delete;
    bool locked() const { return locked_; }

private:
    bool locked_;
};
