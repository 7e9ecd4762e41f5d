/*
 * Takes a file's identity, size, modification time and a CRC-32 of its contents, from an open
 * descriptor or from a path.
 */
#include "fingerprint.h"

#include "rplatform.h"

#include <vector>
#include <zlib.h>

FileFingerprint fingerprintOf(int fd)
{
    FileFingerprint f;
    platform::FileInfo info;
    // A negative descriptor or a failed stat leaves the fingerprint invalid, and invalid
    // fingerprints never compare equal.
    if (fd < 0 || !platform::fileInfo(fd, info))
        return f;
    f.device = info.device;
    f.inode = info.fileId;
    f.size = info.size;
    f.modifiedNs = info.modifiedNs;
    std::vector<unsigned char> block(1 << 16);
    uLong crc = crc32(0L, Z_NULL, 0);
    int64_t offset = 0;
    for (;;) {
        const int64_t got = platform::readFileAt(fd, block.data(), block.size(), offset);
        if (got < 0)
            return f;
        if (got == 0)
            break;
        crc = crc32(crc, block.data(), uInt(got));
        offset += got;
    }
    f.checksum = uint32_t(crc);
    // The size comes from the stat taken before reading, so a file that grew or shrank meanwhile
    // gives valid false.
    f.valid = offset == info.size;
    return f;
}

FileFingerprint fingerprintOf(const char* path)
{
    // Never blocks on a FIFO that took the file's name.
    const int fd = platform::openFile(path, platform::openRead | platform::openNoWait);
    FileFingerprint f = fingerprintOf(fd);
    if (fd >= 0)
        platform::closeFile(fd);
    return f;
}
