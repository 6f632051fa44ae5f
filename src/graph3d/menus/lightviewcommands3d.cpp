// The light and viewpoint commands of the scene menu: the dialog filled from the window, run,
// and its values applied whatever way it closed. After Ok they are the edited ones; after
// Cancel they are those the dialog was given, which puts back what its preview changed.
#include "graph3d/window/tfgraphiques3d.h"

#include <cmath>
#include <memory>
#include <new>
#include <numbers>

#include "common/program/dialogs.h"
#include "common/maths/planegeometry.h"
#include "graph3d/tools/angleedits3d.h"
#include "graph3d/tools/lightdialog3d.h"
#include "graph3d/tools/viewpointdialog3d.h"

namespace jorvane {

namespace {

constexpr double lightViewPi = std::numbers::pi;

// The point at distance r seen at the angles teta (from the z axis) and phi (around it), in
// single precision.
TSceneVector lightViewSpherical(float r, float teta, float phi)
{
    return {r * std::sin(teta) * std::cos(phi), r * std::sin(teta) * std::sin(phi), r * std::cos(teta)};
}

float lightViewLength(float x, float y, float z)
{
    return std::sqrt(x * x + y * y + z * z);
}

void lightViewOutOfMemory()
{
    ShowMessageReset(QStringLiteral("Mémoire disponible insuffisante !"));
}

} // namespace

void TFGraphiques3D::InitLightViewHooks()
{
    PopupHooks.ViewPointDialog = [this] { TBItemPopupViewPointModifyClick(); };
    PopupHooks.LightDialog = [this] { TBItemPopupLightModifyClick(); };
}

void TFGraphiques3D::QuickRedrawFromCacheNow()
{
    Surfaces.RedrawFromCache = true;
    QuickBmpDrawing();
    OnPaint();
    Surfaces.RedrawFromCache = false;
}

// ---------------------------------------------------------------- light

void TFGraphiques3D::LightSourceAngles(float &teta, float &phi) const
{
    const TGraph3DState &p = Params;
    teta = 0;
    phi = 0;
    // A light at the origin has no angles of its own: those of the way it shines serve.
    if (!ComputeTetaPhiFromPosition(teta, phi, p.LightSourcex, p.LightSourcey, p.LightSourcez))
        ComputeTetaPhiFromPosition(teta, phi, -p.LightSourcepx, -p.LightSourcepy, -p.LightSourcepz);
}

bool TFGraphiques3D::ApplyLightSource(const TLightSourceValues &light, const std::array<TSceneVector, 2> *kept)
{
    TGraph3DState &p = Params;
    const TSceneVector place{p.LightSourcex, p.LightSourcey, p.LightSourcez};
    const TSceneVector shining{p.LightSourcepx, p.LightSourcepy, p.LightSourcepz};
    // The light's own angles, as the dialog holds them: a light not turned does not move by
    // the rounding of a rebuild.
    float teta = 0, phi = 0;
    LightSourceAngles(teta, phi);
    bool turned = false;
    const bool sameAngles = FoldTetaAngle(teta, TTetaFold::HalfTurn, turned) == light.TetaAngle
                            && FoldPhiAngle(phi) == light.PhiAngle;
    const float r = lightViewLength(place[0], place[1], place[2]);
    TSceneVector at = lightViewSpherical(r, light.TetaAngle, light.PhiAngle);
    // The unit vector from the light towards the origin.
    TSceneVector towards = lightViewSpherical(1.0f, float(lightViewPi - double(light.TetaAngle)),
                                              float(double(light.PhiAngle) + lightViewPi));
    if (kept) {
        at = (*kept)[0];
        towards = (*kept)[1];
    } else if (sameAngles) {
        at = place;
        towards = shining;
    }
    const float attenuation = (1.0f - light.Power) * 2.0f;
    const bool changed = attenuation != p.LightSourceConstAttenuation || light.DiffuseColor != p.LightSourceDiffuseColor
                         || light.Shining != p.LightSourceShining || light.LightStyle != p.LightSourceLightStyle
                         || at[0] != p.LightSourcex || at[1] != p.LightSourcey || at[2] != p.LightSourcez;
    p.SetLightSourceConstAttenuation(attenuation);
    p.SetLightSourceDiffuseColor(light.DiffuseColor);
    p.SetLightSourceShining(light.Shining);
    p.SetLightSourceLightStyle(light.LightStyle);
    p.SetLightSourcex(at[0]);
    p.SetLightSourcey(at[1]);
    p.SetLightSourcez(at[2]);
    p.SetLightSourcepx(towards[0]);
    p.SetLightSourcepy(towards[1]);
    p.SetLightSourcepz(towards[2]);
    return changed;
}

void TFGraphiques3D::TBItemPopupLightModifyClick()
{
    std::unique_ptr<TLightSourceDialog> dialog;
    try {
        dialog = std::make_unique<TLightSourceDialog>(this);
    } catch (const std::bad_alloc &) {
        lightViewOutOfMemory();
        return;
    }
    const TGraph3DState &p = Params;
    dialog->Power = 1.0f - p.LightSourceConstAttenuation * 0.5f;
    dialog->DiffuseColor = p.LightSourceDiffuseColor;
    dialog->Shining = p.LightSourceShining;
    dialog->LightStyle = p.LightSourceLightStyle;
    LightSourceAngles(dialog->TetaAngle, dialog->PhiAngle);
    const TLightSourceValues given = *dialog;
    const std::array<TSceneVector, 2> place{TSceneVector{p.LightSourcex, p.LightSourcey, p.LightSourcez},
                                            TSceneVector{p.LightSourcepx, p.LightSourcepy, p.LightSourcepz}};
    QPointer<TFGraphiques3D> alive(this);
    dialog->execute();
    // Angles given back as they came put the light back where it was: rebuilt from them it
    // would move by the rounding of the singles.
    const bool sameAngles = dialog->TetaAngle == given.TetaAngle && dialog->PhiAngle == given.PhiAngle;
    if (alive && ApplyLightSource(*dialog, sameAngles ? &place : nullptr))
        RedrawFromCacheNow();
}

// ---------------------------------------------------------------- viewpoint

bool TFGraphiques3D::ApplyViewPoint(const TViewPointValues &view, const TSceneVector *kept)
{
    TGraph3DState &p = Params;
    // The zoom travels as a single: compared as one, an untouched zoom is no change.
    const bool zoomChanged = view.ZoomFactor != float(p.ZoomFactor);
    const bool changed = view.TetaAngle != p.CameraAnglesTeta || view.PhiAngle != p.CameraAnglesPhi
                         || view.PsiAngle != p.CameraAnglesPsi || zoomChanged || view.TargetX != p.TargetPositionX
                         || view.TargetY != p.TargetPositionY || view.TargetZ != p.TargetPositionZ
                         || view.ProjectionMode != p.CameraProjectionMode;
    if (!changed)
        return false;
    const bool sameAngles = view.TetaAngle == p.CameraAnglesTeta && view.PhiAngle == p.CameraAnglesPhi
                            && view.PsiAngle == p.CameraAnglesPsi;
    p.SetCameraAnglesPsi(view.PsiAngle);
    p.SetCameraAnglesPhi(view.PhiAngle);
    p.SetCameraAnglesTeta(view.TetaAngle);
    const TSceneVector place = kept ? *kept : TSceneVector{p.CameraPositionX, p.CameraPositionY, p.CameraPositionZ};
    const float r = lightViewLength(place[0], place[1], place[2]);
    // Angles not turned leave the camera where it is, rather than where the rounding of a
    // rebuild would put it.
    const TSceneVector at = kept || sameAngles ? place : lightViewSpherical(r, view.TetaAngle, view.PhiAngle);
    p.SetCameraPositionX(at[0]);
    p.SetCameraPositionY(at[1]);
    p.SetCameraPositionZ(at[2]);
    // A camera at its target has no way to look: it keeps the direction it had.
    if (r > 0 && std::isfinite(r)) {
        p.SetCameraDirectionX(-p.CameraPositionX / r);
        p.SetCameraDirectionY(-p.CameraPositionY / r);
        p.SetCameraDirectionZ(-p.CameraPositionZ / r);
    }
    p.SetTargetPositionX(view.TargetX);
    p.SetTargetPositionY(view.TargetY);
    p.SetTargetPositionZ(view.TargetZ);
    if (Scene.Target) {
        Scene.Target->Position = {p.TargetPositionX, p.TargetPositionY, p.TargetPositionZ};
        Scene.Camera.Position = Scene.Target->Position + TSceneVector{p.CameraPositionX, p.CameraPositionY,
                                                                      p.CameraPositionZ};
    }
    p.SetCameraProjectionMode(view.ProjectionMode);
    float ux = p.CameraUpX, uy = p.CameraUpY, uz = p.CameraUpZ;
    CameraAnglesToUpVector(ux, uy, uz, view.TetaAngle, view.PhiAngle, view.PsiAngle);
    p.SetCameraUpX(ux);
    p.SetCameraUpY(uy);
    p.SetCameraUpZ(uz);
    if (zoomChanged) {
        p.CustomZoomValue = view.ZoomFactor;
        // No sender: the caller draws.
        ZoomPerso(nullptr, view.ZoomFactor);
    }
    return true;
}

void TFGraphiques3D::TBItemPopupViewPointModifyClick()
{
    std::unique_ptr<TViewPointDialog> dialog;
    try {
        dialog = std::make_unique<TViewPointDialog>(this);
    } catch (const std::bad_alloc &) {
        lightViewOutOfMemory();
        return;
    }
    const TGraph3DState &p = Params;
    dialog->TetaAngle = p.CameraAnglesTeta;
    dialog->PhiAngle = p.CameraAnglesPhi;
    dialog->PsiAngle = p.CameraAnglesPsi;
    dialog->ZoomFactor = float(p.ZoomFactor);
    dialog->TargetX = p.TargetPositionX;
    dialog->TargetY = p.TargetPositionY;
    dialog->TargetZ = p.TargetPositionZ;
    dialog->ProjectionMode = p.CameraProjectionMode;
    const TViewPointValues given = *dialog;
    const TSceneVector place{p.CameraPositionX, p.CameraPositionY, p.CameraPositionZ};
    QPointer<TFGraphiques3D> alive(this);
    dialog->execute();
    // As for the light: the angles given back as they came, the camera goes back to its very
    // place.
    const bool sameAngles = dialog->TetaAngle == given.TetaAngle && dialog->PhiAngle == given.PhiAngle
                            && dialog->PsiAngle == given.PsiAngle;
    if (alive && ApplyViewPoint(*dialog, sameAngles ? &place : nullptr)) {
        QuickRedrawFromCacheNow();
        UpdateStatusBarGraphiques();
    }
}

} // namespace jorvane
