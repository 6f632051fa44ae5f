/*
 * Solves, inverts and multiplies dense complex matrices. The solver, the inverse and the
 * determinant all rest on one elimination, run on a std::complex copy of the input. It exchanges
 * rows and columns to bring the largest remaining entry to the diagonal; the determinant takes its
 * sign from the recorded exchange count, and the solutions regain the order of their unknowns from
 * the recorded column permutation. Routines that return a MatrixStatus empty their output first
 * and fill it only on success, so an output must not be the same object as an input.
 */
#include "numerics/complexmatrix.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace jorvane {

using cplx = std::complex<double>;

TComplexMatrix TComplexMatrix::identity(int n)
{
    TComplexMatrix m(n, n);
    for (int i = 0; i < n; ++i)
        m.at(i, i) = ComplexOne;
    return m;
}

bool IsFiniteValue(const TComplexData &z)
{
    return std::isfinite(z.Real) && std::isfinite(z.Imaginary);
}

bool AllFinite(const std::vector<TComplexData> &values)
{
    return std::all_of(values.begin(), values.end(), IsFiniteValue);
}

namespace {

// Moduli as the value type takes them: exact zero for 0, the plain magnitude of a lone part.
double modulus(const cplx &z)
{
    if (z.imag() == 0.0)
        return std::fabs(z.real());
    if (z.real() == 0.0)
        return std::fabs(z.imag());
    return std::hypot(z.real(), z.imag());
}

// Outcome of one elimination: w ends up diagonal, r holds the right-hand sides after the same row
// operations, and p[l] is the original index of the unknown now in column l. When singular is set,
// r may be left half-processed, so the flag has to be tested before r is used.
struct Elimination {
    std::vector<cplx> w;              // n×n
    std::vector<std::vector<cplx>> r; // one right-hand side per entry, each of n values
    std::vector<int> p;
    int s = 0;
    bool singular = false;
};

// The elimination itself, shared by one or several right-hand sides: every right-hand side
// sees exactly the operations a single solve would apply to it.
Elimination eliminate(const TComplexMatrix &a, int n, std::vector<std::vector<cplx>> rhs)
{
    Elimination e;
    e.w.resize(size_t(n) * size_t(n));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            e.w[size_t(i) * n + j] = toStd(a.at(i, j));
    e.r = std::move(rhs);
    e.p.resize(size_t(n));
    for (int i = 0; i < n; ++i)
        e.p[size_t(i)] = i;
    auto W = [&](int i, int j) -> cplx & { return e.w[size_t(i) * size_t(n) + size_t(j)]; };

    for (int k = 0; k < n; ++k) {
        double best = 0.0;
        int d = k, c = k;
        // The strict comparison below keeps the first of equally large entries in row order. A NaN
        // modulus compares false and is never picked as the pivot.
        for (int row = k; row < n; ++row)
            for (int col = k; col < n; ++col) {
                const double m = modulus(W(row, col));
                if (m > best) {
                    best = m;
                    d = row;
                    c = col;
                }
            }
        if (best == 0.0) {
            e.singular = true;
            e.s = 0;
            std::fill(e.w.begin(), e.w.end(), cplx(0.0, 0.0));
            return e;
        }
        if (d != k) {
            for (int j = 0; j < n; ++j)
                std::swap(W(k, j), W(d, j));
            // A row exchange reorders the equations, so every right-hand side has to follow it.
            for (auto &r : e.r)
                std::swap(r[size_t(k)], r[size_t(d)]);
            ++e.s;
        }
        if (c != k) {
            // The whole column moves, finished rows above k included, because those still hold
            // entries right of their pivot. The right-hand sides stay as they are: a column
            // exchange only renames unknowns, which p records.
            for (int i = 0; i < n; ++i)
                std::swap(W(i, k), W(i, c));
            std::swap(e.p[size_t(k)], e.p[size_t(c)]);
            ++e.s;
        }
        // The pivot row itself is not scaled to 1. The pivots therefore stay on the diagonal,
        // where solutionOf divides by them and MatrixDeterminant multiplies them.
        const cplx q = cplx(1.0, 0.0) / W(k, k);
        for (int m = 0; m < n; ++m) {
            if (m == k)
                continue;
            const cplx factor = W(m, k);
            for (auto &r : e.r)
                r[size_t(m)] = r[size_t(m)] - r[size_t(k)] * factor * q;
            for (int h = 0; h < n; ++h)
                if (h != k)
                    W(m, h) = W(m, h) - factor * W(k, h) * q;
        }
        // The update above skips column k, so its zeros are written exactly here instead of being
        // left to rounding.
        for (int m = 0; m < n; ++m)
            if (m != k)
                W(m, k) = cplx(0.0, 0.0);
    }
    return e;
}

// Divides by the pivots and undoes the column exchanges. For the rows (1 2), (3 4) and b = (5, 6),
// the pivots are 4 and -0.5, r ends as (18, 2) and p as (1, 0), so x[1] = 18 / 4 = 4.5 and x[0] =
// 2 / -0.5 = -4.
std::vector<cplx> solutionOf(const Elimination &e, const std::vector<cplx> &r, int n)
{
    std::vector<cplx> x(size_t(n), cplx(0.0, 0.0));
    if (e.singular)
        return x;
    for (int l = 0; l < n; ++l)
        x[size_t(e.p[size_t(l)])] = r[size_t(l)] / e.w[size_t(l) * size_t(n) + size_t(l)];
    return x;
}

} // namespace

MatrixStatus MatrixFromRows(const std::vector<TComplexVector> &rows, TComplexMatrix &out)
{
    out = TComplexMatrix();
    if (rows.empty())
        return MatrixStatus::Ok;
    // The first row sets the width; rows of length 0 are accepted and give a matrix with no
    // columns.
    const size_t cols = rows.front().size();
    for (const TComplexVector &row : rows)
        if (row.size() != cols)
            return MatrixStatus::NotRectangular;
    out = TComplexMatrix(int(rows.size()), int(cols));
    for (size_t i = 0; i < rows.size(); ++i)
        for (size_t j = 0; j < cols; ++j)
            out.at(int(i), int(j)) = rows[i][j];
    return MatrixStatus::Ok;
}

GaussJordanResult GaussJordanSolve(const TComplexMatrix &a, const TComplexVector &b, int n)
{
    // An n outside the matrix means all rows, and the column count then caps it, so the block read
    // is always within a.
    if (n < 0 || n > a.Rows)
        n = a.Rows;
    n = std::min(n, a.Cols);
    std::vector<cplx> r(size_t(n), cplx(0.0, 0.0));
    // A b shorter than n is padded with zeros, and values beyond n are ignored.
    for (int i = 0; i < n && size_t(i) < b.size(); ++i)
        r[size_t(i)] = toStd(b[size_t(i)]);
    Elimination e = eliminate(a, n, {r});

    GaussJordanResult result;
    result.S = e.s;
    result.Singular = e.singular;
    result.W = TComplexMatrix(n, n);
    for (size_t i = 0; i < e.w.size(); ++i)
        result.W.Data[i] = fromStd(e.w[i]);
    for (const cplx &v : solutionOf(e, e.r.front(), n))
        result.X.push_back(fromStd(v));
    return result;
}

// Each exchange flips the sign, hence the parity of S. The rows (0 1), (1 0) need one column
// exchange, leave the pivots 1 and 1, and give -1. A 0×0 matrix gives the empty product 1.
TComplexData MatrixDeterminant(const TComplexMatrix &a)
{
    const int n = a.Rows;
    const GaussJordanResult g = GaussJordanSolve(a, TComplexVector(size_t(n), ComplexZero), n);
    cplx det = (g.S % 2 == 0) ? cplx(1.0, 0.0) : cplx(-1.0, 0.0);
    for (int j = 0; j < n; ++j) {
        if (g.W.at(j, j) == ComplexZero)
            return ComplexZero;
        det *= toStd(g.W.at(j, j));
    }
    return fromStd(det);
}

MatrixStatus MatrixInverse(const TComplexMatrix &a, TComplexMatrix &inverse)
{
    inverse = TComplexMatrix();
    if (!a.isSquare())
        return MatrixStatus::NotSquare;
    const int n = a.Rows;
    // The right-hand sides are the unit vectors, so a single elimination serves them all and the
    // solution for unit vector i is column i of the inverse.
    std::vector<std::vector<cplx>> units(size_t(n), std::vector<cplx>(size_t(n), cplx(0.0, 0.0)));
    for (int i = 0; i < n; ++i)
        units[size_t(i)][size_t(i)] = cplx(1.0, 0.0);
    const Elimination e = eliminate(a, n, std::move(units));
    if (e.singular)
        return MatrixStatus::Singular;
    TComplexMatrix inv(n, n);
    for (int i = 0; i < n; ++i) {
        const std::vector<cplx> x = solutionOf(e, e.r[size_t(i)], n);
        for (int k = 0; k < n; ++k)
            inv.at(k, i) = fromStd(x[size_t(k)]);
    }
    if (!AllFinite(inv.Data))
        return MatrixStatus::MachineError;
    inverse = std::move(inv);
    return MatrixStatus::Ok;
}

MatrixStatus SolveLinearSystem(const TComplexMatrix &a, const TComplexVector &b, TComplexVector &x)
{
    x.clear();
    if (!a.isSquare())
        return MatrixStatus::NotSquare;
    // Tested before the length, so an empty b reports EmptyVector whatever the size of the matrix.
    if (b.empty())
        return MatrixStatus::EmptyVector;
    if (b.size() != size_t(a.Rows))
        return MatrixStatus::VectorLength;
    GaussJordanResult g = GaussJordanSolve(a, b);
    if (g.Singular)
        return MatrixStatus::Singular;
    if (!AllFinite(g.X))
        return MatrixStatus::MachineError;
    x = std::move(g.X);
    return MatrixStatus::Ok;
}

TComplexMatrix MatrixTranspose(const TComplexMatrix &a)
{
    TComplexMatrix t(a.Cols, a.Rows);
    for (int i = 0; i < a.Rows; ++i)
        for (int j = 0; j < a.Cols; ++j)
            t.at(j, i) = a.at(i, j);
    return t;
}

TComplexMatrix MatrixAdjoint(const TComplexMatrix &a)
{
    TComplexMatrix t = MatrixTranspose(a);
    for (TComplexData &z : t.Data)
        z.Imaginary = -z.Imaginary;
    return t;
}

MatrixStatus MatrixProduct(const TComplexMatrix &a, const TComplexMatrix &b, TComplexMatrix &c)
{
    c = TComplexMatrix();
    if (a.Cols != b.Rows)
        return MatrixStatus::DimensionMismatch;
    TComplexMatrix result(a.Rows, b.Cols);
    for (int i = 0; i < a.Rows; ++i)
        for (int j = 0; j < b.Cols; ++j) {
            // With an inner length of 0 the sum stays 0, and the product is a zero matrix of the
            // outer dimensions.
            cplx sum(0.0, 0.0);
            for (int k = 0; k < a.Cols; ++k)
                sum += toStd(a.at(i, k)) * toStd(b.at(k, j));
            result.at(i, j) = fromStd(sum);
        }
    if (!AllFinite(result.Data))
        return MatrixStatus::MachineError;
    c = std::move(result);
    return MatrixStatus::Ok;
}

MatrixStatus MatrixVectorProduct(const TComplexMatrix &a, const TComplexVector &v, TComplexVector &c)
{
    c.clear();
    if (size_t(a.Cols) != v.size())
        return MatrixStatus::DimensionMismatch;
    TComplexVector result(size_t(a.Rows));
    for (int i = 0; i < a.Rows; ++i) {
        cplx sum(0.0, 0.0);
        for (int k = 0; k < a.Cols; ++k)
            sum += toStd(a.at(i, k)) * toStd(v[size_t(k)]);
        result[size_t(i)] = fromStd(sum);
    }
    if (!AllFinite(result))
        return MatrixStatus::MachineError;
    c = std::move(result);
    return MatrixStatus::Ok;
}

} // namespace jorvane
