#pragma once
// Letting the program's events through in the window tests without spinning: a test that waits
// sleeps until the next event comes (a loaded machine keeps its cores for the other tests), and
// waits on what it needs rather than for a fixed time wherever the program gives it a sign.
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <functional>

// Handles the events that come until `deadline`, sleeping while none does.
inline void LetEventsThroughUntil(QDeadlineTimer deadline, const std::function<bool()> &done = {})
{
    QTimer wake; // ends the sleep at the deadline
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    while (!(done && done()) && !deadline.hasExpired()) {
        wake.start(int(std::clamp<qint64>(deadline.remainingTime(), 1, 60000)));
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
}

// Events let through for `ms` milliseconds (the timers of the program due meanwhile run).
inline void LetEventsThroughFor(int ms)
{
    LetEventsThroughUntil(QDeadlineTimer(ms, Qt::PreciseTimer));
}

// Events let through until `done` holds, `ms` milliseconds at the most; whether it holds.
inline bool WaitUntil(const std::function<bool()> &done, int ms = 5000)
{
    LetEventsThroughUntil(QDeadlineTimer(ms, Qt::PreciseTimer), done);
    return done();
}

// Every event pending handled, and the ones they post in their turn, until none is left (the
// window system's answers to the program's moves and sizes, the program's own queued calls):
// what the program does at once, done. Timers not due yet stay pending. A bounded number of
// rounds, should something post an event at every one.
inline void LetPendingEventsThrough()
{
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    for (int round = 0; dispatcher && round < 1000; ++round)
        if (!dispatcher->processEvents(QEventLoop::AllEvents))
            return;
}
