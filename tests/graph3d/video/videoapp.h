#pragma once
// One application object for the tests of the video dialogs.
#include <QApplication>

inline QApplication &videoTestApplication()
{
    static int argc = 1;
    static char name[] = "test_graph3d";
    static char *argv[] = {name, nullptr};
    // Never destroyed: tearing Qt down among the other statics at exit crashes.
    static QApplication *app = new QApplication(argc, argv);
    return *app;
}

// Put first among a fixture's members so the application exists before its widgets.
struct VideoTestApp {
    VideoTestApp() { videoTestApplication(); }
};
