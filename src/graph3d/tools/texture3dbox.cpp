// The surface-appearance dialog of the 3D graph: the form's life cycle, the pages offered and
// shown, the row under the pages, the transparency edit, the confirmation and the component.
#include "graph3d/tools/texture3ddialog.h"

#include <QCheckBox>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QWheelEvent>
#include <QScrollArea>
#include <QTabWidget>
#include <QTimer>

#include <cmath>

#include "common/program/dialogs.h"
#include "controls/colors/colorpalettemenu.h"
#include "controls/colors/colorscontainer.h"
#include "controls/textures/texturelibrary.h"
#include "controls/widgets/updown.h"
#include "graph3d/window/tfgraphiques3d.h"
#include "graphwidgets/fills/texturebox.h"
#include "graphwidgets/fills/texturedialog.h"
#include "platform/eventhook.h"

namespace jorvane {

namespace {

constexpr int Texture3DFormWidth = 427;
constexpr int Texture3DFormHeight = 444;

int texture3dPercent(float t)
{
    return int(std::lround(double(t) * 100));
}

} // namespace

// ---------------------------------------------------------------- creation

TMyTexture3DBox::TMyTexture3DBox(TFGraphiques3D *owner) : TModalForm(owner), TFillPages(this, &Shown, 0, 0, 0)
{
    setObjectName(QStringLiteral("MyTexture3DBox"));
    if (owner && (owner == FGraphiques3D() || owner == FGraphiques3DClone()))
        GraphWindow = owner;
    FormCreate();
}

TMyTexture3DBox::~TMyTexture3DBox() { EndLinksToWindow(this); }

void TMyTexture3DBox::FormCreate()
{
    Ready = false;
    resize(Texture3DFormWidth, Texture3DFormHeight);
    setWindowTitle(QStringLiteral("Dégradés, textures, image et motifs"));

    BuildFrame({QRect(8, 380, 21, 21), QRect(2, 2, 343, 404), 353, 70, QPoint(347, 308), QPoint(346, 324)});
    connect(ButtonCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });

    buildCommonRow();
    buildGradientsPage();
    buildTexturesPage();
    buildImagePage();
    buildMotifsPage();
    OfferPages();

    TextureModeFComposite3D = tmfGrad;
    if (GradientsVisible) {
        GradientStyle = tgsfNone;
        SetColor1(clBlue);
        SetColor2(clLime);
        SetColor3(clYellow);
        SetColor4(clFuchsia);
        UpdateAllToolBarColors();
        for (QRadioButton *b : {RadioButtonGradX, RadioButtonGradY, RadioButtonGradZ, RadioButtonGradXY,
                                RadioButtonGradCenterEllipt, RadioButtonGradCenterRect})
            b->setChecked(false);
    }
    ShowGradientChoosers();
    ArrangeGradientMarks();
    setMinimumSize(size());
    PageControl1->setMinimumSize(PageControl1->size());
    if (MotifsVisible)
        BuildPatternThumbs();
    sizingTimer_ = new QTimer(this);
    sizingTimer_->setSingleShot(true);
    sizingTimer_->setInterval(150);
    connect(sizingTimer_, &QTimer::timeout, this, [this] {
        // The drag of the frame is over: everything the size changed is laid out once.
        resizing_ = false;
        ShowPicture();
        RedrawGradientSample();
        ArrangeGradientMarks();
        ImageShowBitMap->show();
        PageControl1->show();
        EditReceiver->show();
        EditReceiver->lower();
        if (refocusAfterSizing_) {
            if (ActivePage() == TabSheetMotifs)
                EditReceiver->setFocus();
            else if (ActivePage() == TabSheetTextures)
                ScrollBoxTextures->setFocus();
        }
        refocusAfterSizing_ = false;
    });
    PageControl1->show();
    EditReceiver->show();
    EditReceiver->lower();
}

void TMyTexture3DBox::buildCommonRow()
{
    Panel3 = new QWidget(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setGeometry(2, 410, 420, 28);
    CheckBoxShine = new QCheckBox(QStringLiteral("Eclairage"), Panel3);
    CheckBoxShine->setObjectName(QStringLiteral("CheckBoxShine"));
    CheckBoxShine->setToolTip(QStringLiteral("Aspect éclairé de la surface de la fonction"));
    CheckBoxShine->setGeometry(4, 4, 80, 20);
    connect(CheckBoxShine, &QCheckBox::clicked, this, [this](bool on) { TextureBitMapShine = on; });
    CheckBoxMetallic = new QCheckBox(QStringLiteral("Aspect miroir"), Panel3);
    CheckBoxMetallic->setObjectName(QStringLiteral("CheckBoxMetallic"));
    CheckBoxMetallic->setToolTip(QStringLiteral("La surface de la fonction se comporte comme un miroir vis-à-vis de "
                                                "la texture, de l'image ou du motif choisi"));
    CheckBoxMetallic->setGeometry(90, 4, 104, 20);
    connect(CheckBoxMetallic, &QCheckBox::clicked, this, [this](bool on) {
        TextureMappingModeFComposite3D = on ? mtmmSphere : mtmmUser;
        PanelAdjustBitMap->setVisible(!on);
        PanelAdjustTexture->setVisible(!on);
        UpdatePreview();
    });
    CheckBoxBTransparent = new QCheckBox(QStringLiteral("Transparent"), Panel3);
    CheckBoxBTransparent->setObjectName(QStringLiteral("CheckBoxBTransparent"));
    CheckBoxBTransparent->setToolTip(QStringLiteral("Aspect transparent de la surface de la fonction"));
    CheckBoxBTransparent->setGeometry(200, 4, 96, 20);
    connect(CheckBoxBTransparent, &QCheckBox::clicked, this, [this](bool on) {
        TextureBTransparent = on;
        ApplyCommonRow();
    });
    EditTransparence = new QLineEdit(Panel3);
    EditTransparence->setObjectName(QStringLiteral("EditTransparence"));
    EditTransparence->setGeometry(300, 3, 34, 21);
    EditTransparence->setToolTip(QStringLiteral("Transparence de la surface (en %)"));
    EditTransparence->installEventFilter(this);
    UpDownTransparence = new TUpDown(EditTransparence, 0, 99, Panel3);
    UpDownTransparence->setObjectName(QStringLiteral("UpDownTransparence"));
    UpDownTransparence->setGeometry(334, 3, 16, 21);
    UpDownTransparence->setToolTip(EditTransparence->toolTip());
    connect(UpDownTransparence, &TUpDown::Clicked, this, [this] { CommitTransparence(); });
}

// ---------------------------------------------------------------- setters

void TMyTexture3DBox::SetBitMapSizeLocked(bool on)
{
    BitMapSizeLocked = on;
    CheckBoxBitMapSizeLocked->setChecked(on);
    PanelBitMapJustify->setVisible(!TextureAdapteSize || BitMapSizeLocked);
}

void TMyTexture3DBox::SetTextureSizeLocked(bool on)
{
    TextureSizeLocked = on;
    CheckBoxTextureSizeLocked->setChecked(on);
}

void TMyTexture3DBox::SetTextureAdapteSize(bool on)
{
    TextureAdapteSize = on;
    CheckBoxTextureAdapteSize->setChecked(on);
    PanelBitMapScale->setVisible(!on);
    PanelBitMapJustify->setVisible(!TextureAdapteSize || BitMapSizeLocked);
}

void TMyTexture3DBox::SetTextureTransparence(float value)
{
    if (value >= 0.01f && value <= 0.99f)
        TextureTransparence = value;
}

void TMyTexture3DBox::SetTextureModeFComposite3D(std::uint8_t mode)
{
    TextureModeFComposite3D = mode;
    if (mode == tmfGrad)
        RedrawGradientSample();
}

void TMyTexture3DBox::SetGradientStyle(std::uint8_t style)
{
    GradientStyle = style;
    RedrawGradientSample();
}

void TMyTexture3DBox::SetColor1(TColor c)
{
    Color1 = c;
    ColorsContainer().AddColor(c);
    RedrawGradientSample();
}

void TMyTexture3DBox::SetColor2(TColor c)
{
    Color2 = c;
    ColorsContainer().AddColor(c);
    RedrawGradientSample();
}

void TMyTexture3DBox::SetColor3(TColor c)
{
    Color3 = c;
    ColorsContainer().AddColor(c);
    RedrawGradientSample();
}

void TMyTexture3DBox::SetColor4(TColor c)
{
    Color4 = c;
    ColorsContainer().AddColor(c);
    RedrawGradientSample();
}

// ---------------------------------------------------------------- pages

void TMyTexture3DBox::showEvent(QShowEvent *event)
{
    TModalForm::showEvent(event);
    if (!Shown)
        FormShow();
}

void TMyTexture3DBox::FormShow()
{
    AdoptTexture(TabTextures, !TextureBitMap.isNull() && TextureModeFComposite3D == tmfTexture && TextureIndice >= 0,
                 TextureName, TextureBitMap);
    DomainAxis(XMin, XMax, DomainXMin, DomainXMax);
    DomainAxis(YMin, YMax, DomainYMin, DomainYMax);
    SetPagesShown();
    ButtonAutreTexture->setEnabled(int(TabTextures.size()) < MaxTextures);
    if (TexturesVisible && !TabTextures.empty() && TextureThumbs.empty())
        BuildTextureThumbs();
    QWidget *wanted = nullptr;
    switch (TextureModeFComposite3D) {
    case tmfGrad: wanted = GradientsVisible ? TabSheetGradients : nullptr; break;
    case tmfBitMap: wanted = ImageVisible ? TabSheetBitMap : nullptr; break;
    case tmfTexture: wanted = TexturesVisible ? TabSheetTextures : nullptr; break;
    default: wanted = MotifsVisible ? TabSheetMotifs : nullptr; break;
    }
    // The page of the mode when it is offered, else the first offered page.
    if (wanted)
        PageControl1->setCurrentWidget(wanted);
    else if (PageControl1->count() > 0)
        PageControl1->setCurrentIndex(0);
    CheckBoxShine->setChecked(TextureBitMapShine);
    CheckBoxBTransparent->setChecked(TextureBTransparent);
    CheckBoxMetallic->setChecked(TextureMappingModeFComposite3D == mtmmSphere);
    Shown = true;
    ApplyCommonRow();
    if (GradientsVisible)
        RedrawGradientSample();
    UpdateAllToolBarColors();
    palette_->MakeTToolBarColors();
    ShowColorInChooser(TBSubmenuItemColor1, Color1);
    ShowColorInChooser(TBSubmenuItemColor4, Color4);
    ShowColorInChooser(TBSubmenuItemColor2, Color2);
    ShowColorInChooser(TBSubmenuItemColor3, Color3);
    ShowColorInChooser(TBSubmenuItemMotifColor, BkgBrushStyleColor);
    ShowColorInChooser(TBSubmenuItemBkgColor, BkgBrushColor);
    if (MotifsVisible)
        DrawPatternThumbnails();
    InitVariantesState();
    for (TUpDown *u : {UpDownBitMapXScale, UpDownBitMapYScale, UpDownTextureXScale, UpDownTextureYScale})
        u->SetPosition(0, false);
    for (QWidget *w : std::initializer_list<QWidget *>{UpDownBitMapXScale, UpDownBitMapYScale, EditBitMapXScale,
                                                        EditBitMapYScale})
        w->setEnabled(!TextureAdapteSize);
    Ready = false;
    WriteScaleEdit(EditBitMapYScale, BitMapYScale);
    WriteScaleEdit(EditBitMapXScale, BitMapXScale);
    WriteScaleEdit(EditTextureYScale, TextureYScale);
    WriteScaleEdit(EditTextureXScale, TextureXScale);
    UpDownTransparence->SetPosition(texture3dPercent(TextureTransparence));
    EditTransparence->setText(QString::number(texture3dPercent(TextureTransparence)));
    UpDownTransparence->setEnabled(true);
    EditTransparence->setEnabled(true);
    ApplyCommonRow();
    PanelAdjustBitMap->setVisible(!CheckBoxMetallic->isChecked());
    PanelAdjustTexture->setVisible(!CheckBoxMetallic->isChecked());
    Ready = true;
    UpdatePreview();
}

void TMyTexture3DBox::InitVariantesState()
{
    // Gradients.
    if (GradientsVisible && TextureModeFComposite3D == tmfGrad && GradientStyle != tgsfNone) {
        QRadioButton *buttons[] = {RadioButtonGradX, RadioButtonGradY, RadioButtonGradZ, RadioButtonGradXY,
                                   RadioButtonGradCenterEllipt, RadioButtonGradCenterRect};
        for (QRadioButton *b : buttons)
            b->setChecked(false);
        if (GradientStyle >= tgsfGradX && GradientStyle <= tgsfGradCenterRect)
            buttons[GradientStyle - 1]->setChecked(true);
        RadioButtonVariantesClick(GradientStyle);
        const QString u = IsParam3D ? QStringLiteral("U") : QStringLiteral("X");
        const QString v = IsParam3D ? QStringLiteral("V") : QStringLiteral("Y");
        LabelX->setText(u);
        LabelY->setText(v);
        LabelZ->setText(QStringLiteral("Z"));
        RadioButtonGradX->setText(QStringLiteral("Suivant ") + u);
        RadioButtonGradY->setText(QStringLiteral("Suivant ") + v);
        RadioButtonGradZ->setText(QStringLiteral("Suivant Z"));
        RadioButtonGradXY->setText(QStringLiteral("Suivant ") + u + QStringLiteral(" et ") + v);
        PageControl1->setCurrentWidget(TabSheetGradients);
    }
    // Textures.
    if (TexturesVisible && TextureModeFComposite3D == tmfTexture && TextureIndice >= 0) {
        PageControl1->setCurrentWidget(TabSheetTextures);
        for (size_t i = 0; i < TextureThumbs.size() && i < TabTextures.size(); ++i) {
            const TTexture &t = TabTextures[i];
            if (t.Name == TextureName && t.Bitmap.size() == TextureBitMap.size()) {
                TextureThumbs[i]->SetState(TFillThumb::stClicked1);
                LabelTextureFileName->setText(
                    QStringLiteral("%1 (%2x%3)").arg(t.Name).arg(t.Bitmap.width()).arg(t.Bitmap.height()));
                ImageTextureStatus->setPixmap(QPixmap::fromImage(TextureStatusIcon(t.Stock)));
                ScrollToTexture(int(i));
                TextureIndice = int32_t(i);
                ScrollBoxTextures->setFocus();
            }
        }
    }
    // Picture.
    if (ImageVisible) {
        if (TextureModeFComposite3D == tmfBitMap && !ImageBitMap.isNull())
            PageControl1->setCurrentWidget(TabSheetBitMap);
        ShowPicture();
        ShowPictureControls();
        RadioButtonJustifyTopLeft->setChecked(BitMapAlignment == tbafTopLeft);
        RadioButtonJustifyTopRight->setChecked(BitMapAlignment == tbafTopRight);
        RadioButtonJustifyBottomLeft->setChecked(BitMapAlignment == tbafBottomLeft);
        RadioButtonJustifyBottomRight->setChecked(BitMapAlignment == tbafBottomRight);
    }
    // Patterns.
    if (MotifsVisible
        && (TextureModeFComposite3D == tmfNone || TextureModeFComposite3D == tmfColor
            || TextureModeFComposite3D == tmfMotif)) {
        PageControl1->setCurrentWidget(TabSheetMotifs);
        for (size_t c = 0; c < PatternThumbs.size(); ++c)
            if (PatternStyles[c] == BkgBrushStyle) {
                PatternThumbs[c]->SetState(TFillThumb::stClicked1);
                LabelMotifs->setText(QString::fromUtf8(BrushStyleNames[size_t(BkgBrushStyle)]));
                EditReceiver->setFocus();
            }
    }
    UpdateTextureXYScale();
}

// ---------------------------------------------------------------- the row under the pages

void TMyTexture3DBox::ApplyCommonRow()
{
    QWidget *page = ActivePage();
    bool shine = false, mirror = false;
    if (page == TabSheetGradients) {
        shine = GradientStyle != tgsfNone;
    } else if (page == TabSheetBitMap) {
        shine = mirror = !ImageBitMap.isNull();
    } else if (page == TabSheetTextures) {
        shine = mirror = TextureIndice >= 0;
    } else if (page == TabSheetMotifs) {
        shine = BkgBrushStyle != mbsClear;
        mirror = BkgBrushStyle > mbsSolid;
    }
    CheckBoxShine->setVisible(true);
    CheckBoxShine->setEnabled(shine);
    CheckBoxBTransparent->setEnabled(shine);
    EditTransparence->setEnabled(shine);
    UpDownTransparence->setEnabled(shine);
    EditTransparence->setVisible(CheckBoxBTransparent->isChecked());
    UpDownTransparence->setVisible(CheckBoxBTransparent->isChecked());
    CheckBoxMetallic->setEnabled(mirror);
}

void TMyTexture3DBox::PageControl1Change()
{
    ApplyCommonRow();
    QWidget *page = ActivePage();
    if (page == TabSheetMotifs) {
        EditReceiver->setFocus();
    } else if (page == TabSheetTextures) {
        ScrollBoxTextures->setFocus();
    }
    UpdatePreview();
}

void TMyTexture3DBox::CommitTransparence()
{
    if (!Ready || !EditTransparence->isVisible())
        return;
    Ready = false;
    const QString text = EditTransparence->text().trimmed();
    bool ok = true;
    int n = 0;
    if (!text.isEmpty() && text != QLatin1String("-") && text != QLatin1String("+"))
        n = text.toInt(&ok);
    // A pasted text that is no whole number keeps the transparency in force.
    if (!ok)
        n = texture3dPercent(TextureTransparence);
    n = std::clamp(n, 0, 99);
    if (n != texture3dPercent(TextureTransparence))
        TextureTransparence = float(n) / 100.0f;
    EditTransparence->setText(QString::number(n));
    UpDownTransparence->SetPosition(n, false);
    Ready = true;
}

// ---------------------------------------------------------------- confirmation

void TMyTexture3DBox::ButtonOkClick()
{
    CommitTransparence();
    QWidget *page = ActivePage();
    if (page == TabSheetGradients && GradientsVisible) {
        TextureModeFComposite3D = tmfGrad;
        TextureMappingModeFComposite3D = mtmmUser;
        for (TColor c : {Color1, Color4, Color2, Color3})
            ColorsContainer().AddColor(c);
        UpdateAllToolBarColors();
    } else if (page == TabSheetBitMap && ImageVisible) {
        BBkgColor = ImageBitMap.width() > 0 && ImageBitMap.height() > 0;
        if (BBkgColor)
            TextureModeFComposite3D = tmfBitMap;
    } else if (page == TabSheetTextures && TexturesVisible) {
        BBkgColor = SelectedTexture() >= 0;
        if (BBkgColor)
            TextureModeFComposite3D = tmfTexture;
    } else if (page == TabSheetMotifs && MotifsVisible) {
        if (SelectedPattern() >= 0) {
            TextureModeFComposite3D = tmfMotif;
            if (BkgBrushStyle == mbsClear) {
                TextureMappingModeFComposite3D = mtmmUser;
                BBkgColor = false;
            } else {
                BBkgColor = true;
            }
        } else {
            BBkgColor = false;
            TextureMappingModeFComposite3D = mtmmUser;
        }
    }
    SetModalResult(mrOk);
}

void TMyTexture3DBox::ConfirmByDoubleClick()
{
    if (GraphWindow) {
        GraphWindow->UnCheckTBToolBarInsererItems();
        if (GraphWindow->ImageGraphique) {
            const QPoint p = GraphWindow->ImageGraphique->mapFromGlobal(QCursor::pos());
            GraphWindow->MouseDownX = p.x();
            GraphWindow->MouseDownY = p.y();
        }
    }
    ButtonOkClick();
}

// ---------------------------------------------------------------- size and keys

void TMyTexture3DBox::resizeEvent(QResizeEvent *event)
{
    TModalForm::resizeEvent(event);
    if (!PageControl1)
        return;
    const int dw = std::max(0, width() - Texture3DFormWidth), dh = std::max(0, height() - Texture3DFormHeight);
    PageControl1->resize(343 + dw, 404 + dh);
    ButtonOk->move(353 + dw, 22);
    ButtonCancel->move(353 + dw, 56);
    LabelApercu->move(347 + dw, 308 + dh);
    PanelApercu->move(346 + dw, 324 + dh);
    Panel3->move(2, 410 + dh);
    ScrollBoxTextures->resize(339 + dw, 194 + dh);
    PanelImage->resize(309 + dw, 180 + dh);
    for (QWidget *w : std::initializer_list<QWidget *>{LabelTextureFileName, ImageTextureStatus, ButtonAutreTexture,
                                                        ButtonTexturesManager, PanelAdjustTexture, LabelImageBitMap,
                                                        PanelAdjustBitMap})
        w->move(w->x(), w->property("designTop").toInt() + dh);
    if (!Shown)
        return;
    // While the frame is dragged the pages are hidden; the drag ends when the sizes stop.
    if (!resizing_) {
        resizing_ = true;
        refocusAfterSizing_ = EditReceiver->hasFocus() || ScrollBoxTextures->hasFocus();
        EditReceiver->hide();
        PageControl1->hide();
    }
    sizingTimer_->start();
}

bool TMyTexture3DBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == EditTransparence) {
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                CommitTransparence();
                ButtonOkClick();
                return true;
            }
            if (key->key() == Qt::Key_Backspace || key->text().isEmpty())
                return false;
            return !(key->text().size() == 1 && key->text().at(0).isDigit());
        }
        if (event->type() == QEvent::FocusOut)
            CommitTransparence();
        return false;
    }
    for (QLineEdit *e : {EditBitMapXScale, EditBitMapYScale, EditTextureXScale, EditTextureYScale})
        if (watched == e) {
            if (event->type() == QEvent::KeyPress)
                return ScaleEditKey(e, static_cast<QKeyEvent *>(event));
            if (event->type() == QEvent::FocusOut && Ready)
                ScaleEditEnter(e);
            return false;
        }
    if (event->type() == QEvent::MouseButtonDblClick) {
        // A double click on a gradient kind chooses it and confirms.
        for (QRadioButton *b : {RadioButtonGradX, RadioButtonGradY, RadioButtonGradZ, RadioButtonGradXY,
                                RadioButtonGradCenterEllipt, RadioButtonGradCenterRect})
            if (watched == b) {
                b->click();
                ConfirmByDoubleClick();
                return true;
            }
    }
    bool result = false;
    if (PagesEventFilter(watched, event, result))
        return result;
    return TModalForm::eventFilter(watched, event);
}

// ---------------------------------------------------------------- the component

TMyTexture3DDialog::TMyTexture3DDialog(TFGraphiques3D *window) : window_(window)
{
    // The settings start as the component's defaults; the window writes its surface over them.
    BitMapXScale = BitMapYScale = TextureXScale = TextureYScale = 0;
    BBkgColor = false;
    Color1 = Color2 = Color3 = Color4 = clWhite;
    BkgBrushStyleWidth = 0;
}

bool TMyTexture3DDialog::execute()
{
    TExecuteSteps<TMyTexture3DBox> steps;
    steps.Busy = true;
    steps.MakeForm = [this] { return std::make_unique<TMyTexture3DBox>(window_.data()); };
    steps.CopyIn = [this](TMyTexture3DBox &f) {
        f.SetTexturesVisible(TexturesVisible);
        f.SetImageVisible(ImageVisible);
        f.SetMotifsVisible(MotifsVisible);
        f.SetGradientsVisible(GradientsVisible);
        f.XMin = XMin;
        f.XMax = XMax;
        f.YMin = YMin;
        f.YMax = YMax;
        f.SetTabTextures(TabTextures);
        f.BitMapXScale = BitMapXScale;
        f.BitMapYScale = BitMapYScale;
        f.SetBitMapSizeLocked(BitMapSizeLocked);
        f.TextureXScale = TextureXScale;
        f.TextureYScale = TextureYScale;
        f.SetTextureSizeLocked(TextureSizeLocked);
        f.TextureBitMapShine = TextureBitMapShine;
        f.TextureBTransparent = TextureBTransparent;
        f.SetTextureTransparence(TextureTransparence);
        f.BBkgColor = BBkgColor;
        f.SetTextureModeFComposite3D(TextureModeFComposite3D);
        f.TextureMappingModeFComposite3D = TextureMappingModeFComposite3D;
        f.SetGradientStyle(GradientStyle);
        f.SetColor1(Color1);
        f.SetColor4(Color4);
        f.SetColor2(Color2);
        f.SetColor3(Color3);
        if (TextureModeFComposite3D == tmfBitMap)
            f.SetImageBitMap(ImageBitMap);
        if (TextureModeFComposite3D == tmfTexture)
            f.SetTextureBitMap(TextureBitMap);
        f.SetTextureAdapteSize(TextureAdapteSize);
        f.TextureIndice = TextureIndice;
        f.TextureName = TextureName;
        f.BitMapAlignment = BitMapAlignment;
        f.SetBkgBrushColor(BkgBrushColor);
        f.SetBkgBrushStyleColor(BkgBrushStyleColor);
        f.BkgBrushStyle = TMyBrushStyle(BkgBrushStyle);
        f.SetBkgBrushStyleWidth(BkgBrushStyleWidth);
        f.MRUImagesList = MRUImagesList;
        f.IsParam3D = IsParam3D;
    };
    steps.CopyBack = [this](TMyTexture3DBox &f, int) {
        TabTexturesHasChanged = f.TabTexturesHasChanged;
        if (TabTexturesHasChanged)
            TabTextures = f.TabTextures;
        BitMapXScale = f.BitMapXScale;
        BitMapYScale = f.BitMapYScale;
        BitMapSizeLocked = f.BitMapSizeLocked;
        TextureXScale = f.TextureXScale;
        TextureYScale = f.TextureYScale;
        TextureSizeLocked = f.TextureSizeLocked;
        TextureBitMapShine = f.TextureBitMapShine;
        TextureBTransparent = f.TextureBTransparent;
        TextureTransparence = f.TextureTransparence;
        BBkgColor = f.BBkgColor;
        TextureModeFComposite3D = f.TextureModeFComposite3D;
        TextureMappingModeFComposite3D = f.TextureMappingModeFComposite3D;
        GradientStyle = f.GradientStyle;
        Color1 = f.Color1;
        Color2 = f.Color2;
        Color3 = f.Color3;
        Color4 = f.Color4;
        TextureAdapteSize = f.TextureAdapteSize;
        TextureIndice = f.TextureIndice;
        TextureName = f.TextureName;
        BitMapAlignment = f.BitMapAlignment;
        BkgBrushStyle = std::uint8_t(f.BkgBrushStyle);
        BkgBrushColor = f.BkgBrushColor;
        BkgBrushStyleColor = f.BkgBrushStyleColor;
        BkgBrushStyleWidth = f.BkgBrushStyleWidth;
        IsParam3D = f.IsParam3D;
        ImageBitMap = TextureModeFComposite3D == tmfBitMap ? f.ImageBitMap : QImage();
        TextureBitMap = TextureModeFComposite3D == tmfTexture ? f.TextureBitMap : QImage();
    };
    // The program's recent pictures when the caller gave no list of its own.
    TRecentFileList *recent = !MRUImagesList && window_ ? window_->PanelRecentPictures() : nullptr;
    if (!recent)
        return ExecuteModalForm(steps);
    QStringList list;
    MRUImagesList = &list;
    const bool ok = RunWithRecentPictures(recent, list, [&] { return ExecuteModalForm(steps); });
    MRUImagesList = nullptr;
    return ok;
}

void InstallTexture3DDialog(TFGraphiques3D &window)
{
    window.Texture3DDialogMaker = [w = QPointer<TFGraphiques3D>(&window)](QWidget *) {
        return std::unique_ptr<ITexture3DDialog>(std::make_unique<TMyTexture3DDialog>(w.data()));
    };
}

} // namespace jorvane
