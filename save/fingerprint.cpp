#include "fingerprint.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <zlib.h>

FileFingerprint fingerprintOf(int fd)
{
    FileFingerprint f;
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0)
        return f;
    f.device = uint64_t(info.st_dev);
    f.inode = uint64_t(info.st_ino);
    f.size = int64_t(info.st_size);
    f.modifiedNs = int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    std::vector<unsigned char> block(1 << 16);
    uLong crc = crc32(0L, Z_NULL, 0);
    off_t offset = 0;
    for (;;) {
        const ssize_t got = ::pread(fd, block.data(), block.size(), offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return f;
        if (got == 0)
            break;
        crc = crc32(crc, block.data(), uInt(got));
        offset += got;
    }
    f.checksum = uint32_t(crc);
    f.valid = offset == info.st_size;
    return f;
}

FileFingerprint fingerprintOf(const char* path)
{
    // Never blocks on a FIFO that took the file's name.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    FileFingerprint f = fingerprintOf(fd);
    if (fd >= 0)
        ::close(fd);
    return f;
}
