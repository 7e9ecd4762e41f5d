// The key of a backup history: one history per real folder whatever spelling
// of its path a save went through, histories of the earlier spelled keys
// merged into it, and paths that do not resolve.
#include "backuphistory.h"
#include "rplatform.h"
#include "savefile.h"
#include "savefixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class HistoryKey : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* old = std::getenv("XDG_DATA_HOME");
        hadDataHome = old != nullptr;
        previousDataHome = old ? old : "";
        ::setenv("XDG_DATA_HOME", data.path().c_str(), 1);
        ASSERT_EQ(::mkdir(real.c_str(), 0700), 0);
        ASSERT_EQ(::symlink(real.c_str(), linked.c_str()), 0);
    }
    void TearDown() override
    {
        if (hadDataHome)
            ::setenv("XDG_DATA_HOME", previousDataHome.c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
    }

    ScratchDir dir, data;
    std::string real = platform::realPath(dir.path().c_str()) + "/real";
    std::string linked = dir.file("linked");
    // One file, three spellings: a doubled slash and ".", through a link, real.
    std::vector<std::string> spellings = {dir.path() + "//real/./slot.sav", linked + "/slot.sav", real + "/slot.sav"};
    std::string previousDataHome;
    bool hadDataHome = false;
};

TEST_F(HistoryKey, OneFileByThreeSpellingsHasOneHistory)
{
    writeSave(spellings[2], samplegen::demoSave(41));
    std::unique_ptr<dSave> model = loadSave(spellings[2]);
    ASSERT_NE(model, nullptr);
    for (int32_t money = 1; money <= 3; ++money) {
        model->character(0)->money = money;
        ASSERT_TRUE(saveToFile(*model, rPath(spellings[size_t(money - 1)].c_str()))) << std::hex << model->errorCode();
    }
    for (const std::string& spelling : spellings) {
        const BackupHistory history(spelling);
        EXPECT_EQ(history.folder(), BackupHistory(spellings[2]).folder()) << spelling;
        const std::vector<HistoryEntry> entries = history.entries();
        ASSERT_EQ(entries.size(), 3u) << spelling;
        EXPECT_EQ(loadSave(entries[0].path)->character(0)->money, 2);
        EXPECT_EQ(loadSave(entries[1].path)->character(0)->money, 1);
        EXPECT_TRUE(entries[2].first);
    }
}

// Histories kept under the keys of the path as spelled (through the link)
// join the real folder's: clock-named entries count as the oldest, the two
// sequences interleave by time, nothing is lost and the old folder goes.
TEST_F(HistoryKey, HistoriesOfSpelledKeysAreMergedInTimeOrder)
{
    const std::string spelled = linked + "/slot.sav";
    const std::string earlier = BackupHistory::spelledFolderFor(spelled);
    const std::string current = BackupHistory::folderFor(spelled);
    ASSERT_NE(earlier, current);
    std::filesystem::create_directories(earlier);
    std::filesystem::create_directories(current);
    writeBytes(earlier + "20240101-000000-000-00.first.sav", "clock-named");
    writeBytes(earlier + "v000000000001-20260101-000000-000.sav", "earlier key, January");
    writeBytes(earlier + "v000000000002-20260301-000000-000.sav", "earlier key, March");
    writeBytes(earlier + "notes.txt", "not the history's own");
    writeBytes(current + "v000000000001-20260201-000000-000.first.sav", "real key, February");
    writeBytes(current + "v000000000002-20260401-000000-000.sav", "real key, April");

    const BackupHistory history(spelled);
    EXPECT_TRUE(history.leftAlone().empty());
    const std::vector<HistoryEntry> entries = history.entries();
    std::vector<std::string> contents;
    for (const HistoryEntry& entry : entries)
        contents.push_back(readBytes(entry.path));
    EXPECT_EQ(contents,
              (std::vector<std::string>{"real key, April", "earlier key, March", "real key, February",
                                        "earlier key, January", "clock-named"}));
    EXPECT_TRUE(entries[2].first && entries[4].first);
    EXPECT_EQ(entries[4].stamp, "20240101-000000-000");
    // The foreign file keeps the earlier folder in place; nothing else is left there.
    EXPECT_EQ(readBytes(earlier + "notes.txt"), "not the history's own");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(earlier), {}), 1);
    // Reading again changes nothing.
    EXPECT_EQ(BackupHistory(real + "/slot.sav").entries().size(), 5u);
}

// An earlier history that cannot be merged is left as it is and named.
TEST_F(HistoryKey, AnEarlierHistoryThatCannotBeMergedIsLeftAlone)
{
    const std::string spelled = linked + "/slot.sav";
    const std::string earlier = BackupHistory::spelledFolderFor(spelled);
    std::filesystem::create_directories(earlier);
    writeBytes(earlier + "v000000000001-20260101-000000-000.sav", "kept");
    // Something not a folder where the real key's history would go.
    const std::string current = BackupHistory::folderFor(spelled);
    std::filesystem::create_directories(std::filesystem::path(current).parent_path().parent_path());
    writeBytes(current.substr(0, current.size() - 1), "in the way");

    const BackupHistory blocked(spelled);
    EXPECT_EQ(blocked.leftAlone(), std::vector<std::string>{earlier});
    EXPECT_EQ(readBytes(earlier + "v000000000001-20260101-000000-000.sav"), "kept");
}

// An unreadable one likewise (permissions do not stop root).
TEST_F(HistoryKey, AnUnreadableEarlierHistoryIsLeftAlone)
{
    const std::string spelled = linked + "/slot.sav";
    const std::string earlier = BackupHistory::spelledFolderFor(spelled);
    std::filesystem::create_directories(earlier);
    writeBytes(earlier + "v000000000001-20260101-000000-000.sav", "kept");
    ASSERT_EQ(::chmod(earlier.c_str(), 0), 0);
    const bool unreadable = ::access(earlier.c_str(), R_OK) != 0;
    const BackupHistory denied(spelled);
    ::chmod(earlier.c_str(), 0700);
    if (!unreadable)
        GTEST_SKIP() << "permissions do not keep this user out";
    EXPECT_EQ(denied.leftAlone(), std::vector<std::string>{earlier});
    EXPECT_EQ(readBytes(earlier + "v000000000001-20260101-000000-000.sav"), "kept");
}

// A link loop gives a reason, a vanished folder the key it had.
TEST_F(HistoryKey, UnresolvablePathsGiveAReasonVanishedFoldersTheirKey)
{
    const std::string loop = dir.file("loop");
    ASSERT_EQ(::symlink(loop.c_str(), loop.c_str()), 0);
    const BackupHistory looped(loop + "/slot.sav");
    EXPECT_FALSE(looped.available());
    EXPECT_EQ(platform::errorKind(looped.keyError()), platform::ErrorKind::linkLoop);
    EXPECT_TRUE(looped.entries().empty());

    ASSERT_EQ(::mkdir((real + "/gone").c_str(), 0700), 0);
    const std::string whileThere = BackupHistory::folderFor(real + "/gone/slot.sav");
    ASSERT_EQ(::rmdir((real + "/gone").c_str()), 0);
    for (const std::string& spelling :
         {real + "/gone/slot.sav", linked + "/gone/./slot.sav", linked + "/gone/more/../slot.sav"}) {
        const BackupHistory vanished(spelling);
        EXPECT_TRUE(vanished.available()) << spelling;
        EXPECT_EQ(vanished.folder(), whileThere) << spelling;
    }
}

}  // namespace
