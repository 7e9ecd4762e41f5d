#pragma once
// The two companion windows of a header drag: CFHDragWnd, a picture of the
// dragged header item that follows the mouse, and CFHDropWnd, a marker at the
// divider where the item would land.
#include <QPixmap>
#include <QWidget>

class CFHDragWnd : public QWidget {
    Q_OBJECT
public:
    explicit CFHDragWnd(const QPixmap& picture, QWidget* owner);
    // Centres the picture horizontally on the mouse, over the header.
    void Follow(const QPoint& global, int headerTopGlobal);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QPixmap m_picture;
};

class CFHDropWnd : public QWidget {
    Q_OBJECT
public:
    CFHDropWnd(int height, QWidget* owner);
    // Puts the marker on the divider at this global point.
    void MoveTo(const QPoint& global);

protected:
    void paintEvent(QPaintEvent*) override;
};
