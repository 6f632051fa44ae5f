#pragma once
// A calculator without a window over freshly built operator tables, for the tests that enter
// lines end to end.
#include "testhelpers.h"
#include "common/program/dialogs.h"
#include "common/program/options.h"
#include "language/engine/commondecl.h"
#include "language/hosts/entryeditor.h"
#include "language/engine/evaluator.h"
#include "language/hosts/headlesscalculator.h"
#include "language/optable/helptables.h"
#include "language/engine/languagesetup.h"
#include "language/entry/memorise.h"
#include "language/optable/operatortable.h"
#include "values/complexfunctions.h"
#include "values/evalstate.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>


namespace jorvane {

class CalculatorLineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setDialogs(&dialogs);
        freshLanguage();
        evalState().reset();
        lnState().reset();
        evaluatorState().reset();
        entryLists().reset();
        calculatorPanels().reset();
        busyState().reset();
        options() = ConfOptions();
        ClearPendingDefinitions();
        calc = std::make_unique<THeadlessCalculator>();
    }
    void TearDown() override
    {
        calc.reset();
        ClearPendingDefinitions();
        ClearReductionPlans();
        // What was memorised goes, so that later suites find the built-in table.
        freshLanguage();
        evalState().reset();
        options() = ConfOptions();
        busyState().reset();
        setDialogs(nullptr);
    }
    static void freshLanguage()
    {
        sharedDeclarations().reset();
        helpLists().reset();
        operatorTable().reset();
        definitionStore().reset();
        SetUpLanguage();
    }
    // The result box after entering the line.
    QString enter(const QString &line)
    {
        calc->Enter(line);
        return calc->Edit3().Text();
    }
    // Enters `definingLine` and memorises it under `name` as the memorise button would (the
    // line offers an unnamed definition; the name stands for the head typed before "=").
    TMemoriseResult memoriseAs(const QString &name, const QString &definingLine)
    {
        calc->Enter(definingLine);
        pendingDefinition(3).PendingDefinitionName = name;
        return MemoriseCandidate(3);
    }
    // Enters a definition and stores it: at once, or by the memorise button when it waits for it.
    void store(const char *line)
    {
        const QString text = QString::fromUtf8(line);
        calc->Enter(text);
        if (calc->NamedDefinitionOffered())
            calc->PressMemorise();
        const QString name = text.section(QLatin1Char('='), 0, 0).section(QLatin1Char('('), 0, 0);
        ASSERT_GE(definitionStore().DefinitionHeads.firstIndexOfKey(name), 0) << line;
    }

    SilentDialogs dialogs;
    std::unique_ptr<THeadlessCalculator> calc;
};

} // namespace jorvane
