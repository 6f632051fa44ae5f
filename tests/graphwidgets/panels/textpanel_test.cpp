// The text label's editor panel on the 2D window, offscreen: the panel is driven from a
// zero-time timer while its loop runs and closed with Esc, as a user would.
#include "common/text/numberformat.h"
#include "controls/colors/colorpalettemenu.h"
#include "drawing/text/textobject.h"
#include "graph2d/plot/objecttables2d.h"
#include "graphwidgets/panels/textpanel.h"
#include "graphwidgets/fills/texturedialog.h"
#include "../../graph2d/graph2dfixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolBar>

#include <cmath>
#include <functional>
#include <numbers>

using namespace jorvane;

namespace {

// Radians in one degree. The label keeps its angle Teta in radians while the panel's edit shows
// degrees, so 45.5 on screen is checked as 45.5 * Deg, about 0.794.
constexpr double Deg = std::numbers::pi / 180;

// Each test puts a label into the window's own tables and hands a body to the panel. The body runs
// inside the panel's loop, so checks within it see the panel open, and checks after withPanel see
// what the closing left behind.
class TextPanelTest : public Graph2DWindowFixture {
protected:
    void TearDown() override
    {
        // The separator is set by a free function and outlasts the window, so a test that chose
        // the comma would otherwise change the texts expected by the tests after it.
        SetDecimalSeparator(QLatin1Char('.'));
        // The labels were built with a pointer to the window as their host, so they are dropped
        // before the base teardown runs.
        window->Core.Objects().ClearObjects();
        Graph2DWindowFixture::TearDown();
    }

    // A label "Jorvane" anchored at world (x, y) in the window's tables.
    TTextObject &addLabel(double x, double y)
    {
        IDrawingHost &host = *window;
        const auto &dom = window->Core.Graph;
        auto label = std::make_unique<TTextObject>(&host, host.GraphBitmap(), QStringLiteral("Jorvane"));
        TObjectFont font = label->Font;
        font.Name = QStringLiteral("DejaVu Sans");
        font.Size = 14;
        label->SetFont(&font);
        // The label gets the graph's world limits before its position, which is given in the same
        // world units.
        label->SetWorldWindow(dom.XMin, dom.XMax, dom.YMin, dom.YMax);
        label->SetPosition(x, y);
        // The plain pointer is taken before the move, which leaves the unique_ptr empty. The
        // tables own the label from then on, so the returned reference holds only until the
        // objects are cleared.
        TTextObject *shown = label.get();
        host.ObjectTables().TextObjects.push_back(std::move(label));
        host.ObjectTables().RebuildTabBaseGraphObject();
        window->bmpDrawing();
        return *shown;
    }

    // Runs body on the next text panel once its loop runs, then closes it with Esc. The timer
    // stops when the panel was driven or when stopped by the caller.
    QTimer *driveNextPanel(bool &ran, std::function<void(TPopupTextObject &)> body)
    {
        auto *timer = new QTimer(window);
        timer->setInterval(0);
        // The body is captured by value because the timer fires after this function has returned.
        // The flag is captured by reference, so the caller's bool must outlive the timer.
        QObject::connect(timer, &QTimer::timeout, window, [this, timer, &ran, body] {
            // The panel need not exist when the timer starts, so it is looked up afresh at each
            // tick, and a panel whose loop is not yet running is left alone until a later tick.
            auto *panel = window->findChild<TPopupTextObject *>();
            if (!panel || !panel->Running())
                return;
            // Stopped before the body runs: a body that processes events would otherwise let the
            // zero-time timer fire again and enter itself a second time.
            timer->stop();
            ran = true;
            body(*panel);
            // A failed ASSERT in the body returns from the body alone, so Esc is still sent and
            // the panel's loop can end instead of hanging the test.
            QTest::keyClick(panel, Qt::Key_Escape);
        });
        timer->start();
        return timer;
    }

    // Opens the label's panel (the object's own opening) and runs body on it.
    void withPanel(TTextObject &label, const std::function<void(TPopupTextObject &)> &body)
    {
        bool ran = false;
        QTimer *timer = driveNextPanel(ran, body);
        // The timer is already armed here, because this call holds the test in the panel's loop
        // until the Esc from the timer ends it.
        label.ShowPopup(0, 0);
        // Deleting the timer also covers a panel that never ran: a timer still ticking would later
        // write to the local flag after it has gone.
        delete timer;
        EXPECT_TRUE(ran);
        // Carries out deletions put off with deleteLater now, since no main loop runs between
        // tests, so the next search for a panel cannot find the previous one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Pixel moves of the label against the window's pixel scale, a second way: the world
    // shift times (W - 1) / (xmax - xmin).
    double pixelsMovedX(const TTextObject &label, double x0) const
    {
        const auto &dom = window->Core.Graph;
        // W columns have W - 1 steps between the first and the last. With a width of 401 and a
        // world range of 2, a shift of 0.025 gives 0.025 * 400 / 2 = 5 pixels.
        return (label.FWorldX - x0) * (window->GraphBitmap()->width() - 1) / (dom.XMax - dom.XMin);
    }
    double pixelsMovedY(const TTextObject &label, double y0) const
    {
        const auto &dom = window->Core.Graph;
        // The sign is not turned round: world y grows upwards, so a positive result means the
        // label went up, although pixel rows count downwards.
        return (label.FWorldY - y0) * (window->GraphBitmap()->height() - 1) / (dom.YMax - dom.YMin);
    }
};

// ---------------------------------------------------------------- position and size

TEST_F(TextPanelTest, MovesAreRunningTotalsInLiveMode)
{
    // With 0 the panel reports ApplyMode() as false and edits reach the label at once. The option
    // is set before the panel opens, as in the other live tests.
    options().DRAGGINGMODE = 0;
    TTextObject &label = addLabel(-0.5, 0.5);
    const double x0 = label.FWorldX, y0 = label.FWorldY;
    withPanel(label, [&](TPopupTextObject &p) {
        EXPECT_FALSE(p.ApplyMode());
        // Its design's size, wider as its texts ask.
        EXPECT_EQ(p.height(), 225);
        EXPECT_GE(p.width(), 156);
        EXPECT_EQ(p.EditTextObjectDX->text(), QStringLiteral("0"));
        // The edit holds the whole move since the opening, not a step. Typing 5 and then 3 leaves
        // the label 3 pixels from its start, not 8.
        p.EditTextObjectDX->setText(QStringLiteral("5"));
        EXPECT_NEAR(pixelsMovedX(label, x0), 5, 1e-9);
        p.EditTextObjectDX->setText(QStringLiteral("3")); // 2 pixels back
        EXPECT_NEAR(pixelsMovedX(label, x0), 3, 1e-9);
        // A positive y moves the label up.
        p.EditTextObjectDY->setText(QStringLiteral("4"));
        EXPECT_NEAR(pixelsMovedY(label, y0), 4, 1e-9);
        // An edit being emptied or holding a lone sign does not move the label.
        p.EditTextObjectDY->setText(QString());
        // An emptied edit counts as a total of 0, so the 4 pixels just made are taken back and the
        // label returns to its opening height.
        EXPECT_NEAR(pixelsMovedY(label, y0), 0, 1e-9);
        p.EditTextObjectDY->setText(QStringLiteral("-"));
        EXPECT_NEAR(pixelsMovedY(label, y0), 0, 1e-9);
        // The digit joins the sign already in the edit, and only then does the text become a
        // number, -5, which moves the label down.
        QTest::keyClicks(p.EditTextObjectDY, QStringLiteral("5"));
        EXPECT_EQ(p.EditTextObjectDY->text(), QStringLiteral("-5"));
        EXPECT_NEAR(pixelsMovedY(label, y0), -5, 1e-9);
        // Letters and a plus sign are not typed; a minus only at the start.
        QTest::keyClicks(p.EditTextObjectDX, QStringLiteral("a+-"));
        EXPECT_EQ(p.EditTextObjectDX->text(), QStringLiteral("3"));
        // The size is kept within 1 .. 100 and shown so.
        struct Case {
            const char *typed, *shown;
            int size;
        };
        // The limits correct the shown text too: 0 becomes 1 and 250 becomes 100. An empty edit is
        // the exception: it stays empty so that a new number can be typed, while the label takes
        // size 1.
        for (const Case &c : {Case{"0", "1", 1}, Case{"250", "100", 100}, Case{"", "", 1}, Case{"22", "22", 22}}) {
            p.EditTextObjectSize->setText(QString::fromLatin1(c.typed));
            EXPECT_EQ(p.EditTextObjectSize->text(), QString::fromLatin1(c.shown)) << c.typed;
            EXPECT_EQ(label.Font.Size, c.size) << c.typed;
        }
    });
    // Checked once more after the closing: in live mode Esc keeps the moves and does not undo
    // them.
    EXPECT_NEAR(pixelsMovedX(label, x0), 3, 1e-9);
}

TEST_F(TextPanelTest, ApplyModeMovesTheOutlineUntilApplied)
{
    TTextObject &label = addLabel(-0.5, 0.5);
    const double x0 = label.FWorldX, y0 = label.FWorldY;
    withPanel(label, [&](TPopupTextObject &p) {
        ASSERT_TRUE(p.ApplyMode());
        EXPECT_EQ(p.height(), 248);
        EXPECT_GE(p.width(), 156);
        ASSERT_NE(p.TBItemAppliquer, nullptr);
        EXPECT_FALSE(p.TBItemAppliquer->isEnabled());
        // In apply mode the edits go to a copy of the label. Were the copy the label itself,
        // nothing could be pending and the checks below would mean nothing.
        ASSERT_NE(p.CopyTextObject(), &label);
        // The image is copied by value. QImage shares its pixels until one side is written to, so
        // this copy keeps the old picture when the screen image is drawn on.
        const QImage before = *static_cast<IDrawingHost &>(*window).ScreenImage();
        p.EditTextObjectDX->setText(QStringLiteral("5"));
        EXPECT_DOUBLE_EQ(label.FWorldX, x0); // the label waits
        EXPECT_TRUE(p.TBItemAppliquer->isEnabled());
        EXPECT_NE(*static_cast<IDrawingHost &>(*window).ScreenImage(), before); // its outline is shown
        p.TBItemAppliquer->trigger();
        EXPECT_NEAR(pixelsMovedX(label, x0), 5, 1e-9);
        EXPECT_FALSE(p.TBItemAppliquer->isEnabled());
        // Enter in an edit applies.
        p.EditTextObjectDY->setFocus();
        // Everything is selected so that the typed 3 replaces the 0 in the edit instead of being
        // added to it.
        p.EditTextObjectDY->selectAll();
        QTest::keyClicks(p.EditTextObjectDY, QStringLiteral("3"));
        EXPECT_DOUBLE_EQ(label.FWorldY, y0);
        QTest::keyClick(p.EditTextObjectDY, Qt::Key_Return);
        EXPECT_NEAR(pixelsMovedY(label, y0), 3, 1e-9);
        // A text left pending is applied by the closing.
        p.EditTextObjectValue->setPlainText(QStringLiteral("ab\ncd"));
        EXPECT_EQ(label.Text, QStringLiteral("Jorvane"));
        EXPECT_TRUE(p.TBItemAppliquer->isEnabled());
    });
    EXPECT_EQ(label.Text, QStringLiteral("ab\ncd"));
    // The closing applied the pending text but did not add the 5 pixels a second time, although
    // the edit still held them.
    EXPECT_NEAR(pixelsMovedX(label, x0), 5, 1e-9);
}

TEST_F(TextPanelTest, EnterBreaksTheLineAndCtrlEnterAppliesIt)
{
    TTextObject &label = addLabel(-0.5, 0.5);
    withPanel(label, [&](TPopupTextObject &p) {
        QPlainTextEdit *memo = p.EditTextObjectValue;
        // The cursor goes to the end first, so that the X lands behind "Jorvane".
        memo->moveCursor(QTextCursor::End);
        QTest::keyClicks(memo, QStringLiteral("X"));
        QTest::keyClick(memo, Qt::Key_Return);
        EXPECT_EQ(memo->toPlainText(), QStringLiteral("JorvaneX\n"));
        EXPECT_EQ(p.CopyTextObject()->Text, QStringLiteral("JorvaneX\n"));
        EXPECT_EQ(label.Text, QStringLiteral("Jorvane")); // pending in apply mode
        QTest::keyClicks(memo, QStringLiteral("Y"));
        // Ctrl+Enter gives the label the text without the line break that this same key adds to
        // the memo, so the memo ends one break ahead of the label.
        QTest::keyClick(memo, Qt::Key_Return, Qt::ControlModifier);
        EXPECT_EQ(label.Text, QStringLiteral("JorvaneX\nY"));
        EXPECT_EQ(memo->toPlainText(), QStringLiteral("JorvaneX\nY\n"));
    });
}

TEST_F(TextPanelTest, TheGripEnlargesThePanelButNeverBelowItsFirstSize)
{
    TTextObject &label = addLabel(-0.5, 0.5);
    withPanel(label, [&](TPopupTextObject &p) {
        const QSize first = p.size();
        const QRect memo = p.EditTextObjectValue->geometry(), dx = p.EditTextObjectDX->geometry();
        const QRect align = p.AlignPanel->geometry(), grip = p.ImageResizing->geometry();
        const QPoint at(4, 4), from = p.ImageResizing->mapToGlobal(at);
        // Points are given in global coordinates because the grip travels with the panel's corner.
        // Its local position is worked out again for each event, as a fixed local point would
        // shift with every resize.
        const auto send = [&](QEvent::Type type, QPoint global, Qt::MouseButtons buttons) {
            QMouseEvent e(type, QPointF(p.ImageResizing->mapFromGlobal(global)), QPointF(global), Qt::LeftButton,
                          buttons, Qt::NoModifier);
            QCoreApplication::sendEvent(p.ImageResizing, &e);
        };
        send(QEvent::MouseButtonPress, from, Qt::LeftButton);
        send(QEvent::MouseMove, from + QPoint(40, 30), Qt::LeftButton);
        EXPECT_EQ(p.size(), first + QSize(40, 30));
        // The extra room goes to the memo, which grows both ways. What lies below it only moves
        // down, what lies to its right only moves right, and the grip follows the corner.
        EXPECT_EQ(p.EditTextObjectValue->geometry(), memo.adjusted(0, 0, 40, 30));
        EXPECT_EQ(p.EditTextObjectDX->geometry(), dx.translated(0, 30));
        EXPECT_EQ(p.AlignPanel->geometry(), align.translated(40, 0));
        EXPECT_EQ(p.ImageResizing->geometry(), grip.translated(40, 30));
        // This point lies 50 pixels inside the place of the press, so it asks for less than the
        // first size; the panel stops at that size instead.
        send(QEvent::MouseMove, from - QPoint(50, 50), Qt::LeftButton);
        EXPECT_EQ(p.size(), first);
        send(QEvent::MouseButtonRelease, from, Qt::NoButton);
    });
}

// ---------------------------------------------------------------- angle and labels

TEST_F(TextPanelTest, AngleIsKeptWithinOneTurnAndOnlyInputCutsIt)
{
    options().DRAGGINGMODE = 0;
    SetDecimalSeparator(QLatin1Char(','));
    TTextObject &label = addLabel(0.5, -0.25);
    label.SetTeta(12.34 * Deg);
    label.ApplyPendingOffsets();
    // Read back after the pending offsets are applied, so that the comparison is with what the
    // label really holds when the panel opens.
    const double opened = label.Teta;
    withPanel(label, [&](TPopupTextObject &p) {
        QLineEdit *e = p.EditTextObjectAngle;
        // Opening shows the angle cut to one decimal but leaves the label as it was.
        EXPECT_EQ(e->text(), QStringLiteral("12,3 °"));
        EXPECT_DOUBLE_EQ(label.Teta, opened);
        struct Case {
            const char *typed, *shown;
            double degrees;
        };
        // 400 loses one turn and gives 40, and -30 gains one and gives 330. 45,57 tells cutting
        // from rounding: it is cut to 45,5 where rounding would show 45,6.
        for (const Case &c : {Case{"400 °", "40 °", 40}, Case{"-30 °", "330 °", 330}, Case{"45,57 °", "45,5 °", 45.5}}) {
            e->setText(QString::fromUtf8(c.typed));
            EXPECT_EQ(e->text(), QString::fromUtf8(c.shown)) << c.typed;
            // After a corrected text the cursor stands before the space and the degree sign, two
            // characters from the end, so the next digit joins the number and not the unit.
            EXPECT_EQ(e->cursorPosition(), e->text().size() - 2) << c.typed;
            EXPECT_NEAR(label.Teta, c.degrees * Deg, 1e-9) << c.typed;
        }
        // A decimal separator typed alone does not turn the label; the digit after it does.
        e->setText(QStringLiteral("45 °"));
        e->setCursorPosition(2);
        QTest::keyClick(e, Qt::Key_Comma);
        EXPECT_NEAR(label.Teta, 45 * Deg, 1e-9);
        QTest::keyClick(e, Qt::Key_5);
        EXPECT_NEAR(label.Teta, 45.5 * Deg, 1e-9);
        // Nothing is typed into the unit.
        e->setCursorPosition(e->text().size());
        QTest::keyClick(e, Qt::Key_7);
        EXPECT_EQ(e->text(), QStringLiteral("45,5 °"));
        // The labels show the anchor: x 0.5 with the comma, y -2, cut to 10 characters.
        EXPECT_EQ(p.LabelPosX->text(), QStringLiteral("x=+0,50000"));
        EXPECT_EQ(p.LabelPosY->text(), QStringLiteral("y=-0,25000"));
        const auto &dom = window->Core.Graph;
        const int w = window->GraphBitmap()->width(), h = window->GraphBitmap()->height();
        // Columns count from XMin and rows from YMax downwards, so y = -0.25 gives YMax + 0.25. On
        // limits of -1 to 1 and a 401 by 401 bitmap that would be i = 1.5 * 200 = 300 and j = 1.25
        // * 200 = 250.
        EXPECT_EQ(p.LabelPosI->text(),
                  QStringLiteral("i=%1").arg(std::lround((0.5 - dom.XMin) * (w - 1) / (dom.XMax - dom.XMin))));
        EXPECT_EQ(p.LabelPosJ->text(),
                  QStringLiteral("j=%1").arg(std::lround((dom.YMax + 0.25) * (h - 1) / (dom.YMax - dom.YMin))));
    });
}

TEST_F(TextPanelTest, ALabelFarOutKeepsItsExponent)
{
    options().DRAGGINGMODE = 0;
    TTextObject &label = addLabel(1234.5, 0.25);
    withPanel(label, [&](TPopupTextObject &p) {
        // The cut takes digits from 1.2345 but not the exponent, so this text is 11 characters
        // long. Cut to 10 like the y label, it would lose the last digit of the exponent and show
        // another number.
        EXPECT_EQ(p.LabelPosX->text(), QStringLiteral("x=+1.23E003"));
        EXPECT_EQ(p.LabelPosY->text(), QStringLiteral("y=+0.25000"));
    });
}

// ---------------------------------------------------------------- font, style, alignment

TEST_F(TextPanelTest, FontStyleAndAlignmentGoToTheLabelAndApplyWhatIsPending)
{
    TTextObject &label = addLabel(0, 0);
    const double x0 = label.FWorldX;
    withPanel(label, [&](TPopupTextObject &p) {
        // The mode option is left alone here, so this move stays pending until the bold button is
        // triggered.
        p.EditTextObjectDX->setText(QStringLiteral("6"));
        EXPECT_DOUBLE_EQ(label.FWorldX, x0);
        p.TBItemGras->trigger();
        EXPECT_TRUE(label.Font.Style & fsBold);
        EXPECT_NEAR(pixelsMovedX(label, x0), 6, 1e-9); // applied with the style
        EXPECT_FALSE(p.TBItemAppliquer->isEnabled());
        p.TBItemItalique->trigger();
        // The second trigger takes bold off again. Comparing the whole style set proves that only
        // italic is left.
        p.TBItemGras->trigger();
        EXPECT_EQ(label.Font.Style, TFontStyles(fsItalic));
        p.TBItemCenterAlign->trigger();
        EXPECT_EQ(label.TextAlignement, taCenter);
        EXPECT_TRUE(p.TBItemCenterAlign->isChecked());
        EXPECT_FALSE(p.TBItemLeftAlign->isChecked());
        p.TBItemRightAlign->trigger();
        EXPECT_EQ(label.TextAlignement, taRightJustify);
        // A machine may offer a single font, in which case there is nothing to change to. The
        // other index must differ from the current one, since a combo box signals only a real
        // change.
        if (p.ComboBoxFontNames->count() > 1) {
            const int other = p.ComboBoxFontNames->currentIndex() == 0 ? 1 : 0;
            p.ComboBoxFontNames->setCurrentIndex(other);
            EXPECT_EQ(label.Font.Name, p.ComboBoxFontNames->itemText(other));
        }
    });
}

// ---------------------------------------------------------------- the drawing menu

TEST_F(TextPanelTest, PenStylesLeaveOutDashDotAndSwitchTheBorderOn)
{
    options().DRAGGINGMODE = 0;
    options().AntiAliasingOn = true;
    TTextObject &label = addLabel(0, 0);
    withPanel(label, [&](TPopupTextObject &p) {
        // The signals are sent by hand so that the menus bring their items up to date without
        // being popped up, the outer menu before the inner one.
        Q_EMIT p.TBSubMenuItemDrawing->aboutToShow();
        Q_EMIT p.TBSubMenuItemBordure->aboutToShow();
        EXPECT_TRUE(p.subitemPenStyle->menuAction()->isEnabled());
        const TGPenStyle expected[] = {gpsSolid, gpsVerySmallDot, gpsSmallDot, gpsDot, gpsDash, gpsDashDotDot, gpsClear};
        for (int k = 0; k < 7; ++k) {
            // The border is switched off before each pick, so finding it on afterwards proves that
            // the pick itself did it.
            label.SetBBorder(false);
            Q_EMIT p.subitemPenStyle->aboutToShow();
            const QList<QAction *> items = p.subitemPenStyle->actions();
            // Stops the body before items[k] could run past the list if the menu held fewer
            // entries.
            ASSERT_EQ(items.size(), 7);
            items[k]->trigger();
            EXPECT_EQ(label.BorderStyle, expected[k]) << k;
            EXPECT_TRUE(label.BBorder) << k;
        }
        // A label in the dash-dot style finds no item checked.
        label.SetBorderStyle(gpsDashDot);
        Q_EMIT p.subitemPenStyle->aboutToShow();
        for (QAction *a : p.subitemPenStyle->actions())
            EXPECT_FALSE(a->isChecked());
        // The dash caps follow the pen style: none for a solid line.
        label.SetBorderStyle(gpsSolid);
        Q_EMIT p.TBSubMenuItemBordure->aboutToShow();
        EXPECT_FALSE(p.subitemdashcap->menuAction()->isEnabled());
        label.SetBorderStyle(gpsDash);
        Q_EMIT p.TBSubMenuItemBordure->aboutToShow();
        EXPECT_TRUE(p.subitemdashcap->menuAction()->isEnabled());
        // "Pas de bordure".
        p.TBSubMenuItemNoBordure->trigger();
        EXPECT_FALSE(label.BBorder);
        EXPECT_TRUE(p.TBSubMenuItemNoBordure->isChecked());
    });
}

TEST_F(TextPanelTest, FillItemsFollowThePatternAndTheModeShowsTheTransparency)
{
    options().DRAGGINGMODE = 0;
    options().AntiAliasingOn = true;
    TTextObject &label = addLabel(0, 0);
    label.SetBkgStyle(bksColor);
    // The flags say which items must be enabled: none for a clear pattern, the pattern colour
    // alone for a solid one, and both colours and the line width for a hatched one.
    struct Case {
        TMyBrushStyle style;
        bool patternColour, backColour, width;
    };
    withPanel(label, [&](TPopupTextObject &p) {
        for (const Case &c : {Case{mbsClear, false, false, false}, Case{mbsSolid, true, false, false},
                              Case{mbsCross, true, true, true}}) {
            label.SetMBkgStyle(c.style);
            Q_EMIT p.TBSubMenuItemDrawing->aboutToShow();
            EXPECT_EQ(p.TBSubMenuItemYesBkgColor->menuAction()->isEnabled(), c.patternColour) << int(c.style);
            EXPECT_EQ(p.TBSubMenuItemYesBkgBkgColor->menuAction()->isEnabled(), c.backColour) << int(c.style);
            EXPECT_EQ(p.TBSubMenuItemYesBkgStyleWidth->menuAction()->isEnabled(), c.width) << int(c.style);
        }
        // Only "opaque" and "transparent" are offered.
        Q_EMIT p.TBSubMenuItemCopyMode->aboutToShow();
        QList<QAction *> shown;
        // The menu also holds hidden actions and separators, so only the visible items are
        // counted.
        for (QAction *a : p.TBSubMenuItemCopyMode->actions())
            if (a->isVisible() && !a->isSeparator())
                shown.append(a);
        ASSERT_EQ(shown.size(), 2);
        EXPECT_EQ(shown[0]->text(), QStringLiteral("opaque"));
        EXPECT_EQ(shown[1]->text(), QStringLiteral("transparent"));
        // The transparency shows for a filled label drawn transparent with anti-aliasing on.
        label.SetBBkgColor(true);
        shown[1]->trigger();
        EXPECT_EQ(label.CopyMode, cmmSrcAnd);
        EXPECT_TRUE(p.PanelTransparence->isVisibleTo(&p));
        // The edit is in percent and kept within 1 to 99: 150 becomes 99 and gives a strength of
        // 0.99, while 0 gives 0.01.
        p.EditTransparence->setText(QStringLiteral("150"));
        EXPECT_EQ(p.EditTransparence->text(), QStringLiteral("99"));
        EXPECT_FLOAT_EQ(label.TranslucideStrength, 0.99f);
        p.EditTransparence->setText(QStringLiteral("0"));
        EXPECT_FLOAT_EQ(label.TranslucideStrength, 0.01f);
        p.TBSubMenuItemNoBkg->trigger();
        EXPECT_FALSE(label.BBkgColor);
        EXPECT_FALSE(p.PanelTransparence->isVisibleTo(&p));
        Q_EMIT p.TBSubMenuItemCopyMode->aboutToShow();
        // The same action pointers are used after the menu has been announced again, so the test
        // relies on the menu updating its items and not making new ones.
        shown[0]->trigger();
        EXPECT_EQ(label.CopyMode, cmmSrcCopy);
    });
}

TEST_F(TextPanelTest, TextColourComesFromTheWindowsPalette)
{
    options().DRAGGINGMODE = 0;
    TTextObject &label = addLabel(0, 0);
    label.Font.Color = clBlack;
    withPanel(label, [&](TPopupTextObject &p) {
        // The panel uses the window's shared swatches. The colour menu announced last decides
        // where a swatch goes, so the same red action sets the text colour here and the border
        // colour further down.
        Q_EMIT p.TBSubMenuItemTextObjectColor->aboutToShow();
        QAction *red = nullptr;
        for (QAction *a : window->ColorPalette->SwatchItems())
            if (TEditorPanel::ItemColor(a) == clRed)
                red = a;
        ASSERT_NE(red, nullptr);
        red->trigger();
        EXPECT_EQ(label.Font.Color, clRed);
        EXPECT_FALSE(label.BBorder);
        EXPECT_FALSE(label.BBkgColor);
        // The border colour switches the border on.
        Q_EMIT p.subitemColor->aboutToShow();
        red->trigger();
        EXPECT_EQ(label.BorderColor, clRed);
        EXPECT_TRUE(label.BBorder);
    });
    // The window's own colour items work again once the panel has gone.
    EXPECT_EQ(static_cast<IPanelOwner &>(*window).PanelListClient(), nullptr);
}

TEST_F(TextPanelTest, TheFillChooserWorksOnTheLabelsPatternFields)
{
    options().DRAGGINGMODE = 0;
    TTextObject &label = addLabel(0, 0);
    label.SetBkgStyle(bksColor);
    label.SetMBkgStyle(mbsCross);
    // Yellow, blue and the width 3 are all different, so a field handed to the chooser in the
    // wrong place would show up in the checks.
    label.SetBkgColor(clYellow);
    label.SetBkgStyleColor(clBlue);
    label.SetBkgStyleWidth(3);
    label.SetBBkgColor(false);
    struct Chooser final : IFillChooser {
        std::function<bool(TFillChoice &)> run;
        bool Execute(TFillChoice &choice) override { return run(choice); }
    };
    TFillChoice shown;
    int runs = 0;
    bool confirm = false;
    SetFillChooserFactory([&] {
        auto c = std::make_unique<Chooser>();
        c->run = [&](TFillChoice &choice) {
            ++runs;
            // Copied before the changes below, so it holds what the panel passed in.
            shown = choice;
            choice.BBkgColor = true;
            choice.BkgStyle = bksGradient;
            choice.GradStartColor = clRed;
            choice.BrushColor = clLime;
            // The choice has been changed even when false is returned, so the first run proves
            // that the panel discards a cancelled choice and does not merely receive an unchanged
            // one.
            return confirm;
        };
        return std::unique_ptr<IFillChooser>(std::move(c));
    });
    withPanel(label, [&](TPopupTextObject &p) {
        Q_EMIT p.TBSubmenuItemYesBkgBrushStyle->aboutToShow();
        auto *others = p.findChild<QAction *>(QStringLiteral("TBItemBrushStyleAutres"));
        ASSERT_NE(others, nullptr);
        others->trigger(); // cancelled: nothing changes
        EXPECT_EQ(runs, 1);
        EXPECT_EQ(shown.BrushStyle, mbsCross);
        EXPECT_EQ(shown.BrushColor, clYellow);
        EXPECT_EQ(shown.PatternColor, clBlue);
        EXPECT_EQ(shown.PatternWidth, 3);
        EXPECT_EQ(label.BkgStyle, bksColor);
        EXPECT_FALSE(label.BBkgColor);
        confirm = true;
        others->trigger();
        EXPECT_EQ(label.BkgStyle, bksGradient);
        EXPECT_TRUE(label.BBkgColor);
        EXPECT_EQ(label.BkgGradStartColor, clRed);
        EXPECT_EQ(label.BkgColor, clLime);
        EXPECT_TRUE(p.TBSubMenuItemYesBkg->menuAction()->isChecked());
        EXPECT_FALSE(p.TBSubMenuItemNoBkg->isChecked());
    });
    // The factory refers to this test's locals, so it is taken out before they go. A failed ASSERT
    // in the body does not skip this line.
    SetFillChooserFactory({});
}

// A click inside the panel, on its text box, its size box or its "G" button, never closes it.
// The clicks come through the panel's window, as the window system delivers them: the loop once
// took the window for a place outside the panel.
TEST_F(TextPanelTest, AClickInsideThePanelNeverClosesIt)
{
    options().DRAGGINGMODE = 0;
    TTextObject &label = addLabel(0, 0);
    // The targets are functions because the widgets exist only while a panel is open, and each
    // case opens a new one.
    const struct {
        const char *name;
        std::function<QWidget *(TPopupTextObject &)> target;
    } cases[] = {
        {"text box", [](TPopupTextObject &p) -> QWidget * { return p.EditTextObjectValue->viewport(); }},
        {"size box", [](TPopupTextObject &p) -> QWidget * { return p.EditTextObjectSize; }},
        {"G", [](TPopupTextObject &p) { return p.TBToolBarFont->widgetForAction(p.TBItemGras); }},
    };
    for (const auto &c : cases) {
        bool running = false, shown = false;
        withPanel(label, [&](TPopupTextObject &p) {
            QWidget *w = c.target(p);
            ASSERT_NE(w, nullptr);
            const QPoint at = w->mapTo(&p, QPoint(w->width() / 2, w->height() / 2));
            // The click goes to the native window, so its position is first mapped from the
            // widget's middle to the panel's coordinates.
            QTest::mouseClick(p.windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
            // Lets a closing caused by the click take effect before the state is read. The flags
            // are locals because the panel is gone once withPanel returns.
            QCoreApplication::processEvents();
            running = p.Running();
            shown = p.isVisible();
        });
        EXPECT_TRUE(running) << c.name;
        EXPECT_TRUE(shown) << c.name;
    }
}

// ---------------------------------------------------------------- from the window

TEST_F(TextPanelTest, ADoubleClickOnALabelOpensItsPanel)
{
    options().DRAGGINGMODE = 0;
    TTextObject &label = addLabel(0, 0);
    const QPoint inside(label.FPixelX + label.TWidth / 2, label.FPixelY + label.THeight / 2);
    TTextObject *edited = nullptr;
    QString shownText;
    bool ran = false;
    // withPanel is not used because the window must open the panel itself. The timer waits before
    // the double click, which returns only after the panel has closed.
    QTimer *timer = driveNextPanel(ran, [&](TPopupTextObject &panel) {
        edited = panel.TextObject();
        shownText = panel.EditTextObjectValue->toPlainText();
        panel.EditTextObjectDX->setText(QStringLiteral("10"));
    });
    const double x0 = label.FWorldX;
    QTest::mouseDClick(window->ImageGraphique, Qt::LeftButton, Qt::NoModifier, inside);
    // Deleted before the ASSERT below, whose early return would otherwise leave the timer with a
    // reference to a dead flag.
    delete timer;
    ASSERT_TRUE(ran);
    EXPECT_EQ(edited, &label);
    EXPECT_EQ(shownText, QStringLiteral("Jorvane"));
    EXPECT_NEAR(pixelsMovedX(label, x0), 10, 1e-9);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Holds only after the deferred deletions above have been carried out.
    EXPECT_EQ(window->findChild<TPopupTextObject *>(), nullptr);
}

} // namespace
