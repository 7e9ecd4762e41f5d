#pragma once
// rDosStream: a buffered stream over a file descriptor.
#include "rstream.h"
#include "rstring.h"

// Open modes, as the C runtime numbers them. They are translated to POSIX
// flags in one place (rDosStream::platformFlags).
enum rOpenMode : int32_t {
    omReadOnly = 0x0000,
    omWriteOnly = 0x0001,
    omReadWrite = 0x0002,
    omAppend = 0x0008,
    omSequential = 0x0020,  // a hint; ignored here
    omTemporary = 0x0040,   // a scratch file: created exclusively, owner only
    omCreate = 0x0100,
    omTruncate = 0x0200,
    omExclusive = 0x0400,   // fail if the file exists; created owner only
    omShortLived = 0x1000,  // a hint; ignored here
    omBinary = 0x8000,      // always implied

    omOpenExisting = omReadWrite | omCreate,            // 0x102: keeps the content
    omCreateNew = omReadWrite | omCreate | omTruncate,  // 0x302
    omScratch = omReadWrite | omSequential | omTemporary | omCreate | omTruncate | omShortLived,  // 0x1362
    omCreateTemp = omCreateNew | omExclusive,  // a fresh temporary file
};

class rDosStream : public rStream {
public:
    static constexpr uint32_t kBufferSize = 0x10000;

    explicit rDosStream(int fd = -1, uint32_t bufferSize = kBufferSize);
    ~rDosStream() override;

    int32_t deviceSeek(int32_t offset, int whence) override;
    bool fillBuffer() override;
    bool flush(int32_t need) override;
    bool write(const void* source, uint32_t n) override;
    bool close() override;
    int32_t handle() override { return fd_; }

    bool open(const char* name, int32_t mode);
    bool open(const rString& name, int32_t mode) { return open(name.c_str(), mode); }
    // Takes over a descriptor that the caller opened (and checked) itself,
    // named name for messages. The stream closes it.
    void adopt(int fd, const char* name, int32_t mode);
    bool recreate();  // open the same file created and truncated
    bool remove();    // close and delete the file
    // Moves the file to newName (replacing it) and reopens it there.
    bool moveTo(const char* newName);
    // Writes the buffer and forces the file's data to the disk.
    bool sync();

    bool isOpen() const { return fd_ != -1; }
    const rString& fileName() const { return fileName_; }
    int32_t openMode() const { return openMode_; }

    // The platform layer's open flags for an open mode.
    static unsigned platformFlags(int32_t mode);

private:
    int fd_ = -1;
    rString fileName_;
    int32_t openMode_ = 0;
};
