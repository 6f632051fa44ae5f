// The full and quick redraws of the 3D window, the off-screen render with its failure, the
// repaint, the order of the surfaces and the emptying of the window's arrays.
#include "graph3d/window/tfgraphiques3d.h"

#include "common/program/dialogs.h"
#include "common/canvas/imagecanvas.h"
#include "common/maths/numberutils.h"
#include "common/program/options.h"
#include "common/program/progresshost.h"
#include "controls/entries/entryrichedit.h"
#include "drawing/arrows/arrowobject.h"
#include "drawing/bitmap/bitmapobject.h"
#include "drawing/groups/groupobject.h"
#include "drawing/objects/selectobject.h"
#include "drawing/text/textobject.h"
#include "graph3d/scene/glrenderer.h"
#include "graph3d/scene/scenesurface.h"
#include "language/compiled/cfcomposite.h"
#include "operators/plottingstate.h"
#include "values/evalstate.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace jorvane {

namespace {

// The painted scene fills the picture, or the background alone does.
void fillBackground(QImage &bitmap, TColor colour)
{
    bitmap.fill(QColor::fromRgb(ColorToPixel(colour)));
}

} // namespace

QString Render3DUnavailableText()
{
    return QStringLiteral("L'extension WGL_ARB_pbuffer n'est pas supportée par votre carte graphique!\r\n"
                          "Impossible de dessiner en 3 dimensions !\r\n\r\n"
                          "Pour résoudre le problème vous devez installer une carte graphique plus "
                          "récente ou essayer d'actualiser vos drivers.");
}

QImage Render3DUnavailablePicture()
{
    // A graphics card with its connector, crossed out.
    QImage picture(64, 48, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 60, 40), 1.5));
    p.setBrush(QColor(40, 130, 70));
    p.drawRoundedRect(QRectF(4, 6, 50, 28), 3, 3);
    p.setBrush(QColor(210, 170, 40));
    for (int k = 0; k < 6; ++k)
        p.drawRect(QRectF(10 + 6 * k, 34, 4, 6));
    p.setBrush(QColor(60, 60, 60));
    p.drawRect(QRectF(12, 12, 18, 14));
    p.setPen(QPen(QColor(220, 30, 30), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(38, 20), QPointF(58, 42));
    p.drawLine(QPointF(58, 20), QPointF(38, 42));
    return picture;
}

void TFGraphiques3D::showRenderUnavailable()
{
    dialogs().MessageDlgDSAPicture(15, Render3DUnavailableText(), ApplicationTitle(),
                                   Render3DUnavailablePicture(), mbOK);
}

QSize TFGraphiques3D::PictureSize() const
{
    if (fixedImageSize_.isValid())
        return fixedImageSize_;
    return ImageGraphique ? ImageGraphique->size() : QSize(1, 1);
}

void TFGraphiques3D::SetImageSize(int w, int h)
{
    fixedImageSize_ = w > 0 && h > 0 ? QSize(w, h) : QSize();
    if (ImageGraphique && fixedImageSize_.isValid())
        ImageGraphique->setFixedSize(fixedImageSize_);
}

TSceneSurface *TFGraphiques3D::SurfaceNode(int index) const
{
    if (index < 0 || std::size_t(index) >= Surfaces.TabHeightField.size())
        return nullptr;
    const TGLExtHeightField *field = Surfaces.TabHeightField[std::size_t(index)].get();
    for (int k = 0; field && k < Scene.Functions->Count(); ++k) {
        auto *node = static_cast<TSceneSurface *>(Scene.Functions->Child(k));
        if (node->Field == field)
            return node;
    }
    return nullptr;
}

// ---------------------------------------------------------------- overlay objects

TSelectObject *TFGraphiques3D::UpdateTabBaseGraphObject()
{
    const TGraph3DState &p = Params;
    Objects.UpdateTabBaseGraphObject(p.XMin, p.XMax, p.YMin, p.YMax);
    UpdateEraseGraphItems();
    return Objects.Tables.SelectObject.get();
}

void TFGraphiques3D::drawOverlayObjects(QImage &target, double ratio, bool printing)
{
    // Depth 1 up to the highest depth, the depth table's order within a depth.
    const int highest = Objects.MaxObjectLevel();
    std::vector<TBaseGraphObject *> order;
    for (TBaseGraphObject *o : Objects.Tables.TabBaseGraphObject)
        if (o && o != Objects.Tables.SelectObject.get() && o->IZProf >= 1 && o->IZProf <= highest)
            order.push_back(o);
    std::stable_sort(order.begin(), order.end(),
                     [](const TBaseGraphObject *a, const TBaseGraphObject *b) { return a->IZProf < b->IZProf; });
    for (TBaseGraphObject *o : order) {
        switch (o->GraphObjectType) {
        case gotTextObject: static_cast<TTextObject *>(o)->DrawToBitmap(&target, ratio); break;
        case gotArrowObject: {
            auto *line = static_cast<TArrowObject *>(o);
            line->DontDrawSelect = true;
            line->DrawToBitmap(&target, true, ratio);
            line->DontDrawSelect = false;
            break;
        }
        case gotBitMapObject:
        case gotGroupObject: static_cast<TBitMapObject *>(o)->DrawToBitmap(&target, ratio); break;
        default: break;
        }
    }
    if (!printing && Objects.Tables.SelectObject)
        Objects.Tables.SelectObject->DrawToBitmap(&target, ratio);
}

// ---------------------------------------------------------------- surfaces in the scene

void TFGraphiques3D::syncSurfaceNodes()
{
    // One node per surface; nodes of surfaces gone are dropped, new surfaces get theirs.
    std::vector<TGLExtHeightField *> fields;
    for (const auto &f : Surfaces.TabHeightField)
        if (f)
            fields.push_back(f.get());
    for (int k = Scene.Functions->Count() - 1; k >= 0; --k) {
        auto *node = static_cast<TSceneSurface *>(Scene.Functions->Child(k));
        if (std::find(fields.begin(), fields.end(), node->Field) == fields.end())
            Scene.Functions->TakeChild(node);
    }
    for (TGLExtHeightField *f : fields) {
        bool found = false;
        for (int k = 0; !found && k < Scene.Functions->Count(); ++k)
            found = static_cast<TSceneSurface *>(Scene.Functions->Child(k))->Field == f;
        if (!found)
            Scene.Functions->AddNewChild<TSceneSurface>()->Field = f;
    }
}

void TFGraphiques3D::OrderGLSceneHeightFields()
{
    syncSurfaceNodes();
    // Each surface of the display order moves to its place; moving one never disturbs the
    // places already settled, so a single pass does.
    int place = 0;
    for (int index : Functions.FunctionOrder) {
        TSceneSurface *node = SurfaceNode(index);
        if (!node)
            continue;
        const int at = Scene.Functions->IndexOfChild(node);
        if (at != place)
            Scene.Functions->MoveChild(at, place);
        ++place;
    }
}

// ---------------------------------------------------------------- emptying

void TFGraphiques3D::ClearBmpDrawingMemFuncArrays()
{
    Scene.Functions->DeleteChildren();
    Surfaces.RemoveAllHeightFields();
    Functions.Functions.clear();
    Functions.FunctionOrder.clear();
    Functions.EntryFunctionPairs.clear();
}

void TFGraphiques3D::ClearBmpDrawingMemArrays()
{
    Objects.Tables.Clear();
    ClearBmpDrawingMemFuncArrays();
}

void TFGraphiques3D::UpdateTBToolBarInsererItemsState()
{
    const bool any = NbFComposite() > 0;
    for (QAction *a : {TBItemMoveXObjectToolBar, TBItemMoveYObjectToolBar, TBItemMoveZObjectToolBar,
                       TBItemRotateFuncObjectToolBar, TBItemRotateFuncObject})
        if (a)
            a->setVisible(any);
    UpdateEraseGraphItems();
    // A function tool armed with no function left: back to the normal mouse mode.
    if (!any && MouseToolMode >= 3 && MouseToolMode <= 6)
        MouseToolMode = 0;
}

// ---------------------------------------------------------------- off-screen render

void TFGraphiques3D::GL_AdapteLinesPointsWidth(float factor)
{
    const bool anti = options().AntiAliasingOn && !(factor > 1.0f);
    Repere.AdaptLineWidths(factor, anti);
    const int n = std::min(NbFComposite(), int(Surfaces.TabHeightField.size()));
    for (int i = 0; i < n; ++i) {
        TGLExtHeightField *field = Surfaces.TabHeightField[std::size_t(i)].get();
        const CFcomposite *f = Functions.Functions[std::size_t(i)].get();
        if (!field || !f)
            continue;
        field->SetLineWidth(factor * f->WireFrameWidth);
        field->SetPointWidth(factor * f->PointsSize3D);
        field->SetErrorsLineWidth(factor * f->ErrorsWidth3D);
        field->SetAntiAliased(anti);
        field->StructureChanged();
    }
}

void TFGraphiques3D::GL_RenderSceneToBitMap(QImage &bitmap)
{
    SceneRendered = false;
    TRender3DState &state = render3DState();
    if (!state.Render3DAvailable) {
        showRenderUnavailable();
        return;
    }
    const bool printing = &bitmap != &GraphBitmapImage;
    const float ratio = printing && GraphBitmapImage.width() > 0
                            ? float(bitmap.width()) / float(GraphBitmapImage.width())
                            : 1.0f;
    if (printing && ratio > 1.0f)
        GL_AdapteLinesPointsWidth(ratio);
    // The CPU's share first: every surface that asked for it is sampled and meshed. The render
    // is under way from here: a redraw asked meanwhile (events pumped by the wait window while
    // a surface is sampled) returns at once.
    {
        struct PreparingScope {
            PreparingScope() { render3DState().Preparing = true; }
            ~PreparingScope() { render3DState().Preparing = false; }
        } preparing;
        Surfaces.BuildHeightFields();
    }
    for (int k = 0; k < Scene.Functions->Count(); ++k)
        static_cast<TSceneSurface *>(Scene.Functions->Child(k))->FollowField();
    const bool drawn = TSceneRenderer::Render(Scene, bitmap, DraftPicture && !printing);
    if (printing && ratio > 1.0f)
        GL_AdapteLinesPointsWidth(1.0f);
    if (!drawn) {
        // The missing capability is remembered for the rest of the run.
        state.Render3DAvailable = false;
        showRenderUnavailable();
        return;
    }
    ++RenderCount;
    SceneRendered = true;
}

// ---------------------------------------------------------------- full redraw

namespace {

// What a redraw leaves behind however it ends: the cursor, the data-refresh request and, when
// it did not complete, its depth, the cache request and the wait windows of the passes.
class RedrawGuard {
public:
    RedrawGuard(TFGraphiques3D &w) : w_(w) {}
    ~RedrawGuard()
    {
        w_.ForceDataRefresh = false;
        if (!Completed) {
            if (Depth == 1)
                w_.RedrawDepth = 0;
            else if (Depth > 1 && w_.RedrawDepth >= Depth)
                w_.RedrawDepth = Depth - 1;
            w_.Surfaces.RedrawFromCache = false;
            for (const CFcompositePtr &f : w_.Functions.Functions)
                if (f)
                    f->SurfaceCloseWaitWindows();
        }
    }
    int Depth = 0;
    bool Completed = false;

private:
    TFGraphiques3D &w_;
};

} // namespace

void TFGraphiques3D::bmpDrawing(TRedraw3DSender sender)
{
    if (busyState().DocumentLoading)
        return;
    EvalState &eval = evalState();
    if (eval.BNumberModeReal != NumberModeAtRedraw) {
        for (const CFcompositePtr &f : Functions.Functions)
            if (f)
                f->SetToRecompute(true);
        for (const auto &field : Surfaces.TabHeightField)
            if (field)
                field->StructureChanged();
        NumberModeAtRedraw = eval.BNumberModeReal;
    }
    if (TSceneRenderer::Rendering())
        return;
    // A redraw is a computation, whatever starts it: the wait windows of its nodes' sums last as
    // long as it does.
    const ComputationGuard computation(ComputationGuard::Nested);
    RedrawGuard guard(*this);
    bool resampled = false;
    const int depth = ++RedrawDepth;
    guard.Depth = depth;
    ++RedrawsStarted;
    TGraph3DState &p = Params;

    // View range.
    CameraZoomed = !SameValueRel(1.0f, p.CameraScale);
    if (!CameraZoomed && !PrintMode) {
        p.XMinRef = p.XMin;
        p.XMaxRef = p.XMax;
        p.YMinRef = p.YMin;
        p.YMaxRef = p.YMax;
        p.SetDX(p.DXRef);
        p.SetDY(p.DYRef);
    }
    ViewZoomed = p.XMin != p.XMinRef || p.YMin != p.YMinRef || p.XMax != p.XMaxRef || p.YMax != p.YMaxRef;
    UpdateStatusBarGraphiques();

    // Picture size; a print is drawn at the printer's scale.
    QSize size = PictureSize();
    double ratio = 1.0;
    if (PrintMode && PictureWidth > 0 && PrinterPageWidth > 0) {
        ratio = (double(PrinterPageWidth) / 2.0) / double(PictureWidth);
        size = QSize(int(std::nearbyint(float(size.width() * ratio))),
                     int(std::nearbyint(float(size.height() * ratio))));
    }
    size = size.expandedTo(QSize(1, 1));
    if (!PrintMode) {
        PictureWidth = size.width();
        PictureHeight = size.height();
    }
    QImage &target = PrintMode ? PrintBitmap : GraphBitmapImage;
    if (target.size() != size || target.format() != QImage::Format_RGB32)
        target = QImage(size, QImage::Format_RGB32);

    // The plane of the objects over the picture. An empty or endless range leaves the scales
    // as they were and shows no object (drawn at step 24).
    const bool planeUsable = std::isfinite(p.XMax - p.XMin) && std::isfinite(p.YMax - p.YMin)
                             && p.XMax != p.XMin && p.YMax != p.YMin;
    if (!PrintMode && planeUsable) {
        ScaleX = double(size.width() - 1) / (p.XMax - p.XMin);
        ScaleY = double(size.height() - 1) / (p.YMax - p.YMin);
        InvScaleX = 1.0 / ScaleX;
        InvScaleY = 1.0 / ScaleY;
        OriginPixelX = int64_t(std::nearbyint(-p.XMin * ScaleX));
        OriginPixelY = int64_t(std::nearbyint(p.YMax * ScaleY));
    }
    UpdateTabBaseGraphObject();

    // The erase commands.
    if (sender != TRedraw3DSender::None) {
        RichEditFonction->Clear();
        if (sender == TRedraw3DSender::EffacerEntreesToutes)
            ClearBmpDrawingMemFuncArrays();
        else
            ClearBmpDrawingMemArrays();
        UpdateTabBaseGraphObject();
    }

    // Another redraw of this window started meanwhile: it publishes, this one stops.
    if (RedrawDepth > depth) {
        if (depth == 1)
            RedrawDepth = 0;
        plottingState().Slots[std::size_t(Surfaces.SurfacePlottingSlot())].FirstSample = false;
        plottingState().Slots[std::size_t(Surfaces.SurfacePlottingSlot())].LaterSample = false;
        guard.Completed = true;
        return;
    }

    // Lights, target and camera, background.
    for (int k = 0; k < 2; ++k) {
        TSceneLight &l = Scene.Lights[std::size_t(k)];
        const float sign = k == 0 ? 1.0f : -1.0f;
        l.ConstAttenuation = p.LightSourceConstAttenuation;
        l.Diffuse = SceneColorOf(p.LightSourceDiffuseColor);
        l.LightStyle = p.LightSourceLightStyle;
        l.Shining = p.LightSourceShining;
        l.Position = TSceneVector{p.LightSourcex, p.LightSourcey, p.LightSourcez} * sign;
        l.SpotDirection = TSceneVector{p.LightSourcepx, p.LightSourcepy, p.LightSourcepz} * sign;
    }
    applyCamera();
    Scene.BackgroundColor = p.GraphBackColor;

    // Surfaces and frame.
    ApplySurfaceSettings();
    Repere.ApplyFrameSettings(options().AntiAliasingOn);
    if (Surfaces.RequestRecomputedSurfaces())
        resampled = true;
    UpdateTBToolBarInsererItemsState();

    // The scene, then the objects over it.
    fillBackground(target, p.GraphBackColor);
    SceneRendered = false;
    if (p.BShowRepere || NbFComposite() > 0) {
        OrderGLSceneHeightFields();
        GL_RenderSceneToBitMap(target);
        plottingState().Slots[std::size_t(Surfaces.SurfacePlottingSlot())].FirstSample = false;
        plottingState().Slots[std::size_t(Surfaces.SurfacePlottingSlot())].LaterSample = false;
    }
    if (planeUsable)
        drawOverlayObjects(target, ratio, PrintMode);

    // The picture is a frame of the recording (without the selection marks of the objects).
    if (!PrintMode)
        VideoFrameRendered(false);
    SkipVideoFrame = false;
    if (!PrintMode && planeUsable) {
        TImageCanvas canvas(&GraphBitmapImage);
        Objects.DrawSelectionMarks(canvas);
        MarkRememberedObject();
    }

    // Publication: a resampled surface shows at once.
    if (RedrawDepth == depth && ((!Surfaces.RedrawFromCache && !PrintMode) || resampled || ForceDataRefresh)) {
        if (resampled && ImageGraphique) {
            ImageGraphique->Picture = GraphBitmapImage.copy();
            ImageGraphique->update();
        }
    }
    if (depth == 1)
        RedrawDepth = 0;
    if (RedrawDepth == 0) {
        const bool any = NbFComposite() > 0;
        for (QAction *a : {TBSubmenuItemSaveTab, TBSubMenuItemSaveTabToolBar, TBItemViewTab, TBItemViewTabToolBar})
            a->setEnabled(any);
        RefreshValueTables();
        RefreshColorsToolWindow();
        RefreshLabelsIncrements();
    }
    eval.clearErrors();
    guard.Completed = true;
    Surfaces.RedrawFromCache = false;
    for (const CFcompositePtr &f : Functions.Functions)
        if (f)
            f->SurfaceCloseWaitWindows();
    showEntryStatus();
}

void TFGraphiques3D::applyCamera()
{
    TGraph3DState &p = Params;
    Scene.Target->Position = {p.TargetPositionX, p.TargetPositionY, p.TargetPositionZ};
    TSceneCamera &camera = Scene.Camera;
    camera.CameraStyle = p.CameraProjectionMode;
    camera.SceneScale = p.CameraScale / p.GetCameraStyleScaleDivisor();
    const TSceneVector relative{p.CameraPositionX, p.CameraPositionY, p.CameraPositionZ};
    camera.Position = Scene.Target->Position + relative;
    // A camera at its target keeps the direction it had.
    TSceneVector direction = -relative;
    if (SceneNormalize(direction)) {
        p.CameraDirectionX = direction[0];
        p.CameraDirectionY = direction[1];
        p.CameraDirectionZ = direction[2];
    }
    camera.Direction = {p.CameraDirectionX, p.CameraDirectionY, p.CameraDirectionZ};
    p.AdjustCameraUp();
    camera.Up = {p.CameraUpX, p.CameraUpY, p.CameraUpZ};
}

// ---------------------------------------------------------------- quick redraw

void TFGraphiques3D::QuickBmpDrawing()
{
    if (TSceneRenderer::Rendering())
        return;
    if (evalState().BNumberModeReal != NumberModeAtRedraw) {
        bmpDrawing();
        return;
    }
    TGraph3DState &p = Params;
    const QSize size = PictureSize().expandedTo(QSize(1, 1));
    if (!PrintMode) {
        PictureWidth = size.width();
        PictureHeight = size.height();
    }
    if (GraphBitmapImage.size() != size || GraphBitmapImage.format() != QImage::Format_RGB32)
        GraphBitmapImage = QImage(size, QImage::Format_RGB32);
    const bool planeUsable = std::isfinite(p.XMax - p.XMin) && std::isfinite(p.YMax - p.YMin)
                             && p.XMax != p.XMin && p.YMax != p.YMin;
    if (!PrintMode && planeUsable) {
        ScaleX = double(size.width() - 1) / (p.XMax - p.XMin);
        ScaleY = double(size.height() - 1) / (p.YMax - p.YMin);
        InvScaleX = 1.0 / ScaleX;
        InvScaleY = 1.0 / ScaleY;
        OriginPixelX = int64_t(std::nearbyint(-p.XMin * ScaleX));
        OriginPixelY = int64_t(std::nearbyint(p.YMax * ScaleY));
    }
    UpdateTabBaseGraphObject();
    if (DragSceneReuse && !PrintMode && !DragScenePicture.isNull() && DragScenePicture.size() == size) {
        // A step of an object's drag: the scene has not changed since the press, its picture
        // serves again.
        GraphBitmapImage = DragScenePicture;
        SceneRendered = DragSceneRendered;
    } else {
        applyCamera();
        fillBackground(GraphBitmapImage, p.GraphBackColor);
        SceneRendered = false;
        if (p.BShowRepere || NbFComposite() > 0) {
            OrderGLSceneHeightFields();
            // Every surface is rebuilt from its cached nodes.
            struct CacheScope {
                TGraph3DFunctions &s;
                explicit CacheScope(TGraph3DFunctions &f) : s(f) { s.RedrawFromCache = true; }
                ~CacheScope() { s.RedrawFromCache = false; }
            } cache(Surfaces);
            GL_RenderSceneToBitMap(GraphBitmapImage);
            plottingState().Slots[std::size_t(Surfaces.SurfacePlottingSlot())].FirstSample = false;
            plottingState().Slots[std::size_t(Surfaces.SurfacePlottingSlot())].LaterSample = false;
        }
        // While an object is dragged the scene's picture is kept for the drag's steps.
        DragScenePicture = Overlay.ObjectDragging && !PrintMode ? GraphBitmapImage : QImage();
        DragSceneRendered = SceneRendered;
    }
    if (planeUsable)
        drawOverlayObjects(GraphBitmapImage, 1.0, false);
    if (!PrintMode)
        VideoFrameRendered(true);
    if (planeUsable) {
        TImageCanvas canvas(&GraphBitmapImage);
        Objects.DrawSelectionMarks(canvas);
    }
    MarkRememberedObject();
    UpdateStatusBarGraphiques();
    showEntryStatus();
}

// ---------------------------------------------------------------- paint

void TFGraphiques3D::OnPaint()
{
    if (busyState().DocumentLoading || !ImageGraphique)
        return;
    ImageGraphique->Picture = GraphBitmapImage.copy();
    ImageGraphique->update();
}

} // namespace jorvane
