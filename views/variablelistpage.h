#pragma once
// CVariableListPage: one script-variable list of the loaded save as a
// three-column report ("Имя", "Тип", "Значение") whose cells are edited in
// place, with Add, Delete, Find and Export. Every accepted change is a
// command of the document; the rows follow the document's announcements, so
// that an edit made elsewhere (a city page, an undo) shows at once.
#include "editorpage.h"
#include "reportview.h"
#include "rstring.h"
#include "variablefilter.h"

#include <QHash>
#include <QSet>

#include <vector>

class CEditingDocument;
class dVar;
class dVarList;
class CVariablesUi;
class CVariableFilterBar;

class CVariableListPage : public CReportView, public CVariablesPage {
    Q_OBJECT
public:
    static constexpr uint32_t kStyle = RVS_SHOWSELALWAYS | RVS_SHOWHGRID | RVS_SHOWVGRID | RVS_FOCUSSUBITEMS;
    enum Column { nameColumn = 0, typeColumn = 1, valueColumn = 2 };

    CVariableListPage(dVarList& variables, CEditingDocument& document, QWidget* parent = nullptr);

    // CEditorPage / CVariablesPage.
    QWidget* widget() override { return this; }
    void initialUpdate() override { InitialUpdate(); }
    bool isCommandEnabled(Command command) const override;
    void runCommand(Command command) override;
    void commitEdit() override;
    bool hasPendingEdit() const override { return m_editing; }
    bool showVariable(const dVar* var) override { return ShowVariable(var); }

    // Rebuilds the rows from the list: the variables the filter lets pass.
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
    bool IsMarkedChanged(const dVar* var) const { return m_marked.contains(var); }
    void Add();
    void Delete();
    void Find();
    void Export();

    bool IsInitialised() const { return m_initialised; }
    bool IsEditing() const { return m_editing; }
    const rString& LastSearchText() const { return m_lastSearch; }
    // Tests answer in place of the user.
    void SetUi(CVariablesUi* ui);

protected:
    void OnInitialUpdate() override;
    int OnNotify(ReportNotify& record) override;
    void focusInEvent(QFocusEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    static int CompareCells(int itemA, int columnA, int itemB, int columnB, quintptr ctrl);
    int beginEdit(ReportNotify& record);
    void endEdit(const ReportNotify& record);
    int insertRow(int index, dVar* var);
    // Widens the last column shown to the right edge of the list.
    void stretchLastColumn();
    // The item that shows var, or -1.
    int itemOf(const dVar* var) const;
    int rowOfAnnounced(const dVarList* list, const dVar* var) const;
    void variableChanged(dVarList* list, dVar* var);
    void variableInserted(dVarList* list, dVar* var);
    void variableRemoved(dVarList* list, dVar* var);
    void stateChanged();
    void filterChanged(const QString& text);
    void changedOnlyChanged(bool on);
    // Applies the filter again, keeping the selected variable selected when
    // it still passes.
    void refilter();
    // Marks item (showing var) bold when var changed since the last load or
    // save, and unmarks it otherwise.
    void markRow(int item, const dVar* var);
    void savedStateChanged();
    // Gives item a row while the rows shown keep theirs.
    void showItemToo(int item);
    void applyFilter();
    bool passesFilter(int item, const dVar* var);
    void showCount();
    void layoutFilterBar();
    // Converts typed text for the model; false (after telling the user) when
    // Windows-1251 cannot hold it.
    bool toGame(const QString& text, rString& out);
    void tooLong(const rString& text);
    // Opens an editor on var's cell in column again, holding text.
    void reopenEditor(dVar* var, int column, const QString& text);

    dVarList& m_list;
    CEditingDocument& m_document;
    CVariablesUi* m_ui;
    bool m_initialised = false;
    bool m_editing = false;
    bool m_stretching = false;
    rString m_lastSearch;
    // Where the rows of removed variables stood, so that an undo puts them
    // back in their place.
    QHash<const dVar*, int> m_removedAt;
    CVariableFilterBar* m_filterBar;
    VariableFilter m_filter;
    bool m_changedOnly = false;
    // The variables whose rows are bold now.
    QSet<const dVar*> m_marked;
    // Each item's name and value text in the form the filter compares, by
    // item index: made when the filter first needs them and again after the
    // variable changed. Kept in step with the control's items.
    struct FoldedTexts {
        QString name;
        QString value;
        bool ready = false;
    };
    std::vector<FoldedTexts> m_folded;
    // The filter as last applied: a text that only grows from it can only
    // hide rows, so that the next keystroke looks at the rows shown alone.
    QString m_appliedText;
    bool m_appliedChangedOnly = false;
    // False after a change that may let a hidden row pass.
    bool m_canNarrow = false;
};
