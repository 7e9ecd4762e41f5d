/*
 * Compresses a byte stream into one zlib stream, either through a single deflate stream or by
 * cutting it into chunks that worker threads deflate as raw data, each primed with the 32 KiB
 * before it as dictionary. write fills pending_, submit queues each full chunk for the workers and
 * keeps it in inFlight_, and writeOldest waits for chunks in submission order, writes the header
 * once, combines the Adler-32 checksums and appends the output. finish sends the last chunk,
 * drains the rest, stops the workers and writes the trailer. rParallelDeflateStream wraps this as
 * an rStream that writes into a target and turns failures into stream errors.
 */
#include "paralleldeflate.h"

#include "rerrors.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <zlib.h>

namespace {
constexpr size_t kWindow = 32 * 1024;
constexpr int kWindowBits = 15;
constexpr int kMemLevel = 9;
// Chunks in flight per worker: enough that no worker waits for the writer.
constexpr size_t kChunksPerWorker = 3;
constexpr size_t kSingleOutput = 64 * 1024;

// The zlib header for a 32 KiB window, no dictionary, with the level's flag
// set as zlib sets it.
void zlibHeader(int level, uint8_t header[2])
{
    // Level 9 gives 3 and the default level gives 2, the same flag as level 6.
    const unsigned levelFlags = level == Z_DEFAULT_COMPRESSION ? 2 : level < 2 ? 0 : level < 6 ? 1 : level == 6 ? 2 : 3;
    // For level 9 this is 0x7800 | 0xC0 = 30912; 30912 % 31 = 5, so 26 is added, giving 30938, the
    // bytes 0x78 0xDA.
    unsigned value = (Z_DEFLATED + ((kWindowBits - 8) << 4)) << 8 | levelFlags << 6;
    value += 31 - value % 31;
    header[0] = uint8_t(value >> 8);
    header[1] = uint8_t(value);
}
}  // namespace

// input is moved out of pending_, dictionary is a copy of window_ made at submit, and adler covers
// input alone. The worker sets done and failure under the mutex.
struct ParallelDeflate::Chunk {
    std::vector<uint8_t> input;
    std::vector<uint8_t> dictionary;
    std::vector<uint8_t> output;
    unsigned long adler = 1;
    bool last = false;
    bool done = false;
    Failure failure = Failure::none;
};

// Uses positive window bits, so zlib writes the header and trailer itself; out is reused for every
// deflate call.
struct ParallelDeflate::SingleStream {
    z_stream zs{};
    bool initialised = false;
    std::vector<uint8_t> out = std::vector<uint8_t>(kSingleOutput);
    ~SingleStream()
    {
        if (initialised)
            deflateEnd(&zs);
    }
};

ParallelDeflate::ParallelDeflate(Output output, const DeflateSettings& settings)
    : output_(std::move(output)), settings_(settings)
{
    // A chunk size of 0 selects 128 KiB.
    if (settings_.chunkSize == 0)
        settings_.chunkSize = 128 * 1024;
    if (settings_.singleThreaded) {
        single_ = std::make_unique<SingleStream>();
        single_->initialised =
            deflateInit2(&single_->zs, settings_.level, Z_DEFLATED, kWindowBits, kMemLevel, Z_DEFAULT_STRATEGY) == Z_OK;
        if (!single_->initialised)
            failure_ = Failure::memory;
        return;
    }
    // hardware_concurrency may return 0, hence the floor of 1. With 4 threads, at most 12 chunks
    // are in flight.
    unsigned threads = settings_.threads ? settings_.threads : std::thread::hardware_concurrency();
    threads = std::max(1u, threads);
    maxInFlight_ = threads * kChunksPerWorker;
    try {
        pending_.reserve(settings_.chunkSize);
        for (unsigned i = 0; i < threads; ++i)
            workers_.emplace_back([this] { work(); });
    } catch (const std::exception&) {
        failure_ = Failure::memory;  // no memory, or no thread to be had
    }
    // Without a worker nothing would ever compress a chunk, so this is reported as a memory
    // failure.
    if (workers_.empty() && failure_ == Failure::none)
        failure_ = Failure::memory;
}

ParallelDeflate::~ParallelDeflate()
{
    stopWorkers();
}

void ParallelDeflate::stopWorkers()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Setting the flag under the mutex keeps a worker from checking its predicate and then
        // sleeping through the notify.
        stopping_ = true;
    }
    workReady_.notify_all();
    for (std::thread& worker : workers_)
        if (worker.joinable())
            worker.join();
}

bool ParallelDeflate::writeOut(const uint8_t* data, size_t size)
{
    if (failure_ != Failure::none)
        return false;
    // Empty writes never reach the callback.
    if (size > 0 && !output_(data, size))
        failure_ = Failure::output;
    return failure_ == Failure::none;
}

bool ParallelDeflate::write(const void* data, size_t size)
{
    if (failure_ != Failure::none || finished_)
        return false;
    bytesIn_ += size;
    if (single_)
        return writeSingle(static_cast<const uint8_t*>(data), size, Z_NO_FLUSH);
    const auto* bytes = static_cast<const uint8_t*>(data);
    while (size > 0 && failure_ == Failure::none) {
        // room is never 0, because pending_ is submitted as soon as it is full.
        const size_t room = settings_.chunkSize - pending_.size();
        const size_t n = std::min(room, size);
        try {
            pending_.insert(pending_.end(), bytes, bytes + n);
        } catch (const std::bad_alloc&) {
            failure_ = Failure::memory;
            break;
        }
        bytes += n;
        size -= n;
        // Every chunk except the last is exactly chunkSize bytes; the last one may be shorter or
        // empty.
        if (pending_.size() == settings_.chunkSize)
            submit(false);
    }
    return failure_ == Failure::none;
}

// Hands the filled chunk to the workers, first writing out the oldest chunks
// while too many are in flight.
void ParallelDeflate::submit(bool last)
{
    // Holds back the caller until fewer than maxInFlight_ chunks remain; the loop also stops on a
    // failure.
    while (inFlight_.size() >= maxInFlight_ && writeOldest()) {
    }
    if (failure_ != Failure::none)
        return;
    try {
        auto chunk = std::make_shared<Chunk>();
        // The copy is taken before this chunk's data is added, so the chunk sees only the data
        // that precedes it.
        chunk->dictionary = window_;
        chunk->last = last;
        // The next chunk's dictionary: the last 32 KiB of all data so far,
        // which reaches back beyond this chunk when chunks are small.
        if (pending_.size() >= kWindow) {
            window_.assign(pending_.end() - kWindow, pending_.end());
        } else {
            // With 8 KiB chunks, window_ collects four chunks and from then on keeps the last 32
            // KiB.
            window_.insert(window_.end(), pending_.begin(), pending_.end());
            if (window_.size() > kWindow)
                window_.erase(window_.begin(), window_.end() - kWindow);
        }
        chunk->input.swap(pending_);
        pending_.clear();
        pending_.reserve(settings_.chunkSize);
        // inFlight_ is used only by the writing thread; queue_ is shared with the workers and so
        // is locked.
        inFlight_.push_back(chunk);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            queue_.push_back(std::move(chunk));
        }
        workReady_.notify_one();
    } catch (const std::bad_alloc&) {
        failure_ = Failure::memory;
    }
}

// Waits for the oldest chunk in flight and writes it out.
bool ParallelDeflate::writeOldest()
{
    // Output keeps submission order whichever worker finishes first.
    std::shared_ptr<Chunk> chunk = inFlight_.front();
    {
        std::unique_lock<std::mutex> lock(mutex_);
        chunkDone_.wait(lock, [&] { return chunk->done; });
    }
    inFlight_.pop_front();
    if (chunk->failure != Failure::none && failure_ == Failure::none)
        failure_ = chunk->failure;
    if (failure_ != Failure::none)
        return false;
    // The header goes out just before the first chunk's data, so a failure before any chunk leaves
    // the target untouched.
    if (!headerWritten_) {
        uint8_t header[2];
        zlibHeader(settings_.level, header);
        headerWritten_ = writeOut(header, 2);
    }
    // The combined checksum matches Adler-32 over all input without reading the data again.
    adler_ = adler32_combine(adler_, chunk->adler, z_off_t(chunk->input.size()));
    return writeOut(chunk->output.data(), chunk->output.size());
}

void ParallelDeflate::work()
{
    z_stream zs{};
    // Negative window bits make raw deflate, with no header or trailer per chunk.
    const bool initialised =
        deflateInit2(&zs, settings_.level, Z_DEFLATED, -kWindowBits, kMemLevel, Z_DEFAULT_STRATEGY) == Z_OK;
    for (;;) {
        std::shared_ptr<Chunk> chunk;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            workReady_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            // A worker leaves even with chunks still queued; finish drains inFlight_ first so that
            // none is abandoned.
            if (stopping_)
                break;
            chunk = std::move(queue_.front());
            queue_.pop_front();
        }
        Failure failure = initialised ? Failure::none : Failure::memory;
        try {
            if (failure == Failure::none && deflateReset(&zs) != Z_OK)
                failure = Failure::compressor;
            if (failure == Failure::none && !chunk->dictionary.empty()
                && deflateSetDictionary(&zs, chunk->dictionary.data(), uInt(chunk->dictionary.size())) != Z_OK)
                failure = Failure::compressor;
            if (failure == Failure::none) {
                // Each chunk's checksum starts from 1 and is merged in order by the writer.
                chunk->adler = adler32(1, chunk->input.data(), uInt(chunk->input.size()));
                // Room for the worst case; grown should zlib still want more.
                chunk->output.resize(deflateBound(&zs, uLong(chunk->input.size())) + 16);
                zs.next_in = chunk->input.data();
                zs.avail_in = uInt(chunk->input.size());
                // A sync flush ends a chunk on a byte boundary without the final-block bit, so the
                // next chunk's output can follow directly. Only the last chunk ends the stream.
                const int flush = chunk->last ? Z_FINISH : Z_SYNC_FLUSH;
                size_t produced = 0;
                for (;;) {
                    zs.next_out = chunk->output.data() + produced;
                    zs.avail_out = uInt(chunk->output.size() - produced);
                    const int result = deflate(&zs, flush);
                    produced = chunk->output.size() - zs.avail_out;
                    // For a sync flush, room left over means all output is out. A full buffer or
                    // Z_BUF_ERROR doubles the buffer and deflates again.
                    if (result == Z_STREAM_END || (flush == Z_SYNC_FLUSH && result == Z_OK && zs.avail_out > 0))
                        break;
                    if (result != Z_OK && result != Z_BUF_ERROR) {
                        failure = Failure::compressor;
                        break;
                    }
                    chunk->output.resize(chunk->output.size() * 2);
                }
                chunk->output.resize(produced);
            }
        } catch (const std::bad_alloc&) {
            failure = Failure::memory;
        }
        // Frees the 32 KiB copy once it is used, rather than holding it until the chunk is
        // written.
        chunk->dictionary.clear();
        chunk->dictionary.shrink_to_fit();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            chunk->failure = failure;
            chunk->done = true;
        }
        chunkDone_.notify_all();
    }
    if (initialised)
        deflateEnd(&zs);
}

bool ParallelDeflate::writeSingle(const uint8_t* data, size_t size, int flush)
{
    z_stream& zs = single_->zs;
    zs.next_in = const_cast<Bytef*>(data);
    zs.avail_in = uInt(size);
    for (;;) {
        zs.next_out = single_->out.data();
        zs.avail_out = uInt(single_->out.size());
        const int result = deflate(&zs, flush);
        if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR) {
            failure_ = Failure::compressor;
            return false;
        }
        if (!writeOut(single_->out.data(), single_->out.size() - zs.avail_out))
            return false;
        // A finish is done only at Z_STREAM_END; otherwise spare room means deflate consumed all
        // the input.
        if (flush == Z_FINISH ? result == Z_STREAM_END : zs.avail_out > 0)
            return true;
    }
}

bool ParallelDeflate::finish()
{
    // A repeated finish reports the earlier outcome without writing anything more.
    if (finished_)
        return failure_ == Failure::none;
    finished_ = true;
    if (single_) {
        const bool ok = failure_ == Failure::none && writeSingle(nullptr, 0, Z_FINISH);
        // Releases the zlib state through deflateEnd in the destructor.
        single_.reset();
        return ok;
    }
    // Submitted even when pending_ is empty, so that the Z_FINISH end block is still produced.
    if (failure_ == Failure::none)
        submit(true);
    while (!inFlight_.empty() && writeOldest()) {
    }
    // Workers stop only after every chunk is drained, or after a failure ends the drain.
    stopWorkers();
    inFlight_.clear();
    if (failure_ != Failure::none)
        return false;
    // The trailer is the Adler-32 in big-endian order, as the zlib format requires.
    const uint8_t trailer[4] = {uint8_t(adler_ >> 24), uint8_t(adler_ >> 16), uint8_t(adler_ >> 8), uint8_t(adler_)};
    return writeOut(trailer, 4);
}

rParallelDeflateStream::rParallelDeflateStream(rStream& target, const DeflateSettings& settings)
    : rStream(0), target_(target),
      deflate_([this](const uint8_t* data, size_t size) { return target_.write(data, uint32_t(size)); }, settings)
{
}

rParallelDeflateStream::~rParallelDeflateStream() = default;

// Always returns false, so callers can end with "|| failed()". It records one error unless one is
// already set: erInsufMemory for a memory failure, otherwise through adoptError and erStreamWrite.
bool rParallelDeflateStream::failed()
{
    if (!hasError()) {
        if (deflate_.failure() == ParallelDeflate::Failure::memory)
            check(false, erInsufMemory);
        else if (adoptError(target_))
            check(false, erStreamWrite);  // the target refused without saying why
    }
    return false;
}

bool rParallelDeflateStream::write(const void* source, uint32_t n)
{
    if (hasError())
        return false;
    writing_ = true;
    return deflate_.write(source, n) || failed();
}

bool rParallelDeflateStream::flush(int32_t need)
{
    if (hasError())
        return false;
    // A non-negative need only flushes the target; -1 ends the compressed stream.
    if (need >= 0)
        return target_.flush(need) || failed();
    writing_ = false;
    return (deflate_.finish() && target_.flush(-1)) || failed();
}

bool deflateAll(rStream& source, rStream& target, const DeflateSettings& settings)
{
    rParallelDeflateStream deflate(target, settings);
    // A failed copy skips the finish, and the destructor then stops the workers.
    return deflate.copyFrom(source, -1) && deflate.flush(-1);
}
