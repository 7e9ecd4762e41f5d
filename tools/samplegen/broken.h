// Saves that a reader must refuse, and odd saves that it must still load.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "samplegen/save.h"

namespace samplegen {

enum class Broken {
    // Refused.
    BadSignature,       // the file does not start with "ErSg"
    Title64,            // header title of 64 bytes
    MapName64,          // header map name of 64 bytes
    HumanId64,          // a human identifier of 64 bytes
    HeaderCut,          // the file ends right before the last human's flag byte
    NoWorldLength,      // the file ends right after the header
    VarListCut,         // the decoded world data ends inside a variable record
    VarName64,          // a variable name of 64 bytes
    UnknownHuman,       // a human identifier without a name in section "humans"
    LocatorMissing,     // a human's object entry is not in the current map
    RecordCutOff,       // the only human's record is cut off by the end of the map data
    NoCharacters,       // locators, but no record of any human
    NoCurrentMapBlock,  // no block carries the current map's name
    NoMapBlocks,        // the end tag follows the world block
    // Odd but loadable.
    ZlibPadding,            // bytes after the zlib streams, inside the block lengths
    MapNameCase,            // current block's name differs from the header's in letter case (Cyrillic too)
    DecoyRecords,           // other records around and after a locator before the right one
    WindowStraddle,         // locators and records across 64 KiB boundaries of the decoded map
    FlagBytesSet,           // every flag byte after a string is 01
    MoneyCopyDiffers,       // money copy differs from money
    NoEndTag,               // the file ends after the last map block
    TrailingBytes,          // bytes (even a whole map block) after the end tag
    Strings63,              // title, map name and variable strings of exactly 63 bytes
    UnsortedDuplicateVars,  // lists stored unsorted and with repeated names
    ZeroNegativeCounts,     // local list count 0, global list count negative
    MissingRecord,          // one of three humans has a locator but no record
    RecordNameCase,         // records' names differ from the settings file's in letter case
    RecordCutOffPartial,    // the last human's record is cut off; the others load
    // Refused: a NUL byte inside a string, which would cut it short.
    NulInVarName,  // a global variable's name holds a NUL, beside the name it starts with
    NulInVarText,  // a string variable's text holds a NUL
    NulInTitle,    // the header title holds a NUL
    // Loadable: a decoy record whose name is the character's name, a NUL and more.
    NulNameDecoy,
};

struct BrokenInfo {
    Broken kind;
    const char* name;         // kebab-case, as the command line takes it
    bool headerReadable;      // reading only the header succeeds
    bool loads;               // reading the whole save succeeds
    int characters;           // characters found when it loads
    const char* description;  // one line, English
};

// Every kind, refused ones first.
const std::vector<BrokenInfo>& brokenKinds();
const BrokenInfo& brokenInfo(Broken kind);
std::optional<Broken> brokenFromName(std::string_view name);

// The save of that kind. For saves that load, expectedCharacters and
// expectedCharacterOffsets say what the reader must find; for refused ones they
// are empty.
Save brokenSave(Broken kind, uint64_t seed);

}  // namespace samplegen
