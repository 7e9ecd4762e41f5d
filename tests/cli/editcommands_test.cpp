// The commands that change a save, and how they write it: back to its own file
// with a backup, or to -o OUT leaving the save untouched.
#include "clifixture.h"

#include "gametext.h"
#include "samplegen/save.h"
#include "savefile.h"

namespace {

using EditCommands = CliTest;

// Runs an editing command that must succeed and returns the model written.
std::unique_ptr<dSave> edited(const std::string& path, const QStringList& arguments)
{
    // Runs the tool, expects exit 0 and nothing on standard output, then reloads the named file.
    // The result is null when that file does not load.
    const RunResult r = runTool(arguments);
    EXPECT_EQ(r.exitCode, 0) << arguments.join(' ').toStdString() << ": " << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());
    return loadModel(path);
}

TEST_F(EditCommands, SetFollowsTheValueRulesAndKeepsABackup)
{
    // "  42abc" is stored as 42 with the text "42", so leading spaces and trailing non-digits are
    // dropped.
    std::unique_ptr<dSave> m = edited(save, {"set", q(save), "global", "cli_number", "  42abc"});
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->globalVars.find("cli_number")->value, 42);
    EXPECT_STREQ(m->globalVars.find("cli_number")->valueText.c_str(), "42");
    // Writing back in place leaves slot.bak holding the save's bytes as they were before this
    // edit.
    EXPECT_EQ(readBytes(backup), original);

    m = edited(save, {"set", q(save), "global", "cli_number", "-5"});
    EXPECT_STREQ(m->globalVars.find("cli_number")->valueText.c_str(), "-5");
    // "--" ends option parsing, so "-пока-" is taken as the value. It is stored in Windows-1251.
    m = edited(save, {"set", q(save), "global", "cli_text", "--", "-пока-"});
    EXPECT_EQ(m->globalVars.find("cli_text")->valueText.c_str(), cp1251("-пока-"));
    // A 63-character text is stored whole.
    m = edited(save, {"set", q(save), "global", "cli_text", std::string(63, 'x').c_str()});
    EXPECT_EQ(m->globalVars.find("cli_text")->valueText.length(), 63u);

    // --create adds an absent variable; a present one is just set.
    m = edited(save, {"set", q(save), "local", "новая", "12", "--create", "number"});
    const dVar* created = m->localVars.find(cp1251("новая").c_str());
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->kind, uint32_t(dVar::number));
    EXPECT_EQ(created->value, 12);
    // cli_digits already exists, so --create number is ignored: it stays a string and only its
    // text changes.
    m = edited(save, {"set", q(save), "global", "cli_digits", "18", "--create", "number"});
    EXPECT_EQ(m->globalVars.find("cli_digits")->kind, uint32_t(dVar::string));
    EXPECT_STREQ(m->globalVars.find("cli_digits")->valueText.c_str(), "18");
}

TEST_F(EditCommands, RenameRetypeAndDelete)
{
    // The surrounding spaces are trimmed. The renamed variable keeps its value 7 and moves to
    // index 0 because the list is sorted again.
    std::unique_ptr<dSave> m = edited(save, {"rename", q(save), "global", "cli_number", "  aaa_renamed "});
    EXPECT_EQ(m->globalVars.find("cli_number"), nullptr);
    ASSERT_NE(m->globalVars.find("aaa_renamed"), nullptr);
    EXPECT_EQ(m->globalVars.find("aaa_renamed")->value, 7);
    EXPECT_EQ(m->globalVars.indexOf(m->globalVars.find("aaa_renamed")), 0);  // sorted again

    // A string becoming a number shows its stored number; a number becoming a
    // string keeps its text.
    m = edited(save, {"retype", q(save), "global", "cli_digits", "number"});
    EXPECT_EQ(m->globalVars.find("cli_digits")->kind, uint32_t(dVar::number));
    EXPECT_STREQ(m->globalVars.find("cli_digits")->valueText.c_str(), "17");
    // Text that is not digits, such as "привет", shows as "0" once the variable becomes a number.
    m = edited(save, {"retype", q(save), "global", "cli_text", "number"});
    EXPECT_STREQ(m->globalVars.find("cli_text")->valueText.c_str(), "0");
    m = edited(save, {"retype", q(save), "global", "aaa_renamed", "string"});
    EXPECT_EQ(m->globalVars.find("aaa_renamed")->kind, uint32_t(dVar::string));
    EXPECT_STREQ(m->globalVars.find("aaa_renamed")->valueText.c_str(), "7");

    // Records the count so the check can confirm exactly one variable was removed.
    const uint32_t before = m->globalVars.count();
    m = edited(save, {"delete", q(save), "global", "cli_text"});
    EXPECT_EQ(m->globalVars.find("cli_text"), nullptr);
    EXPECT_EQ(m->globalVars.count(), before - 1);
}

TEST_F(EditCommands, PersSetsFieldsAsTheCharacterSheetTakesThem)
{
    struct Case {
        const char* field;
        const char* value;
    };
    // The lowercase "лиса" finds the character at index 1. money "4294967295" reads back as -1,
    // all bits set in a signed 32-bit field, while experience 3000000000 is checked as unsigned.
    const Case cases[] = {{"money", "4294967295"},      {"level", "12"},      {"experience", "3000000000"},
                          {"nextLevelExperience", "9"}, {"skillPoints", "3"}, {"abilityPoints", "0"},
                          {"perception", "8"},          {"skill9", "77"},     {"trait6", "1"},
                          {"ability38", "1"},           {"ability0", "0"}};
    for (const Case& c : cases)
        ASSERT_EQ(runTool({"pers", q(save), "лиса", c.field, c.value}).exitCode, 0) << c.field;
    std::unique_ptr<dSave> m = loadModel(save);
    ASSERT_NE(m, nullptr);
    const dPers& lisa = *m->character(1);
    EXPECT_EQ(lisa.money, -1);
    EXPECT_EQ(lisa.level, 12);
    EXPECT_EQ(uint32_t(lisa.experience), 3000000000u);
    EXPECT_EQ(lisa.nextLevelExperience, 9);
    EXPECT_EQ(lisa.skillPoints, 3);
    EXPECT_EQ(lisa.abilityPoints, 0);
    EXPECT_EQ(lisa.attributes[dPers::perception], 8);
    EXPECT_EQ(lisa.skills[9], 77);
    EXPECT_EQ(lisa.traits[6], 1);
    EXPECT_EQ(lisa.abilities[38], 1);
    EXPECT_EQ(lisa.abilities[0], 0);
    // Only Лиса was edited, so character 0's name is still the Windows-1251 "Артём".
    EXPECT_STREQ(m->character(0)->name.c_str(), cp1251("Артём").c_str());
}

TEST_F(EditCommands, LocationAndRestrictionStoreAsTheLocationPages)
{
    // The city is found as the settings file spells it.
    std::unique_ptr<dSave> m = edited(save, {"location", q(save), "norcity", "packhou", "closed"});
    const dVar* packhou = m->globalVars.find("global_disabled_NORCITY_packhou");
    ASSERT_NE(packhou, nullptr);
    EXPECT_EQ(packhou->value, 1);
    EXPECT_STREQ(packhou->valueText.c_str(), "1");
    m = edited(save, {"location", q(save), "NORCITY", "packhou", "open"});
    EXPECT_STREQ(m->globalVars.find("global_disabled_NORCITY_packhou")->valueText.c_str(), "0");

    // A restriction named X is stored in global_disabled_X: forbidden gives "1" and allowed gives
    // "0".
    m = edited(save, {"restriction", q(save), "global_map", "forbidden"});
    EXPECT_STREQ(m->globalVars.find("global_disabled_global_map")->valueText.c_str(), "1");
    m = edited(save, {"restriction", q(save), "map_movement", "allowed"});
    EXPECT_STREQ(m->globalVars.find("global_disabled_map_movement")->valueText.c_str(), "0");

    // An absent restriction variable is not created.
    edited(save, {"delete", q(save), "global", "global_disabled_global_map"});
    const std::string before = readBytes(save);
    const RunResult r = runTool({"restriction", q(save), "global_map", "allowed"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_TRUE(r.err.contains("global_disabled_global_map"));
    EXPECT_EQ(readBytes(save), before);
}

TEST_F(EditCommands, ResaveWritesTheSameModelBack)
{
    // A resave writes back the model it read. The backup equals the original, and every global's
    // text and Лиса's money match the model reloaded from the backup.
    std::unique_ptr<dSave> m = edited(save, {"resave", q(save)});
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(readBytes(backup), original);
    std::unique_ptr<dSave> first = loadModel(backup);
    ASSERT_EQ(m->globalVars.count(), first->globalVars.count());
    for (uint32_t i = 0; i < m->globalVars.count(); ++i)
        EXPECT_EQ(m->globalVars.at(i)->valueText, first->globalVars.at(i)->valueText);
    ASSERT_EQ(m->characterCount(), first->characterCount());
    EXPECT_EQ(m->character(1)->money, first->character(1)->money);
}

TEST_F(EditCommands, SingleThreadedCompressionWritesTheSameModel)
{
    const std::string out = dir.file("single.sav");
    // --single-thread comes before the command. The output must load and match the fixture's
    // model.
    const RunResult r = runTool({"--single-thread", "set", q(save), "global", "cli_number", "7", "-o", q(out)});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    std::unique_ptr<dSave> m = loadModel(out);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->globalVars.find("cli_number")->value, 7);
    std::unique_ptr<dSave> first = loadModel(save);
    ASSERT_EQ(m->characterCount(), first->characterCount());
    EXPECT_EQ(m->character(0)->money, first->character(0)->money);
}

TEST_F(EditCommands, OutputLeavesTheSaveUntouched)
{
    const std::string out = dir.file("edited.sav");
    // With -o, the edit goes only to the named file: the save is unchanged and no edited.bak is
    // made.
    const RunResult r = runTool({"set", q(save), "global", "cli_number", "99", "-o", q(out)});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    expectUntouched();
    EXPECT_FALSE(fileExists(dir.file("edited.bak")));
    std::unique_ptr<dSave> m = loadModel(out);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->globalVars.find("cli_number")->value, 99);
}

TEST_F(EditCommands, AFailedSaveLeavesTheOriginalIntact)
{
    // The output folder does not exist, so writing fails with exit 1. The message begins with
    // "vesk-save: ", the path and a fixed text.
    const RunResult r = runTool({"pers", q(save), "Артём", "money", "1", "-o", q(dir.file("nowhere/out.sav"))});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.isEmpty());
    // The message names the file it could not write.
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("vesk-save: %1: Либо программист, либо пользователь - растяпа.")
                                     .arg(q(dir.file("nowhere/out.sav")))))
        << r.err.toStdString();
    expectUntouched();
}

// Reports a fault only at the Replace step, so every earlier step of writing runs normally.
bool failReplace(SaveStep step)
{
    return step == SaveStep::Replace;
}

TEST_F(EditCommands, AFailedMoveIntoPlaceLeavesTheOriginalIntact)
{
    // The hook lives in this process, so the command runs in-process. The hook is cleared right
    // afterwards so later tests write normally.
    setSaveFaultHook(failReplace);
    const RunResult r = runInProcess({"set", q(save), "global", "cli_number", "1"});
    setSaveFaultHook(nullptr);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_TRUE(r.err.contains(QStringLiteral("Не удалось сохранить файл сейва.")));
    // The failed replace leaves the original bytes, and the model still loads with cli_number 7.
    EXPECT_EQ(readBytes(save), original);
    std::unique_ptr<dSave> m = loadModel(save);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->globalVars.find("cli_number")->value, 7);
}

}  // namespace
