/*
 * Provides a buffered file stream over a POSIX descriptor: it opens, adopts, moves, syncs and
 * closes the file and moves bytes between rStream's buffer and the descriptor through the platform
 * layer. open() normalises the name, translates the mode through platformFlags and reports failure
 * as erStreamOpen. fillBuffer, flush and deviceSeek record each failure through check(). The
 * stream owns its descriptor once it has opened or adopted it, and close() releases it.
 */
#include "rdosstrm.h"

#include "rplatform.h"
#include "rsystem.h"

rDosStream::rDosStream(int fd, uint32_t bufferSize) : rStream(bufferSize), fd_(fd)
{
    fileName_.setUnixStyle(true);
}

rDosStream::~rDosStream()
{
    close();
}

// For example, omCreateNew (0x302) gives openRead|openReadWrite|openCreate|openTruncate. omScratch
// contains omTemporary, so it also gets openCreateNew|openPrivate. When both access bits are set,
// read-write wins over write-only.
unsigned rDosStream::platformFlags(int32_t mode)
{
    unsigned flags = platform::openRead;
    if (mode & omReadWrite)
        flags |= platform::openReadWrite;
    else if (mode & omWriteOnly)
        flags |= platform::openWrite;
    if (mode & omAppend)
        flags |= platform::openAppend;
    if (mode & omCreate)
        flags |= platform::openCreate;
    if (mode & omTruncate)
        flags |= platform::openTruncate;
    // Scratch and temporary files are taken exclusively and readable by their
    // owner only, so nobody can plant or read them.
    if (mode & (omExclusive | omTemporary))
        flags |= platform::openCreateNew | platform::openPrivate;
    return flags;
}

bool rDosStream::open(const char* name, int32_t mode)
{
    close();
    fileName_.assign(name ? name : "");
    fileName_.setUnixStyle(true);
    fileName_.normalise();
    openMode_ = mode;
    // Writing modes first make the file owner-writable, so a read-only file can still be opened
    // for writing.
    if (mode & (omWriteOnly | omReadWrite | omAppend))
        makeOwnerWritable(fileName_.c_str());
    fd_ = platform::openFile(fileName_.c_str(), platformFlags(mode));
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
    // The name is copied first because open() reassigns fileName_ from its argument, which
    // therefore must not be fileName_ itself.
    const rString name(fileName_);
    return open(name, omCreateNew);
}

bool rDosStream::remove()
{
    close();
    // An empty name is never passed to removeFile.
    return !fileName_.isEmpty() && platform::removeFile(fileName_.c_str());
}

bool rDosStream::moveTo(const char* newName)
{
    close();
    // The file is made owner-writable before the move, as open() does for writing modes.
    makeOwnerWritable(fileName_.c_str());
    if (!moveFile(fileName_.c_str(), newName))
        return false;
    // The file exists now: reopen it without truncating or exclusive creation.
    return open(newName, openMode_ & ~(omTruncate | omExclusive | omTemporary));
}

bool rDosStream::sync()
{
    // Pending buffered writes reach the descriptor before the file is flushed to disk.
    if (writing_)
        flush(-1);
    if (fd_ == -1 || hasError())
        return false;
    return check(platform::flushFile(fd_), erStreamWrite, fileName_.c_str());
}

int32_t rDosStream::deviceSeek(int32_t offset, int whence)
{
    const platform::SeekFrom from = whence == 0 ? platform::SeekFrom::start
        : whence == 1                           ? platform::SeekFrom::current
                                                : platform::SeekFrom::end;
    const int64_t r = fd_ == -1 ? -1 : platform::seekFile(fd_, offset, from);
    // A position above INT32_MAX counts as a failure because the stream's offsets are 32-bit; for
    // example, seeking to 3 GiB returns -1 and records erStreamSeek.
    const bool ok = r >= 0 && r <= INT32_MAX;
    check(ok, erStreamSeek, nullptr, uint32_t(offset));
    return ok ? int32_t(r) : -1;
}

bool rDosStream::fillBuffer()
{
    const int64_t got = fd_ == -1 ? -1 : platform::readFile(fd_, buffer_, bufferSize_);
    // A read error leaves bufferEnd_ at -1 and records erStreamRead; 0 bytes means end of file and
    // records erStreamEof. Both cases return false.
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
    // A short write is continued from where it stopped. A zero or negative result ends the loop,
    // and the check below then records erStreamWrite.
    while (written < bufferIndex_ && fd_ != -1) {
        const int64_t n = platform::writeFile(fd_, buffer_ + written, bufferIndex_ - written);
        if (n <= 0)
            break;
        written += uint32_t(n);
    }
    check(written == bufferIndex_, erStreamWrite, fileName_.c_str());
    // The buffer is emptied even after a failed write.
    resetBuffer();
    return !hasError();
}

// A write after reads starts at the logical position: the read-ahead is
// dropped and the device moved back to where the reader stands.
bool rDosStream::write(const void* source, uint32_t n)
{
    // This applies only while the buffer holds read data and no error is set.
    if (!writing_ && bufferEnd_ != 0 && !hasError()) {
        const int32_t position = position_;
        resetBuffer();
        // deviceLags is cleared because the explicit seek below puts the device at the reader's
        // position.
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
        ok = check(platform::closeFile(fd_), erStreamClose, fileName_.c_str());
        // fd_ becomes -1 even when closing fails, so a second close() does nothing.
        fd_ = -1;
    }
    return ok;
}
