/*
 * Gives the 2D window its left dock frame, together with a mostly inert form of the label menus
 * and tool window. TToolDockWidget turns a close into a call of OnClose, and DockToolWindowLeft
 * attaches a dock on the left, hidden. TLabelsMenus creates its menus and hands out bare buttons,
 * without using the getters and setters passed to it. The labels window does nothing when shown or
 * refreshed, and its two factory functions return null, so callers have to test for that.
 */
#include "graph2d/labelsgraph2d.h"

#include <QCloseEvent>
#include <QMenu>

#include "controls/colorpalettemenu.h"
#include "graph2d/optiontools2d.h"
#include "graph2d/tfgraphiques.h"

namespace jorvane {

// ---------------------------------------------------------------- left dock

TToolDockWidget::TToolDockWidget(const QString &caption, QWidget *parent) : QDockWidget(caption, parent)
{
    setAllowedAreas(Qt::LeftDockWidgetArea);
    // Closable alone: without the movable and floatable features the user cannot drag the dock
    // away.
    setFeatures(QDockWidget::DockWidgetClosable);
}

void TToolDockWidget::closeEvent(QCloseEvent *event)
{
    // Ignoring the event keeps the dock open; hiding it is left to OnClose. With no callback set,
    // the close button has no effect.
    event->ignore();
    if (OnClose)
        OnClose();
}

// Accepts any dock, or null, which is ignored. The dock starts hidden and appears when something
// shows it.
void DockToolWindowLeft(TFGraphiques &graph, QDockWidget *dock)
{
    if (!dock)
        return;
    // Set here as well because the dock need not be a TToolDockWidget, whose constructor does this
    // itself.
    dock->setAllowedAreas(Qt::LeftDockWidgetArea);
    graph.addDockWidget(Qt::LeftDockWidgetArea, dock, Qt::Vertical);
    dock->hide();
}

// ---------------------------------------------------------------- shared menus

struct TLabelsMenus::Binding {};

TLabelsMenus::TLabelsMenus(TFGraphiques &graph, QWidget *owner, bool withFills)
    : QObject(owner), graph_(&graph), owner_(owner)
{
    // The owner is passed as parent, so these objects are deleted with it and the destructor has
    // nothing to free.
    palette_ = new TColorPaletteMenu(owner, withFills);
    thickness_ = new QMenu(owner);
    graduation_ = new QMenu(owner);
}

TLabelsMenus::~TLabelsMenus() = default;

QMenu *TLabelsMenus::ColorMenu() const { return palette_ ? palette_->Menu() : nullptr; }

TColorMenuButton *TLabelsMenus::MakeColorButton(QWidget *parent, const QString &name, const QString &,
                                                std::function<TColor()>, std::function<void(TColor)>, bool,
                                                std::function<void()>)
{
    // The button gets its name and parent; the caption, the colour callbacks and the other
    // arguments are dropped.
    return new TColorMenuButton(name, parent);
}

// Makes a plain named button owned by parent. The thickness callbacks are not kept, so a click
// changes nothing.
QToolButton *TLabelsMenus::MakeThicknessButton(QWidget *parent, const QString &name, const QString &,
                                               std::function<int()>, std::function<void(int)>)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    return b;
}

QToolButton *TLabelsMenus::MakeGraduationButton(QWidget *parent, const QString &name, const QString &,
                                                std::function<int()>, std::function<void(int)>)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    return b;
}

void TLabelsMenus::MakeTToolBarColors() {}
void TLabelsMenus::TBToolBarColorsBeforePopup(QToolButton *, TColor) {}
TColor TLabelsMenus::ColorFromTBSubMenuItem(const QToolButton *) const { return 0; }
void TLabelsMenus::TBToolBarEpaisseursBeforePopup(QToolButton *, int) {}
void TLabelsMenus::TBToolBarGraduationsBeforePopup(QToolButton *, int) {}
void TLabelsMenus::MarkAllColorButtons() {}
void TLabelsMenus::MakeEpaisseursBmp(QImage &, int) {}
// The transparent colour must differ from the swatch's own or the swatch would vanish: blue gets
// fuchsia, and every other colour gets blue.
TColor TLabelsMenus::SwatchTransparentColor(TColor swatchColor) { return swatchColor == clBlue ? clFuchsia : clBlue; }
void TLabelsMenus::TToolBarSubColorItemClick(QAction *) {}
void TLabelsMenus::TBItemAutresCouleursClick() {}
void TLabelsMenus::TToolBarSubEpaisseurItemClick(QAction *) {}
void TLabelsMenus::TToolBarSubGraduationsItemClick(QAction *) {}
// No button is ever bound, so a lookup gives null for any object.
TLabelsMenus::Binding *TLabelsMenus::bindingOf(const QObject *) const { return nullptr; }
void TLabelsMenus::MakeTBToolBarEpaisseurs() {}
void TLabelsMenus::MakeTBToolBarGraduations() {}

// ---------------------------------------------------------------- the tool window

TFLabelsGraph::TFLabelsGraph(TFGraphiques &graph) : QObject(&graph), graph_(&graph) {}

TFLabelsGraph::~TFLabelsGraph() = default;

void TFLabelsGraph::ShowToolWindow() {}
void TFLabelsGraph::HideToolWindow() {}
// Agrees with ShowToolWindow, which opens nothing.
bool TFLabelsGraph::ToolWindowVisible() const { return false; }
void TFLabelsGraph::RefreshEdit() {}
void TFLabelsGraph::UpdateAllComponent(bool) {}
void TFLabelsGraph::Edit_OnExit(QLineEdit *) {}
void TFLabelsGraph::FGraphiquesParentUpdate() {}
void TFLabelsGraph::EnableLabelControls() {}
void TFLabelsGraph::UpDownXparameter_OnClick(bool, bool) {}

TFLabelsGraph *LabelsToolWindow(TFGraphiques &, bool) { return nullptr; }

std::unique_ptr<IOptionToolWindow2D> MakeLabelsGraph(TFGraphiques &) { return nullptr; }

} // namespace jorvane
