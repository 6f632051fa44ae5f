#pragma once
// What a compiled function needs from the windows that show it: the document-modified notifier
// and the function defaults of the graph window that owns it. The core declares these here;
// the calculator and the graph windows implement them. Without a host nothing is notified.
#include "language/commondecl.h"
#include "values/complexdata.h"

#include <QImage>
#include <QString>
#include <cstdint>

namespace jorvane {

// The 2D style a graph window gives to the next function plotted in it.
struct TFunctionDefaults2D {
    std::int32_t Color = 0;
    std::int32_t Width = 0;
    std::uint8_t PenMode = 0;
    std::uint8_t LineStyle = 0;
    std::uint8_t DashCap = 0;
    std::uint8_t PointShape = 0;
    std::int32_t PointSize = 0;
    std::int32_t PointColor = 0;
    std::uint8_t ErrorStatStyle = 0;
    std::int32_t ErrorStatColor = 0;
    std::uint8_t ErrorSystUpStyle = 0;
    std::int32_t ErrorSystUpColor = 0;
    std::uint8_t ErrorSystDownStyle = 0;
    std::int32_t ErrorSystDownColor = 0;
};

// The 3D style and domain a 3D graph window gives to the next surface.
struct TFunctionDefaults3D {
    std::int32_t WireFrameColor = 0;
    float WireFrameWidth = 0.0f;
    std::int32_t PointsColor3D = 0;
    float PointsSize3D = 0.0f;
    std::int32_t ErrorsColor3D = 0;
    float ErrorsWidth3D = 0.0f;
    std::int32_t Color1 = 0, Color2 = 0, Color3 = 0, Color4 = 0;
    std::uint8_t ShowMode = 0;
    std::int32_t WireFrameFinesseX = 0, WireFrameFinesseY = 0;
    std::int32_t PointsFinesseX = 0, PointsFinesseY = 0;
    bool TextureBTransparent = false;
    float TextureTransparence = 0.0f;
    // The domain as real and imaginary doubles.
    double XMinRe = 0.0, XMinIm = 0.0, XMaxRe = 0.0, XMaxIm = 0.0;
    std::int32_t NXStep = 0;
    double YMinRe = 0.0, YMinIm = 0.0, YMaxRe = 0.0, YMaxIm = 0.0;
    std::int32_t NYStep = 0;
    float ZMin = 0.0f, ZMax = 0.0f;
    float XScale = 0.0f, YScale = 0.0f, ZScale = 0.0f;
    float XOrigine = 0.0f, YOrigine = 0.0f, ZOrigine = 0.0f;
    float PhiAngle = 0.0f, TetaAngle = 0.0f, PsiAngle = 0.0f;
    QImage BitMap; // null when there is no default image
    float BitMapXScale = 0.0f, BitMapYScale = 0.0f;
    bool BitMapSizeLocked = false;
    float TextureXScale = 0.0f, TextureYScale = 0.0f;
    bool TextureSizeLocked = false;
    bool TextureBitMapShine = false;
    bool TextureAdapteSize = false;
    std::uint8_t BkgBrushStyle = 0;
    std::int32_t BkgBrushStyleColor = 0;
    std::int32_t BkgBrushStyleWidth = 0;
    std::int32_t BkgBrushColor = 0;
    std::uint8_t TextureModeFComposite3D = 0;
    std::uint8_t TextureMappingModeFComposite3D = 0;
    std::uint8_t GradientStyle = 0;
    std::int32_t TextureIndice = 0;
    QString TextureName; // a 100-byte text field: at most 99 characters
    std::uint8_t BitMapAlignment = 0;
};

enum TFunctionOwnerKind : std::uint8_t { fokNone, fokGraph2D, fokGraph3D };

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

} // namespace jorvane
