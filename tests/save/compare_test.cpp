/*
 * Tests compareSaves by writing two sample saves, loading both and turning each SaveDifference
 * into one line: area, kind, subject and an optional field. Most tests build a changed copy of one
 * demo save and check the exact set of lines. Recompressed or re-saved copies must give none, and
 * characters pair up by human id. Variable names count case, all stored fields of a variable
 * count, and list order counts only when the option asks for it. The last test compares loaded
 * models, one of them edited in memory.
 */
#include "rdosstrm.h"
#include "savecompare.h"
#include "savefixture.h"
#include "samplegen/records.h"
#include "samplegen/save.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace {

using samplegen::Save;

// The shared starting save: seed 77, with 60 variables and 4 map blocks.
Save baseSave()
{
    samplegen::DemoOptions options;
    options.variables = 60;
    options.mapBlocks = 4;
    return samplegen::demoSave(77, options);
}

// One line per difference, enough to tell every kind apart.
std::string describe(const SaveDifference& d)
{
    // Both arrays are indexed by the enum's integer value, so their order must follow the
    // declaration order of DiffArea and DiffKind.
    static const char* const areas[] = {"header", "character", "local", "global", "carried"};
    static const char* const kinds[] = {"changed", "added", "removed", "kindChanged", "orderChanged"};
    std::string line = std::string(areas[int(d.area)]) + " " + kinds[int(d.kind)] + " " + d.subject.c_str();
    if (!d.field.isEmpty())
        line += std::string(".") + d.field.c_str();
    return line;
}

struct Compared {
    bool ok = false;
    std::vector<std::string> lines;
    std::vector<SaveDifference> differences;
};

// If either file fails to load, a failed expectation is recorded and the result keeps ok false and
// empty lists.
Compared compareFiles(const std::string& first, const std::string& second, CompareOptions options = {})
{
    Compared result;
    std::unique_ptr<dSave> a = loadSave(first);
    std::unique_ptr<dSave> b = loadSave(second);
    EXPECT_TRUE(a && b);
    if (!a || !b)
        return result;
    rObject why;
    result.ok = compareSaves(*a, *b, options, result.differences, why);
    for (const SaveDifference& d : result.differences)
        result.lines.push_back(describe(d));
    return result;
}

Compared comparePair(const Save& first, const Save& second, CompareOptions options = {})
{
    ScratchDir dir;
    writeSave(dir.file("a.sav"), first);
    writeSave(dir.file("b.sav"), second);
    return compareFiles(dir.file("a.sav"), dir.file("b.sav"), options);
}

// Returns the first variable of kind 0, the number kind; the list must hold one.
const samplegen::Variable& firstNumber(const std::vector<samplegen::Variable>& list)
{
    return *std::find_if(list.begin(), list.end(), [](const samplegen::Variable& v) { return v.kind == 0; });
}

// Writes a changed character record into the current map, where it lies.
void changeCharacter(Save& save, size_t which, const std::function<void(samplegen::Character&)>& change)
{
    samplegen::Character c = save.expectedCharacters[which];
    change(c);
    const samplegen::Bytes record = samplegen::encodeCharacter(c);
    samplegen::Bytes& map = save.maps[*samplegen::currentMapIndex(save)].data;
    std::copy(record.begin(), record.end(), map.begin() + long(save.expectedCharacterOffsets[which]));
    save.expectedCharacters[which] = c;
}

// Only the compression level of the map blocks differs, so no line may be reported.
TEST(Compare, SameContentDifferentlyCompressedComparesEqual)
{
    const Save original = baseSave();
    Save recompressed = original;
    for (samplegen::MapBlock& block : recompressed.maps)
        block.level = 1;
    EXPECT_EQ(comparePair(original, recompressed).lines, std::vector<std::string>{});
}

TEST(Compare, ResavedCopyComparesEqual)
{
    ScratchDir dir;
    // Stored at another compression level than the editor writes.
    Save stored = baseSave();
    for (samplegen::MapBlock& block : stored.maps)
        block.level = 1;
    writeSave(dir.file("a.sav"), stored);
    {
        std::unique_ptr<dSave> save = loadSave(dir.file("a.sav"));
        ASSERT_TRUE(save);
        rDosStream out;
        ASSERT_TRUE(out.open(dir.file("b.sav").c_str(), omCreateNew));
        ASSERT_TRUE(save->Write(out));
    }
    // The files must differ byte for byte, or the equality below would prove nothing. The {true}
    // option also checks list order, which the re-save must keep.
    EXPECT_TRUE(readBytes(dir.file("a.sav")) != readBytes(dir.file("b.sav")));
    const Compared result = compareFiles(dir.file("a.sav"), dir.file("b.sav"), {true});
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.lines, std::vector<std::string>{});
}

TEST(Compare, CharactersInAnotherOrderMatchByHumanId)
{
    const Save original = baseSave();
    Save reordered = original;
    // Only the order of the human ids changes here, not the characters.
    std::reverse(reordered.humanIds.begin(), reordered.humanIds.end());
    ASSERT_GE(original.humanIds.size(), 2u);
    EXPECT_EQ(comparePair(original, reordered).lines, std::vector<std::string>{});

    // A change to one of them is reported against that human whatever the order.
    changeCharacter(reordered, 0, [](samplegen::Character& c) {
        c.money += 1000;
        c.moneyCopy = c.money;
    });
    const Compared result = comparePair(original, reordered);
    const std::string id = original.humanIds[0];
    EXPECT_EQ(result.lines, std::vector<std::string>{"character changed " + id + ".money"});
    EXPECT_EQ(result.differences[0].before.value + 1000, result.differences[0].after.value);
}

TEST(Compare, EveryKindOfDifference)
{
    const Save original = baseSave();
    Save changed = original;
    changed.title = "Другое название";
    std::vector<samplegen::Variable>& globals = changed.globalVars;
    const samplegen::Variable number = firstNumber(original.globalVars);
    for (samplegen::Variable& v : globals)
        if (v.name == number.name)
            v = samplegen::numberVariable(v.name, v.value + 1);
    // One removed, one added, one renamed (removed + added), one of another type.
    const samplegen::Variable gone = original.localVars[0];
    const samplegen::Variable retyped = original.localVars[1];
    const samplegen::Variable renamedFrom = original.localVars[2];
    // The kind is switched between 0 and 1, so the variable keeps its name but changes type.
    changed.localVars[1].kind = retyped.kind == 0 ? 1 : 0;
    changed.localVars[2].name = "zz_renamed";
    // The edits to indexes 1 and 2 are made before the first variable is erased; erasing first
    // would shift them onto other variables.
    changed.localVars.erase(changed.localVars.begin());
    changed.localVars.push_back(samplegen::stringVariable("zz_added", "text"));
    changeCharacter(changed, 0, [](samplegen::Character& c) { c.traits[3] = c.traits[3] ? 0 : 1; });
    changed.worldRest.back() ^= 1;
    const size_t current = *samplegen::currentMapIndex(original);
    // Any map block other than the current one will do as the foreign block.
    const size_t foreign = current == 0 ? 1 : 0;
    // The edits to the map bytes, the world rest, the trailing bytes and the skipped bytes, plus
    // the extra block, are expected as "carried" lines.
    changed.maps[foreign].data[10] ^= 1;
    changed.maps[current].data.back() ^= 1;
    samplegen::MapBlock extra = original.maps[foreign];
    extra.name = "lev_extra.lvl";
    changed.maps.push_back(extra);
    changed.trailing = {1, 2, 3};
    changed.skipped[5] ^= 1;

    const std::string id = original.humanIds[0];
    const Compared result = comparePair(original, changed);
    EXPECT_TRUE(result.ok);
    std::vector<std::string> expected = {
        "header changed title",
        "character changed " + id + ".trait3",
    };
    // Trait 3 (gunsmith) may raise effective skills: only count what is certain.
    std::vector<std::string> got;
    for (const std::string& line : result.lines)
        if (line.find(".effective.") == std::string::npos)
            got.push_back(line);
    // A rename has no kind of its own: it shows as the old name removed and the new name added.
    std::vector<std::string> local = {
        "local kindChanged " + retyped.name, "local removed " + gone.name, "local added zz_added",
        "local removed " + renamedFrom.name, "local added zz_renamed",
    };
    std::sort(local.begin(), local.end());
    expected.insert(expected.end(), local.begin(), local.end());
    expected.push_back("global changed " + number.name);
    expected.insert(expected.end(),
                    {"carried changed header", "carried changed world",
                     "carried changed map." + original.maps[current].name,
                     "carried changed map." + original.maps[foreign].name, "carried added map.lev_extra.lvl",
                     "carried changed trailing"});
    // Both lists are sorted, so only the set of lines counts, not the order in which they are
    // reported.
    std::sort(got.begin(), got.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(got, expected);

    // The global difference also carries its values: before, a number equal to the original, and
    // after, one more.
    const SaveDifference& global =
        *std::find_if(result.differences.begin(), result.differences.end(),
                      [](const SaveDifference& d) { return d.area == DiffArea::globalVariables; });
    EXPECT_TRUE(global.before.number);
    EXPECT_EQ(global.before.value, number.value);
    EXPECT_EQ(global.after.value, number.value + 1);
}

// Names are compared with case, so the renamed variable shows as one added and one removed.
TEST(Compare, NamesDifferingOnlyInCaseAreTwoVariables)
{
    Save original = baseSave();
    original.globalVars.push_back(samplegen::numberVariable("q_case", 1));
    Save changed = original;
    changed.globalVars.back() = samplegen::numberVariable("Q_CASE", 1);
    EXPECT_EQ(comparePair(original, changed).lines,
              (std::vector<std::string>{"global added Q_CASE", "global removed q_case"}));
}

// Every field the file stores for a variable counts: a text variable's
// integer, which its text does not show, and the kind as stored (any kind
// but 0 is text to the game).
TEST(Compare, EveryStoredFieldOfAVariableCounts)
{
    Save original = baseSave();
    original.globalVars.push_back(samplegen::stringVariable("s_integer", "42 patrons"));
    original.globalVars.push_back(samplegen::stringVariable("s_kind", "text"));
    Save changed = original;
    // The second-to-last variable is s_integer, whose hidden integer gets 5 more; the last one,
    // s_kind, gets stored kind 2 in place of 1.
    changed.globalVars[changed.globalVars.size() - 2].value += 5;
    changed.globalVars.back().kind = 2;
    const Compared compared = comparePair(original, changed);
    EXPECT_EQ(compared.lines, (std::vector<std::string>{"global changed s_integer", "global kindChanged s_kind"}));
    ASSERT_EQ(compared.differences.size(), 2u);
    EXPECT_EQ(compared.differences[0].after.value - compared.differences[0].before.value, 5);
    EXPECT_EQ(compared.differences[1].before.storedKind, 1u);
    EXPECT_EQ(compared.differences[1].after.storedKind, 2u);
}

// Reversing the globals alone reports nothing by default. With the order option on, it gives a
// single orderChanged line for the global area.
TEST(Compare, ListOrderOnlyWhenAsked)
{
    const Save original = baseSave();
    Save shuffled = original;
    std::reverse(shuffled.globalVars.begin(), shuffled.globalVars.end());
    EXPECT_EQ(comparePair(original, shuffled).lines, std::vector<std::string>{});
    const Compared ordered = comparePair(original, shuffled, {true});
    ASSERT_EQ(ordered.lines.size(), 1u);
    EXPECT_EQ(ordered.differences[0].kind, DiffKind::orderChanged);
    EXPECT_EQ(ordered.differences[0].area, DiffArea::globalVariables);
}

TEST(Compare, EditedModelAgainstItsFile)
{
    // The model in memory counts, not the stale records in its decoded map.
    ScratchDir dir;
    writeSave(dir.file("a.sav"), baseSave());
    std::unique_ptr<dSave> a = loadSave(dir.file("a.sav"));
    std::unique_ptr<dSave> b = loadSave(dir.file("a.sav"));
    ASSERT_TRUE(a && b);
    // Only b's model in memory is edited, so the single difference must be this character's level.
    b->character(0)->level += 1;
    rObject why;
    std::vector<SaveDifference> out;
    ASSERT_TRUE(compareSaves(*a, *b, {}, out, why));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(describe(out[0]),
              "character changed " + std::string(a->humanId(a->characterHumans.at(0)).c_str()) + ".level");
}

}  // namespace
