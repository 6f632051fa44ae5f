/*
 * Runs the history window: records and typed text gather in one text edit that can be searched,
 * restyled, saved as code page 1252 text and printed. The constructor makes the edit and status
 * bar first, then the actions, then the menus and bars that reuse them. Text changes reach
 * RichEditHistoriqueChange, which refreshes the caret display, switches the search items and marks
 * the document modified; record insertion on behalf of a caller and font changes put that mark
 * back afterwards. The look lives in one shared record, HistoryFont: handlers change it, then
 * FontUpDateForOne applies it to the whole text.
 */
#include "calculator/windows/historywindow.h"

#include "calculator/startup/tdocmodified.h"
#include "calculator/main/tform1.h"
#include "common/text/cp1252.h"
#include "common/program/dialogs.h"
#include "common/files/fileaccess.h"
#include "common/text/numberformat.h"
#include "common/program/options.h"
#include "controls/entries/editfocuswatch.h"
#include "controls/entries/entryrichedit.h"
#include "controls/entries/richeditsearch.h"
#include "controls/widgets/storedtext.h"
#include "graph2d/window/tfgraphiques.h"
#include "platform/eventhook.h"
#include "platform/fontlist.h"
#include "platform/messagedialog.h"
#include "platform/richprint.h"
#include "settings/registrystore.h"
#include "settings/textoptions.h"
#include "values/numbertext.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextLayout>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace jorvane {

namespace {

QString historyMemoryText() { return QStringLiteral("Mémoire disponible insuffisante !"); }

QFont fontOf(const THistoryFont &h)
{
    QFont f;
    ApplyFontStyle(f, h.Name, h.Size, h.Style);
    return f;
}

// Style is a set of bits, 1 for bold and 2 for italic, so 3 gives bold italic. The size is in
// points.
QTextCharFormat formatOf(const QString &name, int style, const QColor &color, int size)
{
    QTextCharFormat f;
    f.setFontFamilies({name});
    f.setFontPointSize(size);
    f.setFontWeight(style & 1 ? QFont::Bold : QFont::Normal);
    f.setFontItalic(style & 2);
    f.setForeground(color);
    return f;
}

// The displayed line holding position pos of the document: its number from 0 over the whole
// text, its start in the document and its text.
struct DisplayLine {
    int Number = 0;
    int Start = 0;
    QString Text;
};

DisplayLine displayLineAt(const QTextDocument &doc, int pos)
{
    DisplayLine d;
    const QTextBlock b = doc.findBlock(pos);
    if (!b.isValid())
        return d;
    const int rel = pos - b.position();
    const int first = b.firstLineNumber();
    // A negative line number means the layout gives none; the paragraph number then stands in,
    // counting one line per paragraph.
    d.Number = first >= 0 ? first : b.blockNumber();
    d.Start = b.position();
    d.Text = b.text();
    const QTextLayout *l = b.layout();
    // A paragraph not yet laid out counts as a single line holding its whole text.
    if (!l || l->lineCount() == 0)
        return d;
    QTextLine line = l->lineForTextPosition(rel);
    // A position that no line claims is put on the last line, so that a column can still be
    // counted from a real line start.
    if (!line.isValid())
        line = l->lineAt(l->lineCount() - 1);
    d.Number += line.lineNumber();
    d.Start += line.textStart();
    d.Text = b.text().mid(line.textStart(), line.textLength());
    return d;
}

int displayLineCount(const QTextDocument &doc)
{
    const QTextBlock last = doc.lastBlock();
    const QTextLayout *l = last.layout();
    if (last.firstLineNumber() < 0 || !l)
        return doc.blockCount();
    // A last paragraph without laid-out lines still counts as one.
    return last.firstLineNumber() + std::max(1, l->lineCount());
}

// Creates an action owned by the window and adds it to the window itself, so that its key works
// even when the action stands in no menu or bar.
QAction *newAction(QWidget *owner, const char *name, const QString &caption,
                   const QKeySequence &shortcut = QKeySequence())
{
    auto *a = new QAction(caption, owner);
    a->setObjectName(QLatin1String(name));
    if (!shortcut.isEmpty())
        a->setShortcut(shortcut);
    owner->addAction(a);
    return a;
}

} // namespace

// The one record of the history's look, created at the first call and handed out by reference.
// Changing it alters nothing on screen until FontUpDateForOne is called with its values.
THistoryFont &HistoryFont()
{
    static THistoryFont font;
    return font;
}

// Writes the text as it is displayed: a paragraph wrapped over two lines gives two lines in the
// file, so the result depends on the width of the edit. Each line ends in CR LF, the last one too.
// An empty document gives no bytes at all, not a lone line end.
QByteArray HistoryFileBytes(const QTextEdit &edit)
{
    const QTextDocument &doc = *edit.document();
    QByteArray bytes;
    if (doc.isEmpty())
        return bytes;
    // Qt lays text out as it is needed; asking for the full size forces the rest. Without it,
    // paragraphs further down could have no lines yet and would be written unwrapped.
    doc.documentLayout()->documentSize(); // every block laid out
    const QString lineEnd = QStringLiteral("\r\n");
    QString text;
    auto add = [&](QString line) {
        // A line separator inside a paragraph already ends a displayed line, and the CR LF added
        // below takes its place in the file.
        line.remove(QChar::LineSeparator);
        text += line;
        text += lineEnd;
    };
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QTextLayout *l = b.layout();
        const QString t = b.text();
        // A paragraph with no lines in its layout is still written, whole and as one line, so that
        // no text is lost.
        if (!l || l->lineCount() == 0) {
            add(t);
            continue;
        }
        for (int i = 0; i < l->lineCount(); ++i) {
            const QTextLine line = l->lineAt(i);
            add(t.mid(line.textStart(), line.textLength()));
        }
    }
    return StringToCp1252(text);
}

// The order matters: the actions and bars need the edit and the status bar, the edit's handlers
// use SearchFind1 and the status label, and the starting states at the end spread through
// connections made while building.
TFHistorique::TFHistorique(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FHistorique"));
    setWindowTitle(QStringLiteral("Historique"));
    resize(420, 360);

    RichEditHistorique = new QTextEdit;
    RichEditHistorique->setObjectName(QStringLiteral("RichEditHistorique"));
    // Pasted or dropped text comes in without its own formatting, which keeps the history in a
    // single look.
    RichEditHistorique->setAcceptRichText(false);
    RichEditHistorique->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The edit shows no menu of its own; eventFilter takes the right button and opens the one made
    // from the standard bar.
    RichEditHistorique->setContextMenuPolicy(Qt::NoContextMenu);
    // Its lines go into documents and history files.
    KeepStoredText(RichEditHistorique);

    // The design font of the text.
    THistoryFont &h = HistoryFont();
    // The record outlives the window, so building a new window overwrites a font chosen in an
    // earlier one. Style 1 is bold.
    h.Name = QStringLiteral("Microsoft Sans Serif");
    h.Size = 8;
    h.Style = 1;
    h.Color = Qt::black;
    // The charset depends on the name and is looked up again wherever the name changes.
    h.Charset = SystemFontList().GetFontCharset(h.Name);
    RichEditHistorique->document()->setDefaultFont(fontOf(h));

    Panel2 = new QWidget;
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto *bottom = new QHBoxLayout(Panel2);
    bottom->setContentsMargins(0, 0, 2, 0);
    StatusBar = new QStatusBar(Panel2);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);
    StatusPanel0 = new QLabel(StatusBar);
    StatusPanel0->setFixedWidth(150);
    StatusPanel1 = new QLabel(StatusBar);
    StatusPanel1->setFixedWidth(50);
    StatusBar->addWidget(StatusPanel0);
    StatusBar->addWidget(StatusPanel1);
    cmdExit = new QPushButton(QStringLiteral("Fermer"), Panel2);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    cmdExit->setToolTip(QStringLiteral("Fermer cette fenêtre (Ctrl+Q)"));
    // Clicking the button does not take the keyboard focus away from the text.
    cmdExit->setFocusPolicy(Qt::NoFocus);
    // The stretch of 1 gives the spare width to the status bar and keeps the button at the right
    // edge.
    bottom->addWidget(StatusBar, 1);
    bottom->addWidget(cmdExit);
    connect(cmdExit, &QPushButton::clicked, this, &TFHistorique::cmdExitClick);

    auto *central = new QWidget(this);
    auto *v = new QVBoxLayout(central);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addWidget(RichEditHistorique, 1);
    v->addWidget(Panel2);
    setCentralWidget(central);

    // Must run before buildBars, which reads the captions, keys and enabled states of these
    // actions and connects to them.
    buildActions();
    buildBars();

    SearchFind1Dialog = new TModalFindDialog(this);
    SearchFind1Dialog->setObjectName(QStringLiteral("SearchFind1Dialog"));
    SearchFind1Dialog->setWindowTitle(QStringLiteral("Chercher"));
    SearchFind1Dialog->SetDown(true);
    SearchReplace1Dialog = new TModalFindDialog(this);
    SearchReplace1Dialog->setObjectName(QStringLiteral("SearchReplace1Dialog"));
    SearchReplace1Dialog->setWindowTitle(QStringLiteral("Remplacer"));
    // One handler serves both dialogs; the captured pointer tells it which of them asked.
    for (TModalFindDialog *d : {SearchFind1Dialog, SearchReplace1Dialog})
        connect(d, &TModalFindDialog::Find, this, [this, d] { SearchFind1FindDialogFind(d); });

    connect(RichEditHistorique, &QTextEdit::textChanged, this, &TFHistorique::RichEditHistoriqueChange);
    connect(RichEditHistorique, &QTextEdit::cursorPositionChanged, this, &TFHistorique::UpdateCursorPos);
    connect(RichEditHistorique, &QTextEdit::selectionChanged, this, &TFHistorique::UpdateCursorPos);
    // The edit and its viewport are both watched because keys arrive at the edit itself, while
    // mouse presses arrive at the viewport.
    for (QObject *o : std::initializer_list<QObject *>{RichEditHistorique, RichEditHistorique->viewport(),
                                                        StatusBar, Panel2})
        o->installEventFilter(this);

    const ConfOptions &o = options();
    // Comes after buildBars, once the bars to be arranged exist.
    if (o.BSAVETOOLBARCONF)
        LoadToolbarLayout(*this);
    if (!o.BMENUICONES)
        ChangeMenusDisplayMode(true);
    ComboBoxFontNamesInit(ComboBoxFontNames, h.Name);
    ComboBoxFontSizesInit(ComboBoxFontSizes, h.Size, h.Name);
    // setChecked emits toggled but not triggered, and the style handlers listen to triggered, so
    // showing the starting style does not apply it again.
    TBItemGras->setChecked(h.Style & 1);
    TBItemItalique->setChecked(h.Style & 2);
    // TBItemPrintClick reads these same margins; creating the window sets the four of them to
    // 1000.
    TPrintMargins &m = PageMargins();
    m.Left = m.Right = m.Top = m.Bottom = 1000;
    // Switching this off emits enabledChanged, which also switches off F3, the replace item,
    // \"select all\" and their menu entries. It therefore has to follow buildBars, where part of
    // those connections are made.
    SearchFind1->setEnabled(false);
    UpdateCursorPos();
}

// The body runs while the child widgets still exist, as Qt deletes them later in the base
// destructor. That lets the toolbar layout be read here.
TFHistorique::~TFHistorique()
{
    // The follower was given the edit to watch, so it goes first, while the edit is still alive.
    // Setting the pointer to null makes EditPaste1Execute do nothing from here on.
    delete PasteFollower_;
    PasteFollower_ = nullptr;
    EndLinksToWindow(this);
    if (options().BSAVETOOLBARCONF)
        SaveToolbarLayout(*this);
    // The shared pointer is cleared only when it still names this window, so that another window
    // registered in the meantime stays known.
    if (FHistoriqueRef() == this)
        FHistoriqueRef() = nullptr;
}

// Creates the window's actions with their keys. SearchFind1 is the master for whatever needs text:
// RichEditHistoriqueChange switches it alone, and the others follow through its enabledChanged
// signal.
void TFHistorique::buildActions()
{
    TBItemSave = newAction(this, "TBItemSave", QStringLiteral("&Enregistrer l'historique"),
                           QKeySequence(Qt::CTRL | Qt::Key_S));
    TBItemSaveUnder = newAction(this, "TBItemSaveUnder", QStringLiteral("Enregistrer l'historique &sous..."),
                                QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    TBItemPrint = newAction(this, "TBItemPrint", QStringLiteral("&Imprimer..."), QKeySequence(Qt::CTRL | Qt::Key_P));
    connect(TBItemSave, &QAction::triggered, this, &TFHistorique::TBItemSaveClick);
    connect(TBItemSaveUnder, &QAction::triggered, this, &TFHistorique::TBItemSaveUnderClick);
    connect(TBItemPrint, &QAction::triggered, this, &TFHistorique::TBItemPrintClick);

    EditPaste1 = newAction(this, "EditPaste1", QStringLiteral("C&oller"), QKeySequence(Qt::CTRL | Qt::Key_V));
    connect(EditPaste1, &QAction::triggered, this, &TFHistorique::EditPaste1Execute);
    SearchFind1 = newAction(this, "SearchFind1", QStringLiteral("C&hercher..."), QKeySequence(Qt::CTRL | Qt::Key_F));
    connect(SearchFind1, &QAction::triggered, this, [this] {
        // Opening the search sets the direction downwards again, whatever was left in the dialog
        // before.
        SearchFind1Dialog->SetDown(true);
        SearchFind1Dialog->show();
        SearchFind1Dialog->raise();
    });
    SearchFindNext1 = newAction(this, "SearchFindNext1", QStringLiteral("&Occurrence suivante"), QKeySequence(Qt::Key_F3));
    // Nothing to search again in an empty history: with no text searched yet the key would
    // open the search, itself not offered then. F3 follows the text, as the search does.
    connect(SearchFind1, &QAction::enabledChanged, SearchFindNext1, &QAction::setEnabled);
    // F3 repeats the last search without showing the dialog; while no text has been entered there,
    // it opens the search instead.
    connect(SearchFindNext1, &QAction::triggered, this, [this] {
        if (SearchFind1Dialog->FindText().isEmpty())
            SearchFind1->trigger();
        else
            SearchFind1FindDialogFind(SearchFind1Dialog);
    });
    SearchReplace1 = newAction(this, "SearchReplace1", QStringLiteral("&Remplacer"));
    // Its dialog only searches: offered with the text, as the search.
    connect(SearchFind1, &QAction::enabledChanged, SearchReplace1, &QAction::setEnabled);
    connect(SearchReplace1, &QAction::triggered, this, [this] {
        SearchReplace1Dialog->show();
        SearchReplace1Dialog->raise();
    });
    FontEdit1 = newAction(this, "FontEdit1", QStringLiteral("Séle&ctionner la police..."));
    // The dialog starts from the stored font. It returns a font without a colour, so the current
    // colour is passed along unchanged. Accepting and cancelling both end by applying the record
    // to the whole text.
    connect(FontEdit1, &QAction::triggered, this, [this] {
        QFontDialog dialog(FontEdit1BeforeExecute(), this);
        if (ExecSystemDialog(dialog) == QDialog::Accepted)
            FontEdit1Accept(dialog.selectedFont(), HistoryFont().Color);
        else
            FontEdit1Cancel();
    });
}

// Builds the menus and the two toolbars on top of the actions. Some entries are the action objects
// themselves and share text, key and state with them; others are separate actions that only
// trigger their target.
void TFHistorique::buildBars()
{
    QTextEdit *edit = RichEditHistorique;
    TBToolbarMainMenuFHistorique = menuBar();
    TBToolbarMainMenuFHistorique->setObjectName(QStringLiteral("TBToolbarMainMenuFHistorique"));
    TBToolbarMainMenuFHistorique->setWindowTitle(QStringLiteral("Menu historique"));

    // The calculator's page and printer set-up serve every print; they open over the history.
    auto calculator = [this](void (TForm1::*command)(QWidget &)) {
        // The calculator is looked up at the click, not when the menu is built; without one the
        // item does nothing.
        return [this, command] {
            if (TForm1 *c = Form1())
                (c->*command)(*this);
        };
    };
    QMenu *file = TBToolbarMainMenuFHistorique->addMenu(QStringLiteral("&Fichier"));
    file->setObjectName(QStringLiteral("TBSubmenuItemFichier"));
    file->addAction(TBItemSave);
    file->addAction(TBItemSaveUnder);
    file->addSeparator();
    QAction *page = file->addAction(QStringLiteral("&Configurer la page..."));
    page->setObjectName(QStringLiteral("TBItemConfigurePage"));
    connect(page, &QAction::triggered, this, calculator(&TForm1::ConfigurePageFrom));
    QAction *printer = file->addAction(QStringLiteral("Config&urer l'impression..."));
    printer->setObjectName(QStringLiteral("TBItemConfigurePrinter"));
    connect(printer, &QAction::triggered, this, calculator(&TForm1::ConfigurePrinterFrom));
    file->addAction(TBItemPrint);
    file->addSeparator();
    QAction *exit = newAction(this, "TBItemExitMenu", QStringLiteral("&Fermer"), QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(exit, &QAction::triggered, this, &TFHistorique::cmdExitClick);
    file->addAction(exit);
    QAction *quit = file->addAction(QStringLiteral("Tout &quitter"));
    quit->setObjectName(QStringLiteral("TBItemAllQuit"));
    quit->setVisible(false);
    quit->setEnabled(false);
    connect(quit, &QAction::triggered, this, [] {
        if (TForm1 *c = Form1())
            c->close();
    });

    QMenu *editMenu = TBToolbarMainMenuFHistorique->addMenu(QStringLiteral("&Edition"));
    editMenu->setObjectName(QStringLiteral("TBSubmenuItemEdition"));
    QAction *cut = newAction(this, "EditCut1", QStringLiteral("Co&uper"), QKeySequence(Qt::CTRL | Qt::Key_X));
    QAction *copy = newAction(this, "EditCopy1", QStringLiteral("&Copier"), QKeySequence(Qt::CTRL | Qt::Key_C));
    QAction *del = newAction(this, "EditDelete1", QStringLiteral("&Supprimer"), QKeySequence(Qt::Key_Delete));
    QAction *all = newAction(this, "EditSelectAll1", QStringLiteral("&Tout sélectionner"), QKeySequence(Qt::CTRL | Qt::Key_A));
    connect(cut, &QAction::triggered, edit, &QTextEdit::cut);
    connect(copy, &QAction::triggered, edit, &QTextEdit::copy);
    // textCursor() returns a copy, but removing its selection acts on the document, so the shown
    // text changes. Without a selection nothing is removed.
    connect(del, &QAction::triggered, edit, [edit] { edit->textCursor().removeSelectedText(); });
    connect(all, &QAction::triggered, edit, &QTextEdit::selectAll);
    // There is no selection at the start; from then on copyAvailable switches the three as a
    // selection appears or goes.
    for (QAction *a : {cut, copy, del})
        a->setEnabled(false);
    // An empty history has nothing to select.
    connect(SearchFind1, &QAction::enabledChanged, all, &QAction::setEnabled);
    connect(edit, &QTextEdit::copyAvailable, this, [cut, copy, del](bool yes) {
        for (QAction *a : {cut, copy, del})
            a->setEnabled(yes);
    });
    // "C&oller" is offered with text on the clipboard while the user is in the history, as the
    // calculator's.
    PasteFollower_ = new TEntryEditItemsFollower(this, {edit}, {.Paste = EditPaste1});
    editMenu->addActions({cut, copy, EditPaste1, del});
    editMenu->addSeparator();
    editMenu->addAction(all);
    editMenu->addSeparator();
    // The menu's items run the window's actions, whose keys they show (the keys stay the
    // actions' own: one key on two actions of a window would reach neither).
    auto menuCopy = [editMenu](QAction *action, const char *name) {
        // Qt draws the part after the tab in the shortcut column, for instance \"C&hercher...\"
        // followed by Ctrl+F, without registering that key a second time.
        QAction *a = editMenu->addAction(action->text() + QLatin1Char('\t')
                                         + action->shortcut().toString(QKeySequence::NativeText));
        a->setObjectName(QLatin1String(name));
        // The state is copied once here, and the connection below carries later changes over.
        a->setEnabled(action->isEnabled());
        connect(a, &QAction::triggered, action, &QAction::trigger);
        connect(action, &QAction::enabledChanged, a, &QAction::setEnabled);
        return a;
    };
    menuCopy(SearchFind1, "Chercher1");
    menuCopy(SearchFindNext1, "TBItem2");
    // This one has no key to show, so the caption is used without a tab part.
    QAction *replace = editMenu->addAction(SearchReplace1->text());
    replace->setObjectName(QStringLiteral("Remplacer1"));
    replace->setEnabled(SearchReplace1->isEnabled());
    connect(replace, &QAction::triggered, SearchReplace1, &QAction::trigger);
    connect(SearchReplace1, &QAction::enabledChanged, replace, &QAction::setEnabled);

    QMenu *view = TBToolbarMainMenuFHistorique->addMenu(QStringLiteral("&Affichage"));
    view->setObjectName(QStringLiteral("TBSubmenuItemAffichage"));
    QAction *font = view->addAction(FontEdit1->text());
    font->setObjectName(QStringLiteral("TBItem1"));
    connect(font, &QAction::triggered, FontEdit1, &QAction::trigger);
    view->addSeparator();

    TBToolbarStandard = addToolBar(QStringLiteral("Outils historique"));
    TBToolbarStandard->setObjectName(QStringLiteral("TBToolbarStandard"));
    // Makes a toolbar button with its own object name that passes a click on to an existing
    // action.
    auto tool = [this](const char *name, const QString &caption, QAction *target) {
        QAction *a = TBToolbarStandard->addAction(caption);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, target, &QAction::trigger);
        return a;
    };
    tool("TBItemSaveToolBar", TBItemSave->text(), TBItemSave);
    TBToolbarStandard->addSeparator();
    tool("TBItemConfigurePageToolBar", page->text(), page);
    tool("TBItemPrintToolBar", TBItemPrint->text(), TBItemPrint);
    TBToolbarStandard->addSeparator();
    TBToolbarStandard->addActions({cut, copy, EditPaste1});
    TBToolbarStandard->addSeparator();
    TBToolbarStandard->addAction(SearchFind1);

    TBToolbarFont = addToolBar(QStringLiteral("Police"));
    TBToolbarFont->setObjectName(QStringLiteral("TBToolbarFont"));
    ComboBoxFontNames = new QComboBox(TBToolbarFont);
    ComboBoxFontNames->setObjectName(QStringLiteral("ComboBoxFontNames"));
    ComboBoxFontNames->setMinimumContentsLength(16);
    ComboBoxFontSizes = new QComboBox(TBToolbarFont);
    ComboBoxFontSizes->setObjectName(QStringLiteral("ComboBoxFontSizes"));
    ComboBoxFontSizes->setEditable(true);
    // A size typed by hand is not added to the list of sizes.
    ComboBoxFontSizes->setInsertPolicy(QComboBox::NoInsert);
    ComboBoxFontSizes->setMinimumContentsLength(3);
    // Only digits are taken (Enter and Backspace pass as editing keys).
    ComboBoxFontSizes->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]*")), ComboBoxFontSizes));
    TBToolbarFont->addWidget(ComboBoxFontNames);
    TBToolbarFont->addWidget(ComboBoxFontSizes);
    TBItemGras = TBToolbarFont->addAction(QStringLiteral("G"));
    TBItemGras->setObjectName(QStringLiteral("TBItemGras"));
    TBItemGras->setToolTip(QStringLiteral("Texte en gras"));
    TBItemGras->setCheckable(true);
    TBItemItalique = TBToolbarFont->addAction(QStringLiteral("I"));
    TBItemItalique->setObjectName(QStringLiteral("TBItemItalique"));
    TBItemItalique->setToolTip(QStringLiteral("Texte italique"));
    TBItemItalique->setCheckable(true);
    // textActivated is emitted for a choice by the user only, so filling the list or setting its
    // index from code does not restyle the text.
    connect(ComboBoxFontNames, &QComboBox::textActivated, this, &TFHistorique::ComboBoxFontNamesChange);
    // A typed size takes effect on Enter; a size picked from the list arrives through
    // textActivated below.
    connect(ComboBoxFontSizes->lineEdit(), &QLineEdit::returnPressed, this,
            [this] { ComboBoxFontSizesChange(ComboBoxFontSizes->currentText()); });
    connect(ComboBoxFontSizes, &QComboBox::textActivated, this, &TFHistorique::ComboBoxFontSizesChange);
    // Sets or clears one style bit according to the button, whose checked state has already
    // changed when triggered arrives. From style 1, switching italic on gives 1 | 2 = 3; switching
    // bold off then gives 3 & ~1 = 2.
    auto styleToggle = [this](QAction *item, int bit) {
        THistoryFont &h = HistoryFont();
        h.Style = item->isChecked() ? (h.Style | bit) : (h.Style & ~bit);
        FontUpDateForOne(RichEditHistorique, h.Name, h.Style, h.Charset, h.Color, h.Size);
    };
    // The lambda keeps its own copy of styleToggle, since the local one is gone once buildBars
    // returns.
    connect(TBItemGras, &QAction::triggered, this, [=, this] { styleToggle(TBItemGras, 1); });
    connect(TBItemItalique, &QAction::triggered, this, [=, this] { styleToggle(TBItemItalique, 2); });

    // Makes a view item that shows or hides one bar. The tick is set before the connection is
    // made, so building the menu does not touch the bar's visibility.
    auto toggle = [view](const char *name, const QString &caption, QWidget *target) {
        QAction *a = view->addAction(caption);
        a->setObjectName(QLatin1String(name));
        a->setCheckable(true);
        a->setChecked(true);
        connect(a, &QAction::toggled, target, &QWidget::setVisible);
    };
    toggle("TBVisibilityToggleItem2", QStringLiteral("Barre d'outil &standard"), TBToolbarStandard);
    toggle("TBVisibilityToggleItem1", QStringLiteral("Barre d'outils &police"), TBToolbarFont);
    toggle("TBVisibilityToggleItemStatusBar", QStringLiteral("Barre d'&état"), StatusBar);
}

// The shared pointer to the history window, null at first. The constructor does not set it:
// whoever creates the window stores it through this reference, and the destructor clears it.
TFHistorique *&FHistoriqueRef()
{
    static TFHistorique *window = nullptr;
    return window;
}

// ---------------------------------------------------------------- records and caret

void TFHistorique::RichEditHistoriqueAddString(const QString &text)
{
    // Nothing is inserted between records: a text that should start on its own line has to bring
    // the break with it.
    const THistoryFont &h = HistoryFont();
    QTextCursor c(RichEditHistorique->document());
    c.movePosition(QTextCursor::End);
    // Moving the caret to the end first drops any selection the user had, before the new text is
    // added behind it.
    RichEditHistorique->setTextCursor(c);
    QString t = text;
    // The pair is reduced to one CR before the single characters are replaced; otherwise
    // \"a\\r\\nb\" would give an empty paragraph between a and b.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    t.replace(QLatin1Char('\r'), QChar::ParagraphSeparator);
    t.replace(QLatin1Char('\n'), QChar::ParagraphSeparator);
    // The record's format is passed explicitly, so the new text does not take over the format of
    // the text before it.
    c.insertText(t, formatOf(h.Name, h.Style, h.Color, h.Size));
    RichEditHistorique->setTextCursor(c);
}

// Each insertion fires textChanged, whose handler may mark the document modified. The mark is read
// before the loop and put back after it, so a document already modified stays so.
void TFHistorique::AddRecordsKeepingModified(const QStringList &records)
{
    const bool modified = DocModified().Modified;
    for (const QString &r : records)
        RichEditHistoriqueAddString(r);
    DocModified().SetModified(modified);
}

// The line number, from 0, of the selection's end. That is not always the moving caret: when a
// selection is extended upwards its end stays where it was, which eventFilter relies on to
// recognise that case.
int TFHistorique::caretLine() const
{
    const QTextCursor c = RichEditHistorique->textCursor();
    return displayLineAt(*RichEditHistorique->document(), c.selectionEnd()).Number;
}

void TFHistorique::UpdateCursorPos()
{
    // The caret is the end of the selection.
    const QTextCursor c = RichEditHistorique->textCursor();
    const DisplayLine d = displayLineAt(*RichEditHistorique->document(), c.selectionEnd());
    const int line = d.Number + 1 - (extendedUp_ ? 1 : 0);
    const int column = c.selectionEnd() - d.Start + 1;
    StatusPanel0->setText(QStringLiteral("Ligne ") + FormatInteger(line).rightJustified(3)
                          + QStringLiteral("  Colonne ") + FormatInteger(column).rightJustified(3));
}

void TFHistorique::RichEditHistoriqueChange()
{
    // Runs after every change of the text, typed or made by code. Switching SearchFind1 also
    // switches the items that follow it.
    UpdateCursorPos();
    SearchFind1->setEnabled(!RichEditHistorique->document()->isEmpty());
    // Text put in while a document is being loaded does not count as a change.
    if (!busyState().DocumentLoading)
        DocModified().SetModified(true);
}

// Handles keys before the edit does, and right clicks on the text and the bottom strip. Returning
// true swallows the event. For the Up key, press and release work as a pair: the press notes the
// line before the edit moves, and the release compares it with the line afterwards.
bool TFHistorique::eventFilter(QObject *watched, QEvent *event)
{
    QTextEdit *edit = RichEditHistorique;
    if (watched == edit && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        int key = k->key();
        // Only these five keys are put before FilterEditKey; other keys go straight on to the
        // edit.
        if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left
            || key == Qt::Key_Right || key == Qt::Key_Backspace) {
            const QTextDocument &doc = *edit->document();
            const int pos = edit->textCursor().position();
            const DisplayLine d = displayLineAt(doc, pos);
            TEditKeyState s;
            s.IsRichEdit = true;
            s.CaretLine = d.Number;
            s.CaretColumn = pos - d.Start;
            // The list has the right number of lines, but only the caret's line is filled in
            // below. An empty document gives an empty list, hence the size check before the text
            // is stored.
            s.Lines = QStringList(doc.isEmpty() ? 0 : displayLineCount(doc));
            if (d.Number < s.Lines.size())
                s.Lines[d.Number] = d.Text;
            s.CaretPosition = pos;
            // Qt counts the closing paragraph separator as a character, so an empty document has a
            // count of 1 and a text length of 0.
            s.TextLength = doc.characterCount() - 1;
            // A result of 0 drops the key. Another value has no effect on what the edit receives,
            // as the original event is passed on; it only decides whether Up is followed below.
            key = FilterEditKey(s, key);
        }
        // A new key press ends the upward state, so the status bar goes back to the plain line
        // number.
        upPressed_ = extendedUp_ = false;
        // Tested after the filter, so an Up that was dropped is not followed.
        if (key == Qt::Key_Up) {
            upPressed_ = true;
            upLine_ = caretLine();
        }
        if (key == 0) {
            UpdateCursorPos();
            return true;
        }
        return false;
    }
    if (watched == edit && event->type() == QEvent::KeyRelease) {
        auto *k = static_cast<QKeyEvent *>(event);
        // If the selection's end is still on the same line, Up did not move it, as when Shift+Up
        // extends a selection upwards. Example: the end stays on line number 6, and the status bar
        // shows 6 instead of 7.
        if (k->key() == Qt::Key_Up && upPressed_ && caretLine() == upLine_)
            extendedUp_ = true;
        UpdateCursorPos();
        return false;
    }
    if (event->type() == QEvent::MouseButtonPress
        && (watched == edit->viewport() || watched == StatusBar || watched == Panel2)) {
        auto *m = static_cast<QMouseEvent *>(event);
        // A click in the text ends the upward state. The edit has not handled the press yet; if it
        // moves the caret, cursorPositionChanged refreshes the display again.
        if (watched == edit->viewport()) {
            extendedUp_ = false;
            UpdateCursorPos();
        }
        // Swallowing the press keeps the edit from acting on it, so the selection that the menu's
        // commands work on stays as it is.
        if (m->button() == Qt::RightButton) {
            showStandardMenu(m->globalPosition().toPoint());
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// The menu is filled with the standard bar's own actions, separators included, so it offers the
// same commands in the same states.
void TFHistorique::showStandardMenu(const QPoint &globalPos)
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("StandardPopup"));
    // popup() returns at once, so the menu cannot be deleted here; it deletes itself when it
    // closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addActions(TBToolbarStandard->actions());
    menu->popup(globalPos);
}

void TFHistorique::closeEvent(QCloseEvent *event)
{
    // The window only hides (the items that open it follow it and lose their ticks).
    event->accept();
}

void TFHistorique::cmdExitClick()
{
    // With a calculator present, closing goes through its own command for this window; otherwise
    // the window closes itself.
    if (TForm1 *c = Form1())
        c->cmdFHistoriqueClick();
    else
        close();
}

// Pastes plain text at the caret, replacing any selection. It needs three things: a follower, this
// edit as its current target, and text on the clipboard. If one is missing, nothing happens.
void TFHistorique::EditPaste1Execute()
{
    if (!PasteFollower_ || PasteFollower_->Target() != RichEditHistorique || !ClipboardHoldsEntryText())
        return;
    RichEditHistorique->textCursor().insertText(QApplication::clipboard()->text());
}

// ---------------------------------------------------------------- saving and printing

bool TFHistorique::EnregistrerHistorique(const QString &fileName)
{
    // A failed write is reported and leaves the remembered file name as it was, so the next plain
    // save does not aim at the file that could not be written.
    if (!SaveBytesToFile(fileName, HistoryFileBytes(*RichEditHistorique))) {
        ShowPlainMessage(CannotWriteFileText(fileName), QStringLiteral("Enregistrement impossible!"));
        return false;
    }
    directories().lastUsedFile(FileKind::Histories) = fileName;
    return true;
}

// Saves to the last history file without asking; the file dialog opens only when no such file is
// remembered.
void TFHistorique::TBItemSaveClick()
{
    const QString last = directories().lastUsedFile(FileKind::Histories);
    if (!last.isEmpty())
        EnregistrerHistorique(last);
    else
        TBItemSaveUnderClick();
}

void TFHistorique::TBItemSaveUnderClick()
{
    try {
        DirectoriesState &d = directories();
        QFileDialog dialog(this, QStringLiteral("Enregistrement de l'historique sous..."));
        dialog.setNameFilter(QStringLiteral("Fichier texte (*.txt)"));
        dialog.setDefaultSuffix(QStringLiteral("txt"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setSizeGripEnabled(true);
        // The remembered folder only until a file of any kind was opened or saved in this run.
        const QString folder = d.folder(FileKind::Histories);
        if (d.NoFileUsedYet() && !folder.isEmpty() && QFileInfo(folder).isDir())
            dialog.setDirectory(folder);
        const QString last = d.lastUsedFile(FileKind::Histories);
        dialog.selectFile(last.isEmpty() ? QStringLiteral("Historique.txt") : last);
        if (ExecSystemDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return;
        QString name = dialog.selectedFiles().front();
        const QFileInfo info(name);
        // A name consisting of the extension alone counts as no name, and nothing is saved.
        if (name.isEmpty() || info.fileName().compare(QStringLiteral(".txt"), Qt::CaseInsensitive) == 0)
            return;
        // \"notes\" becomes \"notes.txt\", while \"notes.v2\" already has a suffix and is kept as
        // it is.
        if (info.suffix().isEmpty() && !info.fileName().isEmpty())
            name += QStringLiteral(".txt"); // the dialog's default extension
        EnregistrerHistorique(name);
    } catch (const std::exception &) {
        // Any standard exception from the dialog or the saving ends in this one message instead of
        // leaving the handler.
        ShowMessageReset(historyMemoryText());
    }
}

void TFHistorique::TBItemPrintClick()
{
    try {
        QPrinter &printer = CurrentPrinter();
        QPrintDialog dialog(&printer, this);
        const QTextCursor c = RichEditHistorique->textCursor();
        // The dialog offers to print the selection only when there is one.
        dialog.setOptions(c.hasSelection() ? QAbstractPrintDialog::PrintDialogOptions(QAbstractPrintDialog::PrintSelection)
                                           : QAbstractPrintDialog::PrintDialogOptions());
        if (ExecSystemDialog(dialog) != QDialog::Accepted)
            return;
        const QTextDocument &doc = *RichEditHistorique->document();
        // Both conditions are needed: the user must have chosen the selection, and there must be
        // one. Otherwise the whole text is printed.
        const bool selection = c.hasSelection() && printer.printRange() == QPrinter::Selection;
        // This text is shown if printing fails without PrintRichEditRange putting another reason
        // in its place.
        QString why = QStringLiteral("Impression impossible");
        // The range is a start and a length: a selection from 12 to 30 gives 12 and 18. For the
        // whole text, the closing paragraph separator is left out of the length.
        const bool printed =
            selection ? PrintRichEditRange(doc, c.selectionStart(), c.selectionEnd() - c.selectionStart(),
                                           printer, PageMargins(), &why)
                      : PrintRichEditRange(doc, 0, doc.characterCount() - 1, printer, PageMargins(), &why);
        if (!printed)
            ShowMessageReset(why);
    } catch (const std::exception &) {
        ShowMessageReset(historyMemoryText());
    }
}

// ---------------------------------------------------------------- search

void TFHistorique::SearchFind1FindDialogFind(TModalFindDialog *dialog)
{
    // Reached from the Find button of both dialogs and from F3. When the search returns false, the
    // search dialog is closed.
    if (!dialog)
        return;
    // Case and whole word come from the find dialog, the text and direction from the asker.
    if (!SearchRichEditFind(*RichEditHistorique, *dialog, palette().color(QPalette::Window),
                            SearchFind1Dialog))
        SearchFind1Dialog->close();
}

// ---------------------------------------------------------------- font

void TFHistorique::FontUpDateForOne(QTextEdit *edit, const QString &name, int style, int,
                                    const QColor &color, int size)
{
    // The charset parameter has no name because the formatting here does not use it. A null edit
    // is ignored.
    if (!edit)
        return;
    // A new look is not a change of the text: the document's modified mark is kept.
    const bool modified = DocModified().Modified;
    const QTextCharFormat f = formatOf(name, style, color, size);
    QTextCursor all(edit->document());
    all.select(QTextCursor::Document);
    // Merging changes the font, weight, slant and colour of the existing text and keeps its other
    // properties.
    all.mergeCharFormat(f);
    // Text typed next takes this format, which matters most in an empty history, where the merge
    // above has nothing to change.
    edit->mergeCurrentCharFormat(f);
    QFont font;
    ApplyFontStyle(font, name, size, style);
    edit->document()->setDefaultFont(font);
    // Formatting also fires textChanged, which may have set the mark, so it is put back last,
    // after the final change.
    DocModified().SetModified(modified);
}

// Brings the font controls in line with the record. The signals of both lists are blocked so that
// showing the values does not start a new font change.
void TFHistorique::syncFontControls()
{
    const THistoryFont &h = HistoryFont();
    const QSignalBlocker b1(ComboBoxFontNames), b2(ComboBoxFontSizes);
    ComboBoxFontSizes->setEditText(FormatInteger(h.Size));
    const int i = ComboBoxFontNames->findText(h.Name);
    // A font missing from the list leaves the list's choice as it is; the record still holds the
    // real name.
    if (i >= 0)
        ComboBoxFontNames->setCurrentIndex(i);
    TBItemGras->setChecked(h.Style & 1);
    TBItemItalique->setChecked(h.Style & 2);
}

// Stores the name with its charset, then restyles the whole text, keeping size, style and colour.
void TFHistorique::ComboBoxFontNamesChange(const QString &name)
{
    THistoryFont &h = HistoryFont();
    h.Name = name;
    h.Charset = SystemFontList().GetFontCharset(name);
    FontUpDateForOne(RichEditHistorique, h.Name, h.Style, h.Charset, h.Color, h.Size);
}

void TFHistorique::ComboBoxFontSizesChange(const QString &text)
{
    THistoryFont &h = HistoryFont();
    // The text is read into a copy, so a refused entry leaves the stored size untouched.
    int size = h.Size;
    // Sizes beyond the range keep the current one, shown again.
    if (!ApplyFontSizeText(text, size) || size < HistoryFontSizeMin || size > HistoryFontSizeMax) {
        const QSignalBlocker block(ComboBoxFontSizes);
        ComboBoxFontSizes->setEditText(FormatInteger(h.Size));
        return;
    }
    h.Size = size;
    FontUpDateForOne(RichEditHistorique, h.Name, h.Style, h.Charset, h.Color, h.Size);
}

QFont TFHistorique::FontEdit1BeforeExecute() const
{
    return fontOf(HistoryFont());
}

// Takes the dialog's font into the record, applies it and then refreshes the controls, which read
// the record and so must come last.
void TFHistorique::FontEdit1Accept(const QFont &font, const QColor &color)
{
    THistoryFont &h = HistoryFont();
    h.Name = font.family();
    h.Charset = SystemFontList().GetFontCharset(h.Name);
    // Qt gives -1 for a font sized in pixels; the current size is then kept. Unlike a typed size,
    // one outside the range is moved to the nearest limit instead of being refused.
    if (font.pointSize() > 0)
        h.Size = std::clamp(font.pointSize(), HistoryFontSizeMin, HistoryFontSizeMax);
    // Bold and italic together give 1 | 2 = 3. Other attributes of the chosen font, such as
    // underline, are not kept.
    h.Style = (font.bold() ? 1 : 0) | (font.italic() ? 2 : 0);
    h.Color = color;
    FontUpDateForOne(RichEditHistorique, h.Name, h.Style, h.Charset, h.Color, h.Size);
    syncFontControls();
}

// The record was not touched by the dialog, so applying it again gives the text and the controls
// the look they had before.
void TFHistorique::FontEdit1Cancel()
{
    const THistoryFont &h = HistoryFont();
    FontUpDateForOne(RichEditHistorique, h.Name, h.Style, h.Charset, h.Color, h.Size);
    syncFontControls();
}

} // namespace jorvane
