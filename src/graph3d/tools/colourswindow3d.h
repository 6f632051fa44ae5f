#pragma once
// The tool window "Fond, fonctions et axes" of a 3D graph window (the main one and its clone
// each have their own): the background colour of the picture, the three axis lines shown or
// not with their colours and widths, the way to the bounds of each axis and to the window's
// own per-function menu. It keeps no copy of the parameters: each change goes through the
// window's setters and redraws the picture from the cached surfaces (no evaluation);
// AllRefresh reads everything again from the window.
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>

#include <array>

#include "common/canvas/colors.h"
#include "controls/colors/mycolordialog.h"

class QAction;
class QCheckBox;
class QDockWidget;
class QFrame;
class QMenu;
class QToolButton;
class QWidget;

namespace jorvane {

class TColorPaletteMenu;
class TFGraphiques3D;

class TFColorsGraph3D : public QObject {
    Q_OBJECT
public:
    // Builds the tool window for graph and docks it at the left of the window, hidden.
    explicit TFColorsGraph3D(TFGraphiques3D &graph);
    ~TFColorsGraph3D() override;

    void ShowToolWindow();
    void HideToolWindow();
    bool ToolWindowVisible() const;

    // Every control read again from the window, never a setter and never a redraw: it runs
    // inside the full redraw, so the check boxes are set with their handler disarmed.
    void AllRefresh();
    // The boxes set from the axes' visibility, and the axes' buttons enabled after them.
    void UpdateAllCheckBox();
    // "Fonction(s)..." enabled exactly when the window draws at least one function.
    void FunctionsRefresh();

    // ---- Menus
    void MakeTToolBarColors();
    // The colour c marked in the swatch menu for one colour button (which shows its swatch);
    // the button becomes ColorTarget.
    void TBToolBarColorsBeforePopup(QToolButton *button, TColor c);
    void TBSubmenuItemCOLXXXPopup(QToolButton *sender);
    void TToolBarSubColorItemClick(QAction *sender);
    void TBItemAutresCouleursClick();
    void MakeTBToolBarEpaisseurs();
    void TBToolBarEpaisseursBeforePopup(QToolButton *button, int width);
    void TBSubmenuItemEPAISSXXXPopup(QToolButton *sender);
    void TToolBarSubEpaisseurItemClick(QAction *sender);
    // A box changed: the axis shown or not (only while the tool window shows and the handler
    // is armed), its buttons enabled after the box, the picture redrawn.
    void CheckBoxBLabelClick(QCheckBox *sender);
    // "Fonction(s)..." opens: no picture point, the window's function menu made afresh.
    void TBSubmenuItemBkgColorPopup();
    // A bounds button opens: its Min and Max submenus show the window's bound submenus.
    void TBSubmenuItemAxeMinMaxPopup();
    // The close button: the window's toggle hides the tool window.
    void TBToolWindowColorsGraphClose();
    // The picture redrawn from the cached surfaces (only while the tool window shows).
    void FGraphiquesParentUpdate();

    TFGraphiques3D *FGraphiquesParent = nullptr;
    TMyColorDialog ColorDialog;
    QPointer<QToolButton> ColorTarget, ThicknessTarget;
    // While false the check boxes' handler writes nothing and redraws nothing.
    bool HandlersArmed = true;

    // ---- Controls (object names as the fields)
    QDockWidget *TBToolWindowColorsGraph = nullptr;
    QWidget *PanelColorsGraph = nullptr;
    QToolButton *TBSubmenuItemBkgColor = nullptr;
    QToolButton *TBSubmenuItemFunctions = nullptr;
    QFrame *Bevel1 = nullptr, *Bevel2 = nullptr;
    std::array<QFrame *, 3> Panels{};
    std::array<QCheckBox *, 3> CheckBoxBAxe{};
    std::array<QToolButton *, 3> TBSubmenuItemGraphAxeColor{}, TBSubmenuItemAxeThickness{},
        TBSubmenuItemAxeMinMax{};
    std::array<QMenu *, 3> TBSubmenuItemAxeMin{}, TBSubmenuItemAxeMax{};
    TColorPaletteMenu *ColorPalette = nullptr;
    QMenu *TBSubmenuItemCol = nullptr;
    QMenu *TBSubmenuItemThickness = nullptr;
    QList<QImage> TBImageListColors, TBImageListEpaisseurs;

    // The colour the button edits (black for none).
    TColor TargetColour(const QToolButton *button) const;

private:
    // A colour button showing its swatch alone; the caller shows a caption beside it.
    QToolButton *colourButton(QWidget *parent, const QString &name, const QString &caption, const QString &hint);
    QToolButton *thicknessButton(QWidget *parent, const QString &name, const QString &hint);
    void enableAxisControls();
    void markAll();
    int axisOf(const QObject *control, const std::array<QToolButton *, 3> &buttons) const;
    QList<TColor> builtPalette_;
    int paletteOwner_ = 0;
};

} // namespace jorvane
