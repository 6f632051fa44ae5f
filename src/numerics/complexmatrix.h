#pragma once
// Dense complex matrices and the linear algebra the matrix operators are built on:
// Gauss–Jordan elimination with complete pivoting, determinant, inverse, linear solve,
// transpose, conjugate transpose and product. The operators convert their tables to and
// from TComplexMatrix and turn the statuses below into their messages.
#include "numerics/complexstd.h"
#include "values/complexdata.h"

#include <QString>
#include <complex>
#include <vector>

namespace jorvane {

struct TComplexMatrix {
    int Rows = 0;
    int Cols = 0;
    std::vector<TComplexData> Data; // row-major, Rows * Cols values

    TComplexMatrix() = default;
    TComplexMatrix(int rows, int cols) : Rows(rows), Cols(cols), Data(size_t(rows) * size_t(cols)) {}

    TComplexData &at(int i, int j) { return Data[size_t(i) * size_t(Cols) + size_t(j)]; }
    const TComplexData &at(int i, int j) const { return Data[size_t(i) * size_t(Cols) + size_t(j)]; }
    bool isSquare() const { return Rows == Cols; }
    bool isEmpty() const { return Rows == 0 || Cols == 0; }

    static TComplexMatrix identity(int n);
    friend bool operator==(const TComplexMatrix &, const TComplexMatrix &) = default;
};

using TComplexVector = std::vector<TComplexData>;


enum class MatrixStatus {
    Ok,
    NotSquare,          // "tableau (matrice) carré requis"
    NotRectangular,     // "tableau (matrice) rectangulaire requis"
    DimensionMismatch,  // "dimensions de tableaux incorrectes"
    EmptyVector,        // "tableau (vecteur) de longueur non nulle requis"
    VectorLength,       // "tableau (vecteur) de longueur égale au côté de la matrice carrée requis"
    Singular,           // inverse: "matrice non-inversible (de déterminant nul)"; solve: SingularSystemText()
    MachineError,       // an entry of the result is not a finite number: "erreur machine"
};

inline QString DimensionsText() { return QStringLiteral("dimensions de tableaux incorrectes"); }
inline QString SquareTwoDimText() { return QStringLiteral("tableau (matrice) carré à deux dimensions requis"); }
inline QString SquareText() { return QStringLiteral("tableau (matrice) carré requis"); }
inline QString RectangularTwoDimText() { return QStringLiteral("tableau (matrice) rectangulaire à deux dimensions requis"); }
inline QString RectangularText() { return QStringLiteral("tableau (matrice) rectangulaire requis"); }
inline QString AtLeastOneDimText() { return QStringLiteral("tableau à au moins une dimension requis"); }
inline QString SingularMatrixText() { return QStringLiteral("matrice non-inversible (de déterminant nul)"); }
inline QString EmptyVectorText() { return QStringLiteral("tableau (vecteur) de longueur non nulle requis"); }
inline QString VectorLengthText() { return QStringLiteral("tableau (vecteur) de longueur égale au côté de la matrice carrée requis"); }
inline QString SingularSystemText()
{
    return QStringLiteral("système linéaire non soluble (deux lignes ou plus du système sont proportionnelles)");
}
inline QString ZeroDeterminantText() { return QStringLiteral("déterminant nul"); }

// Builds a matrix from rows; ragged rows give NotRectangular (both the transpose and the
// conjugate transpose refuse them), no rows give an empty matrix.
MatrixStatus MatrixFromRows(const std::vector<TComplexVector> &rows, TComplexMatrix &out);

struct GaussJordanResult {
    TComplexVector X;     // the solution, in the original order of the unknowns
    TComplexMatrix W;     // the eliminated (diagonal) matrix, columns in pivot order
    int S = 0;            // number of row and column exchanges
    bool Singular = false; // message "déterminant nul": X and W are all zero, S is 0
};

// Solves A·x = b on the leading n×n block (n < 0: all rows of A) by Gauss–Jordan
// elimination with complete pivoting; a pivot counts as zero only when exactly 0.
GaussJordanResult GaussJordanSolve(const TComplexMatrix &a, const TComplexVector &b, int n = -1);

// A singular matrix has the determinant 0 (no message).
TComplexData MatrixDeterminant(const TComplexMatrix &a);

// NotSquare, Singular, MachineError or Ok with the inverse in `inverse`.
MatrixStatus MatrixInverse(const TComplexMatrix &a, TComplexMatrix &inverse);

// NotSquare, VectorLength (b empty gives EmptyVector), Singular, MachineError or Ok.
MatrixStatus SolveLinearSystem(const TComplexMatrix &a, const TComplexVector &b, TComplexVector &x);

TComplexMatrix MatrixTranspose(const TComplexMatrix &a);
TComplexMatrix MatrixAdjoint(const TComplexMatrix &a);

// A (n×m) times B (m×p); DimensionMismatch when the inner lengths differ.
MatrixStatus MatrixProduct(const TComplexMatrix &a, const TComplexMatrix &b, TComplexMatrix &c);
// A (n×m) times a vector of m values.
MatrixStatus MatrixVectorProduct(const TComplexMatrix &a, const TComplexVector &v, TComplexVector &c);

bool IsFiniteValue(const TComplexData &z);
bool AllFinite(const std::vector<TComplexData> &values);

} // namespace jorvane
