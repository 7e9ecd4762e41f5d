// list [FOLDER] [--json | -z]: the saves as the load dialog lists them, one
// line each: path, tab, "save" or "autosave", tab, title, tab, the time
// written in the save. A path that would break the line (a control character,
// bytes that are not UTF-8, a quote or a backslash) is quoted as git quotes
// paths; with -z each record ends in NUL instead of a newline and the path is
// its own bytes. With --json an array of objects that also names the files
// that are not saves, each with the reason. FOLDER is a game folder (both
// of its sub-folders, saves first), a "Save" or "Autosave" folder, or any
// folder of "*.sav" files; without it the first game folder found. Files that
// are not saves are left out; one that cannot be read as a file at all (a
// FIFO, a device, a link loop, no permission) is named on stderr with the
// reason.
#include "commands.h"
#include "jsonform.h"

#include <QCoreApplication>
#include "gamefoldersearch.h"

#include "gametext.h"
#include "pathtext.h"
#include "rplatform.h"
#include "savelisting.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace cli {

namespace {
struct ListedFolder {
    QString path;
    const char* kind;
};

bool isFolder(const QString& path)
{
    return pathKind(path) == platform::FileKind::folder;
}

bool isNamed(const QString& folder, const char* name)
{
    return QFileInfo(folder).fileName().compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

std::vector<ListedFolder> foldersToList(const QString& folder)
{
    const QString saves = QLatin1String(kSavesFolderName), autosaves = QLatin1String(kAutosavesFolderName);
    // Joined as strings and asked with their bytes: QDir would lose a name
    // that is not UTF-8.
    auto inside = [](const QString& parent, const QString& name) {
        return parent.endsWith(QLatin1Char('/')) ? parent + name : parent + QLatin1Char('/') + name;
    };
    auto holdsSaveFolders = [&](const QString& parent) {
        return pathKind(inside(parent, saves)) != platform::FileKind::missing
            || pathKind(inside(parent, autosaves)) != platform::FileKind::missing;
    };
    const bool isGameFolder = holdsSaveFolders(folder);
    if (!isGameFolder && isNamed(folder, kAutosavesFolderName))
        return {{folder, "autosave"}};
    if (!isGameFolder && isNamed(folder, kSavesFolderName))
        return {{folder, "save"}};
    const QString game = pathText(gameFolderFor(pathBytes(folder).c_str()).c_str());
    if (holdsSaveFolders(game))
        return {{inside(game, saves), "save"}, {inside(game, autosaves), "autosave"}};
    return {{folder, "save"}};
}
// The time the game wrote into the save: local time without a zone, as the
// game keeps it.
QString savedAtText(const dSave& save)
{
    const uint16_t* t = save.savedAt;
    return QStringLiteral("%1-%2-%3T%4:%5:%6")
        .arg(t[dSave::year], 4, 10, QLatin1Char('0'))
        .arg(t[dSave::month], 2, 10, QLatin1Char('0'))
        .arg(t[dSave::day], 2, 10, QLatin1Char('0'))
        .arg(t[dSave::hour], 2, 10, QLatin1Char('0'))
        .arg(t[dSave::minute], 2, 10, QLatin1Char('0'))
        .arg(t[dSave::second], 2, 10, QLatin1Char('0'));
}

qint64 fileSize(const rString& path)
{
    platform::FileInfo info;
    return platform::pathInfo(path.c_str(), info) ? info.size : 0;
}
}  // namespace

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
    if (!isFolder(folder))
        return refuse(request,
                      QCoreApplication::translate("vesk-save", "Папка «%1» не найдена.").arg(readablePath(folder)));

    int listed = 0;
    QJsonArray array;
    for (const ListedFolder& part : foldersToList(folder)) {
        const SaveListing listing = listSaves(pathBytes(part.path));
        if (request.json) {
            for (const auto& save : listing.saves) {
                QJsonObject entry{{"kind", part.kind},
                                  {"title", gameToQt(save->headerText)},
                                  {"savedAt", savedAtText(*save)},
                                  {"size", fileSize(save->sourcePath)}};
                insertPath(entry, QStringLiteral("path"), pathText(save->sourcePath.c_str()));
                array.append(entry);
            }
            for (const auto& rejected : listing.rejected) {
                QJsonObject entry{{"kind", part.kind},
                                  {"size", fileSize(rejected.path)},
                                  {"error", errorKey(rejected.why->errorCode())},
                                  {"message", reasonText(*rejected.why)}};
                insertPath(entry, QStringLiteral("path"), pathText(rejected.path.c_str()));
                array.append(entry);
            }
            listed += int(listing.saves.size() + listing.rejected.size());
            continue;
        }
        for (const auto& why : listing.unreadable)
            request.err << "vesk-save: " << reasonText(*why) << '\n';
        for (const auto& save : listing.saves) {
            const QString path = pathText(save->sourcePath.c_str());
            // With -z the path goes out as its own bytes (main() writes the
            // escaped ones back as bytes); a title may not hold a NUL.
            request.out << (request.nulTerminated ? path : quotedPath(path)) << '\t' << part.kind << '\t'
                        << gameToQt(save->headerText) << '\t' << savedAtText(*save)
                        << (request.nulTerminated ? QChar(0) : QChar('\n'));
            ++listed;
        }
    }
    if (request.json) {
        // An empty folder is an empty array: a script needs no special case.
        request.out << QString::fromUtf8(QJsonDocument(jsonOutput({{"saves", array}})).toJson(QJsonDocument::Indented));
        return ok;
    }
    if (listed == 0)
        return refuse(
            request,
            QCoreApplication::translate("vesk-save", "В папке «%1» нет сохранений.").arg(readablePath(folder)));
    return ok;
}

}  // namespace cli
