// Composed map data: the reported offsets must hold the locators and records,
// and nothing else in the data may look like them.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "samplegen/samplegen.h"
#include "savewalk.h"

using namespace samplegen;

namespace {

// The map entry's character is generated from the seed and carries the cp1251 name that humanName
// gives for the id.
MapEntry human(const std::string& id, uint64_t seed)
{
    MapEntry e;
    e.humanId = id;
    e.character = randomCharacter(cp1251(humanName(id)), seed);
    return e;
}

// Names of everything in data shaped like an object entry: 01, a length of
// 1-63, printable bytes, 00 and eight zero bytes.
std::set<std::string> objectEntryNames(const Bytes& d)
{
    std::set<std::string> names;
    // The loop condition keeps the 01 byte and the four length bytes inside the data.
    for (size_t i = 0; i + 5 < d.size(); ++i) {
        if (d[i] != 1)
            continue;
        // Little-endian length; for example 01 05 00 00 00 "obj_1" followed by nine zero bytes
        // yields the name "obj_1".
        uint32_t n = uint32_t(d[i + 1]) | uint32_t(d[i + 2]) << 8 | uint32_t(d[i + 3]) << 16 | uint32_t(d[i + 4]) << 24;
        // The name and the nine bytes after it (00 plus eight zeros) must fit before the end.
        if (n == 0 || n > 63 || i + 5 + n + 9 > d.size())
            continue;
        // Space (0x20) and 0x7F do not count as printable.
        bool printable = std::all_of(d.begin() + static_cast<long>(i + 5), d.begin() + static_cast<long>(i + 5 + n),
                                     [](uint8_t c) { return c > 0x20 && c < 0x7F; });
        bool tail = std::all_of(d.begin() + static_cast<long>(i + 5 + n), d.begin() + static_cast<long>(i + 14 + n),
                                [](uint8_t c) { return c == 0; });
        if (printable && tail)
            names.insert(std::string(d.begin() + static_cast<long>(i + 5), d.begin() + static_cast<long>(i + 5 + n)));
    }
    return names;
}

// The size is the requested data size, and 0 asks for no minimum.
struct Scenario {
    const char* name;
    std::vector<MapEntry> entries;
    size_t size;
};

std::vector<Scenario> scenarios()
{
    std::vector<Scenario> out;
    // 128 << 10 is 131072 bytes.
    out.push_back({"three humans", {human("hero", 1), human("pers_lisa", 2), human("pers_boris", 3)}, 128 << 10});

    std::vector<MapEntry> decoys = {human("hero", 4), human("pers_lisa", 5)};
    // One decoy before the hero's locator carries the hero's own name; the two between its locator
    // and record carry other names.
    decoys[0].decoysBefore.push_back(randomCharacter(decoys[0].character->name, 6));
    decoys[0].decoysBetween.push_back(randomCharacter(cp1251("Охранник"), 7));
    decoys[0].decoysBetween.push_back(randomCharacter(cp1251("Бармен"), 8));
    Character nearMiss = randomCharacter(decoys[1].character->name, 9);
    // The count below expects record markers only on decoys whose flag is 0, so this flagged copy
    // of lisa must be written without the marker.
    nearMiss.markerFlag = 1;
    decoys[1].decoysBetween.push_back(nearMiss);
    out.push_back({"decoys", decoys, 64 << 10});

    std::vector<MapEntry> straddle = {human("hero", 10), human("pers_lisa", 11), human("pers_boris", 12)};
    // Each locator starts just before a 64 KiB boundary so that it crosses it: 65535 leaves 1 byte
    // before 65536, 131063 leaves 9 and 196591 leaves 17, and the record at 262138 crosses 262144
    // after 6 bytes.
    straddle[0].locatorAt = 65536 - 1;
    straddle[1].locatorAt = 131072 - 9;
    straddle[2].locatorAt = 196608 - 17;
    straddle[2].recordAt = 262144 - 6;
    out.push_back({"straddling windows", straddle, 280 << 10});

    std::vector<MapEntry> odd = {human("hero", 13), human("pers_lisa", 14), human("pers_boris", 15),
                                 human("pers_zhenya", 16)};
    odd[1].swapNameCase = true;
    // An entry without a character must get kNone as its record offset, and one without a locator
    // kNone as its locator offset.
    odd[2].character.reset();
    odd[3].placeLocator = false;
    out.push_back({"case swapped, no record, no locator", odd, 96 << 10});

    std::vector<MapEntry> cut = {human("hero", 17), human("pers_lisa", 18)};
    // The data must end 100 bytes into the last record.
    cut[1].cutRecordTo = 100;
    out.push_back({"last record cut", cut, 64 << 10});

    std::vector<MapEntry> late = {human("hero", 21), human("pers_lisa", 22), human("pers_boris", 23)};
    late[2].locatorAt = 65536 - 4;  // everything before it has to fit in front
    out.push_back({"exact offset after free ones", late, 1 << 20});

    // With size 0 the bounds check at the end of the test is skipped.
    out.push_back({"smaller than its pieces", {human("hero", 19), human("pers_doc", 20)}, 0});
    return out;
}

}  // namespace

TEST(ComposeMap, ReportedOffsetsHoldTheirPiecesAndNothingElseLooksLikeThem)
{
    for (const Scenario& sc : scenarios()) {
        SCOPED_TRACE(sc.name);
        const ComposedMap m = composeMap(42, sc.entries, sc.size);
        const Bytes& d = m.data;
        ASSERT_EQ(m.locatorOffsets.size(), sc.entries.size());
        ASSERT_EQ(m.recordOffsets.size(), sc.entries.size());

        std::vector<size_t> markers;
        for (size_t i = 0; i < sc.entries.size(); ++i) {
            const MapEntry& e = sc.entries[i];
            SCOPED_TRACE(e.humanId);
            std::vector<size_t> found = walk::occurrences(d, walk::locatorOf(e.humanId));
            // A placed locator must occur exactly once, at the reported offset, and at a pinned
            // locatorAt when one is given.
            if (e.placeLocator) {
                EXPECT_EQ(found, std::vector<size_t>{m.locatorOffsets[i]});
                if (e.locatorAt) {
                    EXPECT_EQ(m.locatorOffsets[i], *e.locatorAt);
                }
            } else {
                EXPECT_EQ(m.locatorOffsets[i], kNone);
                EXPECT_TRUE(found.empty());
            }
            if (!e.character) {
                EXPECT_EQ(m.recordOffsets[i], kNone);
                continue;
            }
            const size_t at = m.recordOffsets[i];
            ASSERT_NE(at, kNone);
            if (e.placeLocator) {
                // Each record comes after its own locator.
                EXPECT_GT(at, m.locatorOffsets[i]);
            }
            if (e.recordAt) {
                EXPECT_EQ(at, *e.recordAt);
            }
            markers.push_back(at);
            // A cut record still counts as a marker, but recordAt must refuse the partial record.
            if (e.cutRecordTo) {
                EXPECT_EQ(d.size(), at + *e.cutRecordTo) << "the data ends inside the record";
                EXPECT_FALSE(walk::recordAt(d, at));
                continue;
            }
            std::optional<walk::Record> r = walk::recordAt(d, at);
            ASSERT_TRUE(r);
            // The name reads back case-swapped when asked; it then differs byte-wise but matches
            // after walk::fold.
            EXPECT_EQ(r->name, e.swapNameCase ? swapCase(e.character->name) : e.character->name);
            if (e.swapNameCase) {
                EXPECT_NE(r->name, e.character->name);
                EXPECT_EQ(walk::fold(r->name), walk::fold(e.character->name));
            }
            EXPECT_EQ(r->money, e.character->money);
            EXPECT_EQ(r->skills[9], e.character->skills[9]);
        }

        // Decoys whose markerFlag is 0 are the ones expected to carry the record marker.
        size_t decoysWithMarker = 0;
        for (const MapEntry& e : sc.entries)
            for (const auto* list : {&e.decoysBefore, &e.decoysBetween})
                for (const Character& c : *list)
                    decoysWithMarker += c.markerFlag == 0;
        size_t decoys = 0;
        for (const MapEntry& e : sc.entries)
            decoys += e.decoysBefore.size() + e.decoysBetween.size();
        EXPECT_EQ(m.decoyOffsets.size(), decoys);
        // Decoys whose bytes begin with kRecordMarker join the list of markers.
        for (size_t off : m.decoyOffsets)
            if (std::equal(walk::kRecordMarker.begin(), walk::kRecordMarker.end(), d.begin() + static_cast<long>(off)))
                markers.push_back(off);
        // Each entry with a character, cut or not, adds one marker, plus the unflagged decoys.
        EXPECT_EQ(markers.size(), [&] {
            size_t complete = 0;
            for (const MapEntry& e : sc.entries)
                complete += e.character.has_value();
            return complete + decoysWithMarker;
        }());
        std::sort(markers.begin(), markers.end());
        // Every kRecordMarker in the data must be one of these offsets, so filler and locators
        // never form a marker by chance.
        EXPECT_EQ(walk::occurrences(d, walk::kRecordMarker), markers) << "markers only where records were placed";

        bool cut = !sc.entries.empty() && sc.entries.back().cutRecordTo.has_value();
        // Skipped when the last record is cut, because the data then ends inside it; otherwise 128
        // KiB, for example, must land between 131072 and 163840 bytes.
        if (!cut && sc.size > 0) {
            EXPECT_GE(d.size(), sc.size);
            EXPECT_LE(d.size(), sc.size + sc.size / 4);
        }
    }
}

TEST(ComposeMap, DecoysLieWhereAsked)
{
    // The "before" decoy must precede the hero's locator, the two "between" decoys must lie
    // between that locator and its record, and decoyOffsets keep the order in which the decoys
    // were added.
    std::vector<MapEntry> e = {human("hero", 1), human("pers_lisa", 2)};
    e[0].decoysBefore.push_back(randomCharacter("before", 3));
    e[0].decoysBetween.push_back(randomCharacter("between1", 4));
    e[0].decoysBetween.push_back(randomCharacter("between2", 5));
    const ComposedMap m = composeMap(7, e, 32 << 10);
    ASSERT_EQ(m.decoyOffsets.size(), 3u);
    EXPECT_LT(m.decoyOffsets[0], m.locatorOffsets[0]);
    EXPECT_GT(m.decoyOffsets[1], m.locatorOffsets[0]);
    EXPECT_LT(m.decoyOffsets[2], m.recordOffsets[0]);
    EXPECT_EQ(walk::recordAt(m.data, m.decoyOffsets[2])->name, "between2");
}

// The same seed must give identical bytes for every scenario, and seeds 5 and 6 must differ on the
// first one.
TEST(ComposeMap, SameSeedSameBytes)
{
    for (const Scenario& sc : scenarios()) {
        EXPECT_EQ(composeMap(5, sc.entries, sc.size).data, composeMap(5, sc.entries, sc.size).data) << sc.name;
    }
    const std::vector<Scenario> all = scenarios();
    const Scenario& sc = all.front();
    EXPECT_NE(composeMap(5, sc.entries, sc.size).data, composeMap(6, sc.entries, sc.size).data);
}

TEST(ComposeMap, ImpossiblePlacementsAreRefused)
{
    std::vector<MapEntry> backwards = {human("hero", 1), human("pers_lisa", 2)};
    // Locators pinned out of order cannot be placed, so composeMap throws invalid_argument.
    backwards[0].locatorAt = 5000;
    backwards[1].locatorAt = 4000;
    EXPECT_THROW(composeMap(1, backwards, 16 << 10), std::invalid_argument);

    std::vector<MapEntry> cutFirst = {human("hero", 1), human("pers_lisa", 2)};
    // Only the last record may be cut.
    cutFirst[0].cutRecordTo = 50;
    EXPECT_THROW(composeMap(1, cutFirst, 16 << 10), std::invalid_argument);
}

TEST(Filler, LooksLikeObjectDataButHidesReservedIdentifiers)
{
    std::vector<std::string> objectIds;
    // The identifiers obj_1 to obj_999 are reserved.
    for (int i = 1; i <= 999; ++i)
        objectIds.push_back("obj_" + std::to_string(i));
    std::vector<std::string> reserved = objectIds;
    reserved.push_back("idle");  // also a word the filler writes as a text
    for (const Human& h : knownHumans())
        reserved.push_back(h.id);
    std::set<std::string> objects(objectIds.begin(), objectIds.end());

    size_t unreservedHits = 0;
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        // With the same seed, the filler is built with and without the reservations, and both are
        // exactly 64 KiB.
        const Bytes free = fillerBytes(seed, 64 << 10);
        const Bytes guarded = fillerBytes(seed, 64 << 10, reserved);
        EXPECT_EQ(free.size(), 64u << 10);
        EXPECT_EQ(guarded.size(), 64u << 10);
        // Counts the reserved object names that the unguarded filler happens to write.
        for (const std::string& name : objectEntryNames(free))
            unreservedHits += objects.count(name);
        EXPECT_FALSE(objectEntryNames(guarded).empty()) << "object entries of other names remain";
        // The guarded filler may hold other object entries, but none named obj_ with a number,
        // none named "idle" and none for which humanName gives a name.
        for (const std::string& name : objectEntryNames(guarded)) {
            EXPECT_EQ(objects.count(name), 0u) << name;
            EXPECT_NE(name, "idle");
            EXPECT_TRUE(humanName(name).empty()) << name;
        }
        // Neither filler holds a record marker, whether reserved or not.
        EXPECT_TRUE(walk::occurrences(guarded, walk::kRecordMarker).empty());
        EXPECT_TRUE(walk::occurrences(free, walk::kRecordMarker).empty());
    }
    EXPECT_GT(unreservedHits, 0u) << "without reservation such entries do occur, so the check above means something";
}
