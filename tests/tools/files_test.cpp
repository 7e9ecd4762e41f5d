// The demo folder, the shipped settings file and the command-line program.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "samplegen/samplegen.h"
#include "savewalk.h"
#include "support.h"

using namespace samplegen;
namespace fs = std::filesystem;

namespace {

// Returns the modification time in whole seconds, or -1 when stat fails, so a missing file never
// matches a planned time; the nanosecond part of st_mtim is dropped, so times are compared at
// second precision only.
int64_t mtimeOf(const std::string& path)
{
    struct stat st {};
    if (stat(path.c_str(), &st) != 0)
        return -1;
    return st.st_mtim.tv_sec;
}

// Files of a folder, newest first, as a load dialog would list them.
std::vector<std::string> newestFirst(const std::string& dir)
{
    std::vector<std::pair<int64_t, std::string>> files;
    for (const auto& e : fs::directory_iterator(dir))
        files.emplace_back(mtimeOf(e.path().string()), e.path().filename().string());
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::string> names;
    for (const auto& f : files)
        names.push_back(f.second);
    return names;
}

// Runs the generator named by VESK_SAMPLE_GEN through the shell with stdout and stderr discarded,
// and returns its exit code, or -1 when the process did not end with a normal exit, for example
// when killed by a signal.
int run(const std::string& args)
{
    int status = std::system((std::string(VESK_SAMPLE_GEN) + " " + args + " >/dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

// Writes the demo folder with seed 1 into a temporary directory, then checks the listing order,
// the file times and what the loader makes of each file.
TEST(DemoFolder, FilesAreListedNewestFirstInThePlannedOrder)
{
    support::TempDir tmp;
    const std::string dir = tmp.path() + "/demo";
    ASSERT_TRUE(writeDemoFolder(dir, 1));

    const std::vector<DemoFile> plan = demoFolderPlan();
    std::set<std::string> titles;
    std::set<int64_t> times;
    // The expected list keeps the plan's own order for that folder, so the plan must already be
    // newest first within each folder.
    for (const char* folder : {"Save", "Autosave"}) {
        SCOPED_TRACE(folder);
        std::vector<std::string> expected;
        for (const DemoFile& f : plan)
            if (f.folder == folder)
                expected.push_back(f.fileName);
        EXPECT_EQ(newestFirst(dir + "/" + folder), expected);
        // This fails when the names happen to sort ascending or descending, so a match above shows
        // the listing follows the times rather than the names.
        EXPECT_FALSE(std::is_sorted(expected.begin(), expected.end())
                     || std::is_sorted(expected.rbegin(), expected.rend()))
            << "name order differs from time order";
    }
    for (const DemoFile& f : plan) {
        SCOPED_TRACE(f.fileName);
        const std::string path = dir + "/" + f.folder + "/" + f.fileName;
        // Each file's time must equal the plan's value to the second, which is what mtimeOf can
        // see.
        EXPECT_EQ(mtimeOf(path), f.mtime);
        const walk::Bytes bytes = support::readFile(path);
        const walk::Loaded r = walk::load(bytes, support::shippedHumans());
        // Entries not marked as saves must be refused as NotASave; they get no title, time or
        // location checks.
        if (!f.isSave) {
            EXPECT_EQ(r.outcome, walk::Outcome::NotASave);
            continue;
        }
        ASSERT_EQ(r.outcome, walk::Outcome::Loaded) << walk::toString(r.outcome);
        EXPECT_EQ(r.layout.title, f.title);
        EXPECT_EQ(r.layout.mapName, f.mapName);
        // insert reports false for a repeat, so this check and the one on the time key require
        // every save's title and time to be unique.
        EXPECT_TRUE(titles.insert(f.title).second) << "titles differ";
        const uint16_t* t = r.layout.savedAt;
        // Packs year, month, day, hour, minute and second into one number; savedAt index 2 is the
        // day of week and index 7 the milliseconds, both left out. The radices 13, 32, 24, 60 and
        // 60 each exceed their field's range, so distinct times give distinct keys.
        const int64_t key = ((((int64_t{t[0]} * 13 + t[1]) * 32 + t[3]) * 24 + t[4]) * 60 + t[5]) * 60 + t[6];
        EXPECT_TRUE(times.insert(key).second) << "save times differ";
        // The save's map name, turned into a key, must be listed in the settings section
        // "locations".
        EXPECT_TRUE(support::shippedIni().get("locations", locationKey(f.mapName))) << f.mapName;
    }
    // The plan must hold exactly five entries in the Save folder.
    EXPECT_EQ(std::count_if(plan.begin(), plan.end(), [](const DemoFile& f) { return f.folder == "Save"; }), 5);
}

// Writing the folder a second time over a changed file must bring back both the bytes and the
// planned times.
TEST(DemoFolder, WritingAgainGivesTheSameFiles)
{
    support::TempDir tmp;
    const std::string dir = tmp.path() + "/demo";
    ASSERT_TRUE(writeDemoFolder(dir, 3));
    std::vector<walk::Bytes> first;
    for (const DemoFile& f : demoFolderPlan())
        first.push_back(support::readFile(dir + "/" + f.folder + "/" + f.fileName));
    // Touch one file; writing again restores its bytes and time.
    const DemoFile f0 = demoFolderPlan()[1];
    // Three bytes replace the file's contents, and the write also gives it a new modification
    // time.
    ASSERT_TRUE(writeFile(dir + "/" + f0.folder + "/" + f0.fileName, {1, 2, 3}));
    ASSERT_TRUE(writeDemoFolder(dir, 3));
    size_t i = 0;
    for (const DemoFile& f : demoFolderPlan()) {
        const std::string path = dir + "/" + f.folder + "/" + f.fileName;
        // first was filled in the same plan order, so index i pairs each file with its bytes from
        // the first write.
        EXPECT_EQ(support::readFile(path), first[i++]) << f.fileName;
        EXPECT_EQ(mtimeOf(path), f.mtime);
    }
}

// A regular file stands where a folder is needed, so nothing can be created under blocker/demo,
// and writeDemoFolder must return false.
TEST(DemoFolder, UnwritableFolderIsReported)
{
    support::TempDir tmp;
    const std::string blocker = tmp.path() + "/file";
    ASSERT_TRUE(writeFile(blocker, {0}));
    EXPECT_FALSE(writeDemoFolder(blocker + "/demo", 1));
}

// The generator's tables and the shipped settings file must agree: the demo
// saves only load if the names in the records are those of section "humans".
TEST(SettingsFile, AgreesWithTheGeneratorsTables)
{
    const walk::Ini& ini = support::shippedIni();
    // The streamed message is built only when the check fails, so front() is read only on a
    // non-empty list.
    EXPECT_TRUE(ini.repeatedKeys.empty()) << "a repeated key hides the later value: " << ini.repeatedKeys.front();
    // Sections are counted under upper-case names here, while get is called below with lower-case
    // ones.
    ASSERT_TRUE(ini.sections.count("HUMANS"));
    ASSERT_TRUE(ini.sections.count("LOCATIONS"));
    ASSERT_TRUE(ini.sections.count("CITIES"));

    // An equal count, together with each known human being found, leaves no room for extra names
    // in the section.
    EXPECT_EQ(ini.sections.at("HUMANS").size(), knownHumans().size());
    for (const Human& h : knownHumans()) {
        // Values are compared in Windows-1251, since cp1251 converts the table's text before the
        // comparison.
        EXPECT_EQ(ini.get("humans", h.id), cp1251(h.name)) << h.id;
    }

    for (const LocationToken& t : locationTokens()) {
        EXPECT_EQ(ini.get("locations", t.token), cp1251(t.label)) << t.token;
    }
    for (const City& c : cities()) {
        EXPECT_EQ(ini.get("locations", c.key), cp1251(c.name)) << c.key;
        std::string tokens;
        // Joins the tokens with commas and no spaces, so tokens a, b and c give "a,b,c"; the
        // setting must match exactly, order included.
        for (const std::string& t : cityTokens(c.key))
            tokens += (tokens.empty() ? "" : ",") + t;
        EXPECT_EQ(ini.get("cities", c.key), tokens) << c.key;
    }
    // The section must hold exactly seven cities.
    EXPECT_EQ(ini.sections.at("CITIES").size(), 7u);
    for (const MapInfo& m : demoMaps()) {
        // Ties locationKey, which LocationKey.FromMapNames tests on its own, to the key each demo
        // map carries in the tables.
        EXPECT_EQ(locationKey(m.mapName), m.locationKey) << m.mapName;
        EXPECT_EQ(ini.get("locations", m.locationKey), cp1251(m.displayName)) << m.mapName;
    }
    // Used by the map-name-case save.
    EXPECT_TRUE(ini.get("locations", cp1251("ФОРПОСТ")));
}

// Each city's value counts as its commas plus one, so "a,b" counts 2; an empty value would still
// count as 1.
TEST(SettingsFile, LocationTableHas34TokensInSevenCities)
{
    EXPECT_EQ(locationTokens().size(), 34u);
    size_t listed = 0;
    for (const auto& [city, tokens] : support::shippedIni().sections.at("CITIES"))
        listed += static_cast<size_t>(std::count(tokens.begin(), tokens.end(), ',')) + 1;
    EXPECT_EQ(listed, 34u);
}

TEST(SettingsFile, IsWindows1251WithCrlf)
{
    const std::string text = support::readTextFile(VESK_SETTINGS_FILE);
    // Finding the converted name in the raw file shows that the file is stored in Windows-1251.
    EXPECT_NE(text.find(cp1251("Артём")), std::string::npos);
    EXPECT_EQ(text.find("\xD0\x90"), std::string::npos) << "no UTF-8";
    // Only requires at least one CRLF; it does not show that every line ends with one.
    EXPECT_NE(text.find("\r\n"), std::string::npos);
}

// The cases expect leading underscores to be skipped, the text up to and including the next
// underscore to be dropped, and a final extension to be removed; a name with no underscore gives
// an empty key, a dot before a backslash is not taken as an extension, and a name without a dot is
// kept whole.
TEST(LocationKey, FromMapNames)
{
    struct Case {
        const char* map;
        const char* key;
    } cases[] = {{"lev_aryaneast.lvl", "aryaneast"},
                 {"__a_b.c", "b"},
                 {"_lev_dump.lvl", "dump"},
                 {"lev_can_vill.lvl", "can_vill"},
                 {"nounderscore.lvl", ""},
                 {"lev_dir.x\\name", "dir.x\\name"},
                 {"lev_noext", "noext"}};
    for (const Case& c : cases) {
        EXPECT_EQ(locationKey(c.map), c.key) << c.map;
    }
}

// Each subcommand's output must equal encode of the matching library call. Going by the cases
// below, largeSave takes the seed, the map size in MiB, the number of humans, the number of
// variables and the block count, in that order.
TEST(Program, WritesWhatTheLibraryMakes)
{
    support::TempDir tmp;
    const std::string file = tmp.path() + "/x.sav";
    ASSERT_EQ(run("save " + file + " --seed 9"), 0);
    EXPECT_EQ(support::readFile(file), encode(demoSave(9)).bytes);
    ASSERT_EQ(run("broken zlib-padding " + file + " --seed 4"), 0);
    EXPECT_EQ(support::readFile(file), encode(brokenSave(Broken::ZlibPadding, 4)).bytes);
    ASSERT_EQ(run("large " + file + " --map-mib 1 --humans 2 --vars 100 --blocks 2 --seed 3"), 0);
    EXPECT_EQ(support::readFile(file), encode(largeSave(3, 1, 2, 100, 2)).bytes);
    // Only one file of the written demo folder is checked for existence.
    ASSERT_EQ(run("demo " + tmp.path() + "/demo"), 0);
    EXPECT_TRUE(fs::exists(tmp.path() + "/demo/Save/save_01.sav"));
}

// Every malformed command line must exit with 2 and leave no x.sav behind, so usage errors must be
// caught before any file is written. The cases cover missing and extra arguments, a seed with no
// value or a non-numeric one, an unknown broken kind, missing options for large, out-of-range
// sizes, an option that demo does not take, and --list after save.
TEST(Program, BadUsageExitsWith2)
{
    support::TempDir tmp;
    const std::string f = tmp.path() + "/x.sav";
    for (const std::string& args :
         std::vector<std::string>{"", "bogus", "save", "save " + f + " extra", "save " + f + " --seed",
                                  "save " + f + " --seed abc", "broken no-such " + f, "broken", "large " + f,
                                  "large " + f + " --map-mib 1 --humans 9 --vars 1 --blocks 0",
                                  "demo " + f + " --map-mib 3", "save --list"}) {
        EXPECT_EQ(run(args), 2) << args;
    }
    EXPECT_FALSE(fs::exists(f));
}

TEST(Program, ListsEveryBrokenKind)
{
    support::TempDir tmp;
    const std::string out = tmp.path() + "/list.txt";
    // The raw status from std::system is compared with 0, which holds only for a normal exit with
    // code 0.
    ASSERT_EQ(std::system((std::string(VESK_SAMPLE_GEN) + " broken --list > " + out).c_str()), 0);
    const std::string text = support::readTextFile(out);
    for (const BrokenInfo& k : brokenKinds())
        EXPECT_NE(text.find(std::string(k.name) + "\t" + (k.loads ? "loads" : "refused")), std::string::npos) << k.name;
    EXPECT_EQ(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')), brokenKinds().size());
}
