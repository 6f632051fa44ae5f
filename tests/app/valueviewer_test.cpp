// The viewer of a 3D window's values as its item opens it, at the size it opens with: every
// column of the page in view and every value whole (the last column, the function's values,
// was cut at the designed width and lost its exponent).
#include "../graph3d/window3dfixture.h"

#include "graph3d/tables/valuetables3d.h"

#include <QHeaderView>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTabWidget>
#include <QTreeWidget>

namespace jorvane {
namespace {

class GLValueViewer3DTest : public GLWindow3DFixture {};

TEST_F(GLValueViewer3DTest, TheViewerOpensWithEveryColumnInView)
{
    Window3D w;
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.window));
    w.type(QStringLiteral("x*y/7"));
    ASSERT_EQ(w->NbFComposite(), 1);
    w->TBItemViewTab->trigger();
    QPointer<TFViewTab3D> v = w->ValueTableWindow();
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(v));
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
    QTreeWidget *list = v->ActiveList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->columnCount(), 3);
    EXPECT_EQ(list->headerItem()->text(2), QStringLiteral("Re(F(x,y))"));
    ASSERT_GT(list->topLevelItemCount(), 0);
    // Each column ends within the view, and holds its widest value with the view's margins.
    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    for (int c = 0; c < list->columnCount(); ++c) {
        const int left = list->header()->sectionViewportPosition(c);
        EXPECT_GE(left, 0) << c;
        EXPECT_LE(left + list->columnWidth(c), list->viewport()->width()) << c;
        int widest = 0;
        for (int r = 0; r < list->topLevelItemCount(); ++r)
            widest = std::max(widest, list->fontMetrics().horizontalAdvance(list->topLevelItem(r)->text(c)));
        EXPECT_GE(list->columnWidth(c), widest + 2 * margin) << c;
    }
    // The values of the function keep their exponent: "2.28571438789E-001" at its widest.
    EXPECT_TRUE(list->topLevelItem(0)->text(2).contains(QLatin1Char('E')))
        << list->topLevelItem(0)->text(2).toStdString();
    EXPECT_LE(v->width(), v->screen()->availableGeometry().width());

    // A width the user gives the viewer is kept when the window redraws.
    const int narrower = std::max(v->minimumWidth(), v->width() - 60);
    ASSERT_LT(narrower, v->width());
    v->resize(narrower, v->height());
    w->bmpDrawing();
    QCoreApplication::processEvents();
    EXPECT_EQ(v->width(), narrower);
    v->close();
}

} // namespace
} // namespace jorvane
