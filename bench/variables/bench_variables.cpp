// Measures a variables page's list on 100,000 variables (or the count given):
// filling it from the list, sorting by each column both ways, filtering as
// the filter box is typed into and cleared, and painting one screen. The
// page's table: model, proxy and QTableView over the list as it stands.
// Run: bench_variables [-platform offscreen] [variables]
#include "dvar.h"
#include "editingdocument.h"
#include "gametext.h"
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
    const Figures table = measureTable(list, document);

    struct Line {
        const char* what;
        double ms;
    };
    std::vector<Line> lines{{"fill", table.fill}};
    const char* sortNames[3][2] = {{"sort name asc", "sort name desc"},
                                   {"sort type asc", "sort type desc"},
                                   {"sort value asc", "sort value desc"}};
    for (int c = 0; c < 3; ++c)
        for (int d = 0; d < 2; ++d)
            lines.push_back({sortNames[c][d], table.sort[c][d]});
    lines.push_back({"filter 10 keys", table.filter});
    lines.push_back({"paint one screen", table.paint});
    std::printf("%u variables\n", list.count());
    std::printf("%-18s %10s\n", "operation", "ms");
    for (const Line& l : lines)
        std::printf("%-18s %10.2f\n", l.what, l.ms);
    return 0;
}
