/*
 * Lets the user browse folders with a drop-down of folders and a list of entries, and adds an item
 * list with label tips and a scroll box that keeps its keys. Combo and list hold raw pointers to
 * each other: a choice in the combo reaches the list through GoTo, and a move in the list comes
 * back through FollowList. A move replaces the list's folder, then Populate reads the disk,
 * filters, sorts and hands the entries to the model, which owns them. Paths given to SetPath pass
 * through ParseFolder, which throws EInvalidPath before anything has changed.
 */
#include "controls/pictures/shellbrowser.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <algorithm>

#include "common/program/dialogs.h"

namespace jorvane {

// The message is kept as UTF-8, so a handler has to turn what() back into a QString as UTF-8 to
// keep the accents.
EInvalidPath::EInvalidPath(const QString &message) : std::runtime_error(message.toStdString()) {}

QString InvalidPathMessage(const QString &path)
{
    return QStringLiteral("Erreur de définition du chemin : \"%1\"").arg(path);
}

QString RenameFailedMessage(const QString &name)
{
    return QStringLiteral("Le changement de nom en %1 a échoué").arg(name);
}

namespace {

// The folder a path names, absolute and clean; throws EInvalidPath otherwise. A relative
// path is taken from the home folder (the desktop of the platform's shell).
QString ParseFolder(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        throw EInvalidPath(InvalidPathMessage(text));
    QString path = trimmed;
    // Only "~" alone or before a slash means the home folder: "~/Images" keeps "/Images" after it.
    // A name such as "~old" is an ordinary relative path, looked up in the home folder.
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
        path = QDir::homePath() + path.mid(1);
    if (QDir::isRelativePath(path))
        path = QDir::home().absoluteFilePath(path);
    // ParentOf and IsUnder compare plain text, so they need the form cleanPath gives: no trailing
    // slash, no doubled slash and no "..".
    path = QDir::cleanPath(path);
    const QFileInfo info(path);
    if (!info.exists() || !info.isDir())
        throw EInvalidPath(InvalidPathMessage(text));
    return path;
}

// The parent of a clean absolute path ("" for the root).
QString ParentOf(const QString &path)
{
    if (path == QLatin1String("/") || path.isEmpty())
        return {};
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    // "/srv/data" gives "/srv"; "/srv" has its only slash at 0 and gives "/" instead of an empty
    // string, which would end the climb too early.
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

// Whether folder lies in (or is) root.
bool IsUnder(const QString &folder, const QString &root)
{
    // Needs its own case, because root plus a slash would be "//", which no clean path starts
    // with.
    if (root == QLatin1String("/"))
        return folder.startsWith(QLatin1Char('/'));
    // The added slash keeps "/srv/data2" from counting as part of "/srv/data".
    return folder == root || folder.startsWith(root + QLatin1Char('/'));
}

QIcon FolderIcon()
{
    return QApplication::style()->standardIcon(QStyle::SP_DirIcon);
}

QIcon FileIcon()
{
    return QApplication::style()->standardIcon(QStyle::SP_FileIcon);
}

constexpr int PathRole = Qt::UserRole + 1;
constexpr int LevelRole = Qt::UserRole + 2;

// Indents the items of the folder combo's drop-down list by their level.
class IndentDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        QStyleOptionViewItem o = option;
        // Only the left edge moves, 12 pixels a level: a folder at level 3 starts 36 pixels in and
        // its right edge stays put.
        o.rect.adjust(12 * index.data(LevelRole).toInt(), 0, 0, 0);
        QStyledItemDelegate::paint(painter, o, index);
    }
};

// The details of an entry in the details view: its size in kilobytes (rounded up, as file
// browsers show it; nothing for a folder) and the time it was last changed.
constexpr int SizeTextRole = Qt::UserRole + 3;
constexpr int DateTextRole = Qt::UserRole + 4;

QString SizeText(const QFileInfo &info)
{
    if (info.isDir())
        return {};
    // Adding 1023 before the division rounds up: 1 byte gives 1, 1024 give 1, 1025 give 2, and an
    // empty file stays at 0.
    const qint64 kilo = (info.size() + 1023) / 1024;
    return QLocale(QLocale::French).toString(kilo) + QStringLiteral(" Ko");
}

// In the details view the name takes the first column, the size and date the next ones.
class DetailsDelegate : public QStyledItemDelegate {
public:
    DetailsDelegate(TExtShellListView *list) : QStyledItemDelegate(list), m_list(list) {}
    static constexpr int NameWidth = 240, SizeWidth = 90, Gap = 16, DateWidth = 130;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        // The extra columns exist only in the details view; the other styles are painted as usual.
        if (m_list->ViewStyle() != vsReport) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem name = option;
        // The base class paints inside the name column only, so a long name is cut there and the
        // selection background does not reach the size and date.
        name.rect.setWidth(std::min(option.rect.width(), NameWidth));
        QStyledItemDelegate::paint(painter, name, index);
        painter->save();
        painter->setPen(option.palette.color(QPalette::Text));
        // Measured from the item's left edge, the size fills 240 to 330, right-aligned, and after
        // the gap the date runs from 346 to 476.
        const int x = option.rect.left() + NameWidth;
        painter->drawText(QRect(x, option.rect.top(), SizeWidth, option.rect.height()),
                          Qt::AlignRight | Qt::AlignVCenter, index.data(SizeTextRole).toString());
        painter->drawText(QRect(x + SizeWidth + Gap, option.rect.top(), DateWidth, option.rect.height()),
                          Qt::AlignLeft | Qt::AlignVCenter, index.data(DateTextRole).toString());
        painter->restore();
    }

private:
    TExtShellListView *m_list;
};

} // namespace

// ---- TMyShellFolder ----

TMyShellFolder::TMyShellFolder(const QString &absolutePath, TMyShellFolder *parent)
    : m_path(absolutePath), m_parent(parent)
{
}

// For callers that already know the kind of entry: IsFolder then answers without asking the disk.
TMyShellFolder::TMyShellFolder(const QString &absolutePath, TMyShellFolder *parent, bool isFolder)
    : m_path(absolutePath), m_parent(parent), m_isFolder(isFolder ? 1 : 0)
{
}

QString TMyShellFolder::DisplayName() const
{
    if (m_path == QLatin1String("/"))
        return m_path;
    // "/srv/data" gives "data". The root is handled above because nothing follows its slash, and
    // its name would be empty.
    return m_path.mid(m_path.lastIndexOf(QLatin1Char('/')) + 1);
}

bool TMyShellFolder::IsFolder() const
{
    // A negative value means not asked yet. The first call looks at the disk and the answer is
    // kept, so a later change of kind on disk goes unnoticed by this object.
    if (m_isFolder < 0)
        m_isFolder = QFileInfo(m_path).isDir() ? 1 : 0;
    return m_isFolder == 1;
}

int TMyShellFolder::Level() const
{
    // "/" holds one slash just as "/srv" does, so the root is set to 0 apart; "/srv" is then level
    // 1 and "/srv/data" level 2.
    if (m_path == QLatin1String("/"))
        return 0;
    return int(m_path.count(QLatin1Char('/')));
}

qint64 TMyShellFolder::Size() const
{
    return IsFolder() ? 0 : QFileInfo(m_path).size();
}

QIcon TMyShellFolder::Icon() const
{
    return IsFolder() ? FolderIcon() : FileIcon();
}

// ---- TMyShellComboBox ----

TMyShellComboBox::TMyShellComboBox(QWidget *parent) : QComboBox(parent)
{
    setItemDelegate(new IndentDelegate(this));
    setMaxVisibleItems(12);
    // Browsing the open list changes nothing; the chosen entry (on closing) or an arrow key
    // on the closed box makes the current index change, which navigates.
    connect(this, &QComboBox::currentIndexChanged, this, [this](int) {
        // Rebuild also changes the current index while it fills the box; the counter keeps those
        // changes from navigating.
        if (m_updating == 0)
            Change();
    });
    Rebuild(QDir::homePath());
}

TMyShellComboBox::~TMyShellComboBox()
{
    // The link is a raw pointer on both sides, so the list must forget this box before it is gone.
    // The list's destructor does the same in return.
    if (m_list && m_list->m_combo == this)
        m_list->m_combo = nullptr;
}

void TMyShellComboBox::SetRoot(const QString &root)
{
    // ParseFolder may throw, so it runs before the root or the items are touched.
    const QString folder = root == QLatin1String("/") ? root : ParseFolder(root);
    if (folder == m_root)
        return;
    m_root = folder;
    Rebuild(m_root);
    if (m_list)
        m_list->SetRoot(m_root);
}

QString TMyShellComboBox::Path() const
{
    const int i = currentIndex();
    return i < 0 ? QString() : itemData(i, PathRole).toString();
}

void TMyShellComboBox::SetPath(const QString &path)
{
    const QString folder = ParseFolder(path);
    Rebuild(folder);
    // The box already shows the folder, so the list is told that the move came from the combo and
    // does not call FollowList back. OnChange of the box is not called on this path.
    if (m_list && m_list->Path() != folder)
        m_list->GoTo(folder, true);
}

void TMyShellComboBox::SetShellListView(TExtShellListView *list)
{
    if (m_list == list)
        return;
    TExtShellListView *old = m_list;
    // Emptied before the old list is called, so that when it drops its side of the link it finds
    // nothing here left to undo.
    m_list = nullptr;
    if (old && old->m_combo == this)
        old->SetShellComboBox(nullptr);
    // Set before the list is called: SetShellComboBox calls this method again with the same list,
    // and the equality test at the top ends the exchange.
    m_list = list;
    if (list) {
        list->SetShellComboBox(this);
        // Comes after linking, so that if the list lies outside the root and has to move, the
        // combo follows it.
        list->SetRoot(m_root);
    }
}

QStringList TMyShellComboBox::ItemPaths() const
{
    QStringList paths;
    paths.reserve(count());
    for (int i = 0; i < count(); ++i)
        paths << itemData(i, PathRole).toString();
    return paths;
}

void TMyShellComboBox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter counts as a double click, and the base class still gets the key afterwards.
        if (OnDblClick)
            OnDblClick(this);
    }
    QComboBox::keyPressEvent(event);
}

void TMyShellComboBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    QComboBox::mouseDoubleClickEvent(event);
    if (OnDblClick)
        OnDblClick(this);
}

void TMyShellComboBox::Change()
{
    if (m_updating > 0 || m_navigating)
        return;
    // While the list moves, its OnChange may run code that reaches this box again; the flag makes
    // Change and FollowList return at once.
    m_navigating = true;
    const QString folder = Path();
    if (m_list && !folder.isEmpty() && m_list->Path() != folder)
        m_list->GoTo(folder, true);
    m_navigating = false;
    // Called after the flag is down, and also when no list is linked or the list was already in
    // the folder.
    if (OnChange)
        OnChange(this);
}

void TMyShellComboBox::FollowList(const QString &path)
{
    // Ignored while the box itself leads the move, and when it already shows the folder. Otherwise
    // Rebuild moves the box without calling OnChange.
    if (m_navigating || path.isEmpty() || path == Path())
        return;
    Rebuild(path);
}

// Fills the box for one folder. With root "/srv" and path "/srv/data/old", the chain is "/srv",
// "/srv/data", "/srv/data/old"; the items are "/srv", then its sub-folders, with "old" put in
// right after "data" and selected.
void TMyShellComboBox::Rebuild(const QString &path)
{
    // clear, addItem and setCurrentIndex can all signal a new current index. The counter must be
    // back to its former value on leaving, or the box would stop navigating.
    ++m_updating;
    clear();
    auto add = [this](const QString &folder) {
        const TMyShellFolder f(folder);
        addItem(FolderIcon(), f.DisplayName());
        const int i = count() - 1;
        setItemData(i, folder, PathRole);
        setItemData(i, f.Level(), LevelRole);
        setItemData(i, folder, Qt::ToolTipRole);
    };
    // The chain from the root (or from "/" for a folder outside it) down to the folder.
    const QString top = IsUnder(path, m_root) ? m_root : QStringLiteral("/");
    QStringList chain;
    // Climbs from the folder and prepends, so chain.at(0) is the top. ParentOf gives an empty
    // string above "/", which ends the loop at the latest.
    for (QString p = path; !p.isEmpty(); p = ParentOf(p)) {
        chain.prepend(p);
        if (p == top)
            break;
    }
    add(top);
    // Under a root other than "/", its sub-folders are offered too, with the chain inserted
    // after the one it goes through.
    QStringList subFolders;
    if (top != QLatin1String("/")) {
        const QDir dir(top);
        const QStringList names = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
        for (const QString &name : names)
            subFolders << dir.absoluteFilePath(name);
    }
    // The step right below the top, the one expected among the sub-folders; empty when the path is
    // the top itself.
    const QString through = chain.size() > 1 ? chain.at(1) : QString();
    int selected = 0;
    auto addChain = [&] {
        for (int i = 1; i < chain.size(); ++i) {
            if (i > 1 || !subFolders.contains(chain.at(i)))
                add(chain.at(i));
        }
        selected = count() - 1;
    };
    if (subFolders.isEmpty()) {
        addChain();
    } else {
        bool placed = false;
        for (const QString &sub : subFolders) {
            add(sub);
            if (sub == through) {
                selected = count() - 1;
                // Starts at 2 because item 0 is the top and item 1 is the sub-folder just added.
                for (int i = 2; i < chain.size(); ++i)
                    add(chain.at(i));
                if (chain.size() > 2)
                    selected = count() - 1;
                placed = true;
            }
        }
        // The sub-folder on the way may not be listed, a hidden one for example, since entryList
        // was not asked for those. The chain then goes at the end.
        if (!placed)
            addChain();
    }
    // For the top itself addChain has nothing to add but still points at the last item, so the
    // selection is put back on the first.
    if (chain.size() <= 1)
        selected = 0;
    setCurrentIndex(selected);
    --m_updating;
}

// ---- TShellEntriesModel ----

TShellEntriesModel::TShellEntriesModel(QObject *parent) : QAbstractListModel(parent) {}

int TShellEntriesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant TShellEntriesModel::data(const QModelIndex &index, int role) const
{
    // Entry checks the row, so an invalid index, whose row is -1, falls out here as null.
    TMyShellFolder *entry = Entry(index.row());
    if (!entry || index.column() != 0)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return entry->DisplayName();
    case Qt::DecorationRole:
        return entry->Icon();
    case Qt::ToolTipRole:
        return entry->PathName();
    case SizeTextRole:
        // Size and date are read from the disk on each request, so a repaint shows their current
        // values without refilling the model.
        return SizeText(QFileInfo(entry->PathName()));
    case DateTextRole:
        return QLocale(QLocale::French)
            .toString(QFileInfo(entry->PathName()).lastModified(), QStringLiteral("dd/MM/yyyy HH:mm"));
    default:
        return {};
    }
}

Qt::ItemFlags TShellEntriesModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractListModel::flags(index);
    if (Editable && index.isValid())
        f |= Qt::ItemIsEditable;
    return f;
}

bool TShellEntriesModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !Entry(index.row()) || !OnRename)
        return false;
    // No dataChanged is sent here: a successful RenameEntry calls Replace, which sends it. On
    // false the old name stays.
    return OnRename(index.row(), value.toString());
}

// Frees the previous entries, so pointers obtained from Entry, Folders or SelectedFolder must not
// be kept across a reset.
void TShellEntriesModel::Reset(std::vector<std::unique_ptr<TMyShellFolder>> entries)
{
    beginResetModel();
    m_entries = std::move(entries);
    endResetModel();
}

TMyShellFolder *TShellEntriesModel::Entry(int i) const
{
    return i >= 0 && i < int(m_entries.size()) ? m_entries[size_t(i)].get() : nullptr;
}

void TShellEntriesModel::Replace(int i, std::unique_ptr<TMyShellFolder> entry)
{
    if (i < 0 || i >= int(m_entries.size()))
        return;
    // The old entry is destroyed here. The new one keeps its row, so a renamed entry moves to its
    // sorted place only when the list is next filled.
    m_entries[size_t(i)] = std::move(entry);
    emit dataChanged(index(i), index(i));
}

// ---- TExtShellListView ----

TExtShellListView::TExtShellListView(QWidget *parent) : QListView(parent)
{
    m_model = new TShellEntriesModel(this);
    m_model->OnRename = [this](int row, const QString &name) {
        QString error;
        if (RenameEntry(row, name, &error))
            return true;
        // RenameEntry leaves the error empty when the row does not exist, and then nothing is
        // shown.
        if (!error.isEmpty())
            dialogs().ShowMessage(error, ApplicationTitle());
        return false;
    };
    setModel(m_model);
    setItemDelegate(new DetailsDelegate(this));
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(false);
    setUniformItemSizes(true);
    SetViewStyle(vsReport);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (OnSelectItem)
            OnSelectItem(this);
    });
    connect(this, &QAbstractItemView::activated, this, [this](const QModelIndex &index) {
        Open(index.row());
    });
    // Set directly instead of through GoTo, as no combo is linked yet; Populate needs it to find
    // the entries.
    m_folder = std::make_unique<TMyShellFolder>(QDir::homePath());
    Populate();
}

TExtShellListView::~TExtShellListView()
{
    if (m_combo && m_combo->m_list == this)
        m_combo->m_list = nullptr;
}

QString TExtShellListView::Path() const
{
    return m_folder ? m_folder->PathName() : QString();
}

void TExtShellListView::SetPath(const QString &path)
{
    GoTo(ParseFolder(path), false);
}

void TExtShellListView::SetRoot(const QString &root)
{
    const QString folder = root == QLatin1String("/") ? root : ParseFolder(root);
    if (folder == m_root)
        return;
    m_root = folder;
    // A new root moves the view only when the current folder lies outside it.
    if (!IsUnder(Path(), m_root))
        GoTo(m_root, false);
}

void TExtShellListView::SetMask(const QString &mask)
{
    m_extensions.clear();
    if (mask.isEmpty()) {
        m_mask.clear();
        m_allFiles = true;
        return;
    }
    QString cleaned;
    cleaned.reserve(mask.size());
    // Drops spaces, no-break spaces (160) and line breaks, so "*.BMP; *.Jpg" becomes "*.bmp;*.jpg"
    // after the change to lower case.
    for (const QChar c : mask)
        if (c != QLatin1Char(' ') && c.unicode() != 160 && c != QLatin1Char('\n') &&
            c != QLatin1Char('\r'))
            cleaned += c;
    m_mask = cleaned.toLower();
    const QStringList patterns = m_mask.split(QLatin1Char(';'));
    // A mask that names no extension at all ("*") lists every file, as ".*" does; an empty
    // pattern beside named extensions ("*.bmp;") adds the files without extension.
    bool all = false, named = false;
    for (const QString &pattern : patterns) {
        // Only the part from the last dot counts: "photo*.bmp" filters like "*.bmp", and
        // "*.tar.gz" comes down to ".gz".
        const int dot = pattern.lastIndexOf(QLatin1Char('.'));
        const QString ext = dot < 0 ? QString() : pattern.mid(dot);
        if (ext == QLatin1String(".*"))
            all = true;
        if (!ext.isEmpty())
            named = true;
        m_extensions << ext;
    }
    if (all || !named)
        m_extensions.clear();
    m_allFiles = m_extensions.isEmpty();
    Populate();
}

bool TExtShellListView::AcceptEntry(const QString &, const QString &name, bool isFolder) const
{
    if (m_allFiles)
        return true;
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString ext = dot < 0 ? QString() : name.mid(dot).toLower();
    // Folders pass whatever the mask, except those ending in ".zip", which are tested like files:
    // under "*.bmp" a folder "a.zip" is left out.
    if (isFolder && ext != QLatin1String(".zip"))
        return true;
    // A name without a dot has an empty extension and passes only if the mask held an empty
    // pattern. A name like ".profile" counts wholly as an extension.
    return m_extensions.contains(ext);
}

void TExtShellListView::Populate()
{
    std::vector<std::unique_ptr<TMyShellFolder>> entries;
    if (!m_folder) {
        m_model->Reset(std::move(entries));
        return;
    }
    // Override cursors stack, so each one set needs its restore: a return added between here and
    // restoreOverrideCursor would leave the wait cursor on.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const QString folder = m_folder->PathName();
    const QDir dir(folder);
    QDir::Filters filters = QDir::NoDotAndDotDot;
    if (ObjectTypes & otFolders)
        filters |= QDir::Dirs;
    if (ObjectTypes & otNonFolders)
        filters |= QDir::Files | QDir::System;
    if (ObjectTypes & otHidden)
        filters |= QDir::Hidden;
    // An unreadable folder gives an empty list.
    const QFileInfoList infos = dir.isReadable() ? dir.entryInfoList(filters, QDir::NoSort)
                                                 : QFileInfoList();
    entries.reserve(size_t(infos.size()));
    for (const QFileInfo &info : infos) {
        // The kind is already known from the listing and is passed on, which spares the sort below
        // a disk query for each comparison.
        auto entry = std::make_unique<TMyShellFolder>(info.absoluteFilePath(), m_folder.get(), info.isDir());
        // The owner is asked before the mask is applied, so it also sees entries that the mask
        // then drops.
        bool keep = !OnAddFolder || OnAddFolder(this, entry.get());
        if (keep)
            keep = AcceptEntry(folder, info.fileName(), info.isDir());
        if (keep)
            entries.push_back(std::move(entry));
    }
    if (Sorted) {
        // Folders first, then by name without regard to case (case breaks ties).
        std::stable_sort(entries.begin(), entries.end(),
                         [](const std::unique_ptr<TMyShellFolder> &a,
                            const std::unique_ptr<TMyShellFolder> &b) {
                             const bool fa = a->IsFolder(), fb = b->IsFolder();
                             if (fa != fb)
                                 return fa;
                             const QString na = a->DisplayName(), nb = b->DisplayName();
                             const int c = QString::compare(na, nb, Qt::CaseInsensitive);
                             return c != 0 ? c < 0 : na < nb;
                         });
    }
    m_model->Reset(std::move(entries));
    QGuiApplication::restoreOverrideCursor();
    // Called once the model is filled, so a handler can read the new entries. Refresh leads here
    // too, not just a change of folder.
    if (OnChange)
        OnChange(this);
}

void TExtShellListView::SetReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    // The flag and the triggers work together: the triggers say which gestures start an edit, the
    // model's flag whether an item accepts one.
    m_model->Editable = !readOnly;
    setEditTriggers(readOnly ? QAbstractItemView::NoEditTriggers
                             : QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
}

void ApplyViewStyle(QListView &view, TViewStyle style)
{
    const int side = style == vsIcon ? 32 : 16;
    view.setIconSize(QSize(side, side));
    switch (style) {
    case vsIcon:
        view.setViewMode(QListView::IconMode);
        view.setFlow(QListView::LeftToRight);
        view.setWrapping(true);
        view.setGridSize(QSize(96, 72));
        view.setWordWrap(true);
        break;
    case vsSmallIcon:
        // In rows, each name as wide as it is (a grid cut the longer ones).
        view.setViewMode(QListView::ListMode);
        view.setFlow(QListView::LeftToRight);
        view.setWrapping(true);
        // An empty size switches the grid off; otherwise the 96 by 72 cells of icon mode would
        // remain after a change of style.
        view.setGridSize(QSize());
        break;
    case vsList:
        view.setViewMode(QListView::ListMode);
        view.setFlow(QListView::TopToBottom);
        view.setWrapping(true);
        view.setGridSize(QSize());
        break;
    case vsReport:
        view.setViewMode(QListView::ListMode);
        view.setFlow(QListView::TopToBottom);
        view.setWrapping(false);
        view.setGridSize(QSize());
        break;
    }
    // Comes after setViewMode, because icon mode by default lets the user move the items about.
    view.setMovement(QListView::Static);
    view.setResizeMode(QListView::Adjust);
}

void TExtShellListView::SetViewStyle(TViewStyle style)
{
    m_viewStyle = style;
    ApplyViewStyle(*this, style);
}

void TExtShellListView::SetShellComboBox(TMyShellComboBox *combo)
{
    if (m_combo == combo)
        return;
    TMyShellComboBox *old = m_combo;
    // Mirrors SetShellListView of the combo: own pointer emptied first, the old partner released,
    // then the new pointer set before the partner is called, so the mutual calls end at the
    // equality test.
    m_combo = nullptr;
    if (old && old->m_list == this)
        old->SetShellListView(nullptr);
    m_combo = combo;
    if (combo) {
        combo->SetShellListView(this);
        // A newly linked box is brought to the folder the list is in.
        combo->FollowList(Path());
    }
}

int TExtShellListView::Count() const
{
    return m_model->rowCount();
}

TMyShellFolder *TExtShellListView::Folders(int index) const
{
    return m_model->Entry(index);
}

TMyShellFolder *TExtShellListView::SelectedFolder() const
{
    const QModelIndex current = currentIndex();
    // The current entry counts only while it is selected. If it was deselected with Ctrl and rows
    // 5 and 2 remain, the topmost one, row 2, is returned.
    if (current.isValid() && selectionModel()->isSelected(current))
        return m_model->Entry(current.row());
    const QModelIndexList rows = selectionModel()->selectedIndexes();
    if (rows.isEmpty())
        return nullptr;
    int first = rows.first().row();
    for (const QModelIndex &i : rows)
        first = std::min(first, i.row());
    return m_model->Entry(first);
}

void TExtShellListView::Back()
{
    const QString parent = ParentOf(Path());
    // At "/" ParentOf gives an empty string and the view stays where it is.
    if (!parent.isEmpty())
        GoTo(parent, false);
}

void TExtShellListView::Refresh()
{
    Populate();
}

void TExtShellListView::SelectAll()
{
    selectAll();
}

int TExtShellListView::SelCount() const
{
    // The model has a single column, so the number of selected indexes is the number of selected
    // rows.
    return int(selectionModel()->selectedIndexes().size());
}

bool TExtShellListView::Selected(int index) const
{
    return selectionModel()->isSelected(m_model->index(index));
}

void TExtShellListView::SetSelected(int index, bool selected)
{
    if (!m_model->Entry(index))
        return;
    // Select and Deselect carry no Clear flag, so the other rows keep their state.
    selectionModel()->select(m_model->index(index),
                             selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}

bool TExtShellListView::RenameEntry(int index, const QString &newName, QString *error)
{
    TMyShellFolder *entry = m_model->Entry(index);
    // The one failure that sets no error text; a refused or failed rename does set it.
    if (!entry)
        return false;
    // An unchanged name counts as success without touching the disk; otherwise the existence test
    // below would refuse it.
    if (newName == entry->DisplayName())
        return true;
    const QString target = QDir(Path()).absoluteFilePath(newName);
    // A name must stay in its folder and not replace another entry.
    const bool valid = !newName.isEmpty() && !newName.contains(QLatin1Char('/')) &&
                       newName != QLatin1String(".") && newName != QLatin1String("..") &&
                       !QFileInfo::exists(target);
    if (!valid || !QFile::rename(entry->PathName(), target)) {
        if (error)
            *error = RenameFailedMessage(newName);
        return false;
    }
    // entry is freed by this call and must not be used after it. The new object works out for
    // itself whether it is a folder.
    m_model->Replace(index, std::make_unique<TMyShellFolder>(target, m_folder.get()));
    if (OnChange)
        OnChange(this);
    return true;
}

void TExtShellListView::mousePressEvent(QMouseEvent *event)
{
    // The view handles the press first, so the handler finds the selection already updated.
    QListView::mousePressEvent(event);
    if (OnMouseDown)
        OnMouseDown(this, event);
}

void TExtShellListView::mouseMoveEvent(QMouseEvent *event)
{
    // Selecting by dragging the rubber band is the view's; dragging entries is the owner's.
    QListView::mouseMoveEvent(event);
    if (OnMouseMove)
        OnMouseMove(this, event);
}

void TExtShellListView::mouseReleaseEvent(QMouseEvent *event)
{
    QListView::mouseReleaseEvent(event);
    if (OnMouseUp)
        OnMouseUp(this, event);
}

void TExtShellListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    QListView::mouseDoubleClickEvent(event);
}

void TExtShellListView::keyPressEvent(QKeyEvent *event)
{
    // Unlike the mouse handlers, this one runs before the view acts on the key.
    if (OnKeyDown)
        OnKeyDown(this, event);
    // In the name editor Backspace deletes a character, so it goes up a folder only when no edit
    // is open.
    if (AutoNavigate && event->key() == Qt::Key_Backspace &&
        state() != QAbstractItemView::EditingState) {
        Back();
        return;
    }
    QListView::keyPressEvent(event);
}

void TExtShellListView::keyReleaseEvent(QKeyEvent *event)
{
    QListView::keyReleaseEvent(event);
    if (OnKeyUp)
        OnKeyUp(this, event);
}

void TExtShellListView::Open(int index)
{
    TMyShellFolder *entry = m_model->Entry(index);
    if (!AutoNavigate || !entry || !entry->IsFolder())
        return;
    GoTo(entry->PathName(), false);
}

// Moves the view to a folder without checking it: SetPath and SetRoot have parsed theirs
// beforehand. fromCombo is true when the combo started the move and already shows the folder.
void TExtShellListView::GoTo(const QString &folder, bool fromCombo)
{
    m_model->Reset({}); // the entries point to the folder they are in
    m_folder = std::make_unique<TMyShellFolder>(folder, nullptr, true);
    // Done before Populate, so that when OnChange is called the linked box already shows the new
    // folder.
    if (!fromCombo && m_combo)
        m_combo->FollowList(folder);
    Populate();
    scrollToTop();
}

// ---- TMyListView ----

QWidget *VisibleToolTip()
{
    // The tip window is a private class of Qt with no public access, so it is looked for by class
    // name among the top-level windows.
    const QWidgetList tops = QApplication::topLevelWidgets();
    for (QWidget *w : tops)
        if (w->isVisible() && w->inherits("QTipLabel"))
            return w;
    return nullptr;
}

TMyListView::TMyListView(QWidget *parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(false);
    SetViewStyle(vsSmallIcon);
}

void TMyListView::SetViewStyle(TViewStyle style)
{
    m_viewStyle = style;
    ApplyViewStyle(*this, style);
}

QRect TMyListView::LabelRect(QListWidgetItem *item) const
{
    if (!item)
        return {};
    const QModelIndex index = indexFromItem(item);
    // Describes the item to the style much as a delegate would, then asks where the text goes, so
    // the result follows the current style and view mode.
    QStyleOptionViewItem option;
    const_cast<TMyListView *>(this)->initViewItemOption(&option);
    option.rect = visualRect(index);
    option.index = index;
    option.text = item->text();
    option.icon = item->icon();
    option.features |= QStyleOptionViewItem::HasDisplay;
    // Without this feature the style would leave no room for the icon and the label would start
    // too far left.
    if (!item->icon().isNull())
        option.features |= QStyleOptionViewItem::HasDecoration;
    if (viewMode() == QListView::IconMode)
        option.features |= QStyleOptionViewItem::WrapText;
    const QRect label = style()->subElementRect(QStyle::SE_ItemViewItemText, &option, this);
    // A style that gives no usable text area makes the whole item count as the label.
    return label.isValid() ? label.intersected(option.rect) : option.rect;
}

bool TMyListView::InfoTipAt(const QPoint &viewportPos, QString &text, QPoint &screenPos,
                            int &maxWidth, QRect &screenItemRect)
{
    QListWidgetItem *item = itemAt(viewportPos);
    if (!item)
        return false;
    // The item's own text is the starting value; OnInfoTip receives it along with the item.
    text = item->text();
    if (OnInfoTip)
        OnInfoTip(this, item, text);
    const QRect label = LabelRect(item);
    screenPos = viewport()->mapToGlobal(label.topLeft());
    maxWidth = label.width();
    const QRect bounds = visualRect(indexFromItem(item));
    screenItemRect = QRect(viewport()->mapToGlobal(bounds.topLeft()), bounds.size());
    return true;
}

bool TMyListView::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        // Returning true swallows the event, so the item's ordinary tip does not appear either.
        if (!ShowHint)
            return true;
        if (OnInfoTip) {
            auto *help = static_cast<QHelpEvent *>(event);
            QString text;
            QPoint pos;
            int maxWidth = 0;
            QRect screenRect;
            if (InfoTipAt(help->pos(), text, pos, maxWidth, screenRect)) {
                // The tip stays while the mouse stays on the item.
                const QRect itemRect(viewport()->mapFromGlobal(screenRect.topLeft()), screenRect.size());
                // showText takes the position in screen coordinates but the rectangle in the
                // viewport's, which is why the item's rectangle was mapped back.
                QToolTip::showText(pos, text, viewport(), itemRect);
                // Qt puts tips below the cursor: this one goes over the label itself.
                if (QWidget *tip = VisibleToolTip())
                    tip->move(pos);
            }
            // Reached also when the mouse is over no item: with OnInfoTip set, the base class does
            // not get the event.
            return true;
        }
    }
    return QListWidget::viewportEvent(event);
}

// ---- TMyScrollBox ----

TMyScrollBox::TMyScrollBox(QWidget *parent) : QScrollArea(parent)
{
    // Takes the focus by click and by Tab; without it the box would not receive the keys it
    // reports.
    setFocusPolicy(Qt::StrongFocus);
}

bool TMyScrollBox::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // The key comes to the box as a key press instead of running a shortcut.
        event->accept();
        return true;
    case QEvent::KeyPress:
        // Tab and Backtab included: no focus move.
        keyPressEvent(static_cast<QKeyEvent *>(event));
        return true;
    case QEvent::KeyRelease:
        keyReleaseEvent(static_cast<QKeyEvent *>(event));
        return true;
    default:
        return QScrollArea::event(event);
    }
}

bool TMyScrollBox::focusNextPrevChild(bool next)
{
    return QScrollArea::focusNextPrevChild(next);
}

// The base class is not called, so arrows and page keys do not scroll the box by themselves; that
// is up to the handlers.
void TMyScrollBox::keyPressEvent(QKeyEvent *event)
{
    int key = event->key();
    if (OnKeyDown)
        OnKeyDown(this, key, event->modifiers());
    const QString text = event->text();
    // OnKeyPress follows only if key is not 0 after OnKeyDown and the key carries text, so arrows
    // and function keys stop at OnKeyDown. Only the first character is passed.
    if (key != 0 && OnKeyPress && !text.isEmpty()) {
        QChar c = text.at(0);
        OnKeyPress(this, c);
    }
    event->accept();
}

void TMyScrollBox::keyReleaseEvent(QKeyEvent *event)
{
    int key = event->key();
    if (OnKeyUp)
        OnKeyUp(this, key, event->modifiers());
    // An accepted event does not go on to the parent widget.
    event->accept();
}

} // namespace jorvane
