/*
 * Lets many tool buttons share one colour, one thickness and one graduation menu. Each
 * Make...Button call records a Binding with the button's getter and setter and links the button's
 * own menu to the shared one. The callback given to LinkSubitems marks the current value and
 * stores the button as the menu's target; a click on an item then finds its button only through
 * that target, calls its setter and afterwards OnChanged. The callback must therefore have run
 * before a click can reach the right button.
 */
#include "graphwidgets/tools/labelsmenus.h"

#include <QAction>
#include <QMenu>
#include <QPainter>

#include <algorithm>

#include "common/text/numberformat.h"
#include "controls/colors/colorpalettemenu.h"
#include "controls/colors/colorscontainer.h"
#include "controls/colors/mycolordialog.h"
#include "controls/popups/toolbaritem.h"
#include "graphwidgets/menus/thicknessicons.h"
#include "platform/qtcolor.h"

namespace jorvane {

namespace {

// The pictures drawn in this code are RGB32 and carry no alpha, so a colour must stand for the
// background: white for lines and rulers, a chosen contrast for swatches.
QIcon keyedIcon(const QImage &image, TColor transparent)
{
    return MaskedIcon(image, QColorOf(transparent).rgb());
}

// Reads the swatch's colour back from pixel (6, 6), which needs at least 7 by 7 pixels. A smaller
// or null image gives 0, the same value as black.
TColor centreColor(const QImage &swatch)
{
    if (swatch.width() <= 6 || swatch.height() <= 6)
        return 0;
    const QRgb p = swatch.pixel(6, 6);
    return RGBColor(qRed(p), qGreen(p), qBlue(p));
}

} // namespace

// What one button adds to the shared menus. A Colour binding uses GetColour and SetColour, the
// other two kinds use GetValue and SetValue. Button turns null when the button is destroyed, while
// the entry itself stays in bindings_.
struct TLabelsMenus::Binding {
    enum Kind { Colour, Thickness, Graduation };
    Kind What = Colour;
    QPointer<QToolButton> Button;
    std::function<TColor()> GetColour;
    std::function<void(TColor)> SetColour;
    std::function<int()> GetValue;
    std::function<void(int)> SetValue;
    bool ShowFills = false;
    std::function<void()> OnFills;
    QImage Swatch; // the colour button's picture
};

TLabelsMenus::TLabelsMenus(QObject &window, std::function<QImage()> thicknessFace,
                           std::function<QList<QImage>()> graduationPictures, QWidget *owner, bool withFills)
    : QObject(owner), window_(&window), thicknessFace_(std::move(thicknessFace)),
      graduationPictures_(std::move(graduationPictures)), owner_(owner)
{
    makeMenus(withFills);
}

void TLabelsMenus::makeMenus(bool withFills)
{
    palette_ = new TColorPaletteMenu(owner_, withFills);
    palette_->Menu()->setObjectName(QStringLiteral("TBSubmenuItem1"));
    palette_->Menu()->setTitle(QStringLiteral("Col"));
    palette_->OnSwatchItemClick = [this](QAction *item) { TToolBarSubColorItemClick(item); };
    palette_->OnOtherColors = [this] { TBItemAutresCouleursClick(); };
    // The palette serves every colour button, so the binding is looked up at the time of the click
    // and not fixed when the menu is made.
    palette_->OnFills = [this] {
        Binding *b = bindingOf(ColorTarget);
        if (b && b->OnFills)
            b->OnFills();
    };
    thickness_ = NamedMenu(QStringLiteral("TBSubmenuItem2"), QStringLiteral("T"), owner_);
    graduation_ = NamedMenu(QStringLiteral("TBSubmenuItem3"), QStringLiteral("Grad"), owner_);
    // These fill the menus and must come after all three have been created.
    MakeTToolBarColors();
    MakeTBToolBarEpaisseurs();
    MakeTBToolBarGraduations();
}

// Defined here because bindings_ owns Binding objects, and deleting them needs the complete type,
// which only this source file has.
TLabelsMenus::~TLabelsMenus() = default;

QMenu *TLabelsMenus::ColorMenu() const
{
    return palette_ ? palette_->Menu() : nullptr;
}

TLabelsMenus::Binding *TLabelsMenus::bindingOf(const QObject *button) const
{
    // Without this test a null button would match the first binding whose button has been
    // destroyed, as its QPointer is null too.
    if (!button)
        return nullptr;
    for (const auto &b : bindings_)
        if (b->Button == button)
            return b.get();
    return nullptr;
}

TColor TLabelsMenus::SwatchTransparentColor(TColor swatchColor)
{
    // The key must differ from the swatch's own colour, or the swatch would be masked out with its
    // background. Blue is used except for a blue swatch, which gets fuchsia.
    return ColorToRGBValue(swatchColor) == ColorToRGBValue(clBlue) ? clFuchsia : clBlue;
}

// ---- colours

void TLabelsMenus::MakeTToolBarColors()
{
    const TColorsContainer &palette = ColorsContainer();
    // The list keeps the palette's order, because a match found in the palette is used as an index
    // into it. Colours without a ready swatch get one drawn: with 20 colours and 16 swatches,
    // entries 16 to 19 are made here.
    TBImageListColors.clear();
    TBImageListColors.reserve(palette.Count());
    for (int i = 0; i < palette.Count(); ++i)
        TBImageListColors.append(i < palette.Swatches.size() ? palette.Swatches.at(i)
                                                             : TColorsContainer::MakeSwatch(palette.Colors.at(i)));
    palette_->MakeTToolBarColors();
}

TColorMenuButton *TLabelsMenus::MakeColorButton(QWidget *parent, const QString &name, const QString &hint,
                                                std::function<TColor()> get, std::function<void(TColor)> set,
                                                bool showFills, std::function<void()> onFills)
{
    auto *button = new TColorMenuButton(name, parent);
    button->setToolTip(hint);
    button->setStatusTip(hint);
    auto *menu = new QMenu(button);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    button->setMenu(menu);
    auto binding = std::make_unique<Binding>();
    binding->What = Binding::Colour;
    binding->Button = button;
    binding->GetColour = std::move(get);
    binding->SetColour = std::move(set);
    binding->ShowFills = showFills;
    binding->OnFills = std::move(onFills);
    bindings_.push_back(std::move(binding));
    // The lambda keeps the button and looks its binding up at each call; a button without a
    // binding or getter leaves the target as it was.
    LinkSubitems(menu, ColorMenu(), [this, button](QMenu *) {
        Binding *b = bindingOf(button);
        if (window_ && b && b->GetColour)
            TBToolBarColorsBeforePopup(button, b->GetColour());
    });
    return button;
}

void TLabelsMenus::TBToolBarColorsBeforePopup(QToolButton *button, TColor c)
{
    Binding *b = bindingOf(button);
    if (!b || b->What != Binding::Colour)
        return;
    const int match = palette_->TBToolBarColorsBeforePopup(button->menu() ? button->menu()->menuAction() : nullptr,
                                                           c, b->ShowFills, false);
    // A colour of no swatch (from a document or another window) gets a swatch of its own.
    b->Swatch = match >= 0 && match < TBImageListColors.size()
                    ? TBImageListColors.at(match)
                    : ColorsContainer().GetColorBitmap(ColorToRGBValue(c));
    // The key is chosen from the picture's centre pixel and not from c, so it fits the swatch that
    // is really shown.
    button->setIcon(keyedIcon(b->Swatch, SwatchTransparentColor(centreColor(b->Swatch))));
    if (auto *colourButton = qobject_cast<TColorMenuButton *>(button))
        colourButton->ShownColor = c;
    // Making the button the target is a side effect that each caller has to reckon with;
    // MarkAllColorButtons saves and restores it for this reason.
    ColorTarget = button;
}

// The answer comes from the picture last put on the button, not from the getter. A button without
// a binding, or not yet marked, gives 0.
TColor TLabelsMenus::ColorFromTBSubMenuItem(const QToolButton *button) const
{
    const Binding *b = bindingOf(button);
    return b ? centreColor(b->Swatch) : 0;
}

void TLabelsMenus::MarkAllColorButtons()
{
    // The target stays the button that opened the menu last.
    const QPointer<QToolButton> target = ColorTarget;
    for (const auto &b : bindings_)
        if (b->What == Binding::Colour && b->Button && b->GetColour)
            TBToolBarColorsBeforePopup(b->Button, b->GetColour());
    ColorTarget = target;
}

void TLabelsMenus::TToolBarSubColorItemClick(QAction *item)
{
    // An item with no image index stands for colour 0; the others carry their own colour.
    const TColor c = ItemImageIndex(item) < 0 ? TColor(0) : TColorPaletteMenu::ItemColor(item);
    QToolButton *target = ColorTarget;
    TBToolBarColorsBeforePopup(target, c);
    Binding *b = bindingOf(target);
    if (window_ && b && b->SetColour)
        b->SetColour(c);
    if (OnChanged)
        OnChanged();
}

void TLabelsMenus::TBItemAutresCouleursClick()
{
    // The target and its binding are taken before the dialog opens, so the choice goes to the
    // button that was the target at the click.
    QToolButton *target = ColorTarget;
    Binding *b = bindingOf(target);
    const bool attached = window_ && b;
    TMyColorDialog chooser;
    chooser.Color = attached && b->GetColour ? b->GetColour() : TColor(0);
    TColor c = chooser.Color;
    if (chooser.execute())
        c = chooser.Color;
    // A cancelled choice writes the unchanged colour back: nothing changes.
    if (attached && b->SetColour)
        b->SetColour(c);
    if (OnChanged)
        OnChanged();
    // The colour must be in the container before the lists are rebuilt from it, and the buttons
    // are marked last because their matches index the rebuilt list. A cancelled choice takes this
    // path too, with its unchanged colour.
    ColorsContainer().AddColor(c);
    MakeTToolBarColors();
    UpdateAllToolBarColors();
    // MarkAllColorButtons calls the getters without testing window_, so the test is made here.
    if (window_)
        MarkAllColorButtons();
}

// ---- thicknesses

void TLabelsMenus::MakeEpaisseursBmp(QImage &bitmap, int n)
{
    DrawThicknessIcon(bitmap, n, clBlack, true);
}

void TLabelsMenus::MakeTBToolBarEpaisseurs()
{
    TBImageListEpaisseurs.clear();
    for (int n = 1; n <= 9; ++n) {
        QImage bitmap(100, 12, QImage::Format_RGB32);
        MakeEpaisseursBmp(bitmap, n);
        TBImageListEpaisseurs.append(bitmap);
    }
    // actions() returns a copy, so removing items does not disturb the loop. deleteLater puts off
    // the deletion until control is back in the event loop, so an action that is still emitting
    // its signal survives the call.
    for (QAction *old : thickness_->actions()) {
        thickness_->removeAction(old);
        old->deleteLater();
    }
    // Image index j stands for width j + 1, and the click and marking code rely on this offset:
    // index 0 reads "1 pt" and index 2 reads "3 pts".
    for (int j = 0; j < 9; ++j) {
        TToolbarItem *item = AddToolbarItem(thickness_, j, j, 2);
        item->setCheckable(true);
        item->setIcon(keyedIcon(TBImageListEpaisseurs.at(j), clWhite));
        item->setIconText(FormatInteger(j + 1) + (j > 0 ? QStringLiteral(" pts") : QStringLiteral(" pt")));
        connect(item, &QAction::triggered, this, [this, item] { TToolBarSubEpaisseurItemClick(item); });
    }
}

QToolButton *TLabelsMenus::MakeThicknessButton(QWidget *parent, const QString &name, const QString &hint,
                                               std::function<int()> get, std::function<void(int)> set)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setStatusTip(hint);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setAutoRaise(true);
    // The face is asked for once, at creation, and does not follow the chosen width. Without a
    // window, a hook or a picture the button stays without an icon.
    if (const QImage face = window_ && thicknessFace_ ? thicknessFace_() : QImage(); !face.isNull())
        button->setIcon(keyedIcon(face, clWhite));
    auto *menu = new QMenu(button);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    button->setMenu(menu);
    auto binding = std::make_unique<Binding>();
    binding->What = Binding::Thickness;
    binding->Button = button;
    binding->GetValue = std::move(get);
    binding->SetValue = std::move(set);
    bindings_.push_back(std::move(binding));
    LinkSubitems(menu, thickness_, [this, button](QMenu *) {
        Binding *b = bindingOf(button);
        if (window_ && b && b->GetValue)
            TBToolBarEpaisseursBeforePopup(button, b->GetValue());
    });
    return button;
}

void TLabelsMenus::TBToolBarEpaisseursBeforePopup(QToolButton *button, int width)
{
    // Width 3 checks the item with index 2 and clears the others; a width outside 1 to 9 leaves no
    // item checked.
    for (QAction *a : thickness_->actions())
        if (ItemImageIndex(a) >= 0)
            a->setChecked(width == ItemImageIndex(a) + 1);
    ThicknessTarget = button;
}

void TLabelsMenus::TToolBarSubEpaisseurItemClick(QAction *item)
{
    const int width = ItemImageIndex(item) + 1;
    QToolButton *target = ThicknessTarget;
    // A checkable action toggles itself when clicked, so choosing the current width again would
    // clear its mark. Marking anew leaves just the chosen width checked.
    TBToolBarEpaisseursBeforePopup(target, width);
    Binding *b = bindingOf(target);
    if (window_ && b && b->SetValue)
        b->SetValue(width);
    if (OnChanged)
        OnChanged();
}

// ---- graduation types

void TLabelsMenus::MakeTBToolBarGraduations()
{
    // The pictures are fetched once; a type beyond the end of the list gets an item without an
    // icon. The menu is not cleared first, so a second call would add four more items.
    const QList<QImage> pictures = window_ && graduationPictures_ ? graduationPictures_() : QList<QImage>();
    for (int t = 0; t < 4; ++t) {
        TToolbarItem *item = AddToolbarItem(graduation_, t, t, 2);
        item->setObjectName(QStringLiteral("TBItem%1").arg(t));
        item->setCheckable(true);
        if (t < pictures.size())
            item->setIcon(keyedIcon(pictures.at(t), clWhite));
        item->setIconText(FormatInteger(t));
        connect(item, &QAction::triggered, this, [this, item] { TToolBarSubGraduationsItemClick(item); });
    }
}

QToolButton *TLabelsMenus::MakeGraduationButton(QWidget *parent, const QString &name, const QString &hint,
                                                std::function<int()> get, std::function<void(int)> set)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setStatusTip(hint);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setAutoRaise(true);
    {
        // Three small rulers.
        QImage icon(12, 12, QImage::Format_RGB32);
        icon.fill(Qt::white);
        QPainter p(&icon);
        const QColor black(0, 0, 0);
        for (int row : {1, 5, 9}) {
            p.fillRect(0, row, 12, 1, black);
            p.fillRect(0, row, 1, 3, black);
            p.fillRect(11, row, 1, 3, black);
            p.fillRect(6, row, 1, 2, black);
        }
        // Painting has to be finished before the image is turned into an icon.
        p.end();
        button->setIcon(keyedIcon(icon, clWhite));
    }
    auto *menu = new QMenu(button);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    button->setMenu(menu);
    auto binding = std::make_unique<Binding>();
    binding->What = Binding::Graduation;
    binding->Button = button;
    binding->GetValue = std::move(get);
    binding->SetValue = std::move(set);
    bindings_.push_back(std::move(binding));
    LinkSubitems(menu, graduation_, [this, button](QMenu *) {
        Binding *b = bindingOf(button);
        if (window_ && b && b->GetValue)
            TBToolBarGraduationsBeforePopup(button, b->GetValue());
    });
    return button;
}

void TLabelsMenus::TBToolBarGraduationsBeforePopup(QToolButton *button, int type)
{
    // The type equals the image index with no offset, unlike the widths: type 2 checks index 2,
    // and a type outside 0 to 3 checks none.
    for (QAction *a : graduation_->actions())
        if (ItemImageIndex(a) >= 0)
            a->setChecked(type == ItemImageIndex(a));
    GraduationTarget = button;
}

void TLabelsMenus::TToolBarSubGraduationsItemClick(QAction *item)
{
    // The type is cut to one byte: index 2 stays 2, while an index of -1 would become 255. The
    // marks are not renewed here but set from the getter when the button's menu callback next
    // runs.
    const int type = ItemImageIndex(item) & 0xFF;
    Binding *b = bindingOf(GraduationTarget);
    if (window_ && b && b->SetValue)
        b->SetValue(type);
    if (OnChanged)
        OnChanged();
}

} // namespace jorvane
