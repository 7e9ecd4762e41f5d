// vesk-save backups and restore: the history of a save, restoring a version
// (and undoing the restore the same way), refusals.
#include "clifixture.h"

#include "backuphistory.h"
#include "testdatahome.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>

namespace {

class Backups : public CliTest {
protected:
    void SetUp() override
    {
        CliTest::SetUp();
        ASSERT_TRUE(data.isValid());
        environment << QStringLiteral("XDG_DATA_HOME=") + data.path();
    }
    RunResult run(const QStringList& arguments) const { return runTool(arguments, environment); }
    QString valueOf(const QString& name) const
    {
        const RunResult r = run({"vars", q(save), "global"});
        for (const QString& line : r.out.split('\n'))
            if (line.startsWith(name + "\t"))
                return line.section('\t', 2);
        return QStringLiteral("<none>");
    }

    QTemporaryDir data;
    QStringList environment;
};

TEST_F(Backups, ListsTheHistoryAndRestoresAVersion)
{
    ASSERT_EQ(run({"backups", q(save)}).exitCode, 1);  // nothing saved yet
    for (const char* value : {"1", "2", "3"})
        ASSERT_EQ(run({"set", q(save), "global", "cli_number", value}).exitCode, 0);

    const RunResult listed = run({"backups", q(save)});
    ASSERT_EQ(listed.exitCode, 0) << listed.err.toStdString();
    const QStringList lines = listed.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith("1\t"));
    EXPECT_TRUE(lines[2].startsWith("3\t"));
    EXPECT_TRUE(lines[2].endsWith("\tfirst"));
    EXPECT_FALSE(lines[0].endsWith("\tfirst"));

    // The first version (cli_number 7), then the restore undone by restoring
    // the version it replaced, now the newest.
    ASSERT_EQ(run({"restore", q(save), "--first"}).exitCode, 0);
    EXPECT_EQ(valueOf("cli_number"), "7");
    ASSERT_EQ(run({"restore", q(save)}).exitCode, 0);
    EXPECT_EQ(valueOf("cli_number"), "3");
    // Newest first now: 7 (replaced by the last restore), 3, 2, 1, 7 (first).
    ASSERT_EQ(run({"restore", q(save), "3"}).exitCode, 0);
    EXPECT_EQ(valueOf("cli_number"), "2");
    ASSERT_EQ(run({"restore", q(save), "--bak"}).exitCode, 0);
    EXPECT_EQ(valueOf("cli_number"), "3");
}

// One save reached by a doubled slash, through a link to its folder and by
// its real path: one history holds every version, whichever spelling lists it.
TEST_F(Backups, OneHistoryWhateverThePathsSpelling)
{
    const std::string linkedFolder = dir.file("linked");
    ASSERT_TRUE(QFile::link(q(dir.path()), q(linkedFolder)));
    const QStringList spellings = {q(dir.path() + "//slot.sav"), q(linkedFolder + "/slot.sav"),
                                   QFileInfo(q(save)).canonicalFilePath()};
    for (int value = 0; value < spellings.size(); ++value)
        ASSERT_EQ(run({"set", spellings[value], "global", "cli_number", QString::number(value)}).exitCode, 0);
    for (const QString& spelling : spellings) {
        const RunResult listed = run({"backups", spelling});
        ASSERT_EQ(listed.exitCode, 0) << listed.err.toStdString();
        EXPECT_EQ(listed.out.split('\n', Qt::SkipEmptyParts).size(), 3) << spelling.toStdString();
        EXPECT_TRUE(listed.err.isEmpty()) << listed.err.toStdString();
    }
}

// A folder whose path loops says so instead of finding nothing.
TEST_F(Backups, ALinkLoopIsNamed)
{
    const std::string loop = dir.file("loop");
    ASSERT_TRUE(QFile::link(q(loop), q(loop)));
    const RunResult listed = run({"backups", q(loop + "/slot.sav")});
    EXPECT_EQ(listed.exitCode, 1);
    EXPECT_TRUE(listed.err.contains(qt_error_string(ELOOP))) << listed.err.toStdString();
}

TEST_F(Backups, RefusalsLeaveTheSaveAlone)
{
    ASSERT_EQ(run({"set", q(save), "global", "cli_number", "1"}).exitCode, 0);
    ASSERT_EQ(run({"set", q(save), "global", "cli_number", "2"}).exitCode, 0);
    original = readBytes(save);

    const RunResult missing = run({"restore", q(save), "9"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains("vesk-save backups")) << missing.err.toStdString();
    EXPECT_EQ(run({"restore", q(save), "zero"}).exitCode, 2);
    EXPECT_EQ(run({"restore", q(save), "1", "--first"}).exitCode, 2);
    EXPECT_EQ(run({"backups", q(save), "--first"}).exitCode, 2);
    EXPECT_EQ(readBytes(save), original);

    // A damaged entry is listed as damaged and not restored.
    std::vector<HistoryEntry> entries;
    {
        const TestDataHome home(data.path().toStdString());
        entries = BackupHistory(save).entries();
    }
    ASSERT_EQ(entries.size(), 2u);
    writeBytes(entries[0].path, "ErSx no longer a save");
    const RunResult listed = run({"backups", q(save)});
    EXPECT_TRUE(listed.out.startsWith(QStringLiteral("1\t")));
    EXPECT_TRUE(listed.out.section('\n', 0, 0).contains(QStringLiteral("(повреждена)"))) << listed.out.toStdString();
    const RunResult damaged = run({"restore", q(save), "1"});
    EXPECT_EQ(damaged.exitCode, 1);
    EXPECT_TRUE(damaged.err.contains(QStringLiteral("повреждена"))) << damaged.err.toStdString();
    EXPECT_EQ(readBytes(save), original);
}

}  // namespace
