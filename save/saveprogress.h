#pragma once
// SaveProgress: how far a long open or save has come, shared between the
// thread doing the work and the one showing it. Bytes done of a total, and
// a cancel request that the work honours at its next step. A save passes a
// point of no return (the new file starts to replace the old one); from
// then on a cancel request is refused, so a save is never left half done.
#include <atomic>
#include <cstdint>
#include <functional>

class rStream;
class PieceWorker;

class SaveProgress {
public:
    // A new piece of work of total bytes (0 when unknown).
    void start(int64_t total)
    {
        total_.store(total);
        done_.store(0);
    }
    void advance(int64_t bytes) { done_.fetch_add(bytes); }
    void setDone(int64_t bytes) { done_.store(bytes); }
    int64_t done() const { return done_.load(); }
    int64_t total() const { return total_.load(); }

    // Asks the work to stop; false when it is past its point of no return.
    bool requestCancel()
    {
        State expected = State::running;
        return state_.compare_exchange_strong(expected, State::cancelRequested) || expected == State::cancelRequested;
    }
    bool cancelRequested() const { return state_.load() == State::cancelRequested; }
    // The work enters its last step, which it finishes whatever is asked;
    // false when a cancel request came first (the work must stop instead).
    bool passPointOfNoReturn()
    {
        State expected = State::running;
        return state_.compare_exchange_strong(expected, State::committed) || expected == State::committed;
    }
    bool cancellable() const { return state_.load() != State::committed; }

private:
    enum class State { running, cancelRequested, committed };
    std::atomic<int64_t> done_{0};
    std::atomic<int64_t> total_{0};
    std::atomic<State> state_{State::running};
};

// Copies count bytes (all that remain when negative) from source to target
// as rStream::copyFrom does, in steps, telling progress (may be null) after
// each step: the bytes copied are added, or, when position is given, the
// progress is set to what it returns (for example the read position in a
// compressed file being decoded). Stops with false on a stream error (in
// target's error record) or when a cancel was requested. With an observer,
// every step's bytes are read into its pieces and handed to it once written
// (it stops the copy with false when it failed).
bool copyWithProgress(rStream& target, rStream& source, int32_t count, SaveProgress* progress,
                      const std::function<int64_t()>& position = {}, PieceWorker* observer = nullptr);

// True when progress is given and its work was asked to stop.
inline bool cancelRequested(const SaveProgress* progress)
{
    return progress && progress->cancelRequested();
}
