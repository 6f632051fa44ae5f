/*
 * Hands out one shared set of colours and panels, each built on first call.
 */
#include "language/entryeditor.h"

namespace jorvane {

namespace {
// Null until setAnalysisWindows runs; never deleted here.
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
    return windowsHost;
}

void setAnalysisWindows(IAnalysisWindows *windows)
{
    windowsHost = windows;
}

} // namespace jorvane
