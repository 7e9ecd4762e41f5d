#pragma once
// The backup history of a save: besides "<name>.bak", every save keeps the
// file it replaced in a folder of the user's data folder (never inside the
// game's folders): ~/.local/share/VeskSaveEditor/backups/<folder hash>/<name>/.
// It holds the newest versions (20 by default) and the first version ever
// replaced, within a size cap; the oldest except the first go first.
// Entries are written under a staging name and renamed when complete, so a
// killed program never leaves a partial entry.
#include <cstdint>
#include <string>
#include <vector>

struct HistoryLimits {
    uint32_t maxVersions = 20;       // besides the first version
    uint64_t maxBytes = 1ull << 30;  // all entries of one save together
};

// The limits, changed by VESK_HISTORY_VERSIONS and VESK_HISTORY_MB when set.
HistoryLimits historyLimitsFromEnvironment();

struct HistoryEntry {
    std::string path;
    std::string stamp;  // UTC "YYYYMMDD-HHMMSS-mmm-NN": sorts by time
    uint64_t size = 0;
    bool first = false;  // the first version ever replaced: kept whatever the limits
};

class BackupHistory {
public:
    // The history of the save at savePath (an absolute path). Without a usable
    // data folder (no HOME) the history is unavailable.
    explicit BackupHistory(const std::string& savePath, HistoryLimits limits = historyLimitsFromEnvironment());

    bool available() const { return !folder_.empty(); }
    const std::string& folder() const { return folder_; }

    // Keeps a copy of file (the version a save has just replaced) as the
    // newest entry, then trims to the limits. False (errno set) when the
    // folder cannot be made or the copy fails; the history is then as it was.
    bool add(const std::string& file);

    // Newest first; the first version where its time puts it.
    std::vector<HistoryEntry> entries() const;

    // The folder for a save file: <data home>/VeskSaveEditor/backups/<16 hex
    // digits of the folder's path>/<file name>/. Empty when there is no data home.
    static std::string folderFor(const std::string& savePath);

private:
    void removeStaleStaging();
    void trim();

    std::string folder_;
    HistoryLimits limits_;
};
