/*
 * Tests for the foundation's system layer: rTime date conversion and range limits, temporary file
 * names and the folders that hold them, per-process work folders, pattern-based directory listing,
 * tree removal, file moves and the temp-file lock. Several tests change the process environment
 * through ScopedEnvironment and build private trees in a ScratchDir, so each case leaves no trace
 * for the next. Temporary names come from the shared rWorkFolders instance, while the work folder
 * tests build their own rWorkFolders over a scratch base and rely on its scope end to remove what
 * it created.
 */
#include "rdirectory.h"
#include "rdosstrm.h"
#include "rsystem.h"
#include "rtime.h"
#include "scratchdir.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// One date and time, whether rTime::set accepts it, and the value it should yield. On a valid row
// a value of 0 means the value is not checked.
struct TimeCase {
    int y, mo, d, h, mi, s;
    bool valid;
    uint32_t value;
};

TEST(Time, ValidDatesAndTheirValues)
{
    const TimeCase cases[] = {
        {1901, 1, 1, 0, 0, 0, true, 0},
        {1901, 1, 2, 0, 0, 0, true, 86400},
        {1901, 1, 1, 1, 2, 3, true, 3723},
        {1904, 3, 1, 0, 0, 0, true, (365 * 3 + 31 + 29) * 86400u},
        {2004, 2, 29, 0, 0, 0, true, 0},  // value checked below
        {2003, 2, 29, 0, 0, 0, false, rTime::kInvalid},
        {2037, 1, 1, 0, 0, 0, false, rTime::kInvalid},
        {1900, 12, 31, 0, 0, 0, false, rTime::kInvalid},
        {2036, 12, 31, 23, 59, 59, true, 0},
        {2020, 13, 1, 0, 0, 0, false, rTime::kInvalid},
        {2020, 4, 31, 0, 0, 0, false, rTime::kInvalid},
        {2020, 4, 30, 24, 0, 0, false, rTime::kInvalid},
    };
    for (const TimeCase& c : cases) {
        rTime t;
        EXPECT_EQ(t.set(c.y, c.mo, c.d, c.h, c.mi, c.s), c.valid) << c.y << "-" << c.mo << "-" << c.d;
        // Invalid rows must report kInvalid; valid rows are compared only when a nonzero value is
        // given, so the 1901-01-01 row checks acceptance alone.
        if (!c.valid || c.value) {
            EXPECT_EQ(t.value(), c.value) << c.y << "-" << c.mo << "-" << c.d;
        }
    }
    // The leap day is a whole day long: 1 March 2004 is exactly 86400 seconds after 29 February.
    EXPECT_EQ(rTime(2004, 3, 1, 0, 0, 0).value() - rTime(2004, 2, 29, 0, 0, 0).value(), 86400u);
    EXPECT_GT(rTime(2036, 12, 31, 23, 59, 59).value(), rTime(2036, 12, 31, 23, 59, 58).value());
    // The largest accepted value stays below kInvalid, so a real time can never be mistaken for
    // the invalid marker.
    EXPECT_LT(rTime(2036, 12, 31, 23, 59, 59).value(), rTime::kInvalid);
}

TEST(TempFiles, NamesDifferInQuickSuccession)
{
    std::set<std::string> names;
    for (int i = 0; i < 200; ++i) {
        const rString name = tempFileName();
        // insert reports false on a repeated name, so all 200 names drawn in a tight loop must be
        // distinct.
        EXPECT_TRUE(names.insert(name.c_str()).second) << name.c_str();
        EXPECT_EQ(name.extension(), "tmp");
    }
    const rString work = rWorkFolders::instance().folder();
    ASSERT_FALSE(work.isEmpty());
    // rfind with position 0 matches only at the start, so this checks that the smallest name
    // begins with the work folder path.
    EXPECT_EQ(std::string(names.begin()->c_str()).rfind(work.c_str(), 0), 0u);
    struct stat info {};
    ASSERT_EQ(::stat(work.c_str(), &info), 0);
    // The work folder grants read, write and search to its owner only, and that owner is the
    // effective user.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(info.st_uid, ::geteuid());
}

TEST(TempFiles, BaseFolderIsPrivate)
{
    const rString base = tempFolder();
    ASSERT_FALSE(base.isEmpty());
    struct stat info {};
    // lstat does not follow links, so the base must itself be a directory, not a link to one, with
    // no group or other permission bits.
    ASSERT_EQ(::lstat(base.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 077, 0u);
}

// Sets environment variables for one scope (null unsets) and puts the old
// values back afterwards.
class ScopedEnvironment {
public:
    // The old value is read before the new one is set; an optional without a value records that
    // the variable was unset, which an empty string would not.
    ScopedEnvironment(std::initializer_list<std::pair<const char*, const char*>> values)
    {
        for (const auto& [name, value] : values) {
            const char* old = std::getenv(name);
            saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
            if (value)
                ::setenv(name, value, 1);
            else
                ::unsetenv(name);
        }
    }
    // Each saved variable is set back to its earlier value or unset again if it had none.
    ~ScopedEnvironment()
    {
        for (const auto& [name, value] : saved_) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }

private:
    // Name and earlier value per variable, in the order given to the constructor.
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Without a usable temporary directory or runtime folder the temporary files
// go to a private folder in the user's cache, and never to the current folder.
TEST(TempFiles, AnUnusableTemporaryDirectoryFallsBackToThePrivateCacheFolder)
{
    ScratchDir scratch;
    const std::string tmp = scratch.file("tmp");
    const std::string home = scratch.file("home");
    ASSERT_EQ(::mkdir(tmp.c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(home.c_str(), 0755), 0);
    // The per-user base is a link planted by someone else: never used.
    const std::string elsewhere = scratch.file("elsewhere");
    ASSERT_EQ(::mkdir(elsewhere.c_str(), 0777), 0);
    // The per-user base that tempFolder looks for under TMPDIR; here it is a link to a
    // world-writable folder, which must be refused.
    const std::string base = tmp + "/vesk-" + std::to_string(::geteuid());
    ASSERT_EQ(::symlink(elsewhere.c_str(), base.c_str()), 0);

    // The expected fallback: the program's folder under HOME's .cache, with a trailing slash.
    const std::string cache = home + "/.cache/VeskSaveEditor/";
    const std::string xdgCache = home + "/xdg-cache";
    struct Case {
        const char* what;
        const char* tmpdir;
        const char* cacheHome;
        std::string expected;
    } cases[] = {
        {"TMPDIR base is a link", tmp.c_str(), nullptr, cache},
        {"TMPDIR missing", "/nonexistent-vesk-tmp", nullptr, cache},
        {"XDG_CACHE_HOME wins over HOME", tmp.c_str(), xdgCache.c_str(), xdgCache + "/VeskSaveEditor/"},
    };
    for (const Case& c : cases) {
        // XDG_RUNTIME_DIR is unset in every case so the runtime folder is not an option and the
        // cache fallback is the only place left.
        ScopedEnvironment env{{"TMPDIR", c.tmpdir},
                              {"XDG_RUNTIME_DIR", nullptr},
                              {"HOME", home.c_str()},
                              {"XDG_CACHE_HOME", c.cacheHome}};
        // tempFolder is called after each environment change, so its result follows the variables
        // set for this case.
        EXPECT_EQ(std::string(tempFolder().c_str()), c.expected) << c.what;
        struct stat info {};
        // The fallback folder must exist as a real directory, not a link, with mode 0700.
        ASSERT_EQ(::lstat(c.expected.c_str(), &info), 0) << c.what;
        EXPECT_TRUE(S_ISDIR(info.st_mode)) << c.what;
        EXPECT_EQ(info.st_mode & 0777, 0700u) << c.what;
    }
    // Nothing was written through the planted link in any case.
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere));

    // The cache folder is checked like the base: a link there is refused too,
    // and with nothing usable left there is no temporary folder at all.
    const std::string badCache = scratch.file("badcache");
    ASSERT_EQ(::mkdir(badCache.c_str(), 0700), 0);
    ASSERT_EQ(::symlink(elsewhere.c_str(), (badCache + "/VeskSaveEditor").c_str()), 0);
    // Neither choice leaves a usable folder: the first cache holds a link in place of the program
    // folder, and the second is a relative path with HOME relative too.
    for (const char* cacheHome : {badCache.c_str(), "relative/cache"}) {
        ScopedEnvironment env{
            {"TMPDIR", tmp.c_str()}, {"XDG_RUNTIME_DIR", nullptr}, {"HOME", "relative"}, {"XDG_CACHE_HOME", cacheHome}};
        EXPECT_TRUE(tempFolder().isEmpty()) << cacheHome;
    }
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
}

// Something already under the work folder's name: a private folder is taken
// over, a planted link is removed without being followed.
TEST(WorkFolders, ANameAlreadyTakenIsCheckedNotFollowed)
{
    ScratchDir base;
    // The process's own folder name: its id as eight uppercase hex digits, so id 4660 gives
    // "00001234".
    const std::string own = base.file(rString::printf("%08X", unsigned(::getpid())).c_str());
    const std::string target = base.file("target");
    ASSERT_EQ(::mkdir(target.c_str(), 0755), 0);
    writeBytes(target + "/keep", "k");

    // Each kind of occupant is set up in turn; the service's teardown at the end of the inner
    // scope removes the name, so the next kind starts on a free name.
    for (const char* what : {"link to a folder", "plain file", "private folder"}) {
        if (std::string(what) == "link to a folder")
            ASSERT_EQ(::symlink(target.c_str(), own.c_str()), 0);
        else if (std::string(what) == "plain file")
            writeBytes(own, "planted");
        else
            ASSERT_EQ(::mkdir(own.c_str(), 0700), 0);
        {
            // The base is given with a trailing slash.
            rWorkFolders service(rPath((base.path() + "/").c_str()));
            service.startUp();
            ASSERT_TRUE(service.isActive()) << what;
            struct stat info {};
            ASSERT_EQ(::lstat(own.c_str(), &info), 0) << what;
            EXPECT_TRUE(S_ISDIR(info.st_mode)) << what;
            EXPECT_EQ(info.st_mode & 0777, 0700u) << what;
            // A scratch file in the folder makes the teardown remove a folder that is not empty.
            writeBytes(tempFileName(service.folder().c_str()).c_str(), "scratch");
        }
        EXPECT_FALSE(fileExists(own)) << what;
        EXPECT_EQ(readBytes(target + "/keep"), "k") << what;
        // The link's target keeps exactly its one file: neither startUp nor teardown reached into
        // it.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(target), {}), 1) << what;
    }
}

// Runs an rDirectory search for the pattern and attribute mask and returns the entry names sorted,
// so the order of directory reading does not matter.
std::vector<std::string> list(const std::string& pattern, uint32_t attributes)
{
    rDirectory search(rPath(pattern.c_str()), attributes);
    std::vector<std::string> names;
    while (search.next())
        names.push_back(search.entry().name.c_str());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(Directory, ListsFilesOrFoldersByPattern)
{
    ScratchDir dir;
    writeBytes(dir.file("A.SAV"), "1");
    writeBytes(dir.file("b.sav"), "22");
    writeBytes(dir.file("notes.txt"), "3");
    writeBytes(dir.file("README"), "4");
    ::mkdir(dir.file("c.sav").c_str(), 0755);

    // Matching ignores case: "*.sav" also takes A.SAV, and the folder c.sav is left out when only
    // files are asked for.
    EXPECT_EQ(list(dir.file("*.sav"), rDirectory::files), (std::vector<std::string>{"A.SAV", "b.sav"}));
    // Folder entries carry a trailing slash in their name.
    EXPECT_EQ(list(dir.file("*.sav"), rDirectory::folders), (std::vector<std::string>{"c.sav/"}));
    // "*.*" also matches README, which has no dot.
    EXPECT_EQ(list(dir.file("*.*"), rDirectory::files),
              (std::vector<std::string>{"A.SAV", "README", "b.sav", "notes.txt"}));
    // invertPattern keeps the files that do not match; the folder c.sav is still excluded by the
    // files mask.
    EXPECT_EQ(list(dir.file("*.sav"), rDirectory::files | rDirectory::invertPattern),
              (std::vector<std::string>{"README", "notes.txt"}));
    // A pattern in a folder that does not exist lists nothing.
    EXPECT_TRUE(list(dir.file("nowhere/*.sav"), rDirectory::files).empty());
}

TEST(Directory, EntriesCarryTimeAndSize)
{
    ScratchDir dir;
    writeBytes(dir.file("x.sav"), "12345");
    // The access time is left as it is (UTIME_OMIT); only the modification time is set.
    struct timespec times[2] = {{0, UTIME_OMIT}, {0, 0}};
    struct tm local {};
    local.tm_year = 2020 - 1900;
    // tm_mon counts from 0, so 5 is June; tm_isdst of -1 lets mktime decide whether summer time
    // applies.
    local.tm_mon = 5;
    local.tm_mday = 15;
    local.tm_hour = 10;
    local.tm_min = 20;
    local.tm_sec = 30;
    local.tm_isdst = -1;
    times[1].tv_sec = mktime(&local);
    ASSERT_EQ(::utimensat(AT_FDCWD, dir.file("x.sav").c_str(), times, 0), 0);

    rDirectory search(rPath(dir.file("*.sav").c_str()), rDirectory::files);
    ASSERT_TRUE(search.next());
    EXPECT_EQ(search.entry().size, 5u);
    // The entry time matches an rTime built from the same local clock reading, so entry times are
    // in local time.
    EXPECT_EQ(search.entry().time.value(), rTime(2020, 6, 15, 10, 20, 30).value());
    // fullPath joins the folder of the search pattern with the entry name.
    EXPECT_EQ(std::string(search.fullPath(search.entry()).c_str()), dir.file("x.sav"));
}

TEST(Folders, RemoveTreeTakesEverythingButFollowsNoLink)
{
    ScratchDir dir;
    const std::string tree = dir.file("tree");
    const std::string outside = dir.file("outside");
    ASSERT_TRUE(createPath((tree + "/one/two").c_str()));
    ::mkdir(outside.c_str(), 0755);
    writeBytes(tree + "/top.txt", "t");
    writeBytes(tree + "/one/mid", "m");
    writeBytes(tree + "/one/two/deep.sav", "d");
    writeBytes(outside + "/precious.sav", "keep me");
    // One link to a folder outside the tree and one to a file outside it; removeTree must delete
    // the links, not what they point at.
    ASSERT_EQ(::symlink(outside.c_str(), (tree + "/one/link").c_str()), 0);
    ASSERT_EQ(::symlink((outside + "/precious.sav").c_str(), (tree + "/file-link").c_str()), 0);

    EXPECT_TRUE(removeTree(tree.c_str()));
    EXPECT_FALSE(fileExists(tree));
    EXPECT_EQ(readBytes(outside + "/precious.sav"), "keep me");

    // A link given as the tree itself is not walked either.
    const std::string link = dir.file("link-to-outside");
    ASSERT_EQ(::symlink(outside.c_str(), link.c_str()), 0);
    // A link named as the root is refused, with or without a trailing slash, and its target is
    // left whole.
    EXPECT_FALSE(removeTree(link.c_str()));
    EXPECT_FALSE(removeTree((link + "/").c_str()));
    EXPECT_TRUE(fileExists(outside + "/precious.sav"));
}

TEST(Folders, MoveFileReplacesTheTarget)
{
    ScratchDir dir;
    writeBytes(dir.file("a"), "new");
    writeBytes(dir.file("b"), "old");
    // An existing target is replaced by the source's content and the source name is gone.
    EXPECT_TRUE(moveFile(dir.file("a").c_str(), dir.file("b").c_str()));
    EXPECT_EQ(readBytes(dir.file("b")), "new");
    EXPECT_FALSE(fileExists(dir.file("a")));
    // The source no longer exists, so the move fails.
    EXPECT_FALSE(moveFile(dir.file("a").c_str(), dir.file("c").c_str()));
}

// A process id that surely does not run: a child that has already ended.
uint32_t deadPid()
{
    // The child exits at once; waitpid reaps it, so its id no longer names a running child of this
    // process.
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    int status = 0;
    waitpid(child, &status, 0);
    return uint32_t(child);
}

TEST(WorkFolders, StartUpRemovesOnlyTheFoldersOfDeadProcesses)
{
    ScratchDir base;
    const std::string dead = base.file(rString::printf("%08X", deadPid()).c_str());
    // The parent process is running, so its folder must survive startUp.
    const std::string live = base.file(rString::printf("%08X", unsigned(::getppid())).c_str());
    // Names that are not exactly eight hex digits: a word, seven digits, a non-hex G and nine
    // digits. startUp must leave them alone.
    const std::string foreign[] = {base.file("notes"), base.file("1234567"), base.file("0000000G"),
                                   base.file("123456789")};
    for (const std::string& folder : {dead, live})
        ASSERT_TRUE(createPath((folder + "/inner").c_str()));
    for (const std::string& folder : foreign)
        ::mkdir(folder.c_str(), 0700);
    // A file two levels down, so removing the dead process's folder has to remove its contents
    // recursively.
    writeBytes(dead + "/inner/scratch.tmp", "x");
    // A link named like a dead process's folder is never followed.
    const std::string target = base.file("target");
    ::mkdir(target.c_str(), 0700);
    writeBytes(target + "/keep", "k");
    ::symlink(target.c_str(), base.file(rString::printf("%08X", deadPid()).c_str()).c_str());

    {
        rWorkFolders service(rPath((base.path() + "/").c_str()));
        service.startUp();
        EXPECT_FALSE(fileExists(dead));
        EXPECT_TRUE(fileExists(live + "/inner"));
        for (const std::string& folder : foreign)
            EXPECT_TRUE(fileExists(folder)) << folder;
        EXPECT_TRUE(fileExists(target + "/keep"));

        const std::string own = service.folder().c_str();
        // The service's own folder is the base plus this process's id in eight hex digits, with a
        // trailing slash.
        EXPECT_EQ(own, base.file(rString::printf("%08X", unsigned(::getpid())).c_str()) + "/");
        EXPECT_TRUE(fileExists(own));
        const rString scratch = tempFileName(own.c_str());
        writeBytes(scratch.c_str(), "s");
    }
    // Finishing removes the process's own folder with its files.
    EXPECT_FALSE(fileExists(base.file(rString::printf("%08X", unsigned(::getpid())).c_str())));
    EXPECT_TRUE(fileExists(live));
}

TEST(WorkFolders, NamesOfWorkFolders)
{
    // A work folder name is exactly eight hex digits, in either case.
    EXPECT_TRUE(rWorkFolders::isWorkFolderName("0000ABCD"));
    EXPECT_TRUE(rWorkFolders::isWorkFolderName("0000abcd"));
    EXPECT_FALSE(rWorkFolders::isWorkFolderName("0000ABC"));
    EXPECT_FALSE(rWorkFolders::isWorkFolderName("0000ABCDE"));
    EXPECT_FALSE(rWorkFolders::isWorkFolderName("0000ABCG"));
    EXPECT_FALSE(rWorkFolders::isWorkFolderName(""));
}

TEST(TempFileLock, IsTakenAndGivenBack)
{
    {
        rTempFileLock lock;
        EXPECT_TRUE(lock.locked());
    }
    // A second lock succeeds after the first went out of scope, so destroying the lock gives it
    // back.
    rTempFileLock again;
    EXPECT_TRUE(again.locked());
}

}  // namespace
