#pragma once
// One application object for the tests that need fonts or the clipboard.
#include <QGuiApplication>

inline QGuiApplication &guiTestApplication()
{
    static int argc = 1;
    static char name[] = "test_drawing";
    static char *argv[] = {name, nullptr};
    // Never destroyed: tearing Qt down among the other statics at exit crashes.
    static QGuiApplication *app = new QGuiApplication(argc, argv);
    return *app;
}
