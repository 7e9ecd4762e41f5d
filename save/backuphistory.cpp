#include "backuphistory.h"

#include "rplatform.h"
#include "rsystem.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>

namespace {
constexpr char kEntryExtension[] = ".sav";
constexpr char kFirstMark[] = ".first";
constexpr char kStagingExtension[] = ".partial";

// $XDG_DATA_HOME, or ~/.local/share; empty unless absolute.
std::string dataHome()
{
    const std::string xdg = platform::environment("XDG_DATA_HOME");
    if (platform::isAbsolutePath(xdg.c_str()))
        return xdg;
    const std::string home = platform::environment("HOME");
    if (platform::isAbsolutePath(home.c_str()))
        return home + "/.local/share";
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
        if (!platform::makeFolder(part.c_str(), true)
            && platform::errorKind(platform::lastError()) != platform::ErrorKind::exists)
            return false;
    }
    const platform::FileKind kind = platform::kindOf(path.c_str(), false);
    if (kind == platform::FileKind::missing)
        return false;
    if (kind != platform::FileKind::folder) {
        platform::setLastError(platform::errorCode(platform::ErrorKind::notFolder));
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
    platform::utcTime(seconds, utc);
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
        platform::setLastError(platform::errorCode(platform::ErrorKind::notFound));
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
        if (platform::kindOf(final.c_str(), false) != platform::FileKind::missing
            || platform::kindOf(staging.c_str(), false) != platform::FileKind::missing)
            continue;
        // copyFile creates the staging file exclusively and flushes it; only
        // the rename makes it an entry.
        if (!copyFile(file.c_str(), staging.c_str()))
            return false;
        if (!platform::renameFile(staging.c_str(), final.c_str())) {
            const int error = platform::lastError();
            platform::removeFile(staging.c_str());
            platform::setLastError(error);
            return false;
        }
        syncFolder(folder_.c_str());
        trim();
        return true;
    }
    platform::setLastError(platform::errorCode(platform::ErrorKind::exists));
    return false;
}

std::vector<HistoryEntry> BackupHistory::entries() const
{
    std::vector<HistoryEntry> found;
    if (folder_.empty())
        return found;
    std::vector<std::string> names;
    if (!platform::listFolder(folder_.c_str(), names))
        return found;
    for (std::string& name : names) {
        if (!endsWith(name, kEntryExtension))
            continue;
        const std::string path = folder_ + name;
        platform::FileInfo info;
        if (!platform::pathInfo(path.c_str(), info, false) || info.kind != platform::FileKind::regular)
            continue;
        HistoryEntry entry;
        entry.path = path;
        name.resize(name.size() - (sizeof kEntryExtension - 1));
        entry.first = endsWith(name, kFirstMark);
        if (entry.first)
            name.resize(name.size() - (sizeof kFirstMark - 1));
        entry.stamp = name;
        entry.size = uint64_t(info.size);
        found.push_back(entry);
    }
    std::sort(found.begin(), found.end(),
              [](const HistoryEntry& a, const HistoryEntry& b) { return a.stamp > b.stamp; });
    return found;
}

// What a killed save left: a staging copy never renamed into an entry.
// Saves of one save file take turns (the folder lock), so none is in use.
void BackupHistory::removeStaleStaging()
{
    std::vector<std::string> names;
    if (!platform::listFolder(folder_.c_str(), names))
        return;
    std::vector<std::string> stale;
    for (const std::string& name : names)
        if (endsWith(name, kStagingExtension))
            stale.push_back(folder_ + name);
    for (const std::string& path : stale)
        platform::removeFile(path.c_str());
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
        platform::removeFile(others.back().path.c_str());
        others.pop_back();
    }
    while (others.size() > 1 && total > limits_.maxBytes) {
        total -= others.back().size;
        platform::removeFile(others.back().path.c_str());
        others.pop_back();
    }
}
