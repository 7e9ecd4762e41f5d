/*
 * Tests reading a save through readSaveHeader, loadSave and dSave::Load, using saves that
 * samplegen builds and encodes. Each deliberately broken kind either loads with the expected
 * characters and record offsets or fails with the reason the table below gives it. A clean demo
 * save must fill the header, variable lists, block layout and characters, and a header-only read
 * must stop before the characters. Truncated saves and saves with single bytes changed may load or
 * fail, but a failure must carry a nonzero reason. Most tests compare workFolderFiles before and
 * after, so no temporary file may outlive the loaded model.
 */
#include "rdosstrm.h"
#include "stringtable.h"
#include "saveerrors.h"
#include "savefixture.h"
#include "samplegen/records.h"
#include "shippedcatalogue.h"
#include "savelayout.h"

#include <gtest/gtest.h>
#include <map>

namespace {

using samplegen::Broken;

// Why each refused kind must be refused.
uint32_t expectedReason(Broken kind)
{
    // Static, so the map is built once and shared by every parameterised run; several kinds share
    // a reason, e.g. the four ways of losing the characters all map to erSaveNoCharacter.
    static const std::map<Broken, uint32_t> reasons = {
        {Broken::BadSignature, erSaveSignature},
        {Broken::Title64, erSaveLongString},
        {Broken::MapName64, erSaveLongString},
        {Broken::HumanId64, erSaveLongString},
        {Broken::HeaderCut, erSaveHeader},
        {Broken::NoWorldLength, erSaveWorldLength},
        {Broken::VarListCut, erSaveVarList},
        {Broken::VarName64, erSaveVarList},
        {Broken::UnknownHuman, erSaveHumanName},
        {Broken::LocatorMissing, erSaveLocator},
        {Broken::RecordCutOff, erSaveNoCharacter},
        {Broken::NoCharacters, erSaveNoCharacter},
        {Broken::NoCurrentMapBlock, erSaveNoCharacter},
        {Broken::NoMapBlocks, erSaveNoCharacter},
        {Broken::NulInVarName, erSaveNulByte},
        {Broken::NulInVarText, erSaveNulByte},
        {Broken::NulInTitle, erSaveNulByte},
    };
    const auto found = reasons.find(kind);
    // A kind with no entry gives 0, so a refused kind left out of the table passes only if its
    // load reports no reason at all.
    return found == reasons.end() ? 0 : found->second;
}

// Each BrokenInfo from samplegen::brokenKinds() says whether the header should read, whether the
// full load should succeed and how many characters it should then hold.
class EveryKind : public ::testing::TestWithParam<samplegen::BrokenInfo> {};

TEST_P(EveryKind, LoadsOrFailsWithItsReason)
{
    const samplegen::BrokenInfo& info = GetParam();
    ScratchDir dir;
    const std::string path = dir.file("case.sav");
    const samplegen::Save save = samplegen::brokenSave(info.kind, 11);
    writeSave(path, save);
    // Taken after the save is written, so only files that the reading itself creates can make the
    // final comparison differ.
    const std::vector<std::string> before = workFolderFiles();

    // The header read is checked separately because it can succeed where the full load is refused,
    // e.g. when the damage lies past the party.
    std::unique_ptr<dSave> header(readSaveHeader(rPath(path.c_str()), 0));
    EXPECT_EQ(header != nullptr, info.headerReadable);

    uint32_t reason = 0;
    std::unique_ptr<dSave> loaded = loadSave(path, &reason);
    // An ASSERT, so that an unexpected success or failure stops before the branches below
    // dereference the model or compare reasons; the reason is printed in hex.
    ASSERT_EQ(loaded != nullptr, info.loads) << "reason " << std::hex << reason;
    if (!info.loads) {
        EXPECT_EQ(reason, expectedReason(info.kind)) << std::hex << reason;
    } else {
        ASSERT_EQ(int(loaded->characterCount()), info.characters);
        // Comparing both the info's count and the generator's list against the load also catches
        // the two expectations disagreeing with each other.
        ASSERT_EQ(save.expectedCharacters.size(), loaded->characterCount());
        for (uint32_t i = 0; i < loaded->characterCount(); ++i) {
            const samplegen::Character& want = save.expectedCharacters[i];
            const dPers& got = *loaded->character(i);
            EXPECT_EQ(std::string(got.name.c_str()), want.name);
            EXPECT_EQ(got.money, want.money);
            EXPECT_EQ(got.moneyCopy, want.moneyCopy);
            // Single elements stand for the arrays: skill 9 and ability 38 of each character.
            EXPECT_EQ(got.skills[9], want.skills[9]);
            EXPECT_EQ(got.abilities[38], want.abilities[38]);
            // Each character record must be found at the offset where the encoder wrote it.
            EXPECT_EQ(loaded->fileLayout().characterOffsets.at(i), save.expectedCharacterOffsets[i]);
        }
    }
    // The model is destroyed first because a temporary file it holds may only go when it does;
    // comparing before the reset would still see such a file.
    loaded.reset();
    EXPECT_EQ(workFolderFiles(), before) << "a temporary file outlived the model";
}

// Test names are the kind's name with hyphens dropped, since googletest accepts only letters,
// digits and underscores in parameter names.
INSTANTIATE_TEST_SUITE_P(Generated, EveryKind, ::testing::ValuesIn(samplegen::brokenKinds()),
                         [](const ::testing::TestParamInfo<samplegen::BrokenInfo>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 if (*p != '-')
                                     name += *p;
                             return name;
                         });

// Loads through dSave::Load directly, not loadSave, so the failed model is still there to word its
// own error text.
TEST(Load, ReasonNamesTheHumanWithoutAName)
{
    ScratchDir dir;
    const std::string path = dir.file("unknown.sav");
    writeSave(path, samplegen::brokenSave(Broken::UnknownHuman, 3));
    rDosStream file;
    ASSERT_TRUE(file.open(path.c_str(), omReadOnly));
    dSave save(rPath(path.c_str()), 0);
    EXPECT_FALSE(save.Load(file, shippedCatalogue()));
    installStringTable();  // getErrorText words the reason from it
    rString text;
    save.getErrorText(text, false);
    // The worded reason must contain the error detail and must not fall back to the generic
    // "Unspecified" text.
    EXPECT_NE(std::string(text.c_str()).find(save.errorDetail()), std::string::npos) << text.c_str();
    EXPECT_EQ(std::string(text.c_str()).find("Unspecified"), std::string::npos);
}

TEST(Load, DemoSaveFillsEveryPartOfTheModel)
{
    ScratchDir dir;
    const std::string path = dir.file("demo.sav");
    const samplegen::Save save = samplegen::demoSave(5);
    const samplegen::EncodedSave encoded = writeSave(path, save);

    std::unique_ptr<dSave> loaded = loadSave(path);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->headerWord, save.headerWord);
    EXPECT_EQ(std::string(loaded->headerText.c_str()), save.title);
    EXPECT_EQ(std::string(loaded->mapName.c_str()), save.mapName);
    EXPECT_EQ(loaded->savedAt[dSave::year], save.savedAt.year);
    EXPECT_EQ(loaded->savedAt[dSave::milliseconds], save.savedAt.milliseconds);
    ASSERT_EQ(loaded->humanCount(), save.humanIds.size());
    for (uint32_t i = 0; i < loaded->humanCount(); ++i)
        EXPECT_EQ(std::string(loaded->humanId(i).c_str()), save.humanIds[i]);
    EXPECT_EQ(loaded->fileLayout().headerEnd, encoded.headerEnd);

    // The loaded list is expected sorted with duplicates removed, so the generator's variables go
    // through sortedUnique before the index-by-index comparison.
    const std::vector<samplegen::Variable> globals = samplegen::sortedUnique(save.globalVars);
    ASSERT_EQ(loaded->globalVars.count(), globals.size());
    for (uint32_t i = 0; i < globals.size(); ++i) {
        const dVar& v = *loaded->globalVars.at(i);
        EXPECT_EQ(std::string(v.name.c_str()), globals[i].name);
        EXPECT_EQ(std::string(v.valueText.c_str()), globals[i].text);
        EXPECT_EQ(v.value, globals[i].value);
        EXPECT_EQ(v.kind, globals[i].kind);
    }
    EXPECT_EQ(loaded->localVars.count(), samplegen::sortedUnique(save.localVars).size());
    EXPECT_EQ(loaded->fileLayout().worldRestOffset, encoded.worldRestOffset);

    const size_t current = *samplegen::currentMapIndex(save);
    ASSERT_EQ(loaded->fileLayout().blockStarts.count(), encoded.blockStarts.size());
    for (uint32_t i = 0; i < loaded->fileLayout().blockStarts.count(); ++i) {
        // The current map's block is expected with start 0 in the layout while its length still
        // matches the encoder; every other block keeps the start the encoder recorded.
        EXPECT_EQ(loaded->fileLayout().blockStarts.at(i), i == current ? 0u : encoded.blockStarts[i]) << i;
        EXPECT_EQ(loaded->fileLayout().blockLengths.at(i), encoded.blockLengths[i]) << i;
    }
    EXPECT_EQ(loaded->characterCount(), save.expectedCharacters.size());
}

TEST(Load, HeaderOnlyReadStopsAfterTheParty)
{
    ScratchDir dir;
    const std::string path = dir.file("demo.sav");
    const samplegen::Save save = samplegen::demoSave(9);
    const samplegen::EncodedSave encoded = writeSave(path, save);
    // Creation word 77 is passed so the test can check it is stored as given.
    std::unique_ptr<dSave> header(readSaveHeader(rPath(path.c_str()), 77));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->creationWord, 77u);
    EXPECT_EQ(header->fileLayout().headerEnd, encoded.headerEnd);
    // No characters shows the read stopped after the party, while the title shows the header
    // itself was read.
    EXPECT_EQ(header->characterCount(), 0u);
    EXPECT_EQ(std::string(header->headerText.c_str()), save.title);
}

TEST(Load, EveryCutOfASmallSaveLoadsOrFailsCleanly)
{
    ScratchDir dir;
    samplegen::DemoOptions small;
    small.mapBytes = 2000;
    small.variables = 6;
    small.mapBlocks = 2;
    const samplegen::Bytes full = samplegen::encode(samplegen::demoSave(2, small)).bytes;
    const std::string path = dir.file("cut.sav");
    const std::vector<std::string> before = workFolderFiles();
    // Every 97th prefix length, starting with the empty file and never reaching the full size, is
    // written and loaded; any outcome passes except a failure without a reason.
    for (size_t cut = 0; cut < full.size(); cut += 97) {
        writeBytes(path, std::string(full.begin(), full.begin() + long(cut)));
        uint32_t reason = 0;
        std::unique_ptr<dSave> loaded = loadSave(path, &reason);
        if (!loaded) {
            EXPECT_NE(reason, 0u) << cut;
        }
    }
    EXPECT_EQ(workFolderFiles(), before);
}

}  // namespace

namespace {

TEST(Load, ChangedBytesLoadOrFailWithAReason)
{
    ScratchDir dir;
    samplegen::DemoOptions small;
    small.mapBytes = 3000;
    small.variables = 8;
    small.mapBlocks = 2;
    const samplegen::Bytes full = samplegen::encode(samplegen::demoSave(4, small)).bytes;
    const std::string path = dir.file("changed.sav");
    const std::vector<std::string> before = workFolderFiles();
    for (size_t at = 0; at < full.size(); at += 41) {
        // Three replacements per position: 0x00, 0xFF and the original with bit 0x40 flipped, e.g.
        // 0x41 becomes 0x01; where the original already is 0x00 or 0xFF one of the three leaves
        // the file unchanged.
        for (uint8_t value : {uint8_t(0x00), uint8_t(0xFF), uint8_t(full[at] ^ 0x40)}) {
            samplegen::Bytes changed = full;
            changed[at] = value;
            writeBytes(path, asString(changed));
            uint32_t reason = 0;
            std::unique_ptr<dSave> loaded = loadSave(path, &reason);
            if (!loaded) {
                EXPECT_NE(reason, 0u) << at;
            }
        }
    }
    // Checked once after all the loads, so a temporary file left by any single load shows here.
    EXPECT_EQ(workFolderFiles(), before);
}

}  // namespace
