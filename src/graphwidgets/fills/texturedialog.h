#pragma once
// The fill chooser as the graph windows and the editor panels drive it: the window copies a
// fill (the graph background's, an object's) into a TFillChoice, the chooser lets the user edit
// it and says whether the user confirmed. The start-up installs the chooser's factory
// (InstallFillChooser); while none is installed the windows' "Dégradés, ..." items stay
// disabled. Tests install a fake.
#include <QImage>
#include <QStringList>

#include <functional>
#include <memory>

#include "common/canvas/colors.h"
#include "common/canvas/drawingtypes.h"
#include "drawing/objects/texturetable.h"
#include "language/engine/commondecl.h"

namespace jorvane {

class IPanelOwner;
class TBitMapObject;
class TRecentFileList;

// What the chooser edits: the fill of a shape that serves as the graph background.
struct TFillChoice {
    bool BBkgColor = false; // the background is filled at all
    TBkgStyle BkgStyle = bksClear;
    // Pages offered: textures, image, patterns, gradients.
    bool TexturesPage = true, ImagePage = true, PatternsPage = true, GradientsPage = true;
    TGradientStyle GradStyle = gsVerticalTop;
    TGradientColorType GradColorType = gctBiColor;
    TColor GradStartColor = clWhite, GradEndColor = clWhite;
    TColor GradSup1Color = clWhite, GradSup2Color = clWhite;
    bool GradPropagateForm = false;
    // Whether the gradient may follow the form (a fill zone has none to follow).
    bool PropagateEnabled = true;
    bool BrushBitMapLocked = false;
    int32_t TextureIndex = -1;
    QString TextureName;
    QImage Image;   // the picture of bksBitMap
    QImage Texture; // the picture of bksTexture
    TMyBrushStyle BrushStyle = mbsSolid;
    TColor BrushColor = clWhite;
    TColor PatternColor = clSilver;
    int32_t PatternWidth = 1;
    // The texture library the chooser shows; TexturesChanged when the user changed it.
    TArrayTTexture Textures;
    bool TexturesChanged = false;
    QStringList RecentImages;
    // The graph window the chooser is run for: the chooser opens over it and its picture page
    // offers that window's picture and those of the windows beside it (null: the main 2D
    // window).
    IPanelOwner *Owner = nullptr;
};

// The gradient, picture and texture fields that shape and text objects name alike, read into
// a choice and written back through the object's setters (the brush fields differ by kind).
template <class Object>
void ReadSharedFill(TFillChoice &choice, const Object &o)
{
    choice.BBkgColor = o.BBkgColor;
    choice.BkgStyle = o.BkgStyle;
    choice.GradStyle = o.BkgGradStyle;
    choice.GradColorType = o.BkgGradColorType;
    choice.GradStartColor = o.BkgGradStartColor;
    choice.GradEndColor = o.BkgGradEndColor;
    choice.GradSup1Color = o.BkgGradSup1Color;
    choice.GradSup2Color = o.BkgGradSup2Color;
    choice.GradPropagateForm = o.BBkgGradPropagateForm;
    choice.BrushBitMapLocked = o.BBkgBrushBitMapLocked;
    choice.TextureIndex = o.TextureIndice;
    choice.TextureName = o.TextureName;
    choice.Image = o.BkgBrushBitMap;
    choice.Texture = o.TextureBitMap;
}

template <class Object>
void WriteSharedFill(Object &o, const TFillChoice &choice)
{
    o.SetBBkgColor(choice.BBkgColor);
    o.SetBkgStyle(choice.BkgStyle);
    o.SetBkgGradStyle(choice.GradStyle);
    o.SetBkgGradColorType(choice.GradColorType);
    o.SetBkgGradStartColor(choice.GradStartColor);
    o.SetBkgGradEndColor(choice.GradEndColor);
    o.SetBkgGradSup1Color(choice.GradSup1Color);
    o.SetBkgGradSup2Color(choice.GradSup2Color);
    o.SetBBkgGradPropagateForm(choice.GradPropagateForm);
    o.SetBBkgBrushBitMapLocked(choice.BrushBitMapLocked);
    o.TextureIndice = choice.TextureIndex;
    o.TextureName = choice.TextureName;
    o.SetBkgBrushBitMap(choice.Image);
    o.SetTextureBitMap(choice.Texture);
}

// The fill of a shape or picture object (or the graph background) as the chooser edits it,
// and the chooser's result written back through the object's setters.
TFillChoice FillChoiceOf(const TBitMapObject &o);
void TakeFillChoice(TBitMapObject &o, const TFillChoice &choice);

class IFillChooser {
public:
    virtual ~IFillChooser() = default;
    // Shows the chooser on choice; true when the user confirmed (choice then holds the result).
    virtual bool Execute(TFillChoice &choice) = 0;
};

// Makes a chooser; null result: it could not be made.
using FillChooserFactory = std::function<std::unique_ptr<IFillChooser>()>;
void SetFillChooserFactory(FillChooserFactory factory);
const FillChooserFactory &fillChooserFactory();

// Runs the chooser on choice with the program's recent pictures (recent, when the list
// exists), which it may add to or drop from whether or not the user confirms; true when
// confirmed.
bool ExecuteFillChooser(IFillChooser &chooser, TFillChoice &choice, TRecentFileList *recent);
// The same run for any dialog: list takes the recent pictures, run shows the dialog on it, and
// the pictures the dialog added or dropped go back to recent whatever run gives.
bool RunWithRecentPictures(TRecentFileList *recent, QStringList &list, const std::function<bool()> &run);

// The texture library the fill chooser works on, kept for the run.
TArrayTTexture &FillChooserTextures();

// A chooser made and run on choice with the program's textures and recent pictures; the
// texture library takes the user's changes when confirmed. False without a chooser (the user
// is told) or when not confirmed.
bool RunFillChooserOnLibrary(TFillChoice &choice, TRecentFileList *recent);

} // namespace jorvane
