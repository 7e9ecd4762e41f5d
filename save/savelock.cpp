#include "savelock.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

SaveFolderLock::~SaveFolderLock()
{
    release();
}

SaveFolderLock::Result SaveFolderLock::acquire(const rString& folder, int waitMs)
{
    release();
    error_ = 0;
    const int fd = ::open(folder.isEmpty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error_ = errno;
        return Result::failed;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs > 0 ? waitMs : 0);
    auto pause = std::chrono::milliseconds(2);
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            fd_ = fd;
            folder_ = folder;
            return Result::locked;
        }
        const int error = errno;
        if (error == EINTR)
            continue;
        if (error != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) {
            ::close(fd);
            error_ = error;
            return error == EWOULDBLOCK ? Result::busy : Result::failed;
        }
        // Polling with a growing pause: a save takes from milliseconds to a
        // few seconds, and waiters must not spin on the other core.
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(50));
    }
}

void SaveFolderLock::release()
{
    if (fd_ >= 0)
        ::close(fd_);  // closing the only descriptor drops the lock
    fd_ = -1;
    folder_.clear();
}

rString saveFolderOf(const rString& savePath)
{
    rString folder = savePath.directory();
    if (folder.isEmpty())
        folder = "./";
    return folder;
}
