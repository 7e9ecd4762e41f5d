#pragma once
// Finds the game's save folders ("Веск" with "Save" and "Autosave") wherever a
// Linux player keeps them: the documents folder, Wine prefixes of the common
// launchers and Proton prefixes in every Steam library. The search looks only
// at fixed patterns (no walk of the home folder), skips what it cannot read
// and never writes anything.
#include <ctime>
#include <string>
#include <vector>

// The name of the game's folder and of its two sub-folders.
extern const char* const kGameFolderName;       // "Веск"
extern const char* const kSavesFolderName;      // "Save"
extern const char* const kAutosavesFolderName;  // "Autosave"

// Where a game folder was found.
struct GameFolderOrigin {
    // steamGame: a game folder kept in a game's own folder of a Steam
    // library on Windows (steamapps/common/<game>/Веск).
    enum Kind { given, remembered, documents, winePrefix, proton, steamGame };
    Kind kind = documents;
    std::string launcher;  // winePrefix: "Wine", "Lutris", "Bottles", "Heroic", "PlayOnLinux"
    std::string prefix;    // winePrefix: the prefix folder
    std::string library;   // proton, steamGame: the Steam library folder
    std::string appId;     // proton: the folder name under compatdata; steamGame: the one under common
};

struct GameFolder {
    std::string path;  // the game folder as found (symbolic links not resolved), no trailing '/'
    // Where it lies: one of the searched places, or given / remembered when
    // the user named a folder outside them.
    GameFolderOrigin origin;
    // Whether the user named this folder, whatever its origin (given wins
    // over remembered when both name it).
    enum NamedBy { nobody, given, remembered };
    NamedBy namedBy = nobody;
    unsigned saveCount = 0;  // "*.sav" files in Save and Autosave, counted by name
    std::time_t newest = 0;  // last-write time of the newest of them; 0 without saves
};

// What the search reads from the environment: the tool and the editor take
// it from the process; tests build it for a fake home folder.
struct GameFolderSearchPlaces {
    std::string home;              // $HOME (or the password database)
    std::string xdgConfigHome;     // $XDG_CONFIG_HOME, or ~/.config
    std::string winePrefix;        // $WINEPREFIX, may be empty
    std::string givenFolder;       // --save-folder, may be empty
    std::string rememberedFolder;  // the editor's folder of the last run, may be empty
    // The documents folder the system itself names (Windows: the Documents
    // known folder, followed wherever it was redirected). Where it is set,
    // it is the one place searched after the user's folders; where it is
    // empty (Linux) the XDG documents folder and the Wine and Proton
    // prefixes are searched.
    std::string systemDocuments;
    // Where Steam runs from as the system records it (Windows: its registry
    // key); where it is set, its libraries are searched beside the documents
    // folder.
    std::string steamFolder;

    static GameFolderSearchPlaces fromEnvironment();
};

struct GameFolderSearch {
    std::vector<GameFolder> folders;    // in search order, each folder once
    std::vector<std::string> searched;  // the places looked at, as patterns, in search order
};

// Searches, in this order: the given folder, the remembered folder, the
// documents folder of user-dirs.dirs, ~/Documents and ~/Документы, the Wine
// prefixes ($WINEPREFIX, ~/.wine, Lutris, Bottles (also from Flatpak), Heroic
// (also its per-game prefixes in Prefixes/default), PlayOnLinux) and
// the Proton prefixes of every Steam library. On Windows (systemDocuments
// set): the given and remembered folders, Documents\Веск, then the games'
// folders of every library of the Steam the system records. The given and the remembered
// folder are kept whenever they are folders, even without saves (the user
// named them), and take the origin of the searched place they lie in, if
// any; every other place only when it holds at least one save.
GameFolderSearch findGameFolders(const GameFolderSearchPlaces& places);

// The game folder a user means by path: the parent of a "Save" or "Autosave"
// folder, the "Веск" inside a folder that holds one (a documents folder),
// otherwise path itself. No trailing '/'.
std::string gameFolderFor(const std::string& path);

// Counts the saves of a game folder into folder.saveCount and folder.newest.
void countSaves(GameFolder& folder);

// The origin in words, for the tool's output ("Documents", "Wine prefix
// ~/.wine", "Proton, library ~/.local/share/Steam, app 1234"); paths inside
// home are shortened to "~".
std::string originText(const GameFolderOrigin& origin, const std::string& home);
// path with a leading home folder written as "~".
std::string shortenedPath(const std::string& path, const std::string& home);

// The library folders listed in the text of a Steam libraryfolders.vdf (both
// the current layout with "path" keys and the old one with numbered paths).
// Only paths absolute on this system ("/x"; on Windows also "D:\\x"), as the
// program keeps them; broken text yields what was read before the fault.
std::vector<std::string> steamLibrariesIn(const std::string& vdfText);

// The documents folder named in the text of a user-dirs.dirs file for home;
// empty when the file does not name one.
std::string documentsFolderIn(const std::string& userDirsText, const std::string& home);
