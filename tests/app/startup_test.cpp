// Start-up: the command line, the first window, a save named on the command
// line, another settings file, the stored toolbar layout and the About box.
#include "aboutdlg.h"
#include "apptestsupport.h"
#include "gametext.h"
#include "mainframe.h"
#include "rinifile.h"
#include "rsystem.h"
#include "samplegen/gamedata.h"
#include "veskdocmanager.h"
#include "vesksaveeditorapp.h"
#include "vesksaveeditordoc.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QSettings>
#include <QTabWidget>
#include <QToolBar>
#include <QtTest>

#include <memory>

class StartupTest : public QObject {
    Q_OBJECT

    IsolatedSettings settingsStore;
    std::unique_ptr<ScratchDir> dir;

private slots:
    void init() { dir = std::make_unique<ScratchDir>(); }

    // Clearing QSettings before dropping the scratch directory keeps stored state, such as the
    // Toolbar/State key written by theToolbarLayoutIsKept, from reaching the next test's frame.
    void cleanup()
    {
        QSettings().clear();
        dir.reset();
    }

    // Each row gives the arguments, whether parsing must succeed, and the three fields expected
    // after success; empty strings stand for fields the arguments do not set, and rows that must
    // fail carry no field expectations at all.
    void commandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("savePath");
        QTest::addColumn<QString>("saveFolder");
        QTest::addColumn<QString>("settingsFile");
        QTest::newRow("nothing") << QStringList{} << true << ""
                                 << ""
                                 << "";
        QTest::newRow("a save") << QStringList{"a.sav"} << true << "a.sav"
                                << ""
                                << "";
        // The Cyrillic folder checks that a non-ASCII path comes through parsing unchanged, and
        // the save is the one positional argument left after the two options and their values.
        QTest::newRow("every option") << QStringList{"--save-folder", "/w/Веск", "--settings", "my.ini", "b.sav"}
                                      << true << "b.sav"
                                      << "/w/Веск"
                                      << "my.ini";
        // "--" ends option parsing, so the following argument is taken as the save even though it
        // starts with dashes.
        QTest::newRow("a save named like an option") << QStringList{"--", "--odd.sav"} << true << "--odd.sav"
                                                     << ""
                                                     << "";
        // More than one positional argument is an error; the editor takes a single save.
        QTest::newRow("two saves") << QStringList{"a.sav", "b.sav"} << false << ""
                                   << ""
                                   << "";
        // An option that needs a value and is last on the line fails instead of being ignored.
        QTest::newRow("option without value") << QStringList{"--save-folder"} << false << ""
                                              << ""
                                              << "";
        QTest::newRow("unknown option") << QStringList{"--frobnicate"} << false << ""
                                        << ""
                                        << "";
        // Qt's own options are left to QApplication, in every form they take.
        QTest::newRow("Qt's options") << QStringList{"-style", "Fusion", "-platform", "offscreen", "-reverse", "a.sav"}
                                      << true << "a.sav"
                                      << ""
                                      << "";
        // "--style=Fusion" carries its value after "=", while "--platformtheme" takes "gtk3" as a
        // separate word; neither may become the save, and the editor's own --save-folder after
        // them is still read.
        QTest::newRow("Qt's options, two dashes and =")
            << QStringList{"--style=Fusion", "--platformtheme", "gtk3", "--save-folder", "/g", "a.sav"} << true
            << "a.sav"
            << "/g"
            << "";
        // After "--" even the name of a Qt option is a save path.
        QTest::newRow("a save named like a Qt option after --") << QStringList{"--", "-style"} << true << "-style"
                                                                << ""
                                                                << "";
    }

    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, ok);
        CVeskSaveEditorApp::Options options;
        QString error;
        // parseCommandLine reports success through its return value, and the next check ties the
        // error text to it: the error is empty exactly when parsing succeeds.
        QCOMPARE(CVeskSaveEditorApp::parseCommandLine(arguments, options, error), ok);
        QCOMPARE(error.isEmpty(), ok);
        // A failed parse is checked only through its error, so the option fields are not compared.
        if (!ok)
            return;
        QTEST(options.savePath, "savePath");
        QTEST(options.saveFolder, "saveFolder");
        QTEST(options.settingsFile, "settingsFile");
    }

    void helpAndVersionOnTheCommandLine()
    {
        // -h is the help, not a save of that name; a value may follow "=".
        const struct {
            QStringList arguments;
            bool help;
            bool version;
        } cases[] = {
            {{"-h"}, true, false},
            {{"--help", "a.sav"}, true, false},
            {{"--version"}, false, true},
            {{"--save-folder=/w/Веск", "--version"}, false, true},
        };
        for (const auto& c : cases) {
            CVeskSaveEditorApp::Options options;
            QString error;
            // Every case must parse; QVERIFY2 prints the parser's error if one does not.
            QVERIFY2(CVeskSaveEditorApp::parseCommandLine(c.arguments, options, error), qPrintable(error));
            QCOMPARE(options.showHelp, c.help);
            QCOMPARE(options.showVersion, c.version);
        }
        // The "=" form alone must set saveFolder, which the loop above does not check because it
        // compares only the two flags.
        CVeskSaveEditorApp::Options options;
        QString error;
        QVERIFY(CVeskSaveEditorApp::parseCommandLine({"--save-folder=/w/Веск"}, options, error));
        QCOMPARE(options.saveFolder, QStringLiteral("/w/Веск"));

        // The help names the settings file the editor reads: in the build,
        // the one beside the program.
        const QString help = CVeskSaveEditorApp::helpText();
        QVERIFY(help.contains(QLatin1String("--save-folder DIR")));
        QVERIFY(help.contains(QLatin1String("--settings FILE")));
        // The expected ending is programFolder() followed directly by the file name, so it matches
        // only when the help builds the path from the same folder string.
        QVERIFY2(help.endsWith(QStringLiteral("Файл настроек: %1VeskSaveEditor.ini\n")
                                   .arg(QFile::decodeName(programFolder().c_str()))),
                 qPrintable(help));
    }

    // With only a save folder given, start-up shows a maximized, untitled window with no pages in
    // any of the three strips, no save loaded, no modal dialog and Save disabled.
    void startsMaximizedWithEmptyStrips()
    {
        CVeskSaveEditorApp app;
        CVeskSaveEditorApp::Options options;
        options.saveFolder = qs(dir->path());
        QVERIFY(app.InitInstance(options));
        CMainFrame* frame = app.frame();
        QVERIFY(frame->isVisible());
        QVERIFY(frame->windowState() & Qt::WindowMaximized);
        // A sum of zero proves that every strip is empty, since no count can be negative.
        QCOMPARE(frame->partyStrip()->count() + frame->locationsStrip()->count() + frame->variablesStrip()->count(), 0);
        QVERIFY(!app.document()->hasSave());
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(frame->windowTitle(), QStringLiteral("Без имени - VeskSaveEditor"));
        QCOMPARE(app.docManager()->saveFolder(), qs(dir->path()));
        QVERIFY(!frame->commands().fileSave->isEnabled());
    }

    // The save is written into the scratch directory, and FakePages supplies the page factory to
    // InitInstance in place of the default one.
    void opensTheSaveNamedOnTheCommandLine()
    {
        const std::string save = dir->file("start.sav");
        writeSaveFile(save, 41, 1'600'000'000, aryanEastOptions());
        FakePages pages;
        CVeskSaveEditorApp app;
        CVeskSaveEditorApp::Options options;
        options.savePath = qs(save);
        QVERIFY(app.InitInstance(options, pages.factory()));
        // The document title comes from the save's location, so it must equal the title that
        // aryanEastOptions() leads to.
        QCOMPARE(app.document()->title(), QString::fromUtf8(kAryanEastTitle));
        QCOMPARE(app.document()->pathName(), qs(save));
        QVERIFY(app.frame()->partyStrip()->count() > 0);
        QVERIFY(!QApplication::activeModalWidget());
        // Because cleanup clears the settings after each test, the save just opened is the only
        // recent file.
        QCOMPARE(app.docManager()->recentFiles().files(), QStringList{qs(save)});
    }

    // The settings file is built in memory: a [humans] section maps every known id to its name and
    // a [locations] section renames aryaneast, with lines ending in CRLF and the text converted
    // into the game's encoding.
    void anotherSettingsFileNamesTheLocations()
    {
        // A settings file of its own: every known human, and a new name for
        // the location of the save.
        rString text("[humans]\r\n");
        for (const samplegen::Human& h : samplegen::knownHumans()) {
            rString name;
            // qtToGame fails on a name it cannot convert, and the test stops there instead of
            // writing a broken file.
            QVERIFY(qtToGame(QString::fromStdString(h.name), name));
            text.append(h.id.c_str()).append("=").append(name).append("\r\n");
        }
        rString location;
        QVERIFY(qtToGame(QStringLiteral("Тестовый район"), location));
        text.append("[locations]\r\naryaneast=").append(location).append("\r\n");
        const std::string ini = dir->file("other.ini");
        // Passing the pointer and the length writes exactly the bytes the rString holds.
        writeBytes(ini, std::string(text.c_str(), text.length()));
        const std::string save = dir->file("start.sav");
        writeSaveFile(save, 42, 1'600'000'000, aryanEastOptions());

        CVeskSaveEditorApp::Options options;
        options.savePath = qs(save);
        options.settingsFile = qs(ini);
        {
            CVeskSaveEditorApp app;
            QVERIFY(app.InitInstance(options));
            // A title that begins with the new location name shows that the names in the other
            // file replaced the default ones.
            QVERIFY(app.document()->title().startsWith(QStringLiteral("Тестовый район - ")));
        }
        options.settingsFile = qs(dir->file("missing.ini"));
        {
            CVeskSaveEditorApp app;
            // A settings file that does not exist makes start-up fail, and startupError must name
            // the path that was asked for.
            QVERIFY(!app.InitInstance(options));
            QVERIFY(app.startupError().contains(options.settingsFile));
        }
    }

    // The first frame moves its toolbar to the bottom and is closed and destroyed inside the
    // braces; the layout must then be in QSettings and be restored by a second frame.
    void theToolbarLayoutIsKept()
    {
        {
            CMainFrame frame;
            frame.show();
            frame.addToolBar(Qt::BottomToolBarArea, frame.toolBar());
            QVERIFY(frame.close());
        }
        // A default QSettings reads the same store the frame wrote to during close().
        QSettings settings;
        QVERIFY(settings.contains(QStringLiteral("Toolbar/State")));
        CMainFrame again;
        QCOMPARE(again.toolBarArea(again.toolBar()), Qt::BottomToolBarArea);
    }

    void aboutBox()
    {
        CAboutDlg about;
        QCOMPARE(about.windowTitle(), QStringLiteral("О программе VeskSaveEditor"));
        bool version = false, icon = false;
        // All labels are scanned because the test does not rely on their order; the |= keeps a
        // match once any label has given it.
        for (QLabel* label : about.findChildren<QLabel*>()) {
            version |= label->text() == QStringLiteral("VeskSaveEditor, версия 1.1");
            icon |= !label->pixmap().isNull();
        }
        QVERIFY(version);
        QVERIFY(icon);
    }
};

// QTEST_MAIN supplies main() and the QApplication, and the moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(StartupTest)
#include "startup_test.moc"
