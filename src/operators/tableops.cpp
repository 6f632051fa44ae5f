/*
 * Handlers that create, view, load, save, sum and check tables. Most of them first put a fallback
 * in Result or ResultTable and replace it only on success, so a refusal leaves a usable value
 * beside the message in the shared ErrorText. Sizes pass through ReadSize and then
 * TableCreationGuard before anything is allocated. Windows, files and animations are reached only
 * through tableHost(), and the commands that use them hold back while a document is loading.
 * RegisterTableHandlers ties the handlers to their identifiers.
 */
#include "operators/tableops.h"

#include "common/program/dialogs.h"
#include "common/text/numberformat.h"
#include "common/maths/rounding.h"
#include "operators/elementary.h"
#include "operators/histops.h"
#include "operators/polyops.h"
#include "operators/splineops.h"
#include "operators/tablehost.h"
#include "values/complexarith.h"
#include "values/tablesizeguard.h"

#include <cmath>
#include <new>

namespace jorvane {

namespace {

// Larger sizes are clamped here: the count then stays far above the limit and n * m cannot
// overflow 64 bits.
constexpr double LargestSize = 2147483647.0;

QString NotCreatedText() { return QStringLiteral("tableau non créé"); }
QString LoadFailedText()
{
    return QStringLiteral(
        "échec de chargement de tableau (fichier incorrect, vide ou problème d'ouverture)");
}
QString SaveFailedText() { return QStringLiteral("échec d'enregistrement du tableau"); }
QString OutOfMemoryText() { return QStringLiteral("Mémoire disponible insuffisante !"); }

// The vector [0], used as the result of commands that failed or were cancelled.
std::unique_ptr<TDynVarArray> OneZeroTable()
{
    auto t = std::make_unique<TDynVarArray>();
    t->AppendChild(TDynVarArray(ComplexZero));
    return t;
}

// Sets the fallback table and the message together; callers must return straight afterwards.
void Refuse(TOperatorCall &call)
{
    call.ResultTable = OneZeroTable();
    evalState().ErrorText = NotCreatedText();
}

// A size argument: rounded (halves to even) and made non-negative; false for NaN or infinity,
// which no truncation could turn into a sensible count.
bool ReadSize(const TComplexData &v, bool atLeastOne, int64_t &size)
{
    // NaN and infinity pass through rounding and fabs and are caught by the next test. -3 becomes
    // 3 and 2.5 becomes 2.
    double r = std::fabs(RoundHalfEven(v.Real));
    if (!std::isfinite(r))
        return false;
    if (r > LargestSize)
        r = LargestSize;
    size = int64_t(r);
    // For matrix sides: 0.4 rounds to 0 and is raised to 1.
    if (atLeastOne && size < 1)
        size = 1;
    return true;
}

TDynVarArray FilledRow(int64_t count, const TComplexData &x)
{
    TDynVarArray row;
    // The narrowing to int relies on counts that came through ReadSize, which caps them at the
    // largest int.
    row.SetCount(int(count));
    for (auto &c : row.Children())
        c->Value = x;
    return row;
}

bool DocumentLoading() { return busyState().DocumentLoading; }

// upTo is inclusive; -1 gives zero.
TComplexData Sum(const TDynVarArray &v, int upTo)
{
    TComplexData s = ComplexZero;
    for (int i = 0; i <= upTo; ++i)
        s = ComplexAdd(s, v.GetChild(i)->Value);
    return s;
}

TComplexData Mean(const TDynVarArray &v)
{
    return ComplexDivide(Sum(v, v.Count() - 1), TComplexData(double(v.Count())));
}

// Sum of (x - mean)·(x - mean) over n: complex squares, not squared moduli.
TComplexData Variance(const TDynVarArray &v)
{
    const TComplexData m = Mean(v);
    TComplexData s = ComplexZero;
    for (const auto &c : v.Children()) {
        const TComplexData d = ComplexSubtract(c->Value, m);
        s = ComplexAdd(s, ComplexMultiply(d, d));
    }
    // Divides by n, not n - 1: for 1, 2, 3 the mean is 2 and the variance 2/3. Because the squares
    // are complex, the variance of i and -i is -1.
    return ComplexDivide(s, TComplexData(double(v.Count())));
}

std::unique_ptr<TDynVarArray> VectorOf(std::initializer_list<TComplexData> values)
{
    auto t = std::make_unique<TDynVarArray>();
    for (const TComplexData &v : values)
        t->AppendChild(TDynVarArray(v));
    return t;
}

} // namespace

// Returns the first table argument if it has exactly one dimension. Otherwise it returns null with
// the message, prefixed by the operator's name, already in ErrorText; callers only have to test
// the pointer and leave their default result.
const TDynVarArray *VectorArg(const TOperatorCall &call)
{
    const TDynVarArray *t = call.TableArg(0);
    if (t && t->Depth() == 1)
        return t;
    evalState().ErrorText
        = QString::fromUtf8(call.Name()) + QStringLiteral(": tableau à 1 dimension requis");
    return nullptr;
}

// Decides on the total number of elements. Up to LargeTableElements it agrees silently, above
// MaxTableElements it refuses after an error box, and in between the user is asked. Each refusal
// leaves its text in ErrorText, but the result table is the caller's concern.
bool TableCreationGuard(int64_t count)
{
    if (count <= LargeTableElements)
        return true;
    // The window host gives the modal box the arrow cursor; the busy levels stay as they are.
    if (count > MaxTableElements) {
        const QString text
            = QStringLiteral("Vous êtes sur le point de créer un tableau de trop grande taille (à ")
              + FormatInteger(count) + QStringLiteral(" éléments, maximum=")
              + FormatInteger(MaxTableElements) + QStringLiteral(")!\r\n")
              + QStringLiteral("Ce tableau consommerait des ressources trop importantes (~")
              + FormatInteger(TableMegabytes(count)) + QStringLiteral(" Mo).\r\rAbandon!");
        dialogs().MessageDlgDSA(6, text, ApplicationTitle(), TMsgDlgType::mtError, mbOK);
        evalState().ErrorText = NotCreatedText();
        return false;
    }
    const QString text
        = QStringLiteral("Vous êtes sur le point de créer un tableau de grande taille (à ")
          + FormatInteger(count) + QStringLiteral(" éléments)!\r\n")
          + QStringLiteral("Ce tableau va consommer des ressources importantes.\r\n")
          + QStringLiteral("En outre, les résultats relatifs à ce tableau ne seront que "
                           "partiellement affichés.\r\r")
          + QStringLiteral("Êtes-vous sûr de vouloir continuer?");
    // The dialog layer keeps the answer the user actually gave when the message is silenced.
    const int answer = dialogs().MessageDlgDSA(5, text, ApplicationTitle(),
                                               TMsgDlgType::mtWarning, mbYes | mbNo);
    // Only an explicit yes goes on; any other answer counts as a refusal.
    if (answer == mrYes)
        return true;
    evalState().ErrorText = NotCreatedText();
    return false;
}

// The entry analysis builds the tables written with `table`: its handler has nothing to do.
void OpTable(TOperatorCall &) {}

void OpCreateVect(TOperatorCall &call)
{
    int64_t n = 0;
    const TComplexData x = call.Arg(1);
    // The order matters: the guard runs only on a size that could be read, and before any memory
    // is taken.
    if (!ReadSize(call.Arg(0), false, n) || !TableCreationGuard(n)) {
        Refuse(call);
        return;
    }
    // A size of 0 passes the guard and still gives a vector of one element.
    call.ResultTable = std::make_unique<TDynVarArray>(FilledRow(n > 0 ? n : 1, x));
}

namespace {

// n rows of m elements, every one X; DiagonalOnly keeps X on the diagonal and 0 elsewhere.
void CreateMatrix(TOperatorCall &call, const TComplexData &nArg, const TComplexData &mArg,
                  const TComplexData &x, bool square, bool diagonalOnly)
{
    int64_t n = 0, m = 0;
    // A square matrix reads its one size twice and ignores mArg. The guard judges the product, so
    // two modest sides can still trigger the question.
    if (!ReadSize(nArg, true, n) || !ReadSize(square ? nArg : mArg, true, m)
        || !TableCreationGuard(n * m)) {
        Refuse(call);
        return;
    }
    auto t = std::make_unique<TDynVarArray>();
    t->SetCount(int(n));
    for (int i = 0; i < int(n); ++i) {
        *t->GetChild(i) = FilledRow(m, diagonalOnly ? ComplexZero : x);
        // Needs a column i in every row i, hence a square matrix; OpCreateDiagMat, which asks for
        // this, also sets square. For n = 2 and X = 5 the rows are [5;0] and [0;5].
        if (diagonalOnly)
            t->GetChild(i)->GetChild(i)->Value = x;
    }
    call.ResultTable = std::move(t);
}

} // namespace

void OpCreateMat(TOperatorCall &call)
{
    CreateMatrix(call, call.Arg(0), call.Arg(1), call.Arg(2), false, false);
}

void OpCreateSquareMat(TOperatorCall &call)
{
    // The square forms take the element value from argument 1, where OpCreateMat has its second
    // size.
    CreateMatrix(call, call.Arg(0), call.Arg(0), call.Arg(1), true, false);
}

void OpCreateDiagMat(TOperatorCall &call)
{
    CreateMatrix(call, call.Arg(0), call.Arg(0), call.Arg(1), true, true);
}

void OpCreateVisualTab(TOperatorCall &call)
{
    call.ResultTable = OneZeroTable();
    // The editor works on a copy, so a cancelled edit leaves the one-zero result untouched.
    TDynVarArray table = *call.ResultTable;
    // A document being read must not open windows: the command counts as cancelled.
    if (DocumentLoading()
        || !tableHost().EditTable(table, QStringLiteral("?"), TTableViewerOwner::Calculator)) {
        evalState().ErrorText = QStringLiteral("impossible d'exécuter la commande");
        return;
    }
    // Reached only after the user has confirmed.
    tableHost().DocumentModified();
    *call.ResultTable = std::move(table);
}

void OpVoirTab(TOperatorCall &call)
{
    // An empty result table stands for a cancelled view; it is filled only at the end.
    call.ResultTable = std::make_unique<TDynVarArray>();
    const TDynVarArray *t = call.TableArg(0);
    // Nothing is shown while a document is read: as if the user had cancelled.
    if (!t || DocumentLoading())
        return;
    const QString name = call.TextArgs.empty() ? QString() : call.TextArgs.front();
    ITableHost &host = tableHost();
    // Only a stored table is shown under its name; for others the viewer gets an empty one.
    const bool stored = !name.isEmpty() && host.IsStoredTable(name);
    TDynVarArray edited(*t);
    if (!host.EditTable(edited, stored ? name : QString(), TTableViewerOwner::Graph2D))
        return;
    // An edited table that is not stored is returned directly. For a stored one the host must
    // first accept the replacement, otherwise the result stays empty.
    if (!stored || host.ReplaceStoredTable(name, edited))
        *call.ResultTable = std::move(edited);
}

void OpOpenFileTab(TOperatorCall &call)
{
    call.ResultTable = OneZeroTable();
    // Cleared before anything can fail, so that a failed load does not leave the previous file's
    // name behind.
    tableFileState().LastTableFileName.clear();
    EvalState &st = evalState();
    ITableHost &host = tableHost();
    // A document being read must not make the program read files it names.
    if (DocumentLoading()) {
        host.ClearOpenAnimationWindow();
        // An earlier message is kept; the general text only fills an empty one.
        if (st.ErrorText.isEmpty())
            st.ErrorText = LoadFailedText();
        return;
    }
    const QString name = call.TextArgs.empty() ? QString() : call.TextArgs.front();
    TDynVarArray loaded;
    QString fileName;
    bool ok = false;
    try {
        // Loads into a local table, so a partial read never reaches the result. The host may throw
        // std::bad_alloc, which is turned into a message here instead of leaving the handler.
        ok = host.LoadTableFile(name, loaded, fileName);
    } catch (const std::bad_alloc &) {
        host.ClearOpenAnimationWindow();
        ShowMessageReset(OutOfMemoryText());
        if (st.ErrorText.isEmpty())
            st.ErrorText = LoadFailedText();
        return;
    }
    // A message already present, such as one left by the reader, is more precise than the general
    // text: it stands, and the result remains the one-zero table.
    if (!st.ErrorText.isEmpty())
        return;
    if (ok) {
        host.StartOpenAnimation();
        *call.ResultTable = std::move(loaded);
        tableFileState().LastTableFileName = fileName;
    } else {
        host.ClearOpenAnimationWindow();
        st.ErrorText = LoadFailedText();
    }
}

void OpWriteFileTab(TOperatorCall &call)
{
    ITableHost &host = tableHost();
    // Chosen before the save call, because a file dialog could change which window is active.
    host.ChooseSaveAnimationWindow();
    const TDynVarArray *t = call.TableArg(0);
    // The command yields its own argument, whether or not the save succeeds.
    call.ResultTable = t ? std::make_unique<TDynVarArray>(*t) : std::make_unique<TDynVarArray>();
    if (DocumentLoading())
        return;
    EvalState &st = evalState();
    bool ok = false;
    try {
        // The empty name makes the host ask the user. DefaultTableHost refuses an empty name, so
        // with it the command fails. A missing table skips the call and counts as a failure too.
        ok = t && host.SaveTableFile(*t, QString());
    } catch (const std::bad_alloc &) {
        host.ClearSaveAnimationWindow();
        ShowMessageReset(OutOfMemoryText());
        if (st.ErrorText.isEmpty())
            st.ErrorText = SaveFailedText();
        return;
    }
    if (!st.ErrorText.isEmpty())
        return;
    if (ok) {
        host.StartSaveAnimation();
    } else {
        host.ClearSaveAnimationWindow();
        st.ErrorText = SaveFailedText();
    }
}

void OpSomVect(TOperatorCall &call)
{
    const TDynVarArray *v = VectorArg(call);
    // Remains the result when VectorArg has refused the argument.
    call.Result = ComplexZero;
    if (v)
        call.Result = Sum(*v, v->Count() - 1);
}

void OpSomCumVect(TOperatorCall &call)
{
    const TDynVarArray *v = VectorArg(call);
    call.ResultTable = std::make_unique<TDynVarArray>();
    if (!v)
        return;
    // All elements must exist before the loop writes to them by index. [1;2;3] gives [1;3;6];
    // since each sum restarts, the cost grows with the square of the length.
    call.ResultTable->SetCount(v->Count());
    // Each partial sum is formed afresh from the first element, so it equals the plain
    // left-to-right sum of its elements.
    for (int i = 0; i < v->Count(); ++i)
        call.ResultTable->GetChild(i)->Value = Sum(*v, i);
}

void OpMoyVect(TOperatorCall &call)
{
    const TDynVarArray *v = VectorArg(call);
    call.Result = ComplexZero;
    if (v)
        call.Result = Mean(*v);
}

void OpVarVect(TOperatorCall &call)
{
    const TDynVarArray *v = VectorArg(call);
    call.Result = ComplexZero;
    if (v)
        call.Result = Variance(*v);
}

void OpSigVect(TOperatorCall &call)
{
    const TDynVarArray *v = VectorArg(call);
    call.Result = ComplexZero;
    if (!v)
        return;
    const TComplexData variance = Variance(*v);
    // Runs the square root operator's own handler in a nested frame, so a complex or negative
    // variance is treated as that operator treats it. The frame views the local variance, which
    // must live until the call returns.
    TOperatorCall root(ohSqrt, std::span<const TComplexData>(&variance, 1));
    OpSqrt(root);
    call.Result = root.Result;
}

void OpParam(TOperatorCall &call)
{
    // Arguments 0 to 2 are not used here; the parameter value is the fourth.
    const TComplexData t = call.Arg(3);
    TComplexData x = ComplexZero, y = ComplexZero;
    if (call.ExprArgs.size() >= 2) {
        // The second expression is evaluated only if no error stands after the first. If the first
        // fails both coordinates become 0; if the second fails x is kept and y becomes 0.
        call.ExprArgs[0](t, x);
        if (evalState().ErrorText.isEmpty())
            call.ExprArgs[1](t, y);
        else
            x = ComplexZero;
        if (!evalState().ErrorText.isEmpty())
            y = ComplexZero;
    }
    call.ResultTable = VectorOf({x, y});
}

void OpParam3D(TOperatorCall &call)
{
    // The two parameter values are the seventh and eighth arguments.
    const TComplexData u = call.Arg(6), v = call.Arg(7);
    TComplexData xyz[3] = {ComplexZero, ComplexZero, ComplexZero};
    if (call.ExprArgs2.size() >= 3) {
        call.ExprArgs2[0](u, v, xyz[0]);
        // Stops at the first error, and coordinates not reached stay 0. Unlike in OpParam, what a
        // failing expression wrote is not reset.
        for (int k = 1; k < 3 && evalState().ErrorText.isEmpty(); ++k)
            call.ExprArgs2[size_t(k)](u, v, xyz[k]);
    }
    call.ResultTable = VectorOf({xyz[0], xyz[1], xyz[2]});
}

void OpPointHist3D(TOperatorCall &call)
{
    const TDynVarArray *t = call.TableArg(0);
    // The table is passed on unchanged, even when a check below sets an error; this handler only
    // verifies its shape.
    call.ResultTable = t ? std::make_unique<TDynVarArray>(*t) : std::make_unique<TDynVarArray>();
    if (!t)
        return;
    const QString shortRow
        = QStringLiteral("Point_Hist3D: au moins trois éléments requis ( [xi;yi;zi] )");
    switch (t->Depth()) {
    case 2:
        // With two dimensions each row is one point. [[1;2;3];[4;5]] is refused at its second row,
        // while rows longer than three pass.
        for (const auto &row : t->Children()) {
            if (row->Count() < 3) {
                evalState().ErrorText = shortRow;
                return;
            }
        }
        break;
    case 3:
        // With three dimensions the points lie one level deeper, and the first short one ends the
        // check.
        for (const auto &row : t->Children()) {
            for (const auto &point : row->Children()) {
                if (point->Count() < 3) {
                    evalState().ErrorText = shortRow;
                    return;
                }
            }
        }
        break;
    default:
        evalState().ErrorText
            = QStringLiteral("Point_Hist3D: tableau à 2 ou 3 dimensions requis");
    }
}

// Also registers the sample-table and polynomial handlers declared in the other operator headers
// included above, among them the spline and Bézier ones, so this one call covers them as well.
void RegisterTableHandlers()
{
    RegisterOperatorHandler(ohTable, OpTable);
    RegisterOperatorHandler(ohOpenfileTab, OpOpenFileTab);
    RegisterOperatorHandler(ohWritefileTab, OpWriteFileTab);
    RegisterOperatorHandler(ohVoirTab, OpVoirTab);
    RegisterOperatorHandler(ohCreateVisualtab, OpCreateVisualTab);
    RegisterOperatorHandler(ohCreateVect, OpCreateVect);
    RegisterOperatorHandler(ohCreateMat, OpCreateMat);
    RegisterOperatorHandler(ohCreateSquaremat, OpCreateSquareMat);
    RegisterOperatorHandler(ohCreateDiagmat, OpCreateDiagMat);
    RegisterOperatorHandler(ohSomVect, OpSomVect);
    RegisterOperatorHandler(ohSomcumVect, OpSomCumVect);
    RegisterOperatorHandler(ohMoyVect, OpMoyVect);
    RegisterOperatorHandler(ohVarVect, OpVarVect);
    RegisterOperatorHandler(ohSigVect, OpSigVect);
    RegisterOperatorHandler(ohParam, OpParam);
    RegisterOperatorHandler(ohParam3d, OpParam3D);
    RegisterOperatorHandler(ohPointHist3d, OpPointHist3D);
    RegisterOperatorHandler(ohPointHist, OpPointHist);
    RegisterOperatorHandler(ohNormHist, OpNormHist);
    RegisterOperatorHandler(ohLinHist, OpLinHist);
    RegisterOperatorHandler(ohPolyHist, OpPolyHist);
    RegisterOperatorHandler(ohRatioHist, OpRatioHist);
    RegisterOperatorHandler(ohPolyval, OpPolyVal);
    RegisterOperatorHandler(ohPolyrac, OpPolyRac);
    RegisterOperatorHandler(ohSplineHist, OpSplineHist);
    RegisterOperatorHandler(ohBezierHist, OpBezierHist);
}

} // namespace jorvane
