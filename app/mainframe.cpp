#include "mainframe.h"

#include "pathtext.h"

#include "aboutdlg.h"
#include "appicons.h"
#include "appstrings.h"
#include "busyindicator.h"
#include "dsave.h"
#include "gametext.h"
#include "language.h"
#include "rinifile.h"
#include "savecompare.h"
#include "undokeyrouter.h"
#include "veskdocmanager.h"
#include "vesksaveeditordoc.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QIcon>
#include <QMenuBar>
#include <QSettings>
#include <QEvent>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QUndoStack>

namespace {
const char kToolbarGroup[] = "Toolbar";
// How long the status bar tells how a save, a restore or a stopped work ended.
constexpr int kOutcomeShownMs = 15000;
const char kToolbarStateKey[] = "State";
const char kWindowGeometryKey[] = "Window/Geometry";
const char kSingleThreadedCompressionKey[] = "Save/SingleThreadedCompression";

// Takes a toolbar button's prompt off the status bar once the pointer has
// left the toolbar, whichever way it left (also straight out of the window),
// so that no prompt stays behind for a button no longer pointed at.
class ToolbarPromptClearer : public QObject {
public:
    ToolbarPromptClearer(QToolBar* toolBar, QStatusBar* statusBar)
        : QObject(toolBar), toolBar_(toolBar), statusBar_(statusBar)
    {
        toolBar->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == toolBar_ && event->type() == QEvent::Leave) {
            const QString shown = statusBar_->currentMessage();
            for (const QAction* action : toolBar_->actions())
                if (!shown.isEmpty() && action->statusTip() == shown)
                    statusBar_->clearMessage();
        }
        return false;
    }

private:
    QToolBar* toolBar_;
    QStatusBar* statusBar_;
};

QFont uiFont(QFont::Weight weight)
{
    QFont font = QApplication::font();
    font.setWeight(weight);
    return font;
}
}  // namespace

CMainFrame::CMainFrame(CPageFactory factory, QWidget* parent) : QMainWindow(parent), factory_(std::move(factory))
{
    setWindowIcon(appIcon(QStringLiteral("app")));
    createActions();
    new CUndoKeyRouter(*this);
    // Focus handed to a widget out of sight (a menu bar left by a click gives
    // it back to where it came from, which a tab change may have hidden)
    // goes to the page in sight: no key may reach a page the user cannot see.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && now->window() == this && !now->isVisible())
            focusPageInSight();
    });
    createStatusBar();
    createToolBar();
    createMenus();
    createStrips();
    retranslate();
    refreshDocumentActions();
    refreshCommandState();

    QSettings settings;
    settings.beginGroup(QLatin1String(kToolbarGroup));
    restoreState(settings.value(QLatin1String(kToolbarStateKey)).toByteArray());
}

CMainFrame::~CMainFrame()
{
    if (document_) {
        document_->disconnect(this);
        document_->setMessageParent(nullptr);
    }
    // The pages are widgets of the strips and go with them; the lists only point.
    activePage_ = nullptr;
    viewsBuilt_ = false;
}

QAction* CMainFrame::addCommand(int id, const QString& text, const QString& icon)
{
    auto* action = new QAction(text, this);
    if (!icon.isEmpty())
        action->setIcon(appIcon(icon));
    const QString prompt = commandPrompt(id);
    if (!prompt.isEmpty())
        action->setStatusTip(prompt);
    const QString tooltip = commandTooltip(id);
    if (!tooltip.isEmpty())
        action->setToolTip(tooltip);
    // Shortcuts work while the toolbar or the menus are hidden.
    addAction(action);
    actions_[id] = action;
    return action;
}

QAction* CMainFrame::action(int id) const
{
    const auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
}

void CMainFrame::createActions()
{
    addCommand(idFileOpen, QString(), QStringLiteral("open"))->setShortcut(QKeySequence::Open);
    addCommand(idFileSave, QString(), QStringLiteral("save"))->setShortcut(QKeySequence::Save);
    // A text field or a cell editor takes these keys for its own text only
    // while it holds typing of its own (CUndoKeyRouter).
    addCommand(idEditUndo, QString(), QStringLiteral("undo"))->setShortcut(QKeySequence::Undo);
    addCommand(idEditRedo, QString(), QStringLiteral("redo"))
        ->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    addCommand(idPreviousVersions, QString());
    addCommand(idCompareWith, QString());
    addCommand(idCompareWithBackup, QString());
    addCommand(idSingleThreadedCompression, QString())->setCheckable(true);
    addCommand(idAppExit, QString())->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    addCommand(idAppAbout, QString(), QStringLiteral("about"))->setShortcut(QKeySequence(Qt::Key_F1));
    addCommand(idAddVariable, QString(), QStringLiteral("add"))->setShortcut(QKeySequence(Qt::Key_Insert));
    addCommand(idDeleteVariable, QString(), QStringLiteral("delete"))->setShortcut(QKeySequence::Delete);
    addCommand(idExportVariables, QString(), QStringLiteral("export"));
    addCommand(idFindVariable, QString(), QStringLiteral("find"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    // Ctrl+N: the editor has no empty document to offer, so the key is taken
    // and does nothing; a loaded save and its edits stay as they are.
    QAction* newCommand = addCommand(idFileNew, QString());
    newCommand->setShortcut(QKeySequence::New);
    newCommand->setEnabled(false);

    connect(action(idAppExit), &QAction::triggered, this, &QWidget::close);
    connect(action(idAppAbout), &QAction::triggered, this, &CMainFrame::OnAppAbout);
    connect(action(idEditUndo), &QAction::triggered, this, [this] {
        if (document_)
            document_->undo();
    });
    connect(action(idEditRedo), &QAction::triggered, this, [this] {
        if (document_)
            document_->redo();
    });
    for (int id : {idAddVariable, idDeleteVariable, idFindVariable, idExportVariables})
        connect(action(id), &QAction::triggered, this, [this, id] { runVariablesCommand(id); });
}

void CMainFrame::createStatusBar()
{
    // The idle text comes back whenever a command prompt disappears.
    QStatusBar* bar = statusBar();
    connect(bar, &QStatusBar::messageChanged, bar, [bar](const QString& text) {
        if (text.isEmpty())
            bar->showMessage(appString(57345));
    });
    bar->showMessage(appString(57345));

    QAction* toggle = addCommand(idViewStatusBar, QString());
    toggle->setCheckable(true);
    toggle->setChecked(true);
    connect(toggle, &QAction::toggled, bar, &QWidget::setVisible);
}

void CMainFrame::createToolBar()
{
    toolBar_ = new QToolBar(this);
    toolBar_->setObjectName(QStringLiteral("Standard"));
    toolBar_->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
    toolBar_->setIconSize(QSize(16, 16));
    toolBar_->setFont(QApplication::font());
    const int layout[] = {idFileOpen,    idFileSave,       0, idEditUndo,        idEditRedo,     0,
                          idAddVariable, idDeleteVariable, 0, idExportVariables, idFindVariable, 0,
                          idAppAbout};
    for (int id : layout) {
        if (id == 0)
            toolBar_->addSeparator();
        else
            toolBar_->addAction(action(id));
    }
    addToolBar(Qt::TopToolBarArea, toolBar_);
    new ToolbarPromptClearer(toolBar_, statusBar());

    actions_[idViewToolbar] = toolBar_->toggleViewAction();
}

void CMainFrame::createMenus()
{
    fileMenu_ = menuBar()->addMenu(QString());
    rebuildFileMenu();
    editMenu_ = menuBar()->addMenu(QString());
    editMenu_->addAction(action(idEditUndo));
    editMenu_->addAction(action(idEditRedo));
    editMenu_->addSeparator();
    for (int id : {idAddVariable, idDeleteVariable, idFindVariable, idExportVariables})
        editMenu_->addAction(action(id));
    viewMenu_ = menuBar()->addMenu(QString());
    viewMenu_->addAction(action(idViewToolbar));
    viewMenu_->addAction(action(idViewStatusBar));
    // The language applies at once; the choice is kept for the next start.
    languageMenu_ = viewMenu_->addMenu(QString());
    auto* languages = new QActionGroup(this);
    for (Language language : {Language::Russian, Language::English}) {
        // Each language is named in itself, so that a reader of either finds his own.
        QAction* entry = languageMenu_->addAction(language == Language::Russian ? QStringLiteral("Русский")
                                                                                : QStringLiteral("English"));
        entry->setCheckable(true);
        entry->setData(languageCode(language));
        entry->setChecked(currentLanguage() == language);
        languages->addAction(entry);
        connect(entry, &QAction::triggered, this, [language] {
            if (currentLanguage() == language)
                return;
            storeLanguage(language);
            applyLanguage(language);
        });
    }
    optionsMenu_ = menuBar()->addMenu(QString());
    optionsMenu_->addAction(action(idSingleThreadedCompression));
    helpMenu_ = menuBar()->addMenu(QString());
    helpMenu_->addAction(action(idAppAbout));
}

void CMainFrame::rebuildFileMenu()
{
    fileMenu_->clear();
    fileMenu_->addAction(action(idFileOpen));
    fileMenu_->addAction(action(idFileSave));
    fileMenu_->addAction(action(idPreviousVersions));
    fileMenu_->addAction(action(idCompareWith));
    fileMenu_->addAction(action(idCompareWithBackup));
    fileMenu_->addSeparator();
    const QStringList recent = manager_ ? manager_->recentFiles().files() : QStringList();
    if (recent.isEmpty()) {
        QAction* placeholder = fileMenu_->addAction(tr("Недавние файлы"));
        placeholder->setEnabled(false);
    }
    for (int i = 0; i < recent.size(); ++i) {
        QString shown = readablePath(QDir::toNativeSeparators(recent.at(i)));
        shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* entry = fileMenu_->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(shown));
        entry->setStatusTip(tr("Открыть этот сейв"));
        connect(entry, &QAction::triggered, this, [this, i] {
            if (manager_)
                manager_->OnOpenRecentFile(i);
        });
    }
    fileMenu_->addSeparator();
    fileMenu_->addAction(action(idAppExit));
}

void CMainFrame::createStrips()
{
    outer_ = new QTabWidget(this);
    party_ = new QTabWidget(outer_);
    locations_ = new QTabWidget(outer_);
    variables_ = new QTabWidget(outer_);
    outer_->addTab(party_, appIcon(QStringLiteral("party")), QString());
    outer_->addTab(locations_, appIcon(QStringLiteral("locations")), QString());
    outer_->addTab(variables_, appIcon(QStringLiteral("variables")), QString());
    outer_->setIconSize(QSize(16, 16));
    outer_->tabBar()->setFont(uiFont(QFont::DemiBold));
    for (QTabWidget* strip : {party_, locations_, variables_}) {
        strip->setDocumentMode(true);
        connect(strip, &QTabWidget::currentChanged, this, &CMainFrame::OnTabChanged);
    }
    // A change of the outer tab shows another inner strip's page, which must
    // be brought up to date just as after a change inside a strip.
    connect(outer_, &QTabWidget::currentChanged, this, &CMainFrame::OnTabChanged);
    outer_->setCurrentIndex(partyTab);
    setCentralWidget(outer_);
}

void CMainFrame::attach(CVeskSaveEditorDoc& document, CVeskDocManager& manager)
{
    document_ = &document;
    manager_ = &manager;
    document.setMessageParent(this);
    manager.setDialogParent(this);
    busy_ = new CBusyIndicator(*statusBar(), document, this);
    busy_->allowDuringWork(action(idAppExit));
    connect(&document, &CVeskSaveEditorDoc::busyChanged, this, [this](bool busy) {
        if (!busy && closeWhenIdle_) {
            closeWhenIdle_ = false;
            QTimer::singleShot(0, this, &QWidget::close);
        }
    });
    connect(action(idFileOpen), &QAction::triggered, &manager, &CVeskDocManager::OnFileOpen);
    connect(action(idFileSave), &QAction::triggered, &manager, &CVeskDocManager::OnFileSave);
    connect(action(idPreviousVersions), &QAction::triggered, &manager, &CVeskDocManager::OnPreviousVersions);
    connect(action(idCompareWith), &QAction::triggered, &manager, &CVeskDocManager::OnCompareWith);
    connect(action(idCompareWithBackup), &QAction::triggered, &manager, &CVeskDocManager::OnCompareWithBackup);
    connect(&manager, &CVeskDocManager::placeRequested, this, &CMainFrame::showDifference);
    // Saves are compressed on all cores unless the user chose one thread
    // (kept for the next start).
    QAction* singleThread = action(idSingleThreadedCompression);
    singleThread->setChecked(QSettings().value(QLatin1String(kSingleThreadedCompressionKey), false).toBool());
    document.setSingleThreadedCompression(singleThread->isChecked());
    connect(singleThread, &QAction::toggled, this, [this](bool on) {
        QSettings().setValue(QLatin1String(kSingleThreadedCompressionKey), on);
        if (document_)
            document_->setSingleThreadedCompression(on);
    });
    connect(&document, &CVeskSaveEditorDoc::workFinished, this,
            [this](CVeskSaveEditorDoc::WorkOutcome outcome) { showWorkOutcome(int(outcome)); });
    connect(&document, &CVeskSaveEditorDoc::saveWarning, this,
            [this](const QString& text) { statusBar()->showMessage(text, 15000); });
    connect(&document, &CVeskSaveEditorDoc::titleChanged, this, &CMainFrame::refreshTitle);
    connect(&document, &CVeskSaveEditorDoc::stateChanged, this, &CMainFrame::refreshDocumentActions);
    connect(&document, &CEditingDocument::commandStateChanged, this, &CMainFrame::refreshCommandState);
    connect(&document, &CVeskSaveEditorDoc::modelReplaced, this, [this] {
        BuildViews(*document_);
        InitialUpdateViews();
    });
    QUndoStack& stack = document.undoStack();
    connect(&stack, &QUndoStack::canUndoChanged, this, &CMainFrame::refreshUndoActions);
    connect(&stack, &QUndoStack::canRedoChanged, this, &CMainFrame::refreshUndoActions);
    connect(&stack, &QUndoStack::undoTextChanged, this, &CMainFrame::refreshUndoActions);
    connect(&stack, &QUndoStack::redoTextChanged, this, &CMainFrame::refreshUndoActions);
    refreshUndoActions();
    connect(&manager, &CVeskDocManager::recentFilesChanged, this, &CMainFrame::rebuildFileMenu);
    rebuildFileMenu();
    refreshTitle();
    refreshDocumentActions();
}

template <class Page>
void CMainFrame::removePages(std::vector<Page*>& pages, QTabWidget* strip)
{
    for (Page* page : pages) {
        if (strip && strip->count() > 0)
            strip->removeTab(0);
        activePage_ = nullptr;
        delete page->widget();
    }
    pages.clear();
}

void CMainFrame::addPage(QTabWidget* strip, CEditorPage* page, int id, const QString& label)
{
    QWidget* widget = page->widget();
    widget->setProperty("pageId", id);
    strip->addTab(widget, label);
}

void CMainFrame::BuildViews(CVeskSaveEditorDoc& document)
{
    viewsBuilt_ = false;
    activePage_ = nullptr;
    dSave* save = document.save();

    removePages(persPages_, party_);
    if (save) {
        for (uint32_t i = 0; i < save->characterCount(); ++i) {
            dPers* pers = save->character(i);
            if (CEditorPage* page = factory_.pers(*pers, document, party_)) {
                persPages_.push_back(page);
                addPage(party_, page, idFirstPersPage + int(i), gameToQt(pers->name));
            }
        }
    }

    removePages(variablesPages_, variables_);
    if (save) {
        if (CVariablesPage* page = factory_.variables(save->globalVars, document, variables_)) {
            variablesPages_.push_back(page);
            addPage(variables_, page, idGlobalsPage, tr("Глобальные"));
        }
        if (CVariablesPage* page = factory_.variables(save->localVars, document, variables_)) {
            variablesPages_.push_back(page);
            addPage(variables_, page, idLocalsPage, tr("Локальные"));
        }
        // A right click on a list offers the commands of its page.
        for (CVariablesPage* page : variablesPages_)
            page->setContextActions(
                {action(idAddVariable), action(idDeleteVariable), action(idFindVariable), action(idExportVariables)});
    }

    removePages(locationPages_, locations_);
    if (save) {
        if (CEditorPage* page = factory_.restrictions(save->globalVars, document, locations_)) {
            locationPages_.push_back(page);
            addPage(locations_, page, idRestrictionsPage, tr("Общие ограничения"));
        }
        const GameCatalogue& catalogue = document.catalogue();
        if (const rIniSection* cities = catalogue.cities()) {
            for (uint32_t i = 0; i < cities->count(); ++i) {
                const auto* city = static_cast<const rIniEntry*>(cities->at(i));
                CEditorPage* page = factory_.city(*city, save->globalVars, document, locations_);
                if (!page)
                    continue;
                locationPages_.push_back(page);
                const rString& label = catalogue.locationName(city->c_str());
                addPage(locations_, page, idFirstCityPage + int(i), gameToQt(label));
            }
        }
    }

    if (party_->count() > 0 && locations_->count() > 0 && variables_->count() > 0) {
        for (QTabWidget* strip : {party_, locations_, variables_}) {
            strip->tabBar()->setFont(uiFont(QFont::Normal));
            strip->setCurrentIndex(0);
        }
    }
    viewsBuilt_ = true;
    refreshCommandState();
}

void CMainFrame::InitialUpdateViews()
{
    for (CEditorPage* page : persPages_)
        page->initialUpdate();
    for (CEditorPage* page : locationPages_)
        page->initialUpdate();
    for (CVariablesPage* page : variablesPages_)
        page->initialUpdate();
    // The page in front serves the commands right away, without a first tab change.
    activePage_ = visiblePage();
    refreshCommandState();
}

CEditorPage* CMainFrame::visiblePage() const
{
    auto pick = [](const auto& pages, QTabWidget* strip) -> CEditorPage* {
        const int index = strip->currentIndex();
        return index >= 0 && size_t(index) < pages.size() ? pages[size_t(index)] : nullptr;
    };
    switch (outer_->currentIndex()) {
    case partyTab: return pick(persPages_, party_);
    case locationsTab: return pick(locationPages_, locations_);
    case variablesTab: return pick(variablesPages_, variables_);
    default: return nullptr;
    }
}

void CMainFrame::OnTabChanged()
{
    if (!viewsBuilt_ || outer_->currentIndex() < 0)
        return;
    // The pages show the model as it is at every moment; a tab change only
    // picks the page that serves the variable commands.
    activePage_ = visiblePage();
    refreshCommandState();
}

CVariablesPage* CMainFrame::activeVariablesPage() const
{
    for (CVariablesPage* page : variablesPages_)
        if (page == activePage_)
            return page;
    return nullptr;
}

void CMainFrame::refreshCommandState()
{
    CVariablesPage* page = activeVariablesPage();
    for (int id : {idAddVariable, idDeleteVariable, idFindVariable, idExportVariables})
        action(id)->setEnabled(page && page->isCommandEnabled(CVariablesPage::Command(id)));
    refreshUndoActions();
}

template <class Page>
Page* CMainFrame::pageWithId(const std::vector<Page*>& pages, int id) const
{
    for (Page* page : pages)
        if (page->widget()->property("pageId").toInt() == id)
            return page;
    return nullptr;
}

bool CMainFrame::showDifference(const SaveDifference& difference)
{
    dSave* save = document_ ? document_->save() : nullptr;
    if (!save || !viewsBuilt_)
        return false;
    raise();
    activateWindow();
    const QString subject = gameToQt(difference.subject);
    switch (difference.area) {
    case DiffArea::character: {
        const int index = characterIndexOfHuman(*save, difference.subject);
        CEditorPage* page = index >= 0 ? pageWithId(persPages_, idFirstPersPage + index) : nullptr;
        if (!page) {
            statusBar()->showMessage(tr("Этого персонажа нет в открытом сохранении."), 10000);
            return false;
        }
        outer_->setCurrentIndex(partyTab);
        party_->setCurrentWidget(page->widget());
        page->showField(difference.field.c_str());
        return true;
    }
    case DiffArea::localVariables:
    case DiffArea::globalVariables: {
        const bool global = difference.area == DiffArea::globalVariables;
        dVarList& list = global ? save->globalVars : save->localVars;
        CVariablesPage* page = pageWithId(variablesPages_, global ? idGlobalsPage : idLocalsPage);
        if (!page)
            return false;
        outer_->setCurrentIndex(variablesTab);
        variables_->setCurrentWidget(page->widget());
        if (!page->showVariable(list.find(difference.subject.c_str()))) {
            statusBar()->showMessage(tr("Переменной «%1» нет в открытом сохранении.").arg(subject), 10000);
            return false;
        }
        page->widget()->setFocus();
        return true;
    }
    case DiffArea::header:
    case DiffArea::carried:
        statusBar()->showMessage(tr("Это место сохранения редактор не показывает."), 10000);
        return false;
    }
    return false;
}

void CMainFrame::runVariablesCommand(int id)
{
    CVariablesPage* page = activeVariablesPage();
    if (page && page->isCommandEnabled(CVariablesPage::Command(id)))
        page->runCommand(CVariablesPage::Command(id));
}

void CMainFrame::refreshDocumentActions()
{
    // Saving needs a loaded save; the editor offers no "Save As".
    action(idFileSave)->setEnabled(document_ && document_->hasSave());
    for (int id : {idPreviousVersions, idCompareWith, idCompareWithBackup})
        action(id)->setEnabled(document_ && document_->hasSave());
}

void CMainFrame::refreshUndoActions()
{
    QAction* undo = action(idEditUndo);
    QAction* redo = action(idEditRedo);
    if (!document_) {
        undo->setEnabled(false);
        redo->setEnabled(false);
        return;
    }
    const QUndoStack& stack = document_->undoStack();
    // "Отменить: Артём: деньги 38882 → 50000"
    auto show = [](QAction* action, const QString& verb, const QString& what, bool enabled) {
        const QString label = what.isEmpty() ? verb : verb + QStringLiteral(": ") + what;
        action->setEnabled(enabled);
        // A variable name with "&" would otherwise underline a letter.
        action->setText(QString(label).replace(QLatin1Char('&'), QStringLiteral("&&")));
        action->setToolTip(label);
    };
    // Text typed into a cell is an edit to undo too, even before it is one
    // on the stack: Undo commits it first.
    CVariablesPage* page = activeVariablesPage();
    const bool typing = page && page->hasPendingEdit();
    show(undo, commandTooltip(idEditUndo), stack.undoText(), stack.canUndo() || typing);
    show(redo, commandTooltip(idEditRedo), stack.redoText(), stack.canRedo());
}

void CMainFrame::focusPageInSight()
{
    auto* strip = qobject_cast<QTabWidget*>(outer_->currentWidget());
    QWidget* page = strip ? strip->currentWidget() : nullptr;
    if (page && page->isVisible())
        page->setFocus(Qt::OtherFocusReason);
    else
        outer_->setFocus(Qt::OtherFocusReason);
}

void CMainFrame::showWorkOutcome(int outcome)
{
    using Outcome = CVeskSaveEditorDoc::WorkOutcome;
    QString text;
    switch (Outcome(outcome)) {
    case Outcome::saved:
        text = tr("Сохранено: %1").arg(readablePath(QDir::toNativeSeparators(document_->pathName())));
        break;
    case Outcome::restored: text = tr("Прежняя версия восстановлена и открыта."); break;
    case Outcome::openCancelled: text = tr("Загрузка отменена: открытое сохранение осталось как было."); break;
    case Outcome::saveCancelled: text = tr("Сохранение отменено: файл на диске не изменён."); break;
    case Outcome::restoreCancelled: text = tr("Восстановление отменено: файл на диске не изменён."); break;
    }
    statusBar()->showMessage(text, kOutcomeShownMs);
}

void CMainFrame::refreshTitle()
{
    const QString title = document_ ? document_->title() : tr("Без имени");
    setWindowTitle(title + QStringLiteral(" - ") + appString(57344));
}

void CMainFrame::OnAppAbout()
{
    CAboutDlg about(this);
    about.exec();
}

void CMainFrame::retranslate()
{
    struct Command {
        int id;
        const char* text;
    };
    const Command commands[] = {
        {idFileOpen, QT_TR_NOOP("&Открыть...")},
        {idFileSave, QT_TR_NOOP("&Сохранить")},
        {idAppExit, QT_TR_NOOP("В&ыход")},
        {idAppAbout, QT_TR_NOOP("&О программе VeskSaveEditor...")},
        {idFileNew, QT_TR_NOOP("&Создать")},
        {idPreviousVersions, QT_TR_NOOP("Предыдущие &версии…")},
        {idCompareWith, QT_TR_NOOP("Сравнить &с…")},
        {idCompareWithBackup, QT_TR_NOOP("Сравнить с &резервной копией")},
        {idSingleThreadedCompression, QT_TR_NOOP("Сжимать сохранение на &одном ядре")},
        {idViewStatusBar, QT_TR_NOOP("&Строка состояния")},
        {idViewToolbar, QT_TR_NOOP("&Панель инструментов")},
    };
    for (const Command& command : commands)
        action(command.id)->setText(tr(command.text));
    // The rest are named by their tooltip in the string table.
    for (int id : {idEditUndo, idEditRedo, idAddVariable, idDeleteVariable, idExportVariables, idFindVariable})
        action(id)->setText(commandTooltip(id));
    for (const auto& [id, command] : actions_) {
        const QString prompt = commandPrompt(id);
        if (!prompt.isEmpty())
            command->setStatusTip(prompt);
        const QString tooltip = commandTooltip(id);
        if (!tooltip.isEmpty())
            command->setToolTip(tooltip);
    }
    action(idPreviousVersions)->setStatusTip(tr("Вернуть одну из прежних версий этого сохранения"));
    action(idSingleThreadedCompression)
        ->setStatusTip(
            tr("Сжимать одним потоком, как прежние версии (медленнее; по умолчанию сжатие идёт на всех ядрах)"));
    action(idCompareWith)->setStatusTip(tr("Показать, чем другое сохранение отличается от открытого"));
    action(idCompareWithBackup)
        ->setStatusTip(tr("Показать, что изменилось после последнего сохранения из редактора (по резервной копии)"));
    toolBar_->setWindowTitle(tr("Стандартная"));
    fileMenu_->setTitle(tr("&Файл"));
    editMenu_->setTitle(tr("&Правка"));
    viewMenu_->setTitle(tr("&Вид"));
    languageMenu_->setTitle(tr("&Язык"));
    optionsMenu_->setTitle(tr("П&араметры"));
    for (QAction* entry : languageMenu_->actions())
        entry->setChecked(entry->data().toString() == languageCode(currentLanguage()));
    helpMenu_->setTitle(tr("&Справка"));
    outer_->setTabText(partyTab, tr("Партия"));
    outer_->setTabText(locationsTab, tr("Локации"));
    outer_->setTabText(variablesTab, tr("Переменные"));
    statusBar()->showMessage(appString(57345));
    rebuildFileMenu();
    refreshTitle();
    refreshUndoActions();
}

void CMainFrame::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // Changing the language removes and installs several translators, each
    // announcing itself: the texts are set once, after the last.
    if (event->type() != QEvent::LanguageChange || retranslatePending_)
        return;
    retranslatePending_ = true;
    QMetaObject::invokeMethod(this, &CMainFrame::applyLanguageChange, Qt::QueuedConnection);
}

void CMainFrame::applyLanguageChange()
{
    retranslatePending_ = false;
    retranslate();
    if (busy_)
        busy_->retranslate();
    // The pages show no state of their own beyond the model: built anew,
    // they speak the new language and show the same model, on the same tabs.
    if (document_ && viewsBuilt_ && document_->save()) {
        const int party = party_->currentIndex();
        const int locations = locations_->currentIndex();
        const int variables = variables_->currentIndex();
        const int outer = outer_->currentIndex();
        BuildViews(*document_);
        InitialUpdateViews();
        party_->setCurrentIndex(party);
        locations_->setCurrentIndex(locations);
        variables_->setCurrentIndex(variables);
        outer_->setCurrentIndex(outer);
    }
}

bool CMainFrame::restoreRememberedGeometry()
{
    return restoreGeometry(QSettings().value(QLatin1String(kWindowGeometryKey)).toByteArray());
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // A save is never left half done: the window waits for it and says so.
    // An open in progress is stopped instead.
    if (document_ && document_->isBusy()) {
        event->ignore();
        closeWhenIdle_ = true;
        if (document_->busyWork() == CVeskSaveEditorDoc::BusyWork::opening)
            document_->cancelBusyWork();
        else if (busy_)
            busy_->showClosingAfterSave();
        return;
    }
    if (manager_ && !manager_->SaveModified()) {
        event->ignore();
        return;
    }
    QSettings settings;
    settings.beginGroup(QLatin1String(kToolbarGroup));
    settings.setValue(QLatin1String(kToolbarStateKey), saveState());
    settings.endGroup();
    settings.setValue(QLatin1String(kWindowGeometryKey), saveGeometry());
    event->accept();
}
