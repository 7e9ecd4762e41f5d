/*
 * Hosts a single report control that fills the view. InitialUpdate creates the control only once
 * but calls OnInitialUpdate every time. Resizes and focus are passed to the control once it
 * exists, and the kept style drops all bits above the low 16.
 */
#include "reportview.h"

#include <QFocusEvent>

CReportView::CReportView(uint32_t style, QWidget* parent) : QWidget(parent), m_style(style & 0xffff)
{
    setFocusPolicy(Qt::StrongFocus);
}

void CReportView::InitialUpdate()
{
    if (!m_created) {
        m_ctrl = new CReportCtrl(m_style, this);
        m_ctrl->SetListener(this);
        m_ctrl->setGeometry(rect());
        m_ctrl->show();
        m_created = true;
    }
    OnInitialUpdate();
}

void CReportView::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    if (m_ctrl)
        m_ctrl->setGeometry(rect());
}

void CReportView::focusInEvent(QFocusEvent* e)
{
    QWidget::focusInEvent(e);
    if (m_ctrl)
        m_ctrl->setFocus(e->reason());
}
