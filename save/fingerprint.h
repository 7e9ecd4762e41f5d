#pragma once
// What a file looked like when it was read: which file it was (device and
// inode), its size, modification time and a checksum of its contents. The
// writer copies parts of the source file by offset, and a save replaces the
// file it loaded, so both must be sure the file is still the one read: a
// file put in its place by a rename is another file even with the same bytes.
#include <cstdint>

struct FileFingerprint {
    bool valid = false;
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = 0;
    int64_t modifiedNs = 0;
    uint32_t checksum = 0;

    bool operator==(const FileFingerprint& other) const
    {
        return valid && other.valid && device == other.device && inode == other.inode && size == other.size
            && modifiedNs == other.modifiedNs && checksum == other.checksum;
    }
    bool operator!=(const FileFingerprint& other) const { return !(*this == other); }
};

// Fingerprint of an open file (read with pread: its offset is untouched).
FileFingerprint fingerprintOf(int fd);
FileFingerprint fingerprintOf(const char* path);
