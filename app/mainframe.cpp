/*
 * Builds the editor's main window: the commands as window-owned QActions with shortcuts, a
 * toolbar, menus, a status bar, and one outer tab strip holding three inner strips for the party,
 * the locations and the variables. attach ties the window to one document and its manager; from
 * then on modelReplaced rebuilds every page through the page factory, and tab changes pick
 * activePage_, the page that alone serves and enables the variable commands. places_ records each
 * page widget's kind and index, so showDifference can bring up the page a compared difference lies
 * on. All texts come from retranslate, which runs at construction and again, queued, after a
 * language change. Toolbar state, window geometry and the compression choice persist in QSettings.
 */
#include "mainframe.h"

#include "pathtext.h"

#include "aboutdlg.h"
#include "appicons.h"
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
// The constructor and closeEvent both open this settings group, so the toolbar state is kept under
// "Toolbar/State".
const char kToolbarGroup[] = "Toolbar";
// How long the status bar tells how a save, a restore or a stopped work ended.
constexpr int kOutcomeShownMs = 15000;
const char kToolbarStateKey[] = "State";
// Kept outside the toolbar group: closeEvent writes it and restoreRememberedGeometry reads it
// back.
const char kWindowGeometryKey[] = "Window/Geometry";
// A missing value reads as false, so by default saves are compressed on all cores.
const char kSingleThreadedCompressionKey[] = "Save/SingleThreadedCompression";

// Takes a toolbar button's prompt off the status bar once the pointer has
// left the toolbar, whichever way it left (also straight out of the window),
// so that no prompt stays behind for a button no longer pointed at.
class ToolbarPromptClearer : public QObject {
public:
    // Parented to the toolbar, so the filter is deleted along with it and needs no other owner.
    ToolbarPromptClearer(QToolBar* toolBar, QStatusBar* statusBar)
        : QObject(toolBar), toolBar_(toolBar), statusBar_(statusBar)
    {
        toolBar->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A message is cleared only when it equals one of the toolbar actions' prompts, so an
        // outcome or warning shown by other code survives the pointer leaving. Clearing sends an
        // empty messageChanged, which brings back the idle text.
        if (watched == toolBar_ && event->type() == QEvent::Leave) {
            const QString shown = statusBar_->currentMessage();
            for (const QAction* action : toolBar_->actions())
                if (!shown.isEmpty() && action->statusTip() == shown)
                    statusBar_->clearMessage();
        }
        // Returning false lets the Leave event still reach the toolbar itself.
        return false;
    }

private:
    QToolBar* toolBar_;
    QStatusBar* statusBar_;
};

// Returns a copy of the application font with the given weight: DemiBold for the outer tab bar and
// Normal for the inner strips.
QFont uiFont(QFont::Weight weight)
{
    QFont font = QApplication::font();
    font.setWeight(weight);
    return font;
}
}  // namespace

// Order matters: the actions must exist before the toolbar and menus take them, and the toolbar
// before the menus, whose View menu needs its toggle action. retranslate then sets every text. No
// document is attached yet, so the refresh calls leave the document commands disabled.
CMainFrame::CMainFrame(CPageFactory factory, QWidget* parent) : QMainWindow(parent), factory_(std::move(factory))
{
    setWindowIcon(appIcon(QStringLiteral("app")));
    createActions();
    new CUndoKeyRouter(*this);
    // Focus handed to a widget out of sight (a menu bar left by a click gives
    // it back to where it came from, which a tab change may have hidden)
    // goes to the page in sight: no key may reach a page the user cannot see.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // Only focus inside this window that lands on a hidden widget is moved; focus going
        // elsewhere is left alone.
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
    // On the first run there is nothing stored, restoreState returns false and the toolbar keeps
    // the layout built above. A stored state is matched to the toolbar by the object name
    // "Standard".
    restoreState(settings.value(QLatin1String(kToolbarStateKey)).toByteArray());
}

CMainFrame::~CMainFrame()
{
    // Undoes what attach set up, so no signal from the document reaches a window that is being
    // destroyed.
    if (document_) {
        document_->disconnect(this);
        document_->setMessageParent(nullptr);
    }
    // The pages are widgets of the strips and go with them; the lists only point.
    activePage_ = nullptr;
    // The strips are destroyed after this body, and any tab change they signal then finds
    // viewsBuilt_ false, so OnTabChanged returns early.
    viewsBuilt_ = false;
}

// The window owns each action. A command made without an icon name gets no icon and appears in
// menus only.
QAction* CMainFrame::addCommand(const QString& icon)
{
    // The texts come with retranslate.
    auto* action = new QAction(this);
    if (!icon.isEmpty())
        action->setIcon(appIcon(icon));
    // Shortcuts work while the toolbar or the menus are hidden.
    addAction(action);
    return action;
}

// A linear search over places_. A widget that BuildViews has not recorded, or whose record a
// rebuild cleared, gives nullopt.
std::optional<CMainFrame::PagePlace> CMainFrame::pagePlace(const QWidget* page) const
{
    for (const auto& [widget, place] : places_)
        if (widget == page)
            return place;
    return std::nullopt;
}

// One list feeds the signal connections, the Edit menu, the pages' context menus and the
// enabled-state refresh, so all four always use the same commands in the same order.
std::vector<std::pair<QAction*, CVariablesPage::Command>> CMainFrame::variableCommands() const
{
    return {{commands_.addVariable, CVariablesPage::addVariable},
            {commands_.deleteVariable, CVariablesPage::deleteVariable},
            {commands_.findVariable, CVariablesPage::findVariable},
            {commands_.exportVariables, CVariablesPage::exportVariables}};
}

void CMainFrame::createActions()
{
    Commands& c = commands_;
    c.fileOpen = addCommand(QStringLiteral("open"));
    c.fileOpen->setShortcut(QKeySequence::Open);
    c.fileSave = addCommand(QStringLiteral("save"));
    c.fileSave->setShortcut(QKeySequence::Save);
    // A text field or a cell editor takes these keys for its own text only
    // while it holds typing of its own (CUndoKeyRouter).
    c.editUndo = addCommand(QStringLiteral("undo"));
    c.editUndo->setShortcut(QKeySequence::Undo);
    c.editRedo = addCommand(QStringLiteral("redo"));
    // Two keys redo: Ctrl+Shift+Z and Ctrl+Y.
    c.editRedo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    c.previousVersions = addCommand();
    c.compareWith = addCommand();
    c.compareWithBackup = addCommand();
    c.singleThreadedCompression = addCommand();
    c.singleThreadedCompression->setCheckable(true);
    c.appExit = addCommand();
    c.appExit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    c.appAbout = addCommand(QStringLiteral("about"));
    c.appAbout->setShortcut(QKeySequence(Qt::Key_F1));
    c.addVariable = addCommand(QStringLiteral("add"));
    c.addVariable->setShortcut(QKeySequence(Qt::Key_Insert));
    c.deleteVariable = addCommand(QStringLiteral("delete"));
    c.deleteVariable->setShortcut(QKeySequence::Delete);
    c.exportVariables = addCommand(QStringLiteral("export"));
    c.findVariable = addCommand(QStringLiteral("find"));
    c.findVariable->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    // Ctrl+N: the editor has no empty document to offer, so the key is taken
    // and does nothing; a loaded save and its edits stay as they are.
    c.fileNew = addCommand();
    c.fileNew->setShortcut(QKeySequence::New);
    c.fileNew->setEnabled(false);

    connect(c.appExit, &QAction::triggered, this, &QWidget::close);
    connect(c.appAbout, &QAction::triggered, this, &CMainFrame::OnAppAbout);
    connect(c.editUndo, &QAction::triggered, this, [this] {
        if (document_)
            document_->undo();
    });
    connect(c.editRedo, &QAction::triggered, this, [this] {
        if (document_)
            document_->redo();
    });
    // The lambda captures command = command because C++17 lambdas cannot capture a structured
    // binding directly.
    for (const auto& [action, command] : variableCommands())
        connect(action, &QAction::triggered, this, [this, command = command] { runVariablesCommand(command); });
}

void CMainFrame::createStatusBar()
{
    // The idle text comes back whenever a command prompt disappears.
    QStatusBar* bar = statusBar();
    // An empty text arrives when a timed message expires or is cleared. The idle text is then
    // shown with no timeout, so the bar is never left blank.
    connect(bar, &QStatusBar::messageChanged, bar, [bar](const QString& text) {
        if (text.isEmpty())
            bar->showMessage(tr("Готово"));
    });
    bar->showMessage(tr("Готово"));

    QAction* toggle = addCommand();
    commands_.viewStatusBar = toggle;
    toggle->setCheckable(true);
    toggle->setChecked(true);
    // The toggle starts checked, matching a status bar that is visible from the start.
    connect(toggle, &QAction::toggled, bar, &QWidget::setVisible);
}

void CMainFrame::createToolBar()
{
    toolBar_ = new QToolBar(this);
    toolBar_->setObjectName(QStringLiteral("Standard"));
    toolBar_->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
    toolBar_->setIconSize(QSize(16, 16));
    toolBar_->setFont(QApplication::font());
    const Commands& c = commands_;
    // A null entry in the list below marks where a separator goes.
    QAction* const separator = nullptr;
    for (QAction* action : {c.fileOpen, c.fileSave, separator, c.editUndo, c.editRedo, separator, c.addVariable,
                            c.deleteVariable, separator, c.exportVariables, c.findVariable, separator, c.appAbout}) {
        if (action)
            toolBar_->addAction(action);
        else
            toolBar_->addSeparator();
    }
    addToolBar(Qt::TopToolBarArea, toolBar_);
    new ToolbarPromptClearer(toolBar_, statusBar());

    // Qt's toggle action for the toolbar tracks its visibility, including any hiding restored by
    // restoreState, so it is not made checkable by hand.
    commands_.viewToolbar = toolBar_->toggleViewAction();
}

void CMainFrame::createMenus()
{
    // Menu titles stay empty until retranslate sets them.
    fileMenu_ = menuBar()->addMenu(QString());
    rebuildFileMenu();
    editMenu_ = menuBar()->addMenu(QString());
    editMenu_->addAction(commands_.editUndo);
    editMenu_->addAction(commands_.editRedo);
    editMenu_->addSeparator();
    for (const auto& [action, command] : variableCommands())
        editMenu_->addAction(action);
    viewMenu_ = menuBar()->addMenu(QString());
    viewMenu_->addAction(commands_.viewToolbar);
    viewMenu_->addAction(commands_.viewStatusBar);
    // The language applies at once; the choice is kept for the next start.
    languageMenu_ = viewMenu_->addMenu(QString());
    auto* languages = new QActionGroup(this);
    // A QActionGroup is exclusive by default, so checking one language unchecks the other.
    for (Language language : {Language::Russian, Language::English}) {
        // Each language is named in itself, so that a reader of either finds his own.
        QAction* entry = languageMenu_->addAction(language == Language::Russian ? QStringLiteral("Русский")
                                                                                : QStringLiteral("English"));
        entry->setCheckable(true);
        // The code stored in each entry lets retranslate find the entry for the current language
        // again.
        entry->setData(languageCode(language));
        entry->setChecked(currentLanguage() == language);
        languages->addAction(entry);
        connect(entry, &QAction::triggered, this, [language] {
            // Choosing the language already in use neither stores it nor triggers a translation
            // pass.
            if (currentLanguage() == language)
                return;
            storeLanguage(language);
            applyLanguage(language);
        });
    }
    optionsMenu_ = menuBar()->addMenu(QString());
    optionsMenu_->addAction(commands_.singleThreadedCompression);
    helpMenu_ = menuBar()->addMenu(QString());
    helpMenu_->addAction(commands_.appAbout);
}

// Runs at construction, after attach, on every recentFilesChanged and on each retranslate. clear
// deletes the entries the menu made itself; the window-owned commands survive and are added back.
void CMainFrame::rebuildFileMenu()
{
    fileMenu_->clear();
    for (QAction* action : {commands_.fileOpen, commands_.fileSave, commands_.previousVersions,
                            commands_.compareWith, commands_.compareWithBackup})
        fileMenu_->addAction(action);
    fileMenu_->addSeparator();
    // Before attach there is no manager, so the menu shows only the disabled placeholder.
    const QStringList recent = manager_ ? manager_->recentFiles().files() : QStringList();
    if (recent.isEmpty()) {
        QAction* placeholder = fileMenu_->addAction(tr("Недавние файлы"));
        placeholder->setEnabled(false);
    }
    for (int i = 0; i < recent.size(); ++i) {
        QString shown = readablePath(QDir::toNativeSeparators(recent.at(i)));
        // The ampersand is doubled so it shows as itself. For example, the third path C:\A&B
        // becomes "&3 C:\A&&B", which displays "3 C:\A&B" with 3 as the mnemonic.
        shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* entry = fileMenu_->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(shown));
        entry->setStatusTip(tr("Открыть этот сейв"));
        // The entry captures its index rather than the path. The menu is rebuilt whenever the list
        // changes, so the index still names the same file when clicked.
        connect(entry, &QAction::triggered, this, [this, i] {
            if (manager_)
                manager_->OnOpenRecentFile(i);
        });
    }
    fileMenu_->addSeparator();
    fileMenu_->addAction(commands_.appExit);
}

// The inner strips must be added in the order partyTab, locationsTab, variablesTab, because those
// constants index the outer strip everywhere else.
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
        // Each inner strip's currentChanged goes to OnTabChanged, which chooses the page that
        // serves the variable commands.
        connect(strip, &QTabWidget::currentChanged, this, &CMainFrame::OnTabChanged);
    }
    // A change of the outer tab shows another inner strip's page, which must
    // be brought up to date just as after a change inside a strip.
    connect(outer_, &QTabWidget::currentChanged, this, &CMainFrame::OnTabChanged);
    // The party strip is in front at start.
    outer_->setCurrentIndex(partyTab);
    setCentralWidget(outer_);
}

// The connections come first and the refresh calls last, so the window reflects the document's
// current state immediately.
void CMainFrame::attach(CVeskSaveEditorDoc& document, CVeskDocManager& manager)
{
    document_ = &document;
    manager_ = &manager;
    document.setMessageParent(this);
    manager.setDialogParent(this);
    // The window owns the busy indicator. Exit stays usable during work so closeEvent can wait for
    // the work or stop it.
    busy_ = new CBusyIndicator(*statusBar(), document, this);
    busy_->allowDuringWork(commands_.appExit);
    connect(&document, &CVeskSaveEditorDoc::busyChanged, this, [this](bool busy) {
        // closeWhenIdle_ is set only by a close refused in closeEvent. The zero-delay timer runs
        // close after this signal handler returns, and closeEvent then finds the document idle.
        if (!busy && closeWhenIdle_) {
            closeWhenIdle_ = false;
            QTimer::singleShot(0, this, &QWidget::close);
        }
    });
    connect(commands_.fileOpen, &QAction::triggered, &manager, &CVeskDocManager::OnFileOpen);
    connect(commands_.fileSave, &QAction::triggered, &manager, &CVeskDocManager::OnFileSave);
    connect(commands_.previousVersions, &QAction::triggered, &manager, &CVeskDocManager::OnPreviousVersions);
    connect(commands_.compareWith, &QAction::triggered, &manager, &CVeskDocManager::OnCompareWith);
    connect(commands_.compareWithBackup, &QAction::triggered, &manager, &CVeskDocManager::OnCompareWithBackup);
    connect(&manager, &CVeskDocManager::placeRequested, this, &CMainFrame::showDifference);
    // Saves are compressed on all cores unless the user chose one thread
    // (kept for the next start).
    QAction* singleThread = commands_.singleThreadedCompression;
    // The stored choice is applied before the toggle handler is connected, so restoring it does
    // not write the setting back.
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
    // A new model needs both steps: the pages built anew, then their first fill and the choice of
    // the page in front.
    connect(&document, &CVeskSaveEditorDoc::modelReplaced, this, [this] {
        BuildViews(*document_);
        InitialUpdateViews();
    });
    QUndoStack& stack = document.undoStack();
    // All four stack signals redo both actions at once, because each label joins a verb with the
    // stack's current text.
    connect(&stack, &QUndoStack::canUndoChanged, this, &CMainFrame::refreshUndoActions);
    connect(&stack, &QUndoStack::canRedoChanged, this, &CMainFrame::refreshUndoActions);
    connect(&stack, &QUndoStack::undoTextChanged, this, &CMainFrame::refreshUndoActions);
    connect(&stack, &QUndoStack::redoTextChanged, this, &CMainFrame::refreshUndoActions);
    // The call is made once here so the actions reflect the stack before any of these signals
    // fires.
    refreshUndoActions();
    connect(&manager, &CVeskDocManager::recentFilesChanged, this, &CMainFrame::rebuildFileMenu);
    rebuildFileMenu();
    refreshTitle();
    refreshDocumentActions();
}

// Each strip holds only the pages of its own list, so removing tab 0 once per page empties it.
// activePage_ is cleared before each deletion because it may point at the page being deleted.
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

// The place is recorded as the tab is added, so places_ and the tabs always describe the same
// widgets.
void CMainFrame::addPage(QTabWidget* strip, CEditorPage* page, PagePlace place, const QString& label)
{
    QWidget* widget = page->widget();
    places_.emplace_back(widget, place);
    strip->addTab(widget, label);
}

void CMainFrame::BuildViews(CVeskSaveEditorDoc& document)
{
    // While the pages are rebuilt, viewsBuilt_ is false, so the currentChanged signals fired by
    // removing and adding tabs make OnTabChanged return early.
    viewsBuilt_ = false;
    activePage_ = nullptr;
    dSave* save = document.save();
    // Every page goes below: the places of the old ones with them.
    places_.clear();

    removePages(persPages_, party_);
    if (save) {
        for (uint32_t i = 0; i < save->characterCount(); ++i) {
            dPers* pers = save->character(i);
            // When the factory returns no page, no tab is added. The place keeps the character's
            // own index i, so pageAt still finds the right page when an earlier character was
            // skipped.
            if (CEditorPage* page = factory_.pers(*pers, document, party_)) {
                persPages_.push_back(page);
                addPage(party_, page, {PageKind::character, int(i)}, gameToQt(pers->name));
            }
        }
    }

    removePages(variablesPages_, variables_);
    if (save) {
        if (CVariablesPage* page = factory_.variables(save->globalVars, document, variables_)) {
            variablesPages_.push_back(page);
            // The place records only the kind, because each strip has at most one page of globals
            // and one of locals.
            addPage(variables_, page, {PageKind::globals}, tr("Глобальные"));
        }
        if (CVariablesPage* page = factory_.variables(save->localVars, document, variables_)) {
            variablesPages_.push_back(page);
            addPage(variables_, page, {PageKind::locals}, tr("Локальные"));
        }
        // A right click on a list offers the commands of its page.
        QList<QAction*> contextActions;
        for (const auto& [action, command] : variableCommands())
            contextActions.append(action);
        // The pages get the window's own actions, so their context menus follow the enabled state
        // set by refreshCommandState.
        for (CVariablesPage* page : variablesPages_)
            page->setContextActions(contextActions);
    }

    removePages(locationPages_, locations_);
    if (save) {
        if (CEditorPage* page = factory_.restrictions(save->globalVars, document, locations_)) {
            locationPages_.push_back(page);
            addPage(locations_, page, {PageKind::restrictions}, tr("Общие ограничения"));
        }
        const GameCatalogue& catalogue = document.catalogue();
        if (const rIniSection* cities = catalogue.cities()) {
            for (uint32_t i = 0; i < cities->count(); ++i) {
                const auto* city = static_cast<const rIniEntry*>(cities->at(i));
                CEditorPage* page = factory_.city(*city, save->globalVars, document, locations_);
                if (!page)
                    continue;
                locationPages_.push_back(page);
                // The tab label is looked up in the catalogue by the city entry's string; the
                // place keeps the city's index within the section.
                const rString& label = catalogue.locationName(city->c_str());
                addPage(locations_, page, {PageKind::city, int(i)}, gameToQt(label));
            }
        }
    }

    // The normal font and the first tab are set only when all three strips have pages; otherwise
    // the strips keep their current state.
    if (party_->count() > 0 && locations_->count() > 0 && variables_->count() > 0) {
        for (QTabWidget* strip : {party_, locations_, variables_}) {
            strip->tabBar()->setFont(uiFont(QFont::Normal));
            strip->setCurrentIndex(0);
        }
    }
    // activePage_ stays null until InitialUpdateViews, so the refresh here leaves the variable
    // commands disabled.
    viewsBuilt_ = true;
    refreshCommandState();
}

// Must follow BuildViews: it fills every page and then picks the page in front.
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
    // The tab index doubles as the list index because addPage adds a tab for every page pushed, in
    // the same order. An empty strip reports -1, which gives null.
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
    // Ignored while the pages are being rebuilt, or when the outer strip reports no current tab.
    if (!viewsBuilt_ || outer_->currentIndex() < 0)
        return;
    // The pages show the model as it is at every moment; a tab change only
    // picks the page that serves the variable commands.
    activePage_ = visiblePage();
    refreshCommandState();
}

CVariablesPage* CMainFrame::activeVariablesPage() const
{
    // Returns activePage_ only when it is one of the variables pages. A character or location page
    // in front gives null, which disables the variable commands.
    for (CVariablesPage* page : variablesPages_)
        if (page == activePage_)
            return page;
    return nullptr;
}

void CMainFrame::refreshCommandState()
{
    CVariablesPage* page = activeVariablesPage();
    for (const auto& [action, command] : variableCommands())
        action->setEnabled(page && page->isCommandEnabled(command));
    refreshUndoActions();
}

template <class Page>
Page* CMainFrame::pageAt(const std::vector<Page*>& pages, PagePlace place) const
{
    for (Page* page : pages)
        if (pagePlace(page->widget()) == place)
            return page;
    return nullptr;
}

// Returns whether the place was shown. The window is raised first, then the relevant outer tab,
// inner tab and field are brought up.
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
        // The character is found by the difference's subject name. A result of -1, or no page at
        // that index, puts a ten-second message on the status bar instead.
        const int index = characterIndexOfHuman(*save, difference.subject);
        CEditorPage* page = index >= 0 ? pageAt(persPages_, {PageKind::character, index}) : nullptr;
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
        // Local and global variables share this code. The area picks both the list to search and
        // which page to show.
        const bool global = difference.area == DiffArea::globalVariables;
        dVarList& list = global ? save->globalVars : save->localVars;
        CVariablesPage* page = pageAt(variablesPages_, {global ? PageKind::globals : PageKind::locals});
        if (!page)
            return false;
        outer_->setCurrentIndex(variablesTab);
        variables_->setCurrentWidget(page->widget());
        // The page is brought to the front before the search, so a variable that is missing is
        // reported while its list is on screen.
        if (!page->showVariable(list.find(difference.subject.c_str()))) {
            statusBar()->showMessage(tr("Переменной «%1» нет в открытом сохранении.").arg(subject), 10000);
            return false;
        }
        page->widget()->setFocus();
        return true;
    }
    // These areas have no page in the editor, so only a message is shown.
    case DiffArea::header:
    case DiffArea::carried:
        statusBar()->showMessage(tr("Это место сохранения редактор не показывает."), 10000);
        return false;
    }
    // Reached only for an area value outside the listed enumerators.
    return false;
}

void CMainFrame::runVariablesCommand(CVariablesPage::Command command)
{
    CVariablesPage* page = activeVariablesPage();
    // Nothing runs when no variables page is in front or when that page reports the command as
    // disabled.
    if (page && page->isCommandEnabled(command))
        page->runCommand(command);
}

void CMainFrame::refreshDocumentActions()
{
    // Saving needs a loaded save; the editor offers no "Save As".
    for (QAction* action :
         {commands_.fileSave, commands_.previousVersions, commands_.compareWith, commands_.compareWithBackup})
        action->setEnabled(document_ && document_->hasSave());
}

void CMainFrame::refreshUndoActions()
{
    QAction* undo = commands_.editUndo;
    QAction* redo = commands_.editRedo;
    // Before attach there is no stack to read, so both actions stay disabled.
    if (!document_) {
        undo->setEnabled(false);
        redo->setEnabled(false);
        return;
    }
    const QUndoStack& stack = document_->undoStack();
    // "Отменить: Артём: деньги 38882 → 50000"
    auto show = [](QAction* action, const QString& verb, const QString& what, bool enabled) {
        // An empty stack text leaves the bare verb. For example, a redo text of a&b becomes
        // "Повторить: a&b", and the & is doubled only in the menu text.
        const QString label = what.isEmpty() ? verb : verb + QStringLiteral(": ") + what;
        action->setEnabled(enabled);
        // A variable name with "&" would otherwise underline a letter.
        action->setText(QString(label).replace(QLatin1Char('&'), QStringLiteral("&&")));
        action->setToolTip(label);
    };
    // Text typed into a cell is an edit to undo too, even before it is one
    // on the stack: Undo commits it first.
    CVariablesPage* page = activeVariablesPage();
    // With typing pending, Undo is enabled even when the stack is empty.
    const bool typing = page && page->hasPendingEdit();
    show(undo, tr("Отменить"), stack.undoText(), stack.canUndo() || typing);
    show(redo, tr("Повторить"), stack.redoText(), stack.canRedo());
}

void CMainFrame::focusPageInSight()
{
    // The outer strip's current widget is one of the three inner strips. Focus goes to that
    // strip's visible page, or to the outer strip when the inner strip has no visible page.
    auto* strip = qobject_cast<QTabWidget*>(outer_->currentWidget());
    QWidget* page = strip ? strip->currentWidget() : nullptr;
    if (page && page->isVisible())
        page->setFocus(Qt::OtherFocusReason);
    else
        outer_->setFocus(Qt::OtherFocusReason);
}

// Each message stays for kOutcomeShownMs. When it expires, the idle text comes back through the
// messageChanged handler.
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
    // Before attach, a fixed untitled name is used.
    const QString title = document_ ? document_->title() : tr("Без имени");
    setWindowTitle(title + QStringLiteral(" - ") + tr("VeskSaveEditor"));
}

void CMainFrame::OnAppAbout()
{
    CAboutDlg about(this);
    about.exec();
}

// Runs at construction and after every language change. It also resets the status bar, the
// language check marks and the file menu, whose placeholder and recent-file prompts are translated
// texts.
void CMainFrame::retranslate()
{
    // Each command's menu text, its status-bar prompt and its tooltip.
    struct Texts {
        QAction* action;
        QString text;
        QString prompt;
        QString tooltip;
    };
    const Commands& c = commands_;
    const Texts texts[] = {
        {c.fileOpen, tr("&Открыть..."), tr("Загрузить сейв"), tr("Загрузить")},
        {c.fileSave, tr("&Сохранить"), tr("Сохранить изменения"), tr("Сохранить")},
        {c.previousVersions, tr("Предыдущие &версии…"), tr("Вернуть одну из прежних версий этого сохранения"), {}},
        {c.compareWith, tr("Сравнить &с…"), tr("Показать, чем другое сохранение отличается от открытого"), {}},
        {c.compareWithBackup, tr("Сравнить с &резервной копией"),
         tr("Показать, что изменилось после последнего сохранения из редактора (по резервной копии)"), {}},
        {c.appExit, tr("В&ыход"), {}, {}},
        {c.fileNew, tr("&Создать"), {}, {}},
        // Undo and Redo name the edit they take back or do again (refreshUndoActions).
        {c.editUndo, tr("Отменить"), tr("Отменить последнее изменение"), tr("Отменить")},
        {c.editRedo, tr("Повторить"), tr("Повторить отменённое изменение"), tr("Повторить")},
        {c.addVariable, tr("Добавить"), tr("Добавить переменную"), tr("Добавить")},
        {c.deleteVariable, tr("Удалить"), tr("Удалить переменную"), tr("Удалить")},
        {c.findVariable, tr("Поиск"), tr("Поиск переменной"), tr("Поиск")},
        {c.exportVariables, tr("Экспорт"), tr("Экспорт списка переменных"), tr("Экспорт")},
        {c.viewToolbar, tr("&Панель инструментов"), {}, {}},
        {c.viewStatusBar, tr("&Строка состояния"), {}, {}},
        {c.singleThreadedCompression, tr("Сжимать сохранение на &одном ядре"),
         tr("Сжимать одним потоком, как прежние версии (медленнее; по умолчанию сжатие идёт на всех ядрах)"), {}},
        {c.appAbout, tr("&О программе VeskSaveEditor..."), tr("Сведения о программе, номер версии и авторские права"),
         tr("О программе")},
    };
    // Every entry's prompt and tooltip are overwritten, so an empty one clears any text left from
    // the previous language.
    for (const Texts& t : texts) {
        t.action->setText(t.text);
        t.action->setStatusTip(t.prompt);
        // Without a tooltip of its own an action shows its text as one.
        t.action->setToolTip(t.tooltip);
    }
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
    // Shown with no timeout, which also replaces any temporary message still in the old language.
    statusBar()->showMessage(tr("Готово"));
    rebuildFileMenu();
    refreshTitle();
    // Must run after the loop above, which set plain Undo and Redo texts; this gives them back
    // labels that name the edit.
    refreshUndoActions();
}

void CMainFrame::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // Changing the language removes and installs several translators, each
    // announcing itself: the texts are set once, after the last.
    if (event->type() != QEvent::LanguageChange || retranslatePending_)
        return;
    // The flag stays set until the queued call runs, so later LanguageChange events from the same
    // switch queue nothing more.
    retranslatePending_ = true;
    QMetaObject::invokeMethod(this, &CMainFrame::applyLanguageChange, Qt::QueuedConnection);
}

void CMainFrame::applyLanguageChange()
{
    retranslatePending_ = false;
    retranslate();
    // Before attach there is no busy indicator to translate.
    if (busy_)
        busy_->retranslate();
    // The pages show no state of their own beyond the model: built anew,
    // they speak the new language and show the same model, on the same tabs.
    if (document_ && viewsBuilt_ && document_->save()) {
        // The indices are kept because BuildViews resets every strip to its first tab when all
        // three have pages. The outer index is restored last, so OnTabChanged picks the active
        // page once the inner tabs are back in place.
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

// Returns false when no geometry has been stored, since restoreGeometry rejects empty data.
bool CMainFrame::restoreRememberedGeometry()
{
    return restoreGeometry(QSettings().value(QLatin1String(kWindowGeometryKey)).toByteArray());
}

// A close refused while work runs is retried by the busyChanged handler from attach once the work
// ends.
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
    // When the manager's SaveModified returns false, the window stays open and nothing is stored.
    if (manager_ && !manager_->SaveModified()) {
        event->ignore();
        return;
    }
    QSettings settings;
    // The same group the constructor reads, so the state lands under "Toolbar/State"; the group is
    // ended before the geometry key is written outside it.
    settings.beginGroup(QLatin1String(kToolbarGroup));
    settings.setValue(QLatin1String(kToolbarStateKey), saveState());
    settings.endGroup();
    settings.setValue(QLatin1String(kWindowGeometryKey), saveGeometry());
    event->accept();
}
