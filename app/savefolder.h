#pragma once
// Where the game keeps its saves: the folder "Веск" in the user's documents
// folder, with the sub-folders "Save" and "Autosave".
#include <QString>

// "<documents>/Веск/"; relative ("Веск/") when the documents folder is unknown.
QString defaultSaveFolder();
