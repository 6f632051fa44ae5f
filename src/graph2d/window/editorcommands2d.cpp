// The commands around the function editor of the 2D windows: its context menu (which adapts
// to the operator under the mouse), the description and the illustrations of an operator, the
// erasing of all entries and of the function drawn from an erased entry, and the printing of
// the entries.
#include "graph2d/window/tfgraphiques.h"
#include "controls/entries/entryview.h"

#include <functional>

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolTip>

#include "catalogue/describedialog.h"
#include "catalogue/examplemode.h"
#include "catalogue/padwindows.h"
#include "common/program/dialogs.h"
#include "common/text/numberformat.h"
#include "controls/popups/toolbaritem.h"
#include "controls/entries/entryrichedit.h"
#include "controls/entries/operatorwordfinder.h"
#include "graph2d/plot/containfunction.h"
#include "graphwidgets/entries/entrymenu.h"
#include "graphwidgets/entries/entryviewpanel.h"
#include "graph2d/window/functioneditor2d.h"
#include "graphwidgets/tables/tabledialogs.h"
#include "language/compiled/cfcompositehost.h"
#include "language/optable/operatorexamples.h"
#include "language/optable/oplookup.h"
#include "language/entry/opnametext.h"
#include "language/optable/operatortable.h"
#include "platform/richprint.h"
#include "settings/textoptions.h"
#include "values/numbertext.h"

namespace jorvane {

namespace {

// The operator pattern of the description item.
QString patternOf(const QAction *description)
{
    // The pattern is parsed back out of the item's caption, so rewording that caption also changes
    // which operator the description and the examples look up.
    return DescribedOperatorPattern(description->text());
}

QString illustrationLabel(const TOperatorExample &e, const QString &name)
{
    return ExampleLabelLine(e.Index, e.Count, name);
}

// Holds the one function shared by the setter and the description command. As a local static it is
// built on first use, so the setter may run before any 2D window exists. It stays empty until
// then, which is why the caller tests it.
std::function<void(const QString &)> &descriptionShower()
{
    static std::function<void(const QString &)> shower;
    return shower;
}

} // namespace

// Replaces the shower for all the 2D windows; an empty function turns the description command into
// a no-op.
void SetOperatorDescriptionShower(std::function<void(const QString &pattern)> shower)
{
    descriptionShower() = std::move(shower);
}

// ---------------------------------------------------------------- context menu

void TFGraphiques::buildEditorMenu()
{
    const auto insertMenu = [this](QMenu *m) {
        QMenu *insert = m->addMenu(QStringLiteral("insérer un opérateur"));
        // RichEditFonctionMouseDown finds the submenu again by this name to enable or disable it,
        // so the two strings must stay equal.
        insert->setObjectName(QStringLiteral("TBSubmenuItemInsererOp"));
        insert->addAction(TBSubMenuItemUserOperators->menuAction());
        insert->addAction(TBSubMenuItemStandOperators->menuAction());
    };
    const auto memorise = [this](QMenu *m) {
        TBItemMemoriserPopup = m->addAction(QStringLiteral("Mémoriser un opérateur"));
        TBItemMemoriserPopup->setObjectName(QStringLiteral("TBItemMemoriserPopup"));
        // The menu that created the action is its first parent; the window takes over that role,
        // while the menu goes on showing the action.
        TBItemMemoriserPopup->setParent(this);
    };
    // BuildEntryMenu receives both callbacks and places their items. The memorise callback must
    // have run by the time this returns, because the connection on TBItemMemoriserPopup below uses
    // the pointer it sets.
    EntryMenu = BuildEntryMenu(this, RichEditFonction, insertMenu, memorise);
    TBSubmenuItemRichEditFonction = EntryMenu.Menu;
    TBItemDescriptionDUnOperateurRichEditFonction = EntryMenu.Description;
    TBItemExempleNumeriqueRichEditFonction = EntryMenu.NumericExample;
    TBItemExempleGraphiqueRichEditFonction = EntryMenu.GraphicExample;
    TBItemEffacer = EntryMenu.Erase;
    TBItemDecrire = EntryMenu.Describe;
    TBItemTabSave = EntryMenu.TableSave;
    TBItemVisuTable = EntryMenu.TableView;
    TBItemModifyCons = EntryMenu.ModifyConstant;
    connect(TBItemDescriptionDUnOperateurRichEditFonction, &QAction::triggered, this,
            [this] { TBItemDescriptionDUnOperateur2Click(); });
    // Each lambda captures its own action, since TBItemExempleClick tells the numeric example from
    // the graphic one by comparing pointers.
    for (QAction *a : {TBItemExempleNumeriqueRichEditFonction, TBItemExempleGraphiqueRichEditFonction})
        connect(a, &QAction::triggered, this, [this, a] { TBItemExempleClick(a); });
    connect(TBItemMemoriserPopup, &QAction::triggered, this, [this] { AOLButtonMemoriserClick(); });
    connect(TBItemModifyCons, &QAction::triggered, this, &TFGraphiques::TBItemModifyConsClick);
    // With this policy Qt emits the request signal instead of opening the editor's built-in menu,
    // and the handler can adapt the items before showing them.
    RichEditFonction->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(RichEditFonction, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { RichEditFonctionMouseDown(at); });
}

QString TFGraphiques::TBSubMemuItemRichEditFonctionBeforepopup(QPoint at) const
{
    return OperatorNameAtPoint(RichEditFonction, at);
}

// Brings the menu in line with the text under the mouse: it resets what the last click left, asks
// EntryMenuOffer what the name found there allows, then shows or enables items accordingly. With
// popUp false all this is done but no menu opens. Nothing happens while the program is busy.
void TFGraphiques::RichEditFonctionMouseDown(QPoint at, bool popUp)
{
    if (!busyState().NotBusy())
        return;
    TEntryRichEdit *box = RichEditFonction;
    // 1.
    box->setFocus();
    RecallKeys.Forget();
    UpdateCursorAndBlockPos(true);
    // 2.
    TBItemMemoriserPopup->setVisible(false);
    // Cleared first because step 8 fills them only for a stored operator; otherwise a click on
    // plain text would keep the names of the previous click.
    PopupTableName.clear();
    PopupConstantName.clear();
    PopupOperatorName.clear();
    // 3.
    EditorPopupPoint = box->viewport()->mapToGlobal(at);
    // Read once and used twice below: a read-only editor neither gets its function list refreshed
    // nor accepts an inserted operator.
    const bool readOnly = box->isReadOnly();
    ShowEntryMenuEditState(EntryMenu, *box);
    // 4. - 6.
    const QString name = TBSubMemuItemRichEditFonctionBeforepopup(at);
    const TEntryMenuOffer offer = EntryMenuOffer(name);
    ShowEntryMenuOffer(EntryMenu, offer);
    // 7.
    if (!readOnly)
        PListeDesFonctions();
    if (QMenu *insert = TBSubmenuItemRichEditFonction->findChild<QMenu *>(QStringLiteral("TBSubmenuItemInsererOp")))
        insert->setEnabled(!readOnly);
    // 8. The stored operator under the mouse.
    if (offer.Stored()) {
        // Set for any stored operator. Kind 9 also fills PopupTableName and kind 8
        // PopupConstantName; for other kinds those two stay empty.
        PopupOperatorName = name;
        if (offer.Kind == 9) {
            PopupTableName = name;
            // Offered when the table viewer is installed (the program's start-up installs it).
            TBItemVisuTable->setEnabled(bool(tableViewerDialogFactory()));
        } else if (offer.Kind == 8) {
            PopupConstantName = name;
        }
    }
    // 9. The memorise command, while the analysis offers one.
    SetMemorisePopupItem(TBItemMemoriserPopup, !TBToolbarButtonMemoriser->isHidden(), AOLButtonMemoriser->text());
    // 10.
    if (popUp)
        TBSubmenuItemRichEditFonction->popup(EditorPopupPoint);
}

// ---------------------------------------------------------------- description, illustrations

void TFGraphiques::TBItemDescriptionDUnOperateur2Click()
{
    // An empty pattern or a shower that was not installed makes the click do nothing.
    const QString pattern = patternOf(TBItemDescriptionDUnOperateurRichEditFonction);
    if (!pattern.isEmpty() && descriptionShower())
        descriptionShower()(pattern);
}

// Opens an example of the operator named in the description item. Any sender other than the
// numeric item counts as graphic. The lookup comes before the choice of window, so an operator
// without an example opens none.
void TFGraphiques::TBItemExempleClick(QAction *sender)
{
    const bool graphic = sender != TBItemExempleNumeriqueRichEditFonction;
    const QString pattern = patternOf(TBItemDescriptionDUnOperateurRichEditFonction);
    const TOperatorExample e = EntryMenuIllustration(pattern, graphic);
    if (!e.Found)
        return;
    // The clone is reused only when it exists and is in standard mode; otherwise CreateFGraphiques
    // supplies the window, and a null result abandons the command.
    TFGraphiques *target = FGraphiquesClone();
    if (!target || !target->Modes[omStandard]) {
        target = CreateFGraphiques();
        if (!target)
            return;
        if (!target->isVisible())
            target->show();
        else if (!target->isMinimized())
            target->raise();
    }
    target->showIllustration(e, pattern);
}

// Plays an example as if the user had typed it: sets the prompt and title, loads the domain,
// writes the text, then runs the Enter path. The domain has to be in place before that, since the
// drawing happens inside it.
void TFGraphiques::showIllustration(const TOperatorExample &e, const QString &name, const QString &phrase)
{
    // With a single example there is no next one to offer.
    TBItemSuivant->setVisible(e.Count > 1);
    LabelEntrezVotreFonction->setText(illustrationLabel(e, name));
    setWindowTitle(Graph2DBaseCaption(clone_) + QStringLiteral(" (") + phrase + QLatin1Char(')'));
    // Records that the title was replaced, so that ResetPrompt knows to restore the ordinary
    // caption.
    IllustrationCaption = true;
    // The values are used in the order XMin, XMax, YMin, YMax, DX, DY: with v = -5, 5, -2, 2, 1,
    // 0.5 the graph runs from -5 to 5 and from -2 to 2, with DX 1 and DY 0.5.
    double v[6] = {0, 0, 0, 0, 0, 0};
    ParseSixReals(e.DomainText, v[0], v[1], v[2], v[3], v[4], v[5]);
    TGraphState2D &g = Core.Graph;
    g.SetXMin(v[0]);
    g.SetXMax(v[1]);
    g.SetYMin(v[2]);
    g.SetYMax(v[3]);
    g.SetDX(v[4]);
    g.SetDY(v[5]);
    RichEditFonction->SetAllText(e.Text, EntryLookFromTextOptions().Format(textOptions().COLTXT_FRAPPE));
    // These flags must be set before the Enter path draws. BZoomDrawing and BZoomFixed are lowered
    // again afterwards, but BZoomed is not, and while it holds cmd_Raz skips CommitDomainEdits.
    g.BZoomDrawing = true;
    g.BZoomReset = false;
    g.BZoomFixed = true;
    g.BZoomed = true;
    RichEditFonction_OnKeyPress(13);
    // Called after the analysis, which may itself have offered the memorise command for the
    // example's text.
    ResetMemoriseCommand();
    g.BZoomFixed = false;
    g.BZoomDrawing = false;
}

// Shows another example of the group last used, taken from the operatorExamples() state rather
// than from this window.
void TFGraphiques::TBItemSuivantClick()
{
    OperatorExamples &ex = operatorExamples();
    if (ex.LastGraphExampleCount <= 1)
        return;
    const TOperatorExample e = GetGraphExample(ex.LastGraphExampleGroup);
    if (!e.Found)
        return;
    // The operator's name is recovered from the prompt that showIllustration wrote, so
    // ExampleLabelName must keep undoing the format of ExampleLabelLine.
    showIllustration(e, ExampleLabelName(LabelEntrezVotreFonction->text()));
}

// ---------------------------------------------------------------- erasing entries

void TFGraphiques::TBItemEffacerEntreesToutesClick()
{
    ResetMemoriseCommand();
    *CurrentEntry() = 0;
    // Index 0 with an empty list designates the new entry, because an index equal to the list size
    // means "not stored yet". The two must be reset together.
    EntryTexts()->clear();
    for (QWidget *w : {static_cast<QWidget *>(effacerentrees), static_cast<QWidget *>(haut),
                       static_cast<QWidget *>(bas)})
        w->setEnabled(false);
    RichEditFonction->Clear();
    RichEditFonction->setToolTip(QString());
    QToolTip::hideText();
    SetAnalysisState(4);
    LabelErreurHasNewText(QStringLiteral("?"));
    UpdateCursorAndBlockPos(true);
    // Passing this action as sender selects TEraseKind::AllEntries, so the drawing is erased and
    // the emptied editor is not analysed.
    cmd_Raz(TBItemEffacerEntreesToutes);
    for (QAction *a : {TBItemPrintEntries, TBItemPrintEntriesToolBar, TBItemOpenRichEditView,
                       TBItemEffacerEntreeCours})
        a->setEnabled(false);
    SpeedButtonOpenRichEditView->setEnabled(false);
    RefreshEntryView(IsClone() ? evGraph2DClone : evGraph2D, true);
    cfcompositeHost().SetDocumentModified();
}

// Removes what was drawn from one entry and redraws the rest. The text itself stays in the list;
// the caller removes it afterwards.
void TFGraphiques::TabTextIndiceDeleteTextIndex(int entryIndex)
{
    // The callback gets the index of the drawn function, which can differ from the entry index.
    // RemoveDrawnFunction comes first in it, so that the sample caches kept for the redraw match
    // the remaining functions.
    const int removed = Core.Functions.RemoveEntryFunctions(entryIndex, [this](int c) {
        RemoveDrawnFunction(Core, c);
        Core.KeepSampleCaches = true;
        Core.Plot.UseCachedSamples = true;
        bmpDrawing();
        OnPaint();
    });
    // An entry is expected to have at most one drawn function; a higher count is reported, with
    // the removals already made.
    if (removed > 1)
        ShowMessageReset(QStringLiteral("erreur interne TabTextIndiceDeleteTextIndex ") + FormatInteger(removed));
}

bool TFGraphiques::ContainFunction(int x, int y, int n, int radius, int tolerance) const
{
    // The namespace qualifier is needed: the bare name would find this method instead of the free
    // function.
    return jorvane::ContainFunction(Core.Plot, Core.Functions, x, y, n, radius, tolerance);
}

// ---------------------------------------------------------------- printing

void TFGraphiques::PrintEntriesClick()
{
    // The tool bar's twin lands here too, so the state of the menu item governs both.
    if (TBItemPrintEntries->isEnabled())
        PrintGraphEntriesCommand(IsClone() ? evGraph2DClone : evGraph2D, this);
}

bool TFGraphiques::PrintDlgFonctionAccept(QPrinter &printer)
{
    // Printed through the view of all entries (made when needed), without the highlight.
    return PrintGraphEntries(printer, IsClone() ? evGraph2DClone : evGraph2D, this);
}

} // namespace jorvane
