// The pages on a generated save, end to end: edits made through the widgets,
// the location pages stored as the main window stores them before saving,
// the model written, and the file read back holds exactly those edits.
#include "dsave.h"
#include "fakehost.h"
#include "forbview.h"
#include "locationbutton.h"
#include "locationrules.h"
#include "locview.h"
#include "numberfield.h"
#include "pagefactory.h"
#include "persview.h"
#include "rdosstrm.h"
#include "rinifile.h"
#include "savefixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTest>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>

namespace {
bool samePers(const dPers& a, const dPers& b)
{
    return a.name == b.name && a.money == b.money && a.level == b.level && a.experience == b.experience
        && a.nextLevelExperience == b.nextLevelExperience && a.skillPoints == b.skillPoints
        && a.abilityPoints == b.abilityPoints
        && std::memcmp(a.attributes, b.attributes, sizeof a.attributes) == 0
        && std::memcmp(a.skills, b.skills, sizeof a.skills) == 0
        && std::memcmp(a.skillMarks, b.skillMarks, sizeof a.skillMarks) == 0
        && std::memcmp(a.traits, b.traits, sizeof a.traits) == 0
        && std::memcmp(a.abilities, b.abilities, sizeof a.abilities) == 0;
}

// name -> value text of every variable of a list.
std::map<std::string, std::string> variables(const dVarList& list)
{
    std::map<std::string, std::string> all;
    for (uint32_t i = 0; i < list.count(); ++i)
        all[list.at(i)->name.c_str()] = list.at(i)->valueText.c_str();
    return all;
}
} // namespace

class PageSaveTest : public QObject {
    Q_OBJECT
private slots:
    void editsThroughPagesAreSavedExactly();
};

void PageSaveTest::editsThroughPagesAreSavedExactly()
{
    ScratchDir dir;
    const std::string source = dir.file("source.sav");
    writeSave(source, samplegen::demoSave(5));
    std::unique_ptr<dSave> original = loadSave(source);
    std::unique_ptr<dSave> save = loadSave(source);
    QVERIFY(original && save);
    QVERIFY(original->globalVars.find(kGlobalMapVariable));

    FakeHost host;
    QWidget window;
    auto* sheet = dynamic_cast<CPersView*>(createPersPage(*save->character(0), host, &window));
    auto* restrictions = dynamic_cast<CForbView*>(createRestrictionsPage(save->globalVars, host, &window));
    QVERIFY(sheet && restrictions);
    std::vector<CLocView*> cities;
    const rIniSection* section = applicationSettings().findSection("cities");
    QVERIFY(section);
    std::set<std::string> listedLocations;
    for (uint32_t i = 0; i < section->count(); ++i) {
        const auto& city = *static_cast<const rIniEntry*>(section->at(i));
        cities.push_back(dynamic_cast<CLocView*>(createCityPage(city, save->globalVars, host, &window)));
        QVERIFY(cities.back());
        for (const rString& token : splitCityTokens(city.value.c_str()))
            listedLocations.insert(locationVariableName(city.c_str(), token.c_str()).c_str());
    }
    // The save lacks some of the listed locations, so storing creates them.
    const std::map<std::string, std::string> originalGlobals = variables(original->globalVars);
    QVERIFY(std::any_of(listedLocations.begin(), listedLocations.end(),
                        [&](const std::string& name) { return !originalGlobals.count(name); }));
    window.show();
    sheet->initialUpdate();
    restrictions->initialUpdate();
    for (CLocView* city : cities)
        city->initialUpdate();
    QCOMPARE(host.modified, 0);

    // The edits, through the widgets.
    CNumberField* money = sheet->generalField(persMoney);
    money->setFocus();
    money->selectAll();
    QTest::keyClicks(money, "123456");
    CNumberField* melee = sheet->skillField(4);
    melee->setFocus();
    melee->selectAll();
    QTest::keyClicks(melee, "77");
    QTest::keyClick(sheet->traitBox(5), Qt::Key_Space);
    QTest::keyClick(sheet->abilityBox(10), Qt::Key_Space);
    QAbstractButton* cityButton = cities[0]->locations()[0].button;
    const bool wasOpen = cityButton->isChecked();
    cityButton->click();
    QComboBox* globalMap = restrictions->globalMapList();
    const int wasChoice = globalMap->currentIndex();
    globalMap->setFocus();
    QTest::keyClick(globalMap, wasChoice == CForbView::allowed ? Qt::Key_Up : Qt::Key_Down);
    QVERIFY(host.modified >= 6);

    // Saving: the location pages are stored first, then the model written.
    restrictions->store();
    for (CLocView* city : cities)
        city->store();
    const std::string written = dir.file("written.sav");
    {
        rDosStream out;
        QVERIFY(out.open(written.c_str(), omCreateNew));
        QVERIFY(save->Write(out));
    }
    std::unique_ptr<dSave> reread = loadSave(written);
    QVERIFY(reread);

    // Characters: the first holds exactly the edits, the others are untouched.
    QCOMPARE(reread->characterCount(), original->characterCount());
    dPers& expected = *original->character(0);
    expected.money = 123456;
    expected.skills[4] = 77;
    expected.traits[5] = !expected.traits[5];
    expected.abilities[10] = !expected.abilities[10];
    for (uint32_t i = 0; i < original->characterCount(); ++i)
        QVERIFY2(samePers(*reread->character(i), *original->character(i)), original->character(i)->name.c_str());

    // Global variables: the restriction and the city button changed, a
    // variable now exists for every listed location, nothing else differs.
    std::map<std::string, std::string> expectedGlobals = originalGlobals;
    expectedGlobals[kGlobalMapVariable] = wasChoice == CForbView::allowed ? "1" : "0";
    for (const std::string& name : listedLocations)
        if (!expectedGlobals.count(name))
            expectedGlobals[name] = "0";
    expectedGlobals[cities[0]->locations()[0].variableName.c_str()] = wasOpen ? "1" : "0";
    const std::map<std::string, std::string> rereadGlobals = variables(reread->globalVars);
    for (const std::string& name : listedLocations) {
        const std::string value = rereadGlobals.count(name) ? rereadGlobals.at(name) : "<absent>";
        QVERIFY2(value == "0" || value == "1", name.c_str());
    }
    // Everything stored as it was shown: what was closed or forbidden
    // becomes "1".
    for (auto& [name, value] : expectedGlobals)
        if ((listedLocations.count(name) || name == kMapMovementVariable) && value != "0")
            value = "1";
    QVERIFY(rereadGlobals == expectedGlobals);
    QVERIFY(variables(reread->localVars) == variables(original->localVars));
}

QTEST_MAIN(PageSaveTest)
#include "pagesave_test.moc"
