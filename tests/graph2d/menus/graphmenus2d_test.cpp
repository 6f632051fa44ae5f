// The 2D window's graph menus working together: the palette reached through a function's
// submenu and through the grid submenu, the order of "Couleurs, épaisseurs", the parameters
// item reaching the multi-constant dialog, and the per-function table-file items reaching the
// writers. Menus are opened by their aboutToShow and items clicked by trigger().
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include <vector>

#include "common/canvas/colors.h"
#include "controls/colors/colorpalettemenu.h"
#include "controls/popups/toolbaritem.h"
#include "graph2d/window/companions2d.h"
#include "graphwidgets/tables/tabledialogs.h"
#include "graph2dfixture.h"
#include "language/compiled/cfcomposite.h"
#include "language/entry/memorise.h"
#include "language/optable/operatorrename.h"

using namespace jorvane;

namespace {

// Every test starts in superposed mode, so a second typed expression joins the first instead of
// replacing it. The helpers find menus and actions again on each call, because opening a menu may
// rebuild what lies under it.
class GraphMenusTest : public Graph2DWindowFixture {
protected:
    void SetUp() override
    {
        Graph2DWindowFixture::SetUp();
        window->cmdModeSuperpo_OnClick();
    }
    void TearDown() override
    {
        // The factory and the writers live outside the window, and the tests install lambdas that
        // capture their own locals by reference. They are cleared here so that no later test calls
        // into variables that are gone.
        SetMultiConstantDialogFactory({});
        functionTableWriters() = {};
        Graph2DWindowFixture::TearDown();
    }
    // k counts from 1, as the item tags do: fn(2) is Functions[1]. It must lie between 1 and the
    // number of functions, since no bound is checked.
    CFcomposite &fn(int k) { return *window->Core.Functions.Functions[size_t(k - 1)]; }
    // Matches the object name of the action, not of its menu, and looks only at direct entries. An
    // entry with the right name but no menu is passed over, and null means nothing was found.
    static QMenu *submenu(QMenu *menu, const QString &name)
    {
        for (QAction *a : menu->actions())
            if (a->objectName() == name && a->menu())
                return a->menu();
        return nullptr;
    }
    static QMenu *functionItem(QMenu *container, int k)
    {
        // The tag alone is not enough: the menu must also have the container as its parent, so a
        // submenu merely linked in from elsewhere is not taken for a function's item.
        for (QAction *a : container->actions())
            if (a->menu() && ItemTag(a) == k && a->menu()->parent() == container)
                return a->menu();
        return nullptr;
    }
    // The swatch of a colour in the window's palette.
    QAction *swatch(TColor colour)
    {
        // The one palette serves functions and grid alike, so a swatch carries no target of its
        // own. Which object it colours depends on the colour item opened last before the click.
        for (QAction *a : window->ColorPalette->SwatchItems())
            if (TColorPaletteMenu::ItemColor(a) == colour)
                return a;
        return nullptr;
    }
    // Opens "Couleurs, épaisseurs", then "Fonctions": the menus of the functions drawn now.
    void openFunctions()
    {
        // The outer menu is opened first, as a user would. Function items found before this call
        // must not be used after it.
        emit window->TBItemToolsColorsGraph->aboutToShow();
        emit window->TBSubmenuItemFunctions->aboutToShow();
    }
};

TEST_F(GraphMenusTest, TheColourToolBarMenuListsBackgroundFunctionsThenTheAxes)
{
    type(window, QStringLiteral("x^2"));
    openFunctions();
    std::vector<QString> names;
    for (QAction *a : window->TBItemToolsColorsGraph->actions())
        names.push_back(a->objectName());
    const auto at = [&](const char *name) {
        // Gives the position of a name, or names.size() when it is absent.
        return std::find(names.begin(), names.end(), QString::fromLatin1(name)) - names.begin();
    };
    // This bound covers all four names. Each one below must come strictly before the next, and a
    // missing name would give names.size(), which is not less than the position of a name that is
    // present.
    ASSERT_LT(at("TBSubmenuItemAxeYColThick"), qsizetype(names.size()));
    EXPECT_LT(at("TBSubmenuItemBkgColor"), at("TBSubmenuItemFunctions"));
    EXPECT_LT(at("TBSubmenuItemFunctions"), at("TBSubmenuItemAxeXColThick"));
    EXPECT_LT(at("TBSubmenuItemAxeXColThick"), at("TBSubmenuItemAxeYColThick"));
    EXPECT_TRUE(window->TBSubmenuItemFunctions->isEnabled());
    EXPECT_NE(functionItem(window->TBSubmenuItemFunctions, 1), nullptr);
}

TEST_F(GraphMenusTest, MenuIconsShowTheirDrawingOnAClearGround)
{
    type(window, QStringLiteral("x^2"));
    openFunctions();
    QMenu *item = functionItem(window->TBSubmenuItemFunctions, 1);
    ASSERT_NE(item, nullptr);
    // The item's own opening comes before its submenus are looked up below.
    emit item->aboutToShow();
    // The function's icon: its black line at mid-height, the ground clear.
    const auto check = [](const QIcon &icon, const char *what) {
        const QImage shown = icon.pixmap(12, 12).toImage().convertToFormat(QImage::Format_ARGB32);
        // A failed ASSERT leaves only the lambda, so the remaining icons are still checked.
        ASSERT_EQ(shown.size(), QSize(12, 12)) << what;
        // The top right corner lies away from the drawing, so it must be fully transparent.
        EXPECT_EQ(qAlpha(shown.pixel(11, 0)), 0) << what;
        int ink = 0;
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x)
                if (qAlpha(shown.pixel(x, y)) == 255 && qGray(shown.pixel(x, y)) < 64)
                    ++ink;
        EXPECT_GT(ink, 0) << what;
    };
    check(item->menuAction()->icon(), "function");
    QMenu *line = submenu(item, QStringLiteral("subitemFunctionPenModeSolid"));
    ASSERT_NE(line, nullptr);
    check(line->menuAction()->icon(), "line");
    QMenu *points = submenu(item, QStringLiteral("subitemFunctionPenModePoint"));
    ASSERT_NE(points, nullptr);
    check(points->menuAction()->icon(), "points");
}

TEST_F(GraphMenusTest, ASwatchUnderAFunctionsLineItemColoursThatFunctionAndSurvivesTheRebuild)
{
    type(window, QStringLiteral("x^2"));
    type(window, QStringLiteral("x+1"));
    // Two colours in turn: the second pass shows that a freshly built menu sets its target again
    // and does not rely on the first pass.
    for (TColor colour : {clRed, clBlue}) {
        openFunctions(); // the menus are built anew each time: the last target is gone
        QMenu *item = functionItem(window->TBSubmenuItemFunctions, 2);
        ASSERT_NE(item, nullptr);
        emit item->aboutToShow();
        QMenu *line = submenu(item, QStringLiteral("subitemFunctionPenModeSolid"));
        ASSERT_NE(line, nullptr);
        // Hovering and then opening repeats the signals a real pointer causes on its way into the
        // submenu.
        emit item->hovered(line->menuAction());
        emit line->aboutToShow();
        ASSERT_FALSE(line->actions().isEmpty());
        QMenu *colourItem = line->actions().first()->menu();
        ASSERT_NE(colourItem, nullptr);
        // Opening the colour item points the palette at function 2, so it has to come before the
        // swatch is triggered.
        emit colourItem->aboutToShow();
        QAction *s = swatch(colour);
        ASSERT_NE(s, nullptr);
        // Read just before the click, so the last check shows that this click left the first
        // function alone.
        const TColor first = TColor(fn(1).Color);
        s->trigger();
        EXPECT_EQ(TColor(fn(2).Color), colour);
        EXPECT_EQ(TColor(fn(1).Color), first);
    }
}

TEST_F(GraphMenusTest, TheGridSubmenusColourItemTakesTheGridColour)
{
    QMenu *grid = window->TBSubmenuItemGrilleToolsGraphique;
    ASSERT_NE(grid, nullptr);
    emit grid->aboutToShow();
    ASSERT_NE(window->TBSubmenuItemGridColor, nullptr);
    // Without this opening the palette would have no reason to act on the grid: the swatch itself
    // knows only its colour.
    emit window->TBSubmenuItemGridColor->aboutToShow();
    QAction *green = swatch(clGreen);
    ASSERT_NE(green, nullptr);
    green->trigger();
    EXPECT_EQ(window->Core.Graph.GridColor, clGreen);
}

// Stands in for the dialog and counts how often it is run. The count is kept in the test's
// variable because the factory gives the dialog away in a unique_ptr, so the object may be gone
// when the test looks.
class FakeMultiConstant : public IModifyMultiConstanteDialog {
public:
    explicit FakeMultiConstant(int *runs) : runs_(runs) {}
    bool execute() override
    {
        ++*runs_;
        return false;
    }

private:
    int *runs_;
};

TEST_F(GraphMenusTest, TheParametersItemWaitsForTheDialogThenReachesIt)
{
    type(window, QStringLiteral("ka=3"));
    // The analysis may have stored ka already. Only a definition still on offer needs memorising,
    // and the next line requires it to be stored either way.
    if (pendingDefinition(1).PendingDefinition)
        MemoriseCandidate(1);
    ASSERT_GE(FindStoredDefinition(QStringLiteral("ka")), 0);
    type(window, QStringLiteral("ka*x"));
    // Opens the menus again on each call, since the item's enabled state follows the factory
    // present at that opening. Null is returned if any menu on the way is missing.
    const auto modifyItem = [&]() -> QAction * {
        openFunctions();
        QMenu *item = functionItem(window->TBSubmenuItemFunctions, 1);
        QMenu *param = item ? submenu(item, QStringLiteral("subitemparam")) : nullptr;
        if (!param)
            return nullptr;
        for (QAction *a : param->actions())
            if (a->objectName() == QStringLiteral("subitemparammodify"))
                return a;
        return nullptr;
    };
    QAction *modify = modifyItem();
    ASSERT_NE(modify, nullptr);
    EXPECT_FALSE(modify->isEnabled());

    int runs = 0;
    SetMultiConstantDialogFactory([&](QWidget *) { return std::make_unique<FakeMultiConstant>(&runs); });
    // The action found earlier belongs to the previous opening, so it is looked up again now that
    // a factory exists.
    modify = modifyItem();
    ASSERT_NE(modify, nullptr);
    EXPECT_TRUE(modify->isEnabled());
    // The fixture's dialogs answer the warning before the dialog with Yes.
    modify->trigger();
    EXPECT_EQ(runs, 1);
}

TEST_F(GraphMenusTest, ThePerFunctionTableFileItemsHandTheirFunctionToTheWriters)
{
    type(window, QStringLiteral("x^2"));
    type(window, QStringLiteral("x+1"));
    // No writers yet: the items wait, disabled.
    emit window->TBSubmenuItemSaveFunctionsBinaryTab->aboutToShow();
    ASSERT_EQ(window->TBSubmenuItemSaveFunctionsBinaryTab->actions().size(), 2);
    EXPECT_FALSE(window->TBSubmenuItemSaveFunctionsBinaryTab->actions()[0]->isEnabled());
    std::vector<int> files, workbooks;
    // The two writers fill separate lists, so a menu wired to the wrong writer would show up in
    // the final comparison.
    functionTableWriters().TableFile = [&](TFGraphiques &, int index) {
        files.push_back(index);
        return true;
    };
    functionTableWriters().Excel = [&](TFGraphiques &, int index) {
        workbooks.push_back(index);
        return true;
    };
    for (QMenu *menu : {window->TBSubmenuItemSaveFunctionsBinaryTab, window->TBSubmenuItemSaveFunctionsExcelTab}) {
        ASSERT_NE(menu, nullptr);
        emit menu->aboutToShow();
        // Still two items after a second opening: the menu is refilled, not added to.
        ASSERT_EQ(menu->actions().size(), 2);
        EXPECT_TRUE(menu->actions()[1]->isEnabled());
        menu->actions()[1]->trigger();
    }
    // The writers receive an index counted from 0, unlike the tags: the second function arrives as
    // 1. A single entry also shows that one click writes once.
    EXPECT_EQ(files, std::vector<int>{1});
    EXPECT_EQ(workbooks, std::vector<int>{1});
}

} // namespace
