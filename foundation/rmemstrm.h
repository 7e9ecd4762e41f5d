#pragma once
// rMemoryStream: a stream over a growable block of memory; the buffer is the
// whole content.
#include "rstream.h"

class rMemoryStream : public rStream {
public:
    rMemoryStream(uint32_t initialSize = 0, uint32_t growBy = 1024);
    ~rMemoryStream() override;

    int32_t deviceSeek(int32_t, int) override { return 0; }
    bool fillBuffer() override;
    void release() override;
    int32_t seek(int32_t offset, int whence) override;
    bool flush(int32_t need) override;
    bool write(const void* source, uint32_t n) override;

    const uint8_t* data() const { return buffer_; }
    uint32_t contentSize() const { return bufferEnd_ > 0 ? uint32_t(bufferEnd_) : 0; }

private:
    uint32_t growBy_;
};
