// The fill-zone editor panel on the 2D window: the seed shift in both modes (checked on the
// zone's seed and on the filled picture), the labels, the fill attributes and their items, and
// the ways the window opens the panel.
#include "graphwidgets/panels/zonepanel.h"
#include "../../graph2d/graph2dfixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QToolBar>

#include <cmath>
#include <functional>
#include <memory>

#include "controls/colors/colorpalettemenu.h"
#include "controls/colors/colorscontainer.h"
#include "controls/widgets/modalform.h"
#include "controls/colors/mycolordialog.h"
#include "controls/widgets/updown.h"
#include "controls/popups/toolbaritem.h"
#include "drawing/zones/fillzoneobject.h"
#include "drawing/objects/objecttables.h"
#include "graphwidgets/fills/texturedialog.h"

using namespace jorvane;

namespace {

// Answers for the fill dialog without showing it: edit, when set, changes the choice in place, and
// confirm is what Execute returns, true unless a test says otherwise. With no edit the choice goes
// back as it came.
struct ZoneFillChooser final : IFillChooser {
    std::function<void(TFillChoice &)> edit;
    bool confirm = true;
    bool Execute(TFillChoice &choice) override
    {
        if (edit)
            edit(choice);
        return confirm;
    }
};

// Shared ground for the panel tests. A test adds a zone, registers its checks with whenPanelOpens,
// then opens the panel; the checks run while the panel is up, and the lines after the opening see
// the state left by its closing.
class ZonePanelTest : public Graph2DWindowFixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first, since window is used right after it.
        Graph2DWindowFixture::SetUp();
        window->Core.Graph.BLabelYValues = false;
        window->Core.Graph.BLabelXValues = false;
        window->Redraw();
        const TGraphState2D &g = window->Core.Graph;
        // Pixels per world unit on a 640 by 480 picture. With x running from -4 to 4, sx is 640 /
        // 8 = 80, and x = 0 falls at column 320. The range is read after the redraw, so that it is
        // the one the picture was drawn with.
        sx = 640 / (g.XMax - g.XMin);
        sy = 480 / (g.YMax - g.YMin);
        axisCol = int(std::lround((0 - g.XMin) * sx));
        axisRow = int(std::lround((g.YMax - 0) * sy));
    }
    void TearDown() override
    {
        // The factories and runners set by the tests hold references to locals of the test body,
        // which are gone by now, so they are dropped before the window is torn down. The colours
        // go back to a fresh container because a test may have added one.
        SetFillChooserFactory({});
        setModalFormRunner({});
        ColorsContainer() = TColorsContainer();
        Graph2DWindowFixture::TearDown();
    }
    // World to pixel, rounded to the nearest column. sx comes from SetUp, so this holds only while
    // the graph keeps the range it had there.
    int col(double x) const { return int(std::lround((x - window->Core.Graph.XMin) * sx)); }
    // Rows count downwards from YMax: a larger y gives a smaller row.
    int row(double y) const { return int(std::lround((window->Core.Graph.YMax - y) * sy)); }
    // A solid green zone seeded at a world point, filled.
    TFillZoneObject *addZone(double x, double y)
    {
        IDrawingHost &host = *window;
        const TGraphState2D &g = window->Core.Graph;
        auto zone = std::make_unique<TFillZoneObject>(&host, host.GraphBitmap());
        zone->SetDomain(g.XMin, g.XMax, g.YMin, g.YMax);
        zone->SetStartPoint(x, y);
        zone->SetBkgStyle(bksColor);
        zone->SetBrushStyle(mbsSolid);
        zone->SetStyleColor(green);
        // The host's table owns the zone from here on, and the local pointer is empty after the
        // move. That is why the result is read back from the table; it stays valid as long as the
        // zone stays there.
        host.ObjectTables().FillZoneObjects.push_back(std::move(zone));
        // Draws the fill now, so that a test can read the filled pixels before it opens the panel.
        window->RedrawObjects(true);
        return host.ObjectTables().FillZoneObjects.back().get();
    }
    // Runs action on the panel once it shows (from the panel's own loop), then closes it with Esc.
    void whenPanelOpens(std::function<void(TPopupFillZoneObject &)> action)
    {
        // Has to be set up before the panel is opened, since the opening call does not return
        // until the panel closes. The window owns the timer, which therefore goes with it if the
        // panel never shows.
        auto *timer = new QTimer(window);
        // A zero interval fires on each pass of the event loop, so the panel is noticed soon after
        // it becomes visible.
        timer->setInterval(0);
        QObject::connect(timer, &QTimer::timeout, window, [this, timer, action] {
            auto *panel = window->findChild<TPopupFillZoneObject *>();
            if (!panel || !panel->isVisible()) {
                // Gives up after 5000 looks instead of polling for ever; opened then stays as it
                // was and the test's check on it fails. ticks is not reset, so two calls in one
                // test share the allowance.
                if (++ticks > 5000)
                    timer->stop();
                return;
            }
            // Stopped before the action runs: the action may let events through, and a live timer
            // would then start it a second time.
            timer->stop();
            // Deleted later, not at once, because this code is running from the timer's own
            // signal.
            timer->deleteLater();
            // Counted before the action, so an ASSERT that leaves the action early still counts as
            // an opening.
            ++opened;
            action(*panel);
            // An ASSERT in the action returns only from the action, so the Esc still follows and
            // the panel's loop ends. It is skipped when the action has already closed the panel.
            if (panel->isVisible())
                QTest::keyClick(panel->EditFillZoneObjectDX, Qt::Key_Escape);
        });
        timer->start();
    }
    static void typeInto(QLineEdit *edit, const QString &text)
    {
        // With the old text selected, the first key replaces it. The keys arrive one by one, so
        // typing "10" passes through "1" and the panel sees both values.
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    // Finds a pattern by its tag, not its position, so separators and reordering do not matter.
    // Tags used here: 0 no fill, 1 solid, 2 horizontal lines, 16 the entry that runs the fill
    // chooser. Null when no item has the tag.
    static QAction *patternItem(TPopupFillZoneObject &panel, int tag)
    {
        for (QAction *a : panel.TBSubmenuItemBrushStyle->actions())
            if (!a->isSeparator() && ItemTag(a) == tag)
                return a;
        return nullptr;
    }
    // Whether the two pictures differ within 6 pixels of (x, y).
    static bool differsNear(const QImage &a, const QImage &b, int x, int y)
    {
        // A square of 13 by 13 pixels; points outside the first picture are skipped, and one
        // differing pixel is enough. The second picture must be at least as large as the first.
        for (int dy = -6; dy <= 6; ++dy)
            for (int dx = -6; dx <= 6; ++dx)
                if (a.valid(x + dx, y + dy) && a.pixel(x + dx, y + dy) != b.pixel(x + dx, y + dy))
                    return true;
        return false;
    }
    const TColor green = RGBColor(1, 200, 3);
    double sx = 1, sy = 1;
    int axisCol = 0, axisRow = 0;
    // opened counts the panels seen, and a test that opens two sets it back to 0 in between; ticks
    // counts the looks that found none.
    int opened = 0, ticks = 0;
};

} // namespace

TEST_F(ZonePanelTest, InApplyModeTheShiftMovesAMarkerUntilApplied)
{
    ASSERT_TRUE(TEditorPanel::FUseFocus());
    // The seed at (1.5, 0.5) must lie inside the graph, or its pixel would be off the picture.
    ASSERT_GT(window->Core.Graph.XMax, 1.6);
    ASSERT_GT(window->Core.Graph.YMax, 0.6);
    TFillZoneObject *zone = addZone(1.5, 0.5);
    // Taken before any shift: the expectations below count from the seed's pixel at the opening.
    const int i0 = col(1.5), j0 = row(0.5);
    whenPanelOpens([&](TPopupFillZoneObject &panel) {
        // Its design's size, wider as its texts ask.
        EXPECT_EQ(panel.height(), 128);
        EXPECT_GE(panel.width(), 137);
        EXPECT_EQ(panel.EditFillZoneObjectDX->text(), QStringLiteral("0"));
        EXPECT_EQ(panel.EditFillZoneObjectDY->text(), QStringLiteral("0"));
        EXPECT_EQ(panel.LabelPosX->text(), QStringLiteral("x=+1.50000"));
        EXPECT_EQ(panel.LabelPosY->text(), QStringLiteral("y=+0.50000"));
        EXPECT_EQ(panel.LabelPosI->text(), QStringLiteral("i=%1").arg(i0));
        EXPECT_EQ(panel.LabelPosJ->text(), QStringLiteral("j=%1").arg(j0));
        ASSERT_NE(panel.TBItemAppliquer, nullptr);
        EXPECT_FALSE(panel.TBItemAppliquer->isEnabled());
        // A copy of the picture as it is now; later drawing on the graph does not change it, so it
        // serves as the reference.
        const QImage graph = *window->GraphBitmap();

        // 10 to the right, 10 up: the labels follow, the zone and the graph do not.
        typeInto(panel.EditFillZoneObjectDX, QStringLiteral("10"));
        typeInto(panel.EditFillZoneObjectDY, QStringLiteral("10"));
        EXPECT_EQ(panel.LabelPosI->text(), QStringLiteral("i=%1").arg(i0 + 10));
        EXPECT_EQ(panel.LabelPosJ->text(), QStringLiteral("j=%1").arg(j0 - 10));
        // In this mode the shift goes to a working copy, in world units: 10 pixels at 80 pixels
        // per unit are 0.125.
        EXPECT_NEAR(panel.CopyFillZoneObject()->FOffsetX, 10 / sx, 1e-12);
        EXPECT_NEAR(panel.CopyFillZoneObject()->FOffsetY, 10 / sy, 1e-12);
        EXPECT_TRUE(panel.TBItemAppliquer->isEnabled());
        EXPECT_DOUBLE_EQ(zone->FStartX, 1.5);
        EXPECT_DOUBLE_EQ(zone->FStartY, 0.5);
        EXPECT_EQ(*window->GraphBitmap(), graph);
        // The pending seed's marker shows on the screen's picture, inverted.
        const QImage &screen = window->ImageGraphique->Picture;
        EXPECT_TRUE(differsNear(screen, graph, i0 + 10, j0 - 10));
        // The same comparison further out finds nothing, so the difference above is local to the
        // marker and not a repaint of the whole picture.
        EXPECT_FALSE(differsNear(screen, graph, i0 + 40, j0 - 40));

        // Enter applies: the zone's seed is the shifted one.
        QTest::keyClick(panel.EditFillZoneObjectDY, Qt::Key_Return);
        EXPECT_NEAR(zone->FStartX, 1.5 + 10 / sx, 1e-9);
        EXPECT_NEAR(zone->FStartY, 0.5 + 10 / sy, 1e-9);
        EXPECT_EQ(zone->GetSeedPixel().X, i0 + 10);
        EXPECT_EQ(zone->GetSeedPixel().Y, j0 - 10);
        EXPECT_FALSE(panel.TBItemAppliquer->isEnabled());
        // The edits keep showing the shift from the opening.
        EXPECT_EQ(panel.EditFillZoneObjectDX->text(), QStringLiteral("10"));
    });
    // Returns once the panel has closed, so the checks below see the zone after closing.
    zone->ShowPopup(200, 200);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(window->findChild<TPopupFillZoneObject *>(), nullptr);
    // The zone keeps the seed at its pixel.
    EXPECT_NEAR(zone->FStartX, 1.5 + 10 / sx, 0.5 / sx);
    // Half a pixel in world units: a seed rounded to its nearest pixel passes, one a whole pixel
    // off fails.
    EXPECT_NEAR(zone->FStartY, 0.5 + 10 / sy, 0.5 / sy);
    // The pixel shift is back to zero: it is now part of the seed, and counting it again would
    // move the zone twice.
    EXPECT_EQ(zone->DXI, 0);
    // No marker is left on the graph.
    const QImage graph = *window->GraphBitmap();
    // A full redraw would wipe a leftover marker, so equal pictures before and after mean there
    // was none.
    window->Redraw();
    EXPECT_EQ(*window->GraphBitmap(), graph);
}

TEST_F(ZonePanelTest, ClosingAppliesAPendingShiftAndTheFillFollowsTheSeed)
{
    // Seeded 8 pixels left of the y axis, above the x axis: the upper-left quarter is filled.
    TFillZoneObject *zone = addZone(-8 / sx, 60 / sy);
    // One probe on each side of the y axis, both above the x axis. The axis bounds the fill, so
    // only the seed's side is green.
    const QPoint left(axisCol - 150, axisRow - 150), right(axisCol + 150, axisRow - 150);
    ASSERT_EQ(PixelColour(*window->GraphBitmap(), left.x(), left.y()), green);
    ASSERT_NE(PixelColour(*window->GraphBitmap(), right.x(), right.y()), green);
    whenPanelOpens([&](TPopupFillZoneObject &panel) {
        // Carries the seed from 8 pixels left of the axis to 8 pixels right of it (-8 + 16), but
        // the fill stays put while the shift is pending.
        typeInto(panel.EditFillZoneObjectDX, QStringLiteral("16"));
        EXPECT_EQ(PixelColour(*window->GraphBitmap(), left.x(), left.y()), green);
    });
    // The action never applies the shift; the Esc that closes the panel does.
    zone->ShowPopup(200, 200);
    ASSERT_EQ(opened, 1);
    EXPECT_EQ(zone->GetSeedPixel().X, axisCol + 8);
    EXPECT_NE(PixelColour(*window->GraphBitmap(), left.x(), left.y()), green);
    EXPECT_EQ(PixelColour(*window->GraphBitmap(), right.x(), right.y()), green);
}

TEST_F(ZonePanelTest, InLiveModeEveryShiftRefillsAtOnce)
{
    // Selects the live mode and must come before the panel opens: the panel then has no apply item
    // and is less tall.
    options().DRAGGINGMODE = 0;
    TFillZoneObject *zone = addZone(-8 / sx, 60 / sy);
    const QPoint left(axisCol - 150, axisRow - 150), right(axisCol + 150, axisRow - 150);
    whenPanelOpens([&](TPopupFillZoneObject &panel) {
        EXPECT_EQ(panel.height(), 105);
        EXPECT_GE(panel.width(), 137);
        EXPECT_EQ(panel.TBItemAppliquer, nullptr);
        // No working copy here: the panel edits the zone itself.
        EXPECT_EQ(panel.CopyFillZoneObject(), zone);
        typeInto(panel.EditFillZoneObjectDX, QStringLiteral("16"));
        // The shift counts from the seed at the opening, not from the last value: typing passes
        // through 1 and then 16, and the seed ends 16 columns on, not 17.
        EXPECT_EQ(zone->GetSeedPixel().X, axisCol + 8);
        EXPECT_NE(PixelColour(*window->GraphBitmap(), left.x(), left.y()), green);
        EXPECT_EQ(PixelColour(*window->GraphBitmap(), right.x(), right.y()), green);
        // The up-down button steps the shift by one.
        panel.UpDownFillZoneObjectDX->Click(true);
        EXPECT_EQ(panel.EditFillZoneObjectDX->text(), QStringLiteral("17"));
        // -8 + 17 = 9 columns right of the axis.
        EXPECT_EQ(zone->GetSeedPixel().X, axisCol + 9);
    });
    zone->ShowPopup(200, 200);
    ASSERT_EQ(opened, 1);
    EXPECT_EQ(PixelColour(*window->GraphBitmap(), right.x(), right.y()), green);
    EXPECT_NEAR(zone->FStartX, 9 / sx, 0.5 / sx);
}

TEST_F(ZonePanelTest, APastedNonIntegerIsReportedAndChangesNothing)
{
    TFillZoneObject *zone = addZone(1.5, 0.5);
    whenPanelOpens([&](TPopupFillZoneObject &panel) {
        const QString label = panel.LabelPosI->text();
        const int messages = dialogs.MessageCount;
        // Setting the text directly goes round the key handling that stops letters, so the bad
        // value reaches the panel's own check.
        panel.EditFillZoneObjectDX->setText(QStringLiteral("1x"));
        EXPECT_EQ(dialogs.MessageCount, messages + 1);
        EXPECT_TRUE(dialogs.LastText.contains(QStringLiteral("entier"))) << dialogs.LastText.toStdString();
        EXPECT_EQ(panel.LabelPosI->text(), label);
        EXPECT_EQ(panel.CopyFillZoneObject()->DXI, 0);
        EXPECT_FALSE(panel.TBItemAppliquer->isEnabled());
        // Letters and a minus after the start never get in by typing.
        typeInto(panel.EditFillZoneObjectDY, QStringLiteral("4-a2"));
        EXPECT_EQ(panel.EditFillZoneObjectDY->text(), QStringLiteral("42"));
    });
    zone->ShowPopup(200, 200);
    ASSERT_EQ(opened, 1);
    // Only x is checked: the 42 typed into the other edit is a valid shift and may move y on
    // closing.
    EXPECT_NEAR(zone->FStartX, 1.5, 0.5 / sx);
}

TEST_F(ZonePanelTest, ThePatternDecidesWhichColourAndWidthItemsServe)
{
    TFillZoneObject *zone = addZone(1.5, 0.5);
    // Away from the seed but in the same filled area, so it shows the fill and not a mark at the
    // seed.
    const QPoint inside(col(1.5) + 20, row(0.5) + 20);
    const TColorsContainer &colours = ColorsContainer();
    whenPanelOpens([&](TPopupFillZoneObject &panel) {
        // Emitting the signal runs what the menu does on opening, without showing it; the items'
        // states are brought up to date there.
        emit panel.TBSubMenuItemDrawing->aboutToShow();
        QMenu *colour = panel.TBSubMenuItemFillZoneObjectColor;
        QMenu *back = panel.TBSubMenuItemFillZoneObjectBkgColor;
        QMenu *width = panel.TBSubMenuItemFillZoneObjectStyleWidth;
        EXPECT_TRUE(colour->isEnabled());
        EXPECT_FALSE(back->isEnabled()); // solid
        emit panel.TBSubMenuItemFillZoneObjectBrushStyle->aboutToShow();
        EXPECT_TRUE(patternItem(panel, 1)->isChecked());

        // "Pas de remplissage": nothing to fill, no colour or width to choose.
        patternItem(panel, 0)->trigger();
        // Unlike the seed shift, a pattern reaches the zone at once, even in apply mode. The items
        // below are also updated without reopening the menu.
        EXPECT_EQ(zone->BkgStyle, bksClear);
        EXPECT_EQ(zone->BrushStyle, mbsClear);
        EXPECT_FALSE(colour->isEnabled());
        EXPECT_FALSE(back->isEnabled());
        EXPECT_FALSE(width->isEnabled());
        EXPECT_NE(PixelColour(*window->GraphBitmap(), inside.x(), inside.y()), green);
        // "100%": the pattern colour only.
        patternItem(panel, 1)->trigger();
        EXPECT_EQ(zone->BkgStyle, bksColor);
        EXPECT_EQ(zone->BrushStyle, mbsSolid);
        EXPECT_TRUE(colour->isEnabled());
        EXPECT_FALSE(back->isEnabled());
        EXPECT_FALSE(width->isEnabled());
        EXPECT_EQ(PixelColour(*window->GraphBitmap(), inside.x(), inside.y()), green);
        // Horizontal lines: all three.
        patternItem(panel, 2)->trigger();
        EXPECT_EQ(zone->BrushStyle, mbsHorizontal);
        EXPECT_TRUE(colour->isEnabled());
        EXPECT_TRUE(back->isEnabled());
        EXPECT_TRUE(width->isEnabled());

        // The colours and the width go to the zone, by the submenu that opened last.
        emit colour->aboutToShow();
        // The window has one palette for both colour submenus, so the signal just before decides
        // which colour a swatch sets.
        window->ColorPalette->SwatchItems().at(4)->trigger();
        EXPECT_EQ(zone->StyleColor, colours.Colors.at(4));
        emit back->aboutToShow();
        window->ColorPalette->SwatchItems().at(7)->trigger();
        EXPECT_EQ(zone->BrushColor, colours.Colors.at(7));
        EXPECT_EQ(zone->StyleColor, colours.Colors.at(4));
        emit width->aboutToShow();
        // Widths start at 1, so index 3 gives 4.
        window->TBSubmenuItemThickness->actions().at(3)->trigger();
        EXPECT_EQ(zone->StyleWidth, 4);

        // Solid again, in the new pattern colour, on the graph.
        emit panel.TBSubMenuItemFillZoneObjectBrushStyle->aboutToShow();
        patternItem(panel, 1)->trigger();
        EXPECT_EQ(PixelColour(*window->GraphBitmap(), inside.x(), inside.y()), ColorToRGBValue(colours.Colors.at(4)));
    });
    zone->ShowPopup(200, 200);
    ASSERT_EQ(opened, 1);
}

TEST_F(ZonePanelTest, AGradientFromTheFillDialogChecksOthersAndDisablesTheItems)
{
    TFillZoneObject *zone = addZone(1.5, 0.5);
    int runs = 0;
    TFillChoice shown;
    // Builds a new chooser for each request. The counter and the saved choice are captured by
    // reference; both outlive the panel, which closes before this test returns.
    SetFillChooserFactory([&] {
        auto c = std::make_unique<ZoneFillChooser>();
        c->edit = [&](TFillChoice &choice) {
            ++runs;
            // Copied before the edits, so it holds what the panel offered to the dialog.
            shown = choice;
            choice.BkgStyle = bksGradient;
            choice.GradStartColor = RGBColor(255, 0, 0);
            choice.GradEndColor = RGBColor(0, 0, 255);
        };
        return std::unique_ptr<IFillChooser>(std::move(c));
    });
    whenPanelOpens([&](TPopupFillZoneObject &panel) {
        emit panel.TBSubMenuItemDrawing->aboutToShow();
        emit panel.TBSubMenuItemFillZoneObjectBrushStyle->aboutToShow();
        patternItem(panel, 16)->trigger();
        EXPECT_EQ(runs, 1);
        EXPECT_EQ(shown.BrushStyle, mbsSolid);
        EXPECT_EQ(shown.PatternColor, green);
        EXPECT_FALSE(shown.PropagateEnabled);
        EXPECT_EQ(zone->BkgStyle, bksGradient);
        EXPECT_EQ(zone->BkgGradStartColor, RGBColor(255, 0, 0));
        // The tick moves from the solid pattern to the entry that opened the dialog.
        EXPECT_TRUE(patternItem(panel, 16)->isChecked());
        EXPECT_FALSE(patternItem(panel, 1)->isChecked());
        // A gradient brings its own two colours, so the pattern colour, the back colour and the
        // line width have nothing to act on.
        EXPECT_FALSE(panel.TBSubMenuItemFillZoneObjectColor->isEnabled());
        EXPECT_FALSE(panel.TBSubMenuItemFillZoneObjectBkgColor->isEnabled());
        EXPECT_FALSE(panel.TBSubMenuItemFillZoneObjectStyleWidth->isEnabled());
    });
    zone->ShowPopup(200, 200);
    ASSERT_EQ(opened, 1);
}

TEST_F(ZonePanelTest, TheFillToolAndTheZonesContextMenuOpenThePanel)
{
    // A click with the fill tool creates a zone and opens its panel.
    ASSERT_TRUE(window->ArmToolByCode(53));
    const QPoint at(axisCol + 100, axisRow - 100);
    // Registered before the click, since the click is what opens the panel.
    whenPanelOpens([&](TPopupFillZoneObject &panel) {
        EXPECT_EQ(panel.LabelPosI->text(), QStringLiteral("i=%1").arg(at.x()));
        EXPECT_EQ(panel.LabelPosJ->text(), QStringLiteral("j=%1").arg(at.y()));
        // Filled, so that the window keeps it.
        emit panel.TBSubMenuItemFillZoneObjectBrushStyle->aboutToShow();
        patternItem(panel, 1)->trigger();
    });
    QTest::mouseClick(window->ImageGraphique, Qt::LeftButton, {}, at);
    // Lets through events posted by the click before opened is read.
    QApplication::processEvents();
    ASSERT_EQ(opened, 1);
    ASSERT_EQ(window->ObjectTables().FillZoneObjects.size(), 1u);

    // A double-click on the zone offers "modifier le remplissage de la zone", which opens it.
    SetGraphContextMenuRunner([this](QMenu &, QPoint) -> QAction * { return window->TBItemFillZoneObjectModify; });
    opened = 0;
    whenPanelOpens([&](TPopupFillZoneObject &panel) {
        EXPECT_EQ(panel.FillZoneObject(), window->ObjectTables().FillZoneObjects.front().get());
    });
    // 30 pixels right and up from the seed: the zone is found by its filled area, not just at its
    // seed.
    QTest::mouseDClick(window->ImageGraphique, Qt::LeftButton, {}, at + QPoint(30, -30));
    // The opening may take several passes of the event loop; up to 20 are allowed, stopping at the
    // first that opens the panel.
    for (int k = 0; k < 20 && opened == 0; ++k)
        QApplication::processEvents();
    EXPECT_EQ(opened, 1);
}

TEST_F(ZonePanelTest, AListChoiceAppliesThePendingShiftAndOtherColoursJoinThePalette)
{
    TFillZoneObject *zone = addZone(1.5, 0.5);
    const TColor chosen = RGBColor(7, 77, 177);
    // The colour must be absent at first, or finding it in the palette afterwards would prove
    // nothing.
    ASSERT_FALSE(ColorsContainer().Colors.contains(chosen));
    TColor offered = 0;
    // Takes the place of the modal loop and answers OK for any form; only the colour box also gets
    // a colour.
    setModalFormRunner([&](TModalForm &form) {
        if (auto *box = dynamic_cast<TMyColorBox *>(&form)) {
            offered = box->OldColor;
            box->ChosenColor = chosen;
        }
        return int(mrOk);
    });
    whenPanelOpens([&](TPopupFillZoneObject &panel) {
        typeInto(panel.EditFillZoneObjectDX, QStringLiteral("10"));
        EXPECT_DOUBLE_EQ(zone->FStartX, 1.5);
        // "Autres couleurs..." for the pattern colour: the dialog opens on it, the chosen colour
        // goes to the zone and to the palette, and the pending shift is applied with it.
        emit panel.TBSubMenuItemDrawing->aboutToShow();
        emit panel.TBSubMenuItemFillZoneObjectColor->aboutToShow();
        window->ColorPalette->OtherColorsItem()->trigger();
        EXPECT_EQ(offered, green);
        EXPECT_EQ(zone->StyleColor, chosen);
        EXPECT_TRUE(ColorsContainer().Colors.contains(chosen));
        EXPECT_NEAR(zone->FStartX, 1.5 + 10 / sx, 1e-9);
        EXPECT_FALSE(panel.TBItemAppliquer->isEnabled());
        // The seed now sits 10 columns right of its first place, so this probe is 20 columns
        // beyond it.
        const QPoint inside(col(1.5) + 30, row(0.5) + 20);
        EXPECT_EQ(PixelColour(*window->GraphBitmap(), inside.x(), inside.y()), chosen);
    });
    zone->ShowPopup(200, 200);
    ASSERT_EQ(opened, 1);
    // The window's own colour items were left alone.
    EXPECT_NE(window->Core.Graph.GraphBackColor, chosen);
}
