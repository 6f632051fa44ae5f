/*
 * Holds the shared entry colours, the calculator's x and y values and the choice of windows that
 * analysis reports go to. An installed window layer comes first; failing that, an adapter is built
 * over the calculator while it exists.
 */
#include "language/hosts/entryeditor.h"

#include "language/hosts/calculatorwindows.h"

#include <memory>

namespace jorvane {

namespace {
IAnalysisWindows *windowsHost = nullptr;
}

EntryColours &entryColours()
{
    static EntryColours colours;
    return colours;
}

CalculatorPanels &calculatorPanels()
{
    static CalculatorPanels panels;
    return panels;
}

IAnalysisWindows *analysisWindows()
{
    if (windowsHost)
        return windowsHost;
    // Without another window layer the calculator, when it exists, serves its own contexts.
    static ICalculatorHost *adaptedHost = nullptr;
    static std::unique_ptr<TCalculatorAnalysisWindows> adapter;
    ICalculatorHost *host = calculatorHost();
    // The adapter is rebuilt only when the host pointer changes, so the writers it owns survive
    // repeated calls; a null host drops it.
    if (host != adaptedHost) {
        adaptedHost = host;
        adapter = host ? std::make_unique<TCalculatorAnalysisWindows>(*host) : nullptr;
    }
    return adapter.get();
}

void setAnalysisWindows(IAnalysisWindows *windows)
{
    windowsHost = windows;
}

IAnalysisWindows *installedAnalysisWindows()
{
    return windowsHost;
}

bool AnalysisWindowsInstalled(const IAnalysisWindows *windows)
{
    int links = 0;
    // The bound ends the walk even if the chain loops back on itself.
    for (const IAnalysisWindows *w = windowsHost; w && links < 64; w = w->NextAnalysisWindows(), ++links)
        if (w == windows)
            return true;
    return false;
}

} // namespace jorvane
