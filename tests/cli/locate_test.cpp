// where and list without a folder: the game folders of a fake home folder
// (HOME, XDG_CONFIG_HOME and WINEPREFIX point into it) as the tool finds them.
#include "clifixture.h"

#include "samplegen/demofolder.h"
#include "samplegen/fakehome.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <filesystem>

namespace {

const std::string kGame = "Веск";
// Seconds since the epoch; with TZ=UTC the tool prints this as shown, and kNewest - 7200 prints
// two hours earlier.
constexpr int64_t kNewest = 1'700'000'000;  // 2023-11-14T22:13:20 UTC

class LocateCommands : public ::testing::Test {
protected:
    // Only the empty home is made here; the game folders exist only in tests that write them.
    void SetUp() override { std::filesystem::create_directories(home); }

    RunResult run(const QStringList& arguments) const
    {
        // Every run points HOME, XDG_CONFIG_HOME and WINEPREFIX into the scratch folder so the
        // real user's game folders are never found, and TZ=UTC makes the printed times fixed.
        return runTool(arguments,
                       {"HOME=" + q(home), "XDG_CONFIG_HOME=" + q(home + "/.config"),
                        "WINEPREFIX=" + q(dir.file("prefix")), "TZ=UTC"});
    }

    ScratchDir dir;
    std::string home = dir.file("home");
    // Any user name under drive_c/users is searched, so "me" is arbitrary; the Proton path is the
    // one from which where reports app 42 and the Steam library.
    std::string wineGame = home + "/.wine/drive_c/users/me/My Documents/" + kGame;
    std::string protonGame =
        home + "/.local/share/Steam/steamapps/compatdata/42/pfx/drive_c/users/steamuser/Documents/" + kGame;
};

}  // namespace

TEST_F(LocateCommands, WherePrintsEachFolderWithOriginCountAndNewestTime)
{
    // Three saves with kNewest as the newest time in the Wine folder, one older save in the Proton
    // folder.
    ASSERT_TRUE(samplegen::writeGameFolderStub(wineGame, 3, kNewest));
    ASSERT_TRUE(samplegen::writeGameFolderStub(protonGame, 1, kNewest - 7200));

    const RunResult r = run({"where"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // One line per folder: path, origin, save count and newest time, tab separated, in the tool's
    // search order.
    EXPECT_EQ(r.out,
              q(wineGame) + "\tWine prefix ~/.wine\t3\t2023-11-14T22:13:20\n" + q(protonGame)
                  + "\tProton, library ~/.local/share/Steam, app 42\t1\t2023-11-14T20:13:20\n");

    const RunResult json = run({"where", "--json"});
    ASSERT_EQ(json.exitCode, 0) << json.err.toStdString();
    const QJsonArray folders = QJsonDocument::fromJson(json.out.toUtf8())["folders"].toArray();
    ASSERT_EQ(folders.size(), 2);
    EXPECT_EQ(folders[0]["path"].toString(), q(wineGame));
    EXPECT_EQ(folders[0]["kind"].toString(), "wine");
    EXPECT_EQ(folders[0]["prefix"].toString(), q(home + "/.wine"));
    EXPECT_EQ(folders[0]["saveCount"].toInt(), 3);
    EXPECT_EQ(folders[1]["kind"].toString(), "proton");
    EXPECT_EQ(folders[1]["appId"].toString(), "42");
    EXPECT_EQ(folders[1]["library"].toString(), q(home + "/.local/share/Steam"));
    EXPECT_EQ(folders[1]["newest"].toString(), "2023-11-14T20:13:20");

    // A folder given first is listed first, even without saves.
    std::filesystem::create_directories(dir.file("mine/Save"));
    const RunResult given = run({"where", "--save-folder", q(dir.file("mine/Save"))});
    ASSERT_EQ(given.exitCode, 0) << given.err.toStdString();
    // The folder reported is the parent of the given Save folder; with no saves the count is 0 and
    // the time column is empty.
    EXPECT_TRUE(given.out.startsWith(q(dir.file("mine")) + "\t--save-folder\t0\t\n")) << given.out.toStdString();
}

TEST_F(LocateCommands, NothingFoundNamesThePlacesSearched)
{
    // All three report failure with exit code 1 and an empty stdout.
    for (const QStringList& arguments : {QStringList{"where"}, QStringList{"where", "--json"}, QStringList{"list"}}) {
        const RunResult r = run(arguments);
        EXPECT_EQ(r.exitCode, 1) << arguments.join(' ').toStdString();
        EXPECT_TRUE(r.out.isEmpty());
        // A sample of the searched places, written with ~ for the home folder.
        for (const char* place : {"~/Documents/Веск", "~/.wine/drive_c/users/*/", "~/Games/*/",
                                  "~/.local/share/Steam/steamapps/libraryfolders.vdf"})
            EXPECT_TRUE(r.err.contains(QString::fromUtf8(place))) << place << '\n' << r.err.toStdString();
    }
}

TEST_F(LocateCommands, ListWithoutAFolderListsTheFirstFound)
{
    // Proton is written first yet Wine comes first in the list, so the order follows the search,
    // not which folder was made first.
    ASSERT_TRUE(samplegen::writeDemoFolder(protonGame, 3));
    ASSERT_TRUE(samplegen::writeDemoFolder(wineGame, 4));
    const RunResult first = run({"list"});
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    // Plain list must give the same output as list named at the Wine folder.
    EXPECT_EQ(first.out, run({"list", q(wineGame)}).out);
    EXPECT_TRUE(first.out.startsWith(q(wineGame + "/Save/"))) << first.out.toStdString();

    // --save-folder goes before the folders found.
    const RunResult given = run({"list", "--save-folder", q(protonGame)});
    ASSERT_EQ(given.exitCode, 0) << given.err.toStdString();
    EXPECT_TRUE(given.out.startsWith(q(protonGame + "/Save/"))) << given.out.toStdString();

    // --compact belongs to dump only; a --save-folder that is no folder is refused.
    EXPECT_EQ(run({"list", "--compact"}).exitCode, 2);
    // A missing --save-folder is a failure with code 1, not a usage error, and the message names
    // the path.
    const RunResult missing = run({"where", "--save-folder", q(dir.file("nowhere"))});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.out.isEmpty());
    EXPECT_TRUE(missing.err.contains(q(dir.file("nowhere"))));
}
