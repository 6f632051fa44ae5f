// The zoom commands of a 3D window beyond the fixed factors: the tick of the factor in force,
// zooming in and out by a tenth, the custom zoom with its live preview; and the items that show
// or hide the two tool windows, with the per-axis graduation drop-down of the tool bar.
#include "graph3d/window/tfgraphiques3d.h"

#include "common/program/dialogs.h"
#include "controls/widgets/modalform.h"
#include "controls/popups/toolbaritem.h"
#include "graphwidgets/tools/zoomperso.h"
#include "graph3d/tools/colourswindow3d.h"
#include "graph3d/tools/labelswindow3d.h"
#include "graph3d/window/zoomstatus3d.h"
#include "platform/eventhook.h"

#include <QAction>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMouseEvent>
#include <QToolBar>
#include <QToolButton>

#include <memory>
#include <new>

namespace jorvane {

bool TFGraphiques3D::ZoomKeyLeftToWindow(QEvent *event) const
{
    if (event->type() != QEvent::ShortcutOverride)
        return false;
    if (!ItemOfKey(*static_cast<QKeyEvent *>(event), {TBItemZoomPlus, TBItemZoomMoins}, true))
        return false;
    // Not taken by the control: the window's shortcut runs.
    event->ignore();
    return true;
}

void TFGraphiques3D::buildToolItems3D()
{
    auto *tools = findChild<QToolBar *>(QStringLiteral("TBToolbarGraphique"));
    auto *graph = findChild<QMenu *>(QStringLiteral("TBSubMenuItemGraphPopup"));
    // Zoom in and out, in the Graph menu.
    TBItemZoomPlus = new QAction(QStringLiteral("Zoom a&vant"), this);
    TBItemZoomPlus->setObjectName(QStringLiteral("TBItemZoomPlus"));
    TBItemZoomPlus->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Insert));
    TBItemZoomMoins = new QAction(QStringLiteral("Zoom a&rrière"), this);
    TBItemZoomMoins->setObjectName(QStringLiteral("TBItemZoomMoins"));
    TBItemZoomMoins->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    for (QAction *a : {TBItemZoomPlus, TBItemZoomMoins}) {
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
        if (graph)
            graph->addAction(a);
        connect(a, &QAction::triggered, this, [this, a] { TBItemZoomPlusMoinsClick(a); });
    }
    if (TBSubmenuItemZoom) {
        TBSubmenuItemZoom->menuAction()->setToolTip(QStringLiteral("réduire/agrandir le domaine du graphique"));
    }

    // "Outil" of the colours drop-down, its last item.
    auto outil = [this](const char *name) {
        auto *a = new QAction(QStringLiteral("Outil"), this);
        a->setObjectName(QLatin1String(name));
        a->setCheckable(true);
        return a;
    };
    TBItemToolsColorsGraph_2 = outil("TBItemToolsColorsGraph_2");
    if (TBItemToolsColorsGraph)
        TBItemToolsColorsGraph->addAction(TBItemToolsColorsGraph_2);
    // The click has toggled the tick already: the state before it decides.
    connect(TBItemToolsColorsGraph_2, &QAction::triggered, this, [this](bool checked) {
        TBItemToolsColorsGraph_2->setChecked(!checked);
        TBItemToolsColorsGraphClick(TBItemToolsColorsGraph_2);
    });
    if (TBItemColorsGraph)
        TBItemColorsGraph->setToolTip(QStringLiteral("afficher l'outil couleurs et épaisseurs du graphique"));
    if (TBItemLabelsGraph)
        TBItemLabelsGraph->setToolTip(QStringLiteral("afficher l'outil repères et étiquettes du graphique"));

    // "Graduations, étiquettes": an item per axis, then "Outil".
    TBItemToolsLabelsGraph = NamedMenu(QStringLiteral("TBItemToolsLabelsGraph"),
                                       QStringLiteral("Graduations, étiquettes"), this);
    for (int a = 0; a < 3; ++a) {
        const QString letter = QString(QChar(u'X' + a));
        QMenu *axis = NamedMenu(QStringLiteral("TBSubmenuItemGraduations") + letter,
                                QStringLiteral("Graduations axe ") + letter, TBItemToolsLabelsGraph);
        axis->menuAction()->setCheckable(true);
        SetItemImageIndex(axis->menuAction(), a);
        // The axis's graduations shown or hidden (a click on the item, not on its arrow).
        connect(axis->menuAction(), &QAction::triggered, this,
                [this, a, axis] { TBSubmenuItemReperesAxeXYZClick(a, axis->menuAction()); });
        // Its drop-down: the items of the axis's graduation submenu of the scene menu.
        connect(axis, &QMenu::aboutToShow, this, [this, axis, letter] {
            buildScenePopup();
            axis->clear();
            for (QAction *item : TBSubmenuItemPopup->actions())
                if (item->objectName() == QStringLiteral("TBSubmenuItemReperesAxe") + letter && item->menu())
                    axis->addActions(item->menu()->actions());
        });
        TBItemToolsLabelsGraph->addMenu(axis);
        TBSubmenuItemGraduations[std::size_t(a)] = axis;
    }
    TBItemToolsLabelsGraph->addSeparator();
    TBItemToolsLabelsGraph_2 = outil("TBItemToolsLabelsGraph_2");
    TBItemToolsLabelsGraph->addAction(TBItemToolsLabelsGraph_2);
    connect(TBItemToolsLabelsGraph_2, &QAction::triggered, this, [this](bool checked) {
        TBItemToolsLabelsGraph_2->setChecked(!checked);
        TBItemToolsLabelsGraphClick(TBItemToolsLabelsGraph_2);
    });
    connect(TBItemToolsLabelsGraph, &QMenu::aboutToShow, this, [this] { TBItemToolsLabelsGraphPopup(); });
    // The tick-length items hidden here belong to the scene menu as well: back when this closes.
    const auto lengthsBack = [this] {
        for (QAction *length : {TBItemLabelXLength, TBItemLabelYLength, TBItemLabelZLength})
            if (length)
                length->setVisible(true);
    };
    connect(TBItemToolsLabelsGraph, &QMenu::aboutToHide, this, lengthsBack);
    // The items work as split buttons: the arrow's part opens the drop-down as the pointer
    // rests on it, a click on the item shows or hides the axis's graduations.
    const auto splitClicks = [this](QMenu *menu) {
        new TEventHook(menu, [this, menu](QEvent *e) {
            if (e->type() != QEvent::MouseButtonRelease)
                return false;
            QAction *item = menu->actionAt(static_cast<QMouseEvent *>(e)->position().toPoint());
            for (QMenu *axis : TBSubmenuItemGraduations)
                if (item && item == axis->menuAction()) {
                    menu->close();
                    item->trigger();
                    return true;
                }
            return false;
        });
    };
    splitClicks(TBItemToolsLabelsGraph);
    if (tools) {
        tools->addAction(TBItemToolsLabelsGraph->menuAction());
        if (auto *b = qobject_cast<QToolButton *>(tools->widgetForAction(TBItemToolsLabelsGraph->menuAction())))
            b->setPopupMode(QToolButton::InstantPopup);
    }
    if (graph)
        TBItemLabelsGraph2 = LinkSubitems(graph, QStringLiteral("TBItemLabelsGraph2"),
                                          QStringLiteral("&Graduations et étiquettes..."), TBItemToolsLabelsGraph,
                                          [this](QMenu *) { TBItemToolsLabelsGraphPopup(); });
    if (TBItemLabelsGraph2) {
        connect(TBItemLabelsGraph2, &QMenu::aboutToHide, this, lengthsBack);
        splitClicks(TBItemLabelsGraph2);
    }

    buildBoundItems3D(tools, graph);
    buildCoordPanelItems3D(tools);
    buildFontBar3D();
}

// ---------------------------------------------------------------- zoom

void TFGraphiques3D::TBSubmenuItemZoomPopup()
{
    Params.ZoomItemIndex = ZoomItemIndexOf3D(Params.ZoomFactor);
    TickZoomItem();
}

void TFGraphiques3D::TBItemZoomPlusMoinsClick(QAction *sender)
{
    if (sender != TBItemZoomPlus && sender != TBItemZoomMoins)
        return;
    const double factor = sender == TBItemZoomPlus ? Params.ZoomFactor * 0.9 : Params.ZoomFactor / 0.9;
    // The range centred on the reference range at that factor, drawn from the cached surfaces
    // (a factor beyond the numbers changes nothing).
    ZoomPerso(this, factor);
    if (Params.ZoomFactor == factor)
        CameraZoomed = Params.CameraZoomed = true;
    TBSubmenuItemZoomPopup();
}

void TFGraphiques3D::TBItemZoomPersoClick()
{
    // One dialog at a time for a window.
    if (ZoomPersoOpen)
        return;
    const double old = Params.ZoomFactor;
    ZoomFactorEdit = old;
    std::unique_ptr<TFZoomPerso> dialog;
    try {
        dialog = std::make_unique<TFZoomPerso>(old, this);
    } catch (const std::bad_alloc &) {
        ShowMessageReset(QStringLiteral("Mémoire disponible insuffisante !"));
        TBSubmenuItemZoomPopup();
        return;
    }
    // Each arrow step shows at once: the factor applied without drawing, then a quick redraw.
    dialog->UpdateFGraphiques3DParent = [this](double factor) {
        ZoomFactorEdit = factor;
        ZoomPerso(nullptr, factor);
        QuickBmpDrawing();
        OnPaint();
    };
    ZoomPersoOpen = true;
    const int result = dialog->ShowModal();
    ZoomPersoOpen = false;
    ZoomFactorEdit = dialog->CustomZoomValue;
    dialog.reset();
    if (result == mrOk) {
        if (ZoomFactorEdit != Params.ZoomFactor)
            ZoomPerso(this, ZoomFactorEdit);
    } else if (ZoomFactorEdit != old || Params.ZoomFactor != old) {
        // Cancelled: the preview undone.
        ZoomPerso(this, old);
    }
    TBSubmenuItemZoomPopup();
    UpdateStatusBarGraphiques();
}

// ---------------------------------------------------------------- tool windows

void TFGraphiques3D::TBItemToolsLabelsGraphClick(QAction *sender)
{
    TBItemToolsLabelsGraphClick(!(sender && sender->isChecked()));
}

void TFGraphiques3D::TBItemToolsColorsGraphClick(QAction *sender)
{
    ShowColorsToolWindow(!(sender && sender->isChecked()));
}

void TFGraphiques3D::TBItemToolsLabelsGraphPopup()
{
    MakeTBImageListReperes(TBImageListReperes);
    buildScenePopup();
    QAction *lengths[3] = {TBItemLabelXLength, TBItemLabelYLength, TBItemLabelZLength};
    for (int a = 0; a < 3; ++a) {
        const TAxisGraduations3D &g = Params.GradAxes[std::size_t(a)];
        QAction *item = TBSubmenuItemGraduations[std::size_t(a)]->menuAction();
        if (a < TBImageListReperes.size())
            item->setIcon(QIcon(QPixmap::fromImage(TBImageListReperes[a])));
        item->setChecked(g.Visible);
        const QString name = QStringLiteral("TBSubmenuItemReperesAxe") + QChar(u'X' + a);
        for (QAction *context : TBSubmenuItemPopup->actions()) {
            if (context->objectName() != name || !context->menu())
                continue;
            const QList<QAction *> sub = context->menu()->actions();
            if (sub.size() > 0)
                TBToolBarColorsBeforePopup(sub[0], g.Color);
            if (sub.size() > 1)
                TBToolBarEpaisseursBeforePopup(sub[1], g.Thick);
            if (sub.size() > 2)
                TBToolBarGraduationsBeforePopup(sub[2], g.GradType);
        }
        if (lengths[a])
            lengths[a]->setVisible(false);
    }
    TBSubmenuItemPopupPopup(TBSubmenuItemPopup);
}

} // namespace jorvane
