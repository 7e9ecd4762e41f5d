// The global restrictions page: what it shows for a variable's value, what a
// choice writes (at once, as one undoable command), and that it never
// creates a variable the save lacks.
#include "dvar.h"
#include "locationrules.h"
#include "restrictionspage.h"
#include "testdocument.h"

#include <QComboBox>
#include <QTest>

// Each private slot is one Qt Test function; a slot ending in _data supplies a table of rows, and
// its namesake runs once per row, reading the columns with QFETCH.
class RestrictionsPageTest : public QObject {
    Q_OBJECT
private slots:
    void showsAndStoresValues_data();
    void showsAndStoresValues();
    void choosingWritesTheVariableAtOnce();
    void absentVariableShowsNothingAndIsNotCreated();
    void variableAddedLaterIsShown();
    void showingWritesNothing();
};

// Each row gives the text a variable starts with, the list index it must show and the text a fresh
// choice of that index writes. Value and index run opposite ways: 0 shows allowed, and any other
// value (1, 5, -1) shows forbidden, so choosing forbidden again writes "1".
void RestrictionsPageTest::showsAndStoresValues_data()
{
    QTest::addColumn<QString>("valueText");
    QTest::addColumn<int>("shown");
    QTest::addColumn<QString>("stored");
    QTest::newRow("0 allowed") << "0" << int(CRestrictionsPage::allowed) << "0";
    QTest::newRow("1 forbidden") << "1" << int(CRestrictionsPage::forbidden) << "1";
    QTest::newRow("5 forbidden, chosen again as 1") << "5" << int(CRestrictionsPage::forbidden) << "1";
    QTest::newRow("-1 forbidden, chosen again as 1") << "-1" << int(CRestrictionsPage::forbidden) << "1";
}

void RestrictionsPageTest::showsAndStoresValues()
{
    QFETCH(QString, valueText);
    QFETCH(int, shown);
    QFETCH(QString, stored);
    dVarList globals;
    // Both variables get the same text so that one row checks both lists.
    globals.insert(new dVar(kGlobalMapVariable, dVar::number, valueText.toLatin1().constData()));
    globals.insert(new dVar(kMapMovementVariable, dVar::number, valueText.toLatin1().constData()));
    TestDocument host;
    CRestrictionsPage page(globals, host);
    page.initialUpdate();

    QCOMPARE(page.globalMapList()->currentIndex(), shown);
    QCOMPARE(page.mapMovementList()->currentIndex(), shown);
    // A nonzero index, which the rows give only for allowed, must read "Разрешен"; index 0 reads
    // "Запрещен".
    QCOMPARE(page.globalMapList()->currentText(), shown ? QString("Разрешен") : QString("Запрещен"));
    QCOMPARE(host.commands(), 0);
    // Showing a value the page does not write keeps its text: "5" stays "5" until the user
    // chooses.
    QCOMPARE(QString(globals.find(kGlobalMapVariable)->valueText.c_str()), valueText);

    // Choosing the other item and then the shown one again writes 0 or 1.
    for (QComboBox* list : {page.globalMapList(), page.mapMovementList()}) {
        // Going to the other item and back makes two real index changes, so the page writes even
        // where the shown item was already current.
        list->setCurrentIndex(1 - shown);
        list->setCurrentIndex(shown);
    }
    for (const char* name : {kGlobalMapVariable, kMapMovementVariable}) {
        QCOMPARE(QString(globals.find(name)->valueText.c_str()), stored);
        // The number agrees with the text, e.g. "-1" ends as text "1" and value 1.
        QCOMPARE(globals.find(name)->value, stored.toInt());
    }
}

void RestrictionsPageTest::choosingWritesTheVariableAtOnce()
{
    dVarList globals;
    globals.insert(new dVar(kGlobalMapVariable, dVar::number, "1"));
    globals.insert(new dVar(kMapMovementVariable, dVar::number, "0"));
    TestDocument host;
    CRestrictionsPage page(globals, host);
    page.show();
    page.initialUpdate();

    // Choose "Разрешен" from the keyboard, as a user would.
    page.globalMapList()->setFocus();
    // Key_Down moves from forbidden (value 1) to allowed, and the write happens at once, with
    // focus still in the list, as exactly one command.
    QTest::keyClick(page.globalMapList(), Qt::Key_Down);
    QCOMPARE(page.globalMapList()->currentIndex(), int(CRestrictionsPage::allowed));
    QCOMPARE(host.commands(), 1);
    QCOMPARE(globals.find(kGlobalMapVariable)->value, 0);
    // The other variable was already 0 and stays so; only the chosen list's variable is written.
    QCOMPARE(globals.find(kMapMovementVariable)->value, 0);
    QCOMPARE(host.undoStack().undoText(), QString("Доступ к глобальной карте: Запрещен → Разрешен"));

    // Undo restores the value and the list follows it without being told.
    host.undo();
    QCOMPARE(globals.find(kGlobalMapVariable)->value, 1);
    QCOMPARE(page.globalMapList()->currentIndex(), int(CRestrictionsPage::forbidden));
    host.redo();
    QCOMPARE(page.globalMapList()->currentIndex(), int(CRestrictionsPage::allowed));

    // An edit of the variable made elsewhere shows at once and is no choice
    // of the user's.
    const int before = host.commands();
    // A value set through the document, not the page: the list shows forbidden for 3, and the
    // count grows only by the document's own command, so the page's reaction records nothing.
    QVERIFY(host.setVariableValue(globals, *globals.find(kMapMovementVariable), rString("3")).changed());
    QCOMPARE(page.mapMovementList()->currentIndex(), int(CRestrictionsPage::forbidden));
    QCOMPARE(host.commands(), before + 1);
    QCOMPARE(globals.find(kMapMovementVariable)->value, 3);
}

// With no variable the list shows no item and is disabled; even an index set from code is put back
// to -1, and the list gains no variable.
void RestrictionsPageTest::absentVariableShowsNothingAndIsNotCreated()
{
    dVarList globals;
    globals.insert(new dVar(kMapMovementVariable, dVar::number, "0"));
    TestDocument host;
    CRestrictionsPage page(globals, host);
    page.initialUpdate();

    QCOMPARE(page.globalMapList()->currentIndex(), -1);
    QVERIFY(!page.globalMapList()->isEnabled());
    page.globalMapList()->setCurrentIndex(CRestrictionsPage::forbidden);
    QVERIFY(globals.find(kGlobalMapVariable) == nullptr);
    QCOMPARE(globals.count(), 1u);
    QCOMPARE(host.commands(), 0);
    QCOMPARE(page.globalMapList()->currentIndex(), -1);
}

// A variable added on the variables page shows on this page at once.
void RestrictionsPageTest::variableAddedLaterIsShown()
{
    // A new variable starts as an empty text; after the rename and the retype to a number its
    // value is 0, which shows as allowed, and the list is enabled once the variable exists.
    dVarList globals;
    TestDocument host;
    CRestrictionsPage page(globals, host);
    page.initialUpdate();
    QVERIFY(host.addVariable(globals).changed());
    QVERIFY(host.renameVariable(globals, *globals.at(0), rString(kGlobalMapVariable)).changed());
    QVERIFY(host.retypeVariable(globals, *globals.at(0), dVar::number).changed());
    QCOMPARE(page.globalMapList()->currentIndex(), int(CRestrictionsPage::allowed));
    QVERIFY(page.globalMapList()->isEnabled());
    QVERIFY(host.setVariableValue(globals, *globals.at(0), rString("1")).changed());
    QCOMPARE(page.globalMapList()->currentIndex(), int(CRestrictionsPage::forbidden));
    QCOMPARE(globals.find(kGlobalMapVariable)->value, 1);
}

// An odd value such as 7 survives both the first fill and a reload; neither writes nor records a
// command.
void RestrictionsPageTest::showingWritesNothing()
{
    dVarList globals;
    globals.insert(new dVar(kGlobalMapVariable, dVar::number, "7"));
    TestDocument host;
    CRestrictionsPage page(globals, host);
    page.initialUpdate();
    page.reload();
    QCOMPARE(globals.find(kGlobalMapVariable)->value, 7);
    QCOMPARE(host.commands(), 0);
}

QTEST_MAIN(RestrictionsPageTest)
#include "restrictionspage_test.moc"
