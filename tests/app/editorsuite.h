#pragma once
// What the document and main-window suites share: a settings store of their
// own, a scratch save folder per test and the editor wired as the
// application wires it, over fake pages.
#include "apptestsupport.h"
#include "mainframe.h"
#include "veskdocmanager.h"
#include "vesksaveeditordoc.h"

#include <QObject>

#include <memory>

class EditorSuite : public QObject {
protected:
    // Builds the document, its manager over the save folder dir and the main
    // window over fresh fake pages, attached to both. The suite then sets the
    // document's error sink and the manager's questions to its own.
    void wireEditor();
    // Ends the window, the manager, the document and the pages, in that order.
    void unwireEditor();

    IsolatedSettings settingsStore;
    std::unique_ptr<ScratchDir> dir;
    std::unique_ptr<FakePages> pages;
    std::unique_ptr<CVeskSaveEditorDoc> doc;
    std::unique_ptr<CVeskDocManager> manager;
    std::unique_ptr<CMainFrame> frame;
};
