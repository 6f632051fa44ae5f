// Registration of graph functions, the graph entry lists and the redraw: a line confirmed in a
// graph window becomes (a copy of) one of the window's functions, its text goes into the
// window's entry list, and the window is drawn again.
#include "language/entry/entryanalysis.h"

#include "common/program/dialogs.h"
#include "language/compiled/cfcomposite.h"
#include "language/hosts/graphhost.h"

#include <algorithm>
#include <new>

namespace jorvane {

namespace {

bool is3DWindowNumber(int n)
{
    return n == gwMain3D || n == gwClone3D;
}

// The value of analysisWindow() that designates graph window N.
int analysisWindowOf(int n)
{
    switch (n) {
    case gwMain2D: return 1;
    case gwClone2D: return 2;
    case gwMain3D: return 4;
    case gwClone3D: return 5;
    default: return -1;
    }
}

QString memoryMessage(bool is3D)
{
    return is3D ? QStringLiteral("Mémoire insuffisante !\rEffacement des fonctions créées en "
                                 "mémoire pour le graphique 3D.")
                : QStringLiteral("Mémoire insuffisante !\rEffacement des fonctions créées en "
                                 "mémoire pour le graphique 2D.");
}

// The text of the entry box once the analysis has rewritten it: the head and "=", then the
// tokens' texts.
QString entryBoxText(const EntryAnalysis &a)
{
    return a.Head.isEmpty() ? a.ExpressionText : a.Head + QStringLiteral("=") + a.ExpressionText;
}

CFcompositePtr copyOf(const CFcomposite &source, IGraphWindow &w)
{
    CFcompositePtr f(new CFcomposite(w.FunctionOwner()));
    f->Assign(&source);
    return f;
}

// Removes the position number `value` from the order and closes the gap it leaves.
void removeFromOrder(std::vector<int> &order, int value)
{
    const auto it = std::find(order.begin(), order.end(), value);
    if (it != order.end())
        order.erase(it);
    for (int &v : order)
        if (v > value)
            --v;
}

// The surface of the newest function (3D). A data surface that refuses its data takes its
// function with it; the window says why.
bool makeLastHeightField(IGraphWindow &w, TGraphFunctionList &l)
{
    if (!w.Is3D() || l.Functions.empty())
        return true;
    const int last = l.FunctionCount() - 1;
    if (w.MakeHeightField(last))
        return true;
    l.Functions.pop_back();
    removeFromOrder(l.FunctionOrder, last);
    w.SetAnalysisState(0);
    w.LabelErreurHasNewText(QStringLiteral("Point_Hist3D: argument non valide, abandon"));
    return false;
}

// The window keeps the new function alone.
bool keepAlone(const CFcomposite &compiled, IGraphWindow &w, TGraphFunctionList &l)
{
    l.Functions.clear();
    l.FunctionOrder.clear();
    if (w.Is3D())
        w.RemoveAllHeightFields();
    l.Functions.push_back(copyOf(compiled, w));
    l.FunctionOrder.push_back(0);
    return makeLastHeightField(w, l);
}

} // namespace

void RegisterGraphFunction(EntryAnalysis &a)
{
    a.FunctionRegistered = false;
    if (a.TextAdded || a.EntryHasCommand || !a.Compiled)
        return;
    IGraphWindow *w = graphWindow(a.WindowNumber);
    if (!w)
        return;
    TGraphFunctionList &l = w->FunctionList();
    const CFcomposite &compiled = *a.Compiled;
    if (l.AddFunctions) {
        try {
            l.Functions.push_back(copyOf(compiled, *w));
            l.FunctionOrder.push_back(l.FunctionCount() - 1);
            a.FunctionRegistered = makeLastHeightField(*w, l);
        } catch (const std::bad_alloc &) {
            ShowMessageReset(memoryMessage(w->Is3D()));
            a.FunctionRegistered = keepAlone(compiled, *w, l);
        }
        return;
    }
    // Replace mode: the samples of a function that goes away are forgotten.
    if (!w->Is3D() && l.FunctionCount() == 1 && !l.Functions.front()->IsSameFunction(&compiled))
        w->ClearSampleCacheKey(l.Functions.front()->GetExpressionText());
    try {
        a.FunctionRegistered = keepAlone(compiled, *w, l);
    } catch (const std::bad_alloc &) {
        ShowMessageReset(memoryMessage(w->Is3D()));
        a.FunctionRegistered = keepAlone(compiled, *w, l);
    }
}

void StoreGraphEntry(EntryAnalysis &a)
{
    const int n = a.WindowNumber;
    IGraphWindow *w = graphWindow(n);
    const TGraphEntryList list = GraphEntryList(n);
    QStringList *entries = list.Texts;
    int *index = list.Index;
    if (!w || !entries || !index)
        return;
    TGraphFunctionList &l = w->FunctionList();
    const bool is3D = w->Is3D() || is3DWindowNumber(n);

    // A function equal to an earlier one is not drawn twice: the earlier one moves up to be
    // drawn last and the new copy goes.
    a.Duplicate = false;
    if (a.FunctionRegistered && l.FunctionCount() >= 2) {
        const int last = l.FunctionCount() - 1;
        for (int k = 0; k < last; ++k) {
            if (!l.Functions[std::size_t(last)]->IsSameFunction(l.Functions[std::size_t(k)].get()))
                continue;
            a.Duplicate = true;
            for (int j = k; j < last - 1; ++j) {
                std::swap(l.Functions[std::size_t(j)], l.Functions[std::size_t(j + 1)]);
                if (is3D)
                    w->ExchangeHeightFields(j, j + 1);
            }
            removeFromOrder(l.FunctionOrder, k);
            if (is3D)
                w->RemoveHeightField(last);
            l.Functions.pop_back();
            break;
        }
    }
    // The function the entry draws: the new one, or the earlier copy that moved last.
    int entryFunction = a.FunctionRegistered ? l.FunctionCount() - 1 : -1;
    // Re-entering a stored entry is never a duplicate.
    if (*index >= 0 && *index < entries->size())
        a.Duplicate = false;
    if (!a.Duplicate) {
        if (!is3D)
            w->ClearSampleCacheKey(a.Compiled ? a.Compiled->GetExpressionText() : a.ExpressionText);
        else if (a.FunctionRegistered && !l.Functions.empty())
            l.Functions.back()->SetToRecompute(true);
    }

    if (analysisWindow() == analysisWindowOf(n) && !a.Duplicate) {
        a.ReplacedDrawn = false;
        a.EntryIndex = *index;
        // The whole line is kept: shortening a long line is the display's business, and a cut
        // line could not be analysed again.
        const QString text = entryBoxText(a);
        bool appended = false;
        const auto store = [&] {
            if (*index >= 0 && *index < entries->size()) {
                (*entries)[*index] = text;
                appended = false;
            } else {
                entries->append(text);
                *index = int(entries->size()) - 1;
                a.EntryIndex = *index;
                appended = true;
                if (entries->size() == *index + 1)
                    ++*index;
            }
        };
        try {
            store();
        } catch (const std::bad_alloc &) {
            if (!entries->isEmpty())
                entries->removeFirst();
            --*index;
            store();
        }
        if (appended) {
            w->EntryAppended();
        } else if (l.AddFunctions && l.FunctionCount() >= 2 && !a.EntryHasCommand
                   && a.FunctionRegistered) {
            // The entry drew a function already: that function takes the new definition.
            const int last = l.FunctionCount() - 1;
            const int k = l.IsThisIndiceADrawnFunction(a.EntryIndex);
            if (k >= 0 && k < last) {
                l.Functions[std::size_t(k)]->CopyTokens(l.Functions[std::size_t(last)].get());
                if (is3D) {
                    w->TabHeightFieldAssign(k, last);
                    w->RemoveHeightField(last);
                }
                l.Functions.pop_back();
                removeFromOrder(l.FunctionOrder, last);
                a.ReplacedDrawn = true;
                entryFunction = k;
            }
        }
        if (!a.ReplacedDrawn && !a.EntryHasCommand && a.FunctionRegistered) {
            const std::pair<int, int> pair(a.EntryIndex, l.FunctionCount() - 1);
            if (l.AddFunctions)
                l.EntryFunctionPairs.push_back(pair);
            else
                l.EntryFunctionPairs = {pair};
        }
        w->UpdateCursorAndBlockPos(true);
        w->EntryCommandsAfterStore();
    }

    // The redraw.
    if (!is3D)
        w->CommitDomainEdits();
    // Annotations go with the function they were drawn for; a command line replaces none.
    if (!l.AddFunctions && !a.EntryHasCommand)
        w->DropUnkeptObjects();
    noWaitWindow() = true;
    if (!a.EntryHasCommand && entryFunction >= 0)
        w->EntryFunctionStored(entryFunction);
    if (!a.EntryHasCommand && !busyState().DocumentLoading)
        w->Redraw();
    a.AlreadyRedrawn = true;
    w->RebuildFunctionMenus();
}

} // namespace jorvane
