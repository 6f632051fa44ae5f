#pragma once
// The graph state of a 2D graph window: domains, unit factors, zoom state and every display
// setting of axes, graduations, labels and grid. The redraw reads the fields; everything else
// changes them through the setters, each of which marks the document modified when the value
// changes (an unordered comparison of doubles counts as equal). No setter redraws.
#include <QString>

#include <cstdint>

#include "common/canvas/colors.h"

namespace jorvane {

struct TGraphParam2D;

// What the setters need of their window beyond the fields; the window implements it.
class IGraphStateWindow {
public:
    virtual ~IGraphStateWindow() = default;
    // The "Couleurs et épaisseurs" tool window of this window, when it exists.
    virtual void RefreshColorsToolWindow() = 0;
    // The labels tool window of this window, when it exists.
    virtual void RefreshLabelsToolWindow() = 0;
    // Checks the two grid items and enables the three grid submenus exactly when on.
    virtual void ShowGridState(bool on) = 0;
};

// The counts of a window's drawing-object lists (fill zones are not objects here).
struct TDrawingObjectCounts {
    int Shapes = 0; // shapes and pictures, the graph background included
    int Arrows = 0;
    int Texts = 0;
    int Groups = 0;
    bool HasGraphBackground = false; // the shape list holds the graph-background object
};
// At least one drawing object besides the graph background.
bool HasDrawingObjects(const TDrawingObjectCounts &counts);

class TGraphState2D {
public:
    explicit TGraphState2D(IGraphStateWindow *window = nullptr) : window_(window) {}
    void SetWindow(IGraphStateWindow *window) { window_ = window; }

    // Zoom state.
    bool BZoomed = false;
    bool BZoomDrawing = false;
    bool BZoomReset = false;
    bool BZoomFixed = false;
    double ZoomFactor = 1;
    int32_t ZoomIndex = 0;
    double ZoomPersoFactor = 1;
    // Reference (100 %) and previous domains.
    double RefXMax = 10, RefXMin = -10, RefYMax = 1, RefYMin = -1;
    double PrevXMax = 0, PrevXMin = 0, PrevYMax = 0, PrevYMin = 0;
    double RefDX = 2, RefDY = 0.2;
    double PrevDX = 0, PrevDY = 0;
    // Current domain and unit factors: a function is evaluated at x * XScale, its value drawn
    // divided by YScale.
    double XMin = -10, XMax = 10, YMin = -1, YMax = 1, DX = 2, DY = 0.2;
    double XScale = 1, YScale = 1;

    // Display settings.
    bool BShowRepere = true;
    QString PolNameGraphAxeX;
    uint8_t CharsetGraphAxeX = 0;
    uint8_t PolStyleGraphAxeX = 0;
    QString PolNameGraphAxeY;
    uint8_t CharsetGraphAxeY = 0;
    uint8_t PolStyleGraphAxeY = 0;
    QString PolNameGraphAxeXLabel;
    uint8_t CharsetGraphAxeXLabel = 0;
    uint8_t PolStyleGraphAxeXLabel = 0;
    QString PolNameGraphAxeYLabel;
    uint8_t CharsetGraphAxeYLabel = 0;
    uint8_t PolStyleGraphAxeYLabel = 0;
    TColor GraphBackColor = clWhite;
    bool BAxeX = true;
    TColor GraphAxeXColor = clBlue;
    int32_t AxeXThickness = 1;
    bool BAxeY = true;
    TColor GraphAxeYColor = clBlue;
    int32_t AxeYThickness = 1;
    bool BLabelX = true;
    int32_t LabelXHeight = 6;
    TColor LabelXColor = clBlue;
    int32_t LabelXThickness = 1;
    bool BLabelXValues = true;
    int32_t DXLabelX = 1, DYLabelX = 5;
    int32_t LabelValXSize = 8;
    TColor LabelValXColor = clBlue;
    uint8_t LabelValXPolStyle = 0;
    int32_t LabelAxeXSize = 8;
    TColor LabelAxeXColor = clBlue;
    uint8_t LabelAxeXPolStyle = 0;
    int32_t LabelAxeXDX = 5, LabelAxeXDY = 5;
    QString LabelAxeXValue = QStringLiteral("X");
    bool BLabelY = true;
    int32_t LabelYWidth = 6;
    TColor LabelYColor = clBlue;
    int32_t LabelYThickness = 1;
    bool BLabelYValues = true;
    int32_t DXLabelY = 5, DYLabelY = 1;
    int32_t LabelValYSize = 8;
    TColor LabelValYColor = clBlue;
    uint8_t LabelValYPolStyle = 0;
    int32_t LabelAxeYSize = 8;
    TColor LabelAxeYColor = clBlue;
    uint8_t LabelAxeYPolStyle = 0;
    int32_t LabelAxeYDX = 5, LabelAxeYDY = 5;
    QString LabelAxeYValue = QStringLiteral("F(X)");
    uint8_t GraduationsXType = 0, GraduationsYType = 0;
    bool BGrid = false;
    uint8_t GridStyle = 2;
    int32_t GridWidth = 1;
    TColor GridColor = clBlack;

    // Copies a record into the fields without any setter: nothing is marked modified, the
    // palette and the menus are left alone. The current domain comes from the record's
    // reference domain; BShowRepere and the character sets are not taken.
    void InitGraphParamSelfProperties(const TGraphParam2D &record);

    // Setters of the common contract.
    void SetXMin(double v);
    void SetXMax(double v);
    void SetYMin(double v);
    void SetYMax(double v);
    void SetDX(double v);
    void SetDY(double v);
    void SetBShowRepere(bool v);
    void SetPolNameGraphAxeX(const QString &v);
    void SetPolNameGraphAxeY(const QString &v);
    void SetPolNameGraphAxeXLabel(const QString &v);
    void SetPolNameGraphAxeYLabel(const QString &v);
    void SetPolStyleGraphAxeX(uint8_t v);
    void SetPolStyleGraphAxeY(uint8_t v);
    void SetPolStyleGraphAxeXLabel(uint8_t v);
    void SetPolStyleGraphAxeYLabel(uint8_t v);
    void SetAxeXThickness(int32_t v);
    void SetAxeYThickness(int32_t v);
    void SetLabelXHeight(int32_t v);
    void SetLabelXThickness(int32_t v);
    void SetBLabelXValues(bool v);
    void SetDXLabelX(int32_t v);
    void SetDYLabelX(int32_t v);
    void SetLabelValXSize(int32_t v);
    void SetLabelValXPolStyle(uint8_t v);
    void SetLabelAxeXSize(int32_t v);
    void SetLabelAxeXPolStyle(uint8_t v);
    void SetLabelAxeXDX(int32_t v);
    void SetLabelAxeXDY(int32_t v);
    void SetLabelAxeXValue(const QString &v);
    void SetLabelYWidth(int32_t v);
    void SetLabelYThickness(int32_t v);
    void SetBLabelYValues(bool v);
    void SetDXLabelY(int32_t v);
    void SetDYLabelY(int32_t v);
    void SetLabelValYSize(int32_t v);
    void SetLabelValYPolStyle(uint8_t v);
    void SetLabelAxeYSize(int32_t v);
    void SetLabelAxeYPolStyle(uint8_t v);
    void SetLabelAxeYDX(int32_t v);
    void SetLabelAxeYDY(int32_t v);
    void SetLabelAxeYValue(const QString &v);
    void SetGraduationsXType(uint8_t v);
    void SetGraduationsYType(uint8_t v);
    void SetGridStyle(uint8_t v);
    void SetGridWidth(int32_t v);

    // Colours: the colour also joins the recent colours of the shared palette, changed or not.
    void SetGraphBackColor(TColor v);
    void SetGraphAxeXColor(TColor v);
    void SetGraphAxeYColor(TColor v);
    void SetLabelXColor(TColor v);
    void SetLabelValXColor(TColor v);
    void SetLabelAxeXColor(TColor v);
    void SetLabelYColor(TColor v);
    void SetLabelValYColor(TColor v);
    void SetLabelAxeYColor(TColor v);
    void SetGridColor(TColor v);

    // Only on a change: store, mark modified, refresh the colours tool window.
    void SetBAxeX(bool v);
    void SetBAxeY(bool v);
    // Only on a change: store, mark modified, refresh the labels tool window.
    void SetBLabelX(bool v);
    void SetBLabelY(bool v);
    // Stores, then shows the grid state in the menus (also when nothing changed).
    void SetBGrid(bool v);
    // The shown domain and steps take the reference ones, through the setters.
    void ShowReferenceDomain();

private:
    IGraphStateWindow *window_ = nullptr;
};

} // namespace jorvane
