// A save whose name is not UTF-8 (a Windows-1251 name unpacked from an old
// archive): the player opens it from the load dialog or names it on the
// command line, and saving writes that very file and its backup; the recent
// files keep it and show it readably.
#include "characterfields.h"
#include "dpers.h"
#include "dsave.h"
#include "editorsuite.h"
#include "pathtext.h"
#include "recentfilelist.h"
#include "rplatform.h"
#include "shippedcatalogue.h"
#include "vesksaveeditorapp.h"
#include "veskloaddlg.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <filesystem>
#include <set>

namespace {
// "сохр" in Windows-1251.
const std::string kStem = "\xF1\xEE\xF5\xF0";

std::set<std::string> namesIn(const std::string& folder)
{
    std::vector<std::string> names;
    platform::listFolder(folder.c_str(), names);
    return {names.begin(), names.end()};
}

uint32_t moneyOf(const std::string& path)
{
    const std::unique_ptr<dSave> save = readModel(path);
    return save ? characterFieldValue(*save->character(0), cfMoney) : 0;
}
}  // namespace

class OddNamesTest : public EditorSuite {
    Q_OBJECT

    std::string folder, save, backup, original;

    // After an edit and a save: the edit is in the very file, the backup
    // beside it is the file as it was, and no other name appeared.
    void checkSavedInPlace(uint32_t moneyBefore)
    {
        QCOMPARE(moneyOf(save), moneyBefore + 1);
        QVERIFY(readBytes(backup) == original);
        QCOMPARE(namesIn(folder), (std::set<std::string>{kStem + ".sav", kStem + ".bak"}));
    }

private slots:
    void init()
    {
        dir = std::make_unique<ScratchDir>();
        folder = dir->path() + "/Save";
        save = folder + "/" + kStem + ".sav";
        backup = folder + "/" + kStem + ".bak";
        std::filesystem::create_directories(folder);
        writeSaveFile(save, 41, 1'600'000'000, aryanEastOptions());
        original = readBytes(save);
    }

    void cleanup()
    {
        unwireEditor();
        QSettings().clear();
        dir.reset();
    }

    void theLoadDialogOpensAndSavesIt()
    {
        wireEditor();
        QStringList errors;
        doc->setErrorSink([&](const QString& text, const QString& reason) { errors << text + " " + reason; });
        frame->show();
        frame->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(frame.get()));

        // The player picks the save in the dialog and presses "Загрузить".
        bool picked = false;
        QTimer player;
        connect(&player, &QTimer::timeout, this, [&] {
            auto* dialog = qobject_cast<CVeskLoadDlg*>(QApplication::activeModalWidget());
            if (!dialog || picked)
                return;
            picked = true;
            QListWidget* list = dialog->list();
            QCOMPARE(list->count(), 1);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
            QTest::mouseClick(dialog->loadButton(), Qt::LeftButton);
        });
        player.start(20);
        QTest::keyClick(frame->windowHandle(), Qt::Key_O, Qt::ControlModifier);
        QVERIFY(picked);
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
        QVERIFY(doc->hasSave());
        QCOMPARE(qtToPath(doc->pathName()).toStdString(), save);

        const uint32_t before = moneyOf(save);
        editSomething(*doc);
        frame->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(frame.get()));
        QTest::keyClick(frame->windowHandle(), Qt::Key_S, Qt::ControlModifier);
        QTRY_VERIFY(!doc->IsModified());
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
        checkSavedInPlace(before);

        // The recent files keep the name whole across a restart and show it
        // readably, a replacement character for each byte.
        QSettings().sync();
        CRecentFileList again;
        again.read();
        QCOMPARE(again.files().size(), 1);
        QCOMPARE(qtToPath(again.files().constFirst()).toStdString(), save);
        const QList<QAction*> entries = frame->fileMenu()->actions();
        const QString readable = QString(4, QChar::ReplacementCharacter) + QStringLiteral(".sav");
        QVERIFY(std::any_of(entries.begin(), entries.end(), [&](QAction* a) { return a->text().contains(readable); }));
        for (QAction* entry : entries)
            QVERIFY(!holdsRawBytes(entry->text()));
    }

    // Qt's trash would name the file by its replacement characters, and
    // so miss it or take the file that is named so.
    void deleteNeverTakesAnotherFileForIt()
    {
        const QByteArray home = qgetenv("HOME"), dataHome = qgetenv("XDG_DATA_HOME");
        qputenv("HOME", QByteArray::fromStdString(dir->path()));
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString(dir->path() + "/data"));
        const std::string lookalike = folder + "/\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD.sav";
        writeSaveFile(lookalike, 42, 1'500'000'000, aryanEastOptions());
        const std::string lookalikeBytes = readBytes(lookalike);
        {
            CVeskLoadDlg dialog(qs(dir->path()), shippedCatalogue());
            dialog.show();
            QStringList failures;
            dialog.confirmDelete = [](const QString&) { return true; };
            dialog.deleteFailed = [&](const QString& message) { failures << message; };
            QCOMPARE(dialog.list()->count(), 2);
            QCOMPARE(std::string(dialog.saveAt(dialog.list()->currentRow())->sourcePath.c_str()), save);
            QTest::mouseClick(dialog.deleteButton(), Qt::LeftButton);
            QCOMPARE(failures.size(), 1);
            QVERIFY(!holdsRawBytes(failures[0]));
            QVERIFY2(failures[0].contains(QString(4, QChar::ReplacementCharacter)), qPrintable(failures[0]));
            // The reason is the name, not a missing trash.
            QVERIFY2(failures[0].contains(QStringLiteral("UTF-8")), qPrintable(failures[0]));
            QCOMPARE(dialog.list()->count(), 2);
        }
        qputenv("HOME", home);
        qputenv("XDG_DATA_HOME", dataHome);
        QVERIFY(readBytes(save) == original);
        QVERIFY(readBytes(lookalike) == lookalikeBytes);
    }

    void theSaveNamedOnTheCommandLineOpensAndSavesIt()
    {
        // argv as the system hands it over: the name's own bytes.
        std::string program = "VeskSaveEditor", name = save;
        char* argv[] = {program.data(), name.data(), nullptr};
        CVeskSaveEditorApp::Options options;
        QString error;
        QVERIFY(CVeskSaveEditorApp::parseCommandLine(programArguments(2, argv).mid(1), options, error));
        FakePages fakes;
        CVeskSaveEditorApp app;
        QVERIFY(app.InitInstance(options, fakes.factory()));
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(app.document()->hasSave());
        QCOMPARE(qtToPath(app.document()->pathName()).toStdString(), save);

        const uint32_t before = moneyOf(save);
        editSomething(*app.document());
        QVERIFY(app.document()->OnSaveDocument());
        checkSavedInPlace(before);
    }
};

QTEST_MAIN(OddNamesTest)
#include "oddnames_test.moc"
