// The rules of editing a variable list: rename, retype, value, new names and
// the text export.
#include "variablerules.h"

#include "scratchdir.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// A list of variables given as (name, kind, text).
struct ListFixture : ::testing::Test {
    // Inserts through the list's own insert, expecting it to accept, and returns the object so the
    // case can edit it later.
    dVar* add(const char* name, uint32_t kind, const char* text)
    {
        auto* var = new dVar(name, kind, text);
        EXPECT_TRUE(list.insert(var));
        return var;
    }
    // A comma follows each name, so an empty list gives "" and an empty name shows as a leading
    // comma, as in ",mid,".
    std::string names() const
    {
        std::string out;
        for (uint32_t i = 0; i < list.count(); ++i)
            out += std::string(list.at(i)->name.c_str()) + ",";
        return out;
    }
    dVarList list;
};

// varTypeText(false) is the number type's text and varTypeText(true) the string type's; the retype
// cases pass these texts.
const rString kNumber = varTypeText(false);
const rString kString = varTypeText(true);
} // namespace

// The type texts are held as Windows-1251 bytes and compared byte for byte.
TEST(VarTypeText, IsTheWindows1251FormOfTheTypeNames)
{
    EXPECT_STREQ(kNumber.c_str(), "\xD7\xE8\xF1\xEB\xEE");
    EXPECT_STREQ(kString.c_str(), "\xD1\xF2\xF0\xEE\xEA\xE0");
}

using RenameVariable = ListFixture;

TEST_F(RenameVariable, TrimsAndKeepsTheListSortedAndUnique)
{
    dVar* abc = add("abc", dVar::number, "1");
    add("mid", dVar::number, "2");
    // " abc \t" trims to the current name, so nothing changes.
    EXPECT_EQ(renameVariable(list, *abc, " abc \t"), VarEdit::unchanged);
    // A name already in the list is refused and the variable keeps its old name.
    EXPECT_EQ(renameVariable(list, *abc, "mid"), VarEdit::duplicateName);
    EXPECT_STREQ(abc->name.c_str(), "abc");
    EXPECT_EQ(renameVariable(list, *abc, "ABC"), VarEdit::accepted);  // names compare byte by byte
    EXPECT_EQ(renameVariable(list, *abc, "zzz "), VarEdit::accepted);
    // A rename moves the variable to its sorted place, and find by the new name gives back the
    // same object.
    EXPECT_EQ(names(), "mid,zzz,");
    EXPECT_EQ(list.find("zzz"), abc);
    // Blank text trims to the empty name, which this layer accepts and sorts first; the variables
    // page refuses it before it gets here (renameRefusals).
    EXPECT_EQ(renameVariable(list, *abc, "   "), VarEdit::accepted);
    EXPECT_STREQ(abc->name.c_str(), "");
    EXPECT_EQ(names(), ",mid,");
}

TEST_F(RenameVariable, RefusesNamesTheSaveCannotHold)
{
    dVar* var = add("a", dVar::number, "1");
    // 64 bytes is refused as tooLong and 63 accepted, so names hold at most 63 bytes.
    EXPECT_EQ(renameVariable(list, *var, rString(std::string(64, 'n').c_str())), VarEdit::tooLong);
    EXPECT_STREQ(var->name.c_str(), "a");
    EXPECT_EQ(renameVariable(list, *var, rString(std::string(63, 'n').c_str())), VarEdit::accepted);
}

TEST(RetypeVariable, NumberTakesItsStoredValueAndStringKeepsItsText)
{
    // Retyping "17" to a number takes 17 as its value and keeps the text "17"; retyping to its own
    // type is unchanged.
    dVar text("s", dVar::string, "17");
    EXPECT_EQ(retypeVariable(text, kString), VarEdit::unchanged);
    EXPECT_EQ(retypeVariable(text, kNumber), VarEdit::accepted);
    EXPECT_TRUE(text.isNumber());
    EXPECT_EQ(text.value, 17);
    EXPECT_STREQ(text.valueText.c_str(), "17");

    // Text with no leading integer, such as "  abc", becomes "0" as a number.
    dVar word("w", dVar::string, "  abc");
    EXPECT_EQ(retypeVariable(word, kNumber), VarEdit::accepted);
    EXPECT_STREQ(word.valueText.c_str(), "0");

    dVar number("n", dVar::number, "-5");
    EXPECT_EQ(retypeVariable(number, kString), VarEdit::accepted);
    EXPECT_FALSE(number.isNumber());
    EXPECT_STREQ(number.valueText.c_str(), "-5");
    // "Text" is neither type text, so badType is returned and the kind stays string.
    EXPECT_EQ(retypeVariable(number, "Text"), VarEdit::badType);
    EXPECT_FALSE(number.isNumber());
}

TEST(SetVariableValue, NumberReadsALeadingInteger)
{
    // Each case starts from a fresh number "7" and gives the text typed, the result, and the text
    // stored afterwards. "007" reads as 7 and stores "7", so it is unchanged; a sign must touch
    // its digits ("- 5" fails); a value past the 32-bit range is refused, not clamped.
    const struct {
        const char* text;
        VarEdit result;
        const char* stored;
    } cases[] = {
        {"  42abc", VarEdit::accepted, "42"},
        {"+8", VarEdit::accepted, "8"},
        {"\t-12 apples", VarEdit::accepted, "-12"},
        {"7", VarEdit::unchanged, "7"},
        {"007", VarEdit::unchanged, "7"},
        {"abc", VarEdit::notANumber, "7"},
        {"", VarEdit::notANumber, "7"},
        {"   ", VarEdit::notANumber, "7"},
        {"- 5", VarEdit::notANumber, "7"},
        {"2147483647", VarEdit::accepted, "2147483647"},
        {"-2147483648", VarEdit::accepted, "-2147483648"},
        {"2147483648", VarEdit::notANumber, "7"},
        {"99999999999999999999", VarEdit::notANumber, "7"},
    };
    for (const auto& c : cases) {
        dVar var("n", dVar::number, "7");
        EXPECT_EQ(setVariableValue(var, c.text), c.result) << c.text;
        EXPECT_STREQ(var.valueText.c_str(), c.stored) << c.text;
    }
}

TEST(SetVariableValue, StringTakesTheTextUpTo63Bytes)
{
    // A string keeps its text exactly, spaces too, and its value is still read from the leading
    // integer, so " 25 " gives 25.
    dVar var("s", dVar::string, "old");
    EXPECT_EQ(setVariableValue(var, "old"), VarEdit::unchanged);
    EXPECT_EQ(setVariableValue(var, " 25 "), VarEdit::accepted);
    EXPECT_STREQ(var.valueText.c_str(), " 25 ");
    EXPECT_EQ(var.value, 25);
    // 64 bytes is refused and the old text kept, as with names.
    EXPECT_EQ(setVariableValue(var, rString(std::string(64, 'v').c_str())), VarEdit::tooLong);
    EXPECT_STREQ(var.valueText.c_str(), " 25 ");
}

using NewVariableName = ListFixture;

TEST_F(NewVariableName, TakesTheFirstFreeNumberUpToTheCount)
{
    // Numbered names are tried from 0001 on. An empty list gives 0001; with 0001 to 0003 all taken
    // among three entries nothing is found; a fourth unrelated entry lets 0004 be found.
    rString name;
    ASSERT_TRUE(newVariableName(list, name));
    EXPECT_STREQ(name.c_str(), "new_variable_0001");
    add("new_variable_0001", dVar::string, "");
    add("new_variable_0002", dVar::string, "");
    add("new_variable_0003", dVar::string, "");
    EXPECT_FALSE(newVariableName(list, name));
    add("other", dVar::string, "");
    ASSERT_TRUE(newVariableName(list, name));
    EXPECT_STREQ(name.c_str(), "new_variable_0004");
}

using ExportVariables = ListFixture;

TEST_F(ExportVariables, WritesTabSeparatedLinesInListOrder)
{
    // The list is sorted by name, so "a" is written before "b" although added after it; each line
    // is name, type text and value text, tab separated, ending in CR LF.
    add("b", dVar::number, "10");
    add("a", dVar::string, "\xEF\xF0\xE8\xE2\xE5\xF2");  // "привет"
    ScratchDir dir;
    ASSERT_TRUE(exportVariables(list, dir.file("out.txt").c_str()));
    EXPECT_EQ(readBytes(dir.file("out.txt")),
              "a\t" + std::string(kString.c_str()) + "\t\xEF\xF0\xE8\xE2\xE5\xF2\r\n"
              "b\t" + std::string(kNumber.c_str()) + "\t10\r\n");
}

TEST_F(ExportVariables, ReportsAFileThatCannotBeCreated)
{
    // A path inside a folder that does not exist fails, and the error out-parameter is set
    // nonzero.
    add("a", dVar::number, "1");
    ScratchDir dir;
    uint32_t error = 0;
    EXPECT_FALSE(exportVariables(list, dir.file("missing/out.txt").c_str(), &error));
    EXPECT_NE(error, 0u);
}
