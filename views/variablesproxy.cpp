#include "variablesproxy.h"

#include "dvar.h"
#include "variablesmodel.h"

#include <cstring>

namespace {
int sign(int value)
{
    return value < 0 ? -1 : value > 0 ? 1 : 0;
}

// Names as the list tells them apart: letter case aside first (Windows-1251
// letters, so Russian too), then by their bytes, so that no two differ by 0.
int compareNames(const dVar& a, const dVar& b)
{
    const int noCase = sign(a.name.compareNoCase(b.name.c_str()));
    return noCase != 0 ? noCase : sign(std::strcmp(a.name.c_str(), b.name.c_str()));
}

int compareCells(const dVar& a, const dVar& b, int column)
{
    switch (column) {
    case CVariablesModel::typeColumn:
        if (a.isNumber() != b.isNumber())
            return a.isNumber() ? -1 : 1;
        return 0;
    case CVariablesModel::valueColumn:
        // Number variables by their numbers (9 before 10), before the texts.
        if (a.isNumber() != b.isNumber())
            return a.isNumber() ? -1 : 1;
        if (a.isNumber())
            return a.value < b.value ? -1 : a.value > b.value ? 1 : 0;
        return sign(a.valueText.compareNoCase(b.valueText.c_str()));
    default: return 0;
    }
}
}  // namespace

CVariablesProxy::CVariablesProxy(CVariablesModel& model, QObject* parent) : QSortFilterProxyModel(parent), model_(model)
{
    // The proxy must see the coming change before the model announces it.
    connect(&model, &CVariablesModel::variableAboutToChange, this, &CVariablesProxy::variableAboutToChange);
    connect(&model, &QAbstractItemModel::modelReset, this, [this] { kept_.clear(); });
    setSourceModel(&model);
    setDynamicSortFilter(true);
}

void CVariablesProxy::setFilterText(const QString& text)
{
    if (text == filter_.text())
        return;
    filter_.setText(text);
    restartFilter();
}

void CVariablesProxy::setChangedOnly(bool on)
{
    if (on == changedOnly_)
        return;
    changedOnly_ = on;
    restartFilter();
}

void CVariablesProxy::restartFilter()
{
    refilter();
}

void CVariablesProxy::refilter()
{
    kept_.clear();
    invalidateRowsFilter();
}

void CVariablesProxy::keepShown(const dVar* var)
{
    if (!var || kept_.contains(var))
        return;
    kept_.insert(var);
    const int row = model_.rowOf(var);
    if (row >= 0 && !mapFromSource(model_.index(row, 0)).isValid())
        invalidateRowsFilter();
}

void CVariablesProxy::variableAboutToChange(const dVar* var)
{
    if (!isFiltering())
        return;
    const int row = model_.rowOf(var);
    if (row >= 0 && mapFromSource(model_.index(row, 0)).isValid())
        kept_.insert(var);
}

dVar* CVariablesProxy::variableAt(const QModelIndex& index) const
{
    return index.isValid() ? model_.variableAt(mapToSource(index).row()) : nullptr;
}

QModelIndex CVariablesProxy::indexOf(const dVar* var, int column) const
{
    const int row = model_.rowOf(var);
    return row < 0 ? QModelIndex() : mapFromSource(model_.index(row, column));
}

bool CVariablesProxy::passes(int sourceRow) const
{
    const dVar* var = model_.variableAt(sourceRow);
    if (!var || kept_.contains(var))
        return true;
    if (changedOnly_ && !model_.isChanged(var))
        return false;
    return filter_.passesAll() || filter_.matches(model_.foldedName(sourceRow), model_.foldedValue(sourceRow));
}

bool CVariablesProxy::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    return !sourceParent.isValid() && passes(sourceRow);
}

bool CVariablesProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const dVar* a = model_.variableAt(left.row());
    const dVar* b = model_.variableAt(right.row());
    if (!a || !b)
        return a < b;
    // Equal cells go by name, so that the order never depends on where the
    // rows stood before.
    const int byCell = compareCells(*a, *b, left.column());
    if (byCell != 0)
        return byCell < 0;
    // Names compare the same way whichever way the column is sorted.
    const int byName = compareNames(*a, *b);
    return sortOrder() == Qt::AscendingOrder || left.column() == CVariablesModel::nameColumn ? byName < 0 : byName > 0;
}
