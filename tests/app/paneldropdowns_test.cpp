// The drop-downs of the drawing objects' editor panels used with the mouse, as the window system
// delivers the clicks (offscreen): each drop-down of the panels of the 2D window (the menus of
// their buttons, down to the lists of patterns, colours, shapes, widths and line ends, and the
// font lists), and a panel of the 3D window. A choice made with the mouse acts as the same
// choice made with the keys, and afterwards no menu or list stays on the screen; Esc in an open
// menu closes that menu alone, and a dialog opened from a menu takes its own clicks. Once, a
// choice in a list lying clear of the panel closed the panel, did nothing and left the menus
// open.
#include "../graph3d/window3dfixture.h"
#include "../support/drawnobjects.h"

#include "controls/popups/popupwindow.h"
#include "drawing/arrows/arrowobject.h"
#include "drawing/bitmap/bitmapobject.h"
#include "drawing/objects/objecttables.h"
#include "drawing/text/textobject.h"
#include "drawing/zones/fillzoneobject.h"
#include "graph2d/window/tfgraphiques.h"
#include "graphwidgets/window/graphimage.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDialog>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <functional>
#include <memory>

namespace jorvane {
namespace {

// ---------------------------------------------------------------- the mouse and the steps

// The mouse at a point of a widget, as the window system gives it: the event goes to the
// widget's window, which hands it to the pop-up menu or list open, wherever it lies.
void DropDownMouse(QWidget *w, QPoint at, QEvent::Type type)
{
    QWidget *top = w->window();
    QWindow *window = top->windowHandle();
    ASSERT_NE(window, nullptr);
    const QPointF local(w->mapTo(top, at));
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent event(type, local, local, window->mapToGlobal(local), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &event);
}

// Where the user clicks a control: its middle, or the first point of its middle row from the
// right (a combo box's arrow) that no other control covers.
QPoint DropDownVisiblePoint(QWidget *w)
{
    QWidget *top = w->window();
    const auto shown = [&](QPoint p) {
        QWidget *under = top->childAt(w->mapTo(top, p));
        return under && (under == w || w->isAncestorOf(under));
    };
    const QPoint middle = w->rect().center();
    if (shown(middle))
        return middle;
    for (int x = w->width() - 4; x > 2; x -= 4)
        if (shown(QPoint(x, middle.y())))
            return QPoint(x, middle.y());
    return middle;
}

// A click: the mouse moved onto the point, pressed and released there.
void DropDownClick(QWidget *w, QPoint at)
{
    DropDownMouse(w, at, QEvent::MouseMove);
    DropDownMouse(w, at, QEvent::MouseButtonPress);
    DropDownMouse(w, at, QEvent::MouseButtonRelease);
}

// The menu or list on top of the pop-ups open (null when none is).
QWidget *DropDownOnTop() { return QApplication::activePopupWidget(); }

// Every menu and list shown, whatever took the mouse last.
int DropDownsShown()
{
    int n = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && (qobject_cast<QMenu *>(w) || w->windowType() == Qt::Popup))
            ++n;
    return n;
}

// Whether an item is the one named: its caption, its hint or its name, or "#k" for the k-th
// item shown (from 1), for the items that show only a picture.
bool DropDownNamed(QAction *a, const QString &name, int &shownIndex)
{
    if (!a->isVisible() || a->isSeparator())
        return false;
    ++shownIndex;
    if (name.startsWith(u'#'))
        return name.mid(1).toInt() == shownIndex;
    return a->text() == name || a->toolTip() == name || a->objectName() == name;
}

// The item of an open menu so named, and the place the user clicks on it (a swatch or a shape
// of a grid is a button of its own).
QAction *DropDownItem(QMenu *menu, const QString &name, QRect &place)
{
    int shown = 0;
    for (QToolButton *b : menu->findChildren<QToolButton *>())
        if (QAction *a = b->defaultAction(); a && b->isVisible() && DropDownNamed(a, name, shown)) {
            place = QRect(b->mapTo(menu, QPoint(0, 0)), b->size());
            return a;
        }
    shown = 0;
    for (QAction *a : menu->actions())
        if (DropDownNamed(a, name, shown)) {
            place = menu->actionGeometry(a);
            return a;
        }
    return nullptr;
}

// The row of an open list so named: its text, or "#k" for the k-th row (from 1).
QModelIndex DropDownRow(QAbstractItemView *view, const QString &name)
{
    QAbstractItemModel *model = view->model();
    for (int r = 0; r < model->rowCount(); ++r)
        if (name.startsWith(u'#') ? name.mid(1).toInt() == r + 1
                                  : model->index(r, 0).data().toString() == name)
            return model->index(r, 0);
    return {};
}

// Steps run from the event loop one after the other, each once it is ready. A step that opens a
// loop of its own (a panel, a menu, a dialog) returns only when that loop ends: the next step
// is armed before it acts, so that it runs inside. A step that never gets ready (a menu that did
// not open) stops the run: what is open is closed, and the step is named.
struct DropDownStep {
    QString Name;
    std::function<bool()> Ready;
    std::function<void()> Act;
};

QString RunDropDownSteps(std::vector<DropDownStep> steps)
{
    struct Run {
        std::vector<DropDownStep> Steps;
        std::size_t Next = 0;
        int Tries = 0;
        QString Stuck;
        QEventLoop Loop;
        bool Done = false;
    };
    auto run = std::make_shared<Run>();
    run->Steps = std::move(steps);
    auto closeAll = [] {
        for (int k = 0; k < 16 && QApplication::activePopupWidget(); ++k)
            QApplication::activePopupWidget()->close();
        if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            d->reject();
        for (QWidget *w : QApplication::allWidgets())
            if (auto *p = qobject_cast<TPopupWindow *>(w); p && p->Running())
                QTest::keyClick(p, Qt::Key_Escape);
    };
    std::function<void()> *poll = new std::function<void()>;
    *poll = [run, poll, closeAll] {
        if (run->Done)
            return;
        if (run->Next == run->Steps.size()) {
            run->Done = true;
            run->Loop.quit();
            return;
        }
        DropDownStep &step = run->Steps[run->Next];
        if (step.Ready && !step.Ready()) {
            if (++run->Tries < 400) {
                QTimer::singleShot(5, *poll);
                return;
            }
            // Named with what the menu on top offered.
            run->Stuck = step.Name;
            if (auto *m = qobject_cast<QMenu *>(QApplication::activePopupWidget()))
                for (QAction *a : m->actions())
                    run->Stuck += QStringLiteral(" | ") + a->text() +
                                  (a->isEnabled() ? QString() : QStringLiteral(" (grisé)"));
            run->Done = true;
            closeAll();
            run->Loop.quit();
            return;
        }
        run->Tries = 0;
        ++run->Next;
        QTimer::singleShot(0, *poll);
        if (step.Act)
            step.Act();
    };
    QTimer::singleShot(0, *poll);
    run->Loop.exec();
    // The loops opened by the steps have all returned once this one does; a last turn lets
    // the pop-ups freed after their loops go.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete poll;
    return run->Stuck;
}

// The steps of one choice made with the mouse: the drop-down pressed open on its button or
// combo box and the button released, then the mouse resting on each item of the path until its
// sub-menu opens, and the last item clicked (its text kept in chosen).
std::vector<DropDownStep> ChoiceSteps(std::function<QWidget *()> panel, const QString &owner, const QStringList &path,
                                      std::shared_ptr<QString> chosen)
{
    auto opener = std::make_shared<QPointer<QWidget>>();
    // The menu the next item is looked for in: the drop-down, then each sub-menu opened.
    auto expected = std::make_shared<QPointer<QWidget>>();
    std::vector<DropDownStep> steps;
    steps.push_back({QStringLiteral("panel"), [panel] { return panel() != nullptr; }, [panel, owner, opener] {
                         QWidget *p = panel();
                         QWidget *w = p->findChild<QComboBox *>(owner);
                         for (QToolButton *b : p->findChildren<QToolButton *>()) {
                             QAction *a = b->defaultAction();
                             QMenu *m = b->menu() ? b->menu() : (a ? a->menu() : nullptr);
                             if (b->isVisible() && m && m->objectName() == owner)
                                 w = b;
                         }
                         *opener = w;
                         if (w) {
                             DropDownMouse(w, DropDownVisiblePoint(w), QEvent::MouseMove);
                             DropDownMouse(w, DropDownVisiblePoint(w), QEvent::MouseButtonPress);
                         }
                     }});
    steps.push_back({QStringLiteral("drop-down ") + owner, [] { return DropDownOnTop() != nullptr; },
                     [opener, expected] {
                         *expected = DropDownOnTop();
                         if (QWidget *w = *opener)
                             DropDownMouse(w, DropDownVisiblePoint(w), QEvent::MouseButtonRelease);
                     }});
    for (qsizetype k = 0; k < path.size(); ++k) {
        const QString name = path[k];
        const bool last = k + 1 == path.size();
        steps.push_back({name,
                         [name, expected] {
                             QWidget *top = DropDownOnTop();
                             if (!top || top != *expected)
                                 return false;
                             QRect place;
                             if (auto *m = qobject_cast<QMenu *>(top))
                                 return DropDownItem(m, name, place) != nullptr;
                             auto *view = top->findChild<QAbstractItemView *>();
                             return view && DropDownRow(view, name).isValid();
                         },
                         [name, last, expected, chosen] {
                             if (auto *m = qobject_cast<QMenu *>(DropDownOnTop())) {
                                 QRect place;
                                 QAction *a = DropDownItem(m, name, place);
                                 *chosen = a->text();
                                 if (last) {
                                     DropDownClick(m, place.center());
                                 } else {
                                     *expected = a->menu();
                                     DropDownMouse(m, place.center(), QEvent::MouseMove);
                                 }
                                 return;
                             }
                             auto *view = DropDownOnTop()->findChild<QAbstractItemView *>();
                             const QModelIndex row = DropDownRow(view, name);
                             *chosen = row.data().toString();
                             view->scrollTo(row);
                             DropDownClick(view->viewport(), view->visualRect(row).center());
                         }});
    }
    return steps;
}

// ---------------------------------------------------------------- the windows and their objects

// The objects, at world points of a picture of [-10, 10] x [-5, 5].
TFillZoneObject *DropDownZone(IDrawingHost &host)
{
    auto z = std::make_unique<TFillZoneObject>(&host, host.GraphBitmap());
    z->SetDomain(-10, 10, -5, 5);
    z->SetStartPoint(-5, 2.5);
    z->SetBkgStyle(bksColor);
    z->SetBrushStyle(mbsSolid);
    z->SetStyleColor(RGBColor(1, 200, 3));
    TFillZoneObject *raw = z.get();
    host.ObjectTables().FillZoneObjects.push_back(std::move(z));
    host.ObjectTables().RebuildTabBaseGraphObject();
    return raw;
}

TBitMapObject *DropDownShape(IDrawingHost &host)
{
    return AddRedShape(host, botRectangle, -6, 3, -2, 1);
}

TTextObject *DropDownText(IDrawingHost &host)
{
    auto t = std::make_unique<TTextObject>(&host, host.GraphBitmap(), QStringLiteral("Jorvane"));
    t->SetWorldWindow(-10, 10, -5, 5);
    t->SetPosition(-6, 3);
    t->IZProf = host.MaxObjectLevel() + 1;
    TTextObject *raw = t.get();
    host.ObjectTables().TextObjects.push_back(std::move(t));
    host.ObjectTables().RebuildTabBaseGraphObject();
    return raw;
}

TArrowObject *DropDownLine(IDrawingHost &host)
{
    return AddPlainLine(host, -10, 10, -5, 5, -6, 3, -2, 1);
}

class PanelDropDownTest : public Window3DFixture {
protected:
    void SetUp() override
    {
        Window3DFixture::SetUp();
        ClearPendingDefinitions();
        ViderToutesLesFonctions(true);
        graph = CreateFGraphiques();
        ASSERT_NE(graph, nullptr);
        graph->move(0, 0);
        graph->show();
        graph->SetImageSize(401, 301);
        TGraphState2D &g = graph->Core.Graph;
        g.SetXMin(-10);
        g.SetXMax(10);
        g.SetYMin(-5);
        g.SetYMax(5);
        g.BLabelXValues = false;
        g.BLabelYValues = false;
        graph->Redraw();
    }
    void TearDown() override
    {
        graph->Core.Objects().ClearObjects();
        delete graph;
        ClearPendingDefinitions();
        Window3DFixture::TearDown();
    }
    // The editor panel of the window whose loop runs (null when none).
    static TPopupWindow *runningPanel(const QWidget *window)
    {
        for (TPopupWindow *p : window->findChildren<TPopupWindow *>())
            if (p->Running())
                return p;
        return nullptr;
    }
    TFGraphiques *graph = nullptr;
};

// Where the panels open: at the top left of the screen, so that the sub-menus open beside the
// menus, clear of the panel.
const QPoint PanelPoint(60, 80);

struct DropDownCase {
    const char *name;
    // Makes the object in the window (2D or 3D) and returns how its panel opens.
    std::function<std::function<void()>(IDrawingHost &host, void *&object)> make;
    bool in3D;
    const char *owner; // the menu of the button, or the combo box, by name
    QStringList path;  // the items clicked in turn
    // The choice made on the object (chosen: the text of the item chosen).
    std::function<bool(void *object, const QString &chosen)> acted;
};

TEST_F(PanelDropDownTest, AChoiceWithTheMouseActsAndLeavesNoMenuOnTheScreen)
{
    const TColor blue = RGBColor(0, 0, 255);
    using Object = void *&;
    auto zoneMade = [](IDrawingHost &h, Object o) -> std::function<void()> {
        TFillZoneObject *z = DropDownZone(h);
        o = z;
        return [z] { z->ShowPopup(PanelPoint.x(), PanelPoint.y()); };
    };
    auto shapeMade = [](IDrawingHost &h, Object o) -> std::function<void()> {
        TBitMapObject *s = DropDownShape(h);
        o = s;
        return [s] {
            QCursor::setPos(PanelPoint);
            s->ShowPopup(PanelPoint.x(), PanelPoint.y());
        };
    };
    auto shapeTextMade = [](IDrawingHost &h, Object o) -> std::function<void()> {
        TBitMapObject *s = DropDownShape(h);
        o = s;
        return [s] {
            QCursor::setPos(PanelPoint);
            s->ShowTextPopup(PanelPoint.x(), PanelPoint.y());
        };
    };
    auto textMade = [](IDrawingHost &h, Object o) -> std::function<void()> {
        TTextObject *x = DropDownText(h);
        o = x;
        return [x] {
            QCursor::setPos(PanelPoint);
            x->ShowPopup(PanelPoint.x(), PanelPoint.y());
        };
    };
    // A line over a shape: the order items serve.
    auto lineMade = [](IDrawingHost &h, Object o) -> std::function<void()> {
        DropDownShape(h);
        TArrowObject *l = DropDownLine(h);
        o = l;
        return [l] { l->ShowPopup(PanelPoint.x(), PanelPoint.y()); };
    };
    auto zoneOf = [](void *o) { return static_cast<TFillZoneObject *>(o); };
    auto shapeOf = [](void *o) { return static_cast<TBitMapObject *>(o); };
    auto textOf = [](void *o) { return static_cast<TTextObject *>(o); };
    auto lineOf = [](void *o) { return static_cast<TArrowObject *>(o); };
    const DropDownCase cases[] = {
        {"zone pattern", zoneMade, false, "TBSubMenuItemDrawing",
         {QStringLiteral("Motif de remplissage"), QStringLiteral("Grille")},
         [&](void *o, const QString &) {
             return zoneOf(o)->BrushStyle == mbsCross && zoneOf(o)->BkgStyle == bksColor;
         }},
        {"zone pattern colour", zoneMade, false, "TBSubMenuItemDrawing",
         {QStringLiteral("Couleur de motif"), QStringLiteral("Bleu pur")},
         [&](void *o, const QString &) { return zoneOf(o)->StyleColor == blue; }},
        {"shape form", shapeMade, false, "TBSubMenuItemDrawing", {QStringLiteral("Forme"), QStringLiteral("Ellipse")},
         [&](void *o, const QString &) { return shapeOf(o)->BitMapObjectType == botEllipse; }},
        {"shape fill pattern", shapeMade, false, "TBSubMenuItemDrawing",
         {QStringLiteral("Remplissage"), QStringLiteral("TBSubmenuItemYesBkg"), QStringLiteral("Motif de remplissage"),
          QStringLiteral("Grille")},
         [&](void *o, const QString &) { return shapeOf(o)->BkgBrushStyle == mbsCross; }},
        {"shape text font", shapeTextMade, false, "ComboBoxFontNames", {QStringLiteral("#2")},
         [&](void *o, const QString &chosen) { return shapeOf(o)->TextFont.Name == chosen; }},
        {"shape text colour", shapeTextMade, false, "TBSubMenuItemDrawing",
         {QStringLiteral("Couleur du texte"), QStringLiteral("Bleu pur")},
         [&](void *o, const QString &) { return shapeOf(o)->TextFont.Color == blue; }},
        {"text font", textMade, false, "ComboBoxFontNames", {QStringLiteral("#2")},
         [&](void *o, const QString &chosen) { return textOf(o)->Font.Name == chosen; }},
        {"text colour", textMade, false, "TBSubMenuItemDrawing",
         {QStringLiteral("Couleur du texte"), QStringLiteral("Bleu pur")},
         [&](void *o, const QString &) { return textOf(o)->Font.Color == blue; }},
        {"line start", lineMade, false, "TBSubmenuItemArrowObjectStart", {QStringLiteral("Type"), QStringLiteral("#2")},
         [&](void *o, const QString &) { return lineOf(o)->FStartArrowMode != 0; }},
        {"line end", lineMade, false, "TBSubmenuItemArrowObjectEnd", {QStringLiteral("Type"), QStringLiteral("#2")},
         [&](void *o, const QString &) { return lineOf(o)->FEndArrowMode != 0; }},
        {"line width", lineMade, false, "TBSubmenuItemArrowObjectLine",
         {QStringLiteral("Epaisseur"), QStringLiteral("3")},
         [&](void *o, const QString &) { return lineOf(o)->FLineWidth == 3; }},
        {"line order", lineMade, false, "TBSubMenuItemDrawing",
         {QStringLiteral("Ordre"), QStringLiteral("mettre à l'arrière-plan")},
         [&](void *o, const QString &) { return lineOf(o)->IZProf == 1; }},
        {"3D zone pattern", zoneMade, true, "TBSubMenuItemDrawing",
         {QStringLiteral("Motif de remplissage"), QStringLiteral("100%")},
         [&](void *o, const QString &) { return zoneOf(o)->BrushStyle == mbsSolid; }},
    };
    for (const DropDownCase &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Window3D> w3;
        QWidget *window = graph;
        IDrawingHost *host = graph;
        if (c.in3D) {
            w3 = std::make_unique<Window3D>();
            w3->size(401, 301);
            (*w3)->move(0, 0);
            (*w3)->show();
            window = w3->window;
            host = w3->window;
        }
        void *object = nullptr;
        std::function<void()> open = c.make(*host, object);
        host->ObjectTables().RebuildTabBaseGraphObject();
        host->Redraw();
        auto panel = [window]() -> QWidget * { return runningPanel(window); };
        auto chosen = std::make_shared<QString>();
        std::vector<DropDownStep> steps{{QStringLiteral("open"), {}, open}};
        for (DropDownStep &s : ChoiceSteps(panel, QString::fromLatin1(c.owner), c.path, chosen))
            steps.push_back(std::move(s));
        bool running = false, acted = false;
        int shown = -1;
        steps.push_back({QStringLiteral("closed"), [] { return DropDownOnTop() == nullptr; }, [&] {
                             shown = DropDownsShown();
                             running = panel() != nullptr;
                             acted = c.acted(object, *chosen);
                             if (QWidget *p = panel())
                                 QTest::keyClick(p, Qt::Key_Escape);
                         }});
        EXPECT_EQ(RunDropDownSteps(std::move(steps)).toStdString(), std::string());
        EXPECT_TRUE(acted) << qPrintable(*chosen);
        EXPECT_TRUE(running);
        EXPECT_EQ(shown, 0);
        EXPECT_EQ(runningPanel(window), nullptr);
        host->ObjectTables().Clear();
    }
}

// The fill tool's zone, "Motif de remplissage" › "100%" chosen with the mouse: the zone is
// filled around its seed, and the panel stays open with no menu left.
TEST_F(PanelDropDownTest, TheFillToolsZoneIsFilledByTheFullPatternChosenWithTheMouse)
{
    ASSERT_TRUE(graph->ArmToolByCode(53));
    // In the top left quarter, bounded by the axes.
    const QPoint seed(100, 75);
    QWidget *image = graph->ImageGraphique;
    auto panel = [this]() -> QWidget * { return runningPanel(graph); };
    TColor before = clBlack, after = clBlack;
    TFillZoneObject *zone = nullptr;
    bool running = false;
    std::vector<DropDownStep> steps{
        {QStringLiteral("press"), {}, [&] { DropDownMouse(image, seed, QEvent::MouseButtonPress); }},
        {QStringLiteral("release"), {}, [&] { DropDownMouse(image, seed, QEvent::MouseButtonRelease); }},
        {QStringLiteral("zone"),
         [&] { return panel() != nullptr && graph->ObjectTables().FillZoneObjects.size() == 1; },
         [&] {
             zone = graph->ObjectTables().FillZoneObjects.front().get();
             before = PixelToColor(graph->GraphBitmap()->pixel(seed + QPoint(20, 15)));
         }},
    };
    for (DropDownStep &s : ChoiceSteps(panel, QStringLiteral("TBSubMenuItemDrawing"),
                                       {QStringLiteral("Motif de remplissage"), QStringLiteral("100%")},
                                       std::make_shared<QString>()))
        steps.push_back(std::move(s));
    steps.push_back({QStringLiteral("closed"), [] { return DropDownOnTop() == nullptr; }, [&] {
                         after = PixelToColor(graph->GraphBitmap()->pixel(seed + QPoint(20, 15)));
                         running = panel() != nullptr;
                         EXPECT_EQ(DropDownsShown(), 0);
                         if (QWidget *p = panel())
                             QTest::keyClick(p, Qt::Key_Escape);
                     }});
    EXPECT_EQ(RunDropDownSteps(std::move(steps)).toStdString(), std::string());
    ASSERT_NE(zone, nullptr);
    EXPECT_TRUE(running);
    EXPECT_EQ(zone->BrushStyle, mbsSolid);
    EXPECT_EQ(before, clWhite);
    EXPECT_EQ(after, zone->StyleColor);
    EXPECT_NE(after, before);
}

// Esc in a menu of the panel closes that menu and leaves the panel open; the next Esc closes
// the panel.
TEST_F(PanelDropDownTest, EscInAnOpenMenuClosesThatMenuAlone)
{
    TFillZoneObject *z = DropDownZone(*graph);
    graph->Redraw();
    auto panel = [this]() -> QWidget * { return runningPanel(graph); };
    bool afterFirst = false;
    std::vector<DropDownStep> steps{
        {QStringLiteral("open"), {}, [z] { z->ShowPopup(PanelPoint.x(), PanelPoint.y()); }}};
    for (DropDownStep &s : ChoiceSteps(panel, QStringLiteral("TBSubMenuItemDrawing"), {}, std::make_shared<QString>()))
        steps.push_back(std::move(s));
    steps.push_back({QStringLiteral("menu"), [] { return DropDownOnTop() != nullptr; },
                     [] { QTest::keyClick(DropDownOnTop(), Qt::Key_Escape); }});
    steps.push_back({QStringLiteral("menu closed"), [] { return DropDownOnTop() == nullptr; }, [&] {
                         afterFirst = panel() != nullptr;
                         if (QWidget *p = panel())
                             QTest::keyClick(p->focusWidget() ? p->focusWidget() : p, Qt::Key_Escape);
                     }});
    EXPECT_EQ(RunDropDownSteps(std::move(steps)).toStdString(), std::string());
    EXPECT_TRUE(afterFirst);
    EXPECT_EQ(runningPanel(graph), nullptr);
}

// "Autres..." of the patterns, reached with the keys, opens the fill dialog over the panel: a
// click on its "Annuler" closes the dialog, and the panel stays open with the zone as it was.
TEST_F(PanelDropDownTest, ADialogOpenedFromAMenuTakesItsOwnClicks)
{
    TFillZoneObject *z = DropDownZone(*graph);
    graph->Redraw();
    auto panel = [this]() -> QWidget * { return runningPanel(graph); };
    bool running = false;
    std::vector<DropDownStep> steps{
        {QStringLiteral("open"), {}, [z] { z->ShowPopup(PanelPoint.x(), PanelPoint.y()); }}};
    for (DropDownStep &s : ChoiceSteps(panel, QStringLiteral("TBSubMenuItemDrawing"), {}, std::make_shared<QString>()))
        steps.push_back(std::move(s));
    auto drawing = std::make_shared<QPointer<QWidget>>();
    steps.push_back({QStringLiteral("menu"), [] { return DropDownOnTop() != nullptr; }, [drawing] {
                         *drawing = DropDownOnTop();
                         QTest::keyClick(DropDownOnTop(), Qt::Key_Down);
                         QTest::keyClick(DropDownOnTop(), Qt::Key_Right);
                     }});
    // The patterns open on their first item; "Autres..." is the last.
    steps.push_back({QStringLiteral("patterns"), [drawing] { return DropDownOnTop() && DropDownOnTop() != *drawing; },
                     [] {
                         QTest::keyClick(DropDownOnTop(), Qt::Key_Up);
                         QTest::keyClick(DropDownOnTop(), Qt::Key_Return);
                     }});
    steps.push_back({QStringLiteral("dialog"), [] { return QApplication::activeModalWidget() != nullptr; }, [] {
                         for (QPushButton *b : QApplication::activeModalWidget()->findChildren<QPushButton *>())
                             if (b->text() == QStringLiteral("Annuler") && b->isVisible()) {
                                 DropDownClick(b, DropDownVisiblePoint(b));
                                 return;
                             }
                     }});
    steps.push_back({QStringLiteral("dialog closed"), [] { return QApplication::activeModalWidget() == nullptr; }, [&] {
                         running = panel() != nullptr;
                         if (QWidget *p = panel())
                             QTest::keyClick(p, Qt::Key_Escape);
                     }});
    EXPECT_EQ(RunDropDownSteps(std::move(steps)).toStdString(), std::string());
    EXPECT_TRUE(running);
    EXPECT_EQ(z->BkgStyle, bksColor);
    EXPECT_EQ(z->BrushStyle, mbsSolid);
}

} // namespace
} // namespace jorvane
