// The fill chooser: its thumbnails, the form's creation and life cycle, the gradient page with
// its six families of variants and its colour sub-menus, the confirmation, the component that
// runs the form and the adapter that makes it the graph windows' fill chooser.
#include "graphwidgets/fills/texturebox.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QResizeEvent>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>

#include "common/program/options.h"
#include "common/canvas/patternbitmaps.h"
#include "controls/colors/colorpalettemenu.h"
#include "controls/colors/colorscontainer.h"
#include "controls/colors/mycolordialog.h"
#include "controls/textures/texturelibrary.h"
#include "drawing/bitmap/bitmapobject.h"
#include "drawing/objects/plaindrawinghost.h"
#include "graphwidgets/fills/texturedialog.h"
#include "graphwidgets/panels/panelowner.h"
#include "platform/eventhook.h"
#include "platform/qtcolor.h"

namespace jorvane {

// ---------------------------------------------------------------- thumbnails

QImage FramedThumbPicture(const QImage &picture)
{
    if (picture.isNull())
        return picture;
    QImage framed = picture.convertToFormat(QImage::Format_RGB32);
    QPainter p(&framed);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::black, 1));
    const int w = framed.width(), h = framed.height();
    p.drawRect(0, 0, w - 1, h - 1);
    p.setPen(QPen(Qt::white, 1));
    if (w > 2 && h > 2)
        p.drawRect(1, 1, w - 3, h - 3);
    return framed;
}

TFillThumb::TFillThumb(QWidget *parent) : TNewClickedImage(parent)
{
    SetBevelOuter(bvLowered);
    SetBevelWidth(Bevel);
    SetCenter(true);
    SetStretch(false);
    OnClick = [this](TMyImage *) { emit Clicked(this); };
    OnDblClick = [this](TMyImage *) { emit DoubleClicked(this); };
}

void TFillThumb::SetPictures(const QImage &normal, const QImage &framed)
{
    framed_ = framed;
    Pictures().SetPicDown(QImage());
    Pictures().SetPicEnter(QImage());
    Pictures().SetPicClicked2(QImage());
    Pictures().SetPicClicked1(framed);
    const TPicState state = State();
    SetDefaultPicture(normal);
    SetState(state);
}

TStretchedImage::TStretchedImage(QWidget *parent) : QWidget(parent) {}

void TStretchedImage::SetPicture(const QImage &picture)
{
    picture_ = picture;
    update();
}

void TStretchedImage::paintEvent(QPaintEvent *)
{
    if (picture_.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(rect(), picture_);
}

void TStretchedImage::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit DoubleClicked();
}

// ---------------------------------------------------------------- the form

namespace {

constexpr int VariantSide = 61;

const char *const familyNames[6] = {"RadioButtonVertical", "RadioButtonHorizontal", "RadioButtonDiagLTRB",
                                    "RadioButtonDiagLBRT", "RadioButtonCorner", "RadioButtonCenter"};
const char *const familyCaptions[6] = {"Vertical", "Horizontal", "Diagonal bas", "Diagonal haut", "D'un coin",
                                       "Du centre"};
const char *const familyHints[6] = {"Dégradé orienté verticalement", "Dégradé orienté horizontalement",
                                    "Dégradé en diagonal", "Dégradé en diagonal",
                                    "Dégradé partant de l'un des quatres coins", "Dégradé partant du centre"};

QRadioButton *radio(QWidget *parent, const char *name, const QString &caption, const QString &hint, int left,
                    int top)
{
    auto *b = new QRadioButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(hint);
    b->setAutoExclusive(false); // the handlers keep one checked, and sometimes none
    b->move(left, top);
    b->adjustSize();
    return b;
}

void setChecked(QRadioButton *b, bool on)
{
    const bool blocked = b->blockSignals(true);
    b->setChecked(on);
    b->blockSignals(blocked);
}

} // namespace

int TMyTextureBox::GradientFamilyOf(TGradientStyle style)
{
    const int s = int(style);
    return s < 20 ? s / 4 : 5;
}

TGradientStyle TMyTextureBox::VariantStyle(int family, int k)
{
    if (family < 5)
        return TGradientStyle(4 * family + k);
    return k % 2 == 0 ? gsCenterToBorder : gsBorderToCenter;
}

TMyTextureBox::TMyTextureBox(QWidget *owner, IPanelOwner *ownerGraph) : TModalForm(owner),
      // Every fill starts with a silver pattern on white: black on black showed nothing.
      TFillPages(this, &created_, clWhite, clSilver, 1), OwnerGraph(ownerGraph)
{
    setObjectName(QStringLiteral("MyTextureBox"));
    FormCreate();
}

TMyTextureBox::~TMyTextureBox() { EndLinksToWindow(this); }

void TMyTextureBox::FormCreate()
{
    resize(DesignedWidth, 357);
    setMinimumSize(DesignedWidth, 357);
    setWindowTitle(QStringLiteral("Dégradés, textures, image et motifs"));

    BuildFrame({QRect(8, 300, 20, 20), QRect(2, 2, 330, 317), 336, 79, QPoint(336, 223), QPoint(336, 239)});
    connect(ButtonCancel, &QPushButton::clicked, this, [this] { ButtonCancelClick(); });

    buildGradientsPage();
    buildTexturesPage();
    buildImagePage();
    buildMotifsPage();
    OfferPages();

    // The variant squares draw on bitmaps of the thumbnail's size; the square covers the whole
    // thumbnail (its frame reaches one pixel beyond the world window on the far sides).
    variantHost_ = std::make_unique<TPlainDrawingHost>(VariantSide, VariantSide);
    for (int k = 0; k < 4; ++k) {
        auto o = std::make_unique<TBitMapObject>(variantHost_.get(), &variantHost_->Bitmap, botRectangle);
        o->SetWorldWindow(0, 1, 0, 1);
        o->SetWorldRect(0, 1.0 + 1.0 / VariantSide, 1.0 + 1.0 / VariantSide, -1.0 / VariantSide);
        o->SetText(QString());
        o->Teta = 0;
        VariantObjects[size_t(k)] = o.get();
        variantObjects_[size_t(k)] = std::move(o);
    }

    SetBkgStyle(bksGradient);
    SetGradientStyle(gsCenterToBorder);
    SetGradientColorType(gctBiColor);
    SetStartColor(clFuchsia);
    SetEndColor(clLime);
    SetSup1Color(clAqua);
    SetSup2Color(clBlue);
    UserEndColor = EndColor;
    UpdateAllToolBarColors();
    palette_->MakeTToolBarColors();

    for (QRadioButton *b : FamilyButtons)
        setChecked(b, false);
    GradientFamily = GradientFamilyOf(GradientStyle);
    setChecked(FamilyButtons[size_t(GradientFamily)], true);
    RadioButtonVariantesClick(GradientFamily);
    RefreshVariants();
    for (TFillThumb *t : MyClickedImageVariantes)
        t->SetState(TFillThumb::stDefault);
    for (int k = 2; k < 4; ++k) {
        MyClickedImageVariantes[size_t(k)]->setVisible(GradientFamily != 5);
        PanelVariantes[size_t(k)]->setVisible(GradientFamily != 5);
    }
    setChecked(RadioButtonBiColor, true);
    setChecked(RadioButtonUniColor, false);
    ArrangeColorToolbars();

    if (MotifsVisible)
        BuildPatternThumbs();
    // Wider than designed when the captions of the pages ask for it in the font in force (the
    // controls were designed to end at 316).
    const int wider = DesignedWidth + PagesExtraWidth(316);
    setMinimumSize(wider, 357);
    resize(wider, 357);
    PageControl1->show();
    EditReceiver->show();
    EditReceiver->lower();
    created_ = true;
}

void TMyTextureBox::buildGradientsPage()
{
    QWidget *p = TabSheetGradients;
    GroupBoxGradColors = new QGroupBox(QStringLiteral("Couleurs"), p);
    GroupBoxGradColors->setObjectName(QStringLiteral("GroupBoxGradColors"));
    GroupBoxGradColors->setGeometry(6, 8, 307, 97);
    RadioButtonUniColor = radio(GroupBoxGradColors, "RadioButtonUniColor", QStringLiteral("Unicolore"),
                                QStringLiteral("Dégradé à une seule couleur"), 10, 16);
    RadioButtonBiColor = radio(GroupBoxGradColors, "RadioButtonBiColor", QStringLiteral("Bicolore"),
                               QStringLiteral("Dégradé à deux couleurs"), 10, 34);
    RadioButtonTriColor = radio(GroupBoxGradColors, "RadioButtonTriColor", QStringLiteral("Tricolore"),
                                QStringLiteral("Dégradé à trois couleurs"), 10, 52);
    RadioButtonQuadriColor = radio(GroupBoxGradColors, "RadioButtonQuadriColor", QStringLiteral("Quadricolore"),
                                   QStringLiteral("Dégradé à quatre couleurs"), 10, 70);
    for (QRadioButton *b : {RadioButtonUniColor, RadioButtonBiColor, RadioButtonTriColor, RadioButtonQuadriColor})
        connect(b, &QRadioButton::clicked, this, [this, b] {
            for (QRadioButton *o :
                 {RadioButtonUniColor, RadioButtonBiColor, RadioButtonTriColor, RadioButtonQuadriColor})
                setChecked(o, o == b);
            RadioButtonBiUniColorClick();
        });

    auto colourItem = [this](QWidget *parent, const char *name, const QString &caption, const QString &hint,
                             int left, int top) {
        auto *b = new TColorMenuButton(QString::fromLatin1(name), parent);
        b->SetCaption(caption);
        b->setToolTip(hint);
        // At least its designed width, and as wide as its caption asks.
        b->setGeometry(left, top, std::max(140, b->sizeHint().width()), 20);
        palette_->Attach(b);
        b->OnPopup = [this, b] { ColorMenuPopup(b); };
        return b;
    };
    TBSubmenuItemStartColor = colourItem(GroupBoxGradColors, "TBSubmenuItemStartColor",
                                         QStringLiteral("Couleur de départ"),
                                         QStringLiteral("Choix de la couleur de départ du dégradé"), 160, 12);
    TBSubmenuItemEndColor = colourItem(GroupBoxGradColors, "TBSubmenuItemEndColor", QStringLiteral("Couleur d'arrivée"),
                                       QStringLiteral("Choix de la couleur de départ du dégradé"), 160, 32);
    TBSubmenuItemSup1Color = colourItem(GroupBoxGradColors, "TBSubmenuItemSup1Color",
                                        QStringLiteral("Couleur intermédiaire"),
                                        QStringLiteral("Choix de la couleur intermédiaire du dégradé"), 160, 52);
    TBSubmenuItemSup2Color = colourItem(GroupBoxGradColors, "TBSubmenuItemSup2Color",
                                        QStringLiteral("Couleur intermédiaire"),
                                        QStringLiteral("Choix de la couleur intermédiaire du dégradé"), 160, 72);

    PanelClairFonce = new QWidget(GroupBoxGradColors);
    PanelClairFonce->setObjectName(QStringLiteral("PanelClairFonce"));
    PanelClairFonce->setGeometry(160, 52, 140, 40);
    auto *clair = new QLabel(QStringLiteral("Clair"), PanelClairFonce);
    clair->setObjectName(QStringLiteral("LabelClair"));
    clair->move(0, 0);
    auto *fonce = new QLabel(QStringLiteral("Foncé"), PanelClairFonce);
    fonce->setObjectName(QStringLiteral("LabelFonce"));
    fonce->move(105, 0);
    JvxSliderClairFonce = new QSlider(Qt::Horizontal, PanelClairFonce);
    JvxSliderClairFonce->setObjectName(QStringLiteral("JvxSliderClairFonce"));
    JvxSliderClairFonce->setRange(0, 100);
    JvxSliderClairFonce->setValue(0);
    JvxSliderClairFonce->setGeometry(0, 16, 140, 20);
    connect(JvxSliderClairFonce, &QSlider::valueChanged, this, [this] { JvxSliderClairFonceChanged(); });
    PanelClairFonce->hide();

    GroupBoxTypesDegrades = new QGroupBox(QStringLiteral("Types de dégradés"), p);
    GroupBoxTypesDegrades->setObjectName(QStringLiteral("GroupBoxTypesDegrades"));
    GroupBoxTypesDegrades->setGeometry(6, 110, 151, 157);
    for (int f = 0; f < 6; ++f) {
        QRadioButton *b = radio(GroupBoxTypesDegrades, familyNames[f], QString::fromUtf8(familyCaptions[f]),
                                QString::fromUtf8(familyHints[f]), 10, 20 + 22 * f);
        FamilyButtons[size_t(f)] = b;
        connect(b, &QRadioButton::clicked, this, [this, f] {
            for (int o = 0; o < 6; ++o)
                setChecked(FamilyButtons[size_t(o)], o == f);
            RadioButtonVariantesClick(f);
        });
    }

    GroupBoxVariantes = new QGroupBox(QStringLiteral("Variantes"), p);
    GroupBoxVariantes->setObjectName(QStringLiteral("GroupBoxVariantes"));
    GroupBoxVariantes->setGeometry(162, 110, 151, 157);
    const QPoint at[4] = {{10, 20}, {76, 20}, {10, 86}, {76, 86}};
    for (int k = 0; k < 4; ++k) {
        auto *panel = new QWidget(GroupBoxVariantes);
        panel->setObjectName(QStringLiteral("PanelVariante%1").arg(k + 1));
        panel->setGeometry(at[k].x(), at[k].y(), 65, 65);
        auto *img = new TFillThumb(panel);
        img->setObjectName(QStringLiteral("MyClickedImageVariante%1").arg(k + 1));
        img->setGeometry(0, 0, 65, 65);
        img->hide(); // no picture before a family is chosen: only the frames show
        connect(img, &TFillThumb::Clicked, this, [this, k] { MyImageClick(k); });
        connect(img, &TFillThumb::DoubleClicked, this, [this, k] {
            MyImageClick(k);
            ButtonOkClick();
        });
        PanelVariantes[size_t(k)] = panel;
        MyClickedImageVariantes[size_t(k)] = img;
    }

    CheckBoxPropagateForm = new QCheckBox(QStringLiteral("Propager la forme de l'objet"), p);
    CheckBoxPropagateForm->setObjectName(QStringLiteral("CheckBoxPropagateForm"));
    CheckBoxPropagateForm->setToolTip(
        QStringLiteral("Propager la forme de l'objet plutôt qu'un simple rectangle pour former le dégradé"));
    CheckBoxPropagateForm->move(6, 268);
    CheckBoxPropagateForm->adjustSize();
    CheckBoxPropagateForm->hide();
    connect(CheckBoxPropagateForm, &QCheckBox::clicked, this,
            [this] { BBkgGradPropagateForm = CheckBoxPropagateForm->isChecked(); });
}

// ---------------------------------------------------------------- writers

void TMyTextureBox::SetBBkgPropagateEnabled(bool on)
{
    BBkgPropagateEnabled = on;
    CheckBoxPropagateForm->setEnabled(on);
}

void TMyTextureBox::UpdateVariantObjects()
{
    const int f = GradientFamilyOf(GradientStyle);
    for (int k = 0; k < 4; ++k) {
        TBitMapObject *o = VariantObjects[size_t(k)];
        if (!o)
            continue;
        o->SetBkgStyle(bksGradient);
        o->SetBkgGradStyle(VariantStyle(f, k));
        o->SetBkgGradColorType(GradientColorType);
        o->SetBkgGradStartColor(StartColor);
        o->SetBkgGradEndColor(EndColor);
        o->SetBkgGradSup1Color(Sup1Color);
        o->SetBkgGradSup2Color(Sup2Color);
    }
}

void TMyTextureBox::SetBkgStyle(TBkgStyle style)
{
    if (style == bksGradient) {
        UpdateVariantObjects();
        RefreshVariants();
    }
    BkgStyle = style;
}

void TMyTextureBox::SetGradientStyle(TGradientStyle style)
{
    GradientStyle = style;
    UpdateVariantObjects();
    RefreshVariants();
}

void TMyTextureBox::SetGradientColorType(TGradientColorType type)
{
    GradientColorType = type;
    UpdateVariantObjects();
    RefreshVariants();
}

void TMyTextureBox::SetStartColor(TColor c)
{
    StartColor = c;
    UpdateVariantObjects();
    ColorsContainer().AddColor(c);
    RefreshVariants();
}

void TMyTextureBox::SetEndColor(TColor c)
{
    EndColor = c;
    UserEndColor = c;
    UpdateVariantObjects();
    ColorsContainer().AddColor(c);
    RefreshVariants();
}

void TMyTextureBox::SetSup1Color(TColor c)
{
    Sup1Color = c;
    UpdateVariantObjects();
    ColorsContainer().AddColor(c);
    RefreshVariants();
}

void TMyTextureBox::SetSup2Color(TColor c)
{
    Sup2Color = c;
    UpdateVariantObjects();
    ColorsContainer().AddColor(c);
    RefreshVariants();
}

void TMyTextureBox::SetBBkgGradPropagateForm(bool on)
{
    BBkgGradPropagateForm = on;
    CheckBoxPropagateForm->setChecked(on);
}

void TMyTextureBox::SetBBkgBrushBitMapLocked(bool on)
{
    BBkgBrushBitMapLocked = on;
    CheckBoxBkgBrushBitMapLocked->setChecked(on);
}

// ---------------------------------------------------------------- life cycle

void TMyTextureBox::showEvent(QShowEvent *event)
{
    TModalForm::showEvent(event);
    if (!Shown)
        FormShow();
}

void TMyTextureBox::closeEvent(QCloseEvent *event)
{
    TModalForm::closeEvent(event);
}

void TMyTextureBox::resizeEvent(QResizeEvent *event)
{
    TModalForm::resizeEvent(event);
    if (!PageControl1)
        return;
    // The pages grow with the form; the buttons and the preview stay at its right edge, the
    // controls under the grids at the pages' bottom.
    const int dw = std::max(0, width() - DesignedWidth), dh = std::max(0, height() - 357);
    PageControl1->resize(330 + dw, 317 + dh);
    ButtonOk->move(336 + dw, 22);
    ButtonCancel->move(336 + dw, 56);
    LabelApercu->move(336 + dw, 223 + dh);
    PanelApercu->move(336 + dw, 239 + dh);
    ScrollBoxTextures->resize(309 + dw, 231 + dh);
    for (QWidget *w : std::initializer_list<QWidget *>{LabelTextureFileName, ButtonAutreTexture, ImageTextureStatus,
                                                        ButtonTexturesManager, LabelImageBitMap,
                                                        CheckBoxBkgBrushBitMapLocked})
        w->move(w->x(), w->property("designTop").isValid() ? w->property("designTop").toInt() + dh : w->y());
    PanelImage->resize(309 + dw, 203 + dh);
    ShowPicture();
}

void TMyTextureBox::FormShow()
{
    EnsureCurrentTexture();
    Shown = true;
    created_ = false;
    // The variants get their pictures first: a variant is selected only with a picture.
    RefreshVariants();
    SetPagesShown();
    ButtonAutreTexture->setEnabled(int(TabTextures.size()) < MaxTextures);
    if (TexturesVisible && !TabTextures.empty() && TextureThumbs.empty())
        BuildTextureThumbs();
    auto activate = [this](QWidget *page, bool offered) {
        if (offered)
            PageControl1->setCurrentWidget(page);
    };
    switch (BkgStyle) {
    case bksGradient: activate(TabSheetGradients, GradientsVisible); break;
    case bksBitMap: activate(TabSheetBitMap, ImageVisible); break;
    case bksTexture: activate(TabSheetTextures, TexturesVisible); break;
    case bksClear:
    case bksColor: activate(TabSheetMotifs, MotifsVisible); break;
    default: break;
    }
    if (ImageVisible)
        ShowPicture();
    UpdateAllToolBarColors();
    palette_->MakeTToolBarColors();
    PrepareColorMenu(TBSubmenuItemStartColor, StartColor);
    PrepareColorMenu(TBSubmenuItemEndColor, EndColor);
    PrepareColorMenu(TBSubmenuItemSup1Color, Sup1Color);
    PrepareColorMenu(TBSubmenuItemSup2Color, Sup2Color);
    PrepareColorMenu(TBSubmenuItemMotifColor, BkgBrushStyleColor);
    PrepareColorMenu(TBSubmenuItemBkgColor, BkgBrushColor);
    PanelClairFonce->setVisible(RadioButtonUniColor->isChecked());
    if (MotifsVisible)
        DrawPatternThumbs();
    InitVariantesState();
    ArrangeColorToolbars();
    CheckBoxPropagateForm->setEnabled(BBkgPropagateEnabled);
    // The form may be shown before every variant picture was drawn.
    RefreshVariants();
    created_ = true;
    UpdatePreview();
}

void TMyTextureBox::ArrangeColorToolbars()
{
    const bool uni = RadioButtonUniColor->isChecked(), bi = RadioButtonBiColor->isChecked();
    const bool tri = RadioButtonTriColor->isChecked(), quadri = RadioButtonQuadriColor->isChecked();
    auto place = [](QWidget *w, int top) { w->move(w->x(), top); };
    if (uni || bi) {
        place(TBSubmenuItemEndColor, ToolbarTops[1]);
    } else if (tri) {
        place(TBSubmenuItemEndColor, ToolbarTops[2]);
        place(TBSubmenuItemSup1Color, ToolbarTops[1]);
    } else if (quadri) {
        place(TBSubmenuItemEndColor, ToolbarTops[3]);
        place(TBSubmenuItemSup1Color, ToolbarTops[1]);
        place(TBSubmenuItemSup2Color, ToolbarTops[2]);
    }
    TBSubmenuItemStartColor->setVisible(uni || bi || tri || quadri);
    TBSubmenuItemEndColor->setVisible(bi || tri || quadri);
    TBSubmenuItemSup1Color->setVisible(tri || quadri);
    TBSubmenuItemSup2Color->setVisible(quadri);
    PanelClairFonce->setVisible(uni);
}

void TMyTextureBox::InitVariantesState()
{
    if (GradientsVisible) {
        setChecked(RadioButtonUniColor, false);
        setChecked(RadioButtonBiColor, GradientColorType == gctBiColor);
        setChecked(RadioButtonTriColor, GradientColorType == gctTriColor);
        setChecked(RadioButtonQuadriColor, GradientColorType == gctQuadriColor);
        RadioButtonBiUniColorClick();
        for (QRadioButton *b : FamilyButtons)
            setChecked(b, false);
        const int s = int(GradientStyle);
        if (BkgStyle == bksGradient) {
            for (TFillThumb *t : MyClickedImageVariantes)
                t->SetState(TFillThumb::stDefault);
            for (int k = 0; k < 4; ++k) {
                // Style 20 stands for variants 1 and 3, style 21 for 2 and 4.
                const bool mine = s < 20 ? s % 4 == k : (s == 20 ? k % 2 == 0 : k % 2 == 1);
                if (mine)
                    MyClickedImageVariantes[size_t(k)]->SetState(TFillThumb::stClicked1);
            }
            const int f = GradientFamilyOf(GradientStyle);
            setChecked(FamilyButtons[size_t(f)], true);
            RadioButtonVariantesClick(f);
            RadioButtonVariantesClick(f);
        }
        ArrangeColorToolbars();
        const bool gradient = BkgStyle == bksGradient;
        const int f = GradientFamilyOf(GradientStyle);
        for (int k = 0; k < 4; ++k)
            MyClickedImageVariantes[size_t(k)]->setVisible(gradient && (k < 2 || f != 5));
        for (int k = 2; k < 4; ++k)
            PanelVariantes[size_t(k)]->setVisible(f != 5);
        CheckBoxPropagateForm->setVisible(!MyClickedImageVariantes[0]->isHidden() && (f == 4 || f == 5));
        CheckBoxBkgBrushBitMapLocked->setVisible(!ImageBitMap.isNull());
        if (gradient)
            PageControl1->setCurrentWidget(TabSheetGradients);
    }
    SelectInitialTexture();
    if (MotifsVisible && (BkgStyle == bksClear || BkgStyle == bksColor)) {
        PageControl1->setCurrentWidget(TabSheetMotifs);
        const int cell = CellOfPattern(BkgBrushStyle);
        if (cell >= 0 && cell < int(PatternThumbs.size())) {
            for (TFillThumb *t : PatternThumbs)
                t->SetState(TFillThumb::stDefault);
            PatternThumbs[size_t(cell)]->SetState(TFillThumb::stClicked1);
            LabelMotifs->setText(QString::fromUtf8(BrushStyleNames[size_t(BkgBrushStyle)]));
        }
        EditReceiver->setFocus();
    }
    UpdatePreview();
}

int TMyTextureBox::SelectedVariant() const
{
    for (int k = 0; k < 4; ++k)
        if (MyClickedImageVariantes[size_t(k)]->State() == TFillThumb::stClicked1)
            return k;
    return -1;
}

void TMyTextureBox::RadioButtonVariantesClick(int f)
{
    const bool none = SelectedVariant() < 0;
    GradientFamily = f;
    auto selected = [this](int k) { return MyClickedImageVariantes[size_t(k)]->State() == TFillThumb::stClicked1; };
    auto selectOnly = [this](int k) {
        for (int i = 0; i < 4; ++i)
            MyClickedImageVariantes[size_t(i)]->SetState(i == k ? TFillThumb::stClicked1 : TFillThumb::stDefault);
    };
    TGradientStyle style = GradientStyle;
    if (f < 5) {
        if (none)
            style = TGradientStyle(4 * f);
        for (int k = 0; k < 4; ++k)
            if (selected(k))
                style = TGradientStyle(4 * f + k);
    } else {
        if (selected(0) || selected(2))
            selectOnly(0);
        if (selected(1) || selected(3))
            selectOnly(1);
        if (none)
            style = gsCenterToBorder;
        for (int k = 0; k < 4; ++k)
            if (selected(k))
                style = VariantStyle(5, k);
    }
    GradientStyle = style;
    SetGradientStyle(GradientStyle);
    for (int k = 0; k < 4; ++k)
        MyClickedImageVariantes[size_t(k)]->setVisible(k < 2 || f != 5);
    for (int k = 2; k < 4; ++k)
        PanelVariantes[size_t(k)]->setVisible(f != 5);
    if (!RadioButtonUniColor->isChecked() && !RadioButtonBiColor->isChecked() && !RadioButtonTriColor->isChecked()
        && !RadioButtonQuadriColor->isChecked()) {
        setChecked(RadioButtonBiColor, true);
        RadioButtonBiUniColorClick();
    }
    CheckBoxPropagateForm->setVisible(!MyClickedImageVariantes[0]->isHidden() && (f == 4 || f == 5));
    UpdatePreview();
}

void TMyTextureBox::MyImageClick(int variant)
{
    const int f = GradientFamily;
    for (int k = 0; k < 4; ++k) {
        if (k == variant) {
            MyClickedImageVariantes[size_t(k)]->SetState(TFillThumb::stClicked1);
            SetGradientStyle(VariantStyle(f, k));
        } else {
            MyClickedImageVariantes[size_t(k)]->SetState(TFillThumb::stDefault);
        }
    }
    UpdatePreview();
}

void TMyTextureBox::ApplyUniColor()
{
    // The slider runs from +100 % lighter at "Clair" to -100 % at "Foncé".
    EndColor = LightenColor(StartColor, float((50 - JvxSliderClairFonce->value()) * 2));
    UpdateVariantObjects();
}

void TMyTextureBox::RadioButtonBiUniColorClick()
{
    if (!Shown)
        return;
    ArrangeColorToolbars();
    if (RadioButtonTriColor->isChecked())
        GradientColorType = gctTriColor;
    else if (RadioButtonQuadriColor->isChecked())
        GradientColorType = gctQuadriColor;
    else
        GradientColorType = gctBiColor;
    UpdateVariantObjects();
    if (!PanelClairFonce->isHidden()) {
        ApplyUniColor();
    } else {
        const TColor user = UserEndColor;
        SetEndColor(user);
        PrepareColorMenu(TBSubmenuItemEndColor, UserEndColor);
        PrepareColorMenu(TBSubmenuItemSup1Color, Sup1Color);
        PrepareColorMenu(TBSubmenuItemSup2Color, Sup2Color);
    }
    RefreshVariants();
}

void TMyTextureBox::JvxSliderClairFonceChanged()
{
    if (PanelClairFonce->isHidden())
        return;
    ApplyUniColor();
    RefreshVariants();
}

void TMyTextureBox::RefreshVariants()
{
    if (!Shown)
        return;
    bool &antiAliasing = options().AntiAliasingOn;
    const bool kept = antiAliasing;
    antiAliasing = false;
    for (int k = 0; k < 4; ++k) {
        TBitMapObject *o = VariantObjects[size_t(k)];
        TFillThumb *img = MyClickedImageVariantes[size_t(k)];
        const int side = img->width() - 2 * TFillThumb::Bevel;
        QImage bmp(side > 0 ? side : VariantSide, side > 0 ? side : VariantSide, QImage::Format_RGB32);
        bmp.fill(Qt::white);
        o->SetBBorder(false);
        o->SetBBkgColor(true);
        o->SetCopyMode(cmmSrcCopy);
        o->DrawToBitmap(&bmp, 1.0);
        img->SetPictures(bmp, FramedThumbPicture(bmp));
    }
    antiAliasing = kept;
    UpdatePreview();
}

void TMyTextureBox::UpdatePreview()
{
    if (!Shown)
        return;
    QWidget *page = ActivePage();
    QImage shown;
    if (page == TabSheetGradients && GradientsVisible) {
        const int k = SelectedVariant();
        if (k >= 0)
            shown = MyClickedImageVariantes[size_t(k)]->Normal();
    } else if (page == TabSheetBitMap && ImageVisible) {
        if (ImageBitMap.width() > 0 && ImageBitMap.height() > 0)
            shown = ImageBitMap;
        PictureLabel();
    } else if (page == TabSheetTextures && TexturesVisible) {
        if (SelectedTexture() >= 0)
            shown = TextureBitMap;
    } else if (page == TabSheetMotifs && MotifsVisible) {
        if (SelectedPattern() >= 0) {
            shown = QImage(ImageApercu->size(), QImage::Format_RGB32);
            const QImage pattern = BkgBrushStyle == mbsClear
                                       ? QImage()
                                       : MakePatternBitmap(BrushStyleToIndex(BkgBrushStyle), BkgBrushStyleColor,
                                                           BkgBrushColor, 1, BkgBrushStyleWidth);
            if (pattern.isNull()) {
                shown.fill(QColorOf(BkgBrushStyle == mbsClear ? PanelMotifColor() : BkgBrushColor));
            } else {
                QPainter p(&shown);
                p.fillRect(shown.rect(), QBrush(pattern));
            }
        }
    }
    ImageApercu->SetPicture(shown);
}

// ---------------------------------------------------------------- colour sub-menus

TColorMenuButton *TMyTextureBox::ColorButtonNamed(const QString &name) const
{
    for (TColorMenuButton *b : {TBSubmenuItemStartColor, TBSubmenuItemEndColor, TBSubmenuItemSup1Color,
                                TBSubmenuItemSup2Color, TBSubmenuItemMotifColor, TBSubmenuItemBkgColor})
        if (b && b->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return b;
    return nullptr;
}

void TMyTextureBox::ColorMenuPopup(TColorMenuButton *item)
{
    if (!item)
        return;
    palette_->MakeTToolBarColors();
    if (item == TBSubmenuItemStartColor)
        PrepareColorMenu(item, StartColor);
    else if (item == TBSubmenuItemEndColor)
        PrepareColorMenu(item, UserEndColor);
    else if (item == TBSubmenuItemSup1Color)
        PrepareColorMenu(item, Sup1Color);
    else if (item == TBSubmenuItemSup2Color)
        PrepareColorMenu(item, Sup2Color);
    else if (item == TBSubmenuItemMotifColor)
        PrepareColorMenu(item, BkgBrushStyleColor);
    else if (item == TBSubmenuItemBkgColor)
        PrepareColorMenu(item, BkgBrushColor);
}

void TMyTextureBox::PrepareColorMenu(TColorMenuButton *item, TColor color)
{
    if (!item)
        return;
    palette_->TBToolBarColorsBeforePopup(item, color);
    CurrentColorItem = item->objectName();
}

void TMyTextureBox::ColorItemClick(TColor color)
{
    TColorMenuButton *item = ColorButtonNamed(CurrentColorItem);
    if (!item)
        return;
    PrepareColorMenu(item, color);
    if (item == TBSubmenuItemStartColor) {
        SetStartColor(color);
    } else if (item == TBSubmenuItemEndColor) {
        SetEndColor(color);
    } else if (item == TBSubmenuItemSup1Color) {
        SetSup1Color(color);
    } else if (item == TBSubmenuItemSup2Color) {
        SetSup2Color(color);
    } else {
        StorePatternColor(item, color);
    }
    PrepareColorMenu(item, color);
}

void TMyTextureBox::OtherColorClick()
{
    TColorMenuButton *item = ColorButtonNamed(CurrentColorItem);
    TColor c = clBlack;
    if (item == TBSubmenuItemStartColor)
        c = StartColor;
    else if (item == TBSubmenuItemEndColor)
        c = EndColor;
    else if (item == TBSubmenuItemSup1Color)
        c = Sup1Color;
    else if (item == TBSubmenuItemSup2Color)
        c = Sup2Color;
    else if (item == TBSubmenuItemMotifColor)
        c = BkgBrushStyleColor;
    else if (item == TBSubmenuItemBkgColor)
        c = BkgBrushColor;
    TMyColorDialog chooser;
    chooser.Color = c;
    if (chooser.execute())
        c = chooser.Color;
    if (!item)
        return;
    // Writing the colour back through its writer goes first: a hand-picked end colour is
    // the user's end colour too.
    ColorItemClick(c);
    ColorsContainer().AddColor(c);
    UpdateAllToolBarColors();
    palette_->MakeTToolBarColors();
    PrepareColorMenu(item, c);
}

// ---------------------------------------------------------------- confirmation

void TMyTextureBox::ButtonOkClick()
{
    QWidget *page = ActivePage();
    if (page == TabSheetGradients && GradientsVisible) {
        if (SelectedVariant() >= 0) {
            BBkgColor = true;
            BkgStyle = bksGradient;
            for (TColor c : {StartColor, EndColor, Sup1Color, Sup2Color})
                ColorsContainer().AddColor(c);
            UpdateAllToolBarColors();
        } else {
            BBkgColor = false;
        }
    } else if (page == TabSheetBitMap && ImageVisible) {
        if (ImageBitMap.isNull()) {
            BBkgColor = false;
        } else if (ImageBitMap.width() <= 0 || ImageBitMap.height() <= 0) {
            BkgStyle = bksClear;
            BBkgColor = false;
            ImageBitMap = QImage();
        } else {
            BBkgColor = true;
            BkgStyle = bksBitMap;
        }
    } else if (page == TabSheetTextures && TexturesVisible) {
        if (SelectedTexture() >= 0) {
            BBkgColor = true;
            BkgStyle = bksTexture;
        } else {
            TextureBitMap = QImage();
            BBkgColor = false;
        }
    } else if (page == TabSheetMotifs && MotifsVisible) {
        if (SelectedPattern() >= 0) {
            if (BkgBrushStyle == mbsClear) {
                BBkgColor = false;
            } else {
                BkgStyle = bksColor;
                BBkgColor = true;
            }
        } else {
            BBkgColor = false;
        }
    }
    SetModalResult(mrOk);
}

void TMyTextureBox::ButtonCancelClick()
{
    SetModalResult(mrCancel);
}

void TMyTextureBox::PageControl1Change()
{
    QWidget *page = ActivePage();
    if (page == TabSheetMotifs)
        EditReceiver->setFocus();
    else if (page == TabSheetTextures)
        ScrollBoxTextures->setFocus();
    UpdatePreview();
}

// ---------------------------------------------------------------- the component

TMyTextureDialog::TMyTextureDialog(QWidget *owner, IPanelOwner *ownerGraph) : owner_(owner), ownerGraph_(ownerGraph)
{
}

void TMyTextureDialog::SetImageBitMap(const QImage &picture)
{
    imageBitMap_ = picture.width() > 0 && picture.height() > 0 ? picture : QImage();
}

void TMyTextureDialog::SetTextureBitMap(const QImage &picture)
{
    textureBitMap_ = picture.width() > 0 && picture.height() > 0 ? picture : QImage();
}

bool TMyTextureDialog::execute()
{
    TExecuteSteps<TMyTextureBox> steps;
    steps.Busy = true;
    steps.MakeForm = [this] { return std::make_unique<TMyTextureBox>(owner_, ownerGraph_); };
    steps.CopyIn = [this](TMyTextureBox &f) {
        f.SetTabTextures(tabTextures_);
        f.SetTexturesVisible(TexturesVisible);
        f.SetImageVisible(ImageVisible);
        f.SetMotifsVisible(MotifsVisible);
        f.SetGradientsVisible(GradientsVisible);
        f.SetBBkgPropagateEnabled(BBkgPropagateEnabled);
        f.BBkgColor = BBkgColor;
        f.SetBkgStyle(BkgStyle);
        f.SetGradientStyle(GradientStyle);
        f.SetGradientColorType(GradientColorType);
        f.SetStartColor(StartColor);
        f.SetEndColor(EndColor);
        f.SetSup1Color(Sup1Color);
        f.SetSup2Color(Sup2Color);
        if (BkgStyle == bksBitMap)
            f.SetImageBitMap(imageBitMap_);
        if (BkgStyle == bksTexture)
            f.SetTextureBitMap(textureBitMap_);
        f.SetBBkgGradPropagateForm(BBkgGradPropagateForm);
        f.SetBBkgBrushBitMapLocked(BBkgBrushBitMapLocked);
        f.TextureIndice = TextureIndice;
        f.TextureName = TextureName;
        f.SetBkgBrushColor(BkgBrushColor);
        f.SetBkgBrushStyleColor(BkgBrushStyleColor);
        f.BkgBrushStyle = BkgBrushStyle;
        f.SetBkgBrushStyleWidth(BkgBrushStyleWidth);
        f.MRUImagesList = MRUImagesList;
    };
    steps.CopyBack = [this](TMyTextureBox &f, int) {
        tabTexturesHasChanged_ = f.TabTexturesHasChanged;
        if (tabTexturesHasChanged_)
            tabTextures_ = f.TabTextures;
        BBkgColor = f.BBkgColor;
        BkgStyle = f.BkgStyle;
        GradientStyle = f.GradientStyle;
        GradientColorType = f.GradientColorType;
        StartColor = f.StartColor;
        EndColor = f.EndColor;
        Sup1Color = f.Sup1Color;
        Sup2Color = f.Sup2Color;
        BBkgGradPropagateForm = f.BBkgGradPropagateForm;
        BBkgBrushBitMapLocked = f.BBkgBrushBitMapLocked;
        TextureIndice = f.TextureIndice;
        TextureName = f.TextureName;
        BkgBrushStyle = f.BkgBrushStyle;
        BkgBrushColor = f.BkgBrushColor;
        BkgBrushStyleColor = f.BkgBrushStyleColor;
        BkgBrushStyleWidth = f.BkgBrushStyleWidth;
        SetImageBitMap(BkgStyle == bksBitMap ? f.ImageBitMap : QImage());
        SetTextureBitMap(BkgStyle == bksTexture ? f.TextureBitMap : QImage());
    };
    return ExecuteModalForm(steps);
}

// ---------------------------------------------------------------- the graph windows' chooser

namespace {

class TFillChooserAdapter final : public IFillChooser {
public:
    explicit TFillChooserAdapter(std::function<IPanelOwner *()> graph) : graph_(std::move(graph)) {}
    bool Execute(TFillChoice &choice) override
    {
        IPanelOwner *graph = choice.Owner ? choice.Owner : graph_ ? graph_() : nullptr;
        TMyTextureDialog d(graph ? graph->PanelOwnerWidget() : nullptr, graph);
        d.BBkgColor = choice.BBkgColor;
        d.BkgStyle = choice.BkgStyle;
        d.GradientStyle = choice.GradStyle;
        d.GradientColorType = choice.GradColorType;
        d.StartColor = choice.GradStartColor;
        d.EndColor = choice.GradEndColor;
        d.Sup1Color = choice.GradSup1Color;
        d.Sup2Color = choice.GradSup2Color;
        d.BBkgGradPropagateForm = choice.GradPropagateForm;
        d.BBkgPropagateEnabled = choice.PropagateEnabled;
        d.BBkgBrushBitMapLocked = choice.BrushBitMapLocked;
        d.SetImageBitMap(choice.Image);
        d.SetTextureBitMap(choice.Texture);
        d.TextureIndice = choice.TextureIndex;
        d.TextureName = choice.TextureName;
        d.BkgBrushStyle = choice.BrushStyle;
        d.BkgBrushColor = choice.BrushColor;
        d.BkgBrushStyleColor = choice.PatternColor;
        d.BkgBrushStyleWidth = choice.PatternWidth;
        d.GradientsVisible = choice.GradientsPage;
        d.TexturesVisible = choice.TexturesPage;
        d.ImageVisible = choice.ImagePage;
        d.MotifsVisible = choice.PatternsPage;
        d.SetTabTextures(choice.Textures);
        QStringList recent = choice.RecentImages;
        d.MRUImagesList = &recent;
        const bool ok = d.execute();
        choice.RecentImages = recent; // the recent list changes even when cancelled
        if (!ok)
            return false;
        choice.BBkgColor = d.BBkgColor;
        choice.BkgStyle = d.BkgStyle;
        choice.GradStyle = d.GradientStyle;
        choice.GradColorType = d.GradientColorType;
        choice.GradStartColor = d.StartColor;
        choice.GradEndColor = d.EndColor;
        choice.GradSup1Color = d.Sup1Color;
        choice.GradSup2Color = d.Sup2Color;
        choice.GradPropagateForm = d.BBkgGradPropagateForm;
        choice.BrushBitMapLocked = d.BBkgBrushBitMapLocked;
        choice.Image = d.ImageBitMap();
        choice.Texture = d.TextureBitMap();
        choice.TextureIndex = d.TextureIndice;
        choice.TextureName = d.TextureName;
        choice.BrushStyle = d.BkgBrushStyle;
        choice.BrushColor = d.BkgBrushColor;
        choice.PatternColor = d.BkgBrushStyleColor;
        choice.PatternWidth = d.BkgBrushStyleWidth;
        choice.TexturesChanged = d.TabTexturesHasChanged();
        if (choice.TexturesChanged)
            choice.Textures = d.TabTextures();
        return true;
    }

private:
    std::function<IPanelOwner *()> graph_;
};

} // namespace

void InstallFillChooser(std::function<IPanelOwner *()> graph)
{
    SetFillChooserFactory([graph] {
        return std::unique_ptr<IFillChooser>(std::make_unique<TFillChooserAdapter>(graph));
    });
    // The windows that exist already show the item enabled.
    UpdateAllToolBarColors();
}

} // namespace jorvane
