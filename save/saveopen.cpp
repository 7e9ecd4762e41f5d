#include "saveopen.h"

#include "saveerrors.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
uint32_t openFailureCode(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR: return erSaveNotFound;
    case EACCES:
    case EPERM: return erSaveNoAccess;
    case ELOOP: return erSaveLinkLoop;
    case EISDIR: return erSaveIsFolder;
    default: return erSaveOpenFailed;
    }
}

uint32_t fileTypeFailureCode(const struct stat& info)
{
    if (S_ISDIR(info.st_mode))
        return erSaveIsFolder;
    if (!S_ISREG(info.st_mode))
        return erSaveNotRegular;
    // Positions in the format and in the reader are 32-bit signed.
    if (info.st_size > INT32_MAX)
        return erSaveTooLarge;
    return 0;
}
}  // namespace

bool openSaveFile(rDosStream& file, const rString& path, rObject& why)
{
    file.close();
    // O_NONBLOCK: opening a FIFO without a writer returns at once instead of
    // waiting; O_NOCTTY: a terminal never becomes ours.
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int error = errno;
        why.setError(openFailureCode(error), path.c_str(), uint32_t(error));
        return false;
    }
    struct stat info {};
    uint32_t refusal = ::fstat(fd, &info) == 0 ? fileTypeFailureCode(info) : erSaveOpenFailed;
    const int error = refusal == erSaveOpenFailed ? errno : 0;
    // Reads of a regular file never block; the flag is dropped all the same so
    // that the stream sees an ordinary descriptor.
    if (refusal == 0 && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
        refusal = erSaveOpenFailed;
    if (refusal != 0) {
        ::close(fd);
        why.setError(refusal, path.c_str(), uint32_t(error));
        return false;
    }
    file.adopt(fd, path.c_str(), 0);
    return true;
}
