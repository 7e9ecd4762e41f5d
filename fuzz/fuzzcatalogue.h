#pragma once
// The game catalogue of the settings file beside the fuzz target, read once
// (call it before the first input, so that reading it is not fuzzed time).
#include "gamecatalogue.h"
#include "rsystem.h"

inline const GameCatalogue& fuzzCatalogue()
{
    static const GameCatalogue catalogue = GameCatalogue::fromFile(programFolder() + "VeskSaveEditor.ini");
    return catalogue;
}
