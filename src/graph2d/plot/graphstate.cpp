/*
 * Keeps the settings of a 2D graph and reports their changes to the document. Two paths write the
 * fields: InitGraphParamSelfProperties assigns them directly from a stored record, without marking
 * anything modified, while the setters go through the setField overloads, which compare first and
 * mark the document only on a real change. Colour setters also register the colour, and a few
 * setters tell the window to refresh once the new value is stored. A window is optional, so
 * window_ is tested before each use.
 */
#include "graph2d/plot/graphstate.h"

#include "controls/colors/colorscontainer.h"
#include "documents/graphparam.h"
#include "language/compiled/cfcompositehost.h"

namespace jorvane {

namespace {

// The single route from the setters to the document's modified state. It only ever sets that
// state: putting an old value back counts as another change.
void markModified(bool changed)
{
    if (changed)
        cfcompositeHost().SetDocumentModified();
}

// NaN on either side compares as equal: only an ordered difference is a change.
void setField(double &field, double v)
{
    markModified(field < v || field > v);
    // The store does not depend on the comparison, so a NaN replaced by 2.0 does become 2.0,
    // though the document is not marked for it.
    field = v;
}

// The field is taken by non-const reference, so the overload has to match its exact type. A
// setting of a new type needs an overload of its own.
void setField(int32_t &field, int32_t v)
{
    markModified(field != v);
    field = v;
}

void setField(uint8_t &field, uint8_t v)
{
    markModified(field != v);
    field = v;
}

void setField(bool &field, bool v)
{
    markModified(field != v);
    field = v;
}

void setField(QString &field, const QString &v)
{
    markModified(field != v);
    field = v;
}

// The colour is handed to the container even when the field already had it; only the modified mark
// depends on a change.
void setColor(TColor &field, TColor v)
{
    setField(field, v);
    ColorsContainer().AddColor(v);
}

} // namespace

// The graph background counts among the shapes but is not a drawing object. With that background
// alone the sum is 1 - 1 = 0 and the answer is false; one text more makes it 1 and true.
bool HasDrawingObjects(const TDrawingObjectCounts &c)
{
    const int count = c.Shapes + c.Arrows + c.Texts + c.Groups - (c.HasGraphBackground ? 1 : 0);
    return count > 0;
}

// Loads the settings by plain assignment, so that opening or restoring a graph neither marks the
// document modified, nor registers colours, nor refreshes the window. The reference domain and
// BShowRepere are not part of the load and keep their values. A new persistent setting needs its
// line here as well as a setter.
void TGraphState2D::InitGraphParamSelfProperties(const TGraphParam2D &record)
{
    const TGraphParam2D r = record; // a private copy
    XMin = r.xmin;
    XMax = r.xmax;
    YMin = r.ymin;
    YMax = r.ymax;
    // The record's increments become the graduation steps under other names.
    DX = r.xincrement;
    DY = r.yincrement;
    BZoomed = r.BZoomed;
    ZoomIndex = r.ZoomIndex;

    // Names and titles sit in the record as fixed character arrays and are converted to QString;
    // styles, sizes and colours are copied as they are.
    PolNameGraphAxeX = Char100ToStr(r.POLNAME_GRAPH_AXEX);
    PolStyleGraphAxeX = r.POLSTYLE_GRAPH_AXEX;
    PolNameGraphAxeY = Char100ToStr(r.POLNAME_GRAPH_AXEY);
    PolStyleGraphAxeY = r.POLSTYLE_GRAPH_AXEY;
    PolNameGraphAxeXLabel = Char100ToStr(r.POLNAME_GRAPH_AXEXLABEL);
    PolStyleGraphAxeXLabel = r.POLSTYLE_GRAPH_AXEXLABEL;
    PolNameGraphAxeYLabel = Char100ToStr(r.POLNAME_GRAPH_AXEYLABEL);
    PolStyleGraphAxeYLabel = r.POLSTYLE_GRAPH_AXEYLABEL;
    GraphBackColor = r.GraphBackColor;
    BAxeX = r.BAxeX;
    GraphAxeXColor = r.GraphAxeXColor;
    AxeXThickness = r.AxeXThickness;
    BAxeY = r.BAxeY;
    GraphAxeYColor = r.GraphAxeYColor;
    AxeYThickness = r.AxeYThickness;
    BLabelX = r.BLabelX;
    LabelXHeight = r.LabelXHeight;
    LabelXColor = r.LabelXColor;
    LabelXThickness = r.LabelXThickness;
    BLabelXValues = r.BLabelXValues;
    DXLabelX = r.DXLabelX;
    DYLabelX = r.DYLabelX;
    LabelValXSize = r.LabelValXSize;
    LabelValXColor = r.LabelValXColor;
    LabelValXPolStyle = r.LabelValXPolStyle;
    LabelAxeXSize = r.LabelAxeXSize;
    LabelAxeXColor = r.LabelAxeXColor;
    LabelAxeXPolStyle = r.LabelAxeXPolStyle;
    LabelAxeXDX = r.LabelAxeXDX;
    LabelAxeXDY = r.LabelAxeXDY;
    LabelAxeXValue = Char100ToStr(r.LabelAxeXValue);
    BLabelY = r.BLabelY;
    LabelYWidth = r.LabelYWidth;
    LabelYColor = r.LabelYColor;
    LabelYThickness = r.LabelYThickness;
    BLabelYValues = r.BLabelYValues;
    DXLabelY = r.DXLabelY;
    DYLabelY = r.DYLabelY;
    LabelValYSize = r.LabelValYSize;
    LabelValYColor = r.LabelValYColor;
    LabelValYPolStyle = r.LabelValYPolStyle;
    LabelAxeYSize = r.LabelAxeYSize;
    LabelAxeYColor = r.LabelAxeYColor;
    LabelAxeYPolStyle = r.LabelAxeYPolStyle;
    LabelAxeYDX = r.LabelAxeYDX;
    LabelAxeYDY = r.LabelAxeYDY;
    LabelAxeYValue = Char100ToStr(r.LabelAxeYValue);
    GraduationsXType = r.GraduationsXType;
    GraduationsYType = r.GraduationsYType;
    BGrid = r.BGrid;
    GridStyle = r.GridStyle;
    GridWidth = r.GridWidth;
    GridColor = r.GridColor;
}

void TGraphState2D::SetXMin(double v) { setField(XMin, v); }
void TGraphState2D::SetXMax(double v) { setField(XMax, v); }
void TGraphState2D::SetYMin(double v) { setField(YMin, v); }
void TGraphState2D::SetYMax(double v) { setField(YMax, v); }
void TGraphState2D::SetDX(double v) { setField(DX, v); }
void TGraphState2D::SetDY(double v) { setField(DY, v); }
void TGraphState2D::SetBShowRepere(bool v) { setField(BShowRepere, v); }
// These two flags only store and mark. Unlike SetBLabelX and SetBLabelY, they do not refresh the
// labels tool window.
void TGraphState2D::SetBLabelXValues(bool v) { setField(BLabelXValues, v); }
void TGraphState2D::SetBLabelYValues(bool v) { setField(BLabelYValues, v); }
void TGraphState2D::SetPolNameGraphAxeX(const QString &v) { setField(PolNameGraphAxeX, v); }
void TGraphState2D::SetPolNameGraphAxeY(const QString &v) { setField(PolNameGraphAxeY, v); }
void TGraphState2D::SetPolNameGraphAxeXLabel(const QString &v) { setField(PolNameGraphAxeXLabel, v); }
void TGraphState2D::SetPolNameGraphAxeYLabel(const QString &v) { setField(PolNameGraphAxeYLabel, v); }
void TGraphState2D::SetLabelAxeXValue(const QString &v) { setField(LabelAxeXValue, v); }
void TGraphState2D::SetLabelAxeYValue(const QString &v) { setField(LabelAxeYValue, v); }
// The parameter is 8 bits wide, so a wider integer is reduced before the comparison: 257 arrives
// as 1.
void TGraphState2D::SetPolStyleGraphAxeX(uint8_t v) { setField(PolStyleGraphAxeX, v); }
void TGraphState2D::SetPolStyleGraphAxeY(uint8_t v) { setField(PolStyleGraphAxeY, v); }
void TGraphState2D::SetPolStyleGraphAxeXLabel(uint8_t v) { setField(PolStyleGraphAxeXLabel, v); }
void TGraphState2D::SetPolStyleGraphAxeYLabel(uint8_t v) { setField(PolStyleGraphAxeYLabel, v); }
void TGraphState2D::SetLabelValXPolStyle(uint8_t v) { setField(LabelValXPolStyle, v); }
void TGraphState2D::SetLabelAxeXPolStyle(uint8_t v) { setField(LabelAxeXPolStyle, v); }
void TGraphState2D::SetLabelValYPolStyle(uint8_t v) { setField(LabelValYPolStyle, v); }
void TGraphState2D::SetLabelAxeYPolStyle(uint8_t v) { setField(LabelAxeYPolStyle, v); }
void TGraphState2D::SetGraduationsXType(uint8_t v) { setField(GraduationsXType, v); }
void TGraphState2D::SetGraduationsYType(uint8_t v) { setField(GraduationsYType, v); }
void TGraphState2D::SetGridStyle(uint8_t v) { setField(GridStyle, v); }
// Sizes, thicknesses and offsets are stored as given, zero and negative values included; limits
// are up to the caller or the drawing code.
void TGraphState2D::SetAxeXThickness(int32_t v) { setField(AxeXThickness, v); }
void TGraphState2D::SetAxeYThickness(int32_t v) { setField(AxeYThickness, v); }
void TGraphState2D::SetLabelXHeight(int32_t v) { setField(LabelXHeight, v); }
void TGraphState2D::SetLabelXThickness(int32_t v) { setField(LabelXThickness, v); }
void TGraphState2D::SetDXLabelX(int32_t v) { setField(DXLabelX, v); }
void TGraphState2D::SetDYLabelX(int32_t v) { setField(DYLabelX, v); }
void TGraphState2D::SetLabelValXSize(int32_t v) { setField(LabelValXSize, v); }
void TGraphState2D::SetLabelAxeXSize(int32_t v) { setField(LabelAxeXSize, v); }
void TGraphState2D::SetLabelAxeXDX(int32_t v) { setField(LabelAxeXDX, v); }
void TGraphState2D::SetLabelAxeXDY(int32_t v) { setField(LabelAxeXDY, v); }
void TGraphState2D::SetLabelYWidth(int32_t v) { setField(LabelYWidth, v); }
void TGraphState2D::SetLabelYThickness(int32_t v) { setField(LabelYThickness, v); }
void TGraphState2D::SetDXLabelY(int32_t v) { setField(DXLabelY, v); }
void TGraphState2D::SetDYLabelY(int32_t v) { setField(DYLabelY, v); }
void TGraphState2D::SetLabelValYSize(int32_t v) { setField(LabelValYSize, v); }
void TGraphState2D::SetLabelAxeYSize(int32_t v) { setField(LabelAxeYSize, v); }
void TGraphState2D::SetLabelAxeYDX(int32_t v) { setField(LabelAxeYDX, v); }
void TGraphState2D::SetLabelAxeYDY(int32_t v) { setField(LabelAxeYDY, v); }
void TGraphState2D::SetGridWidth(int32_t v) { setField(GridWidth, v); }
// Colours must go through setColor, not setField, or the container would not learn of them.
void TGraphState2D::SetGraphBackColor(TColor v) { setColor(GraphBackColor, v); }
void TGraphState2D::SetGraphAxeXColor(TColor v) { setColor(GraphAxeXColor, v); }
void TGraphState2D::SetGraphAxeYColor(TColor v) { setColor(GraphAxeYColor, v); }
void TGraphState2D::SetLabelXColor(TColor v) { setColor(LabelXColor, v); }
void TGraphState2D::SetLabelValXColor(TColor v) { setColor(LabelValXColor, v); }
void TGraphState2D::SetLabelAxeXColor(TColor v) { setColor(LabelAxeXColor, v); }
void TGraphState2D::SetLabelYColor(TColor v) { setColor(LabelYColor, v); }
void TGraphState2D::SetLabelValYColor(TColor v) { setColor(LabelValYColor, v); }
void TGraphState2D::SetLabelAxeYColor(TColor v) { setColor(LabelAxeYColor, v); }
void TGraphState2D::SetGridColor(TColor v) { setColor(GridColor, v); }

// An unchanged value returns at once, sparing the tool window a refresh. On a change the field is
// stored first, so that the refresh can already read the new state.
void TGraphState2D::SetBAxeX(bool v)
{
    if (BAxeX == v)
        return;
    setField(BAxeX, v);
    if (window_)
        window_->RefreshColorsToolWindow();
}

void TGraphState2D::SetBAxeY(bool v)
{
    if (BAxeY == v)
        return;
    setField(BAxeY, v);
    if (window_)
        window_->RefreshColorsToolWindow();
}

// Same order as for the axes, but it is the labels tool window that follows this flag.
void TGraphState2D::SetBLabelX(bool v)
{
    if (BLabelX == v)
        return;
    setField(BLabelX, v);
    if (window_)
        window_->RefreshLabelsToolWindow();
}

void TGraphState2D::SetBLabelY(bool v)
{
    if (BLabelY == v)
        return;
    setField(BLabelY, v);
    if (window_)
        window_->RefreshLabelsToolWindow();
}

// There is no early return here: the window is told the grid state on every call, even when the
// value is the same, while the modified mark still needs a change.
void TGraphState2D::SetBGrid(bool v)
{
    setField(BGrid, v);
    if (window_)
        window_->ShowGridState(v);
}

// Goes through the setters, so the document is marked if at least one of the six values differs
// and left alone when the reference domain is already shown. BZoomed and ZoomIndex are not
// touched, and no redraw is asked for here; both are left to the caller.
void TGraphState2D::ShowReferenceDomain()
{
    SetXMin(RefXMin);
    SetXMax(RefXMax);
    SetYMin(RefYMin);
    SetYMax(RefYMax);
    SetDX(RefDX);
    SetDY(RefDY);
}

} // namespace jorvane
