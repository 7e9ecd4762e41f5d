#include "gamefolderchoice.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace {
const char kRememberedFolderKey[] = "LoadDialog/GameFolder";
}

GameFolderSearch searchGameFolders(const QString& givenFolder)
{
    GameFolderSearchPlaces places = GameFolderSearchPlaces::fromEnvironment();
    places.givenFolder = QFile::encodeName(givenFolder).toStdString();
    places.rememberedFolder = QFile::encodeName(rememberedGameFolder()).toStdString();
    return findGameFolders(places);
}

QString gameFolderOf(const QString& folder)
{
    const std::string game = gameFolderFor(QFile::encodeName(folder).toStdString());
    return QFileInfo(QFile::decodeName(QByteArray::fromStdString(game))).absoluteFilePath();
}

QString rememberedGameFolder()
{
    return QSettings().value(QLatin1String(kRememberedFolderKey)).toString();
}

void rememberGameFolder(const QString& folder)
{
    QSettings settings;
    settings.setValue(QLatin1String(kRememberedFolderKey), folder);
    settings.sync();
}

QString shownPath(const std::string& path, const std::string& home)
{
    return QFile::decodeName(QByteArray::fromStdString(shortenedPath(path, home)));
}

QString originDescription(const GameFolderOrigin& origin, const QString& home)
{
    const std::string homeBytes = QFile::encodeName(home).toStdString();
    switch (origin.kind) {
    case GameFolderOrigin::given: return QObject::tr("указана в --save-folder");
    case GameFolderOrigin::remembered: return QObject::tr("выбрана вами");
    case GameFolderOrigin::documents: return QObject::tr("Документы");
    case GameFolderOrigin::winePrefix:
        return QObject::tr("%1, префикс %2")
            .arg(QString::fromStdString(origin.launcher), shownPath(origin.prefix, homeBytes));
    case GameFolderOrigin::proton:
        return QObject::tr("Proton, библиотека %1, приложение %2")
            .arg(shownPath(origin.library, homeBytes), QFile::decodeName(QByteArray::fromStdString(origin.appId)));
    case GameFolderOrigin::steamGame:
        return QObject::tr("Steam, библиотека %1, папка игры %2")
            .arg(shownPath(origin.library, homeBytes), QFile::decodeName(QByteArray::fromStdString(origin.appId)));
    }
    return {};
}
