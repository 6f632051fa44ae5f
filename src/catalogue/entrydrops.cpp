/*
 * Lets operator buttons be dropped on an entry edit. An event filter on the edit's viewport
 * accepts the drags it knows; on a drop, a pad's button goes to HandPadDrop and another button of
 * the program to the callback given at installation. InsertCalculatorButtonDrop checks the source
 * and target of such a drop and inserts the button's template.
 */
#include "catalogue/entrydrops.h"

#include <QDropEvent>
#include <QPushButton>

#include "catalogue/operatorpads.h"
#include "controls/entries/entryrichedit.h"
#include "settings/textoptions.h"

namespace jorvane {

namespace {

class EntryDropFilter final : public QObject {
public:
    // The filter is a child of the edit and dies with it, so target_ stays valid for as long as
    // events arrive.
    EntryDropFilter(TEntryRichEdit *target, std::function<void(QPushButton *, QWidget *)> onButton)
        : QObject(target), target_(target), onButton_(std::move(onButton))
    {
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto *e = static_cast<QDropEvent *>(event);
            // Returning false leaves other drags, plain text for example, to the edit's own
            // handling.
            if (PadDropKind(e->mimeData()) < 0 && !button(e))
                return false;
            e->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            auto *e = static_cast<QDropEvent *>(event);
            // A pad button (or a calculator button) goes back to its member, which inserts.
            if (const int kind = PadDropKind(e->mimeData()); kind >= 0) {
                e->acceptProposedAction();
                HandPadDrop(kind, target_);
                return true;
            }
            QPushButton *b = button(e);
            if (!b)
                return false;
            e->acceptProposedAction();
            if (onButton_)
                onButton_(b, target_);
            return true;
        }
        default:
            return false;
        }
    }

private:
    // The dragged button: a drag that one of this program's buttons started.
    static QPushButton *button(QDropEvent *e) { return qobject_cast<QPushButton *>(e->source()); }
    TEntryRichEdit *target_;
    std::function<void(QPushButton *, QWidget *)> onButton_;
};

} // namespace

void InstallEntryDropFilter(TEntryRichEdit *edit, std::function<void(QPushButton *, QWidget *)> onButton)
{
    // A scroll area receives its drag and drop events on the viewport, so a filter on the edit
    // itself would miss them.
    edit->viewport()->installEventFilter(new EntryDropFilter(edit, std::move(onButton)));
}

bool InsertCalculatorButtonDrop(QObject *button, QWidget *target, const std::function<void()> &resetMemorise)
{
    auto *box = qobject_cast<TEntryRichEdit *>(target);
    auto *b = qobject_cast<QPushButton *>(button);
    if (!box || !b)
        return false;
    QWidget *owner = b->window();
    if (box->objectName() != QLatin1String("RichEditFonction") || !owner
        || owner->objectName() != QLatin1String("Form1"))
        return false;
    // Called only after every check has passed, so a refused drop leaves the offer in place.
    if (resetMemorise)
        resetMemorise();
    const TInsertTexts t = CalculatorDropTexts(b->text());
    InsertTextInRichEdit(*box, EntryLookFromTextOptions(), t.InsertText, t.HeadText);
    owner->raise();
    return true;
}

} // namespace jorvane
