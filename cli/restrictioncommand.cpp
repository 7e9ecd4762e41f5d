// restriction SAVE global_map|map_movement allowed|forbidden: as the global
// restrictions page stores it (0 allowed, 1 forbidden). A save without the
// variable keeps lacking it: the page never creates it, and neither does this
// command, which then refuses.
#include "commands.h"
#include "editrunner.h"

namespace cli {

int restrictionCommand(Request& request)
{
    const QStringList& a = request.args;
    return runSingleEdit(request, SaveEdit::restriction, {{"restriction", a[1]}, {"state", a[2]}});
}

}  // namespace cli
