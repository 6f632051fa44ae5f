/*
 * Computes the eigenvalues of a real or Hermitian matrix and, separately, eigenvectors for values
 * the caller supplies. Eigenvalues checks its input, then passes the matrix through a real block
 * form of twice the side, balancing, Hessenberg reduction and last the QR iteration, which relies
 * on the Hessenberg shape. The resulting 2n values are then cut back to n. Eigenvectors uses none
 * of this chain: it works in double on the complex matrix, finds a null vector of A − λI for each
 * value and accepts it only when the residual is small.
 */
#include "numerics/eigen.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace jorvane {

using cplx = std::complex<double>;
using ld = long double;

namespace {

// A zero `sign` counts as positive, so adding signOf(z, p) to p can neither cancel nor lose z when
// p is 0.
ld signOf(ld magnitude, ld sign)
{
    return sign >= 0.0L ? std::fabs(magnitude) : -std::fabs(magnitude);
}

// The tolerance is relative to `a` alone: 1 and 1 + 5e-15 match, but a zero `a` accepts nothing
// except an exact zero. A NaN on either side fails both tests and gives false.
bool closeEnough(double a, double c)
{
    const double d = a - c;
    if (std::fabs(a) > 0.0)
        return std::fabs(d) / std::fabs(a) <= 1e-14;
    return d == 0.0;
}

} // namespace

// The test is exact, without tolerance: an imaginary part of 1e-300 already makes the matrix
// complex, and so does a NaN.
bool IsRealTable(const TComplexMatrix &a)
{
    if (a.Data.empty())
        return false;
    return std::all_of(a.Data.begin(), a.Data.end(), [](const TComplexData &z) { return z.Imaginary == 0.0; });
}

// Every pair is visited in both orders, which makes up for closeEnough measuring against its first
// argument only. On the diagonal an entry's imaginary part is compared with its own negative, so
// it has to be exactly zero. NaN or infinite entries make the result false.
bool IsHermitianMatrix(const TComplexMatrix &a)
{
    if (!a.isSquare())
        return false;
    bool ok = true;
    for (int i = 0; i < a.Rows; ++i)
        for (int j = 0; j < a.Cols; ++j) {
            const TComplexData &x = a.at(i, j);
            const TComplexData &y = a.at(j, i);
            ok = closeEnough(x.Real, y.Real) && ok;
            ok = closeEnough(x.Imaginary, -y.Imaginary) && ok;
        }
    return ok;
}

// Writes A = X + iY as the real matrix [X −Y; Y X], which acts on the real and imaginary parts of
// a vector stacked on each other. Its eigenvalues are those of A together with their conjugates,
// so a Hermitian matrix gets each one twice: [2 i; −i 2] has 3 and 1, its block form 3, 3, 1, 1. A
// must be square, as only Rows is read.
TExtendedMatrix RealBlockMatrix(const TComplexMatrix &a)
{
    const int n = a.Rows;
    TExtendedMatrix m(2 * n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const TComplexData &z = a.at(i, j);
            m.at(i, j) = z.Real;
            m.at(n + i, n + j) = z.Real;
            m.at(n + i, j) = z.Imaginary;
            m.at(i, n + j) = -ld(z.Imaginary);
        }
    return m;
}

// Scales row j by 1/f and column j by f until the off-diagonal sums of each pair are of similar
// size, which reduces rounding errors in the later steps. This is a similarity transform, so the
// eigenvalues stay, and f is a power of the radix, so the scaling changes exponents and not
// digits.
TExtendedMatrix BalanceMatrix(const TExtendedMatrix &input)
{
    TExtendedMatrix m = input;
    const int n = m.Size;
    const ld radix = std::numeric_limits<double>::radix;
    const ld sqrdx = radix * radix;
    bool changed = true;
    while (changed) {
        changed = false;
        for (int j = 0; j < n; ++j) {
            // Off-diagonal sums of column j and row j. If either is 0 the index is skipped below,
            // since no factor can balance it and the scaling loops would not end.
            ld c = 0.0L, r = 0.0L;
            for (int k = 0; k < n; ++k)
                if (k != j) {
                    c += std::fabs(m.at(k, j));
                    r += std::fabs(m.at(j, k));
                }
            // Infinite or undefined sums would never settle; the caller refuses such input.
            if (c == 0.0L || r == 0.0L || !std::isfinite(c) || !std::isfinite(r))
                continue;
            const ld s = c + r;
            ld f = 1.0L;
            ld g = r / radix;
            // Finds f by bringing c, which grows with f², to within a factor of the radix of r.
            // With c = 1 and r = 100 the target is 50: c goes 4, 16, 64 and f ends at 8.
            while (c < g) {
                f *= radix;
                c *= sqrdx;
            }
            g = r * radix;
            while (c > g) {
                f /= radix;
                c /= sqrdx;
            }
            // (c + r) / f is the sum the pair would have after scaling, 20.5 instead of 101 for
            // the values above. Asking for a gain of more than 5 % keeps the outer loop from going
            // on over tiny improvements.
            if ((c + r) / f < 0.95L * s) {
                changed = true;
                const ld ginv = 1.0L / f;
                for (int k = 0; k < n; ++k)
                    if (k != j) {
                        // The diagonal entry is left out because the two factors cancel on it.
                        m.at(j, k) *= ginv;
                        m.at(k, j) *= f;
                    }
            }
        }
    }
    return m;
}

// Gaussian elimination done as a similarity transform: each row operation is followed by the
// inverse column operation, without which the eigenvalues would change. The result is zero below
// the first subdiagonal. Sides under 3 already have that shape and come back unchanged.
TExtendedMatrix ReduceToHessenberg(const TExtendedMatrix &input)
{
    TExtendedMatrix m = input;
    const int n = m.Size;
    for (int mm = 1; mm < n - 1; ++mm) {
        // Picks the largest entry of column mm − 1 from row mm down as pivot, so no multiplier
        // exceeds 1 in magnitude.
        ld x = 0.0L;
        int i = mm;
        for (int f = mm; f < n; ++f)
            if (std::fabs(m.at(f, mm - 1)) > std::fabs(x)) {
                x = m.at(f, mm - 1);
                i = f;
            }
        // The row swap can start at column mm − 1, because what lies further left is only stored
        // multipliers; the column swap must cover all rows to keep the similarity.
        if (i != mm) {
            for (int h = mm - 1; h < n; ++h)
                std::swap(m.at(i, h), m.at(mm, h));
            for (int k = 0; k < n; ++k)
                std::swap(m.at(k, i), m.at(k, mm));
        }
        // A zero pivot means the column is already clear below the diagonal, so there is nothing
        // to eliminate or divide by.
        if (x != 0.0L)
            for (int f = mm + 1; f < n; ++f) {
                ld y = m.at(f, mm - 1);
                if (y == 0.0L)
                    continue;
                y /= x;
                // The eliminated place holds the multiplier until the final loop of the method.
                m.at(f, mm - 1) = y;
                for (int h = mm; h < n; ++h)
                    m.at(f, h) -= y * m.at(mm, h);
                for (int k = 0; k < n; ++k)
                    m.at(k, mm) += y * m.at(k, f);
            }
    }
    // Clears the stored multipliers, which are not part of the Hessenberg matrix.
    for (int k = 0; k < n; ++k)
        for (int l = 0; l + 1 < k; ++l)
            m.at(k, l) = 0.0L;
    return m;
}

// Shifted QR iteration with two shifts per step, so complex pairs are found in real arithmetic.
// The active block is rows l to nn; once its last one or two values have separated they are stored
// at their own positions and nn moves up. Only eigenvalues are wanted, so entries outside the
// active block are not kept up to date. The input must be in Hessenberg form.
QRResult RHessenberg_QRdcmp(const TExtendedMatrix &input)
{
    TExtendedMatrix a = input;
    const int n = a.Size;
    std::vector<ld> wr(size_t(n), 0.0L), wi(size_t(n), 0.0L);
    QRResult result;

    // Serves as the scale for the negligibility test where both neighbouring diagonal entries are
    // 0.
    ld anorm = 0.0L;
    for (int i = 0; i < n; ++i)
        for (int j = std::max(i - 1, 0); j < n; ++j)
            anorm += std::fabs(a.at(i, j));

    int nn = n - 1;
    // Sum of the exceptional shifts taken off the diagonal so far; it has to be added back to each
    // stored value.
    ld t = 0.0L;
    ld p = 0, q = 0, r = 0, s = 0, w = 0, x = 0, y = 0, z = 0;
    while (nn >= 0 && result.Converged) {
        int its = 0;
        int l;
        do {
            // Looks upwards for a subdiagonal entry so small that adding it to its diagonal
            // neighbours changes nothing in long double. The block splits there; if none is found,
            // l ends at 0.
            for (l = nn; l >= 1; --l) {
                s = std::fabs(a.at(l - 1, l - 1)) + std::fabs(a.at(l, l));
                if (s == 0.0L)
                    s = anorm;
                if (std::fabs(a.at(l, l - 1)) + s == s)
                    break;
            }
            if (l < 0)
                l = 0;
            x = a.at(nn, nn);
            if (l == nn) {
                wr[size_t(nn)] = x + t;
                wi[size_t(nn)] = 0.0L;
                --nn;
                break;
            }
            y = a.at(nn - 1, nn - 1);
            w = a.at(nn, nn - 1) * a.at(nn - 1, nn);
            // A 2×2 block is solved directly by its quadratic. For [2 1; 1 2]: p = 0, q = 1, z =
            // 1, giving 3 and then 2 − 1/1 = 1. Taking the second root from w / z avoids
            // subtracting nearly equal numbers. A negative q gives a conjugate pair, the negative
            // imaginary part first.
            if (l == nn - 1) {
                p = 0.5L * (y - x);
                q = p * p + w;
                z = std::sqrt(std::fabs(q));
                x += t;
                if (q >= 0.0L) {
                    z = p + signOf(z, p);
                    wr[size_t(nn - 1)] = wr[size_t(nn)] = x + z;
                    if (z != 0.0L)
                        wr[size_t(nn)] = x - w / z;
                    wi[size_t(nn - 1)] = wi[size_t(nn)] = 0.0L;
                } else {
                    wr[size_t(nn - 1)] = wr[size_t(nn)] = x + p;
                    wi[size_t(nn - 1)] = -z;
                    wi[size_t(nn)] = z;
                }
                nn -= 2;
                break;
            }
            // The count restarts after each deflation. Giving up also ends the outer loop, so
            // positions 0 to nn keep the value 0.
            if (its == 30) {
                result.Converged = false;
                break;
            }
            // After 10 and 20 steps without success, an exceptional shift breaks a possible cycle.
            // Here l < nn − 1, so the index nn − 2 is valid.
            if (its == 10 || its == 20) {
                t += x;
                for (int i = 0; i <= nn; ++i)
                    a.at(i, i) -= x;
                s = std::fabs(a.at(nn, nn - 1)) + std::fabs(a.at(nn - 1, nn - 2));
                y = x = 0.75L * s;
                w = -0.4375L * s * s;
            }
            ++its;
            int m;
            // Searches for the lowest row where the step can start, that is where two consecutive
            // subdiagonal entries are small enough together. p, q and r are the first column of
            // the doubly shifted product, scaled against overflow. The test for m == l must come
            // before a.at(m, m - 1) is read, as m may be 0.
            for (m = nn - 2; m >= l; --m) {
                z = a.at(m, m);
                r = x - z;
                s = y - z;
                p = (r * s - w) / a.at(m + 1, m) + a.at(m, m + 1);
                q = a.at(m + 1, m + 1) - z - r - s;
                r = a.at(m + 2, m + 1);
                s = std::fabs(p) + std::fabs(q) + std::fabs(r);
                p /= s;
                q /= s;
                r /= s;
                if (m == l)
                    break;
                const ld u = std::fabs(a.at(m, m - 1)) * (std::fabs(q) + std::fabs(r));
                const ld v = std::fabs(p) * (std::fabs(a.at(m - 1, m - 1)) + std::fabs(z) + std::fabs(a.at(m + 1, m + 1)));
                if (u + v == v)
                    break;
            }
            // Clears leftovers below the subdiagonal, which would otherwise enter this step as
            // matrix entries.
            for (int i = m + 2; i <= nn; ++i) {
                a.at(i, i - 2) = 0.0L;
                if (i != m + 2)
                    a.at(i, i - 3) = 0.0L;
            }
            // Each pass reflects rows and columns k to k + 2, pushing the bulge one place down
            // until it leaves the block. The last pass has only two rows, hence r = 0 and the
            // tests against nn − 1.
            for (int k = m; k <= nn - 1; ++k) {
                if (k != m) {
                    p = a.at(k, k - 1);
                    q = a.at(k + 1, k - 1);
                    r = 0.0L;
                    if (k != nn - 1)
                        r = a.at(k + 2, k - 1);
                    x = std::fabs(p) + std::fabs(q) + std::fabs(r);
                    if (x != 0.0L) {
                        p /= x;
                        q /= x;
                        r /= x;
                    }
                }
                s = signOf(std::sqrt(p * p + q * q + r * r), p);
                if (s == 0.0L)
                    continue;
                // x still holds the scale of p, q and r here, so the subdiagonal entry must be
                // stored before x is reused below.
                if (k == m) {
                    if (l != m)
                        a.at(k, k - 1) = -a.at(k, k - 1);
                } else {
                    a.at(k, k - 1) = -s * x;
                }
                // The reflection is I − (x, y, z)ᵀ(1, q, r). For p = 3, q = 4, r = 0: s = 5, x =
                // 1.6, y = 0.8 and q = 0.5, which turns the column (3, 4) into (−5, 0).
                p += s;
                x = p / s;
                y = q / s;
                z = r / s;
                q /= p;
                r /= p;
                for (int j = k; j <= nn; ++j) {
                    p = a.at(k, j) + q * a.at(k + 1, j);
                    if (k != nn - 1) {
                        p += r * a.at(k + 2, j);
                        a.at(k + 2, j) -= p * z;
                    }
                    a.at(k + 1, j) -= p * y;
                    a.at(k, j) -= p * x;
                }
                // Below row k + 3 these columns hold only zeros.
                const int mmin = std::min(nn, k + 3);
                for (int i = l; i <= mmin; ++i) {
                    p = x * a.at(i, k) + y * a.at(i, k + 1);
                    if (k != nn - 1) {
                        p += z * a.at(i, k + 2);
                        a.at(i, k + 2) -= p * r;
                    }
                    a.at(i, k + 1) -= p * q;
                    a.at(i, k) -= p;
                }
            }
        } while (true);
    }
    result.Values.resize(size_t(n));
    for (int i = 0; i < n; ++i)
        result.Values[size_t(i)] = TComplexData(double(wr[size_t(i)]), double(wi[size_t(i)]));
    return result;
}

// `values` is cleared first, so after any refusal it is empty. The empty matrix has to be answered
// before IsRealTable, which is false for it. A NaN in a complex matrix is reported as
// NotRealOrHermitian, since it already fails that test; MachineError is left for real matrices.
EigenStatus Eigenvalues(const TComplexMatrix &a, TComplexVector &values)
{
    values.clear();
    if (!a.isSquare())
        return EigenStatus::NotSquare;
    const int n = a.Rows;
    if (n == 0)
        return EigenStatus::Ok;
    const bool real = IsRealTable(a);
    if (!real && !IsHermitianMatrix(a))
        return EigenStatus::NotRealOrHermitian;
    if (!AllFinite(a.Data))
        return EigenStatus::MachineError;

    const QRResult qr = RHessenberg_QRdcmp(ReduceToHessenberg(BalanceMatrix(RealBlockMatrix(a))));
    if (real) {
        // The block form holds two copies of the matrix; the first copy's values sit at its own positions.
        values.assign(qr.Values.begin(), qr.Values.begin() + n);
    } else {
        // Each eigenvalue of a Hermitian matrix appears twice among the 2n values, and they are
        // real: sorting pairs the copies, and one value per pair keeps every multiplicity.
        std::vector<double> all;
        for (const TComplexData &z : qr.Values)
            all.push_back(z.Real);
        std::sort(all.begin(), all.end(), std::greater<double>());
        // Averaging evens out the rounding difference between the two copies: 3, 3, 1, 1 gives 3
        // and 1.
        for (int i = 0; i < n; ++i)
            values.emplace_back(0.5 * (all[size_t(2 * i)] + all[size_t(2 * i + 1)]), 0.0);
    }
    return qr.Converged ? EigenStatus::Ok : EigenStatus::NoConvergence;
}

namespace {

double magnitude(const cplx &z) { return std::abs(z); }

// One null vector of A − λI: elimination with complete pivoting, pivots at or below `tol`
// count as zero; the unknown of the chosen free column is fixed to 1 and the pivot rows are
// solved for the others. Choosing a different free column gives an independent vector.
std::vector<cplx> nullVector(const TComplexMatrix &a, cplx lambda, double tol, int choice)
{
    const int n = a.Rows;
    std::vector<cplx> b(size_t(n) * size_t(n));
    auto B = [&](int i, int j) -> cplx & { return b[size_t(i) * size_t(n) + size_t(j)]; };
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            B(i, j) = toStd(a.at(i, j)) - (i == j ? lambda : cplx(0.0, 0.0));
    // col[j] is the original unknown that now stands in column j.
    std::vector<int> col(static_cast<size_t>(n));
    for (int j = 0; j < n; ++j)
        col[size_t(j)] = j;

    int rank = n;
    for (int k = 0; k < n; ++k) {
        // Starting below zero makes the first entry count even if all that remain are 0, so d and
        // c are valid.
        double best = -1.0;
        int d = k, c = k;
        for (int i = k; i < n; ++i)
            for (int j = k; j < n; ++j)
                if (magnitude(B(i, j)) > best) {
                    best = magnitude(B(i, j));
                    d = i;
                    c = j;
                }
        // No remaining entry exceeds `tol`, so the rest of the unknowns are free. For A = 0 and λ
        // = 0 this happens at once and every column is free.
        if (best <= tol) {
            rank = k;
            break;
        }
        for (int j = 0; j < n; ++j)
            std::swap(B(k, j), B(d, j));
        // Rows above k must follow the column swap too, because back substitution still reads
        // them.
        for (int i = 0; i < n; ++i)
            std::swap(B(i, k), B(i, c));
        std::swap(col[size_t(k)], col[size_t(c)]);
        for (int i = k + 1; i < n; ++i) {
            const cplx f = B(i, k) / B(k, k);
            for (int j = k; j < n; ++j)
                B(i, j) -= f * B(k, j);
        }
    }
    // A full rank leaves the smallest pivot's column free: the residual test then judges λ.
    if (rank == n)
        rank = n - 1;

    // Sorting by original index makes the choice independent of the pivot order. The choice wraps
    // round: with free columns 1 and 3, choices 0, 1, 2 give 1, 3, 1.
    std::vector<int> freeColumns(col.begin() + rank, col.end());
    std::sort(freeColumns.begin(), freeColumns.end());
    const int fixed = freeColumns[size_t(choice) % freeColumns.size()];
    std::vector<cplx> y(size_t(n), cplx(0.0, 0.0)); // unknowns in pivot order
    for (int j = rank; j < n; ++j)
        if (col[size_t(j)] == fixed)
            y[size_t(j)] = cplx(1.0, 0.0);
    // Solves from the last pivot row upwards; every pivot used here is above `tol`, so the
    // division is defined.
    for (int i = rank - 1; i >= 0; --i) {
        cplx sum(0.0, 0.0);
        for (int j = i + 1; j < n; ++j)
            sum += B(i, j) * y[size_t(j)];
        y[size_t(i)] = -sum / B(i, i);
    }
    std::vector<cplx> v(static_cast<size_t>(n));
    for (int j = 0; j < n; ++j)
        v[size_t(col[size_t(j)])] = y[size_t(j)];
    return v;
}

} // namespace

// Results are built aside and moved to `vectors` only when every value has passed, so a failure
// leaves it empty. It is emptied before `a` is read, so the two must not be the same object.
EigenStatus Eigenvectors(const TComplexMatrix &a, const TComplexVector &values, TComplexMatrix &vectors,
                         int *failedIndex)
{
    vectors = TComplexMatrix();
    if (failedIndex)
        *failedIndex = -1;
    if (!a.isSquare())
        return EigenStatus::NotSquare;
    const int n = a.Rows;
    if (values.size() != size_t(n))
        return EigenStatus::ValueCount;
    if (!AllFinite(a.Data) || !std::all_of(values.begin(), values.end(), IsFiniteValue))
        return EigenStatus::MachineError;

    double normA = 0.0, maxA = 0.0;
    for (int i = 0; i < n; ++i) {
        double row = 0.0;
        for (int j = 0; j < n; ++j) {
            row += magnitude(toStd(a.at(i, j)));
            maxA = std::max(maxA, magnitude(toStd(a.at(i, j))));
        }
        normA = std::max(normA, row);
    }

    TComplexMatrix result(n, n);
    for (int k = 0; k < n; ++k) {
        const cplx lambda = toStd(values[size_t(k)]);
        // Makes the tolerance follow the size of the entries and of λ.
        const double scale = std::max(maxA, magnitude(lambda));
        const double tol = 1e-9 * scale;
        // Equal values ask for independent vectors of one eigenspace.
        int repeat = 0;
        // For the identity of side 2 with values 1 and 1, `repeat` is 0 and then 1, which selects
        // the free columns 0 and 1 and yields the two unit vectors.
        for (int m = 0; m < k; ++m)
            if (magnitude(toStd(values[size_t(m)]) - lambda) <= tol)
                ++repeat;
        std::vector<cplx> v = nullVector(a, lambda, tol, repeat);

        double largest = 0.0;
        int largestAt = 0;
        for (int i = 0; i < n; ++i)
            if (magnitude(v[size_t(i)]) > largest) {
                largest = magnitude(v[size_t(i)]);
                largestAt = i;
            }
        const cplx divisor = magnitude(v[size_t(k)]) >= 1e-8 * largest ? v[size_t(k)] : v[size_t(largestAt)];
        for (cplx &c : v)
            c /= divisor;

        double residual = 0.0, vmax = 0.0;
        for (int i = 0; i < n; ++i) {
            cplx sum = -lambda * v[size_t(i)];
            for (int j = 0; j < n; ++j)
                sum += toStd(a.at(i, j)) * v[size_t(j)];
            residual = std::max(residual, magnitude(sum));
            vmax = std::max(vmax, magnitude(v[size_t(i)]));
        }
        // Written as a negation so that a NaN residual is refused as well. For diag(2, 3) and λ =
        // 2.5 the vector is (0, 1) and the residual 0.5, against a bound of 5.5e-7.
        if (!(residual <= 1e-7 * (normA + magnitude(lambda)) * vmax) || !std::isfinite(vmax)) {
            if (failedIndex)
                *failedIndex = k;
            return EigenStatus::NotAnEigenvalue;
        }
        for (int i = 0; i < n; ++i)
            result.at(k, i) = fromStd(v[size_t(i)]);
    }
    vectors = std::move(result);
    return EigenStatus::Ok;
}

} // namespace jorvane
