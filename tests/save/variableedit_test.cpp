/*
 * Exercises the variable-editing calls on a dVarList: rename, create, add under a generated name,
 * set value, retype, delete and export. Each call returns a VarEditResult. Its status tells
 * changed or unchanged, its reason says why an edit was refused, and its message holds the
 * code-page text for that refusal. The tests expect a refused edit to leave the list and the
 * variable as they were. The fixture builds a three-variable list, and names() reads it back in
 * list order, so renames can be checked for keeping the list sorted.
 */
#include "rcodepage.h"
#include "scratchdir.h"
#include "variableedit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The conversion's success is not checked here, unlike the string-table test's helper.
std::string cp1251(const char* utf8)
{
    std::string out;
    utf8ToCp1251(utf8, out);
    return out;
}

// Reads the list by index from 0 to count()-1, so the vector shows the list's own order.
std::vector<std::string> names(const dVarList& list)
{
    std::vector<std::string> out;
    for (uint32_t i = 0; i < list.count(); ++i)
        out.push_back(list.at(i)->name.c_str());
    return out;
}

class VariableEdit : public ::testing::Test {
protected:
    void SetUp() override
    {
        list.insert(new dVar("abc", dVar::number, "5"));
        list.insert(new dVar("mid", dVar::string, "17"));
        list.insert(new dVar("zed", dVar::string, "text"));
    }
    // The result of find is dereferenced without a null check, so the name must already be in the
    // list.
    dVar& var(const char* name) { return *list.find(name); }

    dVarList list;
};

TEST_F(VariableEdit, RenameTrimsResortsAndRefusesTakenNames)
{
    // Surrounding blanks and tabs are trimmed before comparing, so "  abc \t" equals the present
    // name and nothing changes.
    EXPECT_EQ(renameVariable(list, var("abc"), "  abc \t").status, VarEditStatus::unchanged);

    // " zed " trims to "zed", which another variable holds, so the rename is refused with the
    // duplicate-name reason and its message. "abc" keeps its old name.
    const VarEditResult taken = renameVariable(list, var("abc"), " zed ");
    EXPECT_TRUE(taken.refused());
    EXPECT_EQ(taken.reason, VarEditResult::duplicateName);
    EXPECT_EQ(taken.message.c_str(), cp1251("Переменная с таким именем уже существует."));
    EXPECT_NE(list.find("abc"), nullptr);

    // Names compare byte by byte: ABC is not abc.
    EXPECT_TRUE(renameVariable(list, var("abc"), "ABC").changed());
    EXPECT_TRUE(renameVariable(list, var("mid"), "zzz").changed());
    // Byte order puts 'A' (0x41) before 'z', so the list reads ABC, zed, zzz. "mid" was renamed
    // away.
    EXPECT_EQ(names(list), (std::vector<std::string>{"ABC", "zed", "zzz"}));
    EXPECT_NE(list.find("zzz"), nullptr);
}

// A name the game's scripts could not look a variable up by: nothing, or
// blanks and control bytes that trimming takes away. Renames and adds alike.
TEST_F(VariableEdit, EmptyAndBlankNamesAreRefused)
{
    // Each blank is tried as a rename and as a create. After every try the list must still hold
    // exactly its three original names.
    for (const char* blank : {"", " ", "   ", "\t", " \r\n "}) {
        const VarEditResult renamed = renameVariable(list, var("zed"), blank);
        EXPECT_EQ(renamed.reason, VarEditResult::emptyName) << '"' << blank << '"';
        EXPECT_EQ(renamed.message.c_str(), cp1251("Имя переменной не может быть пустым."));
        const VarEditResult created = createVariable(list, blank, dVar::string, "x");
        EXPECT_EQ(created.reason, VarEditResult::emptyName) << '"' << blank << '"';
        EXPECT_EQ(names(list), (std::vector<std::string>{"abc", "mid", "zed"}));
    }
    // A null name counts as an empty one.
    EXPECT_EQ(renameVariable(list, var("zed"), nullptr).reason, VarEditResult::emptyName);
    // A name with a blank inside is a name.
    EXPECT_TRUE(renameVariable(list, var("zed"), " a b ").changed());
    EXPECT_NE(list.find("a b"), nullptr);
}

TEST_F(VariableEdit, NamesAndTextsTheFormatCannotHoldAreRefused)
{
    const std::string longest(63, 'n');
    const std::string tooLong(64, 'n');
    EXPECT_TRUE(renameVariable(list, var("abc"), longest.c_str()).changed());
    const VarEditResult name = renameVariable(list, var("mid"), tooLong.c_str());
    EXPECT_EQ(name.reason, VarEditResult::tooLong);
    EXPECT_NE(std::string(name.message.c_str()).find(tooLong), std::string::npos);
    EXPECT_NE(list.find("mid"), nullptr);

    EXPECT_TRUE(setVariableValue(var("zed"), longest.c_str()).changed());
    EXPECT_EQ(setVariableValue(var("zed"), tooLong.c_str()).reason, VarEditResult::tooLong);
    // The refused 64-byte value leaves the accepted 63-byte one in place.
    EXPECT_EQ(var("zed").valueText.c_str(), longest);

    EXPECT_EQ(createVariable(list, tooLong.c_str(), dVar::string, "").reason, VarEditResult::tooLong);
    // A too-long value also stops the create, so no "fresh" variable enters the list.
    EXPECT_EQ(createVariable(list, "fresh", dVar::string, tooLong.c_str()).reason, VarEditResult::tooLong);
    EXPECT_EQ(list.find("fresh"), nullptr);
}

TEST_F(VariableEdit, NumberValuesAreReadAsPercentD)
{
    struct Case {
        const char* text;
        VarEditResult::Reason reason;
        int32_t value;
    };
    // Each case starts from a number variable holding 5, and a refusal leaves value 5 and
    // valueText "5". For "  42abc", leading blanks are skipped and reading stops at the first
    // non-digit, giving 42. "- 3" fails because the sign is not followed by a digit. "2147483648"
    // is one past INT32_MAX and counts as out of range; it does not wrap.
    const Case cases[] = {
        {"  42abc", VarEditResult::none, 42},
        {"-7", VarEditResult::none, -7},
        {"+8 9", VarEditResult::none, 8},
        {"2147483647", VarEditResult::none, 2147483647},
        {"-2147483648", VarEditResult::none, INT32_MIN},
        {"abc", VarEditResult::notANumber, 5},
        {"", VarEditResult::notANumber, 5},
        {"   ", VarEditResult::notANumber, 5},
        {"- 3", VarEditResult::notANumber, 5},
        {"2147483648", VarEditResult::outOfRange, 5},
        {"-99999999999999999999", VarEditResult::outOfRange, 5},
    };
    for (const Case& c : cases) {
        dVar v("n", dVar::number, "5");
        const VarEditResult r = setVariableValue(v, c.text);
        EXPECT_EQ(r.reason, c.reason) << c.text;
        // Refusal, a reason other than none and a non-empty message always come together.
        EXPECT_EQ(r.refused(), c.reason != VarEditResult::none) << c.text;
        EXPECT_EQ(r.refused(), !r.message.isEmpty()) << c.text;
        EXPECT_EQ(v.value, c.value) << c.text;
        // An accepted value rewrites valueText as the plain decimal of the parsed number, so "+8
        // 9" becomes "8".
        EXPECT_EQ(v.valueText.c_str(), std::to_string(c.value)) << c.text;
    }
    dVar v("n", dVar::number, "5");
    // " 5 apples" reads as 5, the value already held, so the edit is unchanged although the text
    // differs.
    EXPECT_EQ(setVariableValue(v, " 5 apples").status, VarEditStatus::unchanged);
}

TEST_F(VariableEdit, StringValuesTakeTheTextAsItStands)
{
    EXPECT_EQ(setVariableValue(var("zed"), "text").status, VarEditStatus::unchanged);
    // A string variable keeps its text with its spaces, yet value still takes the leading number:
    // " 12 x" gives 12.
    EXPECT_TRUE(setVariableValue(var("zed"), " 12 x").changed());
    EXPECT_STREQ(var("zed").valueText.c_str(), " 12 x");
    EXPECT_EQ(var("zed").value, 12);
    EXPECT_TRUE(setVariableValue(var("zed"), "").changed());
    EXPECT_STREQ(var("zed").valueText.c_str(), "");
}

TEST_F(VariableEdit, RetypeFollowsTheVariablesPage)
{
    // A string becoming a number shows its own stored number.
    EXPECT_TRUE(retypeVariable(var("mid"), dVar::number).changed());
    EXPECT_EQ(var("mid").kind, uint32_t(dVar::number));
    EXPECT_STREQ(var("mid").valueText.c_str(), "17");
    EXPECT_TRUE(retypeVariable(var("zed"), dVar::number).changed());
    // "zed" held "text", which has no leading number, so as a number it shows 0. "mid" showed 17
    // because its stored value was already 17.
    EXPECT_STREQ(var("zed").valueText.c_str(), "0");

    // A number becoming a string keeps its text.
    var("abc").setValue(-3);
    EXPECT_TRUE(retypeVariable(var("abc"), dVar::string).changed());
    EXPECT_EQ(var("abc").kind, uint32_t(dVar::string));
    EXPECT_STREQ(var("abc").valueText.c_str(), "-3");

    // Any non-zero kind is a string already.
    dVar odd("odd", 5, "x");
    // Kind 5 counts as a string, so retyping to string changes nothing and the odd kind is kept.
    EXPECT_EQ(retypeVariable(odd, dVar::string).status, VarEditStatus::unchanged);
    EXPECT_EQ(odd.kind, 5u);
    EXPECT_STREQ(variableKindText(odd), cp1251("Строка").c_str());
    EXPECT_STREQ(variableKindText(var("mid")), cp1251("Число").c_str());
}

TEST(VariableAdd, TakesTheFirstFreeGeneratedName)
{
    dVarList list;
    dVar* added = nullptr;
    ASSERT_TRUE(addVariable(list, &added).changed());
    // Generated names count from 0001 in four digits. The new variable is a string with empty text
    // and is handed back through the optional out pointer.
    EXPECT_STREQ(added->name.c_str(), "new_variable_0001");
    EXPECT_EQ(added->kind, uint32_t(dVar::string));
    EXPECT_STREQ(added->valueText.c_str(), "");

    list.insert(new dVar("new_variable_0003", dVar::number, "0"));
    // The first free number is taken, so the gap at 0002 is filled before anything past 0003.
    EXPECT_STREQ(generatedVariableName(list).c_str(), "new_variable_0002");
    ASSERT_TRUE(addVariable(list).changed());

    // N = 3 names taken by exactly the three variables of the list.
    EXPECT_TRUE(generatedVariableName(list).isEmpty());
    const VarEditResult full = addVariable(list);
    // With no free name the add is refused, and the list keeps its three entries.
    EXPECT_EQ(full.reason, VarEditResult::noFreeName);
    EXPECT_EQ(list.count(), 3u);

    // deleteVariable takes the pointer find returns. The other two keep their order.
    deleteVariable(list, list.find("new_variable_0002"));
    EXPECT_EQ(names(list), (std::vector<std::string>{"new_variable_0001", "new_variable_0003"}));
}

TEST(VariableCreate, RefusesTakenNamesAndBadNumbers)
{
    dVarList list;
    // A number's text is read as in setVariableValue: " 12x" stores 12, and valueText becomes
    // "12".
    ASSERT_TRUE(createVariable(list, "n", dVar::number, " 12x").changed());
    EXPECT_EQ(list.find("n")->value, 12);
    EXPECT_STREQ(list.find("n")->valueText.c_str(), "12");
    EXPECT_EQ(createVariable(list, "n", dVar::string, "x").reason, VarEditResult::duplicateName);
    EXPECT_EQ(createVariable(list, "m", dVar::number, "x").reason, VarEditResult::notANumber);
    // Both refused creates leave the single "n" as the list's only entry.
    EXPECT_EQ(list.count(), 1u);
}

TEST(VariableExport, WritesListOrderWithCrLfAndReportsFailure)
{
    dVarList list;
    list.insert(new dVar("b", dVar::number, "-4"));
    // Name and value are passed already in the code page, so the export can be compared as raw
    // bytes.
    list.insert(new dVar(cp1251("я").c_str(), dVar::string, cp1251("текст").c_str()));
    list.insert(new dVar("a", dVar::string, ""));
    ScratchDir dir;
    ASSERT_TRUE(exportVariables(list, dir.file("out.txt").c_str()).changed());
    // Lines follow list order, which is byte order, so "a" and "b" precede the Cyrillic name,
    // whose code-page byte is above 0x7F. Each line holds name, kind text and value, split by tabs
    // and ended by CR LF. An empty value leaves a trailing tab.
    EXPECT_EQ(readBytes(dir.file("out.txt")), cp1251("a\tСтрока\t\r\nb\tЧисло\t-4\r\nя\tСтрока\tтекст\r\n"));

    // A path into a folder that does not exist is refused with the export-failed reason and a
    // non-empty message.
    const VarEditResult noFolder = exportVariables(list, dir.file("missing/out.txt").c_str());
    EXPECT_EQ(noFolder.reason, VarEditResult::exportFailed);
    EXPECT_FALSE(noFolder.message.isEmpty());
    // A device that takes no data: the file opens, the write fails.
    if (fileExists("/dev/full")) {
        // Runs only where /dev/full exists; elsewhere the check is skipped.
        EXPECT_EQ(exportVariables(list, "/dev/full").reason, VarEditResult::exportFailed);
    }
}

}  // namespace
