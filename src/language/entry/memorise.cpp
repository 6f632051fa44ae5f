#include "language/entry/memorise.h"

#include "common/program/dialogs.h"
#include "common/text/numberformat.h"
#include "common/program/options.h"
#include "common/text/texthelpers.h"
#include "language/hosts/analysishost.h"
#include "language/hosts/graphhost.h"
#include "language/compiled/cfcomposite.h"
#include "language/optable/combolist.h"
#include "language/hosts/entryeditor.h"
#include "language/engine/evaluator.h"
#include "language/optable/helptables.h"
#include "language/optable/operatorlisthooks.h"
#include "language/optable/oplookup.h"
#include "language/optable/operatorstore.h"
#include "values/evalstate.h"

#include <QSet>

#include <algorithm>
#include <array>
#include <new>

namespace jorvane {

namespace {

std::array<TPendingDefinition, 6> &offers()
{
    static std::array<TPendingDefinition, 6> list;
    return list;
}

// Every token of a definition and of its nested functions, with the function that holds it.
template <typename Visit> void forEachToken(CFcomposite &f, Visit &&visit, int depth = 0)
{
    if (depth > 40)
        return;
    for (int i = 0; i < f.TokenCount; ++i) {
        visit(f, i);
        if (f.TokenKinds[std::size_t(i)] == ot_CFcomposite) {
            const TTokenPointer p = f.TokenPointers[std::size_t(i)];
            if (CFcomposite *nested = p.Kind == TTokenPointer::tpNested ? f.NestedFunction(p.Index)
                                                                         : nullptr)
                forEachToken(*nested, visit, depth + 1);
        }
    }
}

bool formalKind(TObjetType k)
{
    return k == ot_Variable || k == ot_FormalVariable;
}

bool isGraph3D(int window)
{
    return window == 4 || window == 5;
}

// The prefix of default names for definitions typed in the window.
QString namePrefix(int window)
{
    const ConfOptions &o = options();
    switch (window) {
    case 1:
    case 4: return o.FGenText0;
    case 2:
    case 5: return o.FGenText1;
    default: return o.FGenText2;
    }
}

// The largest n such that the name of a stored head (its brackets and what they hold left out:
// graph1(;) is a function of x and y named graph1) is prefix followed by n.
int lastDefaultNumber(const QString &prefix)
{
    int highest = 0;
    for (const QString &stored : definitionStore().DefinitionHeads) {
        const QString head = StrBeforeChar(stored, QLatin1Char('('));
        if (head.size() <= prefix.size() || !head.startsWith(prefix))
            continue;
        const QString digits = head.mid(prefix.size());
        if (!IsAllDigits(digits))
            continue;
        bool ok = false;
        const int n = digits.toInt(&ok);
        if (ok && n > highest)
            highest = n;
    }
    return highest;
}

// The first letter of a token's text that names a formal variable, or -1.
qsizetype firstVariableLetter(const QString &text)
{
    const TStringArray &names = operatorTable().FormalVariableNames;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (names.contains(QString(text.at(i))))
            return i;
    return -1;
}

// The classification of an offered definition before it is stored.
struct TKinds {
    bool UsesX = false, UsesY = false, HasVariables = false, MarkedFunction = false;
    TFCompositeNature Nature = fnContinuous;
    TComplexData Value = ComplexZero;
    TTableResult Table;
    bool IsTable = false;
};

void classify(CFcomposite &d, int window, bool pendingIsFunction, TKinds &k)
{
    const bool in3D = isGraph3D(window);
    forEachToken(d, [&](CFcomposite &f, int i) {
        const TObjetType kind = f.TokenKinds[std::size_t(i)];
        const TTokenPointer p = f.TokenPointers[std::size_t(i)];
        const QString &text = f.TokenTexts[i];
        if (p.Kind == TTokenPointer::tpCalculatorX || p.Kind == TTokenPointer::tpXMarker ||
            (formalKind(kind) && text == QStringLiteral("x")))
            k.UsesX = true;
        if (in3D && (p.Kind == TTokenPointer::tpYMarker ||
                     (formalKind(kind) && text == QStringLiteral("y"))))
            k.UsesY = true;
        if (formalKind(kind) || p.Kind == TTokenPointer::tpCalculatorX)
            k.HasVariables = true;
        if (kind == ot_FormalVariable)
            k.MarkedFunction = true;
    });
    k.HasVariables = k.HasVariables || k.UsesX || k.UsesY;
    k.MarkedFunction = k.MarkedFunction || pendingIsFunction;
    k.Nature = d.GetNature();
    try {
        Evaluate(d, ComplexZero, ComplexZero, ComplexZero, k.Table, k.Value);
    } catch (const std::bad_alloc &) {
        throw;
    } catch (...) {
        // A definition whose trial evaluation fails is still stored; it has no table value.
        k.Table.reset();
        k.Value = ComplexZero;
    }
    evalState().clearErrors();
    k.IsTable = k.Table && k.Nature != fnDiscret && k.Nature != fnParam2D &&
                k.Nature != fnParam3D;
}

// A table keeps the values its variables have now: each variable becomes a constant. A
// definition marked as a function (a table of its arguments) keeps its formal arguments and
// freezes only the calculator's own x and y.
void freezeVariables(CFcomposite &d, bool markedFunction)
{
    const QString &unit = evalState().ComplexNumberString;
    forEachToken(d, [&](CFcomposite &f, int i) {
        const auto u = std::size_t(i);
        const TObjetType kind = f.TokenKinds[u];
        const TTokenPointer p = f.TokenPointers[u];
        const bool isX = p.Kind == TTokenPointer::tpCalculatorX;
        const bool isY = p.Kind == TTokenPointer::tpCalculatorY;
        if (markedFunction ? (!isX && !isY) || kind == ot_FormalVariable
                           : !isX && !isY && !formalKind(kind) && !p.IsMarker())
            return;
        const CalculatorPanels &panels = calculatorPanels();
        const TComplexData value = isX ? panels.PanelX : isY ? panels.PanelY : ComplexZero;
        QString &text = f.TokenTexts[i];
        const qsizetype at = firstVariableLetter(text);
        const QString shown = QLatin1Char('(') + VariantToEntryText(value, unit) + QLatin1Char(')');
        text = at < 0 ? shown : text.left(at) + shown + text.mid(at + 1);
        f.TokenPointers[u] = f.AddConstant(value);
        f.TokenKinds[u] = ot_Constante;
        f.TokenResults[u] = or_Cons;
    });
}

// In a stored function the calculator's x (and, for a 3D window, y) become the function's own
// variables, so that calling it never reads the calculator's cells.
void bindVariables(CFcomposite &d, bool in3D)
{
    forEachToken(d, [&](CFcomposite &f, int i) {
        const auto u = std::size_t(i);
        TTokenPointer &p = f.TokenPointers[u];
        TObjetType &kind = f.TokenKinds[u];
        const bool isX = p.Kind == TTokenPointer::tpCalculatorX;
        const bool isY = in3D && p.Kind == TTokenPointer::tpCalculatorY;
        if (!isX && !isY)
            return;
        p = isX ? XMarker : YMarker;
        if (kind != ot_FormalVariable)
            kind = ot_Variable;
    });
}

QString argumentHelp(const QString &variable, const QString &name)
{
    return variable + QStringLiteral(": argument entier, réel ou complexe dépendant de la définition de ") +
           name;
}

// The help of a stored function (its argument and short help) and its argument count.
int setFunctionHelp(const CFcomposite &stored, const TKinds &k, const QString &head,
                    const QString &text)
{
    const QString name = StrBeforeChar(head, QLatin1Char('('));
    TintegerArray indices;
    TStringArray formal;
    stored.GetFormalVariables(indices, formal);
    const int m = int(formal.size());
    const auto A = [&name](const char *v) { return argumentHelp(QString::fromLatin1(v), name); };
    QString help;
    if (m == 0 && k.UsesX && !k.UsesY) {
        help = k.Nature == fnParam3D ? A("u") : k.Nature == fnParam2D ? A("t") : A("x");
    } else if (m == 0 && k.UsesX && k.UsesY) {
        help = k.Nature == fnParam3D ? A("u") + QLatin1Char('|') + A("v")
                                     : A("x") + QLatin1Char('|') + A("y");
    } else if (m > 0 || k.UsesX || !k.UsesY) {
        QStringList parts;
        for (const QString &v : formal)
            parts << argumentHelp(v, name);
        help = parts.join(QLatin1Char('|'));
    } else {
        help = k.Nature == fnParam3D ? A("v") : A("y");
    }
    SetOperatorArgHelp(head, help, false);
    SetOperatorShortHelp(head, text, false);
    int count = std::max(m, 1);
    if (k.UsesX && k.UsesY)
        count = std::max(count, 2);
    return count;
}

void reportHistoryTag(const QString &tag, TMemoriseFrom from)
{
    ICalculatorHost *host = calculatorHost();
    if (!host)
        return;
    // The history commands of every window are enabled: the history now holds a line.
    host->EnableHistoryCommands();
    // A definition the running analysis stores at once has its tag added to that analysis's
    // own history line. One stored by the memorise command, named or not, has no analysis
    // running to take it: its tag is a line of its own, under the record of the line that
    // offered it (kept for the next record, it went to an unrelated line or was lost).
    if (from == TMemoriseFrom::Analysis)
        host->SetHistoryNote(tag);
    else
        host->AddHistoryLine(QStringLiteral("\r") + tag);
}

void showStatus(int window)
{
    const QString text = QStringLiteral("mémorisé");
    // A graph window is reached by its number: its offer may be stored long after another
    // window's entry was analysed.
    if (const int n = GraphWindowOfOffer(window)) {
        if (IGraphWindow *g = graphWindow(n)) {
            g->SetAnalysisState(6);
            g->LabelErreurHasNewText(text);
        }
        return;
    }
    if (IAnalysisWindows *w = analysisWindows()) {
        w->SetAnalysisState(acCalculator, 6);
        w->LabelErreurHasNewText(acCalculator, text);
    }
}

// Every operator calling Redefined, directly or through others, uses what it now uses: the
// lists say so as they would once read back from a file, where they are completed from the
// calls. One pass over the store.
void shareUsesWithCallers(const CFcomposite &redefined)
{
    if (redefined.UsedBy.isEmpty())
        return;
    const QSet<QString> callers(redefined.UsedBy.cbegin(), redefined.UsedBy.cend());
    const TStringArray uses = TStringArray{redefined.Name} + redefined.Uses;
    TDefinitionStore &store = definitionStore();
    const int count = std::min(store.DefinitionCount, FCompositeTableSize);
    for (int slot = 1; slot <= count; ++slot)
        if (CFcomposite *d = store.FCompositeTable[std::size_t(slot)].get();
            d && d != &redefined && callers.contains(d->Name))
            d->AddUses(uses);
}

void withdrawOffer(int window)
{
    ShowMemoriseOffer(window, QString());
}

} // namespace

TPendingDefinition &pendingDefinition(int window)
{
    auto &list = offers();
    if (window < 1 || window > 5) {
        list[0].clear();
        return list[0];
    }
    return list[std::size_t(window)];
}

void ClearPendingDefinitions()
{
    for (TPendingDefinition &p : offers())
        p.clear();
}

int GraphWindowOfOffer(int window)
{
    switch (window) {
    case 1: return gwMain2D;
    case 2: return gwClone2D;
    case 4: return gwMain3D;
    case 5: return gwClone3D;
    default: return 0;
    }
}

void ShowMemoriseOffer(int window, const QString &caption)
{
    if (caption.isEmpty())
        pendingDefinition(window).clear();
    if (const int n = GraphWindowOfOffer(window)) {
        if (IGraphWindow *w = graphWindow(n))
            w->SetMemoriseOffer(caption);
    } else if (window == 3) {
        if (ICalculatorHost *host = calculatorHost())
            host->SetMemoriseOffer(caption);
    }
}

TTextWidthFunction &memoriseCaptionMeasure()
{
    static TTextWidthFunction measure = [](const QString &text) { return int(text.size()) * 6; };
    return measure;
}

QString MemoriseCaption(const QString &text)
{
    QString result;
    int width = 0;
    const TTextWidthFunction &measure = memoriseCaptionMeasure();
    FitTextToWidth(text, QStringLiteral(" ?"), QStringLiteral("...?"), MemoriseCaptionWidth,
                   measure ? measure : TTextWidthFunction([](const QString &t) {
                       return int(t.size()) * 6;
                   }),
                   result, width);
    return result;
}

TMemoriseResult MemoriseCandidate(int window, TMemoriseFrom from)
{
    TMemoriseResult r;
    TOperatorTable &t = operatorTable();
    TDefinitionStore &store = definitionStore();
    // 1. The highest codes in use among stored functions and among constants and tables.
    const int Cf = NextUserCode(0) - 1;
    const int Cc = NextUserCode(5) - 1;
    // 2. The offer is taken; a second click finds nothing to store.
    TPendingDefinition offer = std::move(pendingDefinition(window));
    pendingDefinition(window).clear();
    if (!offer.PendingDefinition) {
        withdrawOffer(window);
        return r;
    }
    CFcomposite &d = *offer.PendingDefinition;
    const QString name = offer.PendingDefinitionName;
    // 4. Numbers of the default names (only an unnamed definition takes one).
    const QString prefix = namePrefix(window);
    const int lastNumber = name.isEmpty() ? lastDefaultNumber(prefix) : 0;
    // 5. A name already stored is redefined in its slot.
    int slot = 0;
    const bool redefinition = [&] {
        if (name.isEmpty())
            return false;
        slot = store.DefinitionHeads.lastIndexOfKey(StrBeforeChar(name, QLatin1Char('('))) + 1;
        return slot > 0;
    }();
    if (!redefinition) {
        slot = store.DefinitionCount + 1;
        // 6.
        if (slot > FCompositeTableSize) {
            ShowMessageReset(QStringLiteral("Limite de stockage des opérateurs dépassée !\r\r"
                                            "Si vous souhaitez mémoriser de nouveaux opérateurs, "
                                            "veuillez au préalable\r"
                                            "effacer certains des opérateurs mémorisés."));
            withdrawOffer(window);
            r.Outcome = TMemoriseOutcome::SlotLimit;
            return r;
        }
    }
    try {
        // 7. What the definition is.
        TKinds k;
        classify(d, window, offer.PendingDefinitionIsFunction, k);
        QString definingText = offer.PendingDefinitionText;
        if (k.IsTable) {
            freezeVariables(d, k.MarkedFunction);
            definingText = d.GetExpressionText();
        }
        // 8.
        const QString text = RemoveBlanks(definingText);
        // 9. Functions have codes up to 1000.
        const bool functionKind = k.HasVariables || k.MarkedFunction;
        if (!redefinition && functionKind && Cf + 1 > MaxStoredFunctionCode) {
            ShowMessageReset(QStringLiteral("Limite de stockage des foncions mémorisées dépassé !\r\r"
                                            "Si vous souhaitez mémoriser de nouvelles fonctions, "
                                            "veuillez au préalable\r"
                                            "effacer certaines des fonctions mémorisées."));
            withdrawOffer(window);
            r.Outcome = TMemoriseOutcome::FunctionLimit;
            return r;
        }
        // 10., 11., 12.
        reportHistoryTag(redefinition ? QStringLiteral("[redéfini]") : QStringLiteral("[mémorisé]"),
                         from);
        showStatus(window);
        // 13. The slot's lists; a redefined operator becomes the newest.
        if (!redefinition) {
            store.DefinitionCount = slot;
            const auto n = std::size_t(slot);
            while (store.DefinitionTexts.size() < qsizetype(n))
                store.DefinitionTexts << QString();
            while (store.DefinitionHeads.size() < qsizetype(n))
                store.DefinitionHeads << QString();
            store.DefinitionCreationOrder.resize(std::max(store.DefinitionCreationOrder.size(), n), -1);
            store.DefinitionListOrder.resize(std::max(store.DefinitionListOrder.size(), n), -1);
            store.DefinitionFlags.resize(std::max(store.DefinitionFlags.size(), n), false);
            store.DefinitionFlags[n - 1] = false;
            store.DefinitionListOrder[n - 1] = store.DefinitionCount;
        }
        store.DefinitionCreationOrder[std::size_t(slot - 1)] = store.DefinitionCount;
        CompactCreationOrder();
        // 14. The stored object.
        const bool tableStored = k.IsTable && !k.MarkedFunction && k.Nature != fnDiscret3D;
        CFcompositePtr stored(new CFcomposite());
        stored->Assign(&d);
        if (functionKind && !tableStored)
            bindVariables(*stored, isGraph3D(window));
        // 15. Constants and tables keep their value only.
        int storedClass = 7;
        bool hasVariables = k.HasVariables;
        int dims = 0;
        if (k.Nature != fnDiscret3D && !functionKind && !k.IsTable) {
            CFcompositePtr c(new CFcomposite());
            c->InsertTokenFull(0, c->AddConstant(k.Value), ot_Constante, t.OperandPriority, 0,
                               QStringLiteral("0"), 0, 0, 0, false, 0, or_Cons, -1);
            stored = std::move(c);
            storedClass = 8;
        } else if (tableStored) {
            dims = k.Table->Depth();
            CFcompositePtr c(new CFcomposite());
            c->InsertTokenFull(0, c->AddTable(*k.Table), ot_Tableau, t.OperandPriority, dims,
                               QStringLiteral("0"), 0, 0, 0, false, 0, or_Tab, -1);
            stored = std::move(c);
            storedClass = 9;
            hasVariables = false;
        } else if (!functionKind) {
            storedClass = k.IsTable ? 9 : 8;
            if (k.Table)
                dims = k.Table->Depth();
        }
        // 16.
        store.DefinitionTexts.set(slot - 1, text);
        // 17. The head.
        QString suffix;
        if (hasVariables && storedClass == 7) {
            TintegerArray indices;
            TStringArray formal;
            stored->GetFormalVariables(indices, formal);
            suffix = formal.isEmpty() && k.UsesX && k.UsesY ? QStringLiteral("(;)")
                                                            : QStringLiteral("()");
        }
        QString head;
        if (name.isEmpty())
            head = prefix + FormatInteger(lastNumber + 1) + suffix;
        else if (name.contains(QLatin1Char('(')))
            head = name;
        else
            head = name + suffix;
        store.DefinitionHeads.set(slot - 1, head);
        // 18., 19. Help texts.
        const QString opName = StrBeforeEitherChar(head, QLatin1Char('('), QLatin1Char('['));
        int argCount = 0;
        if (storedClass == 7) {
            argCount = setFunctionHelp(*stored, k, head, text);
        } else if (storedClass == 9) {
            if (k.Table)
                SetOperatorArgHelp(head, IndexRangeHint(GetTableMaxIndices(*k.Table)), false);
            SetOperatorShortHelp(opName + QStringLiteral("[]"), text, false);
        } else {
            SetOperatorShortHelp(head, text, false);
        }
        SortArgHelpNamesByLength();
        SortHelpNamesByLength();
        // 20.
        stored->Name = opName;
        CFcomposite *kept = stored.get();
        // The operators that called the one redefined still call it (its row stays theirs):
        // erasing it stays refused while they are there.
        if (redefinition)
            if (const CFcomposite *previous = store.FCompositeTable[std::size_t(slot)].get())
                CFcomposite::AddUsedBy(kept, previous->UsedBy);
        store.FCompositeTable[std::size_t(slot)] = std::move(stored);
        kept->CollectUses();
        kept->RegisterDependances();
        if (redefinition)
            shareUsesWithCallers(*kept);
        // 21. The operator table.
        TOperatorRowText row;
        row.Name = opName;
        row.Priority = t.OperandPriority;
        row.Kind = 1;
        const QString R = k.IsTable ? QStringLiteral("t") : QStringLiteral("c");
        const int oldRow = redefinition ? SearchOperatorIndex(opName) : -1;
        const int oldClass = oldRow >= 0 ? OperatorClassOfRow(oldRow) : 0;
        if (storedClass == 7) {
            row.Code = oldClass == 7 ? -1 : Cf + 1;
            row.Result = R;
            row.TabArgs = k.IsTable && !k.MarkedFunction && !redefinition ? 1 : 0;
            row.MinArgs = row.MaxArgs = argCount;
        } else if (storedClass == 9) {
            row.Code = oldClass == 8 || oldClass == 9 ? -1 : Cc + 1;
            row.Result = QStringLiteral("t");
            row.TabArgs = 1;
            row.MinArgs = row.MaxArgs = dims;
        } else {
            row.Code = oldClass == 8 || oldClass == 9 ? -1 : Cc + 1;
            row.Result = QStringLiteral("c");
        }
        const TOpFunction handler = TOpFunction::user(slot);
        if (oldRow >= 0) {
            if (oldClass != storedClass)
                store.DefinitionListOrder[std::size_t(slot - 1)] = store.DefinitionCount;
            ReplaceOperatorRow(oldRow, row, handler);
            r.Row = oldRow;
        } else {
            if (row.Code == -1)
                row.Code = storedClass == 7 ? Cf + 1 : Cc + 1;
            r.Row = AppendOperatorRow(row, handler);
        }
        BuildOperatorNamesByLength();
        if (TMyComboList *words = t.OperatorCompletionList.get()) {
            if (!words->Contains(opName))
                words->AddSorted(opName);
            t.CompletionMaxNameLength = std::max(t.CompletionMaxNameLength, int(opName.size()));
        }
        // 22., 23.
        CompactListOrder();
        withdrawOffer(window);
        // 3. The commands that save the stored operators are offered in every window (once
        // the definition is stored: a store that failed may hold none).
        AuMoinsUneFonctionMemorisee();
        r.Outcome = redefinition ? TMemoriseOutcome::Redefined : TMemoriseOutcome::Memorised;
        r.Slot = slot;
        r.Head = head;
        r.StoredClass = storedClass;
        if (IOperatorListHooks *list = operatorListHooks()) {
            if (redefinition)
                list->UpdateItem(r.Row, head);
            else
                list->InsertNewItem(r.Row, head);
        }
        return r;
    } catch (const std::bad_alloc &) {
        if (slot >= 1 && slot <= FCompositeTableSize)
            store.FCompositeTable[std::size_t(slot)].reset();
        if (!redefinition && store.DefinitionCount == slot)
            store.DefinitionCount = slot - 1;
        ShowMessageReset(QStringLiteral("Mémoire disponible insuffisante !"));
        withdrawOffer(window);
        r.Outcome = TMemoriseOutcome::NoMemory;
        return r;
    }
}

} // namespace jorvane
