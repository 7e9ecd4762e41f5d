#include "backuphistory.h"

#include "rsystem.h"
#include "savefault.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fstream>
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

bool allDigits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "YYYYMMDD-HHMMSS-mmm".
bool isStamp(std::string_view text)
{
    return text.size() == 19 && allDigits(text.substr(0, 8)) && text[8] == '-' && allDigits(text.substr(9, 6))
        && text[15] == '-' && allDigits(text.substr(16, 3));
}

constexpr size_t kSequenceDigits = 12;

// Whether two files hold the same bytes (read in blocks, never whole).
bool sameBytes(const std::string& a, const std::string& b)
{
    std::ifstream first(a, std::ios::binary), second(b, std::ios::binary);
    if (!first || !second)
        return false;
    std::vector<char> blockA(1 << 16), blockB(1 << 16);
    for (;;) {
        first.read(blockA.data(), std::streamsize(blockA.size()));
        second.read(blockB.data(), std::streamsize(blockB.size()));
        const std::streamsize gotA = first.gcount(), gotB = second.gcount();
        if (gotA != gotB || !std::equal(blockA.begin(), blockA.begin() + gotA, blockB.begin()))
            return false;
        if (gotA == 0 || first.eof() || second.eof())
            return first.eof() && second.eof() && !first.bad() && !second.bad();
    }
}

// The size of a regular file (not followed through a link), or nothing.
std::optional<uint64_t> regularFileSize(const std::string& path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return uint64_t(info.st_size);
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

std::optional<HistoryName> parseHistoryName(std::string_view name)
{
    HistoryName parsed;
    constexpr std::string_view kEntry = kEntryExtension, kFirst = kFirstMark, kStaging = kStagingExtension;
    if (name.size() > kStaging.size() && name.substr(name.size() - kStaging.size()) == kStaging) {
        parsed.staging = true;
        name.remove_suffix(kStaging.size());
    } else if (name.size() > kEntry.size() && name.substr(name.size() - kEntry.size()) == kEntry) {
        name.remove_suffix(kEntry.size());
        if (name.size() > kFirst.size() && name.substr(name.size() - kFirst.size()) == kFirst) {
            parsed.first = true;
            name.remove_suffix(kFirst.size());
        }
    } else {
        return std::nullopt;
    }
    if (name.size() == 1 + kSequenceDigits + 1 + 19 && name[0] == 'v' && allDigits(name.substr(1, kSequenceDigits))
        && name[1 + kSequenceDigits] == '-' && isStamp(name.substr(2 + kSequenceDigits))) {
        parsed.sequence = std::stoull(std::string(name.substr(1, kSequenceDigits)));
        parsed.stamp = std::string(name.substr(2 + kSequenceDigits));
        // Sequence 0 belongs to the earlier form.
        return parsed.sequence > 0 ? std::optional<HistoryName>(parsed) : std::nullopt;
    }
    if (name.size() == 19 + 3 && isStamp(name.substr(0, 19)) && name[19] == '-' && allDigits(name.substr(20))) {
        parsed.stamp = std::string(name);
        return parsed;
    }
    return std::nullopt;
}

std::string historyFileName(const HistoryName& name)
{
    char sequence[kSequenceDigits + 2];
    std::snprintf(sequence, sizeof sequence, "v%012llu", static_cast<unsigned long long>(name.sequence));
    const std::string stem = name.sequence > 0 ? std::string(sequence) + "-" + name.stamp : name.stamp;
    if (name.staging)
        return stem + kStagingExtension;
    return stem + (name.first ? kFirstMark : "") + kEntryExtension;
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
    HistoryName name;
    name.first = entries().empty();
    name.stamp = utcStamp();
    name.sequence = nextSequence();
    if (name.sequence >= 1000000000000ull) {
        errno = EOVERFLOW;
        return false;
    }
    const std::string final = folder_ + historyFileName(name);
    name.staging = true;
    const std::string staging = folder_ + historyFileName(name);
    struct stat taken {};
    if (::lstat(final.c_str(), &taken) == 0) {
        errno = EEXIST;
        return false;
    }
    // copyFile creates the staging file exclusively and flushes it; only the
    // rename makes it an entry.
    if (saveStepFails(SaveStep::HistoryStage)) {
        errno = EIO;
        return false;
    }
    if (!copyFile(file.c_str(), staging.c_str()))
        return false;
    if (saveStepFails(SaveStep::HistoryRename) || ::rename(staging.c_str(), final.c_str()) != 0) {
        const int error = errno ? errno : EIO;
        ::unlink(staging.c_str());
        errno = error;
        return false;
    }
    syncFolder(folder_.c_str());
    trim();
    return true;
}

bool BackupHistory::keep(const std::string& file, bool newestOnly)
{
    if (!folder_.empty())
        removeStaleStaging();
    const std::optional<uint64_t> size = regularFileSize(file);
    if (size) {
        for (const HistoryEntry& entry : entries()) {
            if (entry.size == *size && sameBytes(entry.path, file))
                return true;
            if (newestOnly)
                break;
        }
    }
    return add(file);
}

uint64_t BackupHistory::nextSequence() const
{
    uint64_t highest = 0;
    DIR* dir = ::opendir(folder_.c_str());
    if (!dir)
        return 1;
    while (const dirent* item = ::readdir(dir))
        if (const std::optional<HistoryName> name = parseHistoryName(item->d_name))
            highest = std::max(highest, name->sequence);
    ::closedir(dir);
    return highest + 1;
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
        // Only the history's own names, and only plain files under them:
        // foreign files and links are neither listed, followed nor pruned.
        const std::optional<HistoryName> name = parseHistoryName(item->d_name);
        if (!name || name->staging)
            continue;
        HistoryEntry entry;
        entry.path = folder_ + item->d_name;
        const std::optional<uint64_t> size = regularFileSize(entry.path);
        if (!size)
            continue;
        entry.size = *size;
        entry.first = name->first;
        entry.sequence = name->sequence;
        entry.stamp = name->stamp;
        found.push_back(entry);
    }
    ::closedir(dir);
    std::sort(found.begin(), found.end(), [](const HistoryEntry& a, const HistoryEntry& b) {
        return a.sequence != b.sequence ? a.sequence > b.sequence : a.stamp > b.stamp;
    });
    // The displayed time of an entry of the earlier form lacks its "-NN".
    for (HistoryEntry& entry : found)
        entry.stamp.resize(std::min<size_t>(entry.stamp.size(), 19));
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
    while (const dirent* item = ::readdir(dir)) {
        const std::optional<HistoryName> name = parseHistoryName(item->d_name);
        if (name && name->staging && regularFileSize(folder_ + item->d_name))
            stale.push_back(folder_ + item->d_name);
    }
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
    while (others.size() > std::max<size_t>(limits_.maxVersions, 1)) {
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
