// A whole save file: header, world block, map blocks, end tag, and the ready-made
// saves built from them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "samplegen/bytes.h"
#include "samplegen/mapgen.h"
#include "samplegen/records.h"

namespace samplegen {

inline constexpr size_t kSkippedBlockSize = 19200;

// Save time in the 8 x u16 layout of the Windows SYSTEMTIME structure.
struct SystemTime {
    uint16_t year = 2024, month = 1, dayOfWeek = 1, day = 1;
    uint16_t hour = 0, minute = 0, second = 0, milliseconds = 0;
    bool operator==(const SystemTime&) const = default;
};

// A calendar time (taken as UTC) as SYSTEMTIME with the right day of week,
// and back to seconds since 1970.
SystemTime systemTimeFromUnix(int64_t seconds);
int64_t unixFromSystemTime(const SystemTime& t);

struct MapBlock {
    std::string name;
    uint8_t nameFlag = 0;
    Bytes data;                       // decoded map data
    Bytes padding;                    // after the zlib stream, counted in the block length
    std::optional<Bytes> rawPayload;  // stored instead of the compressed data (and padding)
    int level = 6;                    // compression level
};

struct Save {
    std::string tag = "ErSg";  // written as it stands, whatever its length
    uint32_t headerWord = 0;
    std::string title;
    uint8_t titleFlag = 0;
    std::string mapName;
    uint8_t mapNameFlag = 0;
    SystemTime savedAt;
    Bytes skipped = Bytes(kSkippedBlockSize, 0);
    std::vector<std::string> humanIds;
    std::vector<uint8_t> humanIdFlags;  // parallel to humanIds; missing entries are 00
    std::optional<uint32_t> humanCountOverride;

    std::vector<Variable> localVars;
    std::vector<Variable> globalVars;
    std::optional<int32_t> localCountOverride;
    std::optional<int32_t> globalCountOverride;
    Bytes worldRest;                         // opaque remainder of the decoded world data
    std::optional<Bytes> worldDataOverride;  // decoded world data instead of lists + rest
    std::optional<Bytes> worldPayload;       // stored instead of the compressed world data (and padding)
    Bytes worldPadding;                      // after the world's zlib stream, counted in its length
    std::optional<uint32_t> worldLengthOverride;

    std::vector<MapBlock> maps;
    bool endTag = true;
    Bytes trailing;                    // after the end tag (or after the last block without it)
    std::optional<size_t> truncateAt;  // cut the encoded file to this many bytes

    // Not written: what a reader that follows the format finds in the current
    // map, one entry per character in the order of the human list, with each
    // record's offset in the decoded current map.
    std::vector<Character> expectedCharacters;
    std::vector<size_t> expectedCharacterOffsets;
};

struct EncodedSave {
    Bytes bytes;
    size_t headerEnd = 0;              // offset of the world block's length
    size_t worldLength = 0;            // the length field as written
    std::vector<size_t> blockStarts;   // offset of each map block's tag
    std::vector<size_t> blockLengths;  // tag to end of data
    size_t worldRestOffset = 0;        // in the decoded world data, where reading both lists by their
                                       // counts ends; kNone when a list cannot be read
    size_t endTagOffset = kNone;       // kNone without end tag
    // Offsets describe the file before truncateAt was applied.
};

// Index of the block the reader decodes: the first whose name equals the
// header's map name, letter case aside (Russian letters included).
std::optional<size_t> currentMapIndex(const Save& s);

// The decoded world data of a save: both lists and the remainder (or the override).
Bytes worldData(const Save& s);
EncodedSave encode(const Save& s);
bool writeFile(const std::string& path, const Bytes& bytes);

// 19,200 deterministic bytes for the header's skipped block (they look like a
// small 80 x 80 RGB picture; nothing reads them).
Bytes skippedBlock(uint64_t seed);

struct DemoOptions {
    std::optional<std::string> title;  // Windows-1251
    std::optional<SystemTime> savedAt;
    std::optional<std::string> mapName;              // one of demoMaps() by default
    std::optional<std::vector<std::string>> humans;  // ids of knownHumans(); default 2-4 of them, "hero" first
    std::optional<std::vector<MapEntry>> entries;    // the current map's content instead of one entry per human
    size_t mapBytes = 0;                             // decoded current map; 0 picks 96-256 KiB
    std::optional<int> variables;                    // both lists together; default 20-200
    std::optional<int> mapBlocks;                    // at least 1; default 3-6 with the current one in the middle;
                                                     // foreign blocks past the 16th repeat earlier contents and
                                                     // carry them as rawPayload only
};

// A realistic save: known humans with records in the current map (with records of
// other characters around them), location flags and the two global restrictions
// among the variables, several map blocks with the current one in the middle.
// Lists are stored sorted, as the editor writes them.
Save demoSave(uint64_t seed, const DemoOptions& options = {});

// A big save for benchmarks: a decoded current map of mapMiB MiB, `humans`
// known humans (1 to knownHumans().size()), `variables` variables in the two
// lists (stored unsorted) and foreignBlocks further map blocks.
Save largeSave(uint64_t seed, size_t mapMiB, int humans, int variables, int foreignBlocks);

}  // namespace samplegen
