#include "rarcstrm.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr uint32_t kInitFailure = 65535;
}

rArcStream::rArcStream(rStream* inner, uint32_t bufferSize) : rPipeStream(inner, bufferSize) {}

rArcStream::~rArcStream()
{
    // Destroying a compressed stream never takes its file stream with it:
    // the file belongs to whoever opened it.
    detach();
}

void rArcStream::discardBuffer()
{
    if (initialised_)
        resetZlib();
    rPipeStream::discardBuffer();
    zs_.next_in = buffer_;
    zs_.avail_in = 0;
}

// ---- inflate ----------------------------------------------------------------

rInflateStream::rInflateStream(rStream* source, uint32_t bufferSize) : rArcStream(source, bufferSize)
{
    zs_.next_in = buffer_;
    zs_.avail_in = 0;
    initialised_ = inflateInit(&zs_) == Z_OK;
    check(initialised_, erInsufMemory, nullptr, kInitFailure);
}

rInflateStream::~rInflateStream()
{
    detach();
    if (initialised_)
        inflateEnd(&zs_);
}

int rInflateStream::step(int flush)
{
    const int result = inflate(&zs_, flush);
    // A preset dictionary is never used by saves: treat it as damaged data.
    if ((result < 0 && result != Z_BUF_ERROR) || result == Z_NEED_DICT)
        check(false, erInflate, nullptr, uint32_t(result < 0 ? -result : result));
    return result;
}

void rInflateStream::resetZlib()
{
    check(inflateReset(&zs_) >= 0, erInflate);
    finished_ = false;
    sourceEnded_ = false;
}

// Keeps the pipe stream's view of the buffer in step with zlib's, so that a
// detach gives the unused compressed bytes back to the source.
void rInflateStream::syncBuffer()
{
    bufferIndex_ = uint32_t(zs_.next_in - buffer_);
    bufferEnd_ = int32_t(bufferIndex_ + zs_.avail_in);
}

bool rInflateStream::refill()
{
    rStream* source = pipe();
    if (!source || sourceEnded_)
        return false;
    if (zs_.avail_in > 0 && zs_.next_in != buffer_)
        std::memmove(buffer_, zs_.next_in, zs_.avail_in);
    zs_.next_in = buffer_;
    const uint32_t room = bufferSize_ - zs_.avail_in;
    const uint32_t got = room ? source->readSome(buffer_ + zs_.avail_in, room) : 0;
    if (source->isEof()) {
        source->clearError();
        sourceEnded_ = true;
    } else {
        adoptInner();
    }
    zs_.avail_in += got;
    syncBuffer();
    return got > 0;
}

// After the caller's request was filled, the Adler-32 trailer may still be
// waiting: decode it now so that the end is known in the same read.
void rInflateStream::readTrailer()
{
    uint8_t none = 0;
    for (int attempt = 0; attempt < 2 && !finished_ && !hasError(); ++attempt) {
        zs_.next_out = &none;
        zs_.avail_out = 0;
        const int result = step(Z_NO_FLUSH);
        syncBuffer();
        if (result == Z_STREAM_END) {
            finished_ = true;
            return;
        }
        // Only the trailer is left once the last block has ended.
        const bool lastBlockDone = (zs_.data_type & 0xC0) == 0xC0;
        if (!lastBlockDone || zs_.avail_in >= 4 || !refill())
            return;
    }
}

uint32_t rInflateStream::readSome(void* destination, uint32_t n)
{
    if (n == 0 || hasError() || !initialised_)
        return 0;
    if (finished_) {
        check(false, erStreamEof);
        return 0;
    }
    zs_.next_out = static_cast<Bytef*>(destination);
    zs_.avail_out = n;
    while (zs_.avail_out > 0 && !hasError()) {
        if (zs_.avail_in == 0 && !refill() && hasError())
            break;
        const int result = step(sourceEnded_ ? Z_FINISH : Z_NO_FLUSH);
        syncBuffer();
        if (result == Z_STREAM_END) {
            finished_ = true;
            break;
        }
        if (result == Z_BUF_ERROR && sourceEnded_ && zs_.avail_in == 0) {
            // The source ended inside the zlib stream.
            check(false, erStreamEof);
            break;
        }
    }
    const uint32_t delivered = n - zs_.avail_out;
    if (delivered == n && !finished_ && !hasError())
        readTrailer();
    zs_.next_out = nullptr;
    zs_.avail_out = 0;
    if (delivered == 0 && finished_ && !hasError())
        check(false, erStreamEof);
    return delivered;
}

// ---- deflate ----------------------------------------------------------------

rDeflateStream::rDeflateStream(rStream* target, int level, int windowBits, uint32_t bufferSize)
    : rArcStream(target, bufferSize)
{
    initialised_ = deflateInit2(&zs_, level, Z_DEFLATED, windowBits, 9, Z_DEFAULT_STRATEGY) == Z_OK;
    check(initialised_, erInsufMemory, nullptr, kInitFailure);
}

rDeflateStream::~rDeflateStream()
{
    detach();
    if (initialised_)
        deflateEnd(&zs_);
}

int rDeflateStream::step(int flush)
{
    zs_.next_out = buffer_;
    zs_.avail_out = bufferSize_;
    const int result = deflate(&zs_, flush);
    if (result < 0 && result != Z_BUF_ERROR)
        check(false, erDeflate, nullptr, uint32_t(-result));
    return result;
}

void rDeflateStream::resetZlib()
{
    check(deflateReset(&zs_) >= 0, erDeflate);
    pending_ = false;
}

bool rDeflateStream::writeProduced()
{
    const uint32_t produced = bufferSize_ - zs_.avail_out;
    rStream* target = pipe();
    if (produced == 0)
        return !hasError();
    if (!target) {
        check(false, erStreamWrite);
        return false;
    }
    target->write(buffer_, produced);
    adoptInner();
    return !hasError();
}

bool rDeflateStream::write(const void* source, uint32_t n)
{
    if (hasError() || !initialised_)
        return false;
    writing_ = true;
    pending_ = true;
    zs_.next_in = static_cast<Bytef*>(const_cast<void*>(source));
    zs_.avail_in = n;
    while (zs_.avail_in > 0 && !hasError()) {
        const int result = step(Z_NO_FLUSH);
        if (hasError())
            break;
        writeProduced();
        if (result == Z_STREAM_END)
            check(false, erStreamEof);
    }
    zs_.next_in = nullptr;
    zs_.avail_in = 0;
    return !hasError();
}

bool rDeflateStream::flush(int32_t need)
{
    if (need >= 0) {
        if (rStream* target = pipe()) {
            target->flush(need);
            adoptInner();
        }
        return !hasError();
    }
    if (pending_ && initialised_ && !hasError()) {
        zs_.next_in = nullptr;
        zs_.avail_in = 0;
        int result;
        while ((result = step(Z_FINISH)) == Z_OK && writeProduced()) {
        }
        if (result >= 0 && !hasError() && writeProduced()) {
            if (rStream* target = pipe()) {
                target->flush(-1);
                adoptInner();
            }
        }
        discardBuffer();  // ready for another zlib stream
    }
    writing_ = false;
    return !hasError();
}
