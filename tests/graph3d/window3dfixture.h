#pragma once
// What the tests of the 3D window share: the window made and freed, a line typed into its
// entry and confirmed with Enter, rectangles laid over its picture, and its picture read; the
// fixtures of its dialogs, of its colour lists, and of its OpenGL tests.
#include "gl3dfixture.h"
#include "graph3dfixture.h"

#include "drawing/bitmap/bitmapobject.h"
#include "graph3d/scene/glrenderer.h"
#include "graph3d/window/tfgraphiques3d.h"
#include "language/compiled/cfcomposite.h"
#include "language/entry/entryanalysis.h"
#include "language/hosts/analysishost.h"
#include "controls/colors/colorscontainer.h"
#include "controls/entries/entryrichedit.h"
#include "controls/widgets/modalform.h"

#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <algorithm>

#include <memory>

namespace jorvane {

struct Window3D {
    Window3D() { window = CreateFGraphiques3D(); }
    ~Window3D()
    {
        delete window;
        entryLists().reset();
        analysisWindow() = 0;
        noWaitWindow() = false;
    }
    TFGraphiques3D *operator->() const { return window; }
    // The picture at w × h.
    void size(int w, int h) { window->SetImageSize(w, h); }
    void type(const QString &text) const
    {
        window->RichEditFonction->setFocus();
        window->RichEditFonction->Clear();
        QTest::keyClicks(window->RichEditFonction, text);
        QTest::keyClick(window->RichEditFonction, Qt::Key_Return);
    }
    // The picture at width × height, with or without its frame (box and axes), and line typed
    // and drawn: whether the scene was rendered.
    bool drawn(int width, int height, const QString &line) const
    {
        window->SetImageSize(width, height);
        type(line);
        return window->SceneRendered;
    }
    bool drawnUnframed(int width, int height, const QString &line) const
    {
        window->SetImageSize(width, height);
        window->Params.SetBShowRepere(false);
        type(line);
        return window->SceneRendered;
    }
    // A filled rectangle over the picture, in the plane's units (the picture spans -1 .. 1).
    TBitMapObject *rectangle(double left, double top, double right, double bottom, TColor colour, int depth) const
    {
        auto o = std::make_unique<TBitMapObject>(window, &window->GraphBitmapImage, botRectangle);
        const TGraph3DState &p = window->Params;
        o->SetWorldWindow(p.XMin, p.XMax, p.YMin, p.YMax);
        o->SetWorldRect(left, top, right, bottom);
        o->SetBBkgColor(true);
        o->SetBkgStyle(bksColor);
        o->SetBkgBrushColor(colour);
        o->SetBkgBrushStyleColor(colour);
        o->IZProf = depth;
        TBitMapObject *raw = o.get();
        window->Objects.Tables.BitMapObjects.push_back(std::move(o));
        window->UpdateTabBaseGraphObject();
        return raw;
    }
    // The reference range x -10 .. 10, y -1 .. 1, taken by a redraw at 100 %.
    void reference() const
    {
        TGraph3DState &p = window->Params;
        p.SetXMin(-10);
        p.SetXMax(10);
        p.SetYMin(-1);
        p.SetYMax(1);
        window->bmpDrawing();
        ASSERT_EQ(p.XMinRef, -10);
        ASSERT_EQ(p.YMaxRef, 1);
    }
    TColor pixel(int x, int y) const { return PixelToColor(window->GraphBitmapImage.pixel(x, y)); }
    // Evaluations of the window's functions by their surface passes.
    std::int64_t evaluations() const
    {
        std::int64_t n = 0;
        for (const auto &f : window->Functions.Functions)
            n += f->SurfaceEvaluations;
        return n;
    }
    TFGraphiques3D *window = nullptr;
};

// "modifier..." of the first function's submenu in the tools bar, clicked as the user does.
inline void TriggerSurfaceModify(TFGraphiques3D *w)
{
    emit w->TBItemToolsColorsGraph->aboutToShow();
    QMenu *m = w->TBSubmenuItemFunctions->actions().at(0)->menu();
    emit m->aboutToShow();
    auto *item = m->findChild<QAction *>(QStringLiteral("subitemsurfacemodify"));
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
}

// The box of the pixels of img that differ from background (empty when none does).
inline QRect DrawnBox(const QImage &img, TColor background)
{
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (PixelToColor(img.pixel(x, y)) != background)
                box |= QRect(x, y, 1, 1);
    return box;
}

// The pixels of img in colour c.
inline int CountPixels(const QImage &img, TColor c)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += PixelToColor(img.pixel(x, y)) == c;
    return n;
}

// Tests of the 3D window: no render state or entry left from an earlier test.
class Window3DFixture : public Graph3DTest {
protected:
    void SetUp() override
    {
        Graph3DTest::SetUp();
        render3DState().reset();
        entryLists().reset();
    }
    void TearDown() override
    {
        render3DState().reset();
        Graph3DTest::TearDown();
    }
};

// Tests of the window's dialogs: no answer to a dialog left for the next test, and the edits
// typed into as the user does.
class Dialog3DFixture : public Window3DFixture {
protected:
    void TearDown() override
    {
        setModalFormRunner(nullptr);
        Window3DFixture::TearDown();
    }
    // Over the whole text of an edit.
    static void typeOver(QLineEdit *e, const QString &text)
    {
        e->selectAll();
        QTest::keyClicks(e, text);
    }
    // Over the number of an angle edit, its " °" kept.
    static void typeAngle(QLineEdit *e, const QString &text)
    {
        e->setSelection(0, std::max(0, int(e->text().size()) - 2));
        QTest::keyClicks(e, text);
    }
};

// Tests that pick colours: the colour lists start from the standard colours and leave none
// of theirs behind.
class Colour3DFixture : public Dialog3DFixture {
protected:
    void SetUp() override
    {
        Dialog3DFixture::SetUp();
        ColorsContainer() = TColorsContainer();
    }
    void TearDown() override
    {
        ColorsContainer() = TColorsContainer();
        Dialog3DFixture::TearDown();
    }
};

// The OpenGL tests of the 3D window: skipped without a display, no entry left from an earlier
// test.
class GLWindow3DFixture : public GL3DTest {
protected:
    void SetUp() override
    {
        GL3DTest::SetUp();
        if (IsSkipped())
            return;
        entryLists().reset();
    }
};

// The OpenGL tests that pick colours or answer dialogs: the colour lists start from the
// standard colours, and neither colours nor an answer to a dialog are left behind.
class GLColour3DFixture : public GLWindow3DFixture {
protected:
    void SetUp() override
    {
        GLWindow3DFixture::SetUp();
        if (IsSkipped())
            return;
        ColorsContainer() = TColorsContainer();
    }
    void TearDown() override
    {
        setModalFormRunner(nullptr);
        ColorsContainer() = TColorsContainer();
        GLWindow3DFixture::TearDown();
    }
};

} // namespace jorvane
