#pragma once
// The backup history of a save: besides "<name>.bak", every save keeps the
// file it replaced in a folder of the user's data folder (never inside the
// game's folders): ~/.local/share/VeskSaveEditor/backups/<folder hash>/<name>/,
// the hash made of the folder's real path, so every spelling of a path to
// one file ("//", ".", symbolic links) leads to one history. Histories kept
// under the hash of a path as it was spelled are merged into it when that
// spelling is used.
// It holds the newest versions (20 by default) and the first version ever
// replaced, within a size cap; the oldest except the first go first.
// Entries are written under a staging name and renamed when complete, so a
// killed program never leaves a partial entry. Their order is a sequence
// number kept in their names, not the clock: a clock set back cannot make
// the newest version look old.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct HistoryLimits {
    uint32_t maxVersions = 20;       // besides the first version
    uint64_t maxBytes = 1ull << 30;  // all entries of one save together
};

// The limits, changed by VESK_HISTORY_VERSIONS and VESK_HISTORY_MB when set.
HistoryLimits historyLimitsFromEnvironment();

// What the name of a file in a history folder says, when it is one of the
// history's own: "v<12-digit sequence>-<UTC YYYYMMDD-HHMMSS-mmm>[.first].sav",
// its staging form "v<sequence>-<stamp>.partial", or the earlier clock-ordered
// "<stamp>-<NN>[.first].sav" (sequence 0, ordered by its stamp below every
// sequenced entry). Any other name is foreign and left alone.
struct HistoryName {
    uint64_t sequence = 0;
    std::string stamp;  // "YYYYMMDD-HHMMSS-mmm" (earlier form: with "-NN" after it)
    bool first = false;
    bool staging = false;
};
std::optional<HistoryName> parseHistoryName(std::string_view name);
// The file name of an entry (or its staging name) with these fields.
std::string historyFileName(const HistoryName& name);

struct HistoryEntry {
    std::string path;
    std::string stamp;      // UTC "YYYYMMDD-HHMMSS-mmm": when the entry was made
    uint64_t sequence = 0;  // higher is newer
    uint64_t size = 0;
    bool first = false;  // the first version ever replaced: kept whatever the limits
};

class BackupHistory {
public:
    // The history of the save at savePath (an absolute path). Without a usable
    // data folder (no HOME), or when the save's folder cannot be resolved (a
    // link loop), the history is unavailable and keyError() says why.
    // Histories found under the keys of savePath's spellings are merged in.
    explicit BackupHistory(const std::string& savePath, HistoryLimits limits = historyLimitsFromEnvironment());

    bool available() const { return !folder_.empty(); }
    const std::string& folder() const { return folder_; }
    // Why the save's folder could not be resolved (a platform error code), 0
    // when it was.
    int keyError() const { return keyError_; }
    // History folders of an earlier key that could not be read or merged:
    // left as they are, for the caller to name in a warning.
    const std::vector<std::string>& leftAlone() const { return leftAlone_; }

    // Keeps a copy of file (the version a save has just replaced) as the
    // newest entry, then trims to the limits. False (errno set) when the
    // folder cannot be made or the copy fails; the history is then as it was.
    bool add(const std::string& file);

    // Makes sure the history holds file's bytes: when no entry (with
    // newestOnly: the newest entry) has the same contents, adds it as add()
    // does. Removes what a killed program left under a staging name first.
    // False (errno set) when it had to be added and could not.
    bool keep(const std::string& file, bool newestOnly = false);

    // Newest first (by sequence); the first version where its place puts it.
    std::vector<HistoryEntry> entries() const;

    // The folder for a save file: <data home>/VeskSaveEditor/backups/<16 hex
    // digits of the folder's real path>/<file name>/. Empty when there is no
    // data home or the folder cannot be resolved (error then says why).
    static std::string folderFor(const std::string& savePath, int* error = nullptr);
    // The folder the history had when it was keyed by the path as spelled.
    static std::string spelledFolderFor(const std::string& savePath);

private:
    void mergeEarlierKeys(const std::string& savePath);
    void mergeFrom(const std::string& earlier);
    void removeStaleStaging();
    uint64_t nextSequence() const;
    void trim();

    std::string folder_;
    HistoryLimits limits_;
    int keyError_ = 0;
    std::vector<std::string> leftAlone_;
};
