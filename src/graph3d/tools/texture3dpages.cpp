// The four pages of the surface-appearance dialog: the gradient kinds and their colours, the
// texture library, the picture and its sources, and the 47 patterns with their colours and
// width. The grids, the library files and the picture sources are the fill chooser's.
#include "graph3d/tools/texture3ddialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolButton>

#include "common/program/dialogs.h"
#include "controls/colors/colorpalettemenu.h"
#include "controls/colors/colorscontainer.h"
#include "controls/colors/mycolordialog.h"
#include "controls/textures/texturelibrary.h"
#include "controls/textures/texturesmanager.h"
#include "controls/widgets/updown.h"
#include "graphwidgets/links/graphlinks.h"
#include "graph3d/window/tfgraphiques3d.h"
#include "graphwidgets/fills/texturebox.h"
#include "language/compiled/cfcomposite.h"
#include "platform/qtcolor.h"

namespace jorvane {

namespace {

// The four gradient choosers share this size, and ArrangeGradientMarks derives every other
// position on the gradients page from it and from the sample size below.
constexpr int Texture3DChooserW = 40, Texture3DChooserH = 22;
constexpr int Texture3DSampleW = 160, Texture3DSampleH = 100;

// Makes the panel of one axis mark with its letter centred in it, and hands the label back through
// the reference. The label's object name is "Label" plus the letter, so "X" gives "LabelX", the
// name of the field that receives it. The panel gets a size but no position; ArrangeGradientMarks
// places it.
QWidget *texture3dMark(QWidget *parent, const char *name, QLabel *&label, const QString &letter, const QString &hint)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->resize(22, 16);
    label = new QLabel(letter, panel);
    label->setObjectName(QStringLiteral("Label") + letter);
    label->setGeometry(0, 0, 22, 16);
    label->setAlignment(Qt::AlignCenter);
    panel->setToolTip(hint);
    return panel;
}

} // namespace

// ---------------------------------------------------------------- building

void TMyTexture3DBox::buildGradientsPage()
{
    // The choosers, the sample and the three marks are created here with sizes only.
    // ArrangeGradientMarks positions them and needs all of them to exist already.
    QWidget *p = TabSheetGradients;
    GroupBoxGradColors = new QGroupBox(QStringLiteral("Couleurs"), p);
    GroupBoxGradColors->setObjectName(QStringLiteral("GroupBoxGradColors"));
    GroupBoxGradColors->setGeometry(5, 8, 312, 186);
    // Builds one colour chooser. All four share the form's single palette, so the palette itself
    // does not know which colour is being edited; that is recorded when a chooser opens.
    auto chooser = [this](const char *name) {
        auto *b = new TColorMenuButton(QString::fromLatin1(name), GroupBoxGradColors);
        b->setToolTip(QStringLiteral("Choix de la couleur de départ du dégradé"));
        b->setText(QString());
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        b->resize(Texture3DChooserW, Texture3DChooserH);
        palette_->Attach(b);
        // The colour is looked up when the menu opens, not when the button is built, so the
        // palette shows the current value. ShowColorInChooser also notes this button as the target
        // of the next colour pick.
        b->OnPopup = [this, b] { ShowColorInChooser(b, ChooserColor(b)); };
        return b;
    };
    TBSubmenuItemColor1 = chooser("TBSubmenuItemColor1");
    TBSubmenuItemColor2 = chooser("TBSubmenuItemColor2");
    TBSubmenuItemColor3 = chooser("TBSubmenuItemColor3");
    TBSubmenuItemColor4 = chooser("TBSubmenuItemColor4");
    PanelGradShow = new QWidget(GroupBoxGradColors);
    PanelGradShow->setObjectName(QStringLiteral("PanelGradShow"));
    PanelGradShow->resize(Texture3DSampleW, Texture3DSampleH);
    ImageGradShow = new TStretchedImage(PanelGradShow);
    ImageGradShow->setObjectName(QStringLiteral("ImageGradShow"));
    // Leaves a border of 2 pixels on each side: the picture is 156 x 96 inside the 160 x 100
    // panel.
    ImageGradShow->setGeometry(2, 2, Texture3DSampleW - 4, Texture3DSampleH - 4);
    // A double click confirms the dialog only when a gradient is drawn. With the style tgsfNone
    // the sample is a null picture and the double click does nothing.
    connect(ImageGradShow, &TStretchedImage::DoubleClicked, this, [this] {
        if (!ImageGradShow->Picture().isNull())
            ConfirmByDoubleClick();
    });
    PanelX = texture3dMark(GroupBoxGradColors, "PanelX", LabelX, QStringLiteral("X"),
                           QStringLiteral("position suivant x de l'étiquette de l'axe des ordonnées (pixels)"));
    PanelY = texture3dMark(GroupBoxGradColors, "PanelY", LabelY, QStringLiteral("Y"),
                           QStringLiteral("position suivant y de l'étiquette de l'axe des abscisses (pixels)"));
    PanelZ = texture3dMark(GroupBoxGradColors, "PanelZ", LabelZ, QStringLiteral("Z"),
                           QStringLiteral("position suivant y de l'étiquette de l'axe des abscisses (pixels)"));

    GroupBoxTypesDegrades = new QGroupBox(QStringLiteral("Types"), p);
    GroupBoxTypesDegrades->setObjectName(QStringLiteral("GroupBoxTypesDegrades"));
    GroupBoxTypesDegrades->setGeometry(5, 200, 312, 96);
    // The button member is the address of a form field, so the loop below can fill
    // RadioButtonGradX and the others while building them from the table.
    struct Kind {
        QRadioButton **button;
        const char *name, *caption, *hint;
        std::uint8_t style;
    };
    const Kind kinds[] = {
        {&RadioButtonGradX, "RadioButtonGradX", "Suivant X", "Dégradé orienté verticalement", tgsfGradX},
        {&RadioButtonGradY, "RadioButtonGradY", "Suivant Y", "Dégradé orienté horizontalement", tgsfGradY},
        {&RadioButtonGradZ, "RadioButtonGradZ", "Suivant Z", "Dégradé orienté horizontalement", tgsfGradZ},
        {&RadioButtonGradXY, "RadioButtonGradXY", "Suivant X et Y", "Dégradé en diagonal", tgsfGradXY},
        {&RadioButtonGradCenterEllipt, "RadioButtonGradCenterEllipt", "Centré elliptique", "Dégradé en diagonal",
         tgsfGradCenterEllipt},
        {&RadioButtonGradCenterRect, "RadioButtonGradCenterRect", "Centré rectangulaire", "Dégradé en diagonal",
         tgsfGradCenterRect},
    };
    int k = 0;
    for (const Kind &kind : kinds) {
        auto *b = new QRadioButton(QString::fromUtf8(kind.caption), GroupBoxTypesDegrades);
        b->setObjectName(QString::fromLatin1(kind.name));
        b->setToolTip(QString::fromUtf8(kind.hint));
        // Two columns of three, filled downwards. The fifth kind, k = 4, falls in column 1, row 1,
        // at x = 10 + 150 = 160 and y = 20 + 24 = 44.
        b->setGeometry(10 + (k / 3) * 150, 20 + (k % 3) * 24, 145, 20);
        // None may be checked at all: the group is managed here.
        b->setAutoExclusive(false);
        // Copied by value because the table is local to this method while the click handler lives
        // as long as the button.
        const std::uint8_t style = kind.style;
        // A click on a button that is already checked would uncheck it, since it is not
        // auto-exclusive; the loop checks it again and clears the other five. This must come
        // before RadioButtonVariantesClick, which takes the style only from a checked button. The
        // signal is clicked and not toggled, so the setChecked calls do not run the handler again.
        connect(b, &QRadioButton::clicked, this, [this, b, style] {
            for (QRadioButton *o : {RadioButtonGradX, RadioButtonGradY, RadioButtonGradZ, RadioButtonGradXY,
                                    RadioButtonGradCenterEllipt, RadioButtonGradCenterRect})
                o->setChecked(o == b);
            RadioButtonVariantesClick(style);
        });
        b->installEventFilter(this);
        *kind.button = b;
        ++k;
    }
}

// Lays the choosers at the corners of the sample and the marks along its sides. A chooser stands
// where its colour lies in the gradient: 1 top left, 2 top right, 3 bottom right, 4 bottom left.
// Only the first chooser has a fixed place; the rest follow from the sizes.
void TMyTexture3DBox::ArrangeGradientMarks()
{
    TBSubmenuItemColor1->move(6, 20);
    // QRect::right() and bottom() give the last pixel inside, hence the + 1. A 40 x 22 chooser at
    // (6, 20) ends at 45 and 41, so the sample starts at (55, 43).
    PanelGradShow->move(TBSubmenuItemColor1->geometry().right() + 1 + 9, TBSubmenuItemColor1->geometry().bottom() + 2);
    const QRect s = PanelGradShow->geometry();
    // The sample, 160 x 100 from (55, 43), ends at 214 and 142, which puts chooser 2 at (216, 20),
    // chooser 4 at (6, 144) and chooser 3 at (216, 144).
    TBSubmenuItemColor2->move(s.right() + 2, 20);
    TBSubmenuItemColor4->move(6, s.bottom() + 2);
    TBSubmenuItemColor3->move(TBSubmenuItemColor2->x(), TBSubmenuItemColor4->y());
    PanelY->move(s.left() - 2 - PanelY->width(), s.top() + (s.height() - PanelY->height()) / 2);
    // Y and Z can share one place because ShowGradientChoosers never shows both for the same
    // style.
    PanelZ->move(PanelY->pos());
    PanelX->move(s.left() + (s.width() - PanelX->width()) / 2, s.bottom() + 1 + 2);
}

// Builds the two rows, X then Y, of a scale panel: label, edit and up-down. The edits and up-downs
// come back through the reference parameters, so one method serves the textures page and the image
// page. The panel must already have its object name, from which the names of the controls are
// made.
void TMyTexture3DBox::buildScaleRow(QWidget *panel, QLineEdit *&editX, QLineEdit *&editY, TUpDown *&upX,
                                    TUpDown *&upY, const char *labelX, const char *labelY, bool signedEdits)
{
    const QString names[2] = {QString::fromLatin1(labelX), QString::fromLatin1(labelY)};
    const char *const captions[2] = {"Echelle suivant X", "Echelle suivant Y"};
    const char *const hints[2] = {"100 % correspondent à une longueur de 1 suivant l'axe X",
                                  "100 % correspondent à une longueur de 1 suivant l'axe Y"};
    QLineEdit **edits[2] = {&editX, &editY};
    TUpDown **ups[2] = {&upX, &upY};
    // "PanelTextureScale" gives "EditTextureXScale" and "UpDownTextureXScale"; a panel whose name
    // lacks "Texture" gives the "BitMap" names.
    const QString prefix = panel->objectName().contains(QLatin1String("Texture")) ? QStringLiteral("Texture")
                                                                                   : QStringLiteral("BitMap");
    for (int i = 0; i < 2; ++i) {
        auto *l = new QLabel(QString::fromUtf8(captions[i]), panel);
        l->setObjectName(names[i]);
        l->setToolTip(QString::fromUtf8(hints[i]));
        l->setGeometry(0, 2 + 24 * i, 110, 20);
        auto *e = new QLineEdit(panel);
        e->setObjectName(QStringLiteral("Edit") + prefix + (i == 0 ? QStringLiteral("XScale") : QStringLiteral("YScale")));
        e->setGeometry(112, 24 * i, 58, 21);
        // The sign rule travels with the edit as a dynamic property, so code that holds only the
        // QLineEdit can tell the two kinds of row apart. The image row is built with true, the
        // texture row with false.
        e->setProperty("signedScale", signedEdits);
        e->installEventFilter(this);
        // textChanged is also emitted when the program sets the text. The Ready test keeps values
        // written while the form is being set up from being taken as typing.
        connect(e, &QLineEdit::textChanged, this, [this, e] {
            if (Ready)
                EditScaleChange(e);
        });
        // The up-downs only give a direction: they are not tied to their edits.
        auto *u = new TUpDown(nullptr, -1000, 1000, panel);
        u->setObjectName(QStringLiteral("UpDown") + prefix + (i == 0 ? QStringLiteral("XScale") : QStringLiteral("YScale")));
        u->setGeometry(170, 24 * i, 16, 21);
        // The handlers capture the local edit and not the form's field, which is assigned only at
        // the end of this pass of the loop.
        connect(u->ButtonUp, &QToolButton::clicked, this, [this, e] { StepScale(e, true); });
        connect(u->ButtonDown, &QToolButton::clicked, this, [this, e] { StepScale(e, false); });
        *edits[i] = e;
        *ups[i] = u;
    }
}

void TMyTexture3DBox::buildTexturesPage()
{
    // Room for the 5 columns and the vertical scroll bar.
    BuildTexturesControls({QRect(0, 6, 339, 194), 202, QRect(298, 204, 14, 13), 224});
    ScrollBoxTextures->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QWidget *p = TabSheetTextures;
    PanelAdjustTexture = new QWidget(p);
    PanelAdjustTexture->setObjectName(QStringLiteral("PanelAdjustTexture"));
    PanelAdjustTexture->setGeometry(6, 252, 309, 80);
    CheckBoxTextureSizeLocked = new QCheckBox(QStringLiteral("Respecter les proportions de la texture"),
                                              PanelAdjustTexture);
    CheckBoxTextureSizeLocked->setObjectName(QStringLiteral("CheckBoxTextureSizeLocked"));
    CheckBoxTextureSizeLocked->setToolTip(QStringLiteral("Charger une ou plusieurs autres textures"));
    CheckBoxTextureSizeLocked->setGeometry(0, 0, 300, 20);
    CheckBoxTextureSizeLocked->hide();
    // The signal clicked answers the user only, so checking the box from code does not recompute
    // the scales. The field is stored before the two updates so that they work with the new
    // setting.
    connect(CheckBoxTextureSizeLocked, &QCheckBox::clicked, this, [this](bool on) {
        TextureSizeLocked = on;
        UpdateTextureXYScale();
        UpdatePreview();
    });
    PanelTextureScale = new QWidget(PanelAdjustTexture);
    PanelTextureScale->setObjectName(QStringLiteral("PanelTextureScale"));
    PanelTextureScale->setGeometry(0, 24, 190, 48);
    buildScaleRow(PanelTextureScale, EditTextureXScale, EditTextureYScale, UpDownTextureXScale, UpDownTextureYScale,
                  "Label7", "Label8", false);
    // Keeps the top as laid out here, 252, readable even after the panel has been moved.
    PanelAdjustTexture->setProperty("designTop", PanelAdjustTexture->y());
}

void TMyTexture3DBox::buildImagePage()
{
    BuildPictureControls({160, QRect(6, 36, 309, 180), 218,
                          {"ce graphique", "l'autre graphique", "le graphique XD n°1", "le graphique XD n°2"}});
    QWidget *p = TabSheetBitMap;
    PanelAdjustBitMap = new QWidget(p);
    PanelAdjustBitMap->setObjectName(QStringLiteral("PanelAdjustBitMap"));
    PanelAdjustBitMap->setGeometry(6, 238, 320, 130);
    CheckBoxTextureAdapteSize = new QCheckBox(QStringLiteral("Adapter la taille de l'image "), PanelAdjustBitMap);
    CheckBoxTextureAdapteSize->setObjectName(QStringLiteral("CheckBoxTextureAdapteSize"));
    CheckBoxTextureAdapteSize->setToolTip(
        QStringLiteral("Adapter la taille de l'image aux dimensions du domaine de la fonction"));
    CheckBoxTextureAdapteSize->setGeometry(0, 0, 300, 18);
    // This box and the next start hidden, as there is nothing to adjust without a picture.
    // AcceptPicture shows them, and ShowPictureControls sets them from the picture on display.
    CheckBoxTextureAdapteSize->hide();
    CheckBoxBitMapSizeLocked = new QCheckBox(QStringLiteral("Respecter les proportions de l'image"), PanelAdjustBitMap);
    CheckBoxBitMapSizeLocked->setObjectName(QStringLiteral("CheckBoxBitMapSizeLocked"));
    CheckBoxBitMapSizeLocked->setToolTip(CheckBoxTextureAdapteSize->toolTip());
    CheckBoxBitMapSizeLocked->setGeometry(0, 18, 300, 18);
    CheckBoxBitMapSizeLocked->hide();
    PanelBitMapScale = new QWidget(PanelAdjustBitMap);
    PanelBitMapScale->setObjectName(QStringLiteral("PanelBitMapScale"));
    PanelBitMapScale->setGeometry(0, 44, 190, 48);
    buildScaleRow(PanelBitMapScale, EditBitMapXScale, EditBitMapYScale, UpDownBitMapXScale, UpDownBitMapYScale,
                  "Label1", "Label2", true);
    PanelBitMapJustify = new QWidget(PanelAdjustBitMap);
    PanelBitMapJustify->setObjectName(QStringLiteral("PanelBitMapJustify"));
    PanelBitMapJustify->setGeometry(196, 40, 124, 90);
    auto *label3 = new QLabel(QStringLiteral("Justifier l'image au coin"), PanelBitMapJustify);
    label3->setObjectName(QStringLiteral("Label3"));
    label3->setGeometry(0, 0, 124, 30);
    label3->setWordWrap(true);
    struct Corner {
        QRadioButton **button;
        const char *name, *caption, *hint;
        std::uint8_t corner;
    };
    // Each row ties a button to the alignment value it stores. The buttons rely on Qt's automatic
    // exclusivity, which works among radio buttons with the same parent, so they must all stay
    // children of PanelBitMapJustify.
    const Corner corners[] = {
        {&RadioButtonJustifyTopLeft, "RadioButtonJustifyTopLeft", "Haut gauche",
         "Justifier l'image avec le coin haut et gauche (XMin,YMax) du domaine de la fonction", tbafTopLeft},
        {&RadioButtonJustifyTopRight, "RadioButtonJustifyTopRight", "Haut droit",
         "Justifier l'image avec le coin haut et droit (XMax,YMax) du domaine de la fonction", tbafTopRight},
        {&RadioButtonJustifyBottomLeft, "RadioButtonJustifyBottomLeft", "Bas gauche",
         "Justifier l'image avec le coin bas et gauche (XMin,YMin) du domaine de la fonction", tbafBottomLeft},
        {&RadioButtonJustifyBottomRight, "RadioButtonJustifyBottomRight", "Bas droit",
         "Justifier l'image avec le coin bas et droit (XMax,YMin) du domaine de la fonction", tbafBottomRight},
    };
    int k = 0;
    for (const Corner &c : corners) {
        auto *b = new QRadioButton(QString::fromUtf8(c.caption), PanelBitMapJustify);
        b->setObjectName(QString::fromLatin1(c.name));
        b->setToolTip(QString::fromUtf8(c.hint));
        // Four rows of 15 pixels below the 30 pixel label: the last starts at 75 and ends flush
        // with the panel's height of 90. A further row would need a taller panel.
        b->setGeometry(0, 30 + k * 15, 124, 15);
        const std::uint8_t corner = c.corner;
        // A change of corner emits toggled twice, once for the button going off and once for the
        // one coming on. Only the second counts. Unlike clicked, this signal also fires when code
        // checks a button, so that too stores the corner and redraws the preview.
        connect(b, &QRadioButton::toggled, this, [this, corner](bool on) {
            if (!on)
                return;
            BitMapAlignment = corner;
            UpdatePreview();
        });
        *c.button = b;
        ++k;
    }
    // When the picture adapts to the domain its scales are no longer the user's to set, so the
    // scale row is disabled and hidden.
    connect(CheckBoxTextureAdapteSize, &QCheckBox::clicked, this, [this](bool on) {
        TextureAdapteSize = on;
        UpdateXYScale();
        for (QWidget *w : std::initializer_list<QWidget *>{UpDownBitMapXScale, UpDownBitMapYScale, EditBitMapXScale,
                                                            EditBitMapYScale})
            w->setEnabled(!on);
        PanelBitMapScale->setVisible(!on);
        // The corner choice disappears only when the picture is adapted without keeping its
        // proportions. Adapted with proportions kept, or not adapted at all, it still needs a
        // corner to lie against. AcceptPicture, ShowPictureControls and the handler below apply
        // the same test, so a change here belongs there as well.
        PanelBitMapJustify->setVisible(!(on && !BitMapSizeLocked));
        // CheckBoxMetallic overrides the rest: while it is checked the whole panel is hidden,
        // whatever its children are set to.
        PanelAdjustBitMap->setVisible(!CheckBoxMetallic->isChecked());
    });
    connect(CheckBoxBitMapSizeLocked, &QCheckBox::clicked, this, [this](bool on) {
        BitMapSizeLocked = on;
        PanelBitMapJustify->setVisible(!(TextureAdapteSize && !on));
        UpdateXYScale();
    });
    // The top as laid out here, 238, stored under the same property name as on the textures page.
    PanelAdjustBitMap->setProperty("designTop", PanelAdjustBitMap->y());
}

void TMyTexture3DBox::buildMotifsPage()
{
    BuildMotifsControls(160, QRect(6, 290, 250, 20));
    TBSubmenuItemBkgStyleWidth->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    WidthMenu = new QMenu(this);
    WidthMenu->setObjectName(QStringLiteral("WidthMenu"));
    // Without a graph window both lists are empty: the menu then offers the widths 1 to 9 as plain
    // numbers, and the button gets no icon here.
    const QList<QImage> images = GraphWindow ? GraphWindow->PanelThicknessImages() : QList<QImage>();
    const QList<QImage> first = GraphWindow ? GraphWindow->PanelThicknessFirstImages() : QList<QImage>();
    if (!first.isEmpty())
        TBSubmenuItemBkgStyleWidth->setIcon(QIcon(QPixmap::fromImage(first.front())));
    const int count = images.isEmpty() ? 9 : int(images.size());
    // Entry i of the menu stands for width i + 1. The loops that set the check marks rely on this,
    // so nothing else, not even a separator, may be put before these entries.
    for (int w = 1; w <= count; ++w) {
        QAction *a = WidthMenu->addAction(QString::number(w));
        a->setCheckable(true);
        if (w - 1 < images.size())
            a->setIcon(QIcon(QPixmap::fromImage(images.at(w - 1))));
        connect(a, &QAction::triggered, this, [this, w] { WidthItemClick(w); });
    }
    TBSubmenuItemBkgStyleWidth->setMenu(WidthMenu);
    // The marks are set afresh at each opening, because BkgBrushStyleWidth may have changed by
    // another way than this menu.
    connect(WidthMenu, &QMenu::aboutToShow, this, [this] {
        const QList<QAction *> items = WidthMenu->actions();
        for (int i = 0; i < items.size(); ++i)
            items[i]->setChecked(i + 1 == BkgBrushStyleWidth);
        // ChooserNamed does not search the width button, so after this a colour pick finds no
        // chooser and is ignored until a colour chooser is opened.
        ColorChooser = TBSubmenuItemBkgStyleWidth->objectName();
    });
}

// ---------------------------------------------------------------- gradients

void TMyTexture3DBox::ShowGradientChoosers()
{
    // Shows only the colours and marks the current style uses. tgsfGradX has colours 1 and 2 with
    // the X mark, Y and Z have 1 and 4 with their own mark, the centred kinds have 1 and 2 with X
    // and Y, and tgsfGradXY has all four with X and Y. tgsfNone hides everything.
    const std::uint8_t s = GradientStyle;
    const bool x = s == tgsfGradX || s == tgsfGradXY || s == tgsfGradCenterEllipt || s == tgsfGradCenterRect;
    TBSubmenuItemColor1->setVisible(s != tgsfNone);
    TBSubmenuItemColor2->setVisible(x);
    TBSubmenuItemColor3->setVisible(s == tgsfGradXY);
    TBSubmenuItemColor4->setVisible(s == tgsfGradY || s == tgsfGradZ || s == tgsfGradXY);
    PanelX->setVisible(x);
    PanelY->setVisible(s == tgsfGradY || s == tgsfGradXY || s == tgsfGradCenterEllipt || s == tgsfGradCenterRect);
    PanelZ->setVisible(s == tgsfGradZ);
}

void TMyTexture3DBox::RadioButtonVariantesClick(std::uint8_t style)
{
    // The mode must be set first: RedrawGradientSample returns at once in any other mode.
    TextureModeFComposite3D = tmfGrad;
    QRadioButton *buttons[] = {RadioButtonGradX, RadioButtonGradY, RadioButtonGradZ, RadioButtonGradXY,
                               RadioButtonGradCenterEllipt, RadioButtonGradCenterRect};
    // The index needs the six styles to be consecutive from 1 in the order of this array, so
    // tgsfGradX reads buttons[0]. A style outside the range, or one whose button is not checked,
    // leaves GradientStyle as it was, while the page is still refreshed.
    if (style >= tgsfGradX && style <= tgsfGradCenterRect && buttons[style - 1]->isChecked())
        GradientStyle = style;
    ShowGradientChoosers();
    RedrawGradientSample();
}

void TMyTexture3DBox::RedrawGradientSample()
{
    // Colour changes made while a texture, picture or pattern is in use do not touch the sample or
    // the preview from here. The null test covers calls that come before the page is built.
    if (!ImageGradShow || TextureModeFComposite3D != tmfGrad)
        return;
    ImageGradShow->SetPicture(DrawGradientSample(GradientStyle, Color1, Color2, Color3, Color4, ImageGradShow->size()));
    UpdatePreview();
}

TColorMenuButton *TMyTexture3DBox::ChooserNamed(const QString &name) const
{
    // Turns the name kept in ColorChooser back into its button. An empty or unknown name gives
    // nullptr, which the callers take as "nothing to do". A new colour chooser has to be added
    // here, in ChooserColor and in StoreChooserColor.
    for (TColorMenuButton *b : {TBSubmenuItemColor1, TBSubmenuItemColor2, TBSubmenuItemColor3, TBSubmenuItemColor4,
                                TBSubmenuItemMotifColor, TBSubmenuItemBkgColor})
        if (b && b->objectName() == name)
            return b;
    return nullptr;
}

TColor TMyTexture3DBox::ChooserColor(const TColorMenuButton *chooser) const
{
    if (chooser == TBSubmenuItemColor1)
        return Color1;
    if (chooser == TBSubmenuItemColor2)
        return Color2;
    if (chooser == TBSubmenuItemColor3)
        return Color3;
    if (chooser == TBSubmenuItemColor4)
        return Color4;
    if (chooser == TBSubmenuItemMotifColor)
        return BkgBrushStyleColor;
    // The background colour is the fallback: any button not tested above, and a null one too,
    // gives BkgBrushColor.
    return BkgBrushColor;
}

void TMyTexture3DBox::ColorMenuPopup(TColorMenuButton *item)
{
    // Does for the given button what the OnPopup handler does for the gradient choosers.
    ShowColorInChooser(item, ChooserColor(item));
}

void TMyTexture3DBox::ShowColorInChooser(TColorMenuButton *chooser, TColor color)
{
    if (!chooser)
        return;
    palette_->TBToolBarColorsBeforePopup(chooser, color);
    // This name is the only link between the opened menu and the pick that follows: ColorItemClick
    // and OtherColorClick find their target through it.
    ColorChooser = chooser->objectName();
}

void TMyTexture3DBox::StoreChooserColor(TColorMenuButton *chooser, TColor color)
{
    // The counterpart of ChooserColor. The gradient colours go through their setters rather than
    // being written directly; every other button is passed to the shared pattern code.
    if (chooser == TBSubmenuItemColor1) {
        SetColor1(color);
    } else if (chooser == TBSubmenuItemColor2) {
        SetColor2(color);
    } else if (chooser == TBSubmenuItemColor3) {
        SetColor3(color);
    } else if (chooser == TBSubmenuItemColor4) {
        SetColor4(color);
    } else {
        StorePatternColor(chooser, color);
    }
}

void TMyTexture3DBox::ColorItemClick(TColor color)
{
    // The palette reports only a colour, so the target is the chooser opened last. If none was
    // opened, or the last was the width menu, the pick is dropped.
    TColorMenuButton *chooser = ChooserNamed(ColorChooser);
    if (!chooser)
        return;
    ShowColorInChooser(chooser, color);
    StoreChooserColor(chooser, color);
    ShowColorInChooser(chooser, color);
}

void TMyTexture3DBox::OtherColorClick()
{
    TColorMenuButton *chooser = ChooserNamed(ColorChooser);
    if (!chooser)
        return;
    // Starts from the chooser's present colour. When the dialog is cancelled c keeps that value,
    // and the steps after the dialog run with it.
    TColor c = ChooserColor(chooser);
    // The colour dialog of the window that opened this one (main window or clone).
    if (GraphWindow) {
        // The window's dialog works on a copy, so c changes only when the call reports a choice.
        TColor chosen = c;
        if (GraphWindow->PanelColorDialog(chosen))
            c = chosen;
    } else {
        TMyColorDialog dialog;
        dialog.Color = c;
        if (dialog.execute())
            c = dialog.Color;
    }
    StoreChooserColor(chooser, c);
    // The colour enters the shared container before the colour bars are refreshed, so that they
    // can include it. The chooser is updated last, once this form's own palette has been rebuilt.
    ColorsContainer().AddColor(c);
    UpdateAllToolBarColors();
    palette_->MakeTToolBarColors();
    ShowColorInChooser(chooser, c);
}

// ---------------------------------------------------------------- patterns

void TMyTexture3DBox::DrawPatternThumbnails()
{
    DrawPatternPictures();
}

void TMyTexture3DBox::WidthItemClick(int width)
{
    // The thumbnails depend on the width, so all of them are redrawn, but only when the width has
    // really changed.
    if (width != BkgBrushStyleWidth) {
        SetBkgBrushStyleWidth(width);
        DrawPatternThumbnails();
    }
    const QList<QAction *> items = WidthMenu->actions();
    // A checkable action flips its own mark when clicked: choosing the current width again would
    // leave it unmarked. Setting every mark keeps exactly the current one; for width 3 that is
    // item 2.
    for (int i = 0; i < items.size(); ++i)
        items[i]->setChecked(i + 1 == BkgBrushStyleWidth);
}

// ---------------------------------------------------------------- keys

bool TMyTexture3DBox::EditReceiverKeyDown(int key)
{
    return ArrowKeyDown(key, false);
}

// ---------------------------------------------------------------- pictures

void TMyTexture3DBox::TBSubmenuItemImageSelectPopup()
{
    // Captions and flags run in parallel: this window, the other 3D window, then the two 2D
    // windows. CreateBitMapObject handles the matching menu items.
    IGraph2DLink *link = graph2DLink();
    const char *const captions[4] = {"ce graphique 3D", "l'autre graphique 3D", "le graphique 2D n°1",
                                     "le graphique 2D n°2"};
    // This window is always offered. The other 3D window is offered when this one is the main
    // window and a clone exists, or the reverse. The 2D windows need both the link and the window
    // itself, so without a link neither is offered.
    const bool offered[4] = {true,
                             (GraphWindow == FGraphiques3D() && FGraphiques3DClone())
                                 || (GraphWindow && GraphWindow == FGraphiques3DClone() && FGraphiques3D()),
                             link && link->Window2D(0), link && link->Window2D(1)};
    PrepareSourcesMenu(captions, offered);
}

void TMyTexture3DBox::CreateBitMapObject(QAction *item)
{
    // Each source fills the same picture and leaves it empty when it has nothing to give. The
    // single size test at the end then covers a missing window, a missing link and a file or
    // clipboard without a picture, and the current picture stays in place.
    QImage picture;
    if (item == TBItemBitMapObjectThisGraph) {
        if (GraphWindow)
            GraphWindow->ClearAndAssignBmp(picture);
    } else if (item == TBItemBitMapObjectTheOtherGraph) {
        // From the main window this is the clone; from any other window it is the main one. It may
        // be null, in which case no picture is taken.
        TFGraphiques3D *other = GraphWindow == FGraphiques3D() ? FGraphiques3DClone() : FGraphiques3D();
        if (other && other != GraphWindow)
            other->ClearAndAssignBmp(picture);
    } else if (item == TBItemBitMapObjectTheGraphXD1 || item == TBItemBitMapObjectTheGraphXD2) {
        if (IGraph2DLink *link = graph2DLink())
            link->Window2DPicture(item == TBItemBitMapObjectTheGraphXD1 ? 0 : 1, picture);
    } else {
        picture = PictureFromFileOrClipboard(item);
    }
    if (picture.width() <= 0 || picture.height() <= 0)
        return;
    AcceptPicture(picture);
}

void TMyTexture3DBox::TakePicture(const QImage &picture)
{
    AcceptPicture(picture);
}

void TMyTexture3DBox::AcceptPicture(const QImage &picture)
{
    // Expects a picture that has a size; CreateBitMapObject checks that before calling. The
    // controls are shown directly instead of through ShowPictureControls, because that method
    // looks at the picture on display, and the new one is put there only by ShowPicture at the
    // end.
    CheckBoxTextureAdapteSize->show();
    CheckBoxBitMapSizeLocked->show();
    PanelBitMapScale->setVisible(!TextureAdapteSize);
    PanelBitMapJustify->setVisible(!(TextureAdapteSize && !BitMapSizeLocked));
    PanelAdjustBitMap->setVisible(!CheckBoxMetallic->isChecked());
    SetImageBitMap(picture);
    // The label is made from ImageBitMap, so it has to follow SetImageBitMap.
    LabelImageBitMap->setText(PictureSizeLabel(ImageBitMap));
    ShowPicture();
}

void TMyTexture3DBox::ShowPictureControls()
{
    // Goes by the picture on display, not by ImageBitMap, so it has to be called after ShowPicture
    // to take a new picture into account.
    const bool shown = ImageShowBitMap->Picture().width() > 0 && ImageShowBitMap->Picture().height() > 0;
    CheckBoxTextureAdapteSize->setVisible(shown);
    CheckBoxBitMapSizeLocked->setVisible(shown);
    PanelBitMapScale->setVisible(shown && !TextureAdapteSize);
    PanelBitMapJustify->setVisible(shown && !(TextureAdapteSize && !BitMapSizeLocked));
    PanelAdjustBitMap->setVisible(!CheckBoxMetallic->isChecked());
}

void TMyTexture3DBox::ShowPicture()
{
    // A null picture has no proportions to fit, so the view keeps its old rectangle and is simply
    // emptied by the next line. The scales are brought up to date before the preview is drawn.
    if (!ImageBitMap.isNull())
        ImageShowBitMap->setGeometry(FittedPictureRect(PanelImage->size(), ImageBitMap.size()));
    ImageShowBitMap->SetPicture(ImageBitMap);
    UpdateXYScale();
    UpdatePreview();
}

// ---------------------------------------------------------------- textures

void TMyTexture3DBox::TextureThumbClick(TFillThumb *thumb)
{
    MyTexture3DsImagesClick(thumb);
}

void TMyTexture3DBox::ConfirmChoice()
{
    ConfirmByDoubleClick();
}

void TMyTexture3DBox::AddTextureThumb()
{
    // Thumbnail i stands for TabTextures[i], so the number of thumbnails is the index of the next
    // one to add. With 12 textures and 11 thumbnails this adds the one for index 11. The texture
    // must be in the table before the call; when each already has its thumbnail, nothing happens.
    const int t = int(TextureThumbs.size());
    if (t >= int(TabTextures.size()))
        return;
    AddTextureThumbAt(t);
    TextureThumbs.back()->setToolTip(TabTextures[size_t(t)].Name);
}

void TMyTexture3DBox::MyTexture3DsImagesClick(TFillThumb *sender)
{
    // One pass selects the clicked thumbnail and puts any other highlighted one back to its
    // default state, so at most one stays selected. The position in TextureThumbs gives the
    // texture, which is why both lists must keep the same order.
    bool reset = false;
    for (size_t i = 0; i < TextureThumbs.size(); ++i) {
        TFillThumb *t = TextureThumbs[i];
        if (t == sender && i < TabTextures.size()) {
            t->SetState(TFillThumb::stClicked1);
            const TTexture &tex = TabTextures[i];
            // Clicking the current texture again keeps the scales the user has set; only a
            // different index resets them.
            if (tex.Index != TextureIndice) {
                // Another texture starts at its own size: one copy per unit of the domain.
                TextureXScale = TextureYScale = 1;
                reset = true;
            }
            TextureIndice = tex.Index;
            TextureName = tex.Name;
            SetTextureBitMap(tex.Bitmap);
            LabelTextureFileName->setText(
                QStringLiteral("%1 (%2x%3)").arg(tex.Name).arg(tex.Bitmap.width()).arg(tex.Bitmap.height()));
            ImageTextureStatus->setPixmap(QPixmap::fromImage(TextureStatusIcon(tex.Stock)));
        } else if (t->State() != TFillThumb::stDefault) {
            t->SetState(TFillThumb::stDefault);
        }
    }
    UpdatePreview();
    // The scale edits are refreshed after the loop, when the new index, name and bitmap are all in
    // place.
    if (reset)
        UpdateTextureXYScale();
    if (!ScrollBoxTextures->hasFocus())
        ScrollBoxTextures->setFocus();
}

void TMyTexture3DBox::RunTexturesManager()
{
    TFTexturesManagerDialog manager(this);
    // The marks are rebuilt from nothing at each opening, so a texture no longer used anywhere
    // does not keep an old mark.
    for (TTexture &t : TabTextures)
        t.Used = false;
    // Every graph window marks the textures it uses: the manager keeps their files.
    if (IGraph2DLink *link = graph2DLink())
        for (int which : {0, 1})
            MarkPanelTexturesUsed(link->Window2D(which), TabTextures);
    // Covers the main 3D window and its clone, either of which may be missing. Besides the
    // window's own panels, each surface it holds can use a texture and is marked separately.
    for (TFGraphiques3D *w : {FGraphiques3D(), FGraphiques3DClone()}) {
        if (!w)
            continue;
        MarkPanelTexturesUsed(w, TabTextures);
        for (const auto &f : w->Functions.Functions)
            if (f)
                MarkTextureUsed(f->TextureBitMap, f->TextureModeFComposite3D == tmfTexture, f->TextureIndice,
                                f->TextureName, TabTextures);
    }
    // The table is handed over only after the marking, since the manager works from the Used flags
    // it receives.
    manager.SetTextures(TabTextures);
    // Leaving the manager without confirming keeps the grid and the chosen texture unchanged.
    if (!manager.execute())
        return;
    // The pages are hidden while the texture table and its thumbnails are replaced, so the user
    // does not see the grid half rebuilt.
    EditReceiver->hide();
    PageControl1->hide();
    // The current texture is reported as in use only when the surface is in texture mode and has a
    // valid index, 0 or more.
    TakeManagedTextures(manager.Textures(), TextureModeFComposite3D == tmfTexture && TextureIndice >= 0, true);
    EditReceiver->show();
    // Puts the receiver beneath its sibling widgets so that it does not cover the pages.
    EditReceiver->lower();
    PageControl1->show();
}

} // namespace jorvane
