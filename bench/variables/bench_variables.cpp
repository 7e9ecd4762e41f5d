// Measures a variables page's list on 100,000 variables (or the count given):
// filling it from the list, sorting by each column both ways, filtering as
// the filter box is typed into and cleared, and painting one screen. The
// page's table (model, proxy and QTableView) is measured against the former
// owner-drawn report control driven as the page drove it.
// Run: bench_variables [-platform offscreen] [variables]
#include "dvar.h"
#include "editingdocument.h"
#include "gametext.h"
#include "reportctrl.h"
#include "variablefilter.h"
#include "variablelistpage.h"
#include "variablestable.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QImage>
#include <QScrollBar>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

double timeMs(const std::function<void()>& f, int repeat = 1)
{
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < repeat; ++i)
        f();
    return double(t.nsecsElapsed()) / 1e6 / repeat;
}

// Every other variable a number; a thousandth hold a Russian word the filter
// looks for.
void fillList(dVarList& list, int count)
{
    uint32_t x = 12345;
    for (int i = 0; i < count; ++i) {
        x = x * 1103515245u + 12345u;
        const uint32_t r = x >> 8;
        const rString name = rString::printf("var_%06d", i);
        rString value;
        qtToGame(i % 1000 ? QStringLiteral("текст %1").arg(r % 5000) : QStringLiteral("Особый"), value);
        auto* var = (r & 1)
            ? new dVar(name.c_str(), dVar::number, rString::printf("%d", int(r % 200000) - 100000).c_str())
            : new dVar(name.c_str(), dVar::string, value.c_str());
        if (!list.insert(var))
            delete var;
    }
}

// The filter typed one key at a time, then taken back to nothing.
QStringList typing()
{
    QStringList steps;
    const QString typed = QStringLiteral("var_0999");
    for (int i = 1; i <= typed.size(); ++i)
        steps << typed.left(i);
    steps << QStringLiteral("особ*") << QString();
    return steps;
}

struct Figures {
    double fill = 0, sort[3][2] = {}, filter = 0, paint = 0;
};

// The former control, driven as the variables page drove it: each item's
// three texts, the page's comparison, the filter's folded texts made when
// first needed.
struct ReportSide {
    dVarList& list;
    CReportCtrl ctrl{RVS_SHOWSELALWAYS | RVS_SHOWHGRID | RVS_SHOWVGRID | RVS_FOCUSSUBITEMS};
    std::vector<std::pair<QString, QString>> folded;
    std::vector<char> ready;

    explicit ReportSide(dVarList& l) : list(l)
    {
        ctrl.resize(800, 600);
        const char* titles[] = {"Имя", "Тип", "Значение"};
        const int widths[] = {450, 80, 250};
        for (int c = 0; c < 3; ++c) {
            ReportColumnInfo info;
            info.title = QString::fromUtf8(titles[c]);
            info.format = RVCF_TEXT | RVCF_EX_TOOLTIP | (c == 2 ? RVCF_RIGHT : RVCF_LEFT);
            info.width = -1;
            ctrl.AddColumn(c, info);
            ctrl.SetColumnWidth(c, widths[c]);
            ctrl.ShowColumn(c, c);
        }
        ctrl.SetSortCallback(&ReportSide::compare, quintptr(&ctrl));
    }

    static int compare(int itemA, int columnA, int itemB, int columnB, quintptr user)
    {
        const auto* ctrl = reinterpret_cast<const CReportCtrl*>(user);
        if (columnA == 2 && columnB == 2) {
            const auto* a = reinterpret_cast<const dVar*>(ctrl->GetItemData(itemA));
            const auto* b = reinterpret_cast<const dVar*>(ctrl->GetItemData(itemB));
            if (a->isNumber() != b->isNumber())
                return a->isNumber() ? -1 : 1;
            if (a->isNumber())
                return a->value < b->value ? -1 : a->value > b->value ? 1 : 0;
        }
        rString a, b;
        qtToGame(ctrl->GetItemText(itemA, columnA), a);
        qtToGame(ctrl->GetItemText(itemB, columnB), b);
        const int r = a.compareNoCase(b.c_str());
        return r < 0 ? -1 : r > 0 ? 1 : 0;
    }

    void fill()
    {
        ctrl.SetRedraw(false);
        for (uint32_t i = 0; i < list.count(); ++i) {
            dVar* var = list.at(i);
            ReportItemInfo info;
            info.mask = RVIM_LPARAM;
            info.item = int(i);
            info.data = quintptr(var);
            const int item = ctrl.InsertItem(info);
            ctrl.SetItemText(item, 0, gameToQt(var->name));
            ctrl.SetItemText(item, 1, var->isNumber() ? QStringLiteral("Число") : QStringLiteral("Строка"));
            ctrl.SetItemText(item, 2, gameToQt(var->valueText));
        }
        ctrl.SetRedraw(true);
        folded.assign(list.count(), {});
        ready.assign(list.count(), 0);
    }

    void filter(const QString& text)
    {
        const VariableFilter pattern(text);
        if (pattern.passesAll()) {
            ctrl.SetShownItems([](int) { return true; });
            return;
        }
        ctrl.SetShownItems([&](int item) {
            if (!ready[size_t(item)]) {
                const auto* var = reinterpret_cast<const dVar*>(ctrl.GetItemData(item));
                folded[size_t(item)] = {VariableFilter::folded(gameToQt(var->name)),
                                        VariableFilter::folded(gameToQt(var->valueText))};
                ready[size_t(item)] = 1;
            }
            return pattern.matches(folded[size_t(item)].first, folded[size_t(item)].second);
        });
    }
};

Figures measureReport(dVarList& list)
{
    Figures f;
    ReportSide side(list);
    f.fill = timeMs([&] { side.fill(); });
    for (int c = 0; c < 3; ++c)
        for (int d = 0; d < 2; ++d)
            f.sort[c][d] = timeMs([&] { side.ctrl.SortByColumn(c, d == 0); });
    side.ctrl.SortByColumn(0, true);
    f.filter = timeMs([&] {
        for (const QString& step : typing())
            side.filter(step);
    });
    QImage image(800, 600, QImage::Format_ARGB32_Premultiplied);
    side.ctrl.verticalScrollBar()->setValue(int(list.count()) / 2);
    side.ctrl.render(&image);
    f.paint = 1e300;
    for (int round = 0; round < 5; ++round)
        f.paint = std::min(f.paint, timeMs([&] { side.ctrl.render(&image); }, 20));
    return f;
}

Figures measureTable(dVarList& list, CEditingDocument& document)
{
    Figures f;
    CVariableListPage page(list, document);
    page.resize(800, 640);
    f.fill = timeMs([&] { page.initialUpdate(); });
    QHeaderView* header = page.view()->horizontalHeader();
    for (int c = 0; c < 3; ++c)
        for (int d = 0; d < 2; ++d)
            f.sort[c][d] =
                timeMs([&] { header->setSortIndicator(c, d == 0 ? Qt::AscendingOrder : Qt::DescendingOrder); });
    header->setSortIndicator(0, Qt::AscendingOrder);
    f.filter = timeMs([&] {
        for (const QString& step : typing())
            page.SetFilterText(step);
    });
    QImage image(800, 600, QImage::Format_ARGB32_Premultiplied);
    page.view()->verticalScrollBar()->setValue(int(list.count()) / 2);
    page.view()->render(&image);
    f.paint = 1e300;
    for (int round = 0; round < 5; ++round)
        f.paint = std::min(f.paint, timeMs([&] { page.view()->render(&image); }, 20));
    return f;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int given = argc > 1 ? QString::fromLocal8Bit(argv[argc - 1]).toInt() : 0;
    const int count = given > 0 ? given : 100000;
    dVarList list;
    fillList(list, count);
    CEditingDocument document{GameCatalogue()};

    const Figures report = measureReport(list);
    const Figures table = measureTable(list, document);

    struct Line {
        const char* what;
        double report, table;
    };
    std::vector<Line> lines{{"fill", report.fill, table.fill}};
    const char* sortNames[3][2] = {{"sort name asc", "sort name desc"},
                                   {"sort type asc", "sort type desc"},
                                   {"sort value asc", "sort value desc"}};
    for (int c = 0; c < 3; ++c)
        for (int d = 0; d < 2; ++d)
            lines.push_back({sortNames[c][d], report.sort[c][d], table.sort[c][d]});
    lines.push_back({"filter 10 keys", report.filter, table.filter});
    lines.push_back({"paint one screen", report.paint, table.paint});
    std::printf("%u variables\n", list.count());
    std::printf("%-18s %12s %12s %8s\n", "operation", "report ms", "table ms", "ratio");
    for (const Line& l : lines)
        std::printf("%-18s %12.2f %12.2f %8.2f\n", l.what, l.report, l.table, l.table / l.report);
    return 0;
}
