// Decoded map data: opaque filler that looks like the game's object data, with
// the humans' object entries (locators) and character records placed in it at
// known offsets.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "samplegen/bytes.h"
#include "samplegen/records.h"

namespace samplegen {

// One human of the current map, placed in this order: decoysBefore, the
// locator, decoysBetween, the human's own record; filler between all of them.
struct MapEntry {
    std::string humanId;
    std::optional<Character> character;    // none: the locator without a record
    std::vector<Character> decoysBefore;   // records before the locator (a search must start at the locator)
    std::vector<Character> decoysBetween;  // records of other characters between locator and record
    bool placeLocator = true;              // false: the human's locator is absent
    bool swapNameCase = false;             // store the record's name with its letter case swapped
    std::optional<size_t> locatorAt;       // exact offset of the locator, e.g. 65536 - k to straddle a window
    std::optional<size_t> recordAt;        // exact offset of the record
    std::optional<size_t> cutRecordTo;     // keep only this many bytes of the record and end the data there
                                           // (only for the last entry)
};

struct ComposeOptions {
    // Identifiers whose locators the filler must not contain besides the entries' own.
    std::vector<std::string> reservedIds;
    size_t minGap = 24;  // filler bytes at least before each placed piece
};

struct ComposedMap {
    Bytes data;
    std::vector<size_t> locatorOffsets;  // per entry; kNone when not placed
    std::vector<size_t> recordOffsets;   // per entry: the human's own record; kNone when none
    std::vector<size_t> decoyOffsets;    // every decoy record, in data order
};

// Builds the decoded data of a current map of about approximateSize bytes
// (more when the placed pieces need it). Throws std::invalid_argument for
// placements that cannot be met (an exact offset already passed, a cut record
// that is not last) and std::logic_error if the result holds a locator or a
// character marker anywhere else than reported.
ComposedMap composeMap(uint64_t seed, const std::vector<MapEntry>& entries, size_t approximateSize,
                       const ComposeOptions& options = {});

// Exactly n bytes of map-like filler without any character marker and without
// the locator of any of reservedIds.
Bytes fillerBytes(uint64_t seed, size_t n, const std::vector<std::string>& reservedIds = {});

// Every offset at which needle occurs in hay, overlapping occurrences included.
std::vector<size_t> findAll(const Bytes& hay, const Bytes& needle);

}  // namespace samplegen
