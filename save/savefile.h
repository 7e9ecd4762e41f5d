#pragma once
// The save procedure shared by the editor and the command-line tool: the
// model is written to a fresh temporary file, flushed to disk, the previous
// file is kept as "<name>.bak" and the new file takes the save's name. At no
// moment does the save's own name lack a complete save.
#include "dsave.h"

enum class SaveStep { TempFile, Write, Flush, Backup, Replace };

// "<path without extension>.bak".
rString backupPathFor(const rString& path);

// Saves the model to path. With makeBackup the file that was there is kept as
// its backup, replacing an older one only when the save succeeds. On failure
// the reason is in save's error record, path still holds its previous
// complete contents, the older backup is as it was, and no temporary file is
// left behind.
bool saveToFile(dSave& save, const rString& path, bool makeBackup = true);

// Tests make a step fail on purpose: the hook answers true for the step that
// should fail. Null removes it.
using SaveFaultHook = bool (*)(SaveStep step);
void setSaveFaultHook(SaveFaultHook hook);
