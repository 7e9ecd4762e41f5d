#pragma once
// Compressed streams over zlib: rInflateStream delivers the decompressed bytes
// of a zlib stream read from its source; rDeflateStream compresses what is
// written to it into its target. The buffer holds compressed bytes.
#include "rpipstrm.h"

#include <zlib.h>

class rArcStream : public rPipeStream {
public:
    static constexpr uint32_t kBufferSize = 4096;

    rArcStream(rStream* inner, uint32_t bufferSize);
    // Lets go of the inner stream (it is never closed or deleted here).
    ~rArcStream() override;

    void discardBuffer() override;
    // Runs one zlib step with the given flush code.
    virtual int step(int flush) = 0;

protected:
    virtual void resetZlib() = 0;

    z_stream zs_{};
    bool initialised_ = false;
};

class rInflateStream : public rArcStream {
public:
    explicit rInflateStream(rStream* source, uint32_t bufferSize = kBufferSize);
    ~rInflateStream() override;

    uint32_t readSome(void* destination, uint32_t n) override;
    int step(int flush) override;
    // True once the whole zlib stream, trailer included, has been decoded.
    bool finished() const { return finished_; }

protected:
    void resetZlib() override;

private:
    bool refill();
    void syncBuffer();
    void readTrailer();

    bool finished_ = false;
    bool sourceEnded_ = false;
};

class rDeflateStream : public rArcStream {
public:
    rDeflateStream(rStream* target, int level = 6, int windowBits = 15, uint32_t bufferSize = kBufferSize);
    ~rDeflateStream() override;

    bool write(const void* source, uint32_t n) override;
    // need -1 finishes the zlib stream (only when something was written);
    // otherwise it is passed on to the target.
    bool flush(int32_t need) override;
    int step(int flush) override;

protected:
    void resetZlib() override;

private:
    bool writeProduced();

    bool pending_ = false;  // bytes were written since the last finish
};
