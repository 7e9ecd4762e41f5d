// The pages on a generated save, end to end: edits made through the widgets,
// the model written, and the file read back holds exactly those edits and
// nothing else; the same edits all undone give back the original save.
#include "dsave.h"
#include "testdocument.h"
#include "restrictionspage.h"
#include "locationbutton.h"
#include "locationrules.h"
#include "citypage.h"
#include "numberfield.h"
#include "pagefactory.h"
#include "charactersheet.h"
#include "rdosstrm.h"
#include "rinifile.h"
#include "modeltext.h"
#include "savefixture.h"
#include "testdocument.h"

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
        && a.abilityPoints == b.abilityPoints && std::memcmp(a.attributes, b.attributes, sizeof a.attributes) == 0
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
}  // namespace

// The pages of one save, as the main window builds them.
struct Pages {
    Pages(dSave& save, CEditingDocument& document)
    {
        sheet = dynamic_cast<CCharacterSheet*>(createCharacterSheet(*save.character(0), document, &window));
        restrictions = dynamic_cast<CRestrictionsPage*>(createRestrictionsPage(save.globalVars, document, &window));
        const rIniSection* section = document.catalogue().cities();
        for (uint32_t i = 0; section && i < section->count(); ++i) {
            const auto& city = *static_cast<const rIniEntry*>(section->at(i));
            cities.push_back(dynamic_cast<CCityPage*>(createCityPage(city, save.globalVars, document, &window)));
        }
        window.show();
        sheet->initialUpdate();
        restrictions->initialUpdate();
        for (CCityPage* city : cities)
            city->initialUpdate();
    }
    QWidget window;
    CCharacterSheet* sheet = nullptr;
    CRestrictionsPage* restrictions = nullptr;
    std::vector<CCityPage*> cities;
};

void writeModel(dSave& save, const std::string& path)
{
    rDosStream out;
    QVERIFY(out.open(path.c_str(), omCreateNew));
    QVERIFY(save.Write(out));
}

class PageSaveTest : public QObject {
    Q_OBJECT
private slots:
    void editsThroughPagesAreSavedExactly();
    void everythingUndoneSavesTheOriginal();
    void onlyAMoneyEditChangesOnlyMoney();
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

    TestDocument host;
    Pages pages(*save, host);
    QVERIFY(pages.sheet && pages.restrictions && pages.cities.size() == 7);
    QCOMPARE(host.commands(), 0);

    // The edits, through the widgets.
    CNumberField* money = pages.sheet->generalField(persMoney);
    money->setFocus();
    money->selectAll();
    QTest::keyClicks(money, "123456");
    CNumberField* melee = pages.sheet->skillField(4);
    melee->setFocus();
    melee->selectAll();
    QTest::keyClicks(melee, "77");
    QTest::keyClick(pages.sheet->traitBox(5), Qt::Key_Space);
    QTest::keyClick(pages.sheet->abilityBox(10), Qt::Key_Space);
    QAbstractButton* cityButton = pages.cities[0]->locations()[0].button;
    const bool wasOpen = cityButton->isChecked();
    cityButton->click();
    QComboBox* globalMap = pages.restrictions->globalMapList();
    const int wasChoice = globalMap->currentIndex();
    globalMap->setFocus();
    QTest::keyClick(globalMap, wasChoice == CRestrictionsPage::allowed ? Qt::Key_Up : Qt::Key_Down);
    QCOMPARE(host.commands(), 6);

    const std::string written = dir.file("written.sav");
    writeModel(*save, written);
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

    // Global variables: the restriction and the one district changed (the
    // district's variable created when the save had none); nothing else,
    // no variable for a district nobody clicked.
    std::map<std::string, std::string> expectedGlobals = variables(original->globalVars);
    expectedGlobals[kGlobalMapVariable] = wasChoice == CRestrictionsPage::allowed ? "1" : "0";
    expectedGlobals[pages.cities[0]->locations()[0].variableName.c_str()] = wasOpen ? "1" : "0";
    QVERIFY(variables(reread->globalVars) == expectedGlobals);
    QVERIFY(variables(reread->localVars) == variables(original->localVars));
}

// A mix of edits on every page, all undone: the save written then decodes to
// exactly what the original held.
void PageSaveTest::everythingUndoneSavesTheOriginal()
{
    ScratchDir dir;
    const std::string source = dir.file("source.sav");
    writeSave(source, samplegen::demoSave(9));
    std::unique_ptr<dSave> save = loadSave(source);
    QVERIFY(save);
    const std::string originalText = modelText(*save);

    TestDocument host;
    Pages pages(*save, host);
    CNumberField* level = pages.sheet->generalField(persLevel);
    level->setFocus();
    level->selectAll();
    QTest::keyClicks(level, "31");
    QTest::keyClick(pages.sheet->abilityBox(3), Qt::Key_Space);
    for (CCityPage* city : pages.cities)
        for (const CCityPage::Location& location : city->locations())
            location.button->click();
    pages.restrictions->mapMovementList()->setCurrentIndex(1 - pages.restrictions->mapMovementList()->currentIndex());
    QVERIFY(host.addVariable(save->localVars).changed());
    host.deleteVariable(save->globalVars, *save->globalVars.at(0));
    QVERIFY(host.renameVariable(save->globalVars, *save->globalVars.at(1), rString("renamed")).changed());
    QVERIFY(host.commands() > 10);
    QVERIFY(modelText(*save) != originalText);

    while (host.undoStack().canUndo())
        host.undo();
    QVERIFY(!host.isModified());
    const std::string written = dir.file("written.sav");
    writeModel(*save, written);
    std::unique_ptr<dSave> reread = loadSave(written);
    QVERIFY(reread);
    QCOMPARE(QString::fromStdString(modelText(*reread)), QString::fromStdString(originalText));
}

// The city and restriction pages write nothing by being shown: a save whose
// only edit is one money value differs from the original in that field alone.
void PageSaveTest::onlyAMoneyEditChangesOnlyMoney()
{
    ScratchDir dir;
    const std::string source = dir.file("source.sav");
    writeSave(source, samplegen::demoSave(5));
    std::unique_ptr<dSave> save = loadSave(source);
    QVERIFY(save);
    TestDocument host;
    Pages pages(*save, host);
    CNumberField* money = pages.sheet->generalField(persMoney);
    money->setFocus();
    money->selectAll();
    QTest::keyClicks(money, "50000");
    QCOMPARE(host.commands(), 1);

    const std::string written = dir.file("written.sav");
    writeModel(*save, written);
    std::unique_ptr<dSave> reread = loadSave(written);
    std::unique_ptr<dSave> original = loadSave(source);
    QVERIFY(reread && original);
    original->character(0)->money = 50000;
    QCOMPARE(QString::fromStdString(modelText(*reread)), QString::fromStdString(modelText(*original)));
}

QTEST_MAIN(PageSaveTest)
#include "pagesave_test.moc"
