/*
 * Carries a function's domain and sample counts over to the surface that draws it, for explicit,
 * parametric and table-driven functions. The three setups write the tag, turn the bounds of both
 * axes into a range and a step, and finish with the same direction, colour mode and rebuild
 * request. The parametric path first rewrites the function's x and y domain from u and v, and the
 * table path first evaluates the function and measures its table, so both change the function as
 * well as the surface. The axes are set up from the function's fields, so those changes have to
 * come before them.
 */
#include "graph3d/surfaces/heightfieldsetup.h"

#include "common/program/dialogs.h"
#include "graph3d/surfaces/dataheightfield.h"
#include "graph3d/surfaces/paramheightfield.h"
#include "language/compiled/cfcomposite.h"
#include "language/engine/evaluator.h"
#include "values/complexcompare.h"

#include <algorithm>

namespace jorvane {

namespace {

// One real axis from its bounds and count. A count below 1 would divide by zero: the axis then
// samples its lower bound alone, as the redraw sets such an axis.
void setupRealAxis(TGLExtSamplingScale &s, const TComplexData &low, const TComplexData &high,
                   std::int32_t count)
{
    if (count < 1) {
        s.SetStep(1.0);
        s.SetMin(low.Real);
        s.SetMax(low.Real);
        return;
    }
    s.SetMin(low.Real);
    s.SetMax(high.Real);
    // From -4 to 4 with a count of 80 the step is 0.1. Bounds given in descending order make it
    // negative.
    s.SetStep((high.Real - low.Real) / count);
}

// One parameter axis: the step (High - Low) / Count stays parallel to the range.
void setupParamAxis(TGLVarSamplingScale &s, const TComplexData &low, const TComplexData &high,
                    std::int32_t count)
{
    if (count < 1) {
        // With equal bounds the ratio in StepCount is 0, and 0.5 rounds to the even 0: the axis
        // yields a single node whatever the step, which only has to be non-zero.
        s.SetStep(TComplexData(1.0, 1.0));
        s.SetMin(low);
        s.SetMax(low);
        return;
    }
    s.SetMin(low);
    s.SetMax(high);
    // From -1 - i to 1 + i with 4 steps the step is 0.5 + 0.5i. Dividing both components by the
    // same count is what lets Walk recognise equal divisions.
    s.SetStep(TComplexData((high.Real - low.Real) / count, (high.Imaginary - low.Imaginary) / count));
}

void setupCommonEnding(TGLExtHeightField &surface)
{
    surface.Direction = {0.0f, 0.0f, 1.0f};
    surface.SetColorMode(hfcmAmbientAndDiffuse);
    surface.StructureChanged();
}

// The domain a point_hist3d table spans, its error-bar flag and whether it holds a point the
// surface can draw (three values at least).
struct TDataTableShape {
    bool Suitable = false;
    bool Errors = false;
    // Upper bounds in index units, the lower ones being 0. They stay 0 for a depth other than 2 or
    // 3.
    double XMax = 0.0, YMax = 0.0;
};

TDataTableShape dataTableShape(const TDynVarArray &table)
{
    TDataTableShape shape;
    // One point of three values is enough for Suitable, and one of four sets both flags; a point
    // of two values sets neither.
    const auto takePoint = [&](const TDynVarArray &p) {
        shape.Errors = shape.Errors || p.Count() > 3;
        shape.Suitable = shape.Suitable || p.Count() >= 3;
    };
    const int depth = table.Depth();
    if (depth == 3) {
        // Rows may differ in length, so y spans the longest one: 5 rows of at most 8 points give
        // XMax 4 and YMax 7.
        int longest = 0;
        for (const auto &row : table.Children()) {
            longest = std::max(longest, row->Count());
            for (const auto &p : row->Children())
                takePoint(*p);
        }
        shape.XMax = table.Count() - 1;
        shape.YMax = longest - 1;
    } else if (depth == 2) {
        const TDynVarArray *first = table.GetChild(0);
        bool xMoves = false, yMoves = false;
        for (const auto &p : table.Children()) {
            takePoint(*p);
            // Only a value held by both points is compared, so a point too short to have it counts
            // as not moving.
            const auto differs = [&](int k) {
                return p->Count() > k && first->Count() > k
                       && !SameComplexValue(p->GetChild(k)->Value, first->GetChild(k)->Value);
            };
            xMoves = xMoves || differs(0);
            yMoves = yMoves || differs(1);
        }
        // A single list of points is laid along x as soon as x changes, even if y changes too. Ten
        // points with varying x give XMax 9 and YMax 0; if only y varies the two swap, and if
        // neither does the domain stays a single point.
        if (xMoves)
            shape.XMax = table.Count() - 1;
        else if (yMoves)
            shape.YMax = table.Count() - 1;
    }
    return shape;
}

QString unsuitableTableText()
{
    return QStringLiteral("L'argument de l'opérateur Point_Hist3D ne possède pas les caractéristiques")
           + QStringLiteral("\r\n")
           + QStringLiteral("nécessaires au tracé d'une courbe ou d'une surface en 3 dimensions!")
           + QStringLiteral("\n\r\r") + QStringLiteral("Êtes-vous sûr de vouloir continuer?");
}

} // namespace

void SetupExtHeightField(TGLExtHeightField *surface, CFcomposite *f, int tag)
{
    if (!surface || !f)
        return;
    surface->Tag = tag;
    // Only the real parts of the bounds reach these scales.
    setupRealAxis(surface->XSamplingScale(), f->XMin, f->XMax, f->NXStep);
    setupRealAxis(surface->YSamplingScale(), f->YMin, f->YMax, f->NYStep);
    setupCommonEnding(*surface);
}

void SetupParamHeightField(TGLParamHeightField *surface, CFcomposite *f, int tag)
{
    if (!surface || !f)
        return;
    // The axis setup below reads the x and y fields, so the u and v domain must be copied into
    // them first.
    f->SetXMin(f->UMin);
    f->SetXMax(f->UMax);
    f->SetNXStep(f->NUStep);
    f->SetYMin(f->VMin);
    f->SetYMax(f->VMax);
    f->SetNYStep(f->NVStep);
    surface->Tag = tag;
    setupParamAxis(surface->XSamplingScale(), f->XMin, f->XMax, f->NXStep);
    setupParamAxis(surface->YSamplingScale(), f->YMin, f->YMax, f->NYStep);
    if (SameComplexValue(f->XMin, f->XMax) || SameComplexValue(f->YMin, f->YMax)) {
        // Clears just these two bits, so the other options of the surface survive. Without
        // ehfoSurface, BuildMesh also leaves out the normals.
        const TExtHeightFieldOptions kept =
            surface->Options() & TExtHeightFieldOptions(~(HeightFieldOption(ehfoSurface) | HeightFieldOption(ehfoPoints)));
        surface->SetOptions(kept | HeightFieldOption(ehfoWireFrame));
        f->SetShowMode(2);
    }
    setupCommonEnding(*surface);
}

void SetupDataHeightField(TGLDataHeightField *surface, CFcomposite *f, int tag, bool &proceed)
{
    if (!surface || !f)
        return;
    TTableResult table;
    TComplexData value;
    try {
        // What matters here is the table; the single value that comes with it is not used.
        Evaluate(*f, ComplexZero, ComplexZero, ComplexZero, table, value);
    } catch (...) {
        table.reset(); // a failure gives no table: the question below says so
    }
    // The table stays owned by this function, which releases it further down. The pointer is null
    // after a failed evaluation.
    surface->SetData(table.get());
    bool suitable = false;
    if (table) {
        const TDataTableShape shape = dataTableShape(*table);
        f->XMin.Real = f->YMin.Real = 0.0;
        f->XMax.Real = shape.XMax;
        f->YMax.Real = shape.YMax;
        // Runs once the new bounds are in place, as they were written straight into the fields and
        // not through setters.
        f->RecomputeFactors();
        // Bit 8 is added to the show mode and the other bits are kept.
        if (shape.Errors)
            f->SetShowMode(std::uint8_t(f->ShowMode | 8));
        suitable = shape.Suitable;
    }
    f->SetXScale(1.0f);
    f->SetYScale(1.0f);
    f->SetZScale(1.0f);
    table.reset();
    surface->Tag = tag;
    setupRealAxis(surface->XSamplingScale(), f->XMin, f->XMax, f->NXStep);
    setupRealAxis(surface->YSamplingScale(), f->YMin, f->YMax, f->NYStep);
    setupCommonEnding(*surface);
    // The surface is complete by now, so the answer changes nothing but `proceed`. A caller that
    // comes in with false is not asked.
    if (suitable || !proceed)
        return;
    // The question waits for the user: no hourglass meanwhile, and the busy level comes back.
    int answer = mrNo;
    {
        BusyPause pause;
        answer = dialogs().MessageDlgDSA(
            28, unsuitableTableText(),
            QStringLiteral("Tableau de caractéristiques inadaptées à l'opérateur Point_Hist3D!"),
            TMsgDlgType::mtConfirmation, mbYes | mbNo);
    }
    proceed = answer == mrYes;
}

} // namespace jorvane
