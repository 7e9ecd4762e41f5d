#pragma once
// The save procedure shared by the editor and the command-line tool: the
// model is written to a fresh temporary file, flushed to disk, the previous
// file is kept as "<name>.bak" and the new file takes the save's name. At no
// moment does the save's own name lack a complete save.
#include "dsave.h"
#include "savefault.h"

// The file a save at path is written to: path made absolute and, when it is
// a symbolic link, the link's target.
rString resolvedSavePath(const rString& path);

// "<path without extension>.bak".
rString backupPathFor(const rString& path);

// Gives the file open as toFd the permissions of the file at from (the one it
// is about to replace), or those of a freshly created file when there is none.
void copyPermissions(const rString& from, int toFd);

// Whether path names a file as a backup is named ("*.bak", any letter case):
// such a save cannot be saved in place with a backup, which would be itself.
bool isNamedAsBackup(const rString& path);

// Whether a save may be written to path: nothing is there, or a regular file
// (also reached through a link). A FIFO, a device, a folder, a dangling link
// or a link loop is never replaced by a save.
bool isReplaceableSaveTarget(const rString& path);

// Saves the model to path. With makeBackup the file that was there is kept as
// its backup, replacing an older one only when the save succeeds. On failure
// the reason is in save's error record, path still holds its previous
// complete contents, the older backup is as it was, and no temporary file is
// left behind.
bool saveToFile(dSave& save, const rString& path, bool makeBackup = true);

class SaveFolderLock;

struct SaveOptions {
    // Keep the replaced file as "<name>.bak" and in the backup history.
    bool makeBackup = true;
    // The caller holds the lock of the save's folder already (the tool takes
    // it before reading the save); otherwise the save takes it, waiting up to
    // lockWaitMs for another writer.
    const SaveFolderLock* heldLock = nullptr;
    int lockWaitMs = 5000;
    // Write even when the save changed on disk since loading (another
    // program saved it). The other version is replaced like any other: it
    // becomes the backup and enters the history.
    bool overwriteChanged = false;
    // Told how far the save is; a cancel asked before the new file starts to
    // replace the old one stops the save with nothing changed.
    SaveProgress* progress = nullptr;
    // Compress as one plain zlib stream on one thread, as a single zlib
    // deflate does, instead of in chunks on all cores.
    bool singleThreadedCompression = false;
    // Another model loaded from the file at the target (the editor's open
    // save while a version from the history is restored over it). Where an
    // open file cannot be replaced, the file it keeps open is let go with
    // the saved model's own, and taken up again when the save fails.
    dSave* otherModelOfTarget = nullptr;
};

// What a successful save could not do besides.
struct SaveOutcome {
    uint32_t historyWarning = 0;  // erSaveHistory: the replaced file is not in the history
    int historyError = 0;         // the system's reason for it
};

// The same with options. A path that is a symbolic link is written to the
// link's target; a "<name>.bak" that is not a plain file refuses the save,
// as does a save itself named "*.bak" when a backup is asked for, and a
// target that is not a regular file. Before the backup is turned over, the
// version it holds is put into the backup history (a history that cannot
// take it refuses the save); just before the replace, a save going back
// over its own source checks that the file there is still the one loaded.
bool saveToFile(dSave& save, const rString& path, const SaveOptions& options, SaveOutcome* outcome = nullptr);
