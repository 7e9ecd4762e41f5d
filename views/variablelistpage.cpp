#include "variablelistpage.h"

#include "dvar.h"
#include "editingdocument.h"
#include "gametext.h"
#include "pagefactory.h"
#include "reporteditors.h"
#include "variableedit.h"
#include "variablefilterbar.h"
#include "variablesui.h"

#include <QApplication>
#include <QFile>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTimer>

#include <algorithm>

namespace {
constexpr uint32_t kColumnFormat = RVCF_TEXT | RVCF_EX_TOOLTIP;
constexpr uint32_t kDuplicateName = 61206;
constexpr uint32_t kNothingFound = 61207;
constexpr uint32_t kTooLong = 10113;
// The columns' widths as the page opens; the last column shown grows from its
// own to fill the window.
constexpr int kColumnWidths[] = {450, 80, 250};

QString typeText(uint32_t kind)
{
    return kind == dVar::number ? CVariableListPage::tr("Число") : CVariableListPage::tr("Строка");
}

// The kind a type cell's text names, in the interface language or the
// game's; false for any other text.
bool kindFromTypeText(const rString& text, dVar::Kind& kind)
{
    const QString shown = gameToQt(text);
    if (shown == typeText(dVar::number) || text == variableKindText(dVar::number))
        kind = dVar::number;
    else if (shown == typeText(dVar::string) || text == variableKindText(dVar::string))
        kind = dVar::string;
    else
        return false;
    return true;
}
}  // namespace

CVariablesPage* createVariablesPage(dVarList& variables, CEditingDocument& document, QWidget* parent)
{
    return new CVariableListPage(variables, document, parent);
}

CVariableListPage::CVariableListPage(dVarList& variables, CEditingDocument& document, QWidget* parent)
    : CReportView(kStyle, parent), m_list(variables), m_document(document), m_ui(&CVariablesUi::standard()),
      m_filterBar(new CVariableFilterBar(this))
{
    connect(m_filterBar, &CVariableFilterBar::textChanged, this, &CVariableListPage::filterChanged);
    connect(m_filterBar, &CVariableFilterBar::changedOnlyToggled, this, &CVariableListPage::changedOnlyChanged);
    connect(&document, &CEditingDocument::savedStateChanged, this, &CVariableListPage::savedStateChanged);
    connect(&document, &CEditingDocument::variableChanged, this, &CVariableListPage::variableChanged);
    connect(&document, &CEditingDocument::variableInserted, this, &CVariableListPage::variableInserted);
    connect(&document, &CEditingDocument::variableRemoved, this, &CVariableListPage::variableRemoved);
    connect(&document, &CEditingDocument::commitRequested, this, &CVariableListPage::commitEdit);
    connect(&document, &CEditingDocument::cancelRequested, this, [this] {
        if (IsCreated())
            GetReportCtrl().EndEdit(false);
    });
}

void CVariableListPage::SetUi(CVariablesUi* ui)
{
    m_ui = ui ? ui : &CVariablesUi::standard();
}

void CVariableListPage::OnInitialUpdate()
{
    CReportCtrl& ctrl = GetReportCtrl();
    if (!m_initialised) {
        ctrl.SetSortCallback(&CVariableListPage::CompareCells, quintptr(&ctrl));
        ctrl.InsertPaletteColor(0, qRgb(192, 216, 192));
        ctrl.InsertPaletteColor(1, QApplication::palette().color(QPalette::Disabled, QPalette::Text).rgb());
        ctrl.InsertPaletteColor(2, qRgb(192, 192, 208));
        ctrl.InsertPaletteColor(3, qRgb(0, 64, 128));
        const struct {
            const char* title;
            int width;
            uint32_t align;
        } columns[] = {{QT_TR_NOOP("Имя"), kColumnWidths[nameColumn], RVCF_LEFT},
                       {QT_TR_NOOP("Тип"), kColumnWidths[typeColumn], RVCF_LEFT},
                       {QT_TR_NOOP("Значение"), kColumnWidths[valueColumn], RVCF_RIGHT}};
        for (int c = 0; c < 3; ++c) {
            ReportColumnInfo info;
            info.format = kColumnFormat | columns[c].align;
            info.width = -1;
            info.title = tr(columns[c].title);
            ctrl.AddColumn(c, info);
            ctrl.SetColumnWidth(c, columns[c].width);
        }
        // The list font: 14-pixel characters of normal weight in the
        // platform's user-interface face.
        QFont font = QApplication::font();
        font.setPixelSize(14);
        font.setWeight(QFont::Normal);
        font.setItalic(false);
        font.setUnderline(false);
        font.setStrikeOut(false);
        ctrl.setFont(font);
        for (int c = 0; c < 3; ++c)
            ctrl.ShowColumn(c, c);
        stretchLastColumn();
        m_initialised = true;
        ctrl.GetFlatHeader()->SetHeaderProperty(CFlatHeaderCtrl::tooltips, 1);
        // The last column takes the room the others leave: after the window,
        // a scroll bar or a dragged column divider changed it.
        ctrl.viewport()->installEventFilter(this);
        connect(ctrl.GetFlatHeader(), &CFlatHeaderCtrl::itemResized, this, [this] { stretchLastColumn(); });
        layoutFilterBar();
    }
    Fill();
}

void CVariableListPage::stretchLastColumn()
{
    CReportCtrl& ctrl = GetReportCtrl();
    const int shown = ctrl.GetShownCount();
    if (m_stretching || shown == 0)
        return;
    const int last = ctrl.PositionToColumn(shown - 1);
    int others = 0;
    for (int position = 0; position < shown - 1; ++position)
        others += ctrl.GetColumnWidth(ctrl.PositionToColumn(position));
    const int width = std::max(kColumnWidths[last], ctrl.viewport()->width() - others);
    if (width == ctrl.GetColumnWidth(last))
        return;
    m_stretching = true;
    ctrl.SetColumnWidth(last, width);
    m_stretching = false;
}

bool CVariableListPage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && m_initialised && watched == GetReportCtrl().viewport())
        stretchLastColumn();
    return CReportView::eventFilter(watched, event);
}

int CVariableListPage::insertRow(int index, dVar* var)
{
    CReportCtrl& ctrl = GetReportCtrl();
    ReportItemInfo info;
    info.mask = RVIM_LPARAM;
    info.item = index;
    info.data = quintptr(var);
    const int item = ctrl.InsertItem(info);
    if (item >= 0)
        m_folded.insert(m_folded.begin() + std::min<size_t>(size_t(item), m_folded.size()), FoldedTexts{});
    ctrl.SetItemText(item, nameColumn, gameToQt(var->name));
    ctrl.SetItemText(item, typeColumn, typeText(var->kind));
    ctrl.SetItemText(item, valueColumn, gameToQt(var->valueText));
    markRow(item, var);
    return item;
}

void CVariableListPage::markRow(int item, const dVar* var)
{
    const bool changed = var && m_document.isChangedSinceSaved(m_list, *var);
    if (changed == m_marked.contains(var))
        return;
    if (changed)
        m_marked.insert(var);
    else
        m_marked.remove(var);
    ReportItemInfo info;
    info.mask = RVIM_STATE;
    info.item = item;
    info.state = changed ? uint32_t(RVIS_BOLD) : 0u;
    GetReportCtrl().SetItem(info);
}

void CVariableListPage::showItemToo(int item)
{
    CReportCtrl& ctrl = GetReportCtrl();
    QVector<bool> shown(ctrl.GetItemCount(), false);
    for (int row = 0; row < ctrl.GetRowCount(); ++row)
        shown[ctrl.GetItemFromRow(row)] = true;
    shown[item] = true;
    ctrl.SetShownItems([&shown](int i) { return shown.at(i); });
    showCount();
}

void CVariableListPage::savedStateChanged()
{
    if (!m_initialised)
        return;
    CReportCtrl& ctrl = GetReportCtrl();
    for (int item = 0; item < ctrl.GetItemCount(); ++item)
        markRow(item, reinterpret_cast<const dVar*>(ctrl.GetItemData(item)));
    m_canNarrow = false;
    // After a save nothing is changed any more: the rows of "changed only"
    // go, as their marks did.
    if (m_changedOnly)
        refilter();
    ctrl.viewport()->update();
}

int CVariableListPage::itemOf(const dVar* var) const
{
    const CReportCtrl& ctrl = GetReportCtrl();
    for (int item = 0; item < ctrl.GetItemCount(); ++item)
        if (ctrl.GetItemData(item) == quintptr(var))
            return item;
    return -1;
}

// The row of a variable announced by the document, -1 when it is not one of
// this page's rows (another list, or the page not filled yet).
int CVariableListPage::rowOfAnnounced(const dVarList* list, const dVar* var) const
{
    return list == &m_list && m_initialised ? itemOf(var) : -1;
}

void CVariableListPage::variableChanged(dVarList* list, dVar* var)
{
    const int item = rowOfAnnounced(list, var);
    if (item < 0)
        return;
    CReportCtrl& ctrl = GetReportCtrl();
    ctrl.SetItemText(item, nameColumn, gameToQt(var->name));
    ctrl.SetItemText(item, typeColumn, typeText(var->kind));
    ctrl.SetItemText(item, valueColumn, gameToQt(var->valueText));
    markRow(item, var);
    // The row stays while the filter stays, even when it no longer matches
    // (or the variable is back as it was): a value being edited does not
    // vanish under the user. A hidden row may pass now: the next keystroke
    // looks at every row.
    m_folded[size_t(item)].ready = false;
    m_canNarrow = false;
    // A variable changed elsewhere (a city page, an undo) joins the rows of
    // "changed only" at once.
    if (m_changedOnly && ctrl.GetRowFromItem(item) < 0 && passesFilter(item, var))
        showItemToo(item);
}

void CVariableListPage::variableInserted(dVarList* list, dVar* var)
{
    if (list != &m_list || !m_initialised || itemOf(var) >= 0)
        return;
    // A new variable always gets its row, whatever the filter says.
    CReportCtrl& ctrl = GetReportCtrl();
    const int selected = ctrl.GetFirstSelectedItem();
    int index = selected >= 0 ? selected + 1 : 0;
    const auto removed = m_removedAt.constFind(var);
    if (removed != m_removedAt.cend()) {
        index = std::min(*removed, ctrl.GetItemCount());
        m_removedAt.erase(removed);
    }
    const int item = insertRow(index, var);
    // A variable added or brought back here is selected; one that a city
    // page created while this page was hidden only gets its row.
    if (isVisible()) {
        ctrl.SelectItem(item, false);
        ctrl.EnsureVisible(item, true);
    }
    ctrl.viewport()->update();
    showCount();
    stateChanged();
}

void CVariableListPage::variableRemoved(dVarList* list, dVar* var)
{
    const int item = rowOfAnnounced(list, var);
    if (item < 0)
        return;
    CReportCtrl& ctrl = GetReportCtrl();
    const bool wasSelected = ctrl.GetFirstSelectedItem() == item;
    m_removedAt.insert(var, item);
    m_folded.erase(m_folded.begin() + item);
    m_marked.remove(var);
    ctrl.DeleteItem(item);
    if (wasSelected && ctrl.GetItemCount() > 0)
        ctrl.SelectItem(std::min(item, ctrl.GetItemCount() - 1), false);
    showCount();
    stateChanged();
}

void CVariableListPage::Fill()
{
    if (!m_initialised)
        return;
    CReportCtrl& ctrl = GetReportCtrl();
    ctrl.DeleteAllItems();
    m_marked.clear();
    m_folded.clear();
    m_folded.reserve(m_list.count());
    m_canNarrow = false;
    ctrl.SetRedraw(false);
    for (uint32_t i = 0; i < m_list.count(); ++i)
        insertRow(int(i), m_list.at(i));
    applyFilter();
    ctrl.SetRedraw(true);
    showCount();
    stateChanged();
}

// --- filter ----------------------------------------------------------------

void CVariableListPage::SetFilterText(const QString& text)
{
    m_filterBar->setText(text);
}

// Every variable has its item; the filter decides which items have a row.
void CVariableListPage::applyFilter()
{
    CReportCtrl& ctrl = GetReportCtrl();
    const bool narrowing =
        m_canNarrow && m_appliedChangedOnly == m_changedOnly && m_filter.text().startsWith(m_appliedText);
    m_appliedText = m_filter.text();
    m_appliedChangedOnly = m_changedOnly;
    m_canNarrow = true;
    if (m_filter.passesAll() && !m_changedOnly && ctrl.GetRowCount() == ctrl.GetItemCount())
        return;
    auto passes = [this, &ctrl](int item) {
        return passesFilter(item, reinterpret_cast<const dVar*>(ctrl.GetItemData(item)));
    };
    if (!narrowing) {
        ctrl.SetShownItems(passes);
        return;
    }
    std::vector<char> shown(size_t(ctrl.GetItemCount()), 0);
    for (int row = 0; row < ctrl.GetRowCount(); ++row)
        shown[size_t(ctrl.GetItemFromRow(row))] = 1;
    ctrl.SetShownItems([&shown, &passes](int item) { return shown[size_t(item)] && passes(item); });
}

bool CVariableListPage::passesFilter(int item, const dVar* var)
{
    if (!var)
        return true;
    if (m_changedOnly && !m_marked.contains(var))
        return false;
    if (m_filter.passesAll())
        return true;
    FoldedTexts& folded = m_folded[size_t(item)];
    if (!folded.ready)
        folded = {VariableFilter::folded(gameToQt(var->name)), VariableFilter::folded(gameToQt(var->valueText)), true};
    return m_filter.matches(folded.name, folded.value);
}

void CVariableListPage::SetChangedOnly(bool on)
{
    m_filterBar->setChangedOnly(on);
}

void CVariableListPage::changedOnlyChanged(bool on)
{
    m_changedOnly = on;
    if (m_initialised)
        refilter();
}

void CVariableListPage::filterChanged(const QString& text)
{
    m_filter.setText(text);
    if (m_initialised)
        refilter();
}

bool CVariableListPage::ShowVariable(const dVar* var)
{
    if (!m_initialised || !var)
        return false;
    CReportCtrl& ctrl = GetReportCtrl();
    const int item = itemOf(var);
    if (item < 0)
        return false;
    if (ctrl.GetRowFromItem(item) < 0) {
        SetChangedOnly(false);
        SetFilterText(QString());
    }
    ctrl.SelectItem(item, false);
    ctrl.SetFocusCell(ctrl.GetRowFromItem(item), ctrl.ColumnToPosition(valueColumn));
    ctrl.EnsureVisible(item, true);
    stateChanged();
    return true;
}

void CVariableListPage::refilter()
{
    // The selected variable stays selected when it still passes.
    CReportCtrl& ctrl = GetReportCtrl();
    const int selected = ctrl.GetFirstSelectedItem();
    const quintptr selectedVar = selected >= 0 ? ctrl.GetItemData(selected) : 0;
    ctrl.EndEdit(true);
    applyFilter();
    showCount();
    stateChanged();
    if (selectedVar) {
        for (int item = 0; item < ctrl.GetItemCount(); ++item) {
            if (ctrl.GetItemData(item) == selectedVar && ctrl.GetRowFromItem(item) >= 0) {
                ctrl.SelectItem(item, false);
                ctrl.EnsureVisible(item, true);
                break;
            }
        }
    }
}

void CVariableListPage::showCount()
{
    if (!m_initialised)
        return;
    const bool filtering = !m_filter.passesAll() || m_changedOnly;
    m_filterBar->showCount(GetReportCtrl().GetRowCount(), int(m_list.count()), filtering);
    GetReportCtrl().SetEmptyText(m_list.count() == 0 ? tr("В этом списке нет переменных.")
                                     : m_changedOnly && m_filter.passesAll()
                                     ? tr("Ни одна переменная не изменена после загрузки или сохранения.")
                                     : tr("Ни одна переменная не подходит под фильтр."));
}

void CVariableListPage::layoutFilterBar()
{
    const int barHeight = m_filterBar->sizeHint().height();
    m_filterBar->setGeometry(0, 0, width(), barHeight);
    if (IsCreated())
        GetReportCtrl().setGeometry(0, barHeight, width(), std::max(0, height() - barHeight));
}

void CVariableListPage::resizeEvent(QResizeEvent* e)
{
    CReportView::resizeEvent(e);
    layoutFilterBar();
}

int CVariableListPage::CompareCells(int itemA, int columnA, int itemB, int columnB, quintptr user)
{
    const auto* ctrl = reinterpret_cast<const CReportCtrl*>(user);
    if (columnA == valueColumn && columnB == valueColumn) {
        // Number variables compare by their numbers and come before text
        // variables, so that 9 sorts before 10.
        const auto* varA = reinterpret_cast<const dVar*>(ctrl->GetItemData(itemA));
        const auto* varB = reinterpret_cast<const dVar*>(ctrl->GetItemData(itemB));
        const bool numberA = varA && varA->isNumber();
        const bool numberB = varB && varB->isNumber();
        if (numberA != numberB)
            return numberA ? -1 : 1;
        if (numberA)
            return varA->value < varB->value ? -1 : varA->value > varB->value ? 1 : 0;
    }
    rString a, b;
    qtToGame(ctrl->GetItemText(itemA, columnA), a);
    qtToGame(ctrl->GetItemText(itemB, columnB), b);
    const int r = a.compareNoCase(b.c_str());
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}

// --- editing ---------------------------------------------------------------

int CVariableListPage::OnNotify(ReportNotify& record)
{
    switch (record.code) {
    case RVN_BEGINITEMEDIT: return beginEdit(record);
    case RVN_ENDITEMEDIT: endEdit(record); return 1;  // the view writes accepted text into the cell itself
    case RVN_SELECTIONCHANGED: stateChanged(); return 0;
    default: return 0;
    }
}

int CVariableListPage::beginEdit(ReportNotify& record)
{
    if (record.column != typeColumn) {
        m_editing = true;
        stateChanged();
        return 0;
    }
    CReportCtrl& ctrl = GetReportCtrl();
    QRect area;
    if (!ctrl.GetCellRect(record.item, record.column, area, 3))
        return 0;  // the control's own edit box opens instead
    auto* combo = new CReportComboCtrl(&ctrl, record.item, record.column, ctrl.viewport());
    // Wider than the cell by 8 pixels each side and 2 pixels higher; the
    // drop-down list finds its own room below.
    combo->setGeometry(area.adjusted(-8, -2, 8, 0));
    combo->setFont(ctrl.font());
    combo->addItem(typeText(dVar::number));
    combo->addItem(typeText(dVar::string));
    const auto* var = reinterpret_cast<const dVar*>(record.data);
    combo->setCurrentIndex(var && !var->isNumber() ? 1 : 0);
    combo->show();
    record.editor = combo;
    m_editing = true;
    stateChanged();
    return 1;
}

bool CVariableListPage::toGame(const QString& text, rString& out)
{
    QString why;
    if (qtToGame(text, out, &why))
        return true;
    m_ui->message(this, QMessageBox::Warning, why);
    return false;
}

void CVariableListPage::tooLong(const rString& text)
{
    m_ui->message(this, QMessageBox::Warning, tableText(kTooLong).replace(QLatin1String("%s"), gameToQt(text)));
}

void CVariableListPage::endEdit(const ReportNotify& record)
{
    m_editing = false;
    stateChanged();
    if (record.key == RVK_ESCAPE)
        return;
    CReportCtrl& ctrl = GetReportCtrl();
    auto* var = reinterpret_cast<dVar*>(ctrl.GetItemData(record.item));
    rString text;
    if (!var)
        return;
    if (!toGame(record.text, text)) {
        // The text stays in an editor on the same cell for correction.
        reopenEditor(var, record.column, record.text);
        return;
    }
    VarEditResult result;
    switch (record.column) {
    case nameColumn:
        result = m_document.renameVariable(m_list, *var, text);
        if (result.reason == VarEditResult::duplicateName)
            m_ui->message(this, QMessageBox::Critical, tableText(kDuplicateName));
        else if (result.reason == VarEditResult::emptyName)
            m_ui->message(this, QMessageBox::Warning, editRefusalText(result));
        break;
    case typeColumn: {
        // The control's own edit box opens here when the combo box could not
        // be made: only the two type names are taken from it.
        dVar::Kind kind;
        if (!kindFromTypeText(text, kind)) {
            m_ui->beep();
            m_ui->status(this,
                         tr("Тип переменной — «%1» или «%2».").arg(typeText(dVar::number), typeText(dVar::string)));
            return;
        }
        result = m_document.retypeVariable(m_list, *var, kind);
        break;
    }
    case valueColumn:
        result = m_document.setVariableValue(m_list, *var, text);
        if (result.reason == VarEditResult::notANumber || result.reason == VarEditResult::outOfRange) {
            m_ui->beep();
            m_ui->status(this, editRefusalText(result));
        }
        break;
    default: break;
    }
    if (result.reason == VarEditResult::tooLong)
        tooLong(text);
}

void CVariableListPage::reopenEditor(dVar* var, int column, const QString& text)
{
    // The control lets go of the closing editor only after this
    // notification: the new one opens once it is done.
    QTimer::singleShot(0, this, [this, var, column, text] {
        CReportCtrl& ctrl = GetReportCtrl();
        const int item = itemOf(var);
        const int row = item >= 0 ? ctrl.GetRowFromItem(item) : -1;
        if (row < 0 || ctrl.GetEditor() || !ctrl.EditCell(row, ctrl.ColumnToPosition(column), RVK_RETURN))
            return;
        if (auto* line = qobject_cast<QLineEdit*>(ctrl.GetEditor())) {
            line->setText(text);
            line->setFocus();
        }
    });
}

void CVariableListPage::commitEdit()
{
    if (IsCreated())
        GetReportCtrl().EndEdit(true);
}

// --- commands --------------------------------------------------------------

bool CVariableListPage::isCommandEnabled(Command command) const
{
    if (!IsCreated() || m_editing)
        return false;
    const CReportCtrl& ctrl = GetReportCtrl();
    switch (command) {
    case addVariable: return true;
    case deleteVariable: return ctrl.GetItemCount() > 0 && ctrl.GetFirstSelectedItem() >= 0;
    case findVariable:
    case exportVariables: return ctrl.GetItemCount() > 0;
    }
    return false;
}

void CVariableListPage::runCommand(Command command)
{
    if (!isCommandEnabled(command))
        return;
    switch (command) {
    case addVariable: Add(); break;
    case deleteVariable: Delete(); break;
    case findVariable: Find(); break;
    case exportVariables: Export(); break;
    }
}

void CVariableListPage::Add()
{
    // The new row comes with the document's announcement of the variable.
    if (m_initialised)
        m_document.addVariable(m_list);
}

void CVariableListPage::Delete()
{
    CReportCtrl& ctrl = GetReportCtrl();
    // Every selected row goes, top to bottom, as one step to undo. The rows
    // go with the document's announcements; the commands keep the variables,
    // so that undo brings the same ones back.
    QVector<int> items = ctrl.GetSelectedItems();
    std::sort(items.begin(), items.end(),
              [&ctrl](int a, int b) { return ctrl.GetRowFromItem(a) < ctrl.GetRowFromItem(b); });
    std::vector<dVar*> vars;
    for (int item : items)
        if (auto* var = reinterpret_cast<dVar*>(ctrl.GetItemData(item)))
            vars.push_back(var);
    m_document.deleteVariables(m_list, vars);
}

void CVariableListPage::Find()
{
    QString text = gameToQt(m_lastSearch);
    if (!m_ui->askFindText(this, text))
        return;
    rString game;
    if (!toGame(text, game))
        return;
    m_lastSearch = game;
    CReportCtrl& ctrl = GetReportCtrl();
    ReportFindInfo find;
    find.flags = RVFI_TEXT | RVFI_PARTIAL | RVFI_WRAP;
    find.text = text;
    const int selected = ctrl.GetFirstSelectedItem();
    int found = ctrl.FindItem(find, nameColumn, selected >= 0 ? selected : -1);
    // Variables the filter hides are passed over.
    const int first = found;
    while (found >= 0 && ctrl.GetRowFromItem(found) < 0) {
        found = ctrl.FindItem(find, nameColumn, found);
        if (found == first)
            found = -1;
    }
    if (found < 0) {
        m_ui->message(this, QMessageBox::Warning, tableText(kNothingFound));
        return;
    }
    ctrl.SelectItem(found, false);
    ctrl.SetFocusCell(ctrl.GetRowFromItem(found), ctrl.ColumnToPosition(nameColumn));
    ctrl.EnsureVisible(found, true);
    stateChanged();
}

void CVariableListPage::Export()
{
    const QString path = m_ui->askExportPath(this);
    if (path.isEmpty())
        return;
    if (::exportVariables(m_list, QFile::encodeName(path).constData()).refused())
        m_ui->message(this, QMessageBox::Warning,
                      tr("Не удалось записать файл «%1». Список переменных не экспортирован.").arg(path));
}

void CVariableListPage::focusInEvent(QFocusEvent* e)
{
    CReportView::focusInEvent(e);
    CReportCtrl& ctrl = GetReportCtrl();
    if (!m_initialised || ctrl.GetItemCount() == 0 || ctrl.GetFirstSelectedItem() >= 0)
        return;
    // The selection and the focus cell both go to the first row on screen,
    // so that typing edits the row that shows as selected.
    ctrl.SelectItem(ctrl.GetItemFromRow(0), false);
    ctrl.SetFocusCell(0, ctrl.ColumnToPosition(valueColumn));
    stateChanged();
}

void CVariableListPage::stateChanged()
{
    m_document.announceCommandState();
}
