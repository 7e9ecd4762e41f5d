// The editor changes only what the player changed, driven by keys and clicks
// as a player drives it: keys typed on one page never reach a page out of
// sight, a cell editor does not outlive its page or its model, a variable
// cannot be renamed to nothing, Ctrl+Z after Tab undoes the field just left,
// and Delete takes every selected row as one step to undo.
#include "charactersheet.h"
#include "characterfields.h"
#include "citypage.h"
#include "dsave.h"
#include "dvar.h"
#include "editorsuite.h"
#include "gametext.h"
#include "locationbutton.h"
#include "modeltext.h"
#include "numberfield.h"
#include "variablesproxy.h"
#include "variablestable.h"
#include "shippedcatalogue.h"
#include "variablefilterbar.h"
#include "variablelistpage.h"
#include "variablesui.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>
#include <QUndoStack>
#include <QWindow>
#include <QtTest>

#include <memory>
#include <set>
#include <string>

// Takes the variables pages' messages instead of a modal box, so that a
// refusal shows as a failure, not as a test that waits for a click.
struct RecordingUi : CVariablesUi {
    QStringList messages;
    void message(QWidget*, QMessageBox::Icon, const QString& text) override { messages << text; }
    void beep() override {}
    void status(QWidget*, const QString& text) override { messages << text; }
};

class PlayerInputTest : public QObject {
    Q_OBJECT

    IsolatedSettings settingsStore;
    std::unique_ptr<ScratchDir> dir;
    std::unique_ptr<CVeskSaveEditorDoc> doc;
    std::unique_ptr<CVeskDocManager> manager;
    std::unique_ptr<CMainFrame> frame;  // with the views layer's own pages
    std::string path;
    QStringList errors;

    CCharacterSheet* sheet() const { return qobject_cast<CCharacterSheet*>(frame->partyStrip()->widget(0)); }
    CVariableListPage* globalsPage() const
    {
        return qobject_cast<CVariableListPage*>(frame->variablesStrip()->widget(0));
    }
    CVariablesTable& globals() const { return *globalsPage()->view(); }
    dVarList& globalVars() const { return doc->save()->globalVars; }

    // Keys and clicks go where the platform sends them: to the window, which
    // hands a key to its focus widget (or an open menu) and a click to the
    // widget under the pointer, past the application's event filters.
    QWindow* window() const { return frame->windowHandle(); }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(window(), key, modifiers); }
    void type(const QString& text)
    {
        for (const QChar c : text)
            QTest::keyClick(window(), char(c.toLatin1()));
    }
    void clickAt(QWidget* widget, QPoint point, Qt::KeyboardModifiers modifiers = {}, int delay = -1)
    {
        QTest::mouseClick(window(), Qt::LeftButton, modifiers, widget->mapTo(frame.get(), point), delay);
    }
    void click(QWidget* widget) { clickAt(widget, widget->rect().center()); }
    void clickTab(QTabWidget* strip, int index)
    {
        QTabBar* bar = strip->tabBar();
        clickAt(bar, bar->tabRect(index).center());
    }
    // A click on a cell of a row of the globals page.
    void clickCell(int row, int column, Qt::KeyboardModifiers modifiers = {}, int delay = -1)
    {
        CVariablesTable& view = globals();
        const QRect cell = view.visualRect(view.model()->index(row, column));
        QVERIFY(cell.isValid());
        clickAt(view.viewport(), cell.center(), modifiers, delay);
    }
    dVar* varOfRow(int row) const { return globalsPage()->variableOfRow(row); }
    QWidget* editor() const { return globalsPage()->editor(); }
    std::set<std::string> globalNames() const
    {
        std::set<std::string> names;
        for (uint32_t i = 0; i < globalVars().count(); ++i)
            names.insert(globalVars().at(i)->name.c_str());
        return names;
    }
    // The steps done since the stack stood at index from.
    QStringList stepsSince(int from) const
    {
        QStringList texts;
        for (int i = from; i < doc->undoStack().index(); ++i)
            texts << doc->undoStack().text(i);
        return texts;
    }
    // The rows that look selected: the view paints its selection.
    int rowsMarkedSelected() const { return int(globals().selectionModel()->selectedRows().size()); }

private slots:
    void init()
    {
        dir = std::make_unique<ScratchDir>();
        path = dir->file("slot.sav");
        writeSaveFile(path, 41, 1'600'000'000, aryanEastOptions());
        errors.clear();
        doc = std::make_unique<CVeskSaveEditorDoc>(shippedCatalogue());
        doc->setErrorSink([this](const QString& text, const QString& reason) { errors << text + " " + reason; });
        manager = std::make_unique<CVeskDocManager>(*doc, qs(dir->path()));
        manager->askToSave = [](const QString&) { return QMessageBox::No; };
        frame = std::make_unique<CMainFrame>();
        frame->attach(*doc, *manager);
        QVERIFY(manager->OpenDocumentFile(qs(path)) == doc.get());
        frame->resize(1024, 700);
        frame->show();
        frame->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(frame.get()));
    }

    void cleanup()
    {
        frame.reset();
        manager.reset();
        doc.reset();
        dir.reset();
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
    }

    // Filter, edits, a delete and its undo on the variables page; then keys
    // on the locations tab. Those keys change only what the locations page's
    // focused controls do with Space: districts, each a step of its own in
    // the Edit menu. No variable is renamed or deleted by them.
    void keysOnTheLocationsTabReachOnlyItsControls()
    {
        RecordingUi ui;
        for (int page = 0; page < frame->variablesStrip()->count(); ++page)
            qobject_cast<CVariableListPage*>(frame->variablesStrip()->widget(page))->SetUi(&ui);
        clickTab(frame->outerStrip(), CMainFrame::variablesTab);
        CVariableFilterBar& filter = globalsPage()->FilterBar();
        QLineEdit* filterBox = filter.findChild<QLineEdit*>();
        QVERIFY(filterBox);
        click(filterBox);
        type(QStringLiteral("zzz"));
        press(Qt::Key_Escape);
        QCOMPARE(filterBox->text(), QString());
        QVERIFY(globals().model()->rowCount() > 8);
        clickCell(2, CVariableListPage::nameColumn);
        type(QStringLiteral("timer"));
        clickCell(5, CVariableListPage::nameColumn);
        press(Qt::Key_Escape);
        clickCell(8, CVariableListPage::nameColumn);
        press(Qt::Key_Delete);
        // The Edit menu opened with the mouse and closed with Esc, then Ctrl+Z.
        QMenuBar* bar = frame->menuBar();
        clickAt(bar, bar->actionGeometry(frame->editMenu()->menuAction()).center());
        QTRY_VERIFY(frame->editMenu()->isVisible());
        press(Qt::Key_Escape);
        QTRY_VERIFY(!frame->editMenu()->isVisible());
        press(Qt::Key_Z, Qt::ControlModifier);

        const std::set<std::string> namesBefore = globalNames();
        const std::string localsBefore = [&] {
            std::string text;
            for (uint32_t i = 0; i < doc->save()->localVars.count(); ++i)
                text += std::string(doc->save()->localVars.at(i)->name.c_str()) + "\n";
            return text;
        }();
        const int firstCommand = doc->undoStack().index();

        clickTab(frame->outerStrip(), CMainFrame::locationsTab);
        int city = 0;
        while (city < frame->locationsStrip()->count()
               && !qobject_cast<CCityPage*>(frame->locationsStrip()->widget(city)))
            ++city;
        QVERIFY(city < frame->locationsStrip()->count());
        clickTab(frame->locationsStrip(), city);
        // Each Space on a district button is one step of its own.
        int districtPresses = 0;
        auto pressAll = [&](std::initializer_list<Qt::Key> keys) {
            for (Qt::Key key : keys) {
                if (key == Qt::Key_Space && qobject_cast<CLocationButton*>(QApplication::focusWidget()))
                    ++districtPresses;
                press(key);
            }
        };
        pressAll({Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Space, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab,
                  Qt::Key_Tab, Qt::Key_Tab});
        clickTab(frame->locationsStrip(), city);
        pressAll({Qt::Key_Tab, Qt::Key_Space, Qt::Key_Tab, Qt::Key_Space});
        QVERIFY(districtPresses > 0);

        QVERIFY(!editor());
        QVERIFY2(ui.messages.isEmpty(), qPrintable(ui.messages.join('\n')));
        // Nothing renamed or deleted: the names are those before, plus any
        // district variable a Space created.
        const std::set<std::string> namesAfter = globalNames();
        for (const std::string& name : namesBefore)
            QVERIFY2(namesAfter.count(name), name.c_str());
        for (const std::string& name : namesAfter)
            QVERIFY2(namesBefore.count(name) || name.rfind("global_disabled_", 0) == 0, name.c_str());
        for (const std::string& name : namesAfter)
            QVERIFY(!name.empty());
        std::string localsAfter;
        for (uint32_t i = 0; i < doc->save()->localVars.count(); ++i)
            localsAfter += std::string(doc->save()->localVars.at(i)->name.c_str()) + "\n";
        QCOMPARE(localsAfter, localsBefore);
        // Every step since is a district's, named in the Edit menu.
        const QStringList steps = stepsSince(firstCommand);
        QCOMPARE(steps.size(), districtPresses);
        for (const QString& step : steps)
            QVERIFY2(step.contains(QStringLiteral("доступно")) || step.contains(QStringLiteral("НЕДОСТУПНО")),
                     qPrintable(step));
        QCOMPARE(frame->commands().editUndo->text(), QStringLiteral("Отменить: ") + steps.last());
    }

    // A cell editor left open when its page goes out of sight is taken in at
    // once, as when its focus goes elsewhere; the keys typed afterwards on
    // another page never reach the list.
    void aCellEditorEndsWhenItsPageIsLeft()
    {
        clickTab(frame->outerStrip(), CMainFrame::variablesTab);
        clickCell(1, CVariableListPage::valueColumn);
        dVar* var = varOfRow(1);
        const std::string name = var->name.c_str();
        type(QStringLiteral("7"));
        QVERIFY(editor());
        clickTab(frame->outerStrip(), CMainFrame::partyTab);
        QVERIFY(!editor());
        QVERIFY(globalVars().find(name.c_str()));
        const int steps = doc->undoStack().count();
        // Keys on the sheet stay on the sheet.
        for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Space, Qt::Key_Backspace, Qt::Key_Return, Qt::Key_Tab})
            press(key);
        QVERIFY(globalVars().find(name.c_str()));
        for (int i = steps; i < doc->undoStack().count(); ++i)
            QVERIFY2(!doc->undoStack().text(i).contains(gameToQt(var->name)), qPrintable(doc->undoStack().text(i)));
    }

    // An editor open when the model under it is replaced (the save read
    // again) is cancelled, not taken into the new model.
    void aCellEditorIsCancelledWhenTheSaveIsReadAgain()
    {
        clickTab(frame->outerStrip(), CMainFrame::variablesTab);
        clickCell(1, CVariableListPage::nameColumn);
        type(QStringLiteral("typed_into_the_old_model"));
        QVERIFY(editor());
        QPointer<CVariableListPage> oldPage = globalsPage();
        QVERIFY(doc->OnOpenDocument(qs(path)));
        QVERIFY(oldPage.isNull() || !oldPage->editor());
        QVERIFY(!editor());
        QVERIFY(!globalVars().find("typed_into_the_old_model"));
        QVERIFY(!doc->IsModified());
        QCOMPARE(doc->undoStack().count(), 0);
    }

    // An empty or blank name typed in place is refused with the reason, and
    // the file saved afterwards still holds the old name.
    void anEmptyNameIsRefusedInPlace_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("empty") << QString();
        QTest::newRow("blank") << QStringLiteral("   ");
    }

    void anEmptyNameIsRefusedInPlace()
    {
        QFETCH(QString, typed);
        QString shown;
        globalsPage()->SetUi(nullptr);
        clickTab(frame->outerStrip(), CMainFrame::variablesTab);
        dVar* var = varOfRow(3);
        const std::string name = var->name.c_str();
        // A slow double click opens the name's editor.
        clickCell(3, CVariableListPage::nameColumn);
        clickCell(3, CVariableListPage::nameColumn, {}, QApplication::doubleClickInterval() + 50);
        // The second click edits once no double click can follow it.
        QTRY_VERIFY(qobject_cast<QLineEdit*>(editor()));
        // The refusal comes as a message box: answered as the player would.
        QTimer answer;
        connect(&answer, &QTimer::timeout, this, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                answer.stop();
                shown = box->text();
                QTest::keyClick(box, Qt::Key_Return);
            }
        });
        answer.start(20);
        press(Qt::Key_A, Qt::ControlModifier);
        press(Qt::Key_Backspace);
        type(typed);
        press(Qt::Key_Return);
        QTRY_VERIFY(!shown.isEmpty());
        QVERIFY2(shown.contains(QStringLiteral("Имя переменной не может быть пустым.")), qPrintable(shown));
        QCOMPARE(var->name.c_str(), name);
        QCOMPARE(doc->undoStack().count(), 0);
        QVERIFY(doc->OnSaveDocument());
        std::unique_ptr<dSave> back = readModel(path);
        QVERIFY(back);
        QVERIFY(back->globalVars.find(name.c_str()));
        QVERIFY(!back->globalVars.find(""));
    }

    // Ctrl+Z after Tab undoes the field just left, even though the focus now
    // rests in another text field; while a field holds typing of its own,
    // Ctrl+Z still steps back in its text.
    void ctrlZAfterTabUndoesTheFieldLeft()
    {
        dPers& hero = *doc->save()->character(0);
        const uint32_t money = characterFieldValue(hero, cfMoney);
        CNumberField* field = sheet()->generalField(persMoney);
        click(field);
        press(Qt::Key_A, Qt::ControlModifier);
        type(QStringLiteral("50000"));
        QCOMPARE(characterFieldValue(hero, cfMoney), 50000u);
        press(Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != field);
        press(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(characterFieldValue(hero, cfMoney), money);
        QCOMPARE(field->text(), QString::number(money));
        QVERIFY(!doc->IsModified());
        press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(characterFieldValue(hero, cfMoney), 50000u);
        // Back in the field, Ctrl+Z after typing steps back in its text.
        click(field);
        press(Qt::Key_End);
        type(QStringLiteral("1"));
        QCOMPARE(field->text(), QStringLiteral("500001"));
        press(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(field->text(), QStringLiteral("50000"));
        QCOMPARE(characterFieldValue(hero, cfMoney), 50000u);
    }

    // The list's commands from the keyboard: F2 edits the current cell, Ins
    // adds, Delete deletes, Ctrl+F finds; the Edit menu and the list's
    // context menu hold the same commands; F1 opens the About box and
    // Ctrl+Q closes the window.
    void theCommandsHaveKeysAndMenus()
    {
        struct FindingUi : RecordingUi {
            int finds = 0;
            bool askFindText(QWidget*, QString& text) override
            {
                ++finds;
                text = QStringLiteral("new_variable");
                return true;
            }
        } ui;
        globalsPage()->SetUi(&ui);
        clickTab(frame->outerStrip(), CMainFrame::variablesTab);
        clickCell(2, CVariableListPage::nameColumn);
        const QString name = gameToQt(varOfRow(2)->name);
        press(Qt::Key_F2);
        auto* line = qobject_cast<QLineEdit*>(editor());
        QVERIFY(line);
        QCOMPARE(line->text(), name);
        press(Qt::Key_Escape);
        QVERIFY(!editor());

        const int rows = globals().model()->rowCount();
        press(Qt::Key_Insert);
        QCOMPARE(globals().model()->rowCount(), rows + 1);
        const std::vector<dVar*> added = globalsPage()->selectedVariables();
        QCOMPARE(added.size(), size_t(1));
        QVERIFY(QByteArray(added.front()->name.c_str()).startsWith("new_variable_"));
        press(Qt::Key_Home, Qt::ControlModifier);
        press(Qt::Key_Down);
        QVERIFY(globalsPage()->selectedVariables() != added);
        press(Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(ui.finds, 1);
        QCOMPARE(globalsPage()->selectedVariables(), added);
        press(Qt::Key_Delete);
        QCOMPARE(globals().model()->rowCount(), rows);
        QCOMPARE(doc->undoStack().count(), 2);
        QVERIFY2(ui.messages.isEmpty(), qPrintable(ui.messages.join('\n')));

        // The same four commands in the Edit menu and the list's context menu.
        const QList<QAction*> commands{
            frame->commands().addVariable, frame->commands().deleteVariable,
            frame->commands().findVariable, frame->commands().exportVariables};
        QCOMPARE(globals().contextMenuPolicy(), Qt::ActionsContextMenu);
        QCOMPARE(globals().actions(), commands);
        for (QAction* command : commands)
            QVERIFY(frame->editMenu()->actions().contains(command));

        bool aboutShown = false;
        QTimer answer;
        connect(&answer, &QTimer::timeout, this, [&] {
            if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                aboutShown = true;
                box->reject();
            }
        });
        answer.start(20);
        press(Qt::Key_F1);
        QVERIFY(aboutShown);
        frame->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(frame.get()));
        press(Qt::Key_Q, Qt::ControlModifier);
        QTRY_VERIFY(!frame->isVisible());
    }

    // Rows hidden by the filter leave the selection and lose their mark;
    // clicking another row leaves one mark. Ctrl+click selects more, and
    // Delete takes them all as one step, which one Ctrl+Z brings back in
    // their places.
    void deleteTakesEverySelectedRowAsOneStep()
    {
        clickTab(frame->outerStrip(), CMainFrame::variablesTab);
        CVariablesTable& view = globals();
        clickCell(2, CVariableListPage::nameColumn);
        const QString name2 = gameToQt(varOfRow(2)->name);
        globalsPage()->SetFilterText(name2 + QStringLiteral("#none#"));
        QCOMPARE(view.model()->rowCount(), 0);
        globalsPage()->SetFilterText(QString());
        QCOMPARE(rowsMarkedSelected(), 0);
        clickCell(4, CVariableListPage::nameColumn);
        QCOMPARE(rowsMarkedSelected(), 1);

        clickCell(6, CVariableListPage::nameColumn, Qt::ControlModifier);
        clickCell(9, CVariableListPage::nameColumn, Qt::ControlModifier);
        QCOMPARE(rowsMarkedSelected(), 3);
        const std::string before = modelText(*doc->save());
        std::vector<std::string> chosen;
        std::vector<dVar*> order;
        for (int row : {4, 6, 9})
            chosen.push_back(varOfRow(row)->name.c_str());
        for (int row = 0; row < view.model()->rowCount(); ++row)
            order.push_back(varOfRow(row));
        press(Qt::Key_Delete);
        for (const std::string& name : chosen)
            QVERIFY2(!globalVars().find(name.c_str()), name.c_str());
        QCOMPARE(doc->undoStack().count(), 1);
        press(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(modelText(*doc->save()), before);
        QCOMPARE(view.model()->rowCount(), int(order.size()));
        for (int row = 0; row < view.model()->rowCount(); ++row)
            QCOMPARE(varOfRow(row), order[size_t(row)]);
    }
};

QTEST_MAIN(PlayerInputTest)
#include "playerinput_test.moc"
