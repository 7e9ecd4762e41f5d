/*
 * Draws a percentage line on stderr from a background thread while a SaveProgress is advanced
 * elsewhere. The constructor starts the thread only when stderr is a terminal. The destructor sets
 * done_ under the mutex, wakes the thread and joins it, so the line is erased before the object
 * goes.
 */
#include "progressline.h"

#include "rplatform.h"

#include <chrono>

namespace cli {

namespace {
// Delay before the first draw; after it, the line is redrawn every kRefresh until done_ is set.
constexpr auto kQuietTime = std::chrono::seconds(1);
constexpr auto kRefresh = std::chrono::milliseconds(200);

void writeAll(const QByteArray& bytes)
{
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const int64_t n = platform::writeFile(platform::standardError(), p, size_t(left));
        if (n <= 0)
            return;
        p += n;
        left -= n;
    }
}
}  // namespace

ProgressLine::ProgressLine(const SaveProgress& progress, const QString& label)
    : progress_(progress), label_(label.toUtf8())
{
    if (platform::isTerminal(platform::standardError()))
        thread_ = std::thread([this] { run(); });
}

ProgressLine::~ProgressLine()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        done_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void ProgressLine::run()
{
    std::unique_lock<std::mutex> lock(mutex_);
    if (wake_.wait_for(lock, kQuietTime, [this] { return done_; }))
        return;  // quick work shows no line
    do {
        const int64_t total = progress_.total();
        // Example: 3 done of 8 total gives 300/8 = 37. The result is capped at 100, and it is 0
        // while total is 0.
        const int percent = total > 0 ? int(std::min<int64_t>(100, progress_.done() * 100 / total)) : 0;
        // Carriage return and "erase to the end of the line": the line is
        // rewritten in place.
        writeAll("\r" + label_ + ' ' + QByteArray::number(percent) + "%\x1b[K");
    } while (!wake_.wait_for(lock, kRefresh, [this] { return done_; }));
    writeAll("\r\x1b[K");
}

}  // namespace cli
