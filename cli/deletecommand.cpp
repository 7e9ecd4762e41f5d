// delete SAVE global|local NAME: removes the variable from its list.
#include "commands.h"
#include "editrunner.h"

namespace cli {

int deleteCommand(Request& request)
{
    const QStringList& a = request.args;
    return runSingleEdit(request, SaveEdit::remove, {{"list", a[1]}, {"name", a[2]}});
}

}  // namespace cli
