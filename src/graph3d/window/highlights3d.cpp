// What the 3D window does with the elements under the pointer: the picture's hint while the
// mouse hovers, the highlight of the picked elements while their menu is open (scene nodes
// recoloured and the scene drawn again from the cached surfaces; overlay objects marked by
// inversion), and the highlight of a surface held by a surface tool.
#include "graph3d/window/tfgraphiques3d.h"

#include "common/canvas/colors.h"
#include "common/canvas/imagecanvas.h"
#include "drawing/arrows/arrowobject.h"
#include "drawing/bitmap/bitmapobject.h"
#include "drawing/zones/fillzoneobject.h"
#include "drawing/groups/groupobject.h"
#include "drawing/text/textobject.h"
#include "graph3d/scene/scenesurface.h"
#include "graph3d/surfaces/extheightfield.h"
#include "graphwidgets/objects/objecthints.h"
#include "language/compiled/cfcomposite.h"
#include "language/engine/commondecl.h"
#include "settings/textoptions.h"
#include "values/numbertext.h"

#include <QFontMetrics>
#include <QToolTip>

#include <cmath>

namespace jorvane {

namespace {

// The height fields take their colours as float vectors, while the scene nodes take a TSceneColor;
// this converts for the former.
TVector4f highlightVector(TColor c)
{
    const TSceneColor s = SceneColorOf(c);
    return {s[0], s[1], s[2], s[3]};
}

// True for the modes that paint a surface with an image. Such a surface is highlighted by
// switching its texture off, the others by changing their colour mode.
bool highlightPainted(std::uint8_t mode)
{
    return mode == tmfMotif || mode == tmfBitMap || mode == tmfTexture;
}

// The flag numbers index the array unchecked, so they must lie between 0 and 19.
bool highlightAnyOf(const std::array<bool, 20> &f, std::initializer_list<int> flags)
{
    for (int k : flags)
        if (f[std::size_t(k)])
            return true;
    return false;
}

// An index that is negative or past the end gives null, so callers can pass the index of a pick
// that found no such object, -1 for instance, and test only the pointer.
template <class T> T *highlightAt(const std::vector<std::unique_ptr<T>> &list, int index)
{
    return index >= 0 && std::size_t(index) < list.size() ? list[std::size_t(index)].get() : nullptr;
}

// A shape, picture or group being moved, resized or reshaped draws its own outline.
bool highlightBitMapDragged(const TBitMapObject &o)
{
    return o.StartDragging || o.TopLeftStartDragging || o.TopRightStartDragging || o.BottomLeftStartDragging
           || o.BottomRightStartDragging || o.LeftStartDragging || o.RightStartDragging || o.TopStartDragging
           || o.BottomStartDragging || o.ParamStartDragging || o.ParamSupStartDragging
           || o.ParamArrayStartDragging || o.ParamSupArrayStartDragging;
}

} // namespace

// SelectFunction enlarges the vector on demand, so a function beyond its end has not been
// highlighted yet and counts as false.
bool TFGraphiques3D::IsHighlightedInScene(int index) const
{
    return index >= 0 && std::size_t(index) < HighlightedInScene.size() && HighlightedInScene[std::size_t(index)];
}

// The inverse of the background stands out against it: a white background gives a black highlight.
TColor TFGraphiques3D::HighlightColor() const
{
    return InvertColor(Params.GraphBackColor);
}

// Highlights the picked elements, or restores them when select is false. Flags 1 to 3 are the
// axes, 4 the surfaces, 6 to 8 the graduations, 9 to 11 the axis titles and 12 to 14 the labels.
// Normal colours are read again from Params and from the functions, so nothing has to be saved
// beforehand. The order matters: scene nodes are recoloured, the scene is drawn, then the inverted
// marks go on top and the result is painted.
void TFGraphiques3D::GraphSelectObject(const std::array<bool, 20> &f, const std::vector<int> &functionHits,
                                       int textIndex, int fillZoneIndex, int arrowIndex, int bitMapIndex,
                                       int groupIndex, bool select, bool redraw)
{
    // Without any flag the method returns before the final paint as well.
    if (!highlightAnyOf(f, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}))
        return;
    const TColor light = HighlightColor();
    const TSceneColor lightScene = SceneColorOf(light);
    TGraphObjectTables &tables = Objects.Tables;
    const bool titleOrLabel = highlightAnyOf(f, {9, 10, 11, 12, 13, 14});
    const bool overlayObject = highlightAnyOf(f, {15, 17, 18, 19});

    // Axes, graduations and surfaces are recoloured only when the pick holds no title, label or
    // overlay object; those take precedence over the scene elements behind them.
    if (!titleOrLabel && !overlayObject) {
        for (int a = 0; a < 3; ++a) {
            const TSceneAxisNodes &nodes = Scene.Axes[std::size_t(a)];
            if (f[std::size_t(1 + a)] && nodes.Line)
                nodes.Line->LineColor = select ? lightScene : SceneColorOf(Params.Axes[std::size_t(a)].Color);
            const TAxisGraduations3D &g = Params.GradAxes[std::size_t(a)];
            // GradType selects one of the axis's graduation nodes, so it is checked against their
            // number first. Only the line children take the colour; children of another kind under
            // the same node keep theirs.
            if (f[std::size_t(6 + a)] && g.GradType < nodes.GT.size()) {
                const TSceneColor c = select ? lightScene : SceneColorOf(g.Color);
                if (TSceneNode *marks = nodes.GT[g.GradType])
                    for (int k = 0; k < marks->Count(); ++k)
                        if (marks->Child(k)->Kind() == TSceneNodeKind::Lines)
                            static_cast<TSceneLines *>(marks->Child(k))->LineColor = c;
            }
        }
        if (f[4]) {
            // The hits may have been recorded for a different number of functions, so the shorter
            // of the two lengths bounds the loop.
            const int n = std::min<int>(NbFComposite(), int(functionHits.size()));
            for (int i = 0; i < n; ++i) {
                if (functionHits[std::size_t(i)] != 1)
                    continue;
                const CFcomposite &fc = *Functions.Functions[std::size_t(i)];
                // A scene child is tied to its function by Tag. The loop goes on after a match, so
                // several surface nodes with the same tag are all treated.
                for (int k = 0; Scene.Functions && k < Scene.Functions->Count(); ++k) {
                    TSceneNode *child = Scene.Functions->Child(k);
                    if (child->Tag != i || child->Kind() != TSceneNodeKind::Surface)
                        continue;
                    auto *node = static_cast<TSceneSurface *>(child);
                    TGLExtHeightField *field = node->Field;
                    if (!field)
                        continue;
                    // A texture comes back only if the field's options include the surface itself.
                    if (highlightPainted(fc.TextureModeFComposite3D))
                        node->Material.TextureEnabled =
                            !select && HasHeightFieldOption(field->Options(), ehfoSurface);
                    else
                        field->SetColorMode(select ? hfcmNone : hfcmAmbientAndDiffuse);
                    // The highlighted widths are one more than the function's own: 2 becomes 3,
                    // and 2 again afterwards. They start from the function's value and not from
                    // the field's current one, so repeated highlighting does not make the lines
                    // grow.
                    const float wider = select ? 1.0f : 0.0f;
                    field->SetLineWidth(fc.WireFrameWidth + wider);
                    field->SetPointWidth(fc.PointsSize3D + wider);
                    field->SetErrorsLineWidth(fc.ErrorsWidth3D + wider);
                    field->SetLineColor(highlightVector(select ? light : TColor(fc.WireFrameColor)));
                    field->SetPointColor(highlightVector(select ? light : TColor(fc.PointsColor3D)));
                    field->SetErrorsLineColor(highlightVector(select ? light : TColor(fc.ErrorsColor3D)));
                    // Called once the widths and colours are all set, so that the field takes them
                    // up together.
                    field->StructureChanged();
                }
            }
        }
    } else if (titleOrLabel) {
        // Here a selects the axis: with a = 1, flag 10 is the title of Y and flag 13 its labels.
        // In the label node only flat text children are recoloured.
        for (int a = 0; a < 3; ++a) {
            const TSceneAxisNodes &nodes = Scene.Axes[std::size_t(a)];
            if (f[std::size_t(9 + a)] && nodes.Title)
                nodes.Title->ModulateColor = select ? lightScene : SceneColorOf(Params.TextAxes[std::size_t(a)].Color);
            if (f[std::size_t(12 + a)] && nodes.Lab) {
                const TSceneColor c = select ? lightScene : SceneColorOf(Params.LabelsAxes[std::size_t(a)].Color);
                for (int k = 0; k < nodes.Lab->Count(); ++k)
                    if (nodes.Lab->Child(k)->Kind() == TSceneNodeKind::FlatText)
                        static_cast<TSceneFlatText *>(nodes.Lab->Child(k))->ModulateColor = c;
            }
        }
    }

    // A highlighted scene never goes into a video.
    SkipVideoFrame = select && highlightAnyOf(f, {1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14});

    // RedrawFromCache is raised just for this drawing, so the surfaces are drawn from their cached
    // nodes. It comes after SkipVideoFrame is set, so the flag already holds while the highlighted
    // scene is drawn. Flag 0 alone causes no redraw.
    if (redraw && highlightAnyOf(f, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19})) {
        Surfaces.RedrawFromCache = true;
        QuickBmpDrawing();
        Surfaces.RedrawFromCache = false;
    }

    // The ends of the zone's filled spans, drawn by inversion once the scene is drawn again
    // (drawn before, the redraw would wipe them at once).
    if (TFillZoneObject *zone = highlightAt(tables.FillZoneObjects, fillZoneIndex);
        zone && select && f[TPopupHit3D::FlagFillZone] && !titleOrLabel && !overlayObject) {
        // A pmNot pen inverts the pixels it covers, so the marks show on any colour and a second
        // identical drawing removes them.
        TCanvasPen pen;
        pen.Width = 1;
        pen.Mode = pmNot;
        zone->DrawZoneOutline(2, 2, 8.0 * std::sqrt(2.0), pen);
    }

    // One object at most gets marks, tried in the order text, arrow, shape, group. If the object
    // found is being dragged, the chain still stops there and no marks are drawn.
    if (select) {
        if (TTextObject *t = highlightAt(tables.TextObjects, textIndex); f[TPopupHit3D::FlagText] && t) {
            if (!t->StartDragging)
                t->DrawCornerMarksXor();
        } else if (TArrowObject *r = highlightAt(tables.ArrowObjects, arrowIndex); f[TPopupHit3D::FlagArrow] && r) {
            if (!r->StartDragging && !r->StartStartDragging && !r->StartEndDragging)
                r->DrawEndHandles();
        } else if (TBitMapObject *b = highlightAt(tables.BitMapObjects, bitMapIndex); f[TPopupHit3D::FlagShape] && b) {
            if (!highlightBitMapDragged(*b))
                b->DrawCornerMarksXor();
        } else if (TGroupObject *g = highlightAt(tables.GroupObjects, groupIndex); f[TPopupHit3D::FlagGroup] && g) {
            if (!highlightBitMapDragged(*g))
                g->DrawCornerMarksXor();
        }
    }
    // MarkRememberedObject raises this flag so that placing the marks does not set off a paint of
    // its own.
    if (!SuppressSelectionPaint)
        OnPaint();
}

// Toggles the highlight of the surface that owns this field; a second call with the same field
// restores it. A null field, or one the window does not hold, leaves k at -1 and nothing changes.
void TFGraphiques3D::SelectFunction(const TGLExtHeightField *field)
{
    int k = -1;
    for (std::size_t i = 0; i < Surfaces.TabHeightField.size(); ++i)
        if (field && Surfaces.TabHeightField[i].get() == field)
            k = int(i);
    if (k < 0 || k >= NbFComposite())
        return;
    TGLExtHeightField &hf = *Surfaces.TabHeightField[std::size_t(k)];
    const CFcomposite &fc = *Functions.Functions[std::size_t(k)];
    TSceneSurface *node = SurfaceNode(k);
    // New places start as false, so the toggle below turns a surface met for the first time on.
    if (HighlightedInScene.size() < std::size_t(NbFComposite()))
        HighlightedInScene.resize(std::size_t(NbFComposite()), false);
    const bool on = !HighlightedInScene[std::size_t(k)];
    HighlightedInScene[std::size_t(k)] = on;
    if (node)
        node->ShowAxes = on;
    // The painted modes lose their texture while highlighted, and the other surfaces their
    // material colours, as in GraphSelectObject.
    if (highlightPainted(fc.TextureModeFComposite3D)) {
        if (node)
            node->Material.TextureEnabled = !on;
    } else {
        hf.SetColorMode(on ? hfcmNone : hfcmAmbientAndDiffuse);
    }
    const TColor light = HighlightColor();
    const float wider = on ? 1.0f : 0.0f;
    // The widths are computed from the function's own values, so switching off gives back exactly
    // what was there: 1 goes to 2 and returns to 1.
    hf.SetLineWidth(fc.WireFrameWidth + wider);
    hf.SetPointWidth(fc.PointsSize3D + wider);
    hf.SetLineColor(highlightVector(on ? light : TColor(fc.WireFrameColor)));
    hf.SetPointColor(highlightVector(on ? light : TColor(fc.PointsColor3D)));
    hf.StructureChanged();
    // The cache flag stays raised through the paint as well and is lowered only after it.
    Surfaces.RedrawFromCache = true;
    QuickBmpDrawing();
    OnPaint();
    Surfaces.RedrawFromCache = false;
}

// Composes the tip for the elements under the pointer and sets it on the picture.
// ImageGraphiqueShowHint ends up true only when there is a text to show.
void TFGraphiques3D::UpdateImageGraphiqueHint(bool isClick, const std::array<bool, 20> &f, int groupIndex,
                                              int bitMapIndex, int arrowIndex, int textIndex,
                                              const std::vector<int> &functionHits)
{
    if (!ImageGraphique)
        return;
    const HintOptions &options = hintOptions();
    const bool any = highlightAnyOf(f, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19});
    auto hide = [this] {
        ImageGraphique->setToolTip(QString());
        QToolTip::hideText();
        ImageGraphiqueShowHint = false;
    };
    // A click, an empty pick or either hint option switched off removes the tip, both the text
    // kept by the widget and the one on screen.
    if (!any || isClick || !options.BHINT || !options.BHINTGRAPH3D) {
        hide();
        return;
    }
    const TGraphObjectTables &tables = Objects.Tables;
    QString t;
    if (!highlightAnyOf(f, {9, 10, 11, 12, 13, 14, 15, 17, 18, 19})) {
        static const char *const axes[3] = {"axe X", "axe Y", "axe Z"};
        static const char *const marks[3] = {"graduations de l'axe X", "graduations de l'axe Y",
                                             "graduations de l'axe Z"};
        // Each match replaces the text, so the last one wins: a graduation flag overrides an axis
        // flag, and Z overrides X. The surfaces below are appended instead.
        for (int a = 0; a < 3; ++a)
            if (f[std::size_t(1 + a)])
                t = QString::fromUtf8(axes[a]);
        for (int a = 0; a < 3; ++a)
            if (f[std::size_t(6 + a)])
                t = QString::fromUtf8(marks[a]);
        if (f[4]) {
            const QFontMetrics fm(font());
            const auto measure = [&fm](const QString &s) { return fm.horizontalAdvance(s); };
            const int n = std::min<int>(NbFComposite(), int(functionHits.size()));
            for (int i = 0; i < n; ++i) {
                // The window numbers functions from 1, so a hit at index 0 gives a line starting
                // with "F1 [ ". Each expression is fitted to 200 pixels in the window's font,
                // ending in " ]" if whole and "... ]" if cut. With flag 1 also set, "axe X" stands
                // on the line before it.
                if (functionHits[std::size_t(i)] != 1)
                    continue;
                QString fitted;
                int width = 0;
                FitTextToWidth(Functions.Functions[std::size_t(i)]->GetExpressionText(), QStringLiteral(" ]"),
                               QStringLiteral("... ]"), 200, measure, fitted, width);
                if (!t.isEmpty())
                    t += QStringLiteral("\n\r");
                t += QStringLiteral("F") + QString::number(i + 1) + QStringLiteral(" [ ") + fitted;
            }
        }
    } else if (highlightAnyOf(f, {9, 10, 11, 12, 13, 14})) {
        // The same rule holds here: the later loop wins, so a label flag overrides a title flag.
        static const char *const titles[3] = {"étiquette de l'axe X", "étiquette de l'axe Y",
                                              "étiquette de l'axe Z"};
        static const char *const labels[3] = {"étiquettes des graduations de l'axe X",
                                              "étiquettes des graduations de l'axe Y",
                                              "étiquettes des graduations de l'axe Z"};
        for (int a = 0; a < 3; ++a)
            if (f[std::size_t(9 + a)])
                t = QString::fromUtf8(titles[a]);
        for (int a = 0; a < 3; ++a)
            if (f[std::size_t(12 + a)])
                t = QString::fromUtf8(labels[a]);
    } else if (const TTextObject *o = highlightAt(tables.TextObjects, textIndex); f[TPopupHit3D::FlagText] && o) {
        t = DrawingObjectHint(*o);
    } else if (const TArrowObject *r = highlightAt(tables.ArrowObjects, arrowIndex); f[TPopupHit3D::FlagArrow] && r) {
        t = DrawingObjectHint(*r);
    } else if (const TBitMapObject *b = highlightAt(tables.BitMapObjects, bitMapIndex);
               f[TPopupHit3D::FlagShape] && b) {
        t = DrawingObjectHint(*b);
    } else if (f[TPopupHit3D::FlagGroup]) {
        // The group is the last object tried; if its index lies outside the list, the text stays
        // empty and the test below hides the tip.
        if (const TGroupObject *g = highlightAt(tables.GroupObjects, groupIndex))
            t = DrawingObjectHint(*g);
    }
    // Reached when flags are set but none of them gave a text, for instance with flag 5 alone.
    if (t.isEmpty()) {
        ImageGraphiqueShowHint = false;
        QToolTip::hideText();
        return;
    }
    t += QStringLiteral("\n\r(click droit pour modifier)");
    // A new text shows at once instead of the one on screen.
    const QString shown = ImageGraphique->toolTip();
    // Setting a new tip does not change the one Qt already displays, so an outdated one is hidden
    // first. When the text is the same, the tip on screen is left alone and does not flicker while
    // the mouse moves over one element.
    if (!shown.isEmpty() && shown != t)
        QToolTip::hideText();
    ImageGraphique->setToolTip(t);
    ImageGraphiqueShowHint = true;
}

// Draws the marks of the object whose menu is open again, from the pick kept in PopupHit. It does
// nothing when no menu is open, during a video recording, or when the pick holds no overlay
// object, since scene elements carry their highlight in their own colours.
void TFGraphiques3D::MarkRememberedObject()
{
    const TPopupHit3D &h = PopupHit;
    if (!Overlay.PopupOpen || AviRecording || !highlightAnyOf(h.Flags, {15, 17, 18, 19}))
        return;
    TFlagGuard quiet(SuppressSelectionPaint, true);
    // With redraw false and the paint suppressed, GraphSelectObject neither draws the scene again
    // nor calls OnPaint.
    GraphSelectObject(h.Flags, PopupFunctionFlags, h.TextIndex, h.FillZoneIndex, h.ArrowIndex, h.BitMapIndex,
                      h.GroupIndex, true, false);
}

// Installs the two callbacks through which the pop-up code highlights a pick and holds a surface
// highlighted.
void TFGraphiques3D::InitHighlightHooks()
{
    PopupHooks.Highlight = [this](const TPointAnalysis3D &hit, bool on) {
        const TPopupHit3D &h = hit.Hit;
        // An object is marked by the redraw before its panel opens (the pick is remembered);
        // after the panel the redraw marks it again and the marks drawn once more cancel out.
        const bool select = hit.AnyObject() ? !on : on;
        // For axes and surfaces select equals on, so the call with on false gives them back their
        // own colours and the scene is drawn again.
        GraphSelectObject(h.Flags, hit.FunctionFlags, h.TextIndex, h.FillZoneIndex, h.ArrowIndex, h.BitMapIndex,
                          h.GroupIndex, select, true);
    };
    // SelectFunction only toggles, so the current state is compared first: asking twice for on
    // leaves the surface highlighted instead of switching it off. An index outside the surface
    // list is ignored.
    PopupHooks.SelectFunction = [this](int function, bool on) {
        if (function >= 0 && std::size_t(function) < Surfaces.TabHeightField.size()
            && IsHighlightedInScene(function) != on)
            SelectFunction(Surfaces.TabHeightField[std::size_t(function)].get());
    };
}

} // namespace jorvane
