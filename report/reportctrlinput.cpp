// The report control's behaviour: sorting, in-place editing, keyboard, mouse,
// wheel, the column fit and the cell tip.
#include "reportctrl.h"

#include "gametext.h"
#include "reporteditors.h"
#include "reporttipctrl.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <climits>

// --- sorting ---------------------------------------------------------------

void CReportCtrl::SetSortCallback(ReportSortCallback callback, quintptr user)
{
    // Stores the callback together with its user value. While a callback is set, CompareItems and
    // SortByColumn use it for every comparison; a null callback brings back the built-in cell
    // comparison.
    m_sortCallback = callback;
    m_sortUser = user;
}

namespace {
// What the built-in comparison looks at in one cell.
struct SortKey {
    // hasText decides which field compareKeys looks at: when either side has text, only the text
    // bytes decide.
    bool hasText = false;
    QByteArray text;  // Windows-1251 bytes
    // -1 means the cell has no check box. Checks are compared only when at least one side has one.
    int check = -1;
    int image = -1;
};

// Converts the text with qtToGame. When that conversion reports failure, the UTF-8 bytes of the
// text are used instead, so every cell still gets a byte key.
QByteArray gameBytes(const QString& text)
{
    rString game;
    if (qtToGame(text, game))
        return QByteArray(game.c_str(), qsizetype(game.length()));
    return text.toUtf8();  // cannot happen for text typed through the editor
}

// Converts the text only when the cell has some, so the text of a key without text stays an empty
// array.
SortKey sortKey(const ReportCell& cell)
{
    SortKey key;
    key.hasText = cell.hasText;
    if (cell.hasText)
        key.text = gameBytes(cell.text);
    key.check = cell.check;
    key.image = cell.image;
    return key;
}

// Reduces QByteArray::compare's result to -1, 0 or 1. quickSort only looks at the sign.
int sign(int v)
{
    return v < 0 ? -1 : v > 0 ? 1 : 0;
}

// Compares in three tiers: text if either side has it, else the check state if either side has a
// check, else the image index. Example: a cell with text "b" against a check-only cell compares
// "b" with an empty array, so the check-only cell sorts first in ascending order.
int compareKeys(const SortKey& a, const SortKey& b)
{
    if (a.hasText || b.hasText)
        return sign(a.text.compare(b.text));  // byte order; a missing text is empty
    // Example: checks 1 and -1 give 1, so a cell without a check box sorts before a checked or
    // unchecked one.
    if (a.check >= 0 || b.check >= 0)
        return a.check < b.check ? -1 : a.check > b.check ? 1 : 0;
    return a.image < b.image ? -1 : a.image > b.image ? 1 : 0;
}
}  // namespace

// A set callback gets both item/column pairs and the user value, and its result is returned as it
// is. Otherwise each cell is read and converted anew on every call.
int CReportCtrl::CompareItems(int itemA, int columnA, int itemB, int columnB) const
{
    if (m_sortCallback)
        return m_sortCallback(itemA, columnA, itemB, columnB, m_sortUser);
    return compareKeys(sortKey(cellOf(itemA, columnA)), sortKey(cellOf(itemB, columnB)));
}

// Sorts m_rows in place. compare receives item indices, not row numbers. Descending order only
// swaps the scan tests, so the same partitioning serves both directions.
void CReportCtrl::quickSort(int lo, int hi, const std::function<int(int, int)>& compare, bool ascending)
{
    // The two halves are independent, so sorting the smaller one by recursion
    // and the larger one in the loop gives the same order with a bounded depth.
    while (lo < hi) {
        // The pivot is the item value at the middle row, copied, so later swaps do not move it.
        // Example: lo 0 and hi 5 take the item at row 2.
        const int pivot = m_rows.at((lo + hi) / 2);
        int i = lo, j = hi;
        while (i <= j) {
            if (ascending) {
                // The pivot's own item stops each scan, given a comparison that returns 0 for an
                // item against itself. This keeps i and j inside the range.
                while (compare(m_rows.at(i), pivot) < 0)
                    ++i;
                while (compare(m_rows.at(j), pivot) > 0)
                    --j;
            } else {
                while (compare(m_rows.at(i), pivot) > 0)
                    ++i;
                while (compare(m_rows.at(j), pivot) < 0)
                    --j;
            }
            if (i <= j) {
                // Equal positions are not swapped with themselves, but both indices still move
                // past them.
                if (i != j)
                    std::swap(m_rows[i], m_rows[j]);
                ++i;
                --j;
            }
        }
        // Example: lo 0, hi 9, j 2, i 3 sorts rows 0..2 by recursion and goes on in the loop with
        // rows 3..9.
        if (j - lo < hi - i) {
            if (lo < j)
                quickSort(lo, j, compare, ascending);
            lo = i;
        } else {
            if (i < hi)
                quickSort(i, hi, compare, ascending);
            hi = j;
        }
    }
}

void CReportCtrl::SetShownItems(const std::function<bool(int item)>& shown)
{
    // Owner-data and tree styles are left as they are: no rows are filtered and nothing is sorted.
    if (m_style & (RVS_OWNERDATA | RVS_TREEVIEW | RVS_TREEMIXED))
        return;
    // An open editor is applied first, because its item may lose its row.
    if (m_editor)
        EndEdit(true);
    // The focus is remembered as an item, because row numbers change when m_rows is rebuilt.
    const int focusItem = GetItemFromRow(m_focusRow);
    m_rows.clear();
    // Rebuilds the rows in item order. Any earlier sort is lost until the re-sort below.
    for (int i = 0; i < m_items.size(); ++i)
        if (shown(i))
            m_rows.append(i);
    // Marks the item-to-row map stale, so GetRowFromItem rebuilds it from the new rows.
    m_rowsDirty = true;
    bool ascending = true;
    // The header reports its sort column as a header position; the data of that header item is the
    // column definition.
    const int sorted = m_header ? m_header->GetSortColumn(&ascending) : -1;
    // With one row or none, there is nothing to sort.
    if (sorted >= 0 && sorted < m_header->GetItemCount() && m_rows.size() > 1) {
        const int column = m_header->GetItem(sorted).data;
        if (column >= 0)
            SortByColumn(column, ascending);
    }
    // Hidden items leave the selection, mark and all: a row shown again later
    // must not look selected while commands no longer act on it.
    const QVector<int> selected = m_selected;
    for (int item : selected)
        if (GetRowFromItem(item) < 0)
            setSelectedState(item, false, false);
    // The focus follows its item to its new row. It becomes -2 (no focus row) when that item is
    // now hidden or there was no focus row. The anchor is reset to the same row.
    m_focusRow = focusItem >= 0 ? GetRowFromItem(focusItem) : -2;
    if (m_focusRow < 0)
        m_focusRow = -2;
    m_anchor = m_focusRow;
    // Scrolls back to the top, because the old offset belonged to the old rows.
    verticalScrollBar()->setValue(0);
    updateScrollBars();
    viewport()->update();
}

bool CReportCtrl::SortByColumn(int column, bool ascending)
{
    // Owner-data lists return before the header's sort mark is touched.
    if (m_style & RVS_OWNERDATA)
        return false;
    // Only a column that is shown in the header can be sorted.
    const int h = HeaderIndexOf(column);
    if (h < 0)
        return false;
    // The sort mark is set even when there are no rows, so a later SetShownItems sorts by this
    // column. The call still returns false in that case.
    m_header->SetSortColumn(h, ascending);
    if (m_rows.isEmpty())
        return false;
    const int focusItem = GetItemFromRow(m_focusRow);
    if (m_sortCallback) {
        // The callback compares the same column for both items.
        quickSort(
            0, int(m_rows.size()) - 1,
            [this, column](int a, int b) { return m_sortCallback(a, column, b, column, m_sortUser); }, ascending);
    } else {
        // The cells of the column are read and converted once, not once per
        // comparison; the comparisons are those of CompareItems.
        QVector<SortKey> keys(m_items.size());
        // The keys are indexed by item and cover every item, including hidden ones, because the
        // comparison receives item indices taken from m_rows.
        for (int i = 0; i < m_items.size(); ++i)
            keys[i] = sortKey(cellOf(i, column));
        quickSort(
            0, int(m_rows.size()) - 1, [&keys](int a, int b) { return compareKeys(keys.at(a), keys.at(b)); },
            ascending);
    }
    m_rowsDirty = true;
    // Without a focus item, m_focusRow keeps its old value.
    if (focusItem >= 0)
        m_focusRow = GetRowFromItem(focusItem);
    updateScrollBars();
    // Scrolls so the focus row stays in sight after the rows have moved.
    EnsureRowVisible(m_focusRow);
    repaintAll();
    return true;
}

void CReportCtrl::onHeaderClicked(int index)
{
    // Any edit is applied before the click is reported or the rows move.
    if (m_editor)
        EndEdit(true);
    if (index < 0 || index >= m_header->GetItemCount())
        return;
    const int column = m_header->GetItem(index).data;
    // The listener receives the column definition, with the header position as its extra value. A
    // non-zero answer means the listener handled the click, and no sort happens.
    if (notifyCode(RVN_COLUMNCLICK, -2, column, index))
        return;
    if (m_style & (RVS_NOSORT | RVS_OWNERDATA))
        return;
    bool ascending = false;
    const int current = m_header->GetSortColumn(&ascending);
    // Clicking the header that is already sorted reverses the direction; clicking any other header
    // sorts ascending.
    SortByColumn(column, current == index ? !ascending : true);
}

void CReportCtrl::onDividerDoubleClicked(int index)
{
    if (m_editor)
        EndEdit(true);
    if (index < 0 || index >= m_header->GetItemCount())
        return;
    const int column = m_header->GetItem(index).data;
    if (notifyCode(RVN_DIVIDERDBLCLICK, -2, column, index))
        return;
    // Columns with RVCF_EX_FIXEDWIDTH, and every column of an owner-data list, keep their width on
    // a divider double click.
    if ((m_style & RVS_OWNERDATA) || (m_subitems.at(column).format & RVCF_EX_FIXEDWIDTH))
        return;
    FitColumn(column);
}

// Measures every item, including those hidden by SetShownItems. Each cell's width is its margins,
// plus the check box, plus the indentation at header position 0, plus the text width in the item's
// font. The widest of these is used.
void CReportCtrl::FitColumn(int column)
{
    if (m_items.isEmpty() || column < 0 || column >= GetColumnCount())
        return;
    const QFontMetrics normal(m_font), bold(m_fontBold);
    int widest = 0;
    for (int i = 0; i < m_items.size(); ++i) {
        const ReportCell cell = cellOf(i, column);
        // Example: kMargin 6 gives 12 px. A check box adds 16 + 3 = 19 at the default check size,
        // so a checked cell with 40 px of text needs 71 px.
        int width = 2 * kMargin;
        if (cell.check >= 0 || (m_subitems.at(column).format & RVCF_SUBITEM_CHECK))
            width += m_checkSize + kMargin / 2;
        // Indentation counts only for the column at header position 0: one row height for each
        // level.
        if (ColumnToPosition(column) == 0 && m_items.at(i).indent > 0)
            width += m_items.at(i).indent * m_rowHeight;
        if (cell.hasText)
            width += ((m_items.at(i).state & RVIS_BOLD) ? bold : normal).horizontalAdvance(cell.text);
        widest = std::max(widest, width);
    }
    SetColumnWidth(column, widest);
}

// --- editing ---------------------------------------------------------------

bool CReportCtrl::EditCell(int row, int position, int key)
{
    // Row -1 is the edit row, which only RVS_SHOWEDITROW allows. Rows -2 and below mean no row.
    if (row <= -2 || position < 0 || (row == -1 && !(m_style & RVS_SHOWEDITROW)))
        return false;
    if (row >= m_rows.size() || position >= GetShownCount())
        return false;
    // An editor that is already open closes with its text applied before a new one opens.
    if (m_editor)
        EndEdit(true);
    // The edit row edits item -1, the template of a new item.
    const int item = row == -1 ? -1 : m_rows.at(row);
    const int column = PositionToColumn(position);
    // Columns marked RVCF_SUBITEM_NOFOCUS are never edited.
    if (m_subitems.at(column).format & RVCF_SUBITEM_NOFOCUS)
        return false;
    const ReportCell cell = cellOf(item, column);
    // Read-only items refuse editing. The edit row has no item state, so it is never refused here.
    if (item >= 0 && (m_items.at(item).state & RVIS_READONLY))
        return false;
    EnsureRowVisible(row);

    // The target cell is stored before the listener is asked, so EndEdit and OnEditorClosed know
    // which cell the editor writes to.
    m_editItem = item;
    m_editColumn = column;
    m_editKey = key;
    ReportNotify record;
    record.code = RVN_BEGINITEMEDIT;
    record.item = item;
    record.column = column;
    record.rect = cellRect(row, position);
    record.key = key;
    record.hasText = cell.hasText;
    record.text = cell.text;
    record.data = item >= 0 ? m_items.at(item).lParam : 0;
    // A non-zero answer hands editing to the listener. If it puts an editor in record.editor, the
    // control keeps and focuses that editor; if it leaves record.editor empty, no editing takes
    // place.
    if (notify(record)) {
        if (!record.editor) {
            m_editItem = -2;
            return false;
        }
        m_editor = record.editor;
        m_editor->setFocus();
        redrawRow(row);
        return true;
    }
    // The built-in editor opens only for cells that have text; cells with only a check or image
    // are not edited here.
    if (!cell.hasText) {
        m_editItem = -2;
        return false;
    }
    // Uses part 3 of the cell, shrunk by one pixel at the top and bottom. When that area is empty,
    // for example in a very narrow column, editing is cancelled.
    QRect area = cellPart(row, position, 3);
    area.adjust(0, 1, 0, -1);
    if (area.isEmpty()) {
        m_editItem = -2;
        return false;
    }
    auto* edit = new CReportEditCtrl(this, item, column, viewport());
    edit->setFont(item >= 0 && (m_items.at(item).state & RVIS_BOLD) ? m_fontBold : m_font);
    edit->setGeometry(area);
    // The low two format bits set the alignment: 1 is right, 2 is centred, anything else is left.
    const int align = m_subitems.at(column).format & 3;
    edit->setAlignment(Qt::AlignVCenter
                       | (align == 1       ? Qt::AlignRight
                              : align == 2 ? Qt::AlignHCenter
                                           : Qt::AlignLeft));
    edit->setText(cell.text);
    // Mouse and Return open the editor with the cursor at the end of the text. Backspace also
    // deletes the last character. Tab and keys 32 to 40 select the whole text. Any other key is
    // taken as a typed character that replaces the text.
    if (key == RVK_MOUSE || key == RVK_RETURN) {
        edit->end(false);
    } else if (key == RVK_BACK) {
        edit->end(false);
        edit->backspace();
    } else if (key == RVK_TAB || (key >= 32 && key <= 40)) {
        edit->selectAll();
    } else {
        // The key is taken as one Unicode code point, which becomes the new text.
        const char32_t c = char32_t(key);
        edit->setText(QString::fromUcs4(&c, 1));
        edit->end(false);
    }
    m_editor = edit;
    edit->show();
    edit->setFocus();
    redrawRow(row);
    return true;
}

// Editors report here, with their end-edit record, when they close; the record's key tells how
// editing ended.
void CReportCtrl::OnEditorClosed(ReportNotify& record)
{
    // A record from an editor other than the current one only gets its editor deleted.
    if (!m_editor || record.editor != m_editor.data()) {
        // An editor the control has already let go of.
        if (record.editor)
            record.editor->deleteLater();
        return;
    }
    record.code = RVN_ENDITEMEDIT;
    record.item = m_editItem;
    record.column = m_editColumn;
    record.rect = QRect();
    // If the listener handles the end record, the text is not written. Otherwise Escape discards
    // the text and any other key applies record.text.
    if (notify(record))
        EndEdit(false, &record);
    else
        EndEdit(record.key != RVK_ESCAPE, &record);
}

void CReportCtrl::EndEdit(bool apply, const ReportNotify* record)
{
    // With no editor open there is nothing to end, so repeated calls do nothing.
    if (!m_editor)
        return;
    if (!record) {
        // Our own editors end through their end-edit record, so that the
        // listener sees every edit, however it ends.
        if (auto* edit = qobject_cast<CReportEditCtrl*>(m_editor.data())) {
            edit->Finish(apply ? RVK_RETURN : RVK_ESCAPE);
            return;
        }
        if (auto* combo = qobject_cast<CReportComboCtrl*>(m_editor.data())) {
            combo->Finish(apply ? RVK_RETURN : RVK_ESCAPE);
            return;
        }
    }
    // m_editor is cleared before the text is written and the widget deleted, so any call back into
    // EndEdit finds no editor and returns at once.
    QWidget* editor = m_editor;
    m_editor = nullptr;
    // Owner-data lists get no text written back.
    if (apply && !(m_style & RVS_OWNERDATA)) {
        QString text;
        // The text comes from the record, else from a QLineEdit, else from a QComboBox's current
        // text. Any other editor gives empty text.
        if (record)
            text = record->text;
        else if (auto* line = qobject_cast<QLineEdit*>(editor))
            text = line->text();
        else if (auto* combo = qobject_cast<QComboBox*>(editor))
            text = combo->currentText();
        // The text is cut to kMaxText (255) characters.
        SetItemText(m_editItem, m_editColumn, text.left(kMaxText));
    }
    // Focus returns to the list only if the editor held it, so a click that moved focus to another
    // widget keeps it there.
    if (editor->hasFocus())
        setFocus();
    editor->hide();
    editor->deleteLater();
    m_editItem = -2;
    m_editColumn = -1;
    // m_focus is read again, since focus may or may not have come back to the list.
    m_focus = hasFocus();
    redrawRow(m_focusRow);
}

// --- keyboard --------------------------------------------------------------

bool CReportCtrl::event(QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        // A list out of sight (its page behind another tab) takes no key, even
        // when the focus was handed back to it: the user cannot see what the
        // key would edit.
        if (!isVisible() && window()->isVisible()) {
            // The key is ignored, so Qt can pass it on to the parent. Returning true keeps the
            // base class from handling it.
            e->ignore();
            return true;
        }
        auto* key = static_cast<QKeyEvent*>(e);
        // Tab starts editing the focus cell; elsewhere it moves on.
        if (key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ControlModifier) && (m_style & RVS_FOCUSSUBITEMS)
            && m_focusRow >= 0 && m_focusPos >= 0) {
            keyPressEvent(key);
            return true;
        }
    }
    return QAbstractScrollArea::event(e);
}

namespace {
// Windows virtual-key numbers of the keys the control reports.
int virtualKey(const QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Delete: return 46;
    default:
        // Letters and digits keep their Qt codes, which equal the virtual-key numbers of A to Z
        // and 0 to 9.
        if (e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z)
            return e->key();
        if (e->key() >= Qt::Key_0 && e->key() <= Qt::Key_9)
            return e->key();
        // Any other key keeps the low 16 bits of its Qt code.
        return e->key() & 0xffff;
    }
}

// The character a key press types, as the editing start key; 0 for none.
int typedCharacter(const QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    default: break;
    }
    const QString text = e->text();
    // Other control characters and DEL type nothing, so they give 0.
    if (text.isEmpty() || text.at(0).unicode() < 32 || text.at(0) == QChar(0x7f))
        return 0;
    // Takes the first code point, so a character outside the BMP counts as one key.
    return int(text.toUcs4().value(0));
}
}  // namespace

// Ctrl alone calls SelectRows with select false and keeps the other selections. The anchor then
// moves only when anchorWithCtrl is set, as it is for the paging keys.
void CReportCtrl::moveFocusRow(int row, Qt::KeyboardModifiers mods, bool anchorWithCtrl)
{
    const bool ctrl = mods & Qt::ControlModifier;
    const bool shift = mods & Qt::ShiftModifier;
    if (ctrl && !shift) {
        SelectRows(row, row, false, false, true, true);
        if (anchorWithCtrl)
            m_anchor = row;
    } else if (shift) {
        // An anchor outside the rows is reset to the target row, so the range starts there.
        if (m_anchor < 0 || m_anchor >= m_rows.size())
            m_anchor = row;
        SelectRows(row, m_anchor, true, false, false, true);
    } else {
        SelectRows(row, row, true, false, false, true);
        m_anchor = row;
    }
    EnsureRowVisible(row);
}

void CReportCtrl::keyPressEvent(QKeyEvent* e)
{
    // m_typing becomes true only in the typing branch below, so startTyping refuses to start
    // editing when called from anywhere else.
    m_typing = false;
    ReportNotify record;
    record.code = RVN_KEYDOWN;
    record.key = virtualKey(e);
    record.item = GetItemFromRow(m_focusRow);
    record.column = PositionToColumn(m_focusPos);
    record.data = GetItemData(record.item);
    // When the listener handles RVN_KEYDOWN, only the base class sees the key.
    if (notify(record)) {
        QAbstractScrollArea::keyPressEvent(e);
        return;
    }
    const Qt::KeyboardModifiers mods = e->modifiers();
    const bool ctrl = mods & Qt::ControlModifier;
    const bool shift = mods & Qt::ShiftModifier;
    const int rows = int(m_rows.size());
    switch (e->key()) {
    case Qt::Key_Space:
        // Space toggles the focus row with Ctrl and selects it otherwise. Shift+Space does
        // nothing.
        if (m_focusRow >= 0 && !shift)
            SelectRows(m_focusRow, m_focusRow, true, ctrl, true, true);
        return;
    case Qt::Key_Up:
        if (m_focusRow > 0)
            moveFocusRow(m_focusRow - 1, mods, false);
        return;
    case Qt::Key_Down:
        // Down with no focus row goes to row 0 without Shift, so no range starts from an old
        // anchor.
        if (m_focusRow < 0 && rows > 0)
            moveFocusRow(0, mods & ~Qt::ShiftModifier, false);
        else if (m_focusRow >= 0 && m_focusRow < rows - 1)
            moveFocusRow(m_focusRow + 1, mods, false);
        return;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        if (rows == 0)
            return;
        const bool down = e->key() == Qt::Key_PageDown;
        // Example: top row 10 and 20 whole visible rows. PageDown moves the focus to row 29.
        // Pressed again, it scrolls to row 30 and moves the focus to row 49, or to the last row if
        // that comes first.
        const int visible = GetVisibleRowCount(false);
        auto target = [&] {
            const int top = GetTopRow();
            return down ? std::min(top + visible - 1, rows - 1) : top;
        };
        int row = target();
        if (m_focusRow == row) {
            verticalScrollBar()->setValue(GetTopRow() + (down ? visible : -visible));
            row = target();
        }
        moveFocusRow(row, mods, true);
        return;
    }
    case Qt::Key_Home:
    case Qt::Key_End: {
        if (rows == 0)
            return;
        const bool home = e->key() == Qt::Key_Home;
        // Home on row 0 does nothing.
        if (home && m_focusRow == 0)
            return;
        // Scrolls all the way to the top or bottom, not just far enough to show the target row.
        verticalScrollBar()->setValue(home ? 0 : verticalScrollBar()->maximum());
        moveFocusRow(home ? 0 : rows - 1, mods, false);
        return;
    }
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const bool left = e->key() == Qt::Key_Left;
        // Without sub-item focus, the arrows scroll sideways by an eighth of the viewport width,
        // at least 1 px.
        if (!(m_style & RVS_FOCUSSUBITEMS)) {
            QScrollBar* bar = horizontalScrollBar();
            bar->setValue(bar->value() + (left ? -1 : 1) * std::max(1, viewport()->width() / 8));
            return;
        }
        auto focusable = [this](int pos) {
            return !(m_subitems.at(PositionToColumn(pos)).format & RVCF_SUBITEM_NOFOCUS);
        };
        int pos = m_focusPos;
        // Left skips NOFOCUS columns and can end at -1 (no cell) when none is left of the focus.
        // Right stays put when no focusable column lies to its right.
        if (left) {
            do
                --pos;
            while (pos >= 0 && !focusable(pos));
        } else {
            int next = pos;
            do
                ++next;
            while (next < GetShownCount() && !focusable(next));
            if (next < GetShownCount())
                pos = next;
        }
        if (pos != m_focusPos) {
            SetFocusCell(m_focusRow, pos);
            if (pos >= 0) {
                // Bring the focus cell into view horizontally.
                const QRect cell = cellRect(std::max(m_focusRow, 0), pos);
                QScrollBar* bar = horizontalScrollBar();
                // A cell left of the view scrolls its left edge to 0. A cell right of the view
                // scrolls its right edge in, but never past its left edge, so a cell wider than
                // the view shows its start.
                if (cell.left() < 0)
                    bar->setValue(bar->value() + cell.left());
                else if (cell.right() > viewport()->width())
                    bar->setValue(bar->value() + std::min(cell.left(), cell.right() - viewport()->width()));
            }
        }
        return;
    }
    // Escape is ignored so it can reach the parent.
    case Qt::Key_Escape: e->ignore(); return;
    default: break;
    }
    // Keys outside Escape ... Down may type a character that starts editing.
    if (ctrl || (mods & Qt::AltModifier)) {
        QAbstractScrollArea::keyPressEvent(e);
        return;
    }
    m_typing = true;
    const int character = typedCharacter(e);
    // A character that does not start editing is ignored, so it can reach the parent. Keys that
    // type nothing go to the base class.
    if (character && !startTyping(character))
        e->ignore();
    else if (!character)
        QAbstractScrollArea::keyPressEvent(e);
}

bool CReportCtrl::startTyping(int key)
{
    // Typing edits only with a focus cell, and only on the edit row or with RVS_FOCUSSUBITEMS.
    if (!m_typing || m_focusPos < 0 || !(m_focusRow == -1 || (m_style & RVS_FOCUSSUBITEMS)))
        return false;
    return EditCell(m_focusRow, m_focusPos, key);
}

// --- mouse -----------------------------------------------------------------

void CReportCtrl::mousePressEvent(QMouseEvent* e)
{
    // A click takes the focus even on empty space or with the right button.
    setFocus(Qt::MouseFocusReason);
    int row = -2, position = -1;
    HitTest(e->position().toPoint(), row, position);
    const int item = GetItemFromRow(row);
    const int column = PositionToColumn(position);
    // A right click is only reported; selection and focus stay as they are.
    if (e->button() == Qt::RightButton) {
        notifyCode(RVN_ITEMRCLICK, item, column);
        return;
    }
    if (e->button() != Qt::LeftButton)
        return;
    if (notifyCode(RVN_ITEMCLICKED, item, column))
        return;
    const int oldRow = m_focusRow, oldPos = m_focusPos;
    int newPos = -1;
    // The focus cell is set before the check for empty space, so a click below the rows still
    // clears the cell focus.
    if ((m_style & RVS_FOCUSSUBITEMS) && position >= 0 && !(m_subitems.at(column).format & RVCF_SUBITEM_NOFOCUS))
        newPos = position;
    m_focusPos = newPos;
    if (row == -2) {
        viewport()->update();
        return;
    }
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    const bool shift = e->modifiers() & Qt::ShiftModifier;
    if (m_anchor < 0 || m_anchor >= m_rows.size())
        m_anchor = row;
    // Ctrl+Shift adds the range from the anchor and moves the anchor. Shift replaces the selection
    // with that range and keeps the anchor. Ctrl toggles one row.
    if (ctrl && shift) {
        SelectRows(row, m_anchor, true, false, true, true);
        m_anchor = row;
    } else if (shift) {
        SelectRows(row, m_anchor, true, false, false, true);
    } else if (ctrl) {
        SelectRows(row, row, true, true, true, true);
        m_anchor = row;
    } else {
        SelectRows(row, row, true, false, false, true);
        m_anchor = row;
        // A second single click on the cell that already has the focus starts editing it.
        if (oldRow == row && oldPos == newPos && ((m_style & RVS_FOCUSSUBITEMS) || row == -1))
            EditCell(row, newPos, RVK_MOUSE);
    }
}

void CReportCtrl::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    int row = -2, position = -1;
    HitTest(e->position().toPoint(), row, position);
    // After the listener has had its say, the double click edits the focus cell that the preceding
    // press set.
    if (notifyCode(RVN_ITEMDBCLICK, GetItemFromRow(row), PositionToColumn(position)))
        return;
    EditCell(m_focusRow, m_focusPos, RVK_MOUSE);
}

void CReportCtrl::mouseMoveEvent(QMouseEvent* e)
{
    updateTip(e->position().toPoint());
    QAbstractScrollArea::mouseMoveEvent(e);
}

void CReportCtrl::wheelEvent(QWheelEvent* e)
{
    // angleDelta counts eighths of a degree; 120 is one standard notch.
    const int delta = e->angleDelta().y();
    if (delta == 0) {
        QAbstractScrollArea::wheelEvent(e);
        return;
    }
    const int lines = GetWheelLines();
    QScrollBar* bar = verticalScrollBar();
    // Negative lines mean page mode, where a partial notch below 120 scrolls nothing. Otherwise,
    // delta 120 with 3 lines scrolls 3 rows up, and delta 60 gives 180/120, which rounds to 1.
    if (lines < 0) {
        // Page mode: one page per notch.
        bar->setValue(bar->value() - (delta / 120) * bar->pageStep());
    } else {
        // (d x L) / 120 lines, rounded toward 0; positive scrolls up.
        bar->setValue(bar->value() - int(qint64(delta) * lines / 120));
    }
    e->accept();
}

void CReportCtrl::focusInEvent(QFocusEvent* e)
{
    m_focus = true;
    viewport()->update();
    QAbstractScrollArea::focusInEvent(e);
}

// An editor lives only while its list is in sight: leaving the page takes
// the text in, as a click elsewhere does.
void CReportCtrl::hideEvent(QHideEvent* e)
{
    // A page left ends its editor; a window minimised or closing does not
    // (it is out of sight as a whole, and a closing window may be taking its
    // pages down with it).
    if (m_editor && !e->spontaneous() && window()->isVisible())
        EndEdit(true);
    QAbstractScrollArea::hideEvent(e);
}

void CReportCtrl::focusOutEvent(QFocusEvent* e)
{
    m_focus = false;
    viewport()->update();
    QAbstractScrollArea::focusOutEvent(e);
}

bool CReportCtrl::viewportEvent(QEvent* e)
{
    // The tip hides when the mouse leaves the viewport, unless the mouse went onto the tip itself.
    if (e->type() == QEvent::Leave && m_tip && !m_tip->underMouse())
        m_tip->Hide();
    return QAbstractScrollArea::viewportEvent(e);
}

void CReportCtrl::updateTip(const QPoint& point)
{
    // Tips appear only with RVS_EXPANDSUBITEMS.
    if (!(m_style & RVS_EXPANDSUBITEMS) || !m_tip)
        return;
    int row = -2, position = -1;
    HitTest(point, row, position);
    // No tip shows outside a cell, on the edit row (row -1) or while an editor is open.
    if (row < 0 || position < 0 || m_editor) {
        m_tip->Hide();
        return;
    }
    const int item = m_rows.at(row);
    const ReportCell cell = cellOf(item, PositionToColumn(position));
    const QRect text = cellPart(row, position, 4);
    const QFont& font = (m_items.at(item).state & RVIS_BOLD) ? m_fontBold : m_font;
    // The tip shows only when the text, measured in the item's own font, is wider than the cell's
    // text part (part 4).
    if (!cell.hasText || QFontMetrics(font).horizontalAdvance(cell.text) <= text.width()) {
        m_tip->Hide();
        return;
    }
    const QRect whole = cellRect(row, position);
    // The tip covers the whole cell in global coordinates and gets the offset of the text part
    // from the cell's left edge.
    m_tip->Show(QRect(viewport()->mapToGlobal(whole.topLeft()), whole.size()), cell.text, font,
                text.left() - whole.left());
}
