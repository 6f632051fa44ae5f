// The domain dialog of a 3D surface, offscreen, driven by synthesized keys and arrow clicks: the
// limit of points, the bounds of the three kinds of surfaces, the scales, the origin's steps and
// its live move, "Réinitialiser", and the dialog opened from both 3D windows.
#include "graph3dfixture.h"
#include "window3dfixture.h"

#include "controls/widgets/updown.h"
#include "graph3d/tools/angleedits3d.h"
#include "graph3d/tools/domaindialog3d.h"
#include "graph3d/window/tfgraphiques3d.h"
#include "language/compiled/cfcomposite.h"

#include <QAction>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <functional>
#include <numbers>

namespace jorvane {
namespace {

// Expected refusal text, compared whole with the last message recorded. The cases below accept a
// total of 90000 and refuse 100001; the exact limit is not tried.
const QString TooManyPoints = QStringLiteral("Nombre total de points autorisé dépassé (100000)!");

// Replaces the text through key events, so that the edit's key filter and its handling of each
// change take part. The edit is not left afterwards: a test can look at the text before the
// focus-out handling has touched it.
void domainType(QLineEdit *edit, const QString &text)
{
    edit->selectAll();
    // For an empty text keyClicks sends nothing, so this key alone empties the edit; the count 0
    // case depends on it.
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

// Delivers a focus-out straight to the edit, without moving the real focus. The handling has
// finished when this returns, so the next line of a test can check the corrected text.
void domainLeave(QLineEdit *edit)
{
    // An event on the stack suits sendEvent, which delivers at once and does not take ownership.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(edit, &out);
}

// Types and then leaves, for checks on the value finally kept, such as a clamped index or a
// refused scale. Where Ok must cope with an edit still being typed in, domainType is used alone.
void domainEnter(QLineEdit *edit, const QString &text)
{
    domainType(edit, text);
    domainLeave(edit);
}

// Runs the dialog; act plays the user on the shown form. Gives execute's answer.
bool domainRun(TFComposite3DDomainDialog &d, const std::function<void(TFComposite3DDomainBox &)> &act)
{
    // The runner holds act by reference, so it must be removed before domainRun returns.
    setModalFormRunner([&act](TModalForm &form) {
        auto *box = qobject_cast<TFComposite3DDomainBox *>(&form);
        // EXPECT and not ASSERT: the latter returns without a value, which a lambda returning int
        // cannot do. The test on box below then avoids using a null pointer.
        EXPECT_NE(box, nullptr);
        form.show();
        if (box)
            act(*box);
        const int r = form.ModalResult();
        form.hide();
        // An act that presses no button leaves mrNone. It is turned into a cancel, so that a test
        // which only looks at the form may simply return.
        return r == mrNone ? int(mrCancel) : r;
    });
    const bool ok = d.execute();
    setModalFormRunner(nullptr);
    return ok;
}

// The dialog object's fields are both the input, set before domainRun, and the result, read after
// an accepted run; the form passed to act has its own copies of them. Messages are counted by the
// fixture's recorder.
class DomainDialog3DTest : public Graph3DTest {
protected:
    // An explicit surface on [-1, 1]².
    static void square(TFComposite3DDomainDialog &d, int nx, int ny)
    {
        d.XMin = {-1, 0};
        d.XMax = {1, 0};
        d.YMin = {-1, 0};
        d.YMax = {1, 0};
        d.NXStep = nx;
        d.NYStep = ny;
    }
};

// Each case starts from a valid pair of counts, types one of them and leaves the edit. 300 × 300 =
// 90000 is kept; 300 × 400 = 120000 brings one message and the edit goes back to its former count.
TEST_F(DomainDialog3DTest, ACountIsTakenOnlyWhileTheTotalStaysWithinAHundredThousandPoints)
{
    const struct {
        const char *name;
        // The counts before typing. Every refused case starts the typed axis at 1, which is
        // therefore the count expected back.
        int nx, ny;
        bool emptyX; // XMin = XMax
        bool alongX; // the count typed
        const char *typed;
        int count; // what the typed count is afterwards
        bool message;
    } cases[] = {
        {"300 by 300 is 90000", 300, 1, false, false, "300", 300, false},
        {"300 by 400 is 120000", 300, 1, false, false, "400", 1, true},
        // 2.5 billion: a 32-bit product would wrap to a negative total.
        {"50000 by 50000", 50000, 1, false, false, "50000", 1, true},
        {"an empty X range multiplies nothing", 5, 300, true, true, "1000000", 1000000, false},
        {"but the Y count alone is bounded", 5, 1, true, false, "100001", 1, true},
        {"an empty edit is the count 0", 7, 300, false, true, "", 0, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder outlives a pass of the loop: without this, a message from an earlier case
        // would be added to the 0 or 1 expected here.
        dialogs.MessageCount = 0;
        dialogs.LastText.clear();
        TFComposite3DDomainDialog d;
        square(d, c.nx, c.ny);
        // With XMin = XMax the X count drops out of the total: a million along X passes beside 300
        // along Y, while 100001 along Y is still refused.
        if (c.emptyX)
            d.XMax = d.XMin;
        const bool ok = domainRun(d, [&](TFComposite3DDomainBox &f) {
            QLineEdit *edit = c.alongX ? f.EditNXStep : f.EditNYStep;
            domainEnter(edit, QString::fromUtf8(c.typed));
            EXPECT_EQ(edit->text(), QString::number(c.count));
            EXPECT_EQ(dialogs.MessageCount, c.message ? 1 : 0);
            if (c.message) {
                EXPECT_EQ(dialogs.LastText, TooManyPoints);
            }
            // Ok must succeed even after a refusal, because the former count is back in force by
            // then.
            f.ButtonOk->click();
        });
        ASSERT_TRUE(ok);
        EXPECT_EQ(c.alongX ? d.NXStep : d.NYStep, c.count);
    }
}

// A count is checked against the ranges of the moment it is typed, so widening a range later can
// push the total over the limit. Ok has to check again: 50000 × 300 is 15 million, refused, then
// 300 × 300 = 90000 passes.
TEST_F(DomainDialog3DTest, OkKeepsTheDialogOpenOnACountTakenWhileItsRangeWasEmpty)
{
    TFComposite3DDomainDialog d;
    square(d, 10, 300);
    d.XMax = d.XMin;
    // The starting values are ones the checks below reject. An ASSERT inside the lambda leaves
    // only the lambda, so the test would go on and must still fail there.
    int messagesAtFirstOk = -1;
    bool openAfterFirstOk = false;
    const bool ok = domainRun(d, [&](TFComposite3DDomainBox &f) {
        domainEnter(f.EditNXStep, QStringLiteral("50000"));
        ASSERT_EQ(f.NXStep, 50000);
        ASSERT_EQ(dialogs.MessageCount, 0);
        // The range opens: 50000 × 300 points.
        domainType(f.EditXMax, QStringLiteral("5"));
        // The maximum has been typed but its edit never left, and click() does not move the focus:
        // the new bound has to count without a focus-out.
        f.ButtonOk->click();
        messagesAtFirstOk = dialogs.MessageCount;
        openAfterFirstOk = f.isVisible() && f.ModalResult() == mrNone;
        // Enter in a count edit reads it and confirms.
        domainType(f.EditNXStep, QStringLiteral("300"));
        QTest::keyClick(f.EditNXStep, Qt::Key_Return);
    });
    EXPECT_EQ(messagesAtFirstOk, 1);
    EXPECT_EQ(dialogs.LastText, TooManyPoints);
    EXPECT_TRUE(openAfterFirstOk);
    ASSERT_TRUE(ok);
    EXPECT_EQ(d.NXStep, 300);
    // The bound typed before the refused Ok survives to the accepted one.
    EXPECT_EQ(d.XMax, TComplexData(5, 0));
}

TEST_F(DomainDialog3DTest, TheTextsFollowTheKindOfTheSurface)
{
    const struct {
        // Both false means an explicit surface; param stands for a parametric one and data for a
        // table of values.
        bool param, data;
        const char *group1, *xmin, *xminHint, *countHint, *scaleHint;
    } cases[] = {
        {false, false, "Domaine suivant X", "Xmin", "minimum suivant l'axe X",
         "nombre de points suivant l'axe X en lesquels la fonction est calculée", "echelle suivant l'axe X"},
        {true, false, "Domaine suivant U", "Umin", "minimum de la variable U",
         "nombre de points suivant U en lesquels la fonction est calculée", "echelle de la variable X"},
        {false, true, "Domaine suivant I", "IDataMin", "minimum de l'indice I [0-12]",
         "nombre de points suivant l'axe X en lesquels la fonction est calculée", "echelle de la variable X"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.group1);
        TFComposite3DDomainDialog d;
        square(d, 20, 20);
        d.IsParam3D = c.param;
        d.IsDiscret3D = c.data;
        // The last index, not the number of entries: 12 gives the hint [0-12], thirteen indices.
        d.LXData = 12;
        d.LYData = 3;
        // The form is only read and no button is pressed, so the answer is a cancel and is
        // ignored.
        domainRun(d, [&](TFComposite3DDomainBox &f) {
            EXPECT_EQ(f.GroupBox1->title(), QString::fromUtf8(c.group1));
            EXPECT_EQ(f.LabelXmin->text(), QString::fromUtf8(c.xmin));
            EXPECT_EQ(f.EditXMin->toolTip(), QString::fromUtf8(c.xminHint));
            EXPECT_EQ(f.LabelXmin->toolTip(), QString::fromUtf8(c.xminHint));
            EXPECT_EQ(f.EditNXStep->toolTip(), QString::fromUtf8(c.countHint));
            EXPECT_EQ(f.EditXScale->toolTip(), QString::fromUtf8(c.scaleHint));
            EXPECT_EQ(f.EditZScale->toolTip(), QStringLiteral("echelle suivant l'axe Z"));
            // A data surface has no counts to choose: edit and arrows are disabled and the text is
            // empty, although 20 was given.
            EXPECT_EQ(f.EditNXStep->isEnabled(), !c.data);
            EXPECT_EQ(f.UpDownNXStep->isEnabled(), !c.data);
            EXPECT_EQ(f.EditNXStep->text().isEmpty(), c.data);
        });
    }
}

// Bounds are clamped to the table when their edit is left, whereas a minimum above the maximum is
// undone. Ok then gives counts of 1 whatever they were before.
TEST_F(DomainDialog3DTest, TheIndicesOfADataSurfaceStayWithinItsTableAndItsCountsAreOne)
{
    TFComposite3DDomainDialog d;
    d.IsDiscret3D = true;
    d.LXData = 12;
    d.LYData = 0;
    d.XMin = {1, 0};
    d.XMax = {3, 0};
    // Neither count is 1, so the final checks prove that the dialog replaced them.
    d.NXStep = 40;
    d.NYStep = 50;
    const bool ok = domainRun(d, [](TFComposite3DDomainBox &f) {
        EXPECT_TRUE(f.EditXMin->toolTip().endsWith(QStringLiteral("[0-12]")));
        // No row along J: its bounds cannot be edited.
        EXPECT_FALSE(f.EditYMin->isEnabled());
        EXPECT_TRUE(f.EditXMin->isEnabled());
        // Whole indices only: the point is refused as it is typed.
        domainType(f.EditXMax, QStringLiteral("2.7"));
        EXPECT_EQ(f.EditXMax->text(), QStringLiteral("27"));
        domainLeave(f.EditXMax);
        // 27 lies past the last index and becomes 12 on leaving, as 15 does next.
        EXPECT_EQ(f.EditXMax->text(), QStringLiteral("12"));
        domainEnter(f.EditXMax, QStringLiteral("15"));
        EXPECT_EQ(f.EditXMax->text(), QStringLiteral("12"));
        // Brings the maximum down to 3, so that 5, though within the table, is too high for the
        // minimum.
        domainEnter(f.EditXMax, QStringLiteral("3"));
        // A minimum above the maximum keeps the old minimum.
        domainEnter(f.EditXMin, QStringLiteral("5"));
        EXPECT_EQ(f.EditXMin->text(), QStringLiteral("1"));
        domainEnter(f.EditXMin, QStringLiteral("2"));
        f.ButtonOk->click();
    });
    ASSERT_TRUE(ok);
    EXPECT_EQ(d.XMin, TComplexData(2, 0));
    EXPECT_EQ(d.XMax, TComplexData(3, 0));
    EXPECT_EQ(d.NXStep, 1);
    EXPECT_EQ(d.NYStep, 1);
}

// Follows values from text to form field to dialog field. A refused scale restores the previous
// one in both the edit and the field, and an accepted one is rewritten in its normal form.
TEST_F(DomainDialog3DTest, BoundsScalesAndAnglesAreReadAsTheirEditsShowThem)
{
    TFComposite3DDomainDialog d;
    square(d, 20, 20);
    d.IsParam3D = true;
    d.XScale = 2;
    d.YScale = 1;
    d.ZScale = 1;
    d.TetaAngle = float(std::numbers::pi / 4);
    const bool ok = domainRun(d, [](TFComposite3DDomainBox &f) {
        domainEnter(f.EditXMin, QStringLiteral("1+2i"));
        EXPECT_EQ(f.XMin, TComplexData(1, 2));
        // A scale must lie strictly between 10^-16 and 10^16, and is never negative.
        for (const char *refused : {"0", "1e20", "1e16"}) {
            domainEnter(f.EditXScale, QString::fromUtf8(refused));
            EXPECT_EQ(f.XScale, 2.0f) << refused;
            EXPECT_EQ(f.EditXScale->text(), QStringLiteral("2")) << refused;
        }
        domainEnter(f.EditXScale, QStringLiteral("-3"));
        // The sign is dropped and the entry is not refused: -3 gives 3.
        EXPECT_EQ(f.EditXScale->text(), QStringLiteral("3"));
        EXPECT_EQ(f.XScale, 3.0f);
        // A comma serves as the decimal separator too.
        domainEnter(f.EditYScale, QStringLiteral("0,25"));
        EXPECT_EQ(f.YScale, 0.25f);
        // Tenfold each click, up to 10^15: one more would pass 10^16.
        for (int i = 0; i < 18; ++i)
            f.UpDownZScale->ButtonUp->click();
        // From 1, fifteen clicks reach 10^15 and the last three change nothing. The tolerance is
        // relative because the field is a single.
        EXPECT_NEAR(double(f.ZScale), 1e15, 1e15 * 1e-6);
        f.UpDownZScale->ButtonDown->click();
        EXPECT_NEAR(double(f.ZScale), 1e14, 1e14 * 1e-6);
        // 45° shown as typed; a pole disables phi.
        EXPECT_EQ(f.Angles->EditTeta->text(), QStringLiteral("45 °"));
        EXPECT_TRUE(f.Angles->EditPhi->isEnabled());
        f.ButtonOk->click();
    });
    ASSERT_TRUE(ok);
    EXPECT_EQ(d.XMin, TComplexData(1, 2));
    EXPECT_EQ(d.XScale, 3.0f);
    EXPECT_EQ(d.YScale, 0.25f);
    // An angle left alone must come through its display in degrees unchanged.
    EXPECT_NEAR(double(d.TetaAngle), std::numbers::pi / 4, 1e-6);
}

// The range -10 to 10 is 20 wide, its leading power is 10 and the step 1; a width of 0.5 gives
// 0.1, hence 0.01; a width of 8 gives 1, hence 0.1. An empty range falls back to 0.1.
TEST_F(DomainDialog3DTest, TheOriginStepsByATenthOfTheGraduatedRangesLeadingPower)
{
    Window3D w;
    const struct {
        float min, max;
        double step;
        const char *shown;
    } cases[] = {{-10, 10, 1, "1"}, {0, 0.5f, 0.01, "0.01"}, {-4, 4, 0.1, "0.1"}, {0, 0, 0.1, "0.1"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shown);
        // Index 1 is the Y axis, whose origin is the one stepped below.
        w->Params.GradAxes[1].Min = c.min;
        w->Params.GradAxes[1].Max = c.max;
        TFComposite3DDomainDialog d(w.window);
        square(d, 10, 10);
        domainRun(d, [&](TFComposite3DDomainBox &f) {
            // For the empty range only the effect of a click is checked, not what OriginStep
            // returns.
            if (c.max != c.min) {
                EXPECT_DOUBLE_EQ(f.OriginStep(1), c.step);
            }
            f.UpDownYOrig->ButtonUp->click();
            EXPECT_NEAR(double(f.YOrigine), c.step, c.step * 1e-6);
            EXPECT_EQ(f.EditYOrig->text(), QString::fromUtf8(c.shown));
            // The arrow keys of the edit step as the arrows do; back at 0 it is 0 exactly.
            QTest::keyClick(f.EditYOrig, Qt::Key_Down);
            EXPECT_EQ(f.YOrigine, 0.0f);
        });
    }
    // Without a 3D window: steps of 0.1.
    TFComposite3DDomainDialog alone;
    square(alone, 10, 10);
    domainRun(alone, [](TFComposite3DDomainBox &f) {
        f.UpDownZOrig->ButtonDown->click();
        f.UpDownZOrig->ButtonDown->click();
        EXPECT_NEAR(double(f.ZOrigine), -0.2, 1e-7);
        EXPECT_EQ(f.EditZOrig->text(), QStringLiteral("-0.2"));
    });
}

// The button must follow each change at once, whether typed or stepped, and go back to disabled
// after its own click. An origin and an angle are tried in turn, each from the reset state.
TEST_F(DomainDialog3DTest, ResetIsEnabledExactlyAwayFromTheOriginAndZeroAngles)
{
    TFComposite3DDomainDialog d;
    square(d, 10, 10);
    const bool ok = domainRun(d, [](TFComposite3DDomainBox &f) {
        EXPECT_FALSE(f.ButtonReinit->isEnabled());
        // Teta 0 is a pole: phi means nothing there.
        EXPECT_FALSE(f.Angles->EditPhi->isEnabled());
        EXPECT_FALSE(f.Angles->UpDownPhi->isEnabled());
        // "0.5" typed a key at a time: the separator typed last is not lost on the way.
        f.EditZOrig->selectAll();
        QTest::keyClicks(f.EditZOrig, QStringLiteral("-0.5"));
        EXPECT_EQ(f.EditZOrig->text(), QStringLiteral("-0.5"));
        // The value is already in the field though the edit has not been left: the origin is read
        // on each change.
        EXPECT_EQ(f.ZOrigine, -0.5f);
        EXPECT_TRUE(f.ButtonReinit->isEnabled());
        f.ButtonReinit->click();
        EXPECT_EQ(f.ZOrigine, 0.0f);
        EXPECT_EQ(f.EditZOrig->text(), QStringLiteral("0"));
        EXPECT_FALSE(f.ButtonReinit->isEnabled());
        f.Angles->UpDownPsi->ButtonUp->click();
        EXPECT_TRUE(f.ButtonReinit->isEnabled());
        f.ButtonReinit->click();
        EXPECT_EQ(f.Angles->EditPsi->text(), QStringLiteral("0 °"));
        EXPECT_FALSE(f.ButtonReinit->isEnabled());
        f.ButtonOk->click();
    });
    ASSERT_TRUE(ok);
    EXPECT_EQ(d.ZOrigine, 0.0f);
    EXPECT_EQ(d.PsiAngle, 0.0f);
}

// ---- From the windows' function menus.
class DomainDialogWindow3DTest : public Window3DFixture {
protected:
    // The tests here install runners that refer to their local variables and do not remove them,
    // so this has to happen even when an ASSERT ends a test early.
    void TearDown() override
    {
        setModalFormRunner(nullptr);
        Window3DFixture::TearDown();
    }
    // Finds the domain entry of function n, counted from 1. The aboutToShow signals are emitted by
    // hand, outer menu first, so that whatever prepares the menus runs without showing them. The
    // result may be null, which the caller checks.
    static QAction *domainItem(TFGraphiques3D &w, int n)
    {
        emit w.TBItemToolsColorsGraph->aboutToShow();
        QMenu *m = w.TBSubmenuItemFunctions->actions().at(n - 1)->menu();
        emit m->aboutToShow();
        return m->findChild<QAction *>(QStringLiteral("subitemdomainmodify"));
    }
};

// The surface in the window is read while the form is open, then again after it closes. Cancel
// must restore both the origin and the angle; a second run, closed by Ok, must keep its changes.
TEST_F(DomainDialogWindow3DTest, BothWindowsOpenTheDialogWhichMovesTheSurfaceLiveAndCancelPutsItBack)
{
    Window3D w;
    w.type(QStringLiteral("x*y"));
    TFGraphiques3D *clone = CreateFGraphiques3DClone();
    ASSERT_NE(clone, nullptr);
    // The clone's edit is emptied first so that the typed formula stands alone.
    clone->RichEditFonction->Clear();
    QTest::keyClicks(clone->RichEditFonction, QStringLiteral("x+y"));
    QTest::keyClick(clone->RichEditFonction, Qt::Key_Return);
    for (TFGraphiques3D *win : {w.window, clone}) {
        SCOPED_TRACE(win->objectName().toStdString());
        ASSERT_EQ(win->NbFComposite(), 1);
        // A reference to the window's own function, not a copy, so the runner sees live changes
        // through it.
        CFcomposite &f = *win->Functions.Functions[0];
        QAction *item = domainItem(*win, 1);
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->isEnabled());
        const std::int64_t redraws = win->RedrawsStarted;
        float liveX = 0, liveTeta = 0;
        QString caption;
        setModalFormRunner([&](TModalForm &form) {
            auto &box = static_cast<TFComposite3DDomainBox &>(form);
            form.show();
            caption = form.windowTitle();
            box.EditXOrig->selectAll();
            QTest::keyClicks(box.EditXOrig, QStringLiteral("1.5"));
            box.Angles->UpDownTeta->ButtonUp->click();
            // Taken before Cancel, since the surface is put back by the time trigger() returns.
            liveX = f.XOrigine;
            liveTeta = f.TetaAngle;
            box.ButtonCancel->click();
            return form.ModalResult();
        });
        item->trigger();
        EXPECT_TRUE(caption.startsWith(QStringLiteral("F1 [ x")));
        EXPECT_EQ(liveX, 1.5f);
        // One click on the arrow is one degree, kept in radians.
        EXPECT_NEAR(double(liveTeta), std::numbers::pi / 180, 1e-6);
        EXPECT_GT(win->RedrawsStarted, redraws);
        EXPECT_EQ(f.XOrigine, 0.0f);
        EXPECT_EQ(f.TetaAngle, 0.0f);
        // Ok keeps what was typed.
        setModalFormRunner([](TModalForm &form) {
            auto &box = static_cast<TFComposite3DDomainBox &>(form);
            form.show();
            domainEnter(box.EditNXStep, QStringLiteral("30"));
            domainEnter(box.EditYOrig, QStringLiteral("-2"));
            box.ButtonOk->click();
            return form.ModalResult();
        });
        item->trigger();
        EXPECT_EQ(f.NXStep, 30);
        EXPECT_EQ(f.YOrigine, -2.0f);
    }
}

} // namespace
} // namespace jorvane
