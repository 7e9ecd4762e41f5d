/*
 * Mirrors one dVarList as a three-column table. rows_ holds the variables' pointers in list order,
 * filled by reload, and folded_ runs alongside it with one lazily built entry of filter-folded
 * name and value per row. After reload, the rows follow the document's signals rather than
 * rereading the list. A change refreshes its row and, for a rename, moves it; an insert adds a row
 * at its list position; a remove drops the row; and a saved-state change redraws the fonts.
 * variableAboutToChange and variableAboutToGo are emitted before the row is touched.
 */
#include "variablesmodel.h"

#include "dvar.h"
#include "editingdocument.h"
#include "gametext.h"
#include "variablefilter.h"

#include <QApplication>
#include <QFont>

#include <algorithm>

CVariablesModel::CVariablesModel(dVarList& list, CEditingDocument& document, QObject* parent)
    : QAbstractTableModel(parent), list_(list), document_(document)
{
    connect(&document, &CEditingDocument::variableChanged, this, &CVariablesModel::variableChanged);
    connect(&document, &CEditingDocument::variableInserted, this, &CVariablesModel::variableInserted);
    connect(&document, &CEditingDocument::variableRemoved, this, &CVariablesModel::variableRemoved);
    connect(&document, &CEditingDocument::savedStateChanged, this, &CVariablesModel::savedStateChanged);
}

QString CVariablesModel::typeText(uint32_t kind)
{
    // The context is the one the texts were always translated under.
    return kind == 0 ? QCoreApplication::translate("CVariableListPage", "Число")
                     : QCoreApplication::translate("CVariableListPage", "Строка");
}

void CVariablesModel::reload()
{
    beginResetModel();
    rows_.clear();
    rows_.reserve(list_.count());
    for (uint32_t i = 0; i < list_.count(); ++i)
        rows_.push_back(list_.at(i));
    // folded_ must stay as long as rows_; every insert, erase and move below updates both vectors
    // together.
    folded_.assign(rows_.size(), Folded{});
    endResetModel();
}

int CVariablesModel::rowOf(const dVar* var) const
{
    const auto it = std::find(rows_.begin(), rows_.end(), var);
    return it == rows_.end() ? -1 : int(it - rows_.begin());
}

bool CVariablesModel::isChanged(const dVar* var) const
{
    // A null variable never counts as changed.
    return var && document_.isChangedSinceSaved(list_, *var);
}

const CVariablesModel::Folded& CVariablesModel::folded(int row) const
{
    Folded& entry = folded_[size_t(row)];
    // An entry is built on first use and stays cached until variableChanged clears ready, so
    // filtering does not fold every row's text on each pass.
    if (!entry.ready) {
        const dVar* var = rows_[size_t(row)];
        entry = {VariableFilter::folded(gameToQt(var->name)), VariableFilter::folded(gameToQt(var->valueText)), true};
    }
    return entry;
}

const QString& CVariablesModel::foldedName(int row) const
{
    return folded(row).name;
}

const QString& CVariablesModel::foldedValue(int row) const
{
    return folded(row).value;
}

int CVariablesModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

int CVariablesModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumns;
}

QVariant CVariablesModel::data(const QModelIndex& index, int role) const
{
    const dVar* var = index.isValid() ? variableAt(index.row()) : nullptr;
    if (!var)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        switch (index.column()) {
        case nameColumn: return gameToQt(var->name);
        case typeColumn: return typeText(var->kind);
        case valueColumn: return gameToQt(var->valueText);
        default: return {};
        }
    case Qt::FontRole: {
        if (!isChanged(var))
            return {};
        QFont font;
        font.setBold(true);
        return font;
    }
    case Qt::TextAlignmentRole:
        return index.column() == valueColumn ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                             : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    default: return {};
    }
}

QVariant CVariablesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case nameColumn: return QCoreApplication::translate("CVariableListPage", "Имя");
    case typeColumn: return QCoreApplication::translate("CVariableListPage", "Тип");
    case valueColumn: return QCoreApplication::translate("CVariableListPage", "Значение");
    default: return {};
    }
}

Qt::ItemFlags CVariablesModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable : Qt::NoItemFlags;
}

void CVariablesModel::variableChanged(dVarList* list, dVar* var)
{
    // Announcements for other lists, or for a variable not shown, are ignored.
    const int row = list == &list_ ? rowOf(var) : -1;
    if (row < 0)
        return;
    emit variableAboutToChange(var);
    // The cache is cleared before any move, so the moved entry is rebuilt from the new name.
    folded_[size_t(row)].ready = false;
    // A rename puts the variable where its new name belongs in the list.
    const int target = list_.indexOf(var);
    if (target >= 0 && target != row) {
        // beginMoveRows takes the destination in the old numbering, so a move downward needs one
        // more. Example: row 2 renamed to belong at 5 passes destination 6, and after the erase
        // and insert the variable sits at 5.
        const int destination = target > row ? target + 1 : target;
        beginMoveRows({}, row, row, {}, destination);
        Folded entry = std::move(folded_[size_t(row)]);
        rows_.erase(rows_.begin() + row);
        folded_.erase(folded_.begin() + row);
        rows_.insert(rows_.begin() + target, var);
        folded_.insert(folded_.begin() + target, std::move(entry));
        endMoveRows();
    }
    // The row is looked up again because a move may have changed it.
    const int now = rowOf(var);
    emit dataChanged(index(now, 0), index(now, kColumns - 1));
}

void CVariablesModel::variableInserted(dVarList* list, dVar* var)
{
    // A variable that is already shown is not added twice.
    if (list != &list_ || rowOf(var) >= 0)
        return;
    // A variable that the list does not report, with indexOf returning -1, goes to row 0 instead
    // of an invalid position.
    const int at = std::clamp(list_.indexOf(var), 0, int(rows_.size()));
    beginInsertRows({}, at, at);
    rows_.insert(rows_.begin() + at, var);
    folded_.insert(folded_.begin() + at, Folded{});
    endInsertRows();
}

void CVariablesModel::variableRemoved(dVarList* list, dVar* var)
{
    const int row = list == &list_ ? rowOf(var) : -1;
    if (row < 0)
        return;
    // This is emitted before beginRemoveRows so listeners still see the row and its selection.
    emit variableAboutToGo(var);
    beginRemoveRows({}, row, row);
    rows_.erase(rows_.begin() + row);
    folded_.erase(folded_.begin() + row);
    endRemoveRows();
}

void CVariablesModel::savedStateChanged()
{
    // Bold marks depend on the saved state, so every row's font is refreshed. An empty table is
    // skipped because index(-1, …) would be invalid.
    if (!rows_.empty())
        emit dataChanged(index(0, 0), index(int(rows_.size()) - 1, kColumns - 1), {Qt::FontRole});
}
