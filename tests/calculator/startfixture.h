#pragma once
// What the tests that run the program's start-up share: the start run to its end, and
// afterwards what a start leaves behind removed (the 2D window, the 3D window's link, the
// opened work and its operators, the document and file hosts), so that no later test finds it
// or depends on it.
#include "windowfixture.h"

#include "app/programstartup.h"

#include <QApplication>
#include <QElapsedTimer>

#include "calculator/startingform.h"
#include "documents/documentcommands.h"
#include "graph2d/window/tfgraphiques.h"
#include "language/entry/entryanalysis.h"
#include "language/entry/memorise.h"
#include "language/optable/operatormemory.h"
#include "language/optable/operatorstore.h"
#include "operators/tablehost.h"

// Shows the starting form and lets its timer run start-up; true once start-up is over.
inline bool RunStartingForm(jorvane::TFStartingForm &form)
{
    form.show();
    QElapsedTimer t;
    t.start();
    while (!form.StartUpDone && t.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    return form.StartUpDone;
}

// The program's start-up as main runs it; then the test's own dialogs answer for the user.
inline void InstallProgramHostsFor(jorvane::IDialogs &fake)
{
    jorvane::InstallProgramHosts();
    jorvane::setDialogs(&fake);
}

class StartFixture : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        InstallProgramHostsFor(dialogs);
    }
    void TearDown() override
    {
        using namespace jorvane;
        delete FGraphiques();
        ViderToutesLesFonctions(true);
        ClearPendingDefinitions();
        entryLists().reset();
        documentState().reset();
        ResetProgramHosts();
        WindowFixture::TearDown();
    }
    void run(jorvane::TFStartingForm &form) { ASSERT_TRUE(RunStartingForm(form)); }
};
