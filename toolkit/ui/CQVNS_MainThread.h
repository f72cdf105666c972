#pragma once
// Calls from worker threads into the user interface: the work runs on the
// main thread, at once when already there, else queued to its loop.

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

bool QV_IsMainThread();
// Whether queued work will run on a main loop (false before the application object).
bool QV_HasMainLoop();
// With wait the caller blocks until the work has run (never when already on
// the main thread, which would deadlock). Without an application object the
// work runs at once on the calling thread.
void QV_RunOnMainThread(std::function<void()> work, bool wait);
// Queues the work for a later turn of the main thread's event loop, also when called on
// the main thread (which then goes on at once). Without an application object the
// work runs at once.
void QV_PostToMainThread(std::function<void()> work);
// Main thread: queues the work for when the loop has nothing else due (input, painting,
// timers and posted work first). Work that hands itself on in slices gives the loop a
// turn between them this way; a post runs the next slice at once, within the same turn.
// Without an application object the work runs at once.
void QV_RunWhenMainLoopIdle(std::function<void()> work);
// Main thread: queues the work for the loop's first turn after the milliseconds given;
// the loop sleeps meanwhile unless something else is due. Without an application
// object the work runs at once.
void QV_RunOnMainLoopAfter(int milliseconds, std::function<void()> work);

// Work that workers hand to a window while its modal run lasts. While the run
// is on, a worker waits until its work has run on the main thread; once the
// run has ended (Close), work still queued or handed later is dropped and
// waiting workers go on, so a worker reporting after a Cancel neither
// deadlocks against a main thread that stopped serving events nor touches a
// window that is gone.
class CQV_MainThreadGate {
public:
    CQV_MainThreadGate();
    // Main thread: a run begins; work is accepted again.
    void Open();
    // Main thread: the run has ended.
    void Close();
    // Any thread; false when the work was dropped.
    bool Run(std::function<void()> work);

private:
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        bool closed = false;
    };
    std::shared_ptr<State> m_pState;
};
