// The drawing order of the 2D window's objects and functions, erasing the selection, removing
// a fill zone, the double-click, "repère", the key receiver and the graph selection: objects
// are built in the window's tables, commands run through their items, pictures checked by
// their pixels.
#include <gtest/gtest.h>

#include <QAction>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "drawing/arrows/arrowobject.h"
#include "drawing/bitmap/bitmapobject.h"
#include "drawing/zones/fillzoneobject.h"
#include "drawing/groups/groupobject.h"
#include "drawing/groups/groupobjectmembers.h"
#include "drawing/objects/objecttables.h"
#include "drawing/objects/selectobject.h"
#include "drawing/text/textobject.h"
#include "graph2d/plot/objecttables2d.h"
#include "graph2dfixture.h"
#include "language/compiled/cfcomposite.h"
#include "language/compiled/cfcompositehost.h"

using namespace jorvane;

namespace {

// 401 x 301 pixels of [-10, 10] x [-5, 5]: 20 pixels a unit across, 30 up.
class ObjectOrderTest : public Graph2DWindowFixture {
protected:
    void SetUp() override
    {
        Graph2DWindowFixture::SetUp();
        SetCFcompositeHost(&modified);
        window->SetImageSize(401, 301);
        TGraphState2D &g = window->Core.Graph;
        g.XMin = -10;
        g.XMax = 10;
        g.YMin = -5;
        g.YMax = 5;
        g.BGrid = false;
        window->Redraw();
        modified.count = 0;
    }
    void TearDown() override
    {
        window->Core.Objects().ClearObjects();
        SetCFcompositeHost(nullptr);
        Graph2DWindowFixture::TearDown();
    }
    TGraphObjectTables &tables() { return window->ObjectTables(); }
    QImage &picture() { return *window->GraphBitmap(); }

    // An object at a depth: 'b' a rectangle, 't' a text, 'a' a line, 'g' an empty group; a
    // little to the right for each new one.
    TBaseGraphObject *add(char kind, int depth)
    {
        IDrawingHost &host = *window;
        const TGraphState2D &g = window->Core.Graph;
        const double x = -8 + 2.0 * double(objects.size());
        TBaseGraphObject *made = nullptr;
        if (kind == 't') {
            auto o = std::make_unique<TTextObject>(&host, host.GraphBitmap(), QStringLiteral("Wq"));
            o->SetWorldWindow(g.XMin, g.XMax, g.YMin, g.YMax);
            o->SetPosition(x, 2);
            made = o.get();
            tables().TextObjects.push_back(std::move(o));
        } else if (kind == 'a') {
            auto o = std::make_unique<TArrowObject>(&host, host.GraphBitmap());
            o->SetWorldWindow(g.XMin, g.XMax, g.YMin, g.YMax);
            o->SetPoints(x, 1, x + 1, 3);
            made = o.get();
            tables().ArrowObjects.push_back(std::move(o));
        } else if (kind == 'g') {
            auto o = std::make_unique<TGroupObject>(&host, host.GraphBitmap());
            o->SetWorldWindow(g.XMin, g.XMax, g.YMin, g.YMax);
            made = o.get();
            tables().GroupObjects.push_back(std::move(o));
        } else {
            auto o = std::make_unique<TBitMapObject>(&host, host.GraphBitmap(), botRectangle);
            o->SetWorldWindow(g.XMin, g.XMax, g.YMin, g.YMax);
            o->SetWorldRect(x, 3, x + 1, 1);
            made = o.get();
            tables().BitMapObjects.push_back(std::move(o));
        }
        made->IZProf = depth;
        objects.push_back(made);
        tables().RebuildTabBaseGraphObject();
        return made;
    }
    static bool &isSelect(TBaseGraphObject *o) { return MemberSelectFlag(*o); }
    static bool &panelOpen(TBaseGraphObject *o) { return MemberBeingModified(*o); }
    std::vector<int> depths() const
    {
        std::vector<int> d;
        for (const TBaseGraphObject *o : objects)
            d.push_back(o->IZProf);
        return d;
    }
    void clearObjects()
    {
        window->Core.Objects().ClearObjects();
        objects.clear();
    }
    // Only the objects of kinds (see add) at depths 1, 2, ..., those of the indices selected or
    // with their editor panel open.
    void lay(const char *kinds, const std::vector<int> &selected, const std::vector<int> &panels = {})
    {
        clearObjects();
        for (int i = 0; kinds[i]; ++i)
            add(kinds[i], i + 1);
        for (int i : selected)
            isSelect(objects[size_t(i)]) = true;
        for (int i : panels)
            panelOpen(objects[size_t(i)]) = true;
    }
    // The command item of a caption.
    QAction *command(const std::string &caption)
    {
        for (QAction *a : {window->TBItemMettreAvantPlan, window->TBItemMettreArrierePlan,
                           window->TBItemAvancer, window->TBItemReculer})
            if (a->text() == QString::fromStdString(caption))
                return a;
        ADD_FAILURE() << caption;
        return window->TBItemAvancer;
    }
    // Three functions, each drawn as the line y = 1 in a colour of its own.
    void threeFunctions()
    {
        window->BModeSuperpo = true; // each entry adds its function
        for (const char *text : {"1", "2/2", "3/3"})
            type(window, QString::fromLatin1(text));
        ASSERT_EQ(window->Core.Functions.FunctionCount(), 3);
        const TColor colours[] = {clRed, clBlue, RGBColor(0, 160, 0)};
        for (int i = 0; i < 3; ++i)
            window->Core.Functions.Functions[size_t(i)]->Color = colours[i];
        window->Core.Functions.FunctionOrder = {0, 1, 2};
        window->Redraw();
        modified.count = 0;
    }
    // The function whose colour shows on the line y = 1 (row 120) at x = 5, -1 when none does.
    int functionOnTop()
    {
        for (int i = 0; i < window->Core.Functions.FunctionCount(); ++i)
            if (ColourNear(picture(), 300, 120,
                           TColor(window->Core.Functions.Functions[size_t(i)]->Color), 2))
                return i;
        return -1;
    }
    std::vector<TBaseGraphObject *> objects;
    ModifiedCounter modified;
};

constexpr TColor Green = RGBColor(1, 200, 3);

TEST_F(ObjectOrderTest, OrderCommandsRestackTheObjectConcerned)
{
    struct Case {
        const char *kinds; // one object of each, at depths 1, 2, ...
        int chosen;        // the one selected (or with its panel open)
        bool panel;        // its panel is open, it is not selected
        std::string command;
        std::vector<int> expected;
        bool moved;
    };
    const Case cases[] = {
        {"btb", 2, false, "reculer", {1, 3, 2}, true},
        {"t", 0, false, "reculer", {1}, false},
        {"bta", 0, false, "reculer", {1, 2, 3}, false},
        {"tabg", 3, false, "mettre à l'arrière-plan", {2, 3, 4, 1}, true},
        {"abt", 2, false, "mettre au premier plan", {1, 2, 3}, false},
        {"gab", 0, false, "avancer", {2, 1, 3}, true},
        {"bat", 0, false, "mettre au premier plan", {3, 1, 2}, true},
        {"tba", 1, false, "mettre au premier plan", {1, 3, 2}, true},
        {"bbt", 2, true, "reculer", {1, 3, 2}, true},
        {"abb", 0, true, "avancer", {2, 1, 3}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.kinds) + " " + c.command);
        clearObjects();
        for (int i = 0; c.kinds[i]; ++i)
            add(c.kinds[i], i + 1);
        (c.panel ? panelOpen(objects[size_t(c.chosen)]) : isSelect(objects[size_t(c.chosen)])) = true;
        const int64_t redraws = window->Core.RedrawsStarted;
        modified.count = 0;
        command(c.command)->trigger();
        EXPECT_EQ(depths(), c.expected);
        EXPECT_EQ(modified.count, c.moved ? 1 : 0);
        EXPECT_EQ(window->Core.RedrawsStarted - redraws, c.moved ? 1 : 0);
    }
    // Nothing selected: nothing moves.
    modified.count = 0;
    clearObjects();
    add('b', 1);
    add('b', 2);
    command("reculer")->trigger();
    EXPECT_EQ(depths(), (std::vector<int>{1, 2}));
    EXPECT_EQ(modified.count, 0);
    // The graph background stays under everything.
    IDrawingHost &host = *window;
    tables().BitMapObjects.push_back(
        std::make_unique<TBitMapObject>(&host, host.GraphBitmap(), botGraphBackground));
    TBaseGraphObject *background = tables().BitMapObjects.back().get();
    ASSERT_EQ(background->IZProf, -1);
    isSelect(objects[1]) = true;
    command("mettre à l'arrière-plan")->trigger();
    EXPECT_EQ(depths(), (std::vector<int>{2, 1}));
    EXPECT_EQ(background->IZProf, -1);
}

TEST_F(ObjectOrderTest, TheOrderSubmenuServesExactlyOneObject)
{
    struct Case {
        const char *kinds;
        std::vector<int> selected, panels;
        bool submenu, forward, backward; // the last two only when the submenu is enabled
    };
    const Case cases[] = {
        {"bbb", {0, 2}, {}, false, false, false},
        {"bbb", {}, {}, false, false, false},
        {"bta", {0}, {}, true, true, false},
        {"bta", {2}, {}, true, false, true},
        {"bta", {1}, {}, true, true, true},
        {"t", {0}, {}, false, false, false},
        {"bab", {}, {1}, true, true, true},
        // A group without members counts for the submenu only when selected.
        {"gb", {1}, {0}, true, false, true},
        {"gb", {0, 1}, {}, false, false, false},
    };
    QMenu *ordre = window->TBSubmenuItemObjectOrdre;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.kinds) + " " + std::to_string(c.selected.size()));
        lay(c.kinds, c.selected, c.panels);
        ordre->setEnabled(!c.submenu);
        for (QAction *a : ordre->actions()) {
            a->setData(2); // left by a function's submenu
            a->setEnabled(true);
        }
        emit window->TBSubMenuItemEdition->aboutToShow();
        EXPECT_EQ(ordre->isEnabled(), c.submenu);
        EXPECT_EQ(ordre->menuAction()->isEnabled(), c.submenu);
        for (QAction *a : ordre->actions())
            EXPECT_EQ(a->data().toInt(), -1);
        if (c.submenu) {
            EXPECT_EQ(window->TBItemAvancer->isEnabled(), c.forward);
            EXPECT_EQ(window->TBItemMettreAvantPlan->isEnabled(), c.forward);
            EXPECT_EQ(window->TBItemReculer->isEnabled(), c.backward);
            EXPECT_EQ(window->TBItemMettreArrierePlan->isEnabled(), c.backward);
        }
    }
}

// The tool bar's "Ordre" (the Edit menu's "&Ordre" with it) follows the objects with no menu
// opening: each redraw after objects came, went or changed their selection sets it. Opened, it
// orders the object, even after a function's submenu left its items aimed at a function.
TEST_F(ObjectOrderTest, TheToolBarsOrderFollowsTheObjectsAndOrdersThem)
{
    QAction *order = window->TBSubmenuItemObjectOrdre->menuAction();
    ASSERT_TRUE(window->TBToolbarStandardFGraphiques->actions().contains(order));
    // The Graph menu no longer carries it.
    EXPECT_FALSE(window->TBSubMenuItemGraph->actions().contains(order));
    struct Case {
        const char *kinds;
        std::vector<int> selected;
        bool offered;
    };
    const Case cases[] = {
        {"", {}, false},
        {"b", {0}, false}, // alone, at the back and in front
        {"bt", {}, false},
        {"bt", {1}, true},
        {"bt", {0}, true},
        {"bt", {0, 1}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.kinds) + " " + std::to_string(c.selected.size()));
        lay(c.kinds, c.selected);
        order->setEnabled(!c.offered);
        window->Redraw();
        EXPECT_EQ(order->isEnabled(), c.offered);
    }

    lay("bt", {1});
    window->Redraw();
    ASSERT_TRUE(order->isEnabled());
    for (QAction *a : window->TBSubmenuItemObjectOrdre->actions())
        a->setData(2); // left by a function's submenu
    emit window->TBSubmenuItemObjectOrdre->aboutToShow(); // the tool bar's button opens it
    ASSERT_TRUE(command("reculer")->isEnabled());
    const int before = modified.count;
    command("reculer")->trigger();
    EXPECT_EQ(depths(), (std::vector<int>{2, 1}));
    EXPECT_EQ(modified.count, before + 1);

    // The selected text erased: the rectangle left alone has nowhere to go.
    window->EraseObject();
    EXPECT_FALSE(order->isEnabled());
    objects.clear();
}

TEST_F(ObjectOrderTest, FunctionsMoveInTheDrawingOrder)
{
    threeFunctions();
    ASSERT_EQ(functionOnTop(), 2);
    struct Case {
        std::string command;
        int tag;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"mettre à l'arrière-plan", 3, {2, 0, 1}},
        {"avancer", 3, {0, 1, 2}}, // already in front
        {"reculer", 3, {0, 2, 1}},
        {"mettre au premier plan", 1, {1, 2, 0}},
        {"avancer", 1, {1, 0, 2}},
        {"avancer", 2, {0, 2, 1}},
        {"reculer", 1, {0, 1, 2}}, // already at the back
        {"mettre à l'arrière-plan", 4, {0, 1, 2}}, // no such function
        {"mettre au premier plan", 0, {0, 1, 2}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.command + " " + std::to_string(c.tag));
        window->Core.Functions.FunctionOrder = {0, 1, 2};
        window->RedrawObjects();
        modified.count = 0;
        const int64_t redraws = window->Core.RedrawsStarted;
        QAction *a = command(c.command);
        a->setData(c.tag);
        a->trigger();
        const bool moved = c.expected != std::vector<int>{0, 1, 2};
        EXPECT_EQ(window->Core.Functions.FunctionOrder, c.expected);
        EXPECT_EQ(modified.count, moved ? 1 : 0);
        EXPECT_EQ(window->Core.RedrawsStarted - redraws, moved ? 1 : 0);
        // The function drawn last covers the others.
        EXPECT_EQ(functionOnTop(), c.expected.back());
    }
}

TEST_F(ObjectOrderTest, AFunctionSubmenuEnablesTheMovesItsPlaceAllows)
{
    threeFunctions();
    QMenu submenu;
    submenu.addAction(QStringLiteral("couleur"));
    QAction *link = submenu.addAction(QStringLiteral("Ordre"));
    struct Case {
        int tag;
        bool forward, backward;
    };
    window->Core.Functions.FunctionOrder = {2, 0, 1};
    for (const Case &c : {Case{1, true, true}, Case{2, false, true}, Case{3, true, false}}) {
        SCOPED_TRACE(c.tag);
        link->setEnabled(false);
        submenu.menuAction()->setData(c.tag);
        window->TBSubMenuItemFunctionContainerOnPopup(&submenu);
        EXPECT_TRUE(link->isEnabled());
        for (QAction *a : window->TBSubmenuItemObjectOrdre->actions())
            EXPECT_EQ(a->data().toInt(), c.tag);
        EXPECT_EQ(window->TBItemAvancer->isEnabled(), c.forward);
        EXPECT_EQ(window->TBItemMettreAvantPlan->isEnabled(), c.forward);
        EXPECT_EQ(window->TBItemReculer->isEnabled(), c.backward);
        EXPECT_EQ(window->TBItemMettreArrierePlan->isEnabled(), c.backward);
    }
    // A tag of no function leaves everything as it was.
    submenu.menuAction()->setData(4);
    window->TBItemAvancer->setData(-1);
    window->TBSubMenuItemFunctionContainerOnPopup(&submenu);
    EXPECT_EQ(window->TBItemAvancer->data().toInt(), -1);
    // A single function has nowhere to go.
    window->Core.Functions.Functions.resize(1);
    window->Core.Functions.FunctionOrder = {0};
    submenu.menuAction()->setData(1);
    window->TBSubMenuItemFunctionContainerOnPopup(&submenu);
    EXPECT_FALSE(link->isEnabled());
    for (QAction *a : window->TBSubmenuItemObjectOrdre->actions())
        EXPECT_FALSE(a->isEnabled());
}

TEST_F(ObjectOrderTest, ErasingTheSelectionLowersWhatLayAboveTheLastErased)
{
    // Depths 1 to 6; the texts of depths 2 and 5 are selected, in that order in their list.
    TBaseGraphObject *shape1 = add('b', 1);
    TBaseGraphObject *text2 = add('t', 2);
    TBaseGraphObject *line3 = add('a', 3);
    TBaseGraphObject *group4 = add('g', 4);
    TBaseGraphObject *text5 = add('t', 5);
    TBaseGraphObject *shape6 = add('b', 6);
    isSelect(text2) = isSelect(text5) = true;
    window->EraseObject();
    EXPECT_TRUE(tables().TextObjects.empty());
    EXPECT_EQ(shape1->IZProf, 1);
    EXPECT_EQ(line3->IZProf, 3);
    EXPECT_EQ(group4->IZProf, 4);
    EXPECT_EQ(shape6->IZProf, 5);
    EXPECT_EQ(tables().TabBaseGraphObject.size(), 4u);
    EXPECT_EQ(modified.count, 0); // the caller marks the document

    // The rubber band goes too, last: what lay above it goes down.
    isSelect(line3) = true;
    auto band = std::make_unique<TSelectObject>(window, window->GraphBitmap());
    band->IZProf = 4;
    band->IsSelect = true;
    tables().SelectObject = std::move(band);
    window->EraseObject();
    EXPECT_EQ(tables().SelectObject, nullptr);
    EXPECT_TRUE(tables().ArrowObjects.empty());
    EXPECT_EQ(shape1->IZProf, 1);
    EXPECT_EQ(group4->IZProf, 4);
    EXPECT_EQ(shape6->IZProf, 4);

    // Nothing selected: nothing changes.
    const int64_t redraws = window->Core.RedrawsStarted;
    window->EraseObject();
    EXPECT_EQ(window->Core.RedrawsStarted, redraws);
    EXPECT_EQ(tables().TabBaseGraphObject.size(), 3u);
}

TEST_F(ObjectOrderTest, ErasingAShapeBeingBuiltEndsTheBuilding)
{
    for (char kind : {'b', 'g'}) {
        SCOPED_TRACE(kind);
        clearObjects();
        TBaseGraphObject *kept = add('b', 1);
        auto *building = static_cast<TBitMapObject *>(add(kind, 2));
        building->StartCreatingFreePolygon = true;
        building->IsSelect = true;
        window->CreatingFreePolygon = true;
        window->InsertedObject = building;
        window->EraseObject();
        EXPECT_FALSE(window->CreatingFreePolygon);
        EXPECT_EQ(window->InsertedObject, nullptr);
        EXPECT_EQ(tables().TabBaseGraphObject.size(), 1u);
        EXPECT_EQ(tables().TabBaseGraphObject[0], kept);
    }
    // Erasing another shape leaves the building going.
    clearObjects();
    auto *building = static_cast<TBitMapObject *>(add('b', 1));
    building->StartCreatingFreePolygon = true;
    isSelect(add('t', 2)) = true;
    window->CreatingFreePolygon = true;
    window->InsertedObject = building;
    window->EraseObject();
    EXPECT_TRUE(window->CreatingFreePolygon);
    EXPECT_EQ(window->InsertedObject, building);
    window->CreatingFreePolygon = false;
    window->InsertedObject = nullptr;
}

TEST_F(ObjectOrderTest, ErasingALineLetsTheZoneItBoundedSpread)
{
    // The quarter above y = 0 and left of x = 0, cut in two by a line at x = -5 (column 100).
    auto *text = static_cast<TTextObject *>(add('t', 1));
    text->SetPosition(7, -3); // out of the way
    auto *line = static_cast<TArrowObject *>(add('a', 2));
    line->SetPoints(-5, 6, -5, -1);
    line->FLineWidth = 2;
    IDrawingHost &host = *window;
    auto zone = std::make_unique<TFillZoneObject>(&host, host.GraphBitmap());
    zone->SetDomain(-10, 10, -5, 5);
    zone->SetStartPoint(-7.5, 1); // column 50, row 120
    zone->SetBkgStyle(bksColor);
    zone->SetBrushStyle(mbsSolid);
    zone->SetStyleColor(Green);
    tables().FillZoneObjects.push_back(std::move(zone));
    window->Redraw();
    const QPoint seedSide(50, 130), otherSide(150, 130), below(50, 200);
    ASSERT_EQ(PixelColour(picture(), seedSide.x(), seedSide.y()), Green);
    ASSERT_NE(PixelColour(picture(), otherSide.x(), otherSide.y()), Green);

    isSelect(text) = true;
    window->EraseObject();
    EXPECT_EQ(PixelColour(picture(), seedSide.x(), seedSide.y()), Green);
    EXPECT_NE(PixelColour(picture(), otherSide.x(), otherSide.y()), Green);

    isSelect(line) = true;
    window->EraseObject();
    EXPECT_TRUE(tables().ArrowObjects.empty());
    EXPECT_EQ(PixelColour(picture(), seedSide.x(), seedSide.y()), Green);
    EXPECT_EQ(PixelColour(picture(), otherSide.x(), otherSide.y()), Green);
    EXPECT_NE(PixelColour(picture(), below.x(), below.y()), Green); // the x axis still bounds it
    // The screen shows it too.
    EXPECT_EQ(window->ImageGraphique->Picture, picture());
}

TEST_F(ObjectOrderTest, RemovingAFillZoneRedrawsAndMarksTheDocument)
{
    IDrawingHost &host = *window;
    const TColor red = RGBColor(220, 0, 0);
    for (auto [x, colour] : {std::pair{-5.0, Green}, std::pair{5.0, red}}) {
        auto zone = std::make_unique<TFillZoneObject>(&host, host.GraphBitmap());
        zone->SetDomain(-10, 10, -5, 5);
        zone->SetStartPoint(x, 2.5);
        zone->SetBkgStyle(bksColor);
        zone->SetBrushStyle(mbsSolid);
        zone->SetStyleColor(colour);
        tables().FillZoneObjects.push_back(std::move(zone));
    }
    window->Redraw();
    TFillZoneObject *second = tables().FillZoneObjects[1].get();
    ASSERT_EQ(PixelColour(picture(), 100, 75), Green);
    ASSERT_EQ(PixelColour(picture(), 300, 75), red);
    modified.count = 0;
    window->GraphPick.FillZoneIndex = 0;
    window->TBItemSupprFillZoneObject->trigger();
    ASSERT_EQ(tables().FillZoneObjects.size(), 1u);
    EXPECT_EQ(tables().FillZoneObjects[0].get(), second);
    EXPECT_EQ(modified.count, 1);
    EXPECT_NE(PixelColour(picture(), 100, 75), Green);
    EXPECT_EQ(PixelColour(picture(), 300, 75), red);
    // The pick went with its zone: the item does nothing more.
    EXPECT_EQ(window->GraphPick.FillZoneIndex, -1);
    window->TBItemSupprFillZoneObjectClick();
    EXPECT_EQ(tables().FillZoneObjects.size(), 1u);
    EXPECT_EQ(modified.count, 1);
}

// Pixels other than the background in the box of columns x0..x1 and rows y0..y1.
int inkIn(const QImage &picture, TColor background, int x0, int y0, int x1, int y1)
{
    int n = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            n += PixelColour(picture, x, y) != background ? 1 : 0;
    return n;
}

TEST_F(ObjectOrderTest, ANewFunctionDropsTheObjectsNotKept)
{
    // Depths 1 to 6 across the upper half; the text of depth 2, the line of depth 3 and the
    // shape of depth 6 are not kept, nor the first of two fill zones.
    TBaseGraphObject *shape1 = add('b', 1);
    auto *text2 = static_cast<TTextObject *>(add('t', 2));
    auto *line3 = static_cast<TArrowObject *>(add('a', 3));
    TBaseGraphObject *group4 = add('g', 4);
    auto *text5 = static_cast<TTextObject *>(add('t', 5));
    auto *shape6 = static_cast<TBitMapObject *>(add('b', 6));
    text2->BHandled = false;
    line3->BHandled = false;
    shape6->BHandled = false;
    IDrawingHost &host = *window;
    for (double x : {-7.5, 7.5}) {
        auto zone = std::make_unique<TFillZoneObject>(&host, host.GraphBitmap());
        zone->SetDomain(-10, 10, -5, 5);
        zone->SetStartPoint(x, -2.5);
        zone->SetBkgStyle(bksColor);
        zone->SetBrushStyle(mbsSolid);
        zone->SetStyleColor(Green);
        tables().FillZoneObjects.push_back(std::move(zone));
    }
    tables().FillZoneObjects[0]->BHandled = false;
    TFillZoneObject *keptZone = tables().FillZoneObjects[1].get();
    // The shape of depth 6 was being built point by point.
    shape6->StartCreatingFreePolygon = true;
    window->CreatingFreePolygon = true;
    window->InsertedObject = shape6;
    window->GraphPick.ShapeIndex = 2;
    window->Redraw();
    const TColor back = window->Core.Graph.GraphBackColor;
    // The boxes of the text of depth 2, the line and the shape of depth 6 hold ink, the lower
    // left quarter is green.
    ASSERT_GT(inkIn(picture(), back, 78, 85, 100, 105), 0);
    ASSERT_GT(inkIn(picture(), back, 118, 58, 142, 122), 0);
    ASSERT_GT(inkIn(picture(), back, 238, 58, 262, 122), 0);
    ASSERT_EQ(PixelColour(picture(), 50, 225), Green);
    ASSERT_EQ(PixelColour(picture(), 350, 225), Green);

    // A line that draws an object adds it and drops nothing.
    type(window, QStringLiteral("ligne_graph(8;4;9;4)"));
    ASSERT_EQ(tables().ArrowObjects.size(), 2u);
    EXPECT_EQ(tables().TextObjects.size(), 2u);
    EXPECT_EQ(tables().FillZoneObjects.size(), 2u);
    tables().ArrowObjects.back()->BHandled = false;

    // A function replaces the graph: what is not kept goes, the rest keeps its order and closes
    // up its depths.
    modified.count = 0;
    type(window, QStringLiteral("-4"));
    ASSERT_EQ(window->Core.Functions.FunctionCount(), 1);
    EXPECT_EQ(tables().TextObjects.size(), 1u);
    EXPECT_EQ(tables().TextObjects[0].get(), text5);
    EXPECT_TRUE(tables().ArrowObjects.empty());
    ASSERT_EQ(tables().BitMapObjects.size(), 1u);
    EXPECT_EQ(tables().BitMapObjects[0].get(), shape1);
    ASSERT_EQ(tables().GroupObjects.size(), 1u);
    ASSERT_EQ(tables().FillZoneObjects.size(), 1u);
    EXPECT_EQ(tables().FillZoneObjects[0].get(), keptZone);
    EXPECT_EQ(shape1->IZProf, 1);
    EXPECT_EQ(group4->IZProf, 2);
    EXPECT_EQ(text5->IZProf, 3);
    EXPECT_EQ(tables().TabBaseGraphObject.size(), 3u);
    EXPECT_EQ(window->MaxObjectLevel(), 3);
    EXPECT_FALSE(window->CreatingFreePolygon);
    EXPECT_EQ(window->InsertedObject, nullptr);
    EXPECT_EQ(window->GraphPick.ShapeIndex, -1);
    EXPECT_GT(modified.count, 0);
    // The picture and the screen show it: the boxes of what went are empty, the kept shape is
    // still drawn, and the kept zone alone is filled.
    EXPECT_EQ(inkIn(picture(), back, 78, 85, 100, 105), 0);
    EXPECT_EQ(inkIn(picture(), back, 118, 58, 142, 122), 0);
    EXPECT_EQ(inkIn(picture(), back, 238, 58, 262, 122), 0);
    EXPECT_GT(inkIn(picture(), back, 38, 58, 62, 122), 0);
    EXPECT_NE(PixelColour(picture(), 50, 225), Green);
    EXPECT_EQ(PixelColour(picture(), 350, 225), Green);
    EXPECT_EQ(window->ImageGraphique->Picture, picture());

    // Adding functions keeps every object.
    text5->BHandled = false;
    window->BModeSuperpo = true;
    type(window, QStringLiteral("-3"));
    EXPECT_EQ(window->Core.Functions.FunctionCount(), 2);
    EXPECT_EQ(tables().TextObjects.size(), 1u);
    window->BModeSuperpo = false;
}

TEST_F(ObjectOrderTest, SmallGraphCommands)
{
    // ClearGraphBZone: the flags only.
    window->GraphPick.Flags.fill(true);
    window->GraphPick.TextIndex = 3;
    window->ClearGraphBZone();
    for (bool f : window->GraphPick.Flags)
        EXPECT_FALSE(f);
    EXPECT_EQ(window->GraphPick.TextIndex, 3);

    // The double-click: from the image, and not while a free shape is being built.
    struct Case {
        bool fromImage, building, skip;
    };
    for (const Case &c : {Case{true, false, true}, Case{true, true, false}, Case{false, false, false}}) {
        window->SkipNextMouseDown = false;
        window->CreatingFreePolygon = c.building;
        window->ImageGraphiqueDblClick(c.fromImage ? static_cast<QObject *>(window->ImageGraphique)
                                                   : static_cast<QObject *>(window),
                                       100, 100);
        EXPECT_EQ(window->SkipNextMouseDown, c.skip);
    }
    window->CreatingFreePolygon = false;
}

TEST_F(ObjectOrderTest, TheFrameItemsRedrawOnlyWhenTheyChangeIt)
{
    // The x axis runs along row 150.
    auto axisShown = [this] { return PixelColour(picture(), 60, 150) != clWhite; };
    ASSERT_TRUE(axisShown());
    struct Case {
        QAction *item;
        bool shown, redrawn;
    };
    const Case cases[] = {{window->TBItemNotShowRepere, false, true},
                          {window->TBItemNotShowRepere, false, false},
                          {window->TBItemShowRepere, true, true},
                          {window->TBItemShowRepere, true, false}};
    int marks = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item->text().toStdString());
        const int64_t redraws = window->Core.RedrawsStarted;
        c.item->trigger();
        EXPECT_EQ(window->Core.Graph.BShowRepere, c.shown);
        EXPECT_EQ(window->TBItemShowRepere->isChecked(), c.shown);
        EXPECT_EQ(window->TBItemNotShowRepere->isChecked(), !c.shown);
        EXPECT_EQ(window->Core.RedrawsStarted - redraws, c.redrawn ? 1 : 0);
        EXPECT_EQ(axisShown(), c.shown);
        marks += c.redrawn ? 1 : 0;
        EXPECT_EQ(modified.count, marks);
    }
}

TEST_F(ObjectOrderTest, TheKeyReceiverSelectsTheGraphAndItsExitUnselectsAll)
{
    TBaseGraphObject *shape = add('b', 1);
    window->Redraw();
    const QImage plain = picture().copy();

    // Focused: the graph is selected and framed by one redraw.
    int64_t redraws = window->Core.RedrawsStarted;
    window->SetEditKeyReceiverFocused();
    EXPECT_TRUE(window->GraphSelected());
    EXPECT_EQ(window->focusWidget(), window->EditKeyReceiver);
    EXPECT_EQ(window->Core.RedrawsStarted - redraws, 1);
    int changed = 0;
    for (int y = 0; y < 301; ++y)
        for (int x = 0; x < 401; ++x)
            if (picture().pixel(x, y) != plain.pixel(x, y)) {
                ++changed;
                EXPECT_TRUE(x == 0 || y == 0 || x == 400 || y == 300) << x << " " << y;
                EXPECT_EQ(picture().pixel(x, y) & 0xFFFFFFu, ~plain.pixel(x, y) & 0xFFFFFFu);
            }
    // Two pixels in four along each side: rows 0, 1, 4, 5 ... 300 (151) on the left and right,
    // columns 0, 1, 4, 5 ... 400 (201) on the top and bottom; the four corners, on two sides,
    // are inverted once and show.
    EXPECT_EQ(changed, 2 * 151 + 2 * 201 - 4);
    for (auto [x, y] : {std::pair{0, 0}, std::pair{400, 0}, std::pair{0, 300}, std::pair{400, 300}})
        EXPECT_NE(picture().pixel(x, y), plain.pixel(x, y)) << x << "," << y;
    EXPECT_NE(picture().pixel(0, 1), plain.pixel(0, 1));
    EXPECT_EQ(picture().pixel(0, 2), plain.pixel(0, 2));
    EXPECT_EQ(window->ImageGraphique->Picture, picture());
    // Every later redraw frames it again; a second focus does not redraw.
    window->RedrawObjects();
    EXPECT_NE(picture().pixel(200, 0), plain.pixel(200, 0));
    redraws = window->Core.RedrawsStarted;
    window->SetEditKeyReceiverFocused();
    EXPECT_EQ(window->Core.RedrawsStarted, redraws);

    // Keys typed never change its text.
    QTest::keyClicks(window->EditKeyReceiver, QStringLiteral("ab1"));
    for (Qt::Key k : {Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Left, Qt::Key_End})
        QTest::keyClick(window->EditKeyReceiver, k);
    QTest::keyClick(window->EditKeyReceiver, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(window->EditKeyReceiver, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(window->EditKeyReceiver->text(), QStringLiteral("*.*"));
    EXPECT_FALSE(window->EditKeyReceiver->hasSelectedText());

    // A menu or another window taking the focus keeps the selection; another control of the
    // window ends it: objects, rubber band and frame.
    isSelect(shape) = true;
    auto band = std::make_unique<TSelectObject>(window, window->GraphBitmap());
    band->IsSelect = true;
    tables().SelectObject = std::move(band);
    for (Qt::FocusReason reason : {Qt::PopupFocusReason, Qt::ActiveWindowFocusReason}) {
        QFocusEvent out(QEvent::FocusOut, reason);
        QCoreApplication::sendEvent(window->EditKeyReceiver, &out);
        EXPECT_TRUE(window->GraphSelected());
        EXPECT_TRUE(isSelect(shape));
    }
    redraws = window->Core.RedrawsStarted;
    QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(window->EditKeyReceiver, &out);
    EXPECT_FALSE(window->GraphSelected());
    EXPECT_FALSE(isSelect(shape));
    EXPECT_EQ(tables().SelectObject, nullptr);
    EXPECT_EQ(tables().TabBaseGraphObject.size(), 1u);
    EXPECT_EQ(window->Core.RedrawsStarted - redraws, 1);
    EXPECT_EQ(picture(), plain);
    // Nothing left to unselect: no redraw.
    window->UnSelectGraph();
    EXPECT_EQ(window->Core.RedrawsStarted - redraws, 1);
}

// The user clicks into the function editor after the graph: the selection ends there.
TEST_F(ObjectOrderTest, ClickingTheEditorUnselectsTheGraph)
{
    TBaseGraphObject *shape = add('b', 1);
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    isSelect(shape) = true;
    window->SetEditKeyReceiverFocused();
    ASSERT_TRUE(window->EditKeyReceiver->hasFocus());
    QTest::mouseClick(window->RichEditFonction->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(window->RichEditFonction->hasFocus());
    EXPECT_FALSE(window->GraphSelected());
    EXPECT_FALSE(isSelect(shape));
}

} // namespace
