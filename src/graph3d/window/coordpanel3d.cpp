// The panel of the pointer's coordinates over the 3D picture: shown and hidden by its menu item,
// its tool-bar toggle and its close button, and dragged by its handles. While it is dragged the
// panel hides and an outline follows the mouse over the picture; it lands where the outline was.
#include "graph3d/window/tfgraphiques3d.h"

#include "graphwidgets/panels/floatingpanel.h"
#include "platform/eventhook.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolBar>
#include <QToolButton>

namespace jorvane {

namespace {

// A small cross, the picture of the panel's second handle.
QPixmap coordPanelCross()
{
    QPixmap p(12, 12);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setPen(QPen(Qt::black, 1));
    g.drawLine(6, 0, 6, 11);
    g.drawLine(0, 6, 11, 6);
    return p;
}

} // namespace

void TFGraphiques3D::buildCoordPanelItems3D(QToolBar *tools)
{
    auto *grid = qobject_cast<QGridLayout *>(PanelCoordonnees->layout());
    ShapePanelCoordonnees = FloatingPanelGrip(PanelCoordonnees, QStringLiteral("ShapePanelCoordonnees"));
    auto *cross = new QLabel(PanelCoordonnees);
    cross->setObjectName(QStringLiteral("ImageCrossCursorCoord"));
    cross->setPixmap(coordPanelCross());
    cross->setCursor(Qt::SizeAllCursor);
    ImageCrossCursorCoord = cross;
    PanelCoordonneesQuit = FloatingPanelButton(PanelCoordonnees, QStringLiteral("PanelCoordonneesQuit"),
                                               QStringLiteral("×"), QStringLiteral("Fermer"));
    if (grid) {
        grid->addWidget(ShapePanelCoordonnees, 0, 2);
        grid->addWidget(ImageCrossCursorCoord, 1, 2);
        grid->addWidget(PanelCoordonneesQuit, 0, 3);
    }
    PanelCoordonnees->adjustSize();
    connect(static_cast<QToolButton *>(PanelCoordonneesQuit), &QToolButton::clicked, this,
            [this] { PanelCoordonneesQuitClick(); });

    if (auto *show = findChild<QMenu *>(QStringLiteral("TBSubMenuItemShow"))) {
        Coordonnesdupointeur1 = show->addAction(QStringLiteral("C&oordonnées du curseur"));
        Coordonnesdupointeur1->setObjectName(QStringLiteral("Coordonnesdupointeur1"));
    } else {
        Coordonnesdupointeur1 = new QAction(QStringLiteral("C&oordonnées du curseur"), this);
    }
    cmdVisuPanelCoordonnees = new QAction(QStringLiteral("Coordonnées du pointeur"), this);
    cmdVisuPanelCoordonnees->setObjectName(QStringLiteral("cmdVisuPanelCoordonnees"));
    cmdVisuPanelCoordonnees->setToolTip(QStringLiteral("Afficher les coordonnées du pointeur de souris"));
    if (tools)
        tools->addAction(cmdVisuPanelCoordonnees);
    for (QAction *a : {Coordonnesdupointeur1, cmdVisuPanelCoordonnees}) {
        a->setCheckable(true);
        // The click has toggled the tick: the panel's state decides.
        connect(a, &QAction::triggered, this, [this] {
            Coordonnesdupointeur1->setChecked(!PanelCoordonnees->isHidden());
            PanelCoordonneesQuitClick();
        });
    }

    // The handles: a left press starts the drag; the picture follows the mouse while the panel
    // is hidden, in the coordinates of the handle pressed.
    for (QWidget *handle : {ShapePanelCoordonnees, ImageCrossCursorCoord})
        new TEventHook(handle, [this, handle](QEvent *e) {
            if (e->type() != QEvent::MouseButtonPress)
                return false;
            auto *m = static_cast<QMouseEvent *>(e);
            if (m->button() != Qt::LeftButton || CoordPanelDragging)
                return false;
            coordHandleOrigin_ = handle->mapToGlobal(QPoint(0, 0));
            PanelCoordonneesMouseDown(m->button(), int(m->position().x()), int(m->position().y()));
            ImageGraphique->grabMouse();
            return true;
        });
    new TEventHook(ImageGraphique, [this](QEvent *e) {
        if (!CoordPanelDragging || (e->type() != QEvent::MouseMove && e->type() != QEvent::MouseButtonRelease))
            return false;
        auto *m = static_cast<QMouseEvent *>(e);
        const QPoint inHandle = m->globalPosition().toPoint() - coordHandleOrigin_;
        if (e->type() == QEvent::MouseMove) {
            PanelCoordonneesMouseMove(inHandle.x(), inHandle.y());
        } else {
            ImageGraphique->releaseMouse();
            PanelCoordonneesMouseUp();
        }
        return true;
    });
}

void TFGraphiques3D::PanelCoordonneesQuitClick()
{
    if (Coordonnesdupointeur1->isChecked()) {
        PanelCoordonnees->hide();
    } else {
        PanelCoordonnees->move(FloatingPanelInside(PanelCoordonnees->pos(), PanelCoordonnees->size(),
                                                   ImageGraphique->size()));
        PanelCoordonnees->show();
        PanelCoordonnees->raise();
    }
    const bool shown = !PanelCoordonnees->isHidden();
    Coordonnesdupointeur1->setChecked(shown);
    cmdVisuPanelCoordonnees->setChecked(shown);
}

void TFGraphiques3D::PanelCoordonneesMouseDown(Qt::MouseButton button, int X, int Y)
{
    if (button != Qt::LeftButton || CoordPanelDragging)
        return;
    CoordPanelOutline = QRect();
    CoordPanelDragging = true;
    CoordPanelDragOffset = PanelCoordonnees->pos();
    CoordPanelDragPress = QPoint(X, Y);
    CoordPanelTarget = CoordPanelDragOffset;
    PanelCoordonnees->hide();
}

void TFGraphiques3D::PanelCoordonneesMouseMove(int X, int Y)
{
    if (!CoordPanelDragging)
        return;
    CoordPanelTarget = FloatingPanelInside(CoordPanelDragOffset + QPoint(X, Y) - CoordPanelDragPress,
                                           PanelCoordonnees->size(), ImageGraphique->size());
    // The outline of the panel at its target, in place of the last one.
    CoordPanelOutline = QRect(CoordPanelTarget, PanelCoordonnees->size());
    ImageGraphique->FocusRect = CoordPanelOutline;
    OnPaint();
}

void TFGraphiques3D::PanelCoordonneesMouseUp()
{
    if (!CoordPanelDragging)
        return;
    CoordPanelDragging = false;
    CoordPanelOutline = QRect();
    ImageGraphique->FocusRect = QRect();
    OnPaint();
    PanelCoordonnees->move(CoordPanelTarget);
    PanelCoordonnees->show();
    PanelCoordonnees->raise();
}

} // namespace jorvane
