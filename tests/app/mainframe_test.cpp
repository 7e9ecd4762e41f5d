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

QStringList tabLabels(const QTabWidget* strip)
{
    QStringList labels;
    for (int i = 0; i < strip->count(); ++i)
        labels << strip->tabText(i);
    return labels;
}

QList<int> pageIds(const QTabWidget* strip)
{
    QList<int> ids;
    for (int i = 0; i < strip->count(); ++i)
        ids << strip->widget(i)->property("pageId").toInt();
    return ids;
}

const QStringList kCityLabels{"Арийск",    "Деревня людоедов", "Нагорье",           "Остров-лаборатория",
                              "Норд-Сити", "Промзона",         "Корабельная пещера"};

}  // namespace

class MainFrameTest : public EditorSuite {
    Q_OBJECT

    std::string one, two;

    void open(const std::string& path) { QVERIFY2(manager->OpenDocumentFile(qs(path)) == doc.get(), path.c_str()); }
    // Opens "one" and forgets the build and initial update events.
    void openOne()
    {
        open(one);
        pages->log.clear();
    }
    std::vector<std::string>& events() { return pages->log.events; }
    FakeVariablesPage* globalsPage() const { return pages->variables.at(0); }

private slots:
    void init()
    {
        dir = std::make_unique<ScratchDir>();
        one = dir->file("one.sav");
        two = dir->file("two.sav");
        samplegen::DemoOptions o = aryanEastOptions();
        o.humans = std::vector<std::string>{"hero", "pers_lisa", "pers_boris"};
        writeSaveFile(one, 31, 1'600'000'000, o);
        samplegen::DemoOptions p;
        p.humans = std::vector<std::string>{"hero", "pers_doc"};
        writeSaveFile(two, 32, 1'600'000'000, p);

        wireEditor();
        doc->setErrorSink([](const QString& text, const QString& reason) { QFAIL(qPrintable(text + " " + reason)); });
        manager->askToSave = [](const QString&) { return QMessageBox::No; };
    }

    void cleanup()
    {
        unwireEditor();
        dir.reset();
    }

    // A toolbar button's prompt goes when the pointer leaves the toolbar;
    // other messages (a page's reason for a refusal) stay.
    void toolbarPromptsGoWithThePointer()
    {
        QStatusBar* bar = frame->statusBar();
        const QString ready = bar->currentMessage();
        const QString prompt = frame->action(CMainFrame::idFileOpen)->statusTip();
        QVERIFY(!prompt.isEmpty());
        QEvent leave(QEvent::Leave);
        bar->showMessage(prompt);
        QApplication::sendEvent(frame->toolBar(), &leave);
        QCOMPARE(bar->currentMessage(), ready);

        bar->showMessage(QStringLiteral("Значение «abc» не число"));
        QApplication::sendEvent(frame->toolBar(), &leave);
        QCOMPARE(bar->currentMessage(), QStringLiteral("Значение «abc» не число"));
    }

    // The main window opens where and as large as it was closed.
    void windowGeometryIsRemembered()
    {
        frame->show();
        frame->setGeometry(40, 50, 900, 640);
        QTRY_COMPARE(frame->size(), QSize(900, 640));
        QVERIFY(frame->close());
        unwireEditor();
        wireEditor();
        QVERIFY(frame->restoreRememberedGeometry());
        QCOMPARE(frame->size(), QSize(900, 640));
    }

    void singleThreadedCompressionIsASettingKept()
    {
        QAction* option = frame->action(CMainFrame::idSingleThreadedCompression);
        QVERIFY(frame->optionsMenu()->actions().contains(option));
        QVERIFY(!option->isChecked());
        QVERIFY(!doc->singleThreadedCompression());
        option->trigger();
        QVERIFY(doc->singleThreadedCompression());
        // The next start begins with it.
        unwireEditor();
        wireEditor();
        QVERIFY(frame->action(CMainFrame::idSingleThreadedCompression)->isChecked());
        QVERIFY(doc->singleThreadedCompression());
        frame->action(CMainFrame::idSingleThreadedCompression)->trigger();
        QVERIFY(!doc->singleThreadedCompression());
    }

    void barsMenusAndStrips()
    {
        QToolBar* bar = frame->toolBar();
        QCOMPARE(bar->windowTitle(), QStringLiteral("Стандартная"));
        QCOMPARE(bar->allowedAreas(), Qt::TopToolBarArea | Qt::BottomToolBarArea);
        QCOMPARE(frame->toolBarArea(bar), Qt::TopToolBarArea);
        const QList<int> layout{CMainFrame::idFileOpen,        CMainFrame::idFileSave,       0,
                                CMainFrame::idEditUndo,        CMainFrame::idEditRedo,       0,
                                CMainFrame::idAddVariable,     CMainFrame::idDeleteVariable, 0,
                                CMainFrame::idExportVariables, CMainFrame::idFindVariable,   0,
                                CMainFrame::idAppAbout};
        const QList<QAction*> actions = bar->actions();
        QCOMPARE(actions.size(), layout.size());
        for (int i = 0; i < layout.size(); ++i) {
            if (layout[i] == 0) {
                QVERIFY(actions[i]->isSeparator());
                continue;
            }
            QCOMPARE(actions[i], frame->action(layout[i]));
            QVERIFY2(!actions[i]->icon().isNull(), "icons come from the compiled resources");
        }
        struct Texts {
            int id;
            const char* tip;
            const char* prompt;
        };
        for (const Texts& t :
             {Texts{CMainFrame::idFileOpen, "Загрузить", "Загрузить сейв"},
              Texts{CMainFrame::idFileSave, "Сохранить", "Сохранить изменения"},
              Texts{CMainFrame::idEditUndo, "Отменить", "Отменить последнее изменение"},
              Texts{CMainFrame::idEditRedo, "Повторить", "Повторить отменённое изменение"},
              Texts{CMainFrame::idAddVariable, "Добавить", "Добавить переменную"},
              Texts{CMainFrame::idDeleteVariable, "Удалить", "Удалить переменную"},
              Texts{CMainFrame::idExportVariables, "Экспорт", "Экспорт списка переменных"},
              Texts{CMainFrame::idFindVariable, "Поиск", "Поиск переменной"},
              Texts{CMainFrame::idAppAbout, "О программе", "Сведения о программе, номер версии и авторские права"}}) {
            QCOMPARE(frame->action(t.id)->toolTip(), QString::fromUtf8(t.tip));
            if (t.prompt)
                QCOMPARE(frame->action(t.id)->statusTip(), QString::fromUtf8(t.prompt));
        }
        QCOMPARE(frame->action(CMainFrame::idFileOpen)->shortcut(), QKeySequence(QKeySequence::Open));
        QCOMPARE(frame->action(CMainFrame::idFileSave)->shortcut(), QKeySequence(QKeySequence::Save));
        QCOMPARE(frame->action(CMainFrame::idFindVariable)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
        QCOMPARE(frame->action(CMainFrame::idEditUndo)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
        QCOMPARE(
            frame->action(CMainFrame::idEditRedo)->shortcuts(),
            (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)}));
        QCOMPARE(frame->action(CMainFrame::idDeleteVariable)->shortcut(), QKeySequence(QKeySequence::Delete));
        QVERIFY(!frame->action(CMainFrame::idEditUndo)->isEnabled());
        QVERIFY(!frame->action(CMainFrame::idEditRedo)->isEnabled());

        QStringList menus;
        for (QAction* a : frame->menuBar()->actions())
            menus << a->text();
        QCOMPARE(menus, (QStringList{"&Файл", "&Правка", "&Вид", "П&араметры", "&Справка"}));
        QList<QAction*> edit = frame->editMenu()->actions();
        QVERIFY(edit.size() == 7 && edit[2]->isSeparator());
        edit.removeAt(2);
        QCOMPARE(
            edit,
            (QList<QAction*>{frame->action(CMainFrame::idEditUndo), frame->action(CMainFrame::idEditRedo),
                             frame->action(CMainFrame::idAddVariable), frame->action(CMainFrame::idDeleteVariable),
                             frame->action(CMainFrame::idFindVariable), frame->action(CMainFrame::idExportVariables)}));

        QCOMPARE(tabLabels(frame->outerStrip()), (QStringList{"Партия", "Локации", "Переменные"}));
        for (int i = 0; i < 3; ++i)
            QVERIFY(!frame->outerStrip()->tabIcon(i).isNull());
        QCOMPARE(frame->outerStrip()->currentIndex(), 0);
        QCOMPARE(frame->outerStrip()->tabBar()->font().weight(), QFont::DemiBold);
        QCOMPARE(frame->partyStrip()->count() + frame->locationsStrip()->count() + frame->variablesStrip()->count(), 0);
        QCOMPARE(frame->statusBar()->currentMessage(), QStringLiteral("Готово"));
    }

    void buildsThePagesInOrder()
    {
        open(one);
        QCOMPARE(tabLabels(frame->partyStrip()), (QStringList{"Артём", "Лиса", "Борис"}));
        QCOMPARE(pageIds(frame->partyStrip()), (QList<int>{0xE900, 0xE901, 0xE902}));
        QCOMPARE(tabLabels(frame->locationsStrip()), QStringList{"Общие ограничения"} + kCityLabels);
        QCOMPARE(pageIds(frame->locationsStrip()).mid(0, 3), (QList<int>{0xE90C, 0xE90D, 0xE90E}));
        QCOMPARE(tabLabels(frame->variablesStrip()), (QStringList{"Глобальные", "Локальные"}));
        QCOMPARE(pageIds(frame->variablesStrip()), (QList<int>{0xE90A, 0xE90B}));
        for (QTabWidget* strip : {frame->partyStrip(), frame->locationsStrip(), frame->variablesStrip()})
            QCOMPARE(strip->currentIndex(), 0);

        // Every page was shown its part of the model once, after the build.
        for (const char* name : {"pers:Артём", "restrictions", "city:NORCITY", "globals", "locals"})
            QCOMPARE(pages->log.count(std::string("init ") + name), 1);
    }

    void aCityWithoutAPageLeavesNoTab()
    {
        pages->skipCities = {"ISLELAB"};
        open(one);
        QStringList expected = QStringList{"Общие ограничения"} + kCityLabels;
        expected.removeAll(QStringLiteral("Остров-лаборатория"));
        QCOMPARE(tabLabels(frame->locationsStrip()), expected);
        // Ids follow the city's place in the settings file.
        QCOMPARE(pageIds(frame->locationsStrip()).at(4), 0xE90D + 4);
    }

    void aSecondSaveReplacesEveryPage()
    {
        open(one);
        std::vector<QPointer<QWidget>> old;
        for (QTabWidget* strip : {frame->partyStrip(), frame->locationsStrip(), frame->variablesStrip()})
            for (int i = 0; i < strip->count(); ++i)
                old.push_back(strip->widget(i));
        pages->forget();

        open(two);
        QCOMPARE(tabLabels(frame->partyStrip()), (QStringList{"Артём", "Доктор Шмидт"}));
        QCOMPARE(frame->locationsStrip()->count(), 8);
        QCOMPARE(frame->variablesStrip()->count(), 2);
        QCOMPARE(pages->log.alive, 2 + 8 + 2);  // the old pages are gone
        for (const QPointer<QWidget>& page : old)
            QVERIFY(page.isNull());
        QVERIFY(doc->hasSave());
    }

    void theRealPagesAreBuiltAndSaved()
    {
        CVeskSaveEditorDoc plainDoc(shippedCatalogue());
        CVeskDocManager plainManager(plainDoc, qs(dir->path()));
        CMainFrame plain;  // the views layer's own pages
        plain.attach(plainDoc, plainManager);
        QVERIFY(plainManager.OpenDocumentFile(qs(one)));
        QVERIFY(plain.partyStrip()->count() > 0);
        QCOMPARE(plain.locationsStrip()->tabText(0), QStringLiteral("Общие ограничения"));
        QCOMPARE(plain.variablesStrip()->count(), 2);
        plain.outerStrip()->setCurrentIndex(CMainFrame::variablesTab);
        QVERIFY(plain.activeVariablesPage());
        QVERIFY(plain.action(CMainFrame::idAddVariable)->isEnabled());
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
        auto* city = qobject_cast<CCityPage*>(plain.locationsStrip()->widget(5));  // NORCITY
        auto* globals = qobject_cast<CVariableListPage*>(plain.variablesStrip()->widget(0));
        QVERIFY(city && globals);
        dVarList& list = plainDoc.save()->globalVars;
        const CCityPage::Location& district = city->locations().at(0);
        const bool wasOpen = district.button->isChecked();

        // The city page first: the click creates or changes the variable, and
        // the variables page has its row at once.
        plain.outerStrip()->setCurrentIndex(CMainFrame::locationsTab);
        plain.locationsStrip()->setCurrentIndex(5);
        district.button->click();
        dVar* var = list.find(district.variableName.c_str());
        QVERIFY(var);
        CVariablesTable* view = globals->view();
        auto valueShown = [&] {
            const QModelIndex cell = globals->rows().indexOf(var, 2);
            return cell.isValid() ? cell.data().toString() : QStringLiteral("<no row>");
        };
        QCOMPARE(valueShown(), wasOpen ? QStringLiteral("1") : QStringLiteral("0"));

        // Then the variables page: the city button follows at once.
        plain.outerStrip()->setCurrentIndex(CMainFrame::variablesTab);
        const QModelIndex cell = globals->rows().indexOf(var, 2);
        QVERIFY(cell.isValid());
        view->setCurrentIndex(cell);
        QTest::keyClick(view, Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(globals->editor());
        QVERIFY(editor);
        editor->setText(wasOpen ? QStringLiteral("0") : QStringLiteral("1"));
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(district.button->isChecked(), wasOpen);
        QCOMPARE(var->value, wasOpen ? 0 : 1);

        // Tab changes and the save keep that value.
        plain.outerStrip()->setCurrentIndex(CMainFrame::locationsTab);
        plain.outerStrip()->setCurrentIndex(CMainFrame::partyTab);
        QVERIFY(plainDoc.OnSaveDocument());
        CVeskSaveEditorDoc reread(shippedCatalogue());
        QVERIFY(reread.OnOpenDocument(qs(one)));
        QCOMPARE(reread.save()->globalVars.find(district.variableName.c_str())->value, wasOpen ? 0 : 1);
    }

    void tabChangesOnlyPickTheActivePage()
    {
        openOne();
        const std::string before = modelText(*doc->save());
        frame->outerStrip()->setCurrentIndex(CMainFrame::locationsTab);
        QCOMPARE(frame->activePage(), static_cast<CEditorPage*>(pages->locations.at(0)));
        frame->locationsStrip()->setCurrentIndex(5);
        QCOMPARE(frame->activePage(), static_cast<CEditorPage*>(pages->locations.at(5)));
        frame->outerStrip()->setCurrentIndex(CMainFrame::variablesTab);
        frame->variablesStrip()->setCurrentIndex(1);
        QCOMPARE(frame->activePage(), static_cast<CEditorPage*>(pages->variables.at(1)));
        frame->outerStrip()->setCurrentIndex(CMainFrame::partyTab);
        QCOMPARE(frame->activePage(), static_cast<CEditorPage*>(pages->pers.at(0)));
        QVERIFY(events().empty());
        QCOMPARE(modelText(*doc->save()), before);
        QVERIFY(!doc->IsModified());
    }

    void variableCommandsFollowTheActivePage()
    {
        openOne();
        const int ids[] = {CMainFrame::idAddVariable, CMainFrame::idDeleteVariable, CMainFrame::idFindVariable,
                           CMainFrame::idExportVariables};
        for (int id : ids)
            QVERIFY(!frame->action(id)->isEnabled());

        globalsPage()->enabled = {CVariablesPage::addVariable, CVariablesPage::findVariable};
        frame->outerStrip()->setCurrentIndex(CMainFrame::variablesTab);
        QCOMPARE(frame->activeVariablesPage(), static_cast<CVariablesPage*>(globalsPage()));
        QVERIFY(frame->action(CMainFrame::idAddVariable)->isEnabled());
        QVERIFY(!frame->action(CMainFrame::idDeleteVariable)->isEnabled());
        QVERIFY(frame->action(CMainFrame::idFindVariable)->isEnabled());
        QVERIFY(!frame->action(CMainFrame::idExportVariables)->isEnabled());

        frame->action(CMainFrame::idAddVariable)->trigger();
        QCOMPARE(events().back(), std::string("run globals 32772"));

        // The page reports a new state (a row selected): the commands follow.
        globalsPage()->enabled.push_back(CVariablesPage::deleteVariable);
        globalsPage()->document.announceCommandState();
        QVERIFY(frame->action(CMainFrame::idDeleteVariable)->isEnabled());

        // Ctrl+F reaches the find command of the active page.
        frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
        pages->log.clear();
        QTest::keyClick(frame.get(), Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(pages->log.count("run globals 32774"), 1);

        frame->outerStrip()->setCurrentIndex(CMainFrame::partyTab);
        for (int id : ids)
            QVERIFY(!frame->action(id)->isEnabled());
    }

    void pageEditsMarkTheDocument()
    {
        openOne();
        editSomething(*doc);
        QVERIFY(doc->IsModified());
        QVERIFY(frame->windowTitle().contains(" * - VeskSaveEditor"));
    }
};

QTEST_MAIN(MainFrameTest)
#include "mainframe_test.moc"
