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

#include "graphwidgets/tools/labelsmenus.h"
#include "common/canvas/colors.h"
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

// The labels menus of a 2D window: its thickness and graduation pictures.
std::unique_ptr<TLabelsMenus> LabelsMenusOf(TFGraphiques &graph, QWidget *owner, bool withFills);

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
