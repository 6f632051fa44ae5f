#include "language/entry/entryanalysis.h"

#include "common/program/dialogs.h"
#include "common/program/progresshost.h"
#include "language/compiled/cfcomposite.h"
#include "language/compiled/storedcalls.h"
#include "language/engine/compilepasses.h"
#include "language/entry/entrycolouring.h"
#include "language/entry/memorise.h"
#include "language/hosts/entryeditor.h"
#include "language/engine/evaluator.h"
#include "language/optable/namecheck.h"
#include "numerics/dftint.h"
#include "values/complexfunctions.h"
#include "values/evalstate.h"

#include <QVector>

#include <new>

namespace jorvane {

namespace {

bool allTrue(const TBoolArray &marks)
{
    for (bool m : marks)
        if (!m)
            return false;
    return true;
}

bool graphSource(TEntrySource s)
{
    return s == TEntrySource::Graph2D || s == TEntrySource::Graph3D;
}

bool calculatorSide(TEntrySource s)
{
    return s == TEntrySource::Calculator || s == TEntrySource::Examples ||
           s == TEntrySource::EditX || s == TEntrySource::EditY;
}

// The message of an error that ends the analysis, to the window of the entry: the label of a
// graph window, the result box and the label of the calculator, the result box of the
// examples window; the x and y edits show none. `label` is the calculator's shorter form.
void showReport(const EntryAnalysis &a, const QString &message, const QString &label = QString())
{
    IAnalysisWindows *w = analysisWindows();
    if (!w)
        return;
    const int ctx = a.context();
    switch (a.Source) {
    case TEntrySource::Graph2D:
    case TEntrySource::Graph3D:
        w->SetAnalysisState(ctx, 0);
        w->LabelErreurHasNewText(ctx, message);
        break;
    case TEntrySource::Calculator:
        ShowInResultBox(w->ResultBox(ctx), true, message, ComplexZero);
        w->SetAnalysisState(ctx, 0);
        w->LabelErreurHasNewText(ctx, label.isEmpty() ? message : label);
        break;
    case TEntrySource::Examples:
        ShowInResultBox(w->ResultBox(ctx), true, message, ComplexZero);
        break;
    default: break;
    }
}

void redrawEntry(EntryAnalysis &a, const TBoolArray &marks, bool markHead)
{
    IAnalysisWindows *w = analysisWindows();
    if (!w || !a.Compiled)
        return;
    const EntryColours &c = entryColours();
    std::vector<bool> valid(std::size_t(a.Compiled->TokenCount), true);
    for (std::size_t i = 0; i < valid.size() && i < marks.size(); ++i)
        valid[i] = marks[i];
    RedrawEntryColoured(w->EntryControl(a.context()), c.COLBKG_ANA, c.COLTXT_FRAPPE, a.Head,
                        c.COLTXT_ANAOPVAL, c.COLTXT_ANAREVAL, c.COLTXT_ANAIMVAL, c.COLTXT_ANAERR,
                        *a.Compiled, valid, a.HeadTokenMarks, markHead);
}

// Stage 12: the ";" tokens leave the list, their text kept on a neighbour so that the entry
// text of the function still reads as typed.
void removeSemicolons(CFcomposite &f)
{
    const auto appendToPrevious = [&f](int previous, const QString &text) {
        f.TokenTexts[previous] += text;
        if (f.TokenKinds[std::size_t(previous)] == ot_CFcomposite) {
            const TTokenPointer p = f.TokenPointers[std::size_t(previous)];
            if (CFcomposite *nested = p.Kind == TTokenPointer::tpNested ? f.NestedFunction(p.Index) : nullptr;
                nested && nested->TokenCount > 0)
                nested->TokenTexts[nested->TokenCount - 1] += text;
        }
    };
    RemoveTokensKeepingText(f, operatorTable().RowSemicolon, true, appendToPrevious);
}

// Stage 8: a token whose row reserves data gets a data token right after it.
void insertSupData(CFcomposite &f)
{
    std::vector<TTokenInsertion> data;
    for (int i = 0; i < f.TokenCount; ++i) {
        if (f.TokenReserved[std::size_t(i)] < 1)
            continue;
        TTokenRecord r;
        r.Pointer = f.TokenPointers[std::size_t(i)];
        r.Kind = ot_SupData;
        r.Level = -1;
        r.FormalIndex = -1;
        data.push_back({i + 1, r});
    }
    if (!data.empty())
        f.SpliceTokens(data);
}

// Stage 14: a definition that uses itself is refused.
bool checkRecursion(EntryAnalysis &a)
{
    QString name = a.Head;
    const int cut = [&name] {
        int p = -1;
        for (QChar c : {QLatin1Char('('), QLatin1Char('[')}) {
            const int q = name.indexOf(c);
            if (q >= 0 && (p < 0 || q < p))
                p = q;
        }
        return p;
    }();
    if (cut >= 0)
        name.truncate(cut);
    name = RemoveSpaces(name); // the name as the definition's row holds it
    TBoolArray flags;
    if (!FindRecursiveReference(*a.Compiled, name, flags))
        return true;
    a.TokensOk = false;
    for (std::size_t i = 0; i < flags.size() && i < a.TokenMarks.size(); ++i)
        if (flags[i])
            a.TokenMarks[i] = false;
    // The head's characters up to its first bracket or "=" go red.
    a.HeadTokenMarks.assign(std::size_t(a.Head.size()) + 1, true);
    for (int i = 0; i < a.Head.size(); ++i) {
        const QChar c = a.Head.at(i);
        if (c == QLatin1Char('(') || c == QLatin1Char('[') || c == QLatin1Char('='))
            break;
        a.HeadTokenMarks[std::size_t(i)] = false;
    }
    showReport(a, RecursiveDefinitionMessage(name),
               QStringLiteral("définition récursive d'opérateur unaire interdite"));
    redrawEntry(a, a.TokenMarks, true);
    a.ResultCode = 8;
    return false;
}

// Stage 14b: a function about to be drawn whose evaluation would reach a call of a stored
// operator redefined since with another number of arguments (or as a constant or a table) is
// refused with the message the calculator gives for that call: drawn, it would only be
// undefined everywhere. The token that leads to the call goes red.
bool checkStaleCalls(EntryAnalysis &a)
{
    const TStaleStoredCall stale = FindStaleStoredCall(*a.Compiled);
    if (stale.Error.isEmpty())
        return true;
    a.TokensOk = false;
    a.TokenMarks.assign(std::size_t(a.Compiled->TokenCount), true);
    a.TokenMarks[std::size_t(stale.Token)] = false;
    return ReportAnalysisError(a, ErrorDisplayText(stale.Error), a.TokenMarks, 9);
}

// The stages after the compilation passes. False when the analysis ended on the way.
bool runStages(EntryAnalysis &a)
{
    const BusyState &busy = busyState();
    CFcomposite &f = *a.Compiled;
    // 1. Commands.
    const bool commandsOk = RunCommandPass(a);
    a.CommandTable.reset();
    a.TableResult.reset();
    a.TokenMarks.resize(std::size_t(f.TokenCount), true);
    a.TokensOk = commandsOk && allTrue(a.TokenMarks);
    if (!a.TokensOk)
        return ReportAnalysisError(a, a.AnalysisError, a.TokenMarks, 27);
    // 2. Products between adjacent tables.
    InsertImplicitProducts(f, true);
    a.TokenMarks.assign(std::size_t(f.TokenCount), true);
    // 3. The entry box shows the tokens in their colours.
    IAnalysisWindows *w = analysisWindows();
    if (!busy.OperatorFileLoading) {
        redrawEntry(a, a.TokenMarks, false);
        if (w) {
            if (graphSource(a.Source)) {
                w->SetAnalysisState(a.context(), 7);
                w->LabelErreurHasNewText(a.context(), QStringLiteral("analysé et tracé"));
            } else if (a.Source == TEntrySource::Calculator) {
                w->SetAnalysisState(a.context(), 1);
                w->LabelErreurHasNewText(a.context(), QStringLiteral("analysé"));
            }
        }
    }
    // 4. The entry text without blanks and control characters.
    QString kept;
    for (QChar c : a.EntryText)
        if (c.unicode() > 32 && c.unicode() != 160)
            kept += c;
    f.EntryText = kept;
    // 5. Added text is shown, not evaluated.
    if (a.TextAdded) {
        if (w) {
            HighlightInsertedTokens(w->EntryControl(a.context()), a.Head, f);
            if (a.Source == TEntrySource::Graph2D || a.Source == TEntrySource::Calculator ||
                a.Source == TEntrySource::Graph3D) {
                w->SetAnalysisState(a.context(), 5);
                w->LabelErreurHasNewText(a.context(), QStringLiteral("texte ajouté..."));
            } else if (a.Source == TEntrySource::Examples) {
                if (IEntryEditor *e = w->EntryControl(a.context()))
                    e->MoveCaretToEnd();
            }
        }
    }
    // 6., 7. The expression text, then the round brackets leave the list.
    a.ExpressionText.clear();
    for (int i = 0; i < f.TokenCount; ++i)
        a.ExpressionText += f.TokenTexts[i];
    RemoveParenthesesMergingText(f);
    // 8. Reserved data.
    insertSupData(f);
    // 9. Constant arguments.
    a.TokensOk = true;
    a.TokenMarks.assign(std::size_t(f.TokenCount), true);
    if (!a.TextAdded && !FoldConstantArguments(a)) {
        a.TokensOk = false;
        a.TokenMarks.resize(std::size_t(f.TokenCount), true);
        return ReportAnalysisError(a, a.AnalysisError, a.TokenMarks, 37);
    }
    // 10. Expression arguments become nested functions.
    if (!a.TextAdded) {
        if (!ExtractExpressionArguments(f))
            return false;
        if (f.TokenCount > 0) {
            // A call of param or param3d gives the function its domain whatever its nature (a
            // histogram among its arguments makes it discrete): the domain its text gives, and
            // not the defaults, even when no evaluation applies it.
            const TFCompositeNature nature = f.GetNature();
            if (nature == fnParam2D || f.RefersToHandler(ohParam))
                f.ReadParamDomain();
            if (nature == fnParam3D || f.RefersToHandler(ohParam3d))
                f.ReadParam3DDomain();
        }
    }
    // 11., 12.
    RewindDFTIntCache();
    removeSemicolons(f);
    a.TokenMarks.assign(std::size_t(f.TokenCount), true);
    // 13., 14. Assignment of table elements, recursion.
    if (!a.TextAdded) {
        if (!CheckTableAssignment(a))
            return false;
        if (!a.Head.isEmpty() && !a.TableAssigned && !checkRecursion(a))
            return false;
        if (graphSource(a.Source) && !a.EntryHasCommand && !checkStaleCalls(a))
            return false;
    }
    // 15., 16.
    if (a.TableAssigned)
        ApplyTableAssignment(a);
    if (a.Compiled)
        a.Compiled->CollectUses();
    // 17. Graph functions.
    if (graphSource(a.Source) && !a.TextAdded && !a.EntryHasCommand)
        RegisterGraphFunction(a);
    // 18. The memorise offer of the window is withdrawn; stop requests are forgotten.
    if (a.Source == TEntrySource::Calculator || a.Source == TEntrySource::EditX ||
        a.Source == TEntrySource::EditY)
        ShowMemoriseOffer(3, QString());
    else if (graphSource(a.Source))
        ShowMemoriseOffer(analysisWindow(), QString());
    stopFlags() = StopFlags();
    noWaitWindow() = false;
    // 19. Value or drawing.
    if (!busy.OperatorFileLoading && !a.TextAdded) {
        if (calculatorSide(a.Source))
            EvaluateAndShow(a);
        else if (graphSource(a.Source))
            StoreGraphEntry(a);
    }
    // 20. Memorise offer.
    MemoriseOffer(a);
    return true;
}

// An analysis that an exception ended (memory that ran out for a table, an operator that
// failed in an unforeseen way) says so in its window, over whatever it showed on the way (the
// table read, "analysé"), and withdraws the offer to memorise the line it may have made: a line
// whose definition was not stored never shows as a success.
void reportRaised(EntryAnalysis &a, const QString &failure)
{
    if (a.Source == TEntrySource::Calculator || a.Source == TEntrySource::EditX
        || a.Source == TEntrySource::EditY || graphSource(a.Source)) {
        pendingDefinition(analysisWindow()).clear();
        ShowMemoriseOffer(analysisWindow(), QString());
    }
    showReport(a, failure);
}

// The common end (E1 to E6), run on every path by the guard of AnalyseEntry.
void finishAnalysis(EntryAnalysis &a, bool exceptionRaised)
{
    RemoveTemporaryRows(a);
    if (!exceptionRaised) {
        // E2: hints are the windows' (each box shows its whole text as its hint).
        // E3: the history line.
        if (int(a.Source) < int(TEntrySource::Examples) && !a.TextAdded)
            WriteHistoryLine(a);
        // E4: a graph window not yet redrawn is redrawn by its own registration step.
    }
    // E5.
    a.Compiled.reset();
    a.HeadFunction.reset();
    a.CommandTable.reset();
    a.ZeroTable.reset();
    a.TableResult.reset();
    a.BuiltTable.reset();
    // E6: the level this analysis raised, and no other.
    a.Busy.release();
    evalState().clearErrors();
    lnState().reset();
    ClearDFTIntCache();
}

} // namespace

int &analysisWindow()
{
    static int window = 0;
    return window;
}

int &graph2DEntryWindow()
{
    static int window = 1;
    return window;
}

int &graph3DEntryWindow()
{
    static int window = 5;
    return window;
}

bool &noWaitWindow()
{
    static bool flag = false;
    return flag;
}

EntryAnalysis::EntryAnalysis() = default;
EntryAnalysis::~EntryAnalysis() = default;

void EntryAnalysis::AppendError(const QString &message)
{
    if (AnalysisError.isEmpty())
        AnalysisError = message;
    else
        AnalysisError += QStringLiteral(", ") + message;
}

bool ReportAnalysisError(EntryAnalysis &a, const QString &message, const TBoolArray &marks,
                         int code)
{
    showReport(a, message);
    redrawEntry(a, marks, false);
    a.ResultCode = code;
    return false;
}

bool ReportHeadError(EntryAnalysis &a, const QString &message)
{
    // The head-token marks are spread over the characters of their texts, plus one for "=".
    TBoolArray chars;
    if (a.HeadFunction) {
        const CFcomposite &h = *a.HeadFunction;
        for (int i = 0; i < h.TokenCount; ++i) {
            const bool m = std::size_t(i) < a.HeadTokenMarks.size() ? a.HeadTokenMarks[i] : true;
            for (int k = 0; k < h.TokenTexts[i].size(); ++k)
                chars.push_back(m);
        }
    }
    chars.push_back(a.HeadTokenMarks.empty() ? true : bool(a.HeadTokenMarks.back()));
    a.CharMarks = chars;
    a.HeadTokenMarks = chars;
    showReport(a, message);
    redrawEntry(a, a.TokenMarks, true);
    a.ResultCode = 200;
    return false;
}

void RemoveTemporaryRows(EntryAnalysis &a)
{
    if (a.TempRows < 1)
        return;
    RemoveLastOperatorRows(a.TempRows);
    a.TempRows = 0;
    BuildOperatorNamesByLength();
}

IEntryEditor *SourceEntryControl(const EntryAnalysis &a)
{
    IAnalysisWindows *w = analysisWindows();
    return w ? w->EntryControl(a.context()) : nullptr;
}

void AnalyseEntry(TEntrySource source, const QString &text)
{
    // Every analysis starts from a window's event. One that an event pumped by the running
    // command would start (the calculator commits x and y when a box the command shows takes
    // the focus) is refused: it would clear the command's error texts and stop flags under it.
    bool &underWay = busyState().EntryAnalysisRunning;
    if (underWay)
        return;
    struct UnderWay {
        bool &flag;
        explicit UnderWay(bool &f) : flag(f) { flag = true; }
        ~UnderWay() { flag = false; }
        UnderWay(const UnderWay &) = delete;
        UnderWay &operator=(const UnderWay &) = delete;
    } running(underWay);
    EntryAnalysis a;
    a.Source = source;
    a.EntryText = text;
    a.Lex.Context = a.context();
    switch (source) {
    case TEntrySource::Graph2D: a.WindowNumber = graph2DEntryWindow() == 2 ? 2 : 1; break;
    case TEntrySource::Calculator:
    case TEntrySource::EditX:
    case TEntrySource::EditY: a.WindowNumber = 3; break;
    case TEntrySource::Examples: a.WindowNumber = 4; break;
    case TEntrySource::Graph3D: a.WindowNumber = graph3DEntryWindow() == 6 ? 6 : 5; break;
    case TEntrySource::None: return;
    }
    analysisWindow() = a.WindowNumber == 1 || a.WindowNumber == 2 ? a.WindowNumber
                       : a.WindowNumber == 5                     ? 4
                       : a.WindowNumber == 6                     ? 5
                                                                 : 3;
    // The line is the command running until it ends: the workspace stays as it is meanwhile, and
    // the wait and progress windows its levels open last as long as it does.
    const ComputationGuard command(ComputationGuard::Nested);
    TAnalysisWatch watch;
    bool exceptionRaised = false;
    QString failure;
    try {
        // Set-up, head and lexing; then the passes; then the stages after compilation.
        if (AnalyseHeadAndLex(a) && RunCompilationPasses(a) && RunTableAndArgumentPasses(a)
            && CheckFormalsReachBody(a))
            runStages(a);
    } catch (const std::bad_alloc &) {
        exceptionRaised = true;
        failure = QStringLiteral("Mémoire disponible insuffisante !");
    } catch (...) {
        exceptionRaised = true;
        failure = QStringLiteral("erreur machine");
    }
    if (exceptionRaised) {
        try {
            reportRaised(a, failure);
        } catch (...) {
            // As below: nothing leaves a window's event handler.
        }
    }
    try {
        finishAnalysis(a, exceptionRaised);
    } catch (...) {
        // The end must not throw out of a window's event handler; what it could not free is
        // freed by the record's destructor.
    }
}

void TEntryAnalyser::AnalyseEntry(TEntrySource source, const QString &text)
{
    jorvane::AnalyseEntry(source, text);
}

} // namespace jorvane
