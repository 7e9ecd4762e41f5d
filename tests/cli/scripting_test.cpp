// What scripts rely on: the JSON forms, help per command, quiet edits and -v,
// -o naming the save itself, characters by human id, districts as the city
// pages show them, and output failures reported by the exit status.
#include "clifixture.h"

#include "gametext.h"
#include "rsystem.h"
#include "samplegen/demofolder.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

// Declared so runWithStdout can hand the test's own environment to the spawned tool.
extern char** environ;

namespace {

using Scripting = CliTest;

// Parses the tool's standard output. A parse failure is reported without stopping the test, with
// the output printed, and the null document is still returned, so later lookups on it yield
// undefined values.
QJsonDocument json(const RunResult& r)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(r.out.toUtf8(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << r.out.toStdString();
    return document;
}

TEST(ListJson, NamesEverySaveAndEveryFileThatIsNoSave)
{
    ScratchDir dir;
    ASSERT_TRUE(samplegen::writeDemoFolder(dir.path(), 5));
    // Writes a demo folder and lists it as JSON. Each entry is then checked against the file on
    // disk: its size, its kind, and either an error or a title and time.
    const RunResult r = runTool({"list", q(dir.path()), "--json"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QJsonArray listed = json(r)["saves"].toArray();

    int saves = 0, errors = 0;
    for (const QJsonValue& value : listed) {
        const QJsonObject entry = value.toObject();
        const QString path = entry["path"].toString();
        EXPECT_EQ(entry["size"].toInteger(), QFileInfo(path).size()) << path.toStdString();
        EXPECT_TRUE(entry["kind"].toString() == "save" || entry["kind"].toString() == "autosave");
        if (entry.contains("error")) {
            ++errors;
            EXPECT_FALSE(entry.contains("title"));
            // A word for scripts, the reason in words beside it.
            EXPECT_EQ(entry["error"].toString(), "notASave");
            EXPECT_FALSE(entry["message"].toString().isEmpty());
            continue;
        }
        ++saves;
        // The time is the one written in the save, as dump shows it.
        const QJsonObject t = json(runTool({"dump", path}))["savedAt"].toObject();
        EXPECT_EQ(entry["savedAt"].toString(),
                  QStringLiteral("%1-%2-%3T%4:%5:%6")
                      .arg(t["year"].toInt(), 4, 10, QChar('0'))
                      .arg(t["month"].toInt(), 2, 10, QChar('0'))
                      .arg(t["day"].toInt(), 2, 10, QChar('0'))
                      .arg(t["hour"].toInt(), 2, 10, QChar('0'))
                      .arg(t["minute"].toInt(), 2, 10, QChar('0'))
                      .arg(t["second"].toInt(), 2, 10, QChar('0')));
        EXPECT_FALSE(entry["title"].toString().isEmpty());
    }
    int planned = 0, notSaves = 0;
    for (const samplegen::DemoFile& f : samplegen::demoFolderPlan())
        ++(f.isSave ? planned : notSaves);
    EXPECT_EQ(saves, planned);
    EXPECT_EQ(errors, notSaves);

    // The plain listing keeps its three columns and adds the same time.
    const RunResult plain = runTool({"list", q(dir.path())});
    const QStringList lines = plain.out.split('\n', Qt::SkipEmptyParts);
    // Only saves appear in the plain listing, one line each, so its line count equals the number
    // of planned saves. The comparisons with listed[0] rely on both forms listing in the same
    // order.
    ASSERT_EQ(lines.size(), planned);
    EXPECT_EQ(lines[0].section('\t', 0, 0), listed[0]["path"].toString());
    EXPECT_EQ(lines[0].section('\t', 3), listed[0]["savedAt"].toString());

    // An empty folder is an empty array.
    std::filesystem::create_directories(dir.file("empty/Save"));
    const RunResult empty = runTool({"list", q(dir.file("empty")), "--json"});
    EXPECT_EQ(empty.exitCode, 0);
    EXPECT_TRUE(json(empty)["saves"].toArray().isEmpty());
}

TEST_F(Scripting, VarsJsonAndCompactDumpMatchTheDump)
{
    const QJsonObject model = json(runTool({"dump", q(save)})).object();
    const RunResult compact = runTool({"dump", q(save), "--compact"});
    ASSERT_EQ(compact.exitCode, 0);
    // One newline, at the end, means the whole document is on a single line.
    EXPECT_EQ(compact.out.count('\n'), 1);
    EXPECT_TRUE(compact.out.endsWith('\n'));
    EXPECT_EQ(json(compact).object(), model);

    const RunResult vars = runTool({"vars", q(save), "global", "--json"});
    ASSERT_EQ(vars.exitCode, 0) << vars.err.toStdString();
    EXPECT_EQ(json(vars)["variables"].toArray(), model["globalVars"].toArray());
    EXPECT_EQ(json(runTool({"vars", q(save), "local", "--json"}))["variables"].toArray(), model["localVars"].toArray());

    // Each character carries its human id.
    const QJsonArray characters = model["characters"].toArray();
    // Index 0 is the hero and index 1 is the fixture's second character.
    EXPECT_EQ(characters[0].toObject()["id"].toString(), "hero");
    EXPECT_EQ(characters[1].toObject()["id"].toString(), "pers_lisa");
}

TEST_F(Scripting, EveryCommandHasItsOwnHelp)
{
    // A command missing from this list goes untested. Both ways of asking for help must give the
    // same text, and that text is only the command's own usage.
    for (const char* command : {"dump", "where", "list", "vars", "set", "rename", "retype", "delete", "pers",
                                "location", "restriction", "apply", "export", "resave", "backups", "restore"}) {
        const RunResult asked = runTool({"help", command});
        EXPECT_EQ(asked.exitCode, 0) << command;
        EXPECT_TRUE(asked.out.contains(QStringLiteral("vesk-save [--settings INI] %1").arg(command))) << command;
        EXPECT_FALSE(asked.out.contains("Команды:")) << command;  // that command's usage only
        const RunResult option = runTool({command, "--help"});
        EXPECT_EQ(option.exitCode, 0) << command;
        EXPECT_EQ(option.out, asked.out) << command;
    }
    EXPECT_TRUE(runTool({"help"}).out.contains("Команды:"));
    const RunResult unknown = runTool({"help", "frob"});
    // An unknown help topic ends with status 2 and prints nothing on standard output.
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_TRUE(unknown.out.isEmpty());

    const RunResult version = runTool({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(version.out.startsWith("vesk-save ")) << version.out.toStdString();
}

TEST_F(Scripting, EditsAreQuietUnlessAskedToTell)
{
    struct Case {
        QStringList arguments;  // after the save's path
        QString line;           // printed with -v
    };
    const Case cases[] = {
        {{"set", "global", "cli_number", "8"}, "global cli_number: 7 → 8"},
        {{"set", "global", "cli_number", "8"}, "без изменений"},
        {{"pers", "pers_lisa", "trait1", "1"}, "Лиса trait1: 0 → 1"},
        {{"delete", "global", "cli_text"}, "global cli_text: удалена"},
        {{"restriction", "global_map", "forbidden"}, "global_map: "},
        {{"resave"}, "без изменений"},
    };
    for (const Case& c : cases) {
        QStringList arguments = c.arguments;
        // The save's path goes right after the command word.
        arguments.insert(1, q(save));
        const std::string before = readBytes(save);
        const RunResult quiet = runTool(arguments);
        ASSERT_EQ(quiet.exitCode, 0) << quiet.err.toStdString();
        EXPECT_TRUE(quiet.out.isEmpty());
        EXPECT_TRUE(quiet.err.isEmpty());
        // Restores the bytes from before the quiet run, so the -v run makes the same edit again
        // instead of finding it already done.
        writeBytes(save, before);
        const RunResult told = runTool(arguments + QStringList{"-v"});
        ASSERT_EQ(told.exitCode, 0) << told.err.toStdString();
        EXPECT_EQ(told.out.count('\n'), 1) << told.out.toStdString();
        EXPECT_TRUE(told.out.startsWith(c.line)) << told.out.toStdString();
    }
    // -v is refused for a command that does not edit, with status 2.
    EXPECT_EQ(runTool({"dump", q(save), "-v"}).exitCode, 2);
}

TEST_F(Scripting, OutputNamingTheSaveIsAnEditInPlace)
{
    const std::string link = dir.file("link.sav");
    std::filesystem::create_symlink(save, link);
    int n = 0;
    // The save itself, a symbolic link to it, and a path with a "./" step must all count as the
    // same file.
    for (const std::string& out : {save, link, dir.file("./slot.sav")}) {
        SCOPED_TRACE(out);
        // Removing the backup first means a backup found afterward was written by this run.
        std::remove(backup.c_str());
        const std::string before = readBytes(save);
        const QString value = QStringLiteral("v%1").arg(++n);
        const RunResult r = runTool({"set", q(save), "global", "cli_text", value, "-o", q(out)});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(readBytes(backup), before);  // the backup of an edit in place
        // The link must still be a link, so the save was written through it rather than replaced
        // by a regular file.
        EXPECT_TRUE(std::filesystem::is_symlink(link));
        EXPECT_EQ(QString(loadModel(save)->globalVars.find("cli_text")->valueText.c_str()), value);
    }
}

TEST_F(Scripting, CharactersByNameOrHumanId)
{
    // The display name and the human id are both accepted in any letter case.
    for (const char* who : {"Лиса", "лИСА", "pers_lisa", "PERS_LISA"}) {
        const RunResult r = runTool({"pers", q(save), who, "money", "77"});
        ASSERT_EQ(r.exitCode, 0) << who << ": " << r.err.toStdString();
        EXPECT_EQ(loadModel(save)->character(1)->money, 77);
        // Resetting the money to 1 makes the next round's 77 a real change.
        runTool({"pers", q(save), "Лиса", "money", "1"});
    }
    const RunResult nobody = runTool({"pers", q(save), "pers_doc", "money", "1"});
    EXPECT_EQ(nobody.exitCode, 1);
    // The error for an unknown character lists the human ids that exist.
    EXPECT_TRUE(nobody.err.contains("hero, pers_lisa")) << nobody.err.toStdString();
}

TEST_F(Scripting, OnlyDistrictsThatACityPageShowsAreTaken)
{
    // A settings file whose city entries name more than the pages show: a
    // token with a leading blank, a token of another city's page, a token no
    // page knows, and a city without a page.
    std::string ini = readBytes(std::string(programFolder().c_str()) + "VeskSaveEditor.ini");
    const size_t norcity = ini.find("NORCITY=");
    ASSERT_NE(norcity, std::string::npos);
    // 8 is the length of "NORCITY=", so the three tokens go first in that city's list. This insert
    // comes before the one at norcity, because the ATLANTIS line would otherwise shift the offset.
    ini.insert(norcity + 8, " ungan,fact_ent,nowhere,");
    ini.insert(norcity, "ATLANTIS=packhou\n");
    const std::string settings = dir.file("cities.ini");
    writeBytes(settings, ini);

    for (const char* district : {" ungan", "fact_ent", "nowhere"}) {
        const RunResult r = runTool({"--settings", q(settings), "location", q(save), "NORCITY", district, "closed"});
        EXPECT_EQ(r.exitCode, 1) << district;
        // The refused token is quoted in «» exactly as given, blank included, and the save must be
        // left untouched.
        EXPECT_TRUE(r.err.contains(QStringLiteral("«%1»").arg(district))) << r.err.toStdString();
        expectUntouched();
    }
    const RunResult noPage = runTool({"--settings", q(settings), "location", q(save), "ATLANTIS", "packhou", "closed"});
    EXPECT_EQ(noPage.exitCode, 1);
    EXPECT_TRUE(noPage.err.contains("ATLANTIS")) << noPage.err.toStdString();
    expectUntouched();

    // "ungan" without the blank is accepted, so the blank in the inserted token is not trimmed
    // away.
    const RunResult shown = runTool({"--settings", q(settings), "location", q(save), "NORCITY", "ungan", "closed"});
    EXPECT_EQ(shown.exitCode, 0) << shown.err.toStdString();
    EXPECT_EQ(loadModel(save)->globalVars.find("global_disabled_NORCITY_ungan")->value, 1);
}

// Runs vesk-save with its standard output on fd; returns the exit status
// (-1 when killed) and fills err with its standard error.
int runWithStdout(const QStringList& arguments, int fd, std::string& err)
{
    const std::string program = std::string(programFolder().c_str()) + "vesk-save";
    std::vector<std::string> words{program};
    for (const QString& a : arguments)
        words.push_back(a.toStdString());
    // argv points into words, which must stay alive until posix_spawn has returned.
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    int errPipe[2];
    // -2 marks a failure to start, which keeps it apart from -1 (killed) and from any exit status.
    if (pipe(errPipe) != 0)
        return -2;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fd, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
    // The child closes the read end, so it holds only the write end of the error pipe.
    posix_spawn_file_actions_addclose(&actions, errPipe[0]);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops its copy of the write end. Otherwise read would never see end of file and
    // the loop would block after the child exits.
    close(errPipe[1]);
    if (spawned != 0) {
        close(errPipe[0]);
        return -2;
    }
    char buffer[4096];
    ssize_t n;
    // Standard error is drained before waitpid, so a child that writes a lot cannot block on a
    // full pipe while the parent waits.
    while ((n = read(errPipe[0], buffer, sizeof buffer)) > 0)
        err.append(buffer, size_t(n));
    close(errPipe[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(Scripting, OutputThatIsNotTakenEndsWithStatusOne)
{
    // A pipe whose reader is gone: status 1, no message, not killed by SIGPIPE.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // With no reader left, every write to fds[1] fails. A return of 1 rather than -1 shows that
    // the tool handled the failure and exited instead of being killed.
    close(fds[0]);
    std::string err;
    EXPECT_EQ(runWithStdout({"dump", q(save)}, fds[1], err), 1);
    close(fds[1]);
    EXPECT_EQ(err, "");

    // A full disk: status 1 with the reason.
    const int full = open("/dev/full", O_WRONLY);
    if (full < 0)
        GTEST_SKIP() << "no /dev/full here";
    err.clear();
    EXPECT_EQ(runWithStdout({"dump", q(save)}, full, err), 1);
    close(full);
    EXPECT_NE(err.find("stdout"), std::string::npos) << err;
}

}  // namespace
