// The function editor of the 2D windows: its keys, the recall of the window's valid entries,
// the erasing of the current entry, the analyse and draw commands, and operator buttons
// dropped on it.
#include "graph2d/window/functioneditor2d.h"

#include <algorithm>

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>
#include <QToolTip>

#include "catalogue/entrydrops.h"
#include "catalogue/operatorpads.h"
#include "common/program/dialogs.h"
#include "controls/entries/entryrichedit.h"
#include "graph2d/window/tfgraphiques.h"
#include "controls/entries/entryview.h"
#include "graphwidgets/entries/entryrecall.h"
#include "language/compiled/cfcomposite.h"
#include "language/compiled/cfcompositehost.h"
#include "language/entry/opnametext.h"
#include "platform/eventhook.h"
#include "settings/textoptions.h"

namespace jorvane {

// Takes function r out of the list, the index table and the sample caches together, since all
// three are addressed by position. Removing r = 1 of three functions makes the former number 2 the
// new number 1 everywhere. An index outside 0 .. count - 1 changes nothing.
void RemoveDrawnFunction(TGraph2DCore &core, int r)
{
    TGraphFunctionList &l = core.Functions;
    if (r < 0 || r >= l.FunctionCount())
        return;
    l.Functions.erase(l.Functions.begin() + r);
    l.DropFunctionIndex(r);
    RemoveSampleCacheEntry(core.Plot, r);
}

QString Graph2DBaseCaption(bool clone)
{
    return clone ? QStringLiteral("Clône graphique 2D") : QStringLiteral("Graphique 2D");
}

// ---------------------------------------------------------------- controls

void TFGraphiques::buildEditorControls()
{
    QWidget *panel = RichEditFonction->parentWidget();
    // Null when the panel has another kind of layout; the buttons are then still created, but the
    // column is not inserted.
    auto *row = qobject_cast<QHBoxLayout *>(panel->layout());
    auto button = [panel](const char *name, const QString &caption, const QString &hint) {
        auto *b = new QPushButton(caption, panel);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(hint);
        // A click must not take the keyboard focus away from the editor.
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    haut = button("haut", QStringLiteral("▲"), QStringLiteral("Entrée valide précédente"));
    bas = button("bas", QStringLiteral("▼"), QStringLiteral("Entrée valide suivante"));
    cmdGraph = button("cmdGraph", QStringLiteral("tracer"), QStringLiteral("tracer"));
    cmdRaz = button("cmdRaz", QStringLiteral("effacer"),
                    QStringLiteral("Effacer le graphique et le texte saisi en cours"));
    SpeedButtonOpenRichEditView = button("SpeedButtonOpenRichEditView", QStringLiteral("…"),
                                         QStringLiteral("afficher/ne pas afficher toutes les entrées"));
    ButtonOk->setToolTip(QStringLiteral("Analyser le texte saisi et tracer la fonction correspondante"));
    effacerentrees->setToolTip(QStringLiteral("Effacer les entrées"));
    cmdRichEditFonctionRaz->setToolTip(QStringLiteral("Effacer le texte saisi  en cours"));
    // The recall buttons and the view button in a narrow column beside the editor; the draw
    // and erase buttons in the tool bar, so that the editor row keeps its width.
    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (QPushButton *b : {haut, bas, SpeedButtonOpenRichEditView}) {
        // Three buttons of 16 pixels without spacing make a column 48 pixels high.
        b->setFixedSize(22, 16);
        column->addWidget(b);
    }
    // Places the column just after the editor. If the editor were not directly in this row,
    // indexOf would give -1 and the column would go to position 0.
    if (row)
        row->insertLayout(row->indexOf(RichEditFonction) + 1, column);
    // The bar is looked up by object name. Adding the buttons to it moves them out of the editor's
    // panel, which was their first parent.
    if (auto *bar = findChild<QToolBar *>(QStringLiteral("TBToolbarGraphique"))) {
        bar->addWidget(cmdGraph);
        bar->addWidget(cmdRaz);
    }
    StatusBarRichEditFonction[0]->setToolTip(QStringLiteral("n° entrée en cours"));
    StatusBarRichEditFonction[1]->setToolTip(QStringLiteral("Position du curseur"));
    StatusBarRichEditFonction[2]->setToolTip(QStringLiteral("Status de l'entrée en cours"));

    QMenu *edit = menuBar()->addMenu(QStringLiteral("&Edition"));
    edit->setObjectName(QStringLiteral("TBSubMenuItemEdition"));
    TBSubMenuItemEdition = edit;
    // Creates a named action in a menu and hands its ownership to the window, so it does not
    // depend on the menu's lifetime.
    auto item = [this](QMenu *menu, const char *name, const QString &caption) {
        QAction *a = menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        a->setParent(this);
        return a;
    };
    TBItemCmdExe = item(edit, "TBItemCmdExe", QStringLiteral("&Analyser le texte saisi"));
    TBItemCmdRaz = item(edit, "TBItemCmdRaz", QStringLiteral("&Effacer le texte saisi"));
    TBItem16 = item(edit, "TBItem16", QStringLiteral("&Tracer le graphique"));
    TBItemOpenRichEditView = item(edit, "TBItemOpenRichEditView", QStringLiteral("&Toutes les entrées"));
    // "&Fichier" takes it after the graph's printout, with Ctrl+P.
    TBItemPrintEntries = new QAction(QStringLiteral("&Imprimer les entrées..."), this);
    TBItemPrintEntries->setObjectName(QStringLiteral("TBItemPrintEntries"));
    // Only this action gets the key. Giving it to the tool bar's twin as well would make the
    // shortcut ambiguous for Qt, and neither would trigger normally.
    TBItemPrintEntries->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    // One submenu: "E&ntrées" in "&Edition", and the list the erase button drops.
    TBSubmenuItemEffacerEntrees = new QMenu(QStringLiteral("E&ntrées"), this);
    TBSubmenuItemEffacerEntrees->setObjectName(QStringLiteral("TBSubmenuItemEffacerEntrees"));
    TBItemEffacerEntreeCours = item(TBSubmenuItemEffacerEntrees, "TBItemEffacerEntreeCours",
                                    QStringLiteral("effacer l'entrée courante"));
    TBItemEffacerEntreesToutes = item(TBSubmenuItemEffacerEntrees, "TBItemEffacerEntreesToutes",
                                      QStringLiteral("effacer toutes les entrées"));
    // Adding a menu this way leaves its ownership with the window, so effacerentrees can open the
    // same object further down.
    edit->addMenu(TBSubmenuItemEffacerEntrees);
    edit->addSeparator();
    TBItemCopierLeGraphique = item(edit, "TBItemCopierLeGraphique", QStringLiteral("Copier le &graphique"));
    TBItemCopierLeGraphiqueToolBar = new QAction(QStringLiteral("Copier le graphique"), this);
    TBItemCopierLeGraphiqueToolBar->setObjectName(QStringLiteral("TBItemCopierLeGraphiqueToolBar"));
    for (QAction *a : {TBItemCopierLeGraphique, TBItemCopierLeGraphiqueToolBar})
        connect(a, &QAction::triggered, this, [this] { CopierLeGraphiqueClick(); });
    TBItemSuivant = new QAction(QStringLiteral("I&llustration suivante"), this);
    TBItemSuivant->setObjectName(QStringLiteral("TBItemSuivant"));
    TBItemPrintEntriesToolBar = new QAction(QStringLiteral("&Imprimer les entrées..."), this);
    TBItemPrintEntriesToolBar->setObjectName(QStringLiteral("TBItemPrintEntriesToolBar"));
    // The tool bar's twin of the entries' printout sits in the drop-down of "imprimer".
    if (auto *bar = findChild<QToolBar *>(QStringLiteral("TBToolbarGraphique"))) {
        bar->addAction(TBItemSuivant);
        bar->addAction(TBItemCopierLeGraphiqueToolBar);
    }
    // Stays hidden until showIllustration meets an operator with more than one example.
    TBItemSuivant->setVisible(false);
    // Nothing to recall, erase, print or view before the first entry.
    for (QWidget *w : {static_cast<QWidget *>(haut), static_cast<QWidget *>(bas),
                       static_cast<QWidget *>(effacerentrees),
                       static_cast<QWidget *>(SpeedButtonOpenRichEditView)})
        w->setEnabled(false);
    // EntryCommandsAfterStore and EntryAppended enable the print and view items later; the item
    // for the current entry follows the recall buttons, as it needs a stored entry on display.
    for (QAction *a : {TBItemEffacerEntreeCours, TBItemPrintEntries, TBItemPrintEntriesToolBar,
                       TBItemOpenRichEditView})
        a->setEnabled(false);

    // The button goes through cmdExe_Click, not straight to ButtonOk_Click, so that it passes the
    // same EntryReady and busy checks as the Enter key.
    connect(ButtonOk, &QPushButton::clicked, this, [this] { cmdExe_Click(); });
    connect(TBItemCmdExe, &QAction::triggered, this, [this] { cmdExe_Click(); });
    connect(cmdRichEditFonctionRaz, &QPushButton::clicked, this, [this] { cmdRichEditFonctionRaz_Click(); });
    connect(TBItemCmdRaz, &QAction::triggered, this, [this] { cmdRichEditFonctionRaz_Click(); });
    // cmd_Raz chooses its action from the sender: cmdRaz erases, whereas cmdGraph and TBItem16
    // match no erase kind and therefore draw.
    connect(cmdGraph, &QPushButton::clicked, this, [this] { cmd_Raz(cmdGraph); });
    connect(cmdRaz, &QPushButton::clicked, this, [this] { cmd_Raz(cmdRaz); });
    connect(TBItem16, &QAction::triggered, this, [this] { cmd_Raz(TBItem16); });
    connect(haut, &QPushButton::clicked, this, [this] { hautClick(); });
    connect(bas, &QPushButton::clicked, this, [this] { basClick(); });
    connect(TBItemEffacerEntreeCours, &QAction::triggered, this, [this] { TBItemEffacerEntreeCoursClick(); });
    connect(TBItemEffacerEntreesToutes, &QAction::triggered, this, [this] { TBItemEffacerEntreesToutesClick(); });
    // Opens the shared submenu at the button's lower left corner, converted to screen coordinates
    // as popup expects.
    connect(effacerentrees, &QPushButton::clicked, this, [this] {
        TBSubmenuItemEffacerEntrees->popup(effacerentrees->mapToGlobal(effacerentrees->rect().bottomLeft()));
    });
    connect(TBItemSuivant, &QAction::triggered, this, [this] { TBItemSuivantClick(); });
    for (QAction *a : {TBItemPrintEntries, TBItemPrintEntriesToolBar})
        connect(a, &QAction::triggered, this, [this] { PrintEntriesClick(); });
    InstallEntryDropFilter(RichEditFonction, [this](QPushButton *b, QWidget *target) { Button1EndDrag(b, target); });
    // These calls come last because they connect controls made above: BuildEntryViewPanels, for
    // one, uses SpeedButtonOpenRichEditView and TBItemOpenRichEditView.
    buildEditorMenu();
    BuildEntryViewPanels();
    InitTypingAids();
}

// ---------------------------------------------------------------- keys

QStringList *TFGraphiques::EntryTexts() const
{
    // The list belongs to the main or the clone slot, not to the window object; the pointer gives
    // direct access, so changes made through it are seen by whoever reads that slot.
    return GraphEntryList(clone_ ? gwClone2D : gwMain2D).Texts;
}

// Position in the list of EntryTexts: 0 .. size - 1 is a stored entry, and size itself is the new
// entry being typed.
int *TFGraphiques::CurrentEntry() const
{
    return GraphEntryList(clone_ ? gwClone2D : gwMain2D).Index;
}

// Returns true when the key has been dealt with and false to let the editor handle it. The order
// matters: reserved Alt keys, the busy check, the recall keys, Enter, and finally completion,
// which would otherwise see keys meant for the earlier stages.
bool TFGraphiques::RichEditFonctionKeyEvent(QKeyEvent *event)
{
    // The Alt keys of the window's items are theirs alone: while an item is disabled (the
    // object items always are with the focus here) its key does nothing, the entry would take
    // its letter.
    if ((event->modifiers() & Qt::AltModifier)
        && ItemOfKey(*event, {TBItemPrintGraph, TBItemGroupingObject, TBItemUnGroupingObject}, false))
        return true;
    // Keys are swallowed while the program is busy or an entry is being analysed, so the text
    // cannot change by typing under the analysis.
    if (!busyState().NotBusy() || !EntryReady)
        return true;
    const int key = event->key();
    if (RichEditFonction_KeyDown(key))
        return true;
    // Only Enter itself analyses; Ctrl+Enter goes to the editor as it is.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !(event->modifiers() & Qt::ControlModifier)) {
        RichEditFonction_OnKeyPress(13);
        return true;
    }
    // A printable key (or a Backspace while the list is open) goes through the completion.
    if (TypingAidsKeyPress(event)) {
        UpdateCursorAndBlockPos(false);
        return true;
    }
    return false;
}

// Offers the key to the entry recall and returns true if it was used. Mouse hints stay off from
// here until RichEditFonctionKeyUp allows them again.
bool TFGraphiques::RichEditFonction_KeyDown(int key)
{
    if (!busyState().NotBusy())
        return true;
    MouseHintsAllowed = false;
    UpdateCursorAndBlockPos(false);
    TEntryRecallKeys::Actions actions;
    // Runs when the recall hands the editor back to typing: the typing look returns, and the
    // prompt, the tooltip and the status of the shown entry are withdrawn. State 4 with "?" is
    // also what erasing all entries sets.
    actions.BackToTyping = [this] {
        ApplyTypingLook(*RichEditFonction, EntryLookFromTextOptions(), textOptions().COLBKG_PAJOUT);
        ResetMemoriseCommand();
        RichEditFonction->setToolTip(QString());
        ResetPrompt();
        SetAnalysisState(4);
        // Avoids announcing a new status text when "?" is already displayed.
        if (StatusText() != QStringLiteral("?"))
            LabelErreurHasNewText(QStringLiteral("?"));
    };
    actions.Previous = [this] { hautClick(); };
    actions.Next = [this] { basClick(); };
    // The enabled state of the two buttons tells the recall whether there is an entry to go to in
    // each direction.
    return RecallKeys.KeyDown(*RichEditFonction, key, haut->isEnabled(), bas->isEnabled(), actions);
}

void TFGraphiques::RichEditFonctionKeyUp(int key)
{
    if (!busyState().NotBusy())
        return;
    UpdateCursorAndBlockPos(false);
    MouseHintsAllowed = true;
    TypingAidsKeyRelease(key);
}

// Code 13 (Enter) runs the analysis; any other code just refreshes the cursor position. Buttons,
// menu items and examples come through here as well as the keyboard.
void TFGraphiques::RichEditFonction_OnKeyPress(int key)
{
    if (!busyState().NotBusy() || !EntryReady)
        return;
    if (key == 13) {
        // Acts as a lock: while ButtonOk_Click runs, a second Enter or click returns at once and
        // typed keys are consumed. It must be raised again afterwards, or the editor would stay
        // deaf.
        EntryReady = false;
        RichEditFonction->SetCaretPosition(int(RichEditFonction->Text().size()));
        MouseHintsAllowed = false;
        ButtonOk_Click();
        MouseHintsAllowed = true;
        EntryReady = true;
    }
    UpdateCursorAndBlockPos(false);
}

void TFGraphiques::cmdExe_Click()
{
    if (EntryReady)
        RichEditFonction_OnKeyPress(13);
}

// Erases or draws depending on who sent it. The erase kinds repaint and return before the
// analysis, so the text is not drawn again at once; any unlisted sender ends in the same path as
// Enter.
void TFGraphiques::cmd_Raz(QObject *sender)
{
    ResetPrompt();
    const TEraseKind erase = sender == cmdRaz                       ? TEraseKind::GraphAndText
                             : sender == cmdRazMenu                 ? TEraseKind::GraphMenu
                             : sender == TBItemEffacerEntreesToutes ? TEraseKind::AllEntries
                                                                    : TEraseKind::None;
    if (erase != TEraseKind::None) {
        bmpDrawing(erase);
        OnPaint();
        RebuildFunctionMenus();
        return;
    }
    // While zoomed, pending edits of the domain are not applied, and the drawing keeps the bounds
    // it has.
    if (!Core.Graph.BZoomed)
        CommitDomainEdits();
    RichEditFonction_OnKeyPress(13);
}

// Empties the editor and withdraws what belonged to its text; the entry list and its index are not
// changed here.
void TFGraphiques::cmdRichEditFonctionRaz_Click()
{
    RichEditFonction->Clear();
    ResetMemoriseCommand();
    ResetPrompt();
}

// Undoes the prompt, title and next-example item of showIllustration. The flag limits
// RefreshCaption to a title that was really replaced.
void TFGraphiques::ResetPrompt()
{
    TBItemSuivant->setVisible(false);
    LabelEntrezVotreFonction->setText(QStringLiteral("entrez vos fonctions"));
    if (IllustrationCaption) {
        IllustrationCaption = false;
        RefreshCaption();
    }
}

// ---------------------------------------------------------------- the entry list

void TFGraphiques::EntryAppended()
{
    SpeedButtonOpenRichEditView->setEnabled(true);
    TBItemOpenRichEditView->setEnabled(true);
}

// Brings the commands in line with the list after a store. An index of 1 or more means there is an
// entry before the current one to recall.
void TFGraphiques::EntryCommandsAfterStore()
{
    const QStringList *texts = EntryTexts();
    const int *index = CurrentEntry();
    if (!texts || !index)
        return;
    if (*index >= 1) {
        haut->setEnabled(true);
        effacerentrees->setEnabled(true);
        TBItemPrintEntries->setEnabled(true);
        TBItemPrintEntriesToolBar->setEnabled(true);
    }
    // An index at the list size is the new entry, which has nothing stored to erase.
    if (*index >= texts->size())
        TBItemEffacerEntreeCours->setEnabled(false);
    // The last argument is true just for a new entry after at most one text: size 1 with index 1
    // gives true, size 2 with index 2 gives false.
    RefreshEntryView(clone_ ? evGraph2DClone : evGraph2D, *index >= texts->size() && texts->size() <= 1);
}

void TFGraphiques::hautClick()
{
    ResetMemoriseCommand();
    // A reference, so the assignment below moves the stored index that UpdateEntrees then reads.
    int &i = *CurrentEntry();
    i = PreviousEntryIndex(i);
    UpdateEntrees(false);
    // With three texts, index 2 enables the item and index 3, the new entry, disables it. The size
    // is signed, so an empty list compares with -1 and disables it too.
    TBItemEffacerEntreeCours->setEnabled(i <= EntryTexts()->size() - 1);
    if (RichEditFonction->CaretLine() != 0)
        RichEditFonction->ensureCursorVisible();
    UpdateCursorAndBlockPos(true);
    RefreshEntryView(clone_ ? evGraph2DClone : evGraph2D, false);
}

// Mirror of hautClick towards the new entry; it needs the list size as its upper limit and asks
// for the caret at the start.
void TFGraphiques::basClick()
{
    ResetMemoriseCommand();
    int &i = *CurrentEntry();
    i = NextEntryIndex(i, int(EntryTexts()->size()));
    UpdateEntrees(true);
    TBItemEffacerEntreeCours->setEnabled(i <= EntryTexts()->size() - 1);
    UpdateCursorAndBlockPos(true);
    RefreshEntryView(clone_ ? evGraph2DClone : evGraph2D, false);
}

// Shows the entry the index designates and sets status and recall buttons to match. Callers change
// the index or the list first. While a document is loading it does nothing, so the loading does
// not mark the document as modified here.
void TFGraphiques::UpdateEntrees(bool caretToStart)
{
    if (busyState().DocumentLoading)
        return;
    cfcompositeHost().SetDocumentModified();
    ResetMemoriseCommand();
    const QStringList &texts = *EntryTexts();
    int &i = *CurrentEntry();
    const int n = int(texts.size());
    // An index a damaged document left out of range designates the new entry.
    if (i < 0 || i > n)
        i = n;
    // Finds the function drawn from this entry, or -1. The range check below must precede the
    // colour lookup, which indexes the function list with f. With three texts, i = 5 has become 3,
    // the new entry, so f is -1.
    const int f = i < n ? Core.Functions.IsThisIndiceADrawnFunction(i) : -1;
    const bool drawn = f >= 0 && f < Core.Functions.FunctionCount();
    const TShownEntry shown = ShowGraphEntry(*RichEditFonction, texts, i, drawn,
                                             drawn ? Core.Functions.Functions[size_t(f)]->Color : 0, caretToStart);
    SetAnalysisState(shown.State);
    LabelErreurHasNewText(shown.Status);
    haut->setEnabled(shown.Previous);
    bas->setEnabled(shown.Next);
}

// Counterpart of the enabling done in EntryCommandsAfterStore and EntryAppended, for a list that
// has become empty. The item erasing the current entry is left to the caller.
void TFGraphiques::DisableEntryControls()
{
    for (QWidget *w : {static_cast<QWidget *>(effacerentrees), static_cast<QWidget *>(haut),
                       static_cast<QWidget *>(bas), static_cast<QWidget *>(SpeedButtonOpenRichEditView)})
        w->setEnabled(false);
    for (QAction *a : {TBItemPrintEntries, TBItemPrintEntriesToolBar, TBItemOpenRichEditView})
        a->setEnabled(false);
}

void TFGraphiques::TBItemEffacerEntreeCoursClick()
{
    QStringList &texts = *EntryTexts();
    int &i = *CurrentEntry();
    if (i < 0 || i >= texts.size())
        return; // only a stored entry can be erased
    ResetMemoriseCommand();
    // Must come before the text is removed, while i is still the number under which the drawn
    // function is known.
    TabTextIndiceDeleteTextIndex(i);
    texts.removeAt(i);
    // The index is not moved, so it now designates the following entry. Erasing number 1 of A, B,
    // C shows C; erasing number 2 leaves two texts and index 2, the new entry.
    UpdateEntrees(true);
    TBItemEffacerEntreeCours->setEnabled(i <= texts.size() - 1);
    if (texts.isEmpty())
        DisableEntryControls();
    // The tooltip takes the text of the entry now shown, and the one that may still be on screen
    // for the erased entry is hidden.
    RichEditFonction->setToolTip(RichEditFonction->Text());
    QToolTip::hideText();
    UpdateCursorAndBlockPos(true);
    RefreshEntryView(clone_ ? evGraph2DClone : evGraph2D, true);
    cfcompositeHost().SetDocumentModified();
}

// ---------------------------------------------------------------- drops

void TFGraphiques::Button1EndDrag(QObject *button, QWidget *target)
{
    // A drop counts only from a push button onto an entry editor; other pairs are ignored.
    if (!qobject_cast<TEntryRichEdit *>(target) || !qobject_cast<QPushButton *>(button))
        return;
    InsertCalculatorButtonDrop(button, target, [this] { ResetMemoriseCommand(); });
    // The text no longer matches an example once something is inserted, so its prompt and title
    // are withdrawn.
    ResetPrompt();
}

} // namespace jorvane
