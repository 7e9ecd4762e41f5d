#include "rsystem.h"

#include "rdirectory.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace {
std::timed_mutex tempFileMutex;

uint32_t threadId()
{
    return uint32_t(::syscall(SYS_gettid));
}

// A millisecond tick that moves on with every call, so that two names asked
// for in quick succession always differ.
uint32_t nextTick()
{
    static std::atomic<uint32_t> last{0};
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    uint32_t tick = uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
    uint32_t previous = last.load();
    for (;;) {
        const uint32_t candidate = int32_t(tick - previous) > 0 ? tick : previous + 1;
        if (last.compare_exchange_weak(previous, candidate))
            return candidate;
    }
}

// A folder this user owns, that is not a link and that nobody else can enter.
bool isPrivateFolder(const char* path)
{
    struct stat info {};
    if (::lstat(path, &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        return false;
    if ((info.st_mode & 077) != 0 && ::chmod(path, 0700) != 0)
        return false;
    return true;
}

bool ensurePrivateFolder(const std::string& path)
{
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    return isPrivateFolder(path.c_str());
}

// $XDG_CACHE_HOME, or ~/.cache; created (mode 0700) when missing. Empty when
// neither names an absolute folder.
std::string userCacheFolder()
{
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    std::string folder;
    if (xdg && xdg[0] == '/') {
        folder = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || home[0] != '/')
            return {};
        folder = std::string(home) + "/.cache";
    }
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return {};
    return folder;
}

bool copyFileData(const char* from, const char* to)
{
    const int in = ::open(from, O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    struct stat info {};
    ::fstat(in, &info);
    const int out = ::open(to, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, info.st_mode & 0777);
    if (out < 0) {
        ::close(in);
        return false;
    }
    std::vector<char> block(1 << 16);
    bool ok = true;
    for (;;) {
        const ssize_t got = ::read(in, block.data(), block.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        for (ssize_t done = 0; done < got && ok;) {
            const ssize_t n = ::write(out, block.data() + done, size_t(got - done));
            if (n < 0 && errno == EINTR)
                continue;
            ok = n > 0;
            done += n > 0 ? n : 0;
        }
        if (!ok)
            break;
    }
    ok = ok && ::fsync(out) == 0;
    ok = (::close(out) == 0) && ok;
    const int error = errno;
    ::close(in);
    if (!ok)
        ::unlink(to);
    errno = error;  // the caller reports why the copy failed
    return ok;
}
}  // namespace

rString programPath()
{
    char path[4096];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    path[n > 0 ? n : 0] = 0;
    return rPath(path);
}

rString programFolder()
{
    return programPath().directory();
}

rString tempFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string root = tmp && *tmp ? tmp : "/tmp";
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    const std::string base = root + "/vesk-" + std::to_string(::geteuid());
    if (ensurePrivateFolder(base))
        return rPath((base + "/").c_str());
    // Someone else holds that name: fall back to the user's runtime folder.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime) {
        const std::string alternative = std::string(runtime) + "/vesk";
        if (ensurePrivateFolder(alternative))
            return rPath((alternative + "/").c_str());
    }
    // Then a private folder in the user's cache. Never the current folder:
    // that is often the game's save folder, and nothing would clean it.
    const std::string cache = userCacheFolder();
    if (!cache.empty()) {
        const std::string alternative = cache + "/VeskSaveEditor";
        if (ensurePrivateFolder(alternative))
            return rPath((alternative + "/").c_str());
    }
    return rPath("");
}

rString tempFileName(const char* folder, const char* extension)
{
    rString base;
    if (folder && *folder) {
        base = rPath(folder);
    } else {
        base = rWorkFolders::instance().folder();
        // Without a work folder there is no safe place: the caller gets an
        // empty name and must refuse, rather than write into the current folder.
        if (base.isEmpty())
            return base;
        createPath(base.c_str());
    }
    base.setUnixStyle(true);
    base.ensureTrailingSeparator();
    const char* ext = extension && *extension ? extension : "tmp";
    rString name;
    do {
        name = rPath(rString::printf("%s%08X%08X.%s", base.c_str(), threadId(), nextTick(), ext).c_str());
    } while (::access(name.c_str(), F_OK) == 0);
    return name;
}

bool createPath(const char* path)
{
    if (!path || !*path)
        return false;
    if (::access(path, F_OK) == 0)
        return true;
    std::string p(path);
    for (size_t i = 1; i <= p.size(); ++i) {
        if (i == p.size() || p[i] == '/') {
            const std::string part = p.substr(0, i);
            if (::access(part.c_str(), F_OK) != 0 && ::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST)
                return false;
        }
    }
    return true;
}

bool removeTree(const char* path)
{
    if (!path || !*path)
        return false;
    rString folder = rPath(path);
    folder.removeTrailingSeparator();  // "link/" would resolve the link
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return false;  // never walk through a link
    rString pattern = folder;
    pattern.ensureTrailingSeparator();
    pattern.append("*.*");

    std::vector<std::string> folders;
    {
        rDirectory search(pattern, rDirectory::folders);
        while (search.next())
            if (search.entry().name != "../")
                folders.push_back(search.fullPath(search.entry()).c_str());
    }
    for (const std::string& folder : folders)
        removeTree(folder.c_str());

    std::vector<std::string> files;
    {
        rDirectory search(pattern, rDirectory::files);
        while (search.next())
            files.push_back(search.fullPath(search.entry()).c_str());
    }
    for (const std::string& file : files)
        removeFile(file.c_str());
    return removeFolder(folder.c_str());
}

bool removeFile(const char* path)
{
    return path && ::unlink(path) == 0;
}

bool removeFolder(const char* path)
{
    return path && ::rmdir(path) == 0;
}

bool syncFolder(const char* path)
{
    const int fd = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool moveFile(const char* from, const char* to)
{
    if (!from || !to)
        return false;
    if (::rename(from, to) == 0)
        return true;
    if (errno != EXDEV)
        return false;
    // Another file system: copy beside the target, then rename into place so
    // that the target name never holds a partial file.
    const std::string staging = std::string(to) + ".moving";
    ::unlink(staging.c_str());
    if (!copyFileData(from, staging.c_str()))
        return false;
    if (::rename(staging.c_str(), to) != 0) {
        ::unlink(staging.c_str());
        return false;
    }
    ::unlink(from);
    return true;
}

bool copyFile(const char* from, const char* to)
{
    return from && to && copyFileData(from, to);
}

void makeOwnerWritable(const char* path)
{
    struct stat info {};
    if (path && ::stat(path, &info) == 0 && S_ISREG(info.st_mode) && !(info.st_mode & S_IWUSR))
        ::chmod(path, (info.st_mode & 07777) | S_IWUSR);
}

bool processExists(uint32_t pid)
{
    if (pid == 0 || pid > uint32_t(INT32_MAX))
        return false;
    return !(::kill(pid_t(pid), 0) != 0 && errno == ESRCH);
}

rWorkFolders::rWorkFolders(const rString& base) : base_(base)
{
    base_.setUnixStyle(true);
    if (!base_.isEmpty())
        base_.ensureTrailingSeparator();
    folder_.setUnixStyle(true);
}

rWorkFolders::~rWorkFolders()
{
    if (active_)
        cleanUp();
}

rWorkFolders& rWorkFolders::instance()
{
    static rWorkFolders service(tempFolder());
    static bool started = (service.startUp(), true);
    (void)started;
    return service;
}

bool rWorkFolders::isWorkFolderName(const char* name)
{
    if (!name || std::strlen(name) != 8)
        return false;
    for (int i = 0; i < 8; ++i) {
        const char c = name[i];
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

void rWorkFolders::startUp()
{
    cleanUp();
    if (base_.isEmpty())
        return;
    folder_ = base_ + rString::printf("%08X", unsigned(::getpid()));
    folder_.setUnixStyle(true);
    if (!claimWorkFolder(folder_.c_str())) {
        folder_.clear();
        return;
    }
    folder_.ensureTrailingSeparator();
    active_ = true;
}

bool rWorkFolders::claimWorkFolder(const char* path)
{
    if (::mkdir(path, 0700) == 0)
        return true;
    if (errno != EEXIST)
        return false;
    // The name is taken: a folder left by an earlier process with this id is
    // ours to reuse, but only a private folder of this user. Anything else
    // (a planted symbolic link above all) is removed without being followed,
    // and the folder made afresh.
    if (isPrivateFolder(path))
        return true;
    struct stat info {};
    if (::lstat(path, &info) != 0 || S_ISDIR(info.st_mode) || ::unlink(path) != 0)
        return false;
    return ::mkdir(path, 0700) == 0;
}

void rWorkFolders::cleanUp()
{
    active_ = false;
    if (!folder_.isEmpty()) {
        removeTree(folder_.c_str());
        folder_.clear();
    }
    if (base_.isEmpty())
        return;
    std::vector<std::string> dead;
    {
        rDirectory search(base_ + "*", rDirectory::folders);
        while (search.next()) {
            rString name(search.entry().name);
            name.removeTrailingSeparator();
            if (!isWorkFolderName(name.c_str()))
                continue;
            const uint32_t pid = uint32_t(std::strtoul(name.c_str(), nullptr, 16));
            if (pid != 0 && !processExists(pid))
                dead.push_back(search.fullPath(search.entry()).c_str());
        }
    }
    for (const std::string& folder : dead)
        removeTree(folder.c_str());
}

rTempFileLock::rTempFileLock() : locked_(tempFileMutex.try_lock_for(std::chrono::milliseconds(kTimeoutMs))) {}

rTempFileLock::~rTempFileLock()
{
    if (locked_)
        tempFileMutex.unlock();
}
