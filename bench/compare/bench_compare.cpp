// Compares two large generated saves and sets the time beside loading both;
// then times the variables filter per keystroke beside QSortFilterProxyModel
// on the same 100,000 names and values. Usage:
//   bench_compare [--map-mib N] [--vars V] [--dir DIR]
#include "dsave.h"
#include "gamecatalogue.h"
#include "rdosstrm.h"
#include "rsystem.h"
#include "samplegen/records.h"
#include "samplegen/save.h"
#include "savecompare.h"
#include "saveopen.h"
#include "variablefilter.h"

#include <QCoreApplication>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::unique_ptr<dSave> load(const std::string& path)
{
    // The catalogue is read once, on the first call, from the ini beside this program, and every
    // later load shares it.
    static const GameCatalogue catalogue = GameCatalogue::fromFile(programFolder() + "VeskSaveEditor.ini");
    rDosStream file;
    auto save = std::make_unique<dSave>(rPath(path.c_str()), 0);
    // Any failure to open or load ends the process with status 1, so no timing ever includes a
    // failed load; the generated files are then left behind.
    if (!openSaveFile(file, rPath(path.c_str()), *save) || !save->Load(file, catalogue)) {
        std::fprintf(stderr, "cannot load %s\n", path.c_str());
        std::exit(1);
    }
    return save;
}

void writeFile(const std::string& path, const samplegen::Save& save)
{
    // A failed write ends the process as well, before anything is timed.
    if (!samplegen::writeFile(path, samplegen::encode(save).bytes)) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(1);
    }
}

// The best of a few runs: the machine is shared.
template <typename F>
double best(int runs, F&& step)
{
    // The starting value is kept only when runs is 0 or less.
    double shortest = 1e9;
    for (int i = 0; i < runs; ++i) {
        const Clock::time_point start = Clock::now();
        step();
        shortest = std::min(shortest, secondsSince(start));
    }
    return shortest;
}

void benchDiff(size_t mapMiB, int vars, const std::string& dir)
{
    std::printf("generating two saves: %zu MiB map, %d variables each...\n", mapMiB, vars);
    samplegen::Save first = samplegen::largeSave(1, mapMiB, 3, vars, 4);
    samplegen::Save second = first;
    // The second save turns every 997th global variable into a number variable holding its index
    // and adds one local variable, so the compare has some changed and added entries to report.
    for (size_t i = 0; i < second.globalVars.size(); i += 997)
        second.globalVars[i] = samplegen::numberVariable(second.globalVars[i].name, int32_t(i));
    second.localVars.push_back(samplegen::numberVariable("zz_bench_added", 1));
    const std::string a = dir + "/bench_compare_a.sav", b = dir + "/bench_compare_b.sav";
    writeFile(a, first);
    writeFile(b, second);

    // The baseline runs the same two loads as the diff step; dividing the diff time by it leaves
    // the cost of compareSaves itself. Both saves are freed at the end of each lambda, so each run
    // starts without the previous run's saves in memory.
    const double loadBoth = best(3, [&] {
        auto x = load(a);
        auto y = load(b);
    });
    size_t found = 0;
    // found keeps the count from the last of the runs.
    const double diff = best(3, [&] {
        auto x = load(a);
        auto y = load(b);
        std::vector<SaveDifference> differences;
        rObject why;
        compareSaves(*x, *y, {}, differences, why);
        found = differences.size();
    });
    std::printf("load both:       %8.3f s\n", loadBoth);
    std::printf("diff (load+cmp): %8.3f s   %zu differences\n", diff, found);
    std::printf("ratio diff/load: %8.2f   (goal: at most 1.5)\n", diff / loadBoth);
    std::remove(a.c_str());
    std::remove(b.c_str());
}

void benchFilter(int rows)
{
    std::vector<QString> names, values;
    names.reserve(size_t(rows));
    values.reserve(size_t(rows));
    QStandardItemModel model(rows, 2);
    for (int i = 0; i < rows; ++i) {
        names.push_back(QStringLiteral("var_%1").arg(i, 6, 10, QLatin1Char('0')));
        // Every thousandth value is "Особый" and the others are "текст N", so the typed texts
        // match only a few rows while being checked against all of them.
        values.push_back(i % 1000 ? QStringLiteral("текст %1").arg(i) : QStringLiteral("Особый"));
        model.setItem(i, 0, new QStandardItem(names.back()));
        model.setItem(i, 1, new QStandardItem(values.back()));
    }
    // What the page keeps per variable: both texts folded once.
    std::vector<QString> foldedNames, foldedValues;
    // Folding happens once, outside the timed lambdas, so the timings below cover matching only.
    for (int i = 0; i < rows; ++i) {
        foldedNames.push_back(VariableFilter::folded(names[size_t(i)]));
        foldedValues.push_back(VariableFilter::folded(values[size_t(i)]));
    }
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&model);
    // A key column of -1 makes the proxy test every column, so both the name and the value can
    // match, as with VariableFilter.
    proxy.setFilterKeyColumn(-1);
    proxy.setFilterCaseSensitivity(Qt::CaseInsensitive);

    const QString typed = QStringLiteral("ОСОБ*");
    const QString typed2 = QStringLiteral("var_0999");
    int ours = 0, theirs = 0;
    auto ourKeystrokes = [&](const QString& text) {
        // Each prefix text.left(k) stands for one keystroke; after the loop, ours holds the count
        // for the full text.
        for (int k = 1; k <= text.size(); ++k) {
            const VariableFilter filter(text.left(k));
            ours = 0;
            for (int i = 0; i < rows; ++i)
                ours += filter.matches(foldedNames[size_t(i)], foldedValues[size_t(i)]);
        }
    };
    // As the page types on: a text that only grows looks at the rows that
    // passed the keystroke before.
    int narrowed = 0;
    auto ourNarrowingKeystrokes = [&](const QString& text) {
        // Starts from every row index; each keystroke keeps only the rows that matched. This is
        // valid only because each prefix extends the one before.
        std::vector<int> passed(static_cast<size_t>(rows));
        for (int i = 0; i < rows; ++i)
            passed[size_t(i)] = i;
        for (int k = 1; k <= text.size(); ++k) {
            const VariableFilter filter(text.left(k));
            std::vector<int> next;
            for (int i : passed)
                if (filter.matches(foldedNames[size_t(i)], foldedValues[size_t(i)]))
                    next.push_back(i);
            passed.swap(next);
        }
        narrowed = int(passed.size());
    };
    auto proxyKeystrokes = [&](const QString& text) {
        for (int k = 1; k <= text.size(); ++k) {
            // The stars around the text make the wildcard match anywhere in a cell, like a search
            // box.
            proxy.setFilterWildcard(QLatin1Char('*') + text.left(k) + QLatin1Char('*'));
            theirs = proxy.rowCount();
        }
    };
    // Dividing by the number of characters typed gives the time per keystroke: 5 for "ОСОБ*" plus
    // 8 for "var_0999" is 13.
    const int keys = int(typed.size() + typed2.size());
    const double oursTime = best(3,
                                 [&] {
                                     ourKeystrokes(typed);
                                     ourKeystrokes(typed2);
                                 })
        / keys;
    const double proxyTime = best(3,
                                  [&] {
                                      proxyKeystrokes(typed);
                                      proxyKeystrokes(typed2);
                                  })
        / keys;
    const double narrowingTime = best(3,
                                      [&] {
                                          ourNarrowingKeystrokes(typed);
                                          ourNarrowingKeystrokes(typed2);
                                      })
        / keys;
    std::printf("filter, %d rows, per keystroke (matching only):\n", rows);
    std::printf("  VariableFilter:        %8.3f ms  (%d rows pass at the end)\n", oursTime * 1000, ours);
    std::printf("  QSortFilterProxyModel: %8.3f ms  (%d rows pass at the end)\n", proxyTime * 1000, theirs);
    std::printf("  VariableFilter typing on (rows that passed the key before): %8.3f ms  (%d rows pass)\n",
                narrowingTime * 1000, narrowed);
    std::printf("  ratio ours/proxy:      %8.2f   (a frame is 16.7 ms)\n", oursTime / proxyTime);
    std::printf("  ratio typing on/proxy: %8.2f\n", narrowingTime / proxyTime);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    size_t mapMiB = 64;
    int vars = 100000;
    std::string dir = "/tmp";
    // Options are read in pairs; an unknown option is skipped with its value, and a lone last
    // argument is ignored. atoi gives 0 for a value that is not a number.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--map-mib"))
            mapMiB = size_t(std::atoi(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--vars"))
            vars = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--dir"))
            dir = argv[i + 1];
    }
    benchDiff(mapMiB, vars, dir);
    // The variable count of each save also serves as the number of filter rows.
    benchFilter(vars);
    return 0;
}
