#include "variablelistpage.h"

#include "dvar.h"
#include "editingdocument.h"
#include "gametext.h"
#include "pagefactory.h"
#include "pathtext.h"
#include "variableedit.h"
#include "variablefilter.h"
#include "variablefilterbar.h"
#include "variablesdelegate.h"
#include "variablesproxy.h"
#include "variablestable.h"
#include "variablesui.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QHideEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr uint32_t kDuplicateName = 61206;
constexpr uint32_t kTooLong = 10113;
// The columns' widths as the page opens; the last column grows from its own
// to fill the window.
constexpr int kColumnWidths[] = {450, 80, 250};

// The kind a type cell's text names, in the interface language or the
// game's; false for any other text.
bool kindFromTypeText(const QString& shown, dVar::Kind& kind)
{
    rString game;
    qtToGame(shown, game);
    if (shown == CVariablesModel::typeText(dVar::number) || game == variableKindText(dVar::number))
        kind = dVar::number;
    else if (shown == CVariablesModel::typeText(dVar::string) || game == variableKindText(dVar::string))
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
    : QWidget(parent), m_list(variables), m_document(document), m_ui(&CVariablesUi::standard()),
      m_model(new CVariablesModel(variables, document, this)), m_proxy(new CVariablesProxy(*m_model, this)),
      m_delegate(new CVariablesDelegate(this)), m_filterBar(new CVariableFilterBar(this)),
      m_view(new CVariablesTable(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_filterBar);
    layout->addWidget(m_view, 1);
    setFocusProxy(m_view);

    // The list font: 14-pixel characters of normal weight in the platform's
    // user-interface face.
    QFont font = QApplication::font();
    font.setPixelSize(14);
    font.setWeight(QFont::Normal);
    m_view->setFont(font);
    m_view->setModel(m_proxy);
    m_view->setItemDelegate(m_delegate);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                            | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    m_view->setTabKeyNavigation(false);
    m_view->setWordWrap(false);
    m_view->setTextElideMode(Qt::ElideRight);
    m_view->verticalHeader()->hide();
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 6);
    m_view->setFocusColumn(valueColumn);
    m_view->setAccessibleName(tr("Переменные"));
    // The button in the table's corner selects every row.
    if (auto* corner = m_view->findChild<QAbstractButton*>())
        corner->setAccessibleName(tr("Выделить все переменные"));
    QHeaderView* header = m_view->horizontalHeader();
    header->setHighlightSections(false);
    header->setSectionsMovable(true);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (int column = 0; column < 3; ++column)
        header->resizeSection(column, kColumnWidths[column]);
    // No order until the user clicks a column: the list's own.
    header->setSortIndicator(-1, Qt::AscendingOrder);
    m_view->setSortingEnabled(true);
    header->setSortIndicatorShown(true);
    // The last column takes the room the others leave: after the window, a
    // scroll bar or a dragged column divider changed it.
    m_view->viewport()->installEventFilter(this);
    connect(header, &QHeaderView::sectionResized, this, [this] { stretchLastColumn(); });
    connect(header, &QHeaderView::sectionMoved, this, [this] { stretchLastColumn(); });

    connect(m_filterBar, &CVariableFilterBar::textChanged, this, &CVariableListPage::SetFilterText);
    connect(m_filterBar, &CVariableFilterBar::changedOnlyToggled, this, &CVariableListPage::SetChangedOnly);
    connect(m_delegate, &CVariablesDelegate::entered, this, &CVariableListPage::entered);
    connect(m_delegate, &CVariablesDelegate::editingChanged, this, &CVariableListPage::stateChanged);
    connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this, &CVariableListPage::stateChanged);
    connect(m_model, &CVariablesModel::variableAboutToGo, this, &CVariableListPage::variableAboutToGo);
    connect(m_proxy, &QAbstractItemModel::rowsRemoved, this, &CVariableListPage::rowsGone);
    connect(m_proxy, &QAbstractItemModel::rowsInserted, this, &CVariableListPage::showCount);
    connect(m_proxy, &QAbstractItemModel::modelReset, this, &CVariableListPage::showCount);
    connect(m_proxy, &QAbstractItemModel::layoutChanged, this, &CVariableListPage::showCount);

    // The model has taken the change by the time these run.
    connect(&document, &CEditingDocument::variableInserted, this, &CVariableListPage::variableInserted);
    connect(&document, &CEditingDocument::variableRemoved, this, &CVariableListPage::stateChanged);
    connect(&document, &CEditingDocument::savedStateChanged, this, [this] {
        // After a save nothing is changed any more: the rows of "changed
        // only" go, as their marks did.
        if (m_proxy->changedOnly())
            m_proxy->refilter();
        showCount();
    });
    connect(&document, &CEditingDocument::commitRequested, this, &CVariableListPage::commitEdit);
    connect(&document, &CEditingDocument::cancelRequested, this, [this] { m_delegate->endEditing(false); });
}

CVariableListPage::~CVariableListPage()
{
    // The view goes before the model and the proxy it shows.
    delete m_view;
    m_view = nullptr;
}

void CVariableListPage::SetUi(CVariablesUi* ui)
{
    m_ui = ui ? ui : &CVariablesUi::standard();
}

void CVariableListPage::setContextActions(const QList<QAction*>& actions)
{
    m_view->addActions(actions);
    m_view->setContextMenuPolicy(Qt::ActionsContextMenu);
}

void CVariableListPage::initialUpdate()
{
    m_initialised = true;
    Fill();
    stretchLastColumn();
}

void CVariableListPage::Fill()
{
    if (!m_initialised)
        return;
    m_model->reload();
    showCount();
    stateChanged();
}

QWidget* CVariableListPage::editor() const
{
    return m_delegate->openEditor();
}

bool CVariableListPage::IsEditing() const
{
    return m_delegate->isEditing();
}

bool CVariableListPage::IsMarkedChanged(const dVar* var) const
{
    return m_model->rowOf(var) >= 0 && m_model->isChanged(var);
}

dVar* CVariableListPage::variableOfRow(int row) const
{
    return m_proxy->variableAt(m_proxy->index(row, 0));
}

std::vector<dVar*> CVariableListPage::selectedVariables() const
{
    QModelIndexList rows = m_view->selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    std::vector<dVar*> vars;
    for (const QModelIndex& row : rows)
        if (dVar* var = m_proxy->variableAt(row))
            vars.push_back(var);
    return vars;
}

// --- layout ------------------------------------------------------------------

void CVariableListPage::stretchLastColumn()
{
    QHeaderView* header = m_view->horizontalHeader();
    if (m_stretching || header->count() == 0)
        return;
    const int last = header->logicalIndex(header->count() - 1);
    int others = 0;
    for (int visual = 0; visual < header->count() - 1; ++visual)
        others += header->sectionSize(header->logicalIndex(visual));
    const int width = std::max(kColumnWidths[last], m_view->viewport()->width() - others);
    if (width == header->sectionSize(last))
        return;
    m_stretching = true;
    header->resizeSection(last, width);
    m_stretching = false;
}

bool CVariableListPage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && watched == m_view->viewport())
        stretchLastColumn();
    return QWidget::eventFilter(watched, event);
}

void CVariableListPage::hideEvent(QHideEvent* event)
{
    // An editor lives only while its page is in sight: leaving the page takes
    // the text in, as a click elsewhere does. A window minimised or closing
    // does not (it is out of sight as a whole, and a closing window may be
    // taking its pages down with it).
    if (IsEditing() && !event->spontaneous() && window()->isVisible())
        commitEdit();
    QWidget::hideEvent(event);
}

// --- filter ------------------------------------------------------------------

void CVariableListPage::SetFilterText(const QString& text)
{
    if (m_filterBar->text() != text) {
        m_filterBar->setText(text);  // comes back here through the bar's signal
        return;
    }
    const dVar* selected = variableOfRow(m_view->currentIndex().row());
    commitEdit();
    m_proxy->setFilterText(text);
    if (selected)
        selectRow(m_proxy->indexOf(selected, std::max(0, m_view->currentIndex().column())));
    showCount();
    stateChanged();
}

void CVariableListPage::SetChangedOnly(bool on)
{
    if (m_filterBar->changedOnly() != on) {
        m_filterBar->setChangedOnly(on);
        return;
    }
    commitEdit();
    m_proxy->setChangedOnly(on);
    showCount();
    stateChanged();
}

void CVariableListPage::showCount()
{
    if (!m_initialised)
        return;
    m_filterBar->showCount(m_proxy->rowCount(), int(m_list.count()), m_proxy->isFiltering());
    m_view->setEmptyText(m_list.count() == 0 ? tr("В этом списке нет переменных.")
                             : m_proxy->changedOnly() && m_proxy->filterText().isEmpty()
                             ? tr("Ни одна переменная не изменена после загрузки или сохранения.")
                             : tr("Ни одна переменная не подходит под фильтр."));
}

bool CVariableListPage::ShowVariable(const dVar* var)
{
    if (!m_initialised || !var || m_model->rowOf(var) < 0)
        return false;
    if (!m_proxy->indexOf(var, 0).isValid()) {
        SetChangedOnly(false);
        SetFilterText(QString());
    }
    selectRow(m_proxy->indexOf(var, valueColumn));
    return true;
}

void CVariableListPage::selectRow(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    m_view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_view->scrollTo(index);
    stateChanged();
}

// --- rows that come and go ---------------------------------------------------

void CVariableListPage::variableInserted(dVarList* list, dVar* var)
{
    if (list != &m_list || !m_initialised)
        return;
    // A variable added or brought back shows whatever the filter and is
    // selected; one that a city page created while this page was hidden only
    // gets its row.
    m_proxy->keepShown(var);
    if (isVisible())
        selectRow(m_proxy->indexOf(
            var, m_view->currentIndex().isValid() ? m_view->currentIndex().column() : int(nameColumn)));
    showCount();
    stateChanged();
}

void CVariableListPage::variableAboutToGo(const dVar* var)
{
    const QModelIndex index = m_proxy->indexOf(var, 0);
    if (index.isValid() && m_view->selectionModel()->isRowSelected(index.row(), {}))
        m_reselectRow = index.row();
}

void CVariableListPage::rowsGone()
{
    const int row = m_reselectRow;
    m_reselectRow = -1;
    if (row >= 0 && !m_view->selectionModel()->hasSelection() && m_proxy->rowCount() > 0) {
        const int column = m_view->currentIndex().isValid() ? m_view->currentIndex().column() : int(nameColumn);
        selectRow(m_proxy->index(std::min(row, m_proxy->rowCount() - 1), column));
    }
    showCount();
}

// --- editing -----------------------------------------------------------------

bool CVariableListPage::toGame(const QString& text, rString& out)
{
    QString why;
    if (qtToGame(text, out, &why))
        return true;
    m_ui->message(this, QMessageBox::Warning, why);
    return false;
}

void CVariableListPage::entered(const QPersistentModelIndex& index, const QString& typed)
{
    dVar* var = m_proxy->variableAt(index);
    if (!var)
        return;
    const int column = index.column();
    rString text;
    if (!toGame(typed, text)) {
        // The text stays in an editor on the same cell for correction.
        reopenEditor(var, column, typed);
        return;
    }
    VarEditResult result;
    switch (column) {
    case nameColumn:
        result = m_document.renameVariable(m_list, *var, text);
        if (result.reason == VarEditResult::duplicateName)
            m_ui->message(this, QMessageBox::Critical, tableText(kDuplicateName));
        else if (result.reason == VarEditResult::emptyName)
            m_ui->message(this, QMessageBox::Warning, editRefusalText(result));
        break;
    case typeColumn: {
        dVar::Kind kind;
        if (!kindFromTypeText(typed, kind)) {
            m_ui->beep();
            m_ui->status(this,
                         tr("Тип переменной — «%1» или «%2».")
                             .arg(CVariablesModel::typeText(dVar::number), CVariablesModel::typeText(dVar::string)));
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
        m_ui->message(this, QMessageBox::Warning, tableText(kTooLong).replace(QLatin1String("%s"), gameToQt(text)));
}

void CVariableListPage::reopenEditor(dVar* var, int column, const QString& text)
{
    // The view lets go of the closing editor only after this entry: the new
    // one opens once it is done.
    QTimer::singleShot(0, this, [this, var, column, text] {
        const QModelIndex index = m_proxy->indexOf(var, column);
        if (!index.isValid() || IsEditing())
            return;
        selectRow(index);
        m_view->edit(index);
        if (auto* line = qobject_cast<QLineEdit*>(editor())) {
            line->setText(text);
            line->setFocus();
        }
    });
}

void CVariableListPage::commitEdit()
{
    m_delegate->endEditing(true);
}

// --- commands ----------------------------------------------------------------

QString CVariableListPage::nothingFoundMessage()
{
    return tr("Ничего не найдено.");
}

bool CVariableListPage::isCommandEnabled(Command command) const
{
    if (!m_initialised || IsEditing())
        return false;
    switch (command) {
    case addVariable: return true;
    case deleteVariable: return m_list.count() > 0 && m_view->selectionModel()->hasSelection();
    case findVariable:
    case exportVariables: return m_list.count() > 0;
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
    // Every selected row goes, top to bottom, as one step to undo. The rows
    // go with the document's announcements; the commands keep the variables,
    // so that undo brings the same ones back.
    m_document.deleteVariables(m_list, selectedVariables());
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
    // The rows shown, from the one after the current row round to the one
    // before it, by name; '*' and '?' are wildcards, letter case aside.
    const VariableFilter pattern(text);
    const int rows = m_proxy->rowCount();
    const int current = m_view->selectionModel()->hasSelection() ? m_view->currentIndex().row() : -1;
    for (int step = 1; step <= rows; ++step) {
        const int row = (current + step) % rows;
        if (current >= 0 && row == current)
            break;
        const int sourceRow = m_proxy->mapToSource(m_proxy->index(row, 0)).row();
        if (pattern.matches(m_model->foldedName(sourceRow))) {
            selectRow(m_proxy->index(row, nameColumn));
            return;
        }
    }
    m_ui->message(this, QMessageBox::Warning, nothingFoundMessage());
}

void CVariableListPage::Export()
{
    const QString path = m_ui->askExportPath(this);
    if (path.isEmpty())
        return;
    if (::exportVariables(m_list, qtToPath(path).constData()).refused())
        m_ui->message(this, QMessageBox::Warning,
                      tr("Не удалось записать файл «%1». Список переменных не экспортирован.").arg(path));
}

void CVariableListPage::stateChanged()
{
    m_document.announceCommandState();
}
