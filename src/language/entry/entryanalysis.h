#pragma once
// The analysis of one confirmed entry line. AnalyseEntry reads the line, compiles it into a
// token list, checks it, runs its commands and then stores, draws or evaluates it. Its steps
// share one record, EntryAnalysis, that lives for one call; each step is a function of its own
// over that record, in the order the orchestrator (entryanalysis.cpp) gives.
//
// A step returns false when it ended the analysis (it has reported its error through
// ReportAnalysisError or ReportHeadError, or decided to stop silently); the orchestrator then
// goes straight to the common end, which removes the temporary operator rows, frees what the
// analysis owns and leaves the busy state on every path, exceptions included.
#include "common/program/dialogs.h"
#include "language/hosts/analysishost.h"
#include "language/engine/commondecl.h"
#include "language/engine/lexer.h"
#include "language/optable/operatortable.h"
#include "values/complexdata.h"
#include "values/dynvararray.h"
#include "values/variant.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace jorvane {

class CFcomposite;
class IEntryEditor;

// The window an analysis reports to, for the evaluators and the memorise command: 1 main 2D
// window, 2 its clone, 3 the calculator or the examples window, 4 main 3D window, 5 its clone,
// 0 any other.
int &analysisWindow();

// The 2D graph window a TEntrySource::Graph2D line comes from: 1 the main window (the
// default), 2 its clone. The clone sets it around its call of the analysis.
int &graph2DEntryWindow();

// The 3D graph window a TEntrySource::Graph3D line comes from: 5 the main window (the
// default), 6 its clone. The window sets it around its call of the analysis.
int &graph3DEntryWindow();

// While true the sum and product operators show no wait window (set before a graph redraw).
bool &noWaitWindow();

struct EntryAnalysis {
    // ---- Set-up and definition head ------------------------------------------------------
    TEntrySource Source = TEntrySource::None;
    int WindowNumber = 0; // 1 2D, 2 2D clone, 3 calculator, 4 examples, 5 3D, 6 3D clone
    CFcompositePtr Compiled;     // right-hand side, or the whole expression
    CFcompositePtr HeadFunction; // the head of a definition when it holds brackets
    QString EntryText;
    QString BodyChars, EntryChars; // the scanned characters (a doubled unit gets a "*")
    QStringList HeadChars, HeadCharsCopy;
    TBoolArray CharMarks;
    TBoolArray HeadTokenMarks;
    TBoolArray TokenMarks;
    bool InQuotes = false;
    int EqualCount = 0;
    int EqualPos = -1;
    QString Head, Body;
    QString AnalysisError;
    bool Ok = true;
    bool LexFailed = false;
    QString OperatorName;
    int FirstTempRow = 0;
    int TempRows = 0;
    QStringList FormalArgs;
    TintegerArray MissingArgs;
    bool TokensOk = true;
    bool ArgumentsAllUsed = false;
    std::unique_ptr<TDynVarArray> ZeroTable;
    int ResultCode = -1;
    // The analysis's busy level: raised at the start (not while an operator file's entries are
    // re-analysed), lowered before the memorise offer or at the end, on every path.
    BusyGuard Busy{BusyGuard::Idle};
    // What the lexer shares with the analysis.
    TLexContext Lex;

    // ---- Compilation passes ---------------------------------------------------------------
    TintegerArray BaseLevels;
    TintegerArray DepthLevels;
    TBoolArray BracketMarks;
    bool BracketsOk = true;
    bool TextAdded = false;
    TComplexData FoldValue = ComplexZero;

    // ---- Table literals, square brackets, constant indexing --------------------------------
    std::unique_ptr<TDynVarArray> BuiltTable;
    TintegerArray IndexPath;
    TintegerArray DimSizes;
    TintegerArray LowIndex, HighIndex;
    bool HasRange = false;
    int TableDims = 0;
    TintegerArray MaxIndices;
    bool CallFailed = false;

    // ---- Argument checks and semicolons ---------------------------------------------------
    int ArgCount = 0;
    std::vector<TObjetArg> ArgKinds;
    TintegerArray ArgStarts, ArgEnds;
    std::vector<TObjetArg> ExpectedKinds;
    int TableArgsGiven = 0;

    // ---- Commands --------------------------------------------------------------------------
    bool EntryHasCommand = false;
    QStringList CommandArgs;
    TintegerArray ArgFirst, ArgLast;
    TVariant CommandValue;
    std::unique_ptr<TDynVarArray> CommandTable;
    QString CallText;

    // ---- Stages after compilation ----------------------------------------------------------
    QString ExpressionText;
    bool TableAssigned = false;
    bool AlreadyRedrawn = false;

    // ---- Assignment of table elements ------------------------------------------------------
    TintegerArray IndexValues;

    // ---- Graph functions -------------------------------------------------------------------
    bool Duplicate = false;
    bool ReplacedDrawn = false;
    int EntryIndex = -1;
    bool FunctionRegistered = false; // this analysis gave the window a new function

    // ---- Evaluation and display ------------------------------------------------------------
    std::unique_ptr<TDynVarArray> TableResult;

    // ---- Memorise offer and history --------------------------------------------------------
    bool Memorisable = false;
    QString HeadName;
    bool Redefinition = false;
    bool IsFunction = false;
    bool IsTable = false;
    int RedefineAnswer = 0;

    EntryAnalysis();
    ~EntryAnalysis();
    EntryAnalysis(const EntryAnalysis &) = delete;
    EntryAnalysis &operator=(const EntryAnalysis &) = delete;

    // The calling context of the lexer and the reports (the source as a number).
    int context() const { return static_cast<int>(Source); }
    // AppendError: the first message, or ", " and the next one.
    void AppendError(const QString &message);
};

// ---- The entry point ----------------------------------------------------------------------

// Analyses `text`, typed into the entry box of `source`.
void AnalyseEntry(TEntrySource source, const QString &text);

// The analysis as the windows reach it (installed at start-up in place of the placeholder).
class TEntryAnalyser : public IEntryAnalysis {
public:
    void AnalyseEntry(TEntrySource source, const QString &text) override;
};

// ---- Steps, in the order AnalyseEntry runs them ------------------------------------------

// Set-up, character scan, "=" split, function head with its temporary operator rows, the two
// lexer calls and the check that every formal argument is used.
bool AnalyseHeadAndLex(EntryAnalysis &a);
// ComputeLevels, automatic brackets, implicit products, signs, defaults, bracket and syntax
// checks, levels again, the integexpert question.
bool RunCompilationPasses(EntryAnalysis &a);
void ComputeLevels(EntryAnalysis &a);
// Table literals and square brackets, the argument checks and semicolons, constant indexing and
// table-valued calls, in their order.
bool RunTableAndArgumentPasses(EntryAnalysis &a);
// A function definition whose formal argument never reaches the body (every use of it taken by
// an operator as its own variable) is refused, the argument and the operator named.
bool CheckFormalsReachBody(EntryAnalysis &a);
// Runs every command of the line once and replaces it by its value (false: AnalysisError and
// TokenMarks say what failed; the orchestrator reports it).
bool RunCommandPass(EntryAnalysis &a);
// Folds the arguments that are constant (false: AnalysisError says why).
bool FoldConstantArguments(EntryAnalysis &a);
// Checks an assignment of table elements (head with square brackets); reports its own errors.
bool CheckTableAssignment(EntryAnalysis &a);
// After a successful assignment: the entry becomes the updated table.
void ApplyTableAssignment(EntryAnalysis &a);
// Graph windows: registration of the function (stage before the memorise button is hidden).
void RegisterGraphFunction(EntryAnalysis &a);
// Graph windows: the entry lists and the drawing, after registration.
void StoreGraphEntry(EntryAnalysis &a);
// Calculator, examples window, x and y edits: the value is evaluated and shown.
void EvaluateAndShow(EntryAnalysis &a);
// The memorise offer (the busy state is left and the temporary rows removed first).
void MemoriseOffer(EntryAnalysis &a);
// The history line of the entry.
void WriteHistoryLine(EntryAnalysis &a);

// The windows the open and save animations of a file command start from (window numbers: 1, 2
// the 2D windows, 3 the calculator, 5, 6 the 3D windows; 0 none). The command pass sets both to
// the window of the entry before a table-file or operator-file command runs.
struct TCommandAnimationWindows {
    int SaveAnimationWindow = 0;
    int OpenAnimationWindow = 0;
    void reset() { *this = TCommandAnimationWindows(); }
};
TCommandAnimationWindows &commandAnimationWindows();

// ---- Shared services -----------------------------------------------------------------------

// The report of an error that ends the analysis: message to the window of the source, entry
// redrawn with the tokens whose mark is false in the error colour. Always returns false.
bool ReportAnalysisError(EntryAnalysis &a, const QString &message, const TBoolArray &marks,
                         int code);
// The same for errors in the head of a definition (marks per head token). Returns false.
bool ReportHeadError(EntryAnalysis &a, const QString &message);
// Removes the temporary operator rows of the analysis (end step E1; also before the memorise
// offer). Safe to call twice.
void RemoveTemporaryRows(EntryAnalysis &a);
// The entry editor of the analysis's source (nullptr when no window is attached).
IEntryEditor *SourceEntryControl(const EntryAnalysis &a);

} // namespace jorvane
