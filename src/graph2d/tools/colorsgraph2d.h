#pragma once
// The tool window "Couleurs et épaisseurs" of a 2D graph window (the main one and its clone
// each have their own): the background of the graph (a plain colour, or a gradient, texture,
// picture or pattern held by the graph-background object), the two axes shown or not with
// their colours and widths, and the way to the window's own per-function menu. It keeps no
// copy of the graph's parameters: each change goes through the window's setters and redraws
// the graph from its cached samples; AllRefresh reads everything again from the window.
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>

#include "common/canvas/colors.h"
#include "controls/colors/mycolordialog.h"
#include "graph2d/window/companions2d.h"

class QAction;
class QCheckBox;
class QDockWidget;
class QFrame;
class QMenu;
class QToolButton;
class QWidget;

namespace jorvane {

class TColorPaletteMenu;
class TFGraphiques;

class TFColorsGraph : public QObject, public IOptionToolWindow2D {
    Q_OBJECT
public:
    // Builds the tool window for graph and docks it at the left of the window, hidden.
    explicit TFColorsGraph(TFGraphiques &graph);
    ~TFColorsGraph() override;

    // ---- IOptionToolWindow2D
    void ShowToolWindow() override;
    void HideToolWindow() override;
    bool ToolWindowVisible() const override;
    // Every control read again from the window (never a setter, never a redraw): "Fonction(s)..."
    // enabled, the window's colours offered to the palette, the colour and width menus marked,
    // the check boxes. The colour menu is rebuilt only when the palette changed since it was
    // made.
    void AllRefresh() override;
    // "Fonction(s)..." enabled exactly when the window draws at least one function.
    void FunctionsRefresh() override;

    // ---- Menus
    // The swatch menu made again from the shared palette.
    void MakeTToolBarColors();
    // The colour c marked in the swatch menu for one of the three colour buttons (which shows
    // the colour's swatch, or the fill preview for a background picture) and that button
    // becomes ColorTarget.
    void TBToolBarColorsBeforePopup(QToolButton *menu, TColor c);
    // A colour button's menu opens: its present colour is marked.
    void TBSubmenuItemCOLXXXPopup(QToolButton *sender);
    void TToolBarSubColorItemClick(QAction *sender);
    void TBItemAutresCouleursClick();
    void TBItemDegradesTexturesClick();
    // The nine width pictures (1 pt .. 9 pts) and their menu; made once.
    void MakeTBToolBarEpaisseurs();
    void TBToolBarEpaisseursBeforePopup(QToolButton *menu, int width);
    void TBSubmenuItemEPAISSXXXPopup(QToolButton *sender);
    void TToolBarSubEpaisseurItemClick(QAction *sender);
    // The check boxes set from BAxeX and BAxeY, their handler disarmed meanwhile.
    void UpdateAllCheckBox();
    // A check box changed: the axis shown or not (armed only), the axis's menus enabled after
    // the box.
    void CheckBoxBLabelClick(QCheckBox *sender);
    // "Fonction(s)..." opens: it shows the window's function menu, made afresh.
    void TBSubmenuItemFunctionsPopup();
    // The close button: the window's toggle hides the tool window.
    void TBToolWindowColorsGraphClose();
    // The graph redrawn from its cached samples.
    void FGraphiquesParentUpdate();

    TFGraphiques *Graph = nullptr;
    TMyColorDialog ColorDialog;
    // The colour button whose menu opened last, and the width button.
    QToolButton *ColorTarget = nullptr;
    QToolButton *ThicknessTarget = nullptr;
    // While false the check boxes' handler writes nothing and redraws nothing.
    bool HandlersArmed = true;

    // ---- Controls (object names as the fields)
    QDockWidget *TBToolWindowColorsGraph = nullptr;
    QWidget *PanelColorsGraph = nullptr;
    QToolButton *TBSubmenuItemBkgColor = nullptr;
    QToolButton *TBSubmenuItemFunctions = nullptr;
    QFrame *Bevel1 = nullptr, *Bevel2 = nullptr;
    QFrame *Panel1 = nullptr, *Panel2 = nullptr;
    QCheckBox *CheckBoxBAxeX = nullptr, *CheckBoxBAxeY = nullptr;
    QToolButton *TBSubmenuItemGraphAxeXColor = nullptr, *TBSubmenuItemGraphAxeYColor = nullptr;
    QToolButton *TBSubmenuItemAxeXThickness = nullptr, *TBSubmenuItemAxeYThickness = nullptr;
    // The shared swatch menu ("Col") and width menu ("T") every button shows.
    TColorPaletteMenu *ColorPalette = nullptr;
    QMenu *TBSubmenuItemCol = nullptr;
    QMenu *TBSubmenuItemThickness = nullptr;
    // 12 x 12 swatches in palette order, then those of colours outside the palette.
    QList<QImage> TBImageListColors;
    // 100 x 12, widths 1 .. 9 with their labels.
    QList<QImage> TBImageListEpaisseurs;
    // The colour whose swatch each colour button shows.
    TColor ShownColor(const QToolButton *menu) const;

private:
    // A colour button showing its swatch alone; the caller shows a caption beside it.
    QToolButton *colourButton(QWidget *parent, const QString &name, const QString &caption,
                              const QString &hint);
    QToolButton *thicknessButton(QWidget *parent, const QString &name, const QString &hint);
    void enableAxisControls();
    TColor targetColour(const QToolButton *menu) const;
    void markAll();
    // The palette the swatch menu was made from (a reload rebuilds it only when it differs).
    QList<TColor> builtPalette_;
    // The colour-menu registration of this tool window (a TColorToolbarOwner).
    int paletteOwner_ = 0;
};

} // namespace jorvane
