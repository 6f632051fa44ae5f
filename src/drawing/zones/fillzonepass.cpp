/*
 * Paints a list of fill zones in order, and skips the flood fills when nothing they depend on has
 * changed since the last time. Paint compares the incoming picture with the copy kept from before
 * the last filling, and each zone with its recorded state. If all match, the kept result is copied
 * back; otherwise the zones draw and new copies are taken. The two pictures and the states belong
 * together, so Forget drops them all at once.
 */
#include "drawing/zones/fillzonepass.h"

#include "drawing/zones/fillzoneobject.h"

#include <cstring>

namespace jorvane {

// Everything of a zone that its drawing reads or leaves behind, besides the picture: its seed
// and domain, its style and pictures, and where its last drawing went.
struct TFillZonePass::ZoneState {
    // A new zone field that affects drawing has to be added here and in the constructor, or Paint
    // would reuse a picture that no longer fits.
    double StartX, StartY, OffsetX, OffsetY, XMin, XMax, YMin, YMax;
    int32_t DXI, DYI, Left, Top, SeedX, SeedY, StyleWidth, GradientSteps, TextureIndex;
    TColor BrushColor, StyleColor, GradStart, GradEnd, GradSup1, GradSup2;
    int BrushStyle, BkgStyle, GradStyle, GradColorType;
    bool Propagate, Locked, RefillNeeded, RenderDirty;
    qint64 BkgPicture, Texture;
    const QImage *Target, *Owner;
    const void *Host;

    explicit ZoneState(const TFillZoneObject &z)
        : StartX(z.FStartX), StartY(z.FStartY), OffsetX(z.FOffsetX), OffsetY(z.FOffsetY),
          XMin(z.FXMin), XMax(z.FXMax), YMin(z.FYMin), YMax(z.FYMax), DXI(z.DXI), DYI(z.DYI),
          Left(z.Left), Top(z.Top), SeedX(z.FSeedPixelX), SeedY(z.FSeedPixelY),
          StyleWidth(z.StyleWidth), GradientSteps(z.FGradientSteps), TextureIndex(z.TextureIndice),
          BrushColor(z.BrushColor), StyleColor(z.StyleColor), GradStart(z.BkgGradStartColor),
          GradEnd(z.BkgGradEndColor), GradSup1(z.BkgGradSup1Color), GradSup2(z.BkgGradSup2Color),
          BrushStyle(z.BrushStyle), BkgStyle(z.BkgStyle), GradStyle(z.BkgGradStyle),
          GradColorType(z.BkgGradColorType), Propagate(z.BBkgGradPropagateForm),
          Locked(z.BBkgBrushBitMapLocked), RefillNeeded(z.FRefillNeeded),
          RenderDirty(z.FRenderDirty), BkgPicture(z.BkgBrushBitMap.cacheKey()),
          Texture(z.TextureBitMap.cacheKey()), Target(z.FTargetBitmap), Owner(z.FOwnerBitmap),
          Host(z.FOwner)
    {
    }
    bool operator==(const ZoneState &) const = default;
};

// Defaulted here, where ZoneState is a complete type, as handling states_ requires.
TFillZonePass::TFillZonePass() = default;
TFillZonePass::~TFillZonePass() = default;

void TFillZonePass::Forget()
{
    before_ = after_ = QImage();
    states_.clear();
}

namespace {

bool samePixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size() || a.format() != b.format())
        return false;
    // Counts pixel bytes only, since a line's padding may differ between equal pictures: 3 pixels
    // of 24 bits fill 9 bytes of a 12-byte line.
    const size_t row = size_t(a.width()) * size_t(a.depth() / 8);
    for (int y = 0; y < a.height(); ++y)
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), row) != 0)
            return false;
    return true;
}

} // namespace

void TFillZonePass::Paint(const std::vector<std::unique_ptr<TFillZoneObject>> &zones,
                          QImage &picture)
{
    bool owned = !picture.isNull();
    // Past this test no zone is null, which the loops further down rely on.
    for (const auto &zone : zones)
        owned = owned && zone && zone->FOwnerBitmap == &picture;
    if (!owned) {
        // Not the zones' own picture: drawn as they come, nothing kept.
        Forget();
        for (const auto &zone : zones)
            if (zone)
                zone->Draw(&picture, 1);
        return;
    }
    if (zones.empty()) {
        Forget();
        return;
    }
    bool same = states_.size() == zones.size() && samePixels(before_, picture);
    for (size_t i = 0; same && i < zones.size(); ++i)
        same = states_[i] == ZoneState(*zones[i]);
    if (same) {
        const size_t row = size_t(picture.width()) * size_t(picture.depth() / 8);
        for (int y = 0; y < picture.height(); ++y)
            std::memcpy(picture.scanLine(y), after_.constScanLine(y), row);
        ++Reused;
        return;
    }
    before_ = picture.copy();
    for (const auto &zone : zones)
        zone->Draw(&picture, 1);
    ++Filled;
    // A rendering that failed is tried afresh at the next pass, as a zone does alone.
    for (const auto &zone : zones)
        if (zone->BDrawnSomething && zone->FRenderDirty
            && (zone->BkgStyle == bksGradient || zone->BkgStyle == bksBitMap)) {
            // Kept states would record FRenderDirty as true and match at the next call, so the
            // failed result would be copied back instead of being tried again.
            Forget();
            return;
        }
    after_ = picture.copy();
    // Recorded after drawing because drawing changes what is compared: RenderFill clears
    // FRenderDirty at scale 1, so a state from before would not match next time.
    states_.clear();
    states_.reserve(zones.size());
    for (const auto &zone : zones)
        states_.emplace_back(*zone);
}

} // namespace jorvane
