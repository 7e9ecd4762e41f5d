#include "pagefactory.h"

// Each kind of page replaces its function here as it is written; until then
// the main window leaves its place empty.

CEditorPage* createPersPage(dPers&, CPageHost&, QWidget*)
{
    return nullptr;
}

CLocationPage* createRestrictionsPage(dVarList&, CPageHost&, QWidget*)
{
    return nullptr;
}

CLocationPage* createCityPage(const rIniEntry&, dVarList&, CPageHost&, QWidget*)
{
    return nullptr;
}
