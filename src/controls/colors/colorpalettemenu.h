#pragma once
// The colour palette menu of the option windows and of the 2D graph window, and the colour
// drop-down buttons of the option windows: a swatch per colour of the shared palette
// (ColorsContainer()), an inert filler after every eighth (it ends a row of the grid), a
// separator before the first recently chosen colour, then "Autres couleurs..." and, in the
// graph window's palette, "Dégradés, ..." for the graph background. The targets are buttons
// (option windows) or menu items (graph window). Every window that keeps such a menu registers
// its rebuild, so that a change of the palette anywhere reaches them all
// (UpdateAllToolBarColors).
#include <QList>
#include <QPointer>
#include <QToolButton>
#include <functional>

#include "common/canvas/colors.h"

class QAction;
class QMenu;
class QWidgetAction;

namespace jorvane {

// A button with a drop-down arrow that opens a palette menu. Its image is the swatch of the
// colour it stands for; its object name tells which option it edits. Its caption "C" is only a
// name: the button shows its swatch alone (a lone "C" beside it reads as a cut word), unless it
// is given a caption of its own to show beside the swatch.
class TColorMenuButton : public QToolButton {
    Q_OBJECT
public:
    TColorMenuButton(const QString &name, QWidget *parent = nullptr);
    // A caption shown beside the swatch.
    void SetCaption(const QString &caption);
    // Run just before the menu opens (the Part's "OnPopup" of each button).
    std::function<void()> OnPopup;
    // The colour whose swatch the button shows.
    TColor ShownColor = clBlack;
    // Opens the menu as a click on the arrow does (tests, keyboard).
    void OpenMenu();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

// An item of the palette that only ends a row of swatches: enabled, drawn as nothing.
bool ItemIsNothing(const QAction *item);

class TColorPaletteMenu : public QObject {
    Q_OBJECT
public:
    // withFills: the palette ends with "Dégradés, ..." (the graph window's background).
    explicit TColorPaletteMenu(QWidget *owner, bool withFills = false);
    ~TColorPaletteMenu() override;

    QMenu *Menu() const { return Menu_; }

    // Rebuilds the menu from the shared palette: one checkable item per colour with its swatch
    // (Tag and image index: its place in the palette; hint: the colour's name for a standard
    // colour, "RVB=(r, g, b)" for a recent one), an inert filler after every eighth swatch, a
    // separator before the first recent colour, a separator and
    // "       Autres couleurs...   " (hint "Autres couleurs"), and with fills a separator and
    // "           Dégradés, ...   " (hint "Dégradés, textures, image ou motifs"), hidden until
    // a background target shows it. The swatches, fillers and their separators are laid out as
    // a grid in every menu that shows the palette (its own and those linked to it).
    void MakeTToolBarColors();

    // Prepares a button for a colour: the swatch item showing that colour (compared as RGB, by
    // the swatch's centre pixel) is checked and its swatch becomes the button's image, every
    // other item is unchecked; when none matches "Autres couleurs..." is checked and the
    // button shows a swatch of the colour. The button becomes CurrentColorItem.
    void TBToolBarColorsBeforePopup(TColorMenuButton *button, TColor color);

    // The same for a menu item: the swatch of the colour is checked unless backgroundMode
    // (the background is a picture: "Dégradés, ..." is checked instead), "Autres couleurs..."
    // when no swatch matched and not backgroundMode; "Dégradés, ..." shows only when
    // showFills. The item becomes CurrentTargetItem; its icon is left to the caller. Returns
    // the palette index of the matching swatch, -1 when none matched.
    int TBToolBarColorsBeforePopup(QAction *item, TColor color, bool showFills, bool backgroundMode);

    // Makes the button open this menu; its OnPopup runs first.
    void Attach(TColorMenuButton *button);

    TColorMenuButton *CurrentColorItem() const { return CurrentColorItem_; }
    QAction *CurrentTargetItem() const { return CurrentTargetItem_; }
    const QList<QAction *> &SwatchItems() const { return SwatchItems_; }
    // Swatches, fillers and separators in the order the grid shows them.
    const QList<QAction *> &GridItems() const { return GridItems_; }
    QAction *OtherColorsItem() const { return OtherColors_; }
    QAction *FillsItem() const { return Fills_; } // null without fills
    QAction *FillsSeparator() const { return FillsSeparator_; }
    // The colour of a swatch item: the centre pixel (6, 6) of its swatch, 0 without one.
    static TColor ItemColor(const QAction *item);

    // A swatch was clicked: its colour (the current button was not prepared again yet).
    std::function<void(TColor)> OnSwatchClick;
    // The same with the clicked item (called instead of OnSwatchClick when set).
    std::function<void(QAction *)> OnSwatchItemClick;
    // "Autres couleurs..." was clicked.
    std::function<void()> OnOtherColors;
    // "Dégradés, ..." was clicked.
    std::function<void()> OnFills;

private:
    void closeMenus();
    QWidget *Owner_;
    QMenu *Menu_;
    bool WithFills_ = false;
    QWidgetAction *Grid_ = nullptr;
    QList<QAction *> SwatchItems_;
    QList<QAction *> GridItems_;
    QAction *OtherColors_ = nullptr;
    QAction *Fills_ = nullptr;
    QAction *FillsSeparator_ = nullptr;
    TColorMenuButton *CurrentColorItem_ = nullptr;
    QPointer<QAction> CurrentTargetItem_;
};

// Windows with colour menus, in the order in which UpdateAllToolBarColors rebuilds them.
enum class TColorToolbarOwner {
    Graph2D,
    Graph2DClone,
    Graph3D,
    Graph3DClone,
    TextOptions,
    HintOptions,
    ColorOptions2D,
    ColorOptions2DClone,
    ColorOptions3D,
    ColorOptions3DClone,
    LabelOptions2D,
    LabelOptions2DClone,
    LabelOptions3D,
    LabelOptions3DClone
};

// A window registers the rebuild of its colour menus while it exists (a second registration
// for the same owner replaces the first) and removes it when it goes.
void RegisterColorToolbars(TColorToolbarOwner owner, std::function<void()> rebuild);
void UnregisterColorToolbars(TColorToolbarOwner owner);
// After the shared palette changed: every registered window rebuilds its colour menus.
void UpdateAllToolBarColors();

} // namespace jorvane
