#pragma once
// The glue between a 3D window's functions and their surfaces: one height field per function
// (the field at index k has Tag = k), made by the function's nature and bound to the five
// handlers below, which choose between evaluating the function and replaying the node values
// cached at its last evaluation. The window's list of functions is its FunctionList(); this
// object is also the owner the window hands to its new functions (their defaults, and the
// window's side of their surface passes).
#include "graph3d/surfaces/extheightfield.h"
#include "language/compiled/cfcompositehost.h"

#include <functional>
#include <memory>
#include <vector>

namespace jorvane {

class TGraph3DState;
struct TGraphFunctionList;

class TGraph3DFunctions : public IFunctionOwner, public ISurfaceOwner {
public:
    // list: the window's functions; state: its parameters (the clone's state makes this the
    // clone's glue: its record, its plotting slot).
    TGraph3DFunctions(TGraphFunctionList &list, const TGraph3DState &state);
    ~TGraph3DFunctions() override;
    TGraph3DFunctions(const TGraph3DFunctions &) = delete;
    TGraph3DFunctions &operator=(const TGraph3DFunctions &) = delete;

    int NbFComposite() const;
    // The functions whose surface is drawn: all but those whose grid was refused for its number
    // of points (a surface still to be built counts, it is drawn at the next render).
    int DrawnFunctionCount() const;
    // The surface of each function, at the function's index.
    std::vector<std::unique_ptr<TGLExtHeightField>> TabHeightField;
    // Raised around redraws that change only what is seen: rebuilt surfaces replay their cache
    // unless their function is to be computed again.
    bool RedrawFromCache = false;
    // The clock of the surface passes; tests put their own.
    std::function<double()> Clock;
    // Whether the window is closed (its passes then end where they are).
    std::function<bool()> WindowClosed;

    // ---- The handlers bound to the surfaces. The function is the one at the sender's Tag;
    // a Tag outside the list gives missing nodes and, once the pass ends, the message.
    void GL_StartFormulaComposite(TGLExtHeightField &sender);
    void GL_EndFormulaComposite(TGLExtHeightField &sender);
    void GL_FormulaComposite(TGLExtHeightField &sender, double x, double y, int i, int j, float &z,
                             TVector4f &color, TTexPoint &texPoint);
    void GL_ParamFormulaComposite(TGLExtHeightField &sender, const TComplexData &t1,
                                  const TComplexData &t2, int i, int j, float &x, float &y,
                                  float &z, TVector4f &color, TTexPoint &texPoint);
    void GL_DataFormulaComposite(TGLExtHeightField &sender, int i, int j, float &x, float &y,
                                 float &z, float &errUp, float &errDown, bool nan,
                                 TVector4f &color, TTexPoint &texPoint);
    // Binds the node handler of the field's class and the start and end handlers.
    void BindHeightField(TGLExtHeightField &field);

    // Slot `target` becomes a copy of slot `source` (a field of the source's class when the
    // classes differ), keeping its Tag; nothing for equal, missing or empty slots.
    void TabHeightFieldAssign(int target, int source);
    // The same for a slot whose function took new tokens: a parametric surface then takes the
    // domain of the function now at `target` (the window's TabHeightFieldAssign).
    void ReassignHeightField(int target, int source);

    // ---- The window's surface members (IGraphWindow).
    // Makes and sets up the surface of function `index` by its nature; false when a data
    // surface refuses its table (the surface is then not kept). Without ask (a document being
    // read) a data surface keeps whatever table it has and nothing is asked.
    bool MakeHeightField(int index, bool ask = true);
    void RemoveHeightField(int index);
    void RemoveAllHeightFields();
    void ExchangeHeightFields(int i, int j);
    // Deletes function `index` and its surface: every later function and surface moves down
    // one slot, the display order and the entry pairs follow.
    void DeleteFunction(int index);

    // ---- What the redraw asks.
    // The surfaces of the functions to be computed again ask for a rebuild; true when any.
    bool RequestRecomputedSurfaces();
    // The CPU part of a render: every surface that asked for a rebuild is built, in display
    // order; the number built.
    int BuildHeightFields();

    // ---- IFunctionOwner: new functions take this window's defaults.
    TFunctionOwnerKind OwnerKind() const override { return fokGraph3D; }
    TFunctionDefaults2D &FunctionDefaults2D() override;
    TFunctionDefaults3D *FunctionDefaults3D() override;
    ISurfaceOwner *SurfaceOwner() override { return this; }

    // ---- ISurfaceOwner.
    int SurfaceFunctionIndex(const CFcomposite &f) const override;
    int SurfacePlottingSlot() const override;
    std::int32_t SurfaceBackColor() const override;
    double SurfaceClockMs() const override;
    bool SurfaceWindowClosed() const override;

private:
    CFcomposite *functionAt(const TGLExtHeightField &sender);
    bool replays(const CFcomposite &f) const;
    void retag(int from);
    TVector4f missingColour() const;
    TGraphFunctionList &list_;
    const TGraph3DState &state_;
    int badTag_ = -1;
    bool badTagSeen_ = false;
};

} // namespace jorvane
