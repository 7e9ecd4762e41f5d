/*
 * Shared helpers of the vesk-save commands: message prefixes and exit codes, path conversion and
 * quoting, reading and writing a save, taking the folder lock and finding variables. Every
 * complaint goes to request.err behind messageStart(), and each helper that fails returns failed
 * or usage (or null/false) after printing, so callers only pass the code on. readSave() and
 * writeSave() wrap the load and the save procedure in a progress line that lasts only while the
 * file is worked on. writeSave() hands on request.lock, which lockSaveFolder() sets, so a command
 * that wants the lock held takes it before reading and keeps the SaveFolderLock alive until the
 * write returns.
 */
#include "clisupport.h"

#include "rplatform.h"
#include "progressline.h"

#include <QCoreApplication>

#include "gametext.h"
#include "pathtext.h"
#include "saveerrors.h"
#include "savefile.h"

namespace cli {

namespace {
QString messageText(uint32_t id)
{
    // Trimmed so that a table text ending in a newline or space can be followed by one space and
    // the reason on the same line.
    return tableText(id).trimmed();
}

}  // namespace

QString messageStart(const Request& request, const QString& file)
{
    // An explicit file wins over the request's save; with neither, messages start with the bare
    // program name.
    const QString named = file.isEmpty() ? request.file : file;
    return named.isEmpty() ? QStringLiteral("vesk-save: ")
                           : QStringLiteral("vesk-save: ") + readablePath(named) + QStringLiteral(": ");
}

int usageError(Request& request, const QString& message)
{
    request.err << "vesk-save: " << message << "\n"
                << QCoreApplication::translate("vesk-save", "Справка: vesk-save --help") << "\n";
    return usage;
}

int refuse(Request& request, const QString& message)
{
    static const QString kStart = QStringLiteral("vesk-save: ");
    // A message that already starts with "vesk-save: " loses that start, so "vesk-save: " + reason
    // from lockSaveFolder() prints once, after the file name, not twice.
    request.err << messageStart(request) << (message.startsWith(kStart) ? message.mid(kStart.size()) : message) << "\n";
    return failed;
}

rString pathBytes(const QString& path)
{
    return qtToPathString(path);
}

QString pathText(const char* bytes)
{
    return pathToQt(bytes);
}

QString quotedPath(const QString& path)
{
    QString quoted;
    bool needsQuotes = false;
    for (const QChar c : path) {
        const char16_t u = c.unicode();
        char escape = 0;
        switch (u) {
        case '\a': escape = 'a'; break;
        case '\b': escape = 'b'; break;
        case '\t': escape = 't'; break;
        case '\n': escape = 'n'; break;
        case '\v': escape = 'v'; break;
        case '\f': escape = 'f'; break;
        case '\r': escape = 'r'; break;
        case '"': escape = '"'; break;
        case '\\': escape = '\\'; break;
        default: break;
        }
        // The named C escapes are checked first, so a TAB becomes \t rather than the octal \011.
        if (escape) {
            quoted += QLatin1Char('\\');
            quoted += QLatin1Char(escape);
            needsQuotes = true;
            continue;
        }
        const int rawByte = escapedByteOf(c);  // a byte of the name that is not UTF-8
        // A raw byte of the name is written as itself, not as the character that carries it: byte
        // 0xFF gives \377, and control character U+0001 gives \001.
        if (u < 0x20 || u == 0x7F || rawByte >= 0) {
            const unsigned byte = rawByte >= 0 ? unsigned(rawByte) : unsigned(u);
            quoted += QStringLiteral("\\%1").arg(byte, 3, 8, QLatin1Char('0'));
            needsQuotes = true;
            continue;
        }
        quoted += c;
    }
    // A path that needed no escape is returned as given, without quotes.
    return needsQuotes ? QLatin1Char('"') + quoted + QLatin1Char('"') : path;
}

platform::FileKind pathKind(const QString& path)
{
    return platform::kindOf(pathBytes(path).c_str());
}

bool gameArgument(Request& request, const QString& text, rString& out)
{
    QString why;
    if (qtToGame(text, out, &why))
        return true;
    refuse(request, why);
    return false;
}

QString reasonText(const rObject& object)
{
    return recordedReason(object);
}

std::unique_ptr<dSave> readSave(Request& request, const QString& path)
{
    auto save = std::make_unique<dSave>(pathBytes(path), 0);
    SaveProgress progress;
    save->reportProgressTo(&progress);
    bool read = false;
    {
        // The block ends the progress line's lifetime before any message below is printed.
        ProgressLine line(progress, messageStart(request, path) + QCoreApplication::translate("vesk-save", "чтение…"));
        read = save->LoadFile(request.catalogue);
    }
    // The progress object is local and the save outlives it once returned, so the save must not
    // keep pointing at it.
    save->reportProgressTo(nullptr);
    if (!read) {
        request.err << messageStart(request, path) << messageText(61204) << ' ' << reasonText(*save) << "\n";
        return nullptr;
    }
    return save;
}

int writeSave(Request& request, dSave& save)
{
    return writeSave(request, save, save.sourcePath);
}

int writeSave(Request& request, dSave& save, const rString& saveTarget)
{
    const bool toOutput = !request.output.isEmpty();
    const rString target = toOutput ? pathBytes(request.output) : saveTarget;
    SaveOptions options;
    // Writing to -o OUT leaves the save alone, so no backup is made; writing in place makes one.
    options.makeBackup = !toOutput;
    // Null unless lockSaveFolder() ran for this request.
    options.heldLock = request.lock;
    options.lockWaitMs = request.waitMs;
    options.singleThreadedCompression = request.singleThread;
    SaveOutcome outcome;
    SaveProgress progress;
    options.progress = &progress;
    bool saved = false;
    {
        ProgressLine line(progress,
                          messageStart(request, pathText(target.c_str()))
                              + QCoreApplication::translate("vesk-save", "запись…"));
        saved = saveToFile(save, target, options, &outcome);
    }
    if (saved) {
        // A save that succeeded with a history problem still exits ok; the warning only goes to
        // err.
        if (outcome.historyWarning) {
            rObject warning;
            warning.setError(outcome.historyWarning, nullptr, uint32_t(outcome.historyError));
            request.err << messageStart(request, pathText(target.c_str())) << reasonText(warning) << "\n";
        }
        return ok;
    }
    request.err << messageStart(request, pathText(target.c_str())) << messageText(61205) << ' ' << reasonText(save)
                << "\n";
    return failed;
}

bool lockSaveFolder(Request& request, SaveFolderLock& lock, const QString& path)
{
    const rString folder = saveFolderOf(resolvedSavePath(pathBytes(path)));
    rObject why;
    switch (lock.acquire(folder, request.waitMs)) {
    // request.lock points at the caller's lock, which must therefore outlive every later
    // writeSave() of the request.
    case SaveFolderLock::Result::locked: request.lock = &lock; return true;
    case SaveFolderLock::Result::busy: why.setError(erSaveLockBusy, folder.c_str()); break;
    case SaveFolderLock::Result::failed:
        // A missing folder gets its own message naming the folder; any other lock failure names
        // the save path with the system error code.
        if (platform::errorKind(lock.error()) == platform::ErrorKind::notFound)
            why.setError(erSaveFolderMissing, folder.c_str());
        else
            why.setError(erSaveLockFailed, pathBytes(path).c_str(), uint32_t(lock.error()));
        break;
    }
    refuse(request, QStringLiteral("vesk-save: ") + reasonText(why));
    return false;
}

bool validListName(Request& request, const QString& which)
{
    if (which == QLatin1String("global") || which == QLatin1String("local"))
        return true;
    usageError(request,
               QCoreApplication::translate("vesk-save", "список переменных должен быть global или local, а не «%1».")
                   .arg(which));
    return false;
}

dVarList& variableList(dSave& save, const QString& which)
{
    // Any name but "global" selects the local list, so validListName() must have been checked
    // first.
    return which == QLatin1String("global") ? save.globalVars : save.localVars;
}

dVar* existingVariable(Request& request, dVarList& list, const rString& name, const QString& shownName)
{
    // The lookup uses the name's bytes as given, with no case folding done here.
    if (dVar* var = list.find(name.c_str()))
        return var;
    refuse(request, QCoreApplication::translate("vesk-save", "Переменной «%1» нет в этом списке.").arg(shownName));
    return nullptr;
}

int refuseEdit(Request& request, const VarEditResult& result)
{
    return refuse(request, editRefusalText(result));
}

}  // namespace cli
