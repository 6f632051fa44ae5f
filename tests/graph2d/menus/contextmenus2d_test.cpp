// The graph's context menus: a right click on the graph image picks the elements under the
// pointer and opens the menu made for them, or the editor of an object, an axis end or an axis
// title. The picture is 641 x 481 pixels; the menu is shown through a recording function and
// the axis editors through a fake factory.
#include <QApplication>
#include <QFontMetrics>
#include <QMenu>

#include <memory>
#include <vector>

#include "drawing/arrows/arrowobject.h"
#include "drawing/bitmap/bitmapobject.h"
#include "drawing/zones/fillzoneobject.h"
#include "drawing/objects/objecttables.h"
#include "drawing/text/textobject.h"
#include "graph2d/plot/axes2d.h"
#include "graph2d/menus/contextmenus2d.h"
#include "graph2dfixture.h"
#include "language/compiled/cfcomposite.h"

using namespace jorvane;

namespace {

// Objects made on this host draw on the window's picture and list themselves in its tables;
// their editors only leave a trace here.
class RecordingHost final : public IDrawingHost {
public:
    explicit RecordingHost(TFGraphiques &w) : w_(w) {}
    QImage *GraphBitmap() override { return w_.GraphBitmap(); }
    QImage *ScreenImage() override { return w_.ScreenImage(); }
    bool Is3D() const override { return false; }
    TGraphParam2D &GraphParam() override { return w_.GraphParam(); }
    TColor GraphBackColor() const override { return w_.GraphBackColor(); }
    TGraphObjectTables &ObjectTables() override { return w_.ObjectTables(); }
    int MaxObjectLevel() const override { return w_.MaxObjectLevel(); }
    void Redraw() override { w_.Redraw(); }
    void OnPaint() override { w_.OnPaint(); }
    void ShowShapePopup(TBitMapObject &o) override { Opened.push_back(&o); }
    void ShowArrowPopup(TArrowObject &o, int x, int y) override
    {
        Opened.push_back(&o);
        At = QPoint(x, y);
    }
    void ShowTextPopup(TTextObject &o) override
    {
        Opened.push_back(&o);
        if (BlankTexts) {
            o.SetText(QString());
            o.SetBBkgColor(false);
            o.SetBBorder(false);
        }
    }
    std::vector<const void *> Opened;
    QPoint At{-1, -1};
    bool BlankTexts = false;

private:
    TFGraphiques &w_;
};

// An axis editor that records how it was made and shown.
struct AxisEditorLog {
    int Count = 0;
    TGraphAxisPopupKind Kind = TGraphAxisPopupKind::AxisEnd;
    int Style = -1;
    QPoint At{-1, -1};
    bool AxesPopupWhileOpen = false;
};

class FakeAxisEditor final : public IGraphAxisPopup {
public:
    FakeAxisEditor(TFGraphiques &w, AxisEditorLog &log) : w_(w), log_(log) {}
    void Popup(QPoint p) override
    {
        log_.At = p;
        log_.AxesPopupWhileOpen = w_.AxesPopup == this;
    }

private:
    TFGraphiques &w_;
    AxisEditorLog &log_;
};

class ContextMenusTest : public Graph2DWindowFixture {
protected:
    void SetUp() override
    {
        Graph2DWindowFixture::SetUp();
        host = std::make_unique<RecordingHost>(*window);
        SetGraphContextMenuRunner([this](QMenu &menu, QPoint p) -> QAction * {
            ++menus;
            menuAt = p;
            shown.clear();
            for (QAction *a : menu.actions())
                if (a->isVisible() && !a->isSeparator())
                    shown << a->text();
            return choose ? find(menu, choose) : nullptr;
        });
        SetGraphAxisPopupFactory([this](TFGraphiques &w, TGraphAxisPopupKind kind, int style) {
            ++editors.Count;
            editors.Kind = kind;
            editors.Style = style;
            return std::make_unique<FakeAxisEditor>(w, editors);
        });
        window->Redraw();
    }
    void TearDown() override
    {
        SetGraphContextMenuRunner({});
        SetGraphAxisPopupFactory({});
        window->Core.Objects().ClearObjects();
        Graph2DWindowFixture::TearDown();
    }
    static QAction *find(QMenu &menu, const char *prefix)
    {
        for (QAction *a : menu.actions())
            if (a->isVisible() && a->text().startsWith(QString::fromUtf8(prefix)))
                return a;
        return nullptr;
    }
    void rightClick(int x, int y)
    {
        QTest::mouseClick(window->ImageGraphique, Qt::RightButton, Qt::NoModifier, QPoint(x, y));
    }
    bool has(const char *caption) const { return shown.contains(QString::fromUtf8(caption)); }
    // The visible items whose caption starts with prefix.
    QStringList startingWith(const char *prefix) const
    {
        QStringList out;
        for (const QString &s : shown)
            if (s.startsWith(QString::fromUtf8(prefix)))
                out << s;
        return out;
    }
    void domain(double x0, double x1, double dx, double y0, double y1, double dy)
    {
        TGraphState2D &g = window->Core.Graph;
        g.SetXMin(x0);
        g.SetXMax(x1);
        g.SetYMin(y0);
        g.SetYMax(y1);
        // The marks of an unzoomed graph follow the reference steps.
        g.RefDX = dx;
        g.RefDY = dy;
        window->Redraw();
    }
    const TAxesLayout &axes() const { return window->Core.Axes; }
    // A rectangle over the pixels (l, t) .. (r, b) of the default domain [-10, 10] x [-1, 1].
    TBitMapObject *addRectangle(int l, int t, int r, int b)
    {
        auto wx = [](int X) { return -10 + X / 32.0; };
        auto wy = [](int Y) { return 1 - Y / 240.0; };
        auto s = std::make_unique<TBitMapObject>(host.get(), host->GraphBitmap(), botRectangle);
        s->SetWorldWindow(-10, 10, -1, 1);
        s->SetWorldRect(wx(l), wy(t), wx(r), wy(b));
        s->SetBBkgColor(true);
        s->SetBkgStyle(bksColor);
        s->SetBkgBrushStyle(mbsSolid);
        s->SetBkgBrushStyleColor(clRed);
        TBitMapObject *shape = s.get();
        window->ObjectTables().BitMapObjects.push_back(std::move(s));
        window->ObjectTables().RebuildTabBaseGraphObject();
        return shape;
    }

    std::unique_ptr<RecordingHost> host;
    int menus = 0;
    QPoint menuAt;
    QStringList shown;
    const char *choose = nullptr;
    AxisEditorLog editors;
};

TEST_F(ContextMenusTest, TheMenuAlwaysOffersTheGraphItemsInTheirOrder)
{
    // Far from the axes and their texts: the background alone.
    rightClick(150, 100);
    ASSERT_EQ(menus, 1);
    EXPECT_EQ(menuAt, window->ImageGraphique->mapToGlobal(QPoint(150, 100)));
    EXPECT_EQ(window->PickScreenPoint, menuAt);
    EXPECT_EQ(window->MenuScreenPoint.X, menuAt.x());
    EXPECT_EQ(window->MenuScreenPoint.Y, menuAt.y());
    EXPECT_EQ(shown, (QStringList{QStringLiteral("arrière plan"), QStringLiteral("repère"), QStringLiteral("grillle"),
                                  QStringLiteral("dessiner/insérer"), QStringLiteral("Edition")}));
    // The pick's flags are cleared once the menu closed.
    for (bool flag : window->GraphPick.Flags)
        EXPECT_FALSE(flag);
    // The linked submenus show the items of the menus they stand for.
    emit window->TBSubmenuItemPopupInserer->aboutToShow();
    QStringList tools;
    for (QAction *a : window->TBSubmenuItemPopupInserer->actions())
        if (a->isVisible())
            tools << a->text();
    for (const char *t : {"insérer du texte", "remplir une zone", "dessiner une ligne", "dessiner une flèche"})
        EXPECT_TRUE(tools.contains(QString::fromUtf8(t))) << t;
    emit window->TBSubmenuItemPopupShowRepere->aboutToShow();
    ASSERT_EQ(window->TBSubmenuItemPopupShowRepere->actions().size(), 2);
    EXPECT_TRUE(window->TBItemShowRepere->isChecked());
    emit window->TBSubmenuItemPopupEdition->aboutToShow();
    EXPECT_EQ(window->TBSubmenuItemPopupEdition->actions(), window->TBSubMenuItemEdition->actions());
}

TEST_F(ContextMenusTest, CloseToTheXAxisTheMarkSpacingDecidesBetweenMarksAndAxis)
{
    // x in [-8, 8]: 40 pixels a unit; the x axis on row 240, the y axis on column 320.
    struct Case {
        double step;
        int x, y;
        bool marks, axis;
    };
    const Case cases[] = {
        // Marks 10 pixels apart: a band of 3 pixels round the axis is the axis, beyond it the
        // marks, wherever the marks are.
        {0.25, 400, 235, true, false},
        {0.25, 405, 238, false, true},
        {0.25, 405, 227, true, false},
        {0.25, 405, 226, false, false},
        // Marks 40 pixels apart: beside a mark the marks, between two marks the axis.
        {1, 403, 235, true, false},
        {1, 420, 235, false, true},
        {1, 420, 232, false, false},
        {1, 403, 228, true, false},
    };
    for (const Case &c : cases) {
        domain(-8, 8, c.step, -1, 1, 0.2);
        ASSERT_GE(axes().GradXPixels.size(), 2u);
        ASSERT_EQ(axes().GradXPixels[1] - axes().GradXPixels[0], int(c.step * 40));
        ASSERT_EQ(axes().AxisRow, 240);
        menus = 0;
        rightClick(c.x, c.y);
        ASSERT_EQ(menus, 1);
        SCOPED_TRACE(testing::Message() << "step " << c.step << " at " << c.x << "," << c.y);
        EXPECT_EQ(has("Graduations axe X"), c.marks);
        EXPECT_EQ(has("Axe X"), c.axis);
        EXPECT_FALSE(has("Axe Y"));
        EXPECT_FALSE(has("Graduations axe Y"));
    }
}

TEST_F(ContextMenusTest, TheYAxisTakesTwentyOnePixelsAsTheMarkSpacing)
{
    // y in [-12, 12]: marks 20 pixels apart, below 21: five pixels off the axis is the marks
    // even halfway between two marks. y in [-10, 10]: 24 pixels, the marks only beside a mark.
    struct Case {
        double y0, y1;
        int dyFromMark;
        bool marks, axis;
        bool axisTwoPixelsOff; // two pixels off the axis instead of five
    };
    const Case cases[] = {
        {-12, 12, 10, true, false, true},
        {-10, 10, 12, false, true, true},
        // Beside a mark the marks win even on the axis line.
        {-10, 10, 3, true, false, false},
    };
    for (const Case &c : cases) {
        domain(-10, 10, 2, c.y0, c.y1, 1);
        ASSERT_GE(axes().GradYPixels.size(), 2u);
        ASSERT_EQ(axes().AxisColumn, 320);
        // The mark of y = 5, well away from the x axis and the axis ends.
        const int row = int(480 * (c.y1 - 5) / (c.y1 - c.y0));
        ASSERT_TRUE(std::find(axes().GradYPixels.begin(), axes().GradYPixels.end(), row) != axes().GradYPixels.end());
        menus = 0;
        rightClick(325, row + c.dyFromMark);
        ASSERT_EQ(menus, 1);
        SCOPED_TRACE(testing::Message() << "y " << c.y0 << ".." << c.y1 << " at " << c.dyFromMark);
        EXPECT_EQ(has("Graduations axe Y"), c.marks);
        EXPECT_EQ(has("Axe Y"), c.axis);
        menus = 0;
        rightClick(322, row + c.dyFromMark);
        ASSERT_EQ(menus, 1);
        EXPECT_EQ(has("Axe Y"), c.axisTwoPixelsOff);
        EXPECT_NE(has("Graduations axe Y"), c.axisTwoPixelsOff);
    }
}

TEST_F(ContextMenusTest, WhereAFunctionCrossesTheXAxisOnlyItsItemsShowAndTheMenuIsItselfAgain)
{
    window->cmdModeSuperpo_OnClick();
    // (x - 5) / 10 crosses the x axis at x = 5, pixel column 480; 0.5 lies on row 120.
    type(window, QStringLiteral("(x-5)/10"));
    type(window, QStringLiteral("0.5"));
    ASSERT_EQ(window->Core.Functions.FunctionCount(), 2);
    const QList<QAction *> own = window->TBSubmenuItemPopup->actions();
    for (bool antiAliasing : {false, true}) {
        SCOPED_TRACE(antiAliasing ? "anti-aliasing" : "no anti-aliasing");
        options().AntiAliasingOn = antiAliasing;
        window->Redraw();
        menus = 0;
        rightClick(480, 240);
        ASSERT_EQ(menus, 1);
        EXPECT_TRUE(has("Axe X"));
        EXPECT_EQ(startingWith("F"), QStringList{QStringLiteral("F1 [ (x-5)/10 ]")});
        EXPECT_EQ(startingWith("Supprimer F"), QStringList{QStringLiteral("Supprimer F1 [ (x-5)/10 ]")});
        // Afterwards the menu holds exactly its own items, all visible.
        QApplication::processEvents();
        EXPECT_EQ(window->TBSubmenuItemPopup->actions(), own);
        for (QAction *a : own)
            EXPECT_TRUE(a->isVisible()) << a->text().toStdString();
    }
    // On the other function only: its items, and no axis.
    options().AntiAliasingOn = false;
    window->Redraw();
    menus = 0;
    rightClick(200, 120);
    ASSERT_EQ(menus, 1);
    EXPECT_FALSE(has("Axe X"));
    EXPECT_EQ(startingWith("F"), QStringList{QStringLiteral("F2 [ 0.5 ]")});
}

TEST_F(ContextMenusTest, TheChosenCommandRunsAfterThePickHasReturned)
{
    window->cmdModeSuperpo_OnClick();
    type(window, QStringLiteral("(x-5)/10"));
    type(window, QStringLiteral("0.5"));
    ASSERT_EQ(window->Core.Functions.FunctionCount(), 2);
    choose = "Supprimer F1";
    rightClick(480, 240);
    ASSERT_EQ(menus, 1);
    // Nothing has run yet: the click returned first.
    EXPECT_EQ(window->Core.Functions.FunctionCount(), 2);
    QApplication::processEvents();
    ASSERT_EQ(window->Core.Functions.FunctionCount(), 1);
    EXPECT_EQ(window->Core.Functions.Functions[0]->GetExpressionText(), QStringLiteral("0.5"));
}

TEST_F(ContextMenusTest, NearAnAxisEndItsBoundIsEditedUnlessATitleLiesThere)
{
    struct Case {
        int x, y;
        TGraphAxisPopupKind kind;
        int style;
    };
    const QFontMetrics fm(GraphFont(window->Core.Graph.PolNameGraphAxeYLabel, window->Core.Graph.LabelAxeYSize,
                                    window->Core.Graph.PolStyleGraphAxeYLabel));
    // The y title "F(X)" starts 5 pixels right of the y axis and 5 below the top.
    const int inTitleX = 320 + 5 + fm.horizontalAdvance(QStringLiteral("F(X)")) / 2, inTitleY = 5 + fm.height() / 2;
    const Case cases[] = {
        {3, 240, TGraphAxisPopupKind::AxisEnd, tagsXmin},
        {14, 254, TGraphAxisPopupKind::AxisEnd, tagsXmin},
        {636, 244, TGraphAxisPopupKind::AxisEnd, tagsXmax},
        {315, 2, TGraphAxisPopupKind::AxisEnd, tagsYmax},
        {330, 476, TGraphAxisPopupKind::AxisEnd, tagsYmin},
        {inTitleX, inTitleY, TGraphAxisPopupKind::AxisTitle, pwsLabelAxeY},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.x << "," << c.y);
        editors = AxisEditorLog();
        menus = 0;
        rightClick(c.x, c.y);
        EXPECT_EQ(menus, 0);
        ASSERT_EQ(editors.Count, 1);
        EXPECT_EQ(editors.Kind, c.kind);
        EXPECT_EQ(editors.Style, c.style);
        EXPECT_EQ(editors.At, window->ImageGraphique->mapToGlobal(QPoint(c.x, c.y)));
        EXPECT_EQ(editors.AxesPopupWhileOpen, c.kind == TGraphAxisPopupKind::AxisEnd);
        EXPECT_EQ(window->AxesPopup, nullptr);
    }
    // Fifteen pixels from the left end: the menu of the x axis.
    editors = AxisEditorLog();
    rightClick(15, 240);
    EXPECT_EQ(editors.Count, 0);
    EXPECT_EQ(menus, 1);
    EXPECT_TRUE(has("Axe X"));
    // Without the editors, the ends open nothing.
    SetGraphAxisPopupFactory({});
    menus = 0;
    rightClick(3, 240);
    EXPECT_EQ(menus, 0);
}

TEST_F(ContextMenusTest, AnObjectOverAnAxisOpensItsEditorTheFrontOneFirst)
{
    TBitMapObject *back = addRectangle(440, 200, 520, 280); // over the x axis
    TBitMapObject *front = addRectangle(500, 220, 560, 260);
    ASSERT_LT(back->IZProf, front->IZProf);
    window->Redraw();
    struct Case {
        int x, y;
        const void *opened;
    };
    const Case cases[] = {{460, 240, back}, {510, 240, front}, {550, 245, front}};
    for (const Case &c : cases) {
        host->Opened.clear();
        menus = 0;
        rightClick(c.x, c.y);
        EXPECT_EQ(menus, 0);
        ASSERT_EQ(host->Opened.size(), 1u) << c.x;
        EXPECT_EQ(host->Opened[0], c.opened) << c.x;
    }
    // Equal depths: the earlier entry of the depth table wins.
    front->IZProf = back->IZProf;
    window->ObjectTables().RebuildTabBaseGraphObject();
    const auto &table = window->ObjectTables().TabBaseGraphObject;
    const auto first = std::find_if(table.begin(), table.end(), [&](const TBaseGraphObject *o) {
        return o == back || o == front;
    });
    ASSERT_NE(first, table.end());
    host->Opened.clear();
    rightClick(510, 240);
    ASSERT_EQ(host->Opened.size(), 1u);
    EXPECT_EQ(host->Opened[0], *first);
    EXPECT_EQ(editors.Count, 0);
}

TEST_F(ContextMenusTest, ALineOpensItsEditorAtTheClickAndABlankTextGoes)
{
    auto line = std::make_unique<TArrowObject>(host.get(), host->GraphBitmap());
    line->SetWorldWindow(-10, 10, -1, 1);
    line->SetPoints(-5, 0.5, 5, 0.5); // row 120, columns 160 .. 480
    TArrowObject *l = line.get();
    window->ObjectTables().ArrowObjects.push_back(std::move(line));
    auto text = std::make_unique<TTextObject>(host.get(), host->GraphBitmap(), QStringLiteral("WWWW"));
    text->SetWorldWindow(-10, 10, -1, 1);
    text->SetPosition(-6, -0.5); // about column 128, row 360
    TTextObject *s = text.get();
    window->ObjectTables().TextObjects.push_back(std::move(text));
    window->ObjectTables().RebuildTabBaseGraphObject();
    window->Redraw();

    rightClick(300, 120);
    ASSERT_EQ(host->Opened.size(), 1u);
    EXPECT_EQ(host->Opened[0], l);
    EXPECT_EQ(host->At, window->ImageGraphique->mapToGlobal(QPoint(300, 120)));
    EXPECT_EQ(menus, 0);

    // Find a pixel of the text, then empty it in its editor: the text is removed.
    window->Redraw();
    QPoint onText(-1, -1);
    for (int y = 300; y < 420 && onText.x() < 0; ++y)
        for (int x = 80; x < 240 && onText.x() < 0; ++x) {
            int part = -1, part2 = -1;
            if (s->HitTest(x, y, part, part2))
                onText = QPoint(x, y);
        }
    ASSERT_GE(onText.x(), 0);
    host->BlankTexts = true;
    host->Opened.clear();
    rightClick(onText.x(), onText.y());
    ASSERT_EQ(host->Opened.size(), 1u);
    EXPECT_EQ(host->Opened[0], s);
    EXPECT_TRUE(window->ObjectTables().TextObjects.empty());
    EXPECT_EQ(window->ObjectTables().ArrowObjects.size(), 1u);
}

TEST_F(ContextMenusTest, TheHoverShowsTheHandOverTheFrameAndOpensNothing)
{
    struct Case {
        int x, y;
        bool hit;
    };
    const Case cases[] = {{150, 100, false}, {150, 240, true}, {321, 100, true}, {3, 240, true}};
    for (const Case &c : cases) {
        window->ImageGraphique->setCursor(Qt::CrossCursor);
        EXPECT_EQ(window->ImageGraphiquePopups(c.x, c.y, false), c.hit) << c.x << "," << c.y;
        EXPECT_EQ(window->ImageGraphique->cursor().shape() == Qt::PointingHandCursor, c.hit);
    }
    EXPECT_EQ(menus, 0);
    EXPECT_EQ(editors.Count, 0);
}

TEST_F(ContextMenusTest, ADisplayOrderNamingNoFunctionStopsTheClickAndNotTheHover)
{
    window->cmdModeSuperpo_OnClick();
    type(window, QStringLiteral("(x-5)/10"));
    ASSERT_EQ(window->Core.Functions.FunctionCount(), 1);
    window->Core.Functions.FunctionOrder = {0, 7};
    dialogs.MessageCount = 0;
    // The hover skips the entry and still finds the function.
    TGraphHit hit;
    std::vector<int> flags;
    int bad = 0;
    window->PickGraphElements(480, 240, hit, flags, &bad);
    EXPECT_EQ(bad, 7);
    EXPECT_TRUE(hit.Flags[3]);
    EXPECT_TRUE(window->ImageGraphiquePopups(480, 240, false));
    EXPECT_EQ(dialogs.MessageCount, 0);
    // The click says so and shows nothing.
    window->GraphPick.AxisEnd = 3;
    rightClick(480, 240);
    EXPECT_EQ(dialogs.MessageCount, 1);
    EXPECT_EQ(dialogs.LastText, QStringLiteral("I Order=7"));
    EXPECT_EQ(menus, 0);
    EXPECT_EQ(window->GraphPick.AxisEnd, 3);
    window->Core.Functions.FunctionOrder = {0};
}

TEST_F(ContextMenusTest, AFillZoneGivesTheHandAndItsItems)
{
    // A zone filling the quarter left of the y axis and above the x axis.
    IDrawingHost &h = *window;
    auto zone = std::make_unique<TFillZoneObject>(&h, h.GraphBitmap());
    const TGraphState2D &g = window->Core.Graph;
    zone->SetDomain(g.XMin, g.XMax, g.YMin, g.YMax);
    zone->SetStartPoint(-5, 0.5);
    zone->SetBkgStyle(bksColor);
    zone->SetBrushStyle(mbsSolid);
    zone->SetStyleColor(RGBColor(1, 200, 3));
    window->ObjectTables().FillZoneObjects.push_back(std::move(zone));
    window->bmpDrawing();
    ASSERT_EQ(PixelColour(*h.GraphBitmap(), 100, 60), RGBColor(1, 200, 3));

    window->ImageGraphique->setCursor(Qt::CrossCursor);
    EXPECT_TRUE(window->ImageGraphiquePopups(100, 60, false));
    EXPECT_EQ(window->ImageGraphique->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_FALSE(window->ImageGraphiquePopups(500, 400, false));

    rightClick(500, 400);
    ASSERT_EQ(menus, 1);
    EXPECT_FALSE(has("modifier le remplissage de la zone"));
    EXPECT_FALSE(has("Supprimer le remplissage de la zone"));

    choose = "Supprimer le remplissage";
    rightClick(100, 60);
    ASSERT_EQ(menus, 2);
    EXPECT_TRUE(has("modifier le remplissage de la zone"));
    EXPECT_TRUE(has("Supprimer le remplissage de la zone"));
    // The zone's index stays for the command, which runs once the pick has returned.
    EXPECT_EQ(window->GraphPick.FillZoneIndex, 0);
    EXPECT_EQ(window->ObjectTables().FillZoneObjects.size(), 1u);
    QApplication::processEvents();
    EXPECT_TRUE(window->ObjectTables().FillZoneObjects.empty());
}

} // namespace
