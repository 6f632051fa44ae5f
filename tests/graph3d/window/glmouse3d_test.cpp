// The mouse on the 3D picture with OpenGL (under xvfb-run): the surface under the pointer, the
// scene elements under a right click and the items of the scene menu, a text over a surface,
// and the tool that moves a surface along an axis.
#include "driver3dfixture.h"
#include "gl3dfixture.h"
#include "window3dfixture.h"

#include "common/program/options.h"
#include "drawing/bitmap/bitmapobject.h"
#include "drawing/text/textobject.h"
#include "graphwidgets/panels/editorpanel.h"
#include "language/compiled/cfcomposite.h"

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QMenu>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cmath>

namespace jorvane {
namespace {

// Sends made-up mouse events to the picture of a 3D window and checks what the window finds under
// them and does about it. Scene points are projected to pixels of the picture, so that a click
// lands on a known surface or axis. Hooks stand in for the menu's opening, and in one test for the
// text lookup and its panel, so results can be read as soon as the events return. Each windowed
// test draws its scene before it picks anything, since the positions come from the current view.
// The last test replays clicks through the driver program and compares the menus it reports.
class GLMouse3DTest : public GLWindow3DFixture {
protected:
    // The position is in the picture's own coordinates. As in Qt, b is the button that changed and
    // held the buttons down after the event: a release passes none held, a drag step passes no
    // changed button but the left one held. Delivery is synchronous, so the window's state can be
    // checked on the next line.
    static void send(Window3D &w, QEvent::Type type, QPoint at, Qt::MouseButton b, Qt::MouseButtons held)
    {
        QMouseEvent e(type, QPointF(at), w->ImageGraphique->mapToGlobal(QPointF(at)), b, held, Qt::NoModifier);
        QCoreApplication::sendEvent(w->ImageGraphique, &e);
    }
    // The scene menu's items at a right click (empty: no menu).
    static QStringList rightClick(Window3D &w, QPoint at)
    {
        bool shown = false;
        // Called where the menu would open; it returns at once, so the click does not wait for a
        // choice.
        w->PopupHooks.Exec = [&shown](QMenu *, QPoint) { shown = true; };
        send(w, QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
        send(w, QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton);
        // The flag keeps a click without a menu from returning the items of an earlier one.
        return shown ? w->LastPopupItems : QStringList();
    }
    static QPoint pictureOf(Window3D &w, const TSceneVector &p)
    {
        QPointF up;
        const TSceneView view = w->CurrentSceneView();
        // EXPECT rather than ASSERT, which cannot be used in a function that returns a value.
        EXPECT_TRUE(view.ProjectUp(p, up));
        // The projection counts y from the bottom, the picture from the top: at a height of 300, a
        // y of 149.6 is floored to 149 and becomes row 150.
        return QPoint(int(std::floor(up.x())), view.Height - 1 - int(std::floor(up.y())));
    }
};

TEST_F(GLMouse3DTest, TheSurfaceUnderThePointerIsFoundThereOnly)
{
    Window3D w;
    ASSERT_TRUE(w.drawnUnframed(321, 241, QStringLiteral("0")));
    // The middle pixel of a 321 x 241 picture; the result is the surface's index, or -1 where
    // there is none.
    EXPECT_EQ(w->FindIsOverWhichFunction(160, 120), 0);
    EXPECT_EQ(w->FindIsOverWhichFunction(2, 2), -1);
}

TEST_F(GLMouse3DTest, TheMenuOverTwoSurfacesHasTheirItemsOnlyAndTheSameItemsTwice)
{
    Window3D w;
    w.size(400, 300);
    w->Params.SetBShowRepere(false);
    // Needed for the three entries to stand side by side as F1, F2 and F3, which the count below
    // confirms.
    w->Functions.AddFunctions = true;
    for (const char *f : {"0", "1", "50"})
        w.type(QString::fromLatin1(f));
    ASSERT_EQ(w->NbFComposite(), 3);
    const QPoint centre = pictureOf(w, {0, 0, 0});
    const QStringList items = rightClick(w, centre);
    ASSERT_FALSE(items.isEmpty());
    EXPECT_TRUE(items.contains(QStringLiteral("F1 [ 0 ]")));
    EXPECT_TRUE(items.contains(QStringLiteral("F2 [ 1 ]")));
    EXPECT_TRUE(items.contains(QStringLiteral("Supprimer F1 [ 0 ]")));
    EXPECT_TRUE(items.contains(QStringLiteral("Supprimer F2 [ 1 ]")));
    // Looks for F3 anywhere in the text, so both its own item and its delete item are ruled out.
    for (const QString &i : items)
        EXPECT_FALSE(i.contains(QStringLiteral("F3"))) << i.toStdString();
    EXPECT_FALSE(items.contains(QStringLiteral("TBSubmenuItemPopupAxeX")));
    EXPECT_TRUE(items.contains(QStringLiteral("TBSubmenuItemPopupViewPoint")));
    // The function items lived for the menu only.
    ASSERT_TRUE(w->TBSubmenuItemPopup);
    const qsizetype actions = w->TBSubmenuItemPopup->actions().size();
    EXPECT_EQ(rightClick(w, centre), items);
    EXPECT_EQ(w->TBSubmenuItemPopup->actions().size(), actions);
    for (QAction *a : w->TBSubmenuItemPopup->actions())
        EXPECT_FALSE(a->text().startsWith(QLatin1String("Supprimer F")));
    EXPECT_FALSE(w->Overlay.PopupOpen);
}

TEST_F(GLMouse3DTest, AnAxisLineUnderTheClickShowsItsAxisItems)
{
    Window3D w;
    w.size(400, 300);
    w->bmpDrawing();
    ASSERT_TRUE(w->SceneRendered);
    // Clicks at 2.5 up the Z axis, away from the origin where the three axes meet and X could be
    // hit too.
    const QStringList items = rightClick(w, pictureOf(w, {0, 0, 2.5f}));
    EXPECT_TRUE(items.contains(QStringLiteral("TBSubmenuItemPopupAxeZ")));
    EXPECT_FALSE(items.contains(QStringLiteral("TBSubmenuItemPopupAxeX")));
    // Hovering there shows the hand.
    send(w, QEvent::MouseMove, pictureOf(w, {0, 0, 2.5f}), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(w->ImageCursor, crHandPoint);
}

TEST_F(GLMouse3DTest, ATextOverASurfaceOpensItsPanelNotTheMenu)
{
    Window3D w;
    w.size(321, 241);
    w.type(QStringLiteral("0"));
    const QPoint centre(160, 120);
    // Reports a text less than 10 pixels from the centre in x and y, so the later click 20 pixels
    // to the right misses it.
    w->OverlayHooks.ObjectsUnderPoint = [centre](int X, int Y, TPopupHit3D &hit) {
        if (std::abs(X - centre.x()) < 10 && std::abs(Y - centre.y()) < 10) {
            hit.Flags[TPopupHit3D::FlagText] = true;
            hit.TextIndex = 0;
        }
    };
    int panels = 0;
    // Any hit other than a text adds 100, so a total of 1 means one panel, opened for the text.
    w->OverlayHooks.OpenObjectPanel = [&panels](const TPopupHit3D &hit, QPoint) { panels += hit.Flags[TPopupHit3D::FlagText] ? 1 : 100; };
    EXPECT_TRUE(rightClick(w, centre).isEmpty());
    EXPECT_EQ(panels, 1);
    // Beside the text, the same surface gives the menu.
    EXPECT_TRUE(rightClick(w, centre + QPoint(20, 0)).contains(QStringLiteral("F1 [ 0 ]")));
    EXPECT_EQ(panels, 1);
}

TEST_F(GLMouse3DTest, TheMoveToolCarriesTheSurfaceWithThePointerAlongItsAxis)
{
    Window3D w;
    w.size(400, 300);
    w->Params.SetBShowRepere(false);
    w.type(QStringLiteral("0"));
    const CFcomposite &f = *w->Functions.Functions[0];
    // Both points are taken before the drag, to give the axis's direction in the picture.
    const QPoint start = pictureOf(w, {0, 0, 0});
    const QPoint xAxis = pictureOf(w, {1, 0, 0});
    ASSERT_TRUE(w->ArmToolByCode(3));
    send(w, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(w->FunctionUnderMouse, 0);
    const QPoint to = start + QPoint(12, 5);
    send(w, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    send(w, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    // One drag uses the tool up: the release disarms it and lets go of the surface.
    EXPECT_EQ(w->MouseToolMode, 0);
    EXPECT_EQ(w->FunctionUnderMouse, -1);
    EXPECT_NE(f.XOrigine, 0.0f);
    EXPECT_EQ(f.YOrigine, 0.0f);
    // The origin's picture moved by the pointer's move along the axis's picture direction.
    const QPoint moved = pictureOf(w, {f.XOrigine, 0, 0});
    // Only the part of the move along the axis is compared, as the surface cannot follow the rest.
    // If the axis ran along (0.8, 0.6), the move (12, 5) would count as 9.6 + 3 = 12.6 pixels. The
    // tolerance of 1.5 allows for points rounded to whole pixels.
    const QPointF axis = QPointF(xAxis - start) / std::hypot(xAxis.x() - start.x(), xAxis.y() - start.y());
    const QPointF pointer = to - start, origin = moved - start;
    EXPECT_NEAR(origin.x() * axis.x() + origin.y() * axis.y(), pointer.x() * axis.x() + pointer.y() * axis.y(), 1.5);
}

TEST_F(GLMouse3DTest, ARealTextOverASurfaceOpensItsOwnPanel)
{
    Window3D w;
    w.size(321, 241);
    w->Params.SetBShowRepere(false);
    w.type(QStringLiteral("0"));
    auto text = std::make_unique<TTextObject>(w.window, w->GraphBitmap(), QStringLiteral("gw"));
    const TGraph3DState &p = w->Params;
    text->SetWorldWindow(p.XMin, p.XMax, p.YMin, p.YMax);
    text->SetPosition((p.XMin + p.XMax) / 2, (p.YMin + p.YMax) / 2);
    text->IZProf = 1;
    // Kept before the table takes ownership of the text.
    TTextObject *o = text.get();
    w->Objects.Tables.TextObjects.push_back(std::move(text));
    w->UpdateTabBaseGraphObject();
    w->QuickBmpDrawing();
    // Read after the drawing, so that the rectangle is the one of the text as drawn.
    const QPoint at((o->FPixelRect.Left + o->FPixelRect.Right) / 2, (o->FPixelRect.Top + o->FPixelRect.Bottom) / 2);
    // The text lies over the surface.
    ASSERT_EQ(w->FindIsOverWhichFunction(at.x(), at.y()), 0);
    QStringList panels;
    QTimer closer;
    // An interval of 0 fires whenever events are processed, so also while the open panel holds up
    // the right click. Without the Escape sent from here the click would not return.
    closer.setInterval(0);
    QObject::connect(&closer, &QTimer::timeout, [&panels] {
        for (QWidget *widget : QApplication::allWidgets())
            if (auto *panel = qobject_cast<TEditorPanel *>(widget); panel && panel->Running()) {
                panels << QString::fromLatin1(panel->metaObject()->className());
                QTest::keyClick(panel, Qt::Key_Escape);
            }
    });
    closer.start();
    EXPECT_TRUE(rightClick(w, at).isEmpty());
    closer.stop();
    // A single entry shows that one panel ran and of which class.
    EXPECT_EQ(panels, QStringList{QStringLiteral("jorvane::TPopupTextObject")});
    // The text kept its words: it stays, unselected by nothing else.
    ASSERT_EQ(w->Objects.Tables.TextObjects.size(), 1u);
    EXPECT_EQ(w->Objects.Tables.TextObjects[0]->Text, QStringLiteral("gw"));
    EXPECT_FALSE(w->Overlay.PopupOpen);
}

TEST_F(GLMouse3DTest, AShapeDraggedWholeIsDrawnOverTheSceneOfThePress)
{
    Window3D w;
    w.size(321, 241);
    w.type(QStringLiteral("x*y"));
    const TGraph3DState &p = w->Params;
    const double cx = (p.XMin + p.XMax) / 2, cy = (p.YMin + p.YMax) / 2, dx = (p.XMax - p.XMin) / 8,
                 dy = (p.YMax - p.YMin) / 8;
    TBitMapObject *o = w.rectangle(cx - dx, cy + dy, cx + dx, cy - dy, clBlue, 1);
    o->IsSelect = true;
    w->QuickBmpDrawing();
    ASSERT_TRUE(w->SceneRendered);
    // The options are shared by the whole program, so the mode is put back after the drag.
    const unsigned char mode = options().DRAGGINGMODE;
    options().DRAGGINGMODE = 0; // the shape drawn whole at each step
    const QPoint at((o->FPixelRect.Left + o->FPixelRect.Right) / 2, (o->FPixelRect.Top + o->FPixelRect.Bottom) / 2);
    send(w, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    ASSERT_TRUE(w->Overlay.ObjectDragging);
    // The first step renders the scene once; the next ones draw the objects over that picture.
    send(w, QEvent::MouseMove, at + QPoint(9, 6), Qt::NoButton, Qt::LeftButton);
    // Counted after the first step, which may render; the second must leave it unchanged.
    const int renders = w->RenderCount;
    send(w, QEvent::MouseMove, at + QPoint(17, 11), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(w->RenderCount, renders);
    const QImage dragged = w->GraphBitmapImage.copy();
    // The same objects over a scene rendered anew: the same picture.
    w->QuickBmpDrawing();
    EXPECT_GT(w->RenderCount, renders);
    EXPECT_TRUE(w->GraphBitmapImage == dragged);
    send(w, QEvent::MouseButtonRelease, at + QPoint(17, 11), Qt::LeftButton, Qt::NoButton);
    options().DRAGGINGMODE = mode;
    EXPECT_FALSE(w->Overlay.ObjectDragging);
    // The press was at the shape's centre, so the centre follows the pointer: with a press at x =
    // 160 and a width of 80, the left edge ends at 177 - 40 = 137.
    EXPECT_EQ(o->FPixelRect.Left, at.x() + 17 - (o->FPixelRect.Right - o->FPixelRect.Left) / 2);
    // Turned afterwards, the view shows the scene of the moment, not the kept one.
    EXPECT_TRUE(w->DragScenePicture.isNull());
}

TEST_F(GLMouse3DTest, TheDriverListsTheSceneMenuOverASurfaceTheSameTwice)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("menu.txt"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The same right click twice, a press and a release each time.
        f.write("press 160 170 right\nrelease 160 170 right\npress 160 170 right\nrelease 160 170 right\n");
    }
    const Driver3DRun run =
        RunDriver3D({QStringLiteral("--size"), QStringLiteral("321x241"), QStringLiteral("--mouse"), file}, "0\n");
    ASSERT_EQ(run.ExitCode, 0) << run.Errors.constData();
    // The entry, four mouse lines, the camera.
    ASSERT_EQ(run.Lines.size(), 6);
    ASSERT_TRUE(run.Lines[0][QStringLiteral("rendered")].toBool());
    const QJsonArray first = run.Lines[1][QStringLiteral("menu")].toArray(),
                     second = run.Lines[3][QStringLiteral("menu")].toArray();
    for (const char *item : {"TBSubmenuItemPopupEdition", "TBSubmenuItemInserer", "F1 [ 0 ]", "Supprimer F1 [ 0 ]"})
        EXPECT_TRUE(first.contains(QString::fromLatin1(item))) << item;
    EXPECT_EQ(second, first);
    EXPECT_TRUE(run.Lines[5].contains(QStringLiteral("camera")));
}

} // namespace
} // namespace jorvane
