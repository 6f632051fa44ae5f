#pragma once
// Test steps for windows whose typing aids open pop-ups that run their own loops: the steps run
// one after the other, each from the event loop, so that a step that opens a pop-up has the
// next steps run inside the pop-up's loop. At the end the pop-ups still open are closed.
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

#include "catalogue/keyboardinfowindow.h"
#include "controls/entries/oppopupdowncombolist.h"
#include "controls/popups/popupwindow.h"

using PopupSteps = std::vector<std::function<void()>>;

// Asks the completion list, the argument bubble and the hover window (each may be null) to
// close, as a click elsewhere does.
inline void ClosePopups(jorvane::TOpPopupDownComboList *list, jorvane::TOperatorKeyboardInfoWindow *argument,
                        QObject *hover)
{
    if (list)
        QCoreApplication::postEvent(list, new QCloseEvent);
    if (argument) {
        argument->CloseInfo(true);
        QCoreApplication::postEvent(argument, new QCloseEvent);
    }
    if (hover)
        QCoreApplication::postEvent(hover, new QEvent(jorvane::CloseInfoEventType));
}

// Runs the steps; closeAll runs after the last one (it closes the pop-ups still open).
inline void RunPopupSteps(PopupSteps steps, std::function<void()> closeAll)
{
    auto all = std::make_shared<PopupSteps>(std::move(steps));
    auto index = std::make_shared<std::size_t>(0);
    auto next = std::make_shared<std::function<void()>>();
    QEventLoop loop;
    bool done = false;
    std::weak_ptr<std::function<void()>> weakNext = next;
    *next = [all, index, weakNext, &loop, &done, closeAll] {
        if (*index >= all->size()) {
            if (closeAll)
                closeAll();
            done = true;
            loop.quit();
            return;
        }
        const std::function<void()> step = (*all)[(*index)++];
        if (auto n = weakNext.lock())
            QTimer::singleShot(0, *n);
        step();
    };
    QTimer::singleShot(0, *next);
    if (!done)
        loop.exec();
    QCoreApplication::processEvents();
}
