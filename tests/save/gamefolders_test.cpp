// The game-folder search on a fake home folder built here: the documents
// folder of user-dirs.dirs, Wine prefixes of the launchers, Proton prefixes
// in every Steam library (Flatpak Steam included), links that loop or lead to
// the root, folders that cannot be read and files where folders belong.
#include "gamefolders.h"
#include "samplegen/fakehome.h"
#include "scratchdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The game folder's name, which every stub and every expected path ends in; it is Cyrillic, so
// paths with non-ASCII names run through the whole search.
const std::string kGame = "Веск";
constexpr int64_t kDay = 86400;
// A Unix time in seconds; stubs get kBase plus a whole number of kDay, so each folder's newest
// save has its own time and the checks on newest can tell the folders apart.
constexpr int64_t kBase = 1'700'000'000;

// create_directories accepts folders that already exist and throws on any other failure, so a
// setup that cannot build its tree ends the test.
void mkdirs(const std::string& path)
{
    fs::create_directories(path);
}

// The parent is made first because symlink() fails without it; the target need not exist, which
// the looping pair of links relies on. A failed ASSERT here ends only this helper, not the calling
// test.
void symlinkTo(const std::string& target, const std::string& link)
{
    mkdirs(fs::path(link).parent_path());
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0) << link;
}

// Pairs each found path with its origin as text, in search order; passing home lets originText
// write it as "~", matching the expected strings.
std::vector<std::pair<std::string, std::string>> pathsAndOrigins(const GameFolderSearch& search,
                                                                 const std::string& home)
{
    std::vector<std::pair<std::string, std::string>> found;
    for (const GameFolder& f : search.folders)
        found.emplace_back(f.path, originText(f.origin, home));
    return found;
}

// Every name under root (links not followed) with its last-write time.
std::vector<std::pair<std::string, int64_t>> treeSnapshot(const std::string& root)
{
    std::vector<std::pair<std::string, int64_t>> entries;
    std::error_code ec;
    // Directory links are not followed, so the loop, self and root links are listed but never
    // walked; skip_permission_denied passes over the locked bottle, and the error_code form ends
    // the loop on an error instead of throwing.
    for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        // lstat gives a link's own time, not its target's; info starts zeroed, so an entry lstat
        // cannot read is recorded with time 0.
        struct stat info {};
        ::lstat(it->path().c_str(), &info);
        entries.emplace_back(it->path().string(), int64_t(info.st_mtime));
    }
    return entries;
}

// Environment variables set for one test and put back afterwards.
class EnvironmentOverride {
public:
    // The value in place before this call is recorded first; a name set twice is recorded twice,
    // and the destructor's reverse walk leaves the oldest value in place last.
    void set(const char* name, const std::string& value)
    {
        const char* old = std::getenv(name);
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        ::setenv(name, value.c_str(), 1);
    }
    ~EnvironmentOverride()
    {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            // A variable that did not exist before is removed again, not left set to an empty
            // string.
            if (it->second)
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                ::unsetenv(it->first.c_str());
        }
    }

private:
    // Each name with its earlier value, or nullopt when it was unset.
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Each test gets a fresh home inside a scratch folder; the search reads only the environment, so
// HOME and the XDG and Wine variables decide where it looks.
class FakeHome : public ::testing::Test {
protected:
    void SetUp() override
    {
        home = dir.path() + "/home";
        mkdirs(home);
        env.set("HOME", home);
        env.set("XDG_CONFIG_HOME", home + "/.config");
        // A prefix name with a space; the search must list it as "~/custom prefix" right after the
        // documents folders.
        env.set("WINEPREFIX", home + "/custom prefix");
    }
    // TearDown runs before the members are destroyed, so permissions come back before the scratch
    // folder is removed.
    void TearDown() override
    {
        // Let the scratch folder go away with what was locked.
        for (const std::string& path : locked)
            ::chmod(path.c_str(), 0755);
    }

    // Writes a game folder with the given number of saves, the newest dated newest; a failure ends
    // only this helper.
    void stub(const std::string& gameFolder, int saves, int64_t newest)
    {
        ASSERT_TRUE(samplegen::writeGameFolderStub(gameFolder, saves, newest)) << gameFolder;
    }
    // Mode 0 keeps a non-root user from listing or entering the folder; the path is kept for
    // TearDown.
    void lock(const std::string& path)
    {
        ::chmod(path.c_str(), 0);
        locked.push_back(path);
    }
    // fromEnvironment is read at call time, so it sees the variables SetUp set.
    GameFolderSearch search() const { return findGameFolders(GameFolderSearchPlaces::fromEnvironment()); }

    ScratchDir dir;
    EnvironmentOverride env;
    std::string home;
    std::vector<std::string> locked;
};

}  // namespace

TEST_F(FakeHome, FindsEveryPlaceOnceWithItsOriginInSearchOrder)
{
    // The desktop names the documents folder differently; ~/Documents has a
    // game folder without saves.
    mkdirs(home + "/.config");
    // With user-dirs.dirs naming "$HOME/Мои файлы", that folder is the documents folder;
    // ~/Documents is not in the expected list.
    writeBytes(home + "/.config/user-dirs.dirs",
               "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
               "XDG_DOCUMENTS_DIR=\"$HOME/Мои файлы\"\n");
    stub(home + "/Мои файлы/" + kGame, 2, kBase);
    mkdirs(home + "/Documents/" + kGame + "/Save");
    writeBytes(home + "/Documents/" + kGame + "/Save/readme.txt", "no saves here");

    // Wine: $WINEPREFIX, ~/.wine (whose second user's Documents is a link to
    // the desktop's documents folder), Lutris and Bottles.
    stub(home + "/custom prefix/drive_c/users/me/Мои документы/" + kGame, 1, kBase + kDay);
    // The one stub with three saves, checked below as folders[2].
    stub(home + "/.wine/drive_c/users/me/Documents/" + kGame, 3, kBase + 2 * kDay);
    // A second way to the documents game folder; it must appear once, under its Documents origin.
    symlinkTo(home + "/Мои файлы", home + "/.wine/drive_c/users/other/Documents");
    stub(home + "/Games/vesk/drive_c/users/me/My Documents/" + kGame, 1, kBase + 3 * kDay);
    stub(home + "/.local/share/bottles/bottles/Vesk/drive_c/users/me/Documents/" + kGame, 1, kBase + 4 * kDay);
    stub(home + "/.var/app/com.usebottles.bottles/data/bottles/bottles/Vesk/drive_c/users/me/Documents/" + kGame, 1,
         kBase);
    stub(home + "/Games/Heroic/Prefixes/default/Vesk/drive_c/users/me/Documents/" + kGame, 1, kBase);

    // Links that must not lead anywhere twice or forever: a loop, the root,
    // a second name of the Lutris prefix.
    symlinkTo(home + "/Games/loop-b", home + "/Games/loop-a");
    symlinkTo(home + "/Games/loop-a", home + "/Games/loop-b");
    symlinkTo(home + "/Games", home + "/Games/self");
    symlinkTo("/", home + "/Games/root");
    // A second name for ~/Games/vesk; only the real prefix may be listed.
    symlinkTo(home + "/Games/vesk", home + "/Games/zz-alias");
    // A prefix that is a file, and one that cannot be read.
    mkdirs(home + "/.PlayOnLinux/wineprefix");
    writeBytes(home + "/.PlayOnLinux/wineprefix/not-a-prefix", "file");
    stub(home + "/.local/share/bottles/bottles/Locked/drive_c/users/me/Documents/" + kGame, 1, kBase);
    // Unreadable unless running as root; see the geteuid check below.
    lock(home + "/.local/share/bottles/bottles/Locked");

    // Steam: ~/.steam/steam is a link to ~/.local/share/Steam, whose list
    // names a second library; the Flatpak Steam has a library of its own.
    const std::string steam = home + "/.local/share/Steam";
    // Outside home, so its origin text shows the full path rather than "~".
    const std::string second = dir.path() + "/SteamLibrary";
    stub(steam + "/steamapps/compatdata/1001/pfx/drive_c/users/steamuser/Documents/" + kGame, 1, kBase + 5 * kDay);
    stub(second + "/steamapps/compatdata/2002/pfx/drive_c/users/steamuser/My Documents/" + kGame, 1, kBase + 6 * kDay);
    // The list names both the main library and the second one; the second is only reachable
    // through this list.
    ASSERT_TRUE(samplegen::writeLibraryFolders(steam, {steam, second}));
    // App 1001 is expected under "~/.steam/steam", the name the search meets first; its other name
    // under ~/.local/share/Steam must not list it again.
    symlinkTo(steam, home + "/.steam/steam");
    const std::string flatpak = home + "/.var/app/com.valvesoftware.Steam/.local/share/Steam";
    stub(flatpak + "/steamapps/compatdata/3003/pfx/drive_c/users/steamuser/Documents/" + kGame, 1, kBase + 7 * kDay);
    // A game folder elsewhere in a prefix is not looked for.
    stub(steam + "/steamapps/compatdata/1001/pfx/drive_c/" + kGame, 1, kBase);

    const auto before = treeSnapshot(dir.path());
    const GameFolderSearch result = search();
    // Equal snapshots mean no name was created or removed and no last-write time changed during
    // the search.
    EXPECT_EQ(treeSnapshot(dir.path()), before);  // nothing written, nothing touched

    // The order is the search order: documents, the Wine prefixes, Lutris, both Bottles, Heroic,
    // then each Steam library.
    std::vector<std::pair<std::string, std::string>> expected = {
        {home + "/Мои файлы/" + kGame, "Documents"},
        {home + "/custom prefix/drive_c/users/me/Мои документы/" + kGame, "Wine prefix ~/custom prefix"},
        {home + "/.wine/drive_c/users/me/Documents/" + kGame, "Wine prefix ~/.wine"},
        {home + "/Games/vesk/drive_c/users/me/My Documents/" + kGame, "Lutris prefix ~/Games/vesk"},
        {home + "/.local/share/bottles/bottles/Vesk/drive_c/users/me/Documents/" + kGame,
         "Bottles prefix ~/.local/share/bottles/bottles/Vesk"},
        {home + "/.var/app/com.usebottles.bottles/data/bottles/bottles/Vesk/drive_c/users/me/Documents/" + kGame,
         "Bottles prefix ~/.var/app/com.usebottles.bottles/data/bottles/bottles/Vesk"},
        {home + "/Games/Heroic/Prefixes/default/Vesk/drive_c/users/me/Documents/" + kGame,
         "Heroic prefix ~/Games/Heroic/Prefixes/default/Vesk"},
        {home + "/.steam/steam/steamapps/compatdata/1001/pfx/drive_c/users/steamuser/Documents/" + kGame,
         "Proton, library ~/.steam/steam, app 1001"},
        {second + "/steamapps/compatdata/2002/pfx/drive_c/users/steamuser/My Documents/" + kGame,
         "Proton, library " + second + ", app 2002"},
        {flatpak + "/steamapps/compatdata/3003/pfx/drive_c/users/steamuser/Documents/" + kGame,
         "Proton, library ~/.var/app/com.valvesoftware.Steam/.local/share/Steam, app 3003"},
    };
    // Permissions do not hold back the superuser: then the locked prefix is
    // simply read.
    if (::geteuid() == 0)
        expected.insert(expected.begin() + 4,
                        {home + "/.local/share/bottles/bottles/Locked/drive_c/users/me/Documents/" + kGame,
                         "Bottles prefix ~/.local/share/bottles/bottles/Locked"});
    // Index 4 puts the locked bottle ahead of the Vesk bottle, inside the Bottles part of the
    // list.
    EXPECT_EQ(pathsAndOrigins(result, home), expected);

    ASSERT_FALSE(result.folders.empty());
    // The documents game folder's two saves, the newest at kBase.
    EXPECT_EQ(result.folders[0].saveCount, 2u);
    EXPECT_EQ(result.folders[0].newest, kBase);
    EXPECT_EQ(result.folders[2].saveCount, 3u);
    EXPECT_EQ(result.folders[2].newest, kBase + 2 * kDay);
    // The last folder is the Flatpak Steam one.
    EXPECT_EQ(result.folders.back().origin.appId, "3003");
    // The library only the list names is among the places searched.
    EXPECT_NE(
        std::find(result.searched.begin(), result.searched.end(),
                  second + "/steamapps/compatdata/*/pfx/drive_c/users/steamuser/{Documents,My Documents,Мои документы}/"
                      + kGame),
        result.searched.end());
}

TEST_F(FakeHome, TheSearchedPlacesAreNamedWhenNothingIsFound)
{
    // No user-dirs.dirs here, so both ~/Documents and ~/Документы are searched.
    const GameFolderSearch result = search();
    EXPECT_TRUE(result.folders.empty());
    const std::vector<std::string> expectedStarts = {
        "~/Documents/" + kGame,
        "~/Документы/" + kGame,
        "~/custom prefix/drive_c/users/*/",
        "~/.wine/drive_c/users/*/",
        "~/Games/*/drive_c/users/*/",
        "~/.local/share/bottles/bottles/*/",
        "~/.var/app/com.usebottles.bottles/data/bottles/bottles/*/",
        "~/Games/Heroic/Prefixes/*/",
        "~/Games/Heroic/Prefixes/default/*/",
        "~/.PlayOnLinux/wineprefix/*/",
        "~/.steam/steam/steamapps/compatdata/*/pfx/drive_c/users/steamuser/",
        "~/.steam/steam/steamapps/libraryfolders.vdf",
        "~/.local/share/Steam/steamapps/compatdata/*/pfx/drive_c/users/steamuser/",
        "~/.local/share/Steam/steamapps/libraryfolders.vdf",
        "~/.var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/compatdata/*/pfx/drive_c/users/steamuser/",
        "~/.var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/libraryfolders.vdf",
    };
    // The sizes must match before indexing; each entry then only has to start with its prefix
    // (rfind from position 0 returns 0 only then).
    ASSERT_EQ(result.searched.size(), expectedStarts.size());
    for (size_t i = 0; i < expectedStarts.size(); ++i)
        EXPECT_EQ(result.searched[i].rfind(expectedStarts[i], 0), 0u) << result.searched[i];
}

TEST_F(FakeHome, GivenAndRememberedFoldersComeFirstEvenWithoutSaves)
{
    stub(home + "/Documents/" + kGame, 1, kBase);
    // A game folder with no saves, which is still listed because it is given.
    stub(dir.path() + "/elsewhere/" + kGame, 0, kBase);
    GameFolderSearchPlaces places = GameFolderSearchPlaces::fromEnvironment();
    // The given folder named by its Save folder; the remembered one is the
    // documents folder's game folder, listed once.
    places.givenFolder = dir.path() + "/elsewhere/" + kGame + "/Save/";
    places.rememberedFolder = home + "/Documents/" + kGame;
    const GameFolderSearch result = findGameFolders(places);
    // Two folders, not three: the remembered folder is also the documents folder and is listed
    // once.
    ASSERT_EQ(result.folders.size(), 2u);
    EXPECT_EQ(result.folders[0].path, dir.path() + "/elsewhere/" + kGame);
    EXPECT_EQ(result.folders[0].origin.kind, GameFolderOrigin::given);
    EXPECT_EQ(result.folders[0].namedBy, GameFolder::given);
    EXPECT_EQ(result.folders[0].saveCount, 0u);
    // The remembered folder keeps its place and tells where it lies.
    EXPECT_EQ(result.folders[1].path, home + "/Documents/" + kGame);
    EXPECT_EQ(result.folders[1].origin.kind, GameFolderOrigin::documents);
    EXPECT_EQ(result.folders[1].namedBy, GameFolder::remembered);

    // Named twice: given wins.
    places.rememberedFolder = places.givenFolder;
    const GameFolderSearch twice = findGameFolders(places);
    ASSERT_EQ(twice.folders.size(), 2u);
    EXPECT_EQ(twice.folders[0].namedBy, GameFolder::given);
    // The documents folder keeps its place but is now named by nobody, since both names went to
    // the other folder.
    EXPECT_EQ(twice.folders[1].namedBy, GameFolder::nobody);

    // A remembered folder that is gone is left out.
    places.givenFolder.clear();
    places.rememberedFolder = dir.path() + "/gone";
    const GameFolderSearch later = findGameFolders(places);
    // The missing remembered folder adds nothing; only the documents folder found by the search
    // remains.
    ASSERT_EQ(later.folders.size(), 1u);
    EXPECT_EQ(later.folders[0].origin.kind, GameFolderOrigin::documents);
    EXPECT_EQ(later.folders[0].namedBy, GameFolder::nobody);
}

TEST_F(FakeHome, BadSteamListsAndOddNamesNeverStopTheSearch)
{
    const std::string steam = home + "/.local/share/Steam";
    const std::string listed = dir.path() + "/Listed";
    stub(listed + "/steamapps/compatdata/7/pfx/drive_c/users/steamuser/Documents/" + kGame, 1, kBase);
    mkdirs(steam + "/steamapps");
    // Too big to be read: the library it names is left out, the folder
    // Steam runs from is still searched.
    std::string huge = "\"libraryfolders\" { \"0\" { \"path\" \"" + listed + "\" } }\n";
    // 2 << 20 is 2,097,152 spaces, making the list over two mebibytes.
    huge += std::string(2 << 20, ' ');
    writeBytes(steam + "/steamapps/libraryfolders.vdf", huge);
    stub(steam + "/steamapps/compatdata/1/pfx/drive_c/users/steamuser/Documents/" + kGame, 1, kBase);
    // A FIFO where the Flatpak Steam keeps its list is never waited on.
    const std::string flatpak = home + "/.var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps";
    mkdirs(flatpak);
    // A plain blocking open of a FIFO for reading waits for a writer, so a search opening it that
    // way would hang this test.
    ASSERT_EQ(::mkfifo((flatpak + "/libraryfolders.vdf").c_str(), 0600), 0);
    // A prefix whose name is not UTF-8 is found under its own bytes.
    const std::string oddName = home + "/Games/\xff\xfe-prefix";
    stub(oddName + "/drive_c/users/\xc0\xc1/Documents/" + kGame, 1, kBase);

    const GameFolderSearch result = search();
    // The odd Lutris prefix and Steam app 1; the library named only by the oversized list is
    // absent.
    ASSERT_EQ(result.folders.size(), 2u);
    EXPECT_EQ(result.folders[0].path, oddName + "/drive_c/users/\xc0\xc1/Documents/" + kGame);
    EXPECT_EQ(result.folders[1].origin.appId, "1");
}

TEST(SteamLibraryList, ReadsBothLayoutsAndSurvivesBrokenText)
{
    // Each case's library list is in file order, with trailing slashes removed, as "/mnt/games/"
    // shows.
    const struct {
        const char* name;
        std::string text;
        std::vector<std::string> libraries;
    } cases[] = {
        {"current",
         "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"/home/u/.local/share/Steam\"\n"
         "\t\t\"apps\" { \"10\" \"5\" }\n\t}\n\t\"1\" { \"path\" \"/mnt/games/\" }\n}\n",
         {"/home/u/.local/share/Steam", "/mnt/games"}},
        {"old",
         "\"LibraryFolders\"\n{\n\t\"TimeNextStatsReport\"\t\"1\"\n\t\"ContentStatsID\"\t\"-1\"\n"
         "\t\"1\"\t\t\"/mnt/old\"\n}\n",
         {"/mnt/old"}},
        {"comments and escapes",
         "// header\n\"libraryfolders\" { \"0\" { \"path\" \"/a \\\"b\\\"\\\\c\" } }",
         {"/a \"b\"\\c"}},
        {"relative paths and Windows paths ignored",
         "\"libraryfolders\" { \"0\" { \"path\" \"games\" } \"1\" { \"path\" \"D:\\\\Steam\" } }",
         {}},
        {"a path key elsewhere ignored",
         "\"libraryfolders\" { \"path\" \"/top\" \"0\" { \"x\" { \"path\" \"/deep\" } } }",
         {}},
        {"unterminated string", "\"libraryfolders\" { \"0\" { \"path\" \"/ok\" } \"1\" { \"path\" \"/cut", {"/ok"}},
        {"too many closing braces", "} } \"libraryfolders\" { \"0\" { \"path\" \"/x\" } }", {}},
        {"nothing", "", {}},
        {"binary", std::string("\0\xff{{{\"\0", 7), {}},
    };
    // Relative and drive-letter paths give nothing, a path key outside a numbered entry is
    // ignored, text cut off keeps the paths read so far, and stray closing braces void the whole
    // list.
    for (const auto& c : cases)
        EXPECT_EQ(steamLibrariesIn(c.text), c.libraries) << c.name;
}

TEST(SteamLibraryList, DeepNestingEndsWithoutLibraries)
{
    // 100000 unclosed levels; the parser has to finish and return an empty list whatever its
    // depth.
    std::string deep = "\"k\" ";
    for (int i = 0; i < 100000; ++i)
        deep += "{ \"k\" ";
    EXPECT_TRUE(steamLibrariesIn(deep).empty());
}

TEST(UserDirs, TheDocumentsFolderAsTheDesktopNamesIt)
{
    // documentsFolderIn takes the home folder as an argument, so "$HOME" is replaced by "/home/u"
    // without reading the environment.
    const struct {
        const char* name;
        const char* text;
        const char* documents;
    } cases[] = {
        {"home relative", "XDG_DOCUMENTS_DIR=\"$HOME/Документы\"\n", "/home/u/Документы"},
        {"absolute", "XDG_DOCUMENTS_DIR=\"/data/docs/\"", "/data/docs"},
        {"escaped quote", "XDG_DOCUMENTS_DIR=\"$HOME/my \\\"docs\\\"\"", "/home/u/my \"docs\""},
        {"commented out", "# XDG_DOCUMENTS_DIR=\"$HOME/x\"\n", ""},
        {"the last line wins", "XDG_DOCUMENTS_DIR=\"$HOME/a\"\nXDG_DOCUMENTS_DIR=\"$HOME/b\"\n", "/home/u/b"},
        {"relative is refused", "XDG_DOCUMENTS_DIR=\"docs\"", ""},
        {"$HOMEWORK is no home", "XDG_DOCUMENTS_DIR=\"$HOMEWORK\"", ""},
        {"unquoted", "XDG_DOCUMENTS_DIR=$HOME/x", ""},
        {"other keys", "XDG_MUSIC_DIR=\"$HOME/Music\"", ""},
    };
    // An empty string means no usable documents folder; "$HOME" counts only when followed by a
    // slash or the end, and only quoted values are read.
    for (const auto& c : cases)
        EXPECT_EQ(documentsFolderIn(c.text, "/home/u"), c.documents) << c.name;
}

TEST(GameFolderFor, AFolderStandsForTheGameFolderItBelongsTo)
{
    // Cases: the game folder, its Save and Autosave subfolders, a folder holding it, a lowercase
    // save folder, a missing path and a bare relative name.
    ScratchDir dir;
    const std::string game = dir.path() + "/" + kGame;
    samplegen::writeGameFolderStub(game, 1, kBase);
    mkdirs(dir.path() + "/docs/" + kGame + "/Save");
    // A lowercase "save" folder with no game files; it still maps to its parent.
    mkdirs(dir.path() + "/loose/save");
    const struct {
        std::string in, out;
    } cases[] = {
        {game, game},
        {game + "/", game},
        {game + "/Save", game},
        {game + "/Autosave//", game},
        {dir.path() + "/loose/save", dir.path() + "/loose"},  // any letter case
        {dir.path() + "/docs", dir.path() + "/docs/" + kGame},
        {dir.path() + "/missing", dir.path() + "/missing"},
        {"Save", "."},
    };
    // A path that does not exist comes back unchanged, while the bare relative "Save" maps to "."
    // as its parent.
    for (const auto& c : cases)
        EXPECT_EQ(gameFolderFor(c.in), c.out) << c.in;
}
