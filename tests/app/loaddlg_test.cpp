// The load dialog: listing newest first, descriptions, folder switching,
// deleting with the selection moving on, and handing over the chosen save.
#include "apptestsupport.h"
#include "shippedcatalogue.h"
#include "dsave.h"
#include "gametext.h"
#include "veskloaddlg.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <memory>

namespace {

QStringList listTexts(const CVeskLoadDlg& dialog)
{
    QStringList texts;
    for (int i = 0; i < dialog.list()->count(); ++i)
        texts << dialog.list()->item(i)->text();
    return texts;
}

samplegen::DemoOptions titled(const char* title)
{
    samplegen::DemoOptions o = aryanEastOptions();
    o.title = title;
    o.humans = std::vector<std::string>{"hero", "pers_lisa"};
    return o;
}

}  // namespace

// The delete tests look into the freedesktop trash of a fake home. Windows
// has the Recycle Bin instead, and Wine's shell never returns from moving a
// file there: those tests are for the desktops that keep such a trash.
#ifdef Q_OS_WIN
#define SKIP_WITHOUT_FREEDESKTOP_TRASH() QSKIP("the freedesktop trash: Windows has the Recycle Bin")
#else
#define SKIP_WITHOUT_FREEDESKTOP_TRASH()
#endif

class LoadDialogTest : public QObject {
    Q_OBJECT

    IsolatedSettings settingsStore;
    std::unique_ptr<ScratchDir> dir;
    QByteArray savedHome, savedDataHome;

    // The fake desktop trash of a test: the scratch folder is the home (so
    // the saves lie on the home's file system) and holds the data folder.
    std::string trashFile(const char* name) const { return dir->path() + "/data/Trash/files/" + name; }

    std::string saveFile(const char* folder, const char* name) const { return dir->path() + "/" + folder + "/" + name; }
    // Save/: "B" newest, then "C", then "A"; a file with a wrong signature
    // and a file of another extension beside them.
    void writeThreeSaves()
    {
        writeSaveFile(saveFile("Save", "a.sav"), 1, 1'600'000'000, titled("A"));
        writeSaveFile(saveFile("Save", "b.sav"), 2, 1'600'300'000, titled("B"));
        writeSaveFile(saveFile("Save", "c.sav"), 3, 1'600'200'000, titled("C"));
        writeBytes(saveFile("Save", "broken.sav"), std::string("ErSx") + std::string(20000, '\0'));
        setFileTime(saveFile("Save", "broken.sav"), 1'700'000'000);
        writeSaveFile(saveFile("Save", "d.bak"), 4, 1'700'000'000, titled("D"));
    }

private slots:
    void init()
    {
        dir = std::make_unique<ScratchDir>();
        std::filesystem::create_directories(dir->path() + "/Save");
        std::filesystem::create_directories(dir->path() + "/Autosave");
        savedHome = qgetenv("HOME");
        savedDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("HOME", QByteArray::fromStdString(dir->path()));
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString(dir->path() + "/data"));
    }

    void cleanup()
    {
        qputenv("HOME", savedHome);
        qputenv("XDG_DATA_HOME", savedDataHome);
        dir.reset();
    }

    void listsNewestFirstWithTheSelectedDescription()
    {
        writeThreeSaves();
        CVeskLoadDlg dialog(qs(dir->path()), shippedCatalogue());  // no trailing '/': the dialog adds it
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Загрузка игры"));
        QVERIFY(dialog.savesButton()->isChecked());
        QCOMPARE(listTexts(dialog), (QStringList{"B", "C", "A"}));
        QCOMPARE(dialog.list()->currentRow(), 0);

        const QString description = dialog.description()->text();
        QVERIFY2(description.contains(QStringLiteral("Восточный район")), qPrintable(description));
        QVERIFY(description.contains(QStringLiteral("05.03.2024 - 14:07:09")));
        QVERIFY(description.contains(QStringLiteral("Артём")));
        QVERIFY(description.contains(QStringLiteral("Лиса")));
    }

    void switchingFoldersRereadsAndSelectsTheNewest()
    {
        writeThreeSaves();
        writeSaveFile(saveFile("Autosave", "x.sav"), 5, 1'600'000'000, titled("X"));
        writeSaveFile(saveFile("Autosave", "y.sav"), 6, 1'600'100'000, titled("Y"));
        CVeskLoadDlg dialog(qs(dir->path() + "/"), shippedCatalogue());
        dialog.list()->setCurrentRow(2);

        dialog.autosavesButton()->click();
        QCOMPARE(listTexts(dialog), (QStringList{"Y", "X"}));
        QCOMPARE(dialog.list()->currentRow(), 0);

        // A save written meanwhile shows up at the top when switching back.
        writeSaveFile(saveFile("Save", "n.sav"), 7, 1'600'400'000, titled("N"));
        dialog.savesButton()->click();
        QCOMPARE(listTexts(dialog), (QStringList{"N", "B", "C", "A"}));
        QCOMPARE(dialog.list()->currentRow(), 0);
    }

#ifndef _WIN32
    // Files that are not regular files are listed at once (a FIFO must not
    // hang the dialog) and named below the list with their reasons. POSIX
    // only: FIFOs and links to devices.
    void filesThatAreNotFilesAreNamedBelowTheList()
    {
        writeThreeSaves();
        const std::string fifo = saveFile("Save", "fifo.sav");
        const std::string device = saveFile("Save", "device.sav");
        const std::string loop = saveFile("Save", "loop.sav");
        QCOMPARE(::mkfifo(fifo.c_str(), 0600), 0);
        QCOMPARE(::symlink("/dev/zero", device.c_str()), 0);
        QCOMPARE(::symlink(loop.c_str(), loop.c_str()), 0);

        CVeskLoadDlg dialog(qs(dir->path()), shippedCatalogue());
        QCOMPARE(listTexts(dialog), (QStringList{"B", "C", "A"}));
        QVERIFY(!dialog.skippedFiles()->isHidden());
        const QString skipped = dialog.skippedFiles()->text();
        QCOMPARE(skipped.count(QLatin1Char('\n')), 2);
        for (const std::string& path : {fifo, device})
            QVERIFY2(skipped.contains(qs(path) + QStringLiteral(" — не обычный файл")), qPrintable(skipped));
        QVERIFY2(skipped.contains(QStringLiteral("петлю")), qPrintable(skipped));

        // The other folder has none of them: the note goes.
        dialog.autosavesButton()->click();
        QVERIFY(dialog.skippedFiles()->isHidden());
    }
#endif

    void emptyFolderListsNothing()
    {
        CVeskLoadDlg dialog(qs(dir->path() + "/missing"), shippedCatalogue());
        QCOMPARE(dialog.list()->count(), 0);
        QVERIFY(dialog.description()->text().isEmpty());
        dialog.deleteButton()->click();  // nothing selected: nothing happens
        QCOMPARE(dialog.list()->count(), 0);
    }

    void deleteMovesTheSelection_data()
    {
        QTest::addColumn<int>("saves");
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("remaining");
        QTest::addColumn<int>("selected");
        QTest::newRow("middle") << 3 << 1 << QStringList{"B", "A"} << 1;
        QTest::newRow("last") << 3 << 2 << QStringList{"B", "C"} << 1;
        QTest::newRow("first") << 3 << 0 << QStringList{"C", "A"} << 0;
        QTest::newRow("only") << 1 << 0 << QStringList{} << -1;
    }

    void deleteMovesTheSelection()
    {
        SKIP_WITHOUT_FREEDESKTOP_TRASH();
        QFETCH(int, saves);
        QFETCH(int, row);
        QFETCH(QStringList, remaining);
        QFETCH(int, selected);
        if (saves == 1)
            writeSaveFile(saveFile("Save", "b.sav"), 2, 1'600'300'000, titled("B"));
        else
            writeThreeSaves();

        CVeskLoadDlg dialog(qs(dir->path()), shippedCatalogue());
        QStringList asked;
        dialog.confirmDelete = [&](const QString& title) {
            asked << title;
            return true;
        };
        dialog.list()->setCurrentRow(row);
        const QString victim = dialog.list()->item(row)->text();
        const std::string victimPath = dialog.saveAt(row)->sourcePath.c_str();

        dialog.deleteButton()->click();
        QCOMPARE(asked, QStringList{victim});
        QVERIFY(!fileExists(victimPath));
        // In the trash, from where the user can bring it back, and the
        // dialog says so.
        const std::string name = std::filesystem::path(victimPath).filename().string();
        QCOMPARE(readBytes(trashFile(name.c_str())).empty(), false);
        QVERIFY(!dialog.deleteNotice()->isHidden());
        QCOMPARE(dialog.deleteNotice()->text(), QStringLiteral("Сохранение «%1» перемещено в корзину.").arg(victim));
        QCOMPARE(listTexts(dialog), remaining);
        const auto noticeGoesWithTheList = qScopeGuard([&] {
            dialog.autosavesButton()->click();
            QVERIFY(dialog.deleteNotice()->isHidden());
        });
        QCOMPARE(dialog.list()->currentRow(), selected);
        if (selected >= 0) {
            rString expected;
            dialog.saveAt(selected)->Describe(expected, true, shippedCatalogue());
            QCOMPARE(dialog.description()->text(), gameToQt(expected));
        } else {
            QVERIFY(dialog.description()->text().isEmpty());
        }
    }

    // A trash that cannot be used (here the data folder is a file): the
    // user is told, and the file and the list stay as they were.
    void unusableTrashKeepsTheFile()
    {
        SKIP_WITHOUT_FREEDESKTOP_TRASH();
        writeThreeSaves();
        writeBytes(dir->path() + "/data", "not a folder");
        // Some Qt versions put the file into the current folder when they
        // find no trash: nothing may be left there.
        const std::string current = dir->path() + "/current";
        std::filesystem::create_directories(current);
        const QString previousCurrent = QDir::currentPath();
        QDir::setCurrent(qs(current));
        CVeskLoadDlg dialog(qs(dir->path()), shippedCatalogue());
        QStringList failures;
        dialog.confirmDelete = [](const QString&) { return true; };
        dialog.deleteFailed = [&](const QString& message) { failures << message; };
        dialog.deleteButton()->click();
        QCOMPARE(failures.size(), 1);
        QVERIFY2(failures[0].contains(QStringLiteral("в корзину"))
                     && failures[0].contains(QStringLiteral("Файл не удалён")),
                 qPrintable(failures[0]));
        QVERIFY(failures[0].contains(qs(saveFile("Save", "b.sav"))));
        QCOMPARE(readBytes(saveFile("Save", "b.sav")).empty(), false);
        QCOMPARE(listTexts(dialog), (QStringList{"B", "C", "A"}));
        QVERIFY(dialog.deleteNotice()->isHidden());
        QDir::setCurrent(previousCurrent);
        QVERIFY(std::filesystem::is_empty(current));
    }

    // A save deleted by someone else while the list was open: the dialog
    // says so and drops the row; nothing else is touched.
    void vanishedSaveLeavesTheList()
    {
        writeThreeSaves();
        CVeskLoadDlg dialog(qs(dir->path()), shippedCatalogue());
        QStringList failures;
        dialog.confirmDelete = [](const QString&) { return true; };
        dialog.deleteFailed = [&](const QString& message) { failures << message; };
        std::filesystem::remove(saveFile("Save", "b.sav"));
        dialog.deleteButton()->click();
        QVERIFY(failures.isEmpty());
        QVERIFY2(dialog.deleteNotice()->text().contains(QStringLiteral("уже нет на диске")),
                 qPrintable(dialog.deleteNotice()->text()));
        QCOMPARE(listTexts(dialog), (QStringList{"C", "A"}));
        QVERIFY(fileExists(saveFile("Save", "c.sav")));
        QVERIFY(fileExists(saveFile("Save", "a.sav")));
        QVERIFY(!std::filesystem::exists(dir->path() + "/data/Trash/files"));
    }

    // A double click on a save and Enter on the list load it, as
    // "Загрузить" does.
    void doubleClickAndEnterLoad_data()
    {
        QTest::addColumn<bool>("byMouse");
        QTest::newRow("double click") << true;
        QTest::newRow("Enter") << false;
    }

    void doubleClickAndEnterLoad()
    {
        QFETCH(bool, byMouse);
        writeThreeSaves();
        CVeskLoadDlg dialog(qs(dir->path()), shippedCatalogue());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QListWidget* list = dialog.list();
        if (byMouse) {
            const QPoint at = list->visualItemRect(list->item(1)).center();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        } else {
            list->setFocus();
            list->setCurrentRow(1);
            QTest::keyClick(list, Qt::Key_Return);
        }
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.chosenPath(), qs(saveFile("Save", "c.sav")));
        QVERIFY(dialog.takeChosenSave());
    }

    // The dialog opens again with the size the user left it at.
    void sizeIsRemembered()
    {
        const QSize chosen(1011, 707);
        {
            CVeskLoadDlg dialog(qs(dir->path()), shippedCatalogue());
            dialog.show();
            dialog.resize(chosen);
            QTRY_COMPARE(dialog.size(), chosen);
            dialog.closeButton()->click();
        }
        CVeskLoadDlg again(qs(dir->path()), shippedCatalogue());
        QCOMPARE(again.size(), chosen);
    }

    void declinedDeleteKeepsTheFile()
    {
        writeThreeSaves();
        CVeskLoadDlg dialog(qs(dir->path()), shippedCatalogue());
        dialog.confirmDelete = [](const QString&) { return false; };
        dialog.deleteButton()->click();
        QVERIFY(fileExists(saveFile("Save", "b.sav")));
        QCOMPARE(listTexts(dialog), (QStringList{"B", "C", "A"}));
    }

    // The save open in the editor stays: its edits could never be saved
    // without the file they are written over.
    void theOpenSaveIsNotDeleted()
    {
        writeThreeSaves();
        CVeskLoadDlg dialog(qs(dir->path()), shippedCatalogue());
        dialog.setOpenSave(qs(dir->path() + "/Save/../Save/b.sav"));
        bool asked = false;
        QStringList failures;
        dialog.confirmDelete = [&](const QString&) { return asked = true; };
        dialog.deleteFailed = [&](const QString& message) { failures << message; };
        dialog.deleteButton()->click();
        QVERIFY(fileExists(saveFile("Save", "b.sav")));
        QCOMPARE(listTexts(dialog), (QStringList{"B", "C", "A"}));
        QVERIFY(!asked);
        QCOMPARE(failures.size(), 1);

        // Any other save still goes (into the trash).
        SKIP_WITHOUT_FREEDESKTOP_TRASH();
        dialog.list()->setCurrentRow(1);
        dialog.deleteButton()->click();
        QVERIFY(!fileExists(saveFile("Save", "c.sav")));
    }

    void loadOnAnEmptyListKeepsTheDialogOpen()
    {
        CVeskLoadDlg dialog(qs(dir->path()), shippedCatalogue());
        dialog.show();
        dialog.loadButton()->click();
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!dialog.takeChosenSave());
    }

    void theChosenSaveOutlivesTheDialog()
    {
        writeThreeSaves();
        std::unique_ptr<dSave> chosen;
        {
            CVeskLoadDlg dialog(qs(dir->path()), shippedCatalogue());
            dialog.show();
            dialog.list()->setCurrentRow(1);
            dialog.loadButton()->click();
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QVERIFY(!dialog.isVisible());
            chosen = dialog.takeChosenSave();
            QVERIFY(chosen);
            // The list no longer owns it.
            QVERIFY(!dialog.saveAt(1));
        }
        QCOMPARE(QString::fromUtf8(chosen->sourcePath.c_str()), qs(saveFile("Save", "c.sav")));
        QCOMPARE(gameToQt(chosen->headerText), QStringLiteral("C"));
    }

    void closeRejects()
    {
        writeThreeSaves();
        CVeskLoadDlg dialog(qs(dir->path()), shippedCatalogue());
        dialog.show();
        dialog.closeButton()->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!dialog.takeChosenSave());
    }
};

QTEST_MAIN(LoadDialogTest)
#include "loaddlg_test.moc"
