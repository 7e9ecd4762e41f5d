// Times the search for game folders in a crowded fake home folder against the
// listing of one folder of generated saves, which the load dialog does on
// every opening anyway. Usage:
//   bench_locate [--prefixes N] [--libraries L] [--rounds R] [--dir DIR]
// The fake home holds N Wine prefixes spread over the launchers' folders and
// L Steam libraries with Proton prefixes; a few of each hold the game.
#include "gamefolders.h"
#include "samplegen/fakehome.h"
#include "samplegen/save.h"
#include "savelisting.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

const std::string kGame = "Веск";
// Folder name that writePrefix plants in the chosen prefixes' Documents folders.
constexpr int64_t kNewest = 1'700'000'000;

// Returns the shortest wall time of one call over rounds timed calls, so a single slow round from
// a busy machine does not count; rounds must be at least 1 or the result stays 1e9.
template <typename Step>
double bestSeconds(int rounds, Step step)
{
    step();  // warms the caches
    double best = 1e9;
    for (int i = 0; i < rounds; ++i) {
        const auto start = Clock::now();
        step();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
}

// A prefix with two users and their documents folders; every tenth holds the game.
void writePrefix(const std::string& prefix, const char* user, int index)
{
    // The Public user sits beside the named user, so the search meets more than one user folder in
    // each prefix.
    for (const char* name : {user, "Public"})
        fs::create_directories(prefix + "/drive_c/users/" + name + "/Documents");
    fs::create_directories(prefix + "/drive_c/windows/system32");
    // With the default 200 launcher prefixes this plants the game in indices 0, 10, ..., 190,
    // which is 20 folders.
    if (index % 10 == 0)
        samplegen::writeGameFolderStub(prefix + "/drive_c/users/" + user + "/Documents/" + kGame, 5, kNewest - index);
}

void writeHome(const std::string& home, int prefixes, int libraries)
{
    // Prefix i goes under launchers[i % 4], so 200 prefixes give 50 per launcher folder.
    const char* launchers[] = {"Games", ".local/share/bottles/bottles", "Games/Heroic/Prefixes",
                               ".PlayOnLinux/wineprefix"};
    for (int i = 0; i < prefixes; ++i) {
        char name[32];
        // Zero padding keeps the names the same length: i = 7 gives "/prefix-007".
        std::snprintf(name, sizeof name, "/prefix-%03d", i);
        writePrefix(home + "/" + launchers[i % 4] + name, "me", i);
    }
    const std::string steam = home + "/.local/share/Steam";
    // The default Steam folder counts as the first library, so L gives L - 1 extra folders; an L
    // of 0 or less still leaves that one.
    std::vector<std::string> listed{steam};
    for (int i = 1; i < libraries; ++i)
        listed.push_back(home + "/library-" + std::to_string(i));
    for (size_t l = 0; l < listed.size(); ++l)
        for (int app = 0; app < 10; ++app)
            writePrefix(listed[l] + "/steamapps/compatdata/" + std::to_string(228980 + app) + "/pfx", "steamuser",
                        int(l * 10 + app) + 5);
    samplegen::writeLibraryFolders(steam, listed);
    fs::create_directories(home + "/.steam");
    // create_symlink fails if the link already exists, which is why main clears the home first.
    fs::create_symlink(steam, home + "/.steam/steam");
}

void writeSaves(const std::string& folder, int count)
{
    fs::create_directories(folder);
    for (int i = 0; i < count; ++i) {
        samplegen::DemoOptions options;
        options.title = "save " + std::to_string(i);
        samplegen::writeFile(folder + "/save_" + std::to_string(i) + ".sav",
                             samplegen::encode(samplegen::demoSave(uint64_t(i + 1), options)).bytes);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    int prefixes = 200, libraries = 20, rounds = 30;
    std::string base;
    // Options come in pairs; a last option without a value is skipped, and atoi turns a non-number
    // into 0.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--prefixes")
            prefixes = std::atoi(argv[i + 1]);
        else if (option == "--libraries")
            libraries = std::atoi(argv[i + 1]);
        else if (option == "--rounds")
            rounds = std::max(1, std::atoi(argv[i + 1]));
        else if (option == "--dir")
            base = argv[i + 1];
        else {
            std::fprintf(stderr, "usage: bench_locate [--prefixes N] [--libraries L] [--rounds R] [--dir DIR]\n");
            return 2;
        }
    }
    // Only a folder made here is deleted at the end; a folder given with --dir is kept.
    const bool ownBase = base.empty();
    if (ownBase) {
        std::string pattern = (fs::temp_directory_path() / "bench-locate-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in the buffer itself, so pattern then holds the created
        // path.
        if (!mkdtemp(pattern.data()))
            return 1;
        base = pattern;
    }
    const std::string home = base + "/home";
    const std::string saves = base + "/saves/Save";
    // Clearing both trees lets a run reuse a --dir folder from an earlier run.
    fs::remove_all(home);
    fs::remove_all(base + "/saves");
    writeHome(home, prefixes, libraries);
    writeSaves(saves, 20);

    GameFolderSearchPlaces places;
    places.home = home;
    places.xdgConfigHome = home + "/.config";
    size_t found = 0;
    // found keeps the count from the last call; every call searches the same unchanged tree.
    const double search = bestSeconds(rounds, [&] { found = findGameFolders(places).folders.size(); });
    size_t listed = 0;
    const double listing = bestSeconds(rounds, [&] { listed = listSaves(rPath(saves.c_str())).saves.size(); });

    std::printf("fake home: %d Wine prefixes, %d Steam libraries (%d Proton prefixes)\n", prefixes, libraries,
                libraries * 10);
    std::printf("search:            %8.3f ms  (%zu game folders found)\n", search * 1e3, found);
    std::printf("listing 20 saves:  %8.3f ms  (%zu headers read)\n", listing * 1e3, listed);
    // A ratio above 1 means the search takes longer than listing 20 saves.
    std::printf("search / listing:  %8.2f  (aim: at most 1)\n", search / listing);
    if (ownBase)
        fs::remove_all(base);
    return 0;
}
