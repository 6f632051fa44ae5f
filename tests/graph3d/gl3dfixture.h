#pragma once
// The OpenGL tests: they run on a platform with a display (xvfb-run) and are skipped where
// there is none. Their suites are named GL..., which puts them in the test entry of their own.
#include "graph3dfixture.h"

#include "graph3d/scene/glrenderer.h"

#include <QGuiApplication>

namespace jorvane {

// Whether this run can draw with OpenGL: a display, and a platform that uses it.
inline bool OpenGLTestsCanRun()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.startsWith("offscreen") || platform.startsWith("minimal"))
        return false;
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

class GL3DTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!OpenGLTestsCanRun())
            GTEST_SKIP() << "no display for OpenGL";
        graph3dTestApplication();
        SetUpLanguage();
        graphParams().reset();
        graphParams().Initialize(GraphFontDefault(true));
        evalState().reset();
        evaluatorState().reset();
        plottingState().reset();
        stopFlags().reset();
        busyState().reset();
        render3DState().reset();
        TypingAidsOff();
        SetCFcompositeHost(&modified);
        setDialogs(&dialogs);
    }
    void TearDown() override
    {
        render3DState().reset();
        SetCFcompositeHost(nullptr);
        setDialogs(nullptr);
        graphParams().reset();
        plottingState().reset();
        ClearReductionPlans();
    }
    ModifiedCounter modified;
    NumberedDialogs dialogs;
};

} // namespace jorvane
