// The editing commands of a surface of the 3D window: its colouring in the texture dialog, its
// domain, scales and placement in the domain dialog, and its constants in the multi-constant
// dialog; the window draws again only what the change needs.
#include "graph3d/window/tfgraphiques3d.h"

#include "common/program/dialogs.h"
#include "common/text/numberformat.h"
#include "common/maths/numberutils.h"
#include "common/canvas/patternbitmaps.h"
#include "controls/textures/texturelibrary.h"
#include "controls/popups/toolbaritem.h"
#include "graph3d/scene/glrenderer.h"
#include "graph3d/surfaces/dataheightfield.h"
#include "language/compiled/cfcomposite.h"
#include "language/compiled/cfcompositehost.h"
#include "values/complexcompare.h"
#include "values/dynvararray.h"
#include "graphwidgets/window/windowtexts.h"

#include <QAction>

#include <algorithm>
#include <cmath>

namespace jorvane {

namespace {

// Used both when a maker returns no dialog and when an exception reaches one of the editing
// commands, so the user sees the same message in each case.
void surfaceEditOutOfMemory()
{
    ShowMessageReset(QStringLiteral("Mémoire disponible insuffisante !"));
}

// One axis of a picture's domain: the real parts when they differ, else the imaginary parts.
void pictureAxis(const TComplexData &a, const TComplexData &b, double &from, double &to)
{
    // From 2 to 5 gives 2 and 5; from 1 to 1+4i, where the real parts are equal, gives 0 and 4.
    // Two equal bounds give an axis of zero length, which callers must expect.
    if (a.Real != b.Real) {
        from = a.Real;
        to = b.Real;
    } else {
        from = a.Imaginary;
        to = b.Imaginary;
    }
}

// Returns null for an index outside 0 to NbFComposite() - 1, so each caller tests the result. The
// window keeps ownership of the function.
CFcomposite *surfaceEditFunction(TFGraphiques3D &w, int index)
{
    if (index < 0 || index >= w.NbFComposite())
        return nullptr;
    return w.Functions.Functions[std::size_t(index)].get();
}

} // namespace

// ---------------------------------------------------------------- colouring

bool TFGraphiques3D::ModifySurface3D(int index)
{
    // The result is true only when the user confirmed a mode other than tmfNone.
    // TBSubmenuItemFunctionPenModeClick relies on it to turn on a surface that is not shown.
    CFcomposite *fp = surfaceEditFunction(*this, index);
    if (!fp || !Texture3DDialogMaker)
        return false;
    CFcomposite &f = *fp;
    bool coloured = false;
    try {
        std::unique_ptr<ITexture3DDialog> d = Texture3DDialogMaker(this);
        if (!d) {
            surfaceEditOutOfMemory();
            return false;
        }
        // The dialog edits a copy, and the shared library is replaced further down only after a
        // confirmation with TabTexturesHasChanged set.
        d->TabTextures = TextureLibrary();
        d->TexturesVisible = d->ImageVisible = d->MotifsVisible = d->GradientsVisible = true;
        d->XMin = f.XMin;
        d->XMax = f.XMax;
        d->YMin = f.YMin;
        d->YMax = f.YMax;
        d->Color1 = f.Color1;
        d->Color2 = f.Color2;
        d->Color3 = f.Color3;
        d->Color4 = f.Color4;
        d->BitMapXScale = f.BitMapXScale;
        d->BitMapYScale = f.BitMapYScale;
        d->BitMapSizeLocked = f.BitMapSizeLocked;
        d->TextureXScale = f.TextureXScale;
        d->TextureYScale = f.TextureYScale;
        d->TextureSizeLocked = f.TextureSizeLocked;
        d->TextureBitMapShine = f.TextureBitMapShine;
        d->TextureBTransparent = f.TextureBTransparent;
        d->TextureTransparence = f.TextureTransparence;
        d->TextureAdapteSize = f.TextureAdapteSize;
        d->BBkgColor = true;
        d->TextureModeFComposite3D = f.TextureModeFComposite3D;
        d->TextureMappingModeFComposite3D = f.TextureMappingModeFComposite3D;
        d->GradientStyle = f.GradientStyle;
        d->TextureName = f.TextureName;
        d->TextureIndice = f.TextureIndice;
        d->BitMapAlignment = f.BitMapAlignment;
        d->BkgBrushStyle = f.BkgBrushStyle;
        d->BkgBrushColor = f.BkgBrushColor;
        d->BkgBrushStyleColor = f.BkgBrushStyleColor;
        d->BkgBrushStyleWidth = f.BkgBrushStyleWidth;
        d->IsParam3D = f.Nature == fnParam3D;
        // The function holds a single picture for both modes while the dialog has a field for
        // each, so only the field of the current mode is filled.
        if (f.TextureModeFComposite3D == tmfTexture)
            d->TextureBitMap = f.TextureBitMap;
        else if (f.TextureModeFComposite3D == tmfBitMap)
            d->ImageBitMap = f.TextureBitMap;
        // Up to here the function has only been read, so a cancel has nothing to put back.
        if (!d->execute())
            return false;

        // Opened before the library and the function are written, so that watch.Changed, tested at
        // the end, covers the whole series of setters.
        TDocumentChangeWatch watch;
        if (d->TabTexturesHasChanged)
            TextureLibrary() = d->TabTextures;
        if (d->TextureAdapteSize != f.TextureAdapteSize)
            f.SetTextureAdapteSize(d->TextureAdapteSize);
        f.SetColor1(d->Color1);
        f.SetColor2(d->Color2);
        f.SetColor3(d->Color3);
        f.SetColor4(d->Color4);
        f.SetBitMapXScale(d->BitMapXScale);
        f.SetBitMapYScale(d->BitMapYScale);
        f.SetBitMapSizeLocked(d->BitMapSizeLocked);
        f.SetTextureXScale(d->TextureXScale);
        f.SetTextureYScale(d->TextureYScale);
        f.SetTextureSizeLocked(d->TextureSizeLocked);
        f.SetTextureBitMapShine(d->TextureBitMapShine);
        f.SetTextureBTransparent(d->TextureBTransparent);
        f.SetTextureTransparence(d->TextureTransparence);
        f.SetTextureName(d->TextureName);
        f.SetTextureIndice(d->TextureIndice);
        f.SetBitMapAlignment(d->BitMapAlignment);
        f.SetBkgBrush(d->BkgBrushStyle, d->BkgBrushStyleColor, d->BkgBrushStyleWidth, d->BkgBrushColor);
        f.SetTextureModeFComposite3D(d->TextureModeFComposite3D);
        f.SetTextureMappingModeFComposite3D(d->TextureMappingModeFComposite3D);
        f.SetGradientStyle(d->GradientStyle);
        const std::uint8_t mode = d->TextureModeFComposite3D;
        // Three modes need a picture: the texture and image modes take theirs from the dialog,
        // while the pattern mode has it drawn from the brush style, colours and width just chosen.
        if (mode == tmfTexture || mode == tmfBitMap || mode == tmfMotif) {
            if (mode == tmfTexture)
                f.SetTextureBitMap(d->TextureBitMap);
            else if (mode == tmfBitMap)
                f.SetTextureBitMap(d->ImageBitMap);
            else
                f.SetTextureBitMap(MakePatternBitmap(BrushStyleToIndex(d->BkgBrushStyle), TColor(d->BkgBrushStyleColor),
                                                     TColor(d->BkgBrushColor), 1, d->BkgBrushStyleWidth));
            // The next full redraw loads the picture into the surface's material.
            f.TextureChanged = true;
        } else {
            // The other modes use no picture, so the old one is dropped. This must come after the
            // general mapping setter above, whose value it replaces.
            f.SetTextureMappingModeFComposite3D(mtmmUser);
            f.SetTextureBitMap(QImage());
        }
        coloured = mode != tmfNone;
        // A picture mode has set TextureChanged, so confirming one leads to a redraw even if no
        // setter reported a change.
        if (watch.Changed || f.TextureChanged) {
            // The surface takes its new colours from its cached nodes: nothing is evaluated.
            if (index < int(Surfaces.TabHeightField.size()) && Surfaces.TabHeightField[std::size_t(index)])
                Surfaces.TabHeightField[std::size_t(index)]->StructureChanged();
            RedrawFromCacheNow();
        }
    } catch (...) {
        // Returning false also keeps the caller from turning the surface on after a failed edit.
        surfaceEditOutOfMemory();
        return false;
    }
    return coloured;
}

// ---------------------------------------------------------------- domain

void TFGraphiques3D::TBSubMenuItemFunctionModifyDomainClick(QAction *item)
{
    // Only the domain item is accepted, and only while a function submenu is current, since the
    // function number is read from that submenu's item.
    if (!item || item->objectName() != QLatin1String("subitemdomainmodify") || !CurrentFunctionItem)
        return;
    // Tags count from 1: tag 3 means index 2, and a tag of 0 is refused.
    const int n = ItemTag(CurrentFunctionItem);
    if (n >= 1 && n <= NbFComposite())
        ModifyFCompositeDomain(n - 1);
}

// Fills the dialog from the function, then either puts the placement back on cancel or compares
// old and new values, stores them, refits a laid picture and redraws. The comparison decides
// between evaluating the surface again and merely placing it anew.
void TFGraphiques3D::ModifyFCompositeDomain(int index)
{
    CFcomposite *fp = surfaceEditFunction(*this, index);
    if (!fp || !Domain3DDialogMaker)
        return;
    CFcomposite &f = *fp;
    try {
        std::unique_ptr<IFComposite3DDomainDialog> d = Domain3DDialogMaker(this);
        if (!d) {
            surfaceEditOutOfMemory();
            return;
        }
        d->IFComposite = index;
        d->XMin = f.XMin;
        d->XMax = f.XMax;
        d->NXStep = f.NXStep;
        d->YMin = f.YMin;
        d->YMax = f.YMax;
        d->NYStep = f.NYStep;
        d->XScale = f.XScale;
        d->YScale = f.YScale;
        d->ZScale = f.ZScale;
        d->XOrigine = f.XOrigine;
        d->YOrigine = f.YOrigine;
        d->ZOrigine = f.ZOrigine;
        d->PhiAngle = f.PhiAngle;
        d->TetaAngle = f.TetaAngle;
        d->PsiAngle = f.PsiAngle;
        d->IsDiscret3D = f.Nature == fnDiscret3D;
        d->IsParam3D = f.Nature == fnParam3D;
        QString fitted;
        FitExpressionCaption(font(), f.GetExpressionText(), fitted);
        // The number shown counts from 1, so index 0 is captioned F1.
        d->Caption = QStringLiteral("F") + FormatInteger(index + 1) + QStringLiteral(" [ ") + fitted;
        d->LXData = d->LYData = -1;
        const TGLExtHeightField *field =
            index < int(Surfaces.TabHeightField.size()) ? Surfaces.TabHeightField[std::size_t(index)].get() : nullptr;
        // The kind is tested first because the static_cast below checks nothing itself.
        if (d->IsDiscret3D && field && field->Kind() == skData) {
            if (const TDynVarArray *table = static_cast<const TGLDataHeightField *>(field)->Data()) {
                // A table of depth 3 is a grid, X first and then Y: 10 rows of 20 points give 9
                // and 19. The Y count is read from the first row alone, and an empty table leaves
                // both at -1.
                if (table->Depth() == 3) {
                    d->LXData = table->Count() - 1;
                    if (d->LXData >= 0 && table->GetChild(0))
                        d->LYData = table->GetChild(0)->Count() - 1;
                } else if (table->Depth() == 2) {
                    // A table of depth 2 is a single line of points. If the X range is flat the
                    // line runs along Y: 8 points then give LYData = 7 and LXData stays -1.
                    // Otherwise it is taken to run along X.
                    if (SameValueRel(float(field->XSamplingScale().Min()), float(field->XSamplingScale().Max())))
                        d->LYData = table->Count() - 1;
                    else
                        d->LXData = table->Count() - 1;
                }
            }
        }
        // What the dialog may move while it is open.
        const float placed[6] = {f.XOrigine, f.YOrigine, f.ZOrigine, f.PhiAngle, f.TetaAngle, f.PsiAngle};
        if (!d->execute()) {
            const float now[6] = {f.XOrigine, f.YOrigine, f.ZOrigine, f.PhiAngle, f.TetaAngle, f.PsiAngle};
            // The setters are called only if the dialog really moved the surface; the redraw below
            // happens on every cancel.
            if (!std::equal(std::begin(placed), std::end(placed), std::begin(now))) {
                f.SetXOrigine(placed[0]);
                f.SetYOrigine(placed[1]);
                f.SetZOrigine(placed[2]);
                f.SetPhiAngle(placed[3]);
                f.SetTetaAngle(placed[4]);
                f.SetPsiAngle(placed[5]);
            }
            RedrawFromCacheNow();
            return;
        }

        const bool param = f.Nature == fnParam3D;
        // A parametric surface uses the whole complex bound, the others its real part only: going
        // from 1 to 1+2i counts as a change for fnParam3D and not for the rest.
        const auto boundChanged = [param](const TComplexData &a, const TComplexData &b) {
            return param ? !(a == b) : a.Real != b.Real;
        };
        // Both flags must be worked out before the setters below, after which the function and the
        // dialog hold the same values. Bounds, steps and scales call for new samples, while origin
        // and angles only place the ones already computed.
        const bool resample = boundChanged(f.XMin, d->XMin) || boundChanged(f.XMax, d->XMax)
                              || boundChanged(f.YMin, d->YMin) || boundChanged(f.YMax, d->YMax)
                              || f.NXStep != d->NXStep || f.NYStep != d->NYStep || f.XScale != d->XScale
                              || f.YScale != d->YScale || f.ZScale != d->ZScale;
        const bool redraw = resample || f.XOrigine != d->XOrigine || f.YOrigine != d->YOrigine
                            || f.ZOrigine != d->ZOrigine || f.PhiAngle != d->PhiAngle
                            || f.TetaAngle != d->TetaAngle || f.PsiAngle != d->PsiAngle;
        f.SetXMin(d->XMin);
        f.SetXMax(d->XMax);
        f.SetNXStep(d->NXStep);
        f.SetYMin(d->YMin);
        f.SetYMax(d->YMax);
        f.SetNYStep(d->NYStep);
        f.SetXScale(d->XScale);
        f.SetYScale(d->YScale);
        f.SetZScale(d->ZScale);
        f.SetXOrigine(d->XOrigine);
        f.SetYOrigine(d->YOrigine);
        f.SetZOrigine(d->ZOrigine);
        f.SetPhiAngle(d->PhiAngle);
        f.SetTetaAngle(d->TetaAngle);
        f.SetPsiAngle(d->PsiAngle);
        // The parametric set-up applies the saved domain again: it takes the new one.
        f.UMin = d->XMin;
        // The saved domain is written whatever the nature of the function, together with the
        // bounds and steps above, so the two stay equal.
        f.UMax = d->XMax;
        f.NUStep = d->NXStep;
        f.VMin = d->YMin;
        f.VMax = d->YMax;
        f.NVStep = d->NYStep;

        // A picture laid on the domain follows its new extent.
        if (!f.TextureBitMap.isNull() && f.TextureModeFComposite3D == tmfBitMap) {
            double xa, xb, ya, yb;
            pictureAxis(f.XMin, f.XMax, xa, xb);
            pictureAxis(f.YMin, f.YMax, ya, yb);
            // Width over height of the picture, 2 for 200 by 100. A picture that is not null has a
            // height of at least 1, so the division holds.
            const double t = double(f.TextureBitMap.width()) / double(f.TextureBitMap.height());
            // The picture takes the size of the domain. When its proportions are locked, one side
            // is enlarged and none is reduced: with t = 2, a 10 by 2 domain has r = 5 and gives 10
            // by 5, while a 4 by 4 domain has r = 1 and gives 8 by 4.
            if (f.TextureAdapteSize) {
                double sx = std::fabs(xb - xa), sy = std::fabs(yb - ya);
                // The test on both extents keeps the ratio r away from a division by zero and from
                // a zero value.
                if (f.BitMapSizeLocked && xb != xa && yb != ya) {
                    const double r = std::fabs((xb - xa) / (yb - ya));
                    if (r > t)
                        sy *= r / t;
                    else
                        sx *= t / r;
                }
                f.SetBitMapXScale(float(sx));
                f.SetBitMapYScale(float(sy));
            } else if (f.BitMapSizeLocked) {
                // Without fitting, the side with the larger scale is recomputed from the other:
                // with t = 2, scales 6 and 2 become 4 and 2. Equal scales change Y. If neither
                // option is set, the scales stay as they are.
                if (std::fabs(f.BitMapXScale) > std::fabs(f.BitMapYScale))
                    f.SetBitMapXScale(float(t * f.BitMapYScale));
                else
                    f.SetBitMapYScale(float(f.BitMapXScale / t));
            }
        }

        if (redraw) {
            // Fields are found by their Tag, not by their position in the table.
            for (const auto &field : Surfaces.TabHeightField)
                if (field && field->Tag == index)
                    field->StructureChanged();
            // The flag must be up before bmpDrawing and is lowered after the paint. Marking the
            // function for computation is limited to a change of samples, so a surface that was
            // only moved or turned keeps its nodes.
            Surfaces.RedrawFromCache = true;
            if (resample)
                f.SetToRecompute(true);
            bmpDrawing();
            OnPaint();
            Surfaces.RedrawFromCache = false;
            f.StoreAttributesAsDefaults();
        }
    } catch (...) {
        surfaceEditOutOfMemory();
    }
}

// ---------------------------------------------------------------- constants

void TFGraphiques3D::TBSubMenuItemFunctionModifyParamClick(QAction *item)
{
    // Same tests as for the domain item. The dialog opens at PopupDialogPosition, the screen point
    // stored by the right click that showed the menu.
    if (!item || item->objectName() != QLatin1String("subitemparammodify") || !CurrentFunctionItem)
        return;
    const int n = ItemTag(CurrentFunctionItem);
    if (n >= 1 && n <= NbFComposite())
        ModifyFCompositeParam(n - 1, PopupDialogPosition);
}

void TFGraphiques3D::ModifyFCompositeParam(int index, QPoint position)
{
    // The namespace is needed: inside the class the bare name finds this member and hides the free
    // function.
    jorvane::ModifyFCompositeParam(this, *this, index, position);
}

bool TFGraphiques3D::ConstantOwnerDrawing()
{
    // A render cannot be stopped halfway: the editor's next tick tries again.
    return RedrawDepth > 0 || TSceneRenderer::Rendering() || render3DState().Preparing;
}

// An index with no function is ignored. New constants change the computed values, so the function
// is marked for computation before the drawing; unlike the domain command, this one does not raise
// RedrawFromCache.
void TFGraphiques3D::ConstantOwnerRedraw(int index)
{
    CFcomposite *f = surfaceEditFunction(*this, index);
    if (!f)
        return;
    f->SetToRecompute(true);
    bmpDrawing();
    OnPaint();
}

} // namespace jorvane
