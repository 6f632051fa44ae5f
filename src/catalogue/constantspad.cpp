/*
 * Builds a tool window of constant buttons and puts the chosen constant's text into an entry by
 * click, by drag and drop or through a right-click menu. PadConstants supplies captions, hints and
 * inserted texts, and its index also addresses Buttons; a program-wide flag decides between
 * identifier and value when the text is asked for. Presses pass first through eventFilter, which
 * leaves an ordinary left click to fonctions_Click and turns the others into a drag or the menu.
 * Button1 carries a dragged text, and FConstantesDrop hands it back to fonctions_Click. Closing or
 * hiding the pad runs closingCleanUp, which unmarks it in the other windows.
 */
#include "catalogue/constantspad.h"

#include <QAction>
#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

#include <new>

#include "common/program/dialogs.h"
#include "common/text/numberformat.h"
#include "controls/entries/entryrichedit.h"
#include "language/optable/descriptionlists.h"
#include "platform/dragimage.h"

namespace jorvane {

// Symbol captions in Unicode: π, ε0, μ0, μB, σ, α.
const std::array<TPadConstant, PadConstantCount> PadConstants = {{
    {"Button2", "\u03C0", true, "Pi", 3.141592653589793},
    {"Button3", "e", true, "cexp", 2.718281828459045},
    {"Button4", "C", true, "Ceuler", 0.5772156649015329},
    {"Button5", "Na", false, "Na", 6.02214199e23},
    {"Button6", "k", false, "k", 1.3806503e-23},
    {"Button7", "R", false, "R", 8.314472},
    {"Button8", "qe", false, "qe", 1.602176462e-19},
    {"Button9", "\u03B50", false, "epsilon0", 8.8541878176204e-12},
    {"Button10", "\u03BC0", false, "mu0", 1.25663706143592e-06},
    {"Button11", "F", false, "F", 96485.3415},
    {"Button12", "G", false, "G", 6.672591e-11},
    {"Button13", "c", false, "c", 299792458},
    {"Button14", "me", false, "me", 9.10938188e-31},
    {"Button15", "h", false, "h", 6.62606876e-34},
    {"Button16", "hbar", false, "hbar", 1.054571596e-34},
    {"Button17", "a0", false, "a0", 5.291772083e-11},
    {"Button18", "\u03BCB", false, "muB", 9.27400899e-24},
    {"Button19", "re", false, "relec", 2.817940285e-15},
    {"Button20", "uma", false, "uma", 1.66053873e-27},
    {"Button21", "\u03C3", false, "sigma", 5.6704e-08},
    {"Button22", "Roo", false, "Roo", 10973731.568549},
    {"Button23", "Kj", false, "Kj", 483597898000000},
    {"Button24", "\u03B1", false, "alpha", 0.007297352533},
}};

namespace {

// The QPointer watches the pad without owning it. It turns null when the widget is destroyed, so
// FConstantesCreate can then make a new one.
QPointer<TFConstantes> &pad()
{
    static QPointer<TFConstantes> p;
    return p;
}

// An empty runner, the initial state, makes TButton_MouseDown fall back to QDrag::exec.
ConstantsDragRunner &dragRunner()
{
    static ConstantsDragRunner runner;
    return runner;
}

// Grid places of the physical constants (row, column), in the order of the table from Na on:
// rows of three, mB and Roo in a fourth column, and F after Kj and α.
constexpr std::array<std::pair<int, int>, 20> PhysicalPlaces = {{
    {0, 0}, {0, 1}, {0, 2},         // Na k R
    {1, 0}, {1, 1}, {1, 2},         // qe e0 m0
    {5, 2},                         // F
    {2, 0}, {2, 1}, {2, 2},         // G c me
    {3, 0}, {3, 1}, {3, 2}, {3, 3}, // h hbar a0 mB
    {4, 0}, {4, 1}, {4, 2}, {4, 3}, // re uma s Roo
    {5, 0}, {5, 1},                 // Kj a
}};

} // namespace

// Returned by reference so that callers can also set it. Constructing a pad puts it back to true.
bool &ConstantsIdentifierMode()
{
    static bool identifiers = true;
    return identifiers;
}

// An index outside 0..22 gives an empty text, which the insertion code takes as nothing to insert.
// Index 11, for example, gives "c" in identifier mode and the formatted 299792458 in value mode.
QString PadConstantText(int index)
{
    if (index < 0 || index >= PadConstantCount)
        return QString();
    const TPadConstant &c = PadConstants[std::size_t(index)];
    return ConstantsIdentifierMode() ? QString::fromLatin1(c.Identifier) : FormatGeneral(c.Value, 15);
}

QString PadConstantHint(int index)
{
    if (index < 0 || index >= PadConstantCount)
        return QString();
    // The identifier is lowered both for the lookup and for display, so "Pi" in the table appears
    // as 'pi' in the hint.
    const QString id = QString::fromLatin1(PadConstants[std::size_t(index)].Identifier).toLower();
    return DescriptionTextsOf(id).Description + QStringLiteral(", identificateur='") + id + QLatin1Char('\'');
}

TFConstantes::TFConstantes(QWidget *parent) : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("FConstantes"));
    setWindowTitle(PadName(pkConstantes) + QStringLiteral("=>") + PadWindowName(pwCalculator));
    setAcceptDrops(true); // to refuse every drop on the pad itself
    // Kind, Window and, further down, Glisser are filled in before the switches are registered at
    // the end of the constructor.
    Switches.Kind = pkConstantes;
    Switches.Window = this;

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 3);
    auto *groups = new QVBoxLayout;
    layout->addLayout(groups);
    auto *math = new QGroupBox(QStringLiteral("mathématiques"), this);
    math->setObjectName(QStringLiteral("GroupBoxMath"));
    auto *mathGrid = new QGridLayout(math);
    auto *phys = new QGroupBox(QStringLiteral("physiques"), this);
    phys->setObjectName(QStringLiteral("GroupBoxPhys"));
    auto *physGrid = new QGridLayout(phys);
    for (QGridLayout *g : {mathGrid, physGrid}) {
        g->setSpacing(1);
        g->setContentsMargins(3, 3, 3, 3);
    }
    groups->addWidget(math);
    groups->addWidget(phys);
    groups->addStretch(1);
    for (int i = 0; i < PadConstantCount; ++i) {
        const TPadConstant &c = PadConstants[std::size_t(i)];
        auto *b = new QPushButton(QString::fromUtf8(c.Caption), c.Mathematical ? math : phys);
        b->setObjectName(QString::fromLatin1(c.Button));
        b->setFixedSize(31, 25);
        // With Tab focus only, a mouse click does not move the keyboard focus to the button.
        b->setFocusPolicy(Qt::TabFocus);
        // The filter sees a press before the button does, which lets drag mode and the right
        // button replace the normal click.
        b->installEventFilter(this);
        connect(b, &QPushButton::clicked, this, [this, b] { fonctions_Click(b); });
        Buttons[std::size_t(i)] = b;
        if (c.Mathematical) {
            // The mathematical constants must stay the first three entries of the table: their
            // index is used directly as the column, and the physical places are counted from index
            // 3.
            mathGrid->addWidget(b, 0, i);
        } else {
            // F, for example, has index 9, so it takes place 9 - 3 = 6, which is row 5, column 2.
            // A physical constant added to the table needs a place here as well.
            const auto [row, column] = PhysicalPlaces[std::size_t(i - 3)];
            physGrid->addWidget(b, row, column);
        }
    }

    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("TBToolbar1"));
    bar->setOrientation(Qt::Vertical);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    cmdglisserdeposer = bar->addAction(QStringLiteral("Glisser"));
    cmdglisserdeposer->setObjectName(QStringLiteral("cmdglisserdeposer"));
    cmdglisserdeposer->setCheckable(true);
    cmdglisserdeposer->setToolTip(QStringLiteral(
        "Mode glisser-déposer: cliquer sans relâcher sur un bouton de fonction puis le déplacer "
        "jusqu'à l'endroit voulu, relâcher."));
    Switches.Glisser = cmdglisserdeposer;
    connect(cmdglisserdeposer, &QAction::triggered, this, [this] {
        cmdglisserdeposerClick();
    });
    bar->addSeparator();
    ButtonSymbol = bar->addAction(QStringLiteral("abc..."));
    ButtonSymbol->setObjectName(QStringLiteral("ButtonSymbol"));
    ButtonValeur = bar->addAction(QStringLiteral("123..."));
    ButtonValeur->setObjectName(QStringLiteral("ButtonValeur"));
    for (QAction *a : {ButtonSymbol, ButtonValeur}) {
        a->setCheckable(true);
        // triggered comes from a user's choice and not from setChecked, so the handler can set
        // both check marks without being called again.
        connect(a, &QAction::triggered, this, [this] { SymboleValeur_Click(); });
    }
    auto *right = new QVBoxLayout;
    right->addWidget(bar);
    right->addStretch(1);
    cmdExit = new QPushButton(QStringLiteral("Fermer"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    cmdExit->setToolTip(QStringLiteral("Fermer cette fenêtre"));
    connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExitClick(); });
    right->addWidget(cmdExit);
    layout->addLayout(right);

    ActionFermer = new QAction(this);
    ActionFermer->setObjectName(QStringLiteral("ActionFermer"));
    ActionFermer->setShortcut(QKeySequence(QStringLiteral("Ctrl+F")));
    ActionFermer->setShortcutContext(Qt::WindowShortcut);
    addAction(ActionFermer);
    connect(ActionFermer, &QAction::triggered, this, [this] { cmdExitClick(); });
    Fermer = new QAction(QStringLiteral("&Fermer"), this);
    Fermer->setObjectName(QStringLiteral("Fermer"));
    connect(Fermer, &QAction::triggered, this, [this] { cmdExitClick(); });
    auto *context = new QMenu(this);
    context->setObjectName(QStringLiteral("PopupMenuForm"));
    context->addAction(Fermer);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this, context](const QPoint &at) { context->popup(mapToGlobal(at)); });

    // The proxy of a drag, out of sight until one starts; the hidden button that measures it.
    Button1 = new QPushButton(this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->hide();
    AOLButtonNone = new QPushButton(this);
    AOLButtonNone->setObjectName(QStringLiteral("AOLButtonNone"));
    AOLButtonNone->hide();

    TBSubmenuItemButtonPopup = new QMenu(this);
    TBSubmenuItemButtonPopup->setObjectName(QStringLiteral("TBSubmenuItemButtonPopup"));
    static const char *const items[PadWindowCount][2] = {
        {"TBItemInsererForm1", "insérer dans Jorvane"},
        {"TBItemInsererFGraphiques", "insérer dans la fenêtre graphique 2D"},
        {"TBItemInsererFClone", "insérer dans le clône de la fenêtre graphique 2D"},
        {"TBItemInsererFGraphiques3D", "insérer dans la fenêtre graphique 3D"},
        {"TBItemInsererFClone3D", "insérer dans le clône de la fenêtre graphique 3D"}};
    // The row number is the window number, so the order of items must follow the pad window
    // constants. InsererClick finds its target window from the position in InsertItems.
    for (int w = 0; w < PadWindowCount; ++w) {
        QAction *a = TBSubmenuItemButtonPopup->addAction(QString::fromUtf8(items[w][1]));
        a->setObjectName(QString::fromLatin1(items[w][0]));
        connect(a, &QAction::triggered, this, [this, a] { InsererClick(a); });
        InsertItems[std::size_t(w)] = a;
    }

    // FormCreate: no drag, drag mode off, identifiers, the hints.
    ConstantsIdentifierMode() = true;
    ButtonSymbol->setChecked(true);
    ButtonValeur->setChecked(false);
    EnableDragImages(this);
    for (int i = 0; i < PadConstantCount; ++i)
        Buttons[std::size_t(i)]->setToolTip(PadConstantHint(i));
    // The registry receives a pointer to a member of this object, so the destructor has to
    // withdraw it.
    RegisterPadMember(&Switches);
    adjustSize();
}

TFConstantes::~TFConstantes() { UnregisterPadMember(&Switches); }

// Buttons are matched by pointer. Button1 is not in the array and gives an empty text, which is
// why fonctions_Click reads its caption instead.
QString TFConstantes::ButtonText(const QPushButton *button) const
{
    for (int i = 0; i < PadConstantCount; ++i)
        if (Buttons[std::size_t(i)] == button)
            return PadConstantText(i);
    return QString();
}

// Serves both a click and a drop, told apart by the sender. A click takes the text of the current
// mode, while a drop takes the caption the proxy received when its drag began.
void TFConstantes::fonctions_Click(QPushButton *sender)
{
    const bool dropped = sender == Button1;
    // In drag mode only the proxy, called back by a drop, inserts.
    if (!sender || (Switches.DragMode && !dropped))
        return;
    // A dropped text is lowered, so "Pi" is inserted as "pi"; a clicked one keeps the spelling of
    // the table.
    const QString text = dropped ? Button1->text().toLower() : ButtonText(sender);
    if (text.isEmpty())
        return;
    InsertFromPad(pkConstantes, dropped, text, text);
}

// Both actions flip the same flag, so choosing the one already checked also switches to the other
// mode. Setting both marks from the flag afterwards keeps exactly one checked.
void TFConstantes::SymboleValeur_Click()
{
    ConstantsIdentifierMode() = !ConstantsIdentifierMode();
    ButtonSymbol->setChecked(ConstantsIdentifierMode());
    ButtonValeur->setChecked(!ConstantsIdentifierMode());
}

// Called by eventFilter for the presses the button must not handle itself. The left branch returns
// only after the drag has ended; the right branch prepares the menu and remembers the button for
// InsererClick.
void TFConstantes::TButton_MouseDown(QPushButton *sender, Qt::MouseButton button, QPoint screenPoint, bool popUp)
{
    if (!sender)
        return;
    if (button == Qt::LeftButton && Switches.DragMode) {
        const QString text = ButtonText(sender);
        Button1->setText(text);
        // The proxy is as wide as its text plus 6 pixels, up to 180: a text of 40 pixels gives 46,
        // one of 200 gives 180.
        const int width = QFontMetrics(AOLButtonNone->font()).horizontalAdvance(text) + 6;
        Button1->resize(std::min(width, 180), sender->height());
        // Shown for its picture only: out of the pad's client area.
        Button1->move(0, height());
        Button1->show();
        TMyDragControlObject dragObject(Button1, 2, 2);
        auto *data = new QMimeData;
        // The payload holds only the pad's number; the text to insert stays in Button1.
        data->setData(QString::fromLatin1(PadButtonMimeType), QByteArray::number(int(pkConstantes)));
        QDrag *drag = dragObject.MakeDrag(data);
        if (dragRunner())
            dragRunner()(*drag);
        else
            drag->exec(Qt::CopyAction);
        // The drag object is released later from the event loop, so a runner must not keep the
        // reference it was given.
        drag->deleteLater();
        Button1EndDrag();
        return;
    }
    if (button != Qt::RightButton)
        return;
    sender->setFocus();
    IPadWindows *w = padWindows();
    // Also false when no window interface is set, which leaves the graph items disabled.
    const auto shown = [w](int window) { return w && w->Exists(window) && w->Visible(window); };
    TBSubmenuItemButtonPopup->setDefaultAction(nullptr);
    // The loop starts after the calculator, whose item is never disabled here.
    for (int window = pwGraph2D; window < PadWindowCount; ++window)
        InsertItems[std::size_t(window)]->setEnabled(shown(window));
    // The calculator is the default unless the pad is attached to another window. The first
    // attached one in window order wins, and the 2D graph window must also be visible to count.
    QAction *byDefault = InsertItems[pwCalculator];
    for (int window = pwGraph2D; window < PadWindowCount; ++window) {
        const bool there = window == pwGraph2D ? shown(window) : (w && w->Exists(window));
        if (there && w->Attached(window, pkConstantes)) {
            byDefault = InsertItems[std::size_t(window)];
            break;
        }
    }
    TBSubmenuItemButtonPopup->setDefaultAction(byDefault);
    // Kept in a QPointer because the menu returns at once and the choice arrives later, in
    // InsererClick.
    PopupButton = sender;
    if (popUp)
        TBSubmenuItemButtonPopup->popup(screenPoint);
}

// Inserts the text of the button that was right-clicked. It is read at this moment, so the current
// mode counts and not the one in force when the menu opened.
void TFConstantes::InsererClick(QAction *item)
{
    IPadWindows *w = padWindows();
    if (!w || !PopupButton)
        return;
    int window = -1;
    for (int i = 0; i < PadWindowCount; ++i)
        if (InsertItems[std::size_t(i)] == item)
            window = i;
    if (window < 0)
        return;
    // Checked again because the window may have been closed or hidden while the menu was open.
    if (window != pwCalculator && !(w->Exists(window) && w->Visible(window)))
        return;
    TEntryRichEdit *target = w->FunctionEdit(window);
    const QString text = ButtonText(PopupButton);
    if (target && !text.isEmpty())
        InsertIntoEntryEdit(target, w->EntryLook(window), text, text);
}

void TFConstantes::Button1EndDrag()
{
    Button1->hide();
}

// Switches the pad's mode off in each graph window it is attached to, then clears the menu marks
// of the existing windows. The flag stops a nested run should one of these calls hide the pad.
void TFConstantes::closingCleanUp()
{
    if (cleaning_)
        return;
    cleaning_ = true;
    if (IPadWindows *w = padWindows()) {
        for (int window = pwGraph2D; window < PadWindowCount; ++window)
            if (w->Exists(window) && w->Attached(window, pkConstantes))
                w->ModeCommand(window, pkConstantes);
        w->SetCalculatorPadItemChecked(pkConstantes, false);
        for (int window = pwCalculator; window < PadWindowCount; ++window)
            if (window == pwCalculator || w->Exists(window))
                w->SetPadMenuItemChecked(window, pkConstantes, false);
    }
    Fermer->setEnabled(false);
    cleaning_ = false;
}

void TFConstantes::cmdExitClick()
{
    // For a visible pad, hide() then leads to hideEvent and a second pass. That pass sends the
    // mode command only to windows still attached.
    closingCleanUp();
    hide();
}

void TFConstantes::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Spontaneous events come from the window system, for example on minimising; the pad then
    // keeps its attachments.
    if (!event->spontaneous())
        closingCleanUp();
}

void TFConstantes::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Undoes the disabling done by closingCleanUp, since a hidden pad is kept and can be shown
    // again.
    Fermer->setEnabled(true);
}

// With the enter event ignored, no drop is delivered to the pad.
void TFConstantes::dragEnterEvent(QDragEnterEvent *event) { event->ignore(); }

bool TFConstantes::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        auto *b = qobject_cast<QPushButton *>(watched);
        auto *m = static_cast<QMouseEvent *>(event);
        if (b && (m->button() == Qt::RightButton || (m->button() == Qt::LeftButton && Switches.DragMode))) {
            TButton_MouseDown(b, m->button(), m->globalPosition().toPoint());
            // Returning true keeps the press from the button, so no clicked signal follows and
            // nothing is inserted twice.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

TFConstantes *FConstantes() { return pad(); }

// The pad is made without a parent. If memory runs out the pointer stays null, so a later call
// tries again.
QWidget *FConstantesCreate()
{
    if (!pad()) {
        try {
            pad() = new TFConstantes;
        } catch (const std::bad_alloc &) {
            ShowMessageReset(QStringLiteral("Mémoire disponible insuffisante !"));
            return nullptr;
        }
    }
    return pad();
}

void FConstantesDrop()
{
    // Passing Button1 marks the call as a drop, the one kind fonctions_Click accepts in drag mode.
    // Without a pad nothing happens.
    if (TFConstantes *p = pad())
        p->fonctions_Click(p->Button1);
}

// Passing an empty function restores the normal QDrag::exec.
void setConstantsDragRunner(ConstantsDragRunner runner) { dragRunner() = std::move(runner); }

} // namespace jorvane
