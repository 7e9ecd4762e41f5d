// The report control's behaviour: header sorting, in-place editing, keyboard,
// mouse and wheel.
#include "reporteditors.h"
#include "reporttipctrl.h"
#include "reporttesthelpers.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {
// A shown, active control with cell focus and three columns.
struct Fixture {
    // Default style: single selection kept visible, both grid lines, and focus on single cells.
    explicit Fixture(uint32_t style = RVS_SINGLESELECT | RVS_SHOWSELALWAYS | RVS_SHOWHGRID | RVS_SHOWVGRID
                         | RVS_FOCUSSUBITEMS)
        : ctrl(style)
    {
        ctrl.SetListener(&listener);
        addTextColumns(ctrl, 3);
        ctrl.resize(400, 300);
        ctrl.show();
        // The control is made active and focused so that key events sent to it are handled.
        ctrl.activateWindow();
        ctrl.setFocus();
    }
    QPoint headerPoint(int position) const
    {
        CFlatHeaderCtrl* header = ctrl.GetFlatHeader();
        // Maps a display position to an item index, since the order of columns can differ from
        // their indices.
        const int index = header->OrderToIndex(position);
        return {header->ItemLeft(index) + header->GetItem(index).width / 2, header->height() / 2};
    }
    // Null when no editor is open or the editor is not a line edit.
    QLineEdit* editor() const { return qobject_cast<QLineEdit*>(ctrl.GetEditor()); }

    RecordingListener listener;
    CReportCtrl ctrl;
};
}  // namespace

class ReportBehaviourTest : public QObject {
    Q_OBJECT
private slots:
    void headerClicksSortAscendingThenDescending();
    void equalKeysSortWithEveryRowOnce();
    void sortKeepsFocusOnItsItem();
    void sortCallbackReplacesComparison();
    void parentTakingTheHeaderClickStopsSort();
    void startKeysOpenTheEditor_data();
    void startKeysOpenTheEditor();
    void closingKeys_data();
    void closingKeys();
    void parentAnsweringEndEditSeesNoChange();
    void focusLossClosesTheEditorWithItsText();
    void parentSuppliedEditorIsUsed();
    void readOnlyAndTextlessCellsDoNotEdit();
    void headerClickEndsTheEditorThroughTheListener();
    void ctrlDownMovesFocusAndSpaceSelects();
    void arrowKeysMoveAndSelect();
    void leftRightMoveTheFocusCell();
    void clickSelectsAndSecondClickEdits();
    void parentCanVetoSelection();
    void wheelScrollsLines();
    void dividerDoubleClickFitsTheColumn();
    void tipShowsTruncatedText();
    void emptyListShowsItsText();
};

void ReportBehaviourTest::headerClicksSortAscendingThenDescending()
{
    Fixture f;
    for (const char* t : {"b", "c", "a"})
        addRow(f.ctrl, {t, "x", "y"});
    CFlatHeaderCtrl* header = f.ctrl.GetFlatHeader();
    QTest::mouseClick(header, Qt::LeftButton, {}, f.headerPoint(0));
    QCOMPARE(rowTexts(f.ctrl, 0), QStringList({"a", "b", "c"}));
    bool ascending = false;
    // GetSortColumn returns the sort column and fills in its direction.
    QCOMPARE(header->GetSortColumn(&ascending), 0);
    QVERIFY(ascending);
    QTest::mouseClick(header, Qt::LeftButton, {}, f.headerPoint(0));
    QCOMPARE(rowTexts(f.ctrl, 0), QStringList({"c", "b", "a"}));
    QCOMPARE(header->GetSortColumn(&ascending), 0);
    QVERIFY(!ascending);
    // The listener is told of each of the two header clicks.
    QVERIFY(f.listener.codes.count(RVN_COLUMNCLICK) == 2);
    // Another header starts ascending again.
    QTest::mouseClick(header, Qt::LeftButton, {}, f.headerPoint(1));
    QCOMPARE(header->GetSortColumn(&ascending), 1);
    QVERIFY(ascending);
}

void ReportBehaviourTest::equalKeysSortWithEveryRowOnce()
{
    CReportCtrl ctrl;
    addTextColumns(ctrl, 2);
    for (int i = 0; i < 200; ++i)
        addRow(ctrl, {i % 3 == 0 ? "same" : QString::number(i % 7), QString::number(i)});
    for (bool ascending : {true, false}) {
        QVERIFY(ctrl.SortByColumn(0, ascending));
        QSet<int> items;
        for (int r = 0; r < ctrl.GetRowCount(); ++r)
            items.insert(ctrl.GetItemFromRow(r));
        // The set of items over all rows must have 200 members, so no item is lost or shown twice
        // by the sort.
        QCOMPARE(items.size(), 200);
        const QStringList texts = rowTexts(ctrl, 0);
        for (int r = 1; r < texts.size(); ++r)
            QVERIFY(ascending ? texts[r - 1] <= texts[r] : texts[r - 1] >= texts[r]);
    }
    CReportCtrl allEqual;
    addTextColumns(allEqual, 1);
    for (int i = 0; i < 50; ++i)
        addRow(allEqual, {"x"});
    // A list whose keys are all equal still sorts and keeps its 50 rows.
    QVERIFY(allEqual.SortByColumn(0, true));
    QCOMPARE(allEqual.GetRowCount(), 50);
}

void ReportBehaviourTest::sortKeepsFocusOnItsItem()
{
    CReportCtrl ctrl;
    addTextColumns(ctrl, 1);
    for (const char* t : {"c", "a", "b"})
        addRow(ctrl, {t});
    ctrl.SelectItem(0, false);  // "c", row 0
    QVERIFY(ctrl.SortByColumn(0, true));
    // Item 0 ("c") moves to row 2 after sorting, and the focus follows the item, not the row.
    QCOMPARE(ctrl.GetFocusRow(), 2);
    QCOMPARE(ctrl.GetItemFromRow(ctrl.GetFocusRow()), 0);
    // There is no column 5, so the sort is refused.
    QVERIFY(!ctrl.SortByColumn(5, true));
}

void ReportBehaviourTest::sortCallbackReplacesComparison()
{
    CReportCtrl ctrl;
    addTextColumns(ctrl, 1);
    for (const char* t : {"10", "9", "100"})
        addRow(ctrl, {t});
    // The callback compares two items in the given column; the user value carries the control
    // pointer through a quintptr.
    ctrl.SetSortCallback(
        [](int a, int column, int b, int, quintptr user) {
            auto* c = reinterpret_cast<CReportCtrl*>(user);
            const int x = c->GetItemText(a, column).toInt(), y = c->GetItemText(b, column).toInt();
            return x < y ? -1 : x > y ? 1 : 0;
        },
        quintptr(&ctrl));
    QVERIFY(ctrl.SortByColumn(0, true));
    // Numeric order 9, 10, 100; text order would give 10, 100, 9.
    QCOMPARE(rowTexts(ctrl, 0), QStringList({"9", "10", "100"}));
}

void ReportBehaviourTest::parentTakingTheHeaderClickStopsSort()
{
    Fixture f;
    for (const char* t : {"b", "a"})
        addRow(f.ctrl, {t});
    // A listener that returns 1 for the column click takes it over, and the rows keep their order.
    f.listener.answer = [](ReportNotify& r) { return r.code == RVN_COLUMNCLICK ? 1 : 0; };
    QTest::mouseClick(f.ctrl.GetFlatHeader(), Qt::LeftButton, {}, f.headerPoint(0));
    QCOMPARE(rowTexts(f.ctrl, 0), QStringList({"b", "a"}));
}

void ReportBehaviourTest::startKeysOpenTheEditor_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<int>("cursor");
    // A letter replaces the cell text and leaves the caret after it.
    QTest::newRow("letter replaces") << int(Qt::Key_Z) << "z"
                                     << "z"
                                     << "" << 1;
    // Enter keeps the text and puts the caret after its five characters.
    QTest::newRow("enter keeps, caret at end") << int(Qt::Key_Return) << ""
                                               << "hello"
                                               << "" << 5;
    // Backspace opens the editor with the last character of "hello" removed.
    QTest::newRow("backspace drops last") << int(Qt::Key_Backspace) << ""
                                          << "hell"
                                          << "" << 4;
    // A key without a Qt key code still opens the editor through its typed text.
    QTest::newRow("cyrillic letter") << int(Qt::Key_unknown) << "ж"
                                     << "ж"
                                     << "" << 1;
}

void ReportBehaviourTest::startKeysOpenTheEditor()
{
    QFETCH(int, key);
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(QString, selected);
    QFETCH(int, cursor);
    Fixture f;
    addRow(f.ctrl, {"hello", "b", "c"});
    QVERIFY(f.ctrl.SetFocusCell(0, 0));
    // The typed text travels with the key event, which is what the cyrillic row relies on.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, typed);
    QApplication::sendEvent(&f.ctrl, &press);
    QLineEdit* edit = f.editor();
    QVERIFY(edit);
    QCOMPARE(edit->text(), text);
    QCOMPARE(edit->selectedText(), selected);
    QCOMPARE(edit->cursorPosition(), cursor);
    QVERIFY(f.listener.codes.contains(RVN_BEGINITEMEDIT));
    // The cell keeps its text until the editor closes.
    QCOMPARE(f.ctrl.GetItemText(0, 0), QStringLiteral("hello"));
}

void ReportBehaviourTest::closingKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("expected");
    QTest::newRow("enter writes") << int(Qt::Key_Return) << "new";
    QTest::newRow("tab writes") << int(Qt::Key_Tab) << "new";
    QTest::newRow("escape keeps") << int(Qt::Key_Escape) << "old";
}

void ReportBehaviourTest::closingKeys()
{
    QFETCH(int, key);
    QFETCH(QString, expected);
    Fixture f;
    addRow(f.ctrl, {"old", "b", "c"});
    int endKey = 0;
    f.listener.answer = [&](ReportNotify& r) {
        if (r.code == RVN_ENDITEMEDIT)
            endKey = r.key;
        return 0;
    };
    QVERIFY(f.ctrl.SetFocusCell(0, 0));
    // RVK_MOUSE opens the editor without a starting key, keeping the cell text.
    QVERIFY(f.ctrl.EditCell(0, 0, RVK_MOUSE));
    QLineEdit* edit = f.editor();
    QVERIFY(edit);
    edit->setText("new");
    QTest::keyClick(edit, Qt::Key(key));
    QVERIFY(!f.ctrl.GetEditor());
    QCOMPARE(f.ctrl.GetItemText(0, 0), expected);
    // The listener sees the key that ended the edit: 9 for Tab, 27 for Escape and 13 for Return.
    QCOMPARE(endKey, key == Qt::Key_Tab ? 9 : key == Qt::Key_Escape ? 27 : 13);
    // Exactly one end notification per edit, whichever key closed it.
    QCOMPARE(f.listener.codes.count(RVN_ENDITEMEDIT), 1);
}

void ReportBehaviourTest::parentAnsweringEndEditSeesNoChange()
{
    Fixture f;
    addRow(f.ctrl, {"old", "b", "c"});
    // Returning 1 for the end of an edit keeps the new text out of the cell.
    f.listener.answer = [](ReportNotify& r) { return r.code == RVN_ENDITEMEDIT ? 1 : 0; };
    QVERIFY(f.ctrl.SetFocusCell(0, 0));
    // Typing X on the focused cell opens the editor.
    QTest::keyClick(&f.ctrl, Qt::Key_X);
    QVERIFY(f.editor());
    QTest::keyClick(f.editor(), Qt::Key_Return);
    QVERIFY(!f.ctrl.GetEditor());
    QCOMPARE(f.ctrl.GetItemText(0, 0), QStringLiteral("old"));
}

void ReportBehaviourTest::focusLossClosesTheEditorWithItsText()
{
    // A real window with a second focusable widget, so that focus can leave the editor; the window
    // must be active for focus to move.
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    RecordingListener listener;
    auto* ctrl = new CReportCtrl(RVS_FOCUSSUBITEMS);
    ctrl->SetListener(&listener);
    auto* other = new QLineEdit;
    layout->addWidget(ctrl);
    layout->addWidget(other);
    addTextColumns(*ctrl, 1);
    addRow(*ctrl, {"old"});
    window.resize(300, 300);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    int endKey = 0;
    listener.answer = [&](ReportNotify& r) {
        if (r.code == RVN_ENDITEMEDIT)
            endKey = r.key;
        return 0;
    };
    QVERIFY(ctrl->EditCell(0, 0, RVK_MOUSE));
    QVERIFY(ctrl->GetEditor()->hasFocus());
    qobject_cast<QLineEdit*>(ctrl->GetEditor())->setText("new");
    other->setFocus();
    QVERIFY(!ctrl->GetEditor());
    // Losing focus ends the edit as if Return were pressed, with key 13, and the text is written.
    QCOMPARE(endKey, 13);
    QCOMPARE(ctrl->GetItemText(0, 0), QStringLiteral("new"));
    QVERIFY(other->hasFocus());
}

void ReportBehaviourTest::parentSuppliedEditorIsUsed()
{
    Fixture f;
    addRow(f.ctrl, {"a", "b", "c"});
    // For column 1 the listener builds a combo editor, hands it back in r.editor and returns 1, so
    // the control uses that editor instead of its own.
    f.listener.answer = [&](ReportNotify& r) {
        if (r.code == RVN_BEGINITEMEDIT && r.column == 1) {
            auto* combo = new CReportComboCtrl(&f.ctrl, r.item, r.column, f.ctrl.viewport());
            combo->addItems({"one", "two"});
            combo->setCurrentIndex(1);
            combo->show();
            r.editor = combo;
            return 1;
        }
        return 0;
    };
    QVERIFY(f.ctrl.EditCell(0, 1, RVK_MOUSE));
    auto* combo = qobject_cast<CReportComboCtrl*>(f.ctrl.GetEditor());
    QVERIFY(combo);
    QTest::keyClick(combo, Qt::Key_Return);
    QVERIFY(!f.ctrl.GetEditor());
    // Return ends the combo edit and writes its current entry, "two".
    QCOMPARE(f.ctrl.GetItemText(0, 1), QStringLiteral("two"));
    // A listener that takes over without an editor leaves the cell unedited.
    f.listener.answer = [](ReportNotify& r) { return r.code == RVN_BEGINITEMEDIT ? 1 : 0; };
    QVERIFY(!f.ctrl.EditCell(0, 0, RVK_MOUSE));
    QVERIFY(!f.ctrl.GetEditor());
}

void ReportBehaviourTest::readOnlyAndTextlessCellsDoNotEdit()
{
    Fixture f;
    addRow(f.ctrl, {"a"});  // columns 1 and 2 have no text
    // Column 1 has no text, so it cannot be edited.
    QVERIFY(!f.ctrl.EditCell(0, 1, RVK_MOUSE));
    ReportItemInfo info;
    info.mask = RVIM_STATE;
    info.item = 0;
    // Marking item 0 read-only refuses edits on its cells.
    info.state = RVIS_READONLY;
    f.ctrl.SetItem(info);
    QVERIFY(!f.ctrl.EditCell(0, 0, RVK_MOUSE));
    // Negative items, -2 and -1, are refused as well.
    QVERIFY(!f.ctrl.EditCell(-2, 0, RVK_MOUSE));
    QVERIFY(!f.ctrl.EditCell(-1, 0, RVK_MOUSE));
    QVERIFY(!f.ctrl.GetEditor());
}

void ReportBehaviourTest::headerClickEndsTheEditorThroughTheListener()
{
    Fixture f;
    addRow(f.ctrl, {"b", "x", "y"});
    addRow(f.ctrl, {"a", "x", "y"});
    QVERIFY(f.ctrl.EditCell(0, 0, RVK_MOUSE));
    f.editor()->setText("c");
    QTest::mouseClick(f.ctrl.GetFlatHeader(), Qt::LeftButton, {}, f.headerPoint(0));
    QVERIFY(!f.ctrl.GetEditor());
    QCOMPARE(f.listener.codes.count(RVN_ENDITEMEDIT), 1);
    // The edited text "c" is written before the sort, so item 0, once "b", now sorts after "a".
    QCOMPARE(rowTexts(f.ctrl, 0), QStringList({"a", "c"}));
}

void ReportBehaviourTest::ctrlDownMovesFocusAndSpaceSelects()
{
    // The same keys are tried with multiple and with single selection.
    for (uint32_t extra : {0u, uint32_t(RVS_SINGLESELECT)}) {
        Fixture f(RVS_FOCUSSUBITEMS | extra);
        for (const char* t : {"a", "b", "c"})
            addRow(f.ctrl, {t});
        f.ctrl.SelectItem(0, false);
        // Ctrl+Down moves the focus only; the selection stays on item 0.
        QTest::keyClick(&f.ctrl, Qt::Key_Down, Qt::ControlModifier);
        QCOMPARE(f.ctrl.GetFocusRow(), 1);
        QCOMPARE(f.ctrl.GetSelectedItems(), QVector<int>({0}));
        // Space selects the focus row: with single selection it replaces the selection, otherwise
        // it is added.
        QTest::keyClick(&f.ctrl, Qt::Key_Space);
        if (extra & RVS_SINGLESELECT)
            QCOMPARE(f.ctrl.GetSelectedItems(), QVector<int>({1}));
        else
            QCOMPARE(f.ctrl.GetSelectedItems(), QVector<int>({0, 1}));
        QVERIFY(!f.ctrl.GetEditor());
    }
}

void ReportBehaviourTest::arrowKeysMoveAndSelect()
{
    Fixture f(RVS_FOCUSSUBITEMS);
    for (int i = 0; i < 50; ++i)
        addRow(f.ctrl, {QString::number(i)});
    QTest::keyClick(&f.ctrl, Qt::Key_Down);  // no focus row yet: row 0
    QCOMPARE(f.ctrl.GetFocusRow(), 0);
    QCOMPARE(f.ctrl.GetSelectedItems(), QVector<int>({0}));
    QTest::keyClick(&f.ctrl, Qt::Key_Up);  // nothing above row 0
    QCOMPARE(f.ctrl.GetFocusRow(), 0);
    QTest::keyClick(&f.ctrl, Qt::Key_Down);
    // Shift+Down extends the selection from row 1 to row 2.
    QTest::keyClick(&f.ctrl, Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(f.ctrl.GetFocusRow(), 2);
    QCOMPARE(f.ctrl.GetSelectedItems().size(), 2);
    QTest::keyClick(&f.ctrl, Qt::Key_End);
    QCOMPARE(f.ctrl.GetFocusRow(), 49);
    QCOMPARE(f.ctrl.GetSelectedItems(), QVector<int>({49}));
    // End scrolls so that row 49 becomes visible.
    QVERIFY(f.ctrl.GetTopRow() > 0);
    QTest::keyClick(&f.ctrl, Qt::Key_Down);  // nothing below the last row
    QCOMPARE(f.ctrl.GetFocusRow(), 49);
    QTest::keyClick(&f.ctrl, Qt::Key_Home);
    QCOMPARE(f.ctrl.GetFocusRow(), 0);
    QCOMPARE(f.ctrl.GetTopRow(), 0);
    // The first PageDown moves the focus to the last fully visible row of the current page.
    QTest::keyClick(&f.ctrl, Qt::Key_PageDown);
    const int lastVisible = f.ctrl.GetVisibleRowCount(false) - 1;
    QCOMPARE(f.ctrl.GetFocusRow(), lastVisible);
    QTest::keyClick(&f.ctrl, Qt::Key_PageDown);  // already there: a page on
    QVERIFY(f.ctrl.GetFocusRow() > lastVisible);
}

void ReportBehaviourTest::leftRightMoveTheFocusCell()
{
    Fixture f;
    addRow(f.ctrl, {"a", "b", "c"});
    QVERIFY(f.ctrl.SetFocusCell(0, 0));
    QTest::keyClick(&f.ctrl, Qt::Key_Right);
    QTest::keyClick(&f.ctrl, Qt::Key_Right);
    // Right stops at the last position, 2.
    QTest::keyClick(&f.ctrl, Qt::Key_Right);  // stays on the last
    QCOMPARE(f.ctrl.GetFocusPosition(), 2);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(&f.ctrl, Qt::Key_Left);
    // Three Lefts from position 2 reach -1, one step past the first column.
    QCOMPARE(f.ctrl.GetFocusPosition(), -1);
}

void ReportBehaviourTest::clickSelectsAndSecondClickEdits()
{
    Fixture f;
    for (const char* t : {"a", "b"})
        addRow(f.ctrl, {t, "x", "y"});
    QRect cell;
    QVERIFY(f.ctrl.GetCellRect(1, 2, cell, 0));
    QTest::mouseClick(f.ctrl.viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(f.ctrl.GetFirstSelectedItem(), 1);
    // The first click selects item 1 and puts the focus on column 2.
    QCOMPARE(f.ctrl.GetFocusPosition(), 2);
    QVERIFY(!f.ctrl.GetEditor());
    // A second click on the cell that already has the focus opens its editor.
    QTest::mouseClick(f.ctrl.viewport(), Qt::LeftButton, {}, cell.center());
    QVERIFY(f.editor());
    QCOMPARE(f.editor()->text(), QStringLiteral("y"));
    QVERIFY(f.listener.codes.contains(RVN_ITEMCLICKED));
}

void ReportBehaviourTest::parentCanVetoSelection()
{
    Fixture f;
    for (const char* t : {"a", "b"})
        addRow(f.ctrl, {t});
    // The listener vetoes only selecting item 1.
    f.listener.answer = [](ReportNotify& r) { return r.code == RVN_SELECTIONCHANGING && r.item == 1 ? 1 : 0; };
    QTest::keyClick(&f.ctrl, Qt::Key_Down);
    QCOMPARE(f.ctrl.GetSelectedItems(), QVector<int>({0}));
    QTest::keyClick(&f.ctrl, Qt::Key_Down);
    QCOMPARE(f.ctrl.GetFocusRow(), 1);
    // The second Down moves the focus to row 1; item 0 is deselected, but selecting item 1 was
    // vetoed, so nothing is selected.
    QCOMPARE(f.ctrl.GetSelectedItems(), QVector<int>());
    QVERIFY(f.listener.codes.contains(RVN_SELECTIONCHANGED));
}

void ReportBehaviourTest::wheelScrollsLines()
{
    Fixture f;
    for (int i = 0; i < 100; ++i)
        addRow(f.ctrl, {QString::number(i)});
    // Three lines per notch of 120; the scroll bar counts rows, so the top row starts at 10.
    QApplication::setWheelScrollLines(3);
    f.ctrl.verticalScrollBar()->setValue(10);
    const QPoint at = f.ctrl.viewport()->rect().center();
    auto wheel = [&](int delta) {
        QWheelEvent e(at, f.ctrl.viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(f.ctrl.viewport(), &e);
    };
    wheel(120);
    // One notch up: 10 - 3 = 7.
    QCOMPARE(f.ctrl.GetTopRow(), 7);
    wheel(-240);
    // Two notches down: 7 + 6 = 13.
    QCOMPARE(f.ctrl.GetTopRow(), 13);
    wheel(30);  // 30 x 3 / 120 rounds toward 0
    QCOMPARE(f.ctrl.GetTopRow(), 13);
    // An open editor does not drift away from its cell: scrolling ends it.
    QVERIFY(f.ctrl.EditCell(14, 0, RVK_MOUSE));
    f.editor()->setText("edited");
    wheel(-120);
    // Scrolling ends the open edit, and its text is written to the cell.
    QVERIFY(!f.ctrl.GetEditor());
    QCOMPARE(f.ctrl.GetItemText(14, 0), QStringLiteral("edited"));
}

void ReportBehaviourTest::dividerDoubleClickFitsTheColumn()
{
    Fixture f;
    addRow(f.ctrl, {"a much longer text than the column is wide, surely"});
    addRow(f.ctrl, {"short"});
    CFlatHeaderCtrl* header = f.ctrl.GetFlatHeader();
    // Column 0 starts at x 0, so its right divider is at its width.
    const QPoint divider(header->GetItem(0).width, header->height() / 2);
    QTest::mouseDClick(header, Qt::LeftButton, {}, divider);
    // The fitted width is the widest cell text, here the long first row, plus 12 pixels.
    const int expected = QFontMetrics(f.ctrl.font()).horizontalAdvance(f.ctrl.GetItemText(0, 0)) + 12;
    QCOMPARE(f.ctrl.GetColumnWidth(0), expected);
    QVERIFY(f.listener.codes.contains(RVN_DIVIDERDBLCLICK));
}

void ReportBehaviourTest::tipShowsTruncatedText()
{
    // RVS_EXPANDSUBITEMS, with a long text in column 0 and a short one in column 1.
    Fixture f(RVS_EXPANDSUBITEMS);
    const QString longText = QStringLiteral("a text far too long for a column of one hundred pixels");
    addRow(f.ctrl, {longText, "short"});
    auto* tip = f.ctrl.findChild<CReportTipCtrl*>();
    QVERIFY(tip);
    auto moveTo = [&](int item, int column) {
        QRect cell;
        QVERIFY(f.ctrl.GetCellRect(item, column, cell, 0));
        // A move with no button held, as when hovering.
        QMouseEvent move(QEvent::MouseMove, QPointF(cell.center()),
                         f.ctrl.viewport()->mapToGlobal(QPointF(cell.center())), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(f.ctrl.viewport(), &move);
    };
    moveTo(0, 0);
    QVERIFY(tip->isVisible());
    QCOMPARE(tip->text(), longText);
    moveTo(0, 1);
    // "short" fits its cell, so the tip is hidden again.
    QVERIFY(!tip->isVisible());
}

void ReportBehaviourTest::emptyListShowsItsText()
{
    Fixture f;
    QImage empty(f.ctrl.size(), QImage::Format_RGB32);
    f.ctrl.render(&empty);
    // Some pixels of the first row differ from the background: the text.
    const QRect firstRow =
        f.ctrl.viewport()->geometry().adjusted(0, 0, 0, -(f.ctrl.viewport()->height() - f.ctrl.GetRowHeight()));
    // The background colour is taken 5 pixels below the first row, where nothing is drawn.
    const QRgb background = empty.pixel(firstRow.left() + 1, firstRow.bottom() + 5);
    int ink = 0;
    for (int y = firstRow.top(); y <= firstRow.bottom(); ++y)
        for (int x = firstRow.left(); x <= firstRow.right(); ++x)
            ink += empty.pixel(x, y) != background;
    // More than 20 pixels of the first row differ from the background, which shows that the empty
    // text was drawn.
    QVERIFY(ink > 20);
    QCOMPARE(QString::fromLatin1(CReportCtrl::kEmptyText), QStringLiteral("There are no items to show in this view."));
}

QTEST_MAIN(ReportBehaviourTest)
#include "reportbehaviour_test.moc"
