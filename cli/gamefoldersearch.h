#pragma once
// The game-folder search as the tool runs it: the environment's places with
// --save-folder first (the tool does not read the editor's settings).
#include "clisupport.h"
#include "gamefolders.h"

namespace cli {

GameFolderSearch searchGameFolders(const Request& request);
// Prints that no game folder was found and the places looked at; returns
// Exit::failed.
int noGameFolderFound(Request& request, const GameFolderSearch& search);

}  // namespace cli
