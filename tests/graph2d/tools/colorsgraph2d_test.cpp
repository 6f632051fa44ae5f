// The tool window "Couleurs et épaisseurs": its reload, the background (plain or a fill object),
// the axes shown with their colours and widths, "Fonction(s)...", and the clone's own window.
// Offscreen; menus are opened by their aboutToShow and their items triggered.
#include "controls/colors/colorpalettemenu.h"
#include "controls/colors/colorscontainer.h"
#include "controls/widgets/modalform.h"
#include "controls/colors/mycolordialog.h"
#include "controls/popups/toolbaritem.h"
#include "drawing/bitmap/bitmapobject.h"
#include "drawing/objects/objecttables.h"
#include "graph2d/tools/colorsgraph2d.h"
#include "graph2d/tools/optiontools2d.h"
#include "graphwidgets/fills/texturedialog.h"
#include "graph2dfixture.h"
#include "language/compiled/cfcompositehost.h"

#include <QCheckBox>
#include <QDockWidget>
#include <QMenu>
#include <QToolButton>

#include <memory>

using namespace jorvane;

namespace {

// A fill chooser that answers for the user with the choice given.
struct AnsweringFillChooser final : IFillChooser {
    std::function<void(TFillChoice &)> edit;
    bool Execute(TFillChoice &choice) override
    {
        edit(choice);
        return true;
    }
};

class ColorsGraphTest : public Graph2DWindowFixture {
protected:
    void SetUp() override
    {
        ColorsContainer() = TColorsContainer();
        // Before the window: its tool-window items are enabled only when the windows exist.
        InstallOptionTools2D();
        Graph2DWindowFixture::SetUp();
        SetCFcompositeHost(&modified);
    }
    void TearDown() override
    {
        if (TFGraphiques *clone = FGraphiquesClone())
            delete clone;
        SetCFcompositeHost(nullptr);
        SetFillChooserFactory({});
        setModalFormRunner({});
        SetOptionToolFactory({});
        SetGraphAxisPopupFactory({});
        Graph2DWindowFixture::TearDown();
        ColorsContainer() = TColorsContainer();
    }
    // The colours tool window of w, shown through its menu item.
    static TFColorsGraph *tool(TFGraphiques *w)
    {
        if (!w->OptionToolWindows[otkColors])
            w->TBItemColorsGraph->trigger();
        auto *t = dynamic_cast<TFColorsGraph *>(w->OptionToolWindows[otkColors].get());
        EXPECT_NE(t, nullptr);
        return t;
    }
    static void open(QToolButton *button)
    {
        ASSERT_NE(button, nullptr);
        ASSERT_NE(button->menu(), nullptr);
        emit button->menu()->aboutToShow();
    }
    static QAction *swatch(TFColorsGraph *t, TColor c)
    {
        for (QAction *a : t->ColorPalette->SwatchItems())
            if (TColorPaletteMenu::ItemColor(a) == c)
                return a;
        ADD_FAILURE() << "no swatch for " << std::hex << c;
        return nullptr;
    }
    static int checkedSwatches(TFColorsGraph *t)
    {
        int n = 0;
        for (QAction *a : t->ColorPalette->SwatchItems())
            n += a->isChecked() ? 1 : 0;
        return n;
    }
    static QImage iconPicture(const QToolButton *b) { return b->icon().pixmap(12, 12).toImage(); }
    // Pixels of colour c on row y of the graph.
    int rowCount(int y, TColor c) const
    {
        const QImage &img = window->Core.Plot.GraphBitmap;
        int n = 0;
        for (int x = 0; x < img.width(); ++x)
            n += PixelColour(img, x, y) == c ? 1 : 0;
        return n;
    }
    // Rows holding more than half a row of colour c.
    std::vector<int> rowsOf(TColor c) const
    {
        std::vector<int> rows;
        for (int y = 0; y < window->Core.Plot.GraphBitmap.height(); ++y)
            if (rowCount(y, c) > window->Core.Plot.GraphBitmap.width() / 2)
                rows.push_back(y);
        return rows;
    }
    void answerFills(std::function<void(TFillChoice &)> edit)
    {
        SetFillChooserFactory([edit] {
            auto c = std::make_unique<AnsweringFillChooser>();
            c->edit = edit;
            return std::unique_ptr<IFillChooser>(std::move(c));
        });
    }
    ModifiedCounter modified;
};

} // namespace

TEST_F(ColorsGraphTest, TheWindowIsDockedLeftWithItsControlsAndClosesThroughTheToggle)
{
    TFColorsGraph *t = tool(window);
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->ToolWindowVisible());
    EXPECT_EQ(window->dockWidgetArea(t->TBToolWindowColorsGraph), Qt::LeftDockWidgetArea);
    EXPECT_EQ(t->TBToolWindowColorsGraph->windowTitle(), QStringLiteral("Couleurs et épaisseurs"));
    // Its design's size, wider as its captions ask.
    EXPECT_EQ(t->PanelColorsGraph->height(), 106);
    EXPECT_GE(t->PanelColorsGraph->width(), 137);
    EXPECT_EQ(t->CheckBoxBAxeX->text(), QStringLiteral("Axe X ?"));
    EXPECT_EQ(t->CheckBoxBAxeY->text(), QStringLiteral("Axe Y ?"));
    EXPECT_EQ(t->TBSubmenuItemFunctions->text(), QStringLiteral("Fonction(s)..."));
    EXPECT_TRUE(window->TBItemColorsGraph->isChecked());
    EXPECT_TRUE(window->TBItemToolsColorsGraph_2->isChecked());

    t->TBToolWindowColorsGraph->close();
    EXPECT_FALSE(t->ToolWindowVisible());
    EXPECT_FALSE(window->TBItemColorsGraph->isChecked());
    EXPECT_FALSE(window->TBItemToolsColorsGraph_2->isChecked());
    // The same instance comes back.
    window->TBItemToolsColorsGraph_2->trigger();
    EXPECT_EQ(tool(window), t);
    EXPECT_TRUE(t->ToolWindowVisible());
}

TEST_F(ColorsGraphTest, AReloadWritesNothingDrawsNothingAndRebuildsOnlyWhenThePaletteMoved)
{
    TFColorsGraph *t = tool(window);
    ASSERT_NE(t, nullptr);
    TGraphState2D &g = window->Core.Graph;

    // Every swatch already matches: no menu is made again, nothing is drawn or marked modified.
    t->AllRefresh();
    const QAction *first = t->ColorPalette->SwatchItems().value(0);
    const int64_t redraws = window->Core.RedrawsStarted;
    const int marks = modified.count;
    t->AllRefresh();
    t->AllRefresh();
    EXPECT_EQ(t->ColorPalette->SwatchItems().value(0), first);
    EXPECT_EQ(window->Core.RedrawsStarted, redraws);
    EXPECT_EQ(modified.count, marks);

    // The window changed behind the tool window's back (as a document does): the boxes follow
    // without writing back or drawing, and a colour new to the palette is offered and shown.
    const TColor orange = RGBColor(255, 128, 0);
    g.BAxeX = false;
    g.GraphAxeYColor = orange;
    t->AllRefresh();
    EXPECT_FALSE(t->CheckBoxBAxeX->isChecked());
    EXPECT_FALSE(g.BAxeX);
    EXPECT_FALSE(t->TBSubmenuItemGraphAxeXColor->isEnabled());
    EXPECT_FALSE(t->TBSubmenuItemAxeXThickness->isEnabled());
    EXPECT_TRUE(t->TBSubmenuItemGraphAxeYColor->isEnabled());
    EXPECT_EQ(window->Core.RedrawsStarted, redraws);
    EXPECT_EQ(modified.count, marks);
    EXPECT_TRUE(ColorsContainer().Colors.contains(orange));
    EXPECT_EQ(PixelColour(iconPicture(t->TBSubmenuItemGraphAxeYColor), 6, 6), orange);
    QAction *recent = swatch(t, orange);
    ASSERT_NE(recent, nullptr);
    EXPECT_EQ(recent->toolTip(), QStringLiteral("RVB=(255, 128, 0)"));
    // Rebuilt once for that colour, then left alone again.
    first = t->ColorPalette->SwatchItems().value(0);
    t->AllRefresh();
    EXPECT_EQ(t->ColorPalette->SwatchItems().value(0), first);

    // A full redraw refreshes the tool window as well, without a second redraw.
    g.BAxeX = true;
    window->bmpDrawing();
    EXPECT_TRUE(t->CheckBoxBAxeX->isChecked());
    EXPECT_EQ(window->Core.RedrawsStarted, redraws + 1);
}

TEST_F(ColorsGraphTest, UntickingAnAxisRedrawsWithoutItAndDisablesItsMenus)
{
    TFColorsGraph *t = tool(window);
    ASSERT_NE(t, nullptr);
    TGraphState2D &g = window->Core.Graph;
    const TColor axis = RGBColor(200, 0, 100);
    g.SetGraphAxeXColor(axis);
    window->RedrawObjects();
    const std::vector<int> rows = rowsOf(axis);
    ASSERT_EQ(rows.size(), size_t(g.AxeXThickness));

    const int64_t redraws = window->Core.RedrawsStarted;
    QTest::mouseClick(t->CheckBoxBAxeX, Qt::LeftButton);
    EXPECT_FALSE(g.BAxeX);
    EXPECT_TRUE(g.BAxeY);
    EXPECT_EQ(window->Core.RedrawsStarted, redraws + 1);
    EXPECT_EQ(rowCount(rows.front(), axis), 0);
    EXPECT_FALSE(t->TBSubmenuItemGraphAxeXColor->isEnabled());
    EXPECT_FALSE(t->TBSubmenuItemAxeXThickness->isEnabled());
    EXPECT_TRUE(t->TBSubmenuItemAxeYThickness->isEnabled());

    QTest::mouseClick(t->CheckBoxBAxeX, Qt::LeftButton);
    EXPECT_TRUE(g.BAxeX);
    EXPECT_TRUE(t->TBSubmenuItemGraphAxeXColor->isEnabled());
    EXPECT_EQ(rowsOf(axis), rows);
}

// A line of the entry that shows or hides an axis, or the grid, and the setters behind it leave
// the tool window and the grid's items as the window's own items do.
TEST_F(ColorsGraphTest, TheAxisAndGridCommandsOfTheEntryAreFollowed)
{
    TFColorsGraph *t = tool(window);
    ASSERT_NE(t, nullptr);
    TGraphState2D &g = window->Core.Graph;
    struct Step {
        const char *line;
        bool axisX, axisY;
    };
    for (const Step &s : {Step{"axex_graph", false, true}, Step{"axey_graph", false, false},
                          Step{"axex_graph", true, false}, Step{"axey_graph", true, true}}) {
        type(window, QString::fromLatin1(s.line));
        ASSERT_EQ(g.BAxeX, s.axisX) << s.line;
        ASSERT_EQ(g.BAxeY, s.axisY) << s.line;
        EXPECT_EQ(t->CheckBoxBAxeX->isChecked(), s.axisX) << s.line;
        EXPECT_EQ(t->CheckBoxBAxeY->isChecked(), s.axisY) << s.line;
        EXPECT_EQ(t->TBSubmenuItemGraphAxeXColor->isEnabled(), s.axisX) << s.line;
        EXPECT_EQ(t->TBSubmenuItemAxeYThickness->isEnabled(), s.axisY) << s.line;
    }
    // The setters themselves, with no redraw after them: the tool window and the items follow.
    const int64_t redraws = window->Core.RedrawsStarted;
    g.SetBAxeY(false);
    EXPECT_FALSE(t->CheckBoxBAxeY->isChecked());
    EXPECT_FALSE(t->TBSubmenuItemAxeYThickness->isEnabled());
    g.SetBAxeY(true);
    EXPECT_TRUE(t->CheckBoxBAxeY->isChecked());
    g.SetBGrid(true);
    EXPECT_TRUE(window->TBItemGrilleStatusBarreGraphique->isChecked());
    EXPECT_TRUE(window->TBSubmenuItemGridColor->menuAction()->isEnabled());
    g.SetBGrid(false);
    EXPECT_EQ(window->Core.RedrawsStarted, redraws);
    ASSERT_FALSE(g.BGrid);
    for (bool on : {true, false}) {
        type(window, QStringLiteral("grille_graph"));
        ASSERT_EQ(g.BGrid, on);
        EXPECT_EQ(window->TBItemGrilleStatusBarreGraphique->isChecked(), on);
        EXPECT_EQ(window->TBSubmenuItemGrilleToolsGraphique_2->isChecked(), on);
        for (QMenu *m : {window->TBSubmenuItemGridColor, window->TBSubmenuItemStyle, window->TBSubmenuItemGrilleWidth})
            EXPECT_EQ(m->menuAction()->isEnabled(), on) << m->objectName().toStdString();
    }
}

TEST_F(ColorsGraphTest, AxisColourAndWidthMenus)
{
    TFColorsGraph *t = tool(window);
    ASSERT_NE(t, nullptr);
    TGraphState2D &g = window->Core.Graph;

    // Widths: nine items, the present one ticked; a pick draws the axis that many pixels thick.
    g.SetAxeXThickness(3);
    open(t->TBSubmenuItemAxeXThickness);
    const QList<QAction *> widths = t->TBSubmenuItemThickness->actions();
    ASSERT_EQ(widths.size(), 9);
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(widths[k]->isChecked(), k == 2) << k;
    EXPECT_EQ(widths.front()->toolTip(), QStringLiteral("1 pt"));
    EXPECT_EQ(widths.back()->toolTip(), QStringLiteral("9 pts"));
    widths[4]->trigger();
    EXPECT_EQ(g.AxeXThickness, 5);
    EXPECT_EQ(g.AxeYThickness, 1);
    EXPECT_EQ(rowsOf(g.GraphAxeXColor).size(), 5u);
    open(t->TBSubmenuItemAxeYThickness);
    EXPECT_TRUE(widths[0]->isChecked());
    EXPECT_FALSE(widths[4]->isChecked());

    // Colours: the y axis takes a swatch, the x axis keeps its colour; the menu lacks the fills.
    const TColor red = RGBColor(255, 0, 0);
    open(t->TBSubmenuItemGraphAxeYColor);
    EXPECT_FALSE(t->ColorPalette->FillsItem()->isVisible());
    const TColor xBefore = g.GraphAxeXColor;
    QAction *item = swatch(t, red);
    ASSERT_NE(item, nullptr);
    item->trigger();
    EXPECT_EQ(g.GraphAxeYColor, red);
    EXPECT_EQ(g.GraphAxeXColor, xBefore);
    EXPECT_EQ(PixelColour(iconPicture(t->TBSubmenuItemGraphAxeYColor), 6, 6), red);
    // The y axis is a column of the picture: one full column is red now.
    const QImage &img = window->Core.Plot.GraphBitmap;
    int redColumns = 0;
    for (int x = 0; x < img.width(); ++x) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            n += PixelColour(img, x, y) == red ? 1 : 0;
        redColumns += n > img.height() / 2 ? 1 : 0;
    }
    EXPECT_EQ(redColumns, 1);

    // "Autres couleurs...": a cancelled chooser keeps the colour, a confirmed one takes it and
    // joins the palette.
    const TColor chosen = RGBColor(11, 22, 33);
    bool confirm = false;
    TColor offered = 0;
    setModalFormRunner([&](TModalForm &form) {
        if (auto *box = dynamic_cast<TMyColorBox *>(&form)) {
            offered = box->OldColor;
            box->ChosenColor = chosen;
        }
        return int(confirm ? mrOk : mrCancel);
    });
    open(t->TBSubmenuItemGraphAxeXColor);
    t->ColorPalette->OtherColorsItem()->trigger();
    EXPECT_EQ(offered, xBefore);
    EXPECT_EQ(g.GraphAxeXColor, xBefore);
    confirm = true;
    open(t->TBSubmenuItemGraphAxeXColor);
    t->ColorPalette->OtherColorsItem()->trigger();
    EXPECT_EQ(g.GraphAxeXColor, chosen);
    EXPECT_EQ(g.GraphAxeYColor, red);
    EXPECT_TRUE(ColorsContainer().Colors.contains(chosen));
    EXPECT_EQ(PixelColour(iconPicture(t->TBSubmenuItemGraphAxeXColor), 6, 6), chosen);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    open(t->TBSubmenuItemGraphAxeXColor);
    ASSERT_NE(swatch(t, chosen), nullptr);
    EXPECT_TRUE(swatch(t, chosen)->isChecked());
    EXPECT_EQ(checkedSwatches(t), 1);
}

TEST_F(ColorsGraphTest, BackgroundPlainOrFilled)
{
    TFColorsGraph *t = tool(window);
    ASSERT_NE(t, nullptr);
    TGraphState2D &g = window->Core.Graph;
    auto &shapes = window->ObjectTables().BitMapObjects;
    // Another shape is there first: the background goes before it.
    {
        IDrawingHost &host = *window;
        auto box = std::make_unique<TBitMapObject>(&host, host.GraphBitmap(), botRectangle);
        box->SetWorldWindow(g.XMin, g.XMax, g.YMin, g.YMax);
        box->SetWorldRect(1, 2, 2, 1);
        shapes.push_back(std::move(box));
        window->Core.Objects().UpdateTabBaseGraphObject(g.XMin, g.XMax, g.YMin, g.YMax);
    }
    ASSERT_EQ(shapes.size(), 1u);
    window->MakeTToolBarColors();
    t->MakeTToolBarColors();

    // The background menu offers the fills; a gradient makes the background object.
    open(t->TBSubmenuItemBkgColor);
    ASSERT_NE(t->ColorPalette->FillsItem(), nullptr);
    EXPECT_TRUE(t->ColorPalette->FillsItem()->isVisible());
    answerFills([](TFillChoice &c) {
        c.BBkgColor = true;
        c.BkgStyle = bksGradient;
        c.GradStartColor = RGBColor(255, 0, 0);
        c.GradEndColor = RGBColor(0, 0, 255);
    });
    t->MakeTToolBarColors();
    open(t->TBSubmenuItemBkgColor);
    ASSERT_TRUE(t->ColorPalette->FillsItem()->isEnabled());
    t->ColorPalette->FillsItem()->trigger();
    ASSERT_EQ(shapes.size(), 2u);
    EXPECT_EQ(shapes[0]->BitMapObjectType, botGraphBackground);
    EXPECT_EQ(shapes[0]->IZProf, -1);
    EXPECT_EQ(shapes[1]->BitMapObjectType, botRectangle);
    // The menu ticks "Dégradés, ..." and no swatch; the button shows the fill's preview.
    open(t->TBSubmenuItemBkgColor);
    EXPECT_TRUE(t->ColorPalette->FillsItem()->isChecked());
    EXPECT_FALSE(t->ColorPalette->OtherColorsItem()->isChecked());
    EXPECT_EQ(checkedSwatches(t), 0);
    const QImage preview = window->TBImageListAutresCouleurs.value(1);
    ASSERT_FALSE(preview.isNull());
    for (QPoint p : {QPoint(1, 1), QPoint(6, 6), QPoint(10, 10)})
        EXPECT_EQ(PixelColour(iconPicture(t->TBSubmenuItemBkgColor), p.x(), p.y()), PixelColour(preview, p.x(), p.y()));
    EXPECT_NE(PixelColour(preview, 6, 1), PixelColour(preview, 6, 10)); // a gradient, not a plain colour
    // The axis menus never show the fills.
    open(t->TBSubmenuItemGraphAxeXColor);
    EXPECT_FALSE(t->ColorPalette->FillsItem()->isVisible());

    // A swatch removes the object (the other shape stays) and paints the plain colour.
    const TColor yellow = RGBColor(255, 255, 0);
    open(t->TBSubmenuItemBkgColor);
    QAction *item = swatch(t, yellow);
    ASSERT_NE(item, nullptr);
    item->trigger();
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0]->BitMapObjectType, botRectangle);
    EXPECT_EQ(g.GraphBackColor, yellow);
    EXPECT_EQ(PixelColour(window->Core.Plot.GraphBitmap, 3, 3), yellow);
    EXPECT_FALSE(t->ColorPalette->FillsItem()->isChecked());
    EXPECT_EQ(PixelColour(iconPicture(t->TBSubmenuItemBkgColor), 6, 6), yellow);

    // A hatch keeps an object; a solid fill leaves none and becomes the background colour.
    answerFills([](TFillChoice &c) {
        c.BBkgColor = true;
        c.BkgStyle = bksColor;
        c.BrushStyle = mbsCross;
        c.BrushColor = RGBColor(255, 255, 255);
        c.PatternColor = RGBColor(0, 0, 0);
    });
    t->TBItemDegradesTexturesClick();
    ASSERT_EQ(shapes.size(), 2u);
    EXPECT_EQ(shapes[0]->BitMapObjectType, botGraphBackground);
    constexpr TColor cream = RGBColor(255, 255, 153);
    answerFills([](TFillChoice &c) {
        c.BBkgColor = true;
        c.BkgStyle = bksColor;
        c.BrushStyle = mbsSolid;
        c.PatternColor = cream;
    });
    t->TBItemDegradesTexturesClick();
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0]->BitMapObjectType, botRectangle);
    EXPECT_EQ(g.GraphBackColor, cream);
    EXPECT_EQ(PixelColour(window->Core.Plot.GraphBitmap, 3, 3), cream);
    EXPECT_EQ(PixelColour(iconPicture(t->TBSubmenuItemBkgColor), 6, 6), cream);
}

TEST_F(ColorsGraphTest, FunctionsItemFollowsTheFunctionsAndShowsTheWindowsFunctionMenu)
{
    TFColorsGraph *t = tool(window);
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(t->TBSubmenuItemFunctions->isEnabled());
    type(window, QStringLiteral("x^2"));
    ASSERT_EQ(window->Core.Functions.FunctionCount(), 1);
    EXPECT_TRUE(t->TBSubmenuItemFunctions->isEnabled());
    window->EditorPopupPoint = QPoint(5, 5);
    open(t->TBSubmenuItemFunctions);
    EXPECT_EQ(window->EditorPopupPoint, QPoint(-32000, -32000));
    EXPECT_EQ(t->TBSubmenuItemFunctions->menu()->actions(), window->TBSubmenuItemFunctions->actions());
    EXPECT_FALSE(t->TBSubmenuItemFunctions->menu()->actions().isEmpty());

    window->TBItemEffacerEntreesToutesClick();
    EXPECT_EQ(window->Core.Functions.FunctionCount(), 0);
    EXPECT_FALSE(t->TBSubmenuItemFunctions->isEnabled());
}

TEST_F(ColorsGraphTest, TheClonesWindowChangesOnlyTheClone)
{
    window->cmdClone_Click();
    TFGraphiques *clone = FGraphiquesClone();
    ASSERT_NE(clone, nullptr);
    clone->SetImageSize(321, 241);
    TFColorsGraph *mine = tool(window);
    TFColorsGraph *theirs = tool(clone);
    ASSERT_NE(mine, nullptr);
    ASSERT_NE(theirs, nullptr);
    ASSERT_NE(mine, theirs);
    EXPECT_EQ(theirs->Graph, clone);
    EXPECT_EQ(clone->dockWidgetArea(theirs->TBToolWindowColorsGraph), Qt::LeftDockWidgetArea);

    const TColor mainBack = window->Core.Graph.GraphBackColor;
    QTest::mouseClick(theirs->CheckBoxBAxeY, Qt::LeftButton);
    EXPECT_FALSE(clone->Core.Graph.BAxeY);
    EXPECT_TRUE(window->Core.Graph.BAxeY);
    EXPECT_TRUE(mine->CheckBoxBAxeY->isChecked());
    const TColor green = RGBColor(0, 128, 0);
    open(theirs->TBSubmenuItemBkgColor);
    QAction *item = swatch(theirs, green);
    ASSERT_NE(item, nullptr);
    item->trigger();
    EXPECT_EQ(clone->Core.Graph.GraphBackColor, green);
    EXPECT_EQ(window->Core.Graph.GraphBackColor, mainBack);
    EXPECT_EQ(PixelColour(iconPicture(mine->TBSubmenuItemBkgColor), 6, 6), ColorToRGBValue(mainBack));
}
