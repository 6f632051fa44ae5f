/*
 * Runs a modal dialog that picks a colour from a honeycomb of cells on one tab, or from a
 * hue-saturation map, a lightness bar and three edits on the other. Hue, Saturation, Lightness and
 * CurrentColor are the state both tabs share. Mouse and key events arrive in eventFilter, which
 * moves a cursor or selects a cell; the new values are then written to the other controls. While
 * the code itself rewrites the edits, Updating is set so that EditChange ignores the text changes.
 * execute passes the caller's colour in and takes the result back.
 */
#include "controls/colors/mycolordialog.h"

#include <algorithm>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include "platform/eventhook.h"
#include "platform/qtcolor.h"
#include "platform/windowplacement.h"

namespace jorvane {

// ---------------------------------------------------------------------------------------------
// Small controls

TImageControl::TImageControl(QWidget *parent) : QWidget(parent) {}

// shown_ is derived from picture_, so a control with a transparent colour must build it again for
// each new picture. Without this the old picture would stay on the screen.
void TImageControl::SetPicture(const QImage &picture)
{
    picture_ = picture;
    if (transparent_)
        SetTransparentColor(transparentColor_);
    update();
}

// The colour is remembered for later pictures, so this may be called before or after SetPicture.
// picture_ itself keeps its pixels.
void TImageControl::SetTransparentColor(TColor color)
{
    transparent_ = true;
    transparentColor_ = color;
    // The pixels of the transparent colour become clear in the screen copy only.
    shown_ = picture_.convertToFormat(QImage::Format_ARGB32);
    // Alpha is masked off on both sides, because QColor::rgb gives an opaque alpha and only red,
    // green and blue should decide the match. Writing 0 below clears the alpha as well.
    const QRgb key = QColorOf(color).rgb() & 0xFFFFFF;
    for (int row = 0; row < shown_.height(); ++row) {
        QRgb *line = reinterpret_cast<QRgb *>(shown_.scanLine(row));
        for (int col = 0; col < shown_.width(); ++col)
            if ((line[col] & 0xFFFFFF) == key)
                line[col] = 0;
    }
    update();
}

void TImageControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(0, 0, transparent_ ? shown_ : picture_);
}

TShapeControl::TShapeControl(QWidget *parent) : QWidget(parent) {}

void TShapeControl::SetBrushColor(TColor color)
{
    if (brush_ == color)
        return;
    brush_ = color;
    update();
}

void TShapeControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColorOf(brush_));
    painter.setPen(Qt::black);
    // A one-pixel pen draws the right and bottom edges one pixel beyond the rectangle's size, so
    // it is shrunk by one to keep them inside the control.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

// ---------------------------------------------------------------------------------------------
// The form

namespace {

// One pixel for each byte value: positions 0..255 on the map and the bar convert directly to
// channel values.
constexpr int MapSize = 256;
constexpr int LightWidth = 25;

// The edits' values are whole numbers written with digits, perhaps signed.
bool IsIntegerText(const QString &text)
{
    if (text.isEmpty())
        return false;
    // A leading sign is stepped over; a sign with nothing after it is refused by the next test.
    int i = text[0] == u'-' || text[0] == u'+' ? 1 : 0;
    if (i == text.size())
        return false;
    for (; i < text.size(); ++i)
        if (!text[i].isDigit() || text[i].unicode() > 127)
            return false;
    return true;
}

// The value of an integer text, held within -1..256 (all that matters to a 0..255 channel).
int ClampedIntegerOf(const QString &text)
{
    // The text must not be empty, since its first character is read here; EditChange deals with
    // empty edits before calling.
    const bool negative = text[0] == u'-';
    int value = 0;
    for (QChar c : text) {
        if (!c.isDigit())
            continue;
        value = value * 10 + (c.unicode() - '0');
        // Capping after each digit keeps a long text from overflowing int. "300" goes 3, 30, 300
        // and is held at 256; a further 9 gives 2569 and is held at 256 again.
        if (value > 256)
            value = 256;
    }
    // The size of a negative number is dropped: "-5" and "-200" both give -1, while "-0" stays 0.
    if (negative && value > 0)
        return -1;
    return value;
}

QLineEdit *MakeEdit(QWidget *parent, const char *name, QRect geometry, bool readOnly)
{
    // The parent owns the edit and deletes it, so callers keep plain pointers.
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(geometry);
    edit->setReadOnly(readOnly);
    return edit;
}

QLabel *MakeLabel(QWidget *parent, const char *name, const QString &text, QRect geometry)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    return label;
}

// A hexagonal frame, vertex at the top and bottom, drawn twice (black outside, white inside).
QImage HexFrame(int width, int height, QColor outer, QColor inner)
{
    QImage picture(width, height, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing, true);
    auto hexagon = [&](double inset) {
        // Centres and radii are in pixel coordinates, hence the minus one. For 19 x 19 the centre
        // is (9, 9); an inset of 1 gives a radius of 8, so x runs from 1 to 17, the tips lie at y
        // 1 and 17 and the side corners at y 5 and 13.
        const double cx = (width - 1) / 2.0, cy = (height - 1) / 2.0;
        const double rx = cx - inset, ry = cy - inset;
        QPolygonF p;
        p << QPointF(cx - rx, cy + ry / 2) << QPointF(cx, cy + ry) << QPointF(cx + rx, cy + ry / 2)
          << QPointF(cx + rx, cy - ry / 2) << QPointF(cx, cy - ry) << QPointF(cx - rx, cy - ry / 2);
        return p;
    };
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(outer, 2));
    // The two-pixel outer line at inset 1 covers insets 0 to 2, and the one-pixel inner line at
    // 2.5 covers 2 to 3, so the two touch without overlapping on the upright sides.
    painter.drawPolygon(hexagon(1));
    painter.setPen(QPen(inner, 1));
    painter.drawPolygon(hexagon(2.5));
    return picture;
}

} // namespace

TMyColorBox::TMyColorBox(QWidget *owner) : TModalForm(owner)
{
    // SetOldColor only stores its colour while this is false, because the controls it would update
    // do not exist yet.
    Constructed = false;
    setObjectName(QStringLiteral("MyColorBox"));
    setWindowTitle(QStringLiteral("Couleurs"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);
    setFixedSize(400, 407);

    // Keeps the keyboard focus so that the arrow keys reach the form; the swatches cover it.
    EditKeyReceiver = MakeEdit(this, "EditKeyReceiver", QRect(346, 60, 8, 8), true);
    // Keys pressed here reach FormKeyDown through eventFilter, so the focus has to return to this
    // edit whenever the arrow keys should move a cursor or the selection.
    EditKeyReceiver->installEventFilter(this);

    PageControlColors = new QTabWidget(this);
    PageControlColors->setObjectName(QStringLiteral("PageControlColors"));
    PageControlColors->setGeometry(4, 4, 326, 399);
    PageControlColors->tabBar()->installEventFilter(this);
    TabSheetStandard = new QWidget;
    TabSheetStandard->setObjectName(QStringLiteral("TabSheetStandard"));
    TabSheetPersonnalisees = new QWidget;
    TabSheetPersonnalisees->setObjectName(QStringLiteral("TabSheetPersonnalisees"));
    PageControlColors->addTab(TabSheetStandard, QStringLiteral("Standard"));
    PageControlColors->addTab(TabSheetPersonnalisees, QStringLiteral("Personnalisées"));

    LabelNouvelle = MakeLabel(this, "LabelNouvelle", QStringLiteral("Nouvelle"), QRect(338, 28, 58, 16));
    ShapeNewColor = new TShapeControl(this);
    ShapeNewColor->setObjectName(QStringLiteral("ShapeNewColor"));
    ShapeNewColor->setGeometry(338, 46, 56, 40);
    ShapeOldColor = new TShapeControl(this);
    ShapeOldColor->setObjectName(QStringLiteral("ShapeOldColor"));
    ShapeOldColor->setGeometry(338, 85, 56, 40);
    LabelActuelle = MakeLabel(this, "LabelActuelle", QStringLiteral("Actuelle"), QRect(338, 127, 58, 16));

    // Enter belongs to the edits here; only a click confirms.
    CreateOkCancelButtons(this, ButtonOk, ButtonCancel);
    ButtonOk->setGeometry(336, 334, 60, 27);
    ButtonCancel->setGeometry(336, 368, 60, 27);
    connect(ButtonOk, &QPushButton::clicked, this, [this] { ButtonOkClick(); });
    connect(ButtonCancel, &QPushButton::clicked, this, [this] { ButtonCancelClick(); });

    // The pictures come first: both tab builders hand them to their controls.
    MakeCursorPictures();
    TabsheetPersonnaliseesCreate();
    TabsheetStandardCreate();
    // Connected only after both tabs are filled. Adding the first page already changes the current
    // page, and PageControlChange uses controls that did not exist at that moment.
    connect(PageControlColors, &QTabWidget::currentChanged, this, [this] { PageControlChange(); });
    Constructed = true;
    // A starting colour is needed because positionning derives the marker, the cursors, the bar
    // and the edits from CurrentColor.
    CurrentColor = clBlack;
    positionning();
    // Centred on the screen, its frame once the window system has drawn it.
    PlaceOver(*this, nullptr);
}

TMyColorBox::~TMyColorBox() { EndLinksToWindow(this); }

void TMyColorBox::MakeCursorPictures()
{
    // The map cursor: a cross of four arrows, 15 x 15.
    auto cross = [](QColor colour, QColor halo) {
        QImage picture(15, 15, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        auto draw = [&](QColor c, int width) {
            painter.setPen(QPen(c, width, Qt::SolidLine, Qt::SquareCap));
            painter.drawLine(7, 1, 7, 5);
            painter.drawLine(7, 9, 7, 13);
            painter.drawLine(1, 7, 5, 7);
            painter.drawLine(9, 7, 13, 7);
        };
        // The wide halo goes down first and the thin line on top of it, so the cross keeps a
        // contrasting rim over light and dark parts of the map.
        draw(halo, 3);
        draw(colour, 1);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawPolygon(QPolygon({QPoint(7, 0), QPoint(4, 3), QPoint(10, 3)}));
        painter.drawPolygon(QPolygon({QPoint(7, 14), QPoint(4, 11), QPoint(10, 11)}));
        painter.drawPolygon(QPolygon({QPoint(0, 7), QPoint(3, 4), QPoint(3, 10)}));
        painter.drawPolygon(QPolygon({QPoint(14, 7), QPoint(11, 4), QPoint(11, 10)}));
        return picture;
    };
    ImageCursorFocused = cross(Qt::black, Qt::white);
    ImageCursorUnfocused = cross(QColor(128, 128, 128), QColor(224, 224, 224));
    // The lightness cursor: an arrow pointing left at the bar, 15 x 11.
    auto arrow = [](QColor fill) {
        QImage picture(15, 11, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setPen(Qt::black);
        painter.setBrush(fill);
        painter.drawPolygon(QPolygon({QPoint(0, 5), QPoint(7, 0), QPoint(14, 0), QPoint(14, 10), QPoint(7, 10)}));
        return picture;
    };
    ImageCursorLightFocused = arrow(Qt::black);
    ImageCursorLightUnFocused = arrow(QColor(192, 192, 192));
    ImageSpotpainted = HexFrame(19, 19, Qt::black, Qt::white);
    ImageBigSpotPainted = HexFrame(37, 41, Qt::black, Qt::white);
}

void TMyColorBox::TabsheetPersonnaliseesCreate()
{
    RGBMode = true;
    MapCursorFocused = true;
    LightCursorFocused = false;
    mapDrag_ = mapCursorDrag_ = lightImageDrag_ = lightPanelDrag_ = lightCursorDrag_ = false;
    Updating = false;
    QWidget *tab = TabSheetPersonnalisees;

    // The hue-saturation map: hue grows to the right, saturation upwards, lightness one half.
    mapPicture_ = QImage(MapSize, MapSize, QImage::Format_RGB32);
    for (int row = 0; row < MapSize; ++row) {
        QRgb *line = reinterpret_cast<QRgb *>(mapPicture_.scanLine(row));
        // Column 85 of row 0 has hue 85 / 255 = 1/3 and saturation 1; row 255 has saturation 0.
        // PickCursorColor reads the chosen colour back from these pixels.
        for (int col = 0; col < MapSize; ++col)
            line[col] = ColorToPixel(HSLToColor(float(col) / 255.0f, float(255 - row) / 255.0f, 0.5f));
    }
    ImageColors = new TImageControl(tab);
    ImageColors->setObjectName(QStringLiteral("ImageColors"));
    ImageColors->setGeometry(8, 8, MapSize, MapSize);
    ImageColors->SetPicture(mapPicture_);
    ImageColors->installEventFilter(this);
    ImageCursor = new TImageControl(tab);
    ImageCursor->setObjectName(QStringLiteral("ImageCursor"));
    ImageCursor->resize(15, 15);
    ImageCursor->SetPicture(ImageCursorFocused);
    ImageCursor->installEventFilter(this);

    PanelImageColorsLight = new QWidget(tab);
    PanelImageColorsLight->setObjectName(QStringLiteral("PanelImageColorsLight"));
    // The panel leaves room for the arrow beside the bar. The bar starts at y 6, so the 11-pixel
    // arrow runs from y 1 at position 0 to y 267 at position 255, within the height of 268.
    // Across, it takes x 27 to 42 of 44.
    PanelImageColorsLight->setGeometry(272, 2, 44, 268);
    PanelImageLight = new QWidget(PanelImageColorsLight);
    PanelImageLight->setObjectName(QStringLiteral("PanelImageLight"));
    PanelImageLight->setGeometry(2, 6, LightWidth, MapSize);
    PanelImageLight->installEventFilter(this);
    ImageLight = new TImageControl(PanelImageLight);
    ImageLight->setObjectName(QStringLiteral("ImageLight"));
    ImageLight->setGeometry(0, 0, LightWidth, MapSize);
    ImageLight->installEventFilter(this);
    ImageCursorLight = new TImageControl(PanelImageColorsLight);
    ImageCursorLight->setObjectName(QStringLiteral("ImageCursorLight"));
    ImageCursorLight->resize(15, 11);
    ImageCursorLight->SetPicture(ImageCursorLightUnFocused);
    ImageCursorLight->installEventFilter(this);

    ComboBoxModes = new QComboBox(tab);
    ComboBoxModes->setObjectName(QStringLiteral("ComboBoxModes"));
    ComboBoxModes->addItems({QStringLiteral("RVB"), QStringLiteral("TSL")});
    ComboBoxModes->setGeometry(8, 280, 70, 24);
    ComboBoxModes->installEventFilter(this);
    // Connected after the items are added: adding them selects the first one, and
    // ComboBoxModesChange would then write to labels that are created further down.
    connect(ComboBoxModes, &QComboBox::currentTextChanged, this, [this] { ComboBoxModesChange(); });

    const char *labelNames[3] = {"LabelRed", "LabelGreen", "LabelBlue"};
    const char *labelTexts[3] = {"Rouge:", "Vert:", "Bleu:"};
    const char *editNames[3] = {"EditRed", "EditGreen", "EditBlue"};
    const char *upDownNames[3] = {"UpDownRed", "UpDownGreen", "UpDownBlue"};
    QLabel *labels[3];
    QLineEdit *edits[3];
    TUpDown *upDowns[3];
    for (int i = 0; i < 3; ++i) {
        const int left = 8 + 104 * i;
        labels[i] = MakeLabel(tab, labelNames[i], QString::fromUtf8(labelTexts[i]), QRect(left, 312, 96, 16));
        edits[i] = MakeEdit(tab, editNames[i], QRect(left, 330, 46, 24), false);
        edits[i]->installEventFilter(this);
        upDowns[i] = new TUpDown(edits[i], 0, 255, tab);
        upDowns[i]->setObjectName(QString::fromLatin1(upDownNames[i]));
        upDowns[i]->setGeometry(left + 46, 330, 16, 24);
        // EditChange reads EditRed and the other members, which are assigned only after this loop.
        // No edit's text may change between this connection and those assignments.
        connect(edits[i], &QLineEdit::textChanged, this, [this] { EditChange(); });
        connect(upDowns[i], &TUpDown::Clicked, this, [this] {
            // A click on an up-down leaves the cursors and the honeycomb's marker.
            CursorsUnSetFocus();
            ImageSpot->hide();
        });
    }
    LabelRed = labels[0];
    LabelGreen = labels[1];
    LabelBlue = labels[2];
    EditRed = edits[0];
    EditGreen = edits[1];
    EditBlue = edits[2];
    EditRed->setMaxLength(3);
    UpDownRed = upDowns[0];
    UpDownGreen = upDowns[1];
    UpDownBlue = upDowns[2];
}

void TMyColorBox::TabsheetStandardCreate()
{
    QWidget *tab = TabSheetStandard;
    ImageDiscretColors = new TImageControl(tab);
    ImageDiscretColors->setObjectName(QStringLiteral("ImageDiscretColors"));
    ImageDiscretColors->setGeometry(24, 4, TColorHoneycomb::PictureWidth, TColorHoneycomb::PictureHeight);
    ImageDiscretColors->SetPicture(honeycomb_.Picture());
    // Only the control's screen copy loses this colour. SubImageSpotMouseDown tests the pixels of
    // the honeycomb's own picture, so clearing them here does not affect which cell a click finds.
    ImageDiscretColors->SetTransparentColor(clMedGray);
    ImageDiscretColors->installEventFilter(this);

    ImageBigWhite = new TImageControl(tab);
    ImageBigWhite->setObjectName(QStringLiteral("ImageBigWhite"));
    ImageBigWhite->SetPicture(HexFrame(37, 41, QColor(96, 96, 96), QColor(192, 192, 192)));
    const TSpotColor &grey0 = honeycomb_.GreyCells()[0];
    // Cell coordinates are centres within the picture. Subtracting 18 and 20, the halves of 37 and
    // 41 rounded down, centres the frame on the first grey cell.
    ImageBigWhite->setGeometry(ImageDiscretColors->x() + grey0.X - 18, ImageDiscretColors->y() + grey0.Y - 20, 37, 41);
    // The frame lies above the honeycomb, so clicks must fall through it to ImageDiscretColors.
    // ImageSpot needs the same setting, or the selected cell could not be clicked.
    ImageBigWhite->setAttribute(Qt::WA_TransparentForMouseEvents);
    ImageBigWhite->hide();

    ImageSpot = new TImageControl(tab);
    ImageSpot->setObjectName(QStringLiteral("ImageSpot"));
    ImageSpot->SetPicture(ImageSpotpainted);
    ImageSpot->setAttribute(Qt::WA_TransparentForMouseEvents);

    const char *names[6] = {"EditRed2", "EditGreen2", "EditBlue2", "EditHue2", "EditSaturation2", "EditLight2"};
    const char *labelNames[6] = {"LabelRed2", "LabelGreen2", "LabelBlue2", "LabelHue2", "LabelSaturation2", "LabelLight2"};
    const char *texts[6] = {"Rouge:", "Vert:", "Bleu:", "Teinte:", "Saturation:", "Lumière:"};
    QLineEdit *edits[6];
    for (int i = 0; i < 6; ++i) {
        // Two rows of three: index 4 is column 1 of row 1, so left is 4 + 104 = 108 and top is 282
        // + 30 = 312.
        const int left = 4 + 104 * (i % 3), top = 282 + 30 * (i / 3);
        MakeLabel(tab, labelNames[i], QString::fromUtf8(texts[i]), QRect(left, top + 4, 70, 16));
        edits[i] = MakeEdit(tab, names[i], QRect(left + 70, top, 32, 24), true);
        // These read-only edits can be clicked but are left out of the Tab order.
        edits[i]->setFocusPolicy(Qt::ClickFocus);
    }
    EditRed2 = edits[0];
    EditGreen2 = edits[1];
    EditBlue2 = edits[2];
    EditHue2 = edits[3];
    EditSaturation2 = edits[4];
    EditLight2 = edits[5];

    honeycombDrag_ = false;
    ImageSpot->hide();
}

// ---------------------------------------------------------------------------------------------
// Colour, swatches and edits

void TMyColorBox::SetOldColor(TColor color)
{
    // ChosenColor starts as the old colour, so it already holds a valid value before ButtonOkClick
    // or ButtonCancelClick writes it.
    OldColor = CurrentColor = ChosenColor = color;
    if (!Constructed)
        return;
    const bool onCell = positionning();
    PageControlColors->setCurrentWidget(onCell ? TabSheetStandard : TabSheetPersonnalisees);
}

void TMyColorBox::FillShapeNewColor()
{
    // CurrentColor is overwritten from the three HSL fields, not just displayed. Callers must set
    // those fields first; otherwise a colour just stored in CurrentColor is replaced by the
    // previous one.
    CurrentColor = HSLToColor(Hue, Saturation, Lightness);
    ShapeNewColor->SetBrushColor(CurrentColor);
}

void TMyColorBox::FillShapeOldColor()
{
    ShapeOldColor->SetBrushColor(OldColor);
}

int TMyColorBox::ChannelValue(int channel) const
{
    // The edits have no fixed meaning: channels 0, 1 and 2 are red, green and blue in RGBMode and
    // hue, saturation and lightness otherwise. The values come from the HSL fields, so switching
    // modes needs no conversion of the edit texts.
    if (RGBMode) {
        const TColor c = HSLToColor(Hue, Saturation, Lightness);
        return channel == 0 ? RedOf(c) : channel == 1 ? GreenOf(c) : BlueOf(c);
    }
    return UnitToByte(channel == 0 ? Hue : channel == 1 ? Saturation : Lightness);
}

void TMyColorBox::UpdateEditNewColor()
{
    // The earlier value is restored instead of cleared, since callers such as PickCursorColor
    // already hold the guard. Without it, the first edit rewritten could start EditChange while
    // the other two still show the old colour.
    const bool was = Updating;
    Updating = true;
    UpDownRed->SetPosition(ChannelValue(0));
    UpDownGreen->SetPosition(ChannelValue(1));
    UpDownBlue->SetPosition(ChannelValue(2));
    Updating = was;
}

void TMyColorBox::UpdateEdit2NewColor()
{
    // Nothing is written while the other tab is in front; PageControlChange fills these edits when
    // the user returns.
    if (PageControlColors->currentWidget() != TabSheetStandard)
        return;
    const TColor c = HSLToColor(Hue, Saturation, Lightness);
    EditRed2->setText(QString::number(RedOf(c)));
    EditGreen2->setText(QString::number(GreenOf(c)));
    EditBlue2->setText(QString::number(BlueOf(c)));
    EditHue2->setText(QString::number(UnitToByte(Hue)));
    EditSaturation2->setText(QString::number(UnitToByte(Saturation)));
    EditLight2->setText(QString::number(UnitToByte(Lightness)));
}

// Saturation comes before hue here, the reverse of HSLToColor. Both are floats, so swapped
// arguments would compile without a warning.
void TMyColorBox::FillImageWithLight(float saturation, float hue)
{
    QImage bar(LightWidth, MapSize, QImage::Format_RGB32);
    for (int row = 0; row < MapSize; ++row) {
        // White is at the top and black at the bottom: row 0 has lightness 1, row 51 has 204 / 255
        // = 0.8 and row 255 has 0.
        const uint32_t pixel = ColorToPixel(HSLToColor(hue, saturation, float(255 - row) / 255.0f));
        QRgb *line = reinterpret_cast<QRgb *>(bar.scanLine(row));
        for (int col = 0; col < LightWidth; ++col)
            line[col] = pixel;
    }
    ImageLight->SetPicture(bar);
}

// ---------------------------------------------------------------------------------------------
// The custom tab's cursors

void TMyColorBox::PlaceMapCursor(QPoint centre)
{
    // Clamping keeps the centre on a real pixel of mapPicture_, which PickCursorColor reads
    // without a check of its own. A drag to (300, -4) stops at (255, 0). The cursor is 15 pixels
    // wide and high, so its corner lies 7 before the centre.
    mapCentre_ = QPoint(std::clamp(centre.x(), 0, MapSize - 1), std::clamp(centre.y(), 0, MapSize - 1));
    ImageCursor->move(ImageColors->pos() + mapCentre_ - QPoint(7, 7));
}

void TMyColorBox::PlaceLightCursor(int centre)
{
    // The clamp keeps PickLightness within 0..1 when a drag or an arrow key goes past an end of
    // the bar.
    lightCentre_ = std::clamp(centre, 0, MapSize - 1);
    ImageCursorLight->move(PanelImageLight->x() + LightWidth, PanelImageLight->y() + lightCentre_ - 5);
}

void TMyColorBox::PlaceCursorsFromHSL()
{
    // Rows are counted from the top while saturation and lightness grow upwards, so both are
    // subtracted from 255. Saturation 1 is row 0.
    PlaceMapCursor(QPoint(UnitToByte(Hue), 255 - UnitToByte(Saturation)));
    PlaceLightCursor(255 - UnitToByte(Lightness));
}

void TMyColorBox::CursorsUnSetFocus()
{
    // With both flags off, FormKeyDown ignores the arrow keys on the custom tab until a cursor is
    // pressed again.
    MapCursorFocused = LightCursorFocused = false;
    ImageCursor->SetPicture(ImageCursorUnfocused);
    ImageCursorLight->SetPicture(ImageCursorLightUnFocused);
}

void TMyColorBox::FocusMapCursor()
{
    // At most one of the two flags is set at a time; FormKeyDown tests the map's first. The
    // pictures change along with the flags so that the user sees which cursor the arrow keys move.
    MapCursorFocused = true;
    LightCursorFocused = false;
    ImageCursor->SetPicture(ImageCursorFocused);
    ImageCursorLight->SetPicture(ImageCursorLightUnFocused);
    EditKeyReceiver->setFocus();
    ImageSpot->hide();
}

void TMyColorBox::FocusLightCursor()
{
    MapCursorFocused = false;
    LightCursorFocused = true;
    ImageCursor->SetPicture(ImageCursorUnfocused);
    ImageCursorLight->SetPicture(ImageCursorLightFocused);
    EditKeyReceiver->setFocus();
    ImageSpot->hide();
}

// Call this after PlaceMapCursor. The colour is read from the map's pixel, and only its hue and
// saturation are taken: the map is drawn at lightness one half, so the lightness chosen on the bar
// is kept. The bar is redrawn because its colours depend on the other two values.
void TMyColorBox::PickCursorColor()
{
    const THSL picked = [&] {
        const TColor c = PixelToColor(mapPicture_.pixel(mapCentre_));
        return RGBToHSL(RedOf(c), GreenOf(c), BlueOf(c));
    }();
    Hue = picked.Hue;
    Saturation = picked.Saturation;
    const bool was = Updating;
    Updating = true;
    FillShapeNewColor();
    UpdateEditNewColor();
    FillImageWithLight(Saturation, Hue);
    Updating = was;
}

void TMyColorBox::PickLightness()
{
    // Position 51 gives 204 / 255 = 0.8. The bar needs no new picture, since it depends on hue and
    // saturation alone.
    Lightness = float(255 - lightCentre_) / 255.0f;
    const bool was = Updating;
    Updating = true;
    FillShapeNewColor();
    UpdateEditNewColor();
    Updating = was;
}

void TMyColorBox::ComboBoxModesChange()
{
    CursorsUnSetFocus();
    // RGBMode has to be set before UpdateEditNewColor, where ChannelValue reads it. The colour
    // stays the same; only the labels and the numbers in the edits change. eventFilter also calls
    // this when the combo box gains the focus.
    RGBMode = ComboBoxModes->currentText() == QStringLiteral("RVB");
    if (RGBMode) {
        LabelRed->setText(QStringLiteral("Rouge:"));
        LabelGreen->setText(QStringLiteral("Vert:"));
        LabelBlue->setText(QStringLiteral("Bleu:"));
    } else {
        LabelRed->setText(QStringLiteral("Teinte:"));
        LabelGreen->setText(QStringLiteral("Saturation:"));
        LabelBlue->setText(QStringLiteral("Lumière:"));
    }
    const bool was = Updating;
    Updating = true;
    FillShapeNewColor();
    UpdateEditNewColor();
    Updating = was;
}

void TMyColorBox::EditChange()
{
    if (Updating)
        return;
    Updating = true; // our own rewrites of the edits do not come back here
    QLineEdit *edits[3] = {EditRed, EditGreen, EditBlue};
    TUpDown *upDowns[3] = {UpDownRed, UpDownGreen, UpDownBlue};
    // The first pass asks the up-downs to put back the current channel value where the text is no
    // number. It must come before the HSL fields change, because ChannelValue computes from them.
    // Empty edits are left alone.
    for (int i = 0; i < 3; ++i) {
        const QString text = edits[i]->text();
        if (!text.isEmpty() && !IsIntegerText(text))
            upDowns[i]->SetPosition(ChannelValue(i));
    }
    int values[3];
    for (int i = 0; i < 3; ++i) {
        const QString text = edits[i]->text();
        // An empty edit counts as 0 but is not rewritten, so the user can clear it and type a new
        // number.
        if (text.isEmpty()) {
            values[i] = 0;
            continue;
        }
        int value = ClampedIntegerOf(text);
        // "300" comes back as 256 and is shown as 255. setText moves the text cursor, so it is
        // placed at the end explicitly for further typing.
        if (value >= 256) {
            value = 255;
            edits[i]->setText(QStringLiteral("255"));
            edits[i]->setCursorPosition(3);
        } else if (value < 0) {
            // Only pasting brings a sign here; a negative channel counts as 0.
            value = 0;
            edits[i]->setText(QStringLiteral("0"));
            edits[i]->setCursorPosition(1);
        }
        values[i] = value;
    }
    if (RGBMode) {
        const THSL hsl = RGBToHSL(values[0], values[1], values[2]);
        Hue = hsl.Hue;
        Saturation = hsl.Saturation;
        Lightness = hsl.Lightness;
        PlaceCursorsFromHSL();
    } else {
        Hue = float(values[0]) / 255.0f;
        Saturation = float(values[1]) / 255.0f;
        Lightness = float(values[2]) / 255.0f;
        // In this mode the edits hold the cursor positions directly, so the typed numbers are used
        // without a detour through the fractions. Hue 85 and saturation 255 put the map cursor at
        // (85, 0).
        PlaceMapCursor(QPoint(values[0], 255 - values[1]));
        PlaceLightCursor(255 - values[2]);
    }
    FillImageWithLight(Saturation, Hue);
    FillShapeNewColor();
    // Plain false is correct here, since the method returns at once when the guard is already set.
    Updating = false;
}

bool TMyColorBox::EditKeyPress(QKeyEvent *event)
{
    // Returning true makes eventFilter swallow the key before the edit sees it; false lets the
    // edit handle it. Characters other than digits, Enter and Backspace are swallowed.
    ImageSpot->hide();
    const QString text = event->text();
    if (text.isEmpty() || (event->modifiers() & Qt::ControlModifier))
        return false; // keys without a character (arrows, Delete) and shortcuts (paste) pass
    const QChar c = text[0];
    if ((c >= u'0' && c <= u'9') || c == u'\r' || c == u'\b' || event->key() == Qt::Key_Backspace ||
        event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return false;
    return true;
}

// ---------------------------------------------------------------------------------------------
// The "Standard" tab

void TMyColorBox::ShowMarkerOn(const TSpotColor &cell, bool large)
{
    // The cell's centre is in picture coordinates and ImageSpot is a sibling of the honeycomb
    // control, so that control's position is added. For the small marker on a cell at (100, 50),
    // left is 24 + 100 - 9 = 115 and top is 4 + 50 - 9 = 45. Showing the marker is left to the
    // caller.
    const QImage &picture = large ? ImageBigSpotPainted : ImageSpotpainted;
    ImageSpot->SetPicture(picture);
    ImageSpot->setGeometry(ImageDiscretColors->x() + cell.X - picture.width() / 2,
                           ImageDiscretColors->y() + cell.Y - picture.height() / 2, picture.width(),
                           picture.height());
}

// Brings the whole form in line with CurrentColor and returns whether a cell has that colour. The
// honeycomb is searched before the greys, so a colour found in both is marked in the honeycomb.
bool TMyColorBox::positionning()
{
    bool grey = false;
    int index = honeycomb_.FindHoneycombColor(CurrentColor);
    if (index < 0) {
        index = honeycomb_.FindGreyColor(CurrentColor);
        grey = index >= 0;
    }
    const bool found = index >= 0;
    if (found) {
        const TSpotColor &cell = grey ? GreyCells()[index] : HoneycombCells()[index];
        ShowMarkerOn(cell, grey && TColorHoneycomb::IsLargeGrey(index));
        ImageSpot->show();
        // The cast copies only the cell's part of Selection; SelectedColor is a separate field and
        // must be set next to it.
        static_cast<TSpotColor &>(Selection) = cell;
        Selection.SelectedColor = CurrentColor;
    } else {
        // The marker waits on the last cell of the lowest row, keeping its visibility.
        const TSpotColor &cell = HoneycombCells()[honeycomb_.LowestRowLastCell()];
        ShowMarkerOn(cell, false);
        static_cast<TSpotColor &>(Selection) = cell;
        // Taking the cell's own colour makes SelectedColor differ from CurrentColor.
        // SubImageSpotMouseDown relies on that difference to accept a click on this very cell.
        Selection.SelectedColor = cell.Color;
    }
    ImageBigWhite->setVisible(CurrentColor == clWhite);
    FillShapeOldColor();
    ShapeNewColor->SetBrushColor(CurrentColor);
    const THSL hsl = ColorToHSL(CurrentColor);
    Hue = hsl.Hue;
    Saturation = hsl.Saturation;
    Lightness = hsl.Lightness;
    PlaceCursorsFromHSL();
    FillImageWithLight(Saturation, Hue);
    const bool was = Updating;
    Updating = true;
    FillShapeNewColor();
    UpdateEditNewColor();
    Updating = was;
    return found;
}

void TMyColorBox::RefreshAfterSelection()
{
    const bool was = Updating;
    Updating = true;
    // The HSL fields come first because the calls below read them, and FillShapeNewColor would
    // otherwise turn CurrentColor back into the previous colour.
    const THSL hsl = ColorToHSL(CurrentColor);
    Hue = hsl.Hue;
    Saturation = hsl.Saturation;
    Lightness = hsl.Lightness;
    UpdateEdit2NewColor();
    FillShapeNewColor();
    PlaceCursorsFromHSL();
    FillImageWithLight(Saturation, Hue);
    UpdateEditNewColor();
    Updating = was;
}

// Only the selection, CurrentColor and the marker's place change here. Callers show the marker and
// then run RefreshAfterSelection to bring the HSL fields and the other controls up to date.
void TMyColorBox::SelectPlace(TColorHoneycomb::TPlace place)
{
    const TSpotColor &cell = honeycomb_.Cell(place);
    static_cast<TSpotColor &>(Selection) = cell;
    Selection.SelectedColor = cell.Color;
    CurrentColor = cell.Color;
    ShowMarkerOn(cell, place.Grey && TColorHoneycomb::IsLargeGrey(place.Index));
}

// Serves presses, drags and double clicks alike. The result tells whether the point lay on
// something other than the background, and a double click confirms the dialog only then.
bool TMyColorBox::SubImageSpotMouseDown(QPoint at)
{
    honeycombDrag_ = true;
    EditKeyReceiver->setFocus();
    const QImage &picture = honeycomb_.Picture();
    // During a drag the mouse may leave the control while it still receives the moves, so the
    // point can lie outside the picture and must not be used to read a pixel.
    if (!picture.rect().contains(at))
        return false;
    const TColor pixel = PixelToColor(picture.pixel(at));
    // The bottom left pixel serves as the sample of the background colour.
    if (pixel == PixelToColor(picture.pixel(0, picture.height() - 1)))
        return false; // the background
    // A colour placed on no cell leaves the selection on a cell of another colour: looking up
    // always then, so that a click on that cell takes its colour.
    if (pixel != Selection.SelectedColor || pixel == clWhite || CurrentColor != Selection.SelectedColor) {
        // The height of the click decides which group is searched, because a colour such as white
        // may be in both. A pixel whose colour belongs to no cell of its group leaves the
        // selection as it was.
        if (at.y() < honeycomb_.GreyLine()) {
            const int index = honeycomb_.FindHoneycombColor(pixel);
            if (index >= 0) {
                SelectPlace({false, index});
                ImageBigWhite->setVisible(pixel == clWhite);
            }
        } else {
            const int index = honeycomb_.FindGreyColor(pixel);
            if (index >= 0) {
                SelectPlace({true, index});
                ImageBigWhite->hide();
            }
        }
        ImageSpot->show();
    }
    RefreshAfterSelection();
    return true;
}

void TMyColorBox::FormKeyDown(int key)
{
    if (PageControlColors->currentWidget() == TabSheetStandard) {
        TColorHoneycomb::TArrow arrow;
        // arrow has no value for other keys, so it may be read only when isArrow is still true.
        bool isArrow = true;
        switch (key) {
        case Qt::Key_Left: arrow = TColorHoneycomb::TArrow::Left; break;
        case Qt::Key_Up: arrow = TColorHoneycomb::TArrow::Up; break;
        case Qt::Key_Right: arrow = TColorHoneycomb::TArrow::Right; break;
        case Qt::Key_Down: arrow = TColorHoneycomb::TArrow::Down; break;
        default: isArrow = false; break;
        }
        if (isArrow) {
            const bool grey = SelectionIsGrey();
            // The step starts from Selection, not from CurrentColor. positionning always leaves
            // Selection on a cell, so the arrows work even when no cell has the current colour.
            const TColorHoneycomb::TPlace from{grey, Selection.CellIndex};
            SelectPlace(honeycomb_.Step(from, arrow));
        }
        ImageBigWhite->setVisible(CurrentColor == clWhite && !SelectionIsGrey());
        ImageSpot->show();
        RefreshAfterSelection();
        return;
    }
    if (MapCursorFocused) {
        QPoint centre = mapCentre_;
        switch (key) {
        case Qt::Key_Left: centre.rx() -= 1; break;
        case Qt::Key_Right: centre.rx() += 1; break;
        case Qt::Key_Up: centre.ry() -= 1; break;
        case Qt::Key_Down: centre.ry() += 1; break;
        default: return;
        }
        // PlaceMapCursor clamps the moved centre, so an arrow key pressed at the edge leaves the
        // cursor where it is.
        PlaceMapCursor(centre);
        PickCursorColor();
    } else if (LightCursorFocused) {
        int centre = lightCentre_;
        switch (key) {
        // Up lowers the position and thereby raises the lightness by 1/255.
        case Qt::Key_Up: centre -= 1; break;
        case Qt::Key_Down: centre += 1; break;
        default: return;
        }
        PlaceLightCursor(centre);
        PickLightness();
    }
}

void TMyColorBox::PageControlChange()
{
    if (PageControlColors->currentWidget() == TabSheetStandard) {
        UpdateEdit2NewColor();
        // The colour may have changed on the custom tab, so the marker has to be looked up again.
        positionning();
    }
}

// ---------------------------------------------------------------------------------------------
// Buttons, showing, events

void TMyColorBox::ButtonOkClick()
{
    ChosenColor = CurrentColor;
    SetModalResult(mrOk);
}

void TMyColorBox::ButtonCancelClick()
{
    // The old colour is put in place of anything picked meanwhile, because CurrentColor follows
    // each click and is not undone.
    ChosenColor = OldColor;
    SetModalResult(mrCancel);
}

void TMyColorBox::showEvent(QShowEvent *event)
{
    TModalForm::showEvent(event);
    EditKeyReceiver->setFocus();
    // Fills the edits when the standard tab is already in front, as setCurrentWidget then signals
    // no change. Coming from the other tab, this call does nothing and PageControlChange fills
    // them.
    UpdateEdit2NewColor();
    PageControlColors->setCurrentWidget(TabSheetStandard);
}

// Returning true ends the event here; false passes it on to the watched control. Mouse events are
// handled first, by control, then the keys, then the combo box's focus.
bool TMyColorBox::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseMove ||
                       type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick;
    if (mouse) {
        auto *me = static_cast<QMouseEvent *>(event);
        auto *widget = static_cast<QWidget *>(watched);
        const QPoint local = me->position().toPoint();
        // button() names the button that caused a press or release. It is empty for moves, which
        // is why the honeycomb's drag asks buttons() instead.
        const bool leftPress = type == QEvent::MouseButtonPress && me->button() == Qt::LeftButton;
        const bool leftRelease = type == QEvent::MouseButtonRelease && me->button() == Qt::LeftButton;
        const bool dblClick = type == QEvent::MouseButtonDblClick && me->button() == Qt::LeftButton;

        if (watched == ImageDiscretColors) {
            if (leftPress) {
                SubImageSpotMouseDown(local);
                return true;
            }
            if (type == QEvent::MouseMove && honeycombDrag_ && (me->buttons() & Qt::LeftButton)) {
                SubImageSpotMouseDown(local);
                return true;
            }
            if (leftRelease) {
                honeycombDrag_ = false;
                return true;
            }
            // Qt sends this in place of the second press, so the cell under the mouse is selected
            // again before the dialog is confirmed.
            if (dblClick) {
                if (SubImageSpotMouseDown(local))
                    ButtonOkClick();
                return true;
            }
            return false;
        }

        // The map and its cursor: positions in map coordinates.
        if (watched == ImageColors || watched == ImageCursor) {
            // Both controls are converted to map coordinates through the tab they share. The
            // cursor moves under the mouse during a drag, so its own local coordinates would shift
            // with it.
            const QPoint inMap = widget->mapTo(TabSheetPersonnalisees, local) - ImageColors->pos();
            if (leftPress) {
                FocusMapCursor();
                if (watched == ImageColors) {
                    mapDrag_ = true;
                    PlaceMapCursor(inMap);
                } else {
                    mapCursorDrag_ = true;
                    // Remembers where the cursor was gripped so that it does not jump. Gripped 3
                    // pixels right of its centre, the offset is (3, 0), and each move subtracts it
                    // again.
                    mapDragOffset_ = inMap - mapCentre_;
                }
                PickCursorColor();
                return true;
            }
            if (type == QEvent::MouseMove && (mapDrag_ || mapCursorDrag_)) {
                PlaceMapCursor(mapDrag_ ? inMap : inMap - mapDragOffset_);
                PickCursorColor();
                return true;
            }
            if (leftRelease) {
                mapDrag_ = mapCursorDrag_ = false;
                FillImageWithLight(Saturation, Hue);
                return true;
            }
            if (dblClick && watched == ImageCursor) {
                ButtonOkClick();
                return true;
            }
            return false;
        }

        // The lightness bar, its panel and its cursor: heights in bar coordinates.
        if (watched == ImageLight || watched == PanelImageLight || watched == ImageCursorLight) {
            // The bar, its panel and the arrow have different origins, so the point goes through
            // the outer panel they share. A result of 0 is the bar's top row.
            const int inBar = widget->mapTo(PanelImageColorsLight, local).y() - PanelImageLight->y();
            if (leftPress) {
                FocusLightCursor();
                if (watched == ImageCursorLight) {
                    lightCursorDrag_ = true;
                    // As on the map, the arrow keeps its distance from the mouse, while a press on
                    // the bar itself moves the arrow there at once.
                    lightDragOffset_ = inBar - lightCentre_;
                } else {
                    (watched == ImageLight ? lightImageDrag_ : lightPanelDrag_) = true;
                    PlaceLightCursor(inBar);
                }
                PickLightness();
                return true;
            }
            if (type == QEvent::MouseMove && (lightImageDrag_ || lightPanelDrag_ || lightCursorDrag_)) {
                PlaceLightCursor(lightCursorDrag_ ? inBar - lightDragOffset_ : inBar);
                PickLightness();
                return true;
            }
            if (leftRelease) {
                lightImageDrag_ = lightPanelDrag_ = lightCursorDrag_ = false;
                return true;
            }
            if (dblClick && watched == ImageLight) {
                ButtonOkClick();
                return true;
            }
            return false;
        }

        if (watched == EditRed || watched == EditGreen || watched == EditBlue) {
            if (type == QEvent::MouseButtonPress)
                CursorsUnSetFocus();
            // The press goes on to the edit, which still has to take the focus and place its text
            // cursor.
            return false;
        }

        if (watched == PageControlColors->tabBar() && type == QEvent::MouseButtonPress) {
            PageControlColors->setFocus();
            CursorsUnSetFocus();
            // The filter runs before the tab bar handles the press, so currentWidget is still the
            // page shown before the click.
            if (PageControlColors->currentWidget() == TabSheetStandard)
                EditKeyReceiver->setFocus();
            return false;
        }
        return false;
    }

    if (type == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(event);
        if (watched == EditRed || watched == EditGreen || watched == EditBlue)
            return EditKeyPress(ke);
        if (watched == EditKeyReceiver) {
            // Escape and the Tab keys go on to Qt's usual handling; other keys stop here after
            // FormKeyDown.
            if (ke->key() == Qt::Key_Escape || ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab)
                return false;
            FormKeyDown(ke->key());
            return true;
        }
    }
    if (type == QEvent::FocusIn && watched == ComboBoxModes)
        ComboBoxModesChange();
    return false;
}

// ---------------------------------------------------------------------------------------------

bool TMyColorDialog::execute()
{
    TExecuteSteps<TMyColorBox> steps;
    // It belongs to the window whose command asks for a colour, the one the user works in, as
    // every dialog a window opens.
    steps.MakeForm = [] { return std::make_unique<TMyColorBox>(DialogParent(nullptr)); };
    // The colour goes in through SetOldColor, which also places the marker and cursors. The window
    // icon is set only when the application has one.
    steps.CopyIn = [this](TMyColorBox &f) {
        f.SetOldColor(Color);
        if (!QApplication::windowIcon().isNull())
            f.setWindowIcon(QApplication::windowIcon());
    };
    // The int is ignored, so the colour is taken from the form in the same way for each result.
    steps.CopyBack = [this](TMyColorBox &f, int) { Color = f.Color(); };
    steps.AlwaysCopyBack = true;
    return ExecuteModalForm(steps);
}

} // namespace jorvane
