/*
 * Applies a list of edits to the save named by the first argument and writes the result at most
 * once. runSingleEdit builds one edit from a command's named arguments and hands it to runEdits.
 * runEdits stops at the first refused edit before anything is written and collects a line for each
 * edit that changed the save. It then prints those lines on a dry run, or writes the save and
 * prints them when verbose.
 */
#include "editrunner.h"

#include <QCoreApplication>

namespace cli {

int runEdits(Request& request, const std::vector<SaveEdit>& edits, EditNaming naming)
{
    std::unique_ptr<dSave> save = readSave(request, request.args[0]);
    if (!save)
        return failed;

    QStringList changes;
    for (size_t i = 0; i < edits.size(); ++i) {
        const EditResult result = applyEdit(*save, edits[i], request.catalogue);
        // Returning here leaves the file untouched, because the edited save exists only in memory
        // until writeSave. The indexed message counts edits from 0.
        if (result.status == EditStatus::refused) {
            if (naming == EditNaming::alone)
                return refuse(request, result.text);
            return refuse(request,
                          QCoreApplication::translate(
                              "vesk-save", "vesk-save: правка %1 (%2) не принята, сохранение не изменено: %3")
                              .arg(i)
                              .arg(QLatin1String(opName(edits[i].op)), result.text));
        }
        if (result.status == EditStatus::changed)
            changes << (naming == EditNaming::alone
                            ? result.text
                            : QStringLiteral("%1\t%2\t%3").arg(i).arg(QLatin1String(opName(edits[i].op)), result.text));
    }
    // A dry run never writes, even with -o, and prints the changes whatever the verbosity.
    if (request.dryRun) {
        for (const QString& change : changes)
            request.out << change << '\n';
        return ok;
    }
    // Nothing changed: nothing is written, so the backup and the history keep
    // the versions they hold. A copy asked for with -o is still written.
    if (changes.isEmpty() && request.output.isEmpty()) {
        if (request.verbose)
            request.out << QCoreApplication::translate("vesk-save", "без изменений") << '\n';
        return ok;
    }
    // Only a successful write prints the change lines; on a failed write the status alone is
    // returned.
    const int status = writeSave(request, *save);
    if (status == ok && request.verbose) {
        if (changes.isEmpty())
            request.out << QCoreApplication::translate("vesk-save", "без изменений") << '\n';
        for (const QString& change : changes)
            request.out << change << '\n';
    }
    return status;
}

int runSingleEdit(Request& request, SaveEdit::Op op, const QMap<QString, QString>& arguments)
{
    EditFault fault;
    const std::optional<SaveEdit> edit = makeEdit(op, arguments, request.catalogue, fault);
    if (!edit)
        return fault.usage ? usageError(request, fault.message) : refuse(request, fault.message);
    return runEdits(request, {*edit}, EditNaming::alone);
}

}  // namespace cli
