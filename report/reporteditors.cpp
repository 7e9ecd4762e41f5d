#include "reporteditors.h"

#include "reportctrl.h"

#include <QAbstractItemView>
#include <QKeyEvent>

int reportClosingKey(const QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return RVK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return RVK_RETURN;
    case Qt::Key_Escape:
        return RVK_ESCAPE;
    default:
        return 0;
    }
}

namespace {
// Both editors want every key while they run: window shortcuts (Ctrl+F and
// the like) must not fire, and Tab must not move the focus on.
bool claimKeys(QEvent* e)
{
    if (e->type() == QEvent::ShortcutOverride) {
        e->accept();
        return true;
    }
    return false;
}
} // namespace

CReportEditCtrl::CReportEditCtrl(CReportCtrl* ctrl, int item, int column, QWidget* parent)
    : QLineEdit(parent), m_ctrl(ctrl), m_item(item), m_column(column)
{
    setFrame(false);
    setAttribute(Qt::WA_DeleteOnClose);
}

bool CReportEditCtrl::event(QEvent* e)
{
    if (claimKeys(e))
        return true;
    if (e->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(e);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QLineEdit::event(e);
}

void CReportEditCtrl::keyPressEvent(QKeyEvent* e)
{
    if (const int key = reportClosingKey(e)) {
        m_closingKey = key;
        finish();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void CReportEditCtrl::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    if (e->reason() != Qt::PopupFocusReason)
        finish();
}

void CReportEditCtrl::finish()
{
    if (m_done)
        return;
    m_done = true;
    ReportNotify record;
    record.from = this;
    record.code = RVN_ENDITEMEDIT;
    record.item = m_item;
    record.column = m_column;
    record.extra = m_ellipsis;
    record.editor = this;
    record.key = m_closingKey;
    record.text = text();
    record.hasText = true;
    if (m_ctrl) {
        // A closing key gives the focus back to the list; a focus that went
        // elsewhere stays there.
        if (hasFocus())
            m_ctrl->setFocus();
        m_ctrl->OnEditorClosed(record);
    } else {
        close();
    }
}

CReportComboCtrl::CReportComboCtrl(CReportCtrl* ctrl, int item, int column, QWidget* parent)
    : QComboBox(parent), m_ctrl(ctrl), m_item(item), m_column(column)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setEditable(false);
}

bool CReportComboCtrl::event(QEvent* e)
{
    if (claimKeys(e))
        return true;
    if (e->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(e);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QComboBox::event(e);
}

void CReportComboCtrl::keyPressEvent(QKeyEvent* e)
{
    if (const int key = reportClosingKey(e)) {
        m_closingKey = key;
        finish();
        return;
    }
    QComboBox::keyPressEvent(e);
}

void CReportComboCtrl::focusOutEvent(QFocusEvent* e)
{
    QComboBox::focusOutEvent(e);
    // Opening the drop-down list takes the focus to the popup: not an end.
    if (e->reason() != Qt::PopupFocusReason && !view()->isVisible())
        finish();
}

void CReportComboCtrl::finish()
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
    record.text = currentText();
    record.hasText = true;
    if (m_ctrl) {
        // A closing key gives the focus back to the list; a focus that went
        // elsewhere stays there.
        if (hasFocus())
            m_ctrl->setFocus();
        m_ctrl->OnEditorClosed(record);
    } else {
        close();
    }
}
