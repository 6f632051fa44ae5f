// The view of all entries floating, in each window that has one, on the screens of the
// calculator_screen test entries: it once stayed where it was docked and grew down over the
// entry box and its buttons, and being a tool window it stayed above them, taking the clicks
// meant for the box until it was moved away by hand. It goes beside the entry row instead, with
// the row's width, when it floats, when it is shown again, and when it is let go near the row;
// it follows its window while it sticks there. The operator list, floated from a window, keeps
// off that window's entry row as well.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDockWidget>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

#include "startfixture.h"
#include "calculator/main/tform1.h"
#include "controls/entries/entryview.h"
#include "graph2d/window/tfgraphiques.h"
#include "graph3d/window/tfgraphiques3d.h"
#include "catalogue/operatorlist.h"

using namespace jorvane;

namespace {

QRect screenArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

std::string rectText(const QRect &r)
{
    return QStringLiteral("(%1,%2) %3×%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

QRect onScreen(const QWidget *w)
{
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

struct Owner {
    const char *Name;
    TEntryViewOwner List;
    QMainWindow *Window;
    QAction *Toggle;
};

// The shown controls of a window's entry rows: its entry box and buttons, and the calculator's
// x/y panel (x, y, "=", the result and its C) while it sits in the calculator.
std::vector<const QWidget *> windowRowControls(const QMainWindow *window)
{
    std::vector<const QWidget *> controls;
    for (const char *name : {"RichEditExpression", "RichEditFonction", "haut", "bas", "cmdExe", "cmdRaz", "ButtonOk",
                             "effacerentrees", "cmdRichEditFonctionRaz"}) {
        const QWidget *c = window->findChild<QWidget *>(QLatin1String(name));
        if (c && c->isVisible() && c->window() == window)
            controls.push_back(c);
    }
    if (const QWidget *xy = window->findChild<QWidget *>(QStringLiteral("PanelXY")); xy && xy->isVisible() &&
                                                                                     xy->window() == window)
        for (const char *name : {"LabelX", "Edit1", "LabelY", "Edit2", "Labelegal", "Edit4", "cmdRaz0"})
            if (const QWidget *c = xy->findChild<QWidget *>(QLatin1String(name)); c && c->isVisible())
                controls.push_back(c);
    return controls;
}

class FloatingViewPlaces : public StartedProgramFixture {
protected:
    void SetUp() override
    {
        StartedProgramFixture::SetUp();
        const QRect area = screenArea();
        if (area != QRect(0, 0, 1600, 1000) && area != QRect(0, 0, 1366, 768) && area != QRect(0, 0, 1280, 800))
            GTEST_SKIP() << "run on the offscreen screens of the calculator_screen entries";
    }
    std::vector<Owner> everyOwner()
    {
        TForm1 *calc = startWithEveryGraphWindow();
        return {{"the calculator", evCalculator, calc, calc->TBItemOpenRichEditView},
                {"the 2D window", evGraph2D, FGraphiques(), FGraphiques()->TBItemOpenRichEditView},
                {"the 2D clone", evGraph2DClone, FGraphiquesClone(), FGraphiquesClone()->TBItemOpenRichEditView},
                {"the 3D window", evGraph3D, FGraphiques3D(), FGraphiques3D()->TBItemOpenRichEditView},
                {"the 3D clone", evGraph3DClone, FGraphiques3DClone(), FGraphiques3DClone()->TBItemOpenRichEditView}};
    }
    // The floating view on the screen, over none of the owner's entry box and its buttons.
    static void expectRowClear(const Owner &o, const std::string &what)
    {
        SCOPED_TRACE(std::string(o.Name) + ", " + what);
        TFRichEditViewNew *view = EntryViewRef(o.List);
        ASSERT_TRUE(view);
        const QDockWidget *tool = view->TBToolWindow1;
        ASSERT_TRUE(tool->isFloating());
        ASSERT_TRUE(tool->isVisible());
        const QRect frame = tool->frameGeometry();
        EXPECT_TRUE(screenArea().contains(frame)) << "the view at " << rectText(frame);
        const std::vector<const QWidget *> controls = rowControls(o);
        QRect row;
        for (const QWidget *c : controls) {
            row |= onScreen(c);
            EXPECT_FALSE(frame.intersects(onScreen(c))) << "the view at " << rectText(frame) << " over "
                                                        << c->objectName().toStdString() << " at " << rectText(onScreen(c));
        }
        EXPECT_GE(controls.size(), 4u) << "the entry row's controls";
        // Beside the row, across the entry box and its buttons (below it, past the status bars
        // of a graph window's editor).
        if (row.isEmpty())
            return;
        EXPECT_LE(frame.left(), row.left()) << "the view at " << rectText(frame) << ", the row at " << rectText(row);
        EXPECT_GE(frame.right(), row.right()) << "the view at " << rectText(frame) << ", the row at " << rectText(row);
        const int gap = frame.bottom() < row.top() ? row.top() - frame.bottom() : frame.top() - row.bottom();
        EXPECT_TRUE(gap > 0 && gap <= 60) << "the view at " << rectText(frame) << ", the row at " << rectText(row);
    }
    // The view shown docked by the window's toggle, a function entered first in a graph window
    // (its toggle waits for an entry).
    static TFRichEditViewNew *showDocked(const Owner &o)
    {
        o.Window->raise();
        if (o.List != evCalculator) {
            auto *box = o.Window->findChild<QWidget *>(QStringLiteral("RichEditFonction"));
            EXPECT_TRUE(box) << o.Name;
            if (!box)
                return nullptr;
            box->setFocus();
            QTest::keyClicks(box, QStringLiteral("sin(x)"));
            QTest::keyClick(box, Qt::Key_Return);
            LetEventsThroughFor(300);
        }
        TFRichEditViewNew *view = EntryViewRef(o.List);
        if (!view || !view->ToolWindowVisible()) {
            EXPECT_TRUE(o.Toggle->isEnabled()) << o.Name;
            o.Toggle->trigger();
        }
        LetEventsThroughFor(200);
        view = EntryViewRef(o.List);
        EXPECT_TRUE(view && view->ToolWindowVisible() && view->Docked()) << o.Name;
        return view;
    }
    static std::vector<const QWidget *> rowControls(const Owner &o) { return windowRowControls(o.Window); }
    static QAbstractButton *floatButton(const QDockWidget *tool)
    {
        return tool->findChild<QAbstractButton *>(QStringLiteral("qt_dockwidget_floatbutton"));
    }
    // The owner moved sideways by the program where the screen has room: the view moved along
    // as its entry box did (the window may also be fitted into the screen as it moves).
    static void expectFollowsItsOwner(const Owner &o, bool follows)
    {
        SCOPED_TRACE(o.Name);
        QDockWidget *tool = EntryViewRef(o.List)->TBToolWindow1;
        const QWidget *box = entryBox(o);
        ASSERT_TRUE(box);
        const QRect owner = o.Window->frameGeometry(), view = tool->frameGeometry(), was = onScreen(box);
        const int dx = owner.left() - screenArea().left() >= 60 ? -60 : 60;
        o.Window->move(o.Window->pos() + QPoint(dx, 0));
        LetEventsThroughFor(200);
        const QPoint moved = onScreen(box).topLeft() - was.topLeft();
        if (moved.isNull())
            return; // the window takes the screen's width
        EXPECT_EQ(tool->frameGeometry().topLeft() - view.topLeft(), follows ? moved : QPoint())
            << "the entry box moved by " << moved.x() << "," << moved.y() << ", the view was at " << rectText(view);
        o.Window->move(o.Window->pos() - QPoint(dx, 0));
        LetEventsThroughFor(200);
    }
    // The view hidden, its window moved sideways where the screen has room, the view shown
    // again: beside the row, where it was from the entry box; the window put back after.
    static void hideMoveAndShow(const Owner &o, const std::function<void()> &hide,
                                const std::function<void()> &show, const std::string &what)
    {
        SCOPED_TRACE(std::string(o.Name) + ", " + what);
        TFRichEditViewNew *view = EntryViewRef(o.List);
        const QWidget *box = entryBox(o);
        ASSERT_TRUE(view && box);
        const QPoint offset = view->TBToolWindow1->frameGeometry().topLeft() - onScreen(box).topLeft();
        hide();
        LetEventsThroughFor(100);
        ASSERT_FALSE(view->ToolWindowVisible());
        const QPoint was = o.Window->pos();
        o.Window->move(was + QPoint(o.Window->frameGeometry().left() - screenArea().left() >= 60 ? -60 : 60, 0));
        LetEventsThroughFor(200);
        show();
        expectRowClear(o, what);
        EXPECT_EQ(view->TBToolWindow1->frameGeometry().topLeft() - onScreen(box).topLeft(), offset)
            << "the view at " << rectText(view->TBToolWindow1->frameGeometry()) << ", the entry box at "
            << rectText(onScreen(box));
        LetEventsThroughFor(200);
        o.Window->move(was);
        LetEventsThroughFor(200);
        expectRowClear(o, what + ", its window back");
    }
    static const QWidget *entryBox(const Owner &o)
    {
        return o.Window->findChild<QWidget *>(
            QLatin1String(o.List == evCalculator ? "RichEditExpression" : "RichEditFonction"));
    }
};

// Floated by its title bar's button or by a double click on its title, hidden and shown again,
// the view of each window leaves its entry row free, and follows the window.
TEST_F(FloatingViewPlaces, AFloatingViewLeavesTheEntryRowFree)
{
    for (const Owner &o : everyOwner()) {
        ASSERT_TRUE(o.Window && o.Toggle) << o.Name;
        TFRichEditViewNew *view = showDocked(o);
        ASSERT_TRUE(view && view->ToolWindowVisible() && view->Docked()) << o.Name;
        QDockWidget *tool = view->TBToolWindow1;

        // Its title bar's float button.
        QAbstractButton *button = floatButton(tool);
        ASSERT_TRUE(button && button->isVisible()) << o.Name;
        QTest::mouseClick(button, Qt::LeftButton);
        LetEventsThroughFor(200);
        expectRowClear(o, "floated by its button");
        EXPECT_TRUE(view->Magnetised()) << o.Name;
        expectFollowsItsOwner(o, true);
        expectRowClear(o, "its window moved");

        // Hidden and shown again by the window's toggle, the window moved meanwhile where the
        // screen has room.
        hideMoveAndShow(o, [&] { o.Toggle->trigger(); }, [&] { o.Toggle->trigger(); }, "shown again");

        // Docked again, then floated by a double click on its title.
        view->SetFloating(false);
        LetEventsThroughFor(200);
        ASSERT_TRUE(view->Docked()) << o.Name;
        EXPECT_FALSE(view->Magnetised()) << o.Name;
        QTest::mouseDClick(tool, Qt::LeftButton, Qt::NoModifier, QPoint(12, 6));
        // The double click leaves the button down for the test's mouse: let go.
        if (QGuiApplication::mouseButtons() != Qt::NoButton)
            QTest::mouseRelease(tool, Qt::LeftButton, Qt::NoModifier, QPoint(12, 6));
        LetEventsThroughFor(200);
        expectRowClear(o, "floated by a double click on its title");
        // Closed by its close box and opened again, the window moved meanwhile; shown by the
        // view itself, the window's toggle set after, as nothing else moves in the window then.
        hideMoveAndShow(
            o, [&] { tool->close(); },
            [&] {
                view->SetToolWindowVisible(true);
                SetEntryViewToggle(o.Window, true);
            },
            "closed by its close box, shown again");
    }
}

// Put over the entry row (a drag let go there, or a place kept from an earlier run), the view
// snaps beside the row; put away from it, it stays where it is put and no longer follows its
// window.
TEST_F(FloatingViewPlaces, AViewLetGoOverTheRowSnapsBesideIt)
{
    for (const Owner &o : everyOwner()) {
        TFRichEditViewNew *view = showDocked(o);
        ASSERT_TRUE(view) << o.Name;
        view->SetFloating(true);
        LetEventsThroughFor(200);
        QDockWidget *tool = view->TBToolWindow1;
        const QWidget *box = entryBox(o);
        ASSERT_TRUE(box) << o.Name;
        tool->move(onScreen(box).topLeft());
        LetEventsThroughFor(600);
        expectRowClear(o, "put over the entry box");
        EXPECT_TRUE(view->Magnetised()) << o.Name;

        // Put at the corner of the screen farthest from the row, the least size.
        const QRect area = screenArea();
        const bool top = onScreen(box).center().y() > area.center().y();
        tool->resize(tool->minimumSizeHint().expandedTo(tool->minimumSize()));
        LetEventsThroughFor(100);
        const QRect size = tool->frameGeometry();
        tool->move(QPoint(area.left(), top ? area.top() : area.bottom() + 1 - size.height()));
        LetEventsThroughFor(600);
        const QRect away = tool->frameGeometry();
        EXPECT_FALSE(NearEditor(away, view->EditorArea())) << o.Name << ": the test's place " << rectText(away);
        EXPECT_FALSE(view->Magnetised()) << o.Name;
        expectFollowsItsOwner(o, false);
        EXPECT_EQ(tool->frameGeometry(), away) << o.Name;
        o.Toggle->trigger();
        LetEventsThroughFor(100);
        o.Toggle->trigger();
        LetEventsThroughFor(200);
        EXPECT_EQ(tool->frameGeometry(), away) << o.Name << ": shown again where it was put";
    }
}

// The calculator's view left floating over its entry row at the last quit (a place kept from a
// run without the magnet) snaps beside the row at the next start; one left away from it stays
// there.
TEST_F(FloatingViewPlaces, TheCalculatorsViewKeptOverTheRowStartsBesideIt)
{
    TForm1 *calc = start();
    const QWidget *box = calc->findChild<QWidget *>(QStringLiteral("RichEditExpression"));
    ASSERT_TRUE(box);
    const QRect first = onScreen(box);
    const QRect area = screenArea();
    const struct {
        const char *Case;
        QRect Kept;
        bool Snaps;
    } cases[] = {
        {"over the entry box", QRect(first.topLeft() + QPoint(10, 10), QSize(300, 120)), true},
        {"near the screen's bottom right, away from it",
         QRect(area.right() + 1 - 220, area.bottom() + 1 - 120, 200, 100), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Case);
        ASSERT_FALSE(c.Snaps && !c.Kept.intersects(first)) << "the test's place";
        CloseStartedProgram(starting);
        EntryViewLayoutState kept;
        kept.Stored = true;
        kept.Visible = true;
        kept.Floating = true;
        kept.Left = c.Kept.left();
        kept.Top = c.Kept.top();
        kept.Width = c.Kept.width();
        kept.Height = c.Kept.height();
        ASSERT_TRUE(SaveEntryViewLayout(kept));
        calc = start();
        TFRichEditViewNew *view = EntryViewRef(evCalculator);
        ASSERT_TRUE(view && view->TBToolWindow1->isFloating() && view->ToolWindowVisible());
        box = calc->findChild<QWidget *>(QStringLiteral("RichEditExpression"));
        ASSERT_TRUE(box);
        const QDockWidget *tool = view->TBToolWindow1;
        if (c.Snaps) {
            EXPECT_TRUE(WaitUntil([&] { return !tool->frameGeometry().intersects(onScreen(box)); }, 3000))
                << "the view at " << rectText(tool->frameGeometry()) << ", the box at " << rectText(onScreen(box));
            expectRowClear({"the calculator", evCalculator, calc, calc->TBItemOpenRichEditView}, "at the start");
        } else {
            LetEventsThroughFor(600);
            EXPECT_EQ(tool->geometry(), c.Kept) << "the view at " << rectText(tool->geometry());
            EXPECT_FALSE(view->Magnetised());
        }
    }
}

// A docked view put back in its dock from floating (a double click on its title, the mouse
// button still down as the window grows) leaves its graph window whole on the screen, its entry
// row whole under the docked view: the window once grew to the screen's height + 12 pixels
// without its frame, its frame past the screen's bottom, the C button and the status row cut
// and the 3D window's entry row wholly off.
TEST_F(FloatingViewPlaces, AViewPutBackInItsDockLeavesItsWindowOnTheScreen)
{
    std::vector<Owner> owners = everyOwner();
    for (const Owner &o : owners) {
        if (o.List == evCalculator)
            continue;
        SCOPED_TRACE(o.Name);
        TFRichEditViewNew *view = showDocked(o);
        ASSERT_TRUE(view);
        QDockWidget *tool = view->TBToolWindow1;
        QAbstractButton *button = floatButton(tool);
        ASSERT_TRUE(button && button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
        LetEventsThroughFor(200);
        ASSERT_TRUE(tool->isFloating());
        // The double click on the floating title: the button held while the view docks.
        QWidget *pressed = view->RichEditView->viewport();
        QTest::mousePress(pressed, Qt::LeftButton, Qt::NoModifier, QPoint(8, 8));
        ASSERT_NE(QGuiApplication::mouseButtons(), Qt::NoButton);
        view->SetFloating(false);
        LetEventsThroughFor(200);
        QTest::mouseRelease(pressed, Qt::LeftButton, Qt::NoModifier, QPoint(8, 8));
        LetEventsThroughFor(300);
        ASSERT_TRUE(view->Docked() && view->ToolWindowVisible());
        const QRect frame = o.Window->frameGeometry();
        EXPECT_TRUE(screenArea().contains(frame)) << "the window at " << rectText(frame);
        const QWidget *panel = o.Window->findChild<QWidget *>(QStringLiteral("PanelHautBasView"));
        ASSERT_TRUE(panel && panel->isVisible());
        const std::vector<const QWidget *> controls = rowControls(o);
        EXPECT_GE(controls.size(), 4u);
        for (const QWidget *c : controls) {
            const std::string name = c->objectName().toStdString();
            // Whole in its window (no panel cuts it), and the window on the screen.
            const QRect r = onScreen(c);
            QRect shown = r;
            for (const QWidget *p = c->parentWidget(); p; p = p->isWindow() ? nullptr : p->parentWidget())
                shown &= onScreen(p);
            EXPECT_EQ(shown, r) << name << " at " << rectText(r) << ", seen " << rectText(shown);
            EXPECT_TRUE(screenArea().contains(r)) << name << " at " << rectText(r);
            EXPECT_FALSE(onScreen(panel).intersects(r))
                << name << " at " << rectText(r) << " under the view at " << rectText(onScreen(panel));
        }
        o.Toggle->trigger(); // the next window's view alone
        LetEventsThroughFor(100);
    }
}

// A view dragged out of its dock and let go away from the entry row stays where it is let go,
// and no longer follows its window; let go over the row, it goes beside it. The end of the drag
// shows the window again, as Qt does on X11, where it gives it back to the window manager: the
// view once took that for a show of a view stuck to the row, and went back over it.
TEST_F(FloatingViewPlaces, AViewDraggedOutOfItsDockStaysWhereItIsLetGo)
{
    for (const Owner &o : everyOwner()) {
        for (const bool away : {true, false}) {
            SCOPED_TRACE(std::string(o.Name) + (away ? ", let go away from the row" : ", let go over the row"));
            TFRichEditViewNew *view = showDocked(o);
            ASSERT_TRUE(view);
            QDockWidget *tool = view->TBToolWindow1;
            const QWidget *box = entryBox(o);
            ASSERT_TRUE(box);
            // Taken by its title: the drag undocks it and carries it.
            QTest::mousePress(tool, Qt::LeftButton, Qt::NoModifier, QPoint(12, 6));
            ASSERT_NE(QGuiApplication::mouseButtons(), Qt::NoButton);
            view->SetFloating(true);
            LetEventsThroughFor(100);
            ASSERT_TRUE(tool->isFloating());
            const QRect area = screenArea();
            const bool top = onScreen(box).center().y() > area.center().y();
            tool->resize(tool->minimumSizeHint().expandedTo(tool->minimumSize()));
            const QSize size = tool->frameGeometry().size();
            const QPoint to = away ? QPoint(area.left(), top ? area.top() : area.bottom() + 1 - size.height())
                                   : onScreen(box).topLeft();
            tool->move(to);
            LetEventsThroughFor(100);
            const QRect put = tool->frameGeometry();
            ASSERT_EQ(NearEditor(put, view->EditorArea()), !away) << "the test's place " << rectText(put);
            tool->hide();
            tool->show();
            QTest::mouseRelease(tool, Qt::LeftButton, Qt::NoModifier, QPoint(12, 6));
            LetEventsThroughFor(600);
            if (away) {
                EXPECT_EQ(tool->frameGeometry(), put)
                    << "let go at " << rectText(put) << ", now at " << rectText(tool->frameGeometry());
                EXPECT_FALSE(view->Magnetised());
                expectFollowsItsOwner(o, false);
            } else {
                expectRowClear(o, "let go over the entry box");
                EXPECT_TRUE(view->Magnetised());
                expectFollowsItsOwner(o, true);
            }
            view->SetFloating(false);
            LetEventsThroughFor(200);
        }
    }
}

// The operator list docked in a window and floated by its button leaves the window's entry row
// free, and the view of all entries docked above it (a tool window stays above its window and
// takes its clicks): it once stayed where it was docked while the window shrank back under it,
// over Ok, effacer and C, and a click on Ok went into the list. Shown again, or let go over the
// row, it keeps off the row too; the window stays on the screen.
TEST_F(FloatingViewPlaces, TheOperatorListFloatedFromAWindowLeavesItsRowFree)
{
    for (const Owner &o : everyOwner()) {
        SCOPED_TRACE(o.Name);
        ASSERT_TRUE(showDocked(o));
        auto *toggle = o.Window->findChild<QAction *>(QStringLiteral("TBItemListeOperateurs"));
        ASSERT_TRUE(toggle);
        toggle->trigger();
        LetEventsThroughFor(300);
        TFormListeOperateurs *list = FormListeOperateurs();
        ASSERT_TRUE(list && list->TBToolWindowListeOperateurs);
        QDockWidget *tool = list->TBToolWindowListeOperateurs;
        ASSERT_TRUE(tool->isVisible() && !tool->isFloating() && o.Window->isAncestorOf(tool));
        const auto expectClear = [&](const std::string &what) {
            SCOPED_TRACE(what);
            ASSERT_TRUE(tool->isFloating() && tool->isVisible());
            const QRect frame = tool->frameGeometry();
            EXPECT_TRUE(screenArea().contains(frame)) << "the list at " << rectText(frame);
            EXPECT_TRUE(screenArea().contains(o.Window->frameGeometry()))
                << "the window at " << rectText(o.Window->frameGeometry());
            std::vector<const QWidget *> controls = rowControls(o);
            EXPECT_GE(controls.size(), 4u);
            const QWidget *view = o.Window->findChild<QWidget *>(
                QLatin1String(o.List == evCalculator ? "PanelHautMilieuView" : "PanelHautBasView"));
            EXPECT_TRUE(view && view->isVisible());
            if (view && view->isVisible())
                controls.push_back(view);
            for (const QWidget *c : controls)
                EXPECT_FALSE(frame.intersects(onScreen(c))) << "the list at " << rectText(frame) << " over "
                                                            << c->objectName().toStdString() << " at "
                                                            << rectText(onScreen(c));
        };
        QAbstractButton *button = floatButton(tool);
        ASSERT_TRUE(button && button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
        LetEventsThroughFor(600);
        expectClear("floated by its button");
        // Closed by its close box and shown again floating (as a start shows it where the last
        // run left it; the window's toggle docks it again).
        tool->close();
        LetEventsThroughFor(100);
        ASSERT_FALSE(tool->isVisible());
        list->SetToolWindowVisible(true);
        LetEventsThroughFor(600);
        expectClear("closed and shown again");
        // Taken by the user and let go over the window's Ok button.
        const QWidget *ok =
            o.Window->findChild<QWidget *>(QLatin1String(o.List == evCalculator ? "cmdExe" : "ButtonOk"));
        ASSERT_TRUE(ok && ok->isVisible());
        QTest::mousePress(list->TreeViewListeOperateurs->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
        tool->move(onScreen(ok).center() - QPoint(tool->frameGeometry().width() / 2, 20));
        LetEventsThroughFor(200);
        ASSERT_TRUE(tool->frameGeometry().intersects(onScreen(ok))) << "the test's place";
        QTest::mouseRelease(list->TreeViewListeOperateurs->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
        LetEventsThroughFor(600);
        expectClear("let go over Ok");
        // Closed: the next window's toggle docks it there.
        tool->close();
        LetEventsThroughFor(200);
        EXPECT_FALSE(tool->isVisible());
    }
}

} // namespace
