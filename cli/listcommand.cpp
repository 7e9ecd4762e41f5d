// list FOLDER: the saves of a folder as the load dialog lists them: every
// "*.sav" file whose header reads, newest first by last-write time, one line
// each: path, tab, title. Files that are not saves are left out; one that
// cannot be read as a file at all (a FIFO, a device, a link loop, no
// permission) is named on stderr with the reason.
#include "commands.h"

#include "gametext.h"
#include "rdirectory.h"
#include "saveerrors.h"

#include <QFileInfo>

#include <algorithm>
#include <vector>

namespace cli {

int listCommand(Request& request)
{
    const QString folder = request.args[0];
    if (!QFileInfo(folder).isDir())
        return refuse(request, QStringLiteral("Папка «%1» не найдена.").arg(folder));

    rString pattern = pathBytes(folder);
    pattern.ensureTrailingSeparator();
    pattern += "*.sav";
    std::vector<std::unique_ptr<dSave>> saves;
    rDirectory search(pattern, rDirectory::files);
    while (search.next()) {
        const rDirEntry& entry = search.entry();
        rObject why;
        if (dSave* save = readSaveHeader(search.fullPath(entry), entry.time.value(), &why))
            saves.emplace_back(save);
        else if (isFileOpenFailure(why.errorCode()))
            request.err << "vesk-save: " << reasonText(why) << '\n';
    }
    // Newest first; saves of the same time by path, so that the output does
    // not depend on the order the folder is read in.
    std::sort(saves.begin(), saves.end(), [](const auto& a, const auto& b) {
        if (a->creationWord != b->creationWord)
            return a->creationWord > b->creationWord;
        return a->sourcePath.compare(b->sourcePath.c_str()) < 0;
    });
    for (const auto& save : saves)
        request.out << pathText(save->sourcePath.c_str()) << '\t' << gameToQt(save->headerText) << '\n';
    return ok;
}

} // namespace cli
