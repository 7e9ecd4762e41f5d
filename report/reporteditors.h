#pragma once
// The in-place editors of the report control. Each one closes on Tab, Enter
// or Escape (remembered as the closing key) or when it loses the focus
// (closing key Enter), reports its text to the control once as an end-edit
// record and then removes itself.
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>

class CReportCtrl;
struct ReportNotify;

class CReportEditCtrl : public QLineEdit {
    Q_OBJECT
public:
    CReportEditCtrl(CReportCtrl* ctrl, int item, int column, QWidget* parent);
    int item() const { return m_item; }
    int column() const { return m_column; }
    int closingKey() const { return m_closingKey; }
    // Closes the editor with this closing key (the control ends an edit).
    void Finish(int key)
    {
        m_closingKey = key;
        finish();
    }

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void finish();

    QPointer<CReportCtrl> m_ctrl;
    int m_item;
    int m_column;
    bool m_ellipsis = false;
    int m_closingKey = 13;
    bool m_done = false;
};

class CReportComboCtrl : public QComboBox {
    Q_OBJECT
public:
    CReportComboCtrl(CReportCtrl* ctrl, int item, int column, QWidget* parent);
    int item() const { return m_item; }
    int column() const { return m_column; }
    int closingKey() const { return m_closingKey; }
    // Closes the editor with this closing key (the control ends an edit).
    void Finish(int key)
    {
        m_closingKey = key;
        finish();
    }

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void finish();

    QPointer<CReportCtrl> m_ctrl;
    int m_item;
    int m_column;
    int m_closingKey = 13;
    bool m_done = false;
};

// The closing key of a key event: 9, 13 or 27, or 0 for any other key.
int reportClosingKey(const QKeyEvent* e);
