#include "operators/matrixops.h"

#include "common/text/numberformat.h"
#include "numerics/eigen.h"
#include "values/evalstate.h"
#include "values/tablesizeguard.h"

namespace jorvane {

bool TableToComplexMatrix(const TDynVarArray &t, TComplexMatrix &m)
{
    m = TComplexMatrix();
    const int rows = t.Count();
    if (rows == 0)
        return true;
    const int cols = t.GetChild(0)->Count();
    for (const auto &row : t.Children())
        if (row->Count() != cols)
            return false;
    m = TComplexMatrix(rows, cols);
    for (int i = 0; i < rows; ++i) {
        const TDynVarArray &row = *t.GetChild(i);
        for (int j = 0; j < cols; ++j)
            m.at(i, j) = row.GetChild(j)->Value;
    }
    return true;
}

TComplexVector TableToComplexVector(const TDynVarArray &t)
{
    TComplexVector v;
    v.reserve(size_t(t.Count()));
    for (const auto &child : t.Children())
        v.push_back(child->Value);
    return v;
}

std::unique_ptr<TDynVarArray> ComplexMatrixToTable(const TComplexMatrix &m)
{
    auto t = std::make_unique<TDynVarArray>();
    t->SetCount(m.Rows);
    for (int i = 0; i < m.Rows; ++i) {
        TDynVarArray &row = *t->GetChild(i);
        row.SetCount(m.Cols);
        for (int j = 0; j < m.Cols; ++j)
            row.GetChild(j)->Value = m.at(i, j);
    }
    return t;
}

std::unique_ptr<TDynVarArray> ComplexVectorToTable(const TComplexVector &v)
{
    auto t = std::make_unique<TDynVarArray>();
    t->SetCount(int(v.size()));
    for (size_t i = 0; i < v.size(); ++i)
        t->GetChild(int(i))->Value = v[i];
    return t;
}

namespace {

void stopWith(const QString &text) { evalState().ErrorText = text; }

// These operators write their name, ": " and the message, without the "|".
QString named(const TOperatorCall &call, const QString &text)
{
    return QString::fromUtf8(call.Name()) + QStringLiteral(": ") + text;
}

// A result that is not a number is what the value type reports as "erreur machine".
void machineError() { evalState().MathErrorText = MachineErrorText(); }

// Every table handler hands back a table, an empty one when it fails.
void startTableHandler(TOperatorCall &call)
{
    call.Result = ComplexZero;
    call.ResultTable = std::make_unique<TDynVarArray>();
}

enum class SquareCheck { Ok, NotTwoDimensions, NotSquare };

SquareCheck readSquareMatrix(const TDynVarArray *t, TComplexMatrix &m)
{
    if (!t || t->Depth() != 2)
        return SquareCheck::NotTwoDimensions;
    for (const auto &row : t->Children())
        if (row->Count() != t->Count())
            return SquareCheck::NotSquare;
    TableToComplexMatrix(*t, m);
    return SquareCheck::Ok;
}

// The square-matrix checks with their texts (bare, or after the operator's name); false when
// one failed.
bool squareMatrixOperand(const TOperatorCall &call, const TDynVarArray *t, TComplexMatrix &m, bool withName)
{
    const SquareCheck check = readSquareMatrix(t, m);
    if (check == SquareCheck::Ok)
        return true;
    const QString text = check == SquareCheck::NotTwoDimensions ? SquareTwoDimText() : SquareText();
    stopWith(withName ? named(call, text) : text);
    return false;
}

// The vector checks of reslin_mat add their text to one already there.
void appendFailure(const QString &text)
{
    QString &error = evalState().ErrorText;
    error = error.isEmpty() ? text : error + QStringLiteral(", ") + text;
}

// Eigenvalues with the texts of their failures; false when there is nothing to go on with.
bool eigenvaluesOf(const TComplexMatrix &m, TComplexVector &values)
{
    switch (Eigenvalues(m, values)) {
    case EigenStatus::Ok:
        return true;
    case EigenStatus::NotRealOrHermitian:
        stopWith(RealOrHermitianText());
        return false;
    case EigenStatus::NoConvergence:
        // What was found still makes the table; the evaluator discards it on the text.
        stopWith(QRIterationsText());
        return true;
    case EigenStatus::NotSquare:
        stopWith(SquareText());
        return false;
    default:
        machineError();
        return false;
    }
}

// Eigenvectors with the texts of their failures; false when no vector was made.
bool eigenvectorsOf(const TComplexMatrix &m, const TComplexVector &values, TComplexMatrix &vectors)
{
    switch (Eigenvectors(m, values, vectors)) {
    case EigenStatus::Ok:
        return true;
    case EigenStatus::NotAnEigenvalue:
        stopWith(NotAnEigenvalueText());
        return false;
    case EigenStatus::MachineError:
        machineError();
        return false;
    default:
        stopWith(SquareText());
        return false;
    }
}

} // namespace

void OpMatProduct(TOperatorCall &call)
{
    startTableHandler(call);
    const TDynVarArray *a = call.TableArg(0);
    const TDynVarArray *b = call.TableArg(1);
    if (!a || !b || a->Count() == 0 || b->Count() == 0 || a->Depth() > 2 || b->Depth() > 2)
        return;
    const QString name = QString::fromUtf8(call.Name());
    TComplexMatrix ma, mb;
    if (!TableToComplexMatrix(*a, ma)) {
        stopWith(name + QStringLiteral(": ") + DimensionsText());
        return;
    }
    if (!TableToComplexMatrix(*b, mb)) {
        stopWith(name + QStringLiteral(" ") + DimensionsText());
        return;
    }
    // A vector on the left has rows of length 0 and fails here.
    if (ma.Cols != mb.Rows) {
        stopWith(name + QStringLiteral(": ") + DimensionsText());
        return;
    }
    if (mb.Cols == 0) {
        TComplexVector product;
        if (MatrixVectorProduct(ma, TableToComplexVector(*b), product) != MatrixStatus::Ok) {
            machineError();
            return;
        }
        call.ResultTable = ComplexVectorToTable(product);
        return;
    }
    // Two tables within the limit can still make a product far beyond it (a column times a row).
    if (!TableSizeGuard(int64_t(ma.Rows) * int64_t(mb.Cols)))
        return;
    TComplexMatrix product;
    if (MatrixProduct(ma, mb, product) != MatrixStatus::Ok) {
        machineError();
        return;
    }
    call.ResultTable = ComplexMatrixToTable(product);
}

void OpDetMat(TOperatorCall &call)
{
    call.Result = ComplexZero;
    TComplexMatrix m;
    if (!squareMatrixOperand(call, call.TableArg(0), m, true))
        return;
    const TComplexData det = MatrixDeterminant(m);
    if (!IsFiniteValue(det)) {
        machineError();
        return;
    }
    call.Result = det;
}

void OpInvMat(TOperatorCall &call)
{
    startTableHandler(call);
    TComplexMatrix m;
    if (!squareMatrixOperand(call, call.TableArg(0), m, false))
        return;
    TComplexMatrix inverse;
    switch (MatrixInverse(m, inverse)) {
    case MatrixStatus::Ok:
        call.ResultTable = ComplexMatrixToTable(inverse);
        break;
    case MatrixStatus::Singular:
        stopWith(SingularMatrixText());
        break;
    default:
        machineError();
        break;
    }
}

void OpTransMat(TOperatorCall &call)
{
    startTableHandler(call);
    const TDynVarArray *t = call.TableArg(0);
    if (!t || t->Depth() != 2) {
        stopWith(RectangularTwoDimText());
        return;
    }
    TComplexMatrix m;
    if (!TableToComplexMatrix(*t, m)) {
        stopWith(RectangularText());
        return;
    }
    call.ResultTable = ComplexMatrixToTable(MatrixTranspose(m));
}

void OpAdjMat(TOperatorCall &call)
{
    startTableHandler(call);
    const TDynVarArray *t = call.TableArg(0);
    if (!t || t->Count() == 0) {
        stopWith(AtLeastOneDimText());
        return;
    }
    // Rows shorter than the first have no element to transpose: refused as trans_mat does. A
    // vector (rows without elements) gives an empty table; deeper tables give the conjugate
    // transpose of the values of their second level.
    TComplexMatrix m;
    if (!TableToComplexMatrix(*t, m)) {
        stopWith(RectangularText());
        return;
    }
    call.ResultTable = ComplexMatrixToTable(MatrixAdjoint(m));
}

void OpResLinMat(TOperatorCall &call)
{
    startTableHandler(call);
    TComplexMatrix m;
    if (!squareMatrixOperand(call, call.TableArg(0), m, false))
        return;
    const TDynVarArray *vb = call.TableArg(1);
    if (!vb || vb->Count() == 0) {
        appendFailure(EmptyVectorText());
        return;
    }
    if (vb->Count() != m.Rows) {
        appendFailure(VectorLengthText());
        return;
    }
    TComplexVector x;
    switch (SolveLinearSystem(m, TableToComplexVector(*vb), x)) {
    case MatrixStatus::Ok:
        call.ResultTable = ComplexVectorToTable(x);
        break;
    case MatrixStatus::Singular:
        stopWith(SingularSystemText());
        break;
    default:
        machineError();
        break;
    }
}

void OpValPropresMat(TOperatorCall &call)
{
    startTableHandler(call);
    TComplexMatrix m;
    if (!squareMatrixOperand(call, call.TableArg(0), m, false))
        return;
    TComplexVector values;
    if (eigenvaluesOf(m, values))
        call.ResultTable = ComplexVectorToTable(values);
}

void OpVectPropresMat(TOperatorCall &call)
{
    startTableHandler(call);
    TComplexMatrix m;
    if (!squareMatrixOperand(call, call.TableArg(0), m, false))
        return;
    const TDynVarArray *lambda = call.TableArg(1);
    if (!lambda || lambda->Depth() != 1) {
        stopWith(OneDimensionText());
        return;
    }
    if (lambda->Count() != m.Rows) {
        stopWith(OneDimensionCountText().replace(QStringLiteral("%d"), FormatInteger(m.Rows)));
        return;
    }
    TComplexMatrix vectors;
    if (eigenvectorsOf(m, TableToComplexVector(*lambda), vectors))
        call.ResultTable = ComplexMatrixToTable(vectors);
}

void OpValVectPropresMat(TOperatorCall &call)
{
    startTableHandler(call);
    TComplexMatrix m;
    if (!squareMatrixOperand(call, call.TableArg(0), m, false))
        return;
    TComplexVector values;
    if (!eigenvaluesOf(m, values))
        return;
    const bool converged = evalState().ErrorText.isEmpty();
    TComplexMatrix vectors;
    if (!eigenvectorsOf(m, values, vectors)) {
        if (converged)
            return;
        // Without convergence the values are incomplete: the table is built (and discarded by
        // the evaluator) with the text of the iteration, not that of the vectors.
        stopWith(QRIterationsText());
        vectors = TComplexMatrix(m.Rows, m.Rows);
    }
    const int n = m.Rows;
    TComplexMatrix table(n, n + 1);
    for (int k = 0; k < n; ++k) {
        table.at(k, 0) = values[size_t(k)];
        for (int j = 0; j < n; ++j)
            table.at(k, j + 1) = vectors.at(k, j);
    }
    call.ResultTable = ComplexMatrixToTable(table);
}

void RegisterMatrixHandlers()
{
    RegisterOperatorHandler(ohTableProduct, &OpMatProduct);
    RegisterOperatorHandler(ohDetMat, &OpDetMat);
    RegisterOperatorHandler(ohInvMat, &OpInvMat);
    RegisterOperatorHandler(ohTransMat, &OpTransMat);
    RegisterOperatorHandler(ohAdjMat, &OpAdjMat);
    RegisterOperatorHandler(ohReslinMat, &OpResLinMat);
    RegisterOperatorHandler(ohValpropresMat, &OpValPropresMat);
    RegisterOperatorHandler(ohVectpropresMat, &OpVectPropresMat);
    RegisterOperatorHandler(ohValvectpropresMat, &OpValVectPropresMat);
}

} // namespace jorvane
