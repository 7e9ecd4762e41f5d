#pragma once
// What every command of vesk-save shares: the parsed request, the exit codes,
// reading a save and writing it back through the editor's save procedure,
// and the conversions between arguments and game text.
#include "dsave.h"
#include "gamecatalogue.h"
#include "savelock.h"
#include "pathtext.h"
#include "rplatform.h"
#include "variableedit.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

#include <memory>

namespace cli {

enum Exit : int {
    ok = 0,
    failed = 1,  // the save cannot be read or written, or an edit was refused
    usage = 2,   // the command line is wrong
};

// One command's arguments and streams. The command prints its result to out
// and its complaints to err; the caller shows out only when the command
// succeeded.
struct Request {
    QString command{};
    QStringList args{};  // positional arguments after the command name
    QString output{};    // -o OUT, empty when not given
    QString create{};    // --create number|string, empty when not given
    QTextStream& out;
    QTextStream& err;
    QString version{};               // restore: N, --first or --bak
    int waitMs = 60000;              // --wait: how long to wait for another writer
    bool singleThread = false;       // --single-thread: compress on one thread
    SaveFolderLock* lock = nullptr;  // held from before reading until the save is written
    QString saveFolder{};            // where, list: --save-folder DIR, empty when not given
    bool json = false;               // where, list, vars: --json
    bool nulTerminated = false;      // list: -z, records end in NUL, paths as their bytes
    bool compact = false;            // dump: --compact
    bool dryRun = false;             // apply: --dry-run
    bool verbose = false;            // editing commands: -v, one line per change
    bool backup = false;             // diff: --backup
    bool includeOrder = false;       // diff: --include-order
    QString file{};                  // the save the command works on: its messages name it
    GameCatalogue catalogue{};       // read once from the settings file before the command runs
};

// "vesk-save: FILE: ", naming file or else the request's save, or
// "vesk-save: " when there is none: every message starts so, and a loop over
// many saves can tell them apart.
QString messageStart(const Request& request, const QString& file = {});

// Prints a usage complaint and returns Exit::usage.
int usageError(Request& request, const QString& message);
// Prints the reason of a refused edit or a failed step after messageStart()
// and returns Exit::failed.
int refuse(Request& request, const QString& message);

// The file-system bytes of a path argument, and back, without loss (a name
// that is not UTF-8 included); readablePath() shows such a path.
rString pathBytes(const QString& path);
QString pathText(const char* bytes);
// A path on a line of text output. A plain name is printed as it is; one
// holding a control character (TAB, newline, any other below a space, DEL),
// a double quote, a backslash or bytes that are not UTF-8 is printed in double
// quotes with C escapes, the way git quotes paths: \a \b \t \n \v \f \r \"
// and a doubled backslash, and \NNN (three octal digits) for any other such byte.
QString quotedPath(const QString& path);
// What kind of file the path names (links followed), asked with its bytes.
platform::FileKind pathKind(const QString& path);

// An argument converted to game text; false after printing why (a character
// that Windows-1251 cannot hold).
bool gameArgument(Request& request, const QString& text, rString& out);

// The reason recorded in an error record, in words.
QString reasonText(const rObject& object);

// Reads the whole save; null after printing "Ошибка загрузки файла
// сохранения." and the reason.
std::unique_ptr<dSave> readSave(Request& request, const QString& path);

// Writes the edited save through the editor's save procedure: back to its
// own file with a ".bak" backup, or to -o OUT without one. Returns the exit
// code, after printing the text of 61205 and the reason on failure.
int writeSave(Request& request, dSave& save);
// The same to the save at target (a restored version goes to the save, not
// back to where it was read from).
int writeSave(Request& request, dSave& save, const rString& target);

// Takes the lock of the folder of the save at path (followed through a
// link), waiting up to request.waitMs. False after printing why.
bool lockSaveFolder(Request& request, SaveFolderLock& lock, const QString& path);

// Whether which names a variable list ("global" or "local"); false after a
// usage complaint. Checked before the save is read.
bool validListName(Request& request, const QString& which);
dVarList& variableList(dSave& save, const QString& which);
// The variable of that name (exact bytes); null after printing that there is none.
dVar* existingVariable(Request& request, dVarList& list, const rString& name, const QString& shownName);
// Prints a refused edit's message; returns Exit::failed.
int refuseEdit(Request& request, const VarEditResult& result);

}  // namespace cli
