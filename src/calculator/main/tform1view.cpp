// The calculator's view of all entries: its dock above the entry panel, the splitter under it
// and its show/hide toggle.
#include "calculator/main/tform1.h"

#include <QDockWidget>
#include <QFrame>
#include <QGuiApplication>
#include <QScreen>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "calculator/windows/tformdata.h"
#include "controls/entries/entryview.h"
#include "controls/widgets/mysplitter.h"
#include "settings/registrystore.h"
#include "settings/textoptions.h"

namespace jorvane {

namespace {

// Maximising gives the height gained to the docked view of all entries; restoring takes it
// back, the view keeping at least its minimum client height + 4.
class MaximiseFilter : public QObject {
public:
    explicit MaximiseFilter(QMainWindow *form) : QObject(form), form_(form) {}

protected:
    // Works in two steps: a state change only notes in pending_ which way the window is going, and
    // the resize that brings the new height then moves the view. With normalHeight_ 600, a view of
    // 150 and a maximised height of 1000, given_ becomes 400 and the view 550; restoring takes the
    // 400 off again and leaves 150.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != form_)
            return false;
        if (event->type() == QEvent::WindowStateChange) {
            const bool maximised = form_->isMaximized();
            if (maximised && !wasMaximised_)
                pending_ = Maximising;
            else if (!maximised && wasMaximised_ && !form_->isMinimized())
                pending_ = Restoring;
            // A minimised window keeps the earlier value, so going from maximised to minimised and
            // back counts neither as a new maximising nor as a restoring.
            if (!form_->isMinimized())
                wasMaximised_ = maximised;
        } else if (event->type() == QEvent::Resize) {
            const int h = static_cast<QResizeEvent *>(event)->size().height();
            TFRichEditViewNew *view = EntryViewRef(evCalculator);
            const bool shown = view && view->Docked() && view->ToolWindowVisible();
            // A resize that still has the old height leaves the change pending for a later one.
            if (pending_ == Maximising && h != normalHeight_) {
                // Cleared first, so that a view hidden or floating at this moment has nothing
                // taken from it on restoring.
                given_ = 0;
                if (shown && h > normalHeight_) {
                    given_ = h - normalHeight_;
                    view->SetToolWindowHeight(view->ToolWindowHeight() + given_);
                }
                pending_ = None;
            } else if (pending_ == Restoring && !form_->isMaximized()) {
                // Only what was given is taken back; the lower bound matters when the view was
                // made smaller while the window was maximised.
                if (shown && given_ > 0)
                    view->SetToolWindowHeight(qMax(EntryViewMinClientHeight + 4, view->ToolWindowHeight() - given_));
                given_ = 0;
                pending_ = None;
            }
            // Must stay after the branches above: they need the height from before the change, and
            // a maximised height must not replace it.
            if (!form_->isMaximized() && !form_->isMinimized() && pending_ == None)
                normalHeight_ = h;
        }
        // The event is only observed; the form still handles it itself.
        return false;
    }

private:
    enum Pending { None, Maximising, Restoring };
    QMainWindow *form_;
    Pending pending_ = None;
    bool wasMaximised_ = false;
    int normalHeight_ = 0;
    // Height added to the view at the last maximising, 0 when it got none.
    int given_ = 0;
};

} // namespace

void TForm1::InitEntryView()
{
    // The options are read inside the function, each time it is called, so a look asked for later
    // follows the settings of that moment.
    SetEntryViewLookSource([] {
        const TextOptions &t = textOptions();
        TEntryViewLook look;
        look.EntryFont = t.EntryFont;
        look.EntryColor = ColorFromColorInt(t.COLTXT_FRAPPE);
        look.RecallFont = t.RecallFont;
        look.RecallColor = ColorFromColorInt(t.COLTXT_RAPPEL);
        look.Back = ColorFromColorInt(t.COLBKG_RAPPEL);
        return look;
    });
    if (data_)
        SetEntryViewGlyphs(QIcon(data_->ImageOpenRichEditView), QIcon(data_->ImageCloseRichEditView));
    connect(SpeedButtonOpenRichEditView, &QPushButton::clicked, this,
            &TForm1::SpeedButtonOpenRichEditViewClick);
    installEventFilter(new MaximiseFilter(this));
}

// Stacks the view's dock, the splitter and panelMilieu from top to bottom. The returned widget has
// no parent yet, so the caller has to place it; panelMilieu becomes its child through the layout.
QWidget *TForm1::BuildViewPanels(QWidget *panelMilieu)
{
    auto *whole = new QWidget;
    whole->setObjectName(QStringLiteral("PanelMainMilieu"));
    auto *layout = new QVBoxLayout(whole);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *panel = new QFrame(whole);
    panel->setObjectName(QStringLiteral("PanelHautMilieuView"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(1);
    auto *pl = new QVBoxLayout(panel);
    pl->setContentsMargins(0, 0, 0, 0);
    TBDockView = NewEntryViewDock(panel);
    // The dock's panel and the splitter both start hidden, leaving the whole height to
    // panelMilieu.
    panel->hide();
    MySplitterView = new TMySplitter(whole);
    MySplitterView->setObjectName(QStringLiteral("MySplitterView"));
    MySplitterView->setFrameStyle(QFrame::Panel | QFrame::Raised);
    MySplitterView->MinSize = 1;
    MySplitterView->OnEndMoving = [this] { MySplitterViewOnEndMoving(); };
    MySplitterView->hide();
    layout->addWidget(panel);
    layout->addWidget(MySplitterView);
    // The only stretch factor: spare height goes to the entry panel, not to the view or the
    // splitter.
    layout->addWidget(panelMilieu, 1);
    return whole;
}

// Turns the finished drag into a new height for the view. Nothing happens for a zero move, or when
// the view is missing, floating or hidden.
void TForm1::MySplitterViewOnEndMoving()
{
    TFRichEditViewNew *view = EntryViewRef(evCalculator);
    const int d = MySplitterView->NewSplit();
    if (!view || !view->Docked() || !view->ToolWindowVisible() || d == 0)
        return;
    QWidget *middle = findChild<QWidget *>(QStringLiteral("PanelMilieu"));
    view->SetToolWindowHeight(ViewHeightAfterSplit(view->ToolWindowHeight(), d, EntryViewMinClientHeight, middle ? middle->height() : 0));
    update();
}

void TForm1::SpeedButtonOpenRichEditViewClick()
{
    ToggleEntryView(evCalculator, this);
}

// Opens the view through its toggle, then applies the stored layout over it. On a first run it
// stops after the opening, so no stored height or position is used.
void TForm1::RestoreEntryViewAtStart(bool firstRun)
{
    SpeedButtonOpenRichEditView->setEnabled(true);
    TBItemOpenRichEditView->setEnabled(true);
    const FormsPositions &fp = formsPositions();
    // Opened at the height it had: the room made for it is that height's.
    if (!firstRun && fp.JorvaneTBToolWindow1Height > 0)
        EntryViewRememberedHeight(evCalculator) = fp.JorvaneTBToolWindow1Height;
    // The remembered height has to be set before this call, which opens the view; the code below
    // also needs the view to exist, even if it ends up hidden.
    SpeedButtonOpenRichEditViewClick();
    TFRichEditViewNew *view = EntryViewRef(evCalculator);
    if (!view || firstRun)
        return;
    const EntryViewLayoutState layout = LoadEntryViewLayout();
    if (layout.Stored && layout.Floating) {
        view->SetFloating(true);
        if (layout.Width > 0 && layout.Height > 0) {
            // Kept within the screen the calculator is on, whatever screen it was left on.
            QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
            const QRect desktop = s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
            // Cutting the size to the desktop first keeps the lower bound of each qBound below
            // from passing the upper one.
            const QSize size = QSize(layout.Width, layout.Height).boundedTo(desktop.size());
            QRect r(QPoint(layout.Left, layout.Top), size);
            // QRect's right() is left + width - 1, hence the + 1. On a desktop from 0 to 1919, a
            // window 800 wide stored at 2500 comes back at 1120.
            r.moveLeft(qBound(desktop.left(), r.left(), desktop.right() + 1 - size.width()));
            r.moveTop(qBound(desktop.top(), r.top(), desktop.bottom() + 1 - size.height()));
            view->TBToolWindow1->setGeometry(r);
        }
    }
    if (layout.Stored && !layout.Visible)
        view->FormCloseQuery(); // hidden, the toggles back to "open"
    else if (view->Docked())
        view->SetToolWindowHeight(fp.JorvaneTBToolWindow1Height);
}

// Without a view there is nothing to store, which counts as success and leaves the earlier values
// alone. The height goes into the shared positions, the rest through SaveEntryViewLayout, whose
// result is returned.
bool TForm1::SaveEntryViewAtQuit()
{
    TFRichEditViewNew *view = EntryViewRef(evCalculator);
    if (!view)
        return true;
    FormsPositions &fp = formsPositions();
    fp.HasTBToolWindow1 = true;
    fp.JorvaneTBToolWindow1Height = view->ToolWindowHeight();
    EntryViewLayoutState layout;
    layout.Visible = view->ToolWindowVisible();
    layout.Floating = view->TBToolWindow1->isFloating();
    // Taken for a docked view too, but RestoreEntryViewAtStart uses this rectangle only when
    // Floating was stored.
    const QRect r = view->TBToolWindow1->geometry();
    layout.Left = r.left();
    layout.Top = r.top();
    layout.Width = r.width();
    layout.Height = r.height();
    return SaveEntryViewLayout(layout);
}

} // namespace jorvane
