// The colour palette of the 2D window's menus: its items, the preparation for a colour target,
// and what a swatch, "Autres couleurs..." and "Dégradés, ..." do to the window's elements, its
// functions and its background picture. Offscreen; menus are opened by their aboutToShow.
#include "../../support/fakecalculatorcommands.h"
#include "controls/colors/colorpalettemenu.h"
#include "controls/colors/colorscontainer.h"
#include "controls/widgets/modalform.h"
#include "controls/colors/mycolordialog.h"
#include "controls/widgets/recentfilelist.h"
#include "controls/textures/texturelibrary.h"
#include "common/text/textutils.h"
#include "controls/popups/toolbaritem.h"
#include "drawing/bitmap/bitmapobject.h"
#include "drawing/zones/fillzoneobject.h"
#include "drawing/objects/objecttables.h"
#include "graph2d/window/companions2d.h"
#include "graphwidgets/fills/texturedialog.h"
#include "graph2dfixture.h"
#include "language/compiled/cfcomposite.h"
#include "language/compiled/cfcompositehost.h"

#include <QMenu>
#include <QWidgetAction>

#include <memory>

using namespace jorvane;

namespace {

// A fill chooser that answers for the user: what it was shown, and the choice it returns.
struct FakeFillChooser final : IFillChooser {
    // The record lives in the test, not in the chooser: the factory makes a new chooser for each
    // run, and it is destroyed with its unique_ptr, while the run count and the last choice shown
    // must survive it.
    struct Log {
        int runs = 0;
        TFillChoice shown;
    };
    // Neither this pointer nor confirm has a default; installChooser fills both before handing the
    // chooser out. The Log must outlive the chooser.
    Log *log;
    bool confirm;
    std::function<void(TFillChoice &)> edit;
    bool Execute(TFillChoice &choice) override
    {
        ++log->runs;
        // Copied before edit runs, so shown holds what the window offered and not what the
        // pretended user made of it.
        log->shown = choice;
        // The edit is applied whatever confirm says, so a test can have a cancelled chooser that
        // still altered the choice, and check what the window does with it. An empty edit leaves
        // the choice as offered.
        if (edit)
            edit(choice);
        return confirm;
    }
};

// Adds to the window fixture a fresh colour palette, a counter of document modifications and
// helpers that act on the palette's items as a user would. The helpers work on the live window, so
// they are usable only between SetUp and TearDown.
class ColorMenus2DTest : public Graph2DWindowFixture {
protected:
    void SetUp() override
    {
        // The colours container is shared by the whole program, so colours added by one test would
        // shift counts and indices in the next. It is reset before the window is created and again
        // once the window is gone.
        ColorsContainer() = TColorsContainer();
        Graph2DWindowFixture::SetUp();
        // Installed after the window is made, so marks set during its creation are not counted
        // here. The tests compare with a count taken just before the action, not with absolute
        // numbers.
        SetCFcompositeHost(&modified);
    }
    void TearDown() override
    {
        // The host is a member of this fixture and must not stay registered once the fixture is
        // destroyed.
        SetCFcompositeHost(nullptr);
        // Factories and runners installed by a test capture that test's local variables by
        // reference. Those are gone when TearDown runs, so both hooks are emptied before the
        // window is deleted.
        SetFillChooserFactory({});
        setModalFormRunner({});
        Graph2DWindowFixture::TearDown();
        ColorsContainer() = TColorsContainer();
    }
    TColorPaletteMenu &palette() { return *window->ColorPalette; }
    // The swatch item of a colour.
    QAction *swatch(TColor c)
    {
        for (QAction *a : palette().SwatchItems())
            if (TColorPaletteMenu::ItemColor(a) == c)
                return a;
        // ADD_FAILURE is used because the ASSERT macros of googletest return without a value and
        // do not compile in a function that returns a pointer. The test goes on with a null item.
        ADD_FAILURE() << "no swatch for " << std::hex << c;
        return nullptr;
    }
    // Emitting aboutToShow runs the preparation of the menu without showing it, so no popup loop
    // blocks the test. The assertion on null leaves this helper, not the calling test.
    static void open(QMenu *menu)
    {
        ASSERT_NE(menu, nullptr);
        emit menu->aboutToShow();
    }
    static TColor iconCentre(const QAction *item)
    {
        // The icon is rendered at 12 x 12 and read at (6, 6), well inside the swatch, so whatever
        // is drawn along its edge does not matter.
        return PixelColour(item->icon().pixmap(12, 12).toImage(), 6, 6);
    }
    // Goes through window->ColorPalette because palette() is not const. Swatches alone are
    // counted: the check mark of "Autres couleurs..." has to be tested separately.
    int checkedSwatches() const
    {
        int n = 0;
        for (QAction *a : window->ColorPalette->SwatchItems())
            n += a->isChecked() ? 1 : 0;
        return n;
    }
    // Makes the program offer a FakeFillChooser. The log is captured by reference and must live as
    // long as the factory is installed; confirm and edit are copied into the factory.
    void installChooser(FakeFillChooser::Log &log, bool confirm, std::function<void(TFillChoice &)> edit)
    {
        SetFillChooserFactory([&log, confirm, edit] {
            auto c = std::make_unique<FakeFillChooser>();
            c->log = &log;
            c->confirm = confirm;
            // Copied and not moved, since the same factory may be asked for another chooser: the
            // gradient test runs it twice.
            c->edit = edit;
            // The conversion is spelled out so that the lambda returns a pointer to the interface,
            // the same type as the factory that gives an empty pointer further down.
            return std::unique_ptr<IFillChooser>(std::move(c));
        });
        // The palette is built again once the factory is in place, because "Dégradés, ..." cannot
        // be used while the program has no chooser. Look swatches up again after this call instead
        // of keeping earlier pointers.
        window->MakeTToolBarColors();
    }
    // Puts one fill zone straight into the object table, which is enough to make the window warn
    // before it gives the graph a picture background. The start point (1, 0.5) lies inside the
    // default domain -10..10 x -1..1.
    void addFillZone()
    {
        IDrawingHost &host = *window;
        auto zone = std::make_unique<TFillZoneObject>(&host, host.GraphBitmap());
        const TGraphState2D &g = window->Core.Graph;
        zone->SetDomain(g.XMin, g.XMax, g.YMin, g.YMax);
        zone->SetStartPoint(1, 0.5);
        host.ObjectTables().FillZoneObjects.push_back(std::move(zone));
    }
    ModifiedCounter modified;
};

// The padding belongs to the captions: the texts are compared exactly, so the leading and trailing
// spaces must match those of the menu items.
const QString OtherColoursCaption = QString(7, u' ') + QStringLiteral("Autres couleurs...") + QString(3, u' ');
const QString FillsCaption = QString(11, u' ') + QStringLiteral("Dégradés, ...") + QString(3, u' ');

} // namespace

TEST_F(ColorMenus2DTest, ThePaletteHoldsTheSwatchesInOrderWithFillersThenTheClosingItems)
{
    const TColor recent = RGBColor(17, 34, 51);
    // The recent colour goes in before the palette is rebuilt: without a custom colour there would
    // be no separator to find and no item with an "RVB=" hint.
    ColorsContainer().AddColor(recent);
    window->MakeTToolBarColors();
    const TColorsContainer &colours = ColorsContainer();
    // The fixed colours take indices 0 to 39, so the first custom one has index 40. The separator
    // check below relies on this number.
    ASSERT_EQ(colours.FirstCustom(), 40);
    ASSERT_GT(colours.Count(), 40);

    // Walk the grid: a filler right after every 8th swatch and nowhere else, one separator
    // just before the first recent colour, every swatch with its palette index as Tag and image.
    int swatches = 0, fillers = 0, separators = 0;
    // True between an 8th swatch and the filler that must follow it. After swatch 40 both a filler
    // and the separator are due, and the filler has to come first: a separator met while this is
    // still true fails the test.
    bool fillerDue = false;
    for (QAction *a : palette().GridItems()) {
        if (ItemIsNothing(a)) {
            EXPECT_TRUE(fillerDue) << "filler after swatch " << swatches;
            EXPECT_TRUE(a->isEnabled());
            EXPECT_EQ(ItemImageIndex(a), -1);
            fillerDue = false;
            ++fillers;
            continue;
        }
        EXPECT_FALSE(fillerDue) << "no filler after swatch " << swatches;
        if (a->isSeparator()) {
            EXPECT_EQ(swatches, 40);
            ++separators;
            continue;
        }
        // The counter is read before it is incremented, so it is the index of the current swatch:
        // the first has Tag 0, the recent colour after the separator has Tag 40. Fillers and the
        // separator do not use up an index.
        EXPECT_EQ(ItemTag(a), swatches);
        EXPECT_EQ(ItemImageIndex(a), swatches);
        EXPECT_EQ(TColorPaletteMenu::ItemColor(a), colours.Colors.at(swatches));
        ++swatches;
        fillerDue = swatches % 8 == 0;
    }
    EXPECT_EQ(swatches, colours.Count());
    // Integer division, as a last incomplete row gets no filler: 41 colours give 5 fillers, after
    // swatches 8, 16, 24, 32 and 40.
    EXPECT_EQ(fillers, colours.Count() / 8);
    EXPECT_EQ(separators, 1);
    // One image for each colour; the fillers carry image index -1 and need none. This is what lets
    // the palette index serve as image index.
    EXPECT_EQ(window->TBImageListColors.size(), colours.Count());

    // SwatchItems leaves out fillers and separators, unlike GridItems, so a position in it is
    // directly a palette index.
    const QList<QAction *> &items = palette().SwatchItems();
    const struct {
        int index;
        const char *hint;
    } names[] = {{0, "Noir"}, {13, "Bleu pur"}, {16, "Rouge pur"}, {39, "Blanc"}};
    for (const auto &n : names)
        EXPECT_EQ(items.at(n.index)->toolTip(), QString::fromUtf8(n.hint));
    // A colour that has no name is described by its components in the order red, green, blue.
    EXPECT_EQ(items.at(colours.Colors.indexOf(recent))->toolTip(), QStringLiteral("RVB=(17, 34, 51)"));

    // The template: the grid, a separator, "Autres couleurs...", a separator, "Dégradés, ...".
    const QList<QAction *> tail = window->TBSubmenuItemCol->actions();
    // Asserted and not merely expected, because the lines below index the list up to 4.
    ASSERT_EQ(tail.size(), 5);
    EXPECT_NE(qobject_cast<QWidgetAction *>(tail[0]), nullptr);
    EXPECT_TRUE(tail[1]->isSeparator());
    EXPECT_EQ(tail[2], palette().OtherColorsItem());
    EXPECT_EQ(tail[2]->text(), OtherColoursCaption);
    EXPECT_EQ(tail[2]->toolTip(), QStringLiteral("Autres couleurs"));
    EXPECT_TRUE(tail[3]->isSeparator());
    EXPECT_EQ(tail[4], palette().FillsItem());
    EXPECT_EQ(tail[4]->text(), FillsCaption);
    EXPECT_EQ(tail[4]->toolTip(), QStringLiteral("Dégradés, textures, image ou motifs"));
    // No fill chooser in the program: the item is there but cannot be used.
    open(window->TBSubmenuItemBkgColor);
    EXPECT_TRUE(tail[4]->isVisible());
    EXPECT_FALSE(tail[4]->isEnabled());
}

TEST_F(ColorMenus2DTest, DegradesShowsOnlyUnderTheBackgroundItems)
{
    // All these menus share the same items, so the visibility of "Dégradés, ..." is set again at
    // each opening. The background item comes back at the end of the list to show that the item
    // reappears after the axis and graduation menus have hidden it.
    const struct {
        QMenu *item;
        bool fills;
    } rows[] = {{window->TBSubmenuItemBkgColor, true},           {window->TBSubmenuItemPopupBkgColor, true},
                {window->TBSubmenuItemPopupAxeXCol, false},      {window->TBSubmenuItemPopupAxeYCol, false},
                {window->TBSubmenuItemReperesAxeXColor, false},  {window->TBSubmenuItemReperesAxeYColor, false},
                {window->TBSubmenuItemBkgColor, true}};
    for (const auto &row : rows) {
        ASSERT_NE(row.item, nullptr);
        open(row.item);
        // The linked item shows the template's own items.
        EXPECT_EQ(row.item->actions(), window->TBSubmenuItemCol->actions()) << row.item->objectName().toStdString();
        EXPECT_EQ(palette().FillsItem()->isVisible(), row.fills) << row.item->objectName().toStdString();
        EXPECT_EQ(palette().FillsSeparator()->isVisible(), row.fills);
    }
    // Where the items sit: "arrière plan" heads the graph popup, each axis and graduation
    // submenu starts with its colour item, "Arrière plan" is under "Couleurs, épaisseurs".
    EXPECT_EQ(window->TBSubmenuItemPopup->actions().value(0), window->TBSubmenuItemPopupBkgColor->menuAction());
    EXPECT_EQ(window->TBSubmenuItemPopupBkgColor->title(), QStringLiteral("arrière plan"));
    // value(0) gives null for an empty menu, so a missing item fails the comparison instead of
    // reading out of range.
    EXPECT_EQ(window->TBSubmenuItemPopupAxeX->actions().value(0), window->TBSubmenuItemPopupAxeXCol->menuAction());
    EXPECT_EQ(window->TBSubmenuItemPopupAxeY->actions().value(0), window->TBSubmenuItemPopupAxeYCol->menuAction());
    EXPECT_EQ(window->TBSubmenuItemReperesAxeX->actions().value(0), window->TBSubmenuItemReperesAxeXColor->menuAction());
    EXPECT_EQ(window->TBSubmenuItemReperesAxeY->actions().value(0), window->TBSubmenuItemReperesAxeYColor->menuAction());
    EXPECT_TRUE(window->TBItemToolsColorsGraph->actions().contains(window->TBSubmenuItemBkgColor->menuAction()));
    EXPECT_EQ(window->TBSubmenuItemBkgColor->title(), QStringLiteral("Arrière plan"));
    EXPECT_EQ(window->TBSubmenuItemBkgColor->menuAction()->toolTip(),
              QStringLiteral("Définir la couleur du fond du graphique"));
}

TEST_F(ColorMenus2DTest, OpeningAColourItemChecksItsSwatchOrAppendsAForeignOne)
{
    TGraphState2D &g = window->Core.Graph;
    QAction *target = window->TBSubmenuItemReperesAxeXColor->menuAction();
    // Taken before the foreign colour appears: the images then have indices 0 to count - 1, and
    // the appended one gets index count.
    const int count = ColorsContainer().Count();

    // A palette colour: its swatch alone is checked and becomes the item's icon.
    g.LabelXColor = RGBColor(255, 0, 0);
    open(window->TBSubmenuItemReperesAxeXColor);
    EXPECT_EQ(window->PopupTargetItem, target);
    EXPECT_TRUE(swatch(RGBColor(255, 0, 0))->isChecked());
    EXPECT_EQ(checkedSwatches(), 1);
    EXPECT_FALSE(palette().OtherColorsItem()->isChecked());
    // Pure red is palette index 16, the same place the hints of the first test give for "Rouge
    // pur".
    EXPECT_EQ(ItemImageIndex(target), 16);
    EXPECT_EQ(iconCentre(target), RGBColor(255, 0, 0));

    // A colour set elsewhere and in no swatch: a swatch of its own is appended and shown,
    // "Autres couleurs..." carries the check mark.
    const TColor foreign = RGBColor(3, 5, 250);
    // A precondition: if the palette already held this colour, opening the item would check its
    // swatch and the appended image would never be tried.
    ASSERT_FALSE(ColorsContainer().Colors.contains(foreign));
    g.LabelXColor = foreign;
    open(window->TBSubmenuItemReperesAxeXColor);
    ASSERT_EQ(window->TBImageListColors.size(), count + 1);
    EXPECT_EQ(PixelColour(window->TBImageListColors.constLast(), 6, 6), foreign);
    EXPECT_EQ(ItemImageIndex(target), count);
    EXPECT_EQ(iconCentre(target), foreign);
    // The appended image gives the item its icon, but no swatch item is checked for it. Red,
    // checked by the previous opening, must have been unchecked as well.
    EXPECT_EQ(checkedSwatches(), 0);
    EXPECT_TRUE(palette().OtherColorsItem()->isChecked());

    // Each opening prepares its own item with its own colour.
    g.GraphAxeYColor = RGBColor(0, 128, 0);
    // Going from a foreign colour back to a palette colour checks that the mark on "Autres
    // couleurs..." is removed and not just set.
    open(window->TBSubmenuItemPopupAxeYCol);
    EXPECT_EQ(window->PopupTargetItem, window->TBSubmenuItemPopupAxeYCol->menuAction());
    EXPECT_TRUE(swatch(RGBColor(0, 128, 0))->isChecked());
    EXPECT_EQ(checkedSwatches(), 1);
    EXPECT_FALSE(palette().OtherColorsItem()->isChecked());
}

TEST_F(ColorMenus2DTest, ASwatchGoesToTheRecordedWindowElementAndTheGraphShowsIt)
{
    TGraphState2D &g = window->Core.Graph;
    // The grid's colour item belongs to the grid submenu; any item of that Name is the target.
    QAction grid(nullptr);
    // The window recognises what a colour is meant for by the object name of the target item,
    // which is why a bare action with the right name can stand for the grid's item.
    grid.setObjectName(QStringLiteral("TBSubmenuItemGridColor"));
    // Draws the graph once at the fixture's size, so that the picture has its 641 x 481 pixels
    // before they are read.
    window->RedrawObjects();
    // A reference and not a copy: the pixel checks after each trigger must see the redrawn
    // picture.
    const QImage &picture = window->Core.Plot.GraphBitmap;
    ASSERT_EQ(picture.size(), QSize(641, 481));
    // Domain -10..10 x -1..1 on 641 x 481: the y axis is column 320, the x axis row 240, the
    // x graduation mark of -8 column 64.
    const struct {
        const char *what;
        // The targets and fields are functions so that they are read when the row is run. In
        // particular field gives the colour before the choice, for the preparation, and again
        // after it, for the check.
        std::function<QAction *()> target;
        TColor colour;
        std::function<TColor()> field;
        // Switches the element off first; after then verifies that choosing a colour has switched
        // it on again. Rows without such a switch leave both empty.
        std::function<void()> before;
        std::function<bool()> after;
        QPoint pixel; // where the redrawn graph shows the colour (x < 0: not checked)
    } rows[] = {
        {"background", [&] { return window->TBSubmenuItemBkgColor->menuAction(); }, RGBColor(255, 255, 153),
         [&] { return g.GraphBackColor; }, {}, {}, QPoint(3, 3)},
        {"axis x", [&] { return window->TBSubmenuItemPopupAxeXCol->menuAction(); }, RGBColor(255, 0, 0),
         [&] { return g.GraphAxeXColor; }, [&] { g.BAxeX = false; }, [&] { return g.BAxeX; }, QPoint(50, 240)},
        {"axis y", [&] { return window->TBSubmenuItemPopupAxeYCol->menuAction(); }, RGBColor(0, 128, 0),
         [&] { return g.GraphAxeYColor; }, [&] { g.BAxeY = false; }, [&] { return g.BAxeY; }, QPoint(320, 60)},
        {"marks x", [&] { return window->TBSubmenuItemReperesAxeXColor->menuAction(); }, RGBColor(153, 0, 204),
         [&] { return g.LabelXColor; }, [&] { g.BLabelX = false; }, [&] { return g.BLabelX; }, QPoint(-1, -1)},
        {"marks y", [&] { return window->TBSubmenuItemReperesAxeYColor->menuAction(); }, RGBColor(255, 153, 0),
         [&] { return g.LabelYColor; }, [&] { g.BLabelY = false; }, [&] { return g.BLabelY; }, QPoint(-1, -1)},
        {"grid", [&] { return &grid; }, RGBColor(128, 0, 0), [&] { return g.GridColor; }, {}, {}, QPoint(-1, -1)},
    };
    // The rows run on one window and their effects add up. The search for a graduation mark after
    // the loop depends on it: the colour given in the "marks x" row must still be drawn after the
    // later rows.
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        if (row.before)
            row.before();
        QAction *target = row.target();
        // Called directly instead of opening a menu, since the grid's action has none here. It
        // records the target and its present colour; the swatch triggered next acts on that
        // recorded target.
        window->TBToolBarColorsBeforePopup(target, row.field());
        ASSERT_EQ(window->PopupTargetItem, target);
        const int marks = modified.count;
        swatch(row.colour)->trigger();
        EXPECT_EQ(row.field(), row.colour);
        // Compared with greater-than, because one choice may mark the document more than once.
        EXPECT_GT(modified.count, marks);
        if (row.after) {
            EXPECT_TRUE(row.after());
        }
        if (row.pixel.x() >= 0) {
            EXPECT_EQ(PixelColour(picture, row.pixel.x(), row.pixel.y()), row.colour);
        }
        // The item now shows the swatch of its new colour.
        EXPECT_EQ(iconCentre(target), row.colour);
    }
    // The graduation marks were drawn in their colour beside the x axis.
    bool markSeen = false;
    // Column 64 comes from (-8 + 10) / 20 * 640. Ten rows on either side of the x axis at row 240
    // are searched, so the exact length and side of the mark do not matter; the axis itself has
    // another colour and cannot be mistaken for it.
    for (int y = 230; y <= 250; ++y)
        markSeen = markSeen || PixelColour(picture, 64, y) == RGBColor(153, 0, 204);
    EXPECT_TRUE(markSeen);
}

// Checks which field of the function each item name writes, and the pen rule: a point colour turns
// pen mode 0 into 2 and leaves 1, a curve colour turns 1 into 2 and leaves 0, and the error
// colours leave the mode as it is.
TEST_F(ColorMenus2DTest, FunctionColoursFollowTheTargetTableAndThePenModeRule)
{
    type(window, QStringLiteral("x^2"));
    ASSERT_EQ(window->Core.Functions.FunctionCount(), 1);
    CFcomposite &fn = *window->Core.Functions.Functions[0];
    const struct {
        const char *name;
        uint8_t penBefore, penAfter;
        // A pointer to member lets one loop check five different colour fields. They are plain
        // 32-bit integers, hence the casts to TColor in the comparisons.
        std::int32_t CFcomposite::*field;
        TColor colour;
    } rows[] = {
        {"TBSubmenuItemFunctionPointColor", 0, 2, &CFcomposite::PointColor, RGBColor(153, 51, 102)},
        {"TBSubmenuItemFunctionPointColor", 1, 1, &CFcomposite::PointColor, RGBColor(255, 204, 0)},
        {"TBSubmenuItemFunctionColor", 1, 2, &CFcomposite::Color, RGBColor(0, 255, 255)},
        {"TBSubmenuItemFunctionColor", 0, 0, &CFcomposite::Color, RGBColor(255, 0, 255)},
        {"TBSubmenuItemFunctionErrorStatColor", 0, 0, &CFcomposite::ErrorStatColor, RGBColor(153, 204, 0)},
        {"TBSubmenuItemFunctionErrorSystUpColor", 1, 1, &CFcomposite::ErrorSystUpColor, RGBColor(51, 153, 102)},
        {"TBSubmenuItemFunctionErrorSystDownColor", 0, 0, &CFcomposite::ErrorSystDownColor, RGBColor(0, 153, 255)},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(std::string(row.name) + " pen " + std::to_string(row.penBefore));
        // Set again for each row, because the previous row may have left the mode at 2, where the
        // rule has nothing to change.
        fn.PenMode = row.penBefore;
        QAction item(nullptr);
        item.setObjectName(QString::fromLatin1(row.name));
        // The Tag of a function's item counts from 1: Tag 1 means Functions[0].
        SetItemTag(&item, 1);
        window->TBToolBarColorsBeforePopup(&item, TColor(fn.*row.field));
        const int marks = modified.count;
        swatch(row.colour)->trigger();
        EXPECT_EQ(TColor(fn.*row.field), row.colour);
        EXPECT_EQ(fn.PenMode, row.penAfter);
        EXPECT_GT(modified.count, marks);
    }
    // Opening a function's colour item reads the curve colour of function Tag.
    fn.Color = RGBColor(0, 0, 128);
    // Rebuilds by hand the nesting the window walks through: the function's item, its attributes
    // submenu, then the colour submenu. The handler receives the outer action and must end at the
    // colour submenu two levels down, which becomes the target.
    QMenu functionItem, attributes, colour;
    functionItem.menuAction()->setObjectName(QStringLiteral("TBSubmenuItemFunction1"));
    SetItemTag(functionItem.menuAction(), 1);
    functionItem.addMenu(&attributes);
    attributes.addMenu(&colour);
    window->TBSubmenuItemCOLXXXPopup(functionItem.menuAction());
    EXPECT_EQ(window->PopupTargetItem, colour.menuAction());
    EXPECT_TRUE(swatch(RGBColor(0, 0, 128))->isChecked());
}

TEST_F(ColorMenus2DTest, CancelledOtherColoursKeepsTheColourButStillAppliesThePenRule)
{
    type(window, QStringLiteral("x^2"));
    ASSERT_EQ(window->Core.Functions.FunctionCount(), 1);
    CFcomposite &fn = *window->Core.Functions.Functions[0];
    // Mode 1 is the one a curve colour changes, so the rule shows even though the colour itself
    // stays the same.
    fn.PenMode = 1;
    fn.Color = RGBColor(0, 128, 128);
    QAction curve(nullptr);
    curve.setObjectName(QStringLiteral("TBSubmenuItemFunctionColor"));
    SetItemTag(&curve, 1);
    window->TBToolBarColorsBeforePopup(&curve, fn.Color);
    TColor offered = 0;
    int runs = 0;
    // Answers in place of the modal dialog, which would otherwise wait for a user. The cast picks
    // out the colour box; any other form is counted in runs and cancelled too.
    setModalFormRunner([&](TModalForm &form) {
        ++runs;
        if (auto *box = dynamic_cast<TMyColorBox *>(&form)) {
            offered = box->OldColor;
            box->ChosenColor = RGBColor(1, 2, 3); // ignored: the user cancels
        }
        return int(mrCancel);
    });
    palette().OtherColorsItem()->trigger();
    EXPECT_EQ(runs, 1);
    // The dialog must start from the colour recorded for the target, here the one given to
    // TBToolBarColorsBeforePopup.
    EXPECT_EQ(offered, RGBColor(0, 128, 128));
    EXPECT_EQ(TColor(fn.Color), RGBColor(0, 128, 128));
    EXPECT_EQ(fn.PenMode, 2);

    // The background: the field changed behind the window's back; a cancelled choice applies
    // it again and the graph is redrawn with it.
    TGraphState2D &g = window->Core.Graph;
    // Written straight into the state without a redraw, so the picture still has the old
    // background. The pixel read at the end can have this colour only if the cancelled choice went
    // through the normal application.
    g.GraphBackColor = RGBColor(255, 204, 204);
    open(window->TBSubmenuItemBkgColor);
    palette().OtherColorsItem()->trigger();
    EXPECT_EQ(g.GraphBackColor, RGBColor(255, 204, 204));
    EXPECT_EQ(PixelColour(window->Core.Plot.GraphBitmap, 3, 3), RGBColor(255, 204, 204));
}

TEST_F(ColorMenus2DTest, ConfirmedOtherColoursTakesTheColourAndAddsItToThePalette)
{
    TGraphState2D &g = window->Core.Graph;
    const TColor chosen = RGBColor(11, 22, 33);
    // A precondition: with the colour already present, finding it afterwards would not prove that
    // it was added.
    ASSERT_FALSE(ColorsContainer().Colors.contains(chosen));
    setModalFormRunner([&](TModalForm &form) {
        if (auto *box = dynamic_cast<TMyColorBox *>(&form))
            box->ChosenColor = chosen;
        return int(mrOk);
    });
    // Hidden beforehand to show that a colour chosen in the dialog makes the axis visible, just as
    // a swatch does.
    g.BAxeY = false;
    open(window->TBSubmenuItemPopupAxeYCol);
    palette().OtherColorsItem()->trigger();
    EXPECT_EQ(g.GraphAxeYColor, chosen);
    EXPECT_TRUE(g.BAxeY);
    EXPECT_TRUE(ColorsContainer().Colors.contains(chosen));
    EXPECT_EQ(PixelColour(window->Core.Plot.GraphBitmap, 320, 60), chosen);
    // The rebuilt palette offers it, named by its components, and the item shows it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QAction *item = swatch(chosen);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->toolTip(), QStringLiteral("RVB=(11, 22, 33)"));
    EXPECT_EQ(iconCentre(window->TBSubmenuItemPopupAxeYCol->menuAction()), chosen);
}

TEST_F(ColorMenus2DTest, AFirstPictureBackgroundWarnsAboutFillZonesAndAPlainColourRemovesIt)
{
    TGraphState2D &g = window->Core.Graph;
    IDrawingHost &host = *window;
    // A reference to the live table, so the sizes and positions read below follow the insertion
    // and the removal of the background.
    auto &shapes = host.ObjectTables().BitMapObjects;
    // A shape is there already: the background goes before it.
    shapes.push_back(std::make_unique<TBitMapObject>(&host, host.GraphBitmap(), botRectangle));
    // The raw pointer stays valid when the background is inserted before the shape: the vector
    // moves its unique_ptr, not the object. It serves to recognise the rectangle at its new
    // position and back at the first one.
    TBitMapObject *rectangle = shapes[0].get();
    // The fill zone is what calls for the warning; the next test has none and sees no message.
    addFillZone();

    FakeFillChooser::Log log;
    installChooser(log, true, [](TFillChoice &c) {
        c.BBkgColor = true;
        c.BkgStyle = bksGradient;
        c.GradColorType = gctBiColor;
        c.GradStyle = gsVerticalTop;
        c.GradStartColor = RGBColor(255, 0, 0);
        c.GradEndColor = RGBColor(0, 0, 255);
    });
    open(window->TBSubmenuItemBkgColor);
    ASSERT_TRUE(palette().FillsItem()->isEnabled());

    // The user answers No (and may have silenced the warning with that answer): nothing.
    dialogs.Answer = mrNo;
    open(window->TBSubmenuItemBkgColor);
    palette().FillsItem()->trigger();
    EXPECT_EQ(dialogs.LastCaption, QStringLiteral("Attention!"));
    EXPECT_TRUE(dialogs.LastText.startsWith(
        QStringLiteral("Vous êtes sur le point de rendre non uniforme l'arrière plan du graphique.")));
    // The question comes before the chooser, so after a No the chooser has not been run at all.
    EXPECT_EQ(log.runs, 0);
    EXPECT_EQ(shapes.size(), 1u);
    EXPECT_FALSE(window->BitMapObjectGraphBackGround());

    // Yes: the chooser runs and the background picture becomes the first object, at depth -1.
    dialogs.Answer = mrYes;
    // Taken after the first warning, so that the next checks count just the messages that follow:
    // one for the Yes, none for the later edit.
    const int messages = dialogs.MessageCount;
    palette().FillsItem()->trigger();
    EXPECT_EQ(dialogs.MessageCount, messages + 1);
    EXPECT_EQ(log.runs, 1);
    EXPECT_TRUE(log.shown.TexturesPage && log.shown.ImagePage && log.shown.PatternsPage && log.shown.GradientsPage);
    ASSERT_EQ(shapes.size(), 2u);
    EXPECT_EQ(shapes[0]->BitMapObjectType, botGraphBackground);
    EXPECT_EQ(shapes[0]->IZProf, -1);
    EXPECT_EQ(shapes[1].get(), rectangle);
    EXPECT_TRUE(window->BitMapObjectGraphBackGround());
    // The graph shows the gradient: red at the top, blue at the bottom, away from the axes.
    const QImage &picture = window->Core.Plot.GraphBitmap;
    // Both pixels lie 3 from the edges, so the gradient has already moved a little: a linear blend
    // gives a red of about 253 at row 3. This is why limits are tested and not exact colours.
    const QRgb top = picture.pixel(3, 3), bottom = picture.pixel(3, 477);
    EXPECT_GT(qRed(top), 200);
    EXPECT_LT(qBlue(top), 60);
    EXPECT_GT(qBlue(bottom), 200);
    EXPECT_LT(qRed(bottom), 60);

    // With a picture background its item checks "Dégradés, ..." and no colour.
    open(window->TBSubmenuItemPopupBkgColor);
    EXPECT_TRUE(palette().FillsItem()->isChecked());
    EXPECT_FALSE(palette().OtherColorsItem()->isChecked());
    EXPECT_EQ(checkedSwatches(), 0);
    // The background item shows the preview of the background: the same gradient in 12 x 12.
    ASSERT_EQ(window->TBImageListAutresCouleurs.size(), 2);
    const QImage &preview = window->TBImageListAutresCouleurs[1];
    ASSERT_EQ(preview.size(), QSize(12, 12));
    EXPECT_GT(qRed(preview.pixel(6, 0)), 200);
    EXPECT_LT(qBlue(preview.pixel(6, 0)), 60);
    EXPECT_GT(qBlue(preview.pixel(6, 11)), 200);
    EXPECT_LT(qRed(preview.pixel(6, 11)), 60);
    QAction *background = window->TBSubmenuItemBkgColor->menuAction();
    EXPECT_EQ(ItemImageIndex(background), 1);
    EXPECT_EQ(iconCentre(background), PixelColour(preview, 6, 6));
    // Editing the existing background asks nothing more.
    palette().FillsItem()->trigger();
    EXPECT_EQ(dialogs.MessageCount, messages + 1);
    EXPECT_EQ(log.runs, 2);
    // The log keeps the choice as it was before the edit, so these values come from the existing
    // background object and not from the fake user.
    EXPECT_EQ(log.shown.BkgStyle, bksGradient);
    EXPECT_EQ(log.shown.GradStartColor, RGBColor(255, 0, 0));
    // Still two objects: editing changes or replaces the background and does not add a second one.
    EXPECT_EQ(shapes.size(), 2u);

    // A plain colour removes the picture: the list is one shorter, the rectangle first again.
    open(window->TBSubmenuItemBkgColor);
    swatch(RGBColor(204, 255, 204))->trigger();
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0].get(), rectangle);
    EXPECT_FALSE(window->BitMapObjectGraphBackGround());
    EXPECT_EQ(g.GraphBackColor, RGBColor(204, 255, 204));
    EXPECT_EQ(PixelColour(picture, 3, 477), RGBColor(204, 255, 204));
}

TEST_F(ColorMenus2DTest, FillChooserOutcomes)
{
    TGraphState2D &g = window->Core.Graph;
    auto &shapes = window->ObjectTables().BitMapObjects;
    FakeFillChooser::Log log;

    // Without fill zones no warning; a cancelled chooser changes nothing.
    installChooser(log, false, [](TFillChoice &c) { c.BkgStyle = bksGradient; });
    // The opening records the background as target. The later triggers in this test rely on it, as
    // the menu is not opened again, even after installChooser has rebuilt the palette.
    open(window->TBSubmenuItemBkgColor);
    const int messages = dialogs.MessageCount;
    // Taken after the opening, so that neither count includes what the preparation of the menu may
    // do. The cancelled run must leave both unchanged although the fake has altered the choice.
    const int marks = modified.count;
    palette().FillsItem()->trigger();
    EXPECT_EQ(log.runs, 1);
    EXPECT_EQ(dialogs.MessageCount, messages);
    EXPECT_TRUE(shapes.empty());
    EXPECT_EQ(modified.count, marks);

    // A uniform choice (plain solid colour) stays the window's background colour: no object.
    installChooser(log, true, [](TFillChoice &c) {
        c.BBkgColor = true;
        c.BkgStyle = bksColor;
        // The solid brush is what makes the choice uniform. The same bksColor with a hatched brush
        // needs an object, as the table of the last test shows.
        c.BrushStyle = mbsSolid;
        c.PatternColor = RGBColor(255, 255, 153);
    });
    palette().FillsItem()->trigger();
    EXPECT_TRUE(shapes.empty());
    EXPECT_EQ(g.GraphBackColor, RGBColor(255, 255, 153));
    EXPECT_GT(modified.count, marks);

    // A chooser that cannot be made.
    SetFillChooserFactory([] { return std::unique_ptr<IFillChooser>(); });
    // The factory is replaced without rebuilding the palette, so the item stays enabled from
    // before and the failure is met when the chooser is requested.
    palette().FillsItem()->trigger();
    EXPECT_EQ(dialogs.LastText, QStringLiteral("Mémoire disponible insuffisante !"));
    EXPECT_TRUE(shapes.empty());
}

namespace {

// The calculator as far as the fill chooser needs it: its recent pictures.
class RecentPictures final : public NoCalculatorCommands {
public:
    // The two callbacks give an empty list and accept any list, so the recent pictures stay in
    // memory and no stored settings are touched.
    RecentPictures()
        : list(QStringLiteral("TBMRUListImages"), 4,
               {[](int) { return QStringList(); }, [](const QStringList &) { return true; }})
    {
    }
    TRecentFileList *RecentFiles(int kind) const override
    {
        // The interface is const but hands out a list that can be changed, hence the cast. It is
        // allowed because the test's calculator object is not itself const. Other kinds of recent
        // files give null.
        return kind == 2 ? const_cast<TRecentFileList *>(&list) : nullptr;
    }
    TRecentFileList list;
};

} // namespace

TEST_F(ColorMenus2DTest, TheChooserGetsAndKeepsTheRecentPictures)
{
    RecentPictures calculator;
    calculator.list.Add(QStringLiteral("/a/old.bmp"));
    calculator.list.Add(QStringLiteral("/a/gone.jpg"));
    // The calculator is a local object, so it is unregistered right after the trigger, before the
    // test can leave with the pointer still set.
    SetCalculatorCommands(&calculator);
    FakeFillChooser::Log log;
    QStringList offered;
    // Cancelled, yet the chooser opened a new picture and dropped an unreadable one.
    installChooser(log, false, [&](TFillChoice &c) {
        offered = c.RecentImages;
        c.RecentImages = {QStringLiteral("/b/new.gif"), QStringLiteral("/a/old.bmp")};
    });
    open(window->TBSubmenuItemBkgColor);
    palette().FillsItem()->trigger();
    SetCalculatorCommands(nullptr);
    // Most recent first: gone.jpg was added last and is therefore offered first.
    EXPECT_EQ(offered, (QStringList{QStringLiteral("/a/gone.jpg"), QStringLiteral("/a/old.bmp")}));
    // The list takes the chooser's order as it stands. Adding the names one after the other from
    // the front would have given old.bmp first.
    EXPECT_EQ(calculator.list.Items(), (QStringList{QStringLiteral("/b/new.gif"), QStringLiteral("/a/old.bmp")}));
}

TEST_F(ColorMenus2DTest, TheBackgroundRecordMakesTheBackgroundObjectAgain)
{
    TGraphBackgroundParam &b = graphParams().GraphBackground;
    TArrayTTexture &library = TextureLibrary();
    // The texture library is shared by the program, so a copy is kept and put back at the end,
    // together with an empty background record.
    const TArrayTTexture keptLibrary = library;
    QImage stone(8, 8, QImage::Format_RGB32);
    stone.fill(Qt::gray);
    // The library is reduced to one texture, so index 0 is the sole valid place and index 1 is
    // already past the end.
    library.assign(1, TTexture{stone, QStringLiteral("/t/pierre.bmp"), QStringLiteral("pierre.bmp")});
    // One background record and whether it must give an object. For a texture both the index and
    // the name have to agree with the library: index 0 with "marbre.bmp" gives nothing, since
    // another texture now sits at that place.
    struct Case {
        const char *what;
        bool on;
        TBkgStyle style;
        TMyBrushStyle brush;
        int textureIndex;
        const char *textureName;
        bool made;
    } cases[] = {
        {"switched off", false, bksGradient, mbsSolid, -1, "", false},
        {"plain colour", true, bksColor, mbsSolid, -1, "", false},
        {"clear", true, bksClear, mbsSolid, -1, "", false},
        {"picture (not kept in the record)", true, bksBitMap, mbsSolid, -1, "", false},
        {"gradient", true, bksGradient, mbsSolid, -1, "", true},
        {"hatched colour", true, bksColor, mbsCross, -1, "", true},
        {"texture at its place", true, bksTexture, mbsSolid, 0, "pierre.bmp", true},
        {"texture past the library", true, bksTexture, mbsSolid, 1, "pierre.bmp", false},
        {"texture renamed since", true, bksTexture, mbsSolid, 0, "marbre.bmp", false},
    };
    for (const Case &c : cases) {
        // Objects and record start empty for each case, so the size checked below is the work of
        // this case alone and no field is inherited from the previous one.
        window->Core.Objects().ClearObjects();
        b = TGraphBackgroundParam();
        b.BKG_BKG = c.on;
        b.BKGSTYLE_BKG = c.style;
        b.BKGBRUSHSTYLE_BKG = c.brush;
        b.TEXTUREINDICE_BKG = c.textureIndex;
        StrToChar100(QString::fromLatin1(c.textureName), b.TEXTURENAME_BKG);
        window->RecreateGraphBackgroundObject();
        const auto &shapes = window->ObjectTables().BitMapObjects;
        // Asserted because front() below needs an object. For the cases that make none, the empty
        // table is the whole check.
        ASSERT_EQ(shapes.size(), c.made ? 1u : 0u) << c.what;
        if (!c.made)
            continue;
        const TBitMapObject &o = *shapes.front();
        EXPECT_EQ(o.BitMapObjectType, botGraphBackground) << c.what;
        EXPECT_EQ(o.IZProf, -1) << c.what;
        EXPECT_EQ(o.BkgStyle, c.style) << c.what;
        // The background must also be entered in the common table of graph objects, not just in
        // the table of bitmaps.
        EXPECT_EQ(window->ObjectTables().TabBaseGraphObject.size(), 1u) << c.what;
        if (c.style == bksTexture) {
            // QImage compares by content, so this checks the pixels that reached the record.
            EXPECT_EQ(b.TextureBitMap, stone) << "the record takes a copy of the texture";
        }
    }
    // Removes the last case's object before the library and the record go back to their former
    // state.
    window->Core.Objects().ClearObjects();
    library = keptLibrary;
    b = TGraphBackgroundParam();
}
