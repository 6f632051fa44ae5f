// The group panel and its opener.
#include "graphwidgets/panels/grouppanel.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "controls/widgets/updown.h"
#include "drawing/groups/groupobject.h"

namespace jorvane {

namespace {

const QString kPercent = QStringLiteral("%");
// QChar 0xB0 is the degree sign. The angle edit is installed with this suffix and showAngle writes
// it, so both must use the same constant.
const QString kDegree = QString(QChar(0xB0));

// Zero keeps its own sign of 0, so a size multiplied by it becomes 0 and is then refused by the
// minimum-size test in EditScaleChange.
int groupSignOf(int v)
{
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

// Halves round away from zero: 2.5 gives 3 and -2.5 gives -3. The clamp keeps the result within
// int, and an infinite or NaN value becomes 0, which the scale code refuses as too small a size.
int roundToInt(double v)
{
    if (!std::isfinite(v))
        return 0;
    return int(std::lround(std::clamp(v, -1e9, 1e9)));
}

} // namespace

// ---------------------------------------------------------------- construction

TPopupGroupObject::TPopupGroupObject(IPanelOwner *owner) : TEditorPanel(owner)
{
    // Position and angle: the columns of x and y as wide as their labels ask, the panel with them.
    const panelrules::TReadoutColumns readouts = panelrules::ReadoutColumns(panelrules::ReadoutFont(font(), false), 19, 74);
    // The y column starts at 74 and moves right by the same shift for its edit, its image and its
    // two labels, which keeps them aligned when the font needs wider readouts.
    const int columnY = 74 + readouts.Shift;
    // Apply mode adds 18 pixels at the bottom for the apply tool bar. FApplyMode is read here and
    // at the end of the constructor, so it must have its final value before this body runs.
    BuildFrame(172 + readouts.Grow, FApplyMode ? 257 : 239);

    TBToolBarPunaise = new QToolBar(BackPanel);
    TBToolBarPunaise->setObjectName(QStringLiteral("TBToolBarPunaise"));
    TBToolBarPunaise->setGeometry(width() - 26, 17, 20, 20);
    TBItemPunaise = TBToolBarPunaise->addAction(QString());
    TBItemPunaise->setObjectName(QStringLiteral("TBItemPunaise"));
    TBItemPunaise->setCheckable(true);
    // Connected to triggered, not toggled: setChecked does not emit triggered, so PrepareForObject
    // can show the pin's state without flipping BHandled.
    connect(TBItemPunaise, &QAction::triggered, this, [this] { speedButtonPunaiseClick(); });
    TBToolBarPunaise->hide();

    auto box = [&](const char *name, const QString &caption, int top, int w, int h) {
        auto *b = new QGroupBox(caption, BackPanel);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(4, top, w, h);
        return b;
    };
    // For edits holding whole pixels: the up-down carries the same number as the edit, and
    // showSize and UpDateAllEdit keep the two in step.
    auto attached = [&](QLineEdit *e, int min, int max) {
        TUpDown *u = MakeUpDown(e, min, max, true);
        u->setParent(e->parentWidget());
        u->setGeometry(e->x() + e->width(), e->y(), 15, 17);
        u->show();
        return u;
    };
    // For the scale and angle edits, whose values have decimals: the up-down's own position means
    // nothing and is put back to 0, while its two buttons call the step function, which works from
    // the stored ratio or angle.
    auto detached = [&](QLineEdit *e, std::function<void(bool)> step) {
        TUpDown *u = MakeUpDown(e, -32000, 32000, false);
        u->setParent(e->parentWidget());
        u->setGeometry(e->x() + e->width() + 1, e->y(), 15, 17);
        u->show();
        // The step is captured by value because the connection outlives this helper's parameter.
        connect(u->ButtonUp, &QToolButton::clicked, this, [step] { step(true); });
        connect(u->ButtonDown, &QToolButton::clicked, this, [step] { step(false); });
        return u;
    };
    // The edit pointer is captured by value since the handler runs long after the constructor's
    // locals are gone; it also tells EditOnChange which field changed.
    auto integer = [&](QLineEdit *e) {
        InstallIntegerEdit(e, true, [this, e] { EditOnChange(e); });
    };

    // Position and angle.
    GroupBoxPosition = box("GroupBoxPosition", QStringLiteral("Position et angle"), 25, 138 + readouts.Grow, 92);
    EditGroupObjectDX = makeBoxEdit(GroupBoxPosition, "EditGroupObjectDX", 19, 25);
    UpDownGroupObjectDX = attached(EditGroupObjectDX, -32000, 32000);
    EditGroupObjectDY = makeBoxEdit(GroupBoxPosition, "EditGroupObjectDY", columnY, 25);
    UpDownGroupObjectDY = attached(EditGroupObjectDY, -32000, 32000);
    ImageDX = makeImage(GroupBoxPosition, "ImageDX", 19 - 14, 16 + 3);
    ImageDY = makeImage(GroupBoxPosition, "ImageDY", columnY - 12, 16 + 3);
    auto label = [&](const char *name, int left, int top, const char *text) {
        QLabel *l = MakeLabel(QString::fromLatin1(name), left, top, readouts.Width, 13, QString::fromLatin1(text));
        l->setParent(GroupBoxPosition);
        l->setGeometry(left, top, readouts.Width, 13);
        l->show();
        return l;
    };
    // These texts are placeholders until WriteLabels fills in the group's real position.
    LabelPosX = label("LabelPosX", 19, 35, "x=100");
    LabelPosY = label("LabelPosY", columnY, 35, "y=100");
    LabelPosI = label("LabelPosI", 19, 49, "i=100");
    LabelPosJ = label("LabelPosJ", columnY, 49, "j=100");
    EditGroupObjectAngle = makeBoxEdit(GroupBoxPosition, "EditGroupObjectAngle", 19, 45);
    // makeBoxEdit places an edit at top 16, so the angle edit is brought down to its own row
    // afterwards.
    EditGroupObjectAngle->move(19, 68);
    UpDownGroupObjectAngle = detached(EditGroupObjectAngle, [this](bool up) { UpDownAngleChangingEx(up); });
    // Overrides the place given by the helper, dropping its one-pixel gap so that the buttons
    // touch the edit.
    UpDownGroupObjectAngle->move(EditGroupObjectAngle->x() + EditGroupObjectAngle->width(), 68);
    ImageAngle = makeImage(GroupBoxPosition, "ImageAngle", 19 - 14, 68 + 3);

    // Size.
    GroupBoxTaille = box("GroupBoxTaille", QStringLiteral("Taille"), 119, 138, 44);
    EditGroupObjectWidth = makeBoxEdit(GroupBoxTaille, "editwidth", 19, 35);
    UpDownGroupObjectWidth = attached(EditGroupObjectWidth, -32000, 32000);
    EditGroupObjectHeight = makeBoxEdit(GroupBoxTaille, "editheight", 84, 35);
    UpDownGroupObjectHeight = attached(EditGroupObjectHeight, -32000, 32000);
    ImageWidth = makeImage(GroupBoxTaille, "ImageWidth", 19 - 14, 16 + 3);
    ImageHeight = makeImage(GroupBoxTaille, "ImageHeight", 84 - 12, 16 + 3);

    // Scale.
    GroupBoxEchelle = box("GroupBoxEchelle", QStringLiteral("Echelle"), 165, 158, 60);
    EditGroupObjectXScale = makeBoxEdit(GroupBoxEchelle, "EditGroupObjectXScale", 19, 45);
    UpDownGroupObjectXScale =
        detached(EditGroupObjectXScale, [this](bool up) { UpDownChangingEx(EditGroupObjectXScale, up); });
    EditGroupObjectYScale = makeBoxEdit(GroupBoxEchelle, "EditGroupObjectYScale", 94, 45);
    UpDownGroupObjectYScale =
        detached(EditGroupObjectYScale, [this](bool up) { UpDownChangingEx(EditGroupObjectYScale, up); });
    ImageXScale = makeImage(GroupBoxEchelle, "ImageXScale", 19 - 14, 16 + 3);
    ImageYScale = makeImage(GroupBoxEchelle, "ImageYScale", 94 - 12, 16 + 3);
    CheckBoxProportional = new QCheckBox(QStringLiteral("Proportions"), GroupBoxEchelle);
    CheckBoxProportional->setObjectName(QStringLiteral("CheckBoxProportional"));
    // At least 80 pixels wide, and more when the caption needs it in the current font.
    CheckBoxProportional->setGeometry(ImageXScale->x(), 37, std::max(80, CheckBoxProportional->sizeHint().width()), 15);
    // Set before the signal is connected, so the initial state does not run
    // CheckBoxProportionalClick.
    CheckBoxProportional->setChecked(FProportional);
    connect(CheckBoxProportional, &QCheckBox::toggled, this, [this] { CheckBoxProportionalClick(); });

    integer(EditGroupObjectDX);
    integer(EditGroupObjectDY);
    integer(EditGroupObjectWidth);
    integer(EditGroupObjectHeight);
    InstallSuffixEdit(
        EditGroupObjectAngle, kDegree, true, [this] { EditAngleChange(); },
        [this](bool up) { UpDownAngleChangingEx(up); });
    // The edit is captured by value, giving both handlers their own sender; EditScaleChange and
    // UpDownChangingEx compare it with the x edit to choose the axis.
    for (QLineEdit *e : {EditGroupObjectXScale, EditGroupObjectYScale}) {
        InstallSuffixEdit(
            e, kPercent, false, [this, e] { EditScaleChange(e); }, [this, e](bool up) { UpDownChangingEx(e, up); });
    }

    if (FApplyMode)
        MakeApplyToolBar(QStringLiteral("Appliquer les modifications de position, d'angle ou de taille"));}

// Defaulted here, where groupobject.h is included, because destroying ownCopy_ needs the complete
// TGroupObject type.
TPopupGroupObject::~TPopupGroupObject() = default;

QLineEdit *TPopupGroupObject::makeBoxEdit(QWidget *box, const char *name, int left, int width)
{
    QLineEdit *e = MakeEdit(QString::fromLatin1(name), left, 16, width, 17);
    // Changing a widget's parent hides it and resets its position, so the geometry and show() must
    // follow this call.
    e->setParent(box);
    e->setGeometry(left, 16, width, 17);
    e->show();
    return e;
}

QLabel *TPopupGroupObject::makeImage(QWidget *box, const char *name, int left, int top)
{
    auto *l = new QLabel(box);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(left, top, 11, 11);
    return l;
}

// ---------------------------------------------------------------- preparing

void TPopupGroupObject::PrepareForObject()
{
    if (!FGroupObject)
        return;
    TGroupObject &g = *FGroupObject;
    if (FApplyMode) {
        // In apply mode the edits work on a private copy, and CommitCopy carries the result back
        // to the group. The copy is built once: a later call keeps it, with the changes made so
        // far, and resets just its members' drag rectangles.
        if (!ownCopy_) {
            ownCopy_ = std::make_unique<TGroupObject>(g.FOwner, g.FGraphBitmap, g.BitMapObjectType);
            ownCopy_->AssignGroup(g);
            // The copy needs the group's world window too, since WriteLabels converts the position
            // to pixels with these four bounds.
            ownCopy_->SetWorldWindow(g.FXMin, g.FXMax, g.FYMin, g.FYMax);
            ownCopy_->SetFBkgHasChanged(true);
            ownCopy_->FHasChanged = true;
            ownCopy_->SetBkgStyle(bksColor);
            ownCopy_->SetBkgBrushStyle(mbsClear);
            ownCopy_->IsBeingModified = true;
        }
        ownCopy_->ResetMembersDragRects();
        // FCopyGroupObject is a plain pointer that owns nothing. It points to ownCopy_ here and to
        // the group itself outside apply mode, where an edit therefore changes the group directly.
        FCopyGroupObject = ownCopy_.get();
    } else {
        FCopyGroupObject = FGroupObject;
    }

    ImageDX->setToolTip(QStringLiteral("Modifie la position du dessin suivant l'axe des abscisses"));
    ImageDY->setToolTip(QStringLiteral("Modifie la position du dessin suivant l'axe des ordonnées"));
    ImageAngle->setToolTip(QStringLiteral("Modifie l'angle (en degrés) de rotation du dessin"));
    for (QLabel *l : {ImageWidth, ImageXScale})
        l->setToolTip(QStringLiteral("Modifie la largeur du dessin"));
    for (QLabel *l : {ImageHeight, ImageYScale})
        l->setToolTip(QStringLiteral("Modifie la hauteur du dessin"));
    TBItemPunaise->setToolTip(
        QStringLiteral("Maintenir ou non l'affichage du dessin lors du tracé du graphique suivant"));

    // Both flags are down while the fields are filled, so that writing the texts is not taken for
    // user input and does not resize or turn the group. They must be up again before the user can
    // edit.
    FEditsArmed = false;
    FEditsReady = false;
    UpDateAllEdit(nullptr);
    FEditsArmed = true;
    FEditsReady = true;

    KeepFrameRatios(g.GetWidth(), g.GetHeight());
    TBItemPunaise->setChecked(g.BHandled);
    if (FApplyMode && TBToolBarAppliquer) {
        TBToolBarAppliquer->adjustSize();
        // The scale box ends at 165 + 60 = 225, so 229 puts the tool bar 4 pixels below it, in the
        // extra height reserved by the constructor.
        PlaceApplyToolBar(229);
        SetBItemAppliquerEnabled(FBItemAppliquerEnabled);
    }
    WriteLabels();
}

// ---------------------------------------------------------------- values shown

int TPopupGroupObject::signedWidth() const
{
    // Callers rely on the sign as well as the size: resizeTo passes it to SizeEditStep, and
    // EditScaleChange multiplies the scaled size by it.
    const TRect &r = FCopyGroupObject->FGroupPixelRect;
    return panelrules::SignedExtent(r.Left, r.Right);
}

int TPopupGroupObject::signedHeight() const
{
    const TRect &r = FCopyGroupObject->FGroupPixelRect;
    return panelrules::SignedExtent(r.Top, r.Bottom);
}

int TPopupGroupObject::widthSource() const
{
    // Without a recorded source size, the current size stands in for it, so the scale is then
    // measured against the group as it is now.
    const int s = FCopyGroupObject->WidthSource;
    return s > 0 ? s : FCopyGroupObject->GetWidth();
}

int TPopupGroupObject::heightSource() const
{
    const int s = FCopyGroupObject->HeightSource;
    return s > 0 ? s : FCopyGroupObject->GetHeight();
}

void TPopupGroupObject::showSize(bool width)
{
    QLineEdit *e = width ? EditGroupObjectWidth : EditGroupObjectHeight;
    // The signed extent is shown, not GetWidth() or GetHeight(), because EditOnChange compares the
    // typed number with this same value to detect a change.
    const int v = width ? signedWidth() : signedHeight();
    WriteEditSilently(e, QString::number(v));
    e->setCursorPosition(e->text().size());
    (width ? UpDownGroupObjectWidth : UpDownGroupObjectHeight)->SetPosition(v, false);
}

void TPopupGroupObject::showScale(bool width)
{
    TGroupObject &c = *FCopyGroupObject;
    // A reference to the stored ratio: showing a scale also refreshes FScaleX or FScaleY, from
    // which the next step or edit starts.
    double &ratio = width ? FScaleX : FScaleY;
    ratio = width ? panelrules::ScaleRatio(c.GetWidth(), widthSource())
                  : panelrules::ScaleRatio(c.GetHeight(), heightSource());
    QLineEdit *e = width ? EditGroupObjectXScale : EditGroupObjectYScale;
    (width ? UpDownGroupObjectXScale : UpDownGroupObjectYScale)->SetPosition(0, false);
    // The text is cut, not rounded, to a tenth of a percent, while the stored ratio keeps its full
    // precision: 0.33378 becomes 333.78, then 333, and shows as 33.3.
    ShowUnitText(e, std::trunc(ratio * 1000) / 10, kPercent);
}

void TPopupGroupObject::showAngle()
{
    UpDownGroupObjectAngle->SetPosition(0, false);
    // FAngle is in radians and is read back from the copy, so it follows whatever form the group
    // gives its angle.
    FAngle = FCopyGroupObject->Teta;
    ShowUnitText(EditGroupObjectAngle, panelrules::AngleDegrees(FAngle), kDegree);
}

// Refreshes the fields from the copy, leaving out the edit passed as except, so that a text being
// typed is not overwritten. A null pointer refreshes the whole panel.
void TPopupGroupObject::UpDateAllEdit(QObject *except)
{
    if (!FCopyGroupObject)
        return;
    TGroupObject &c = *FCopyGroupObject;
    c.GetWidth();
    c.GetHeight();
    if (except != EditGroupObjectDX) {
        FLastDX = c.DXILeft;
        WriteEditSilently(EditGroupObjectDX, QString::number(FLastDX));
    }
    if (except != EditGroupObjectDY) {
        FLastDY = c.DYITop;
        WriteEditSilently(EditGroupObjectDY, QString::number(FLastDY));
    }
    if (except != EditGroupObjectWidth)
        showSize(true);
    if (except != EditGroupObjectHeight)
        showSize(false);
    if (except != EditGroupObjectXScale)
        showScale(true);
    if (except != EditGroupObjectYScale)
        showScale(false);
    if (except != EditGroupObjectAngle)
        showAngle();
    const struct {
        QLineEdit *Edit;
        TUpDown *UpDown;
    } rows[4] = {{EditGroupObjectDX, UpDownGroupObjectDX},
                 {EditGroupObjectDY, UpDownGroupObjectDY},
                 {EditGroupObjectWidth, UpDownGroupObjectWidth},
                 {EditGroupObjectHeight, UpDownGroupObjectHeight}};
    // The positions are read back from the texts, not from the group, so the up-down of the edit
    // left out above also matches what its user sees. Text that is not an integer leaves the
    // position as it was.
    for (const auto &r : rows) {
        int v = 0;
        if (panelrules::ReadIntegerText(r.Edit->text(), v))
            r.UpDown->SetPosition(v, false);
    }
}

void TPopupGroupObject::WriteLabels()
{
    if (!FCopyGroupObject)
        return;
    const TGroupObject &c = *FCopyGroupObject;
    // The world position is the corner of the group's world rectangle plus its pending offset, so
    // the labels follow a move that has not yet been merged into the rectangle.
    const double x = c.FWorldRect.Left + c.FDXLeft, y = c.FWorldRect.Top + c.FDYTop;
    const int w = c.FGraphBitmap ? c.FGraphBitmap->width() : 0;
    const int h = c.FGraphBitmap ? c.FGraphBitmap->height() : 0;
    LabelPosI->setText(QStringLiteral("i=") + QString::number(panelrules::WorldToPixelX(x, c.FXMin, c.FXMax, w)));
    LabelPosJ->setText(QStringLiteral("j=") + QString::number(panelrules::WorldToPixelY(y, c.FYMin, c.FYMax, h)));
    LabelPosX->setText(panelrules::WorldLabel(QStringLiteral("x"), x, 10));
    LabelPosY->setText(panelrules::WorldLabel(QStringLiteral("y"), y, 10));
}

// ---------------------------------------------------------------- position and size

void TPopupGroupObject::EditOnChange(QLineEdit *sender)
{
    // Run by the base's change guard (FEditsArmed is down meanwhile).
    if (!FEditsReady || !FCopyGroupObject || !sender)
        return;
    // An unreadable number leaves the group untouched.
    int v = 0;
    if (!ReadIntegerEdit(sender, v))
        return;
    TGroupObject &c = *FCopyGroupObject;
    if (sender == EditGroupObjectDX) {
        MoveEditChanged(true, v, [&c](int d) {
            // Left and right get the same d, so the group moves without changing its width; the y
            // branch does likewise with top and bottom.
            c.SetPixelOffsets(c.DXILeft + d, 0, c.DXIRight + d, 0);
            c.ApplyRotation();
        });
    } else if (sender == EditGroupObjectDY) {
        MoveEditChanged(false, v, [&c](int d) {
            c.SetPixelOffsets(0, c.DYITop + d, 0, c.DYIBottom + d);
            c.ApplyRotation();
        });
    } else if (sender == EditGroupObjectWidth || sender == EditGroupObjectHeight) {
        const bool width = sender == EditGroupObjectWidth;
        // A size of 0 is no size: ignored.
        if (v != 0 && v != (width ? signedWidth() : signedHeight())) {
            resizeTo(width, v);
            // With proportions kept, the other side has changed too and its size and scale are
            // shown again. The size edit being typed in is not rewritten.
            if (FProportional) {
                showSize(!width);
                showScale(!width);
            }
            showScale(width);
            WriteLabels();
            // Comes last, when the copy, the fields and the labels already agree.
            FCopyObjectUpdate();
        }
    }
}

// Brings one side of the copy to the signed size v by mirroring or by dragging a handle; with
// proportions kept, the other side follows. It writes no field, so callers must show the new
// values themselves.
void TPopupGroupObject::resizeTo(bool width, int v)
{
    TGroupObject &c = *FCopyGroupObject;
    const int M = width ? c.GetWidth() : c.GetHeight();
    // sigma is the sign of the side being edited and tau that of the other one; the proportional
    // step needs both to treat a mirrored frame.
    const int sigma = groupSignOf(width ? signedWidth() : signedHeight());
    const int tau = groupSignOf(width ? signedHeight() : signedWidth());
    // The ratio goes from the edited side to the other: for a frame of 200 by 100, a width edit
    // uses height over width, 0.5, and a height edit uses 2.
    const double rho = width ? FRatioHW : FRatioWH;
    GeometryChanged();
    // Must come before the mirror or drag below, while the copy still has its old geometry.
    c.StoreOldGeometry();
    const panelrules::TSizeStep step = panelrules::SizeEditStep(v, M, sigma);
    if (step.kind == panelrules::TSizeStep::Mirror) {
        // A mirror step uses no delta. With proportions kept both axes flip together; otherwise
        // just the edited one does.
        if (FProportional)
            c.MirrorBoth();
        else if (width)
            c.MirrorHorizontal();
        else
            c.MirrorVertical();
    } else if (!FProportional) {
        // Handle 6 is dragged along x alone and handle 7 along y alone; handle 3, used with
        // proportions, moves on both axes.
        if (width)
            c.DragHandleTo(6, true, step.delta, 0);
        else
            c.DragHandleTo(7, true, 0, step.delta);
    } else {
        const double other = panelrules::ProportionalOtherDelta(step, v, tau, rho);
        // The deltas go in x, y order, so the edited side's delta comes first for a width and
        // second for a height.
        if (width)
            c.DragHandleTo(3, true, step.delta, other);
        else
            c.DragHandleTo(3, true, other, step.delta);
    }
    // The callers read the rectangle and sizes right after this method, so the offsets left by the
    // drag must be applied before it returns.
    c.ApplyPendingOffsets();
    c.GetWidth();
    c.GetHeight();
}

// ---------------------------------------------------------------- scale

void TPopupGroupObject::EditScaleChange(QLineEdit *sender)
{
    if (!FEditsReady || !FCopyGroupObject || !sender)
        return;
    TGroupObject &c = *FCopyGroupObject;
    const bool xs = sender == EditGroupObjectXScale;
    double &ratio = xs ? FScaleX : FScaleY;
    // The stored ratio is a fraction and the text a percentage: 0.5 is compared as 50.
    const double old = ratio * 100;
    const panelrules::TScaleRead r = panelrules::ReadScaleText(sender->text(), old);
    if (r.rewrite)
        ShowUnitText(sender, r.value, kPercent);
    const double v = r.value;
    bool changed = old != v;
    // This overwrites FScaleX or FScaleY even when the size is refused below; the refusing branch
    // restores it through showScale.
    ratio = v / 100;
    // The signs keep a mirrored group mirrored: a source of 200 at 50% with sx = -1 gives a width
    // of -100.
    const int sx = groupSignOf(signedWidth()), sy = groupSignOf(signedHeight());
    int w = 0, h = 0;
    if (xs) {
        w = roundToInt(widthSource() * ratio * sx);
        h = FProportional ? roundToInt(w * FRatioHW) : c.GetHeight();
    } else {
        // Same as above with the axes swapped. A zero FRatioHW cannot be divided by, so w becomes
        // 0 and the change is refused.
        h = roundToInt(heightSource() * ratio * sy);
        w = FProportional ? (FRatioHW != 0 ? roundToInt(h / FRatioHW) : 0) : c.GetWidth();
    }
    // Both sides must exceed 2 pixels, including the one that merely follows. With a source width
    // of 200 and a ratio of 0.5, 2% gives w = 4 but h = 2, and the change is refused.
    if (changed && std::abs(w) > 2 && std::abs(h) > 2) {
        resizeTo(xs, xs ? w : h);
        // The edited scale is not shown again on success: it keeps the typed value, not one
        // recomputed from whole pixels. 33% of a 50-pixel source is 16.5, rounded to 17, which no
        // longer matches 33% exactly.
        showSize(xs);
        if (FProportional) {
            showSize(!xs);
            showScale(!xs);
        }
        WriteLabels();
        FCopyObjectUpdate();
    } else {
        // Refused (a frame of 2 pixels or less): the edits show the group again.
        changed = false;
        // An unchanged value ends up here too. showScale recomputes the stored ratio from the
        // copy's actual size.
        showSize(xs);
        showScale(xs);
        if (FProportional) {
            showSize(!xs);
            showScale(!xs);
        }
    }
}

// Tries the next scale step without touching the copy. The sizes are worked out first, so a step
// that would shrink a side to 2 pixels or less leaves the text alone. Signs are left out because
// just the magnitudes are tested.
void TPopupGroupObject::UpDownChangingEx(QLineEdit *edit, bool up)
{
    if (!FCopyGroupObject || !edit)
        return;
    TGroupObject &c = *FCopyGroupObject;
    const bool xs = edit == EditGroupObjectXScale;
    const double f = (xs ? FScaleX : FScaleY) * 100;
    const double nv = panelrules::ScaleStep(f, up);
    const double ratio = nv / 100;
    int w = 0, h = 0;
    if (xs) {
        w = roundToInt(widthSource() * ratio);
        h = FProportional ? roundToInt(w * FRatioHW) : c.GetHeight();
    } else {
        h = roundToInt(heightSource() * ratio);
        w = FProportional ? (FRatioHW != 0 ? roundToInt(h / FRatioHW) : 0) : c.GetWidth();
    }
    // Writing the text runs the scale change, which resizes.
    if (std::abs(w) > 2 && std::abs(h) > 2) {
        // Must be an ordinary setText, not a silent write: without the change signal the group
        // would keep its old size.
        edit->setText(panelrules::UnitText(nv, kPercent));
        // Keeps the caret ahead of the unit; the lower bound of 0 covers a suffix position of 0 or
        // less.
        edit->setCursorPosition(std::max(0, panelrules::SuffixPosition(edit->text(), kPercent) - 1));
    }
}

void TPopupGroupObject::CheckBoxProportionalClick()
{
    const bool on = CheckBoxProportional->isChecked();
    // The ratios are taken at the moment the box goes from off to on, and later edits follow that
    // shape. The test needs the old FProportional, so the field is assigned afterwards.
    if (on && !FProportional && FGroupObject)
        KeepFrameRatios(FGroupObject->GetWidth(), FGroupObject->GetHeight());
    FProportional = on;
}

// ---------------------------------------------------------------- angle

void TPopupGroupObject::EditAngleChange()
{
    if (FEditsReady && FCopyGroupObject && ReadAngleEdit(EditGroupObjectAngle))
        turnCopy();
}

void TPopupGroupObject::UpDownAngleChangingEx(bool up)
{
    if (!FCopyGroupObject || !FEditsReady)
        return;
    // Lowered while turnCopy rewrites the angle text, so that the new text does not come back
    // through EditAngleChange.
    FEditsArmed = false;
    const double degrees = FAngle * 180 / std::numbers::pi;
    // Steps by one degree and cuts the result to a tenth: 12.34 stepped up is 13.34, then 133.4,
    // 133 and finally 13.3. FAngle holds radians, hence the conversions on both sides.
    const double nv = std::trunc((degrees + (up ? 1 : -1) + 1e-13) * 10) / 10;
    FAngle = nv * std::numbers::pi / 180;
    turnCopy();
    FEditsArmed = true;
}

// Takes the new angle from FAngle, which the caller must have set. Both the typed angle and the
// up-down steps end here.
void TPopupGroupObject::turnCopy()
{
    // A group turns with its members at once; the group keeps its angle within a turn.
    FCopyGroupObject->SetTeta(FAngle);
    // Reads the angle back from the copy, so FAngle and the text take the value the group has
    // kept.
    showAngle();
    GeometryChanged();
    WriteLabels();
    FCopyObjectUpdate();
}

void TPopupGroupObject::speedButtonPunaiseClick()
{
    if (!FGroupObject)
        return;
    // The pin acts on the group itself, even in apply mode, without waiting for the changes to be
    // applied. The check mark is then set from the flag, so the two cannot drift apart.
    FGroupObject->BHandled = !FGroupObject->BHandled;
    TBItemPunaise->setChecked(FGroupObject->BHandled);
}

// ---------------------------------------------------------------- apply

void TPopupGroupObject::TBItemAppliquerClick()
{
    if (FCopyGroupObject) {
        TGroupObject &c = *FCopyGroupObject;
        const TRect &r = c.FGroupPixelRect;
        // The edges are inclusive, hence the + 1: from 10 to 19 is 10 pixels. The absolute value
        // gives a mirrored rectangle, with its edges swapped, the same size.
        c.Width = std::abs(r.Right - r.Left) + 1;
        c.Height = std::abs(r.Bottom - r.Top) + 1;
        const TDRect &d = c.FGroupPixelDRect;
        // The centre lies half a pixel before the middle of the edges: 10 and 20 give (10 + 20 -
        // 1) / 2 = 14.5.
        c.FCenter = {(d.Left + d.Right - 1) / 2, (d.Top + d.Bottom - 1) / 2};
    }
    // Called after the size and centre are refreshed, so the update finds them current.
    FGraphiquesParentUpdate();
}

void TPopupGroupObject::CommitCopy()
{
    // Outside apply mode the copy is the group itself and there is nothing to carry back.
    if (!FApplyMode || !FGroupObject || !FCopyGroupObject || FCopyGroupObject == FGroupObject)
        return;
    // The whole copy, members included, becomes the group.
    FGroupObject->AssignGroup(*FCopyGroupObject);
    // The group's geometry has just been replaced, so its rotation is applied again, as after a
    // move.
    FGroupObject->ApplyRotation();
}

void TPopupGroupObject::DrawCopyOutline()
{
    if (!FApplyMode || !FCopyGroupObject || !FOwner)
        return;
    FCopyGroupObject->DrawDragOutline(FOwner->PanelScreenImage());
}

// Clears the record of a drawn outline without drawing anything. It resets the same two things
// that CopyOutlineShown looks at, so the latter must change along with it.
void TPopupGroupObject::ForgetCopyOutline()
{
    if (FApplyMode && FCopyGroupObject) {
        FCopyGroupObject->ResetMembersDragRects();
        FCopyGroupObject->FLastOutlineRect = TDRect{};
    }
}

bool TPopupGroupObject::CopyOutlineShown() const
{
    // A zero Left and Right stand for no outline, which is the state ForgetCopyOutline leaves; the
    // members' own outlines are asked about separately.
    const TGroupObject *c = FCopyGroupObject;
    return FApplyMode && c && (c->MembersDragOutlineShown() || c->FLastOutlineRect.Left != 0 ||
                               c->FLastOutlineRect.Right != 0);
}

void TPopupGroupObject::EraseCopyOutline()
{
    // Drawn once more where it stands, the inverted outline leaves the screen.
    ForgetCopyOutline();
    DrawCopyOutline();
}

// The flag goes on the group, not on the copy, which is destroyed with the panel.
void TPopupGroupObject::SetObjectPopupChanged()
{
    if (FGroupObject)
        FGroupObject->FPopupChanged = true;
}

// ---------------------------------------------------------------- the opener

void PopupGroupPanel(IPanelOwner &owner, TGroupObject &object, QPoint at)
{
    QPointer<TPopupGroupObject> panel = new TPopupGroupObject(&owner);
    // Set before Popup because PrepareForObject does nothing without a group. The panel keeps the
    // bare address, so the group must outlive its use by the panel.
    panel->FGroupObject = &object;
    panel->Popup(at);
}

} // namespace jorvane
