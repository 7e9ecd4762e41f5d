/*
 * Presents a flat list of differences as a tree. setDifferences stores the list and splits it into
 * groups, runs of consecutive entries with the same area, each recording its first index and its
 * count. An index's internal id is 0 for area rows and the area's row + 1 for difference rows, so
 * parent(), rowCount() and data() map any row back to its place in differences_ arithmetically.
 * The text the filter searches is folded and cached per difference the first time it is asked for.
 */
#include "differencemodel.h"

#include "gametext.h"
#include "savedifftext.h"
#include "variablefilter.h"

#include <QFont>

namespace {
// Rows of the areas carry 0 as their internal id; a difference's row carries
// its area's row + 1, so that its parent is found without a search.
constexpr quintptr kAreaRow = 0;

QString kindText(DiffKind kind)
{
    switch (kind) {
    case DiffKind::changed: return CDifferenceModel::tr("изменено");
    case DiffKind::added: return CDifferenceModel::tr("добавлено");
    case DiffKind::removed: return CDifferenceModel::tr("удалено");
    case DiffKind::kindChanged: return CDifferenceModel::tr("другой тип");
    case DiffKind::orderChanged: return CDifferenceModel::tr("другой порядок");
    }
    // Reached only for a value outside the enum's listed kinds.
    return {};
}

// Header fields and carried blocks by their names in the interface; the
// other places as the command-line tool writes them.
QString placeText(const SaveDifference& d)
{
    // Header and carried subjects not named here fall through to differencePlace; a variable's
    // place is shown as its subject alone.
    const QString subject = gameToQt(d.subject);
    if (d.area == DiffArea::header) {
        if (subject == QLatin1String("title"))
            return CDifferenceModel::tr("Название");
        if (subject == QLatin1String("map"))
            return CDifferenceModel::tr("Карта");
        if (subject == QLatin1String("time"))
            return CDifferenceModel::tr("Время сохранения");
        if (subject == QLatin1String("word"))
            return CDifferenceModel::tr("Слово заголовка");
    } else if (d.area == DiffArea::carried) {
        if (subject == QLatin1String("header"))
            return CDifferenceModel::tr("Блок заголовка");
        if (subject == QLatin1String("world"))
            return CDifferenceModel::tr("Данные мира");
        if (subject == QLatin1String("map"))
            return CDifferenceModel::tr("Карта «%1»").arg(gameToQt(d.field));
        if (subject == QLatin1String("trailing"))
            return CDifferenceModel::tr("Данные после блоков");
    } else if (d.area == DiffArea::localVariables || d.area == DiffArea::globalVariables) {
        return subject;
    }
    return differencePlace(d);
}

QString sideText(const SaveDifference& d, const DiffValue& value)
{
    // A side that lacks the entry shows a dash; carried blocks are compared by size, so their
    // value is shown as a size.
    if (!value.present)
        return QStringLiteral("—");
    if (d.area == DiffArea::carried)
        return CDifferenceModel::tr("размер %1").arg(value.value);
    return differenceValue(value);
}
}  // namespace

CDifferenceModel::CDifferenceModel(QObject* parent) : QAbstractItemModel(parent) {}

QString CDifferenceModel::areaTitle(DiffArea area)
{
    switch (area) {
    case DiffArea::header: return tr("Заголовок");
    case DiffArea::character: return tr("Персонажи");
    case DiffArea::localVariables: return tr("Локальные переменные");
    case DiffArea::globalVariables: return tr("Глобальные переменные");
    case DiffArea::carried: return tr("Прочие данные сохранения");
    }
    return {};
}

bool CDifferenceModel::setDifferences(std::vector<SaveDifference> differences)
{
    // Equal lists skip the reset, which would collapse the tree and lose the current row.
    if (differences == differences_)
        return false;
    beginResetModel();
    differences_ = std::move(differences);
    // Null strings mark texts not yet built; data() fills each slot on first request.
    filterTexts_.assign(differences_.size(), QString());
    groups_.clear();
    for (int i = 0; i < int(differences_.size()); ++i) {
        const DiffArea area = differences_[size_t(i)].area;
        // A new group starts whenever the area changes. For example, areas [header, header,
        // character] give groups {header, 0, 2} and {character, 2, 1]; an area that came back
        // later would get a second row.
        if (groups_.empty() || groups_.back().area != area)
            groups_.push_back({area, i, 0});
        ++groups_.back().count;
    }
    endResetModel();
    return true;
}

void CDifferenceModel::setSideTitles(const QString& first, const QString& second)
{
    firstTitle_ = first;
    secondTitle_ = second;
    emit headerDataChanged(Qt::Horizontal, firstColumn, secondColumn);
}

QModelIndex CDifferenceModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column < 0 || column >= kColumns || row < 0 || row >= rowCount(parent))
        return {};
    // For example, row 1 under area row 2 gets internal id 3; parent() subtracts 1 to return to
    // area row 2.
    return createIndex(row, column, parent.isValid() ? quintptr(parent.row()) + 1 : kAreaRow);
}

QModelIndex CDifferenceModel::parent(const QModelIndex& child) const
{
    if (!child.isValid() || child.internalId() == kAreaRow)
        return {};
    return createIndex(int(child.internalId() - 1), 0, kAreaRow);
}

int CDifferenceModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return int(groups_.size());
    // Only column 0 of an area row has children; difference rows have none.
    if (parent.internalId() != kAreaRow || parent.column() != 0)
        return 0;
    return groups_[size_t(parent.row())].count;
}

int CDifferenceModel::columnCount(const QModelIndex&) const
{
    return kColumns;
}

QVariant CDifferenceModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (index.internalId() == kAreaRow) {
        const Group& group = groups_[size_t(index.row())];
        if (role == Qt::DisplayRole && index.column() == placeColumn)
            return tr("%1 (%2)").arg(areaTitle(group.area)).arg(group.count);
        if (role == Qt::FontRole) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        if (role == differenceRole)
            return -1;
        if (role == filterTextRole)
            return VariableFilter::folded(areaTitle(group.area));
        return {};
    }
    // For example, row 0 under the group {character, 2, 1} maps to differences_[2].
    const int at = groups_[size_t(index.internalId() - 1)].first + index.row();
    const SaveDifference& difference = differences_[size_t(at)];
    if (role == differenceRole)
        return at;
    if (role == filterTextRole) {
        // filterTexts_ is mutable, so this const method can fill the cache.
        QString& text = filterTexts_[size_t(at)];
        if (text.isNull()) {
            QStringList all;
            for (int column = 0; column < kColumns; ++column)
                all << differenceData(difference, column).toString();
            text = VariableFilter::folded(all.join(QLatin1Char(' ')));
        }
        return text;
    }
    // The tooltip repeats the cell's text, so a value cut off by a narrow column can still be read
    // in full.
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return differenceData(difference, index.column());
    return {};
}

QVariant CDifferenceModel::differenceData(const SaveDifference& d, int column) const
{
    switch (column) {
    case placeColumn: return placeText(d);
    case kindColumn: return kindText(d.kind);
    case firstColumn: return sideText(d, d.before);
    case secondColumn: return sideText(d, d.after);
    default: return {};
    }
}

QVariant CDifferenceModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case placeColumn: return tr("Где");
    case kindColumn: return tr("Что");
    // The side titles come from setSideTitles; until it is called they are empty.
    case firstColumn: return firstTitle_;
    case secondColumn: return secondTitle_;
    default: return {};
    }
}
