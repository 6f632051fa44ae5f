// The hidden key receiver of the 2D window and the selection of the graph as a whole: once
// the graph was clicked the receiver takes the keys and the picture gets a dashed frame; when
// the focus leaves the receiver every object and the graph are unselected.
#include "graph2d/window/tfgraphiques.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include "common/canvas/canvasprimitives.h"
#include "common/canvas/imagecanvas.h"
#include "controls/entries/entryrichedit.h"
#include "drawing/arrows/arrowobject.h"
#include "drawing/bitmap/bitmapobject.h"
#include "drawing/groups/groupobject.h"
#include "drawing/objects/objecttables.h"
#include "drawing/objects/selectobject.h"
#include "drawing/text/textobject.h"
#include "graph2d/plot/graphobjects2d.h"
#include "platform/eventhook.h"

namespace jorvane {

namespace {

// Whatever is typed into the receiver is consumed there: its text stays "*.*". A focus that
// moves to another control of the program unselects the graph; a window put behind or a menu
// opened does not.
class TKeyReceiverFilter final : public QObject {
public:
    TKeyReceiverFilter(TFGraphiques *window, QLineEdit *receiver)
        : window_(window), receiver_(receiver)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != receiver_)
            return false;
        switch (event->type()) {
        case QEvent::KeyPress: {
            auto *k = static_cast<QKeyEvent *>(event);
            int key = k->key();
            window_->EditKeyReceiverKeyDown(receiver_, key, k->modifiers());
            return true;
        }
        case QEvent::KeyRelease:
        case QEvent::InputMethod:
            receiver_->deselect();
            receiver_->setCursorPosition(0);
            return true;
        case QEvent::FocusOut: {
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
                reason != Qt::MenuBarFocusReason)
                window_->EditKeyReceiverExit();
            return false;
        }
        default: return false;
        }
    }

private:
    TFGraphiques *window_;
    QLineEdit *receiver_;
};

} // namespace

void TFGraphiques::buildKeyReceiver()
{
    // Under the function editor, out of sight and out of the tab order.
    QWidget *panel = RichEditFonction->parentWidget();
    EditKeyReceiver = new QLineEdit(QStringLiteral("*.*"), panel);
    EditKeyReceiver->setObjectName(QStringLiteral("EditKeyReceiver"));
    EditKeyReceiver->setReadOnly(true);
    EditKeyReceiver->setFocusPolicy(Qt::NoFocus);
    EditKeyReceiver->setContextMenuPolicy(Qt::NoContextMenu);
    EditKeyReceiver->setAcceptDrops(false);
    EditKeyReceiver->setGeometry(0, 0, 0, 0);
    EditKeyReceiver->lower();
    // Owned by the window, not the receiver: a window being destroyed drops the filter before
    // its tables go, so the receiver losing the focus then unselects nothing.
    KeyReceiverFilter = std::make_unique<TKeyReceiverFilter>(this, EditKeyReceiver);
    EditKeyReceiver->installEventFilter(KeyReceiverFilter.get());
    // Keys aimed at the window itself, none of its controls having the focus, go the same
    // way; keys that a control let pass up to the window are not its own.
    new TEventHook(this, [this](QEvent *event) {
        if (event->type() != QEvent::KeyPress)
            return false;
        QWidget *focused = focusWidget();
        if (focused != nullptr && focused != this)
            return false;
        auto *k = static_cast<QKeyEvent *>(event);
        int key = k->key();
        EditKeyReceiverKeyDown(this, key, k->modifiers());
        return true;
    });
}

void TFGraphiques::SetEditKeyReceiverFocused()
{
    EditKeyReceiver->setFocus(Qt::OtherFocusReason);
    if (GraphSelectedFlag)
        return;
    GraphSelectedFlag = true;
    RedrawObjects(false, false); // the redraw shows the framed picture itself
}

void TFGraphiques::EditKeyReceiverExit() { UnSelectGraph(); }

void TFGraphiques::UnSelectGraph()
{
    TGraphObjectTables &t = ObjectTables();
    bool changed = false;
    auto clear = [&changed](auto &list) {
        for (const auto &o : list) {
            changed = changed || o->IsSelect;
            o->IsSelect = false;
        }
    };
    clear(t.TextObjects);
    clear(t.ArrowObjects);
    clear(t.BitMapObjects);
    clear(t.GroupObjects);
    if (t.SelectObject) {
        if (InsertedObject == t.SelectObject.get())
            InsertedObject = nullptr;
        t.SelectObject.reset();
        const TGraphState2D &g = Core.Graph;
        Core.Objects().UpdateTabBaseGraphObject(g.XMin, g.XMax, g.YMin, g.YMax);
        changed = true;
    }
    if (!changed && !GraphSelectedFlag)
        return;
    GraphSelectedFlag = false;
    RedrawObjects();
}

void TFGraphiques::SelectGraph(QImage &picture)
{
    TImageCanvas canvas(&picture);
    DrawDashedInvertFrame(canvas, TRect{0, 0, picture.width(), picture.height()});
}

void TFGraphiques::FramePicture(QImage &picture)
{
    if (GraphSelectedFlag)
        SelectGraph(picture);
}

} // namespace jorvane
