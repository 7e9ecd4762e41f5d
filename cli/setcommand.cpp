// set SAVE global|local NAME VALUE [--create number|string]: the variables
// page's value rules; an absent variable is created only with --create.
#include "commands.h"

#include <QCoreApplication>

namespace cli {

int setCommand(Request& request)
{
    const QStringList& a = request.args;
    if (!validListName(request, a[1]))
        return usage;
    dVar::Kind kind = dVar::string;
    if (!request.create.isEmpty()) {
        if (request.create == QLatin1String("number"))
            kind = dVar::number;
        else if (request.create != QLatin1String("string"))
            return usageError(request,
                              QCoreApplication::translate("vesk-save", "--create ждёт number или string, а не «%1».").arg(request.create));
    }
    rString name, value;
    if (!gameArgument(request, a[2], name) || !gameArgument(request, a[3], value))
        return failed;
    std::unique_ptr<dSave> save = readSave(request, a[0]);
    if (!save)
        return failed;

    dVarList& list = variableList(*save, a[1]);
    VarEditResult result;
    if (dVar* var = list.find(name.c_str()))
        result = setVariableValue(*var, value.c_str());
    else if (!request.create.isEmpty())
        result = createVariable(list, name.c_str(), kind, value.c_str());
    else
        return refuse(request, QCoreApplication::translate("vesk-save", "Переменной «%1» нет в этом списке (создать: --create number|string).")
                                   .arg(a[2]));
    if (result.refused())
        return refuseEdit(request, result);
    return writeSave(request, *save);
}

} // namespace cli
