/*
 * Checks two program-wide switches on real widgets: the busy cursor and the tool tips. The cursor
 * test registers windows with a dialogs host, turns the hourglass on and off, and looks at the
 * application's override cursor as well as at single widgets. The hint test sends the tool tip
 * event itself and sees whether a tip appears.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QWidget>

#include <QHelpEvent>
#include <QToolTip>

#include "platform/apphints.h"
#include "platform/busycursor.h"
#include "qtapp.h"

using namespace jorvane;

TEST(BusyCursor, GraphWindowCursorsGoThroughTheHourglassAndBack)
{
    testApplication();
    // The busy state is shared by the whole program, so whatever an earlier test left in it is
    // cleared first.
    busyState().reset();
    QtDialogs host;
    setDialogs(&host);
    QWidget graph;
    auto *cross = new QPushButton(&graph);
    cross->setCursor(Qt::CrossCursor);
    auto *own = new QPushButton(&graph);
    own->setCursor(Qt::PointingHandCursor); // a window's own cursor
    QWidget calc;
    auto *plainCross = new QPushButton(&calc);
    plainCross->setCursor(Qt::CrossCursor);
    host.RegisterBusyWindow(&calc, false);
    // The flag marks a graph window, whose cross cursors take part in the change; calc is
    // registered without it.
    host.RegisterBusyWindow(&graph, true);
    {
        QWidget gone;
        host.RegisterBusyWindow(&gone, false); // destroyed before use: skipped
    }

    SetBusyCursor(crHourGlass, crDefault);
    EXPECT_EQ(QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor,
              Qt::WaitCursor);
    EXPECT_EQ(graph.cursor().shape(), Qt::WaitCursor);
    EXPECT_EQ(cross->cursor().shape(), Qt::WaitCursor);
    EXPECT_EQ(own->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(plainCross->cursor().shape(), Qt::CrossCursor) << "only graph windows replace the cross";

    SetBusyCursor(crDefault, crHourGlass);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(cross->cursor().shape(), Qt::ArrowCursor) << "the cross comes back as the default";
    EXPECT_EQ(own->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(calc.cursor().shape(), Qt::ArrowCursor);
    // The host is a local object, so it is detached before it goes out of scope.
    setDialogs(nullptr);
}

TEST(ApplicationHints, SwitchedOffNoToolTipShows)
{
    testApplication();
    QWidget w;
    w.setToolTip(QStringLiteral("Fermer cette fenêtre (Ctrl+F)"));
    w.resize(100, 50);
    w.show();
    auto ask = [&] {
        QHelpEvent help(QEvent::ToolTip, QPoint(10, 10), w.mapToGlobal(QPoint(10, 10)));
        QApplication::sendEvent(&w, &help);
        const bool shown = QToolTip::isVisible();
        // Hidden again so that a tip from one call cannot count as shown in the next.
        QToolTip::hideText();
        return shown;
    };
    SetApplicationHints(false);
    EXPECT_FALSE(ApplicationHintsShown());
    EXPECT_FALSE(ask());
    SetApplicationHints(true);
    EXPECT_TRUE(ask());
}
