/*
 * Parses VeskSaveEditor.ini from the program folder once, on first call.
 */
#include "shippedcatalogue.h"

#include "rsystem.h"

const GameCatalogue& shippedCatalogue()
{
    static const GameCatalogue catalogue = GameCatalogue::fromFile(programFolder() + "VeskSaveEditor.ini");
    return catalogue;
}
