#pragma once
// A square toggle button of a city page. Its label (the location's name and
// its state) is longer than one line, and QPushButton does not wrap text, so
// the button paints its own label word-wrapped and centred.
//
// Open and closed districts differ at a glance in three ways at once: a
// tint (bluish green or vermilion, a pair colour-blind eyes tell apart), a
// mark in the corner (a tick or a cross) and the state in words.
#include <QPushButton>

class CLocationButton : public QPushButton {
    Q_OBJECT
public:
    explicit CLocationButton(QWidget* parent = nullptr);

    // The side a button needs to show each of the labels with the font.
    static int sideFor(const QFont& font, const QStringList& labels);
    // The tint of an open or a closed district.
    static QColor stateColor(bool open);
    // The corner mark of an open or a closed district, side pixels square,
    // for the legend as for the buttons.
    static QPixmap stateMark(bool open, int side, qreal devicePixelRatio = 1.0);

protected:
    void paintEvent(QPaintEvent* event) override;
};
