#pragma once
// The language set up once, fresh parameter records, and the document-modified signals counted.
#include "common/program/dialogs.h"
#include "common/program/progresshost.h"
#include "documents/graphparam.h"
#include "language/compiled/cfcompositehost.h"
#include "language/engine/evaluator.h"
#include "language/engine/languagesetup.h"
#include "operators/plottingstate.h"
#include "settings/textoptions.h"
#include "values/evalstate.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace jorvane {

// One application object for the whole program: the font list needs one, and the video
// dialogs tested in the same program need it to be a widgets one.
inline QApplication &graph3dTestApplication()
{
    static int argc = 1;
    static char name[] = "test_graph3d";
    static char *argv[] = {name, nullptr};
    // Never destroyed: tearing Qt down among the other statics at exit crashes.
    static QApplication *app = new QApplication(argc, argv);
    return *app;
}

// The silent dialogs, keeping the number of the last silenceable one.
struct NumberedDialogs final : SilentDialogs {
    int LastId = -1;
    int MessageDlgDSA(int id, const QString &text, const QString &caption, TMsgDlgType type,
                      int buttons) override
    {
        LastId = id;
        return SilentDialogs::MessageDlgDSA(id, text, caption, type, buttons);
    }
};

// The entry's typing aids open pop-ups that run their own loops: off unless a test wants them.
inline void TypingAidsOff()
{
    hintOptions().reset();
    hintOptions().BOPLISTHINT = false;
    hintOptions().BOPARGHINT = false;
    hintOptions().BOPHINT = false;
}

struct ModifiedCounter final : ICFcompositeHost {
    int Count = 0;
    void SetDocumentModified() override { ++Count; }
};

class Graph3DTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        graph3dTestApplication();
        SetUpLanguage();
    }
    void SetUp() override
    {
        graphParams().reset();
        graphParams().Initialize(GraphFontDefault(true));
        evalState().reset();
        evaluatorState().reset();
        plottingState().reset();
        stopFlags().reset();
        busyState().reset();
        SetCFcompositeHost(&modified);
        setDialogs(&dialogs);
        TypingAidsOff();
    }
    void TearDown() override
    {
        SetCFcompositeHost(nullptr);
        setDialogs(nullptr);
        graphParams().reset();
        plottingState().reset();
        ClearReductionPlans();
    }
    ModifiedCounter modified;
    NumberedDialogs dialogs;
};

} // namespace jorvane
