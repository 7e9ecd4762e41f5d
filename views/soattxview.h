#pragma once
// CSoattxView: one script-variable list of the loaded save as a three-column
// report ("Имя", "Тип", "Значение") whose cells are edited in place, with
// Add, Delete, Find and Export. Every accepted change goes straight into the
// list and marks the document modified.
#include "editorpage.h"
#include "reportview.h"
#include "rstring.h"

class dVar;
class dVarList;
class CVariablesUi;

class CSoattxView : public CReportView, public CVariablesPage {
    Q_OBJECT
public:
    static constexpr uint32_t kStyle = RVS_SINGLESELECT | RVS_SHOWSELALWAYS | RVS_SHOWHGRID | RVS_SHOWVGRID
                                       | RVS_FOCUSSUBITEMS;
    enum Column { nameColumn = 0, typeColumn = 1, valueColumn = 2 };

    CSoattxView(dVarList& variables, CPageHost& host, QWidget* parent = nullptr);

    // CEditorPage / CVariablesPage.
    QWidget* widget() override { return this; }
    void initialUpdate() override { InitialUpdate(); }
    void refreshManagedNames(const rCollection& names) override { RefreshManagedNames(names); }
    bool isCommandEnabled(Command command) const override;
    void runCommand(Command command) override;
    void commitEdit() override;

    void RefreshManagedNames(const rCollection& names);
    // Rebuilds the rows from the list.
    void Fill();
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

private:
    static int CompareCells(int itemA, int columnA, int itemB, int columnB, quintptr ctrl);
    int beginEdit(ReportNotify& record);
    void endEdit(const ReportNotify& record);
    int insertRow(int index, dVar* var);
    void modified();
    void stateChanged();
    // Converts typed text for the model; false (after telling the user) when
    // Windows-1251 cannot hold it.
    bool toGame(const QString& text, rString& out);
    void tooLong(const rString& text);

    dVarList& m_list;
    CPageHost& m_host;
    CVariablesUi* m_ui;
    bool m_initialised = false;
    bool m_editing = false;
    rString m_lastSearch;
};
