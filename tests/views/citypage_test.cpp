// The city pages: which tokens get a button, the labels, and the variables a
// click changes (at once, as one undoable command).
#include "dvar.h"
#include "testdocument.h"
#include "locationbutton.h"
#include "locationrules.h"
#include "locationtable.h"
#include "citypage.h"
#include "pagefactory.h"
#include "rinifile.h"

#include <QTest>

#include <memory>

namespace {
// Builds a one-city settings entry whose key is the city key and whose value is the raw
// comma-separated token list, so the page's own splitting and filtering of that list is what gets
// tested.
rIniEntry cityEntry(const char* key, const char* tokens)
{
    rIniEntry entry{rString(key)};
    entry.value = tokens;
    return entry;
}

// Collects the tokens of the page's locations in page order, which is the order the data rows
// compare against.
QStringList tokensOf(const CCityPage& page)
{
    QStringList tokens;
    for (const CCityPage::Location& location : page.locations())
        tokens << location.token.c_str();
    return tokens;
}

// Turns a missing variable into the text "<absent>", so a failed comparison shows a readable value
// instead of dereferencing null.
QString textOf(const dVar* var)
{
    return var ? QString(var->valueText.c_str()) : QString("<absent>");
}
}  // namespace

// Tests for CCityPage, where every button press goes to the TestDocument host as a command. The
// tests count these with commands(), step through them with undo() and redo(), and expect the
// variable to change at once with no store step.
class CityPageTest : public QObject {
    Q_OBJECT
private slots:
    void tokensWithoutButtonAreSkipped_data();
    void tokensWithoutButtonAreSkipped();
    void cityKeyWithoutFormGetsNoPage();
    void labelsFollowButtons();
    void clicksWriteZeroOrOne();
    void clickUndoRedo();
    void pageWithoutClicksWritesNothing();
    void variableNamesInTokenOrder();
    void buttonsFollowVariableEdits();
    void buttonsOfEveryCityStandApart();
    void buttonsFollowTheFont();
};

// Each row gives a city key, a raw token list and the tokens that should get buttons. Empty
// pieces, a token with a leading blank, unknown or upper-case tokens and a token of another city's
// form are dropped, and a repeated token keeps only its first place, so "isle,gprs,isle" gives
// isle, then gprs.
void CityPageTest::tokensWithoutButtonAreSkipped_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("tokens");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("run of commas") << "SHIPCAVE"
                                   << ",,consgrou,,maze," << QStringList{"consgrou", "maze"};
    QTest::newRow("leading blank") << "SHIPCAVE"
                                   << "consgrou, maze" << QStringList{"consgrou"};
    QTest::newRow("unknown and wrong case") << "SHIPCAVE"
                                            << "tunnel,MAZE,maze" << QStringList{"maze"};
    QTest::newRow("token of another form") << "SHIPCAVE"
                                           << "whharbor,maze,gprs" << QStringList{"maze"};
    QTest::newRow("listed twice") << "ISLELAB"
                                  << "isle,gprs,isle" << QStringList{"isle", "gprs"};
    // A lower-case key still finds the SHIPCAVE form, and the variable names then carry the key as
    // written ("shipcave").
    QTest::newRow("key in other case") << "shipcave"
                                       << "maze" << QStringList{"maze"};
    // An empty token list still yields a page, one with no locations; the QVERIFY(page) in the
    // test relies on this.
    QTest::newRow("nothing known") << "CANNIBALS"
                                   << "" << QStringList{};
}

void CityPageTest::tokensWithoutButtonAreSkipped()
{
    QFETCH(QString, key);
    QFETCH(QString, tokens);
    QFETCH(QStringList, shown);
    dVarList globals;
    TestDocument host;
    std::unique_ptr<CCityPage> page(
        CCityPage::create(cityEntry(key.toLatin1().constData(), tokens.toLatin1().constData()), globals, host));
    QVERIFY(page);
    QCOMPARE(tokensOf(*page), shown);
    // The variable names use the city key as the settings file writes it.
    for (const CCityPage::Location& location : page->locations())
        QCOMPARE(QString(location.variableName.c_str()),
                 QString("global_disabled_%1_%2").arg(key, location.token.c_str()));
}

// SWAMP has no city form, so the factory returns null; HIGHLAND has one, so it returns a page.
void CityPageTest::cityKeyWithoutFormGetsNoPage()
{
    dVarList globals;
    TestDocument host;
    QVERIFY(createCityPage(cityEntry("SWAMP", "maze"), globals, host, nullptr) == nullptr);
    std::unique_ptr<CEditorPage> page(createCityPage(cityEntry("HIGHLAND", "kishlak"), globals, host, nullptr));
    QVERIFY(page);
    // Ownership leaves the unique_ptr, and the page is disposed of by deleting its widget() rather
    // than the CEditorPage pointer.
    delete page.release()->widget();
}

void CityPageTest::labelsFollowButtons()
{
    dVarList globals;
    // A nonzero value (7) makes packhou start closed (unchecked), while whharbor, which has no
    // variable, starts open (checked).
    globals.insert(new dVar("global_disabled_NORCITY_packhou", dVar::number, "7"));
    TestDocument host;
    std::unique_ptr<CCityPage> page(CCityPage::create(cityEntry("NORCITY", "whharbor,packhou"), globals, host));
    page->show();
    page->initialUpdate();
    // Showing the page and reading it issue no command.
    QCOMPARE(host.commands(), 0);

    QAbstractButton* harbor = page->locations()[0].button;
    QAbstractButton* packhouse = page->locations()[1].button;
    QVERIFY(harbor->isChecked());
    // The label is the district name, a blank line, then the state word; it changes with the
    // checked state.
    QCOMPARE(harbor->text(), QString("Белый район, пристань\n\nдоступно"));
    QVERIFY(!packhouse->isChecked());
    QCOMPARE(packhouse->text(), QString("Пакгауз\n\nНЕДОСТУПНО"));

    // Releasing a button is one command that writes the variable at once.
    QTest::mouseClick(harbor, Qt::LeftButton);
    QVERIFY(!harbor->isChecked());
    QCOMPARE(harbor->text(), QString("Белый район, пристань\n\nНЕДОСТУПНО"));
    // One click gives exactly one command, which creates the variable with "1". The undo text
    // names the district and shows the state before and after the arrow.
    QCOMPARE(host.commands(), 1);
    QCOMPARE(textOf(globals.find("global_disabled_NORCITY_whharbor")), QString("1"));
    QCOMPARE(host.undoStack().undoText(), QString("Белый район, пристань: доступно → НЕДОСТУПНО"));

    // The keyboard presses it again.
    harbor->setFocus();
    // Space on the focused button toggles it back, and a second command writes "0" to the variable
    // the first click created.
    QTest::keyClick(harbor, Qt::Key_Space);
    QVERIFY(harbor->isChecked());
    QCOMPARE(host.commands(), 2);
    QCOMPARE(textOf(globals.find("global_disabled_NORCITY_whharbor")), QString("0"));
}

void CityPageTest::clicksWriteZeroOrOne()
{
    dVarList globals;
    // At the start entry is 7, powerst is 1 and dep_ammo is 0; fact_ent and farm_mine have no
    // variables.
    globals.insert(new dVar("global_disabled_PRODZONE_entry", dVar::number, "7"));
    globals.insert(new dVar("global_disabled_PRODZONE_powerst", dVar::number, "1"));
    globals.insert(new dVar("global_disabled_PRODZONE_dep_ammo", dVar::number, "0"));
    TestDocument host;
    std::unique_ptr<CCityPage> page(
        CCityPage::create(cityEntry("PRODZONE", "entry,powerst,dep_ammo,fact_ent,farm_mine"), globals, host));
    page->show();
    page->initialUpdate();
    // entry (7) is not touched and keeps its value, powerst is opened,
    // dep_ammo and the absent fact_ent closed, the absent farm_mine left
    // alone (and absent).
    QTest::mouseClick(page->locations()[1].button, Qt::LeftButton);
    QTest::mouseClick(page->locations()[2].button, Qt::LeftButton);
    // The third click closes fact_ent, which creates its variable with "1".
    QTest::mouseClick(page->locations()[3].button, Qt::LeftButton);

    const struct {
        const char* name;
        const char* text;
    } expected[] = {
        {"global_disabled_PRODZONE_entry", "7"},
        {"global_disabled_PRODZONE_powerst", "0"},
        {"global_disabled_PRODZONE_dep_ammo", "1"},
        {"global_disabled_PRODZONE_fact_ent", "1"},
    };
    // Each variable's text and numeric value agree and its kind is number, so a click writes a
    // numeric variable, not only its text.
    for (const auto& e : expected) {
        const dVar* var = globals.find(e.name);
        QCOMPARE(textOf(var), QString(e.text));
        QCOMPARE(var->value, QString(e.text).toInt());
        QCOMPARE(var->kind, uint32_t(dVar::number));
    }
    // Four variables: the three inserted above plus fact_ent. farm_mine was never clicked, so it
    // is not created.
    QCOMPARE(globals.count(), 4u);

    // Opening the district with 7 and closing it again writes 1.
    QTest::mouseClick(page->locations()[0].button, Qt::LeftButton);
    // The first click opens entry and writes 0. The second closes it and writes 1, not the
    // original 7: closing writes 1 whatever value came before.
    QTest::mouseClick(page->locations()[0].button, Qt::LeftButton);
    QCOMPARE(textOf(globals.find("global_disabled_PRODZONE_entry")), QString("1"));
}

// A click, undone and redone: the variable and the button follow; a
// variable the click created is removed by undo.
void CityPageTest::clickUndoRedo()
{
    dVarList globals;
    // gprs starts open at 0, and isle has no variable.
    globals.insert(new dVar("global_disabled_ISLELAB_gprs", dVar::number, "0"));
    TestDocument host;
    std::unique_ptr<CCityPage> page(CCityPage::create(cityEntry("ISLELAB", "gprs,isle"), globals, host));
    page->initialUpdate();
    QAbstractButton* plant = page->locations()[0].button;
    QAbstractButton* docks = page->locations()[1].button;
    plant->click();
    docks->click();
    QCOMPARE(textOf(globals.find("global_disabled_ISLELAB_isle")), QString("1"));
    QVERIFY(!docks->isChecked());

    // Undo reverts the latest command first, the docks click. Because that click created the
    // variable, undo removes it, and the button goes back to checked with the open label.
    host.undo();
    QVERIFY(globals.find("global_disabled_ISLELAB_isle") == nullptr);
    QVERIFY(docks->isChecked());
    QCOMPARE(docks->text(), QString("Доки\n\nдоступно"));
    // Undoing the gprs click restores "0". With every command undone, the host reports itself
    // unmodified.
    host.undo();
    QCOMPARE(textOf(globals.find("global_disabled_ISLELAB_gprs")), QString("0"));
    QVERIFY(plant->isChecked());
    QVERIFY(!host.isModified());

    // Redoing both commands in order closes both buttons, writes "1" to both variables (recreating
    // isle) and marks the host modified again.
    host.redo();
    host.redo();
    QVERIFY(!plant->isChecked());
    QVERIFY(!docks->isChecked());
    QCOMPARE(textOf(globals.find("global_disabled_ISLELAB_gprs")), QString("1"));
    QCOMPARE(textOf(globals.find("global_disabled_ISLELAB_isle")), QString("1"));
    QVERIFY(host.isModified());
}

// A page the user never clicks on writes nothing, however often it is shown.
void CityPageTest::pageWithoutClicksWritesNothing()
{
    dVarList globals;
    // isle is 5 and is never clicked; gprs stays absent.
    globals.insert(new dVar("global_disabled_ISLELAB_isle", dVar::number, "5"));
    TestDocument host;
    std::unique_ptr<CCityPage> page(CCityPage::create(cityEntry("ISLELAB", "gprs,isle"), globals, host));
    page->initialUpdate();
    // A reload after initialUpdate writes nothing either: the count stays 1, so gprs is not
    // created, and no command is issued.
    page->reload();
    QCOMPARE(globals.count(), 1u);
    QCOMPARE(textOf(globals.find("global_disabled_ISLELAB_isle")), QString("5"));
    QCOMPARE(host.commands(), 0);
}

void CityPageTest::variableNamesInTokenOrder()
{
    dVarList globals;
    TestDocument host;
    // "x" has no button, so it is dropped and the names keep the order of the remaining tokens at
    // indices 0 and 1.
    std::unique_ptr<CCityPage> page(CCityPage::create(cityEntry("CANNIBALS", "can_vill,x,can_entr"), globals, host));
    QCOMPARE(page->locations().size(), size_t(2));
    QCOMPARE(QString(page->locations()[0].variableName.c_str()), QString("global_disabled_CANNIBALS_can_vill"));
    QCOMPARE(QString(page->locations()[1].variableName.c_str()), QString("global_disabled_CANNIBALS_can_entr"));
}

// An edit of a district's variable made elsewhere (the variables page goes
// through the same document) shows on the button at once.
void CityPageTest::buttonsFollowVariableEdits()
{
    dVarList globals;
    // kishlak is 0, so its button starts checked.
    globals.insert(new dVar("global_disabled_HIGHLAND_kishlak", dVar::number, "0"));
    TestDocument host;
    std::unique_ptr<CCityPage> page(CCityPage::create(cityEntry("HIGHLAND", "highentr,kishlak"), globals, host));
    page->initialUpdate();
    QAbstractButton* centre = page->locations()[1].button;
    QVERIFY(centre->isChecked());
    dVar* var = globals.find("global_disabled_HIGHLAND_kishlak");
    // A value change made through the host shows on the button at once, with no reload: 3 is
    // nonzero, so the button is unchecked with the closed label.
    QVERIFY(host.setVariableValue(globals, *var, rString("3")).changed());
    QVERIFY(!centre->isChecked());
    QCOMPARE(centre->text(), QString("Центр\n\nНЕДОСТУПНО"));
    // After the rename no variable has the page's name, so the button falls back to the absent
    // state, checked. Undoing the rename brings back the value 3 and the unchecked state, and
    // deleting the variable makes it checked again.
    QVERIFY(host.renameVariable(globals, *var, rString("renamed")).changed());
    QVERIFY(centre->isChecked());
    host.undo();
    QVERIFY(!centre->isChecked());
    host.deleteVariable(globals, *var);
    QVERIFY(centre->isChecked());
}

// Every city of the shipped settings file: all its tokens get a button, the
// buttons are square, do not overlap, and keep the places of the city map
// (a cell further right or lower on the form is further right or lower).
void CityPageTest::buttonsOfEveryCityStandApart()
{
    const rIniSection* cities = shippedCatalogue().cities();
    // The shipped catalogue is expected to hold exactly seven cities.
    QVERIFY(cities && cities->count() == 7);
    for (uint32_t c = 0; c < cities->count(); ++c) {
        const auto& city = *static_cast<const rIniEntry*>(cities->at(c));
        dVarList globals;
        TestDocument host;
        std::unique_ptr<CCityPage> page(CCityPage::create(city, globals, host));
        QVERIFY(page);
        // A fixed size and waiting for the window to be exposed ensure the buttons have been laid
        // out before their geometries are compared.
        page->resize(300, 300);
        page->show();
        page->initialUpdate();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        // Every comma piece must get a button, so this also checks that the shipped lists hold no
        // empty, unknown or repeated tokens.
        QCOMPARE(qsizetype(page->locations().size()), qsizetype(QString(city.value.c_str()).split(',').size()));
        const auto& locations = page->locations();
        for (size_t i = 0; i < locations.size(); ++i) {
            const QRect a = locations[i].button->geometry();
            QCOMPARE(a.width(), a.height());
            // Each button is compared with every earlier one. They must not overlap, and on each
            // axis "geometry less than" must match "cell less than" both ways: two cells in the
            // same column must give equal x, for example.
            for (size_t j = 0; j < i; ++j) {
                const QRect b = locations[j].button->geometry();
                QVERIFY2(!a.intersects(b), city.c_str());
                QCOMPARE(a.x() < b.x(), locations[i].cell->x < locations[j].cell->x);
                QCOMPARE(a.y() < b.y(), locations[i].cell->y < locations[j].cell->y);
            }
        }
    }
}

// A larger font makes the buttons larger, still square.
void CityPageTest::buttonsFollowTheFont()
{
    dVarList globals;
    TestDocument host;
    std::unique_ptr<CCityPage> page(CCityPage::create(cityEntry("ISLELAB", "gprs"), globals, host));
    // The side is read before the font change. Doubling the point size must widen the button and
    // keep it square without a show or an explicit relayout.
    const int side = page->locations()[0].button->width();
    QFont larger = page->font();
    larger.setPointSizeF(larger.pointSizeF() * 2);
    page->setFont(larger);
    QVERIFY(page->locations()[0].button->width() > side);
    QCOMPARE(page->locations()[0].button->width(), page->locations()[0].button->height());
}

QTEST_MAIN(CityPageTest)
#include "citypage_test.moc"
