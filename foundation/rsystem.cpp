/*
 * Finds the program and temporary locations and wraps the platform layer's file calls, adding
 * multi-step operations such as tree removal and a move that falls back to copying. tempFolder
 * picks a private per-user base. rWorkFolders::instance uses that base once to claim this
 * process's folder, named by its process id, and to remove the folders of processes that no longer
 * run. tempFileName names files inside that folder and keeps them unique with a shared tick
 * counter. rTempFileLock serialises the reservation of those files through one process-wide mutex.
 */
#include "rsystem.h"

#include "rdirectory.h"
#include "rplatform.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {
std::timed_mutex tempFileMutex;

// A millisecond tick that moves on with every call, so that two names asked
// for in quick succession always differ.
uint32_t nextTick()
{
    static std::atomic<uint32_t> last{0};
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    uint32_t tick = uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
    uint32_t previous = last.load();
    for (;;) {
        // The signed difference copes with the 32-bit tick wrapping round: a clock ahead of the
        // last value is used as it is, otherwise the result is the last value plus one. Example:
        // last 1000 and clock 1000 give 1001; clock 1005 gives 1005. When another caller wins the
        // race, compare_exchange_weak reloads previous and the loop retries, so concurrent callers
        // get distinct values.
        const uint32_t candidate = int32_t(tick - previous) > 0 ? tick : previous + 1;
        if (last.compare_exchange_weak(previous, candidate))
            return candidate;
    }
}

bool ensurePrivateFolder(const std::string& path)
{
    // A folder that already exists is accepted at this step; the privacy check that follows
    // decides whether it may be used.
    if (!platform::makeFolder(path.c_str(), true)
        && platform::errorKind(platform::lastError()) != platform::ErrorKind::exists)
        return false;
    return platform::isPrivateFolder(path.c_str());
}

// $XDG_CACHE_HOME, or ~/.cache; created (mode 0700) when missing. Empty when
// neither names an absolute folder.
std::string userCacheFolder()
{
    const std::string xdg = platform::environment("XDG_CACHE_HOME");
    std::string folder;
    if (platform::isAbsolutePath(xdg.c_str())) {
        folder = xdg;
    } else {
        const std::string home = platform::environment("HOME");
        if (!platform::isAbsolutePath(home.c_str()))
            return {};
        folder = home + "/.cache";
    }
    // Trailing slashes are dropped so that the appended "/VeskSaveEditor" gives one separator, but
    // a lone "/" is kept. Example: "/home/u/.cache//" becomes "/home/u/.cache".
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    if (!platform::makeFolder(folder.c_str(), true)
        && platform::errorKind(platform::lastError()) != platform::ErrorKind::exists)
        return {};
    return folder;
}

bool copyFileData(const char* from, const char* to)
{
    const int in = platform::openFile(from, platform::openRead);
    if (in < 0)
        return false;
    // openCreateNew makes the open fail when the target exists, so an existing file is never
    // overwritten.
    const int out = platform::openFile(to, platform::openWrite | platform::openCreateNew, in);
    if (out < 0) {
        platform::closeFile(in);
        return false;
    }
    std::vector<char> block(1 << 16);
    bool ok = true;
    for (;;) {
        const int64_t got = platform::readFile(in, block.data(), block.size());
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        // Writes may be partial, so the rest of the block is written until it is done or a write
        // returns zero or less.
        for (int64_t done = 0; done < got && ok;) {
            const int64_t n = platform::writeFile(out, block.data() + done, size_t(got - done));
            ok = n > 0;
            done += n > 0 ? n : 0;
        }
        if (!ok)
            break;
    }
    ok = ok && platform::flushFile(out);
    // closeFile comes first in the expression, so the target is closed even after a failure, and a
    // failed close still fails the copy.
    ok = platform::closeFile(out) && ok;
    // The error is saved before closing the source and removing the partial target, because those
    // calls may replace it.
    const int error = platform::lastError();
    platform::closeFile(in);
    if (!ok)
        platform::removeFile(to);
    platform::setLastError(error);  // the caller reports why the copy failed
    return ok;
}
}  // namespace

rString programPath()
{
    return rPath(platform::programPath().c_str());
}

rString programFolder()
{
    return programPath().directory();
}

rString tempFolder()
{
    // Candidates are tried in order, and each must pass ensurePrivateFolder. Example: user id 1000
    // gives "<root>/vesk-1000/".
    const std::string root = platform::temporaryRoot();
    const std::string base = root + "/vesk-" + std::to_string(platform::userId());
    if (ensurePrivateFolder(base))
        return rPath((base + "/").c_str());
    // Someone else holds that name: fall back to the user's runtime folder.
    const std::string runtime = platform::environment("XDG_RUNTIME_DIR");
    if (!runtime.empty()) {
        const std::string alternative = runtime + "/vesk";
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
        // Recreates the work folder if it has been removed since startUp; the result is not
        // checked.
        createPath(base.c_str());
    }
    base.setUnixStyle(true);
    base.ensureTrailingSeparator();
    const char* ext = extension && *extension ? extension : "tmp";
    rString name;
    do {
        // Sixteen hexadecimal digits, thread id then tick, as in "<folder>0000ABCD00012F3A.tmp". A
        // taken name is retried with a fresh tick.
        name = rPath(rString::printf("%s%08X%08X.%s", base.c_str(), platform::threadId(), nextTick(), ext).c_str());
    } while (platform::exists(name.c_str()));
    return name;
}

bool createPath(const char* path)
{
    if (!path || !*path)
        return false;
    if (platform::exists(path))
        return true;
    std::string p(path);
    // The loop starts at 1 so that a leading '/' gives no empty prefix. Example: "a/b/c" makes
    // "a", then "a/b", then "a/b/c". A prefix that appears meanwhile does not count as a failure.
    for (size_t i = 1; i <= p.size(); ++i) {
        if (i == p.size() || p[i] == '/') {
            const std::string part = p.substr(0, i);
            if (!platform::exists(part.c_str()) && !platform::makeFolder(part.c_str(), false)
                && platform::errorKind(platform::lastError()) != platform::ErrorKind::exists)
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
    if (platform::kindOf(folder.c_str(), false) != platform::FileKind::folder)
        return false;  // never walk through a link
    rString pattern = folder;
    pattern.ensureTrailingSeparator();
    pattern.append("*.*");

    // Entries are gathered first and removed only after each search closes at the end of its
    // block. Folder names end in '/', hence the "../" test that keeps the walk from climbing.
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
    // Failures inside the folder are not reported; the result is that of removing the folder
    // itself.
    return removeFolder(folder.c_str());
}

bool removeFile(const char* path)
{
    return platform::removeFile(path);
}

bool removeFolder(const char* path)
{
    return platform::removeFolder(path);
}

bool syncFolder(const char* path)
{
    return platform::flushFolder(path);
}

bool moveFile(const char* from, const char* to)
{
    if (!from || !to)
        return false;
    // Only a cross-device error leads to the copy; any other rename failure is returned as it is.
    if (platform::renameFile(from, to))
        return true;
    if (platform::errorKind(platform::lastError()) != platform::ErrorKind::crossDevice)
        return false;
    // Another file system: copy beside the target, then rename into place so
    // that the target name never holds a partial file.
    const std::string staging = std::string(to) + ".moving";
    // A leftover staging file is removed first because the copy refuses an existing target.
    // Example: moving to "slot.sav" stages "slot.sav.moving".
    platform::removeFile(staging.c_str());
    if (!copyFileData(from, staging.c_str()))
        return false;
    if (!platform::renameFile(staging.c_str(), to)) {
        platform::removeFile(staging.c_str());
        return false;
    }
    // The source is removed only once the target is in place; a failure here is not reported.
    platform::removeFile(from);
    return true;
}

bool copyFile(const char* from, const char* to)
{
    return from && to && copyFileData(from, to);
}

void makeOwnerWritable(const char* path)
{
    platform::makeOwnerWritable(path);
}

bool processExists(uint32_t pid)
{
    return platform::processExists(pid);
}

rWorkFolders::rWorkFolders(const rString& base) : base_(base)
{
    // An empty base stays empty, and then startUp does nothing.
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
    // The comma expression runs startUp exactly once, right after the static is constructed; the
    // initialisation of function-local statics is thread-safe.
    static bool started = (service.startUp(), true);
    (void)started;
    return service;
}

bool rWorkFolders::isWorkFolderName(const char* name)
{
    // Examples: "0000ABCD" and "0000abcd" pass; "ABCD" and "0000ABCG" do not.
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
    // Cleaning first drops any earlier folder of this object and removes the folders of processes
    // that have ended.
    cleanUp();
    if (base_.isEmpty())
        return;
    // Example: process id 4660 gives "00001234".
    folder_ = base_ + rString::printf("%08X", unsigned(platform::processId()));
    folder_.setUnixStyle(true);
    if (!claimWorkFolder(folder_.c_str())) {
        folder_.clear();
        return;
    }
    // The separator is added only after the claim, which must examine the bare name; a trailing
    // '/' would resolve a link.
    folder_.ensureTrailingSeparator();
    active_ = true;
}

bool rWorkFolders::claimWorkFolder(const char* path)
{
    if (platform::makeFolder(path, true))
        return true;
    if (platform::errorKind(platform::lastError()) != platform::ErrorKind::exists)
        return false;
    // The name is taken: a folder left by an earlier process with this id is
    // ours to reuse, but only a private folder of this user. Anything else
    // (a planted symbolic link above all) is removed without being followed,
    // and the folder made afresh.
    if (platform::isPrivateFolder(path))
        return true;
    const platform::FileKind kind = platform::kindOf(path, false);
    // The kind is read without following links. A missing entry, or a folder that failed the
    // privacy check, is refused. Any other entry is removed and the folder is made afresh.
    if (kind == platform::FileKind::missing || kind == platform::FileKind::folder || !platform::removeFile(path))
        return false;
    return platform::makeFolder(path, true);
}

void rWorkFolders::cleanUp()
{
    // Setting inactive first keeps the destructor from cleaning a second time.
    active_ = false;
    // This process's own folder goes first; its process still runs, so the scan below would skip
    // it.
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
            // Example: "00001234" parses as process 4660. Id 0 is never removed.
            const uint32_t pid = uint32_t(std::strtoul(name.c_str(), nullptr, 16));
            if (pid != 0 && !processExists(pid))
                dead.push_back(search.fullPath(search.entry()).c_str());
        }
    }
    for (const std::string& folder : dead)
        removeTree(folder.c_str());
}

// locked_ is false when the mutex stays held for kTimeoutMs (5000 ms).
rTempFileLock::rTempFileLock() : locked_(tempFileMutex.try_lock_for(std::chrono::milliseconds(kTimeoutMs))) {}

rTempFileLock::~rTempFileLock()
{
    if (locked_)
        tempFileMutex.unlock();
}
