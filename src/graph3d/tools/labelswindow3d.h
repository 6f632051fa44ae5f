#pragma once
// The "Graduations et étiquettes" tool window of a 3D graph window: the graduations of the
// three axes of the frame (shown, colour, thickness, tick type, length, increment, tick angle,
// ticks on both sides), the axis titles (text, font, size, colour, bold, italic, offsets, two
// angles) and the value labels of the graduations (the same without the text).
//
// The tool window keeps no copy of the parameters: every control writes through a setter of
// the window's state, then the picture is drawn again from the cached surfaces (the frame is
// rebuilt, no function is evaluated). The controls are read again from the window whenever
// something else may have changed it.
#include <QObject>
#include <QPointer>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "common/canvas/colors.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QTabWidget;
class QToolButton;
class QWidget;

namespace jorvane {

class TAngleEdits;
class TColorMenuButton;
class TFGraphiques3D;
class TLabelsMenus;
class TToolDockWidget;
class TUpDown;

class TFLabelsGraph3D : public QObject {
    Q_OBJECT
public:
    // Made hidden, docked on the left of graph (its parent).
    explicit TFLabelsGraph3D(TFGraphiques3D &graph);
    ~TFLabelsGraph3D() override;

    // The edits, boxes and angle controls apply what they show; false while the window writes
    // into its own controls.
    bool EditsLive = false;
    // A change may redraw the 3D window (false during a whole-window refresh).
    bool UpdateAllowed = true;
    // The tool window is shown: only then do changes redraw.
    bool ToolWindowShown = false;
    QPointer<TFGraphiques3D> FGraphiquesParent;

    void ShowToolWindow();
    void HideToolWindow();
    bool ToolWindowVisible() const;

    // Every control read again from the window; the changes this raises redraw only with
    // allowRedraw (every caller passes false).
    void UpdateAllComponent(bool allowRedraw = false);
    // The three increment edits show the increments in force ("%.4g").
    void RefreshEdit();
    // The picture drawn again from the cached surfaces, when allowed and shown.
    void FGraphiquesParentUpdate();
    // The controls of each axis enabled after its graduations and value labels are shown.
    void EnableAxisControls();
    // Commits an increment edit: a number above a hundredth of the axis's graduation range
    // becomes the increment, a smaller one that hundredth; a negative one or no number keeps it.
    void Edit_OnExit(QLineEdit *edit);
    // The arrows of an increment: a tenth of the range more or less, kept only above a
    // hundredth of the range.
    void UpDownXparameter_OnClick(int axis, bool up);
    // A whole-number edit changed.
    void EditOnChange(QLineEdit *edit);
    // A title edit changed; leaving one or Enter sets the three titles.
    void EditValueChange(QLineEdit *edit);
    void EditLabelAxeXYValueExit();
    void ComboBoxFontNamesChange(QComboBox *combo);
    void TBItemGrasItaliqueClick(QAction *item, bool checked);
    void CheckBoxBLabelClick(QCheckBox *box);
    void CheckBoxGradAxeXYZBothSideClick(QCheckBox *box);

    TLabelsMenus *Menus() const { return menus_.get(); }
    TAngleEdits *Angles() const { return angles_; }

    TToolDockWidget *TBToolWindowLabelsGraph = nullptr;
    QTabWidget *PageControlLabelsGraph = nullptr;

    // Per axis (0 X, 1 Y, 2 Z). "Graduations":
    std::array<QCheckBox *, 3> CheckBoxBLabel{};
    std::array<TColorMenuButton *, 3> TBSubmenuItemLabelColor{};
    std::array<QToolButton *, 3> TBSubmenuItemLabelThickness{}, TBSubmenuItemGraduations{};
    std::array<QLineEdit *, 3> EditIncrement{}, EditLabelWidth{};
    std::array<TUpDown *, 3> UpDownIncrement{}, UpDownLabelWidth{};
    std::array<QCheckBox *, 3> CheckBoxGradAxeBothSide{};
    // "Etiquettes des axes":
    std::array<QLineEdit *, 3> EditLabelAxeValue{}, EditLabelAxeSize{}, EditLabelAxeDX{}, EditLabelAxeDY{};
    std::array<TUpDown *, 3> UpDownLabelAxeSize{}, UpDownLabelAxeDX{}, UpDownLabelAxeDY{};
    std::array<TColorMenuButton *, 3> TBSubmenuItemLabelAxeColor{};
    std::array<QComboBox *, 3> ComboBoxFontNamesLabel{};
    std::array<QAction *, 3> TBItemGrasLabelAxe{}, TBItemItaliqueLabelAxe{};
    // "Etiquettes des gradua...":
    std::array<QCheckBox *, 3> CheckBoxBLabelValues{};
    std::array<TColorMenuButton *, 3> TBSubmenuItemLabelValColor{};
    std::array<QLineEdit *, 3> EditDXLabel{}, EditDYLabel{}, EditLabelValSize{};
    std::array<TUpDown *, 3> UpDownDXLabel{}, UpDownDYLabel{}, UpDownLabelValSize{};
    std::array<QComboBox *, 3> ComboBoxFontNames{};
    std::array<QAction *, 3> TBItemGrasLabelVal{}, TBItemItaliqueLabelVal{};

private:
    struct IntField {
        QLineEdit *Edit = nullptr;
        TUpDown *UpDown = nullptr;
        std::function<int32_t()> Get;
        std::function<void(int32_t)> Set;
        bool Size = false;
    };
    IntField *fieldOf(const QLineEdit *edit);
    // Every edit but except shows the window's value.
    void UpdateAllEdit(const QLineEdit *except);
    void applyTitleFonts();
    void checkStyleItems();
    int axisOf(const QObject *control, const std::array<QLineEdit *, 3> &list) const;
    std::vector<IntField> fields_;
    std::unique_ptr<TLabelsMenus> menus_;
    TAngleEdits *angles_ = nullptr;
    QWidget *content_ = nullptr;
    QPointer<TToolDockWidget> dock_;
    int menusOwner_ = 0;
};

} // namespace jorvane
