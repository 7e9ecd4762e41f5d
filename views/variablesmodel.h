#pragma once
// CVariablesModel: one script-variable list of the loaded save as a table of
// three columns (name, type, value), one row per variable in the list's own
// order (names in byte order). It reads the variables when asked and keeps
// no copy of their texts; the document's announcements move, add and remove
// rows, so that an edit made anywhere (this page, a city page, an undo)
// shows at once. Rows changed since the last load or save are bold.
#include <QAbstractTableModel>

#include <vector>

class CEditingDocument;
class dVar;
class dVarList;

class CVariablesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { nameColumn = 0, typeColumn = 1, valueColumn = 2, kColumns = 3 };

    CVariablesModel(dVarList& list, CEditingDocument& document, QObject* parent = nullptr);

    // Reads the whole list again (one reset).
    void reload();

    dVarList& list() const { return list_; }
    CEditingDocument& document() const { return document_; }
    dVar* variableAt(int row) const { return row >= 0 && size_t(row) < rows_.size() ? rows_[size_t(row)] : nullptr; }
    // The row showing var, or -1.
    int rowOf(const dVar* var) const;
    bool isChanged(const dVar* var) const;
    // The name and value of a row with letter case folded, as the filter
    // compares them; made when first asked and again after the variable
    // changed.
    const QString& foldedName(int row) const;
    const QString& foldedValue(int row) const;

    // The type column's text of a kind in the interface language.
    static QString typeText(uint32_t kind);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    // var's texts are about to change (sent before dataChanged).
    void variableAboutToChange(const dVar* var);
    // var's row is about to go (sent before rowsAboutToBeRemoved).
    void variableAboutToGo(const dVar* var);

private:
    struct Folded {
        QString name;
        QString value;
        bool ready = false;
    };
    const Folded& folded(int row) const;
    void variableChanged(dVarList* list, dVar* var);
    void variableInserted(dVarList* list, dVar* var);
    void variableRemoved(dVarList* list, dVar* var);
    void savedStateChanged();

    dVarList& list_;
    CEditingDocument& document_;
    // The list's variables in its order: only pointers, so that a removed
    // variable's row can still be found while the document announces it.
    std::vector<dVar*> rows_;
    mutable std::vector<Folded> folded_;
};
