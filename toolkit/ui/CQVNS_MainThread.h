#pragma once
// Calls from worker threads into the user interface: the work runs on the
// main thread, at once when already there, else queued to its loop.

#include <functional>

bool QV_IsMainThread();
// With wait the caller blocks until the work has run (never when already on
// the main thread, which would deadlock). Without an application object the
// work runs at once on the calling thread.
void QV_RunOnMainThread(std::function<void()> work, bool wait);
