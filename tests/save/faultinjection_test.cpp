// Faults around the save procedure: a full disk, a read-only folder, a
// missing source file and a process killed at random moments. After each the
// save's own name holds a complete save, "<name>.bak" the previous one, and
// no temporary file outlives the programs.
#include "backuphistory.h"
#include "rsystem.h"
#include "saveerrors.h"
#include "savefile.h"
#include "savefixture.h"
#include "variableedit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <grp.h>
#include <random>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr uid_t kNobody = 65534;
// Per variant: enough kills to land in every step of a save several times,
// yet only a few seconds.
constexpr int kKills = 60;

// A small realistic save, so that one save takes little time.
samplegen::Save smallSave()
{
    samplegen::DemoOptions options;
    options.mapBytes = 48 << 10;
    return samplegen::demoSave(41, options);
}

std::vector<std::string> filesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The work folders (of live or dead processes) under a temporary base.
std::vector<std::string> workFoldersUnder(const std::string& tmpdir, uid_t uid)
{
    std::vector<std::string> names;
    const fs::path base = fs::path(tmpdir) / ("vesk-" + std::to_string(uid));
    std::error_code missing;
    for (const auto& entry : fs::directory_iterator(base, missing))
        if (rWorkFolders::isWorkFolderName(entry.path().filename().c_str()))
            names.push_back(entry.path().filename().string());
    return names;
}

// A complete save: it loads, has every map block and ends with the end tag.
::testing::AssertionResult isCompleteSave(const std::string& path, size_t blocks, int32_t* money = nullptr)
{
    uint32_t reason = 0;
    std::unique_ptr<dSave> save = loadSave(path, &reason);
    if (!save)
        return ::testing::AssertionFailure() << path << " does not load: " << std::hex << reason;
    const std::string bytes = readBytes(path);
    if (save->mapBlockCount() != blocks || bytes.compare(bytes.size() - 4, 4, "ErEn") != 0)
        return ::testing::AssertionFailure() << path << " lacks map blocks or its end tag";
    if (money)
        *money = save->character(0)->money;
    return ::testing::AssertionSuccess();
}

// What a helper process runs with besides its temporary base.
struct HelperSetting {
    uid_t asUser = 0;                                              // another user's identity when not 0
    std::string folder;                                            // its current folder when not empty
    std::vector<std::pair<std::string, const char*>> environment;  // a null value unsets
};

// vesk_save_helper in its own process, with its own temporary base (TMPDIR)
// and, when asked, another user's identity.
class Helper {
public:
    Helper(const std::string& save, unsigned count, const std::string& tmpdir, uid_t asUser = 0)
        : Helper(save, count, tmpdir, HelperSetting{asUser, {}, {}})
    {
    }
    Helper(const std::string& save, unsigned count, const std::string& tmpdir, const HelperSetting& setting)
    {
        const uid_t asUser = setting.asUser;
        const std::string program = std::string(programFolder().c_str()) + "vesk_save_helper";
        const std::string countText = std::to_string(count);
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(pipeEnds[1], STDOUT_FILENO);
            ::close(pipeEnds[0]);
            ::close(pipeEnds[1]);
            ::setenv("TMPDIR", tmpdir.c_str(), 1);
            for (const auto& [name, value] : setting.environment) {
                if (value)
                    ::setenv(name.c_str(), value, 1);
                else
                    ::unsetenv(name.c_str());
            }
            if (!setting.folder.empty() && ::chdir(setting.folder.c_str()) != 0)
                ::_exit(125);
            if (asUser != 0 && (::setgroups(0, nullptr) != 0 || ::setgid(asUser) != 0 || ::setuid(asUser) != 0))
                ::_exit(126);
            ::execl(program.c_str(), program.c_str(), save.c_str(), countText.c_str(), nullptr);
            ::_exit(127);
        }
        ::close(pipeEnds[1]);
        out_ = pipeEnds[0];
    }
    ~Helper()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            finish();
        }
        if (out_ >= 0)
            ::close(out_);
    }

    // Waits for the next progress byte; false when the helper ended first.
    bool await(char expected)
    {
        char c = 0;
        while (::read(out_, &c, 1) == 1)
            if (c == expected)
                return true;
        return false;
    }
    void kill() { ::kill(pid_, SIGKILL); }
    // Waits for the end: the exit status, or minus the signal that ended it.
    int finish()
    {
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    }
    // Saves the helper reported and that were not read yet.
    int countSaves()
    {
        int saves = 0;
        char c = 0;
        while (::read(out_, &c, 1) == 1)
            saves += c == 'S';
        return saves;
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
};

class FaultInjection : public ::testing::Test {
protected:
    void SetUp() override
    {
        encoded = writeSave(path, smallSave());
        original = asString(encoded.bytes);
    }

    ScratchDir dir;
    std::string path = dir.file("slot1.sav");
    std::string backup = dir.file("slot1.bak");
    samplegen::EncodedSave encoded;
    std::string original;
};

// Files may grow only up to a limit, as on a disk that fills up; writes past
// it fail (EFBIG) instead of raising SIGXFSZ.
class FullDisk {
public:
    explicit FullDisk(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limited{bytes, previous_.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FullDisk()
    {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

TEST_F(FaultInjection, AFullDiskLeavesTheSaveAndItsBackupAlone)
{
    writeBytes(backup, "an older backup");
    std::unique_ptr<dSave> model = loadSave(path);
    ASSERT_NE(model, nullptr);
    const std::vector<std::string> scratch = workFolderFiles();

    // How big the new file gets, found with a second model.
    size_t written = 0;
    {
        std::unique_ptr<dSave> probe = loadSave(path);
        ASSERT_NE(probe, nullptr);
        probe->character(0)->money = 777;
        const std::string probePath = dir.file("probe.sav");
        ASSERT_TRUE(saveToFile(*probe, rPath(probePath.c_str()), false));
        written = readBytes(probePath).size();
        ::unlink(probePath.c_str());
    }

    for (size_t room : {size_t(0), size_t(1), size_t(4096), written / 2, written - 4, written - 1}) {
        model->character(0)->money = 777;
        {
            FullDisk full(room);
            EXPECT_FALSE(saveToFile(*model, rPath(path.c_str()))) << room;
        }
        EXPECT_EQ(model->errorCode(), erSaveWriteFailed) << room;
        EXPECT_TRUE(readBytes(path) == original) << room;
        EXPECT_EQ(readBytes(backup), "an older backup") << room;
        EXPECT_EQ(workFolderFiles(), scratch) << room;
        EXPECT_EQ(filesIn(dir.path()), (std::vector<std::string>{"slot1.bak", "slot1.sav"})) << room;
    }

    // With room again the same model saves.
    ASSERT_TRUE(saveToFile(*model, rPath(path.c_str()))) << std::hex << model->errorCode();
    int32_t money = 0;
    EXPECT_TRUE(isCompleteSave(path, encoded.blockStarts.size(), &money));
    EXPECT_EQ(money, 777);
    EXPECT_TRUE(readBytes(backup) == original);
}

// A small file system of its own for the save, filled up: the new file is
// written (on the temporary file system) but cannot be copied into place.
// The save and the older backup must stay byte for byte, and the reason
// must name the cause.
TEST_F(FaultInjection, AFullFileSystemForTheSaveKeepsTheOlderBackup)
{
    ScratchDir outer;
    const std::string mount = outer.file("small");
    ASSERT_EQ(::mkdir(mount.c_str(), 0700), 0);
    const std::string size = "size=" + std::to_string(original.size() * 2 + 65536);
    if (::mount("tmpfs", mount.c_str(), "tmpfs", 0, size.c_str()) != 0)
        GTEST_SKIP() << "cannot mount a small file system here (" << std::strerror(errno) << ")";
    struct Unmount {
        std::string path;
        ~Unmount() { ::umount2(path.c_str(), MNT_DETACH); }
    } unmount{mount};

    const std::string save = mount + "/slot.sav";
    const std::string older = mount + "/slot.bak";
    writeBytes(save, original);
    writeBytes(older, "an older backup, kept byte for byte");
    std::unique_ptr<dSave> model = loadSave(save);
    ASSERT_NE(model, nullptr);
    // Fill what is left.
    {
        const int fd = ::open((mount + "/filler").c_str(), O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        const std::string block(4096, 'f');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        ::write(fd, block.data(), 1);
        ::close(fd);
    }
    model->character(0)->money = 31337;
    EXPECT_FALSE(saveToFile(*model, rPath(save.c_str())));
    EXPECT_EQ(model->errorCode(), erSaveReplace) << std::hex << model->errorCode();
    EXPECT_EQ(model->errorParameter(), uint32_t(ENOSPC));
    EXPECT_TRUE(errorCarriesSystemCode(model->errorCode()));
    EXPECT_TRUE(readBytes(save) == original);
    EXPECT_EQ(readBytes(older), "an older backup, kept byte for byte");
    EXPECT_EQ(filesIn(mount), (std::vector<std::string>{"filler", "slot.bak", "slot.sav"}));

    // With room again the same model saves, and only then the backup turns.
    ::unlink((mount + "/filler").c_str());
    ASSERT_TRUE(saveToFile(*model, rPath(save.c_str()))) << std::hex << model->errorCode();
    EXPECT_TRUE(readBytes(older) == original);
}

// No usable temporary folder of the usual kinds (TMPDIR's per-user base is a
// link, no runtime folder): the temporary files go to the private folder in
// the user's cache, never to the current folder, before or after a kill; and
// with no private folder at all nothing is loaded or written.
TEST_F(FaultInjection, WithoutAUsableTemporaryFolderNothingLandsInTheCurrentFolder)
{
    ScratchDir scratch, current;
    const std::string tmp = scratch.file("tmp");
    const std::string home = scratch.file("home");
    ASSERT_EQ(::mkdir(tmp.c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(home.c_str(), 0700), 0);
    ASSERT_EQ(::symlink(scratch.path().c_str(), (tmp + "/vesk-" + std::to_string(::geteuid())).c_str()), 0);
    const HelperSetting cacheOnly{
        0, current.path(), {{"XDG_RUNTIME_DIR", nullptr}, {"XDG_CACHE_HOME", nullptr}, {"HOME", home.c_str()}}};
    const std::string cache = home + "/.cache/VeskSaveEditor";

    {
        Helper helper(path, 0, tmp, cacheOnly);
        ASSERT_TRUE(helper.await('L'));
        ASSERT_TRUE(helper.await('S'));
        helper.kill();
        EXPECT_EQ(helper.finish(), -SIGKILL);
    }
    EXPECT_TRUE(fs::is_empty(current.path()));
    EXPECT_FALSE(fs::is_empty(cache)) << "the killed helper's work folder is in the cache";
    EXPECT_TRUE(isCompleteSave(path, encoded.blockStarts.size()));
    {
        Helper helper(path, 1, tmp, cacheOnly);
        EXPECT_EQ(helper.finish(), 0);
    }
    EXPECT_TRUE(fs::is_empty(current.path()));
    // The next start removed what the killed one left; its exit its own folder.
    EXPECT_TRUE(fs::is_empty(cache));

    const HelperSetting nowhere{
        0, current.path(), {{"XDG_RUNTIME_DIR", nullptr}, {"XDG_CACHE_HOME", nullptr}, {"HOME", "relative"}}};
    const std::string before = readBytes(path);
    {
        Helper helper(path, 1, tmp, nowhere);
        EXPECT_EQ(helper.finish(), 3);  // not loaded: no place for the decoded data
    }
    EXPECT_TRUE(fs::is_empty(current.path()));
    EXPECT_EQ(readBytes(path), before);
}

// An export that runs out of room leaves no partial file, and an earlier
// export under the same name stays as it was.
TEST_F(FaultInjection, AnExportOnAFullDiskLeavesNothingBehind)
{
    std::unique_ptr<dSave> model = loadSave(path);
    ASSERT_NE(model, nullptr);
    const std::string exported = dir.file("vars.txt");
    for (const bool earlier : {false, true}) {
        if (earlier)
            writeBytes(exported, "an earlier export");
        for (rlim_t room : {rlim_t(0), rlim_t(10)}) {
            VarEditResult result;
            {
                FullDisk full(room);
                result = exportVariables(model->globalVars, exported.c_str());
            }
            EXPECT_TRUE(result.refused()) << room;
            EXPECT_EQ(readBytes(exported), earlier ? "an earlier export" : "") << room;
            EXPECT_EQ(fileExists(exported), earlier) << room;
            EXPECT_EQ(filesIn(dir.path()).size(), earlier ? 2u : 1u) << room;
        }
    }
}

TEST_F(FaultInjection, AFullDiskWhileLoadingLeavesNoScratchFiles)
{
    const std::vector<std::string> scratch = workFolderFiles();
    for (rlim_t room : {rlim_t(0), rlim_t(100), rlim_t(8192), rlim_t(40000)}) {
        uint32_t reason = 0;
        {
            FullDisk full(room);
            EXPECT_EQ(loadSave(path, &reason), nullptr) << room;
        }
        EXPECT_EQ(reason, erSaveWriteFailed) << room;
        EXPECT_EQ(workFolderFiles(), scratch) << room;
    }
}

TEST_F(FaultInjection, AMissingSourceFileIsReportedAndNothingIsWritten)
{
    std::unique_ptr<dSave> model = loadSave(path);
    ASSERT_NE(model, nullptr);
    const std::vector<std::string> scratch = workFolderFiles();
    ASSERT_EQ(::unlink(path.c_str()), 0);

    const std::string other = dir.file("other.sav");
    for (const auto& [target, makeBackup] : {std::pair{path, true}, std::pair{other, false}}) {
        EXPECT_FALSE(saveToFile(*model, rPath(target.c_str()), makeBackup)) << target;
        EXPECT_EQ(model->errorCode(), erSaveSourceOpen) << target;
        EXPECT_TRUE(filesIn(dir.path()).empty()) << target;
        EXPECT_EQ(workFolderFiles(), scratch) << target;
    }
}

// A folder the user may not write into. The superuser writes anywhere, so
// then the helper runs as "nobody".
TEST_F(FaultInjection, AReadOnlyFolderFailsWithoutHarm)
{
    const uid_t user = ::geteuid() == 0 ? kNobody : 0;
    ScratchDir work;
    ASSERT_EQ(::chmod(work.path().c_str(), 0777), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);

    Helper helper(path, 1, work.path(), user);
    const int status = helper.finish();
    ::chmod(dir.path().c_str(), 0755);
    if (status == 126 || status == 127)
        GTEST_SKIP() << "the helper could not run as an ordinary user";

    EXPECT_EQ(status, 1);  // the save failed
    EXPECT_TRUE(readBytes(path) == original);
    EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"slot1.sav"});
    EXPECT_TRUE(workFoldersUnder(work.path(), user ? user : ::geteuid()).empty());
}

// Kills a process that saves in a loop at random moments. The temporary
// files live either on the save's file system or, where /dev/shm is another
// one, there (then the new file is copied beside the save before it takes
// the save's name).
class KilledWhileSaving : public FaultInjection, public ::testing::WithParamInterface<bool> {};

TEST_P(KilledWhileSaving, TheSaveAndItsBackupStayComplete)
{
    // The helpers' temporary base: a scratch folder beside the save's, or one
    // in /dev/shm, removed however the test ends.
    struct ShmFolder {
        std::string path;
        ~ShmFolder()
        {
            std::error_code ignored;
            if (!path.empty())
                fs::remove_all(path, ignored);
        }
    } shmFolder;
    std::unique_ptr<ScratchDir> besideTheSave;
    std::string work;
    if (GetParam()) {
        struct stat shm {
        }, saves{};
        if (::stat("/dev/shm", &shm) != 0 || ::stat(dir.path().c_str(), &saves) != 0 || shm.st_dev == saves.st_dev
            || ::access("/dev/shm", W_OK) != 0)
            GTEST_SKIP() << "no second file system for temporary files";
        char pattern[] = "/dev/shm/vesk-test-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        shmFolder.path = work = pattern;
    } else {
        besideTheSave = std::make_unique<ScratchDir>();
        work = besideTheSave->path();
    }
    const size_t blocks = encoded.blockStarts.size();

    // How long a few saves take, to spread the kills over them.
    long window = 0;
    {
        Helper helper(path, 4, work);
        ASSERT_TRUE(helper.await('L'));
        const auto loaded = std::chrono::steady_clock::now();
        ASSERT_EQ(helper.finish(), 0);
        const auto perSave = (std::chrono::steady_clock::now() - loaded) / 4;
        window = std::chrono::duration_cast<std::chrono::microseconds>(perSave).count() * 3 + 1;
    }

    std::mt19937 random(20261212u + GetParam());
    std::uniform_int_distribution<long> moment(0, window);
    int32_t lastMoney = 0;
    ASSERT_TRUE(isCompleteSave(path, blocks, &lastMoney));
    int kills = 0, saves = 0, backupEqualsSave = 0, leftBehind = 0;
    for (int i = 0; i < kKills; ++i) {
        {
            Helper helper(path, 0, work);
            if (!helper.await('L'))
                FAIL() << "the helper did not load the save after kill " << kills;
            ::usleep(useconds_t(moment(random)));
            helper.kill();
            ASSERT_EQ(helper.finish(), -SIGKILL);
            saves += helper.countSaves();
            ++kills;
        }
        int32_t money = 0;
        ASSERT_TRUE(isCompleteSave(path, blocks, &money)) << "after kill " << kills;
        EXPECT_GE(money, lastMoney) << "a finished save was lost";
        lastMoney = money;
        int32_t previous = 0;
        ASSERT_TRUE(isCompleteSave(backup, blocks, &previous)) << "after kill " << kills;
        EXPECT_TRUE(previous == money - 1 || previous == money) << previous << " beside " << money;
        backupEqualsSave += previous == money;
        leftBehind += filesIn(dir.path()).size() > 2;
        // The history holds only complete files, whenever the kill came.
        if (i % 10 == 9) {
            for (const HistoryEntry& entry : BackupHistory(path).entries())
                ASSERT_TRUE(isCompleteSave(entry.path, blocks)) << "after kill " << kills;
        }
    }
    const size_t staleFolders = workFoldersUnder(work, ::geteuid()).size();

    // The next program start removes what the killed ones left behind; its
    // own save removes leftovers beside the save, and its exit its own folder.
    Helper cleanUp(path, 1, work);
    EXPECT_EQ(cleanUp.finish(), 0);
    EXPECT_TRUE(workFoldersUnder(work, ::geteuid()).empty());
    EXPECT_EQ(filesIn(dir.path()), (std::vector<std::string>{"slot1.bak", "slot1.sav"}));
    EXPECT_TRUE(isCompleteSave(path, blocks));
    const std::vector<HistoryEntry> history = BackupHistory(path).entries();
    EXPECT_FALSE(history.empty());
    for (const HistoryEntry& entry : history)
        EXPECT_TRUE(isCompleteSave(entry.path, blocks)) << entry.path;
    if (!history.empty()) {
        EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(history[0].path).parent_path()), {}),
                  long(history.size()))
            << "a staging file was left in the history";
    }

    std::cout << "[ killed   ] " << kills << " kills, " << saves << " saves finished, " << backupEqualsSave
              << " kills between backup and replace, " << leftBehind << " with files left beside the save, "
              << staleFolders << " work folders left until the next start\n";
}

INSTANTIATE_TEST_SUITE_P(TemporaryFiles, KilledWhileSaving, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "OnAnotherFileSystem" : "BesideTheSave"; });

}  // namespace
