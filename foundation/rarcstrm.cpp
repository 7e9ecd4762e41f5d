#include "rarcstrm.h"

#include "rplatform.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>
#ifdef VESK_HAVE_ISAL
#include <isa-l/igzip_lib.h>
#endif

namespace {
constexpr uint32_t kInitFailure = 65535;

std::atomic<int>& zlibOnlySetting()
{
    // -1: not read from the environment yet.
    static std::atomic<int> setting{-1};
    return setting;
}
}  // namespace

#ifdef VESK_HAVE_ISAL
struct rInflateStream::IsalState {
    inflate_state state;
};
#else
struct rInflateStream::IsalState {};
#endif

bool rInflateStream::fastInflaterBuiltIn()
{
#ifdef VESK_HAVE_ISAL
    return true;
#else
    return false;
#endif
}

void rInflateStream::setZlibOnly(bool zlibOnly)
{
    zlibOnlySetting().store(zlibOnly ? 1 : 0);
}

bool rInflateStream::zlibOnly()
{
    int setting = zlibOnlySetting().load();
    if (setting < 0) {
        setting = platform::environment("VESK_INFLATER") == "zlib" ? 1 : 0;
        zlibOnlySetting().store(setting);
    }
    return setting == 1;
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
    chosen_ = true;  // a stream once begun stays with its inflater
    if (isal_)
        return isalStep();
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
    chosen_ = false;
    isal_.reset();
}

// Called once the first compressed bytes are in: ISA-L takes the streams
// whose two header bytes say deflate with a 32 KiB window, no preset
// dictionary and a valid check. Everything else (damaged headers included)
// stays with zlib, which then gives its own reasons.
void rInflateStream::chooseInflater()
{
    if (chosen_ || (zs_.avail_in < 2 && !sourceEnded_))
        return;
    chosen_ = true;
#ifdef VESK_HAVE_ISAL
    if (zlibOnly() || zs_.avail_in < 2)
        return;
    const uint8_t cmf = zs_.next_in[0];
    const uint8_t flg = zs_.next_in[1];
    if (cmf != 0x78 || (flg & 0x20) != 0 || (cmf * 256 + flg) % 31 != 0)
        return;
    isal_.reset(new (std::nothrow) IsalState);
    if (!isal_)
        return;  // zlib then, which needs no more memory
    isal_inflate_init(&isal_->state);
    isal_->state.crc_flag = ISAL_ZLIB;
#endif
}

// One ISA-L step over the same buffers as zlib's, its results in zlib's terms.
int rInflateStream::isalStep()
{
#ifdef VESK_HAVE_ISAL
    inflate_state& st = isal_->state;
    st.next_in = zs_.next_in;
    st.avail_in = zs_.avail_in;
    st.next_out = zs_.next_out;
    st.avail_out = zs_.avail_out;
    const uint32_t inBefore = st.avail_in;
    const uint32_t outBefore = st.avail_out;
    const int result = isal_inflate(&st);
    zs_.next_in = st.next_in;
    zs_.avail_in = st.avail_in;
    zs_.next_out = st.next_out;
    zs_.avail_out = st.avail_out;
    if (result == ISAL_NEED_DICT) {
        check(false, erInflate, nullptr, uint32_t(Z_NEED_DICT));
        return Z_NEED_DICT;
    }
    if (result < 0) {
        check(false, erInflate, nullptr, uint32_t(-Z_DATA_ERROR));
        return Z_DATA_ERROR;
    }
    if (st.block_state == ISAL_BLOCK_FINISH)
        return Z_STREAM_END;
    return st.avail_in == inBefore && st.avail_out == outBefore ? Z_BUF_ERROR : Z_OK;
#else
    return Z_STREAM_ERROR;
#endif
}

// True when only the Adler-32 trailer is left of the stream.
bool rInflateStream::lastBlockDone() const
{
#ifdef VESK_HAVE_ISAL
    if (isal_)
        return isal_->state.block_state == ISAL_BLOCK_INPUT_DONE
            || (isal_->state.bfinal && isal_->state.block_state == ISAL_BLOCK_NEW_HDR);
#endif
    return (zs_.data_type & 0xC0) == 0xC0;
}

// Keeps the pipe stream's view of the buffer in step with zlib's, so that a
// detach gives the unused compressed bytes back to the source.
void rInflateStream::syncBuffer()
{
    bufferIndex_ = uint32_t(zs_.next_in - buffer_);
    bufferEnd_ = int32_t(bufferIndex_ + zs_.avail_in);
#ifdef VESK_HAVE_ISAL
    // ISA-L reads ahead into a bit buffer; whole bytes held there are not
    // used yet either.
    if (isal_ && isal_->state.read_in_length > 0)
        bufferEnd_ += isal_->state.read_in_length / 8;
#endif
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
    chooseInflater();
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
        if (!lastBlockDone() || zs_.avail_in >= 4 || !refill())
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
