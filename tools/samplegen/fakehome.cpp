/*
 * Creates folder trees that the game-folder search can find. writeGameFolderStub makes Save and
 * Autosave under a game folder and fills Save with small files whose times step back one hour
 * each, through the local touch helper. writeLibraryFolders writes a libraryfolders.vdf text with
 * one numbered block per library path. Both return false on the first folder or write failure.
 */
#include "samplegen/fakehome.h"

#include "samplegen/filetime.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace samplegen {

namespace {
// Creates or truncates the file with a short fixed text, then sets its modification time; the
// result is only that of the time update.
bool touch(const std::string& path, int64_t mtime)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "placeholder";
    return setModifiedTime(path, mtime);
}
}  // namespace

bool writeGameFolderStub(const std::string& gameFolder, int saves, int64_t newest)
{
    const std::filesystem::path root(gameFolder);
    std::error_code ec;
    std::filesystem::create_directories(root / "Save", ec);
    std::filesystem::create_directories(root / "Autosave", ec);
    if (ec)
        return false;
    for (int i = 0; i < saves; ++i) {
        char name[32];
        // The number is zero-padded to two digits, e.g. i = 6 gives "save_07.sav"; a count above
        // 99 simply gives three digits, which the 32-byte buffer holds.
        std::snprintf(name, sizeof name, "save_%02d.sav", i + 1);
        // With saves = 3 and newest = N, the files get N-7200, N-3600 and N, so the
        // highest-numbered file is the newest. A count of zero or less writes no file.
        if (!touch((root / "Save" / name).string(), newest - int64_t(saves - 1 - i) * 3600))
            return false;
    }
    return true;
}

bool writeLibraryFolders(const std::string& steamRoot, const std::vector<std::string>& libraries)
{
    const std::filesystem::path steamapps = std::filesystem::path(steamRoot) / "steamapps";
    std::error_code ec;
    std::filesystem::create_directories(steamapps, ec);
    if (ec)
        return false;
    std::ofstream out(steamapps / "libraryfolders.vdf", std::ios::binary | std::ios::trunc);
    out << "\"libraryfolders\"\n{\n";
    for (size_t i = 0; i < libraries.size(); ++i) {
        // Blocks are keyed "0", "1", … in the order of the given list, and each gets contentid
        // 1000 plus its index.
        out << "\t\"" << i << "\"\n\t{\n";
        out << "\t\t\"path\"\t\t\"" << libraries[i] << "\"\n";
        out << "\t\t\"label\"\t\t\"\"\n\t\t\"contentid\"\t\t\"" << 1000 + i << "\"\n";
        out << "\t\t\"apps\"\n\t\t{\n\t\t\t\"228980\"\t\t\"0\"\n\t\t}\n\t}\n";
    }
    out << "}\n";
    // A failed open sets the stream's failbit, and later inserts leave it set, so this single
    // check covers the open and every write.
    return bool(out);
}

}  // namespace samplegen
