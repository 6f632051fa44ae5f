#pragma once
// Browsing the file system for pictures: a combo box of the chain of folders leading to the
// current one, a list of the current folder's entries that shows folders and only the files
// whose extension is in a mask, a list view whose info tips sit on the hovered item's label,
// and a scroll box whose own key handlers receive the arrow keys and Tab.
#include <QAbstractListModel>
#include <QComboBox>
#include <QIcon>
#include <QListView>
#include <QListWidget>
#include <QScrollArea>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace jorvane {

// A path that names no folder, written to Path of the combo box or of the list.
class EInvalidPath : public std::runtime_error {
public:
    explicit EInvalidPath(const QString &message);
    QString Message() const { return QString::fromStdString(what()); }
};

// "Erreur de définition du chemin : "<path>""
QString InvalidPathMessage(const QString &path);
// "Le changement de nom en <name> a échoué"
QString RenameFailedMessage(const QString &name);

// One entry of a folder: a file or a folder of the file system.
class TMyShellFolder {
public:
    TMyShellFolder(const QString &absolutePath, TMyShellFolder *parent = nullptr);
    // An entry whose kind the enumeration already knows.
    TMyShellFolder(const QString &absolutePath, TMyShellFolder *parent, bool isFolder);

    QString PathName() const { return m_path; } // absolute path, "/" for the root
    QString DisplayName() const;                // the name in its folder ("/" for the root)
    bool IsFolder() const;
    TMyShellFolder *Parent() const { return m_parent; }
    int Level() const;                          // number of ancestors up to "/"
    qint64 Size() const;
    QIcon Icon() const;

private:
    QString m_path;
    TMyShellFolder *m_parent = nullptr;
    mutable int m_isFolder = -1;
};

// What a list shows.
enum TShellObjectType { otFolders = 1, otNonFolders = 2, otHidden = 4 };
using TShellObjectTypes = int;

// The four presentations of a list view.
enum TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };
// Large icons (32 pixels) in a grid, small icons in rows, a list in columns, or one entry a line.
void ApplyViewStyle(QListView &view, TViewStyle style);

class TExtShellListView;

// The combo box of the folder chain. Moving through its open drop-down list navigates
// nothing; closing it on an entry navigates once; the arrow keys on the closed box navigate
// at each step without rebuilding the chain. Return runs OnDblClick.
class TMyShellComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TMyShellComboBox(QWidget *parent = nullptr);
    ~TMyShellComboBox() override;

    // The root of the chain: "/" (the default) or a folder.
    QString Root() const { return m_root; }
    void SetRoot(const QString &root);
    // The selected folder, empty when none; writing rebuilds the chain down to that folder
    // and selects it (EInvalidPath when it names no folder).
    QString Path() const;
    void SetPath(const QString &path);

    TExtShellListView *ShellListView() const { return m_list; }
    // Links both ways and gives the list this root.
    void SetShellListView(TExtShellListView *list);

    std::function<void(TMyShellComboBox *)> OnChange;
    std::function<void(TMyShellComboBox *)> OnDblClick;

    // The folders of the items, in order (the root first).
    QStringList ItemPaths() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    friend class TExtShellListView;
    void Change();
    void FollowList(const QString &path); // the linked list went to path
    void Rebuild(const QString &path);

    QString m_root = QStringLiteral("/");
    TExtShellListView *m_list = nullptr;
    int m_updating = 0;
    bool m_navigating = false;
};

// The entries of a folder, owned by the list (the list's own virtual model).
class TShellEntriesModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit TShellEntriesModel(QObject *parent = nullptr);
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

    void Reset(std::vector<std::unique_ptr<TMyShellFolder>> entries);
    TMyShellFolder *Entry(int i) const;
    void Replace(int i, std::unique_ptr<TMyShellFolder> entry);
    bool Editable = false;
    std::function<bool(int row, const QString &newName)> OnRename;

private:
    std::vector<std::unique_ptr<TMyShellFolder>> m_entries;
};

// The list of a folder's entries filtered through an extension mask.
class TExtShellListView : public QListView {
    Q_OBJECT
public:
    explicit TExtShellListView(QWidget *parent = nullptr);
    ~TExtShellListView() override;

    // The folder shown, empty when none; writing shows that folder (EInvalidPath when it
    // names no folder).
    QString Path() const;
    void SetPath(const QString &path);
    QString Root() const { return m_root; }
    void SetRoot(const QString &root);

    // "*.*" at first. Blanks, non-breaking spaces and line breaks are removed, the rest is
    // lower-cased and split at ";" into patterns whose extensions (dot included) are kept.
    QString Mask() const { return m_mask; }
    virtual void SetMask(const QString &mask);
    const QStringList &MaskExtensions() const { return m_extensions; }
    bool AllFiles() const { return m_allFiles; }
    // Whether an entry of the folder shown is listed under the mask.
    virtual bool AcceptEntry(const QString &parentFolder, const QString &name, bool isFolder) const;
    // Reads the folder shown again.
    virtual void Populate();

    TShellObjectTypes ObjectTypes = otFolders | otNonFolders;
    bool Sorted = true;
    bool AutoNavigate = true; // double click or Return on a folder opens it
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly);
    TViewStyle ViewStyle() const { return m_viewStyle; }
    void SetViewStyle(TViewStyle style);

    TMyShellComboBox *ShellComboBox() const { return m_combo; }
    void SetShellComboBox(TMyShellComboBox *combo);

    int Count() const;
    TMyShellFolder *Folders(int index) const;
    TMyShellFolder *SelectedFolder() const; // the current selected entry, nullptr when none
    TMyShellFolder *RootFolder() const { return m_folder.get(); }
    void Back();    // shows the parent folder
    void Refresh(); // reads the folder shown again
    void SelectAll();
    int SelCount() const;
    bool Selected(int index) const;
    void SetSelected(int index, bool selected);
    // Renames an entry in its folder; EInvalidPath-like failure text in RenameFailedMessage.
    bool RenameEntry(int index, const QString &newName, QString *error = nullptr);

    // Asked for every entry before the mask: false leaves it out.
    std::function<bool(TExtShellListView *, TMyShellFolder *)> OnAddFolder;
    // The entries shown changed: another folder, a new reading, a renamed entry.
    std::function<void(TExtShellListView *)> OnChange;
    std::function<void(TExtShellListView *)> OnSelectItem;   // the selection changed
    std::function<void(TExtShellListView *, QMouseEvent *)> OnMouseDown;
    std::function<void(TExtShellListView *, QMouseEvent *)> OnMouseMove;
    std::function<void(TExtShellListView *, QMouseEvent *)> OnMouseUp;
    std::function<void(TExtShellListView *, QKeyEvent *)> OnKeyDown;
    std::function<void(TExtShellListView *, QKeyEvent *)> OnKeyUp;

    TShellEntriesModel *EntriesModel() const { return m_model; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    friend class TMyShellComboBox;
    void Open(int index);
    void GoTo(const QString &folder, bool fromCombo);

    TShellEntriesModel *m_model = nullptr;
    std::unique_ptr<TMyShellFolder> m_folder;
    QString m_root = QStringLiteral("/");
    QString m_mask = QStringLiteral("*.*");
    QStringList m_extensions;
    bool m_allFiles = true;
    bool m_readOnly = true;
    TViewStyle m_viewStyle = vsReport;
    TMyShellComboBox *m_combo = nullptr;
};

// A list view whose info tips, with OnInfoTip assigned and ShowHint on, sit over the hovered
// item's label, as wide as the label, and stay while the mouse stays on the item.
class TMyListView : public QListWidget {
    Q_OBJECT
public:
    explicit TMyListView(QWidget *parent = nullptr);

    bool ShowHint = true;
    std::function<void(TMyListView *, QListWidgetItem *, QString &)> OnInfoTip;
    TViewStyle ViewStyle() const { return m_viewStyle; }
    void SetViewStyle(TViewStyle style);

    // The tip for a point of the viewport: false when no item is there (nothing shown).
    // Otherwise text, the screen position of the label's top-left corner, the label's width
    // and the item's bounds on screen.
    bool InfoTipAt(const QPoint &viewportPos, QString &text, QPoint &screenPos, int &maxWidth,
                   QRect &screenItemRect);
    // The item's label rectangle in viewport coordinates.
    QRect LabelRect(QListWidgetItem *item) const;

protected:
    bool viewportEvent(QEvent *event) override;

private:
    TViewStyle m_viewStyle = vsSmallIcon;
};

// The tool tip on screen, nullptr when none.
QWidget *VisibleToolTip();

// A scroll box whose own key handlers receive every key: Tab, the arrow keys, Return and
// Escape neither move the focus, nor scroll, nor press default buttons, nor run shortcuts.
class TMyScrollBox : public QScrollArea {
    Q_OBJECT
public:
    explicit TMyScrollBox(QWidget *parent = nullptr);

    std::function<void(TMyScrollBox *, int &key, Qt::KeyboardModifiers)> OnKeyDown;
    std::function<void(TMyScrollBox *, QChar &ch)> OnKeyPress;
    std::function<void(TMyScrollBox *, int &key, Qt::KeyboardModifiers)> OnKeyUp;

protected:
    bool event(QEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
};

} // namespace jorvane
