/*
 * Shows how another save differs from the open one. compare() reads the carried blocks once into
 * carried_, then refresh() compares the model part with compareModels, appends carried_, and hands
 * the list to CDifferenceModel. CDifferenceFilter sits between that model and the tree and keeps
 * the rows the filter line matches. Each edit signal of the document restarts a 150 ms single-shot
 * timer that calls refresh(), so a burst of edits costs one comparison. When the document replaces
 * its model, everything is compared again, or the window closes if no save is left.
 */
#include "comparewindow.h"

#include "differencemodel.h"
#include "dsave.h"
#include "gametext.h"
#include "variablefilter.h"
#include "vesksaveeditordoc.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QTreeView>
#include <QVBoxLayout>

// The tree's rows that hold the filter's text, with '*' and '?' as the
// variables pages take them.
class CDifferenceFilter : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    // Re-runs filterAcceptsRow on every row; without invalidateFilter the proxy would keep the
    // rows chosen by the previous text.
    void setText(const QString& text)
    {
        filter_.setText(text);
        invalidateFilter();
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override
    {
        // passesAll is tested first so that, when the filter lets everything through, the filter
        // text role is never asked for, and the model does not build and cache a folded text per
        // difference.
        return filter_.passesAll()
            || filter_.matches(sourceModel()->index(row, 0, parent).data(CDifferenceModel::filterTextRole).toString());
    }

private:
    VariableFilter filter_;
};

CCompareWindow::CCompareWindow(CVeskSaveEditorDoc& document, std::unique_ptr<dSave> other, const QString& otherTitle,
                               QWidget* parent)
    : QWidget(parent, Qt::Window), document_(document), other_(std::move(other)), otherTitle_(otherTitle),
      model_(new CDifferenceModel(this)), proxy_(new CDifferenceFilter(this)), view_(new QTreeView(this)),
      filter_(new QLineEdit(this)), summary_(new QLabel(this)), legend_(new QLabel(this))
{
    proxy_->setSourceModel(model_);
    // A difference shows when its own text or its area's name holds the
    // filter; an area shows while one of its differences does.
    proxy_->setRecursiveFilteringEnabled(true);
    // An area row that matches keeps all its children, so typing an area's name shows its whole
    // group.
    proxy_->setAutoAcceptChildRows(true);

    view_->setModel(proxy_);
    view_->setUniformRowHeights(true);
    view_->setAllColumnsShowFocus(true);
    view_->setExpandsOnDoubleClick(false);
    view_->header()->setStretchLastSection(true);
    view_->header()->setSectionResizeMode(QHeaderView::Interactive);
    view_->setColumnWidth(CDifferenceModel::placeColumn, 300);
    view_->setColumnWidth(CDifferenceModel::kindColumn, 110);
    view_->setColumnWidth(CDifferenceModel::firstColumn, 180);
    connect(view_, &QTreeView::activated, this, &CCompareWindow::activated);

    filter_->setClearButtonEnabled(true);
    filter_->installEventFilter(this);
    connect(filter_, &QLineEdit::textChanged, this, [this](const QString& text) {
        proxy_->setText(text);
        expandAreas();
        showSummary();
    });

    legend_->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(filter_);
    layout->addWidget(view_, 1);
    layout->addWidget(summary_);
    layout->addWidget(legend_);

    // Edits come in bursts while the user types: they are compared once
    // they settle.
    refresh_.setSingleShot(true);
    refresh_.setInterval(150);
    connect(&refresh_, &QTimer::timeout, this, &CCompareWindow::refresh);
    // Every signal restarts the timer, so refresh runs only once, 150 ms after the last edit in a
    // burst.
    auto later = [this] { refresh_.start(); };
    connect(&document_, &CEditingDocument::characterChanged, this, later);
    connect(&document_, &CEditingDocument::variableChanged, this, later);
    connect(&document_, &CEditingDocument::variableInserted, this, later);
    connect(&document_, &CEditingDocument::variableRemoved, this, later);
    connect(&document_, &CVeskSaveEditorDoc::modelReplaced, this, &CCompareWindow::modelReplaced);

    setAttribute(Qt::WA_DeleteOnClose);
    resize(900, 560);
    retranslate();
}

CCompareWindow::~CCompareWindow() = default;

const std::vector<SaveDifference>& CCompareWindow::differences() const
{
    return model_->differences();
}

bool CCompareWindow::compare(QString* why)
{
    // Cleared first so that a failure leaves no blocks from an earlier comparison. With no open
    // save it returns false without setting why.
    carried_.clear();
    dSave* open = document_.save();
    if (!open)
        return false;
    rObject failure;
    if (!compareCarriedBlocks(*other_, *open, carried_, failure)) {
        if (why)
            *why = recordedReason(failure);
        // On failure the model part is still shown, without carried blocks, so the window is never
        // left blank.
        carried_.clear();
        refresh();
        return false;
    }
    refresh();
    return true;
}

void CCompareWindow::refresh()
{
    // Stopped so that a refresh already pending does not repeat this one.
    refresh_.stop();
    const dSave* open = document_.save();
    if (!open)
        return;
    // While the open save is read or written on the worker thread, the
    // model is left alone; the comparison follows once that is done.
    if (document_.isBusy()) {
        // Polls every 150 ms until the document is no longer busy.
        refresh_.start();
        return;
    }
    // The row in hand stays in hand when it is still there.
    const QModelIndex current = view_->currentIndex();
    // The place text of column 0 names the current row. After the rebuild, the first row whose
    // text matches it exactly becomes current again, so with duplicate places the first one wins.
    const QString currentPlace = current.isValid() ? current.siblingAtColumn(0).data().toString() : QString();
    std::vector<SaveDifference> all = compareModels(*other_, *open);
    all.insert(all.end(), carried_.begin(), carried_.end());
    // False means the list is unchanged and the model was not reset, so expansion, current row and
    // summary still hold.
    if (!model_->setDifferences(std::move(all)))
        return;
    expandAreas();
    if (!currentPlace.isEmpty()) {
        const QModelIndexList found =
            proxy_->match(proxy_->index(0, 0), Qt::DisplayRole, currentPlace, 1, Qt::MatchExactly | Qt::MatchRecursive);
        if (!found.isEmpty())
            view_->setCurrentIndex(found.first());
    }
    showSummary();
}

void CCompareWindow::expandAreas()
{
    // The areas only: expandAll would walk every difference as well.
    for (int row = 0; row < proxy_->rowCount(); ++row)
        view_->expand(proxy_->index(row, 0));
}

void CCompareWindow::modelReplaced()
{
    // Another save (or the same one read again) is open: its carried blocks
    // may differ as well.
    if (!document_.hasSave()) {
        // No save is open, so there is nothing left to compare with.
        close();
        return;
    }
    QString why;
    if (!compare(&why))
        summary_->setText(tr("Прочие данные не сравнить: %1").arg(why));
}

// Adds up the child rows that pass the filter under each area shown; the area rows themselves are
// not counted.
int CCompareWindow::shownCount() const
{
    int shown = 0;
    for (int area = 0; area < proxy_->rowCount(); ++area)
        shown += proxy_->rowCount(proxy_->index(area, 0));
    return shown;
}

void CCompareWindow::showSummary()
{
    // total counts every difference, whatever the filter hides; the filtered form reads, for
    // example, "Различий: 3 из 10".
    const int total = int(model_->differences().size());
    if (total == 0)
        summary_->setText(tr("Сохранения не различаются."));
    else if (filter_->text().isEmpty())
        summary_->setText(tr("Различий: %1").arg(total));
    else
        summary_->setText(tr("Различий: %1 из %2").arg(shownCount()).arg(total));
}

void CCompareWindow::activated(const QModelIndex& index)
{
    // Area rows give -1, so activating an area fails the bounds test and emits nothing.
    const int at = index.data(CDifferenceModel::differenceRole).toInt();
    if (index.isValid() && at >= 0 && at < int(model_->differences().size()))
        emit placeRequested(model_->differences()[size_t(at)]);
}

bool CCompareWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == filter_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Esc only clears a filter that holds text; with an empty filter the key goes on to the
        // default handling.
        if (key == Qt::Key_Escape && !filter_->text().isEmpty()) {
            filter_->clear();
            return true;
        }
        // Down moves focus from the filter line into the tree, so the keyboard can go straight to
        // the results.
        if (key == Qt::Key_Down) {
            view_->setFocus();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CCompareWindow::changeEvent(QEvent* event)
{
    // retranslate also resets the column titles and the summary in the new language.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void CCompareWindow::retranslate()
{
    setWindowTitle(tr("Сравнение: «%1» и открытое сохранение").arg(otherTitle_));
    filter_->setPlaceholderText(tr("Фильтр: часть имени или значения (* и ? — шаблоны)"));
    filter_->setAccessibleName(tr("Фильтр различий"));
    model_->setSideTitles(otherTitle_, tr("Сейчас"));
    legend_->setText(tr("«Добавлено» — есть только в открытом сохранении, «удалено» — только в «%1». "
                        "Двойной щелчок или Enter — показать место в редакторе.")
                         .arg(otherTitle_));
    showSummary();
}
