#pragma once
// CVariablesProxy: the rows of a variables page as shown: sorted by a column
// (numbers by value before texts in the value column, letter case aside in
// the texts, equal cells by name) and filtered by the filter box's text and
// "changed only". A row shown stays shown while the filter stays, even when
// an edit lets it no longer pass, and a variable just added shows whatever
// the filter: a row never vanishes under the user's hands.
#include "variablefilter.h"

#include <QSet>
#include <QSortFilterProxyModel>

class CVariablesModel;
class dVar;

class CVariablesProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit CVariablesProxy(CVariablesModel& model, QObject* parent = nullptr);

    CVariablesModel& variables() const { return model_; }
    void setFilterText(const QString& text);
    QString filterText() const { return filter_.text(); }
    void setChangedOnly(bool on);
    bool changedOnly() const { return changedOnly_; }
    // Whether a text or "changed only" hides rows.
    bool isFiltering() const { return changedOnly_ || !filter_.passesAll(); }
    // Shows var whatever the filter until the filter changes.
    void keepShown(const dVar* var);
    // Filters every row again, the rows kept shown as well (after a save:
    // what was changed is no more).
    void refilter();

    // The variable of a row of this model, or null.
    dVar* variableAt(const QModelIndex& index) const;
    // The index of var's row in column, invalid when it is hidden or absent.
    QModelIndex indexOf(const dVar* var, int column) const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    bool passes(int sourceRow) const;
    void variableAboutToChange(const dVar* var);
    void restartFilter();

    CVariablesModel& model_;
    VariableFilter filter_;
    bool changedOnly_ = false;
    // Rows shown whatever the filter says until it changes.
    QSet<const dVar*> kept_;
};
