#pragma once
// What a layer of graph windows (the 2D windows, the 3D windows) puts in the analysis's chains:
// its graph host answers for the layer's window numbers and hands the others to the host
// installed before it; its reports take the layer's context and hand the others to the layer
// installed before it, or to the calculator. Each layer joins each chain once.
#include "language/hosts/calculatorwindows.h"
#include "language/hosts/graphhost.h"

#include <functional>
#include <memory>

namespace jorvane {

class TLayerGraphHost final : public IGraphHost {
public:
    // window(clone): the layer's main window or its clone; nullptr when it does not exist.
    TLayerGraphHost(int mainNumber, int cloneNumber, std::function<IGraphWindow *(bool clone)> window);
    IGraphWindow *GraphWindow(int windowNumber) override;
    IGraphHost *NextGraphHost() const override { return previous_; }
    void Install();

private:
    int main_, clone_;
    std::function<IGraphWindow *(bool)> window_;
    IGraphHost *previous_ = nullptr;
};

// The window whose entry is being analysed in the layer's context.
struct TLayerEntryWindow {
    IRichEditor *Entry = nullptr;
    IGraphWindow *Window = nullptr;
    IFunctionOwner *Owner = nullptr;
};

class TLayerAnalysisWindows final : public IAnalysisWindows {
public:
    // current(): the layer's window analysed now (all nullptr when there is none).
    // eraseCurrent(n): erases the current entry of the layer's window n and says true, false
    // for a number that is not the layer's (none: the layer erases nothing itself).
    TLayerAnalysisWindows(int context, std::function<TLayerEntryWindow()> current,
                          std::function<bool(int windowNumber)> eraseCurrent = {});
    IAnalysisWindows *NextAnalysisWindows() const override { return previous_; }
    IEntryEditor *EntryControl(int context) override;
    IEntryEditor *ResultBox(int context) override;
    void SetAnalysisState(int context, int state) override;
    void LabelErreurHasNewText(int context, const QString &text) override;
    void TBItemEffacerEntreeCoursClick(int windowNumber) override;
    IFunctionOwner *FunctionOwner(int context) override;
    void Install();

private:
    // The layer installed before, or the calculator.
    IAnalysisWindows *next();
    int context_;
    std::function<TLayerEntryWindow()> current_;
    std::function<bool(int)> eraseCurrent_;
    IAnalysisWindows *previous_ = nullptr;
    std::unique_ptr<TRichEditorEntry> entry_;
    ICalculatorHost *host_ = nullptr;
    std::unique_ptr<TCalculatorAnalysisWindows> calc_;
};

} // namespace jorvane
