// The value-label and title panels of a 3D axis.
#include "graph3d/tools/axispopups3d.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QToolBar>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "common/text/numberformat.h"
#include "common/text/textutils.h"
#include "controls/colors/colorpalettemenu.h"
#include "controls/colors/colorscontainer.h"
#include "controls/widgets/fontcombos.h"
#include "controls/colors/gradientshape.h"
#include "controls/colors/mycolordialog.h"
#include "controls/widgets/storedtext.h"
#include "controls/widgets/updown.h"
#include "graphwidgets/tools/axispopup.h"
#include "graph3d/tools/angleedits3d.h"
#include "graph3d/tools/colourswindow3d.h"
#include "graph3d/tools/labelangles3d.h"
#include "graph3d/window/tfgraphiques3d.h"
#include "platform/eventhook.h"
#include "platform/qtcolor.h"

namespace jorvane {

namespace {

// Both panels share this width and strip height. Only their height differs, 123 for the value
// labels and 126 for the title, and each constructor passes its own.
constexpr int AxisPopupWidth = 140, AxisPopupStrip = 14;

// A dotted arrow across an 11 x 11 picture, to the left (horizontal) or down.
QPixmap axisPopupArrow(bool horizontal)
{
    QImage img(11, 11, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so the fill has to come before the first drawing.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setPen(Qt::black);
    // Puts a dot on every second pixel, at 1, 3, 5, 7 and 9. The head drawn afterwards covers the
    // dots at its own end.
    for (int k = 1; k < 10; k += 2)
        p.drawPoint(horizontal ? QPoint(k, 5) : QPoint(5, k));
    QPolygon head;
    if (horizontal)
        head << QPoint(0, 5) << QPoint(4, 1) << QPoint(4, 9);
    else
        head << QPoint(5, 10) << QPoint(1, 6) << QPoint(9, 6);
    p.setBrush(Qt::black);
    p.drawPolygon(head);
    return QPixmap::fromImage(img);
}

// A large and a small "A" (the size of the characters).
QPixmap axisPopupCharSize()
{
    QImage img(13, 13, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setPen(Qt::black);
    QFont f = p.font();
    // The sizes are set in pixels, not points, so that the letters keep fitting the 13 x 13
    // picture whatever the screen resolution.
    f.setPixelSize(11);
    p.setFont(f);
    p.drawText(QRect(0, 0, 8, 13), Qt::AlignCenter, QStringLiteral("A"));
    f.setPixelSize(7);
    p.setFont(f);
    p.drawText(QRect(7, 4, 6, 9), Qt::AlignCenter, QStringLiteral("A"));
    return QPixmap::fromImage(img);
}

// The cross of the strip: four arrow heads.
QPixmap axisPopupCross()
{
    QImage img(10, 10, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setPen(Qt::black);
    p.drawLine(0, 4, 9, 4);
    p.drawLine(4, 0, 4, 9);
    return QPixmap::fromImage(img);
}

// The height is 17 for every edit. buildShared passes an empty name because each panel names the
// shared edits itself once they exist.
QLineEdit *axisPopupEdit(QWidget *parent, const QString &name, int x, int y, int w)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setGeometry(x, y, w, 17);
    return edit;
}

// Called after a colour was chosen in a panel. Either window may be absent, hence the null test.
void axisPopupRefreshColoursWindows()
{
    for (TFGraphiques3D *w : {FGraphiques3D(), FGraphiques3DClone()})
        if (w)
            w->RefreshColorsToolWindow();
}

} // namespace

// ---------------------------------------------------------------- the shared panel

TAxisPopup3DBase::TAxisPopup3DBase(QWidget *owner, TPopupWindowStyle style, int height, int rowShift)
    : TAxisPopupPanel(owner, QSize(AxisPopupWidth, height), AxisPopupStrip, axisPopupCross()),
      FGraphiquesParent(qobject_cast<TFGraphiques3D *>(owner)), PopupWindowStyle(style)
{
    (void)rowShift;
}

TAxisPopup3DBase::~TAxisPopup3DBase()
{
    EndLinksToWindow(this);
    // The window's swatch menu goes back to the window's own handlers.
    if (TFGraphiques3D *w = FGraphiquesParent.data(); w && w->ColorPalette) {
        // bindPalette pointed these two callbacks at the panel. Left as they were, they would find
        // their QPointer null and the window's swatches would do nothing. The QPointer to the
        // window is tested first, as the window may be gone before the panel.
        w->ColorPalette->OnSwatchItemClick = [w](QAction *item) { w->TToolBarSubColorItemClick(item); };
        w->ColorPalette->OnOtherColors = [w] { w->TBItemAutresCouleursClick(); };
    }
}

// Builds the controls both panels have. Each derived constructor calls it after making its own top
// control and before naming the shared ones, which do not exist until then. rowShift moves every
// row down: 0 for the value labels, 3 for the title.
void TAxisPopup3DBase::buildShared(int rowShift, int phiKind, int psiKind)
{
    const int s = rowShift;
    SizeEdit = axisPopupEdit(BackPanel, QString(), 18, 73 + s, 25);
    DXEdit = axisPopupEdit(BackPanel, QString(), 18, 53 + s, 25);
    DYEdit = axisPopupEdit(BackPanel, QString(), 18, 35 + s, 25);
    // A size starts at 1, while the two offsets may be negative. The arrows are placed flush
    // against their edit: 18 + 25 = 43 here, and 82 + 35 = 117 for the angles below.
    SizeUpDown = new TUpDown(SizeEdit, 1, 1000, BackPanel);
    DXUpDown = new TUpDown(DXEdit, -32000, 32000, BackPanel);
    DYUpDown = new TUpDown(DYEdit, -32000, 32000, BackPanel);
    SizeUpDown->setGeometry(43, 73 + s, 15, 17);
    DXUpDown->setGeometry(43, 53 + s, 15, 17);
    DYUpDown->setGeometry(43, 35 + s, 15, 17);
    for (QLineEdit *edit : {SizeEdit, DXEdit, DYEdit}) {
        // Keys go through eventFilter and changes of text through EditOnChange. textChanged is
        // also emitted by setText, so code that fills these edits has to clear EditsLive first.
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::textChanged, this, [this, edit] { EditOnChange(edit); });
    }
    ImageDX = new QLabel(BackPanel);
    ImageDX->setObjectName(QStringLiteral("ImageDX"));
    ImageDX->setGeometry(4, 55 + s, 11, 11);
    ImageDY = new QLabel(BackPanel);
    ImageDY->setObjectName(QStringLiteral("ImageDY"));
    ImageDY->setGeometry(4, 37 + s, 11, 11);
    ImageCharSize = new QLabel(BackPanel);
    ImageCharSize->setObjectName(QStringLiteral("ImageCharSize"));
    ImageCharSize->setGeometry(4, 75 + s, 13, 13);

    // The two angles: the labels member of the angle edits, kept in the window's state.
    Angles = new TAngleEdits(LabelsAngleEditRules(), TAngleEditHooks{{}, [this] { FGraphiquesParentUpdate(); }, {}, {}},
                             this);
    // The angle handlers now test the panel's own flag, so clearing EditsLive once silences the
    // angle edits together with the others.
    Angles->ShareEditsLive(&EditsLive);
    if (FGraphiquesParent) {
        MakeLabelAnglePair(*Angles, FGraphiquesParent->Params, Axis(), TLabelAngle(phiKind), BackPanel);
        MakeLabelAnglePair(*Angles, FGraphiquesParent->Params, Axis(), TLabelAngle(psiKind), BackPanel);
        // The pairs are found again by object name, so the names must match those
        // MakeLabelAnglePair gives. A failed lookup would leave a null pointer, and the geometry
        // calls below use all four without a test.
        EditPhi = BackPanel->findChild<QLineEdit *>(LabelAngleEditName(Axis(), TLabelAngle(phiKind)));
        EditPsi = BackPanel->findChild<QLineEdit *>(LabelAngleEditName(Axis(), TLabelAngle(psiKind)));
        UpDownPhi = BackPanel->findChild<TUpDown *>(LabelAngleUpDownName(Axis(), TLabelAngle(phiKind)));
        UpDownPsi = BackPanel->findChild<TUpDown *>(LabelAngleUpDownName(Axis(), TLabelAngle(psiKind)));
    } else {
        // Without a window there is no state to bind the angles to. Plain controls are made all
        // the same, because the layout below and the tooltips set by the derived constructors need
        // the four pointers.
        EditPhi = axisPopupEdit(BackPanel, QString(), 0, 0, 35);
        EditPsi = axisPopupEdit(BackPanel, QString(), 0, 0, 35);
        UpDownPhi = new TUpDown(nullptr, -32000, 32000, BackPanel);
        UpDownPsi = new TUpDown(nullptr, -32000, 32000, BackPanel);
    }
    EditPhi->setGeometry(82, 35 + s, 35, 17);
    EditPsi->setGeometry(82, 53 + s, 35, 17);
    UpDownPhi->setGeometry(117, 35 + s, 15, 17);
    UpDownPsi->setGeometry(117, 53 + s, 15, 17);
    // Each tuple carries the address of a label member, so the new label is stored in LabelPhi or
    // LabelPsi through it. The y values lie 3 above the edits' 35 and 53.
    for (auto [label, text, y] : {std::tuple{&LabelPhi, QStringLiteral("φ"), 32}, std::tuple{&LabelPsi, QStringLiteral("ψ"), 50}}) {
        *label = new QLabel(text, BackPanel);
        (*label)->move(70, y + s);
        QFont f = (*label)->font();
        f.setPointSize(12);
        (*label)->setFont(f);
        (*label)->adjustSize();
    }

    ComboBoxFontNames = MakeAxisPopupFontCombo(BackPanel);
    // currentIndexChanged is also emitted when code changes the selection. ComboBoxFontNamesChange
    // therefore tests FontListLive.
    connect(ComboBoxFontNames, &QComboBox::currentIndexChanged, this, [this] { ComboBoxFontNamesChange(); });

    TBToolBarFont = MakeAxisPopupFontBar(BackPanel, QPoint(86, 73 + s), TBItemGras, TBItemItalique);
    // triggered is emitted for a user's click but not for setChecked, so the panels can set the
    // pressed state of these items without changing the style in the window.
    for (QAction *a : {TBItemGras, TBItemItalique})
        connect(a, &QAction::triggered, this, [this, a] { TBItemGrasClick(a); });
    TBToolBarFont->adjustSize();

    // The bar stays empty until PrepareAllComponent adds the colour button.
    ColorToolBar = new QToolBar(BackPanel);
    ColorToolBar->move(59, 73 + s);
}

void TAxisPopup3DBase::Popup(QPoint p)
{
    PrepareAllComponent();
    // The panel frees itself once its loop ends: the window is kept aside first.
    QPointer<TFGraphiques3D> window = FGraphiquesParent;
    // After this call no member may be read any more, which is why the lines below use the local
    // window and not FGraphiquesParent.
    TPopupWindow::Popup(p);
    if (window && window->ImageGraphique) {
        // The window's press point is moved to where the cursor is when the panel closes, in the
        // coordinates of ImageGraphique, replacing the one from before the panel opened.
        const QPoint at = window->ImageGraphique->mapFromGlobal(QCursor::pos());
        window->MouseDownX = at.x();
        window->MouseDownY = at.y();
    }
}

// Brings the panel in line with the window's state just before it is shown: fonts, colour button,
// pictures, the derived panel's own controls, then the edits. Popup calls it on every showing, so
// what must be made once is tested for.
void TAxisPopup3DBase::PrepareAllComponent()
{
    // Filling the list changes its current index. With the flag still set, that would write a font
    // name into the state and redraw the graph.
    FontListLive = false;
    if (FGraphiquesParent)
        FillFontNameCombo(ComboBoxFontNames, FontName(), {});
    FontListLive = true;
    // Made on the first showing only. The button's name depends on objectName, which the derived
    // constructors set, so the base constructor could not choose it.
    if (!ColorButton) {
        ColorButton = new TColorMenuButton(objectName() == QLatin1String("TPopupAxeXYZ")
                                               ? QStringLiteral("TBSubmenuItemAxeXYColor")
                                               : QStringLiteral("TBSubmenuItemLabelAxeXYColor"),
                                           ColorToolBar);
        ColorToolBar->addWidget(ColorButton);
        ColorToolBar->adjustSize();
        if (FGraphiquesParent && FGraphiquesParent->ColorPalette) {
            FGraphiquesParent->MakeTToolBarColors();
            FGraphiquesParent->ColorPalette->Attach(ColorButton);
            // The swatch menu belongs to the window, so each opening binds it to this panel again
            // and hands it the present colour.
            ColorButton->OnPopup = [this] { TBSubmenuItemCOLXXXPopup(); };
        }
    }
    ColorButton->setToolTip(ColourHint());
    TBSubmenuItemCOLXXXPopup();
    ImageDX->setPixmap(axisPopupArrow(true));
    ImageDY->setPixmap(axisPopupArrow(false));
    ImageCharSize->setPixmap(axisPopupCharSize());
    TBItemGras->setToolTip(QStringLiteral("Texte en gras"));
    TBItemItalique->setToolTip(QStringLiteral("Texte en italique"));
    // PrepareOwnControls reads the window's Params without a test of its own, so the test is made
    // here.
    if (FGraphiquesParent)
        PrepareOwnControls();
    // setText emits textChanged at once, within the call. With the flag still set, every edit
    // being filled would run its handler and could redraw the graph.
    EditsLive = false;
    UpDateAllEdit(nullptr);
    EditsLive = true;
}

// Writes the state into the edits and arrows. except, when given, keeps its text, so an edit being
// typed in is not overwritten. The caller clears EditsLive around the call, since it is not done
// here.
void TAxisPopup3DBase::UpDateAllEdit(QLineEdit *except)
{
    if (!FGraphiquesParent)
        return;
    UpdateOwnEdits();
    for (auto [edit, which] : {std::pair{DXEdit, ParamDX}, std::pair{DYEdit, ParamDY}, std::pair{SizeEdit, ParamSize}})
        if (edit != except)
            edit->setText(FormatInteger(ParamValue(which)));
    // The arrows take their position from the text, not from the state, so those of the edit left
    // out follow what it shows. toInt gives 0 for an empty text or one that is no number.
    for (auto [u, edit] : {std::pair{SizeUpDown, SizeEdit}, std::pair{DXUpDown, DXEdit}, std::pair{DYUpDown, DYEdit}})
        u->SetPosition(edit->text().toInt(), false);
    Angles->ShowAngles();
}

// The palette holds one handler per event, so assigning here replaces whoever had it before; the
// destructor gives it back to the window. The panel is captured through a QPointer because the
// palette can outlive it.
void TAxisPopup3DBase::bindPalette()
{
    TFGraphiques3D *w = FGraphiquesParent.data();
    if (!w || !w->ColorPalette)
        return;
    QPointer<TAxisPopup3DBase> self(this);
    w->ColorPalette->OnSwatchItemClick = [self](QAction *item) {
        if (self)
            self->TToolBarSubColorItemClick(item);
    };
    w->ColorPalette->OnOtherColors = [self] {
        if (self)
            self->TBItemAutresCouleursClick();
    };
}

void TAxisPopup3DBase::TBSubmenuItemCOLXXXPopup()
{
    TFGraphiques3D *w = FGraphiquesParent.data();
    if (!w || !w->ColorPalette || !ColorButton)
        return;
    bindPalette();
    // Comes after the binding, so that the menu is already tied to this panel when it receives the
    // colour to show.
    w->ColorPalette->TBToolBarColorsBeforePopup(ColorButton, ColourValue());
}

// The colour goes into the state first, since the redraw and the refresh of the colours windows
// follow from it. ColorPalette is used without a test because the call comes from the callback
// bindPalette put on that same palette.
void TAxisPopup3DBase::TToolBarSubColorItemClick(QAction *item)
{
    const TColor c = TColorPaletteMenu::ItemColor(item);
    if (FGraphiquesParent) {
        SetColour(c);
        FGraphiquesParent->ColorPalette->TBToolBarColorsBeforePopup(ColorButton, c);
    }
    FGraphiquesParentUpdate();
    axisPopupRefreshColoursWindows();
}

void TAxisPopup3DBase::TBItemAutresCouleursClick()
{
    if (!FGraphiquesParent)
        return;
    TMyColorDialog chooser;
    chooser.Color = ColourValue();
    // Starts as the colour the axis has now. When the dialog is cancelled c keeps that value, and
    // the steps below run with it unchanged.
    TColor c = chooser.Color;
    if (chooser.execute())
        c = chooser.Color;
    SetColour(c);
    FGraphiquesParentUpdate();
    // The colour joins the container before the toolbars are updated, so that they can take it in.
    // The popup step after them binds the menu to this panel again.
    ColorsContainer().AddColor(c);
    UpdateAllToolBarColors();
    TBSubmenuItemCOLXXXPopup();
    axisPopupRefreshColoursWindows();
}

bool TAxisPopup3DBase::EditOnKeyPress(QLineEdit *edit, QChar key)
{
    return AxisPopupKeyAllowed(edit, key);
}

void TAxisPopup3DBase::EditOnChange(QLineEdit *edit)
{
    // isVisibleTo asks whether the edit would be visible if the panel were, so it holds even
    // before the panel is on screen. The window test must come before ParamValue, which reads
    // Params directly.
    if (!EditsLive || !edit || !edit->isVisibleTo(this) || !FGraphiquesParent)
        return;
    const TParam which = edit == DXEdit ? ParamDX : edit == DYEdit ? ParamDY : ParamSize;
    const int32_t current = ParamValue(which);
    // current and the value for an empty edit are passed along, so that a text without a usable
    // number can still give a result. The size is flagged because its rule differs from that of
    // the offsets.
    const int32_t value = AxisPopupEditValue(edit, current, EmptyValue(which), which == ParamSize, EditsLive);
    // A text that still yields the stored value writes nothing and costs no redraw.
    if (value != current) {
        SetParam(which, value);
        FGraphiquesParentUpdate();
    }
    edit->update();
}

// The common end of every change made in the panel, and the live update hook of the angle edits.
// The state has to be written before the call, as both the graph and the labels window are brought
// up to date from it.
void TAxisPopup3DBase::FGraphiquesParentUpdate()
{
    if (FGraphiquesParent) {
        FGraphiquesParent->RedrawFromCacheNow();
        FGraphiquesParent->RefreshLabelsToolWindow();
    }
}

void TAxisPopup3DBase::ComboBoxFontNamesChange()
{
    if (!FontListLive)
        return;
    if (FGraphiquesParent)
        SetFontName(ComboBoxFontNames->currentText());
    FGraphiquesParentUpdate();
}

void TAxisPopup3DBase::TBItemGrasClick(QAction *sender)
{
    if (!sender)
        return;
    // The mask 1 stands for bold and 2 for italic, the same bits UpdateOwnEdits of the title panel
    // tests. The present style is passed too, so that the other attribute can be kept.
    if (FGraphiquesParent)
        SetStyle(AxisPopupStyleWith(StyleValue(), sender == TBItemItalique ? 2 : 1, sender->isChecked()));
    FGraphiquesParentUpdate();
}

bool TAxisPopup3DBase::eventFilter(QObject *watched, QEvent *event)
{
    // Two answers come back: handled says whether the event was dealt with as a key of one of the
    // three edits, eaten whether it stops there. When handled stays false the event goes on to the
    // filter of the base panel.
    bool handled = false;
    const bool eaten =
        AxisPopupEditKey(watched, event, {{SizeEdit, SizeUpDown}, {DXEdit, DXUpDown}, {DYEdit, DYUpDown}}, handled);
    if (handled)
        return eaten;
    return TAxisPopupPanel::eventFilter(watched, event);
}

// ---------------------------------------------------------------- value labels

TPopupAxeXYZ::TPopupAxeXYZ(QWidget *owner, TPopupWindowStyle style) : TAxisPopup3DBase(owner, style, 123, 0)
{
    // The name does real work: PrepareAllComponent compares it with this literal to name the
    // colour button, so both places have to change together.
    setObjectName(QStringLiteral("TPopupAxeXYZ"));
    CheckBoxBLabelValues = new QCheckBox(BackPanel);
    CheckBoxBLabelValues->setObjectName(QStringLiteral("CheckBoxBLabelValues"));
    CheckBoxBLabelValues->setGeometry(2, 19, 61, 13);
    // toggled, unlike triggered of an action, is also emitted when code calls setChecked.
    // CheckBoxBLabelClick tests EditsLive for that reason.
    connect(CheckBoxBLabelValues, &QCheckBox::toggled, this, [this] { CheckBoxBLabelClick(); });
    buildShared(0, int(TLabelAngle::LabPhi), int(TLabelAngle::LabPsi));
    SizeEdit->setObjectName(QStringLiteral("EditLabelValXYSize"));
    DXEdit->setObjectName(QStringLiteral("EditDXLabelXY"));
    DYEdit->setObjectName(QStringLiteral("EditDYLabelXY"));
    SizeUpDown->setObjectName(QStringLiteral("UpDownLabelValXYSize"));
    DXUpDown->setObjectName(QStringLiteral("UpDownDXLabelXY"));
    DYUpDown->setObjectName(QStringLiteral("UpDownDYLabelXY"));
    ColorToolBar->setObjectName(QStringLiteral("TBToolBarAxeXYColor"));
    const QString phiHint = QStringLiteral("Angle phi des étiquettes des graduations");
    const QString psiHint = QStringLiteral("Angle psi des étiquettes des graduations");
    EditPhi->setToolTip(phiHint);
    LabelPhi->setToolTip(phiHint);
    EditPsi->setToolTip(psiHint);
    LabelPsi->setToolTip(psiHint);
}

// Needs a window: UpDateAllEdit and EditOnChange test for one before they call. Any value other
// than ParamSize and ParamDX reads DY, and SetParam splits the cases the same way.
int32_t TPopupAxeXYZ::ParamValue(TParam which) const
{
    const TAxisValueLabels3D &l = FGraphiquesParent->Params.LabelsAxes[size_t(Axis())];
    return which == ParamSize ? l.Size : which == ParamDX ? l.DX : l.DY;
}

void TPopupAxeXYZ::SetParam(TParam which, int32_t value)
{
    TGraph3DState &p = FGraphiquesParent->Params;
    if (which == ParamSize)
        p.SetLabelsAxeSize(Axis(), value);
    else if (which == ParamDX)
        p.SetLabelsAxeDX(Axis(), value);
    else
        p.SetLabelsAxeDY(Axis(), value);
}

TColor TPopupAxeXYZ::ColourValue() const
{
    // Unlike the accessors below, which need a window, the colour can be asked for without one and
    // is then black.
    return FGraphiquesParent ? FGraphiquesParent->Params.LabelsAxes[size_t(Axis())].Color : clBlack;
}

void TPopupAxeXYZ::SetColour(TColor c) { FGraphiquesParent->Params.SetLabelsAxeColor(Axis(), c); }
uint8_t TPopupAxeXYZ::StyleValue() const { return FGraphiquesParent->Params.LabelsAxes[size_t(Axis())].Style; }
void TPopupAxeXYZ::SetStyle(uint8_t v) { FGraphiquesParent->Params.SetLabelsAxeStyle(Axis(), v); }
QString TPopupAxeXYZ::FontName() const { return FGraphiquesParent->Params.LabelsAxes[size_t(Axis())].PolName; }
void TPopupAxeXYZ::SetFontName(const QString &name) { FGraphiquesParent->Params.SetLabelsAxePolName(Axis(), name); }

QString TPopupAxeXYZ::ColourHint() const
{
    return QStringLiteral("Définir la couleur des étiquettes des graduations");
}

void TPopupAxeXYZ::PrepareOwnControls()
{
    const char letters[3] = {'X', 'Y', 'Z'};
    // Axis() indexes three letters, so it must lie in 0..2, which the hooks at the end make sure
    // of. Axis 1 gives "Axe Y?".
    CheckBoxBLabelValues->setText(QStringLiteral("Axe %1?").arg(QLatin1Char(letters[Axis()])));
    CheckBoxBLabelValues->setToolTip(QStringLiteral("Etiquettes des graduations de l'axe"));
    CheckBoxBLabelValues->setChecked(FGraphiquesParent->Params.LabelsAxes[size_t(Axis())].Visible);
    ImageDX->setToolTip(QStringLiteral("Position suivant \"x\" des étiquettes des graduations"));
    ImageDY->setToolTip(QStringLiteral("Position suivant \"y\" des étiquettes des graduations"));
    ImageCharSize->setToolTip(QStringLiteral("Taille de police des étiquettes des graduations"));
    // Called directly because setChecked emits nothing when the state does not change. A new box
    // is unchecked, so for an axis whose labels are hidden no signal would come and the controls
    // would stay enabled.
    enableControls();
    // The bold and italic items open unpressed: they say what the next click sets.
    TBItemGras->setChecked(false);
    TBItemItalique->setChecked(false);
}

void TPopupAxeXYZ::enableControls()
{
    const bool on = CheckBoxBLabelValues->isChecked();
    // The check box is left out of the list, otherwise hidden labels could not be shown again from
    // here. The list type is spelled out because the pointers are of different classes and the
    // common base cannot be deduced.
    for (QWidget *w : std::initializer_list<QWidget *>{ColorToolBar, SizeEdit, DXEdit, DYEdit, SizeUpDown, DXUpDown,
                                                       DYUpDown, ComboBoxFontNames, TBToolBarFont, EditPhi, EditPsi,
                                                       UpDownPhi, UpDownPsi})
        if (w)
            w->setEnabled(on);
}

void TPopupAxeXYZ::CheckBoxBLabelClick()
{
    if (!EditsLive)
        return;
    if (FGraphiquesParent)
        FGraphiquesParent->Params.SetLabelsAxeVisible(Axis(), CheckBoxBLabelValues->isChecked());
    enableControls();
    FGraphiquesParentUpdate();
}

// ---------------------------------------------------------------- title

TPopupLabelAxeXYZ::TPopupLabelAxeXYZ(QWidget *owner, TPopupWindowStyle style)
    : TAxisPopup3DBase(owner, style, 126, 3)
{
    setObjectName(QStringLiteral("TPopupLabelAxeXYZ"));
    EditLabelAxeXYValue = new QLineEdit(BackPanel);
    EditLabelAxeXYValue->setObjectName(QStringLiteral("EditLabelAxeXYValue"));
    // Leaves 2 pixels free on either side. The edit ends at 19 + 17 = 36, which is why the shared
    // rows are shifted by 3: the first begins at 38, while unshifted it would begin at 35 and
    // overlap.
    EditLabelAxeXYValue->setGeometry(2, 19, BackPanel->width() - 4, 17);
    EditLabelAxeXYValue->installEventFilter(this);
    KeepStoredText(EditLabelAxeXYValue, Char100MaxChars);
    connect(EditLabelAxeXYValue, &QLineEdit::textChanged, this, [this] {
        if (EditsLive)
            EditValueChange();
    });
    // Return and Enter are consumed by eventFilter, so this signal comes when the edit loses the
    // focus.
    connect(EditLabelAxeXYValue, &QLineEdit::editingFinished, this, [this] {
        if (EditsLive)
            EditValueChange();
    });
    buildShared(3, int(TLabelAngle::TextPhi), int(TLabelAngle::TextPsi));
    SizeEdit->setObjectName(QStringLiteral("EditLabelAxeXYSize"));
    DXEdit->setObjectName(QStringLiteral("EditLabelAxeXYDX"));
    DYEdit->setObjectName(QStringLiteral("EditLabelAxeXYDY"));
    SizeUpDown->setObjectName(QStringLiteral("UpDownLabelAxeXYSize"));
    DXUpDown->setObjectName(QStringLiteral("UpDownLabelAxeXYDX"));
    DYUpDown->setObjectName(QStringLiteral("UpDownLabelAxeXYDY"));
    ColorToolBar->setObjectName(QStringLiteral("TBToolBarLabelAxeXYColor"));
    const QString phiHint = QStringLiteral("Angle phi de l'étiquette de l'axe");
    const QString psiHint = QStringLiteral("Angle psi de l'étiquette de l'axe");
    EditPhi->setToolTip(phiHint);
    LabelPhi->setToolTip(phiHint);
    EditPsi->setToolTip(psiHint);
    LabelPsi->setToolTip(psiHint);
}

// Writes the title without comparing it with the stored one, so each call redraws the graph, even
// when the text is the same.
void TPopupLabelAxeXYZ::EditValueChange()
{
    if (FGraphiquesParent)
        FGraphiquesParent->Params.SetTextAxeValue(Axis(), EditLabelAxeXYValue->text());
    FGraphiquesParentUpdate();
}

int32_t TPopupLabelAxeXYZ::ParamValue(TParam which) const
{
    const TAxisTitle3D &t = FGraphiquesParent->Params.TextAxes[size_t(Axis())];
    return which == ParamSize ? t.Size : which == ParamDX ? t.DX : t.DY;
}

void TPopupLabelAxeXYZ::SetParam(TParam which, int32_t value)
{
    TGraph3DState &p = FGraphiquesParent->Params;
    if (which == ParamSize)
        p.SetTextAxeSize(Axis(), value);
    else if (which == ParamDX)
        p.SetTextAxeDX(Axis(), value);
    else
        p.SetTextAxeDY(Axis(), value);
}

TColor TPopupLabelAxeXYZ::ColourValue() const
{
    return FGraphiquesParent ? FGraphiquesParent->Params.TextAxes[size_t(Axis())].Color : clBlack;
}

void TPopupLabelAxeXYZ::SetColour(TColor c) { FGraphiquesParent->Params.SetTextAxeColor(Axis(), c); }
uint8_t TPopupLabelAxeXYZ::StyleValue() const { return FGraphiquesParent->Params.TextAxes[size_t(Axis())].Style; }
void TPopupLabelAxeXYZ::SetStyle(uint8_t v) { FGraphiquesParent->Params.SetTextAxeStyle(Axis(), v); }
QString TPopupLabelAxeXYZ::FontName() const { return FGraphiquesParent->Params.TextAxes[size_t(Axis())].PolName; }

void TPopupLabelAxeXYZ::SetFontName(const QString &name)
{
    // The name is stored first, because showTitleFont reads it back through FontName.
    FGraphiquesParent->Params.SetTextAxePolName(Axis(), name);
    showTitleFont();
}

QString TPopupLabelAxeXYZ::ColourHint() const
{
    // The style comes from the axis number given when the panel was created; whatever is neither X
    // nor Y takes the Z text.
    switch (PopupWindowStyle) {
    case pwsLabelAxeX:
        return QStringLiteral("Définir la couleur de l'étiquette de l'axe des abscisses");
    case pwsLabelAxeY:
        return QStringLiteral("Définir la couleur de l'étiquette de l'axe des ordonnées");
    default:
        return QStringLiteral("Définir la couleur de l'étiquette de l'axe Z");
    }
}

void TPopupLabelAxeXYZ::PrepareOwnControls()
{
    showTitleFont();
    ImageDX->setToolTip(QStringLiteral("Position suivant \"x\" de l'étiquette de l'axe"));
    ImageDY->setToolTip(QStringLiteral("Position suivant \"y\" de l'étiquette de l'axe"));
    ImageCharSize->setToolTip(QStringLiteral("Taille de police de l'étiquette de l'axe"));
}

// Runs from UpDateAllEdit while EditsLive is cleared, otherwise setText would send the title
// straight back to the state and redraw. Here the bold and italic items show the stored style: 2
// gives italic alone, 3 gives both.
void TPopupLabelAxeXYZ::UpdateOwnEdits()
{
    EditLabelAxeXYValue->setText(FGraphiquesParent->Params.TextAxes[size_t(Axis())].Value);
    const uint8_t style = StyleValue();
    TBItemGras->setChecked(style & 1);
    TBItemItalique->setChecked(style & 2);
}

void TPopupLabelAxeXYZ::showTitleFont()
{
    // Works on a copy of the edit's present font, so its size stays and only the family changes.
    // An empty name leaves the family as it is.
    QFont f = EditLabelAxeXYValue->font();
    const QString name = FontName();
    if (!name.isEmpty())
        f.setFamily(name);
    EditLabelAxeXYValue->setFont(f);
}

bool TPopupLabelAxeXYZ::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == EditLabelAxeXYValue && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // Return stores the title and is consumed, so neither the edit nor the panel's own
            // filter sees it.
            EditValueChange();
            return true;
        }
        // Other keys go straight to the edit without passing through the base filter, whose key
        // rules are for the number edits.
        return false;
    }
    return TAxisPopup3DBase::eventFilter(watched, event);
}

// ---------------------------------------------------------------- the window's hooks

void InstallAxisPopups3D(TFGraphiques3D &window)
{
    // The hooks keep a plain pointer to the window. They are stored in that same window, so they
    // do not outlive it.
    TFGraphiques3D *w = &window;
    window.PopupHooks.AxisTitlePopup = [w](int axis, QPoint screen) {
        // The axis number indexes three-element data and is cast directly to TPopupWindowStyle, so
        // anything outside 0..2 is dropped before a panel is made. The values 0 to 2 of that type
        // have to stay in the order of the axes.
        if (axis < 0 || axis > 2)
            return;
        // Freed by its own loop's end.
        auto *popup = new TPopupLabelAxeXYZ(w, TPopupWindowStyle(axis));
        popup->Popup(screen);
    };
    window.PopupHooks.AxisLabelsPopup = [w](int axis, QPoint screen) {
        if (axis < 0 || axis > 2)
            return;
        auto *popup = new TPopupAxeXYZ(w, TPopupWindowStyle(axis));
        popup->Popup(screen);
    };
}

} // namespace jorvane
