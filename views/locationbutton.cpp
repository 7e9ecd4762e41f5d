#include "locationbutton.h"

#include <QRegularExpression>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace {
// Room between the label and the button's edge.
constexpr int kPadding = 6;
constexpr int kLabelFlags = Qt::AlignCenter | Qt::TextWordWrap;
} // namespace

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
    for (const QString& label : labels) {
        while (metrics.boundingRect(QRect(0, 0, side - 2 * kPadding, 100000), kLabelFlags, label).height()
               > side - 2 * kPadding)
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
    const QRect area = rect().adjusted(kPadding, kPadding, -kPadding, -kPadding);
    style()->drawItemText(&painter, area, kLabelFlags, palette(), isEnabled(), label, QPalette::ButtonText);
}
