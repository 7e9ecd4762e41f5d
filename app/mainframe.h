#pragma once
// The editor's main window: menus, the toolbar "Стандартная", the status bar
// and, as its client area, the outer tab strip ("Партия", "Локации",
// "Переменные") with one inner strip of pages each. It rebuilds the pages
// whenever the document announces a new model; the pages keep themselves in
// step with the model through the document's signals. Undo and Redo run the
// document's undo stack.
#include "pagefactoryset.h"

#include <QMainWindow>

#include <optional>
#include <utility>
#include <vector>

class CBusyIndicator;
class CVeskDocManager;
class CVeskSaveEditorDoc;
class QAction;
class QMenu;
class QTabWidget;
class QToolBar;
struct SaveDifference;

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    // The window's commands: the menus and the toolbar show these actions,
    // and their shortcuts work while the bars are hidden.
    struct Commands {
        QAction* fileNew = nullptr;
        QAction* fileOpen = nullptr;
        QAction* fileSave = nullptr;
        QAction* previousVersions = nullptr;
        QAction* compareWith = nullptr;
        QAction* compareWithBackup = nullptr;
        QAction* appExit = nullptr;
        QAction* editUndo = nullptr;
        QAction* editRedo = nullptr;
        QAction* addVariable = nullptr;
        QAction* deleteVariable = nullptr;
        QAction* findVariable = nullptr;
        QAction* exportVariables = nullptr;
        QAction* viewToolbar = nullptr;
        QAction* viewStatusBar = nullptr;
        QAction* singleThreadedCompression = nullptr;
        QAction* appAbout = nullptr;
    };
    // What a page of the strips shows: a character (index: his place in the
    // save), a city (index: its place among the cities of the settings
    // file), the general restrictions or one of the two variable lists.
    enum class PageKind { character, restrictions, city, globals, locals };
    struct PagePlace {
        PageKind kind;
        int index = 0;
        bool operator==(const PagePlace&) const = default;
    };
    enum OuterTab { partyTab = 0, locationsTab = 1, variablesTab = 2 };

    explicit CMainFrame(CPageFactory factory = {}, QWidget* parent = nullptr);
    ~CMainFrame() override;

    // Connects the frame with the document and the open flow.
    void attach(CVeskSaveEditorDoc& document, CVeskDocManager& manager);

    // Throws the old pages away and builds the pages of the document's save.
    // The pages do not read the model yet: InitialUpdateViews does.
    void BuildViews(CVeskSaveEditorDoc& document);
    void InitialUpdateViews();
    // Puts the window where it was when last closed; false when nothing is
    // remembered.
    bool restoreRememberedGeometry();

    QTabWidget* outerStrip() const { return outer_; }
    QTabWidget* partyStrip() const { return party_; }
    QTabWidget* locationsStrip() const { return locations_; }
    QTabWidget* variablesStrip() const { return variables_; }
    QToolBar* toolBar() const { return toolBar_; }
    QMenu* fileMenu() const { return fileMenu_; }
    QMenu* editMenu() const { return editMenu_; }
    QMenu* languageMenu() const { return languageMenu_; }
    QMenu* optionsMenu() const { return optionsMenu_; }
    const Commands& commands() const { return commands_; }
    // Where the page widget of a strip belongs; nullopt for a widget that is
    // no page of the current save.
    std::optional<PagePlace> pagePlace(const QWidget* page) const;
    bool viewsBuilt() const { return viewsBuilt_; }
    CEditorPage* activePage() const { return activePage_; }
    // The status bar's display of a running open or save; null before attach.
    CBusyIndicator* busyIndicator() const { return busy_; }
    // The active page when it is a variables page, else null.
    CVariablesPage* activeVariablesPage() const;
    // Brings the page of a difference's place to the front and selects the
    // variable or field it names; false (a word in the status bar) when the
    // editor has no page for it or the open save lacks it.
    bool showDifference(const SaveDifference& difference);

protected:
    void closeEvent(QCloseEvent* event) override;
    // On QEvent::LanguageChange every text is set anew in the new language.
    void changeEvent(QEvent* event) override;

private:
    QAction* addCommand(const QString& icon = {});
    void createActions();
    void retranslate();
    void applyLanguageChange();
    void createMenus();
    void createToolBar();
    void createStatusBar();
    void createStrips();
    void rebuildFileMenu();
    template <class Page>
    void removePages(std::vector<Page*>& pages, QTabWidget* strip);
    void addPage(QTabWidget* strip, CEditorPage* page, PagePlace place, const QString& label);
    void OnTabChanged();
    // The page shown by the active outer tab and its inner strip, or null.
    CEditorPage* visiblePage() const;
    void refreshCommandState();
    void refreshDocumentActions();
    void refreshTitle();
    // Says in the status bar how a save or restore ended, or that an open, a
    // save or a restore was stopped (CVeskSaveEditorDoc::WorkOutcome).
    void showWorkOutcome(int outcome);
    // Gives the focus to the page in sight.
    void focusPageInSight();
    void refreshUndoActions();
    // The page commands with the actions that run them.
    std::vector<std::pair<QAction*, CVariablesPage::Command>> variableCommands() const;
    void runVariablesCommand(CVariablesPage::Command command);
    void OnAppAbout();
    // The page of pages shown for place, or null.
    template <class Page>
    Page* pageAt(const std::vector<Page*>& pages, PagePlace place) const;

    CPageFactory factory_;
    CVeskSaveEditorDoc* document_ = nullptr;
    CVeskDocManager* manager_ = nullptr;
    Commands commands_;
    QMenu* fileMenu_ = nullptr;
    QMenu* editMenu_ = nullptr;
    QMenu* viewMenu_ = nullptr;
    QMenu* languageMenu_ = nullptr;
    QMenu* optionsMenu_ = nullptr;
    QMenu* helpMenu_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    QTabWidget* outer_ = nullptr;
    QTabWidget* party_ = nullptr;
    QTabWidget* locations_ = nullptr;
    QTabWidget* variables_ = nullptr;
    std::vector<CEditorPage*> persPages_;
    std::vector<CEditorPage*> locationPages_;
    std::vector<CVariablesPage*> variablesPages_;
    // Where each page of the three strips belongs.
    std::vector<std::pair<const QWidget*, PagePlace>> places_;
    CEditorPage* activePage_ = nullptr;
    bool viewsBuilt_ = false;
    bool retranslatePending_ = false;
    CBusyIndicator* busy_ = nullptr;
    // Closing was asked while the document was busy: it happens once the
    // work has ended.
    bool closeWhenIdle_ = false;
};
