// The main window: bars and menus, building the pages of a save (order,
// labels, rebuilds), pages that stay in step with each other through the
// document, and the variable commands of the active page.
#include "dsave.h"
#include "shippedcatalogue.h"
#include "dvar.h"
#include "citypage.h"
#include "locationbutton.h"
#include "editorsuite.h"
#include "modeltext.h"
#include "variablesproxy.h"
#include "variablestable.h"
#include "variablelistpage.h"

#include <QAction>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QtTest>

#include <memory>

namespace {

// Tab texts in tab order.
QStringList tabLabels(const QTabWidget* strip)
{
    QStringList labels;
    for (int i = 0; i < strip->count(); ++i)
        labels << strip->tabText(i);
    return labels;
}

using Kind = CMainFrame::PageKind;
using Place = CMainFrame::PagePlace;

// Where the frame says each page of strip belongs.
QList<Place> pagePlaces(const CMainFrame& frame, const QTabWidget* strip)
{
    // Returns an empty list at the first tab the frame doesn't know, so the caller's QCOMPARE
    // fails with the warning beside it.
    QList<Place> places;
    for (int i = 0; i < strip->count(); ++i) {
        const std::optional<Place> place = frame.pagePlace(strip->widget(i));
        if (!place) {
            qWarning("tab %d of a strip is no page of the save", i);
            return {};
        }
        places << *place;
    }
    return places;
}

// The seven city tab labels in strip order; the locations strip puts "Общие ограничения" in front
// of them, for eight tabs in all.
const QStringList kCityLabels{"Арийск",    "Деревня людоедов", "Нагорье",           "Остров-лаборатория",
                              "Норд-Сити", "Промзона",         "Корабельная пещера"};

}  // namespace

class MainFrameTest : public EditorSuite {
    Q_OBJECT

    std::string one, two;

    // QVERIFY2 returns only from this helper, so a failed open is reported with the file's path
    // and the calling test goes on.
    void open(const std::string& path) { QVERIFY2(manager->OpenDocumentFile(qs(path)) == doc.get(), path.c_str()); }
    // Opens "one" and forgets the build and initial update events.
    void openOne()
    {
        open(one);
        // Drops the build and initial-update entries so a test sees only the events its own steps
        // cause.
        pages->log.clear();
    }
    std::vector<std::string>& events() { return pages->log.events; }
    // Index 0 of the variables pages is the globals page, matching the tab order "Глобальные",
    // "Локальные".
    FakeVariablesPage* globalsPage() const { return pages->variables.at(0); }

private slots:
    void init()
    {
        dir = std::make_unique<ScratchDir>();
        // The two files differ in their people: one has three, two has two and default options, so
        // the party tabs tell which save is open.
        one = dir->file("one.sav");
        two = dir->file("two.sav");
        samplegen::DemoOptions o = aryanEastOptions();
        o.humans = std::vector<std::string>{"hero", "pers_lisa", "pers_boris"};
        writeSaveFile(one, 31, 1'600'000'000, o);
        samplegen::DemoOptions p;
        p.humans = std::vector<std::string>{"hero", "pers_doc"};
        writeSaveFile(two, 32, 1'600'000'000, p);

        wireEditor();
        // Any error the document reports fails the test at once.
        doc->setErrorSink([](const QString& text, const QString& reason) { QFAIL(qPrintable(text + " " + reason)); });
        // Answers "No" to the save question so opening a second save never waits on a message box.
        manager->askToSave = [](const QString&) { return QMessageBox::No; };
    }

    void cleanup()
    {
        // The editor is taken down before the scratch folder its files are in.
        unwireEditor();
        dir.reset();
    }

    // A toolbar button's prompt goes when the pointer leaves the toolbar;
    // other messages (a page's reason for a refusal) stay.
    void toolbarPromptsGoWithThePointer()
    {
        QStatusBar* bar = frame->statusBar();
        const QString ready = bar->currentMessage();
        const QString prompt = frame->commands().fileOpen->statusTip();
        QVERIFY(!prompt.isEmpty());
        // The leave event is sent straight to the toolbar. This stands in for the pointer moving
        // off it.
        QEvent leave(QEvent::Leave);
        // Shows what hovering the open button would show.
        bar->showMessage(prompt);
        QApplication::sendEvent(frame->toolBar(), &leave);
        // The prompt is replaced by the message that was there before it.
        QCOMPARE(bar->currentMessage(), ready);

        // A page's own message, such as a refusal's reason, is not a toolbar prompt and must
        // survive the same event.
        bar->showMessage(QStringLiteral("Значение «abc» не число"));
        QApplication::sendEvent(frame->toolBar(), &leave);
        QCOMPARE(bar->currentMessage(), QStringLiteral("Значение «abc» не число"));
    }

    // The main window opens where and as large as it was closed.
    void windowGeometryIsRemembered()
    {
        frame->show();
        frame->setGeometry(40, 50, 900, 640);
        // QTRY_COMPARE waits, because the window system may apply the new size later.
        QTRY_COMPARE(frame->size(), QSize(900, 640));
        QVERIFY(frame->close());
        // Taking the editor down and wiring it again stands in for a restart that reads the stored
        // geometry.
        unwireEditor();
        wireEditor();
        QVERIFY(frame->restoreRememberedGeometry());
        QCOMPARE(frame->size(), QSize(900, 640));
    }

    void singleThreadedCompressionIsASettingKept()
    {
        QAction* option = frame->commands().singleThreadedCompression;
        QVERIFY(frame->optionsMenu()->actions().contains(option));
        QVERIFY(!option->isChecked());
        QVERIFY(!doc->singleThreadedCompression());
        // Triggering the checkable action both checks it and passes the flag to the document.
        option->trigger();
        QVERIFY(doc->singleThreadedCompression());
        // The next start begins with it.
        unwireEditor();
        // After the rebuild both the action and the document start with the stored setting;
        // triggering again clears both.
        wireEditor();
        QVERIFY(frame->commands().singleThreadedCompression->isChecked());
        QVERIFY(doc->singleThreadedCompression());
        frame->commands().singleThreadedCompression->trigger();
        QVERIFY(!doc->singleThreadedCompression());
    }

    void barsMenusAndStrips()
    {
        QToolBar* bar = frame->toolBar();
        QCOMPARE(bar->windowTitle(), QStringLiteral("Стандартная"));
        QCOMPARE(bar->allowedAreas(), Qt::TopToolBarArea | Qt::BottomToolBarArea);
        QCOMPARE(frame->toolBarArea(bar), Qt::TopToolBarArea);
        const CMainFrame::Commands& c = frame->commands();
        // A null entry in the expected layout marks a place where the toolbar must have a
        // separator.
        QAction* const separator = nullptr;
        const QList<QAction*> layout{c.fileOpen,        c.fileSave,       separator, c.editUndo,
                                     c.editRedo,        separator,        c.addVariable,
                                     c.deleteVariable,  separator,        c.exportVariables,
                                     c.findVariable,    separator,        c.appAbout};
        const QList<QAction*> actions = bar->actions();
        QCOMPARE(actions.size(), layout.size());
        for (int i = 0; i < layout.size(); ++i) {
            if (!layout[i]) {
                QVERIFY(actions[i]->isSeparator());
                continue;
            }
            QCOMPARE(actions[i], layout[i]);
            QVERIFY2(!actions[i]->icon().isNull(), "icons come from the compiled resources");
        }
        struct Texts {
            QAction* action;
            const char* tip;
            const char* prompt;
        };
        for (const Texts& t :
             {Texts{c.fileOpen, "Загрузить", "Загрузить сейв"},
              Texts{c.fileSave, "Сохранить", "Сохранить изменения"},
              Texts{c.editUndo, "Отменить", "Отменить последнее изменение"},
              Texts{c.editRedo, "Повторить", "Повторить отменённое изменение"},
              Texts{c.addVariable, "Добавить", "Добавить переменную"},
              Texts{c.deleteVariable, "Удалить", "Удалить переменную"},
              Texts{c.exportVariables, "Экспорт", "Экспорт списка переменных"},
              Texts{c.findVariable, "Поиск", "Поиск переменной"},
              Texts{c.appAbout, "О программе", "Сведения о программе, номер версии и авторские права"}}) {
            QCOMPARE(t.action->toolTip(), QString::fromUtf8(t.tip));
            if (t.prompt)
                QCOMPARE(t.action->statusTip(), QString::fromUtf8(t.prompt));
        }
        QCOMPARE(frame->commands().fileOpen->shortcut(), QKeySequence(QKeySequence::Open));
        QCOMPARE(frame->commands().fileSave->shortcut(), QKeySequence(QKeySequence::Save));
        QCOMPARE(frame->commands().findVariable->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
        QCOMPARE(frame->commands().editUndo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
        // Redo has two shortcuts, and their order is part of what is checked.
        QCOMPARE(
            frame->commands().editRedo->shortcuts(),
            (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)}));
        QCOMPARE(frame->commands().deleteVariable->shortcut(), QKeySequence(QKeySequence::Delete));
        // With no save open there is nothing to undo or redo.
        QVERIFY(!frame->commands().editUndo->isEnabled());
        QVERIFY(!frame->commands().editRedo->isEnabled());

        QStringList menus;
        for (QAction* a : frame->menuBar()->actions())
            menus << a->text();
        QCOMPARE(menus, (QStringList{"&Файл", "&Правка", "&Вид", "П&араметры", "&Справка"}));
        QList<QAction*> edit = frame->editMenu()->actions();
        // The edit menu has seven entries with a separator third. It is removed before the
        // comparison. Find comes before export here, unlike on the toolbar.
        QVERIFY(edit.size() == 7 && edit[2]->isSeparator());
        edit.removeAt(2);
        QCOMPARE(
            edit,
            (QList<QAction*>{frame->commands().editUndo, frame->commands().editRedo,
                             frame->commands().addVariable, frame->commands().deleteVariable,
                             frame->commands().findVariable, frame->commands().exportVariables}));

        QCOMPARE(tabLabels(frame->outerStrip()), (QStringList{"Партия", "Локации", "Переменные"}));
        for (int i = 0; i < 3; ++i)
            QVERIFY(!frame->outerStrip()->tabIcon(i).isNull());
        QCOMPARE(frame->outerStrip()->currentIndex(), 0);
        QCOMPARE(frame->outerStrip()->tabBar()->font().weight(), QFont::DemiBold);
        // No save is open, so no strip has a page yet.
        QCOMPARE(frame->partyStrip()->count() + frame->locationsStrip()->count() + frame->variablesStrip()->count(), 0);
        QCOMPARE(frame->statusBar()->currentMessage(), QStringLiteral("Готово"));
    }

    void buildsThePagesInOrder()
    {
        open(one);
        // Tab labels are the characters' shown names, one tab for each person in the save, in save
        // order ("hero" is shown as "Артём").
        QCOMPARE(tabLabels(frame->partyStrip()), (QStringList{"Артём", "Лиса", "Борис"}));
        QCOMPARE(pagePlaces(*frame, frame->partyStrip()),
                 (QList<Place>{{Kind::character, 0}, {Kind::character, 1}, {Kind::character, 2}}));
        QCOMPARE(tabLabels(frame->locationsStrip()), QStringList{"Общие ограничения"} + kCityLabels);
        // The restrictions page has no index; the cities are counted from 0 after it.
        QCOMPARE(pagePlaces(*frame, frame->locationsStrip()).mid(0, 3),
                 (QList<Place>{{Kind::restrictions}, {Kind::city, 0}, {Kind::city, 1}}));
        QCOMPARE(tabLabels(frame->variablesStrip()), (QStringList{"Глобальные", "Локальные"}));
        QCOMPARE(pagePlaces(*frame, frame->variablesStrip()), (QList<Place>{{Kind::globals}, {Kind::locals}}));
        for (QTabWidget* strip : {frame->partyStrip(), frame->locationsStrip(), frame->variablesStrip()})
            QCOMPARE(strip->currentIndex(), 0);

        // Every page was shown its part of the model once, after the build.
        for (const char* name : {"pers:Артём", "restrictions", "city:NORCITY", "globals", "locals"})
            QCOMPARE(pages->log.count(std::string("init ") + name), 1);
    }

    void aCityWithoutAPageLeavesNoTab()
    {
        // The fake page maker makes no page for this city, so its tab is left out of the strip.
        pages->skipCities = {"ISLELAB"};
        open(one);
        QStringList expected = QStringList{"Общие ограничения"} + kCityLabels;
        expected.removeAll(QStringLiteral("Остров-лаборатория"));
        QCOMPARE(tabLabels(frame->locationsStrip()), expected);
        // A city page keeps its city's place in the settings file.
        QCOMPARE(pagePlaces(*frame, frame->locationsStrip()).at(4), (Place{Kind::city, 4}));
    }

    void aSecondSaveReplacesEveryPage()
    {
        open(one);
        // QPointer turns null when its page is deleted, so it shows below whether the old pages
        // went.
        std::vector<QPointer<QWidget>> old;
        for (QTabWidget* strip : {frame->partyStrip(), frame->locationsStrip(), frame->variablesStrip()})
            for (int i = 0; i < strip->count(); ++i)
                old.push_back(strip->widget(i));
        pages->forget();

        open(two);
        QCOMPARE(tabLabels(frame->partyStrip()), (QStringList{"Артём", "Доктор Шмидт"}));
        QCOMPARE(frame->locationsStrip()->count(), 8);
        QCOMPARE(frame->variablesStrip()->count(), 2);
        // Two party pages, eight location pages and two variable pages: only the new save's twelve
        // pages are alive.
        QCOMPARE(pages->log.alive, 2 + 8 + 2);  // the old pages are gone
        for (const QPointer<QWidget>& page : old)
            QVERIFY(page.isNull());
        QVERIFY(doc->hasSave());
    }

    void theRealPagesAreBuiltAndSaved()
    {
        CVeskSaveEditorDoc plainDoc(shippedCatalogue());
        CVeskDocManager plainManager(plainDoc, qs(dir->path()));
        // No fake page maker here; the frame builds its real pages.
        CMainFrame plain;  // the views layer's own pages
        plain.attach(plainDoc, plainManager);
        QVERIFY(plainManager.OpenDocumentFile(qs(one)));
        QVERIFY(plain.partyStrip()->count() > 0);
        QCOMPARE(plain.locationsStrip()->tabText(0), QStringLiteral("Общие ограничения"));
        QCOMPARE(plain.variablesStrip()->count(), 2);
        // On the real globals page the add command is enabled as soon as that page is active.
        plain.outerStrip()->setCurrentIndex(CMainFrame::variablesTab);
        QVERIFY(plain.activeVariablesPage());
        QVERIFY(plain.commands().addVariable->isEnabled());
        QVERIFY(plainDoc.OnSaveDocument());
    }

    // An edit on the variables page of a variable that a city page shows
    // reaches the city page at once, and the other way round; moving between
    // the tabs and saving writes nothing of its own.
    void variablesAndCityPagesShowEachOthersEdits()
    {
        CVeskSaveEditorDoc plainDoc(shippedCatalogue());
        CVeskDocManager plainManager(plainDoc, qs(dir->path()));
        CMainFrame plain;
        plain.attach(plainDoc, plainManager);
        QVERIFY(plainManager.OpenDocumentFile(qs(one)));
        // Tab 5 is the fifth city after the restrictions tab, index 4, "Норд-Сити".
        auto* city = qobject_cast<CCityPage*>(plain.locationsStrip()->widget(5));  // NORCITY
        auto* globals = qobject_cast<CVariableListPage*>(plain.variablesStrip()->widget(0));
        QVERIFY(city && globals);
        dVarList& list = plainDoc.save()->globalVars;
        const CCityPage::Location& district = city->locations().at(0);
        // Taken first so the test works whichever state the save starts in.
        const bool wasOpen = district.button->isChecked();

        // The city page first: the click creates or changes the variable, and
        // the variables page has its row at once.
        plain.outerStrip()->setCurrentIndex(CMainFrame::locationsTab);
        plain.locationsStrip()->setCurrentIndex(5);
        district.button->click();
        // After the click the variable must exist, whether or not the save already had it.
        dVar* var = list.find(district.variableName.c_str());
        QVERIFY(var);
        CVariablesTable* view = globals->view();
        auto valueShown = [&] {
            // Column 2 of a row holds the variable's value.
            const QModelIndex cell = globals->rows().indexOf(var, 2);
            return cell.isValid() ? cell.data().toString() : QStringLiteral("<no row>");
        };
        // After the click the shown value is 1 when the button started checked. By these checks
        // the value is the opposite of the button's checked state.
        QCOMPARE(valueShown(), wasOpen ? QStringLiteral("1") : QStringLiteral("0"));

        // Then the variables page: the city button follows at once.
        plain.outerStrip()->setCurrentIndex(CMainFrame::variablesTab);
        const QModelIndex cell = globals->rows().indexOf(var, 2);
        QVERIFY(cell.isValid());
        view->setCurrentIndex(cell);
        // F2 opens the cell editor; Return below commits the typed value through the page.
        QTest::keyClick(view, Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(globals->editor());
        QVERIFY(editor);
        editor->setText(wasOpen ? QStringLiteral("0") : QStringLiteral("1"));
        QTest::keyClick(editor, Qt::Key_Return);
        // Setting the opposite value brings the button back to its first state; QTRY_COMPARE
        // retries until it does or times out.
        QTRY_COMPARE(district.button->isChecked(), wasOpen);
        QCOMPARE(var->value, wasOpen ? 0 : 1);

        // Tab changes and the save keep that value.
        plain.outerStrip()->setCurrentIndex(CMainFrame::locationsTab);
        plain.outerStrip()->setCurrentIndex(CMainFrame::partyTab);
        QVERIFY(plainDoc.OnSaveDocument());
        // A second document reads the written file to show the saved value matches the last edit.
        CVeskSaveEditorDoc reread(shippedCatalogue());
        QVERIFY(reread.OnOpenDocument(qs(one)));
        QCOMPARE(reread.save()->globalVars.find(district.variableName.c_str())->value, wasOpen ? 0 : 1);
    }

    void tabChangesOnlyPickTheActivePage()
    {
        openOne();
        // Text form of the whole model, compared at the end to show tab changes changed nothing.
        const std::string before = modelText(*doc->save());
        frame->outerStrip()->setCurrentIndex(CMainFrame::locationsTab);
        QCOMPARE(frame->activePage(), static_cast<CEditorPage*>(pages->locations.at(0)));
        frame->locationsStrip()->setCurrentIndex(5);
        QCOMPARE(frame->activePage(), static_cast<CEditorPage*>(pages->locations.at(5)));
        frame->outerStrip()->setCurrentIndex(CMainFrame::variablesTab);
        frame->variablesStrip()->setCurrentIndex(1);
        QCOMPARE(frame->activePage(), static_cast<CEditorPage*>(pages->variables.at(1)));
        frame->outerStrip()->setCurrentIndex(CMainFrame::partyTab);
        // Back on the party strip, whose current tab is still 0, the active page is the first
        // character page.
        QCOMPARE(frame->activePage(), static_cast<CEditorPage*>(pages->pers.at(0)));
        // The log was cleared by openOne; tab changes must not run any page command.
        QVERIFY(events().empty());
        QCOMPARE(modelText(*doc->save()), before);
        QVERIFY(!doc->IsModified());
    }

    void variableCommandsFollowTheActivePage()
    {
        openOne();
        const CMainFrame::Commands& c = frame->commands();
        const QAction* const variableCommands[] = {c.addVariable, c.deleteVariable, c.findVariable, c.exportVariables};
        for (const QAction* command : variableCommands)
            QVERIFY(!command->isEnabled());

        // The fake page reports these two commands as enabled; the frame must copy that onto its
        // actions once the page becomes active.
        globalsPage()->enabled = {CVariablesPage::addVariable, CVariablesPage::findVariable};
        frame->outerStrip()->setCurrentIndex(CMainFrame::variablesTab);
        QCOMPARE(frame->activeVariablesPage(), static_cast<CVariablesPage*>(globalsPage()));
        QVERIFY(frame->commands().addVariable->isEnabled());
        QVERIFY(!frame->commands().deleteVariable->isEnabled());
        QVERIFY(frame->commands().findVariable->isEnabled());
        QVERIFY(!frame->commands().exportVariables->isEnabled());

        frame->commands().addVariable->trigger();
        // The frame passes the command to the active page, which logs it under its own name.
        QCOMPARE(events().back(), std::string("run globals add"));

        // The page reports a new state (a row selected): the commands follow.
        globalsPage()->enabled.push_back(CVariablesPage::deleteVariable);
        // Until the page announces its state again the frame keeps the old one; this makes it read
        // the new list.
        globalsPage()->document.announceCommandState();
        QVERIFY(frame->commands().deleteVariable->isEnabled());

        // Ctrl+F reaches the find command of the active page.
        frame->show();
        // The shortcut reaches the frame only once its window is shown and exposed.
        QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
        pages->log.clear();
        QTest::keyClick(frame.get(), Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(pages->log.count("run globals find"), 1);

        // A party page offers no variable commands, so all four are disabled again.
        frame->outerStrip()->setCurrentIndex(CMainFrame::partyTab);
        for (const QAction* command : variableCommands)
            QVERIFY(!command->isEnabled());
    }

    void pageEditsMarkTheDocument()
    {
        openOne();
        editSomething(*doc);
        QVERIFY(doc->IsModified());
        // The title carries " * " for unsaved changes before the program name.
        QVERIFY(frame->windowTitle().contains(" * - VeskSaveEditor"));
    }
};

QTEST_MAIN(MainFrameTest)
#include "mainframe_test.moc"
