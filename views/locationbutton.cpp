#include "locationbutton.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRegularExpression>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace {
// Room between the label and the button's edge.
constexpr int kPadding = 6;
constexpr int kLabelFlags = Qt::AlignCenter | Qt::TextWordWrap;
// How much of the state's colour is laid over the button's own face: enough
// to see, little enough that the label keeps the palette's contrast.
constexpr int kTintAlpha = 70;

// The mark stands in a corner, as high as a line of the label.
int markSide(const QFontMetrics& metrics)
{
    return metrics.height();
}
}  // namespace

QColor CLocationButton::stateColor(bool open)
{
    // Bluish green and vermilion: the pair stays distinct with the common
    // kinds of colour blindness and differs in lightness as well.
    return open ? QColor(0x00, 0x9E, 0x73) : QColor(0xD5, 0x5E, 0x00);
}

QPixmap CLocationButton::stateMark(bool open, int side, qreal devicePixelRatio)
{
    QPixmap mark(QSize(side, side) * devicePixelRatio);
    mark.setDevicePixelRatio(devicePixelRatio);
    mark.fill(Qt::transparent);
    QPainter painter(&mark);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF disc(0.5, 0.5, side - 1.0, side - 1.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(stateColor(open));
    painter.drawEllipse(disc);
    // White on the saturated disc reads the same in light and dark palettes.
    QPen pen(Qt::white, qMax(1.5, side / 7.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const qreal s = side;
    if (open) {
        QPainterPath tick;
        tick.moveTo(s * 0.27, s * 0.52);
        tick.lineTo(s * 0.44, s * 0.69);
        tick.lineTo(s * 0.74, s * 0.33);
        painter.drawPath(tick);
    } else {
        painter.drawLine(QPointF(s * 0.32, s * 0.32), QPointF(s * 0.68, s * 0.68));
        painter.drawLine(QPointF(s * 0.68, s * 0.32), QPointF(s * 0.32, s * 0.68));
    }
    return mark;
}

CLocationButton::CLocationButton(QWidget* parent) : QPushButton(parent)
{
    setCheckable(true);
}

int CLocationButton::sideFor(const QFont& font, const QStringList& labels)
{
    const QFontMetrics metrics(font);
    // The forms gave each button 65 dialog units (a quarter of the average
    // character width across, an eighth of the line height down); the larger
    // of the two keeps it square.
    int side = qMax(metrics.averageCharWidth() * 65 / 4, metrics.height() * 65 / 8);
    for (const QString& label : labels)
        for (const QString& word : label.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
            side = qMax(side, metrics.horizontalAdvance(word) + 2 * kPadding + 4);
    // The label keeps clear of the mark's row at the top.
    const int markRow = markSide(metrics) + kPadding / 2;
    for (const QString& label : labels) {
        while (metrics.boundingRect(QRect(0, 0, side - 2 * kPadding, 100000), kLabelFlags, label).height()
               > side - 2 * kPadding - 2 * markRow)
            side += metrics.height();
    }
    return side;
}

void CLocationButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString label = option.text;
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);

    const bool open = isChecked();
    QColor tint = stateColor(open);
    tint.setAlpha(isEnabled() ? kTintAlpha : kTintAlpha / 2);
    const QRect face = rect().adjusted(3, 3, -3, -3);
    painter.fillRect(face, tint);
    const int side = markSide(fontMetrics());
    painter.drawPixmap(face.topLeft() + QPoint(kPadding / 2, kPadding / 2), stateMark(open, side, devicePixelRatio()));

    const int markRow = side + kPadding / 2;
    const QRect area = rect().adjusted(kPadding, kPadding + markRow, -kPadding, -kPadding - markRow);
    style()->drawItemText(&painter, area, kLabelFlags, palette(), isEnabled(), label, QPalette::ButtonText);
}
