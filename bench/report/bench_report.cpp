// Measures the report control against QTableView over QStandardItemModel with
// the same 100,000 items of three columns: filling, sorting by each column
// both ways, a find that wraps, and painting one screen.
// Run: bench_report [-platform offscreen] [items]
#include "reportctrl.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

struct Row {
    QString name, kind, value;
};

std::vector<Row> makeRows(int count)
{
    std::vector<Row> rows;
    rows.reserve(count);
    // Linear congruential generator with a fixed seed, so every run gets the same rows; shifting
    // out the low 8 bits drops the bits with the shortest periods.
    uint32_t x = 12345;
    for (int i = 0; i < count; ++i) {
        x = x * 1103515245u + 12345u;
        const uint32_t r = x >> 8;
        // Name gets r % 1000000 zero-padded to six digits, kind comes from the lowest bit, value
        // falls in -100000..99999.
        rows.push_back({QStringLiteral("переменная_%1").arg(r % 1000000, 6, 10, QLatin1Char('0')),
                        (r & 1) ? QStringLiteral("Строка") : QStringLiteral("Число"),
                        QString::number(int(r % 200000) - 100000)});
    }
    return rows;
}

// Returns the mean milliseconds per call over repeat calls.
double timeMs(const std::function<void()>& f, int repeat = 1)
{
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < repeat; ++i)
        f();
    return double(t.nsecsElapsed()) / 1e6 / repeat;
}

struct Result {
    const char* what;
    double report;
    double table;
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // QApplication removes the arguments it recognises, such as -platform offscreen, so the last
    // one left is the item count; no count or a non-number gives 0 and the default of 100000.
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[argc - 1]).toInt() : 0;
    const int items = count > 0 ? count : 100000;
    const std::vector<Row> rows = makeRows(items);
    // The text the find looks for is in one item only, before the start.
    const int target = items / 10;
    const int start = items / 2;
    const QString needle = QStringLiteral("единственная");
    std::vector<Result> results;

    CReportCtrl ctrl(RVS_SINGLESELECT | RVS_SHOWHGRID | RVS_SHOWVGRID | RVS_FOCUSSUBITEMS);
    ctrl.resize(800, 600);
    const char* titles[] = {"Имя", "Тип", "Значение"};
    for (int c = 0; c < 3; ++c) {
        ReportColumnInfo info;
        info.title = QString::fromUtf8(titles[c]);
        info.width = 250;
        ctrl.AddColumn(c, info);
        ctrl.ShowColumn(c, c);
    }
    QStandardItemModel model;
    model.setColumnCount(3);
    QTableView table;
    table.setModel(&model);
    table.resize(800, 600);
    // Sorting happens only through the explicit model.sort calls below.
    table.setSortingEnabled(false);

    const double fillReport = timeMs([&] {
        // Redraw stays off for the whole fill and is turned back on inside the timed part, so that
        // cost counts too.
        ctrl.SetRedraw(false);
        for (int i = 0; i < items; ++i) {
            ReportItemInfo info;
            info.mask = RVIM_TEXT | RVIM_LPARAM;
            info.item = i;
            info.column = 0;
            info.text = i == target ? needle : rows[i].name;
            info.data = quintptr(i);
            ctrl.InsertItem(info);
            ctrl.SetItemText(i, 1, rows[i].kind);
            ctrl.SetItemText(i, 2, rows[i].value);
        }
        ctrl.SetRedraw(true);
    });
    const double fillTable = timeMs([&] {
        for (int i = 0; i < items; ++i)
            model.appendRow({new QStandardItem(i == target ? needle : rows[i].name), new QStandardItem(rows[i].kind),
                             new QStandardItem(rows[i].value)});
    });
    results.push_back({"fill", fillReport, fillTable});

    static const char* sortNames[3][2] = {{"sort name asc", "sort name desc"},
                                          {"sort type asc", "sort type desc"},
                                          {"sort value asc", "sort value desc"}};
    // Each sort starts from the order the previous one left, and both widgets see the same
    // sequence of six sorts.
    for (int c = 0; c < 3; ++c) {
        for (int d = 0; d < 2; ++d) {
            const bool ascending = d == 0;
            const double r = timeMs([&] { ctrl.SortByColumn(c, ascending); });
            const double t = timeMs([&] { model.sort(c, ascending ? Qt::AscendingOrder : Qt::DescendingOrder); });
            results.push_back({sortNames[c][d], r, t});
        }
    }

    int foundReport = -2, foundTable = -1;
    const double findReport = timeMs([&] {
        ReportFindInfo find;
        find.flags = RVFI_TEXT | RVFI_PARTIAL | RVFI_WRAP;
        find.text = needle;
        foundReport = ctrl.FindItem(find, 0, start);
    });
    const double findTable = timeMs([&] {
        const QModelIndexList hits =
            model.match(model.index(start + 1, 0), Qt::DisplayRole, QStringLiteral("*") + needle + QStringLiteral("*"),
                        1, Qt::MatchWildcard | Qt::MatchWrap);
        // -1 when nothing matched.
        foundTable = hits.isEmpty() ? -1 : hits.first().row();
    });
    results.push_back({"find with wrap", findReport, findTable});

    // One image serves both widgets; each paint overwrites it.
    QImage image(800, 600, QImage::Format_ARGB32_Premultiplied);
    ctrl.verticalScrollBar()->setValue(items / 2);
    table.verticalScrollBar()->setValue(items / 2);
    // Both widgets paint once to warm their caches; then alternating rounds
    // of 20 paints each, keeping each side's best round, so that a busy
    // moment of the machine does not count against one side.
    ctrl.render(&image);
    table.render(&image);
    // Starting at 1e300 lets the first round set each minimum.
    double paintReport = 1e300, paintTable = 1e300;
    for (int round = 0; round < 5; ++round) {
        // Each value is the mean of 20 paints; the minimum over five rounds is kept.
        paintReport = std::min(paintReport, timeMs([&] { ctrl.render(&image); }, 20));
        paintTable = std::min(paintTable, timeMs([&] { table.render(&image); }, 20));
    }
    results.push_back({"paint one screen", paintReport, paintTable});

    std::printf("%d items of 3 columns (found: report item %d, table row %d)\n", items, foundReport, foundTable);
    std::printf("%-18s %14s %14s %8s\n", "operation", "report ms", "QTableView ms", "ratio");
    for (const Result& r : results)
        std::printf("%-18s %14.2f %14.2f %8.2f\n", r.what, r.report, r.table, r.report / r.table);
    return 0;
}
