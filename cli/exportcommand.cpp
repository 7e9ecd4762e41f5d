// export SAVE global|local FILE: the variables page's export (Windows-1251,
// "%s\t%s\t%s" lines ending in CR LF, list order). The save is not written.
#include "commands.h"

#include "gametext.h"

namespace cli {

int exportCommand(Request& request)
{
    const QStringList& a = request.args;
    if (!validListName(request, a[1]))
        return usage;
    std::unique_ptr<dSave> save = readSave(request, a[0]);
    if (!save)
        return failed;

    const VarEditResult result = exportVariables(variableList(*save, a[1]), pathBytes(a[2]).c_str());
    if (result.refused())
        return refuse(request, editRefusalText(result) + QStringLiteral(" (%1)").arg(a[2]));
    return ok;
}

}  // namespace cli
