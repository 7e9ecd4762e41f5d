#pragma once
// Compressed streams over zlib: rInflateStream delivers the decompressed bytes
// of a zlib stream read from its source; rDeflateStream compresses what is
// written to it into its target. The buffer holds compressed bytes.
#include "rpipstrm.h"

#include <memory>
#include <zlib.h>

struct inflate_state;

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

// Where ISA-L (libisal) was found at build time, a stream whose header zlib's
// defaults would write (32 KiB window, no dictionary) is decoded by ISA-L's
// faster inflater; any other stream, and every stream elsewhere, by zlib. The
// two deliver the same bytes, end at the same place and fail with the same
// error (erInflate, parameter 3 for damaged data and 2 for a dictionary).
class rInflateStream : public rArcStream {
public:
    explicit rInflateStream(rStream* source, uint32_t bufferSize = kBufferSize);
    ~rInflateStream() override;

    uint32_t readSome(void* destination, uint32_t n) override;
    int step(int flush) override;
    // True once the whole zlib stream, trailer included, has been decoded.
    bool finished() const { return finished_; }

    // Whether the faster inflater was built in.
    static bool fastInflaterBuiltIn();
    // Streams made from now on use zlib alone (true) or the faster inflater
    // where it applies (false). Starts as the environment variable
    // VESK_INFLATER says: "zlib" forces zlib.
    static void setZlibOnly(bool zlibOnly);
    static bool zlibOnly();
    // True when this stream decodes with the faster inflater.
    bool usesFastInflater() const { return isal_ != nullptr; }

protected:
    void resetZlib() override;

private:
    bool refill();
    void syncBuffer();
    void readTrailer();
    void chooseInflater();
    int isalStep();
    bool lastBlockDone() const;

    bool finished_ = false;
    bool sourceEnded_ = false;
    bool chosen_ = false;  // the inflater was chosen from the stream's header
    struct IsalState;
    std::unique_ptr<IsalState> isal_;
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
