// The entries of a 3D window: the previous and next entry recalled into the entry box, the
// current entry and all entries erased with the surfaces drawn from them.
#include "graph3d/window/tfgraphiques3d.h"

#include "common/program/dialogs.h"
#include "catalogue/describedialog.h"
#include "catalogue/descriptionwindow.h"
#include "catalogue/examplemode.h"
#include "catalogue/padwindows.h"
#include "common/text/numberformat.h"
#include "controls/entries/entryrichedit.h"
#include "controls/entries/entryview.h"
#include "controls/entries/operatorwordfinder.h"
#include "controls/popups/toolbaritem.h"
#include "graphwidgets/tables/tabledialogs.h"
#include "graphwidgets/entries/entrymenu.h"
#include "graphwidgets/entries/entryrecall.h"
#include "graphwidgets/entries/entryviewpanel.h"
#include "language/compiled/cfcomposite.h"
#include "language/compiled/cfcompositehost.h"
#include "language/hosts/analysishost.h"
#include "language/optable/operatorexamples.h"
#include "language/optable/operatorstore.h"
#include "settings/textoptions.h"
#include "values/numbertext.h"
#include "graphwidgets/window/windowtexts.h"

#include <algorithm>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QToolTip>

namespace jorvane {

// The main window and its clone keep separate entry lists, and clone_ picks between them here. The
// pointer leads to the shared list itself, so what the erase methods remove through it is gone for
// the other users of the list too.
QStringList *TFGraphiques3D::EntryTexts() const
{
    return GraphEntryList(clone_ ? gwClone3D : gwMain3D).Texts;
}

// The index is handed out by pointer so that the recall and erase methods move it in place. A
// value below the number of texts designates a stored entry; a value equal to that number
// designates the new entry. With 3 texts, 0 to 2 are stored and 3 is the new one.
int *TFGraphiques3D::CurrentEntry() const
{
    return GraphEntryList(clone_ ? gwClone3D : gwMain3D).Index;
}

// With at least one entry stored there is something to view. EraseEntry and
// TBItemEffacerEntreesToutesClick switch the same two controls off again when the list becomes
// empty.
void TFGraphiques3D::EntryAppended()
{
    SpeedButtonOpenRichEditView->setEnabled(true);
    TBItemOpenRichEditView->setEnabled(true);
}

// Brings the buttons and menu items into line with the list and index as they stand, without
// touching the text in the box.
void TFGraphiques3D::EntryCommandsAfterStore()
{
    const QStringList *texts = EntryTexts();
    const int *index = CurrentEntry();
    if (!texts || !index)
        return;
    // An index of 1 or more means that a stored entry lies before the current one, so there is
    // something to recall, erase or print. The controls are only switched on here; switching them
    // off is left to the erase methods.
    if (*index >= 1) {
        haut->setEnabled(true);
        effacerentrees->setEnabled(true);
        TBItemPrintEntries->setEnabled(true);
    }
    // The new entry has no place in the list yet, so the command that erases the current entry is
    // off while the index equals the size.
    TBItemEffacerEntreeCours->setEnabled(*index < texts->size());
    UpdateEraseGraphItems();
    // The flag is true only on the new entry with at most one text stored: index 1 with 1 text
    // gives true, index 2 with 2 texts gives false.
    RefreshEntryView(clone_ ? evGraph3DClone : evGraph3D, *index >= texts->size() && texts->size() <= 1);
}

// Shows in the box the entry that the current index designates, and takes the analysis state, the
// status text and the two recall buttons from what ShowGraphEntry returns. Callers change the list
// and the index first, because both are read here. While a document loads it returns before
// changing anything, the modified mark included.
void TFGraphiques3D::UpdateEntrees(bool caretToStart)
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
    // Only a stored entry can have drawn a surface, so the new entry gets -1. The result is
    // checked against the function count before it is used to index Functions, and an entry that
    // drew nothing is shown with colour 0.
    const int f = i < n ? Functions.IsThisIndiceADrawnFunction(i) : -1;
    const bool drawn = f >= 0 && f < Functions.FunctionCount();
    const TShownEntry shown = ShowGraphEntry(*RichEditFonction, texts, i, drawn,
                                             drawn ? Functions.Functions[size_t(f)]->Color : 0, caretToStart);
    SetAnalysisState(shown.State);
    LabelErreurHasNewText(shown.Status);
    // These two states also decide whether TBItemUpClick and TBItemDownClick do anything.
    haut->setEnabled(shown.Previous);
    bas->setEnabled(shown.Next);
}

// Recalls the previous entry. The index is a reference, so assigning it moves the window's shared
// index, and this has to come before UpdateEntrees, which reads it again to choose the text.
void TFGraphiques3D::hautClick()
{
    ResetMemoriseCommand();
    int &i = *CurrentEntry();
    i = PreviousEntryIndex(i);
    UpdateEntrees(false);
    TBItemEffacerEntreeCours->setEnabled(i < EntryTexts()->size());
    // The caret was not sent to the start of the entry, so in an entry of several lines it may lie
    // below the visible part of the box and has to be scrolled to.
    if (RichEditFonction->CaretLine() != 0)
        RichEditFonction->ensureCursorVisible();
    RefreshEntryView(clone_ ? evGraph3DClone : evGraph3D, false);
    UpdateCursorAndBlockPos(true);
}

// Recalls the next entry, in the same order as hautClick: index first, then the box. The list size
// goes into the step because the index has an upper end. The caret is sent to the start here, so
// no scrolling follows.
void TFGraphiques3D::basClick()
{
    ResetMemoriseCommand();
    int &i = *CurrentEntry();
    i = NextEntryIndex(i, int(EntryTexts()->size()));
    UpdateEntrees(true);
    TBItemEffacerEntreeCours->setEnabled(i < EntryTexts()->size());
    RefreshEntryView(clone_ ? evGraph3DClone : evGraph3D, false);
    UpdateCursorAndBlockPos(true);
}

// The button's enabled state serves as the bound: when UpdateEntrees found no previous entry, the
// menu command does nothing, just as the disabled button would.
void TFGraphiques3D::TBItemUpClick()
{
    if (haut->isEnabled())
        hautClick();
}

void TFGraphiques3D::TBItemDownClick()
{
    if (bas->isEnabled())
        basClick();
}

// Removes what an entry drew but leaves its text in the list; EraseEntry takes the text out
// afterwards.
void TFGraphiques3D::TabTextIndiceDeleteTextIndex(int entryIndex)
{
    // The callback receives the index of a removed function, and the surface at that index is
    // deleted with it. This keeps the two lists in step, since the surfaces are looked up by
    // function index elsewhere in the window.
    const int matched = Functions.RemoveEntryFunctions(entryIndex, [this](int f) {
        // The surfaces keep their cached nodes: only the removed one goes.
        Surfaces.DeleteFunction(f);
        FunctionListChanged = true;
        RedrawFromCacheNow();
    });
    // One entry is expected to have drawn one function at most. None is normal, for an entry that
    // drew nothing; 2 or more brings up a message ending with the count.
    if (matched > 1)
        ShowMessageReset(QStringLiteral("erreur code dans procedure TabTextIndiceDeleteTextIndex ")
                         + FormatInteger(matched));
}

// The range test comes before ResetMemoriseCommand, so on the new entry the command leaves the
// window as it was.
void TFGraphiques3D::TBItemEffacerEntreeCoursClick()
{
    const int i = *CurrentEntry();
    if (i < 0 || i >= EntryTexts()->size())
        return; // only a stored entry can be erased
    ResetMemoriseCommand();
    EraseEntry(i);
}

// Erases one entry with its surface. It serves both the current entry and the entry behind a
// function picked in a menu, so entryIndex may differ from the current index. The functions go
// first, while entryIndex still designates the same text in the list.
void TFGraphiques3D::EraseEntry(int entryIndex)
{
    TabTextIndiceDeleteTextIndex(entryIndex);
    QStringList &texts = *EntryTexts();
    int &current = *CurrentEntry();
    if (entryIndex >= 0 && entryIndex < texts.size()) {
        texts.removeAt(entryIndex);
        // Erasing an earlier entry shifts the current one down: with current 3, erasing 1 makes it
        // 2 and the same text stays in the box. Erasing the current entry leaves the index alone,
        // so it now designates the following text, or the new entry if the last one was erased: 3
        // texts, current 2, erasing 2 leaves size 2 and index 2.
        if (entryIndex < current)
            --current;
    }
    // Called once the list and the index agree again; earlier, the index could designate the wrong
    // text.
    UpdateEntrees(true);
    TBItemEffacerEntreeCours->setEnabled(current >= 0 && current < texts.size());
    UpdateEraseGraphItems();
    // This comes after UpdateEntrees, so it has the last word on the recall buttons when nothing
    // is left to recall, view or print.
    if (texts.isEmpty()) {
        for (QPushButton *b : {effacerentrees, haut, bas, SpeedButtonOpenRichEditView})
            b->setEnabled(false);
        TBItemOpenRichEditView->setEnabled(false);
        TBItemPrintEntries->setEnabled(false);
    }
    RefreshEntryView(clone_ ? evGraph3DClone : evGraph3D, true);
    RichEditFonction->setToolTip(RichEditFonction->Text());
    QToolTip::hideText();
    UpdateCursorAndBlockPos(true);
    RefreshColorsToolWindow();
    cfcompositeHost().SetDocumentModified();
}

// Adds one removal item per function. The items are numbered from 1 while Functions counts from 0,
// and TBItemSupprFunctionClick relies on that offset.
void TFGraphiques3D::MakeTToolBarSupprFunctions(QMenu *container, bool contextMenu)
{
    if (!container)
        return;
    const int n = NbFComposite();
    for (int k = 1; k <= n; ++k) {
        const QString text = Functions.Functions[size_t(k - 1)]->GetExpressionText();
        QString fitted;
        const bool cut = FitExpressionCaption(font(), text, fitted);
        TToolbarItem *item = AddToolbarItem(container, k, k - 1, 1);
        const QString number = FormatInteger(k);
        // For the second function the caption begins "Supprimer F2 [ " in a context menu and "n°2
        // [ " elsewhere.
        item->setText((contextMenu ? QStringLiteral("Supprimer F") : QStringLiteral("n°")) + number
                      + QStringLiteral(" [ ") + fitted);
        // The whole expression is needed as a tip only when the caption was cut. A QMenu does not
        // show the tips of its actions unless it is told to, hence the switch on the container.
        if (cut) {
            item->setToolTip(QStringLiteral("n°") + number + QStringLiteral(" [ ") + text + QStringLiteral(" ]"));
            container->setToolTipsVisible(true);
        }
        connect(item, &QAction::triggered, this, [this, item] { TBItemSupprFunctionClick(item); });
    }
}

void TFGraphiques3D::TBItemSupprFunctionClick(QAction *sender)
{
    const int k = ItemTag(sender);
    // The entry that drew the function: the last pair that names it.
    const auto &pairs = Functions.EntryFunctionPairs;
    // The search runs from the back to get the last pair. The second member counts from 0 and the
    // tag from 1, so tag 3 matches the pair (5, 2) and entry 5 is erased. A function that no pair
    // names is left alone.
    const auto found = std::find_if(pairs.rbegin(), pairs.rend(),
                                    [k](const std::pair<int, int> &p) { return p.second + 1 == k; });
    if (found != pairs.rend())
        EraseEntry(found->first);
}

void TFGraphiques3D::TBItemEffacerEntreesToutesClick()
{
    ResetMemoriseCommand();
    *CurrentEntry() = 0;
    // Index 0 in an empty list equals its size, so the window now stands on the new entry.
    EntryTexts()->clear();
    for (QPushButton *b : {effacerentrees, haut, bas})
        b->setEnabled(false);
    RichEditFonction->Clear();
    RichEditFonction->setToolTip(QString());
    QToolTip::hideText();
    SetAnalysisState(4);
    LabelErreurHasNewText(QStringLiteral("?"));
    UpdateCursorAndBlockPos(true);
    // The main window keeps its drawing objects; the clone's go with its graph.
    cmd_Raz(clone_ ? TRedraw3DSender::CmdRaz : TRedraw3DSender::EffacerEntreesToutes);
    TBItemEffacerEntreeCours->setEnabled(false);
    RefreshEntryView(clone_ ? evGraph3DClone : evGraph3D, true);
    SpeedButtonOpenRichEditView->setEnabled(false);
    TBItemOpenRichEditView->setEnabled(false);
    TBItemPrintEntries->setEnabled(false);
    cfcompositeHost().SetDocumentModified();
}

// The item's enabled state is tested again because a caller other than the item itself can reach
// this method.
void TFGraphiques3D::PrintEntriesClick()
{
    if (TBItemPrintEntries->isEnabled())
        PrintGraphEntriesCommand(clone_ ? evGraph3DClone : evGraph3D, this);
}

// ---------------------------------------------------------------- context menu

void TFGraphiques3D::buildEntryMenu()
{
    // Both lambdas are run by BuildEntryMenu with the menu they are to fill. The items they make
    // go straight into members, while the others come back in the returned structure.
    const auto memorise = [this](QMenu *m) {
        TBItemMemoriserPopup = m->addAction(QStringLiteral("Mémoriser un opérateur"));
        TBItemMemoriserPopup->setObjectName(QStringLiteral("TBItemMemoriserPopup"));
        // QMenu::addAction makes the menu the owner of the action. Ownership passes to the window
        // here, and the action still appears in the menu.
        TBItemMemoriserPopup->setParent(this);
        TBItemMemoriserPopup->setVisible(false);
    };
    // Its items are the operators menu's submenus, added when they are built.
    const auto insertMenu = [this](QMenu *m) {
        TBSubmenuItemInsererOp = m->addMenu(QStringLiteral("insérer un opérateur"));
        TBSubmenuItemInsererOp->setObjectName(QStringLiteral("TBSubmenuItemInsererOp"));
    };
    const TEntryMenuItems it = BuildEntryMenu(this, RichEditFonction, insertMenu, memorise);
    TBSubmenuItemRichEditFonction = it.Menu;
    TBItemDescriptionDUnOperateurRichEditFonction = it.Description;
    TBItemExempleNumeriqueRichEditFonction = it.NumericExample;
    TBItemExempleGraphiqueRichEditFonction = it.GraphicExample;
    TBItemEffacer = it.Erase;
    TBItemDecrire = it.Describe;
    TBItemTabSave = it.TableSave;
    TBItemVisuTable = it.TableView;
    TBItemModifyCons = it.ModifyConstant;
    // The structure is kept whole as well, because RichEditFonctionMouseDown hands it to the
    // functions that refresh the menu at each click.
    entryMenu_ = it;
    connect(TBItemExempleNumeriqueRichEditFonction, &QAction::triggered, this, [this] { TBItemExempleClick(false); });
    connect(TBItemExempleGraphiqueRichEditFonction, &QAction::triggered, this, [this] { TBItemExempleClick(true); });
    // The operator is read back from the item's own caption when the item is chosen; a caption
    // that yields no pattern does nothing.
    connect(TBItemDescriptionDUnOperateurRichEditFonction, &QAction::triggered, this, [this] {
        const QString pattern = DescribedOperatorPattern(TBItemDescriptionDUnOperateurRichEditFonction->text());
        if (!pattern.isEmpty())
            ShowOperatorDescription(pattern);
    });
    // The stored operator under the click: erased, described, its table saved or viewed as the
    // 2D window does.
    connect(TBItemEffacer, &QAction::triggered, this, [this] {
        if (!EntryClickOperatorName.isEmpty())
            EffacerOperateur(EntryClickOperatorName);
    });
    connect(TBItemDecrire, &QAction::triggered, this, [this] {
        if (!EntryClickOperatorName.isEmpty())
            DescribeStoredOperator(this, EntryClickOperatorName);
    });
    connect(TBItemMemoriserPopup, &QAction::triggered, this, [this] { AOLButtonMemoriserClick(); });
    // The name is read when the item is triggered, not when it is connected, so it is the one
    // stored by the latest click.
    connect(TBItemTabSave, &QAction::triggered, this, [this] { SaveStoredTable(EntryClickTableName); });
    connect(TBItemVisuTable, &QAction::triggered, this, [this] { ViewStoredTable(this, EntryClickTableName); });
    // With this policy Qt emits the request signal instead of opening the box's own menu.
    RichEditFonction->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(RichEditFonction, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { RichEditFonctionMouseDown(at); });
}

// Prepares the entry menu for the word under the pointer, then opens it unless popUp is false, in
// which case the menu is only brought up to date. Nothing happens while the program is busy.
void TFGraphiques3D::RichEditFonctionMouseDown(QPoint at, bool popUp)
{
    if (!busyState().NotBusy())
        return;
    TEntryRichEdit *box = RichEditFonction;
    box->setFocus();
    RecallKeys.Forget();
    UpdateCursorAndBlockPos(true);
    TBItemMemoriserPopup->setVisible(false);
    // The names of the previous click are cleared first, so that no item can act on an operator
    // that is no longer under the pointer.
    EntryClickTableName.clear();
    EntryClickConstantName.clear();
    EntryClickOperatorName.clear();
    ShowEntryMenuEditState(entryMenu_, *box);
    const QString name = OperatorNameAtPoint(box, at);
    const TEntryMenuOffer offer = EntryMenuOffer(name);
    ShowEntryMenuOffer(entryMenu_, offer);
    // The operator menus follow the store; nothing is inserted into an entry that cannot change.
    const bool readOnly = box->isReadOnly();
    if (!readOnly)
        PListeDesFonctions();
    if (TBSubmenuItemInsererOp)
        TBSubmenuItemInsererOp->setEnabled(!readOnly);
    // Kind 9 also sets the table name that the save and view items use, and kind 8 sets the
    // constant name. The other stored kinds set the operator name alone.
    if (offer.Stored()) {
        EntryClickOperatorName = name;
        if (offer.Kind == 9)
            EntryClickTableName = name;
        else if (offer.Kind == 8)
            EntryClickConstantName = name;
    }
    // The memorise command, while the analysis offers one.
    SetMemorisePopupItem(TBItemMemoriserPopup, !TBToolbarButtonMemoriser->isHidden(), AOLButtonMemoriser->text());
    // The dialogs of the pop-up's items open where it opens.
    PopupDialogPosition = box->viewport()->mapToGlobal(at);
    if (popUp)
        TBSubmenuItemRichEditFonction->popup(PopupDialogPosition);
}

void TFGraphiques3D::RichEditFonctionMouseMove(QPoint at, QPoint global)
{
    HoverOperatorDescription(TypingAids, RichEditFonction, at, global);
}

// ---------------------------------------------------------------- illustrations

void TFGraphiques3D::TBItemExempleClick(bool graphic)
{
    const QString pattern = DescribedOperatorPattern(TBItemDescriptionDUnOperateurRichEditFonction->text());
    const TOperatorExample e = EntryMenuIllustration(pattern, graphic);
    if (!e.Found)
        return;
    // The clone is reused only if it is in standard pad mode; otherwise the example goes to the
    // window that CreateFGraphiques3D returns. That window may already be open, so it is shown if
    // hidden and raised if visible, while a minimised one stays minimised.
    TFGraphiques3D *target = FGraphiques3DClone();
    if (!target || !target->PadModeStandard()) {
        target = CreateFGraphiques3D();
        if (!target)
            return;
        if (!target->isVisible())
            target->show();
        else if (!target->isMinimized())
            target->raise();
    }
    target->ShowIllustration(e, pattern);
}

// Puts an example into the box and submits it as if it had been typed, after setting the label,
// the title and, if asked, the domain.
void TFGraphiques3D::ShowIllustration(const TOperatorExample &e, const QString &name, const QString &phrase,
                                      bool withDomain)
{
    TBItemSuivant->setVisible(e.Count > 1);
    LabelEntrezVotreFonction->setText(ExampleLabelLine(e.Index, e.Count, name));
    setWindowTitle((clone_ ? QStringLiteral("Clône graphique 3D") : QStringLiteral("Graphique 3D"))
                   + QStringLiteral(" (") + (phrase.isEmpty() ? ExampleCaptionPhrase(pkStandard) : phrase)
                   + QLatin1Char(')'));
    // The six values are read in the order X min, X max, Y min, Y max, DX, DY: -2, 2, -3, 3, 0.1,
    // 0.2 gives X from -2 to 2, Y from -3 to 3, DX 0.1 and DY 0.2. Without withDomain the window
    // keeps its own ranges.
    if (withDomain) {
        double v[6] = {0, 0, 0, 0, 0, 0};
        ParseSixReals(e.DomainText, v[0], v[1], v[2], v[3], v[4], v[5]);
        Params.SetXMin(v[0]);
        Params.SetXMax(v[1]);
        Params.SetYMin(v[2]);
        Params.SetYMax(v[3]);
        Params.SetDX(v[4]);
        Params.SetDY(v[5]);
    }
    RichEditFonction->SetAllText(e.Text, EntryLookFromTextOptions().Format(textOptions().COLTXT_FRAPPE));
    // The key handler is run with 13, the carriage return, which submits the entry, so the domain,
    // the text and this flag have to be set before it.
    CameraZoomed = true;
    RichEditFonction_OnKeyPress(13);
    // An illustration is not offered for memorising.
    ResetMemoriseCommand();
}

} // namespace jorvane
