/*
 * Implements a digits-only field over the spin box's line edit. The page learns of changes through
 * edited(), which is raised for every text change except those made by showValue. Stepping clamps
 * to 0 ... kStepMaximum and treats an empty or too large text as 0.
 */
#include "numberfield.h"

#include <QLineEdit>
#include <QWheelEvent>

#include <algorithm>

CNumberField::CNumberField(bool steppable, QWidget* parent) : QAbstractSpinBox(parent), steppable_(steppable)
{
    setButtonSymbols(steppable ? UpDownArrows : NoButtons);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The page reads the text itself on every change.
    setKeyboardTracking(false);
    // The wheel over an unfocused field scrolls the page instead of stepping.
    setFocusPolicy(Qt::StrongFocus);
    connect(lineEdit(), &QLineEdit::textChanged, this, [this] {
        if (!showing_)
            emit edited();
    });
}

void CNumberField::showValue(uint32_t value)
{
    const QString text = QString::number(value);
    // Skipping an unchanged text keeps the cursor and the line edit's own undo intact.
    if (lineEdit()->text() == text)
        return;
    showing_ = true;
    lineEdit()->setText(text);
    showing_ = false;
}

void CNumberField::markTypingTakenIn()
{
    lineEdit()->setModified(false);
}

std::optional<uint32_t> CNumberField::typedValue() const
{
    bool ok = false;
    const qulonglong value = lineEdit()->text().toULongLong(&ok);
    // An empty text fails toULongLong; "4294967296" parses but exceeds UINT32_MAX. Both give
    // nothing.
    if (!ok || value > UINT32_MAX)
        return std::nullopt;
    return uint32_t(value);
}

QValidator::State CNumberField::validate(QString& input, int&) const
{
    for (const QChar c : input)
        if (c < u'0' || c > u'9')
            return QValidator::Invalid;
    // An empty input passes too, so the field can be cleared while typing.
    return QValidator::Acceptable;
}

void CNumberField::stepBy(int steps)
{
    if (!steppable_)
        return;
    // Summing in 64 bits lets 0 - 1 reach -1 and clamp to 0; a typed 40000 + 1 clamps to 32767.
    // setText raises edited() because showing_ is clear.
    const int64_t value = int64_t(typedValue().value_or(0)) + steps;
    lineEdit()->setText(QString::number(std::clamp<int64_t>(value, 0, kStepMaximum)));
    selectAll();
}

QAbstractSpinBox::StepEnabled CNumberField::stepEnabled() const
{
    if (!steppable_ || isReadOnly())
        return StepNone;
    const uint32_t value = typedValue().value_or(0);
    StepEnabled enabled = StepNone;
    if (value < kStepMaximum)
        enabled |= StepUpEnabled;
    if (value > 0)
        enabled |= StepDownEnabled;
    return enabled;
}

void CNumberField::wheelEvent(QWheelEvent* event)
{
    if (hasFocus())
        QAbstractSpinBox::wheelEvent(event);
    else
        event->ignore();
}

// The base class measures an empty text; make room for the widest number.
QSize CNumberField::sizeHint() const
{
    QSize size = QAbstractSpinBox::sizeHint();
    size.rwidth() += fontMetrics().horizontalAdvance(QStringLiteral("4294967295"));
    return size;
}

QSize CNumberField::minimumSizeHint() const
{
    // Equal to sizeHint, so a layout never squeezes the field below the widest number.
    return sizeHint();
}
