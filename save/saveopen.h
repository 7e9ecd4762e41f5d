#pragma once
// Opening a save file for reading. A save is a regular file: a FIFO would
// block the reader for ever, a device could feed it without end, and a folder
// is not "a file without a signature". Each is refused at once with its own
// reason.
#include "rdosstrm.h"
#include "robject.h"
#include "rstring.h"

// Opens path read-only without ever blocking. On failure why records one of
// the opening codes of saveerrors.h (detail: the path, parameter: the
// system's error number) and file stays closed.
bool openSaveFile(rDosStream& file, const rString& path, rObject& why);
