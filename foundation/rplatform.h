#pragma once
// The platform layer: the only code of the programs that talks to the
// operating system. Two implementations stand behind this interface,
// rplatform_posix.cpp and rplatform_win32.cpp; everything above it is the
// same on both systems.
//
// Paths are the bytes the rest of the program handles: on POSIX the bytes the
// system gives, on Windows UTF-8 with either separator, converted to UTF-16
// only at the system's calls (drive letters, UNC paths and paths longer than
// the old 260-character limit included).
//
// Files are C runtime descriptors (int, -1 for none) on both systems, so that
// a descriptor can be kept, duplicated and handed to a stream alike. Calls
// that fail leave the system's own error code in lastError() (errno on POSIX,
// the Win32 error code on Windows); errorKind() tells callers what it means.
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace platform {

// ---- errors -----------------------------------------------------------------

int lastError();
void setLastError(int error);

enum class ErrorKind {
    none,
    notFound,          // the file or a folder of its path does not exist
    noAccess,          // permissions (or, on Windows, a file being deleted)
    linkLoop,          // too many symbolic links
    isFolder,          // a folder where a file was expected
    notFolder,         // a file where a folder was expected
    exists,            // the name is taken
    busy,              // locked by someone else, try again later
    sharingViolation,  // another program holds the file open without sharing
    readOnly,          // the file has the read-only attribute
    diskFull,
    badName,  // a name the file system cannot hold
    nameTooLong,
    crossDevice,  // a rename between file systems
    brokenPipe,   // the reader of a pipe has gone
    other
};
ErrorKind errorKind(int error);
// The system's code for a kind, for refusals the program finds itself (only
// notFound, notFolder and exists are needed).
int errorCode(ErrorKind kind);

// ---- files ------------------------------------------------------------------

enum OpenFlags : unsigned {
    openRead = 0x0,
    openWrite = 0x1,
    openReadWrite = 0x2,
    openAppend = 0x4,
    openCreate = 0x8,
    openTruncate = 0x10,
    openCreateNew = 0x20,  // fails when the name exists
    openPrivate = 0x40,    // a new file only its owner can read (0600)
    // Never waits: a FIFO without a writer opens at once, a terminal never
    // becomes the process's own. Regular files read as usual afterwards.
    openNoWait = 0x80,
};

// Opens a file; -1 on failure. Interrupted calls are retried. A file created
// by the call gets the permissions of the open file permissionsOf when one is
// given.
int openFile(const char* path, unsigned flags, int permissionsOf = -1);
bool closeFile(int fd);
// Reads or writes at the descriptor's position; -1 on failure.
int64_t readFile(int fd, void* buffer, size_t size);
int64_t writeFile(int fd, const void* buffer, size_t size);
// Reads at an offset without moving the descriptor's position.
int64_t readFileAt(int fd, void* buffer, size_t size, int64_t offset);
enum class SeekFrom { start, current, end };
int64_t seekFile(int fd, int64_t offset, SeekFrom from);
// Forces the file's data to the disk.
bool flushFile(int fd);
// A second descriptor of the same open file (sharing its position), not
// inherited by child processes; -1 on failure.
int duplicateFile(int fd);
// Standard output and error, for writing.
int standardOutput();
int standardError();
bool isTerminal(int fd);
// Writes to a closed pipe fail with an error instead of ending the process.
void ignoreBrokenPipe();

enum class FileKind { missing, regular, folder, fifo, device, link, other };

struct FileInfo {
    FileKind kind = FileKind::missing;
    int64_t size = 0;
    int64_t modifiedNs = 0;  // nanoseconds since 1970 (UTC)
    bool ownerWritable = false;
    // Together these name one file whatever path leads to it.
    uint64_t device = 0;
    uint64_t fileId = 0;
};

bool fileInfo(int fd, FileInfo& info);
// followLinks false describes a symbolic link itself (kind link).
bool pathInfo(const char* path, FileInfo& info, bool followLinks = true);
FileKind kindOf(const char* path, bool followLinks = true);
bool exists(const char* path);
// Two paths that name one existing file (through links or hard links).
bool sameFile(const char* a, const char* b);
// The path with every link resolved; empty when it cannot be resolved.
std::string realPath(const char* path);
// The current folder, empty when it cannot be told.
std::string currentFolder();
// An absolute path on this system ("/x"; on Windows "C:\x", "\\server\x").
bool isAbsolutePath(const char* path);
// A path as the program keeps it: unchanged on POSIX; on Windows with '/'
// for either separator.
std::string internalPath(const char* path);

bool removeFile(const char* path);
bool removeFolder(const char* path);
// Makes a folder: privateToUser gives it to the user alone (0700).
bool makeFolder(const char* path, bool privateToUser);
// A folder this user owns, that is not a link and that nobody else can enter
// (made so when only its permissions are too wide).
bool isPrivateFolder(const char* path);
// Replaces `to` by `from` in one step. On Windows a replace that a virus
// scanner or an indexer blocks for a moment is tried again a few times.
bool renameFile(const char* from, const char* to);
// Whether a file this process itself holds open stands in the way of
// replacing it by a rename: on Windows it does (even with delete sharing, an
// open file cannot be superseded), on POSIX never.
bool openFileBlocksReplace();
// Waits briefly while another program holds the file at path open without
// delete sharing (the game writing it); false, with the sharing violation in
// lastError(), when it still does. True at once on POSIX, where nobody can
// hold a file that way, and whenever the file cannot be opened for another
// reason (the replace itself then says why).
bool waitUntilReplaceable(const char* path);
// A hard link to an existing file; false (nothing made) where the file
// system has none.
bool hardLink(const char* from, const char* to);
// Forces a folder's entries (a rename or a new file in it) to the disk.
bool flushFolder(const char* path);
// Adds the owner's write permission (on Windows: clears the read-only
// attribute) of an existing file, and nothing else.
void makeOwnerWritable(const char* path);
// The new file `toFd` gets the permissions of `from`, or those of a freshly
// created file when `from` does not exist.
void copyPermissions(const char* from, int toFd);

// The names in a folder (not "." and ".."), in the system's order, at most
// limit of them; false when the folder cannot be read.
bool listFolder(const char* path, std::vector<std::string>& names, size_t limit = size_t(-1));

// ---- the save folder's lock ---------------------------------------------------

// An exclusive lock on a folder between processes. On POSIX the folder itself
// is locked; on Windows a lock file under the user's local application data,
// named after the folder's real path, so nothing lands in the folder.
class FolderLock {
public:
    enum class Result { locked, busy, failed };
    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // One attempt, without waiting.
    Result tryLock(const char* folder);
    void unlock();
    bool held() const { return handle_ != -1; }
    int error() const { return error_; }

private:
    int handle_ = -1;
    int error_ = 0;
};

// ---- processes, time and places -----------------------------------------------

uint32_t processId();
uint32_t threadId();
bool processExists(uint32_t pid);
// The user's id on POSIX, 0 on Windows (where folders are private by ACL).
uint32_t userId();
// Calendar time of t, in UTC or in the local zone.
bool utcTime(std::time_t t, std::tm& out);
bool localTime(std::time_t t, std::tm& out);

// Full path of the running program.
std::string programPath();
// The system's temporary folder (no trailing separator).
std::string temporaryRoot();
// The user's home folder; on POSIX $HOME, else the password database.
std::string homeFolder();
// Where the user's documents are (Windows: the Documents known folder,
// followed wherever it was redirected); empty where the system has none.
std::string documentsFolder();
// The user's local application data (Windows: Local AppData); empty on POSIX.
std::string localAppDataFolder();
// The folder Steam runs from as the system records it (Windows: Steam's
// registry key, the user's first, then the machine's); empty where nothing
// records it (POSIX, where Steam lives in the home folder's usual places).
std::string steamFolder();
// Whether this Windows program runs under Wine (false on POSIX).
bool runningUnderWine();
// An environment variable, empty when unset.
std::string environment(const char* name);

}  // namespace platform
