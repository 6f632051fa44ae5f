// The axis-title and value-label panels of the 2D graph.
#include "graph2d/tools/axislabelpopups2d.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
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
#include "controls/widgets/storedtext.h"
#include "controls/widgets/updown.h"
#include "graph2d/window/companions2d.h"
#include "graphwidgets/tools/axispopup.h"
#include "graph2d/tools/labelsgraph2d.h"
#include "graph2d/tools/optiontools2d.h"
#include "graph2d/window/tfgraphiques.h"
#include "platform/fontlist.h"
#include "platform/qtcolor.h"

namespace jorvane {

namespace {

// The strip takes the top 14 pixels, so the controls start at y = 19. The rightmost arrows end at
// 107 + 15 = 122, which leaves 9 pixels to the panel's edge.
constexpr int PanelWidth = 131, PanelHeight = 113, StripHeight = 14;

// ---------------------------------------------------------------- pictures

QImage whitePicture(int side)
{
    // A new QImage holds undefined pixels, so the fill is required. The pixels are fully
    // transparent, not white, and the pictures therefore show the background they are laid on.
    QImage img(side, side, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    return img;
}

// A dotted arrow across an 11 x 11 picture pointing to a side (0 left, 1 right, 2 up, 3 down).
QPixmap arrowPicture(int direction)
{
    QImage img = whitePicture(11);
    QPainter p(&img);
    p.setPen(Qt::black);
    const bool horizontal = direction < 2;
    // Dots at 1, 3, 5, 7 and 9 along the middle line, since 5 is the centre of 0..10.
    for (int k = 1; k < 10; k += 2)
        p.drawPoint(horizontal ? QPoint(k, 5) : QPoint(5, k));
    // The head has its tip on the picture's edge and its base 4 pixels further in, 8 pixels
    // across. It is drawn after the dots and covers those at its end.
    QPolygon head;
    switch (direction) {
    case 0: head << QPoint(0, 5) << QPoint(4, 1) << QPoint(4, 9); break;
    case 1: head << QPoint(10, 5) << QPoint(6, 1) << QPoint(6, 9); break;
    case 2: head << QPoint(5, 0) << QPoint(1, 4) << QPoint(9, 4); break;
    default: head << QPoint(5, 10) << QPoint(1, 6) << QPoint(9, 6); break;
    }
    p.setBrush(Qt::black);
    p.drawPolygon(head);
    // Painting has to finish before the image is turned into a pixmap.
    p.end();
    return QPixmap::fromImage(img);
}

// A capital A with a small arrow up and down beside it, 13 x 13.
QPixmap charSizePicture()
{
    QImage img = whitePicture(13);
    QPainter p(&img);
    p.setPen(Qt::black);
    // These three strokes form the letter; the five after them are the vertical shaft at x = 10
    // and its two heads.
    p.drawLine(1, 12, 4, 1);
    p.drawLine(4, 1, 7, 12);
    p.drawLine(2, 8, 6, 8);
    p.drawLine(10, 1, 10, 11);
    p.drawLine(8, 3, 10, 1);
    p.drawLine(12, 3, 10, 1);
    p.drawLine(8, 9, 10, 11);
    p.drawLine(12, 9, 10, 11);
    p.end();
    return QPixmap::fromImage(img);
}

// The four-way arrow of the title strip, 10 x 10.
QPixmap crossPicture()
{
    QImage img = whitePicture(10);
    QPainter p(&img);
    p.setPen(Qt::white);
    p.drawLine(1, 4, 8, 4);
    p.drawLine(4, 1, 4, 8);
    p.drawLine(0, 4, 2, 2);
    p.drawLine(0, 4, 2, 6);
    p.drawLine(9, 4, 7, 2);
    p.drawLine(9, 4, 7, 6);
    p.drawLine(4, 0, 2, 2);
    p.drawLine(4, 0, 6, 2);
    p.drawLine(4, 9, 2, 7);
    p.drawLine(4, 9, 6, 7);
    p.end();
    return QPixmap::fromImage(img);
}

// Font names as the labels window lists them: the kind's picture, then the name; 15 high.
class FontItemDelegate final : public QStyledItemDelegate {
public:
    // The combo is also the delegate's parent. setItemDelegate takes no ownership, so this is what
    // frees the delegate, and combo_ stays valid as long as the delegate lives.
    FontItemDelegate(QComboBox *combo) : QStyledItemDelegate(combo), combo_(combo) {}
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The row is painted entirely here, without the base class, so only the selected state
        // changes its look.
        const QRect r = option.rect;
        const bool selected = option.state & QStyle::State_Selected;
        painter->fillRect(r, option.palette.brush(selected ? QPalette::Highlight : QPalette::Base));
        painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->setFont(combo_->font());
        const QFontMetrics fm(combo_->font());
        // drawText places the baseline at the given y, so adding the ascent puts the top of the
        // text 1 pixel below the top of the row. The 17 on the left is 1 pixel of margin, 14 of
        // picture and 2 of gap.
        painter->drawText(r.left() + 17, r.top() + 1 + fm.ascent(), index.data(Qt::DisplayRole).toString());
        const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
        // A font without a picture leaves the column blank, and its name still lines up with the
        // others.
        if (!icon.isNull())
            painter->drawPixmap(QRect(r.left() + 1, r.top() + 2, 14, 12), icon.pixmap(14, 12));
    }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The width grows by the same 17 pixels that paint() reserves for the picture; a change to
        // one needs the other. The picture ends at 2 + 12 = 14, inside the fixed height of 15.
        return QSize(QStyledItemDelegate::sizeHint(option, index).width() + 17, 15);
    }

private:
    QComboBox *combo_;
};

QLineEdit *integerEdit(QWidget *parent, const QString &name, int x, int y)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setGeometry(x, y, 25, 17);
    return edit;
}

TUpDown *upDown(QLineEdit *edit, int min, int max, const QString &name, int x, int y)
{
    // The arrows are made children of the edit's own parent, so x and y are in the same
    // coordinates as the edit's.
    auto *u = new TUpDown(edit, min, max, edit->parentWidget());
    u->setObjectName(name);
    u->setGeometry(x, y, 15, 17);
    return u;
}

QLabel *popupPicture(QWidget *parent, const QString &name, int x, int y, int side)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setGeometry(x, y, side, side);
    return label;
}

// The window's labels tool windows read the graph again (those that exist).
void reloadLabelsWindows()
{
    // Either window can be absent, hence the null test. The clone is included because its labels
    // window may be open as well.
    for (TFGraphiques *w : {FGraphiques(), FGraphiquesClone()})
        if (w)
            if (TFLabelsGraph *labels = LabelsToolWindow(*w, false))
                labels->UpdateAllComponent(false);
}

void refreshColorsWindows()
{
    // Visits the main window and the clone like reloadLabelsWindows, for the colour windows.
    for (TFGraphiques *w : {FGraphiques(), FGraphiquesClone()})
        if (w)
            w->RefreshColorsToolWindow();
}

} // namespace

// ---------------------------------------------------------------- the shared panel

TAxisLabelPopupBase::TAxisLabelPopupBase(QWidget *owner, TPopupWindowStyle style)
    : TAxisPopupPanel(owner, QSize(PanelWidth, PanelHeight), StripHeight, crossPicture()),
      Graph(qobject_cast<TFGraphiques *>(owner)), PopupStyle(style)
{
    // Keeps the transparent pixels of the cross picture from being filled with a background of
    // their own.
    MovingImage->setAttribute(Qt::WA_TranslucentBackground);
}

TAxisLabelPopupBase::~TAxisLabelPopupBase() = default;

// Called by the constructors of the derived panels once they have made their own top control. It
// creates what both panels share; nothing is read from the graph until RefreshFromGraph.
void TAxisLabelPopupBase::buildControls(QWidget *ownTop)
{
    if (ownTop)
        ownTop->raise();
    // Each edit is 25 wide and its arrows start where it ends: 20 + 25 = 45 for the size, 82 + 25
    // = 107 for the offsets. Moving an edit means moving its arrows too.
    sizeEdit_ = integerEdit(BackPanel, QStringLiteral("SizeEdit"), 20, 39);
    dxEdit_ = integerEdit(BackPanel, QStringLiteral("DXEdit"), 82, 39);
    dyEdit_ = integerEdit(BackPanel, QStringLiteral("DYEdit"), 82, 19);
    // A size starts at 1, while the offsets may be negative, as they move the label either way.
    sizeUpDown_ = upDown(sizeEdit_, 1, 1000, QStringLiteral("SizeUpDown"), 45, 39);
    dxUpDown_ = upDown(dxEdit_, -32000, 32000, QStringLiteral("DXUpDown"), 107, 39);
    dyUpDown_ = upDown(dyEdit_, -32000, 32000, QStringLiteral("DYUpDown"), 107, 19);
    // The event filter handles keys and textChanged handles values. textChanged also fires on
    // setText, which is why EditOnChange tests EditsArmed.
    for (QLineEdit *edit : {sizeEdit_, dxEdit_, dyEdit_}) {
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::textChanged, this, [this, edit] { EditOnChange(edit); });
    }

    ImageDY = popupPicture(BackPanel, QStringLiteral("ImageDY"), 66, 21, 11);
    ImageCharSize = popupPicture(BackPanel, QStringLiteral("ImageCharSize"), 4, 41, 13);
    ImageDX = popupPicture(BackPanel, QStringLiteral("ImageDX"), 68, 41, 11);
    // Only this picture is the same for both axes. The two arrows depend on the axis and are set
    // in RefreshOwnControls.
    ImageCharSize->setPixmap(charSizePicture());

    ComboBoxFontNames = MakeAxisPopupFontCombo(BackPanel);
    ComboBoxFontNames->setItemDelegate(new FontItemDelegate(ComboBoxFontNames));
    {
        // Styles that draw the closed combo with the Button role then give it the same background
        // as the edits.
        QPalette pal = ComboBoxFontNames->palette();
        pal.setColor(QPalette::Button, pal.color(QPalette::Base));
        ComboBoxFontNames->setPalette(pal);
    }
    // The index also changes while the list is being filled, so the handler relies on FontsArmed
    // to tell a user's choice from a refresh.
    connect(ComboBoxFontNames, &QComboBox::currentIndexChanged, this, [this] { ComboBoxFontNamesChange(); });

    TBToolBarFont = MakeAxisPopupFontBar(BackPanel, QPoint(29, 61), TBItemGras, TBItemItalique);
    // triggered comes from the user's action and not from setChecked, so UpDateAllEdit can set
    // both buttons without writing to the graph and no flag is needed here.
    for (QAction *a : {TBItemGras, TBItemItalique})
        connect(a, &QAction::triggered, this, [this, a] { TBItemGrasClick(a); });
    TBToolBarFont->adjustSize();

    // The bar stays empty until MakeColorToolbar puts its button in on the first refresh.
    colorToolbar_ = new QToolBar(BackPanel);
    colorToolbar_->setObjectName(QStringLiteral("ColorToolbar"));
    colorToolbar_->move(2, 61);
}

TGraphState2D *TAxisLabelPopupBase::state() const
{
    // Graph comes from a qobject_cast of the owner, so it is null for an owner of another type.
    // Callers have to test the result.
    return Graph ? &Graph->Core.Graph : nullptr;
}

TAxisLabelPopupBase::TParam TAxisLabelPopupBase::paramOf(const QLineEdit *edit) const
{
    // Compares pointers with the two offset edits; whatever else is passed counts as the size.
    if (edit == dxEdit_)
        return ParamDX;
    if (edit == dyEdit_)
        return ParamDY;
    return ParamSize;
}

// ---------------------------------------------------------------- filling

void TAxisLabelPopupBase::Popup(QPoint p)
{
    // The graph may have changed since the panel was made, so the controls are filled again before
    // each showing.
    RefreshFromGraph();
    TPopupWindow::Popup(p);
}

// Loads the whole panel from the graph. The order matters: fonts first, then the colour button,
// then the derived panel's own controls, and the edits last.
void TAxisLabelPopupBase::RefreshFromGraph()
{
    // Filling the combo changes its current index. Without this flag the handler would write a
    // font back to the graph and redraw it during the refresh.
    FontsArmed = false;
    if (Graph) {
        // Without the calculator commands the fonts are still listed, but with an empty list of
        // kind pictures.
        ICalculatorCommands *c = calculatorCommands();
        FillFontNameCombo(ComboBoxFontNames, FontName(), c ? c->FontKindImages() : QList<QPixmap>());
    }
    FontsArmed = true;
    // The button has to exist before RefreshOwnControls, because the value-label panel enables or
    // disables it there.
    MakeColorToolbar();
    if (Graph) {
        RefreshOwnControls();
        TBItemGras->setToolTip(QStringLiteral("Texte en gras"));
        TBItemItalique->setToolTip(QStringLiteral("Texte en italique"));
    }
    // setText fires textChanged for each edit. Disarmed, the handlers do not write values back to
    // the graph while the edits are only partly filled.
    EditsArmed = false;
    UpDateAllEdit(nullptr);
    EditsArmed = true;
}

// Shows the graph's values in the edits, arrows and style buttons. The edit given as except keeps
// its text, so one that is being typed in can be spared; nullptr fills them all.
void TAxisLabelPopupBase::UpDateAllEdit(QLineEdit *except)
{
    if (!Graph)
        return;
    UpdateOwnEdits(except);
    const std::pair<QLineEdit *, TParam> edits[] = {{dxEdit_, ParamDX}, {dyEdit_, ParamDY}, {sizeEdit_, ParamSize}};
    for (const auto &[edit, which] : edits)
        if (edit != except)
            edit->setText(FormatInteger(ParamValue(which)));
    // The arrows step from what the edits show; a value beyond their range stays as it is.
    for (const auto &[updown, edit] : {std::pair{sizeUpDown_, sizeEdit_}, std::pair{dxUpDown_, dxEdit_},
                                       std::pair{dyUpDown_, dyEdit_}})
        updown->SetPosition(edit->text().toInt(), false);
    // Bit 0 is bold and bit 1 is italic: a style of 3 checks both buttons, 2 only the italic one.
    const uint8_t style = StyleValue();
    TBItemGras->setChecked(style & 1);
    TBItemItalique->setChecked(style & 2);
}

// Builds the colour button on the first call only. Later calls just renew its hint and the colour
// it shows.
void TAxisLabelPopupBase::MakeColorToolbar()
{
    if (!colorButton_) {
        // The object name tells the two panels apart. The derived constructors set it, so this
        // cannot run from the base constructor.
        const QString name = objectName() == QLatin1String("TPopupAxeXY") ? QStringLiteral("TBSubmenuItemAxeXYColor")
                                                                          : QStringLiteral("TBSubmenuItemLabelAxeXYColor");
        if (Graph) {
            menus_ = LabelsMenusOf(*Graph, this, false);
            // The colour is read back from the graph when the callback runs, and the derived panel
            // does its own follow-up after the redraw.
            menus_->OnChanged = [this] {
                FGraphiquesParentUpdate();
                AfterColourPick(ColourValue());
            };
            // The colour is passed as a pair of functions rather than as a value, so the button
            // reads and writes the axis's field at the moment it is used.
            colorButton_ = menus_->MakeColorButton(
                colorToolbar_, name, ColourHint(), [this] { return ColourValue(); },
                [this](TColor c) { SetColour(c); });
        } else {
            // Without a graph there is no colour to edit, so a plain button with no menus takes
            // its place.
            colorButton_ = new TColorMenuButton(name, colorToolbar_);
        }
        colorToolbar_->addWidget(colorButton_);
        colorToolbar_->adjustSize();
    }
    colorButton_->setToolTip(ColourHint());
    colorToolbar_->setVisible(true);
    colorToolbar_->setEnabled(true);
    // The button shows the present colour at once.
    TBSubmenuItemCOLXXXPopup();
}

void TAxisLabelPopupBase::TBSubmenuItemCOLXXXPopup()
{
    // menus_ is set only when there is a graph, so a panel without one leaves the button as it is.
    if (Graph && menus_ && colorButton_)
        menus_->TBToolBarColorsBeforePopup(colorButton_, ColourValue());
}

// ---------------------------------------------------------------- edits

bool TAxisLabelPopupBase::EditOnKeyPress(QLineEdit *edit, QChar key)
{
    return AxisPopupKeyAllowed(edit, key);
}

void TAxisLabelPopupBase::EditOnChange(QLineEdit *edit)
{
    // isVisibleTo asks whether the edit would show if the panel did, so a panel not yet on screen
    // does not block the change, but an edit hidden inside it does.
    if (!EditsArmed || !edit || !edit->isVisibleTo(this) || !state())
        return;
    const TParam which = paramOf(edit);
    const int32_t current = ParamValue(which);
    // The graph's present value and the panel's value for an empty text both go in, and the fifth
    // argument is true for the size alone, the one parameter that cannot go below 1 with its
    // arrows.
    const int32_t value = AxisPopupEditValue(edit, current, EmptyValue(which), which == ParamSize, EditsArmed);
    // A text that gives the value already held writes nothing and causes no redraw.
    if (value != current) {
        SetParam(which, value);
        FGraphiquesParentUpdate();
    }
    edit->update();
}

void TAxisLabelPopupBase::FGraphiquesParentUpdate()
{
    if (!Graph)
        return;
    // The common end of every change made in the panel: the graph is redrawn, then the labels
    // windows reread it so that they show the same values as the panel.
    Graph->RedrawObjects();
    reloadLabelsWindows();
}

// ---------------------------------------------------------------- font and style

void TAxisLabelPopupBase::ComboBoxFontNamesChange()
{
    // Ignores the index changes made by RefreshFromGraph while it fills the list.
    if (!FontsArmed)
        return;
    if (Graph) {
        const QString name = ComboBoxFontNames->currentText();
        // The name and its charset are stored together, so the charset is looked up for the newly
        // chosen font and not kept from the previous one.
        SetFont(name, uint8_t(SystemFontList().GetFontCharset(name)));
    }
    FGraphiquesParentUpdate();
}

void TAxisLabelPopupBase::TBItemGrasClick(QAction *sender)
{
    if (!sender)
        return;
    // The action has already toggled when triggered arrives, so isChecked gives the new state. The
    // bits are those UpDateAllEdit tests: 1 for bold, 2 for italic.
    if (Graph)
        SetStyle(AxisPopupStyleWith(StyleValue(), sender == TBItemItalique ? 2 : 1, sender->isChecked()));
    FGraphiquesParentUpdate();
}

bool TAxisLabelPopupBase::eventFilter(QObject *watched, QEvent *event)
{
    bool handled = false;
    // Two answers come back: handled says whether the event concerned one of these edits, and the
    // result says whether to swallow it. The pairs tell which arrows belong to which edit.
    const bool eaten = AxisPopupEditKey(
        watched, event, {{sizeEdit_, sizeUpDown_}, {dxEdit_, dxUpDown_}, {dyEdit_, dyUpDown_}}, handled);
    if (handled)
        return eaten;
    // Events from other objects go on to the base panel, which needs them for its own filtering.
    return TAxisPopupPanel::eventFilter(watched, event);
}

// ---------------------------------------------------------------- axis title

TPopupLabelAxeXY::TPopupLabelAxeXY(QWidget *owner, TPopupWindowStyle style) : TAxisLabelPopupBase(owner, style)
{
    // MakeColorToolbar chooses the colour button's name from this one, so it has to be set before
    // the first refresh.
    setObjectName(QStringLiteral("TPopupLabelAxeXY"));
    EditLabelAxeXYValue = new QLineEdit(BackPanel);
    EditLabelAxeXYValue->setObjectName(QStringLiteral("EditLabelAxeXYValue"));
    EditLabelAxeXYValue->setGeometry(2, 19, 57, 17);
    EditLabelAxeXYValue->installEventFilter(this);
    KeepStoredText(EditLabelAxeXYValue, Char100MaxChars);
    // The title is written to the graph at each change of the text, without waiting for Enter.
    connect(EditLabelAxeXYValue, &QLineEdit::textChanged, this, [this] { EditValueChange(); });
    buildControls(EditLabelAxeXYValue);
    // These are second pointers to the widgets made by buildControls, not new ones. The shared
    // code goes on using sizeEdit_ and the others, so neither set may be redirected alone.
    EditLabelAxeXYSize = sizeEdit_;
    EditLabelAxeXYDX = dxEdit_;
    EditLabelAxeXYDY = dyEdit_;
    UpDownLabelAxeXYSize = sizeUpDown_;
    UpDownLabelAxeXYDX = dxUpDown_;
    UpDownLabelAxeXYDY = dyUpDown_;
    // The specific names replace the generic ones given in buildControls, so a lookup by object
    // name has to use these.
    EditLabelAxeXYSize->setObjectName(QStringLiteral("EditLabelAxeXYSize"));
    EditLabelAxeXYDX->setObjectName(QStringLiteral("EditLabelAxeXYDX"));
    EditLabelAxeXYDY->setObjectName(QStringLiteral("EditLabelAxeXYDY"));
    UpDownLabelAxeXYSize->setObjectName(QStringLiteral("UpDownLabelAxeXYSize"));
    UpDownLabelAxeXYDX->setObjectName(QStringLiteral("UpDownLabelAxeXYDX"));
    UpDownLabelAxeXYDY->setObjectName(QStringLiteral("UpDownLabelAxeXYDY"));
    TBToolBarLabelAxeXYColor = colorToolbar_;
    TBToolBarLabelAxeXYColor->setObjectName(QStringLiteral("TBToolBarLabelAxeXYColor"));
}

int32_t TPopupLabelAxeXY::ParamValue(TParam which) const
{
    const TGraphState2D *g = state();
    if (!g)
        return 0;
    // The style picks the axis here and in the accessors below: a value other than pwsLabelAxeX
    // means the y axis.
    const bool x = PopupStyle == pwsLabelAxeX;
    switch (which) {
    case ParamSize: return x ? g->LabelAxeXSize : g->LabelAxeYSize;
    case ParamDX: return x ? g->LabelAxeXDX : g->LabelAxeYDX;
    case ParamDY: return x ? g->LabelAxeXDY : g->LabelAxeYDY;
    }
    return 0;
}

void TPopupLabelAxeXY::SetParam(TParam which, int32_t value)
{
    TGraphState2D *g = state();
    if (!g)
        return;
    const bool x = PopupStyle == pwsLabelAxeX;
    switch (which) {
    // The setters are used rather than the fields; the redraw is left to the caller, as
    // EditOnChange does it after this returns.
    case ParamSize: x ? g->SetLabelAxeXSize(value) : g->SetLabelAxeYSize(value); break;
    case ParamDX: x ? g->SetLabelAxeXDX(value) : g->SetLabelAxeYDX(value); break;
    case ParamDY: x ? g->SetLabelAxeXDY(value) : g->SetLabelAxeYDY(value); break;
    }
}

TColor TPopupLabelAxeXY::ColourValue() const
{
    const TGraphState2D *g = state();
    // Black stands in when there is no graph.
    return !g ? TColor(0) : PopupStyle == pwsLabelAxeX ? g->LabelAxeXColor : g->LabelAxeYColor;
}

void TPopupLabelAxeXY::SetColour(TColor value)
{
    if (TGraphState2D *g = state())
        PopupStyle == pwsLabelAxeX ? g->SetLabelAxeXColor(value) : g->SetLabelAxeYColor(value);
}

uint8_t TPopupLabelAxeXY::StyleValue() const
{
    const TGraphState2D *g = state();
    return !g ? uint8_t(0) : PopupStyle == pwsLabelAxeX ? g->LabelAxeXPolStyle : g->LabelAxeYPolStyle;
}

void TPopupLabelAxeXY::SetStyle(uint8_t value)
{
    if (TGraphState2D *g = state())
        PopupStyle == pwsLabelAxeX ? g->SetLabelAxeXPolStyle(value) : g->SetLabelAxeYPolStyle(value);
}

QString TPopupLabelAxeXY::FontName() const
{
    const TGraphState2D *g = state();
    return !g ? QString() : PopupStyle == pwsLabelAxeX ? g->PolNameGraphAxeXLabel : g->PolNameGraphAxeYLabel;
}

void TPopupLabelAxeXY::SetFont(const QString &name, uint8_t charset)
{
    TGraphState2D *g = state();
    if (!g)
        return;
    if (PopupStyle == pwsLabelAxeX) {
        g->SetPolNameGraphAxeXLabel(name);
        // The charset is a plain field written next to the name's setter. Both have to change
        // together.
        g->CharsetGraphAxeXLabel = charset;
    } else {
        g->SetPolNameGraphAxeYLabel(name);
        g->CharsetGraphAxeYLabel = charset;
    }
    // The title's edit is drawn in the font it describes, so it follows the choice at once.
    showTitleFont();
}

void TPopupLabelAxeXY::showTitleFont()
{
    // Only the family is replaced. The edit keeps its own character size, as its height is fixed
    // at 17 pixels whatever the size of the title on the graph.
    QFont f = EditLabelAxeXYValue->font();
    f.setFamily(FontName());
    EditLabelAxeXYValue->setFont(f);
}

QString TPopupLabelAxeXY::ColourHint() const
{
    return PopupStyle == pwsLabelAxeX ? QStringLiteral("Définir la couleur de l'étiquette de l'axe des abscisses")
                                      : QStringLiteral("Définir la couleur de l'étiquette de l'axe des ordonnées");
}

void TPopupLabelAxeXY::AfterColourPick(TColor)
{
    // The colour itself is not needed: the windows reread it from the graph. Unlike the
    // value-label panel, this one does not add it to the colours container.
    refreshColorsWindows();
}

void TPopupLabelAxeXY::RefreshOwnControls()
{
    const bool x = PopupStyle == pwsLabelAxeX;
    showTitleFont();
    // The arrows differ by axis: left and up for the x title, right and down for the y title.
    ImageDX->setPixmap(arrowPicture(x ? 0 : 1));
    ImageDY->setPixmap(arrowPicture(x ? 2 : 3));
    if (x) {
        ImageDX->setToolTip(QStringLiteral("Position suivant x de l'étiquette de l'axe des abscisses (pixels)"));
        ImageDY->setToolTip(QStringLiteral("Position suivant y de l'étiquette de l'axe des abscisses (pixels)"));
        ImageCharSize->setToolTip(QStringLiteral("Taille de police de l'étiquette de l'axe des abscisses"));
    } else {
        ImageDX->setToolTip(QStringLiteral("Position suivant x de l'étiquette de l'axe des ordonnées (pixels)"));
        ImageDY->setToolTip(QStringLiteral("Position suivant y de l'étiquette de l'axe des ordonnées (pixels)"));
        ImageCharSize->setToolTip(QStringLiteral("Taille de police de l'étiquette de l'axe des ordonnées"));
    }
}

void TPopupLabelAxeXY::UpdateOwnEdits(QLineEdit *except)
{
    // The title's edit is left alone when it is the one being typed in, since setText would move
    // its cursor.
    if (except == EditLabelAxeXYValue || !state())
        return;
    const TGraphState2D &g = *state();
    EditLabelAxeXYValue->setText(PopupStyle == pwsLabelAxeX ? g.LabelAxeXValue : g.LabelAxeYValue);
}

void TPopupLabelAxeXY::EditValueChange()
{
    // Skips the setText made by UpdateOwnEdits during a refresh.
    if (!EditsArmed)
        return;
    EditLabelAxeXYValueExit();
}

// Writes the title and redraws. It serves typing, Enter and loss of focus alike, and does not
// compare with the old title, so leaving the edit redraws even when nothing changed.
void TPopupLabelAxeXY::EditLabelAxeXYValueExit()
{
    if (TGraphState2D *g = state()) {
        const QString text = EditLabelAxeXYValue->text();
        PopupStyle == pwsLabelAxeX ? g->SetLabelAxeXValue(text) : g->SetLabelAxeYValue(text);
    }
    FGraphiquesParentUpdate();
}

bool TPopupLabelAxeXY::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == EditLabelAxeXYValue) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                EditLabelAxeXYValueExit();
                // Enter is swallowed once the title is applied, so neither the edit nor the panel
                // acts on it again.
                return true;
            }
        } else if (event->type() == QEvent::FocusOut && EditsArmed) {
            // The test of EditsArmed keeps a focus change during a refresh from writing a text
            // that is not filled in yet.
            EditLabelAxeXYValueExit();
        }
        // The edit still gets its other keys and its focus events, which it needs to work. They do
        // not reach the shared filter, which deals with the integer edits.
        return false;
    }
    return TAxisLabelPopupBase::eventFilter(watched, event);
}

// ---------------------------------------------------------------- value labels

TPopupAxeXY::TPopupAxeXY(QWidget *owner, TPopupWindowStyle style) : TAxisLabelPopupBase(owner, style)
{
    setObjectName(QStringLiteral("TPopupAxeXY"));
    CheckBoxBLabelValues = new QCheckBox(BackPanel);
    CheckBoxBLabelValues->setObjectName(QStringLiteral("CheckBoxBLabelValues"));
    CheckBoxBLabelValues->setGeometry(2, 19, 61, 13);
    // Set before the connection below, so it does not reach the handler.
    CheckBoxBLabelValues->setChecked(false);
    // toggled also fires when the code changes the box, so the handler tests EditsArmed.
    connect(CheckBoxBLabelValues, &QCheckBox::toggled, this, [this] { CheckBoxBLabelClick(); });
    buildControls(CheckBoxBLabelValues);
    // As in the title panel, these are further names for the shared widgets.
    EditLabelValXYSize = sizeEdit_;
    EditDXLabelXY = dxEdit_;
    EditDYLabelXY = dyEdit_;
    UpDownLabelValXYSize = sizeUpDown_;
    UpDownDXLabelXY = dxUpDown_;
    UpDownDYLabelXY = dyUpDown_;
    EditLabelValXYSize->setObjectName(QStringLiteral("EditLabelValXYSize"));
    EditDXLabelXY->setObjectName(QStringLiteral("EditDXLabelXY"));
    EditDYLabelXY->setObjectName(QStringLiteral("EditDYLabelXY"));
    UpDownLabelValXYSize->setObjectName(QStringLiteral("UpDownLabelValXYSize"));
    UpDownDXLabelXY->setObjectName(QStringLiteral("UpDownDXLabelXY"));
    UpDownDYLabelXY->setObjectName(QStringLiteral("UpDownDYLabelXY"));
    TBToolBarAxeXYColor = colorToolbar_;
    TBToolBarAxeXYColor->setObjectName(QStringLiteral("TBToolBarAxeXYColor"));
}

int32_t TPopupAxeXY::ParamValue(TParam which) const
{
    const TGraphState2D *g = state();
    if (!g)
        return 0;
    // The same choice of axis as in the title panel, but on the fields of the graduation labels.
    const bool x = PopupStyle == pwsLabelAxeX;
    switch (which) {
    case ParamSize: return x ? g->LabelValXSize : g->LabelValYSize;
    case ParamDX: return x ? g->DXLabelX : g->DXLabelY;
    case ParamDY: return x ? g->DYLabelX : g->DYLabelY;
    }
    return 0;
}

void TPopupAxeXY::SetParam(TParam which, int32_t value)
{
    TGraphState2D *g = state();
    if (!g)
        return;
    const bool x = PopupStyle == pwsLabelAxeX;
    switch (which) {
    case ParamSize: x ? g->SetLabelValXSize(value) : g->SetLabelValYSize(value); break;
    case ParamDX: x ? g->SetDXLabelX(value) : g->SetDXLabelY(value); break;
    case ParamDY: x ? g->SetDYLabelX(value) : g->SetDYLabelY(value); break;
    }
}

TColor TPopupAxeXY::ColourValue() const
{
    const TGraphState2D *g = state();
    return !g ? TColor(0) : PopupStyle == pwsLabelAxeX ? g->LabelValXColor : g->LabelValYColor;
}

void TPopupAxeXY::SetColour(TColor value)
{
    if (TGraphState2D *g = state())
        PopupStyle == pwsLabelAxeX ? g->SetLabelValXColor(value) : g->SetLabelValYColor(value);
}

uint8_t TPopupAxeXY::StyleValue() const
{
    const TGraphState2D *g = state();
    return !g ? uint8_t(0) : PopupStyle == pwsLabelAxeX ? g->LabelValXPolStyle : g->LabelValYPolStyle;
}

void TPopupAxeXY::SetStyle(uint8_t value)
{
    if (TGraphState2D *g = state())
        PopupStyle == pwsLabelAxeX ? g->SetLabelValXPolStyle(value) : g->SetLabelValYPolStyle(value);
}

QString TPopupAxeXY::FontName() const
{
    const TGraphState2D *g = state();
    return !g ? QString() : PopupStyle == pwsLabelAxeX ? g->PolNameGraphAxeX : g->PolNameGraphAxeY;
}

void TPopupAxeXY::SetFont(const QString &name, uint8_t charset)
{
    TGraphState2D *g = state();
    if (!g)
        return;
    if (PopupStyle == pwsLabelAxeX) {
        g->SetPolNameGraphAxeX(name);
        // Written with the name, as the two describe one font. There is no edit here to show in
        // the new font, so nothing else follows.
        g->CharsetGraphAxeX = charset;
    } else {
        g->SetPolNameGraphAxeY(name);
        g->CharsetGraphAxeY = charset;
    }
}

QString TPopupAxeXY::ColourHint() const
{
    // Without a graph the hint names no axis.
    if (!Graph)
        return QStringLiteral("Définir la couleur des étiquettes des graduations");
    return PopupStyle == pwsLabelAxeX
               ? QStringLiteral("Définir la couleur des étiquettes des graduations de l'axe des abscisses")
               : QStringLiteral("Définir la couleur des étiquettes des graduations de l'axe des ordonnées");
}

void TPopupAxeXY::AfterColourPick(TColor c)
{
    // The colour is added first, so that the toolbars updated next already find it in the
    // container.
    ColorsContainer().AddColor(c);
    UpdateAllToolBarColors();
    refreshColorsWindows();
}

void TPopupAxeXY::RefreshOwnControls()
{
    // The state is used without a test: RefreshFromGraph calls this only when there is a graph,
    // and any new caller has to ensure the same.
    const TGraphState2D &g = *state();
    const bool x = PopupStyle == pwsLabelAxeX;
    // EditsArmed is still false: the box's handler writes nothing yet.
    CheckBoxBLabelValues->setChecked(x ? g.BLabelXValues : g.BLabelYValues);
    CheckBoxBLabelValues->setText(x ? QStringLiteral("Axe X ?") : QStringLiteral("Axe Y ?"));
    // The x labels get a right arrow and the y labels a left one; the vertical arrow points down
    // for both.
    ImageDX->setPixmap(arrowPicture(x ? 1 : 0));
    ImageDY->setPixmap(arrowPicture(3));
    if (x) {
        CheckBoxBLabelValues->setToolTip(QStringLiteral("Etiquettes des graduations de l'axe des abscisses"));
        ImageDX->setToolTip(
            QStringLiteral("Position suivant x des étiquettes des graduations de l'axe des abscisses (pixels)"));
        ImageDY->setToolTip(
            QStringLiteral("Position suivant y des étiquettes des graduations de l'axe des abscisses (pixels)"));
        ImageCharSize->setToolTip(QStringLiteral("Taille de police des étiquettes des graduations de l'axe des abscisses"));
    } else {
        CheckBoxBLabelValues->setToolTip(QStringLiteral("Etiquettes des graduations de l'axe des ordonnées"));
        ImageDX->setToolTip(
            QStringLiteral("Position suivant x des étiquettes des graduations de l'axe des ordonnées (pixels)"));
        ImageDY->setToolTip(
            QStringLiteral("Position suivant y des étiquettes des graduations de l'axe des ordonnées (pixels)"));
        ImageCharSize->setToolTip(
            QStringLiteral("Taille de police de des étiquettes des graduations de l'axe des ordonnées"));
    }
    // Called directly because toggled does not fire when the box already had the right value, and
    // the controls must match the box in that case too.
    enableControls();
}

// Greys out the settings of labels that are not shown. The box itself is not in the list, so it
// can always be ticked again.
void TPopupAxeXY::enableControls()
{
    const bool on = CheckBoxBLabelValues->isChecked();
    // The casts give the list a single element type. The null test covers the colour button, which
    // does not exist before the first refresh.
    for (QWidget *w : {static_cast<QWidget *>(colorToolbar_), static_cast<QWidget *>(colorButton_),
                       static_cast<QWidget *>(sizeEdit_), static_cast<QWidget *>(sizeUpDown_),
                       static_cast<QWidget *>(dxEdit_), static_cast<QWidget *>(dxUpDown_),
                       static_cast<QWidget *>(dyEdit_), static_cast<QWidget *>(dyUpDown_),
                       static_cast<QWidget *>(ComboBoxFontNames)})
        if (w)
            w->setEnabled(on);
    // The two actions are not widgets, so they are handled outside the list.
    TBItemGras->setEnabled(on);
    TBItemItalique->setEnabled(on);
}

void TPopupAxeXY::CheckBoxBLabelClick()
{
    if (!EditsArmed)
        return;
    if (TGraphState2D *g = state())
        PopupStyle == pwsLabelAxeX ? g->SetBLabelXValues(CheckBoxBLabelValues->isChecked())
                                   : g->SetBLabelYValues(CheckBoxBLabelValues->isChecked());
    // The controls follow the box even without a graph; the update after it then does nothing.
    enableControls();
    FGraphiquesParentUpdate();
}

// ---------------------------------------------------------------- maker

namespace {

// The panel as the graph's element pick holds it: shown once, freed by its own close-up or
// with the handle when it never ran.
class TAxisLabelPopupHandle final : public IGraphAxisPopup {
public:
    // Takes ownership of the panel. The QPointer turns null if the panel is destroyed elsewhere
    // first.
    explicit TAxisLabelPopupHandle(TAxisLabelPopupBase *popup) : popup_(popup) {}
    // Deletes a panel that is still alive; after its own close-up the pointer is null and the
    // delete does nothing.
    ~TAxisLabelPopupHandle() override { delete popup_.data(); }
    void Popup(QPoint screenPoint) override
    {
        // Once the panel has freed itself, a further call is ignored.
        if (popup_)
            popup_->Popup(screenPoint);
    }

private:
    QPointer<TAxisLabelPopupBase> popup_;
};

} // namespace

// Makes the panel for the picked element of the graph. The caller owns the handle and has to keep
// it while the panel may still be shown, because destroying it destroys the panel.
std::unique_ptr<IGraphAxisPopup> MakeAxisLabelPopup(TFGraphiques &owner, TGraphAxisPopupKind kind, int style)
{
    // Only pwsLabelAxeY gives the y axis; another number falls back to x, so the panels see just
    // these two styles.
    const TPopupWindowStyle s = style == pwsLabelAxeY ? pwsLabelAxeY : pwsLabelAxeX;
    TAxisLabelPopupBase *popup = nullptr;
    if (kind == TGraphAxisPopupKind::AxisTitle)
        popup = new TPopupLabelAxeXY(&owner, s);
    else if (kind == TGraphAxisPopupKind::AxisValues)
        popup = new TPopupAxeXY(&owner, s);
    // A kind other than the axis title and the axis values has no panel here, and the caller gets
    // a null pointer.
    if (!popup)
        return nullptr;
    return std::make_unique<TAxisLabelPopupHandle>(popup);
}

} // namespace jorvane
