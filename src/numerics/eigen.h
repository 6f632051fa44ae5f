#pragma once
// Eigenvalues of real and Hermitian matrices (balancing, reduction to Hessenberg form and
// the shifted QR iteration, all in extended precision on the real block form of the matrix)
// and the eigenvectors that belong to given values.
#include "numerics/complexmatrix.h"

#include <QString>
#include <vector>

namespace jorvane {

struct TExtendedMatrix {
    int Size = 0;
    std::vector<long double> Data; // row-major, Size * Size values

    TExtendedMatrix() = default;
    explicit TExtendedMatrix(int n) : Size(n), Data(size_t(n) * size_t(n), 0.0L) {}
    long double &at(int i, int j) { return Data[size_t(i) * size_t(Size) + size_t(j)]; }
    long double at(int i, int j) const { return Data[size_t(i) * size_t(Size) + size_t(j)]; }
};

enum class EigenStatus {
    Ok,
    NotSquare,           // SquareText()
    NotRealOrHermitian,  // "matrice réelle ou hermitique requise"
    ValueCount,          // "tableau à 1 dimension et %d éléments requis", %d = the side
    NoConvergence,       // " RHessenberg_QRdcmp: trop d'itérations"
    NotAnEigenvalue,     // NotAnEigenvalueText()
    MachineError,        // an entry is not a finite number: "erreur machine"
};

inline QString RealOrHermitianText() { return QStringLiteral("matrice réelle ou hermitique requise"); }
inline QString OneDimensionText() { return QStringLiteral("tableau à 1 dimension requis"); }
inline QString OneDimensionCountText() { return QStringLiteral("tableau à 1 dimension et %d éléments requis"); }
inline QString QRIterationsText() { return QStringLiteral(" RHessenberg_QRdcmp: trop d'itérations"); }
inline QString NotAnEigenvalueText()
{
    return QStringLiteral("une des valeurs données n'est pas une valeur propre de la matrice");
}

// True when the matrix has at least one entry and no entry has an imaginary part.
bool IsRealTable(const TComplexMatrix &a);
// True when A equals its conjugate transpose within the relative tolerance 1e-14.
bool IsHermitianMatrix(const TComplexMatrix &a);

TExtendedMatrix RealBlockMatrix(const TComplexMatrix &a);
TExtendedMatrix BalanceMatrix(const TExtendedMatrix &m);
TExtendedMatrix ReduceToHessenberg(const TExtendedMatrix &m);

struct QRResult {
    std::vector<TComplexData> Values; // N values; those not reached stay 0
    bool Converged = true;
};
QRResult RHessenberg_QRdcmp(const TExtendedMatrix &h);

// The n eigenvalues of a real or Hermitian matrix. Real matrices list them in the order the
// QR iteration deflates them; Hermitian ones list each eigenvalue once per multiplicity, in
// decreasing order, as real numbers. NoConvergence still fills what was found.
EigenStatus Eigenvalues(const TComplexMatrix &a, TComplexVector &values);

// Row k of `vectors` is an eigenvector for values[k], scaled so that its component k is 1
// when that component is not negligible (else its largest component is 1). Repeated values
// get independent vectors of their eigenspace. A value that is not an eigenvalue of A (the
// residual |A·v − λ·v| is not small) gives NotAnEigenvalue and `failedIndex` its position.
EigenStatus Eigenvectors(const TComplexMatrix &a, const TComplexVector &values, TComplexMatrix &vectors,
                         int *failedIndex = nullptr);

} // namespace jorvane
