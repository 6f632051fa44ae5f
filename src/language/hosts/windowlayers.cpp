/*
 * Links a layer of graph windows into two global chains, one that finds windows by number and one
 * that carries the analysis's reports. Each link answers for its own numbers or context and passes
 * the rest to the link installed before it. At the end of the report chain stands an adapter
 * around the current calculator host, built on demand.
 */
#include "language/hosts/windowlayers.h"

namespace jorvane {

TLayerGraphHost::TLayerGraphHost(int mainNumber, int cloneNumber,
                                 std::function<IGraphWindow *(bool clone)> window)
    : main_(mainNumber), clone_(cloneNumber), window_(std::move(window))
{
}

IGraphWindow *TLayerGraphHost::GraphWindow(int n)
{
    if (n == main_ || n == clone_)
        return window_(n == clone_);
    return previous_ ? previous_->GraphWindow(n) : nullptr;
}

void TLayerGraphHost::Install()
{
    // Another layer may stand before this one: a second installation would make a loop.
    if (GraphHostInstalled(this))
        return;
    previous_ = graphHost();
    setGraphHost(this);
}

TLayerAnalysisWindows::TLayerAnalysisWindows(int context, std::function<TLayerEntryWindow()> current,
                                             std::function<bool(int)> eraseCurrent)
    : context_(context), current_(std::move(current)), eraseCurrent_(std::move(eraseCurrent))
{
}

void TLayerAnalysisWindows::Install()
{
    // Installing twice could make previous_ lead back to this object, and a forwarded call would
    // then never end.
    if (AnalysisWindowsInstalled(this))
        return;
    previous_ = installedAnalysisWindows();
    setAnalysisWindows(this);
}

IAnalysisWindows *TLayerAnalysisWindows::next()
{
    if (previous_)
        return previous_;
    ICalculatorHost *h = calculatorHost();
    // The adapter is bound to one host, so it is rebuilt when the installed host changes and
    // dropped when there is none. A pointer obtained from it earlier does not outlive that change.
    if (h != host_) {
        host_ = h;
        calc_ = h ? std::make_unique<TCalculatorAnalysisWindows>(*h) : nullptr;
    }
    return calc_.get();
}

IEntryEditor *TLayerAnalysisWindows::EntryControl(int context)
{
    if (context != context_) {
        IAnalysisWindows *n = next();
        return n ? n->EntryControl(context) : nullptr;
    }
    IRichEditor *edit = current_().Entry;
    if (!edit)
        return nullptr;
    // The new adapter replaces the last one, so an entry control returned earlier for this context
    // is no longer valid.
    entry_ = std::make_unique<TRichEditorEntry>(*edit, TEntryLook());
    return entry_.get();
}

IEntryEditor *TLayerAnalysisWindows::ResultBox(int context)
{
    // Forwarded even for the layer's own context, as the layer has no result box itself.
    IAnalysisWindows *n = next();
    return n ? n->ResultBox(context) : nullptr;
}

void TLayerAnalysisWindows::SetAnalysisState(int context, int state)
{
    if (context == context_) {
        if (IGraphWindow *w = current_().Window)
            w->SetAnalysisState(state);
    } else if (IAnalysisWindows *n = next()) {
        n->SetAnalysisState(context, state);
    }
}

void TLayerAnalysisWindows::LabelErreurHasNewText(int context, const QString &text)
{
    if (context == context_) {
        if (IGraphWindow *w = current_().Window)
            w->LabelErreurHasNewText(text);
    } else if (IAnalysisWindows *n = next()) {
        n->LabelErreurHasNewText(context, text);
    }
}

void TLayerAnalysisWindows::TBItemEffacerEntreeCoursClick(int windowNumber)
{
    // The first test matters because calling an empty std::function throws.
    if (eraseCurrent_ && eraseCurrent_(windowNumber))
        return;
    if (IAnalysisWindows *n = next())
        n->TBItemEffacerEntreeCoursClick(windowNumber);
}

IFunctionOwner *TLayerAnalysisWindows::FunctionOwner(int context)
{
    if (context == context_)
        return current_().Owner;
    IAnalysisWindows *n = next();
    return n ? n->FunctionOwner(context) : nullptr;
}

} // namespace jorvane
