// The text label's editor panel: its controls, its preparation from the label, the memo and
// the numeric edits, the font, style and alignment, the position labels, the drag and resize
// of the panel, and the redraw and apply of the label. The drawing menu is in
// textpanelmenu.cpp.
#include "graphwidgets/panels/textpanel.h"

#include <QAction>
#include <QComboBox>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "common/program/dialogs.h"
#include "common/text/numberformat.h"
#include "common/program/options.h"
#include "common/maths/rounding.h"
#include "common/text/fontstyles.h"
#include "controls/colors/gradientshape.h"
#include "controls/widgets/updown.h"
#include "drawing/objects/drawinghost.h"
#include "platform/fontlist.h"
#include "platform/qtcolor.h"
#include "values/numbertext.h"

namespace jorvane {

// ---------------------------------------------------------------- the pen-style list

namespace textpanel {

// Turns a row of the pen-style list into a style. Rows 0 to 4 keep their number and later rows
// skip one: row 4 gives 4, row 5 gives 6, so style 5 is never returned.
TGPenStyle PenStyleOfItem(int i)
{
    return TGPenStyle(i <= 4 ? i : i + 1);
}

} // namespace textpanel

namespace {

// Least width, before the readout columns ask for more: buildControls adds readouts.Grow to it.
constexpr int TextPanelWidth = 156;
constexpr int PanelHeightLive = 225;
// The apply mode takes 23 pixels more than the live mode.
constexpr int PanelHeightApply = 248;

// Makes an empty picture holder: the pixmap comes later, from PrepareForObject for the pictures in
// front of the edits. The label belongs to parent, which deletes it.
QLabel *smallImage(QWidget *parent, int x, int y, int w, int h, const QString &hint)
{
    auto *l = new QLabel(parent);
    l->setGeometry(x, y, w, h);
    l->setToolTip(hint);
    return l;
}



// The small pictures in front of the edits: an arrow, the letter A or an arc.
QPixmap drawnPicture(int kind, int w, int h)
{
    // An alpha channel and a transparent fill let the panel's colour show around the strokes, so
    // the picture needs no background colour of its own.
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setPen(QColor(0, 0, 128));
    switch (kind) {
    case 0: // right arrow
        p.drawLine(1, h / 2, w - 2, h / 2);
        p.drawLine(w - 4, h / 2 - 2, w - 2, h / 2);
        p.drawLine(w - 4, h / 2 + 2, w - 2, h / 2);
        break;
    case 1: // up arrow
        p.drawLine(w / 2, 1, w / 2, h - 2);
        p.drawLine(w / 2 - 2, 3, w / 2, 1);
        p.drawLine(w / 2 + 2, 3, w / 2, 1);
        break;
    case 2: // character size
        p.drawText(QRect(0, 0, w, h), Qt::AlignCenter, QStringLiteral("A"));
        break;
    default: // angle
        p.drawLine(1, h - 2, w - 2, h - 2);
        p.drawLine(1, h - 2, w - 3, 2);
        break;
    }
    return QPixmap::fromImage(img);
}

// The resize grip: diagonal ridges in the panel's colour, darkened by 35 % (each channel
// lowered by 35 x 2.55, rounded, not below 0) and lightened by 80 %.
QPixmap textGripPicture(const QColor &back)
{
    QImage img(12, 12, QImage::Format_RGB32);
    img.fill(back);
    // With 89 taken off, a channel of 240 becomes 151, while one of 60 would go negative and stays
    // at 0.
    const auto darker = [](int v) { return std::max(0, v - 89); };
    const QColor dark(darker(back.red()), darker(back.green()), darker(back.blue()));
    const QColor light = QColorOf(LightenColor(RGBColor(back.red(), back.green(), back.blue()), 80));
    QPainter p(&img);
    // Three ridges, starting at o = 1, 5 and 9. Each runs from the bottom row up to the right
    // column, the dark line one pixel beside the light one, so they get shorter towards the
    // corner.
    for (int k = 0; k < 3; ++k) {
        const int o = 4 * k + 1;
        p.setPen(light);
        p.drawLine(o, 11, 11, o);
        p.setPen(dark);
        p.drawLine(o + 1, 11, 11, o + 1);
    }
    return QPixmap::fromImage(img);
}

} // namespace

// ---------------------------------------------------------------- construction

TPopupTextObject::TPopupTextObject(IPanelOwner *owner) : TEditorPanel(owner)
{
    setObjectName(QStringLiteral("PopupTextObject"));
    // The grip enlarges the panel: a resize runs beside the title bar's drag.
    const auto baseMove = OnPopupMouseMove;
    // The base class's handler is kept in baseMove before the member is replaced, so the new one
    // can still pass the ordinary title-bar drag on to it.
    OnPopupMouseMove = [this, baseMove](TPopupWindow *sender, Qt::KeyboardModifiers shift, int x, int y) {
        if (FResizing && !FMoving) {
            // The size is the starting size plus the whole travel on the screen since the press,
            // not a sum of small steps. Starting 156 wide with the press at x = 500, a cursor at
            // 530 gives 186; one at 400 stops at the minimum width.
            const QPoint g = QCursor::pos();
            resize(std::max(minimumWidth(), FResizeStartSize.width() + g.x() - FResizeOrigin.x()),
                   std::max(minimumHeight(), FResizeStartSize.height() + g.y() - FResizeOrigin.y()));
            return;
        }
        if (baseMove)
            baseMove(sender, shift, x, y);
    };
    const auto baseUp = OnPopupMouseUp;
    OnPopupMouseUp = [this, baseUp](TPopupWindow *sender, Qt::MouseButton button, Qt::KeyboardModifiers shift,
                                    int x, int y) {
        // Cleared before the base handler runs, so a release ends the resize whichever handler
        // sees it first.
        FResizing = false;
        if (baseUp)
            baseUp(sender, button, shift, x, y);
    };
    buildControls();
}

// In live mode the copy pointer is the label itself, which the panel must not delete. Only a
// separate copy, made by PrepareForObject in apply mode, belongs to the panel.
TPopupTextObject::~TPopupTextObject()
{
    if (FCopyTextObject != FTextObject)
        delete FCopyTextObject;
}

// Creates the controls once, empty or with sample texts, and wires their handlers. No label is
// known yet: PrepareForObject fills them, adds the drawing tool bar and takes the final
// geometries.
void TPopupTextObject::buildControls()
{
    const int height = FApplyMode ? PanelHeightApply : PanelHeightLive;
    // The columns of x and y as wide as their labels ask, the panel with them.
    const panelrules::TReadoutColumns readouts = panelrules::ReadoutColumns(panelrules::ReadoutFont(font(), false), 16, 71);
    // Shared by the DY edit and the y and j readouts, so the whole second column shifts together
    // when the first needs more room.
    const int columnY = 71 + readouts.Shift;
    const int width = TextPanelWidth + readouts.Grow;
    BuildFrame(width, height);
    // The grip enlarges the panel; it never gets smaller than prepared.
    setMinimumSize(width, height);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // Reference size for placeAnchored, which does nothing while it is empty. PrepareForObject
    // takes it again once the remaining controls are in place.
    FBuiltSize = QSize(width, height);
    // Lets eventFilter see the mouse over the back panel too, which it needs while a resize is
    // running.
    BackPanel->installEventFilter(this);
    const int cw = BackPanel->width();

    Bevel1 = new QFrame(BackPanel);
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Bevel1->setGeometry(4, 163 + 8, cw - 8, 2);

    EditTextObjectValue = MakeTextMemo(123, [this] { EditValueChange(); });

    Bevel2 = new QFrame(BackPanel);
    Bevel2->setFrameShape(QFrame::HLine);
    Bevel2->setFrameShadow(QFrame::Sunken);
    Bevel2->setGeometry(4, 88 + 8, cw - 8, 2);

    ImageDX = smallImage(BackPanel, 2, 102, 11, 11, QString());
    ImageDY = smallImage(BackPanel, columnY - 14, 102, 11, 11, QString());
    EditTextObjectDX = MakeEdit(QStringLiteral("EditTextObjectDX"), 16, 100, 25, 17);
    UpDownTextObjectDX = MakeUpDown(EditTextObjectDX, -32000, 32000, true);
    EditTextObjectDY = MakeEdit(QStringLiteral("EditTextObjectDY"), columnY, 100, 25, 17);
    UpDownTextObjectDY = MakeUpDown(EditTextObjectDY, -32000, 32000, true);
    // The sample texts in the four readouts last until WriteLabels replaces them.
    LabelPosX = MakeLabel(QStringLiteral("LabelPosX"), 16, 118, readouts.Width, 13, QStringLiteral("x=100"));
    LabelPosY = MakeLabel(QStringLiteral("LabelPosY"), columnY, 118, readouts.Width, 13, QStringLiteral("y=100"));
    LabelPosI = MakeLabel(QStringLiteral("LabelPosI"), 16, 132, readouts.Width, 13, QStringLiteral("i=100"));
    LabelPosJ = MakeLabel(QStringLiteral("LabelPosJ"), columnY, 132, readouts.Width, 13, QStringLiteral("j=100"));

    EditTextObjectAngle = MakeEdit(QStringLiteral("EditTextObjectAngle"), 16, 151, 45, 17);
    UpDownTextObjectAngle = MakeUpDown(EditTextObjectAngle, -32000, 32000, false);
    // Placed by hand because these arrows are detached from the edit: the edit ends at 16 + 45 =
    // 61 and the arrows start one pixel further, at 62.
    UpDownTextObjectAngle->setGeometry(62, 151, 15, 17);
    ImageAngle = smallImage(BackPanel, 2, 154, 11, 11, QString());

    // The picture, edit and arrows of the transparency share this container, so
    // UpdateTransparenceState shows or hides them with one call. Hiding it also makes EditOnChange
    // ignore the edit inside.
    PanelTransparence = new QWidget(BackPanel);
    PanelTransparence->setObjectName(QStringLiteral("PanelTransparence"));
    PanelTransparence->setGeometry(88, 149, 80, 21);
    ImageTransparence = smallImage(PanelTransparence, 2, 2, 16, 16, QStringLiteral("Transparence du remplissage"));
    {
        // Two 9 by 9 squares, opaque blue and half-transparent red, overlap over 5 by 5 pixels,
        // where the blue shows through.
        QImage t(16, 16, QImage::Format_ARGB32);
        t.fill(Qt::transparent);
        QPainter p(&t);
        p.fillRect(1, 1, 9, 9, QColor(0, 0, 255));
        p.fillRect(5, 5, 9, 9, QColor(255, 0, 0, 128));
        ImageTransparence->setPixmap(QPixmap::fromImage(t));
    }
    EditTransparence = new QLineEdit(PanelTransparence);
    EditTransparence->setObjectName(QStringLiteral("EditTransparence"));
    EditTransparence->setGeometry(2 + 16 + 2, 2, 22, 17);
    EditTransparence->setToolTip(QStringLiteral("Modifie la transparence (en %) du texte et du remplissage"));
    UpDownTransparence = new TUpDown(EditTransparence, 1, 99, PanelTransparence);
    UpDownTransparence->setGeometry(2 + 16 + 2 + 22, 2, 15, 17);
    PanelTransparence->hide();

    ImageCharSize = smallImage(BackPanel, 2, 178, 13, 13, QString());
    EditTextObjectSize = MakeEdit(QStringLiteral("EditTextObjectSize"), 16, 176, 25, 17);
    UpDownTextObjectSize = MakeUpDown(EditTextObjectSize, 1, 100, true);

    // The size takes no sign; the moves and the transparency a leading minus.
    for (QLineEdit *e : {EditTextObjectDX, EditTextObjectDY, EditTextObjectSize, EditTransparence})
        InstallIntegerEdit(e, e != EditTextObjectSize, [this, e] { EditOnChange(e); });
    InstallSuffixEdit(EditTextObjectAngle, QStringLiteral("°"), true, [this] { EditAngleChange(); },
                      [this](bool up) { UpDownAngleChangingEx(up); });
    // The detached arrows of the angle step it by one degree.
    disconnect(UpDownTextObjectAngle->ButtonUp, nullptr, UpDownTextObjectAngle, nullptr);
    disconnect(UpDownTextObjectAngle->ButtonDown, nullptr, UpDownTextObjectAngle, nullptr);
    // The buttons must first lose their connections to their TUpDown, as done above: with one left
    // in place, a click could run that step as well as this one.
    connect(UpDownTextObjectAngle->ButtonUp, &QToolButton::clicked, this, [this] { UpDownAngleChangingEx(true); });
    connect(UpDownTextObjectAngle->ButtonDown, &QToolButton::clicked, this,
            [this] { UpDownAngleChangingEx(false); });

    ComboBoxFontNames = new QComboBox(BackPanel);
    ComboBoxFontNames->setObjectName(QStringLiteral("ComboBoxFontNames"));
    ComboBoxFontNames->setGeometry(2, 176 + 17 + 3, cw - 4, 21);
    ComboBoxFontNames->setMaxVisibleItems(8);
    // Stays hidden until PrepareForObject has filled the list and placed it under the size edit.
    ComboBoxFontNames->hide();
    connect(ComboBoxFontNames, &QComboBox::currentIndexChanged, this, [this] { ComboBoxFontNamesChange(); });

    MakeApplyToolBar(QStringLiteral("Appliquer les modifications de texte, de taille de texte, de position ou d'angle"));

    ImageResizing = MakeResizeGrip(textGripPicture(palette().color(QPalette::Window)));
}

// ---------------------------------------------------------------- placement on resize

void TPopupTextObject::resizeEvent(QResizeEvent *event)
{
    TEditorPanel::resizeEvent(event);
    placeAnchored();
}

// Works from the geometry stored in each child's "jvBase" property and the total growth since
// FBuiltSize, never from the current positions. Repeated calls therefore give the same layout, and
// shrinking back restores the first one without drift.
void TPopupTextObject::placeAnchored()
{
    // Resize events can arrive while the panel is still being built, before these controls and the
    // reference size exist.
    if (!BackPanel || !EditTextObjectValue || FBuiltSize.isEmpty())
        return;
    const int dw = width() - FBuiltSize.width();
    const int dh = height() - FBuiltSize.height();
    BackPanel->setGeometry(contentsRect());
    // Every control keeps the distance to the edges it is anchored to: the memo grows, the
    // controls below it follow the bottom edge and the alignment bar the right edge.
    const int memoBottom = 17 + 77;
    // Direct children alone are moved: the controls inside PanelTransparence follow their
    // container, and moving them here too would shift them twice.
    for (QWidget *w : BackPanel->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        QVariant base = w->property("jvBase");
        // A child that appeared after the preparation has no stored geometry yet. The one it has
        // now becomes its base, so it should be added while the panel still has its built size.
        if (!base.isValid()) {
            w->setProperty("jvBase", w->geometry());
            base = w->geometry();
        }
        const QRect r = base.toRect();
        // The order of the tests matters. The bevels also lie below the memo, and the general rule
        // at the end would move them down without widening them. MovingImage stays centred by
        // moving half the growth: with x 60, width 20 and dw 30 it goes to (120 + 20 + 30 - 20) /
        // 2 = 75.
        if (w == EditTextObjectValue)
            w->setGeometry(r.x(), r.y(), r.width() + dw, r.height() + dh);
        else if (w == MovingShape || w == MovingBevel)
            w->setGeometry(r.x(), r.y(), r.width() + dw, r.height());
        else if (w == MovingImage)
            w->move((r.x() * 2 + r.width() + dw - w->width()) / 2, r.y());
        else if (w == Bevel1 || w == Bevel2)
            w->setGeometry(r.x(), r.y() + dh, r.width() + dw, r.height());
        else if (w == AlignPanel)
            w->move(r.x() + dw, r.y());
        else if (w == ImageResizing)
            w->move(r.x() + dw, r.y() + dh);
        else if (r.y() >= memoBottom)
            w->move(r.x(), r.y() + dh);
    }
}

// ---------------------------------------------------------------- preparing

void TPopupTextObject::PrepareForObject()
{
    // Both flags stay down while the controls are filled, so the handlers that test them take none
    // of these writes for user input. Without a label the method returns with them down, and those
    // handlers stay idle.
    FEditsReady = false;
    FFontNamesReady = false;
    if (!FTextObject)
        return;
    // In apply mode the memo and the numeric edits work on a private copy, and the label keeps its
    // state until CommitCopy. In live mode both pointers name the label, so the same handlers
    // change it directly.
    if (FApplyMode) {
        FCopyTextObject = new TTextObject(FTextObject->FOwner, FTextObject->FBitmap, FTextObject->Text);
        // The properties come first and resetCopy second, because the assignment brings in the
        // label's own fill, which the copy must not show.
        FCopyTextObject->AssignProperties(*FTextObject);
        resetCopy();
    } else {
        FCopyTextObject = FTextObject;
    }
    UpdateTransparenceState();

    {
        const QSignalBlocker block(EditTextObjectValue);
        // The memo shows the label's font family but takes neither its size nor its bold and
        // italic.
        EditTextObjectValue->setFont(QFont(FTextObject->Font.Name));
    }
    {
        // Scalable families only, sorted, the label's family selected.
        const QSignalBlocker block(ComboBoxFontNames);
        ComboBoxFontNames->clear();
        QStringList names = ScalableFontFamilies();
        names.sort(Qt::CaseInsensitive);
        ComboBoxFontNames->addItems(names);
        // If the label has no family name, index can stay at -1, which leaves the list without a
        // selection.
        int index = ComboBoxFontNames->findText(FTextObject->Font.Name);
        if (index < 0 && !FTextObject->Font.Name.isEmpty()) {
            // A family this system lacks stays the label's: listed so that it shows.
            ComboBoxFontNames->insertItem(0, FTextObject->Font.Name);
            index = 0;
        }
        ComboBoxFontNames->setCurrentIndex(index);
    }
    // From here on a change of the selection counts as the user's choice and
    // ComboBoxFontNamesChange acts on it.
    FFontNamesReady = true;

    MakeImageListBrushStyle(fillPreview());
    MakeTToolBarDrawing();
    // bottom() is the last row inside the edit, hence the + 1; the 3 is the gap. For an edit at
    // 176 with height 17 this gives 192 + 1 + 3 = 196.
    ComboBoxFontNames->move(2, EditTextObjectSize->geometry().bottom() + 1 + 3);
    ComboBoxFontNames->show();
    markFillSwitch();

    ImageDX->setPixmap(drawnPicture(0, 11, 11));
    ImageDX->setToolTip(QStringLiteral("Modifie la position du texte suivant l'axe des abscisses"));
    ImageDY->setPixmap(drawnPicture(1, 11, 11));
    ImageDY->setToolTip(QStringLiteral("Modifie la position du texte suivant l'axe des ordonnées"));
    ImageAngle->setPixmap(drawnPicture(3, 11, 11));
    ImageAngle->setToolTip(QStringLiteral("Modifie l'angle (en degrés) de rotation du texte"));
    ImageCharSize->setPixmap(drawnPicture(2, 13, 13));
    ImageCharSize->setToolTip(QStringLiteral("Taille de police du texte"));

    UpDateAllEdit(nullptr);

    if (FApplyMode && TBToolBarAppliquer) {
        // Put 9 pixels above the lower edge of the back panel. Its button starts disabled, as
        // nothing has been edited yet.
        PlaceApplyToolBar(BackPanel->height() - ApplyToolBarHeight() - 9);
        if (TBItemAppliquer)
            TBItemAppliquer->setEnabled(false);
    }
    FGraphiquesParentUpdate();
    WriteLabels();
    // The geometries as prepared are those the anchored controls keep their distances from.
    for (QWidget *w : BackPanel->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        w->setProperty("jvBase", w->geometry());
    // Must be taken together with the "jvBase" geometries: a growth of zero then reproduces
    // exactly the layout just prepared.
    FBuiltSize = size();
    setMinimumSize(size());
    // Raised last, when the edits, the remembered values and the geometries agree, since the edit
    // handlers start to act from this point.
    FEditsReady = true;
}

// Makes the copy a bare outline: clear background, no frame recorded as drawn, marked as being
// modified. It has to follow every AssignProperties on the copy, which would otherwise leave the
// label's fill in it.
void TPopupTextObject::resetCopy()
{
    TTextObject *c = FCopyTextObject;
    c->FBkgHasChanged = true;
    c->SetBkgStyle(bksColor);
    c->SetMBkgStyle(mbsClear);
    c->FShownDragFrame = TDRect();
    c->IsBeingModified = true;
}

// Writes the label's values into the edits, leaving out except, typically the edit being typed in;
// null writes them all. The values come from FTextObject, not from the copy.
void TPopupTextObject::UpDateAllEdit(QObject *except)
{
    if (!FTextObject)
        return;
    const TTextObject &o = *FTextObject;
    // The texts written here are the label's own values: no handler acts on them (opening
    // the panel changes nothing, the angle included).
    const bool armed = FEditsArmed, ready = FEditsReady;
    // The flags are restored at the end as they were found, not simply raised: during
    // PrepareForObject FEditsReady is false and must still be false afterwards.
    FEditsArmed = false;
    FEditsReady = false;
    // The comparison avoids a needless setPlainText, which would reset the memo's cursor and its
    // undo history.
    if (except != EditTextObjectValue && EditTextObjectValue->toPlainText() != o.Text)
        EditTextObjectValue->setPlainText(o.Text);
    if (except != EditTextObjectDX) {
        WriteEditSilently(EditTextObjectDX, FormatInteger(o.DXI));
        // The remembered value has to match the text just written. EditOnChange moves the label by
        // the difference from it, so a stale one would cause a jump at the next keystroke.
        FLastDX = o.DXI;
    }
    if (except != EditTextObjectDY) {
        WriteEditSilently(EditTextObjectDY, FormatInteger(o.DYI));
        FLastDY = o.DYI;
    }
    if (except != EditTextObjectSize)
        WriteEditSilently(EditTextObjectSize, FormatInteger(o.Font.Size));
    if (except != EditTextObjectAngle) {
        // The arrows' own position carries no angle and is kept at 0; UpDownAngleChangingEx steps
        // from FAngle, which is in radians while the edit shows degrees.
        UpDownTextObjectAngle->SetPosition(0, false);
        FAngle = o.Teta;
        showAngle(panelrules::AngleDegrees(o.Teta));
    }
    if (except != EditTransparence) {
        // Fraction to whole percent, halves to the even number: 0.125 gives 12 and 0.375 gives 38.
        const int t = int(RoundHalfEven(o.TranslucideStrength * 100.0));
        WriteEditSilently(EditTransparence, FormatInteger(t));
        FLastTransparence = t;
    }
    // Brings the arrows in line with the text of their edit, the skipped one included. A text that
    // is no integer leaves the arrows where they were.
    const auto position = [](QLineEdit *e, TUpDown *u) {
        bool ok = false;
        const int v = e->text().toInt(&ok);
        if (ok)
            u->SetPosition(v, false);
    };
    position(EditTransparence, UpDownTransparence);
    position(EditTextObjectSize, UpDownTextObjectSize);
    position(EditTextObjectDX, UpDownTextObjectDX);
    position(EditTextObjectDY, UpDownTextObjectDY);
    if (TBItemGras)
        TBItemGras->setChecked(o.Font.Style & fsBold);
    if (TBItemItalique)
        TBItemItalique->setChecked(o.Font.Style & fsItalic);
    FEditsArmed = armed;
    FEditsReady = ready;
}

void TPopupTextObject::showAngle(double degrees)
{
    const QString text = panelrules::UnitText(degrees, QStringLiteral("°"));
    if (EditTextObjectAngle->text() != text)
        WriteEditSilently(EditTextObjectAngle, text);
    // The text ends in a space and the degree sign, so two characters back is just after the last
    // digit: in "45 °" the cursor goes to 2 and typing continues the number.
    EditTextObjectAngle->setCursorPosition(int(text.size()) - 2);
}

// Writes the position of the copy, which in live mode is the label: i and j in pixels, x and y in
// world coordinates. Handlers that move the text or change its font call it again.
void TPopupTextObject::WriteLabels()
{
    const TTextObject *c = FCopyTextObject;
    if (!c)
        return;
    const int w = c->FBitmap ? c->FBitmap->width() : 0;
    const int h = c->FBitmap ? c->FBitmap->height() : 0;
    const double x = c->FWorldX, y = c->FWorldY;
    // Values for an axis whose bounds coincide, where the scaling below would divide by zero. DYI
    // counts upwards and pixel rows downwards, hence the minus sign.
    int i = c->DXI, j = -c->DYI;
    // The anchor's pixel, halves rounded to even, plus the moves not yet folded in.
    if (c->FXMax != c->FXMin)
        i = RoundToInt32((x - c->FXMin) * (w - 1) / (c->FXMax - c->FXMin)) + c->DXI;
    if (c->FYMax != c->FYMin)
        j = RoundToInt32((c->FYMax - y) * (h - 1) / (c->FYMax - c->FYMin)) - c->DYI;
    LabelPosI->setText(QStringLiteral("i=") + FormatInteger(i));
    LabelPosJ->setText(QStringLiteral("j=") + FormatInteger(j));
    LabelPosX->setText(panelrules::WorldLabel(QStringLiteral("x"), x + c->FDWorldX, 10, DecimalSeparator()));
    LabelPosY->setText(panelrules::WorldLabel(QStringLiteral("y"), y + c->FDWorldY, 10, DecimalSeparator()));
}

// ---------------------------------------------------------------- redraw and apply

void TPopupTextObject::CommitCopy()
{
    // In live mode the edits have already reached the label, so there is nothing to bring over.
    if (!FTextObject || !FCopyTextObject || FCopyTextObject == FTextObject)
        return;
    TTextObject &o = *FTextObject;
    const TTextObject &c = *FCopyTextObject;
    // Carries over what the edits changed on the copy. Font family, style and alignment are
    // missing on purpose: their handlers write to the label directly, in either mode.
    o.Teta = c.Teta;
    if (o.Font.Size != c.Font.Size) {
        o.Font.Size = c.Font.Size;
        o.FontChanged();
    }
    o.SetText(c.Text);
    // EditOnChange applies its offsets to the copy at once, so the moves travel in the world
    // position and DXI and DYI are not copied.
    o.FWorldX = c.FWorldX;
    o.FWorldY = c.FWorldY;
    o.TWidth = c.TWidth;
    o.THeight = c.THeight;
    o.FLastWidth = c.FLastWidth;
    o.FLastHeight = c.FLastHeight;
    o.FCenter = c.FCenter;
    o.FBkgHasChanged = true;
    o.SetTranslucideStrength(c.TranslucideStrength);
    o.ApplyPendingOffsets();
}

void TPopupTextObject::AfterOwnerRedraw()
{
    // The copy starts again from the label as it now is (its fill left out: an outline).
    if (FApplyMode && FTextObject && FCopyTextObject && FCopyTextObject != FTextObject) {
        FCopyTextObject->AssignProperties(*FTextObject);
        resetCopy();
    }
}

void TPopupTextObject::DrawCopyOutline()
{
    // FEditsReady keeps the outline from being drawn while the panel is still being prepared; in
    // live mode there is no separate copy to outline.
    if (!FApplyMode || !FCopyTextObject || !FEditsReady || !FOwner)
        return;
    FCopyTextObject->DrawDragOutline(FOwner->PanelScreenImage());
}

void TPopupTextObject::ForgetCopyOutline()
{
    // Clears the record of the drawn frame and touches no pixels, for when the image that held the
    // outline has been replaced or redrawn.
    if (FCopyTextObject)
        FCopyTextObject->FShownDragFrame = TDRect();
}

bool TPopupTextObject::CopyOutlineShown() const
{
    // Left and Right both at 0 stand for the cleared frame set by resetCopy and ForgetCopyOutline.
    return FCopyTextObject && (FCopyTextObject->FShownDragFrame.Left != 0 || FCopyTextObject->FShownDragFrame.Right != 0);
}

void TPopupTextObject::SetObjectPopupChanged()
{
    // Marks the label itself, not the copy.
    if (FTextObject)
        FTextObject->FChanged = true;
}

void TPopupTextObject::TBItemAppliquerClick()
{
    if (!FCopyTextObject)
        return;
    // Right and Bottom are one past the last pixel, hence the - 1: a box from 10 to 31 covers
    // pixels 10 to 30 and has its centre at (10 + 31 - 1) / 2 = 20. This comes before the update
    // because CommitCopy passes FCenter on to the label.
    const TDRect &b = FCopyTextObject->FPixelBox;
    FCopyTextObject->FCenter = {(b.Left + b.Right - 1) / 2, (b.Top + b.Bottom - 1) / 2};
    FGraphiquesParentUpdate();
    if (TBItemAppliquer)
        TBItemAppliquer->setEnabled(false);
}

void TPopupTextObject::UpdateTransparenceState()
{
    // The flag is lowered while the visibility changes and then raised whatever it was before, so
    // this must not be called in a stretch that needs it to stay down.
    FEditsArmed = false;
    const TTextObject *o = FTextObject;
    // The transparency is offered for a label that is translucent and has a background colour, and
    // then only with anti-aliasing switched on.
    PanelTransparence->setVisible(o && options().AntiAliasingOn && o->GetTranslucide() && o->BBkgColor);
    FEditsArmed = true;
}

// ---------------------------------------------------------------- the memo

void TPopupTextObject::EditValueChange()
{
    if (!FEditsReady || !FCopyTextObject)
        return;
    FCopyTextObject->SetText(textwithoutlinefeed(EditTextObjectValue->toPlainText()));
    WriteLabels();
    FCopyTextObjectUpdate();
    // The comparison makes sense in apply mode alone: in live mode both pointers name the same
    // label and the texts could not differ.
    if (FApplyMode && FCopyTextObject->Text != FTextObject->Text)
        GeometryChanged();
}

// Receives 13 for Enter and 10 for Ctrl+Enter, before the memo has handled the key, and may change
// key in place.
void TPopupTextObject::EditTextObjectValueKeyPress(QChar &key)
{
    if (key.unicode() == 13) {
        EditValueChange();
    } else if (key.unicode() == 10) {
        // Ctrl+Enter: a line break, and what is pending reaches the label at once.
        key = QChar(13);
        FGraphiquesParentUpdate();
    }
}

// ---------------------------------------------------------------- integer edits

void TPopupTextObject::EditOnChange(QLineEdit *sender)
{
    // isVisibleTo asks about visibility within the panel, so it holds even before the panel itself
    // is on the screen but fails for the transparency edit while its container is hidden.
    if (!FEditsReady || !FCopyTextObject || !sender || !sender->isVisibleTo(this))
        return;
    int n = 0;
    if (!ReadIntegerEdit(sender, n))
        return;
    TTextObject &c = *FCopyTextObject;
    if (sender == EditTransparence) {
        n = panelrules::ClampTranslucency(n);
        if (n != FLastTransparence) {
            GeometryChanged();
            // The edit holds whole percent and the label a fraction: 37 becomes 0.37.
            c.SetTranslucideStrength(n * 0.01);
            FLastTransparence = n;
            if (sender->text() != FormatInteger(n))
                WriteEditSilently(sender, FormatInteger(n));
            FCopyTextObjectUpdate();
        }
    } else if (sender == EditTextObjectDX) {
        if (n != FLastDX) {
            // The edit shows a running total and the label gets the difference. Going from 10 to
            // 14 by typing 1 and then 4 moves it by -9 and then by +13, together +4. FLastDX must
            // be updated after each step for this sum to hold.
            c.SetPixelOffsets(n - FLastDX + c.DXI, 0);
            c.ApplyPendingOffsets();
            FLastDX = n;
            WriteLabels();
            FCopyTextObjectUpdate();
            GeometryChanged();
        }
    } else if (sender == EditTextObjectDY) {
        if (n != FLastDY) {
            c.SetPixelOffsets(0, n - FLastDY + c.DYI);
            c.ApplyPendingOffsets();
            FLastDY = n;
            WriteLabels();
            FCopyTextObjectUpdate();
            GeometryChanged();
        }
    } else if (sender == EditTextObjectSize) {
        // A size being typed keeps its floor: an empty edit or a lone sign means 1 point.
        const QString t = sender->text().trimmed();
        if (t.isEmpty() || t == QLatin1String("-") || t == QLatin1String("+"))
            n = 1;
        const int m = std::clamp(n, 1, 100);
        // An emptied edit gives n = 1 and m = 1, so it is not rewritten and the user can go on
        // typing. A size of 250 is replaced by 100 in the edit.
        if (m != n)
            WriteEditSilently(sender, FormatInteger(m));
        if (m != c.Font.Size) {
            c.Font.Size = m;
            // Called after the new size is stored and before the redraw, so that whatever depends
            // on the font follows the new size.
            c.FontChanged();
            FCopyTextObjectUpdate();
            c.ApplyPendingOffsets();
            GeometryChanged();
        }
    }
    WriteLabels();
    sender->setCursorPosition(int(sender->text().size()));
    sender->update();
}

// ---------------------------------------------------------------- the angle

void TPopupTextObject::EditAngleChange()
{
    if (!FEditsReady || !FCopyTextObject)
        return;
    // FAngle holds the last accepted angle; in degrees it is the value the new text is judged
    // against.
    const double old = FAngle * 180 / std::numbers::pi;
    const panelrules::TAngleRead r = panelrules::ReadAngleText(EditTextObjectAngle->text(), old);
    if (r.rewrite) {
        const QString shown = panelrules::UnitText(r.value, QStringLiteral("°"));
        WriteEditSilently(EditTextObjectAngle, shown);
        if (std::fabs(r.value - old) > 1e-13)
            EditTextObjectAngle->setCursorPosition(int(shown.size()) - 2);
    }
    FAngle = r.value * std::numbers::pi / 180;
    if (r.changed) {
        // The angle is read back from the copy after being set, so FAngle and the edit hold what
        // the copy really keeps and not what was typed.
        FCopyTextObject->SetTeta(FAngle);
        FCopyTextObject->ApplyPendingOffsets();
        const double kept = panelrules::AngleDegrees(FCopyTextObject->Teta);
        FAngle = kept * std::numbers::pi / 180;
        const QString s = panelrules::UnitText(kept, QStringLiteral("°"));
        if (EditTextObjectAngle->text() != s) {
            // The label keeps its angle within one turn (400 is 40): the edit shows it so.
            WriteEditSilently(EditTextObjectAngle, s);
            EditTextObjectAngle->setCursorPosition(int(s.size()) - 2);
        }
        const QString now = EditTextObjectAngle->text();
        const int suffix = int(now.indexOf(QStringLiteral(" °")));
        const QChar last = suffix > 0 ? now.at(suffix - 1) : QChar();
        if ((last == QLatin1Char(',') || last == QLatin1Char('.')) && r.value < old - 1e-13)
            EditTextObjectAngle->setCursorPosition(suffix);
        WriteLabels();
        FCopyTextObjectUpdate();
        GeometryChanged();
    }
}

// Steps from FAngle, not from the text of the edit. As in EditAngleChange, the result is read back
// from the copy before it is shown, so the edit, FAngle and the copy agree.
void TPopupTextObject::UpDownAngleChangingEx(bool up)
{
    if (!FCopyTextObject || !FEditsReady)
        return;
    FEditsArmed = false;
    const double degrees = FAngle * 180 / std::numbers::pi;
    const double next = std::trunc((degrees + (up ? 1 : -1) + 1e-13) * 10) / 10;
    FAngle = next * std::numbers::pi / 180;
    FCopyTextObject->SetTeta(FAngle);
    FCopyTextObject->ApplyPendingOffsets();
    const double kept = panelrules::AngleDegrees(FCopyTextObject->Teta);
    FAngle = kept * std::numbers::pi / 180;
    showAngle(kept);
    EditTextObjectAngle->update();
    FCopyTextObjectUpdate();
    GeometryChanged();
    FEditsArmed = true;
}

// ---------------------------------------------------------------- font, style, alignment

void TPopupTextObject::ComboBoxFontNamesChange()
{
    // Filling the list in PrepareForObject also changes the selection; the flag keeps that from
    // altering the label.
    if (!FFontNamesReady || !FTextObject)
        return;
    const QString name = ComboBoxFontNames->currentText();
    // Family and character set are stored together before FontChanged, so no update sees the new
    // name with the old character set. The change goes to the label itself, even in apply mode.
    FTextObject->Font.Name = name;
    FTextObject->Font.Charset = SystemFontList().GetFontCharset(name);
    FTextObject->FontChanged();
    {
        const QSignalBlocker block(EditTextObjectValue);
        EditTextObjectValue->setFont(QFont(name));
    }
    WriteLabels();
    FGraphiquesParentUpdate();
}

void TPopupTextObject::TBItemGrasClick()
{
    if (!FTextObject)
        return;
    // The action already has its new state when its click arrives. Only the bold bit is set or
    // cleared, so italic is kept.
    if (TBItemGras->isChecked())
        FTextObject->Font.Style |= fsBold;
    else
        FTextObject->Font.Style &= ~TFontStyles(fsBold);
    FTextObject->FontChanged();
    WriteLabels();
    FGraphiquesParentUpdate();
}

void TPopupTextObject::TBItemItaliqueClick()
{
    if (!FTextObject)
        return;
    if (TBItemItalique->isChecked())
        FTextObject->Font.Style |= fsItalic;
    else
        FTextObject->Font.Style &= ~TFontStyles(fsItalic);
    FTextObject->FontChanged();
    WriteLabels();
    FGraphiquesParentUpdate();
}

void TPopupTextObject::TBItemAlignClick(QAction *item)
{
    if (!FTextObject || !item)
        return;
    // One handler serves the three buttons; an action that is neither the centre nor the right one
    // means left.
    const TAlignment a = item == TBItemCenterAlign ? taCenter
                         : item == TBItemRightAlign ? taRightJustify
                                                    : taLeftJustify;
    if (a != FTextObject->TextAlignement) {
        FTextObject->TextAlignement = a;
        FTextObject->FBkgHasChanged = true;
        FGraphiquesParentUpdate();
    }
    // The checks are rewritten even when the alignment stays the same: clicking the button already
    // chosen may have unchecked it, and one of the three has to remain down.
    TBItemLeftAlign->setChecked(FTextObject->TextAlignement == taLeftJustify);
    TBItemCenterAlign->setChecked(FTextObject->TextAlignement == taCenter);
    TBItemRightAlign->setChecked(FTextObject->TextAlignement == taRightJustify);
}

// ---------------------------------------------------------------- keys and mouse

bool TPopupTextObject::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress && watched == EditTextObjectValue) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            QChar ch((k->modifiers() & Qt::ControlModifier) ? 10 : 13);
            // Read before the call, because EditTextObjectValueKeyPress turns the 10 into 13 in
            // place.
            const bool ctrl = ch.unicode() == 10;
            EditTextObjectValueKeyPress(ch);
            if (ctrl) {
                // The memo would not break the line on Ctrl+Enter itself.
                EditTextObjectValue->insertPlainText(QStringLiteral("\n"));
                return true;
            }
        }
        // The remaining keys, plain Enter included, go on to the memo, which breaks the line
        // itself.
        return false;
    }
    if (watched == ImageResizing || (FResizing && (watched == BackPanel || watched == MovingShape))) {
        if (type == QEvent::MouseButtonPress) {
            auto *m = static_cast<QMouseEvent *>(event);
            if (watched == ImageResizing && m->button() == Qt::LeftButton) {
                FResizing = true;
                // Screen coordinates are needed here: the grip moves along with the corner during
                // the resize, so positions relative to it would shift under the cursor.
                FResizeOrigin = m->globalPosition().toPoint();
                FResizeStartSize = size();
                return true;
            }
        } else if (type == QEvent::MouseMove && FResizing && !FMoving) {
            const QPoint g = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
            resize(std::max(minimumWidth(), FResizeStartSize.width() + g.x() - FResizeOrigin.x()),
                   std::max(minimumHeight(), FResizeStartSize.height() + g.y() - FResizeOrigin.y()));
            return true;
        } else if (type == QEvent::MouseButtonRelease) {
            // No return here: the base class's filter also gets the release.
            FResizing = false;
        }
    }
    return TEditorPanel::eventFilter(watched, event);
}

// ---------------------------------------------------------------- the opener

void PopupTextPanel(IPanelOwner &owner, TTextObject &object)
{
    QPointer<TPopupTextObject> panel = new TPopupTextObject(&owner);
    // The label is set before the panel pops up. The panel keeps working on object through its
    // address, so object has to outlive it.
    panel->SetTextObject(&object);
    panel->Popup(QCursor::pos());
}

} // namespace jorvane
