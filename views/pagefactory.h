#pragma once
// Creates the editor's pages. The main window calls these when it builds the
// pages of a newly loaded save. createCityPage answers nullptr when the city
// key names no form; the main window then adds no page for it.
#include "editorpage.h"

class dPers;
class dVarList;
class rIniEntry;

// The character sheet of one character.
CEditorPage* createPersPage(dPers& pers, CPageHost& host, QWidget* parent);
// The global restrictions page ("Общие ограничения") on the global variables.
CLocationPage* createRestrictionsPage(dVarList& globals, CPageHost& host, QWidget* parent);
// The page of one city: city is an entry of the settings file's section
// "cities" (key: the city, value: its location tokens).
CLocationPage* createCityPage(const rIniEntry& city, dVarList& globals, CPageHost& host, QWidget* parent);
// A page of one variable list (global or local).
CVariablesPage* createVariablesPage(dVarList& variables, CPageHost& host, QWidget* parent);
