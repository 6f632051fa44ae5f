#pragma once
// One application object for the window tests of this program.
#include <QApplication>

inline QApplication &testApplication()
{
    static int argc = 1;
    static char name[] = "test_platform";
    static char *argv[] = {name, nullptr};
    // Never destroyed: tearing Qt down among the other statics at exit crashes.
    static QApplication *app = new QApplication(argc, argv);
    return *app;
}

// Put first among a fixture's members so the application exists before its widgets.
struct TestApp {
    TestApp() { testApplication(); }
};
