// The shape-text panel: the text, size, font family, style, alignment and colour of the text
// a shape carries, edited live or on the private copy of apply mode.
#include "graphwidgets/panels/shapepaneltext.h"

#include <QAction>
#include <QComboBox>
#include <QCursor>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

#include "controls/colors/gradientshape.h"
#include "controls/popups/toolbaritem.h"
#include "controls/widgets/updown.h"
#include "drawing/bitmap/bitmapobject.h"
#include "drawing/objects/drawinghost.h"
#include "graphwidgets/objects/toolpictures.h"
#include "graphwidgets/panels/shapepanel.h"
#include "platform/fontlist.h"

namespace jorvane {

namespace {

// The text of the memo as the object keeps it: lines separated by CR LF.
QString objectText(const QString &memo)
{
    QString t = memo;
    // Expects bare LF line ends, as toPlainText() gives them: "a\nb" becomes "a\r\nb". A text that
    // already held CR LF would come out with a doubled CR.
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return t;
}

// The way back from objectText(), for filling the memo. It also takes lone CRs, so text with other
// line ends still breaks where it should.
QString memoText(const QString &object)
{
    QString t = object;
    // The pairs go first. If lone CRs were replaced before them, each CR LF would become two line
    // breaks.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

// The grip of the bottom-right corner: three diagonal ridges in shades of the panel colour.
QPixmap gripPicture(const QColor &panel)
{
    QImage img(12, 12, QImage::Format_RGB32);
    img.fill(panel);
    QPainter p(&img);
    const QColor dark = panel.darker(154), light = panel.lighter(180);
    for (int k = 0; k < 3; ++k) {
        // The ridges start at 3, 7 and 11 pixels along the bottom edge and run up to the right
        // edge. Each dark line has a light one a pixel nearer the top left; for k = 2 the dark
        // line is just the corner pixel (11, 11).
        const int o = 3 + 4 * k;
        p.setPen(light);
        p.drawLine(o - 1, 11, 11, o - 1);
        p.setPen(dark);
        p.drawLine(o, 11, 11, o);
    }
    p.end();
    return QPixmap::fromImage(img);
}

QPixmap letterPicture(const QString &letter, bool bold, bool italic)
{
    QImage img(16, 16, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    QFont f(QStringLiteral("Serif"));
    f.setPixelSize(13);
    f.setBold(bold);
    f.setItalic(italic);
    p.setFont(f);
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, letter);
    p.end();
    return QPixmap::fromImage(img);
}

// Three or four lines aligned as the item says.
QPixmap alignPicture(int alignment)
{
    QImage img(16, 16, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    const int lengths[4] = {12, 8, 12, 6};
    for (int i = 0; i < 4; ++i) {
        const int len = lengths[i];
        // All three cases stay within columns 2 to 13. A line of 8 starts at 2 for left, at 14 - 8
        // = 6 for right and at 8 - 4 = 4 for centred; a line of 12 starts at 2 in every case.
        const int x = alignment == taLeftJustify ? 2 : alignment == taRightJustify ? 14 - len
                                                                                   : 8 - len / 2;
        p.drawLine(x, 3 + 3 * i, x + len - 1, 3 + 3 * i);
    }
    p.end();
    return QPixmap::fromImage(img);
}

} // namespace

// ---------------------------------------------------------------- construction

TPopupBitMapTextObject::TPopupBitMapTextObject(IPanelOwner *owner) : TBitMapObjectPanel(owner)
{
    setObjectName(QStringLiteral("TPopupBitMapTextObject"));
    // BackPanel must exist before buildControls(), which places its controls from the size of that
    // widget. Apply mode asks for 23 pixels more height, as it has one more tool bar at the
    // bottom.
    BuildFrame(153, FApplyMode ? 174 : 151);
    buildControls();
    if (FApplyMode)
        MakeApplyToolBar(QStringLiteral("Appliquer les modifications de texte ou de taille de texte"));
    // The grip enlarges the panel; it never gets smaller than it starts.
    startSize_ = size();
    setMinimumSize(startSize_);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (FOwner)
        FOwner->PanelMakeTToolBarColors();
}

TPopupBitMapTextObject::~TPopupBitMapTextObject() = default;

// Records the control with its present geometry, which placeAnchored() later takes as its place at
// the start size. Call it once the control has its final position and while the panel still has
// its start size; otherwise the offsets are added twice.
void TPopupBitMapTextObject::anchor(QWidget *control, bool right, bool bottom, bool stretch)
{
    anchored_.append({control, control->geometry(), right, bottom, stretch});
}

void TPopupBitMapTextObject::buildControls()
{
    QWidget *back = BackPanel;
    const int bw = back->width(), bh = back->height();
    EditTextObjectValue = MakeTextMemo(120, [this] { EditValueChange(); });

    Bevel2 = new QFrame(back);
    Bevel2->setObjectName(QStringLiteral("Bevel2"));
    Bevel2->setFrameShape(QFrame::HLine);
    Bevel2->setFrameShadow(QFrame::Sunken);
    Bevel2->setGeometry(4, 17 + 77 + 4 - 10, bw - 8, 10);

    ImageCharSize = new QLabel(back);
    ImageCharSize->setObjectName(QStringLiteral("ImageCharSize"));
    ImageCharSize->setGeometry(2, Bevel2->y() + 16, 13, 13);
    ImageCharSize->setPixmap(letterPicture(QStringLiteral("A"), false, false).scaled(13, 13));
    EditTextObjectSize = new QLineEdit(back);
    EditTextObjectSize->setObjectName(QStringLiteral("EditTextObjectSize"));
    EditTextObjectSize->setGeometry(ImageCharSize->x() + 14, ImageCharSize->y() - 2, 25, 17);
    // The range 1 to 100 is the same one EditOnChange() clamps typed sizes to; change both
    // together.
    UpDownTextObjectSize = MakeUpDown(EditTextObjectSize, 1, 100, true);
    UpDownTextObjectSize->setGeometry(EditTextObjectSize->x() + 25, EditTextObjectSize->y(), 15, 17);
    InstallIntegerEdit(EditTextObjectSize, false, [this] { EditOnChange(); });

    ComboBoxFontNames = new QComboBox(back);
    ComboBoxFontNames->setObjectName(QStringLiteral("ComboBoxFontNames"));
    ComboBoxFontNames->setGeometry(2, bh - 23, bw - 4, 21);
    ComboBoxFontNames->setMaxVisibleItems(8);
    // This signal also comes while the list is being filled by code, so the handler relies on
    // FFontNamesReady to tell a user's choice from a refill.
    connect(ComboBoxFontNames, &QComboBox::currentIndexChanged, this,
            [this] { ComboBoxFontNamesChange(); });

    ImageResizing = MakeResizeGrip(gripPicture(palette().color(QPalette::Window)));

    AlignPanel = new QWidget(back);
    AlignPanel->setObjectName(QStringLiteral("AlignPanel"));
    AlignPanel->setGeometry(width() - 29, 25, 25, 58);
    TBToolBarAlign = new QToolBar(AlignPanel);
    TBToolBarAlign->setObjectName(QStringLiteral("TBToolBarAlign"));
    TBToolBarAlign->setOrientation(Qt::Vertical);
    TBToolBarAlign->setIconSize(QSize(16, 16));
    TBToolBarAlign->setGeometry(0, 0, 25, 58);
    // Connects to triggered, which a click emits but setChecked() does not, so markAlignment() can
    // set the check marks without coming back into TBItemAlignClick(). The items are in no
    // exclusive group; markAlignment() is what keeps a single one checked.
    auto alignItem = [this](const char *name, const char *hint, int alignment) {
        QAction *a = TBToolBarAlign->addAction(QIcon(alignPicture(alignment)), QString());
        a->setObjectName(QString::fromLatin1(name));
        a->setToolTip(QString::fromUtf8(hint));
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, a] { TBItemAlignClick(a); });
        return a;
    };
    TBItemLeftAlign = alignItem("TBItemLeftAlign", "Texte justifié à gauche", taLeftJustify);
    TBItemCenterAlign = alignItem("TBItemCenterAlign", "Texte centré", taCenter);
    TBItemRightAlign = alignItem("TBItemRightAlign", "Texte justifié à droite", taRightJustify);

    // The flags are right, bottom and stretch, read by placeAnchored(). A stretched control grows
    // both ways and its first two flags are not looked at; Bevel2 and ComboBoxFontNames are
    // widened instead of moved to the right. These calls come last, after all the geometry is set.
    anchor(EditTextObjectValue, true, true, true);
    anchor(Bevel2, true, true, false);
    anchor(ImageCharSize, false, true, false);
    anchor(EditTextObjectSize, false, true, false);
    anchor(UpDownTextObjectSize, false, true, false);
    anchor(ComboBoxFontNames, true, true, false);
    anchor(ImageResizing, true, true, false);
    anchor(AlignPanel, true, false, false);
}

// May be called before the tool bars exist: the value is kept in FBDessinVisible and
// MakeTToolBarDrawing() applies it when it creates the item.
void TPopupBitMapTextObject::SetBDessinVisible(bool value)
{
    FBDessinVisible = value;
    if (TBItemDessin)
        TBItemDessin->setVisible(value);
}

// ---------------------------------------------------------------- tool bars

void TPopupBitMapTextObject::MakeTToolBarDrawing()
{
    // PrepareForObject() calls this on each preparation, but the bars are built once. A second
    // build would leave two sets of widgets and anchor both.
    if (TBToolBarDrawing)
        return;
    TBitMapObject *o = FBitMapObject;
    TBToolBarDrawing = new QToolBar(BackPanel);
    TBToolBarDrawing->setObjectName(QStringLiteral("TBToolBarDrawing"));
    TBToolBarDrawing->setIconSize(QSize(16, 16));
    TBSubMenuItemDrawing = new QMenu(this);
    TBSubMenuItemDrawing->setObjectName(QStringLiteral("TBSubMenuItemDrawing"));
    TBSubMenuItemDrawing->menuAction()->setObjectName(QStringLiteral("TBSubMenuItemDrawing"));
    TBSubMenuItemDrawing->menuAction()->setToolTip(QStringLiteral("Définir la couleur du texte"));
    TBSubMenuItemDrawing->menuAction()->setIcon(
        QIcon(letterPicture(QStringLiteral("A"), true, false)));
    TBToolBarDrawing->addAction(TBSubMenuItemDrawing->menuAction());
    // With InstantPopup a press on the button opens the menu directly; the button has no action of
    // its own.
    if (auto *button = qobject_cast<QToolButton *>(
            TBToolBarDrawing->widgetForAction(TBSubMenuItemDrawing->menuAction())))
        button->setPopupMode(QToolButton::InstantPopup);
    // The object name given here is the one TBSubmenuItemCOLXXXPopup() and
    // TToolBarSubColorItemClick() compare against. It is spelled with a small m in "Submenu",
    // unlike the field, and the comparison is case-sensitive, so a change here must be made there
    // too.
    TBSubMenuItemTextObjectColor = LinkColorSubmenu(
        TBSubMenuItemDrawing, QStringLiteral("TBSubmenuItemTextObjectColor"),
        QStringLiteral("Couleur du texte"),
        QStringLiteral("Définir la couleur du texte, modifier le dessin"),
        [this](QMenu *m) { TBSubmenuItemCOLXXXPopup(m); });
    TBItemDessin = new QAction(QStringLiteral("Dessin..."), TBSubMenuItemDrawing);
    TBItemDessin->setObjectName(QStringLiteral("TBItemDessin"));
    if (o) {
        const int kind = DessinPictureKind(o->BitMapObjectType);
        // The picture is drawn with the graph parameters reached through the object's owner, so an
        // object without one gets the item with text only, as does a kind outside botArc to
        // botDisk.
        if (kind >= botArc && kind <= botDisk && o->FOwner)
            TBItemDessin->setIcon(
                MaskedIcon(ToolPicture12x14(kind + 5, o->FOwner->GraphParam()), qRgb(255, 0, 255)));
    }
    TBItemDessin->setVisible(FBDessinVisible);
    TBSubMenuItemDrawing->addAction(TBItemDessin);
    connect(TBItemDessin, &QAction::triggered, this, [this] { TBItemDessinOnClick(); });
    // The bar must have its final width before the font bar is placed, because that one starts
    // where this one ends. The size box starts at x = 16 and is 25 wide, the arrows take 15 more,
    // so this bar begins at 16 + 25 + 15 + 1 = 57.
    TBToolBarDrawing->adjustSize();
    TBToolBarDrawing->move(UpDownTextObjectSize->x() + UpDownTextObjectSize->width() + 1,
                           UpDownTextObjectSize->y() - 2);

    TBToolBarFont = new QToolBar(BackPanel);
    TBToolBarFont->setObjectName(QStringLiteral("TBToolBarFont"));
    TBToolBarFont->setIconSize(QSize(16, 16));
    TBItemGras = TBToolBarFont->addAction(QIcon(letterPicture(QStringLiteral("G"), true, false)),
                                          QString());
    TBItemGras->setObjectName(QStringLiteral("TBItemGras"));
    TBItemGras->setToolTip(QStringLiteral("Texte en gras"));
    TBItemGras->setCheckable(true);
    connect(TBItemGras, &QAction::triggered, this, [this] { TBItemGrasClick(); });
    TBItemItalique = TBToolBarFont->addAction(
        QIcon(letterPicture(QStringLiteral("I"), false, true)), QString());
    TBItemItalique->setObjectName(QStringLiteral("TBItemItalique"));
    TBItemItalique->setToolTip(QStringLiteral("Texte en italique"));
    TBItemItalique->setCheckable(true);
    connect(TBItemItalique, &QAction::triggered, this, [this] { TBItemItaliqueClick(); });
    TBToolBarFont->adjustSize();
    TBToolBarFont->move(TBToolBarDrawing->x() + TBToolBarDrawing->width(), TBToolBarDrawing->y());
    // Child widgets added to a parent that is already visible stay hidden until they are shown
    // explicitly.
    TBToolBarDrawing->show();
    TBToolBarFont->show();
    // These bars are made after buildControls() has run, so they are anchored here. Both keep
    // their x and follow the bottom edge.
    anchor(TBToolBarDrawing, false, true, false);
    anchor(TBToolBarFont, false, true, false);

    // The colour item shows the swatch of the text colour from the start.
    TBSubmenuItemCOLXXXPopup(TBSubMenuItemTextObjectColor);
    markAlignment();
}

// Sets all three check marks from the object, so exactly one stays checked whatever the click did
// to them. Without an object the marks are left alone.
void TPopupBitMapTextObject::markAlignment()
{
    if (!FBitMapObject)
        return;
    const TAlignment a = FBitMapObject->TextAlignement;
    TBItemLeftAlign->setChecked(a == taLeftJustify);
    TBItemCenterAlign->setChecked(a == taCenter);
    TBItemRightAlign->setChecked(a == taRightJustify);
}

void TPopupBitMapTextObject::fillFontNames()
{
    // Clearing, filling and selecting all change the current index. Without this flag
    // ComboBoxFontNamesChange() would run for them, and the first name of the list would be
    // written into the object as its font.
    FFontNamesReady = false;
    ComboBoxFontNames->clear();
    QStringList names = ScalableFontFamilies();
    std::sort(names.begin(), names.end());
    ComboBoxFontNames->addItems(names);
    if (FBitMapObject)
        ComboBoxFontNames->setCurrentIndex(
            ComboBoxFontNames->findText(FBitMapObject->TextFont.Name));
    FFontNamesReady = true;
}

// ---------------------------------------------------------------- preparing

void TPopupBitMapTextObject::PrepareForObject()
{
    // Lowered first, so that filling the controls below is not taken for typing. With no object it
    // stays false and the edit handlers do nothing.
    FEditsReady = false;
    TBitMapObject *o = FBitMapObject;
    if (!o)
        return;
    // Text and size edits go to FCopyBitMapObject in both modes. In apply mode it is a private
    // copy, made at the first preparation and kept afterwards with its outline forgotten; in live
    // mode it is the object itself, so the same handlers edit the object directly.
    if (FApplyMode && FCopyBitMapObject)
        FCopyBitMapObject->FLastTextOutlineRect = TDRect();
    else if (FApplyMode)
        MakeCopy();
    else
        FCopyBitMapObject = o;

    // Only the family follows the object. The memo keeps its own size and style, so a shape text
    // of size 100 stays readable in the small panel.
    QFont memoFont = EditTextObjectValue->font();
    if (!o->TextFont.Name.isEmpty())
        memoFont.setFamily(o->TextFont.Name);
    EditTextObjectValue->setFont(memoFont);
    fillFontNames();
    // Has to come before UpDateAllEdit(), which sets the check marks of the bold and italic items
    // without testing that they exist.
    MakeTToolBarDrawing();
    ComboBoxFontNames->setVisible(true);
    ImageCharSize->setToolTip(QStringLiteral("Taille de police du texte"));
    if (FApplyMode) {
        PlaceApplyToolBar(height() - ApplyToolBarHeight() - 9);
        SetBItemAppliquerEnabled(FBItemAppliquerEnabled);
    }
    UpDateAllEdit(nullptr);
    if (o->BitMapObjectType == botBitMap && !FIsAChild)
        FGraphiquesParentUpdate();
    FEditsReady = true;
}

void TPopupBitMapTextObject::UpDateAllEdit(QObject *sender)
{
    TBitMapObject *o = FBitMapObject;
    if (!o)
        return;
    // The earlier value is saved and put back instead of setting true, because PrepareForObject()
    // calls this with the flag down and must keep it down until it has finished.
    const bool ready = FEditsReady;
    FEditsReady = false;
    // The control that caused the update is skipped: setPlainText() would send the cursor to the
    // start and drop the undo history while the user types. A null sender refreshes everything.
    if (sender != EditTextObjectValue)
        EditTextObjectValue->setPlainText(memoText(o->Text));
    if (sender != EditTextObjectSize)
        WriteEditSilently(EditTextObjectSize, QString::number(o->TextFont.Size));
    UpDownTextObjectSize->SetPosition(o->TextFont.Size, false);
    TBItemGras->setChecked((o->TextFont.Style & fsBold) != 0);
    TBItemItalique->setChecked((o->TextFont.Style & fsItalic) != 0);
    FEditsReady = ready;
}

// ---------------------------------------------------------------- text and size

bool TPopupBitMapTextObject::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == EditTextObjectValue && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && FCopyBitMapObject) {
            // Enter (or Ctrl+Enter) breaks the line; the text before it is shown at once.
            FCopyBitMapObject->Text = objectText(EditTextObjectValue->toPlainText());
            FCopyObjectUpdate();
            // The insertion makes the memo report a change, so EditValueChange() runs and stores
            // the text with its new line. Returning true then keeps the memo from handling the key
            // itself and adding a second break.
            EditTextObjectValue->insertPlainText(QStringLiteral("\n"));
            return true;
        }
    }
    if (watched == ImageResizing) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto *m = static_cast<QMouseEvent *>(event);
            if (m->button() == Qt::LeftButton) {
                FResizing = true;
                // Screen coordinates are used because the grip moves along with the corner it
                // drags; positions relative to the grip would shift under the mouse.
                FResizeOrigin = m->globalPosition().toPoint();
                FResizeStartSize = size();
            }
            return true;
        }
        if (event->type() == QEvent::MouseMove && FResizing) {
            auto *m = static_cast<QMouseEvent *>(event);
            const QPoint p = m->globalPosition().toPoint();
            // The new size is the size at the press plus the distance moved since then. A width of
            // 153 pressed at x = 400 and dragged to x = 430 gives 430 + 153 - 400 = 183.
            const int w = p.x() + FResizeStartSize.width() - FResizeOrigin.x();
            const int h = p.y() + FResizeStartSize.height() - FResizeOrigin.y();
            // Each side is held at its minimum separately: with a minimum of 153 by 151, a drag to
            // 140 by 200 gives 153 by 200. When both sides fall below, the panel keeps the size it
            // last had.
            if (w >= minimumWidth() || h >= minimumHeight())
                resize(std::max(w, minimumWidth()), std::max(h, minimumHeight()));
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            FResizing = false;
            return true;
        }
    }
    return TEditorPanel::eventFilter(watched, event);
}

void TPopupBitMapTextObject::resizeEvent(QResizeEvent *event)
{
    TEditorPanel::resizeEvent(event);
    placeAnchored();
}

void TPopupBitMapTextObject::placeAnchored()
{
    // The start size is set at the end of the constructor. Resize events that arrive earlier find
    // it empty and must not move controls that are still being built.
    if (startSize_.isEmpty())
        return;
    // The growth is measured from the start size, not from the previous size, and applied to the
    // recorded start rectangles. Repeated resizing therefore adds up no errors, and going back to
    // the start size restores the first layout exactly.
    const int dw = width() - startSize_.width(), dh = height() - startSize_.height();
    // The frame and the title bar follow the width.
    BackPanel->setGeometry(rect());
    const QRect inner = BackPanel->contentsRect();
    MovingShape->setGeometry(inner.left(), inner.top(), inner.width(), 14);
    MovingBevel->setGeometry(inner.left(), inner.top() + 14, inner.width(), 2);
    MovingImage->move(MovingShape->x() + (MovingShape->width() - MovingImage->width()) / 2,
                      MovingShape->y() + (MovingShape->height() - MovingImage->height()) / 2);
    // With the panel 30 wider and 20 taller, the memo grows by 30 and 20, the alignment bar moves
    // 30 to the right, the separator and the font list get 30 wider and move 20 down, and the size
    // box just moves 20 down.
    for (const TAnchored &a : std::as_const(anchored_)) {
        QRect r = a.Start;
        if (a.Stretch) {
            r.setWidth(r.width() + dw);
            r.setHeight(r.height() + dh);
        } else {
            if (a.Right && a.Control != Bevel2 && a.Control != ComboBoxFontNames)
                r.translate(dw, 0);
            if (a.Control == Bevel2 || a.Control == ComboBoxFontNames)
                r.setWidth(r.width() + dw);
            if (a.Bottom)
                r.translate(0, dh);
        }
        a.Control->setGeometry(r);
    }
    // The apply bar is not in the anchored list. It is centred again by its own width and stays 9
    // pixels above the bottom, the same margin PrepareForObject() uses.
    if (TBToolBarAppliquer)
        TBToolBarAppliquer->move((BackPanel->width() - TBToolBarAppliquer->width()) / 2,
                                 height() - TBToolBarAppliquer->height() - 9);
}

void TPopupBitMapTextObject::EditValueChange()
{
    TBitMapObject *c = FCopyBitMapObject;
    if (!FEditsReady || !c)
        return;
    const QString t = objectText(EditTextObjectValue->toPlainText());
    // The memo can report a change when the text is the same, for instance after a change of
    // format; comparing saves a needless redraw.
    if (t == c->Text)
        return;
    c->SetText(t);
    FCopyObjectUpdate();
    if (FApplyMode)
        GeometryChanged();
}

void TPopupBitMapTextObject::EditOnChange()
{
    TBitMapObject *c = FCopyBitMapObject;
    if (!FEditsReady || !c || EditTextObjectSize->isHidden())
        return;
    const QString text = EditTextObjectSize->text().trimmed();
    // An empty box or a lone sign counts as 1, while other text that does not read as an integer
    // leaves the size alone. "250" is rewritten as 100 and "0" as 1. An empty box is rewritten as
    // 1, but a lone "-" stays in the box so that typing can go on.
    int v = 1;
    if (!text.isEmpty() && text != QLatin1String("-") && text != QLatin1String("+") &&
        !ReadIntegerEdit(EditTextObjectSize, v))
        return;
    const int clamped = std::clamp(v, 1, 100);
    if (clamped != v || text.isEmpty())
        WriteEditSilently(EditTextObjectSize, QString::number(clamped));
    // Only a size that really differs touches the font and redraws.
    if (clamped != c->TextFont.Size) {
        c->TextFont.Size = clamped;
        c->TextFontChanged();
        FCopyObjectUpdate();
        if (FApplyMode)
            GeometryChanged();
    }
    EditTextObjectSize->update();
}

// ---------------------------------------------------------------- font, style, alignment

void TPopupBitMapTextObject::ComboBoxFontNamesChange()
{
    TBitMapObject *o = FBitMapObject;
    if (!FFontNamesReady || !o)
        return;
    const QString name = ComboBoxFontNames->currentText();
    // Font name, style, alignment and colour are written to the object itself in both modes,
    // unlike text and size, which go through FCopyBitMapObject. In apply mode the copy takes them
    // over in AfterOwnerRedraw().
    o->TextFont.Name = name;
    // The character set belongs to the font, so it is looked up again with each new name; keeping
    // the old one could pair a font with a set it does not have.
    o->TextFont.Charset = SystemFontList().GetFontCharset(name);
    o->TextFontChanged();
    QFont memoFont = EditTextObjectValue->font();
    memoFont.setFamily(name);
    EditTextObjectValue->setFont(memoFont);
    FGraphiquesParentUpdate();
}

void TPopupBitMapTextObject::TBItemGrasClick()
{
    if (TBitMapObject *o = FBitMapObject) {
        // The item has already been toggled when triggered arrives, so isChecked() gives the
        // wanted state. Only the bold bit is set or cleared: an italic text stays italic.
        o->TextFont.Style = TBItemGras->isChecked() ? (o->TextFont.Style | fsBold)
                                                    : (o->TextFont.Style & ~fsBold);
        o->TextFontChanged();
        FGraphiquesParentUpdate();
    }
}

void TPopupBitMapTextObject::TBItemItaliqueClick()
{
    if (TBitMapObject *o = FBitMapObject) {
        // Works as for bold, on the italic bit alone.
        o->TextFont.Style = TBItemItalique->isChecked() ? (o->TextFont.Style | fsItalic)
                                                        : (o->TextFont.Style & ~fsItalic);
        o->TextFontChanged();
        FGraphiquesParentUpdate();
    }
}

void TPopupBitMapTextObject::TBItemAlignClick(QAction *sender)
{
    TBitMapObject *o = FBitMapObject;
    if (!o)
        return;
    const TAlignment a = sender == TBItemLeftAlign     ? taLeftJustify
                         : sender == TBItemCenterAlign ? taCenter
                                                       : taRightJustify;
    // The item that was already checked changes nothing (its click unchecked it).
    if (a == o->TextAlignement) {
        markAlignment();
        return;
    }
    o->TextAlignement = a;
    o->TextFontChanged();
    markAlignment();
    FGraphiquesParentUpdate();
}

// ---------------------------------------------------------------- colour and "Dessin..."

void TPopupBitMapTextObject::TBSubmenuItemCOLXXXPopup(QMenu *sender)
{
    // Runs when the colour submenu is about to open and once from MakeTToolBarDrawing(), so the
    // swatch follows the object's present colour. Other submenus are ignored by name.
    if (FBitMapObject && sender &&
        sender->objectName() == QLatin1String("TBSubmenuItemTextObjectColor"))
        TBToolBarColorsBeforePopup(sender, FBitMapObject->TextFont.Color);
}

void TPopupBitMapTextObject::TToolBarSubColorItemClick(QAction *sender)
{
    TBitMapObject *o = FBitMapObject;
    if (!o)
        return;
    const TColor c = ItemColor(sender);
    // An item clicked in another submenu leaves the text colour as it is; the parent is redrawn in
    // either case.
    if (CurrentSubmenuName() == QLatin1String("TBSubmenuItemTextObjectColor")) {
        o->TextFont.Color = c;
        o->TextFontChanged();
        TBToolBarColorsBeforePopup(FCurrentSubmenu, c);
    }
    FGraphiquesParentUpdate();
}

void TPopupBitMapTextObject::TBItemAutresCouleursClick()
{
    TBitMapObject *o = FBitMapObject;
    if (!o)
        return;
    TColor c = o->TextFont.Color;
    // A cancelled dialog sets the colour it opened on again.
    RunColorDialog(c);
    o->TextFont.Color = c;
    o->TextFontChanged();
    FGraphiquesParentUpdate();
    if (FOwner) {
        FOwner->AddColor(c);
        FOwner->UpdateAllToolBarColors();
    }
    // The submenu is named directly here, not taken from FCurrentSubmenu, so the swatch refreshed
    // is that of the text colour.
    TBToolBarColorsBeforePopup(TBSubMenuItemTextObjectColor, c);
}

void TPopupBitMapTextObject::TBItemDessinOnClick()
{
    if (!FBitMapObject)
        return;
    // The new panel shares this panel's owner. It is set up completely before OpenOtherPanel()
    // receives it and is not touched here afterwards.
    auto *child = new TPopupBitMapObject(FOwner);
    child->SetBTextVisible(false);
    OpenOtherPanel(child);
}

// ---------------------------------------------------------------- apply mode

void TPopupBitMapTextObject::AfterOwnerRedraw()
{
    TBitMapObject *o = FBitMapObject, *c = FCopyBitMapObject;
    // In live mode the copy and the object are the same, so there is nothing to bring up to date.
    if (!FApplyMode || !o || !c || o == c)
        return;
    // The copy starts again from the object as it now is.
    c->AssignProperties(*o);
    // These must follow AssignProperties(), which would otherwise put the object's own background
    // back. The copy keeps a clear background whatever the object has.
    c->SetBkgStyle(bksColor);
    c->SetBkgBrushStyle(mbsClear);
    // An empty rectangle stands for no outline on the screen. The owner has just redrawn, so the
    // old outline is no longer there to be erased.
    c->FLastTextOutlineRect = TDRect();
}

void TPopupBitMapTextObject::DrawCopyOutline()
{
    TBitMapObject *c = FCopyBitMapObject;
    if (!c || !FOwner || !FEditsReady)
        return;
    // The outline goes into the owner's screen image first and becomes visible with the repaint
    // after it. While the controls are being filled, FEditsReady is false and nothing is drawn.
    c->DrawTextDragOutline(FOwner->PanelScreenImage());
    FOwner->PanelRepaintScreen();
}

// Drops the record of the outline without drawing. Use it when the screen has been redrawn anyway;
// when the outline is still visible, EraseCopyOutline() is the one that removes it.
void TPopupBitMapTextObject::ForgetCopyOutline()
{
    if (TBitMapObject *c = FCopyBitMapObject)
        c->FLastTextOutlineRect = TDRect();
}

void TPopupBitMapTextObject::EraseCopyOutline()
{
    TBitMapObject *c = FCopyBitMapObject;
    if (!c || !FOwner)
        return;
    // Drawn once more where it stands, the inverted outline leaves the screen.
    c->FLastTextOutlineRect = TDRect();
    // Changes only the screen image. Unlike DrawCopyOutline() it asks for no repaint, so that is
    // left to the caller.
    c->DrawTextDragOutline(FOwner->PanelScreenImage());
}

bool TPopupBitMapTextObject::CopyOutlineShown() const
{
    const TBitMapObject *c = FCopyBitMapObject;
    // Tests the same mark that the methods above reset: a rectangle with both Left and Right at 0
    // means no outline, whatever its top and bottom say.
    return c && (c->FLastTextOutlineRect.Left != 0 || c->FLastTextOutlineRect.Right != 0);
}

// ---------------------------------------------------------------- the opener

void PopupShapeTextPanel(IPanelOwner &owner, TBitMapObject &object)
{
    auto *panel = new TPopupBitMapTextObject(&owner);
    // The object is given before the panel pops up at the mouse position. The panel works on it by
    // address, so the object has to outlive the panel.
    panel->SetBitMapObject(&object);
    panel->Popup(QCursor::pos());
}

} // namespace jorvane
