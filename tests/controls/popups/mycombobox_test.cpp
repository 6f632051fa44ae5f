/*
 * Checks how a combo box's list width and its fixed-width flag follow each other, then what they
 * do to the list on screen. The first test replays sequences of property writes on a box that is
 * not shown. The fixture tests open the real list and compare its rectangle with that of the
 * standard list, which is measured first on the same box.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QTest>
#include <QWidget>

#include "../../platform/qtapp.h"
#include "controls/popups/mycombobox.h"

using namespace jorvane;

namespace {

// Writers of the two properties, in the order a form description or the code applies them.
TEST(MyComboBoxWidth, WritersKeepTheWidthAndTheFlagTogether)
{
    // This test has no fixture, and a widget needs an application object before it is built.
    testApplication();
    struct Step {
        enum { Width, Fix } Kind;
        // For a Fix step, zero means off and any other value on.
        int Value;
    };
    struct Case {
        const char *Label;
        // The last case uses 97 where the others use 152, and 300 as the forgotten width, so a
        // stale value cannot pass for the box's own width.
        int BoxWidth;
        std::vector<Step> Steps;
        int ExpectedWidth;
        bool ExpectedFix;
    } cases[] = {
        {"positive width sets the flag", 152, {{Step::Width, 280}}, 280, true},
        {"negative width clears both", 152, {{Step::Width, 280}, {Step::Width, -5}}, 0, false},
        {"zero width clears both", 152, {{Step::Width, 280}, {Step::Width, 0}}, 0, false},
        {"flag on an unset width takes the box's", 152, {{Step::Fix, 1}}, 152, true},
        {"flag then width: the width wins", 152, {{Step::Fix, 1}, {Step::Width, 280}}, 280, true},
        {"flag on keeps a width already set", 152, {{Step::Width, 300}, {Step::Fix, 1}}, 300, true},
        {"flag off forgets the width", 152, {{Step::Width, 300}, {Step::Fix, 0}}, 0, false},
        {"flag on after off takes the box's width again", 97,
         {{Step::Width, 300}, {Step::Fix, 0}, {Step::Fix, 1}}, 97, true},
    };
    for (const Case &c : cases) {
        TMyComboBox box;
        // Must come before the steps: switching the flag on with no width set copies the box's
        // width at that moment.
        box.resize(c.BoxWidth, 22);
        EXPECT_EQ(box.DropDownWidth(), 0) << c.Label;
        EXPECT_FALSE(box.FixDropDownWidth()) << c.Label;
        // For example Fix 1 on a box 152 wide gives 152 and true, then Width 280 replaces the 152
        // and leaves the flag on.
        for (const Step &s : c.Steps) {
            if (s.Kind == Step::Width)
                box.SetDropDownWidth(s.Value);
            else
                box.SetFixDropDownWidth(s.Value != 0);
        }
        EXPECT_EQ(box.DropDownWidth(), c.ExpectedWidth) << c.Label;
        EXPECT_EQ(box.FixDropDownWidth(), c.ExpectedFix) << c.Label;
    }
}

class MyComboBoxPopup : public ::testing::Test {
protected:
    void SetUp() override
    {
        host = new QWidget;
        host->setGeometry(120, 90, 500, 300);
        box = new TMyComboBox(host);
        // The left offset of 37 sets the box's edge apart from the window's, so a list aligned
        // with the wrong one is noticed.
        box->setGeometry(37, 20, 152, 22);
        for (int i = 0; i < 40; ++i)
            box->addItem(QStringLiteral("Police %1").arg(i));
        host->show();
        // Global positions are compared later, so the window must really be on screen. A failure
        // here skips the test body but TearDown still runs, with both pointers already set.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host));
    }
    void TearDown() override
    {
        // The list is closed while the box still exists; deleting the host then deletes the box
        // with it.
        box->hidePopup();
        delete host;
    }
    QRect openedList()
    {
        box->showPopup();
        // The view's top-level window is the list's own container. Being a top-level window, its
        // geometry is in screen coordinates, comparable with mapToGlobal.
        QWidget *popup = box->view()->window();
        // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
        EXPECT_NE(popup, host);
        EXPECT_TRUE(popup->isVisible());
        return popup->geometry();
    }
    TestApp app;
    QWidget *host = nullptr;
    TMyComboBox *box = nullptr;
};

TEST_F(MyComboBoxPopup, AFixedWidthListOpensThatWideUnderTheBoxLeftEdge)
{
    const int boxLeft = box->mapToGlobal(QPoint(0, 0)).x();
    // The standard placement first, to compare the top and height with.
    const QRect standard = openedList();
    box->hidePopup();

    // Two widths beyond the box's and one equal to it; in each case the left edge stays at the
    // box's, and top and height stay standard.
    for (int wanted : {280, 400, 152}) {
        box->SetDropDownWidth(wanted);
        const QRect list = openedList();
        EXPECT_EQ(list.left(), boxLeft) << wanted;
        EXPECT_EQ(list.width(), wanted) << wanted;
        EXPECT_EQ(list.top(), standard.top()) << wanted;
        EXPECT_EQ(list.height(), standard.height()) << wanted;
        box->hidePopup();
    }
}

TEST_F(MyComboBoxPopup, WithoutTheFlagTheListIsTheStandardOne)
{
    const QRect standard = openedList();
    box->hidePopup();
    box->SetDropDownWidth(280);
    // A negative width clears both the width and the flag, so the 280 just set must leave no trace
    // in the next opening.
    box->SetDropDownWidth(-5);
    const QRect list = openedList();
    EXPECT_EQ(list, standard);
    // Shows that the standard width is below 280; otherwise the equality above could hold with the
    // fixed width still in force.
    EXPECT_LT(list.width(), 280);
}

} // namespace
