#pragma once
// CReportTipCtrl: a small top-level window that shows the whole text of a
// truncated cell over the cell (report style 0x2000). Where the platform can
// make windows translucent it fades in; moving the mouse out hides it.
#include <QBasicTimer>
#include <QWidget>

class CReportTipCtrl : public QWidget {
    Q_OBJECT
public:
    explicit CReportTipCtrl(QWidget* owner);

    // Shows text over the cell at cellGlobal (its text starting at textLeft
    // pixels into the cell) in the given font and alignment.
    void Show(const QRect& cellGlobal, const QString& text, const QFont& font, int textLeft);
    void Hide();
    const QString& text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent*) override;
    void timerEvent(QTimerEvent* e) override;
    void leaveEvent(QEvent*) override;
    void mousePressEvent(QMouseEvent*) override;

private:
    QString m_text;
    int m_textLeft = 0;
    int m_alpha = 0;
    QBasicTimer m_fade;
};
