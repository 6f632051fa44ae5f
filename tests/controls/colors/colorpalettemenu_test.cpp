/*
 * Drives the palette menu through its swatches, its "Autres couleurs..." item and its optional
 * fills item, and checks what reaches the callbacks. The menu takes its colours from the shared
 * ColorsContainer(), and swatch i stands for palette colour i. Before a popup, the menu is
 * prepared for a target, either a button or a plain action, which sets the check marks. Separate
 * tests cover the registry that rebuilds the toolbars of several windows, and a rebuild started
 * from inside a click. Each test creates its TestApp before any widget, since Qt widgets need an
 * application object.
 */
#include <gtest/gtest.h>

#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <QTimer>

#include "../../platform/qtapp.h"
#include "controls/colors/colorpalettemenu.h"
#include "controls/colors/colorscontainer.h"

using namespace jorvane;

namespace {

// Reads the pixel at (6, 6), well inside a 12 by 12 swatch and away from its border. The mask
// drops the alpha byte, so callers mask the expected qRgb value in the same way.
QRgb centre(const QIcon &icon)
{
    const QImage img = icon.pixmap(12, 12).toImage();
    return img.pixel(6, 6) & 0xFFFFFF;
}

} // namespace

TEST(ColorPaletteMenu, OneSwatchPerPaletteColourWithItsNameOrItsValues)
{
    TestApp app;
    QWidget owner;
    const TColor recent = RGBColor(17, 34, 51);
    // Added before the menu is constructed, because the test expects a swatch for it without
    // asking for a rebuild.
    ColorsContainer().AddColor(recent);
    TColorPaletteMenu menu(&owner);
    const TColorsContainer &palette = ColorsContainer();
    ASSERT_EQ(menu.SwatchItems().size(), palette.Count());
    EXPECT_EQ(menu.SwatchItems().at(0)->toolTip(), QStringLiteral("Noir"));
    // FirstCustom() is the index of the first recent colour, so the one before it is the last
    // standard colour.
    EXPECT_EQ(menu.SwatchItems().at(palette.FirstCustom() - 1)->toolTip(), QStringLiteral("Blanc"));
    const int at = int(palette.Colors.indexOf(recent));
    // indexOf gives -1 for a missing colour; stopping here keeps that value from being used as an
    // index below.
    ASSERT_GE(at, palette.FirstCustom());
    // A colour with no standard name shows its red, green and blue values instead.
    EXPECT_EQ(menu.SwatchItems().at(at)->toolTip(), QStringLiteral("RVB=(17, 34, 51)"));
    // Each item's colour is its swatch's centre.
    for (int i = 0; i < palette.Count(); ++i)
        EXPECT_EQ(TColorPaletteMenu::ItemColor(menu.SwatchItems().at(i)), palette.Colors.at(i)) << i;
    ASSERT_NE(menu.OtherColorsItem(), nullptr);
    EXPECT_EQ(menu.OtherColorsItem()->text(), QStringLiteral("       Autres couleurs...   "));
    EXPECT_EQ(menu.OtherColorsItem()->toolTip(), QStringLiteral("Autres couleurs"));
}

TEST(ColorPaletteMenu, PreparingAButtonChecksItsSwatchOrOtherColours)
{
    TestApp app;
    QWidget owner;
    TColorPaletteMenu menu(&owner);
    TColorMenuButton button(QStringLiteral("TBSubmenuItemCOLTXT_FRAPPE"), &owner);
    menu.Attach(&button);

    // "Bleu pur" is a standard colour: its item alone is checked and the button shows blue.
    menu.TBToolBarColorsBeforePopup(&button, clBlue);
    EXPECT_EQ(menu.CurrentColorItem(), &button);
    // The count and the colour check work together: one shows that a single swatch is checked, the
    // other that it is the right one.
    int checked = 0;
    for (QAction *a : menu.SwatchItems())
        if (a->isChecked()) {
            ++checked;
            EXPECT_EQ(TColorPaletteMenu::ItemColor(a), clBlue);
        }
    EXPECT_EQ(checked, 1);
    EXPECT_FALSE(menu.OtherColorsItem()->isChecked());
    EXPECT_EQ(centre(button.icon()), qRgb(0, 0, 255) & 0xFFFFFF);

    // A colour in no swatch: only "Autres couleurs..." is checked; the button shows the colour.
    const TColor odd = RGBColor(1, 2, 250);
    // The case needs a colour outside the palette; if it were there, its own swatch would be
    // checked instead.
    ASSERT_FALSE(ColorsContainer().Colors.contains(odd));
    // The same menu is prepared a second time, so this also shows that the blue swatch's check
    // mark is cleared.
    menu.TBToolBarColorsBeforePopup(&button, odd);
    for (QAction *a : menu.SwatchItems())
        EXPECT_FALSE(a->isChecked());
    EXPECT_TRUE(menu.OtherColorsItem()->isChecked());
    EXPECT_EQ(centre(button.icon()), qRgb(1, 2, 250) & 0xFFFFFF);
    EXPECT_EQ(button.ShownColor, odd);

    // A system colour is compared by its RGB value.
    menu.TBToolBarColorsBeforePopup(&button, clWindow);
    // The RGB value of clWindow depends on the system's colours, so the expected state is worked
    // out from the palette rather than fixed.
    EXPECT_EQ(menu.OtherColorsItem()->isChecked(),
              !ColorsContainer().Colors.contains(ColorToRGBValue(clWindow)));
}

TEST(ColorPaletteMenu, ClicksReachTheOwnerWithTheSwatchColour)
{
    TestApp app;
    QWidget owner;
    TColorPaletteMenu menu(&owner);
    QList<TColor> clicked;
    int others = 0;
    menu.OnSwatchClick = [&](TColor c) { clicked.append(c); };
    menu.OnOtherColors = [&] { ++others; };
    // Triggering the action stands in for a click, with no need to open the menu. The colour must
    // arrive once, and "Autres couleurs..." must not add to the list.
    menu.SwatchItems().at(16)->trigger(); // "Rouge pur"
    menu.OtherColorsItem()->trigger();
    EXPECT_EQ(clicked, QList<TColor>{clRed});
    EXPECT_EQ(others, 1);
}

TEST(ColorPaletteMenu, TheButtonPreparesItsMenuBeforeItOpens)
{
    TestApp app;
    QWidget owner;
    owner.resize(200, 100);
    TColorPaletteMenu menu(&owner);
    TColorMenuButton button(QStringLiteral("TBSubmenuItemHINT_COLBKG"), &owner);
    menu.Attach(&button);
    owner.show();
    bool menuShownAfterPopup = false;
    int popups = 0;
    // Records whether the menu was still hidden when the callback ran. The flag starts as false,
    // so a callback that never runs fails the test too.
    button.OnPopup = [&] {
        ++popups;
        menuShownAfterPopup = !menu.Menu()->isVisible();
    };
    // The menu runs its own loop: close it as soon as it shows.
    QObject::connect(menu.Menu(), &QMenu::aboutToShow, menu.Menu(),
                     [&] { QTimer::singleShot(0, menu.Menu(), [&] { menu.Menu()->close(); }); });
    // This call returns only once the menu has closed, so the closing timer has to be connected
    // before it.
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(popups, 1);
    EXPECT_TRUE(menuShownAfterPopup);
}

TEST(ColorPaletteMenu, EveryRegisteredWindowRebuildsInItsOrder)
{
    TestApp app;
    QList<int> order;
    // Registered in the order 2, 0, 1, so that the expected 0, 1, 2 can only come from the owner
    // values and not from the order of registration.
    RegisterColorToolbars(TColorToolbarOwner::HintOptions, [&] { order.append(2); });
    RegisterColorToolbars(TColorToolbarOwner::Graph2D, [&] { order.append(0); });
    RegisterColorToolbars(TColorToolbarOwner::TextOptions, [&] { order.append(1); });
    UpdateAllToolBarColors();
    EXPECT_EQ(order, (QList<int>{0, 1, 2}));

    // A window that goes is no longer reached; registering again replaces.
    UnregisterColorToolbars(TColorToolbarOwner::TextOptions);
    // The replacement keeps Graph2D's place at the front, which is why 9 comes before 2 below.
    RegisterColorToolbars(TColorToolbarOwner::Graph2D, [&] { order.append(9); });
    order.clear();
    UpdateAllToolBarColors();
    EXPECT_EQ(order, (QList<int>{9, 2}));
    // The callbacks hold a reference to the local list, so they must be unregistered before the
    // test returns; a later update would otherwise write to a list that is gone.
    UnregisterColorToolbars(TColorToolbarOwner::Graph2D);
    UnregisterColorToolbars(TColorToolbarOwner::HintOptions);
    order.clear();
    UpdateAllToolBarColors();
    EXPECT_TRUE(order.isEmpty());
}

TEST(ColorPaletteMenu, RebuildingFromItsOwnClickKeepsOneSetOfItems)
{
    TestApp app;
    QWidget owner;
    TColorPaletteMenu menu(&owner);
    // Objects released with deleteLater remain children of the menu until their deletion event is
    // handled. No event loop runs here, so the test delivers those events itself before counting.
    auto settle = [] { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); };
    const qsizetype before = menu.Menu()->findChildren<QAction *>().size();
    const qsizetype swatches = menu.SwatchItems().size();
    // "Autres couleurs..." rebuilds the menu from inside its own click, as the dialogs do.
    menu.OnOtherColors = [&] { menu.MakeTToolBarColors(); };
    menu.OnSwatchClick = [&](TColor) { menu.MakeTToolBarColors(); };
    // Several rounds make leftovers add up, so a set of items that is not removed shows in the
    // final count.
    for (int round = 0; round < 3; ++round) {
        menu.OtherColorsItem()->trigger();
        // The item is fetched again after the previous click, because that click rebuilt the menu
        // and an older pointer might no longer be valid.
        menu.SwatchItems().at(3)->trigger();
        settle();
    }
    EXPECT_EQ(menu.SwatchItems().size(), swatches);
    // Counting all child actions also finds old items that have left the swatch list but still
    // belong to the menu.
    EXPECT_EQ(menu.Menu()->findChildren<QAction *>().size(), before);
}

TEST(ColorPaletteMenu, EveryMenuShowingThePaletteGetsItsOwnGridOfTheSameItems)
{
    TestApp app;
    QWidget owner;
    TColorPaletteMenu plain(&owner);
    EXPECT_EQ(plain.FillsItem(), nullptr);
    EXPECT_EQ(plain.Menu()->actions().size(), 3); // grid, separator, "Autres couleurs..."

    // The second argument adds two entries after the usual three, the fills item being the last.
    TColorPaletteMenu menu(&owner, true);
    const QList<QAction *> items = menu.Menu()->actions();
    ASSERT_EQ(items.size(), 5);
    EXPECT_EQ(items[4], menu.FillsItem());
    EXPECT_FALSE(menu.FillsItem()->isVisible()); // until a background target shows it
    // The grid breaks a row after every eighth swatch with an inert filler.
    int run = 0;
    for (QAction *a : menu.GridItems()) {
        // A separator may end a row of any length, but a filler only one of exactly eight
        // swatches. Both start the count again.
        if (ItemIsNothing(a) || a->isSeparator()) {
            EXPECT_TRUE(a->isSeparator() || run == 8) << run;
            run = 0;
            continue;
        }
        ++run;
        EXPECT_LE(run, 8);
    }

    // A second menu showing the same items builds a grid of its own; its buttons trigger the
    // palette's items.
    QMenu linked;
    linked.addActions(items);
    // The search covers only the children of the second menu, so these buttons cannot be those of
    // the palette's own grid.
    const QList<QToolButton *> buttons = linked.findChildren<QToolButton *>();
    ASSERT_EQ(buttons.size(), menu.SwatchItems().size());
    QAction *clicked = nullptr;
    // This callback receives the item itself rather than its colour, so the test can compare
    // pointers and show that the linked button triggers the original action.
    menu.OnSwatchItemClick = [&](QAction *item) { clicked = item; };
    QAction *red = menu.SwatchItems().at(16);
    for (QToolButton *b : buttons)
        if (b->defaultAction() == red)
            b->click();
    EXPECT_EQ(clicked, red);
    EXPECT_EQ(TColorPaletteMenu::ItemColor(clicked), clRed);
}

TEST(ColorPaletteMenu, PreparingAMenuItemTarget)
{
    TestApp app;
    QWidget owner;
    TColorPaletteMenu menu(&owner, true);
    QAction target(nullptr);
    const TColor odd = RGBColor(1, 2, 250);
    ASSERT_FALSE(ColorsContainer().Colors.contains(odd));
    // The match column is the returned swatch index, or -1 for none. A picture background changes
    // only the check marks: red still returns 16, yet the fills item alone is checked.
    const struct {
        TColor colour;
        bool showFills, pictureBackground;
        int match;
        bool swatchChecked, othersChecked, fillsChecked;
    } rows[] = {
        {clRed, false, false, 16, true, false, false},
        {odd, true, false, -1, false, true, false},
        {clRed, true, true, 16, false, false, true},
        {odd, true, true, -1, false, false, true},
        {clBlack, false, false, 0, true, false, false},
    };
    for (const auto &row : rows) {
        // All rows share the same checks, so the trace names the row that failed.
        SCOPED_TRACE(testing::Message() << std::hex << row.colour << " " << row.showFills << row.pictureBackground);
        EXPECT_EQ(menu.TBToolBarColorsBeforePopup(&target, row.colour, row.showFills, row.pictureBackground),
                  row.match);
        EXPECT_EQ(menu.CurrentTargetItem(), &target);
        int checked = 0;
        for (QAction *a : menu.SwatchItems())
            checked += a->isChecked() ? 1 : 0;
        EXPECT_EQ(checked, row.swatchChecked ? 1 : 0);
        // The index is used only in rows that expect a checked swatch, since match can be -1 and
        // is then no valid position.
        if (row.swatchChecked) {
            EXPECT_TRUE(menu.SwatchItems().at(row.match)->isChecked());
        }
        EXPECT_EQ(menu.OtherColorsItem()->isChecked(), row.othersChecked);
        EXPECT_EQ(menu.FillsItem()->isVisible(), row.showFills);
        EXPECT_EQ(menu.FillsSeparator()->isVisible(), row.showFills);
        EXPECT_EQ(menu.FillsItem()->isChecked(), row.fillsChecked);
    }
}
