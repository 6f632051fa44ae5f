/*
 * Builds the swatch menu from the shared palette, lays its items out as a grid and keeps the check
 * marks in step with the colour being edited. OnPopup runs before a menu opens, which is the
 * moment for a caller to run one of the TBToolBarColorsBeforePopup overloads; a click on a swatch
 * then closes the pop-ups and reports through the callbacks. A rebuild replaces the items with new
 * unchecked ones, so the target has to be prepared again after it. One map of rebuild functions,
 * shared by all windows, lets a single call refresh every registered menu.
 */
#include "controls/colors/colorpalettemenu.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QWidgetAction>
#include <map>

#include "controls/colors/colorscontainer.h"
#include "controls/popups/toolbaritem.h"

namespace jorvane {

namespace {

// Used both to place the buttons and to decide where fillers go, so the two stay in agreement.
constexpr int SwatchesPerRow = 8;

QIcon swatchIcon(const QImage &swatch)
{
    return QIcon(QPixmap::fromImage(swatch));
}

// A function-local static, so the map is built at the first registration or lookup. std::map
// iterates by key, which makes the rebuild order that of the enum and not that of registration.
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
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setPopupMode(QToolButton::InstantPopup);
    setAutoRaise(true);
    // ShownColor already has its default here, because member initialisers run before the
    // constructor body; the first image is thus a black swatch.
    setIcon(swatchIcon(TColorsContainer::MakeSwatch(ShownColor)));
}

void TColorMenuButton::SetCaption(const QString &caption)
{
    setText(caption);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
}

// showMenu() returns only once the menu has closed, so the hook has to come first for its check
// marks to be seen.
void TColorMenuButton::OpenMenu()
{
    if (OnPopup)
        OnPopup();
    showMenu();
}

void TColorMenuButton::mousePressEvent(QMouseEvent *event)
{
    // The base handler opens the menu from within the press, so preparing it afterwards would be
    // too late. Other mouse buttons, or a button without a menu, skip the hook.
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

namespace {

// The swatches of a palette as a grid: each menu that shows the action gets a grid of its own
// whose buttons trigger the same items. A filler ends a row, a separator draws a line.
class TPaletteGridAction final : public QWidgetAction {
public:
    explicit TPaletteGridAction(QObject *parent) : QWidgetAction(parent) {}
    // Swatches, fillers and separators in grid order (the items are the action's children).
    QList<QAction *> Items;

protected:
    // Walks Items once with a row and column cursor. The grid is a snapshot: later changes to
    // Items do not reach a widget already made, which is why a rebuild makes a new action instead
    // of editing this one.
    QWidget *createWidget(QWidget *parent) override
    {
        auto *grid = new QWidget(parent);
        auto *layout = new QGridLayout(grid);
        layout->setContentsMargins(2, 2, 2, 2);
        layout->setSpacing(1);
        int row = 0, column = 0;
        for (QAction *item : Items) {
            if (item->isSeparator()) {
                // A partly filled row is ended first, so that the line never shares a row with
                // swatches. With 40 standard colours and one recent one, the swatches fill rows 0
                // to 4, the line takes row 5 and the recent colour starts row 6.
                if (column != 0)
                    ++row;
                auto *line = new QFrame(grid);
                line->setFrameShape(QFrame::HLine);
                line->setFrameShadow(QFrame::Sunken);
                layout->addWidget(line, row++, 0, 1, SwatchesPerRow);
                column = 0;
                continue;
            }
            // A filler gets no widget. It moves to the next row only if the current one has been
            // started.
            if (ItemIsNothing(item)) {
                if (column != 0)
                    ++row;
                column = 0;
                continue;
            }
            auto *button = new QToolButton(grid);
            // The button mirrors the item's icon, tip and check mark and triggers it on a click,
            // so code elsewhere only needs to change the item.
            button->setDefaultAction(item);
            button->setAutoRaise(true);
            button->setIconSize(QSize(TColorsContainer::SwatchWidth, TColorsContainer::SwatchHeight));
            layout->addWidget(button, row, column);
            // A full row wraps here already, so the filler that follows every eighth swatch finds
            // column 0 and leaves no blank row.
            if (++column == SwatchesPerRow) {
                column = 0;
                ++row;
            }
        }
        return grid;
    }
};

} // namespace

// Reads the dynamic property set on fillers in MakeTToolBarColors; a null item or one without the
// property gives false.
bool ItemIsNothing(const QAction *item)
{
    return item && item->property("IsNothing").toBool();
}

// The menu is a child of owner, not of this object, so its lifetime follows the owner widget.
TColorPaletteMenu::TColorPaletteMenu(QWidget *owner, bool withFills)
    : QObject(owner), Owner_(owner), Menu_(new QMenu(owner)), WithFills_(withFills)
{
    Menu_->setObjectName(QStringLiteral("TBSubmenuItem1"));
    MakeTToolBarColors();
}

TColorPaletteMenu::~TColorPaletteMenu() = default;

TColor TColorPaletteMenu::ItemColor(const QAction *item)
{
    if (!item)
        return 0;
    const QImage swatch = item->data().value<QImage>();
    // Guards the read at (6, 6): a pixel at that position needs a width and height of at least 7.
    // An item without image data ends here too, as its QImage is null.
    if (swatch.isNull() || swatch.width() <= 6 || swatch.height() <= 6)
        return 0;
    const QRgb p = swatch.pixel(6, 6);
    return RGBColor(qRed(p), qGreen(p), qBlue(p));
}

void TColorPaletteMenu::closeMenus()
{
    Menu_->hide();
    // A palette shown under a menu item closes with the menus above it. Each close takes one
    // pop-up off the stack; the bound only guards against a pop-up that refuses to close.
    for (int i = 0; i < 32; ++i) {
        QWidget *popup = QApplication::activePopupWidget();
        if (!popup)
            break;
        popup->close();
    }
}

// Empties the menu and fills it again in a fixed order: grid, separator, other colours, then the
// optional fills. The current button and target item are kept, but no check mark is carried over.
void TColorPaletteMenu::MakeTToolBarColors()
{
    // The old items go once control is back in the event loop: the rebuild may run from the
    // click of one of them.
    const QList<QAction *> old = Menu_->actions();
    for (QAction *item : old) {
        Menu_->removeAction(item);
        // Swatches, fillers and the line before the recent colours are children of the old grid
        // action, so they are deleted with it.
        if (item->parent() == Menu_)
            item->deleteLater();
    }
    // These pointers refer to items now waiting for deletion, so they are dropped before anything
    // can read them.
    SwatchItems_.clear();
    GridItems_.clear();
    OtherColors_ = nullptr;
    Fills_ = nullptr;
    FillsSeparator_ = nullptr;

    const TColorsContainer &palette = ColorsContainer();
    const QStringList &names = DefaultColorNames();
    auto *grid = new TPaletteGridAction(Menu_);
    Grid_ = grid;
    for (int i = 0; i < palette.Count(); ++i) {
        if (i == palette.FirstCustom() && i > 0) {
            auto *line = new QAction(grid); // goes with the grid
            line->setSeparator(true);
            GridItems_.append(line);
        }
        // Falls back to a freshly drawn swatch if the image list is shorter than the colour list.
        const QImage swatch = i < palette.Swatches.size() ? palette.Swatches.at(i)
                                                          : TColorsContainer::MakeSwatch(palette.Colors.at(i));
        auto *item = new TToolbarItem(grid);
        item->Tag = i;
        item->ImageIndex = i;
        item->Options = tboToolbarStyle | tboToolbarSize;
        item->setIcon(swatchIcon(swatch));
        item->setCheckable(true);
        item->setData(swatch);
        // Names are looked up by palette index, which works only while the standard colours stand
        // in the same order as the name table.
        item->setToolTip(i < palette.FirstCustom() && i < names.size() ? names.at(i)
                                                                      : ColorToRVBText(palette.Colors.at(i)));
        // Swatch buttons sit inside a widget action, and clicking them does not close the menu by
        // itself, hence closeMenus(). It runs before the handler, so that a window opened there
        // does not compete with a pop-up. The item survives a rebuild made by the handler, since
        // deletion is deferred.
        connect(item, &QAction::triggered, this, [this, item] {
            closeMenus();
            if (OnSwatchItemClick)
                OnSwatchItemClick(item);
            else if (OnSwatchClick)
                OnSwatchClick(ItemColor(item));
        });
        SwatchItems_.append(item);
        GridItems_.append(item);
        // Counts all swatches, recent ones included. The 40 standard colours make exactly five
        // rows, so the recent ones start on a multiple of eight; with another count, a filler
        // would cut their first row short.
        if (SwatchItems_.size() % SwatchesPerRow == 0) {
            auto *filler = new TToolbarItem(grid);
            filler->Options = tboToolbarStyle;
            filler->setProperty("IsNothing", true);
            GridItems_.append(filler);
        }
    }
    // Set before the action joins the menu, because the menu may ask for the grid widget as soon
    // as it is added.
    grid->Items = GridItems_;
    Menu_->addAction(Grid_);
    Menu_->addSeparator();
    auto *others = new TToolbarItem(Menu_);
    others->ImageIndex = 0;
    others->setText(QStringLiteral("       Autres couleurs...   "));
    others->setObjectName(QStringLiteral("TBItemAutresCouleurs"));
    others->setToolTip(QStringLiteral("Autres couleurs"));
    others->setCheckable(true);
    Menu_->addAction(others);
    OtherColors_ = others;
    connect(OtherColors_, &QAction::triggered, this, [this] {
        if (OnOtherColors)
            OnOtherColors();
    });
    // Without fills both pointers stay null, so their users test them first.
    if (WithFills_) {
        FillsSeparator_ = Menu_->addSeparator();
        FillsSeparator_->setVisible(false);
        auto *fills = new TToolbarItem(Menu_);
        fills->ImageIndex = 1;
        fills->setText(QStringLiteral("           Dégradés, ...   "));
        fills->setObjectName(QStringLiteral("TBItemDegradesTextures"));
        fills->setToolTip(QStringLiteral("Dégradés, textures, image ou motifs"));
        fills->setCheckable(true);
        fills->setVisible(false);
        Menu_->addAction(fills);
        Fills_ = fills;
        connect(Fills_, &QAction::triggered, this, [this] {
            if (OnFills)
                OnFills();
        });
    }
}

// Only the first matching swatch is checked. The comparison uses the RGB value, while ShownColor
// keeps the colour as it was passed.
void TColorPaletteMenu::TBToolBarColorsBeforePopup(TColorMenuButton *button, TColor color)
{
    const TColor rgb = ColorToRGBValue(color);
    QAction *match = nullptr;
    for (QAction *item : SwatchItems_) {
        const bool same = !match && ItemColor(item) == rgb;
        item->setChecked(same);
        if (same)
            match = item;
    }
    if (OtherColors_)
        OtherColors_->setChecked(!match);
    if (button) {
        button->ShownColor = color;
        button->setIcon(match ? match->icon() : swatchIcon(ColorsContainer().GetColorBitmap(rgb)));
    }
    CurrentColorItem_ = button;
}

int TColorPaletteMenu::TBToolBarColorsBeforePopup(QAction *item, TColor color, bool showFills,
                                                  bool backgroundMode)
{
    const TColor rgb = ColorToRGBValue(color);
    int match = -1;
    for (qsizetype i = 0; i < SwatchItems_.size(); ++i) {
        QAction *swatch = SwatchItems_.at(i);
        const bool same = match < 0 && ItemColor(swatch) == rgb;
        if (same)
            match = int(i);
        // The match is recorded even in background mode, where no swatch is checked. For pure red
        // in the standard palette the result is 16 either way, but with backgroundMode only the
        // fills item gets the mark.
        swatch->setChecked(same && !backgroundMode);
    }
    if (OtherColors_)
        OtherColors_->setChecked(match < 0 && !backgroundMode);
    if (FillsSeparator_)
        FillsSeparator_->setVisible(showFills);
    if (Fills_) {
        Fills_->setVisible(showFills);
        Fills_->setChecked(backgroundMode);
    }
    CurrentTargetItem_ = item;
    return match;
}

void TColorPaletteMenu::Attach(TColorMenuButton *button)
{
    button->setMenu(Menu_);
}

// ---------------------------------------------------------------- all windows

void RegisterColorToolbars(TColorToolbarOwner owner, std::function<void()> rebuild)
{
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
    // Owners registered with an empty function are skipped.
    for (const auto &[owner, rebuild] : owners)
        if (rebuild)
            rebuild();
}

} // namespace jorvane
