#pragma once
// Shared definitions of the report list control: style bits, descriptors of
// columns, items and searches, and the notification record with its codes.
#include <QRect>
#include <QString>
#include <QtGlobal>

#include <cstdint>

class QWidget;

// Style bits of the report control (the low word of its style).
enum ReportStyle : uint32_t {
    RVS_SINGLESELECT = 0x0001,        // selecting a row deselects all others
    RVS_SHOWSELALWAYS = 0x0002,       // the selection stays painted without focus
    RVS_SHOWCOLORALWAYS = 0x0004,     // a cell's own text colour wins over the selection text colour
    RVS_SHOWCOLORALTERNATE = 0x0008,  // odd rows use colour-table entry 0 as background
    RVS_SHOWHGRID = 0x0010,           // horizontal grid lines; rows grow by 1 pixel
    RVS_SHOWVGRID = 0x0020,           // vertical grid lines at the right edge of every shown column
    RVS_NOSORT = 0x0080,              // a header click does not sort
    RVS_ALLOWCOLUMNREMOVAL = 0x0100,  // dragging a column off the header hides it
    RVS_SHOWEDITROW = 0x0200,         // the special row -1
    RVS_SHOWHGRIDEX = 0x0400,         // grid lines continue below the last row
    RVS_OWNERDATA = 0x0800,           // the owner keeps the data; rows are item indices
    RVS_FOCUSSUBITEMS = 0x1000,       // cell focus; typing edits the focus cell
    RVS_EXPANDSUBITEMS = 0x2000,      // a tip shows the full text of a truncated cell
    RVS_TREEVIEW = 0x4000,
    RVS_TREEMIXED = 0x8000,
    RVS_ALTBACKGROUND = 0x08000000,  // background is the alternative window colour
};

// Column definition format: low 16 bits header format, bits 16-23 the flat
// header's extended flags, bit 25 check-box room, bit 26 no focus or editing.
enum ReportColumnFormat : uint32_t {
    RVCF_LEFT = 0x0000,
    RVCF_RIGHT = 0x0001,
    RVCF_CENTER = 0x0002,
    RVCF_IMAGE = 0x0800,
    RVCF_TEXT = 0x4000,
    RVCF_EX_AUTOWIDTH = 0x00010000,
    RVCF_EX_FIXEDWIDTH = 0x00040000,
    RVCF_EX_TOOLTIP = 0x00080000,
    RVCF_SUBITEM_CHECK = 0x02000000,
    RVCF_SUBITEM_NOFOCUS = 0x04000000,
};

// Item state bits.
enum ReportItemState : uint32_t {
    RVIS_FOCUSED = 0x0001,
    RVIS_SELECTED = 0x0002,
    RVIS_BOLD = 0x0004,
    RVIS_READONLY = 0x0008,
    RVIS_KEPT = 0x0001 | 0x0002 | 0x0020 | 0x0040,  // changed only by the selection operations
};

// Mask bits of ReportItemInfo.
enum ReportItemMask : uint32_t {
    RVIM_TEXT = 0x0001,
    RVIM_TEXTCOLOR = 0x0002,
    RVIM_IMAGE = 0x0004,
    RVIM_CHECK = 0x0008,
    RVIM_BKCOLOR = 0x0010,
    RVIM_PREVIEW = 0x0020,
    RVIM_STATE = 0x0040,
    RVIM_LPARAM = 0x0080,
    RVIM_INDENT = 0x0100,
    RVIM_OVERLAY = 0x0200,
};

// Flags of ReportFindInfo.
enum ReportFindFlags : uint32_t {
    RVFI_TEXT = 0x0001,
    RVFI_PARTIAL = 0x0002,
    RVFI_IMAGE = 0x0004,
    RVFI_CHECK = 0x0008,
    RVFI_LPARAM = 0x0010,
    RVFI_WRAP = 0x0100,
    RVFI_UP = 0x0200,
};

// Notification codes; a non-zero answer means the listener handled the event.
enum ReportNotifyCode : int {
    RVN_ITEMCLICKED = -2049,
    RVN_ITEMDBCLICK = -2050,
    RVN_SELECTIONCHANGING = -2051,
    RVN_SELECTIONCHANGED = -2052,
    RVN_COLUMNCLICK = -2053,
    RVN_ITEMDELETED = -2055,
    RVN_BEGINITEMEDIT = -2057,
    RVN_ENDITEMEDIT = -2058,
    RVN_KEYDOWN = -2059,
    RVN_DIVIDERDBLCLICK = -2060,
    RVN_ITEMRCLICK = -2061,
    RVN_BUTTONCLICK = -2062,
    RVN_HEADERRCLICK = -2066,
};

// Keys as the editing protocol numbers them.
enum ReportKey : int {
    RVK_MOUSE = 1,
    RVK_BACK = 8,
    RVK_TAB = 9,
    RVK_RETURN = 13,
    RVK_ESCAPE = 27,
};

// Input and output of the item operations. The cell text is a Qt string;
// noText on input makes the cell text-less (it then reads back without text).
struct ReportItemInfo {
    uint32_t mask = 0;
    int item = 0;
    int column = 0;
    QString text;
    bool noText = false;
    int textMax = 256;  // output: the text is cut to textMax - 1 characters
    int textColor = -1;
    int image = -1;
    int check = -1;
    int bkColor = -1;
    int previewHeight = 0;
    int indent = -1;
    uint32_t state = 0;
    quintptr data = 0;
    int overlay = -1;  // the second image index
};

struct ReportColumnInfo {
    uint32_t format = RVCF_LEFT | RVCF_TEXT;
    int width = -1;  // -1: the default width 200
    int minWidth = 0;
    int maxWidth = 0;
    int image = -1;
    QString title;
};

struct ReportFindInfo {
    uint32_t flags = 0;
    QString text;
    int image = -1;
    int check = -1;
    quintptr data = 0;
};

// The record handed to the listener. Which fields a code uses: item and
// column for the item codes; editor, rect, key, text and data for the edit
// codes (the listener fills editor when it supplies its own editor).
struct ReportNotify {
    QWidget* from = nullptr;
    int code = 0;
    int item = -2;
    int column = -1;
    int extra = 0;  // ellipsis-button flag (end-edit), header item (header codes)
    QWidget* editor = nullptr;
    QRect rect;
    int key = 0;
    QString text;
    bool hasText = false;
    quintptr data = 0;
};

// The parent's side of the notification protocol. A plain interface rather
// than signals: the record is filled in both directions (a begin-edit
// listener hands back its editor) and the control needs exactly one answer,
// synchronously, before it decides whether to run its default.
class CReportListener {
public:
    virtual ~CReportListener() = default;
    virtual int notify(ReportNotify& record) = 0;
};

// The sort comparison installed with SetSortCallback: -1, 0 or 1.
using ReportSortCallback = int (*)(int itemA, int columnA, int itemB, int columnB, quintptr user);
