#include "busywork.h"

#include <QEventLoop>
#include <QMetaObject>

#include <thread>

bool runOffGuiThread(const std::function<bool()>& work)
{
    QEventLoop loop;
    bool result = false;
    std::thread worker([&] {
        result = work();
        // Queued: it quits the loop once the loop runs, however early the
        // work ended.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    // Input is left to the window, which refuses edits while the document is
    // busy; the loop must not end before the worker has told it to.
    loop.exec();
    worker.join();
    return result;
}
