// The commands around the function editor of the 2D windows: its context menu (which adapts
// to the operator under the mouse), the description and the illustrations of an operator, the
// erasing of all entries and of the function drawn from an erased entry, and the printing of
// the entries.
#include "graph2d/window/tfgraphiques.h"
#include "controls/entryview.h"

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
#include "common/dialogs.h"
#include "common/numberformat.h"
#include "controls/entryrichedit.h"
#include "controls/operatorwordfinder.h"
#include "graph2d/plot/containfunction.h"
#include "graph2d/window/functioneditor2d.h"
#include "graph2d/tables/tabledialogs2d.h"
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

// The operator pattern of the description item: its caption cut before "(", in lower case,
// after "description de ".
QString patternOf(const QAction *description)
{
    QString c = description->text().section(QLatin1Char('('), 0, 0).toLower();
    const QString head = QStringLiteral("description de ");
    return c.startsWith(head) ? c.mid(head.size()) : QString();
}

QString illustrationLabel(const TOperatorExample &e, const QString &name)
{
    return ExampleLabelLine(e.Index, e.Count, name);
}

std::function<void(const QString &)> &descriptionShower()
{
    static std::function<void(const QString &)> shower;
    return shower;
}

} // namespace

void SetOperatorDescriptionShower(std::function<void(const QString &pattern)> shower)
{
    descriptionShower() = std::move(shower);
}

// ---------------------------------------------------------------- context menu

void TFGraphiques::buildEditorMenu()
{
    QMenu *m = new QMenu(this);
    m->setObjectName(QStringLiteral("TBSubmenuItemRichEditFonction"));
    TBSubmenuItemRichEditFonction = m;
    auto item = [this, m](const char *name, const QString &caption) {
        QAction *a = m->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        a->setParent(this);
        return a;
    };
    TEntryRichEdit *box = RichEditFonction;
    connect(item("TBItemPopupCut", QStringLiteral("Co&uper")), &QAction::triggered, box, &QTextEdit::cut);
    connect(item("TBItemPopupCopy", QStringLiteral("&Copier")), &QAction::triggered, box, &QTextEdit::copy);
    connect(item("TBItemPopupPaste", QStringLiteral("Co&ller")), &QAction::triggered, box, &QTextEdit::paste);
    connect(item("TBItemPopupSuppr", QStringLiteral("S&upprimer")), &QAction::triggered, box,
            [box] { box->textCursor().removeSelectedText(); });
    connect(item("TBItemPopupAllSelect", QStringLiteral("&Tout sélectionner")), &QAction::triggered, box,
            &QTextEdit::selectAll);
    m->addSeparator();
    QMenu *insert = m->addMenu(QStringLiteral("insérer un opérateur"));
    insert->setObjectName(QStringLiteral("TBSubmenuItemInsererOp"));
    insert->addAction(TBSubMenuItemUserOperators->menuAction());
    insert->addAction(TBSubMenuItemStandOperators->menuAction());
    TBItemDescriptionDUnOperateurRichEditFonction =
        item("TBItemDescriptionDUnOperateurRichEditFonction", QStringLiteral("description de..."));
    TBItemExempleNumeriqueRichEditFonction =
        item("TBItemExempleNumeriqueRichEditFonction", QStringLiteral("voir une illustration numérique"));
    TBItemExempleGraphiqueRichEditFonction =
        item("TBItemExempleGraphiqueRichEditFonction", QStringLiteral("voir une illustration graphique"));
    m->addSeparator();
    TBItemMemoriserPopup = item("TBItemMemoriserPopup", QStringLiteral("Mémoriser un opérateur"));
    TBItemEffacer = item("TBItemEffacer", QString());
    TBItemDecrire = item("TBItemDecrire", QString());
    TBItemTabSave = item("TBItemTabSave", QString());
    TBItemVisuTable = item("TBItemVisuTable", QString());
    TBItemModifyCons = item("TBItemModifyCons", QString());
    connect(TBItemDescriptionDUnOperateurRichEditFonction, &QAction::triggered, this,
            [this] { TBItemDescriptionDUnOperateur2Click(); });
    for (QAction *a : {TBItemExempleNumeriqueRichEditFonction, TBItemExempleGraphiqueRichEditFonction})
        connect(a, &QAction::triggered, this, [this, a] { TBItemExempleClick(a); });
    connect(TBItemMemoriserPopup, &QAction::triggered, this, [this] { TBItemMemoriser->trigger(); });
    connect(TBItemModifyCons, &QAction::triggered, this, &TFGraphiques::TBItemModifyConsClick);
    RichEditFonction->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(RichEditFonction, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { RichEditFonctionMouseDown(at); });
}

QString TFGraphiques::TBSubMemuItemRichEditFonctionBeforepopup(QPoint at) const
{
    return OperatorNameAtPoint(RichEditFonction, at);
}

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
    for (QAction *a : {TBItemTabSave, TBItemVisuTable, TBItemModifyCons, TBItemEffacer, TBItemDecrire,
                       TBItemMemoriserPopup})
        a->setVisible(false);
    PopupTableName.clear();
    PopupConstantName.clear();
    PopupOperatorName.clear();
    // 3.
    EditorPopupPoint = box->viewport()->mapToGlobal(at);
    const bool readOnly = box->isReadOnly();
    const bool selection = box->textCursor().hasSelection();
    auto find = [this](const char *name) { return findChild<QAction *>(QString::fromLatin1(name)); };
    find("TBItemPopupCut")->setEnabled(selection && !readOnly);
    find("TBItemPopupCopy")->setEnabled(selection);
    find("TBItemPopupPaste")->setEnabled(box->canPaste() && !readOnly);
    find("TBItemPopupSuppr")->setEnabled(selection && !readOnly);
    find("TBItemPopupAllSelect")->setEnabled(!box->Text().isEmpty());
    // 4.
    QAction *description = TBItemDescriptionDUnOperateurRichEditFonction;
    description->setText(QStringLiteral("description de..."));
    for (QAction *a : {description, TBItemExempleNumeriqueRichEditFonction, TBItemExempleGraphiqueRichEditFonction}) {
        a->setVisible(true);
        a->setEnabled(false);
    }
    // 5.
    const QString name = TBSubMemuItemRichEditFonctionBeforepopup(at);
    const int kind = name.isEmpty() ? -1 : OperatorClassOfRow(SearchOperatorIndex(name));
    const bool stored = kind == 7 || kind == 8 || kind == 9;
    // 6.
    if (name.size() >= 2 && !stored) {
        description->setText(QStringLiteral("description de ") + name.section(QLatin1Char('('), 0, 0));
        description->setEnabled(true);
        TBItemExempleNumeriqueRichEditFonction->setEnabled(true);
        TBItemExempleGraphiqueRichEditFonction->setEnabled(true);
    }
    // 7.
    if (!readOnly)
        PListeDesFonctions();
    if (QMenu *insert = TBSubmenuItemRichEditFonction->findChild<QMenu *>(QStringLiteral("TBSubmenuItemInsererOp")))
        insert->setEnabled(!readOnly);
    // 8. The stored operator under the mouse.
    if (stored) {
        PopupOperatorName = name;
        TBItemEffacer->setText(QStringLiteral("effacer %1 de la mémoire").arg(name));
        TBItemDecrire->setText(QStringLiteral("décrire/voir la description de %1").arg(name));
        for (QAction *a : {TBItemEffacer, TBItemDecrire}) {
            a->setVisible(true);
            a->setEnabled(true);
        }
        if (kind == 9) {
            PopupTableName = name;
            TBItemTabSave->setText(QStringLiteral("enregistrer le tableau ") + name + QStringLiteral(" dans un fichier"));
            TBItemVisuTable->setText(QStringLiteral("visualiser/modifier le tableau ") + name);
            for (QAction *a : {TBItemTabSave, TBItemVisuTable}) {
                a->setVisible(true);
                a->setEnabled(true);
            }
            // The viewer is offered once it exists.
            TBItemVisuTable->setEnabled(bool(tableViewerDialogFactory()));
        } else if (kind == 8) {
            PopupConstantName = name;
            TBItemModifyCons->setText(QStringLiteral("modifier la valeur de la constante ") + name);
            TBItemModifyCons->setVisible(true);
            TBItemModifyCons->setEnabled(true);
        }
    }
    // 9. The memorise command, while the analysis offers one.
    if (TBItemMemoriser->isEnabled()) {
        QString caption = TBItemMemoriser->text();
        if (!caption.isEmpty())
            caption[0] = caption[0].toLower();
        caption.chop(2);
        TBItemMemoriserPopup->setText(caption);
        TBItemMemoriserPopup->setVisible(true);
    } else {
        TBItemMemoriserPopup->setText(QStringLiteral("Mémoriser un opérateur"));
    }
    // 10.
    if (popUp)
        TBSubmenuItemRichEditFonction->popup(EditorPopupPoint);
}

// ---------------------------------------------------------------- description, illustrations

void TFGraphiques::TBItemDescriptionDUnOperateur2Click()
{
    const QString pattern = patternOf(TBItemDescriptionDUnOperateurRichEditFonction);
    if (!pattern.isEmpty() && descriptionShower())
        descriptionShower()(pattern);
}

void TFGraphiques::TBItemExempleClick(QAction *sender)
{
    const bool graphic = sender != TBItemExempleNumeriqueRichEditFonction;
    const QString pattern = patternOf(TBItemDescriptionDUnOperateurRichEditFonction);
    if (pattern.isEmpty())
        return;
    if (!graphic) {
        // The examples window shows it, as for the calculator's own illustration items.
        jorvane::TBItemExempleClick(pkStandard, pattern + QLatin1Char('('), false);
        return;
    }
    const TOperatorExample e = FindOperatorExample(pattern + QLatin1Char('('), 1);
    if (!e.Found)
        return;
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

void TFGraphiques::showIllustration(const TOperatorExample &e, const QString &name, const QString &phrase)
{
    TBItemSuivant->setVisible(e.Count > 1);
    LabelEntrezVotreFonction->setText(illustrationLabel(e, name));
    setWindowTitle(Graph2DBaseCaption(clone_) + QStringLiteral(" (") + phrase + QLatin1Char(')'));
    IllustrationCaption = true;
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
    g.BZoomDrawing = true;
    g.BZoomReset = false;
    g.BZoomFixed = true;
    g.BZoomed = true;
    RichEditFonction_OnKeyPress(13);
    ResetMemoriseCommand();
    g.BZoomFixed = false;
    g.BZoomDrawing = false;
}

void TFGraphiques::TBItemSuivantClick()
{
    OperatorExamples &ex = operatorExamples();
    if (ex.LastGraphExampleCount <= 1)
        return;
    const TOperatorExample e = GetGraphExample(ex.LastGraphExampleGroup);
    if (!e.Found)
        return;
    showIllustration(e, ExampleLabelName(LabelEntrezVotreFonction->text()));
}

// ---------------------------------------------------------------- erasing entries

void TFGraphiques::TBItemEffacerEntreesToutesClick()
{
    ResetMemoriseCommand();
    *CurrentEntry() = 0;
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
    cmd_Raz(TBItemEffacerEntreesToutes);
    for (QAction *a : {TBItemPrintEntries, TBItemPrintEntriesToolBar, TBItemOpenRichEditView,
                       TBItemEffacerEntreeCours})
        a->setEnabled(false);
    SpeedButtonOpenRichEditView->setEnabled(false);
    RefreshEntryView(IsClone() ? evGraph2DClone : evGraph2D, true);
    cfcompositeHost().SetDocumentModified();
}

void TFGraphiques::TabTextIndiceDeleteTextIndex(int entryIndex)
{
    auto &pairs = Core.Functions.EntryFunctionPairs;
    if (pairs.empty())
        return;
    // Each function drawn from the entry goes in turn; removing one renumbers the pairs at
    // once, so that a second pair of the entry still names its own function.
    int removed = 0;
    for (;;) {
        auto it = std::find_if(pairs.begin(), pairs.end(),
                               [entryIndex](const std::pair<int, int> &p) { return p.first == entryIndex; });
        if (it == pairs.end())
            break;
        const int c = it->second;
        pairs.erase(it);
        ++removed;
        if (c < 0 || c >= Core.Functions.FunctionCount())
            continue;
        RemoveDrawnFunction(Core, c);
        Core.KeepSampleCaches = true;
        Core.Plot.UseCachedSamples = true;
        bmpDrawing();
        OnPaint();
    }
    if (removed > 1)
        ShowMessageReset(QStringLiteral("erreur interne TabTextIndiceDeleteTextIndex ") + FormatInteger(removed));
    for (auto &p : pairs)
        if (p.first > entryIndex)
            --p.first;
}

bool TFGraphiques::ContainFunction(int x, int y, int n, int radius, int tolerance) const
{
    return jorvane::ContainFunction(Core.Plot, Core.Functions, x, y, n, radius, tolerance);
}

// ---------------------------------------------------------------- printing

void TFGraphiques::PrintEntriesClick()
{
    if (!TBItemPrintEntries->isEnabled())
        return;
    QPrinter &printer = CurrentPrinter();
    QPrintDialog dialog(&printer, this);
    dialog.setOptions(QAbstractPrintDialog::PrintDialogOptions());
    if (ExecSystemDialog(dialog) == QDialog::Accepted && !PrintDlgFonctionAccept(printer))
        ShowMessageReset(QStringLiteral("Impression impossible"));
}

bool TFGraphiques::PrintDlgFonctionAccept(QPrinter &printer)
{
    // Printed through the view of all entries (made when needed), without the highlight.
    const TEntryViewOwner list = IsClone() ? evGraph2DClone : evGraph2D;
    TFRichEditViewNew *&view = EntryViewRef(list);
    if (!view)
        view = new TFRichEditViewNew(list, this);
    UpdateRichEditView(list, true, false);
    const QTextDocument &doc = *view->RichEditView->document();
    const bool printed = PrintRichEditRange(doc, 0, doc.characterCount() - 1, printer, PageMargins());
    UpdateRichEditView(list, true, true);
    return printed;
}

} // namespace jorvane
