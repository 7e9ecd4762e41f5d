#pragma once
// Compression of one zlib stream on all cores, the way parallel gzip tools
// do it. The data is cut into chunks; worker threads compress each chunk on
// its own as raw deflate data (the same level, window and memory level as a
// plain zlib stream), primed with the 32 KiB before it as a dictionary and
// ended with a sync flush, the last chunk with the stream's end. The chunks,
// joined in order behind a zlib header and followed by the Adler-32 of the
// whole data (combined from the chunks' own), make one zlib stream that any
// zlib inflater decodes to exactly the data. It is a few bytes per chunk
// larger than a single-threaded stream of the same data.
//
// Memory stays bounded: a few chunks per worker are in flight, and the
// writer blocks until the oldest is written out. Output is written in order
// on the caller's thread. A failing worker (out of memory) or a failing
// output fails the whole stream; the workers are always joined.
#include "rstream.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

struct DeflateSettings {
    int level = 6;
    // Worker threads; 0 means one per core.
    unsigned threads = 0;
    size_t chunkSize = 128 * 1024;
    // One plain zlib stream made on the caller's thread instead (the output
    // a single zlib deflate makes), for readers that might mind the chunks.
    bool singleThreaded = false;
};

class ParallelDeflate {
public:
    // Receives the compressed bytes in order; false when it could not take them.
    using Output = std::function<bool(const uint8_t* data, size_t size)>;
    enum class Failure { none, output, memory, compressor };

    explicit ParallelDeflate(Output output, const DeflateSettings& settings = {});
    // Stops and joins the workers; a stream not finished is left incomplete.
    ~ParallelDeflate();
    ParallelDeflate(const ParallelDeflate&) = delete;
    ParallelDeflate& operator=(const ParallelDeflate&) = delete;

    // Takes size more bytes of data; false once the stream has failed.
    bool write(const void* data, size_t size);
    // Compresses what is left, ends the stream and waits for all of it to be
    // written; false when any part failed. The workers are stopped either way.
    bool finish();

    Failure failure() const { return failure_; }
    unsigned threadCount() const { return unsigned(workers_.size()); }
    uint64_t bytesIn() const { return bytesIn_; }

private:
    struct Chunk;
    void submit(bool last);
    bool writeOldest();
    bool writeOut(const uint8_t* data, size_t size);
    void work();
    void stopWorkers();
    bool writeSingle(const uint8_t* data, size_t size, int flush);

    Output output_;
    DeflateSettings settings_;
    Failure failure_ = Failure::none;
    uint64_t bytesIn_ = 0;
    bool finished_ = false;
    bool headerWritten_ = false;
    unsigned long adler_ = 1;
    std::vector<uint8_t> pending_;                 // data of the chunk being filled
    std::vector<uint8_t> window_;                  // the last 32 KiB of the data before it
    std::deque<std::shared_ptr<Chunk>> inFlight_;  // in stream order
    size_t maxInFlight_ = 1;

    std::mutex mutex_;
    std::condition_variable workReady_;
    std::condition_variable chunkDone_;
    std::deque<std::shared_ptr<Chunk>> queue_;  // waiting for a worker
    bool stopping_ = false;
    std::vector<std::thread> workers_;

    // The single-threaded stream.
    struct SingleStream;
    std::unique_ptr<SingleStream> single_;
};

// ParallelDeflate as a write-only stream: what is written is compressed
// into target, flush(-1) ends the zlib stream and flushes target. Errors
// land in this stream's record: erStreamWrite for a failing target,
// erInsufMemory when a worker ran out of memory.
class rParallelDeflateStream : public rStream {
public:
    rParallelDeflateStream(rStream& target, const DeflateSettings& settings = {});
    ~rParallelDeflateStream() override;

    int32_t deviceSeek(int32_t, int) override { return -1; }
    bool fillBuffer() override { return false; }
    bool write(const void* source, uint32_t n) override;
    bool flush(int32_t need) override;
    // Nothing to give back: kept so it can stand where rDeflateStream did.
    void detach() {}

private:
    bool failed();

    rStream& target_;
    ParallelDeflate deflate_;
};

// Compresses all of source (from its position to its end) into target as
// one zlib stream.
bool deflateAll(rStream& source, rStream& target, const DeflateSettings& settings = {});
