// The lock around saves, saves through a symbolic link, and the backup
// history: order, limits, the first version, and restoring a version.
#include "backuphistory.h"
#include "openfileprobe.h"
#include "saveerrors.h"
#include "savefile.h"
#include "savefixture.h"
#include "savelock.h"
#include "testdatahome.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// A data folder of the test's own, so that histories start empty.
class SaveHistory : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dataHome.ok());
        writeSave(path, samplegen::demoSave(37));
        model = loadSave(path);
        ASSERT_NE(model, nullptr);
    }
    void TearDown() override { setSaveFaultHook(nullptr); }

    // Saves with the first character's money set to money.
    void saveWithMoney(int32_t money)
    {
        model->character(0)->money = money;
        ASSERT_TRUE(saveToFile(*model, rPath(path.c_str()))) << std::hex << model->errorCode();
    }
    static int32_t moneyOf(const std::string& file)
    {
        std::unique_ptr<dSave> save = loadSave(file);
        return save ? save->character(0)->money : -1;
    }

    ScratchDir dir, data;
    std::string path = dir.file("slot.sav");
    std::unique_ptr<dSave> model;
    TestDataHome dataHome{data.path()};
};

TEST_F(SaveHistory, EverySaveKeepsTheReplacedVersionNewestFirst)
{
    const int32_t original = moneyOf(path);
    for (int32_t money : {101, 102, 103})
        saveWithMoney(money);
    BackupHistory history(path);
    EXPECT_EQ(history.folder().rfind(data.path() + "/VeskSaveEditor/backups/", 0), 0u) << history.folder();
    const std::vector<HistoryEntry> entries = history.entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(moneyOf(entries[0].path), 102);
    EXPECT_EQ(moneyOf(entries[1].path), 101);
    EXPECT_EQ(moneyOf(entries[2].path), original);
    EXPECT_TRUE(entries[2].first);
    EXPECT_FALSE(entries[0].first || entries[1].first);
    // Nothing but the save and its backup in the game's folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
}

// The newest versions within the count and size limits; the first version
// stays whatever the limits, and the newest is never dropped for size.
TEST_F(SaveHistory, LimitsDropTheOldestButNeverTheFirst)
{
    const int32_t original = moneyOf(path);
    for (int32_t money = 1; money <= 6; ++money)
        saveWithMoney(money);
    BackupHistory trimmed(path, HistoryLimits{3, 1ull << 30});
    ASSERT_TRUE(trimmed.add(path));  // the current file as a seventh version, then trimmed
    std::vector<HistoryEntry> entries = trimmed.entries();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(moneyOf(entries[0].path), 6);
    EXPECT_EQ(moneyOf(entries[1].path), 5);
    EXPECT_EQ(moneyOf(entries[2].path), 4);
    EXPECT_EQ(moneyOf(entries[3].path), original);
    EXPECT_TRUE(entries[3].first);

    BackupHistory tiny(path, HistoryLimits{20, 1});
    ASSERT_TRUE(tiny.add(path));
    entries = tiny.entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(moneyOf(entries[0].path), 6);
    EXPECT_TRUE(entries[1].first);
}

// A data folder that cannot hold the history does not stop the save: the
// backup is the safety net, and the caller hears of it. (Only the history's
// own folder is blocked: on Windows the folder lock lives beside it.)
TEST_F(SaveHistory, AnUnusableHistoryOnlyWarns)
{
    std::filesystem::create_directories(std::filesystem::u8path(data.file("VeskSaveEditor")));
    writeBytes(data.file("VeskSaveEditor/backups"), "a file where the folder should be");
    model->character(0)->money = 55;
    SaveOutcome outcome;
    ASSERT_TRUE(saveToFile(*model, rPath(path.c_str()), SaveOptions{}, &outcome));
    EXPECT_EQ(outcome.historyWarning, erSaveHistory);
    EXPECT_NE(outcome.historyError, 0);
    EXPECT_EQ(moneyOf(path), 55);
    EXPECT_NE(moneyOf(dir.file("slot.bak")), 55);
}

// Restoring is a save of the old version over the open save, as the editor
// does it: the current file goes into the history first, so the restore can
// be undone the same way. The model of the open save lets go of its file for
// the replace (where an open file cannot be replaced) and takes it up again
// when the restore fails.
TEST_F(SaveHistory, ARestoreCanBeUndone)
{
    const int32_t original = moneyOf(path);
    saveWithMoney(700);
    saveWithMoney(800);
    const std::vector<HistoryEntry> before = BackupHistory(path).entries();
    ASSERT_EQ(before.size(), 2u);
    SaveOptions overTheOpenSave;
    overTheOpenSave.otherModelOfTarget = model.get();
    const auto restore = [&](const std::string& version) {
        std::unique_ptr<dSave> old = loadSave(version);
        ASSERT_NE(old, nullptr);
        ASSERT_TRUE(saveToFile(*old, rPath(path.c_str()), overTheOpenSave)) << std::hex << old->errorCode();
        model = loadSave(path);  // the editor reads the restored save again
        overTheOpenSave.otherModelOfTarget = model.get();
    };

    restore(before[1].path);
    EXPECT_EQ(moneyOf(path), original);
    const std::vector<HistoryEntry> after = BackupHistory(path).entries();
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(moneyOf(after[0].path), 800);

    restore(after[0].path);
    EXPECT_EQ(moneyOf(path), 800);
    saveWithMoney(801);
    EXPECT_EQ(moneyOf(path), 801);

    // A restore that fails leaves the open save as it was, and savable.
    {
        std::unique_ptr<dSave> first = loadSave(before[1].path);
        ASSERT_NE(first, nullptr);
        setSaveFaultHook([](SaveStep step) { return step == SaveStep::Replace; });
        EXPECT_FALSE(saveToFile(*first, rPath(path.c_str()), overTheOpenSave));
        setSaveFaultHook(nullptr);
        EXPECT_EQ(moneyOf(path), 801);
    }
    saveWithMoney(802);
    EXPECT_EQ(moneyOf(path), 802);
}

#ifndef _WIN32  // symbolic links: POSIX file systems
// A save reached through a symbolic link goes to the link's target; the link
// stays a link and the backup lies beside the target.
TEST_F(SaveHistory, ALinkedSaveIsWrittenToItsTarget)
{
    ScratchDir elsewhere;
    const std::string link = elsewhere.file("linked.sav");
    ASSERT_EQ(::symlink(path.c_str(), link.c_str()), 0);
    std::unique_ptr<dSave> viaLink = loadSave(link);
    ASSERT_NE(viaLink, nullptr);
    viaLink->character(0)->money = 4321;
    ASSERT_TRUE(saveToFile(*viaLink, rPath(link.c_str()))) << std::hex << viaLink->errorCode();
    struct stat info {};
    ASSERT_EQ(::lstat(link.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(moneyOf(path), 4321);
    EXPECT_TRUE(fileExists(dir.file("slot.bak")));
    EXPECT_FALSE(fileExists(elsewhere.file("linked.bak")));
}
// Something other than a plain file under the backup's name refuses the
// save before anything is replaced.
TEST_F(SaveHistory, ABackupNameThatIsNotAPlainFileRefusesTheSave)
{
    const std::string backup = dir.file("slot.bak");
    const std::string bytes = readBytes(path);
    for (bool asLink : {true, false}) {
        ScratchDir target;
        if (asLink)
            ASSERT_EQ(::symlink(target.file("b").c_str(), backup.c_str()), 0);
        else
            ASSERT_EQ(::mkdir(backup.c_str(), 0700), 0);
        model->character(0)->money = 9;
        EXPECT_FALSE(saveToFile(*model, rPath(path.c_str())));
        EXPECT_EQ(model->errorCode(), erSaveBackupNotFile);
        EXPECT_EQ(readBytes(path), bytes);
        EXPECT_FALSE(fileExists(target.file("b")));
        if (asLink)
            ::unlink(backup.c_str());
        else
            ::rmdir(backup.c_str());
    }
}
#endif

// Another holder of the folder's lock: a save waits for it, then gives up
// with its own reason and leaves everything as it was.
TEST_F(SaveHistory, ASaveWaitsForTheFolderLockThenGivesUp)
{
    SaveFolderLock other;
    ASSERT_EQ(other.acquire(saveFolderOf(rPath(path.c_str())), 0), SaveFolderLock::Result::locked);
    const std::string bytes = readBytes(path);
    SaveOptions options;
    options.lockWaitMs = 50;
    model->character(0)->money = 10;
    EXPECT_FALSE(saveToFile(*model, rPath(path.c_str()), options));
    EXPECT_EQ(model->errorCode(), erSaveLockBusy);
    EXPECT_EQ(readBytes(path), bytes);
    EXPECT_FALSE(fileExists(dir.file("slot.bak")));

    // Held by the caller: the save goes ahead under it.
    options.heldLock = &other;
    ASSERT_TRUE(saveToFile(*model, rPath(path.c_str()), options)) << std::hex << model->errorCode();
    EXPECT_EQ(moneyOf(path), 10);
}

// Another program saved meanwhile. A save is refused as changed on disk,
// unless asked to overwrite: then the other version becomes the backup (and
// enters the history) and the model's own version is written, built from the
// file as it was loaded.
TEST_F(SaveHistory, OverwritingKeepsTheOtherVersionFirst)
{
    if (!anOpenFileCanBeReplaced(dir.path()))
        GTEST_SKIP() << "this system refuses to replace a file another program holds open, even with delete sharing";
    const int32_t loaded = moneyOf(path);
    {
        std::unique_ptr<dSave> other = loadSave(path);
        ASSERT_NE(other, nullptr);
        other->character(0)->money = 2222;
        ASSERT_TRUE(saveToFile(*other, rPath(path.c_str())));  // replaces the file by a rename
    }
    model->character(0)->money = 1111;
    EXPECT_FALSE(saveToFile(*model, rPath(path.c_str())));
    EXPECT_EQ(model->errorCode(), erSaveSourceChanged);
    EXPECT_EQ(moneyOf(path), 2222);

    SaveOptions overwrite;
    overwrite.overwriteChanged = true;
    ASSERT_TRUE(saveToFile(*model, rPath(path.c_str()), overwrite)) << std::hex << model->errorCode();
    std::unique_ptr<dSave> back = loadSave(path);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->character(0)->money, 1111);
    EXPECT_EQ(back->globalVars.count(), model->globalVars.count());
    EXPECT_EQ(moneyOf(dir.file("slot.bak")), 2222);
    const std::vector<HistoryEntry> entries = BackupHistory(path).entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(moneyOf(entries[0].path), 2222);
    EXPECT_EQ(moneyOf(entries[1].path), loaded);

    // The model now describes what it wrote: later saves need no overwrite.
    model->character(0)->money = 1112;
    ASSERT_TRUE(saveToFile(*model, rPath(path.c_str())));
}

// Rewritten in place, the loaded file's bytes are gone: no overwrite can
// rebuild the model's version, and nothing is replaced.
TEST_F(SaveHistory, AFileRewrittenInPlaceCannotBeOverwritten)
{
    const std::string bytes = readBytes(path);
    std::string changed = bytes;
    changed[changed.size() - 5] = char(changed[changed.size() - 5] ^ 1);
    {
        FILE* f = std::fopen(path.c_str(), "r+b");
        ASSERT_NE(f, nullptr);
        std::fwrite(changed.data(), 1, changed.size(), f);
        std::fclose(f);
    }
    SaveOptions overwrite;
    overwrite.overwriteChanged = true;
    model->character(0)->money = 3;
    EXPECT_FALSE(saveToFile(*model, rPath(path.c_str()), overwrite));
    EXPECT_EQ(model->errorCode(), erSaveSourceGone);
    EXPECT_EQ(readBytes(path), changed);
}

#ifndef _WIN32  // symbolic links: POSIX file systems
// A history folder also holding what is not the history's own: other files,
// names of other forms, links (under entry and staging names, to files
// outside) and a folder under an entry's name. Saves with tight limits list,
// prune and clean up only their own entries; nothing else is touched and no
// link is followed.
TEST_F(SaveHistory, ForeignFilesAndLinksInTheHistoryAreLeftAlone)
{
    saveWithMoney(1);
    const std::string folder = BackupHistory(path).folder();
    ScratchDir outside;
    const std::string target = outside.file("precious.sav");
    writeBytes(target, "not ours");
    const std::vector<std::string> foreign = {
        "notes.txt", "foreign.sav", "v1-20260101-000000-000.sav", "v000000000005-2026.sav", "x.partial",
    };
    for (const std::string& name : foreign)
        writeBytes(folder + name, "foreign " + name);
    const std::string linkedEntry = folder + "v000000000900-20260101-000000-000.sav";
    const std::string linkedStaging = folder + "v000000000901-20260101-000000-000.partial";
    const std::string folderEntry = folder + "v000000000902-20260101-000000-000.sav";
    ASSERT_EQ(::symlink(target.c_str(), linkedEntry.c_str()), 0);
    ASSERT_EQ(::symlink(target.c_str(), linkedStaging.c_str()), 0);
    ASSERT_EQ(::mkdir(folderEntry.c_str(), 0700), 0);

    ::setenv("VESK_HISTORY_VERSIONS", "1", 1);
    for (int32_t money = 2; money <= 5; ++money)
        saveWithMoney(money);
    ::unsetenv("VESK_HISTORY_VERSIONS");

    for (const std::string& name : foreign)
        EXPECT_EQ(readBytes(folder + name), "foreign " + name) << name;
    for (const std::string& link : {linkedEntry, linkedStaging}) {
        struct stat info {};
        ASSERT_EQ(::lstat(link.c_str(), &info), 0) << link;
        EXPECT_TRUE(S_ISLNK(info.st_mode)) << link;
    }
    EXPECT_TRUE(std::filesystem::is_directory(folderEntry));
    EXPECT_EQ(readBytes(target), "not ours");
    const std::vector<HistoryEntry> entries = BackupHistory(path).entries();
    ASSERT_EQ(entries.size(), 2u);  // the newest version and the first
    EXPECT_EQ(moneyOf(entries[0].path), 4);
    EXPECT_TRUE(entries[1].first);
}
#endif

// The history's own names, and what is not one of them.
TEST(HistoryNames, OnlyTheHistorysOwnFormsAreRead)
{
    struct Case {
        const char* name;
        bool ours;
        uint64_t sequence;
        bool first, staging;
    };
    const Case cases[] = {
        {"v000000000042-20261213-023800-123.sav", true, 42, false, false},
        {"v000000000001-20261213-023800-123.first.sav", true, 1, true, false},
        {"v000000000007-20261213-023800-123.partial", true, 7, false, true},
        {"20261213-023800-123-00.sav", true, 0, false, false},       // the earlier, clock-ordered form
        {"20261213-023800-123-05.first.sav", true, 0, true, false},  // its first version
        {"v000000000000-20261213-023800-123.sav", false, 0, false, false},
        {"v00000000042-20261213-023800-123.sav", false, 0, false, false},
        {"v000000000042-20261213-0238-123.sav", false, 0, false, false},
        {"v000000000042-20261213-023800-123.SAV", false, 0, false, false},
        {"v000000000042-20261213-023800-123.first.partial", false, 0, false, false},
        {"v+00000000042-20261213-023800-123.sav", false, 0, false, false},
        {"notes.sav", false, 0, false, false},
        {".sav", false, 0, false, false},
        {"", false, 0, false, false},
    };
    for (const Case& c : cases) {
        const std::optional<HistoryName> parsed = parseHistoryName(c.name);
        ASSERT_EQ(parsed.has_value(), c.ours) << c.name;
        if (!parsed)
            continue;
        EXPECT_EQ(parsed->sequence, c.sequence) << c.name;
        EXPECT_EQ(parsed->first, c.first) << c.name;
        EXPECT_EQ(parsed->staging, c.staging) << c.name;
        EXPECT_EQ(historyFileName(*parsed), c.name) << "written back as read";
    }
}

}  // namespace
