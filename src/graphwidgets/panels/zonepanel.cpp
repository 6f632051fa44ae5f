// The editor panel of a fill zone and its opener.
#include "graphwidgets/panels/zonepanel.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QToolBar>
#include <QToolButton>

#include <cmath>

#include "common/canvas/patternbitmaps.h"
#include "controls/popups/toolbaritem.h"
#include "controls/widgets/updown.h"
#include "drawing/objects/drawinghost.h"
#include "drawing/zones/fillzoneobject.h"
#include "graphwidgets/fills/texturedialog.h"

namespace jorvane {

namespace {

// These object names double as keys. The submenus get them when they are linked, and the handlers
// below compare objectName() or CurrentSubmenuName() with them to learn which attribute is meant,
// so a submenu linked under another name would be ignored.
const QString NameBrushStyle = QStringLiteral("TBSubmenuItemFillZoneObjectBrushStyle");
const QString NameColor = QStringLiteral("TBSubmenuItemFillZoneObjectColor");
const QString NameBkgColor = QStringLiteral("TBSubmenuItemFillZoneObjectBkgColor");
const QString NameStyleWidth = QStringLiteral("TBSubmenuItemFillZoneObjectStyleWidth");

// The arrows in front of the two edits: right for x, up for y.
QPixmap arrowPicture(bool up)
{
    QImage img(11, 11, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setPen(QColor(0, 0, 128));
    p.setBrush(QColor(0, 0, 128));
    if (up) {
        p.drawLine(5, 3, 5, 10);
        // Image rows count downwards, so the tip at y = 0 makes the arrow point up.
        const QPoint head[3] = {{1, 4}, {5, 0}, {9, 4}};
        p.drawPolygon(head, 3);
    } else {
        p.drawLine(0, 5, 7, 5);
        const QPoint head[3] = {{6, 1}, {10, 5}, {6, 9}};
        p.drawPolygon(head, 3);
    }
    return QPixmap::fromImage(img);
}

// The icon of the drawing button: a tilted bucket pouring.
QIcon drawingIcon()
{
    QImage img(16, 16, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setPen(QColor(0, 0, 0));
    p.setBrush(QColor(192, 192, 192));
    const QPoint bucket[4] = {{2, 6}, {8, 1}, {13, 7}, {7, 12}};
    p.drawPolygon(bucket, 4);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 255));
    p.drawEllipse(QPoint(13, 12), 2, 3);
    return QIcon(QPixmap::fromImage(img));
}

// True for clear, gradient, bitmap and texture backgrounds, the styles under which
// EnableAttributeItems greys the colour and width entries.
bool fillsNothingSpecial(TBkgStyle s)
{
    return s == bksClear || s == bksGradient || s == bksBitMap || s == bksTexture;
}

} // namespace

// Builds only the frame, the edits and the labels. No zone is attached yet, so whatever depends on
// one waits for PrepareForObject.
TPopupFillZoneObject::TPopupFillZoneObject(IPanelOwner *owner) : TEditorPanel(owner)
{
    setObjectName(QStringLiteral("PopupFillZoneObject"));
    // The columns of x and y as wide as their labels ask, the panel with them.
    const QFont readoutFont = panelrules::ReadoutFont(font(), true);
    // 18 and 73 are the left edges of the two columns at their normal width. Shift moves the
    // second column and Grow widens the panel: a Shift of 10 puts the y column at 83, a Grow of 10
    // makes the frame 147 wide.
    const panelrules::TReadoutColumns readouts = panelrules::ReadoutColumns(readoutFont, 18, 73);
    const int columnY = 73 + readouts.Shift;
    // Apply mode takes 23 pixels more in height, for the Apply bar that PrepareForObject puts at
    // the bottom.
    BuildFrame(137 + readouts.Grow, FApplyMode ? 128 : 105);

    auto *bevel = new QFrame(BackPanel);
    bevel->setObjectName(QStringLiteral("Bevel"));
    bevel->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    bevel->setGeometry(4, 36 + 8, BackPanel->width() - 8, 2);
    Bevel = bevel;

    EditFillZoneObjectDX = MakeEdit(QStringLiteral("EditFillZoneObjectDX"), 18, 50, 25, 17);
    UpDownFillZoneObjectDX = MakeUpDown(EditFillZoneObjectDX, -32000, 32000, true);
    EditFillZoneObjectDY = MakeEdit(QStringLiteral("EditFillZoneObjectDY"), columnY, 50, 25, 17);
    UpDownFillZoneObjectDY = MakeUpDown(EditFillZoneObjectDY, -32000, 32000, true);
    UpDownFillZoneObjectDX->setObjectName(QStringLiteral("UpDownFillZoneObjectDX"));
    UpDownFillZoneObjectDY->setObjectName(QStringLiteral("UpDownFillZoneObjectDY"));
    ImageDX = MakeLabel(QStringLiteral("ImageDX"), 18 - 14, 53, 11, 11, QString());
    ImageDY = MakeLabel(QStringLiteral("ImageDY"), columnY - 12, 53, 11, 11, QString());
    // The texts given here are only fillers until WriteLabels runs. They stay in place if the zone
    // has no picture or an empty range.
    LabelPosX = MakeLabel(QStringLiteral("LabelPosX"), 18, 50 + 17 + 2, readouts.Width, 13, QStringLiteral("x=100"));
    LabelPosY = MakeLabel(QStringLiteral("LabelPosY"), columnY, 69, readouts.Width, 13, QStringLiteral("y=100"));
    LabelPosI = MakeLabel(QStringLiteral("LabelPosI"), 18, 69 + 13 + 1, readouts.Width, 13, QStringLiteral("i=100"));
    LabelPosJ = MakeLabel(QStringLiteral("LabelPosJ"), columnY, 83, readouts.Width, 13, QStringLiteral("j=100"));
    for (QLabel *l : {LabelPosX, LabelPosY, LabelPosI, LabelPosJ})
        l->setFont(readoutFont);
    MakeApplyToolBar(QStringLiteral("Appliquer les modifications de position"));

    // Both edits share one handler, which tells x from y by the pointer it is given.
    InstallIntegerEdit(EditFillZoneObjectDX, true, [this] { EditPositionChange(EditFillZoneObjectDX); });
    InstallIntegerEdit(EditFillZoneObjectDY, true, [this] { EditPositionChange(EditFillZoneObjectDY); });
    // Brings the up-downs in step with the text the edits hold now.
    UpDateAllEdit(nullptr);
}

// Defined in this file because TFillZoneObject is a complete type here, which releasing
// FPrivateCopy needs.
TPopupFillZoneObject::~TPopupFillZoneObject() = default;

// Gives the pixels per graph unit on each axis. Without a picture, or with an empty range that
// would divide by zero, it returns false and leaves sx and sy untouched, so callers must test the
// result before they use them.
bool TPopupFillZoneObject::PixelScales(const TFillZoneObject &zone, double &sx, double &sy)
{
    const QImage *picture = zone.FOwnerBitmap;
    if (!picture || zone.FXMax == zone.FXMin || zone.FYMax == zone.FYMin)
        return false;
    // The first and last pixels stand on the two ends of the range, hence width - 1. A picture 401
    // wide over x from -5 to 5 gives 400 / 10 = 40 pixels per unit.
    sx = (picture->width() - 1) / (zone.FXMax - zone.FXMin);
    sy = (picture->height() - 1) / (zone.FYMax - zone.FYMin);
    return true;
}

// Reads the zone itself and not the working copy, because in apply mode the copy is forced to an
// empty pattern and would give a blank preview. Without a zone the default preview is returned.
TPanelFillPreview TPopupFillZoneObject::FillPreview() const
{
    TPanelFillPreview f;
    const TFillZoneObject *z = FFillZoneObject;
    if (!z)
        return f;
    f.BkgStyle = z->BkgStyle;
    f.BrushStyle = z->BrushStyle;
    f.BrushColor = z->BrushColor;
    f.BrushStyleColor = z->StyleColor;
    f.BrushBitMap = z->BkgBrushBitMap;
    f.TextureBitMap = z->TextureBitMap;
    f.GradStyle = z->BkgGradStyle;
    f.GradColorType = z->BkgGradColorType;
    f.GradStartColor = z->BkgGradStartColor;
    f.GradEndColor = z->BkgGradEndColor;
    f.GradSup1Color = z->BkgGradSup1Color;
    f.GradSup2Color = z->BkgGradSup2Color;
    return f;
}

// ---------------------------------------------------------------- preparing

void TPopupFillZoneObject::PrepareForObject()
{
    if (FFillZoneObject) {
        TFillZoneObject &zone = *FFillZoneObject;
        // In apply mode the edits act on a private copy and reach the zone only through
        // CommitCopy. Otherwise the working object is the zone itself and each accepted edit
        // changes it directly.
        if (FApplyMode) {
            FPrivateCopy = std::make_unique<TFillZoneObject>(zone.FOwner, zone.FOwnerBitmap);
            TFillZoneObject &copy = *FPrivateCopy;
            copy.Assign(zone);
            // The copy has not drawn a marker yet, so the remembered marker position is reset, as
            // RedrawCopyOutline does after a redraw.
            copy.FShownMarkX = copy.FShownMarkY = -32000;
            // The copy is never filled: it only shows the pending seed.
            copy.BkgStyle = bksColor;
            copy.BrushStyle = mbsClear;
            copy.FRefillNeeded = true;
            copy.FSeedMarkVisible = true;
            copy.SetDomain(copy.FXMin, copy.FXMax, copy.FYMin, copy.FYMax);
            // Until something is applied, the committed seed is the one the zone had when the
            // panel was prepared. RedrawCopyOutline computes it anew later.
            copy.FCommittedSeedX = copy.FSeedPixelX;
            copy.FCommittedSeedY = copy.FSeedPixelY;
            // A plain pointer to the object owned by FPrivateCopy: replacing or resetting that
            // owner leaves it dangling unless it is set again, as here.
            FCopyFillZoneObject = &copy;
            // The zone's own marker stands at the seed (the opener drew it); a zone that fills
            // nothing is drawn afresh.
            if (!zone.BDrawnSomething)
                FGraphiquesParentUpdate();
        } else {
            // Nothing is copied here, so this pointer and FFillZoneObject name the same object and
            // the edits need no commit.
            FCopyFillZoneObject = &zone;
        }
    }
    // Comes before the toolbar, whose construction already prepares the pattern submenu.
    MakeImageListBrushStyle(FillPreview());
    MakeTToolBarDrawing();
    ImageDX->setPixmap(arrowPicture(false));
    ImageDX->setToolTip(QStringLiteral("Modifie la position du point initial de remplissage suivant l'axe des abscisses"));
    ImageDY->setPixmap(arrowPicture(true));
    ImageDY->setToolTip(QStringLiteral("Modifie la position du point initial de remplissage suivant l'axe des ordonnées"));
    if (FApplyMode && TBToolBarAppliquer) {
        // Leaves 9 pixels under the bar: with a panel 128 high and a bar 22 high, the bar starts
        // at 97.
        PlaceApplyToolBar(height() - ApplyToolBarHeight() - 9);
        // Nothing is pending yet, so there is nothing to apply.
        TBItemAppliquer->setEnabled(false);
    }
    WriteLabels();
}

void TPopupFillZoneObject::MakeTToolBarDrawing()
{
    // The toolbar is built once. A second pass would add the submenus and their connections again.
    if (TBToolBarDrawing)
        return;
    TBToolBarDrawing = new QToolBar(BackPanel);
    TBToolBarDrawing->setObjectName(QStringLiteral("TBToolBarDrawing"));
    TBToolBarDrawing->setIconSize(QSize(16, 16));
    TBToolBarDrawing->move(4, 17);
    TBSubMenuItemDrawing = NamedMenu(QStringLiteral("TBSubMenuItemDrawing"), QString(), this);
    TBSubMenuItemDrawing->setIcon(drawingIcon());
    TBSubMenuItemDrawing->menuAction()->setToolTip(QStringLiteral("Définir les attributs du remplissage"));
    TBToolBarDrawing->addAction(TBSubMenuItemDrawing->menuAction());
    // The toolbar creates the button when the action is added, so it can be looked up only after
    // that. InstantPopup opens the menu on a plain click, as the action does nothing by itself.
    if (auto *button = qobject_cast<QToolButton *>(TBToolBarDrawing->widgetForAction(TBSubMenuItemDrawing->menuAction())))
        button->setPopupMode(QToolButton::InstantPopup);
    TBToolBarDrawing->adjustSize();
    // A child widget created after its parent was shown stays hidden until it is shown explicitly.
    TBToolBarDrawing->show();
    // Submenu states are refreshed at every opening, so they follow changes made to the zone in
    // the meantime.
    connect(TBSubMenuItemDrawing, &QMenu::aboutToShow, this, [this] { TBSubmenuItemDrawingPopup(); });

    TBSubMenuItemFillZoneObjectBrushStyle =
        LinkBrushStyleSubmenu(TBSubMenuItemDrawing, NameBrushStyle, QStringLiteral("Motif de remplissage"),
                              QStringLiteral("Définir le motif du remplissage"),
                              [this](QMenu *m) { TBSubmenuItemBRUSHSTYLEXXXPopup(m); });
    TBSubMenuItemFillZoneObjectColor =
        LinkColorSubmenu(TBSubMenuItemDrawing, NameColor, QStringLiteral("Couleur de motif"),
                         QStringLiteral("Définir la couleur du motif de remplissage"),
                         [this](QMenu *m) { TBSubmenuItemCOLXXXPopup(m); });
    TBSubMenuItemFillZoneObjectBkgColor =
        LinkColorSubmenu(TBSubMenuItemDrawing, NameBkgColor, QStringLiteral("Couleur de fond"),
                         QStringLiteral("Définir la couleur de fond du remplissage"),
                         [this](QMenu *m) { TBSubmenuItemCOLXXXPopup(m); });
    TBSubMenuItemFillZoneObjectStyleWidth =
        LinkWidthSubmenu(TBSubMenuItemDrawing, NameStyleWidth, QStringLiteral("Epaisseur de ligne/taille de motif"),
                         QString(), [this](QMenu *m) { TBSubmenuItemEPAISSXXXPopup(m); });
    // The pattern and the pattern colour show their pictures from the start.
    TBSubmenuItemBRUSHSTYLEXXXPopup(TBSubMenuItemFillZoneObjectBrushStyle);
    TBSubmenuItemCOLXXXPopup(TBSubMenuItemFillZoneObjectColor);
}

// ---------------------------------------------------------------- edits and labels

void TPopupFillZoneObject::UpDateAllEdit(QObject *sender)
{
    (void)sender;
    const std::pair<QLineEdit *, TUpDown *> pairs[2] = {{EditFillZoneObjectDX, UpDownFillZoneObjectDX},
                                                        {EditFillZoneObjectDY, UpDownFillZoneObjectDY}};
    for (const auto &[edit, updown] : pairs) {
        if (!edit || !updown)
            continue;
        int v = 0;
        // Text that is not an integer leaves the up-down at its former position.
        if (panelrules::ReadIntegerText(edit->text(), v))
            updown->SetPosition(v, false);
        edit->update();
    }
}

void TPopupFillZoneObject::EditPositionChange(QLineEdit *sender)
{
    // Changes that arrive before the edits are ready, from a hidden edit or without a working
    // object are ignored, so setting up the panel cannot move the seed.
    if (!FEditsReady || !sender || !sender->isVisible() || !FCopyFillZoneObject)
        return;
    int v = 0;
    if (!ReadIntegerEdit(sender, v))
        return; // told to the user; neither the zone nor the labels change
    TFillZoneObject &copy = *FCopyFillZoneObject;
    if (sender == EditFillZoneObjectDX) {
        // The comparison needs the old offset, so it must precede SetDXI. Typing the same value
        // again does not count as a change of position.
        if (v != copy.DXI)
            GeometryChanged();
        copy.SetDXI(v);
    } else {
        if (v != copy.DYI)
            GeometryChanged();
        copy.SetDYI(v);
    }
    // Here the working object is the zone, which has to be filled again from the moved seed. In
    // apply mode the copy only carries a marker, and CommitCopy asks for the refill.
    if (!FApplyMode)
        copy.FRefillNeeded = true;
    // Must follow the setters, since the labels are computed from the stored offsets.
    WriteLabels();
    FCopyObjectUpdate();
    if (sender) {
        sender->setCursorPosition(int(sender->text().size()));
        sender->update();
    }
}

void TPopupFillZoneObject::WriteLabels()
{
    // The working object comes first, so that in apply mode the labels show the pending position
    // and not the one still in force.
    const TFillZoneObject *z = FCopyFillZoneObject ? FCopyFillZoneObject : FFillZoneObject;
    if (!z)
        return;
    double sx = 0, sy = 0;
    if (!PixelScales(*z, sx, sy))
        return;
    // Pixel column of the start point plus the offset in pixels. With FXMin = -5, FStartX = 0 and
    // 40 pixels per unit, the start is at column 200, and DXI = 7 gives i=207.
    const int i = int(std::lround((z->FStartX - z->FXMin) * sx)) + z->DXI;
    // Rows are counted down from FYMax while a positive DYI moves up, so it is subtracted. With
    // FYMax = 5, FStartY = 2 and 30 pixels per unit, the start is at row 90, and DYI = 10 gives
    // j=80.
    const int j = int(std::lround((z->FYMax - z->FStartY) * sy)) - z->DYI;
    LabelPosI->setText(QStringLiteral("i=") + QString::number(i));
    LabelPosJ->setText(QStringLiteral("j=") + QString::number(j));
    // x and y add the offset in graph units, where i and j add it in pixels.
    LabelPosX->setText(panelrules::WorldLabel(QStringLiteral("x"), z->FStartX + z->FOffsetX, 10));
    LabelPosY->setText(panelrules::WorldLabel(QStringLiteral("y"), z->FStartY + z->FOffsetY, 10));
    for (QLabel *l : {LabelPosX, LabelPosY, LabelPosI, LabelPosJ})
        l->update();
}

// ---------------------------------------------------------------- apply and redraw

void TPopupFillZoneObject::CommitCopy()
{
    // Without a private copy the zone has been edited directly and there is nothing to transfer.
    if (!FFillZoneObject || !FPrivateCopy)
        return;
    const TFillZoneObject &copy = *FPrivateCopy;
    // Only the position is handed over, with the offset folded into the start point: a start of 2
    // and an offset of 0.5 become 2.5. The copy's other attributes must stay behind, because its
    // empty pattern would wipe the zone's fill. The copy keeps its own start and offset, which
    // RedrawCopyOutline adds up again.
    FFillZoneObject->SetStartPoint(copy.FStartX + copy.FOffsetX, copy.FStartY + copy.FOffsetY);
    FFillZoneObject->FRefillNeeded = true;
}

void TPopupFillZoneObject::DrawCopyOutline()
{
    // Only apply mode has a private copy, so in direct mode this draws nothing.
    if (FPrivateCopy && FOwner)
        FPrivateCopy->DrawPendingSeedMarker(FOwner->PanelScreenImage());
}

void TPopupFillZoneObject::RedrawCopyOutline()
{
    if (!FPrivateCopy)
        return;
    // The redraw wiped the pending marker; the zone's own marker stands at the new seed.
    TFillZoneObject &copy = *FPrivateCopy;
    copy.FShownMarkX = copy.FShownMarkY = -32000;
    double sx = 0, sy = 0;
    // If no scale can be computed, the committed seed keeps its former pixel.
    if (PixelScales(copy, sx, sy)) {
        // Start and offset are summed before the conversion to pixels, the same sum CommitCopy
        // passes to the zone. With FXMin = -5, a start of 2, an offset of 0.5 and 40 pixels per
        // unit, the column is 7.5 * 40 = 300.
        copy.FCommittedSeedX = int(std::lround((copy.FStartX + copy.FOffsetX - copy.FXMin) * sx));
        copy.FCommittedSeedY = int(std::lround((copy.FYMax - (copy.FStartY + copy.FOffsetY)) * sy));
    }
}

void TPopupFillZoneObject::SetObjectPopupChanged()
{
    // Tells the code that opened the zone's editor that the window has to be redrawn.
    if (FFillZoneObject)
        FFillZoneObject->FEditorChanged = true;
}

// ---------------------------------------------------------------- fill attributes

void TPopupFillZoneObject::EnableAttributeItems()
{
    // The submenus do not exist until MakeTToolBarDrawing has run. They are created together, so
    // testing one of them is enough.
    if (!FFillZoneObject || !TBSubMenuItemFillZoneObjectColor)
        return;
    const TFillZoneObject &z = *FFillZoneObject;
    // With a plain colour background, an empty pattern disables all three entries, a solid one
    // leaves only the pattern colour, and any other pattern enables all three. Background colour
    // and size mean nothing when the pattern covers everything.
    const bool pattern = !fillsNothingSpecial(z.BkgStyle) && z.BkgStyle == bksColor && z.BrushStyle != mbsClear;
    TBSubMenuItemFillZoneObjectColor->setEnabled(pattern);
    TBSubMenuItemFillZoneObjectBkgColor->setEnabled(pattern && z.BrushStyle != mbsSolid);
    TBSubMenuItemFillZoneObjectStyleWidth->setEnabled(pattern && z.BrushStyle != mbsSolid);
}

void TPopupFillZoneObject::TBSubmenuItemBRUSHSTYLEXXXPopup(QMenu *sender)
{
    if (!sender || sender->objectName() != NameBrushStyle || !FFillZoneObject)
        return;
    // The preview is read from the zone on each call, so after a change of style or colour this
    // method must run again to bring the submenu up to date.
    TBToolBarBrushStyleBeforePopup(sender, FillPreview());
    EnableAttributeItems();
}

void TPopupFillZoneObject::TBSubmenuItemCOLXXXPopup(QMenu *sender)
{
    if (!sender || !FFillZoneObject)
        return;
    // Mind the field names: the pattern colour is StyleColor, while the background colour is
    // BrushColor. The click handlers below keep the same pairing.
    if (sender->objectName() == NameColor)
        TBToolBarColorsBeforePopup(sender, FFillZoneObject->StyleColor);
    else if (sender->objectName() == NameBkgColor)
        TBToolBarColorsBeforePopup(sender, FFillZoneObject->BrushColor);
}

void TPopupFillZoneObject::TBSubmenuItemEPAISSXXXPopup(QMenu *sender)
{
    if (!sender || !FFillZoneObject || sender->objectName() != NameStyleWidth)
        return;
    TBToolBarEpaisseursBeforePopup(sender, FFillZoneObject->StyleWidth);
}

void TPopupFillZoneObject::TBSubmenuItemDrawingPopup()
{
    if (!FFillZoneObject)
        return;
    TBSubmenuItemCOLXXXPopup(TBSubMenuItemFillZoneObjectColor);
    TBSubmenuItemCOLXXXPopup(TBSubMenuItemFillZoneObjectBkgColor);
    TBSubmenuItemBRUSHSTYLEXXXPopup(TBSubMenuItemFillZoneObjectBrushStyle);
    TBSubmenuItemEPAISSXXXPopup(TBSubMenuItemFillZoneObjectStyleWidth);
    EnableAttributeItems();
}

void TPopupFillZoneObject::TToolBarSubBrushStyleItemClick(QAction *sender)
{
    if (!FFillZoneObject)
        return;
    // A missing action gives index -1, which selects the empty pattern.
    const int index = sender ? ItemImageIndex(sender) : -1;
    const TMyBrushStyle s = index < 0 ? mbsClear : ItemIndexToBrushStyle(index);
    // Fill attributes are written straight to the zone, even in apply mode. Only the seed position
    // waits for the commit.
    TFillZoneObject &z = *FFillZoneObject;
    z.SetBrushStyle(s);
    // The background style has to follow the pattern: picking a pattern ends a gradient, bitmap or
    // texture fill, and picking the empty one clears the background.
    z.SetBkgStyle(s != mbsClear ? bksColor : bksClear);
    TBSubmenuItemBRUSHSTYLEXXXPopup(TBSubMenuItemFillZoneObjectBrushStyle);
    FGraphiquesParentUpdate();
}

void TPopupFillZoneObject::TToolBarSubColorItemClick(QAction *sender)
{
    if (!FFillZoneObject)
        return;
    const TColor c = ItemColor(sender);
    // The colour handler serves two submenus, so the current submenu's name decides which
    // attribute receives the colour.
    const QString name = CurrentSubmenuName();
    TFillZoneObject &z = *FFillZoneObject;
    if (name == NameColor) {
        z.SetStyleColor(c);
        TBToolBarColorsBeforePopup(TBSubMenuItemFillZoneObjectColor, c);
    } else if (name == NameBkgColor) {
        z.SetBrushColor(c);
        TBToolBarColorsBeforePopup(TBSubMenuItemFillZoneObjectBkgColor, c);
    } else {
        return; // the list was prepared for another attribute
    }
    // The pattern preview contains both colours and is refreshed once the new one is stored in the
    // zone.
    TBSubmenuItemBRUSHSTYLEXXXPopup(TBSubMenuItemFillZoneObjectBrushStyle);
    FGraphiquesParentUpdate();
}

void TPopupFillZoneObject::TBItemAutresCouleursClick()
{
    if (!FFillZoneObject)
        return;
    TFillZoneObject &z = *FFillZoneObject;
    const QString name = CurrentSubmenuName();
    QMenu *list = name == NameColor ? TBSubMenuItemFillZoneObjectColor
                                    : (name == NameBkgColor ? TBSubMenuItemFillZoneObjectBkgColor : nullptr);
    // When neither colour submenu is current, the dialog starts from black and the zone stays as
    // it was. The chosen colour is then only added to the owner's colours.
    TColor c = name == NameColor ? z.StyleColor : (name == NameBkgColor ? z.BrushColor : clBlack);
    // A cancelled dialog gives the unchanged colour, which is written again.
    RunColorDialog(c);
    if (name == NameColor)
        z.SetStyleColor(c);
    else if (name == NameBkgColor)
        z.SetBrushColor(c);
    // The owner's toolbars are refreshed after the colour is added, so that they can offer it.
    // This happens after a cancelled dialog too.
    if (FOwner) {
        FOwner->AddColor(c);
        FOwner->UpdateAllToolBarColors();
    }
    if (list)
        TBToolBarColorsBeforePopup(list, c);
    TBSubmenuItemBRUSHSTYLEXXXPopup(TBSubMenuItemFillZoneObjectBrushStyle);
    FGraphiquesParentUpdate();
}

void TPopupFillZoneObject::TToolBarSubEpaisseursItemClick(QAction *sender)
{
    if (!FFillZoneObject || CurrentSubmenuName() != NameStyleWidth)
        return;
    // The list starts at width 1 for image index 0, so index 3 means width 4. An index of -1 gives
    // 0 and is refused below.
    const int w = ItemImageIndex(sender) + 1;
    // Choosing the width already in use ends here and saves a redraw.
    if (w < 1 || w == FFillZoneObject->StyleWidth)
        return;
    FFillZoneObject->SetStyleWidth(w);
    FGraphiquesParentUpdate();
    TBToolBarEpaisseursBeforePopup(TBSubMenuItemFillZoneObjectStyleWidth, w);
}

void TPopupFillZoneObject::TBItemDegradesTexturesClick()
{
    if (!FFillZoneObject)
        return;
    TFillZoneObject &z = *FFillZoneObject;
    // The dialog works on this separate record, filled from the zone's present state. The zone is
    // written only if the dialog returns true, so a cancelled dialog leaves its attributes alone.
    TFillChoice choice;
    choice.BBkgColor = true;
    choice.BkgStyle = z.BkgStyle;
    choice.GradStyle = z.BkgGradStyle;
    choice.GradColorType = z.BkgGradColorType;
    choice.GradStartColor = z.BkgGradStartColor;
    choice.GradEndColor = z.BkgGradEndColor;
    choice.GradSup1Color = z.BkgGradSup1Color;
    choice.GradSup2Color = z.BkgGradSup2Color;
    choice.GradPropagateForm = z.BBkgGradPropagateForm;
    choice.PropagateEnabled = false;
    choice.BrushBitMapLocked = z.BBkgBrushBitMapLocked;
    choice.TextureIndex = z.TextureIndice;
    choice.TextureName = z.TextureName;
    choice.Image = z.BkgBrushBitMap;
    choice.Texture = z.TextureBitMap;
    choice.BrushStyle = z.BrushStyle;
    choice.BrushColor = z.BrushColor;
    choice.PatternColor = z.StyleColor;
    choice.PatternWidth = z.StyleWidth;
    if (RunFillDialog(choice)) {
        z.SetBkgStyle(choice.BkgStyle);
        z.TextureIndice = choice.TextureIndex;
        z.TextureName = choice.TextureName;
        z.SetTextureBitMap(choice.Texture);
        z.SetBrushStyle(choice.BrushStyle);
        z.SetBrushColor(choice.BrushColor);
        z.SetStyleColor(choice.PatternColor);
        z.StyleWidth = choice.PatternWidth;
        z.SetBkgGradStyle(choice.GradStyle);
        z.SetBkgGradColorType(choice.GradColorType);
        z.SetBkgGradStartColor(choice.GradStartColor);
        z.SetBkgGradEndColor(choice.GradEndColor);
        z.SetBkgGradSup1Color(choice.GradSup1Color);
        z.SetBkgGradSup2Color(choice.GradSup2Color);
        z.SetBBkgGradPropagateForm(choice.GradPropagateForm);
        z.SetBBkgBrushBitMapLocked(choice.BrushBitMapLocked);
        z.SetBkgBrushBitMap(choice.Image);
    }
    // A new texture, image or gradient changes the pictures in the list, so they are rebuilt
    // before the pattern submenu is prepared from the zone again.
    MakeImageListBrushStyle(FillPreview());
    TBSubmenuItemBRUSHSTYLEXXXPopup(TBSubMenuItemFillZoneObjectBrushStyle);
    // A clear background has no pattern size to show.
    if (z.BkgStyle != bksClear)
        TBSubmenuItemEPAISSXXXPopup(TBSubMenuItemFillZoneObjectStyleWidth);
    FGraphiquesParentUpdate();
}

// ---------------------------------------------------------------- the opener

void PopupFillZonePanel(IPanelOwner &owner, TFillZoneObject &object, QPoint at)
{
    auto *panel = new TPopupFillZoneObject(&owner);
    // The panel keeps a plain pointer to the object, which must therefore outlive it.
    panel->SetFillZoneObject(&object);
    // The seed's marker shows on the graph while the panel is open (the zone's opener has
    // made it visible); it goes with the redraw at the close.
    object.DrawSeedMark(object.FOwnerBitmap);
    // Paints the window now, so that the marker is already visible when the panel opens.
    owner.PanelDrawingHost()->OnPaint();
    // The guarded pointer becomes null if the panel is destroyed while it is open. The delete
    // below then does nothing instead of freeing it twice.
    QPointer<TPopupFillZoneObject> alive(panel);
    // The deletion that follows relies on this call returning only once the panel is closed.
    panel->Popup(at);
    delete alive.data();
    // The opener redraws the window when the zone changed; otherwise it would put the marker
    // back by drawing it once more: the redraw takes it away in both cases.
    object.FEditorChanged = true;
}

} // namespace jorvane
