/*
 * Builds menu actions that carry a tag and an image index, the items and bars of the memorise
 * offer, and menus that mirror another menu. The tag and image accessors use the fields of a
 * TToolbarItem and fall back to dynamic properties for another kind of QAction, so callers need
 * not know which they hold. Mirrored menus share the source's QAction objects instead of copying
 * them, and take the current list on each aboutToShow. The memorise bars are made hidden;
 * ShowMemoriseToolBar then switches bar, button and menu item together from one caption.
 */
#include "controls/popups/toolbaritem.h"

#include <QBoxLayout>
#include <QImage>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

#include "common/program/dialogs.h"
#include "common/program/options.h"
#include "controls/pictures/screenanimations.h"
#include "language/entry/memorise.h"

namespace jorvane {

TToolbarItem::TToolbarItem(QObject *owner) : QAction(owner) {}

TToolbarItem *AddToolbarItem(QMenu *submenu, int tag, int imageIndex, int mode)
{
    auto *item = new TToolbarItem(submenu);
    item->Tag = tag;
    item->ImageIndex = imageIndex;
    // Options is 0 in a new item, so mode 0 gives 3, mode 2 gives 1, and mode 1 or an unlisted
    // mode leaves 0.
    switch (mode) {
    case 0: item->Options |= tboToolbarStyle | tboToolbarSize; break;
    case 1: item->Options &= ~(tboToolbarStyle | tboToolbarSize); break;
    case 2: item->Options = (item->Options | tboToolbarStyle) & ~tboToolbarSize; break;
    default: break;
    }
    // With a null submenu the item has no parent and joins no menu, so the caller must delete it.
    if (submenu)
        submenu->addAction(item);
    return item;
}

QMenu *NamedMenu(const QString &name, const QString &caption, QWidget *parent)
{
    auto *m = new QMenu(caption, parent);
    m->setObjectName(name);
    // The menu's action is a separate QObject; without this line a search by name among actions
    // would miss it.
    m->menuAction()->setObjectName(name);
    return m;
}

QLineEdit *AddEditItem(QMenu *menu, const QString &name, const QString &hint, int width)
{
    auto *edit = new QLineEdit(menu);
    edit->setObjectName(name);
    if (!hint.isEmpty())
        edit->setToolTip(hint);
    if (width > 0)
        edit->setFixedWidth(width);
    // The holder takes ownership of the edit through setDefaultWidget. Both carry the same name,
    // so a search by name must also give the type to tell them apart.
    auto *holder = new QWidgetAction(menu);
    holder->setObjectName(name);
    holder->setDefaultWidget(edit);
    menu->addAction(holder);
    return edit;
}

int ItemTag(const QAction *item)
{
    if (!item)
        return 0;
    // TToolbarItem declares no Q_OBJECT, so qobject_cast cannot recognise it; dynamic_cast relies
    // on C++ type information instead.
    if (auto *t = dynamic_cast<const TToolbarItem *>(item))
        return t->Tag;
    // An unset property is an invalid QVariant, whose toInt() is 0, the same default as the Tag
    // field.
    return item->property("Tag").toInt();
}

void SetItemTag(QAction *item, int tag)
{
    if (!item)
        return;
    if (auto *t = dynamic_cast<TToolbarItem *>(item))
        t->Tag = tag;
    else
        item->setProperty("Tag", tag);
}

int ItemImageIndex(const QAction *item)
{
    if (!item)
        return -1;
    if (auto *t = dynamic_cast<const TToolbarItem *>(item))
        return t->ImageIndex;
    // Here the invalid case needs its own test: toInt() would turn it into 0, which is a usable
    // image index, not the "none" value -1.
    const QVariant v = item->property("ImageIndex");
    return v.isValid() ? v.toInt() : -1;
}

void SetItemImageIndex(QAction *item, int imageIndex)
{
    if (!item)
        return;
    if (auto *t = dynamic_cast<TToolbarItem *>(item))
        t->ImageIndex = imageIndex;
    else
        item->setProperty("ImageIndex", imageIndex);
}

QIcon MaskedIcon(const QImage &image, QRgb transparent)
{
    if (image.isNull())
        return {};
    // Format_ARGB32 gives one QRgb per pixel with an alpha channel and colours not multiplied by
    // it, which the pixel loop depends on.
    QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    // Drops the alpha byte on this side as the loop does on the other: 0xFFFF00FF becomes 0xFF00FF
    // and matches that colour at any opacity.
    const QRgb t = transparent & 0xFFFFFF;
    for (int y = 0; y < argb.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(argb.scanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            if ((line[x] & 0xFFFFFF) == t)
                line[x] = 0;
    }
    return QIcon(QPixmap::fromImage(argb));
}

namespace {

// The caption of a memorise item: the button's offer without its " ?", its first letter a
// capital or not; the command's own caption when nothing is offered.
QString memoriseItemCaption(bool offered, const QString &buttonCaption, bool capital)
{
    if (!offered)
        return QStringLiteral("Mémoriser un opérateur");
    QString caption = buttonCaption;
    // The test keeps caption[0] from being read in an empty string.
    if (!caption.isEmpty())
        caption[0] = capital ? caption[0].toUpper() : caption[0].toLower();
    // Cuts two characters whatever they are; a caption of two or fewer comes out empty.
    caption.chop(2);
    return caption;
}

} // namespace

void SetMemoriseItem(QAction *item, bool offered, const QString &buttonCaption)
{
    if (!item)
        return;
    item->setText(memoriseItemCaption(offered, buttonCaption, true));
    item->setEnabled(offered);
}

void SetMemorisePopupItem(QAction *item, bool offered, const QString &buttonCaption)
{
    if (!item)
        return;
    item->setText(memoriseItemCaption(offered, buttonCaption, false));
    item->setVisible(offered);
}

void ShowMemoriseToolBar(QToolBar *bar, QPushButton *button, QAction *item, const QString &caption)
{
    // The caption doubles as the offer flag. The item takes it whole here, not shortened as in
    // SetMemoriseItem. The button keeps its last text when nothing is offered, and each of the
    // three pointers may be null on its own.
    const bool offered = !caption.isEmpty();
    if (button && offered)
        button->setText(caption);
    if (item) {
        item->setText(offered ? caption : QStringLiteral("Mémoriser un opérateur"));
        item->setEnabled(offered);
    }
    if (bar)
        bar->setVisible(offered);
}

void MemoriseOfferedDefinition(int window, QWidget *entry, QWidget *menuBar)
{
    // The candidate is handled whatever the options say; they decide only whether the animation
    // follows.
    const TMemoriseOutcome outcome = MemoriseCandidate(window).Outcome;
    if ((outcome == TMemoriseOutcome::Memorised || outcome == TMemoriseOutcome::Redefined)
        && options().BLABELANIM && !busyState().DocumentLoading)
        StartMemoAnimation(entry, menuBar);
}

QToolBar *MakeMemoriseToolBar(QMainWindow *window, QPushButton *&button)
{
    auto *bar = new QToolBar(QStringLiteral("Mémoriser"), window);
    bar->setObjectName(QStringLiteral("TBToolbarButtonMemoriser"));
    button = new QPushButton(QStringLiteral("Mémoriser un opérateur"), bar);
    button->setObjectName(QStringLiteral("AOLButtonMemoriser"));
    button->setToolTip(QStringLiteral("Mémoriser l'opérateur  en cours"));
    bar->addWidget(button);
    window->addToolBar(Qt::BottomToolBarArea, bar);
    // An explicit hide() stays in force when the window itself is shown later, so the bar waits
    // for its own setVisible(true).
    bar->hide();
    // It shows while a definition is offered: the window's menu of tool bars does not list it.
    bar->toggleViewAction()->setVisible(false);
    return bar;
}

QToolBar *MakeEntryMemoriseToolBar(QWidget *label, QPushButton *&button)
{
    QWidget *panel = label->parentWidget();
    auto *bar = new QToolBar(QStringLiteral("Mémoriser"), panel);
    bar->setObjectName(QStringLiteral("TBToolbarButtonMemoriser"));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setContentsMargins(0, 0, 0, 0);
    button = new QPushButton(QStringLiteral("Mémoriser un opérateur"), bar);
    button->setObjectName(QStringLiteral("AOLButtonMemoriser"));
    button->setToolTip(QStringLiteral("Mémoriser l'opérateur  en cours"));
    bar->addWidget(button);
    bar->hide();
    // Only a box layout that holds the label directly can take the column. Otherwise at is -1 and
    // the bar stays hidden, outside a layout.
    auto *row = panel ? qobject_cast<QBoxLayout *>(panel->layout()) : nullptr;
    const int at = row ? row->indexOf(label) : -1;
    // The index was read before the label leaves the row, so the column lands in the same slot: in
    // a row of a, label, b it is 1 both times.
    if (at >= 0) {
        row->removeWidget(label);
        auto *column = new QVBoxLayout;
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addWidget(label);
        column->addWidget(bar);
        row->insertLayout(at, column);
    }
    return bar;
}

QString MenuText(const QString &text)
{
    QString t = text;
    return t.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QString PlainMenuCaption(const QString &caption)
{
    QString out;
    out.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // A pair yields one "&", and ++i steps over its second mark so that it is not read again
        // as a lone one. "&A && B" gives "A & B"; a "&" at the very end is dropped.
        if (caption[i] == QLatin1Char('&')) {
            if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&'))
                out += caption[++i];
            continue;
        }
        out += caption[i];
    }
    return out;
}

void LinkSubitems(QMenu *item, QMenu *templ, std::function<void(QMenu *item)> onPopup)
{
    if (!item || !templ)
        return;
    // With item as context the connection ends when item is destroyed. templ is captured as a bare
    // pointer and must outlive the last opening. onPopup has to run before templ->actions() is
    // read, or its changes would show one opening late. removeAction detaches the shared actions
    // without deleting them.
    QObject::connect(item, &QMenu::aboutToShow, item, [item, templ, onPopup] {
        if (onPopup)
            onPopup(item);
        // The template's current items replace those shown last time.
        for (QAction *a : item->actions())
            item->removeAction(a);
        item->addActions(templ->actions());
    });
}

QMenu *LinkSubitems(QMenu *parent, const QString &name, const QString &caption, QMenu *templ,
                    std::function<void(QMenu *item)> onPopup)
{
    auto *item = new QMenu(caption, parent);
    item->setObjectName(name);
    item->menuAction()->setObjectName(name);
    // Without a parent the menu is linked all the same, and the caller must place and delete it.
    if (parent)
        parent->addMenu(item);
    LinkSubitems(item, templ, std::move(onPopup));
    return item;
}

QMenu *MakeMenuTwin(QWidget *owner, QMenu *source, const QString &name, const QString &caption)
{
    auto *twin = new QMenu(caption, owner);
    twin->setObjectName(name);
    twin->menuAction()->setObjectName(name);
    twin->addActions(source->actions());
    // Items source gains or loses after this (its own opening may rebuild them) show too.
    LinkSubitems(twin, source, [source](QMenu *) { emit source->aboutToShow(); });
    QObject::connect(twin, &QMenu::aboutToHide, source, &QMenu::aboutToHide);
    return twin;
}

QMenu *AddToolBarMenuTwin(QWidget *owner, QToolBar *bar, QMenu *source, const QString &name, const QString &caption)
{
    QMenu *twin = MakeMenuTwin(owner, source, name, caption);
    bar->addAction(twin->menuAction());
    // The button exists only once addAction has run. By default it would open its menu after a
    // held press; InstantPopup opens it at once.
    if (auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(twin->menuAction())))
        button->setPopupMode(QToolButton::InstantPopup);
    return twin;
}

} // namespace jorvane
