/*
 * Builds the game's save folder from the user's documents location, adding a separator only when
 * it is missing.
 */
#include "savefolder.h"

#include <QStandardPaths>

QString defaultSaveFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + QStringLiteral("Веск/");
}
