// The editor panel of a shape or picture object: its controls, its preparation, the numeric
// edits of position, angle, size, scale and translucency, "Rétablir", the commit of the
// private copy, and the opener of the panel.
#include "graphwidgets/panels/shapepanel.h"

#include <QAction>
#include <QCheckBox>
#include <QCursor>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "common/program/options.h"
#include "controls/widgets/updown.h"
#include "drawing/bitmap/bitmapobject.h"
#include "drawing/bitmap/bitmapobjectedit.h"
#include "drawing/objects/drawinghost.h"
#include "graphwidgets/panels/shapepaneltext.h"

namespace jorvane {

using namespace panelrules;

namespace {

// Zero counts as positive, so a frame with no extent still gets a direction and the sizes
// multiplied by it in scaleSizes do not collapse to 0.
int directionOf(int v) { return v < 0 ? -1 : 1; }

// A small picture in front of an edit: an arrow, a double arrow or an arc, 11 x 11.
enum class Glyph { Right, Up, Width, Height, Angle, Translucency };

// The two strokes of an arrow head at tip, drawn back along (dx, dy) by 3 pixels and 3 pixels
// aside.
void arrowHead(QPainter &p, int x, int y, int dx, int dy)
{
    // Swapping dx and dy gives the sideways offset. For the tip (9, 5) and the direction (-1, 0)
    // of Glyph::Right the strokes end at (6, 2) and (6, 8).
    p.drawLine(x, y, x + 3 * dx + 3 * dy, y + 3 * dy + 3 * dx);
    p.drawLine(x, y, x + 3 * dx - 3 * dy, y + 3 * dy - 3 * dx);
}

QPixmap glyphPicture(Glyph g)
{
    QImage img(11, 11, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so without this fill the background around the strokes
    // would be random.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setPen(QPen(QColor(0, 0, 128), 1));
    switch (g) {
    case Glyph::Right:
        p.drawLine(1, 5, 9, 5);
        arrowHead(p, 9, 5, -1, 0);
        break;
    case Glyph::Up:
        p.drawLine(5, 9, 5, 1);
        arrowHead(p, 5, 1, 0, 1);
        break;
    case Glyph::Width:
        p.drawLine(0, 5, 10, 5);
        arrowHead(p, 0, 5, 1, 0);
        arrowHead(p, 10, 5, -1, 0);
        break;
    case Glyph::Height:
        p.drawLine(5, 0, 5, 10);
        arrowHead(p, 5, 0, 0, 1);
        arrowHead(p, 5, 10, 0, -1);
        break;
    case Glyph::Angle:
        p.drawLine(1, 9, 10, 9);
        p.drawLine(1, 9, 8, 2);
        // Qt counts arc angles in sixteenths of a degree, hence 45 * 16. The rectangle is centred
        // on (1, 9), the corner where the two lines above meet, so the arc spans the angle between
        // them.
        p.drawArc(QRect(-4, 4, 10, 10), 0, 45 * 16);
        break;
    case Glyph::Translucency:
        p.fillRect(1, 1, 6, 6, QColor(0, 0, 160));
        p.fillRect(4, 4, 6, 6, QColor(120, 160, 255, 160));
        break;
    }
    // Painting is closed before the image is converted, so the pixmap is made from the finished
    // picture with no painter still active on it.
    p.end();
    return QPixmap::fromImage(img);
}

// The label belongs to its parent widget, which deletes it; the members keep plain pointers only.
QLabel *pictureLabel(QWidget *parent, const QString &name, int left, int top, Glyph g)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setGeometry(left, top, 11, 11);
    label->setPixmap(glyphPicture(g));
    return label;
}

QGroupBox *groupBox(QWidget *parent, const QString &name, const QString &caption,
                    const QRect &r)
{
    auto *box = new QGroupBox(caption, parent);
    box->setObjectName(name);
    box->setGeometry(r);
    return box;
}

// An up-down made by the panel, moved beside its edit in the edit's own box.
void besideEdit(QWidget *upDown, QLineEdit *e)
{
    // Reparenting comes first because the geometry is counted in the new parent's coordinates.
    // setParent also hides a widget, so without the show() at the end the up-down would stay
    // invisible.
    upDown->setParent(e->parentWidget());
    upDown->setGeometry(e->x() + e->width(), e->y(), 15, e->height());
    upDown->show();
}

QLineEdit *edit(QWidget *parent, const QString &name, int left, int top, int w, int h)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setGeometry(left, top, w, h);
    e->setFrame(true);
    return e;
}

} // namespace

// ---------------------------------------------------------------- construction

TPopupBitMapObject::TPopupBitMapObject(IPanelOwner *owner) : TBitMapObjectPanel(owner)
{
    setObjectName(QStringLiteral("TPopupBitMapObject"));
    // As much wider as the position labels ask.
    BuildFrame(172 + ReadoutColumns(ReadoutFont(font(), true), 19, 74).Grow, FApplyMode ? 293 : 275);
    // The frame width and buildControls both call ReadoutColumns with 19 and 74 and the same font,
    // so the frame and the position group grow by the same amount. A change to one call has to be
    // made in the other.
    buildControls();
    if (FApplyMode)
        MakeApplyToolBar(
            QStringLiteral("Appliquer les modifications de position, d'angle ou de taille"));
    // The panel can be built without an owner; only the tool bar colours are then left out.
    if (FOwner)
        FOwner->PanelMakeTToolBarColors();
}

TPopupBitMapObject::~TPopupBitMapObject() = default;

// Fixed pixel positions are used throughout, and each widget is given a parent that owns it. The
// edits are only created and wired here; their values come later, from UpDateAllEdit, once there
// is an object to show.
void TPopupBitMapObject::buildControls()
{
    QWidget *back = BackPanel;
    TBToolBarDrawing = new QToolBar(back);
    TBToolBarDrawing->setObjectName(QStringLiteral("TBToolBarDrawing"));
    TBToolBarDrawing->move(4, 17);
    TBToolBarDrawing->setIconSize(QSize(16, 16));

    // The translucency group.
    PanelTransparence = new QWidget(back);
    PanelTransparence->setObjectName(QStringLiteral("PanelTransparence"));
    PanelTransparence->setGeometry(66, 20, 88, 21);
    CheckBoxTransparence = new QCheckBox(PanelTransparence);
    CheckBoxTransparence->setObjectName(QStringLiteral("CheckBoxTransparence"));
    CheckBoxTransparence->setGeometry(2, 2, 15, 17);
    CheckBoxTransparence->setToolTip(QStringLiteral(
        "Active/désactive la transparence variable (si l'angle de rotation est congru à 0 "
        "modulo Pi/2)"));
    connect(CheckBoxTransparence, &QCheckBox::clicked, this,
            [this] { CheckBoxTransparenceClick(); });
    // QRect::right() is left + width - 1. The check box ends at 2 + 15 - 1 = 16, so the picture
    // starts at 21 and ends at 31, and the edit after it starts at 34.
    ImageTransparence = pictureLabel(PanelTransparence, QStringLiteral("ImageTransparence"),
                                     CheckBoxTransparence->geometry().right() + 5, 4,
                                     Glyph::Translucency);
    ImageTransparence->setToolTip(QStringLiteral("Transparence du remplissage"));
    EditTransparence = edit(PanelTransparence, QStringLiteral("EditTransparence"),
                            ImageTransparence->geometry().right() + 3, 2, 22, 17);
    EditTransparence->setToolTip(QStringLiteral("Modifie la transparence (en %) du remplissage"));
    UpDownTransparence = MakeUpDown(EditTransparence, 1, 99, true);
    besideEdit(UpDownTransparence, EditTransparence);
    InstallIntegerEdit(EditTransparence, false, [this] { EditOnChange(EditTransparence); });

    // Position and angle: the columns of x and y as wide as their labels ask.
    const QFont readoutFont = ReadoutFont(font(), true);
    const TReadoutColumns readouts = ReadoutColumns(readoutFont, 19, 74);
    // The whole y column (edit, picture and two labels) hangs on columnY, so wider x labels push
    // it right as a block instead of running into it.
    const int columnY = 74 + readouts.Shift;
    GroupBoxPosition = groupBox(back, QStringLiteral("GroupBoxPosition"),
                                QStringLiteral("Position et angle"), QRect(4, 45, 138 + readouts.Grow, 92));
    EditBitMapObjectDX = edit(GroupBoxPosition, QStringLiteral("EditBitMapObjectDX"), 19, 16, 25, 17);
    UpDownBitMapObjectDX = MakeUpDown(EditBitMapObjectDX, -32000, 32000, true);
    besideEdit(UpDownBitMapObjectDX, EditBitMapObjectDX);
    InstallIntegerEdit(EditBitMapObjectDX, true, [this] { EditOnChange(EditBitMapObjectDX); });
    EditBitMapObjectDY = edit(GroupBoxPosition, QStringLiteral("EditBitMapObjectDY"), columnY, 16, 25, 17);
    UpDownBitMapObjectDY = MakeUpDown(EditBitMapObjectDY, -32000, 32000, true);
    besideEdit(UpDownBitMapObjectDY, EditBitMapObjectDY);
    InstallIntegerEdit(EditBitMapObjectDY, true, [this] { EditOnChange(EditBitMapObjectDY); });
    ImageDX = pictureLabel(GroupBoxPosition, QStringLiteral("ImageDX"), 5, 19, Glyph::Right);
    ImageDY = pictureLabel(GroupBoxPosition, QStringLiteral("ImageDY"), columnY - 12, 19, Glyph::Up);
    // One width and one font serve the four labels; both come from the readout measurement, so a
    // label's text and its column stay matched.
    auto label = [&](const QString &name, int left, int top, const QString &text) {
        QLabel *l = new QLabel(text, GroupBoxPosition);
        l->setObjectName(name);
        l->setGeometry(left, top, readouts.Width, 13);
        l->setFont(readoutFont);
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, QColor(128, 128, 128));
        l->setPalette(pal);
        return l;
    };
    // These texts are placeholders; WriteLabels replaces them when an object is prepared.
    LabelPosX = label(QStringLiteral("LabelPosX"), 19, 35, QStringLiteral("x=100"));
    LabelPosY = label(QStringLiteral("LabelPosY"), columnY, 35, QStringLiteral("y=100"));
    LabelPosI = label(QStringLiteral("LabelPosI"), 19, 49, QStringLiteral("i=100"));
    LabelPosJ = label(QStringLiteral("LabelPosJ"), columnY, 49, QStringLiteral("j=100"));
    EditBitMapObjectAngle =
        edit(GroupBoxPosition, QStringLiteral("EditBitMapObjectAngle"), 19, 68, 45, 17);
    // No edit is attached to this up-down, unlike those from MakeUpDown: the angle has a decimal
    // and a unit, so the buttons go to UpDownAngleChangingEx, which steps FAngle itself.
    UpDownBitMapObjectAngle = new TUpDown(nullptr, -32000, 32000, GroupBoxPosition);
    UpDownBitMapObjectAngle->setObjectName(QStringLiteral("UpDownBitMapObjectAngle"));
    UpDownBitMapObjectAngle->setGeometry(65, 68, 15, 17);
    connect(UpDownBitMapObjectAngle->ButtonUp, &QAbstractButton::clicked, this,
            [this] { UpDownAngleChangingEx(true); });
    connect(UpDownBitMapObjectAngle->ButtonDown, &QAbstractButton::clicked, this,
            [this] { UpDownAngleChangingEx(false); });
    // Typing goes to EditAngleChange, while a step asked for from within the edit takes the same
    // method as the two buttons, so both kinds of step behave alike.
    InstallSuffixEdit(EditBitMapObjectAngle, QStringLiteral("°"), true,
                      [this] { EditAngleChange(); },
                      [this](bool up) { UpDownAngleChangingEx(up); });
    ImageAngle = pictureLabel(GroupBoxPosition, QStringLiteral("ImageAngle"), 5, 71, Glyph::Angle);

    // Size.
    GroupBoxTaille = groupBox(back, QStringLiteral("GroupBoxTaille"), QStringLiteral("Taille"),
                              QRect(4, 139, 138, 60));
    EditBitMapObjectWidth = edit(GroupBoxTaille, QStringLiteral("editwidth"), 19, 16, 35, 17);
    UpDownBitMapObjectWidth = MakeUpDown(EditBitMapObjectWidth, -32000, 32000, true);
    besideEdit(UpDownBitMapObjectWidth, EditBitMapObjectWidth);
    InstallIntegerEdit(EditBitMapObjectWidth, true,
                       [this] { EditOnChange(EditBitMapObjectWidth); });
    EditBitMapObjectHeight = edit(GroupBoxTaille, QStringLiteral("editheight"), 84, 16, 35, 17);
    UpDownBitMapObjectHeight = MakeUpDown(EditBitMapObjectHeight, -32000, 32000, true);
    besideEdit(UpDownBitMapObjectHeight, EditBitMapObjectHeight);
    InstallIntegerEdit(EditBitMapObjectHeight, true,
                       [this] { EditOnChange(EditBitMapObjectHeight); });
    ImageWidth = pictureLabel(GroupBoxTaille, QStringLiteral("ImageWidth"), 5, 19, Glyph::Width);
    ImageHeight = pictureLabel(GroupBoxTaille, QStringLiteral("ImageHeight"), 72, 19, Glyph::Height);
    TBToolBarTailleOrigine = new QToolBar(GroupBoxTaille);
    TBToolBarTailleOrigine->setObjectName(QStringLiteral("TBToolBarTailleOrigine"));
    TBToolBarTailleOrigine->setToolButtonStyle(Qt::ToolButtonTextOnly);
    TBItemTailleOrigine = TBToolBarTailleOrigine->addAction(QStringLiteral("Rétablir"));
    // The size hint is read after the action has been added, since an empty bar would not count
    // its text. The width is at least 64 and grows if the font needs more.
    TBToolBarTailleOrigine->setGeometry(5, 37, std::max(64, TBToolBarTailleOrigine->sizeHint().width()), 20);
    TBItemTailleOrigine->setObjectName(QStringLiteral("TBItemTailleOrigine"));
    connect(TBItemTailleOrigine, &QAction::triggered, this,
            [this] { speedButtonTailleOrigineClick(); });

    // Scale.
    GroupBoxEchelle = groupBox(back, QStringLiteral("GroupBoxEchelle"), QStringLiteral("Echelle"),
                               QRect(4, 201, 158, 60));
    // Builds one axis of the scale group and fills the two members passed by reference. The
    // handlers later tell the axes apart by comparing the edit with EditBitMapObjectXScale, so the
    // pointer they hold must be the member's.
    auto scale = [this](const QString &name, const QString &upName, int left, QLineEdit *&e,
                        TUpDown *&ud) {
        e = edit(GroupBoxEchelle, name, left, 16, 45, 17);
        ud = new TUpDown(nullptr, -32000, 32000, GroupBoxEchelle);
        ud->setObjectName(upName);
        ud->setGeometry(left + 46, 16, 15, 17);
        // The callbacks run long after this lambda has returned, so they capture the edit's
        // pointer by value.
        QLineEdit *target = e;
        connect(ud->ButtonUp, &QAbstractButton::clicked, this,
                [this, target] { UpDownChangingEx(target, true); });
        connect(ud->ButtonDown, &QAbstractButton::clicked, this,
                [this, target] { UpDownChangingEx(target, false); });
        InstallSuffixEdit(e, QStringLiteral("%"), false, [this, target] { EditScaleChange(target); },
                          [this, target](bool up) { UpDownChangingEx(target, up); });
    };
    scale(QStringLiteral("EditBitMapObjectXScale"), QStringLiteral("UpDownBitMapObjectXScale"), 19,
          EditBitMapObjectXScale, UpDownBitMapObjectXScale);
    scale(QStringLiteral("EditBitMapObjectYScale"), QStringLiteral("UpDownBitMapObjectYScale"), 94,
          EditBitMapObjectYScale, UpDownBitMapObjectYScale);
    ImageXScale = pictureLabel(GroupBoxEchelle, QStringLiteral("ImageXScale"), 5, 19, Glyph::Width);
    ImageYScale = pictureLabel(GroupBoxEchelle, QStringLiteral("ImageYScale"), 82, 19, Glyph::Height);
    CheckBoxProportional = new QCheckBox(QStringLiteral("Proportions"), GroupBoxEchelle);
    CheckBoxProportional->setObjectName(QStringLiteral("CheckBoxProportional"));
    CheckBoxProportional->setGeometry(5, 37, std::max(80, CheckBoxProportional->sizeHint().width()), 15);
    // setChecked does not send clicked, so this tick does not run CheckBoxProportionalClick and
    // does not set FProportional.
    CheckBoxProportional->setChecked(true);
    connect(CheckBoxProportional, &QCheckBox::clicked, this,
            [this] { CheckBoxProportionalClick(); });
}

void TPopupBitMapObject::SetBTextVisible(bool value)
{
    // The value is kept even while there is no menu item to show or hide.
    FBTextVisible = value;
    if (TBItemText)
        TBItemText->setVisible(value);
}

// ---------------------------------------------------------------- preparing

void TPopupBitMapObject::PrepareForObject()
{
    // The order matters: the copy is settled first, because the edits, the labels and the restore
    // button further down all read FCopyBitMapObject and not the object.
    TBitMapObject *o = FBitMapObject;
    if (o) {
        if (FApplyMode && FCopyBitMapObject) {
            // A child panel works on its parent's copy: no outline of it is on the screen.
            FCopyBitMapObject->FLastOutlineRect = TDRect();
        } else if (FApplyMode) {
            MakeCopy();
        } else {
            // Outside apply mode the copy is the object itself, so an edit acts on it at once.
            // Code that carries values from copy to object, such as CommitCopy, has to test for
            // this case.
            FCopyBitMapObject = o;
        }
    }
    if (!o || !FCopyBitMapObject)
        return;
    UpdateTransparenceState();
    {
        // While the flag is down CheckBoxTransparenceClick returns at once, so filling the box
        // cannot pass for a choice of the user. The earlier value is put back afterwards.
        const bool ready = FTransparenceReady;
        FTransparenceReady = false;
        CheckBoxTransparence->setChecked(o->NiceImageRotation);
        FTransparenceReady = ready;
    }
    MakeTToolBarDrawing();
    markBorderSwitch();
    markFillSwitch();

    ImageDX->setToolTip(QStringLiteral("Modifie la position du dessin suivant l'axe des abscisses"));
    ImageDY->setToolTip(QStringLiteral("Modifie la position du dessin suivant l'axe des ordonnées"));
    ImageAngle->setToolTip(QStringLiteral("Modifie l'angle (en degrés) de rotation du dessin"));
    for (QLabel *l : {ImageWidth, ImageXScale})
        l->setToolTip(QStringLiteral("Modifie la largeur du dessin"));
    for (QLabel *l : {ImageHeight, ImageYScale})
        l->setToolTip(QStringLiteral("Modifie la hauteur du dessin"));

    // With FEditsReady false the change and step handlers return early, so filling the fields
    // cannot resize or turn the object. The null sender means that no edit is skipped.
    FEditsReady = false;
    UpDateAllEdit(nullptr);
    FEditsReady = true;

    // Proportional resizing works from these ratios, so they must be taken from the object as it
    // stands before the user's first edit.
    KeepFrameRatios(o->GetWidth(), o->GetHeight());

    if (FApplyMode) {
        // The scale group ends at 201 + 60 = 261, so the bar at 265 clears it by 4 pixels; the
        // constructor makes the frame 18 pixels taller in this mode to hold it.
        PlaceApplyToolBar(265);
        SetBItemAppliquerEnabled(FBItemAppliquerEnabled);
    }
    if (o->BitMapObjectType == botBitMap && !FIsAChild)
        FGraphiquesParentUpdate();
    WriteLabels();
    updateRestoreItem();
}

void TPopupBitMapObject::UpDateAllEdit(QObject *sender)
{
    // sender is the edit being typed in, or null. Its text is left alone so that an unfinished
    // entry and its cursor survive, while the other fields follow the copy.
    TBitMapObject *c = FCopyBitMapObject;
    if (!c || !FBitMapObject)
        return;
    // The flag is saved and put back rather than set to true, because a caller may already have
    // lowered it.
    const bool armed = FEditsArmed;
    FEditsArmed = false;
    // The results are dropped on purpose: measuring brings FPixelRect up to date, and r is a
    // snapshot that must be taken after it.
    c->GetWidth();
    c->GetHeight();
    const TRect r = c->FPixelRect;
    auto put = [&](QLineEdit *e, const QString &text) {
        if (e != sender)
            WriteEditSilently(e, text);
    };
    FLastDX = c->DXILeft;
    FLastDY = c->DYITop;
    put(EditBitMapObjectDX, QString::number(FLastDX));
    put(EditBitMapObjectDY, QString::number(FLastDY));
    // The size edits carry a sign: resizeAxis compares what they hold with sigma * m, which is
    // negative when Right lies before Left.
    put(EditBitMapObjectWidth, QString::number(SignedExtent(r.Left, r.Right)));
    put(EditBitMapObjectHeight, QString::number(SignedExtent(r.Top, r.Bottom)));
    if (sender != EditBitMapObjectXScale)
        refreshScale(true);
    if (sender != EditBitMapObjectYScale)
        refreshScale(false);
    if (sender != EditBitMapObjectAngle) {
        // FAngle is in radians and keeps the copy's own value, while the edit shows degrees.
        FAngle = c->Teta;
        ShowUnitText(EditBitMapObjectAngle, AngleDegrees(c->Teta), QStringLiteral("°"));
    }
    // Rounding is needed because a fraction such as 0.29 times 100 comes out slightly below 29 in
    // a double, and plain truncation would show 28.
    FLastTransparence = int(std::lround(FBitMapObject->TranslucideStrength * 100));
    put(EditTransparence, QString::number(FLastTransparence));
    // The up-downs of the integer edits are brought to the figures just shown. Those of scale and
    // angle need no such step, as their handlers start from FScaleX, FScaleY and FAngle.
    UpDownTransparence->SetPosition(FLastTransparence, false);
    UpDownBitMapObjectDX->SetPosition(FLastDX, false);
    UpDownBitMapObjectDY->SetPosition(FLastDY, false);
    UpDownBitMapObjectWidth->SetPosition(SignedExtent(r.Left, r.Right), false);
    UpDownBitMapObjectHeight->SetPosition(SignedExtent(r.Top, r.Bottom), false);
    FEditsArmed = armed;
}

void TPopupBitMapObject::WriteLabels()
{
    TBitMapObject *c = FCopyBitMapObject;
    if (!c)
        return;
    // The displayed point is the corner of the world rectangle plus the object's own displacement,
    // in world units; i and j are the same point converted to pixels.
    const double x = c->FWorldRect.Left + c->FDXLeft;
    const double y = c->FWorldRect.Top + c->FDYTop;
    const QImage *bitmap = c->FGraphBitmap;
    // Without a bitmap the size handed to the conversion is 0, which avoids reading through a null
    // pointer.
    const int w = bitmap ? bitmap->width() : 0, h = bitmap ? bitmap->height() : 0;
    LabelPosX->setText(WorldLabel(QStringLiteral("x"), x, 10));
    LabelPosY->setText(WorldLabel(QStringLiteral("y"), y, 10));
    LabelPosI->setText(QStringLiteral("i=") +
                       QString::number(WorldToPixelX(x, c->FXMin, c->FXMax, w)));
    LabelPosJ->setText(QStringLiteral("j=") +
                       QString::number(WorldToPixelY(y, c->FYMin, c->FYMax, h)));
}

// ---------------------------------------------------------------- apply mode

void TPopupBitMapObject::CommitCopy()
{
    // The translucency is edited on the copy too.
    TBitMapObject *o = FBitMapObject, *c = FCopyBitMapObject;
    // This must come before the base class commit, and is skipped when both pointers name the same
    // object.
    if (o && c && o != c)
        o->SetTranslucideStrength(c->TranslucideStrength);
    TBitMapObjectPanel::CommitCopy();
}

void TPopupBitMapObject::DrawCopyOutline()
{
    TBitMapObject *c = FCopyBitMapObject;
    if (!c || !FOwner)
        return;
    QImage *screen = FOwner->PanelScreenImage();
    c->DrawDragOutline(screen);
    // The text outline is drawn only for a child panel whose object has a text; a top-level panel
    // outlines the shape alone.
    if (FIsAChild && c->GetBHasText())
        c->DrawTextDragOutline(screen);
    FOwner->PanelRepaintScreen();
}

void TPopupBitMapObject::ForgetCopyOutline()
{
    // Only the remembered rectangles are cleared and nothing is drawn, so an outline still on the
    // screen stays there.
    if (TBitMapObject *c = FCopyBitMapObject) {
        c->FLastOutlineRect = TDRect();
        c->FLastTextOutlineRect = TDRect();
    }
}

void TPopupBitMapObject::EraseCopyOutline()
{
    // Drawn once more where it stands, the inverted outline leaves the screen.
    ForgetCopyOutline();
    DrawCopyOutline();
}

bool TPopupBitMapObject::CopyOutlineShown() const
{
    const TBitMapObject *c = FCopyBitMapObject;
    // An outline counts as shown when its remembered left or right edge is not 0, so the rectangle
    // cleared by ForgetCopyOutline reads as none.
    return c && (c->FLastOutlineRect.Left != 0 || c->FLastOutlineRect.Right != 0);
}

// What the group shows depends on the object's angle, background and bitmap, so it is worked out
// afresh after a redraw.
void TPopupBitMapObject::AfterOwnerRedraw() { UpdateTransparenceState(); }

void TPopupBitMapObject::TBItemAppliquerClick()
{
    // The centre is brought up to date on the copy before the base class applies it; done
    // afterwards, the object would be given the old centre.
    if (TBitMapObject *c = FCopyBitMapObject) {
        c->GetWidth();
        c->GetHeight();
        const TDRect &r = c->FRealPixelRect;
        // Right and Bottom lie one past the last pixel, hence the - 1: edges 10 and 21 cover
        // pixels 10 to 20, whose middle is (10 + 21 - 1) / 2 = 15.
        c->FCenter = {(r.Left + r.Right - 1) / 2, (r.Top + r.Bottom - 1) / 2};
    }
    TEditorPanel::TBItemAppliquerClick();
}

// ---------------------------------------------------------------- translucency

void TPopupBitMapObject::UpdateTransparenceState()
{
    TBitMapObject *o = FBitMapObject;
    if (!o)
        return;
    const bool armed = FEditsArmed;
    FEditsArmed = false;
    FTransparenceReady = false;
    const bool picture = o->BitMapObjectType == botBitMap;
    PanelTransparence->setVisible(TranslucencyGroupShown(
        o->GetTranslucide(), o->BBkgColor, picture && !o->BitMapSource.isNull()));
    EditTransparence->setVisible(o->NiceImageRotation);
    UpDownTransparence->setVisible(o->NiceImageRotation);
    // The box is offered only for a picture turned by a multiple of a right angle. A picture at 30
    // degrees hides it, yet the percentage edit stays visible if NiceImageRotation is on.
    CheckBoxTransparence->setVisible(picture && IsRightAngleMultiple(o->Teta));
    CheckBoxTransparence->setChecked(o->NiceImageRotation && picture);
    // The flag ends up true whatever it was before, so a caller that needs it down has to lower it
    // after this call, as PrepareForObject does.
    FTransparenceReady = true;
    FEditsArmed = armed;
}

void TPopupBitMapObject::CheckBoxTransparenceClick()
{
    TBitMapObject *o = FBitMapObject;
    if (!FTransparenceReady || !o)
        return;
    // A state that already matches is dropped here, which saves a needless update of the graph.
    if (CheckBoxTransparence->isChecked() == o->NiceImageRotation)
        return;
    // The switch goes to the object itself and not to the private copy, so it takes effect without
    // waiting for the apply button.
    o->SetNiceImageRotation(CheckBoxTransparence->isChecked());
    UpdateTransparenceState();
    FGraphiquesParentUpdate();
}

void TPopupBitMapObject::CheckBoxProportionalClick()
{
    const bool on = CheckBoxProportional->isChecked();
    // The ratios are those of the frame being edited (the copy holds the pending size).
    if (on && !FProportional && FCopyBitMapObject)
        KeepFrameRatios(FCopyBitMapObject->GetWidth(), FCopyBitMapObject->GetHeight());
    // FProportional is set last because the test above needs its old value: the ratios are retaken
    // only on the change from off to on.
    FProportional = on;
}

// ---------------------------------------------------------------- integer edits

void TPopupBitMapObject::EditOnChange(QLineEdit *sender)
{
    // Run through the edits' change guard: FEditsArmed is false until it returns.
    TBitMapObject *c = FCopyBitMapObject;
    if (!FEditsReady || !c)
        return;
    int v = 0;
    // Text that cannot be read as an integer leaves both the copy and the edit as they are, so the
    // user can go on typing.
    if (!ReadIntegerEdit(sender, v))
        return;
    if (sender == EditTransparence) {
        const int clamped = ClampTranslucency(v);
        // A value outside 1..99 shows as the clamped one.
        if (clamped != v)
            WriteEditSilently(sender, QString::number(clamped));
        // The comparison uses the clamped value, so typing 150 while 99 is in force rewrites the
        // text but changes nothing in the copy.
        if (clamped != FLastTransparence) {
            GeometryChanged();
            c->SetTranslucideStrength(clamped * 0.01);
            FLastTransparence = clamped;
            FCopyObjectUpdate();
        }
    } else if (sender == EditBitMapObjectDX) {
        // Both edges take the same difference d, so the frame moves without changing size: edges
        // 10 and 60 with d = 5 become 15 and 65.
        MoveEditChanged(true, v, [c](int d) {
            c->SetDXILeft(c->DXILeft + d);
            c->SetDXIRight(c->DXIRight + d);
            c->ApplyRotation();
        });
    } else if (sender == EditBitMapObjectDY) {
        MoveEditChanged(false, v, [c](int d) {
            c->SetDYITop(c->DYITop + d);
            c->SetDYIBottom(c->DYIBottom + d);
            c->ApplyRotation();
        });
    } else if (sender == EditBitMapObjectWidth || sender == EditBitMapObjectHeight) {
        // A size of 0 is ignored and the frame keeps its extent; a negative value is accepted and
        // means a mirrored frame.
        if (v != 0)
            resizeAxis(sender == EditBitMapObjectWidth, v, true);
        updateRestoreItem();
    }
    // Whichever branch ran, and even if the text was rewritten, the cursor is left at the end so
    // that typing goes on there.
    sender->setCursorPosition(int(sender->text().size()));
}

// ---------------------------------------------------------------- size and scale

void TPopupBitMapObject::resizeAxis(bool width, int v, bool refreshOwnScale)
{
    // v is the wanted size with its sign. The method turns it into a mirroring or a handle move on
    // the copy, then shows the outcome in the fields the user is not typing in.
    TBitMapObject *c = FCopyBitMapObject;
    // Both sizes measured: the pixel frame is then current.
    const int cw = c->GetWidth(), ch = c->GetHeight();
    // m is the size without a sign, sigma the direction of the edited axis and tau that of the
    // other. For a frame 100 wide with Right before Left, sigma is -1, so v = -100 is its present
    // size and nothing is done.
    const int m = width ? cw : ch;
    const TRect r = c->FPixelRect;
    const int sigma = directionOf(width ? r.Right - r.Left : r.Bottom - r.Top);
    const int tau = directionOf(width ? r.Bottom - r.Top : r.Right - r.Left);
    if (v == sigma * m)
        return;
    // rho is the other size divided by the edited one: height over width for a width, width over
    // height for a height.
    const double rho = width ? FRatioHW : FRatioWH;
    GeometryChanged();
    // The geometry is stored before the mirroring or the handle move below, while the copy still
    // has its old frame.
    c->StoreOldGeometry();
    const TSizeStep step = SizeEditStep(v, m, sigma);
    if (step.kind == TSizeStep::Mirror) {
        // With proportions kept, changing the sign of one size mirrors both axes; otherwise only
        // the edited axis turns over.
        if (FProportional)
            c->MirrorBoth();
        else if (width)
            c->MirrorHorizontal();
        else
            c->MirrorVertical();
    } else if (!FProportional) {
        // Handles 6 and 7 move a single axis, width and height in turn, so the other difference is
        // 0. The proportional branch uses handle 3, which takes both.
        c->DragHandleTo(width ? 6 : 7, true, width ? step.delta : 0, width ? 0 : step.delta);
    } else {
        // With a frame of 200 x 100 and a typed width of 300, rho is 0.5 and the height has to
        // follow to 150; tau gives the direction in which its edge must move.
        const double o = ProportionalOtherDelta(step, v, tau, rho);
        c->DragHandleTo(3, true, width ? step.delta : o, width ? o : step.delta);
    }
    c->ApplyRotation();
    c->GetWidth();
    c->GetHeight();
    // r was copied before the change and is out of date, so the frame is measured again and read
    // into n.
    const TRect n = c->FPixelRect;
    if (FProportional) {
        // Only the other axis's size edit is written, as the edited one may be the field in use.
        // The edit shows the measured size, rounding included, not the one asked for.
        WriteEditSilently(width ? EditBitMapObjectHeight : EditBitMapObjectWidth,
                          QString::number(width ? SignedExtent(n.Top, n.Bottom)
                                                : SignedExtent(n.Left, n.Right)));
        refreshScale(!width);
    }
    // EditScaleChange passes false here: the scale edit is then the one being typed in, and
    // rewriting it would disturb the entry.
    if (refreshOwnScale)
        refreshScale(width);
    WriteLabels();
    FCopyObjectUpdate();
}

void TPopupBitMapObject::refreshScale(bool width)
{
    TBitMapObject *c = FCopyBitMapObject;
    if (!c)
        return;
    if (width) {
        // The ratio is kept in full while the edit shows one decimal: a width of 100 from a source
        // of 300 is kept as 0.3333... and shown as 33.3 %.
        FScaleX = ScaleRatio(c->GetWidth(), c->WidthSource);
        ShowUnitText(EditBitMapObjectXScale, CutToOneDecimal(FScaleX * 100), QStringLiteral("%"));
    } else {
        FScaleY = ScaleRatio(c->GetHeight(), c->HeightSource);
        ShowUnitText(EditBitMapObjectYScale, CutToOneDecimal(FScaleY * 100), QStringLiteral("%"));
    }
}

void TPopupBitMapObject::showSize(bool width)
{
    // There is no null test here; callers must have checked FCopyBitMapObject already.
    TBitMapObject *c = FCopyBitMapObject;
    c->GetWidth();
    c->GetHeight();
    const TRect r = c->FPixelRect;
    if (width)
        WriteEditSilently(EditBitMapObjectWidth, QString::number(SignedExtent(r.Left, r.Right)));
    else
        WriteEditSilently(EditBitMapObjectHeight, QString::number(SignedExtent(r.Top, r.Bottom)));
}

void TPopupBitMapObject::scaleSizes(bool isX, double ratio, int &w, int &h)
{
    // Nothing is changed here, so UpDownChangingEx can use it to try a step first. The size of the
    // scaled axis carries its direction: a source width of 300 at 50 % in a mirrored frame gives
    // -150. The proportional size of the other axis inherits that sign, so callers use it only
    // through std::abs.
    TBitMapObject *c = FCopyBitMapObject;
    const int cw = c->GetWidth(), ch = c->GetHeight();
    const TRect r = c->FPixelRect;
    // A source size of 0 (a damaged file) counts as the current size.
    const int ws = c->WidthSource > 0 ? c->WidthSource : cw;
    const int hs = c->HeightSource > 0 ? c->HeightSource : ch;
    if (isX) {
        w = int(std::lround(ws * ratio * directionOf(r.Right - r.Left)));
        h = FProportional ? int(std::lround(w * FRatioHW)) : ch;
    } else {
        h = int(std::lround(hs * ratio * directionOf(r.Bottom - r.Top)));
        // A ratio of 0 would divide by zero, so the width then stays as it is.
        w = FProportional ? (FRatioHW != 0 ? int(std::lround(h / FRatioHW)) : cw) : cw;
    }
}

void TPopupBitMapObject::EditScaleChange(QLineEdit *sender)
{
    TBitMapObject *c = FCopyBitMapObject;
    if (!FEditsReady || !c)
        return;
    const bool isX = sender == EditBitMapObjectXScale;
    // A reference, so the assignment further down writes straight into FScaleX or FScaleY.
    double &ratio = isX ? FScaleX : FScaleY;
    const double old = ratio * 100;
    const TScaleRead read = ReadScaleText(sender->text(), old);
    if (read.rewrite)
        ShowUnitText(sender, read.value, QStringLiteral("%"));
    const double v = read.value;
    // A decimal being typed ("0," or "0.") reads as 0 and is left alone.
    if (v <= 0 && !read.rewrite)
        return;
    // An unchanged value (a decimal separator just typed) leaves the edit as it is.
    if (old == v) {
        updateRestoreItem();
        return;
    }
    // The wanted ratio is stored before the size is checked; if the size is refused, refreshScale
    // replaces it with the measured one.
    ratio = v / 100;
    int w = 0, h = 0;
    scaleSizes(isX, ratio, w, h);
    // Both sizes must pass, so in proportional mode a thin frame can be refused because of its
    // other side. From a source width of 300, 0.5 % gives at most 2 pixels and is refused, while 1
    // % gives 3 and passes.
    if (std::abs(w) > 2 && std::abs(h) > 2) {
        resizeAxis(isX, isX ? w : h, false);
        // resizeAxis does not write the edited axis's own size edit, so it is done here.
        showSize(isX);
    } else {
        // A frame of 2 pixels or less is refused: the edits show the object again.
        showSize(isX);
        refreshScale(isX);
        // In proportional mode the other axis's fields are put back as well, so that the four
        // edits agree again.
        if (FProportional) {
            showSize(!isX);
            refreshScale(!isX);
        }
    }
    updateRestoreItem();
}

void TPopupBitMapObject::UpDownChangingEx(QLineEdit *sender, bool up)
{
    if (!FCopyBitMapObject || !FEditsReady)
        return;
    const bool isX = sender == EditBitMapObjectXScale;
    // The step starts from the kept ratio and not from the text, so an unfinished entry in the
    // edit does not affect it.
    const double f = (isX ? FScaleX : FScaleY) * 100;
    const double next = panelrules::ScaleStep(f, up);
    // No change means there is no further step in that direction.
    if (next == f)
        return;
    // The step is tried before anything is written, so one that would make the frame too small
    // leaves the text and the ratio untouched.
    int w = 0, h = 0;
    scaleSizes(isX, next / 100, w, h);
    if (std::abs(w) > 2 && std::abs(h) > 2) {
        // The text has to be written first, because EditScaleChange takes its value from the edit.
        WriteEditSilently(sender, UnitText(next, QStringLiteral("%")));
        // EditScaleChange is called directly here and not through the edits' change guard, so the
        // flag is lowered by hand around it.
        FEditsArmed = false;
        EditScaleChange(sender);
        FEditsArmed = true;
    }
    for (QLineEdit *e : {EditBitMapObjectDX, EditBitMapObjectDY, EditBitMapObjectWidth,
                         EditBitMapObjectHeight, EditBitMapObjectXScale, EditBitMapObjectYScale})
        e->update();
}

void TPopupBitMapObject::updateRestoreItem()
{
    TBitMapObject *c = FCopyBitMapObject;
    if (!c || !TBItemTailleOrigine)
        return;
    // One axis away from its source size is enough to enable the button.
    TBItemTailleOrigine->setEnabled(c->GetWidth() != c->WidthSource ||
                                    c->GetHeight() != c->HeightSource);
}

void TPopupBitMapObject::speedButtonTailleOrigineClick()
{
    TBitMapObject *c = FCopyBitMapObject;
    if (!c)
        return;
    // Without a source size (a damaged file) the frame keeps its size.
    if (c->WidthSource <= 0 || c->HeightSource <= 0)
        return;
    // The flag stays down until all fields agree again, so the writes below are not taken for
    // typed sizes.
    const bool armed = FEditsArmed;
    FEditsArmed = false;
    c->UpdatePixelRect();
    c->ApplyRotation();
    refreshScale(true);
    refreshScale(false);
    const int w = c->GetWidth(), h = c->GetHeight();
    // The restored frame may have other proportions than the last one kept; with the old ratios
    // the next proportional edit would pull it back to the former shape.
    KeepFrameRatios(w, h);
    WriteEditSilently(EditBitMapObjectWidth, QString::number(w));
    WriteEditSilently(EditBitMapObjectHeight, QString::number(h));
    TBItemTailleOrigine->setEnabled(false);
    WriteLabels();
    FGraphiquesParentUpdate();
    FEditsArmed = armed;
}

// ---------------------------------------------------------------- angle

void TPopupBitMapObject::turnCopy()
{
    // Callers must have put the wanted angle, in radians, into FAngle and checked that the copy
    // exists.
    TBitMapObject *c = FCopyBitMapObject;
    c->SetTeta(FAngle);
    c->ApplyRotation();
    // The object may hold the angle reduced by whole turns: the edit shows its value.
    const double v = AngleDegrees(c->Teta);
    // FAngle is set again from the degrees handed to the edit, so the next step starts from the
    // angle the user sees.
    FAngle = v * std::numbers::pi / 180;
    ShowUnitText(EditBitMapObjectAngle, v, QStringLiteral("°"));
    GeometryChanged();
    WriteLabels();
    FCopyObjectUpdate();
}

void TPopupBitMapObject::EditAngleChange()
{
    // The tests run from left to right: the edit is read only when the panel is ready and has a
    // copy, and a text that is no angle leaves the copy unturned.
    if (FEditsReady && FCopyBitMapObject && ReadAngleEdit(EditBitMapObjectAngle))
        turnCopy();
}

void TPopupBitMapObject::UpDownAngleChangingEx(bool up)
{
    if (!FCopyBitMapObject || !FEditsReady)
        return;
    // turnCopy rewrites the angle edit, so the flag is lowered first to keep that write from
    // coming back as a typed angle.
    FEditsArmed = false;
    // A step is one degree, added to the kept angle and cut to the one decimal the edit shows:
    // 45.5 goes to 46.5 or 44.5.
    const double next = CutToOneDecimal(AngleDegrees(FAngle) + (up ? 1 : -1));
    FAngle = next * std::numbers::pi / 180;
    turnCopy();
    FEditsArmed = true;
}

// ---------------------------------------------------------------- "Texte..."

void TPopupBitMapObject::TBItemTextOnClick()
{
    if (!FBitMapObject)
        return;
    auto *child = new TPopupBitMapTextObject(FOwner);
    // The switch is set before the panel is opened, so the child never appears with the entry it
    // is meant to hide.
    child->SetBDessinVisible(false);
    OpenOtherPanel(child);
}

// ---------------------------------------------------------------- the opener

void PopupShapePanel(IPanelOwner &owner, TBitMapObject &object)
{
    // The object is bound before Popup, so the panel has something to show when it opens at the
    // mouse position. No pointer to the panel is kept or returned here, so a caller cannot close
    // or delete it through this function.
    auto *panel = new TPopupBitMapObject(&owner);
    panel->SetBitMapObject(&object);
    panel->Popup(QCursor::pos());
}

} // namespace jorvane
