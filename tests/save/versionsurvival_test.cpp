// Every version a save ever had stays in the save, its ".bak" or the backup
// history, byte for byte, whatever step of a save fails or is killed and
// however full the history's disk is. The history's limits are set so high
// that they prune nothing, so a missing version is a lost one.
#include "backuphistory.h"
#include "rsystem.h"
#include "saveerrors.h"
#include "savefile.h"
#include "savefixture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The steps of one save, in the order the procedure reaches them.
constexpr SaveStep kSteps[] = {SaveStep::TempFile, SaveStep::Write,        SaveStep::Flush,        SaveStep::Backup,
                               SaveStep::Replace,  SaveStep::HistoryStage, SaveStep::HistoryRename};
// A save whose backup must first enter the history reaches at most this many
// steps: three to write, the history's two for the backup, the backup and the
// replace, the history's two for the replaced file.
constexpr int kMostStepsOfASave = 9;

class EveryVersionSurvives : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {"XDG_DATA_HOME", "VESK_HISTORY_VERSIONS", "VESK_HISTORY_MB"}) {
            const char* value = std::getenv(name);
            saved.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
        }
        useHistoryIn(data.path());
        ::setenv("VESK_HISTORY_VERSIONS", "100000", 1);
        ::setenv("VESK_HISTORY_MB", "1000000", 1);
        samplegen::DemoOptions options;
        options.mapBytes = 32 << 10;
        writeSave(path, samplegen::demoSave(53, options));
        remember();
    }
    void TearDown() override
    {
        setSaveFaultHook(nullptr);
        for (const auto& [name, value] : saved) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }

    static void useHistoryIn(const std::string& folder) { ::setenv("XDG_DATA_HOME", folder.c_str(), 1); }

    // Notes the save's present bytes as one of its versions.
    void remember() { versions.insert(readBytes(path)); }

    // Every version noted is in the save, the backup or the history.
    ::testing::AssertionResult noVersionLost(const std::string& when) const
    {
        std::set<std::string> kept{readBytes(path)};
        if (fileExists(backup))
            kept.insert(readBytes(backup));
        for (const HistoryEntry& entry : BackupHistory(path).entries())
            kept.insert(readBytes(entry.path));
        int lost = 0;
        for (const std::string& version : versions)
            lost += kept.count(version) == 0;
        if (lost == 0)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << lost << " of " << versions.size() << " versions lost " << when;
    }

    // One save in this process, one more unit of money each time.
    bool saveOnce(SaveOutcome* outcome = nullptr)
    {
        std::unique_ptr<dSave> model = loadSave(path);
        if (!model)
            return false;
        model->character(0)->money += 1;
        const bool saved = saveToFile(*model, rPath(path.c_str()), SaveOptions{}, outcome);
        lastError = model->errorCode();
        lastSystemError = model->errorParameter();
        remember();
        return saved;
    }

    // One save in vesk_save_helper, killed at its killAt-th step (0: not).
    void saveInHelper(int killAt)
    {
        const std::string program = std::string(programFolder().c_str()) + "vesk_save_helper";
        const pid_t pid = ::fork();
        if (pid == 0) {
            const int quiet = ::open("/dev/null", O_WRONLY);
            ::dup2(quiet, STDOUT_FILENO);
            if (killAt > 0)
                ::setenv("VESK_HELPER_KILL_AT", std::to_string(killAt).c_str(), 1);
            ::execl(program.c_str(), program.c_str(), path.c_str(), "1", nullptr);
            ::_exit(127);
        }
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        remember();
    }

    ScratchDir dir, data;
    std::string path = dir.file("slot.sav");
    std::string backup = dir.file("slot.bak");
    std::set<std::string> versions;
    uint32_t lastError = 0, lastSystemError = 0;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

SaveStep failingStep = SaveStep::TempFile;
bool failAtChosenStep(SaveStep step)
{
    return step == failingStep;
}

// The fault hook fails each step in turn, twice running (so that a history
// that could not take the replaced file is tried again at the next save's
// backup turn), then a save runs without faults.
TEST_F(EveryVersionSurvives, AFailureAtAnyStep)
{
    ASSERT_TRUE(saveOnce());
    for (SaveStep step : kSteps) {
        const int at = int(step);
        failingStep = step;
        for (int attempt = 0; attempt < 2; ++attempt) {
            const std::string saveBefore = readBytes(path), backupBefore = readBytes(backup);
            setSaveFaultHook(failAtChosenStep);
            SaveOutcome outcome;
            const bool saved = saveOnce(&outcome);
            setSaveFaultHook(nullptr);
            ASSERT_TRUE(noVersionLost("after a failure at step " + std::to_string(at)));
            if (!saved) {
                // A refused save changes nothing.
                EXPECT_TRUE(readBytes(path) == saveBefore) << at;
                EXPECT_TRUE(readBytes(backup) == backupBefore) << at;
            }
            if (step == SaveStep::HistoryStage || step == SaveStep::HistoryRename) {
                // First the replaced file misses the history (a warning), then
                // the backup cannot enter it: that save is refused.
                if (attempt == 0) {
                    EXPECT_TRUE(saved) << at;
                    EXPECT_EQ(outcome.historyWarning, erSaveHistory) << at;
                } else {
                    EXPECT_FALSE(saved) << at;
                    EXPECT_EQ(lastError, erSaveHistoryBlocked) << at;
                }
            } else {
                EXPECT_FALSE(saved) << at;
            }
        }
        ASSERT_TRUE(saveOnce()) << std::hex << lastError;
        ASSERT_TRUE(noVersionLost("after the save that followed step " + std::to_string(at)));
    }
}

// A process killed before each step of its save in turn, then a save that
// runs to its end. With a backup already in the history and with one still
// missing from it (the save before was killed right after its replace).
TEST_F(EveryVersionSurvives, AKillAtAnyStep)
{
    saveInHelper(0);
    saveInHelper(0);
    // With the backup in the history a save reaches: three steps to write,
    // the backup and the replace, then the history's two steps.
    constexpr int kRightAfterTheReplace = 6;
    int kills = 0;
    for (bool backupMissingFromHistory : {false, true}) {
        for (int killAt = 1; killAt <= kMostStepsOfASave; ++killAt) {
            if (backupMissingFromHistory)
                saveInHelper(kRightAfterTheReplace);
            saveInHelper(killAt);
            ++kills;
            ASSERT_TRUE(noVersionLost("after a kill at step " + std::to_string(killAt)));
            saveInHelper(0);
            ASSERT_TRUE(noVersionLost("after the save that followed a kill at step " + std::to_string(killAt)));
        }
    }
    // Nothing left under a staging name, nothing but entries in the history.
    const std::vector<HistoryEntry> entries = BackupHistory(path).entries();
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(entries[0].path).parent_path()), {}), long(entries.size()));
    EXPECT_GE(versions.size(), size_t(kills));
}

// A small file system of its own for the history, full, beside a save folder
// with room: a save whose replaced file misses the history warns; a save
// that would turn over a backup not in the history is refused with the
// reason and changes nothing; with room again every version is there. With
// room, a history on another file system than the save works as any other.
TEST_F(EveryVersionSurvives, AFullHistoryDisk)
{
    ScratchDir outer;
    const std::string mount = outer.file("history");
    ASSERT_EQ(::mkdir(mount.c_str(), 0700), 0);
    const std::string size = "size=" + std::to_string(readBytes(path).size() * 8 + 65536);
    if (::mount("tmpfs", mount.c_str(), "tmpfs", 0, size.c_str()) != 0)
        GTEST_SKIP() << "cannot mount a small file system here (" << std::strerror(errno) << ")";
    struct Unmount {
        std::string path;
        ~Unmount() { ::umount2(path.c_str(), MNT_DETACH); }
    } unmount{mount};
    useHistoryIn(mount);

    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(saveOnce()) << std::hex << lastError;
    ASSERT_TRUE(noVersionLost("with room"));

    const std::string filler = mount + "/filler";
    {
        const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        const std::string block(4096, 'f');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        ::close(fd);
    }
    SaveOutcome outcome;
    ASSERT_TRUE(saveOnce(&outcome));
    EXPECT_EQ(outcome.historyWarning, erSaveHistory);
    EXPECT_EQ(outcome.historyError, ENOSPC);
    for (int i = 0; i < 4; ++i) {
        const std::string saveBefore = readBytes(path), backupBefore = readBytes(backup);
        EXPECT_FALSE(saveOnce());
        EXPECT_EQ(lastError, erSaveHistoryBlocked);
        EXPECT_EQ(lastSystemError, uint32_t(ENOSPC));
        EXPECT_TRUE(readBytes(path) == saveBefore);
        EXPECT_TRUE(readBytes(backup) == backupBefore);
        ASSERT_TRUE(noVersionLost("on a full history disk"));
    }

    ::unlink(filler.c_str());
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(saveOnce()) << std::hex << lastError;
    ASSERT_TRUE(noVersionLost("with room again"));
}

}  // namespace
