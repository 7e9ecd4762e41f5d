#include "reporteditors.h"

#include "reportctrl.h"

#include <QAbstractItemView>
#include <QKeyEvent>

int reportClosingKey(const QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return RVK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return RVK_RETURN;
    case Qt::Key_Escape: return RVK_ESCAPE;
    default: return 0;
    }
}

template <class Widget>
CReportInPlaceEditor<Widget>::CReportInPlaceEditor(CReportCtrl* ctrl, int item, int column, QWidget* parent)
    : Widget(parent), m_ctrl(ctrl), m_item(item), m_column(column)
{
    this->setAttribute(Qt::WA_DeleteOnClose);
}

template <class Widget>
bool CReportInPlaceEditor<Widget>::event(QEvent* e)
{
    // The editor wants every key while it runs: window shortcuts (Ctrl+F and
    // the like) must not fire, and Tab must not move the focus on. Save is
    // the exception: the user expects it to work while typing, and the save
    // ends the edit first so that the typed text is saved with the rest.
    if (e->type() == QEvent::ShortcutOverride) {
        if (static_cast<QKeyEvent*>(e)->matches(QKeySequence::Save))
            return Widget::event(e);
        e->accept();
        return true;
    }
    if (e->type() == QEvent::KeyPress) {
        // An editor out of sight takes no key (its list ends it when hidden).
        if (!this->isVisible() && this->window()->isVisible()) {
            e->ignore();
            return true;
        }
        auto* key = static_cast<QKeyEvent*>(e);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return Widget::event(e);
}

template <class Widget>
void CReportInPlaceEditor<Widget>::keyPressEvent(QKeyEvent* e)
{
    if (const int key = reportClosingKey(e)) {
        m_closingKey = key;
        finish();
        return;
    }
    Widget::keyPressEvent(e);
}

template <class Widget>
void CReportInPlaceEditor<Widget>::finish()
{
    if (m_done)
        return;
    m_done = true;
    ReportNotify record;
    record.from = this;
    record.code = RVN_ENDITEMEDIT;
    record.item = m_item;
    record.column = m_column;
    record.editor = this;
    record.key = m_closingKey;
    record.text = editedText();
    record.hasText = true;
    if (m_ctrl) {
        // A closing key gives the focus back to the list; a focus that went
        // elsewhere stays there.
        if (this->hasFocus())
            m_ctrl->setFocus();
        m_ctrl->OnEditorClosed(record);
    } else {
        this->close();
    }
}

template class CReportInPlaceEditor<QLineEdit>;
template class CReportInPlaceEditor<QComboBox>;

CReportEditCtrl::CReportEditCtrl(CReportCtrl* ctrl, int item, int column, QWidget* parent)
    : CReportInPlaceEditor(ctrl, item, column, parent)
{
    setFrame(false);
}

void CReportEditCtrl::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    if (e->reason() != Qt::PopupFocusReason)
        finish();
}

CReportComboCtrl::CReportComboCtrl(CReportCtrl* ctrl, int item, int column, QWidget* parent)
    : CReportInPlaceEditor(ctrl, item, column, parent)
{
    setEditable(false);
}

void CReportComboCtrl::focusOutEvent(QFocusEvent* e)
{
    QComboBox::focusOutEvent(e);
    // Opening the drop-down list takes the focus to the popup: not an end.
    if (e->reason() != Qt::PopupFocusReason && !view()->isVisible())
        finish();
}
