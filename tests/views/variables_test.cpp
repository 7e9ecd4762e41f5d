// The variables page on generated saves: editing cells, Add, Delete, Find,
// Export, rows that follow edits made elsewhere, undo and redo of every kind
// of edit, and an edited list saved and read back.
#include "dsave.h"
#include "shippedcatalogue.h"
#include "finddlg.h"
#include "gametext.h"
#include "rcodepage.h"
#include "rdosstrm.h"
#include "samplegen/save.h"
#include "savefile.h"
#include "scratchdir.h"
#include "testdocument.h"
#include "variablelistpage.h"
#include "variablestable.h"
#include "variablesui.h"
#include "variablefilter.h"
#include "variablefilterbar.h"

#include <QComboBox>
#include <QHeaderView>
#include <QElapsedTimer>
#include <QLabel>
#include <QLocale>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

using Command = CVariablesPage::Command;

// Answers in place of the user and remembers what the page asked.
struct FakeUi : CVariablesUi {
    // One call to message: its icon and text, checked for both kind and wording.
    struct Message {
        QMessageBox::Icon icon;
        QString text;
    };
    QVector<Message> messages;
    QStringList findAnswers;  // one per Find; a null string cancels
    QString exportPath;
    int beeps = 0;

    void message(QWidget*, QMessageBox::Icon icon, const QString& text) override { messages.append({icon, text}); }
    // Records the text the page offers in the box, then takes the next queued answer; no answer
    // left, or a null one, returns false as Cancel does, and any other answer replaces the text.
    bool askFindText(QWidget*, QString& text) override
    {
        offered.append(text);
        const QString answer = findAnswers.isEmpty() ? QString() : findAnswers.takeFirst();
        if (answer.isNull())
            return false;
        text = answer;
        return true;
    }
    // An empty path stands for Cancel in the export dialog.
    QString askExportPath(QWidget*) override { return exportPath; }
    void beep() override { ++beeps; }
    // Where a refused number entry puts its reason; numberValue expects one line per beep.
    void status(QWidget*, const QString& text) override { statuses << text; }
    QStringList statuses;

    // The text the page put in the Find box before each ask, e.g. the last search text.
    QStringList offered;
};

// The generator takes Windows-1251 text; the tests write UTF-8.
std::string game(const char* utf8)
{
    // Every name and value given to samplegen passes through here, so the save holds Windows-1251
    // bytes while the cases are written in UTF-8.
    std::string out;
    utf8ToCp1251(utf8, out);
    return out;
}

samplegen::Variable number(const char* name, int value)
{
    return samplegen::numberVariable(game(name), value);
}

samplegen::Variable text(const char* name, const char* value)
{
    return samplegen::stringVariable(game(name), game(value));
}

// Types text into widget one character at a time, as a keyboard of any
// layout does (QTest::keyClicks takes Latin-1 only).
void typeInto(QWidget* widget, const QString& text)
{
    // Key code 0 and the character as event text, so only the text reaches the widget, as input of
    // a non-Latin layout does.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
    }
}

// A generated save with the given global variables, read by the save layer,
// and a variables page on its global list.
struct PageFixture {
    // Builds a small generated save whose global list is exactly the given variables, loads it
    // through the save layer and shows a page on that list. On a failed load save and page stay
    // null, and each case checks f.page first.
    explicit PageFixture(const std::vector<samplegen::Variable>& globals)
    {
        samplegen::DemoOptions options;
        // No generated variables, so the globals below are all the list holds.
        options.variables = 0;
        options.mapBytes = 16 * 1024;  // small and quick; the page needs only the lists
        options.mapBlocks = 1;
        samplegen::Save s = samplegen::demoSave(7, options);
        // Sorted and without duplicates, as the save layer keeps a list; the cases depend on rows
        // starting in byte order.
        s.globalVars = samplegen::sortedUnique(globals);
        // One local variable, so cases can check the page and the saves never touch the other
        // list.
        s.localVars = {number("local_one", 1)};
        path = dir.file("test.sav");
        samplegen::writeFile(path, samplegen::encode(s).bytes);
        save = load(path);
        if (!save)
            return;
        // Both lists are tracked before the page exists, so every document edit, including undo
        // and redo, reaches the page from its first fill.
        host.trackVariableLists({&save->localVars, &save->globalVars});
        page = std::make_unique<CVariableListPage>(save->globalVars, host);
        // The fake answers every question from the first fill on; without it the page would show
        // real dialogs.
        page->SetUi(&ui);
        page->resize(800, 400);
        // Shown and active, so mouse clicks, focus and key events reach the view as they do for a
        // user.
        page->show();
        page->activateWindow();
        page->initialUpdate();
        view = page->view();
    }

    // Opens the file read-only and loads it with the shipped catalogue; a failed open or load
    // gives null.
    static std::unique_ptr<dSave> load(const std::string& file)
    {
        rDosStream stream;
        auto loaded = std::make_unique<dSave>(rPath(file.c_str()), 0);
        if (!stream.open(file.c_str(), omReadOnly) || !loaded->Load(stream, shippedCatalogue()))
            return nullptr;
        return loaded;
    }

    // Both read the view's model, so they see the display: sort order, filter and the page's own
    // texts; a row of -1 gives an invalid index and so empty text.
    int rows() const { return view->model()->rowCount(); }
    QString text(int row, int column) const { return view->model()->index(row, column).data().toString(); }
    // Matches the shown name against UTF-8 text; -1 when the row is hidden by the filter or gone.
    int rowOf(const char* name) const
    {
        for (int r = 0; r < rows(); ++r)
            if (text(r, 0) == QString::fromUtf8(name))
                return r;
        return -1;
    }
    QString cell(const char* name, int column) const { return text(rowOf(name), column); }
    // Looks in the model's list by the Windows-1251 name, whatever the display shows; null when
    // absent.
    dVar* var(const char* name) const { return save->globalVars.find(game(name).c_str()); }
    // The row of the current cell while a row is selected, else -1.
    int selectedRow() const { return view->selectionModel()->hasSelection() ? view->currentIndex().row() : -1; }
    QString selectedName() const { return text(selectedRow(), 0); }
    // The changed-since-saved mark is the bold font of the name cell.
    bool bold(const char* name) const
    {
        return view->model()->index(rowOf(name), 0).data(Qt::FontRole).value<QFont>().bold();
    }

    // Goes to a cell as a player does: a click on it selects its row; on a
    // row already selected (where a click would edit) the arrow keys move.
    void go(int row, int column = 0)
    {
        view->setFocus();
        // A row not yet selected is clicked; on a selected row a click would open the editor.
        if (!view->selectionModel()->isRowSelected(row, {})) {
            click(row, column);
            return;
        }
        // Arrow keys move only the current column, keeping the row and opening no editor.
        while (view->currentIndex().column() < column)
            QTest::keyClick(view, Qt::Key_Right);
        while (view->currentIndex().column() > column)
            QTest::keyClick(view, Qt::Key_Left);
    }
    // A click on a cell of a row as shown.
    void click(int row, int column, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers,
                          view->visualRect(view->model()->index(row, column)).center());
    }
    // Sorts by clicking the column's header until it shows the order asked.
    void sortBy(int column, Qt::SortOrder order)
    {
        QHeaderView* header = view->horizontalHeader();
        // At most three header clicks: one may move the sort to the column, then one more flips
        // the order; if the order is still not reached the checks after the loop fail.
        for (int i = 0; i < 3 && (header->sortIndicatorSection() != column || header->sortIndicatorOrder() != order);
             ++i)
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(header->sectionViewportPosition(column) + 10, header->height() / 2));
        QCOMPARE(header->sortIndicatorSection(), column);
        QCOMPARE(header->sortIndicatorOrder(), order);
    }
    // Opens the editor on a cell of a row with F2.
    QWidget* open(int row, int column)
    {
        // Null when F2 opened no editor.
        go(row, column);
        QTest::keyClick(view, Qt::Key_F2);
        return page->editor();
    }

    // Opens the editor on a cell of the named row with F2 and closes it with
    // key after setting the text.
    void edit(const char* name, int column, const QString& newText, Qt::Key key = Qt::Key_Return)
    {
        // A failed check here returns from edit only; the failure is recorded and the case goes on
        // from after the call.
        const int row = rowOf(name);
        QVERIFY(row >= 0);
        QWidget* editor = open(row, column);
        QVERIFY(editor);
        QVERIFY(page->IsEditing());
        // While a cell editor is open, Add is disabled.
        QVERIFY(!page->isCommandEnabled(CVariablesPage::addVariable));
        // Name and value cells edit in a line edit, the type cell in a combo box; a type text the
        // combo lacks selects index -1.
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            line->setText(newText);
        else if (auto* combo = qobject_cast<QComboBox*>(editor))
            combo->setCurrentIndex(combo->findText(newText));
        // Watches the editor so the wait below sees it deleted.
        const QPointer<QWidget> closing = editor;
        QTest::keyClick(editor, key);
        // The view takes an entry once the key's event is done.
        QTRY_VERIFY(closing.isNull());
        QVERIFY(!page->editor());
        QVERIFY(!page->IsEditing());
    }
    QStringList names() const
    {
        QStringList out;
        for (int r = 0; r < rows(); ++r)
            out << text(r, 0);
        return out;
    }

    // Members are destroyed in reverse order, so the page goes before the document, the fake
    // interface and the save it points at, and the scratch folder goes last.
    ScratchDir dir;
    std::string path;
    std::unique_ptr<dSave> save;
    FakeUi ui;
    TestDocument host;
    std::unique_ptr<CVariableListPage> page;
    CVariablesTable* view = nullptr;
};

// The type texts the page shows in the second column.
const QString kNumber = QStringLiteral("Число");
const QString kString = QStringLiteral("Строка");

}  // namespace

class VariablesPageTest : public QObject {
    Q_OBJECT
private slots:
    void fillsThreeColumnsInListOrder();
    void emptyListAddsFirstNameAndDisablesTheRest();
    void addDoesNothingWhenAllNamesAreTaken();
    void addLandsInOrderSelected();
    void deleteSelectsTheNextRow();
    void rename_data();
    void rename();
    void renameRefusals_data();
    void renameRefusals();
    void numberValue_data();
    void numberValue();
    void stringValueTooLong();
    void typeSwitch();
    void escapeChangesNothing_data();
    void escapeChangesNothing();
    void typingStartsEditingTheFocusCell();
    void findFromAfterTheSelection();
    void findWildcardsAndCase();
    void findDialogEnablesOkOnlyWithText();
    void exportWritesListOrderWhateverTheDisplay();
    void exportFailureIsReported();
    void headerSortIgnoresCaseAndSortsNumbersByValue();
    void unencodableTextStaysInTheEditor_data();
    void unencodableTextStaysInTheEditor();
    void lastColumnStretches();
    void rowsFollowEditsMadeElsewhere();
    void everyEditUndoesAndRedoes_data();
    void everyEditUndoesAndRedoes();
    void deleteUndoBringsTheSameVariableBack();
    void undoneDeleteLandsInSortOrder();
    void undoWhileTypingInACell();
    void focusSelectsTheFirstRow();
    void editsSaveAndReadBack();
    void filterPattern_data();
    void filterPattern();
    void filterByNameOrValueWithCount();
    void filterWorksWithSortEditAddDelete();
    void filterOnAHundredThousandVariables();
    void twoHundredThousandVariables();
    void filterTypedOnAndBack();
    void changesSinceSavedAreMarked();
    void changedOnlyShowsJustTheChangedRows();
    void showVariableBringsAHiddenRowBack();
};

// b_num is given first, yet the rows start in list order, byte order by name; the first two column
// widths are fixed, and row 0 maps to the model's own variable, not a copy.
void VariablesPageTest::fillsThreeColumnsInListOrder()
{
    PageFixture f({number("b_num", 5), text("a_text", "привет")});
    QVERIFY(f.page);
    QCOMPARE(f.names(), QStringList({"a_text", "b_num"}));
    QCOMPARE(f.cell("a_text", 1), kString);
    QCOMPARE(f.cell("a_text", 2), QStringLiteral("привет"));
    QCOMPARE(f.cell("b_num", 1), kNumber);
    QCOMPARE(f.cell("b_num", 2), QStringLiteral("5"));
    QCOMPARE(f.page->variableOfRow(0), f.var("a_text"));
    QCOMPARE(f.view->columnWidth(0), 450);
    QCOMPARE(f.view->columnWidth(1), 80);
    // The last column fills the rest of the list, never narrower than 250.
    QVERIFY(f.view->columnWidth(2) >= 250);
    QCOMPARE(f.view->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Значение"));
    // The value column is right-aligned, as numbers are read.
    QCOMPARE(f.view->model()->index(1, 2).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight, int(Qt::AlignRight));
    QVERIFY(f.view->showGrid());
    QVERIFY(f.view->horizontalHeader()->isSortIndicatorShown());
    QCOMPARE(f.host.commands(), 0);
}

void VariablesPageTest::emptyListAddsFirstNameAndDisablesTheRest()
{
    // On an empty list only Add is enabled; Add selects the new row without opening an editor, as
    // one command.
    PageFixture f({});
    QVERIFY(f.page);
    QVERIFY(f.page->isCommandEnabled(CVariablesPage::addVariable));
    for (Command c : {CVariablesPage::deleteVariable, CVariablesPage::findVariable, CVariablesPage::exportVariables})
        QVERIFY(!f.page->isCommandEnabled(c));
    f.page->runCommand(CVariablesPage::addVariable);
    QCOMPARE(f.names(), QStringList({"new_variable_0001"}));
    QCOMPARE(f.cell("new_variable_0001", 1), kString);
    QCOMPARE(f.cell("new_variable_0001", 2), QString(""));
    QCOMPARE(f.selectedRow(), 0);
    QVERIFY(!f.page->editor());
    QCOMPARE(f.host.commands(), 1);
    QVERIFY(f.var("new_variable_0001"));
    // The empty value still opens the editor: it is a text of length 0.
    QVERIFY(f.open(0, 2));
}

void VariablesPageTest::addDoesNothingWhenAllNamesAreTaken()
{
    // Three entries named 0001 to 0003 leave no free numbered name, so Add adds nothing, records
    // no command and shows no message.
    PageFixture f({text("new_variable_0001", ""), text("new_variable_0002", ""), text("new_variable_0003", "")});
    f.page->runCommand(CVariablesPage::addVariable);
    QCOMPARE(f.rows(), 3);
    QCOMPARE(f.save->globalVars.count(), 3u);
    QCOMPARE(f.host.commands(), 0);
}

// A new row goes where its name belongs in the order shown, selected,
// wherever the selection was.
void VariablesPageTest::addLandsInOrderSelected()
{
    // In byte order "new_variable_0001" lands between "c" and "z", in the display and at index 2
    // of the list itself. Sorted descending, the next new name goes just after "z" and ahead of
    // the older one.
    PageFixture f({number("a", 1), number("c", 2), number("z", 3)});
    f.go(0);
    f.page->runCommand(CVariablesPage::addVariable);
    QCOMPARE(f.names(), QStringList({"a", "c", "new_variable_0001", "z"}));
    QCOMPARE(f.selectedName(), QStringLiteral("new_variable_0001"));
    QCOMPARE(QString(f.save->globalVars.at(2)->name.c_str()), QStringLiteral("new_variable_0001"));
    f.sortBy(0, Qt::DescendingOrder);
    f.go(0);
    f.page->runCommand(CVariablesPage::addVariable);
    QCOMPARE(f.names(), QStringList({"z", "new_variable_0002", "new_variable_0001", "c", "a"}));
    QCOMPARE(f.selectedName(), QStringLiteral("new_variable_0002"));
}

void VariablesPageTest::deleteSelectsTheNextRow()
{
    PageFixture f({number("a", 1), number("b", 2), number("c", 3)});
    // Deleting the middle row selects the row now there ("c"); deleting the last selects the new
    // last; deleting the only one leaves no selection and disables Delete.
    f.go(1);
    f.page->runCommand(CVariablesPage::deleteVariable);
    QCOMPARE(f.names(), QStringList({"a", "c"}));
    QVERIFY(!f.var("b"));
    QCOMPARE(f.selectedRow(), 1);
    f.page->runCommand(CVariablesPage::deleteVariable);
    QCOMPARE(f.selectedRow(), 0);  // the last one went: select the new last
    f.page->runCommand(CVariablesPage::deleteVariable);
    QCOMPARE(f.rows(), 0);
    QCOMPARE(f.save->globalVars.count(), 0u);
    QCOMPARE(f.host.commands(), 3);
    QVERIFY(!f.page->isCommandEnabled(CVariablesPage::deleteVariable));
}

void VariablesPageTest::rename_data()
{
    // The text typed into the name cell, the name that must show afterwards, and how many commands
    // the edit records.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("modified");
    QTest::newRow("added spaces change nothing") << " abc "
                                                 << "abc" << 0;
    QTest::newRow("other case is another name") << "ABC"
                                                << "ABC" << 1;
    QTest::newRow("cyrillic, trimmed") << " имя\t"
                                       << "имя" << 1;
}

void VariablesPageTest::rename()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, modified);
    PageFixture f({number("abc", 1), number("zzz", 2)});
    dVar* abc = f.var("abc");
    f.edit("abc", 0, typed);
    // The renamed row still maps to the same object: a rename changes the variable in place.
    QCOMPARE(f.page->variableOfRow(f.rowOf(shown.toUtf8().constData())), abc);
    QCOMPARE(gameToQt(abc->name), shown);
    QCOMPARE(f.host.commands(), modified);
    QVERIFY(f.ui.messages.isEmpty());
    rString game;
    QVERIFY(qtToGame(shown, game));
    QCOMPARE(f.save->globalVars.find(game.c_str()), abc);  // the lookup still works
}

void VariablesPageTest::renameRefusals_data()
{
    // Each refusal shows one message with this icon, whose text contains this part; a duplicate is
    // Critical, the others Warning.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("message");
    QTest::newRow("duplicate") << "zzz" << int(QMessageBox::Critical) << "Переменная с таким именем уже существует.";
    QTest::newRow("64 bytes") << QString(64, QLatin1Char('n')) << int(QMessageBox::Warning) << "длиннее 63 байт";
    // A name outside Windows-1251 is refused too, but stays in the editor for
    // mending: unencodableTextStaysInTheEditor.
    QTest::newRow("empty") << "" << int(QMessageBox::Warning) << "Имя переменной не может быть пустым.";
    QTest::newRow("blank") << " \t " << int(QMessageBox::Warning) << "Имя переменной не может быть пустым.";
}

void VariablesPageTest::renameRefusals()
{
    QFETCH(QString, typed);
    QFETCH(int, icon);
    QFETCH(QString, message);
    PageFixture f({number("abc", 1), number("zzz", 2)});
    f.edit("abc", 0, typed);
    // After a refusal the name is kept, no command is recorded and exactly one message shows.
    QCOMPARE(f.cell("abc", 0), QStringLiteral("abc"));
    QVERIFY(f.var("abc"));
    QCOMPARE(f.host.commands(), 0);
    QCOMPARE(f.ui.messages.size(), 1);
    QCOMPARE(int(f.ui.messages[0].icon), icon);
    QVERIFY2(f.ui.messages[0].text.contains(message), qPrintable(f.ui.messages[0].text));
}

void VariablesPageTest::numberValue_data()
{
    // The text typed into the value cell of a number that is 7, what must show afterwards, how
    // many beeps, and part of the reason sent to the status bar.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("beeps");
    QTest::addColumn<QString>("why");
    QTest::newRow("leading integer") << "  42abc"
                                     << "42" << 0 << QString();
    QTest::newRow("letters") << "abc"
                             << "7" << 1 << "Значение «abc» не число";
    QTest::newRow("nothing") << ""
                             << "7" << 1 << "не число";
    QTest::newRow("only spaces") << "   "
                                 << "7" << 1 << "не число";
    // A number past 32 bits gets its own reason, apart from text that holds no number.
    QTest::newRow("beyond 32 bits") << "99999999999"
                                    << "7" << 1 << "не помещается";
    QTest::newRow("negative") << "-3"
                              << "-3" << 0 << QString();
}

void VariablesPageTest::numberValue()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, beeps);
    QFETCH(QString, why);
    PageFixture f({number("n", 7)});
    f.edit("n", 2, typed);
    QCOMPARE(f.cell("n", 2), shown);
    QCOMPARE(QString::number(f.var("n")->value), shown);
    QCOMPARE(f.ui.beeps, beeps);
    // The reason goes to the status bar with the beep, which many desktops
    // do not sound.
    QCOMPARE(f.ui.statuses.size(), beeps);
    if (beeps)
        QVERIFY2(f.ui.statuses[0].contains(why), qPrintable(f.ui.statuses[0]));
    // A refused entry records no command; an accepted one exactly one.
    QCOMPARE(f.host.commands(), beeps ? 0 : 1);
}

void VariablesPageTest::stringValueTooLong()
{
    // A string value past 63 bytes is refused with a message, not a beep, and the old text stays.
    PageFixture f({text("s", "old")});
    f.edit("s", 2, QString(64, QLatin1Char('v')));
    QCOMPARE(f.cell("s", 2), QStringLiteral("old"));
    QCOMPARE(f.ui.messages.size(), 1);
    // Five Cyrillic letters take five bytes in Windows-1251, within the limit; of the two edits
    // only this one records a command.
    f.edit("s", 2, QStringLiteral("новое"));
    QCOMPARE(gameToQt(f.var("s")->valueText), QStringLiteral("новое"));
    QCOMPARE(f.host.commands(), 1);
}

void VariablesPageTest::typeSwitch()
{
    // A type switch keeps the shown value text both ways, and a string "17" becomes the number 17;
    // choosing the type already held records nothing.
    PageFixture f({text("s", "17"), number("n", 5)});
    f.edit("s", 1, kNumber);
    QCOMPARE(f.cell("s", 1), kNumber);
    QCOMPARE(f.cell("s", 2), QStringLiteral("17"));
    QVERIFY(f.var("s")->isNumber());
    QCOMPARE(f.var("s")->value, 17);
    f.edit("n", 1, kString);
    QCOMPARE(f.cell("n", 1), kString);
    QCOMPARE(f.cell("n", 2), QStringLiteral("5"));
    QVERIFY(!f.var("n")->isNumber());
    QCOMPARE(f.host.commands(), 2);
    // Choosing the same type again changes nothing.
    f.edit("n", 1, kString);
    QCOMPARE(f.host.commands(), 2);
}

void VariablesPageTest::escapeChangesNothing_data()
{
    // Esc must drop whatever went into the editor of each column.
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::newRow("name") << 0 << "other";
    QTest::newRow("type") << 1 << kString;
    QTest::newRow("value") << 2 << "99";
}

void VariablesPageTest::escapeChangesNothing()
{
    QFETCH(int, column);
    QFETCH(QString, typed);
    PageFixture f({number("n", 7)});
    // The row is selected first, so edit reaches the column with the arrow keys rather than a
    // click.
    f.go(0);
    f.edit("n", column, typed, Qt::Key_Escape);
    QCOMPARE(f.names(), QStringList({"n"}));
    QCOMPARE(f.cell("n", 1), kNumber);
    QCOMPARE(f.cell("n", 2), QStringLiteral("7"));
    QVERIFY(f.var("n")->isNumber());
    QCOMPARE(f.host.commands(), 0);
    // Once the editor is gone, every command is enabled again.
    for (Command c : {CVariablesPage::addVariable, CVariablesPage::deleteVariable, CVariablesPage::findVariable,
                      CVariablesPage::exportVariables})
        QVERIFY(f.page->isCommandEnabled(c));
}

void VariablesPageTest::typingStartsEditingTheFocusCell()
{
    // A digit typed on the focus cell opens its editor with that digit as its text; Find is
    // disabled meanwhile and Tab commits.
    PageFixture f({number("n", 7)});
    f.go(0, 2);
    QTest::keyClick(f.view, Qt::Key_5);
    auto* edit = qobject_cast<QLineEdit*>(f.page->editor());
    QVERIFY(edit);
    QCOMPARE(edit->text(), QStringLiteral("5"));
    QVERIFY(!f.page->isCommandEnabled(CVariablesPage::findVariable));
    QTest::keyClick(edit, Qt::Key_Tab);
    QCOMPARE(f.var("n")->value, 5);
    QCOMPARE(f.cell("n", 2), QStringLiteral("5"));
}

void VariablesPageTest::findFromAfterTheSelection()
{
    // Rows alpha, beta and gamma, beta selected; the queued answers serve three Finds, the null
    // one cancelling.
    PageFixture f({number("alpha", 1), number("beta", 2), number("gamma", 3)});
    f.go(1, 2);
    f.ui.findAnswers = QStringList({"bet", "bet", QString()});
    // The search starts after the selection and never looks at the selected row: from beta only
    // gamma and alpha are tried, so "bet" is not found and the selection stays.
    f.page->runCommand(CVariablesPage::findVariable);
    QCOMPARE(f.ui.messages.size(), 1);
    QCOMPARE(f.ui.messages[0].text, QStringLiteral("Ничего не найдено."));
    QCOMPARE(int(f.ui.messages[0].icon), int(QMessageBox::Warning));
    QCOMPARE(f.selectedRow(), 1);
    f.go(2, 2);
    // From gamma the search reaches beta, selects it with the name column current, and shows no
    // further message.
    f.page->runCommand(CVariablesPage::findVariable);
    QCOMPARE(f.ui.offered.last(), QStringLiteral("bet"));  // the last text is offered again
    QCOMPARE(f.selectedRow(), 1);
    QCOMPARE(f.view->currentIndex().column(), 0);  // the name it was found in
    QCOMPARE(f.ui.messages.size(), 1);
    // Cancel changes nothing.
    f.page->runCommand(CVariablesPage::findVariable);
    QCOMPARE(f.selectedRow(), 1);
    QCOMPARE(QString(f.page->LastSearchText().c_str()), QStringLiteral("bet"));
}

void VariablesPageTest::findWildcardsAndCase()
{
    // "a?c" ignores case and matches inside a name, so each of the first four rows is a hit; every
    // Find goes on after the last one, and "ёЛК" finds "Ёлка" as Cyrillic case is folded too.
    PageFixture f(
        {number("x_abc", 1), number("x_aXc", 2), number("x_ABC", 3), number("x_adc_no", 0), number("Ёлка", 4)});
    // Rows in list order: x_ABC, x_aXc, x_abc, x_adc_no, Ёлка (byte order).
    QStringList found;
    for (int i = 0; i < 4; ++i) {
        f.ui.findAnswers = QStringList({"a?c"});
        f.page->runCommand(CVariablesPage::findVariable);
        found << f.selectedName();
    }
    QCOMPARE(found, QStringList({"x_ABC", "x_aXc", "x_abc", "x_adc_no"}));
    f.ui.findAnswers = QStringList({"ёЛК"});
    f.page->runCommand(CVariablesPage::findVariable);
    QCOMPARE(f.selectedName(), QStringLiteral("Ёлка"));
    QVERIFY(f.ui.messages.isEmpty());
}

void VariablesPageTest::findDialogEnablesOkOnlyWithText()
{
    // OK is enabled only while the box holds text: typing "ab" enables it, two Backspaces disable
    // it, and an offered text enables it from the start.
    CFindDlg empty(QString{});
    QCOMPARE(empty.windowTitle(), QStringLiteral("Искать"));
    QVERIFY(!empty.okButton()->isEnabled());
    QTest::keyClicks(empty.edit(), "ab");
    QVERIFY(empty.okButton()->isEnabled());
    QTest::keyClick(empty.edit(), Qt::Key_Backspace);
    QTest::keyClick(empty.edit(), Qt::Key_Backspace);
    QVERIFY(!empty.okButton()->isEnabled());
    CFindDlg offered(QStringLiteral("last"));
    QVERIFY(offered.okButton()->isEnabled());
    QCOMPARE(offered.text(), QStringLiteral("last"));
}

void VariablesPageTest::exportWritesListOrderWhateverTheDisplay()
{
    // Sorted by value descending the display is в, b, a, yet the file holds the list's order with
    // each line as name, type text and value, tab separated with CR LF; exporting records no
    // command.
    PageFixture f({number("b", 10), number("a", 9), text("в", "текст")});
    f.sortBy(2, Qt::DescendingOrder);  // display: текст, 10, 9
    QCOMPARE(f.names(), QStringList({"в", "b", "a"}));
    f.ui.exportPath = QString::fromStdString(f.dir.file("list.txt"));
    f.page->runCommand(CVariablesPage::exportVariables);
    const std::string expected = "a\t\xD7\xE8\xF1\xEB\xEE\t9\r\n"
                                 "b\t\xD7\xE8\xF1\xEB\xEE\t10\r\n"
                                 "\xE2\t\xD1\xF2\xF0\xEE\xEA\xE0\t\xF2\xE5\xEA\xF1\xF2\r\n";
    QCOMPARE(readBytes(f.dir.file("list.txt")), expected);
    QVERIFY(f.ui.messages.isEmpty());
    QCOMPARE(f.host.commands(), 0);
}

void VariablesPageTest::exportFailureIsReported()
{
    // A path in a missing folder gives one message naming the file; an empty path is Cancel and
    // shows none.
    PageFixture f({number("a", 1)});
    f.ui.exportPath = QString::fromStdString(f.dir.file("no/such/folder/list.txt"));
    f.page->runCommand(CVariablesPage::exportVariables);
    QCOMPARE(f.ui.messages.size(), 1);
    QVERIFY(f.ui.messages[0].text.contains(QStringLiteral("list.txt")));
    f.ui.messages.clear();
    f.ui.exportPath.clear();  // Cancel
    f.page->runCommand(CVariablesPage::exportVariables);
    QVERIFY(f.ui.messages.isEmpty());
}

void VariablesPageTest::headerSortIgnoresCaseAndSortsNumbersByValue()
{
    // By name, case is ignored, so "А_первый" comes first. By value, numbers come first by value
    // (-5, 9, 10, 100), then texts with case ignored, the text "10" ahead of the words; descending
    // reverses the whole order.
    PageFixture f({number("б_второй", 9), number("А_первый", 10), number("в_третий", 100), number("г_минус", -5),
                   text("д_текст", "Яблоко"), text("е_текст", "10"), text("ж_текст", "абрикос")});
    f.sortBy(0, Qt::AscendingOrder);
    QCOMPARE(f.names(), QStringList({"А_первый", "б_второй", "в_третий", "г_минус", "д_текст", "е_текст", "ж_текст"}));
    // Numbers by value (9 before 10), then texts as text, case ignored.
    f.sortBy(2, Qt::AscendingOrder);
    QCOMPARE(f.names(), QStringList({"г_минус", "б_второй", "А_первый", "в_третий", "е_текст", "ж_текст", "д_текст"}));
    f.sortBy(2, Qt::DescendingOrder);
    QCOMPARE(f.names(), QStringList({"д_текст", "ж_текст", "е_текст", "в_третий", "А_первый", "б_второй", "г_минус"}));
}

// Text that Windows-1251 cannot hold is refused with a message, and the
// editor opens again on the same cell with the text for correction.
void VariablesPageTest::unencodableTextStaysInTheEditor_data()
{
    // The same refusal for the name cell and the value cell.
    QTest::addColumn<int>("column");
    QTest::newRow("name") << 0;
    QTest::newRow("value") << 2;
}

void VariablesPageTest::unencodableTextStaysInTheEditor()
{
    QFETCH(int, column);
    PageFixture f({text("s", "old")});
    const QString typed = QStringLiteral("новое 日本");
    auto* first = qobject_cast<QLineEdit*>(f.open(0, column));
    QVERIFY(first);
    // Ctrl+A selects the old text, so the typed text replaces it.
    QTest::keyClick(first, Qt::Key_A, Qt::ControlModifier);
    typeInto(first, typed);
    QTest::keyClick(first, Qt::Key_Return);
    // The message arrives after the key's event, hence the wait; no command is recorded, and the
    // editor opens again on the same cell holding the refused text.
    QTRY_COMPARE(f.ui.messages.size(), 1);
    QVERIFY(f.ui.messages[0].text.contains("Windows-1251"));
    QCOMPARE(f.host.commands(), 0);
    QTRY_VERIFY(f.page->editor());
    auto* line = qobject_cast<QLineEdit*>(f.page->editor());
    QVERIFY(line);
    QCOMPARE(line->text(), typed);
    QVERIFY(f.page->IsEditing());

    // Corrected, it is taken like any entry.
    line->setText(QStringLiteral("новое"));
    QTest::keyClick(line, Qt::Key_Return);
    QTRY_VERIFY(!f.page->editor());
    QCOMPARE(f.host.commands(), 1);
    // Renamed, the variable is found under the new name; otherwise it is still "s" with the new
    // value.
    const dVar* var = f.save->globalVars.find(game(column == 0 ? "новое" : "s").c_str());
    QVERIFY(var);
    QCOMPARE(gameToQt(column == 0 ? var->name : var->valueText), QStringLiteral("новое"));
}

// The last column fills the room the others leave, and follows the window.
void VariablesPageTest::lastColumnStretches()
{
    PageFixture f({number("n", 7)});
    // The three columns together take the viewport's width; each check waits, since widths settle
    // only after layout events.
    auto fills = [&] {
        return f.view->columnWidth(0) + f.view->columnWidth(1) + f.view->columnWidth(2) == f.view->viewport()->width();
    };
    QTRY_VERIFY(fills());
    f.page->resize(1300, 400);
    QTRY_VERIFY(fills());
    QVERIFY(f.view->columnWidth(2) > 700);
    // Widening the first column takes its room from the last, which follows.
    f.view->setColumnWidth(0, 600);
    QTRY_VERIFY(fills());
    // Never narrower than it started, however little room is left.
    f.page->resize(500, 400);
    // Even with too little room the last column stays at 250, its starting width.
    QTRY_COMPARE(f.view->columnWidth(2), 250);
}

// A city page or an undo changes the list through the same document: the
// rows follow at once, without a refresh of their own.
void VariablesPageTest::rowsFollowEditsMadeElsewhere()
{
    PageFixture f({number("a_shown", 0), number("z_last", 1)});
    // An edit through the document shows at once, with no refill of the page.
    QVERIFY(f.host.setVariableValue(f.save->globalVars, *f.var("a_shown"), rString("1")).changed());
    QCOMPARE(f.cell("a_shown", 2), QStringLiteral("1"));
    QCOMPARE(f.cell("a_shown", 1), kNumber);
    // Closing a location whose variable is missing creates it with value "1"; the new row maps to
    // that variable, and one undo removes both.
    f.host.setLocationOpen(f.save->globalVars, rString("m_new"), false, QString());
    QVERIFY(f.names().contains("m_new"));
    QCOMPARE(f.cell("m_new", 2), QStringLiteral("1"));
    QCOMPARE(f.page->variableOfRow(f.rowOf("m_new")), f.var("m_new"));
    f.host.undo();
    QCOMPARE(f.names(), QStringList({"a_shown", "z_last"}));
    QVERIFY(!f.var("m_new"));
}

// Each kind of edit made on the page: done, undone and redone, the row and
// the model agree at every step.
void VariablesPageTest::everyEditUndoesAndRedoes_data()
{
    QTest::addColumn<QString>("edit");
    // Each row gives the edit as words, the rows afterwards as name|type|value in row order, and
    // the undo text the stack must show.
    QTest::addColumn<QStringList>("after");  // name|type|value rows, in row order
    QTest::addColumn<QString>("undoText");
    const QStringList before{"a|Число|5", "b|Строка|17"};
    QTest::newRow("value") << "value a 42" << QStringList{"a|Число|42", "b|Строка|17"} << "a: 5 → 42";
    QTest::newRow("rename") << "name a c" << QStringList{"b|Строка|17", "c|Число|5"} << "Переименование: a → c";
    QTest::newRow("type") << "type b Число" << QStringList{"a|Число|5", "b|Число|17"} << "b: тип Строка → Число";
    QTest::newRow("add") << "add" << QStringList{"a|Число|5", "b|Строка|17", "new_variable_0001|Строка|"}
                         << "Новая переменная new_variable_0001";
    QTest::newRow("delete") << "delete" << QStringList{"b|Строка|17"} << "Удаление переменной a";
}

void VariablesPageTest::everyEditUndoesAndRedoes()
{
    QFETCH(QString, edit);
    QFETCH(QStringList, after);
    QFETCH(QString, undoText);
    PageFixture f({number("a", 5), text("b", "17")});
    // Besides the shown texts, checks that each row's variable is still in the list and agrees on
    // name and value; a mismatch adds a marker line so the comparison fails visibly.
    auto rows = [&] {
        QStringList out;
        for (int r = 0; r < f.rows(); ++r) {
            out << QStringLiteral("%1|%2|%3").arg(f.text(r, 0), f.text(r, 1), f.text(r, 2));
            // Every row shows its own variable, as the model has it.
            const dVar* var = f.page->variableOfRow(r);
            if (!var || f.save->globalVars.indexOf(var) < 0 || gameToQt(var->name) != f.text(r, 0)
                || gameToQt(var->valueText) != f.text(r, 2))
                out << "<row and model differ>";
        }
        return out;
    };
    const QStringList before = rows();
    const QStringList words = edit.split(' ');
    // Selecting row 0 makes Delete take "a".
    f.go(0);
    if (words[0] == "value")
        f.edit(qPrintable(words[1]), 2, words[2]);
    else if (words[0] == "name")
        f.edit(qPrintable(words[1]), 0, words[2]);
    else if (words[0] == "type")
        f.edit(qPrintable(words[1]), 1, words[2]);
    else if (words[0] == "add")
        f.page->runCommand(CVariablesPage::addVariable);
    else
        f.page->runCommand(CVariablesPage::deleteVariable);
    QCOMPARE(rows(), after);
    QCOMPARE(f.host.undoStack().undoText(), undoText);
    // One edit marks the document modified, and its undo makes it unmodified again.
    QVERIFY(f.host.isModified());

    f.host.undo();
    QCOMPARE(rows(), before);
    QVERIFY(!f.host.isModified());
    // After undo the list holds two again, with a's value and b's kind as they started, whatever
    // the edit was.
    QCOMPARE(f.save->globalVars.count(), 2u);
    QCOMPARE(f.var("a")->value, 5);
    QCOMPARE(f.var("b")->kind, uint32_t(dVar::string));

    f.host.redo();
    QCOMPARE(rows(), after);
    f.host.undo();
    QCOMPARE(rows(), before);
}

void VariablesPageTest::deleteUndoBringsTheSameVariableBack()
{
    // Undo reinserts the very object deleted, not a copy, at its old row and selected; redo
    // removes it again.
    PageFixture f({number("a", 1), number("b", 2), number("c", 3)});
    dVar* b = f.var("b");
    f.go(1);
    f.page->runCommand(CVariablesPage::deleteVariable);
    QCOMPARE(f.names(), QStringList({"a", "c"}));
    f.host.undo();
    // The same variable comes back to its row, selected.
    QCOMPARE(f.names(), QStringList({"a", "b", "c"}));
    QCOMPARE(f.var("b"), b);
    QCOMPARE(f.page->variableOfRow(f.selectedRow()), b);
    f.host.redo();
    QVERIFY(!f.var("b"));
    QCOMPARE(f.names(), QStringList({"a", "c"}));
}

// Under a sort by value, a deleted row brought back by undo lands where the
// sort puts it, equal values ordered by name. (The Delete key is the main
// window's; the editor's suites press it.)
void VariablesPageTest::undoneDeleteLandsInSortOrder()
{
    // By value, 5 holds twice, so a comes before b by name; whichever of the two is deleted, undo
    // puts it back between x and c.
    PageFixture f({number("x", 1), number("b", 5), number("c", 9), number("a", 5)});
    f.sortBy(2, Qt::AscendingOrder);
    QCOMPARE(f.names(), QStringList({"x", "a", "b", "c"}));
    f.go(f.rowOf("b"));
    f.page->runCommand(CVariablesPage::deleteVariable);
    QCOMPARE(f.names(), QStringList({"x", "a", "c"}));
    f.host.undo();
    QCOMPARE(f.names(), QStringList({"x", "a", "b", "c"}));
    f.go(f.rowOf("a"));
    f.page->runCommand(CVariablesPage::deleteVariable);
    QCOMPARE(f.names(), QStringList({"x", "b", "c"}));
    f.host.undo();
    QCOMPARE(f.names(), QStringList({"x", "a", "b", "c"}));
}

// Undo while a cell editor is still open: the typed text becomes a command
// first, and that command is what the undo takes back.
void VariablesPageTest::undoWhileTypingInACell()
{
    // The first edit goes through the document; "typed" then sits uncommitted in b's editor.
    PageFixture f({number("a", 1), text("b", "x")});
    QVERIFY(f.host.setVariableValue(f.save->globalVars, *f.var("a"), rString("2")).changed());
    auto* line = qobject_cast<QLineEdit*>(f.open(f.rowOf("b"), 2));
    QVERIFY(line);
    line->setText(QStringLiteral("typed"));
    // Undo first turns the typed text into a command and then takes that back, so the editor
    // closes, b shows "x" again, a keeps 2, and redo brings "typed" back.
    f.host.undo();
    QVERIFY(!f.page->editor());
    QCOMPARE(f.cell("b", 2), QStringLiteral("x"));
    QCOMPARE(gameToQt(f.var("b")->valueText), QStringLiteral("x"));
    QCOMPARE(f.var("a")->value, 2);  // the earlier edit stays
    f.host.redo();
    QCOMPARE(f.cell("b", 2), QStringLiteral("typed"));
    QCOMPARE(f.host.commands(), 2);
}

void VariablesPageTest::focusSelectsTheFirstRow()
{
    // Sorted descending, row 0 shows b; focus moves from the filter box to the page, which selects
    // row 0 with the value column current, within a second.
    PageFixture f({number("a", 1), number("b", 2)});
    f.sortBy(0, Qt::DescendingOrder);  // row 0 shows b
    f.view->clearSelection();
    f.page->FilterBar().edit()->setFocus();
    f.page->setFocus();
    QVERIFY(QTest::qWaitFor([&] { return f.selectedRow() >= 0; }, 1000));
    QCOMPARE(f.selectedName(), QStringLiteral("b"));
    QCOMPARE(f.view->currentIndex().row(), 0);
    QCOMPARE(f.view->currentIndex().column(), 2);
}

void VariablesPageTest::editsSaveAndReadBack()
{
    // Five edits of different kinds, each one command, are written over the loaded file and read
    // back through the save layer.
    PageFixture f(
        {number("keep", 3), text("old_name", "x"), text("to_number", "21"), number("gone", 4), text("value", "a")});
    f.edit("old_name", 0, "new_name");
    f.edit("to_number", 1, kNumber);
    f.edit("value", 2, "b c");
    f.go(f.rowOf("gone"));
    f.page->runCommand(CVariablesPage::deleteVariable);
    f.page->runCommand(CVariablesPage::addVariable);
    QCOMPARE(f.host.commands(), 5);
    QVERIFY(saveToFile(*f.save, rPath(f.path.c_str())));

    std::unique_ptr<dSave> back = PageFixture::load(f.path);
    QVERIFY(back);
    QStringList lines;
    for (uint32_t i = 0; i < back->globalVars.count(); ++i) {
        const dVar* v = back->globalVars.at(i);
        lines << QStringLiteral("%1|%2|%3|%4")
                     .arg(gameToQt(v->name))
                     .arg(v->kind)
                     .arg(v->value)
                     .arg(gameToQt(v->valueText));
    }
    // Each line is name|kind|value|text: kind 0 for a number and 1 for a string, a string's value
    // reads back as 0, the new variable is an empty string, "gone" is absent, and the one local
    // stays.
    QCOMPARE(
        lines,
        QStringList({"keep|0|3|3", "new_name|1|0|x", "new_variable_0001|1|0|", "to_number|0|21|21", "value|1|0|b c"}));
    QCOMPARE(back->localVars.count(), 1u);
}

// --- filter ------------------------------------------------------------------

void VariablesPageTest::filterPattern_data()
{
    // Each row gives a pattern, the text tested and whether the text passes. A pattern matches any
    // part of the text, case aside for Latin and Cyrillic, "*" standing for any run and "?" for
    // exactly one character.
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("passes");
    QTest::newRow("part of the text") << "bridge"
                                      << "q_bridge_stage" << true;
    QTest::newRow("letter case aside") << "BRIDGE"
                                       << "q_Bridge_stage" << true;
    QTest::newRow("Cyrillic case") << "ПРИВЕТ"
                                   << "сказал привет" << true;
    QTest::newRow("Cyrillic yo") << "Ёж"
                                 << "ёжик" << true;
    QTest::newRow("absent") << "swamp"
                            << "q_bridge_stage" << false;
    QTest::newRow("star between") << "q_*_stage"
                                  << "q_bridge_stage" << true;
    QTest::newRow("star keeps order") << "stage*bridge"
                                      << "q_bridge_stage" << false;
    QTest::newRow("question one char") << "q_?ridge"
                                       << "q_bridge" << true;
    QTest::newRow("question needs a char") << "bridge?"
                                           << "q_bridge" << false;
    // The first try at "abx" fails and the match is found later at "abc", so the matcher must
    // retry after a partial match.
    QTest::newRow("question after a first miss") << "a?c"
                                                 << "abxabc" << true;
    QTest::newRow("stars only") << "***"
                                << "anything" << true;
    QTest::newRow("questions only") << "???"
                                    << "ab" << false;
    QTest::newRow("questions only, long enough") << "???"
                                                 << "abc" << true;
    // "%" in the text is an ordinary character; "50*" passes because "50" is there.
    QTest::newRow("wildcard characters as text") << "50*"
                                                 << "50%" << true;
    // A pattern outside Windows-1251 matches nothing; 100000 question marks need more characters
    // than "short" has.
    QTest::newRow("outside Windows-1251") << QStringLiteral("日本") << "q_bridge" << false;
    QTest::newRow("very long") << QString(100000, QLatin1Char('?')) << "short" << false;
}

void VariablesPageTest::filterPattern()
{
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QFETCH(bool, passes);
    const VariableFilter filter(pattern);
    // matches takes text folded the same way the filter folded its pattern.
    QCOMPARE(filter.matches(VariableFilter::folded(text)), passes);
}

void VariablesPageTest::filterByNameOrValueWithCount()
{
    // Four variables; "bridge" is in one name and in another value, "Мост" only in a value.
    PageFixture f(
        {number("q_bridge_stage", 2), text("q_note", "Мост сгорел"), number("l_chest", 12), text("z_other", "bridge")});
    CVariableFilterBar& bar = f.page->FilterBar();
    const QLocale russian(QLocale::Russian);
    // Unfiltered, the label shows the count alone; filtered, it shows shown "из" total.
    QCOMPARE(bar.countLabel()->text(), QStringLiteral("4"));
    f.page->SetFilterText("BRIDGE");
    QCOMPARE(f.names(), QStringList({"q_bridge_stage", "z_other"}));  // by name and by value
    QCOMPARE(bar.countLabel()->text(), QStringLiteral("2 из 4"));
    f.page->SetFilterText(QStringLiteral("мост"));
    QCOMPARE(f.names(), QStringList({"q_note"}));
    // "q_*e" passes both q_ names, each having an "e" after "q_".
    f.page->SetFilterText("q_*e");
    QCOMPARE(f.names(), QStringList({"q_bridge_stage", "q_note"}));
    // The filter survives a refill from the document.
    f.page->Fill();
    QCOMPARE(f.names(), QStringList({"q_bridge_stage", "q_note"}));
    // Esc in the box clears it.
    bar.edit()->setFocus();
    QTest::keyClick(bar.edit(), Qt::Key_Escape);
    QVERIFY(bar.text().isEmpty());
    QCOMPARE(f.names().size(), 4);
    QCOMPARE(bar.countLabel()->text(), QStringLiteral("4"));
}

void VariablesPageTest::filterWorksWithSortEditAddDelete()
{
    // Three names pass "q_", shown by value as 2, 30, 100.
    PageFixture f({number("q_b", 2), number("q_a", 30), number("q_c", 100), number("other", 1)});
    f.page->SetFilterText("q_");
    f.sortBy(2, Qt::AscendingOrder);
    QCOMPARE(f.names(), QStringList({"q_b", "q_a", "q_c"}));  // numbers by value
    // An edit on the filtered list changes the variable the row shows.
    f.edit("q_b", 2, "7");
    QCOMPARE(f.var("q_b")->value, 7);
    // A new variable stays visible though its name does not match.
    f.go(f.rowOf("q_b"));
    // A new variable stays in view though its name fails the filter, and the label counts it: four
    // of five.
    f.page->runCommand(CVariablesPage::addVariable);
    QVERIFY(f.names().contains("new_variable_0001"));
    QCOMPARE(f.page->FilterBar().countLabel()->text(), QStringLiteral("4 из 5"));
    // Delete removes the selected row's variable, not the one at its index in the list.
    f.go(f.rowOf("q_c"));
    f.page->runCommand(CVariablesPage::deleteVariable);
    QVERIFY(!f.var("q_c"));
    QVERIFY(f.var("other"));
    QVERIFY(f.var("q_a"));
    QCOMPARE(f.page->FilterBar().countLabel()->text(), QStringLiteral("3 из 4"));
}

void VariablesPageTest::filterOnAHundredThousandVariables()
{
    std::vector<samplegen::Variable> many;
    many.reserve(100000);
    // Odd numbers hold their index; even numbers hold a text, "Особый" for the 100 whose index is
    // a multiple of 1000.
    for (int i = 0; i < 100000; ++i)
        many.push_back(i % 2 ? samplegen::numberVariable(rString::printf("var_%06d", i).c_str(), i)
                             : samplegen::stringVariable(rString::printf("var_%06d", i).c_str(),
                                                         game(i % 1000 ? "текст" : "Особый")));
    PageFixture f(many);
    QVERIFY(f.page);
    QCOMPARE(f.page->model().rowCount(), 100000);
    const QLocale russian(QLocale::Russian);
    // Typed one key at a time, as a user does.
    QElapsedTimer timer;
    timer.start();
    // "var_0999" matches var_099900 to var_099999, 100 names; the time is printed, not checked.
    QTest::keyClicks(f.page->FilterBar().edit(), "var_0999");
    const qint64 typing = timer.elapsed();
    QCOMPARE(f.rows(), 100);
    // The counts are written with the Russian locale's digit grouping.
    QCOMPARE(f.page->FilterBar().countLabel()->text(),
             QStringLiteral("%1 из %2").arg(russian.toString(100), russian.toString(100000)));
    f.page->SetFilterText(QStringLiteral("особ*"));
    QCOMPARE(f.rows(), 100);  // by value, Cyrillic, letter case aside
    // Any text has at least one character, so stars followed by one "?" pass every row.
    f.page->SetFilterText(QString(5000, QLatin1Char('*')) + QStringLiteral("?"));
    QCOMPARE(f.rows(), 100000);
    qInfo("8 keystrokes over 100,000 variables: %lld ms", typing);
}

// Far more variables than a save holds: the page fills, sorts by value from
// the header, takes an edit (the edited row moves to its sorted place) and
// filters, with nothing lost.
void VariablesPageTest::twoHundredThousandVariables()
{
    std::vector<samplegen::Variable> many;
    many.reserve(200000);
    // The values repeat 0 to 999, so many rows share each value.
    for (int i = 0; i < 200000; ++i)
        many.push_back(samplegen::numberVariable(rString::printf("v%06d", i).c_str(), i % 1000));
    PageFixture f(many);
    QVERIFY(f.page);
    QCOMPARE(f.page->model().rowCount(), 200000);
    f.sortBy(2, Qt::DescendingOrder);
    QCOMPARE(f.text(0, 2), QStringLiteral("999"));
    QCOMPARE(f.text(199999, 2), QStringLiteral("0"));
    // Raised to 5000, the edited row moves to the top of the descending order.
    f.edit("v199005", 2, QStringLiteral("5000"));
    QCOMPARE(f.text(0, 0), QStringLiteral("v199005"));
    QCOMPARE(f.var("v199005")->value, 5000);
    // Names are "v" and six digits, so only v000000 to v000009 match: 10 rows.
    f.page->SetFilterText(QStringLiteral("v00000?"));
    QCOMPARE(f.rows(), 10);
    f.page->SetFilterText(QString());
    QCOMPARE(f.rows(), 200000);
}

// Typing on only hides rows and typing back only shows them again; a row
// hidden meanwhile that changed elsewhere is looked at again too.
void VariablesPageTest::filterTypedOnAndBack()
{
    // Four text variables; "q_" shows q_alpha and q_beta, and other is hidden.
    PageFixture f({text("q_alpha", "x"), text("q_beta", "x"), text("other", "слово"), text("qq", "x")});
    QLineEdit* edit = f.page->FilterBar().edit();
    QTest::keyClicks(edit, "q_");
    QCOMPARE(f.names(), QStringList({"q_alpha", "q_beta"}));
    // Changed while hidden, other's value now holds "Q_ALPHA"; typing on to "q_al" must look at it
    // again, so it passes by value beside q_alpha.
    f.host.setVariableValue(f.save->globalVars, *f.var("other"), rString(game("Q_ALPHA тоже").c_str()));
    QTest::keyClicks(edit, "al");
    QCOMPARE(f.names(), QStringList({"other", "q_alpha"}));
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(f.names(), QStringList({"other", "q_alpha", "q_beta"}));
    // "q_?" passes the same three; "*t" after it leaves only q_beta, the letter in other's value
    // being Cyrillic, not Latin "t".
    QTest::keyClicks(edit, "?");
    QCOMPARE(f.names(), QStringList({"other", "q_alpha", "q_beta"}));
    QTest::keyClicks(edit, "*t");
    QCOMPARE(f.names(), QStringList({"q_beta"}));
}

void VariablesPageTest::changesSinceSavedAreMarked()
{
    PageFixture f({number("a", 1), number("b", 2), text("c", "слово")});
    // Lists the names whose variable exists and is marked as changed since the load or the last
    // save.
    auto marked = [&f] {
        QStringList out;
        for (const char* name : {"a", "b", "b2", "c", "new_variable_0001"})
            if (f.var(name) && f.page->IsMarkedChanged(f.var(name)))
                out << name;
        return out;
    };
    QCOMPARE(marked(), QStringList());
    f.edit("a", 2, "5");
    f.edit("b", 0, "b2");
    f.edit("c", 1, kNumber);
    f.page->runCommand(CVariablesPage::addVariable);
    QCOMPARE(marked(), QStringList({"a", "b2", "c", "new_variable_0001"}));
    // The mark is the font of the row.
    QVERIFY(f.bold("a"));
    QVERIFY(f.bold("b2"));
    // Undone edits and a value set back as it was are no change.
    f.host.undo();  // the new variable
    f.host.undo();  // the type of c
    f.edit("a", 2, "1");
    QCOMPARE(marked(), QStringList({"b2"}));
    QVERIFY(!f.bold("a"));
    QVERIFY(f.bold("b2"));
    // A save clears the marks; an undo after it is a change again.
    f.host.markSaved();
    QCOMPARE(marked(), QStringList());
    f.host.undo();  // a back to 5
    QCOMPARE(marked(), QStringList({"a"}));
}

void VariablesPageTest::changedOnlyShowsJustTheChangedRows()
{
    PageFixture f({number("q_a", 1), number("q_b", 2), number("other", 3), number("q_c", 4)});
    f.edit("q_a", 2, "10");
    f.edit("other", 2, "30");
    // Changed-only shows the two edited rows, counted against all four.
    f.page->SetChangedOnly(true);
    QCOMPARE(f.names(), QStringList({"other", "q_a"}));
    QCOMPARE(f.page->FilterBar().countLabel()->text(), QStringLiteral("2 из 4"));
    // With text as well, a row must pass both.
    f.page->SetFilterText("q_");
    QCOMPARE(f.names(), QStringList({"q_a"}));
    // A variable changed elsewhere joins at once when it passes the text.
    f.host.setVariableValue(f.save->globalVars, *f.var("q_c"), "44");
    f.host.setVariableValue(f.save->globalVars, *f.var("q_b"), "2");  // no change
    QCOMPARE(f.names(), QStringList({"q_a", "q_c"}));
    // A new variable shows though it passes neither.
    f.page->runCommand(CVariablesPage::addVariable);
    QVERIFY(f.names().contains("new_variable_0001"));
    // After a save nothing is changed: no row is left.
    f.host.markSaved();
    QCOMPARE(f.rows(), 0);
    QCOMPARE(f.page->FilterBar().countLabel()->text(), QStringLiteral("0 из 5"));
    // The empty list says why it is empty, in the interface's words.
    QCOMPARE(f.view->emptyText(), QStringLiteral("Ни одна переменная не подходит под фильтр."));
    f.page->SetFilterText(QString());
    QCOMPARE(f.view->emptyText(), QStringLiteral("Ни одна переменная не изменена после загрузки или сохранения."));
    f.page->SetChangedOnly(false);
    f.page->SetFilterText(QString());
    QCOMPARE(f.rows(), 5);
}

void VariablesPageTest::showVariableBringsAHiddenRowBack()
{
    PageFixture f({number("q_a", 1), number("other", 3)});
    // A row hidden by the filter is brought back by clearing the filter text, and selected.
    f.page->SetFilterText("q_");
    QVERIFY(f.page->ShowVariable(f.var("other")));
    QCOMPARE(f.page->FilterBar().text(), QString());
    QCOMPARE(f.selectedName(), QStringLiteral("other"));
    // A shown row keeps the filter.
    f.page->SetFilterText("q_");
    // A row already shown keeps the filter; a variable of the local list is not on this page, so
    // false is returned.
    QVERIFY(f.page->ShowVariable(f.var("q_a")));
    QCOMPARE(f.page->FilterBar().text(), QStringLiteral("q_"));
    QVERIFY(!f.page->ShowVariable(f.save->localVars.at(0)));
}

QTEST_MAIN(VariablesPageTest)
#include "variables_test.moc"
