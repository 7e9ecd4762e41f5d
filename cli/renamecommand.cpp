// rename SAVE global|local OLD NEW: the variables page's rename rules (the new
// name trimmed; a name already taken is refused with message 61206).
#include "commands.h"
#include "editrunner.h"

namespace cli {

int renameCommand(Request& request)
{
    const QStringList& a = request.args;
    return runSingleEdit(request, SaveEdit::rename, {{"list", a[1]}, {"name", a[2]}, {"newName", a[3]}});
}

}  // namespace cli
