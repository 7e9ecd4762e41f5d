#include "settingslocation.h"

#include "appidentity.h"
#include "rsystem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
QStringList candidates()
{
    const QString name = QString::fromLatin1(appidentity::kSettingsFileName);
    const QString programs = QFile::decodeName(programFolder().c_str());
    QStringList files{
        QDir::cleanPath(programs + QLatin1Char('/') + name),
        QDir::cleanPath(programs + QLatin1Char('/') + QLatin1String(appidentity::kDataFolderFromPrograms)
                        + QLatin1Char('/') + name),
    };
    // XDG_DATA_HOME first, then each folder of XDG_DATA_DIRS.
    for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        files << QDir::cleanPath(data + QStringLiteral("/VeskSaveEditor/") + name);
    files.removeDuplicates();
    return files;
}
}  // namespace

SettingsLocation findSettingsFile()
{
    SettingsLocation location;
    for (const QString& file : candidates()) {
        location.searched << file;
        const QFileInfo info(file);
        if (info.isFile() && info.isReadable()) {
            location.file = file;
            break;
        }
    }
    return location;
}

QString settingsNotFoundMessage(const SettingsLocation& location)
{
    return QCoreApplication::translate("SettingsLocation", "Файл настроек %1 не найден. Искали:\n  %2")
        .arg(QLatin1String(appidentity::kSettingsFileName), location.searched.join(QStringLiteral("\n  ")));
}
