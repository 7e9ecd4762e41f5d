// Painting of the report control: only the rows in view are drawn.
#include "reportctrl.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>

// Maps the display position to a header index through the header order and returns an empty rect
// when that position has no header item. x is the header item's left edge minus the horizontal
// scroll; y is the row's offset from the top row, e.g. row 12 with top row 10 and row height 20
// gives y 40. With horizontal grid lines the cell is one pixel shorter, so it stops above the
// row's grid line.
QRect CReportCtrl::cellRect(int row, int position) const
{
    const int h = m_header->OrderToIndex(position);
    if (h < 0)
        return {};
    const int x = m_header->ItemLeft(h) - horizontalScrollBar()->value();
    const int y = (row - GetTopRow()) * m_rowHeight;
    const int grid = (m_style & RVS_SHOWHGRID) ? 1 : 0;
    return QRect(x, y, m_header->GetItem(h).width, m_rowHeight - grid);
}

// Parts of a cell: 0 whole cell, 1 image, 2 check box, 3 text, 4 text of the
// first column with its indent.
QRect CReportCtrl::cellPart(int row, int position, int part) const
{
    QRect cell = cellRect(row, position);
    // Part 0 is the whole cell, and an unshown position gives an empty rect for every part.
    if (part == 0 || cell.isEmpty())
        return cell;
    const int column = PositionToColumn(position);
    const int item = GetItemFromRow(row);
    // Cell data is read only when the row maps to an item; otherwise a default cell is used.
    const ReportCell data = item >= 0 ? cellOf(item, column, 0) : ReportCell{};
    int x = cell.left() + kMargin;
    // The indent applies only to part 4 at position 0, as indent times row height: indent 2 with
    // row height 18 moves the text 36 pixels right.
    if (part == 4 && position == 0 && item >= 0 && m_items.at(item).indent > 0)
        x += m_items.at(item).indent * m_rowHeight;
    // No image list is set on this control, so the image part is empty.
    if (part == 1)
        return {};
    // The column's check format reserves room for a box even when the cell has no check value, so
    // text stays aligned down the column.
    const bool hasCheck = data.check >= 0 || (m_subitems.at(column).format & RVCF_SUBITEM_CHECK);
    // The box is m_checkSize square and centred vertically: a cell 20 high with a 13-pixel box
    // starts it 3 pixels down.
    const QRect check(x, cell.top() + (cell.height() - m_checkSize) / 2, m_checkSize, m_checkSize);
    if (part == 2)
        return hasCheck ? check : QRect();
    if (hasCheck)
        x += m_checkSize + kMargin / 2;
    QRect text(QPoint(x, cell.top()), QPoint(cell.right() - kMargin, cell.bottom()));
    // When the check box and margins leave no width, the corners cross and the empty rect is
    // returned.
    return text.isValid() ? text : QRect();
}

bool CReportCtrl::GetCellRect(int item, int column, QRect& rect, int part) const
{
    const int row = GetRowFromItem(item);
    const int position = ColumnToPosition(column);
    // False leaves rect untouched: the item has no row or the column is not shown.
    if (row < 0 || position < 0)
        return false;
    const int top = GetTopRow();
    // Rows scrolled out of view also give false, as does an empty part.
    if (row < top || row >= top + GetVisibleRowCount(true))
        return false;
    const QRect r = cellPart(row, position, part);
    if (r.isEmpty())
        return false;
    rect = r;
    return true;
}

void CReportCtrl::HitTest(const QPoint& point, int& row, int& position) const
{
    // Row -2 and position -1 mean nothing was hit. The position is filled in before the y test, so
    // a point above the rows can still report a column.
    row = -2;
    position = -1;
    bool divider = false;
    const int h = m_header->HitTest(point.x(), &divider);
    // On a divider, the position comes from a second header hit test made without the divider
    // query.
    if (divider)
        position = m_header->IndexToOrder(m_header->HitTest(point.x()));
    else if (h >= 0)
        position = m_header->IndexToOrder(h);
    if (point.y() < 0)
        return;
    // Example: y 45, row height 20, top row 10 gives row 12. A row is kept only if it exists and x
    // lies left of the scrolled end of the last column.
    const int r = GetTopRow() + point.y() / m_rowHeight;
    if (r < m_rows.size() && point.x() < totalWidth() - horizontalScrollBar()->value())
        row = r;
}

void CReportCtrl::paintEvent(QPaintEvent* e)
{
    QPainter p(viewport());
    const QRect client = viewport()->rect();
    const QColor background = (m_style & RVS_ALTBACKGROUND) ? m_crBkAlternative : m_crBackground;
    // The exposed area is cleared first, so rows and grid lines are drawn over the background.
    p.fillRect(e->rect(), background);

    // With no rows, the empty text is centred in the first row's band and elided to the client
    // width.
    if (m_rows.isEmpty()) {
        const QRect first(0, 0, client.width(), m_rowHeight);
        p.setFont(m_font);
        p.setPen(m_crText);
        const QString text = p.fontMetrics().elidedText(m_emptyText, Qt::ElideRight, first.width());
        p.drawText(first, Qt::AlignCenter | Qt::TextSingleLine, text);
        return;
    }

    const int top = GetTopRow();
    // Only rows meeting the exposed rect are painted: rect top 50, bottom 119, row height 20, top
    // row 3 gives rows 5 to 8, clipped to the last row.
    const int first = std::max(top, top + e->rect().top() / m_rowHeight);
    const int last = std::min(int(m_rows.size()) - 1, top + e->rect().bottom() / m_rowHeight);
    for (int row = first; row <= last; ++row)
        paintRow(p, row, (row - top) * m_rowHeight);

    // Grid lines below the last row.
    if (m_style & RVS_SHOWHGRIDEX) {
        const int x0 = -horizontalScrollBar()->value();
        p.setPen(m_crGrid);
        // Starts at the bottom pixel of the first empty row slot, since paintRow already drew the
        // last row's own line: 5 rows, top 0, height 20 gives y 119.
        for (int y = (int(m_rows.size()) - top + 1) * m_rowHeight - 1; y < client.height(); y += m_rowHeight)
            if (m_style & RVS_SHOWHGRID)
                p.drawLine(x0, y, x0 + totalWidth(), y);
        if (m_style & RVS_SHOWVGRID) {
            // Vertical lines run from the top of the empty area to the bottom of the view. Column
            // x does not depend on the row, so the top row's cells supply it.
            const int y0 = (int(m_rows.size()) - top) * m_rowHeight;
            for (int pos = 0; pos < GetShownCount(); ++pos) {
                const QRect cell = cellRect(top, pos);
                p.drawLine(cell.right(), y0, cell.right(), client.height());
            }
        }
    }
}

void CReportCtrl::paintRow(QPainter& p, int row, int y)
{
    const int itemIndex = m_rows.at(row);
    const structITEM& item = m_items.at(itemIndex);
    const bool selected = item.state & RVIS_SELECTED;
    // Selected rows show selection colours only while focused or with RVS_SHOWSELALWAYS.
    const bool showSelection = selected && (m_focus || (m_style & RVS_SHOWSELALWAYS));
    QColor rowBk = (m_style & RVS_ALTBACKGROUND) ? m_crBkAlternative : m_crBackground;
    if ((m_style & RVS_SHOWCOLORALTERNATE) && (row & 1) && !m_colors.isEmpty())
        rowBk = QColor::fromRgb(m_colors.at(0));
    // Background priority: base colour, then colour-table entry 0 on odd rows, then the item's own
    // valid colour index.
    if (item.bkColor >= 0 && item.bkColor < m_colors.size())
        rowBk = QColor::fromRgb(m_colors.at(item.bkColor));
    const QColor selBk = m_focus ? m_crBkSelected : m_crBkSelectedNoFocus;
    const QColor selText = m_focus ? m_crTextSelected : m_crTextSelectedNoFocus;
    const QFont& font = (item.state & RVIS_BOLD) ? m_fontBold : m_font;
    p.setFont(font);
    const QFontMetrics fm(font);
    const int x0 = -horizontalScrollBar()->value();
    const int rowWidth = totalWidth();
    // The font height is centred in the row minus any grid pixel: row 20, grid 1, font height 15
    // and ascent 12 give a baseline at y + 14.
    const int baseline = y + (m_rowHeight - ((m_style & RVS_SHOWHGRID) ? 1 : 0) - fm.height()) / 2 + fm.ascent();

    for (int pos = 0; pos < GetShownCount(); ++pos) {
        const QRect cell = cellRect(row, pos);
        // Columns wholly outside the viewport are skipped.
        if (cell.right() < 0 || cell.left() > viewport()->width())
            continue;
        const int column = PositionToColumn(pos);
        const bool focusCell = (m_style & RVS_FOCUSSUBITEMS) && row == m_focusRow && pos == m_focusPos;
        // With cell focus the focus cell shows in the unselected colours.
        const bool useSelection = showSelection && !focusCell;
        // The fill covers the full row height; the horizontal grid line is drawn over its last
        // pixel afterwards.
        p.fillRect(QRect(cell.left(), y, cell.width(), m_rowHeight), useSelection ? selBk : rowBk);
        const ReportCell data = reportcell::read(item.data, column, kMaxText);
        QColor textColor = useSelection ? selText : m_crText;
        // A cell's own colour is ignored under selection colours unless RVS_SHOWCOLORALWAYS is
        // set.
        if (data.textColor >= 0 && data.textColor < m_colors.size()
            && (!useSelection || (m_style & RVS_SHOWCOLORALWAYS)))
            textColor = QColor::fromRgb(m_colors.at(data.textColor));
        // The check box and the text, laid out as cellPart does.
        int x = cell.left() + kMargin;
        if (pos == 0 && item.indent > 0)
            x += item.indent * m_rowHeight;
        // As in cellPart, a check column reserves the room even where no box is drawn.
        if (data.check >= 0 || (m_subitems.at(column).format & RVCF_SUBITEM_CHECK)) {
            if (data.check >= 0) {
                QStyleOptionButton option;
                option.rect = QRect(x, cell.top() + (cell.height() - m_checkSize) / 2, m_checkSize, m_checkSize);
                option.state = QStyle::State_Enabled | (data.check ? QStyle::State_On : QStyle::State_Off);
                style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &p, viewport());
            }
            x += m_checkSize + kMargin / 2;
        }
        // Available width runs inclusively from x to the right margin.
        const int available = cell.right() - kMargin - x + 1;
        if (data.hasText && !data.text.isEmpty() && available > 0) {
            int width = fm.horizontalAdvance(data.text);
            QString shown = data.text;
            // Elided text is measured again so that alignment uses its real width.
            if (width > available) {
                shown = fm.elidedText(data.text, Qt::ElideRight, available);
                width = fm.horizontalAdvance(shown);
            }
            // The low two format bits choose the alignment: 1 right, 2 centre, else left.
            const int align = m_subitems.at(column).format & 3;
            if (align == 1)
                x += available - width;
            else if (align == 2)
                x += (available - width) / 2;
            p.setPen(textColor);
            p.drawText(x, baseline, shown);
        }
        // The dotted focus frame is hidden while an editor is open or the control lacks focus.
        if (focusCell && m_focus && !m_editor) {
            QPen pen(m_crText, 1, Qt::DotLine);
            p.setPen(pen);
            p.drawRect(cell.adjusted(0, 0, -1, -1));
        }
        if (m_style & RVS_SHOWVGRID) {
            p.setPen(m_crGrid);
            p.drawLine(cell.right(), y, cell.right(), y + m_rowHeight - 1);
        }
    }
    if (m_style & RVS_SHOWHGRID) {
        p.setPen(m_crGrid);
        p.drawLine(x0, y + m_rowHeight - 1, x0 + rowWidth - 1, y + m_rowHeight - 1);
    }
    // Without cell focus, the focus row gets one dotted frame across all columns.
    if (!(m_style & RVS_FOCUSSUBITEMS) && row == m_focusRow && m_focus && !m_editor) {
        QPen pen(m_crText, 1, Qt::DotLine);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRect(x0, y, rowWidth, m_rowHeight).adjusted(0, 0, -1, -1));
    }
}
