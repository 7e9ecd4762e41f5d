// resave SAVE: reads the save and writes it back without edits.
#include "commands.h"

namespace cli {

int resaveCommand(Request& request)
{
    std::unique_ptr<dSave> save = readSave(request, request.args[0]);
    if (!save)
        return failed;
    return writeSave(request, *save);
}

} // namespace cli
