#include "saveerrors.h"

bool errorCarriesSystemCode(uint32_t code)
{
    switch (code) {
    case erSaveSourceOpen:
    case erSaveTempFile:
    case erSaveBackup:
    case erSaveReplace:
    case erSaveOpenFailed:
        return true;
    default:
        return false;
    }
}
