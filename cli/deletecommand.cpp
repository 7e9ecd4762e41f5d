// delete SAVE global|local NAME: removes the variable from its list.
#include "commands.h"

namespace cli {

int deleteCommand(Request& request)
{
    const QStringList& a = request.args;
    if (!validListName(request, a[1]))
        return usage;
    rString name;
    if (!gameArgument(request, a[2], name))
        return failed;
    std::unique_ptr<dSave> save = readSave(request, a[0]);
    if (!save)
        return failed;

    dVarList& list = variableList(*save, a[1]);
    dVar* var = existingVariable(request, list, name, a[2]);
    if (!var)
        return failed;
    deleteVariable(list, var);
    return writeSave(request, *save);
}

} // namespace cli
