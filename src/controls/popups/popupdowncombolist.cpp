/*
 * Shows a list that drops down from an edit while the keyboard focus stays with the edit. AddItems
 * measures the texts and sizes the window; DropDown places it on screen and runs the popup loop,
 * during which LoopEvent sees the events first and splits the keys between list and edit. Two
 * fields steer that split: listFocused_, a focus kept only as a flag, and FOpenBelow, the side the
 * list really opened on. Two timers drive the fade-in and the hover hint, and DoListCloseUp stops
 * both and clears the running flags.
 */
#include "controls/popups/popupdowncombolist.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

#include "platform/qtcolor.h"

namespace jorvane {

namespace {

bool isNavigationKey(int key)
{
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        return false;
    }
}

bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

TDropListDelegate::TDropListDelegate(TPopupDownComboList *list)
    : QStyledItemDelegate(list), list_(list)
{
}

void TDropListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const
{
    // DrawItem may change pen, brush or font, so the painter is saved and restored around it to
    // keep one row from affecting the next.
    if (list_->FListStyle == lbOwnerDrawFixed) {
        painter->save();
        list_->DrawItem(painter, option, index);
        painter->restore();
        return;
    }
    QStyledItemDelegate::paint(painter, option, index);
}

QSize TDropListDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The height is FItemHeight whatever the row holds, which uniform item sizes and the height
    // computed in AddItems both rely on.
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), list_->FItemHeight);
}

TPopupDownComboList::TPopupDownComboList(QWidget *owner, const TDropListLook &look)
    : TPopupWindow(owner), FParent(owner), Look(look)
{
    // By default no message is claimed and no target named; LoopMouseButton receives this callback
    // for each mouse button event.
    OnListMessage = [](QObject *, TPopupMessage &, bool &handled, QObject *&target) {
        handled = false;
        target = nullptr;
    };
    // The list never takes the activation: the keys stay with the edit, the loop hands the
    // list its own.
    setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    setFrameStyle(QFrame::NoFrame);
    setLineWidth(0);
    resize(FDefaultWidth, 100);

    FListFont = QFont(look.OPLISTHINT_POLNAME);
    FListFont.setPointSize(std::max(1, look.OPLISTHINT_SIZETXT));
    FListColor = look.OPLISTHINT_COLBKG;
    FListTextColor = look.OPLISTHINT_COLTXT;
    FSelectedTextColor = look.OPLISTHINT_COLSELECTED;
    FFadeIn = look.OPLISTHINT_BLENDING;

    ListBox = new QListWidget(this);
    ListBox->setObjectName(QStringLiteral("ListBox"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ListBox);
    ListBox->setFont(FListFont);
    ListBox->setFrameStyle(QFrame::Box | QFrame::Plain);
    ListBox->setLineWidth(FFrameWidth);
    ListBox->setFocusPolicy(Qt::NoFocus);
    ListBox->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox->setUniformItemSizes(true);
    ListBox->setSpacing(0);
    ListBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ListBox->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListBox->viewport()->setMouseTracking(true);
    QPalette pal = ListBox->palette();
    // The list's window does not take the activation, so its rows are drawn with the Inactive
    // colours; setting Active alone would leave the system colours on screen.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(g, QPalette::Base, QColorOf(FListColor));
        pal.setColor(g, QPalette::Text, QColorOf(FListTextColor));
        pal.setColor(g, QPalette::Highlight, QColorOf(clHighlight));
        pal.setColor(g, QPalette::HighlightedText, QColorOf(clHighlightText));
    }
    ListBox->setPalette(pal);
    // A view does not own its delegate, so the delegate is made a child of this list and dies with
    // it.
    ListBox->setItemDelegate(new TDropListDelegate(this));
    connect(ListBox, &QListWidget::itemDoubleClicked, this, [this] { ListBoxDbleClick(); });

    fadeTimer_ = new QTimer(this);
    connect(fadeTimer_, &QTimer::timeout, this, [this] { fadeTick(); });
    hoverTimer_ = new QTimer(this);
    hoverTimer_->setInterval(100);
    connect(hoverTimer_, &QTimer::timeout, this, [this] { hoverTick(); });
}

TPopupDownComboList::~TPopupDownComboList()
{
    fadeTimer_->stop();
    hoverTimer_->stop();
}

QWidget *TPopupDownComboList::EditWidget() const
{
    // Null when FEdit is unset or is no widget, so callers must test the result.
    return dynamic_cast<QWidget *>(FEdit);
}

bool TPopupDownComboList::FadeRunning() const
{
    return fadeTimer_->isActive();
}

bool TPopupDownComboList::HoverRunning() const
{
    return hoverTimer_->isActive();
}

void TPopupDownComboList::AddItem(const QString &text)
{
    ListBox->addItem(text);
}

// Measures all the rows present, not just the new ones, and so also takes in what AddItem
// appended. With 3 rows, FMaxVisible 8, FItemHeight 16 and FFrameWidth 1 the window gets 3 * 16 +
// 2 = 50 pixels of height; with 20 rows it stops at 8 * 16 + 2 = 130 and the rest scrolls.
void TPopupDownComboList::AddItems(const QStringList &texts)
{
    for (const QString &t : texts)
        ListBox->addItem(t);
    const QFontMetrics fm(ListBox->font());
    const int count = ListBox->count();
    FItemWidths.clear();
    int widest = 0;
    bool anyText = false;
    for (int i = 0; i < count; ++i) {
        const QString t = ListBox->item(i)->text();
        const int w = fm.horizontalAdvance(t);
        FItemWidths.append(w);
        widest = std::max(widest, w);
        anyText = anyText || !t.isEmpty();
    }
    int w = width();
    if (FAutoWidth)
        w = anyText ? widest + FExtraWidth : FDefaultWidth;
    if (FAutoItemHeight) {
        int h = count > 0 ? fm.height() : 0;
        if (!FImages.isEmpty())
            h = std::max(h, FImages.first().height());
        // An empty list without images gives h = 0 and keeps the former height, since a height of
        // zero would make rows invisible.
        SetItemHeight(h > 0 ? h : FItemHeight);
    }
    resize(w, std::min(FMaxVisible, count) * FItemHeight + 2 * FFrameWidth);
    // No row starts out chosen: Enter is ignored by ListBoxOnKeyPress until a key or the mouse has
    // selected one.
    ListBox->setCurrentRow(-1);
    ListBox->clearSelection();
}

void TPopupDownComboList::ClearItems()
{
    ListBox->clear();
    FItemWidths.clear();
}

void TPopupDownComboList::SetDropBelow(bool below)
{
    // FDropBelow is the side asked for, FOpenBelow the side in use. FitOnScreen may flip the
    // second at each placing, and the key handling reads only that one.
    FDropBelow = below;
    FOpenBelow = below;
}

void TPopupDownComboList::SetListStyle(TListBoxStyle style)
{
    FListStyle = style;
    ListBox->viewport()->update();
}

void TPopupDownComboList::SetItemHeight(int height)
{
    FItemHeight = height;
    // The view keeps the row sizes it has laid out, so a new height shows only after a new layout.
    ListBox->doItemsLayout();
}

QPoint TPopupDownComboList::FitOnScreen(QPoint p)
{
    const QSize screen = PopupScreenSize();
    const int w = width(), h = height();
    int x = p.x(), y = p.y();
    FOpenBelow = FDropBelow;
    if (FDropBelow) {
        if (y + h > screen.height()) {
            FOpenBelow = false;
            // Here p.y() is already the anchor's bottom. With an anchor from 700 to 720, a list
            // 100 high and a screen of 768, 820 is too low, so y becomes 720 - 20 - 100 = 600 and
            // the list ends at the anchor's top. FOpenBelow turns false, so Up now enters the
            // list.
            y = p.y() - FAnchorHeight - h;
        }
        if (x + w > screen.width())
            x = p.x() - w;
        return QPoint(std::max(0, x), std::max(0, y));
    }
    if (y < 0)
        y += h + FAnchorHeight; // below the anchor, the keys still work as above
    if (y + h > screen.height())
        y -= h;
    if (x + w > screen.width())
        x = p.x() - w;
    return QPoint(std::max(0, x), y);
}

void TPopupDownComboList::place(QPoint p)
{
    const QPoint wanted = FDropBelow ? QPoint(p.x(), p.y() + FAnchorHeight)
                                     : QPoint(p.x(), p.y() - height());
    move(FitOnScreen(wanted));
    show();
    raise();
    ListBox->show();
}

void TPopupDownComboList::DropDown(QPoint p)
{
    QToolTip::hideText();
    fadeTimer_->stop();
    // The opacity is set before place shows the window; otherwise the list would flash fully
    // opaque before fading in.
    if (FFadeIn) {
        FFadeAlpha = FStartAlpha;
        setWindowOpacity(FStartAlpha / 255.0);
    } else {
        FFadeAlpha = 255;
        setWindowOpacity(1.0);
    }
    hoverTimer_->stop();
    place(p);
    // A list whose loop already runs is only moved and shown again; a second loop would nest
    // inside the first.
    if (!FListRunning)
        RunPopupLoop();
}

void TPopupDownComboList::ShowAt(QPoint p)
{
    place(p);
}

// Computes the opacity from the time elapsed, not from a count of ticks, so late ticks do not
// lengthen the fade. With FStartAlpha 55 and FFadeDuration 200, 100 ms gives 55 + 0.5 * 200 = 155.
// A duration of 0 or less goes straight to 255, which also stops the timer.
void TPopupDownComboList::FadeStep(qint64 elapsed)
{
    int alpha = 255;
    if (FFadeDuration > 0)
        alpha = FStartAlpha +
                qRound(double(std::max<qint64>(0, elapsed)) / FFadeDuration * (255 - FStartAlpha));
    alpha = std::clamp(alpha, 0, 255);
    FFadeAlpha = alpha;
    // Without a compositor the window simply stays opaque.
    setWindowOpacity(FFadeIn ? alpha / 255.0 : 1.0);
    if (alpha >= 255)
        fadeTimer_->stop();
}

void TPopupDownComboList::fadeTick()
{
    FadeStep(PopupClockMs() - FFadeStart);
}

void TPopupDownComboList::hoverTick()
{
    if (!FHoverHint || FadeRunning())
        return;
    // The timer polls every 100 ms, so the hint may come up to about one tick after FHoverDelay
    // has passed since the last move.
    if (PopupClockMs() - FLastMoveTime < FHoverDelay)
        return;
    const QPoint p = haveCursor_ ? lastCursor_ : QCursor::pos();
    // The next move does not restart the timer.
    firstMove_ = true;
    // The help runs a loop of its own: no tick meanwhile.
    hoverTimer_->stop();
    ShowItemHint(p);
}

void TPopupDownComboList::LoopStarted()
{
    FListRunning = true;
    listFocused_ = false;
    firstMove_ = true;
    haveCursor_ = false;
    if (FFadeIn) {
        FFadeStart = PopupClockMs();
        // A tenth of the duration per tick gives about ten steps: 20 ms each for a fade of 200 ms.
        fadeTimer_->start(qRound(FFadeDuration * 0.1));
    }
    setCursor(Qt::ArrowCursor);
}

void TPopupDownComboList::LoopCloseUp()
{
    DoListCloseUp(true);
}

void TPopupDownComboList::DoListCloseUp(bool b)
{
    // The close handler or the edit's focus handling may delete this list, hence the guarded
    // pointer tested before members are touched again.
    QPointer<TPopupDownComboList> self(this);
    fadeTimer_->stop();
    hoverTimer_->stop();
    if (OnListCloseUp) {
        // An assigned handler replaces the default closing: giving back the focus, hiding the
        // window and setting FClosed are then left to it.
        OnListCloseUp(this, b);
    } else {
        if (QWidget *edit = EditWidget()) {
            // The edit takes the focus back and hears of it, so that its hints and caret
            // state are refreshed.
            edit->setFocus(Qt::OtherFocusReason);
            QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
            QCoreApplication::sendEvent(edit, &in);
        }
        if (self) {
            HideWindow();
            FClosed = true;
        }
    }
    if (self) {
        FListRunning = false;
        FRunning = false;
    }
}

void TPopupDownComboList::closeEvent(QCloseEvent *event)
{
    // Closed while its loop does not run (the loop catches the close itself).
    event->accept();
    if (!FListRunning)
        DoListCloseUp(true);
}

void TPopupDownComboList::FocusNextControl()
{
    // The list box is the list's only control.
    listFocused_ = true;
    ListBox->viewport()->update();
}

void TPopupDownComboList::CloseToParent()
{
    RestoreActiveWindow(FParent);
    CloseLoop();
}

void TPopupDownComboList::SelectItem(const QString &text)
{
    if (OnSelect && ListBox)
        OnSelect(this, text);
}

void TPopupDownComboList::ShowItemHint(QPoint) {}

// Acts on Enter only, and only with a selected current row. The close is posted, not sent, so it
// waits in the queue until SelectItem has returned. Nothing here touches the list after OnSelect,
// which may therefore delete it; Qt then drops the posted event.
void TPopupDownComboList::ListBoxOnKeyPress(int key)
{
    if (!isEnter(key))
        return;
    QListWidgetItem *item = ListBox->currentItem();
    if (!item || !item->isSelected())
        return;
    // The loop closes the list on this close; the choice goes to the edit first.
    QCoreApplication::postEvent(this, new QCloseEvent);
    SelectItem(item->text());
}

void TPopupDownComboList::ListBoxDbleClick()
{
    ListBoxOnKeyPress(Qt::Key_Return);
}

void TPopupDownComboList::ListBoxMouseMove(QPoint p)
{
    // Between or below the rows there is no item, and the last row pointed at stays selected.
    if (QListWidgetItem *item = ListBox->itemAt(p))
        ListBox->setCurrentItem(item);
}

// Makes sure the edit gets the key once. False lets the event run on, either because there is no
// edit or because the event is already bound for the edit or one of its children; true means a
// copy was sent and the original must be swallowed.
bool TPopupDownComboList::sendToEdit(QWidget *edit, QObject *watched, QKeyEvent *k)
{
    if (!edit)
        return false;
    auto *w = qobject_cast<QWidget *>(watched);
    if (w && (w == edit || edit->isAncestorOf(w)))
        return false; // it is on its way there
    QKeyEvent copy(k->type(), k->key(), k->modifiers(), k->text(), k->isAutoRepeat(),
                   ushort(k->count()));
    SendPastLoop(edit, &copy);
    return true;
}

// Answers for ShortcutOverride, before the key press itself, whether the list wants the key, so
// that a shortcut on Escape or an arrow does not fire first. Keep it in step with listKey when
// keys are added there.
bool TPopupDownComboList::consumesKey(QKeyEvent *k) const
{
    const int key = k->key();
    if ((k->modifiers() & Qt::AltModifier) && !IsModifierKey(key))
        return true;
    if (key == Qt::Key_Escape)
        return true;
    if (listFocused_)
        return isNavigationKey(key) || isEnter(key);
    return (key == Qt::Key_Down && FOpenBelow) || (key == Qt::Key_Up && !FOpenBelow);
}

// Handles a key in one of two states. Until listFocused_ is set, the arrow pointing to the list
// enters it, and the other arrows or Enter close it and go to the edit. Afterwards arrows and
// Enter work on the rows. Keys not settled there are judged by their text. True swallows the
// event.
bool TPopupDownComboList::listKey(QObject *watched, QKeyEvent *k)
{
    const int key = k->key();
    const bool below = FOpenBelow;
    if ((key == Qt::Key_F7 || key == Qt::Key_F8 || key == Qt::Key_F9) && CaptureKeysOn() &&
        popupHooks().CaptureScreenKey)
        popupHooks().CaptureScreenKey(FParent, key); // the window under the list
    if ((k->modifiers() & Qt::AltModifier) && !IsModifierKey(key)) {
        CloseToParent();
        return true;
    }
    const int count = ListBox->count();
    if (!listFocused_) {
        if ((key == Qt::Key_Down && below) || (key == Qt::Key_Up && !below)) {
            // Entry is at the row nearest the edit: with 5 rows, row 0 when the list is below and
            // row 4 when it is above. An empty list takes the focus flag without a row.
            if (count > 0)
                ListBox->setCurrentRow(below ? 0 : count - 1);
            listFocused_ = true;
            ListBox->viewport()->update();
            return true;
        }
        const bool away = below ? (key == Qt::Key_Up || key == Qt::Key_Left || key == Qt::Key_Right)
                                : (key == Qt::Key_Down || key == Qt::Key_Right || key == Qt::Key_Left);
        if (away || isEnter(key)) {
            // The key goes on to the edit once the list has closed.
            QPointer<QWidget> edit = EditWidget();
            CloseToParent();
            return sendToEdit(edit, watched, k);
        }
    } else {
        const int row = ListBox->currentRow();
        // Moving off the end next to the edit closes the list. No current row (-1) counts as that
        // end for a list below, and an empty list closes on either side, as -1 >= 0 - 1.
        if ((below && (key == Qt::Key_Up || key == Qt::Key_Left) && row <= 0) ||
            (!below && (key == Qt::Key_Down || key == Qt::Key_Right) && row >= count - 1)) {
            CloseToParent();
            return true;
        }
        if (isNavigationKey(key)) {
            // The key arrives at the edit, which holds the focus, so the list box gets a copy to
            // move its own selection.
            QKeyEvent copy(k->type(), key, k->modifiers(), k->text());
            SendPastLoop(ListBox, &copy);
            return true;
        }
        if (isEnter(key)) {
            ListBoxOnKeyPress(key);
            return true;
        }
    }
    const QString text = k->text();
    if (text.size() != 1)
        return false;
    const QChar c = text.at(0);
    if (FCloseChars.contains(c)) {
        // The character goes to the edit, then the list closes.
        QPointer<TPopupDownComboList> self(this);
        QWidget *edit = EditWidget();
        if (edit) {
            QKeyEvent copy(k->type(), key, k->modifiers(), text);
            SendPastLoop(edit, &copy);
        }
        if (self)
            CloseToParent();
        // The copy has already reached the edit, so the original is swallowed; without an edit it
        // runs on to its receiver.
        return edit != nullptr;
    }
    if (c == u'\t') {
        FocusNextControl();
        return false;
    }
    if (c.unicode() == 27) {
        CloseToParent();
        return true;
    }
    // The user goes on typing in the edit while the list stays open.
    if (FEdit && (c.unicode() == 8 || (c.unicode() >= 33 && c.unicode() != 127 && c.isPrint()))) {
        return sendToEdit(EditWidget(), watched, k);
    }
    return false;
}

bool TPopupDownComboList::LoopEvent(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseMove: {
        auto *m = static_cast<QMouseEvent *>(event);
        lastCursor_ = m->globalPosition().toPoint();
        haveCursor_ = true;
        auto *w = qobject_cast<QWidget *>(watched);
        const bool overList = w && (w == this || isAncestorOf(w));
        // The first move after opening or after a hint only clears firstMove_; from the second on,
        // each move over the list restarts the timer and the delay.
        if (overList && FHoverHint && !FadeRunning() && !firstMove_) {
            hoverTimer_->start();
            FLastMoveTime = PopupClockMs();
        }
        RaiseMouseMove(m);
        firstMove_ = false;
        return false;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
        return LoopMouseButton(watched, static_cast<QMouseEvent *>(event), OnListMessage);
    case QEvent::ShortcutOverride: {
        auto *k = static_cast<QKeyEvent *>(event);
        const bool consumed = consumesKey(k);
        if (consumed)
            event->accept();
        return consumed;
    }
    case QEvent::KeyPress:
        return listKey(watched, static_cast<QKeyEvent *>(event));
    case QEvent::KeyRelease:
        // Alt alone closes on release, because listKey lets modifier keys pass; Alt with another
        // key has already closed the list on the press.
        if (static_cast<QKeyEvent *>(event)->key() != Qt::Key_Alt)
            return false;
        CloseToParent();
        return true;
    default:
        return LoopCommonEvent(watched, event);
    }
}

void TPopupDownComboList::DrawItem(QPainter *painter, const QStyleOptionViewItem &option,
                                   const QModelIndex &index)
{
    // The call names the base class's paint on purpose: TDropListDelegate::paint would come back
    // here in the owner-drawn style and recurse without end. The cast requires that the list box
    // keeps the delegate set in the constructor.
    static_cast<TDropListDelegate *>(ListBox->itemDelegate())
        ->QStyledItemDelegate::paint(painter, option, index);
}

} // namespace jorvane
