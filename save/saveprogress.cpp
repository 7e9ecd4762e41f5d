/*
 * Copies between streams in bounded steps, so that a cancel request is noticed between steps and
 * progress is reported after each one. A worker's pieces can be used in place of a local buffer.
 */
#include "saveprogress.h"

#include "pieceworker.h"

#include "rerrors.h"
#include "rstream.h"

#include <algorithm>
#include <vector>

namespace {
// Large enough that telling the progress costs nothing, small enough that a
// cancel is honoured within a few milliseconds.
constexpr uint32_t kStep = 64 * 1024;
}  // namespace

bool copyWithProgress(rStream& target, rStream& source, int32_t count, SaveProgress* progress,
                      const std::function<int64_t()>& position, PieceWorker* observer)
{
    // A buffer of its own is needed only without an observer; with one, the observer's pieces set
    // the step size.
    std::vector<uint8_t> own(observer ? 0 : kStep);
    const uint32_t step = observer ? uint32_t(observer->pieceSize()) : kStep;
    const bool unbounded = count < 0;
    int64_t remaining = count;
    while (!target.hasError() && (unbounded || remaining >= 1)) {
        if (cancelRequested(progress) || (observer && observer->failed()))
            return false;
        uint8_t* block = observer ? observer->acquire() : own.data();
        // With a count of 100000 and no observer, the steps are 65536 and then 34464, after which
        // remaining is 0 and the loop ends.
        const uint32_t n = unbounded ? step : uint32_t(std::min<int64_t>(remaining, step));
        const uint32_t got = source.readSome(block, n);
        target.adoptError(source);
        if (got > 0)
            target.write(block, got);
        if (observer)
            observer->submit(target.hasError() ? 0 : got);
        if (!unbounded)
            remaining -= got;
        if (progress) {
            if (position)
                progress->setDone(position());
            else
                progress->advance(got);
        }
        if (got == 0 && !target.hasError())
            break;  // a source that delivers nothing without an error has ended
    }
    // Reaching the end is how an unbounded copy is expected to finish, so its end-of-stream error
    // is not a failure.
    if (unbounded && target.errorCode() == erStreamEof)
        target.clearError();
    return !target.hasError();
}
