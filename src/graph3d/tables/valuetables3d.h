#pragma once
// The computed values of the drawn surfaces of a 3D window as tables: the export to a text file
// (TFSaveTab3D) and the viewer ("Données numériques des fonctions 3D tracées", TFViewTab3D),
// the 3D side of the dialog and viewer both graph windows share. Neither evaluates anything:
// both read the node grids the surfaces cached at their last computation, with their values
// in double (the grids' singles would print digits they do not have).
#include <QPointer>

#include <array>

#include <vector>

#include "common/maths/surfacegrid.h"
#include "documents/tableexport.h"
#include "graphwidgets/tables/valuetables.h"

namespace jorvane {

class TFGraphiques3D;
struct TTableTextOptions3D;

// The options of the 3D export: the shared ones and the columns of the three kinds of surface.
struct TTabSave3DOptions : TTabSaveFormat {
    bool BTabSaveX = true, BtabSaveY = true, BTabSaveZ = true; // explicit and data surfaces
    bool BtabSaveT = false, BtabSaveQ = false;                 // u and v of parametric surfaces
    bool BtabSaveFx = true, BtabSaveFy = true, BtabSaveFz = true;
};
// The window keeps the seventeen values in its own record, in the dialog's order.
TTabSave3DOptions TabSave3DOptionsOf(const TTableTextOptions3D &t);
void StoreTabSave3DOptions(const TTabSave3DOptions &o, TTableTextOptions3D &t);

enum class TTabSurfaceKind { Explicit, Param, Data };

// One surface of the window as the tables read it: its grid (by kind) and its two axes (x, y
// or u, v), each with its minimum, maximum and number of steps.
struct TTabSurface3D {
    QString Text;
    TTabSurfaceKind Kind = TTabSurfaceKind::Explicit;
    const TFuncData3DArrayArray *Explicit = nullptr;
    const TParamFuncData3DArrayArray *Param = nullptr;
    const TDataFuncData3DArrayArray *Data = nullptr;
    // The grid's values in double, node for node (none when only its singles are known).
    const TFuncValues3DArrayArray *ExplicitValues = nullptr;
    const TParamValues3DArrayArray *ParamValues = nullptr;
    TComplexData Min[2], Max[2];
    int Steps[2] = {0, 0};
    // The axis varies: its bounds differ and it has at least one step.
    bool Varies(int axis) const;
    // The coordinate of node `k` along the axis: min + k·(max − min)/steps, or the minimum
    // along an axis that does not vary.
    TComplexData Coordinate(int axis, int k) const;
    // The nodes not excluded.
    int DataLineCount() const;
};
// The surfaces of a window in its order, reading their caches as they are now.
std::vector<TTabSurface3D> TabSurfacesOf(TFGraphiques3D &window);
// Surfaces whose values are known only as singles (read from a document) are computed again,
// so that the tables print values in double; false when one of them still lacks its values
// (the window could not redraw now, or the computation was stopped).
bool TakeSurfaceValues(TFGraphiques3D &window);
// True when every surface of the window knows its values in double.
bool SurfaceValuesKnown(TFGraphiques3D &window);

// Appends the block of one surface: the header lines (general layout only), a line of one
// blank before every row but the first that holds more than one node, one data line per node
// not excluded (at most maxLines, then "..."; −1: all), then the empty line.
void AppendTabSaveBlock3D(QString &out, const TTabSave3DOptions &o, const TTabSurface3D &s, int maxLines,
                          QStringView lineEnd);

// The blocks of the surfaces in their order; the whole text is reserved at once when every
// line is written (maxLines −1).
void AppendTabSaveBlocks3D(QString &out, const TTabSave3DOptions &o, const std::vector<TTabSurface3D> &surfaces,
                           int maxLines, QStringView lineEnd);

// The grid of function `index` of a window for the table-file and Excel writers.
TExportSurface3D ExportSurfaceOf(TFGraphiques3D &window, int index);
// Function `index` saved as a table file or an Excel workbook, asking the name; false when
// nothing was written or the index is outside the list.
bool WriteSurfaceTable(TFGraphiques3D &window, int index, bool excel);

// The window as the shared dialog and viewer see it.
std::unique_ptr<IValueTablesOwner> TablesOwner3D(TFGraphiques3D &window);

class TFSaveTab3D : public TFSaveTabBase {
    Q_OBJECT
public:
    explicit TFSaveTab3D(TFGraphiques3D &owner);

    void SetOptions(const TTabSave3DOptions &o, bool withLayout = true);
    TTabSave3DOptions Options() const { return o_; }

    QCheckBox *CheckBoxX = nullptr, *CheckBoxY = nullptr, *CheckBoxZ = nullptr, *CheckBoxT = nullptr,
              *CheckBoxQ = nullptr, *CheckBoxFx = nullptr, *CheckBoxFy = nullptr, *CheckBoxFz = nullptr;

protected:
    TTabSaveFormat &Format() override { return o_; }
    void StoreColumnBox(QCheckBox *box, bool on) override;
    void ApplyColumnRules() override;
    void ShowColumnOptions() override;
    void UpdateColumnBoxes() override;
    void AppendBlocks(QString &out, const std::vector<int> &checked, int maxLines,
                      QStringView lineEnd) override;

private:
    QPointer<TFGraphiques3D> window_;
    std::vector<TTabSurfaceKind> kinds_;
    TTabSave3DOptions o_;
};

// Runs the export dialog of a window as its menu does (all seventeen values, no function
// preselected) or as its viewer does (layout untouched, the page's function preselected);
// the values go back to the window whatever the user answered.
void RunTabExport3D(TFGraphiques3D &window, bool fromViewer, int index);

class TFViewTab3D : public TFViewTabBase {
    Q_OBJECT
public:
    explicit TFViewTab3D(TFGraphiques3D &owner);
    ~TFViewTab3D() override;

    void ListViewPopup() override;
    void SpeedButtonSaveTextClick() override;
    // Whether the first and second axes of function i vary (known once its list was filled).
    bool AxisVaries(int i, int axis) const;

    QAction *TBItemCopyX = nullptr, *TBItemCopyY = nullptr, *TBItemCopyZ = nullptr,
            *TBItemCopyLine = nullptr, *TBItemCopyT = nullptr, *TBItemCopyQ = nullptr,
            *TBItemCopyFx = nullptr, *TBItemCopyFy = nullptr, *TBItemCopyFz = nullptr,
            *TBItemCopyParamLine = nullptr;

protected:
    void ReadFunctions() override;
    void FillList(int i, QTreeWidget *list) override;
    void ShowCopyItems(int page) override;

private:
    QPointer<TFGraphiques3D> window_;
    std::vector<TTabSurfaceKind> kinds_;
    std::vector<std::array<bool, 2>> varies_;
};

} // namespace jorvane
