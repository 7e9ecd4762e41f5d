#pragma once
// PieceWorker: hands pieces of data, as a producer fills them, to a consumer
// on a thread of its own, so that the two work side by side (the reader
// decodes the current map while the worker searches what was decoded).
// A few pieces circulate; the producer waits when all are in use. A consumer
// that throws fails the worker: the producer sees failed() and stops, the
// rest of the pieces are dropped. The destructor always joins the thread.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class PieceWorker {
public:
    using Consume = std::function<void(const uint8_t* data, size_t n)>;

    explicit PieceWorker(Consume consume, size_t pieceSize = 256 * 1024, size_t pieces = 4);
    ~PieceWorker();
    PieceWorker(const PieceWorker&) = delete;
    PieceWorker& operator=(const PieceWorker&) = delete;

    size_t pieceSize() const { return pieceSize_; }
    // A free piece of pieceSize() bytes to fill; waits for one.
    uint8_t* acquire();
    // The piece last acquired holds n bytes (0: it goes back unused).
    void submit(size_t n);
    // Waits until every submitted piece was consumed and ends the thread;
    // false when the consumer failed.
    bool finish();
    bool failed() const;

private:
    void run();

    Consume consume_;
    size_t pieceSize_;
    std::vector<std::vector<uint8_t>> storage_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<uint8_t*> free_;
    std::deque<std::pair<uint8_t*, size_t>> queued_;
    uint8_t* current_ = nullptr;
    bool closing_ = false;
    bool failed_ = false;
    std::thread thread_;
};
