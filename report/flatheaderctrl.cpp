/*
 * Implements a column header that draws itself in a flat style. Items live in m_items, with extra
 * data in m_itemsEx at the same index, while m_order lists item indexes in display order;
 * painting, hit tests and drop positions walk m_order and sum widths starting from -m_offset. A
 * left press starts a track state: on a divider it resizes through ClampWidth, and moving past the
 * drag distance starts a drag that shows the two companion windows and reorders m_order on
 * release. Properties numbered 1 to 7 set fitting, spacing, sort mark size and tooltips, and fit
 * mode 1 spreads the widths over the widget's width.
 */
#include "flatheaderctrl.h"

#include "fhdragwnd.h"

#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QToolTip>

#include <algorithm>

namespace {
constexpr int kDividerSlop = 4;  // pixels either side of a divider that grab it
constexpr int kTitleMargin = 6;
constexpr int kMaxTipLength = 79;
}  // namespace

CFlatHeaderCtrl::CFlatHeaderCtrl(QWidget* parent) : QWidget(parent)
{
    // Mouse tracking delivers moves with no button held, which mouseMoveEvent uses to show the
    // split cursor over dividers.
    setMouseTracking(true);
    setFont(QApplication::font());
    takeSystemColours();
}

CFlatHeaderCtrl::~CFlatHeaderCtrl()
{
    delete m_dragWnd;
    delete m_dropWnd;
}

void CFlatHeaderCtrl::takeSystemColours()
{
    const QPalette pal = QApplication::palette(this);
    m_crHighlight = pal.color(QPalette::Light);
    m_crShadow = pal.color(QPalette::Dark);
    m_crFace = pal.color(QPalette::Button);
    m_crText = pal.color(QPalette::ButtonText);
}

void CFlatHeaderCtrl::changeEvent(QEvent* e)
{
    // Palette or style changes refresh the cached colours; a font change alters sizeHint's height,
    // so the layout is told through updateGeometry.
    if (e->type() == QEvent::PaletteChange || e->type() == QEvent::StyleChange)
        takeSystemColours();
    if (e->type() == QEvent::FontChange)
        updateGeometry();
    QWidget::changeEvent(e);
}

QSize CFlatHeaderCtrl::sizeHint() const
{
    const QFontMetrics fm(font());
    // The width is the sum of every item's width, scrolled or not; the height is the font's line
    // height plus 8 pixels.
    return {TotalWidth(), fm.height() + 8};
}

int CFlatHeaderCtrl::InsertItem(int index, const FlatHeaderItem& item, int order)
{
    index = std::clamp(index, 0, GetItemCount());
    m_items.insert(index, item);
    m_itemsEx.insert(index, _HDITEMEX{});
    // Indexes at or after the insertion point move up by one, so order {2,0,1} with an insert at
    // index 1 becomes {3,0,2} before the new index 1 is placed at the clamped display position.
    for (int& i : m_order)
        if (i >= index)
            ++i;
    // An out-of-range order puts the item at the nearer end of the display order.
    order = std::clamp(order, 0, int(m_order.size()));
    m_order.insert(order, index);
    if (m_sortColumn >= index)
        ++m_sortColumn;
    if (m_properties[fitMode] == 1)
        FitToClient();
    update();
    return index;
}

bool CFlatHeaderCtrl::DeleteItem(int index)
{
    if (index < 0 || index >= GetItemCount())
        return false;
    m_items.remove(index);
    m_itemsEx.remove(index);
    // The index leaves the display order, and larger indexes move down to stay parallel with
    // m_items; a deleted sort column becomes -1, which matches no item.
    m_order.removeOne(index);
    for (int& i : m_order)
        if (i > index)
            --i;
    if (m_sortColumn == index)
        m_sortColumn = -1;
    else if (m_sortColumn > index)
        --m_sortColumn;
    update();
    return true;
}

bool CFlatHeaderCtrl::SetItemWidth(int index, int width)
{
    if (index < 0 || index >= GetItemCount())
        return false;
    // Negative widths are stored as 0; no itemResized signal is sent from here.
    m_items[index].width = std::max(0, width);
    update();
    return true;
}

int CFlatHeaderCtrl::OrderToIndex(int position) const
{
    // Both lookups return -1 when the position or index is not in the order.
    return position >= 0 && position < m_order.size() ? m_order.at(position) : -1;
}

int CFlatHeaderCtrl::IndexToOrder(int index) const
{
    return int(m_order.indexOf(index));
}

void CFlatHeaderCtrl::SetOrderArray(const QVector<int>& order)
{
    // Only an array of the current length is taken; any other length leaves the order unchanged.
    if (order.size() == m_order.size()) {
        m_order = order;
        update();
    }
}

// Sums the widths of items displayed before the index, ignoring m_offset; an index not in the
// order gets the total width.
int CFlatHeaderCtrl::ItemLeft(int index) const
{
    int x = 0;
    for (int i : m_order) {
        if (i == index)
            return x;
        x += m_items.at(i).width;
    }
    return x;
}

int CFlatHeaderCtrl::TotalWidth() const
{
    int total = 0;
    for (const FlatHeaderItem& item : m_items)
        total += item.width;
    return total;
}

bool CFlatHeaderCtrl::SetHeaderProperty(int number, int value)
{
    // Numbers outside 1 to 7 are refused; setting fit mode to 1 refits at once.
    if (number < 1 || number > 7)
        return false;
    m_properties[number] = value;
    if (number == fitMode && value == 1)
        FitToClient();
    update();
    return true;
}

int CFlatHeaderCtrl::GetHeaderProperty(int number) const
{
    return number >= 1 && number <= 7 ? m_properties[number] : 0;
}

bool CFlatHeaderCtrl::SetItemEx(int index, const _HDITEMEX& ex)
{
    if (index < 0 || index >= m_itemsEx.size())
        return false;
    m_itemsEx[index] = ex;
    int width = m_items.at(index).width;
    // autoWidth replaces the width with the title's width; unless fixedWidth is set, it is then
    // held to minWidth and, when maxWidth is at least 1, to maxWidth. For example, width 50 with
    // minWidth 60 and maxWidth 0 becomes 60, and itemResized is sent.
    if (ex.flags & _HDITEMEX::autoWidth)
        width = TitleWidth(index);
    if (!(ex.flags & _HDITEMEX::fixedWidth)) {
        width = std::max(width, ex.minWidth);
        if (ex.maxWidth >= 1)
            width = std::min(width, ex.maxWidth);
    }
    if (width != m_items.at(index).width) {
        m_items[index].width = width;
        emit itemResized(index, width);
    }
    update();
    return true;
}

bool CFlatHeaderCtrl::GetItemEx(int index, _HDITEMEX& ex) const
{
    if (index < 0 || index >= m_itemsEx.size())
        return false;
    ex = m_itemsEx.at(index);
    return true;
}

void CFlatHeaderCtrl::SetSortColumn(int index, bool ascending)
{
    // The index is stored without a range check; TitleWidth and paintItem compare against it.
    m_sortColumn = index;
    m_sortAscending = ascending;
    update();
}

int CFlatHeaderCtrl::GetSortColumn(bool* ascending) const
{
    if (ascending)
        *ascending = m_sortAscending;
    return m_sortColumn;
}

void CFlatHeaderCtrl::SetOffset(int offset)
{
    if (offset != m_offset) {
        m_offset = offset;
        update();
    }
}

int CFlatHeaderCtrl::HitTest(int x, bool* divider) const
{
    if (divider)
        *divider = false;
    // Near a divider the item left of it is meant (the last such item, so
    // that an item shrunk to zero width can still be widened again).
    int left = -m_offset;
    int onDivider = -1;
    int inside = -1;
    for (int i : m_order) {
        const int right = left + m_items.at(i).width;
        // With widths 50 and 0, x = 52 is within 4 of both rights (50 and 50), so onDivider ends
        // on the zero-width second item. inside keeps the first match, and x outside every item
        // gives -1.
        if (std::abs(x - right) <= kDividerSlop)
            onDivider = i;
        if (inside < 0 && x >= left && x < right)
            inside = i;
        left = right;
    }
    if (divider && onDivider >= 0) {
        *divider = true;
        return onDivider;
    }
    return inside;
}

QString CFlatHeaderCtrl::TipTextAt(int x) const
{
    // A tooltips property of 0 gives no tip; otherwise the tip is cut to 79 characters.
    const int index = m_properties[tooltips] ? HitTest(x) : -1;
    return index >= 0 ? m_itemsEx.at(index).tooltip.left(kMaxTipLength) : QString();
}

int CFlatHeaderCtrl::TitleWidth(int index) const
{
    const QFontMetrics fm(font());
    // Title advance plus a 6-pixel margin on each side: a 40-pixel title gives 52. On the sort
    // column, spacing 4 and a mark width of 8 raise that to 64.
    int width = fm.horizontalAdvance(m_items.at(index).title) + 2 * kTitleMargin;
    if (index == m_sortColumn)
        width += m_properties[spacing] + (m_properties[sortMarkSize] & 0xffff);
    return width;
}

int CFlatHeaderCtrl::ClampWidth(int index, int width) const
{
    const _HDITEMEX& ex = m_itemsEx.at(index);
    width = std::max(width, 0);
    // A fixedWidth item is only kept from going negative.
    if (ex.flags & _HDITEMEX::fixedWidth)
        return width;
    int maximum = ex.maxWidth > 0 ? ex.maxWidth : kNoMaximum;
    if (m_properties[fitMode] == 1) {
        // Leave room for the minimum widths of the items to the right.
        int room = this->width();
        bool right = false;
        for (int i : m_order) {
            if (i == index) {
                right = true;
                continue;
            }
            room -= right ? m_itemsEx.at(i).minWidth : m_items.at(i).width;
        }
        maximum = std::min(maximum, std::max(room, ex.minWidth));
    }
    // The upper bound never drops below minWidth, so the clamp range is always valid.
    return std::clamp(width, ex.minWidth, std::max(ex.minWidth, maximum));
}

void CFlatHeaderCtrl::FitToClient()
{
    const int total = TotalWidth();
    const int client = width();
    // Returns early when there are no items, the widget has no width, or the widths already fill
    // it.
    if (m_items.isEmpty() || client <= 0 || total == client)
        return;
    int used = 0;
    for (int k = 0; k < m_order.size(); ++k) {
        const int i = m_order.at(k);
        int w;
        // Each width is scaled by client/total, and the last item takes what is left: widths 100
        // and 200 in a 600-pixel widget become 200 and 400. A zero total splits the width evenly.
        // The 64-bit product keeps width × client from overflowing. Raising an item to its
        // minWidth can push the sum past client.
        if (k + 1 == m_order.size())
            w = client - used;
        else if (total > 0)
            w = int(qint64(m_items.at(i).width) * client / total);
        else
            w = client / int(m_items.size());
        w = std::max(w, m_itemsEx.at(i).minWidth);
        if (w != m_items.at(i).width) {
            m_items[i].width = w;
            emit itemResized(i, w);
        }
        used += w;
    }
    update();
}

void CFlatHeaderCtrl::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // Refits on every resize while fit mode is 1.
    if (m_properties[fitMode] == 1)
        FitToClient();
}

bool CFlatHeaderCtrl::event(QEvent* e)
{
    if (e->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(e);
        const QString tip = TipTextAt(help->pos().x());
        // The event counts as handled either way; with no tip the shown tip is hidden and the
        // event is marked ignored.
        if (tip.isEmpty()) {
            QToolTip::hideText();
            e->ignore();
        } else {
            QToolTip::showText(help->globalPos(), tip, this);
        }
        return true;
    }
    return QWidget::event(e);
}

void CFlatHeaderCtrl::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setFont(font());
    p.fillRect(rect(), m_crFace);
    int left = -m_offset;
    for (int i : m_order) {
        const QRect r(left, 0, m_items.at(i).width, height());
        // r.right() is left + width − 1, so only items wholly outside the widget are skipped.
        if (r.right() >= 0 && r.left() < width())
            paintItem(p, i, r);
        left += m_items.at(i).width;
    }
    // The flat edge of the empty part right of the items.
    p.setPen(m_crShadow);
    p.drawLine(0, height() - 1, width(), height() - 1);
}

void CFlatHeaderCtrl::paintItem(QPainter& p, int index, const QRect& r) const
{
    const FlatHeaderItem& item = m_items.at(index);
    // Flat edges: highlight top and left, shadow bottom and right.
    p.setPen(m_crHighlight);
    p.drawLine(r.left(), r.top(), r.right(), r.top());
    p.drawLine(r.left(), r.top(), r.left(), r.bottom());
    p.setPen(m_crShadow);
    p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    p.drawLine(r.right(), r.top(), r.right(), r.bottom());

    const int gap = m_properties[spacing];
    // sortMarkSize holds the mark width in its low 16 bits and the height in its high 16 bits:
    // 0x000A0008 gives width 8 and height 10.
    const int markW = m_properties[sortMarkSize] & 0xffff;
    const int markH = (m_properties[sortMarkSize] >> 16) & 0xffff;
    const bool sorted = index == m_sortColumn;
    QRect text = r.adjusted(kTitleMargin, 1, -kTitleMargin, -1);
    if (sorted)
        text.setRight(text.right() - markW - gap);
    // The low two bits of format choose the alignment: 1 right, 2 centred, anything else left.
    const int align = item.format & 3;
    const QFontMetrics fm(p.font());
    const QString title = fm.elidedText(item.title, Qt::ElideRight, std::max(0, text.width()));
    const int titleW = std::min(fm.horizontalAdvance(title), std::max(0, text.width()));
    Qt::Alignment qa = Qt::AlignVCenter | (align == 1 ? Qt::AlignRight : align == 2 ? Qt::AlignHCenter : Qt::AlignLeft);
    // The title is drawn unless bit 0x0800 is set without bit 0x4000.
    if (item.format & 0x4000 || !(item.format & 0x0800)) {
        p.setPen(m_crText);
        p.drawText(text, int(qa) | Qt::TextSingleLine, title);
    }
    if (sorted && markW > 0 && markH > 0) {
        int x;
        if (align == 1)
            x = text.right() + gap;
        else if (align == 2)
            x = text.center().x() + titleW / 2 + gap;
        else
            x = text.left() + titleW + gap;
        // Keeps the mark inside the item's right margin even when the title is wide or
        // right-aligned.
        x = std::min(x, r.right() - kTitleMargin - markW);
        const int y = r.center().y() - markH / 2;
        // An outlined triangle: apex up for ascending, down for descending.
        QPolygon tri;
        if (m_sortAscending)
            tri << QPoint(x + markW / 2, y) << QPoint(x + markW, y + markH) << QPoint(x, y + markH);
        else
            tri << QPoint(x, y) << QPoint(x + markW, y) << QPoint(x + markW / 2, y + markH);
        p.setPen(m_crShadow);
        p.drawLine(tri.point(0), tri.point(1));
        p.drawLine(tri.point(2), tri.point(0));
        p.setPen(m_crHighlight);
        p.drawLine(tri.point(1), tri.point(2));
    }
}

void CFlatHeaderCtrl::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(e);
        return;
    }
    bool divider = false;
    const int x = e->position().toPoint().x();
    const int index = HitTest(x, &divider);
    // A press outside every item starts no tracking.
    if (index < 0)
        return;
    m_trackItem = index;
    m_trackStartX = x;
    m_trackStartWidth = m_items.at(index).width;
    // The start x and width are kept so that resizing follows the mouse's distance from the press.
    m_track = divider ? Track::divider : Track::press;
}

void CFlatHeaderCtrl::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint pos = e->position().toPoint();
    if (m_track == Track::none) {
        bool divider = false;
        HitTest(pos.x(), &divider);
        setCursor(divider ? Qt::SplitHCursor : Qt::ArrowCursor);
        return;
    }
    if (m_track == Track::divider) {
        // Start width 80, a press at x 200 and the mouse now at 230 give 110, before ClampWidth.
        const int width = ClampWidth(m_trackItem, m_trackStartWidth + pos.x() - m_trackStartX);
        if (width != m_items.at(m_trackItem).width) {
            m_items[m_trackItem].width = width;
            update();
            emit itemResized(m_trackItem, width);
        }
        return;
    }
    // The press becomes a drag once the horizontal movement reaches the platform's drag distance,
    // then falls through to place the windows on this same move.
    if (m_track == Track::press && std::abs(pos.x() - m_trackStartX) >= QApplication::startDragDistance()) {
        m_track = Track::drag;
        emit dragBegan(m_trackItem);
        // The picture is grabbed from the item's on-screen rectangle, which is its display left
        // minus the scroll offset.
        const QRect r(ItemLeft(m_trackItem) - m_offset, 0, m_items.at(m_trackItem).width, height());
        m_dragWnd = new CFHDragWnd(grab(r), this);
        m_dropWnd = new CFHDropWnd(height(), this);
        m_dragWnd->show();
        m_dropWnd->show();
    }
    if (m_track == Track::drag) {
        const QPoint global = e->globalPosition().toPoint();
        m_dragWnd->Follow(global, mapToGlobal(QPoint(0, 0)).y());
        // The marker shows only while the mouse is inside the header, at the left edge of the drop
        // position.
        const bool over = rect().contains(pos);
        m_dropWnd->setVisible(over);
        if (over) {
            const int position = dropPosition(pos.x());
            int x = -m_offset;
            for (int k = 0; k < position; ++k)
                x += m_items.at(m_order.at(k)).width;
            m_dropWnd->MoveTo(mapToGlobal(QPoint(x, 0)));
        }
    }
}

// The display position an item dropped at x takes (before the item there).
int CFlatHeaderCtrl::dropPosition(int x) const
{
    // Returns the first position whose item's middle lies right of x. With widths 40 and 60 from
    // 0: x = 15 gives 0, x = 30 gives 1 (past 20, before 70), and x = 80 gives 2.
    int left = -m_offset;
    for (int k = 0; k < m_order.size(); ++k) {
        const int w = m_items.at(m_order.at(k)).width;
        if (x < left + w / 2)
            return k;
        left += w;
    }
    return int(m_order.size());
}

void CFlatHeaderCtrl::mouseReleaseEvent(QMouseEvent* e)
{
    const Track track = m_track;
    const int index = m_trackItem;
    // Tracking is cleared first, so every release ends a press, resize or drag.
    m_track = Track::none;
    m_trackItem = -1;
    if (e->button() != Qt::LeftButton || index < 0 || index >= GetItemCount())
        return;
    const QPoint pos = e->position().toPoint();
    if (track == Track::press) {
        if (HitTest(pos.x()) == index)
            emit itemClicked(index);
    } else if (track == Track::drag) {
        delete m_dragWnd;
        delete m_dropWnd;
        // The drop counts as off the header when the mouse is more than one header height above or
        // below it; m_droppedOff keeps that item, or -1.
        const bool offHeader = !rect().adjusted(0, -height(), 0, height()).contains(pos);
        m_droppedOff = offHeader ? index : -1;
        if (!offHeader) {
            const int from = IndexToOrder(index);
            int to = dropPosition(pos.x());
            // Removing the item shifts later positions down by one: with three items, dropping
            // position 0 before the third gives to = 1, which moves it ahead of the former third.
            if (to > from)
                --to;
            if (to != from) {
                m_order.move(from, to);
                update();
            }
        }
        emit dragEnded(index, offHeader);
    }
}

void CFlatHeaderCtrl::mouseDoubleClickEvent(QMouseEvent* e)
{
    bool divider = false;
    const int index = HitTest(e->position().toPoint().x(), &divider);
    // Only a left double click on a divider is reported; any other double click is handled as a
    // press, so it starts tracking just as a single press does.
    if (e->button() == Qt::LeftButton && divider && index >= 0)
        emit dividerDoubleClicked(index);
    else
        mousePressEvent(e);
}

void CReportHeaderCtrl::mousePressEvent(QMouseEvent* e)
{
    // A right click reports the item under the mouse, or -1, and starts no tracking; every other
    // button goes to the flat header.
    if (e->button() == Qt::RightButton) {
        emit rightClicked(HitTest(e->position().toPoint().x()));
        return;
    }
    CFlatHeaderCtrl::mousePressEvent(e);
}
