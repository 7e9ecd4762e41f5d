#include "rmemstrm.h"

#include <cstdlib>

rMemoryStream::rMemoryStream(uint32_t initialSize, uint32_t growBy) : rStream(initialSize), growBy_(growBy)
{
    flags_ |= ownsBuffer;
}

rMemoryStream::~rMemoryStream()
{
    rStream::close();
}

bool rMemoryStream::fillBuffer()
{
    check(false, erStreamEof);
    return false;
}

void rMemoryStream::release()
{
    // The content is detached and freed with the stream: nobody takes it over.
    delete this;
}

int32_t rMemoryStream::seek(int32_t offset, int whence)
{
    int64_t target = -1;
    if (whence == 0)
        target = offset;
    else if (whence == 1)
        target = int64_t(bufferIndex_) + offset;
    else if (whence == 2)
        target = int64_t(bufferEnd_) + offset;
    if (!check(target >= 0 && target <= bufferEnd_, erStreamSeek, nullptr, uint32_t(target)))
        return -1;
    bufferIndex_ = uint32_t(target);
    position_ = int32_t(target);
    return position_;
}

// The growth step: the content block grows by growBy bytes (or by need when
// that is more); growBy 0 makes the stream fixed-size.
bool rMemoryStream::flush(int32_t need)
{
    syncDevice();
    if (need >= 1) {
        const uint64_t step = uint64_t(need) > growBy_ ? uint64_t(need) : growBy_;
        const uint64_t newSize = uint64_t(bufferSize_) + step;
        bool grown = false;
        if (growBy_ != 0 && newSize <= INT32_MAX) {
            uint8_t* block = static_cast<uint8_t*>(std::realloc(buffer_, size_t(newSize)));
            if (block) {
                buffer_ = block;
                bufferSize_ = uint32_t(newSize);
                grown = true;
            }
        }
        check(grown, erInsufMemory, nullptr, uint32_t(newSize));
    }
    return !hasError();
}

bool rMemoryStream::write(const void* source, uint32_t n)
{
    const bool ok = rStream::write(source, n);
    bufferEnd_ = int32_t(bufferIndex_);
    return ok;
}
