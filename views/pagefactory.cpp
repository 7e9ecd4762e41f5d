#include "pagefactory.h"

// Each kind of page replaces its function here as it is written; until then
// the main window leaves its place empty.

CVariablesPage* createVariablesPage(dVarList&, CPageHost&, QWidget*)
{
    return nullptr;
}
