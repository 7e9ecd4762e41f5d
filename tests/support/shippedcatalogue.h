#pragma once
// The game catalogue of the settings file shipped beside the programs (the
// build copies it there), read once for all tests of a program.
#include "gamecatalogue.h"

const GameCatalogue& shippedCatalogue();
