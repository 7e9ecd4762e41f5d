/*
 * Opens a save without blocking and refuses anything but a regular file small enough for 32-bit
 * positions. On refusal it fills the caller's error record with a reason code, the path and, where
 * the system gave one, its error number.
 */
#include "saveopen.h"

#include "saveerrors.h"

#include "rplatform.h"

#include <climits>

namespace {
uint32_t openFailureCode(int error)
{
    switch (platform::errorKind(error)) {
    case platform::ErrorKind::notFound:
    // A missing folder along the path is reported the same as a missing save.
    case platform::ErrorKind::notFolder: return erSaveNotFound;
    case platform::ErrorKind::noAccess: return erSaveNoAccess;
    case platform::ErrorKind::linkLoop: return erSaveLinkLoop;
    case platform::ErrorKind::isFolder: return erSaveIsFolder;
    default: return erSaveOpenFailed;
    }
}

uint32_t fileTypeFailureCode(const platform::FileInfo& info)
{
    if (info.kind == platform::FileKind::folder)
        return erSaveIsFolder;
    if (info.kind != platform::FileKind::regular)
        return erSaveNotRegular;
    // Positions in the format and in the reader are 32-bit signed.
    if (info.size > INT32_MAX)
        return erSaveTooLarge;
    return 0;
}
}  // namespace

bool openSaveFile(rDosStream& file, const rString& path, rObject& why)
{
    // Closing first means file stays closed on every failure path below.
    file.close();
    // Opening a FIFO without a writer returns at once instead of waiting; a
    // terminal never becomes ours.
    const int fd = platform::openFile(path.c_str(), platform::openRead | platform::openNoWait);
    if (fd < 0) {
        const int error = platform::lastError();
        why.setError(openFailureCode(error), path.c_str(), uint32_t(error));
        return false;
    }
    platform::FileInfo info;
    const uint32_t refusal = platform::fileInfo(fd, info) ? fileTypeFailureCode(info) : erSaveOpenFailed;
    // fileTypeFailureCode never returns erSaveOpenFailed, so the system error is taken only when
    // fileInfo itself failed, and before closeFile can change it. Type refusals carry 0.
    const int error = refusal == erSaveOpenFailed ? platform::lastError() : 0;
    if (refusal != 0) {
        platform::closeFile(fd);
        why.setError(refusal, path.c_str(), uint32_t(error));
        return false;
    }
    file.adopt(fd, path.c_str(), 0);
    return true;
}
