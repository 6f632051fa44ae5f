/*
 * Shows one numeric example at a time, the expression on the left and its result on the right, and
 * inserts the expression into the calculator or a graph window. ShowExample and TBItemSuivantClick
 * fill the label and the expression, then pass it to the entry analysis as if Enter had been
 * pressed. Both editors are registered in examplesEditors() for as long as the window lives. The
 * insert button goes through PrepareInsertPopup and a pop-up menu to TBItemInsererClick. Closing
 * only hides the window, but also ends the example mode of the pad members through
 * cmdExemplesClick.
 */
#include "catalogue/examplewindow.h"

#include <QAction>
#include <algorithm>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "catalogue/examplemode.h"
#include "catalogue/operatorlist.h"
#include "catalogue/padwindows.h"
#include "controls/entries/entrykeys.h"
#include "controls/entries/entryrichedit.h"
#include "controls/widgets/mysplitter.h"
#include "language/hosts/calculatorwindows.h"
#include "language/optable/operatorexamples.h"
#include "platform/apphints.h"
#include "settings/textoptions.h"

namespace jorvane {

namespace {

// The QPointer does not own the window; it turns null when the window is destroyed, so callers get
// nullptr instead of a dangling pointer.
QPointer<TForm1Exemples> &instance()
{
    static QPointer<TForm1Exemples> window;
    return window;
}

const QString &DesignLabel()
{
    static const QString text = QStringLiteral("entrer votre expression ici");
    return text;
}

// The caption the operator list gives the window (its insert default follows the list).
const QString &ListCaption()
{
    // PrepareInsertPopup compares the window title with this text, so the two must stay identical
    // to the character.
    static const QString text = QStringLiteral("illustration numérique des opérateurs...");
    return text;
}

} // namespace

TForm1Exemples *Form1Exemples()
{
    return instance().data();
}

// Repeated calls return the same window; a new one is built only when there is none or the last
// was destroyed. It has no parent, so no other widget deletes it.
TForm1Exemples *CreateForm1Exemples()
{
    if (!instance())
        instance() = new TForm1Exemples;
    return instance().data();
}

bool LoadShippedExamples()
{
    return LoadExamplesFile(DataFolder() + QStringLiteral("/operator_examples.txt"));
}

TForm1Exemples::TForm1Exemples(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form1Exemples"));
    setWindowTitle(QStringLiteral("Exemples d'utilisation"));
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    // The one instance is reused, so closing must keep it and its child widgets alive.
    setAttribute(Qt::WA_DeleteOnClose, false);

    // Menu bar.
    TBToolbarMainMenuForm1Exemples = menuBar();
    TBToolbarMainMenuForm1Exemples->setObjectName(QStringLiteral("TBToolbarMainMenuForm1Exemples"));
    TBToolbarMainMenuForm1Exemples->setWindowTitle(QStringLiteral("Menu fenêtre exemples"));
    TBItemExit = TBToolbarMainMenuForm1Exemples->addAction(QStringLiteral("&Fermer"));
    TBItemExit->setObjectName(QStringLiteral("TBItemExit"));
    TBItemExit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    // Added to the window as well as to the menu bar, so that Ctrl+F belongs to the window itself.
    addAction(TBItemExit);
    Edition1 = TBToolbarMainMenuForm1Exemples->addMenu(QStringLiteral("&Edition"));
    Edition1->setObjectName(QStringLiteral("Edition1"));
    TBItemCopy = Edition1->addAction(QStringLiteral("&Copier"));
    TBItemCopy->setObjectName(QStringLiteral("TBItemCopy"));
    TBItemCopy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    TBItemAllSelect = Edition1->addAction(QStringLiteral("&Tout sélectionner"));
    TBItemAllSelect->setObjectName(QStringLiteral("TBItemAllSelect"));
    TBItemAllSelect->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    TBItemSuivant = TBToolbarMainMenuForm1Exemples->addAction(QStringLiteral("I&llustration suivante"));
    TBItemSuivant->setObjectName(QStringLiteral("TBItemSuivant"));
    // ShowExample makes it visible when the operator has more than one example.
    TBItemSuivant->setVisible(false);

    // Panels: the expression on the left, the result on the right, the buttons below.
    auto *central = new QWidget(this);
    auto *outer = new QVBoxLayout(central);
    outer->setContentsMargins(2, 2, 2, 2);
    outer->setSpacing(2);
    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    outer->addLayout(row, 1);

    PanelLeft = new QWidget(central);
    PanelLeft->setObjectName(QStringLiteral("PanelLeft"));
    PanelLeft->setMinimumWidth(PanelLeftMinWidth);
    auto *left = new QVBoxLayout(PanelLeft);
    left->setContentsMargins(2, 2, 2, 2);
    Label1 = new QLabel(DesignLabel(), PanelLeft);
    Label1->setObjectName(QStringLiteral("Label1"));
    left->addWidget(Label1);
    RichEditExpression = new TEntryRichEdit(QStringLiteral("RichEditExpression"), PanelLeft);
    RichEditExpression->setReadOnly(true);
    // Set after setReadOnly, which resets these flags to selection by mouse; the other order would
    // lose selection by keyboard.
    RichEditExpression->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    RichEditExpression->setLineWrapMode(QTextEdit::WidgetWidth);
    RichEditExpression->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The editor's own menu is off because eventFilter opens the Edition menu on a right click.
    RichEditExpression->setContextMenuPolicy(Qt::NoContextMenu);
    left->addWidget(RichEditExpression, 1);
    auto *equalRow = new QHBoxLayout;
    equalRow->addStretch(1);
    Image3 = new QLabel(PanelLeft);
    Image3->setObjectName(QStringLiteral("Image3"));
    equalRow->addWidget(Image3);
    Label2 = new QLabel(QStringLiteral("="), PanelLeft);
    Label2->setObjectName(QStringLiteral("Label2"));
    equalRow->addWidget(Label2);
    left->addLayout(equalRow);
    // Only the left panel stretches. The right one has a fixed width, so resizing the window
    // changes the left side and the splitter needs to set the right width alone.
    row->addWidget(PanelLeft, 1);

    MySplitter1 = new TMySplitter(central);
    MySplitter1->setObjectName(QStringLiteral("MySplitter1"));
    MySplitter1->SetAlign(TMySplitter::alLeft);
    MySplitter1->setFrameStyle(QFrame::VLine | QFrame::Plain);
    MySplitter1->MinSize = 1;
    MySplitter1->setFixedWidth(4);
    // The panels are resized once, at the end of the drag, with the displacement the splitter
    // reports.
    MySplitter1->OnEndMoving = [this] { MySplitter1EndMoving(MySplitter1->NewSplit()); };
    row->addWidget(MySplitter1);

    PanelRight = new QWidget(central);
    PanelRight->setObjectName(QStringLiteral("PanelRight"));
    PanelRight->setFixedWidth(200);
    auto *right = new QVBoxLayout(PanelRight);
    right->setContentsMargins(2, 2, 2, 2);
    Edit3 = new TEntryRichEdit(QStringLiteral("Edit3"), PanelRight);
    Edit3->setReadOnly(true);
    Edit3->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    Edit3->setAcceptRichText(false);
    Edit3->setContextMenuPolicy(Qt::NoContextMenu);
    right->addWidget(Edit3, 1);
    row->addWidget(PanelRight);

    PanelBottom = new QWidget(central);
    PanelBottom->setObjectName(QStringLiteral("PanelBottom"));
    auto *bottom = new QHBoxLayout(PanelBottom);
    bottom->setContentsMargins(2, 2, 2, 2);
    SpeedButtonInserer = new QToolButton(PanelBottom);
    SpeedButtonInserer->setObjectName(QStringLiteral("SpeedButtonInserer"));
    SpeedButtonInserer->setText(QStringLiteral("Insérer"));
    SpeedButtonInserer->setToolTip(QStringLiteral("Insérer l'exemple"));
    bottom->addWidget(SpeedButtonInserer);
    bottom->addStretch(1);
    cmdExit = new QToolButton(PanelBottom);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    cmdExit->setText(QStringLiteral("Fermer"));
    cmdExit->setToolTip(QStringLiteral("Fermer cette fenêtre (Ctrl+F)"));
    bottom->addWidget(cmdExit);
    outer->addWidget(PanelBottom);
    setCentralWidget(central);

    // The insert pop-up and the hidden bar of its item.
    TBSubmenuItemInserer = new QMenu(this);
    TBSubmenuItemInserer->setObjectName(QStringLiteral("TBSubmenuItemInserer"));
    // Each row holds the member to fill, the object name and the caption. The order of the rows
    // must follow the window numbers, because the loop below counts up from pwCalculator.
    const struct {
        QAction **item;
        const char *name;
        const char *caption;
    } items[] = {
        {&TBItemInsererForm1, "TBItemInsererForm1", "insérer dans Jorvane"},
        {&TBItemInsererFGraphiques, "TBItemInsererFGraphiques", "insérer dans la fenêtre graphique 2D"},
        {&TBItemInsererFClone, "TBItemInsererFClone", "insérer dans le clône de la fenêtre graphique 2D"},
        {&TBItemInsererFGraphiques3D, "TBItemInsererFGraphiques3D", "insérer dans la fenêtre graphique 3D"},
        {&TBItemInsererFClone3D, "TBItemInsererFClone3D", "insérer dans le clône de la fenêtre graphique 3D"},
    };
    int window = pwCalculator;
    for (const auto &i : items) {
        QAction *a = TBSubmenuItemInserer->addAction(QString::fromUtf8(i.caption));
        a->setObjectName(QString::fromLatin1(i.name));
        // The window number is captured by value: each item keeps its own, although the counter
        // moves on.
        connect(a, &QAction::triggered, this, [this, window] { TBItemInsererClick(window); });
        *i.item = a;
        ++window;
    }
    TBToolbar1 = new QToolBar(this);
    TBToolbar1->setObjectName(QStringLiteral("TBToolbar1"));
    cmdExemplesInserer = TBToolbar1->addAction(QStringLiteral("Insérer"));
    cmdExemplesInserer->setObjectName(QStringLiteral("cmdExemplesInserer"));
    addToolBar(TBToolbar1);
    TBToolbar1->hide();

    connect(TBItemExit, &QAction::triggered, this, &TForm1Exemples::cmdExitExemplesClick);
    connect(cmdExit, &QToolButton::clicked, this, &TForm1Exemples::cmdExitExemplesClick);
    connect(TBItemSuivant, &QAction::triggered, this, &TForm1Exemples::TBItemSuivantClick);
    // Copy and select all act on the editor that focusedEditor returns when the item is used, not
    // on a fixed one.
    connect(TBItemCopy, &QAction::triggered, this, [this] {
        if (auto *e = qobject_cast<QTextEdit *>(focusedEditor()))
            e->copy();
    });
    connect(TBItemAllSelect, &QAction::triggered, this, [this] {
        if (auto *e = qobject_cast<QTextEdit *>(focusedEditor()))
            e->selectAll();
    });
    connect(RichEditExpression, &QTextEdit::textChanged, this, &TForm1Exemples::RichEditExpressionChange);
    SpeedButtonInserer->installEventFilter(this);
    // Key events reach the editor and mouse events its viewport, so the filter has to sit on both.
    for (TEntryRichEdit *e : {RichEditExpression, Edit3}) {
        e->installEventFilter(this);
        e->viewport()->installEventFilter(this);
    }

    // FormCreate: the calculator's entry font; the bottom panel as high as its buttons need.
    const TEntryLook look = EntryLookFromTextOptions();
    const TRichCharFormat format = look.Format(look.COLTXT_FRAPPE);
    // The typing format set here is the one ShowExample and TBItemSuivantClick later reuse for the
    // expression text.
    for (TEntryRichEdit *e : {RichEditExpression, Edit3}) {
        e->SetTypingFormat(format);
        e->SetBackColor(look.COLBKG_FRAPPE);
    }
    // Room for both button heights plus 8 pixels is kept even while the insert button is hidden,
    // so showing it does not need a higher panel.
    PanelBottom->setMinimumHeight(SpeedButtonInserer->sizeHint().height() + cmdExit->sizeHint().height() + 8);
    // Same state as RichEditExpressionChange gives for an empty expression, needed because no text
    // change has happened yet.
    cmdExemplesInserer->setEnabled(false);
    SpeedButtonInserer->hide();
    resize(560, 160);

    // Has to come after both editors are built; the destructor withdraws the registration.
    examplesEditors() = {RichEditExpression, Edit3};
}

TForm1Exemples::~TForm1Exemples()
{
    // Cleared only when it still names this window's editor, so a registration made by another
    // window is left in place. The child editors still exist at this point.
    TExamplesEditors &e = examplesEditors();
    if (e.Expression == RichEditExpression)
        e = {};
}

QWidget *TForm1Exemples::focusedEditor() const
{
    QWidget *f = QApplication::focusWidget();
    // The focus may be on a child of the result editor, hence the ancestor test. Any other focus,
    // or none, falls back to the expression.
    if (f == Edit3 || (f && Edit3->isAncestorOf(f)))
        return Edit3;
    return RichEditExpression;
}

void TForm1Exemples::RichEditExpression_OnKeyPress(int key)
{
    // The plain value 13 counts as Enter too, since it differs from Qt::Key_Return.
    if (key != Qt::Key_Return && key != Qt::Key_Enter && key != 13)
        return;
    entryAnalysis().AnalyseEntry(TEntrySource::Examples, RichEditExpression->Text());
}

void TForm1Exemples::RichEditExpressionChange()
{
    // An empty expression leaves nothing to insert, so the action is greyed and the button
    // disappears; both follow each text change.
    const bool any = !RichEditExpression->Text().isEmpty();
    cmdExemplesInserer->setEnabled(any);
    SpeedButtonInserer->setVisible(any);
}

// Every window number from pwCalculator up to PadWindowCount needs a case here, because
// PrepareInsertPopup uses the result without a null test. The null for other numbers serves the
// operator list's host, where it means no default item.
QAction *TForm1Exemples::insertItem(int window) const
{
    switch (window) {
    case pwCalculator: return TBItemInsererForm1;
    case pwGraph2D: return TBItemInsererFGraphiques;
    case pwClone2D: return TBItemInsererFClone;
    case pwGraph3D: return TBItemInsererFGraphiques3D;
    case pwClone3D: return TBItemInsererFClone3D;
    default: return nullptr;
    }
}

void TForm1Exemples::PrepareInsertPopup()
{
    IPadWindows *w = padWindows();
    // Graph windows can be opened, hidden or closed between two uses, so the items are brought up
    // to date at each opening of the menu.
    for (int window = pwGraph2D; window < PadWindowCount; ++window)
        insertItem(window)->setEnabled(w && w->Exists(window) && w->Visible(window));
    TBItemInsererForm1->setEnabled(true);
    // An illustration of the operator list goes by default into the window whose dock holds
    // the list; none while the list floats or does not exist.
    QAction *byDefault = TBItemInsererForm1;
    if (windowTitle() == ListCaption()) {
        const TFormListeOperateurs *list = FormListeOperateurs();
        // With the list docked in the 2D graph window, for instance, CurrentHost() gives pwGraph2D
        // and "insérer dans la fenêtre graphique 2D" becomes the default.
        byDefault = list ? insertItem(list->CurrentHost()) : nullptr;
    }
    TBSubmenuItemInserer->setDefaultAction(byDefault);
}

void TForm1Exemples::TBToolbar1MouseUp()
{
    PrepareInsertPopup();
    // popup() returns at once; the chosen item arrives later through its triggered signal.
    TBSubmenuItemInserer->popup(SpeedButtonInserer->mapToGlobal(SpeedButtonInserer->rect().bottomLeft()));
}

void TForm1Exemples::TBItemInsererClick(int window)
{
    IPadWindows *w = padWindows();
    // Tested again although the menu disables such items, because the window may have gone since
    // the menu was prepared. The calculator is exempt from the test.
    if (!w || (window != pwCalculator && !(w->Exists(window) && w->Visible(window))))
        return;
    TEntryRichEdit *target = w->FunctionEdit(window);
    if (!target)
        return;
    const QString text = RichEditExpression->Text();
    w->HideMemorise(window);
    InsertIntoEntryEdit(target, w->EntryLook(window), text, text);
}

void TForm1Exemples::TBItemSuivantClick()
{
    OperatorExamples &ex = operatorExamples();
    // With one example or none there is no next one to show.
    if (ex.LastNumericExampleCount <= 1)
        return;
    const TOperatorExample e = GetNumericExample(ex.LastNumericExampleGroup);
    if (!e.Found)
        return;
    // The operator's name is taken back from the current label: "illustration 1/3 de sin" becomes
    // "illustration 2/3 de sin". The window title is left alone, so the default insert item does
    // not change.
    Label1->setText(ExampleLabelLine(e.Index, e.Count, ExampleLabelName(Label1->text())));
    RichEditExpression->SetAllText(e.Text, RichEditExpression->TypingFormat());
    // Replacing the text does not evaluate it; the simulated Enter sends the new expression to the
    // analysis.
    RichEditExpression_OnKeyPress(Qt::Key_Return);
}

// A positive d moves the split to the right and narrows the result panel, down to
// PanelRightMinWidth. A negative d widens it: with left 300, right 200 and d = -50 the right panel
// becomes 250, provided 250 is not below PanelLeftMinWidth. Past that limit it grows only by what
// the left panel can still give up, and by 0 when the left is already at its minimum.
void TForm1Exemples::MySplitter1EndMoving(int d)
{
    const int leftWidth = PanelLeft->width();
    int width = PanelRight->width();
    if (d > 0)
        width = std::max(PanelRightMinWidth, width - d);
    else if (d < 0)
        width += leftWidth + d < PanelLeftMinWidth ? std::max(0, leftWidth - PanelLeftMinWidth) : -d;
    PanelRight->setFixedWidth(width);
    update();
}

void TForm1Exemples::cmdExitExemplesClick()
{
    // Goes through closeEvent, so the button, the menu item and the title bar all end example mode
    // the same way.
    close();
}

// The analysis comes last because it reads the expression back from the editor. The title also
// counts for inserting: PrepareInsertPopup chooses its default item by it.
void TForm1Exemples::ShowExample(const QString &title, const QString &label, const QString &text, bool more)
{
    TBItemSuivant->setVisible(more);
    setWindowTitle(title);
    Label1->setText(label);
    RichEditExpression->SetAllText(text, RichEditExpression->TypingFormat());
    RichEditExpression_OnKeyPress(Qt::Key_Return);
}

bool TForm1Exemples::eventFilter(QObject *watched, QEvent *event)
{
    // The menu opens on the release of whichever mouse button was pressed, and the event stops
    // here.
    if (watched == SpeedButtonInserer) {
        if (event->type() == QEvent::MouseButtonRelease) {
            TBToolbar1MouseUp();
            return true;
        }
        return false;
    }
    TEntryRichEdit *edit = nullptr;
    // The viewport is mapped to its editor, so the code below handles one editor whichever of the
    // two received the event.
    for (TEntryRichEdit *e : {RichEditExpression, Edit3})
        if (watched == e || watched == e->viewport())
            edit = e;
    if (!edit)
        return false;
    if (event->type() == QEvent::KeyPress && watched == edit) {
        auto *k = static_cast<QKeyEvent *>(event);
        // Enter evaluates the expression again. In the result editor it has no such role and goes
        // on to TextEditDropsKey like other keys.
        if (edit == RichEditExpression && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            RichEditExpression_OnKeyPress(k->key());
            return true;
        }
        // The return value decides whether the key stops here or reaches the editor.
        return TextEditDropsKey(*edit, k->key());
    }
    if (event->type() == QEvent::MouseButtonPress) {
        auto *m = static_cast<QMouseEvent *>(event);
        // Only for the editor that already has the focus, because Copier and Tout sélectionner act
        // on the focused one. A right click elsewhere is passed on and opens nothing here.
        if (m->button() == Qt::RightButton && QApplication::focusWidget() == edit) {
            Edition1->popup(m->globalPosition().toPoint());
            return true;
        }
    }
    return false;
}

void TForm1Exemples::showEvent(QShowEvent *event)
{
    // A width set with the splitter does not outlast hiding: each show starts again at 200 pixels.
    PanelRight->setFixedWidth(200);
    QMainWindow::showEvent(event);
}

void TForm1Exemples::closeEvent(QCloseEvent *event)
{
    TBItemSuivant->setVisible(false);
    // The first member in example mode leaves it (the commands pad never enters it).
    for (int kind : {int(pkStandard), int(pkElliptiques), int(pkEtendues), int(pkTableaux)}) {
        // The flag must be tested first, since cmdExemplesClick would enter example mode for a
        // member that is not in it. One call is enough: leaving clears the mode of every member,
        // resets the prompts of the graph windows and hides this window.
        TPadSwitches *m = PadMember(kind);
        if (m && m->ExampleMode) {
            cmdExemplesClick(kind);
            break;
        }
    }
    // The base class accepts the event last, after the members have left example mode.
    QMainWindow::closeEvent(event);
}

} // namespace jorvane
