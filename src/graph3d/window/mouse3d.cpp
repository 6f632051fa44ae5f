// The mouse on the picture of a 3D window: the drag that turns the view about its target, the
// tools that move the target and move or turn one surface, the dispatch of the object tools
// and drags to the drawing objects laid over the picture, the cursor and the coordinates
// readout of the pointer.
#include "graph3d/window/tfgraphiques3d.h"

#include "common/program/dialogs.h"
#include "common/text/numberformat.h"
#include "common/maths/planegeometry.h"
#include "graph3d/scene/glrenderer.h"
#include "graph3d/scene/scenesurface.h"
#include "graph3d/surfaces/extheightfield.h"
#include "language/compiled/cfcomposite.h"
#include "language/compiled/cfcompositehost.h"
#include "platform/busycursor.h"
#include "graphwidgets/window/windowtexts.h"

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>

#include <cmath>

namespace jorvane {

namespace {

// Tools 3, 4 and 5 move a surface along X, Y and Z, 6 turns it and 7 moves the target. The
// handlers treat other nonzero tools as tools that insert drawing objects.
bool mouseSceneTool(int tool) { return tool >= 3 && tool <= 7; }
bool mouseSurfaceTool(int tool) { return tool >= 3 && tool <= 6; }

// A move of the pointer since the last step, along a picture axis s (pixels per scene unit):
// the part of (dx, dy) along s over |s|.
double mouseProjectOnScreenAxis(QPointF s, double dx, double dy)
{
    // The result is in pixels, and a zero axis gives 0 rather than a division by zero. With s =
    // (30, 40) and a move of (10, 0), l is 50 and the result is 300 / 50 = 6 pixels along the
    // axis.
    const double l = std::hypot(s.x(), s.y());
    return l > 0 ? (dx * s.x() + dy * s.y()) / l : 0.0;
}

} // namespace

// Maps a tool to its cursor number. The pressed state matters for tool 6 alone; the target tool 7
// and the insertion tools fall through to the cross.
int TFGraphiques3D::ToolCursor(int tool, bool pressed)
{
    if (tool >= 3 && tool <= 5)
        return crSizeAll;
    if (tool == 6)
        return pressed ? crRot1MDown : crRot1;
    return crMyCross;
}

// ---------------------------------------------------------------- controls

void TFGraphiques3D::buildMouseControls()
{
    // Without tracking, Qt sends moves only while a button is held, and the readout and the hover
    // cursors need them without one.
    ImageGraphique->setMouseTracking(true);
    ImageGraphique->installEventFilter(this);
    // A child of the picture, so the readout lies over it and moves with it.
    PanelCoordonnees = new QWidget(ImageGraphique);
    PanelCoordonnees->setObjectName(QStringLiteral("PanelCoordonnees"));
    PanelCoordonnees->setAutoFillBackground(true);
    auto *labels = new QGridLayout(PanelCoordonnees);
    labels->setContentsMargins(2, 2, 2, 2);
    Editx = new QLabel(PanelCoordonnees);
    Edity = new QLabel(PanelCoordonnees);
    Editi = new QLabel(PanelCoordonnees);
    editj = new QLabel(PanelCoordonnees);
    QLabel *const all[] = {Editx, Edity, Editi, editj};
    const char *names[] = {"Editx", "Edity", "Editi", "editj"};
    // Wide enough for the longest text shown whole: "x=-1.23E-100".
    const int widest = Editx->fontMetrics().horizontalAdvance(QStringLiteral("x=-8.88E-888")) + 4;
    // Two by two: x and y on the first row, i and j on the second.
    for (int i = 0; i < 4; ++i) {
        all[i]->setObjectName(QString::fromLatin1(names[i]));
        all[i]->setMinimumWidth(widest);
        labels->addWidget(all[i], i / 2, i % 2);
    }
    PanelCoordonnees->adjustSize();
    PanelCoordonnees->hide();
}

void TFGraphiques3D::SetImageCursor(int number)
{
    // The number is kept even when there is no picture widget yet; the move handler compares it
    // before setting the cross again.
    ImageCursor = number;
    if (ImageGraphique)
        SetCursorNumber(*ImageGraphique, number);
}

// ---------------------------------------------------------------- the scene under the pointer

TSceneView TFGraphiques3D::CurrentSceneView() const
{
    // Uses the size of the drawn bitmap, not that of the widget, the same size the pick below
    // works with.
    return SceneViewOf(Scene, GraphBitmapImage.width(), GraphBitmapImage.height());
}

// Lists the scene nodes drawn inside a rectangle of the picture. The list is empty when 3D is
// unavailable, when a rendering is already running or when the scene has not been rendered yet, so
// callers need no check of their own.
std::vector<const TSceneNode *> TFGraphiques3D::PickSceneElements(const QRect &rect, int maxCount, bool throughAll)
{
    std::vector<const TSceneNode *> found;
    if (!render3DState().Render3DAvailable || TSceneRenderer::Rendering() || !SceneRendered)
        return found;
    // A surface taken away since the last picture leaves the scene before it is drawn again.
    syncSurfaceNodes();
    // A failed pick may have left some nodes in the list; they are dropped so that a caller never
    // acts on a partial answer.
    if (!TSceneRenderer::Pick(Scene, GraphBitmapImage.width(), GraphBitmapImage.height(), rect, maxCount, throughAll,
                              found))
        found.clear();
    return found;
}

// Turns a picked node into the index of its function, or -1 for anything that is not a function's
// surface.
int TFGraphiques3D::FunctionOfNode(const TSceneNode *node) const
{
    // The kind is tested before the cast below, which has no check of its own.
    if (!node || node->Parent() != Scene.Functions || node->Kind() != TSceneNodeKind::Surface)
        return -1;
    const TGLExtHeightField *field = static_cast<const TSceneSurface *>(node)->Field;
    // The function count and the table of fields may differ in length, so the search stops at the
    // shorter one.
    const int n = std::min(NbFComposite(), int(Surfaces.TabHeightField.size()));
    for (int i = 0; i < n; ++i)
        if (field && Surfaces.TabHeightField[std::size_t(i)].get() == field)
            return i;
    return -1;
}

// Gives the index of the function whose surface is under a pixel, or -1. Nodes that belong to no
// function are passed over, so the first surface of a function in the pick's order wins.
int TFGraphiques3D::FindIsOverWhichFunction(int X, int Y)
{
    if (NbFComposite() <= 0)
        return -1;
    // The surface seen at the point, the front one.
    for (const TSceneNode *node : PickSceneElements(QRect(X, Y, 1, 1), 64, false))
        if (const int f = FunctionOfNode(node); f >= 0)
            return f;
    return -1;
}

// ---------------------------------------------------------------- press

void TFGraphiques3D::FGraphiques_OnMouseDown(Qt::MouseButton button, int X, int Y)
{
    // Cleared on entry; the branches below set it again when the press starts a drag or adds a
    // point to a free shape.
    Overlay.MouseButtonDown = false;
    if (Overlay.PopupOpen)
        return;
    // A press selects the graph: the Edit items then act on its objects.
    SetEditKeyReceiverFocused();
    TBSubMenuItemEditionPopup();
    // Set by the double click, which has already handled this press. Clearing it here makes it
    // skip a single press.
    if (IgnoreNextMouseDown) {
        IgnoreNextMouseDown = false;
        return;
    }
    const bool left = button == Qt::LeftButton, right = button == Qt::RightButton;
    if (MouseToolMode != 0) {
        // A left press with an insertion tool creates the object at once and goes no further, so
        // it neither unselects objects nor starts a turn of the view. ObjectInserted tells the
        // release to finish the insertion.
        if (left && !mouseSceneTool(MouseToolMode)) {
            const int tool = MouseToolMode;
            SetImageCursor(ToolCursor(tool, true));
            if (OverlayHooks.InsertObject)
                OverlayHooks.InsertObject(X, Y);
            Overlay.ObjectInserted = true;
            if (Overlay.CreatingFreeShape) {
                // True goes with the point of the press that creates the shape; the presses that
                // add further points pass false.
                if (OverlayHooks.AddFreeShapePoint)
                    OverlayHooks.AddFreeShapePoint(X, Y, true);
                Overlay.MouseButtonDown = true;
            } else if (tool != 52 && tool != 9 && OverlayHooks.ObjectMouseDown) {
                // The new object is handed to the ordinary object press, so that the same press
                // can go on as a drag of it. Tools 52 and 9 are left out of this.
                Overlay.ObjectHit = false;
                OverlayHooks.ObjectMouseDown(Overlay.ObjectHit, X, Y);
            }
            return;
        }
        // A right press drops the current tool and then carries on down to the popup branch.
        if (right)
            UnCheckTBToolBarInsererItems();
    } else if (left && Overlay.CreatingFreeShape && OverlayHooks.AnyObject && OverlayHooks.AnyObject()) {
        // The later points of a free shape come here, once the tool mode is back to 0 while the
        // shape is still being created.
        if (OverlayHooks.AddFreeShapePoint)
            OverlayHooks.AddFreeShapePoint(X, Y, false);
        Overlay.MouseButtonDown = true;
        return;
    }
    if (!busyState().NotBusy())
        return;
    // A click beside the selected objects unselects them.
    if (OverlayHooks.UnselectUnhit && OverlayHooks.UnselectUnhit(X, Y)) {
        QuickBmpDrawing();
        OnPaint();
    }
    // Reset first because the hook reports through this flag. A press that hits an object ends
    // here, so the view does not turn while an object is dragged.
    Overlay.ObjectHit = false;
    if (left && !Overlay.CreatingFreeShape && OverlayHooks.AnyObject && OverlayHooks.AnyObject() && OverlayHooks.ObjectMouseDown) {
        OverlayHooks.ObjectMouseDown(Overlay.ObjectHit, X, Y);
        if (Overlay.ObjectHit)
            return;
    }
    // Read here rather than on entry, so that a tool changed by the calls above is seen with its
    // new value.
    const int tool = MouseToolMode;
    if (left && !Overlay.MouseButtonDown) {
        Overlay.MouseButtonDown = true;
        // The origin of the first step of the drag; the move handler shifts it to the pointer
        // after each step it applies.
        MouseDownX = X;
        MouseDownY = Y;
        if (mouseSurfaceTool(tool)) {
            // The surface is chosen once, at the press, and kept until the release. The drag
            // therefore stays on it even when the pointer leaves it or passes over another one.
            FunctionUnderMouse = FindIsOverWhichFunction(X, Y);
            // The highlight never enters a video recorded frame after frame.
            if (FunctionUnderMouse >= 0 && !(AviRecording && !AviManualFrames()) && PopupHooks.SelectFunction)
                PopupHooks.SelectFunction(FunctionUnderMouse, true);
            // The pressed form of the cursor is asked for only if a surface was caught.
            SetImageCursor(ToolCursor(tool, FunctionUnderMouse >= 0));
        } else if (tool == 7) {
            // The axes mark the target while it is being moved; the release hides them again.
            Scene.Target->ShowAxes = true;
            SetImageCursor(crMyCross);
            QuickBmpDrawing();
            OnPaint();
        } else {
            SetImageCursor(crMyCross);
            if (tool == 0)
                Overlay.ViewRotating = true;
        }
    }
    if (right) {
        // Outside a free shape the right button goes to the popups. During one it finishes the
        // shape instead, and the flags of the press are all reset so that nothing of the insertion
        // is left for the next event.
        if (!Overlay.CreatingFreeShape) {
            bool over = false;
            ImageGraphiquePopups(X, Y, over, true);
        } else {
            Overlay.CreatingFreeShape = false;
            if (OverlayHooks.FinishFreeShape)
                OverlayHooks.FinishFreeShape();
            if (!mouseSceneTool(MouseToolMode))
                UnCheckTBToolBarInsererItems();
            Overlay.MouseButtonDown = Overlay.ObjectHit = Overlay.ObjectDragging = Overlay.ObjectInserted = false;
        }
    }
}

// ---------------------------------------------------------------- move

void TFGraphiques3D::FGraphiques_OnMouseMove(Qt::MouseButtons buttons, int X, int Y)
{
    // Moves are ignored while the program is busy or a popup is open, so no step of a drag is
    // applied then and the readout keeps its last values.
    if (!busyState().NotBusy() || Overlay.PopupOpen)
        return;
    if (OverlayHooks.RemoveVoidGroups)
        OverlayHooks.RemoveVoidGroups();
    const int tool = MouseToolMode;
    const bool leftHeld = buttons & Qt::LeftButton;
    // Filled by the overlay hook. An object under the pointer blocks both the scene's drag step
    // and the return to the cross cursor.
    bool objectUnder = false;
    if (tool != 0 && !mouseSceneTool(tool)) {
        SetImageCursor(ToolCursor(tool, Overlay.ObjectDragging));
        // While a button is down on something other than an object, the overlay is not asked; it
        // is asked on a plain hover and during an object's own drag.
        if ((!Overlay.MouseButtonDown || Overlay.ObjectDragging) && OverlayHooks.ObjectMouseMove)
            OverlayHooks.ObjectMouseMove(X, Y, objectUnder);
        if (Overlay.CreatingFreeShape)
            return;
        if (Overlay.ObjectDragging) {
            ShowPointerCoordinates(X, Y);
            return;
        }
    }
    if ((!Overlay.MouseButtonDown || Overlay.ObjectDragging) && OverlayHooks.ObjectMouseMove) {
        OverlayHooks.ObjectMouseMove(X, Y, objectUnder);
        if (Overlay.ObjectDragging) {
            ShowPointerCoordinates(X, Y);
            return;
        }
    }
    bool sceneUnder = false;
    // While the view turns the rotation cursor shows whatever lies under the pointer.
    if (!Overlay.CreatingFreeShape && !mouseSurfaceTool(tool) && !(leftHeld && Overlay.ViewRotating))
        ImageGraphiquePopups(X, Y, sceneUnder, false);
    // The surface tools are left out because they choose their cursor further down, from what lies
    // under the pointer.
    if (!objectUnder && !sceneUnder && !Overlay.CreatingFreeShape && ImageCursor != crMyCross && (tool == 0 || tool == 7)
        && !leftHeld)
        SetImageCursor(crMyCross);

    // A step of the drag: only once both coordinates moved, so that a move along a row or a
    // column keeps its start and the next move applies the whole way.
    bool applied = false;
    // From a start at (100, 50), a move to (110, 50) applies nothing and leaves the start in
    // place; a next move to (112, 51) then applies 12 and 1 together.
    if (leftHeld && X != MouseDownX && Y != MouseDownY && !objectUnder && !Overlay.CreatingFreeShape) {
        TGraph3DState &p = Params;
        if (tool == 0 && Overlay.ViewRotating) {
            SetImageCursor(crRotGraph);
            // The camera's position is held relative to the target, so the orbit needs no target
            // coordinates.
            const TSceneVector relative{p.CameraPositionX, p.CameraPositionY, p.CameraPositionZ};
            const TSceneVector moved =
                SceneOrbitAboutTarget(relative, float(MouseDownY - Y), float(MouseDownX - X), p.CameraAnglesPhi);
            p.CameraPositionX = moved[0];
            p.CameraPositionY = moved[1];
            p.CameraPositionZ = moved[2];
            float teta = p.CameraAnglesTeta, phi = p.CameraAnglesPhi;
            // If no angles can be worked out from the new position, the old ones stay, while the
            // position itself is already updated.
            if (ComputeTetaPhiFromPosition(teta, phi, moved[0], moved[1], moved[2])) {
                // At a pole the turn has no meaning: the last one stays.
                if (std::fabs(std::cos(teta)) < 1.0f)
                    p.SetCameraAnglesPhi(phi);
                p.SetCameraAnglesTeta(teta);
            }
            // The position is written straight into its fields above, and the change of the
            // document is reported here.
            cfcompositeHost().SetDocumentModified();
            applied = true;
        } else if (tool == 7) {
            const TSceneVector target{p.TargetPositionX, p.TargetPositionY, p.TargetPositionZ};
            TSceneVector d{p.CameraPositionX, p.CameraPositionY, p.CameraPositionZ};
            const float L = SceneLength(d);
            // A camera on its target, or a length that is not finite, gives no usable direction or
            // step. The move is then skipped and the start of the drag is kept.
            if (L > 0 && std::isfinite(L)) {
                // Direction and up are refreshed from the position first, since the left vector
                // below is built from both.
                TSceneVector direction = -d;
                SceneNormalize(direction);
                p.CameraDirectionX = direction[0];
                p.CameraDirectionY = direction[1];
                p.CameraDirectionZ = direction[2];
                p.AdjustCameraUp();
                const TSceneVector up{p.CameraUpX, p.CameraUpY, p.CameraUpZ};
                const TSceneVector leftVector = SceneCross(up, direction);
                float scale = Scene.Camera.SceneScale;
                // Written as a negated comparison so that NaN is caught too, which a plain test
                // for zero or less would let through.
                if (!(scale > 0) || !std::isfinite(scale))
                    scale = 1;
                // Scene units per pixel. With L = 5 and a scale of 1, k is 0.05, so 10 pixels give
                // a factor of 0.5 on the left or up vector.
                const float k = 0.25f / L / scale;
                // A drag to the right moves the target left and a drag downwards moves it up, so
                // the scene appears to follow the pointer. The camera's offset from the target is
                // untouched, so the camera travels along.
                const TSceneVector step =
                    (leftVector * float(X - MouseDownX) + up * float(Y - MouseDownY)) * k;
                p.SetTargetPositionX(target[0] + step[0]);
                p.SetTargetPositionY(target[1] + step[1]);
                p.SetTargetPositionZ(target[2] + step[2]);
                applied = true;
            }
        } else if (mouseSurfaceTool(tool) && FunctionUnderMouse >= 0 && FunctionUnderMouse < NbFComposite()
                   && std::size_t(FunctionUnderMouse) < Surfaces.TabHeightField.size()) {
            // The index dates from the press, so it was checked again above against both the
            // functions and the fields before being used here.
            CFcomposite &f = *Functions.Functions[std::size_t(FunctionUnderMouse)];
            TGLExtHeightField *field = Surfaces.TabHeightField[std::size_t(FunctionUnderMouse)].get();
            if (tool <= 5) {
                TSceneVector axis{0, 0, 0};
                // Tool 3 gives index 0 for X, 4 gives 1 for Y and 5 gives 2 for Z.
                axis[std::size_t(tool - 3)] = 1;
                const TSceneView view = CurrentSceneView();
                QPointF o, a;
                double scale = 1;
                QPointF s(0, 0);
                // The origin and the point one unit along the axis are projected, and their
                // difference is the axis on the picture in pixels per unit. If either projection
                // fails, or the axis is seen end on, s stays zero and so does the step.
                if (view.ProjectUp({0, 0, 0}, o) && view.ProjectUp(axis, a)) {
                    s = a - o;
                    const double l = std::hypot(s.x(), s.y());
                    if (l > 0)
                        scale = 1.0 / l;
                }
                // The projection gives pixels and the scale turns them into scene units. For s =
                // (30, 40), 10 pixels to the right are 6 along the axis, times 1 / 50, which is
                // 0.12 units. The Y difference is reversed because window rows grow downwards.
                const float step = float(mouseProjectOnScreenAxis(s, X - MouseDownX, MouseDownY - Y) * scale);
                if (tool == 3)
                    f.SetXOrigine(f.XOrigine + step);
                else if (tool == 4)
                    f.SetYOrigine(f.YOrigine + step);
                else
                    f.SetZOrigine(f.ZOrigine + step);
            } else {
                // The surface's axis turns as a camera about the origin would.
                const float t0 = f.TetaAngle, p0 = f.PhiAngle;
                // The two angles become a point at distance 3 from the origin: teta is measured
                // from the Z axis and phi around it. For teta = 0 the point is (0, 0, 3).
                const TSceneVector start{3 * std::sin(t0) * std::cos(p0), 3 * std::sin(t0) * std::sin(p0),
                                         3 * std::cos(t0)};
                const TSceneVector moved =
                    SceneOrbitAboutTarget(start, float(MouseDownY - Y), float(MouseDownX - X), p0);
                float t1 = t0, p1 = p0;
                if (ComputeTetaPhiFromPosition(t1, p1, moved[0], moved[1], moved[2])) {
                    // At a pole phi is undefined, so the previous one is kept instead of letting
                    // the surface jump round. This must come before phi and psi are set, as psi
                    // takes the opposite of the final phi.
                    if (!(std::fabs(std::cos(t1)) < 1.0f))
                        p1 = p0;
                    f.SetTetaAngle(t1);
                    f.SetPhiAngle(p1);
                    f.SetPsiAngle(-p1);
                }
            }
            // The function holds the new origin or angles; its surface, if it has one, is then
            // placed from them, so the setters must run first.
            if (field)
                PlaceHeightField(*field, f);
            applied = true;
        }
        if (applied) {
            // Steps are relative to the last one applied, so the start moves on with the pointer;
            // otherwise the whole way would be added again at the next move.
            MouseDownX = X;
            MouseDownY = Y;
            // The drag still goes on after this, since the steps test the held button and not this
            // flag.
            Overlay.MouseButtonDown = false;
            // Set just around the drawing, so that other redraws are not drafts. DraftShown stays
            // on to have the release draw the full picture.
            DraftPicture = true;
            QuickBmpDrawing();
            DraftPicture = false;
            DraftShown = true;
            OnPaint();
        }
    }
    if (mouseSurfaceTool(tool)) {
        // With no button held, each move picks the surface under the pointer to show whether a
        // press would catch one.
        if (!buttons)
            SetImageCursor(FindIsOverWhichFunction(X, Y) >= 0 ? ToolCursor(tool, false) : crMyCross);
        else if (FunctionUnderMouse >= 0)
            SetImageCursor(ToolCursor(tool, true));
    }
    // Covers a press that has not yet led to a step: the flag is still set then, and the first
    // applied step clears it.
    if (!applied && Overlay.MouseButtonDown && !mouseSceneTool(tool)) {
        OnPaint();
        SetImageCursor(crRotGraph);
    }
    ShowPointerCoordinates(X, Y);
}

// ---------------------------------------------------------------- release

void TFGraphiques3D::FGraphiques_OnMouseUp(Qt::MouseButton, int X, int Y)
{
    // Any button's release ends the turn of the view, as the button is not looked at here.
    Overlay.ViewRotating = false;
    // The drag drew drafts: the picture is made whole again.
    if (DraftShown) {
        DraftShown = false;
        QuickBmpDrawing();
        OnPaint();
    }
    if (Overlay.ObjectInserted) {
        Overlay.ObjectInserted = false;
        // The overlay ends its new object and sets the tool back (a free shape keeps its tool
        // shown while its points are added).
        if (OverlayHooks.EndInsertion)
            OverlayHooks.EndInsertion(X, Y);
        else if (Overlay.CreatingFreeShape)
            MouseToolMode = 0;
        else
            UnCheckTBToolBarInsererItems();
        if (!Overlay.CreatingFreeShape) {
            bool over = false;
            // The overlay is asked what lies under the pointer as on a plain hover, so the
            // dragging flag is put aside for the call and given back afterwards, because the end
            // of the drag below still depends on it.
            const bool dragging = Overlay.ObjectDragging;
            Overlay.ObjectDragging = false;
            if (OverlayHooks.ObjectMouseMove)
                OverlayHooks.ObjectMouseMove(X, Y, over);
            Overlay.ObjectDragging = dragging;
            if (!over)
                SetImageCursor(crMyCross);
        }
    }
    if (!Overlay.CreatingFreeShape)
        Overlay.ObjectHit = false;
    if (busyState().NotBusy()) {
        // An object's drag is ended by the overlay; the else branch ends a drag of the scene.
        if (Overlay.ObjectDragging && !Overlay.CreatingFreeShape) {
            if (OverlayHooks.ObjectMouseUp)
                OverlayHooks.ObjectMouseUp();
        } else if (!Overlay.CreatingFreeShape) {
            Overlay.MouseButtonDown = false;
            if (FunctionUnderMouse >= 0) {
                // The same condition as at the press, so a highlight that was not put on during a
                // recording is not taken off either.
                if (!(AviRecording && !AviManualFrames()) && PopupHooks.SelectFunction)
                    PopupHooks.SelectFunction(FunctionUnderMouse, false);
                UnCheckTBToolBarInsererItems();
                // -1 means that no surface is held; left as it was, the next release would be
                // taken for the end of a surface drag.
                FunctionUnderMouse = -1;
            } else if (mouseSceneTool(MouseToolMode)) {
                // The surface and target tools act once; a surface tool pressed beside every
                // surface did nothing.
                UnCheckTBToolBarInsererItems();
                // The axes are part of the picture, so hiding them needs a new drawing.
                if (Scene.Target->ShowAxes) {
                    Scene.Target->ShowAxes = false;
                    QuickBmpDrawing();
                    OnPaint();
                }
            }
        }
    }
    if (!Overlay.CreatingFreeShape)
        TBSubMenuItemEditionPopup();
}

void TFGraphiques3D::ImageGraphiqueDblClick(int X, int Y)
{
    if (Overlay.CreatingFreeShape)
        return;
    // The caller passes this same event on as a press right afterwards, and the flag makes that
    // press do nothing more than its first steps.
    IgnoreNextMouseDown = true;
    bool over = false;
    ImageGraphiquePopups(X, Y, over, true);
}

// ---------------------------------------------------------------- readout

QString TFGraphiques3D::CoordinateText3D(char axis, double value, double width)
{
    // The 2D window's text, which keeps exponents whole; a plain number is cut to 10
    // characters.
    const QString text = CoordinateText(axis, value, width);
    // Cutting an exponent would show another number: "x=-1.23E-100" would become "x=-1.23E-1". A
    // plain "x=123.456789" only loses decimals and becomes "x=123.4567".
    return text.contains(QLatin1Char('E')) ? text : text.left(10);
}

void TFGraphiques3D::ShowPointerCoordinates(int X, int Y)
{
    // The labels do not exist until the mouse controls are built.
    if (!Editx || !busyState().NotBusy())
        return;
    const TGraph3DState &p = Params;
    const float x = float(X * InvScaleX + p.XMin);
    // Rows count from the top while y grows upwards. With a height of 400, row 399 gives 0 and so
    // YMin, and row 0 lies 399 steps above it.
    const float y = float((PictureHeight - Y - 1) * InvScaleY + p.YMin);
    // The x readout in the inverse of the background, as it lies over the picture.
    const QColor inverse = QColor::fromRgb(~ColorToPixel(p.GraphBackColor) | 0xFF000000u);
    // The palette is replaced only when the background colour has changed, not at every move of
    // the pointer.
    if (Editx->palette().color(QPalette::WindowText) != inverse) {
        QPalette palette = Editx->palette();
        palette.setColor(QPalette::WindowText, inverse);
        Editx->setPalette(palette);
    }
    Editx->setText(CoordinateText3D('x', x, p.XMax - p.XMin));
    Edity->setText(CoordinateText3D('y', y, p.YMax - p.YMin));
    // i and j are the raw column and row of the pixel, so j grows downwards, unlike y.
    Editi->setText(QStringLiteral("i=") + FormatInteger(X));
    editj->setText(QStringLiteral("j=") + FormatInteger(Y));
}

// ---------------------------------------------------------------- events of the picture

bool TFGraphiques3D::ImageGraphiqueMouseEvent(QEvent *event)
{
    // Returns true for the mouse events handled here, which marks them as consumed, and false for
    // the others. A double click of another button than the left is treated as a plain press.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto *e = static_cast<QMouseEvent *>(event);
        const QPoint p = e->position().toPoint();
        // The second press of a left double click: the double click first, which has the
        // press skipped.
        if (event->type() == QEvent::MouseButtonDblClick && e->button() == Qt::LeftButton) {
            // The double click may open something that ends with this window destroyed. The
            // guarded pointer becomes null in that case, and returning at once avoids touching
            // members of a deleted object.
            QPointer<TFGraphiques3D> alive(this);
            ImageGraphiqueDblClick(p.x(), p.y());
            if (!alive)
                return true;
        }
        FGraphiques_OnMouseDown(e->button(), p.x(), p.y());
        return true;
    }
    case QEvent::MouseMove: {
        auto *e = static_cast<QMouseEvent *>(event);
        const QPoint p = e->position().toPoint();
        // A move carries the set of buttons held, as Qt reports no single button for it; the press
        // and the release pass the one that changed.
        FGraphiques_OnMouseMove(e->buttons(), p.x(), p.y());
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *e = static_cast<QMouseEvent *>(event);
        const QPoint p = e->position().toPoint();
        FGraphiques_OnMouseUp(e->button(), p.x(), p.y());
        return true;
    }
    default: return false;
    }
}

} // namespace jorvane
