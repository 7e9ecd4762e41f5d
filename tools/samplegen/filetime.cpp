/*
 * Sets both the access and the modification time to the given whole second, through _utime64 on
 * Windows and utimensat elsewhere, and returns true only when that call succeeds.
 */
#include "samplegen/filetime.h"

#ifdef _WIN32
#include <sys/utime.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#endif

namespace samplegen {

bool setModifiedTime(const std::string& path, int64_t seconds)
{
#ifdef _WIN32
    struct __utimbuf64 times {};
    times.actime = times.modtime = seconds;
    return ::_utime64(path.c_str(), &times) == 0;
#else
    struct timespec times[2];
    times[0].tv_sec = times[1].tv_sec = static_cast<time_t>(seconds);
    times[0].tv_nsec = times[1].tv_nsec = 0;
    // AT_FDCWD resolves a relative path against the current directory, and flags 0 follows
    // symbolic links.
    return utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
#endif
}

}  // namespace samplegen
