// "Zoom personnalisé": the percentage typed or stepped in the dialog and the zoom the 2D window
// takes from it, driven offscreen with synthesized keys.
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <functional>

#include "controls/widgets/modalform.h"
#include "graph2d/tools/axesgraph2d.h"
#include "graph2d/plot/graphstate.h"
#include "graphwidgets/tools/zoomperso.h"
#include "graph2dfixture.h"

using namespace jorvane;

namespace {

class ZoomPersoTest : public Graph2DWindowFixture {
protected:
    void SetUp() override
    {
        Graph2DWindowFixture::SetUp();
        window->SetImageSize(401, 301);
        TGraphState2D &g = window->Core.Graph;
        g.RefXMin = -10;
        g.RefXMax = 10;
        g.RefYMin = -5;
        g.RefYMax = 5;
        g.ShowReferenceDomain();
        window->Redraw();
    }
    void TearDown() override
    {
        setModalFormRunner(nullptr);
        Graph2DWindowFixture::TearDown();
    }
    // Opens the dialog from the Zoom submenu; drive answers for the user and returns the
    // button's result when the dialog is still open.
    int runDialog(const std::function<int(TFZoomPerso &)> &drive)
    {
        int shown = -1;
        setModalFormRunner([&](TModalForm &form) {
            auto *dialog = dynamic_cast<TFZoomPerso *>(&form);
            if (!dialog) {
                ADD_FAILURE() << "not the zoom dialog";
                return int(mrCancel);
            }
            ++shown;
            return drive(*dialog);
        });
        window->ZoomMenuItems[ZoomIndexPerso]->trigger();
        setModalFormRunner(nullptr);
        return shown;
    }
    static void typeText(TFZoomPerso &d, const QString &text)
    {
        d.EditZoom->selectAll();
        QTest::keyClick(d.EditZoom, Qt::Key_Backspace);
        QTest::keyClicks(d.EditZoom, text);
    }
};

TEST_F(ZoomPersoTest, EnterClosesWithTheFactorOfThePercentage)
{
    EXPECT_TRUE(window->ZoomMenuItems[ZoomIndexPerso]->isEnabled());
    struct Case {
        const char *typed, *shown;
        double factor; // 100 / percentage
    } cases[] = {
        {"200", "200", 0.5},
        {"0,5", "0,5", 200},
        {"0.05", "0.1", 1000},     // below 0.1 %: 0.1 %
        {"1e6", "100000", 0.001},  // above 100000 %: 100000 %
    };
    for (const Case &c : cases) {
        window->ZoomMenuItems[ZoomIndex100]->trigger();
        ASSERT_EQ(window->Core.Graph.ZoomFactor, 1);
        QString opening, after;
        int result = mrNone;
        runDialog([&](TFZoomPerso &d) {
            opening = d.EditZoom->text();
            typeText(d, QString::fromLatin1(c.typed));
            QTest::keyClick(d.EditZoom, Qt::Key_Return);
            after = d.EditZoom->text();
            result = d.ModalResult();
            return int(mrCancel); // not used once Enter closed it
        });
        EXPECT_EQ(opening, QStringLiteral("100")) << c.typed;
        EXPECT_EQ(after, QString::fromLatin1(c.shown)) << c.typed;
        EXPECT_EQ(result, mrOk) << c.typed;
        const TGraphState2D &g = window->Core.Graph;
        EXPECT_DOUBLE_EQ(g.ZoomFactor, c.factor) << c.typed;
        // Centred on the reference domain, the extents times the factor.
        EXPECT_NEAR(g.XMax - g.XMin, 20 * c.factor, 20 * c.factor * 1e-12) << c.typed;
        EXPECT_NEAR(g.YMax - g.YMin, 10 * c.factor, 10 * c.factor * 1e-12) << c.typed;
        EXPECT_NEAR(g.XMin + g.XMax, 0, 1e-9 * c.factor) << c.typed;
        EXPECT_TRUE(window->ZoomMenuItems[ZoomIndexPerso]->isChecked()) << c.typed;
    }
    // The percentage of a zoom in force is what the dialog opens with.
    QString opening;
    runDialog([&](TFZoomPerso &d) {
        opening = d.EditZoom->text();
        return int(mrCancel);
    });
    EXPECT_EQ(opening, QStringLiteral("100000"));
}

TEST_F(ZoomPersoTest, ArrowsStepTheLeadingDigits)
{
    struct Case {
        const char *from;
        Qt::Key key;
        const char *to;
        double factor;
    } cases[] = {
        {"150", Qt::Key_Up, "160", 100.0 / 160},
        {"150", Qt::Key_Down, "140", 100.0 / 140},
        {"100", Qt::Key_Down, "99", 100.0 / 99},
        {"0.15", Qt::Key_Down, "0.14", 100 / 0.14},
        {"1000", Qt::Key_Down, "990", 100.0 / 990},
        {"100", Qt::Key_Up, "200", 0.5},  // a power of ten steps by itself upwards
        {"0", Qt::Key_Down, "0", 1},      // would go below 0: kept, and no factor
    };
    for (const Case &c : cases) {
        TFZoomPerso d(1.0);
        d.EditZoom->setText(QString::fromLatin1(c.from));
        QTest::keyClick(d.EditZoom, c.key);
        EXPECT_EQ(d.EditZoom->text(), QString::fromLatin1(c.to)) << c.from;
        EXPECT_DOUBLE_EQ(d.CustomZoomValue, c.factor) << c.from;
        // The up-down's buttons step the same way.
        TFZoomPerso b(1.0);
        b.EditZoom->setText(QString::fromLatin1(c.from));
        (c.key == Qt::Key_Up ? b.UpDown1->ButtonUp : b.UpDown1->ButtonDown)->click();
        EXPECT_EQ(b.EditZoom->text(), QString::fromLatin1(c.to)) << c.from;
    }
    // A window that previews each step (the 3D window) sees every pending factor.
    TFZoomPerso d(2.0);
    EXPECT_EQ(d.EditZoom->text(), QStringLiteral("50"));
    std::vector<double> previews;
    d.UpdateFGraphiques3DParent = [&](double f) { previews.push_back(f); };
    QTest::keyClick(d.EditZoom, Qt::Key_Down);
    QTest::keyClick(d.EditZoom, Qt::Key_Down);
    ASSERT_EQ(previews.size(), 2u);
    EXPECT_DOUBLE_EQ(previews[1], 100.0 / 48);
}

TEST_F(ZoomPersoTest, BadTextsKeepThePresentZoom)
{
    const TGraphState2D &g = window->Core.Graph;
    // A minus only after something typed; an exponent may be negative.
    QString minus, exponent, afterAbc;
    int abcResult = -1;
    runDialog([&](TFZoomPerso &d) {
        typeText(d, QString());
        QTest::keyClick(d.EditZoom, Qt::Key_Minus);
        minus = d.EditZoom->text();
        QTest::keyClicks(d.EditZoom, QStringLiteral("1e-2"));
        exponent = d.EditZoom->text();
        // No number ("abc" types nothing, "e+" is no number): Enter shows the present
        // percentage and leaves the dialog open.
        typeText(d, QStringLiteral("abce+"));
        QTest::keyClick(d.EditZoom, Qt::Key_Return);
        afterAbc = d.EditZoom->text();
        abcResult = d.ModalResult();
        d.ButtonAnnuler->click();
        return d.ModalResult();
    });
    EXPECT_EQ(minus, QString());
    EXPECT_EQ(exponent, QStringLiteral("1e-2"));
    EXPECT_EQ(afterAbc, QStringLiteral("100"));
    EXPECT_EQ(abcResult, mrNone);
    EXPECT_EQ(g.ZoomFactor, 1);
    EXPECT_FALSE(g.BZoomed);

    // Ok on an empty edit: the present percentage again, and nothing to do.
    QString okText;
    const int64_t redraws = window->Core.RedrawsStarted;
    runDialog([&](TFZoomPerso &d) {
        typeText(d, QString());
        d.ButtonOk->click();
        okText = d.EditZoom->text();
        return d.ModalResult();
    });
    EXPECT_EQ(okText, QStringLiteral("100"));
    EXPECT_EQ(window->Core.RedrawsStarted, redraws);
    EXPECT_EQ(g.XMin, -10);
    // Annuler after a step changes nothing either.
    runDialog([&](TFZoomPerso &d) {
        QTest::keyClick(d.EditZoom, Qt::Key_Up);
        d.ButtonAnnuler->click();
        return d.ModalResult();
    });
    EXPECT_EQ(g.ZoomFactor, 1);
    EXPECT_EQ(g.XMax, 10);
}

} // namespace
