#pragma once
// A list of recently used files (documents, operator files, pictures): the newest first, no
// name twice, at most a given count, kept between runs by its owner's storage; and the places
// where a menu shows it, inline, as "&1 <path>", "&2 <path>"...
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>

class QAction;
class QMenu;

namespace jorvane {

class TRecentFileList : public QObject {
    Q_OBJECT
public:
    // Where the list is kept between runs: Load gives at most maxCount names, Save writes them.
    struct Storage {
        std::function<QStringList(int maxCount)> Load;
        std::function<bool(const QStringList &names)> Save;
    };

    TRecentFileList(const QString &name, int maxCount, Storage storage, QObject *parent = nullptr);

    const QStringList &Items() const { return items_; }
    bool IsEmpty() const { return items_.isEmpty(); }
    int MaxCount() const { return maxCount_; }
    // A smaller maximum drops the oldest names at once (a negative one counts as 0).
    void SetMaxCount(int maxCount);

    // Replaces the names by the stored ones (empty and repeated names skipped).
    void Load();
    // Puts the name first (moved there when it is already listed), drops what passes the
    // maximum, and stores the list.
    void Add(const QString &fileName);
    // Takes the name out (when listed) and stores the list.
    void Remove(const QString &fileName);

    // The menu caption of the name at position index (0-based): "&1 <name>", "&" doubled in the
    // name so that it shows as it is.
    static QString ItemCaption(int index, const QString &fileName);

signals:
    // A name was chosen in one of the menus showing the list.
    void Clicked(const QString &fileName);
    void Changed();

private:
    void changed();
    QStringList items_;
    int maxCount_ = 0;
    Storage storage_;
};

// One place of a menu showing a list: its files come inline at the place of the item, which is
// a hidden marker action (object name: the item's name). Each change of the list rebuilds them.
class TRecentFileListItem : public QObject {
    Q_OBJECT
public:
    TRecentFileListItem(TRecentFileList *list, QMenu *menu, const QString &name);

    TRecentFileList *List() const { return list_; }
    QMenu *Menu() const { return menu_; }
    // The files' actions in menu order.
    const QList<QAction *> &Actions() const { return actions_; }

    bool IsVisible() const { return visible_; }
    void SetVisible(bool visible);
    // Text only: no picture beside the files.
    void SetTextOnly(bool textOnly);
    void Refresh();

private:
    QPointer<TRecentFileList> list_;
    QMenu *menu_ = nullptr;
    QAction *marker_ = nullptr;
    QList<QAction *> actions_;
    bool visible_ = true;
    bool textOnly_ = false;
};

// The item (a "Rech&arger" submenu) is offered while the list holds a file, and follows its
// changes; with no list it stays off.
void EnableWhileListed(QAction *item, TRecentFileList *list);

// The standard tool bar of the window ("TBToolbarStandard" or "TBToolbarStandardFGraphiques")
// shows "&Ouvrir/réouvrir" (TBSubmenuItemMRU2) in place of "&Ouvrir..." (TBItemOpen2), once a
// recent list holds a file.
void ShowRecentFilesButton(QWidget *window);

} // namespace jorvane
