#pragma once
// Runs the event loop while a test waits, asleep between events instead of asking
// for them again and again: a spinning wait took a processor of its own for every
// test waiting on a timer, a worker or a child program.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <functional>

namespace mivora_test {

// One turn of the loop. Under glib, events posted before the event now being handled
// was taken are not seen as new by a loop nested in its handler: a test step (itself
// a posted call) waiting there for a worker's posted answer would wait for ever. Sending
// the posted events as well, as Qt's own unix loop does each turn, delivers them.
inline void HandleEventsOnce()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    QCoreApplication::sendPostedEvents();
}

// Handles the events that come within `ms`. A 10 ms tick wakes each wait, so that a
// caller looking at state that no event announces (a worker's flag, a file) still
// looks as often as a busy loop of 10 ms slices did.
inline void WaitForEvents(int ms)
{
    QElapsedTimer clock;
    clock.start();
    QTimer tick;
    tick.start(10);
    do
        HandleEventsOnce();
    while (clock.elapsed() < ms);
}

// Handles events until `done` holds, for at most `ms`; says whether it holds.
// onPass, when given, runs after each turn of the loop.
inline bool WaitForEventsUntil(const std::function<bool()>& done, int ms, const std::function<void()>& onPass = {})
{
    QElapsedTimer clock;
    clock.start();
    QTimer tick;
    tick.start(10);
    while (!done() && clock.elapsed() < ms) {
        HandleEventsOnce();
        if (onPass)
            onPass();
    }
    return done();
}

} // namespace mivora_test
