/*
 * Finds the game's folders on this machine and counts the saves in each. Search::run visits places
 * in a fixed order: the given and remembered folders first, then documents folders, Wine prefixes,
 * launcher prefix folders and Steam libraries. Each folder found goes to candidate, which drops
 * repeats by device and inode and keeps only folders holding saves unless the user named them.
 * Alongside, run collects the searched paths as patterns shortened with ~ for display. The free
 * functions parse Steam's libraryfolders.vdf and user-dirs.dirs, and map a path to a game folder.
 */
#include "gamefolders.h"

#include "rplatform.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <utility>

// The game's folder name and its two save subfolders; countSaves looks in the latter two, and
// gameFolderFor recognises them by name.
const char* const kGameFolderName = "Веск";
const char* const kSavesFolderName = "Save";
const char* const kAutosavesFolderName = "Autosave";

namespace {

// The names under which Windows, older Windows and a Russian Windows keep the
// documents folder of a user inside a prefix.
const char* const kPrefixDocumentNames[] = {"Documents", "My Documents", "Мои документы"};
// Used only as text in the searched list; the lookup itself tries each name of
// kPrefixDocumentNames in turn.
const char* const kPrefixDocumentPattern = "{Documents,My Documents,Мои документы}";

// Limits that keep a hostile or broken home folder from stalling the search.
constexpr size_t kMaxNamesPerFolder = 10000;
constexpr size_t kMaxVdfBytes = 1 << 20;
// A libraryfolders.vdf listing more libraries than this has the rest ignored.
constexpr size_t kMaxLibrariesPerSteam = 256;

bool isDirectory(const std::string& path)
{
    return platform::kindOf(path.c_str()) == platform::FileKind::folder;
}

std::string joined(const std::string& folder, const std::string& name)
{
    // An empty folder gives the name alone, and a folder ending in a slash gets no second one, so
    // "a" and "a/" both join "b" as "a/b".
    if (folder.empty())
        return name;
    return folder.back() == '/' ? folder + name : folder + '/' + name;
}

std::string withoutTrailingSlashes(std::string path)
{
    // A lone "/" is kept so the root stays a path; "a//" becomes "a".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

bool endsWithNoCase(const std::string& text, const char* suffix)
{
    const size_t n = std::char_traits<char>::length(suffix);
    if (text.size() < n)
        return false;
    // Bytes are compared one at a time through std::tolower, so a multibyte letter matches only
    // byte for byte.
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(text[text.size() - n + i]))
            != std::tolower(static_cast<unsigned char>(suffix[i])))
            return false;
    return true;
}

bool equalsNoCase(const std::string& text, const char* word)
{
    return text.size() == std::char_traits<char>::length(word) && endsWithNoCase(text, word);
}

// A small regular file's text; false for anything else (a FIFO is never
// waited on, a huge file never read).
bool readSmallFile(const std::string& path, size_t limit, std::string& text)
{
    const int fd = platform::openFile(path.c_str(), platform::openRead | platform::openNoWait);
    if (fd < 0)
        return false;
    platform::FileInfo info;
    // The size is checked from the stat before reading and again as text grows below, so a file
    // that grows while being read still fails.
    bool ok = platform::fileInfo(fd, info) && info.kind == platform::FileKind::regular && size_t(info.size) <= limit;
    // text is cleared once the file is open and may hold a partial read when false is returned.
    text.clear();
    char buffer[16384];
    while (ok) {
        const int64_t got = platform::readFile(fd, buffer, sizeof buffer);
        if (got < 0) {
            ok = false;
        } else if (got == 0) {
            break;
        } else {
            text.append(buffer, size_t(got));
            ok = text.size() <= limit;
        }
    }
    platform::closeFile(fd);
    return ok;
}

// A folder's identity: the same for every name it has through links.
using FolderId = std::pair<uint64_t, uint64_t>;

bool folderId(const std::string& path, FolderId& id)
{
    platform::FileInfo info;
    if (!platform::pathInfo(path.c_str(), info) || info.kind != platform::FileKind::folder)
        return false;
    // pathInfo follows links, so every link to one folder gives the same pair.
    id = {info.device, info.fileId};
    return true;
}

// A folder in which names are looked up relative to it. at is the folder
// that path is relative to (empty: the current folder).
class OpenFolder {
public:
    OpenFolder(const std::string& at, const std::string& path) : path_(joined(at, path))
    {
        // The listing is taken once here, at most kMaxNamesPerFolder names; a failure makes both
        // names and folder answer as unreadable.
        readable_ = platform::listFolder(path_.c_str(), names_, kMaxNamesPerFolder);
    }
    OpenFolder(const OpenFolder&) = delete;
    OpenFolder& operator=(const OpenFolder&) = delete;

    const std::string& path() const { return path_; }

    // The entry names (not "." and ".."), sorted by bytes so that the search
    // order does not depend on the file system; empty when unreadable. Read
    // once.
    std::vector<std::string> names()
    {
        std::vector<std::string> names;
        if (!readable_)
            return names;
        names.swap(names_);
        std::sort(names.begin(), names.end());
        return names;
    }

    // Whether relative names a folder (links followed), and which.
    bool folder(const std::string& relative, FolderId& id) const
    {
        // An unreadable listing answers false even when the relative path exists.
        return readable_ && folderId(joined(path_, relative), id);
    }

private:
    std::string path_;
    std::vector<std::string> names_;
    bool readable_ = false;
};

class Search {
public:
    explicit Search(const GameFolderSearchPlaces& places) : places_(places) {}

    GameFolderSearch run();

private:
    void userFolder(const std::string& path, GameFolderOrigin::Kind kind, GameFolder::NamedBy namedBy);
    void candidate(const std::string& gameFolder, const FolderId& id, const GameFolderOrigin& origin,
                   bool keepWithoutSaves = false);
    void wineLauncher(const char* launcher, const std::string& prefixesFolder);
    // prefix is the prefix's path; it is opened as prefixFromAt relative to the folder at.
    void winePrefix(const char* launcher, const std::string& prefix, const std::string& at,
                    const std::string& prefixFromAt);
    // Where a library holds game folders: Proton prefixes on Linux, the
    // games' own folders on Windows.
    enum class SteamLayout { protonPrefixes, gameFolders };
    void steam(const std::string& root, SteamLayout layout);
    void steamLibrary(const std::string& library, SteamLayout layout);
    void protonPrefixes(const std::string& library);
    void gameFolders(const std::string& library);
    std::string shortened(const std::string& path) const { return shortenedPath(path, places_.home); }

    const GameFolderSearchPlaces& places_;
    GameFolderSearch result_;
    // Maps each kept folder's identity to its index in result_.folders, so a folder reached again
    // by another path updates that entry instead of adding one.
    std::map<FolderId, size_t> seenFolders_;  // game folders: their index in the result
    std::set<FolderId> seenLibraries_;        // Steam libraries
};

void Search::candidate(const std::string& gameFolder, const FolderId& id, const GameFolderOrigin& origin,
                       bool keepWithoutSaves)
{
    if (const auto seen = seenFolders_.find(id); seen != seenFolders_.end()) {
        // A folder the user named that lies in one of the searched places:
        // it keeps its place in the order and tells where it lies.
        GameFolder& named = result_.folders[seen->second];
        if (named.origin.kind == GameFolderOrigin::given || named.origin.kind == GameFolderOrigin::remembered)
            named.origin = origin;
        return;
    }
    GameFolder found;
    found.path = withoutTrailingSlashes(gameFolder);
    found.origin = origin;
    countSaves(found);
    // Folders found by searching need at least one save; folders the user named are kept even when
    // empty.
    if (found.saveCount == 0 && !keepWithoutSaves)
        return;
    // The index is recorded before the push, so it is the position the new entry takes.
    seenFolders_.emplace(id, result_.folders.size());
    result_.folders.push_back(std::move(found));
}

void Search::userFolder(const std::string& path, GameFolderOrigin::Kind kind, GameFolder::NamedBy namedBy)
{
    if (path.empty())
        return;
    // gameFolderFor maps a Save or Autosave folder, or a folder that holds the game folder, to the
    // game folder itself.
    const std::string folder = gameFolderFor(path);
    // The folder is listed as searched even when it does not exist.
    result_.searched.push_back(shortened(folder));
    GameFolderOrigin origin;
    origin.kind = kind;
    FolderId id;
    if (!folderId(folder, id))
        return;
    candidate(folder, id, origin, true);
    // at cannot throw here: candidate with keepWithoutSaves either found id in seenFolders_ or
    // added it. namedBy is set only once, so when the given and remembered folders are the same it
    // stays given.
    GameFolder& named = result_.folders[seenFolders_.at(id)];
    if (named.namedBy == GameFolder::nobody)
        named.namedBy = namedBy;
}

void Search::winePrefix(const char* launcher, const std::string& prefix, const std::string& at,
                        const std::string& prefixFromAt)
{
    GameFolderOrigin origin;
    origin.kind = GameFolderOrigin::winePrefix;
    origin.launcher = launcher;
    origin.prefix = withoutTrailingSlashes(prefix);
    // users is opened relative to at, while the candidate's path is built from prefix, so results
    // show the prefix in the form passed in.
    OpenFolder users(at, joined(prefixFromAt, "drive_c/users"));
    for (const std::string& user : users.names()) {
        for (const char* documents : kPrefixDocumentNames) {
            // Each user and documents name form one relative path, such as user/Documents/
            // followed by the game folder name.
            const std::string game = user + "/" + documents + "/" + kGameFolderName;
            FolderId id;
            if (users.folder(game, id))
                candidate(joined(prefix, "drive_c/users/" + game), id, origin);
        }
    }
}

void Search::wineLauncher(const char* launcher, const std::string& prefixesFolder)
{
    result_.searched.push_back(shortened(prefixesFolder) + "/*/drive_c/users/*/" + kPrefixDocumentPattern + "/"
                               + kGameFolderName);
    // Every entry of the launcher's folder is tried as a prefix; an entry without drive_c/users
    // simply lists no users.
    OpenFolder prefixes({}, prefixesFolder);
    for (const std::string& name : prefixes.names())
        winePrefix(launcher, joined(prefixesFolder, name), prefixes.path(), name);
}

// Builds the searched-list text for a library; it is never opened.
std::string libraryPattern(const std::string& library, bool protonPrefixes)
{
    if (!protonPrefixes)
        return library + "/steamapps/common/*/" + kGameFolderName;
    return library + "/steamapps/compatdata/*/pfx/drive_c/users/steamuser/" + kPrefixDocumentPattern + "/"
        + kGameFolderName;
}

void Search::protonPrefixes(const std::string& library)
{
    const std::string compatdataPath = joined(library, "steamapps/compatdata");
    OpenFolder compatdata({}, compatdataPath);
    GameFolderOrigin origin;
    origin.kind = GameFolderOrigin::proton;
    origin.library = withoutTrailingSlashes(library);
    // origin is reused across apps with only appId changed; candidate copies it into each folder
    // it keeps.
    for (const std::string& app : compatdata.names()) {
        origin.appId = app;
        for (const char* documents : kPrefixDocumentNames) {
            const std::string game = app + "/pfx/drive_c/users/steamuser/" + documents + "/" + kGameFolderName;
            FolderId id;
            if (compatdata.folder(game, id))
                candidate(joined(compatdataPath, game), id, origin);
        }
    }
}

void Search::gameFolders(const std::string& library)
{
    const std::string commonPath = joined(library, "steamapps/common");
    OpenFolder common({}, commonPath);
    GameFolderOrigin origin;
    origin.kind = GameFolderOrigin::steamGame;
    origin.library = withoutTrailingSlashes(library);
    for (const std::string& game : common.names()) {
        // appId here holds the game's folder name under steamapps/common.
        origin.appId = game;
        const std::string folder = game + "/" + kGameFolderName;
        FolderId id;
        if (common.folder(folder, id))
            candidate(joined(commonPath, folder), id, origin);
    }
}

void Search::steamLibrary(const std::string& library, SteamLayout layout)
{
    FolderId id;
    // A library is visited once per folder identity, however many names reach it; a path that is
    // not a folder is skipped.
    if (!folderId(library, id) || !seenLibraries_.insert(id).second)
        return;
    if (layout == SteamLayout::protonPrefixes)
        protonPrefixes(library);
    else
        gameFolders(library);
}

void Search::steam(const std::string& root, SteamLayout layout)
{
    const bool proton = layout == SteamLayout::protonPrefixes;
    const std::string vdf = joined(root, "steamapps/libraryfolders.vdf");
    // Both patterns are listed before the root is checked, so a missing Steam folder still shows
    // where it was looked for.
    result_.searched.push_back(shortened(libraryPattern(root, proton)));
    result_.searched.push_back(shortened(vdf));
    if (!isDirectory(root))
        return;
    // The folder Steam runs from is a library of its own, listed or not.
    steamLibrary(root, layout);
    std::string text;
    if (!readSmallFile(vdf, kMaxVdfBytes, text))
        return;
    std::vector<std::string> libraries = steamLibrariesIn(text);
    if (libraries.size() > kMaxLibrariesPerSteam)
        libraries.resize(kMaxLibrariesPerSteam);
    for (const std::string& library : libraries) {
        const size_t before = seenLibraries_.size();
        steamLibrary(library, layout);
        // Only a library visited for the first time adds its pattern, so the root and repeats are
        // not listed twice.
        if (seenLibraries_.size() != before)
            result_.searched.push_back(shortened(libraryPattern(library, proton)));
    }
}

GameFolderSearch Search::run()
{
    const std::string& home = places_.home;
    // The given and remembered folders go first so they lead the result; a later search that
    // reaches them again only updates their origin.
    userFolder(places_.givenFolder, GameFolderOrigin::given, GameFolder::given);
    userFolder(places_.rememberedFolder, GameFolderOrigin::remembered, GameFolder::remembered);

    GameFolderOrigin documents;
    documents.kind = GameFolderOrigin::documents;
    // A non-empty system documents folder selects the Windows search: the documents folder and
    // Steam game folders only, then return.
    if (!places_.systemDocuments.empty()) {
        // Windows: the game keeps its saves in the documents folder the
        // system names; a copy run from a Steam library may keep them beside
        // itself. Wine and Proton prefixes do not exist there.
        const std::string game = joined(places_.systemDocuments, kGameFolderName);
        result_.searched.push_back(shortened(game));
        FolderId id;
        if (folderId(game, id))
            candidate(game, id, documents);
        if (!places_.steamFolder.empty())
            steam(places_.steamFolder, SteamLayout::gameFolders);
        return std::move(result_);
    }
    // Elsewhere the documents folder named by user-dirs.dirs comes first, then the two fixed names
    // under home; a folder reached twice yields one entry through its identity.
    std::vector<std::string> documentFolders;
    std::string userDirs;
    if (!places_.xdgConfigHome.empty()
        && readSmallFile(joined(places_.xdgConfigHome, "user-dirs.dirs"), 64 * 1024, userDirs)) {
        const std::string named = documentsFolderIn(userDirs, home);
        if (!named.empty())
            documentFolders.push_back(named);
    }
    if (!home.empty()) {
        documentFolders.push_back(joined(home, "Documents"));
        documentFolders.push_back(joined(home, "Документы"));
    }
    for (const std::string& folder : documentFolders) {
        const std::string game = joined(folder, kGameFolderName);
        result_.searched.push_back(shortened(game));
        FolderId id;
        if (folderId(game, id))
            candidate(game, id, documents);
    }

    // The prefix named by WINEPREFIX is searched even without a home folder.
    if (!places_.winePrefix.empty()) {
        result_.searched.push_back(shortened(places_.winePrefix) + "/drive_c/users/*/" + kPrefixDocumentPattern + "/"
                                   + kGameFolderName);
        winePrefix("Wine", places_.winePrefix, {}, places_.winePrefix);
    }
    // Every place below lies under home.
    if (home.empty())
        return std::move(result_);
    const std::string dotWine = joined(home, ".wine");
    result_.searched.push_back(shortened(dotWine) + "/drive_c/users/*/" + kPrefixDocumentPattern + "/"
                               + kGameFolderName);
    winePrefix("Wine", dotWine, {}, dotWine);
    wineLauncher("Lutris", joined(home, "Games"));
    wineLauncher("Bottles", joined(home, ".local/share/bottles/bottles"));
    // Bottles as it is mostly installed: from Flatpak.
    wineLauncher("Bottles", joined(home, ".var/app/com.usebottles.bottles/data/bottles/bottles"));
    wineLauncher("Heroic", joined(home, "Games/Heroic/Prefixes"));
    // Heroic keeps a prefix per game inside its default prefix folder.
    wineLauncher("Heroic", joined(home, "Games/Heroic/Prefixes/default"));
    wineLauncher("PlayOnLinux", joined(home, ".PlayOnLinux/wineprefix"));

    // Three Steam roots are tried; when two are the same folder through links, seenLibraries_ lets
    // only the first visit search it.
    steam(joined(home, ".steam/steam"), SteamLayout::protonPrefixes);
    steam(joined(home, ".local/share/Steam"), SteamLayout::protonPrefixes);
    steam(joined(home, ".var/app/com.valvesoftware.Steam/.local/share/Steam"), SteamLayout::protonPrefixes);
    return std::move(result_);
}

// One token of the KeyValues text of Steam's .vdf files.
struct VdfToken {
    // end also stands for an unterminated quoted string; text carries both quoted and bare words.
    enum Kind { text, open, close, end } kind = end;
    std::string value;
};

class VdfScanner {
public:
    explicit VdfScanner(const std::string& text) : text_(text) {}

    VdfToken next()
    {
        skipBlanksAndComments();
        VdfToken token;
        if (pos_ >= text_.size())
            return token;
        const char c = text_[pos_];
        if (c == '{' || c == '}') {
            ++pos_;
            token.kind = c == '{' ? VdfToken::open : VdfToken::close;
            return token;
        }
        token.kind = VdfToken::text;
        if (c == '"') {
            ++pos_;
            while (pos_ < text_.size() && text_[pos_] != '"') {
                char ch = text_[pos_++];
                if (ch == '\\' && pos_ < text_.size() && (text_[pos_] == '\\' || text_[pos_] == '"'))
                    ch = text_[pos_++];
                token.value += ch;
            }
            if (pos_ >= text_.size())
                token.kind = VdfToken::end;  // an unterminated string ends the text
            // Steps over the closing quote; after an unterminated string pos_ ends beyond the
            // text, which every later check reads as its end.
            ++pos_;
            return token;
        }
        // A bare word runs up to a blank, a brace or a quote.
        while (pos_ < text_.size() && !std::isspace(static_cast<unsigned char>(text_[pos_])) && text_[pos_] != '{'
               && text_[pos_] != '}' && text_[pos_] != '"')
            token.value += text_[pos_++];
        return token;
    }

private:
    void skipBlanksAndComments()
    {
        while (pos_ < text_.size()) {
            if (std::isspace(static_cast<unsigned char>(text_[pos_]))) {
                ++pos_;
            } else if (text_.compare(pos_, 2, "//") == 0) {
                const size_t eol = text_.find('\n', pos_);
                pos_ = eol == std::string::npos ? text_.size() : eol + 1;
            } else {
                break;
            }
        }
    }

    // A reference: the scanner must not outlive the text it was built on.
    const std::string& text_;
    size_t pos_ = 0;
};

bool allDigits(const std::string& text)
{
    // An empty key is not a library number.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

GameFolderSearchPlaces GameFolderSearchPlaces::fromEnvironment()
{
    GameFolderSearchPlaces places;
    places.home = withoutTrailingSlashes(platform::homeFolder());
    places.systemDocuments = withoutTrailingSlashes(platform::documentsFolder());
    places.steamFolder = withoutTrailingSlashes(platform::steamFolder());
    // XDG_CONFIG_HOME counts only when absolute, as the XDG base directory rules require;
    // otherwise home/.config is used.
    if (const std::string config = platform::environment("XDG_CONFIG_HOME"); !config.empty() && config[0] == '/')
        places.xdgConfigHome = config;
    else if (!places.home.empty())
        places.xdgConfigHome = joined(places.home, ".config");
    // WINEPREFIX is taken as given, trailing slashes included.
    if (const std::string prefix = platform::environment("WINEPREFIX"); !prefix.empty())
        places.winePrefix = prefix;
    return places;
}

GameFolderSearch findGameFolders(const GameFolderSearchPlaces& places)
{
    return Search(places).run();
}

std::string gameFolderFor(const std::string& path)
{
    // Examples: "/g" holding Save or Autosave gives "/g"; "/g/save" gives "/g", the name matched
    // ignoring case; "save" gives "."; "/Save" gives "/"; "/docs" holding the game folder gives
    // that folder; anything else comes back trimmed.
    const std::string folder = withoutTrailingSlashes(path);
    const bool hasSubFolders =
        isDirectory(joined(folder, kSavesFolderName)) || isDirectory(joined(folder, kAutosavesFolderName));
    // The subfolder test comes first, so a folder named Save that itself holds a Save folder is
    // taken as the game folder.
    if (hasSubFolders)
        return folder;
    const size_t slash = folder.find_last_of('/');
    const std::string name = slash == std::string::npos ? folder : folder.substr(slash + 1);
    if (equalsNoCase(name, kSavesFolderName) || equalsNoCase(name, kAutosavesFolderName)) {
        if (slash == std::string::npos)
            return ".";
        return slash == 0 ? "/" : folder.substr(0, slash);
    }
    const std::string inside = joined(folder, kGameFolderName);
    if (isDirectory(inside))
        return inside;
    return folder;
}

void countSaves(GameFolder& folder)
{
    folder.saveCount = 0;
    folder.newest = 0;
    for (const char* sub : {kSavesFolderName, kAutosavesFolderName}) {
        OpenFolder saves({}, joined(folder.path, sub));
        for (const std::string& name : saves.names()) {
            // Any case of ".sav" counts.
            if (!endsWithNoCase(name, ".sav"))
                continue;
            platform::FileInfo info;
            // pathInfo follows links, so a link to a regular file counts and a folder named x.sav
            // does not.
            if (!platform::pathInfo(joined(saves.path(), name).c_str(), info)
                || info.kind != platform::FileKind::regular)
                continue;
            ++folder.saveCount;
            // newest is in whole seconds, the nanosecond modification time divided down.
            folder.newest = std::max(folder.newest, std::time_t(info.modifiedNs / 1000000000));
        }
    }
}

std::string shortenedPath(const std::string& path, const std::string& home)
{
    const std::string base = withoutTrailingSlashes(home);
    // An empty or "/" home never shortens. With home "/home/u", "/home/u/x" becomes "~/x" and
    // "/home/u" becomes "~", while "/home/user2" stays as it is since no slash follows the prefix.
    if (base.empty() || base == "/" || path.compare(0, base.size(), base) != 0)
        return path;
    if (path.size() == base.size())
        return "~";
    if (path[base.size()] != '/')
        return path;
    return "~" + path.substr(base.size());
}

std::string originText(const GameFolderOrigin& origin, const std::string& home)
{
    switch (origin.kind) {
    case GameFolderOrigin::given: return "--save-folder";
    case GameFolderOrigin::remembered: return "remembered";
    case GameFolderOrigin::documents: return "Documents";
    case GameFolderOrigin::winePrefix: return origin.launcher + " prefix " + shortenedPath(origin.prefix, home);
    case GameFolderOrigin::proton:
        return "Proton, library " + shortenedPath(origin.library, home) + ", app " + origin.appId;
    case GameFolderOrigin::steamGame:
        return "Steam, library " + shortenedPath(origin.library, home) + ", game folder " + origin.appId;
    }
    // Any other kind value gives an empty text.
    return {};
}

std::vector<std::string> steamLibrariesIn(const std::string& vdfText)
{
    std::vector<std::string> libraries;
    VdfScanner scanner(vdfText);
    // depth counts the braces open around the current key, so the two layouts are told apart by
    // the depth of their entries.
    int depth = 0;
    for (;;) {
        VdfToken key = scanner.next();
        if (key.kind == VdfToken::end)
            break;
        if (key.kind == VdfToken::open) {  // a block without a key: tolerated
            ++depth;
            continue;
        }
        if (key.kind == VdfToken::close) {
            // A close below the top level ends the scan.
            if (--depth < 0)
                break;
            continue;
        }
        const VdfToken value = scanner.next();
        if (value.kind == VdfToken::end)
            break;
        if (value.kind == VdfToken::open) {
            ++depth;
            continue;
        }
        if (value.kind == VdfToken::close) {
            if (--depth < 0)
                break;
            continue;
        }
        // "libraryfolders" { "0" { "path" "/x" } } now; "LibraryFolders" { "1" "/x" } before.
        const bool current = depth == 2 && equalsNoCase(key.value, "path");
        // In the current layout, "libraryfolders" then { raises depth to 1, "0" then { to 2, and
        // "path" "/x" at depth 2 yields /x.
        const bool old = depth == 1 && allDigits(key.value);
        // Only absolute paths are taken, passed through platform::internalPath and trimmed of
        // trailing slashes.
        if ((current || old) && platform::isAbsolutePath(value.value.c_str()))
            libraries.push_back(withoutTrailingSlashes(platform::internalPath(value.value.c_str())));
    }
    return libraries;
}

std::string documentsFolderIn(const std::string& userDirsText, const std::string& home)
{
    size_t pos = 0;
    std::string found;
    while (pos < userDirsText.size()) {
        size_t eol = userDirsText.find('\n', pos);
        if (eol == std::string::npos)
            eol = userDirsText.size();
        std::string line = userDirsText.substr(pos, eol - pos);
        pos = eol + 1;
        // Blank lines and lines whose first non-blank is # are skipped.
        const size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#')
            continue;
        line.erase(0, start);
        static const std::string key = "XDG_DOCUMENTS_DIR=";
        if (line.compare(0, key.size(), key) != 0)
            continue;
        std::string value = line.substr(key.size());
        // The value must start with a quote and hold at least two characters.
        if (value.size() < 2 || value.front() != '"')
            continue;
        // close is the last quote on the line, so text after it is ignored; a lone opening quote
        // gives close 0 and the line is skipped.
        const size_t close = value.find_last_of('"');
        if (close == 0)
            continue;
        std::string unquoted;
        for (size_t i = 1; i < close; ++i) {
            // A backslash takes the next character as it is, unless it stands just before the
            // closing quote.
            if (value[i] == '\\' && i + 1 < close)
                ++i;
            unquoted += value[i];
        }
        // "$HOME" alone or followed by a slash becomes home: "$HOME/Docs" with home "/home/u"
        // gives "/home/u/Docs". "$HOMEX" is not expanded and, being relative, is skipped.
        if (unquoted.compare(0, 5, "$HOME") == 0 && (unquoted.size() == 5 || unquoted[5] == '/')) {
            if (home.empty())
                continue;
            unquoted = home + unquoted.substr(5);
        } else if (unquoted.empty() || unquoted[0] != '/') {
            continue;
        }
        found = withoutTrailingSlashes(unquoted);  // the last line wins, as in the shell
    }
    return found;
}
