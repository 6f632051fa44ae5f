#pragma once
// The application object of the tests of the video dialogs: the program's one.
#include "graph3dfixture.h"

inline QApplication &videoTestApplication()
{
    return jorvane::graph3dTestApplication();
}

// Put first among a fixture's members so the application exists before its widgets.
struct VideoTestApp {
    VideoTestApp() { videoTestApplication(); }
};
