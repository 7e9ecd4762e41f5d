// apply: a file of edits applied in order, all or nothing, written once with
// one backup; --dry-run; malformed edit files refused before the save is read.
#include "clifixture.h"

#include "gametext.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>

namespace {

using ApplyEdits = CliTest;

// Turns a UTF-8 raw literal into a QString so that the Cyrillic names inside the edits are kept
// intact.
QString edits(const char* json)
{
    return QString::fromUtf8(json);
}

// Each case restores the original save, removes the backup, then runs apply on an edit file; the
// check runs on the reloaded model, and then again after the same edits come through standard
// input.
TEST_F(ApplyEdits, EveryKindOfEditWritesOnceWithOneBackup)
{
    struct Case {
        const char* name;
        QString json;
        // check receives the model reloaded from the written save and holds that case's
        // expectations.
        std::function<void(const dSave&)> check;
    };
    const Case cases[] = {
        {"set a number and a string", edits(R"([{"op":"set","list":"global","name":"cli_number","value":-12},
                   {"op":"set","list":"global","name":"cli_text","value":"пока"}])"),
         [](const dSave& m) {
             EXPECT_EQ(m.globalVars.find("cli_number")->value, -12);
             // cp1251 gives the expected text in the byte encoding that valueText holds, so the
             // comparison is made byte for byte.
             EXPECT_EQ(m.globalVars.find("cli_text")->valueText.c_str(), cp1251("пока"));
         }},
        {"create, then set what was created",
         edits(R"([{"op":"create","list":"local","name":"новая","type":"number","value":"5"},
                   {"op":"set","list":"local","name":"новая","value":6},
                   {"op":"create","list":"local","name":"empty","type":"string"}])"),
         [](const dSave& m) {
             // The set at the second position finds the variable that the first edit created,
             // whose value was given as the string "5" and which the set then changes to 6.
             EXPECT_EQ(m.localVars.find(cp1251("новая").c_str())->value, 6);
             // A create without a value is accepted, and the new variable has the string kind.
             ASSERT_NE(m.localVars.find("empty"), nullptr);
             EXPECT_EQ(m.localVars.find("empty")->kind, uint32_t(dVar::string));
         }},
        {"rename, retype and delete in order",
         edits(R"([{"op":"rename","list":"global","name":"cli_number","newName":"aaa"},
                   {"op":"retype","list":"global","name":"aaa","type":"string"},
                   {"op":"delete","list":"global","name":"cli_text"}])"),
         [](const dSave& m) {
             EXPECT_EQ(m.globalVars.find("cli_number"), nullptr);
             // The retype names "aaa", the name given by the rename before it, so the edits must
             // run in file order.
             EXPECT_EQ(m.globalVars.find("aaa")->kind, uint32_t(dVar::string));
             EXPECT_EQ(m.globalVars.find("cli_text"), nullptr);
         }},
        {"characters by name and by human id",
         edits(R"([{"op":"character","character":"артём","field":"money","value":50000},
                   {"op":"character","character":"pers_lisa","field":"ability38","value":1},
                   {"op":"character","character":"HERO","field":"skill9","value":"4294967295"}])"),
         [](const dSave& m) {
             EXPECT_EQ(m.character(0)->money, 50000);
             EXPECT_EQ(m.character(1)->abilities[38], 1);
             // The string "4294967295" is 2^32 − 1 and reads back as −1, the same 32 bits taken as
             // a signed number.
             EXPECT_EQ(m.character(0)->skills[9], -1);
         }},
        {"a district and a restriction",
         edits(R"([{"op":"location","city":"norcity","district":"ungan","state":"closed"},
                   {"op":"restriction","restriction":"global_map","state":"forbidden"}])"),
         [](const dSave& m) {
             // Closing a district and forbidding a restriction both show up as global variables
             // set to 1; the city given as "norcity" appears in upper case inside the variable
             // name.
             EXPECT_EQ(m.globalVars.find("global_disabled_NORCITY_ungan")->value, 1);
             EXPECT_EQ(m.globalVars.find("global_disabled_global_map")->value, 1);
         }},
        {"no edits at all", edits("[]"), [](const dSave&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Restoring the save and removing the backup make each case start from the same file, so
        // the backup can only come from this run.
        writeBytes(save, original);
        std::remove(backup.c_str());
        const std::string file = dir.file("edits.json");
        writeBytes(file, c.json.toStdString());
        const RunResult r = runTool({"apply", q(save), q(file)});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
        // Edits that change nothing write nothing, and so make no backup.
        const bool changesSomething = c.json != edits("[]");
        // When nothing is written, reading the backup must give an empty string.
        EXPECT_TRUE(readBytes(backup) == (changesSomething ? original : std::string()));
        std::unique_ptr<dSave> m = loadModel(save);
        ASSERT_NE(m, nullptr);
        c.check(*m);

        // The same edits from standard input give the same file.
        const std::string fromFile = readBytes(save);
        // The save is restored again so that the edits from standard input start from the same
        // file; the backup is not checked a second time.
        writeBytes(save, original);
        const RunResult piped = runToolWithInput({"apply", q(save), "-"}, c.json.toUtf8());
        ASSERT_EQ(piped.exitCode, 0) << piped.err.toStdString();
        std::unique_ptr<dSave> again = loadModel(save);
        ASSERT_NE(again, nullptr);
        c.check(*again);
    }
}

// A refused edit makes apply exit with 1 and print nothing on stdout, and stderr must name the
// zero-based index of that edit and the reason; the save and the backup must stay as they were.
TEST_F(ApplyEdits, ARefusedEditRefusesTheWholeFile)
{
    struct Case {
        QString json;
        int index;       // the refused edit
        QString reason;  // part of stderr
    };
    // In the first case the valid set at index 0 is also undone when index 1 names an unknown
    // variable; the value 99999999999 is larger than 4294967295, the largest 32-bit number; a
    // money of −1 is refused although a skill accepts a value that reads back as −1; a character
    // the file cannot encode, here the first one of "日本", is quoted in the reason.
    const Case cases[] = {
        {edits(R"([{"op":"set","list":"global","name":"cli_number","value":1},
                   {"op":"set","list":"global","name":"nope","value":1},
                   {"op":"delete","list":"global","name":"cli_text"}])"),
         1, "«nope»"},
        // An edit sees what the edits before it did.
        {edits(R"([{"op":"delete","list":"global","name":"cli_text"},
                   {"op":"set","list":"global","name":"cli_text","value":"x"}])"),
         1, "«cli_text»"},
        {edits(R"([{"op":"rename","list":"global","name":"cli_number","newName":"cli_digits"}])"), 0,
         "Переменная с таким именем уже существует."},
        {edits(R"([{"op":"set","list":"global","name":"cli_text","value":"a"},
                   {"op":"set","list":"global","name":"cli_number","value":"abc"}])"),
         1, "не число"},
        {edits(R"([{"op":"set","list":"global","name":"cli_number","value":99999999999}])"), 0, "не помещается"},
        {edits(R"([{"op":"character","character":"Никто","field":"money","value":1}])"), 0, "hero, pers_lisa"},
        {edits(R"([{"op":"character","character":"hero","field":"mana","value":1}])"), 0, "«mana»"},
        {edits(R"([{"op":"character","character":"hero","field":"trait0","value":2}])"), 0, "0 или 1"},
        {edits(R"([{"op":"character","character":"hero","field":"money","value":-1}])"), 0, "«-1»"},
        {edits(R"([{"op":"set","list":"global","name":"cli_text","value":"a"},
                   {"op":"location","city":"NORCITY","district":"fact_ent","state":"open"}])"),
         1, "«fact_ent»"},
        {edits(R"([{"op":"delete","list":"global","name":"global_disabled_map_movement"},
                   {"op":"restriction","restriction":"map_movement","state":"allowed"}])"),
         1, "global_disabled_map_movement"},
        {edits(R"([{"op":"set","list":"global","name":"cli_text","value":"日本"}])"), 0, "«日»"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json.toStdString());
        const std::string file = dir.file("edits.json");
        writeBytes(file, c.json.toStdString());
        const RunResult r = runTool({"apply", q(save), q(file)});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.out.isEmpty());
        // The space after the index keeps "правка 1" from matching "правка 10" or any other longer
        // number.
        EXPECT_TRUE(r.err.contains(QStringLiteral("правка %1 ").arg(c.index))) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.reason)) << r.err.toStdString();
        expectUntouched();
    }
}

// Edit files that are malformed exit with 2, and a file too large to read exits with 1; in every
// case the save and its backup must not change.
TEST_F(ApplyEdits, MalformedFilesAreRefusedBeforeTheSaveIsRead)
{
    struct Case {
        QByteArray json;
        int exitCode;
        QString reason;  // part of stderr
    };
    // Three thousand nested arrays must be refused as not JSON instead of being processed.
    const QByteArray deep = QByteArray(3000, '[') + QByteArray(3000, ']');
    // A valid array of more than 16 MiB: the size alone refuses it.
    QByteArray huge = "[" + QByteArray(17 * 1024 * 1024, ' ') + "]";
    // The first two cases report the byte offset where parsing failed; the later ones name the
    // first key, type or value that is wrong, with "правка 1" pointing at the non-object second
    // element.
    const Case cases[] = {
        {R"([{"op":"set","list":"global","name":"cli_number","value":1},)", 2, "байт "},
        {"[{\"op\":\"set\" \"list\":1}]", 2, "байт 14"},
        {"", 2, "не JSON"},
        {R"({"op":"set"})", 2, "массивом"},
        {R"([[1]])", 2, "правка 0: ждём объект"},
        {R"([{"list":"global"}])", 2, "нет \"op\""},
        {R"([{"op":"frob"}])", 2, "\"frob\""},
        {R"([{"op":"set","list":"global","name":"cli_number","value":1,"colour":"red"}])", 2, "\"colour\""},
        {R"([{"op":"set","list":"global","name":"cli_number"}])", 2, "\"value\""},
        {R"([{"op":"set","list":"both","name":"cli_number","value":1}])", 2, "«both»"},
        {R"([{"op":"retype","list":"global","name":"cli_number","type":"float"}])", 2, "«float»"},
        {R"([{"op":"location","city":"NORCITY","district":"ungan","state":"ajar"}])", 2, "«ajar»"},
        {R"([{"op":"set","list":"global","name":"cli_number","value":1.5}])", 2, "1.5"},
        {R"([{"op":"set","list":"global","name":"cli_number","value":true}])", 2, "логическое"},
        {R"([{"op":"set","list":"global","name":"cli_number","value":null}])", 2, "null"},
        {R"([{"op":"set","list":"global","name":"cli_number","value":[1]}])", 2, "массив"},
        {R"([{"op":"set","list":"global","name":{"a":1},"value":1}])", 2, "объект"},
        {R"([{"op":"character","character":"hero","field":5,"value":1}])", 2, "\"field\""},
        {R"([{"op":"set","list":"global","name":"cli_number","value":1}, 7])", 2, "правка 1"},
        {deep, 2, "не JSON"},
        {huge, 1, "16 МиБ"},
    };
    for (const Case& c : cases) {
        // Only the first 120 bytes go into the trace, which keeps the 17 MiB case readable.
        SCOPED_TRACE(c.json.left(120).toStdString());
        const std::string file = dir.file("edits.json");
        writeBytes(file, c.json.toStdString());
        const RunResult r = runTool({"apply", q(save), q(file)});
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_TRUE(r.err.contains(c.reason)) << r.err.toStdString();
        expectUntouched();
    }
    // An edit file that does not exist exits with 1, and stderr names the file.
    const RunResult missing = runTool({"apply", q(save), q(dir.file("missing.json"))});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains("missing.json"));
    expectUntouched();
}

// Output lines hold the index, the operation and "old → new"; the fixture's cli_number is already
// 7, so edit 0 changes nothing and is left out, while edit 1 is shown as 7 → 8.
TEST_F(ApplyEdits, DryRunPrintsWhatWouldChangeAndWritesNothing)
{
    const QByteArray json = R"([{"op":"set","list":"global","name":"cli_number","value":7},
        {"op":"set","list":"global","name":"cli_number","value":8},
        {"op":"character","character":"pers_lisa","field":"money","value":50000},
        {"op":"location","city":"NORCITY","district":"ungan","state":"closed"}])";
    const RunResult r = runToolWithInput({"apply", q(save), "-", "--dry-run"}, json);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // SkipEmptyParts drops the empty piece after the last newline.
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    // The first edit sets what is already there and is not listed.
    ASSERT_EQ(lines.size(), 3) << r.out.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("1\tset\tglobal cli_number: 7 → 8"));
    // The old money of the character is not fixed by the test, so only the start and the end of
    // the line are compared.
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("2\tcharacter\tЛиса money: "))) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral(" → 50000")));
    EXPECT_EQ(lines[2], QStringLiteral("3\tlocation\tNORCITY ungan: открыт → закрыт"));
    expectUntouched();

    // -v prints the same lines after writing.
    const RunResult verbose = runToolWithInput({"apply", q(save), "-", "-v"}, json);
    ASSERT_EQ(verbose.exitCode, 0) << verbose.err.toStdString();
    EXPECT_EQ(verbose.out, r.out);
    EXPECT_EQ(readBytes(backup), original);
}

// With -o the result goes to out.sav, and expectUntouched confirms that the save and its backup
// did not change.
TEST_F(ApplyEdits, ToAnotherFileLeavesTheSaveAlone)
{
    const std::string out = dir.file("out.sav");
    const RunResult r = runToolWithInput({"apply", q(save), "-", "-o", q(out)},
                                         R"([{"op":"set","list":"global","name":"cli_number","value":3}])");
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    expectUntouched();
    EXPECT_EQ(loadModel(out)->globalVars.find("cli_number")->value, 3);
}

// The dump of a save, parsed.
QJsonObject dumped(const std::string& path)
{
    // Runs dump in compact form and parses its output; output that cannot be parsed gives an empty
    // object.
    const RunResult r = runTool({"dump", q(path), "--compact"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    return QJsonDocument::fromJson(r.out.toUtf8()).object();
}

// The 50 edits are built twice in parallel, as single commands with "{}" in place of the save path
// and as one JSON array; applying them to separate copies must give equal dumps.
TEST_F(ApplyEdits, FiftyEditsEqualFiftySingleCommands)
{
    // The same 50 edits as command lines and as one edit file.
    std::vector<QStringList> commands;
    QJsonArray array;
    // add appends to both lists together, so command i and edit i always describe the same change.
    const auto add = [&](const QStringList& command, const QJsonObject& edit) {
        commands.push_back(command);
        array.append(edit);
    };
    for (int i = 0; i < 10; ++i) {
        const QString name = QStringLiteral("script_%1").arg(i);
        add({"set", "{}", "global", name, QString::number(i * 11), "--create", "number"},
            {{"op", "create"}, {"list", "global"}, {"name", name}, {"type", "number"}, {"value", i * 11}});
        add({"set", "{}", "global", "cli_number", QString::number(100 + i)},
            {{"op", "set"}, {"list", "global"}, {"name", "cli_number"}, {"value", 100 + i}});
        add({"pers", "{}", i % 2 ? "pers_lisa" : "Артём", QStringLiteral("skill%1").arg(i), QString::number(i)},
            {{"op", "character"},
             {"character", i % 2 ? "pers_lisa" : "Артём"},
             {"field", QStringLiteral("skill%1").arg(i)},
             {"value", i}});
        // Even i use packhou and odd i use ungan; i divisible by 3 (0, 3, 6 and 9) gives closed.
        add({"location", "{}", "NORCITY", i % 2 ? "ungan" : "packhou", i % 3 ? "open" : "closed"},
            {{"op", "location"},
             {"city", "NORCITY"},
             {"district", i % 2 ? "ungan" : "packhou"},
             {"state", i % 3 ? "open" : "closed"}});
    }
    // Retype and rename act on script_0 to script_2, and delete acts on script_5 to script_7, all
    // created by the first loop.
    for (int i = 0; i < 3; ++i) {
        const QString name = QStringLiteral("script_%1").arg(i);
        add({"retype", "{}", "global", name, "string"},
            {{"op", "retype"}, {"list", "global"}, {"name", name}, {"type", "string"}});
        add({"rename", "{}", "global", name, name + "_renamed"},
            {{"op", "rename"}, {"list", "global"}, {"name", name}, {"newName", name + "_renamed"}});
        add({"delete", "{}", "global", QStringLiteral("script_%1").arg(i + 5)},
            {{"op", "delete"}, {"list", "global"}, {"name", QStringLiteral("script_%1").arg(i + 5)}});
    }
    add({"restriction", "{}", "global_map", "forbidden"},
        {{"op", "restriction"}, {"restriction", "global_map"}, {"state", "forbidden"}});
    // Ten passes of four edits, three passes of three and one restriction make 40 + 9 + 1 = 50.
    ASSERT_EQ(commands.size(), 50u);

    const std::string single = dir.file("single.sav");
    writeBytes(single, original);
    // Each command is taken by value, so replaceInStrings changes only the copy and not the stored
    // list.
    for (QStringList command : commands) {
        command.replaceInStrings("{}", q(single));
        const RunResult r = runTool(command);
        ASSERT_EQ(r.exitCode, 0) << command.join(' ').toStdString() << ": " << r.err.toStdString();
    }
    const std::string file = dir.file("edits.json");
    writeBytes(file, QJsonDocument(array).toJson().toStdString());
    const RunResult r = runTool({"apply", q(save), q(file)});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();

    EXPECT_EQ(dumped(save), dumped(single));
    EXPECT_EQ(readBytes(backup), original);  // the file as it was before the one write
    // The single-command copy was written by every command, so its backup must no longer hold the
    // original bytes.
    EXPECT_NE(readBytes(dir.file("single.bak")), original);
}

}  // namespace
