// The records inside a save's decoded data: character records, variable
// records and lists, the object entry that marks a human, and the zlib
// container the decoded data is stored in.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "samplegen/bytes.h"

namespace samplegen {

// One character record, every field in the order it is stored. Texts are
// Windows-1251. The marker is "extmrob" in every record the game writes; it is
// a field here so that near-miss records can be made.
struct Character {
    std::string marker = "extmrob";
    uint8_t markerFlag = 0;  // the byte after the marker
    uint32_t opaque1 = 0;
    int32_t money = 0;
    uint32_t opaque2 = 0;
    std::string name;
    uint8_t nameFlag = 0;  // the byte after the name
    // strength, agility, perception, intelligence, impressiveness, health
    std::array<int32_t, 6> attributes{};
    uint32_t opaque3 = 0;
    uint32_t opaque4 = 0;
    int32_t level = 0;
    int32_t experience = 0;
    int32_t nextLevelExperience = 0;
    int32_t skillPoints = 0;
    uint32_t opaque5 = 0;
    int32_t abilityPoints = 0;
    uint32_t opaque6 = 0;
    uint32_t opaque7 = 0;
    uint32_t opaque8 = 0;
    int32_t moneyCopy = 0;
    uint32_t opaque9 = 0;
    uint32_t opaque10 = 0;
    std::array<int32_t, 10> skills{};
    std::array<uint32_t, 10> opaqueTable{};
    std::array<uint8_t, 10> skillMarks{};
    std::array<uint8_t, 10> traits{};
    std::array<uint8_t, 39> abilities{};

    bool operator==(const Character&) const = default;
};

// Length of the encoded record: 248 + name length with the usual marker.
size_t characterRecordSize(const Character& c);
Bytes encodeCharacter(const Character& c);
// A plausible character with the given (Windows-1251) name; money copy equals money.
Character randomCharacter(const std::string& name, uint64_t seed);

// One named script variable. kind 0 is a number, anything else a string.
struct Variable {
    uint32_t kind = 0;
    int32_t value = 0;
    std::string text;
    std::string name;
    uint8_t textFlag = 0;
    uint8_t nameFlag = 0;

    bool operator==(const Variable&) const = default;
};

// A number variable: text is the value printed in decimal.
Variable numberVariable(const std::string& name, int32_t value);
// A string variable (kind 1): value is the text read as an unsigned decimal
// number, 0 when it is not one.
Variable stringVariable(const std::string& name, const std::string& text);

Bytes encodeVariable(const Variable& v);
// The count (or countOverride) and the records in the given order; nothing is
// sorted or de-duplicated, so lists the game might store oddly can be made.
Bytes encodeVarList(const std::vector<Variable>& vars, std::optional<int32_t> countOverride = {});

// Orders variables the way the editor keeps a list: by name, bytes compared as
// unsigned, the first of equal names kept.
std::vector<Variable> sortedUnique(const std::vector<Variable>& vars);

// The object entry of a human in map data: 01, the identifier as a
// length-prefixed string, 00, and two zero words.
Bytes humanLocator(const std::string& id);
// The first 12 bytes of every character record: 07 00 00 00 "extmrob" 00.
Bytes characterMarker();

// zlib container with the game's parameters: window bits 15, memory level 9,
// default strategy, finished in one stream.
Bytes zlibCompress(const Bytes& data, int level = 6);
// Inflates one zlib stream; bytes after its end are ignored, and their start
// is reported in *consumed. Throws std::runtime_error on damaged or cut data.
Bytes zlibDecompress(const Bytes& compressed, size_t* consumed = nullptr);

}  // namespace samplegen
