#pragma once
// The "Graduations et étiquettes" tool window of a 2D graph window (marks, increments, axis
// titles and value labels of both axes) and the three drop-down menus (colour, thickness,
// graduation type) that its buttons and the axis pop-ups share.
//
// The tool window keeps no copy of the graph's settings: every control writes through the
// window's setters, then asks for a redraw from the cached samples; the controls are read
// again from the window whenever something else may have changed it.
#include <QDockWidget>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QToolButton>

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "common/colors.h"
#include "graphwidgets/tools/tooldock.h"
#include "graph2d/window/companions2d.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QTabWidget;
class QWidget;

namespace jorvane {

class TColorMenuButton;
class TColorPaletteMenu;
enum class TColorToolbarOwner;
class TFGraphiques;
class TUpDown;

// ---------------------------------------------------------------- shared menus

// The three master menus of the labels family: the colour palette ("Col": swatches in rows of
// eight, the recent colours after a separator, then "Autres couleurs..." and, when made with
// fills, "Dégradés, ..."), the nine thicknesses ("T": "1 pt" .. "9 pts") and the four graduation
// types ("Grad"). Each drop-down button made here shows a master through its own submenu (the
// button's menu is linked to the master and filled again at each opening), so that the
// button that opened a master last is that master's target: a choice calls the target's
// setter, then OnChanged.
class TLabelsMenus : public QObject {
    Q_OBJECT
public:
    // graph: the window whose colour chooser, thickness pictures and graduation pictures are
    // used. withFills: the colour master ends with "Dégradés, ..." (shown only for the buttons
    // made with showFills).
    TLabelsMenus(TFGraphiques &graph, QWidget *owner, bool withFills = false);
    // The same menus for another graph window (the 3D one): window tells whether the menus are
    // still attached; the face of the thickness buttons and the four graduation pictures are
    // asked for when a button or the menu is made.
    TLabelsMenus(QObject &window, std::function<QImage()> thicknessFace,
                 std::function<QList<QImage>()> graduationPictures, QWidget *owner, bool withFills = false);
    ~TLabelsMenus() override;

    // The 2D window of menus made for one (null for another window).
    TFGraphiques *Graph() const;
    TColorPaletteMenu *Palette() const { return palette_; }
    QMenu *ColorMenu() const;      // "Col"
    QMenu *ThicknessMenu() const { return thickness_; }   // "T"
    QMenu *GraduationMenu() const { return graduation_; } // "Grad"

    // The swatch pictures of the colour menu in palette order, then the swatches made for
    // colours of no swatch (TBImageListColors).
    QList<QImage> TBImageListColors;
    // The nine thickness pictures, 100 x 12 (TBImageListEpaisseurs).
    QList<QImage> TBImageListEpaisseurs;

    // A colour drop-down button "C" (named name, hint hint) whose swatch shows get(); a choice
    // calls set. With showFills the menu shows "Dégradés, ..." and its click runs onFills.
    TColorMenuButton *MakeColorButton(QWidget *parent, const QString &name, const QString &hint,
                                      std::function<TColor()> get, std::function<void(TColor)> set,
                                      bool showFills = false, std::function<void()> onFills = {});
    // A thickness drop-down button (values 1 .. 9; get may give any value: none is ticked).
    QToolButton *MakeThicknessButton(QWidget *parent, const QString &name, const QString &hint,
                                     std::function<int()> get, std::function<void(int)> set);
    // A graduation-type drop-down button (types 0 .. 3; a type above 3 ticks nothing).
    QToolButton *MakeGraduationButton(QWidget *parent, const QString &name, const QString &hint,
                                      std::function<int()> get, std::function<void(int)> set);

    // Rebuilds the colour pictures and the colour menu from the shared palette.
    void MakeTToolBarColors();
    // Ticks colour c in the colour menu (or "Autres couleurs..." when no swatch shows it),
    // gives button its swatch (a swatch of its own when none matched) and makes it the colour
    // target.
    void TBToolBarColorsBeforePopup(QToolButton *button, TColor c);
    // The colour a colour button's swatch shows (0 without a swatch).
    TColor ColorFromTBSubMenuItem(const QToolButton *button) const;
    // Ticks the thickness of button (none outside 1 .. 9) and makes it the thickness target.
    void TBToolBarEpaisseursBeforePopup(QToolButton *button, int width);
    // Ticks the graduation type of button (none above 3) and makes it the graduation target.
    void TBToolBarGraduationsBeforePopup(QToolButton *button, int type);
    // Every colour button shows its colour again (after the palette or a colour changed).
    void MarkAllColorButtons();

    // The 100 x 12 picture of a thickness n (1 .. 9): "n pt(s)" on the left, a black line n
    // pixels thick from after the text "9 pts" to the right edge, on white.
    static void MakeEpaisseursBmp(QImage &bitmap, int n);
    // The transparent colour of a swatch: clBlue, or clFuchsia for the swatch of clBlue itself.
    static TColor SwatchTransparentColor(TColor swatchColor);

    // The buttons that opened each master last (null until one opened).
    QPointer<QToolButton> ColorTarget, ThicknessTarget, GraduationTarget;
    // After every choice (the setter was called): the owner's redraw request.
    std::function<void()> OnChanged;

    // The handlers of the masters' items (tests trigger the items themselves).
    void TToolBarSubColorItemClick(QAction *item);
    void TBItemAutresCouleursClick();
    void TToolBarSubEpaisseurItemClick(QAction *item);
    void TToolBarSubGraduationsItemClick(QAction *item);

private:
    struct Binding;
    Binding *bindingOf(const QObject *button) const;
    void MakeTBToolBarEpaisseurs();
    void MakeTBToolBarGraduations();
    void makeMenus(bool withFills);
    QPointer<TFGraphiques> graph_;
    // The window the menus edit (the 2D window or another); null once it is gone.
    QPointer<QObject> window_;
    std::function<QImage()> thicknessFace_;
    std::function<QList<QImage>()> graduationPictures_;
    QWidget *owner_ = nullptr;
    TColorPaletteMenu *palette_ = nullptr;
    QMenu *thickness_ = nullptr;
    QMenu *graduation_ = nullptr;
    std::vector<std::unique_ptr<Binding>> bindings_;
};

// ---------------------------------------------------------------- the tool window

class TFLabelsGraph : public QObject, public IOptionToolWindow2D {
    Q_OBJECT
public:
    explicit TFLabelsGraph(TFGraphiques &graph);
    ~TFLabelsGraph() override;

    // IOptionToolWindow2D
    void ShowToolWindow() override;
    void HideToolWindow() override;
    bool ToolWindowVisible() const override;
    // Every control read again from the window (redraws dropped meanwhile; nothing written).
    void UpdateAllComponent() override { UpdateAllComponent(false); }
    // The two increment edits show the increments in force ("%.4g").
    void RefreshEdit() override;

    // The reload with the value RedrawEnabled keeps while it runs.
    void UpdateAllComponent(bool redrawEnabled);
    // Commits the increment edit (EditXincrement or EditYincrement): a number above a
    // hundredth of the reference range becomes the increment in force; zero or a smaller
    // number gives that hundredth; a negative number or no number keeps it. The edit shows it.
    void Edit_OnExit(QLineEdit *edit);
    // The redraw from the cached samples, unless RedrawEnabled is false.
    void FGraphiquesParentUpdate();
    // Enables the mark and value-label controls after the four check boxes.
    void EnableLabelControls();
    // A click on the upper (up) or lower spin button of the x or y increment: the increment
    // in force moves by a tenth of the reference range when it stays above a hundredth of it.
    void UpDownXparameter_OnClick(bool yAxis, bool up);
    // A whole-number edit changed: empty changes nothing, "-" or "+" alone keeps the value,
    // what is no whole number is replaced by the value in force; sizes are at least 1.
    void EditOnChange(QLineEdit *edit);
    // A check box clicked (nothing while the handlers are disarmed).
    void CheckBoxBLabelClick(QCheckBox *box);
    // A title edit changed (while armed); leaving either or Enter sets both titles.
    void EditValueChange(QLineEdit *edit);
    void EditLabelAxeXYValueExit();
    // A font chosen in one of the four font lists.
    void ComboBoxFontNamesChange(QComboBox *combo);
    // A bold or italic item toggled.
    void TBItemGrasItaliqueClick(QAction *item, bool checked);

    TFGraphiques *Graph() const { return graph_; }
    TLabelsMenus *Menus() const { return menus_.get(); }

    bool HandlersArmed = false;
    bool RedrawEnabled = true;

    // ---- The tool window and its pages
    TToolDockWidget *TBToolWindowLabelsGraph = nullptr;
    QTabWidget *PageControlLabelsGraph = nullptr;
    QWidget *TabSheetReperes = nullptr, *TabSheetLabelsAxes = nullptr, *TabSheetLabelsReperes = nullptr;

    // ---- "Graduations"
    QCheckBox *CheckBoxBLabelX = nullptr, *CheckBoxBLabelY = nullptr;
    TColorMenuButton *TBSubmenuItemLabelXColor = nullptr, *TBSubmenuItemLabelYColor = nullptr;
    QToolButton *TBSubmenuItemLabelXThickness = nullptr, *TBSubmenuItemLabelYThickness = nullptr;
    QToolButton *TBSubmenuItemGraduationsX = nullptr, *TBSubmenuItemGraduationsY = nullptr;
    QLabel *LabelDeltaX = nullptr, *LabelDeltaY = nullptr;
    QLineEdit *EditXincrement = nullptr, *EditYincrement = nullptr;
    TUpDown *UpDownXincrement = nullptr, *UpDownYincrement = nullptr;
    QLineEdit *EditLabelXHeight = nullptr, *EditLabelYWidth = nullptr;
    TUpDown *UpDownLabelXHeight = nullptr, *UpDownLabelYWidth = nullptr;

    // ---- "Etiquettes des axes"
    QLineEdit *EditLabelAxeXValue = nullptr, *EditLabelAxeYValue = nullptr;
    QLineEdit *EditLabelAxeXDY = nullptr, *EditLabelAxeYDY = nullptr;
    QLineEdit *EditLabelAxeXSize = nullptr, *EditLabelAxeYSize = nullptr;
    QLineEdit *EditLabelAxeXDX = nullptr, *EditLabelAxeYDX = nullptr;
    TUpDown *UpDownLabelAxeXDY = nullptr, *UpDownLabelAxeYDY = nullptr;
    TUpDown *UpDownLabelAxeXSize = nullptr, *UpDownLabelAxeYSize = nullptr;
    TUpDown *UpDownLabelAxeXDX = nullptr, *UpDownLabelAxeYDX = nullptr;
    TColorMenuButton *TBSubmenuItemLabelAxeXColor = nullptr, *TBSubmenuItemLabelAxeYColor = nullptr;
    QAction *TBItemGrasLabelAxeX = nullptr, *TBItemItaliqueLabelAxeX = nullptr;
    QAction *TBItemGrasLabelAxeY = nullptr, *TBItemItaliqueLabelAxeY = nullptr;
    QComboBox *ComboBoxFontNames_AXEXLABEL = nullptr, *ComboBoxFontNames_AXEYLABEL = nullptr;

    // ---- "Etiquettes des gradua..."
    QCheckBox *CheckBoxBLabelXValues = nullptr, *CheckBoxBLabelYValues = nullptr;
    QLineEdit *EditDYLabelX = nullptr, *EditDYLabelY = nullptr;
    QLineEdit *EditLabelValXSize = nullptr, *EditLabelValYSize = nullptr;
    QLineEdit *EditDXLabelX = nullptr, *EditDXLabelY = nullptr;
    TUpDown *UpDownDYLabelX = nullptr, *UpDownDYLabelY = nullptr;
    TUpDown *UpDownLabelValXSize = nullptr, *UpDownLabelValYSize = nullptr;
    TUpDown *UpDownDXLabelX = nullptr, *UpDownDXLabelY = nullptr;
    TColorMenuButton *TBSubmenuItemLabelValXColor = nullptr, *TBSubmenuItemLabelValYColor = nullptr;
    QAction *TBItemGrasLabelValX = nullptr, *TBItemItaliqueLabelValX = nullptr;
    QAction *TBItemGrasLabelValY = nullptr, *TBItemItaliqueLabelValY = nullptr;
    QComboBox *ComboBoxFontNames_AXEX = nullptr, *ComboBoxFontNames_AXEY = nullptr;

private:
    struct IntField;
    IntField *fieldOf(const QLineEdit *edit);
    // Every whole-number edit but except, and the two titles, show the window's values.
    void UpdateAllEdit(const QLineEdit *except);
    // The title edits take the fonts of the titles.
    void applyTitleFonts();
    // The bold and italic items follow the style bytes.
    void checkStyleItems();
    QPointer<TFGraphiques> graph_;
    std::unique_ptr<TLabelsMenus> menus_;
    QWidget *content_ = nullptr;
    QPointer<TToolDockWidget> dock_;
    std::vector<IntField> fields_;
    TColorToolbarOwner menusOwner_{};
};

// The labels tool window of a graph window, made (hidden) when it does not exist yet; null
// when it cannot be made. The window's increment edits of the tool bar use it.
TFLabelsGraph *LabelsToolWindow(TFGraphiques &graph, bool create);

} // namespace jorvane
