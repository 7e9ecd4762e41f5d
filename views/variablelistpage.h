#pragma once
// CVariableListPage: one script-variable list of the loaded save as a table
// of three columns ("Имя", "Тип", "Значение") whose cells are edited in
// place, with Add, Delete, Find and Export, a filter box and "changed only".
// Qt's model/view does the work: CVariablesModel reads the list,
// CVariablesProxy sorts and filters, CVariablesDelegate edits, the table
// view draws, navigates and is what a screen reader reads. Every accepted
// change is a command of the document; the rows follow the document's
// announcements, so that an edit made elsewhere (a city page, an undo) shows
// at once.
#include "editorpage.h"
#include "rstring.h"
#include "variablesmodel.h"

#include <QWidget>

class CEditingDocument;
class CVariableFilterBar;
class CVariablesDelegate;
class CVariablesProxy;
class CVariablesTable;
class CVariablesUi;
class QAction;
class dVar;
class dVarList;

class CVariableListPage : public QWidget, public CVariablesPage {
    Q_OBJECT
public:
    enum Column {
        nameColumn = CVariablesModel::nameColumn,
        typeColumn = CVariablesModel::typeColumn,
        valueColumn = CVariablesModel::valueColumn
    };

    CVariableListPage(dVarList& variables, CEditingDocument& document, QWidget* parent = nullptr);
    ~CVariableListPage() override;

    // What Find says when no variable matches.
    static QString nothingFoundMessage();

    // CEditorPage / CVariablesPage.
    QWidget* widget() override { return this; }
    void initialUpdate() override;
    bool isCommandEnabled(Command command) const override;
    void runCommand(Command command) override;
    void commitEdit() override;
    bool hasPendingEdit() const override { return IsEditing(); }
    bool showVariable(const dVar* var) override { return ShowVariable(var); }
    void setContextActions(const QList<QAction*>& actions) override;

    // Reads the rows from the list again; the filter stays.
    void Fill();
    // The filter box above the rows; its text survives a refill.
    CVariableFilterBar& FilterBar() const { return *m_filterBar; }
    void SetFilterText(const QString& text);
    // Shows only the variables changed since the save was loaded or last
    // saved (they are bold whether or not this is on).
    void SetChangedOnly(bool on);
    // Selects var's row and brings it into view, clearing the filter when it
    // hides the row; false when var is not in this page's list.
    bool ShowVariable(const dVar* var);
    // Whether var's row is marked as changed since the last load or save.
    bool IsMarkedChanged(const dVar* var) const;
    void Add();
    void Delete();
    void Find();
    void Export();

    bool IsInitialised() const { return m_initialised; }
    bool IsEditing() const;
    const rString& LastSearchText() const { return m_lastSearch; }
    // Tests answer in place of the user.
    void SetUi(CVariablesUi* ui);

    CVariablesTable* view() const { return m_view; }
    CVariablesModel& model() const { return *m_model; }
    CVariablesProxy& rows() const { return *m_proxy; }
    // The open in-place editor, or null.
    QWidget* editor() const;
    // The variables of the selected rows, top to bottom.
    std::vector<dVar*> selectedVariables() const;
    // The variable of a row as shown, or null.
    dVar* variableOfRow(int row) const;

protected:
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void entered(const QPersistentModelIndex& index, const QString& text);
    void variableInserted(dVarList* list, dVar* var);
    void variableAboutToGo(const dVar* var);
    void rowsGone();
    void showCount();
    // Selects index's row and makes index the current cell, in view.
    void selectRow(const QModelIndex& index);
    // Widens the last column to the right edge of the list.
    void stretchLastColumn();
    // Converts typed text for the model; false (after telling the user) when
    // Windows-1251 cannot hold it.
    bool toGame(const QString& text, rString& out);
    // Opens an editor on var's cell in column again, holding text.
    void reopenEditor(dVar* var, int column, const QString& text);
    void stateChanged();

    dVarList& m_list;
    CEditingDocument& m_document;
    CVariablesUi* m_ui;
    CVariablesModel* m_model;
    CVariablesProxy* m_proxy;
    CVariablesDelegate* m_delegate;
    CVariableFilterBar* m_filterBar;
    CVariablesTable* m_view;
    bool m_initialised = false;
    bool m_stretching = false;
    rString m_lastSearch;
    // The first row of selected rows about to go: the row after them is
    // selected once they have gone.
    int m_reselectRow = -1;
};
