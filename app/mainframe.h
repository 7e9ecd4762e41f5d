#pragma once
// The editor's main window: menus, the toolbar "Стандартная", the status bar
// and, as its client area, the outer tab strip ("Партия", "Локации",
// "Переменные") with one inner strip of pages each. It rebuilds the pages
// whenever the document announces a new model; the pages keep themselves in
// step with the model through the document's signals. Undo and Redo run the
// document's undo stack.
#include "pagefactoryset.h"

#include <QMainWindow>

#include <map>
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
    enum CommandId {
        idFileNew = 57600,
        idFileOpen = 57601,
        idFileSave = 57603,
        idRecentFile = 57616,
        idEditUndo = 57643,
        idEditRedo = 57644,
        idAppExit = 57665,
        idAppAbout = 57664,
        idViewToolbar = 59392,
        idViewStatusBar = 59393,
        idAddVariable = 32772,
        idDeleteVariable = 32773,
        idFindVariable = 32774,
        idExportVariables = 32775,
        idPreviousVersions = 32776,
        idCompareWith = 32777,
        idCompareWithBackup = 32778,
        idSingleThreadedCompression = 32779,
    };
    enum PageId {
        idFirstPersPage = 0xE900,
        idGlobalsPage = 0xE90A,
        idLocalsPage = 0xE90B,
        idRestrictionsPage = 0xE90C,
        idFirstCityPage = 0xE90D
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
    QAction* action(int id) const;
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
    QAction* addCommand(int id, const QString& text, const QString& icon = {});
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
    void addPage(QTabWidget* strip, CEditorPage* page, int id, const QString& label);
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
    void runVariablesCommand(int id);
    void OnAppAbout();
    // The page whose "pageId" property is id, or null.
    template <class Page>
    Page* pageWithId(const std::vector<Page*>& pages, int id) const;

    CPageFactory factory_;
    CVeskSaveEditorDoc* document_ = nullptr;
    CVeskDocManager* manager_ = nullptr;
    std::map<int, QAction*> actions_;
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
    CEditorPage* activePage_ = nullptr;
    bool viewsBuilt_ = false;
    bool retranslatePending_ = false;
    CBusyIndicator* busy_ = nullptr;
    // Closing was asked while the document was busy: it happens once the
    // work has ended.
    bool closeWhenIdle_ = false;
};
