#pragma once
// The colour drop-down buttons of the option windows and the one palette menu they share: a
// swatch per colour of the shared palette (ColorsContainer()), eight to a row, a separator
// before the first recently chosen colour, then "Autres couleurs...". Every window that keeps
// such a menu registers its rebuild, so that a change of the palette anywhere reaches them all
// (UpdateAllToolBarColors).
#include <QList>
#include <QToolButton>
#include <functional>

#include "common/colors.h"

class QAction;
class QMenu;
class QWidgetAction;

namespace jorvane {

// A button "C" with a drop-down arrow that opens a palette menu. Its image is the swatch of
// the colour it stands for; its object name tells which option it edits.
class TColorMenuButton : public QToolButton {
    Q_OBJECT
public:
    TColorMenuButton(const QString &name, QWidget *parent = nullptr);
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

class TColorPaletteMenu : public QObject {
    Q_OBJECT
public:
    explicit TColorPaletteMenu(QWidget *owner);
    ~TColorPaletteMenu() override;

    QMenu *Menu() const { return Menu_; }

    // Rebuilds the menu from the shared palette: one checkable item per colour with its swatch
    // (hint: the colour's name for a standard colour, "RVB=(r, g, b)" for a recent one), a line
    // break after every eight, a separator before the first recent colour, a separator and
    // "       Autres couleurs...   " (hint "Autres couleurs").
    void MakeTToolBarColors();

    // Prepares a button for a colour: the swatch item showing that colour (compared as RGB, by
    // the swatch's centre pixel) is checked and its swatch becomes the button's image, every
    // other item is unchecked; when none matches "Autres couleurs..." is checked and the
    // button shows a swatch of the colour. The button becomes CurrentColorItem.
    void TBToolBarColorsBeforePopup(TColorMenuButton *button, TColor color);

    // Makes the button open this menu; its OnPopup runs first.
    void Attach(TColorMenuButton *button);

    TColorMenuButton *CurrentColorItem() const { return CurrentColorItem_; }
    const QList<QAction *> &SwatchItems() const { return SwatchItems_; }
    QAction *OtherColorsItem() const { return OtherColors_; }
    // The colour of a swatch item: the centre pixel (6, 6) of its swatch, 0 without one.
    static TColor ItemColor(const QAction *item);

    // A swatch was clicked: its colour (the current button was not prepared again yet).
    std::function<void(TColor)> OnSwatchClick;
    // "Autres couleurs..." was clicked.
    std::function<void()> OnOtherColors;

private:
    QWidget *Owner_;
    QMenu *Menu_;
    QWidgetAction *Grid_ = nullptr;
    QList<QAction *> SwatchItems_;
    QAction *OtherColors_ = nullptr;
    TColorMenuButton *CurrentColorItem_ = nullptr;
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
