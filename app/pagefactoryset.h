#pragma once
// The functions the main window builds its pages with. By default the views
// layer's own; tests put fake pages in their place.
#include "pagefactory.h"

#include <functional>

struct CPageFactory {
    std::function<CEditorPage*(dPers&, CPageHost&, QWidget*)> pers = createPersPage;
    std::function<CLocationPage*(dVarList&, CPageHost&, QWidget*)> restrictions = createRestrictionsPage;
    std::function<CLocationPage*(const rIniEntry&, dVarList&, CPageHost&, QWidget*)> city = createCityPage;
    std::function<CVariablesPage*(dVarList&, CPageHost&, QWidget*)> variables = createVariablesPage;
};
