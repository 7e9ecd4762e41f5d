#pragma once
// The editor's side of the game-folder search: the folder given on the
// command line and the one remembered from the last run go first; the folder
// the user chooses is remembered in the settings store.
#include "gamefolders.h"

#include <QString>

// Runs the search of the environment with givenFolder (--save-folder, may be
// empty) and the remembered folder.
GameFolderSearch searchGameFolders(const QString& givenFolder);

// The absolute game folder a user means by a folder picked or given
// (a "Save" or "Autosave" folder stands for its game folder).
QString gameFolderOf(const QString& folder);

// The folder remembered in the settings store; empty when none.
QString rememberedGameFolder();
void rememberGameFolder(const QString& folder);

// A found folder's origin in the interface's words.
QString originDescription(const GameFolderOrigin& origin, const QString& home);
// path with the home folder shortened to "~".
QString shownPath(const std::string& path, const std::string& home);
