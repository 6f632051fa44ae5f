// Angles typed and stepped in degrees: the folding rules of the setters against the step-by-step
// folding they stand for, and a small form per member (domain, viewpoint, light dialogs, labels
// window) driven by synthesized keys and arrow clicks.
#include "graph3dfixture.h"

#include "controls/widgets/updown.h"
#include "graph3d/state/graph3dstate.h"
#include "graph3d/tools/angleedits3d.h"
#include "graph3d/tools/labelangles3d.h"

#include <QDialog>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <limits>
#include <memory>
#include <numbers>

namespace jorvane {
namespace {

// Checks how typed and stepped angles are folded into range, first on the bare fold functions and
// then through edits and arrows. The fold tests compare with plain subtract-and-add loops, which
// suit ordinary values but cannot finish on huge ones. The form tests build an AngleForm for a
// member, send it keys, texts or clicks, then read back the stored radians, the displayed text and
// the log of hooks. EditsLive decides whether a changed text is read into the angle, so the tests
// switch it off to look at text alone or to prepare a text for Enter.
constexpr double AnglePiRef = std::numbers::pi;

double angleRadians(double degrees)
{
    return degrees * AnglePiRef / 180.0;
}
double angleDegrees(float radiansValue)
{
    return double(radiansValue) * 180.0 / AnglePiRef;
}

// ---- The folding loops as written out step by step: the reference for ordinary values.
float loopPhi(float x)
{
    // The loops run in double although the setters take floats, and that matters at the borders.
    // float(2π) is about 1.7e-7 above the double 2π, so 360° enters the first loop, leaves a tiny
    // remainder and ends at 0 instead of 2π.
    double a = x;
    while (a > 2 * AnglePiRef)
        a -= 2 * AnglePiRef;
    while (a < -2 * AnglePiRef)
        a += 2 * AnglePiRef;
    if (a < 0)
        a += 2 * AnglePiRef;
    if (a < 0.00001)
        return 0.0f;
    // The snap to a full turn starts at 360° * 0.99999 = 359.9964°. So 359.997° becomes exactly
    // float(2π), while 359.99° stays as it is.
    if (a > 2 * AnglePiRef * (1 - 0.00001))
        return float(2 * AnglePiRef);
    return float(a);
}

// Domain and viewpoint; also counts the reflections.
float loopReflect(float x, double limit, int &reflections)
{
    double a = x;
    reflections = 0;
    // Mirrors at the 180° pole: 200° becomes 160° with one reflection. 400° becomes -40° here and
    // 40° in the next loop, which makes two. A start below -180° is mirrored to a value above 180°
    // after this loop has ended, so it stays out of range.
    while (a > limit) {
        ++reflections;
        a = 2 * AnglePiRef - a;
    }
    while (a < 0) {
        ++reflections;
        a = -a;
    }
    if (a < 0.00001)
        return 0.0f;
    if (a > AnglePiRef * (1 - 0.00001) && a <= AnglePiRef)
        return float(AnglePiRef);
    return float(a);
}

// Shifts by 180° instead of mirroring, so 181° gives 1° and -30° gives 150°. The small tolerance
// in the first loop keeps 180° itself from dropping to 0, and the last test pins what is left near
// or above π to float(π).
float loopHalfTurn(float x)
{
    double a = x;
    while (a > AnglePiRef * (1 + 0.000001))
        a -= AnglePiRef;
    while (a < 0)
        a += AnglePiRef;
    if (std::fabs(a) <= 0.00001)
        return 0.0f;
    if (std::fabs(a - AnglePiRef) <= 0.00001 * AnglePiRef || a > AnglePiRef)
        return float(AnglePiRef);
    return float(a);
}

// The factors differ between folds, so each fold is compared with its own loop. The half turn must
// leave its flag false, because it shifts teta without passing over a pole.
TEST(AngleFoldTest, WithinATurnTheSettersAgreeWithTheStepByStepFolding)
{
    // Degrees, the poles, their neighbours and values a little past one turn.
    const double cases[] = {0,   0.0001, 1,     45,    90,    179.9, 180,   180.0001, 181,   200,
                            270, 359.99, 360,   361,   400,   -0.0001, -30, -179,  -200,  -359};
    for (double d : cases) {
        // The setters and the loops get the same rounded float, so a difference in the result
        // comes from the folding and not from the conversion of the degrees.
        const float x = float(angleRadians(d));
        SCOPED_TRACE(d);
        EXPECT_FLOAT_EQ(FoldPhiAngle(x), loopPhi(x));
        bool halfTurned = false;
        EXPECT_FLOAT_EQ(FoldTetaAngle(x, TTetaFold::HalfTurn, halfTurned), loopHalfTurn(x));
        EXPECT_FALSE(halfTurned);
        // Reflections: within [-360°, 360°] the loops end in [0, 180°] once past them.
        for (TTetaFold fold : {TTetaFold::Reflect, TTetaFold::ReflectOnceShown}) {
            // float(π) lies slightly above the double π. With the bare limit, 180° therefore
            // counts as past the pole and reflects once; with the factor 1 + 0.000001 it stays
            // put, unreflected.
            const double limit = fold == TTetaFold::Reflect ? AnglePiRef * (1 + 0.000001) : AnglePiRef;
            int reflections = 0;
            const float expected = loopReflect(x, limit, reflections);
            if (expected > float(AnglePiRef))
                continue; // the loops leave -200° at 200°: out of range, not a reference
            bool turned = false;
            EXPECT_NEAR(FoldTetaAngle(x, fold, turned), expected, 2e-7);
            // Two reflections cancel out, so only an odd count asks for the other angles to be
            // turned: 200° has one reflection and turns, 400° has two and does not.
            EXPECT_EQ(turned, reflections % 2 == 1);
        }
    }
}

TEST(AngleFoldTest, KnownFoldsAndValuesThatNoLoopWouldEverFinish)
{
    bool turned = false;
    EXPECT_NEAR(angleDegrees(FoldTetaAngle(float(angleRadians(200)), TTetaFold::Reflect, turned)), 160, 1e-4);
    EXPECT_TRUE(turned);
    EXPECT_NEAR(angleDegrees(FoldTetaAngle(float(angleRadians(-30)), TTetaFold::Reflect, turned)), 30, 1e-4);
    EXPECT_TRUE(turned);
    EXPECT_NEAR(angleDegrees(FoldTetaAngle(float(angleRadians(-200)), TTetaFold::Reflect, turned)), 160, 1e-4);
    EXPECT_FALSE(turned); // -200° is 160° on the same side
    EXPECT_NEAR(angleDegrees(FoldTetaAngle(float(angleRadians(181)), TTetaFold::HalfTurn, turned)), 1, 1e-4);
    EXPECT_FALSE(turned);
    // Both sides of the snap at a full turn: 360° as a float is just over 2π and wraps to 0,
    // whereas 359.9970° is above the 359.9964° threshold but below 2π, so it goes up to the full
    // turn.
    EXPECT_EQ(FoldPhiAngle(float(angleRadians(360))), 0.0f);
    EXPECT_EQ(FoldPhiAngle(float(angleRadians(359.9970))), float(2 * AnglePiRef));

    const float inf = std::numeric_limits<float>::infinity();
    // At 1e30 a double is far too coarse for a step of 2π to change it, and infinity minus 2π is
    // still infinity, so the reference loops would spin forever. NaN would fall through them
    // unchanged. These values are therefore checked against the range alone.
    const float huge[] = {1e30f, -1e30f, 3.4e38f, inf, -inf, std::numeric_limits<float>::quiet_NaN()};
    for (float x : huge) {
        SCOPED_TRACE(x);
        for (TTetaFold fold : {TTetaFold::Reflect, TTetaFold::ReflectOnceShown, TTetaFold::HalfTurn}) {
            const float t = FoldTetaAngle(x, fold, turned);
            // Written as a range test because comparisons with NaN are false, so a NaN result
            // fails here as well as one out of bounds.
            EXPECT_TRUE(t >= 0.0f && t <= float(AnglePiRef)) << t;
        }
        const float p = FoldPhiAngle(x);
        EXPECT_TRUE(p >= 0.0f && p <= float(2 * AnglePiRef)) << p;
    }
    EXPECT_EQ(FoldPhiAngle(inf), 0.0f);
    EXPECT_EQ(FoldTetaAngle(std::numeric_limits<float>::quiet_NaN(), TTetaFold::Reflect, turned), 0.0f);
}

// ---- The test forms

enum class AngleMember { Domain, ViewPoint, Light, Labels };

// A dialog holding one member's pairs, opened as its dialog opens it, its hooks logged.
struct AngleForm {
    // Declared before Edits, so it is destroyed after it: members go in reverse order, and the
    // widgets parented to the dialog outlive the TAngleEdits that points to them.
    QDialog Dialog;
    std::unique_ptr<TAngleEdits> Edits;
    QLineEdit *Other = nullptr; // an edit outside the family, to leave the angle edits for
    QStringList Log;
    float LabelAngle = 0; // the labels window's angle, kept by "its window"
    int OkCount = 0;
    int LiveCount = 0;

    // Creates the pairs, stores the angles, writes the texts, and only then lets changes be read.
    // The hooks capture this, so a form has to stay at the address where it was built.
    AngleForm(AngleMember m, double tetaDeg, double phiDeg, double psiDeg, bool logPole = false)
    {
        TAngleEditRules rules = m == AngleMember::Domain      ? DomainAngleEditRules()
                                : m == AngleMember::ViewPoint ? ViewPointAngleEditRules()
                                : m == AngleMember::Light     ? LightAngleEditRules()
                                                         : LabelsAngleEditRules();
        TAngleEditHooks hooks;
        hooks.LiveUpdate = [this] {
            ++LiveCount;
            Log << QStringLiteral("live");
        };
        hooks.UpdateReinitButton = [this] { Log << QStringLiteral("reinit"); };
        hooks.OkCommand = [this] {
            ++OkCount;
            Log << QStringLiteral("ok");
        };
        // Set on request only. The tests that look at whether phi is enabled near a pole leave
        // this hook empty.
        if (logPole)
            hooks.PoleRule = [this] { Log << QStringLiteral("pole"); };
        Edits = std::make_unique<TAngleEdits>(rules, hooks);
        auto *layout = new QHBoxLayout(&Dialog);
        if (m == AngleMember::Labels) {
            auto *edit = new QLineEdit(&Dialog);
            auto *upDown = new TUpDown(nullptr, -32000, 32000, &Dialog);
            upDown->Wrap = true;
            LabelAngle = NormalizeLabelAngle(float(angleRadians(tetaDeg)));
            // The labels pair keeps no angle in TAngleEdits. It reads and writes LabelAngle
            // through these two functions, and the writer normalizes, so a typed -30° is stored as
            // 330°.
            Edits->AddPair(edit, upDown, TAngleKind::Free, [this] { return LabelAngle; },
                           [this](float v) { LabelAngle = NormalizeLabelAngle(v); });
            layout->addWidget(edit);
            layout->addWidget(upDown);
        } else {
            Edits->MakePair(TAngleKind::Teta, &Dialog);
            Edits->MakePair(TAngleKind::Phi, &Dialog);
            if (m != AngleMember::Light)
                Edits->MakePair(TAngleKind::Psi, &Dialog);
            // The layout is a child of the dialog too, so the cast is needed to pick out the
            // widgets that MakePair created.
            for (QObject *o : Dialog.children())
                if (auto *w = qobject_cast<QWidget *>(o))
                    layout->addWidget(w);
            Edits->SetPhiAngle(float(angleRadians(phiDeg)));
            Edits->SetPsiAngle(float(angleRadians(psiDeg)));
            Edits->SetTetaAngle(float(angleRadians(tetaDeg)));
        }
        // Created after the angle edits on purpose: in the labels form edit() takes the first
        // QLineEdit found in the dialog, which must be the angle's.
        Other = new QLineEdit(&Dialog);
        layout->addWidget(Other);
        // The texts are written while EditsLive is still unset, so filling the edits is not taken
        // for typing. Shown follows, since a viewpoint teta past the pole turns phi only once the
        // form is shown.
        Edits->ShowAngles();
        Edits->EditsLive = true;
        Edits->Shown = true;
        Dialog.show();
        // Drops whatever the set-up logged, so that a test sees just the follow-ups of its own
        // action.
        Log.clear();
    }

    // The labels form has no EditTeta, so the search in the dialog stands in for it. This lets one
    // test body run over the four members; teta() and upDown() make the same distinction.
    QLineEdit *edit() const
    {
        return Edits->EditTeta ? Edits->EditTeta : Dialog.findChild<QLineEdit *>();
    }
    TUpDown *upDown(QLineEdit *e) const
    {
        if (e == Edits->EditPhi)
            return Edits->UpDownPhi;
        if (e == Edits->EditPsi)
            return Edits->UpDownPsi;
        return Edits->UpDownTeta ? Edits->UpDownTeta : Dialog.findChild<TUpDown *>();
    }
    double teta() const { return angleDegrees(Edits->EditTeta ? Edits->TetaAngle : LabelAngle); }
    double phi() const { return angleDegrees(Edits->PhiAngle); }
    double psi() const { return angleDegrees(Edits->PsiAngle); }

    // Selects the number (all but the suffix) and types text over it.
    static void typeOver(QLineEdit *e, const QString &text)
    {
        // The 2 is the length of AngleDeg, blank and degree sign: "45 °" has 4 characters, so 2
        // are selected. The max covers an emptied edit, where the length would come out as -2.
        e->setSelection(0, std::max(0, int(e->text().size()) - 2));
        QTest::keyClicks(e, text);
    }
    // Sends the event straight to the edit without moving the real focus, so the result does not
    // depend on the window being active.
    static void leave(QLineEdit *e)
    {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(e, &out);
    }
    void click(QLineEdit *e, bool up)
    {
        TUpDown *u = upDown(e);
        (up ? u->ButtonUp : u->ButtonDown)->click();
    }
};

class AngleEditsTest : public Graph3DTest {};

const QString AngleDeg = QStringLiteral(" °");

// Keys arrive one at a time, and each change is read before the next key. In "7.07" the last digit
// moves the value from 7.0 to 7.1, so the text is rewritten. The four members must agree here,
// although the labels one stores its angle elsewhere.
TEST_F(AngleEditsTest, EveryMemberReadsTypedTextsInTenthsAndKeepsItsAngleOnAText)
{
    struct Case {
        const char *keys;
        double degrees;
        const char *text;
    };
    // From 45°, the keys typed over the number.
    const Case cases[] = {
        {"7.07", 7.1, "7.1 °"},   // tenths: 7.07 is read as 7.1
        {"-", 45, "45 °"},        // no number: the stored angle comes back
        {"abc", 45, "45 °"},      // letters are refused as they are typed
        {"1,5", 1.5, "1.5 °"},    // "," is a decimal separator too
        {"12.", 12, "12. °"},     // a separator typed last waits for its digit
    };
    for (AngleMember m : {AngleMember::Domain, AngleMember::ViewPoint, AngleMember::Light, AngleMember::Labels}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << int(m) << " " << c.keys);
            AngleForm form(m, 45, 90, 0);
            QLineEdit *e = form.edit();
            ASSERT_EQ(e->text(), QStringLiteral("45") + AngleDeg);
            AngleForm::typeOver(e, QString::fromLatin1(c.keys));
            EXPECT_NEAR(form.teta(), c.degrees, 1e-4);
            EXPECT_EQ(e->text(), QString::fromUtf8(c.text));
        }
        // "4" then "." in place of the "5" of 45: nothing happens until the next digit.
        AngleForm form(m, 45, 90, 0);
        QLineEdit *e = form.edit();
        // Replacing just the "5" gives "4." in a single change. Because a trailing separator is
        // not read, the angle must stay at 45 and not drop to 4; the next digit then gives 4.5.
        e->setSelection(1, 1);
        QTest::keyClicks(e, QStringLiteral("."));
        EXPECT_EQ(e->text(), QStringLiteral("4.") + AngleDeg);
        EXPECT_NEAR(form.teta(), 45, 1e-4);
        QTest::keyClicks(e, QStringLiteral("5"));
        EXPECT_NEAR(form.teta(), 4.5, 1e-4);
        EXPECT_EQ(e->text(), QStringLiteral("4.5") + AngleDeg);
        // The caret must stay between the number and the suffix after a read, or the next digit
        // typed would land in the " °" and be refused.
        EXPECT_EQ(e->cursorPosition(), 3);
    }
}

TEST_F(AngleEditsTest, AnEmptiedEditCountsAsZeroWhenLeftInTheDialogsOnly)
{
    for (AngleMember m : {AngleMember::Domain, AngleMember::ViewPoint, AngleMember::Light, AngleMember::Labels}) {
        SCOPED_TRACE(int(m));
        AngleForm form(m, 45, 90, 0);
        QLineEdit *e = form.edit();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        EXPECT_EQ(e->text(), QString());
        EXPECT_NEAR(form.teta(), 45, 1e-4); // nothing until the edit is left
        // Leaving is what turns the empty text into 0 in the three dialogs. The labels window
        // keeps both the empty text and its 45°.
        AngleForm::leave(e);
        if (m == AngleMember::Labels) {
            EXPECT_EQ(e->text(), QString());
            EXPECT_NEAR(form.teta(), 45, 1e-4);
        } else {
            EXPECT_EQ(e->text(), QStringLiteral("0") + AngleDeg);
            EXPECT_EQ(form.teta(), 0);
        }
    }
}

TEST_F(AngleEditsTest, DomainTetaPastAPoleTurnsPhiAndPsiAndTheUpArrowThenLowersIt)
{
    for (const char *typed : {"200", "-30"}) {
        SCOPED_TRACE(typed);
        AngleForm form(AngleMember::Domain, 45, 30, 10);
        // Set as a whole text and not typed, because a lone "-" brings the stored angle back
        // before the 30 could follow, and "200" would pass through 2 and 20.
        form.Edits->EditTeta->setText(QString::fromLatin1(typed) + AngleDeg);
        const double expected = typed[0] == '-' ? 30 : 160;
        EXPECT_NEAR(form.teta(), expected, 1e-4);
        // One reflection adds a half turn to both companions: phi goes from 30° to 210° and psi
        // from 10° to 190°, so the direction stays the same.
        EXPECT_NEAR(form.phi(), 210, 1e-4);
        EXPECT_NEAR(form.psi(), 190, 1e-4);
        EXPECT_EQ(form.Edits->EditPhi->text(), QStringLiteral("210") + AngleDeg);
        EXPECT_EQ(form.Edits->EditPsi->text(), QStringLiteral("190") + AngleDeg);
        // After a turn the step sign is reversed, so the up arrow carries on over the pole and
        // teta falls: 160° goes to 159°.
        form.click(form.Edits->EditTeta, true);
        EXPECT_NEAR(form.teta(), expected - 1, 1e-4);
    }
    // Stepped up from 179°: 180°, then 179° with the turn, then 178°.
    AngleForm form(AngleMember::Domain, 179, 0, 0);
    // Each row is teta and phi after one more step. The domain's tolerance leaves 180°
    // unreflected, so phi turns one step later, when 181° folds to 179°.
    const double expected[][2] = {{180, 0}, {179, 180}, {178, 180}};
    for (const auto &row : expected) {
        QTest::keyClick(form.Edits->EditTeta, Qt::Key_Up);
        EXPECT_NEAR(form.teta(), row[0], 1e-4);
        EXPECT_NEAR(form.phi(), row[1], 1e-4);
    }
}

TEST_F(AngleEditsTest, TheViewpointTurnsNothingBeforeItIsShownAndReflectsFromPiItself)
{
    // Edits without widgets, with Shown not set: teta still folds from 200° to 160°, but phi and
    // the step direction are left alone.
    TAngleEdits edits(ViewPointAngleEditRules());
    edits.SetPhiAngle(float(angleRadians(30)));
    edits.SetTetaAngle(float(angleRadians(200)));
    EXPECT_NEAR(angleDegrees(edits.TetaAngle), 160, 1e-4);
    EXPECT_NEAR(angleDegrees(edits.PhiAngle), 30, 1e-4);
    EXPECT_EQ(edits.TetaStepSign, 1);

    AngleForm form(AngleMember::ViewPoint, 179, 30, 0);
    form.click(form.Edits->EditTeta, true);
    EXPECT_NEAR(form.teta(), 180, 1e-4);
    // Unlike the domain, the viewpoint reflects at 180° itself, so phi is already turned while
    // teta still reads 180, and the next click goes down to 179°.
    EXPECT_NEAR(form.phi(), 210, 1e-4);
    EXPECT_EQ(form.Edits->TetaStepSign, -1);
    form.click(form.Edits->EditTeta, true);
    EXPECT_NEAR(form.teta(), 179, 1e-4);
}

TEST_F(AngleEditsTest, TheLightFoldsByAHalfTurnAndStepsPhiByTwoDegrees)
{
    AngleForm form(AngleMember::Light, 179, 30, 0);
    // The third value follows from the shift: 181° folds to 1°, and as the step direction is not
    // reversed the next click goes up to 2°.
    const double tetas[] = {180, 1, 2};
    for (double t : tetas) {
        form.click(form.Edits->EditTeta, true);
        EXPECT_NEAR(form.teta(), t, 1e-4);
        EXPECT_NEAR(form.phi(), 30, 1e-4); // the light's phi never turns
    }
    QTest::keyClick(form.Edits->EditPhi, Qt::Key_Up);
    EXPECT_NEAR(form.phi(), 32, 1e-4);
    form.click(form.Edits->EditPhi, false);
    form.click(form.Edits->EditPhi, false);
    EXPECT_NEAR(form.phi(), 28, 1e-4);
    EXPECT_EQ(form.Edits->EditPhi->text(), QStringLiteral("28") + AngleDeg);
}

TEST_F(AngleEditsTest, PhiIsDisabledAtEitherPoleAndAFullTurnShowsZero)
{
    AngleForm form(AngleMember::Domain, 45, 90, 0);
    QLineEdit *phi = form.Edits->EditPhi;
    AngleForm::typeOver(phi, QStringLiteral("360"));
    EXPECT_EQ(phi->text(), QStringLiteral("0") + AngleDeg);
    EXPECT_EQ(form.phi(), 0);

    // The order matters, since the same form is used throughout: phi must come back at 90 after
    // the pole at 0, and again at 179.9, which is close to the pole but not on it.
    const struct {
        const char *teta;
        bool enabled;
    } cases[] = {{"0", false}, {"90", true}, {"180", false}, {"179.9", true}};
    for (const auto &c : cases) {
        AngleForm::typeOver(form.Edits->EditTeta, QString::fromLatin1(c.teta));
        EXPECT_EQ(phi->isEnabled(), c.enabled) << c.teta;
        EXPECT_EQ(form.Edits->UpDownPhi->isEnabled(), c.enabled) << c.teta;
    }
    // The light's arrows reach the pole too, and a form opened at a pole starts disabled.
    AngleForm light(AngleMember::Light, 179, 0, 0);
    light.click(light.Edits->EditTeta, true);
    EXPECT_FALSE(light.Edits->EditPhi->isEnabled());
    AngleForm view(AngleMember::ViewPoint, 0, 0, 0);
    EXPECT_FALSE(view.Edits->EditPhi->isEnabled());
}

TEST_F(AngleEditsTest, KeysInsideOrAfterTheSuffixAreRefused)
{
    struct Case {
        int caret;
        Qt::Key key;
        const char *text;
    };
    // "45 °": the blank at 2, the degree sign at 3.
    const Case cases[] = {
        {3, Qt::Key_5, "45 °"},         {4, Qt::Key_5, "45 °"},
        {2, Qt::Key_Delete, "45 °"},    {3, Qt::Key_Backspace, "45 °"},
        {2, Qt::Key_5, "455 °"},        {1, Qt::Key_Delete, "4 °"},
        {1, Qt::Key_Minus, "45 °"},     {0, Qt::Key_Minus, "-45 °"},
        {2, Qt::Key_A, "45 °"},
    };
    // Carets 2 and 3 are the borders of the blank. Delete at 2 and Backspace at 3 would both
    // remove it, so both are refused, while a digit at 2 still belongs to the number. A minus is
    // accepted at the very front only.
    for (const Case &c : cases) {
        AngleForm form(AngleMember::Labels, 45, 0, 0);
        QLineEdit *e = form.edit();
        e->setCursorPosition(c.caret);
        // With reading on, "-45 °" would be wrapped at once and shown as 315, hiding what the key
        // filter let through.
        form.Edits->EditsLive = false; // the text alone is looked at
        QTest::keyClick(e, c.key);
        EXPECT_EQ(e->text(), QString::fromUtf8(c.text)) << c.caret << " " << c.key;
    }
}

TEST_F(AngleEditsTest, EnterReadsTheEditAndClosesTheViewpointAndLightDialogs)
{
    // The two questions are separate: the domain reads the text on Enter but sends no OK, the
    // viewpoint and the light do both, and the labels window does neither, so its 45° stays.
    const struct {
        AngleMember m;
        int ok;
        double teta;
    } cases[] = {{AngleMember::Domain, 0, 4.5}, {AngleMember::ViewPoint, 1, 4.5}, {AngleMember::Light, 1, 4.5},
                 {AngleMember::Labels, 0, 45}};
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.m));
        AngleForm form(c.m, 45, 90, 0);
        QLineEdit *e = form.edit();
        // A text the change events did not read (they were held): Enter reads it, or not.
        form.Edits->EditsLive = false;
        e->setText(QStringLiteral("4.5") + AngleDeg);
        form.Edits->EditsLive = true;
        QTest::keyClick(e, Qt::Key_Return);
        EXPECT_EQ(form.OkCount, c.ok);
        EXPECT_NEAR(form.teta(), c.teta, 1e-4);
    }
}

TEST_F(AngleEditsTest, TheFollowUpsRunInEachMembersOrder)
{
    // The logs are compared as whole strings, so order and repeats both count; the light's step,
    // for instance, runs the pole rule twice. A single key is typed so that one change gives one
    // sequence.
    const struct {
        AngleMember m;
        const char *typed;
        const char *stepped;
    } cases[] = {
        {AngleMember::Domain, "reinit live pole", "pole live reinit"},
        {AngleMember::ViewPoint, "pole reinit", "pole reinit live"},
        {AngleMember::Light, "pole live", "pole pole live"},
        {AngleMember::Labels, "live", "live"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.m));
        AngleForm form(c.m, 45, 90, 0, true);
        AngleForm::typeOver(form.edit(), QStringLiteral("5"));
        EXPECT_EQ(form.Log.join(' '), QString::fromLatin1(c.typed));
        form.Log.clear();
        form.click(form.edit(), true);
        EXPECT_EQ(form.Log.join(' '), QString::fromLatin1(c.stepped));
    }
}

TEST_F(AngleEditsTest, APastedHugeOrEndlessNumberEndsAtAnAngleInRange)
{
    for (AngleMember m : {AngleMember::Domain, AngleMember::ViewPoint, AngleMember::Light, AngleMember::Labels}) {
        for (const char *pasted : {"1e30", "-1e30", "1e300", "3e38"}) {
            SCOPED_TRACE(testing::Message() << int(m) << " " << pasted);
            AngleForm form(m, 45, 90, 0);
            QLineEdit *e = form.edit();
            // Set directly because the key filter refuses the letter "e". 1e300 does not even fit
            // a float, whereas 3e38 is just below its maximum.
            e->setText(QString::fromLatin1(pasted) + AngleDeg);
            const double t = form.teta();
            EXPECT_TRUE(std::isfinite(t));
            EXPECT_GE(t, 0);
            EXPECT_LE(t, 360);
            // The edit must show the folded angle that was stored, not the number that was pasted.
            EXPECT_EQ(e->text(), AngleDisplayText(float(angleRadians(t))));
            if (m != AngleMember::Labels && m != AngleMember::Light) {
                EXPECT_TRUE(form.phi() >= 0 && form.phi() <= 360);
            }
        }
    }
}

TEST_F(AngleEditsTest, TheLabelsWindowRoundsTenthsAndWrapsEveryAngleIntoATurn)
{
    {
        AngleForm form(AngleMember::Labels, 30, 0, 0);
        QLineEdit *e = form.edit();
        EXPECT_EQ(e->text(), QStringLiteral("30") + AngleDeg);
        EXPECT_EQ(e->cursorPosition(), 2);
        e->setCursorPosition(0);
        QTest::keyClick(e, Qt::Key_Minus);
        // The minus typed before "30" makes -30°, which is stored as 330° and rewritten in the
        // edit. In the same way 370 comes back as 10°.
        EXPECT_NEAR(form.teta(), 330, 1e-3);
        EXPECT_EQ(e->text(), QStringLiteral("330") + AngleDeg);
        AngleForm::typeOver(e, QStringLiteral("370"));
        EXPECT_NEAR(form.teta(), 10, 1e-3);
    }
    {
        AngleForm form(AngleMember::Labels, 12, 0, 0);
        QLineEdit *e = form.edit();
        AngleForm::typeOver(e, QStringLiteral("45."));
        EXPECT_NEAR(form.teta(), 45, 1e-3);
        QTest::keyClicks(e, QStringLiteral("5"));
        EXPECT_NEAR(form.teta(), 45.5, 1e-3);
        QTest::keyClicks(e, QStringLiteral("4"));
        EXPECT_NEAR(form.teta(), 45.5, 1e-3);
        EXPECT_EQ(e->text(), QStringLiteral("45.54") + AngleDeg); // the same tenth: the text stays
    }
    // A step adds a whole degree and keeps the tenth, then wraps: 359.5 + 1 = 360.5 gives 0.5, and
    // 0 - 1 gives 359.
    const struct {
        double from;
        bool up;
        double to;
    } steps[] = {{359.5, true, 0.5}, {0, false, 359}, {45.5, true, 46.5}};
    for (const auto &s : steps) {
        AngleForm form(AngleMember::Labels, s.from, 0, 0);
        form.click(form.edit(), s.up);
        EXPECT_NEAR(form.teta(), s.to, 1e-3) << s.from;
    }
}

TEST_F(AngleEditsTest, TheLabelsWindowsFifteenPairsWriteTheWindowsAnglesAtOnce)
{
    // Declared before the edits that write into it, so it outlives them.
    TGraph3DState state;
    state.SetTextAxePsi(2, float(angleRadians(30)));
    QDialog dialog;
    int redraws = 0;
    TAngleEditHooks hooks;
    hooks.LiveUpdate = [&redraws] { ++redraws; };
    TAngleEdits edits(LabelsAngleEditRules(), hooks);
    // Three axes by five angles give the 15 edits. Their object names carry the axis letter, so
    // axis 1 with LabPhi is found as "EditLabYPhi".
    for (int axis = 0; axis < 3; ++axis)
        for (TLabelAngle which : {TLabelAngle::GradTeta, TLabelAngle::LabPhi, TLabelAngle::LabPsi,
                                  TLabelAngle::TextPhi, TLabelAngle::TextPsi})
            MakeLabelAnglePair(edits, state, axis, which, &dialog);
    EXPECT_EQ(dialog.findChildren<QLineEdit *>().size(), 15);
    auto *labYPhi = dialog.findChild<QLineEdit *>(QStringLiteral("EditLabYPhi"));
    auto *titleZPsi = dialog.findChild<QLineEdit *>(QStringLiteral("EditTextAxeZPsi"));
    auto *titleZPsiArrows = dialog.findChild<TUpDown *>(QStringLiteral("UpDownTextAxeZPsi"));
    ASSERT_TRUE(labYPhi && titleZPsi && titleZPsiArrows);
    EXPECT_TRUE(dialog.findChild<QLineEdit *>(QStringLiteral("EditGradXTeta")));

    // The refresh of the window leaves the edit being typed in alone.
    labYPhi->setText(QStringLiteral("typed"));
    edits.ShowAngles(labYPhi);
    EXPECT_EQ(labYPhi->text(), QStringLiteral("typed"));
    EXPECT_EQ(titleZPsi->text(), QStringLiteral("30") + AngleDeg);
    // Without an edit to spare, the refresh also replaces "typed" by the real angle. It runs
    // before EditsLive is set, so these texts are not read back.
    edits.ShowAngles();
    edits.EditsLive = true;

    AngleForm::typeOver(labYPhi, QStringLiteral("90"));
    labYPhi->setCursorPosition(0);
    QTest::keyClick(labYPhi, Qt::Key_Minus);
    // Typing 90 and then a minus in front gives -90°, stored as 270° in the window's state.
    EXPECT_NEAR(angleDegrees(state.GradLabAngles[1].LabPhi), 270, 1e-3);
    EXPECT_EQ(labYPhi->text(), QStringLiteral("270") + AngleDeg);
    titleZPsiArrows->ButtonDown->click();
    EXPECT_NEAR(angleDegrees(state.TextAxes[2].Psi), 29, 1e-3);
    EXPECT_EQ(titleZPsi->text(), QStringLiteral("29") + AngleDeg);
    // The same angle on the Z axis and the psi of the Y title must still be 0, which shows that a
    // pair writes to its own axis alone.
    EXPECT_EQ(state.GradLabAngles[2].LabPhi, 0.0f);
    EXPECT_EQ(state.TextAxes[1].Psi, 0.0f);
    // A lower bound, since typing reads the text key by key and may redraw more than once; the
    // arrow click adds its own.
    EXPECT_GE(redraws, 2);
}

} // namespace
} // namespace jorvane
