/*
 * Creates the fake pages, document, manager and window for each test, each built over the ones
 * before it, and destroys them newest first.
 */
#include "editorsuite.h"
#include "shippedcatalogue.h"

void EditorSuite::wireEditor()
{
    pages = std::make_unique<FakePages>();
    doc = std::make_unique<CVeskSaveEditorDoc>(shippedCatalogue());
    manager = std::make_unique<CVeskDocManager>(*doc, qs(dir->path()));
    frame = std::make_unique<CMainFrame>(pages->factory());
    frame->attach(*doc, *manager);
}

void EditorSuite::unwireEditor()
{
    frame.reset();
    manager.reset();
    doc.reset();
    pages.reset();
}
