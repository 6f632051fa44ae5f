/*
 * Fills one drop-down menu with colour swatches and lets several buttons share it. A button runs
 * OnPopup before the menu shows; that is the moment to call TBToolBarColorsBeforePopup, which sets
 * the check marks, the button's image and the current button. A click then reports its colour
 * through OnSwatchClick, or asks for another through OnOtherColors. A static table of rebuild
 * functions, one per owner, lets a palette change reach the registered windows.
 */
#include "controls/colorpalettemenu.h"

#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QWidgetAction>
#include <map>

#include "controls/colorscontainer.h"

namespace jorvane {

namespace {

constexpr int SwatchesPerRow = 8;

QIcon swatchIcon(const QImage &swatch)
{
    return QIcon(QPixmap::fromImage(swatch));
}

// The map is created on first use, so a registration does not depend on the order of static
// initialisation. Its key is the enum, which makes the rebuild order that of the declaration.
std::map<TColorToolbarOwner, std::function<void()>> &colorToolbars()
{
    static std::map<TColorToolbarOwner, std::function<void()>> owners;
    return owners;
}

} // namespace

// ---------------------------------------------------------------- button

TColorMenuButton::TColorMenuButton(const QString &name, QWidget *parent) : QToolButton(parent)
{
    setObjectName(name);
    setText(QStringLiteral("C"));
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setPopupMode(QToolButton::InstantPopup);
    setAutoRaise(true);
    // ShownColor already has its default from the class here, so image and colour agree from the
    // start.
    setIcon(swatchIcon(TColorsContainer::MakeSwatch(ShownColor)));
}

void TColorMenuButton::OpenMenu()
{
    // showMenu returns once the menu has closed, so the hook has to run before it.
    if (OnPopup)
        OnPopup();
    showMenu();
}

void TColorMenuButton::mousePressEvent(QMouseEvent *event)
{
    // With InstantPopup the base handler opens the menu on the press itself; calling the hook
    // afterwards would prepare a menu that has already been shown.
    if (event->button() == Qt::LeftButton && menu() && OnPopup)
        OnPopup();
    QToolButton::mousePressEvent(event);
}

void TColorMenuButton::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (menu() && OnPopup && (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter
                              || key == Qt::Key_Down))
        OnPopup();
    QToolButton::keyPressEvent(event);
}

// ---------------------------------------------------------------- menu

TColorPaletteMenu::TColorPaletteMenu(QWidget *owner)
    : QObject(owner), Owner_(owner), Menu_(new QMenu(owner))
{
    Menu_->setObjectName(QStringLiteral("TBSubmenuItem1"));
    MakeTToolBarColors();
}

// The menu is a child of the owner widget, not of this object, so Qt deletes it with the owner.
TColorPaletteMenu::~TColorPaletteMenu() = default;

TColor TColorPaletteMenu::ItemColor(const QAction *item)
{
    if (!item)
        return 0;
    const QImage swatch = item->data().value<QImage>();
    // Pixel (6, 6) counts from 0, so the swatch must be at least 7 by 7.
    if (swatch.isNull() || swatch.width() <= 6 || swatch.height() <= 6)
        return 0;
    const QRgb p = swatch.pixel(6, 6);
    return RGBColor(qRed(p), qGreen(p), qBlue(p));
}

void TColorPaletteMenu::MakeTToolBarColors()
{
    // The old items go once control is back in the event loop: the rebuild may run from the
    // click of one of them.
    const QList<QAction *> old = Menu_->actions();
    for (QAction *item : old) {
        Menu_->removeAction(item);
        // Covers the grid action, the separator and the last item, which are children of the menu.
        // The swatch items belong to the grid widget, which the QWidgetAction owns and takes with
        // it.
        if (item->parent() == Menu_)
            item->deleteLater();
    }
    // The old pointers must go now, because their items die at the next turn of the event loop.
    SwatchItems_.clear();
    OtherColors_ = nullptr;

    const TColorsContainer &palette = ColorsContainer();
    const QStringList &names = DefaultColorNames();
    auto *grid = new QWidget(Menu_);
    auto *layout = new QGridLayout(grid);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(1);
    int row = 0, column = 0;
    for (int i = 0; i < palette.Count(); ++i) {
        // With 20 standard colours the last row ends at row 2, column 4: the line goes to row 3
        // and the recent colours start at row 4. When the last row is full, row has already moved
        // on and needs no extra step.
        if (i == palette.FirstCustom() && i > 0) {
            if (column != 0)
                ++row;
            auto *line = new QFrame(grid);
            line->setFrameShape(QFrame::HLine);
            line->setFrameShadow(QFrame::Sunken);
            layout->addWidget(line, row++, 0, 1, SwatchesPerRow);
            column = 0;
        }
        // The list of swatches may be shorter than the list of colours; the rest get a swatch made
        // on the spot.
        const QImage swatch = i < palette.Swatches.size() ? palette.Swatches.at(i)
                                                          : TColorsContainer::MakeSwatch(palette.Colors.at(i));
        auto *item = new QAction(swatchIcon(swatch), QString(), grid); // goes with the grid
        item->setCheckable(true);
        item->setData(swatch);
        item->setToolTip(i < palette.FirstCustom() && i < names.size() ? names.at(i)
                                                                      : ColorToRVBText(palette.Colors.at(i)));
        connect(item, &QAction::triggered, this, [this, item] {
            // The swatches are buttons inside a widget of the menu, and a click on them does not
            // close it by itself.
            Menu_->hide();
            if (OnSwatchClick)
                OnSwatchClick(ItemColor(item));
        });
        auto *button = new QToolButton(grid);
        button->setDefaultAction(item);
        button->setAutoRaise(true);
        button->setIconSize(QSize(TColorsContainer::SwatchWidth, TColorsContainer::SwatchHeight));
        layout->addWidget(button, row, column);
        SwatchItems_.append(item);
        if (++column == SwatchesPerRow) {
            column = 0;
            ++row;
        }
    }
    Grid_ = new QWidgetAction(Menu_);
    Grid_->setDefaultWidget(grid);
    Menu_->addAction(Grid_);
    Menu_->addSeparator();
    OtherColors_ = Menu_->addAction(QStringLiteral("       Autres couleurs...   "));
    OtherColors_->setObjectName(QStringLiteral("TBItemAutresCouleurs"));
    OtherColors_->setToolTip(QStringLiteral("Autres couleurs"));
    OtherColors_->setCheckable(true);
    connect(OtherColors_, &QAction::triggered, this, [this] {
        if (OnOtherColors)
            OnOtherColors();
    });
}

void TColorPaletteMenu::TBToolBarColorsBeforePopup(TColorMenuButton *button, TColor color)
{
    const TColor rgb = ColorToRGBValue(color);
    QAction *match = nullptr;
    for (QAction *item : SwatchItems_) {
        // One item at most gets the mark, the first that fits, even if a recent colour repeats a
        // standard one. A click toggles a checkable item by itself, so the marks are set again for
        // all items. setChecked does not emit triggered, so the click handlers stay quiet.
        const bool same = !match && ItemColor(item) == rgb;
        item->setChecked(same);
        if (same)
            match = item;
    }
    if (OtherColors_)
        OtherColors_->setChecked(!match);
    if (button) {
        // The colour is kept as given, while the comparison and the swatch use its RGB value.
        button->ShownColor = color;
        button->setIcon(match ? match->icon() : swatchIcon(ColorsContainer().GetColorBitmap(rgb)));
    }
    // A null button still updates the marks and leaves no current button.
    CurrentColorItem_ = button;
}

void TColorPaletteMenu::Attach(TColorMenuButton *button)
{
    // setMenu does not take ownership, which is what lets several buttons hold the same menu.
    button->setMenu(Menu_);
}

// ---------------------------------------------------------------- all windows

void RegisterColorToolbars(TColorToolbarOwner owner, std::function<void()> rebuild)
{
    // The function is kept until UnregisterColorToolbars, so whatever it captures must live that
    // long.
    colorToolbars()[owner] = std::move(rebuild);
}

void UnregisterColorToolbars(TColorToolbarOwner owner)
{
    colorToolbars().erase(owner);
}

void UpdateAllToolBarColors()
{
    // A copy: a rebuild may register or remove a window.
    const auto owners = colorToolbars();
    // Windows that a rebuild registers or removes count from the next call on.
    for (const auto &[owner, rebuild] : owners)
        if (rebuild)
            rebuild();
}

} // namespace jorvane
