/*
 * Lets the Qt editor use the game-folder search by turning QStrings into platform path bytes with
 * qtToPath and results back with pathToQt. The search starts from the places the environment
 * yields, then sets the folder given on the command line and the remembered one. The remembered
 * folder sits under one settings key: rememberGameFolder writes it and rememberedGameFolder reads
 * it. The display helpers shorten the home folder to "~" and describe each origin kind in the
 * interface's words.
 */
#include "gamefolderchoice.h"

#include "pathtext.h"

#include <QFileInfo>
#include <QSettings>

namespace {
const char kRememberedFolderKey[] = "LoadDialog/GameFolder";
}

GameFolderSearch searchGameFolders(const QString& givenFolder)
{
    // Only the given and remembered fields are set below; every other search place stays as the
    // environment filled it in.
    GameFolderSearchPlaces places = GameFolderSearchPlaces::fromEnvironment();
    places.givenFolder = qtToPath(givenFolder).toStdString();
    places.rememberedFolder = qtToPath(rememberedGameFolder()).toStdString();
    return findGameFolders(places);
}

QString gameFolderOf(const QString& folder)
{
    const std::string game = gameFolderFor(qtToPath(folder).toStdString());
    // The absolute form also resolves a relative result against the current directory, so callers
    // always get a full path.
    return QFileInfo(pathToQt(game)).absoluteFilePath();
}

QString rememberedGameFolder()
{
    return pathFromSettingValue(QSettings().value(QLatin1String(kRememberedFolderKey)));
}

void rememberGameFolder(const QString& folder)
{
    QSettings settings;
    settings.setValue(QLatin1String(kRememberedFolderKey), pathSettingValue(folder));
    // sync writes the value to permanent storage at once rather than at some later point of Qt's
    // choosing.
    settings.sync();
}

QString shownPath(const std::string& path, const std::string& home)
{
    return readablePath(pathToQt(shortenedPath(path, home)));
}

QString originDescription(const GameFolderOrigin& origin, const QString& home)
{
    // Home is converted once to the same path bytes as the origin's paths, so shownPath can
    // shorten them by comparing like with like.
    const std::string homeBytes = qtToPath(home).toStdString();
    switch (origin.kind) {
    case GameFolderOrigin::given: return QObject::tr("указана в --save-folder");
    case GameFolderOrigin::remembered: return QObject::tr("выбрана вами");
    case GameFolderOrigin::documents: return QObject::tr("Документы");
    case GameFolderOrigin::winePrefix:
        return QObject::tr("%1, префикс %2")
            .arg(QString::fromStdString(origin.launcher), shownPath(origin.prefix, homeBytes));
    case GameFolderOrigin::proton:
        return QObject::tr("Proton, библиотека %1, приложение %2")
            .arg(shownPath(origin.library, homeBytes), readablePath(pathToQt(origin.appId)));
    case GameFolderOrigin::steamGame:
        return QObject::tr("Steam, библиотека %1, папка игры %2")
            .arg(shownPath(origin.library, homeBytes), readablePath(pathToQt(origin.appId)));
    }
    // Reached only for a kind value outside the listed enumerators, which gets an empty
    // description.
    return {};
}
