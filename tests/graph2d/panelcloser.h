#pragma once
// Closes with Esc, as the user would, every editor panel of a drawing object whose loop runs,
// at each turn of the event loop while it lives: for tests where a command opens a panel on
// its way (a picture or a text inserted, a zone filled) and the test is about something else.
#include <QApplication>
#include <QTest>
#include <QTimer>

#include "graphwidgets/panels/editorpanel.h"

class PanelCloser {
public:
    PanelCloser()
    {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [] {
            for (QWidget *w : QApplication::allWidgets())
                if (auto *p = qobject_cast<jorvane::TEditorPanel *>(w); p && p->Running())
                    QTest::keyClick(p, Qt::Key_Escape);
        });
        timer_.start();
    }

private:
    QTimer timer_;
};
