#pragma once
// CReportView: a view whose whole client area is one report control. Its
// initial update creates the control once with the view's style word; it
// listens to the control's notifications (OnNotify, for derived views), keeps
// the control covering its area and hands it the keyboard focus.
#include "reportctrl.h"

#include <QWidget>

class CReportView : public QWidget, public CReportListener {
    Q_OBJECT
public:
    explicit CReportView(uint32_t style = 0, QWidget* parent = nullptr);

    CReportCtrl& GetReportCtrl() { return *m_ctrl; }
    const CReportCtrl& GetReportCtrl() const { return *m_ctrl; }
    bool IsCreated() const { return m_created; }
    uint32_t GetStyleWord() const { return m_style; }

    // Creates the control (once), then calls OnInitialUpdate.
    void InitialUpdate();

    int notify(ReportNotify& record) final { return OnNotify(record); }

protected:
    virtual void OnInitialUpdate() {}
    // A non-zero answer means the view handled the event.
    virtual int OnNotify(ReportNotify&) { return 0; }

    void resizeEvent(QResizeEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;

private:
    uint32_t m_style;
    bool m_created = false;
    CReportCtrl* m_ctrl = nullptr;
};
