// Edits that must lose nothing and say why they did not happen: a save named
// like a backup, edits that change nothing, a history whose times run
// backwards, a save replaced by another program during an edit, -o at what
// is not a file, edits piped in slowly or in bulk, edit files with text the
// game cannot hold, and the reasons of a few refusals.
#include "clifixture.h"

#include "backuphistory.h"
#include "rsystem.h"
#include "savefile.h"
#include "testdatahome.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class KeepVersions : public CliTest {
protected:
    void SetUp() override
    {
        CliTest::SetUp();
        ASSERT_TRUE(data.isValid());
        environment << QStringLiteral("XDG_DATA_HOME=") + data.path();
    }
    RunResult run(const QStringList& arguments, const QStringList& more = {}) const
    {
        return runTool(arguments, environment + more);
    }
    std::vector<HistoryEntry> history() const
    {
        const TestDataHome home(data.path().toStdString());
        return BackupHistory(save).entries();
    }
    // The bytes of every entry, newest first.
    std::vector<std::string> historyBytes() const
    {
        std::vector<std::string> all;
        for (const HistoryEntry& entry : history())
            all.push_back(readBytes(entry.path));
        return all;
    }
    QString valueOf(const std::string& file, const QString& name) const
    {
        const RunResult r = run({"vars", q(file), "global"});
        for (const QString& line : r.out.split('\n'))
            if (line.startsWith(name + "\t"))
                return line.section('\t', 2);
        return QStringLiteral("<none>");
    }

    QTemporaryDir data;
    QStringList environment;
};

// A save named "*.bak" in any letter case is its own backup: editing it in
// place is refused before anything is read or written; -o writes elsewhere.
TEST_F(KeepVersions, ASaveNamedAsABackupIsNotEditedInPlace)
{
    for (const char* name : {"only.bak", "ONLY.BAK", "only.Bak"}) {
        const std::string named = dir.file(name);
        writeBytes(named, original);
        for (const QStringList& command :
             {QStringList{"set", q(named), "global", "cli_number", "5"}, QStringList{"resave", q(named)},
              QStringList{"apply", q(named), q(dir.file("none.json"))}}) {
            const RunResult r = run(command);
            EXPECT_EQ(r.exitCode, 1) << name;
            EXPECT_TRUE(r.err.contains(".bak")) << r.err.toStdString();
            EXPECT_TRUE(readBytes(named) == original) << name;
        }
        const RunResult copy = run({"set", q(named), "global", "cli_number", "5", "-o", q(dir.file("copy.sav"))});
        EXPECT_EQ(copy.exitCode, 0) << copy.err.toStdString();
        EXPECT_EQ(valueOf(dir.file("copy.sav"), "cli_number"), "5");
        EXPECT_TRUE(readBytes(named) == original);
        ::unlink(named.c_str());
    }
}

// Edits that change nothing write nothing: 22 of them after 22 real edits
// leave the save, its backup and the 20 real versions of the history as
// they were. resave still rewrites.
TEST_F(KeepVersions, EditsThatChangeNothingKeepTheRealVersions)
{
    for (int value = 100; value < 122; ++value)
        ASSERT_EQ(run({"set", q(save), "global", "cli_number", QString::number(value)}).exitCode, 0);
    const std::vector<std::string> before = historyBytes();
    ASSERT_EQ(before.size(), 21u);  // 20 versions and the first
    const std::string saveBytes = readBytes(save), backupBytes = readBytes(backup);

    const std::string noEdits = dir.file("none.json");
    writeBytes(noEdits, "[]");
    const std::string sameValue = dir.file("same.json");
    writeBytes(sameValue, R"([{"op": "set", "list": "global", "name": "cli_number", "value": 121}])");
    for (int i = 0; i < 22; ++i) {
        const QStringList command = i % 3 == 0 ? QStringList{"set", q(save), "global", "cli_number", "121"}
            : i % 3 == 1                       ? QStringList{"apply", q(save), q(noEdits)}
                                               : QStringList{"apply", q(save), q(sameValue), "-v"};
        const RunResult r = run(command);
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        if (command.contains("-v")) {
            EXPECT_EQ(r.out.trimmed(), "без изменений");
        }
    }
    EXPECT_TRUE(readBytes(save) == saveBytes);
    EXPECT_TRUE(readBytes(backup) == backupBytes);
    EXPECT_TRUE(historyBytes() == before);

    ASSERT_EQ(run({"resave", q(save)}).exitCode, 0);
    EXPECT_TRUE(readBytes(backup) == saveBytes) << "resave asks for a rewrite";
}

// The history's order is its sequence, not the clock: entries stamped in the
// future (the clock was set back since) or of the earlier clock-ordered form
// do not push out the version just replaced, and restore counts as backups
// lists.
TEST_F(KeepVersions, EntriesStampedInTheFutureKeepTheNewest)
{
    ASSERT_EQ(run({"set", q(save), "global", "cli_number", "1"}).exitCode, 0);
    ASSERT_EQ(run({"set", q(save), "global", "cli_number", "2"}).exitCode, 0);
    // Move every entry's time far ahead, keeping its sequence, and add two
    // entries of the earlier form from the same future.
    const std::vector<HistoryEntry> entries = history();
    ASSERT_EQ(entries.size(), 2u);
    const std::string folder = fs::path(entries[0].path).parent_path().string() + "/";
    for (const HistoryEntry& entry : entries) {
        const std::string name = fs::path(entry.path).filename().string();
        const std::string future = name.substr(0, 14) + "20991231-235959-999" + name.substr(14 + 19);
        ASSERT_EQ(::rename(entry.path.c_str(), (folder + future).c_str()), 0);
    }
    writeBytes(folder + "20991231-235959-998-00.sav", readBytes(save));
    writeBytes(folder + "20991231-235959-998-01.sav", readBytes(save));

    ASSERT_EQ(run({"set", q(save), "global", "cli_number", "3"}, {"VESK_HISTORY_VERSIONS=2"}).exitCode, 0);
    const RunResult listed = run({"backups", q(save)});
    ASSERT_EQ(listed.exitCode, 0);
    const QStringList lines = listed.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << listed.out.toStdString();  // two versions and the first
    EXPECT_TRUE(lines[2].endsWith("\tfirst"));

    // restore 1 is the version the last edit replaced (cli_number 2).
    ASSERT_EQ(run({"restore", q(save), "1"}).exitCode, 0);
    EXPECT_EQ(valueOf(save, "cli_number"), "2");
}

// Another program puts its version in place by a rename while an edit runs
// (here: while the edit writes its new file). The edit is refused as for a
// file changed in place and the other version stays, even when it holds the
// same bytes and time as the loaded file.
const char* renamedFrom = nullptr;
const char* renamedTo = nullptr;

bool renameDuringFlush(SaveStep step)
{
    if (step == SaveStep::Flush && renamedFrom)
        ::rename(renamedFrom, renamedTo);
    return false;
}

TEST_F(KeepVersions, ASaveReplacedByRenameDuringAnEditIsRefused)
{
    for (bool sameBytes : {false, true}) {
        const std::string other = dir.file("other.sav");
        const std::string otherBytes = sameBytes ? original : original + "x";
        writeBytes(other, otherBytes);
        if (sameBytes) {
            struct stat info {};
            ASSERT_EQ(::stat(save.c_str(), &info), 0);
            const timespec times[2] = {info.st_atim, info.st_mtim};
            ASSERT_EQ(::utimensat(AT_FDCWD, other.c_str(), times, 0), 0);
        }
        renamedFrom = other.c_str();
        renamedTo = save.c_str();
        setSaveFaultHook(renameDuringFlush);
        const RunResult r = runInProcess({"set", q(save), "global", "cli_number", "8"});
        setSaveFaultHook(nullptr);
        renamedFrom = nullptr;
        EXPECT_EQ(r.exitCode, 1) << sameBytes;
        EXPECT_TRUE(r.err.contains("изменился на диске")) << r.err.toStdString();
        EXPECT_TRUE(readBytes(save) == otherBytes) << sameBytes;
        EXPECT_FALSE(fileExists(backup)) << sameBytes;
        writeBytes(save, original);
    }
}

// -o at something that is not a regular file is refused before anything is
// read, and the thing stays what it was.
TEST_F(KeepVersions, OutputThatIsNotARegularFileIsRefused)
{
    struct Case {
        const char* what;
        std::string path;
        mode_t type;  // what must still be there
    };
    std::vector<Case> cases = {
        {"FIFO", dir.file("fifo"), S_IFIFO},
        {"link loop", dir.file("loop"), S_IFLNK},
        {"dangling link", dir.file("dangling"), S_IFLNK},
        {"folder", dir.file("folder"), S_IFDIR},
    };
    ASSERT_EQ(::mkfifo(cases[0].path.c_str(), 0600), 0);
    ASSERT_EQ(::symlink(cases[1].path.c_str(), cases[1].path.c_str()), 0);
    ASSERT_EQ(::symlink(dir.file("nowhere/x").c_str(), cases[2].path.c_str()), 0);
    ASSERT_EQ(::mkdir(cases[3].path.c_str(), 0700), 0);
    // A device node of our own (the superuser may make one); never the
    // system's own, which a faulty tool could replace.
    const std::string device = dir.file("null");
    if (::mknod(device.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0)
        cases.push_back({"device", device, S_IFCHR});
    for (const Case& c : cases) {
        const RunResult r = run({"set", q(save), "global", "cli_number", "5", "-o", q(c.path)});
        EXPECT_EQ(r.exitCode, 1) << c.what;
        EXPECT_TRUE(r.err.contains("не обычный файл")) << c.what << ": " << r.err.toStdString();
        struct stat info {};
        ASSERT_EQ(::lstat(c.path.c_str(), &info), 0) << c.what;
        EXPECT_EQ(info.st_mode & S_IFMT, c.type) << c.what;
        expectUntouched();
    }
    // A link to a regular file is written through.
    const std::string target = dir.file("target.sav");
    writeBytes(target, "old");
    ASSERT_EQ(::symlink(target.c_str(), dir.file("link.sav").c_str()), 0);
    ASSERT_EQ(run({"set", q(save), "global", "cli_number", "5", "-o", q(dir.file("link.sav"))}).exitCode, 0);
    EXPECT_EQ(valueOf(target, "cli_number"), "5");
}

// apply - reads standard input to its end: from a writer that pauses, and
// 200 KiB of edits in one go.
TEST_F(KeepVersions, ApplyReadsAllOfStandardInput)
{
    // 200 KiB: many edits, the last one sets the value seen afterwards.
    QByteArray bulk = "[";
    for (int i = 0; bulk.size() < 200 * 1024; ++i)
        bulk += QByteArray(R"({"op": "set", "list": "global", "name": "cli_number", "value": )") + QByteArray::number(i)
            + "},\n";
    bulk += R"({"op": "set", "list": "global", "name": "cli_number", "value": 4242}])";
    const RunResult big = runToolWithInput({"apply", q(save), "-"}, bulk);
    EXPECT_EQ(big.exitCode, 0) << big.err.toStdString();
    EXPECT_EQ(valueOf(save, "cli_number"), "4242");

    // A slow writer: three pieces with pauses between them.
    QProcess tool;
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    variables.insert("XDG_DATA_HOME", data.path());
    tool.setProcessEnvironment(variables);
    tool.start(QString::fromUtf8((programFolder() + "vesk-save").c_str()), {"apply", q(save), "-"});
    ASSERT_TRUE(tool.waitForStarted(30000));
    for (const char* piece :
         {R"([{"op": "set", "list": "glo)", R"(bal", "name": "cli_number", )", R"("value": 77}])"}) {
        tool.write(piece);
        tool.waitForBytesWritten(1000);
        QThread::msleep(300);
    }
    tool.closeWriteChannel();
    ASSERT_TRUE(tool.waitForFinished(30000));
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    EXPECT_EQ(valueOf(save, "cli_number"), "77");
}

// Strings the game cannot hold and members named twice refuse the whole
// file, naming the edit; nothing is written.
TEST_F(KeepVersions, EditFilesWithNulSurrogatesOrTwiceNamedMembersAreRefused)
{
    struct Case {
        const char* edit;  // the second edit of the file
        QString reason;
    };
    const Case cases[] = {
        {R"({"op": "create", "list": "global", "name": "ab\u0000cd", "type": "string"})", "\\u0000"},
        {R"({"op": "set", "list": "global", "name": "cli_number\u0000junk", "value": 3})", "\\u0000"},
        {R"({"op": "character", "character": "hero\u0000x", "field": "money", "value": 1})", "\\u0000"},
        {R"({"op": "set", "list": "global", "name": "cli_text", "value": "a\ud800b"})", "\\ud800"},
        {R"({"op": "set", "list": "global", "name": "cli_text", "value": "\udc00"})", "\\udc00"},
        {R"({"op": "set", "list": "global", "name": "cli_text", "value": "\ud800\u0041"})", "\\ud800"},
        {R"({"op": "set", "list": "global", "name": "cli_number", "value": 1, "value": 2})", "\"value\""},
        {R"({"op": "set", "list": "global", "name": "cli_number", "n\u0061me": "cli_text", "value": 1})", "\"name\""},
    };
    const std::string edits = dir.file("edits.json");
    for (const Case& c : cases) {
        writeBytes(edits,
                   std::string(R"([{"op": "set", "list": "global", "name": "cli_number", "value": 5}, )") + c.edit
                       + "]");
        const RunResult r = run({"apply", q(save), q(edits)});
        EXPECT_EQ(r.exitCode, 2) << c.edit;
        EXPECT_TRUE(r.err.contains("правка 1")) << c.edit << ": " << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.reason)) << c.edit << ": " << r.err.toStdString();
        expectUntouched();
    }
    // A proper pair of surrogates is a character like any other (here one
    // Windows-1251 lacks, refused as such).
    writeBytes(edits, R"([{"op": "set", "list": "global", "name": "cli_text", "value": "\ud83d\ude00"}])");
    const RunResult pair = run({"apply", q(save), q(edits)});
    EXPECT_EQ(pair.exitCode, 1) << pair.err.toStdString();
    EXPECT_TRUE(pair.err.contains("Windows-1251")) << pair.err.toStdString();
    expectUntouched();
}

// One true reason each.
TEST_F(KeepVersions, RefusalsSayWhatIsMissing)
{
    const RunResult noBackup = run({"restore", q(save), "--bak"});
    EXPECT_EQ(noBackup.exitCode, 1);
    EXPECT_TRUE(noBackup.err.contains("нет")) << noBackup.err.toStdString();
    EXPECT_FALSE(noBackup.err.contains("поврежден")) << noBackup.err.toStdString();

    const std::string missing = dir.file("no-such-folder/slot.sav");
    const RunResult noFolder = run({"set", q(missing), "global", "cli_number", "1"});
    EXPECT_EQ(noFolder.exitCode, 1);
    EXPECT_TRUE(noFolder.err.contains("не найдена")) << noFolder.err.toStdString();
    EXPECT_FALSE(noFolder.err.contains("заблокировать")) << noFolder.err.toStdString();

    for (const char* wait : {"nan", "inf", "-1", "1e9"}) {
        const RunResult r = run({"set", q(save), "global", "cli_number", "1", "--wait", wait});
        EXPECT_EQ(r.exitCode, 2) << wait;
    }
    expectUntouched();

    // An export that fails leaves nothing, and an export over a FIFO never
    // replaces it.
    if (fileExists("/dev/full")) {
        const std::string onFull = dir.file("full.txt");
        ASSERT_EQ(::symlink("/dev/full", onFull.c_str()), 0);
        EXPECT_EQ(run({"export", q(save), "global", q(onFull)}).exitCode, 1);
    }
    const std::string fifo = dir.file("export.fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(run({"export", q(save), "global", q(fifo)}).exitCode, 1);
    struct stat info {};
    ASSERT_EQ(::lstat(fifo.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    for (const auto& entry : fs::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().string().find(".exporting"), std::string::npos) << entry.path();
}

}  // namespace
