// The platform layer on POSIX systems (Linux first of all).
#include "rplatform.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform {

namespace {
FileKind kindOfMode(mode_t mode)
{
    if (S_ISREG(mode))
        return FileKind::regular;
    if (S_ISDIR(mode))
        return FileKind::folder;
    if (S_ISFIFO(mode))
        return FileKind::fifo;
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return FileKind::device;
    if (S_ISLNK(mode))
        return FileKind::link;
    return FileKind::other;
}

void describe(const struct stat& from, FileInfo& info)
{
    info.kind = kindOfMode(from.st_mode);
    info.size = int64_t(from.st_size);
    // Seconds times 10^9 plus nanoseconds: 2 s and 5 ns give 2000000005.
    info.modifiedNs = int64_t(from.st_mtim.tv_sec) * 1000000000 + from.st_mtim.tv_nsec;
    info.ownerWritable = (from.st_mode & S_IWUSR) != 0;
    info.device = uint64_t(from.st_dev);
    info.fileId = uint64_t(from.st_ino);
}
}  // namespace

int lastError()
{
    return errno;
}

void setLastError(int error)
{
    errno = error;
}

ErrorKind errorKind(int error)
{
    switch (error) {
    case 0: return ErrorKind::none;
    case ENOENT: return ErrorKind::notFound;
    case EACCES:
    case EPERM: return ErrorKind::noAccess;
    case ELOOP: return ErrorKind::linkLoop;
    case EISDIR: return ErrorKind::isFolder;
    case ENOTDIR: return ErrorKind::notFolder;
    case EEXIST: return ErrorKind::exists;
    // A non-blocking flock on a file locked elsewhere fails with EWOULDBLOCK, which is why it maps
    // to busy.
    case EWOULDBLOCK: return ErrorKind::busy;
    case EROFS: return ErrorKind::readOnly;
    case ENOSPC:
    case EDQUOT: return ErrorKind::diskFull;
    case EINVAL: return ErrorKind::badName;
    case ENAMETOOLONG: return ErrorKind::nameTooLong;
    case EXDEV: return ErrorKind::crossDevice;
    case EPIPE: return ErrorKind::brokenPipe;
    default: return ErrorKind::other;
    }
}

int errorCode(ErrorKind kind)
{
    switch (kind) {
    case ErrorKind::notFound: return ENOENT;
    case ErrorKind::notFolder: return ENOTDIR;
    case ErrorKind::exists: return EEXIST;
    // Any other kind gives EIO, a generic failure code.
    default: return EIO;
    }
}

int openFile(const char* path, unsigned flags, int permissionsOf)
{
    // O_CLOEXEC keeps the descriptor out of child processes. When both bits are set, read-write
    // wins over write.
    int mode = O_CLOEXEC;
    if (flags & openReadWrite)
        mode |= O_RDWR;
    else if (flags & openWrite)
        mode |= O_WRONLY;
    else
        mode |= O_RDONLY;
    if (flags & openAppend)
        mode |= O_APPEND;
    if (flags & openCreate)
        mode |= O_CREAT;
    if (flags & openTruncate)
        mode |= O_TRUNC;
    // openCreateNew implies creation. With O_EXCL the open fails with EEXIST when the name exists,
    // even when it is a link.
    if (flags & openCreateNew)
        mode |= O_CREAT | O_EXCL;
    if (flags & openNoWait)
        mode |= O_NONBLOCK | O_NOCTTY;
    // The mode counts only when the call creates the file, and the umask still narrows it: 0666
    // with umask 022 gives 0644.
    mode_t permissions = (flags & openPrivate) ? 0600 : 0666;
    // A model descriptor that fstat rejects leaves the default. Its type bits are masked off, so
    // only the nine permission bits are used.
    if (struct stat model{}; permissionsOf >= 0 && ::fstat(permissionsOf, &model) == 0)
        permissions = model.st_mode & 0777;
    int fd;
    do {
        fd = ::open(path, mode, permissions);
    } while (fd == -1 && errno == EINTR);
    if (fd != -1 && (flags & openNoWait)) {
        // Reads of a regular file never block; the flag is dropped all the
        // same so that the descriptor is an ordinary one.
        struct stat info {};
        // Only a regular file loses O_NONBLOCK; when fstat fails or the file is not regular, the
        // descriptor keeps the flag.
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)
            && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
            // errno is saved across close so that the caller sees the fcntl failure rather than
            // close's.
            const int error = errno;
            ::close(fd);
            errno = error;
            return -1;
        }
    }
    return fd;
}

bool closeFile(int fd)
{
    // Negative descriptors fail without a system call.
    return fd >= 0 && ::close(fd) == 0;
}

int64_t readFile(int fd, void* buffer, size_t size)
{
    ssize_t got;
    do {
        got = ::read(fd, buffer, size);
    } while (got == -1 && errno == EINTR);
    // Errors other than EINTR, and short counts, go to the caller; 0 means end of file.
    return got;
}

int64_t writeFile(int fd, const void* buffer, size_t size)
{
    ssize_t n;
    do {
        n = ::write(fd, buffer, size);
    } while (n == -1 && errno == EINTR);
    return n;
}

int64_t readFileAt(int fd, void* buffer, size_t size, int64_t offset)
{
    ssize_t got;
    do {
        got = ::pread(fd, buffer, size, off_t(offset));
    } while (got == -1 && errno == EINTR);
    return got;
}

int64_t seekFile(int fd, int64_t offset, SeekFrom from)
{
    const int whence = from == SeekFrom::start ? SEEK_SET : from == SeekFrom::current ? SEEK_CUR : SEEK_END;
    return fd < 0 ? -1 : int64_t(::lseek(fd, off_t(offset), whence));
}

bool flushFile(int fd)
{
    return ::fsync(fd) == 0;
}

int duplicateFile(int fd)
{
    // F_DUPFD_CLOEXEC takes the lowest free number at or above 0 and sets close-on-exec in the
    // same step.
    return fd < 0 ? -1 : ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
}

int standardOutput()
{
    return STDOUT_FILENO;
}

int standardError()
{
    return STDERR_FILENO;
}

bool isTerminal(int fd)
{
    return ::isatty(fd) == 1;
}

void ignoreBrokenPipe()
{
    // With SIGPIPE ignored, a write to a pipe without a reader returns -1 with EPIPE, which
    // errorKind reports as brokenPipe.
    std::signal(SIGPIPE, SIG_IGN);
}

bool fileInfo(int fd, FileInfo& info)
{
    struct stat found {};
    // info is reset first, so a failure leaves kind missing and every other field zero.
    info = FileInfo{};
    if (fd < 0 || ::fstat(fd, &found) != 0)
        return false;
    describe(found, info);
    return true;
}

bool pathInfo(const char* path, FileInfo& info, bool followLinks)
{
    struct stat found {};
    info = FileInfo{};
    if (!path || (followLinks ? ::stat(path, &found) : ::lstat(path, &found)) != 0)
        return false;
    describe(found, info);
    return true;
}

FileKind kindOf(const char* path, bool followLinks)
{
    FileInfo info;
    return pathInfo(path, info, followLinks) ? info.kind : FileKind::missing;
}

bool exists(const char* path)
{
    FileInfo info;
    return pathInfo(path, info, true);
}

bool sameFile(const char* a, const char* b)
{
    FileInfo first, second;
    // Both paths are followed through links; device and inode together identify the file.
    return pathInfo(a, first) && pathInfo(b, second) && first.device == second.device && first.fileId == second.fileId;
}

std::string realPath(const char* path)
{
    // realpath with a null buffer allocates the result, which is copied and then freed.
    char* real = path ? ::realpath(path, nullptr) : nullptr;
    if (!real)
        return {};
    std::string result(real);
    std::free(real);
    return result;
}

std::string currentFolder()
{
    char cwd[PATH_MAX];
    // A current folder longer than PATH_MAX makes getcwd fail, which gives an empty string.
    return ::getcwd(cwd, sizeof cwd) ? std::string(cwd) : std::string();
}

bool isAbsolutePath(const char* path)
{
    return path && path[0] == '/';
}

std::string internalPath(const char* path)
{
    return path ? path : "";
}

bool removeFile(const char* path)
{
    return path && ::unlink(path) == 0;
}

bool removeFolder(const char* path)
{
    return path && ::rmdir(path) == 0;
}

bool makeFolder(const char* path, bool privateToUser)
{
    return path && ::mkdir(path, privateToUser ? 0700 : 0777) == 0;
}

bool isPrivateFolder(const char* path)
{
    struct stat info {};
    // lstat, so a link to a folder is refused; the owner must be the effective user.
    if (::lstat(path, &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        return false;
    // Group or other permissions are narrowed to 0700 rather than rejected; the folder counts as
    // private only when that chmod succeeds.
    if ((info.st_mode & 077) != 0 && ::chmod(path, 0700) != 0)
        return false;
    return true;
}

bool renameFile(const char* from, const char* to)
{
    return from && to && ::rename(from, to) == 0;
}

bool openFileBlocksReplace()
{
    return false;
}

bool waitUntilReplaceable(const char*)
{
    return true;
}

bool hardLink(const char* from, const char* to)
{
    return from && to && ::link(from, to) == 0;
}

bool flushFolder(const char* path)
{
    // fsync on the folder's own descriptor writes its entries, so that a rename or a new file in
    // it lasts.
    const int fd = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

void makeOwnerWritable(const char* path)
{
    struct stat info {};
    // Only a regular file that lacks owner write is changed; chmod keeps its set-id and sticky
    // bits and adds S_IWUSR.
    if (path && ::stat(path, &info) == 0 && S_ISREG(info.st_mode) && !(info.st_mode & S_IWUSR))
        ::chmod(path, (info.st_mode & 07777) | S_IWUSR);
}

void copyPermissions(const char* from, int toFd)
{
    if (toFd < 0)
        return;
    struct stat info {};
    // The source's permission bits are kept, with owner read and write added so that the new file
    // stays usable.
    if (from && ::stat(from, &info) == 0) {
        ::fchmod(toFd, (info.st_mode & 0777) | S_IRUSR | S_IWUSR);
    } else {
        // umask can be read only by setting it, so it is set to 0 and restored at once. The result
        // matches what open with 0666 would give.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(toFd, 0666 & ~mask);
    }
}

bool listFolder(const char* path, std::vector<std::string>& names, size_t limit)
{
    names.clear();
    DIR* dir = path ? ::opendir(path) : nullptr;
    if (!dir)
        return false;
    // limit counts kept names only, so "." and ".." do not use it up; a limit of 2 stops after two
    // real names.
    while (names.size() < limit) {
        const dirent* entry = ::readdir(dir);
        if (!entry)
            break;
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(dir);
    return true;
}

FolderLock::~FolderLock()
{
    unlock();
}

FolderLock::Result FolderLock::tryLock(const char* folder)
{
    unlock();
    error_ = 0;
    // A null or empty folder locks the current folder.
    const int fd = ::open(folder && *folder ? folder : ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error_ = errno;
        return Result::failed;
    }
    for (;;) {
        // LOCK_NB makes a lock held elsewhere fail at once with EWOULDBLOCK; an interrupted call
        // is tried again.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            handle_ = fd;
            return Result::locked;
        }
        if (errno != EINTR)
            break;
    }
    // errno is saved before close, which may change it.
    error_ = errno;
    ::close(fd);
    return error_ == EWOULDBLOCK ? Result::busy : Result::failed;
}

void FolderLock::unlock()
{
    if (handle_ >= 0)
        ::close(handle_);  // closing the only descriptor drops the lock
    handle_ = -1;
}

uint32_t processId()
{
    return uint32_t(::getpid());
}

uint32_t threadId()
{
    // gettid through syscall gives the kernel's id of the calling thread; getpid would give the
    // same value for every thread.
    return uint32_t(::syscall(SYS_gettid));
}

bool processExists(uint32_t pid)
{
    // pid_t values of 0 or below would name process groups in kill, so 0 and anything above
    // INT32_MAX are refused.
    if (pid == 0 || pid > uint32_t(INT32_MAX))
        return false;
    // Signal 0 only tests the process. EPERM means it exists under another user, so only ESRCH
    // counts as gone.
    return !(::kill(pid_t(pid), 0) != 0 && errno == ESRCH);
}

uint32_t userId()
{
    return uint32_t(::geteuid());
}

bool utcTime(std::time_t t, std::tm& out)
{
    return ::gmtime_r(&t, &out) != nullptr;
}

bool localTime(std::time_t t, std::tm& out)
{
    return ::localtime_r(&t, &out) != nullptr;
}

std::string programPath()
{
    char path[4096];
    // One byte is kept for the terminator. A failed readlink returns -1, which gives an empty
    // path.
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    path[n > 0 ? n : 0] = 0;
    return path;
}

std::string temporaryRoot()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string root = tmp && *tmp ? tmp : "/tmp";
    // Trailing slashes are dropped but a lone "/" is kept: "/var/tmp//" becomes "/var/tmp".
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    return root;
}

std::string homeFolder()
{
    // An empty HOME counts as unset; the password entry of the real user id is tried next.
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir)
        return user->pw_dir;
    return {};
}

std::string documentsFolder()
{
    return {};
}

std::string localAppDataFolder()
{
    return {};
}

std::string steamFolder()
{
    return {};
}

bool runningUnderWine()
{
    return false;
}

std::string environment(const char* name)
{
    const char* value = name ? std::getenv(name) : nullptr;
    return value ? std::string(value) : std::string();
}

}  // namespace platform
