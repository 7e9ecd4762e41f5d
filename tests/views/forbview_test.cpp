// The global restrictions page: what it shows for a variable's value, what it
// stores, and that it never creates a variable the save lacks.
#include "dvar.h"
#include "fakehost.h"
#include "forbview.h"
#include "locationrules.h"
#include "rcollection.h"

#include <QComboBox>
#include <QTest>

// Tests for CForbView, which shows the global-map and map-movement variables as two lists, marks
// the host modified when a choice changes, and writes the variables back only in store().
class ForbViewTest : public QObject {
    Q_OBJECT
private slots:
    void showsAndStoresValues_data();
    void showsAndStoresValues();
    void choosingMarksModifiedButStoresOnlyOnStore();
    void absentVariableShowsNothingAndIsNotCreated();
    void variableAddedLaterIsLeftAlone();
    void storeBeforeReloadWritesNothing();
    void managedNamesInOrder();
};

// Each row gives the stored text, the list index it should show and the text store() writes back.
// Zero shows allowed and stores 0; any other value shows forbidden and is stored as 1. For
// example, "-1" shows forbidden and is written back as "1".
void ForbViewTest::showsAndStoresValues_data()
{
    QTest::addColumn<QString>("valueText");
    QTest::addColumn<int>("shown");
    QTest::addColumn<QString>("stored");
    QTest::newRow("0 allowed") << "0" << int(CForbView::allowed) << "0";
    QTest::newRow("1 forbidden") << "1" << int(CForbView::forbidden) << "1";
    QTest::newRow("5 forbidden, stored as 1") << "5" << int(CForbView::forbidden) << "1";
    QTest::newRow("-1 forbidden, stored as 1") << "-1" << int(CForbView::forbidden) << "1";
}

void ForbViewTest::showsAndStoresValues()
{
    QFETCH(QString, valueText);
    QFETCH(int, shown);
    QFETCH(QString, stored);
    dVarList globals;
    globals.insert(new dVar(kGlobalMapVariable, dVar::number, valueText.toLatin1().constData()));
    globals.insert(new dVar(kMapMovementVariable, dVar::number, valueText.toLatin1().constData()));
    FakeHost host;
    CForbView page(globals, host);
    page.initialUpdate();

    QCOMPARE(page.globalMapList()->currentIndex(), shown);
    QCOMPARE(page.mapMovementList()->currentIndex(), shown);
    QCOMPARE(page.globalMapList()->currentText(), shown ? QString("Разрешен") : QString("Запрещен"));
    // Reading the variables into the lists does not mark the host modified.
    QCOMPARE(host.modified, 0);

    page.store();
    for (const char* name : {kGlobalMapVariable, kMapMovementVariable}) {
        QCOMPARE(QString(globals.find(name)->valueText.c_str()), stored);
        QCOMPARE(globals.find(name)->value, stored.toInt());
    }
}

void ForbViewTest::choosingMarksModifiedButStoresOnlyOnStore()
{
    dVarList globals;
    globals.insert(new dVar(kGlobalMapVariable, dVar::number, "1"));
    globals.insert(new dVar(kMapMovementVariable, dVar::number, "0"));
    FakeHost host;
    CForbView page(globals, host);
    page.show();
    page.initialUpdate();

    // Choose "Разрешен" from the keyboard, as a user would.
    page.globalMapList()->setFocus();
    // Down from the forbidden entry reaches allowed. The choice marks the host modified, but the
    // variable stays 1 until store().
    QTest::keyClick(page.globalMapList(), Qt::Key_Down);
    QCOMPARE(page.globalMapList()->currentIndex(), int(CForbView::allowed));
    QVERIFY(host.modified > 0);
    QCOMPARE(globals.find(kGlobalMapVariable)->value, 1);

    page.store();
    // store() writes both lists: the global-map variable becomes 0, and map movement keeps 0.
    QCOMPARE(globals.find(kGlobalMapVariable)->value, 0);
    QCOMPARE(globals.find(kMapMovementVariable)->value, 0);

    // Reading the page again after the model changed shows the model.
    globals.find(kMapMovementVariable)->setValue(3);
    const int before = host.modified;
    page.reload();
    QCOMPARE(page.mapMovementList()->currentIndex(), int(CForbView::forbidden));
    QCOMPARE(host.modified, before);
}

void ForbViewTest::absentVariableShowsNothingAndIsNotCreated()
{
    dVarList globals;
    globals.insert(new dVar(kMapMovementVariable, dVar::number, "0"));
    FakeHost host;
    CForbView page(globals, host);
    page.initialUpdate();

    // A missing variable leaves its list with no selection (-1). Even after an entry is chosen in
    // code, store() does not create the variable, and the list count stays 1.
    QCOMPARE(page.globalMapList()->currentIndex(), -1);
    page.globalMapList()->setCurrentIndex(CForbView::forbidden);
    page.store();
    QVERIFY(globals.find(kGlobalMapVariable) == nullptr);
    QCOMPARE(globals.count(), 1u);
}

// A list without a selection never overwrites a variable that was added on
// the variables page after the page was read.
void ForbViewTest::variableAddedLaterIsLeftAlone()
{
    dVarList globals;
    FakeHost host;
    CForbView page(globals, host);
    page.initialUpdate();
    // The variable appears only after initialUpdate, so its list has no selection and store()
    // leaves the value 1 untouched.
    globals.insert(new dVar(kGlobalMapVariable, dVar::number, "1"));
    page.store();
    QCOMPARE(globals.find(kGlobalMapVariable)->value, 1);
}

void ForbViewTest::storeBeforeReloadWritesNothing()
{
    dVarList globals;
    globals.insert(new dVar(kGlobalMapVariable, dVar::number, "7"));
    FakeHost host;
    CForbView page(globals, host);
    // store() before any initialUpdate leaves the existing value 7 as it is.
    page.store();
    QCOMPARE(globals.find(kGlobalMapVariable)->value, 7);
}

void ForbViewTest::managedNamesInOrder()
{
    dVarList globals;
    FakeHost host;
    CForbView page(globals, host);
    rCollection names;
    names.add(new rString("earlier"));
    // The names are appended after the existing entry: map movement at index 1, then the global
    // map at index 2.
    page.addManagedNames(names);
    QCOMPARE(names.count(), 3u);
    QCOMPARE(QString(static_cast<rString*>(names.at(1))->c_str()), QString(kMapMovementVariable));
    QCOMPARE(QString(static_cast<rString*>(names.at(2))->c_str()), QString(kGlobalMapVariable));
}

QTEST_MAIN(ForbViewTest)
#include "forbview_test.moc"
