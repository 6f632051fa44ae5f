#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QtEndian>

#include <bit>

#include "startfixture.h"
#include "calculator/startup/startingform.h"
#include "calculator/main/tform1.h"
#include "catalogue/operatorpads.h"
#include "documents/graphparam.h"
#include "graph2d/window/tfgraphiques.h"
#include "platform/settingsstore.h"

using namespace jorvane;

namespace {

class GraphSettingsAtStart : public StartFixture {};

QByteArray binary(double v)
{
    const uint64_t bits = qToLittleEndian(std::bit_cast<uint64_t>(v));
    return QByteArray(reinterpret_cast<const char *>(&bits), 8);
}

} // namespace

// The kept settings reach the records before the 2D window is made from them, and the window's
// state at quitting is what is kept, only while the option is on.
TEST_F(GraphSettingsAtStart, KeptSettingsAreReadBeforeThe2DWindowAndWrittenFromItOnQuit)
{
    const struct {
        bool kept;
        int shownThickness;    // in the 2D window after start
        float cameraScale;     // of the 3D record after start
        int storedThickness;   // in the settings after quitting
        bool storedBackground; // BKG_BKG in the settings after quitting
    } cases[] = {{true, 5, 2.5f, 3, false}, {false, 1, 1.0f, 5, true}};
    for (const auto &c : cases) {
        options().reset();
        {
            SettingsStore s;
            s.WriteBool(QStringLiteral("ConfOptions"), QStringLiteral("BNOTFIRSTRUN"), true);
            s.WriteBool(QStringLiteral("ConfOptions"), QStringLiteral("BSAVEGRAPHPARAM"), c.kept);
            s.WriteInteger(QStringLiteral("Graph/Main"), QStringLiteral("AxeXThickness"), 5);
            s.WriteBool(QStringLiteral("Graph/Main"), QStringLiteral("BKG_BKG"), true);
            s.WriteBinary(QStringLiteral("Graph3D/Main3D/Params3D"), QStringLiteral("CameraScale"),
                          binary(2.5));
        }
        DestroyPads();
        delete FGraphiques(); // a window of an earlier start would be kept
        TFStartingForm form({}, nullptr);
        run(form);
        TFGraphiques *graph = FGraphiques();
        ASSERT_NE(graph, nullptr);
        EXPECT_EQ(graph->Core.Graph.AxeXThickness, c.shownThickness) << c.kept;
        EXPECT_EQ(graphParams().GraphParam3D.CameraScale, c.cameraScale) << c.kept;
        // Changed in the window, not yet in its record; the window holds no graph background.
        graph->Core.Graph.AxeXThickness = 3;
        dialogs.Answer = mrYes;
        ASSERT_TRUE(form.Calculator->close());
        SettingsStore s;
        EXPECT_EQ(s.ReadInteger(QStringLiteral("Graph/Main"), QStringLiteral("AxeXThickness"), -1),
                  c.storedThickness)
            << c.kept;
        EXPECT_EQ(s.ReadBool(QStringLiteral("Graph/Main"), QStringLiteral("BKG_BKG"), !c.storedBackground),
                  c.storedBackground)
            << c.kept;
        delete graph;
    }
}
