#pragma once
// rPipeStream: a filter stream that forwards to an inner stream (not owned)
// and takes over the inner stream's error after every forwarded call.
#include "rstream.h"

#include <atomic>

class rPipeStream : public rStream {
public:
    rPipeStream(rStream* inner, uint32_t bufferSize);
    ~rPipeStream() override = default;

    int32_t deviceSeek(int32_t, int) override { return 0; }
    bool fillBuffer() override { return true; }
    void release() override;
    uint32_t readSome(void* destination, uint32_t n) override;
    void unget(uint8_t c) override;
    int32_t seek(int32_t offset, int whence) override;
    int32_t tell() override;
    int32_t size() override;
    bool flush(int32_t need) override;
    bool write(const void* source, uint32_t n) override;
    bool close() override;
    int32_t handle() override { return 0; }
    virtual void discardBuffer() { resetBuffer(); }

    // Lets go of the inner stream: pending output is flushed, unread
    // read-ahead is given back to it. Returns the inner stream.
    rStream* detach();
    rStream* pipe() const { return pipe_.load(); }

protected:
    // Moves the inner stream's error here unless this stream has one.
    void adoptInner();

    std::atomic<rStream*> pipe_;
};
