// The report control's data model: cell records, items and rows, columns,
// selection and search.
#include "reportcelldata.h"
#include "reporttesthelpers.h"

#include <QtTest>

// Qt Test runs each private slot as a test; a slot whose name ends in _data supplies named rows
// that the slot of the same name reads back with QFETCH.
class ReportModelTest : public QObject {
    Q_OBJECT
private slots:
    void cellRecordsReadBack_data();
    void cellRecordsReadBack();
    void barInTextCutsItAndKeepsLaterCells();
    void addColumnInsertsUnsetRecordEverywhere();
    void insertWhileSortedShowsAtIndexRow();
    void deleteItemShiftsRowsSelectionAndFocus();
    void getItemFailsOutsideTheItems();
    void setItemKeepsSelectionBits();
    void showColumnTwiceChangesNothing();
    void setColumnWidth_data();
    void setColumnWidth();
    void findItem_data();
    void findItem();
    void selectionListMirrorsStateBits();
    void singleSelectionShrinksRange();
    void setFocusCellRefusesBadArguments();
};

// Each row says whether column 1 gets text, which text, the record expected for that cell in the
// item's data string, and whether RVIM_TEXT should be set. The record ends in the text's length
// and then the text, so "abc" gives 3abc, and "Имя (1,2)" gives 9, counted in characters; its
// parentheses and comma go into the record unchanged.
void ReportModelTest::cellRecordsReadBack_data()
{
    QTest::addColumn<bool>("setText");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("record");
    QTest::addColumn<bool>("hasText");
    // A length of -1 marks text that was never set, which is not the same as the empty text of the
    // next row: length 0, with the text bit present.
    QTest::newRow("unset") << false << QString() << "(-1,-1,-1,-1,-1)|" << false;
    QTest::newRow("empty") << true << ""
                           << "(-1,-1,-1,-1,0)|" << true;
    QTest::newRow("text") << true << "abc"
                          << "(-1,-1,-1,-1,3)abc|" << true;
    QTest::newRow("cyrillic and parentheses") << true << "Имя (1,2)"
                                              << "(-1,-1,-1,-1,9)Имя (1,2)|" << true;
}

// The data string joins one record per column in column order. Column 0 is never written, so every
// expected string starts with an unset record followed by the row's record for column 1.
void ReportModelTest::cellRecordsReadBack()
{
    QFETCH(bool, setText);
    QFETCH(QString, text);
    QFETCH(QString, record);
    QFETCH(bool, hasText);
    CReportCtrl ctrl;
    addTextColumns(ctrl, 2);
    // An empty list makes addRow write no text at all, leaving both cells unset until the optional
    // SetItemText.
    const int item = addRow(ctrl, {});
    if (setText)
        QVERIFY(ctrl.SetItemText(item, 1, text));
    ReportItemInfo info;
    info.item = item;
    info.column = 1;
    QVERIFY(ctrl.GetItem(info));
    QCOMPARE(bool(info.mask & RVIM_TEXT), hasText);
    // In the unset row the text read back must still compare equal to a null QString.
    QCOMPARE(info.text, text);
    QCOMPARE(ctrl.GetItemDataString(item), QStringLiteral("(-1,-1,-1,-1,-1)|") + record);
}

// The bar closes a cell record in the data string, so a text holding one is cut at the bar ("a|b"
// reads back as "a"). The cells after it still keep their own texts rather than being shifted or
// swallowed.
void ReportModelTest::barInTextCutsItAndKeepsLaterCells()
{
    CReportCtrl ctrl;
    addTextColumns(ctrl, 3);
    const int item = addRow(ctrl, {"a|b", "second", "third"});
    QCOMPARE(ctrl.GetItemText(item, 0), QStringLiteral("a"));
    QCOMPARE(ctrl.GetItemText(item, 1), QStringLiteral("second"));
    QCOMPARE(ctrl.GetItemText(item, 2), QStringLiteral("third"));
    // A long text is cut to 255 characters.
    ctrl.SetItemText(item, 1, QString(300, QLatin1Char('x')));
    QCOMPARE(ctrl.GetItemText(item, 1).size(), 255);
}

// Adding a definition at index 1 shifts the old column 1 to index 2 in every item, and the new
// cell starts unset. The -1 call is expected to give three unset records, one per defined column.
void ReportModelTest::addColumnInsertsUnsetRecordEverywhere()
{
    CReportCtrl ctrl;
    addTextColumns(ctrl, 2);
    const int item = addRow(ctrl, {"a", "b"});
    ReportColumnInfo info;
    info.title = "new";
    // AddColumn returns the index at which the definition was placed.
    QCOMPARE(ctrl.AddColumn(1, info), 1);
    QCOMPARE(ctrl.GetItemText(item, 0), QStringLiteral("a"));
    QCOMPARE(ctrl.GetItemText(item, 2), QStringLiteral("b"));
    ReportItemInfo cell;
    cell.item = item;
    cell.column = 1;
    QVERIFY(ctrl.GetItem(cell));
    QVERIFY(!(cell.mask & RVIM_TEXT));
    QCOMPARE(ctrl.GetItemDataString(-1), QStringLiteral("(-1,-1,-1,-1,-1)|").repeated(3));
    // The shown column that held definition 1 now names definition 2.
    QCOMPARE(ctrl.PositionToColumn(1), 2);
}

// Items are numbered in insertion order (d=0, b=1, a=2, c=3), while sorting orders only the rows.
// Inserting at item index 1 puts the new item at row 1, between a and b, not at the end where "zz"
// would sort.
void ReportModelTest::insertWhileSortedShowsAtIndexRow()
{
    CReportCtrl ctrl;
    addTextColumns(ctrl, 1);
    for (const char* t : {"d", "b", "a", "c"})
        addRow(ctrl, {t});
    QVERIFY(ctrl.SortByColumn(0, true));
    QCOMPARE(rowTexts(ctrl, 0), QStringList({"a", "b", "c", "d"}));
    ReportItemInfo info;
    info.mask = RVIM_TEXT;
    info.item = 1;
    info.text = "zz";
    QCOMPARE(ctrl.InsertItem(info), 1);
    // The new item takes index 1, and the old items from 1 upward move up by one, yet it is shown
    // at row 1.
    QCOMPARE(ctrl.GetRowFromItem(1), 1);
    QCOMPARE(rowTexts(ctrl, 0), QStringList({"a", "zz", "b", "c", "d"}));
    // Every item still has exactly one row.
    QSet<int> items;
    for (int r = 0; r < ctrl.GetRowCount(); ++r)
        items.insert(ctrl.GetItemFromRow(r));
    QCOMPARE(items.size(), 5);
}

// Items a, b, c, d are 0 to 3 and d is selected. Deleting b moves d's index from 3 to 2, so both
// the selection and the focus row follow it to 2. Deleting d then leaves nothing selected (-2) and
// the focus on row 1, the last row still present.
void ReportModelTest::deleteItemShiftsRowsSelectionAndFocus()
{
    CReportCtrl ctrl;
    addTextColumns(ctrl, 1);
    RecordingListener listener;
    // The listener records every notification code, which lets the test check that deletion
    // reports RVN_ITEMDELETED.
    ctrl.SetListener(&listener);
    for (const char* t : {"a", "b", "c", "d"})
        addRow(ctrl, {t});
    ctrl.SelectItem(3, false);
    QVERIFY(ctrl.DeleteItem(1));
    QVERIFY(listener.codes.contains(RVN_ITEMDELETED));
    QCOMPARE(rowTexts(ctrl, 0), QStringList({"a", "c", "d"}));
    QCOMPARE(ctrl.GetFirstSelectedItem(), 2);
    QCOMPARE(ctrl.GetFocusRow(), 2);
    QVERIFY(ctrl.DeleteItem(2));
    QCOMPARE(ctrl.GetFirstSelectedItem(), -2);
    QCOMPARE(ctrl.GetFocusRow(), 1);
    // Only items 0 and 1 are left, so index 5 must fail.
    QVERIFY(!ctrl.DeleteItem(5));
    ctrl.DeleteAllItems();
    QCOMPARE(ctrl.GetItemCount(), 0);
    // Once every item is gone, the focus row also reads -2.
    QCOMPARE(ctrl.GetFocusRow(), -2);
}

// Only item 0 and columns 0 and 1 exist. A negative item, item 1 and column 2 must each make
// GetItem fail, and the data of a missing item reads as 0.
void ReportModelTest::getItemFailsOutsideTheItems()
{
    CReportCtrl ctrl;
    addTextColumns(ctrl, 2);
    addRow(ctrl, {"a", "b"});
    for (auto [item, column] : {std::pair{-2, 0}, {1, 0}, {0, 2}}) {
        ReportItemInfo info;
        info.item = item;
        info.column = column;
        QVERIFY(!ctrl.GetItem(info));
    }
    QCOMPARE(ctrl.GetItemData(7), quintptr(0));
}

// A SetItem whose mask holds only RVIM_STATE writes bold but must keep the selected bit already
// set. Because RVIM_LPARAM is not in the mask, it must also leave the full pointer-width item data
// given at insert unchanged.
void ReportModelTest::setItemKeepsSelectionBits()
{
    CReportCtrl ctrl;
    addTextColumns(ctrl, 1);
    const quintptr pointer = quintptr(&ctrl);  // item data holds a whole pointer
    addRow(ctrl, {"a"}, pointer);
    ctrl.SelectItem(0, false);
    ReportItemInfo info;
    info.mask = RVIM_STATE;
    info.item = 0;
    info.state = RVIS_BOLD;  // does not carry the selected bit
    QVERIFY(ctrl.SetItem(info));
    ReportItemInfo out;
    out.item = 0;
    QVERIFY(ctrl.GetItem(out));
    QCOMPARE(out.state, uint32_t(RVIS_BOLD | RVIS_SELECTED));
    QCOMPARE(out.data, pointer);
}

// Column 1 is already shown, so showing it again returns -1 and leaves the shown count and the
// header order untouched. A column that was never defined throws.
void ReportModelTest::showColumnTwiceChangesNothing()
{
    CReportCtrl ctrl;
    addTextColumns(ctrl, 2);
    const QVector<int> order = ctrl.GetFlatHeader()->GetOrderArray();
    QCOMPARE(ctrl.ShowColumn(1, 0), -1);
    QCOMPARE(ctrl.GetShownCount(), 2);
    QCOMPARE(ctrl.GetFlatHeader()->GetOrderArray(), order);
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, ctrl.ShowColumn(5, 0));
    // The tooltip flag gives the header item its "Sort by" tip.
    _HDITEMEX ex;
    // Every column from addTextColumns has RVCF_EX_TOOLTIP and the title "Column n", so the tip of
    // header item 1 is "Sort by: " followed by that title.
    QVERIFY(ctrl.GetFlatHeader()->GetItemEx(1, ex));
    QCOMPARE(ex.tooltip, QStringLiteral("Sort by: Column 1"));
}

// Rows give the minimum, the maximum, the width asked for and the width expected. A maximum of 0
// sets no upper limit, as the 5000 row shows: 10 is raised to the 50 minimum, and 500 is lowered
// to the 120 maximum.
void ReportModelTest::setColumnWidth_data()
{
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("expected");
    // With no limits, a width of -1 is expected to come back as 200.
    QTest::newRow("default") << 0 << 0 << -1 << 200;
    QTest::newRow("below minimum") << 50 << 0 << 10 << 50;
    QTest::newRow("above maximum") << 0 << 120 << 500 << 120;
    QTest::newRow("no maximum") << 0 << 0 << 5000 << 5000;
}

// The clamped width must read back the same from the control and from its flat header, so the two
// stay in step.
void ReportModelTest::setColumnWidth()
{
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, width);
    QFETCH(int, expected);
    CReportCtrl ctrl;
    ReportColumnInfo info;
    info.minWidth = minimum;
    info.maxWidth = maximum;
    info.title = "c";
    ctrl.AddColumn(0, info);
    ctrl.ShowColumn(0, 0);
    QVERIFY(ctrl.SetColumnWidth(0, width));
    QCOMPARE(ctrl.GetColumnWidth(0), expected);
    QCOMPARE(ctrl.GetFlatHeader()->GetItem(0).width, expected);
}

// Names become items 0 to 3 in order. A start of -1 searches from the first item, and any other
// start is left out of the search itself. So "amm" from item 2 finds only gamma, the start, and
// gives -2, while "alp" from item 2 gets back to alpha only if wrapping is allowed.
void ReportModelTest::findItem_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<uint>("flags");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("expected");
    const QStringList names{"alpha", "Бета", "gamma", "абв"};
    // Partial, wrapping text search, the base of most rows.
    const uint partialWrap = RVFI_TEXT | RVFI_PARTIAL | RVFI_WRAP;
    QTest::newRow("only match is the start") << names << partialWrap << "amm" << 2 << -2;
    QTest::newRow("wraps to an earlier item") << names << partialWrap << "alp" << 2 << 0;
    QTest::newRow("no wrap stops at the end") << names << uint(RVFI_TEXT | RVFI_PARTIAL) << "alp" << 2 << -2;
    // The partial search ignores case for Cyrillic letters as well, so "БЕТ" finds "Бета".
    QTest::newRow("cyrillic without case") << names << partialWrap << "БЕТ" << -1 << 1;
    // The '?' still matches any single character, so "a?p" finds the "alp" in alpha.
    QTest::newRow("wildcard keeps its meaning") << names << partialWrap << "a?p" << -1 << 0;
    QTest::newRow("exact text") << names << uint(RVFI_TEXT) << "gamma" << -1 << 2;
    QTest::newRow("exact is case-sensitive") << names << uint(RVFI_TEXT) << "GAMMA" << -1 << -2;
    // Searching upward from item 0 wraps to item 3. The Latin "a" does not match the Cyrillic "а"
    // of "абв", so the search goes on to gamma at item 2.
    QTest::newRow("backwards with wrap") << names << uint(partialWrap | RVFI_UP) << "a" << 0 << 2;
    QTest::newRow("empty list") << QStringList() << partialWrap << "a" << -1 << -2;
}

void ReportModelTest::findItem()
{
    QFETCH(QStringList, names);
    QFETCH(uint, flags);
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, expected);
    CReportCtrl ctrl;
    addTextColumns(ctrl, 1);
    for (const QString& n : names)
        addRow(ctrl, {n});
    ReportFindInfo find;
    find.flags = flags;
    find.text = text;
    QCOMPARE(ctrl.FindItem(find, 0, start), expected);
}

// The selected-items list and each item's RVIS_SELECTED bit must agree after both a range select
// and a toggle. Toggling row 1 off leaves items 0 and 2, and item 0 stays the first selected.
void ReportModelTest::selectionListMirrorsStateBits()
{
    CReportCtrl ctrl;
    addTextColumns(ctrl, 1);
    for (const char* t : {"a", "b", "c"})
        addRow(ctrl, {t});
    ctrl.SelectRows(0, 2, true, false, false, false);
    QCOMPARE(ctrl.GetSelectedItems().size(), 3);
    ctrl.SelectRows(1, 1, true, true, true, false);  // toggle row 1 off
    for (int i = 0; i < 3; ++i) {
        ReportItemInfo info;
        info.item = i;
        QVERIFY(ctrl.GetItem(info));
        QCOMPARE(bool(info.state & RVIS_SELECTED), ctrl.GetSelectedItems().contains(i));
    }
    QCOMPARE(ctrl.GetFirstSelectedItem(), 0);
}

// In single-selection mode, a range select of rows 0 to 2 keeps only its first row. It drops the
// earlier selection of item 2 and moves the focus to row 0.
void ReportModelTest::singleSelectionShrinksRange()
{
    CReportCtrl ctrl(RVS_SINGLESELECT);
    addTextColumns(ctrl, 1);
    for (const char* t : {"a", "b", "c"})
        addRow(ctrl, {t});
    ctrl.SelectItem(2, false);
    ctrl.SelectRows(0, 2, true, false, true, false);
    QCOMPARE(ctrl.GetSelectedItems(), QVector<int>({0}));
    QCOMPARE(ctrl.GetFocusRow(), 0);
}

// The control gets columns 0 and 1 and a column shown at position 2 that refuses focus, with one
// row. The focus cell is refused for a missing row, a negative row, a position past the three
// shown, and the no-focus column. None of these refusals may move the focus from row 0, position
// 1.
void ReportModelTest::setFocusCellRefusesBadArguments()
{
    CReportCtrl ctrl;
    addTextColumns(ctrl, 2);
    ReportColumnInfo noFocus;
    noFocus.format = RVCF_TEXT | RVCF_SUBITEM_NOFOCUS;
    ctrl.AddColumn(2, noFocus);
    ctrl.ShowColumn(2, 2);
    addRow(ctrl, {"a", "b"});
    QVERIFY(ctrl.SetFocusCell(0, 1));
    QVERIFY(!ctrl.SetFocusCell(1, 0));
    QVERIFY(!ctrl.SetFocusCell(-3, 0));
    QVERIFY(!ctrl.SetFocusCell(0, 3));
    QVERIFY(!ctrl.SetFocusCell(0, 2));
    QCOMPARE(ctrl.GetFocusRow(), 0);
    QCOMPARE(ctrl.GetFocusPosition(), 1);
}

// QTEST_MAIN supplies main, which runs every slot. The moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_MAIN(ReportModelTest)
#include "reportmodel_test.moc"
