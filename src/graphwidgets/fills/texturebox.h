#pragma once
// The fill chooser "Dégradés, textures, image et motifs": the component TMyTextureDialog that
// holds a whole fill and runs the form, and the form TMyTextureBox with its four pages (a
// gradient of two to four colours, a texture of the shared library, a picture, one of the 47
// two-colour patterns). The graph windows reach it through its IFillChooser hook
// (InstallFillChooser).
#include <QImage>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "common/canvas/colors.h"
#include "common/canvas/drawingtypes.h"
#include "controls/pictures/clickedimage.h"
#include "controls/widgets/modalform.h"
#include "drawing/objects/texturetable.h"
#include "graphwidgets/fills/fillpages.h"
#include "language/engine/commondecl.h"

namespace jorvane {

class TBitMapObject;
class IPanelOwner;
class TPlainDrawingHost;

// ---------------------------------------------------------------- the thumbnails

// A thumbnail of the chooser: an image button in a lowered bevel of 2 pixels with its picture
// centred, showing its normal picture, or its framed picture once selected. A press and a
// release both report a click (the selection is the same twice).
class TFillThumb : public TNewClickedImage {
    Q_OBJECT
public:
    using TState = TPicState;
    static constexpr TPicState stDefault = jorvane::stDefault;
    static constexpr TPicState stClicked1 = jorvane::stClicked1;
    static constexpr int Bevel = 2;
    explicit TFillThumb(QWidget *parent = nullptr);
    void SetPictures(const QImage &normal, const QImage &framed);
    const QImage &Normal() const { return DefaultPicture(); }
    const QImage &Framed() const { return framed_; }

signals:
    void Clicked(TFillThumb *thumb);
    void DoubleClicked(TFillThumb *thumb);

private:
    QImage framed_;
};

// The selected look of a thumbnail picture: a black frame and a white one inside it.
QImage FramedThumbPicture(const QImage &picture);

// A picture stretched over the whole widget (the preview, the picture of the "Image" page).
class TStretchedImage : public QWidget {
    Q_OBJECT
public:
    explicit TStretchedImage(QWidget *parent = nullptr);
    void SetPicture(const QImage &picture);
    const QImage &Picture() const { return picture_; }

signals:
    void DoubleClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QImage picture_;
};

// The small sign beside the texture's name: a stock texture or one of the user's.
QImage TextureStatusIcon(bool stock);

// ---------------------------------------------------------------- files the pages use

// What the picture dialogs remember for the run besides the library's last picture file
// (LastPictureFileName of the texture library), and the user folder the tests may move.
struct TFillPictureFiles {
    QString PicturesDirectory;
    QString DefaultPictureExt = QStringLiteral("jpg");
    // Where the pictures added by the user are copied; empty: the library's user folder.
    QString UserFolder;
    QString UserTexturesFolder() const;
    void reset() { *this = TFillPictureFiles(); }
};
TFillPictureFiles &fillPictureFiles();

// Asks the user for picture files (several when multiple); empty: cancelled. Tests answer
// through SetFillPictureFileChooser.
using FillPictureFileChooser = std::function<QStringList(QWidget *parent, const QString &title,
                                                         const QString &folder, const QString &filter,
                                                         const QString &selectedFilter, bool multiple)>;
void SetFillPictureFileChooser(FillPictureFileChooser chooser);

// Where an outside file named fileName goes in folder without replacing anything: the name
// itself when free, otherwise "base_2.ext", "base_3.ext"... (as the texture manager names its
// copies); existing is set to the
// file of that name when it already holds the same bytes as source (nothing to copy then).
QString FreeFileNameIn(const QString &folder, const QString &fileName, const QString &source,
                       QString *existing);
// A texture name made safe as a file name: its last path part without separators or "..",
// with a picture extension (".bmp" added when it has none we can write).
QString SafeTextureFileName(const QString &name);

// ---------------------------------------------------------------- what the pages share
// The textures, picture and patterns pages of this chooser and of the 3D surface dialog are
// one code: the grids, their keys, the library files and the picture sources below.

// The texture grid: cells of 65 x 65 pixels, 5 to a row; the pattern grid: 47 cells of 38 x 35
// pixels filling columns of 6 from top to bottom.
inline constexpr int TextureThumbSide = 65;
inline constexpr int TextureThumbColumns = 5;
inline constexpr int PatternThumbCount = 47;
inline constexpr int PatternThumbRows = 6;
inline constexpr int PatternThumbWidth = 309 / 8;                              // 38
inline constexpr int PatternThumbHeight = 213 / (PatternThumbCount / 8 + 1);   // 35

// The picture of a texture thumbnail: the texture smoothly stretched to the cell less twice
// the bevel (white without a picture).
QImage TextureThumbPicture(const QImage &bitmap);
// The vertical position of the texture grid that shows thumbnail i.
int TextureScrollTop(int i);
// The last position below count whose entry has that Index; 0 when none has.
int LastTexturePosition(const TArrayTTexture &textures, int32_t index, int count);
// The thumbnail an arrow key moves to from current among count thumbnails (rows of 5; the
// rows and columns wrap). count must be positive.
int TextureGridTarget(int key, int current, int count);
// The same for the 47 patterns (columns of 6).
int PatternGridTarget(int key, int current);
// The style of a cell of the pattern grid and the cell of a style (0 when absent).
TMyBrushStyle PatternStyleOfCell(int cell);
int CellOfPatternStyle(TMyBrushStyle style);
// The picture of a pattern cell of the given size: the style's brush bitmap in lines on back
// (width: line width or size), or the panel's colour for "no fill".
QImage PatternThumbPicture(TMyBrushStyle style, TColor lines, TColor back, int width, const QColor &panel,
                           QSize size);

// Where a picture shows in a panel of that size: the panel less 2 pixels each way, shrunk
// along one axis to the picture's proportions, centred.
QRect FittedPictureRect(QSize panel, QSize picture);
// " (640x480)", empty without a picture.
QString PictureSizeLabel(const QImage &picture);
// Reads a picture file for a fill. A missing file gives false silently; a file that is not a
// regular file or does not load shows "Chargement de l'image impossible!" and gives false.
bool LoadFillPicture(const QString &fileName, QImage &picture);
// The open-picture dialog of the pages ("Ouverture d'une image..."), one or several files.
QStringList ChooseFillPictureFiles(QWidget *parent, bool multiple, const QString &folder);
// The source "à partir d'un fichier...": the dialog (in the pictures folder while no picture
// file was opened yet), the file read; the last picture file, the default extension and the
// recent pictures follow. Null when cancelled or unreadable.
QImage OpenFillPicture(QWidget *parent, QStringList *recent);
// Marks the textures that the drawing objects of a graph window use (nothing for null).
void MarkPanelTexturesUsed(IPanelOwner *window, TArrayTTexture &textures);
// A recent picture that vanished: the box "Le fichier spécifié n'existe pas!" and the file
// leaves the list.
void ReportMissingRecentPicture(QStringList *recent, const QString &fileName);
// The file opened last goes first in the recent pictures.
void PutRecentPictureFirst(QStringList *recent, const QString &fileName);

// What adding picture files to the library did.
struct TAddedTextures {
    int Added = 0;             // entries appended at the end of the list
    bool Failed = false;       // nothing was chosen
    bool LimitReached = false; // the box of the limit was shown; the rest was left
};
// Appends picture files to a texture list: a name already listed is skipped, an unreadable
// file reported and skipped, past MaxTextures the limit box ends the run; a file from outside
// the stock folder is copied into the user folder under a free name (an identical copy there
// is reused).
TAddedTextures AddTextureFiles(TArrayTTexture &textures, const QStringList &files);
// Takes the texture in use into the list when adopt is set and no entry has its name and size,
// then writes every picture without a file into the user folder: its base name made safe,
// never over another file; the entry then names the file written (textureName follows).
void AdoptTexture(TArrayTTexture &textures, bool adopt, QString &textureName, const QImage &bitmap);

// ---------------------------------------------------------------- the form

class TMyTextureBox : public TModalForm, public TFillPages {
    Q_OBJECT
public:
    explicit TMyTextureBox(QWidget *owner = nullptr, IPanelOwner *ownerGraph = nullptr);
    ~TMyTextureBox() override;
    // The form's designed width; it opens wider when its pages' captions ask for more.
    static constexpr int DesignedWidth = 427;

    // ---- The fill (the writers below keep the controls in step)
    bool BBkgColor = false;
    TBkgStyle BkgStyle = bksGradient;
    TGradientStyle GradientStyle = gsCenterToBorder;
    TGradientColorType GradientColorType = gctBiColor;
    TColor StartColor = clFuchsia, EndColor = clLime, Sup1Color = clAqua, Sup2Color = clBlue;
    bool BBkgGradPropagateForm = false;
    bool BBkgBrushBitMapLocked = false;
    bool BBkgPropagateEnabled = true;

    void SetBBkgPropagateEnabled(bool on);
    void SetBkgStyle(TBkgStyle style);
    void SetGradientStyle(TGradientStyle style);
    void SetGradientColorType(TGradientColorType type);
    void SetStartColor(TColor c);
    void SetEndColor(TColor c);
    void SetSup1Color(TColor c);
    void SetSup2Color(TColor c);
    void SetBBkgGradPropagateForm(bool on);
    void SetBBkgBrushBitMapLocked(bool on);

    // ---- Form state
    bool Shown = false;
    IPanelOwner *OwnerGraph = nullptr; // may be null: the chooser then has no graph items
    TColor UserEndColor = clLime;
    int GradientFamily = 5;
    std::array<TBitMapObject *, 4> VariantObjects{};
    std::array<int, 4> ToolbarTops{{12, 32, 52, 72}};
    QString CurrentColorItem; // name of the colour or thickness sub-menu prepared last

    // ---- Operations (public: the tests drive them as the user would)
    static int GradientFamilyOf(TGradientStyle style);
    // The style of variant k (0..3) of family f.
    static TGradientStyle VariantStyle(int family, int k);
    void InitVariantesState();
    void RefreshVariants();
    void UpdatePreview() override;
    void ButtonOkClick() override;
    void ButtonCancelClick();
    void RadioButtonVariantesClick(int family);
    void RadioButtonBiUniColorClick();
    void JvxSliderClairFonceChanged();
    void MyImageClick(int variant);
    void PageControl1Change() override;
    void ColorMenuPopup(TColorMenuButton *item) override;
    void PrepareColorMenu(TColorMenuButton *item, TColor color);
    void ColorItemClick(TColor color) override;
    void OtherColorClick() override;
    // The index of the selected variant (0..3), -1 when none is.
    int SelectedVariant() const;

    // Textures page.
    void EnsureCurrentTexture();
    void MyTexturesImagesClick(TFillThumb *sender);
    void TextureLabel(int k);
    bool IsTextureListed(const QString &fileName, int width, int height) const;
    // Image page.
    void TBSubmenuItemImageSelectPopup() override;
    void CreateBitMapObject(QAction *item) override;
    bool LoadPictureForFill(const QString &fileName, QImage &picture);
    void ShowPicture();
    void PictureLabel();
    // Motifs page.
    void DrawPatternThumbs();
    void PrepareThicknessMenu(int width);
    void ThicknessItemClick(int width);
    // The pattern of a cell of the grid and the cell of a pattern.
    static TMyBrushStyle PatternOfCell(int cell);
    static int CellOfPattern(TMyBrushStyle style);
    // The keys of the textures and patterns pages; true when the key was swallowed.
    bool EditReceiverKeyDown(int key) override;

    // ---- Controls (object names as their member names)
    QGroupBox *GroupBoxGradColors = nullptr;
    QRadioButton *RadioButtonUniColor = nullptr, *RadioButtonBiColor = nullptr,
                 *RadioButtonTriColor = nullptr, *RadioButtonQuadriColor = nullptr;
    TColorMenuButton *TBSubmenuItemStartColor = nullptr, *TBSubmenuItemEndColor = nullptr,
                     *TBSubmenuItemSup1Color = nullptr, *TBSubmenuItemSup2Color = nullptr;
    QWidget *PanelClairFonce = nullptr;
    QSlider *JvxSliderClairFonce = nullptr;
    QGroupBox *GroupBoxTypesDegrades = nullptr, *GroupBoxVariantes = nullptr;
    std::array<QRadioButton *, 6> FamilyButtons{};
    std::array<QWidget *, 4> PanelVariantes{};
    std::array<TFillThumb *, 4> MyClickedImageVariantes{};
    QCheckBox *CheckBoxPropagateForm = nullptr;
    QCheckBox *CheckBoxBkgBrushBitMapLocked = nullptr;
    QMenu *ThicknessMenu = nullptr;

    // The colour of the patterns panel (the "no fill" pattern shows it).
    TColor PanelMotifColor() const;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void TextureThumbClick(TFillThumb *thumb) override;
    void ConfirmChoice() override;
    void TakePicture(const QImage &picture) override;
    void RunTexturesManager() override;

private:
    void FormCreate();
    void FormShow();
    void buildGradientsPage();
    void buildTexturesPage();
    void buildImagePage();
    void buildMotifsPage();
    void ArrangeColorToolbars();
    void UpdateVariantObjects();
    void ApplyUniColor();
    void SelectInitialTexture();
    void ShowCannotLoad(const QString &path);
    TColorMenuButton *ColorButtonNamed(const QString &name) const;

    std::unique_ptr<TPlainDrawingHost> variantHost_;
    std::array<std::unique_ptr<TBitMapObject>, 4> variantObjects_;
    bool created_ = false;
};

// ---------------------------------------------------------------- the component

class TMyTextureDialog {
public:
    explicit TMyTextureDialog(QWidget *owner = nullptr, IPanelOwner *ownerGraph = nullptr);

    bool BBkgColor = false;
    TBkgStyle BkgStyle = bksClear;
    TGradientStyle GradientStyle = gsVerticalTop;
    TGradientColorType GradientColorType = gctBiColor;
    TColor StartColor = clWhite, EndColor = clWhite, Sup1Color = clWhite, Sup2Color = clWhite;
    bool BBkgGradPropagateForm = false;
    bool BBkgBrushBitMapLocked = false;
    int32_t TextureIndice = 0;
    QString TextureName;
    TMyBrushStyle BkgBrushStyle = mbsClear;
    // Every fill starts with a silver pattern on white: black on black showed nothing.
    TColor BkgBrushColor = clWhite, BkgBrushStyleColor = clSilver;
    int32_t BkgBrushStyleWidth = 1;
    bool GradientsVisible = true, TexturesVisible = true, MotifsVisible = true, ImageVisible = true;
    bool BBkgPropagateEnabled = true;
    QStringList *MRUImagesList = nullptr;

    // Pictures are kept only when they have a size; an empty one clears.
    void SetImageBitMap(const QImage &picture);
    void SetTextureBitMap(const QImage &picture);
    const QImage &ImageBitMap() const { return imageBitMap_; }
    const QImage &TextureBitMap() const { return textureBitMap_; }
    void SetTabTextures(const TArrayTTexture &textures) { tabTextures_ = textures; }
    const TArrayTTexture &TabTextures() const { return tabTextures_; }
    bool TabTexturesHasChanged() const { return tabTexturesHasChanged_; }

    // Runs the form; true when the user confirmed (the fill then holds the choice).
    bool execute();

private:
    QWidget *owner_ = nullptr;
    IPanelOwner *ownerGraph_ = nullptr;
    QImage imageBitMap_, textureBitMap_;
    TArrayTTexture tabTextures_;
    bool tabTexturesHasChanged_ = false;
};

// Makes the chooser the graph windows' fill chooser ("Dégradés, ..." becomes usable); graph
// gives the window whose pictures it offers (null: none). Called once at start-up; tests call
// it too.
void InstallFillChooser(std::function<IPanelOwner *()> graph);

} // namespace jorvane
