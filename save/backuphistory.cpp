#include "backuphistory.h"

#include "rplatform.h"
#include "rsystem.h"
#include "savefault.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>

namespace {
constexpr char kEntryExtension[] = ".sav";
constexpr char kFirstMark[] = ".first";
constexpr char kStagingExtension[] = ".partial";

// Where the user's program data lives. On Windows, Local AppData: it is the
// user's own (its access list keeps others out) and never roams to other
// machines. Elsewhere $XDG_DATA_HOME, or ~/.local/share; empty unless
// absolute.
std::string dataHome()
{
    const std::string localAppData = platform::localAppDataFolder();
    if (platform::isAbsolutePath(localAppData.c_str()))
        return localAppData;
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
    const int first = platform::openFile(a.c_str(), platform::openRead);
    const int second = first >= 0 ? platform::openFile(b.c_str(), platform::openRead) : -1;
    bool same = first >= 0 && second >= 0;
    std::vector<char> blockA(1 << 16), blockB(1 << 16);
    while (same) {
        const int64_t gotA = platform::readFile(first, blockA.data(), blockA.size());
        const int64_t gotB = platform::readFile(second, blockB.data(), blockB.size());
        same = gotA >= 0 && gotA == gotB && std::equal(blockA.begin(), blockA.begin() + gotA, blockB.begin());
        if (gotA <= 0)
            break;
    }
    if (first >= 0)
        platform::closeFile(first);
    if (second >= 0)
        platform::closeFile(second);
    return same;
}

// The size of a regular file (not followed through a link), or nothing.
std::optional<uint64_t> regularFileSize(const std::string& path)
{
    platform::FileInfo info;
    if (!platform::pathInfo(path.c_str(), info, false) || info.kind != platform::FileKind::regular)
        return std::nullopt;
    return uint64_t(info.size);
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
        platform::setLastError(platform::errorCode(platform::ErrorKind::notFound));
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
        platform::setLastError(platform::errorCode(platform::ErrorKind::other));
        return false;
    }
    const std::string final = folder_ + historyFileName(name);
    name.staging = true;
    const std::string staging = folder_ + historyFileName(name);
    if (platform::kindOf(final.c_str(), false) != platform::FileKind::missing) {
        platform::setLastError(platform::errorCode(platform::ErrorKind::exists));
        return false;
    }
    // copyFile creates the staging file exclusively and flushes it; only the
    // rename makes it an entry.
    if (saveStepFails(SaveStep::HistoryStage)) {
        platform::setLastError(platform::errorCode(platform::ErrorKind::other));
        return false;
    }
    if (!copyFile(file.c_str(), staging.c_str()))
        return false;
    const bool stepFails = saveStepFails(SaveStep::HistoryRename);
    if (stepFails || !platform::renameFile(staging.c_str(), final.c_str())) {
        const int error = stepFails || !platform::lastError() ? platform::errorCode(platform::ErrorKind::other)
                                                              : platform::lastError();
        platform::removeFile(staging.c_str());
        platform::setLastError(error);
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
    std::vector<std::string> names;
    if (!platform::listFolder(folder_.c_str(), names))
        return 1;
    for (const std::string& item : names)
        if (const std::optional<HistoryName> name = parseHistoryName(item.c_str()))
            highest = std::max(highest, name->sequence);
    return highest + 1;
}

std::vector<HistoryEntry> BackupHistory::entries() const
{
    std::vector<HistoryEntry> found;
    if (folder_.empty())
        return found;
    std::vector<std::string> names;
    if (!platform::listFolder(folder_.c_str(), names))
        return found;
    for (const std::string& item : names) {
        // Only the history's own names, and only plain files under them:
        // foreign files and links are neither listed, followed nor pruned.
        const std::optional<HistoryName> name = parseHistoryName(item.c_str());
        if (!name || name->staging)
            continue;
        HistoryEntry entry;
        entry.path = folder_ + item;
        const std::optional<uint64_t> size = regularFileSize(entry.path);
        if (!size)
            continue;
        entry.size = *size;
        entry.first = name->first;
        entry.sequence = name->sequence;
        entry.stamp = name->stamp;
        found.push_back(entry);
    }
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
    std::vector<std::string> names;
    if (!platform::listFolder(folder_.c_str(), names))
        return;
    std::vector<std::string> stale;
    for (const std::string& item : names) {
        const std::optional<HistoryName> name = parseHistoryName(item.c_str());
        if (name && name->staging && regularFileSize(folder_ + item))
            stale.push_back(folder_ + item);
    }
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
    while (others.size() > std::max<size_t>(limits_.maxVersions, 1)) {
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
