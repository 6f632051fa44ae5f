// The calculator's tool windows: the standard-functions tool window that docks at the top of
// the window or floats (with the room it needs), its number pad, and the on-screen keyboard's
// toggle.
#include "calculator/main/tform1.h"

#include <QAction>
#include <QDockWidget>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLayout>
#include <QMenu>
#include <QScreen>

#include "catalogue/virtualkeyboard.h"
#include "controls/entries/entryview.h"

namespace jorvane {

namespace {

// The entry panel keeps at least this height.
constexpr int MiddlePanelFloor = 105;

// The close box of the tool window goes through the window's close query.
class StandardsCloseFilter : public QObject {
public:
    explicit StandardsCloseFilter(TForm1 *form) : QObject(form), form_(form) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Close && watched == form_->TBToolWindowStandards) {
            form_->TBToolWindowStandardsCloseQuery();
            event->ignore();
            return true;
        }
        return false;
    }

private:
    TForm1 *form_;
};

int screenHeight()
{
    const QScreen *s = QGuiApplication::primaryScreen();
    return s ? s->geometry().height() : 768;
}

} // namespace

TForm1::TStandardsRoom TForm1::StandardsRoom(const TStandardsRoomInput &in)
{
    TStandardsRoom out;
    out.WindowHeight = in.WindowHeight;
    out.ViewHeight = in.ViewHeight;
    out.ToolHeight = in.ToolHeight;
    const int most = in.ScreenHeight + 12;
    if (in.ViewShown) {
        // The docked view of all entries gives up its height first.
        const int least = in.ViewMinClientHeight + 4;
        out.ViewChanged = true;
        if (in.ViewHeight - in.Needed >= least) {
            out.ViewHeight = in.ViewHeight - in.Needed;
            return out;
        }
        out.ViewHeight = least;
        // What the view gave is room already found: the window grows by the rest only.
        const int given = in.ViewHeight - least;
        if (in.MiddleHeight + given - in.Needed < MiddlePanelFloor) {
            out.WindowChanged = true;
            out.WindowHeight = qMin(in.WindowHeight + in.Needed + MiddlePanelFloor -
                                        in.MiddleHeight - given,
                                    most);
        }
        return out;
    }
    if (in.MiddleHeight - in.Needed >= MiddlePanelFloor)
        return out;
    int h = in.WindowHeight + in.Needed + MiddlePanelFloor - in.MiddleHeight;
    if (h > most) {
        out.ToolHeight -= h - most;
        h = most;
    }
    out.WindowChanged = true;
    out.WindowHeight = h;
    return out;
}

int TForm1::StandardsClientHeight() const
{
    return Panelfstandards ? Panelfstandards->sizeHint().height() : 0;
}

void TForm1::InitToolWindows()
{
    // PanelHaut around the docked tool window, beyond the tool window's client height.
    standardsChrome_ = PanelHaut->sizeHint().height() - StandardsClientHeight();

    TBItemFonctionsStandard = findChild<QAction *>(QStringLiteral("TBItemFonctionsStandard"));
    if (TBItemFonctionsStandard) {
        TBItemFonctionsStandard->disconnect(this); // the plain show/hide of the menu
        TBItemFonctionsStandard->setText(QStringLiteral("F&onctions standard"));
        TBItemFonctionsStandard->setCheckable(true);
        TBItemFonctionsStandard->setChecked(!TBToolWindowStandards->isHidden());
        connect(TBItemFonctionsStandard, &QAction::triggered, this, &TForm1::FonctionsStandards_Click);
    }
    TBToolWindowStandards->installEventFilter(new StandardsCloseFilter(this));
    connect(TBToolWindowStandards, &QDockWidget::topLevelChanged, this, [this](bool floating) {
        if (!floating)
            TBToolWindowStandardsDockChanging();
    });
    connect(TBToolWindowStandards, &QDockWidget::visibilityChanged, this, [this] {
        if (TBItemFonctionsStandard)
            TBItemFonctionsStandard->setChecked(!TBToolWindowStandards->isHidden());
    });

    TBVisibilityToggleItemMenuNumPad = TBSubMenuItemShow->addAction(QStringLiteral("&Pavé numérique"));
    TBVisibilityToggleItemMenuNumPad->setObjectName(QStringLiteral("TBVisibilityToggleItemMenuNumPad"));
    TBVisibilityToggleItemMenuNumPad->setCheckable(true);
    TBVisibilityToggleItemMenuNumPad->setChecked(!PanelUp->isHidden());
    connect(TBVisibilityToggleItemMenuNumPad, &QAction::triggered, this,
            [this](bool on) { SetKeypadVisible(on); });
    connect(TBSubMenuItemShow, &QMenu::aboutToShow, this,
            [this] { TBVisibilityToggleItemMenuNumPad->setChecked(!PanelUp->isHidden()); });

    TBVisibilityToggleItemVirtualKeyBoard =
        findChild<QAction *>(QStringLiteral("TBVisibilityToggleItemVirtualKeyBoard"));
    RegisterVirtualKeyBoardItem(TBVisibilityToggleItemVirtualKeyBoard);
    // The keyboard lives as long as the program, whose end is this window's.
    connect(this, &QObject::destroyed, [] { FreeVirtualKeyBoard(); });
}

void TForm1::FonctionsStandards_Click()
{
    if (TBToolWindowStandards->isHidden()) {
        TBToolWindowStandardsVisibleChanging();
        TBToolWindowStandards->show();
    } else {
        TBToolWindowStandards->hide();
    }
    if (TBItemFonctionsStandard)
        TBItemFonctionsStandard->setChecked(!TBToolWindowStandards->isHidden());
}

void TForm1::TBToolWindowStandardsCloseQuery()
{
    if (TBItemFonctionsStandard)
        TBItemFonctionsStandard->setChecked(false);
    TBToolWindowStandards->hide();
}

void TForm1::TBToolWindowStandardsDockChanging()
{
    makeStandardsRoom();
}

void TForm1::TBToolWindowStandardsVisibleChanging()
{
    if (TBToolWindowStandards->isHidden() && !TBToolWindowStandards->isFloating())
        makeStandardsRoom();
}

void TForm1::makeStandardsRoom()
{
    QWidget *middle = findChild<QWidget *>(QStringLiteral("PanelMilieu"));
    if (!middle)
        return;
    TFRichEditViewNew *view = EntryViewRef(evCalculator);
    TStandardsRoomInput in;
    // What PanelHaut takes once the tool window sits in it, beyond what it takes now.
    in.Needed = qMax(0, standardsChrome_ + StandardsClientHeight() - PanelHaut->height());
    in.ViewShown = view && view->Docked() && view->ToolWindowVisible();
    in.ViewHeight = view ? view->ToolWindowHeight() : 0;
    in.ViewMinClientHeight = EntryViewMinClientHeight;
    in.MiddleHeight = middle->height();
    const int frameExtra = qMax(0, frameGeometry().height() - height());
    in.WindowHeight = height() + frameExtra;
    in.ScreenHeight = screenHeight();
    in.ToolHeight = TBToolWindowStandards->height();
    const TStandardsRoom room = StandardsRoom(in);
    if (room.ViewChanged && view)
        view->SetToolWindowHeight(room.ViewHeight);
    if (room.WindowChanged)
        resize(width(), room.WindowHeight - frameExtra);
}

void TForm1::SetKeypadVisible(bool visible)
{
    if (PanelUp->isHidden() == visible) {
        // Showing the pad may grow a floating tool window at once: its height before counts.
        standardsHeightBefore_ = TBToolWindowStandards->height();
        PanelUp->setVisible(visible);
        TBVisibilityToggleItemMenuNumPadClick();
    }
    if (TBVisibilityToggleItemMenuNumPad)
        TBVisibilityToggleItemMenuNumPad->setChecked(visible);
}

void TForm1::TBVisibilityToggleItemMenuNumPadClick()
{
    const int delta = PanelUp->isHidden() ? -PanelUp->height() : PanelUp->height();
    const int h = standardsHeightBefore_ >= 0 ? standardsHeightBefore_ : TBToolWindowStandards->height();
    standardsHeightBefore_ = -1;
    if (QLayout *l = Panelfstandards->layout())
        l->activate();
    // The tool window keeps its height by itself, floating or in its dock (and PanelHaut
    // follows the dock): it follows the pad.
    if (TBToolWindowStandards->isFloating()) {
        if (QLayout *l = TBToolWindowStandards->layout())
            l->activate();
        TBToolWindowStandards->resize(TBToolWindowStandards->width(), h + delta);
    } else {
        TBDockStandards->resizeDocks({TBToolWindowStandards}, {h + delta}, Qt::Vertical);
    }
    if (TBVisibilityToggleItemMenuNumPad)
        TBVisibilityToggleItemMenuNumPad->setChecked(!PanelUp->isHidden());
}

void TForm1::jvTransparentBurronCloseNumPadClick()
{
    SetKeypadVisible(false);
}

void TForm1::TBVisibilityToggleItemVirtualKeyBoardClick()
{
    jorvane::TBVisibilityToggleItemVirtualKeyBoardClick();
}

} // namespace jorvane
