// The one-pass search of the decoded map must find exactly the places the
// per-human passes find, whatever the pieces the data arrives in.
#include "charactersearch.h"
#include "rdosstrm.h"
#include "saveerrors.h"
#include "savefixture.h"
#include "samplegen/samplegen.h"
#include "scratchdir.h"

#include <gtest/gtest.h>

#include <dirent.h>

namespace {

using namespace samplegen;

// The entry's character is random for the given seed, and its name is built from the id and
// encoded in cp1251.
MapEntry human(const std::string& id, uint64_t seed)
{
    MapEntry e;
    e.humanId = id;
    e.character = randomCharacter(cp1251(humanName(id)), seed);
    return e;
}

// A size of 0 asks for a map smaller than the pieces it must hold. extraIds are searched as well,
// but the generator placed nothing for them.
struct Case {
    const char* name;
    std::vector<MapEntry> entries;
    size_t size;
    std::vector<std::string> extraIds;  // humans of the save beyond the entries (repeated or absent ones)
};

std::vector<Case> cases()
{
    std::vector<Case> out;
    out.push_back({"three humans", {human("hero", 1), human("pers_lisa", 2), human("pers_boris", 3)}, 128 << 10, {}});

    // Hero gets a record of its own name before its locator. Between the humans go a foreign name,
    // lisa's name, a lisa record with markerFlag set, and a lisa name with a NUL and more bytes
    // after it; one pass and the per-human passes must treat all of these alike.
    std::vector<MapEntry> decoys = {human("hero", 4), human("pers_lisa", 5)};
    decoys[0].decoysBefore.push_back(randomCharacter(decoys[0].character->name, 6));
    decoys[0].decoysBetween.push_back(randomCharacter(cp1251("Охранник"), 7));
    decoys[0].decoysBetween.push_back(randomCharacter(decoys[1].character->name, 8));  // the next human's name
    Character nearMiss = randomCharacter(decoys[1].character->name, 9);
    nearMiss.markerFlag = 1;
    decoys[1].decoysBetween.push_back(nearMiss);
    // std::string(1, '\0') keeps the NUL inside the name; appending a "\0x" literal instead would
    // stop at the NUL.
    Character nulName = randomCharacter(decoys[1].character->name + std::string(1, '\0') + "x", 10);
    decoys[1].decoysBetween.push_back(nulName);
    out.push_back({"decoys before, between and near misses", decoys, 64 << 10, {}});

    // Two records of the same name after the locator: the first one wins.
    std::vector<MapEntry> twice = {human("hero", 11)};
    twice[0].decoysBetween.push_back(randomCharacter(twice[0].character->name, 12));
    out.push_back({"a name recorded twice", twice, 32 << 10, {}});

    std::vector<MapEntry> straddle = {human("hero", 13), human("pers_lisa", 14), human("pers_boris", 15)};
    // The locators lie 1, 9 and 17 bytes before 64 KiB multiples, and the last record lies 6 bytes
    // before 256 KiB. These pieces straddle the feed sizes used below.
    straddle[0].locatorAt = 65536 - 1;
    straddle[1].locatorAt = 131072 - 9;
    straddle[2].locatorAt = 196608 - 17;
    straddle[2].recordAt = 262144 - 6;
    out.push_back({"across 64 and 256 KiB boundaries", straddle, 600 << 10, {}});

    std::vector<MapEntry> odd = {human("hero", 16), human("pers_lisa", 17), human("pers_boris", 18),
                                 human("pers_zhenya", 19)};
    // Lisa's name has its case swapped, boris has no record and zhenya no locator. The extra ids
    // repeat hero and boris and add an id absent from the map.
    odd[1].swapNameCase = true;
    odd[2].character.reset();
    odd[3].placeLocator = false;
    out.push_back({"case swapped, no record, no locator", odd, 96 << 10, {"hero", "pers_boris", "nobody"}});

    std::vector<MapEntry> cut = {human("hero", 20), human("pers_lisa", 21)};
    cut[1].cutRecordTo = 100;
    out.push_back({"last record cut", cut, 64 << 10, {}});

    out.push_back({"smaller than its pieces", {human("hero", 22), human("pers_doc", 23)}, 0, {}});
    return out;
}

// Gives the name of the first entry with this id that has a record, or else one fixed name. The
// passes and the scan therefore get the same name for ids without a record.
rString nameOf(const std::vector<MapEntry>& entries, const std::string& id)
{
    for (const MapEntry& e : entries)
        if (e.humanId == id && e.character)
            return rString(e.character->name.c_str());
    return rString(cp1251("Никто").c_str());
}

// For each case the map is written to a file, and the per-human passes are checked against the
// generator's offsets. The whole map is then fed to one CharacterScan in pieces of 1, 13, 4096, 64
// KiB and 256 KiB bytes and in one piece, and every place must equal the one the passes found.
TEST(CharacterSearch, OnePassFindsWhatThePerHumanPassesFind)
{
    ScratchDir dir;
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const ComposedMap m = composeMap(77, c.entries, c.size);
        const std::string path = dir.file("map.bin");
        writeBytes(path, asString(m.data));
        rDosStream map;
        ASSERT_TRUE(map.open(path.c_str(), omReadOnly));

        std::vector<std::string> idTexts;
        for (const MapEntry& e : c.entries)
            idTexts.push_back(e.humanId);
        // Ids past the entries have no generator offsets, so the offset check below loops over the
        // entries only.
        idTexts.insert(idTexts.end(), c.extraIds.begin(), c.extraIds.end());
        std::vector<rString> ids;
        for (const std::string& id : idTexts)
            ids.emplace_back(id.c_str());

        std::vector<CharacterPlace> byPasses;
        for (size_t i = 0; i < ids.size(); ++i)
            byPasses.push_back(findCharacterByPasses(map, ids[i], nameOf(c.entries, idTexts[i])));
        // The generator's own offsets, where it placed the human's pieces.
        for (size_t i = 0; i < c.entries.size(); ++i) {
            if (c.entries[i].placeLocator) {
                EXPECT_EQ(byPasses[i].locatorAt, int32_t(m.locatorOffsets[i])) << idTexts[i];
            }
            if (c.entries[i].character && c.entries[i].placeLocator && !c.entries[i].cutRecordTo) {
                // A record of the same name between the locator and the own one comes first.
                const bool twice = std::string(c.name) == "a name recorded twice";
                // In the twice case, the first decoy, a record of the same name after the locator,
                // is the place the passes must report.
                EXPECT_EQ(byPasses[i].recordAt, int32_t(twice ? m.decoyOffsets.front() : m.recordOffsets[i]))
                    << idTexts[i];
            }
        }

        for (size_t piece : {size_t(1), size_t(13), size_t(4096), size_t(65536), size_t(256 << 10), m.data.size()}) {
            SCOPED_TRACE(piece);
            CharacterScan scan(ids);
            // The last piece is cut to what remains; for example, 13-byte pieces rarely divide the
            // map evenly.
            for (size_t at = 0; at < m.data.size(); at += piece)
                scan.feed(m.data.data() + at, std::min(piece, m.data.size() - at));
            ASSERT_FALSE(scan.overflowed());
            for (size_t i = 0; i < ids.size(); ++i)
                EXPECT_EQ(scan.place(uint32_t(i), map, nameOf(c.entries, idTexts[i])), byPasses[i]) << idTexts[i];
        }
    }
}

// One marker more than kMaxMarkers makes the scan report overflow.
TEST(CharacterSearch, AMapOfMarkersIsLeftToThePasses)
{
    const std::string marker = ::characterMarker();
    std::string data;
    for (size_t i = 0; i <= CharacterScan::kMaxMarkers; ++i)
        data += marker;
    CharacterScan scan({rString("hero")});
    scan.feed(reinterpret_cast<const uint8_t*>(data.data()), data.size());
    EXPECT_TRUE(scan.overflowed());
}

// Counts the entries of /proc/self/task other than the dot entries, which is one per thread of the
// process, or gives 0 if the folder cannot be opened.
size_t threadCount()
{
    size_t n = 0;
    if (DIR* d = opendir("/proc/self/task")) {
        while (dirent* e = readdir(d))
            n += e->d_name[0] != '.';
        closedir(d);
    }
    return n;
}

// A search that fails on its thread stops the open with its reason and
// leaves neither the thread nor a temporary file behind.
TEST(CharacterSearch, AFailingSearchStopsTheOpenCleanly)
{
    ScratchDir dir;
    const std::string path = dir.file("save.sav");
    // The test makes the scan fail at byte 0 and at 1 MiB. Each time loadSave must return null
    // with erInsufMemory, and the thread count and the work folder's files must be as before.
    writeSave(path, largeSave(5, 2, 3, 10, 1));  // a 2 MiB map: the search fails midway
    const std::vector<std::string> before = workFolderFiles();
    const size_t threads = threadCount();
    for (int64_t failAt : {int64_t(0), int64_t(1 << 20)}) {
        SCOPED_TRACE(failAt);
        CharacterScan::failAtForTesting = failAt;
        uint32_t reason = 0;
        std::unique_ptr<dSave> loaded = loadSave(path, &reason);
        // The hook is reset straight after the load, so the final load at the end of the test runs
        // without it.
        CharacterScan::failAtForTesting = -1;
        EXPECT_EQ(loaded, nullptr);
        EXPECT_EQ(reason, erInsufMemory) << std::hex << reason;
        EXPECT_EQ(threadCount(), threads);
        EXPECT_EQ(workFolderFiles(), before);
    }
    // With the hook off the same file loads, so each failure above came from the hook alone.
    EXPECT_NE(loadSave(path), nullptr);
}

}  // namespace
