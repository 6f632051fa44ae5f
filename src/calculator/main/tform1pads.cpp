// The calculator and the operator pads: the windows the pads serve, the pads as the 2D windows
// drive them, the calculator's pad items and the placing of the pads beside it, and the
// calculator's own operator buttons as a member of the pad family (drag, menu, hints, drops).
#include "calculator/main/tform1.h"

#include <QAction>
#include <QDropEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolBar>

#include "catalogue/operatorpads.h"
#include "controls/entries/entryrichedit.h"
#include "graph2d/window/tfgraphiques.h"
#include "graph3d/window/tfgraphiques3d.h"
#include "settings/textoptions.h"

namespace jorvane {

namespace {

// Gives null for the calculator, for the 3D numbers and for unknown numbers, so callers can try
// this lookup and then graph3DWindow without first asking which sort of window a number means.
TFGraphiques *graphWindow(int window)
{
    switch (window) {
    case pwGraph2D:
        return FGraphiques();
    case pwClone2D:
        return FGraphiquesClone();
    default:
        return nullptr;
    }
}

TFGraphiques3D *graph3DWindow(int window)
{
    switch (window) {
    case pwGraph3D:
        return FGraphiques3D();
    case pwClone3D:
        return FGraphiques3DClone();
    default:
        return nullptr;
    }
}

// The calculator and the 2D windows as the pads reach them.
class CalculatorPadWindows final : public IPadWindows {
public:
    explicit CalculatorPadWindows(TForm1 *calculator) : c_(calculator) {}
    // The result is null when a graph window's accessor gives none. Exists, Visible and Minimised
    // rest on this, so a missing window simply answers false there.
    QWidget *Window(int window) const override
    {
        if (window == pwCalculator)
            return c_;
        if (QWidget *g = graphWindow(window))
            return g;
        return graph3DWindow(window);
    }
    bool Exists(int window) const override { return Window(window) != nullptr; }
    bool Visible(int window) const override
    {
        const QWidget *w = Window(window);
        return w && w->isVisible();
    }
    bool Minimised(int window) const override
    {
        const QWidget *w = Window(window);
        return w && w->isMinimized();
    }
    // The calculator is found by neither lookup, so it is never reported as attached. The range
    // test comes first because a negative kind cast to size_t would become a huge index.
    bool Attached(int window, int kind) const override
    {
        if (kind < 0 || kind >= OperatorModeCount)
            return false;
        if (const TFGraphiques3D *g3 = graph3DWindow(window))
            return g3->PadModes[size_t(kind)];
        const TFGraphiques *g = graphWindow(window);
        return g && g->Modes[size_t(kind)];
    }
    TEntryRichEdit *FunctionEdit(int window) const override
    {
        if (window == pwCalculator)
            return c_->RichEditExpression_;
        if (const TFGraphiques3D *g3 = graph3DWindow(window))
            return g3->RichEditFonction;
        const TFGraphiques *g = graphWindow(window);
        return g ? g->RichEditFonction : nullptr;
    }
    // The calculator's edits are matched by pointer, the others by the top-level window they sit
    // in. The loop needs the numbers from pwGraph2D to pwClone3D to be consecutive. An edit that
    // belongs to none of them, or a null one, gives -1.
    int OwnerOf(const QWidget *edit) const override
    {
        if (!edit)
            return -1;
        if (edit == c_->RichEditExpression_ || edit == c_->Edit1_ || edit == c_->Edit2_)
            return pwCalculator;
        for (int window = pwGraph2D; window <= pwClone3D; ++window)
            if (const QWidget *g = Window(window); g && edit->window() == g)
                return window;
        return -1;
    }
    void HideMemorise(int window) override
    {
        if (window == pwCalculator)
            c_->WithdrawMemoriseOffer();
        else if (TFGraphiques *g = graphWindow(window))
            g->ResetMemoriseCommand();
        else if (TFGraphiques3D *g3 = graph3DWindow(window))
            g3->ResetMemoriseCommand();
    }
    void CalculatorExpressionChange() override { c_->RichEditChangeFromExternal(); }
    // The window number is ignored: one look, taken from the text options, serves them all.
    TEntryLook EntryLook(int) const override { return EntryLookFromTextOptions(); }
    // Replays the window's own mode click with the matching item. The calculator has no branch
    // here, so pwCalculator does nothing.
    void ModeCommand(int window, int kind) override
    {
        if (kind < 0 || kind >= OperatorModeCount)
            return;
        if (TFGraphiques *g = graphWindow(window))
            g->cmdModeStandard_Click(g->ModeItems[size_t(kind)]);
        else if (TFGraphiques3D *g3 = graph3DWindow(window))
            g3->cmdModeStandard_Click(g3->ModeItems[size_t(kind)]);
    }
    // The action can be null for the calculator, since InitPads fills PadMenuItems only for menu
    // actions it finds by name.
    void SetPadMenuItemChecked(int window, int kind, bool checked) override
    {
        if (kind < 0 || kind >= OperatorModeCount)
            return;
        QAction *a = nullptr;
        if (window == pwCalculator)
            a = c_->PadMenuItems[size_t(kind)];
        else if (TFGraphiques *g = graphWindow(window))
            a = g->ModeMenuItems[size_t(kind)];
        else if (TFGraphiques3D *g3 = graph3DWindow(window))
            a = g3->ModeMenuItems[size_t(kind)];
        if (a)
            a->setChecked(checked);
    }
    // The standard kind is left out because InitPads makes no item for it. setChecked does not
    // emit triggered, so setting the tick from here does not run PadCommandClick again.
    void SetCalculatorPadItemChecked(int kind, bool checked) override
    {
        if (kind > pkStandard && kind < PadKindCount && c_->PadItems[size_t(kind)])
            c_->PadItems[size_t(kind)]->setChecked(checked);
    }
    bool CalculatorPadItemChecked(int kind) const override
    {
        return kind > pkStandard && kind < PadKindCount && c_->PadItems[size_t(kind)]
               && c_->PadItems[size_t(kind)]->isChecked();
    }
    void ShowGraphExample(int window, const TOperatorExample &example, const QString &name,
                          const QString &phrase) override
    {
        if (TFGraphiques *g = graphWindow(window))
            g->showIllustration(example, name, phrase);
        else if (TFGraphiques3D *g3 = graph3DWindow(window))
            g3->ShowIllustration(example, name, phrase, false);
    }
    // Returns whether the label showed something other than the plain prompt before the reset.
    // With "entrez vos fonctions" already there the answer is false; with another text it is true.
    // A window that does not exist gives false.
    bool ResetPrompt(int window) override
    {
        if (TFGraphiques3D *g3 = graph3DWindow(window)) {
            // The old text has to be read before setText, or the comparison would always find the
            // prompt.
            const bool shown = g3->LabelEntrezVotreFonction->text() != QStringLiteral("entrez vos fonctions");
            g3->LabelEntrezVotreFonction->setText(QStringLiteral("entrez vos fonctions"));
            g3->TBItemSuivant->setVisible(false);
            g3->UpdateCaption();
            return shown;
        }
        TFGraphiques *g = graphWindow(window);
        if (!g)
            return false;
        const bool shown = g->LabelEntrezVotreFonction->text() != QStringLiteral("entrez vos fonctions");
        g->ResetPrompt();
        return shown;
    }
    // Acts only when the window is absent, hidden or minimised, so one already on view is not
    // commanded again. The clone is opened through the main 2D window and stays closed if that
    // window does not exist. 3D numbers do nothing.
    void OpenGraphWindow(int window) override
    {
        if (window == pwGraph2D) {
            const TFGraphiques *g = FGraphiques();
            if (!g || !g->isVisible() || g->isMinimized())
                c_->cmdFGraphiques_Click();
        } else if (window == pwClone2D) {
            TFGraphiques *main = FGraphiques();
            const TFGraphiques *clone = FGraphiquesClone();
            if (main && (!clone || !clone->isVisible() || clone->isMinimized()))
                main->cmdClone_Click();
        }
    }

private:
    TForm1 *c_;
};

// The pads as the 2D windows drive them; mode 0 is the calculator's standard functions.
class CalculatorOperatorPads final : public IOperatorPads {
public:
    explicit CalculatorOperatorPads(TForm1 *calculator) : c_(calculator) {}
    // The standard pad is a child of the calculator, found by its object name; the other modes are
    // separate pads looked up by number. Either search may give null, which the methods below test
    // for.
    QWidget *pad(int mode) const
    {
        if (mode == omStandard)
            return c_->findChild<QWidget *>(QStringLiteral("TBToolWindowStandards"));
        return PadWindow(mode);
    }
    bool Exists(int mode) const override { return pad(mode) != nullptr; }
    void Create(int mode) override
    {
        if (mode != omStandard)
            CreatePad(mode);
    }
    QRect Geometry(int mode) const override
    {
        const QWidget *p = pad(mode);
        return p ? p->frameGeometry() : QRect();
    }
    // Only a top-level pad is moved: for an embedded widget, move would take the point as relative
    // to its parent instead of the screen.
    void Move(int mode, QPoint topLeft) override
    {
        if (QWidget *p = pad(mode); p && p->isWindow())
            p->move(topLeft);
    }
    bool Minimised(int mode) const override
    {
        const QWidget *p = pad(mode);
        return p && p->isWindow() && p->isMinimized();
    }
    void ShowAndRaise(int mode) override
    {
        QWidget *p = pad(mode);
        if (!p)
            return;
        // show alone would leave a minimised window minimised, so it is restored first.
        if (p->isWindow() && p->isMinimized())
            p->showNormal();
        p->show();
        p->raise();
    }
    // The standard functions are part of the calculator and are never closed from here.
    void Close(int mode) override
    {
        if (QWidget *p = pad(mode); p && mode != omStandard)
            p->close();
    }
    // A group box displays its title and not a window title, so the text goes to whichever of the
    // two is seen. Caption reads it back by the same test.
    void SetCaption(int mode, const QString &caption) override
    {
        QWidget *p = pad(mode);
        if (auto *box = qobject_cast<QGroupBox *>(p))
            box->setTitle(caption);
        else if (p)
            p->setWindowTitle(caption);
    }
    QString Caption(int mode) const override
    {
        const QWidget *p = pad(mode);
        if (const auto *box = qobject_cast<const QGroupBox *>(p))
            return box->title();
        return p ? p->windowTitle() : QString();
    }
    void SetCalculatorItemChecked(int mode, bool checked) override
    {
        if (mode > omStandard && mode < OperatorModeCount && c_->PadItems[size_t(mode)])
            c_->PadItems[size_t(mode)]->setChecked(checked);
    }
    bool CalculatorItemChecked(int mode) const override
    {
        return mode > omStandard && mode < OperatorModeCount && c_->PadItems[size_t(mode)]
               && c_->PadItems[size_t(mode)]->isChecked();
    }

private:
    TForm1 *c_;
};

// The calculator's edits take the drags of the pads and of its own buttons (its x and y edits
// refuse the commands and tables pads) and hand the drop back to the member that made it.
class CalculatorDropFilter final : public QObject {
public:
    // The edit is the parent, so the filter is deleted with it and edit_ cannot outlive its
    // target.
    CalculatorDropFilter(TEntryRichEdit *edit, bool xyEdit) : QObject(edit), edit_(edit), xy_(xyEdit) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
            return false;
        // Qt derives the drag enter and drag move events from QDropEvent, so this one cast fits
        // all three types let through above.
        auto *e = static_cast<QDropEvent *>(event);
        const int kind = PadDropKind(e->mimeData());
        // A negative kind means the data does not come from a pad; returning false leaves the
        // event to the edit's normal handling.
        if (kind < 0)
            return false;
        // A refused pad drag still returns true, so that the edit does not get the event and take
        // the data as ordinary text.
        if (!PadDropAccepted(kind, xy_)) {
            e->ignore();
            return true;
        }
        // Enter and move must be accepted too, as Qt sends no drop to a widget that refused the
        // drag. The insertion itself waits for the drop.
        e->acceptProposedAction();
        if (type == QEvent::Drop)
            HandPadDrop(kind, edit_);
        return true;
    }

private:
    TEntryRichEdit *edit_;
    bool xy_;
};

// The pads' hooks into this calculator, taken back when it goes.
class PadsInstall final : public QObject {
public:
    // The addresses of two members are handed out here, so the hooks hold only while this object
    // lives. Being a child of the calculator ties it to the calculator's lifetime.
    explicit PadsInstall(TForm1 *calculator)
        : QObject(calculator), windows(calculator), pads(calculator)
    {
        padWindows() = &windows;
        SetOperatorPads(&pads);
        CalculatorPadDrop() = [calculator](TEntryRichEdit *target) {
            return calculator->TButton_EndDrag(target);
        };
    }
    // When the calculator deletes its children, its TForm1 part is already destroyed, so nothing
    // here may call into it. The window and pad hooks are cleared only if they still point at this
    // object's members, which leaves a later installation in place.
    ~PadsInstall() override
    {
        if (padWindows() == &windows)
            padWindows() = nullptr;
        if (&operatorPads() == &pads)
            SetOperatorPads(nullptr);
        CalculatorPadDrop() = nullptr;
    }
    CalculatorPadWindows windows;
    CalculatorOperatorPads pads;
};

// Object name of the tool bar action, its caption in UTF-8, and the object name of the matching
// menu action.
struct PadItemText {
    const char *item, *caption, *menuItem;
};
// Indexed by pad kind, so the rows must keep the order of the pk constants. The first row is blank
// because InitPads starts at pkEtendues.
const PadItemText padItemTexts[PadKindCount] = {
    {"", "", ""},
    {"OcmdFEtendues", "Fonctions et polynômes étendus", "TBItemFonctionsEtendues"},
    {"OcmdFElliptiques", "Intégrales élliptiques", "TBItemElliptiques"},
    {"OcmdFConstantes", "Constantes", "TBItemConstantes"},
    {"OCmdFTableaux", "Opérateurs de tableaux", "TBItemTableaux"},
    {"OCmdFCommandes", "Commandes", "TBItemCommandes"},
};

// A checkable item runs its command with the tick it had: the command sets the tick itself.
void connectPadItem(TForm1 *form, QAction *a, int kind)
{
    a->setCheckable(true);
    QObject::connect(a, &QAction::triggered, form, [form, a, kind] {
        // Qt has already flipped the tick when triggered arrives. Flipping it back lets
        // PadCommandClick see the earlier state: a click on an unticked item is ticked by Qt,
        // unticked here, and the command then opens the pad.
        a->setChecked(!a->isChecked());
        form->PadCommandClick(kind);
    });
}

} // namespace

void TForm1::InitPads()
{
    // No pointer is kept: the calculator owns the object as its parent.
    new PadsInstall(this);

    // The calculator's own buttons: the keys and the function buttons.
    OwnButtons = new TPadMember(pkStandard, this);
    // The anchors make the whole name count: "Button12" matches, "Button12x" does not.
    static const QRegularExpression keyNames(
        QStringLiteral("^(Button\\d+|cmdSomm|cmdMoins|cmdMult|cmdDivi|cmdXpy|ButtonComplexNumber)$"));
    // Button1 also fits the pattern, but it is the member's own button, whose caption
    // TButton_EndDrag reads, so it is not added as a key.
    for (QPushButton *b : findChildren<QPushButton *>(keyNames))
        if (b != OwnButtons->Button1 && b != OwnButtons->AOLButtonNone)
            OwnButtons->AddButton(b);
    OwnButtons->InitTButtonHint();

    // "Glisser", "Exemple", "Insérer" of the calculator's buttons.
    auto *modes = new QToolBar(QStringLiteral("Fonctions standard"), this);
    modes->setObjectName(QStringLiteral("TBToolbar1"));
    addToolBar(Qt::TopToolBarArea, modes);
    cmdglisserdeposer = modes->addAction(QStringLiteral("Glisser"));
    cmdglisserdeposer->setObjectName(QStringLiteral("cmdglisserdeposer"));
    cmdExemples = modes->addAction(QStringLiteral("Exemple"));
    cmdExemples->setObjectName(QStringLiteral("cmdExemples"));
    cmdExemplesInserer = modes->addAction(QStringLiteral("Insérer"));
    cmdExemplesInserer->setObjectName(QStringLiteral("cmdExemplesInserer"));
    OwnButtons->SetSwitchItems(cmdglisserdeposer, cmdExemples, cmdExemplesInserer);

    // The pad items of the window's tool bar and of its "Fenêtres" menu.
    TBToolbarMainForm1 = findChild<QToolBar *>(QStringLiteral("TBToolbarMainForm1"));
    // An existing bar of that name is reused; one is made only when the search finds none.
    if (!TBToolbarMainForm1) {
        TBToolbarMainForm1 = new QToolBar(QStringLiteral("Fenêtres"), this);
        TBToolbarMainForm1->setObjectName(QStringLiteral("TBToolbarMainForm1"));
        addToolBar(Qt::BottomToolBarArea, TBToolbarMainForm1);
    }
    for (int kind = pkEtendues; kind < PadKindCount; ++kind) {
        const PadItemText &t = padItemTexts[kind];
        QAction *item = TBToolbarMainForm1->addAction(QString::fromUtf8(t.caption));
        item->setObjectName(QString::fromLatin1(t.item));
        PadItems[size_t(kind)] = item;
        connectPadItem(this, item, kind);
        // The menu entry is optional. Without it the tool bar item works alone, which is why
        // PadCommandClick tests its menu pointer.
        if (QAction *menu = findChild<QAction *>(QString::fromLatin1(t.menuItem))) {
            menu->setEnabled(true);
            PadMenuItems[size_t(kind)] = menu;
            connectPadItem(this, menu, kind);
        }
    }

    // Drops on the expression edit and the x and y edits.
    RichEditExpression_->viewport()->installEventFilter(new CalculatorDropFilter(RichEditExpression_, false));
    // Drag events of a scrolling edit arrive at its viewport, so the filter and the drop
    // permission are set there. The true marks an x or y edit for PadDropAccepted.
    for (TEntryRichEdit *e : {Edit1_, Edit2_}) {
        e->viewport()->setAcceptDrops(true);
        e->viewport()->installEventFilter(new CalculatorDropFilter(e, true));
    }
}

// These slots reach PadCommandClick without the tick reversal of connectPadItem, so a caller must
// leave the item's tick as it was.
void TForm1::Fetendues_Click() { PadCommandClick(pkEtendues); }
void TForm1::FElliptiques_Click() { PadCommandClick(pkElliptiques); }
void TForm1::FConstantes_Click() { PadCommandClick(pkConstantes); }
void TForm1::FTableaux_Click() { PadCommandClick(pkTableaux); }
void TForm1::FCommandes_Click() { PadCommandClick(pkCommandes); }

// The tick on entry decides the outcome: ticked and not minimised closes the pad, ticked and
// minimised restores it, unticked opens it. kind indexes the arrays directly and must lie from
// pkEtendues to below PadKindCount.
void TForm1::PadCommandClick(int kind)
{
    QAction *item = PadItems[size_t(kind)];
    QAction *menu = PadMenuItems[size_t(kind)];
    QWidget *pad = CreatePad(kind);
    if (!pad || !item)
        return;
    // Caps the pad at its present size so that it cannot be enlarged. The cap is set again further
    // down, because restoring the pad may have changed its size.
    pad->setMaximumSize(pad->size());
    // Tool bar item and menu entry change together, so both show the same state.
    auto check = [&](bool on) {
        item->setChecked(on);
        if (menu)
            menu->setChecked(on);
    };
    // Looked up for the constants pad only; for other kinds it stays null and the tests below skip
    // it.
    QAction *fermer = kind == pkConstantes ? pad->findChild<QAction *>(QStringLiteral("Fermer")) : nullptr;

    // Taken back from the graph windows that hold it.
    IPadWindows *windows = padWindows();
    // Attached is asked first, so the mode command runs only in a window that holds this pad. More
    // than one may hold it, hence no early exit from the loop.
    for (int window = pwGraph2D; windows && window <= pwClone3D; ++window)
        if (windows->Exists(window) && windows->Attached(window, kind)) {
            windows->ModeCommand(window, kind);
            windows->SetPadMenuItemChecked(window, kind, false);
            raise();
            if (pad->isMinimized())
                pad->showNormal();
            pad->raise();
        }

    const QString title = PadName(kind) + QStringLiteral("=>") + PadWindowName(pwCalculator);
    if (item->isChecked() && !pad->isMinimized()) {
        check(false);
        pad->setWindowTitle(title);
        if (fermer)
            fermer->setEnabled(false);
        // A pad known to OperatorPad leaves through its own exit handler; one that is not is
        // closed as a plain window.
        if (TOperatorPad *p = OperatorPad(kind))
            p->Exit_OnClick();
        else
            pad->close();
        return;
    }
    // A ticked item reaches this point only with its pad minimised, since the branch above
    // returned for the rest.
    if (item->isChecked()) {
        pad->showNormal();
        check(true);
    } else {
        check(true);
        pad->setWindowTitle(title);
        if (fermer)
            fermer->setEnabled(true);
    }
    pad->setMaximumSize(pad->size());
    // Both geometries are read at each call, so the second call below works with the frame size
    // the pad has once shown.
    const auto place = [&] { pad->move(PadPlace(kind, frameGeometry(), pad->frameGeometry().size(), PadScreen())); };
    place();
    if (pad->isMinimized())
        pad->showNormal();
    if (pad->isVisible()) {
        pad->raise();
    } else {
        pad->show();
        // A window shown for the first time has its frame only now.
        place();
    }
    pad->raise();
}

// Answers a drag of the calculator's own buttons; PadsInstall registers it as the drop hook. True
// means an edit took the text, false that the target is null or unknown, or that InitPads has not
// yet made OwnButtons.
bool TForm1::TButton_EndDrag(TEntryRichEdit *target)
{
    if (!target || !OwnButtons)
        return false;
    const QString caption = OwnButtons->Button1->text();
    if (target == RichEditExpression_ || target == Edit1_ || target == Edit2_) {
        // Only the expression edit reports a change; the x and y edits go straight to withdrawing
        // the offer.
        if (target == RichEditExpression_)
            RichEditChangeFromExternal();
        WithdrawMemoriseOffer();
        // The caption is turned into two texts, which are passed on together for the insertion.
        const TInsertTexts t = CalculatorDropTexts(caption);
        InsertIntoEntryEdit(target, EntryLook(), t.InsertText, t.HeadText);
        return true;
    }
    // The object name narrows the target to a function edit, and its top-level window then tells
    // which graph window handles the drop. Windows that do not exist are skipped.
    if (target->objectName() == QLatin1String("RichEditFonction")) {
        for (TFGraphiques *g : {FGraphiques(), FGraphiquesClone()})
            if (g && target->window() == g) {
                g->Button1EndDrag(OwnButtons->Button1, target);
                return true;
            }
        for (TFGraphiques3D *g3 : {FGraphiques3D(), FGraphiques3DClone()})
            if (g3 && target->window() == g3) {
                g3->Button1EndDrag(OwnButtons->Button1, target);
                return true;
            }
    }
    return false;
}

} // namespace jorvane
