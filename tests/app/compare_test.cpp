// The compare window: File > Compare with… and Compare with backup list what
// differs from the open save, grouped and filterable, follow the open save's
// edits, and take the user to the page and row of a difference.
#include "backuphistory.h"
#include "comparewindow.h"
#include "differencemodel.h"
#include "dsave.h"
#include "editorsuite.h"
#include "gametext.h"
#include "savedifftext.h"
#include "savefile.h"
#include "shippedcatalogue.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QStatusBar>
#include <QTabWidget>
#include <QTreeView>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

dVar* firstNumber(dVarList& list)
{
    for (uint32_t i = 0; i < list.count(); ++i)
        if (list.at(i)->isNumber())
            return list.at(i);
    return nullptr;
}

QStringList linesOf(const std::vector<SaveDifference>& differences)
{
    QStringList lines;
    for (const SaveDifference& d : differences)
        lines << differenceLine(d);
    return lines;
}

// The rows under each area of the window's tree, as "Area (n)".
QStringList areaRows(const CCompareWindow& window)
{
    QStringList rows;
    QAbstractItemModel* model = window.view()->model();
    for (int row = 0; row < model->rowCount(); ++row)
        rows << model->index(row, 0).data().toString();
    return rows;
}

// The row of the tree whose place column reads place.
QModelIndex rowOf(const CCompareWindow& window, const QString& place)
{
    QAbstractItemModel* model = window.view()->model();
    const QModelIndexList found =
        model->match(model->index(0, 0), Qt::DisplayRole, place, 1, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? QModelIndex() : found.first();
}

}  // namespace

class CompareWindowTest : public EditorSuite {
    Q_OBJECT

    std::string path;       // the open save
    std::string otherPath;  // the same save with three changes
    QString globalName;
    int32_t globalValue = 0;
    QString personName;
    QStringList errors;

    CCompareWindow* window() { return manager->compareWindow(); }

private slots:
    void init()
    {
        dir = std::make_unique<ScratchDir>();
        path = dir->file("slot.sav");
        otherPath = dir->file("other.sav");
        writeSaveFile(path, 21, 1'600'000'000, aryanEastOptions());
        // The other save: more money, another value of a global variable and
        // a local variable of its own.
        std::unique_ptr<dSave> other = readModel(path);
        QVERIFY(other);
        other->character(0)->money += 100;
        dVar* global = firstNumber(other->globalVars);
        QVERIFY(global);
        globalName = gameToQt(global->name);
        globalValue = global->value;
        global->setValue(global->value + 7);
        QVERIFY(other->localVars.insert(new dVar("zz_only_there", dVar::number, "12")));
        personName = gameToQt(other->character(0)->name);
        QVERIFY(saveToFile(*other, rPath(otherPath.c_str()), SaveOptions{false}));

        wireEditor();
        errors.clear();
        manager->reportError = [this](const QString& text, const QString& reason) { errors << text + "|" + reason; };
        QVERIFY(manager->OpenDocumentFile(qs(path)) == doc.get());
    }

    void cleanup()
    {
        delete window();
        unwireEditor();
    }

    void listsTheDifferencesGroupedByArea()
    {
        QVERIFY(frame->commands().compareWith->isEnabled());
        manager->promptCompareFile = [this](QString& fileName) {
            fileName = qs(otherPath);
            return true;
        };
        frame->commands().compareWith->trigger();
        QVERIFY(window());
        QVERIFY(errors.isEmpty());
        // The other save is the first side: what only it has was "removed".
        const QStringList lines = linesOf(window()->differences());
        QCOMPARE(lines.size(), 3);
        QVERIFY2(lines.filter(personName + ".money: ").size() == 1, qPrintable(lines.join('\n')));
        QVERIFY(
            lines.contains(QStringLiteral("global.%1: %2 → %3").arg(globalName).arg(globalValue + 7).arg(globalValue)));
        QVERIFY(lines.contains(QStringLiteral("- local.zz_only_there = 12")));
        // A resave of the same data carries the same blocks: no difference there.
        QCOMPARE(areaRows(*window()),
                 QStringList({CDifferenceModel::areaTitle(DiffArea::character) + " (1)",
                              CDifferenceModel::areaTitle(DiffArea::localVariables) + " (1)",
                              CDifferenceModel::areaTitle(DiffArea::globalVariables) + " (1)"}));
        const QModelIndex removed = rowOf(*window(), "zz_only_there");
        QVERIFY(removed.isValid());
        QCOMPARE(removed.siblingAtColumn(CDifferenceModel::kindColumn).data().toString(), QStringLiteral("удалено"));
        QCOMPARE(removed.siblingAtColumn(CDifferenceModel::firstColumn).data().toString(), QStringLiteral("12"));
        QCOMPARE(removed.siblingAtColumn(CDifferenceModel::secondColumn).data().toString(), QStringLiteral("—"));
        QCOMPARE(window()->view()->model()->headerData(CDifferenceModel::firstColumn, Qt::Horizontal).toString(),
                 QStringLiteral("other.sav"));
    }

    void filtersAsYouType()
    {
        QVERIFY(manager->compareWith(qs(otherPath)));
        QLineEdit* filter = window()->filterEdit();
        QTest::keyClicks(filter, "ZZ_ONLY");  // letter case aside
        QCOMPARE(window()->shownCount(), 1);
        QCOMPARE(window()->summary()->text(), QStringLiteral("Различий: 1 из 3"));
        filter->setText("*only*there");
        QCOMPARE(window()->shownCount(), 1);
        // An area's name lets all of its differences through.
        filter->setText(CDifferenceModel::areaTitle(DiffArea::globalVariables).left(6));
        QCOMPARE(window()->shownCount(), 1);
        QCOMPARE(areaRows(*window()).size(), 1);
        filter->setText("no such thing");
        QCOMPARE(window()->shownCount(), 0);
        // Odd filters neither crash nor hang.
        for (const QString& odd :
             {QString(4000, QLatin1Char('*')), QStringLiteral("?*?*[("), QStringLiteral("漢字 ✓")}) {
            filter->setText(odd);
            QVERIFY(window()->shownCount() <= 3);
        }
        // Signs of regular expressions are plain text.
        filter->setText("zz_only_there (");
        QCOMPARE(window()->shownCount(), 0);
        filter->setText("zz.only");
        QCOMPARE(window()->shownCount(), 0);
        QTest::keyClick(filter, Qt::Key_Escape);
        QCOMPARE(filter->text(), QString());
        QCOMPARE(window()->shownCount(), 3);
    }

    void followsTheEditsOfTheOpenSave()
    {
        QVERIFY(manager->compareWith(qs(otherPath)));
        // The global variable set to the other save's value: no longer a difference.
        dVar* global = firstNumber(doc->save()->globalVars);
        doc->setVariableValue(doc->save()->globalVars, *global, rString::printf("%d", globalValue + 7));
        // A new local variable that the other save lacks.
        QVERIFY(doc->addVariable(doc->save()->localVars).changed());
        QTRY_VERIFY(linesOf(window()->differences()).filter("global.").isEmpty());
        QCOMPARE(window()->differences().size(), size_t(3));
        QStringList lines = linesOf(window()->differences());
        QVERIFY2(lines.filter("+ local.new_variable_0001").size() == 1, qPrintable(lines.join(QLatin1Char('\n'))));
        // Undo all: as before.
        doc->undo();
        doc->undo();
        QTRY_VERIFY(!linesOf(window()->differences()).filter("global.").isEmpty());
        QCOMPARE(window()->differences().size(), size_t(3));
    }

    void goesToThePlaceOfADifference()
    {
        QVERIFY(manager->compareWith(qs(otherPath)));
        QTreeView* view = window()->view();
        pages->log.clear();
        // Enter on a row, as the keyboard user does.
        view->setCurrentIndex(rowOf(*window(), globalName));
        QTest::keyClick(view, Qt::Key_Return);
        QCOMPARE(frame->outerStrip()->currentIndex(), int(CMainFrame::variablesTab));
        QCOMPARE(frame->variablesStrip()->currentWidget(), pages->variables[0]->widget());
        QCOMPARE(pages->log.count("show globals:" + globalName.toStdString()), 1);
        // A character's field: its sheet and the field.
        const QModelIndex money = rowOf(*window(), personName + ".money");
        QVERIFY(money.isValid());
        emit view->activated(money);
        QCOMPARE(frame->outerStrip()->currentIndex(), int(CMainFrame::partyTab));
        QCOMPARE(frame->partyStrip()->currentWidget(), pages->pers[0]->widget());
        QCOMPARE(pages->log.count("field " + pages->pers[0]->name + ":money"), 1);
        // A variable only the other save has: the page, and a word why no row.
        emit view->activated(rowOf(*window(), "zz_only_there"));
        QCOMPARE(frame->variablesStrip()->currentWidget(), pages->variables[1]->widget());
        QVERIFY(frame->statusBar()->currentMessage().contains("zz_only_there"));
        // An area's own row goes nowhere.
        emit view->activated(view->model()->index(0, 0));
    }

    void comparesWithTheBackup()
    {
        // No backup before the first save here.
        manager->OnCompareWithBackup();
        QVERIFY(!window());
        QCOMPARE(errors.size(), 1);
        QVERIFY(errors.first().contains("slot.bak"));
        editSomething(*doc);
        QVERIFY(doc->OnSaveDocument());
        frame->commands().compareWithBackup->trigger();
        QVERIFY(window());
        const QStringList lines = linesOf(window()->differences());
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().startsWith(personName + ".money: "), qPrintable(lines.join('\n')));
    }

    void comparesWithAVersionFromTheHistory()
    {
        editSomething(*doc);
        QVERIFY(doc->OnSaveDocument());
        const std::vector<HistoryEntry> history = BackupHistory(path).entries();
        QCOMPARE(history.size(), size_t(1));
        manager->chooseVersion = [&history] { return CVeskDocManager::VersionChoice{qs(history[0].path), true}; };
        manager->OnPreviousVersions();
        QVERIFY(window());
        const QStringList lines = linesOf(window()->differences());
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().startsWith(personName + ".money: "), qPrintable(lines.join('\n')));
        // Nothing was restored.
        QVERIFY(!doc->IsModified());
        QCOMPARE(BackupHistory(path).entries().size(), size_t(1));
    }

    void anotherSaveOpenedIsComparedAfresh()
    {
        QVERIFY(manager->compareWith(qs(otherPath)));
        QVERIFY(manager->OpenDocumentFile(qs(otherPath)) == doc.get());
        QVERIFY(window());
        QCOMPARE(window()->differences().size(), size_t(0));
        QCOMPARE(window()->summary()->text(), QStringLiteral("Сохранения не различаются."));
    }

    void saveThatDoesNotLoadIsRefused_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("create");
        QTest::newRow("missing") << QByteArray() << false;
        QTest::newRow("not a save") << QByteArray("plain text, not a save\n") << true;
        QTest::newRow("empty") << QByteArray() << true;
    }

    void saveThatDoesNotLoadIsRefused()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, create);
        const QString bad = qs(dir->file("bad.sav"));
        if (create) {
            QFile file(bad);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        QVERIFY(!manager->compareWith(bad));
        QVERIFY(!window());
        QCOMPARE(errors.size(), 1);
        QVERIFY(errors.first().startsWith(QStringLiteral("Не удалось загрузить «bad.sav» для сравнения.|")));
        QVERIFY(errors.first().size() > 50);  // with the reason
    }
};

QTEST_MAIN(CompareWindowTest)
#include "compare_test.moc"
