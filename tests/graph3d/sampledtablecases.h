#pragma once
// Surfaces whose value table tells where their nodes were sampled and whether their values are
// printed to every digit, over the default domain (-4 .. 4 in 40 steps along both axes) or
// another: y + 0·x gives its y again on every row, exactly as printed; sin(x)·cos(y) gives
// std::sin·std::cos in double at the row's printed coordinates; ln(x·y) and ln(u·v) are
// undefined on the axes, so have no row there, and elsewhere hold the logarithm of the
// coordinates their row prints (its real part).
#include "common/text/numberformat.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <vector>

namespace jorvane {

enum class TSampledValue { Y, SinCos, Logarithm };

struct TSampledTableCase {
    const char *Line;
    bool Parametric;
    TSampledValue Value;
    int Rows; // 41 × 41 nodes, less the 81 on the axes for a logarithm
};

inline const TSampledTableCase SampledTableCases[] = {
    {"y+0*x", false, TSampledValue::Y, 41 * 41},
    {"sin(x)*cos(y)", false, TSampledValue::SinCos, 41 * 41},
    {"ln(x*y)", false, TSampledValue::Logarithm, 41 * 41 - 81},
    {"param3d(u;v;ln(u*v);-4;4;40;-4;4;40;u;v)", true, TSampledValue::Logarithm, 41 * 41 - 81},
};

// The nodes Min + k·(Max − Min)/Steps, k = 0 .. Steps, along both axes; by default -4 + k/5.
struct TSampledGrid {
    double Min = -4.0, Max = 4.0;
    int Steps = 40;
    // The node nearest to v.
    double Node(double v) const
    {
        const double k = std::clamp(std::nearbyint((v - Min) / (Max - Min) * Steps), 0.0, double(Steps));
        return Min + k * (Max - Min) / Steps;
    }
};

// The fields of a table row as numbers; false when one is not a number.
inline bool SampledRowNumbers(const QStringList &fields, std::vector<double> &out)
{
    out.clear();
    for (const QString &field : fields) {
        double v = 0;
        if (!ParseReal(field, v, QLatin1Char('.')))
            return false;
        out.push_back(v);
    }
    return true;
}

// True when value is reference to 1e-14 of it (a value printed with 16 digits, at coordinates
// printed with 16 digits, is that near; one printed from a single is 1e-8 off).
inline bool SampledValueNear(double value, double reference, double slack = 0.0)
{
    return std::fabs(value - reference) <= 1e-14 * std::fabs(reference) + slack;
}

// What is wrong with a row whose coordinates are (a, b) and whose value is `value`; empty when
// nothing is. A coordinate within rounding of a node must be that node, printed; a coordinate
// within rounding of an axis must be 0.
inline QString SampledRowFault(const TSampledTableCase &c, const TSampledGrid &grid, double a, double b,
                               double value)
{
    for (double v : {a, b}) {
        if (std::fabs(v - grid.Node(v)) > 1e-13)
            return QStringLiteral("coordinates off the grid");
        if (v != 0.0 && std::fabs(v) < 1e-9 * (grid.Max - grid.Min))
            return QStringLiteral("a coordinate beside an axis");
    }
    switch (c.Value) {
    case TSampledValue::Y:
        return value == b ? QString() : QStringLiteral("a value that is not y as printed");
    case TSampledValue::SinCos:
        return SampledValueNear(value, std::sin(a) * std::cos(b)) ? QString()
                                                                   : QStringLiteral("a value that is not sin(x)·cos(y)");
    case TSampledValue::Logarithm:
        break;
    }
    if (a == 0.0 || b == 0.0)
        return QStringLiteral("a row on an axis");
    // The real part, ln |a·b|; near ln = 0 the coordinates' last printed digit is what counts.
    const double ln = std::log(std::fabs(a * b));
    return SampledValueNear(value, ln, 2e-15) ? QString() : QStringLiteral("a value that is not Re(ln(x·y))");
}

// Checks every row of a case's table (each row its coordinates and value, or the fault of its
// fields); the count of faulty rows, `first` the first of them.
template <typename Rows>
int SampledTableFaults(const TSampledTableCase &c, const TSampledGrid &grid, int rows, Rows row, QString &first)
{
    int faults = 0;
    for (int r = 0; r < rows; ++r) {
        double a = 0, b = 0, value = 0;
        QString fault = row(r, a, b, value);
        if (fault.isEmpty())
            fault = SampledRowFault(c, grid, a, b, value);
        if (fault.isEmpty())
            continue;
        if (faults++ == 0)
            first = QStringLiteral("row %1 (%2, %3: %4): %5").arg(r).arg(a, 0, 'g', 17).arg(b, 0, 'g', 17).arg(value, 0, 'g', 17).arg(fault);
    }
    return faults;
}

} // namespace jorvane
