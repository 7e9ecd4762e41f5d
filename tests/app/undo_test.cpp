// Undo and redo in the editor as a user meets them: the Edit menu and the
// toolbar with the command's text, the title's " *" following the saved
// state, the keys of a focused text field, the Delete key on the variables
// page, and a load that empties the stack (nothing of the old model is
// touched afterwards).
#include "charactersheet.h"
#include "shippedcatalogue.h"
#include "characterfields.h"
#include "dsave.h"
#include "dvar.h"
#include "editorsuite.h"
#include "gametext.h"
#include "modeltext.h"
#include "numberfield.h"
#include "variablesproxy.h"
#include "variablestable.h"
#include "variablelistpage.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolBar>
#include <QtTest>

#include <memory>

class UndoTest : public QObject {
    Q_OBJECT

    IsolatedSettings settingsStore;
    std::unique_ptr<ScratchDir> dir;
    std::unique_ptr<CVeskSaveEditorDoc> doc;
    std::unique_ptr<CVeskDocManager> manager;
    std::unique_ptr<CMainFrame> frame;  // with the views layer's own pages
    std::string one, two;
    QStringList errors;

    QAction* undoAction() const { return frame->commands().editUndo; }
    QAction* redoAction() const { return frame->commands().editRedo; }
    bool titleMarked() const { return frame->windowTitle().contains(QStringLiteral(" * - ")); }
    CCharacterSheet* sheet() const { return qobject_cast<CCharacterSheet*>(frame->partyStrip()->widget(0)); }
    CVariableListPage* globalsPage() const
    {
        return qobject_cast<CVariableListPage*>(frame->variablesStrip()->widget(0));
    }
    dPers& hero() const { return *doc->save()->character(0); }

    void open(const std::string& path) { QVERIFY(manager->OpenDocumentFile(qs(path)) == doc.get()); }
    void show()
    {
        frame->show();
        frame->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(frame.get()));
    }
    // Types text into a field that has the focus, replacing what it held.
    static void retype(QWidget* field, const QString& text)
    {
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, text);
    }
    // Opens the editor on the value cell of a variable of the globals page.
    QLineEdit* editValue(const dVar* var)
    {
        CVariableListPage* page = globalsPage();
        const QModelIndex cell = page->rows().indexOf(var, CVariableListPage::valueColumn);
        if (!cell.isValid())
            return nullptr;
        page->view()->setFocus();
        page->view()->setCurrentIndex(cell);
        QTest::keyClick(page->view(), Qt::Key_F2);
        return qobject_cast<QLineEdit*>(page->editor());
    }
    // The first global variable that is a string.
    dVar* stringVariable() const
    {
        for (uint32_t i = 0; i < doc->save()->globalVars.count(); ++i)
            if (!doc->save()->globalVars.at(i)->isNumber())
                return doc->save()->globalVars.at(i);
        return nullptr;
    }

private slots:
    void init()
    {
        dir = std::make_unique<ScratchDir>();
        one = dir->file("one.sav");
        two = dir->file("two.sav");
        writeSaveFile(one, 41, 1'600'000'000, aryanEastOptions());
        writeSaveFile(two, 42, 1'600'000'000);
        errors.clear();
        doc = std::make_unique<CVeskSaveEditorDoc>(shippedCatalogue());
        doc->setErrorSink([this](const QString& text, const QString& reason) { errors << text + " " + reason; });
        manager = std::make_unique<CVeskDocManager>(*doc, qs(dir->path()));
        manager->askToSave = [](const QString&) { return QMessageBox::No; };
        frame = std::make_unique<CMainFrame>();
        frame->attach(*doc, *manager);
        open(one);
    }

    void cleanup()
    {
        frame.reset();
        manager.reset();
        doc.reset();
        dir.reset();
        QVERIFY(errors.isEmpty());
    }

    // The actions name the command they undo or redo; undoing back to the
    // saved state clears the title's " *", leaving it sets it again.
    void actionsNameTheCommandAndTheTitleFollowsTheSavedState()
    {
        show();
        QVERIFY(!undoAction()->isEnabled());
        QCOMPARE(undoAction()->text(), QStringLiteral("Отменить"));
        const uint32_t money = characterFieldValue(hero(), cfMoney);
        retype(sheet()->generalField(persMoney), "50000");
        const QString edit = QStringLiteral("%1: деньги %2 → 50000").arg(gameToQt(hero().name)).arg(money);
        QCOMPARE(undoAction()->text(), QStringLiteral("Отменить: ") + edit);
        QCOMPARE(undoAction()->toolTip(), QStringLiteral("Отменить: ") + edit);
        QVERIFY(titleMarked());

        undoAction()->trigger();
        QCOMPARE(characterFieldValue(hero(), cfMoney), money);
        QCOMPARE(sheet()->generalField(persMoney)->text(), QString::number(money));
        QVERIFY(!titleMarked());
        QVERIFY(!doc->IsModified());
        QVERIFY(!undoAction()->isEnabled());
        QCOMPARE(redoAction()->text(), QStringLiteral("Повторить: ") + edit);

        redoAction()->trigger();
        QCOMPARE(hero().money, 50000);
        QVERIFY(titleMarked());

        // After a save the saved state is the one without " *".
        QVERIFY(doc->OnSaveDocument());
        QVERIFY(!titleMarked());
        undoAction()->trigger();
        QVERIFY(titleMarked());
        redoAction()->trigger();
        QVERIFY(!titleMarked());
    }

    // Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y reach the stack when no text field
    // has the focus.
    void keysUndoAndRedo()
    {
        show();
        frame->outerStrip()->setCurrentIndex(CMainFrame::partyTab);
        QCheckBox* box = sheet()->traitBox(3);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Space);
        QCOMPARE(hero().traits[3], uint8_t(box->isChecked()));
        const uint8_t toggled = hero().traits[3];
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(hero().traits[3], uint8_t(!toggled));
        QCOMPARE(box->isChecked(), !toggled);
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(hero().traits[3], toggled);
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(hero().traits[3], toggled);
    }

    // While a text field or a cell editor has the focus, Ctrl+Z and Delete
    // work on its text, not on the model's history or the variable.
    void aFocusedTextFieldKeepsItsKeys()
    {
        show();
        QCheckBox* box = sheet()->traitBox(0);
        box->click();  // something on the stack that Ctrl+Z must not undo
        const bool checked = box->isChecked();
        const int commands = doc->undoStack().count();
        CNumberField* level = sheet()->generalField(persLevel);
        const QString before = level->text();
        level->setFocus();
        QTest::keyClick(level, Qt::Key_End);
        QTest::keyClick(level, Qt::Key_7);
        QCOMPARE(level->text(), before + "7");
        QTest::keyClick(level, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(level->text(), before);
        QCOMPARE(QString::number(characterFieldValue(hero(), cfLevel)), before);
        QCOMPARE(box->isChecked(), checked);
        QCOMPARE(doc->undoStack().count(), commands);

        frame->outerStrip()->setCurrentIndex(CMainFrame::variablesTab);
        dVar* var = stringVariable();
        QVERIFY(var);
        const uint32_t count = doc->save()->globalVars.count();
        QLineEdit* editor = editValue(var);
        QVERIFY(editor);
        editor->setFocus();
        editor->setText(QStringLiteral("abc"));
        QTest::keyClick(editor, Qt::Key_Home);
        QTest::keyClick(editor, Qt::Key_Delete);
        QCOMPARE(editor->text(), QStringLiteral("bc"));
        QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(editor->text(), QStringLiteral("abc"));
        QCOMPARE(doc->save()->globalVars.count(), count);
        QCOMPARE(doc->undoStack().count(), commands);
        QTest::keyClick(editor, Qt::Key_Escape);
    }

    // Undo from the toolbar while a cell editor is open: the typed text
    // becomes a command first and that command is undone, as one step.
    void undoWhileTypingCommitsFirst()
    {
        show();
        frame->outerStrip()->setCurrentIndex(CMainFrame::variablesTab);
        dVar* var = stringVariable();
        QVERIFY(var);
        const rString original = var->valueText;
        QLineEdit* editor = editValue(var);
        QVERIFY(editor);
        editor->setText(QStringLiteral("typed"));
        QToolBar* bar = frame->toolBar();
        // Nothing is on the stack yet, but the typed text is an edit to undo.
        QVERIFY(!doc->undoStack().canUndo());
        QVERIFY(undoAction()->isEnabled());
        undoAction()->trigger();
        QVERIFY(!globalsPage()->editor());
        QVERIFY(var->valueText == original);
        QVERIFY(!doc->IsModified());
        QVERIFY(bar->actions().contains(undoAction()));
        redoAction()->trigger();
        QCOMPARE(gameToQt(var->valueText), QStringLiteral("typed"));
    }

    // The Delete key deletes the selected variable; undo brings it back.
    void deleteKeyDeletesTheSelectedVariable()
    {
        show();
        frame->outerStrip()->setCurrentIndex(CMainFrame::variablesTab);
        CVariableListPage* page = globalsPage();
        CVariablesTable* view = page->view();
        // Focus selects the first row; the arrow key the second, as a user would.
        page->setFocus();
        QVERIFY(QTest::qWaitFor([&] { return !page->selectedVariables().empty(); }, 1000));
        QTest::keyClick(view, Qt::Key_Down);
        QCOMPARE(page->selectedVariables().size(), size_t(1));
        dVar* var = page->selectedVariables().front();
        QCOMPARE(var, page->variableOfRow(1));
        const std::string name = var->name.c_str();
        const std::string before = modelText(*doc->save());
        QVERIFY(frame->commands().deleteVariable->isEnabled());
        QVERIFY(view->hasFocus());
        QTest::keyClick(view, Qt::Key_Delete);
        QVERIFY(!doc->save()->globalVars.find(name.c_str()));
        QVERIFY(titleMarked());
        QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(doc->save()->globalVars.find(name.c_str()), var);
        QCOMPARE(modelText(*doc->save()), before);
        QCOMPARE(page->variableOfRow(1), var);
        QVERIFY(!titleMarked());
    }

    // A load empties the stack: nothing is left that points into the old
    // model, and undo and redo do nothing (run under ASan, this shows that
    // no freed data is touched).
    void aLoadEmptiesTheStack()
    {
        sheet()->traitBox(1)->click();
        doc->deleteVariable(doc->save()->globalVars, *doc->save()->globalVars.at(0));
        doc->undo();  // the deleted variable is owned by the stack's command now and back in the list
        doc->redo();  // and out of it again, held by the command
        QVERIFY(undoAction()->isEnabled());

        open(two);
        QVERIFY(!doc->undoStack().canUndo());
        QVERIFY(!doc->undoStack().canRedo());
        QVERIFY(!undoAction()->isEnabled());
        QVERIFY(!doc->IsModified());
        QVERIFY(!titleMarked());
        const std::string fresh = modelText(*doc->save());
        undoAction()->trigger();
        redoAction()->trigger();
        doc->undo();
        doc->redo();
        QCOMPARE(modelText(*doc->save()), fresh);

        // Edits of the new model undo as usual.
        sheet()->traitBox(2)->click();
        doc->undo();
        QCOMPARE(modelText(*doc->save()), fresh);
        doc->redo();
        QVERIFY(doc->IsModified());
    }
};

QTEST_MAIN(UndoTest)
#include "undo_test.moc"
