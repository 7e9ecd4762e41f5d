#pragma once
// CFlatHeaderCtrl: the column header of the report control, a widget of its
// own. It holds the header items (width, format, item data, title) with their
// display order and an extended record per item (minimum and maximum width,
// flags, tooltip); it paints flat in the button colours with a sort mark,
// limits divider dragging to each item's widths, shows per-item tooltips and
// lets the user drag an item to another position.
//
// A widget of our own rather than a QHeaderView: QHeaderView takes its
// sections from an item model and knows only one minimum and maximum width for
// all sections, while these items carry per-item limits, fixed and fit modes
// and the report control's definition index, and a drag off the header must
// be able to hide a column.
#include <QColor>
#include <QFont>
#include <QPointer>
#include <QVector>
#include <QWidget>

#include <cstdint>

class CFHDragWnd;
class CFHDropWnd;

// The extended record of one header item.
struct _HDITEMEX {
    enum Flags : uint32_t { autoWidth = 0x01, fixedWidth = 0x04, sortTip = 0x08 };
    uint32_t flags = 0;
    int minWidth = 0;
    int maxWidth = 0;  // 0 or less: none (16384)
    QString tooltip;
};

struct FlatHeaderItem {
    int width = 0;
    uint32_t format = 0;  // 0 left, 1 right, 2 centred; 0x0800 image; 0x4000 title
    int data = 0;         // the report control keeps the column definition here
    int image = -1;
    QString title;
};

class CFlatHeaderCtrl : public QWidget {
    Q_OBJECT
public:
    enum Property { spacing = 1, sortMarkSize = 2, fitMode = 7, tooltips = 6 };
    static constexpr int kNoMaximum = 16384;

    explicit CFlatHeaderCtrl(QWidget* parent = nullptr);
    ~CFlatHeaderCtrl() override;

    // Header items (index = header item index).
    int GetItemCount() const { return int(m_items.size()); }
    int InsertItem(int index, const FlatHeaderItem& item, int order);
    bool DeleteItem(int index);
    const FlatHeaderItem& GetItem(int index) const { return m_items.at(index); }
    bool SetItemWidth(int index, int width);
    void SetItemData(int index, int data) { m_items[index].data = data; }
    // Display order: position -> header item index.
    int OrderToIndex(int position) const;
    int IndexToOrder(int index) const;
    const QVector<int>& GetOrderArray() const { return m_order; }
    void SetOrderArray(const QVector<int>& order);
    // Left edge of the item in header coordinates (before scrolling).
    int ItemLeft(int index) const;
    int TotalWidth() const;

    bool SetHeaderProperty(int number, int value);
    int GetHeaderProperty(int number) const;
    bool SetItemEx(int index, const _HDITEMEX& ex);
    bool GetItemEx(int index, _HDITEMEX& ex) const;

    void SetSortColumn(int index, bool ascending);
    int GetSortColumn(bool* ascending = nullptr) const;

    // The header item dropped off the header by the last drag, -1 when the
    // last drag ended on the header.
    int GetDropResult() const { return m_droppedOff; }

    // Horizontal scroll offset shared with the list below.
    void SetOffset(int offset);
    int Offset() const { return m_offset; }

    // Hit test: header item under x (widget coordinates), -1 when none;
    // divider set when x is on the item's right divider.
    int HitTest(int x, bool* divider = nullptr) const;
    // The tooltip the header shows at x: empty when tooltips are off or the
    // item there has no tip.
    QString TipTextAt(int x) const;
    // Width the title of the item needs.
    int TitleWidth(int index) const;
    // The width a divider drag may give the item (minimum, maximum, fit mode).
    int ClampWidth(int index, int width) const;
    // Fit mode: re-lays out the items so that they share the client width.
    void FitToClient();

    QSize sizeHint() const override;

signals:
    void itemClicked(int index);
    void dividerDoubleClicked(int index);
    void itemResized(int index, int width);
    void dragBegan(int index);
    void dragEnded(int index, bool offHeader);

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

    void takeSystemColours();
    void paintItem(QPainter& p, int index, const QRect& rect) const;
    int dropPosition(int x) const;

    QVector<FlatHeaderItem> m_items;
    QVector<_HDITEMEX> m_itemsEx;
    QVector<int> m_order;
    int m_properties[8] = {0, 6, (8 << 16) | 8, 0, 0, 0, 0, 0};
    int m_sortColumn = -1;
    bool m_sortAscending = false;
    int m_offset = 0;

    // Mouse state.
    enum class Track { none, press, divider, drag };
    Track m_track = Track::none;
    int m_trackItem = -1;
    int m_trackStartX = 0;
    int m_trackStartWidth = 0;
    int m_droppedOff = -1;
    QPointer<CFHDragWnd> m_dragWnd;
    QPointer<CFHDropWnd> m_dropWnd;

    QColor m_crHighlight, m_crShadow, m_crFace, m_crText;
};

// The report control's header: a right click is reported to the control.
class CReportHeaderCtrl : public CFlatHeaderCtrl {
    Q_OBJECT
public:
    using CFlatHeaderCtrl::CFlatHeaderCtrl;
signals:
    void rightClicked(int index);

protected:
    void mousePressEvent(QMouseEvent* e) override;
};
