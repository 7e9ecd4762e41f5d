// A small reader of save files written for the tests from the format rules
// alone, without the generator's code: it walks the file, inflates the blocks
// with zlib and finds the characters the way the editor's loader does. The
// generator's output is checked against it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace walk {

using Bytes = std::vector<uint8_t>;

// Little-endian cursor that reports a short read instead of reading past the end.
class Cursor {
public:
    Cursor(const Bytes& b, size_t pos = 0) : b_(b), pos_(pos) {}
    bool ok() const { return ok_; }
    size_t pos() const { return pos_; }
    void seek(size_t p) { pos_ = p; }
    void skip(size_t n) { pos_ += n; }
    uint8_t u8();
    uint16_t u16();
    uint32_t u32();
    int32_t i32() { return static_cast<int32_t>(u32()); }
    std::string bytes(size_t n);
    // A length-prefixed string of at most 63 bytes; a longer count fails.
    std::string str();

private:
    bool need(size_t n);
    const Bytes& b_;
    size_t pos_;
    bool ok_ = true;
};

// Inflates a zlib stream starting at `from`; stops at its end. `complete` tells
// whether the stream ended properly; `consumed` is the stream's length.
Bytes inflateFrom(const Bytes& b, size_t from, bool* complete = nullptr, size_t* consumed = nullptr);

// Case folding of the game's comparisons: a-z, а-я and ё to upper case (Windows-1251).
std::string fold(const std::string& s);

struct Block {
    size_t start = 0;  // offset of the tag
    std::string name;
    uint8_t nameFlag = 0;
    size_t dataStart = 0;
    uint32_t length = 0;
    size_t end() const { return dataStart + length; }
};

struct Layout {
    bool headerOk = false;
    std::string tag;
    uint32_t headerWord = 0;
    std::string title, mapName;
    uint8_t titleFlag = 0, mapNameFlag = 0;
    uint16_t savedAt[8] = {};
    std::vector<std::string> humanIds;
    std::vector<uint8_t> humanFlags;
    size_t headerEnd = 0;
    bool worldLengthOk = false;
    uint32_t worldLength = 0;
    std::vector<Block> blocks;
    size_t sequenceEnd = 0;  // where the tag that ended the block sequence lies
};

// Walks header, world block and map blocks as the format lays them out.
Layout layout(const Bytes& file);

struct Var {
    uint32_t kind;
    int32_t value;
    std::string text, name;
};

// The fields the tests look at, decoded at the record's documented offsets.
struct Record {
    std::string name;
    int32_t money = 0, moneyCopy = 0, level = 0, experience = 0;
    int32_t attributes[6] = {};
    int32_t skills[10] = {};
    uint8_t traits[10] = {};
    uint8_t abilities[39] = {};
};
// Decodes the record at `at`; nullopt when it runs past the end or its name is too long.
std::optional<Record> recordAt(const Bytes& data, size_t at);

enum class Outcome {
    Loaded,
    NotASave,        // no "ErSg"
    HeaderBad,       // a header field cannot be read
    NoWorldLength,   // the world block's length cannot be read
    VarListBad,      // a variable list cannot be read
    UnknownHuman,    // a human has no name in section "humans"
    LocatorMissing,  // a human's locator is not in the current map
    NoCharacter,     // no character found at all
};
const char* toString(Outcome o);

struct Loaded {
    Outcome outcome = Outcome::NotASave;
    Layout layout;
    Bytes world, currentMap;
    bool hasCurrentMap = false;
    int32_t localCount = 0, globalCount = 0;
    std::vector<Var> localVars, globalVars;  // as read: first of equal names kept, file order
    size_t worldRestOffset = 0;
    std::vector<Record> characters;
    std::vector<size_t> characterOffsets;
};

// Loads a save the way the editor does, with `humans` as section "humans"
// (keys compared without case, names in Windows-1251).
Loaded load(const Bytes& file, const std::map<std::string, std::string>& humans);

// Every offset of needle in hay (plain scan, overlapping ones included).
std::vector<size_t> occurrences(const Bytes& hay, const Bytes& needle, size_t from = 0);

// The map-data entry that places the human `id`: 01, length, identifier, 00
// and two zero words.
Bytes locatorOf(const std::string& id);
// The string "extmrob" as it stands at the start of a character record.
extern const Bytes kRecordMarker;

// A minimal INI reader for the shipped settings file: section -> key -> value,
// keys as written, first of equal keys (without case) kept. Also reports keys
// that repeat within a section.
struct Ini {
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> sections;  // by folded name
    std::vector<std::string> repeatedKeys;
    std::optional<std::string> get(const std::string& section, const std::string& key) const;
};
Ini parseIni(const std::string& text);

}  // namespace walk
