// list [FOLDER]: the saves as the load dialog lists them, one line each:
// path, tab, "save" or "autosave", tab, title. FOLDER is a game folder (both
// of its sub-folders, saves first), a "Save" or "Autosave" folder, or any
// folder of "*.sav" files; without it the first game folder found. Files that
// are not saves are left out; one that cannot be read as a file at all (a
// FIFO, a device, a link loop, no permission) is named on stderr with the
// reason.
#include "commands.h"

#include <QCoreApplication>
#include "gamefoldersearch.h"

#include "gametext.h"
#include "savelisting.h"

#include <QDir>
#include <QFileInfo>

namespace cli {

namespace {
struct ListedFolder {
    QString path;
    const char* kind;
};

bool isNamed(const QString& folder, const char* name)
{
    return QFileInfo(folder).fileName().compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

std::vector<ListedFolder> foldersToList(const QString& folder)
{
    const QString saves = QLatin1String(kSavesFolderName), autosaves = QLatin1String(kAutosavesFolderName);
    const QDir dir(folder);
    const bool isGameFolder = dir.exists(saves) || dir.exists(autosaves);
    if (!isGameFolder && isNamed(folder, kAutosavesFolderName))
        return {{folder, "autosave"}};
    if (!isGameFolder && isNamed(folder, kSavesFolderName))
        return {{folder, "save"}};
    const QString game = pathText(gameFolderFor(pathBytes(folder).c_str()).c_str());
    const QDir gameDir(game);
    if (gameDir.exists(saves) || gameDir.exists(autosaves))
        return {{gameDir.filePath(saves), "save"}, {gameDir.filePath(autosaves), "autosave"}};
    return {{folder, "save"}};
}
} // namespace

int listCommand(Request& request)
{
    QString folder;
    if (request.args.isEmpty()) {
        const GameFolderSearch search = searchGameFolders(request);
        if (search.folders.empty())
            return noGameFolderFound(request, search);
        folder = pathText(search.folders.front().path.c_str());
    } else {
        folder = request.args[0];
    }
    if (!QFileInfo(folder).isDir())
        return refuse(request, QCoreApplication::translate("vesk-save", "Папка «%1» не найдена.").arg(folder));

    int listed = 0;
    for (const ListedFolder& part : foldersToList(folder)) {
        const SaveListing listing = listSaves(pathBytes(part.path));
        for (const auto& why : listing.unreadable)
            request.err << "vesk-save: " << reasonText(*why) << '\n';
        for (const auto& save : listing.saves) {
            request.out << pathText(save->sourcePath.c_str()) << '\t' << part.kind << '\t'
                        << gameToQt(save->headerText) << '\n';
            ++listed;
        }
    }
    if (listed == 0)
        return refuse(request, QCoreApplication::translate("vesk-save", "В папке «%1» нет сохранений.").arg(folder));
    return ok;
}

} // namespace cli
