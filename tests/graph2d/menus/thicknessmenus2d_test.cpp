// Width, dash-style, dash-cap, grid and graduation items of the 2D window: their icons, the
// templates and their targets, and the toggles of the axes and graduation marks.
#include "controls/popups/toolbaritem.h"
#include "graph2d/tools/markeditor2d.h"
#include "graph2dfixture.h"
#include "language/compiled/cfcomposite.h"

#include <QMenu>

using namespace jorvane;

namespace {

using ThicknessMenusTest = Graph2DWindowFixture;

// The menu shows its items as it would when opened.
void open(QMenu *menu)
{
    // A null menu is recorded as a failure and nothing is emitted, but ASSERT leaves only this
    // helper: the calling test goes on.
    ASSERT_NE(menu, nullptr);
    emit menu->aboutToShow();
}

// Compares the object name of the parent's direct entries and returns null when none with a menu
// matches, so callers check the result before using it.
QMenu *submenu(QMenu *parent, const char *name)
{
    for (QAction *a : parent->actions())
        if (a->objectName() == QLatin1String(name) && a->menu())
            return a->menu();
    return nullptr;
}

// Returns image indices in menu order, not positions. The two differ in the grid style menu, where
// position 4 carries image 1. An empty result means that nothing is checked.
std::vector<int> checkedItems(QMenu *menu)
{
    std::vector<int> out;
    for (QAction *a : menu->actions())
        if (a->isChecked())
            out.push_back(ItemImageIndex(a));
    return out;
}

TEST_F(ThicknessMenusTest, TemplateIconsShowTheirPatterns)
{
    // Dash runs in pixels: dash (18, 6), dot (3, 3), dash-dot (9, 6, 3, 6).
    const auto row = [](const QImage &img, int y) {
        // Turns one pixel row into text: '#' for exact black, '.' for anything else, so a pattern
        // can be compared as a string.
        std::string s;
        for (int x = 0; x < img.width(); ++x)
            s += PixelColour(img, x, y) == clBlack ? '#' : '.';
        return s;
    };
    ASSERT_EQ(window->TBImageListStyleGrille.size(), 5);
    // 18 + 6 + 11 = 35 pixels: the second dash is cut off by the right edge of the image.
    const std::string dash = std::string(18, '#') + std::string(6, '.') + std::string(11, '#');
    EXPECT_EQ(row(window->TBImageListStyleGrille[0], 3), std::string(35, '#'));
    EXPECT_EQ(row(window->TBImageListStyleGrille[1], 3), dash);
    EXPECT_EQ(row(window->TBImageListStyleGrille[2], 4).substr(0, 9), "###...###");
    // 9 + 6 + 3 + 6 make one period of 24 pixels; the last three are the start of the next dash.
    EXPECT_EQ(row(window->TBImageListStyleGrille[3], 3).substr(0, 27), "#########......###......###");
    ASSERT_EQ(window->TBImageListLineStyle.size(), 7);
    EXPECT_EQ(row(window->TBImageListLineStyle[1], 3).substr(0, 6), "#.#.#.");
    // The line styles keep at index 4 the same dash pattern that the grid styles keep at index 1.
    EXPECT_EQ(row(window->TBImageListLineStyle[4], 4), dash);
    // The lists are joined so that one check covers the 7 + 5 images.
    for (const QImage &img : window->TBImageListLineStyle + window->TBImageListStyleGrille)
        EXPECT_EQ(img.size(), QSize(35, 8));
    ASSERT_EQ(window->TBImageListEndLineStyle.size(), 3);
    for (const QImage &img : window->TBImageListEndLineStyle)
        EXPECT_EQ(img.size(), QSize(36, 10));
    // Graduation types: the minor marks of halves, fifths and tenths between x = 2 and 32.
    ASSERT_EQ(window->TBImageListGraduations.size(), 4);
    // Dividing an interval into n parts takes n - 1 inner marks: halves give 1, fifths 4, tenths
    // 9. Type 0 has none.
    const int minors[4] = {0, 1, 4, 9};
    for (int t = 0; t < 4; ++t) {
        const QImage &img = window->TBImageListGraduations[t];
        EXPECT_EQ(img.size(), QSize(35, 8));
        int marks = 0;
        // The loop runs from 3 to 31, leaving out the marks at both ends. Each black pixel counts
        // as one mark, so the marks must be one pixel wide on this row.
        for (int x = 3; x < 32; ++x)
            marks += PixelColour(img, x, 3) == clBlack;
        EXPECT_EQ(marks, minors[t]) << t;
    }
    ASSERT_EQ(window->TBImageListEpaisseurs.size(), 9);
    EXPECT_EQ(window->TBImageListEpaisseurs[0].size(), QSize(100, 12));
}

TEST_F(ThicknessMenusTest, AxisAndGraduationIconsTakeTheirColours)
{
    TGraphState2D &g = window->Core.Graph;
    g.GraphAxeXColor = clRed;
    g.AxeXThickness = 3;
    g.GraphAxeYColor = clWhite;
    g.AxeYThickness = 1;
    // The icons are drawn from the state as it is at this call, so colours and widths have to be
    // set before it.
    window->MakeTToolBarAxesColThick();
    ASSERT_EQ(window->TBImageListColThickFunc.size(), 2);
    // The x axis comes first, then the y axis. These are references into the list, so the list
    // must not be rebuilt while they are in use.
    const QImage &x = window->TBImageListColThickFunc[0];
    const QImage &y = window->TBImageListColThickFunc[1];
    EXPECT_EQ(x.size(), QSize(12, 12));
    for (int col = 0; col < 12; ++col) {
        // Width 3 is centred on row 6 and fills rows 5 to 7, which leaves row 8 as ground.
        EXPECT_EQ(PixelColour(x, col, 5), clRed);
        EXPECT_EQ(PixelColour(x, col, 7), clRed);
        EXPECT_EQ(PixelColour(x, col, 8), clWhite);
        // Width 1 fills row 6 only. A white line gets a fuchsia ground, because it could not be
        // seen on the white one used for the red line.
        EXPECT_EQ(PixelColour(y, col, 6), clWhite);
        EXPECT_EQ(PixelColour(y, col, 5), clFuchsia);
    }

    g.LabelXColor = clGreen;
    g.LabelYColor = clWhite;
    QList<QImage> list;
    window->MakeTBImageListReperes(list);
    ASSERT_EQ(list.size(), 2);
    // (2, 5) - (10, 5), (2, 5) - (2, 8), (9, 5) - (9, 8), end points left out.
    for (int px = 0; px < 12; ++px)
        for (int py = 0; py < 12; ++py) {
            // The shape is a bracket: a bar on row 5 from column 2 to 9, with legs down to row 7
            // at both ends. Row 8 stays clear since the line's end point is not drawn.
            const bool mark = (py == 5 && px >= 2 && px <= 9) || ((px == 2 || px == 9) && py >= 5 && py <= 7);
            EXPECT_EQ(PixelColour(list[0], px, py), mark ? clGreen : clWhite) << px << "," << py;
            EXPECT_EQ(PixelColour(list[1], px, py), mark ? clWhite : clFuchsia) << px << "," << py;
        }
}

// ---------------------------------------------------------------- templates and targets

TEST_F(ThicknessMenusTest, WidthTemplateChecksTheCurrentWidthOnly)
{
    QMenu *t = window->TBSubmenuItemThickness;
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->actions().size(), 9);
    for (int k = 0; k < 9; ++k) {
        // Position, tag and image index agree in this template, and item k stands for width k + 1.
        EXPECT_EQ(ItemTag(t->actions()[k]), k);
        EXPECT_EQ(ItemImageIndex(t->actions()[k]), k);
    }
    TGraphState2D &g = window->Core.Graph;
    const struct {
        int Width;
        // Width w checks item w - 1, so 9 gives item 8. Widths 10, 12 and 0 fall outside 1 to 9
        // and must leave every item unchecked, not the nearest one.
        std::vector<int> Checked;
    } cases[] = {{1, {0}}, {9, {8}}, {10, {}}, {12, {}}, {0, {}}};
    for (const auto &c : cases) {
        g.AxeXThickness = c.Width;
        // The checks are refreshed on opening, so each case opens the menu again after changing
        // the width.
        open(window->TBSubmenuItemPopupAxeXThickness);
        EXPECT_EQ(checkedItems(window->TBSubmenuItemPopupAxeXThickness), c.Checked) << c.Width;
        // Opening also records which item a later click on the shared widths will act on.
        EXPECT_EQ(window->ThicknessTargetItem, window->TBSubmenuItemPopupAxeXThickness->menuAction());
    }
}

TEST_F(ThicknessMenusTest, AWidthForAnAxisOrMarksSwitchesThemOn)
{
    TGraphState2D &g = window->Core.Graph;
    QMenu *colThickX = submenu(window->TBItemToolsColorsGraph, "TBSubmenuItemAxeXColThick");
    QMenu *colThickY = submenu(window->TBItemToolsColorsGraph, "TBSubmenuItemAxeYColThick");
    ASSERT_NE(colThickX, nullptr);
    ASSERT_NE(colThickY, nullptr);
    QMenu *widthX = submenu(colThickX, "TBSubmenuItemEpaisseurAxeXColThick");
    QMenu *widthY = submenu(colThickY, "TBSubmenuItemEpaisseurAxeYColThick");
    // The cases hold pointers into the window's live state, so one loop can prepare and check
    // every field. The grid has no switch here and its pointer is null.
    const struct {
        QMenu *Item;
        int32_t *Width;
        bool *Shown; // null: no switch
    } cases[] = {
        {window->TBSubmenuItemPopupAxeXThickness, &g.AxeXThickness, &g.BAxeX},
        {window->TBSubmenuItemPopupAxeYThickness, &g.AxeYThickness, &g.BAxeY},
        {window->TBSubmenuItemReperesAxeXThickness, &g.LabelXThickness, &g.BLabelX},
        {window->TBSubmenuItemReperesAxeYThickness, &g.LabelYThickness, &g.BLabelY},
        {widthX, &g.AxeXThickness, &g.BAxeX},
        {widthY, &g.AxeYThickness, &g.BAxeY},
        {window->TBSubmenuItemGrilleWidth, &g.GridWidth, nullptr},
    };
    int k = 0;
    for (const auto &c : cases) {
        ASSERT_NE(c.Item, nullptr) << k;
        *c.Width = 1;
        // Switched off first, so that finding it on afterwards can only come from the click.
        if (c.Shown)
            *c.Shown = false;
        // The width items are shared, so each case must open its own menu first; otherwise the
        // click would go to the target of the case before.
        open(c.Item);
        ASSERT_EQ(c.Item->actions().size(), 9);
        // Only an increase is required below, as the number of redraws per click is not part of
        // the rule.
        const int64_t redraws = window->Core.RedrawsStarted;
        // Item 4 stands for width 5.
        c.Item->actions()[4]->trigger();
        EXPECT_EQ(*c.Width, 5) << k;
        if (c.Shown) {
            EXPECT_TRUE(*c.Shown) << k;
        }
        EXPECT_GT(window->Core.RedrawsStarted, redraws) << k;
        // The template checks the width just chosen.
        EXPECT_EQ(checkedItems(c.Item), std::vector<int>{4}) << k;
        ++k;
    }
    // The axis icons follow the new width.
    g.GraphAxeXColor = clRed;
    open(widthX);
    widthX->actions()[2]->trigger(); // width 3
    EXPECT_EQ(g.AxeXThickness, 3);
    // The axis icons are read from the end of the list, x at size - 2 and y last, which holds
    // whether or not other icons come before them.
    const QImage &icon = window->TBImageListColThickFunc[window->TBImageListColThickFunc.size() - 2];
    // Width 3 covers rows 5 to 7, so row 5 is red and row 4 is still ground.
    EXPECT_EQ(PixelColour(icon, 0, 5), clRed);
    EXPECT_EQ(PixelColour(icon, 0, 4), clWhite);
}

TEST_F(ThicknessMenusTest, ChoicesForAFunctionDrawnAsPointsAddTheLine)
{
    type(window, QStringLiteral("sin(x)"));
    ASSERT_EQ(window->Core.Functions.FunctionCount(), 1);
    CFcomposite &f = *window->Core.Functions.Functions[0];
    // The function's item of the menus: Tag 1.
    QAction item(window);
    // Tags count from 1, so this action names Functions[0].
    SetItemTag(&item, 1);
    const struct {
        const char *Name;
        QMenu *Template;
        // Prepare makes the function the template's target and Value reads the field back. Both
        // are lambdas because each case has its own opening method and its own field.
        std::function<void()> Prepare;
        std::function<int()> Value;
        // Index is the item clicked, Expected the value it must give. Widths are shifted by one
        // (item 2 gives 3), while style and cap take the index itself.
        int Index, Expected;
    } cases[] = {
        {"width", window->TBSubmenuItemThickness, [&] { window->TBSubmenuItemEPAISSXXXPopup(&item); },
         [&] { return int(f.Width); }, 2, 3},
        {"style", window->TBSubmenuItemLineStyle, [&] { window->TBSubmenuItemSTYLEXXXPopup(&item); },
         [&] { return int(f.LineStyle); }, 4, 4},
        {"cap", window->TBSubmenuItemDashCap, [&] { window->TBSubmenuItemDASHCAPXXXPopup(&item); },
         [&] { return int(f.DashCap); }, 2, 2},
    };
    for (const auto &c : cases) {
        // Mode 1 is the only one expected to change: it becomes 2, which adds the line to the
        // points. Modes 0 and 2 must come through the click as they were.
        for (uint8_t mode : {uint8_t(1), uint8_t(0), uint8_t(2)}) {
            f.PenMode = mode;
            // Starts from a style other than the expected 4, so the style case cannot pass without
            // its click taking effect.
            f.LineStyle = 3;
            c.Prepare();
            c.Template->actions()[c.Index]->trigger();
            EXPECT_EQ(c.Value(), c.Expected) << c.Name;
            EXPECT_EQ(int(f.PenMode), mode == 1 ? 2 : mode) << c.Name << " " << int(mode);
        }
    }
    // The width opening checks the function's width.
    f.Width = 7;
    // Width 7 is shown by item 6.
    window->TBSubmenuItemEPAISSXXXPopup(&item);
    EXPECT_EQ(checkedItems(window->TBSubmenuItemThickness), std::vector<int>{6});
    // A tag beyond the functions names none: nothing changes.
    QAction stray(window);
    // Only one function is drawn, so tag 2 has no match. This opening must clear both the check
    // and the earlier target: the click on width 1 below would otherwise turn 7 into 1.
    SetItemTag(&stray, 2);
    window->TBSubmenuItemEPAISSXXXPopup(&stray);
    EXPECT_EQ(checkedItems(window->TBSubmenuItemThickness), std::vector<int>{});
    window->TBSubmenuItemThickness->actions()[0]->trigger();
    EXPECT_EQ(f.Width, 7);
}

TEST_F(ThicknessMenusTest, AGraduationTypeActsOnTheSubmenuThatOpened)
{
    TGraphState2D &g = window->Core.Graph;
    g.GraduationsXType = 1;
    g.GraduationsYType = 0;
    g.BLabelX = g.BLabelY = false;
    // A new window has no graduation target, which the next step depends on.
    ASSERT_EQ(window->GraduationTargetItem, nullptr);
    // No graduation submenu opened yet: nothing changes, the graph is redrawn.
    const int64_t redraws = window->Core.RedrawsStarted;
    window->TBItemG[3]->trigger();
    EXPECT_EQ(g.GraduationsXType, 1);
    EXPECT_EQ(g.GraduationsYType, 0);
    EXPECT_FALSE(g.BLabelX || g.BLabelY);
    EXPECT_GT(window->Core.RedrawsStarted, redraws);

    // Opening the x submenu checks its current type and makes it the target of the shared type
    // items.
    open(window->TBSubmenuItemReperesAxeXGraduation);
    EXPECT_EQ(checkedItems(window->TBSubmenuItemReperesAxeXGraduation), std::vector<int>{1});
    window->TBItemG[2]->trigger();
    EXPECT_EQ(g.GraduationsXType, 2);
    // Choosing a type also switches the marks of that axis on, while the other axis keeps both its
    // type and its switch.
    EXPECT_TRUE(g.BLabelX);
    EXPECT_EQ(g.GraduationsYType, 0);
    EXPECT_FALSE(g.BLabelY);

    // The target moves to the y axis here. The same shared items now change y, and x must stay at
    // the type 2 chosen before.
    open(window->TBSubmenuItemReperesAxeYGraduation);
    EXPECT_EQ(checkedItems(window->TBSubmenuItemReperesAxeYGraduation), std::vector<int>{0});
    window->TBItemG[3]->trigger();
    EXPECT_EQ(g.GraduationsYType, 3);
    EXPECT_TRUE(g.BLabelY);
    EXPECT_EQ(g.GraduationsXType, 2);
}

TEST_F(ThicknessMenusTest, GridSubmenuHoldsColourWidthStylesAndTheToggle)
{
    QMenu *grid = window->TBSubmenuItemGrilleToolsGraphique;
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->title(), QStringLiteral("Grille"));
    EXPECT_EQ(grid->menuAction()->toolTip(),
              QStringLiteral("Tracer la grille / définir la couleur l'épaisseur et le type des lignes de la grille"));
    EXPECT_TRUE(window->TBItemToolsColorsGraph->actions().contains(grid->menuAction()));
    QStringList names;
    for (QAction *a : grid->actions())
        names << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
    EXPECT_EQ(names, QStringList({"TBSubmenuItemGridColor", "TBSubmenuItemGrilleWidth", "TBSubmenuItemStyle", "-",
                                  "TBSubmenuItemGrilleToolsGraphique_2"}));
    std::vector<int> order;
    for (QAction *a : window->TBSubmenuItemStyle->actions())
        order.push_back(ItemImageIndex(a));
    // After the first item the styles run backwards: position p shows style 5 - p. That is why the
    // click on position 4 further down gives style 1.
    EXPECT_EQ(order, (std::vector<int>{0, 4, 3, 2, 1}));

    TGraphState2D &g = window->Core.Graph;
    g.GridStyle = 3;
    g.BGrid = false;
    // Opening the grid menu brings the style check and the enabled states into line with the
    // fields just set by hand.
    open(grid);
    EXPECT_EQ(checkedItems(window->TBSubmenuItemStyle), std::vector<int>{3});
    // Colour, width and style wait for the grid.
    EXPECT_FALSE(window->TBSubmenuItemGridColor->menuAction()->isEnabled());
    EXPECT_FALSE(window->TBSubmenuItemStyle->menuAction()->isEnabled());
    window->TBSubmenuItemGrilleToolsGraphique_2->trigger();
    EXPECT_TRUE(g.BGrid);
    // Opened again because the enabled states are brought up to date when the menu opens.
    open(grid);
    EXPECT_TRUE(window->TBSubmenuItemGrilleWidth->menuAction()->isEnabled());
    window->TBSubmenuItemStyle->actions()[4]->trigger(); // style 1
    EXPECT_EQ(g.GridStyle, 1);
    // The check follows the click at once, with no new opening in between.
    EXPECT_EQ(checkedItems(window->TBSubmenuItemStyle), std::vector<int>{1});

    // The graph popup shows the same submenu through a link.
    QMenu *popupGrid = submenu(window->TBSubmenuItemPopup, "TBSubmenuItemPopupGrille");
    ASSERT_NE(popupGrid, nullptr);
    g.GridStyle = 4;
    open(popupGrid);
    // Both menus hold the very same actions, not copies, so opening either one brings the shared
    // style check up to date.
    EXPECT_EQ(popupGrid->actions(), grid->actions());
    EXPECT_EQ(checkedItems(window->TBSubmenuItemStyle), std::vector<int>{4});
}

TEST_F(ThicknessMenusTest, TogglesSwitchAxesAndMarks)
{
    TGraphState2D &g = window->Core.Graph;
    QMenu *colThickY = submenu(window->TBItemToolsColorsGraph, "TBSubmenuItemAxeYColThick");
    ASSERT_NE(colThickY, nullptr);
    EXPECT_EQ(colThickY->menuAction()->toolTip(),
              QStringLiteral("Définir la couleur et l'épaisseur de l'axe des ordonnées"));
    // The sub-items of the tool bar's axis items: colour, width, then the toggle.
    ASSERT_GE(colThickY->actions().size(), 4);
    EXPECT_EQ(colThickY->actions()[0]->objectName(), QStringLiteral("TBSubmenuItemColorAxeYColThick"));
    EXPECT_EQ(colThickY->actions()[1]->objectName(), QStringLiteral("TBSubmenuItemEpaisseurAxeYColThick"));
    EXPECT_EQ(ItemTag(colThickY->actions()[1]), 0);
    // The last entry is the same action that the graph popup uses, so triggering it from either
    // place flips the same switch.
    EXPECT_EQ(colThickY->actions().last(), window->TBItemPopupAxeYToggle);

    ASSERT_TRUE(g.BAxeY);
    colThickY->actions().last()->trigger();
    EXPECT_FALSE(g.BAxeY);
    EXPECT_TRUE(g.BAxeX);
    // Opening the popup refreshes its checks from the state; the x axis must still be shown as on.
    open(window->TBSubmenuItemPopup);
    EXPECT_FALSE(window->TBSubmenuItemPopupAxeY->menuAction()->isChecked());
    EXPECT_FALSE(window->TBItemPopupAxeYToggle->isChecked());
    EXPECT_TRUE(window->TBSubmenuItemPopupAxeX->menuAction()->isChecked());
    window->TBItemPopupAxeYToggle->trigger();
    EXPECT_TRUE(g.BAxeY);
    // Read without another opening: the toggle itself updates the tool bar item.
    EXPECT_TRUE(colThickY->menuAction()->isChecked());

    // Graduation marks, from "Graduations, étiquettes" (a link to the popup's submenu).
    open(window->TBItemToolsLabelsGraph);
    QMenu *gradX = window->TBSubmenuItemGraduationsX;
    ASSERT_NE(gradX, nullptr);
    EXPECT_TRUE(gradX->menuAction()->isChecked());
    open(gradX);
    // The link shows the popup submenu's own actions, so the last one is again the toggle for the
    // x marks.
    EXPECT_EQ(gradX->actions(), window->TBSubmenuItemReperesAxeX->actions());
    // No mark-length editor is installed in this test, so the length item stays hidden.
    EXPECT_FALSE(window->TBItemLabelXHeight->isVisible());
    gradX->actions().last()->trigger();
    EXPECT_FALSE(g.BLabelX);
    // The check goes off on the link and on the popup's own submenu together, while the y marks
    // remain on.
    EXPECT_FALSE(gradX->menuAction()->isChecked());
    EXPECT_FALSE(window->TBSubmenuItemReperesAxeX->menuAction()->isChecked());
    EXPECT_TRUE(g.BLabelY);
    window->TBItemReperesAxeXToggle->trigger();
    EXPECT_TRUE(g.BLabelX);
}

TEST_F(ThicknessMenusTest, OpeningGraduationsEtiquettesPreparesTheMarkItems)
{
    TGraphState2D &g = window->Core.Graph;
    g.LabelXColor = clRed;
    g.LabelYThickness = 6;
    g.GraduationsYType = 3;
    g.BLabelY = false;
    open(window->TBItemToolsLabelsGraph);
    // The items point into the list of mark icons, x at 0 and y at 1.
    EXPECT_EQ(ItemImageIndex(window->TBSubmenuItemGraduationsX->menuAction()), 0);
    EXPECT_EQ(ItemImageIndex(window->TBSubmenuItemGraduationsY->menuAction()), 1);
    ASSERT_EQ(window->TBImageListReperes.size(), 2);
    // Pixel (5, 5) lies on the bar of the bracket, so it shows the colour of the x marks.
    EXPECT_EQ(PixelColour(window->TBImageListReperes[0], 5, 5), clRed);
    EXPECT_FALSE(window->TBSubmenuItemGraduationsY->menuAction()->isChecked());
    // The y items were prepared last: their width and type are checked and a click acts on them.
    EXPECT_EQ(checkedItems(window->TBSubmenuItemThickness), std::vector<int>{5});
    EXPECT_EQ(checkedItems(window->TBSubmenuItemGrad), std::vector<int>{3});
    // No y submenu is opened before this click. Opening the outer menu has already set the target,
    // so item 1 gives the y marks width 2 and switches them on.
    window->TBSubmenuItemThickness->actions()[1]->trigger();
    EXPECT_EQ(g.LabelYThickness, 2);
    EXPECT_TRUE(g.BLabelY);
    window->TBItemG[1]->trigger();
    EXPECT_EQ(g.GraduationsYType, 1);
}

// Records each call as the style it was made for and the point it was shown at. The list belongs
// to the test and is held by reference, so it must outlive every editor.
class FakeMarkEditor : public IMarkLengthEditor {
public:
    explicit FakeMarkEditor(std::vector<std::pair<int, QPoint>> &calls, TPopupWindowStyle style)
        : calls_(calls), style_(style)
    {
    }
    void Popup(QPoint at) override { calls_.emplace_back(int(style_), at); }

private:
    std::vector<std::pair<int, QPoint>> &calls_;
    TPopupWindowStyle style_;
};

TEST_F(ThicknessMenusTest, MarkLengthItemsNeedTheEditor)
{
    ASSERT_NE(window->TBItemLabelXHeight, nullptr);
    // With no editor factory the length items exist but cannot be chosen.
    EXPECT_FALSE(window->TBItemLabelXHeight->isEnabled());
    EXPECT_FALSE(window->TBItemLabelYWidth->isEnabled());
    EXPECT_TRUE(window->TBSubmenuItemReperesAxeX->actions().contains(window->TBItemLabelXHeight));
    EXPECT_TRUE(window->TBSubmenuItemReperesAxeY->actions().contains(window->TBSubmenuItemDeltaY->menuAction()));

    std::vector<std::pair<int, QPoint>> calls;
    SetMarkLengthEditorFactory([&calls](TFGraphiques &, TPopupWindowStyle style) {
        return std::make_unique<FakeMarkEditor>(calls, style);
    });
    // Set before the items are triggered, because the editor is shown at this point.
    window->MenuScreenPoint = TPoint{120, 85};
    // The length items are enabled when the popup opens, so it is opened after the factory is
    // installed.
    open(window->TBSubmenuItemPopup);
    EXPECT_TRUE(window->TBItemLabelXHeight->isEnabled());
    EXPECT_TRUE(window->TBItemLabelXHeight->isVisible());
    // The y item is triggered before the x item so that the order of the records tells the two
    // styles apart.
    window->TBItemLabelYWidth->trigger();
    window->TBItemLabelXHeight->trigger();
    // The factory refers to the local list, so it is removed before the ASSERT below, which could
    // leave the test early.
    SetMarkLengthEditorFactory(nullptr);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].first, int(pwsLabelAxeY));
    EXPECT_EQ(calls[1].first, int(pwsLabelAxeX));
    EXPECT_EQ(calls[1].second, QPoint(120, 85));
}

} // namespace
