/*
 * Implements the buffered core of rStream. Reads pass through a buffer that the concrete stream's
 * fillBuffer fills. Writes collect in the same buffer until the concrete flush empties it, and
 * deviceSeek moves the underlying device. Because one buffer serves both directions, writing_
 * records which way it currently holds data, and reads and seeks flush pending output first. A
 * seek that lands inside the buffered bytes only moves bufferIndex_ and sets deviceLags, leaving
 * the device where it was. The integer, string and line helpers are built on read and write.
 */
#include "rstream.h"

#include "rstring.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {
// Size of the heap block copyFrom moves per round.
constexpr uint32_t kCopyBlock = 4096;
// Strings read without a length limit grow as their bytes arrive, so a huge
// length field in damaged data costs no more memory than the data itself.
constexpr uint32_t kUnlimitedStringStep = 64 * 1024;
}  // namespace

rStream::rStream(uint32_t bufferSize)
{
    // A size of zero leaves the stream without a buffer of its own, so readSome lends the caller's
    // memory and write hands everything to flush.
    setBufferSize(bufferSize);
    resetBuffer();
}

rStream::~rStream()
{
    // A lent buffer belongs to the caller and is never freed here.
    if (flags_ & ownsBuffer)
        std::free(buffer_);
}

bool rStream::setBufferSize(uint32_t n)
{
    bufferSize_ = n;
    // A buffer the stream does not own is never passed to realloc or free, so a fresh block is
    // allocated instead.
    uint8_t* previous = (flags_ & ownsBuffer) ? buffer_ : nullptr;
    if (n == 0) {
        std::free(previous);
        buffer_ = nullptr;
    } else {
        buffer_ = static_cast<uint8_t*>(std::realloc(previous, n));
        if (!buffer_) {
            // A failed realloc leaves the old block allocated, so it is freed and the stream drops
            // to having no buffer, with bufferSize_ 0.
            std::free(previous);
            bufferSize_ = 0;
        }
    }
    const bool ok = check(buffer_ != nullptr || n == 0, erInsufMemory, nullptr, n);
    flags_ = buffer_ ? (flags_ | ownsBuffer) : (flags_ & ~ownsBuffer);
    return ok;
}

void rStream::release()
{
    delete this;
}

uint32_t rStream::readSome(void* destination, uint32_t n)
{
    if (writing_)
        flush(-1);
    if (n == 0)
        return 0;
    // Zeroing first means any byte not delivered reads as zero, which readU32 and readLine rely
    // on.
    std::memset(destination, 0, n);
    const bool lent = !(flags_ & ownsBuffer);
    // Without an owned buffer, the caller's memory serves as the buffer for this one call, so
    // fillBuffer writes into it directly and no copy is made.
    if (lent) {
        buffer_ = static_cast<uint8_t*>(destination);
        bufferSize_ = n;
        resetBuffer();
    }
    while (available() <= 0 && !hasError())
        fillBuffer();
    uint32_t k = 0;
    if (!hasError()) {
        k = std::min(uint32_t(available()), n);
        if (!lent)
            std::memcpy(destination, buffer_ + bufferIndex_, k);
        bufferIndex_ += k;
        position_ += int32_t(k);
    }
    if (lent) {  // never keep a pointer into the caller's memory
        buffer_ = nullptr;
        bufferSize_ = 0;
        resetBuffer();
    }
    return k;
}

// Keeps calling readSome until n bytes have arrived; a call that delivers nothing without an error
// counts as the data ending early.
bool rStream::read(void* destination, uint32_t n)
{
    uint8_t* out = static_cast<uint8_t*>(destination);
    while (n > 0) {
        const uint32_t got = readSome(out, n);
        if (hasError() || got == 0)
            return false;
        out += got;
        n -= got;
    }
    return !hasError();
}

void rStream::unget(uint8_t c)
{
    // The byte is written back into the buffer only when the buffer is owned and a byte lies
    // behind the index; otherwise the stream seeks back one byte and that byte comes again from
    // the device.
    if (bufferIndex_ > 0 && (flags_ & ownsBuffer)) {
        --position_;
        --bufferIndex_;
        buffer_[bufferIndex_] = c;
    } else {
        seek(-1, 1);
    }
}

int32_t rStream::seek(int32_t offset, int whence)
{
    if (writing_) {
        flush(-1);
    } else if (flags_ & ownsBuffer) {
        const int32_t avail = std::max(available(), 0);
        if (whence == 1) {
            // A relative target within the buffered window, forward up to avail or back to the
            // buffer's start, needs no device call.
            if ((offset >= 0 && offset <= avail) || (offset < 0 && int64_t(bufferIndex_) + offset >= 0)) {
                position_ += offset;
                bufferIndex_ = uint32_t(int64_t(bufferIndex_) + offset);
                flags_ |= deviceLags;
                return position_;
            }
            // Example: at position 100 with 30 bytes buffered ahead, the device stands at 130, so
            // seek(50, 1) asks it for +20 and ends at 150.
            offset -= avail;  // the device is that far ahead of position
        } else if (whence == 0) {
            const int64_t delta = int64_t(offset) - position_;
            if ((delta >= 0 && delta <= avail) || (delta < 0 && -delta <= int64_t(bufferIndex_))) {
                bufferIndex_ = uint32_t(int64_t(bufferIndex_) + delta);
                position_ = offset;
                flags_ |= deviceLags;
                return position_;
            }
        }
    }
    // Any other seek drops the buffered bytes and the lag before asking the device.
    resetBuffer();
    flags_ &= ~deviceLags;
    const int32_t r = deviceSeek(offset, whence);
    if (r >= 0)
        position_ = r;
    return r;
}

bool rStream::hasBufferedData()
{
    return available() > 0;
}

int32_t rStream::tell()
{
    return position_;
}

int32_t rStream::size()
{
    // This costs a seek to the end and one back, and the buffered data is dropped unless the end
    // lies inside the buffer.
    const int32_t p = tell();
    const int32_t s = seek(0, 2);
    seek(p, 0);
    return s;
}

bool rStream::write(const void* source, uint32_t n)
{
    if (hasError())
        return false;
    const uint8_t* in = static_cast<const uint8_t*>(source);
    // Data larger than the whole buffer goes in buffer-sized pieces, each through the room-making
    // loop below.
    while (bufferSize_ > 0 && n > bufferSize_) {
        const uint32_t chunk = bufferSize_;  // a memory stream grows while writing
        if (!write(in, chunk))
            return false;
        in += chunk;
        n -= chunk;
    }
    // When the rest does not fit, flush is asked for the shortfall: a 4096-byte buffer at index
    // 4000 given 200 bytes has room 96 and asks for 104.
    while (n > bufferSize_ - bufferIndex_ && !hasError()) {
        const uint32_t room = bufferSize_ - bufferIndex_;
        flush(int32_t(n - room));
        // A flush that makes no more room than before ends the write with erStreamWrite instead of
        // looping.
        if (!hasError() && bufferSize_ - bufferIndex_ <= room) {
            check(false, erStreamWrite, nullptr, n);  // no room can be made
            return false;
        }
    }
    writing_ = true;
    if (hasError())
        return false;
    if (n)
        std::memcpy(buffer_ + bufferIndex_, in, n);
    bufferIndex_ += n;
    position_ += int32_t(n);
    return true;
}

bool rStream::syncDevice()
{
    if (flags_ & deviceLags) {
        // Puts the device at the stream position of the buffer's first byte, then leaves write
        // mode without flushing.
        deviceSeek(position_ - int32_t(bufferIndex_), 0);
        flags_ &= ~deviceLags;
    }
    writing_ = false;
    return true;
}

bool rStream::close()
{
    bool ok = true;
    if (writing_)
        ok = flush(-1);
    // Buffer, position and error are reset whatever the flush returned.
    resetBuffer();
    position_ = 0;
    writing_ = false;
    clearError();
    return ok;
}

int32_t rStream::handle()
{
    return 0;
}

bool rStream::readU32(uint32_t& value)
{
    uint8_t b[4];
    const bool ok = read(b, 4);
    // Little-endian: bytes 01 02 00 00 give 513.
    value = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    return ok;
}

bool rStream::readI32(int32_t& value)
{
    uint32_t v = 0;
    const bool ok = readU32(v);
    value = int32_t(v);
    return ok;
}

bool rStream::writeU32(uint32_t value)
{
    const uint8_t b[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
    return write(b, 4);
}

bool rStream::writeString(const rString& text)
{
    return writeU32(text.length()) && (text.length() == 0 || write(text.c_str(), text.length()));
}

bool rStream::writeString(const char* text)
{
    // A null pointer is stored as an empty string.
    const uint32_t n = text ? uint32_t(std::strlen(text)) : 0;
    return writeU32(n) && (n == 0 || write(text, n));
}

bool rStream::readString(rString& text, uint32_t maxLength, uint32_t* storedLength)
{
    uint32_t length = 0;
    if (!readU32(length))
        return false;
    // storedLength is filled before the limit check, so a refused string still reports its stored
    // length.
    if (storedLength)
        *storedLength = length;
    // A length equal to maxLength is refused too: maxLength 16 accepts at most 15 bytes.
    if (maxLength != 0 && length >= maxLength) {
        check(false, erStreamRead, nullptr, length);
        return false;
    }
    text.clear();
    uint32_t done = 0;
    while (done < length) {
        // With a limit, the whole string is read in one step; without one, a 200000-byte length
        // reads as 65536, 65536, 65536 and 3392.
        const uint32_t step = std::min(length - done, maxLength ? length : kUnlimitedStringStep);
        if (!text.reserve(done + step + 1)) {
            check(false, erInsufMemory, nullptr, done + step + 1);
            return false;
        }
        const bool ok = read(text.data() + done, step);
        done += step;
        // The length is raised after every step, so after a failed read the text keeps the bytes
        // delivered, padded with zeros.
        text.setLength(done + 1);
        if (!ok)
            return false;
    }
    text.recount();
    return true;
}

bool rStream::newLine()
{
    if (!(flags_ & lfOnly)) {
        const uint8_t cr = 13;
        if (!write(&cr, 1))
            return false;
    }
    const uint8_t lf = 10;
    return write(&lf, 1);
}

bool rStream::writeLine(const char* text)
{
    if (text && *text && !write(text, uint32_t(std::strlen(text))))
        return false;
    return newLine();
}

bool rStream::readLine(rString& line, uint32_t maxLength)
{
    line.clear();
    lineEndedAtNul_ = false;
    for (;;) {
        if (hasError())
            return false;
        uint8_t c = 0;
        // A failed read leaves c zero, so the end of the data also takes this branch, but with the
        // error set and lineEndedAtNul_ false.
        read(&c, 1);
        if (c == 0) {
            lineEndedAtNul_ = !hasError();
            return !hasError();
        }
        if (c == 10)
            break;
        line.appendChar(char(c));
        // Going past maxLength records erStreamRead, and the next test of the loop then returns
        // false.
        check(maxLength == 0 || line.length() <= maxLength, erStreamRead, nullptr, 0);
    }
    // Each setLength to the current length drops one trailing carriage return.
    if (!(flags_ & lfOnly))
        while (line.length() > 0 && line.c_str()[line.length() - 1] == 13)
            line.setLength(line.length());
    return !hasError();
}

bool rStream::copyFrom(rStream& source, int32_t count)
{
    uint8_t* block = static_cast<uint8_t*>(std::malloc(kCopyBlock));
    if (!block) {
        check(false, erInsufMemory, nullptr, kCopyBlock);
        return false;
    }
    const bool unbounded = count < 0;
    int64_t remaining = count;
    while (!hasError() && (unbounded || remaining >= 1)) {
        const uint32_t n = unbounded ? kCopyBlock : uint32_t(std::min<int64_t>(remaining, kCopyBlock));
        const uint32_t got = source.readSome(block, n);
        // The source's error is adopted here, so the loop test and the end-of-data check below see
        // it.
        adoptError(source);
        if (got > 0)
            write(block, got);
        if (!unbounded)
            remaining -= got;
        if (got == 0 && !hasError())
            break;  // a source that delivers nothing without an error has ended
    }
    std::free(block);
    // Reaching the end counts as success only for an unbounded copy; a bounded copy that ends
    // early keeps erStreamEof.
    if (unbounded && errorCode() == erStreamEof)
        clearError();
    return !hasError();
}
