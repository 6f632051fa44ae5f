#pragma once
// The computed values of a drawn function saved as a table: the samples of a 2D function or the
// sample grid of a 3D surface, to a table file (".jtb") or to an Excel workbook (through
// tab-separated text and soffice, documents/tablefiles.h). The graph windows hand over their
// samples; the writers need no window.
#include "common/maths/surfacegrid.h"
#include "language/engine/commondecl.h"
#include "values/dynvararray.h"

#include <QString>

#include <functional>
#include <vector>

namespace jorvane {

// The samples of one 2D function as its window keeps them.
struct TExportSamples2D {
    TFCompositeNature Nature = fnContinuous;
    std::vector<double> X, Y;       // abscissae; second coordinates of parametric curves
    std::vector<TComplexData> V;    // values
    std::vector<double> E1, E2, E3; // statistical and systematic errors (discrete data)
    std::vector<int> Visible;       // sample k (from 1) for an entry k > 0; others skipped
    int HistPointCount = 0;         // error columns of discrete data: 2, 3 or 4
    TComplexData TMin, TMax;        // the parameter domain of a parametric curve
    int NTStep = 0;
};

// The grid of one 3D surface: the one its nature chooses is used.
struct TExportSurface3D {
    TFCompositeNature Nature = fnContinuous;
    TFuncData3DArrayArray Explicit;
    TParamFuncData3DArrayArray Param;
    TDataFuncData3DArrayArray Data;
    // The values of Explicit and Param in double, node for node; written in place of their
    // singles when they hold every node.
    TFuncValues3DArrayArray ExplicitValues;
    TParamValues3DArrayArray ParamValues;
    TComplexData XMin, XMax, YMin, YMax; // the domain of an explicit surface
    int NXStep = 0, NYStep = 0;
};

// The tables and texts the writers write.
TDynVarArray ExportTable2D(const TExportSamples2D &samples);
TDynVarArray ExportTable3D(const TExportSurface3D &surface);
QString ExportText2D(const TExportSamples2D &samples);
QString ExportText3D(const TExportSurface3D &surface);

// The last file a table export wrote.
struct TableExportState {
    QString LastExportFileName;
    void reset() { *this = TableExportState(); }
};
TableExportState &tableExportState();

// The four writers: true (Done) when the file was written. A failure shows
// "Enregistrement impossible!"; an Excel failure also keeps the last export name as it was.
bool SaveTable2DToTableFile(const TExportSamples2D &samples, const QString &fileName);
bool SaveTable3DToTableFile(const TExportSurface3D &surface, const QString &fileName);
bool SaveTable2DToExcel(const TExportSamples2D &samples, const QString &fileName);
bool SaveTable3DToExcel(const TExportSurface3D &surface, const QString &fileName);

// What the interactive export needs of a graph window.
struct TExportRequest {
    bool Graph3D = false;
    int Index = 0;             // the function, from 0
    QString ExpressionText;    // its text
    const TExportSamples2D *Samples = nullptr;
    const TExportSurface3D *Surface = nullptr;
    // The save dialog: title, filter, default extension ("jtb" or "xls"), proposed name;
    // returns the name chosen, empty when cancelled.
    std::function<QString(const QString &title, const QString &filter, const QString &extension,
                          const QString &proposed)>
        AskName;
};
// The export commands of the graph windows: the question for Excel (silenceable dialog 26),
// the save dialog, then the writer. True when a file was written.
bool SaveTableToTableFile(const TExportRequest &request);
bool SaveTableToExcel(const TExportRequest &request);

} // namespace jorvane
