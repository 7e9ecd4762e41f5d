#pragma once
// The document of page tests: the real undo stack and signals of the editor's
// document, over a model the test holds itself.
#include "editingdocument.h"
#include "shippedcatalogue.h"

class TestDocument : public CEditingDocument {
public:
    TestDocument() : CEditingDocument(shippedCatalogue()) {}
    // The commands on the stack (typing into one field is one command).
    int commands() { return undoStack().count(); }
    using CEditingDocument::markSaved;
    using CEditingDocument::resetHistory;
    using CEditingDocument::trackVariableLists;
};
