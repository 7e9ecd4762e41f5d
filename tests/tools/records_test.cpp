// Character records, variable lists, locators and the zlib container, checked
// byte by byte against the documented layouts.
#include <gtest/gtest.h>

#include "samplegen/samplegen.h"
#include "savewalk.h"

using namespace samplegen;

namespace {

// Reads a little-endian word, so the byte at `at` is the least significant: bytes 05 00 00 00 read
// as 5. There is no bounds check, so at + 3 must lie inside b.
uint32_t u32At(const Bytes& b, size_t at)
{
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

// Every field holds a value of its own, so that two swapped or shifted fields show.
Character distinctCharacter(const std::string& name)
{
    Character c;
    c.name = name;
    c.markerFlag = 0;
    c.nameFlag = 1;
    uint32_t v = 0x01020300;
    auto next = [&v] { return ++v; };
    c.opaque1 = next();
    c.money = static_cast<int32_t>(next());
    c.opaque2 = next();
    for (int32_t& a : c.attributes)
        a = static_cast<int32_t>(next());
    c.opaque3 = next();
    c.opaque4 = next();
    c.level = static_cast<int32_t>(next());
    c.experience = static_cast<int32_t>(next());
    c.nextLevelExperience = static_cast<int32_t>(next());
    c.skillPoints = static_cast<int32_t>(next());
    c.opaque5 = next();
    c.abilityPoints = static_cast<int32_t>(next());
    c.opaque6 = next();
    c.opaque7 = next();
    c.opaque8 = next();
    // Negated so that it differs from money, which a random character never does.
    c.moneyCopy = -static_cast<int32_t>(next());
    c.opaque9 = next();
    c.opaque10 = next();
    for (int32_t& s : c.skills)
        s = static_cast<int32_t>(next());
    for (uint32_t& o : c.opaqueTable)
        o = next();
    for (size_t i = 0; i < 10; ++i)
        c.skillMarks[i] = static_cast<uint8_t>(0x10 + i);
    for (size_t i = 0; i < 10; ++i)
        c.traits[i] = static_cast<uint8_t>(0x30 + i);
    for (size_t i = 0; i < 39; ++i)
        c.abilities[i] = static_cast<uint8_t>(0x50 + i);
    return c;
}

}  // namespace

TEST(CharacterRecord, EveryFieldLiesAtItsDocumentedOffset)
{
    // The names are empty, four Cyrillic letters taking one byte each, and 63 bytes long, so the
    // offsets that follow the name are checked at n = 0, 4 and 63.
    for (const std::string& name : {std::string(), cp1251("Лиса"), std::string(63, 'n')}) {
        SCOPED_TRACE("name length " + std::to_string(name.size()));
        const Character c = distinctCharacter(name);
        const Bytes b = encodeCharacter(c);
        const size_t n = name.size();
        // A record is 248 fixed bytes plus the name; the four-letter name gives 252.
        ASSERT_EQ(b.size(), 248 + n);

        // With markerFlag 0, the first 12 bytes are exactly characterMarker; byte 11 carries the
        // flag, as MarkerFlagAndMarkerAreWrittenAsGiven shows.
        EXPECT_EQ(Bytes(b.begin(), b.begin() + 12), (Bytes{7, 0, 0, 0, 'e', 'x', 't', 'm', 'r', 'o', 'b', 0}));
        // The name bytes begin at 28, right after the length word at 24.
        EXPECT_EQ(std::string(b.begin() + 28, b.begin() + 28 + static_cast<long>(n)), name);
        EXPECT_EQ(b[28 + n], 1) << "flag after the name";

        struct Field {
            const char* what;
            size_t offset;
            uint32_t expected;
        };
        // Every offset after the name moves by n; with n = 4, level is read at 65. Strength at 29
        // + n and attributes[4] at 45 + n put the attributes in consecutive 4-byte words. The ten
        // skills run from 109 + n to 145 + n, and the opaque table from 149 + n to 185 + n.
        const Field fields[] = {
            {"opaque1", 12, c.opaque1},
            {"money", 16, static_cast<uint32_t>(c.money)},
            {"opaque2", 20, c.opaque2},
            {"name length", 24, static_cast<uint32_t>(n)},
            {"strength", 29 + n, static_cast<uint32_t>(c.attributes[0])},
            {"impressiveness", 45 + n, static_cast<uint32_t>(c.attributes[4])},
            {"health", 49 + n, static_cast<uint32_t>(c.attributes[5])},
            {"opaque3", 53 + n, c.opaque3},
            {"opaque4", 57 + n, c.opaque4},
            {"level", 61 + n, static_cast<uint32_t>(c.level)},
            {"experience", 65 + n, static_cast<uint32_t>(c.experience)},
            {"next level experience", 69 + n, static_cast<uint32_t>(c.nextLevelExperience)},
            {"skill points", 73 + n, static_cast<uint32_t>(c.skillPoints)},
            {"opaque5", 77 + n, c.opaque5},
            {"ability points", 81 + n, static_cast<uint32_t>(c.abilityPoints)},
            {"opaque6", 85 + n, c.opaque6},
            {"opaque7", 89 + n, c.opaque7},
            {"opaque8", 93 + n, c.opaque8},
            {"money copy", 97 + n, static_cast<uint32_t>(c.moneyCopy)},
            {"opaque9", 101 + n, c.opaque9},
            {"opaque10", 105 + n, c.opaque10},
            {"first skill", 109 + n, static_cast<uint32_t>(c.skills[0])},
            {"last skill", 145 + n, static_cast<uint32_t>(c.skills[9])},
            {"first opaque table entry", 149 + n, c.opaqueTable[0]},
            {"last opaque table entry", 185 + n, c.opaqueTable[9]},
        };
        for (const Field& f : fields) {
            EXPECT_EQ(u32At(b, f.offset), f.expected) << f.what;
        }
        // The byte arrays close the record: ten skill marks at 189 + n to 198 + n, ten traits at
        // 199 + n to 208 + n, and 39 abilities ending at 247 + n, the last byte of the 248 + n
        // record.
        EXPECT_EQ(b[189 + n], c.skillMarks[0]);
        EXPECT_EQ(b[198 + n], c.skillMarks[9]);
        EXPECT_EQ(b[199 + n], c.traits[0]);
        EXPECT_EQ(b[208 + n], c.traits[9]);
        EXPECT_EQ(b[209 + n], c.abilities[0]);
        EXPECT_EQ(b[247 + n], c.abilities[38]);
    }
}

// Setting the flag to 1 changes byte 11, so the first 12 bytes no longer equal the marker. A
// marker search thus finds only records whose flag is 0.
TEST(CharacterRecord, MarkerFlagAndMarkerAreWrittenAsGiven)
{
    Character c = distinctCharacter("x");
    c.markerFlag = 1;
    Bytes b = encodeCharacter(c);
    EXPECT_EQ(b[11], 1);
    EXPECT_TRUE(walk::occurrences(b, characterMarker()).empty()) << "a record with flag 01 is no marker occurrence";
}

TEST(CharacterRecord, RandomCharacterIsPlausibleAndRepeatable)
{
    // For each seed, the same name and seed must give an equal character. Money and its copy must
    // agree, level must be at least 1, and every trait and ability byte must be 0 or 1.
    for (uint64_t seed : {1u, 2u, 77u}) {
        Character a = randomCharacter(cp1251("Борис"), seed);
        EXPECT_EQ(a, randomCharacter(cp1251("Борис"), seed));
        EXPECT_EQ(a.name, cp1251("Борис"));
        EXPECT_EQ(a.moneyCopy, a.money);
        EXPECT_GE(a.level, 1);
        for (uint8_t t : a.traits) {
            EXPECT_LE(t, 1);
        }
        for (uint8_t t : a.abilities) {
            EXPECT_LE(t, 1);
        }
    }
    // The same name under different seeds must give different characters.
    EXPECT_NE(randomCharacter("a", 1), randomCharacter("a", 2));
}

TEST(VariableList, DocumentedOneVariableListIs24Bytes)
{
    // One variable with a one-letter name and a one-character text takes 4 bytes of count, 4 of
    // kind, 4 of value, 4 + 1 of text, 1 flag, 4 + 1 of name and 1 flag, which is 24 bytes.
    const Bytes expected = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00,
                            0x01, 0x00, 0x00, 0x00, 0x35, 0x00, 0x01, 0x00, 0x00, 0x00, 0x61, 0x00};
    EXPECT_EQ(encodeVarList({numberVariable("a", 5)}), expected);
}

TEST(VariableList, CountsAndOrderAreWrittenAsGiven)
{
    // The list holds a repeated name out of order, and the encoder must keep all three records in
    // the given order.
    const std::vector<Variable> vars = {numberVariable("b", 1), numberVariable("a", 2), numberVariable("b", 3)};
    struct Case {
        std::optional<int32_t> count;
        uint32_t stored;
    } cases[] = {{std::nullopt, 3}, {0, 0}, {-3, 0xFFFFFFFDu}, {7, 7}};
    for (const Case& c : cases) {
        Bytes b = encodeVarList(vars, c.count);
        EXPECT_EQ(u32At(b, 0), c.stored);
        // records follow unchanged: b, a, b with their own values
        walk::Cursor cur(b, 4);
        for (const auto& [name, value] : {std::pair{"b", 1}, {"a", 2}, {"b", 3}}) {
            // Number variables carry kind 0 in their first word, whereas stringVariable gives kind
            // 1.
            EXPECT_EQ(cur.u32(), 0u);
            EXPECT_EQ(cur.i32(), value);
            cur.str();
            cur.u8();
            EXPECT_EQ(cur.str(), name);
            cur.u8();
        }
        EXPECT_TRUE(cur.ok());
        // ok() together with the final position equal to the size shows that every read stayed in
        // bounds and the records used up exactly the encoded bytes.
        EXPECT_EQ(cur.pos(), b.size());
    }
}

TEST(VariableList, StringVariableValueFollowsItsText)
{
    struct Case {
        const char* text;
        int32_t value;
    } cases[] = {{"120", 120}, {"", 0}, {"42 патрона", 42}, {"да", 0}, {"4294967295", -1}};
    for (const Case& c : cases) {
        Variable v = stringVariable("s", cp1251(c.text));
        EXPECT_EQ(v.kind, 1u);
        EXPECT_EQ(v.value, c.value) << c.text;
        // With the name "s" and the text "120", the size is 4 kind + 4 value + 4 + 3 text + 1 flag
        // + 4 + 1 name + 1 flag = 22, which is 18 + 3 + 1.
        EXPECT_EQ(encodeVariable(v).size(), 18 + v.text.size() + 1);
    }
    EXPECT_EQ(numberVariable("n", -17).text, "-17");
}

TEST(Locator, BytesOfAHumansObjectEntry)
{
    // A locator is 14 bytes plus the id: 18 for hero and 23 for the nine-letter pers_lisa.
    EXPECT_EQ(humanLocator("hero"), (Bytes{1, 4, 0, 0, 0, 'h', 'e', 'r', 'o', 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(humanLocator("pers_lisa").size(), 14u + 9u);
    // The same 12 bytes open every character record whose marker flag is 0, as checked in
    // EveryFieldLiesAtItsDocumentedOffset.
    EXPECT_EQ(characterMarker(), (Bytes{7, 0, 0, 0, 'e', 'x', 't', 'm', 'r', 'o', 'b', 0}));
}

TEST(Zlib, StreamsHaveTheGamesHeaderAndInflateBack)
{
    // Two inputs: filler bytes and 3 MiB built from i * 7 xor i >> 9, which is far larger than the
    // 32 KiB window.
    const Bytes filler = fillerBytes(5, 300000);
    Bytes big(3 << 20);
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<uint8_t>((i * 7) ^ (i >> 9));
    for (const Bytes* data : std::vector<const Bytes*>{&filler, &big}) {
        Bytes z = zlibCompress(*data);
        ASSERT_GE(z.size(), 2u);
        EXPECT_EQ(z[0], 0x78) << "deflate, 32 KiB window";
        EXPECT_EQ(z[1], 0x9C) << "default compression level";
        bool complete = false;
        size_t consumed = 0;
        // The stream must inflate back to the input, report itself complete and use up every
        // compressed byte.
        EXPECT_EQ(walk::inflateFrom(z, 0, &complete, &consumed), *data);
        EXPECT_TRUE(complete);
        EXPECT_EQ(consumed, z.size());
    }
    bool complete = false;
    // Empty input must still compress to a complete stream that inflates to nothing.
    EXPECT_TRUE(walk::inflateFrom(zlibCompress({}), 0, &complete).empty());
    EXPECT_TRUE(complete);
}

TEST(Zlib, DecompressStopsAtStreamEndAndRefusesCutStreams)
{
    const Bytes data = fillerBytes(9, 50000);
    Bytes z = zlibCompress(data);
    const size_t streamSize = z.size();
    // Seven bytes that are not part of the stream now follow it.
    z.insert(z.end(), {'E', 'r', 'M', 'p', 1, 2, 3});
    size_t consumed = 0;
    // Decompression must stop at the end of the stream and report its own size as consumed,
    // leaving the appended bytes unread.
    EXPECT_EQ(zlibDecompress(z, &consumed), data);
    EXPECT_EQ(consumed, streamSize);
    z.resize(streamSize / 2);
    // A stream cut in half must raise runtime_error rather than return partial data.
    EXPECT_THROW(zlibDecompress(z), std::runtime_error);
}

TEST(Text, Cp1251ConversionAndCaseSwap)
{
    // Letters are compared against literal expected bytes, while spaces and ASCII letters pass
    // through unchanged.
    EXPECT_EQ(cp1251("Ёж ёж Яя abc"), std::string("\xA8\xE6 \xB8\xE6 \xDF\xFF abc"));
    EXPECT_EQ(toUtf8(cp1251("Тяжёлое оружие")), "Тяжёлое оружие");
    // Case is swapped for Cyrillic letters, ё included, and for Latin letters, while the
    // underscore stays as it is.
    EXPECT_EQ(swapCase(cp1251("Артём lev_X")), cp1251("аРТЁМ LEV_x"));
    // A character that Windows-1251 cannot hold throws invalid_argument.
    EXPECT_THROW(cp1251("漢"), std::invalid_argument);
}
