/*
 * Builds one small sample save for each Broken kind, plus a fixed table of what a reader should do
 * with each kind. brokenKinds holds that table, and brokenInfo and brokenFromName look entries up
 * in it by scanning it in order. brokenSave starts from a demo save built by base or twoHumans and
 * then changes the fields, overrides or map entries that make the save odd or unreadable. Last,
 * brokenSave empties the expected characters of every kind whose table entry says it does not
 * load.
 */
#include "samplegen/broken.h"

#include <algorithm>
#include <stdexcept>

#include "samplegen/gamedata.h"
#include "samplegen/text.h"

namespace samplegen {

const std::vector<BrokenInfo>& brokenKinds()
{
    // Each entry holds kind, command-line name, headerReadable, loads, the character count when it
    // loads, and a description. The static is built on the first call only. The entries with loads
    // false all come before those with loads true.
    static const std::vector<BrokenInfo> kinds = {
        {Broken::BadSignature, "bad-signature", false, false, 0, "the file starts with ERSG instead of ErSg"},
        {Broken::Title64, "title-64", false, false, 0, "the header title is 64 bytes long"},
        {Broken::MapName64, "map-name-64", false, false, 0,
         "the header map name (and its block's name) is 64 bytes long"},
        {Broken::HumanId64, "human-id-64", false, false, 0, "the second human identifier is 64 bytes long"},
        {Broken::HeaderCut, "header-cut", false, false, 0, "the file ends right before the last human's flag byte"},
        {Broken::NoWorldLength, "no-world-length", true, false, 0, "the file ends right after the header"},
        {Broken::VarListCut, "var-list-cut", true, false, 0,
         "the decoded world data ends inside the last global variable"},
        {Broken::VarName64, "var-name-64", true, false, 0, "a global variable's name is 64 bytes long"},
        {Broken::UnknownHuman, "unknown-human", true, false, 0, "human pers_stranger has no name in section humans"},
        {Broken::LocatorMissing, "locator-missing", true, false, 0,
         "pers_lisa's object entry is missing from the current map (her record is there)"},
        {Broken::RecordCutOff, "record-cut-off", true, false, 0,
         "the only human's record is cut off by the end of the map data"},
        {Broken::NoCharacters, "no-characters", true, false, 0,
         "the humans' object entries are there, their records are not"},
        {Broken::NoCurrentMapBlock, "no-current-map-block", true, false, 0, "no map block has the current map's name"},
        {Broken::NoMapBlocks, "no-map-blocks", true, false, 0, "the end tag follows the world block"},
        {Broken::NulInVarName, "nul-in-var-name", true, false, 0,
         "a global variable named cnt_boss_killed, NUL, 2 beside cnt_boss_killed"},
        {Broken::NulInVarText, "nul-in-var-text", true, false, 0, "a string variable's text holds a NUL byte"},
        {Broken::NulInTitle, "nul-in-title", false, false, 0, "the header title holds a NUL byte"},
        {Broken::ZlibPadding, "zlib-padding", true, true, 2, "bytes after every zlib stream, inside the block lengths"},
        {Broken::MapNameCase, "map-name-case", true, true, 2,
         "the current block's name differs from the header's in letter case, Cyrillic included"},
        {Broken::DecoyRecords, "decoy-records", true, true, 2,
         "other characters' records (and near misses) before and after the locators"},
        {Broken::WindowStraddle, "window-straddle", true, true, 3,
         "locators and records across 64 KiB boundaries of the decoded map"},
        {Broken::FlagBytesSet, "flag-bytes-set", true, true, 2, "every flag byte after a string is 01"},
        {Broken::MoneyCopyDiffers, "money-copy-differs", true, true, 2,
         "the records' money copies differ from their money"},
        {Broken::NoEndTag, "no-end-tag", true, true, 2, "the file ends after the last map block"},
        {Broken::TrailingBytes, "trailing-bytes", true, true, 2, "a map block and other bytes after the end tag"},
        {Broken::Strings63, "strings-63", true, true, 2,
         "title, map name and some variable strings of exactly 63 bytes"},
        {Broken::UnsortedDuplicateVars, "unsorted-duplicate-vars", true, true, 2,
         "both lists unsorted, with repeated names (the first one counts)"},
        {Broken::ZeroNegativeCounts, "zero-negative-counts", true, true, 2,
         "local list count 0, global list count -2 (its records belong to the remainder)"},
        {Broken::MissingRecord, "missing-record", true, true, 2, "pers_lisa has an object entry but no record"},
        {Broken::RecordNameCase, "record-name-case", true, true, 2,
         "the records' names differ from the settings file's in letter case"},
        {Broken::RecordCutOffPartial, "record-cut-off-partial", true, true, 1,
         "the last human's record is cut off by the end of the map data"},
        {Broken::NulNameDecoy, "nul-name-decoy", true, true, 2,
         "a record named the hero's name, NUL, xyz between the hero's locator and record"},
    };
    // Returns a reference to the function-local static, so it stays valid for the rest of the
    // program.
    return kinds;
}

const BrokenInfo& brokenInfo(Broken kind)
{
    // Scans linearly, which is fine for a table of 32 entries. It throws only for a value not in
    // the table, such as an integer cast to Broken.
    for (const BrokenInfo& i : brokenKinds())
        if (i.kind == kind)
            return i;
    throw std::invalid_argument("brokenInfo: unknown kind");
}

std::optional<Broken> brokenFromName(std::string_view name)
{
    // The match is exact and case-sensitive against the kebab-case names. An unknown name gives
    // nullopt rather than throwing, which leaves the error to the caller.
    for (const BrokenInfo& i : brokenKinds())
        if (name == i.name)
            return i.kind;
    return std::nullopt;
}

namespace {

// The current map name used by every base save that is not given another name.
const char* const kMap = "lev_aryaneast.lvl";

MapEntry entry(const std::string& id, uint64_t seed, const std::string& nameUtf8 = {})
{
    MapEntry e;
    e.humanId = id;
    // The character's name is humanName(id), converted to Windows-1251, unless a UTF-8 name is
    // passed. UnknownHuman passes one for an id that has no section name.
    e.character = randomCharacter(cp1251(nameUtf8.empty() ? humanName(id) : nameUtf8), seed);
    return e;
}

// A small save of the given current-map content; the variant of each kind is
// made from it.
Save base(uint64_t seed, std::vector<MapEntry> entries, size_t mapBytes = 40 << 10, const std::string& mapName = kMap)
{
    // Every variant shares these sizes: 30 variables, 3 map blocks, and by default a current map
    // of 40 << 10 = 40960 bytes.
    DemoOptions o;
    o.entries = std::move(entries);
    o.mapName = mapName;
    o.mapBytes = mapBytes;
    o.variables = 30;
    o.mapBlocks = 3;
    return demoSave(seed, o);
}

Save twoHumans(uint64_t seed)
{
    // Salts 11 and 12 are reused by most cases, so hero and pers_lisa get the same per-entry seeds
    // wherever they appear.
    return base(seed, {entry("hero", subSeed(seed, 11)), entry("pers_lisa", subSeed(seed, 12))});
}

MapBlock& currentBlock(Save& s)
{
    // Matching is case-folded, so a block whose name differs only in case still counts as current.
    // If no block matches, a logic_error is thrown.
    for (MapBlock& m : s.maps)
        if (foldCase(m.name) == foldCase(s.mapName))
            return m;
    throw std::logic_error("brokenSave: no current block");
}

// Pads or cuts a Windows-1251 text to exactly n bytes.
std::string exactly(std::string text, size_t n, char pad)
{
    // resize cuts text longer than n or pads it with pad. Because Windows-1251 is one byte per
    // letter, a cut never splits a character.
    text.resize(n, pad);
    return text;
}

Bytes someBytes(uint64_t seed, size_t n)
{
    // Each output byte is the low byte of one next() call, so the same seed always gives the same
    // bytes.
    Rng r(seed);
    Bytes b;
    for (size_t i = 0; i < n; ++i)
        b.push_back(static_cast<uint8_t>(r.next()));
    return b;
}

}  // namespace

Save brokenSave(Broken kind, uint64_t seed)
{
    // Every listed case assigns s. A kind outside the switch leaves a default Save, and then
    // brokenInfo throws below.
    Save s;
    switch (kind) {
    case Broken::BadSignature:
        s = twoHumans(seed);
        s.tag = "ERSG";
        break;
    case Broken::Title64:
        s = twoHumans(seed);
        s.title = exactly(cp1251("Слишком длинное название сохранения: ровно шестьдесят четыре байта"), 64, '!');
        break;
    case Broken::MapName64: {
        s = twoHumans(seed);
        // The 45-byte stem is padded with 'z' to 60 bytes, and ".lvl" brings it to 64.
        std::string name = exactly("lev_very_long_name_of_a_map_that_does_not_fit", 60, 'z') + ".lvl";
        // The block must be renamed before s.mapName changes, because currentBlock finds the block
        // by comparing with s.mapName.
        currentBlock(s).name = name;
        s.mapName = name;
        break;
    }
    case Broken::HumanId64:
        s = twoHumans(seed);
        s.humanIds[1] = exactly("pers_with_an_identifier_that_is_far_too_long", 64, 'x');
        break;
    case Broken::HeaderCut: {
        s = twoHumans(seed);
        // headerEnd is the offset just past the encoded header. Cutting one byte earlier drops the
        // last byte of the header.
        s.truncateAt = encode(s).headerEnd - 1;
        break;
    }
    case Broken::NoWorldLength:
        s = twoHumans(seed);
        s.truncateAt = encode(s).headerEnd;
        break;
    case Broken::VarListCut: {
        s = twoHumans(seed);
        // The world data is rebuilt by hand, local list first and then global list, so that its
        // tail can be cut. worldDataOverride then replaces what the encoder would have made.
        Bytes world = encodeVarList(s.localVars);
        putBytes(world, encodeVarList(s.globalVars));
        world.resize(world.size() - 3);  // inside the last name
        s.worldDataOverride = world;
        break;
    }
    case Broken::VarName64: {
        s = twoHumans(seed);
        Variable v = numberVariable(exactly("q_a_quest_variable_with_a_name_too_long_to_be_read", 64, 'q'), 3);
        // The long variable goes into the middle of the list. With 20 globals, for example, it
        // becomes element 10.
        s.globalVars.insert(s.globalVars.begin() + static_cast<long>(s.globalVars.size() / 2), v);
        break;
    }
    case Broken::UnknownHuman:
        // pers_stranger gets an explicit name because the test needs a human id that has no name
        // in section humans.
        s = base(seed, {entry("hero", subSeed(seed, 11)), entry("pers_stranger", subSeed(seed, 12), "Незнакомец")});
        break;
    case Broken::LocatorMissing: {
        std::vector<MapEntry> e = {entry("hero", subSeed(seed, 11)), entry("pers_lisa", subSeed(seed, 12))};
        // With placeLocator false, only the object entry is left out, and pers_lisa's record is
        // still written.
        e[1].placeLocator = false;
        s = base(seed, e);
        break;
    }
    case Broken::RecordCutOff: {
        std::vector<MapEntry> e = {entry("hero", subSeed(seed, 11))};
        // The record is written 40 bytes short of its full size. Since it is the only human, no
        // character can be found.
        e[0].cutRecordTo = characterRecordSize(*e[0].character) - 40;
        s = base(seed, e);
        break;
    }
    case Broken::NoCharacters: {
        std::vector<MapEntry> e = {entry("hero", subSeed(seed, 11)), entry("pers_lisa", subSeed(seed, 12))};
        for (MapEntry& m : e) {
            // Each entry loses its character, so no record of either human is written. A decoy
            // record named Часовой goes where the record would follow the locator.
            m.character.reset();
            m.decoysBetween.push_back(randomCharacter(cp1251("Часовой"), subSeed(seed, 13)));
        }
        s = base(seed, e);
        break;
    }
    case Broken::NoCurrentMapBlock:
        s = twoHumans(seed);
        // The new name differs from the header's by more than case, so even the case-folded lookup
        // finds nothing.
        currentBlock(s).name = "lev_aryaneast_old.lvl";
        break;
    case Broken::NoMapBlocks:
        s = twoHumans(seed);
        s.maps.clear();
        break;

    case Broken::ZlibPadding: {
        s = twoHumans(seed);
        // The world stream and every map block get the same 4-byte start, then random bytes. The
        // world gets 37 of them, and block i gets 5 + 61 * i, which is 5, 66 and 127 for the three
        // blocks.
        Bytes tricky = {'E', 'r', 'M', 'p'};
        s.worldPadding = tricky;
        putBytes(s.worldPadding, someBytes(subSeed(seed, 21), 37));
        for (size_t i = 0; i < s.maps.size(); ++i) {
            s.maps[i].padding = tricky;
            putBytes(s.maps[i].padding, someBytes(subSeed(seed, 22 + i), 5 + 61 * i));
        }
        break;
    }
    case Broken::MapNameCase: {
        // The map name is Windows-1251 Cyrillic, so a reader has to fold case beyond ASCII to
        // match it.
        s = base(seed, {entry("hero", subSeed(seed, 11)), entry("pers_lisa", subSeed(seed, 12))}, 40 << 10,
                 cp1251("lev_Форпост.lvl"));
        // currentBlock still finds the block here because the names are equal when folded, and the
        // renamed block stays the current one.
        currentBlock(s).name = swapCase(s.mapName);  // "LEV_фОРПОСТ.LVL"
        break;
    }
    case Broken::DecoyRecords: {
        std::vector<MapEntry> e = {entry("hero", subSeed(seed, 11)), entry("pers_lisa", subSeed(seed, 12))};
        // Before hero's object entry: a record with hero's own name, which
        // the search must not see because it starts at the object entry.
        e[0].decoysBefore.push_back(randomCharacter(e[0].character->name, subSeed(seed, 13)));
        // Two unrelated records sit between hero's locator and hero's real record.
        e[0].decoysBetween.push_back(randomCharacter(cp1251("Охранник"), subSeed(seed, 14)));
        e[0].decoysBetween.push_back(randomCharacter(cp1251("Артёмка"), subSeed(seed, 15)));
        // A record with the right name but flag 01 after the marker: not a marker occurrence.
        Character nearMiss = randomCharacter(e[1].character->name, subSeed(seed, 16));
        // The name is right and only the flag differs, so a reader has to check the flag byte as
        // well as the name.
        nearMiss.markerFlag = 1;
        e[1].decoysBetween.push_back(nearMiss);
        e[1].decoysBetween.push_back(randomCharacter(cp1251("Лис"), subSeed(seed, 17)));
        e[1].decoysBetween.push_back(randomCharacter(cp1251("Бармен"), subSeed(seed, 18)));
        // 64 << 10 = 65536 bytes gives room for the five extra records.
        s = base(seed, e, 64 << 10);
        break;
    }
    case Broken::WindowStraddle: {
        std::vector<MapEntry> e = {entry("hero", subSeed(seed, 11)), entry("pers_lisa", subSeed(seed, 12)),
                                   entry("pers_boris", subSeed(seed, 13))};
        // The boundaries are 65536, 131072, 196608 and 262144. The map of 300 << 10 = 307200 bytes
        // reaches past the last of them.
        e[0].locatorAt = 65536 - 7;  // 7 of its 18 bytes before the boundary
        e[0].recordAt = 80000;
        e[1].locatorAt = 100000;
        e[1].recordAt = 131072 - 5;   // the marker across the boundary
        e[2].locatorAt = 196608 - 1;  // only its first byte before the boundary
        e[2].recordAt = 262144 - 12;  // marker just before, the name right after the boundary
        s = base(seed, e, 300 << 10);
        break;
    }
    case Broken::FlagBytesSet: {
        std::vector<MapEntry> e = {entry("hero", subSeed(seed, 11)), entry("pers_lisa", subSeed(seed, 12))};
        // Setting a flag to 1 affects every string: record names, title, map name, human ids,
        // variable names and texts, and block names.
        for (MapEntry& m : e)
            m.character->nameFlag = 1;
        s = base(seed, e);
        s.titleFlag = s.mapNameFlag = 1;
        // One flag is set per human id, whatever the number of ids.
        s.humanIdFlags.assign(s.humanIds.size(), 1);
        for (auto* list : {&s.localVars, &s.globalVars})
            for (Variable& v : *list)
                v.textFlag = v.nameFlag = 1;
        for (MapBlock& m : s.maps)
            m.nameFlag = 1;
        break;
    }
    case Broken::MoneyCopyDiffers: {
        std::vector<MapEntry> e = {entry("hero", subSeed(seed, 11)), entry("pers_lisa", subSeed(seed, 12))};
        // The copies differ in two ways: hero's copy is 1234 above the money, and pers_lisa has
        // money 500 with a copy of 0.
        e[0].character->moneyCopy = e[0].character->money + 1234;
        e[1].character->money = 500;
        e[1].character->moneyCopy = 0;
        s = base(seed, e);
        break;
    }
    case Broken::NoEndTag:
        s = twoHumans(seed);
        s.endTag = false;
        break;
    case Broken::TrailingBytes: {
        s = twoHumans(seed);
        // A whole block for the current map after the end tag: a reader that
        // went on would decode it.
        Save tail;
        MapBlock extra;
        extra.name = s.mapName;
        extra.data = composeMap(subSeed(seed, 23), {entry("hero", subSeed(seed, 24))}, 4096).data;
        tail.maps.push_back(extra);
        EncodedSave t = encode(tail);
        s.trailing.assign(t.bytes.begin() + static_cast<long>(t.blockStarts[0]),
                          t.bytes.begin() + static_cast<long>(t.blockStarts[0] + t.blockLengths[0]));
        // 100 random bytes follow the copied block.
        putBytes(s.trailing, someBytes(subSeed(seed, 25), 100));
        break;
    }
    case Broken::Strings63: {
        // The 44-byte stem is padded to 59 bytes, and ".lvl" makes 63, one byte under the 64 that
        // Title64 and MapName64 use.
        std::string map = exactly("lev_a_map_name_of_exactly_sixty_three_bytes_", 59, 'm') + ".lvl";
        s = base(seed, {entry("hero", subSeed(seed, 11)), entry("pers_lisa", subSeed(seed, 12))}, 40 << 10, map);
        s.title = exactly(cp1251("Название сохранения ровно в шестьдесят три байта"), 63, '.');
        s.localVars.push_back(numberVariable(exactly("l_local_variable_with_a_long_name_", 63, 'l'), 1));
        s.globalVars.push_back(stringVariable(exactly("s_global_variable_with_a_long_name_", 63, 'g'),
                                              exactly(cp1251("Длинный текст значения переменной: "), 63, '+')));
        // The appended variables are passed through sortedUnique together with the rest of each
        // list.
        s.localVars = sortedUnique(s.localVars);
        s.globalVars = sortedUnique(s.globalVars);
        break;
    }
    case Broken::UnsortedDuplicateVars: {
        s = twoHumans(seed);
        Rng r(subSeed(seed, 26));
        // There are four local variables: "a" appears twice (value 1 first, then 99), and "B"
        // differs from "b" only in case. They go in at the front of the local list.
        std::vector<Variable> local = {numberVariable("b", 2), numberVariable("a", 1), numberVariable("B", 3),
                                       numberVariable("a", 99)};
        s.localVars.insert(s.localVars.begin(), local.begin(), local.end());
        std::vector<Variable> g = s.globalVars;
        // A Fisher–Yates shuffle driven by salt 26, so the order is the same for the same seed.
        for (size_t i = g.size(); i > 1; --i)
            std::swap(g[i - 1], g[r.below(i)]);
        // The middle variable is duplicated with value + 100, and its text is rewritten to match.
        // The duplicate is appended after the original, so the original comes first.
        Variable dup = g[g.size() / 2];
        dup.value += 100;
        dup.text = std::to_string(dup.value);
        g.push_back(dup);
        g.push_back(numberVariable(kGlobalMapVariable, 5));  // a second copy; the first one counts
        s.globalVars = g;
        break;
    }
    case Broken::ZeroNegativeCounts:
        s = twoHumans(seed);
        s.localVars.clear();
        s.localCountOverride = 0;
        // The global list keeps two records but its stored count is -2. The local list is empty,
        // and its count is written as 0.
        s.globalVars.resize(2);
        s.globalCountOverride = -2;
        break;
    case Broken::MissingRecord: {
        std::vector<MapEntry> e = {entry("hero", subSeed(seed, 11)), entry("pers_lisa", subSeed(seed, 12)),
                                   entry("pers_boris", subSeed(seed, 13))};
        // Of three humans, only pers_lisa loses her record while keeping her locator. The table
        // expects 2 characters.
        e[1].character.reset();
        s = base(seed, e);
        break;
    }
    case Broken::RecordNameCase: {
        std::vector<MapEntry> e = {entry("hero", subSeed(seed, 11)), entry("pers_yozh", subSeed(seed, 12))};
        for (MapEntry& m : e)
            m.swapNameCase = true;  // "аРТЁМ", "ёЖИК"
        s = base(seed, e);
        break;
    }
    case Broken::RecordCutOffPartial: {
        std::vector<MapEntry> e = {entry("hero", subSeed(seed, 11)), entry("pers_lisa", subSeed(seed, 12))};
        // pers_lisa's record keeps half its size. hero comes first and is complete, which is why
        // the table expects 1 character.
        e[1].cutRecordTo = characterRecordSize(*e[1].character) / 2;
        s = base(seed, e);
        break;
    }
    case Broken::NulInVarName: {
        s = twoHumans(seed);
        s.globalVars.push_back(numberVariable("cnt_boss_killed", 1));
        // The name is 15 letters, a NUL and "2", 17 bytes in all. The literal is split so that
        // "\0" and "2" do not join into one octal escape. The explicit length is needed because
        // the const char* constructor would stop at the NUL.
        s.globalVars.push_back(numberVariable(std::string("cnt_boss_killed\0"
                                                          "2",
                                                          17),
                                              2));
        s.globalVars = sortedUnique(s.globalVars);
        break;
    }
    case Broken::NulInVarText: {
        s = twoHumans(seed);
        // The text is 5 + 1 + 6 = 12 bytes. The length has to be given explicitly to keep the NUL
        // and "second".
        s.globalVars.push_back(stringVariable("s_note", std::string("first\0second", 12)));
        s.globalVars = sortedUnique(s.globalVars);
        break;
    }
    case Broken::NulInTitle:
        s = twoHumans(seed);
        // Appends a NUL and "tail", 5 bytes, to the title.
        s.title += std::string("\0tail", 5);
        break;
    case Broken::NulNameDecoy: {
        std::vector<MapEntry> e = {entry("hero", subSeed(seed, 11)), entry("pers_lisa", subSeed(seed, 12))};
        // The decoy's name is the hero's name followed by a NUL and "xyz". It sits between hero's
        // locator and the real record, so a name compare that stops at the NUL would take the
        // decoy for the hero.
        e[0].decoysBetween.push_back(
            randomCharacter(e[0].character->name + std::string("\0xyz", 4), subSeed(seed, 13)));
        s = base(seed, e);
        break;
    }
    }
    // For refused kinds the expectations are cleared, so callers get empty lists as broken.h
    // states.
    if (!brokenInfo(kind).loads) {
        s.expectedCharacters.clear();
        s.expectedCharacterOffsets.clear();
    }
    return s;
}

}  // namespace samplegen
