/*
 * Tests the binary layouts of the variable list (dVarList, dVar) and of the character record
 * (dPers), and how dSave builds a location key and a description text. The helpers build raw input
 * with little-endian 4-byte fields, wrap it in an in-memory stream for load, and compare what
 * store writes with the expected bytes. The cases cover sorting and duplicate handling, the flag
 * bytes that are always written as zero, truncated and over-long input, and the conversion between
 * text and number. The description tests write a catalogue in code page 1251 and check both the
 * short and the long form of the text.
 */
#include "dpers.h"
#include "dsave.h"
#include "dvar.h"
#include "rcodepage.h"
#include "rinifile.h"
#include "rmemstrm.h"
#include "rsystem.h"
#include "saveerrors.h"
#include "scratchdir.h"
#include "gamecatalogue.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// Takes contentSize() bytes, which are the bytes written so far rather than the whole buffer.
std::string bytesOf(const rMemoryStream& m)
{
    return std::string(reinterpret_cast<const char*>(m.data()), m.contentSize());
}

// The caller owns the returned stream. It is rewound to the start so that a load reads from the
// first byte.
rMemoryStream* streamOf(const std::string& bytes)
{
    auto* m = new rMemoryStream(0, 1024);
    m->write(bytes.data(), uint32_t(bytes.size()));
    m->seek(0, 0);
    return m;
}

// Returns the names in the list's stored order, which is the order the sorting tests check.
std::vector<std::string> names(const dVarList& list)
{
    std::vector<std::string> out;
    for (uint32_t i = 0; i < list.count(); ++i)
        out.push_back(list.at(i)->name.c_str());
    return out;
}

// Builds one variable record: kind, value and text length as 4-byte fields, then the text, a flag
// byte, the name length, the name and a second flag byte. For example, record(0, 1, "1", "b") is
// 4+4+4+1+1+4+1+1 = 20 bytes.
std::string record(uint32_t kind, int32_t value, const std::string& text, const std::string& name, char flag = 0)
{
    auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    return u32(kind) + u32(uint32_t(value)) + u32(uint32_t(text.size())) + text + flag + u32(uint32_t(name.size()))
        + name + flag;
}

// A 4-byte count followed by one 20-byte record gives the 24 bytes expected here.
TEST(VariableList, OneNumberIsTwentyFourBytes)
{
    dVarList list;
    list.insert(new dVar("a", dVar::number, "5"));
    rMemoryStream out(0, 64);
    ASSERT_TRUE(list.store(out));
    EXPECT_EQ(bytesOf(out),
              std::string("\x01\0\0\0\0\0\0\0\x05\0\0\0\x01\0\0\0"
                          "5\0\x01\0\0\0"
                          "a\0",
                          24));
}

TEST(VariableList, ReadsSortedWithoutDuplicatesAndFlagsBecomeZero)
{
    // Four records are given, and "b" appears twice. The list sorts by byte value, so "B" comes
    // before "a". The first "b" carries flag bytes of 1, and the stored output expects zeros in
    // their place.
    const std::string data = std::string("\x04\0\0\0", 4) + record(0, 1, "1", "b", 1) + record(1, 0, "x", "a")
        + record(0, 7, "7", "B") + record(1, 0, "dup", "b");
    std::unique_ptr<rMemoryStream> in(streamOf(data));
    dVarList list;
    ASSERT_TRUE(list.load(*in));
    EXPECT_EQ(names(list), (std::vector<std::string>{"B", "a", "b"}));
    EXPECT_STREQ(list.find("b")->valueText.c_str(), "1");  // the first of two equal names stays
    EXPECT_EQ(list.find("c"), nullptr);

    rMemoryStream out(0, 256);
    ASSERT_TRUE(list.store(out));
    EXPECT_EQ(bytesOf(out),
              std::string("\x03\0\0\0", 4) + record(0, 7, "7", "B") + record(1, 0, "x", "a") + record(0, 1, "1", "b"));
}

TEST(VariableList, EmptyCountsAndUnreadableRecords)
{
    // A count of zero and a count of 0xFFFFFFFF both load as an empty list, and reading stops
    // right after the 4-byte count, leaving "rest" unread.
    for (const char* count : {"\0\0\0\0", "\xFF\xFF\xFF\xFF"}) {
        std::unique_ptr<rMemoryStream> in(streamOf(std::string(count, 4) + "rest"));
        dVarList list;
        EXPECT_TRUE(list.load(*in));
        EXPECT_EQ(list.count(), 0u);
        EXPECT_EQ(in->tell(), 4);
        rMemoryStream out(0, 64);
        list.store(out);
        EXPECT_EQ(bytesOf(out), std::string("\0\0\0\0", 4));
    }
    // The second record is cut to 9 bytes, in the middle of its text length field, so the load
    // must fail.
    const std::string cut = std::string("\x02\0\0\0", 4) + record(0, 1, "1", "a") + record(0, 2, "2", "b").substr(0, 9);
    std::unique_ptr<rMemoryStream> in(streamOf(cut));
    dVarList list;
    EXPECT_FALSE(list.load(*in));

    // A 64-character name is refused on reading, and the next test shows that 63 characters are
    // the most the writer accepts.
    const std::string tooLong = std::string("\x01\0\0\0", 4) + record(0, 1, "1", std::string(64, 'n'));
    std::unique_ptr<rMemoryStream> longName(streamOf(tooLong));
    dVarList refused;
    EXPECT_FALSE(refused.load(*longName));
}

TEST(VariableList, WriterRefusesStringsTheFormatCannotHold)
{
    dVar fits(std::string(63, 'n').c_str(), dVar::string, std::string(63, 'v').c_str());
    rMemoryStream out(0, 256);
    EXPECT_TRUE(fits.store(out));
    dVar tooLong("name", dVar::string, std::string(64, 'v').c_str());
    EXPECT_FALSE(tooLong.store(out));
    EXPECT_EQ(tooLong.errorCode(), erSaveTooLong);
}

TEST(Variable, ValueFromTextAndTextFromValue)
{
    struct Case {
        const char* text;
        int32_t value;
    };
    // Leading spaces are skipped, trailing non-digits are ignored, and text without digits gives
    // 0. For out-of-range text, "2147483648" gives INT32_MIN, while both "4294967295" and
    // "4294967296" give -1. In every case valueText keeps the text unchanged.
    const Case cases[] = {
        {"17", 17}, {"  42abc", 42},          {"abc", 0}, {"", 0}, {"-1", -1}, {"4294967295", -1}, {"4294967296", -1},
        {"+8", 8},  {"2147483648", INT32_MIN}};
    for (const Case& c : cases) {
        dVar v("x", dVar::string, c.text);
        EXPECT_EQ(v.value, c.value) << c.text;
        EXPECT_STREQ(v.valueText.c_str(), c.text);
    }
    dVar n("x", dVar::number, "0");
    // setValue also rewrites valueText, so the two stay in step.
    n.setValue(-12);
    EXPECT_STREQ(n.valueText.c_str(), "-12");
    const dVar copy(n);
    EXPECT_EQ(copy.value, -12);
    EXPECT_STREQ(copy.name.c_str(), "x");
}

TEST(VariableList, RenameThenResortKeepsLookupsWorking)
{
    dVarList list;
    for (const char* n : {"a", "m", "z"})
        list.insert(new dVar(n, dVar::number, "0"));
    // Renaming in place breaks the sort order that find relies on, so resort must run before any
    // further lookup.
    list.find("a")->name.assign("zz");
    list.resort();
    EXPECT_EQ(names(list), (std::vector<std::string>{"m", "z", "zz"}));
    EXPECT_NE(list.find("zz"), nullptr);
    dVar* twin = new dVar("m", dVar::number, "1");
    // insert refuses a duplicate name and does not take ownership of it, so the test deletes the
    // object itself.
    EXPECT_FALSE(list.insert(twin));
    delete twin;
}

// Each field gets a distinct value so that the offsets checked later cannot match by chance.
void fillCharacter(dPers& p)
{
    p.name.assign("Hero");
    p.money = 100;
    // The record is written with money in the place of the copy, so the 55 never shows up in the
    // output.
    p.moneyCopy = 55;  // differs on purpose
    for (int i = 0; i < dPers::attributeCount; ++i)
        p.attributes[i] = 10 + i;
    p.level = 3;
    p.experience = 1234;
    p.nextLevelExperience = 2000;
    p.skillPoints = -1;
    p.abilityPoints = 2;
    for (int i = 0; i < dPers::kSkills; ++i) {
        p.skills[i] = i * 5;
        p.opaqueTable[i] = 0xA0 + i;
        p.skillMarks[i] = i % 3 == 0;
        p.traits[i] = i % 2;
    }
    for (int i = 0; i < dPers::kAbilities; ++i)
        p.abilities[i] = i % 4 == 1;
    p.opaque1 = 0x11111111;
    p.opaque10 = 0xAAAAAAAA;
}

TEST(Character, RecordLayoutAndRoundTrip)
{
    dPers p;
    fillCharacter(p);
    rMemoryStream out(0, 1024);
    ASSERT_TRUE(p.store(out));
    const std::string bytes = bytesOf(out);
    ASSERT_EQ(bytes.size(), 248u + 4u);
    EXPECT_EQ(bytes.substr(0, 12), std::string("\x07\0\0\0extmrob\0", 12));
    // Reads a little-endian signed 32-bit value at a byte offset.
    auto i32At = [&](size_t at) {
        return int32_t(uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8 | uint8_t(bytes[at + 2]) << 16
                       | uint32_t(uint8_t(bytes[at + 3])) << 24);
    };
    const size_t n = 4;
    EXPECT_EQ(i32At(16), 100);                  // money
    EXPECT_EQ(i32At(29 + n), 10);               // strength
    EXPECT_EQ(i32At(49 + n), 15);               // health
    EXPECT_EQ(i32At(61 + n), 3);                // level
    EXPECT_EQ(i32At(73 + n), -1);               // skill points
    EXPECT_EQ(i32At(97 + n), 100);              // money copy follows money
    EXPECT_EQ(i32At(109 + n + 4), 5);           // skill 1
    EXPECT_EQ(uint8_t(bytes[189 + n]), 1);      // mark of skill 0
    EXPECT_EQ(uint8_t(bytes[199 + n + 1]), 1);  // trait 1
    EXPECT_EQ(uint8_t(bytes[209 + n + 1]), 1);  // ability 1

    // Loading the bytes back and storing them again must reproduce them exactly. moneyCopy comes
    // back as 100 because the stored record holds money in both places.
    std::unique_ptr<rMemoryStream> in(streamOf(bytes));
    dPers back;
    ASSERT_TRUE(back.load(*in));
    EXPECT_STREQ(back.name.c_str(), "Hero");
    EXPECT_EQ(back.moneyCopy, 100);
    EXPECT_EQ(back.opaque10, 0xAAAAAAAAu);
    EXPECT_EQ(back.recordSize(), 252u);
    rMemoryStream again(0, 1024);
    back.store(again);
    EXPECT_EQ(bytesOf(again), bytes);
}

TEST(Character, FlagBytesAreReadAndWrittenAsZero)
{
    dPers p;
    fillCharacter(p);
    rMemoryStream out(0, 1024);
    p.store(out);
    std::string bytes = bytesOf(out);
    // Nonzero flag bytes are accepted on reading and written back as zero, so the rewritten record
    // equals the original output.
    bytes[11] = 1;      // after the marker
    bytes[24 + 8] = 1;  // after the name
    std::unique_ptr<rMemoryStream> in(streamOf(bytes));
    dPers back;
    ASSERT_TRUE(back.load(*in));
    rMemoryStream rewritten(0, 1024);
    back.store(rewritten);
    EXPECT_EQ(bytesOf(rewritten), bytesOf(out));

    // A record cut to 200 bytes, shorter than its 252, must fail to load.
    std::unique_ptr<rMemoryStream> cut(streamOf(bytes.substr(0, 200)));
    dPers partial;
    EXPECT_FALSE(partial.load(*cut));
}

TEST(Description, LocationKeyFromTheMapName)
{
    // In each case that has a result, the first four characters are dropped, and a final extension
    // is removed only when its dot follows the last backslash. The name without an underscore
    // gives an empty key.
    const char* cases[][2] = {
        {"lev_aryaneast.lvl", "aryaneast"}, {"__a_b.c", "b"},     {"lev_north_gate.lvl", "north_gate"},
        {"nounderscore.lvl", ""},           {"lev_x.y.z", "x.y"}, {"lev_dir\\file", "dir\\file"},
        {"lev_a.b\\c", "a.b\\c"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(dSave::locationKey(c[0]).c_str(), c[1]) << c[0];
}

}  // namespace

namespace {

// The catalogue file and the descriptions are in code page 1251, so the UTF-8 literals are
// converted before writing and comparing.
std::string win(const char* utf8)
{
    std::string out;
    utf8ToCp1251(utf8, out);
    return out;
}

TEST(Description, ShortAndLongForms)
{
    ScratchDir dir;
    writeBytes(dir.file("settings.ini"),
               win("[humans]\nhero=Эрик\nlisa=Лиза\n[locations]\naryaneast=Восточный район\n"));
    const GameCatalogue catalogue = GameCatalogue::fromFile(rPath(dir.file("settings.ini").c_str()));

    dSave save(rPath("/x.sav"), 0);
    save.mapName.assign("lev_aryaneast.lvl");
    // Traced through the expected text, [0] is the year, [1] the month, [3] the day, and [4] to
    // [6] the hours, minutes and seconds; [2] and [7] do not appear in the text.
    const uint16_t time[8] = {2005, 3, 2, 9, 7, 5, 4, 0};
    std::copy(time, time + 8, save.savedAt);
    rString text;
    save.Describe(text, false, catalogue);
    EXPECT_EQ(std::string(text.c_str()), win("Восточный район - 09.03.2005 - 07:05:04"));

    save.Describe(text, true, catalogue);
    EXPECT_EQ(std::string(text.c_str()), win("\nВосточный район\n09.03.2005 - 07:05:04\n"));

    // "ghost" is not in the catalogue, so it shows as an empty name between the separators.
    for (const char* id : {"hero", "ghost", "lisa"})
        save.humanIds.add(new rString(id));
    save.Describe(text, true, catalogue);
    EXPECT_EQ(std::string(text.c_str()), win("\nВосточный район\n09.03.2005 - 07:05:04\nЭрик; ; Лиза"));

    // An unknown location gives an empty name, yet the short form still starts with its " - "
    // separator.
    save.mapName.assign("lev_unknown.lvl");
    save.Describe(text, false, catalogue);
    EXPECT_EQ(std::string(text.c_str()), " - 09.03.2005 - 07:05:04");
}

}  // namespace
