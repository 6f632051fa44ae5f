// The menus of the drawn functions of the 2D window: each function's submenu (line, points,
// error bars, parameters, order), the removal list and the icons. Functions are drawn by typing
// them into the window's editor; menus are opened by their aboutToShow, items hovered by their
// menu's hovered signal and clicked by trigger().
#include <gtest/gtest.h>

#include <QAction>
#include <QFontMetrics>
#include <QCoreApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>

#include <memory>
#include <tuple>

#include "controls/popups/toolbaritem.h"
#include "graph2dfixture.h"
#include "language/compiled/cfcomposite.h"
#include "language/entry/memorise.h"
#include "language/optable/operatorrename.h"

using namespace jorvane;

namespace {

// Fixture for tests that drive the menus by signals alone, without showing them. The window keeps
// a single set of symbol, size, error and colour menus for all functions, so a test must hover an
// item in function k's submenu before it reads or triggers one of them; otherwise they may still
// stand for another function.
class FunctionMenusTest : public Graph2DWindowFixture {
protected:
    void SetUp() override
    {
        Graph2DWindowFixture::SetUp();
        // Done after the base set-up, which prepares the window, and before any typing: the tests
        // count on successive functions adding up on the graph.
        window->cmdModeSuperpo_OnClick();
    }
    // k is 1-based, as in the menu titles, and must lie between 1 and FunctionCount(): k = 0 would
    // become a huge size_t index. The reference is to the function that holds that rank now, so a
    // removal shifts the later ranks.
    CFcomposite &fn(int k) { return *window->Core.Functions.Functions[size_t(k - 1)]; }
    // Types a definition into the window and memorises it.
    void memorise(const QString &line)
    {
        // Typing may leave the definition as a pending candidate; only then is it confirmed by
        // hand. The final check holds for both routes.
        type(window, line);
        if (pendingDefinition(1).PendingDefinition)
            MemoriseCandidate(1);
        // The definition is looked up by what stands before the first "=": "fq(x)=x+1" is sought
        // as "fq(x)". A failed ASSERT leaves this helper only; the calling test goes on.
        ASSERT_GE(FindStoredDefinition(line.section(QLatin1Char('='), 0, 0)), 0) << line.toStdString();
    }
    // The submenu of function k (1-based) in a container.
    QMenu *functionItem(QMenu *container, int k)
    {
        // The tag alone is not enough: the action must open a submenu, and that submenu must be a
        // child of this container, which leaves out menus that are only listed here and belong
        // elsewhere. The null result is used too, to show that a removed function has lost its
        // submenu.
        for (QAction *a : container->actions())
            if (a->menu() && ItemTag(a) == k && a->menu()->parent() == container)
                return a->menu();
        return nullptr;
    }
    QMenu *functionItem(int k) { return functionItem(window->TBSubmenuItemFunctions, k); }
    static QAction *child(QMenu *menu, const QString &name)
    {
        // Searches by object name, which does not depend on the displayed text. The first match
        // wins; menu must not be null.
        for (QAction *a : menu->actions())
            if (a->objectName() == name)
                return a;
        return nullptr;
    }
    // Opens function k's submenu and hovers one of its items, as the mouse does before a click.
    QAction *hover(int k, const QString &name)
    {
        // Follows the order of real use: the submenu opens, then the item is hovered. The item is
        // looked up after aboutToShow, so that it is the one present once the handlers of that
        // signal have run. Returns null when the function or the item does not exist.
        QMenu *item = functionItem(k);
        if (!item)
            return nullptr;
        emit item->aboutToShow();
        QAction *a = child(item, name);
        if (a)
            emit item->hovered(a);
        return a;
    }
    // The template item of a tag among the TToolbarItems of a menu.
    static QAction *tagged(QMenu *menu, int tag)
    {
        // The cast drops plain actions such as separators, and the IsNothing property drops the
        // fillers, which could otherwise match a tag. An action without that property gives an
        // invalid QVariant, which reads as false, and so is kept.
        for (QAction *a : menu->actions())
            if (dynamic_cast<TToolbarItem *>(a) && ItemTag(a) == tag && !a->property("IsNothing").toBool())
                return a;
        return nullptr;
    }
    // Tabulated data of `columns` value columns (each row: x then the columns).
    static QString tabulated(int columns)
    {
        // x runs over -1, 0, 1 and column c holds 0.c in every row. For two columns the result is
        // point_hist(table[[-1;0.1;0.2];[0;0.1;0.2];[1;0.1;0.2]];x).
        QString rows;
        for (int r = 0; r < 3; ++r) {
            rows += (r ? QStringLiteral(";[") : QStringLiteral("[")) + QString::number(r - 1);
            for (int c = 0; c < columns; ++c)
                rows += QStringLiteral(";0.") + QString::number(c + 1);
            rows += QStringLiteral("]");
        }
        return QStringLiteral("point_hist(table[") + rows + QStringLiteral("];x)");
    }
};

// Object names by which child() finds the items. The case tables below store the addresses of
// these strings, so they must outlive the tests, which namespace scope ensures.
const QString Line = QStringLiteral("subitemFunctionPenModeSolid");
const QString Points = QStringLiteral("subitemFunctionPenModePoint");
const QString Errors = QStringLiteral("subitemFunctionPenModeErr");
const QString Param = QStringLiteral("subitemparam");
const QString Order = QStringLiteral("subitemFunctionOrdre");

TEST_F(FunctionMenusTest, EachFunctionGetsItsSubmenuUnderFonctions)
{
    QMenu *functions = window->TBSubmenuItemFunctions;
    ASSERT_NE(functions, nullptr);
    EXPECT_EQ(functions->title(), QStringLiteral("Fonctions"));
    EXPECT_TRUE(window->TBItemToolsColorsGraph->actions().contains(functions->menuAction()));
    EXPECT_FALSE(functions->isEnabled()); // no function yet

    type(window, QStringLiteral("x^2"));
    type(window, QStringLiteral("sin(x)"));
    ASSERT_EQ(window->Core.Functions.FunctionCount(), 2);
    EXPECT_TRUE(functions->isEnabled());
    for (int k = 1; k <= 2; ++k) {
        QMenu *item = functionItem(k);
        ASSERT_NE(item, nullptr) << k;
        // The expected title uses the function's own expression text, not the typed string, as the
        // two need not be written alike.
        EXPECT_EQ(item->title(), QStringLiteral("F%1 [ ").arg(k) + fn(k).GetExpressionText() + QStringLiteral(" ]"));
        // Items in order, with the tags the handlers read: -k for those that are no target.
        const QList<QAction *> items = item->actions();
        // Must stop the test here on a wrong count, since the loop and the checks after it index
        // the list up to 5.
        ASSERT_EQ(items.size(), 6);
        const std::tuple<QString, int> expected[] = {{Line, -k}, {Points, -k}, {Errors, k},
                                                     {Param, -k}, {QString(), 0}, {Order, k}};
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(items[i]->objectName(), std::get<0>(expected[i])) << k << " " << i;
            EXPECT_EQ(ItemTag(items[i]), std::get<1>(expected[i])) << k << " " << i;
        }
        EXPECT_TRUE(items[4]->isSeparator());
        EXPECT_EQ(child(items[3]->menu(), QStringLiteral("subitemparammodify"))->text(), QStringLiteral("modifier..."));
        // A plain function: line and no errors.
        EXPECT_TRUE(items[0]->isEnabled());
        // A freshly typed function has its line checked and its points unchecked, the state of
        // PenMode 0. Its errors item is disabled because there are no error columns to draw.
        EXPECT_TRUE(items[0]->isChecked());
        EXPECT_FALSE(items[1]->isChecked());
        EXPECT_FALSE(items[2]->isEnabled());
    }
    // One icon per function, then the two axis icons.
    EXPECT_EQ(window->TBImageListColThickFunc.size(), 4);
}

TEST_F(FunctionMenusTest, TabulatedDataKeepTheirPointsAndOfferTheErrorsTheirColumnsAllow)
{
    // The first value column is the ordinate and the others are errors: one more gives the
    // statistical error, two more the upper and lower systematic ones, three more all of them. The
    // upper and lower kinds are thus enabled together, and one flag serves for both.
    struct Case {
        int columns;
        bool errors, stat, syst;
    } const cases[] = {{1, false, false, false}, {2, true, true, false}, {3, true, false, true}, {4, true, true, true}};
    for (const Case &c : cases) {
        // Each case starts from an empty graph, so that the function looked at is the one just
        // typed.
        window->cmd_Raz(window->cmdRazMenu);
        type(window, tabulated(c.columns));
        const int k = window->Core.Functions.FunctionCount();
        ASSERT_GE(k, 1);
        // Without this nature the checks below would be about an ordinary function, whose line can
        // be drawn.
        ASSERT_EQ(fn(k).Nature, fnDiscret) << c.columns;
        QMenu *item = functionItem(k);
        ASSERT_NE(item, nullptr);
        QAction *line = child(item, Line), *points = child(item, Points), *errors = child(item, Errors);
        EXPECT_FALSE(line->isEnabled()) << c.columns;
        EXPECT_FALSE(line->isChecked()) << c.columns;
        EXPECT_TRUE(points->isChecked()) << c.columns;
        EXPECT_EQ(errors->isEnabled(), c.errors) << c.columns;
        // The points item refuses to be switched off.
        hover(k, Points);
        // trigger() flips the check mark of a checkable action before its handlers run, so the
        // item stays checked only if the handler puts the mark back.
        points->trigger();
        EXPECT_TRUE(points->isChecked()) << c.columns;
        // 1 means points only: data known at a few abscissas never get a line.
        EXPECT_EQ(fn(k).PenMode, 1) << c.columns;
        // Hovering the errors item offers the kinds the columns allow.
        hover(k, Errors);
        EXPECT_EQ(window->TBSubmenuItemFunctionErrorStat->menuAction()->isEnabled(), c.stat) << c.columns;
        EXPECT_EQ(window->TBSubmenuItemFunctionErrorSystUp->menuAction()->isEnabled(), c.syst) << c.columns;
        EXPECT_EQ(window->TBSubmenuItemFunctionErrorSystDown->menuAction()->isEnabled(), c.syst) << c.columns;
    }
}

TEST_F(FunctionMenusTest, DashItemsNeedAntiAliasingAndTheCapADashedLine)
{
    type(window, QStringLiteral("x^2"));
    // The style item depends on anti-aliasing alone, the cap item on anti-aliasing and a line
    // style other than 0. With anti-aliasing on and style 0, the style can be chosen but the cap
    // cannot.
    struct Case {
        bool antiAliasing;
        int lineStyle;
        bool style, cap;
    } const cases[] = {{false, 0, false, false}, {false, 2, false, false}, {true, 0, true, false}, {true, 2, true, true}};
    for (const Case &c : cases) {
        options().AntiAliasingOn = c.antiAliasing;
        fn(1).SetLineStyle(uint8_t(c.lineStyle));
        // The option and the style are set directly, behind the menus' back, so the menus are
        // rebuilt first. The line submenu is fetched again after that, as a pointer taken earlier
        // may belong to the previous build.
        window->RebuildFunctionMenus();
        QMenu *line = child(functionItem(1), Line)->menu();
        const QList<QAction *> items = line->actions();
        ASSERT_EQ(items.size(), 4);
        EXPECT_TRUE(items[0]->isEnabled()); // colour
        EXPECT_TRUE(items[1]->isEnabled()); // width
        EXPECT_EQ(items[2]->isEnabled(), c.style) << c.antiAliasing << " " << c.lineStyle;
        EXPECT_EQ(items[3]->isEnabled(), c.cap) << c.antiAliasing << " " << c.lineStyle;
        // Same convention as in the function's submenu: only the colour item, which the palette
        // targets, carries the positive function number.
        EXPECT_EQ(ItemTag(items[0]), 1);
        for (int i = 1; i < 4; ++i)
            EXPECT_EQ(ItemTag(items[i]), -1);
    }
}

// PenMode is 0 for the line only, 1 for the points only, 2 for both. Switching off the last thing
// drawn switches on the other: from mode 0, a click on the line gives 1, and from mode 1, a click
// on the points gives 0.
TEST_F(FunctionMenusTest, PenModeTogglesNeverLeaveAFunctionWithNothingDrawn)
{
    type(window, QStringLiteral("x^2"));
    // Mode before, item clicked, mode the menu showed when built (a stale menu when it
    // differs), mode after.
    struct Case {
        int mode;
        const QString *item;
        int shown, after;
    } const cases[] = {
        {0, &Line, 0, 1},   {2, &Line, 2, 1},   {1, &Line, 1, 2},  {0, &Points, 0, 2},
        {2, &Points, 2, 0}, {1, &Points, 1, 0}, {1, &Line, 0, 1},  {0, &Points, 2, 0},
        {2, &Line, 1, 2},   {1, &Points, 0, 1},
    };
    for (const Case &c : cases) {
        // Builds the menu for one mode, then changes the function without telling the menu. The
        // check mark after the click decides, not the current mode: with {1, Line, 0, 1} the menu
        // shows the line checked, the click unchecks it, and mode 1, which has no line, is kept.
        // Had opening the menu refreshed the mark, the click would have checked the line and given
        // 2.
        fn(1).SetPenMode(uint8_t(c.shown));
        window->RebuildFunctionMenus();
        fn(1).SetPenMode(uint8_t(c.mode));
        QAction *a = hover(1, *c.item);
        ASSERT_NE(a, nullptr);
        a->trigger();
        EXPECT_EQ(fn(1).PenMode, c.after) << c.mode << " " << c.item->toStdString() << " " << c.shown;
        // The item shows what is drawn now.
        const bool drawn = *c.item == Line ? c.after != 1 : c.after != 0;
        EXPECT_EQ(a->isChecked(), drawn);
    }
}

TEST_F(FunctionMenusTest, SymbolsAndSizesOfThePoints)
{
    type(window, QStringLiteral("x^2"));
    fn(1).SetPenMode(0);
    // Size s is item s - 1 of the size menu: size 4 checks item 3, and further down the item with
    // tag 12 sets size 13.
    fn(1).SetPointSize(4);
    window->RebuildFunctionMenus();
    hover(1, Points);
    // Second level of opening: the symbol and size menus sit under the points item, so its own
    // submenu must announce itself too before they are read.
    emit child(functionItem(1), Points)->menu()->aboutToShow();
    QMenu *symbols = window->TBSubmenuItemFunctionPointSymbol;
    QMenu *sizes = window->TBSubmenuItemFunctionPointSize;
    ASSERT_EQ(sizes->actions().size(), 13);
    EXPECT_TRUE(sizes->actions()[3]->isChecked());
    // Eleven symbols with their hints, a filler after every fourth.
    EXPECT_EQ(tagged(symbols, 9)->toolTip(), QStringLiteral("Croix"));
    EXPECT_EQ(tagged(symbols, 0)->toolTip(), QStringLiteral("Points"));

    // A symbol for a function drawn as a line only: line and points.
    tagged(symbols, 3)->trigger();
    EXPECT_EQ(fn(1).PointShape, 3);
    EXPECT_EQ(fn(1).PenMode, 2);
    EXPECT_TRUE(sizes->menuAction()->isEnabled());
    EXPECT_TRUE(child(functionItem(1), Points)->isChecked());

    // "Points" has no size.
    tagged(symbols, 0)->trigger();
    EXPECT_EQ(fn(1).PointShape, 0);
    EXPECT_FALSE(sizes->menuAction()->isEnabled());

    // Leaves symbol 0 first, so that the size menu is enabled again when a size is picked.
    tagged(symbols, 1)->trigger();
    tagged(sizes, 12)->trigger();
    EXPECT_EQ(fn(1).PointSize, 13);
    EXPECT_TRUE(sizes->menuAction()->isEnabled());
}

TEST_F(FunctionMenusTest, SizeImagesShowTheSymbolAtEachSize)
{
    type(window, QStringLiteral("x^2"));
    // A colour that differs from the white background, so that a pixel tells whether the symbol
    // covers it.
    fn(1).SetPointColor(0x0000FF);
    // Solid squares: half-size round(2 * (1 + (s - 1) / 2)); the largest, 2 * 14 + 1 = 29
    // pixels, sets the side: 31.
    fn(1).SetPointShape(1);
    window->MakeTBImageListFunctionPointSize(0);
    const QList<QImage> &list = window->TBImageListFunctionPointSize;
    ASSERT_EQ(list.size(), 13);
    for (const QImage &image : list)
        ASSERT_EQ(image.size(), QSize(31, 31));
    // The formula traced: size 1 gives 2 * 1 = 2, size 2 gives 2 * 1.5 = 3, size 5 gives 2 * 3 =
    // 6, size 13 gives 2 * 7 = 14.
    struct Case {
        int size, halfSide;
    } const cases[] = {{1, 2}, {2, 3}, {5, 6}, {13, 14}};
    for (const Case &c : cases) {
        const QImage &image = list[c.size - 1];
        // The centre of a 31-pixel side is 15. At size 13 the square reaches 15 + 14 = 29, and
        // pixel 30, the last one, stays white: the largest symbol still has a margin of one pixel.
        // The checks take the last pixel inside and the first one outside.
        EXPECT_EQ(PixelColour(image, 15 + c.halfSide, 15), 0x0000FFu) << c.size;
        EXPECT_EQ(PixelColour(image, 15 - c.halfSide, 15 - c.halfSide), 0x0000FFu) << c.size;
        EXPECT_EQ(PixelColour(image, 15 + c.halfSide + 1, 15), clWhite) << c.size;
        EXPECT_EQ(PixelColour(image, 15, 15 - c.halfSide - 1), clWhite) << c.size;
    }
    // The symbol list: eleven 12 x 12 icons; a square of size 3 (2.0) has a half-side of 4.
    const QList<QImage> &symbols = window->TBImageListFunctionPointSymbol;
    ASSERT_EQ(symbols.size(), 11);
    for (int s : {1, 2}) {
        const QImage &icon = symbols[s];
        ASSERT_EQ(icon.size(), QSize(12, 12));
        // With the centre at 6 and a half-side of 4 the square covers 2 to 10, so 2 and 10 are
        // black and 1 is already white.
        EXPECT_EQ(PixelColour(icon, 2, 6), clBlack) << s;
        EXPECT_EQ(PixelColour(icon, 10, 10), clBlack) << s;
        EXPECT_EQ(PixelColour(icon, 1, 6), clWhite) << s;
        EXPECT_EQ(PixelColour(icon, 6, 6), s == 1 ? clBlack : clWhite) << s; // full, empty
    }
    // "Points": 2 * 0.5 * 7 + 1 = 8, the side stays at 12.
    fn(1).SetPointShape(0);
    window->MakeTBImageListFunctionPointSize(0);
    // The factor 7 is that of the largest size, 13. Even with a pixel of margin on each side, 8 +
    // 2 = 10 stays below the smallest side, 12.
    EXPECT_EQ(window->TBImageListFunctionPointSize[0].size(), QSize(12, 12));
}

TEST_F(FunctionMenusTest, FunctionIconsDrawThePointsAsDashesAndTheRemovalIconsACross)
{
    type(window, QStringLiteral("x^2"));
    type(window, QStringLiteral("x^3"));
    const TColor points = 0x00FF00, cross = 0xF372C2;
    // Function 1: points only, size 5 (3.0): dashes round(3.0) + 1 = 4 rows tall. Function 2:
    // line and points of width 4: dashes 4 + 2 = 6 rows tall.
    fn(1).SetPenMode(1);
    // Size 5 means a factor of 1 + (5 - 1) / 2 = 3.0.
    fn(1).SetPointSize(5);
    fn(1).SetPointColor(int32_t(points));
    fn(1).SetWidth(1);
    fn(2).SetPenMode(2);
    fn(2).SetPointColor(int32_t(points));
    fn(2).SetWidth(4);
    window->MakeColThickFunc();
    ASSERT_GE(window->TBImageListColThickFunc.size(), 2);
    // The dashes are centred in the 12 rows: 4 rows start at (12 - 4) / 2 = 4 and fill 4 to 7, 6
    // rows start at 3 and fill 3 to 8. The rows just above and just below must not have the
    // points' colour.
    struct Case {
        int k, top, rows;
    } const cases[] = {{1, 4, 4}, {2, 3, 6}};
    for (const Case &c : cases) {
        const QImage &icon = window->TBImageListColThickFunc[c.k - 1];
        ASSERT_EQ(icon.size(), QSize(12, 12));
        // Dashes x = 2 .. 4 and 7 .. 9 (5g - 3 to 5g, end excluded).
        for (int x : {2, 4, 7, 9}) {
            EXPECT_EQ(PixelColour(icon, x, c.top), points) << c.k << " " << x;
            EXPECT_EQ(PixelColour(icon, x, c.top + c.rows - 1), points) << c.k << " " << x;
            EXPECT_NE(PixelColour(icon, x, c.top - 1), points) << c.k << " " << x;
            EXPECT_NE(PixelColour(icon, x, c.top + c.rows), points) << c.k << " " << x;
        }
        // Row 6 lies within the dashes of both functions, so these columns can only miss the
        // colour because they are in a gap or at an edge.
        for (int x : {0, 1, 5, 6, 10, 11})
            EXPECT_NE(PixelColour(icon, x, 6), points) << c.k << " " << x;
    }
    EXPECT_EQ(PixelColour(window->TBImageListColThickFunc[0], 0, 0), clWhite);

    // Removal icons: the diagonals of (1, o + 2) - (9, o + 10), o = 1 for an even width, cross
    // at (5, o + 6); then the two axis icons.
    window->MakeSupprColThickFunc();
    ASSERT_EQ(window->TBImageListSupprColThickFunc.size(), 4);
    // Width 1 is odd, so o = 0 and the diagonals cross at (5, 6); width 4 is even, so o = 1 and
    // they cross one row lower, at (5, 7).
    EXPECT_EQ(PixelColour(window->TBImageListSupprColThickFunc[0], 5, 6), cross);
    EXPECT_EQ(PixelColour(window->TBImageListSupprColThickFunc[1], 5, 7), cross);
    EXPECT_NE(PixelColour(window->TBImageListSupprColThickFunc[0], 11, 0), cross);
}

TEST_F(FunctionMenusTest, LongExpressionsAreCutWithTheWholeTextInTheHint)
{
    QString longText = QStringLiteral("x");
    for (int i = 0; i < 60; ++i)
        longText += QStringLiteral("+x");
    type(window, longText);
    type(window, QStringLiteral("x^2"));
    ASSERT_EQ(window->Core.Functions.FunctionCount(), 2);
    const QString whole = fn(1).GetExpressionText();
    const QFontMetrics metrics(window->font());
    // Makes sure that the text really exceeds the limit with this window's font; if it fitted,
    // nothing would be cut and the checks below would mean nothing.
    ASSERT_GT(metrics.horizontalAdvance(whole + QStringLiteral(" ]")), 200);

    QMenu *item = functionItem(1);
    ASSERT_NE(item, nullptr);
    const QString title = item->title();
    ASSERT_TRUE(title.startsWith(QStringLiteral("F1 [ ")));
    ASSERT_TRUE(title.endsWith(QStringLiteral("... ]")));
    // Takes off the 5 characters of "F1 [ " and the 5 of "... ]", leaving the part of the
    // expression that was kept.
    const QString kept = title.mid(5, title.size() - 5 - 5);
    EXPECT_TRUE(whole.startsWith(kept));
    EXPECT_LT(kept.size(), whole.size());
    // About 200 pixels: at most one character more.
    EXPECT_LE(metrics.horizontalAdvance(kept + QStringLiteral("... ]")), 200 + metrics.maxWidth());
    EXPECT_EQ(item->menuAction()->toolTip(), QStringLiteral("F1[") + whole + QStringLiteral("]"));
    // A short one is whole.
    EXPECT_EQ(functionItem(2)->title(), QStringLiteral("F2 [ ") + fn(2).GetExpressionText() + QStringLiteral(" ]"));

    // The removal list: "n°" outside the graph popup, "Supprimer F" inside.
    QMenu list;
    window->MakeSupprColThickFunc();
    window->MakeTToolBarSupprFunctions(&list);
    ASSERT_EQ(list.actions().size(), 2);
    EXPECT_TRUE(list.actions()[0]->text().startsWith(QStringLiteral("n°1 [ ")));
    EXPECT_TRUE(list.actions()[0]->text().endsWith(QStringLiteral("... ]")));
    EXPECT_EQ(list.actions()[0]->toolTip(), QStringLiteral("n°1 [ ") + whole + QStringLiteral(" ]"));
    EXPECT_EQ(list.actions()[1]->text(), QStringLiteral("n°2 [ ") + fn(2).GetExpressionText() + QStringLiteral(" ]"));
    // The popup has items of its own, unlike the fresh list above, so the new entries are counted
    // from here: function 2 is at before + 1.
    const int before = window->TBSubmenuItemPopup->actions().size();
    window->MakeTToolBarSupprFunctions(window->TBSubmenuItemPopup);
    const QList<QAction *> popup = window->TBSubmenuItemPopup->actions();
    ASSERT_EQ(popup.size(), before + 2);
    EXPECT_TRUE(popup[before + 1]->text().startsWith(QStringLiteral("Supprimer F2 [ ")));
    EXPECT_EQ(ItemTag(popup[before + 1]), 2);
}

TEST_F(FunctionMenusTest, RemovingAFunctionRemovesItsEntry)
{
    for (const char *e : {"x^2", "x^3", "x^4"})
        type(window, QString::fromUtf8(e));
    ASSERT_EQ(window->Core.Functions.FunctionCount(), 3);
    // Saved before the removal, since function 3 then becomes function 2 and fn(3) no longer
    // exists.
    const QString third = fn(3).GetExpressionText();
    // A reference to the window's own list, not a copy: the check after the removal reads the
    // updated entries through it.
    QStringList &texts = *window->EntryTexts();
    ASSERT_EQ(texts.size(), 3);
    *window->CurrentEntry() = 2; // the last entry recalled
    QMenu list;
    window->MakeSupprColThickFunc();
    window->MakeTToolBarSupprFunctions(&list);
    list.actions()[1]->trigger(); // function 2, entry 1
    EXPECT_EQ(window->Core.Functions.FunctionCount(), 2);
    EXPECT_EQ(texts, QStringList({QStringLiteral("x^2"), QStringLiteral("x^4")}));
    // The removed entry 1 came before the current entry 2, so the index goes down by one to stay
    // on the same text.
    EXPECT_EQ(*window->CurrentEntry(), 1); // still on "x^4"
    EXPECT_EQ(window->RichEditFonction->Text(), QStringLiteral("x^4"));
    EXPECT_EQ(fn(2).GetExpressionText(), third);
    // Entries and functions are both counted from 0 here. The pair of "x^4" moves down on both
    // sides when the second entry and the second function go.
    EXPECT_EQ(window->Core.Functions.EntryFunctionPairs, (std::vector<std::pair<int, int>>{{0, 0}, {1, 1}}));
    EXPECT_TRUE(window->TBItemEffacerEntreeCours->isEnabled());
    // The menus follow.
    EXPECT_NE(functionItem(2), nullptr);
    EXPECT_EQ(functionItem(3), nullptr);
}

TEST_F(FunctionMenusTest, RemovingTheOnlyFunctionDisablesTheEntryControls)
{
    type(window, QStringLiteral("x^2"));
    ASSERT_TRUE(window->haut->isEnabled());
    ASSERT_TRUE(window->TBItemOpenRichEditView->isEnabled());
    QMenu list;
    window->MakeSupprColThickFunc();
    window->MakeTToolBarSupprFunctions(&list);
    ASSERT_EQ(list.actions().size(), 1);
    list.actions()[0]->trigger();
    EXPECT_EQ(window->Core.Functions.FunctionCount(), 0);
    EXPECT_TRUE(window->EntryTexts()->isEmpty());
    // The casts give the controls one common type, which the braced list needs for its element
    // type to be deduced.
    for (QWidget *w : {static_cast<QWidget *>(window->effacerentrees), static_cast<QWidget *>(window->haut),
                       static_cast<QWidget *>(window->bas),
                       static_cast<QWidget *>(window->SpeedButtonOpenRichEditView)})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    for (QAction *a : {window->TBItemPrintEntries, window->TBItemPrintEntriesToolBar,
                       window->TBItemOpenRichEditView, window->TBItemEffacerEntreeCours})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    EXPECT_FALSE(window->TBSubmenuItemFunctions->isEnabled());
    // A function no entry drew is left alone.
    type(window, QStringLiteral("x^3"));
    // Breaks the link between the entry and its function. The removal item is still listed, but
    // without a pair its click changes nothing and the count stays at 1.
    window->Core.Functions.EntryFunctionPairs.clear();
    QMenu again;
    window->MakeTToolBarSupprFunctions(&again);
    again.actions()[0]->trigger();
    EXPECT_EQ(window->Core.Functions.FunctionCount(), 1);
}

TEST_F(FunctionMenusTest, ErasingTheGraphEmptiesTheFunctionMenu)
{
    type(window, QStringLiteral("x^2"));
    // Checked before erasing, so that the disabled state below is shown to come from the erasing.
    ASSERT_TRUE(window->TBSubmenuItemFunctions->isEnabled());
    window->cmd_Raz(window->cmdRazMenu);
    EXPECT_EQ(window->Core.Functions.FunctionCount(), 0);
    EXPECT_FALSE(window->TBSubmenuItemFunctions->isEnabled());
    EXPECT_TRUE(window->TBSubmenuItemFunctions->actions().isEmpty());
}

TEST_F(FunctionMenusTest, ErrorBarsFollowTheirItems)
{
    type(window, tabulated(4));
    CFcomposite &f = fn(1);
    // The value is that of the columns, 4, not of the three rows: all three kinds of error bars
    // are available.
    ASSERT_EQ(f.HistPointCount, 4);
    QMenu *stat = window->TBSubmenuItemFunctionErrorStat;
    QMenu *up = window->TBSubmenuItemFunctionErrorSystUp;
    QAction *errors = hover(1, Errors);
    ASSERT_NE(errors, nullptr);
    ASSERT_TRUE(errors->isChecked());
    // The errors submenu is opened and its statistical kind hovered before the click, in the order
    // a user would go through them.
    emit errors->menu()->aboutToShow();
    emit errors->menu()->hovered(stat->menuAction());

    // The statistical bars off: the others stay.
    stat->menuAction()->trigger();
    EXPECT_FALSE(f.GetShowErrorStat());
    EXPECT_TRUE(f.GetShowErrorSystUp());
    EXPECT_FALSE(window->TBSubmenuItemFunctionErrorStatMode->menuAction()->isChecked());
    EXPECT_TRUE(up->menuAction()->isChecked());

    // A symbol of the upper bars: shown with that symbol, checked when its submenu opens.
    window->TBSubmenuItemFunctionErrorSystUpMode->actions()[2]->trigger(); // Tag 6: symbol 2
    EXPECT_EQ(f.ErrorSystUpStyle, 2);
    EXPECT_TRUE(f.GetShowErrorSystUp());
    emit window->TBSubmenuItemFunctionErrorSystUpMode->aboutToShow();
    const QList<QAction *> symbols = window->TBSubmenuItemFunctionErrorSystUpMode->actions();
    ASSERT_EQ(symbols.size(), 3);
    for (int i = 0; i < 3; ++i) {
        // The upper bars' symbols use the tags 4 to 6, so the symbol is the tag minus 4: tag 6
        // gives symbol 2, the one checked.
        EXPECT_EQ(ItemTag(symbols[i]), 4 + i);
        EXPECT_EQ(symbols[i]->isChecked(), i == 2);
    }

    // The errors item off: no bar at all.
    errors = hover(1, Errors);
    errors->trigger();
    // False means that no kind of bar is left. The upper bars, still shown a moment ago, go with
    // the others.
    EXPECT_FALSE(f.UpdateShowErrors());
    EXPECT_FALSE(errors->isChecked());
    EXPECT_FALSE(up->menuAction()->isChecked());
}

TEST_F(FunctionMenusTest, TheParametersItemNeedsConstantsOutsideTheOptimisedDrawingOrAnOperator)
{
    // The optimised drawing puts the constants' values in the functions it compiles: these
    // are compiled without it, the option changed afterwards.
    options().BOPTIMISEDGRAPHFUNCTIONS = false;
    memorise(QStringLiteral("ka=2"));
    memorise(QStringLiteral("fq(x)=x+1"));
    type(window, QStringLiteral("ka*x"));
    type(window, QStringLiteral("fq(x)*3"));
    type(window, QStringLiteral("x^2"));
    // The definitions may have drawn functions of their own: the last three are these.
    const int base = window->Core.Functions.FunctionCount() - 3;
    ASSERT_GE(base, 0);
    // These checks keep the cases apart: the first function depends on a constant only and the
    // second on an operator only, so each row below tests a single cause.
    ASSERT_TRUE(fn(base + 1).UsesConstants());
    ASSERT_FALSE(fn(base + 1).UsesVariableOperators());
    ASSERT_TRUE(fn(base + 2).UsesVariableOperators());
    ASSERT_FALSE(fn(base + 2).UsesConstants());
    const QString hint =
        QStringLiteral("disponible uniquement si l'option \"optimisation du tracé des fonctions est désactivée\"");
    // Optimised drawing, function, enabled, hint shown.
    struct Case {
        bool optimised;
        int k;
        bool enabled, hinted;
    } const cases[] = {{true, 1, false, true},  {false, 1, true, false}, {true, 2, true, false},
                       {false, 2, true, false}, {true, 3, false, false}, {false, 3, false, false}};
    // The item is enabled for an operator in either drawing mode, and for a constant only when the
    // optimised drawing is off. The hint appears only where that option is what blocks the item:
    // "x^2" has no parameter at all, so it is disabled without a hint.
    for (const Case &c : cases) {
        options().BOPTIMISEDGRAPHFUNCTIONS = c.optimised;
        window->RebuildFunctionMenus();
        QAction *param = child(functionItem(base + c.k), Param);
        EXPECT_EQ(param->isEnabled(), c.enabled) << c.optimised << " " << c.k;
        EXPECT_EQ(param->toolTip(), c.hinted ? hint : QString()) << c.optimised << " " << c.k;
    }
}

TEST_F(FunctionMenusTest, AClickOnTheLineItemItselfTogglesIt)
{
    type(window, QStringLiteral("x^2"));
    fn(1).SetPenMode(2);
    window->RebuildFunctionMenus();
    QMenu *item = functionItem(1);
    emit item->aboutToShow();
    QAction *line = child(item, Line);
    emit item->hovered(line);
    // The rectangle is where the item lies in the menu's layout. An empty one would have no usable
    // centre, and the release would miss the item.
    const QRect r = item->actionGeometry(line);
    ASSERT_FALSE(r.isEmpty());
    const QPointF at(r.center());
    QMouseEvent release(QEvent::MouseButtonRelease, at, item->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    // QMenu itself does not trigger an item that has a submenu when it is clicked, so trigger()
    // would not exercise this path. A real release event is sent to the menu instead; from mode 2,
    // losing the line leaves the points, mode 1.
    QCoreApplication::sendEvent(item, &release);
    EXPECT_EQ(fn(1).PenMode, 1);
    EXPECT_FALSE(line->isChecked());
}

TEST_F(FunctionMenusTest, HoveringAnItemAimsThePaletteAtThatFunctionsColour)
{
    type(window, QStringLiteral("x^2"));
    type(window, tabulated(4));
    // Item hovered in function k's submenu, then (errors only) kind hovered in its error
    // submenu: the palette's target and the function it names.
    struct Case {
        int k;
        const QString *item;
        QMenu *kind;
        QMenu *target;
    } const cases[] = {
        {1, &Line, nullptr, window->TBSubmenuItemFunctionPenModeSolid},
        {1, &Points, nullptr, window->TBSubmenuItemFunctionPointColor},
        {2, &Points, nullptr, window->TBSubmenuItemFunctionPointColor},
        {2, &Errors, nullptr, window->TBSubmenuItemFunctionPenModeError},
        {2, &Errors, window->TBSubmenuItemFunctionErrorStat, window->TBSubmenuItemFunctionErrorStatColor},
        {2, &Errors, window->TBSubmenuItemFunctionErrorSystUp, window->TBSubmenuItemFunctionErrorSystUpColor},
        {2, &Errors, window->TBSubmenuItemFunctionErrorSystDown, window->TBSubmenuItemFunctionErrorSystDownColor},
    };
    for (const Case &c : cases) {
        // Cleared for each case, so that a target left by the previous one cannot pass for the
        // result of this hover.
        window->PopupTargetItem = nullptr;
        QAction *a = hover(c.k, *c.item);
        ASSERT_NE(a, nullptr);
        if (c.kind)
            emit a->menu()->hovered(c.kind->menuAction());
        EXPECT_EQ(window->PopupTargetItem, c.target->menuAction()) << c.k << " " << c.item->toStdString();
        EXPECT_EQ(ItemTag(window->PopupTargetItem), c.k) << c.k << " " << c.item->toStdString();
    }
    // The colour item of a line submenu carries the function's number.
    EXPECT_EQ(ItemTag(child(functionItem(2), Line)->menu()->actions()[0]), 2);
}

TEST_F(FunctionMenusTest, ThePenModeTemplateSetsLineOnlyOrPointsOnly)
{
    type(window, QStringLiteral("x^2"));
    type(window, tabulated(2));
    // Function, template item, mode before, mode after.
    struct Case {
        int k;
        QAction *item;
        int before, after;
    } const cases[] = {
        {1, window->TBItemFunctionPenModeSolid, 2, 0},
        {1, window->TBSubmenuItemFunctionPenModePoint->menuAction(), 0, 1},
        {1, window->TBSubmenuItemFunctionPenModeSolid->menuAction(), 2, 2},
        {2, window->TBItemFunctionPenModeSolid, 1, 1}, // tabulated data keep their points
    };
    for (const Case &c : cases) {
        fn(c.k).SetPenMode(uint8_t(c.before));
        // The template items are common to all functions, and this hover tells them which one to
        // act on. The points item serves for that even when the line item is triggered next.
        hover(c.k, Points);
        c.item->trigger();
        EXPECT_EQ(fn(c.k).PenMode, c.after) << c.k << " " << c.item->objectName().toStdString();
    }
}

} // namespace
