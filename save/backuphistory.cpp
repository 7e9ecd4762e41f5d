#include "backuphistory.h"

#include "rsystem.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr char kEntryExtension[] = ".sav";
constexpr char kFirstMark[] = ".first";
constexpr char kStagingExtension[] = ".partial";

// $XDG_DATA_HOME, or ~/.local/share; empty unless absolute.
std::string dataHome()
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/')
        return xdg;
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return std::string(home) + "/.local/share";
    return {};
}

// 64-bit FNV-1a: a short, stable name for a folder path of any length and
// encoding.
std::string folderHash(const std::string& folder)
{
    uint64_t hash = 0xcbf29ce484222325ull;
    for (unsigned char c : folder) {
        hash ^= c;
        hash *= 0x100000001b3ull;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// Makes every missing folder of path with mode 0700; existing ones must be
// real folders (a link is refused, so the history never lands elsewhere).
bool makeFolders(const std::string& path)
{
    for (size_t at = 1; at <= path.size(); ++at) {
        if (at != path.size() && path[at] != '/')
            continue;
        const std::string part = path.substr(0, at);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        return false;
    if (!S_ISDIR(info.st_mode)) {
        errno = ENOTDIR;
        return false;
    }
    return true;
}

bool endsWith(const std::string& text, const char* tail)
{
    const size_t n = std::char_traits<char>::length(tail);
    return text.size() >= n && text.compare(text.size() - n, n, tail) == 0;
}

std::string utcStamp()
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const long millis =
        long(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm utc{};
    ::gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    char stamp[40];
    std::snprintf(stamp, sizeof stamp, "%s-%03ld", text, millis);
    return stamp;
}

uint64_t envNumber(const char* name, uint64_t fallback)
{
    const char* text = std::getenv(name);
    if (!text || !*text)
        return fallback;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 10);
    return end && *end == 0 ? value : fallback;
}
}  // namespace

HistoryLimits historyLimitsFromEnvironment()
{
    HistoryLimits limits;
    limits.maxVersions = uint32_t(std::min<uint64_t>(envNumber("VESK_HISTORY_VERSIONS", limits.maxVersions), 100000));
    const uint64_t mib = envNumber("VESK_HISTORY_MB", limits.maxBytes >> 20);
    limits.maxBytes = mib << 20;
    return limits;
}

std::string BackupHistory::folderFor(const std::string& savePath)
{
    const std::string home = dataHome();
    const size_t slash = savePath.rfind('/');
    if (home.empty() || slash == std::string::npos || slash + 1 >= savePath.size())
        return {};
    const std::string folder = savePath.substr(0, slash);
    return home + "/VeskSaveEditor/backups/" + folderHash(folder) + "/" + savePath.substr(slash + 1) + "/";
}

BackupHistory::BackupHistory(const std::string& savePath, HistoryLimits limits)
    : folder_(folderFor(savePath)), limits_(limits)
{
}

bool BackupHistory::add(const std::string& file)
{
    if (folder_.empty()) {
        errno = ENOENT;
        return false;
    }
    if (!makeFolders(folder_.substr(0, folder_.size() - 1)))
        return false;
    removeStaleStaging();
    const bool first = entries().empty();
    const std::string stamp = utcStamp();
    for (int sequence = 0; sequence < 100; ++sequence) {
        char suffix[8];
        std::snprintf(suffix, sizeof suffix, "-%02d", sequence);
        const std::string stem = folder_ + stamp + suffix;
        const std::string final = stem + (first ? kFirstMark : "") + kEntryExtension;
        const std::string staging = stem + kStagingExtension;
        struct stat taken {};
        if (::lstat(final.c_str(), &taken) == 0 || ::lstat(staging.c_str(), &taken) == 0)
            continue;
        // copyFile creates the staging file exclusively and flushes it; only
        // the rename makes it an entry.
        if (!copyFile(file.c_str(), staging.c_str()))
            return false;
        if (::rename(staging.c_str(), final.c_str()) != 0) {
            const int error = errno;
            ::unlink(staging.c_str());
            errno = error;
            return false;
        }
        syncFolder(folder_.c_str());
        trim();
        return true;
    }
    errno = EEXIST;
    return false;
}

std::vector<HistoryEntry> BackupHistory::entries() const
{
    std::vector<HistoryEntry> found;
    if (folder_.empty())
        return found;
    DIR* dir = ::opendir(folder_.c_str());
    if (!dir)
        return found;
    while (const dirent* item = ::readdir(dir)) {
        std::string name = item->d_name;
        if (!endsWith(name, kEntryExtension))
            continue;
        const std::string path = folder_ + name;
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        HistoryEntry entry;
        entry.path = path;
        name.resize(name.size() - (sizeof kEntryExtension - 1));
        entry.first = endsWith(name, kFirstMark);
        if (entry.first)
            name.resize(name.size() - (sizeof kFirstMark - 1));
        entry.stamp = name;
        entry.size = uint64_t(info.st_size);
        found.push_back(entry);
    }
    ::closedir(dir);
    std::sort(found.begin(), found.end(),
              [](const HistoryEntry& a, const HistoryEntry& b) { return a.stamp > b.stamp; });
    return found;
}

// What a killed save left: a staging copy never renamed into an entry.
// Saves of one save file take turns (the folder lock), so none is in use.
void BackupHistory::removeStaleStaging()
{
    DIR* dir = ::opendir(folder_.c_str());
    if (!dir)
        return;
    std::vector<std::string> stale;
    while (const dirent* item = ::readdir(dir))
        if (endsWith(item->d_name, kStagingExtension))
            stale.push_back(folder_ + item->d_name);
    ::closedir(dir);
    for (const std::string& path : stale)
        ::unlink(path.c_str());
}

void BackupHistory::trim()
{
    std::vector<HistoryEntry> all = entries();
    std::vector<HistoryEntry> others;
    uint64_t total = 0;
    for (const HistoryEntry& e : all) {
        total += e.size;
        if (!e.first)
            others.push_back(e);
    }
    // Newest first: drop from the back (the oldest), never the newest one.
    while (!others.empty() && others.size() > limits_.maxVersions) {
        total -= others.back().size;
        ::unlink(others.back().path.c_str());
        others.pop_back();
    }
    while (others.size() > 1 && total > limits_.maxBytes) {
        total -= others.back().size;
        ::unlink(others.back().path.c_str());
        others.pop_back();
    }
}
