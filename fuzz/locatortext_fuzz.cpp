// The texts the game-folder search reads from the user's files: Steam's
// libraryfolders.vdf and the desktop's user-dirs.dirs, with arbitrary content.
#include "gamefolders.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const std::string& library : steamLibrariesIn(text))
        if (library.empty())
            __builtin_trap();  // an empty path would name the current folder
    (void)documentsFolderIn(text, "/home/player");
    return 0;
}
