#pragma once
// The document workspace of a work without windows (the analysis driver, tests, benchmarks):
// the calculator state and the options as the calculator's workspace keeps them, and the main
// 2D window's share written empty (the default graph parameters, no object, no function) and
// read into no window.
#include "graphwidgets/documents/calculatorworkspace.h"

namespace jorvane {

class THeadlessDocumentWorkspace : public TCalculatorDocumentWorkspace {
public:
    // Only the main 2D window, hidden.
    TWindowPresence WindowPresence(TDocumentWindow window) const override;
    void WriteWindowShare(TDocumentWindow window, BinaryWriter &f,
                          const QString &fileName) override;
    // The main 2D window's share read whole and checked, then dropped; any other window fails.
    PendingSectionPtr ReadWindowShare(TDocumentWindow window, BinaryReader &f,
                                      const QString &fileName, const QString &version) override;
};

} // namespace jorvane
