#include "rdosstrm.h"

#include "rsystem.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

rDosStream::rDosStream(int fd, uint32_t bufferSize) : rStream(bufferSize), fd_(fd)
{
    fileName_.setUnixStyle(true);
}

rDosStream::~rDosStream()
{
    close();
}

int rDosStream::posixFlags(int32_t mode, unsigned* permissions)
{
    int flags = O_CLOEXEC;
    if (mode & omReadWrite)
        flags |= O_RDWR;
    else if (mode & omWriteOnly)
        flags |= O_WRONLY;
    else
        flags |= O_RDONLY;
    if (mode & omAppend)
        flags |= O_APPEND;
    if (mode & omCreate)
        flags |= O_CREAT;
    if (mode & omTruncate)
        flags |= O_TRUNC;
    // Scratch and temporary files are taken exclusively and readable by their
    // owner only, so nobody can plant or read them.
    const bool exclusive = mode & (omExclusive | omTemporary);
    if (exclusive)
        flags |= O_CREAT | O_EXCL;
    if (permissions)
        *permissions = exclusive ? 0600 : 0666;
    return flags;
}

bool rDosStream::open(const char* name, int32_t mode)
{
    close();
    fileName_.assign(name ? name : "");
    fileName_.setUnixStyle(true);
    fileName_.normalise();
    openMode_ = mode;
    if (mode & (omWriteOnly | omReadWrite | omAppend))
        makeOwnerWritable(fileName_.c_str());
    unsigned permissions = 0;
    const int flags = posixFlags(mode, &permissions);
    do {
        fd_ = ::open(fileName_.c_str(), flags, permissions);
    } while (fd_ == -1 && errno == EINTR);
    return check(fd_ != -1, erStreamOpen, fileName_.c_str());
}

void rDosStream::adopt(int fd, const char* name, int32_t mode)
{
    close();
    fileName_.assign(name ? name : "");
    fileName_.setUnixStyle(true);
    openMode_ = mode;
    fd_ = fd;
}

bool rDosStream::recreate()
{
    const rString name(fileName_);
    return open(name, omCreateNew);
}

bool rDosStream::remove()
{
    close();
    return !fileName_.isEmpty() && ::unlink(fileName_.c_str()) == 0;
}

bool rDosStream::moveTo(const char* newName)
{
    close();
    makeOwnerWritable(fileName_.c_str());
    if (!moveFile(fileName_.c_str(), newName))
        return false;
    // The file exists now: reopen it without truncating or exclusive creation.
    return open(newName, openMode_ & ~(omTruncate | omExclusive | omTemporary));
}

bool rDosStream::sync()
{
    if (writing_)
        flush(-1);
    if (fd_ == -1 || hasError())
        return false;
    return check(::fsync(fd_) == 0, erStreamWrite, fileName_.c_str());
}

int32_t rDosStream::deviceSeek(int32_t offset, int whence)
{
    const off_t r = fd_ == -1 ? -1 : ::lseek(fd_, offset, whence);
    const bool ok = r >= 0 && r <= INT32_MAX;
    check(ok, erStreamSeek, nullptr, uint32_t(offset));
    return ok ? int32_t(r) : -1;
}

bool rDosStream::fillBuffer()
{
    ssize_t got;
    do {
        got = fd_ == -1 ? -1 : ::read(fd_, buffer_, bufferSize_);
    } while (got == -1 && errno == EINTR);
    bufferEnd_ = int32_t(got);
    check(bufferEnd_ >= 0, erStreamRead, fileName_.c_str());
    bufferIndex_ = 0;
    return check(bufferEnd_ != 0, erStreamEof, fileName_.c_str());
}

bool rDosStream::flush(int32_t)
{
    if (!writing_)
        return !hasError();  // a read buffer holds nothing for the device
    syncDevice();
    uint32_t written = 0;
    while (written < bufferIndex_ && fd_ != -1) {
        const ssize_t n = ::write(fd_, buffer_ + written, bufferIndex_ - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        written += uint32_t(n);
    }
    check(written == bufferIndex_, erStreamWrite, fileName_.c_str());
    resetBuffer();
    return !hasError();
}

// A write after reads starts at the logical position: the read-ahead is
// dropped and the device moved back to where the reader stands.
bool rDosStream::write(const void* source, uint32_t n)
{
    if (!writing_ && bufferEnd_ != 0 && !hasError()) {
        const int32_t position = position_;
        resetBuffer();
        flags_ &= ~deviceLags;
        if (deviceSeek(position, 0) < 0)
            return false;
        position_ = position;
    }
    return rStream::write(source, n);
}

bool rDosStream::close()
{
    rStream::close();
    bool ok = true;
    if (fd_ != -1) {
        ok = check(::close(fd_) == 0, erStreamClose, fileName_.c_str());
        fd_ = -1;
    }
    return ok;
}
