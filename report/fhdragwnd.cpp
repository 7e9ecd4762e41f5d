/*
 * Draws the two floating windows of a header drag: a faded picture of the dragged item, placed by
 * its owner over the header, and a red marker of two arrows at the target divider. Both are
 * frameless tool-tip windows that pass input through and show without taking focus, so the header
 * keeps getting the mouse.
 */
#include "fhdragwnd.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr Qt::WindowFlags kFloating = Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput;
constexpr int kMarkerWidth = 9;
}  // namespace

CFHDragWnd::CFHDragWnd(const QPixmap& picture, QWidget* owner) : QWidget(owner, kFloating), m_picture(picture)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Sizes in device-independent pixels: a 2x grab of a 100x20 item is 200x40 physical, and
    // dividing by the ratio gives 100x20 again.
    resize(picture.size() / picture.devicePixelRatio());
}

void CFHDragWnd::Follow(const QPoint& global, int headerTopGlobal)
{
    move(global.x() - width() / 2, headerTopGlobal);
}

void CFHDragWnd::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setOpacity(0.8);
    p.drawPixmap(0, 0, m_picture);
    p.setOpacity(1.0);
    p.setPen(palette().color(QPalette::Shadow));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

CFHDropWnd::CFHDropWnd(int height, QWidget* owner) : QWidget(owner, kFloating)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground);
    // One arrow length is added above and below the header height so the arrows sit outside it;
    // MoveTo subtracts that length from y to match.
    resize(kMarkerWidth, height + 2 * kMarkerWidth);
}

void CFHDropWnd::MoveTo(const QPoint& global)
{
    move(global.x() - kMarkerWidth / 2, global.y() - kMarkerWidth);
}

void CFHDropWnd::paintEvent(QPaintEvent*)
{
    // Two arrows pointing at the divider, above and below the header.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(200, 0, 0));
    p.setPen(Qt::NoPen);
    const int w = width(), h = height(), a = kMarkerWidth;
    QPainterPath down;
    down.moveTo(0, 0);
    down.lineTo(w, 0);
    down.lineTo(w / 2.0, a);
    down.closeSubpath();
    QPainterPath up;
    up.moveTo(0, h);
    up.lineTo(w, h);
    up.lineTo(w / 2.0, h - a);
    up.closeSubpath();
    p.drawPath(down);
    p.drawPath(up);
}
