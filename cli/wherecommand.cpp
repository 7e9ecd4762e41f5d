// where [--json]: the game folders the search finds, in search order: path,
// origin, save count and the newest save's local time, tab-separated; with
// --json an array of objects.
#include "commands.h"
#include "jsonform.h"

#include <QCoreApplication>
#include "gamefoldersearch.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace cli {

namespace {
// Maps each origin kind to the word written in the JSON "kind" field; winePrefix becomes "wine"
// and steamGame becomes "steam", and a kind not listed gives an empty string.
const char* kindName(GameFolderOrigin::Kind kind)
{
    switch (kind) {
    case GameFolderOrigin::given: return "given";
    case GameFolderOrigin::remembered: return "remembered";
    case GameFolderOrigin::documents: return "documents";
    case GameFolderOrigin::winePrefix: return "wine";
    case GameFolderOrigin::proton: return "proton";
    case GameFolderOrigin::steamGame: return "steam";
    }
    return "";
}

QString bytesText(const std::string& bytes)
{
    return pathText(bytes.c_str());
}

// Local time without a zone, as the game's own save times are; empty without saves.
QString newestText(const GameFolder& folder)
{
    // With no saves, folder.newest has nothing to show, so the plain listing ends its line with an
    // empty column.
    if (folder.saveCount == 0)
        return {};
    return QDateTime::fromSecsSinceEpoch(folder.newest).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

// "newest" is a JSON null rather than an empty string when the folder has no saves, so JSON
// readers can tell the two cases apart.
QJsonObject folderObject(const GameFolder& folder, const std::string& home)
{
    QJsonObject object{
        {"origin", readablePath(bytesText(originText(folder.origin, home)))},
        {"kind", kindName(folder.origin.kind)},
        {"saveCount", int(folder.saveCount)},
        {"newest", folder.saveCount ? QJsonValue(newestText(folder)) : QJsonValue()},
    };
    insertPath(object, QStringLiteral("path"), bytesText(folder.path));
    // namedBy appears only when the folder came from the user or from memory; folders found by
    // searching leave it out.
    if (folder.namedBy != GameFolder::nobody)
        object.insert("namedBy", folder.namedBy == GameFolder::given ? "given" : "remembered");
    // Each origin kind adds its own fields: wine adds launcher and prefix, proton adds library and
    // appId, and steam adds library and installFolder.
    if (folder.origin.kind == GameFolderOrigin::winePrefix) {
        object.insert("launcher", bytesText(folder.origin.launcher));
        insertPath(object, QStringLiteral("prefix"), bytesText(folder.origin.prefix));
    } else if (folder.origin.kind == GameFolderOrigin::proton) {
        insertPath(object, QStringLiteral("library"), bytesText(folder.origin.library));
        object.insert("appId", bytesText(folder.origin.appId));
    } else if (folder.origin.kind == GameFolderOrigin::steamGame) {
        insertPath(object, QStringLiteral("library"), bytesText(folder.origin.library));
        // For steamGame origins the appId member holds the install folder, so it is shown as a
        // readable path under a different key.
        object.insert("installFolder", readablePath(bytesText(folder.origin.appId)));
    }
    return object;
}
}  // namespace

// Search places come from the environment, and the request's save folder is set as the given
// folder before the search runs.
GameFolderSearch searchGameFolders(const Request& request)
{
    GameFolderSearchPlaces places = GameFolderSearchPlaces::fromEnvironment();
    places.givenFolder = pathBytes(request.saveFolder).c_str();
    return findGameFolders(places);
}

// Puts each searched place on its own indented line after the message, then passes the exit status
// from refuse back unchanged.
int noGameFolderFound(Request& request, const GameFolderSearch& search)
{
    QString places;
    for (const std::string& place : search.searched)
        places += QStringLiteral("\n  ") + readablePath(bytesText(place));
    return refuse(request,
                  QCoreApplication::translate("vesk-save",
                                              "Папка игры с сохранениями не найдена. Искали здесь:%1\n"
                                              "Укажите папку: vesk-save list ПАПКА или --save-folder ПАПКА.")
                      .arg(places));
}

int whereCommand(Request& request)
{
    const GameFolderSearch search = searchGameFolders(request);
    if (search.folders.empty())
        return noGameFolderFound(request, search);
    // The home directory goes to originText for every folder in both output forms.
    const std::string home = GameFolderSearchPlaces::fromEnvironment().home;
    if (request.json) {
        QJsonArray array;
        for (const GameFolder& folder : search.folders)
            array.append(folderObject(folder, home));
        // The array is wrapped under "folders" by jsonOutput and printed indented.
        request.out << QString::fromUtf8(
            QJsonDocument(jsonOutput({{"folders", array}})).toJson(QJsonDocument::Indented));
        return ok;
    }
    // Plain form prints one line per folder in search order. Only the path is quoted; the origin,
    // save count and newest time follow as plain tab-separated columns.
    for (const GameFolder& folder : search.folders)
        request.out << quotedPath(bytesText(folder.path)) << '\t'
                    << readablePath(bytesText(originText(folder.origin, home))) << '\t' << folder.saveCount << '\t'
                    << newestText(folder) << '\n';
    return ok;
}

}  // namespace cli
