#pragma once
// What the tests of the 2D graph window share: the application, the language set up afresh,
// the graph-parameter records at their design defaults, and quiet dialogs.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include "../platform/qtapp.h"
#include "common/program/dialogs.h"
#include "common/program/options.h"
#include "common/program/progresshost.h"
#include "controls/entries/entryrichedit.h"
#include "controls/entries/entryview.h"
#include "documents/graphparam.h"
#include "graph2d/menus/contextmenus2d.h"
#include "graph2d/tools/markeditor2d.h"
#include "graph2d/window/tfgraphiques.h"
#include "language/compiled/cfcompositehost.h"
#include "language/entry/entryanalysis.h"
#include "language/entry/memorise.h"
#include "language/engine/languagesetup.h"
#include "language/hosts/analysishost.h"
#include "language/optable/operatorstore.h"
#include "operators/plottingstate.h"
#include "settings/textoptions.h"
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
        ResetEntryViewHeights();
        plottingState().reset();
        stopFlags().reset();
        // A view of the entries closed by an earlier test leaves its height behind.
        ResetEntryViewHeights();
        graphParams().reset();
        graphParams().Initialize(GraphFontDefault(false));
        // The editor's typing aids open pop-ups that run their own loops: off unless a test
        // wants them.
        hintOptions().reset();
        hintOptions().BOPLISTHINT = false;
        hintOptions().BOPARGHINT = false;
        hintOptions().BOPHINT = false;
        // A right click or a double-click on the graph would run its context menu modally:
        // the tests see no menu unless they install their own show function.
        SetGraphContextMenuRunner([](QMenu &, QPoint) -> QAction * { return nullptr; });
    }
    void TearDown() override
    {
        using namespace jorvane;
        SetGraphContextMenuRunner({});
        // The option tools' installer also gives the mark-length items their editor.
        SetMarkLengthEditorFactory({});
        setProgressHost(nullptr);
        setDialogs(nullptr);
        hintOptions().reset();
        busyState().reset();
        options().reset();
        evalState().reset();
    }
    TestApp app;
    jorvane::SilentDialogs dialogs;
};

// The main 2D window offscreen, with its picture at 641 x 481, the operator pads in memory and
// no stored operator.
class Graph2DWindowFixture : public Graph2DFixture {
protected:
    void SetUp() override
    {
        using namespace jorvane;
        Graph2DFixture::SetUp();
        ClearPendingDefinitions();
        ViderToutesLesFonctions(true);
        pads = TFakeOperatorPads();
        SetOperatorPads(&pads);
        SetPadScreenSize(QSize(1024, 768));
        window = CreateFGraphiques();
        ASSERT_NE(window, nullptr);
        window->SetImageSize(641, 481);
    }
    void TearDown() override
    {
        using namespace jorvane;
        delete window;
        ClearPendingDefinitions();
        SetOperatorPads(nullptr);
        SetPadScreenSize(QSize());
        Graph2DFixture::TearDown();
    }
    // Types a line into the window's entry and enters it.
    void type(jorvane::TFGraphiques *w, const QString &text)
    {
        w->RichEditFonction->setFocus();
        w->RichEditFonction->Clear();
        QTest::keyClicks(w->RichEditFonction, text);
        QTest::keyClick(w->RichEditFonction, Qt::Key_Return);
    }
    jorvane::TFakeOperatorPads pads;
    jorvane::TFGraphiques *window = nullptr;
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

// A picture in 32-bit RGB, to compare pixels whatever the format it was made in.
inline QImage rgb(const QImage &img) { return img.convertToFormat(QImage::Format_RGB32); }

// World coordinates of a pixel of the 401 x 301 picture of [-10, 10] x [-5, 5] several tests
// use: 20 pixels a unit across, 30 up.
inline double worldX(int X) { return -10 + X / 20.0; }
inline double worldY(int Y) { return 5 - Y / 30.0; }

// Counts the times the document is marked as modified.
struct ModifiedCounter final : jorvane::ICFcompositeHost {
    int count = 0;
    void SetDocumentModified() override { ++count; }
};
