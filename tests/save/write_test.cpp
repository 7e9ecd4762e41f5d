/*
 * Tests dSave::Write by generating a sample save, loading it into the model, writing it back
 * through an rDosStream and checking the output bytes against what the generator recorded about
 * the source. writeTo is the shared path from a loaded model to the bytes on disk, and expectedMap
 * builds the current map block the writer must produce. The parameterised RoundTrip suite covers
 * one clean save and six broken variants. The Write tests check that a second write repeats the
 * first and that edits survive a reload. They also check that overlong text, or a source changed
 * on disk, makes Write fail with a specific error code.
 */
#include "rdosstrm.h"
#include "saveerrors.h"
#include "savefixture.h"
#include "samplegen/gamedata.h"
#include "samplegen/records.h"
#include "rplatform.h"
#include "savelayout.h"

#include <gtest/gtest.h>

namespace {

using samplegen::Broken;
using samplegen::Bytes;

// Writes the loaded model to a new file next to the source and returns its bytes.
std::string writeTo(dSave& save, const std::string& path)
{
    // EXPECT rather than ASSERT, because gtest's fatal assertions only work in functions returning
    // void; after a failure the test goes on and compares whatever bytes ended up on disk.
    rDosStream out;
    EXPECT_TRUE(out.open(path.c_str(), omCreateNew));
    EXPECT_TRUE(save.Write(out)) << std::hex << save.errorCode();
    out.close();
    return readBytes(path);
}

// The current map as the editor must write it back: every character record
// rewritten with its money copy equal to its money and zero flag bytes.
Bytes expectedMap(const samplegen::Save& save)
{
    // The generator's map bytes are the base; only the record spans at expectedCharacterOffsets
    // are overwritten, so every other byte must come back exactly as generated.
    Bytes map = save.maps[*samplegen::currentMapIndex(save)].data;
    for (size_t i = 0; i < save.expectedCharacters.size(); ++i) {
        samplegen::Character c = save.expectedCharacters[i];
        // The writer must normalise each record: the money copy follows money and both flag bytes
        // are cleared, which is what the MoneyCopyDiffers and FlagBytesSet samples exercise.
        c.moneyCopy = c.money;
        c.markerFlag = 0;
        c.nameFlag = 0;
        const Bytes record = samplegen::encodeCharacter(c);
        // std::copy overwrites record.size() bytes in place, so the expected map keeps the source
        // map's length.
        std::copy(record.begin(), record.end(), map.begin() + long(save.expectedCharacterOffsets[i]));
    }
    return map;
}

// The parameter chooses the sample through roundTripSave.
class RoundTrip : public ::testing::TestWithParam<int> {};

// Parameter 0 gives a clean demo save; 1 to 5 and anything above give one broken variant each, and
// 6 falls to WindowStraddle.
samplegen::Save roundTripSave(int which)
{
    switch (which) {
    case 0: return samplegen::demoSave(21);
    case 1: return samplegen::brokenSave(Broken::MoneyCopyDiffers, 4);
    case 2: return samplegen::brokenSave(Broken::FlagBytesSet, 4);
    case 3: return samplegen::brokenSave(Broken::ZlibPadding, 4);
    case 4: return samplegen::brokenSave(Broken::MapNameCase, 4);
    case 5: return samplegen::brokenSave(Broken::DecoyRecords, 4);
    default: return samplegen::brokenSave(Broken::WindowStraddle, 4);
    }
}

// The written file must keep the header and the foreign map blocks byte for byte, rebuild the
// world and the current map, and end with the "ErEn" tag.
TEST_P(RoundTrip, KeepsWhatWasNotEdited)
{
    const samplegen::Save save = roundTripSave(GetParam());
    ScratchDir dir;
    const std::string source = dir.file("source.sav");
    // The returned headerEnd, blockStarts and blockLengths describe the source file and serve as
    // ground truth below.
    const samplegen::EncodedSave encoded = writeSave(source, save);
    const std::string original = asString(encoded.bytes);

    std::unique_ptr<dSave> loaded = loadSave(source);
    ASSERT_NE(loaded, nullptr);
    const std::string written = writeTo(*loaded, dir.file("written.sav"));

    // The header, byte for byte.
    EXPECT_EQ(written.substr(0, encoded.headerEnd), original.substr(0, encoded.headerEnd));
    // The world: sorted, unique lists and the untouched remainder.
    samplegen::Save expectedWorld = save;
    // The writer stores each variable list sorted and without duplicates, with both per-variable
    // flags cleared and counts taken from the lists, so the generator's count overrides are
    // dropped before encoding the expected world.
    expectedWorld.localVars = samplegen::sortedUnique(save.localVars);
    expectedWorld.globalVars = samplegen::sortedUnique(save.globalVars);
    for (auto* list : {&expectedWorld.localVars, &expectedWorld.globalVars})
        for (samplegen::Variable& v : *list)
            v.textFlag = v.nameFlag = 0;
    expectedWorld.localCountOverride.reset();
    expectedWorld.globalCountOverride.reset();
    // The world block begins right where the header ends, at the same offset in both files.
    EXPECT_TRUE(samplegen::worldData(expectedWorld) == decodedBlock(dir.file("written.sav"), encoded.headerEnd));

    // Foreign blocks unchanged at the offsets the model now records; the
    // current map regenerated with the records rewritten in place.
    const size_t current = *samplegen::currentMapIndex(save);
    // The model must record a start for every map block of the source.
    ASSERT_EQ(loaded->fileLayout().blockStarts.count(), encoded.blockStarts.size());
    for (uint32_t i = 0; i < loaded->fileLayout().blockStarts.count(); ++i) {
        // The current map is regenerated rather than copied, and the test requires the model to
        // hold 0 as its start.
        if (i == current) {
            EXPECT_EQ(loaded->fileLayout().blockStarts.at(i), 0u);
            continue;
        }
        const uint32_t at = loaded->fileLayout().blockStarts.at(i);
        // Each foreign block sits at the model's new offset, opens with its "ErMp" tag and matches
        // the original bytes over the original length.
        EXPECT_EQ(written.substr(at, 4), "ErMp");
        EXPECT_EQ(written.substr(at, encoded.blockLengths[i]),
                  original.substr(encoded.blockStarts[i], encoded.blockLengths[i]));
    }
    // Scanning the written file for map blocks independently of the model shows that the model's
    // offsets were moved to the new file.
    const std::vector<size_t> blocks = mapBlockOffsets(written, encoded.headerEnd);
    ASSERT_EQ(blocks.size(), encoded.blockStarts.size());
    for (uint32_t i = 0; i < blocks.size(); ++i) {
        if (i != current) {
            EXPECT_EQ(loaded->fileLayout().blockStarts.at(i), blocks[i]);
        }
    }
    const size_t currentAt = blocks[current];
    // The current block, found by the scan, must decode to the source map with its records
    // rewritten.
    EXPECT_TRUE(decodedBlock(dir.file("written.sav"), currentAt) == expectedMap(save));
    // The current block carries the header's map name.
    EXPECT_EQ(written.substr(currentAt + 8, save.mapName.size()), save.mapName);
    EXPECT_EQ(written.substr(written.size() - 4), "ErEn");
}

// Range(0, 7) yields 0 to 6, one instance per sample of roundTripSave.
INSTANTIATE_TEST_SUITE_P(Saves, RoundTrip, ::testing::Range(0, 7));

// After the model is pointed at its own output, writing again must give identical bytes, so the
// updated layout agrees with the file it describes.
TEST(Write, TwiceInARowGivesTheSameFile)
{
    ScratchDir dir;
    const std::string source = dir.file("slot.sav");
    writeSave(source, samplegen::demoSave(8));
    std::unique_ptr<dSave> loaded = loadSave(source);
    ASSERT_NE(loaded, nullptr);
    const std::string first = writeTo(*loaded, dir.file("first.sav"));
    // The model now describes the file just written: move it over the source
    // (letting go of the source first, as a save does where an open file
    // cannot be replaced).
    loaded->fileLayout().keepSource(-1);
    ASSERT_TRUE(platform::renameFile(dir.file("first.sav").c_str(), source.c_str()));
    // The rename gives the source new contents, so its fingerprint is taken again; otherwise Write
    // could take the source for changed, as RefusesASourceThatChangedOnDisk shows.
    loaded->fileLayout().sourceFingerprint = fingerprintOf(source.c_str());
    const std::string second = writeTo(*loaded, dir.file("second.sav"));
    EXPECT_EQ(first, second);
}

TEST(Write, EditsReachTheFileAndNothingElse)
{
    ScratchDir dir;
    const std::string source = dir.file("slot.sav");
    const samplegen::Save save = samplegen::demoSave(13);
    writeSave(source, save);
    std::unique_ptr<dSave> loaded = loadSave(source);
    ASSERT_NE(loaded, nullptr);
    dPers& hero = *loaded->character(0);
    hero.money = 987654;
    hero.skills[4] = 77;
    hero.traits[5] = 1;
    hero.abilities[12] = 1;
    // The result of find is used unchecked, so the demo save must hold kGlobalMapVariable.
    loaded->globalVars.find(samplegen::kGlobalMapVariable)->setValue(1);
    loaded->localVars.insert(new dVar("new_variable_0001", dVar::string, ""));
    writeTo(*loaded, dir.file("edited.sav"));

    std::unique_ptr<dSave> back = loadSave(dir.file("edited.sav"));
    ASSERT_NE(back, nullptr);
    const dPers& again = *back->character(0);
    EXPECT_EQ(again.money, 987654);
    // Only money was set, so an equal money copy shows that the writer derives it.
    EXPECT_EQ(again.moneyCopy, 987654);
    EXPECT_EQ(again.skills[4], 77);
    EXPECT_EQ(again.traits[5], 1);
    EXPECT_EQ(again.abilities[12], 1);
    // A field not edited keeps the generated value.
    EXPECT_EQ(again.level, save.expectedCharacters[0].level);
    EXPECT_EQ(back->globalVars.find(samplegen::kGlobalMapVariable)->value, 1);
    EXPECT_NE(back->localVars.find("new_variable_0001"), nullptr);
    // An equal count shows that the insertion was written and that sorting dropped no other entry.
    EXPECT_EQ(back->localVars.count(), loaded->localVars.count());
    // Characters after the edited one keep their generated money.
    for (uint32_t i = 1; i < back->characterCount(); ++i)
        EXPECT_EQ(back->character(i)->money, save.expectedCharacters[i].money);
}

TEST(Write, RefusesTextTheFormatCannotHold)
{
    ScratchDir dir;
    const std::string source = dir.file("slot.sav");
    writeSave(source, samplegen::demoSave(14));
    std::unique_ptr<dSave> loaded = loadSave(source);
    ASSERT_NE(loaded, nullptr);
    // A 64-character value is more than the format can hold, so Write must return false with
    // erSaveTooLong.
    loaded->globalVars.at(0)->setValueText(std::string(64, 'x').c_str());
    rDosStream out;
    ASSERT_TRUE(out.open(dir.file("out.sav").c_str(), omCreateNew));
    EXPECT_FALSE(loaded->Write(out));
    EXPECT_EQ(loaded->errorCode(), erSaveTooLong);
}

TEST(Write, RefusesASourceThatChangedOnDisk)
{
    ScratchDir dir;
    const std::string source = dir.file("slot.sav");
    writeSave(source, samplegen::demoSave(15));
    std::unique_ptr<dSave> loaded = loadSave(source);
    ASSERT_NE(loaded, nullptr);
    // The game saves over the file while the editor holds it.
    writeSave(source, samplegen::demoSave(16));
    rDosStream out;
    ASSERT_TRUE(out.open(dir.file("out.sav").c_str(), omCreateNew));
    EXPECT_FALSE(loaded->Write(out));
    EXPECT_EQ(loaded->errorCode(), erSaveSourceChanged);
}

}  // namespace
