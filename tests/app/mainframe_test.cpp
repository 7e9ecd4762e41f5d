// The main window: bars and menus, building the pages of a save (order,
// labels, rebuilds), keeping the location and variables pages in step on tab
// changes and before a save, and the variable commands of the active page.
#include "dsave.h"
#include "dvar.h"
#include "editorsuite.h"

#include <QAction>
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

const QStringList kCityLabels{"Арийск", "Деревня людоедов", "Нагорье", "Остров-лаборатория",
                              "Норд-Сити", "Промзона", "Корабельная пещера"};

}  // namespace

class MainFrameTest : public EditorSuite {
    Q_OBJECT

    std::string one, two;

    void open(const std::string& path)
    {
        QVERIFY2(manager->OpenDocumentFile(qs(path)) == doc.get(), path.c_str());
    }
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
        doc->setErrorSink([](const QString& text, const QString& reason) {
            QFAIL(qPrintable(text + " " + reason));
        });
        manager->askToSave = [](const QString&) { return QMessageBox::No; };
    }

    void cleanup()
    {
        unwireEditor();
        dir.reset();
    }

    void barsMenusAndStrips()
    {
        QToolBar* bar = frame->toolBar();
        QCOMPARE(bar->windowTitle(), QStringLiteral("Стандартная"));
        QCOMPARE(bar->allowedAreas(), Qt::TopToolBarArea | Qt::BottomToolBarArea);
        QCOMPARE(frame->toolBarArea(bar), Qt::TopToolBarArea);
        const QList<int> layout{CMainFrame::idFileOpen, CMainFrame::idFileSave, 0,
                                CMainFrame::idAddVariable, CMainFrame::idDeleteVariable, 0,
                                CMainFrame::idExportVariables, CMainFrame::idFindVariable, 0,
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
        struct Texts { int id; const char* tip; const char* prompt; };
        for (const Texts& t : {Texts{CMainFrame::idFileOpen, "Загрузить", "Загрузить сейв"},
                               Texts{CMainFrame::idFileSave, "Сохранить", "Сохранить изменения"},
                               Texts{CMainFrame::idAddVariable, "Добавить", "Добавить переменную"},
                               Texts{CMainFrame::idDeleteVariable, "Удалить", "Удалить переменную"},
                               Texts{CMainFrame::idExportVariables, "Экспорт", "Экспорт списка переменных"},
                               Texts{CMainFrame::idFindVariable, "Поиск", "Поиск переменной"},
                               Texts{CMainFrame::idAppAbout, "About", nullptr}}) {
            QCOMPARE(frame->action(t.id)->toolTip(), QString::fromUtf8(t.tip));
            if (t.prompt)
                QCOMPARE(frame->action(t.id)->statusTip(), QString::fromUtf8(t.prompt));
        }
        QCOMPARE(frame->action(CMainFrame::idFileOpen)->shortcut(), QKeySequence(QKeySequence::Open));
        QCOMPARE(frame->action(CMainFrame::idFileSave)->shortcut(), QKeySequence(QKeySequence::Save));
        QCOMPARE(frame->action(CMainFrame::idFindVariable)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));

        QStringList menus;
        for (QAction* a : frame->menuBar()->actions())
            menus << a->text();
        QCOMPARE(menus, (QStringList{"&File", "&View", "&Help"}));

        QCOMPARE(tabLabels(frame->outerStrip()), (QStringList{"Партия", "Локации", "Переменные"}));
        for (int i = 0; i < 3; ++i)
            QVERIFY(!frame->outerStrip()->tabIcon(i).isNull());
        QCOMPARE(frame->outerStrip()->currentIndex(), 0);
        QCOMPARE(frame->outerStrip()->tabBar()->font().weight(), QFont::DemiBold);
        QCOMPARE(frame->partyStrip()->count() + frame->locationsStrip()->count() + frame->variablesStrip()->count(), 0);
        QCOMPARE(frame->statusBar()->currentMessage(), QStringLiteral("Ready"));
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

        // The managed names of the restrictions page, then of every city.
        const rCollection& names = frame->managedNames();
        QCOMPARE(int(names.count()), 2 + 7);
        QCOMPARE(QString::fromLatin1(static_cast<const rString*>(names.at(0))->c_str()),
                 QStringLiteral("global_disabled_GLOBALMAP"));
        QCOMPARE(QString::fromLatin1(static_cast<const rString*>(names.at(2))->c_str()),
                 QStringLiteral("city_ARYANTOWN"));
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
        QCOMPARE(int(frame->managedNames().count()), 9);
        for (const QPointer<QWidget>& page : old)
            QVERIFY(page.isNull());
        QVERIFY(doc->hasSave());
    }

    void theRealPagesAreBuiltAndSaved()
    {
        CVeskSaveEditorDoc plainDoc;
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

    // A location variable changed on the variables page stays changed when
    // the user moves on and saves: the location pages, stored when the tab
    // was entered, must not write their older state over it.
    void variablesPageEditsOfLocationVariablesAreKept()
    {
        CVeskSaveEditorDoc plainDoc;
        CVeskDocManager plainManager(plainDoc, qs(dir->path()));
        CMainFrame plain;
        plain.attach(plainDoc, plainManager);
        QVERIFY(plainManager.OpenDocumentFile(qs(one)));
        plain.outerStrip()->setCurrentIndex(CMainFrame::locationsTab);
        plain.outerStrip()->setCurrentIndex(CMainFrame::variablesTab);
        // The last managed name belongs to a city page; the store on entering
        // the variables tab made sure the variable exists.
        const auto* name = static_cast<const rString*>(plain.managedNames().at(plain.managedNames().count() - 1));
        dVar* var = plainDoc.save()->globalVars.find(name->c_str());
        QVERIFY(var);
        const int32_t edited = var->value == 0 ? 1 : 0;
        // What the page's value edit does.
        var->setValue(edited);
        plainDoc.markModified();

        plain.variablesStrip()->setCurrentIndex(1);
        plain.outerStrip()->setCurrentIndex(CMainFrame::partyTab);
        QVERIFY(plainDoc.OnSaveDocument());
        CVeskSaveEditorDoc reread;
        QVERIFY(reread.OnOpenDocument(qs(one)));
        QCOMPARE(reread.save()->globalVars.find(name->c_str())->value, edited);

        // And the city page shows the edited state when it is shown again.
        plain.outerStrip()->setCurrentIndex(CMainFrame::locationsTab);
        QCOMPARE(plainDoc.save()->globalVars.find(name->c_str())->value, edited);
    }

    void tabChangesStoreAndRefreshThePages()
    {
        openOne();
        frame->outerStrip()->setCurrentIndex(CMainFrame::locationsTab);
        QCOMPARE(pages->log.count("store restrictions"), 1);
        QCOMPARE(pages->log.count("store city:SHIPCAVE"), 1);
        QCOMPARE(events().back(), std::string("reload restrictions"));
        QCOMPARE(frame->activePage(), static_cast<CEditorPage*>(pages->locations.at(0)));

        pages->log.clear();
        frame->locationsStrip()->setCurrentIndex(5);  // NORCITY
        QCOMPARE(pages->log.count("store restrictions"), 1);
        QCOMPARE(pages->log.count("store city:NORCITY"), 1);
        QCOMPARE(pages->log.count("reload city:NORCITY"), 1);
        // The page is stored before it is read again.
        QCOMPARE(events().back(), std::string("reload city:NORCITY"));

        pages->log.clear();
        frame->outerStrip()->setCurrentIndex(CMainFrame::variablesTab);
        QCOMPARE(pages->log.count("store city:NORCITY"), 1);
        QCOMPARE(events().back(), std::string("refresh globals"));
        QCOMPARE(globalsPage()->lastRefreshed.size(), 9);
        QVERIFY(globalsPage()->lastRefreshed.contains("city_NORCITY"));

        pages->log.clear();
        frame->variablesStrip()->setCurrentIndex(1);
        QCOMPARE(events().back(), std::string("refresh locals"));

        pages->log.clear();
        frame->outerStrip()->setCurrentIndex(CMainFrame::partyTab);
        QCOMPARE(pages->log.count("store restrictions"), 1);
        QCOMPARE(frame->activePage(), static_cast<CEditorPage*>(pages->pers.at(0)));
    }

    void savingStoresTheLocationPagesFirst()
    {
        openOne();
        frame->outerStrip()->setCurrentIndex(CMainFrame::locationsTab);
        // A change that only the page knows, not yet in the model.
        dVar* target = doc->save()->globalVars.at(0);
        const std::string name = target->name.c_str();
        FakeLocationPage* restrictions = pages->locations.at(0);
        restrictions->storeTarget = name;
        restrictions->hasPending = true;
        restrictions->pendingValue = target->value + 17;
        doc->markModified();

        QVERIFY(doc->OnSaveDocument());
        CVeskSaveEditorDoc reread;
        QVERIFY(reread.OnOpenDocument(qs(one)));
        QCOMPARE(reread.save()->globalVars.find(name.c_str())->value, restrictions->pendingValue);
    }

    void variableCommandsFollowTheActivePage()
    {
        openOne();
        const int ids[] = {CMainFrame::idAddVariable, CMainFrame::idDeleteVariable,
                           CMainFrame::idFindVariable, CMainFrame::idExportVariables};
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
        globalsPage()->host.commandStateChanged();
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
        globalsPage()->host.markModified();
        QVERIFY(doc->IsModified());
        QVERIFY(frame->windowTitle().contains(" * - VeskSaveEditor"));
    }
};

QTEST_MAIN(MainFrameTest)
#include "mainframe_test.moc"
