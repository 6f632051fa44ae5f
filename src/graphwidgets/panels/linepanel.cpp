// The line and arrow panel and its opener.
#include "graphwidgets/panels/linepanel.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QToolBar>
#include <QToolButton>

#include "common/canvas/canvasprimitives.h"
#include "common/canvas/imagecanvas.h"
#include "common/program/options.h"
#include "controls/popups/toolbaritem.h"
#include "controls/widgets/updown.h"
#include "drawing/arrows/arrowobject.h"
#include "platform/qtcolor.h"

namespace jorvane {

namespace {

// Edits one line or arrow through popup menus and four position fields. PrepareForObject builds
// the bars, and an opening submenu reaches a ...BeforePopup method that marks the current choice
// and notes the submenu in FCurrentSubmenu. Pen style, dash cap, width and colour lists serve
// several submenus, so a click handler compares the name of FCurrentSubmenu with these constants
// to find the field to change. Style choices are written straight into FArrowObject, while
// position edits go to FCopyArrowObject, which in apply mode is a private copy that CommitCopy
// later transfers.
const QString kStart = QStringLiteral("TBSubmenuItemArrowObjectStart");
const QString kEnd = QStringLiteral("TBSubmenuItemArrowObjectEnd");
const QString kLine = QStringLiteral("TBSubmenuItemArrowObjectLine");
const QString kLineColor = QStringLiteral("TBSubmenuItemArrowObjectLineColor");
const QString kLineWidth = QStringLiteral("TBSubmenuItemArrowObjectLineWidth");
const QString kLineStyle = QStringLiteral("TBSubmenuItemArrowObjectLineStyle");
const QString kEndLineStyle = QStringLiteral("TBSubmenuItemArrowObjectEndLineStyle");
const QString kStartColor = QStringLiteral("TBSubmenuItemArrowObjectStartColor");
const QString kStartWidth = QStringLiteral("TBSubmenuItemArrowObjectStartWidth");
const QString kStartStyle = QStringLiteral("TBSubmenuItemArrowObjectStartStyle");
const QString kStartMode = QStringLiteral("TBSubmenuItemArrowObjectStartArrowMode");
const QString kStartSize = QStringLiteral("TBSubmenuItemArrowObjectStartArrowSize");
const QString kEndColor = QStringLiteral("TBSubmenuItemArrowObjectEndColor");
const QString kEndWidth = QStringLiteral("TBSubmenuItemArrowObjectEndWidth");
const QString kEndStyle = QStringLiteral("TBSubmenuItemArrowObjectEndStyle");
const QString kEndMode = QStringLiteral("TBSubmenuItemArrowObjectEndArrowMode");
const QString kEndSize = QStringLiteral("TBSubmenuItemArrowObjectEndArrowSize");

// The usual background colour of tinted pictures, which the icon then leaves out. TintArrowPart
// switches to white when the user's own colour is this one.
const TColor clFuchsiaMask = RGBColor(255, 0, 255);

// Null gives a name that equals none of the submenu constants, so a handler can compare the result
// without checking the pointer first.
QString lineNameOf(const QObject *o)
{
    return o ? o->objectName() : QString();
}

QIcon lineIconOf(const QImage &image, TColor mask)
{
    return MaskedIcon(image, QColorOf(mask).rgb());
}

// Reads the option at each call, so a change made while the panel exists takes effect the next
// time a list is prepared.
bool antiAliasing()
{
    return options().AntiAliasingOn;
}

// Works on the menu's action because that is the entry in the parent menu; setVisible on the QMenu
// itself would open or close the popup. Null is skipped: while the start bar is being built,
// TBToolBarArrowSizeBeforePopup also asks for the end's size submenu, which is made later.
void setSubmenuVisible(QMenu *m, bool visible)
{
    if (m)
        m->menuAction()->setVisible(visible);
}

void setSubmenuEnabled(QMenu *m, bool enabled)
{
    if (m)
        m->menuAction()->setEnabled(enabled);
}

// The items of a list that carry a picture.
QList<QAction *> pictureItems(const QMenu *list)
{
    // Entries with a negative image index are left out, so loops that mark or hide choices do not
    // touch them. A null list gives an empty result, and callers can loop without a check.
    QList<QAction *> items;
    if (!list)
        return items;
    for (QAction *a : list->actions())
        if (ItemImageIndex(a) >= 0)
            items.append(a);
    return items;
}

} // namespace

// The part pictures are ordered line, start without head, end without head, then start and end
// alternately for each head kind. Start modes 0, 1, 2, 3, 4 therefore give 1, 3, 5, 7, 9.
int ArrowStartPartIndex(int mode)
{
    return mode == 0 ? 1 : 1 + 2 * mode;
}

// The even half of the same order: end modes 0, 1, 2, 3, 4 give 2, 4, 6, 8, 10.
// MakeTBImageListArrowObjectParts relies on this odd and even split to pick the colour.
int ArrowEndPartIndex(int mode)
{
    return mode == 0 ? 2 : 2 + 2 * mode;
}

// Recolours a two-tone picture: black pixels take color and any other pixel, greys included,
// becomes mask. The caller must keep the returned mask with the image, since it differs from one
// colour to another.
QImage TintArrowPart(const QImage &picture, TColor color, TColor &mask)
{
    // The mask must differ from the drawing colour, or the whole icon would vanish: a fuchsia line
    // gets a white mask, any other colour a fuchsia one.
    mask = color == clFuchsiaMask ? clWhite : clFuchsiaMask;
    // The conversion guarantees 32-bit pixels, which the QRgb pointer below needs. Writing through
    // scanLine detaches the image, so the source picture keeps its pixels for the next tint.
    QImage img = picture.convertToFormat(QImage::Format_RGB32);
    const QRgb m = QColorOf(mask).rgb(), c = QColorOf(color).rgb();
    for (int y = 0; y < img.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            line[x] = (line[x] & 0xFFFFFF) == 0 ? c : m;
    }
    return img;
}

// ---------------------------------------------------------------- construction

TPopupArrowObject::TPopupArrowObject(IPanelOwner *owner) : TEditorPanel(owner)
{
    // The columns of the start and the end as wide as their labels ask, the panel with them.
    const panelrules::TReadoutColumns readouts = panelrules::ReadoutColumns(panelrules::ReadoutFont(font(), false), 17, 67);
    // The end column moves right by the amount the readout labels need. With a Shift of 6 it
    // starts at 73 instead of 67, and the end's fields, labels and tool bar follow it.
    const int columnEnd = 67 + readouts.Shift;
    BuildFrame(124 + readouts.Grow, FApplyMode ? 211 : 188);
    // A line that moved may change the fill zones it bounds.
    FRefillOnRedraw = true;

    Bevel = new QFrame(BackPanel);
    Bevel->setObjectName(QStringLiteral("Bevel"));
    Bevel->setFrameShape(QFrame::HLine);
    Bevel->setFrameShadow(QFrame::Sunken);
    Bevel->setGeometry(4, 70, BackPanel->width() - 8, 10);

    TBToolBarPunaise = new QToolBar(BackPanel);
    TBToolBarPunaise->setObjectName(QStringLiteral("TBToolBarPunaise"));
    TBToolBarPunaise->setGeometry(BackPanel->width() - 24, 17, 16, 14);
    TBItemPunaise = TBToolBarPunaise->addAction(QString());
    TBItemPunaise->setObjectName(QStringLiteral("TBItemPunaise"));
    TBItemPunaise->setCheckable(true);
    connect(TBItemPunaise, &QAction::triggered, this, [this] { speedButtonPunaiseClick(); });
    TBToolBarPunaise->hide();

    // Created in the order of their Tab order: end x, end y, start x, start y.
    auto edit = [&](QLineEdit *&e, TUpDown *&u, const char *name, int left, int top) {
        e = MakeEdit(QString::fromLatin1(name), left, top, 25, 17);
        u = MakeUpDown(e, -32000, 32000, true);
        u->setGeometry(left + 25, top, 15, 17);
        // The handler captures this local pointer by value, because e and u are parameters that no
        // longer exist once the lambda has returned.
        QLineEdit *self = e;
        InstallIntegerEdit(e, true, [this, self] { EditOnChange(self); });
    };
    edit(EditEndArrowObjectDX, UpDownEndArrowObjectDX, "EditEndArrowObjectDX", columnEnd, 134);
    edit(EditEndArrowObjectDY, UpDownEndArrowObjectDY, "EditEndArrowObjectDY", columnEnd, 84);
    edit(EditStartArrowObjectDX, UpDownStartArrowObjectDX, "EditStartArrowObjectDX", 17, 134);
    edit(EditStartArrowObjectDY, UpDownStartArrowObjectDY, "EditStartArrowObjectDY", 17, 84);

    ImageDX = new QLabel(BackPanel);
    ImageDX->setObjectName(QStringLiteral("ImageDX"));
    ImageDX->setGeometry(3, 136, 11, 11);
    ImageDY = new QLabel(BackPanel);
    ImageDY->setObjectName(QStringLiteral("ImageDY"));
    ImageDY->setGeometry(1, 86, 11, 11);

    const int w = readouts.Width;
    LabelPosXstart = MakeLabel(QStringLiteral("LabelPosXstart"), 17, 152, w, 13, QStringLiteral("x=100"));
    LabelPosYstart = MakeLabel(QStringLiteral("LabelPosYstart"), 17, 102, w, 13, QStringLiteral("y=100"));
    LabelPosIstart = MakeLabel(QStringLiteral("LabelPosIstart"), 17, 166, w, 13, QStringLiteral("i=100"));
    LabelPosJstart = MakeLabel(QStringLiteral("LabelPosJstart"), 17, 116, w, 13, QStringLiteral("j=100"));
    LabelPosXend = MakeLabel(QStringLiteral("LabelPosXend"), columnEnd, 152, w, 13, QStringLiteral("x=100"));
    LabelPosYend = MakeLabel(QStringLiteral("LabelPosYend"), columnEnd, 102, w, 13, QStringLiteral("y=100"));
    LabelPosIend = MakeLabel(QStringLiteral("LabelPosIend"), columnEnd, 166, w, 13, QStringLiteral("i=100"));
    LabelPosJend = MakeLabel(QStringLiteral("LabelPosJend"), columnEnd, 116, w, 13, QStringLiteral("j=100"));

    if (FApplyMode)
        MakeApplyToolBar(QStringLiteral("Appliquer les modifications de position"));

    // The panel's own lists: head kinds, head sizes, pen styles and dash caps.
    const TArrowPanelPictures &pics = ArrowPanelPictures();
    // These lists are templates owned by the panel. ownSubmenu links them under named submenus, so
    // one list can serve the line, the start and the end.
    auto ownList = [&](const char *name) {
        auto *m = new QMenu(this);
        m->setObjectName(QString::fromLatin1(name));
        return m;
    };
    // One list holds the head kinds of both ends: pictures 0 to 4 are for the end and 5 to 9 for
    // the start. TBToolBarArrowModeBeforePopup shows the half that fits.
    TBSubmenuItemArrowStyle = ownList("TBSubmenuItemArrowStyle");
    for (int i = 0; i < pics.ArrowStyle.size(); ++i) {
        TToolbarItem *item = AddToolbarItem(TBSubmenuItemArrowStyle, i, i, 2);
        item->setCheckable(true);
        item->setIcon(lineIconOf(pics.ArrowStyle[i], clWhite));
        connect(item, &QAction::triggered, this, [this, item] { TToolBarSubArrowModeItemClick(item); });
    }
    // The sizes need a list per end because their pictures are drawn with the head kind of that
    // end. Item i stands for size i + 1, so the nine items cover sizes 1 to 9.
    TBSubmenuItemStartArrowSize = ownList("TBSubmenuItemStartArrowSize");
    TBSubmenuItemEndArrowSize = ownList("TBSubmenuItemEndArrowSize");
    for (QMenu *list : {TBSubmenuItemStartArrowSize, TBSubmenuItemEndArrowSize})
        for (int i = 0; i < 9; ++i) {
            TToolbarItem *item = AddToolbarItem(list, i, i, 2);
            item->setCheckable(true);
            connect(item, &QAction::triggered, this, [this, item] { TToolBarSubArrowSizeItemClick(item); });
        }
    // Every pen style, gpsClear included: a line or a head may draw nothing.
    TBSubmenuItemPenStyle = ownList("TBSubmenuItemPenStyle");
    // Without an owner the reference binds to an empty temporary list, which lives as long as the
    // reference. The loop below then gives its items text instead of pictures.
    const QList<QImage> &styles = owner ? owner->PanelLineStyleImages() : QList<QImage>();
    // The image index of each item is the pen style value itself, so the click handler can cast it
    // back. A style beyond the supplied pictures shows the text instead.
    for (int s = gpsSolid; s <= gpsClear; ++s) {
        TToolbarItem *item = AddToolbarItem(TBSubmenuItemPenStyle, s, s, 2);
        item->setCheckable(true);
        if (s < styles.size())
            item->setIcon(lineIconOf(styles[s], clWhite));
        else
            item->setText(QStringLiteral("aucun"));
        connect(item, &QAction::triggered, this, [this, item] { TToolBarSubLineStyleItemClick(item); });
    }
    TBSubmenuItemEndLineStyle = ownList("TBSubmenuItemEndLineStyle");
    const QList<QImage> &caps = owner ? owner->PanelEndLineStyleImages() : QList<QImage>();
    // As with the pen styles, the image index is the cap value, which
    // TToolBarSubEndLineStyleItemClick range-checks and casts back.
    for (int c = gdCapRound; c <= gdCapTriangle; ++c) {
        TToolbarItem *item = AddToolbarItem(TBSubmenuItemEndLineStyle, c, c, 2);
        item->setCheckable(true);
        if (c < caps.size())
            item->setIcon(lineIconOf(caps[c], clWhite));
        connect(item, &QAction::triggered, this, [this, item] { TToolBarSubEndLineStyleItemClick(item); });
    }
}

// Defaulted here, where TArrowObject is a complete type, so that ownCopy_ can delete the copy it
// owns.
TPopupArrowObject::~TPopupArrowObject() = default;

// ---------------------------------------------------------------- pictures

void TPopupArrowObject::MakeTBImageListArrowObjectParts(TColor line, TColor start, TColor end)
{
    // Rebuilds the tinted pictures after a colour change and puts them back on the three bar
    // buttons. It first runs in PrepareForObject before the bars exist; showPart then finds no
    // menu and does nothing.
    const QList<QImage> &parts = ArrowPanelPictures().ArrowObjectParts;
    TBImageListArrowObjectParts.clear();
    partMasks_.clear();
    for (int k = 0; k < parts.size(); ++k) {
        // Parts 0 to 2 show the line alone or an end without a head, so they take the line's
        // colour. From 3 on, odd parts take the start colour and even parts the end colour: part 5
        // is start mode 2, part 6 is end mode 2.
        const TColor c = k <= 2 ? line : (k % 2 == 1 ? start : end);
        TColor mask = clWhite;
        TBImageListArrowObjectParts.append(TintArrowPart(parts[k], c, mask));
        // One mask is stored per picture, at the same index, because the mask depends on the
        // colour that the picture received.
        partMasks_.append(mask);
    }
    showPart(TBSubMenuItemArrowObjectLine, 0);
    if (FArrowObject) {
        showPart(TBSubMenuItemArrowObjectStart, ArrowStartPartIndex(FArrowObject->FStartArrowMode));
        showPart(TBSubMenuItemArrowObjectEnd, ArrowEndPartIndex(FArrowObject->FEndArrowMode));
    }
}

// Sets both the icon and the stored image index, so the two stay in step. A missing menu or an
// index outside the picture list leaves the button as it was.
void TPopupArrowObject::showPart(QMenu *item, int index)
{
    if (!item || index < 0 || index >= TBImageListArrowObjectParts.size())
        return;
    item->setIcon(lineIconOf(TBImageListArrowObjectParts[index], partMasks_.value(index, clWhite)));
    SetItemImageIndex(item->menuAction(), index);
}

// ---------------------------------------------------------------- tool bars

QMenu *TPopupArrowObject::ownSubmenu(QMenu *parent, const QString &name, const QString &caption,
                                     QMenu *templ, void (TPopupArrowObject::*onPopup)(QMenu *))
{
    // The member pointer is called with the submenu that is opening, not with the shared template.
    // That is how a handler common to several submenus can read which one it serves.
    return LinkSubitems(parent, name, caption, templ, [this, onPopup](QMenu *m) { (this->*onPopup)(m); });
}

// Wraps one top menu in a bar with a single button. The bar is sized before it is returned because
// buildLineBar and buildDrawingBar centre bars by their width().
QToolBar *TPopupArrowObject::attributeBar(const QString &name, QMenu *top, const QString &hint)
{
    auto *bar = new QToolBar(BackPanel);
    bar->setObjectName(name);
    bar->setIconSize(QSize(16, 16));
    top->setToolTip(hint);
    top->menuAction()->setToolTip(hint);
    bar->addAction(top->menuAction());
    // With InstantPopup a plain click opens the menu; the default mode would need the button to be
    // held or would trigger the action.
    if (auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(top->menuAction())))
        button->setPopupMode(QToolButton::InstantPopup);
    bar->adjustSize();
    bar->show();
    return bar;
}

// Builds the menu of one end from the same code, choosing names, template lists and member fields
// by start. FArrowObject must be set, as its values are read at the end; PrepareForObject checks
// this.
void TPopupArrowObject::buildHeadBar(bool start)
{
    const TArrowPanelPictures &pics = ArrowPanelPictures();
    const QString topName = start ? kStart : kEnd;
    const QString hint = start ? QStringLiteral("Définir les attributs du départ de la ligne")
                               : QStringLiteral("Définir les attributs de l'arrivée de la ligne");
    auto *top = new QMenu(this);
    top->setObjectName(topName);
    top->menuAction()->setObjectName(topName);
    // The top menu shares the colour handler. Its name is none of the colour names, so opening it
    // just refreshes whether the dash caps can be chosen.
    connect(top, &QMenu::aboutToShow, this, [this, top] { TBSubmenuItemCOLXXXPopup(top); });
    auto withMark = [&](QMenu *m, int picture) {
        if (picture >= 0 && picture < pics.ArrowSubMenus.size())
            m->setIcon(lineIconOf(pics.ArrowSubMenus[picture], clWhite));
        m->menuAction()->setToolTip(hint);
        return m;
    };
    QMenu *mode = withMark(ownSubmenu(top, start ? kStartMode : kEndMode, QStringLiteral("Type"),
                                      TBSubmenuItemArrowStyle, &TPopupArrowObject::TBSubmenuItemARRMODEXXXPopup),
                           0);
    QMenu *size = withMark(ownSubmenu(top, start ? kStartSize : kEndSize, QStringLiteral("Taille"),
                                      start ? TBSubmenuItemStartArrowSize : TBSubmenuItemEndArrowSize,
                                      &TPopupArrowObject::TBSubmenuItemARRSIZEXXXPopup),
                           1);
    QMenu *color = LinkColorSubmenu(top, start ? kStartColor : kEndColor, QStringLiteral("Couleur"), hint,
                                    [this](QMenu *m) { TBSubmenuItemCOLXXXPopup(m); });
    QMenu *width = withMark(LinkWidthSubmenu(top, start ? kStartWidth : kEndWidth, QStringLiteral("Epaisseur"),
                                             hint, [this](QMenu *m) { TBSubmenuItemEPAISSXXXPopup(m); }),
                            2);
    QMenu *style = withMark(ownSubmenu(top, start ? kStartStyle : kEndStyle, QStringLiteral("Style"),
                                       TBSubmenuItemPenStyle, &TPopupArrowObject::TBSubmenuItemSTYLEXXXPopup),
                            3);
    // The fields must be filled before the preparation calls below, which reach the size, colour,
    // width and style submenus through these members rather than through the local pointers.
    if (start) {
        TBSubMenuItemArrowObjectStart = top;
        TBSubMenuItemArrowObjectStartArrowMode = mode;
        TBSubMenuItemArrowObjectStartArrowSize = size;
        TBSubMenuItemArrowObjectStartColor = color;
        TBSubMenuItemArrowObjectStartWidth = width;
        TBSubMenuItemArrowObjectStartStyle = style;
        TBToolBarArrowObjectStart = attributeBar(QStringLiteral("TBToolBarArrowObjectStart"), top, hint);
        TBToolBarArrowObjectStart->move(EditStartArrowObjectDY->x(), 39);
    } else {
        TBSubMenuItemArrowObjectEnd = top;
        TBSubMenuItemArrowObjectEndArrowMode = mode;
        TBSubMenuItemArrowObjectEndArrowSize = size;
        TBSubMenuItemArrowObjectEndColor = color;
        TBSubMenuItemArrowObjectEndWidth = width;
        TBSubMenuItemArrowObjectEndStyle = style;
        TBToolBarArrowObjectEnd = attributeBar(QStringLiteral("TBToolBarArrowObjectEnd"), top, hint);
        TBToolBarArrowObjectEnd->move(EditEndArrowObjectDY->x(), 39);
    }
    showPart(top, start ? ArrowStartPartIndex(FArrowObject->FStartArrowMode)
                        : ArrowEndPartIndex(FArrowObject->FEndArrowMode));
    // Prepared once as if each had opened: pictures, marks and visibility.
    const TArrowObject &o = *FArrowObject;
    TBToolBarArrowModeBeforePopup(mode, start ? o.FStartArrowMode : o.FEndArrowMode);
    TBToolBarArrowSizeBeforePopup(size, start ? o.FStartArrowSize : o.FEndArrowSize);
    TBToolBarColorsBeforePopup(color, start ? o.StartArrowColor : o.EndArrowColor);
    TBToolBarLineEpaisseursBeforePopup(width, start ? o.FStartWidth : o.FEndWidth);
    TBToolBarLineStyleBeforePopup(style, start ? o.FStartPenStyle : o.FEndPenStyle);
}

// Must run after both head bars, since its position comes from theirs.
void TPopupArrowObject::buildLineBar()
{
    const TArrowPanelPictures &pics = ArrowPanelPictures();
    const QString hint = QStringLiteral("Définir les attributs de la ligne");
    auto *top = new QMenu(this);
    top->setObjectName(kLine);
    top->menuAction()->setObjectName(kLine);
    connect(top, &QMenu::aboutToShow, this, [this, top] { TBSubmenuItemCOLXXXPopup(top); });
    TBSubMenuItemArrowObjectLine = top;
    TBSubMenuItemArrowObjectLineColor = LinkColorSubmenu(top, kLineColor, QStringLiteral("Couleur"), hint,
                                                         [this](QMenu *m) { TBSubmenuItemCOLXXXPopup(m); });
    TBSubMenuItemArrowObjectLineWidth = LinkWidthSubmenu(top, kLineWidth, QStringLiteral("Epaisseur"), hint,
                                                         [this](QMenu *m) { TBSubmenuItemEPAISSXXXPopup(m); });
    TBSubMenuItemArrowObjectLineWidth->setIcon(lineIconOf(pics.ArrowSubMenus.value(2), clWhite));
    TBSubMenuItemArrowObjectLineStyle = ownSubmenu(top, kLineStyle, QStringLiteral("Style"), TBSubmenuItemPenStyle,
                                                   &TPopupArrowObject::TBSubmenuItemSTYLEXXXPopup);
    TBSubMenuItemArrowObjectLineStyle->setIcon(lineIconOf(pics.ArrowSubMenus.value(3), clWhite));
    TBSubMenuItemArrowObjectEndLineStyle =
        ownSubmenu(top, kEndLineStyle, QStringLiteral("Extrémités"), TBSubmenuItemEndLineStyle,
                   &TPopupArrowObject::TBSubmenuItemENDSTYLEXXXPopup);
    if (FOwner && !FOwner->PanelEndLineStyleFirstImages().isEmpty())
        TBSubMenuItemArrowObjectEndLineStyle->setIcon(lineIconOf(FOwner->PanelEndLineStyleFirstImages().first(), clWhite));
    for (QMenu *m : {TBSubMenuItemArrowObjectLineColor, TBSubMenuItemArrowObjectLineWidth,
                     TBSubMenuItemArrowObjectLineStyle, TBSubMenuItemArrowObjectEndLineStyle})
        m->menuAction()->setToolTip(hint);
    // Needs the cap submenu created just above, and gives it the right state before the menu is
    // first opened.
    refreshDashCapEnabled();
    TBToolBarArrowObjectLine = attributeBar(QStringLiteral("TBToolBarArrowObjectLine"), top, hint);
    // Centres the line bar over the span from the left of the start bar to the right of the end
    // bar. With starts at 17 and 67 and three bars 30 wide, the span is 80 and the line bar goes
    // to 17 + (80 - 30) / 2 = 42.
    const int startLeft = TBToolBarArrowObjectStart->x();
    const int endRight = TBToolBarArrowObjectEnd->x() + TBToolBarArrowObjectEnd->width();
    TBToolBarArrowObjectLine->move(startLeft + (endRight - startLeft - TBToolBarArrowObjectLine->width()) / 2,
                                   17);
    showPart(top, 0);
    const TArrowObject &o = *FArrowObject;
    TBToolBarColorsBeforePopup(TBSubMenuItemArrowObjectLineColor, o.LineColor);
    TBToolBarLineEpaisseursBeforePopup(TBSubMenuItemArrowObjectLineWidth, o.FLineWidth);
    TBToolBarLineStyleBeforePopup(TBSubMenuItemArrowObjectLineStyle, o.FLinePenStyle);
}

// Comes last among the bars: it is centred under the line bar and placed one pixel below the end
// bar, so both must already have their final position and size.
void TPopupArrowObject::buildDrawingBar()
{
    TBSubMenuItemDrawing = new QMenu(this);
    TBSubMenuItemDrawing->setObjectName(QStringLiteral("TBSubMenuItemDrawing"));
    TBSubMenuItemDrawing->menuAction()->setObjectName(QStringLiteral("TBSubMenuItemDrawing"));
    TBSubMenuItemDrawing->setIcon(lineIconOf(ArrowPanelPictures().ArrowObjectParts.value(0), clWhite));
    connect(TBSubMenuItemDrawing, &QMenu::aboutToShow, this, [this] { TBSubmenuItemDrawingPopup(); });
    TBSubMenuItemOrdre = LinkOrderSubmenu(TBSubMenuItemDrawing);
    TBToolBarDrawing = attributeBar(QStringLiteral("TBToolBarDrawing"), TBSubMenuItemDrawing,
                                    QStringLiteral("Définir l'ordre de dessin"));
    const QWidget *line = TBToolBarArrowObjectLine;
    TBToolBarDrawing->move(line->x() + (line->width() - TBToolBarDrawing->width()) / 2,
                           TBToolBarArrowObjectEnd->y() + TBToolBarArrowObjectEnd->height() + 1);
}

// ---------------------------------------------------------------- preparing

void TPopupArrowObject::PrepareForObject()
{
    if (!FArrowObject)
        return;
    TArrowObject &o = *FArrowObject;
    if (FApplyMode) {
        // The copy takes the object's whole state, then forgets any drag segment that came with
        // it. That segment belongs to the original, and erasing it in the copy's name would draw a
        // stray line on the screen.
        ownCopy_ = std::make_unique<TArrowObject>(o.FOwner, o.FBitmap);
        ownCopy_->Assign(o);
        ownCopy_->FShownDragSegment = TRect{};
        ownCopy_->IsBeingModified = true;
        FCopyArrowObject = ownCopy_.get();
    } else {
        // Without apply mode the copy pointer is the object itself, so the edit code is the same
        // in both modes and changes act at once.
        FCopyArrowObject = FArrowObject;
    }
    MakeTBImageListArrowObjectParts(o.LineColor, o.StartArrowColor, o.EndArrowColor);
    buildHeadBar(true);
    buildHeadBar(false);
    buildLineBar();
    buildDrawingBar();
    // Draws the size pictures for the current head kinds, the second argument saying whether the
    // head is filled. refreshSizePictures must follow, because it takes the finished pictures from
    // the same place.
    ArrowPanelPictures().MakeStartArrowSize(o.FStartArrowMode, o.FStartArrowMode == 2 || o.FStartArrowMode == 4);
    ArrowPanelPictures().MakeEndArrowSize(o.FEndArrowMode, o.FEndArrowMode == 2 || o.FEndArrowMode == 4);
    refreshSizePictures();

    ImageDX->setToolTip(
        QStringLiteral("Modifie la position du départ et de l'arrivée de la ligne suivant l'axe des abscisses"));
    ImageDY->setToolTip(
        QStringLiteral("Modifie la position du départ et de l'arrivée de la ligne suivant l'axe des ordonnées"));
    TBItemPunaise->setToolTip(
        QStringLiteral("Maintenir ou non l'affichage de la ligne/flèche lors du tracé du graphique suivant"));

    // EditOnChange ignores changes while FEditsReady is false, so filling the fields does not
    // count as an edit by the user.
    FEditsReady = false;
    UpDateAllEdit(nullptr);
    FEditsReady = true;
    TBItemPunaise->setChecked(o.BHandled);
    if (FApplyMode && TBToolBarAppliquer) {
        // The bar needs its final height before it is placed, as its top is counted back from the
        // panel's bottom edge with a gap of 9 pixels. The button starts disabled because no edit
        // is waiting yet.
        TBToolBarAppliquer->adjustSize();
        PlaceApplyToolBar(height() - TBToolBarAppliquer->height() - 9);
        SetBItemAppliquerEnabled(false);
    }
    WriteLabels();
}

void TPopupArrowObject::refreshSizePictures()
{
    const TArrowPanelPictures &pics = ArrowPanelPictures();
    // Pictures are matched to items by position and the loop stops at the shorter list, so any
    // remaining item keeps its icon.
    auto apply = [](QMenu *list, const QList<QImage> &pictures) {
        const QList<QAction *> items = list->actions();
        for (int i = 0; i < items.size() && i < pictures.size(); ++i)
            items[i]->setIcon(lineIconOf(pictures[i], clWhite));
    };
    apply(TBSubmenuItemStartArrowSize, pics.StartArrowSize);
    apply(TBSubmenuItemEndArrowSize, pics.EndArrowSize);
}

// Shows the copy's offsets in the fields. The field passed as except keeps its text, so a user who
// is typing is not interrupted; null refreshes all four.
void TPopupArrowObject::UpDateAllEdit(QObject *except)
{
    if (!FCopyArrowObject)
        return;
    const TArrowObject &c = *FCopyArrowObject;
    const struct {
        QLineEdit *Edit;
        TUpDown *UpDown;
        int Value;
    } rows[4] = {{EditStartArrowObjectDX, UpDownStartArrowObjectDX, c.DXIStart},
                 {EditStartArrowObjectDY, UpDownStartArrowObjectDY, c.DYIStart},
                 {EditEndArrowObjectDX, UpDownEndArrowObjectDX, c.DXIEnd},
                 {EditEndArrowObjectDY, UpDownEndArrowObjectDY, c.DYIEnd}};
    for (const auto &r : rows)
        if (r.Edit != except)
            WriteEditSilently(r.Edit, QString::number(r.Value));
    // The spin positions are read back from the texts, not from the copy, so the skipped field's
    // arrows also follow what is typed. A text that is not an integer, such as a lone minus sign,
    // leaves the position alone.
    for (const auto &r : rows) {
        int v = 0;
        if (panelrules::ReadIntegerText(r.Edit->text(), v))
            r.UpDown->SetPosition(v, false);
    }
}

void TPopupArrowObject::WriteLabels()
{
    if (!FCopyArrowObject)
        return;
    const TArrowObject &c = *FCopyArrowObject;
    // Without a bitmap the pixel size counts as 0 by 0, and the conversion functions still receive
    // a defined value.
    const int w = c.FBitmap ? c.FBitmap->width() : 0, h = c.FBitmap ? c.FBitmap->height() : 0;
    // The shown position is the stored end plus its pending move. With a start at 2.0 and a move
    // of 0.5 the label shows 2.5, although FXStart still holds 2.0.
    const double xs = c.FXStart + c.FDWorldXStart, ys = c.FYStart + c.FDWorldYStart;
    const double xe = c.FXEnd + c.FDWorldXEnd, ye = c.FYEnd + c.FDWorldYEnd;
    LabelPosIstart->setText(QStringLiteral("i=") + QString::number(panelrules::WorldToPixelX(xs, c.FXMin, c.FXMax, w)));
    LabelPosJstart->setText(QStringLiteral("j=") + QString::number(panelrules::WorldToPixelY(ys, c.FYMin, c.FYMax, h)));
    LabelPosIend->setText(QStringLiteral("i=") + QString::number(panelrules::WorldToPixelX(xe, c.FXMin, c.FXMax, w)));
    LabelPosJend->setText(QStringLiteral("j=") + QString::number(panelrules::WorldToPixelY(ye, c.FYMin, c.FYMax, h)));
    // Eight characters, as the labels are narrow; a number with an exponent is shown whole.
    LabelPosXstart->setText(panelrules::WorldLabel(QStringLiteral("x"), xs, 8));
    LabelPosYstart->setText(panelrules::WorldLabel(QStringLiteral("y"), ys, 8));
    LabelPosXend->setText(panelrules::WorldLabel(QStringLiteral("x"), xe, 8));
    LabelPosYend->setText(panelrules::WorldLabel(QStringLiteral("y"), ye, 8));
}

// ---------------------------------------------------------------- position edits

void TPopupArrowObject::EditOnChange(QLineEdit *sender)
{
    if (!FEditsReady || !sender || !sender->isVisible() || !FCopyArrowObject || inEditChange_)
        return;
    int v = 0;
    if (!ReadIntegerEdit(sender, v))
        return;
    TArrowObject &c = *FCopyArrowObject;
    // The field selects both the current value and its setter, so the steps below are written once
    // for the four offsets.
    int32_t current = 0;
    void (TArrowObject::*setter)(int32_t) = nullptr;
    if (sender == EditStartArrowObjectDX) {
        current = c.DXIStart;
        setter = &TArrowObject::SetDXIStart;
    } else if (sender == EditStartArrowObjectDY) {
        current = c.DYIStart;
        setter = &TArrowObject::SetDYIStart;
    } else if (sender == EditEndArrowObjectDX) {
        current = c.DXIEnd;
        setter = &TArrowObject::SetDXIEnd;
    } else if (sender == EditEndArrowObjectDY) {
        current = c.DYIEnd;
        setter = &TArrowObject::SetDYIEnd;
    } else {
        return;
    }
    // Raised across the redraw and the cursor move, so a change signal that arises during them
    // cannot start a second update.
    inEditChange_ = true;
    if (v != current) {
        // GeometryChanged runs while the old offsets are still in place; the setter, the labels
        // and the redraw follow. An unchanged value skips these steps, so retyping the same number
        // causes no redraw.
        GeometryChanged();
        (c.*setter)(v);
        WriteLabels();
        FCopyObjectUpdate();
    }
    sender->setCursorPosition(sender->text().size());
    inEditChange_ = false;
}

// ---------------------------------------------------------------- redraw and apply

void TPopupArrowObject::CommitCopy()
{
    if (!FApplyMode || !FArrowObject || !FCopyArrowObject || FCopyArrowObject == FArrowObject)
        return;
    TArrowObject &o = *FArrowObject;
    const TArrowObject &c = *FCopyArrowObject;
    o.FXStart = c.FXStart;
    o.FYStart = c.FYStart;
    o.FXEnd = c.FXEnd;
    o.FYEnd = c.FYEnd;
    // The pending moves go over as the copy holds them; the pixel ends follow.
    o.SetPixelOffsets(c.DXIStart, c.DYIStart, c.DXIEnd, c.DYIEnd);
    // The world moves are written after SetPixelOffsets, so the values that remain are the copy's
    // own. UpdateGeometry and StoreDirection come last because they must see the complete set.
    o.FDWorldXStart = c.FDWorldXStart;
    o.FDWorldYStart = c.FDWorldYStart;
    o.FDWorldXEnd = c.FDWorldXEnd;
    o.FDWorldYEnd = c.FDWorldYEnd;
    o.UpdateGeometry();
    o.StoreDirection();
}

void TPopupArrowObject::DrawCopyOutline()
{
    if (!FApplyMode || !FCopyArrowObject || !FOwner)
        return;
    FCopyArrowObject->DrawDragOutline(FOwner->PanelScreenImage());
}

// Clears the record of the drawn segment and leaves the pixels alone. It suits a screen that has
// been redrawn, or one where EraseCopyOutline has just removed the line.
void TPopupArrowObject::ForgetCopyOutline()
{
    if (FCopyArrowObject && FApplyMode)
        FCopyArrowObject->FShownDragSegment = TRect{};
}

bool TPopupArrowObject::CopyOutlineShown() const
{
    if (!FApplyMode || !FCopyArrowObject)
        return false;
    const TRect &s = FCopyArrowObject->FShownDragSegment;
    return s.Left != 0 || s.Right != 0;
}

// Removes the outline by inverting the same dashed segment again, which brings the pixels back.
// The record stays, so the caller must follow with ForgetCopyOutline; a second erase would
// otherwise draw the line anew.
void TPopupArrowObject::EraseCopyOutline()
{
    QImage *screen = FOwner ? FOwner->PanelScreenImage() : nullptr;
    if (!FCopyArrowObject || !screen || !CopyOutlineShown())
        return;
    TImageCanvas canvas(screen);
    const TRect &s = FCopyArrowObject->FShownDragSegment;
    DrawDashedInvertLine(canvas, s.Left, s.Top, s.Right, s.Bottom);
}

void TPopupArrowObject::CloseUp(TPopupWindow *sender, bool b)
{
    // A list choice left the copy's outline over the line; with nothing to apply, nobody
    // redraws after the closing, so it leaves the screen here.
    if (FApplyMode && !ApplyItemEnabled() && CopyOutlineShown()) {
        EraseCopyOutline();
        ForgetCopyOutline();
        if (FOwner)
            FOwner->PanelRepaintScreen();
    }
    TEditorPanel::CloseUp(sender, b);
}

// Marks the edited object itself, not the private copy, which does not outlive the panel.
void TPopupArrowObject::SetObjectPopupChanged()
{
    if (FArrowObject)
        FArrowObject->FChanged = true;
}

// ---------------------------------------------------------------- preparing the lists

void TPopupArrowObject::refreshDashCapEnabled()
{
    if (FArrowObject)
        setSubmenuEnabled(TBSubMenuItemArrowObjectEndLineStyle,
                          FArrowObject->FLinePenStyle != gpsSolid || !antiAliasing());
}

// Any name other than the two head colours gives the line colour, so callers check the name first.
// FArrowObject must not be null.
TColor TPopupArrowObject::colorOf(const QString &name) const
{
    const TArrowObject &o = *FArrowObject;
    if (name == kStartColor)
        return o.StartArrowColor;
    if (name == kEndColor)
        return o.EndArrowColor;
    return o.LineColor;
}

// Serves the three colour submenus and also the top menus of the line, the start and the end. For
// a top menu the name test fails and no colour list is prepared.
void TPopupArrowObject::TBSubmenuItemCOLXXXPopup(QMenu *sender)
{
    if (!FArrowObject)
        return;
    refreshDashCapEnabled();
    const QString name = lineNameOf(sender);
    if (name == kLineColor || name == kStartColor || name == kEndColor)
        TBToolBarColorsBeforePopup(sender, colorOf(name));
}

// The width list is common to the line and both heads, so its marks are set anew from the field
// that belongs to the opening submenu.
void TPopupArrowObject::TBSubmenuItemEPAISSXXXPopup(QMenu *sender)
{
    if (!FArrowObject)
        return;
    const TArrowObject &o = *FArrowObject;
    const QString name = lineNameOf(sender);
    if (name == kLineWidth)
        TBToolBarLineEpaisseursBeforePopup(sender, o.FLineWidth);
    else if (name == kStartWidth)
        TBToolBarLineEpaisseursBeforePopup(sender, o.FStartWidth);
    else if (name == kEndWidth)
        TBToolBarLineEpaisseursBeforePopup(sender, o.FEndWidth);
}

void TPopupArrowObject::TBSubmenuItemSTYLEXXXPopup(QMenu *sender)
{
    if (!FArrowObject)
        return;
    const TArrowObject &o = *FArrowObject;
    const QString name = lineNameOf(sender);
    if (name == kLineStyle)
        TBToolBarLineStyleBeforePopup(sender, o.FLinePenStyle);
    else if (name == kStartStyle)
        TBToolBarLineStyleBeforePopup(sender, o.FStartPenStyle);
    else if (name == kEndStyle)
        TBToolBarLineStyleBeforePopup(sender, o.FEndPenStyle);
}

void TPopupArrowObject::TBSubmenuItemENDSTYLEXXXPopup(QMenu *sender)
{
    if (FArrowObject && lineNameOf(sender) == kEndLineStyle)
        TBToolBarEndLineStyleBeforePopup(sender, FArrowObject->FLineCap);
}

void TPopupArrowObject::TBSubmenuItemARRMODEXXXPopup(QMenu *sender)
{
    if (!FArrowObject)
        return;
    const QString name = lineNameOf(sender);
    if (name == kStartMode)
        TBToolBarArrowModeBeforePopup(sender, FArrowObject->FStartArrowMode);
    else if (name == kEndMode)
        TBToolBarArrowModeBeforePopup(sender, FArrowObject->FEndArrowMode);
}

void TPopupArrowObject::TBSubmenuItemARRSIZEXXXPopup(QMenu *sender)
{
    if (!FArrowObject)
        return;
    const QString name = lineNameOf(sender);
    if (name == kStartSize)
        TBToolBarArrowSizeBeforePopup(sender, FArrowObject->FStartArrowSize);
    else if (name == kEndSize)
        TBToolBarArrowSizeBeforePopup(sender, FArrowObject->FEndArrowSize);
}

void TPopupArrowObject::TBSubmenuItemDrawingPopup()
{
    if (!FOwner)
        return;
    FOwner->PanelOrderMenuSelect();
    setSubmenuEnabled(TBSubMenuItemOrdre, FOwner->PanelOrderEnabled());
}

// Prepares the width list for one submenu. A head's style entry stays enabled with width 1 or with
// anti-aliasing on; with width 3 and anti-aliasing off it is greyed out.
void TPopupArrowObject::TBToolBarLineEpaisseursBeforePopup(QMenu *item, int width)
{
    TBToolBarEpaisseursBeforePopup(item, width);
    const QString name = lineNameOf(item);
    if (name == kStartWidth)
        setSubmenuEnabled(TBSubMenuItemArrowObjectStartStyle, width == 1 || antiAliasing());
    else if (name == kEndWidth)
        setSubmenuEnabled(TBSubMenuItemArrowObjectEndStyle, width == 1 || antiAliasing());
    // An arrow is drawn with an odd width, so that its heads sit on the middle of the line.
    const bool oddOnly = name == kLineWidth && FArrowObject && FArrowObject->LineStyle == lsArrow;
    // Visibility is set for each width both ways, since the previous opening may have been for
    // another submenu. Item i means width i + 1, so for an arrow's line items 0, 2 and 4 (widths
    // 1, 3 and 5) stay and items 1 and 3 go.
    if (FOwner)
        for (QAction *a : pictureItems(FOwner->PanelThicknessMenu()))
            a->setVisible(!oddOnly || (ItemImageIndex(a) + 1) % 2 == 1);
    // The clicked item belongs to a shared list and cannot tell which submenu it was opened from;
    // the click handler takes the target from this field.
    FCurrentSubmenu = item;
}

void TPopupArrowObject::TBToolBarLineStyleBeforePopup(QMenu *item, int style)
{
    for (QAction *a : pictureItems(TBSubmenuItemPenStyle))
        a->setChecked(ItemImageIndex(a) == style);
    FCurrentSubmenu = item;
}

void TPopupArrowObject::TBToolBarEndLineStyleBeforePopup(QMenu *item, int cap)
{
    for (QAction *a : pictureItems(TBSubmenuItemEndLineStyle)) {
        const int i = ItemImageIndex(a);
        a->setChecked(i == cap);
        // The first two caps are available at any time, those with an index of 2 or more just with
        // anti-aliasing on.
        a->setEnabled(i < 2 || antiAliasing());
    }
    FCurrentSubmenu = item;
}

void TPopupArrowObject::TBToolBarArrowModeBeforePopup(QMenu *item, int mode)
{
    if (!FArrowObject)
        return;
    TArrowObject &o = *FArrowObject;
    const bool start = lineNameOf(item) == kStartMode;
    // Converts a head mode to its picture in the common list. Start mode 2 is picture 7 within 5
    // to 9, and end mode 2 is picture 2 within 0 to 4.
    const int K = start ? 5 + mode : mode;
    const int first = start ? 5 : 0, last = start ? 9 : 4;
    QMenu *size = start ? TBSubMenuItemArrowObjectStartArrowSize : TBSubMenuItemArrowObjectEndArrowSize;
    if (size) {
        // An end without a head has no size or colour to offer. Width and pen style apply to the
        // outline of open heads, so they are also hidden for filled ones.
        setSubmenuVisible(size, mode != 0);
        setSubmenuVisible(start ? TBSubMenuItemArrowObjectStartColor : TBSubMenuItemArrowObjectEndColor, mode != 0);
        const bool open = mode == ahmOpenTriangle || mode == ahmOpenCircle;
        setSubmenuVisible(start ? TBSubMenuItemArrowObjectStartWidth : TBSubMenuItemArrowObjectEndWidth, open);
        setSubmenuVisible(start ? TBSubMenuItemArrowObjectStartStyle : TBSubMenuItemArrowObjectEndStyle, open);
    }
    // The button picture follows the mode stored in the object, not the argument, so a caller that
    // changes the mode must store it before calling.
    if (start)
        showPart(TBSubMenuItemArrowObjectStart, ArrowStartPartIndex(o.FStartArrowMode));
    else
        showPart(TBSubMenuItemArrowObjectEnd, ArrowEndPartIndex(o.FEndArrowMode));
    for (QAction *a : TBSubmenuItemArrowStyle->actions()) {
        const int i = ItemImageIndex(a);
        const bool inside = i >= first && i <= last;
        a->setVisible(inside);
        if (inside)
            a->setChecked(i == K);
    }
    // Keeps the rule that an arrow's line has an odd width: an even 4 becomes 5 in the object
    // itself. This can happen while a list is merely being prepared, and no redraw is requested
    // here.
    if (o.LineStyle == lsArrow && o.FLineWidth % 2 == 0) {
        ++o.FLineWidth;
        o.UpdateGeometry();
    }
    FCurrentSubmenu = item;
}

void TPopupArrowObject::TBToolBarArrowSizeBeforePopup(QMenu *item, int size)
{
    if (!FArrowObject)
        return;
    // The size entries of both ends are brought up to date, whichever one is opening. An end with
    // mode 0 has none.
    setSubmenuVisible(TBSubMenuItemArrowObjectStartArrowSize, FArrowObject->FStartArrowMode != 0);
    setSubmenuVisible(TBSubMenuItemArrowObjectEndArrowSize, FArrowObject->FEndArrowMode != 0);
    QMenu *list = lineNameOf(item) == kStartSize ? TBSubmenuItemStartArrowSize : TBSubmenuItemEndArrowSize;
    for (QAction *a : pictureItems(list)) {
        a->setVisible(true);
        // Items count from 0 and sizes from 1, so size 3 checks item 2.
        a->setChecked(size == ItemImageIndex(a) + 1);
    }
    FCurrentSubmenu = item;
}

// ---------------------------------------------------------------- choosing

void TPopupArrowObject::TToolBarSubColorItemClick(QAction *sender)
{
    if (!FArrowObject || !FCurrentSubmenu)
        return;
    // An item without a picture, or no item at all, stands for black; the others carry their own
    // colour.
    const TColor c = sender && ItemImageIndex(sender) >= 0 ? ItemColor(sender) : clBlack;
    QMenu *current = FCurrentSubmenu;
    const QString name = lineNameOf(current);
    if (name != kLineColor && name != kStartColor && name != kEndColor)
        return;
    TBToolBarColorsBeforePopup(current, c);
    // The colour goes into the object directly, even in apply mode, because the private copy
    // serves the position edits.
    TArrowObject &o = *FArrowObject;
    (name == kStartColor ? o.StartArrowColor : name == kEndColor ? o.EndArrowColor : o.LineColor) = c;
    TBToolBarColorsBeforePopup(current, c);
    MakeTBImageListArrowObjectParts(o.LineColor, o.StartArrowColor, o.EndArrowColor);
    FGraphiquesParentUpdate();
}

void TPopupArrowObject::TBItemAutresCouleursClick()
{
    if (!FArrowObject || !FCurrentSubmenu || !FOwner)
        return;
    // Kept in a local variable because the dialog runs before the choice is stored, and the colour
    // must reach the submenu from which the dialog was opened.
    QMenu *current = FCurrentSubmenu;
    const QString name = lineNameOf(current);
    if (name != kLineColor && name != kStartColor && name != kEndColor)
        return;
    TColor c = colorOf(name);
    // A cancelled dialog gives the colour back unchanged; it still joins the recent colours.
    RunColorDialog(c);
    TArrowObject &o = *FArrowObject;
    (name == kStartColor ? o.StartArrowColor : name == kEndColor ? o.EndArrowColor : o.LineColor) = c;
    // The colour joins the recent ones and the colour bars are refreshed before the list is
    // marked, so the mark is set on an up-to-date list.
    FOwner->AddColor(c);
    FOwner->UpdateAllToolBarColors();
    TBToolBarColorsBeforePopup(current, c);
    FGraphiquesParentUpdate();
    MakeTBImageListArrowObjectParts(o.LineColor, o.StartArrowColor, o.EndArrowColor);
}

void TPopupArrowObject::TToolBarSubEpaisseursItemClick(QAction *sender)
{
    if (!FArrowObject || !FCurrentSubmenu || !sender)
        return;
    QMenu *current = FCurrentSubmenu;
    const QString name = lineNameOf(current);
    TArrowObject &o = *FArrowObject;
    int32_t *width = nullptr;
    TGPenStyle style = gpsSolid;
    if (name == kLineWidth) {
        width = &o.FLineWidth;
        style = o.FLinePenStyle;
    } else if (name == kStartWidth) {
        width = &o.FStartWidth;
        style = o.FStartPenStyle;
    } else if (name == kEndWidth) {
        width = &o.FEndWidth;
        style = o.FEndPenStyle;
    } else {
        return;
    }
    // An item without a picture has a negative index and gives a width below 1, which ends the
    // call.
    int W = ItemImageIndex(sender) + 1;
    if (W < 1)
        return;
    // A pen that draws nothing keeps width 1: choosing 5 with gpsClear stores 1, and if the width
    // is already 1 nothing changes.
    if (style == gpsClear)
        W = 1;
    if (W != *width) {
        *width = W;
        o.UpdateGeometry();
        FGraphiquesParentUpdate();
        TBToolBarLineEpaisseursBeforePopup(current, W);
    }
}

void TPopupArrowObject::TToolBarSubLineStyleItemClick(QAction *sender)
{
    if (!FArrowObject || !FCurrentSubmenu || !sender)
        return;
    QMenu *current = FCurrentSubmenu;
    const QString name = lineNameOf(current);
    TArrowObject &o = *FArrowObject;
    const int P = ItemImageIndex(sender);
    if (P < gpsSolid || P > gpsClear)
        return;
    TGPenStyle *style = nullptr;
    if (name == kLineStyle)
        style = &o.FLinePenStyle;
    else if (name == kStartStyle)
        style = &o.FStartPenStyle;
    else if (name == kEndStyle)
        style = &o.FEndPenStyle;
    else
        return;
    if (P == *style)
        return;
    *style = TGPenStyle(P);
    // Choosing the clear pen also resets the width to 1, the same rule that the width handler
    // keeps. For a head the mode is stored before the mode list is prepared, because that step
    // reads it to choose the button picture and hides the head's other entries.
    if (P == gpsClear) {
        if (name == kLineStyle) {
            o.FLineWidth = 1;
            TBToolBarLineEpaisseursBeforePopup(TBSubMenuItemArrowObjectLineWidth, 1);
        } else if (name == kStartStyle) {
            // A head drawn with no pen is no head.
            o.FStartArrowMode = ahmNone;
            o.FStartWidth = 1;
            TBToolBarArrowModeBeforePopup(TBSubMenuItemArrowObjectStartArrowMode, 0);
            TBToolBarLineEpaisseursBeforePopup(TBSubMenuItemArrowObjectStartWidth, 1);
        } else {
            o.FEndArrowMode = ahmNone;
            o.FEndWidth = 1;
            TBToolBarArrowModeBeforePopup(TBSubMenuItemArrowObjectEndArrowMode, 0);
            TBToolBarLineEpaisseursBeforePopup(TBSubMenuItemArrowObjectEndWidth, 1);
        }
    }
    o.UpdateGeometry();
    // Besides moving the check mark, this sets FCurrentSubmenu back to the style submenu, which
    // the preparation calls for the clear pen had pointed at a width submenu. A further click in
    // the same list then still finds its target.
    TBToolBarLineStyleBeforePopup(current, P);
    refreshDashCapEnabled();
    FGraphiquesParentUpdate();
}

void TPopupArrowObject::TToolBarSubEndLineStyleItemClick(QAction *sender)
{
    // The name test also covers a null FCurrentSubmenu, whose name matches no constant.
    if (!FArrowObject || !sender || lineNameOf(FCurrentSubmenu) != kEndLineStyle)
        return;
    const int cap = ItemImageIndex(sender);
    if (cap < gdCapRound || cap > gdCapTriangle || cap == FArrowObject->FLineCap)
        return;
    FArrowObject->FLineCap = TGDashCap(cap);
    FArrowObject->UpdateGeometry();
    TBToolBarEndLineStyleBeforePopup(FCurrentSubmenu, cap);
    FGraphiquesParentUpdate();
}

void TPopupArrowObject::TToolBarSubArrowModeItemClick(QAction *sender)
{
    if (!FArrowObject || !sender || !FCurrentSubmenu)
        return;
    QMenu *current = FCurrentSubmenu;
    const QString name = lineNameOf(current);
    const bool start = name == kStartMode;
    if (!start && name != kEndMode)
        return;
    TArrowObject &o = *FArrowObject;
    const int picture = ItemImageIndex(sender);
    // A reference to the stored mode of the chosen end, so the assignment below changes the
    // object.
    uint8_t &mode = start ? o.FStartArrowMode : o.FEndArrowMode;
    int M = mode;
    // Turns the picture back into a mode: for the start, picture 7 gives 2. A picture from the
    // other end's half leaves M equal to the current mode, and the call ends without a change.
    if (start && picture >= 5 && picture <= 9)
        M = picture - 5;
    else if (!start && picture >= 0 && picture <= 4)
        M = picture;
    if (M == mode)
        return;
    mode = uint8_t(M);
    // One head at either end makes the line an arrow; when the last one goes it is a plain line
    // again. LineStyle must be set before the next call, which widens an even arrow line: a plain
    // line of width 4 that gains a head becomes 5 wide.
    o.BIsArrow = o.FStartArrowMode != 0 || o.FEndArrowMode != 0;
    o.LineStyle = o.BIsArrow ? lsArrow : lsLine;
    TBToolBarArrowModeBeforePopup(current, M);
    const bool filled = M == ahmFilledTriangle || M == ahmFilledCircle;
    if (start) {
        // The size pictures depend on the head kind, so they are drawn again, copied to the items
        // and marked before the size list can be opened.
        ArrowPanelPictures().MakeStartArrowSize(M, filled);
        refreshSizePictures();
        TBToolBarArrowSizeBeforePopup(TBSubMenuItemArrowObjectStartArrowSize, o.FStartArrowSize);
        // A clear pen and a visible head exclude each other, as choosing the clear pen removes the
        // head. A new head therefore gets a solid pen back.
        if (o.FStartPenStyle == gpsClear) {
            o.FStartPenStyle = gpsSolid;
            TBToolBarLineStyleBeforePopup(TBSubMenuItemArrowObjectStartStyle, gpsSolid);
        }
    } else {
        ArrowPanelPictures().MakeEndArrowSize(M, filled);
        refreshSizePictures();
        TBToolBarArrowSizeBeforePopup(TBSubMenuItemArrowObjectEndArrowSize, o.FEndArrowSize);
        if (o.FEndPenStyle == gpsClear) {
            o.FEndPenStyle = gpsSolid;
            TBToolBarLineStyleBeforePopup(TBSubMenuItemArrowObjectEndStyle, gpsSolid);
        }
    }
    o.UpdateGeometry();
    // The size and style preparations above each stored their own submenu here. Without this line
    // the next click in the mode list would be looked up under the wrong name and ignored.
    FCurrentSubmenu = current;
    FGraphiquesParentUpdate();
}

void TPopupArrowObject::TToolBarSubArrowSizeItemClick(QAction *sender)
{
    if (!FArrowObject || !sender || !FCurrentSubmenu)
        return;
    QMenu *current = FCurrentSubmenu;
    const QString name = lineNameOf(current);
    if (name != kStartSize && name != kEndSize)
        return;
    // Item 0 is size 1 and item 8 is size 9; an item without a picture falls below 1 and is
    // refused.
    const int Z = ItemImageIndex(sender) + 1;
    if (Z < 1 || Z > 9)
        return;
    int32_t &size = name == kStartSize ? FArrowObject->FStartArrowSize : FArrowObject->FEndArrowSize;
    if (Z == size)
        return;
    size = Z;
    FArrowObject->UpdateGeometry();
    FGraphiquesParentUpdate();
    TBToolBarArrowSizeBeforePopup(current, Z);
}

void TPopupArrowObject::speedButtonPunaiseClick()
{
    if (!FArrowObject)
        return;
    // The object holds the state and the button copies it, so the two agree whatever Qt did to the
    // checkable action on the click.
    FArrowObject->BHandled = !FArrowObject->BHandled;
    TBItemPunaise->setChecked(FArrowObject->BHandled);
}

// ---------------------------------------------------------------- the opener

void PopupArrowPanel(IPanelOwner &owner, TArrowObject &object, QPoint at)
{
    // The QPointer turns null if the panel is deleted while Popup runs. Nothing after Popup uses
    // the panel; the clean-up works through owner alone.
    QPointer<TPopupArrowObject> panel = new TPopupArrowObject(&owner);
    // Must be set before Popup, because PrepareForObject builds nothing while FArrowObject is
    // null.
    panel->FArrowObject = &object;
    panel->Popup(at);
    // The panel may have hidden the even widths of the shared width list.
    if (QMenu *widths = owner.PanelThicknessMenu())
        for (QAction *a : widths->actions())
            a->setVisible(true);
}

} // namespace jorvane
