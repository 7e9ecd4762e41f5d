#pragma once
// The in-place editors of the report control. Each one closes on Tab, Enter
// or Escape (remembered as the closing key) or when it loses the focus
// (closing key Enter), reports its text to the control once as an end-edit
// record and then removes itself.
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>

class CReportCtrl;

// What both editors share, over the Qt widget they are: the cell they edit,
// the keys they claim, the closing key and the single end-edit record.
template <class Widget>
class CReportInPlaceEditor : public Widget {
public:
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
    CReportInPlaceEditor(CReportCtrl* ctrl, int item, int column, QWidget* parent);
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    // Sends the end-edit record, once, and hands the editor back to the
    // control (or closes it when the control is gone).
    void finish();
    // The text the end-edit record carries.
    virtual QString editedText() const = 0;

private:
    QPointer<CReportCtrl> m_ctrl;
    int m_item;
    int m_column;
    int m_closingKey = 13;
    bool m_done = false;
};

extern template class CReportInPlaceEditor<QLineEdit>;
extern template class CReportInPlaceEditor<QComboBox>;

class CReportEditCtrl : public CReportInPlaceEditor<QLineEdit> {
    Q_OBJECT
public:
    CReportEditCtrl(CReportCtrl* ctrl, int item, int column, QWidget* parent);

protected:
    void focusOutEvent(QFocusEvent* e) override;

private:
    QString editedText() const override { return text(); }
};

class CReportComboCtrl : public CReportInPlaceEditor<QComboBox> {
    Q_OBJECT
public:
    CReportComboCtrl(CReportCtrl* ctrl, int item, int column, QWidget* parent);

protected:
    void focusOutEvent(QFocusEvent* e) override;

private:
    QString editedText() const override { return currentText(); }
};

// The closing key of a key event: 9, 13 or 27, or 0 for any other key.
int reportClosingKey(const QKeyEvent* e);
