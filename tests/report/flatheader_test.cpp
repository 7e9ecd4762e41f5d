// The flat header: numbered properties, extended items with their width
// limits, divider dragging, tooltips and column drag.
#include "flatheaderctrl.h"
#include "reporttesthelpers.h"

#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>
#include <QtTest>

namespace {
// Three items, each 80 wide, with data equal to their index and inserted at order position i, on a
// shown 400 by 24 header.
struct HeaderFixture {
    HeaderFixture()
    {
        for (int i = 0; i < 3; ++i) {
            FlatHeaderItem item;
            item.width = 80;
            item.title = QStringLiteral("Title %1").arg(i);
            item.data = i;
            header.InsertItem(i, item, i);
        }
        header.resize(400, 24);
        header.show();
    }
    // Drags the right divider of item 0 by dx.
    void dragDivider(int dx)
    {
        // Item 0 starts at x 0, so its right divider lies at its width.
        const int x = header.GetItem(0).width;
        QTest::mousePress(&header, Qt::LeftButton, {}, QPoint(x, 10));
        // The move is sent as an explicit event so that the held left button is part of it and the
        // header treats it as a drag.
        QMouseEvent move(QEvent::MouseMove, QPointF(x + dx, 10), header.mapToGlobal(QPointF(x + dx, 10)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&header, &move);
        QTest::mouseRelease(&header, Qt::LeftButton, {}, QPoint(x + dx, 10));
    }
    CFlatHeaderCtrl header;
};
}  // namespace

class FlatHeaderTest : public QObject {
    Q_OBJECT
private slots:
    void propertiesOutsideOneToSevenAreRefused();
    void extendedItemClampsWidth();
    void dividerDragStaysWithinLimits_data();
    void dividerDragStaysWithinLimits();
    void fitModeSharesTheClientWidth();
    void tooltipShowsOnlyFilledTips();
    void dragReordersItems();
    void dragOffHeaderHidesColumnWhenAllowed();
};

void FlatHeaderTest::propertiesOutsideOneToSevenAreRefused()
{
    HeaderFixture f;
    QVERIFY(!f.header.SetHeaderProperty(0, 1));
    // Property ids 0 and 8 are outside the accepted range of 1 to 7.
    QVERIFY(!f.header.SetHeaderProperty(8, 1));
    QVERIFY(f.header.SetHeaderProperty(1, 4));
    QCOMPARE(f.header.GetHeaderProperty(1), 4);
    // Property 2 packs two values, 8 in the high 16 bits and 8 in the low.
    QCOMPARE(f.header.GetHeaderProperty(2), (8 << 16) | 8);
    // Only items 0 to 2 exist, so item 3 is refused.
    QVERIFY(!f.header.SetItemEx(3, {}));
}

void FlatHeaderTest::extendedItemClampsWidth()
{
    HeaderFixture f;
    _HDITEMEX ex;
    ex.minWidth = 100;
    ex.maxWidth = 150;
    QVERIFY(f.header.SetItemEx(0, ex));
    // The 80-pixel width is raised to the 100 minimum.
    QCOMPARE(f.header.GetItem(0).width, 100);
    // ex still carries maxWidth 150 here; with fixedWidth the 200 minimum is not applied.
    ex.flags = _HDITEMEX::fixedWidth;
    ex.minWidth = 200;
    QVERIFY(f.header.SetItemEx(1, ex));
    QCOMPARE(f.header.GetItem(1).width, 80);  // fixed: no clamping
    ex = {};
    ex.flags = _HDITEMEX::autoWidth;
    QVERIFY(f.header.SetItemEx(2, ex));
    // autoWidth sets the width to the title's own width.
    QCOMPARE(f.header.GetItem(2).width, f.header.TitleWidth(2));
}

void FlatHeaderTest::dividerDragStaysWithinLimits_data()
{
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("expected");
    // 80 - 60 = 20 would fall below the minimum, so the width stops at 50.
    QTest::newRow("not below the minimum") << 100 << -60 << 50;
    // 80 + 200 = 280 is cut to the maximum of 100.
    QTest::newRow("not above the maximum") << 100 << 200 << 100;
    // A maximum of 0 sets no upper limit: 80 + 300 = 380.
    QTest::newRow("no maximum") << 0 << 300 << 380;
}

void FlatHeaderTest::dividerDragStaysWithinLimits()
{
    QFETCH(int, maximum);
    QFETCH(int, dx);
    QFETCH(int, expected);
    HeaderFixture f;
    _HDITEMEX ex;
    ex.minWidth = 50;
    ex.maxWidth = maximum;
    QVERIFY(f.header.SetItemEx(0, ex));
    QSignalSpy resized(&f.header, &CFlatHeaderCtrl::itemResized);
    f.dragDivider(dx);
    QCOMPARE(f.header.GetItem(0).width, expected);
    // itemResized is emitted at least once during the drag.
    QVERIFY(!resized.isEmpty());
}

void FlatHeaderTest::fitModeSharesTheClientWidth()
{
    HeaderFixture f;
    _HDITEMEX ex;
    ex.minWidth = 40;
    for (int i = 0; i < 3; ++i)
        f.header.SetItemEx(i, ex);
    // Property 7 makes the items share the client width, so the total becomes the header's 400.
    QVERIFY(f.header.SetHeaderProperty(7, 1));
    QCOMPARE(f.header.TotalWidth(), 400);
    // Dragging item 0 leaves room for the minimum widths to its right.
    f.dragDivider(1000);
    // Items 1 and 2 keep their 40 minimum, leaving 400 - 80 = 320 for item 0.
    QCOMPARE(f.header.GetItem(0).width, 400 - 2 * 40);
}

void FlatHeaderTest::tooltipShowsOnlyFilledTips()
{
    CReportCtrl ctrl;
    addTextColumns(ctrl, 2);
    CFlatHeaderCtrl* header = ctrl.GetFlatHeader();
    _HDITEMEX ex;
    header->GetItemEx(1, ex);
    // Column 1 gets an empty tooltip, so hovering it must show nothing.
    ex.tooltip.clear();
    header->SetItemEx(1, ex);
    ctrl.resize(400, 200);
    ctrl.show();
    // Property 6 turns tooltips on.
    QVERIFY(header->SetHeaderProperty(6, 1));
    auto tipAt = [&](int x) {
        QHelpEvent help(QEvent::ToolTip, QPoint(x, 5), header->mapToGlobal(QPoint(x, 5)));
        QApplication::sendEvent(header, &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    // x 150 falls in column 1, whose tip was cleared.
    QCOMPARE(tipAt(150), QString());
    QCOMPARE(tipAt(50), QStringLiteral("Sort by: Column 0"));
    header->SetHeaderProperty(6, 0);
    // With property 6 off, no tip text is given even for a column that has one.
    QCOMPARE(header->TipTextAt(50), QString());
}

void FlatHeaderTest::dragReordersItems()
{
    HeaderFixture f;
    QSignalSpy ended(&f.header, &CFlatHeaderCtrl::dragEnded);
    QTest::mousePress(&f.header, Qt::LeftButton, {}, QPoint(40, 10));
    // The item pressed at x 40 is dragged past items 1 and 2 to x 230, inside the last slot.
    for (int x : {60, 120, 230}) {
        QMouseEvent move(QEvent::MouseMove, QPointF(x, 10), f.header.mapToGlobal(QPointF(x, 10)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&f.header, &move);
    }
    QTest::mouseRelease(&f.header, Qt::LeftButton, {}, QPoint(230, 10));
    QCOMPARE(f.header.GetOrderArray(), QVector<int>({1, 2, 0}));
    QCOMPARE(ended.size(), 1);
    // A drop on the header itself gives a drop result of -1.
    QCOMPARE(f.header.GetDropResult(), -1);
}

void FlatHeaderTest::dragOffHeaderHidesColumnWhenAllowed()
{
    // The same drag is tried without and with RVS_ALLOWCOLUMNREMOVAL.
    for (uint32_t style : {0u, uint32_t(RVS_ALLOWCOLUMNREMOVAL)}) {
        CReportCtrl ctrl(style);
        addTextColumns(ctrl, 2);
        ctrl.resize(400, 200);
        ctrl.show();
        CFlatHeaderCtrl* header = ctrl.GetFlatHeader();
        QTest::mousePress(header, Qt::LeftButton, {}, QPoint(40, 5));
        // The second point, at y 150, lies well below the header, off it.
        for (QPoint p : {QPoint(60, 5), QPoint(60, 150)}) {
            QMouseEvent move(QEvent::MouseMove, p, header->mapToGlobal(p), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(header, &move);
        }
        QTest::mouseRelease(header, Qt::LeftButton, {}, QPoint(60, 150));
        // Only the style that allows removal hides column 0 and leaves one shown column.
        QCOMPARE(ctrl.IsColumnShown(0), style == 0);
        QCOMPARE(ctrl.GetShownCount(), style == 0 ? 2 : 1);
    }
}

QTEST_MAIN(FlatHeaderTest)
#include "flatheader_test.moc"
