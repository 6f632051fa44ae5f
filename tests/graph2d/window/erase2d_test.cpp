// The 2D window after some stored operators are erased: the curves calling an erased operator
// go, the others are drawn through the slots their operators moved to, and the stored-operator
// menu lists the ones left.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include <cmath>

#include "graph2d/window/tfgraphiques.h"
#include "graph2dfixture.h"
#include "language/compiled/cfcomposite.h"
#include "language/entry/memorise.h"
#include "language/optable/operatorerase.h"
#include "language/optable/operatorrename.h"
#include "language/optable/operatortable.h"

using namespace jorvane;

namespace {

// Stores operators through the editor, as a user would, and reads back the expressions of the
// drawn functions slot by slot.
class Erase2DTest : public Graph2DWindowFixture {
protected:
    void memorise(const QString &line)
    {
        type(window, line);
        // A definition may still be waiting to be confirmed after Enter; it is then accepted here.
        // The lookup that follows fails the test if the name was not stored in either case. For
        // "fq(x)=x+1" the text looked up is "fq(x)", the part before the equals sign.
        if (pendingDefinition(1).PendingDefinition)
            MemoriseCandidate(1);
        ASSERT_GE(FindStoredDefinition(line.section(QLatin1Char('='), 0, 0)), 0)
            << line.toStdString();
    }
    QStringList expressions() const
    {
        QStringList out;
        // An empty slot gives an empty string, so positions in the result match positions in
        // Functions.
        for (const auto &f : window->FunctionList().Functions)
            out << (f ? f->GetExpressionText() : QString());
        return out;
    }
};

} // namespace

TEST_F(Erase2DTest, CurvesFollowTheErasureOfChosenOperators)
{
    window->Core.Graph.BLabelYValues = false;
    memorise(QStringLiteral("fq(x)=x+1"));
    memorise(QStringLiteral("gq(x)=2*x"));
    // hq calls gq, and 2*x/2 is x. After the erasure its curve must still be y = x, which it is
    // only if the call finds gq at its new place.
    memorise(QStringLiteral("hq(x)=gq(x)/2"));
    type(window, QStringLiteral("fq(x)"));
    // Turned on after the first curve, which is therefore kept when the next ones are drawn.
    window->cmdModeSuperpo_OnClick();
    type(window, QStringLiteral("hq(x)"));
    type(window, QStringLiteral("x^2"));
    ASSERT_EQ(expressions(), (QStringList{QStringLiteral("fq(x)"), QStringLiteral("hq(x)"),
                                          QStringLiteral("x^2")}));

    const TEraseResult r = EraseStoredDefinitions({FindStoredDefinition(QStringLiteral("fq"))});
    ASSERT_EQ(r.Erased, 1);
    // fq's curve goes; hq, now in slot 2 and calling gq in slot 1, is drawn as y = x.
    EXPECT_EQ(expressions(), (QStringList{QStringLiteral("hq(x)"), QStringLiteral("x^2")}));
    EXPECT_EQ(FindStoredDefinition(QStringLiteral("gq")), 0);
    EXPECT_EQ(FindStoredDefinition(QStringLiteral("hq")), 1);
    window->Redraw();
    const QImage &img = window->Core.Plot.GraphBitmap;
    const TGraphState2D &g = window->Core.Graph;
    const TColor curve = TColor(window->FunctionList().Functions[0]->Color);
    int eligible = 0, hits = 0;
    // 641 columns run from XMin at c = 0 to XMax at c = 640, and row 0 is YMax while row 480 is
    // YMin. As y equals x, a point halfway between YMin and YMax falls on row 240. Rows on the
    // border or outside the image are skipped.
    for (int c = 0; c < 641; ++c) {
        const double x = g.XMin + c * (g.XMax - g.XMin) / 640;
        const long row = std::lround((g.YMax - x) * 480 / (g.YMax - g.YMin));
        if (row < 1 || row > 479)
            continue;
        ++eligible;
        hits += ColourNear(img, c, int(row), curve);
    }
    // Without this lower bound the next check would pass with no point tested at all, 0 being
    // equal to 0.
    EXPECT_GT(eligible, 20);
    EXPECT_EQ(hits, eligible);

    // The stored-operator menu lists what is left, in order.
    emit window->OperatorsMenu->aboutToShow();
    // The signals are sent by hand because the test never opens the menus.
    emit window->TBSubMenuItemUserOperators->aboutToShow();
    QStringList captions;
    for (const QAction *a : window->TBSubMenuItemUserOperators->actions())
        if (!a->isSeparator())
            captions << a->text().remove(QLatin1Char('&'));
    ASSERT_GE(captions.size(), 2);
    EXPECT_TRUE(captions[0].startsWith(QStringLiteral("gq(x) = 2*x"))) << captions[0].toStdString();
    EXPECT_TRUE(captions[1].startsWith(QStringLiteral("hq(x) = gq(x)/2")))
        << captions[1].toStdString();
    for (const QString &c : captions)
        EXPECT_FALSE(c.startsWith(QStringLiteral("fq"))) << c.toStdString();
}
