// The commands that only read: dump, list, vars, export, --help, --settings.
#include "clifixture.h"

#include "effective.h"
#include "gametext.h"
#include "rinifile.h"
#include "samplegen/demofolder.h"
#include "samplegen/save.h"
#include "variableedit.h"
#include "shippedcatalogue.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <filesystem>

namespace {

using ReadCommands = CliTest;

TEST_F(ReadCommands, DumpDescribesTheModel)
{
    // The JSON output is checked field by field against the same save loaded directly with
    // loadModel.
    const RunResult r = runTool({"dump", q(save)});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.isEmpty());
    QJsonParseError error{};
    const QJsonObject json = QJsonDocument::fromJson(r.out.toUtf8(), &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError);

    std::unique_ptr<dSave> model = loadModel(save);
    ASSERT_NE(model, nullptr);
    rString shortForm, longForm;
    // Describe is run without and with the long form, to compare with "description" and
    // "longDescription".
    model->Describe(shortForm, false, shippedCatalogue());
    model->Describe(longForm, true, shippedCatalogue());
    EXPECT_EQ(json["title"].toString(), gameToQt(model->headerText));
    EXPECT_EQ(json["map"].toString(), gameToQt(model->mapName));
    EXPECT_FALSE(json["location"].toString().isEmpty());
    // The location is the part of the short description before " - ".
    EXPECT_TRUE(gameToQt(shortForm).startsWith(json["location"].toString() + " - "));
    EXPECT_EQ(json["description"].toString(), gameToQt(shortForm));
    EXPECT_EQ(json["longDescription"].toString(), gameToQt(longForm));
    EXPECT_EQ(json["savedAt"]["year"].toInt(), model->savedAt[dSave::year]);
    EXPECT_EQ(json["savedAt"]["second"].toInt(), model->savedAt[dSave::second]);
    // The party's ids, in save order.
    EXPECT_EQ(json["humans"].toArray(), (QJsonArray{"hero", "pers_lisa"}));

    const QJsonArray characters = json["characters"].toArray();
    ASSERT_EQ(characters.size(), 2);
    EXPECT_EQ(characters[0]["name"].toString(), QStringLiteral("Артём"));
    EXPECT_EQ(characters[1]["name"].toString(), QStringLiteral("Лиса"));
    const dPers& hero = *model->character(0);
    const dEffective effective = computeEffective(hero);
    const QJsonObject first = characters[0].toObject();
    EXPECT_EQ(first["money"].toInteger(), hero.money);
    EXPECT_EQ(first["attributes"]["agility"].toInteger(), hero.attributes[dPers::agility]);
    EXPECT_EQ(first["nextLevelExperience"].toInteger(), hero.nextLevelExperience);
    // Fixed array sizes: 10 skills, skill marks and traits, and 39 abilities.
    EXPECT_EQ(first["skills"].toArray().size(), 10);
    EXPECT_EQ(first["skillMarks"].toArray().size(), 10);
    EXPECT_EQ(first["traits"].toArray().size(), 10);
    EXPECT_EQ(first["abilities"].toArray().size(), 39);
    EXPECT_EQ(first["skills"][9].toInteger(), hero.skills[9]);
    EXPECT_EQ(first["effective"]["strength"].toInteger(), qint64(effective.strength));
    // Every effective skill is compared, not just one sample, since they come from
    // computeEffective and not from the stored values.
    for (int k = 0; k < dPers::kSkills; ++k)
        EXPECT_EQ(first["effective"]["skills"][k].toInteger(), qint64(effective.skills[k])) << k;

    const QJsonArray globals = json["globalVars"].toArray();
    ASSERT_EQ(globals.size(), qsizetype(model->globalVars.count()));
    for (qsizetype i = 0; i < globals.size(); ++i)
        EXPECT_EQ(globals[i]["name"].toString(), gameToQt(model->globalVars.at(uint32_t(i))->name));
    const dVar* text = model->globalVars.find("cli_text");
    // The JSON entry is found by the variable's own index in the list, which the order checked
    // above makes valid.
    const QJsonObject textJson = globals[model->globalVars.indexOf(text)].toObject();
    EXPECT_EQ(
        textJson,
        (QJsonObject{{"name", "cli_text"}, {"type", "string"}, {"storedKind", 1}, {"value", 0}, {"text", "привет"}}));
    EXPECT_EQ(json["localVars"].toArray().size(), qsizetype(model->localVars.count()));
}

// Scripts read these keys: they are part of the tool's interface, whatever
// table the tool builds them from.
TEST_F(ReadCommands, DumpNamesCharacterFieldsByFixedKeys)
{
    const RunResult r = runTool({"dump", q(save)});
    ASSERT_EQ(r.exitCode, 0);
    const QJsonObject hero = QJsonDocument::fromJson(r.out.toUtf8())["characters"][0].toObject();
    // QJsonObject returns its keys sorted, so these lists are in alphabetical order, not the order
    // the tool writes them.
    EXPECT_EQ(hero.keys(),
              (QStringList{"abilities", "abilityPoints", "attributes", "effective", "experience", "id", "level",
                           "money", "name", "nextLevelExperience", "skillMarks", "skillPoints", "skills", "traits"}));
    EXPECT_EQ(hero["attributes"].toObject().keys(),
              (QStringList{"agility", "health", "impressiveness", "intelligence", "perception", "strength"}));
}

TEST_F(ReadCommands, DumpShowsStoredNumbersSignedAndEffectiveValuesUnsigned)
{
    // 4294967295 is 2^32-1; stored in 32 bits and read as signed, it is -1 in "attributes".
    ASSERT_EQ(runTool({"pers", q(save), "Артём", "strength", "4294967295"}).exitCode, 0);
    const RunResult r = runTool({"dump", q(save)});
    ASSERT_EQ(r.exitCode, 0);
    const QJsonObject hero = QJsonDocument::fromJson(r.out.toUtf8())["characters"][0].toObject();
    EXPECT_EQ(hero["attributes"]["strength"].toInteger(), -1);
    std::unique_ptr<dSave> model = loadModel(save);
    // The effective value is built from the same stored number but read unsigned, so it is never
    // negative.
    EXPECT_EQ(hero["effective"]["strength"].toInteger(), qint64(computeEffective(*model->character(0)).strength));
    EXPECT_GE(hero["effective"]["strength"].toInteger(), 0);
}

TEST(ListCommand, ListsSavesNewestFirstAndLeavesOutOtherFiles)
{
    ScratchDir dir;
    // writeDemoFolder is expected to succeed; the folder built is the one demoFolderPlan
    // describes.
    ASSERT_TRUE(samplegen::writeDemoFolder(dir.path(), 5));
    // A save under another extension is no candidate, however new.
    writeBytes(dir.file("Save/copy.bak"), readBytes(dir.file("Save/save_01.sav")));

    // The plan lists Save before Autosave, each newest first, as the game
    // folder's listing does.
    QString saves, game;
    for (const samplegen::DemoFile& f : samplegen::demoFolderPlan()) {
        if (!f.isSave)
            continue;
        const QString kind = f.folder == "Save" ? "save" : "autosave";
        // Each expected line is the quoted path, the kind, and the title converted from the game's
        // encoding.
        const QString line =
            q(dir.file(f.folder + "/" + f.fileName)) + '\t' + kind + '\t' + gameToQt(f.title.c_str()) + '\n';
        game += line;
        // Listing the Save folder alone must give only its own lines; listing the game folder
        // gives both kinds.
        if (f.folder == "Save")
            saves += line;
    }
    // The fourth column, the time written in the save, is checked with list --json.
    const auto firstThreeColumns = [](const QString& out) {
        QString lines;
        for (const QString& line : out.split('\n', Qt::SkipEmptyParts))
            lines += line.section('\t', 0, 2) + '\n';
        return lines;
    };
    const RunResult r = runTool({"list", q(dir.file("Save"))});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(firstThreeColumns(r.out), saves);

    // The game folder itself: both sub-folders, each line marked.
    const RunResult whole = runTool({"list", q(dir.path())});
    EXPECT_EQ(whole.exitCode, 0) << whole.err.toStdString();
    EXPECT_EQ(firstThreeColumns(whole.out), game);

    // A folder without saves says so.
    std::filesystem::create_directories(dir.file("empty/Save"));
    const RunResult empty = runTool({"list", q(dir.file("empty"))});
    // An existing folder with no saves exits 1 with empty stdout, and the message names the
    // folder.
    EXPECT_EQ(empty.exitCode, 1);
    EXPECT_TRUE(empty.out.isEmpty());
    EXPECT_TRUE(empty.err.contains(q(dir.file("empty")))) << empty.err.toStdString();

    // A folder that does not exist also exits 1 with nothing on stdout and some message.
    const RunResult missing = runTool({"list", q(dir.file("nowhere"))});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.out.isEmpty());
    EXPECT_FALSE(missing.err.isEmpty());
}

TEST_F(ReadCommands, VarsPrintsNameTypeAndValueInListOrder)
{
    std::unique_ptr<dSave> model = loadModel(save);
    for (const char* which : {"global", "local"}) {
        const dVarList& list = std::string(which) == "global" ? model->globalVars : model->localVars;
        QString expected;
        // Each line is name, kind text and value text, separated by tabs, in the model's list
        // order.
        for (uint32_t i = 0; i < list.count(); ++i)
            expected += gameToQt(list.at(i)->name) + '\t' + gameToQt(variableKindText(*list.at(i))) + '\t'
                + gameToQt(list.at(i)->valueText) + '\n';
        const RunResult r = runTool({"vars", q(save), which});
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.out, expected) << which;
    }
    // cli_text shows its kind as "Строка" and its value "привет", in UTF-8 on stdout.
    EXPECT_TRUE(runTool({"vars", q(save), "global"}).out.contains(QStringLiteral("cli_text\tСтрока\tпривет\n")));
}

TEST_F(ReadCommands, ExportWritesTheVariablesPageFile)
{
    const std::string file = dir.file("vars.txt");
    const RunResult r = runTool({"export", q(save), "global", q(file)});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());
    std::unique_ptr<dSave> model = loadModel(save);
    std::string expected;
    // The file takes the same three columns as vars, but each line ends with CRLF and the text
    // stays in the save's own bytes, not UTF-8.
    for (uint32_t i = 0; i < model->globalVars.count(); ++i) {
        const dVar& var = *model->globalVars.at(i);
        expected +=
            std::string(var.name.c_str()) + '\t' + variableKindText(var) + '\t' + var.valueText.c_str() + "\r\n";
    }
    EXPECT_EQ(readBytes(file), expected);
    // The kind and value of cli_text are written in Windows-1251, which cp1251() builds for the
    // comparison.
    EXPECT_NE(readBytes(file).find("cli_text\t" + cp1251("Строка\tпривет") + "\r\n"), std::string::npos);
    // Export only reads the save, so it must leave the save unchanged.
    expectUntouched();

    // The target's folder does not exist, so the write fails with exit 1 and the path in the
    // message.
    const RunResult failed = runTool({"export", q(save), "global", q(dir.file("nowhere/vars.txt"))});
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_TRUE(failed.out.isEmpty());
    EXPECT_TRUE(failed.err.contains("nowhere/vars.txt"));
}

TEST_F(ReadCommands, HelpNamesEveryCommand)
{
    const RunResult r = runTool({"--help"});
    EXPECT_EQ(r.exitCode, 0);
    // Each usage fragment must appear in the help text as written, options included.
    for (const char* command :
         {"dump SAVE", "where [--json]", "list [FOLDER]", "--save-folder DIR", "vars SAVE", "set SAVE", "rename SAVE",
          "retype SAVE", "delete SAVE", "pers SAVE", "location SAVE", "restriction SAVE", "export SAVE", "resave SAVE",
          "--settings INI", "--create", "-o, --output"})
        EXPECT_TRUE(r.out.contains(QLatin1String(command))) << command;
}

TEST_F(ReadCommands, SettingsFileNamesTheCharactersAndPlaces)
{
    std::unique_ptr<dSave> model = loadModel(save);
    // The [locations] key is derived from the save's map name with dSave::locationKey, so the
    // override applies to this save's own location.
    const std::string key = dSave::locationKey(model->mapName.c_str()).c_str();
    const std::string ini = dir.file("other.ini");
    // The settings file is written in Windows-1251; the new place name must come out as the dump's
    // "location".
    writeBytes(ini, cp1251("[humans]\nhero=Артём\npers_lisa=Лиса\n[locations]\n") + key + cp1251("=Где-то ещё\n"));
    const RunResult r = runTool({"--settings", q(ini), "dump", q(save)});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(r.out.toUtf8())["location"].toString(), QStringLiteral("Где-то ещё"));

    // Without the party's names the save does not load.
    writeBytes(ini, "[humans]\n");
    const RunResult noNames = runTool({"--settings", q(ini), "dump", q(save)});
    EXPECT_EQ(noNames.exitCode, 1);
    EXPECT_TRUE(noNames.out.isEmpty());
    // The message starts with the program name and the save's path, and then names the id that has
    // no name, "hero".
    EXPECT_TRUE(
        noNames.err.startsWith(QStringLiteral("vesk-save: %1: Ошибка загрузки файла сохранения. ").arg(q(save))))
        << noNames.err.toStdString();
    EXPECT_TRUE(noNames.err.contains("hero")) << noNames.err.toStdString();
}

TEST(UnreadableSave, IsReportedWithTheReason)
{
    ScratchDir dir;
    const std::string path = dir.file("bad.sav");
    // The file starts with "ErSx", which is not what the loader looks for.
    writeBytes(path, "ErSx and then nothing that a save would hold");
    const RunResult bad = runTool({"dump", path.c_str()});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_TRUE(bad.out.isEmpty());
    EXPECT_TRUE(bad.err.startsWith(QStringLiteral("vesk-save: %1: Ошибка загрузки файла сохранения. ").arg(q(path))))
        << bad.err.toStdString();
    // The reason quotes "ErSg", not the four bytes actually found.
    EXPECT_TRUE(bad.err.contains("ErSg")) << bad.err.toStdString();

    const RunResult missing = runTool({"resave", q(dir.file("missing.sav"))});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains("missing.sav"));
    // resave of a missing save fails with exit 1 and must not leave a file behind.
    EXPECT_FALSE(fileExists(dir.file("missing.sav")));
}

}  // namespace
