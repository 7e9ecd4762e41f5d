#pragma once
// What a file looked like when it was read: size, modification time and a
// checksum of its contents. The writer copies parts of the source file by
// offset, so it must be sure the file is still the one it read.
#include <cstdint>

struct FileFingerprint {
    bool valid = false;
    int64_t size = 0;
    int64_t modifiedNs = 0;
    uint32_t checksum = 0;

    bool operator==(const FileFingerprint& other) const
    {
        return valid && other.valid && size == other.size && modifiedNs == other.modifiedNs
            && checksum == other.checksum;
    }
    bool operator!=(const FileFingerprint& other) const { return !(*this == other); }
};

// Fingerprint of an open file (read with pread: its offset is untouched).
FileFingerprint fingerprintOf(int fd);
FileFingerprint fingerprintOf(const char* path);
