#pragma once
// A square toggle button of a city page. Its label (the location's name and
// its state) is longer than one line, and QPushButton does not wrap text, so
// the button paints its own label word-wrapped and centred.
#include <QPushButton>

class CLocationButton : public QPushButton {
    Q_OBJECT
public:
    explicit CLocationButton(QWidget* parent = nullptr);

    // The side a button needs to show each of the labels with the font.
    static int sideFor(const QFont& font, const QStringList& labels);

protected:
    void paintEvent(QPaintEvent* event) override;
};
