#pragma once
// The window of the textures manager. The left pane is the library (thumbnails, a preview of
// the selected texture); the right pane browses folders for pictures (a folder combo, a list
// of sub-folders and picture files, a preview). The user adds pictures (button, pop-up entry or
// by dragging them onto the library), orders the library by dragging entries, deletes entries
// no graph uses, or resets the list to the stock set. Nothing is applied before Ok: then the
// pictures of other folders are copied into the user folder, the user folder's pictures that no
// entry names any more are deleted, and Textures is rebuilt.
#include <QImage>
#include <QPointer>
#include <QSet>
#include <QStringList>

#include <vector>

#include "controls/widgets/modalform.h"
#include "controls/pictures/shellbrowser.h"
#include "drawing/objects/texturetable.h"

class QAbstractItemView;
class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QSplitter;
class QToolBar;

namespace jorvane {

// One library entry: what the list shows and what travels with it when the list is rebuilt
// (the thumbnails are made once per picture).
struct TMemItem {
    QString Caption; // full path of the picture (its name when the path is unknown)
    bool Used = false;
    QString Dimensions; // "256x256"
    QString SizeText;   // "12 ko", or "...?"
    QImage SmallThumbnail; // 16 x 16
    QImage LargeThumbnail; // 32 x 32
    int OriginalIndex = -1;
};

class TFTexturesManager : public TModalForm {
    Q_OBJECT
public:
    explicit TFTexturesManager(QWidget *owner = nullptr);
    ~TFTexturesManager() override;

    // A deep copy of the list to edit; called before the form is shown.
    void SetTextures(const TArrayTTexture &textures);
    const TArrayTTexture &Textures() const { return Textures_; }
    bool Changed() const { return Changed_; }

    // ---- the edits (public for the drops and for tests)
    // Where an add or a move at (x, y) of the library's viewport inserts.
    int InsertionPoint(QPoint p) const;
    // Adds the pictures of SelectedPaths (files, or the pictures lying in folders) at p.
    void AddTextures(QPoint p, bool keepView);
    // Moves the entries of DraggedItems to p.
    void MoveTextures(QPoint p);
    void DeleteSelected();
    void ResetToStock();
    // On Ok with changes: copies, purges and rebuilds Textures.
    void CommitTextures();
    // Deletes the pictures of folder that none of paths names.
    static void PurgeUserFolder(const QString &folder, const QStringList &paths);

    // ---- state (tests read it)
    QStringList SelectedPaths;
    std::vector<TMemItem> DraggedItems;
    const std::vector<TMemItem> &Entries() const { return entries_; }
    // The library entries selected, by index.
    QList<int> SelectedEntries() const;
    void SelectEntries(const QList<int> &rows);
    // The browser: the folder shown, its selected entries as full paths.
    QString ShellFolder() const;
    void SetShellFolder(const QString &folder);
    void SelectShellNames(const QStringList &names);
    void CollectSelectedPaths();
    void CollectDraggedItems();
    void UpdateShellCommands();
    void UpdateLibraryCommands();
    void UpdateResetButton();
    void ShowTextureCount();
    // The view styles of the lists: 0 large icons, 1 small icons, 2 list, 3 details.
    void SetLibraryViewStyle(int style);
    void SetShellViewStyle(int style);

    // Controls (tests drive them).
    TMyListView *ListView1 = nullptr;
    TExtShellListView *ExtShellListView1 = nullptr;
    TMyShellComboBox *MyShellComboBox1 = nullptr;
    QLabel *LabelNTextures = nullptr;
    QLabel *ImageListView = nullptr, *LabelImageListView = nullptr;
    QLabel *ImageExtListView = nullptr, *LabelImageExtShellListView = nullptr;
    QAction *TBItemSuppr = nullptr, *TBItemListViewAllSelect = nullptr;
    QAction *TBItemAdd = nullptr, *TBItemExtShellListViewAllSelect = nullptr, *TBItemBack = nullptr;
    QAction *TBItemAddPopup = nullptr, *TBItemSupprPopup = nullptr, *TBItemAllSelectPopup = nullptr;
    QList<QAction *> LibraryViewItems, ShellViewItems;
    QMenu *TBToolbarExtPopup = nullptr;
    QPushButton *ButtonOk = nullptr, *ButtonCancel = nullptr, *ButtonReinitialiser = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void FormShow();
    void ButtonOkClick();
    void ButtonCancelClick();
    void refillLibrary(const std::vector<TMemItem> &items, const QSet<int> &selected);
    void shellSelectionChanged();
    int shellCount() const;
    int shellSelectedCount() const;
    void ShowPreview(const QImage *picture, bool library, bool used, const QString &name);
    void ShowShellPreview();
    void ShowLibraryPreview();
    void AddPopupClick(bool fromToolbar);
    void AllSelectPopupClick(QObject *sender);
    bool shellHasFiles() const;
    bool isAcceptedExtension(const QString &path) const;
    void startDrag(QAbstractItemView *source, QPoint pos);
    void endDrag(QPoint globalPos);

    TArrayTTexture Textures_;
    std::vector<TMemItem> entries_;
    bool Changed_ = false;
    bool Shown_ = false;
    bool adding_ = false;
    bool moving_ = false;
    bool previewing_ = false;
    bool libraryKeyHeld_ = false, shellKeyHeld_ = false;
    // Drag state: the list it started from, the press position, the floating picture.
    QAbstractItemView *pressList_ = nullptr;
    QPoint pressPos_;
    QAbstractItemView *dragSource_ = nullptr;
    QPointer<QLabel> dragPicture_;
    QPoint dragHotSpot_;
    QImage shownLibraryPicture_, shownShellPicture_;
};

// Draws the mark of a texture in use on a thumbnail: a frame of two pixels, black outside,
// fuchsia inside.
void DrawUsedFrame(QImage &thumbnail);

// The free name for a copy of source in folder: its own name when no file of that name is
// there (or the file there holds the same bytes), else name_2.ext, name_3.ext...
QString FreeCopyName(const QString &folder, const QString &source);

} // namespace jorvane
