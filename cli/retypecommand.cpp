// retype SAVE global|local NAME number|string: the variables page's type
// change (a new number shows its stored value; a new string keeps its text).
#include "commands.h"

#include <QCoreApplication>

namespace cli {

int retypeCommand(Request& request)
{
    const QStringList& a = request.args;
    if (!validListName(request, a[1]))
        return usage;
    dVar::Kind kind;
    if (a[3] == QLatin1String("number"))
        kind = dVar::number;
    else if (a[3] == QLatin1String("string"))
        kind = dVar::string;
    else
        return usageError(request, QCoreApplication::translate("vesk-save", "тип должен быть number или string, а не «%1».").arg(a[3]));
    rString name;
    if (!gameArgument(request, a[2], name))
        return failed;
    std::unique_ptr<dSave> save = readSave(request, a[0]);
    if (!save)
        return failed;

    dVar* var = existingVariable(request, variableList(*save, a[1]), name, a[2]);
    if (!var)
        return failed;
    retypeVariable(*var, kind);
    return writeSave(request, *save);
}

} // namespace cli
