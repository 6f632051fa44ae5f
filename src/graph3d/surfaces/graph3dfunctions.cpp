/*
 * Ties each function of a 3D window to the surface that draws it, through a Tag equal to the
 * surface's slot. When a stale surface is built, its start, node and end callbacks land here, find
 * the function by that Tag and either evaluate it or replay its cached nodes. Slot operations
 * insert, copy, swap and erase surfaces and then restore the Tags, since a wrong one would draw
 * another function's values. A redraw first marks surfaces stale and later builds them in one
 * pass.
 */
#include "graph3d/surfaces/graph3dfunctions.h"

#include "common/program/dialogs.h"
#include "common/text/numberformat.h"
#include "documents/graphparam.h"
#include "graph3d/state/graph3dstate.h"
#include "graph3d/surfaces/dataheightfield.h"
#include "graph3d/surfaces/heightfieldsetup.h"
#include "graph3d/surfaces/paramheightfield.h"
#include "language/compiled/cfcomposite.h"
#include "language/hosts/graphhost.h"
#include "operators/plottingstate.h"

#include <algorithm>

namespace jorvane {

TGraph3DFunctions::TGraph3DFunctions(TGraphFunctionList &list, const TGraph3DState &state)
    : list_(list), state_(state)
{
    // The slot number comes from the state, 3 for a clone and 2 otherwise, so a window and its
    // clone keep separate plotting flags.
    plottingState().Slots[size_t(SurfacePlottingSlot())].Exists = true;
}

TGraph3DFunctions::~TGraph3DFunctions()
{
    // The surfaces hold callbacks that capture this object, so they go first, while it is still
    // whole and its plotting slot still exists.
    TabHeightField.clear();
    plottingState().Slots[size_t(SurfacePlottingSlot())].Exists = false;
}

int TGraph3DFunctions::NbFComposite() const
{
    return list_.FunctionCount();
}

// ---- Owner

TFunctionDefaults2D &TGraph3DFunctions::FunctionDefaults2D()
{
    return state_.Record().FunctionStyle;
}

TFunctionDefaults3D *TGraph3DFunctions::FunctionDefaults3D()
{
    return &state_.Record().FunctionStyle3D;
}

// Functions are matched by address, not by content: an equal copy held outside the list gives -1.
int TGraph3DFunctions::SurfaceFunctionIndex(const CFcomposite &f) const
{
    for (int k = 0; k < list_.FunctionCount(); ++k)
        if (list_.Functions[size_t(k)].get() == &f)
            return k;
    return -1;
}

int TGraph3DFunctions::SurfacePlottingSlot() const
{
    return state_.IsClone() ? 3 : 2;
}

std::int32_t TGraph3DFunctions::SurfaceBackColor() const
{
    return state_.GraphBackColor;
}

double TGraph3DFunctions::SurfaceClockMs() const
{
    // Without a clock of its own the object falls back on the base class's clock.
    return Clock ? Clock() : ISurfaceOwner::SurfaceClockMs();
}

bool TGraph3DFunctions::SurfaceWindowClosed() const
{
    // An unset callback counts as an open window.
    return WindowClosed && WindowClosed();
}

// ---- Handlers

CFcomposite *TGraph3DFunctions::functionAt(const TGLExtHeightField &sender)
{
    const int k = sender.Tag;
    if (k >= 0 && k < list_.FunctionCount())
        return list_.Functions[size_t(k)].get();
    // Said once, when the pass ends: a message in the middle of a render would stop it.
    if (!badTagSeen_) {
        // Only the first bad Tag is kept; later nodes of the pass, which fail in the same way,
        // leave it unchanged until the end handler reports it.
        badTagSeen_ = true;
        badTag_ = k;
    }
    return nullptr;
}

// Asked again at the start, at each node and at the end of a pass, so both flags must hold still
// during a build; otherwise a pass begun on the cache could finish as an evaluation. With
// RedrawFromCache set, a function marked NeedsRecompute is still evaluated while its neighbours
// replay.
bool TGraph3DFunctions::replays(const CFcomposite &f) const
{
    return RedrawFromCache && !f.NeedsRecompute;
}

// The alpha of 0 is what makes the node missing; the rest is the window's background scaled to
// 0..1, so a background of 255, 128, 0 gives 1.0, about 0.502, 0.0.
TVector4f TGraph3DFunctions::missingColour() const
{
    const TColor rgb = ColorToRGBValue(state_.GraphBackColor);
    return {float(RedOf(rgb)) / 255.0f, float(GreenOf(rgb)) / 255.0f, float(BlueOf(rgb)) / 255.0f,
            0.0f};
}

void TGraph3DFunctions::GL_StartFormulaComposite(TGLExtHeightField &sender)
{
    // An unknown Tag does not stop the build: the node callbacks still run and return missing
    // nodes.
    CFcomposite *f = functionAt(sender);
    if (!f)
        return;
    if (replays(*f))
        f->SurfaceStartCached();
    else
        f->SurfaceStart();
}

void TGraph3DFunctions::GL_EndFormulaComposite(TGLExtHeightField &sender)
{
    if (CFcomposite *f = functionAt(sender)) {
        if (replays(*f))
            f->SurfaceEndCached();
        else
            f->SurfaceEnd();
    }
    // Checked even when no function was found, since that is the very case to report. The flag is
    // lowered before the message so that the next bad Tag can be recorded.
    if (badTagSeen_) {
        badTagSeen_ = false;
        ShowMessageReset(QStringLiteral("erreur interne GL_FormulaComposite I=") + FormatInteger(badTag_));
    }
}

void TGraph3DFunctions::GL_FormulaComposite(TGLExtHeightField &sender, double x, double y, int i,
                                            int j, float &z, TVector4f &color, TTexPoint &texPoint)
{
    CFcomposite *f = functionAt(sender);
    if (!f) {
        // The height is set as well as the colour, so the missing node still carries a defined
        // value; texPoint is left as it came.
        z = 0.0f;
        color = missingColour();
        return;
    }
    if (replays(*f))
        f->CachedSurfaceHeight(i, j, x, y, z, color, texPoint);
    else
        f->ComputeSurfaceHeight(i, j, x, y, z, color, texPoint);
}

void TGraph3DFunctions::GL_ParamFormulaComposite(TGLExtHeightField &sender, const TComplexData &t1,
                                                 const TComplexData &t2, int i, int j, float &x,
                                                 float &y, float &z, TVector4f &color,
                                                 TTexPoint &texPoint)
{
    CFcomposite *f = functionAt(sender);
    if (!f) {
        x = y = z = 0.0f;
        color = missingColour();
        return;
    }
    if (replays(*f))
        f->CachedParamSurfacePoint(t1, t2, i, j, x, y, z, color, texPoint);
    else
        f->ComputeParamSurfacePoint(t1, t2, i, j, x, y, z, color, texPoint);
}

void TGraph3DFunctions::GL_DataFormulaComposite(TGLExtHeightField &sender, int i, int j, float &x,
                                                float &y, float &z, float &errUp, float &errDown,
                                                bool nan, TVector4f &color, TTexPoint &texPoint)
{
    CFcomposite *f = functionAt(sender);
    if (!f) {
        // Coordinates and error extents stay as the surface passed them; the zero alpha alone
        // marks the point missing.
        color = missingColour();
        return;
    }
    if (replays(*f))
        f->CachedDataSurfacePoint(i, j, x, y, z, errUp, errDown, nan, color, texPoint);
    else
        f->ComputeDataSurfacePoint(i, j, x, y, z, errUp, errDown, nan, color, texPoint);
}

// The lambdas hold a bare pointer to this object, so a bound field must not outlive it. Kind()
// decides the casts and must therefore match the field's real class. A surface class calls its own
// node event, which is why just one is set here.
void TGraph3DFunctions::BindHeightField(TGLExtHeightField &field)
{
    field.SetOnStartGetHeight([this](TGLExtHeightField &s) { GL_StartFormulaComposite(s); });
    field.SetOnEndGetHeight([this](TGLExtHeightField &s) { GL_EndFormulaComposite(s); });
    switch (field.Kind()) {
    case skParametric:
        static_cast<TGLParamHeightField &>(field).SetOnParamGetHeight2(
            [this](TGLExtHeightField &s, const TComplexData &t1, const TComplexData &t2, int i,
                   int j, float &x, float &y, float &z, TVector4f &c, TTexPoint &t) {
                GL_ParamFormulaComposite(s, t1, t2, i, j, x, y, z, c, t);
            });
        break;
    case skData:
        static_cast<TGLDataHeightField &>(field).SetOnDataGetHeight2(
            [this](TGLExtHeightField &s, int i, int j, float &x, float &y, float &z, float &up,
                   float &down, bool nan, TVector4f &c, TTexPoint &t) {
                GL_DataFormulaComposite(s, i, j, x, y, z, up, down, nan, c, t);
            });
        break;
    case skExplicit:
        field.SetOnGetHeight2([this](TGLExtHeightField &s, double x, double y, int i, int j, float &z,
                                     TVector4f &c, TTexPoint &t) {
            GL_FormulaComposite(s, x, y, i, j, z, c, t);
        });
        break;
    }
}

// ---- Slots

void TGraph3DFunctions::retag(int from)
{
    // Slots below `from` keep their Tags, so callers pass the lowest slot they changed. Empty
    // slots are skipped.
    for (size_t k = size_t(std::max(from, 0)); k < TabHeightField.size(); ++k)
        if (TabHeightField[k])
            TabHeightField[k]->Tag = int(k);
}

void TGraph3DFunctions::TabHeightFieldAssign(int target, int source)
{
    const int n = int(TabHeightField.size());
    if (target == source || target < 0 || source < 0 || target >= n || source >= n)
        return;
    std::unique_ptr<TGLExtHeightField> &t = TabHeightField[size_t(target)];
    const std::unique_ptr<TGLExtHeightField> &s = TabHeightField[size_t(source)];
    if (!t || !s)
        return;
    // Saved before the field may be replaced: a newly created one has Tag 0 and would otherwise
    // draw function 0. The new field is not bound here, because Assign brings the events over from
    // the source.
    const int tag = t->Tag;
    if (t->Kind() != s->Kind())
        t = TGLExtHeightField::Create(s->Kind());
    t->Assign(*s);
    t->Tag = tag;
    // Asked for explicitly because copying equal settings changes nothing, while the function
    // behind the slot may be another one.
    t->StructureChanged();
}

void TGraph3DFunctions::ReassignHeightField(int target, int source)
{
    TabHeightFieldAssign(target, source);
    // The copy may have done nothing, so the slot is checked again. The parametric setup below
    // runs even then, for example when target equals source.
    if (target < 0 || size_t(target) >= TabHeightField.size() || target >= list_.FunctionCount())
        return;
    TGLExtHeightField *t = TabHeightField[size_t(target)].get();
    if (t && t->Kind() == skParametric)
        SetupParamHeightField(static_cast<TGLParamHeightField *>(t),
                              list_.Functions[size_t(target)].get(), target);
}

bool TGraph3DFunctions::MakeHeightField(int index, bool ask)
{
    if (index < 0 || index >= list_.FunctionCount())
        return false;
    CFcomposite &f = *list_.Functions[size_t(index)];
    const TFCompositeNature nature = f.GetNature();
    // Natures other than the parametric and the discrete 3D ones get an explicit surface.
    const TSurfaceKind kind = nature == fnParam3D     ? skParametric
                              : nature == fnDiscret3D ? skData
                                                      : skExplicit;
    std::unique_ptr<TGLExtHeightField> field = TGLExtHeightField::Create(kind);
    BindHeightField(*field);
    // Passed to the data setup, which can turn it down; the other kinds leave it as it is, so they
    // are never refused below.
    bool proceed = ask;
    switch (kind) {
    case skParametric:
        SetupParamHeightField(static_cast<TGLParamHeightField *>(field.get()), &f, index);
        break;
    case skData:
        SetupDataHeightField(static_cast<TGLDataHeightField *>(field.get()), &f, index, proceed);
        break;
    case skExplicit: SetupExtHeightField(field.get(), &f, index); break;
    }
    // The field is not in the list yet, so leaving here destroys it and no slot or Tag has moved.
    if (ask && !proceed)
        return false;
    // Inserting past the end is undefined, so an index beyond the surfaces is brought back to the
    // end: index 5 with 3 surfaces goes to slot 3. Surfaces already at or after the slot move up
    // one and need new Tags.
    const size_t at = std::min(size_t(index), TabHeightField.size());
    TabHeightField.insert(TabHeightField.begin() + std::ptrdiff_t(at), std::move(field));
    retag(int(at));
    return true;
}

// Removes the surface alone; the function list is left to the caller.
void TGraph3DFunctions::RemoveHeightField(int index)
{
    if (index < 0 || size_t(index) >= TabHeightField.size())
        return;
    TabHeightField.erase(TabHeightField.begin() + index);
    retag(index);
}

int TGraph3DFunctions::DrawnFunctionCount() const
{
    const int count = list_.FunctionCount();
    int drawn = count;
    for (size_t k = 0; k < std::min(TabHeightField.size(), size_t(count)); ++k) {
        const TGLExtHeightField *field = TabHeightField[k].get();
        // A stale mesh says nothing about the coming build, so its refusal flag is read only once
        // the mesh is current. With 4 functions and one refused grid the result is 3; a function
        // without a surface still counts.
        if (field && !field->MeshStale() && field->Mesh().GridRefused)
            --drawn;
    }
    return drawn;
}

void TGraph3DFunctions::RemoveAllHeightFields()
{
    TabHeightField.clear();
}

void TGraph3DFunctions::ExchangeHeightFields(int i, int j)
{
    const int n = int(TabHeightField.size());
    if (i < 0 || j < 0 || i >= n || j >= n)
        return;
    std::swap(TabHeightField[size_t(i)], TabHeightField[size_t(j)]);
    // Starting at the lower slot covers both exchanged fields; the functions themselves are not
    // swapped here.
    retag(std::min(i, j));
}

void TGraph3DFunctions::DeleteFunction(int index)
{
    const int count = list_.FunctionCount();
    if (index < 0 || index >= count)
        return;
    // Swapping carries the deleted function to the end while the surfaces are copied down, each
    // slot keeping its Tag. Deleting 1 of 4 gives surface 1 the content of 2 and surface 2 that of
    // 3, and the function leaves from position 3.
    for (int j = index; j < count - 1; ++j) {
        TabHeightFieldAssign(j, j + 1);
        std::swap(list_.Functions[size_t(j)], list_.Functions[size_t(j) + 1]);
    }
    list_.Functions.pop_back();
    // Compared with the count taken before the deletion: the last surface, already copied down, is
    // dropped only if every function had a slot.
    if (TabHeightField.size() == size_t(count))
        TabHeightField.pop_back();
    list_.DropFunctionIndex(index);
}

// ---- Redraw

bool TGraph3DFunctions::RequestRecomputedSurfaces()
{
    // Nothing is evaluated here and NeedsRecompute stays set, so the coming build still sees it
    // and bypasses the cache.
    bool any = false;
    const size_t n = std::min(TabHeightField.size(), size_t(list_.FunctionCount()));
    for (size_t k = 0; k < n; ++k) {
        if (!list_.Functions[k]->NeedsRecompute || !TabHeightField[k])
            continue;
        TabHeightField[k]->StructureChanged();
        any = true;
    }
    return any;
}

int TGraph3DFunctions::BuildHeightFields()
{
    // Comes before any build, as the builds below belong to this pass.
    plottingState().StartDrawingPass(SurfacePlottingSlot(), list_.FunctionCount());
    // Guards against an index listed twice in the display order and lets the second loop run over
    // all slots without repeating work.
    std::vector<bool> done(TabHeightField.size(), false);
    int built = 0;
    const auto build = [&](int k) {
        if (k < 0 || size_t(k) >= TabHeightField.size() || done[size_t(k)])
            return;
        done[size_t(k)] = true;
        if (TabHeightField[size_t(k)] && TabHeightField[size_t(k)]->BuildIfStale())
            ++built;
    };
    for (int k : list_.FunctionOrder)
        build(k);
    // Picks up surfaces the display order does not name: with order 2, 0 and three surfaces, they
    // are visited as 2, 0, 1.
    for (int k = 0; k < int(TabHeightField.size()); ++k)
        build(k);
    return built;
}

} // namespace jorvane
