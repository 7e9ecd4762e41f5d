// diff A B [--json] [--include-order], diff SAVE --backup: what differs
// between two saves, one line (or one JSON object) per difference. Exit 0
// when they are equal, 1 when they differ, 2 on a usage error or when one
// of them does not load.
#include "commands.h"
#include "jsonform.h"

#include <QCoreApplication>

#include "gametext.h"
#include "rplatform.h"
#include "savecompare.h"
#include "savedifftext.h"
#include "savefile.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace cli {

namespace {
// Hands the platform check each path as bytes rather than comparing the two QStrings as text.
bool sameFile(const QString& first, const QString& second)
{
    return platform::sameFile(pathBytes(first).c_str(), pathBytes(second).c_str());
}
}  // namespace

int diffCommand(Request& request)
{
    QString first = request.args[0];
    QString second;
    // With --backup only one save is named and the other side is its backup file, so a second
    // positional argument is a usage error.
    if (request.backup) {
        if (request.args.size() > 1)
            return usageError(
                request,
                QCoreApplication::translate("vesk-save",
                                            "с --backup указывается одно сохранение: vesk-save diff SAVE --backup."));
        // The backup is the older side: the listing says what changed since.
        second = first;
        // The backup path is derived from the resolved save path and turned back into text, so
        // both sides go through the same path handling below. After this, first names the backup
        // and second the save.
        first = pathText(backupPathFor(resolvedSavePath(pathBytes(second))).c_str());
        // A backup that is absent, or is a folder or other non-regular file, ends with the usage
        // code (2) instead of a comparison.
        if (pathKind(first) != platform::FileKind::regular) {
            request.err << QCoreApplication::translate("vesk-save", "vesk-save: у «%1» нет резервной копии «%2».\n")
                               .arg(readablePath(second), readablePath(first));
            return usage;
        }
    } else {
        if (request.args.size() < 2)
            return usageError(
                request,
                QCoreApplication::translate(
                    "vesk-save",
                    "нужно: vesk-save diff A B [--json] [--include-order] или vesk-save diff SAVE --backup"));
        second = request.args[1];
    }
    // Checked for both forms of the command, so comparing a save with itself is refused as a usage
    // error rather than reported as equal.
    if (sameFile(first, second)) {
        request.err << QCoreApplication::translate("vesk-save", "vesk-save: «%1» и «%2» — один и тот же файл.\n")
                           .arg(first, second);
        return usage;
    }

    // A save that does not load exits with usage (2), not failed, because failed (1) is reserved
    // for saves that differ.
    std::unique_ptr<dSave> a = readSave(request, first);
    if (!a)
        return usage;
    std::unique_ptr<dSave> b = readSave(request, second);
    if (!b)
        return usage;

    std::vector<SaveDifference> differences;
    rObject why;
    CompareOptions options;
    options.includeOrder = request.includeOrder;
    // When compareSaves returns false, the saves cannot be compared at all and the reason is in
    // why; that case also exits with 2.
    if (!compareSaves(*a, *b, options, differences, why)) {
        request.err << QCoreApplication::translate("vesk-save", "vesk-save: сохранения не сравнить: ")
                    << reasonText(why) << "\n";
        return usage;
    }

    // The JSON form always carries equal, the full list (empty when the saves match) and both
    // paths, with the Bytes members added when a name is not UTF-8.
    if (request.json) {
        QJsonArray list;
        for (const SaveDifference& d : differences)
            list.append(differenceJson(d));
        QJsonObject document = jsonOutput({
            {"equal", differences.empty()},
            {"differences", list},
        });
        insertPath(document, QStringLiteral("first"), first);
        insertPath(document, QStringLiteral("second"), second);
        request.out << QJsonDocument(document).toJson(QJsonDocument::Indented);
    } else {
        for (const SaveDifference& d : differences)
            request.out << differenceLine(d) << "\n";
    }
    // 0 means no differences and 1 means at least one, in both output forms. The text form prints
    // nothing when the saves are equal.
    return differences.empty() ? ok : failed;
}

}  // namespace cli
