#pragma once
// The master menus of the labels family of both graph windows: colours, thicknesses and
// graduation types, shown by drop-down buttons.
#include <QImage>
#include <QList>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QToolButton>

#include <functional>
#include <memory>
#include <vector>

#include "common/canvas/colors.h"

class QAction;
class QWidget;

namespace jorvane {

class TColorMenuButton;
class TColorPaletteMenu;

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
    // The menus of a graph window: window tells whether the menus are still attached; the face
    // of the thickness buttons and the four graduation pictures are asked for when a button or
    // the menu is made. withFills: the colour master ends with "Dégradés, ..." (shown only for
    // the buttons made with showFills).
    TLabelsMenus(QObject &window, std::function<QImage()> thicknessFace,
                 std::function<QList<QImage>()> graduationPictures, QWidget *owner, bool withFills = false);
    ~TLabelsMenus() override;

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
    // The window the menus edit; null once it is gone.
    QPointer<QObject> window_;
    std::function<QImage()> thicknessFace_;
    std::function<QList<QImage>()> graduationPictures_;
    QWidget *owner_ = nullptr;
    TColorPaletteMenu *palette_ = nullptr;
    QMenu *thickness_ = nullptr;
    QMenu *graduation_ = nullptr;
    std::vector<std::unique_ptr<Binding>> bindings_;
};

} // namespace jorvane
