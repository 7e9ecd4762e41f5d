#include "desktoptrash.h"

#include "pathtext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

bool moveFileToDesktopTrash(const QString& path)
{
    // Qt's trash names the file through its own encoding, which turns bytes
    // that are not UTF-8 into U+FFFD: it would miss the file or, worse, take
    // another one whose name is those replacement characters.
    if (holdsRawBytes(path))
        return false;
    // The home trash lies in the user's data folder; Qt creates the trash
    // inside it but not the folder itself, which a fresh account may lack.
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (!dataHome.isEmpty())
        QDir().mkpath(dataHome);

    QString whereNow;
    if (!QFile::moveToTrash(path, &whereNow))
        return false;
    if (QFileInfo(whereNow).isAbsolute())
        return true;
    // Some Qt versions report success when they could not set up a trash
    // folder, having moved the file into "files" of the current folder
    // instead (its description into "info"). That is no trash: the file goes
    // back, and the stray entries and their folders (when empty) go.
    const QString storedName = QFileInfo(whereNow).fileName();
    const QString filesFolder = QFileInfo(whereNow).path();
    const QString infoFile =
        QDir::cleanPath(filesFolder + QStringLiteral("/../info/") + storedName + QStringLiteral(".trashinfo"));
    QFile::rename(whereNow, path);
    QFile::remove(infoFile);
    QDir().rmdir(filesFolder);
    QDir().rmdir(QFileInfo(infoFile).path());
    return false;
}
