/*
 * Keeps edits that show angles as degrees with a " °" suffix, and their optional arrows, in step
 * with angles held in radians as singles. Typed text and arrow clicks take the same path: the
 * stored angle becomes tenths of a degree, is compared or stepped, goes back through a setter that
 * folds it into range, and is shown again. A list of follow-ups then runs in the order the
 * dialog's rules give. The flag behind live_ is off meanwhile, because writing to an edit fires
 * the very signal that reads it. A pair must be added before its edit or arrows are handled.
 */
#include "graph3d/tools/angleedits3d.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

#include <algorithm>
#include <cmath>

#include "common/text/numberformat.h"
#include "common/maths/numberutils.h"
#include "common/maths/rounding.h"
#include "common/text/texthelpers.h"
#include "controls/widgets/updown.h"
#include "graph3d/state/graph3dstate.h"
#include "graphwidgets/panels/editorpanel.h"
#include "values/numbertext.h"

namespace jorvane {

namespace {

constexpr double anglePi = 3.141592653589793;
constexpr double angleTwoPi = 2.0 * anglePi;
constexpr double angleDegreesPerRadian = 57.29577951308232;
// Two characters long, a blank and the sign. The "- 2" in ShowAngle and EditAngleChange counts on
// that length to put the caret before the suffix.
const QString angleSuffix = QStringLiteral(" °");

// The number indexes the rule arrays (Steps, UpDownMin, ComparedTenths and so on) and the name
// table of MakePair, so the order of the kinds and of those arrays must agree.
int angleIndex(TAngleKind kind)
{
    return int(kind);
}

// The caret, or the start of the selection.
int angleSelStart(const QLineEdit *edit)
{
    return edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
}

// The number part of an angle text: without blanks, cut before the first degree sign.
QString angleNumberPart(const QString &text)
{
    // "12.5 °" gives "12.5", and a text holding just the suffix gives an empty string, which the
    // handlers treat as an emptied edit.
    return StrBeforeChar(RemoveBlanks(text), QChar(0x00B0));
}

} // namespace

// ---------------------------------------------------------------- members

TAngleEditRules DomainAngleEditRules()
{
    using F = TAngleFollowUp;
    TAngleEditRules r;
    r.TetaFold = TTetaFold::Reflect;
    r.ComparedTenths = {TAngleTenths::Truncated, TAngleTenths::Rounded, TAngleTenths::Rounded,
                        TAngleTenths::Rounded};
    r.SteppedTenths.fill(TAngleTenths::Truncated);
    r.TetaStepSigned = true;
    r.Enter = TAngleEnter::Read;
    r.AfterTypedChange = {F::ReinitButton, F::LiveUpdate, F::ShowPhiPsi, F::PoleRule};
    // Arm is last, so the live update of a step still runs with the handlers blocked.
    r.AfterStep = {F::ShowPhiPsi, F::PoleRule, F::RepaintEdit, F::LiveUpdate, F::ReinitButton, F::Arm};
    return r;
}

// Here Arm comes before LiveUpdate in the step list, so the live update runs with the handlers
// active again. The fold turns phi and psi only once the form is shown, so loading angles
// beforehand leaves them as given.
TAngleEditRules ViewPointAngleEditRules()
{
    using F = TAngleFollowUp;
    TAngleEditRules r;
    r.TetaFold = TTetaFold::ReflectOnceShown;
    r.ComparedTenths.fill(TAngleTenths::Truncated);
    r.SteppedTenths.fill(TAngleTenths::Truncated);
    r.TetaStepSigned = true;
    r.UpDownMin = {0, 0, -32000, -32000};
    r.UpDownMax = {200, 200, 32000, 32000};
    // At a pole phi means nothing: the form says so from the start, as the other dialogs do.
    r.PoleRuleAtShow = true;
    r.Enter = TAngleEnter::ReadThenOkLive;
    r.RepaintAfterExit = true;
    r.AfterTypedChange = {F::ShowPhiPsi, F::PoleRule, F::ReinitButton, F::RepaintEdit};
    r.AfterStep = {F::ShowPhiPsi, F::PoleRule, F::RepaintEdit, F::ReinitButton, F::Arm, F::LiveUpdate};
    return r;
}

// Teta is folded by whole half turns, which does not touch phi or psi, so the lists need no
// ShowPhiPsi.
TAngleEditRules LightAngleEditRules()
{
    using F = TAngleFollowUp;
    TAngleEditRules r;
    r.TetaFold = TTetaFold::HalfTurn;
    r.ComparedTenths.fill(TAngleTenths::Truncated);
    r.SteppedTenths.fill(TAngleTenths::Truncated);
    // In tenths of a degree, in the order teta, phi, psi, free: a click moves teta by 1° and phi
    // by 2°.
    r.Steps = {10, 20, 10, 10};
    r.UpDownMin = {0, 0, -32000, -32000};
    r.UpDownMax = {200, 200, 32000, 32000};
    r.Enter = TAngleEnter::ReadThenOk;
    r.AfterTypedChange = {F::PoleRule, F::RepaintAll, F::LiveUpdate};
    // Arm must precede ReadAgain, because EditAngleChange returns at once while the flag is off.
    // No LiveUpdate is listed since that second reading runs AfterTypedChange, which ends with
    // one.
    r.AfterStep = {F::PoleRule, F::Arm, F::ReadAgain};
    return r;
}

// The most passive set of rules: Enter is swallowed without reading the edit, an emptied edit
// stays empty when left, and an invalid text brings the old angle back without any follow-up.
TAngleEditRules LabelsAngleEditRules()
{
    using F = TAngleFollowUp;
    TAngleEditRules r;
    r.ComparedTenths.fill(TAngleTenths::RoundedDegrees);
    r.SteppedTenths.fill(TAngleTenths::RoundedDegrees);
    r.PoleRuleAtShow = false;
    r.Enter = TAngleEnter::Swallowed;
    r.ExitWritesZero = false;
    r.FollowUpsAfterInvalid = false;
    r.AfterTypedChange = {F::LiveUpdate};
    r.AfterStep = {F::RepaintEdit, F::LiveUpdate, F::Arm};
    return r;
}

// ---------------------------------------------------------------- rules

QString AngleDisplayText(float radians)
{
    // Four significant digits leave one decimal from 100° up but two between 10° and 100°, so the
    // text can be finer than the tenths used for comparing.
    return FormatPattern(double(radians) * angleDegreesPerRadian, u"%.4g", 0, 0) + angleSuffix;
}

// The two first rules add a few millionths of a radian, about 0.003 tenths, to absorb the rounding
// of singles: an angle that comes out as 299.999998 tenths counts as 300, where plain truncation
// would give 299.
double AngleToTenths(float radians, TAngleTenths rule)
{
    const double a = radians;
    switch (rule) {
    case TAngleTenths::Truncated:
        return std::trunc((a + 0.000005) * 1800.0 / anglePi);
    case TAngleTenths::Rounded:
        return RoundHalfEven((a + 0.000005) * 1800.0 / anglePi);
    case TAngleTenths::RoundedDegrees:
        break;
    }
    return RoundHalfEven(a * angleDegreesPerRadian * 10.0);
}

// 450 tenths give 0.785398 radians. The result is a single, so converting back may miss the whole
// tenth by a hair, which the margin in AngleToTenths takes up.
float TenthsToAngle(double tenths)
{
    return float(tenths * (anglePi / 180.0) * 0.1);
}

float FoldPhiAngle(float x)
{
    // The window's own phi setter follows the same rule.
    return NormalizeViewPhi(x);
}

// Turns are taken off with fmod: taking them off one by one never ends on a huge or infinite
// value (a pasted text, a document), and a non-finite angle counts as 0. Within a turn the
// result is what the step-by-step folding gives.
float FoldTetaAngle(float x, TTetaFold fold, bool &turned)
{
    turned = false;
    if (!std::isfinite(x))
        return 0.0f;
    double a = x;
    if (fold == TTetaFold::HalfTurn) {
        // The margin of a millionth matters because the single nearest to pi is slightly larger
        // than pi. With pi itself as the limit, a stored 180° would count as too large.
        const double limit = anglePi * (1.0 + 0.000001);
        if (a > limit) {
            // The largest value at most the limit, as subtracting half turns would stop at.
            const double r = std::fmod(a, anglePi);
            // 200° leaves r = 20°, and 20 + 180 is above the limit, so the result is 20°. 360°
            // leaves 0, and 0 + 180 fits, so the result is 180° and not 0.
            a = r + anglePi <= limit ? r + anglePi : r;
        } else if (a < 0.0) {
            const double r = std::fmod(a, anglePi);
            // −30° becomes 150°, while −180° leaves no remainder and becomes 0.
            a = r < 0.0 ? r + anglePi : r;
        }
        if (SameValueRel(0.0f, float(a)))
            return 0.0f;
        // Values between pi and the limit are brought back to the single nearest to pi, the one
        // AtPole compares with.
        if (SameValueRel(float(anglePi), float(a)) || a > anglePi)
            return float(anglePi);
        return float(a);
    }
    const double limit = fold == TTetaFold::Reflect ? anglePi * (1.0 + 0.000001) : anglePi;
    if (a < 0.0 || a > limit) {
        // A whole turn leaves the direction as it is; past the pole the angle is reflected.
        a = std::fmod(a, angleTwoPi);
        if (a < 0.0)
            a += angleTwoPi;
        // With 180° as the limit, 200° becomes 160° and −30°, first brought to 330°, becomes 30°,
        // both turned. 370° becomes 10° and is not turned, since a whole turn changes nothing.
        if (a > limit) {
            turned = true;
            a = angleTwoPi - a;
        }
    }
    // Angles within a hair of a pole are snapped onto it, here and just below, so that AtPole
    // recognizes them after a conversion from degrees.
    if (a < 0.00001)
        return 0.0f;
    if (a > anglePi * (1.0 - 0.00001) && a <= anglePi)
        return float(anglePi);
    return float(a);
}

// ---------------------------------------------------------------- the pairs

TAngleEdits::TAngleEdits(const TAngleEditRules &rules, const TAngleEditHooks &hooks, QObject *parent)
    : QObject(parent), Rules(rules), Hooks(hooks)
{
}

void TAngleEdits::MakePair(TAngleKind kind, QWidget *parent)
{
    static const char *const names[] = {"Teta", "Phi", "Psi", "Angle"};
    const int i = angleIndex(kind);
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QStringLiteral("Edit") + QLatin1String(names[i]));
    auto *upDown = new TUpDown(nullptr, Rules.UpDownMin[i], Rules.UpDownMax[i], parent);
    upDown->setObjectName(QStringLiteral("UpDown") + QLatin1String(names[i]));
    AddPair(edit, upDown, kind);
}

// An accessor pair serves the Free kind, whose angle lives with the caller; the other kinds use
// the members of this object. A second pair of the same kind stays handled but takes over the
// EditTeta, EditPhi or EditPsi pointer. A null edit is ignored.
void TAngleEdits::AddPair(QLineEdit *edit, TUpDown *upDown, TAngleKind kind,
                          std::function<float()> get, std::function<void(float)> set)
{
    if (!edit)
        return;
    pairs_.push_back({edit, upDown, kind, std::move(get), std::move(set)});
    switch (kind) {
    case TAngleKind::Teta:
        EditTeta = edit;
        UpDownTeta = upDown;
        break;
    case TAngleKind::Phi:
        EditPhi = edit;
        UpDownPhi = upDown;
        break;
    case TAngleKind::Psi:
        EditPsi = edit;
        UpDownPsi = upDown;
        break;
    case TAngleKind::Free:
        break;
    }
    edit->installEventFilter(this);
    // textChanged also fires when the program sets the text, so each setText in this class is made
    // with the live flag off.
    connect(edit, &QLineEdit::textChanged, this, [this, edit] { EditAngleChange(edit); });
    if (upDown) {
        // Our arrows always tell their direction, also at the ends of the control's range.
        connect(upDown->ButtonUp, &QToolButton::clicked, this,
                [this, upDown] { UpDownAngleChangingEx(upDown, true); });
        connect(upDown->ButtonDown, &QToolButton::clicked, this,
                [this, upDown] { UpDownAngleChangingEx(upDown, false); });
    }
}

// Accepts the edit or its arrows. Null means the widget is not one of ours, and the handlers then
// do nothing.
const TAngleEdits::TPair *TAngleEdits::pairOf(const QObject *o) const
{
    for (const TPair &p : pairs_)
        if (p.Edit == o || (p.UpDown && p.UpDown == o))
            return &p;
    return nullptr;
}

float TAngleEdits::angleOf(const TPair &p) const
{
    switch (p.Kind) {
    case TAngleKind::Teta:
        return TetaAngle;
    case TAngleKind::Phi:
        return PhiAngle;
    case TAngleKind::Psi:
        return PsiAngle;
    case TAngleKind::Free:
        break;
    }
    // A Free pair without a getter reads as 0.
    return p.Get ? p.Get() : 0.0f;
}

void TAngleEdits::setAngleOf(const TPair &p, float x)
{
    switch (p.Kind) {
    case TAngleKind::Teta:
        SetTetaAngle(x);
        return;
    case TAngleKind::Phi:
        SetPhiAngle(x);
        return;
    case TAngleKind::Psi:
        SetPsiAngle(x);
        return;
    case TAngleKind::Free:
        break;
    }
    if (p.Set)
        p.Set(x);
}

// ---------------------------------------------------------------- setters

void TAngleEdits::SetTetaAngle(float x)
{
    bool turned = false;
    const float t = FoldTetaAngle(x, Rules.TetaFold, turned);
    // When teta passes a pole, phi and psi turn by 180° and the step sign flips, so a held arrow
    // keeps travelling the same way. With a step of 1°, 179.5° goes to 180.5°, folded to 179.5°,
    // and the next click up gives 178.5°.
    if (turned && (Rules.TetaFold != TTetaFold::ReflectOnceShown || Shown)) {
        // Past a pole the direction goes on: the azimuth and the roll turn by a half turn.
        SetPhiAngle(float(double(PhiAngle) + anglePi));
        SetPsiAngle(float(double(PsiAngle) + anglePi));
        TetaStepSign = -TetaStepSign;
    }
    TetaAngle = t;
}

void TAngleEdits::SetPhiAngle(float x)
{
    PhiAngle = FoldPhiAngle(x);
}

void TAngleEdits::SetPsiAngle(float x)
{
    PsiAngle = FoldPhiAngle(x);
}

// ---------------------------------------------------------------- showing

void TAngleEdits::ShowAngle(QLineEdit *edit, int caret)
{
    const TPair *p = pairOf(edit);
    if (!p)
        return;
    const QString text = AngleDisplayText(angleOf(*p));
    if (edit->text() == text)
        return; // an unchanged text keeps its caret
    // The flag is put back to its former value and not simply switched on: the handlers call this
    // with it off and must stay blocked until their follow-ups are done.
    const bool live = *live_;
    *live_ = false;
    edit->setText(text);
    *live_ = live;
    // A negative caret means just before the suffix, and a larger one is clipped there: "45 °"
    // allows positions 0 to 2.
    const int beforeSuffix = int(text.size()) - 2;
    edit->setCursorPosition(std::max(0, caret < 0 ? beforeSuffix : std::min(caret, beforeSuffix)));
}

void TAngleEdits::ShowAngles(QLineEdit *except)
{
    for (const TPair &p : pairs_)
        if (p.Edit != except)
            ShowAngle(p.Edit);
    // A PoleRule hook replaces the built-in rule, here as in runFollowUps; the two do not both
    // run.
    if (Rules.PoleRuleAtShow) {
        if (Hooks.PoleRule)
            Hooks.PoleRule();
        else
            ApplyPoleRule();
    }
}

// Compares with 0 and the single nearest to pi, the values FoldTetaAngle snaps to.
bool TAngleEdits::AtPole() const
{
    return SameValueRel(0.0f, TetaAngle) || SameValueRel(float(anglePi), TetaAngle);
}

void TAngleEdits::ApplyPoleRule()
{
    // Psi stays enabled at a pole; phi alone loses its meaning there.
    const bool enabled = !AtPole();
    if (EditPhi)
        EditPhi->setEnabled(enabled);
    if (UpDownPhi)
        UpDownPhi->setEnabled(enabled);
}

// ---------------------------------------------------------------- follow-ups

void TAngleEdits::runFollowUps(const TPair &pair, const std::vector<TAngleFollowUp> &list)
{
    QPointer<TAngleEdits> self(this);
    QPointer<QLineEdit> edit(pair.Edit);
    const TAngleKind kind = pair.Kind;
    for (TAngleFollowUp f : list) {
        if (!self || !edit)
            return;
        switch (f) {
        case TAngleFollowUp::ShowPhiPsi:
            // A change of teta is the one that can alter the other two angles, through
            // SetTetaAngle, so other kinds skip this.
            if (kind == TAngleKind::Teta)
                for (QLineEdit *other : {EditPhi, EditPsi})
                    if (other) {
                        ShowAngle(other);
                        other->update();
                    }
            break;
        case TAngleFollowUp::PoleRule:
            if (Hooks.PoleRule)
                Hooks.PoleRule();
            else
                ApplyPoleRule();
            break;
        case TAngleFollowUp::ReinitButton:
            if (Hooks.UpdateReinitButton)
                Hooks.UpdateReinitButton();
            break;
        case TAngleFollowUp::LiveUpdate:
            if (Hooks.LiveUpdate)
                Hooks.LiveUpdate();
            break;
        case TAngleFollowUp::RepaintEdit:
            edit->update();
            break;
        case TAngleFollowUp::RepaintAll:
            for (const TPair &p : pairs_)
                p.Edit->update();
            break;
        // The handlers come here with the flag off. From this point the remaining follow-ups run
        // with text changes and clicks handled again, so its place in a list matters.
        case TAngleFollowUp::Arm:
            *live_ = true;
            break;
        case TAngleFollowUp::ReadAgain:
            // Meant for step lists. In AfterTypedChange, placed after Arm, it would call itself
            // without end.
            EditAngleChange(edit);
            break;
        }
    }
}

// ---------------------------------------------------------------- handlers

void TAngleEdits::EditAngleChange(QLineEdit *edit)
{
    const TPair *found = pairOf(edit);
    if (!found || !*live_)
        return;
    // A copy, because the follow-ups run hooks and the found pointer leads into pairs_, which may
    // not outlive them.
    const TPair pair = *found;
    const int caret = angleSelStart(edit);
    // Comparing in tenths keeps the finer stored angle when the text says the same. A stored
    // 12.34° shown as "12.34 °" is 123 tenths on both sides, so it is not cut to 12.3°.
    const double stored = AngleToTenths(angleOf(pair), Rules.ComparedTenths[angleIndex(pair.Kind)]);
    *live_ = false;
    const QString number = angleNumberPart(edit->text());
    if (number.isEmpty()) {
        // An emptied edit changes nothing until it is left.
        *live_ = true;
        return;
    }
    bool ok = false;
    const TComplexData value = StrToNumberVariant(number, QStringLiteral("i"), ok);
    if (!ok) {
        // The text of the stored angle replaces the invalid one. Unless the rules forbid it, the
        // follow-ups then run as after a valid entry.
        ShowAngle(edit);
        if (!Rules.FollowUpsAfterInvalid) {
            *live_ = true;
            return;
        }
    } else {
        // Tenths counted in a double: a pasted "1e30" is a number like any other.
        const double typed = RoundHalfEven(value.Real * 10.0);
        const QChar last = number.back();
        // A number ending in a point or comma is still being typed. Storing it now would rewrite
        // the text and take the separator away before the decimals arrive.
        const bool waits = last == QLatin1Char('.') || last == QLatin1Char(',');
        if (typed != stored && !waits) {
            // The setter folds, so the text may come back different from what was typed: 370° for
            // teta under the reflecting rules shows as 10°.
            setAngleOf(pair, TenthsToAngle(typed));
            ShowAngle(edit, caret);
        } else if (PosOfStr(edit->text(), angleSuffix) < 0) {
            // A text without its suffix would refuse every key: the suffix comes back.
            const QString text = number + angleSuffix;
            edit->setText(text);
            edit->setCursorPosition(std::clamp(caret, 0, int(text.size()) - 2));
        }
    }
    // A hook may destroy this object, and the flag is reached through a member, so it is touched
    // again only if the object still exists.
    QPointer<TAngleEdits> self(this);
    runFollowUps(pair, Rules.AfterTypedChange);
    if (self)
        *live_ = true;
}

void TAngleEdits::EditAngleExit(QLineEdit *edit)
{
    if (!pairOf(edit))
        return;
    // An emptied edit that is left counts as 0. The text is written with the flag off and then
    // read by one explicit call, so the angle changes once and the follow-ups run once.
    if (Rules.ExitWritesZero && *live_ && angleNumberPart(edit->text()).isEmpty()) {
        *live_ = false;
        const QString zero = QStringLiteral("0") + angleSuffix;
        edit->setText(zero);
        edit->setCursorPosition(1);
        *live_ = true;
        EditAngleChange(edit);
    }
    if (Rules.RepaintAfterExit)
        edit->update();
}

void TAngleEdits::UpDownAngleChangingEx(TUpDown *upDown, bool up)
{
    const TPair *found = pairOf(upDown);
    if (!found || !*live_)
        return;
    const TPair pair = *found;
    const int i = angleIndex(pair.Kind);
    // With the truncating rule a click first drops what lies below a tenth: 12.37° counts as 123
    // tenths, and a step of 10 leads to 13.3°, not 13.37°.
    double n = AngleToTenths(angleOf(pair), Rules.SteppedTenths[i]);
    *live_ = false;
    int step = Rules.Steps[i];
    // The sign was flipped by SetTetaAngle at each pole passed, so "up" may lower teta.
    if (pair.Kind == TAngleKind::Teta && Rules.TetaStepSigned)
        step *= TetaStepSign;
    n += up ? step : -step;
    setAngleOf(pair, TenthsToAngle(n));
    ShowAngle(pair.Edit);
    QPointer<TAngleEdits> self(this);
    runFollowUps(pair, Rules.AfterStep);
    if (self)
        *live_ = true;
}

void TAngleEdits::EditAngleKeyUpDown(QLineEdit *edit, int key)
{
    const TPair *p = pairOf(edit);
    // Without arrows the key has no effect here, yet EditAngleKey still swallows it.
    if (!p || !p->UpDown || (key != Qt::Key_Up && key != Qt::Key_Down))
        return;
    UpDownAngleChangingEx(p->UpDown, key == Qt::Key_Up);
}

// True means the key is swallowed and the edit does not see it. The order of the tests counts: the
// suffix is protected before shortcuts are let through, so a paste or cut there is refused too.
bool TAngleEdits::EditAngleKey(QLineEdit *edit, QKeyEvent *event)
{
    if (!pairOf(edit))
        return false;
    const int key = event->key();
    // Focus moves and the dialog's Escape are the dialog's.
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Escape)
        return false;
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        EditAngleKeyUpDown(edit, key);
        return true;
    }
    const QString text = edit->text();
    const int selStart = angleSelStart(edit);
    const int selLength = edit->hasSelectedText() ? int(edit->selectedText().size()) : 0;
    // A missing suffix counts as one at position 0, which is why EditAngleChange puts it back.
    const int suffix = std::max(0, PosOfStr(text, angleSuffix));
    // Nothing is typed or deleted inside or after the suffix.
    if (!panelrules::SuffixKeyDownAccepted(key, selStart, selLength, suffix))
        return true;
    if (selLength == 0) {
        TEditKeyState state;
        state.CaretPosition = selStart;
        state.TextLength = int(text.size());
        if (FilterEditKey(state, key) == 0)
            return true;
    }
    // Copy, paste and the other shortcuts of the edit pass where editing is allowed.
    if (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        return false;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Reading the edit or running OkCommand may destroy this object, so each later stage asks
        // again whether it still exists. With ReadThenOkLive the live update follows the OK
        // command.
        QPointer<TAngleEdits> self(this);
        if (Rules.Enter != TAngleEnter::Swallowed)
            EditAngleChange(edit);
        if (self && (Rules.Enter == TAngleEnter::ReadThenOk || Rules.Enter == TAngleEnter::ReadThenOkLive)
            && Hooks.OkCommand)
            Hooks.OkCommand();
        if (self && Rules.Enter == TAngleEnter::ReadThenOkLive && Hooks.LiveUpdate)
            Hooks.LiveUpdate();
        return true; // Enter itself never reaches the edit
    }
    const QString typed = event->text();
    // Moves and Delete have passed the position tests above, so the edit may handle them; what
    // remains is checked as a typed character.
    if (typed.isEmpty() || key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Delete
        || key == Qt::Key_Home || key == Qt::Key_End)
        return false;
    const QChar c = key == Qt::Key_Backspace ? QChar(8) : typed.at(0);
    return !panelrules::SuffixKeyAccepted(c, selStart, suffix, true);
}

// Reads an edit only when its text is not the one the stored angle shows. Reading an untouched
// text could change the angle: 12.37° reads as 124 tenths against 123 stored under the truncating
// rule, and would become 12.4°. Edits other than teta, phi and psi are read each time.
void ReadAngleIfEdited(TAngleEdits &edits, QLineEdit *edit)
{
    const float stored = edit == edits.EditTeta  ? edits.TetaAngle
                         : edit == edits.EditPhi ? edits.PhiAngle
                         : edit == edits.EditPsi ? edits.PsiAngle
                                                 : 0.0f;
    const bool own = edit == edits.EditTeta || edit == edits.EditPhi || edit == edits.EditPsi;
    if (!own || edit->text() != AngleDisplayText(stored))
        edits.EditAngleChange(edit);
}

bool TAngleEdits::eventFilter(QObject *watched, QEvent *event)
{
    if (auto *edit = qobject_cast<QLineEdit *>(watched)) {
        if (event->type() == QEvent::KeyPress)
            return EditAngleKey(edit, static_cast<QKeyEvent *>(event));
        // Leaving the edit is handled here but the event still goes on, so the edit does its own
        // focus work.
        if (event->type() == QEvent::FocusOut)
            EditAngleExit(edit);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace jorvane
