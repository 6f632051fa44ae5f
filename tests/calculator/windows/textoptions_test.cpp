/*
 * Tests the text options dialog, first alone and then opened from the calculator. The tests change
 * options by triggering swatches, check boxes, combo boxes and menu items, then compare three
 * places: the shared textOptions() record, the dialog's own controls and the character formats of
 * its previews. That record, the colour palette, the chosen character set and the modal form
 * runner are process-wide, so both fixtures put back the state their tests change. A dialog reads
 * its starting values when it is built, so a test sets up options before it opens one. Picking a
 * colour takes two steps in order: popup() makes a button current, then a swatch or the
 * other-colours item acts on that button.
 */
#include "calculatorwindowfixture.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "calculator/windows/textoptionswindow.h"
#include "controls/colors/colorpalettemenu.h"
#include "controls/colors/colorscontainer.h"
#include "controls/entries/entryrichedit.h"
#include "controls/colors/mycolordialog.h"
#include "controls/popups/mycombobox.h"
#include "platform/fontlist.h"

using namespace jorvane;

namespace {

// The design values of the thirteen colours, as the options list them.
constexpr TColor DesignCOLBKG_PAJOUT = 0xCFCFCF;
// TColor keeps red in the low byte, so a literal reads blue, green, red. This grey is the same
// either way round, but DesignCOLTXT_RAPPEL 0xA38457 means red 0x57 = 87, green 0x84 = 132 and
// blue 0xA3 = 163.
constexpr TColor DesignCOLBKG_ANA = 0xEFEFEF;
constexpr TColor DesignCOLTXT_ANAREVAL = 0x6F6F6F;
constexpr TColor DesignCOLTXT_ANAIMVAL = 0x33CC33;
constexpr TColor DesignCOLTXT_RAPPEL = 0xA38457;

// Fixture for the dialog without a calculator. It owns at most one dialog and starts each test
// from an empty recent palette, no chosen character set (-1) and no modal runner.
class TextOptionsDialog : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        ColorsContainer() = TColorsContainer();
        TextOptionsChosenCharset() = -1;
        setModalFormRunner({});
    }
    void TearDown() override
    {
        // The dialog goes first, while the palette and options it works on are still those of the
        // test. The steps after it replace that shared state.
        dialog.reset();
        setModalFormRunner({});
        // One test registers a callback for Graph2D that refers to a local counter. Removing it
        // here keeps a later palette update from calling into a finished test.
        UnregisterColorToolbars(TColorToolbarOwner::Graph2D);
        ColorsContainer() = TColorsContainer();
        TextOptionsChosenCharset() = -1;
        textOptions().reset();
        evalState().reset();
        WindowFixture::TearDown();
    }
    TFTextOptions &open()
    {
        // The new dialog is built before the assignment destroys the previous one, so in a loop
        // that calls open() two dialogs exist for a moment. Options must be set before this call,
        // because the dialog fills its controls from them.
        dialog = std::make_unique<TFTextOptions>();
        return *dialog;
    }
    // Opens a button's menu as a click on its arrow does, without running the menu.
    void popup(const char *option)
    {
        // An ASSERT in a helper leaves only the helper. After a failure here the calling test runs
        // on, with whichever colour button was current before.
        TColorMenuButton *b = dialog->ColorButton(QString::fromLatin1(option));
        ASSERT_NE(b, nullptr) << option;
        ASSERT_TRUE(b->OnPopup);
        b->OnPopup();
    }
    // The swatch item of a colour in the dialog's palette menu (nullptr when none).
    QAction *swatchOf(TColor rgb)
    {
        // The search runs over the swatches the menu holds now. After the palette has been
        // rebuilt, call this again rather than keep an earlier pointer.
        for (QAction *item : dialog->TBSubmenuItem1->SwatchItems())
            if (TColorPaletteMenu::ItemColor(item) == rgb)
                return item;
        return nullptr;
    }
    QList<TColor> recentColors() const
    {
        const TColorsContainer &p = ColorsContainer();
        // The standard colours come first in the list and the recent ones run from FirstCustom()
        // to the end, oldest first, so last() is the newest.
        return p.Colors.mid(p.FirstCustom());
    }
    std::unique_ptr<TFTextOptions> dialog;
};

// ---------------------------------------------------------------- buttons and saving

TEST_F(TextOptionsDialog, AtDefaultsBothButtonsAreOffAndAResetOffersTheSave)
{
    TFTextOptions &d = open();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Options du texte"));
    EXPECT_FALSE(d.tousparametresdefaut->isEnabled());
    EXPECT_FALSE(d.reinitialisertous->isEnabled());
    EXPECT_EQ(d.PageControl1->tabText(d.PageControl1->currentIndex()), QStringLiteral("Après analyse"));
    // The design font is missing here: the list shows the family drawn in its place, with its
    // scripts.
    const QString shown = QFontInfo(QFont(QStringLiteral("Microsoft Sans Serif"))).family();
    // The family drawn in place of the design font depends on the machine, so the list is checked
    // only where the font list knows that family.
    if (SystemFontList().Contains(shown)) {
        EXPECT_EQ(d.ComboBoxFontNames->currentText(), shown);
        QStringList scripts;
        SystemFontList().GetScripts(shown, scripts);
        EXPECT_EQ(d.ComboBoxFontScripts->count(), scripts.size());
        EXPECT_FALSE(d.ComboBoxFontScripts->currentText().isEmpty());
    }

    // A change enables both.
    d.CheckBoxItalique->click();
    // Bold is the design style, so one click on the italic box adds a bit to it and does not
    // replace it.
    EXPECT_EQ(textOptions().POLSTYLE_ALL, fsBold | fsItalic);
    EXPECT_TRUE(d.tousparametresdefaut->isEnabled());
    EXPECT_TRUE(d.reinitialisertous->isEnabled());

    // Undoing it by hand leaves the save button as it was, the reset button follows.
    d.CheckBoxItalique->click();
    EXPECT_EQ(textOptions().POLSTYLE_ALL, fsBold);
    EXPECT_TRUE(d.tousparametresdefaut->isEnabled());
    EXPECT_FALSE(d.reinitialisertous->isEnabled());

    // Saving disables the save button.
    d.tousparametresdefaut->click();
    EXPECT_FALSE(d.tousparametresdefaut->isEnabled());

    // A reset: every option back, save on, reset off, although nothing differs any more.
    TextOptions &t = textOptions();
    popup("COLTXT_ANAERR");
    ASSERT_FALSE(d.TBSubmenuItem1->SwatchItems().isEmpty());
    d.TBSubmenuItem1->SwatchItems().first()->trigger(); // black
    d.CheckBoxUnderLine->click();
    d.TBItemSouligne->trigger();
    // 255 is 0x0000FF, pure red, the design colour of this option. The check proves that the black
    // swatch took effect, without which the reset below would show nothing.
    EXPECT_NE(t.COLTXT_ANAERR, 255);
    d.reinitialisertous->click();
    EXPECT_EQ(t.COLTXT_ANAERR, 255);
    EXPECT_EQ(t.POLSTYLE_ALL, fsBold);
    EXPECT_EQ(t.POLSTYLE_SUPERPO, fsUnderline);
    EXPECT_TRUE(d.tousparametresdefaut->isEnabled());
    EXPECT_FALSE(d.reinitialisertous->isEnabled());
    EXPECT_FALSE(d.CheckBoxUnderLine->isChecked());
    EXPECT_TRUE(d.TBItemSouligne->isChecked());
    EXPECT_TRUE(d.CheckBoxGras->isChecked());
}

TEST_F(TextOptionsDialog, TheSaveButtonWritesTheSectionAndNothingElseDoes)
{
    TFTextOptions &d = open();
    // Changes without saving leave the settings without the section.
    popup("COLTXT_RAPPEL");
    // The swatch is looked up after popup(), and its trigger stores the colour in the option whose
    // button was opened last, here COLTXT_RAPPEL.
    QAction *red = swatchOf(RGBColor(255, 0, 0));
    ASSERT_NE(red, nullptr);
    red->trigger();
    d.ComboBoxFontSizes->setEditText(QStringLiteral("14"));
    d.CheckBoxStrikeOut->click();
    popup("COLTXT_SUPERPO");
    swatchOf(RGBColor(0, 128, 0))->trigger();
    {
        // The store lives in its own block so that it is closed before the save button writes. The
        // later block opens a new one and so reads what was really kept.
        SettingsStore s;
        EXPECT_TRUE(s.ValueNames(QStringLiteral("TextOptions")).isEmpty());
    }

    d.tousparametresdefaut->click();
    {
        SettingsStore s;
        const QString section = QStringLiteral("TextOptions");
        // The fallback -1 equals none of the expected numbers, so a value missing from the section
        // fails the check. Red is stored as 255 because it sits in the low byte.
        EXPECT_EQ(s.ReadInteger(section, QStringLiteral("COLTXT_RAPPEL"), -1), 255);
        EXPECT_EQ(s.ReadInteger(section, QStringLiteral("COLTXT_SUPERPO"), -1), 0x008000);
        EXPECT_EQ(s.ReadInteger(section, QStringLiteral("POLSIZE_ALL"), -1), 14);
        // 15724527 is 0xEFEFEF, the design value of an option this test did not touch: saving
        // writes unchanged options too.
        EXPECT_EQ(s.ReadInteger(section, QStringLiteral("COLBKG_ANA"), -1), 15724527);
        // Choosing a colour for COLTXT_SUPERPO switched the functions' own colours off, and that
        // side effect is saved as 0.
        EXPECT_EQ(s.ReadInteger(section, QStringLiteral("BCOLFUNCTION_SUPERPO"), -1), 0);
        EXPECT_EQ(s.ReadString(section, QStringLiteral("POLNAME_ALL"), QString()),
                  QStringLiteral("Microsoft Sans Serif"));
    }
    // The next run reads what was kept.
    textOptions().reset();
    // The reset puts the design values back in memory first, so the values checked below can come
    // only from the settings.
    LoadTextOptions();
    EXPECT_EQ(textOptions().POLSTYLE_ALL, fsBold | fsStrikeOut);
    EXPECT_EQ(textOptions().COLTXT_RAPPEL, 255);
    EXPECT_EQ(textOptions().RecallFontColor, 255);
    EXPECT_FALSE(textOptions().BCOLFUNCTION_SUPERPO);
}

// ---------------------------------------------------------------- colours

TEST_F(TextOptionsDialog, ASwatchStoresTheColourWithItsSideEffects)
{
    struct Case {
        const char *Option;
        // Pointers to members let one loop read a different option for each row. A null Follower
        // means that none of the three shared colours may move.
        int TextOptions::*Member;
        int TextOptions::*Follower; // the shared colour that follows it, or none
    } cases[] = {
        {"COLTXT_FRAPPE", &TextOptions::COLTXT_FRAPPE, &TextOptions::EntryFontColor},
        {"COLTXT_RAPPEL", &TextOptions::COLTXT_RAPPEL, &TextOptions::RecallFontColor},
        {"COLBKG_RAPPEL", &TextOptions::COLBKG_RAPPEL, &TextOptions::RecallBackColor},
        {"COLBKG_ANA", &TextOptions::COLBKG_ANA, nullptr},
        {"COLTXT_ANAIMVAL", &TextOptions::COLTXT_ANAIMVAL, nullptr},
        {"COLTXT_SUPERPO", &TextOptions::COLTXT_SUPERPO, nullptr},
    };
    const TColor chosen = RGBColor(153, 0, 204); // "Violet"
    for (const Case &c : cases) {
        textOptions().reset();
        TFTextOptions &d = open();
        // A copy, not a reference: it keeps the values from before the choice, against which the
        // colours that must stay put are compared.
        const TextOptions before = textOptions();
        popup(c.Option);
        TColorMenuButton *button = d.ColorButton(QString::fromLatin1(c.Option));
        EXPECT_EQ(d.CurrentColorItem(), button) << c.Option;
        QAction *violet = swatchOf(chosen);
        ASSERT_NE(violet, nullptr);
        EXPECT_EQ(violet->toolTip(), QStringLiteral("Violet"));
        violet->trigger();
        const TextOptions &t = textOptions();
        EXPECT_EQ(t.*(c.Member), chosen) << c.Option;
        // For COLTXT_FRAPPE, EntryFontColor must become the chosen colour while the two recall
        // colours keep their old values. For COLBKG_ANA no follower matches, so all three must be
        // unchanged.
        for (auto follower : {&TextOptions::EntryFontColor, &TextOptions::RecallFontColor,
                              &TextOptions::RecallBackColor})
            EXPECT_EQ(t.*follower, follower == c.Follower ? chosen : before.*follower) << c.Option;
        // The button shows its new colour with the swatch checked.
        EXPECT_EQ(button->ShownColor, chosen) << c.Option;
        EXPECT_TRUE(violet->isChecked()) << c.Option;
        EXPECT_FALSE(d.TBSubmenuItem1->OtherColorsItem()->isChecked()) << c.Option;
        // Only a choice for COLTXT_SUPERPO turns off the functions' own colours, since a single
        // colour then replaces them. The other rows must leave the option and its menu item on.
        const bool superpo = c.Member == &TextOptions::COLTXT_SUPERPO;
        EXPECT_EQ(t.BCOLFUNCTION_SUPERPO, !superpo) << c.Option;
        EXPECT_EQ(d.TBItemColFunctions->isChecked(), !superpo) << c.Option;
        EXPECT_TRUE(d.reinitialisertous->isEnabled()) << c.Option;
        EXPECT_TRUE(d.tousparametresdefaut->isEnabled()) << c.Option;
    }
}

TEST_F(TextOptionsDialog, OpeningAddsTheThirteenColoursToTheRecentOnes)
{
    // A full palette of recent colours that none of the text colours equals.
    for (int k = 0; k < TColorsContainer::MaxRecent; ++k)
        ColorsContainer().AddColor(RGBColor(1, 2, 10 + k));
    // The palette must be full before the dialog opens; otherwise the new colours would find free
    // places and push nothing out.
    ASSERT_EQ(recentColors().size(), TColorsContainer::MaxRecent);
    open();
    // White, black, blue and red are standard colours; the light grey comes three times: five
    // new colours push out the five oldest, in the order of the options.
    QList<TColor> expected;
    // The first five fillers, with blue 10 to 14, are gone. With sixteen places, eleven fillers
    // remain and the five new colours fill the rest.
    for (int k = 5; k < TColorsContainer::MaxRecent; ++k)
        expected.append(RGBColor(1, 2, 10 + k));
    expected << DesignCOLBKG_PAJOUT << DesignCOLBKG_ANA << DesignCOLTXT_ANAREVAL
             << DesignCOLTXT_ANAIMVAL << DesignCOLTXT_RAPPEL;
    EXPECT_EQ(recentColors(), expected);
    // TextColors keeps repeats and standard colours, in the order of the options: COLBKG_ANA's
    // grey stands at the fifth, tenth and twelfth places. Only the recent palette drops the
    // doubles.
    EXPECT_EQ(dialog->TextColors,
              (QList<TColor>{0xFFFFFF, 0, DesignCOLBKG_PAJOUT, 0xFFFFFF, DesignCOLBKG_ANA, 0xFF0000,
                             DesignCOLTXT_ANAREVAL, DesignCOLTXT_ANAIMVAL, 0x0000FF, DesignCOLBKG_ANA,
                             DesignCOLTXT_RAPPEL, DesignCOLBKG_ANA, 0}));
    // The menu shows them: 40 standard and 16 recent swatches, the recent ones named by RVB.
    const auto &items = dialog->TBSubmenuItem1->SwatchItems();
    ASSERT_EQ(items.size(), 40 + TColorsContainer::MaxRecent);
    // The newest recent colour is COLTXT_RAPPEL's 0xA38457, and its hint lists red, green and blue
    // as 0x57, 0x84 and 0xA3.
    EXPECT_EQ(items.last()->toolTip(), QStringLiteral("RVB=(87, 132, 163)"));
}

TEST_F(TextOptionsDialog, OtherColoursCancelledStoresTheOldColourAndStillAddsIt)
{
    // Set before opening, so the dialog adds this colour to the recent ones itself. The sixteen
    // colours added afterwards can then push it out.
    textOptions().COLTXT_ANAERR = RGBColor(10, 20, 30);
    TFTextOptions &d = open();
    // The colour leaves the palette again: sixteen newer ones push it out.
    for (int k = 0; k < TColorsContainer::MaxRecent; ++k)
        ColorsContainer().AddColor(RGBColor(200, 100, k));
    ASSERT_FALSE(ColorsContainer().Colors.contains(RGBColor(10, 20, 30)));
    UpdateAllToolBarColors();
    EXPECT_EQ(swatchOf(RGBColor(10, 20, 30)), nullptr);

    int runs = 0;
    TColor offered = -1;
    // The runner stands in for the user: it receives the colour box, notes the colour offered and
    // answers at once without showing it. It refers to locals of this test, and TearDown removes
    // it.
    setModalFormRunner([&](TModalForm &form) {
        ++runs;
        auto *box = dynamic_cast<TMyColorBox *>(&form);
        EXPECT_NE(box, nullptr);
        if (box)
            offered = box->OldColor;
        return int(mrCancel);
    });
    popup("COLTXT_ANAERR");
    d.TBSubmenuItem1->OtherColorsItem()->trigger();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(offered, RGBColor(10, 20, 30));
    EXPECT_EQ(textOptions().COLTXT_ANAERR, RGBColor(10, 20, 30));
    // Cancelling leaves the option alone but still puts its colour back as the newest recent one,
    // so the next lookup finds a swatch that was absent before.
    EXPECT_EQ(recentColors().last(), RGBColor(10, 20, 30));
    // The menu was built again with it, and the button shows it checked.
    QAction *own = swatchOf(RGBColor(10, 20, 30));
    ASSERT_NE(own, nullptr);
    popup("COLTXT_ANAERR");
    EXPECT_TRUE(own->isChecked());
    EXPECT_FALSE(d.TBSubmenuItem1->OtherColorsItem()->isChecked());
}

TEST_F(TextOptionsDialog, OtherColoursConfirmedStoresTheChosenColourEverywhere)
{
    TFTextOptions &d = open();
    int rebuiltElsewhere = 0;
    // A second owner stands for another window with colour menus. The counter must end at exactly
    // 1: a confirmed colour rebuilds the other menus too, and does so once.
    RegisterColorToolbars(TColorToolbarOwner::Graph2D, [&] { ++rebuiltElsewhere; });
    const TColor chosen = RGBColor(12, 34, 56);
    setModalFormRunner([&](TModalForm &form) {
        if (auto *box = dynamic_cast<TMyColorBox *>(&form))
            box->ChosenColor = chosen;
        return int(mrOk);
    });
    popup("COLTXT_FRAPPE");
    d.TBSubmenuItem1->OtherColorsItem()->trigger();
    EXPECT_EQ(textOptions().COLTXT_FRAPPE, chosen);
    EXPECT_EQ(textOptions().EntryFontColor, chosen);
    EXPECT_EQ(recentColors().last(), chosen);
    EXPECT_EQ(rebuiltElsewhere, 1);
    EXPECT_NE(swatchOf(chosen), nullptr);
    EXPECT_EQ(d.ColorButton(QStringLiteral("COLTXT_FRAPPE"))->ShownColor, chosen);
    // The choice reaches the preview of the typed text at once, without saving or closing.
    EXPECT_EQ(d.RichEditFRAPPE->CharFormatAt(0).Color, chosen);
    EXPECT_TRUE(d.reinitialisertous->isEnabled());
}

TEST_F(TextOptionsDialog, AColourInNoSwatchChecksOtherColoursAndShowsItsOwnSwatch)
{
    textOptions().COLBKG_SUPERPO = RGBColor(7, 77, 177);
    TFTextOptions &d = open();
    for (int k = 0; k < TColorsContainer::MaxRecent; ++k)
        ColorsContainer().AddColor(RGBColor(90, 91, k));
    UpdateAllToolBarColors(); // the dialog's menu follows the palette
    ASSERT_EQ(swatchOf(RGBColor(7, 77, 177)), nullptr);

    popup("COLBKG_SUPERPO");
    TColorMenuButton *button = d.ColorButton(QStringLiteral("COLBKG_SUPERPO"));
    EXPECT_TRUE(d.TBSubmenuItem1->OtherColorsItem()->isChecked());
    for (QAction *item : d.TBSubmenuItem1->SwatchItems())
        EXPECT_FALSE(item->isChecked());
    // The icon is drawn at 12 by 12 and read near its middle, at (6, 6), which keeps the check
    // away from the border.
    const QImage shown = button->icon().pixmap(12, 12).toImage();
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(QColor(shown.pixel(6, 6)), QColor(7, 77, 177));

    // A button whose colour has a swatch checks that one.
    popup("COLTXT_ANAOPVAL");
    // The design colour here is pure blue, a standard colour, so its swatch is still there
    // although the recent ones were all replaced.
    EXPECT_FALSE(d.TBSubmenuItem1->OtherColorsItem()->isChecked());
    EXPECT_TRUE(swatchOf(RGBColor(0, 0, 255))->isChecked());
}

TEST_F(TextOptionsDialog, TheDialogsMenuFollowsThePaletteOnlyWhileItExists)
{
    open();
    const qsizetype before = dialog->TBSubmenuItem1->SwatchItems().size();
    ColorsContainer().AddColor(RGBColor(3, 4, 5));
    UpdateAllToolBarColors();
    // Grows by exactly one because the palette started empty, opening added five colours and the
    // limit is sixteen. A full palette would swap a colour and keep the count.
    EXPECT_EQ(dialog->TBSubmenuItem1->SwatchItems().size(), before + 1);
    // Destroying the dialog must also end its part in palette updates. The call below would
    // otherwise reach a menu that is gone, so getting to SUCCEED() is the check.
    dialog.reset();
    ColorsContainer().AddColor(RGBColor(3, 4, 6));
    UpdateAllToolBarColors(); // nothing left to rebuild, nothing touched
    SUCCEED();
}

// ---------------------------------------------------------------- functions colours and styles

TEST_F(TextOptionsDialog, TheSuperposedItemsToggleTheirOptions)
{
    TFTextOptions &d = open();
    TextOptions &t = textOptions();
    EXPECT_TRUE(d.TBItemColFunctions->isChecked());
    EXPECT_TRUE(d.TBItemSouligne->isChecked());

    d.TBItemColFunctions->trigger();
    EXPECT_FALSE(t.BCOLFUNCTION_SUPERPO);
    // Toggling the item also makes the COLTXT_SUPERPO button the current one, as opening that
    // button's menu would.
    EXPECT_EQ(d.CurrentColorItem(), d.ColorButton(QStringLiteral("COLTXT_SUPERPO")));
    EXPECT_TRUE(d.reinitialisertous->isEnabled());
    d.TBItemColFunctions->trigger();
    EXPECT_TRUE(t.BCOLFUNCTION_SUPERPO);

    d.TBItemSouligne->trigger();
    EXPECT_EQ(t.POLSTYLE_SUPERPO, 0);
    // Position 0 holds the line break that starts this preview, so the first function's text
    // begins at 1. With the underline off, only the common bold style is left there.
    EXPECT_EQ(d.RichEditSUPERPO->CharFormatAt(1).Style, fsBold);
    d.TBItemSouligne->trigger();
    EXPECT_EQ(t.POLSTYLE_SUPERPO, fsUnderline);
    EXPECT_EQ(d.RichEditSUPERPO->CharFormatAt(1).Style, fsBold | fsUnderline);
    // Both items were switched off and on again, so nothing differs from the design values and
    // there is nothing to reset.
    EXPECT_FALSE(d.reinitialisertous->isEnabled());
}

TEST_F(TextOptionsDialog, TheStyleBoxesSetTheirBitsByMouse)
{
    TFTextOptions &d = open();
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    struct Case {
        QCheckBox *Box;
        int Bit;
        const char *Caption;
    } cases[] = {
        {d.CheckBoxUnderLine, fsUnderline, "Souligné"},
        {d.CheckBoxStrikeOut, fsStrikeOut, "Barré"},
        {d.CheckBoxGras, fsBold, "Gras"},
        {d.CheckBoxItalique, fsItalic, "Italique"},
    };
    TextOptions &t = textOptions();
    for (const Case &c : cases) {
        EXPECT_EQ(c.Box->text(), QString::fromUtf8(c.Caption));
        const int before = t.POLSTYLE_ALL;
        // The click lands 8 pixels from the left at mid height, on the box's mark, so it does not
        // depend on the caption's width.
        QTest::mouseClick(c.Box, Qt::LeftButton, {}, QPoint(8, c.Box->height() / 2));
        // Exclusive or fits both directions: from bold, a click on Souligné gives bold and
        // underline, while a click on Gras clears bold and leaves 0. The second click restores the
        // style for the next row.
        EXPECT_EQ(t.POLSTYLE_ALL, before ^ c.Bit) << c.Caption;
        EXPECT_EQ(d.RichEditFRAPPE->CharFormatAt(0).Style, before ^ c.Bit) << c.Caption;
        EXPECT_EQ(t.EntryFont.bold(), bool((before ^ c.Bit) & fsBold)) << c.Caption;
        EXPECT_EQ(t.RecallFont.italic(), bool((before ^ c.Bit) & fsItalic)) << c.Caption;
        QTest::mouseClick(c.Box, Qt::LeftButton, {}, QPoint(8, c.Box->height() / 2));
        EXPECT_EQ(t.POLSTYLE_ALL, before) << c.Caption;
    }
    // Ctrl+F closes the dialog.
    d.activateWindow();
    // The key is sent to a window that must be active for its shortcut to act, hence the wait
    // after activateWindow().
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    QTest::keyClick(&d, Qt::Key_F, Qt::ControlModifier);
    EXPECT_FALSE(d.isVisible());
}

// ---------------------------------------------------------------- sizes and fonts

TEST_F(TextOptionsDialog, SizesAreWholeNumbersFromOneToFourHundred)
{
    struct Case {
        const char *Typed;
        // The size and the box's text can differ: an emptied box counts as 1 but stays empty so
        // that typing can go on, whereas "0" is also rewritten to "1". Numbers too large for an
        // int still end at 400.
        int Size;        // POLSIZE_ALL afterwards
        const char *Box; // the box's text afterwards
    } cases[] = {
        {"12", 12, "12"},
        {"", 1, ""},
        {"0", 1, "1"},
        {"400", 400, "400"},
        {"401", 400, "400"},
        {"99999999999", 400, "400"},
        {"12a", 9, "9"},  // not a number: the size in force comes back
        {"-3", 9, "9"},
        {" 7", 9, "9"},
    };
    for (const Case &c : cases) {
        textOptions().reset();
        // 9 is neither the design size nor a limit, so a result of 9 can only mean that the text
        // was refused and the old size kept.
        textOptions().POLSIZE_ALL = 9;
        textOptions().EntryFont.setPointSize(9);
        TFTextOptions &d = open();
        ASSERT_EQ(d.ComboBoxFontSizes->currentText(), QStringLiteral("9"));
        // Setting the text directly goes past the filter on typed keys, so the handling of the
        // text itself is tested, signs and letters included.
        d.ComboBoxFontSizes->setEditText(QString::fromLatin1(c.Typed));
        EXPECT_EQ(textOptions().POLSIZE_ALL, c.Size) << c.Typed;
        EXPECT_EQ(d.ComboBoxFontSizes->currentText(), QString::fromLatin1(c.Box)) << c.Typed;
        EXPECT_EQ(textOptions().EntryFont.pointSize(), c.Size) << c.Typed;
        EXPECT_EQ(d.RichEditANA->CharFormatAt(0).Size, c.Size) << c.Typed;
    }
}

TEST_F(TextOptionsDialog, TypedKeysInTheSizeBoxAreOnlyDigits)
{
    TFTextOptions &d = open();
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    QLineEdit *edit = d.ComboBoxFontSizes->lineEdit();
    ASSERT_NE(edit, nullptr);
    edit->selectAll();
    // The x is dropped as it is typed, so "1x4" leaves 14. The two backspaces then give "1" and an
    // empty box, which both mean size 1.
    QTest::keyClicks(edit, QStringLiteral("1x4"));
    EXPECT_EQ(edit->text(), QStringLiteral("14"));
    EXPECT_EQ(textOptions().POLSIZE_ALL, 14);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(textOptions().POLSIZE_ALL, 1);
}

TEST_F(TextOptionsDialog, AnotherFontAndScriptKeepSizeAndReachThePreviews)
{
    TFTextOptions &d = open();
    TMyComboBox *names = d.ComboBoxFontNames;
    ASSERT_GT(names->count(), 0);
    // One character set is kept for each name in the list, so the two must stay the same length.
    EXPECT_EQ(d.FontCharsets.size(), names->count());
    // Takes an entry other than the current one wherever the list has two or more, because a combo
    // box reports no change when its current index is set again.
    const int other = names->currentIndex() == 0 && names->count() > 1 ? 1 : 0;
    const QString family = names->itemText(other);
    names->setCurrentIndex(other);
    TextOptions &t = textOptions();
    EXPECT_EQ(t.POLNAME_ALL, family);
    EXPECT_EQ(t.EntryFont.family(), family);
    EXPECT_EQ(t.RecallFont.family(), family);
    EXPECT_EQ(t.POLSIZE_ALL, 8);
    EXPECT_EQ(d.ComboBoxFontSizes->currentText(), QStringLiteral("8"));
    EXPECT_EQ(d.RichEditRAPPEL->CharFormatAt(3).Name, family);
    EXPECT_TRUE(d.reinitialisertous->isEnabled());

    // Scripts: the family's own, in catalogue order; choosing one sets the character set.
    QStringList scripts;
    QList<int> charsets;
    SystemFontList().GetScripts(family, scripts);
    SystemFontList().GetCharsets(family, charsets);
    QStringList listed;
    for (int i = 0; i < d.ComboBoxFontScripts->count(); ++i)
        listed << d.ComboBoxFontScripts->itemText(i);
    EXPECT_EQ(listed, scripts);
    // With a single script the last entry is already the current one, and choosing it would change
    // nothing.
    if (scripts.size() > 1) {
        d.ComboBoxFontScripts->setCurrentIndex(scripts.size() - 1);
        EXPECT_EQ(TextOptionsCharset(), SystemFontList().CharsetOfScript(scripts.last()));
        EXPECT_EQ(d.RichEditFRAPPE->CharFormatAt(0).Charset, TextOptionsCharset());
    }
    // A reset brings the design font back, the script with it.
    d.reinitialisertous->click();
    EXPECT_EQ(t.POLNAME_ALL, QStringLiteral("Microsoft Sans Serif"));
    // The script chosen above must not outlive the reset: the character set is again the one the
    // font list gives for the design font.
    EXPECT_EQ(TextOptionsCharset(), SystemFontList().GetFontCharset(QStringLiteral("Microsoft Sans Serif")));
    EXPECT_FALSE(d.reinitialisertous->isEnabled());
}

TEST_F(TextOptionsDialog, TheFontListOpens280WideUnderTheBoxWithRowsOfTheTallestItem)
{
    TFTextOptions &d = open();
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    TMyComboBox *names = d.ComboBoxFontNames;
    EXPECT_EQ(names->width(), 152);
    EXPECT_TRUE(names->FixDropDownWidth());
    EXPECT_EQ(names->DropDownWidth(), 280);
    ASSERT_GT(d.MaxFontItemHeight, 0);
    for (int i = 0; i < names->count(); ++i) {
        // Items may need different heights, but none may exceed MaxFontItemHeight, which the
        // opened list uses for its rows.
        EXPECT_LE(d.ComboBoxFontNamesItemHeight(i), d.MaxFontItemHeight) << i;
        EXPECT_GT(d.ComboBoxFontNamesItemHeight(i), 2) << i;
    }
    names->showPopup();
    // The opened list lives in a window of its own, so its place is compared in screen
    // coordinates. Its 280 pixels do not follow the box's 152.
    QWidget *list = names->view()->window();
    ASSERT_NE(list, &d);
    EXPECT_EQ(list->geometry().left(), names->mapToGlobal(QPoint(0, 0)).x());
    EXPECT_EQ(list->geometry().width(), 280);
    EXPECT_EQ(names->view()->sizeHintForRow(0), d.MaxFontItemHeight);
    names->hidePopup();
}

// ---------------------------------------------------------------- previews

struct Piece {
    const char *Text;
    // The option that must colour this piece, read from the options at the time of the check
    // rather than stored as a fixed colour.
    int TextOptions::*Color;
};

TEST_F(TextOptionsDialog, ThePreviewsShowTheSampleTextsInTheirColours)
{
    // Thirteen distinct colours, so that every piece tells which option it took.
    TextOptions &t = textOptions();
    // The red part counts from 1 to 13 while green and blue stay the same, so a wrong colour in a
    // failure names the option it came from.
    int k = 1;
    for (int TextOptions::*m :
         {&TextOptions::COLBKG_FRAPPE, &TextOptions::COLTXT_FRAPPE, &TextOptions::COLBKG_PAJOUT,
          &TextOptions::COLTXT_PAJOUT, &TextOptions::COLBKG_ANA, &TextOptions::COLTXT_ANAOPVAL,
          &TextOptions::COLTXT_ANAREVAL, &TextOptions::COLTXT_ANAIMVAL, &TextOptions::COLTXT_ANAERR,
          &TextOptions::COLBKG_RAPPEL, &TextOptions::COLTXT_RAPPEL, &TextOptions::COLBKG_SUPERPO,
          &TextOptions::COLTXT_SUPERPO})
        t.*m = RGBColor(k++, 100, 200);
    // Size 11 and italic differ from the design's 8 and bold, so a preview that ignored the
    // options would be noticed.
    t.POLSIZE_ALL = 11;
    t.POLSTYLE_ALL = fsItalic;
    // Only the analysed preview writes the imaginary unit from this setting, "3,458j"; the other
    // sample texts keep their "i".
    evalState().ComplexNumberString = QStringLiteral("j");
    TFTextOptions &d = open();

    const Piece analysed[] = {
        {"(exp(0)*sin(x/(", &TextOptions::COLTXT_ANAOPVAL}, {"0,150987", &TextOptions::COLTXT_ANAREVAL},
        {"+", &TextOptions::COLTXT_ANAOPVAL},              {"3,458j", &TextOptions::COLTXT_ANAIMVAL},
        {")))*phermite(", &TextOptions::COLTXT_ANAOPVAL},  {"0", &TextOptions::COLTXT_ANAREVAL},
        {";", &TextOptions::COLTXT_ANAOPVAL},              {"0", &TextOptions::COLTXT_ANAREVAL},
        {")^(x-", &TextOptions::COLTXT_ANAOPVAL},          {"1", &TextOptions::COLTXT_ANAREVAL},
        {")", &TextOptions::COLTXT_ANAOPVAL},              {"@erreur", &TextOptions::COLTXT_ANAERR},
    };
    const Piece typed[] = {{"(expSin(x/(1.50987e-1+i3,458))+@)phermite^(x-1)", &TextOptions::COLTXT_FRAPPE}};
    const Piece added[] = {{"(exp(0)*sin(x/(0,150987+3,458i)))*phermite(0;0)^(x-1)", &TextOptions::COLTXT_PAJOUT}};
    const Piece recalled[] = {{"(exp(0)*sin(x/(0,150987+3,458i)))*phermite(0;0)^(x-1)", &TextOptions::COLTXT_RAPPEL}};
    struct Preview {
        TEntryRichEdit *Edit;
        int TextOptions::*Back;
        const Piece *Pieces;
        int Count;
    } previews[] = {
        {d.RichEditANA, &TextOptions::COLBKG_ANA, analysed, int(std::size(analysed))},
        {d.RichEditFRAPPE, &TextOptions::COLBKG_FRAPPE, typed, 1},
        {d.RichEditPAJOUT, &TextOptions::COLBKG_PAJOUT, added, 1},
        {d.RichEditRAPPEL, &TextOptions::COLBKG_RAPPEL, recalled, 1},
    };
    for (const Preview &p : previews) {
        const QString name = p.Edit->objectName();
        EXPECT_TRUE(p.Edit->isReadOnly()) << name.toStdString();
        EXPECT_EQ(p.Edit->BackColor(), t.*(p.Back)) << name.toStdString();
        QString whole;
        int at = 0;
        for (int i = 0; i < p.Count; ++i) {
            const QString piece = QString::fromUtf8(p.Pieces[i].Text);
            whole += piece;
            // The position runs on across the pieces: the first has 15 characters, so "0,150987"
            // is checked at 15 to 22 and the "+" at 23.
            for (int j = 0; j < piece.size(); ++j, ++at) {
                const TRichCharFormat f = p.Edit->CharFormatAt(at);
                ASSERT_EQ(f.Color, t.*(p.Pieces[i].Color)) << name.toStdString() << " at " << at;
                ASSERT_EQ(f.Size, 11);
                ASSERT_EQ(f.Style, fsItalic);
                ASSERT_EQ(f.Name, QStringLiteral("Microsoft Sans Serif"));
            }
        }
        // Comparing the whole text also catches characters after the last piece, which the loop
        // does not visit.
        EXPECT_EQ(p.Edit->Text(), whole) << name.toStdString();
    }

    // The plotted functions: three lines, each after a line break, in the functions' colours
    // or in COLTXT_SUPERPO, underlined on top of the common style.
    EXPECT_EQ(d.RichEditSUPERPO->Text(), QStringLiteral("\rasin(x)\rsin(x)/x\rcos(x)"));
    EXPECT_EQ(d.RichEditSUPERPO->BackColor(), t.COLBKG_SUPERPO);
    struct Line {
        int Position;
        TColor Own;
    } lines[] = {{1, 0x0000FF}, {9, 0x33CC33}, {18, 0xFF0000}};
    for (const Line &l : lines) {
        EXPECT_EQ(d.RichEditSUPERPO->CharFormatAt(l.Position).Color, l.Own) << l.Position;
        EXPECT_EQ(d.RichEditSUPERPO->CharFormatAt(l.Position).Style, fsItalic | fsUnderline);
    }
    d.TBItemColFunctions->trigger();
    for (const Line &l : lines)
        EXPECT_EQ(d.RichEditSUPERPO->CharFormatAt(l.Position).Color, t.COLTXT_SUPERPO) << l.Position;
}

// ---------------------------------------------------------------- opening from the calculator

class TextOptionsFromCalculator : public CalculatorWindowFixture {
protected:
    void SetUp() override
    {
        CalculatorWindowFixture::SetUp();
        TextOptionsChosenCharset() = -1;
    }
    void TearDown() override
    {
        // The runner is dropped before the options and the calculator go back, since it refers to
        // locals of the test that set it.
        setModalFormRunner({});
        TextOptionsChosenCharset() = -1;
        textOptions().reset();
        CalculatorWindowFixture::TearDown();
    }
    // The entry font size of the calculator's expression box.
    int form1Size() const { return form->RichEditExpression_->TypingFormat().Size; }
};

TEST_F(TextOptionsFromCalculator, TheMenuItemRunsTheDialogAndClosingAppliesTheFont)
{
    int runs = 0;
    int busyWhileShown = -1;
    // The parameter hides the fixture's member of the same name: inside the lambda, form is the
    // dialog, while form1Size() still reads the calculator.
    setModalFormRunner([&](TModalForm &form) {
        auto *d = dynamic_cast<TFTextOptions *>(&form);
        EXPECT_NE(d, nullptr);
        if (!d)
            return int(mrCancel);
        ++runs;
        busyWhileShown = busyState().BusyLevel;
        d->ComboBoxFontSizes->setEditText(QStringLiteral("20"));
        d->CheckBoxItalique->click();
        // Nothing reaches the calculator's boxes before the dialog closes.
        EXPECT_EQ(form1Size(), 8);
        // The answer is a cancel, yet the new font must reach the calculator afterwards: closing
        // applies the options whatever the result.
        return int(mrCancel);
    });
    ASSERT_TRUE(form->TBItemTextOptions->isEnabled());
    form->TBItemTextOptions->trigger();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(busyWhileShown, 1); // the opener's hourglass until the dialog shows
    // The runner did not show the dialog, so this also proves that the opener's hourglass is
    // released without a show.
    EXPECT_EQ(busyState().BusyLevel, 0);
    EXPECT_EQ(form1Size(), 20);
    // The mask picks out italic alone, because the design's bold bit is still set beside it.
    EXPECT_EQ(form->RichEditExpression_->TypingFormat().Style & fsItalic, fsItalic);
    EXPECT_EQ(form->ComboBoxFontSizes->currentText(), QStringLiteral("20"));
    EXPECT_TRUE(form->TBItemItalique->isChecked());
    // Nothing was written to the settings.
    SettingsStore s;
    EXPECT_TRUE(s.ValueNames(QStringLiteral("TextOptions")).isEmpty());
}

TEST_F(TextOptionsFromCalculator, AShownDialogRestoresTheCursorAndClosesWithItsButton)
{
    auto *d = new TFTextOptions(form.get());
    // Without this the close could delete the dialog, and both the visibility check and the delete
    // below would use a dead pointer.
    d->setAttribute(Qt::WA_DeleteOnClose, false);
    // Raised by hand, as this test builds the dialog itself instead of going through the menu
    // item. Showing the dialog must bring the level back to 0.
    d->OpenerBusy.raise();
    d->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
    EXPECT_EQ(busyState().BusyLevel, 0);
    d->ComboBoxFontSizes->setEditText(QStringLiteral("15"));
    QTest::mouseClick(d->cmdExit, Qt::LeftButton);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(form->Edit1_->TypingFormat().Size, 15);
    delete d;
    // The level was already released when the dialog was shown, so destroying it must not lower
    // the count a second time.
    EXPECT_EQ(busyState().BusyLevel, 0);
}

} // namespace
