// The report control's data model: columns, items and their cell records,
// rows, selection and focus, colours and fonts.
#include "reportctrl.h"

#include "gametext.h"
#include "reporttipctrl.h"

#include <QApplication>
#include <QFontDatabase>
#include <QScrollBar>

#include <algorithm>
#include <stdexcept>

const char* const CReportCtrl::kEmptyText = "There are no items to show in this view.";
const char* const CReportCtrl::kSortTipFormat = "Sort by: %1";

// Viewport mouse tracking delivers moves with no button held, and the opaque-paint attribute tells
// Qt that the viewport paints all its pixels, so no background is erased first.
CReportCtrl::CReportCtrl(uint32_t style, QWidget* parent) : QAbstractScrollArea(parent), m_style(style)
{
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::StyledPanel);
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    m_header = new CReportHeaderCtrl(this);
    connect(m_header, &CFlatHeaderCtrl::itemClicked, this, &CReportCtrl::onHeaderClicked);
    connect(m_header, &CFlatHeaderCtrl::dividerDoubleClicked, this, &CReportCtrl::onDividerDoubleClicked);
    connect(m_header, &CFlatHeaderCtrl::itemResized, this, &CReportCtrl::onHeaderResized);
    connect(m_header, &CFlatHeaderCtrl::dragBegan, this, &CReportCtrl::onDragBegan);
    connect(m_header, &CFlatHeaderCtrl::dragEnded, this, &CReportCtrl::onDragEnded);
    // The right-click notification has item -2, the header item's data (the definition index) as
    // column, and the header index as extra.
    connect(m_header, &CReportHeaderCtrl::rightClicked, this, [this](int index) {
        notifyCode(RVN_HEADERRCLICK, -2, index >= 0 ? m_header->GetItem(index).data : -1, index);
    });
    m_tip = new CReportTipCtrl(this);

    // updateFonts needs the header created above; it derives the row height from this font.
    m_font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    setFont(m_font);
    takeSystemColours();
    updateFonts();
}

CReportCtrl::~CReportCtrl()
{
    delete m_tip;
}

void CReportCtrl::takeSystemColours()
{
    const QPalette pal = QApplication::palette(this);
    m_crBackground = pal.color(QPalette::Active, QPalette::Base);
    m_crBkSelected = pal.color(QPalette::Active, QPalette::Highlight);
    m_crBkSelectedNoFocus = pal.color(QPalette::Active, QPalette::Button);
    m_crText = pal.color(QPalette::Active, QPalette::Text);
    m_crTextSelected = pal.color(QPalette::Active, QPalette::HighlightedText);
    m_crTextSelectedNoFocus = pal.color(QPalette::Active, QPalette::Text);
    m_crBkAlternative = pal.color(QPalette::Active, QPalette::Button);
    // The grid is drawn a little darker than the button face.
    m_crGrid = pal.color(QPalette::Active, QPalette::Button).darker(110);
}

void CReportCtrl::changeEvent(QEvent* e)
{
    // A font change recomputes the bold font and the row height, while a palette or style change
    // only reloads the colours.
    if (e->type() == QEvent::FontChange) {
        m_font = font();
        updateFonts();
    } else if (e->type() == QEvent::PaletteChange || e->type() == QEvent::StyleChange) {
        takeSystemColours();
        viewport()->update();
    }
    QAbstractScrollArea::changeEvent(e);
}

void CReportCtrl::updateFonts()
{
    m_fontBold = m_font;
    m_fontBold.setWeight(QFont::Bold);
    const QFontMetrics fm(m_font);
    // Font height plus leading plus 2, plus one for the horizontal grid line: height 16, leading
    // 0, grid on gives 19, and a check size of 17.
    m_rowHeight = fm.height() + fm.leading() + 2 + ((m_style & RVS_SHOWHGRID) ? 1 : 0);
    m_checkSize = m_rowHeight - 2;
    m_header->setFont(m_font);
    // layoutHeader sets the viewport margin first, because updateScrollBars reads the viewport
    // size.
    layoutHeader();
    updateScrollBars();
    viewport()->update();
}

// --- notifications ---------------------------------------------------------

int CReportCtrl::notify(ReportNotify& record) const
{
    // Each notification names this control; with no listener the result is 0.
    record.from = const_cast<CReportCtrl*>(this);
    return m_listener ? m_listener->notify(record) : 0;
}

int CReportCtrl::notifyCode(int code, int item, int column, int extra) const
{
    ReportNotify record;
    record.code = code;
    record.item = item;
    record.column = column;
    record.extra = extra;
    // Only a real item carries its item data; the template (-1) and -2 leave the default.
    if (validItem(item))
        record.data = m_items.at(item).lParam;
    return notify(record);
}

// --- columns ---------------------------------------------------------------

int CReportCtrl::AddColumn(int index, const ReportColumnInfo& info, bool)
{
    // An out-of-range index appends or prepends. The new definition is not put into the header;
    // ShowColumn does that.
    index = std::clamp(index, 0, GetColumnCount());
    structSUBITEM sub;
    sub.format = info.format;
    sub.width = info.width < 0 ? kDefaultWidth : info.width;
    sub.minWidth = info.minWidth;
    sub.maxWidth = info.maxWidth;
    sub.image = (info.format & RVCF_IMAGE) ? info.image : -1;
    sub.title = info.title;
    m_subitems.insert(index, sub);
    // The header's item data is the definition index.
    for (int h = 0; h < m_header->GetItemCount(); ++h)
        if (m_header->GetItem(h).data >= index)
            m_header->SetItemData(h, m_header->GetItem(h).data + 1);
    // Each item's data string and the template gain an unset record at the same index, so record k
    // stays the cells of definition k.
    for (structITEM& item : m_items)
        reportcell::insertUnset(item.data, index);
    reportcell::insertUnset(m_template, index);
    return index;
}

// A linear search of the header items' data; -1 means the column is hidden.
int CReportCtrl::HeaderIndexOf(int column) const
{
    for (int h = 0; h < m_header->GetItemCount(); ++h)
        if (m_header->GetItem(h).data == column)
            return h;
    return -1;
}

bool CReportCtrl::SetColumnWidth(int column, int width)
{
    if (column < 0 || column >= GetColumnCount())
        return false;
    structSUBITEM& sub = m_subitems[column];
    // -1 asks for the default width. The minimum is applied first, so a maximum below the minimum
    // wins: min 40, max 30, width 50 gives 50, then 30.
    if (width == -1)
        width = kDefaultWidth;
    width = std::max(width, sub.minWidth);
    if (sub.maxWidth > 0)
        width = std::min(width, sub.maxWidth);
    sub.width = width;
    // A hidden column only stores the width, which ShowColumn gives its header item later.
    const int h = HeaderIndexOf(column);
    if (h >= 0) {
        m_header->SetItemWidth(h, width);
        updateScrollBars();
        layoutHeader();
        viewport()->update();
    }
    return true;
}

int CReportCtrl::GetColumnWidth(int column) const
{
    return column >= 0 && column < GetColumnCount() ? m_subitems.at(column).width : 0;
}

int CReportCtrl::ShowColumn(int column, int position)
{
    if (column < 0 || column >= GetColumnCount())
        throw std::invalid_argument("CReportCtrl::ShowColumn: no such column");
    // An already shown column returns -1 and nothing changes.
    if (HeaderIndexOf(column) >= 0)
        return -1;
    const structSUBITEM& sub = m_subitems.at(column);
    FlatHeaderItem item;
    item.width = sub.width;
    // The low 16 bits of the format go to the header item, and bits 16 to 23 become its extended
    // flags.
    item.format = sub.format & 0xffff;
    item.data = column;
    item.image = sub.image;
    item.title = sub.title;
    // The item is appended as a header index but placed at the given display position; the header
    // index is returned.
    const int index = m_header->InsertItem(m_header->GetItemCount(), item, position);
    _HDITEMEX ex;
    ex.flags = (sub.format >> 16) & 0xff;
    ex.minWidth = sub.minWidth;
    ex.maxWidth = sub.maxWidth;
    if (ex.flags & _HDITEMEX::sortTip)
        ex.tooltip = QString::fromLatin1(kSortTipFormat).arg(sub.title);
    m_header->SetItemEx(index, ex);
    updateScrollBars();
    layoutHeader();
    viewport()->update();
    return index;
}

bool CReportCtrl::HideColumn(int column)
{
    const int h = HeaderIndexOf(column);
    if (h < 0)
        return false;
    // An editor on this column is ended (true) before its header item is deleted.
    if (m_editor && m_editColumn == column)
        EndEdit(true);
    // The focus position is a display position: hiding the focused one clears it, and positions to
    // its right move left by one.
    const int position = m_header->IndexToOrder(h);
    m_header->DeleteItem(h);
    if (m_focusPos == position)
        m_focusPos = -1;
    else if (m_focusPos > position)
        --m_focusPos;
    updateScrollBars();
    viewport()->update();
    return true;
}

int CReportCtrl::GetShownCount() const
{
    return m_header->GetItemCount();
}

int CReportCtrl::PositionToColumn(int position) const
{
    // Display position to header index, then to definition index through the item's data.
    const int h = m_header->OrderToIndex(position);
    return h >= 0 ? m_header->GetItem(h).data : -1;
}

int CReportCtrl::ColumnToPosition(int column) const
{
    const int h = HeaderIndexOf(column);
    return h >= 0 ? m_header->IndexToOrder(h) : -1;
}

CFlatHeaderCtrl* CReportCtrl::GetFlatHeader() const
{
    return m_header;
}

int CReportCtrl::totalWidth() const
{
    return m_header->TotalWidth();
}

// --- colours and redraw ----------------------------------------------------

int CReportCtrl::InsertPaletteColor(int index, QRgb color)
{
    // An out-of-range index appends; a failed allocation returns -1 and leaves the palette as it
    // was.
    if (index < 0 || index > m_colors.size())
        index = int(m_colors.size());
    try {
        m_colors.insert(index, color);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    viewport()->update();
    return index;
}

QRgb CReportCtrl::GetPaletteColor(int index) const
{
    // 0 for an index outside the palette.
    return index >= 0 && index < m_colors.size() ? m_colors.at(index) : 0;
}

void CReportCtrl::SetEmptyText(const QString& text)
{
    m_emptyText = text;
    // Only an empty list shows this text, so only then is a repaint needed.
    if (m_rows.isEmpty())
        viewport()->update();
}

void CReportCtrl::SetRedraw(bool on)
{
    m_redraw = on;
    // While off, Qt paints nothing, and InsertItem and SetItem skip their own updates, so turning
    // it on refreshes the scroll ranges and repaints at once.
    setUpdatesEnabled(on);
    if (on) {
        updateScrollBars();
        viewport()->repaint();
    }
}

int CReportCtrl::GetWheelLines() const
{
    return QApplication::wheelScrollLines();
}

// --- items -----------------------------------------------------------------

ReportCell CReportCtrl::cellOf(int item, int column, int maxText) const
{
    // Item -1 reads the template record string.
    if (item == -1)
        return reportcell::read(m_template, column, maxText);
    return reportcell::read(m_items.at(item).data, column, maxText);
}

int CReportCtrl::GetItemCount() const
{
    // With owner data, the row list alone gives the count.
    return (m_style & RVS_OWNERDATA) ? int(m_rows.size()) : int(m_items.size());
}

int CReportCtrl::InsertItem(const ReportItemInfo& info)
{
    // Owner-data and mixed-tree controls accept no inserted items and return -2.
    if (m_style & (RVS_OWNERDATA | RVS_TREEMIXED))
        return -2;
    int i = info.item;
    if (i < 0 || i > m_items.size())
        i = int(m_items.size());
    structITEM item;
    // A new item starts as a copy of the template, so it already holds one record per definition.
    item.data = m_template;
    m_items.insert(i, item);
    // In tree mode the item gets no row when it is inserted.
    if (!(m_style & (RVS_TREEVIEW | RVS_TREEMIXED))) {
        if (i < m_items.size() - 1) {  // an appended item moves no other
            for (int& r : m_rows)
                if (r >= i)
                    ++r;
        }
        // The row goes in at position i, or at the end when there are fewer rows.
        m_rows.insert(std::min(i, int(m_rows.size())), i);
    }
    // Selected item indices at or past i move up by one to follow the inserted item.
    for (int& s : m_selected)
        if (s >= i)
            ++s;
    // The item-to-row map is rebuilt by the next GetRowFromItem.
    m_rowsDirty = true;
    if (m_focusRow >= i)
        ++m_focusRow;
    if (m_anchor >= i)
        ++m_anchor;
    if (m_editor && m_editItem >= i)
        ++m_editItem;
    // The descriptor's fields, once the item has its row (a descriptor naming
    // no column leaves the cells unset).
    ReportItemInfo apply = info;
    apply.item = i;
    SetItem(apply);
    if (m_redraw) {
        updateScrollBars();
        viewport()->update();
    }
    return i;
}

bool CReportCtrl::SetItem(const ReportItemInfo& info)
{
    if (m_style & RVS_OWNERDATA)
        return false;
    // Item -1 addresses the template only while the edit row is shown.
    const bool isTemplate = info.item == -1 && (m_style & RVS_SHOWEDITROW);
    if (!isTemplate && !validItem(info.item))
        return false;
    if (info.column < 0 || info.column >= GetColumnCount())
        return false;
    QString& data = isTemplate ? m_template : m_items[info.item].data;
    // Read, change, write: any field outside the mask keeps its stored value.
    ReportCell cell = reportcell::read(data, info.column, -1);
    if (info.mask & RVIM_TEXT) {
        cell.hasText = !info.noText;
        // noText stores a cell without text (length -1 in its record), which differs from an empty
        // text; any text is cut to kMaxText.
        cell.text = info.noText ? QString() : info.text.left(kMaxText);
    }
    if (info.mask & RVIM_TEXTCOLOR)
        cell.textColor = info.textColor;
    if (info.mask & RVIM_IMAGE)
        cell.image = info.image;
    if (info.mask & RVIM_CHECK)
        cell.check = info.check;
    if (info.mask & RVIM_OVERLAY)
        cell.overlay = info.overlay;
    reportcell::write(data, info.column, cell);
    if (!isTemplate) {
        structITEM& item = m_items[info.item];
        if (info.mask & RVIM_BKCOLOR)
            item.bkColor = info.bkColor;
        if (info.mask & RVIM_PREVIEW)
            item.previewHeight = info.previewHeight;
        if (info.mask & RVIM_INDENT)
            item.indent = info.indent;
        // The RVIS_KEPT bits cannot be changed through this call and keep their current value.
        if (info.mask & RVIM_STATE)
            item.state = (item.state & RVIS_KEPT) | (info.state & ~uint32_t(RVIS_KEPT));
        if (info.mask & RVIM_LPARAM)
            item.lParam = info.data;
    }
    if (m_redraw)
        redrawRow(isTemplate ? -1 : GetRowFromItem(info.item));
    return true;
}

bool CReportCtrl::GetItem(ReportItemInfo& info) const
{
    // Item -1 reads the template, and -2 or lower fails.
    if (info.item <= -2 || info.item >= m_items.size() || info.column < 0 || info.column >= GetColumnCount())
        return false;
    // textMax counts a terminator: 10 gives at most 9 characters, and 0 or 1 gives none.
    const ReportCell cell = cellOf(info.item, info.column, std::max(0, info.textMax - 1));
    // The returned mask lists the fields holding a value: state and item data always, the others
    // only when non-negative, or for the preview height when non-zero.
    uint32_t mask = RVIM_STATE | RVIM_LPARAM;
    info.text.clear();
    if (cell.hasText) {
        mask |= RVIM_TEXT;
        info.text = cell.text;
    }
    info.noText = !cell.hasText;
    info.image = cell.image;
    info.overlay = cell.overlay;
    info.check = cell.check;
    info.textColor = cell.textColor;
    if (cell.image >= 0)
        mask |= RVIM_IMAGE;
    if (cell.overlay >= 0)
        mask |= RVIM_OVERLAY;
    if (cell.check >= 0)
        mask |= RVIM_CHECK;
    if (cell.textColor >= 0)
        mask |= RVIM_TEXTCOLOR;
    if (info.item >= 0) {
        const structITEM& item = m_items.at(info.item);
        info.bkColor = item.bkColor;
        info.indent = item.indent;
        info.previewHeight = item.previewHeight;
        info.state = item.state;
        info.data = item.lParam;
        if (item.bkColor >= 0)
            mask |= RVIM_BKCOLOR;
        if (item.indent >= 0)
            mask |= RVIM_INDENT;
        if (item.previewHeight != 0)
            mask |= RVIM_PREVIEW;
    } else {
        // The template has no state and no item data.
        info.state = 0;
        info.data = 0;
    }
    info.mask = mask;
    return true;
}

bool CReportCtrl::SetItemText(int item, int column, const QString& text)
{
    ReportItemInfo info;
    info.mask = RVIM_TEXT;
    info.item = item;
    info.column = column;
    info.text = text;
    return SetItem(info);
}

QString CReportCtrl::GetItemText(int item, int column) const
{
    ReportItemInfo info;
    info.item = item;
    info.column = column;
    return GetItem(info) ? info.text : QString();
}

bool CReportCtrl::SetItemData(int item, quintptr data)
{
    ReportItemInfo info;
    info.mask = RVIM_LPARAM;
    info.item = item;
    info.column = 0;
    info.data = data;
    // Item data belongs to the item, but SetItem needs a valid column, so column 0 is passed and
    // at least one definition must exist.
    return GetColumnCount() > 0 && SetItem(info);
}

quintptr CReportCtrl::GetItemData(int item) const
{
    return validItem(item) ? m_items.at(item).lParam : 0;
}

QString CReportCtrl::GetItemDataString(int item) const
{
    // The raw record string: -1 gives the template, and an unknown item gives an empty string.
    if (item == -1)
        return m_template;
    return validItem(item) ? m_items.at(item).data : QString();
}

bool CReportCtrl::DeleteItem(int item)
{
    if (!validItem(item))
        return false;
    // An editor on this item is ended (false), and the listener is told while the item still
    // exists.
    if (m_editor && m_editItem == item)
        EndEdit(false);
    notifyCode(RVN_ITEMDELETED, item, -1);
    const int row = GetRowFromItem(item);
    m_items.remove(item);
    if (row >= 0)
        m_rows.remove(row);
    // Rows hold item indices, so every index above the removed item drops by one.
    for (int& r : m_rows)
        if (r > item)
            --r;
    m_selected.removeOne(item);
    for (int& s : m_selected)
        if (s > item)
            --s;
    m_rowsDirty = true;
    // Focus and anchor are rows. Those below the removed row move up one, and any past the new end
    // clamp to the last row, or to -2 when no rows are left.
    const int last = int(m_rows.size()) - 1;
    if (row >= 0 && m_focusRow > row)
        --m_focusRow;
    if (m_focusRow > last)
        m_focusRow = last >= 0 ? last : -2;
    if (row >= 0 && m_anchor > row)
        --m_anchor;
    if (m_anchor > last)
        m_anchor = last >= 0 ? last : -2;
    if (m_editor && m_editItem > item)
        --m_editItem;
    updateScrollBars();
    viewport()->update();
    return true;
}

void CReportCtrl::DeleteAllItems()
{
    if (m_editor)
        EndEdit(false);
    // Each item is announced before everything is cleared.
    for (int i = 0; i < m_items.size(); ++i)
        notifyCode(RVN_ITEMDELETED, i, -1);
    m_items.clear();
    m_rows.clear();
    m_selected.clear();
    m_rowsDirty = true;
    m_focusRow = -2;
    m_anchor = -2;
    verticalScrollBar()->setValue(0);
    updateScrollBars();
    viewport()->update();
}

int CReportCtrl::FindItem(const ReportFindInfo& info, int column, int start) const
{
    if ((m_style & RVS_OWNERDATA) || column < 0 || column >= GetColumnCount())
        return -2;
    const int count = int(m_items.size());
    const bool wrap = info.flags & RVFI_WRAP;
    const int step = (info.flags & RVFI_UP) ? -1 : 1;
    const bool matchText = info.flags & RVFI_TEXT;
    const bool partial = matchText && (info.flags & RVFI_PARTIAL);
    rString pattern;
    // A partial search converts both texts to the game's string type and matches the cell against
    // '*' + text + '*'.
    if (partial && !qtToGame(QLatin1Char('*') + info.text + QLatin1Char('*'), pattern))
        return -2;  // a text the game cannot hold is in no cell

    rString text;  // reused: one buffer for every cell
    auto matches = [&](int item) {
        if (item < 0)
            return false;  // the template row holds no text and no item data
        const ReportCell cell = cellOf(item, column);
        if (matchText) {
            if (!cell.hasText)
                return false;
            if (partial) {
                if (!qtToGame(cell.text, text) || !text.matches(pattern.c_str(), false))
                    return false;
            } else if (cell.text != info.text.left(kMaxText)) {
                return false;
            }
        }
        if ((info.flags & RVFI_IMAGE) && (cell.image < 0 || cell.image != info.image))
            return false;
        if ((info.flags & RVFI_CHECK) && (cell.check < 0 || cell.check != info.check))
            return false;
        if ((info.flags & RVFI_LPARAM) && m_items.at(item).lParam != info.data)
            return false;
        return true;
    };

    // The walk starts after start and moves by step through items -1 to count-1, where -1 is the
    // template and never matches. With wrap, passing an end jumps to the other end. Count 3, start
    // 1, down: 2, -1, 0, then 1 equals start and gives -2. The loop bound ends a walk that never
    // meets start again, as with start -2.
    int current = start;
    for (int examined = 0; examined <= count + 1; ++examined) {
        current += step;
        if (current >= count) {
            if (!wrap)
                return -2;
            current = -1;
        } else if (current < -1) {
            if (!wrap)
                return -2;
            current = count - 1;
        }
        if (current == start)
            return -2;
        if (matches(current))
            return current;
    }
    return -2;
}

// --- rows, selection, focus ------------------------------------------------

int CReportCtrl::GetItemFromRow(int row) const
{
    // -2 for a row outside the row list.
    return row >= 0 && row < m_rows.size() ? m_rows.at(row) : -2;
}

int CReportCtrl::GetRowFromItem(int item) const
{
    // The template is row -1 only while the edit row is shown.
    if (item == -1)
        return (m_style & RVS_SHOWEDITROW) ? -1 : -2;
    if (!validItem(item))
        return -2;
    // The reverse map is rebuilt when marked dirty or when the item count has changed; items
    // without a row map to -2.
    if (m_rowsDirty || m_itemRows.size() != m_items.size()) {
        m_itemRows.fill(-2, m_items.size());
        for (int r = 0; r < m_rows.size(); ++r)
            m_itemRows[m_rows.at(r)] = r;
        m_rowsDirty = false;
    }
    return m_itemRows.at(item);
}

int CReportCtrl::GetFirstSelectedItem() const
{
    // The lowest selected item index.
    int first = -2;
    // m_selected keeps the order of selection, so the lowest index takes a scan; -2 when nothing
    // is selected.
    for (int s : m_selected)
        if (first < 0 || s < first)
            first = s;
    return first;
}

void CReportCtrl::setSelectedState(int item, bool selected, bool notifyParent)
{
    structITEM& it = m_items[item];
    // Without a change there is no notification.
    if (bool(it.state & RVIS_SELECTED) == selected)
        return;
    // A non-zero answer to the changing notification vetoes the change.
    if (notifyParent && notifyCode(RVN_SELECTIONCHANGING, item, -1, selected))
        return;
    if (selected) {
        it.state |= RVIS_SELECTED;
        m_selected.append(item);
    } else {
        it.state &= ~uint32_t(RVIS_SELECTED);
        m_selected.removeOne(item);
    }
    if (notifyParent)
        notifyCode(RVN_SELECTIONCHANGED, item, -1, selected);
}

void CReportCtrl::SelectRows(int first, int last, bool select, bool toggle, bool keepOthers, bool notifyParent)
{
    // Single selection narrows the range to one row and drops every other selection.
    if (m_style & RVS_SINGLESELECT) {
        last = first;
        keepOthers = false;
    }
    // Focus moves to first even when select is false, and both the old and the new focus rows
    // repaint.
    const int oldFocus = m_focusRow;
    m_focusRow = first;
    redrawRow(oldFocus);
    redrawRow(first);
    if (select) {
        const int lo = std::min(first, last), hi = std::max(first, last);
        QVector<int> range;
        for (int r = std::max(lo, 0); r <= hi && r < m_rows.size(); ++r) {
            const int item = m_rows.at(r);
            range.append(item);
            const bool selected = m_items.at(item).state & RVIS_SELECTED;
            setSelectedState(item, toggle ? !selected : true, notifyParent);
        }
        if (!keepOthers) {
            // A copy, because setSelectedState removes items from m_selected during the loop.
            const QVector<int> current = m_selected;
            for (int item : current)
                if (!range.contains(item))
                    setSelectedState(item, false, notifyParent);
        }
    }
    viewport()->update();
}

void CReportCtrl::SelectItem(int item, bool keepOthers)
{
    const int row = GetRowFromItem(item);
    if (row < 0)
        return;
    SelectRows(row, row, true, false, keepOthers, false);
}

bool CReportCtrl::SetFocusCell(int row, int position)
{
    // Rows -2 (no focus) and -1 (edit row) are allowed, and position -1 means no cell.
    if (row < -2 || row >= m_rows.size() || position < -1 || position >= GetShownCount())
        return false;
    // Definitions flagged RVCF_SUBITEM_NOFOCUS never take the focus cell.
    if (position >= 0 && (m_subitems.at(PositionToColumn(position)).format & RVCF_SUBITEM_NOFOCUS))
        return false;
    redrawRow(m_focusRow);
    m_focusRow = row;
    m_focusPos = position;
    redrawRow(row);
    return true;
}

int CReportCtrl::GetTopRow() const
{
    return verticalScrollBar()->value();
}

int CReportCtrl::GetVisibleRowCount(bool partial) const
{
    const int h = viewport()->height();
    // Full rows round down with at least 1, and partial rows round up with at least 0: a height of
    // 100 and rows of 19 give 5 and 6.
    return std::max(partial ? (h + m_rowHeight - 1) / m_rowHeight : h / m_rowHeight, partial ? 0 : 1);
}

bool CReportCtrl::EnsureVisible(int item, bool)
{
    const int row = GetRowFromItem(item);
    return row >= 0 && EnsureRowVisible(row);
}

bool CReportCtrl::EnsureRowVisible(int row)
{
    if (row < 0 || row >= m_rows.size())
        return false;
    // Ranges are refreshed first so that setValue is not clamped to an old maximum.
    updateScrollBars();
    const int top = GetTopRow();
    const int visible = GetVisibleRowCount(false);
    // Scrolls as little as needed: up to put the row at the top, or down to make it the last full
    // row.
    if (row < top)
        verticalScrollBar()->setValue(row);
    else if (row >= top + visible)
        verticalScrollBar()->setValue(row - visible + 1);
    return true;
}

void CReportCtrl::updateScrollBars()
{
    const int visible = GetVisibleRowCount(false);
    // The vertical bar counts rows: 50 rows with 10 visible give a range of 0 to 40. The
    // horizontal bar counts pixels.
    verticalScrollBar()->setRange(0, std::max(0, int(m_rows.size()) - visible));
    verticalScrollBar()->setPageStep(visible);
    verticalScrollBar()->setSingleStep(1);
    const int client = viewport()->width();
    horizontalScrollBar()->setRange(0, std::max(0, totalWidth() - client));
    horizontalScrollBar()->setPageStep(client);
    horizontalScrollBar()->setSingleStep(std::max(1, client / 8));
}

void CReportCtrl::layoutHeader()
{
    const int h = m_header->sizeHint().height();
    // The header fills the top viewport margin with the viewport's left edge and width, and
    // follows the horizontal scroll.
    setViewportMargins(0, h, 0, 0);
    const QRect vp = viewport()->geometry();
    m_header->setGeometry(vp.left(), vp.top() - h, vp.width(), h);
    m_header->SetOffset(horizontalScrollBar()->value());
}

void CReportCtrl::resizeEvent(QResizeEvent* e)
{
    QAbstractScrollArea::resizeEvent(e);
    layoutHeader();
    updateScrollBars();
}

void CReportCtrl::scrollContentsBy(int, int)
{
    // An editor stays where it was opened: scrolling ends it first.
    if (m_editor)
        EndEdit(true);
    // Only the offset is passed on; the viewport is repainted whole rather than scrolled.
    m_header->SetOffset(horizontalScrollBar()->value());
    viewport()->update();
}

void CReportCtrl::redrawRow(int row)
{
    if (!m_redraw || row < 0)
        return;
    // The row's y relative to the top row; rows off screen are not invalidated.
    const int y = (row - GetTopRow()) * m_rowHeight;
    if (y + m_rowHeight < 0 || y > viewport()->height())
        return;
    viewport()->update(0, y, viewport()->width(), m_rowHeight);
}

void CReportCtrl::repaintAll()
{
    if (m_redraw)
        viewport()->update();
}

// --- header ----------------------------------------------------------------

void CReportCtrl::onHeaderResized(int index, int width)
{
    // The header reports a header index, and its data leads back to the definition, whose stored
    // width follows.
    const int column = m_header->GetItem(index).data;
    if (column >= 0 && column < GetColumnCount())
        m_subitems[column].width = width;
    if (m_editor)
        EndEdit(true);
    updateScrollBars();
    viewport()->update();
}

void CReportCtrl::onDragBegan(int)
{
    if (m_editor)
        EndEdit(true);
}

void CReportCtrl::onDragEnded(int index, bool offHeader)
{
    // A drag ending off the header hides the column only when the style allows column removal.
    if (offHeader && (m_style & RVS_ALLOWCOLUMNREMOVAL) && index >= 0 && index < m_header->GetItemCount())
        HideColumn(m_header->GetItem(index).data);
    viewport()->update();
}
