/*
 * Classifies save-layer error codes for callers that turn them into a reason.
 */
#include "saveerrors.h"

bool isFileOpenFailure(uint32_t code)
{
    // Relies on the open codes being consecutive, erSaveNotFound through erSaveOpenFailed.
    return code >= erSaveNotFound && code <= erSaveOpenFailed;
}

bool errorCarriesSystemCode(uint32_t code)
{
    switch (code) {
    case erSaveSourceOpen:
    case erSaveTempFile:
    case erSaveBackup:
    case erSaveReplace:
    case erSaveOpenFailed:
    case erSaveLockFailed:
    case erSaveHistory:
    case erSaveHistoryBlocked: return true;
    default: return false;
    }
}
