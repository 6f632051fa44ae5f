#pragma once
// The calculator's work emptied as a new work leaves it, before a document's calculator share is
// read into it.
#include "documents/headlesscalculatorstate.h"
#include "language/hosts/analysishost.h"
#include "language/hosts/headlesscalculator.h"
#include "language/optable/operatorstore.h"
#include "values/complexdata.h"

#include <gtest/gtest.h>

namespace jorvane {

// No stored operator, empty lists and history, empty entries and boxes, no last result.
inline void EmptyCalculatorWork(THeadlessCalculator &calc, THeadlessCalculatorState &host)
{
    ASSERT_TRUE(ViderToutesLesFonctions(true));
    entryLists().reset();
    calc.HistoryLines.clear();
    calc.RichEditExpression().Clear();
    calc.Edit3().Clear();
    calc.SetPanelX(TComplexData());
    calc.SetPanelY(TComplexData());
    host.ShowLastResult({}, {}, {});
}

} // namespace jorvane
