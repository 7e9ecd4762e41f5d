#pragma once
// CDifferenceModel: the differences between two saves as a two-level tree
// for a view: one row per area that has differences (header, characters,
// local variables, global variables, the other data of the save), under it
// one row per difference with its place, its kind and the value on each
// side. It reads a list it holds by value, so that a comparison made anew
// replaces it in one step however long it is.
#include "savecompare.h"

#include <QAbstractItemModel>

#include <vector>

class CDifferenceModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Column { placeColumn, kindColumn, firstColumn, secondColumn, kColumns };
    // The index of a difference's row in differences(), on its rows; -1 on
    // the rows of the areas.
    static constexpr int differenceRole = Qt::UserRole + 1;
    // The text a filter looks in, its letter case folded as VariableFilter
    // compares: the area's name, or all of a difference's columns.
    static constexpr int filterTextRole = Qt::UserRole + 2;

    explicit CDifferenceModel(QObject* parent = nullptr);

    // The differences, grouped in their order by area (as the comparison
    // gives them). False, and nothing announced, when they are the ones
    // shown already.
    bool setDifferences(std::vector<SaveDifference> differences);
    const std::vector<SaveDifference>& differences() const { return differences_; }
    // The titles of the two value columns.
    void setSideTitles(const QString& first, const QString& second);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The name of an area as the tree shows it.
    static QString areaTitle(DiffArea area);

private:
    struct Group {
        DiffArea area;
        int first;
        int count;
    };
    QVariant differenceData(const SaveDifference& difference, int column) const;

    std::vector<SaveDifference> differences_;
    std::vector<Group> groups_;
    // The text the filter looks in, made for each difference when first asked.
    mutable std::vector<QString> filterTexts_;
    QString firstTitle_;
    QString secondTitle_;
};
