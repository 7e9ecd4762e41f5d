// resave SAVE: reads the save and writes it back without edits.
#include "commands.h"

#include <QCoreApplication>

namespace cli {

int resaveCommand(Request& request)
{
    std::unique_ptr<dSave> save = readSave(request, request.args[0]);
    if (!save)
        return failed;
    const int status = writeSave(request, *save);
    if (status == ok && request.verbose)
        request.out << QCoreApplication::translate("vesk-save", "без изменений") << '\n';
    return status;
}

}  // namespace cli
