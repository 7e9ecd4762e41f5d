// The document and the open flow: opening, failed opens, saving with its
// backup, failed saves, the question before replacing a modified save, the
// recent-file list.
#include "shippedcatalogue.h"
#include "dsave.h"
#include "dvar.h"
#include "editorsuite.h"
#include "samplegen/broken.h"
#include "savefile.h"

#include <QAction>
#include <QMenu>
#include <QTabWidget>
#include <QtTest>

#include <memory>

namespace {

// setSaveFaultHook takes the capture-free failStep, so the step it fails is read from this global,
// which each test sets before installing the hook.
SaveStep gFailingStep = SaveStep::TempFile;
bool failStep(SaveStep step)
{
    return step == gFailingStep;
}

// One report through the error sink, text and reason kept apart so each can be checked.
struct Message {
    QString text;
    QString reason;
};

}  // namespace

// Lets SaveStep serve as a QTest data column.
Q_DECLARE_METATYPE(SaveStep)

class DocumentTest : public EditorSuite {
    Q_OBJECT

    std::vector<Message> messages;
    // Every askToSave question is recorded and gets answer back; Cancel unless a test sets
    // otherwise.
    QStringList questions;
    QMessageBox::StandardButton answer = QMessageBox::Cancel;
    // Counts file-name prompts; an empty promptAnswer acts as a prompt closed without a choice.
    int prompts = 0;
    QString promptAnswer;

    // one and two are valid saves; bad is built with no characters and does not load.
    std::string one, two, bad;

    std::string file(const std::string& name) const { return dir->file(name); }
    QString path(const std::string& p) const { return qs(p); }

    // The open must return the suite's document; the path is printed when it does not.
    void openOk(const std::string& p) { QVERIFY2(manager->OpenDocumentFile(path(p)) == doc.get(), p.c_str()); }

private slots:
    void init()
    {
        dir = std::make_unique<ScratchDir>();
        one = file("one.sav");
        two = file("two.sav");
        bad = file("bad.sav");
        writeSaveFile(one, 11, 1'600'000'000, aryanEastOptions());
        writeSaveFile(two, 12, 1'600'100'000);
        samplegen::writeFile(bad, samplegen::encode(samplegen::brokenSave(samplegen::Broken::NoCharacters, 13)).bytes);

        messages.clear();
        questions.clear();
        prompts = 0;
        promptAnswer.clear();
        wireEditor();
        doc->setErrorSink([this](const QString& text, const QString& reason) { messages.push_back({text, reason}); });
        manager->askToSave = [this](const QString& question) {
            questions << question;
            return answer;
        };
        // False when promptAnswer is empty, the case of a dialog closed without a choice.
        manager->promptFileName = [this](QString& fileName) {
            ++prompts;
            if (promptAnswer.isEmpty())
                return false;
            fileName = promptAnswer;
            return true;
        };
    }

    void cleanup()
    {
        // The fault hook is cleared first, so a failing-save test cannot make the next test's
        // saves fail.
        setSaveFaultHook(nullptr);
        unwireEditor();
        QSettings().clear();
        dir.reset();
    }

    void openingShowsTheShortDescriptionAndEditsMarkIt()
    {
        // With nothing open, Save is disabled; opening enables it.
        QVERIFY(!frame->commands().fileSave->isEnabled());
        openOk(one);
        QCOMPARE(doc->title(), QString::fromUtf8(kAryanEastTitle));
        QCOMPARE(frame->windowTitle(), QString::fromUtf8(kAryanEastTitle) + " - VeskSaveEditor");
        QVERIFY(frame->commands().fileSave->isEnabled());
        QVERIFY(messages.empty());

        editSomething(*doc);
        // An edit appends " *" to the document title, and the window title carries it before the
        // program name.
        QCOMPARE(doc->title(), QString::fromUtf8(kAryanEastTitle) + " *");
        QVERIFY(frame->windowTitle().startsWith(QString::fromUtf8(kAryanEastTitle) + " * - "));
    }

    void failedOpenKeepsSavePagesAndTitle_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("not a loadable save") << QStringLiteral("bad.sav");
        QTest::newRow("missing file") << QStringLiteral("gone.sav");
    }

    void failedOpenKeepsSavePagesAndTitle()
    {
        QFETCH(QString, target);
        openOk(one);
        editSomething(*doc);
        dSave* model = doc->save();
        const QString title = doc->title();
        const QString ownPath = doc->pathName();
        QWidget* firstPage = frame->partyStrip()->widget(0);
        // The live page count is kept so the check can show that the failed open made or destroyed
        // no page.
        const int alive = pages->log.alive;
        // No lets the open go ahead without saving the edit, so the failure itself must leave
        // model, title, path and pages as they were.
        answer = QMessageBox::No;

        QVERIFY(!manager->OpenDocumentFile(path(file(target.toStdString()))));
        QCOMPARE(int(messages.size()), 1);
        QCOMPARE(messages[0].text, QStringLiteral("Ошибка загрузки файла сохранения."));
        QVERIFY2(!messages[0].reason.isEmpty(), "the reason is offered beside the message");
        QCOMPARE(doc->save(), model);
        QCOMPARE(doc->title(), title);
        QCOMPARE(doc->pathName(), ownPath);
        QVERIFY(doc->IsModified());
        QCOMPARE(frame->partyStrip()->widget(0), firstPage);
        QCOMPARE(pages->log.alive, alive);
        // A path that failed to open is not added to the recent files.
        QVERIFY(!manager->recentFiles().files().contains(path(file(target.toStdString()))));

        // A good save after the failure replaces the old one normally.
        pages->forget();
        // answer is still No, so the edited save is dropped and two opens unmodified.
        openOk(two);
        QVERIFY(doc->save() != nullptr);
        QCOMPARE(doc->pathName(), path(two));
        QVERIFY(!doc->IsModified());
    }

    void saveWritesTheFileAndKeepsTheBackup()
    {
        openOk(one);
        // The bytes before the first save, which the backup must then hold.
        const std::string original = readBytes(one);
        dVar* var = doc->save()->globalVars.at(0);
        // The name is copied to look the variable up again in another model.
        const std::string name = var->name.c_str();
        var->setValue(4242);
        editSomething(*doc);

        frame->commands().fileSave->trigger();
        QVERIFY(messages.empty());
        QCOMPARE(doc->title(), QString::fromUtf8(kAryanEastTitle));
        QVERIFY(!doc->IsModified());
        // The backup sits beside the save under the same name with .bak.
        const std::string backup = file("one.bak");
        QCOMPARE(readBytes(backup), original);

        // The saved file reads back with the edit.
        {
            // A separate document reads the saved file; any error reported through its sink fails
            // the test.
            CVeskSaveEditorDoc reread(shippedCatalogue());
            reread.setErrorSink([](const QString&, const QString&) { QFAIL("the saved file does not read"); });
            QVERIFY(reread.OnOpenDocument(path(one)));
            QCOMPARE(reread.save()->globalVars.find(name.c_str())->value, 4242);
        }

        // A second save keeps only the state before it as the backup.
        const std::string afterFirst = readBytes(one);
        doc->save()->globalVars.find(name.c_str())->setValue(7);
        editSomething(*doc);
        QVERIFY(doc->OnSaveDocument());
        QCOMPARE(readBytes(backup), afterFirst);
    }

    void failedSaveReportsAndLeavesTheSaveIntact_data()
    {
        QTest::addColumn<SaveStep>("step");
        // One row per step of the save; a failure at any of them must leave the file on disk byte
        // for byte.
        QTest::newRow("temporary file") << SaveStep::TempFile;
        QTest::newRow("write") << SaveStep::Write;
        QTest::newRow("backup") << SaveStep::Backup;
        QTest::newRow("replace") << SaveStep::Replace;
    }

    void failedSaveReportsAndLeavesTheSaveIntact()
    {
        QFETCH(SaveStep, step);
        openOk(one);
        const std::string original = readBytes(one);
        doc->save()->globalVars.at(0)->setValue(99);
        editSomething(*doc);

        // The undo index and the clean index are taken before the failing save to show it changed
        // neither.
        const int index = doc->undoStack().index();
        const int cleanIndex = doc->undoStack().cleanIndex();
        gFailingStep = step;
        setSaveFaultHook(failStep);
        QVERIFY(!doc->OnSaveDocument());
        // The stack and its saved state stay as they were: undo still leads
        // back to the state of the file on disk.
        QCOMPARE(doc->undoStack().index(), index);
        QCOMPARE(doc->undoStack().cleanIndex(), cleanIndex);
        QCOMPARE(int(messages.size()), 1);
        QCOMPARE(messages[0].text,
                 QStringLiteral("Либо программист, либо пользователь - растяпа. Не удалось сохранить файл сейва."));
        QVERIFY(!messages[0].reason.isEmpty());
        QVERIFY(doc->IsModified());
        QVERIFY(doc->title().endsWith(" *"));
        QCOMPARE(readBytes(one), original);

        // Undo reaches the clean index and the document is unmodified, so the clean mark still
        // stands for the file on disk.
        doc->undo();
        QVERIFY(!doc->IsModified());
        doc->redo();
        QVERIFY(doc->IsModified());

        // Once the fault is gone the same edit saves.
        setSaveFaultHook(nullptr);
        QVERIFY(doc->OnSaveDocument());
        QVERIFY(!doc->IsModified());
    }

    // Without a sink the document shows its real message box: the reason
    // stands in the box's own text, below the message, not behind "details".
    void failureBoxShowsMessageAndReason_data()
    {
        QTest::addColumn<bool>("saving");
        QTest::addColumn<int>("broken");
        QTest::addColumn<QString>("reason");
        QTest::newRow("load: signature") << false << int(samplegen::Broken::BadSignature)
                                         << QStringLiteral("Файл не является сохранением игры: нет сигнатуры «ErSg».");
        QTest::newRow("load: variable list")
            << false << int(samplegen::Broken::VarListCut) << QStringLiteral("переменных не читается.");
        QTest::newRow("load: long title") << false << int(samplegen::Broken::Title64)
                                          << QStringLiteral("Текст в поле «название» слишком длинный: длина 64");
        // The save row fails at the backup step; its -1 is not read.
        QTest::newRow("save") << true << -1 << QStringLiteral("Не удаётся сохранить резервную копию ");
    }

    void failureBoxShowsMessageAndReason()
    {
        QFETCH(bool, saving);
        QFETCH(int, broken);
        QFETCH(QString, reason);
        if (saving) {
            openOk(one);
            editSomething(*doc);
            gFailingStep = SaveStep::Backup;
            setSaveFaultHook(failStep);
        } else {
            samplegen::writeFile(bad, samplegen::encode(samplegen::brokenSave(samplegen::Broken(broken), 13)).bytes);
        }
        // No sink, so the document shows its own message box.
        doc->setErrorSink(nullptr);
        QString shownText, shownDetails, title;
        int width = 0, titleWidth = 0;
        // The box comes once the open or save on the worker thread ended;
        // the event loop runs meanwhile.
        QTimer waitForBox;
        // A zero-interval timer checks the active modal widget on each turn of the event loop;
        // once a box appears it records the box, stops polling and accepts it so the blocking call
        // returns.
        connect(&waitForBox, &QTimer::timeout, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            waitForBox.stop();
            shownText = box->text();
            shownDetails = box->detailedText();
            title = box->windowTitle();
            width = box->width();
            titleWidth = box->fontMetrics().horizontalAdvance(title);
            box->accept();
        });
        waitForBox.start(0);
        QVERIFY(saving ? !doc->OnSaveDocument() : !doc->OnOpenDocument(path(bad)));
        const QString message = saving
            ? QStringLiteral("Либо программист, либо пользователь - растяпа. Не удалось сохранить файл сейва.")
            : QStringLiteral("Ошибка загрузки файла сохранения.");
        // The box text is the message, a blank line, then the reason.
        QVERIFY2(shownText.startsWith(message + QStringLiteral("\n\n")), qPrintable(shownText));
        QVERIFY2(shownText.contains(reason), qPrintable(shownText));
        // Reasons are sentences in Russian, not internal names.
        QVERIFY2(!shownText.contains(QStringLiteral("global")) && !shownText.contains(QStringLiteral("local")),
                 qPrintable(shownText));
        if (saving)
            QVERIFY2(shownText.contains(QString::fromStdString(dir->path())), qPrintable(shownText));
        QVERIFY(shownDetails.isEmpty());
        QCOMPARE(title, QStringLiteral("VeskSaveEditor"));
        // The box must be at least 100 px wider than its title's text, so the title is not cut.
        QVERIFY2(width > titleWidth + 100, qPrintable(QString::number(width)));
    }

    void modifiedSaveIsOfferedForSavingFirst_data()
    {
        QTest::addColumn<int>("reply");
        QTest::addColumn<bool>("opensOther");
        QTest::addColumn<bool>("savedFirst");
        // Cancel keeps the edited save open; No opens two without saving; Yes saves one, with its
        // backup, and then opens two.
        QTest::newRow("cancel") << int(QMessageBox::Cancel) << false << false;
        QTest::newRow("no") << int(QMessageBox::No) << true << false;
        QTest::newRow("yes") << int(QMessageBox::Yes) << true << true;
    }

    void modifiedSaveIsOfferedForSavingFirst()
    {
        QFETCH(int, reply);
        QFETCH(bool, opensOther);
        QFETCH(bool, savedFirst);
        openOk(one);
        const std::string original = readBytes(one);
        doc->save()->globalVars.at(0)->setValue(321);
        editSomething(*doc);
        dSave* model = doc->save();
        answer = QMessageBox::StandardButton(reply);

        // Opening another file while edited asks once, naming the open save's title.
        CVeskSaveEditorDoc* result = manager->OpenDocumentFile(path(two));
        QCOMPARE(questions.size(), 1);
        QVERIFY(questions[0].contains(QString::fromUtf8(kAryanEastTitle)));
        QCOMPARE(result != nullptr, opensOther);
        QCOMPARE(doc->pathName(), path(opensOther ? two : one));
        if (!opensOther) {
            QCOMPARE(doc->save(), model);
            QVERIFY(doc->title().endsWith(" *"));
        }
        // one.sav changes and one.bak appears only when the reply was Yes.
        QCOMPARE(readBytes(one) != original, savedFirst);
        QCOMPARE(fileExists(file("one.bak")), savedFirst);
    }

    void pickingTheOpenSaveKeepsItsEdits()
    {
        openOk(one);
        doc->save()->globalVars.at(0)->setValue(555);
        editSomething(*doc);
        dSave* model = doc->save();
        QWidget* firstPage = frame->partyStrip()->widget(0);

        // "/./" names the open file by another spelling; it is taken as the same file, so nothing
        // is asked and model, edit and pages are kept.
        promptAnswer = qs(dir->path() + "/./one.sav");
        frame->commands().fileOpen->trigger();
        QCOMPARE(prompts, 1);
        QVERIFY(questions.isEmpty());
        QCOMPARE(doc->save(), model);
        QCOMPARE(doc->save()->globalVars.at(0)->value, 555);
        QVERIFY(doc->title().endsWith(" *"));
        QCOMPARE(frame->partyStrip()->widget(0), firstPage);
    }

    void openCommandGoesThroughThePrompt()
    {
        // promptAnswer is empty, so the prompt returns no choice and no save opens.
        frame->commands().fileOpen->trigger();  // closed without a choice
        QCOMPARE(prompts, 1);
        QVERIFY(!doc->hasSave());

        promptAnswer = path(one);
        frame->commands().fileOpen->trigger();
        QCOMPARE(prompts, 2);
        QCOMPARE(doc->pathName(), path(one));
    }

    void recentFilesHoldFourAndOpenDirectly()
    {
        std::vector<std::string> files;
        // Five opens against a list of four: r0 drops out, and the list runs newest first.
        for (int i = 0; i < 5; ++i) {
            files.push_back(file("r" + std::to_string(i) + ".sav"));
            writeSaveFile(files.back(), 20 + i, 1'600'000'000 + i);
            openOk(files.back());
        }
        const QStringList expected{path(files[4]), path(files[3]), path(files[2]), path(files[1])};
        QCOMPARE(manager->recentFiles().files(), expected);
        // A fresh list read back from settings holds the same four paths.
        CRecentFileList stored;
        stored.read();
        QCOMPARE(stored.files(), expected);

        // The File menu offers them under the numbers 1 to 4.
        QStringList entries;
        // Recent entries are the menu actions whose text is "&" followed by a digit.
        for (QAction* a : frame->fileMenu()->actions())
            if (a->text().startsWith('&') && a->text().at(1).isDigit())
                entries << a->text();
        QCOMPARE(entries.size(), 4);
        QVERIFY(entries[3].startsWith("&4 ") && entries[3].endsWith("r1.sav"));

        pages->forget();
        // Entry 3 is r1.sav; it opens without a prompt, moves to the front, and the list stays at
        // four.
        manager->OnOpenRecentFile(3);
        QCOMPARE(prompts, 0);
        QCOMPARE(doc->pathName(), path(files[1]));
        QCOMPARE(manager->recentFiles().files().first(), path(files[1]));
        QCOMPARE(manager->recentFiles().files().size(), 4);
    }

    void closingAsksAboutUnsavedEdits()
    {
        openOk(one);
        editSomething(*doc);
        frame->show();
        answer = QMessageBox::Cancel;
        // Cancel keeps the window open; No closes it without saving, so no backup is written.
        QVERIFY(!frame->close());
        QCOMPARE(questions.size(), 1);
        QVERIFY(frame->isVisible());
        answer = QMessageBox::No;
        QVERIFY(frame->close());
        QVERIFY(!fileExists(file("one.bak")));
    }

    void newDocumentKeyLeavesTheSaveAlone()
    {
        openOk(one);
        editSomething(*doc);
        QAction* newCommand = frame->commands().fileNew;
        // The New command carries the standard New key, yet triggering it leaves the open save,
        // its edit and its path unchanged.
        QCOMPARE(newCommand->shortcut(), QKeySequence(QKeySequence::New));
        newCommand->trigger();
        QVERIFY(doc->hasSave());
        QVERIFY(doc->IsModified());
        QCOMPARE(doc->pathName(), path(one));
    }
};

QTEST_MAIN(DocumentTest)
#include "document_test.moc"
