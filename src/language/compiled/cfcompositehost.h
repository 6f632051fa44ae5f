#pragma once
// What a compiled function needs from the windows that show it: the document-modified notifier
// and the function defaults of the graph window that owns it. The core declares these here;
// the calculator and the graph windows implement them. Without a host nothing is notified.
#include "language/engine/commondecl.h"
#include "values/complexdata.h"

#include <QImage>
#include <QString>
#include <cstdint>

namespace jorvane {

// The 2D curve style of a function, also the 2D defaults a graph window gives to the next one.
struct TFunctionStyle2D {
    std::int32_t Color = 0;
    std::int32_t Width = 0;
    std::uint8_t PenMode = 0;   // 0 line, 1 points, 2 both
    std::uint8_t LineStyle = 0; // TGPenStyle
    std::uint8_t DashCap = 0;   // TGDashCap
    std::uint8_t PointShape = 0;
    std::int32_t PointSize = 0;
    std::int32_t PointColor = 0;
    std::uint8_t ErrorStatStyle = 0; // 0 bar, 1 end caps only, 2 both
    std::int32_t ErrorStatColor = 0;
    std::uint8_t ErrorSystUpStyle = 0;
    std::int32_t ErrorSystUpColor = 0;
    std::uint8_t ErrorSystDownStyle = 0;
    std::int32_t ErrorSystDownColor = 0;
};
using TFunctionDefaults2D = TFunctionStyle2D;

// The look of a surface: wire frame, points, error bars, gradient colours, transparency.
struct TSurfaceStyle3D {
    std::int32_t WireFrameColor = 0;
    float WireFrameWidth = 0.0f;
    std::int32_t PointsColor3D = 0;
    float PointsSize3D = 0.0f;
    std::int32_t ErrorsColor3D = 0;
    float ErrorsWidth3D = 0.0f;
    std::int32_t Color1 = 0, Color2 = 0, Color3 = 0, Color4 = 0;
    std::uint8_t ShowMode = 0; // 1 filled, 2 wire frame, 4 points, 8 error bars
    std::int32_t WireFrameFinesseX = 0, WireFrameFinesseY = 0;
    std::int32_t PointsFinesseX = 0, PointsFinesseY = 0;
    bool TextureBTransparent = false;
    float TextureTransparence = 0.0f; // 0..0.99
};

// Value range found, scales, placement and orientation of a surface in the scene.
struct TSurfacePlacement {
    float ZMin = 0.0f, ZMax = 0.0f;
    float XScale = 0.0f, YScale = 0.0f, ZScale = 0.0f;
    float XOrigine = 0.0f, YOrigine = 0.0f, ZOrigine = 0.0f;
    float PhiAngle = 0.0f, TetaAngle = 0.0f, PsiAngle = 0.0f; // radians
};

// How an image or texture is laid on a surface.
struct TSurfaceTexture {
    float BitMapXScale = 0.0f, BitMapYScale = 0.0f;
    bool BitMapSizeLocked = false;
    float TextureXScale = 0.0f, TextureYScale = 0.0f;
    bool TextureSizeLocked = false;
    std::uint8_t TextureMappingModeFComposite3D = 0; // TMyTextureMappingMode
    std::uint8_t GradientStyle = tgsfNone;            // TGradStyleFComposite3D
    std::int32_t TextureIndice = 0;
    QString TextureName;
    std::uint8_t BitMapAlignment = tbafTopLeft; // TBitMapAlignmentFComposite3D
};

// The 3D style and domain a 3D graph window gives to the next surface.
struct TFunctionDefaults3D : TSurfaceStyle3D, TSurfacePlacement, TSurfaceTexture {
    // The domain as real and imaginary doubles.
    double XMinRe = 0.0, XMinIm = 0.0, XMaxRe = 0.0, XMaxIm = 0.0;
    std::int32_t NXStep = 0;
    double YMinRe = 0.0, YMinIm = 0.0, YMaxRe = 0.0, YMaxIm = 0.0;
    std::int32_t NYStep = 0;
    QImage BitMap; // null when there is no default image
    bool TextureBitMapShine = false;
    bool TextureAdapteSize = false;
    std::uint8_t BkgBrushStyle = 0;
    std::int32_t BkgBrushStyleColor = 0;
    std::int32_t BkgBrushStyleWidth = 0;
    std::int32_t BkgBrushColor = 0;
    std::uint8_t TextureModeFComposite3D = 0;
    // The text field of the defaults holds at most this many characters.
    static constexpr int TextureNameLength = 99;
};

enum TFunctionOwnerKind : std::uint8_t { fokNone, fokGraph2D, fokGraph3D };

class CFcomposite;

// What the surface passes of a function need of the 3D window drawing it.
class ISurfaceOwner {
public:
    virtual ~ISurfaceOwner() = default;
    // The function's position in the window's list of functions; -1 when it is not there.
    virtual int SurfaceFunctionIndex(const CFcomposite &f) const = 0;
    // The window's slot in plottingState(): 2 for the main 3D window, 3 for its clone.
    virtual int SurfacePlottingSlot() const = 0;
    // The scene background colour; a missing node takes it with alpha 0.
    virtual std::int32_t SurfaceBackColor() const = 0;
    // Milliseconds on a steady clock: a pass times itself to decide on the wait window.
    virtual double SurfaceClockMs() const;
    // True while the window is closed: a pass running then ends as its Stop ends it, to be
    // completed when the window is shown again.
    virtual bool SurfaceWindowClosed() const { return false; }
};

// A graph window that owns compiled functions (the main or the clone window of either kind;
// each instance hands out its own records).
class IFunctionOwner {
public:
    virtual ~IFunctionOwner() = default;
    virtual TFunctionOwnerKind OwnerKind() const = 0;
    // The 2D defaults: the 2D window's record, or the 2D part of a 3D window's block.
    virtual TFunctionDefaults2D &FunctionDefaults2D() = 0;
    // The 3D defaults; null for a 2D window.
    virtual TFunctionDefaults3D *FunctionDefaults3D() = 0;
    // The window's side of the surface passes; null for a 2D window.
    virtual ISurfaceOwner *SurfaceOwner() { return nullptr; }
};

// The services of the window layer.
class ICFcompositeHost {
public:
    virtual ~ICFcompositeHost() = default;
    // The document changed (the global modified flag goes to true).
    virtual void SetDocumentModified() = 0;
};

// The installed host, or a host that does nothing.
ICFcompositeHost &cfcompositeHost();
// nullptr goes back to the host that does nothing.
void SetCFcompositeHost(ICFcompositeHost *host);

// Notes whether a setter reported a change while it is installed, passing the notice on unless
// told to keep it (a change the program makes that changes no work of the user's).
class TDocumentChangeWatch final : public ICFcompositeHost {
public:
    explicit TDocumentChangeWatch(bool passOn = true) : outer_(cfcompositeHost()), passOn_(passOn)
    {
        SetCFcompositeHost(this);
    }
    ~TDocumentChangeWatch() override { SetCFcompositeHost(&outer_); }
    TDocumentChangeWatch(const TDocumentChangeWatch &) = delete;
    TDocumentChangeWatch &operator=(const TDocumentChangeWatch &) = delete;
    void SetDocumentModified() override
    {
        Changed = true;
        if (passOn_)
            outer_.SetDocumentModified();
    }
    bool Changed = false;

private:
    ICFcompositeHost &outer_;
    bool passOn_;
};

} // namespace jorvane
