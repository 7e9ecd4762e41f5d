// rename SAVE global|local OLD NEW: the variables page's rename rules (the new
// name trimmed; a name already taken is refused with message 61206).
#include "commands.h"

namespace cli {

int renameCommand(Request& request)
{
    const QStringList& a = request.args;
    if (!validListName(request, a[1]))
        return usage;
    rString oldName, newName;
    if (!gameArgument(request, a[2], oldName) || !gameArgument(request, a[3], newName))
        return failed;
    std::unique_ptr<dSave> save = readSave(request, a[0]);
    if (!save)
        return failed;

    dVarList& list = variableList(*save, a[1]);
    dVar* var = existingVariable(request, list, oldName, a[2]);
    if (!var)
        return failed;
    const VarEditResult result = renameVariable(list, *var, newName.c_str());
    if (result.refused())
        return refuseEdit(request, result);
    return writeSave(request, *save);
}

} // namespace cli
