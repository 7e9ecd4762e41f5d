#pragma once
// Decides who gets Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y in the main window: a
// text field keeps them for its own text only while it holds typing that is
// still its own to undo (the user changed its text and the field can step
// back); otherwise the keys go to the window's Undo and Redo, whatever field
// has the focus. A line edit otherwise claims the keys for an empty undo
// history of its own, and the player's Ctrl+Z does nothing.
#include <QObject>

class QLineEdit;
class QWidget;

class CUndoKeyRouter : public QObject {
    Q_OBJECT
public:
    // Routes the keys for the widgets of window.
    explicit CUndoKeyRouter(QWidget& window);
    ~CUndoKeyRouter() override;

    // The line edit that holds focused's text: the widget itself, or the
    // one inside a spin box or an editable combo box; null for other widgets.
    static QLineEdit* textOf(QWidget* focused);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& window_;
};
