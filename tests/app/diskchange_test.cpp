// The open save changed on disk by another program: the notice, reading it
// again, keeping the edits (a later save asks before writing over the other
// version, which then goes into the history), and File > Previous versions…
#include "backuphistory.h"
#include "shippedcatalogue.h"
#include "dsave.h"
#include "editorsuite.h"
#include "openfileprobe.h"
#include "previousversionsdlg.h"
#include "rdosstrm.h"
#include "saveerrors.h"
#include "savefile.h"
#include "saveopen.h"

#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {

// Reads the file at path afresh from disk, separate from the open document, and returns the first
// character's money; -1 when the file does not read, so a comparison with an expected amount fails
// instead of dereferencing null.
int32_t moneyIn(const std::string& path)
{
    std::unique_ptr<dSave> save = readModel(path);
    return save ? save->character(0)->money : -1;
}

// Another program saves the file with new money: a new file renamed over it.
void saveElsewhere(const std::string& path, int32_t money)
{
    // A second model, read on its own from the same file, so the open document's model and its
    // edits stay untouched by the other program's change.
    std::unique_ptr<dSave> other = readModel(path);
    QVERIFY(other);
    other->character(0)->money = money;
    QVERIFY(saveToFile(*other, rPath(path.c_str())));
}

}  // namespace

// The tests in which another program saves over the open save.
#define SKIP_WHERE_AN_OPEN_FILE_CANNOT_BE_REPLACED()                                                                   \
    if (!anOpenFileCanBeReplaced(dir->path()))                                                                         \
    QSKIP("this system refuses to replace a file another program holds open, even with delete sharing")

class DiskChangeTest : public EditorSuite {
    Q_OBJECT

    std::string path;
    // Each reload question the manager asks is recorded here, and reloadAnswer is what every one
    // of them gets back, so a test sets the answer before it changes the file.
    QStringList reloadQuestions;
    bool reloadAnswer = false;
    // Counts the document's question before it writes over a version changed on disk;
    // overwriteAnswer is the reply each time.
    int overwriteQuestions = 0;
    bool overwriteAnswer = false;
    // Each report through the error sink, as text and reason joined with "|", so one contains()
    // check can look at both.
    QStringList errors;

private slots:
    void init()
    {
        // A new scratch directory per test, so files and history left by one test never reach the
        // next.
        dir = std::make_unique<ScratchDir>();
        path = dir->file("slot.sav");
        writeSaveFile(path, 21, 1'600'000'000, aryanEastOptions());
        wireEditor();
        reloadQuestions.clear();
        overwriteQuestions = 0;
        errors.clear();
        // The hooks are set before the open below, so every question or error from then on is
        // recorded here instead of shown.
        doc->setErrorSink([this](const QString& text, const QString& reason) { errors << text + "|" + reason; });
        manager->askToReload = [this](const QString& question, bool) {
            reloadQuestions << question;
            return reloadAnswer;
        };
        doc->overwriteQuestion = [this] {
            ++overwriteQuestions;
            return overwriteAnswer;
        };
        // The open must hand back the suite's single document; every test here starts with
        // slot.sav already open.
        QVERIFY(manager->OpenDocumentFile(qs(path)) == doc.get());
    }

    void cleanup()
    {
        unwireEditor();
        // Settings written during a test are cleared so they do not carry into the next one.
        QSettings().clear();
        dir.reset();
    }

    void aChangeOnDiskIsNoticedAndReadAgain()
    {
        SKIP_WHERE_AN_OPEN_FILE_CANNOT_BE_REPLACED();
        reloadAnswer = true;
        saveElsewhere(path, 2222);
        // The notice comes through the event loop after saveElsewhere returns, so the count is
        // retried for up to 5000 ms.
        QTRY_COMPARE_WITH_TIMEOUT(reloadQuestions.size(), 1, 5000);
        QVERIFY(reloadQuestions[0].contains(QStringLiteral("slot.sav")));
        QCOMPARE(doc->save()->character(0)->money, 2222);
        // Once read again, the document no longer counts as changed on disk.
        QVERIFY(!doc->changedOnDisk());

        // Watched again after the reload: a second change is noticed too.
        saveElsewhere(path, 3333);
        QTRY_COMPARE_WITH_TIMEOUT(reloadQuestions.size(), 2, 5000);
        QCOMPARE(doc->save()->character(0)->money, 3333);
    }

    void theEditorsOwnSaveRaisesNoNotice()
    {
        editSomething(*doc);
        QVERIFY(doc->OnSaveDocument());
        // The editor's own write must raise no notice; 600 ms of event loop gives any notice time
        // to arrive.
        QTest::qWait(600);
        QVERIFY(reloadQuestions.isEmpty());
        QVERIFY(!doc->changedOnDisk());
    }

    void keptEditsAreSavedOnlyOverTheOtherVersionWhenTheUserSaysSo()
    {
        SKIP_WHERE_AN_OPEN_FILE_CANNOT_BE_REPLACED();
        // Answering no to the reload keeps the in-memory edits, leaving the document both modified
        // and changed on disk.
        reloadAnswer = false;
        editSomething(*doc);
        const int32_t mine = doc->save()->character(0)->money;
        saveElsewhere(path, 2222);
        QTRY_COMPARE_WITH_TIMEOUT(reloadQuestions.size(), 1, 5000);
        QVERIFY(doc->changedOnDisk());
        QVERIFY(doc->IsModified());

        // Refused: the save fails, is reported once, and the file keeps the other program's 2222
        // while the edits stay unsaved.
        overwriteAnswer = false;
        QVERIFY(!doc->OnSaveDocument());
        QCOMPARE(overwriteQuestions, 1);
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0].contains(QStringLiteral("изменился на диске")), qPrintable(errors[0]));
        QCOMPARE(moneyIn(path), 2222);
        QVERIFY(doc->IsModified());

        overwriteAnswer = true;
        // Accepted: the edits go to disk and the overwritten version becomes history[0], the
        // newest entry.
        QVERIFY(doc->OnSaveDocument());
        QCOMPARE(moneyIn(path), mine);
        QVERIFY(!doc->IsModified());
        const std::vector<HistoryEntry> history = BackupHistory(path).entries();
        QVERIFY(!history.empty());
        QCOMPARE(moneyIn(history[0].path), 2222);
    }

    void aVersionFromTheHistoryIsRestoredAndTheRestoreCanBeUndone()
    {
        const int32_t original = doc->save()->character(0)->money;
        editSomething(*doc);
        QVERIFY(doc->OnSaveDocument());
        editSomething(*doc);
        QVERIFY(doc->OnSaveDocument());
        const int32_t latest = doc->save()->character(0)->money;
        std::vector<HistoryEntry> history = BackupHistory(path).entries();
        // Each save keeps the state before it, so two saves give two entries, newest first.
        QCOMPARE(history.size(), size_t(2));

        CPreviousVersionsDlg dialog(qs(path));
        QCOMPARE(dialog.list()->topLevelItemCount(), 2);
        QVERIFY(dialog.list()->topLevelItem(1)->text(3).contains(QStringLiteral("первая")));
        QVERIFY(dialog.restoreButton()->isEnabled());

        // The last entry is the oldest, holding the money before either save.
        QString chosen = qs(history.back().path);
        // Hooks stand in for the version dialog and the discard question, so OnPreviousVersions
        // runs without a window.
        manager->chooseVersion = [&chosen] { return CVeskDocManager::VersionChoice{chosen}; };
        int discardQuestions = 0;
        manager->askToDiscard = [&discardQuestions](const QString&) {
            ++discardQuestions;
            return true;
        };
        editSomething(*doc);  // unsaved: the user is asked before it goes
        manager->OnPreviousVersions();
        // The restore asks once about the unsaved edit, then puts the old version both in memory
        // and on disk, leaving nothing modified.
        QCOMPARE(discardQuestions, 1);
        QCOMPARE(doc->save()->character(0)->money, original);
        QCOMPARE(moneyIn(path), original);
        QVERIFY(!doc->IsModified());

        // The restore itself keeps the state it replaced, so a third entry appears first and
        // restoring it undoes the restore.
        history = BackupHistory(path).entries();
        QCOMPARE(history.size(), size_t(3));
        QCOMPARE(moneyIn(history[0].path), latest);
        chosen = qs(history[0].path);
        manager->OnPreviousVersions();
        QCOMPARE(doc->save()->character(0)->money, latest);
        // The restore's own writes must raise no reload notice.
        QTest::qWait(400);
        QVERIFY(reloadQuestions.isEmpty());
    }

    void aDamagedVersionIsListedButCannotBeRestored()
    {
        editSomething(*doc);
        QVERIFY(doc->OnSaveDocument());
        const std::vector<HistoryEntry> history = BackupHistory(path).entries();
        QCOMPARE(history.size(), size_t(1));
        // The only history entry is overwritten with bytes that do not read as a save.
        writeBytes(history[0].path, "ErSx not a save");

        CPreviousVersionsDlg dialog(qs(path));
        QCOMPARE(dialog.list()->topLevelItemCount(), 1);
        QVERIFY(dialog.list()->topLevelItem(0)->text(3).contains(QStringLiteral("повреждена")));
        // Both buttons stay disabled and their clicks choose nothing.
        QVERIFY(!dialog.restoreButton()->isEnabled());
        QVERIFY(!dialog.compareButton()->isEnabled());
        dialog.restoreButton()->click();
        dialog.compareButton()->click();
        QVERIFY(dialog.chosenPath().isEmpty());
    }
};

QTEST_MAIN(DiskChangeTest)
#include "diskchange_test.moc"
