// resave SAVE: reads the save and writes it back without edits.
#include "commands.h"

namespace cli {

int resaveCommand(Request& request)
{
    std::unique_ptr<dSave> save = readSave(request, request.args[0]);
    if (!save)
        return failed;
    const int status = writeSave(request, *save);
    if (status == ok && request.verbose)
        request.out << QStringLiteral("без изменений") << '\n';
    return status;
}

} // namespace cli
