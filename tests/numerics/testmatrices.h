/*
 * Turns nested literals into matrices, checks complex results against expected values within a
 * tolerance, and draws random Hermitian input from a generator the caller owns and seeds.
 */
#pragma once
// Small helpers shared by the matrix and eigenvalue tests.
#include "numerics/complexmatrix.h"

#include <gtest/gtest.h>
#include <complex>
#include <initializer_list>
#include <random>

namespace jorvane::testing {

inline TComplexMatrix M(std::initializer_list<std::initializer_list<TComplexData>> rows)
{
    std::vector<TComplexVector> r;
    for (const auto &row : rows)
        r.emplace_back(row);
    TComplexMatrix m;
    // A failed conversion is recorded without stopping the test, so m is still returned and later
    // checks run on it.
    EXPECT_EQ(MatrixFromRows(r, m), MatrixStatus::Ok);
    return m;
}

inline std::complex<double> C(const TComplexData &z) { return {z.Real, z.Imaginary}; }

// The tolerance bounds each part separately, so the modulus of the error can reach tol times
// sqrt(2).
inline void ExpectNear(const TComplexData &got, std::complex<double> want, double tol)
{
    EXPECT_NEAR(got.Real, want.real(), tol);
    EXPECT_NEAR(got.Imaginary, want.imag(), tol);
}

// A random Hermitian matrix with entries of modulus up to about 2.
inline TComplexMatrix RandomHermitian(int n, std::mt19937 &gen)
{
    std::uniform_real_distribution<double> u(-2.0, 2.0);
    TComplexMatrix m(n, n);
    for (int i = 0; i < n; ++i) {
        // A diagonal entry must equal its own conjugate, hence the zero imaginary part.
        m.at(i, i) = TComplexData(u(gen), 0.0);
        for (int j = i + 1; j < n; ++j) {
            m.at(i, j) = TComplexData(u(gen), u(gen));
            // Mirrors the conjugate below the diagonal: 1.5-0.5i at (0,1) puts 1.5+0.5i at (1,0).
            m.at(j, i) = TComplexData(m.at(i, j).Real, -m.at(i, j).Imaginary);
        }
    }
    return m;
}

} // namespace jorvane::testing
