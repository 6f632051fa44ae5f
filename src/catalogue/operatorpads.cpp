/*
 * Runs the operator pads, tool windows of function buttons whose text reaches an entry field by
 * click, drag or popup menu. CreatePad builds a TOperatorPad from its caption lines and remembers
 * it by kind; the pad's TPadMember holds the mode switches, the filter on the buttons and the
 * popup menu. A mouse press meets that filter first, which starts a drag, opens the menu or lets
 * the press become a click for fonctions_click. A drag carries just the number of the pad, while
 * its text waits in the hidden Button1 until HandPadDrop runs fonctions_click on that button.
 * Closing a pad by any route ends in Exit_OnClick, which also clears its marks in the other
 * windows.
 */
#include "catalogue/operatorpads.h"
#include "platform/systemhelpers.h"

#include <QAction>
#include <QDrag>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHash>
#include <QHideEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <new>

#include "catalogue/constantspad.h"
#include "catalogue/descriptionwindow.h"
#include "catalogue/examplemode.h"
#include "catalogue/padcaptions.h"
#include "common/program/dialogs.h"
#include "controls/entries/entryrichedit.h"
#include "language/optable/helptables.h"
#include "language/entry/opnametext.h"
#include "platform/dragimage.h"
#include "settings/parameterswindow.h"

namespace jorvane {

// ---------------------------------------------------------------- drops

QMimeData *MakePadMimeData(int kind)
{
    // The payload is the kind as decimal digits, so kind 4 travels as "4" and PadDropKind reads it
    // back. The caller receives the object and has to pass it on or delete it.
    auto *data = new QMimeData;
    data->setData(QString::fromLatin1(PadButtonMimeType), QByteArray::number(kind));
    return data;
}

// Turns the payload back into a kind, with -1 for everything unusable: null data, another format,
// text that is no number, or a number outside 0 to OperatorListDragKind.
int PadDropKind(const QMimeData *data)
{
    const QString type = QString::fromLatin1(PadButtonMimeType);
    if (!data || !data->hasFormat(type))
        return -1;
    bool ok = false;
    const int kind = data->data(type).toInt(&ok);
    return ok && kind >= 0 && kind <= OperatorListDragKind ? kind : -1;
}

// Tells whether a field takes a drop of this kind; xyEdit marks the fields that refuse the array
// and command pads.
bool PadDropAccepted(int kind, bool xyEdit)
{
    // Tested before the range and xyEdit checks, so the operator list is accepted by both sorts of
    // field.
    if (kind == OperatorListDragKind)
        return true;
    if (kind < 0 || kind >= PadKindCount)
        return false;
    return !(xyEdit && (kind == pkTableaux || kind == pkCommandes));
}

// Returns a reference to a handler that starts empty, so that other code can install its own.
// HandPadDrop tests it before the call, because calling an empty std::function throws.
std::function<bool(TEntryRichEdit *)> &CalculatorPadDrop()
{
    static std::function<bool(TEntryRichEdit *)> drop;
    return drop;
}

std::function<bool(TEntryRichEdit *)> &OperatorListDrop()
{
    static std::function<bool(TEntryRichEdit *)> drop;
    return drop;
}

// The default runner blocks in exec until the drag ends, and TButton_StartDrag relies on that: it
// drops its drag object as soon as the runner returns. A replacement has to finish with the drag
// before returning too.
std::function<void(QDrag *)> &PadDragRunner()
{
    static std::function<void(QDrag *)> runner = [](QDrag *drag) { drag->exec(Qt::CopyAction); };
    return runner;
}

// Gives the text to insert and its head, the part up to and including the opening bracket. In
// insert-example mode the caption already is the example and serves as both.
TInsertTexts CalculatorDropTexts(const QString &caption)
{
    const TPadSwitches *calculator = PadMember(pkStandard);
    if (calculator && calculator->InsertExampleMode)
        return {caption, caption};
    // A key of one operand, and the key "(" itself: an empty pair of brackets.
    if (const qsizetype open = caption.indexOf(QLatin1Char('('));
        open >= 0 && !caption.contains(QLatin1Char(';'))) {
        // "sin(x)" gives "sin()" with the head "sin(", and "(" gives "()" with the head "(". A
        // caption with a semicolon has several operands and goes through ClassicTemplateToInsert
        // instead.
        const QString head = caption.left(open + 1);
        return {head + QLatin1Char(')'), head};
    }
    return ClassicTemplateToInsert(caption);
}

// Carries out a drop on target by the kind read from the mime data, and returns false when there
// is no target, no handler or no such pad.
bool HandPadDrop(int kind, TEntryRichEdit *target)
{
    if (!target)
        return false;
    // Has to be set before the switch, since neither FConstantesDrop nor fonctions_click receives
    // the target as an argument.
    DropTarget() = target;
    switch (kind) {
    case pkStandard:
        return CalculatorPadDrop() && CalculatorPadDrop()(target);
    case pkConstantes:
        FConstantesDrop();
        return true;
    case OperatorListDragKind:
        return OperatorListDrop() && OperatorListDrop()(target);
    default:
        if (TOperatorPad *pad = OperatorPad(kind)) {
            // Button1 still bears the caption that TButton_StartDrag gave it, and it is the one
            // sender that fonctions_click accepts in drag mode.
            pad->fonctions_click(pad->Member->Button1);
            return true;
        }
        return false;
    }
}

// ---------------------------------------------------------------- screen and places

QRect PadScreen()
{
    return AvailableScreenArea();
}

void SetPadScreen(const QRect &screen)
{
    SetAvailableScreenArea(screen);
}

// Moves a window's corner so that it lies inside the screen, with 30 pixels kept free at the
// bottom. On a 1920 by 1040 screen at 0,0, a 300 by 400 pad asked for at 1900,900 lands at
// 1620,610.
QPoint KeepPadOnScreen(QPoint topLeft, QSize pad, const QRect &screen)
{
    int left = topLeft.x(), top = topLeft.y();
    if (left <= screen.left())
        left = screen.left() + 1;
    if (top <= screen.top())
        top = screen.top() + 1;
    // Built from left plus width because QRect::right() and bottom() give the last pixel inside,
    // one less. These limits are applied after the left and top ones, so a window larger than the
    // screen keeps its right and bottom edges inside and runs out at the left or top.
    const int right = screen.left() + screen.width(), bottom = screen.top() + screen.height();
    if (left + pad.width() > right)
        left = right - pad.width();
    if (top + pad.height() > bottom - 30)
        top = bottom - pad.height() - 30;
    return {left, top};
}

// Chooses where a pad first stands, relative to the calculator or in the bottom right corner, and
// then lets KeepPadOnScreen correct it.
QPoint PadPlace(int kind, const QRect &calculator, QSize pad, const QRect &screen)
{
    QPoint p;
    switch (kind) {
    case pkConstantes:
        // The pad straddles the calculator's right edge: with the calculator at x 100 and 400
        // wide, a pad 200 wide starts at 400, half over it and half beside it.
        p = {calculator.left() + calculator.width() - pad.width() / 2, calculator.top()};
        break;
    case pkElliptiques:
        p = {calculator.left() + calculator.width() + 10, calculator.top()};
        break;
    case pkEtendues:
        p = {calculator.left(), calculator.top() + calculator.height() + 6};
        break;
    default:
        p = {screen.left() + screen.width() - pad.width(), screen.top() + screen.height() - pad.height()};
        break;
    }
    return KeepPadOnScreen(p, pad, screen);
}

// Centres the window horizontally on the pad with the tops level. A pad at x 600 and 300 wide with
// a window 500 wide gives 600 + 150 - 250 = 500.
QPoint ParametersPlace(const QRect &pad, QSize window, const QRect &screen)
{
    return KeepPadOnScreen({pad.left() + pad.width() / 2 - window.width() / 2, pad.top()}, window, screen);
}

// ---------------------------------------------------------------- the family

namespace {

// A caption or a help key as the hints compare them: lower case, without blanks.
QString hintKey(const QString &text)
{
    QString k = text.toLower();
    k.remove(QLatin1Char(' '));
    // The no-break space needs its own removal, as it is a different character from the blank;
    // captions and help keys may differ in which one they use.
    k.remove(QChar(0x00A0));
    return k;
}

// The short help by key, the last entry of a key winning.
const QHash<QString, QString> &shortHelpByKey()
{
    // Built once, on first use. Each entry is split at its first bar, so later bars stay in the
    // help text, and an entry without a bar is skipped.
    static const QHash<QString, QString> help = [] {
        QHash<QString, QString> h;
        for (const char *entry : ShortHelpTable) {
            const QString e = QString::fromUtf8(entry);
            const qsizetype bar = e.indexOf(QLatin1Char('|'));
            if (bar >= 0)
                h.insert(hintKey(e.left(bar)), e.mid(bar + 1));
        }
        return h;
    }();
    return help;
}

// Marks the default item by a bold font alone; PrepareButtonMenu clears the marks before it sets
// new ones.
void setDefaultItem(QAction *a, bool on)
{
    QFont f = a->font();
    f.setBold(on);
    a->setFont(f);
}

// "sin(x)" gives "sin", a caption without a bracket comes back whole, and "(" gives an empty
// string, which is why callers treat that key apart.
QString beforeParenthesis(const QString &caption)
{
    const qsizetype p = caption.indexOf(QLatin1Char('('));
    return p >= 0 ? caption.left(p) : caption;
}

// True for a caption of exactly one character found in signs. A character outside Latin-1 becomes
// 0 in toLatin1, which is not in the list, so it counts as no sign.
bool isSignKey(const QString &caption, const char *signs)
{
    return caption.size() == 1 && QByteArray(signs).contains(caption.at(0).toLatin1());
}

} // namespace

// Holds what a pad has besides its layout: switches, drag button and popup menu. The window is its
// parent, so Qt deletes the member together with the window.
TPadMember::TPadMember(int kind, QWidget *window) : QObject(window), Kind(kind), Window(window)
{
    Switches.Kind = kind;
    Switches.Window = window;
    // The registry receives the address of Switches, so the destructor has to take it out again
    // before the memory goes.
    RegisterPadMember(&Switches);
    // Never shown: it carries the text and size of the button being dragged, and stands as the
    // sender when the drop is handled.
    Button1 = new QPushButton(window);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->hide();
    // Also stays hidden; TButton_StartDrag uses its font to measure an example text.
    AOLButtonNone = new QPushButton(window);
    AOLButtonNone->setObjectName(QStringLiteral("AOLButtonNone"));
    AOLButtonNone->setFlat(true);
    AOLButtonNone->hide();

    TBSubmenuItemButtonPopup = new QMenu(QStringLiteral("Button"), window);
    TBSubmenuItemButtonPopup->setObjectName(QStringLiteral("TBSubmenuItemButtonPopup"));
    // The row number is the window number: it goes to InsererClick and indexes InsertItems, which
    // PrepareButtonMenu reads with the pw constants. Reordering rows without those constants would
    // send text to the wrong window.
    static const char *const insertItems[PadWindowCount][2] = {
        {"TBItemInsererForm1", "insérer dans Jorvane"},
        {"TBItemInsererFGraphiques", "insérer dans la fenêtre graphique 2D"},
        {"TBItemInsererFClone", "insérer dans le clône de la fenêtre graphique 2D"},
        {"TBItemInsererFGraphiques3D", "insérer dans la fenêtre graphique 3D"},
        {"TBItemInsererFClone3D", "insérer dans le clône de la fenêtre graphique 3D"}};
    auto item = [this](const char *name, const QString &caption) {
        QAction *a = TBSubmenuItemButtonPopup->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    for (int w = 0; w < PadWindowCount; ++w) {
        InsertItems[size_t(w)] = item(insertItems[w][0], QString::fromUtf8(insertItems[w][1]));
        connect(InsertItems[size_t(w)], &QAction::triggered, this, [this, w] { InsererClick(w); });
    }
    TBSubmenuItemButtonPopup->addSeparator();
    TBItemDescriptionDUnOperateur = item("TBItemDescriptionDUnOperateur", QStringLiteral("description..."));
    TBItemExempleNumerique = item("TBItemExempleNumerique", QStringLiteral("voir une illustration numérique"));
    TBItemExempleGraphique = item("TBItemExempleGraphique", QStringLiteral("voir une illustration graphique"));
    connect(TBItemDescriptionDUnOperateur, &QAction::triggered, this,
            &TPadMember::TBItemDescriptionDUnOperateurClick);
    for (QAction *a : {TBItemExempleNumerique, TBItemExempleGraphique})
        connect(a, &QAction::triggered, this, [this, a] {
            if (PopupButton)
                TBItemExempleClick(Kind, PopupButton->text(), a == TBItemExempleGraphique);
        });
}

TPadMember::~TPadMember()
{
    UnregisterPadMember(&Switches);
}

// Binds the three toolbar actions to the switches and makes them checkable. To be called once for
// a member, since each call adds another set of connections.
void TPadMember::SetSwitchItems(QAction *glisser, QAction *exemple, QAction *inserer)
{
    TPadSwitches &s = Switches;
    s.Glisser = glisser;
    s.Exemple = exemple;
    s.Inserer = inserer;
    // Each item runs its switch with the check mark it had; the switch sets the marks.
    for (QAction *a : {glisser, exemple, inserer})
        a->setCheckable(true);
    connect(glisser, &QAction::triggered, this, [glisser, &s] {
        // Qt flips the mark of a checkable action before it emits triggered. With DragMode off,
        // the click has already set the mark, so it is put back to off before the switch runs.
        // setChecked does not emit triggered, so this cannot recurse.
        glisser->setChecked(s.DragMode);
        s.cmdglisserdeposerClick();
    });
    connect(inserer, &QAction::triggered, this, [inserer, &s] {
        inserer->setChecked(s.InsertExampleMode);
        s.cmdExemplesInsererClick();
    });
    connect(exemple, &QAction::triggered, this, [exemple, &s, kind = Kind] {
        exemple->setChecked(s.ExampleMode);
        cmdExemplesClick(kind);
    });
}

// Puts the button under the event filter; the list also decides which buttons the filter acts on
// and which ones InitTButtonHint gives hints.
void TPadMember::AddButton(QPushButton *button)
{
    Buttons.append(button);
    button->installEventFilter(this);
}

// Looks up a hint for each button in the list, so it has to run after the last AddButton. A hint
// found here replaces a tooltip set earlier; without a match the earlier one stays.
void TPadMember::InitTButtonHint()
{
    // Calculator captions whose help stands under another key: "x+y" is looked up as "+" and "1/x"
    // as "inv(x)".
    static const char *const extra[][2] = {{"x!", "!"},  {"x+y", "+"}, {"x-y", "-"}, {"x*y", "*"},
                                           {"x^y", "^"}, {"x/y", "/"}, {"1/x", "inv(x)"}};
    const QHash<QString, QString> &help = shortHelpByKey();
    for (QPushButton *b : std::as_const(Buttons)) {
        if (!b)
            continue;
        QString key = hintKey(b->text());
        if (Kind == pkStandard)
            for (const auto &pair : extra)
                if (key == QLatin1String(pair[0]))
                    key = hintKey(QString::fromLatin1(pair[1]));
        const auto found = help.constFind(key);
        if (found != help.constEnd())
            b->setToolTip(*found);
    }
}

// Returning true swallows the press, so the button never goes down and emits no clicked signal.
// That keeps a drag or a right click from also inserting text.
bool TPadMember::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        auto *b = qobject_cast<QPushButton *>(watched);
        auto *me = static_cast<QMouseEvent *>(event);
        if (b && Buttons.contains(b))
            return TButton_MouseDown(b, me->button(), me->globalPosition().toPoint());
    }
    return QObject::eventFilter(watched, event);
}

// Returns true when the press was used here. A left press outside drag mode returns false and goes
// on to become an ordinary click.
bool TPadMember::TButton_MouseDown(QPushButton *button, Qt::MouseButton which, QPoint globalPos)
{
    if (which == Qt::LeftButton && Switches.DragMode) {
        TButton_StartDrag(button);
        return true;
    }
    if (which == Qt::RightButton) {
        PrepareButtonMenu(button);
        TBSubmenuItemButtonPopup->popup(globalPos);
        return true;
    }
    return false;
}

// Loads Button1 with the text to be dropped and runs the drag to its end. The text has to be set
// first, because the payload holds the kind alone and the drop reads the caption from Button1.
void TPadMember::TButton_StartDrag(QPushButton *button)
{
    if (Switches.InsertExampleMode) {
        const QString example = ExemplesInserer(Kind, button->text());
        const QFontMetrics m(AOLButtonNone->font());
        // The example may be longer than the caption, so the drag button is sized to the measured
        // text plus a margin of 10 by 8 pixels instead of copying the pressed button.
        Button1->setText(example);
        Button1->resize(m.horizontalAdvance(example) + 10, m.height() + 8);
    } else {
        Button1->setText(button->text());
        Button1->resize(button->size());
    }
    DragObject = std::make_unique<TMyDragControlObject>(Button1, 2, 2);
    QDrag *drag = DragObject->MakeDrag(MakePadMimeData(Kind));
    PadDragRunner()(drag);
    drag->deleteLater();
    // The drop, if any, was handled by the target during the drag.
    DragObject.reset();
}

// Sets up the popup menu for one button before it opens: which items are enabled, which are bold,
// and the description's wording. The menu is shared by all the buttons of the pad, so marks left
// by the last one are cleared first.
void TPadMember::PrepareButtonMenu(QPushButton *button)
{
    IPadWindows *w = padWindows();
    button->setFocus();
    for (QAction *a : InsertItems)
        setDefaultItem(a, false);
    setDefaultItem(TBItemExempleNumerique, false);
    setDefaultItem(TBItemExempleGraphique, false);
    // An insert item works just when its graph window exists and is visible; without the window
    // interface all four are disabled. The loop needs the constants from pwGraph2D to pwClone3D to
    // be consecutive.
    for (int win = pwGraph2D; win <= pwClone3D; ++win)
        InsertItems[size_t(win)]->setEnabled(w && w->Exists(win) && w->Visible(win));

    const QString caption = button->text();
    const QString lower = caption.toLower();
    switch (Kind) {
    case pkCommandes:
        TBItemExempleGraphique->setEnabled(lower.contains(QLatin1String("hist")));
        break;
    case pkTableaux: {
        const QString name = beforeParenthesis(lower);
        TBItemExempleNumerique->setEnabled(name != QLatin1String("create_visualtab")
                                           && name != QLatin1String("voir_tab"));
        TBItemExempleGraphique->setEnabled(lower.contains(QLatin1String("hist"))
                                           || caption == QLatin1String("PolyVal(tabCoeff ; x)"));
        break;
    }
    case pkEtendues:
        TBItemExempleGraphique->setEnabled(caption != QLatin1String("PolyRac(tabCoeff)"));
        break;
    case pkStandard:
        // Single digits and the like have no example to show. "sin(x)" enables both items, "+" the
        // numeric one alone, and "7" neither.
        TBItemExempleNumerique->setEnabled(caption.size() > 1 || isSignKey(caption, "+-*/^="));
        TBItemExempleGraphique->setEnabled(caption.size() > 1);
        break;
    default:
        break;
    }

    int attachedTo = -1;
    if (w)
        for (int win = pwGraph2D; win <= pwClone3D && attachedTo < 0; ++win) {
            // The search stops at the first graph window this pad is attached to. The 2D graph has
            // to be visible to count, while for the others it is enough that they exist.
            const bool there = win == pwGraph2D ? w->Visible(win) : w->Exists(win);
            if (there && w->Attached(win, Kind))
                attachedTo = win;
        }
    // For the command and array pads an attached graph is not enough; the button also needs an
    // enabled graphic example. So with a graph attached, "PolyVal(tabCoeff ; x)" on the array pad
    // defaults to the graph, and "PolyRac(tabCoeff)" to the calculator.
    const bool graphicFirst = Kind != pkCommandes && Kind != pkTableaux;
    if (attachedTo >= 0 && (graphicFirst || TBItemExempleGraphique->isEnabled())) {
        setDefaultItem(InsertItems[size_t(attachedTo)], true);
        setDefaultItem(TBItemExempleGraphique, true);
    } else {
        setDefaultItem(InsertItems[pwCalculator], true);
        setDefaultItem(TBItemExempleNumerique, true);
    }
    // Remembered for the menu actions, which fire later and read their caption from this button.
    PopupButton = button;

    const QString prefix = QStringLiteral("description de ");
    if (Kind == pkStandard) {
        // A digit key has no description, so its item is disabled and keeps the bare prefix. "("
        // is shown whole, because cutting it at the bracket would leave nothing.
        const bool described = caption.size() > 1 || isSignKey(caption, "+-*/^=;()[]");
        TBItemDescriptionDUnOperateur->setEnabled(described);
        TBItemDescriptionDUnOperateur->setText(
            described ? prefix + (caption == QLatin1String("(") ? caption : beforeParenthesis(caption)) : prefix);
    } else {
        TBItemDescriptionDUnOperateur->setText(prefix + beforeParenthesis(caption));
    }
}

// Inserts the caption of the button under the menu into the function field of the chosen window.
// It does nothing without a window interface, a remembered button, a valid window number or a
// field.
void TPadMember::InsererClick(int window)
{
    IPadWindows *w = padWindows();
    if (!w || !PopupButton || window < 0 || window >= PadWindowCount)
        return;
    // Checked again here because a graph window may have gone since the menu was prepared. The
    // calculator is exempt from the check.
    if (window != pwCalculator && !(w->Exists(window) && w->Visible(window)))
        return;
    TEntryRichEdit *target = w->FunctionEdit(window);
    if (!target)
        return;
    const QString caption = PopupButton->text();
    // A calculator key of one character goes in as it stands; longer captions pass through the
    // template conversion, which yields the text and its head.
    const TInsertTexts t = Kind == pkStandard && caption.size() < 2 ? TInsertTexts{caption, caption}
                                                                    : OperatorTemplateToSymbol(caption);
    InsertIntoEntryEdit(target, w->EntryLook(window), t.InsertText, t.HeadText);
}

// Makes the key under which a caption's description is looked up. It has to match the keys of the
// description window, which are not the ones hintKey makes.
QString TPadMember::DescriptionKey(const QString &caption) const
{
    switch (Kind) {
    case pkStandard:
        if (caption == QLatin1String("("))
            return caption;
        if (caption.contains(QLatin1Char('(')))
            return beforeParenthesis(caption).toLower();
        // Takes the operand letters out of a sign key: "x+y" becomes "+" and "x!" becomes "!".
        return QString(caption).remove(QLatin1Char('x')).remove(QLatin1Char('y'));
    case pkCommandes:
    case pkTableaux: {
        if (caption.size() < 2)
            return caption.toLower();
        qsizetype end = caption.size();
        // Cuts at whichever bracket comes first: "Tab[i](x)" gives "tab".
        for (QChar c : {QLatin1Char('('), QLatin1Char('[')})
            if (const qsizetype p = caption.indexOf(c); p >= 0 && p < end)
                end = p;
        return caption.left(end).toLower();
    }
    default:
        return beforeParenthesis(caption).toLower();
    }
}

void TPadMember::TBItemDescriptionDUnOperateurClick()
{
    if (PopupButton)
        ShowOperatorDescription(DescriptionKey(PopupButton->text()));
}

// ---------------------------------------------------------------- the pads

namespace {

// One slot per kind. A QPointer turns null by itself when its window is deleted, so a slot never
// dangles and CreatePad can fill it again.
std::array<QPointer<QWidget>, PadKindCount> &padWindowsMade()
{
    static std::array<QPointer<QWidget>, PadKindCount> pads;
    return pads;
}

struct PadDesign {
    const char *name, *caption;
};
// Indexed by kind, so the rows have to follow the order of the pk constants.
const PadDesign padDesigns[PadKindCount] = {
    {"", ""},
    {"FEtendues", "Fonctions et polynômes étendus=>Jorvane"},
    {"FElliptiques", "Intégrales..=>Jorvane"},
    {"FConstantes", ""},
    {"FTableaux", "Opérateurs de tableaux"},
    {"FCommandes", "Commandes"},
};

} // namespace

// Builds toolbars, pages, boxes and buttons for one kind. The window has no parent, so no other
// widget deletes it; DestroyPads does. The kind has to be a valid index into padDesigns, which
// CreatePad checks.
TOperatorPad::TOperatorPad(int kind) : QWidget(nullptr, Qt::Tool)
{
    setObjectName(QString::fromLatin1(padDesigns[kind].name));
    setWindowTitle(QString::fromUtf8(padDesigns[kind].caption));
    Member = new TPadMember(kind, this);
    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(3, 3, 3, 3);
    main->setSpacing(2);

    auto *bars = new QHBoxLayout;
    TBToolbar1 = new QToolBar(this);
    TBToolbar1->setObjectName(QStringLiteral("TBToolbar1"));
    TBToolbarcmdExit = new QToolBar(this);
    TBToolbarcmdExit->setObjectName(QStringLiteral("TBToolbarcmdExit"));
    auto item = [](QToolBar *bar, const char *name, const QString &caption, const QString &hint) {
        QAction *a = bar->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        a->setToolTip(hint);
        return a;
    };
    cmdglisserdeposer = item(TBToolbar1, "cmdglisserdeposer", QStringLiteral("Glisser"),
                             QStringLiteral("Mode glisser-déposer: cliquer sans relâcher sur un bouton de fonction "
                                            "puis le déplacer jusqu'à l'endroit voulu, relâcher."));
    cmdExemples = item(TBToolbar1, "cmdExemples", QStringLiteral("Exemple"),
                       QStringLiteral("Mode exemple: cliquer sur un bouton de fonction, un exemple d'utilisation "
                                      "de la fonction apparaît."));
    cmdExemplesInserer = item(TBToolbar1, "cmdExemplesInserer", QStringLiteral("Insérer"),
                              QStringLiteral("Mode insérer exemple: cliquer sur un bouton de fonction ou le faire "
                                             "glisser, un exemple d'utilisation de la fonction est inséré."));
    TBItemdescription = item(TBToolbar1, "TBItemdescription", QStringLiteral("Description des opérateurs"),
                             QStringLiteral("Obtenir la description des opérateurs"));
    TBItemparametres = item(TBToolbar1, "TBItemparametres", QStringLiteral("Parametres"),
                            QStringLiteral("Régler les paramètres des algorithmes"));
    cmdExit = item(TBToolbarcmdExit, "cmdExit", QStringLiteral("Fermer"), QStringLiteral("Fermer cette fenêtre"));
    Member->SetSwitchItems(cmdglisserdeposer, cmdExemples, cmdExemplesInserer);
    connect(TBItemdescription, &QAction::triggered, this, &TOperatorPad::TBItemdescriptionClick);
    connect(TBItemparametres, &QAction::triggered, this, &TOperatorPad::Expertparamtresdesalgorithmes1Click);
    connect(cmdExit, &QAction::triggered, this, &TOperatorPad::Exit_OnClick);
    bars->addWidget(TBToolbar1, 1);
    bars->addWidget(TBToolbarcmdExit);
    main->addLayout(bars);

    if (kind == pkCommandes) {
        for (QAction *a : {cmdExemples, cmdExemplesInserer, TBItemparametres, Member->TBItemExempleNumerique,
                           Member->TBItemExempleGraphique})
            a->setVisible(false);
    } else if (kind == pkTableaux) {
        TBItemparametres->setVisible(false);
    }

    // The buttons from the table of captions: pages, group boxes, boxes in boxes.
    QTabWidget *pages = nullptr;
    // The loop reads each line by its first characters: "@" opens a tab page, "=" with a title a
    // box, "=" alone ends the box, "==" opens a box inside the last titled one, and anything else
    // is a button.
    QWidget *page = nullptr;
    QGridLayout *pageGrid = nullptr;
    QGroupBox *box = nullptr, *outer = nullptr;
    QGridLayout *boxGrid = nullptr;
    int boxCount = 0, buttonCount = 0, looseRow = 0;
    constexpr int boxesPerRow = 3, buttonsPerRow = 2;
    // Starts a page and forgets the boxes of the previous one, so that a button before the next
    // box line lands loose on the new page.
    auto newPage = [&](const QString &title) {
        page = new QWidget;
        page->setObjectName(QStringLiteral("Panel1"));
        pageGrid = new QGridLayout(page);
        pageGrid->setContentsMargins(2, 2, 2, 2);
        pageGrid->setSpacing(3);
        pageGrid->setAlignment(Qt::AlignTop | Qt::AlignLeft);
        if (pages)
            pages->addTab(page, title);
        box = outer = nullptr;
        boxGrid = nullptr;
        boxCount = 0;
    };
    auto place = [&](QWidget *w) {
        // Fills rows of three: the fifth box, counted as 4, goes to row 1, column 1.
        pageGrid->addWidget(w, boxCount / boxesPerRow, boxCount % boxesPerRow, Qt::AlignTop);
        ++boxCount;
    };
    for (const char *line : PadCaptionLines(kind)) {
        const QString l = QString::fromUtf8(line);
        if (l.startsWith(QLatin1Char('@'))) {
            if (!pages) {
                pages = new QTabWidget(this);
                pages->setObjectName(QStringLiteral("PageControl1"));
                main->addWidget(pages);
            }
            newPage(l.mid(1));
            continue;
        }
        // Captions that do not begin with a page line get one untitled page, laid straight into
        // the window without tabs.
        if (!page) {
            newPage(QString());
            main->addWidget(page);
        }
        if (l.startsWith(QStringLiteral("=="))) {
            // Needs a titled "=" line earlier on the same page, since outer is dereferenced for
            // its grid.
            box = new QGroupBox(l.mid(2), outer);
            // The boxes inside a box come one under the other.
            auto *outerGrid = static_cast<QGridLayout *>(outer->layout());
            // An outer box with three buttons uses rows 0 and 1, so the inner box goes to row 2
            // and spans both columns. boxGrid then points to the inner grid, and the buttons that
            // follow go there until the next box or page line.
            outerGrid->addWidget(box, outerGrid->rowCount(), 0, 1, buttonsPerRow);
            boxGrid = new QGridLayout(box);
            boxGrid->setContentsMargins(3, 3, 3, 3);
            boxGrid->setSpacing(1);
            buttonCount = 0;
            continue;
        }
        if (l.startsWith(QLatin1Char('='))) {
            box = outer = nullptr;
            boxGrid = nullptr;
            buttonCount = 0;
            if (l.size() > 1) {
                outer = box = new QGroupBox(l.mid(1), page);
                place(box);
                boxGrid = new QGridLayout(box);
                boxGrid->setContentsMargins(3, 3, 3, 3);
                boxGrid->setSpacing(1);
            }
            continue;
        }
        // The search starts at the second character, so a bar in first place belongs to the
        // caption. What follows the bar found is the tooltip.
        const qsizetype bar = l.indexOf(QLatin1Char('|'), 1);
        auto *b = new QPushButton(bar > 0 ? l.left(bar) : l);
        // Numbering starts at 2 because the name Button1 belongs to the member's drag button.
        b->setObjectName(QStringLiteral("Button%1").arg(Member->Buttons.size() + 2));
        if (bar > 0)
            b->setToolTip(l.mid(bar + 1));
        b->setFocusPolicy(Qt::ClickFocus);
        if (boxGrid) {
            // A box holding boxes puts its own buttons after them.
            boxGrid->addWidget(b, buttonCount / buttonsPerRow, buttonCount % buttonsPerRow);
            ++buttonCount;
        } else {
            b->setParent(page);
            // Rows from 100 on put loose buttons below the boxes, whose rows count up from 0 in
            // threes.
            pageGrid->addWidget(b, 100 + looseRow++, 0, Qt::AlignLeft);
        }
        Member->AddButton(b);
        connect(b, &QPushButton::clicked, this, [this, b] { fonctions_click(b); });
    }
    Member->InitTButtonHint();
}

TOperatorPad::~TOperatorPad() = default;

// Shared by clicks and drops. Example mode comes first and inserts nothing; otherwise the caption
// or its example goes to InsertFromPad.
void TOperatorPad::fonctions_click(QPushButton *sender)
{
    const TPadSwitches &s = Member->Switches;
    // In drag mode the filter swallows left presses, but a focused button can still be clicked
    // from the keyboard. Such clicks stop here, and just the drop through Button1 passes.
    if (s.DragMode && sender != Member->Button1)
        return;
    if (!sender)
        return;
    if (s.ExampleMode) {
        ExemplesAffiche(Kind(), sender->text());
        return;
    }
    TInsertTexts t = OperatorTemplateToSymbol(sender->text());
    if (s.InsertExampleMode) {
        // During a drop, Button1's caption already is the example, so a second lookup would search
        // for an example of the example.
        t.InsertText = s.DragMode ? sender->text() : ExemplesInserer(Kind(), sender->text());
        t.HeadText = t.InsertText;
    }
    InsertFromPad(Kind(), s.DragMode, t.InsertText, t.HeadText);
}

void TOperatorPad::TBItemdescriptionClick()
{
    if (PadDescriptionCommand())
        PadDescriptionCommand()(Kind());
}

// Shows the parameters window over this pad, creating it on first use.
void TOperatorPad::Expertparamtresdesalgorithmes1Click()
{
    // A reference to the shared pointer, so a window made here is found again by the next pad that
    // asks.
    TFparametres *&p = FparametresRef();
    if (!p) {
        try {
            p = new TFparametres();
        } catch (const std::bad_alloc &) {
            p = nullptr;
            ShowMessageReset(QStringLiteral("Mémoire disponible insuffisante !"));
            return;
        }
    }
    p->move(ParametersPlace(frameGeometry(), p->frameGeometry().size(), PadScreen()));
    // A window already open is moved and raised; a minimised one also needs showNormal to come
    // back.
    if (p->isVisible() && !p->isMinimized()) {
        p->raise();
        return;
    }
    if (p->isMinimized())
        p->showNormal();
    p->show();
    p->raise();
}

// Undoes all that the open pad has set elsewhere: attachments to graph windows, menu marks and
// example mode. Then it hides the pad, which stays in memory for the next use.
void TOperatorPad::Exit_OnClick()
{
    // hide() below triggers hideEvent, which calls this method again; the flag makes that inner
    // call return at once.
    if (exiting_)
        return;
    exiting_ = true;
    IPadWindows *w = padWindows();
    const int kind = Kind();
    if (w) {
        for (int win = pwGraph2D; win <= pwClone3D; ++win)
            if (w->Exists(win) && w->Attached(win, kind))
                w->ModeCommand(win, kind);
        w->SetCalculatorPadItemChecked(kind, false);
    }
    if (Member->Switches.ExampleMode)
        cmdExemplesClick(kind);
    if (w)
        for (int win = pwCalculator; win < PadWindowCount; ++win)
            if (w->Exists(win))
                w->SetPadMenuItemChecked(win, kind, false);
    // When the call comes from hideEvent the window is already hidden, so there is nothing left to
    // hide.
    if (isVisible())
        hide();
    exiting_ = false;
}

// Makes closing by the title bar do the same clean-up as the exit item, since both hide the
// window.
void TOperatorPad::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Minimised is not closed.
    if (!isMinimized())
        Exit_OnClick();
}

// Looks up a pad without creating it, and returns null if it has not been made. The constants slot
// is refused because the cast would be wrong there: it holds whatever widget FConstantesCreate
// returns.
TOperatorPad *OperatorPad(int kind)
{
    if (kind == pkStandard || kind == pkConstantes || kind < 0 || kind >= PadKindCount)
        return nullptr;
    return static_cast<TOperatorPad *>(padWindowsMade()[size_t(kind)].data());
}

QWidget *PadWindow(int kind)
{
    return kind > pkStandard && kind < PadKindCount ? padWindowsMade()[size_t(kind)].data() : nullptr;
}

// Returns the existing window of this kind or makes one, and null for the calculator, an unknown
// kind or a lack of memory. It does not show the window.
QWidget *CreatePad(int kind)
{
    if (kind <= pkStandard || kind >= PadKindCount)
        return nullptr;
    QPointer<QWidget> &made = padWindowsMade()[size_t(kind)];
    if (made)
        return made;
    if (kind == pkConstantes) {
        made = FConstantesCreate();
        return made;
    }
    TOperatorPad *pad = nullptr;
    try {
        pad = new TOperatorPad(kind);
    } catch (const std::bad_alloc &) {
        delete pad;
        ShowMessageReset(QStringLiteral("Mémoire disponible insuffisante !"));
        return nullptr;
    }
    pad->adjustSize();
    // Fixed after adjustSize, so the user cannot enlarge the pad beyond what its buttons need.
    pad->setMaximumSize(pad->size());
    made = pad;
    return pad;
}

// Deletes the operator pads but not the constants window. Each slot reads null afterwards and
// deleting null does nothing, so a second call has no effect.
void DestroyPads()
{
    for (int kind = pkEtendues; kind < PadKindCount; ++kind)
        if (kind != pkConstantes)
            delete padWindowsMade()[size_t(kind)].data();
}

// Replaceable like the drop handlers, but with a default that ignores the kind of the pad passed
// to it.
std::function<void(int)> &PadDescriptionCommand()
{
    static std::function<void(int)> command = [](int) { ShowOperatorDescription(QString()); };
    return command;
}

} // namespace jorvane
