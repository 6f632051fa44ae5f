// The surface-appearance dialog's arithmetic: the gradient sample, the scales of the picture and
// of the texture as percentages (text, typing, stepping, proportions, fitting) and the preview
// of the fill laid over the surface's domain.
#include "graph3d/tools/texture3ddialog.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTabWidget>

#include <algorithm>
#include <cmath>

#include "common/maths/numberutils.h"
#include "common/canvas/patternbitmaps.h"
#include "controls/widgets/updown.h"
#include "graphwidgets/fills/texturebox.h"
#include "operators/arithmetic.h"
#include "platform/qtcolor.h"
#include "values/numbertext.h"

namespace jorvane {

namespace {

// Side in pixels of the square preview. The whole domain is laid over it, so one domain unit takes
// 76 / extent pixels along an axis.
constexpr int Texture3DPreviewSide = 76;
// Tiles larger than this many pixels are not made: the preview samples the picture through a
// scaled brush instead (a scale of 10000 % on a small domain asks for millions of pixels).
constexpr qint64 Texture3DMaxTilePixels = qint64(1) << 22;

// A domain extent that divides: a flat domain counts as 1.
double texture3dExtent(double d)
{
    // The sign of a reversed domain is kept; callers that need a size take the absolute value
    // afterwards.
    return d == 0 ? 1.0 : d;
}

int texture3dRound(double x)
{
    // In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    return int(std::nearbyint(x));
}

QString texture3dPercentText(double v)
{
    // The 'g' format drops trailing zeros, so 50 shows as "50" and 12.5 as "12.5", with a point
    // whatever the locale.
    return QString::number(RoundToSignificant(v), 'g', 14);
}

} // namespace

// ---------------------------------------------------------------- arithmetic

TColor LerpColor(TColor a, TColor b, double t)
{
    const QColor ca = QColorOf(a), cb = QColorOf(b);
    // Blends one channel and rounds to the nearest byte: 0 and 255 at t = 0.5 give 127.5, hence
    // 128. A t outside 0..1 extrapolates, and the clamp keeps the result a byte.
    auto mix = [t](int x, int y) {
        const double fx = x / 255.0, fy = y / 255.0;
        return std::clamp(int(std::lround((fx + (fy - fx) * t) * 255.0)), 0, 255);
    };
    return RGBColor(mix(ca.red(), cb.red()), mix(ca.green(), cb.green()), mix(ca.blue(), cb.blue()));
}

QImage DrawGradientSample(std::uint8_t style, TColor c1, TColor c2, TColor c3, TColor c4, QSize size)
{
    const int W = size.width(), H = size.height();
    // A null image stands for "no gradient". A style not handled by the switch gives a plain white
    // image instead.
    if (style == tgsfNone || W <= 0 || H <= 0)
        return QImage();
    QImage bmp(W, H, QImage::Format_RGB32);
    bmp.fill(Qt::white);
    // Dividing by the last index makes the last column and the top row reach exactly 1. A side of
    // one pixel divides by 1, which avoids 0 / 0 and gives a blend of 0.
    const double fw = W > 1 ? W - 1 : 1, fh = H > 1 ? H - 1 : 1;
    switch (style) {
    case tgsfGradX:
        for (int c = 0; c < W; ++c) {
            const QRgb px = QColorOf(LerpColor(c1, c2, c / fw)).rgb();
            for (int r = 0; r < H; ++r)
                bmp.setPixel(c, r, px);
        }
        break;
    case tgsfGradY:
    case tgsfGradZ:
        for (int r = 0; r < H; ++r) {
            // The vertical blend counts from the bottom: the bottom row is c4 and the top row c1.
            // Y and Z share this drawing.
            const QRgb px = QColorOf(LerpColor(c4, c1, (H - 1 - r) / fh)).rgb();
            for (int c = 0; c < W; ++c)
                bmp.setPixel(c, r, px);
        }
        break;
    case tgsfGradXY: {
        // The channels are taken as byte / 256 here: the blend is a shade darker than its
        // colours (255 comes out 254), as the surfaces show it.
        const QColor q1 = QColorOf(c1), q2 = QColorOf(c2), q3 = QColorOf(c3), q4 = QColorOf(c4);
        // Blends along the top and bottom edges by fx, then between these two by fy, where fy = 1
        // is the top row.
        auto channel = [](int top0, int top1, int bottom0, int bottom1, double fx, double fy) {
            const double t = top0 / 256.0 + (top1 / 256.0 - top0 / 256.0) * fx;
            const double b = bottom0 / 256.0 + (bottom1 / 256.0 - bottom0 / 256.0) * fx;
            return std::clamp(int(std::lround((b + (t - b) * fy) * 255.0)), 0, 255);
        };
        for (int r = 0; r < H; ++r) {
            const double fy = (H - 1 - r) / fh;
            auto *line = reinterpret_cast<QRgb *>(bmp.scanLine(r));
            for (int c = 0; c < W; ++c) {
                const double fx = c / fw;
                // The corners run clockwise from the top left as c1, c2, c3, c4, so the bottom
                // pair is passed as c4, c3 to go from left to right like the top pair.
                line[c] = qRgb(channel(q1.red(), q2.red(), q4.red(), q3.red(), fx, fy),
                               channel(q1.green(), q2.green(), q4.green(), q3.green(), fx, fy),
                               channel(q1.blue(), q2.blue(), q4.blue(), q3.blue(), fx, fy));
            }
        }
        break;
    }
    case tgsfGradCenterEllipt:
    case tgsfGradCenterRect: {
        const bool ellipse = style == tgsfGradCenterEllipt;
        // An ellipse with half-axes of side * sqrt(2) / 2 passes through the corners of its
        // rectangle, so the first ring covers the image to its corners. For rectangles half the
        // side is enough.
        const double k = ellipse ? std::sqrt(2.0) / 2 : 0.5;
        const double rx0 = (W - 1) * k, ry0 = (H - 1) * k;
        const double R = std::max(rx0, ry0);
        const double ratio = R > 0 ? std::min(rx0, ry0) / R : 1;
        QPainter p(&bmp);
        // R is 0 just for a one-pixel image. It gets the centre colour here, because g / R in the
        // loop would be 0 / 0.
        if (R <= 0) {
            bmp.fill(QColorOf(LerpColor(c1, c2, 0)));
            break;
        }
        // Rings from the rim inwards, each filled and outlined in its blend.
        for (double g = R; ellipse ? g >= 0 : g > 0; g -= 1) {
            // g counts pixels along the longer axis and the other axis follows by ratio, so the
            // rings keep the proportions of the image.
            const double gx = rx0 >= ry0 ? g : g * ratio, gy = rx0 >= ry0 ? g * ratio : g;
            const int rx = texture3dRound(gx), ry = texture3dRound(gy);
            // The rim (g = R) is c2 and the blend tends to c1 at the centre. Later, smaller rings
            // cover the middle of the earlier ones, so the order from outside to inside matters.
            const QColor c = QColorOf(LerpColor(c1, c2, g / R));
            p.setPen(c);
            p.setBrush(c);
            // QRect includes both corner points, hence the -1: the box is 2 * rx by 2 * ry. An
            // outline drawn with drawRect reaches one pixel further than the box, which is why the
            // rectangle case shrinks it.
            const QRect box(QPoint(W / 2 - rx, H / 2 - ry), QPoint(W / 2 + rx - 1, H / 2 + ry - 1));
            if (ellipse)
                p.drawEllipse(box);
            else
                p.drawRect(box.adjusted(0, 0, -1, -1));
        }
        break;
    }
    default: break;
    }
    return bmp;
}

QString ScaleText(double scale)
{
    // Cuts to one decimal of a percent. The cast to float absorbs the error of a scale stored as
    // float: 0.29f * 1000 is 289.99999 as a double and would be cut to 28.9, but as a float it is
    // 290 and shows 29.
    const double percent = std::trunc(double(float(1000.0 * scale))) / 10.0;
    return texture3dPercentText(percent) + QStringLiteral(" %");
}

double StepScalePercent(double v, bool up)
{
    // Steps by a tenth of the power of ten given by e, so the step grows with the value: with e =
    // 1 the step is 1 and 50 goes to 51. For v = 0 the sign is 0, the step is multiplied away and
    // the value stays 0.
    const long double lv = v;
    const int e = v == 0 ? 0 : DecimalExponent(std::fabs(v));
    long double step = IntPower10(e - 1);
    const long double sign = lv > 0 ? 1 : (lv < 0 ? -1 : 0);
    // True when the step increases the magnitude: up from a positive value, or down from a
    // negative one.
    const bool away = (up && v > 0) || (!up && v <= 0);
    if (away) {
        // Results keep one decimal, so a smaller step would be lost in the cut. With e = -1 the
        // step 0.01 becomes 0.1, and 0.5 goes to 0.6.
        if (step < 0.1L)
            step = 10 * step;
        // The added 0.000001 keeps a sum that falls just under a tenth from being cut to the tenth
        // below.
        const double n = std::trunc(double(float(10 * (lv + sign * (step + 0.000001L))))) / 10.0;
        return RoundToSignificant(n);
    }
    // Going towards zero from an exact power of ten uses the step of the decade below: 100 goes to
    // 99, not 90, so that stepping up again from 99 returns to 100.
    if (std::fabs(std::fabs(lv) - 10 * step) <= 0.000001L * step)
        step = step / 10;
    const double b = std::trunc(double(float(10 * (lv + sign * (0.000001L - step))))) / 10.0;
    // A step that would reach or cross zero is refused: from 0.1 the cut gives b = 0 and v comes
    // back unchanged, which callers read as no step.
    if ((b > 0 && v > 0) || (b < 0 && v < 0))
        return RoundToSignificant(b);
    return v;
}

double ParseScalePercent(const QString &text, bool &ok, bool &empty)
{
    // Three outcomes: empty set and ok false for a blank field, both false for text that is no
    // finite number, and ok true with a percentage within -10000..10000. The first two return 0.
    QString t = text;
    t.remove(QLatin1Char(' '));
    // Text from the first % onwards is ignored, so "% 5" counts as empty.
    const int percent = t.indexOf(QLatin1Char('%'));
    if (percent >= 0)
        t.truncate(percent);
    empty = t.isEmpty();
    ok = false;
    if (empty)
        return 0;
    QString number = t;
    // A comma is accepted as decimal separator. t keeps the text as typed, since the test for zero
    // below looks at it.
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    const TComplexData parsed = StrToNumberVariant(number, QStringLiteral("i"), ok);
    if (!ok)
        return 0;
    double v = parsed.Real;
    if (!std::isfinite(v)) {
        ok = false;
        return 0;
    }
    if (v == 0) {
        // A plain "0" becomes 0.1, as a scale of 0 cannot be used. The beginnings of a decimal
        // such as "0." or ",5" are excepted, and a zero value among them is returned as 0.
        if (!(t == QLatin1String("0,") || t == QLatin1String("0.") || t.startsWith(QLatin1Char(','))
              || t.startsWith(QLatin1Char('.'))))
            v = 0.1;
    } else if (std::fabs(v) > 10000) {
        v = v > 0 ? 10000 : -10000;
    }
    // Cuts to one decimal when the rest is 0.005 or more: 12.34 becomes 12.3, while 12.304 stays.
    // A value below 0.1, such as 0.04, comes out as 0, so callers must still test for zero.
    if (std::fabs(v - std::trunc(10 * v) / 10) * 10 >= 0.05)
        v = RoundToSignificant(std::trunc(double(float(10 * v))) / 10);
    return v;
}

void DomainAxis(const TComplexData &a, const TComplexData &b, float &from, float &to)
{
    // The two ends differ along one part of the complex number; the real part has precedence if
    // both differ. Coinciding ends give from equal to to.
    if (a.Real != b.Real) {
        from = float(a.Real);
        to = float(b.Real);
    } else {
        from = float(a.Imaginary);
        to = float(b.Imaginary);
    }
}

QImage PreviewTile(const QImage &picture, int w, int h, bool mirrorX, bool mirrorY)
{
    if (picture.isNull() || w <= 0 || h <= 0)
        return QImage();
    // The ratio is ignored because w and h already carry the proportions wanted. Mirroring after
    // the scaling leaves the size as it is.
    QImage tile = picture.convertToFormat(QImage::Format_RGB32)
                      .scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (mirrorX || mirrorY)
        tile = tile.mirrored(mirrorX, mirrorY);
    return tile;
}

QImage TiledPreview(const QImage &tile, QPoint origin, int side)
{
    QImage out(side, side, QImage::Format_RGB32);
    out.fill(Qt::white);
    if (tile.isNull())
        return out;
    QPainter p(&out);
    // The brush repeats in both directions from its origin, so moving the origin shifts the whole
    // pattern without leaving gaps.
    p.setBrushOrigin(origin);
    p.fillRect(out.rect(), QBrush(tile));
    return out;
}

namespace {

// The preview of a picture laid as copies of w x h pixels from origin, mirrored as asked; big
// copies are sampled through a scaled brush rather than made.
QImage texture3dCopies(const QImage &picture, int w, int h, bool mirrorX, bool mirrorY, int alignment)
{
    // The remainder makes a copy end exactly at the right or bottom edge: a width of 30 gives 76 %
    // 30 = 16, with copies from 16 to 46 and 46 to 76. Both sizes must be at least 1, which
    // PreviewPicture ensures.
    auto originOf = [alignment](int tw, int th) {
        switch (alignment) {
        case tbafTopRight: return QPoint(Texture3DPreviewSide % tw, 0);
        case tbafBottomLeft: return QPoint(0, Texture3DPreviewSide % th);
        case tbafBottomRight: return QPoint(Texture3DPreviewSide % tw, Texture3DPreviewSide % th);
        default: return QPoint(0, 0);
        }
    };
    // Widening before the product keeps it from overflowing int for very large copies.
    if (qint64(w) * h <= Texture3DMaxTilePixels)
        return TiledPreview(PreviewTile(picture, w, h, mirrorX, mirrorY), originOf(w, h), Texture3DPreviewSide);
    QImage out(Texture3DPreviewSide, Texture3DPreviewSide, QImage::Format_RGB32);
    out.fill(Qt::white);
    const QPoint o = originOf(w, h);
    QBrush brush(picture.convertToFormat(QImage::Format_RGB32));
    QTransform t;
    // A negative factor draws the picture to the left of, or above, its origin. Moving the origin
    // by a full copy first puts the mirrored picture back into the same cell.
    t.translate(o.x() + (mirrorX ? w : 0), o.y() + (mirrorY ? h : 0));
    t.scale((mirrorX ? -1.0 : 1.0) * w / picture.width(), (mirrorY ? -1.0 : 1.0) * h / picture.height());
    brush.setTransform(t);
    QPainter p(&out);
    // Blending neighbours at this magnification would only blur each copy's edge with the
    // next copy's far side.
    p.setRenderHint(QPainter::SmoothPixmapTransform, w < picture.width() || h < picture.height());
    p.fillRect(out.rect(), brush);
    return out;
}

} // namespace

// ---------------------------------------------------------------- the scale edits

void TMyTexture3DBox::WriteScaleEdit(QLineEdit *edit, double scale)
{
    edit->setText(ScaleText(scale));
    // Puts the caret after the last digit, before the " %". ScaleEditKey refuses typing beyond
    // that point.
    edit->setCursorPosition(std::max(0, int(edit->text().size()) - 2));
    edit->repaint();
}

void TMyTexture3DBox::UpdateXYScale()
{
    // An empty picture has no ratio, and the division below needs a height other than 0.
    const int w = ImageBitMap.width(), h = ImageBitMap.height();
    if (w == 0 || h == 0)
        return;
    const double dx = double(DomainXMax) - DomainXMin, dy = double(DomainYMax) - DomainYMin;
    const double rp = double(w) / h;
    // Fitting sets one copy to the size of the domain. If the proportions are locked, one side is
    // then enlarged so that the copy still covers the domain: a square picture on a 10 by 5 domain
    // has rd = 2 and rp = 1, so Y grows from 5 to 10.
    if (TextureAdapteSize) {
        BitMapXScale = float(std::fabs(dx));
        BitMapYScale = float(std::fabs(dy));
        if (BitMapSizeLocked) {
            const double rd = std::fabs(texture3dExtent(dx) / texture3dExtent(dy));
            if (rd > rp)
                BitMapYScale = float(BitMapYScale * rd / rp);
            else
                BitMapXScale = float(BitMapXScale * rp / rd);
        }
    } else if (BitMapSizeLocked) {
        // The scale of larger magnitude is recomputed from the smaller: a 200 by 100 picture with
        // scales 3 and 1 becomes 2 and 1. The recomputed scale also takes the sign of the other.
        if (std::fabs(BitMapXScale) > std::fabs(BitMapYScale))
            BitMapXScale = float(rp * BitMapYScale);
        else
            BitMapYScale = float(BitMapXScale / rp);
    }
    // The former value is put back rather than true, so a call made while Ready is already false
    // does not switch it on early.
    const bool was = Ready;
    Ready = false;
    WriteScaleEdit(EditBitMapYScale, BitMapYScale);
    WriteScaleEdit(EditBitMapXScale, BitMapXScale);
    Ready = was;
    UpdatePreview();
}

void TMyTexture3DBox::UpdateTextureXYScale()
{
    // UpdatePreview calls this on the textures page, so it must not call UpdatePreview in turn, as
    // UpdateXYScale does: the two would recurse without end.
    const bool has = !TextureBitMap.isNull();
    CheckBoxTextureSizeLocked->setVisible(has);
    PanelTextureScale->setVisible(has);
    PanelAdjustTexture->setVisible(!CheckBoxMetallic->isChecked());
    if (!has)
        return;
    const double rp = double(TextureBitMap.width()) / TextureBitMap.height();
    if (TextureSizeLocked) {
        if (TextureXScale > TextureYScale)
            TextureXScale = float(rp * TextureYScale);
        else
            TextureYScale = float(TextureXScale / rp);
    }
    const bool was = Ready;
    Ready = false;
    WriteScaleEdit(EditTextureYScale, TextureYScale);
    WriteScaleEdit(EditTextureXScale, TextureXScale);
    Ready = was;
}

void TMyTexture3DBox::EditScaleChange(QLineEdit *edit)
{
    const bool picture = edit == EditBitMapXScale || edit == EditBitMapYScale;
    const bool isX = edit == EditBitMapXScale || edit == EditTextureXScale;
    // S is the scale being edited and P its partner on the other axis. Both are references, so
    // assigning to them changes the dialog's own fields.
    float &S = picture ? (isX ? BitMapXScale : BitMapYScale) : (isX ? TextureXScale : TextureYScale);
    float &P = picture ? (isX ? BitMapYScale : BitMapXScale) : (isX ? TextureYScale : TextureXScale);
    QLineEdit *other = picture ? (isX ? EditBitMapYScale : EditBitMapXScale)
                               : (isX ? EditTextureYScale : EditTextureXScale);
    const bool locked = picture ? BitMapSizeLocked : TextureSizeLocked;
    const double old = 100.0 * S;
    // Both ways out of this method set Ready to true again; a new early return must do the same.
    Ready = false;
    bool ok = false, empty = false;
    double value = ParseScalePercent(edit->text(), ok, empty);
    // A cleared field keeps the former scale and stays blank, so that a new number can be typed.
    // ScaleEditEnter is what replaces a blank.
    if (empty) {
        Ready = true;
        return;
    }
    if (!ok) {
        // Taking the old value makes changed false below, so the scale is kept and the preview is
        // not redrawn.
        value = old;
        edit->setText(texture3dPercentText(old) + QStringLiteral(" %"));
    } else {
        const QString shown = texture3dPercentText(value) + QStringLiteral(" %");
        QString typed = edit->text();
        typed.remove(QLatin1Char(' '));
        bool same = false;
        // Parses the typed text again without the limits and cuts of ParseScalePercent, to see
        // whether these altered it: 20000 differs from 10000 and the field is rewritten.
        const double raw = StrToNumberVariant(typed.section(QLatin1Char('%'), 0, 0).replace(QLatin1Char(','),
                                                                                            QLatin1Char('.')),
                                              QStringLiteral("i"), same)
                               .Real;
        // The edit shows what the value became when it differs from what was typed.
        if (!same || raw != value)
            edit->setText(shown);
    }
    const bool changed = value != old;
    S = float(value / 100.0);
    if (changed && S != 0) {
        // Proportions kept: the other scale follows, unless the former value was 0 (nothing to
        // scale from; the other scale stays).
        if (locked && old != 0) {
            // Uses the scale as stored in S, not the typed value, so both sides of the ratio have
            // float precision. Going from 100 to 150 % takes a partner of 40 % to 60 %.
            P = float(P * (100.0 * S) / old);
            WriteScaleEdit(other, P);
        }
    } else {
        // Reached when the value is unchanged or came out as 0: the former scale is restored and
        // its text written again.
        S = float(old / 100.0);
        WriteScaleEdit(edit, S);
    }
    // Ready is still false here. UpdateTextureXYScale, which this may reach, puts back the value
    // it finds, so the flag stays off until the last line.
    if (changed)
        UpdatePreview();
    Ready = true;
}

void TMyTexture3DBox::StepScale(QLineEdit *edit, bool up)
{
    if (!Ready || !edit->isEnabled())
        return;
    const bool picture = edit == EditBitMapXScale || edit == EditBitMapYScale;
    const bool isX = edit == EditBitMapXScale || edit == EditTextureXScale;
    const float S = picture ? (isX ? BitMapXScale : BitMapYScale) : (isX ? TextureXScale : TextureYScale);
    const double v = 100.0 * double(S);
    const double n = StepScalePercent(v, up);
    // The new value goes into the edit's text and not into the scale; turning text into a scale is
    // the work of EditScaleChange. A result of 0 or an unchanged one leaves the text alone.
    if (n != 0 && n != v) {
        edit->setText(texture3dPercentText(n) + QStringLiteral(" %"));
        edit->setCursorPosition(std::max(0, int(edit->text().size()) - 2));
    }
    for (QLineEdit *e : {EditBitMapXScale, EditBitMapYScale, EditTextureXScale, EditTextureYScale})
        e->repaint();
}

void TMyTexture3DBox::ScaleEditEnter(QLineEdit *edit)
{
    const QString before = edit->text().section(QLatin1Char('%'), 0, 0);
    // Enter on a blank field enters 0, which ParseScalePercent turns into 0.1, so the field ends
    // up with a usable scale instead of staying blank.
    if (before.trimmed().isEmpty()) {
        Ready = false;
        edit->setText(QStringLiteral("0 %"));
        Ready = true;
    }
    EditScaleChange(edit);
}

bool TMyTexture3DBox::ScaleEditKey(QLineEdit *edit, QKeyEvent *key)
{
    // True means that the key was handled or refused here, false that the edit may process it.
    if (!Ready)
        return false;
    const int k = key->key();
    if (k == Qt::Key_Up || k == Qt::Key_Down) {
        StepScale(edit, k == Qt::Key_Up);
        return true;
    }
    if (k == Qt::Key_Return || k == Qt::Key_Enter) {
        ScaleEditEnter(edit);
        return true;
    }
    // For "12.5 %" p is 5, the caret position just after the space. The number ends at position 4,
    // the last place where typing is accepted.
    const int p = int(edit->text().indexOf(QStringLiteral(" %"))) + 1; // from 1, 0 when absent
    const int caret = edit->cursorPosition();
    if (k == Qt::Key_Left || k == Qt::Key_Right || k == Qt::Key_Shift || k == Qt::Key_Control)
        return false;
    // Tested after the arrow keys, so that the caret can still be moved out of the " %" suffix.
    if (p > 0 && caret >= p)
        return true;
    if (k == Qt::Key_Delete) {
        const int sel = edit->hasSelectedText() ? int(edit->selectedText().size()) : 0;
        // Refuses a deletion that would take the space of the suffix: a selection reaching p, or
        // no selection with the caret right after the number.
        if (p > 0 && (caret + sel >= p || (sel == 0 && caret >= p - 1)))
            return true;
        return false;
    }
    if (k == Qt::Key_Backspace || k == Qt::Key_Home || k == Qt::Key_End || k == Qt::Key_Tab
        || k == Qt::Key_Backtab || k == Qt::Key_Escape)
        return false;
    const QString text = key->text();
    if (text.size() != 1)
        return true;
    const QChar c = text.at(0);
    if (c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char(','))
        return false;
    // A sign is accepted just at the very start, and in edits whose signedScale property is set.
    if ((c == QLatin1Char('-') || c == QLatin1Char('+')) && edit->property("signedScale").toBool()
        && !edit->text().isEmpty() && caret == 0)
        return false;
    return true;
}

// ---------------------------------------------------------------- preview

QImage TMyTexture3DBox::PreviewPicture() const
{
    QWidget *page = PageControl1->currentWidget();
    const double dx = double(DomainXMax) - DomainXMin, dy = double(DomainYMax) - DomainYMin;
    const double ax = std::fabs(texture3dExtent(dx)), ay = std::fabs(texture3dExtent(dy));
    const bool mirror = CheckBoxMetallic->isChecked();
    if (page == TabSheetGradients) {
        return GradientStyle == tgsfNone ? QImage() : ImageGradShow->Picture();
    }
    if (page == TabSheetBitMap) {
        if (ImageBitMap.width() <= 0 || ImageBitMap.height() <= 0)
            return QImage();
        // With the box checked the picture is returned whole, with neither scale nor copies.
        if (mirror)
            return ImageBitMap;
        // A scale of 1 is one domain unit per copy: an extent of 10 and a scale of 2.5 give 76 /
        // 10 * 2.5 = 19 pixels, four copies across. The minimum of 1 keeps the remainders in
        // texture3dCopies from dividing by 0.
        const int w = std::max(1, texture3dRound(Texture3DPreviewSide / ax * std::fabs(BitMapXScale)));
        const int h = std::max(1, texture3dRound(Texture3DPreviewSide / ay * std::fabs(BitMapYScale)));
        // A reversed axis and a negative scale each mirror the picture, so together they cancel
        // out.
        return texture3dCopies(ImageBitMap, w, h, dx * BitMapXScale < 0, dy * BitMapYScale < 0, BitMapAlignment);
    }
    if (page == TabSheetTextures) {
        if (SelectedTexture() < 0 || TextureBitMap.isNull())
            return QImage();
        if (mirror)
            return TextureBitMap;
        const int w = std::max(1, texture3dRound(Texture3DPreviewSide / ax * TextureXScale));
        const int h = std::max(1, texture3dRound(Texture3DPreviewSide / ay * TextureYScale));
        // Here mirroring depends on the direction of the domain alone, and the copies start at the
        // top left.
        return texture3dCopies(TextureBitMap, w, h, dx < 0, dy < 0, tbafTopLeft);
    }
    if (page == TabSheetMotifs) {
        const int cell = SelectedPattern();
        if (cell <= 0)
            return QImage();
        const QImage pattern =
            MakePatternBitmap(BrushStyleToIndex(BkgBrushStyle), BkgBrushStyleColor, BkgBrushColor, 1, BkgBrushStyleWidth);
        if (pattern.isNull())
            return QImage();
        // Patterns have no scales: one copy spans one domain unit, so an extent of 10 gives 7.6,
        // rounded to 8 pixels.
        const int w = std::max(1, texture3dRound(Texture3DPreviewSide / ax)), h = std::max(1, texture3dRound(Texture3DPreviewSide / ay));
        return texture3dCopies(pattern, w, h, dx < 0, dy < 0, tbafTopLeft);
    }
    return QImage();
}

void TMyTexture3DBox::UpdatePreview()
{
    // Lets the scale methods run before the dialog is shown without drawing a preview.
    if (!Shown)
        return;
    ApplyCommonRow();
    ImageApercu->SetPicture(PreviewPicture());
    QWidget *page = PageControl1->currentWidget();
    if (page == TabSheetBitMap)
        LabelImageBitMap->setText(PictureSizeLabel(ImageBitMap));
    else if (page == TabSheetTextures)
        UpdateTextureXYScale();
}

} // namespace jorvane
