/*
 * Applies a scalar handler to the leaves of nested tables. The one-table forms all go through
 * MapOneTable, which copies the table and overwrites its leaves in place; MapTableTable walks a
 * working copy of the first table in step with the second. Both call the handler through an
 * ElementCaller, and both consult the shared operator error to decide whether to go on and what to
 * return. The overloads without a handler look it up by identifier first.
 */
#include "operators/tablemap.h"

#include <utility>
#include <vector>

namespace jorvane {

namespace {

const QString &DimensionCountText()
{
    static const QString text =
        QStringLiteral("les deux tableaux doivent avoir le même nombre de dimensions");
    return text;
}

const QString &ShapeText()
{
    static const QString text = QStringLiteral(
        "les deux tableaux doivent avoir les mêmes caractéristiques (même dimension et mêmes "
        "longueurs)");
    return text;
}

// One frame reused for every element: only the argument values change between calls.
struct ElementCaller {
    TOperatorHandlerId id;
    TOperatorProc handler;
    // The frame's argument span views this array, so a value written here is what the next run
    // sees. For the same reason an ElementCaller must not be copied or moved: the span would still
    // point into the old object.
    TComplexData args[2];
    TOperatorCall call;

    ElementCaller(TOperatorHandlerId id_, TOperatorProc handler_, int argCount)
        : id(id_), handler(handler_), call(id_, std::span<const TComplexData>(args, size_t(argCount)))
    {
    }

    // Calls the handler; true (and the value in V) when no OperatorError was reported.
    bool run(TComplexData &v)
    {
        // Without a handler the call goes through the identifier, which leaves the reporting of an
        // unavailable operator to InvokeOperatorHandler.
        if (handler)
            handler(call);
        else
            InvokeOperatorHandler(id, call);
        // Tested before the assignment, so the element on which the handler failed keeps its
        // value.
        if (OperatorErrorSet())
            return false;
        v = call.Result;
        return true;
    }
};

// Depth first, children in index order, without recursion (tables may be deep).
template <class F>
void ForEachLeaf(TDynVarArray &root, F &&visit)
{
    // Each entry pairs a node with the index of its next child to visit. For [[a;b];[c]] the
    // leaves come as a, b, c.
    std::vector<std::pair<TDynVarArray *, int>> stack;
    stack.emplace_back(&root, 0);
    while (!stack.empty()) {
        auto &[node, next] = stack.back();
        if (node->Count() == 0) {
            stack.pop_back();
            if (!visit(*node))
                return;
            continue;
        }
        if (next >= node->Count()) {
            stack.pop_back();
            continue;
        }
        // The index must advance before the push: emplace_back may move the stack's storage, after
        // which node and next can no longer be used.
        TDynVarArray *child = node->GetChild(next++);
        stack.emplace_back(child, 0);
    }
}

// Shared walk of the one-table forms: SLOT is the argument position the element takes.
std::unique_ptr<TDynVarArray> MapOneTable(TOperatorHandlerId id, TOperatorProc handler,
                                          const TDynVarArray &t, int argCount, int slot,
                                          const TComplexData &s)
{
    auto result = std::make_unique<TDynVarArray>();
    // A table without children gives a fresh empty table, and the handler is not called.
    if (t.Count() == 0)
        return result;
    *result = t;
    // An error already pending returns the plain copy before any element is computed.
    if (OperatorErrorSet())
        return result;
    ElementCaller caller(id, handler, argCount);
    // The scalar takes the position the element leaves free: slot 1 puts it in args[0], slot 0 in
    // args[1]. It is written once and stays for the whole walk.
    if (argCount == 2)
        caller.args[1 - slot] = s;
    ForEachLeaf(*result, [&](TDynVarArray &leaf) {
        // The argument is a copy of the leaf, so run can write its result back into that same
        // leaf.
        caller.args[slot] = leaf.Value;
        return caller.run(leaf.Value);
    });
    // On an error the caller gets the table as it came (the evaluator drops it anyway).
    if (OperatorErrorSet())
        *result = t;
    return result;
}

} // namespace

std::unique_ptr<TDynVarArray> MapTableUnary(TOperatorHandlerId id, TOperatorProc handler,
                                            const TDynVarArray &t)
{
    return MapOneTable(id, handler, t, 1, 0, ComplexZero);
}

std::unique_ptr<TDynVarArray> MapScalarTable(TOperatorHandlerId id, TOperatorProc handler,
                                             const TComplexData &s, const TDynVarArray &t)
{
    return MapOneTable(id, handler, t, 2, 1, s);
}

std::unique_ptr<TDynVarArray> MapTableScalar(TOperatorHandlerId id, TOperatorProc handler,
                                             const TDynVarArray &t, const TComplexData &s)
{
    return MapOneTable(id, handler, t, 2, 0, s);
}

std::unique_ptr<TDynVarArray> MapTableTable(TOperatorHandlerId id, TOperatorProc handler,
                                            const TDynVarArray &t1, const TDynVarArray &t2)
{
    auto result = std::make_unique<TDynVarArray>();
    if (t1.Count() == 0 || t2.Count() == 0)
        return result;
    // Compared before the walk, so tables of different depth are refused without calling the
    // handler.
    if (t1.Depth() != t2.Depth()) {
        evalState().ErrorText = DimensionCountText();
        return result;
    }
    if (OperatorErrorSet())
        return result;
    // The work is done on this copy, so the result stays empty until the whole walk has succeeded.
    TDynVarArray w(t1);
    ElementCaller caller(id, handler, 2);
    // W is a copy of T1, so each W leaf still holds its T1 element when it is reached.
    std::vector<std::pair<TDynVarArray *, const TDynVarArray *>> stack;
    stack.emplace_back(&w, &t2);
    while (!stack.empty() && !OperatorErrorSet()) {
        // Taken by value because the entry is popped on the next line.
        auto [node, other] = stack.back();
        stack.pop_back();
        // Checked node by node during the walk, so elements before the mismatch may already have
        // been computed; they are dropped with W. For [1;2] and [10;20;30] the roots differ, 2
        // against 3, and nothing is computed.
        if (node->Count() != other->Count()) {
            evalState().ErrorText = ShapeText();
            break;
        }
        if (node->Count() == 0) {
            caller.args[0] = node->Value;
            caller.args[1] = other->Value;
            if (!caller.run(node->Value))
                break;
            continue;
        }
        // Pushed in reverse so that child 0 is visited first.
        for (int i = node->Count() - 1; i >= 0; --i)
            stack.emplace_back(node->GetChild(i), other->GetChild(i));
    }
    if (!OperatorErrorSet())
        *result = std::move(w);
    return result;
}

std::unique_ptr<TDynVarArray> MapTableUnary(TOperatorHandlerId id, const TDynVarArray &t)
{
    // The lookup happens once here and not for each element.
    return MapTableUnary(id, RegisteredOperatorHandler(id), t);
}

std::unique_ptr<TDynVarArray> MapScalarTable(TOperatorHandlerId id, const TComplexData &s,
                                             const TDynVarArray &t)
{
    return MapScalarTable(id, RegisteredOperatorHandler(id), s, t);
}

std::unique_ptr<TDynVarArray> MapTableScalar(TOperatorHandlerId id, const TDynVarArray &t,
                                             const TComplexData &s)
{
    return MapTableScalar(id, RegisteredOperatorHandler(id), t, s);
}

std::unique_ptr<TDynVarArray> MapTableTable(TOperatorHandlerId id, const TDynVarArray &t1,
                                            const TDynVarArray &t2)
{
    return MapTableTable(id, RegisteredOperatorHandler(id), t1, t2);
}

} // namespace jorvane
