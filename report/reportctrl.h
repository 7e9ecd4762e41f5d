#pragma once
// CReportCtrl: the owner-drawn multi-column report list. Column definitions,
// the header's shown columns and the items are kept apart; every item holds
// its cells as records of one data string, and a separate row order says
// which item shows on which display row. The control paints only the visible
// rows, sorts rows on a header click, edits cells in place and reports user
// actions to its listener (a non-zero answer means the listener handled it).
#include "flatheaderctrl.h"
#include "reportcelldata.h"
#include "reportdefs.h"

#include <QAbstractScrollArea>
#include <QPointer>
#include <QVector>
#include <QtGlobal>

#include <functional>

class CReportTipCtrl;

class CReportCtrl : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int kDefaultWidth = 200;
    static constexpr int kMaxText = 255;
    static constexpr int kMargin = 6;
    static const char* const kEmptyText;
    static const char* const kSortTipFormat;

    explicit CReportCtrl(uint32_t style = 0, QWidget* parent = nullptr);
    ~CReportCtrl() override;

    uint32_t GetStyle() const { return m_style; }
    void SetListener(CReportListener* listener) { m_listener = listener; }

    // Columns.
    int AddColumn(int index, const ReportColumnInfo& info, bool flag = false);
    int GetColumnCount() const { return int(m_subitems.size()); }
    bool SetColumnWidth(int column, int width);
    int GetColumnWidth(int column) const;
    int ShowColumn(int column, int position);
    bool HideColumn(int column);
    bool IsColumnShown(int column) const { return HeaderIndexOf(column) >= 0; }
    int GetShownCount() const;
    // Header position <-> column definition (-1 when none).
    int PositionToColumn(int position) const;
    int ColumnToPosition(int column) const;
    CFlatHeaderCtrl* GetFlatHeader() const;

    // Colours and drawing.
    int InsertPaletteColor(int index, QRgb color);
    QRgb GetPaletteColor(int index) const;
    void SetRedraw(bool on);
    // The text shown in place of rows when there are none (kEmptyText
    // unless the owner says what an empty list means in its own words).
    void SetEmptyText(const QString& text);
    const QString& GetEmptyText() const { return m_emptyText; }
    int GetRowHeight() const { return m_rowHeight; }
    int GetWheelLines() const;

    // Items.
    int InsertItem(const ReportItemInfo& info);
    bool SetItem(const ReportItemInfo& info);
    bool GetItem(ReportItemInfo& info) const;
    bool SetItemText(int item, int column, const QString& text);
    QString GetItemText(int item, int column) const;
    bool SetItemData(int item, quintptr data);
    quintptr GetItemData(int item) const;
    int GetItemCount() const;
    bool DeleteItem(int item);
    void DeleteAllItems();
    int FindItem(const ReportFindInfo& info, int column, int start) const;
    // The raw data string of an item (-1: the template of a new item).
    QString GetItemDataString(int item) const;

    // Rows, selection and focus.
    int GetRowCount() const { return int(m_rows.size()); }
    int GetItemFromRow(int row) const;
    int GetRowFromItem(int item) const;
    int GetFirstSelectedItem() const;
    const QVector<int>& GetSelectedItems() const { return m_selected; }
    void SelectItem(int item, bool keepOthers);
    void SelectRows(int first, int last, bool select, bool toggle, bool keepOthers, bool notify);
    bool SetFocusCell(int row, int position);
    int GetFocusRow() const { return m_focusRow; }
    int GetFocusPosition() const { return m_focusPos; }
    bool EnsureVisible(int item, bool partialOk = true);
    bool EnsureRowVisible(int row);
    int GetTopRow() const;
    int GetVisibleRowCount(bool partial) const;
    // Row and header position under a viewport point; row -2 when none.
    void HitTest(const QPoint& point, int& row, int& position) const;
    bool GetCellRect(int item, int column, QRect& rect, int part) const;

    // Sorting.
    void SetSortCallback(ReportSortCallback callback, quintptr user);
    // Shows only the items shown(item) accepts, each at its place in item
    // order, then sorted again by the header's sort column. Items inserted
    // later are shown until the next call. Hidden items leave the selection.
    void SetShownItems(const std::function<bool(int item)>& shown);
    bool SortByColumn(int column, bool ascending);
    int CompareItems(int itemA, int columnA, int itemB, int columnB) const;

    // Editing.
    bool EditCell(int row, int position, int key);
    void EndEdit(bool apply, const ReportNotify* record = nullptr);
    QWidget* GetEditor() const { return m_editor; }
    // Called by an editor when it closes (end-edit record).
    void OnEditorClosed(ReportNotify& record);

    // Fits the column to its widest cell (the divider double click).
    void FitColumn(int column);

protected:
    bool event(QEvent* e) override;
    bool viewportEvent(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void changeEvent(QEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    struct structSUBITEM {
        uint32_t format = 0;
        int width = kDefaultWidth;
        int minWidth = 0;
        int maxWidth = 0;
        int image = -1;
        QString title;
    };
    struct structITEM {
        QString data;
        int bkColor = -1;
        int previewHeight = 0;
        int indent = -1;
        uint32_t state = 0;
        quintptr lParam = 0;
    };

    int notify(ReportNotify& record) const;
    int notifyCode(int code, int item, int column, int extra = 0) const;
    int HeaderIndexOf(int column) const;
    bool validItem(int item) const { return item >= 0 && item < m_items.size(); }
    ReportCell cellOf(int item, int column, int maxText = kMaxText) const;
    void setSelectedState(int item, bool selected, bool notifyParent);
    void updateFonts();
    void updateScrollBars();
    void layoutHeader();
    void takeSystemColours();
    void redrawRow(int row);
    void repaintAll();
    int totalWidth() const;
    QRect cellRect(int row, int position) const;  // viewport coordinates, whole cell
    QRect cellPart(int row, int position, int part) const;
    void paintRow(QPainter& p, int row, int y);
    void quickSort(int lo, int hi, const std::function<int(int, int)>& compare, bool ascending);
    void onHeaderClicked(int index);
    void onDividerDoubleClicked(int index);
    void onHeaderResized(int index, int width);
    void onDragBegan(int index);
    void onDragEnded(int index, bool offHeader);
    void moveFocusRow(int row, Qt::KeyboardModifiers mods, bool anchorWithCtrl);
    bool startTyping(int key);
    void updateTip(const QPoint& point);

    uint32_t m_style;
    CReportListener* m_listener = nullptr;
    CReportHeaderCtrl* m_header = nullptr;
    CReportTipCtrl* m_tip = nullptr;

    QVector<structSUBITEM> m_subitems;
    QVector<structITEM> m_items;
    QString m_template;               // data string of a new item (and of row -1)
    QVector<int> m_rows;              // display row -> item index
    mutable QVector<int> m_itemRows;  // item index -> display row, rebuilt lazily
    mutable bool m_rowsDirty = true;
    QVector<int> m_selected;  // selected item indices, in the order selected
    int m_focusRow = -2;
    int m_focusPos = -1;
    int m_anchor = -2;

    QPointer<QWidget> m_editor;
    int m_editItem = -2;
    int m_editColumn = -1;
    int m_editKey = 0;
    bool m_typing = false;
    bool m_focus = false;

    QVector<QRgb> m_colors;
    QColor m_crBackground, m_crBkSelected, m_crBkSelectedNoFocus, m_crText, m_crTextSelected, m_crTextSelectedNoFocus,
        m_crBkAlternative, m_crGrid;
    QFont m_font;
    QFont m_fontBold;
    QString m_emptyText = QString::fromLatin1(kEmptyText);
    int m_rowHeight = 18;
    int m_checkSize = 16;

    ReportSortCallback m_sortCallback = nullptr;
    quintptr m_sortUser = 0;
    bool m_redraw = true;
};
