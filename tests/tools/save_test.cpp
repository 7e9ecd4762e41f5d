// Whole saves: encoded files walk back to their parts, the ready-made saves load
// with the shipped settings file, and each broken kind fails (or loads) for the
// intended reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "samplegen/samplegen.h"
#include "savewalk.h"
#include "support.h"

using namespace samplegen;

namespace {

// Compares as unsigned bytes, so Windows-1251 letters at 0x80 and above sort after ASCII; a plain
// char comparison would put them first where char is signed.
bool byteLess(const std::string& a, const std::string& b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
}

// Requires strictly increasing names, so both equal neighbours and out-of-order pairs fail; an
// empty or one-element list passes.
bool sortedUniqueNames(const std::vector<walk::Var>& vars)
{
    for (size_t i = 1; i < vars.size(); ++i)
        if (!byteLess(vars[i - 1].name, vars[i].name))
            return false;
    return true;
}

// Returns the first block whose folded name equals the folded map name, so a block that differs
// only in case still counts, and kNone when no block matches.
size_t currentBlockIndex(const walk::Layout& l)
{
    for (size_t i = 0; i < l.blocks.size(); ++i)
        if (walk::fold(l.blocks[i].name) == walk::fold(l.mapName))
            return i;
    return kNone;
}

// Fields are compared position by position, so the reader must keep the written order. A failed
// size assertion leaves only this helper, not the calling test.
void expectVarsEqual(const std::vector<walk::Var>& read, const std::vector<Variable>& written)
{
    ASSERT_EQ(read.size(), written.size());
    for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].name, written[i].name);
        EXPECT_EQ(read[i].kind, written[i].kind);
        EXPECT_EQ(read[i].value, written[i].value);
        EXPECT_EQ(read[i].text, written[i].text);
    }
}

// Compares the offset list in full and a sample of each record's fields: name, money and its copy,
// level, attributes[5] and the last ability.
void expectCharactersAsExpected(const walk::Loaded& r, const Save& s)
{
    ASSERT_EQ(r.characters.size(), s.expectedCharacters.size());
    EXPECT_EQ(r.characterOffsets, s.expectedCharacterOffsets);
    for (size_t i = 0; i < r.characters.size(); ++i) {
        const Character& c = s.expectedCharacters[i];
        EXPECT_EQ(r.characters[i].name, c.name);
        EXPECT_EQ(r.characters[i].money, c.money);
        EXPECT_EQ(r.characters[i].moneyCopy, c.moneyCopy);
        EXPECT_EQ(r.characters[i].level, c.level);
        EXPECT_EQ(r.characters[i].attributes[5], c.attributes[5]);
        EXPECT_EQ(r.characters[i].abilities[38], c.abilities[38]);
    }
}

}  // namespace

// The walk of the test's own reader must find every part where the generator
// says it put it, and every zlib stream must inflate to the data it was given.
TEST(EncodedSave, WalksBackIntoItsParts)
{
    // The cases are demo saves and broken kinds whose files still keep their whole structure, plus
    // a demo with a single map block.
    struct Case {
        const char* name;
        Save save;
    };
    const Case cases[] = {
        {"demo 1", demoSave(1)},
        {"demo 2", demoSave(2)},
        {"zlib padding", brokenSave(Broken::ZlibPadding, 3)},
        {"flag bytes", brokenSave(Broken::FlagBytesSet, 4)},
        {"no end tag", brokenSave(Broken::NoEndTag, 5)},
        {"trailing bytes", brokenSave(Broken::TrailingBytes, 6)},
        {"one block",
         demoSave(7,
                  [] {
                      // Built in a lambda that is called at once, so the options can be set inside
                      // the array initializer.
                      DemoOptions o;
                      o.mapBlocks = 1;
                      return o;
                  }())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Save& s = c.save;
        const EncodedSave e = encode(s);
        const walk::Layout l = walk::layout(e.bytes);
        ASSERT_TRUE(l.headerOk);
        EXPECT_EQ(l.headerWord, s.headerWord);
        EXPECT_EQ(l.title, s.title);
        EXPECT_EQ(l.titleFlag, s.titleFlag);
        EXPECT_EQ(l.mapName, s.mapName);
        EXPECT_EQ(l.mapNameFlag, s.mapNameFlag);
        const SystemTime& t = s.savedAt;
        // Orders the SystemTime fields as year, month, day of week, day, hour, minute, second and
        // milliseconds, to match the layout's eight words.
        const uint16_t time[8] = {t.year, t.month, t.dayOfWeek, t.day, t.hour, t.minute, t.second, t.milliseconds};
        EXPECT_TRUE(std::equal(time, time + 8, l.savedAt));
        EXPECT_EQ(l.humanIds, s.humanIds);
        EXPECT_EQ(l.headerEnd, e.headerEnd);
        // Eight bytes, then the title with 5 bytes beyond its length, the map name likewise, and
        // 16 more bytes: a 10-byte title and a 12-byte map name put the skipped region at 8 + 15 +
        // 17 + 16 = 56.
        const size_t skippedAt = 8 + 5 + s.title.size() + 5 + s.mapName.size() + 16;
        EXPECT_TRUE(std::equal(s.skipped.begin(), s.skipped.end(), e.bytes.begin() + static_cast<long>(skippedAt)));
        EXPECT_EQ(s.skipped.size(), 19200u);

        ASSERT_TRUE(l.worldLengthOk);
        EXPECT_EQ(l.worldLength, e.worldLength);
        bool complete = false;
        size_t consumed = 0;
        // The world stream begins 4 bytes after the header, just past the world length word.
        walk::Bytes world = walk::inflateFrom(e.bytes, e.headerEnd + 4, &complete, &consumed);
        EXPECT_TRUE(complete);
        // The world length covers the stream plus any padding after it, so padded saves must count
        // their padding in it.
        EXPECT_EQ(consumed + s.worldPadding.size(), l.worldLength);
        const walk::Loaded r = walk::load(e.bytes, support::shippedHumans());
        expectVarsEqual(r.localVars, s.localVars);
        expectVarsEqual(r.globalVars, s.globalVars);
        EXPECT_EQ(r.worldRestOffset, e.worldRestOffset);
        // The world's remainder must start at worldRestOffset and, as the next check requires, run
        // to the end of the inflated data.
        EXPECT_TRUE(
            std::equal(s.worldRest.begin(), s.worldRest.end(), world.begin() + static_cast<long>(e.worldRestOffset)));
        EXPECT_EQ(world.size(), e.worldRestOffset + s.worldRest.size());

        ASSERT_EQ(l.blocks.size(), s.maps.size());
        ASSERT_EQ(e.blockStarts.size(), s.maps.size());
        for (size_t i = 0; i < s.maps.size(); ++i) {
            SCOPED_TRACE("block " + std::to_string(i));
            const walk::Block& b = l.blocks[i];
            EXPECT_EQ(b.start, e.blockStarts[i]);
            EXPECT_EQ(b.end() - b.start, e.blockLengths[i]);
            EXPECT_EQ(b.name, s.maps[i].name);
            EXPECT_EQ(b.nameFlag, s.maps[i].nameFlag);
            walk::Bytes data = walk::inflateFrom(e.bytes, b.dataStart, &complete, &consumed);
            EXPECT_TRUE(complete);
            EXPECT_EQ(data, s.maps[i].data);
            EXPECT_EQ(consumed + s.maps[i].padding.size(), b.length) << "padding counted in the block length";
        }
        // With an end tag, "ErEn" sits at sequenceEnd and the file ends 4 bytes later plus any
        // trailing bytes; without one, the block sequence runs to the end of the file.
        if (s.endTag) {
            EXPECT_EQ(l.sequenceEnd, e.endTagOffset);
            EXPECT_EQ(std::string(e.bytes.begin() + static_cast<long>(l.sequenceEnd),
                                  e.bytes.begin() + static_cast<long>(l.sequenceEnd + 4)),
                      "ErEn");
            EXPECT_EQ(e.bytes.size(), l.sequenceEnd + 4 + s.trailing.size());
        } else {
            EXPECT_EQ(e.endTagOffset, kNone);
            EXPECT_EQ(l.sequenceEnd, e.bytes.size());
        }
    }
}

// Encoding must be deterministic for every save maker, and different seeds must change the bytes.
TEST(EncodedSave, SameSeedSameBytes)
{
    EXPECT_EQ(encode(demoSave(11)).bytes, encode(demoSave(11)).bytes);
    EXPECT_NE(encode(demoSave(11)).bytes, encode(demoSave(12)).bytes);
    for (const BrokenInfo& k : brokenKinds())
        EXPECT_EQ(encode(brokenSave(k.kind, 8)).bytes, encode(brokenSave(k.kind, 8)).bytes) << k.name;
}

TEST(DemoSave, LoadsWithItsWholePartyFromTheShippedSettings)
{
    const auto humans = support::shippedHumans();
    const walk::Ini& ini = support::shippedIni();
    std::set<std::string> cityKeys;
    for (const auto& [key, tokens] : ini.sections.at("CITIES"))
        cityKeys.insert(key);

    // Twelve seeds, each of which must load fully against the shipped settings.
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const Save s = demoSave(seed);
        const walk::Loaded r = walk::load(encode(s).bytes, humans);
        ASSERT_EQ(r.outcome, walk::Outcome::Loaded) << walk::toString(r.outcome);

        // The party holds 2 to 4 humans, and hero is always first.
        ASSERT_GE(s.humanIds.size(), 2u);
        ASSERT_LE(s.humanIds.size(), 4u);
        EXPECT_EQ(s.humanIds[0], "hero");
        ASSERT_EQ(r.characters.size(), s.humanIds.size()) << "every human has a record";
        for (size_t i = 0; i < s.humanIds.size(); ++i)
            EXPECT_EQ(walk::fold(r.characters[i].name), walk::fold(humans.at(s.humanIds[i])));
        expectCharactersAsExpected(r, s);

        // The local and global lists together must hold between 20 and 200 variables.
        const size_t vars = r.localVars.size() + r.globalVars.size();
        EXPECT_GE(vars, 20u);
        EXPECT_LE(vars, 200u);
        EXPECT_TRUE(sortedUniqueNames(r.localVars));
        EXPECT_TRUE(sortedUniqueNames(r.globalVars));
        std::set<std::string> names;
        size_t locationFlags = 0;
        for (const walk::Var& v : r.globalVars) {
            names.insert(v.name);
            const std::string prefix = "global_disabled_";
            // Only names of the form prefix, city and token are checked; the two map restrictions
            // are skipped here and checked below.
            if (v.name.rfind(prefix, 0) != 0 || v.name == "global_disabled_global_map"
                || v.name == "global_disabled_map_movement")
                continue;
            // global_disabled_<CITY>_<token>, with the token listed for that city
            std::string rest = v.name.substr(prefix.size());
            // Splits at the first underscore after the prefix, so global_disabled_X_tok_a gives
            // the city X and the token tok_a.
            size_t us = rest.find('_');
            ASSERT_NE(us, std::string::npos) << v.name;
            std::string city = rest.substr(0, us), token = rest.substr(us + 1);
            ASSERT_TRUE(cityKeys.count(city)) << v.name;
            // Wrapping the list in commas makes ",token," match whole tokens only: for the list
            // "a,bc" and the token "b", ",a,bc," holds no ",b,".
            std::string list = "," + *ini.get("cities", city) + ",";
            EXPECT_NE(list.find("," + token + ","), std::string::npos) << v.name;
            EXPECT_EQ(v.kind, 0u);
            ++locationFlags;
        }
        EXPECT_TRUE(names.count("global_disabled_global_map"));
        EXPECT_TRUE(names.count("global_disabled_map_movement"));
        EXPECT_GT(locationFlags, 0u);

        // There are at least three blocks, and the current one is neither first nor last, so a
        // reader that simply takes the first or last block fails.
        ASSERT_GE(r.layout.blocks.size(), 3u);
        const size_t current = currentBlockIndex(r.layout);
        EXPECT_GT(current, 0u);
        EXPECT_LT(current, r.layout.blocks.size() - 1);
        for (const walk::Block& b : r.layout.blocks)
            EXPECT_TRUE(ini.get("locations", locationKey(b.name))) << b.name;
    }
}

TEST(DemoSave, ForeignBlocksHoldOtherRecordsOfTheParty)
{
    // A reader that decodes the wrong block would find the party with other values.
    bool found = false;
    // Searches seeds 1 to 6 and stops at the first save that has a marker inside a block other
    // than the current map.
    for (uint64_t seed = 1; seed <= 6 && !found; ++seed) {
        const Save s = demoSave(seed);
        for (const MapBlock& m : s.maps)
            if (m.name != s.mapName
                && !walk::occurrences(m.data, {7, 0, 0, 0, 'e', 'x', 't', 'm', 'r', 'o', 'b', 0}).empty())
                found = true;
    }
    EXPECT_TRUE(found);
}

TEST(LargeSave, HasTheRequestedSizes)
{
    // The last argument 5 yields 6 blocks, as checked further down; the map must be at least 2 MiB
    // and there must be 6 characters and 3000 variables.
    const Save s = largeSave(3, 2, 6, 3000, 5);
    const walk::Loaded r = walk::load(encode(s).bytes, support::shippedHumans());
    ASSERT_EQ(r.outcome, walk::Outcome::Loaded) << walk::toString(r.outcome);
    EXPECT_EQ(r.characters.size(), 6u);
    expectCharactersAsExpected(r, s);
    EXPECT_GE(r.currentMap.size(), 2u << 20);
    EXPECT_EQ(r.localVars.size() + r.globalVars.size(), 3000u);
    EXPECT_FALSE(sortedUniqueNames(r.globalVars)) << "stored unsorted";
    size_t flags = 0;
    for (const walk::Var& v : r.globalVars)
        flags += v.name.rfind("global_disabled_", 0) == 0;
    // Counts the 34 location tokens plus global_map and map_movement.
    EXPECT_EQ(flags, 34u + 2u) << "every location and both restrictions";
    EXPECT_EQ(r.layout.blocks.size(), 6u);

    // Many blocks: contents past the 16th foreign block are repeated, but each
    // block is still a complete stream under its own name.
    const Save many = largeSave(4, 1, 1, 50, 40);
    const EncodedSave e = encode(many);
    const walk::Loaded m = walk::load(e.bytes, support::shippedHumans());
    ASSERT_EQ(m.outcome, walk::Outcome::Loaded) << walk::toString(m.outcome);
    ASSERT_EQ(m.layout.blocks.size(), 41u);
    std::set<std::string> blockNames;
    for (const walk::Block& b : m.layout.blocks) {
        bool complete = false;
        size_t consumed = 0;
        // Each block must be one complete stream that uses up exactly its length, with no padding.
        walk::inflateFrom(e.bytes, b.dataStart, &complete, &consumed);
        EXPECT_TRUE(complete) << b.name;
        EXPECT_EQ(consumed, b.length) << b.name;
        blockNames.insert(walk::fold(b.name));
    }
    // 41 distinct folded names show that no two blocks share a name, even though their contents
    // repeat.
    EXPECT_EQ(blockNames.size(), 41u);

    // Party sizes 0 and 7 are refused, while 2 and 6 were accepted above.
    EXPECT_THROW(largeSave(1, 1, 0, 10, 1), std::invalid_argument);
    EXPECT_THROW(largeSave(1, 1, 7, 10, 1), std::invalid_argument);
}

TEST(BrokenSave, KindsAreListedOnceByName)
{
    std::set<std::string> names;
    for (const BrokenInfo& k : brokenKinds()) {
        EXPECT_TRUE(names.insert(k.name).second) << k.name;
        EXPECT_EQ(brokenFromName(k.name), k.kind);
        EXPECT_EQ(brokenInfo(k.kind).name, std::string(k.name));
    }
    // Equal to the last enumerator plus one only if the Broken values run from 0 without gaps and
    // NulNameDecoy is last.
    EXPECT_EQ(names.size(), static_cast<size_t>(Broken::NulNameDecoy) + 1);
    EXPECT_FALSE(brokenFromName("no-such-kind"));
}

// Each refused kind must fail at its own step; a kind that fails earlier or for
// another reason would not test what its name says.
TEST(BrokenSave, EachKindFailsOrLoadsForTheIntendedReason)
{
    using O = walk::Outcome;
    // Maps each refused kind to the outcome the loader must report; kinds that load must not
    // appear in it.
    const std::map<Broken, O> refusedAt = {
        {Broken::BadSignature, O::NotASave},         {Broken::Title64, O::HeaderBad},
        {Broken::MapName64, O::HeaderBad},           {Broken::HumanId64, O::HeaderBad},
        {Broken::HeaderCut, O::HeaderBad},           {Broken::NoWorldLength, O::NoWorldLength},
        {Broken::VarListCut, O::VarListBad},         {Broken::VarName64, O::VarListBad},
        {Broken::UnknownHuman, O::UnknownHuman},     {Broken::LocatorMissing, O::LocatorMissing},
        {Broken::RecordCutOff, O::NoCharacter},      {Broken::NoCharacters, O::NoCharacter},
        {Broken::NoCurrentMapBlock, O::NoCharacter}, {Broken::NoMapBlocks, O::NoCharacter},
        {Broken::NulInVarName, O::VarListBad},       {Broken::NulInVarText, O::VarListBad},
        {Broken::NulInTitle, O::HeaderBad},
    };
    const auto humans = support::shippedHumans();
    for (uint64_t seed : {1u, 2u}) {
        for (const BrokenInfo& k : brokenKinds()) {
            SCOPED_TRACE(std::string(k.name) + " seed " + std::to_string(seed));
            const Save s = brokenSave(k.kind, seed);
            const walk::Loaded r = walk::load(encode(s).bytes, humans);
            // For loading and refused kinds alike, headerOk must match the kind's headerReadable
            // entry.
            EXPECT_EQ(r.layout.headerOk, k.headerReadable);
            if (k.loads) {
                EXPECT_EQ(refusedAt.count(k.kind), 0u);
                ASSERT_EQ(r.outcome, O::Loaded) << walk::toString(r.outcome);
                // A loading kind must yield exactly the number of characters its info entry lists.
                EXPECT_EQ(r.characters.size(), static_cast<size_t>(k.characters));
                expectCharactersAsExpected(r, s);
            } else {
                ASSERT_EQ(refusedAt.count(k.kind), 1u);
                EXPECT_EQ(r.outcome, refusedAt.at(k.kind)) << walk::toString(r.outcome);
                // A refused kind must promise no characters at all.
                EXPECT_TRUE(s.expectedCharacters.empty());
            }
        }
    }
}

// The oddity each kind is named after is really in the file.
TEST(BrokenSave, TheNamedOddityIsInTheFile)
{
    const Bytes marker = characterMarker();
    // Holds references to objects in the loop body, so it is valid only during the check call.
    struct Ctx {
        const Save& s;
        const EncodedSave& e;
        const walk::Loaded& r;
    };
    // One check per kind; kinds without an entry are not examined by this test. Title64 reads the
    // title length word at offset 8, HeaderCut ends the file one byte before the header end,
    // NoWorldLength ends it at the header end, and VarListCut leaves the remainder offset at
    // kNone.
    const std::map<Broken, std::function<void(const Ctx&)>> checks = {
        {Broken::Title64, [](const Ctx& c) { EXPECT_EQ(getU32(c.e.bytes, 8), 64u); }},
        {Broken::HumanId64, [](const Ctx& c) { EXPECT_EQ(c.s.humanIds[1].size(), 64u); }},
        {Broken::HeaderCut, [](const Ctx& c) { EXPECT_EQ(c.e.bytes.size(), c.e.headerEnd - 1); }},
        {Broken::NoWorldLength, [](const Ctx& c) { EXPECT_EQ(c.e.bytes.size(), c.e.headerEnd); }},
        {Broken::VarListCut, [](const Ctx& c) { EXPECT_EQ(c.e.worldRestOffset, kNone); }},
        {Broken::VarName64,
         [](const Ctx& c) {
             EXPECT_TRUE(std::any_of(c.s.globalVars.begin(), c.s.globalVars.end(),
                                     [](const Variable& v) { return v.name.size() == 64; }));
         }},
        {Broken::LocatorMissing,
         [&](const Ctx& c) {
             // lisa's record is there; only her object entry is missing
             const Bytes map = walk::inflateFrom(c.e.bytes, c.r.layout.blocks[currentBlockIndex(c.r.layout)].dataStart);
             bool lisa = false;
             for (size_t at : walk::occurrences(map, marker))
                 lisa = lisa || walk::recordAt(map, at)->name == cp1251("Лиса");
             EXPECT_TRUE(lisa);
         }},
        {Broken::RecordCutOff,
         [&](const Ctx& c) {
             const Bytes map = walk::inflateFrom(c.e.bytes, c.r.layout.blocks[currentBlockIndex(c.r.layout)].dataStart);
             std::vector<size_t> at = walk::occurrences(map, marker);
             ASSERT_EQ(at.size(), 1u);
             // The record's marker is present but the record cannot be read, and more than 100
             // bytes follow the marker, so the cut lies inside the record.
             EXPECT_FALSE(walk::recordAt(map, at[0])) << "the record runs past the end of the data";
             EXPECT_GT(map.size() - at[0], 100u);
         }},
        {Broken::NoCurrentMapBlock,
         [](const Ctx& c) {
             // No block matches the map name, the generator agrees, and three blocks are still
             // there.
             EXPECT_EQ(currentBlockIndex(c.r.layout), kNone);
             EXPECT_FALSE(currentMapIndex(c.s));
             EXPECT_EQ(c.r.layout.blocks.size(), 3u);
         }},
        {Broken::NoMapBlocks, [](const Ctx& c) { EXPECT_TRUE(c.r.layout.blocks.empty()); }},
        {Broken::ZlibPadding,
         [](const Ctx& c) {
             size_t consumed = 0;
             // Passing nullptr for complete is allowed here; only the consumed count is wanted.
             walk::inflateFrom(c.e.bytes, c.e.headerEnd + 4, nullptr, &consumed);
             // Each stream, the world's and every block's, must end before its stored length, so
             // the rest is padding.
             EXPECT_LT(consumed, c.r.layout.worldLength);
             for (const walk::Block& b : c.r.layout.blocks) {
                 walk::inflateFrom(c.e.bytes, b.dataStart, nullptr, &consumed);
                 EXPECT_LT(consumed, b.length);
             }
         }},
        {Broken::MapNameCase,
         [](const Ctx& c) {
             const walk::Block& b = c.r.layout.blocks[currentBlockIndex(c.r.layout)];
             // Reader and generator pick the same block, yet its raw name differs from the map
             // name and holds at least one byte of 0xC0 or above.
             EXPECT_EQ(currentMapIndex(c.s), currentBlockIndex(c.r.layout));
             EXPECT_NE(b.name, c.s.mapName);
             EXPECT_TRUE(std::any_of(b.name.begin(), b.name.end(),
                                     [](char ch) { return static_cast<unsigned char>(ch) >= 0xC0; }));
         }},
        {Broken::DecoyRecords, [&](const Ctx& c) { EXPECT_GE(walk::occurrences(c.r.currentMap, marker).size(), 6u); }},
        {Broken::WindowStraddle,
         [](const Ctx& c) {
             // The second and third records start just before 128 KiB and 256 KiB, and hero's
             // 18-byte locator 7 bytes before 64 KiB, so each one crosses a boundary.
             EXPECT_EQ(c.r.characterOffsets[1], 131072u - 5);
             EXPECT_EQ(c.r.characterOffsets[2], 262144u - 12);
             EXPECT_EQ(walk::occurrences(c.r.currentMap, humanLocator("hero")), std::vector<size_t>{65536 - 7});
         }},
        {Broken::FlagBytesSet,
         [](const Ctx& c) {
             const walk::Layout& l = c.r.layout;
             EXPECT_EQ(l.titleFlag, 1);
             EXPECT_EQ(l.mapNameFlag, 1);
             for (uint8_t f : l.humanFlags) {
                 EXPECT_EQ(f, 1);
             }
             for (const walk::Block& b : l.blocks) {
                 EXPECT_EQ(b.nameFlag, 1);
             }
             const Variable& v = c.s.localVars[0];
             // Skips the 4-byte count, the kind and value words, the 4-byte text length and the
             // text itself, to land on the flag byte after it.
             EXPECT_EQ(c.r.world[4 + 8 + 4 + v.text.size()], 1) << "flag after the first value text";
         }},
        {Broken::MoneyCopyDiffers,
         [](const Ctx& c) {
             for (const walk::Record& r : c.r.characters) {
                 EXPECT_NE(r.moneyCopy, r.money);
             }
         }},
        {Broken::NoEndTag, [](const Ctx& c) { EXPECT_EQ(c.r.layout.sequenceEnd, c.e.bytes.size()); }},
        {Broken::TrailingBytes,
         [](const Ctx& c) {
             // The trailing bytes begin right after the 4-byte end tag.
             size_t end = c.r.layout.sequenceEnd;
             EXPECT_EQ(std::string(c.e.bytes.begin() + static_cast<long>(end + 4),
                                   c.e.bytes.begin() + static_cast<long>(end + 8)),
                       "ErMp");
         }},
        {Broken::Strings63,
         [](const Ctx& c) {
             // 63 bytes is accepted, while a length of 64 is refused as Title64 and MapName64.
             EXPECT_EQ(c.r.layout.title.size(), 63u);
             EXPECT_EQ(c.r.layout.mapName.size(), 63u);
         }},
        {Broken::UnsortedDuplicateVars,
         [](const Ctx& c) {
             // A count above the number of variables kept means a repeated name was dropped rather
             // than stored twice.
             EXPECT_GT(static_cast<size_t>(c.r.localCount), c.r.localVars.size()) << "a repeated name was dropped";
             EXPECT_GT(static_cast<size_t>(c.r.globalCount), c.r.globalVars.size());
             EXPECT_FALSE(sortedUniqueNames(c.r.localVars));
             EXPECT_FALSE(sortedUniqueNames(c.r.globalVars));
             for (const walk::Var& v : c.r.localVars)
                 if (v.name == "a") {
                     EXPECT_EQ(v.value, 1) << "the first of equal names counts";
                 }
         }},
        {Broken::ZeroNegativeCounts,
         [](const Ctx& c) {
             // With the local count at 0 and the global count negative, neither list stores a
             // record, so the remainder starts at 8, right after the two count words, for both
             // reader and encoder.
             EXPECT_EQ(c.r.localCount, 0);
             EXPECT_LT(c.r.globalCount, 0);
             EXPECT_EQ(c.r.worldRestOffset, 8u);
             EXPECT_EQ(c.e.worldRestOffset, 8u);
             // the records behind the negative count belong to the remainder
             walk::Cursor cur(c.r.world, 8);
             cur.u32();
             cur.i32();
             cur.str();
             cur.u8();
             EXPECT_EQ(cur.str(), c.s.globalVars[0].name);
         }},
        {Broken::MissingRecord, [](const Ctx& c) { EXPECT_EQ(c.s.humanIds.size(), 3u); }},
        {Broken::RecordNameCase,
         [](const Ctx& c) {
             // Each record's raw name differs from its settings value.
             for (size_t i = 0; i < c.r.characters.size(); ++i)
                 EXPECT_NE(c.r.characters[i].name, support::shippedHumans().at(c.s.humanIds[i]));
         }},
        {Broken::RecordCutOffPartial,
         [&](const Ctx& c) {
             // The last marker in the current map belongs to a record that cannot be read.
             std::vector<size_t> at = walk::occurrences(c.r.currentMap, marker);
             ASSERT_FALSE(at.empty());
             EXPECT_FALSE(walk::recordAt(c.r.currentMap, at.back()));
         }},
    };
    const auto humans = support::shippedHumans();
    // Every check runs on the save made with seed 5 for its kind.
    for (const auto& [kind, check] : checks) {
        SCOPED_TRACE(brokenInfo(kind).name);
        const Save s = brokenSave(kind, 5);
        const EncodedSave e = encode(s);
        const walk::Loaded r = walk::load(e.bytes, humans);
        check(Ctx{s, e, r});
    }
}
