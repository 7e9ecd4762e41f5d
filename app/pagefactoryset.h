#pragma once
// The functions the main window builds its pages with. By default the views
// layer's own; tests put fake pages in their place.
#include "pagefactory.h"

#include <functional>

struct CPageFactory {
    std::function<CEditorPage*(dPers&, CEditingDocument&, QWidget*)> pers = createCharacterSheet;
    std::function<CEditorPage*(dVarList&, CEditingDocument&, QWidget*)> restrictions = createRestrictionsPage;
    std::function<CEditorPage*(const rIniEntry&, dVarList&, CEditingDocument&, QWidget*)> city = createCityPage;
    std::function<CVariablesPage*(dVarList&, CEditingDocument&, QWidget*)> variables = createVariablesPage;
};
