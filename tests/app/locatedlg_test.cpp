// The load dialog on the game folders the search finds in a fake home folder
// (HOME, XDG_CONFIG_HOME and WINEPREFIX point into it): the choice of
// folders, the words when none is found, a folder picked by hand and
// remembered across a restart, and a save file opened from anywhere.
#include "apptestsupport.h"
#include "shippedcatalogue.h"
#include "dsave.h"
#include "gamefolderchoice.h"
#include "gametext.h"
#include "samplegen/fakehome.h"
#include "veskdocmanager.h"
#include "veskloaddlg.h"
#include "vesksaveeditorapp.h"
#include "vesksaveeditordoc.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <QtTest>

#include <filesystem>
#include <memory>

namespace {

// Folder name that ends both fake game folders and the picked backup folder; the notice checked in
// nothingFoundSaysWhereItLooked reports the searched places with this name in them.
const std::string kGame = "Веск";

// Copies the stock demo options and changes only the title, so each save's title tells which
// folder the dialog listed it from (listTexts returns these titles).
samplegen::DemoOptions titled(const char* title)
{
    samplegen::DemoOptions o = aryanEastOptions();
    o.title = title;
    return o;
}

// A generated save at path, its folders created.
void writeSaveAt(const std::string& path, uint64_t seed, int64_t mtime, const samplegen::DemoOptions& options)
{
    // The scratch folder starts empty, so the Save/, Autosave/ or downloads/ folder above the file
    // has to be made before the save is written.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    writeSaveFile(path, seed, mtime, options);
}

// Item texts in row order; the tests compare them with the titles given to titled, so "Wine" means
// the ~/.wine folder's save is listed.
QStringList listTexts(const CVeskLoadDlg& dialog)
{
    QStringList texts;
    for (int i = 0; i < dialog.list()->count(); ++i)
        texts << dialog.list()->item(i)->text();
    return texts;
}

}  // namespace

class LocateDialogTest : public QObject {
    Q_OBJECT

    IsolatedSettings settingsStore;
    // Held by pointer so that init makes a new scratch folder for each test and cleanup removes
    // it.
    std::unique_ptr<ScratchDir> dir;
    std::string home;
    std::string documentsGame;  // in the desktop's documents folder
    std::string wineGame;       // in ~/.wine

    // The two game folders: the one in ~/.wine has the newer save.
    void writeTwoGameFolders()
    {
        // Modification times decide the order of the choice: new.sav (1'650'000'000) is newer than
        // old.sav (1'600'000'000), so the ~/.wine folder comes first. The Autosave save lies
        // between them and is never among the listed titles.
        writeSaveAt(documentsGame + "/Save/old.sav", 1, 1'600'000'000, titled("Docs"));
        writeSaveAt(wineGame + "/Save/new.sav", 2, 1'650'000'000, titled("Wine"));
        writeSaveAt(wineGame + "/Autosave/auto.sav", 3, 1'640'000'000, titled("WineAuto"));
    }

private slots:
    void init()
    {
        // Each test gets a fresh fake home; the search reads its places only from the environment
        // set below.
        dir = std::make_unique<ScratchDir>();
        home = dir->path() + "/home";
        std::filesystem::create_directories(home + "/.config");
        // The desktop's documents folder is named here, so the search looks in ~/Документы/Веск as
        // well as ~/Documents/Веск.
        writeBytes(home + "/.config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Документы\"\n");
        documentsGame = home + "/Документы/" + kGame;
        wineGame = home + "/.wine/drive_c/users/me/Documents/" + kGame;
        qputenv("HOME", QByteArray::fromStdString(home));
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(home + "/.config"));
        // The prefix folder doesn't exist, so the WINEPREFIX place is searched but finds nothing;
        // only ~/.wine holds a game folder.
        qputenv("WINEPREFIX", QByteArray::fromStdString(dir->path() + "/no-prefix"));
    }

    void cleanup()
    {
        // Removes the remembered folder and any other setting so the next test starts with none.
        // This runs before the scratch folder goes.
        QSettings().clear();
        dir.reset();
    }

    void nothingFoundSaysWhereItLooked()
    {
        // An empty string means no folder was given on the command line;
        // aFolderGivenAtStartIsRemembered and the "given" dialog below pass one.
        CVeskLoadDlg dialog(searchGameFolders(QString()), shippedCatalogue());
        QVERIFY(!dialog.notFoundNotice()->isHidden());
        const QString notice = dialog.notFoundNotice()->text();
        for (const char* place :
             {"~/Документы/Веск", "~/Documents/Веск", "no-prefix/drive_c/users/*/", "~/.wine/drive_c/users/*/",
              "~/Games/*/drive_c", "~/.local/share/bottles/bottles/*/", "~/.steam/steam/steamapps/libraryfolders.vdf",
              "~/.var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/libraryfolders.vdf"})
            QVERIFY2(notice.contains(QString::fromUtf8(place)), qPrintable(place + ("\n" + notice)));
        // The notice names the open-folder button, which stays the one way forward when the search
        // finds nothing.
        QVERIFY(notice.contains(QStringLiteral("Открыть папку")));
        QCOMPARE(dialog.folderChoice()->count(), 0);
        QVERIFY(!dialog.folderChoice()->isEnabled());
        QCOMPARE(dialog.list()->count(), 0);
        QVERIFY(dialog.openFolderButton()->isEnabled());
        QVERIFY(dialog.folder().isEmpty());
    }

    void offersTheFoldersNewestFirstWithTheRememberedOneChosen()
    {
        writeTwoGameFolders();
        {
            CVeskLoadDlg dialog(searchGameFolders(QString()), shippedCatalogue());
            QVERIFY(dialog.notFoundNotice()->isHidden());
            QCOMPARE(dialog.folderChoice()->count(), 2);
            // Item data is the game folder without a trailing slash, while folder() below ends in
            // "/".
            QCOMPARE(dialog.folderChoice()->itemData(0).toString(), qs(wineGame));
            QCOMPARE(dialog.folderChoice()->itemData(1).toString(), qs(documentsGame));
            // The shown text abbreviates the home folder as "~".
            QVERIFY(dialog.folderChoice()->itemText(0).contains(QStringLiteral("~/.wine")));
            QCOMPARE(dialog.folder(), qs(wineGame + "/"));
            QCOMPARE(listTexts(dialog), QStringList{"Wine"});

            // Choosing the other folder lists it and remembers it.
            dialog.folderChoice()->setCurrentIndex(1);
            // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so
            // the signal is emitted by hand to run the dialog's handler.
            emit dialog.folderChoice()->activated(1);
            QCOMPARE(listTexts(dialog), QStringList{"Docs"});
            QCOMPARE(rememberedGameFolder(), qs(documentsGame));
        }
        // A new dialog after the first one is gone, as at a restart: the remembered folder wins
        // over the newest one.
        CVeskLoadDlg again(searchGameFolders(QString()), shippedCatalogue());
        QCOMPARE(again.folder(), qs(documentsGame + "/"));
        QCOMPARE(listTexts(again), QStringList{"Docs"});

        // A folder given on the command line goes before the remembered one.
        CVeskLoadDlg given(searchGameFolders(qs(wineGame + "/Autosave")), shippedCatalogue());
        QCOMPARE(given.folder(), qs(wineGame + "/"));
    }

    void aFolderPickedByHandIsListedAndRememberedAcrossARestart()
    {
        writeTwoGameFolders();
        // A folder outside the fake home that no search place covers; it can only be reached by
        // picking it.
        const std::string mine = dir->path() + "/backup/" + kGame;
        writeSaveAt(mine + "/Save/mine.sav", 4, 1'500'000'000, titled("Mine"));
        {
            CVeskLoadDlg dialog(searchGameFolders(QString()), shippedCatalogue());
            // pickFolder stands in for the folder picker. A Save subfolder is picked and the
            // dialog takes its game folder, as with the Autosave path above.
            dialog.pickFolder = [&] { return qs(mine + "/Save"); };  // its Save folder is picked
            dialog.openFolderButton()->click();
            QCOMPARE(dialog.folder(), qs(mine + "/"));
            QCOMPARE(dialog.folderChoice()->currentData().toString(), qs(mine));
            QCOMPARE(listTexts(dialog), QStringList{"Mine"});
            // The two found folders plus the picked one.
            QCOMPARE(dialog.folderChoice()->count(), 3);

            // Picking it again adds nothing, nor does picking a folder
            // offered already under another name; cancelling the picker
            // changes nothing.
            dialog.openFolderButton()->click();
            QCOMPARE(dialog.folderChoice()->count(), 3);
            // The same wine folder reached through a symlink: the dialog must match it with the
            // entry it already has, select that entry and add none.
            std::filesystem::create_directory_symlink(home + "/.wine", dir->path() + "/wine-link");
            dialog.pickFolder = [&] { return qs(dir->path() + "/wine-link/drive_c/users/me/Documents/" + kGame); };
            dialog.openFolderButton()->click();
            QCOMPARE(dialog.folderChoice()->count(), 3);
            QCOMPARE(dialog.folderChoice()->currentData().toString(), qs(wineGame));
            QCOMPARE(listTexts(dialog), QStringList{"Wine"});
            // Select mine again, then cancel the picker; the cancelled pick must leave that choice
            // as it was.
            dialog.pickFolder = [&] { return qs(mine); };
            dialog.openFolderButton()->click();
            dialog.pickFolder = [] { return QString(); };
            dialog.openFolderButton()->click();
            QCOMPARE(dialog.folder(), qs(mine + "/"));
        }
        // Writes the remembered folder to the settings store before the app below reads it.
        QSettings().sync();

        // A restart: the editor starts again with the same settings store.
        CVeskSaveEditorApp app;
        QVERIFY(app.InitInstance(CVeskSaveEditorApp::Options{}));
        bool checked = false;
        // DoPromptFileName runs the dialog modally in its own event loop; this zero-delay timer
        // fires inside that loop, checks the dialog and rejects it, which makes DoPromptFileName
        // return false.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<CVeskLoadDlg*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            QCOMPARE(dialog->folder(), qs(mine + "/"));
            QCOMPARE(listTexts(*dialog), QStringList{"Mine"});
            checked = true;
            dialog->reject();
        });
        QString ignored;
        QVERIFY(!app.docManager()->DoPromptFileName(ignored));
        QVERIFY(checked);
    }

    void aFolderGivenAtStartIsRemembered()
    {
        writeTwoGameFolders();
        CVeskSaveEditorApp app;
        CVeskSaveEditorApp::Options options;
        // A Save subfolder with a trailing slash; the remembered value is its game folder, without
        // the slash.
        options.saveFolder = qs(documentsGame + "/Save/");
        QVERIFY(app.InitInstance(options));
        QCOMPARE(rememberedGameFolder(), qs(documentsGame));
    }

    void openFileOpensASaveOutsideEveryFolder()
    {
        writeTwoGameFolders();
        const std::string loose = dir->path() + "/downloads/friend.sav";
        // Lies outside every game folder, so only the open-file button can reach it.
        writeSaveAt(loose, 5, 1'600'000'000, aryanEastOptions());

        CVeskSaveEditorDoc document(shippedCatalogue());
        CVeskDocManager manager(document, QString());
        // Same modal trick as above: OnFileOpen blocks in the dialog until the timer's click picks
        // the loose file.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<CVeskLoadDlg*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            dialog->pickFile = [&] { return qs(loose); };
            dialog->openFileButton()->click();
        });
        manager.OnFileOpen();
        QVERIFY(document.hasSave());
        QCOMPARE(document.pathName(), qs(loose));
        // The title comes from the options the save was written with, not from the file name.
        QCOMPARE(document.title(), QString::fromUtf8(kAryanEastTitle));

        // A cancelled file picker keeps the dialog open.
        CVeskLoadDlg dialog(searchGameFolders(QString()), shippedCatalogue());
        dialog.show();
        dialog.pickFile = [] { return QString(); };
        // An empty path from the picker counts as a cancel. The dialog stays shown and chooses no
        // file.
        dialog.openFileButton()->click();
        QVERIFY(dialog.isVisible());
        QVERIFY(dialog.chosenPath().isEmpty());
    }
};

QTEST_MAIN(LocateDialogTest)
#include "locatedlg_test.moc"
