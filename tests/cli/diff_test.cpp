// vesk-save diff: the listing, the JSON form and the exit codes.
#include "clifixture.h"
#include "samplegen/save.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

using DiffCommand = CliTest;

// Edits the fixture save with the tool into another file.
std::string edited(CliTest* test, const std::string& path, const std::string& save, const QStringList& edit)
{
    (void)test;
    // The edit's first element is the command, so the save path goes in at index 1 and the output
    // goes last. {"set","global","cli_number","8"} becomes set SAVE global cli_number 8 -o PATH,
    // which leaves the input file as it was.
    QStringList arguments = edit;
    arguments.insert(1, q(save));
    arguments << "-o" << q(path);
    const RunResult r = runTool(arguments);
    // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions that return
    // void.
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    return path;
}

TEST_F(DiffCommand, ListsEachDifferenceOnItsOwnLine)
{
    // Each edit starts from the previous edit's output, so last differs from save in exactly four
    // places: a character field, a new local, and two changed globals.
    const std::string once = edited(this, dir.file("once.sav"), save, {"set", "global", "cli_number", "8"});
    const std::string twice = edited(this, dir.file("twice.sav"), once, {"pers", "Артём", "money", "50000"});
    const std::string thrice =
        edited(this, dir.file("thrice.sav"), twice, {"set", "local", "l_chest_29", "12", "--create", "number"});
    const std::string last = edited(this, dir.file("last.sav"), thrice, {"set", "global", "cli_text", "пока"});

    const RunResult r = runTool({"diff", q(save), q(last)});
    // diff exits 1 when the saves differ, 0 when they are equal and 2 on bad input.
    EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    // The asserted order is character fields first, then local, then global. "+ " marks a variable
    // that exists only in the second save.
    ASSERT_EQ(lines.size(), 4) << r.out.toStdString();
    // Only the prefix and the new value are pinned, because the generator chooses Артём's old
    // money.
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Артём.money: ")));
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" → 50000")));
    EXPECT_EQ(lines[1], QStringLiteral("+ local.l_chest_29 = 12"));
    EXPECT_EQ(lines[2], QStringLiteral("global.cli_number: 7 → 8"));
    EXPECT_EQ(lines[3], QStringLiteral("global.cli_text: \"привет\" → \"пока\""));
    EXPECT_TRUE(r.err.isEmpty());

    // The other way round, the same differences reversed.
    const RunResult back = runTool({"diff", q(last), q(save)});
    // With the arguments swapped, the added variable is listed with "- " and the arrow runs 8 → 7.
    EXPECT_EQ(back.exitCode, 1);
    EXPECT_TRUE(back.out.contains(QStringLiteral("- local.l_chest_29 = 12")));
    EXPECT_TRUE(back.out.contains(QStringLiteral("global.cli_number: 8 → 7")));
}

// Saves that differ only in a stored field the text does not show: a text
// variable's integer, or the kind it is stored with.
TEST_F(DiffCommand, EveryStoredFieldOfAVariableCounts)
{
    // Builds saves from seed 23 that differ only in s_field's stored integer or kind, while its
    // text stays "text". The base uses integer 0 and kind 1.
    auto write = [this](const char* name, int32_t integer, uint32_t kind) {
        samplegen::DemoOptions options;
        options.variables = 5;
        options.mapBytes = 16 * 1024;
        samplegen::Save s = samplegen::demoSave(23, options);
        samplegen::Variable v = samplegen::stringVariable("s_field", "text");
        v.value = integer;
        v.kind = kind;
        s.globalVars.push_back(v);
        s.globalVars = samplegen::sortedUnique(s.globalVars);
        const std::string path = dir.file(name);
        samplegen::writeFile(path, samplegen::encode(s).bytes);
        return path;
    };
    const std::string base = write("base.sav", 0, 1);
    const std::string integer = write("integer.sav", 9, 1);
    const std::string kind = write("kind.sav", 0, 2);
    const RunResult byInteger = runTool({"diff", q(base), q(integer)});
    EXPECT_EQ(byInteger.exitCode, 1) << byInteger.err.toStdString();
    // The text is equal on both sides, so the difference shows up only in the bracketed detail.
    EXPECT_EQ(byInteger.out, QStringLiteral("global.s_field: \"text\" → \"text\" (integer 0 → 9)\n"));
    const RunResult byKind = runTool({"diff", q(base), q(kind)});
    EXPECT_EQ(byKind.exitCode, 1) << byKind.err.toStdString();
    // Changing kind from 1 to 2 is shown as string → string (kind 2).
    EXPECT_EQ(byKind.out, QStringLiteral("global.s_field: \"text\" → \"text\" (string → string (kind 2))\n"));
}

TEST_F(DiffCommand, EqualSavesExitZeroWithoutOutput)
{
    // A resave written elsewhere holds the same model, so diff must report no difference.
    const std::string resaved = edited(this, dir.file("resaved.sav"), save, {"resave"});
    const RunResult r = runTool({"diff", q(save), q(resaved)});
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());
}

TEST_F(DiffCommand, JsonForm)
{
    // Retyping cli_digits to number is the single difference. Its kind is typeChanged, and the old
    // text "17" becomes the value 17.
    const std::string other = edited(this, dir.file("other.sav"), save, {"retype", "global", "cli_digits", "number"});
    const RunResult r = runTool({"diff", q(save), q(other), "--json"});
    EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
    QJsonParseError error{};
    const QJsonObject json = QJsonDocument::fromJson(r.out.toUtf8(), &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << r.out.toStdString();
    EXPECT_FALSE(json["equal"].toBool());
    // "first" echoes the path exactly as it was given on the command line.
    EXPECT_EQ(json["first"].toString(), q(save));
    const QJsonArray differences = json["differences"].toArray();
    ASSERT_EQ(differences.size(), 1);
    const QJsonObject d = differences[0].toObject();
    EXPECT_EQ(d["area"].toString(), "global");
    EXPECT_EQ(d["kind"].toString(), "typeChanged");
    EXPECT_EQ(d["subject"].toString(), "cli_digits");
    EXPECT_EQ(d["before"]["type"].toString(), "string");
    EXPECT_EQ(d["before"]["text"].toString(), "17");
    EXPECT_EQ(d["after"]["type"].toString(), "number");
    EXPECT_EQ(d["after"]["value"].toInteger(), 17);

    // The resaved copy is made inline by the nested edited call.
    const RunResult same = runTool({"diff", q(save), q(edited(this, dir.file("r.sav"), save, {"resave"})), "--json"});
    EXPECT_EQ(same.exitCode, 0);
    const QJsonObject equal = QJsonDocument::fromJson(same.out.toUtf8()).object();
    EXPECT_TRUE(equal["equal"].toBool());
    EXPECT_TRUE(equal["differences"].toArray().isEmpty());
}

TEST_F(DiffCommand, BackupIsTheOlderSide)
{
    // With no backup yet, --backup exits 2. The set on the next line writes in place and leaves
    // slot.bak holding cli_number 7, which diff then treats as the older side.
    EXPECT_EQ(runTool({"diff", q(save), "--backup"}).exitCode, 2);  // no backup yet
    ASSERT_EQ(runTool({"set", q(save), "global", "cli_number", "9"}).exitCode, 0);
    const RunResult r = runTool({"diff", q(save), "--backup"});
    EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("global.cli_number: 7 → 9\n"));
}

TEST_F(DiffCommand, BadInputExitsTwoWithAReason)
{
    // Two unloadable inputs: text that is not a save, and the first half of the original's bytes.
    writeBytes(dir.file("junk.sav"), "not a save at all");
    std::string cut = original.substr(0, original.size() / 2);
    writeBytes(dir.file("cut.sav"), cut);
    // Each case pairs a command line with a fragment its error must contain. Every case must exit
    // 2 with empty standard output. "/./slot.sav" is the same file spelled differently, and
    // --include-order is refused outside diff.
    const struct {
        QStringList arguments;
        const char* says;
    } cases[] = {
        {{"diff", q(save), q(dir.file("missing.sav"))}, "Ошибка загрузки"},
        {{"diff", q(dir.file("missing.sav")), q(save)}, "Ошибка загрузки"},
        {{"diff", q(save), q(dir.file("junk.sav"))}, "Ошибка загрузки"},
        {{"diff", q(dir.file("cut.sav")), q(save)}, "Ошибка загрузки"},
        {{"diff", q(save), q(save)}, "один и тот же файл"},
        {{"diff", q(save), q(dir.path() + "/./slot.sav")}, "один и тот же файл"},
        {{"diff", q(save)}, "нужно"},
        {{"diff", q(save), q(save), "--backup"}, "одно сохранение"},
        {{"vars", q(save), "global", "--include-order"}, "только для команды diff"},
    };
    for (const auto& c : cases) {
        const RunResult r = runTool(c.arguments);
        EXPECT_EQ(r.exitCode, 2) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.says))) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
    // After all refusals, the fixture save keeps its bytes and no backup exists.
    expectUntouched();
}

}  // namespace
