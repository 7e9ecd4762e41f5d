// retype SAVE global|local NAME number|string: the variables page's type
// change (a new number shows its stored value; a new string keeps its text).
#include "commands.h"
#include "editrunner.h"

namespace cli {

int retypeCommand(Request& request)
{
    const QStringList& a = request.args;
    return runSingleEdit(request, SaveEdit::retype, {{"list", a[1]}, {"name", a[2]}, {"type", a[3]}});
}

}  // namespace cli
