#pragma once
// What the textures, picture and patterns pages of the fill chooser and of the surface-appearance
// dialog of the 3D graph have in common: their controls, the texture and pattern grids, the
// arrow keys and the wheel over them, the picture sources menu. Each form derives from
// TFillPages beside its form class and answers the few hooks where the two differ.
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QStringList>

#include <cstdint>
#include <vector>

#include "common/canvas/colors.h"
#include "common/canvas/drawingtypes.h"
#include "drawing/objects/texturetable.h"

class QAction;
class QCheckBox;
class QEvent;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QObject;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSlider;
class QTabWidget;
class QToolButton;
class QWidget;

namespace jorvane {

class TColorMenuButton;
class TColorPaletteMenu;
class TFillThumb;
class TStretchedImage;

// Where the frame of the form stands: the hidden key receiver, the pages, Ok and Annuler, the
// preview.
struct TFillFrameLayout {
    QRect Receiver, Pages;
    int ButtonsLeft = 0, ButtonsWidth = 0;
    QPoint ApercuLabel, ApercuPanel;
};
// Where the controls of the textures page stand on their page.
struct TTexturePageLayout {
    QRect Scroll;     // the grid's scroll box
    int LabelTop = 0; // the texture's name
    QRect Status;     // the stock/user sign
    int ButtonsTop = 0;
};
// Where the controls of the picture page stand.
struct TPicturePageLayout {
    int OpenWidth = 0; // "Sélectionner une image"
    QRect Panel;       // the picture's panel
    int LabelTop = 0;  // its size
    const char *Sources[4] = {}; // this graph, the other one, the first and second of the other kind
};

class TFillPages {
public:
    // back, lines and width: the pattern's colours and width the form starts with; settling:
    // the form's flag that lets it follow a change of page (cleared while the tabs are laid
    // again).
    TFillPages(QWidget *form, bool *settling, TColor back, TColor lines, int32_t width);
    virtual ~TFillPages();
    TFillPages(const TFillPages &) = delete;
    TFillPages &operator=(const TFillPages &) = delete;

    // ---- What the pages choose
    QImage ImageBitMap;
    int32_t TextureIndice = 0;
    QString TextureName;
    QImage TextureBitMap;
    TMyBrushStyle BkgBrushStyle = mbsClear;
    TColor BkgBrushColor, BkgBrushStyleColor;
    int32_t BkgBrushStyleWidth;
    TArrayTTexture TabTextures;
    bool TabTexturesHasChanged = false;
    bool GradientsVisible = true, TexturesVisible = true, MotifsVisible = true, ImageVisible = true;
    QStringList *MRUImagesList = nullptr; // recent pictures, most recent first

    // The writers: the colours join the colours in use; a picture without size clears; a
    // negative width is ignored.
    void SetBkgBrushColor(TColor c);
    void SetBkgBrushStyleColor(TColor c);
    void SetBkgBrushStyleWidth(int32_t width);
    void SetImageBitMap(const QImage &picture);
    void SetTextureBitMap(const QImage &picture);
    void SetTabTextures(const TArrayTTexture &textures);
    // Which pages are offered: the tabs follow at once.
    void SetGradientsVisible(bool on) { SetPageOffered(GradientsVisible, on); }
    void SetTexturesVisible(bool on) { SetPageOffered(TexturesVisible, on); }
    void SetImageVisible(bool on) { SetPageOffered(ImageVisible, on); }
    void SetMotifsVisible(bool on) { SetPageOffered(MotifsVisible, on); }

    // ---- Operations (public: the tests drive them as the user would)
    QWidget *ActivePage() const;
    // Textures.
    void BuildTextureThumbs();
    // The next texture of the list without a thumbnail gets one.
    virtual void AddTextureThumb();
    void ScrollToTexture(int i);
    int SelectedTexture() const;
    // "Autre(s) texture(s) ...": picture files chosen and added to the list, the last one selected.
    void ButtonAutreTextureClick();
    // "Gérer les textures ...": whatever fails in the manager, the dialog stays usable.
    void ButtonTexturesManagerClick();
    // Loads chosen files into the list; the new pictures; failed when nothing was chosen or a
    // file raised an error.
    std::vector<QImage> LoadTextureFiles(const QStringList &files, bool &failed);
    // Picture.
    void MRUListClick(const QString &fileName);
    // Patterns.
    void BuildPatternThumbs();
    void MyMotifsImagesClick(TFillThumb *sender);
    int SelectedPattern() const; // the selected cell, -1 when none

    // ---- What each form does its own way
    virtual void UpdatePreview() = 0;
    virtual void TBSubmenuItemImageSelectPopup() = 0;
    virtual void CreateBitMapObject(QAction *item) = 0;
    // The keys of the textures and patterns pages; true when the key was swallowed.
    virtual bool EditReceiverKeyDown(int key) = 0;
    virtual void ColorMenuPopup(TColorMenuButton *item) = 0;
    virtual void ColorItemClick(TColor color) = 0;
    virtual void OtherColorClick() = 0;
    virtual void ButtonOkClick() = 0;
    virtual void PageControl1Change() = 0;

    // ---- Controls (object names as their member names)
    QTabWidget *PageControl1 = nullptr;
    QWidget *TabSheetGradients = nullptr, *TabSheetTextures = nullptr, *TabSheetBitMap = nullptr,
            *TabSheetMotifs = nullptr;
    QPushButton *ButtonOk = nullptr, *ButtonCancel = nullptr;
    QLabel *LabelApercu = nullptr;
    QWidget *PanelApercu = nullptr;
    TStretchedImage *ImageApercu = nullptr;
    QLineEdit *EditReceiver = nullptr;
    // Textures.
    QScrollArea *ScrollBoxTextures = nullptr;
    QWidget *TexturesGrid = nullptr;
    QLabel *LabelTextureFileName = nullptr;
    QLabel *ImageTextureStatus = nullptr;
    QPushButton *ButtonAutreTexture = nullptr, *ButtonTexturesManager = nullptr;
    std::vector<TFillThumb *> TextureThumbs;
    int TextureThumbCount = 0;
    // Image.
    QPushButton *ButtonOpenImage = nullptr;
    QWidget *PanelImage = nullptr;
    TStretchedImage *ImageShowBitMap = nullptr;
    QLabel *LabelImageBitMap = nullptr;
    QMenu *TBSubmenuItemImageSelect = nullptr;
    QMenu *TBSubmenuItemReouvrir = nullptr;
    QAction *TBItemBitMapObjectFile = nullptr, *TBItemBitMapObjectColler = nullptr,
            *TBItemBitMapObjectThisGraph = nullptr, *TBItemBitMapObjectTheOtherGraph = nullptr,
            *TBItemBitMapObjectTheGraphXD1 = nullptr, *TBItemBitMapObjectTheGraphXD2 = nullptr;
    // Motifs.
    QWidget *PanelMotif = nullptr;
    QLabel *LabelMotifs = nullptr;
    TColorMenuButton *TBSubmenuItemMotifColor = nullptr, *TBSubmenuItemBkgColor = nullptr;
    QToolButton *TBSubmenuItemBkgStyleWidth = nullptr;
    std::vector<TFillThumb *> PatternThumbs;
    std::vector<TMyBrushStyle> PatternStyles;

protected:
    // A texture thumbnail was clicked (null: the empty part of the grid).
    virtual void TextureThumbClick(TFillThumb *thumb) = 0;
    // A double click on a choice confirms the dialog.
    virtual void ConfirmChoice() = 0;
    // A picture from one of the sources becomes the page's picture.
    virtual void TakePicture(const QImage &picture) = 0;
    // The texture manager run on the list.
    virtual void RunTexturesManager() = 0;

    // The frame (Ok and Annuler are left to connect) and the colour palette of the choosers.
    void BuildFrame(const TFillFrameLayout &layout);
    // The textures page: the grid in its scroll box, the name, the sign and the two buttons.
    void BuildTexturesControls(const TTexturePageLayout &layout);
    // The picture page: the button, the picture's panel, its size and the sources menu.
    void BuildPictureControls(const TPicturePageLayout &layout);
    // The patterns page: the grid's panel, its name, the two colours (at least colourWidth wide)
    // and the width button at widthRect (beside the colours when they reach it; its menu is the
    // form's), each as wide as its caption asks.
    void BuildMotifsControls(int colourWidth, const QRect &widthRect);
    // How much wider than designed the pages must be so that every control lies inside them:
    // the controls end at designedRight at the design size.
    int PagesExtraWidth(int designedRight) const;
    // The tabs of the offered pages in their fixed order; the textures tab counts the list.
    void SetPagesShown();
    void SetPageOffered(bool &offered, bool on);
    // The first laying of the tabs; then the form follows every change of page.
    void OfferPages();
    void SetTexturesCaption();

    // A thumbnail of a grid: a click selects it through click, a double click also confirms.
    TFillThumb *NewThumb(QWidget *grid, const QString &name, const QRect &cell,
                         void (TFillPages::*click)(TFillThumb *));
    // Thumbnail t of the texture list at its place in the grid.
    void AddTextureThumbAt(int t);
    // The grid made again from the list.
    void RebuildTextureThumbs();
    // The list the manager returns, its grid made again: the texture in use selected when
    // selectCurrent and still listed (the first match only when firstMatch, shown with the
    // focus), else the last texture.
    void TakeManagedTextures(const TArrayTTexture &textures, bool selectCurrent, bool firstMatch);
    // The picture files chosen for the library (several at once); empty when cancelled or while
    // another picture dialog is open.
    QStringList ChooseTextureFiles();
    // The common part of the sources menu before it opens: the captions of the graph items and
    // which of them are offered, the clipboard, the recent pictures.
    void PrepareSourcesMenu(const char *const captions[4], const bool offered[4]);
    // The picture of the file or clipboard source (null for the other items, or none).
    QImage PictureFromFileOrClipboard(QAction *item);
    // The pattern thumbnails drawn in the pattern's colours and width.
    void DrawPatternPictures();
    // A colour chosen on one of the two pattern choosers (nothing for another item); the
    // thumbnails show both colours: drawn again only on a change.
    void StorePatternColor(const TColorMenuButton *item, TColor color);
    // The arrow keys over the textures and patterns grids; elsewhere the key gives otherPages.
    bool ArrowKeyDown(int key, bool otherPages);
    // The keys, clicks and wheel of the grids; true when the event was handled (the answer is
    // then in result).
    bool PagesEventFilter(QObject *watched, QEvent *event, bool &result);

    QWidget *pagesForm_ = nullptr;
    bool *settling_ = nullptr;
    TColorPaletteMenu *palette_ = nullptr;
    bool pictureDialogOpen_ = false;
};

} // namespace jorvane
