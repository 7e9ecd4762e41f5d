/*
 * Shows a cell's full text in a tooltip-style window laid over the cell. Show sizes the window,
 * starts it transparent and runs a timer that raises alpha by 10 every 10 ms until it is opaque;
 * Hide stops the timer. Leaving the window or clicking on it hides it.
 */
#include "reporttipctrl.h"

#include <QGuiApplication>
#include <QPainter>
#include <QTimerEvent>

#include <algorithm>

namespace {
constexpr int kFadeStep = 10;
constexpr int kFadeTickMs = 10;
}  // namespace

CReportTipCtrl::CReportTipCtrl(QWidget* owner) : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setMouseTracking(true);
}

void CReportTipCtrl::Show(const QRect& cellGlobal, const QString& text, const QFont& font, int textLeft)
{
    m_text = text;
    m_textLeft = textLeft;
    setFont(font);
    const QFontMetrics fm(font);
    // The width is the cell's, or the text plus its offset and 6 pixels if that is wider: cell 80,
    // offset 4 and text 120 give 130.
    const int width = std::max(cellGlobal.width(), textLeft + fm.horizontalAdvance(text) + 6);
    setGeometry(cellGlobal.left(), cellGlobal.top(), width, cellGlobal.height());
    // The fade needs window opacity, which not every platform has.
    const bool fade = QGuiApplication::platformName() != QLatin1String("offscreen")
        && QGuiApplication::platformName() != QLatin1String("minimal");
    // Platforms without a fade show the tip opaque at once.
    m_alpha = fade ? 0 : 255;
    setWindowOpacity(m_alpha / 255.0);
    show();
    update();
    if (fade)
        m_fade.start(kFadeTickMs, this);
}

void CReportTipCtrl::Hide()
{
    m_fade.stop();
    hide();
}

void CReportTipCtrl::timerEvent(QTimerEvent* e)
{
    if (e->timerId() != m_fade.timerId())
        return;
    m_alpha = std::min(255, m_alpha + kFadeStep);
    setWindowOpacity(m_alpha / 255.0);
    if (m_alpha >= 255)
        m_fade.stop();
}

void CReportTipCtrl::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::ToolTipBase));
    p.setPen(palette().color(QPalette::ToolTipText));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.drawText(rect().adjusted(m_textLeft, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, m_text);
}

void CReportTipCtrl::leaveEvent(QEvent*)
{
    Hide();
}

void CReportTipCtrl::mousePressEvent(QMouseEvent*)
{
    // A click meant for the cell below: get out of its way.
    Hide();
}
