/*
 * Lets the user assemble the texture list in one pane from pictures browsed in the other.
 * SetTextures takes the starting list, and the first show turns it into entries_, the working
 * rows. Adding, moving, deleting and resetting compute a new row list and hand it to
 * refillLibrary, which rewrites entries_ and the list widget together. The user folder is left
 * alone until Ok, when CommitTextures purges it, copies in pictures from elsewhere and rebuilds
 * Textures_ from entries_. The event filter supplies the keys, the pop-up and the hand-made drags,
 * while adding_, moving_ and previewing_ keep these paths from running into each other.
 */
#include "controls/textures/texturesmanagerform.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

#include "common/program/dialogs.h"
#include "common/files/fileaccess.h"
#include "common/text/hinttext.h"
#include "common/maths/numberutils.h"
#include "common/files/pictures.h"
#include "controls/pictures/dragpicture.h"
#include "controls/textures/texturelibrary.h"
#include "platform/eventhook.h"
#include "platform/windowplacement.h"

namespace jorvane {

namespace {

// The picture of a list's view style (0 large icons, 1 small icons, 2 list, 3 details) or of
// "select all" (4), 16 x 16.
QIcon ViewStylePicture(int style)
{
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    const QColor box(40, 90, 170), line(60, 60, 60);
    switch (style) {
    // The remainder of i gives the column and the quotient the row. For i = 3 both are 1, so the
    // square starts at 9, 9 and ends at 14, inside the 16 pixels.
    case 0: // four large squares
        for (int i = 0; i < 4; ++i)
            p.fillRect(1 + (i % 2) * 8, 1 + (i / 2) * 8, 6, 6, box);
        break;
    case 1: // small squares with their names, in rows
        for (int i = 0; i < 4; ++i) {
            p.fillRect(1 + (i % 2) * 8, 2 + (i / 2) * 7, 3, 3, box);
            p.fillRect(5 + (i % 2) * 8, 3 + (i / 2) * 7, 2, 1, line);
        }
        break;
    case 2: // one column of small squares with their names
        for (int i = 0; i < 4; ++i) {
            p.fillRect(1, 1 + i * 4, 3, 3, box);
            p.fillRect(5, 2 + i * 4, 9, 1, line);
        }
        break;
    case 3: // rows of columns
        for (int i = 0; i < 4; ++i) {
            p.fillRect(1, 1 + i * 4, 3, 3, box);
            p.fillRect(5, 2 + i * 4, 5, 1, line);
            p.fillRect(11, 2 + i * 4, 4, 1, line);
        }
        break;
    default: // every square of a grid chosen
        p.fillRect(0, 0, 16, 16, QColor(170, 200, 240));
        for (int i = 0; i < 9; ++i)
            p.fillRect(2 + (i % 3) * 5, 2 + (i / 3) * 5, 3, 3, box);
        break;
    }
    return QIcon(picture);
}

// The item keeps the full path under this role, because its visible text holds just the file name
// and, in the details view, the dimensions and size. The info tip reads the path back from here.
constexpr int RoleCaption = Qt::UserRole + 1;
// Width of the sunken frame around a preview. ShowPreview takes it off both sides of the panel, so
// that the picture never covers the frame; the two uses have to stay equal.
constexpr int PreviewBevel = 2;
// The largest picture file copied into the user folder.
constexpr qint64 MaxPictureFileBytes = qint64(512) * 1024 * 1024;

QString addCommandHint(bool files)
{
    return files ? QStringLiteral("Ajouter la ou les images sélectionnées à la liste des textures")
                 : QStringLiteral("Ajouter les images du ou des répertoires sélectionnés à la liste "
                                  "des textures");
}

QString resetButtonHint(bool enabled)
{
    return enabled ? QStringLiteral("Réinitialiser la liste de textures avec les textures propres à "
                                    "Jorvane")
                   : QStringLiteral("Pour pouvoir réinitialiser la liste de textures avec les "
                                    "textures propres à Jorvane, aucune des textures de la liste "
                                    "actuelle ne doit être utilisée dans le ou les graphiques");
}

// The folder of a file, absolute, cleaned and ending in one '/', so that folders can be compared
// as plain texts: "/a/b/../c.png" gives "/a/". The root already ends in '/' and gets no second
// one.
QString folderOf(const QString &path)
{
    const QFileInfo info(path);
    QString folder = QDir::cleanPath(info.absolutePath());
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

// Must give the same form as folderOf, since the results of the two are compared with ==. A
// relative folder stays relative here and would never equal a folderOf result, so the folders
// compared have to be absolute.
QString cleanFolder(const QString &folder)
{
    QString f = QDir::cleanPath(folder);
    if (!f.endsWith(QLatin1Char('/')))
        f += QLatin1Char('/');
    return f;
}

QString fileSizeText(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile() || !info.isReadable())
        return QStringLiteral("...?");
    // ByteSizeText is given a 32-bit number. A larger file is shown at the limit: 3 GiB counts as
    // 2147483647 bytes instead of wrapping to a negative size.
    const qint64 size = std::min<qint64>(info.size(), std::numeric_limits<int32_t>::max());
    return ByteSizeText(static_cast<int32_t>(size));
}

// The whole picture on 32 x 32, and that on 16 x 16, both smoothed.
void makeThumbnails(const QImage &picture, bool used, TMemItem &item)
{
    // Without a picture both thumbnails stay null, and refillLibrary then builds the row with an
    // empty icon.
    if (picture.isNull())
        return;
    // The proportions are given up on purpose of a full square: a 64x16 picture also fills 32 x
    // 32. RGB32 has no transparency, so the thumbnail is opaque before the frame is drawn on it.
    item.LargeThumbnail = picture.convertToFormat(QImage::Format_RGB32)
                              .scaled(32, 32, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (used)
        DrawUsedFrame(item.LargeThumbnail);
    // Scaled from the large thumbnail, frame included. Halving blends the one-pixel lines of that
    // frame into their neighbours, which is why the frame is drawn once more at the small size.
    item.SmallThumbnail =
        item.LargeThumbnail.scaled(16, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (used)
        DrawUsedFrame(item.SmallThumbnail);
}

QString dimensionsOf(const QImage &picture)
{
    return QStringLiteral("%1x%2").arg(picture.width()).arg(picture.height());
}

// Holds the hourglass for a scope.
struct BusyScope {
    // Qt stacks override cursors, so scopes may nest and each one takes off just its own. Being
    // tied to the scope, the cursor also comes back on an early return.
    BusyScope() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyScope() { QGuiApplication::restoreOverrideCursor(); }
    // A copy would restore the cursor a second time when destroyed and unbalance Qt's stack.
    BusyScope(const BusyScope &) = delete;
    BusyScope &operator=(const BusyScope &) = delete;
};

// Compares the sizes first, so that files of different length are not read at all. A file that
// cannot be read within MaxPictureFileBytes counts as different, which makes FreeCopyName move on
// to another name.
bool sameBytes(const QString &a, const QString &b)
{
    const QFileInfo ia(a), ib(b);
    if (!ia.isFile() || !ib.isFile() || ia.size() != ib.size())
        return false;
    QByteArray ba, bb;
    return ReadRegularFile(a, MaxPictureFileBytes, ba) && ReadRegularFile(b, MaxPictureFileBytes, bb)
           && ba == bb;
}

} // namespace

// Draws a black outline with a magenta one just inside it. drawRect with a one-pixel pen covers
// one pixel more than the width given, hence the subtractions: at 32 pixels the outer line runs
// from 0 to 31 and the inner one from 1 to 30.
void DrawUsedFrame(QImage &thumbnail)
{
    if (thumbnail.width() < 1 || thumbnail.height() < 1)
        return;
    QPainter p(&thumbnail);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::black, 1));
    p.drawRect(0, 0, thumbnail.width() - 1, thumbnail.height() - 1);
    p.setPen(QPen(QColor(255, 0, 255), 1));
    p.drawRect(1, 1, thumbnail.width() - 3, thumbnail.height() - 3);
}

// Gives the path under which source can be kept in folder, without creating anything. The path
// returned either does not exist or already holds the same bytes, so the caller must test for
// existence before writing. With another "bois.jpg" in the folder the answer is "bois_2.jpg", then
// "bois_3.jpg" and so on.
QString FreeCopyName(const QString &folder, const QString &source)
{
    const QFileInfo info(source);
    const QString dir = cleanFolder(folder);
    QString candidate = dir + info.fileName();
    if (!QFileInfo::exists(candidate) || sameBytes(candidate, source))
        return candidate;
    // The complete base name keeps inner dots, so the number goes just before the last extension:
    // "mur.v1.png" becomes "mur.v1_2.png". A name without extension gets no stray dot.
    const QString base = info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    for (int n = 2;; ++n) {
        candidate = dir + base + QLatin1Char('_') + QString::number(n) + suffix;
        if (!QFileInfo::exists(candidate) || sameBytes(candidate, source))
            return candidate;
    }
}

// ------------------------------------------------------------------------- construction

TFTexturesManager::TFTexturesManager(QWidget *owner) : TModalForm(owner)
{
    // The constructor makes the controls but no library rows. These come from Textures_ at the
    // first show, so SetTextures has to be called between construction and showing.
    setObjectName(QStringLiteral("FTexturesManager"));
    setWindowTitle(QStringLiteral("Gestionnaire de textures"));
    resize(699, 580);
    buildControls();
    PlaceOver(*this, nullptr); // centred on the desktop
}

TFTexturesManager::~TFTexturesManager()
{
    EndLinksToWindow(this);
    // The drag picture is a window without a parent, so Qt's deletion of child widgets does not
    // reach it when the dialog goes away in the middle of a drag.
    delete dragPicture_;
}

void TFTexturesManager::buildControls()
{
    auto *root = new QVBoxLayout(this);
    auto *splitterMiddle = new QSplitter(Qt::Horizontal, this);
    splitterMiddle->setObjectName(QStringLiteral("MySplitterMiddle"));
    splitterMiddle->setChildrenCollapsible(false);
    root->addWidget(splitterMiddle, 1);

    // Builds one preview pane and hands its picture label and caption back through the references.
    // The picture label has no layout: ShowPreview places it by hand inside the panel. Both
    // ShowPreview and eventFilter reach the panel as the label's parent, so no widget may be put
    // between them.
    auto makePreview = [this](QWidget *parent, QLabel *&image, QLabel *&label, const char *name) {
        auto *pane = new QWidget(parent);
        pane->setMinimumSize(120, 100);
        auto *v = new QVBoxLayout(pane);
        v->setContentsMargins(0, 0, 0, 0);
        auto *panel = new QFrame(pane);
        panel->setObjectName(QString::fromLatin1(name));
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setLineWidth(PreviewBevel);
        image = new QLabel(panel);
        // The label stretches its pixmap to its own size, so a resize just needs a new geometry
        // and no rescaled pixmap. The proportions are kept by the geometry ShowPreview computes.
        image->setScaledContents(true);
        label = new QLabel(pane);
        label->setAlignment(Qt::AlignHCenter);
        v->addWidget(panel, 1);
        v->addWidget(label);
        // Lets eventFilter see the panel's resizes and fit the picture to the new room.
        panel->installEventFilter(this);
        return pane;
    };

    // Adds the four view commands of a list. Position, tag and view style are the same number, and
    // refillLibrary counts on this when it looks at item 3 to learn whether the details view is
    // on.
    auto makeViewItems = [this](QToolBar *bar, QList<QAction *> &items, bool library) {
        const char *hints[] = {"Grandes icônes", "Petites icônes", "Liste", "Détails"};
        for (int tag = 0; tag < 4; ++tag) {
            // A picture with its name as hint, so that the four fit beside the other items.
            QAction *a = bar->addAction(ViewStylePicture(tag), QString::fromUtf8(hints[tag]));
            a->setToolTip(QString::fromUtf8(hints[tag]));
            a->setCheckable(true);
            a->setData(tag);
            items << a;
            // A checkable action has already toggled itself when it triggers. The style setters
            // then set the check mark of all four, so that a click on the current style does not
            // leave it unchecked. The browser's style cannot be changed this way before the dialog
            // is shown.
            connect(a, &QAction::triggered, this, [this, tag, library] {
                if (library)
                    SetLibraryViewStyle(tag);
                else if (Shown_)
                    SetShellViewStyle(tag);
            });
        }
    };

    // ---- library pane
    auto *panelLeft = new QWidget(splitterMiddle);
    panelLeft->setObjectName(QStringLiteral("PanelLeft"));
    panelLeft->setMinimumWidth(80);
    auto *leftLayout = new QVBoxLayout(panelLeft);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    auto *splitterLeft = new QSplitter(Qt::Vertical, panelLeft);
    splitterLeft->setObjectName(QStringLiteral("MySplitterLeft"));
    splitterLeft->setChildrenCollapsible(false);
    leftLayout->addWidget(splitterLeft);
    auto *panelLeftTop = new QWidget(splitterLeft);
    panelLeftTop->setMinimumHeight(120);
    auto *lt = new QVBoxLayout(panelLeftTop);
    lt->setContentsMargins(0, 0, 0, 0);
    auto *barLeft = new QToolBar(panelLeftTop);
    barLeft->setObjectName(QStringLiteral("TBToolbarListView"));
    TBItemSuppr = barLeft->addAction(QStringLiteral("Supprimer"));
    TBItemSuppr->setToolTip(QStringLiteral("Supprimer la ou les textures sélectionnées de la liste"));
    TBItemSuppr->setEnabled(false);
    connect(TBItemSuppr, &QAction::triggered, this, [this] { DeleteSelected(); });
    TBItemListViewAllSelect = barLeft->addAction(ViewStylePicture(4), QStringLiteral("Tout sélectionner"));
    TBItemListViewAllSelect->setToolTip(QStringLiteral("Sélectionner toutes les textures de la liste"));
    TBItemListViewAllSelect->setEnabled(false);
    // The toolbar command passes itself, which tells AllSelectPopupClick the list it belongs to.
    // The pop-up's command serves both lists and is resolved there by the keyboard focus.
    connect(TBItemListViewAllSelect, &QAction::triggered, this,
            [this] { AllSelectPopupClick(TBItemListViewAllSelect); });
    barLeft->addSeparator();
    makeViewItems(barLeft, LibraryViewItems, true);
    LabelNTextures = new QLabel(panelLeftTop);
    QFont bold = LabelNTextures->font();
    bold.setBold(true);
    LabelNTextures->setFont(bold);
    ListView1 = new TMyListView(panelLeftTop);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setResizeMode(QListView::Adjust);
    // Each name at its own width: the first one's cut the longer names.
    ListView1->setUniformItemSizes(false);
    lt->addWidget(barLeft);
    lt->addWidget(LabelNTextures);
    lt->addWidget(ListView1, 1);
    splitterLeft->addWidget(panelLeftTop);
    splitterLeft->addWidget(
        makePreview(splitterLeft, ImageListView, LabelImageListView, "PanelImageListView"));

    // ---- browser pane
    auto *panelRight = new QWidget(splitterMiddle);
    panelRight->setObjectName(QStringLiteral("PanelRight"));
    panelRight->setMinimumWidth(80);
    auto *rightLayout = new QVBoxLayout(panelRight);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    auto *splitterRight = new QSplitter(Qt::Vertical, panelRight);
    splitterRight->setObjectName(QStringLiteral("MySplitterRight"));
    splitterRight->setChildrenCollapsible(false);
    rightLayout->addWidget(splitterRight);
    auto *panelRightTop = new QWidget(splitterRight);
    panelRightTop->setMinimumHeight(120);
    auto *rt = new QVBoxLayout(panelRightTop);
    rt->setContentsMargins(0, 0, 0, 0);
    auto *barRight = new QToolBar(panelRightTop);
    barRight->setObjectName(QStringLiteral("TBToolbarExtListView"));
    TBItemAdd = barRight->addAction(QStringLiteral("Ajouter"));
    TBItemAdd->setEnabled(false);
    // True makes AddPopupClick collect the selected paths afresh. The pop-up passes false, because
    // the right click that opened it has already collected them through UpdateShellCommands.
    connect(TBItemAdd, &QAction::triggered, this, [this] { AddPopupClick(true); });
    TBItemExtShellListViewAllSelect = barRight->addAction(ViewStylePicture(4), QStringLiteral("Tout sélectionner"));
    TBItemExtShellListViewAllSelect->setToolTip(
        QStringLiteral("Sélectionner tous les fichiers images affichés"));
    TBItemExtShellListViewAllSelect->setEnabled(false);
    connect(TBItemExtShellListViewAllSelect, &QAction::triggered, this,
            [this] { AllSelectPopupClick(TBItemExtShellListViewAllSelect); });
    barRight->addSeparator();
    makeViewItems(barRight, ShellViewItems, false);
    TBItemBack = barRight->addAction(style()->standardIcon(QStyle::SP_FileDialogToParent),
                                     QStringLiteral("Dossier parent"));
    TBItemBack->setToolTip(QStringLiteral("Dossier parent"));
    connect(TBItemBack, &QAction::triggered, this, [this] {
        ExtShellListView1->Back();
        LabelImageListView->clear();
        UpdateShellCommands();
        ShowShellPreview();
    });
    MyShellComboBox1 = new TMyShellComboBox(panelRightTop);
    MyShellComboBox1->setObjectName(QStringLiteral("MyShellComboBox1"));
    MyShellComboBox1->setMaxVisibleItems(12);
    ExtShellListView1 = new TExtShellListView(panelRightTop);
    ExtShellListView1->setObjectName(QStringLiteral("ExtShellListView1"));
    ExtShellListView1->SetMask(PictureNameFilters().join(QLatin1Char(';')));
    MyShellComboBox1->SetShellListView(ExtShellListView1);
    // This path refreshes at once, whereas a selection change goes through shellSelectionChanged,
    // which may hold the preview back or ignore the change.
    ExtShellListView1->OnChange = [this](TExtShellListView *) {
        UpdateShellCommands();
        ShowShellPreview();
    };
    ExtShellListView1->OnSelectItem = [this](TExtShellListView *) { shellSelectionChanged(); };
    rt->addWidget(barRight);
    rt->addWidget(MyShellComboBox1);
    rt->addWidget(ExtShellListView1, 1);
    splitterRight->addWidget(panelRightTop);
    splitterRight->addWidget(makePreview(splitterRight, ImageExtListView,
                                         LabelImageExtShellListView, "PanelImageExtListView"));
    splitterMiddle->addWidget(panelLeft);
    splitterMiddle->addWidget(panelRight);

    // ---- the pop-up of both lists
    TBToolbarExtPopup = new QMenu(this);
    TBItemAddPopup = TBToolbarExtPopup->addAction(QStringLiteral("Ajouter à la liste des textures"));
    connect(TBItemAddPopup, &QAction::triggered, this, [this] { AddPopupClick(false); });
    TBItemSupprPopup = TBToolbarExtPopup->addAction(QStringLiteral("Supprimer"));
    TBItemSupprPopup->setShortcut(QKeySequence(Qt::Key_Delete));
    connect(TBItemSupprPopup, &QAction::triggered, this, [this] { DeleteSelected(); });
    TBToolbarExtPopup->addSeparator();
    TBItemAllSelectPopup = TBToolbarExtPopup->addAction(QStringLiteral("Tout sélectionner"));
    TBItemAllSelectPopup->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    connect(TBItemAllSelectPopup, &QAction::triggered, this,
            [this] { AllSelectPopupClick(TBItemAllSelectPopup); });
    for (QAction *a : {TBItemAddPopup, TBItemSupprPopup, TBItemAllSelectPopup})
        a->setVisible(false);

    // ---- the buttons
    auto *panelValidate = new QHBoxLayout;
    ButtonReinitialiser = new QPushButton(QStringLiteral("Réinitialiser"), this);
    ButtonOk = new QPushButton(QStringLiteral("Ok"), this);
    ButtonCancel = new QPushButton(QStringLiteral("Annuler"), this);
    panelValidate->addWidget(ButtonReinitialiser);
    panelValidate->addStretch(1);
    panelValidate->addWidget(ButtonOk);
    panelValidate->addStretch(1);
    panelValidate->addWidget(ButtonCancel);
    root->addLayout(panelValidate);
    connect(ButtonOk, &QPushButton::clicked, this, [this] { ButtonOkClick(); });
    connect(ButtonCancel, &QPushButton::clicked, this, [this] { ButtonCancelClick(); });
    connect(ButtonReinitialiser, &QPushButton::clicked, this, [this] { ResetToStock(); });

    // ---- list events
    connect(ListView1, &QListWidget::itemSelectionChanged, this, [this] {
        if (moving_)
            return;
        UpdateLibraryCommands();
        if (SelectedEntries().size() <= 1 && !libraryKeyHeld_)
            ShowLibraryPreview();
    });
    // Both the view and its viewport are watched, because Qt delivers an item view's mouse events
    // to the viewport and its key events to the view itself. eventFilter tells the two cases apart
    // by the object watched.
    for (QAbstractItemView *list : {static_cast<QAbstractItemView *>(ListView1),
                                    static_cast<QAbstractItemView *>(ExtShellListView1)}) {
        list->viewport()->installEventFilter(this);
        list->installEventFilter(this);
    }

    // These calls need both toolbars and both lists to exist, so they come last. The home folder
    // is a starting point that FormShow replaces when it finds a better one.
    SetLibraryViewStyle(1);
    SetShellViewStyle(3);
    SetShellFolder(QDir::homePath());
    ShowTextureCount();
}

// Keeps its own copy, pixels included, so that the caller's pictures are not shared with the
// dialog. The rows are not touched: FormShow derives them from Textures_, so a call after the
// first show does not appear in the list.
void TFTexturesManager::SetTextures(const TArrayTTexture &textures)
{
    Textures_.clear();
    Textures_.reserve(textures.size());
    for (const TTexture &t : textures) {
        TTexture c = t;
        c.Bitmap = t.Bitmap.copy();
        Textures_.push_back(std::move(c));
    }
}

// ------------------------------------------------------------------------- showing

void TFTexturesManager::showEvent(QShowEvent *event)
{
    TModalForm::showEvent(event);
    // A later show event, such as after minimising, must not run FormShow again: it would rebuild
    // the rows from Textures_ and lose the edits, which until Ok live in entries_.
    if (!Shown_)
        FormShow();
}

void TFTexturesManager::FormShow()
{
    // Browsing starts in the folder of the last picture added, or in the general folder when there
    // is none yet. If that folder is gone, the browser stays on the home folder set by
    // buildControls.
    const QString last = LastPictureFileName();
    const QString start = last.isEmpty() ? OtherTexturesFolder() : QFileInfo(last).absolutePath();
    if (QFileInfo(start).isDir())
        SetShellFolder(start);

    std::vector<TMemItem> items;
    items.reserve(Textures_.size());
    for (const TTexture &t : Textures_) {
        TMemItem item;
        // The caption doubles as the file's path in the previews, the reset check and the commit.
        // An entry without a file is listed by its name, and its size reads "...?".
        item.Caption = t.FileName.isEmpty() ? t.Name : t.FileName;
        item.Used = t.Used;
        item.Dimensions = dimensionsOf(t.Bitmap);
        item.SizeText = fileSizeText(t.FileName);
        makeThumbnails(t.Bitmap, t.Used, item);
        items.push_back(std::move(item));
    }
    refillLibrary(items, {});
    // Set after the rows are in place, because it opens the paths that need them: the reset, the
    // browser's view commands and the previews on an arrow key's release.
    Shown_ = true;
    UpdateResetButton();
    ShowTextureCount();
}

void TFTexturesManager::refillLibrary(const std::vector<TMemItem> &items, const QSet<int> &selected)
{
    // Row i of the widget is always entries_[i], and a selection handler running halfway through
    // the rebuild would index the wrong entry. With the signals blocked no handler runs, so
    // callers refresh the commands, the count and the preview themselves afterwards.
    const QSignalBlocker block(ListView1);
    ListView1->clear();
    entries_ = items;
    for (int i = 0; i < static_cast<int>(entries_.size()); ++i) {
        const TMemItem &e = entries_[i];
        // Both sizes go into one icon, and Qt picks the one that suits the icon size of the
        // current view.
        QIcon icon;
        if (!e.SmallThumbnail.isNull())
            icon.addPixmap(QPixmap::fromImage(e.SmallThumbnail));
        if (!e.LargeThumbnail.isNull())
            icon.addPixmap(QPixmap::fromImage(e.LargeThumbnail));
        auto *item = new QListWidgetItem(icon, QString(), ListView1);
        item->setData(RoleCaption, e.Caption);
        const QString name = QFileInfo(e.Caption).fileName();
        // In the details view the row reads like "bois.jpg    64x64" followed by the size text;
        // the other views show the bare file name.
        item->setText(LibraryViewItems[3]->isChecked()
                          ? name + QStringLiteral("    ") + e.Dimensions + QStringLiteral("    ")
                                + e.SizeText
                          : name);
        // Works because the item was created inside the list: the selection belongs to the widget,
        // and an item outside one cannot be selected.
        item->setSelected(selected.contains(i));
    }
}

void TFTexturesManager::SetLibraryViewStyle(int style)
{
    // The check marks have to be set before the rebuild below, since refillLibrary reads the one
    // of the details command to choose the row text.
    for (QAction *a : LibraryViewItems)
        a->setChecked(a->data().toInt() == style);
    ListView1->SetViewStyle(static_cast<TViewStyle>(style));
    // The info tip (the full path, wrapped to the label) only in the large-icon view.
    if (style == vsIcon)
        ListView1->OnInfoTip = [](TMyListView *list, QListWidgetItem *item, QString &text) {
            // One pixel less than the label, but at least 1, so that a very narrow label does not
            // ask for a wrap at zero or negative width.
            const int width = std::max(1, list->LabelRect(item).width() - 1);
            text = WrapHintText(list->fontMetrics(), width, item->data(RoleCaption).toString()).Text;
        };
    else
        ListView1->OnInfoTip = nullptr;
    // Rebuilt so that the texts and info tips follow the style.
    QSet<int> selected;
    for (int i : SelectedEntries())
        selected.insert(i);
    // Passes a copy, because refillLibrary assigns its parameter to entries_ and the parameter
    // should not be that same vector.
    refillLibrary(std::vector<TMemItem>(entries_), selected);
}

void TFTexturesManager::SetShellViewStyle(int style)
{
    for (QAction *a : ShellViewItems)
        a->setChecked(a->data().toInt() == style);
    ExtShellListView1->SetViewStyle(static_cast<TViewStyle>(style));
}

// ------------------------------------------------------------------------- the browser

QString TFTexturesManager::ShellFolder() const
{
    return ExtShellListView1->Path();
}

void TFTexturesManager::SetShellFolder(const QString &folder)
{
    if (!QFileInfo(folder).isDir())
        return;
    try {
        ExtShellListView1->SetPath(folder);
    } catch (const EInvalidPath &) {
        // Not a folder any more: the browser stays where it is.
    }
}

int TFTexturesManager::shellCount() const
{
    return ExtShellListView1->Count();
}

int TFTexturesManager::shellSelectedCount() const
{
    return ExtShellListView1->SelCount();
}

void TFTexturesManager::shellSelectionChanged()
{
    // UpdateShellCommands empties and refills SelectedPaths, the list that AddTextures is walking,
    // so selection changes are ignored while it runs.
    if (adding_)
        return;
    UpdateShellCommands();
    if (shellSelectedCount() <= 1 && !shellKeyHeld_)
        ShowShellPreview();
}

// Selects the browser entries whose displayed name is in names and deselects the others. Names
// that the folder does not show are ignored.
void TFTexturesManager::SelectShellNames(const QStringList &names)
{
    ExtShellListView1->clearSelection();
    for (int i = 0; i < shellCount(); ++i)
        if (names.contains(ExtShellListView1->Folders(i)->DisplayName()))
            ExtShellListView1->SetSelected(i, true);
}

bool TFTexturesManager::shellHasFiles() const
{
    // An empty folder counts as having files, so the one-folder-at-a-time rule of the mouse press
    // does not apply to it. Selecting everything is excluded separately by the count test in
    // UpdateShellCommands.
    if (shellCount() == 0)
        return true;
    for (int i = 0; i < shellCount(); ++i)
        if (!ExtShellListView1->Folders(i)->IsFolder())
            return true;
    return false;
}

bool TFTexturesManager::isAcceptedExtension(const QString &path) const
{
    return HasPictureExtension(path);
}

// Rebuilds SelectedPaths from the current selection. The paths come in the order of the list, not
// in the order of the clicks, and AddTextures inserts the pictures in that order.
void TFTexturesManager::CollectSelectedPaths()
{
    SelectedPaths.clear();
    const QDir dir(ShellFolder());
    for (int i = 0; i < shellCount(); ++i)
        if (ExtShellListView1->Selected(i))
            SelectedPaths << dir.filePath(ExtShellListView1->Folders(i)->DisplayName());
}

void TFTexturesManager::UpdateShellCommands()
{
    const int n = static_cast<int>(entries_.size());
    CollectSelectedPaths();
    TBItemAddPopup->setEnabled(!SelectedPaths.isEmpty());
    TBItemAddPopup->setToolTip(addCommandHint(true));
    TBItemAddPopup->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    TBItemAddPopup->setVisible(true);
    TBItemAllSelectPopup->setVisible(true);
    const int selected = shellSelectedCount();
    const bool canSelectAll = shellHasFiles() && shellCount() > 0 && selected < shellCount();
    TBItemAllSelectPopup->setEnabled(canSelectAll);
    TBItemExtShellListViewAllSelect->setEnabled(canSelectAll);
    // The shared pop-up now speaks for the browser, so deletion is switched off here, in the
    // toolbar too. UpdateLibraryCommands switches it on again when the library has a selected
    // entry that may go.
    TBItemSupprPopup->setVisible(false);
    TBItemSupprPopup->setEnabled(false);
    TBItemSuppr->setEnabled(false);
    // Folders are counted until the first file, whose extension then decides and ends the loop. A
    // folder followed by a text file gives count 1 and the hint for files; a text file alone gives
    // 0, which disables the command.
    int count = 0;
    bool allFolders = true;
    for (const QString &path : SelectedPaths) {
        if (QFileInfo(path).isDir()) {
            ++count;
            continue;
        }
        allFolders = false;
        if (isAcceptedExtension(path))
            ++count;
        break;
    }
    // An empty selection also ends up here, with the folder icon and hint, but its count of 0
    // keeps the command disabled.
    if (allFolders) {
        TBItemAddPopup->setIcon(style()->standardIcon(QStyle::SP_DirIcon));
        TBItemAddPopup->setToolTip(addCommandHint(false));
    }
    // A full library refuses additions whatever is selected. The start of a drag from the browser
    // tests this same command, so this condition governs dragging as well.
    TBItemAddPopup->setEnabled(count > 0 && n < MaxTextures);
    TBItemAdd->setEnabled(TBItemAddPopup->isEnabled());
    TBItemAdd->setIcon(TBItemAddPopup->icon());
    TBItemAdd->setToolTip(TBItemAddPopup->toolTip());
}

void TFTexturesManager::ShowShellPreview()
{
    if (previewing_)
        return;
    TMyShellFolder *entry = ExtShellListView1->SelectedFolder();
    // A folder, or no selection, empties the preview.
    if (!entry || entry->IsFolder()) {
        ShowPreview(nullptr, false, false, QString());
        return;
    }
    const QString path = QDir(ShellFolder()).filePath(entry->DisplayName());
    QImage picture;
    // The result is not tested here: a picture that stays null is passed on as no picture, which
    // clears the preview.
    LoadPictureFile(path, picture);
    ShowPreview(picture.isNull() ? nullptr : &picture, false, false, entry->DisplayName());
}

// ------------------------------------------------------------------------- the library

QList<int> TFTexturesManager::SelectedEntries() const
{
    // Walking the rows gives them in ascending order, whatever the order in which they were
    // selected. Dragged items are collected in that order.
    QList<int> rows;
    for (int i = 0; i < ListView1->count(); ++i)
        if (ListView1->item(i)->isSelected())
            rows << i;
    return rows;
}

// Replaces the selection by the given rows; rows outside the list are ignored. The signals are not
// blocked, so the selection handler follows the changes.
void TFTexturesManager::SelectEntries(const QList<int> &rows)
{
    ListView1->clearSelection();
    for (int r : rows)
        if (r >= 0 && r < ListView1->count())
            ListView1->item(r)->setSelected(true);
}

void TFTexturesManager::UpdateLibraryCommands()
{
    // Counts the selected entries that no chart uses. One is enough to enable deletion: with three
    // selected and two in use k is 1, and DeleteSelected keeps the two and reports them.
    int k = 0;
    for (int r : SelectedEntries())
        if (!entries_[r].Used)
            ++k;
    TBItemSuppr->setEnabled(k > 0);
    TBItemSupprPopup->setEnabled(k > 0);
    TBItemSupprPopup->setVisible(true);
    const int selected = static_cast<int>(SelectedEntries().size());
    TBItemListViewAllSelect->setVisible(true);
    TBItemListViewAllSelect->setEnabled(ListView1->count() > 0 && selected < ListView1->count());
    TBItemAllSelectPopup->setVisible(true);
    TBItemAllSelectPopup->setEnabled(TBItemListViewAllSelect->isEnabled());
    // Adding acts on the browser's selection, so its command has no place in the library's pop-up.
    TBItemAddPopup->setVisible(false);
}

void TFTexturesManager::UpdateResetButton()
{
    const QString stock = cleanFolder(StockTexturesFolder());
    // Resetting makes sense once some entry comes from outside the stock folder. An empty list, or
    // one made up of stock pictures, leaves the button off.
    bool outside = false;
    for (const TMemItem &e : entries_)
        if (folderOf(e.Caption) != stock) {
            outside = true;
            break;
        }
    // The used marks are read from Textures_, the list as it was given, and not from the rows.
    // ResetToStock puts unmarked records there. One used texture is enough to disable the button,
    // because a reset would drop it.
    bool used = false;
    for (const TTexture &t : Textures_)
        used = used || t.Used;
    const bool enabled = outside && !used;
    ButtonReinitialiser->setEnabled(enabled);
    ButtonReinitialiser->setToolTip(resetButtonHint(enabled));
}

void TFTexturesManager::ShowTextureCount()
{
    LabelNTextures->setText(QStringLiteral(" textures: ") + QString::number(entries_.size()));
    // Painted at once instead of waiting for the event loop, so that the new count shows even when
    // more work follows.
    LabelNTextures->repaint();
}

void TFTexturesManager::ShowLibraryPreview()
{
    if (previewing_)
        return;
    const QList<int> rows = SelectedEntries();
    if (rows.isEmpty()) {
        ShowPreview(nullptr, true, false, QString());
        return;
    }
    // The current row need not be selected, for instance after a Ctrl click has deselected it. The
    // first selected row is then shown instead.
    int row = ListView1->currentRow();
    if (!rows.contains(row))
        row = rows.first();
    const TMemItem &e = entries_[row];
    // Read from the file again, as the rows keep nothing but thumbnails. An entry whose file has
    // gone gives an empty preview.
    QImage picture;
    LoadPictureFile(e.Caption, picture);
    ShowPreview(picture.isNull() ? nullptr : &picture, true, e.Used, QFileInfo(e.Caption).fileName());
}

void TFTexturesManager::ShowPreview(const QImage *picture, bool library, bool used,
                                    const QString &name)
{
    // Blocks the two preview methods above while this one is at work, should a change made here
    // lead back to them.
    previewing_ = true;
    QLabel *image = library ? ImageListView : ImageExtListView;
    QLabel *label = library ? LabelImageListView : LabelImageExtShellListView;
    // The picture on show is kept at full size for each pane, so that a resize can fit it again
    // without reading the file.
    QImage &shown = library ? shownLibraryPicture_ : shownShellPicture_;
    auto *panel = static_cast<QFrame *>(image->parentWidget());
    if (picture && !picture->isNull()) {
        const int roomW = panel->width() - 2 * PreviewBevel;
        const int roomH = panel->height() - 2 * PreviewBevel;
        double w = roomW, h = roomH;
        if (roomW > 0 && roomH > 0) {
            // Fits the picture by comparing proportions. In a room of 200x100, r is 2: a 100x100
            // picture (q = 1) becomes 100 wide and 100 high, placed 50 pixels in from the bevel,
            // and a 400x100 picture (q = 4) becomes 200 wide and 50 high. Small pictures are
            // enlarged in the same way.
            const double r = double(roomW) / roomH;
            const double q = double(picture->width()) / picture->height();
            if (r > q)
                w = roomH * q;
            else if (r < q)
                h = roomW / q;
        }
        const int iw = static_cast<int>(std::lround(w)), ih = static_cast<int>(std::lround(h));
        image->setGeometry(PreviewBevel + (roomW - iw) / 2, PreviewBevel + (roomH - ih) / 2, iw, ih);
        // A refit passes the kept picture itself, and then neither the copy nor the pixmap is made
        // again. The same goes for a picture with equal content.
        if (picture != &shown && (shown.isNull() || *picture != shown)) {
            shown = *picture;
            image->setPixmap(QPixmap::fromImage(shown));
        }
        // The name "@" marks a refit after a resize. The caption is then left as it is, which also
        // keeps its mark for a used texture although the refit passes used as false.
        if (name != QLatin1String("@")) {
            QString text = name + QStringLiteral(" (") + QString::number(picture->width())
                           + QLatin1Char('x') + QString::number(picture->height()) + QLatin1Char(')');
            if (library && used)
                text += QStringLiteral(" [utilisée]");
            label->setText(text);
        }
    } else if (!shown.isNull() || !label->text().isEmpty()) {
        shown = QImage();
        image->clear();
        label->clear();
    }
    previewing_ = false;
}

// ------------------------------------------------------------------------- the edits

int TFTexturesManager::InsertionPoint(QPoint p) const
{
    // Gives the row before which a drop at p goes, from 0 to the count. A point on an entry gives
    // that entry's row; negative coordinates give 0.
    if (p.x() < 0 || p.y() < 0)
        return 0;
    if (QListWidgetItem *item = ListView1->itemAt(p))
        return ListView1->row(item);
    const int n = ListView1->count();
    if (n == 0)
        return 0;
    // Off the entries, a point beyond the right or the bottom edge of the last one means the end.
    // With the last entry covering 0 to 50 across and 80 to 100 down, a drop at 10, 300 appends,
    // while a gap above and left of that corner gives 0.
    const QRect last = ListView1->visualItemRect(ListView1->item(n - 1));
    if (p.x() < last.x() + last.width() && p.y() < last.y() + last.height())
        return 0;
    return n;
}

void TFTexturesManager::AddPopupClick(bool fromToolbar)
{
    if (fromToolbar)
        CollectSelectedPaths();
    // Aims just past the corner of the last entry, which InsertionPoint answers with the count, so
    // the pictures are appended. In an empty list the point stays negative and gives 0, the same
    // place.
    QPoint p(-1, -1);
    if (ListView1->count() > 0) {
        const QRect last = ListView1->visualItemRect(ListView1->item(ListView1->count() - 1));
        p = QPoint(last.x() + last.width() + 1, last.y() + last.height() + 1);
    }
    AddTextures(p, true);
}

void TFTexturesManager::AddTextures(QPoint p, bool keepView)
{
    if (SelectedPaths.isEmpty() || adding_)
        return;
    adding_ = true;
    const int k = std::clamp(InsertionPoint(p), 0, static_cast<int>(entries_.size()));
    // Taken now, because refilling the list clears it and loses the scroll position.
    const int scrollH = ListView1->horizontalScrollBar()->value();
    const int scrollV = ListView1->verticalScrollBar()->value();

    std::vector<TMemItem> before(entries_.begin(), entries_.begin() + k);
    std::vector<TMemItem> after(entries_.begin() + k, entries_.end());
    // Duplicates are judged by file name alone, with the folder left out: when "a/bois.jpg" is
    // listed, "b/bois.jpg" is passed over. Names added in this run join the set, so two folders
    // added together obey the same rule.
    QSet<QString> names;
    for (const TMemItem &e : entries_)
        names.insert(QFileInfo(e.Caption).fileName());

    std::vector<TMemItem> added;
    {
        BusyScope busy;
        bool full = false;
        for (const QString &path : SelectedPaths) {
            QStringList candidates;
            // A folder stands for the pictures lying directly in it; its sub-folders are not
            // entered.
            if (QFileInfo(path).isDir())
                candidates = ListPictureFiles(path);
            else
                candidates << path;
            for (const QString &candidate : candidates) {
                const QString name = QFileInfo(candidate).fileName();
                if (names.contains(name))
                    continue;
                LabelImageListView->setText(name);
                QImage picture;
                if (!LoadPictureFile(candidate, picture) || picture.isNull())
                    continue;
                // Tested after the load, so the limit is reported when a new and readable picture
                // really finds no room. With 149 entries and two such pictures, the first is added
                // as number 150 and the second sets full.
                if (static_cast<int>(entries_.size() + added.size()) >= MaxTextures) {
                    full = true;
                    break;
                }
                TMemItem item;
                item.Caption = candidate;
                item.Dimensions = dimensionsOf(picture);
                item.SizeText = fileSizeText(candidate);
                makeThumbnails(picture, false, item);
                added.push_back(std::move(item));
                names.insert(name);
                LabelNTextures->setText(QStringLiteral(" textures: ")
                                        + QString::number(entries_.size() + added.size()));
                LabelNTextures->repaint();
            }
            if (full)
                break;
        }
        if (full)
            dialogs().MessageDlgDSA(
                20,
                QStringLiteral("Nombre maximum (%1) de textures autorisé atteint!").arg(MaxTextures),
                QStringLiteral("Chargement de textures..."), TMsgDlgType::mtError, mbOK);
    }
    // When nothing was new or readable, the rows, their selection and Changed_ stay as they were;
    // just the guard has to be released.
    if (added.empty()) {
        adding_ = false;
        return;
    }
    std::vector<TMemItem> items = std::move(before);
    QSet<int> selected;
    for (TMemItem &a : added) {
        // The size before the insertion is the row the picture will get: with k = 3 and two
        // pictures, rows 3 and 4 end up selected.
        selected.insert(static_cast<int>(items.size()));
        // Copied and not moved, because the caption of the last added item is still read below.
        items.push_back(a);
    }
    for (TMemItem &a : after)
        items.push_back(std::move(a));
    LastPictureFileName() = added.back().Caption;
    refillLibrary(items, selected);
    if (keepView) {
        ListView1->horizontalScrollBar()->setValue(scrollH);
        ListView1->verticalScrollBar()->setValue(scrollV);
        // Row k exists, since at least one picture was inserted there. It is brought into view
        // after the old scroll position is restored, so the view moves no more than needed.
        ListView1->scrollToItem(ListView1->item(k));
    } else {
        ListView1->setFocus();
    }
    LabelImageListView->clear();
    UpdateResetButton();
    UpdateLibraryCommands();
    UpdateShellCommands();
    ShowTextureCount();
    ShowLibraryPreview();
    Changed_ = true;
    adding_ = false;
}

// Remembers the selected rows at the start of a drag. MoveTextures later finds them by
// OriginalIndex, so entries_ must not change between the two calls.
void TFTexturesManager::CollectDraggedItems()
{
    DraggedItems.clear();
    for (int r : SelectedEntries()) {
        TMemItem item = entries_[r];
        item.OriginalIndex = r;
        DraggedItems.push_back(std::move(item));
    }
}

void TFTexturesManager::MoveTextures(QPoint p)
{
    if (DraggedItems.empty() || moving_)
        return;
    moving_ = true;
    // The row is counted in the list as it stands, and front then takes that many entries that are
    // not dragged. In A B C D, dropping A on C gives k = 2 and B C A D; dropping D on B gives k =
    // 1 and A D B C.
    const int k = InsertionPoint(p);
    QSet<int> dragged;
    for (const TMemItem &d : DraggedItems)
        dragged.insert(d.OriginalIndex);
    std::vector<TMemItem> front, back, moved;
    for (int i = 0; i < static_cast<int>(entries_.size()); ++i) {
        // The dragged entries are taken in list order, so several scattered ones arrive as one
        // block in their former sequence.
        if (dragged.contains(i))
            moved.push_back(entries_[i]);
        else if (static_cast<int>(front.size()) < k)
            front.push_back(entries_[i]);
        else
            back.push_back(entries_[i]);
    }
    std::vector<TMemItem> items = std::move(front);
    QSet<int> selected;
    for (TMemItem &m : moved) {
        selected.insert(static_cast<int>(items.size()));
        items.push_back(std::move(m));
    }
    for (TMemItem &b : back)
        items.push_back(std::move(b));
    refillLibrary(items, selected);
    ListView1->setFocus();
    LabelImageListView->clear();
    moving_ = false;
    UpdateLibraryCommands();
    ShowTextureCount();
    ShowLibraryPreview();
    Changed_ = true;
}

void TFTexturesManager::DeleteSelected()
{
    const QList<int> rows = SelectedEntries();
    if (rows.isEmpty())
        return;
    const QSet<int> selected(rows.begin(), rows.end());
    std::vector<TMemItem> kept;
    kept.reserve(entries_.size());
    for (int i = 0; i < static_cast<int>(entries_.size()); ++i) {
        if (!selected.contains(i)) {
            // An entry used in a chart stays in the list, and the user gets one message for each
            // such entry. The others selected with it are still removed.
            kept.push_back(entries_[i]);
        } else if (entries_[i].Used) {
            kept.push_back(entries_[i]);
            dialogs().MessageDlgDSA(
                21,
                QStringLiteral("Impossible d'effacer la texture \"%1\"! Cette dernière est "
                               "actuellement utilisée dans l'un des graphiques.")
                    .arg(QFileInfo(entries_[i].Caption).fileName()),
                QStringLiteral("Effacement de textures de la liste..."),
                TMsgDlgType::mtInformation, mbOK);
        }
    }
    refillLibrary(kept, {});
    UpdateResetButton();
    UpdateLibraryCommands();
    ShowTextureCount();
    ShowLibraryPreview();
    Changed_ = true;
}

void TFTexturesManager::ResetToStock()
{
    if (!Shown_)
        return;
    // With an empty list there is nothing to lose, so the question is skipped. Any answer but Ok
    // leaves the list alone.
    if (!entries_.empty()
        && dialogs().MessageDlgDSA(-1,
                                   QStringLiteral("Êtes-vous sûr de vouloir réinitialiser la liste "
                                                  "des texture avec les texture propres à Jorvane?"),
                                   ApplicationTitle(), TMsgDlgType::mtConfirmation,
                                   mbOK | mbCancel)
               != mrOk)
        return;
    const QString stock = StockTexturesFolder();
    // The folder is looked for again after each retry, so the user can put it back while the box
    // is open. Giving up returns before anything has been cleared.
    while (!QFileInfo(stock).isDir()) {
        const QString text = MissingStockFolderText(QStringLiteral("data/textures"))
                             + QLatin1Char('\n')
                             + QStringLiteral("Impossible de réinitialiser la liste des textures.");
        if (dialogs().MessageDlgDSA(-1, text, ApplicationTitle(), TMsgDlgType::mtWarning,
                                    mbAbort | mbRetry)
            != mrRetry)
            return;
    }
    BusyScope busy;
    Textures_.clear();
    std::vector<TMemItem> items;
    for (const QString &path : ListPictureFiles(stock)) {
        QImage picture;
        if (!LoadPictureFile(path, picture) || picture.isNull())
            continue;
        // These records carry no bitmap and no stock mark. They serve until Ok, when
        // CommitTextures rebuilds Textures_ from the rows and fills both in, which Changed_ below
        // makes sure of.
        TTexture t;
        t.FileName = path;
        t.Name = QFileInfo(path).fileName();
        t.Index = static_cast<int32_t>(Textures_.size());
        Textures_.push_back(std::move(t));
        TMemItem item;
        item.Caption = path;
        item.Dimensions = dimensionsOf(picture);
        item.SizeText = fileSizeText(path);
        makeThumbnails(picture, false, item);
        items.push_back(std::move(item));
    }
    refillLibrary(items, {});
    // Set directly, as UpdateResetButton would come to the same result: the rows all come from the
    // stock folder.
    ButtonReinitialiser->setEnabled(false);
    ButtonReinitialiser->setToolTip(resetButtonHint(false));
    ShowTextureCount();
    ShowLibraryPreview();
    Changed_ = true;
}

// Deletes from folder the picture files that paths does not name. The deletion is final, so paths
// has to be the complete list to keep and not an extract of it.
void TFTexturesManager::PurgeUserFolder(const QString &folder, const QStringList &paths)
{
    const QString dirName = cleanFolder(folder);
    QDir dir(dirName);
    if (!dir.exists())
        return;
    // A path protects a file just when it lies in this very folder. A listed picture of the same
    // name elsewhere does not save the one here.
    QSet<QString> names;
    for (const QString &path : paths)
        if (folderOf(path) == dirName)
            names.insert(QFileInfo(path).fileName());
    // Only pictures are the library's: any other file the user keeps there stays.
    const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo &f : files)
        if (f.isFile() && HasPictureExtension(f.fileName()) && !names.contains(f.fileName()))
            QFile::remove(f.absoluteFilePath());
}

void TFTexturesManager::CommitTextures()
{
    BusyScope busy;
    const QString user = cleanFolder(UserTexturesFolder());
    const QString stock = cleanFolder(StockTexturesFolder());
    QStringList captions;
    for (const TMemItem &e : entries_)
        captions << e.Caption;
    // The purge has to come before the copying below: the new copies are not among the captions
    // and would be deleted by it. It also frees names, so that fewer copies need a number. A
    // missing folder is made, so that the copies have somewhere to go.
    if (QFileInfo(user).isDir())
        PurgeUserFolder(user, captions);
    else
        QDir().mkpath(user);
    Textures_.clear();
    for (const TMemItem &e : entries_) {
        QString path = e.Caption;
        // An entry whose file has disappeared is dropped from the result without a message.
        if (!QFileInfo(path).isFile())
            continue;
        const QString folder = folderOf(path);
        if (folder != stock && folder != user) {
            // Pictures from other folders are copied, so that the library does not depend on those
            // folders staying in place. If the target exists, FreeCopyName has found the same
            // bytes there and nothing is written; if the copy fails, the entry is dropped.
            const QString target = FreeCopyName(user, path);
            if (!QFileInfo::exists(target)) {
                QByteArray bytes;
                if (!ReadRegularFile(path, MaxPictureFileBytes, bytes) || !SaveBytesToFile(target, bytes))
                    continue;
            }
            path = target;
        }
        // The full picture is read here, from the copy if one was made, because the rows hold
        // thumbnails alone.
        QImage picture;
        if (!LoadPictureFile(path, picture) || picture.width() < 1 || picture.height() < 1)
            continue;
        TTexture t;
        // Taken from the size of the result and not from the row, so the indexes stay without gaps
        // when entries are dropped: if row 1 fails, row 2 gets index 1.
        t.Index = static_cast<int32_t>(Textures_.size());
        t.FileName = path;
        t.Name = QFileInfo(path).fileName();
        t.Stock = folderOf(path) == stock;
        t.IsUser = !t.Stock;
        t.Bitmap = picture;
        t.Used = e.Used;
        Textures_.push_back(std::move(t));
    }
}

void TFTexturesManager::AllSelectPopupClick(QObject *sender)
{
    // A toolbar command names its own list, while the pop-up's command goes to the list that has
    // the focus. If neither has it, nothing is selected.
    QAbstractItemView *list = nullptr;
    if (sender == TBItemListViewAllSelect)
        list = ListView1;
    else if (sender == TBItemExtShellListViewAllSelect)
        list = ExtShellListView1;
    else if (ListView1->hasFocus())
        list = ListView1;
    else if (ExtShellListView1->hasFocus())
        list = ExtShellListView1;
    if (!list)
        return;
    list->selectAll();
    if (list == ListView1)
        UpdateLibraryCommands();
    else
        UpdateShellCommands();
}

// ------------------------------------------------------------------------- Ok / Annuler

void TFTexturesManager::ButtonOkClick()
{
    Shown_ = false;
    // Without an edit the user folder is neither purged nor copied into. The commit comes before
    // the result is set, so that Textures_ is complete by the time the dialog ends.
    if (Changed_)
        CommitTextures();
    SetModalResult(mrOk);
}

void TFTexturesManager::ButtonCancelClick()
{
    // The edits are abandoned simply by not committing them: files are deleted and copied in
    // CommitTextures, which is not called here.
    Shown_ = false;
    SetModalResult(mrCancel);
}

void TFTexturesManager::closeEvent(QCloseEvent *event)
{
    Shown_ = false;
    // Closing the window by its frame counts as cancelling. A result that Ok or the cancel button
    // has already set is kept.
    if (ModalResult() == mrNone)
        SetModalResult(mrCancel);
    TModalForm::closeEvent(event);
}

// ------------------------------------------------------------------------- mouse, keys, drags

void TFTexturesManager::startDrag(QAbstractItemView *source, QPoint pos)
{
    if (source == ExtShellListView1) {
        // The payload is fixed here, at the start of the drag. If it is empty, dragSource_ stays
        // null, and the mouse handler reads that as no drag.
        CollectSelectedPaths();
        if (SelectedPaths.isEmpty())
            return;
    } else {
        CollectDraggedItems();
        if (DraggedItems.empty())
            return;
    }
    dragSource_ = source;
    QImage picture;
    QPoint origin;
    // The picture is an extra: if it cannot be made, the drag goes on without one.
    if (MakeDragPicture(source, picture, origin) && !picture.isNull()) {
        // The point of the picture that stays under the pointer. A press at 50, 30 with the
        // picture starting at 40, 10 gives 10, 20; the clamp keeps it inside the picture.
        dragHotSpot_ = QPoint(std::clamp(pos.x() - origin.x(), 0, picture.width() - 1),
                              std::clamp(pos.y() - origin.y(), 0, picture.height() - 1));
        const QPixmap pixmap = DragPixmap(picture, ListColor(source));
        // A frameless window of its own, so that it can follow the pointer beyond the dialog's
        // edges. It lets mouse events through and so does not get between the pointer and the
        // lists.
        dragPicture_ = new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
        dragPicture_->setAttribute(Qt::WA_TransparentForMouseEvents);
        dragPicture_->setAttribute(Qt::WA_TranslucentBackground);
        dragPicture_->setPixmap(pixmap);
        dragPicture_->resize(pixmap.size());
        dragPicture_->move(source->viewport()->mapToGlobal(pos) - dragHotSpot_);
        dragPicture_->show();
    }
    if (source == ListView1)
        ExtShellListView1->setFocus();
}

void TFTexturesManager::endDrag(QPoint globalPos)
{
    QAbstractItemView *source = dragSource_;
    // Cleared first, because adding may open a message box, and mouse moves arriving meanwhile
    // would still be handled as part of the drag.
    dragSource_ = nullptr;
    delete dragPicture_;
    const QPoint drop = ListView1->viewport()->mapFromGlobal(globalPos);
    // A drop anywhere but on the library list changes nothing. The browser's entries are added
    // there, and the library's own are moved.
    const bool onLibrary = ListView1->viewport()->rect().contains(drop);
    if (onLibrary && source == ExtShellListView1 && !SelectedPaths.isEmpty())
        AddTextures(drop, false);
    else if (onLibrary && source == ListView1)
        MoveTextures(drop);
    // The payload belongs to one drag; left behind, it could be taken for that of the next.
    SelectedPaths.clear();
    DraggedItems.clear();
}

bool TFTexturesManager::eventFilter(QObject *watched, QEvent *event)
{
    if (!ListView1 || !ExtShellListView1 || !ImageListView || !ImageExtListView)
        return false; // still being built
    // The preview panels refit their picture.
    if (event->type() == QEvent::Resize) {
        if (watched == ImageListView->parentWidget() && !shownLibraryPicture_.isNull())
            ShowPreview(&shownLibraryPicture_, true, false, QStringLiteral("@"));
        else if (watched == ImageExtListView->parentWidget() && !shownShellPicture_.isNull())
            ShowPreview(&shownShellPicture_, false, false, QStringLiteral("@"));
        return false;
    }
    QAbstractItemView *list = nullptr;
    if (watched == ListView1->viewport())
        list = ListView1;
    else if (watched == ExtShellListView1->viewport())
        list = ExtShellListView1;
    // While a key is held the previews wait: an arrow key's release shows the entry reached.
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
        && (watched == ListView1 || watched == ExtShellListView1)) {
        auto *ke = static_cast<QKeyEvent *>(event);
        bool &held = watched == ListView1 ? libraryKeyHeld_ : shellKeyHeld_;
        if (event->type() == QEvent::KeyPress) {
            // The key is consumed even when deletion is disabled, so the list itself never acts on
            // it.
            if (watched == ListView1 && ke->key() == Qt::Key_Delete) {
                if (TBItemSuppr->isEnabled())
                    DeleteSelected();
                return true;
            }
            held = true;
            return false;
        }
        // A held key can produce a stream of repeated releases. These are ignored, so the previews
        // wait for the real one.
        if (ke->isAutoRepeat())
            return false;
        held = false;
        const bool arrow = ke->key() == Qt::Key_Left || ke->key() == Qt::Key_Right
                           || ke->key() == Qt::Key_Up || ke->key() == Qt::Key_Down;
        if (Shown_ && arrow) {
            if (watched == ListView1) {
                UpdateLibraryCommands();
                ShowLibraryPreview();
            } else {
                UpdateShellCommands();
                ShowShellPreview();
            }
        }
        return false;
    }
    if (!list)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *me = static_cast<QMouseEvent *>(event);
        const QPoint pos = me->position().toPoint();
        if (me->button() == Qt::RightButton) {
            // Brings the shared menu in line with the list clicked before it opens. The press is
            // then passed on, so that the list handles it too.
            if (list == ListView1)
                UpdateLibraryCommands();
            else
                UpdateShellCommands();
            TBToolbarExtPopup->popup(me->globalPosition().toPoint());
            return false;
        }
        if (me->button() == Qt::LeftButton) {
            pressList_ = list;
            pressPos_ = pos;
            // In a folder of sub-folders only, one folder at a time.
            if (list == ExtShellListView1 && !shellHasFiles()) {
                // Deselects every folder but the one under the pointer. On an empty spot the row
                // is -1, which matches none, so all are deselected.
                const int under = list->indexAt(pos).row();
                for (int i = 0; i < shellCount(); ++i)
                    if (i != under && ExtShellListView1->Selected(i))
                        ExtShellListView1->SetSelected(i, false);
            }
            // A press on a selected entry keeps the selection: it may start a drag.
            const QModelIndex under = list->indexAt(pos);
            // Consuming the press stops the view from reducing the selection to the entry pressed.
            // With Ctrl or Shift held, or with one entry selected, the view handles the press as
            // usual.
            if (under.isValid() && list->selectionModel()->isSelected(under)
                && me->modifiers() == Qt::NoModifier
                && list->selectionModel()->selectedIndexes().size() > 1)
                return true;
        }
        return false;
    }
    case QEvent::MouseMove: {
        auto *me = static_cast<QMouseEvent *>(event);
        // Qt keeps sending moves to the widget where the button went down, so the picture follows
        // outside the list as well. Consuming them keeps the view from changing the selection
        // during the drag.
        if (dragSource_) {
            if (dragPicture_)
                dragPicture_->move(me->globalPosition().toPoint() - dragHotSpot_);
            return true;
        }
        if (!(me->buttons() & Qt::LeftButton) || pressList_ != list)
            return false;
        const QPoint pos = me->position().toPoint();
        // One pixel in either direction is enough to start a drag; a move event at the very spot
        // of the press is not.
        if (std::abs(pos.x() - pressPos_.x()) < 1 && std::abs(pos.y() - pressPos_.y()) < 1)
            return false;
        if (!list->selectionModel()->hasSelection())
            return false;
        if (list == ExtShellListView1) {
            // Recomputed for the current selection, so that nothing can be dragged that the add
            // command would refuse, as when the library is full.
            UpdateShellCommands();
            if (!TBItemAddPopup->isEnabled())
                return false;
        }
        // Starts from the point of the press and not from the present one, so the picture is held
        // where the user took it.
        startDrag(list, pressPos_);
        return dragSource_ != nullptr;
    }
    case QEvent::MouseButtonRelease: {
        auto *me = static_cast<QMouseEvent *>(event);
        pressList_ = nullptr;
        // Another button released in the middle of a drag does not end it.
        if (dragSource_ && me->button() == Qt::LeftButton) {
            endDrag(me->globalPosition().toPoint());
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}

} // namespace jorvane
