#pragma once
// The two dialogs a surface of the 3D window is edited in, as the window drives them: the
// colouring and texture dialog and the domain, scales and placement dialog. The window holds a
// maker for each; while a maker is empty the item that needs its dialog is disabled. Tests
// install fakes.
#include <QImage>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

#include "drawing/objects/texturetable.h"
#include "values/complexdata.h"

class QWidget;

namespace jorvane {

// "Texture": the colours, pattern, picture or texture laid on a surface.
class ITexture3DDialog {
public:
    virtual ~ITexture3DDialog() = default;

    TArrayTTexture TabTextures;          // the shared texture library (a copy)
    bool TabTexturesHasChanged = false;  // set by the dialog when the library was edited
    bool TexturesVisible = true, ImageVisible = true, MotifsVisible = true, GradientsVisible = true;
    TComplexData XMin, XMax, YMin, YMax;
    std::int32_t Color1 = 0, Color2 = 0, Color3 = 0, Color4 = 0;
    float BitMapXScale = 1, BitMapYScale = 1;
    bool BitMapSizeLocked = false;
    float TextureXScale = 1, TextureYScale = 1;
    bool TextureSizeLocked = false;
    bool TextureBitMapShine = false;
    bool TextureBTransparent = false;
    float TextureTransparence = 0;
    bool TextureAdapteSize = false;
    bool BBkgColor = true;
    std::uint8_t TextureModeFComposite3D = 0;        // TTextureModeFComposite3D
    std::uint8_t TextureMappingModeFComposite3D = 0; // TMyTextureMappingMode
    std::uint8_t GradientStyle = 0;                  // TGradStyleFComposite3D
    QString TextureName;
    std::int32_t TextureIndice = 0;
    std::uint8_t BitMapAlignment = 0; // TBitMapAlignmentFComposite3D
    std::uint8_t BkgBrushStyle = 0;
    std::int32_t BkgBrushColor = 0, BkgBrushStyleColor = 0, BkgBrushStyleWidth = 1;
    QStringList *MRUImagesList = nullptr; // the recent pictures, when the program keeps them
    bool IsParam3D = false;
    QImage TextureBitMap; // the texture picture (mode tmfTexture)
    QImage ImageBitMap;   // the picture (mode tmfBitMap)

    // Shows the dialog modally; true when the user confirmed (the fields then hold the choice).
    virtual bool execute() = 0;
};

// "Domaine, échelles, ...": the domain and sample counts, scales, origin and angles of a surface.
class IFComposite3DDomainDialog {
public:
    virtual ~IFComposite3DDomainDialog() = default;

    int IFComposite = -1;
    QString Caption;
    TComplexData XMin, XMax, YMin, YMax;
    std::int32_t NXStep = 0, NYStep = 0;
    float XScale = 1, YScale = 1, ZScale = 1;
    float XOrigine = 0, YOrigine = 0, ZOrigine = 0;
    float PhiAngle = 0, TetaAngle = 0, PsiAngle = 0;
    bool IsDiscret3D = false, IsParam3D = false;
    // The last index of the data table along X and Y (-1: none), for a data surface.
    int LXData = -1, LYData = -1;

    // Shows the dialog modally; true when the user confirmed. The dialog may move the surface
    // live (origin and angles) while it is open: the window puts them back on cancel.
    virtual bool execute() = 0;
};

using TTexture3DDialogFactory = std::function<std::unique_ptr<ITexture3DDialog>(QWidget *owner)>;
using TDomain3DDialogFactory = std::function<std::unique_ptr<IFComposite3DDomainDialog>(QWidget *owner)>;

} // namespace jorvane
