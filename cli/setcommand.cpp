// set SAVE global|local NAME VALUE [--create number|string]: the variables
// page's value rules; an absent variable is created only with --create.
#include "commands.h"

#include <QCoreApplication>
#include "editrunner.h"

namespace cli {

int setCommand(Request& request)
{
    const QStringList& a = request.args;
    QMap<QString, QString> arguments{{"list", a[1]}, {"name", a[2]}, {"value", a[3]}};
    if (request.create.isEmpty())
        return runSingleEdit(request, SaveEdit::set, arguments);
    if (request.create != QLatin1String("number") && request.create != QLatin1String("string"))
        return usageError(request,
                          QCoreApplication::translate("vesk-save", "--create ждёт number или string, а не «%1».")
                              .arg(request.create));
    arguments.insert("type", request.create);
    return runSingleEdit(request, SaveEdit::create, arguments);
}

}  // namespace cli
