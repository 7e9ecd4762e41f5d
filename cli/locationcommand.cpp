// location SAVE CITY TOKEN open|closed: stores the state of one district as a
// city page's store does, in "global_disabled_<CITY>_<TOKEN>" (0 open,
// 1 closed; added when the save has none). The city must be a key of the
// settings file's section "cities" (its spelling there is used) and the token
// one of that city's tokens, so that a typing error cannot plant a variable
// that no page reads.
#include "commands.h"

#include <QCoreApplication>

#include "gametext.h"
#include "locationrules.h"
#include "rinifile.h"

namespace cli {

int locationCommand(Request& request)
{
    const QStringList& a = request.args;
    bool open;
    if (a[3] == QLatin1String("open"))
        open = true;
    else if (a[3] == QLatin1String("closed"))
        open = false;
    else
        return usageError(request, QCoreApplication::translate("vesk-save", "состояние должно быть open или closed, а не «%1».").arg(a[3]));
    rString city, token;
    if (!gameArgument(request, a[1], city) || !gameArgument(request, a[2], token))
        return failed;

    const rIniSection* cities = applicationSettings().findSection("cities");
    const rIniEntry* entry = cities ? cities->find(city.c_str()) : nullptr;
    if (!entry)
        return refuse(request, QCoreApplication::translate("vesk-save", "Города «%1» нет в разделе [cities] файла настроек.").arg(a[1]));
    QStringList known;
    bool listed = false;
    for (const rString& t : splitCityTokens(entry->value.c_str())) {
        known << gameToQt(t);
        listed = listed || t == token;
    }
    if (!listed)
        return refuse(request, QCoreApplication::translate("vesk-save", "У города «%1» нет района «%2». Районы: %3.")
                                   .arg(gameToQt(*entry), a[2], known.join(QStringLiteral(", "))));
    const rString name = locationVariableName(entry->c_str(), token.c_str());
    if (name.length() > kMaxSaveString)
        return refuse(request, QCoreApplication::translate("vesk-save", "Имя переменной «%1» длиннее 63 байт: формат сохранения его не вмещает.")
                                   .arg(gameToQt(name)));

    std::unique_ptr<dSave> save = readSave(request, a[0]);
    if (!save)
        return failed;
    storeLocationState(save->globalVars, name.c_str(), open);
    return writeSave(request, *save);
}

} // namespace cli
