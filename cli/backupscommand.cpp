// backups SAVE: the backup history of a save, newest first;
// restore SAVE [N|--first|--bak]: one version written back through the save
// procedure, so the current file goes into the history first and a restore
// can itself be undone.
#include "commands.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "backuphistory.h"
#include "gametext.h"
#include "saveerrors.h"
#include "savefile.h"

namespace cli {

namespace {
// The history of a save, after naming on err what it could not resolve or
// merge: a folder whose path does not resolve (a link loop) has no history,
// and histories of an earlier key that could not be read stay as they were.
std::vector<HistoryEntry> historyOf(Request& request, const QString& save)
{
    const BackupHistory history(resolvedSavePath(pathBytes(save)).c_str());
    for (const std::string& folder : history.leftAlone())
        request.err << messageStart(request)
                    << QCoreApplication::translate(
                           "vesk-save",
                           "предупреждение: историю прежнего вида «%1» прочесть или перенести нельзя, "
                           "она оставлена как есть.")
                           .arg(pathText(folder.c_str()))
                    << '\n';
    if (history.keyError())
        request.err << messageStart(request)
                    << QCoreApplication::translate("vesk-save", "путь к папке сохранения не разрешается: %1.")
                           .arg(qt_error_string(history.keyError()))
                    << '\n';
    return history.entries();
}

// "20261213-023800-123-00" as "2026-12-13T02:38:00.123Z".
QString isoTime(const std::string& stamp)
{
    const QString s = QString::fromStdString(stamp);
    if (s.size() < 19)
        return s;
    return QStringLiteral("%1-%2-%3T%4:%5:%6.%7Z")
        .arg(s.mid(0, 4), s.mid(4, 2), s.mid(6, 2), s.mid(9, 2), s.mid(11, 2), s.mid(13, 2), s.mid(16, 3));
}
}  // namespace

int backupsCommand(Request& request)
{
    const std::vector<HistoryEntry> entries = historyOf(request, request.args[0]);
    if (entries.empty())
        return refuse(
            request,
            QCoreApplication::translate("vesk-save", "vesk-save: у «%1» нет версий в истории резервных копий.")
                .arg(request.args[0]));
    int number = 0;
    for (const HistoryEntry& entry : entries) {
        rObject why;
        std::unique_ptr<dSave> header(readSaveHeader(rPath(entry.path.c_str()), 0, &why));
        request.out << ++number << '\t' << isoTime(entry.stamp) << '\t' << entry.size << '\t'
                    << (header ? gameToQt(header->headerText)
                               : QCoreApplication::translate("vesk-save", "(повреждена)"));
        if (entry.first)
            request.out << "\tfirst";
        request.out << '\n';
    }
    return ok;
}

int restoreCommand(Request& request)
{
    const QString& which = request.version;
    std::string source;
    if (which == QLatin1String("--bak")) {
        source = backupPathFor(resolvedSavePath(pathBytes(request.args[0]))).c_str();
        if (platform::kindOf(source.c_str(), false) == platform::FileKind::missing)
            return refuse(request,
                          QCoreApplication::translate("vesk-save", "vesk-save: резервной копии %1 нет.")
                              .arg(readablePath(pathText(source.c_str()))));
    } else {
        const std::vector<HistoryEntry> entries = historyOf(request, request.args[0]);
        if (which == QLatin1String("--first")) {
            for (const HistoryEntry& entry : entries)
                if (entry.first)
                    source = entry.path;
        } else {
            bool number = false;
            const int n = which.toInt(&number);
            if (!number || n < 1)
                return usageError(
                    request,
                    QCoreApplication::translate("vesk-save", "номер версии — целое от 1, а не «%1».").arg(which));
            if (n <= int(entries.size()))
                source = entries[size_t(n - 1)].path;
        }
        if (source.empty())
            return refuse(request,
                          QCoreApplication::translate(
                              "vesk-save", "vesk-save: в истории «%1» нет версии %2 (список: vesk-save backups).")
                              .arg(request.args[0], which));
    }

    auto version = std::make_unique<dSave>(rPath(source.c_str()), 0);
    if (!version->LoadFile(request.catalogue)) {
        // The reason says what is wrong with the version; the save is untouched.
        const QString reason = reasonText(*version);
        rObject damaged;
        damaged.setError(erSaveRestoreDamaged, source.c_str());
        return refuse(request, QStringLiteral("vesk-save: ") + reasonText(damaged) + QLatin1Char(' ') + reason);
    }
    const int status = writeSave(request, *version, pathBytes(request.args[0]));
    if (status == ok && request.verbose)
        request.out << QCoreApplication::translate("vesk-save", "восстановлено из %1")
                           .arg(readablePath(pathText(source.c_str())))
                    << '\n';
    return status;
}

}  // namespace cli
