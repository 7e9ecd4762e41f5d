#pragma once
// CNumberField: an edit for one unsigned 32-bit decimal number of the
// character sheet. It accepts only digits; a field with spin buttons steps
// its number within 0 ... 32767 by the buttons, the arrow keys and the page
// keys, although larger numbers can be typed.
#include <QAbstractSpinBox>

#include <cstdint>
#include <optional>

class CNumberField : public QAbstractSpinBox {
    Q_OBJECT
public:
    static constexpr uint32_t kStepMaximum = 32767;

    explicit CNumberField(bool steppable, QWidget* parent = nullptr);

    // Shows a number; this is not an edit, so edited() stays silent.
    void showValue(uint32_t value);
    // The typing in the field has been taken in: what it holds is no longer
    // its own to undo (Ctrl+Z then belongs to the document).
    void markTypingTakenIn();
    // The number typed; nothing when the field is empty or the number does not
    // fit 32 bits.
    std::optional<uint32_t> typedValue() const;
    bool isSteppable() const { return steppable_; }

    QValidator::State validate(QString& input, int& pos) const override;
    void stepBy(int steps) override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The user changed the text: typed, pasted, deleted or stepped.
    void edited();

protected:
    StepEnabled stepEnabled() const override;
    void wheelEvent(QWheelEvent* event) override;

private:
    bool steppable_;
    bool showing_ = false;
};
