#pragma once
// Cutting a computation short as a user does while the program's wait window is up: its
// "Arrêter", or the close box of the window that computes; and events let through until a
// condition holds.
#include <QApplication>
#include <QCloseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <functional>

#include "eventwaits.h"
#include "calculator/startup/progresswindows.h"

// Runs work; the first time the wait window shows meanwhile (its events are pumped), cut runs.
// True when it ran.
inline bool CutShortWhileWaiting(const std::function<void()> &work, const std::function<void()> &cut)
{
    bool done = false;
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!done && jorvane::WaitWindow() && jorvane::WaitWindow()->isVisible()) {
            done = true;
            cut();
        }
    });
    watch.start();
    work();
    return done;
}

// The wait window's "Arrêter" clicked.
inline void ClickWaitWindowStop()
{
    QTest::mouseClick(jorvane::WaitWindow()->Button1, Qt::LeftButton);
}

// The window system asks the window to close, as its close box does.
inline void SendWindowClose(QWidget *window)
{
    QCloseEvent close;
    QApplication::sendEvent(window->windowHandle(), &close);
}

// Events let through until done (five seconds at the most).
inline void SettleUntil(const std::function<bool()> &done)
{
    WaitUntil(done, 5000);
}
