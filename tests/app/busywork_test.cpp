// Opening and saving run on a worker thread: the window keeps processing
// events, refuses input meanwhile, an open can be stopped (the previous save
// and its edits stay), a save can be stopped before the replace, and
// closing the window during a save waits for it.
#include "shippedcatalogue.h"
#include "busyindicator.h"
#include "dsave.h"
#include "editorsuite.h"
#include "samplegen/save.h"

#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QWindow>
#include <QtTest>

#include <functional>

class BusyWorkTest : public EditorSuite {
    Q_OBJECT

    std::string small, large;
    QStringList errors;
    // Runs once each time the document starts an open or a save, from the
    // event loop that runs during it.
    std::function<void()> duringWork;

    int64_t firstMoney() const { return doc->save()->character(0)->money; }

    // A click on the Cancel button as the platform delivers it: to the
    // window, which hands it on to the widget under the pointer.
    void clickCancel()
    {
        QPushButton* cancel = frame->busyIndicator()->cancelButton();
        cancel->show();    // shown by itself only after half a second
        QTest::qWait(20);  // laid out in the status bar
        QWindow* window = frame->windowHandle();
        QVERIFY(window);
        QTest::mouseClick(window, Qt::LeftButton, {}, cancel->mapTo(frame.get(), cancel->rect().center()));
    }

private slots:
    void initTestCase()
    {
        dir = std::make_unique<ScratchDir>();
        small = dir->file("small.sav");
        large = dir->file("large.sav");
        writeSaveFile(small, 5, 1700000000);
        // Large enough that reading and writing it take many of the
        // worker's steps.
        samplegen::writeFile(large, samplegen::encode(samplegen::largeSave(9, 12, 3, 500, 3)).bytes);
    }

    void init()
    {
        wireEditor();
        errors.clear();
        doc->setErrorSink([this](const QString& text, const QString& reason) { errors << text + reason; });
        manager->askToSave = [](const QString&) { return QMessageBox::No; };
        duringWork = nullptr;
        connect(doc.get(), &CVeskSaveEditorDoc::busyChanged, this, [this](bool busy) {
            if (busy && duringWork)
                QTimer::singleShot(0, this, [this] {
                    if (duringWork)
                        duringWork();
                });
        });
        frame->show();
    }

    void cleanup() { unwireEditor(); }

    void theWindowProcessesEventsDuringOpenAndSave()
    {
        int ticksWhileBusy = 0;
        QTimer probe;
        connect(&probe, &QTimer::timeout, this, [&] { ticksWhileBusy += doc->isBusy() ? 1 : 0; });
        probe.start(1);
        int clicks = 0;
        QPushButton other(frame.get());
        connect(&other, &QPushButton::clicked, this, [&] { ++clicks; });
        other.show();
        QLineEdit field(frame.get());
        field.move(0, 200);
        field.show();
        field.setFocus();
        duringWork = [&] {
            QVERIFY(doc->isBusy());
            QCOMPARE(QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor,
                     Qt::BusyCursor);
            QVERIFY(frame->statusBar()->currentMessage().endsWith(QStringLiteral("…")));
            // Input is refused meanwhile, clicks and keys alike.
            QTest::mouseClick(&other, Qt::LeftButton);
            for (char c : {'t', 'y', 'p', 'e', 'd'})
                QTest::keyClick(frame->windowHandle(), c);
        };

        QVERIFY(manager->OpenDocumentFile(qs(large)) == doc.get());
        QVERIFY2(ticksWhileBusy > 0, "no event was processed during the open");
        QCOMPARE(clicks, 0);
        QVERIFY(!doc->isBusy());
        QVERIFY(!QApplication::overrideCursor());

        editSomething(*doc);
        const int64_t money = firstMoney();
        ticksWhileBusy = 0;
        QVERIFY(doc->OnSaveDocument());
        QVERIFY2(ticksWhileBusy > 0, "no event was processed during the save");
        QCOMPARE(clicks, 0);
        QCOMPARE(field.text(), QString());
        QVERIFY(!doc->IsModified());
        QVERIFY(errors.isEmpty());
        QVERIFY(!frame->busyIndicator()->progressBar()->isVisible());

        // Input reaches the window again.
        QTest::mouseClick(&other, Qt::LeftButton);
        QCOMPARE(clicks, 1);
        dSave back(rPath(large.c_str()), 0);
        QVERIFY(back.LoadFile(shippedCatalogue()));
        QCOMPARE(back.character(0)->money, money);
    }

    void aStoppedOpenKeepsThePreviousSaveAndItsEdits_data()
    {
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("cancel button") << false;
        QTest::newRow("escape") << true;
    }

    void aStoppedOpenKeepsThePreviousSaveAndItsEdits()
    {
        QFETCH(bool, byEscape);
        QVERIFY(manager->OpenDocumentFile(qs(small)) == doc.get());
        editSomething(*doc);
        const int64_t money = firstMoney();
        dSave* model = doc->save();
        int modelsReplaced = 0;
        connect(doc.get(), &CVeskSaveEditorDoc::modelReplaced, this, [&] { ++modelsReplaced; });
        duringWork = [&] {
            if (byEscape)
                QTest::keyClick(frame.get(), Qt::Key_Escape);
            else
                clickCancel();
        };

        QVERIFY(manager->OpenDocumentFile(qs(large)) == nullptr);
        QVERIFY(doc->lastWorkCancelled());
        QCOMPARE(doc->save(), model);
        QCOMPARE(modelsReplaced, 0);
        QCOMPARE(doc->pathName(), qs(small));
        QVERIFY(doc->IsModified());
        QCOMPARE(firstMoney(), money);
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
        // The stopped file stays in the recent list: it did not fail.
        QVERIFY(manager->recentFiles().files().contains(qs(large)));
        QVERIFY2(frame->statusBar()->currentMessage().contains(QStringLiteral("Загрузка отменена")),
                 qPrintable(frame->statusBar()->currentMessage()));
        // The edits still save.
        duringWork = nullptr;
        QVERIFY(doc->OnSaveDocument());
    }

    // Cancel pressed when the reading is all but done, too late for the
    // worker to notice: the open still stops before its model replaces the
    // one shown.
    void aCancelJustBeforeTheModelIsShownIsHonoured()
    {
        QVERIFY(manager->OpenDocumentFile(qs(small)) == doc.get());
        dSave* model = doc->save();
        duringWork = [&] {
            const SaveProgress* progress = doc->busyProgress();
            QVERIFY(progress);
            // Late in the reading, or after it when the wait runs out: either
            // way the Cancel must win.
            QTest::qWaitFor([&] { return progress->total() > 0 && progress->done() * 10 >= progress->total() * 9; },
                            3000);
            QTest::qWait(50);
            QVERIFY(doc->cancelBusyWork());
        };
        QVERIFY(manager->OpenDocumentFile(qs(large)) == nullptr);
        QVERIFY(doc->lastWorkCancelled());
        QCOMPARE(doc->save(), model);
        QCOMPARE(doc->pathName(), qs(small));
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
    }

    // The Cancel button stops a save when it is clicked as a player clicks it.
    void aClickOnCancelStopsASave()
    {
        QVERIFY(manager->OpenDocumentFile(qs(large)) == doc.get());
        QFile file(qs(large));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();
        editSomething(*doc);
        duringWork = [&] { clickCancel(); };
        QVERIFY(!doc->OnSaveDocument());
        QVERIFY(doc->lastWorkCancelled());
        QVERIFY(doc->IsModified());
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll() == before);
        // Windows refuses to replace a file held open without delete sharing.
        file.close();
        QVERIFY2(frame->statusBar()->currentMessage().contains(QStringLiteral("Сохранение отменено")),
                 qPrintable(frame->statusBar()->currentMessage()));
        // Saved to the end, the status bar says so.
        duringWork = nullptr;
        QVERIFY(doc->OnSaveDocument());
        QVERIFY2(frame->statusBar()->currentMessage().startsWith(QStringLiteral("Сохранено: ")),
                 qPrintable(frame->statusBar()->currentMessage()));
    }

    void aSaveStopsBeforeTheReplaceWithNothingChanged()
    {
        QVERIFY(manager->OpenDocumentFile(qs(large)) == doc.get());
        const QByteArray before = [&] {
            QFile f(qs(large));
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        const QStringList filesBefore = QDir(qs(dir->path())).entryList(QDir::Files);
        editSomething(*doc);
        duringWork = [&] { QVERIFY(doc->cancelBusyWork()); };
        QVERIFY(!doc->OnSaveDocument());
        QVERIFY(doc->lastWorkCancelled());
        QVERIFY(doc->IsModified());
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
        QFile after(qs(large));
        QVERIFY(after.open(QIODevice::ReadOnly));
        QVERIFY(after.readAll() == before);
        QCOMPARE(QDir(qs(dir->path())).entryList(QDir::Files), filesBefore);
    }

    // Closing during an open stops the open (nothing to wait for) and then
    // closes as usual.
    void closingDuringAnOpenStopsItAndCloses()
    {
        QVERIFY(manager->OpenDocumentFile(qs(small)) == doc.get());
        bool closedAtOnce = true;
        duringWork = [&] { closedAtOnce = frame->close(); };
        QVERIFY(manager->OpenDocumentFile(qs(large)) == nullptr);
        QVERIFY(!closedAtOnce);
        QVERIFY(doc->lastWorkCancelled());
        QCOMPARE(doc->pathName(), qs(small));
        QTRY_VERIFY(!frame->isVisible());
    }

    void closingDuringASaveWaitsForIt()
    {
        QVERIFY(manager->OpenDocumentFile(qs(large)) == doc.get());
        editSomething(*doc);
        const int64_t money = firstMoney();
        bool closedAtOnce = true;
        QString notice;
        duringWork = [&] {
            closedAtOnce = frame->close();
            notice = frame->statusBar()->currentMessage();
        };
        QVERIFY(doc->OnSaveDocument());
        QVERIFY(!closedAtOnce);
        QVERIFY2(notice.contains(QStringLiteral("закроется")), qPrintable(notice));
        // The window closes by itself once the save ended.
        QTRY_VERIFY(!frame->isVisible());
        dSave back(rPath(large.c_str()), 0);
        QVERIFY(back.LoadFile(shippedCatalogue()));
        QCOMPARE(back.character(0)->money, money);
    }
};

QTEST_MAIN(BusyWorkTest)
#include "busywork_test.moc"
