#pragma once
// Runs a long piece of work (reading or writing a save) on a worker thread
// while the calling thread's event loop keeps running, so that the window
// repaints and can show progress. Returns the work's result once it ended;
// the worker is always joined before this returns.
#include <functional>

bool runOffGuiThread(const std::function<bool()>& work);
