#pragma once
// A report control with three text columns and a listener that records the
// notifications it gets and answers them through a hook.
#include "reportctrl.h"

#include <QVector>

#include <functional>

struct RecordingListener : CReportListener {
    QVector<int> codes;
    std::function<int(ReportNotify&)> answer;
    int notify(ReportNotify& record) override
    {
        codes.append(record.code);
        return answer ? answer(record) : 0;
    }
};

inline void addTextColumns(CReportCtrl& ctrl, int count)
{
    for (int c = 0; c < count; ++c) {
        ReportColumnInfo info;
        info.format = RVCF_LEFT | RVCF_TEXT | RVCF_EX_TOOLTIP;
        info.title = QStringLiteral("Column %1").arg(c);
        info.width = 100;
        ctrl.AddColumn(c, info);
        ctrl.ShowColumn(c, c);
    }
}

// Appends an item with one text per column.
inline int addRow(CReportCtrl& ctrl, const QStringList& texts, quintptr data = 0)
{
    ReportItemInfo info;
    info.mask = RVIM_LPARAM;
    info.item = ctrl.GetItemCount();
    info.data = data;
    const int item = ctrl.InsertItem(info);
    for (int c = 0; c < texts.size(); ++c)
        ctrl.SetItemText(item, c, texts.at(c));
    return item;
}

// Column texts of the rows in display order.
inline QStringList rowTexts(const CReportCtrl& ctrl, int column)
{
    QStringList out;
    for (int r = 0; r < ctrl.GetRowCount(); ++r)
        out << ctrl.GetItemText(ctrl.GetItemFromRow(r), column);
    return out;
}
