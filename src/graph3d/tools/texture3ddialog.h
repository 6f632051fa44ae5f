#pragma once
// "Dégradés, textures, image et motifs" of a 3D surface: the component TMyTexture3DDialog the
// surface command fills and runs, and its form TMyTexture3DBox with four pages (a gradient of
// two to four colours, a texture of the shared library, a picture laid over the domain, one of
// the 47 patterns), the row "Eclairage", "Aspect miroir", "Transparent", and a 76 x 76 preview.
// The texture grid, the pattern grid, the picture sources and the library files are those of
// the fill chooser (graphwidgets/fills/texturebox.h).
#include <QImage>
#include <QPointer>
#include <QStringList>

#include <cstdint>
#include <vector>

#include "common/canvas/colors.h"
#include "controls/widgets/modalform.h"
#include "drawing/objects/texturetable.h"
#include "graph3d/menus/surfacedialogs3d.h"
#include "graphwidgets/fills/fillpages.h"
#include "language/engine/commondecl.h"

class QTimer;

namespace jorvane {

class TFGraphiques3D;
class TUpDown;

// ---------------------------------------------------------------- the arithmetic of the pages

// A mix of two colours (system colours resolved) at t: each channel a + (b - a) t on a 0..1
// scale, rounded back to 0..255.
TColor LerpColor(TColor a, TColor b, double t);
// The gradient sample of a style on size pixels (a null picture for tgsfNone or an empty size).
// c1 top left, c2 top right, c3 bottom right, c4 bottom left.
QImage DrawGradientSample(std::uint8_t style, TColor c1, TColor c2, TColor c3, TColor c4, QSize size);
// A scale as its edit shows it: the percentage cut to one decimal, then " %" ("100 %").
QString ScaleText(double scale);
// One step of a percentage v, up or down, as the up-downs and the arrow keys step it; v itself
// when the step would cross or reach 0.
double StepScalePercent(double v, bool up);
// The percentage a typed scale text gives: ok false when it is not a number (the text is
// read up to its first "%", blanks dropped, "," as "."; an empty text is not a number either,
// with empty set). 0 becomes 0.1 unless the text is "0," "0." or starts with a separator;
// beyond ±10000 it is held there; more than one decimal is cut.
double ParseScalePercent(const QString &text, bool &ok, bool &empty);
// The domain value of one axis: the real parts when they differ, else the imaginary parts.
void DomainAxis(const TComplexData &a, const TComplexData &b, float &from, float &to);
// A picture stretched smoothly to w x h, mirrored along X and Y as asked.
QImage PreviewTile(const QImage &picture, int w, int h, bool mirrorX, bool mirrorY);
// A side x side picture covered by copies of tile laid from origin.
QImage TiledPreview(const QImage &tile, QPoint origin, int side = 76);

// ---------------------------------------------------------------- the form

class TMyTexture3DBox : public TModalForm, public TFillPages {
    Q_OBJECT
public:
    explicit TMyTexture3DBox(TFGraphiques3D *owner);
    ~TMyTexture3DBox() override;

    // ---- The settings (the component's, edited here)
    TComplexData XMin, XMax, YMin, YMax;
    float BitMapXScale = 0, BitMapYScale = 0;
    bool BitMapSizeLocked = false;
    float TextureXScale = 0, TextureYScale = 0;
    bool TextureSizeLocked = false;
    bool TextureBitMapShine = false;
    bool TextureBTransparent = false;
    float TextureTransparence = 0;
    bool BBkgColor = false;
    std::uint8_t TextureModeFComposite3D = tmfGrad;
    std::uint8_t TextureMappingModeFComposite3D = mtmmUser;
    std::uint8_t GradientStyle = tgsfNone;
    std::uint8_t GradientColorType = gctBiColor;
    TColor Color1 = clBlue, Color2 = clLime, Color3 = clYellow, Color4 = clFuchsia;
    bool TextureAdapteSize = false;
    std::uint8_t BitMapAlignment = tbafTopLeft;
    bool IsParam3D = false;

    void SetBitMapSizeLocked(bool on);
    void SetTextureSizeLocked(bool on);
    void SetTextureAdapteSize(bool on);
    void SetTextureTransparence(float value);
    void SetTextureModeFComposite3D(std::uint8_t mode);
    void SetGradientStyle(std::uint8_t style);
    void SetColor1(TColor c);
    void SetColor2(TColor c);
    void SetColor3(TColor c);
    void SetColor4(TColor c);

    // ---- Form state
    TFGraphiques3D *GraphWindow = nullptr;
    float DomainXMin = 0, DomainXMax = 0, DomainYMin = 0, DomainYMax = 0;
    bool Ready = false;
    bool Shown = false;
    QString ColorChooser; // name of the colour or width chooser opened last

    // ---- Operations (public: the tests drive them as the user would)
    void ButtonOkClick() override;
    void ApplyCommonRow();
    void PageControl1Change() override;
    void CommitTransparence();
    void ConfirmByDoubleClick();
    // Gradients.
    void RadioButtonVariantesClick(std::uint8_t style);
    void ShowGradientChoosers();
    void RedrawGradientSample();
    void ColorItemClick(TColor color) override;
    void OtherColorClick() override;
    void ShowColorInChooser(TColorMenuButton *chooser, TColor color);
    void ColorMenuPopup(TColorMenuButton *item) override;
    // Patterns.
    void DrawPatternThumbnails();
    void WidthItemClick(int width);
    // Pictures.
    void TBSubmenuItemImageSelectPopup() override;
    void CreateBitMapObject(QAction *item) override;
    void AcceptPicture(const QImage &picture);
    void ShowPicture();
    // Textures.
    // A thumbnail added after the form opened shows the texture's name.
    void AddTextureThumb() override;
    void MyTexture3DsImagesClick(TFillThumb *sender);
    // Arrow keys of the textures and patterns pages; true when swallowed.
    bool EditReceiverKeyDown(int key) override;
    // Scales and preview.
    void UpdateXYScale();
    void UpdateTextureXYScale();
    void EditScaleChange(QLineEdit *edit);
    void StepScale(QLineEdit *edit, bool up);
    void UpdatePreview() override;

    // ---- Controls (object names as their member names)
    QWidget *Panel3 = nullptr;
    QCheckBox *CheckBoxShine = nullptr, *CheckBoxMetallic = nullptr, *CheckBoxBTransparent = nullptr;
    QLineEdit *EditTransparence = nullptr;
    TUpDown *UpDownTransparence = nullptr;
    // Gradients.
    QGroupBox *GroupBoxTypesDegrades = nullptr, *GroupBoxGradColors = nullptr;
    QRadioButton *RadioButtonGradX = nullptr, *RadioButtonGradY = nullptr, *RadioButtonGradZ = nullptr,
                 *RadioButtonGradXY = nullptr, *RadioButtonGradCenterEllipt = nullptr,
                 *RadioButtonGradCenterRect = nullptr;
    QWidget *PanelGradShow = nullptr;
    TStretchedImage *ImageGradShow = nullptr;
    TColorMenuButton *TBSubmenuItemColor1 = nullptr, *TBSubmenuItemColor2 = nullptr,
                     *TBSubmenuItemColor3 = nullptr, *TBSubmenuItemColor4 = nullptr;
    QWidget *PanelX = nullptr, *PanelY = nullptr, *PanelZ = nullptr;
    QLabel *LabelX = nullptr, *LabelY = nullptr, *LabelZ = nullptr;
    // Textures.
    QWidget *PanelAdjustTexture = nullptr, *PanelTextureScale = nullptr;
    QCheckBox *CheckBoxTextureSizeLocked = nullptr;
    QLineEdit *EditTextureXScale = nullptr, *EditTextureYScale = nullptr;
    TUpDown *UpDownTextureXScale = nullptr, *UpDownTextureYScale = nullptr;
    // Image.
    QWidget *PanelAdjustBitMap = nullptr, *PanelBitMapScale = nullptr, *PanelBitMapJustify = nullptr;
    QCheckBox *CheckBoxTextureAdapteSize = nullptr, *CheckBoxBitMapSizeLocked = nullptr;
    QLineEdit *EditBitMapXScale = nullptr, *EditBitMapYScale = nullptr;
    TUpDown *UpDownBitMapXScale = nullptr, *UpDownBitMapYScale = nullptr;
    QRadioButton *RadioButtonJustifyTopLeft = nullptr, *RadioButtonJustifyTopRight = nullptr,
                 *RadioButtonJustifyBottomLeft = nullptr, *RadioButtonJustifyBottomRight = nullptr;
    // Motifs.
    QMenu *WidthMenu = nullptr;

protected:
    // What the shared pages ask of this dialog.
    void TextureThumbClick(TFillThumb *thumb) override;
    void ConfirmChoice() override;
    void TakePicture(const QImage &picture) override;
    void RunTexturesManager() override;
    // The form's own events.
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void FormShow();
    void buildCommonRow();
    void buildGradientsPage();
    void buildTexturesPage();
    void buildImagePage();
    void buildMotifsPage();
    void buildScaleRow(QWidget *panel, QLineEdit *&editX, QLineEdit *&editY, TUpDown *&upX, TUpDown *&upY,
                       const char *labelX, const char *labelY, bool signedEdits);
    void ArrangeGradientMarks();
    void InitVariantesState();
    void ShowPictureControls();
    void WriteScaleEdit(QLineEdit *edit, double scale);
    void ScaleEditEnter(QLineEdit *edit);
    bool ScaleEditKey(QLineEdit *edit, QKeyEvent *key);
    TColorMenuButton *ChooserNamed(const QString &name) const;
    TColor ChooserColor(const TColorMenuButton *chooser) const;
    void StoreChooserColor(TColorMenuButton *chooser, TColor color);
    QImage PreviewPicture() const;

    bool resizing_ = false;
    bool refocusAfterSizing_ = false;
    QTimer *sizingTimer_ = nullptr;
};

// ---------------------------------------------------------------- the component

class TMyTexture3DDialog final : public ITexture3DDialog {
public:
    explicit TMyTexture3DDialog(TFGraphiques3D *window);
    bool execute() override;

private:
    QPointer<TFGraphiques3D> window_;
};

// Makes the dialog the texture dialog of the window (its "modifier..." item becomes usable).
void InstallTexture3DDialog(TFGraphiques3D &window);

} // namespace jorvane
