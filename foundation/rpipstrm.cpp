/*
 * Forwards reads, writes, seeks and closes to the inner stream held in an atomic pointer. After
 * each forwarded call it moves that stream's error here, so callers test only the outer stream.
 * This stream's own buffer is reconciled with the inner position before a seek, a tell or a
 * detach. Once detached, reads and writes assert, while seek and tell give -1.
 */
#include "rpipstrm.h"

rPipeStream::rPipeStream(rStream* inner, uint32_t bufferSize) : rStream(bufferSize), pipe_(inner)
{
    if (inner && !hasError())
        adoptError(*inner);
}

void rPipeStream::adoptInner()
{
    if (rStream* inner = pipe())
        adoptError(*inner);
}

void rPipeStream::release()
{
    // detach runs first so that buffered output or read-ahead reaches the inner stream; the inner
    // stream itself is not deleted.
    detach();
    delete this;
}

rStream* rPipeStream::detach()
{
    rStream* inner = pipe();
    if (!inner)
        return nullptr;
    if (isWriting()) {
        flush(-1);
    } else if (bufferEnd_ > int32_t(bufferIndex_)) {
        // Example: with bufferEnd_ at 100 and bufferIndex_ at 40, the inner stream is moved back
        // 60 bytes, to where this stream's reader stands.
        inner->seek(int32_t(bufferIndex_) - bufferEnd_, 1);
        resetBuffer();
    }
    return pipe_.exchange(nullptr);
}

uint32_t rPipeStream::readSome(void* destination, uint32_t n)
{
    rStream* inner = pipe();
    if (!R_ASSERT(inner != nullptr))
        return 0;
    const uint32_t got = inner->readSome(destination, n);
    adoptInner();
    return got;
}

void rPipeStream::unget(uint8_t c)
{
    if (rStream* inner = pipe()) {
        inner->unget(c);
        adoptInner();
    }
}

int32_t rPipeStream::seek(int32_t offset, int whence)
{
    rStream* inner = pipe();
    if (!inner)
        return -1;
    if (isWriting())
        flush(-1);
    else if (whence == 1)
        offset -= available() > 0 ? available() : 0;
    discardBuffer();
    const int32_t r = inner->seek(offset, whence);
    adoptInner();
    return hasError() ? -1 : r;
}

int32_t rPipeStream::tell()
{
    rStream* inner = pipe();
    if (!inner)
        return -1;
    const int32_t p = inner->tell();
    if (p < 0)
        return -1;
    return isWriting() ? p - int32_t(bufferIndex_) : p - (available() > 0 ? available() : 0);
}

int32_t rPipeStream::size()
{
    rStream* inner = pipe();
    return inner ? inner->size() : 0;
}

bool rPipeStream::flush(int32_t need)
{
    syncDevice();
    if (rStream* inner = pipe()) {
        inner->flush(need);
        adoptInner();
    }
    return !hasError();
}

bool rPipeStream::write(const void* source, uint32_t n)
{
    rStream* inner = pipe();
    if (!R_ASSERT(inner != nullptr))
        return false;
    const bool ok = inner->write(source, n);
    adoptInner();
    return ok;
}

bool rPipeStream::close()
{
    rStream::close();
    rStream* inner = pipe();
    return inner ? inner->close() : true;
}
