#include "settingslocation.h"

#include "appidentity.h"
#include "pathtext.h"
#include "rsystem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
QStringList candidates()
{
    const QString name = QString::fromLatin1(appidentity::kSettingsFileName);
    // The program's folder as the system spells it (UTF-8 on Windows, where
    // the local 8-bit code page would garble a Cyrillic folder).
    const QString programs = pathToQt(programFolder().c_str());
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
