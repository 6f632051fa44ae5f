/*
 * Keeps a bounded list of file names, newest first, and mirrors it as menu items. Changes go
 * through TRecentFileList, which saves them by its storage callbacks and emits Changed; each
 * TRecentFileListItem then rebuilds its actions from the list. A click travels back as the list's
 * Clicked signal with the file name. The constructor does not read the storage, so the list is
 * empty until Load or Add is called.
 */
#include "controls/widgets/recentfilelist.h"

#include <QToolBar>

#include <QAction>
#include <QMenu>
#include <QSet>

#include "platform/shareditems.h"

namespace jorvane {

TRecentFileList::TRecentFileList(const QString &name, int maxCount, Storage storage, QObject *parent)
    : QObject(parent), maxCount_(qMax(0, maxCount)), storage_(std::move(storage))
{
    setObjectName(name);
}

// A lower limit drops the oldest names and saves at once. A higher one only makes room: names
// dropped before do not come back.
void TRecentFileList::SetMaxCount(int maxCount)
{
    maxCount_ = qMax(0, maxCount);
    if (items_.size() > maxCount_) {
        items_.resize(maxCount_);
        changed();
    }
}

// Skips empty and repeated names, keeping the first of each, and stops adding at the limit. It
// emits Changed directly instead of calling changed(), so reading does not write the storage back.
void TRecentFileList::Load()
{
    items_.clear();
    if (storage_.Load) {
        QSet<QString> seen;
        for (const QString &name : storage_.Load(maxCount_)) {
            if (name.isEmpty() || seen.contains(name) || items_.size() >= maxCount_)
                continue;
            seen.insert(name);
            items_.append(name);
        }
    }
    emit Changed();
}

void TRecentFileList::Add(const QString &fileName)
{
    if (fileName.isEmpty())
        return;
    // Removing first moves a known name to the front instead of doubling it. With a limit of 3,
    // adding b to a, b, c gives b, a, c, and adding d to a, b, c gives d, a, b. Names are compared
    // exactly, including case.
    items_.removeAll(fileName);
    items_.prepend(fileName);
    if (items_.size() > maxCount_)
        items_.resize(maxCount_);
    changed();
}

void TRecentFileList::Remove(const QString &fileName)
{
    if (items_.removeAll(fileName) > 0)
        changed();
}

void TRecentFileList::changed()
{
    if (storage_.Save)
        storage_.Save(items_);
    emit Changed();
}

// Index 0 with "a&b.txt" gives "&1 a&&b.txt": the digit becomes the access key and the doubled
// sign shows as a plain &. From index 9 on the access key is the first digit of the number, so it
// repeats.
QString TRecentFileList::ItemCaption(int index, const QString &fileName)
{
    QString shown = fileName;
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return QLatin1Char('&') + QString::number(index + 1) + QLatin1Char(' ') + shown;
}

TRecentFileListItem::TRecentFileListItem(TRecentFileList *list, QMenu *menu, const QString &name)
    : QObject(menu), list_(list), menu_(menu)
{
    setObjectName(name);
    // An invisible action that holds the place of the list in the menu. Refresh inserts before it,
    // so the names stay there when other items are added around them.
    marker_ = new QAction(menu);
    marker_->setObjectName(name);
    marker_->setVisible(false);
    menu->addAction(marker_);
    connect(list, &TRecentFileList::Changed, this, &TRecentFileListItem::Refresh);
    Refresh();
}

void TRecentFileListItem::SetVisible(bool visible)
{
    visible_ = visible;
    for (QAction *a : actions_)
        a->setVisible(visible);
}

void TRecentFileListItem::SetTextOnly(bool textOnly)
{
    textOnly_ = textOnly;
    for (QAction *a : actions_)
        a->setIconVisibleInMenu(!textOnly);
}

void TRecentFileListItem::Refresh()
{
    // The list may change from the click of one of these actions: they go once it is done.
    for (QAction *a : std::as_const(actions_)) {
        menu_->removeAction(a);
        a->deleteLater();
    }
    actions_.clear();
    if (!list_)
        return;
    const QStringList &names = list_->Items();
    for (int i = 0; i < names.size(); ++i) {
        auto *a = new QAction(TRecentFileList::ItemCaption(i, names[i]), menu_);
        a->setData(names[i]);
        a->setVisible(visible_);
        a->setIconVisibleInMenu(!textOnly_);
        // Copied for the lambda, because the list may have changed by the time the action is
        // clicked.
        const QString name = names[i];
        QPointer<TRecentFileList> list = list_;
        connect(a, &QAction::triggered, list_, [list, name] {
            if (list)
                emit list->Clicked(name);
        });
        // Inserting each action just before the marker keeps the order of the list.
        menu_->insertAction(marker_, a);
        actions_.append(a);
    }
}

void EnableWhileListed(QAction *item, TRecentFileList *list)
{
    if (!item)
        return;
    SetItemEnabled(item, list && !list->IsEmpty());
    // With item as the context the connection ends when the item is destroyed, and a destroyed
    // list emits nothing more, so the lambda does not outlive either pointer.
    if (list)
        QObject::connect(list, &TRecentFileList::Changed, item, [item, list] { SetItemEnabled(item, !list->IsEmpty()); });
}

void ShowRecentFilesButton(QWidget *window)
{
    if (!window)
        return;
    auto *bar = window->findChild<QToolBar *>(QStringLiteral("TBToolbarStandard"));
    if (!bar)
        bar = window->findChild<QToolBar *>(QStringLiteral("TBToolbarStandardFGraphiques"));
    if (!bar)
        return;
    QAction *open = nullptr, *recent = nullptr;
    for (QAction *a : bar->actions()) {
        if (a->objectName() == QLatin1String("TBItemOpen2"))
            open = a;
        else if (a->objectName() == QLatin1String("TBSubmenuItemMRU2"))
            recent = a;
    }
    // Without both items nothing changes, so the open button is not hidden with no replacement.
    if (!open || !recent)
        return;
    // Moves the item in front of the open button only while it is hidden; a repeated call leaves
    // its place alone.
    if (!recent->isVisible()) {
        bar->removeAction(recent);
        bar->insertAction(open, recent);
    }
    recent->setVisible(true);
    open->setVisible(false);
}

} // namespace jorvane
