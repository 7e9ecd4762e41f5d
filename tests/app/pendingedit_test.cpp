// A cell of the variables page still being typed into when the user saves,
// closes the window or opens another save: the typed text must reach the
// model first, so that it is saved or at least offered for saving.
#include "apptestsupport.h"
#include "shippedcatalogue.h"
#include "dsave.h"
#include "dvar.h"
#include "mainframe.h"
#include "variablesproxy.h"
#include "variablestable.h"
#include "variablelistpage.h"
#include "veskdocmanager.h"
#include "vesksaveeditordoc.h"

#include <QAction>
#include <QLineEdit>
#include <QTabWidget>
#include <QtTest>

#include <memory>

namespace {
const char kTypedName[] = "typed_but_not_entered";
}

class PendingEditTest : public QObject {
    Q_OBJECT

    IsolatedSettings settingsStore;
    std::unique_ptr<ScratchDir> dir;
    std::string one, two;
    std::unique_ptr<CVeskSaveEditorDoc> doc;
    std::unique_ptr<CVeskDocManager> manager;
    std::unique_ptr<CMainFrame> frame;  // over the views layer's own pages
    QStringList questions;

    // Opens "one", shows the globals page and leaves an editor open on the
    // name of its first row with kTypedName typed in it.
    QLineEdit* typeIntoFirstName()
    {
        if (!manager->OpenDocumentFile(qs(one)))
            return nullptr;
        frame->show();
        frame->activateWindow();
        if (!QTest::qWaitForWindowActive(frame.get()))
            return nullptr;
        frame->outerStrip()->setCurrentIndex(CMainFrame::variablesTab);
        auto* page = dynamic_cast<CVariableListPage*>(frame->activeVariablesPage());
        if (!page)
            return nullptr;
        CVariablesTable* view = page->view();
        view->setFocus();
        view->setCurrentIndex(view->model()->index(0, CVariableListPage::nameColumn));
        QTest::keyClick(view, Qt::Key_F2);
        auto* edit = qobject_cast<QLineEdit*>(page->editor());
        if (!edit)
            return nullptr;
        edit->selectAll();
        QTest::keyClicks(edit, kTypedName);
        return edit;
    }

    bool savedFileHasTypedName() const
    {
        CVeskSaveEditorDoc reread(shippedCatalogue());
        reread.setErrorSink([](const QString&, const QString&) {});
        return reread.OnOpenDocument(qs(one)) && reread.save()->globalVars.find(kTypedName);
    }

private slots:
    void init()
    {
        dir = std::make_unique<ScratchDir>();
        one = dir->file("one.sav");
        two = dir->file("two.sav");
        writeSaveFile(one, 41, 1'600'000'000);
        writeSaveFile(two, 42, 1'600'000'000);
        doc = std::make_unique<CVeskSaveEditorDoc>(shippedCatalogue());
        manager = std::make_unique<CVeskDocManager>(*doc, qs(dir->path()));
        frame = std::make_unique<CMainFrame>();
        frame->attach(*doc, *manager);
        doc->setErrorSink([](const QString& text, const QString& reason) { QFAIL(qPrintable(text + " " + reason)); });
        questions.clear();
        manager->askToSave = [this](const QString& question) {
            questions << question;
            return QMessageBox::No;
        };
    }

    void cleanup()
    {
        frame.reset();
        manager.reset();
        doc.reset();
        dir.reset();
    }

    void theSaveCommandSavesTheTypedText()
    {
        QVERIFY(typeIntoFirstName());
        frame->commands().fileSave->trigger();
        QVERIFY(savedFileHasTypedName());
        QVERIFY(!doc->IsModified());
    }

    void ctrlSInTheEditorSavesTheTypedText()
    {
        QLineEdit* edit = typeIntoFirstName();
        QVERIFY(edit);
        QTest::keyClick(edit, Qt::Key_S, Qt::ControlModifier);
        QVERIFY(savedFileHasTypedName());
        QVERIFY(!doc->IsModified());
    }

    void closingOffersTheTypedTextForSaving()
    {
        QVERIFY(typeIntoFirstName());
        QVERIFY(frame->close());
        QCOMPARE(questions.size(), 1);
    }

    void openingAnotherSaveOffersTheTypedTextForSaving()
    {
        QVERIFY(typeIntoFirstName());
        QVERIFY(manager->OpenDocumentFile(qs(two)));
        QCOMPARE(questions.size(), 1);
        // The answer was "No": the new save is not taken for modified.
        QVERIFY(!doc->IsModified());
    }
};

QTEST_MAIN(PendingEditTest)
#include "pendingedit_test.moc"
