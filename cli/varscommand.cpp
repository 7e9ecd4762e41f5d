// vars SAVE global|local [--json]: one line per variable in list order: name,
// tab, "Число" or "Строка", tab, value text; with --json the list's name and
// the variables as dump shows them.
#include "commands.h"
#include "jsonform.h"

#include "gametext.h"

#include <QJsonDocument>

namespace cli {

int varsCommand(Request& request)
{
    const QStringList& a = request.args;
    if (!validListName(request, a[1]))
        return usage;
    std::unique_ptr<dSave> save = readSave(request, a[0]);
    if (!save)
        return failed;

    const dVarList& list = variableList(*save, a[1]);
    if (request.json) {
        const QJsonObject output = jsonOutput({{"list", a[1]}, {"variables", variablesJson(list)}});
        request.out << QString::fromUtf8(QJsonDocument(output).toJson(QJsonDocument::Indented));
        return ok;
    }
    for (uint32_t i = 0; i < list.count(); ++i) {
        const dVar& var = *list.at(i);
        request.out << gameToQt(var.name) << '\t' << gameToQt(variableKindText(var)) << '\t' << gameToQt(var.valueText)
                    << '\n';
    }
    return ok;
}

}  // namespace cli
