// The pages the fill chooser and the surface-appearance dialog share: built, drawn and driven
// here once.
#include "graphwidgets/fills/fillpages.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "common/program/dialogs.h"
#include "common/files/picturecodecs.h"
#include "controls/colors/colorpalettemenu.h"
#include "controls/colors/colorscontainer.h"
#include "controls/textures/texturelibrary.h"
#include "platform/systemhelpers.h"
#include "drawing/objects/objecttables.h"
#include "graphwidgets/fills/texturebox.h"

namespace jorvane {

// The starting colours go straight into the fields, so they are not added to ColorsContainer() as
// the setters would do. settling points to a flag kept elsewhere that SetPagesShown and the tab
// handler use later, so the flag must outlive this object.
TFillPages::TFillPages(QWidget *form, bool *settling, TColor back, TColor lines, int32_t width)
    : BkgBrushColor(back), BkgBrushStyleColor(lines), BkgBrushStyleWidth(width), pagesForm_(form), settling_(settling)
{
}

TFillPages::~TFillPages() = default;

// Stores the colour and enters it in the shared colours container. Nothing is redrawn here: the
// caller runs DrawPatternPictures when the pattern pictures have to follow, as StorePatternColor
// does.
void TFillPages::SetBkgBrushColor(TColor c)
{
    BkgBrushColor = c;
    ColorsContainer().AddColor(c);
}

void TFillPages::SetBkgBrushStyleColor(TColor c)
{
    BkgBrushStyleColor = c;
    ColorsContainer().AddColor(c);
}

// A negative width is ignored and the former one stays, while zero is accepted. The pattern
// pictures are not redrawn.
void TFillPages::SetBkgBrushStyleWidth(int32_t width)
{
    if (width >= 0)
        BkgBrushStyleWidth = width;
}

void TFillPages::SetImageBitMap(const QImage &picture)
{
    // A picture without width or height clears the stored one instead of leaving the old picture
    // in place.
    ImageBitMap = picture.width() > 0 && picture.height() > 0 ? picture : QImage();
}

void TFillPages::SetTextureBitMap(const QImage &picture)
{
    TextureBitMap = picture.width() > 0 && picture.height() > 0 ? picture : QImage();
}

void TFillPages::SetTabTextures(const TArrayTTexture &textures)
{
    TabTextures = textures; // QImage copies detach on the first write: a deep copy
}

// offered must refer to one of the visibility flags that SetPagesShown reads, such as
// TexturesVisible. It is written first because the tabs are then rebuilt from the four flags.
void TFillPages::SetPageOffered(bool &offered, bool on)
{
    offered = on;
    SetPagesShown();
}

QWidget *TFillPages::ActivePage() const
{
    return PageControl1->currentWidget();
}

// ---------------------------------------------------------------- building

void TFillPages::BuildFrame(const TFillFrameLayout &layout)
{
    // Has to run before the other Build functions: they place their controls on the pages made
    // here, and BuildMotifsControls also needs palette_. The connections take the form as their
    // context, so they end when the form is destroyed.
    QWidget *form = pagesForm_;
    EditReceiver = new QLineEdit(form);
    EditReceiver->setObjectName(QStringLiteral("EditReceiver"));
    EditReceiver->setGeometry(layout.Receiver);
    // The form sees this field's key presses before the field does. MyMotifsImagesClick gives the
    // field the focus so that the arrow keys can move through the patterns.
    EditReceiver->installEventFilter(form);

    PageControl1 = new QTabWidget(form);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setGeometry(layout.Pages);
    PageControl1->hide();
    // Pages that are not offered are kept by the form (they have no tab).
    auto page = [form](const char *name) {
        auto *w = new QWidget(form);
        w->setObjectName(QString::fromLatin1(name));
        w->hide();
        return w;
    };
    TabSheetGradients = page("TabSheetGradients");
    TabSheetTextures = page("TabSheetTextures");
    TabSheetBitMap = page("TabSheetBitMap");
    TabSheetMotifs = page("TabSheetMotifs");

    ButtonOk = new QPushButton(QStringLiteral("Ok"), form);
    ButtonOk->setObjectName(QStringLiteral("ButtonOk"));
    ButtonOk->setGeometry(layout.ButtonsLeft, 22, layout.ButtonsWidth, 23);
    ButtonOk->setDefault(true);
    QObject::connect(ButtonOk, &QPushButton::clicked, form, [this] { ButtonOkClick(); });
    ButtonCancel = new QPushButton(QStringLiteral("Annuler"), form);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    ButtonCancel->setGeometry(layout.ButtonsLeft, 56, layout.ButtonsWidth, 23);

    LabelApercu = new QLabel(QStringLiteral("Aperçu:"), form);
    LabelApercu->setObjectName(QStringLiteral("LabelApercu"));
    LabelApercu->move(layout.ApercuLabel);
    PanelApercu = new QWidget(form);
    PanelApercu->setObjectName(QStringLiteral("PanelApercu"));
    PanelApercu->setGeometry(QRect(layout.ApercuPanel, QSize(80, 80)));
    ImageApercu = new TStretchedImage(PanelApercu);
    ImageApercu->setObjectName(QStringLiteral("ImageApercu"));
    // Leaves a margin of 2 on each side of the 80 by 80 panel: 80 - 2 * 2 = 76.
    ImageApercu->setGeometry(2, 2, 76, 76);
    ImageApercu->setToolTip(QStringLiteral("Aperçu du remplissage sélectionné"));

    palette_ = new TColorPaletteMenu(form, false);
    palette_->OnSwatchClick = [this](TColor c) { ColorItemClick(c); };
    palette_->OnOtherColors = [this] { OtherColorClick(); };
}

void TFillPages::BuildTexturesControls(const TTexturePageLayout &layout)
{
    QWidget *form = pagesForm_;
    QWidget *p = TabSheetTextures;
    ScrollBoxTextures = new QScrollArea(p);
    ScrollBoxTextures->setObjectName(QStringLiteral("ScrollBoxTextures"));
    ScrollBoxTextures->setGeometry(layout.Scroll);
    ScrollBoxTextures->setFocusPolicy(Qt::StrongFocus);
    ScrollBoxTextures->setWidgetResizable(false);
    // Made without a parent because setWidget hands it to the scroll area, which then owns it. Its
    // height starts at 0 and grows with the thumbnails; as the area does not resize its widget,
    // the scroll range follows the size set by AddTextureThumbAt.
    TexturesGrid = new QWidget;
    TexturesGrid->setObjectName(QStringLiteral("TexturesGrid"));
    TexturesGrid->resize(TextureThumbColumns * TextureThumbSide, 0);
    ScrollBoxTextures->setWidget(TexturesGrid);
    // Three filters are needed: keys arrive at the scroll area when it has the focus, while clicks
    // and wheel turns arrive at its viewport or at the grid. PagesEventFilter tells them apart by
    // the watched object.
    ScrollBoxTextures->installEventFilter(form);
    ScrollBoxTextures->viewport()->installEventFilter(form);
    TexturesGrid->installEventFilter(form);

    LabelTextureFileName = new QLabel(p);
    LabelTextureFileName->setObjectName(QStringLiteral("LabelTextureFileName"));
    LabelTextureFileName->setGeometry(6, layout.LabelTop, 291, 18);
    LabelTextureFileName->setAlignment(Qt::AlignCenter);
    LabelTextureFileName->setFrameShape(QFrame::Panel);
    LabelTextureFileName->setFrameShadow(QFrame::Sunken);
    ImageTextureStatus = new QLabel(p);
    ImageTextureStatus->setObjectName(QStringLiteral("ImageTextureStatus"));
    ImageTextureStatus->setGeometry(layout.Status);

    ButtonAutreTexture = new QPushButton(QStringLiteral("Autre(s) texture(s) ..."), p);
    ButtonAutreTexture->setObjectName(QStringLiteral("ButtonAutreTexture"));
    ButtonAutreTexture->setGeometry(6, layout.ButtonsTop, 157, 21);
    ButtonAutreTexture->setToolTip(QStringLiteral("Charger une ou plusieurs autres textures"));
    QObject::connect(ButtonAutreTexture, &QPushButton::clicked, form, [this] { ButtonAutreTextureClick(); });
    ButtonTexturesManager = new QPushButton(QStringLiteral("Gérer les textures ..."), p);
    ButtonTexturesManager->setObjectName(QStringLiteral("ButtonTexturesManager"));
    ButtonTexturesManager->setGeometry(166, layout.ButtonsTop, 149, 21);
    ButtonTexturesManager->setToolTip(QStringLiteral("Charger une ou plusieurs autres textures"));
    QObject::connect(ButtonTexturesManager, &QPushButton::clicked, form, [this] { ButtonTexturesManagerClick(); });
    // The form moves them down as it grows.
    for (QWidget *w : std::initializer_list<QWidget *>{LabelTextureFileName, ImageTextureStatus, ButtonAutreTexture,
                                                        ButtonTexturesManager})
        w->setProperty("designTop", w->y());
}

void TFillPages::BuildPictureControls(const TPicturePageLayout &layout)
{
    QWidget *form = pagesForm_;
    QWidget *p = TabSheetBitMap;
    ButtonOpenImage = new QPushButton(QStringLiteral("Sélectionner une image"), p);
    ButtonOpenImage->setObjectName(QStringLiteral("ButtonOpenImage"));
    ButtonOpenImage->setToolTip(QStringLiteral("Sélectionner une image à partir d'un fichier"));
    // At least its designed width, and as wide as its caption asks in the font in force.
    ButtonOpenImage->setGeometry(6, 8, std::max(layout.OpenWidth, ButtonOpenImage->sizeHint().width()), 23);
    PanelImage = new QWidget(p);
    PanelImage->setObjectName(QStringLiteral("PanelImage"));
    PanelImage->setGeometry(layout.Panel);
    ImageShowBitMap = new TStretchedImage(PanelImage);
    ImageShowBitMap->setObjectName(QStringLiteral("ImageShowBitMap"));
    // A double click on an empty frame does nothing, since there is no picture to confirm.
    QObject::connect(ImageShowBitMap, &TStretchedImage::DoubleClicked, form, [this] {
        if (!ImageShowBitMap->Picture().isNull())
            ConfirmChoice();
    });
    LabelImageBitMap = new QLabel(p);
    LabelImageBitMap->setObjectName(QStringLiteral("LabelImageBitMap"));
    LabelImageBitMap->setGeometry(6, layout.LabelTop, 309, 18);
    LabelImageBitMap->setAlignment(Qt::AlignCenter);
    LabelImageBitMap->setProperty("designTop", LabelImageBitMap->y());

    TBSubmenuItemImageSelect = new QMenu(QStringLiteral("Select"), form);
    TBSubmenuItemImageSelect->setObjectName(QStringLiteral("TBSubmenuItemImageSelect"));
    // The action itself is passed to CreateBitMapObject. PictureFromFileOrClipboard also tells
    // sources apart by the action's pointer, so PrepareSourcesMenu is free to change the captions.
    auto item = [this, form](const char *name, const QString &caption) {
        QAction *a = TBSubmenuItemImageSelect->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        QObject::connect(a, &QAction::triggered, form, [this, a] { CreateBitMapObject(a); });
        return a;
    };
    TBItemBitMapObjectFile = item("TBItemBitMapObjectFile", QStringLiteral("à partir d'un fichier..."));
    TBSubmenuItemReouvrir = TBSubmenuItemImageSelect->addMenu(QStringLiteral("réouvrir"));
    TBSubmenuItemReouvrir->setObjectName(QStringLiteral("TBSubmenuItemReouvrir"));
    TBSubmenuItemReouvrir->menuAction()->setObjectName(QStringLiteral("TBSubmenuItemReouvrir"));
    // Stays disabled until PrepareSourcesMenu finds recent files to list.
    TBSubmenuItemReouvrir->setEnabled(false);
    TBItemBitMapObjectColler = item("TBItemBitMapObjectColler", QStringLiteral("à partir du presse-papiers"));
    TBItemBitMapObjectThisGraph = item("TBItemBitMapObjectThisGraph", QString::fromUtf8(layout.Sources[0]));
    TBItemBitMapObjectTheOtherGraph = item("TBItemBitMapObjectTheOtherGraph", QString::fromUtf8(layout.Sources[1]));
    TBItemBitMapObjectTheGraphXD1 = item("TBItemBitMapObjectTheGraphXD1", QString::fromUtf8(layout.Sources[2]));
    TBItemBitMapObjectTheGraphXD2 = item("TBItemBitMapObjectTheGraphXD2", QString::fromUtf8(layout.Sources[3]));
    // aboutToShow comes before the menu is drawn, which leaves time to bring its items up to date
    // with the clipboard and the recent files.
    QObject::connect(TBSubmenuItemImageSelect, &QMenu::aboutToShow, form, [this] { TBSubmenuItemImageSelectPopup(); });
    QObject::connect(ButtonOpenImage, &QPushButton::clicked, form, [this] {
        // The point (0, height) is the button's lower left corner, so the menu drops down under
        // it.
        TBSubmenuItemImageSelect->popup(ButtonOpenImage->mapToGlobal(QPoint(0, ButtonOpenImage->height())));
    });
}

void TFillPages::BuildMotifsControls(int colourWidth, const QRect &widthRect)
{
    QWidget *p = TabSheetMotifs;
    PanelMotif = new QWidget(p);
    PanelMotif->setObjectName(QStringLiteral("PanelMotif"));
    PanelMotif->setGeometry(6, 10, 309, 211);
    PanelMotif->setAutoFillBackground(true);
    // Clicks on the panel's bare area, beside the thumbnails, come through this filter and clear
    // the selected pattern.
    PanelMotif->installEventFilter(pagesForm_);
    LabelMotifs = new QLabel(p);
    LabelMotifs->setObjectName(QStringLiteral("LabelMotifs"));
    LabelMotifs->setGeometry(6, 222, 307, 18);
    LabelMotifs->setAlignment(Qt::AlignCenter);
    auto colourItem = [this, p](const char *name, const QString &caption, const QString &hint, int top) {
        auto *b = new TColorMenuButton(QString::fromLatin1(name), p);
        b->SetCaption(caption);
        b->setToolTip(hint);
        b->move(6, top);
        // Both buttons share the one palette made in BuildFrame, so OnPopup passes on the button
        // that opened it; this tells the motif colour from the background colour.
        palette_->Attach(b);
        b->OnPopup = [this, b] { ColorMenuPopup(b); };
        return b;
    };
    TBSubmenuItemMotifColor = colourItem("TBSubmenuItemMotifColor", QStringLiteral("Couleur de motif"),
                                         QStringLiteral("Choix de la couleur du motif"), 246);
    TBSubmenuItemBkgColor = colourItem("TBSubmenuItemBkgColor", QStringLiteral("Couleur de fond"),
                                       QStringLiteral("Choix de la couleur de fond du motif"), 268);
    TBSubmenuItemBkgStyleWidth = new QToolButton(p);
    TBSubmenuItemBkgStyleWidth->setObjectName(QStringLiteral("TBSubmenuItemBkgStyleWidth"));
    TBSubmenuItemBkgStyleWidth->setText(QStringLiteral("Epaisseur de ligne/taille de motif"));
    TBSubmenuItemBkgStyleWidth->setToolTip(
        QStringLiteral("Choix de l'épaisseur de ligne du motif/de la taille du motif"));
    TBSubmenuItemBkgStyleWidth->setPopupMode(QToolButton::InstantPopup);
    // The two colours share one width, at least the designed one and as much as the wider
    // caption asks in the font in force.
    const int colour = std::max({colourWidth, TBSubmenuItemMotifColor->sizeHint().width(),
                                 TBSubmenuItemBkgColor->sizeHint().width()});
    for (TColorMenuButton *b : {TBSubmenuItemMotifColor, TBSubmenuItemBkgColor})
        b->setGeometry(b->x(), b->y(), colour, 20);
    // The width's button keeps its designed place unless the colours reach it on its row; then
    // it follows them. It is as wide as its caption asks.
    QRect r = widthRect;
    const QRect motif = TBSubmenuItemMotifColor->geometry();
    // Tests whether the two rectangles share a row; bottom() is the last pixel inside. The motif
    // button covers rows 246 to 265, so a rectangle starting at 268 keeps its place. On a shared
    // row, a motif button of width 100 at x = 6 has right() = 105, and the width's button starts
    // at 108 or further right, leaving two free pixels.
    if (r.top() <= motif.bottom() && r.bottom() >= motif.top())
        r.moveLeft(std::max(r.left(), motif.right() + 1 + 2));
    r.setWidth(std::max(r.width(), TBSubmenuItemBkgStyleWidth->sizeHint().width()));
    TBSubmenuItemBkgStyleWidth->setGeometry(r);
}

// How far the widest page reaches past the designed right edge, which has to be given in page
// coordinates. Controls widen with their captions, so this runs after the pages are built. A child
// at x = 166 with width 170 ends at 336; against a designed edge of 321 the result is 15. It is
// never negative, and pages that are not offered count too.
int TFillPages::PagesExtraWidth(int designedRight) const
{
    int right = designedRight;
    for (QWidget *page : {TabSheetGradients, TabSheetTextures, TabSheetBitMap, TabSheetMotifs})
        for (const QWidget *c : page->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            right = std::max(right, c->geometry().right() + 1);
    return right - designedRight;
}

void TFillPages::SetPagesShown()
{
    // Offered pages in their fixed order; a page not offered has no tab at all.
    const bool was = *settling_;
    *settling_ = false;
    // Remembered because taking the tabs off changes the current page. With the flag down, the
    // handler from OfferPages ignores the changes made during the rebuild; the flag's former value
    // is put back at the end, so a call made while it was already down leaves it down.
    QWidget *current = PageControl1->currentWidget();
    while (PageControl1->count() > 0)
        PageControl1->removeTab(0);
    const std::pair<QWidget *, bool> pages[4] = {{TabSheetGradients, GradientsVisible},
                                                 {TabSheetTextures, TexturesVisible},
                                                 {TabSheetBitMap, ImageVisible},
                                                 {TabSheetMotifs, MotifsVisible}};
    const char *const captions[4] = {"Dégradés", "Textures", "Image", "Motifs"};
    for (int i = 0; i < 4; ++i) {
        if (pages[i].second) {
            PageControl1->addTab(pages[i].first, QString::fromUtf8(captions[i]));
        } else {
            // removeTab does not delete the page and leaves it inside the tab widget, so the form
            // has to take it back. setParent keeps the page and its controls alive for a later
            // offer.
            pages[i].first->setParent(pagesForm_);
            pages[i].first->hide();
        }
    }
    // addTab has just given the textures tab its plain caption, so the count is written again.
    SetTexturesCaption();
    // When the former page is no longer offered, the choice made by the tab widget stands.
    if (current && PageControl1->indexOf(current) >= 0)
        PageControl1->setCurrentWidget(current);
    *settling_ = was;
}

// The first tabs are made before the handler is connected. Call it once: a second call would
// connect a second handler, and a tab change would then run PageControl1Change twice.
void TFillPages::OfferPages()
{
    SetPagesShown();
    QObject::connect(PageControl1, &QTabWidget::currentChanged, pagesForm_, [this] {
        if (*settling_)
            PageControl1Change();
    });
}

void TFillPages::SetTexturesCaption()
{
    // indexOf gives -1 while the page is not offered, and nothing is written then. With 12
    // textures the tab reads "Textures (12)".
    const int i = PageControl1->indexOf(TabSheetTextures);
    if (i >= 0)
        PageControl1->setTabText(i, QStringLiteral("Textures (%1)").arg(TabTextures.size()));
}

// ---------------------------------------------------------------- textures

TFillThumb *TFillPages::NewThumb(QWidget *grid, const QString &name, const QRect &cell,
                                 void (TFillPages::*click)(TFillThumb *))
{
    auto *thumb = new TFillThumb(grid);
    thumb->setObjectName(name);
    thumb->setGeometry(cell);
    // The handler is a member function pointer, so textures and patterns share this code and
    // differ in the function passed.
    QObject::connect(thumb, &TFillThumb::Clicked, pagesForm_, [this, click](TFillThumb *s) { (this->*click)(s); });
    // The click is applied again before confirming, so the choice confirmed is that of the
    // thumbnail double-clicked.
    QObject::connect(thumb, &TFillThumb::DoubleClicked, pagesForm_, [this, click](TFillThumb *s) {
        (this->*click)(s);
        ConfirmChoice();
    });
    return thumb;
}

// Thumbnails must be added in order, with t equal to the present number of thumbnails and below
// the size of TabTextures. Other code uses one index for both lists and would otherwise pair a
// thumbnail with the wrong texture.
void TFillPages::AddTextureThumbAt(int t)
{
    // Cells fill a row from left to right, then the next row. If a row held 4 columns, t = 6 would
    // land in column 2 of row 1, both counted from 0.
    TFillThumb *thumb = NewThumb(TexturesGrid, QStringLiteral("TextureThumb%1").arg(t),
                                 QRect((t % TextureThumbColumns) * TextureThumbSide,
                                       (t / TextureThumbColumns) * TextureThumbSide, TextureThumbSide,
                                       TextureThumbSide),
                                 &TFillPages::TextureThumbClick);
    const TTexture &tex = TabTextures[size_t(t)];
    const QImage pic = TextureThumbPicture(tex.Bitmap);
    thumb->SetPictures(pic, FramedThumbPicture(pic));
    // A texture without a file name shows its own name as the hint.
    thumb->setToolTip(tex.FileName.isEmpty() ? tex.Name : tex.FileName);
    thumb->show();
    TextureThumbs.push_back(thumb);
    TextureThumbCount = int(TextureThumbs.size());
    // Rounds up to whole rows: with 4 columns, 4 thumbnails give (4 - 1) / 4 + 1 = 1 row and 5
    // give 2. The count is at least 1 here, so the subtraction never goes below zero.
    const int rows = (TextureThumbCount - 1) / TextureThumbColumns + 1;
    TexturesGrid->resize(TextureThumbColumns * TextureThumbSide, rows * TextureThumbSide);
}

// Expects TextureThumbs to be empty, since it adds a thumbnail for every texture from index 0. The
// grid is hidden meanwhile, so it is not repainted for each one.
void TFillPages::BuildTextureThumbs()
{
    TexturesGrid->hide();
    for (int t = 0; t < int(TabTextures.size()); ++t)
        AddTextureThumbAt(t);
    TexturesGrid->show();
}

// The thumbnails are deleted at once, so this must not be reached from a signal of one of them.
// Count and grid height go back to zero first, which also leaves a proper empty grid when there
// are no textures.
void TFillPages::RebuildTextureThumbs()
{
    for (TFillThumb *t : TextureThumbs)
        delete t;
    TextureThumbs.clear();
    TextureThumbCount = 0;
    TexturesGrid->resize(TextureThumbColumns * TextureThumbSide, 0);
    if (!TabTextures.empty())
        BuildTextureThumbs();
}

// Adds the next missing thumbnail, or nothing when the thumbnails have caught up with TabTextures,
// so it can be called in a loop.
void TFillPages::AddTextureThumb()
{
    if (TextureThumbCount < int(TabTextures.size()))
        AddTextureThumbAt(TextureThumbCount);
}

// Replaces the whole list and rebuilds the thumbnails, since the former indices no longer hold.
// With selectCurrent it looks for the texture in use in the new list; when none is found, or none
// was asked for, the last thumbnail is chosen. While the textures page is not offered, the
// thumbnails are left as they were.
void TFillPages::TakeManagedTextures(const TArrayTTexture &textures, bool selectCurrent, bool firstMatch)
{
    TabTextures = textures;
    TabTexturesHasChanged = true;
    if (TexturesVisible) {
        RebuildTextureThumbs();
        bool selected = false;
        if (selectCurrent) {
            PageControl1->setCurrentWidget(TabSheetTextures);
            for (size_t i = 0; i < TextureThumbs.size(); ++i) {
                const TTexture &t = TabTextures[i];
                // A texture is recognised by its name and its picture's size; the pixels are not
                // compared.
                if (t.Name != TextureName || t.Bitmap.size() != TextureBitMap.size())
                    continue;
                if (firstMatch) {
                    PageControl1->show();
                    ScrollBoxTextures->setFocus();
                }
                // Without firstMatch the loop goes on, so when several textures match each is
                // clicked in turn and the last click stands.
                TextureThumbClick(TextureThumbs[i]);
                ScrollToTexture(int(i));
                selected = true;
                if (firstMatch)
                    break;
            }
        }
        if (!TextureThumbs.empty() && !selected) {
            TextureThumbClick(TextureThumbs.back());
            QScrollBar *bar = ScrollBoxTextures->verticalScrollBar();
            bar->setValue(bar->maximum());
        }
    }
    // Worked out again from the new size, because the list may have dropped below the limit as
    // well as reached it.
    ButtonAutreTexture->setEnabled(int(TabTextures.size()) < MaxTextures);
    SetTexturesCaption();
}

// Returns an empty list when the user cancels or when a picture dialog is already open. The dialog
// handles events while it is open, so a second request can arrive before the first one returns.
QStringList TFillPages::ChooseTextureFiles()
{
    if (pictureDialogOpen_)
        return {};
    pictureDialogOpen_ = true;
    // The destructor lowers the flag on every way out, an exception included; a flag left up would
    // block all later picture dialogs. PictureFromFileOrClipboard uses the same flag in the same
    // way.
    struct Close {
        bool &open;
        ~Close() { open = false; }
    } close{pictureDialogOpen_};
    // Starts in the folder of the last picture opened, or in the textures folder when there is
    // none yet.
    const QString folder = LastPictureFileName().isEmpty() ? OtherTexturesFolder()
                                                           : QFileInfo(LastPictureFileName()).absolutePath();
    return ChooseFillPictureFiles(pagesForm_, true, folder);
}

// Adds the files to TabTextures and returns copies of the pictures added. failed may be true while
// some were added, so the caller has to look at both. Thumbnails are left to the caller.
std::vector<QImage> TFillPages::LoadTextureFiles(const QStringList &files, bool &failed)
{
    const TAddedTextures r = AddTextureFiles(TabTextures, files);
    failed = r.Failed;
    if (r.LimitReached)
        ButtonAutreTexture->setEnabled(false);
    std::vector<QImage> added;
    // The new textures stand at the end of the list: with 13 textures after adding 3, the loop
    // runs from 13 - 3 = 10 to 12.
    for (size_t i = TabTextures.size() - size_t(r.Added); i < TabTextures.size(); ++i)
        added.push_back(TabTextures[i].Bitmap);
    if (r.Added > 0)
        TabTexturesHasChanged = true;
    return added;
}

void TFillPages::ButtonAutreTextureClick()
{
    const QStringList files = ChooseTextureFiles();
    if (files.isEmpty())
        return;
    ScrollBoxTextures->hide();
    bool failed = false;
    std::vector<QImage> added;
    // Running out of memory is caught here, because an exception must not pass through Qt's signal
    // handling.
    try {
        added = LoadTextureFiles(files, failed);
    } catch (...) {
        failed = true;
        ShowMessageReset(QStringLiteral("Mémoire disponible insuffisante !"));
    }
    // The folder and extension are remembered after a full success alone, so a file that could not
    // be read does not become the next starting point. "bois.JPG" leaves "jpg" as the default
    // extension.
    if (!failed) {
        LastPictureFileName() = files.last();
        const QString ext = QFileInfo(files.last()).suffix().toLower();
        if (!ext.isEmpty())
            fillPictureFiles().DefaultPictureExt = ext;
    }
    if (!added.empty()) {
        // Tests the list and not the result, so the thumbnails catch up with TabTextures whatever
        // the number of files. It must come before the click below, which takes the last thumbnail
        // as the newest texture.
        while (TextureThumbCount < int(TabTextures.size()))
            AddTextureThumb();
        ScrollBoxTextures->show();
        TextureThumbClick(TextureThumbs.back());
        QScrollBar *bar = ScrollBoxTextures->verticalScrollBar();
        bar->setValue(bar->maximum());
    }
    // Needed when nothing was added: the box was hidden before loading and would otherwise stay
    // so.
    ScrollBoxTextures->show();
    SetTexturesCaption();
}

void TFillPages::ButtonTexturesManagerClick()
{
    try {
        RunTexturesManager();
    } catch (...) {
        ShowMessageReset(QStringLiteral("Mémoire disponible insuffisante !"));
    }
}

// Read from the state of the thumbnails, not from a stored index; -1 when none is selected, as
// after a click on the bare grid.
int TFillPages::SelectedTexture() const
{
    for (size_t i = 0; i < TextureThumbs.size(); ++i)
        if (TextureThumbs[i]->State() == TFillThumb::stClicked1)
            return int(i);
    return -1;
}

void TFillPages::ScrollToTexture(int i)
{
    ScrollBoxTextures->verticalScrollBar()->setValue(TextureScrollTop(i));
}

// ---------------------------------------------------------------- picture

void TFillPages::PrepareSourcesMenu(const char *const captions[4], const bool offered[4])
{
    // The order is a contract with the caller: captions[i] and offered[i] belong to graphs[i], the
    // same order as layout.Sources in BuildPictureControls.
    QAction *const graphs[4] = {TBItemBitMapObjectThisGraph, TBItemBitMapObjectTheOtherGraph,
                                TBItemBitMapObjectTheGraphXD1, TBItemBitMapObjectTheGraphXD2};
    for (int i = 0; i < 4; ++i) {
        graphs[i]->setText(QString::fromUtf8(captions[i]));
        graphs[i]->setEnabled(offered[i]);
    }
    const QMimeData *data = QApplication::clipboard()->mimeData();
    TBItemBitMapObjectColler->setEnabled(data && data->hasImage());
    // The list is made afresh each time; clearing the menu deletes its former actions and their
    // connections with them.
    TBSubmenuItemReouvrir->clear();
    const bool recent = MRUImagesList && !MRUImagesList->isEmpty();
    TBSubmenuItemReouvrir->setEnabled(recent);
    TBSubmenuItemReouvrir->menuAction()->setEnabled(recent);
    if (recent)
        for (const QString &file : *MRUImagesList) {
            QAction *a = TBSubmenuItemReouvrir->addAction(file);
            // The file name is captured by value, because the list it comes from may change before
            // the item is clicked.
            QObject::connect(a, &QAction::triggered, pagesForm_, [this, file] { MRUListClick(file); });
        }
}

// Returns a null picture when the item is neither the file nor the clipboard source, when the
// clipboard holds no picture, or when a dialog is already open. The caller has to test for it
// before using the result.
QImage TFillPages::PictureFromFileOrClipboard(QAction *item)
{
    QImage picture;
    if (item == TBItemBitMapObjectFile) {
        // One open dialog at a time, whatever asks for another.
        if (pictureDialogOpen_)
            return picture;
        pictureDialogOpen_ = true;
        struct Close {
            bool &open;
            ~Close() { open = false; }
        } close{pictureDialogOpen_};
        picture = OpenFillPicture(pagesForm_, MRUImagesList);
    } else if (item == TBItemBitMapObjectColler) {
        // A pasted picture may be see-through; documents keep pictures opaque (on white, as
        // picture files are read): taken so at once, it looks the same once saved and read.
        const QMimeData *data = QApplication::clipboard()->mimeData();
        if (data && data->hasImage())
            picture = ToOpaqueBitmap(QApplication::clipboard()->image());
    }
    return picture;
}

void TFillPages::MRUListClick(const QString &fileName)
{
    // A recent file may have been moved or deleted since it was listed, so this is checked before
    // loading. A file that exists but gives no usable picture leaves the present one unchanged.
    if (!QFileInfo::exists(fileName)) {
        ReportMissingRecentPicture(MRUImagesList, fileName);
        return;
    }
    QImage picture;
    if (!LoadFillPicture(fileName, picture) || picture.width() <= 0 || picture.height() <= 0)
        return;
    TakePicture(picture);
}

// ---------------------------------------------------------------- patterns

void TFillPages::BuildPatternThumbs()
{
    PatternThumbs.clear();
    PatternStyles.clear();
    for (int c = 0; c < PatternThumbCount; ++c) {
        // Patterns fill a column from top to bottom, then the next one, unlike the textures. If a
        // column held 6 rows, cell 8 would land in column 8 / 6 = 1, row 8 % 6 = 2.
        TFillThumb *t = NewThumb(PanelMotif, QStringLiteral("PatternThumb%1").arg(c),
                                 QRect((c / PatternThumbRows) * PatternThumbWidth,
                                       (c % PatternThumbRows) * PatternThumbHeight, PatternThumbWidth,
                                       PatternThumbHeight),
                                 &TFillPages::MyMotifsImagesClick);
        const TMyBrushStyle style = PatternStyleOfCell(c);
        t->setToolTip(QString::fromUtf8(BrushStyleNames[size_t(style)]));
        t->show();
        PatternThumbs.push_back(t);
        // Kept in step with PatternThumbs: the same index gives the thumbnail and its style in the
        // click, drawing and key code.
        PatternStyles.push_back(style);
    }
}

// Redraws every pattern from the present colours and width, then the preview, so it has to run
// after any of these changes. The pictures are drawn for the area inside the bevel, which takes
// its width from both sides.
void TFillPages::DrawPatternPictures()
{
    const QSize size(PatternThumbWidth - 2 * TFillThumb::Bevel, PatternThumbHeight - 2 * TFillThumb::Bevel);
    // Passed on so that the pictures are drawn against the colour the panel has in the current
    // palette.
    const QColor panel = PanelMotif->palette().color(PanelMotif->backgroundRole());
    for (size_t c = 0; c < PatternThumbs.size(); ++c) {
        const QImage bmp =
            PatternThumbPicture(PatternStyles[c], BkgBrushStyleColor, BkgBrushColor, BkgBrushStyleWidth, panel, size);
        PatternThumbs[c]->SetPictures(bmp, FramedThumbPicture(bmp));
    }
    UpdatePreview();
}

void TFillPages::StorePatternColor(const TColorMenuButton *item, TColor color)
{
    if (item != TBSubmenuItemMotifColor && item != TBSubmenuItemBkgColor)
        return;
    // Compared before the setter overwrites the old colour. The setter runs even for the same
    // colour, which still enters it in the container; the costly redraw is skipped.
    const bool changed = (item == TBSubmenuItemMotifColor ? BkgBrushStyleColor : BkgBrushColor) != color;
    if (item == TBSubmenuItemMotifColor)
        SetBkgBrushStyleColor(color);
    else
        SetBkgBrushColor(color);
    if (changed)
        DrawPatternPictures();
}

int TFillPages::SelectedPattern() const
{
    for (size_t c = 0; c < PatternThumbs.size(); ++c)
        if (PatternThumbs[c]->State() == TFillThumb::stClicked1)
            return int(c);
    return -1;
}

// Selects the pattern clicked and resets the others. A null sender, as sent by a click on the bare
// panel, clears the selection but keeps BkgBrushStyle and the label as they were.
void TFillPages::MyMotifsImagesClick(TFillThumb *sender)
{
    for (size_t c = 0; c < PatternThumbs.size(); ++c) {
        TFillThumb *t = PatternThumbs[c];
        if (t == sender) {
            t->SetState(TFillThumb::stClicked1);
            BkgBrushStyle = PatternStyles[c];
            LabelMotifs->setText(QString::fromUtf8(BrushStyleNames[size_t(BkgBrushStyle)]));
        } else if (t->State() != TFillThumb::stDefault) {
            t->SetState(TFillThumb::stDefault);
        }
    }
    UpdatePreview();
    // Puts the focus back on the field that takes the arrow keys, since PagesEventFilter listens
    // there and not on the thumbnails.
    EditReceiver->setFocus();
}

// ---------------------------------------------------------------- keys, clicks and wheel

bool TFillPages::ArrowKeyDown(int key, bool otherPages)
{
    const bool arrow = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
    QWidget *page = ActivePage();
    if (page == TabSheetTextures) {
        const int n = int(TextureThumbs.size());
        // On this page other keys count as handled too, and so do arrows while there are no
        // textures; on the patterns page a key that is not an arrow is left alone.
        if (!arrow || n == 0)
            return true;
        const int from = LastTexturePosition(TabTextures, TextureIndice, n);
        const int next = TextureGridTarget(key, from, n);
        TextureThumbClick(TextureThumbs[size_t(next)]);
        QScrollBar *bar = ScrollBoxTextures->verticalScrollBar();
        // Scrolls by the number of rows crossed, so the selection keeps its height on screen. With
        // 4 columns, going from 3 to 4 gives 4 / 4 - 3 / 4 = 1 row; a move within a row gives 0.
        // The scroll bar holds the value within its range.
        bar->setValue(bar->value() + (next / TextureThumbColumns - from / TextureThumbColumns) * TextureThumbSide);
        return true;
    }
    if (page == TabSheetMotifs) {
        if (!arrow)
            return false;
        // Starts from the style in use, not from the selected thumbnail, so the arrows still work
        // after the selection was cleared. A style found in no cell starts from cell 0.
        int cell = 0;
        for (int c = 0; c < int(PatternStyles.size()); ++c)
            if (PatternStyles[size_t(c)] == BkgBrushStyle)
                cell = c;
        const int next = PatternGridTarget(key, cell);
        // A target past the last thumbnail is dropped, and the selection stays where it is.
        if (next < int(PatternThumbs.size()))
            MyMotifsImagesClick(PatternThumbs[size_t(next)]);
        return true;
    }
    return otherPages;
}

// Returns true when the event belongs to these pages; result is then what the form's eventFilter
// should return, true stopping the event and false letting it go on to its widget. When it returns
// false, the form is free to deal with the event itself.
bool TFillPages::PagesEventFilter(QObject *watched, QEvent *event, bool &result)
{
    result = false;
    if (event->type() == QEvent::KeyPress && (watched == EditReceiver || watched == ScrollBoxTextures)) {
        auto *key = static_cast<QKeyEvent *>(event);
        // The dialog's own keys (Escape, Enter, Tab) keep closing it and moving the focus.
        switch (key->key()) {
        case Qt::Key_Escape:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Tab:
        case Qt::Key_Backtab: return true;
        default: result = EditReceiverKeyDown(key->key()); return true;
        }
    }
    if (event->type() == QEvent::MouseButtonPress) {
        // A null sender clears the selection. The click is stopped here, while one on the texture
        // grid below clears its selection and still goes on to the widget.
        if (watched == PanelMotif) {
            MyMotifsImagesClick(nullptr);
            result = true;
            return true;
        }
        // The null test keeps viewport() from being called while the textures controls have not
        // been built.
        if (watched == TexturesGrid || (ScrollBoxTextures && watched == ScrollBoxTextures->viewport())) {
            TextureThumbClick(nullptr);
            return true;
        }
    }
    if (event->type() == QEvent::Wheel && ScrollBoxTextures
        && (watched == ScrollBoxTextures->viewport() || watched == TexturesGrid)) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        if (ActivePage() == TabSheetTextures && !TextureThumbs.empty()) {
            QScrollBar *bar = ScrollBoxTextures->verticalScrollBar();
            // Qt counts 120 for one notch of a usual wheel, negative when turned towards the user:
            // -120 gives 1 step, so the grid goes down by one thumbnail. Half a notch, 60, also
            // rounds away from zero to a full step.
            const int steps = int(std::lround(-wheel->angleDelta().y() / 120.0));
            bar->setValue(std::clamp(bar->value() + steps * TextureThumbSide, 0, bar->maximum()));
        }
        // Stopped even when nothing was scrolled, so the scroll area does not add its own movement
        // to the one above.
        result = true;
        return true;
    }
    return false;
}

} // namespace jorvane
