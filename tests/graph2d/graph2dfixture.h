#pragma once
// What the tests of the 2D graph window share: the application, the language set up afresh,
// the graph-parameter records at their design defaults, and quiet dialogs.
#include <gtest/gtest.h>

#include <QImage>

#include "../platform/qtapp.h"
#include "common/dialogs.h"
#include "common/options.h"
#include "common/progresshost.h"
#include "documents/graphparam.h"
#include "language/analysishost.h"
#include "language/entryanalysis.h"
#include "language/languagesetup.h"
#include "operators/plottingstate.h"
#include "values/evalstate.h"

class Graph2DFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        using namespace jorvane;
        testApplication();
        setDialogs(&dialogs);
        SetUpLanguage();
        evalState().reset();
        busyState().reset();
        options().reset();
        options().AntiAliasingOn = false;
        entryLists().reset();
        plottingState().reset();
        stopFlags().reset();
        graphParams().reset();
        graphParams().Initialize(GraphFontDefault(false));
    }
    void TearDown() override
    {
        using namespace jorvane;
        setProgressHost(nullptr);
        setDialogs(nullptr);
        busyState().reset();
        options().reset();
        evalState().reset();
    }
    TestApp app;
    jorvane::SilentDialogs dialogs;
};

// Colour of a picture's pixel as 0x00BBGGRR.
inline jorvane::TColor PixelColour(const QImage &img, int x, int y)
{
    const QRgb p = img.pixel(x, y);
    return jorvane::RGBColor(qRed(p), qGreen(p), qBlue(p));
}

// Whether a pixel of the colour lies at (x, y +- rows).
inline bool ColourNear(const QImage &img, int x, int y, jorvane::TColor c, int rows = 1)
{
    for (int dy = -rows; dy <= rows; ++dy)
        if (y + dy >= 0 && y + dy < img.height() && PixelColour(img, x, y + dy) == c)
            return true;
    return false;
}
