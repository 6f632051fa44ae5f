// The colour, width, point-size and graduation lists of the 3D window: their items and
// pictures, the ticks and targets the places that show them set, the changes a click makes
// through the setters (drawn again from the cache, with no evaluation), "Autres couleurs",
// the grids and the fineness edits of a function.
#include "graph3dfixture.h"
#include "window3dfixture.h"

#include "controls/colors/colorpalettemenu.h"
#include "controls/colors/colorscontainer.h"
#include "controls/widgets/modalform.h"
#include "controls/colors/mycolordialog.h"
#include "controls/popups/toolbaritem.h"
#include "platform/qtcolor.h"

#include <QAction>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMenu>
#include <QWidgetAction>

namespace jorvane {
namespace {

class ColourMenus3DTest : public Colour3DFixture {
protected:
    // A submenu of the function menu of function 1 by name, opened.
    static QMenu *open(QMenu *parent, const char *name)
    {
        for (QAction *a : parent->actions())
            if (a->objectName() == QLatin1String(name) && a->menu()) {
                emit a->menu()->aboutToShow();
                return a->menu();
            }
        return nullptr;
    }
    static QMenu *functionMenu(Window3D &w)
    {
        emit w->TBItemToolsColorsGraph->aboutToShow();
        QMenu *m = w->TBSubmenuItemFunctions->actions().value(0) ? w->TBSubmenuItemFunctions->actions()[0]->menu() : nullptr;
        if (m)
            emit m->aboutToShow();
        return m;
    }
    static QAction *swatchOf(Window3D &w, TColor c)
    {
        for (QAction *s : w->ColorPalette->SwatchItems())
            if (TColorPaletteMenu::ItemColor(s) == c)
                return s;
        return nullptr;
    }
    static int tickedWidth(QMenu *list)
    {
        int found = 0;
        for (QAction *a : list->actions())
            if (a->isChecked())
                found = found ? -1 : ItemImageIndex(a) + 1;
        return found;
    }
};

TEST_F(ColourMenus3DTest, TheListsHoldThePaletteTheWidthsThePointSizesAndThePatterns)
{
    ColorsContainer().AddColor(RGBColor(10, 20, 30));
    Window3D w;
    const QList<QAction *> &grid = w->ColorPalette->GridItems();
    // Five rows of eight, a separator, the recent colour, then "Autres couleurs...".
    ASSERT_GE(grid.size(), 46);
    for (int row = 0; row < 5; ++row) {
        EXPECT_TRUE(ItemIsNothing(grid[row * 9 + 8])) << row;
        EXPECT_FALSE(ItemIsNothing(grid[row * 9 + 7])) << row;
    }
    EXPECT_TRUE(grid[45]->isSeparator());
    EXPECT_EQ(TColorPaletteMenu::ItemColor(grid[46]), RGBColor(10, 20, 30));
    EXPECT_EQ(grid[46]->toolTip(), QStringLiteral("RVB=(10, 20, 30)"));
    QAction *others = w->ColorPalette->OtherColorsItem();
    EXPECT_EQ(others->text(), QStringLiteral("       Autres couleurs...   "));
    // A colour of no swatch ticks nothing, not even "Autres couleurs...", which a swatch's
    // colour does not tick either.
    QAction target;
    target.setObjectName(QStringLiteral("TBSubmenuItemBkgColor"));
    w->TBToolBarColorsBeforePopup(&target, RGBColor(1, 2, 3));
    for (QAction *s : w->ColorPalette->SwatchItems())
        EXPECT_FALSE(s->isChecked());
    EXPECT_FALSE(others->isChecked());
    w->TBToolBarColorsBeforePopup(&target, clBlack);
    EXPECT_TRUE(swatchOf(w, clBlack)->isChecked());
    EXPECT_FALSE(others->isChecked());
    EXPECT_EQ(w->CurrentFunctionItem, &target);

    EXPECT_EQ(w->TBSubmenuItemThickness->actions().size(), 9);
    EXPECT_EQ(w->TBSubmenuItemPointsThickness->actions().size(), 12);
    EXPECT_EQ(w->TBSubmenuItemGrad->actions().size(), 4);
    // A width picture n: rows m - (n - 1) div 2 .. m + n div 2 from width("9 pts") + 5 to W - 2.
    QFont font(QStringLiteral("MS Sans Serif"), 8);
    font.setStyleHint(QFont::SansSerif);
    const int start = QFontMetrics(font).horizontalAdvance(QStringLiteral("9 pts")) + 5;
    for (int n : {1, 4, 9}) {
        const QImage &img = w->TBImageListEpaisseurs[n - 1];
        ASSERT_EQ(img.size(), QSize(100, 12));
        const int m = 6;
        for (int y = 0; y < 12; ++y)
            for (int x = start - 1; x < 100; ++x) {
                const bool line = y >= m - (n - 1) / 2 && y <= m + n / 2 && x >= start && x <= 98;
                EXPECT_EQ(PixelToColor(img.pixel(x, y)) == clBlack, line) << n << " " << x << "," << y;
            }
    }
    // A point picture n: an n × n block against the right edge.
    const QImage &point = w->TBImageListPointsEpaisseurs[2];
    ASSERT_EQ(point.size(), QSize(46, 15));
    for (int y = 5; y < 10; ++y)
        for (int x = 40; x < 46; ++x)
            EXPECT_EQ(PixelToColor(point.pixel(x, y)) == clBlack, y >= 6 && y <= 8 && x >= 43) << x << "," << y;
}

TEST_F(ColourMenus3DTest, AFunctionsShowItemsTakeColoursAndWidthsAndTurnTheirModeOn)
{
    Window3D w;
    w.size(120, 90);
    w.type(QStringLiteral("x*y"));
    CFcomposite &f = *w->Functions.Functions[0];
    f.SetShowMode(1);
    const std::int64_t evaluated = w.evaluations();
    const std::int64_t redraws = w->RedrawsStarted;
    QMenu *fn = functionMenu(w);
    ASSERT_NE(fn, nullptr);
    // The wire frame: a colour turns it on beside the surface.
    QMenu *wire = open(fn, "subitemwireframe");
    ASSERT_NE(wire, nullptr);
    EXPECT_EQ(w->CurrentFunctionItem, wire->menuAction());
    QAction *red = swatchOf(w, clRed);
    ASSERT_NE(red, nullptr);
    int before = modified.Count;
    red->trigger();
    EXPECT_EQ(TColor(f.WireFrameColor), clRed);
    EXPECT_EQ(f.ShowMode, 3);
    EXPECT_GT(modified.Count, before);
    // Widths of 2.5 and 3.5 tick the 2- and 4-pixel items; a click sets the width.
    for (auto [width, item] : {std::pair{2.5f, 2}, std::pair{3.5f, 4}}) {
        f.SetWireFrameWidth(width);
        fn = functionMenu(w);
        open(fn, "subitemwireframe");
        EXPECT_EQ(tickedWidth(w->TBSubmenuItemThickness), item) << width;
    }
    w->TBSubmenuItemThickness->actions()[5]->trigger();
    EXPECT_EQ(f.WireFrameWidth, 6.0f);
    // The points: colour and size, turned on.
    fn = functionMenu(w);
    QMenu *points = open(fn, "subitempoints");
    ASSERT_NE(points, nullptr);
    swatchOf(w, clBlue)->trigger();
    EXPECT_EQ(TColor(f.PointsColor3D), clBlue);
    EXPECT_EQ(f.ShowMode, 7);
    fn = functionMenu(w);
    open(fn, "subitempoints");
    w->TBSubmenuItemPointsThickness->actions()[2]->trigger();
    EXPECT_EQ(f.PointsSize3D, 3.0f);
    // Every change was drawn again from the cache.
    EXPECT_EQ(w.evaluations(), evaluated);
    EXPECT_GE(w->RedrawsStarted, redraws + 4);
}

TEST_F(ColourMenus3DTest, AxesGridsAndGraduationsChangeThroughTheirSetters)
{
    Window3D w;
    w.size(120, 90);
    TGraph3DState &p = w->Params;
    // A hidden X axis given the colour it has: shown, and the work marked.
    p.SetAxeXVisible(false);
    QMenu *axis = w->TBSubmenuItemAxeColThick[0];
    emit axis->aboutToShow();
    EXPECT_EQ(w->CurrentFunctionItem->objectName(), QStringLiteral("TBSubmenuItemColorAxeXColThick"));
    EXPECT_EQ(w->ThicknessSubmenuTarget->objectName(), QStringLiteral("TBSubmenuItemEpaisseurAxeXColThick"));
    int before = modified.Count;
    swatchOf(w, p.Axes[0].Color)->trigger();
    EXPECT_TRUE(p.Axes[0].Visible);
    EXPECT_GT(modified.Count, before);
    emit axis->aboutToShow();
    w->TBSubmenuItemThickness->actions()[2]->trigger();
    EXPECT_EQ(p.Axes[0].Thick, 3);
    // Hidden Z graduations given a colour from the graph's menu: shown, and the work marked.
    QAction marks;
    marks.setObjectName(QStringLiteral("TBSubmenuItemReperesAxeZColor"));
    p.SetGradAxeZVisible(false);
    w->TBSubmenuItemCOLXXXPopup(&marks);
    before = modified.Count;
    swatchOf(w, p.GradAxes[2].Color)->trigger();
    EXPECT_TRUE(p.GradAxes[2].Visible);
    EXPECT_GT(modified.Count, before);
    // The grid XY's width is GridZThick; the grid YZ's is GridXThick.
    QMenu *xy = w->TBSubmenuItemGrilleToolsGraphique[2];
    EXPECT_EQ(xy->title(), QStringLiteral("Grille XY"));
    QMenu *width = open(xy, "TBSubmenuItemGrilleXYWidth");
    ASSERT_NE(width, nullptr);
    w->TBSubmenuItemThickness->actions()[3]->trigger();
    EXPECT_EQ(p.Grids[2].Thick, 4);
    EXPECT_EQ(p.Grids[0].Thick, 1);
    // "Grille" shows the grid lying in the plane XY, and ticks its items.
    EXPECT_FALSE(p.Grids[2].Visible);
    w->TBItemGrilleToolsGraphique2[2]->trigger();
    EXPECT_TRUE(p.Grids[2].Visible);
    EXPECT_TRUE(w->TBItemGrilleStatusBarreGraphique[2]->isChecked());
    // Opened, the grid shows its position.
    p.SetGridZPositionAlongPerpAxe(1.25f);
    emit xy->aboutToShow();
    EXPECT_EQ(w->TBEditItemGrillePosition[2]->text(), QStringLiteral("1.25"));
    // The graduations of Y: their pattern ticked, then chosen, shown with it.
    QAction graduation;
    graduation.setObjectName(QStringLiteral("TBSubmenuItemReperesAxeYGraduation"));
    p.SetGradAxeYGradType(1);
    p.SetGradAxeYVisible(false);
    w->TBSubmenuItemGraduationXXXPopup(&graduation);
    EXPECT_TRUE(w->TBItemG[1]->isChecked());
    w->TBItemG[3]->trigger();
    EXPECT_EQ(p.GradAxes[1].GradType, 3);
    EXPECT_TRUE(p.GradAxes[1].Visible);
    EXPECT_TRUE(w->TBItemG[3]->isChecked());
    EXPECT_FALSE(w->TBItemG[1]->isChecked());
}

TEST_F(ColourMenus3DTest, CancelledOtherColoursOnAHiddenAxisShowsItAndAddsItsColour)
{
    Window3D w;
    w.size(120, 90);
    TGraph3DState &p = w->Params;
    const TColor own = RGBColor(1, 2, 3);
    p.SetAxeXColor(own);
    p.SetAxeXVisible(false);
    ColorsContainer() = TColorsContainer(); // the setter gave the palette the colour: taken back
    ASSERT_FALSE(ColorsContainer().Colors.contains(own));
    TColor offered = 0;
    setModalFormRunner([&](TModalForm &form) {
        if (auto *box = dynamic_cast<TMyColorBox *>(&form)) {
            offered = box->OldColor;
            box->ChosenColor = RGBColor(9, 9, 9); // ignored: the user cancels
        }
        return int(mrCancel);
    });
    emit w->TBSubmenuItemAxeColThick[0]->aboutToShow();
    const int before = modified.Count;
    w->ColorPalette->OtherColorsItem()->trigger();
    EXPECT_EQ(offered, own);
    EXPECT_EQ(p.Axes[0].Color, own);
    EXPECT_TRUE(p.Axes[0].Visible);
    EXPECT_GT(modified.Count, before);
    EXPECT_TRUE(ColorsContainer().Colors.contains(own));
    EXPECT_FALSE(w->ColorPalette->OtherColorsItem()->isChecked());
}

TEST_F(ColourMenus3DTest, FinenessEditsTakeRoundedPositiveIntegersAndShowWhatIsInForce)
{
    Window3D w;
    w.size(120, 90);
    w.type(QStringLiteral("x*y"));
    CFcomposite &f = *w->Functions.Functions[0];
    f.SetShowMode(1);
    const std::int64_t evaluated = w.evaluations();
    QMenu *fn = functionMenu(w);
    auto *holder = fn->findChild<QWidgetAction *>(QStringLiteral("EditFinesseModifyX0"));
    ASSERT_NE(holder, nullptr);
    auto *edit = qobject_cast<QLineEdit *>(holder->defaultWidget());
    ASSERT_NE(edit, nullptr);
    EXPECT_FALSE(edit->isReadOnly());
    const struct {
        const char *typed;
        int fineness;
    } cases[] = {{"2,6", 3}, {"2.6", 3}, {"2.5", 2}, {"0", 2}, {"abc", 2}, {"1e10", 2}, {"-4", 2}, {"7+2i", 7}};
    for (const auto &c : cases) {
        edit->setText(QLatin1String(c.typed));
        emit edit->editingFinished();
        EXPECT_EQ(f.WireFrameFinesseX, c.fineness) << c.typed;
        EXPECT_EQ(edit->text(), QString::number(c.fineness)) << c.typed;
    }
    EXPECT_EQ(f.ShowMode, 3);
    // The points along Y.
    auto *points = fn->findChild<QWidgetAction *>(QStringLiteral("EditFinessePointsModifyY0"));
    ASSERT_NE(points, nullptr);
    auto *pointsEdit = qobject_cast<QLineEdit *>(points->defaultWidget());
    pointsEdit->setText(QStringLiteral("4"));
    emit pointsEdit->editingFinished();
    EXPECT_EQ(f.PointsFinesseY, 4);
    EXPECT_EQ(f.ShowMode, 7);
    EXPECT_EQ(w.evaluations(), evaluated);
}

TEST_F(ColourMenus3DTest, TheSceneMenuShowsTheListsForTheBackgroundAxesAndGraduations)
{
    Window3D w;
    w.size(320, 240);
    QMenu *shown = nullptr;
    w->PopupHooks.Exec = [&shown](QMenu *menu, QPoint) { shown = menu; };
    w->FGraphiques_OnMouseDown(Qt::RightButton, 50, 60);
    ASSERT_NE(shown, nullptr);
    auto sub = [](QMenu *menu, const QString &name) -> QMenu * {
        for (QAction *a : menu->actions())
            if (a->objectName() == name && a->menu())
                return a->menu();
        return nullptr;
    };
    TGraph3DState &p = w->Params;
    // Opened, the axis items are ticked as their axes are shown.
    p.SetAxeYVisible(false);
    emit shown->aboutToShow();
    EXPECT_TRUE(sub(shown, QStringLiteral("TBSubmenuItemPopupAxeX"))->menuAction()->isChecked());
    EXPECT_FALSE(sub(shown, QStringLiteral("TBSubmenuItemPopupAxeY"))->menuAction()->isChecked());
    EXPECT_TRUE(sub(shown, QStringLiteral("TBSubmenuItemReperesAxeZ"))->menuAction()->isChecked());
    // The background.
    QMenu *background = sub(shown, QStringLiteral("TBSubmenuItemPopupBkgColor"));
    ASSERT_NE(background, nullptr);
    emit background->aboutToShow();
    EXPECT_TRUE(background->actions().contains(w->ColorPalette->OtherColorsItem()));
    swatchOf(w, clYellow)->trigger();
    EXPECT_EQ(p.GraphBackColor, clYellow);
    EXPECT_EQ(w.pixel(2, 2), clYellow);
    // The Y axis: colour and width.
    QMenu *axis = sub(shown, QStringLiteral("TBSubmenuItemPopupAxeY"));
    ASSERT_NE(axis, nullptr);
    QMenu *colour = sub(axis, QStringLiteral("TBSubmenuItemPopupAxeYCol"));
    ASSERT_NE(colour, nullptr);
    emit colour->aboutToShow();
    swatchOf(w, clGreen)->trigger();
    EXPECT_EQ(p.Axes[1].Color, clGreen);
    EXPECT_TRUE(p.Axes[1].Visible);
    QMenu *width = sub(axis, QStringLiteral("TBSubmenuItemPopupAxeYThickness"));
    emit width->aboutToShow();
    EXPECT_EQ(tickedWidth(w->TBSubmenuItemThickness), p.Axes[1].Thick);
    w->TBSubmenuItemThickness->actions()[1]->trigger();
    EXPECT_EQ(p.Axes[1].Thick, 2);
    // The graduations of Z: their pattern.
    QMenu *marks = sub(shown, QStringLiteral("TBSubmenuItemReperesAxeZ"));
    ASSERT_NE(marks, nullptr);
    QMenu *pattern = sub(marks, QStringLiteral("TBSubmenuItemReperesAxeZGraduation"));
    ASSERT_NE(pattern, nullptr);
    emit pattern->aboutToShow();
    EXPECT_TRUE(w->TBItemG[p.GradAxes[2].GradType]->isChecked());
    w->TBItemG[2]->trigger();
    EXPECT_EQ(p.GradAxes[2].GradType, 2);
}

} // namespace
} // namespace jorvane
