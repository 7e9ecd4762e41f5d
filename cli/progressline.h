#pragma once
// A progress line on stderr for work that takes more than a second, such as
// reading or writing a large save: "vesk-save: FILE: reading… 42%",
// rewritten in place and erased when the work ends. Only when stderr is a
// terminal; scripts and pipes see nothing of it.
#include "saveprogress.h"

#include <QString>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace cli {

class ProgressLine {
public:
    ProgressLine(const SaveProgress& progress, const QString& label);
    // Stops the line and erases it when it was shown.
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

private:
    void run();

    const SaveProgress& progress_;
    QByteArray label_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    std::thread thread_;
};

}  // namespace cli
