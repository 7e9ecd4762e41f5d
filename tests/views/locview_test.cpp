// The city pages: which tokens get a button, the labels, and the variables a
// page reads and stores.
#include "dvar.h"
#include "fakehost.h"
#include "locationbutton.h"
#include "locationrules.h"
#include "locationtable.h"
#include "locview.h"
#include "pagefactory.h"
#include "rcollection.h"
#include "rinifile.h"

#include <QTest>

#include <memory>

namespace {
// Builds a one-city settings entry: the key as given and the unparsed comma-separated token list
// as its value.
rIniEntry cityEntry(const char* key, const char* tokens)
{
    rIniEntry entry{rString(key)};
    entry.value = tokens;
    return entry;
}

// Lists the page's location tokens in page order, for comparison with the data rows.
QStringList tokensOf(const CLocView& page)
{
    QStringList tokens;
    for (const CLocView::Location& location : page.locations())
        tokens << location.token.c_str();
    return tokens;
}

// Returns "<absent>" for a null variable, so a missing variable fails a comparison readably
// instead of crashing.
QString textOf(const dVar* var)
{
    return var ? QString(var->valueText.c_str()) : QString("<absent>");
}
} // namespace

// Tests for CLocView, where button presses only mark FakeHost modified. Variables change only when
// store() writes every location, and reload() reads them back into the buttons.
class LocViewTest : public QObject {
    Q_OBJECT
private slots:
    void tokensWithoutButtonAreSkipped_data();
    void tokensWithoutButtonAreSkipped();
    void cityKeyWithoutFormGetsNoPage();
    void labelsFollowButtons();
    void storeWritesZeroOrOne();
    void changeSurvivesStoreAndReload();
    void storeBeforeReloadWritesNothing();
    void managedNamesInTokenOrder();
    void buttonsOfEveryCityStandApart();
    void buttonsFollowTheFont();
};

// The same rows as the CCityPage tests: empty, blank-led, unknown, wrong-case and other-form
// tokens are dropped, and a repeated token keeps its first place.
void LocViewTest::tokensWithoutButtonAreSkipped_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("tokens");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("run of commas") << "SHIPCAVE" << ",,consgrou,,maze," << QStringList{"consgrou", "maze"};
    QTest::newRow("leading blank") << "SHIPCAVE" << "consgrou, maze" << QStringList{"consgrou"};
    QTest::newRow("unknown and wrong case") << "SHIPCAVE" << "tunnel,MAZE,maze" << QStringList{"maze"};
    QTest::newRow("token of another form") << "SHIPCAVE" << "whharbor,maze,gprs" << QStringList{"maze"};
    QTest::newRow("listed twice") << "ISLELAB" << "isle,gprs,isle" << QStringList{"isle", "gprs"};
    QTest::newRow("key in other case") << "shipcave" << "maze" << QStringList{"maze"};
    QTest::newRow("nothing known") << "CANNIBALS" << "" << QStringList{};
}

void LocViewTest::tokensWithoutButtonAreSkipped()
{
    QFETCH(QString, key);
    QFETCH(QString, tokens);
    QFETCH(QStringList, shown);
    dVarList globals;
    FakeHost host;
    std::unique_ptr<CLocView> page(
        CLocView::create(cityEntry(key.toLatin1().constData(), tokens.toLatin1().constData()), globals, host));
    QVERIFY(page);
    QCOMPARE(tokensOf(*page), shown);
    // The variable names use the city key as the settings file writes it.
    for (const CLocView::Location& location : page->locations())
        QCOMPARE(QString(location.variableName.c_str()),
                 QString("global_disabled_%1_%2").arg(key, location.token.c_str()));
}

void LocViewTest::cityKeyWithoutFormGetsNoPage()
{
    dVarList globals;
    FakeHost host;
    QVERIFY(createCityPage(cityEntry("SWAMP", "maze"), globals, host, nullptr) == nullptr);
    // SWAMP yields no page; HIGHLAND yields one, and it is disposed of by deleting its widget()
    // after release.
    std::unique_ptr<CLocationPage> page(createCityPage(cityEntry("HIGHLAND", "kishlak"), globals, host, nullptr));
    QVERIFY(page);
    delete page.release()->widget();
}

void LocViewTest::labelsFollowButtons()
{
    dVarList globals;
    // 7 is nonzero, so packhou starts unchecked; whharbor has no variable and starts checked.
    globals.insert(new dVar("global_disabled_NORCITY_packhou", dVar::number, "7"));
    FakeHost host;
    std::unique_ptr<CLocView> page(CLocView::create(cityEntry("NORCITY", "whharbor,packhou"), globals, host));
    page->show();
    page->initialUpdate();
    QCOMPARE(host.modified, 0);

    QAbstractButton* harbor = page->locations()[0].button;
    QAbstractButton* packhouse = page->locations()[1].button;
    QVERIFY(harbor->isChecked());
    QCOMPARE(harbor->text(), QString("Белый район, пристань\n\nдоступно"));
    QVERIFY(!packhouse->isChecked());
    QCOMPARE(packhouse->text(), QString("Пакгауз\n\nНЕДОСТУПНО"));

    // Releasing a button marks the document modified at once; the variable
    // changes only when the page is stored.
    QTest::mouseClick(harbor, Qt::LeftButton);
    QVERIFY(!harbor->isChecked());
    QCOMPARE(harbor->text(), QString("Белый район, пристань\n\nНЕДОСТУПНО"));
    // One press gives one modified mark, but the variable is still absent because nothing is
    // written before store().
    QCOMPARE(host.modified, 1);
    QVERIFY(globals.find("global_disabled_NORCITY_whharbor") == nullptr);

    // The keyboard presses it again.
    harbor->setFocus();
    QTest::keyClick(harbor, Qt::Key_Space);
    QVERIFY(harbor->isChecked());
    // Pressing back to the starting state marks the host again: every toggle counts, even one that
    // undoes the last.
    QCOMPARE(host.modified, 2);
}

void LocViewTest::storeWritesZeroOrOne()
{
    dVarList globals;
    globals.insert(new dVar("global_disabled_PRODZONE_entry", dVar::number, "7"));
    globals.insert(new dVar("global_disabled_PRODZONE_powerst", dVar::number, "1"));
    globals.insert(new dVar("global_disabled_PRODZONE_dep_ammo", dVar::number, "0"));
    FakeHost host;
    std::unique_ptr<CLocView> page(
        CLocView::create(cityEntry("PRODZONE", "entry,powerst,dep_ammo,fact_ent,farm_mine"), globals, host));
    page->show();
    page->initialUpdate();
    // entry (7) stays as it is, powerst is opened, dep_ammo and the absent
    // fact_ent closed, the absent farm_mine left open.
    QTest::mouseClick(page->locations()[1].button, Qt::LeftButton);
    QTest::mouseClick(page->locations()[2].button, Qt::LeftButton);
    QTest::mouseClick(page->locations()[3].button, Qt::LeftButton);
    // store() writes every location, not only the clicked ones: checked writes 0 and unchecked
    // writes 1. So entry's 7 becomes 1 while staying closed, and the never-clicked, absent
    // farm_mine is created as 0.
    page->store();

    const struct {
        const char* name;
        const char* text;
    } expected[] = {
        {"global_disabled_PRODZONE_entry", "1"},     {"global_disabled_PRODZONE_powerst", "0"},
        {"global_disabled_PRODZONE_dep_ammo", "1"},  {"global_disabled_PRODZONE_fact_ent", "1"},
        {"global_disabled_PRODZONE_farm_mine", "0"},
    };
    for (const auto& e : expected) {
        const dVar* var = globals.find(e.name);
        QCOMPARE(textOf(var), QString(e.text));
        QCOMPARE(var->value, QString(e.text).toInt());
        QCOMPARE(var->kind, uint32_t(dVar::number));
    }
    // Five variables: one for each token of the page.
    QCOMPARE(globals.count(), 5u);
}

// What the main window does when the user moves from one city page to
// another and back: every page is stored, then the shown one reloaded.
void LocViewTest::changeSurvivesStoreAndReload()
{
    // Both pages share one variable list, as pages of one save do.
    dVarList globals;
    FakeHost host;
    std::unique_ptr<CLocView> islelab(CLocView::create(cityEntry("ISLELAB", "gprs,isle"), globals, host));
    std::unique_ptr<CLocView> highland(CLocView::create(cityEntry("HIGHLAND", "highentr"), globals, host));
    islelab->initialUpdate();
    highland->initialUpdate();
    // Closes isle on the first page.
    islelab->locations()[1].button->click();

    // Storing both pages and reloading the other one must not lose the isle change. highland
    // writes its open highentr as 0, and islelab's later stores keep isle at 1.
    islelab->store();
    highland->store();
    highland->reload();
    islelab->store();
    highland->store();
    // reload() reads isle's 1 back, so the docks button shows closed while gprs, written as 0,
    // shows open.
    islelab->reload();
    QVERIFY(islelab->locations()[0].button->isChecked());
    QVERIFY(!islelab->locations()[1].button->isChecked());
    QCOMPARE(islelab->locations()[1].button->text(), QString("Доки\n\nНЕДОСТУПНО"));
    QCOMPARE(textOf(globals.find("global_disabled_ISLELAB_isle")), QString("1"));
    QCOMPARE(textOf(globals.find("global_disabled_HIGHLAND_highentr")), QString("0"));
}

void LocViewTest::storeBeforeReloadWritesNothing()
{
    dVarList globals;
    FakeHost host;
    std::unique_ptr<CLocView> page(CLocView::create(cityEntry("ISLELAB", "gprs,isle"), globals, host));
    // Without initialUpdate the page has read nothing, so store() creates no variables at all.
    page->store();
    QCOMPARE(globals.count(), 0u);
}

void LocViewTest::managedNamesInTokenOrder()
{
    dVarList globals;
    FakeHost host;
    std::unique_ptr<CLocView> page(CLocView::create(cityEntry("CANNIBALS", "can_vill,x,can_entr"), globals, host));
    rCollection names;
    // Only the two known tokens add names, in token order; "x" is skipped.
    page->addManagedNames(names);
    QCOMPARE(names.count(), 2u);
    QCOMPARE(QString(static_cast<rString*>(names.at(0))->c_str()), QString("global_disabled_CANNIBALS_can_vill"));
    QCOMPARE(QString(static_cast<rString*>(names.at(1))->c_str()), QString("global_disabled_CANNIBALS_can_entr"));
}

// Every city of the shipped settings file: all its tokens get a button, the
// buttons are square, do not overlap, and keep the places of the city map
// (a cell further right or lower on the form is further right or lower).
void LocViewTest::buttonsOfEveryCityStandApart()
{
    const rIniSection* cities = applicationSettings().findSection("cities");
    // The application's "cities" settings section is expected to hold exactly seven entries.
    QVERIFY(cities && cities->count() == 7);
    for (uint32_t c = 0; c < cities->count(); ++c) {
        const auto& city = *static_cast<const rIniEntry*>(cities->at(c));
        dVarList globals;
        FakeHost host;
        std::unique_ptr<CLocView> page(CLocView::create(city, globals, host));
        QVERIFY(page);
        // A fixed size and waiting for exposure let the layout place the buttons before their
        // geometries are read.
        page->resize(300, 300);
        page->show();
        page->initialUpdate();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        // The button count must equal the number of comma pieces, so any empty or unknown piece in
        // the shipped list fails here.
        QCOMPARE(qsizetype(page->locations().size()), qsizetype(QString(city.value.c_str()).split(',').size()));
        const auto& locations = page->locations();
        for (size_t i = 0; i < locations.size(); ++i) {
            const QRect a = locations[i].button->geometry();
            QCOMPARE(a.width(), a.height());
            // Against every earlier button: no overlap, and on each axis the geometry order must
            // match the cell order in both directions.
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
void LocViewTest::buttonsFollowTheFont()
{
    dVarList globals;
    FakeHost host;
    std::unique_ptr<CLocView> page(CLocView::create(cityEntry("ISLELAB", "gprs"), globals, host));
    // The side is read first. Doubling the point size must widen the button and keep width equal
    // to height.
    const int side = page->locations()[0].button->width();
    QFont larger = page->font();
    larger.setPointSizeF(larger.pointSizeF() * 2);
    page->setFont(larger);
    QVERIFY(page->locations()[0].button->width() > side);
    QCOMPARE(page->locations()[0].button->width(), page->locations()[0].button->height());
}

QTEST_MAIN(LocViewTest)
#include "locview_test.moc"
