/*
 * Holds the recent list in memory and writes it to the settings after each change: add always
 * writes, and remove writes only when something was removed. read replaces the list with what the
 * settings hold.
 */
#include "recentfilelist.h"

#include "pathtext.h"

#include <QSettings>

namespace {
const char kSection[] = "Recent File List";
}

CRecentFileList::CRecentFileList(int size) : size_(size) {}

void CRecentFileList::add(const QString& path)
{
    files_.removeAll(path);
    files_.prepend(path);
    // Trims to the capacity; for example, with size 4 and four entries, adding a new path drops
    // the oldest.
    while (files_.size() > size_)
        files_.removeLast();
    write();
}

void CRecentFileList::remove(const QString& path)
{
    if (files_.removeAll(path) > 0)
        write();
}

void CRecentFileList::read()
{
    files_.clear();
    QSettings settings;
    settings.beginGroup(QLatin1String(kSection));
    for (int i = 1; i <= size_; ++i) {
        const QString path = pathFromSettingValue(settings.value(QStringLiteral("File%1").arg(i)));
        // Empty and repeated values are skipped, so a missing key leaves no gap in the list.
        if (!path.isEmpty() && !files_.contains(path))
            files_.append(path);
    }
}

void CRecentFileList::write() const
{
    QSettings settings;
    settings.beginGroup(QLatin1String(kSection));
    for (int i = 1; i <= size_; ++i) {
        const QString key = QStringLiteral("File%1").arg(i);
        if (i <= files_.size())
            settings.setValue(key, pathSettingValue(files_.at(i - 1)));
        else
            settings.remove(key);
    }
}
