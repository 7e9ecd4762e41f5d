/*
 * Runs a consumer on its own thread over a fixed set of preallocated pieces that move from the
 * free list to the producer (one at a time, in current_), then to the queue and back. One mutex
 * guards all of this state, and one condition variable signals every change to both the producer
 * in acquire and the thread in run.
 */
#include "pieceworker.h"

PieceWorker::PieceWorker(Consume consume, size_t pieceSize, size_t pieces)
    : consume_(std::move(consume)), pieceSize_(pieceSize), storage_(pieces)
{
    // free_ holds raw pointers into storage_, which is never resized afterwards, so they stay
    // valid for the object's life.
    for (auto& piece : storage_) {
        piece.resize(pieceSize_);
        free_.push_back(piece.data());
    }
    // Started last, once every member run touches is set up.
    thread_ = std::thread([this] { run(); });
}

PieceWorker::~PieceWorker()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        closing_ = true;
        // Clearing the queue lets run return after its current piece instead of draining; pieces
        // dropped this way count as a failure.
        failed_ = failed_ || !queued_.empty();  // what is left is not consumed
        queued_.clear();
    }
    changed_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

uint8_t* PieceWorker::acquire()
{
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return !free_.empty(); });
    current_ = free_.back();
    free_.pop_back();
    return current_;
}

void PieceWorker::submit(size_t n)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!current_)
            return;
        // After a failure the data is discarded, but the piece still goes back to the free list so
        // acquire cannot block forever.
        if (n == 0 || failed_)
            free_.push_back(current_);
        else
            queued_.emplace_back(current_, n);
        current_ = nullptr;
    }
    changed_.notify_all();
}

bool PieceWorker::finish()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Unlike the destructor this keeps the queue, and run returns only once it is empty, so
        // the join waits for every submitted piece.
        closing_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable())
        thread_.join();
    std::lock_guard<std::mutex> lock(mutex_);
    return !failed_;
}

bool PieceWorker::failed() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return failed_;
}

void PieceWorker::run()
{
    for (;;) {
        std::pair<uint8_t*, size_t> piece;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait(lock, [this] { return closing_ || !queued_.empty(); });
            if (queued_.empty())
                return;  // closing and nothing left
            piece = queued_.front();
            queued_.pop_front();
        }
        bool ok = true;
        try {
            // Called without the lock, so the producer can fill other pieces meanwhile.
            consume_(piece.first, piece.second);
        } catch (...) {
            ok = false;
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            free_.push_back(piece.first);
            if (!ok) {
                failed_ = true;
                // Queued pieces are returned to the free list, so a producer waiting in acquire
                // wakes and can see failed().
                for (auto& dropped : queued_)
                    free_.push_back(dropped.first);
                queued_.clear();
            }
        }
        changed_.notify_all();
    }
}
