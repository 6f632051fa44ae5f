/*
 * Pending definitions and functions are cleared before the test and again after it, so leftovers
 * pass neither in nor out. The hint options are copied in SetUp and written back in TearDown,
 * which also removes a modal form runner that a test installed.
 */
#pragma once
// The display commands' fixture: no stored definition or function left, the hints kept.
#include "graph3dfixture.h"
#include "window3dfixture.h"

#include "catalogue/modifyconstantbox.h"
#include "controls/widgets/modalform.h"
#include "language/entry/memorise.h"
#include "language/optable/operatorrename.h"
#include "language/optable/operatorstore.h"
#include "settings/textoptions.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>

namespace jorvane {
namespace {

class DisplayCommands3DTest : public Window3DFixture {
protected:
    void SetUp() override
    {
        Window3DFixture::SetUp();
        ClearPendingDefinitions();
        ViderToutesLesFonctions(true);
        hints = hintOptions();
    }
    void TearDown() override
    {
        setModalFormRunner(nullptr);
        // Assigns through the returned reference, undoing a test's changes.
        hintOptions() = hints;
        ClearPendingDefinitions();
        ViderToutesLesFonctions(true);
        Window3DFixture::TearDown();
    }
    HintOptions hints;
};

} // namespace
} // namespace jorvane
