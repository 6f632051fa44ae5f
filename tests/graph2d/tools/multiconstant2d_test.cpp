// The dialog that changes the constants and constant call arguments of a drawn function while
// the graph follows, driven offscreen through the 2D window's command, with the real dialog.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidgetItemIterator>

#include <cmath>
#include <functional>
#include <bit>
#include <cstdint>
#include <utility>

#include "catalogue/tableeditor.h"
#include "graphwidgets/tables/multiconstant.h"
#include "graphwidgets/tables/tabledialogs.h"
#include "graph2dfixture.h"
#include "language/compiled/cfcomposite.h"
#include "language/engine/evaluator.h"
#include "language/entry/memorise.h"
#include "language/optable/operatorrename.h"
#include "language/optable/operatorstore.h"
#include "platform/systemhelpers.h"
#include "values/evalstate.h"

using namespace jorvane;

namespace {

// The tests store constants or functions, draw an expression that uses them and open the dialog
// through the window's command. A runner takes the place of the modal loop and lets a script work
// the real form. A change then shows in three steps: the edit's text, the stored definition at
// once, and the picture after the pending redraw.
class MultiConstantTest : public Graph2DWindowFixture {
protected:
    void SetUp() override
    {
        Graph2DWindowFixture::SetUp();
        options().BOPTIMISEDGRAPHFUNCTIONS = false;
        // pictureFollows wants the curve's colour in each column it counts, so labels that could
        // lie over the curve are switched off.
        window->Core.Graph.BLabelYValues = false;
        InstallTableDialogs();
    }
    void TearDown() override
    {
        // The runner and factories are global and are cleared before the window goes, so nothing
        // set by one test serves the next.
        setModalFormRunner(nullptr);
        SetMultiConstantDialogFactory(nullptr);
        SetTableViewerDialogFactory(nullptr);
        Graph2DWindowFixture::TearDown();
    }
    // Types the line as a user would and, if the definition is left pending, stores it. It is then
    // looked up by the text before the first "=", which for a function includes the parameters, as
    // in "kd(x;y)". A failed ASSERT here ends this helper, not the calling test.
    void memorise(const QString &line)
    {
        type(window, line);
        if (pendingDefinition(1).PendingDefinition)
            MemoriseCandidate(1);
        ASSERT_GE(FindStoredDefinition(line.section(QLatin1Char('='), 0, 0)), 0) << line.toStdString();
    }
    CFcomposite &drawn(int i) { return *window->FunctionList().Functions[std::size_t(i)]; }
    // Reads the value from the first token of the stored definition, so the name must be stored
    // already and its definition must be a plain number. The table is shifted by one against the
    // index found, hence i + 1.
    static TComplexData constant(const QString &name)
    {
        const int i = FindStoredDefinition(name);
        const CFcomposite *d = definitionStore().FCompositeTable[std::size_t(i + 1)].get();
        return *d->TokenPointers[0].AsValue();
    }
    // Whether the picture shows the only drawn function along y = fn(x), column by column.
    bool pictureFollows(const std::function<double(double)> &fn)
    {
        const QImage &img = window->Core.Plot.GraphBitmap;
        const TGraphState2D &g = window->Core.Graph;
        const TColor curve = TColor(drawn(0).Color);
        const int w = img.width(), h = img.height();
        int eligible = 0, hits = 0;
        for (int c = 0; c < w; ++c) {
            // Column 0 is XMin and column w - 1 is XMax. Rows run the other way: a value of YMax
            // falls on row 0 and YMin on row h - 1.
            const double x = g.XMin + c * (g.XMax - g.XMin) / (w - 1);
            const long row = std::lround((g.YMax - fn(x)) * (h - 1) / (g.YMax - g.YMin));
            // Points outside the picture or on its first and last row are not counted, as the
            // curve may be cut there.
            if (row < 1 || row > h - 2)
                continue;
            ++eligible;
            hits += ColourNear(img, c, int(row), curve);
        }
        // One missed column is enough to fail, and more than 20 must count: without that minimum a
        // curve entirely outside the picture would pass with 0 hits of 0.
        return eligible > 20 && hits == eligible;
    }
    // Runs the window's command with the real dialog; Script acts as the user on the shown form.
    bool run(const std::function<int(TFModifyMultiConstanteBox &)> &script, QPoint position = {-32000, -32000})
    {
        bool ran = false;
        // The returned bool tells that the dialog came up, not how it ended. The script's return
        // value becomes the modal result, so scripts press a button and return box.ModalResult(),
        // or return mrCancel directly. Another kind of form is cancelled at once and leaves the
        // bool false.
        setModalFormRunner([&](TModalForm &form) {
            auto *box = dynamic_cast<TFModifyMultiConstanteBox *>(&form);
            if (!box)
                return int(mrCancel);
            ran = true;
            box->show();
            const int r = script(*box);
            box->hide();
            return r;
        });
        // Index 0 is the first drawn function. The default position of -32000 asks for a centred
        // dialog.
        window->ModifyFCompositeParam(0, position);
        return ran;
    }
    static void key(QLineEdit *edit, Qt::Key k)
    {
        // The event is sent straight to the edit, so the key works without the focus or an active
        // window.
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QCoreApplication::sendEvent(edit, &press);
    }
    // Waits (at most a second) until the dialog has redrawn what was changed.
    static bool redrawn(TFModifyMultiConstanteBox &box)
    {
        // qWait runs the event loop, which the dialog's timer needs in order to fire; a plain
        // sleep would leave the redraw pending.
        for (int i = 0; i < 200 && box.PendingRedraw; ++i)
            QTest::qWait(5);
        return !box.PendingRedraw;
    }
};

TEST(StepIncrementTest, ATenthOfTheLeadingPowerOfTenOfEachPart)
{
    // The step is the leading power of ten divided by ten, without regard to the sign: 250 has 100
    // and steps by 10, 0.05 has 0.01 and steps by 0.001. The two parts are treated apart, so 2 +
    // 30i steps by 0.1 and 1. A zero part beside a nonzero one gets no step, while a value that is
    // zero or as small as 1e-13 steps by 0.1.
    const struct {
        TComplexData value, step;
    } cases[] = {
        {{0, 0}, {0.1, 0}},      {{3.7, 0}, {0.1, 0}},   {{250, 0}, {10, 0}},  {{0.05, 0}, {0.001, 0}},
        {{2, 30}, {0.1, 1}},     {{-5, 0}, {0.1, 0}},    {{0, -0.2}, {0, 0.01}}, {{1e-13, 0}, {0.1, 0}},
        {{99999, 0}, {1000, 0}}, {{1e20, 0}, {1e19, 0}},
    };
    for (const auto &c : cases) {
        const TComplexData s = StepIncrement(c.value);
        // The tolerance is relative to the expected step, so where that is 0 the result must be
        // exactly 0.
        EXPECT_NEAR(s.Real, c.step.Real, 1e-12 * std::fabs(c.step.Real)) << c.value.Real << " " << c.value.Imaginary;
        EXPECT_NEAR(s.Imaginary, c.step.Imaginary, 1e-12 * std::fabs(c.step.Imaginary)) << c.value.Imaginary;
    }
}

TEST_F(MultiConstantTest, SteppingAConstantRedrawsTheGraphWhileTheDialogStays)
{
    memorise(QStringLiteral("ka=2"));
    type(window, QStringLiteral("x+ka"));
    ASSERT_EQ(window->FunctionList().FunctionCount(), 1);
    // Checked before the dialog opens, so a later match can be put down to the change and not to a
    // picture that was already so.
    ASSERT_TRUE(pictureFollows([](double x) { return x + 2; }));
    ASSERT_TRUE(run([&](TFModifyMultiConstanteBox &box) {
        // The script returns a value, so it can use EXPECT but not ASSERT.
        EXPECT_EQ(box.windowTitle(), QStringLiteral("Modifier une ou des constantes associées à"));
        EXPECT_EQ(box.LabelFunc->text(), QStringLiteral("F1 [ x+ka ]"));
        EXPECT_EQ(box.LabelFunc->toolTip(), QStringLiteral("F1 [ x+ka ]"));
        EXPECT_EQ(box.Rows.size(), 1u);
        const auto &row = box.Rows[0];
        EXPECT_EQ(row.Label->text(), QStringLiteral("ka ="));
        EXPECT_EQ(row.Edit->text(), QStringLiteral("2"));
        key(row.Edit, Qt::Key_Up);
        EXPECT_EQ(row.Edit->text(), QStringLiteral("2.1"));
        // The stored constant changes with the key press itself; the picture follows later, which
        // is why redrawn is awaited before looking at it.
        EXPECT_EQ(constant(QStringLiteral("ka")), TComplexData(2.1, 0));
        EXPECT_TRUE(redrawn(box));
        EXPECT_TRUE(pictureFollows([](double x) { return x + 2.1; }));
        EXPECT_TRUE(box.isVisible());
        // The down button steps back; letters cannot be typed.
        QTest::mouseClick(row.UpDown->DownButton, Qt::LeftButton);
        EXPECT_EQ(row.Edit->text(), QStringLiteral("2"));
        EXPECT_TRUE(redrawn(box));
        EXPECT_TRUE(pictureFollows([](double x) { return x + 2; }));
        row.Edit->setFocus();
        row.Edit->clear();
        // The letter is refused and the comma is let in as a decimal sign. On Return the text is
        // rewritten with a point, "-1.5".
        QTest::keyClicks(row.Edit, QStringLiteral("-1q,5"));
        EXPECT_EQ(row.Edit->text(), QStringLiteral("-1,5"));
        QTest::keyClick(row.Edit, Qt::Key_Return);
        EXPECT_EQ(row.Edit->text(), QStringLiteral("-1.5"));
        EXPECT_TRUE(redrawn(box));
        EXPECT_TRUE(pictureFollows([](double x) { return x - 1.5; }));
        box.ButtonOkClick();
        return box.ModalResult();
    }));
    // Confirmed: the value stays.
    EXPECT_EQ(constant(QStringLiteral("ka")), TComplexData(-1.5, 0));
    // The expression still names ka: the dialog changes the definition and does not put the number
    // into the function.
    EXPECT_EQ(drawn(0).GetExpressionText(), QStringLiteral("x+ka"));
}

// Values of 16 and 17 digits, shown with 15: left as shown they keep every digit on Ok, a step
// starts from the exact value, and a typed value is read as typed.
TEST_F(MultiConstantTest, ValuesLeftAsShownKeepEveryDigit)
{
    // Comparing the 64-bit patterns makes a change in the last digit fail, and also a change in
    // the sign of a zero.
    const auto bits = [](const TComplexData &v) {
        return std::pair(std::bit_cast<std::uint64_t>(v.Real), std::bit_cast<std::uint64_t>(v.Imaginary));
    };
    // In double precision 0.1 + 0.2 is 0.30000000000000004, which 15 digits show as 0.3. Reading
    // the shown text back would therefore give another number.
    const double sum = 0.1 + 0.2, third = 1.0 / 3.0;
    memorise(QStringLiteral("kq=0.1+0.2"));
    memorise(QStringLiteral("wk2=1/3+(0.1+0.2)*i"));
    type(window, QStringLiteral("x*kq+re(wk2)"));
    ASSERT_EQ(window->FunctionList().FunctionCount(), 1);
    ASSERT_EQ(bits(constant(QStringLiteral("kq"))), bits(TComplexData(sum, 0)));
    ASSERT_EQ(bits(constant(QStringLiteral("wk2"))), bits(TComplexData(third, sum)));
    // Run in both number modes, since wk2 has an imaginary part that must survive even in real
    // mode. The second pass starts from what the first one kept.
    for (bool realMode : {false, true}) {
        evalState().BNumberModeReal = realMode;
        ASSERT_TRUE(run([&](TFModifyMultiConstanteBox &box) {
            EXPECT_EQ(box.Rows.size(), 2u);
            for (const auto &row : box.Rows) {
                // Return in an edit that was not changed is the risky case: it must not read the
                // rounded text as a new value.
                row.Edit->setFocus();
                QTest::keyClick(row.Edit, Qt::Key_Return);
            }
            QTest::mouseClick(box.ButtonOk, Qt::LeftButton);
            return box.ModalResult();
        }));
        EXPECT_EQ(bits(constant(QStringLiteral("kq"))), bits(TComplexData(sum, 0))) << realMode;
        EXPECT_EQ(bits(constant(QStringLiteral("wk2"))), bits(TComplexData(third, sum))) << realMode;
    }
    evalState().BNumberModeReal = false;
    // A step up then down from the exact value, and a value typed in the other row.
    ASSERT_TRUE(run([&](TFModifyMultiConstanteBox &box) {
        // The step for a value near 0.3 is 0.01.
        key(box.Rows[0].Edit, Qt::Key_Up);
        key(box.Rows[0].Edit, Qt::Key_Down);
        box.Rows[1].Edit->setFocus();
        box.Rows[1].Edit->selectAll();
        QTest::keyClick(box.Rows[1].Edit, Qt::Key_Backspace);
        QTest::keyClicks(box.Rows[1].Edit, QStringLiteral("0.3000000000000001"));
        QTest::mouseClick(box.ButtonOk, Qt::LeftButton);
        return box.ModalResult();
    }));
    // The expected value repeats the same additions, because adding and taking away 0.01 need not
    // return to the same last bit.
    EXPECT_EQ(bits(constant(QStringLiteral("kq"))), bits(TComplexData((sum + 0.01) - 0.01, 0)));
    // The typed number has 16 digits and no imaginary part, so it replaces the whole complex value
    // and the old imaginary part becomes 0.
    EXPECT_EQ(bits(constant(QStringLiteral("wk2"))), bits(TComplexData(0.3000000000000001, 0)));
}

TEST_F(MultiConstantTest, IncrementsFollowTheValueAndCanBeSetPositive)
{
    memorise(QStringLiteral("ka=0"));
    memorise(QStringLiteral("kb=0.05"));
    memorise(QStringLiteral("kc=250"));
    type(window, QStringLiteral("ka+kb+kc+x"));
    ASSERT_TRUE(run([&](TFModifyMultiConstanteBox &box) {
        EXPECT_EQ(box.Rows.size(), 3u);
        // (constant, after up, down, down): steps of 0.1, 0.001 and 10.
        const struct {
            const char *name, *stepped;
        } cases[] = {{"ka", "-0.1"}, {"kb", "0.049"}, {"kc", "240"}};
        int kc = -1;
        for (const auto &c : cases) {
            // The row is found by name, so the test does not depend on the order in which the
            // dialog lists the constants.
            const int i = int(box.ConstantNames.indexOf(QString::fromLatin1(c.name)));
            if (i < 0) {
                ADD_FAILURE() << c.name;
                continue;
            }
            QLineEdit *edit = box.Rows[std::size_t(i)].Edit;
            // One step up and two down make one step down in total: kc goes 250, 260, 250, 240.
            // The increment holds during the steps, even for ka, which passes through 0.
            key(edit, Qt::Key_Up);
            key(edit, Qt::Key_Down);
            key(edit, Qt::Key_Down);
            EXPECT_EQ(edit->text(), QString::fromLatin1(c.stepped)) << c.name;
            if (QLatin1String(c.name) == QLatin1String("kc"))
                kc = i;
        }
        // A negative increment typed in the right-button editor is kept as its size.
        // The right button on the row's arrows opens the increment editor.
        QTest::mousePress(box.Rows[std::size_t(kc)].UpDown->UpButton, Qt::RightButton);
        EXPECT_TRUE(box.TBSubmenuItemInc->isVisible());
        EXPECT_EQ(box.IncRow, kc);
        EXPECT_EQ(box.IncElement, -1);
        EXPECT_EQ(box.TBEditItemInc->text(), QStringLiteral("10"));
        // The return value tells whether the text was accepted. "-5" is accepted and kept as 5,
        // while "zz" is refused, leaving the increment alone and putting "5" back in the edit.
        EXPECT_TRUE(box.TBEditItemIncAcceptText(QStringLiteral("-5")));
        EXPECT_EQ(box.ConstantIncrements[std::size_t(kc)], TComplexData(5, 0));
        EXPECT_FALSE(box.TBEditItemIncAcceptText(QStringLiteral("zz")));
        EXPECT_EQ(box.TBEditItemInc->text(), QStringLiteral("5"));
        box.TBSubmenuItemInc->close();
        // The new increment is used at once: 240 + 5 = 245.
        key(box.Rows[std::size_t(kc)].Edit, Qt::Key_Up);
        EXPECT_EQ(box.Rows[std::size_t(kc)].Edit->text(), QStringLiteral("245"));
        EXPECT_EQ(constant(QStringLiteral("kc")), TComplexData(245, 0));
        box.ButtonCancelClick();
        return box.ModalResult();
    }));
    // Cancelled: the values from before come back.
    EXPECT_EQ(constant(QStringLiteral("kc")), TComplexData(250, 0));
    EXPECT_EQ(constant(QStringLiteral("ka")), TComplexData(0, 0));
}

TEST_F(MultiConstantTest, TheIncrementEditorShowsADelta)
{
    // A 12 x 12 triangle on a transparent ground: a point at the top, a full base, hollow.
    const QImage d = ImageDelta();
    ASSERT_EQ(d.size(), QSize(12, 12));
    // Ink is opaque and dark, clear is fully transparent. Softened edge pixels may be neither, so
    // the checks look at places well inside or outside the lines.
    const auto ink = [&](int x, int y) { return qAlpha(d.pixel(x, y)) == 255 && qGray(d.pixel(x, y)) < 64; };
    const auto clear = [&](int x, int y) { return qAlpha(d.pixel(x, y)) == 0; };
    EXPECT_TRUE(clear(0, 11));
    EXPECT_TRUE(clear(0, 0));
    EXPECT_TRUE(clear(11, 0));
    // With an even width of 12 the middle lies between columns 5 and 6, so the tip may fall on
    // either.
    EXPECT_TRUE(ink(5, 1) || ink(6, 1));
    EXPECT_FALSE(ink(2, 1) || ink(9, 1));
    for (int x = 1; x <= 10; ++x)
        EXPECT_TRUE(ink(x, 10)) << x;
    EXPECT_TRUE(clear(5, 7) || clear(6, 7)); // the hollow middle
    // It stands beside the increment edit in the "incrément" item.
    TFModifyMultiConstanteBox box(nullptr);
    ASSERT_NE(box.TBImageItemInc, nullptr);
    EXPECT_EQ(box.TBImageItemInc->parentWidget(), box.TBEditItemInc->parentWidget());
    // Two QImages of different formats compare unequal even with the same pixels, so the label's
    // picture is converted first.
    EXPECT_EQ(box.TBImageItemInc->pixmap().toImage().convertToFormat(QImage::Format_ARGB32), d);
}

TEST_F(MultiConstantTest, ArgumentsThatAreNoNumberAreShownGreyAndDisabled)
{
    memorise(QStringLiteral("kd(x;y)=x*y"));
    // The first argument is a plain number and can be edited; the second is the variable x, which
    // gets a row for information but no value to step.
    type(window, QStringLiteral("kd(2;x)"));
    ASSERT_EQ(window->FunctionList().FunctionCount(), 1);
    ASSERT_TRUE(run([&](TFModifyMultiConstanteBox &box) {
        EXPECT_EQ(box.Rows.size(), 2u);
        const auto &first = box.Rows[0];
        const auto &second = box.Rows[1];
        // The label shows the place of the argument in the call, with the other argument left
        // blank.
        EXPECT_EQ(first.Label->toolTip(), QStringLiteral("kd( paramètre n°1= ; )"));
        EXPECT_EQ(first.Edit->text(), QStringLiteral("2"));
        EXPECT_TRUE(first.Edit->isEnabled());
        EXPECT_TRUE(second.Label->text().startsWith(QStringLiteral("kd( ; paramètre n°2= ")));
        EXPECT_FALSE(second.Edit->isEnabled());
        EXPECT_TRUE(second.Edit->text().isEmpty());
        EXPECT_FALSE(second.UpDown->isEnabled());
        EXPECT_TRUE(second.UpDown->toolTip().isEmpty());
        // The argument steps: 2 -> 2.1, so y = 2.1 x.
        key(first.Edit, Qt::Key_Up);
        EXPECT_TRUE(redrawn(box));
        EXPECT_TRUE(pictureFollows([](double x) { return 2.1 * x; }));
        box.ButtonOkClick();
        return box.ModalResult();
    }));
    // Checked again after Ok, since closing the dialog must keep the last picture.
    EXPECT_TRUE(pictureFollows([](double x) { return 2.1 * x; }));
}

TEST_F(MultiConstantTest, ManyRowsScrollAndTheDialogStaysOnTheScreen)
{
    const QStringList names = {"ka", "kb", "kc", "kd", "kk"};
    QString sum = QStringLiteral("x");
    for (const QString &n : names) {
        memorise(n + QStringLiteral("=1"));
        sum += QLatin1Char('+') + n;
    }
    type(window, sum);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // (wished place, whether it is centred): 5 rows of 45 pixels pass 186 pixels.
    const QPoint places[] = {{-32000, -32000}, {screen.right() + 500, screen.bottom() + 500}, {-80, -40}};
    for (const QPoint &place : places) {
        ASSERT_TRUE(run(
            [&](TFModifyMultiConstanteBox &box) {
                EXPECT_EQ(box.Rows.size(), 5u);
                // Each row takes 45 pixels and the panel 6 more, so five rows need 231. The scroll
                // box stops at 186, which is four rows, and the rest is reached by scrolling.
                EXPECT_EQ(box.Panel1->height(), 5 * 45 + 6);
                EXPECT_EQ(box.ScrollBox1->height(), 186);
                EXPECT_EQ(box.ScrollBox1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
                EXPECT_EQ(box.maximumHeight(), 18 + 5 * 45 + 6 + 4);
                const QRect frame = box.frameGeometry();
                // The wished places beyond the bottom right and the top left corner must be moved
                // so that the whole frame fits, title bar included.
                EXPECT_TRUE(screen.contains(frame)) << place.x();
                if (place.x() == -32000) {
                    // Centred on the screen the box is on, as the window placement sees it.
                    const QRect own = AvailableScreenArea(&box);
                    // One pixel is allowed because halving an odd width or height rounds.
                    EXPECT_LE(std::abs(frame.center().x() - own.center().x()), 1);
                    EXPECT_LE(std::abs(frame.center().y() - own.center().y()), 1);
                }
                return int(mrCancel);
            },
            place));
    }
    // Three rows fit: no scroll bar, the box as tall as the rows.
    type(window, QStringLiteral("x+ka+kb+kc"));
    // The new expression has taken the place of the five-constant one, so index 0 in run is the
    // function with three rows.
    ASSERT_EQ(window->FunctionList().FunctionCount(), 1);
    ASSERT_TRUE(run([&](TFModifyMultiConstanteBox &box) {
        EXPECT_EQ(box.ScrollBox1->height(), 3 * 45 + 6);
        EXPECT_EQ(box.ScrollBox1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        return int(mrCancel);
    }));
}

TEST_F(MultiConstantTest, TheDialogStaysUsableWhileBusyAndAChangeDuringARedrawIsDrawn)
{
    memorise(QStringLiteral("ka=2"));
    memorise(QStringLiteral("kd(x;y)=x*y"));
    type(window, QStringLiteral("kd(ka;x)"));
    ASSERT_TRUE(run([&](TFModifyMultiConstanteBox &box) {
        // The busy filter lets through the form, its enabled edits and up-downs only.
        EXPECT_TRUE(MultiConstantDialogOwns(&box));
        EXPECT_TRUE(MultiConstantDialogOwns(box.Rows[0].Edit));
        // The button is a child of the up-down, so the filter has to accept parts of an allowed
        // control too.
        EXPECT_TRUE(MultiConstantDialogOwns(box.Rows[0].UpDown->UpButton));
        EXPECT_FALSE(MultiConstantDialogOwns(box.Rows[1].Edit)); // ka is no plain number
        EXPECT_FALSE(MultiConstantDialogOwns(window));
        // A change while the window draws: the running redraw is asked to restart, and the
        // change is drawn once it has ended.
        box.Timer1->stop();
        // The states used here are 0 for idle, 1 for drawing and 2 for a restart asked for. The
        // timer is stopped so that its ticks come only from the calls below and none can slip in
        // between.
        window->Core.Plot.DrawingState = 1;
        key(box.Rows[0].Edit, Qt::Key_Down);
        EXPECT_EQ(window->Core.Plot.DrawingState, 2);
        box.Timer1Timer();
        // A tick during a drawing must leave the change pending; dropping it would lose the user's
        // last step. The next tick, with the window idle, draws 1.9 x.
        EXPECT_TRUE(box.PendingRedraw);
        window->Core.Plot.DrawingState = 0;
        box.Timer1Timer();
        EXPECT_FALSE(box.PendingRedraw);
        EXPECT_TRUE(pictureFollows([](double x) { return 1.9 * x; }));
        box.ButtonOkClick();
        return box.ModalResult();
    }));
    EXPECT_FALSE(MultiConstantDialogOwns(window));
    EXPECT_EQ(constant(QStringLiteral("ka")), TComplexData(1.9, 0));
}

} // namespace

namespace {

TEST_F(MultiConstantTest, TheWindowsTableItemOpensTheViewerAndKeepsItsEdit)
{
    type(window, QStringLiteral("kt=table[1;2;3]"));
    ASSERT_EQ(window->StatusText(), QStringLiteral("mémorisé"));
    // The submenu of tables is filled when its parent menu is about to open, so the signal is sent
    // before its items are counted.
    emit window->OperatorsMenu->aboutToShow();
    ASSERT_EQ(window->TBSubmenuItemVisuTable->actions().size(), 1);
    QAction *item = window->TBSubmenuItemVisuTable->actions()[0];
    QStringList shown;
    setModalFormRunner([&](TModalForm &form) {
        auto *viewer = dynamic_cast<TFVisuTable *>(&form);
        if (!viewer)
            return int(mrCancel);
        viewer->show();
        // The tree is read before the edit, from the root down to the three elements.
        QTreeWidgetItemIterator it(viewer->TreeView1);
        for (; *it; ++it)
            shown << (*it)->text(0);
        // The second element gets 7 through the value edit.
        viewer->TreeView1->setCurrentItem(viewer->RootNode->child(1), 0, QItemSelectionModel::ClearAndSelect);
        viewer->Edit1->setText(QStringLiteral("7"));
        // Return hands the text to the selected element; Ok then keeps the changed table.
        QTest::keyClick(viewer->Edit1, Qt::Key_Return);
        viewer->ButtonOkClick();
        viewer->hide();
        return viewer->ModalResult();
    });
    item->trigger();
    // The list was gathered before the edit, so it holds the original 2. The expected strings are
    // written with the 7 and turned back by the replacement, giving "kt[1]=2".
    EXPECT_EQ(shown, (QStringList{"kt", "kt[0]=1", "kt[1]=7", "kt[2]=3"}).replaceInStrings("7", "2"));
    // The stored table now gives 1, 7, 3.
    CFcomposite *d = definitionStore().FCompositeTable[std::size_t(FindStoredDefinition(QStringLiteral("kt")) + 1)].get();
    TTableResult table;
    TComplexData value;
    // The definition uses no variable, so zeros are passed for them. The result comes back in
    // table, which is what the test looks at, not in value.
    Evaluate(*d, ComplexZero, ComplexZero, ComplexZero, table, value);
    ASSERT_TRUE(table);
    // A table is a node with one child per element, so the expected one is built child by child
    // and compared as a whole.
    TDynVarArray expected;
    for (double v : {1.0, 7.0, 3.0})
        expected.AppendChild(TDynVarArray(TComplexData(v, 0)));
    EXPECT_TRUE(table->Equals(&expected));
}

} // namespace
