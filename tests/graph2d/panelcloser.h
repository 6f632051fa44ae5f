#pragma once
// Closes with Esc, as the user would, every editor panel of a drawing object whose loop runs,
// at each turn of the event loop while it lives: for tests where a command opens a panel on
// its way (a picture or a text inserted, a zone filled) and the test is about something else.
// The panels are noted as they show, and looked at only while one of them is up: the event
// loop is otherwise left to sleep between events.
#include <QApplication>
#include <QEvent>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include "graphwidgets/panels/editorpanel.h"

class PanelCloser final : public QObject {
public:
    PanelCloser()
    {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] { closeRunning(); });
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            if (auto *p = qobject_cast<jorvane::TEditorPanel *>(object); p && !shown_.contains(p)) {
                shown_ << p;
                timer_.start();
            }
        return false;
    }

private:
    void closeRunning()
    {
        shown_.removeIf([](const QPointer<jorvane::TEditorPanel> &p) { return !p || !p->isVisible(); });
        if (shown_.isEmpty()) {
            timer_.stop();
            return;
        }
        for (const QPointer<jorvane::TEditorPanel> &p : QList(shown_))
            if (p && p->Running())
                QTest::keyClick(p.data(), Qt::Key_Escape);
    }

    QList<QPointer<jorvane::TEditorPanel>> shown_;
    QTimer timer_;
};
