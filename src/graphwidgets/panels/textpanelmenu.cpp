// The drawing menu of the text label's panel: the text colour, the border (switch, colour,
// width, pen style, dash cap), the fill (switch, pattern, pattern colour, background colour,
// pattern width, or a gradient, picture or texture from the fill chooser), the drawing mode
// and the drawing order; with the bold and italic items and the alignment bar beside it.
//
// Every choice goes to the label itself and ends with a redraw that, in apply mode, also
// applies what the edits hold pending. The shared lists (colours, widths, order) are the
// owner window's; a click acts on the attribute named by the submenu prepared last.
#include "graphwidgets/panels/textpanel.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QToolBar>
#include <QToolButton>

#include "common/program/options.h"
#include "common/canvas/patternbitmaps.h"
#include "controls/popups/toolbaritem.h"
#include "controls/widgets/updown.h"
#include "graphwidgets/fills/texturedialog.h"

namespace jorvane {

namespace {

// Submenu names the handlers compare.
const QString NameTextColor = QStringLiteral("TBSubmenuItemTextObjectColor");
// The same strings are set as object names when the menu is built and compared with
// CurrentSubmenuName() when an item is clicked. Using the constant in both places keeps them
// equal; a name that differs by one letter would match no branch, and the click would do nothing.
const QString NameYesBordure = QStringLiteral("TBSubmenuItemYesBordure");
const QString NameBordureColor = QStringLiteral("TBSubItemYesBordureColor");
const QString NameBordureThickness = QStringLiteral("TBSubItemYesBordureThickness");
const QString NameBordurePenStyle = QStringLiteral("TBSubItemYesBordurePenStyle");
const QString NameBordureDashCap = QStringLiteral("TBSubItemYesBordureDashCap");
// NameBkg and NameYesBkg play different parts: the colour handlers take NameBkg for the pattern
// colour, while TBSubmenuItemBRUSHSTYLEXXXPopup takes NameYesBkg for the pattern list.
const QString NameBkg = QStringLiteral("TBSubmenuItemBkg");
const QString NameYesBkg = QStringLiteral("TBSubmenuItemYesBkg");
const QString NameBkgBrushStyle = QStringLiteral("TBSubmenuItemYesBkgBrushStyle");
const QString NameYesBkgColor = QStringLiteral("TBSubmenuItemYesBkgColor");
const QString NameBkgBkgColor = QStringLiteral("TBSubmenuItemYesBkgBkgColor");
const QString NameBkgStyleWidth = QStringLiteral("TBSubmenuItemYesBkgStyleWidth");
const QString NameNoBkg = QStringLiteral("TBSubmenuItemNoBkg");
const QString NameCopyMode = QStringLiteral("TBSubmenuItemCopyMode");

QString menuNameOf(const QObject *o)
{
    // A null object gives an empty name, which equals none of the constants above, so a handler
    // called without a sender falls through its comparisons and does nothing.
    return o ? o->objectName() : QString();
}

// A small picture for the items that show no list picture: a letter on a light square.
QIcon letterIcon(const QString &letter, const QColor &colour)
{
    QImage img(12, 12, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so it must be cleared before painting. The ground is
    // transparent, which lets the bar or menu behind the letter show through.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setPen(colour);
    QFont f = p.font();
    // The size is set in pixels, not points, so that the letter fits the 12 by 12 picture whatever
    // the screen resolution.
    f.setPixelSize(10);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(0, 0, 12, 12), Qt::AlignCenter, letter);
    return QIcon(QPixmap::fromImage(img));
}

// A submenu and its item in its parent enabled together.
void enableSubmenu(QMenu *submenu, bool enabled)
{
    // A null submenu is ignored, so callers can pass their fields without testing them.
    if (!submenu)
        return;
    submenu->setEnabled(enabled);
    submenu->menuAction()->setEnabled(enabled);
}

// A submenu added to parent as the base made it (the base may add it already).
void ensureIn(QMenu *parent, QMenu *submenu)
{
    // A menu is listed in its parent through its menuAction, so that is what the test looks for.
    // Without the test, an entry that is already there would be taken out and added a second time
    // at the end.
    if (parent && submenu && !parent->actions().contains(submenu->menuAction()))
        parent->addMenu(submenu);
}

// The button part of a split submenu: its click raises handler (the arrow opens the list).
template <typename F> void splitClick(QMenu *submenu, QObject *context, F handler)
{
    // The handler receives the submenu and not its action, because the switch handlers compare the
    // sender with the menu fields. With context as receiver, the connection ends when the panel is
    // destroyed.
    QObject::connect(submenu->menuAction(), &QAction::triggered, context, [submenu, handler] { handler(submenu); });
}

} // namespace

// Gathers the label's present fill settings afresh at each call, so a caller that has just changed
// the label must call it again to get a preview that matches. Without a label the preview keeps
// its default values.
TPanelFillPreview TPopupTextObject::fillPreview() const
{
    TPanelFillPreview f;
    if (!FTextObject)
        return f;
    const TTextObject &o = *FTextObject;
    f.BkgStyle = o.BkgStyle;
    f.BrushStyle = o.MBkgStyle;
    // The background colour goes to BrushColor and the pattern's own colour to BrushStyleColor.
    // TBItemDegradesTexturesClick pairs them the same way with BrushColor and PatternColor;
    // crossing them would exchange line and ground in the previews.
    f.BrushColor = o.BkgColor;
    f.BrushStyleColor = o.BkgStyleColor;
    f.BrushBitMap = o.BkgBrushBitMap;
    f.TextureBitMap = o.TextureBitMap;
    f.GradStyle = o.BkgGradStyle;
    f.GradColorType = o.BkgGradColorType;
    f.GradStartColor = o.BkgGradStartColor;
    f.GradEndColor = o.BkgGradEndColor;
    f.GradSup1Color = o.BkgGradSup1Color;
    f.GradSup2Color = o.BkgGradSup2Color;
    return f;
}

// ---------------------------------------------------------------- building

void TPopupTextObject::MakeTToolBarDrawing()
{
    // The bar pointer serves as the mark that everything below is built, so a second call changes
    // nothing. BackPanel and UpDownTextObjectSize must exist before the first call, since the bars
    // are created in the one and placed beside the other.
    if (TBToolBarDrawing)
        return;
    // Read once while building; it decides below whether the pen-style submenu starts enabled.
    const bool antiAliasing = options().AntiAliasingOn;

    TBToolBarDrawing = new QToolBar(BackPanel);
    TBToolBarDrawing->setObjectName(QStringLiteral("TBToolBarDrawing"));
    TBToolBarDrawing->setIconSize(QSize(12, 12));
    TBToolBarDrawing->setMovable(false);
    // The panel is the parent and frees the menu; QToolButton::setMenu below does not take
    // ownership of it.
    TBSubMenuItemDrawing = new QMenu(this);
    TBSubMenuItemDrawing->setObjectName(QStringLiteral("TBSubMenuItemDrawing"));
    TBSubMenuItemDrawingButton = new QToolButton(TBToolBarDrawing);
    TBSubMenuItemDrawingButton->setObjectName(QStringLiteral("TBSubMenuItemDrawingButton"));
    TBSubMenuItemDrawingButton->setIcon(letterIcon(QStringLiteral("D"), QColor(0, 0, 160)));
    TBSubMenuItemDrawingButton->setToolTip(QStringLiteral(
        "Définir la couleur et la bordure du texte, le remplissage du fond du texte, le mode et l'ordre de dessin"));
    TBSubMenuItemDrawingButton->setMenu(TBSubMenuItemDrawing);
    // The button has no action of its own: a press opens the menu at once, without the delay or
    // the separate arrow of the other popup modes.
    TBSubMenuItemDrawingButton->setPopupMode(QToolButton::InstantPopup);
    TBToolBarDrawing->addWidget(TBSubMenuItemDrawingButton);
    // The state is read from the label again at every opening, so the menu also follows changes
    // made elsewhere since the last time.
    connect(TBSubMenuItemDrawing, &QMenu::aboutToShow, this, [this] { TBSubmenuItemDrawingPopup(); });

    // These wrappers turn the member handlers into plain callables that take the submenu. One
    // handler can then serve several submenus and tell them apart by object name or by pointer.
    const auto colPopup = [this](QMenu *m) { TBSubmenuItemCOLXXXPopup(m); };
    const auto epaissColPopup = [this](QMenu *m) { TBSubmenuItemEPAISSCOLXXXPopup(m); };
    const auto epaissPopup = [this](QMenu *m) { TBSubmenuItemEPAISSXXXPopup(m); };
    const auto brushPopup = [this](QMenu *m) { TBSubmenuItemBRUSHSTYLEXXXPopup(m); };
    const auto bordureClick = [this](QMenu *m) { TBSubMenuItemYesNoBordureClick(m); };
    const auto bkgClick = [this](QMenu *m) { TBSubMenuItemYesNoBkgClick(m); };

    // The text colour.
    TBSubMenuItemTextObjectColor = LinkColorSubmenu(TBSubMenuItemDrawing, NameTextColor,
                                                    QStringLiteral("Couleur du texte"),
                                                    QStringLiteral("Définir la couleur du texte"), colPopup);
    ensureIn(TBSubMenuItemDrawing, TBSubMenuItemTextObjectColor);

    // The border.
    TBSubMenuItemBordure = TBSubMenuItemDrawing->addMenu(QStringLiteral("Bordure"));
    TBSubMenuItemBordure->setObjectName(QStringLiteral("TBSubMenuItemBordure"));
    TBSubMenuItemBordure->setIcon(letterIcon(QStringLiteral("B"), QColor(0, 0, 0)));
    // The outer menu's name is not among the compared ones, so this opening reaches neither the
    // colour list nor the width list. It runs MakeColThickFunc, sets whether the dash caps are
    // enabled and marks the two border entries; the lists are prepared when the inner menu opens.
    connect(TBSubMenuItemBordure, &QMenu::aboutToShow, this, [this] { TBSubmenuItemEPAISSCOLXXXPopup(TBSubMenuItemBordure); });
    TBSubMenuItemYesBordure = TBSubMenuItemBordure->addMenu(QStringLiteral("Bordure"));
    TBSubMenuItemYesBordure->setObjectName(NameYesBordure);
    TBSubMenuItemYesBordure->menuAction()->setObjectName(NameYesBordure);
    // A checkable menuAction makes the entry both a switch and a submenu. Qt toggles the mark on
    // each click before the handler runs, and markBorderSwitch then sets it back to what the label
    // says.
    TBSubMenuItemYesBordure->menuAction()->setCheckable(true);
    connect(TBSubMenuItemYesBordure, &QMenu::aboutToShow, this,
            [this] { TBSubmenuItemEPAISSCOLXXXPopup(TBSubMenuItemYesBordure); });
    splitClick(TBSubMenuItemYesBordure, this, bordureClick);
    subitemColor = LinkColorSubmenu(TBSubMenuItemYesBordure, NameBordureColor, QString(), QString(), epaissColPopup);
    ensureIn(TBSubMenuItemYesBordure, subitemColor);
    // Clicking the entry itself, without choosing from its list, switches the border on with the
    // colour it already has. The width entry below works the same way.
    splitClick(subitemColor, this, bordureClick);
    subitemThickness =
        LinkWidthSubmenu(TBSubMenuItemYesBordure, NameBordureThickness, QString(), QString(), epaissColPopup);
    ensureIn(TBSubMenuItemYesBordure, subitemThickness);
    splitClick(subitemThickness, this, bordureClick);
    // Seven pen styles: every style but the dash-dot one.
    QList<int> penStyles;
    // The submenu is given the style values and not the row numbers, because
    // TToolBarSubPenStyleItemClick casts an item's value straight to TGPenStyle. With row numbers,
    // the rows after the omitted style would be off by one.
    for (int i = 0; i < 7; ++i)
        penStyles.append(textpanel::PenStyleOfItem(i));
    subitemPenStyle = MakePenStyleSubmenu(TBSubMenuItemYesBordure, NameBordurePenStyle, QString(), penStyles);
    ensureIn(TBSubMenuItemYesBordure, subitemPenStyle);
    // MakePenStyleSubmenu takes no popup handler, unlike the Link functions above, so the
    // preparation before each opening is connected here. The dash-cap and drawing-mode submenus
    // need the same.
    connect(subitemPenStyle, &QMenu::aboutToShow, this, [this] { TBSubmenuItemEPAISSCOLXXXPopup(subitemPenStyle); });
    enableSubmenu(subitemPenStyle, antiAliasing);
    subitemdashcap = MakeDashCapSubmenu(TBSubMenuItemYesBordure, NameBordureDashCap, QString());
    ensureIn(TBSubMenuItemYesBordure, subitemdashcap);
    connect(subitemdashcap, &QMenu::aboutToShow, this, [this] { TBSubmenuItemEPAISSCOLXXXPopup(subitemdashcap); });
    enableSubmenu(subitemdashcap, antiAliasing);
    TBSubMenuItemNoBordure = TBSubMenuItemBordure->addAction(QStringLiteral("Pas de bordure"));
    TBSubMenuItemNoBordure->setObjectName(QStringLiteral("TBSubmenuItemNoBordure"));
    // The two border entries are not in an exclusive action group; markBorderSwitch keeps exactly
    // one of them checked.
    TBSubMenuItemNoBordure->setCheckable(true);
    connect(TBSubMenuItemNoBordure, &QAction::triggered, this,
            [this] { TBSubMenuItemYesNoBordureClick(TBSubMenuItemNoBordure); });

    // The fill.
    TBSubMenuItemBkg = TBSubMenuItemDrawing->addMenu(QStringLiteral("Remplissage"));
    TBSubMenuItemBkg->setObjectName(NameBkg);
    TBSubMenuItemBkg->setIcon(letterIcon(QStringLiteral("R"), QColor(0, 128, 0)));
    // Opening the fill menu prepares the pattern-colour list, since TBSubmenuItemCOLXXXPopup
    // treats NameBkg like NameYesBkgColor.
    connect(TBSubMenuItemBkg, &QMenu::aboutToShow, this, [this] { TBSubmenuItemCOLXXXPopup(TBSubMenuItemBkg); });
    TBSubMenuItemYesBkg = TBSubMenuItemBkg->addMenu(QStringLiteral("Remplissage"));
    TBSubMenuItemYesBkg->setObjectName(NameYesBkg);
    TBSubMenuItemYesBkg->menuAction()->setObjectName(NameYesBkg);
    TBSubMenuItemYesBkg->menuAction()->setToolTip(QStringLiteral("Définir la couleur de fond du remplissage"));
    TBSubMenuItemYesBkg->menuAction()->setCheckable(true);
    connect(TBSubMenuItemYesBkg, &QMenu::aboutToShow, this, [this] { TBSubmenuItemCOLXXXPopup(TBSubMenuItemYesBkg); });
    // The entries of the fill menu share one click handler: a click on the entry itself switches
    // the fill on, provided the label has something to fill with.
    splitClick(TBSubMenuItemYesBkg, this, bkgClick);
    TBSubmenuItemYesBkgBrushStyle =
        LinkBrushStyleSubmenu(TBSubMenuItemYesBkg, NameBkgBrushStyle, QStringLiteral("Motif de remplissage"),
                              QStringLiteral("Définir le motif du remplissage"), brushPopup);
    ensureIn(TBSubMenuItemYesBkg, TBSubmenuItemYesBkgBrushStyle);
    splitClick(TBSubmenuItemYesBkgBrushStyle, this, bkgClick);
    TBSubMenuItemYesBkgColor =
        LinkColorSubmenu(TBSubMenuItemYesBkg, NameYesBkgColor, QStringLiteral("Couleur de motif"),
                         QStringLiteral("Définir la couleur de fond du remplissage"), colPopup);
    ensureIn(TBSubMenuItemYesBkg, TBSubMenuItemYesBkgColor);
    splitClick(TBSubMenuItemYesBkgColor, this, bkgClick);
    TBSubMenuItemYesBkgBkgColor =
        LinkColorSubmenu(TBSubMenuItemYesBkg, NameBkgBkgColor, QStringLiteral("Couleur de fond"),
                         QStringLiteral("Définir la couleur de fond du remplissage"), colPopup);
    ensureIn(TBSubMenuItemYesBkg, TBSubMenuItemYesBkgBkgColor);
    splitClick(TBSubMenuItemYesBkgBkgColor, this, bkgClick);
    TBSubMenuItemYesBkgStyleWidth = LinkWidthSubmenu(
        TBSubMenuItemYesBkg, NameBkgStyleWidth, QStringLiteral("Epaisseur de ligne/taille de motif"), QString(), epaissPopup);
    ensureIn(TBSubMenuItemYesBkg, TBSubMenuItemYesBkgStyleWidth);
    splitClick(TBSubMenuItemYesBkgStyleWidth, this, bkgClick);
    TBSubMenuItemNoBkg = TBSubMenuItemBkg->addAction(QStringLiteral("Pas de remplissage"));
    TBSubMenuItemNoBkg->setObjectName(NameNoBkg);
    TBSubMenuItemNoBkg->setCheckable(true);
    connect(TBSubMenuItemNoBkg, &QAction::triggered, this, [this] { TBSubMenuItemYesNoBkgClick(TBSubMenuItemNoBkg); });

    // The drawing mode: "opaque" and "transparent" only.
    TBSubMenuItemCopyMode = MakeCopyModeSubmenu(TBSubMenuItemDrawing, NameCopyMode, QStringLiteral("Mode de dessin"));
    ensureIn(TBSubMenuItemDrawing, TBSubMenuItemCopyMode);
    ShowCopyModeItems(TBSubMenuItemCopyMode, false);
    connect(TBSubMenuItemCopyMode, &QMenu::aboutToShow, this,
            [this] { TBSubmenuItemCOPYMODEXXXPopup(TBSubMenuItemCopyMode); });

    // The drawing order.
    TBSubMenuItemOrdre = LinkOrderSubmenu(TBSubMenuItemDrawing);
    ensureIn(TBSubMenuItemDrawing, TBSubMenuItemOrdre);

    // The bar must take its real size before it is placed, because the font bar below is
    // positioned from its right edge.
    TBToolBarDrawing->adjustSize();
    // QRect::right() is the last pixel inside, x + width - 1, so + 2 leaves a gap of one pixel. A
    // control at x = 100 and 20 wide has right() = 119, and the bar starts at 121.
    TBToolBarDrawing->move(UpDownTextObjectSize->geometry().right() + 2, UpDownTextObjectSize->y());

    // Bold and italic, right of the drawing button.
    TBToolBarFont = new QToolBar(BackPanel);
    TBToolBarFont->setObjectName(QStringLiteral("TBToolBarFont"));
    TBToolBarFont->setIconSize(QSize(12, 12));
    TBToolBarFont->setMovable(false);
    TBItemGras = TBToolBarFont->addAction(letterIcon(QStringLiteral("G"), Qt::black), QString());
    TBItemGras->setObjectName(QStringLiteral("TBItemGras"));
    TBItemGras->setCheckable(true);
    TBItemGras->setToolTip(QStringLiteral("Texte en gras"));
    // The handler hangs on triggered and not on toggled, because setChecked from code does not
    // emit triggered. Marking the item from the label's values therefore cannot set off an edit.
    connect(TBItemGras, &QAction::triggered, this, [this] { TBItemGrasClick(); });
    TBItemItalique = TBToolBarFont->addAction(letterIcon(QStringLiteral("I"), Qt::black), QString());
    TBItemItalique->setObjectName(QStringLiteral("TBItemItalique"));
    TBItemItalique->setCheckable(true);
    TBItemItalique->setToolTip(QStringLiteral("Texte en italique"));
    connect(TBItemItalique, &QAction::triggered, this, [this] { TBItemItaliqueClick(); });
    TBToolBarFont->adjustSize();
    // With + 1 the font bar starts on the very next pixel, so the two bars touch.
    TBToolBarFont->move(TBToolBarDrawing->geometry().right() + 1, TBToolBarDrawing->y());

    // The alignment, a vertical bar at the right of the memo.
    AlignPanel = new QWidget(BackPanel);
    AlignPanel->setObjectName(QStringLiteral("AlignPanel"));
    // Only the position given here lasts: the size of 25 by 58 is replaced below by that of the
    // finished bar. In a panel 300 wide the left edge falls at 271.
    AlignPanel->setGeometry(width() - 29, 25, 25, 58);
    TBToolBarAlign = new QToolBar(AlignPanel);
    TBToolBarAlign->setObjectName(QStringLiteral("TBToolBarAlign"));
    TBToolBarAlign->setOrientation(Qt::Vertical);
    TBToolBarAlign->setIconSize(QSize(12, 12));
    TBToolBarAlign->setMovable(false);
    TBToolBarAlign->setFloatable(false);
    const auto alignItem = [this](const char *name, const QString &letter, const QString &hint) {
        QAction *a = TBToolBarAlign->addAction(letterIcon(letter, Qt::black), QString());
        a->setObjectName(QLatin1String(name));
        a->setToolTip(hint);
        a->setCheckable(true);
        // The action is captured by value and handed on, so one handler can tell the three
        // alignments apart.
        connect(a, &QAction::triggered, this, [this, a] { TBItemAlignClick(a); });
        return a;
    };
    TBItemLeftAlign = alignItem("TBItemLeftAlign", QStringLiteral("L"), QStringLiteral("Texte justifié à gauche"));
    TBItemCenterAlign = alignItem("TBItemCenterAlign", QStringLiteral("C"), QStringLiteral("Texte centré"));
    TBItemRightAlign = alignItem("TBItemRightAlign", QStringLiteral("R"), QStringLiteral("Texte justifié à droite"));
    TBToolBarAlign->adjustSize();
    AlignPanel->resize(TBToolBarAlign->size());
    // Without a label the three items stay unchecked. With one, at most one of them is checked,
    // since each is compared with a different alignment.
    if (FTextObject) {
        TBItemLeftAlign->setChecked(FTextObject->TextAlignement == taLeftJustify);
        TBItemCenterAlign->setChecked(FTextObject->TextAlignement == taCenter);
        TBItemRightAlign->setChecked(FTextObject->TextAlignement == taRightJustify);
    }
    // A child added to a parent that is already visible stays hidden until it is shown explicitly,
    // so the bars must be shown here when the panel is already on screen.
    for (QWidget *w : {static_cast<QWidget *>(TBToolBarDrawing), static_cast<QWidget *>(TBToolBarFont), AlignPanel})
        w->show();

    // The text-colour item shows the current colour from the start.
    TBSubmenuItemCOLXXXPopup(TBSubMenuItemTextObjectColor);
    TBSubmenuItemCOLXXXPopup(TBSubMenuItemYesBkg);
}

// Sets both border entries from BBorder, so the marks show the label's state and not the history
// of clicks. It does nothing while the menu is not built, so it can be called at any time.
void TPopupTextObject::markBorderSwitch()
{
    if (!FTextObject || !TBSubMenuItemYesBordure)
        return;
    TBSubMenuItemYesBordure->menuAction()->setChecked(FTextObject->BBorder);
    TBSubMenuItemNoBordure->setChecked(!FTextObject->BBorder);
}

// The counterpart of markBorderSwitch for the fill, read from BBkgColor. That flag is separate
// from the choice of pattern or gradient, so a label can keep its pattern while its fill is off.
void TPopupTextObject::markFillSwitch()
{
    if (!FTextObject || !TBSubMenuItemYesBkg)
        return;
    TBSubMenuItemYesBkg->menuAction()->setChecked(FTextObject->BBkgColor);
    TBSubMenuItemNoBkg->setChecked(!FTextObject->BBkgColor);
}

// ---------------------------------------------------------------- opening

void TPopupTextObject::TBSubmenuItemDrawingPopup()
{
    if (!FTextObject)
        return;
    const TTextObject &o = *FTextObject;
    UpdateOrderSubmenu(TBSubMenuItemOrdre);
    // The entry in the parent menu takes over the enabled state that the order submenu has after
    // its update.
    if (TBSubMenuItemOrdre)
        TBSubMenuItemOrdre->menuAction()->setEnabled(TBSubMenuItemOrdre->isEnabled());
    TBSubmenuItemBRUSHSTYLEXXXPopup(TBSubMenuItemYesBkg);
    TBToolBarColorsBeforePopup(TBSubMenuItemYesBkgColor, o.BkgStyleColor);
    TBToolBarColorsBeforePopup(TBSubMenuItemYesBkgBkgColor, o.BkgColor);
    TBSubmenuItemBRUSHSTYLEXXXPopup(TBSubmenuItemYesBkgBrushStyle);
    TBToolBarEpaisseursBeforePopup(TBSubMenuItemYesBkgStyleWidth, o.BkgStyleWidth);
    // A gradient, picture or texture does not use the pattern settings, so all three entries below
    // are disabled for these styles, whatever pattern the label still holds.
    const bool special = o.BkgStyle == bksGradient || o.BkgStyle == bksBitMap || o.BkgStyle == bksTexture;
    // A solid fill is drawn with the pattern colour alone. So mbsSolid leaves this entry enabled
    // but disables background colour and width, a true pattern enables all three, and mbsClear
    // none.
    enableSubmenu(TBSubMenuItemYesBkgColor, !special && o.MBkgStyle != mbsClear);
    const bool pattern = !special && o.MBkgStyle != mbsClear && o.MBkgStyle != mbsSolid;
    enableSubmenu(TBSubMenuItemYesBkgBkgColor, pattern);
    enableSubmenu(TBSubMenuItemYesBkgStyleWidth, pattern);
    markBorderSwitch();
    markFillSwitch();
}

// Marks the label's present colour in the list that belongs to the sender; a name not listed here
// changes nothing. The same mapping of names to attributes stands in currentColour,
// setCurrentColour and remarkCurrentColour, so a new colour submenu must be added to all four.
void TPopupTextObject::TBSubmenuItemCOLXXXPopup(QMenu *sender)
{
    if (!FTextObject)
        return;
    const TTextObject &o = *FTextObject;
    const QString name = menuNameOf(sender);
    if (name == NameTextColor)
        TBToolBarColorsBeforePopup(TBSubMenuItemTextObjectColor, o.Font.Color);
    else if (name == NameBordureColor || name == NameYesBordure)
        TBToolBarColorsBeforePopup(subitemColor, o.BorderColor);
    else if (name == NameYesBkgColor || name == NameBkg)
        TBToolBarColorsBeforePopup(TBSubMenuItemYesBkgColor, o.BkgStyleColor);
    else if (name == NameBkgBkgColor)
        TBToolBarColorsBeforePopup(TBSubMenuItemYesBkgBkgColor, o.BkgColor);
}

// Besides the two widths this also prepares the pen-style and dash-cap lists, again chosen by the
// sender's name. The container name NameYesBordure stands for the border width.
void TPopupTextObject::TBSubmenuItemEPAISSXXXPopup(QMenu *sender)
{
    if (!FTextObject)
        return;
    const TTextObject &o = *FTextObject;
    const QString name = menuNameOf(sender);
    if (name == NameBordureThickness || name == NameYesBordure)
        TBToolBarEpaisseursBeforePopup(subitemThickness, o.BorderWidth);
    else if (name == NameBkgStyleWidth)
        TBToolBarEpaisseursBeforePopup(TBSubMenuItemYesBkgStyleWidth, o.BkgStyleWidth);
    else if (name == NameBordurePenStyle)
        TBToolBarPenStyleBeforePopup(subitemPenStyle, o.BorderStyle);
    else if (name == NameBordureDashCap)
        TBToolBarDashCapBeforePopup(subitemdashcap, o.BorderDashCap);
}

void TPopupTextObject::TBSubmenuItemEPAISSCOLXXXPopup(QMenu *sender)
{
    if (!FTextObject)
        return;
    // MakeColThickFunc is given the border's width and colour, so it has to run again whenever
    // either changes, as the width and colour handlers do. Here it comes before the lists are
    // marked.
    MakeColThickFunc(FTextObject->BorderWidth, FTextObject->BorderColor);
    // A solid line has no dashes and so no dash caps to choose.
    enableSubmenu(subitemdashcap, FTextObject->BorderStyle != gpsSolid);
    // Both handlers get the same sender and each picks out the names it knows. NameYesBordure is
    // known to both, so opening the inner border menu prepares colour and width;
    // NameBordurePenStyle matters only to the second.
    TBSubmenuItemCOLXXXPopup(sender);
    TBSubmenuItemEPAISSXXXPopup(sender);
    markBorderSwitch();
}

// Accepts either the pattern submenu or the inner fill menu that contains it, and passes that same
// menu on for marking. Callers refresh both after a change of fill.
void TPopupTextObject::TBSubmenuItemBRUSHSTYLEXXXPopup(QMenu *sender)
{
    const QString name = menuNameOf(sender);
    if (FTextObject && (name == NameBkgBrushStyle || name == NameYesBkg))
        TBToolBarBrushStyleBeforePopup(sender, fillPreview());
}

void TPopupTextObject::TBSubmenuItemCOPYMODEXXXPopup(QMenu *sender)
{
    if (FTextObject && menuNameOf(sender) == NameCopyMode)
        TBToolBarCopyModeBeforePopup(sender, int(FTextObject->CopyMode));
}

// ---------------------------------------------------------------- colours

bool TPopupTextObject::currentColour(TColor &colour) const
{
    // The label is used without a test, so callers must have checked FTextObject first. When the
    // current submenu stands for no colour, the result is false and the argument keeps its value.
    const TTextObject &o = *FTextObject;
    const QString name = CurrentSubmenuName();
    if (name == NameTextColor)
        colour = o.Font.Color;
    else if (name == NameBordureColor || name == NameYesBordure)
        colour = o.BorderColor;
    else if (name == NameYesBkgColor || name == NameBkg)
        colour = o.BkgStyleColor;
    else if (name == NameBkgBkgColor)
        colour = o.BkgColor;
    else
        return false;
    return true;
}

void TPopupTextObject::setCurrentColour(TColor colour)
{
    TTextObject &o = *FTextObject;
    const QString name = CurrentSubmenuName();
    if (name == NameTextColor) {
        // The font colour is written straight into the font, so FontChanged must follow to tell
        // the label. The other colours go through setters.
        o.Font.Color = colour;
        o.FontChanged();
    } else if (name == NameBordureColor || name == NameYesBordure) {
        o.SetBorderColor(colour);
    } else if (name == NameYesBkgColor || name == NameBkg) {
        o.SetBkgStyleColor(colour);
    } else if (name == NameBkgBkgColor) {
        o.SetBkgColor(colour);
    }
}

// The list marked again for the colour, and the border or the fill switched on for their
// colours (the text colour needs no switch).
void TPopupTextObject::remarkCurrentColour(TColor colour)
{
    const QString name = CurrentSubmenuName();
    if (name == NameTextColor) {
        TBToolBarColorsBeforePopup(TBSubMenuItemTextObjectColor, colour);
    } else if (name == NameBordureColor || name == NameYesBordure) {
        TBToolBarColorsBeforePopup(subitemColor, colour);
        // The switch handler is called instead of setting BBorder directly, so the redraw and the
        // marks on the entries follow along when the border was off.
        TBSubMenuItemYesNoBordureClick(TBSubMenuItemYesBordure);
    } else if (name == NameYesBkgColor || name == NameBkg) {
        TBToolBarColorsBeforePopup(TBSubMenuItemYesBkgColor, colour);
        // Going through the handler also keeps its condition: choosing a colour does not switch on
        // a fill whose style is bksColor and whose pattern is mbsClear.
        TBSubMenuItemYesNoBkgClick(TBSubMenuItemYesBkg);
    } else if (name == NameBkgBkgColor) {
        TBToolBarColorsBeforePopup(TBSubMenuItemYesBkgBkgColor, colour);
        TBSubMenuItemYesNoBkgClick(TBSubMenuItemYesBkg);
    }
}

void TPopupTextObject::TToolBarSubColorItemClick(QAction *sender)
{
    if (!FTextObject)
        return;
    // The value itself is not used; the call only tells whether the current submenu stands for a
    // colour. If it does not, the click is dropped before anything is written.
    TColor current = 0;
    if (!currentColour(current))
        return;
    const TColor c = ItemColor(sender);
    setCurrentColour(c);
    remarkCurrentColour(c);
    // Needed even after remarkCurrentColour, which redraws only when it switches the border or the
    // fill on. A new text colour, or a new colour for a border already shown, would otherwise not
    // appear.
    FGraphiquesParentUpdate();
}

void TPopupTextObject::TBItemAutresCouleursClick()
{
    if (!FTextObject)
        return;
    TColor c = 0;
    if (!currentColour(c))
        return;
    // A cancelled choice sets the colour in force again (and lists it among the recent ones).
    RunColorDialog(c);
    // The name is taken before the lists are refreshed and marked again, so the test at the end
    // still refers to the submenu in which the choice was made.
    const QString name = CurrentSubmenuName();
    setCurrentColour(c);
    FGraphiquesParentUpdate();
    if (FOwner) {
        // The colour is added before the bars are updated, so that the update already includes it.
        // The panel's own mark is set after both.
        FOwner->AddColor(c);
        FOwner->UpdateAllToolBarColors();
    }
    remarkCurrentColour(c);
    if (name == NameBordureColor || name == NameYesBordure)
        MakeColThickFunc(FTextObject->BorderWidth, FTextObject->BorderColor);
}

// ---------------------------------------------------------------- widths, pen styles, caps

void TPopupTextObject::TToolBarSubEpaisseursItemClick(QAction *sender)
{
    if (!FTextObject)
        return;
    TTextObject &o = *FTextObject;
    // Picture indexes start at 0 and widths at 1: index 0 is width 1, index 4 is width 5. An item
    // without a picture, with index -1, gives 0 and is refused below.
    const int w = ItemImageIndex(sender) + 1;
    const QString name = CurrentSubmenuName();
    if (w < 1)
        return;
    if (name == NameBordureThickness || name == NameYesBordure) {
        // Choosing a width switches the border on even if the width stays the same. With the
        // border off and a width of 2, a click on 2 shows the border through this call, and the
        // block below is skipped.
        TBSubMenuItemYesNoBordureClick(TBSubMenuItemYesBordure);
        if (w != o.BorderWidth) {
            o.SetBorderWidth(w);
            // The label already has its new width here, so MakeColThickFunc works with it before
            // the list is marked again.
            MakeColThickFunc(o.BorderWidth, o.BorderColor);
            FGraphiquesParentUpdate();
            TBToolBarEpaisseursBeforePopup(subitemThickness, w);
        }
    } else if (name == NameBkgStyleWidth) {
        TBSubMenuItemYesNoBkgClick(TBSubMenuItemYesBkg);
        if (w != o.BkgStyleWidth) {
            o.SetBkgStyleWidth(w);
            FGraphiquesParentUpdate();
            TBToolBarEpaisseursBeforePopup(TBSubMenuItemYesBkgStyleWidth, w);
        }
    }
}

void TPopupTextObject::TToolBarSubPenStyleItemClick(QAction *sender)
{
    if (!FTextObject || CurrentSubmenuName() != NameBordurePenStyle)
        return;
    const int v = ItemValue(sender);
    // The item's value is checked against the ends of the enumeration before the cast, so an item
    // without a valid style leaves the label as it is and does not switch the border on.
    if (v < 0 || v > int(gpsClear))
        return;
    const TGPenStyle style = TGPenStyle(v);
    TBSubMenuItemYesNoBordureClick(TBSubMenuItemYesBordure);
    if (style != FTextObject->BorderStyle) {
        FTextObject->SetBorderStyle(style);
        FGraphiquesParentUpdate();
        TBToolBarPenStyleBeforePopup(subitemPenStyle, style);
    }
}

void TPopupTextObject::TToolBarSubDashCapItemClick(QAction *sender)
{
    if (!FTextObject || CurrentSubmenuName() != NameBordureDashCap)
        return;
    const int v = ItemValue(sender);
    if (v < 0 || v > int(gdCapTriangle))
        return;
    const TGDashCap cap = TGDashCap(v);
    // As with the pen style, the border comes on before the comparison, so picking the cap already
    // in force still shows a hidden border.
    TBSubMenuItemYesNoBordureClick(TBSubMenuItemYesBordure);
    if (cap != FTextObject->BorderDashCap) {
        FTextObject->SetBorderDashCap(cap);
        FGraphiquesParentUpdate();
        TBToolBarDashCapBeforePopup(subitemdashcap, cap);
    }
}

// ---------------------------------------------------------------- drawing mode

void TPopupTextObject::TToolBarSubCopyModeItemClick(QAction *sender)
{
    if (!FTextObject)
        return;
    if (CurrentSubmenuName() == NameCopyMode) {
        const int v = ItemValue(sender);
        // The bounds are tested before the cast, and choosing the mode already in force causes no
        // redraw.
        if (v >= 0 && v < MyCopyModeCount && TMyCopyMode(v) != FTextObject->CopyMode) {
            FTextObject->SetCopyMode(TMyCopyMode(v));
            FGraphiquesParentUpdate();
            TBToolBarCopyModeBeforePopup(TBSubMenuItemCopyMode, v);
        }
    }
    // Runs after every click, even one that changed nothing, so the transparency controls are
    // brought in line with the label each time.
    UpdateTransparenceState();
}

// ---------------------------------------------------------------- patterns and the fill dialog

void TPopupTextObject::TToolBarSubBrushStyleItemClick(QAction *sender)
{
    if (!FTextObject)
        return;
    TTextObject &o = *FTextObject;
    const int index = ItemImageIndex(sender);
    // A negative index means an item without a pattern picture and counts as no fill. Other
    // indexes go through ItemIndexToBrushStyle, so the order of the list need not be that of the
    // enumeration.
    const TMyBrushStyle s = index < 0 ? mbsClear : ItemIndexToBrushStyle(index);
    o.SetMBkgStyle(s);
    if (s != mbsClear) {
        // Choosing a pattern replaces a gradient, picture or texture: the style goes back to
        // bksColor and the fill comes on. The other branch clears both, so that flag and style
        // agree.
        o.SetBkgStyle(bksColor);
        o.SetBBkgColor(true);
    } else {
        o.SetBBkgColor(false);
        o.SetBkgStyle(bksClear);
    }
    // The lists and marks are refreshed after all the setters, because fillPreview and
    // markFillSwitch read the label itself.
    TBSubmenuItemBRUSHSTYLEXXXPopup(TBSubMenuItemYesBkg);
    TBSubmenuItemBRUSHSTYLEXXXPopup(TBSubmenuItemYesBkgBrushStyle);
    markFillSwitch();
    UpdateTransparenceState();
    FGraphiquesParentUpdate();
}

void TPopupTextObject::TBItemDegradesTexturesClick()
{
    if (!FTextObject)
        return;
    TTextObject &o = *FTextObject;
    TFillChoice choice;
    // The chooser works on this separate description, starting from the label's present fill. The
    // four settings below are copied by hand in addition to what ReadSharedFill takes over, and
    // the same four are written back after WriteSharedFill.
    ReadSharedFill(choice, o);
    choice.BrushStyle = o.MBkgStyle;
    choice.BrushColor = o.BkgColor;
    choice.PatternColor = o.BkgStyleColor;
    choice.PatternWidth = o.BkgStyleWidth;
    // When the chooser is cancelled the label keeps its fill, but the pictures, marks and
    // transparency state below are refreshed all the same.
    if (RunFillDialog(choice)) {
        WriteSharedFill(o, choice);
        o.SetMBkgStyle(choice.BrushStyle);
        o.SetBkgColor(choice.BrushColor);
        o.SetBkgStyleColor(choice.PatternColor);
        o.SetBkgStyleWidth(choice.PatternWidth);
    }
    // The pattern pictures are made again from the new fill before the two lists that show them
    // are prepared.
    MakeImageListBrushStyle(fillPreview());
    TBSubmenuItemBRUSHSTYLEXXXPopup(TBSubMenuItemYesBkg);
    TBSubmenuItemBRUSHSTYLEXXXPopup(TBSubmenuItemYesBkgBrushStyle);
    if (o.BBkgColor) {
        // The entry passed already agrees with BBkgColor, so the handler changes nothing in the
        // label and only marks the two entries. That is why the transparency state and the redraw
        // follow explicitly at the end.
        TBSubMenuItemYesNoBkgClick(TBSubMenuItemYesBkg);
        TBToolBarEpaisseursBeforePopup(TBSubMenuItemYesBkgStyleWidth, o.BkgStyleWidth);
    } else {
        TBSubMenuItemYesNoBkgClick(TBSubMenuItemNoBkg);
    }
    UpdateTransparenceState();
    FGraphiquesParentUpdate();
}

// ---------------------------------------------------------------- the switches

void TPopupTextObject::TBSubMenuItemYesNoBordureClick(QObject *sender)
{
    if (!FTextObject)
        return;
    TTextObject &o = *FTextObject;
    // Pointers are compared here, not names: the inner border menu, its colour and width submenus
    // and its menuAction all mean on. Any other sender except the "Pas de bordure" item changes
    // nothing.
    const bool yes = sender == TBSubMenuItemYesBordure || sender == subitemColor || sender == subitemThickness ||
                     (TBSubMenuItemYesBordure && sender == TBSubMenuItemYesBordure->menuAction());
    // The label is written and redrawn only when the switch really changes, so handlers can call
    // this after each choice without an extra redraw.
    if (yes && !o.BBorder) {
        o.SetBBorder(true);
        FGraphiquesParentUpdate();
    } else if (sender == TBSubMenuItemNoBordure && o.BBorder) {
        o.SetBBorder(false);
        FGraphiquesParentUpdate();
    }
    // Runs even when nothing changed, because Qt has already toggled the clicked entry. Clicking
    // "Bordure" while the border is on unchecks it; the label stays as it is and this call checks
    // it again.
    markBorderSwitch();
}

void TPopupTextObject::TBSubMenuItemYesNoBkgClick(QObject *sender)
{
    if (!FTextObject)
        return;
    TTextObject &o = *FTextObject;
    const bool yes = sender == TBSubMenuItemYesBkg || sender == TBSubmenuItemYesBkgBrushStyle ||
                     sender == TBSubMenuItemYesBkgColor || sender == TBSubMenuItemYesBkgBkgColor ||
                     sender == TBSubMenuItemYesBkgStyleWidth;
    // Something to fill with: a pattern, or a gradient, picture or texture.
    const bool fillable = (o.BkgStyle == bksColor && o.MBkgStyle != mbsClear) || o.BkgStyle > bksColor;
    // With bksColor and mbsClear there is nothing to draw, so the flag stays off and the last line
    // takes back the mark that the click has set.
    if (yes && fillable && !o.BBkgColor) {
        o.SetBBkgColor(true);
        // The transparency controls are updated at each change of the fill switch; the border
        // switch does not do this.
        UpdateTransparenceState();
        FGraphiquesParentUpdate();
    } else if (sender == TBSubMenuItemNoBkg && o.BBkgColor) {
        o.SetBBkgColor(false);
        UpdateTransparenceState();
        FGraphiquesParentUpdate();
    }
    markFillSwitch();
}

} // namespace jorvane
