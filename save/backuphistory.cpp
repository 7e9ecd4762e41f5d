#include "backuphistory.h"

#include "rplatform.h"
#include "rsystem.h"
#include "savefault.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <iterator>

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

// The path with "//" and "." taken out and ".." taken back, after base.
std::string cleanPath(const std::string& path, std::string base)
{
    std::vector<std::string> parts;
    size_t from = 0;
    while (from <= path.size()) {
        size_t end = path.find('/', from);
        if (end == std::string::npos)
            end = path.size();
        const std::string part = path.substr(from, end - from);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
            else if (const size_t slash = base.rfind('/'); slash != std::string::npos)
                base.resize(slash == 0 ? 1 : slash);
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        from = end + 1;
    }
    std::string clean = base.empty() && !path.empty() && path[0] == '/' ? "" : base;
    if (!base.empty() && base.back() == '/')
        clean.pop_back();
    for (const std::string& part : parts)
        clean += "/" + part;
    return clean.empty() ? "/" : clean;
}

// The real path of a folder: links, "//", "." and ".." resolved. A folder
// that is gone keeps its missing part, cleaned, after the real path of the
// part that is still there, so the history of a vanished folder is still
// found. Empty, with error set, when the path cannot be resolved otherwise
// (a link loop, a file in the way, no permission): the system's own checks
// end a loop, nothing here follows links.
std::string realFolder(const std::string& folder, int& error)
{
    std::string present = folder.empty() ? "/" : folder;
    std::string missing;
    for (;;) {
        const std::string real = platform::realPath(present.c_str());
        if (!real.empty())
            return missing.empty() ? real : cleanPath(missing, real);
        error = platform::lastError();
        if (platform::errorKind(error) != platform::ErrorKind::notFound)
            return {};
        const size_t slash = present.find_last_of('/');
        if (slash == std::string::npos || present == "/") {
            if (!error)
                error = platform::errorCode(platform::ErrorKind::notFound);
            return {};
        }
        missing = present.substr(slash + 1) + (missing.empty() ? "" : "/" + missing);
        present = slash == 0 ? "/" : present.substr(0, slash);
    }
}

// An entry of a history folder, with its parsed name.
struct HistoryItem {
    std::string path;
    HistoryName name;
};

// The entries of a history folder (plain files under the history's own
// names, staging copies left out); false when the folder cannot be read.
bool historyItems(const std::string& folder, std::vector<HistoryItem>& items)
{
    std::vector<std::string> names;
    if (!platform::listFolder(folder.c_str(), names))
        return false;
    for (const std::string& item : names) {
        const std::optional<HistoryName> name = parseHistoryName(item);
        if (!name || name->staging || !regularFileSize(folder + item))
            continue;
        items.push_back({folder + item, *name});
    }
    return true;
}

// Two histories' entries in one order, oldest first: entries named by the
// clock alone by their time, then both sequences interleaved by time, each
// keeping its own order (the first history's entry first on equal times).
std::vector<HistoryItem> mergedOrder(std::vector<HistoryItem> first, std::vector<HistoryItem> second)
{
    std::vector<HistoryItem> clockNamed, sequencedFirst, sequencedSecond;
    for (auto* side : {&first, &second})
        for (HistoryItem& item : *side)
            (item.name.sequence == 0 ? clockNamed
                 : side == &first    ? sequencedFirst
                                     : sequencedSecond)
                .push_back(std::move(item));
    const auto bySequence = [](const HistoryItem& a, const HistoryItem& b) {
        return a.name.sequence < b.name.sequence;
    };
    std::stable_sort(clockNamed.begin(), clockNamed.end(),
                     [](const HistoryItem& a, const HistoryItem& b) { return a.name.stamp < b.name.stamp; });
    std::sort(sequencedFirst.begin(), sequencedFirst.end(), bySequence);
    std::sort(sequencedSecond.begin(), sequencedSecond.end(), bySequence);
    std::vector<HistoryItem> order = std::move(clockNamed);
    std::merge(sequencedFirst.begin(), sequencedFirst.end(), sequencedSecond.begin(), sequencedSecond.end(),
               std::back_inserter(order),
               [](const HistoryItem& a, const HistoryItem& b) { return a.name.stamp < b.name.stamp; });
    return order;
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

std::string BackupHistory::folderFor(const std::string& savePath, int* error)
{
    const std::string home = dataHome();
    const size_t slash = savePath.rfind('/');
    if (home.empty() || slash == std::string::npos || slash + 1 >= savePath.size())
        return {};
    int why = 0;
    const std::string folder = realFolder(savePath.substr(0, slash), why);
    if (folder.empty()) {
        if (error)
            *error = why;
        return {};
    }
    return home + "/VeskSaveEditor/backups/" + folderHash(folder) + "/" + savePath.substr(slash + 1) + "/";
}

std::string BackupHistory::spelledFolderFor(const std::string& savePath)
{
    const std::string home = dataHome();
    const size_t slash = savePath.rfind('/');
    if (home.empty() || slash == std::string::npos || slash + 1 >= savePath.size())
        return {};
    return home + "/VeskSaveEditor/backups/" + folderHash(savePath.substr(0, slash)) + "/" + savePath.substr(slash + 1)
        + "/";
}

BackupHistory::BackupHistory(const std::string& savePath, HistoryLimits limits) : limits_(limits)
{
    folder_ = folderFor(savePath, &keyError_);
    if (!folder_.empty())
        mergeEarlierKeys(savePath);
}

// Histories were once keyed by the folder's path as spelled. The keys of this
// spelling, and of its plain form ("//", "." and ".." taken out, as the
// editor spelled it), name histories of this same file: their entries move
// into the history of the real folder.
void BackupHistory::mergeEarlierKeys(const std::string& savePath)
{
    const size_t slash = savePath.rfind('/');
    const std::string plain = cleanPath(savePath.substr(0, slash), {}) + savePath.substr(slash);
    for (const std::string& spelling : {savePath, plain}) {
        const std::string earlier = spelledFolderFor(spelling);
        if (!earlier.empty() && earlier != folder_
            && std::find(leftAlone_.begin(), leftAlone_.end(), earlier) == leftAlone_.end())
            mergeFrom(earlier);
    }
}

void BackupHistory::mergeFrom(const std::string& earlier)
{
    const std::string earlierFolder = earlier.substr(0, earlier.size() - 1);
    // Only a real folder of the history's own making: a link or a file there
    // is not followed.
    if (platform::kindOf(earlierFolder.c_str(), false) != platform::FileKind::folder)
        return;
    std::vector<HistoryItem> moved, kept;
    if (!historyItems(earlier, moved)) {
        leftAlone_.push_back(earlier);
        return;
    }
    if (!moved.empty()) {
        if (!makeFolders(folder_.substr(0, folder_.size() - 1)) || !historyItems(folder_, kept)) {
            leftAlone_.push_back(earlier);
            return;
        }
        // One order for both: entries named by the clock alone first, by
        // their time; then the sequenced ones, each history in its own order,
        // interleaved by time (the earlier key's first on equal times). Every
        // entry is renamed with a sequence above all present ones, the newest
        // first: a run stopped on the way leaves an order that the next run
        // completes, and no name is ever taken twice.
        const std::vector<HistoryItem> order = mergedOrder(moved, kept);
        uint64_t next = 0;
        for (const HistoryItem& item : kept)
            next = std::max(next, item.name.sequence);
        next += order.size();
        bool complete = true;
        for (auto item = order.rbegin(); item != order.rend(); ++item, --next) {
            HistoryName name = item->name;
            name.sequence = next;
            name.stamp.resize(std::min<size_t>(name.stamp.size(), 19));
            const std::string target = folder_ + historyFileName(name);
            if (platform::kindOf(target.c_str(), false) != platform::FileKind::missing
                || !platform::renameFile(item->path.c_str(), target.c_str())) {
                complete = false;
                break;
            }
        }
        syncFolder(folder_.c_str());
        if (!complete) {
            leftAlone_.push_back(earlier);
            return;
        }
    }
    // Only empty folders go: anything foreign stays where it was.
    if (platform::removeFolder(earlierFolder.c_str())) {
        const std::string key = earlierFolder.substr(0, earlierFolder.rfind('/'));
        platform::removeFolder(key.c_str());
    }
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
