// The base of the editor panels: the rules of the numeric edits, then the panel itself.
#include "graphwidgets/panels/editorpanel.h"

#include <QAction>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPainter>
#include <QToolBar>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "common/program/dialogs.h"
#include "common/text/numberformat.h"
#include "common/program/options.h"
#include "common/canvas/patternbitmaps.h"
#include "controls/colors/colorpalettemenu.h"
#include "controls/colors/colorscontainer.h"
#include "controls/colors/gradientshape.h"
#include "controls/popups/toolbaritem.h"
#include "controls/widgets/storedtext.h"
#include "controls/widgets/textfit.h"
#include "controls/widgets/updown.h"
#include "drawing/fills/fillgeometry.h"
#include "drawing/fills/gradientfill.h"
#include "graphwidgets/fills/texturedialog.h"
#include "graphwidgets/menus/thicknessicons.h"
#include "platform/fontlist.h"
#include "platform/qtcolor.h"
#include "values/numbertext.h"

namespace jorvane {

// ---------------------------------------------------------------- rules

namespace panelrules {

// Accepts ASCII digits, Return (13) and Backspace (8), and a minus sign only at the very start
// when signs are allowed. Digits of other scripts satisfy isDigit() too, so the test below 128 is
// what keeps them out.
bool IntegerKeyAccepted(QChar key, int selectionStart, bool signsAllowed)
{
    if (key.isDigit() && key.unicode() < 128)
        return true;
    if (key.unicode() == 13 || key.unicode() == 8)
        return true;
    return signsAllowed && key == QLatin1Char('-') && selectionStart == 0;
}

// An empty text or a lone sign counts as 0, so a number that is only begun raises no error
// message. When the text is no integer, or does not fit an int, value stays as it was and the
// result is false.
bool ReadIntegerText(const QString &text, int &value)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t == QLatin1String("-") || t == QLatin1String("+")) {
        value = 0;
        return true;
    }
    bool ok = false;
    const int v = t.toInt(&ok, 10);
    if (!ok)
        return false;
    value = v;
    return true;
}

QString IntegerErrorMessage(const QString &text)
{
    return QStringLiteral("'%1' n'est pas un nombre entier valide").arg(text);
}

// Keeps the percentage within 1 to 99, so neither end of the scale can be reached: 0 becomes 1 and
// 100 becomes 99.
int ClampTranslucency(int percent)
{
    return percent < 1 ? 1 : (percent > 99 ? 99 : percent);
}

// Counts the pixels from a to b with both ends included and the direction as the sign: 10 to 14
// gives 5, 14 to 10 gives -5. Equal ends give 0, and 1 or -1 cannot come out.
int SignedExtent(int a, int b)
{
    const int d = b - a;
    return d + (d > 0 ? 1 : (d < 0 ? -1 : 0));
}

static int stepSignOf(int v)
{
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

// Turns a typed signed size v into a change of the distance between two edges, where the size
// before was sigma * m. The kind tells whether the size stays on its side, flips with the same
// magnitude, or changes side and magnitude together.
TSizeStep SizeEditStep(int v, int m, int sigma)
{
    TSizeStep s;
    if (stepSignOf(v) == sigma) {
        s.kind = TSizeStep::Grow;
        // On the same side the extra pixel of both sizes cancels out: from 10 to 12 the delta is
        // 2, from -10 to -12 it is -2.
        s.delta = v - sigma * m;
    } else if (std::abs(v) == m) {
        s.kind = TSizeStep::Mirror;
        s.delta = 0;
    } else {
        s.kind = TSizeStep::Cross;
        // Sizes count both end pixels, so 10 stands for a distance of 9 and -7 for one of -6.
        // Going from 10 to -7 is therefore -7 - 10 + 2 = -15, and from -10 to 7 it is 7 + 10 - 2 =
        // 15.
        s.delta = v < 0 ? v - m + 2 : v + m - 2;
    }
    return s;
}

// Derives the change of the other side from the step of the edited one, with rho as the ratio and
// tau as the sign of the other side. Growth follows the direction of each side: from 10 to 12 with
// tau -1 and rho 0.5 gives 1 * -1 * 2 * 0.5 = -1. A mirror leaves the other side alone.
double ProportionalOtherDelta(const TSizeStep &step, int v, int tau, double rho)
{
    if (step.kind == TSizeStep::Grow)
        return stepSignOf(v) * tau * step.delta * rho;
    if (step.kind == TSizeStep::Cross)
        return step.delta * rho;
    return 0;
}

double ScaleRatio(int size, int sourceSize)
{
    // An empty source has no meaningful ratio; 1 also avoids the division by zero.
    if (sourceSize <= 0)
        return 1;
    return double(size) / double(sourceSize);
}

double CutToOneDecimal(double v)
{
    // The small addend saves a value that rounding left just under a tenth: 2.2999999999999996
    // would be cut to 2.2 without it and gives 2.3 with it.
    return std::trunc((v + 1e-13) * 10) / 10;
}

bool HasMoreThanOneDecimal(double v)
{
    // The rest after the first decimal is measured in tenths, and under 0.05 of a tenth passes as
    // rounding noise: 12.34 leaves 0.4 and counts, 12.304 leaves 0.04 and does not.
    return std::fabs(v - std::trunc(10 * v) / 10) * 10 >= 0.05;
}

QString UnitText(double v, const QString &unit)
{
    return RealToDisplayText(v) + QLatin1Char(' ') + unit;
}

// Gives the index of the unit itself, just after its blank: 3 for "12 %". Even a text of only " %"
// gives 1, so 0 can stand for a missing unit, and the key rules below rely on that.
int SuffixPosition(const QString &text, const QString &unit)
{
    const int i = text.indexOf(QLatin1Char(' ') + unit);
    return i < 0 ? 0 : i + 1;
}

namespace {

// A typed number: blanks removed, cut at the unit, "0" when empty; "," and "." both decimal
// separators. False when it does not read.
bool readUnitNumber(const QString &text, QChar unit, double &v)
{
    QString t = text;
    t.remove(QLatin1Char(' '));
    const int cut = t.indexOf(unit);
    if (cut >= 0)
        t.truncate(cut);
    if (t.isEmpty())
        t = QStringLiteral("0");
    bool ok = false;
    const TComplexData value = StrToNumberVariant(t, QStringLiteral("i"), ok);
    // Only the real part is used, and an infinite or undefined result is refused; v is written on
    // success alone.
    if (!ok || !std::isfinite(value.Real))
        return false;
    v = value.Real;
    return true;
}

// The decimal exponent of f: the largest n with 10^n <= |f| (0 for 0).
int decimalExponent(double f)
{
    f = std::fabs(f);
    if (f == 0 || !std::isfinite(f))
        return 0;
    // The logarithm may be rounded across a power of ten, so its floor is only a first guess and
    // the two comparisons move it by one where needed. 250 gives 2 and 0.05 gives -2.
    int n = int(std::floor(std::log10(f)));
    if (std::pow(10.0, n + 1) <= f)
        ++n;
    else if (std::pow(10.0, n) > f)
        --n;
    return n;
}

} // namespace

// Reads a percentage and brings it into 0 to 10000 with one decimal. rewrite tells the caller that
// the text no longer matches the value and has to be written again; an unreadable text falls back
// to the old value this way.
TScaleRead ReadScaleText(const QString &text, double old)
{
    TScaleRead r;
    double v = 0;
    if (!readUnitNumber(text, QLatin1Char('%'), v)) {
        r.value = old;
        r.rewrite = true;
        return r;
    }
    // The typed characters are needed again because the number alone cannot tell "0" from "0,":
    // the first is settled, the second is still being typed.
    QString t = text;
    t.remove(QLatin1Char(' '));
    if (const int cut = t.indexOf(QLatin1Char('%')); cut >= 0)
        t.truncate(cut);
    // A partly typed decimal ("0,", ",5") is left alone.
    if (v <= 0 && t != QLatin1String("0,") && t != QLatin1String("0.") && !t.startsWith(QLatin1Char(','))
        && !t.startsWith(QLatin1Char('.'))) {
        r.value = 0;
        r.rewrite = true;
        return r;
    }
    if (v > 10000) {
        r.value = 10000;
        r.rewrite = true;
        return r;
    }
    if (HasMoreThanOneDecimal(v)) {
        // Further decimals are cut, not rounded: 12.39 becomes 12.3 and the edit is written again.
        v = std::trunc(10 * v) / 10;
        r.rewrite = true;
    }
    r.value = v;
    return r;
}

// Moves a scale by one unit of its second significant digit, but by no less than the one decimal
// an edit can show. Going up, 100 becomes 110 and 5 becomes 5.1.
double ScaleStep(double f, bool up)
{
    const int n = decimalExponent(f);
    if (up) {
        double step = std::pow(10.0, n - 1);
        // Below 1 the second digit would lie past the shown decimal: 0.5 would step by 0.01, so
        // the step becomes 0.1 and the result 0.6.
        if (step < 0.1 - 1e-15)
            step *= 10;
        return std::trunc((f + step + 1e-13) * 10) / 10;
    }
    const double m = std::pow(10.0, n - 1);
    // Just at a power of ten the step down is ten times smaller, so that it undoes the step up
    // that led there: 99 goes up to 100 and 100 comes down to 99, while 110 comes down to 100.
    const double step = std::fabs(f - 10 * m) <= 1e-14 * std::fabs(f) ? m / 10 : m;
    const double v = std::trunc((f - step + 1e-13) * 10) / 10;
    // A step that would end at zero is dropped and the scale stays: 0.1 remains 0.1.
    return v > 0 ? v : f;
}

// Reads an angle in degrees, cut to one decimal. Besides the value it reports whether the angle
// really changed, so that the caller can skip the work for text that only looks different.
TAngleRead ReadAngleText(const QString &text, double old)
{
    TAngleRead r;
    double v = 0;
    if (!readUnitNumber(text, QChar(0xB0), v)) {
        r.value = old;
        r.rewrite = true;
        return r;
    }
    if (HasMoreThanOneDecimal(v)) {
        v = std::trunc(10 * v) / 10;
        r.rewrite = true;
    }
    QChar last;
    const int suffix = SuffixPosition(text, QString(QChar(0xB0)));
    // The character just before the blank and the unit: in "45, °" the unit stands at 4 and the
    // comma at 2. Without a unit the last character of the text is taken.
    if (suffix > 1)
        last = text.at(suffix - 2);
    else if (suffix == 0 && !text.isEmpty())
        last = text.back();
    const bool separator = last == QLatin1Char(',') || last == QLatin1Char('.');
    // A number ending in a separator is still being typed, so a rise is not reported until a digit
    // follows. A fall is reported, as when "45,5" loses its last digit and 45.5 becomes 45.
    r.changed = std::fabs(v - old) > 1e-13 && (!separator || v < old - 1e-13);
    r.value = v;
    return r;
}

double AngleDegrees(double radians)
{
    return std::trunc((radians * 180 / M_PI + 1e-13) * 10) / 10;
}

// Decides on a typed character in an edit that carries a unit. Signs are taken only at the start,
// and nothing is taken at or behind the unit; with no unit in the text (suffixPos 0) every
// character is refused.
bool SuffixKeyAccepted(QChar key, int selectionStart, int suffixPos, bool signsAllowed)
{
    const ushort k = key.unicode();
    bool kept = (key.isDigit() && k < 128) || key == QLatin1Char('.') || key == QLatin1Char(',') || k == 8
                || k == 13;
    if (signsAllowed && (key == QLatin1Char('-') || key == QLatin1Char('+')) && selectionStart == 0)
        kept = true;
    if (!kept)
        return false;
    if (suffixPos <= 0 || selectionStart >= suffixPos)
        return false;
    return true;
}

// Runs before SuffixKeyAccepted, on the key and not its character. The arrows, Enter and the
// modifier keys pass at any position, since they do not alter the text themselves.
bool SuffixKeyDownAccepted(int key, int selectionStart, int selectionLength, int suffixPos)
{
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Shift:
    case Qt::Key_Control:
        return true;
    default:
        break;
    }
    if (suffixPos <= 0 || selectionStart >= suffixPos)
        return false;
    if (key == Qt::Key_Delete) {
        // Delete must not take the blank before the unit, or SuffixPosition would no longer find
        // the unit. In "12 %" the unit is at 3, so Delete is refused with the cursor at 2, and
        // also for a selection that reaches 3.
        if (selectionLength > 0 ? selectionStart + selectionLength >= suffixPos : selectionStart >= suffixPos - 1)
            return false;
    }
    return true;
}

// The short pattern is tried first only to learn whether the value needs an exponent. If not, it
// is formatted again with seven decimals and the finished label is cut to width characters: 1.5 on
// x with width 10 gives "x=+1.50000".
QString WorldLabel(const QString &axis, double value, int width, QChar separator)
{
    QString text = FormatPattern(value, u"%.3g", 0, 0, separator);
    const bool exponent = text.contains(QLatin1Char('E'));
    if (!exponent)
        text = FormatPattern(value, u"%.7f", 0, 0, separator);
    if (value >= 0)
        text.prepend(QLatin1Char('+'));
    text = axis + QLatin1Char('=') + text;
    // A label with an exponent is never cut, since losing its end would change the power of ten.
    return exponent ? text : text.left(width);
}

QFont ReadoutFont(const QFont &panelFont, bool serif)
{
    // resolve() fills what the serif font leaves open from the panel's font; the size is then set
    // to 8 points for both kinds.
    QFont f = serif ? QFont(QStringLiteral("MS Serif")).resolve(panelFont) : panelFont;
    f.setPointSize(8);
    return f;
}

// Finds how wide two columns of readouts must be in this font, and how far the second must move,
// given the left edges first and second. The sample texts stand for the widest labels, with their
// digits replaced by the widest of the font.
TReadoutColumns ReadoutColumns(const QFont &font, int first, int second)
{
    constexpr int designed = 51, gap = 4;
    const QFontMetrics fm(font);
    int widest = 0;
    // A world coordinate with its exponent or cut to ten characters, and a pixel of any size.
    for (const char *text : {"x=+0.00E-000", "x=-0.00E-000", "x=+0.00000", "x=+0,00000", "y=+0.00E-000",
                             "y=-0.00E-000", "y=+0.00000", "y=+0,00000", "i=-0000000000", "j=-0000000000"})
        widest = std::max(widest, fm.horizontalAdvance(WidestDigitsText(fm, QLatin1String(text))));
    TReadoutColumns c;
    c.Width = std::max(designed, widest);
    // The design kept while its width is enough; wider, the columns stand apart.
    if (c.Width > designed)
        c.Shift = std::max(c.Width - designed, first + c.Width + gap - second);
    // The room gained must hold both the move of the second column and its own widening: 14 + 9 =
    // 23 in that case.
    c.Grow = c.Shift + c.Width - designed;
    return c;
}

bool TranslucencyGroupShown(bool translucide, bool filled, bool pictureWithSource)
{
    return options().AntiAliasingOn && translucide && (filled || pictureWithSource);
}

// Counts the angle in quarter turns and accepts a distance of less than 1e-10 from a whole number,
// so an angle computed from pi still qualifies. Zero and negative multiples count too.
bool IsRightAngleMultiple(double teta)
{
    const double q = teta * 2 / M_PI;
    return std::fabs(std::round(q) - q) < 1e-10;
}

// Maps xMin to pixel 0 and xMax to pixel w - 1, hence the w - 1: with w 101 and a domain of 0 to
// 10, 5 falls on pixel 50. A domain of no width gives 0 instead of a division by zero.
int WorldToPixelX(double x, double xMin, double xMax, int w)
{
    if (xMax == xMin)
        return 0;
    return int(std::lround((x - xMin) * (w - 1) / (xMax - xMin)));
}

// As WorldToPixelX, but measured down from yMax, because pixel rows grow downwards.
int WorldToPixelY(double y, double yMin, double yMax, int h)
{
    if (yMax == yMin)
        return 0;
    return int(std::lround((yMax - y) * (h - 1) / (yMax - yMin)));
}

} // namespace panelrules

// ---------------------------------------------------------------- the panel

namespace {

const QString DegreeUnit = QString(QChar(0xB0));

// A null picture gives an empty icon, so callers may pass the result of value() on a list that is
// too short.
QIcon panelIconOf(const QImage &image)
{
    return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

// The small cross of the title bar (10 x 10, transparent around it).
QImage moveCrossPicture()
{
    QImage img(10, 10, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setPen(QColor(255, 255, 255));
    p.drawLine(4, 0, 4, 9);
    p.drawLine(0, 4, 9, 4);
    // The black cross lies one pixel to the right of and below the white one, which gives a relief
    // that shows on light and dark parts of the gradient.
    p.setPen(QColor(0, 0, 0));
    p.drawLine(5, 1, 5, 9);
    p.drawLine(1, 5, 9, 5);
    return img;
}

// The check mark of "Appliquer".
QImage validatePicture()
{
    QImage img(16, 16, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    QPen pen(QColor(0, 128, 0));
    pen.setWidth(3);
    p.setPen(pen);
    p.drawLine(2, 8, 6, 12);
    p.drawLine(6, 12, 13, 3);
    return img;
}

// The hints of the 16 basic patterns.
const char *const BrushStyleHints[16] = {
    "Pas de remplissage", "100%",          "Lignes horizontales", "Lignes verticales",
    "Grille",             "Diagonales",    "Diagonales",          "Grille diagonale",
    "Carrés vides",       "Carrés pleins", "Cercles vides",       "Cercles pleins",
    "Triangles vides",    "Triangles pleins", "Triangles vides",  "Triangles pleins"};

// The drawing modes: caption and whether the list shows them.
struct TCopyModeRow {
    const char *Caption;
    // False for modes that are kept in the menu but hidden.
    bool Shown;
};
// The row number is the mode's value: MakeCopyModeSubmenu passes it on with the item and
// ShowCopyModeItems looks the row up by the item's tag. Rows must therefore keep their places, the
// hidden ones included.
const TCopyModeRow CopyModeRows[16] = {
    {"opaque", true},           {"transparent", true},  {"inverse", true},
    {"cmMergeCopy", false},     {"cmMergePaint", false}, {"cmNotSrcErase", false},
    {"cmPatCopy", false},       {"cmPatInvert", false},  {"cmPatPaint", false},
    {"cmSrcErase", false},      {"inverse, transparent", true}, {"cmSrcPaint", false},
    {"nuances de gris", true},  {"nuances de gris, transparent", true},
    {"nuances de gris, inverse", true}, {"nuances de gris, inverse, transparent", true}};

constexpr int PatternSide = 16;

} // namespace

// Takes the apply mode from the option as it is now and leaves the edits disarmed until Popup. The
// mouse handlers let a drag of the title bar go on when the events reach the popup window itself.
TEditorPanel::TEditorPanel(IPanelOwner *owner)
    : TPopupWindow(owner ? owner->PanelOwnerWidget() : nullptr), FOwner(owner)
{
    FApplyMode = FUseFocus();
    FPopupParent = nullptr;
    FIsAChild = false;
    FBItemAppliquerEnabled = false;
    FProportional = true;
    FEditsArmed = false;
    FMoving = false;
    OnPopupMouseMove = [this](TPopupWindow *, Qt::KeyboardModifiers, int x, int y) {
        // The panel is passed as the sender so that its own coordinates are turned into screen
        // coordinates.
        MovingShapeMouseMove(this, QPoint(x, y));
    };
    OnPopupMouseUp = [this](TPopupWindow *, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
        MovingShapeMouseUp();
    };
    // The panel shows the owner's colour list: it is made afresh from the palette.
    if (FOwner)
        FOwner->PanelMakeTToolBarColors();
}

TEditorPanel::~TEditorPanel()
{
    // CloseUp already gives the lists back, so this is for a panel destroyed without it; otherwise
    // the owner would keep a pointer to a dead client.
    if (!closedUp_ && FOwner && FOwner->PanelListClient() == this)
        FOwner->SetPanelListClient(nullptr);
}

bool TEditorPanel::FUseFocus()
{
    return options().DRAGGINGMODE == 1;
}

// Fills the panel from its object and then shows it. The close handler is set on each call because
// CloseUp clears it.
void TEditorPanel::Popup(QPoint p)
{
    // PrepareForObject writes into the edits; while this flag is down RunEditChange ignores those
    // changes, so that filling the panel does not edit the object.
    FEditsReady = false;
    PrepareForObject();
    FEditsReady = true;
    FEditsArmed = true;
    if (FApplyMode && TBItemAppliquer)
        TBItemAppliquer->setEnabled(FBItemAppliquerEnabled);
    OnCloseUp = [this](TPopupWindow *sender, bool b) { CloseUp(sender, b); };
    TPopupWindow::Popup(p);
}

// ---------------------------------------------------------------- apply mode

void TEditorPanel::SetBItemAppliquerEnabled(bool value)
{
    // The state is stored even when there is no button yet, and Popup puts it on the button later.
    FBItemAppliquerEnabled = value;
    if (TBItemAppliquer)
        TBItemAppliquer->setEnabled(value);
}

// In apply mode an enabled button means that the copy holds edits not yet in the object; CloseUp
// decides by this. Outside apply mode MakeApplyToolBar makes no button, so the answer is false.
bool TEditorPanel::ApplyItemEnabled() const
{
    return TBItemAppliquer && TBItemAppliquer->isEnabled();
}

// A child panel reports its pending state to the parent, whose own button must agree with it.
void TEditorPanel::SyncParentApplyItem()
{
    if (FPopupParent)
        FPopupParent->SetBItemAppliquerEnabled(ApplyItemEnabled());
}

// Records that the copy now differs from the object by enabling the button, here and on the
// parent. Outside apply mode there is nothing to hold back.
void TEditorPanel::GeometryChanged()
{
    if (!FApplyMode)
        return;
    if (TBItemAppliquer)
        TBItemAppliquer->setEnabled(true);
    SyncParentApplyItem();
}

// Runs another panel as a child: it learns its parent and the pending state before it is shown,
// ten pixels to the right and below.
void TEditorPanel::OpenChildPanel(TEditorPanel *child)
{
    if (!child)
        return;
    child->FPopupParent = this;
    child->FIsAChild = true;
    child->FBItemAppliquerEnabled = ApplyItemEnabled();
    // This panel may be destroyed while the child is open, so it is checked before its members are
    // touched again.
    QPointer<TEditorPanel> self(this);
    child->Popup(geometry().topLeft() + QPoint(10, 10));
    if (!self)
        return;
    // The child wrote its state into FBItemAppliquerEnabled when it closed.
    SetBItemAppliquerEnabled(FBItemAppliquerEnabled);
}

// Keeps both ratios of the frame for proportional edits: 200 by 100 gives 2 and 0.5. A side of
// zero leaves the ratio it would divide as it was.
void TEditorPanel::KeepFrameRatios(int w, int h)
{
    if (h != 0)
        FRatioWH = double(w) / h;
    if (w != 0)
        FRatioHW = double(h) / w;
}

void TEditorPanel::RedrawOwner()
{
    if (FOwner)
        FOwner->PanelRedrawFromCache(FRefillOnRedraw);
}

// Brings the edits into the picture. The copy has to be committed before the owner redraws, or the
// old object would be drawn; the button goes off last, here and on the parent, as nothing is
// pending any more.
void TEditorPanel::FGraphiquesParentUpdate()
{
    if (FApplyMode)
        CommitCopy();
    RedrawOwner();
    AfterOwnerRedraw();
    if (FApplyMode) {
        // The redraw wiped the outline: it is drawn anew where the copy stands.
        RedrawCopyOutline();
        if (TBItemAppliquer)
            TBItemAppliquer->setEnabled(false);
        SyncParentApplyItem();
    }
}

void TEditorPanel::RedrawCopyOutline()
{
    // The record of the old outline is dropped first, because the redraw has already removed it
    // from the screen and it must not be treated as still standing there.
    ForgetCopyOutline();
    DrawCopyOutline();
    if (FOwner)
        FOwner->PanelRepaintScreen();
}

// Called after an edit. Without apply mode the object is redrawn at once; with it only the outline
// of the copy follows, and the object waits for the button or the closing of the panel.
void TEditorPanel::FCopyObjectUpdate()
{
    if (!FApplyMode) {
        FGraphiquesParentUpdate();
        return;
    }
    if (!FOwner)
        return;
    DrawCopyOutline();
    FOwner->PanelRepaintScreen();
}

void TEditorPanel::TBItemAppliquerClick()
{
    FGraphiquesParentUpdate();
}

// Ends the panel in apply mode by one of two ways: pending edits are committed, or an outline left
// on the screen is taken off. Then the shared lists are given back and the base class closes the
// window.
void TEditorPanel::CloseUp(TPopupWindow *sender, bool b)
{
    (void)sender;
    if (FApplyMode) {
        // The button doubles as the mark of pending edits, so it is read before anything below
        // switches it off.
        if (ApplyItemEnabled()) {
            CommitCopy();
            if (FIsAChild) {
                // A child redraws at once and switches its button off, so that the sync below
                // tells the parent that nothing is pending. The top panel does not redraw here and
                // only marks the object as changed.
                RedrawOwner();
                if (TBItemAppliquer)
                    TBItemAppliquer->setEnabled(false);
            } else {
                SetObjectPopupChanged();
            }
            ForgetCopyOutline();
        } else if (CopyOutlineShown()) {
            // Drawn once more, the inverted outline leaves the screen (a panel of its own too:
            // after "Appliquer" nothing else redraws the screen).
            EraseCopyOutline();
            ForgetCopyOutline();
            if (FOwner)
                FOwner->PanelRepaintScreen();
        }
        SyncParentApplyItem();
    }
    if (FOwner && FOwner->PanelListClient() == this)
        FOwner->SetPanelListClient(nullptr);
    // Tells the destructor that the lists are already given back, so it does not turn to the owner
    // again.
    closedUp_ = true;
    OnCloseUp = nullptr;
    TPopupWindow::DoCloseUp(b);
}

// ---------------------------------------------------------------- frame and title bar

void TEditorPanel::BuildFrame(int width, int height)
{
    // The back panel fills the whole window, and the title strip, its cross and the line under it
    // are laid out inside its border. This must run before MakeTextMemo and MakeResizeGrip, which
    // need BackPanel.
    setFixedSize(width, height);
    setFrameStyle(QFrame::NoFrame);
    setLineWidth(0);
    auto *back = new QFrame(this);
    back->setObjectName(QStringLiteral("BackPanel"));
    back->setFrameStyle(QFrame::Panel | QFrame::Raised);
    back->setLineWidth(1);
    back->setGeometry(0, 0, width, height);
    back->setAutoFillBackground(true);
    BackPanel = back;
    // The mouse on the back panel, the strip and the cross reaches the drag code only through
    // eventFilter, so each of them needs this filter.
    BackPanel->installEventFilter(this);

    const int inner = back->contentsRect().width();
    MovingShape = new TGradientShape(BackPanel);
    MovingShape->setObjectName(QStringLiteral("MovingShape"));
    MovingShape->setGeometry(back->contentsRect().left(), back->contentsRect().top(), inner, 14);
    MovingShape->SetSteps(100);
    MovingShape->SetStyle(TGradientShape::grHorizontal);
    // From the active caption's colour to its gradient end; this platform has no such end
    // colour, and one that is not bright enough gives way to the start lightened by 40 %.
    const QPalette pal = palette();
    const QColor start = pal.color(QPalette::Active, QPalette::Highlight);
    QColor end = pal.color(QPalette::Active, QPalette::Highlight);
    const int startBright = start.red() + start.green() + start.blue();
    const int endBright = end.red() + end.green() + end.blue();
    // Both colours come from the same palette entry, so the test holds for every start but black,
    // whose sum is 0. A start of (0, 120, 215) gives an end of (102, 174, 231); a black one keeps
    // a black end.
    if (endBright < int(std::lround(startBright * 1.4)))
        end = QColor(start.red() + (255 - start.red()) * 40 / 100, start.green() + (255 - start.green()) * 40 / 100,
                     start.blue() + (255 - start.blue()) * 40 / 100);
    MovingShape->SetStartColor(start);
    MovingShape->SetEndColor(end);
    MovingShape->setCursor(Qt::SizeAllCursor);
    MovingShape->installEventFilter(this);

    MovingImage = new QLabel(BackPanel);
    MovingImage->setObjectName(QStringLiteral("MovingImage"));
    MovingImage->setPixmap(QPixmap::fromImage(moveCrossPicture()));
    MovingImage->setGeometry(MovingShape->x() + (MovingShape->width() - 10) / 2,
                             MovingShape->y() + (MovingShape->height() - 10) / 2, 10, 10);
    MovingImage->setCursor(Qt::SizeAllCursor);
    MovingImage->installEventFilter(this);

    auto *bevel = new QFrame(BackPanel);
    bevel->setObjectName(QStringLiteral("MovingBevel"));
    bevel->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    bevel->setGeometry(MovingShape->x(), MovingShape->y() + MovingShape->height(), MovingShape->width(), 2);
    MovingBevel = bevel;
}

// Starts a drag of the window with the left button; another button ends the one in progress. The
// origin is kept in screen coordinates, because the widget under the mouse moves along with the
// window.
void TEditorPanel::MovingShapeMouseDown(QObject *sender, Qt::MouseButton button, QPoint pos)
{
    FMoving = false;
    if (button != Qt::LeftButton)
        return;
    FMoving = true;
    if (sender == MovingShape || sender == MovingImage)
        FMouseOrigin = static_cast<QWidget *>(sender)->mapToGlobal(pos);
}

void TEditorPanel::MovingShapeMouseMove(QObject *sender, QPoint pos)
{
    if (!FMoving)
        return;
    auto *w = qobject_cast<QWidget *>(sender);
    const QPoint p = w ? w->mapToGlobal(pos) : pos;
    // The window moves by the way the mouse went since the last event: from (500, 300) to (503,
    // 298) it shifts by 3 and -2. The origin then follows, so the steps do not add up twice.
    move(p.x() + x() - FMouseOrigin.x(), p.y() + y() - FMouseOrigin.y());
    FMouseOrigin = p;
}

void TEditorPanel::MovingShapeMouseUp()
{
    FMoving = false;
}

void TEditorPanel::BackPanelMouseDown(QPoint pos)
{
    // A press below the title strip cannot belong to a drag.
    if (MovingShape && pos.y() > MovingShape->y() + MovingShape->height())
        FMoving = false;
}

void TEditorPanel::MakeApplyToolBar(const QString &hint)
{
    // Without apply mode there is neither toolbar nor button, which is why the other methods test
    // both pointers before use.
    if (!FApplyMode)
        return;
    TBToolBarAppliquer = new QToolBar(BackPanel ? BackPanel : this);
    TBToolBarAppliquer->setObjectName(QStringLiteral("TBToolBarAppliquer"));
    TBToolBarAppliquer->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    TBToolBarAppliquer->setIconSize(QSize(16, 16));
    TBItemAppliquer = TBToolBarAppliquer->addAction(panelIconOf(validatePicture()), QStringLiteral("Appliquer"));
    TBItemAppliquer->setObjectName(QStringLiteral("TBItemAppliquer"));
    TBItemAppliquer->setToolTip(hint);
    TBItemAppliquer->setStatusTip(hint);
    // Nothing is pending at first; Popup may enable it from the state a parent handed over.
    TBItemAppliquer->setEnabled(false);
    connect(TBItemAppliquer, &QAction::triggered, this, [this] { TBItemAppliquerClick(); });
}

void TEditorPanel::PlaceApplyToolBar(int top)
{
    if (!TBToolBarAppliquer)
        return;
    // The size is settled first, then the bar is centred in the panel at its preferred width.
    TBToolBarAppliquer->adjustSize();
    const int w = TBToolBarAppliquer->sizeHint().width();
    const int panel = BackPanel ? BackPanel->width() : width();
    TBToolBarAppliquer->setGeometry((panel - w) / 2, top, w, TBToolBarAppliquer->sizeHint().height());
    TBToolBarAppliquer->show();
}

int TEditorPanel::ApplyToolBarHeight() const
{
    return TBToolBarAppliquer ? TBToolBarAppliquer->sizeHint().height() : 0;
}

// ---------------------------------------------------------------- edits

QLineEdit *TEditorPanel::MakeEdit(const QString &name, int left, int top, int w, int h)
{
    auto *e = new QLineEdit(BackPanel ? BackPanel : this);
    e->setObjectName(name);
    e->setGeometry(left, top, w, h);
    e->setFrame(true);
    e->setTextMargins(0, 0, 0, 0);
    return e;
}

// The arrows stand against the right edge of the edit in either case, but when attached is false
// they get no edit to drive and the caller has to connect them.
TUpDown *TEditorPanel::MakeUpDown(QLineEdit *edit, int min, int max, bool attached)
{
    auto *u = new TUpDown(attached ? edit : nullptr, min, max, BackPanel ? BackPanel : this);
    if (edit)
        u->setGeometry(edit->x() + edit->width(), edit->y(), 15, edit->height());
    if (attached && edit)
        u->SetPosition(0, true);
    return u;
}

QPlainTextEdit *TEditorPanel::MakeTextMemo(int width, std::function<void()> onChange)
{
    auto *memo = new QPlainTextEdit(BackPanel);
    memo->setObjectName(QStringLiteral("EditTextObjectValue"));
    // The top of 17 is the first free row under the title: 1 for the border, 14 for the strip and
    // 2 for the line below it.
    memo->setGeometry(2, 17, width, 77);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->installEventFilter(this);
    KeepStoredText(memo);
    connect(memo, &QPlainTextEdit::textChanged, this, std::move(onChange));
    return memo;
}

QLabel *TEditorPanel::MakeResizeGrip(const QPixmap &picture)
{
    auto *grip = new QLabel(BackPanel);
    grip->setObjectName(QStringLiteral("ImageResizing"));
    grip->setPixmap(picture);
    // Sits in the lower right corner of the back panel, so BuildFrame must have given that its
    // final size.
    grip->setGeometry(BackPanel->width() - 12, BackPanel->height() - 12, 12, 12);
    grip->setCursor(Qt::SizeFDiagCursor);
    grip->installEventFilter(this);
    return grip;
}

QLabel *TEditorPanel::MakeLabel(const QString &name, int left, int top, int w, int h, const QString &text)
{
    auto *l = new QLabel(text, BackPanel ? BackPanel : this);
    l->setObjectName(name);
    l->setGeometry(left, top, w, h);
    l->setFont(panelrules::ReadoutFont(l->font(), false));
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor(128, 128, 128));
    l->setPalette(p);
    return l;
}

// Registers the edit twice over: its record lets eventFilter judge the keys before the edit gets
// them, and the signal runs onChange after the text has changed, also when it was pasted.
void TEditorPanel::InstallIntegerEdit(QLineEdit *edit, bool signsAllowed, std::function<void()> onChange)
{
    if (!edit)
        return;
    TEditFilter f;
    f.Edit = edit;
    f.Suffixed = false;
    f.Signs = signsAllowed;
    f.OnChange = onChange;
    editFilters_.append(f);
    edit->installEventFilter(this);
    connect(edit, &QLineEdit::textChanged, this, [this, onChange] { RunEditChange(onChange); });
}

// As InstallIntegerEdit, for a number followed by a unit. The Up and Down keys go to onStep, with
// true for up, instead of to the edit.
void TEditorPanel::InstallSuffixEdit(QLineEdit *edit, const QString &unit, bool signsAllowed,
                                     std::function<void()> onChange, std::function<void(bool)> onStep)
{
    if (!edit)
        return;
    TEditFilter f;
    f.Edit = edit;
    f.Suffixed = true;
    f.Signs = signsAllowed;
    f.Unit = unit;
    f.OnChange = onChange;
    f.OnStep = onStep;
    editFilters_.append(f);
    edit->installEventFilter(this);
    connect(edit, &QLineEdit::textChanged, this, [this, onChange] { RunEditChange(onChange); });
}

// Runs an edit's handler with the others held off, since a handler may write into edits and each
// write would come back here. Changes made while the panel is being filled are ignored too.
void TEditorPanel::RunEditChange(const std::function<void()> &onChange)
{
    if (!onChange || !FEditsArmed || !FEditsReady)
        return;
    FEditsArmed = false;
    QPointer<TEditorPanel> self(this);
    onChange();
    // The handler can show a message or redraw the owner, and the panel may be gone when it
    // returns.
    if (self)
        FEditsArmed = true;
}

// Shows the error message itself when the text does not read, so a caller only has to stop on
// false; value is then unchanged.
bool TEditorPanel::ReadIntegerEdit(QLineEdit *edit, int &value)
{
    if (!edit)
        return false;
    if (panelrules::ReadIntegerText(edit->text(), value))
        return true;
    dialogs().ShowMessage(panelrules::IntegerErrorMessage(edit->text()), QString());
    return false;
}

void TEditorPanel::ShowUnitText(QLineEdit *edit, double v, const QString &unit)
{
    if (!edit)
        return;
    const QString text = panelrules::UnitText(v, unit);
    WriteEditSilently(edit, text);
    // Puts the cursor between the number and the blank, where SuffixKeyAccepted takes digits:
    // position 2 in "45 °".
    edit->setCursorPosition(std::max(0, panelrules::SuffixPosition(text, unit) - 1));
}

// The edit shows degrees while FAngle is in radians, so the old value is converted for the
// comparison and the new one back. FAngle is updated in any case; the result only tells whether it
// is worth a redraw.
bool TEditorPanel::ReadAngleEdit(QLineEdit *edit)
{
    const panelrules::TAngleRead r = panelrules::ReadAngleText(edit->text(), FAngle * 180 / std::numbers::pi);
    if (r.rewrite)
        ShowUnitText(edit, r.value, QStringLiteral("°"));
    FAngle = r.value * std::numbers::pi / 180;
    return r.changed;
}

// The edit holds the total shift, while move wants the step since the last reading: with 5 read
// before, typing 12 moves by 7. An unchanged total does nothing, so the button is not enabled for
// it.
void TEditorPanel::MoveEditChanged(bool x, int v, const std::function<void(int)> &move)
{
    int &last = x ? FLastDX : FLastDY;
    if (v == last)
        return;
    GeometryChanged();
    move(v - last);
    last = v;
    WriteLabels();
    FCopyObjectUpdate();
}

void TEditorPanel::WriteEditSilently(QLineEdit *edit, const QString &text)
{
    if (!edit)
        return;
    const bool armed = FEditsArmed;
    FEditsArmed = false;
    edit->setText(text);
    // The former state is restored, not simply true: called from within a handler, the edits must
    // stay disarmed until RunEditChange ends.
    FEditsArmed = armed;
}

const TEditorPanel::TEditFilter *TEditorPanel::filterOf(QObject *watched) const
{
    for (const TEditFilter &f : editFilters_)
        if (f.Edit == watched)
            return &f;
    return nullptr;
}

// Decides on a key before the edit sees it: true swallows it, false lets it through. Integer edits
// are judged by the character alone, edits with a unit also by the place of the unit.
bool TEditorPanel::EditKeyEvent(const TEditFilter &f, QKeyEvent *k)
{
    QLineEdit *edit = f.Edit;
    const int key = k->key();
    // With a selection the typed character replaces it, so its start counts as the insertion
    // point, wherever the cursor stands.
    const int selStart = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    const int selLength = edit->hasSelectedText() ? int(edit->selectedText().size()) : 0;
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // Copy, paste and the other shortcuts of the edit pass.
    if (k->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        return false;
    if (enter) {
        if (FApplyMode) {
            QPointer<TEditorPanel> self(this);
            // The handler runs once more, so that the copy holds what the edit shows before
            // EditEnter applies it.
            RunEditChange(f.OnChange);
            if (self)
                EditEnter(edit);
        }
        return true; // Enter itself never reaches the edit
    }
    if (!f.Suffixed) {
        const QString text = k->text();
        // Keys without a character and the editing and moving keys pass; what remains is a
        // character for IntegerKeyAccepted.
        if (text.isEmpty() || key == Qt::Key_Backspace || key == Qt::Key_Delete || key == Qt::Key_Left
            || key == Qt::Key_Right || key == Qt::Key_Home || key == Qt::Key_End || key == Qt::Key_Up
            || key == Qt::Key_Down)
            return false;
        return !panelrules::IntegerKeyAccepted(text.at(0), selStart, f.Signs);
    }
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        // The arrows are swallowed even when no step handler is set.
        if (f.OnStep)
            f.OnStep(key == Qt::Key_Up);
        return true;
    }
    const int suffix = panelrules::SuffixPosition(edit->text(), f.Unit);
    if (!panelrules::SuffixKeyDownAccepted(key, selStart, selLength, suffix))
        return true;
    // Arrows and Backspace that would leave the text are dropped.
    if ((key == Qt::Key_Left || key == Qt::Key_Backspace) && selStart == 0 && selLength == 0)
        return true;
    if (key == Qt::Key_Right && selStart >= edit->text().size())
        return true;
    const QString text = k->text();
    if (text.isEmpty() || key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Delete)
        return false;
    // Backspace is handed on as character 8, the form the rule expects, whatever text the key
    // event carries.
    const QChar c = key == Qt::Key_Backspace ? QChar(8) : text.at(0);
    return !panelrules::SuffixKeyAccepted(c, selStart, suffix, f.Signs);
}

// Enter does the same as the button; EditKeyEvent calls this only in apply mode.
void TEditorPanel::EditEnter(QLineEdit *edit)
{
    (void)edit;
    TBItemAppliquerClick();
}

// Receives the events of the watched widgets. Keys go to the rules of the edit they are meant for,
// mouse events of the title and the back panel to the drag of the window, and the rest to the base
// class.
bool TEditorPanel::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress) {
        if (const TEditFilter *f = filterOf(watched)) {
            // A copy is taken because the handler may destroy the panel, and the list of filters
            // with it, while the record is still in use.
            const TEditFilter copy = *f;
            if (EditKeyEvent(copy, static_cast<QKeyEvent *>(event))) {
                event->accept();
                return true;
            }
        }
        return TPopupWindow::eventFilter(watched, event);
    }
    const bool title = watched == MovingShape || watched == MovingImage;
    const bool back = watched == BackPanel;
    if ((title || back)
        && (type == QEvent::MouseButtonPress || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease)) {
        auto *m = static_cast<QMouseEvent *>(event);
        const QPoint pos = m->position().toPoint();
        if (type == QEvent::MouseButtonPress) {
            if (title)
                MovingShapeMouseDown(watched, m->button(), pos);
            else
                BackPanelMouseDown(pos);
        } else if (type == QEvent::MouseMove) {
            MovingShapeMouseMove(watched, pos);
        } else {
            MovingShapeMouseUp();
        }
        // Events of the title end here. Those of the back panel are passed on, as they only
        // accompany a drag.
        return title;
    }
    return TPopupWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------- shared lists

QString TEditorPanel::CurrentSubmenuName() const
{
    return FCurrentSubmenu ? FCurrentSubmenu->objectName() : QString();
}

// The colour and thickness lists belong to the owner and are shared, so the panel about to show
// one must first name itself as their client. CloseUp and the destructor undo this.
void TEditorPanel::TakeListClicks()
{
    if (FOwner)
        FOwner->SetPanelListClient(this);
}

// Prepares the owner's colour list for this submenu: marks the swatch of the current colour and
// puts its picture on the submenu. The submenu is remembered first, since the list is shared and a
// click does not tell which entry opened it.
void TEditorPanel::TBToolBarColorsBeforePopup(QMenu *item, TColor color)
{
    FCurrentSubmenu = item;
    if (!FOwner || !item)
        return;
    TakeListClicks();
    TColorPaletteMenu *palette = FOwner->PanelColorPalette();
    if (!palette)
        return;
    const int match = palette->TBToolBarColorsBeforePopup(item->menuAction(), color, false, false);
    QList<QImage> &images = FOwner->PanelColorImages();
    if (match >= 0 && match < images.size()) {
        item->setIcon(panelIconOf(images.at(match)));
        SetItemImageIndex(item->menuAction(), match);
        return;
    }
    // A colour of no swatch gets one of its own in the owner's pictures.
    images.append(ColorsContainer().GetColorBitmap(ColorToRGBValue(color)));
    item->setIcon(panelIconOf(images.constLast()));
    SetItemImageIndex(item->menuAction(), int(images.size() - 1));
}

void TEditorPanel::TBToolBarEpaisseursBeforePopup(QMenu *item, int width)
{
    FCurrentSubmenu = item;
    if (!FOwner)
        return;
    TakeListClicks();
    if (QMenu *list = FOwner->PanelThicknessMenu()) {
        const QList<QAction *> actions = list->actions();
        for (int i = 0; i < actions.size(); ++i)
            if (ItemImageIndex(actions[i]) >= 0) {
                actions[i]->setCheckable(true);
                // The place in the list gives the thickness: a width of 3 checks the third action.
                // Actions without a picture are left alone.
                actions[i]->setChecked(i == width - 1);
            }
    }
}

namespace {

// Checks the item whose tag equals value and unchecks the others. Items without a picture number
// are not part of the choice.
void markOwnList(QMenu *menu, int value)
{
    if (!menu)
        return;
    for (QAction *a : menu->actions())
        if (ItemImageIndex(a) >= 0) {
            a->setCheckable(true);
            a->setChecked(ItemTag(a) == value);
        }
}

} // namespace

void TEditorPanel::TBToolBarPenStyleBeforePopup(QMenu *item, int style)
{
    markOwnList(item, style);
    FCurrentSubmenu = item;
}

void TEditorPanel::TBToolBarDashCapBeforePopup(QMenu *item, int cap)
{
    markOwnList(item, cap);
    FCurrentSubmenu = item;
}

// Goes by the tag of the item and skips only separators, unlike markOwnList, which asks for a
// picture number.
void TEditorPanel::TBToolBarCopyModeBeforePopup(QMenu *item, int mode)
{
    if (item)
        for (QAction *a : item->actions())
            if (!a->isSeparator()) {
                a->setCheckable(true);
                a->setChecked(ItemTag(a) == mode);
            }
    FCurrentSubmenu = item;
}

// True for a fill that none of the 16 basic patterns can show: a gradient, a picture, a texture,
// or a pattern numbered 16 and up. The last item of the list stands for these.
bool TEditorPanel::SpecialFill(const TPanelFillPreview &fill)
{
    return fill.BkgStyle == bksGradient || fill.BkgStyle == bksBitMap || fill.BkgStyle == bksTexture
           || (fill.BkgStyle == bksColor && fill.BrushStyle >= 16);
}

// Refreshes the shared pattern list for one fill: new pictures, one checked item, and the same
// picture on the submenu. The pictures come first because MakeBrushStyleList puts them on the
// items it creates.
void TEditorPanel::TBToolBarBrushStyleBeforePopup(QMenu *item, const TPanelFillPreview &fill)
{
    MakeImageListBrushStyle(fill);
    if (!TBSubmenuItemBrushStyle)
        MakeBrushStyleList();
    // The list holds 16 patterns and then the preview of the special fill, so this is 16: both the
    // number of the last picture and the limit for the plain ones.
    const int last = int(TBImageListBrushStyle.size()) - 1;
    const bool plain = fill.BkgStyle == bksClear || fill.BkgStyle == bksColor;
    const int styleIndex = BrushStyleToIndex(fill.BrushStyle);
    const QList<QAction *> actions = TBSubmenuItemBrushStyle->actions();
    QAction *lastItem = nullptr;
    for (QAction *a : actions)
        if (!a->isSeparator())
            lastItem = a;
    for (QAction *a : actions) {
        if (a->isSeparator())
            continue;
        a->setCheckable(true);
        if (a == lastItem) {
            const bool special = SpecialFill(fill);
            a->setIcon(panelIconOf(TBImageListBrushStyle.value(last)));
            a->setChecked(special);
            if (special && item) {
                item->setIcon(panelIconOf(TBImageListBrushStyle.value(last)));
                SetItemImageIndex(item->menuAction(), last);
            }
            continue;
        }
        const int index = ItemImageIndex(a);
        // Guards the access to the pictures below and keeps the preview for the last item alone.
        if (index < 0 || index >= last)
            continue;
        a->setIcon(panelIconOf(TBImageListBrushStyle.at(index)));
        const bool checked = plain && index == styleIndex;
        a->setChecked(checked);
        if (checked && item) {
            item->setIcon(panelIconOf(TBImageListBrushStyle.at(index)));
            SetItemImageIndex(item->menuAction(), index);
        }
    }
    FCurrentSubmenu = item;
}

// An item without a picture number is no swatch and gives 0.
TColor TEditorPanel::ItemColor(const QAction *item)
{
    if (!item || ItemImageIndex(item) < 0)
        return 0;
    return TColorPaletteMenu::ItemColor(item);
}

int TEditorPanel::ItemValue(const QAction *item)
{
    // Returns -1 because 0 is a real value, the first style or mode of a list.
    if (!item || ItemImageIndex(item) < 0)
        return -1;
    return ItemTag(item);
}

// ---------------------------------------------------------------- pictures

QStringList TEditorPanel::ScalableFontFamilies()
{
    const TMyFontList &list = SystemFontList();
    QStringList names;
    for (int i = 0; i < list.Count(); ++i)
        if (list.IsTrueType(list.Name(i)))
            names.append(list.Name(i));
    // A family listed more than once would show up repeatedly in the choice.
    names.removeDuplicates();
    return names;
}

// Paints the gradient of a fill into a small picture the same way a real fill is computed: a
// frame, the box the gradient covers, then the bands. Where there is no box or no memory for the
// bands the swatch stays white.
QImage TEditorPanel::GradientPreview(const TPanelFillPreview &fill, QSize size)
{
    QImage swatch(size, QImage::Format_RGB32);
    swatch.fill(Qt::white);
    TGradientFill g;
    g.Style = fill.GradStyle;
    g.ColorType = fill.GradColorType;
    g.Start = fill.GradStartColor;
    g.End = fill.GradEndColor;
    g.Sup1 = fill.GradSup1Color;
    g.Sup2 = fill.GradSup2Color;
    TDRect r;
    r.Left = 0;
    r.Top = 0;
    // The frame runs from the first to the last pixel, so 16 pixels give an edge of 15 and a
    // centre of 7.5.
    r.Right = size.width() - 1;
    r.Bottom = size.height() - 1;
    const TFillFrame frame(r);
    TDPoint centre;
    centre.X = (r.Left + r.Right) / 2;
    centre.Y = (r.Top + r.Bottom) / 2;
    const TFillBox box = GradientFillBox(g, frame, 0, centre, size.width(), size.height(), nullptr);
    if (box.Empty())
        return swatch;
    QImage bands = NewFillPicture(box.Width, box.Height);
    if (bands.isNull())
        return swatch;
    bands.fill(0xFFFFFFFFu);
    PaintGradientBands(bands, g, frame, 0, centre, box, {});
    QPainter p(&swatch);
    // The bands have the size of the box, not of the swatch, and are placed at its origin.
    p.drawImage(QPoint(box.Origin.X, box.Origin.Y), bands);
    return swatch;
}

// Rebuilds all 17 pictures: the 16 basic patterns under their own numbers, then one preview of the
// given fill. The code that shows the list relies on this order and count.
void TEditorPanel::MakeImageListBrushStyle(const TPanelFillPreview &fill)
{
    TBImageListBrushStyle.clear();
    for (int k = 0; k < 16; ++k) {
        QImage img(PatternSide, PatternSide, QImage::Format_ARGB32);
        img.fill(Qt::transparent);
        const QImage pattern = MakePatternBitmap(k, clBlack, clWhite, 1, 1);
        if (!pattern.isNull()) {
            // Black lines become grey, white goes transparent.
            for (int y = 0; y < PatternSide; ++y)
                for (int x = 0; x < PatternSide; ++x) {
                    // The remainders repeat a pattern that is smaller than the 16 by 16 icon.
                    const QRgb c = pattern.pixel(x % pattern.width(), y % pattern.height());
                    if (qRed(c) < 128)
                        img.setPixel(x, y, qRgb(128, 128, 128));
                }
        }
        QPainter p(&img);
        p.setPen(QColor(128, 128, 128));
        // The one-pixel pen draws a rectangle one pixel larger than its size, so 15 puts the
        // border on the last row and column.
        p.drawRect(0, 0, PatternSide - 1, PatternSide - 1);
        TBImageListBrushStyle.append(img);
    }
    // The seventeenth picture: the fill's own picture or texture scaled down, a higher pattern
    // tiled, or else the gradient. The last case also covers plain fills and a picture fill whose
    // picture is null.
    QImage other(PatternSide, PatternSide, QImage::Format_RGB32);
    other.fill(Qt::white);
    if (fill.BkgStyle == bksBitMap && !fill.BrushBitMap.isNull()) {
        other = fill.BrushBitMap.scaled(PatternSide, PatternSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                    .convertToFormat(QImage::Format_RGB32);
    } else if (fill.BkgStyle == bksTexture && !fill.TextureBitMap.isNull()) {
        other = fill.TextureBitMap.scaled(PatternSide, PatternSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                    .convertToFormat(QImage::Format_RGB32);
    } else if (fill.BkgStyle == bksColor && fill.BrushStyle >= 16) {
        const QImage pattern = MakePatternBitmap(fill.BrushStyle, fill.BrushStyleColor, fill.BrushColor, 1, 1);
        if (!pattern.isNull()) {
            QPainter p(&other);
            p.fillRect(other.rect(), QBrush(pattern));
        }
    } else {
        // The gradient is drawn without anti-aliasing, whatever the setting.
        const bool saved = options().AntiAliasingOn;
        options().AntiAliasingOn = false;
        other = GradientPreview(fill, QSize(PatternSide, PatternSide));
        // The option is shared by the whole program, so it must be put back as soon as the preview
        // is drawn.
        options().AntiAliasingOn = saved;
    }
    TBImageListBrushStyle.append(other);
}

void TEditorPanel::MakeEpaisseursBmp(QImage &bitmap, int width, TColor color, bool withText)
{
    if (bitmap.isNull())
        return;
    const bool white = ColorToRGBValue(color) == ColorToRGBValue(clWhite);
    // A white line would vanish on white, so it gets a magenta ground.
    bitmap.fill(white ? QColor(255, 0, 255) : QColor(255, 255, 255));
    QPainter p(&bitmap);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(8);
    p.setFont(font);
    const int y = bitmap.height() / 2;
    int x0 = 0;
    if (withText) {
        const QString caption = QString::number(width) + QLatin1Char(' ') + (width > 1 ? QStringLiteral("pts")
                                                                                       : QStringLiteral("pt"));
        const QFontMetrics fm(font);
        p.setPen(QColor(0, 0, 0));
        p.drawText(1, y - fm.height() / 2 + fm.ascent(), caption);
        // The line starts after the width of "9 pts", whatever the caption is, so that the lines
        // of all the pictures in a list begin at the same place.
        x0 = fm.horizontalAdvance(QStringLiteral("9 pts")) + 5;
    }
    p.setPen(QColorOf(color));
    if (FOwner)
        RectLineTo(p, QPoint(x0, y), bitmap.width(), y, width, true);
}

void TEditorPanel::MakeColThickFunc(int width, TColor color)
{
    // The list holds a single picture, replaced on each call.
    TBImageListColThickFunc.clear();
    QImage img(12, 12, QImage::Format_RGB32);
    MakeEpaisseursBmp(img, width, color, false);
    TBImageListColThickFunc.append(img);
}

bool TEditorPanel::RunFillDialog(TFillChoice &choice)
{
    // Set before the dialog runs, so it stays set when the user cancels.
    FFillDialogUsed = true;
    return FOwner && FOwner->PanelRunFillChooser(choice);
}

bool TEditorPanel::RunColorDialog(TColor &color)
{
    return FOwner && FOwner->PanelColorDialog(color);
}

// ---------------------------------------------------------------- submenus

QMenu *TEditorPanel::LinkColorSubmenu(QMenu *parent, const QString &name, const QString &caption,
                                      const QString &hint, std::function<void(QMenu *)> onPopup)
{
    QMenu *m = LinkSubitems(parent, name, caption, FOwner ? FOwner->PanelColorMenu() : nullptr, std::move(onPopup));
    // Without the owner's list the submenu and its action get their names here, so that they can
    // still be found by name.
    if (!FOwner || !FOwner->PanelColorMenu()) {
        m->setObjectName(name);
        m->menuAction()->setObjectName(name);
    }
    m->menuAction()->setToolTip(hint);
    m->menuAction()->setStatusTip(hint);
    return m;
}

QMenu *TEditorPanel::LinkWidthSubmenu(QMenu *parent, const QString &name, const QString &caption,
                                      const QString &hint, std::function<void(QMenu *)> onPopup)
{
    QMenu *m = LinkSubitems(parent, name, caption, FOwner ? FOwner->PanelThicknessMenu() : nullptr,
                            std::move(onPopup));
    if (!hint.isEmpty()) {
        m->menuAction()->setToolTip(hint);
        m->menuAction()->setStatusTip(hint);
    }
    // An empty list of pictures yields an empty icon through value(0).
    if (FOwner)
        m->setIcon(panelIconOf(FOwner->PanelThicknessFirstImages().value(0)));
    return m;
}

QMenu *TEditorPanel::LinkOrderSubmenu(QMenu *parent)
{
    return LinkSubitems(parent, QStringLiteral("TBSubmenuItemOrdre"), QStringLiteral("Ordre"),
                        FOwner ? FOwner->PanelOrderMenu() : nullptr);
}

// The owner first selects the entry of the current order, then says whether the order can be
// changed at all.
void TEditorPanel::UpdateOrderSubmenu(QMenu *order)
{
    if (!FOwner || !order)
        return;
    FOwner->PanelOrderMenuSelect();
    order->setEnabled(FOwner->PanelOrderEnabled());
}

// Makes the pattern list once; the submenus of the panel then share it. With no pictures yet, a
// default fill supplies them, and the next opening of a submenu replaces them.
void TEditorPanel::MakeBrushStyleList()
{
    if (TBSubmenuItemBrushStyle)
        return;
    if (TBImageListBrushStyle.isEmpty())
        MakeImageListBrushStyle(TPanelFillPreview());
    TBToolBarBrushStyle = new QToolBar(this);
    TBToolBarBrushStyle->setObjectName(QStringLiteral("TBToolBarBrushStyle"));
    // The toolbar only holds the list and is never meant to be seen.
    TBToolBarBrushStyle->hide();
    TBSubmenuItemBrushStyle = NamedMenu(QStringLiteral("TBSubmenuItemBrushStyle"), QString(), this);
    TBToolBarBrushStyle->addAction(TBSubmenuItemBrushStyle->menuAction());
    for (int k = 0; k < 16; ++k) {
        TToolbarItem *item = AddToolbarItem(TBSubmenuItemBrushStyle, k, k, 0);
        item->setCheckable(true);
        item->setIcon(panelIconOf(TBImageListBrushStyle.value(k)));
        item->setText(QString::fromUtf8(BrushStyleHints[k]));
        item->setToolTip(QString::fromUtf8(BrushStyleHints[k]));
        // The item is passed to the handler, as all the patterns share it; which submenu was open
        // is known from FCurrentSubmenu.
        connect(item, &QAction::triggered, this, [this, item] { TToolBarSubBrushStyleItemClick(item); });
    }
    TBSubmenuItemBrushStyle->addSeparator();
    TToolbarItem *others = AddToolbarItem(TBSubmenuItemBrushStyle, 16, 16, 1);
    others->setObjectName(QStringLiteral("TBItemBrushStyleAutres"));
    others->setText(QStringLiteral("      Autres...     "));
    others->setToolTip(QStringLiteral("Dégradés, textures, image ou autres motifs"));
    others->setCheckable(true);
    others->setIcon(panelIconOf(TBImageListBrushStyle.value(16)));
    connect(others, &QAction::triggered, this, [this] { TBItemDegradesTexturesClick(); });
}

QMenu *TEditorPanel::LinkBrushStyleSubmenu(QMenu *parent, const QString &name, const QString &caption,
                                           const QString &hint, std::function<void(QMenu *)> onPopup)
{
    // The list must exist before it can be linked to the submenu.
    MakeBrushStyleList();
    QMenu *m = LinkSubitems(parent, name, caption, TBSubmenuItemBrushStyle, std::move(onPopup));
    if (!hint.isEmpty()) {
        m->menuAction()->setToolTip(hint);
        m->menuAction()->setStatusTip(hint);
    }
    return m;
}

QMenu *TEditorPanel::MakePenStyleSubmenu(QMenu *parent, const QString &name, const QString &caption,
                                         const QList<int> &styles)
{
    QMenu *m = NamedMenu(name, caption, parent);
    if (parent)
        parent->addMenu(m);
    QList<int> values = styles;
    const QList<QImage> empty;
    const QList<QImage> &pictures = FOwner ? FOwner->PanelLineStyleImages() : empty;
    // With no styles named, the submenu offers one for each picture of the owner, and so none
    // without an owner.
    if (values.isEmpty())
        for (int s = 0; s < pictures.size(); ++s)
            values.append(s);
    for (int s : values) {
        TToolbarItem *item = AddToolbarItem(m, s, s, 2);
        item->setCheckable(true);
        item->setIcon(panelIconOf(pictures.value(s)));
        connect(item, &QAction::triggered, this, [this, item] { TToolBarSubPenStyleItemClick(item); });
    }
    if (FOwner)
        m->setIcon(panelIconOf(FOwner->PanelLineStyleFirstImages().value(0)));
    // Line styles can be chosen only while anti-aliasing is on; the state is read once, when the
    // submenu is made.
    m->setEnabled(options().AntiAliasingOn);
    return m;
}

// Like MakePenStyleSubmenu, but with one item for each of the owner's pictures of line ends, the
// picture's number being the value. It too is usable only with anti-aliasing on.
QMenu *TEditorPanel::MakeDashCapSubmenu(QMenu *parent, const QString &name, const QString &caption)
{
    QMenu *m = NamedMenu(name, caption, parent);
    if (parent)
        parent->addMenu(m);
    const QList<QImage> empty;
    const QList<QImage> &pictures = FOwner ? FOwner->PanelEndLineStyleImages() : empty;
    for (int c = 0; c < pictures.size(); ++c) {
        TToolbarItem *item = AddToolbarItem(m, c, c, 2);
        item->setCheckable(true);
        item->setIcon(panelIconOf(pictures.at(c)));
        connect(item, &QAction::triggered, this, [this, item] { TToolBarSubDashCapItemClick(item); });
    }
    if (FOwner)
        m->setIcon(panelIconOf(FOwner->PanelEndLineStyleFirstImages().value(0)));
    m->setEnabled(options().AntiAliasingOn);
    return m;
}

QMenu *TEditorPanel::MakeCopyModeSubmenu(QMenu *parent, const QString &name, const QString &caption)
{
    QMenu *m = NamedMenu(name, caption, parent);
    if (parent)
        parent->addMenu(m);
    // Items are made for all 16 modes and the unused ones hidden, so that ShowCopyModeItems can
    // change the choice without building the menu again.
    for (int k = 0; k < 16; ++k) {
        TToolbarItem *item = AddToolbarItem(m, k, k, 1);
        item->setText(QString::fromUtf8(CopyModeRows[k].Caption));
        item->setCheckable(true);
        item->setVisible(CopyModeRows[k].Shown);
        connect(item, &QAction::triggered, this, [this, item] { TToolBarSubCopyModeItemClick(item); });
    }
    return m;
}

// Fits the list to the object: a picture gets the modes marked as shown in the table, anything
// else only opaque (0) and transparent (1). Items with a tag outside the table are left as they
// are.
void TEditorPanel::ShowCopyModeItems(QMenu *submenu, bool picture)
{
    if (!submenu)
        return;
    for (QAction *a : submenu->actions()) {
        const int k = ItemTag(a);
        if (k < 0 || k >= 16)
            continue;
        a->setVisible(picture ? CopyModeRows[k].Shown : (k == 0 || k == 1));
    }
}

} // namespace jorvane
