// The character sheet: unsigned display and entry, digit-only fields, the
// answer to a bad entry, spin stepping, effective values that follow every
// keystroke and click, and which changes mark the document modified.
#include "dpers.h"
#include "effective.h"
#include "testdocument.h"
#include "numberfield.h"
#include "charactersheet.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <memory>

namespace {
// A character with distinct attributes and skills, so that every formula
// gives its own number.
void fillCharacter(dPers& pers)
{
    pers.money = 1500;
    pers.level = 3;
    const int32_t attributes[] = {5, 6, 7, 8, 9, 4};  // S A P I M H
    for (int a = 0; a < dPers::attributeCount; ++a)
        pers.attributes[a] = attributes[a];
    for (int k = 0; k < dPers::kSkills; ++k)
        pers.skills[k] = 20 + k;
}

struct Sheet {
    Sheet()
    {
        fillCharacter(pers);
        makeView();
    }
    void makeView()
    {
        view = std::make_unique<CCharacterSheet>(pers, host);
        view->setMessageSink([this](QWidget*, const QString& text) { messages << text; });
        view->resize(900, 700);
        view->show();
        view->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(view.get()));
        view->initialUpdate();
    }
    QList<int> effectiveSkills() const
    {
        QList<int> values;
        for (int k = 0; k < dPers::kSkills; ++k)
            values << view->skillEffectiveness(k)->text().toInt();
        return values;
    }
    // Clicks a check box on its box, as a user would.
    static void click(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2)); }
    // Replaces a field's text by typing, as a user would.
    static void retype(CNumberField* field, const QString& text)
    {
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
    }
    // Empties a field by keyboard, leaving the edit open.
    static void empty(CNumberField* field)
    {
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
    }

    dPers pers;
    TestDocument host;
    QStringList messages;
    std::unique_ptr<CCharacterSheet> view;
};
}  // namespace

class CharacterSheetTest : public QObject {
    Q_OBJECT
private slots:
    void fillingShowsModelWithoutMarkingModified();
    void negativeValuesShowUnsignedAndKeepTheirBits();
    void fieldsTakeDigitsOnly();
    void badEntryIsAnsweredAndRestored();
    void spinButtonsStepWithinRange();
    void effectiveValuesFollowEdits_data();
    void effectiveValuesFollowEdits();
    void markedSkillShowsStarAndTwentyMore();
    void typingIsOneStepToUndo();
    void flagsUndoAndRedo();
};

void CharacterSheetTest::fillingShowsModelWithoutMarkingModified()
{
    Sheet sheet;
    sheet.pers.traits[4] = 1;
    sheet.pers.abilities[38] = 1;
    sheet.makeView();
    QCOMPARE(sheet.host.commands(), 0);
    QCOMPARE(sheet.view->generalField(persMoney)->text(), QString("1500"));
    QCOMPARE(sheet.view->attributeField(dPers::impressiveness)->text(), QString("9"));
    QCOMPARE(sheet.view->skillField(9)->text(), QString("29"));
    QVERIFY(sheet.view->traitBox(4)->isChecked());
    QVERIFY(sheet.view->abilityBox(38)->isChecked());
    QVERIFY(!sheet.view->abilityBox(0)->isChecked());
    QCOMPARE(sheet.view->traitBox(4)->text(), QString("Бык"));
    QCOMPARE(sheet.view->abilityBox(38)->text(), QString("Шило"));
    QCOMPARE(sheet.view->effectiveHealth()->text(), QString("5"));
    QVERIFY(sheet.messages.isEmpty());

    // A keystroke and a click each mark the document modified at once.
    QTest::keyClick(sheet.view->generalField(persMoney), Qt::Key_7);
    QCOMPARE(sheet.host.commands(), 1);
    QCOMPARE(sheet.pers.money, 15007);
    Sheet::click(sheet.view->abilityBox(0));
    QCOMPARE(sheet.host.commands(), 2);
    QCOMPARE(sheet.pers.abilities[0], uint8_t(1));
    QTest::keyClick(sheet.view->traitBox(4), Qt::Key_Space);
    QCOMPARE(sheet.pers.traits[4], uint8_t(0));
    QCOMPARE(sheet.host.commands(), 3);
}

void CharacterSheetTest::negativeValuesShowUnsignedAndKeepTheirBits()
{
    Sheet sheet;
    sheet.pers.money = -1;
    sheet.pers.experience = INT32_MIN;
    sheet.makeView();
    CNumberField* money = sheet.view->generalField(persMoney);
    QCOMPARE(money->text(), QString("4294967295"));
    QCOMPARE(sheet.view->generalField(persExperience)->text(), QString("2147483648"));

    money->setFocus();
    QTest::keyClick(money, Qt::Key_End);
    QTest::keyClick(money, Qt::Key_Backspace);
    QCOMPARE(sheet.pers.money, 429496729);
    QTest::keyClick(money, Qt::Key_5);
    QCOMPARE(sheet.pers.money, -1);
    Sheet::retype(sheet.view->generalField(persExperience), "3000000000");
    QCOMPARE(uint32_t(sheet.pers.experience), 3000000000u);
    QVERIFY(sheet.messages.isEmpty());
}

void CharacterSheetTest::fieldsTakeDigitsOnly()
{
    Sheet sheet;
    CNumberField* level = sheet.view->generalField(persLevel);
    Sheet::retype(level, "1a-2 +3.");
    QCOMPARE(level->text(), QString("123"));
    QCOMPARE(sheet.pers.level, 123);
    QVERIFY(sheet.messages.isEmpty());
}

void CharacterSheetTest::badEntryIsAnsweredAndRestored()
{
    Sheet sheet;
    CNumberField* money = sheet.view->generalField(persMoney);

    // Beyond 32 bits: answered at once, and the number from before the
    // typing comes back, not the last one that fitted while typing.
    const int commandsBefore = sheet.host.commands();
    Sheet::retype(money, "4294967295");
    QCOMPARE(sheet.pers.money, -1);
    QTest::keyClick(money, Qt::Key_9);
    QCOMPARE(sheet.messages, QStringList{CCharacterSheet::invalidNumberMessage()});
    QCOMPARE(money->text(), QString("1500"));
    QCOMPARE(sheet.pers.money, 1500);
    // Nothing is left to undo of the refused typing.
    QCOMPARE(sheet.host.commands(), commandsBefore);

    // The next typing in the same field starts from the restored number.
    sheet.messages.clear();
    QTest::keyClicks(money, "7");
    QCOMPARE(sheet.pers.money, 15007);
    QTest::keyClicks(money, "999999");
    QCOMPARE(money->text(), QString("1500"));
    QCOMPARE(sheet.pers.money, 1500);
    QCOMPARE(sheet.messages.size(), 1);
    Sheet::retype(money, "4294967295");
    QTest::keyClick(money, Qt::Key_Return);
    QCOMPARE(sheet.pers.money, -1);

    // Empty: allowed while retyping, answered when editing ends.
    sheet.messages.clear();
    Sheet::empty(money);
    QCOMPARE(money->text(), QString());
    QVERIFY(sheet.messages.isEmpty());
    QCOMPARE(sheet.pers.money, -1);
    QTest::keyClick(money, Qt::Key_Return);
    QCOMPARE(sheet.messages, QStringList{CCharacterSheet::invalidNumberMessage()});
    QCOMPARE(money->text(), QString("4294967295"));
    QCOMPARE(sheet.pers.money, -1);

    // Retyping after clearing is an ordinary edit.
    sheet.messages.clear();
    Sheet::empty(money);
    QTest::keyClicks(money, "42");
    QTest::keyClick(money, Qt::Key_Return);
    QCOMPARE(sheet.pers.money, 42);
    QVERIFY(sheet.messages.isEmpty());

    // Closing the sheet while a field is empty loses nothing and says nothing.
    Sheet::empty(money);
    sheet.view.reset();
    QVERIFY(sheet.messages.isEmpty());
    QCOMPARE(sheet.pers.money, 42);
}

void CharacterSheetTest::spinButtonsStepWithinRange()
{
    Sheet sheet;
    CNumberField* strength = sheet.view->attributeField(dPers::strength);
    strength->setFocus();
    QTest::keyClick(strength, Qt::Key_Up);
    QCOMPARE(sheet.pers.attributes[dPers::strength], 6);
    QCOMPARE(sheet.view->effectiveStrength()->text(), QString("6"));
    QVERIFY(sheet.host.commands() > 0);

    Sheet::retype(strength, "32767");
    QTest::keyClick(strength, Qt::Key_Up);
    QCOMPARE(sheet.pers.attributes[dPers::strength], 32767);
    // A larger number can be typed; stepping brings it back into the range.
    Sheet::retype(strength, "40000");
    QCOMPARE(sheet.pers.attributes[dPers::strength], 40000);
    QTest::keyClick(strength, Qt::Key_Down);
    QCOMPARE(sheet.pers.attributes[dPers::strength], 32767);
    Sheet::retype(strength, "0");
    QTest::keyClick(strength, Qt::Key_Down);
    QCOMPARE(sheet.pers.attributes[dPers::strength], 0);

    // Money has no spin buttons: the arrow keys leave it alone.
    CNumberField* money = sheet.view->generalField(persMoney);
    money->setFocus();
    QTest::keyClick(money, Qt::Key_Up);
    QCOMPARE(sheet.pers.money, 1500);
}

// Each row changes one thing through the widgets and lists how the effective
// skills move: pistols, heavy, imperial, throwing, melee, scouting, repair,
// medicine, sleight of hand, trade.
void CharacterSheetTest::effectiveValuesFollowEdits_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QList<int>>("skillDelta");
    QTest::addColumn<int>("strengthDelta");
    QTest::addColumn<int>("impressivenessDelta");
    QTest::newRow("Камикадзе") << "trait 5" << QList<int>{0, 1, 0, 0, 2, 0, 0, 0, 0, 0} << 1 << 0;
    QTest::newRow("Авторитет") << "trait 6" << QList<int>{0, 0, 0, 0, 0, -10, -10, -10, 0, 4} << 0 << 1;
    QTest::newRow("Однорукий") << "trait 9" << QList<int>{5, -10, 0, 5, 0, 0, 0, 0, 0, 0} << 0 << 0;
    QTest::newRow("Хирург") << "ability 13" << QList<int>{0, 0, 0, 0, 0, 0, 0, 10, 0, 0} << 0 << 0;
    QTest::newRow("Сова") << "trait 0" << QList<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0} << 0 << 0;
    QTest::newRow("agility +1 typed") << "agility 7" << QList<int>{4, 2, 4, 4, 2, 2, 0, 0, 2, 0} << 0 << 0;
    QTest::newRow("skill typed") << "skill 8 1" << QList<int>{0, 0, 0, 0, 0, 0, 0, 0, -27, 0} << 0 << 0;
}

void CharacterSheetTest::effectiveValuesFollowEdits()
{
    QFETCH(QString, change);
    QFETCH(QList<int>, skillDelta);
    QFETCH(int, strengthDelta);
    QFETCH(int, impressivenessDelta);
    Sheet sheet;
    const QList<int> before = sheet.effectiveSkills();
    const int strength = sheet.view->effectiveStrength()->text().toInt();
    const int impressiveness = sheet.view->effectiveImpressiveness()->text().toInt();

    const QStringList words = change.split(' ');
    if (words[0] == "trait")
        Sheet::click(sheet.view->traitBox(words[1].toInt()));
    else if (words[0] == "ability")
        Sheet::click(sheet.view->abilityBox(words[1].toInt()));
    else if (words[0] == "agility")
        Sheet::retype(sheet.view->attributeField(dPers::agility), words[1]);
    else
        Sheet::retype(sheet.view->skillField(words[1].toInt()), words[2]);

    QList<int> delta;
    const QList<int> after = sheet.effectiveSkills();
    for (int k = 0; k < dPers::kSkills; ++k)
        delta << after[k] - before[k];
    QCOMPARE(delta, skillDelta);
    QCOMPARE(sheet.view->effectiveStrength()->text().toInt() - strength, strengthDelta);
    QCOMPARE(sheet.view->effectiveImpressiveness()->text().toInt() - impressiveness, impressivenessDelta);
    // What the sheet shows is what the model gives.
    const dEffective model = computeEffective(sheet.pers);
    for (int k = 0; k < dPers::kSkills; ++k)
        QCOMPARE(after[k], int(model.skills[k]));
}

void CharacterSheetTest::markedSkillShowsStarAndTwentyMore()
{
    Sheet sheet;
    const QList<int> unmarked = sheet.effectiveSkills();
    sheet.pers.skillMarks[3] = 1;
    sheet.makeView();
    QCOMPARE(sheet.view->skillLabel(3)->text(), QString("Метательное оружие *"));
    QCOMPARE(sheet.view->skillLabel(2)->text(), QString("Имперское оружие"));
    QCOMPARE(sheet.effectiveSkills()[3], unmarked[3] + 20);
    QCOMPARE(sheet.host.commands(), 0);
}

// The keystrokes typed into one field are one command; leaving the field
// ends it. Undo and redo bring back the model and the field, and the
// effective values with them.
void CharacterSheetTest::typingIsOneStepToUndo()
{
    Sheet sheet;
    sheet.pers.name = "Hero";
    CNumberField* money = sheet.view->generalField(persMoney);
    Sheet::retype(money, "50000");
    QCOMPARE(sheet.pers.money, 50000);
    QCOMPARE(sheet.host.commands(), 1);
    QCOMPARE(sheet.host.undoStack().undoText(), QString("Hero: деньги 1500 → 50000"));

    // The next field starts a command of its own, and so does the same
    // field once typing into it ended.
    CNumberField* agility = sheet.view->attributeField(dPers::agility);
    Sheet::retype(agility, "9");
    QCOMPARE(sheet.host.commands(), 2);
    const QString pistolsAfter = sheet.view->skillEffectiveness(0)->text();
    Sheet::retype(money, "7");
    QCOMPARE(sheet.host.commands(), 3);

    sheet.host.undo();
    QCOMPARE(sheet.pers.money, 50000);
    QCOMPARE(money->text(), QString("50000"));
    sheet.host.undo();
    QCOMPARE(sheet.pers.attributes[dPers::agility], 6);
    QCOMPARE(agility->text(), QString("6"));
    QCOMPARE(sheet.view->skillEffectiveness(0)->text(), QString::number(20 + 4 * 6));
    sheet.host.undo();
    QCOMPARE(sheet.pers.money, 1500);
    QCOMPARE(money->text(), QString("1500"));
    QVERIFY(!sheet.host.isModified());

    sheet.host.redo();
    sheet.host.redo();
    QCOMPARE(sheet.pers.money, 50000);
    QCOMPARE(agility->text(), QString("9"));
    QCOMPARE(sheet.view->skillEffectiveness(0)->text(), pistolsAfter);

    // Typed back to the value it started from: nothing is left to undo.
    QCOMPARE(sheet.host.undoStack().index(), 2);
    Sheet::retype(money, "4");
    QCOMPARE(sheet.host.undoStack().index(), 3);
    Sheet::retype(money, "50000");
    QCOMPARE(sheet.host.undoStack().index(), 2);
    QCOMPARE(sheet.host.commands(), 2);
    QCOMPARE(sheet.pers.money, 50000);
}

void CharacterSheetTest::flagsUndoAndRedo()
{
    Sheet sheet;
    sheet.pers.name = "Hero";
    const int repair = sheet.view->skillEffectiveness(6)->text().toInt();
    Sheet::click(sheet.view->abilityBox(7));  // "Кулибин": repair +10
    Sheet::click(sheet.view->traitBox(5));
    QCOMPARE(sheet.host.commands(), 2);
    QCOMPARE(sheet.host.undoStack().undoText(), QString("Hero: камикадзе нет → есть"));
    sheet.host.undo();
    sheet.host.undo();
    QVERIFY(!sheet.view->abilityBox(7)->isChecked());
    QCOMPARE(sheet.pers.abilities[7], uint8_t(0));
    QCOMPARE(sheet.view->skillEffectiveness(6)->text().toInt(), repair);
    sheet.host.redo();
    QVERIFY(sheet.view->abilityBox(7)->isChecked());
    QCOMPARE(sheet.pers.abilities[7], uint8_t(1));
    QCOMPARE(sheet.view->skillEffectiveness(6)->text().toInt(), repair + 10);
    QVERIFY(!sheet.view->traitBox(5)->isChecked());
}

QTEST_MAIN(CharacterSheetTest)
#include "charactersheet_test.moc"
