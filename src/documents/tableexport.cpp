/*
 * Turns the visible samples of a curve, or the grid of a surface, into one of two forms: a nested
 * table written as a table file, or tab-separated text converted to a workbook. A request first
 * passes through the questions to the user, then the chosen name leads to the save function for
 * its dimension and format. Those functions can also be called directly with a name, without any
 * question. Surfaces go through one common grid form, so both outputs read the same node values.
 * The last export name is shared by all the paths and seeds the next proposed name.
 */
#include "documents/tableexport.h"

#include "common/maths/domainnodes.h"
#include "common/program/dialogs.h"
#include "common/files/fileaccess.h"
#include "common/text/numberformat.h"
#include "documents/tablefiles.h"
#include "language/optable/operatormemory.h"
#include "values/evalstate.h"
#include "values/numbertext.h"
#include "values/tablefile.h"

#include <QTemporaryDir>

#include <algorithm>

namespace jorvane {

namespace {

// The width only pads and the tabs separate the fields, so a longer number does no harm. The
// precision does limit the text: it carries 9 digits, while the table form takes the doubles
// themselves.
constexpr int FieldWidth = 15;
constexpr int FieldPrecision = 9;

// The number formats of the table texts, which the table reader reads (INF, NAN included).
QString realField(double v) { return FormatPattern(v, u"%-*.*g", FieldWidth, FieldPrecision); }

// The form of a complex number follows the ComplexNumberString held by the evaluation state at the
// time of the call, so the text depends on that state as well as on the samples.
QString complexField(TComplexData v)
{
    return VariantToFormattedText(v, evalState().ComplexNumberString, QStringLiteral("%-*.*g"),
                                  FieldWidth, FieldPrecision);
}

TComplexData complexOf(double re, double im = 0.0)
{
    TComplexData c;
    c.Real = re;
    c.Imaginary = im;
    return c;
}

// The samples the visible list designates that the arrays hold.
template <typename Visit> void forVisible(const TExportSamples2D &s, Visit visit)
{
    // Only X and V bound the visit, so a visitor may index these two directly but must read Y and
    // the error columns through at(), as they may be shorter.
    const std::size_t n = std::min({s.X.size(), s.V.size()});
    for (std::size_t j = 0; j < s.Visible.size(); ++j) {
        const int k = s.Visible[j];
        // Visible holds positions from 1. With three samples, a list of 0, 2, 5 visits index 1
        // only. Zero has to be stopped here, since k - 1 would wrap round to a huge index.
        if (k <= 0 || std::size_t(k) > n)
            continue;
        visit(std::size_t(k - 1));
    }
}

double at(const std::vector<double> &values, std::size_t i)
{
    return i < values.size() ? values[i] : 0.0;
}

void showCannotWrite(const QString &fileName)
{
    dialogs().ShowMessage(CannotWriteFileText(fileName),
                          QStringLiteral("Enregistrement impossible!"));
}

// One node of a surface grid as its fields and whether it was computed.
struct NodeFields {
    std::vector<double> Values;
    // An uncomputed node keeps its place in the table form, with zeros for its fields, but gets no
    // line in the text form.
    bool Computed = false;
};

// The grid the surface's nature chooses, as rows of nodes.
std::vector<std::vector<NodeFields>> gridOf(const TExportSurface3D &s)
{
    std::vector<std::vector<NodeFields>> rows;
    // The node's coordinate along an axis of `steps` steps; an axis of none stays at its minimum.
    const auto node = [](TComplexData low, TComplexData high, int steps, std::size_t k) {
        return steps < 1 ? low.Real : DomainNode(low.Real, high.Real, steps, double(k));
    };
    if (s.Nature == fnParam3D) {
        // The separate values are used only when their grid has the same shape as the nodes, which
        // also makes indexing them by r and c valid. Otherwise the coordinates kept in the nodes
        // serve instead.
        const bool exact = SameGridShape(s.Param, s.ParamValues);
        for (std::size_t r = 0; r < s.Param.size(); ++r) {
            auto &out = rows.emplace_back();
            for (std::size_t c = 0; c < s.Param[r].size(); ++c) {
                const TParamFuncData3D &p = s.Param[r][c];
                if (exact) {
                    const TParamValues3D &v = s.ParamValues[r][c];
                    out.push_back({{v[0], v[1], v[2]}, p.Invalid == 0});
                } else {
                    out.push_back({{p.X, p.Y, p.Z}, p.Invalid == 0});
                }
            }
        }
    } else if (s.Nature == fnDiscret3D) {
        for (const auto &row : s.Data) {
            auto &out = rows.emplace_back();
            for (const TDataFuncData3D &p : row)
                out.push_back({{p.X, p.Y, p.Z, p.E1, p.E2}, p.Flag == 0});
        }
    } else {
        const bool exact = SameGridShape(s.Explicit, s.ExplicitValues);
        for (std::size_t r = 0; r < s.Explicit.size(); ++r) {
            auto &out = rows.emplace_back();
            for (std::size_t c = 0; c < s.Explicit[r].size(); ++c) {
                const TFuncData3D &p = s.Explicit[r][c];
                // The node's coordinates from the domain: the grid keeps their singles only.
                const double x = node(s.XMin, s.XMax, s.NXStep, r);
                const double y = node(s.YMin, s.YMax, s.NYStep, c);
                out.push_back({{x, y, exact ? s.ExplicitValues[r][c] : double(p.Z)}, p.Invalid == 0});
            }
        }
    }
    return rows;
}

// Each field becomes a complex child with a zero imaginary part. The number of children is the
// same whether or not the node was computed, so the entries of a grid stay aligned.
TDynVarArray valueNode(const NodeFields &node)
{
    TDynVarArray v;
    for (double field : node.Values)
        v.AppendChild(TDynVarArray(complexOf(node.Computed ? field : 0.0)));
    return v;
}

bool saveTable(const TDynVarArray &table, const QString &fileName)
{
    if (!WriteTableFile(fileName, table)) {
        showCannotWrite(fileName);
        return false;
    }
    // Recorded only after a successful write, so a failed save leaves the earlier name to be
    // proposed again.
    tableExportState().LastExportFileName = fileName;
    return true;
}

// The text goes to a temporary file that soffice turns into the workbook; the workbook
// replaces the target only when the conversion succeeded, and the temporary goes in any case.
bool saveExcel(const QString &text, const QString &fileName)
{
    // A workbook its reader would refuse (more values than a workbook's table holds: the size
    // warning says so) is not written.
    if (!ExcelTextFits(text))
        return false;
    TableExportState &state = tableExportState();
    const QString previous = state.LastExportFileName;
    // Set before the conversion and put back below if it fails, so a failed export does not change
    // the next proposed name.
    state.LastExportFileName = fileName;
    bool ok = false;
    {
        QTemporaryDir folder;
        const QString temporary = folder.filePath(QStringLiteral("tempxls.txt"));
        // The order matters: the text is written only into a valid folder, and the conversion
        // starts only once the whole text is saved. The inner block ends the folder's life before
        // any failure message is shown.
        ok = folder.isValid() && SaveBytesToFile(temporary, text.toUtf8())
             && TextToExcel(temporary, fileName);
    }
    if (!ok) {
        state.LastExportFileName = previous;
        showCannotWrite(fileName);
    }
    return ok;
}

// Index counts from 0: index 0 with the expression sin(x) gives "F1 [ sin(x) ]" for a curve and
// "F1 [sin(x)]" for a surface.
QString captionPart(const TExportRequest &r)
{
    const QString number = QLatin1Char('F') + QString::number(r.Index + 1);
    return r.Graph3D ? number + QStringLiteral(" [") + r.ExpressionText + QLatin1Char(']')
                     : number + QStringLiteral(" [ ") + r.ExpressionText + QStringLiteral(" ]");
}

bool exportWith(const TExportRequest &r, bool excel)
{
    // The request must carry the data of its own kind, a surface or samples, because the pointer
    // is dereferenced below without another test.
    if (!r.AskName || (r.Graph3D ? !r.Surface : !r.Samples))
        return false;
    if (excel) {
        // Asked as during the save itself: the question leaves the busy state it finds.
        bool yes = false;
        {
            const BusyGuard busy;
            yes = AskExcelSave();
        }
        if (!yes)
            return false;
    }
    const QString extension = excel ? QStringLiteral(".xls") : QStringLiteral(".jtb");
    const QString last = tableExportState().LastExportFileName;
    // The last name is reused across formats with its extension replaced. Before any export,
    // "Fonction.txt" gives "Fonction.xls" or "Fonction.jtb".
    const QString proposed =
        ChangeFileExt(last.isEmpty() ? QStringLiteral("Fonction.txt") : last, extension);
    const QString chosen = r.AskName(
        (excel ? QStringLiteral("Enregistrement dans un fichier Excel de ")
               : QStringLiteral("Enregistrement dans un fichier tableau binaire de "))
            + captionPart(r),
        excel ? QStringLiteral("Fichier Excel (*.xls)|*.xls")
              : QStringLiteral("Fichier tableau (*.jtb)|*.jtb"),
        extension.mid(1), proposed);
    if (chosen.isEmpty())
        return false;
    // Taken only after the name is chosen, so the busy state covers the save and not the wait for
    // the name.
    const BusyGuard busy;
    if (r.Graph3D)
        return excel ? SaveTable3DToExcel(*r.Surface, chosen) : SaveTable3DToTableFile(*r.Surface, chosen);
    return excel ? SaveTable2DToExcel(*r.Samples, chosen) : SaveTable2DToTableFile(*r.Samples, chosen);
}

} // namespace

TableExportState &tableExportState()
{
    static TableExportState state;
    return state;
}

TDynVarArray ExportTable2D(const TExportSamples2D &s)
{
    TDynVarArray table;
    forVisible(s, [&](std::size_t i) {
        TDynVarArray row;
        // A parametric row is the point X + iY followed by V. Other curves give X, V and possibly
        // error columns.
        if (s.Nature == fnParam2D) {
            row.AppendChild(TDynVarArray(complexOf(s.X[i], at(s.Y, i))));
            row.AppendChild(TDynVarArray(s.V[i]));
        } else {
            row.AppendChild(TDynVarArray(complexOf(s.X[i])));
            row.AppendChild(TDynVarArray(s.V[i]));
            if (s.Nature == fnDiscret && !s.E1.empty()) {
                std::vector<double> errors;
                // The count selects the columns and their order: 4 gives a row of X, V, E1, E3,
                // E2, while a count outside 2 to 4 adds nothing.
                switch (s.HistPointCount) {
                case 2: errors = {at(s.E1, i)}; break;
                case 3: errors = {at(s.E3, i), at(s.E2, i)}; break;
                case 4: errors = {at(s.E1, i), at(s.E3, i), at(s.E2, i)}; break;
                default: break;
                }
                for (double e : errors)
                    row.AppendChild(TDynVarArray(complexOf(e)));
            }
        }
        table.AppendChild(std::move(row));
    });
    return table;
}

TDynVarArray ExportTable3D(const TExportSurface3D &s)
{
    const auto rows = gridOf(s);
    TDynVarArray table;
    // The nesting depends on the shape. A 2 by 3 grid gives two children of three nodes each, but
    // a 3 by 1 or a 1 by 3 grid gives three nodes directly under the table. No rows give an empty
    // table.
    if (rows.size() > 1) {
        for (const auto &row : rows) {
            if (row.size() == 1) {
                table.AppendChild(valueNode(row.front()));
                continue;
            }
            TDynVarArray child;
            for (const NodeFields &node : row)
                child.AppendChild(valueNode(node));
            table.AppendChild(std::move(child));
        }
    } else if (rows.size() == 1) {
        for (const NodeFields &node : rows.front())
            table.AppendChild(valueNode(node));
    }
    return table;
}

QString ExportText2D(const TExportSamples2D &s)
{
    QString text;
    // Sample k (from 1) lies at the node k - 1 of the parameter domain cut into NTStep - 1
    // steps (at TMin when it has none).
    const double steps = s.NTStep > 1 ? double(s.NTStep - 1) : 0.0;
    const auto node = [steps](double low, double high, std::size_t i) {
        return steps > 0 ? DomainNode(low, high, steps, double(i)) : low;
    };
    forVisible(s, [&](std::size_t i) {
        // Unlike the table form, the text puts the parameter before a parametric point, and it
        // carries no error columns for discrete data.
        if (s.Nature == fnParam2D) {
            const TComplexData t = complexOf(node(s.TMin.Real, s.TMax.Real, i), node(s.TMin.Imaginary, s.TMax.Imaginary, i));
            text += complexField(t) + QLatin1Char('\t')
                    + complexField(complexOf(s.X[i], at(s.Y, i))) + QLatin1Char('\t')
                    + complexField(s.V[i]);
        } else {
            text += realField(s.X[i]) + QLatin1Char('\t') + complexField(s.V[i]);
        }
        text += QStringLiteral("\r\n");
    });
    return text + QStringLiteral("\r\n");
}

QString ExportText3D(const TExportSurface3D &s)
{
    const auto rows = gridOf(s);
    QString text;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // A line holding a single space separates successive grid rows. Rows of one node get none,
        // so a 3 by 1 grid stays one unbroken block.
        if (r > 0 && rows[r].size() > 1)
            text += QStringLiteral(" \r\n");
        for (const NodeFields &node : rows[r]) {
            // Skipping the node shortens its block, so the lines of a block cannot be matched to
            // grid columns by counting.
            if (!node.Computed)
                continue;
            QStringList fields;
            for (double v : node.Values)
                fields << realField(v);
            text += fields.join(QLatin1Char('\t')) + QStringLiteral("\r\n");
        }
    }
    return text + QStringLiteral("\r\n");
}

bool SaveTable2DToTableFile(const TExportSamples2D &samples, const QString &fileName)
{
    return saveTable(ExportTable2D(samples), fileName);
}

bool SaveTable3DToTableFile(const TExportSurface3D &surface, const QString &fileName)
{
    return saveTable(ExportTable3D(surface), fileName);
}

bool SaveTable2DToExcel(const TExportSamples2D &samples, const QString &fileName)
{
    return saveExcel(ExportText2D(samples), fileName);
}

bool SaveTable3DToExcel(const TExportSurface3D &surface, const QString &fileName)
{
    return saveExcel(ExportText3D(surface), fileName);
}

bool SaveTableToTableFile(const TExportRequest &request) { return exportWith(request, false); }
bool SaveTableToExcel(const TExportRequest &request) { return exportWith(request, true); }

} // namespace jorvane
