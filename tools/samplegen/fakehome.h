// Pieces of a player's home folder for the tests and the benchmark of the
// game-folder search: game folders with save files and Steam's list of
// library folders.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace samplegen {

// Creates gameFolder/Save with `saves` files "save_NN.sav" (placeholders that
// only their names make saves; the newest last written at newest, seconds
// since 1970, the others an hour apart before it) and an empty
// gameFolder/Autosave. Creates the parent folders as needed.
bool writeGameFolderStub(const std::string& gameFolder, int saves, int64_t newest);

// Writes steamRoot/steamapps/libraryfolders.vdf in Steam's current layout,
// listing the given library folders.
bool writeLibraryFolders(const std::string& steamRoot, const std::vector<std::string>& libraries);

}  // namespace samplegen
