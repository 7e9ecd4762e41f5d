#pragma once
// Creates the editor's pages. The main window calls these when it builds the
// pages of a newly loaded save. createCityPage answers nullptr when the city
// key names no form; the main window then adds no page for it.
#include "editorpage.h"

class CEditingDocument;
class dPers;
class dVarList;
class rIniEntry;

// The character sheet of one character.
CEditorPage* createCharacterSheet(dPers& pers, CEditingDocument& document, QWidget* parent);
// The global restrictions page ("Общие ограничения") on the global variables.
CEditorPage* createRestrictionsPage(dVarList& globals, CEditingDocument& document, QWidget* parent);
// The page of one city: city is an entry of the settings file's section
// "cities" (key: the city, value: its location tokens).
CEditorPage* createCityPage(const rIniEntry& city, dVarList& globals, CEditingDocument& document, QWidget* parent);
// A page of one variable list (global or local).
CVariablesPage* createVariablesPage(dVarList& variables, CEditingDocument& document, QWidget* parent);
