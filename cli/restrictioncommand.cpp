// restriction SAVE global_map|map_movement allowed|forbidden: as the global
// restrictions page stores it (0 allowed, 1 forbidden). A save without the
// variable keeps lacking it: the page never creates it, and neither does this
// command, which then refuses.
#include "commands.h"

#include <QCoreApplication>

#include "locationrules.h"

namespace cli {

int restrictionCommand(Request& request)
{
    const QStringList& a = request.args;
    const char* variable = nullptr;
    if (a[1] == QLatin1String("global_map"))
        variable = kGlobalMapVariable;
    else if (a[1] == QLatin1String("map_movement"))
        variable = kMapMovementVariable;
    else
        return usageError(request,
                          QCoreApplication::translate("vesk-save", "ограничение должно быть global_map или map_movement, а не «%1».").arg(a[1]));
    bool allowed;
    if (a[2] == QLatin1String("allowed"))
        allowed = true;
    else if (a[2] == QLatin1String("forbidden"))
        allowed = false;
    else
        return usageError(request, QCoreApplication::translate("vesk-save", "состояние должно быть allowed или forbidden, а не «%1».").arg(a[2]));

    std::unique_ptr<dSave> save = readSave(request, a[0]);
    if (!save)
        return failed;
    if (!storeRestriction(save->globalVars, variable, allowed))
        return refuse(request, QCoreApplication::translate("vesk-save", "В сохранении нет переменной «%1»: ограничение не изменено "
                                              "(переменная не создаётся).")
                                   .arg(QLatin1String(variable)));
    return writeSave(request, *save);
}

} // namespace cli
