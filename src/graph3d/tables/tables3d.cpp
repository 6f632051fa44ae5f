// The 3D window's commands on tables: the export and the viewer of its surfaces' values, the
// stored tables saved, viewed and loaded, and the next illustration of an example.
#include "graph3d/window/tfgraphiques3d.h"
#include "graph3d/tables/valuetables3d.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTimer>

#include "catalogue/examplemode.h"
#include "common/program/dialogs.h"
#include "controls/entries/entryrichedit.h"
#include "controls/popups/toolbaritem.h"
#include "graphwidgets/tables/tabledialogs.h"
#include "language/compiled/cfcomposite.h"
#include "language/optable/operatorexamples.h"
#include "language/optable/operatortable.h"
#include "settings/textoptions.h"
#include "values/evalstate.h"
#include "graphwidgets/window/windowtexts.h"

namespace jorvane {

// Builds the export submenu once and hangs it on both the menu item and its toolbar twin. The
// actions it only captions or connects, such as TBItemViewTab and TBItemSuivant, must exist before
// this runs.
void TFGraphiques3D::buildValueTableItems()
{
    TBSubmenuItemSaveTabMenu = new QMenu(this);
    TBSubmenuItemSaveTabMenu->setObjectName(QStringLiteral("TBSubmenuItemSaveTabMenu"));
    TBItemSaveTab = TBSubmenuItemSaveTabMenu->addAction(QStringLiteral("dans un fichier &texte..."));
    TBItemSaveTab->setObjectName(QStringLiteral("TBItemSaveTab"));
    connect(TBItemSaveTab, &QAction::triggered, this, [this] { TBItemSaveFunctionsTextTabClick(); });
    TBSubmenuItemSaveBinaryTab = TBSubmenuItemSaveTabMenu->addMenu(QStringLiteral("dans un fichier &binaire"));
    TBSubmenuItemSaveBinaryTab->setObjectName(QStringLiteral("TBSubmenuItemSaveBinaryTab"));
    TBSubmenuItem8 = TBSubmenuItemSaveTabMenu->addMenu(QStringLiteral("dans un fichier &Excel"));
    TBSubmenuItem8->setObjectName(QStringLiteral("TBSubmenuItem8"));
    // Both submenus are filled at each opening, so they show the functions as they are at that
    // moment.
    for (QMenu *m : {TBSubmenuItemSaveBinaryTab, TBSubmenuItem8})
        connect(m, &QMenu::aboutToShow, this, [this, m] { TBSubmenuItemSaveBinaryOrExcelTabPopup(m); });
    // The menu's own signal is used because its items are replaced at each opening: it passes the
    // chosen action, whose tag tells the function.
    connect(TBSubmenuItemSaveBinaryTab, &QMenu::triggered, this,
            [this](QAction *a) { TBItemSaveFunctionBinaryTabClick(a); });
    connect(TBSubmenuItem8, &QMenu::triggered, this, [this](QAction *a) { TBItemSaveFunctionExcelTabClick(a); });
    for (QAction *a : {TBSubmenuItemSaveTab, TBSubMenuItemSaveTabToolBar}) {
        a->setText(QStringLiteral("Enregistrer les fonctions tracées sous forme &tabulées"));
        a->setMenu(TBSubmenuItemSaveTabMenu);
    }
    TBItemViewTab->setText(QStringLiteral("&Données numériques des fonctions..."));
    TBItemViewTabToolBar->setText(QStringLiteral("Données numériques des fonctions"));
    for (QAction *a : {TBItemViewTab, TBItemViewTabToolBar})
        connect(a, &QAction::triggered, this, [this] { TBItemViewTabClick(); });
    TBItemLoadTable = new QAction(QStringLiteral("Charger un &tableau..."), this);
    TBItemLoadTable->setObjectName(QStringLiteral("TBItemLoadTable"));
    connect(TBItemLoadTable, &QAction::triggered, this, [this] { TBItemLoadTableClick(); });
    connect(TBItemSuivant, &QAction::triggered, this, [this] { TBItemSuivantClick(); });
}

// ---------------------------------------------------------------- values of the surfaces

void TFGraphiques3D::TBItemSaveFunctionsTextTabClick() { RunTabExport3D(*this, false, -1); }

void TFGraphiques3D::TBSubmenuItemSaveBinaryOrExcelTabPopup(QMenu *sender)
{
    if (!sender)
        return;
    // Without this the items of the previous opening would stay and the list would grow.
    sender->clear();
    for (int k = 1; k <= NbFComposite(); ++k) {
        const CFcomposite *f = Functions.Functions[size_t(k - 1)].get();
        const QString text = f ? f->GetExpressionText() : QString();
        QString fitted;
        const bool cut = FitExpressionCaption(font(), text, fitted);
        const QString number = QString::number(k);
        QAction *a = sender->addAction(MenuText(QStringLiteral("F") + number + QStringLiteral(" [ ") + fitted));
        // The tag is the number shown, counted from 1. The click handlers take 1 off to get the
        // index in the list.
        SetItemTag(a, k);
        // The caption had to be shortened, so the full expression goes into a tooltip. A QMenu
        // shows no tooltips unless told to.
        if (cut) {
            a->setToolTip(QStringLiteral("F") + number + QLatin1Char('[') + text + QLatin1Char(']'));
            sender->setToolTipsVisible(true);
        }
    }
}

void TFGraphiques3D::TBItemSaveFunctionBinaryTabClick(QAction *sender)
{
    // A missing sender becomes -1 and fails the range test below, as does a tag beyond the present
    // number of functions. Tag 3 gives index 2.
    const int f = sender ? ItemTag(sender) - 1 : -1;
    if (f >= 0 && f < NbFComposite())
        WriteSurfaceTable(*this, f, false);
}

void TFGraphiques3D::TBItemSaveFunctionExcelTabClick(QAction *sender)
{
    // Same path as the binary export; only the flag passed on differs.
    const int f = sender ? ItemTag(sender) - 1 : -1;
    if (f >= 0 && f < NbFComposite())
        WriteSurfaceTable(*this, f, true);
}

// Null while there is no viewer, since the cast passes a null pointer through.
TFViewTab3D *TFGraphiques3D::ValueTableWindow() const { return qobject_cast<TFViewTab3D *>(ViewTab3D.data()); }

void TFGraphiques3D::TBItemViewTabClick()
{
    // The values read from a document are known as singles only: computed again first.
    TakeSurfaceValues(*this);
    // One viewer serves the window: an existing one is restored if minimised and shown again, not
    // doubled.
    if (TFViewTab3D *v = ValueTableWindow()) {
        if (v->isMinimized())
            v->showNormal();
        v->ShowViewer();
        return;
    }
    TFViewTab3D *v = nullptr;
    try {
        v = new TFViewTab3D(*this);
    } catch (const std::bad_alloc &) {
        ViewTab3D = nullptr;
        dialogs().ShowMessage(QStringLiteral("Mémoire disponible insuffisante !"), QString());
        return;
    }
    // The window's closing step closes and releases it.
    ViewTab3D = v;
    // The viewer is already registered at this point, so ValueTableWindow returns it while it is
    // being shown.
    v->ShowViewer();
}

void TFGraphiques3D::RefreshValueTables()
{
    // A hidden viewer costs nothing: neither its tables nor the missing values are worked out.
    TFViewTab3D *v = ValueTableWindow();
    if (!v || !v->isVisible())
        return;
    v->DataRefresh();
    const bool known = SurfaceValuesKnown(*this);
    // A document read while the window shows: its surfaces are computed again once this
    // redraw has ended (once only, should that computation not give them).
    if (known || surfaceValuesAsked_) {
        // Known values clear the flag, so that a document read later can ask again. While they are
        // still missing it stays set, which keeps a computation that failed from being started
        // again at each redraw.
        surfaceValuesAsked_ = !known;
        return;
    }
    // Set before the timer fires, so that another refresh in between does not queue a second
    // computation.
    surfaceValuesAsked_ = true;
    // A delay of 0 runs the call from the event loop, after the current redraw has returned.
    // Having `this` as context drops the call if the window is destroyed first, and visibility is
    // tested again because the viewer may have been closed meanwhile.
    QTimer::singleShot(0, this, [this] {
        if (ValueTableWindow() && ValueTableWindow()->isVisible())
            TakeSurfaceValues(*this);
    });
}

// ---------------------------------------------------------------- stored tables

void TFGraphiques3D::EnregistrerTableau(QAction *sender)
{
    // Cleared on both sides of the save, so that an older error is not taken for one of this save,
    // nor an error of this save for one of the next evaluation.
    evalState().ErrorText.clear();
    // The item's caption is the only link to the table, so it has to yield the stored name.
    if (sender)
        SaveStoredTable(PlainMenuCaption(sender->text()));
    evalState().ErrorText.clear();
}

void TFGraphiques3D::VisualiserTableau(QAction *sender)
{
    if (sender)
        ViewStoredTable(this, PlainMenuCaption(sender->text()));
}

void TFGraphiques3D::TBItemLoadTableClick()
{
    const TOperatorTable &t = operatorTable();
    // Without a valid row for the operator there is no name to insert, and the entry stays
    // untouched.
    if (!t.validRow(t.RowOpenFileTab))
        return;
    // Loading goes through the entry line: the operator's name is appended to what is typed there,
    // then key 13 (carriage return) is handed to the entry's key handler, as if the user had typed
    // both.
    RichEditFonction->SetAllText(RichEditFonction->Text() + t.OpStringNames[std::size_t(t.RowOpenFileTab)],
                                 EntryLookFromTextOptions().Format(textOptions().COLTXT_FRAPPE));
    RichEditFonction_OnKeyPress(13);
}

void TFGraphiques3D::TBItemSuivantClick()
{
    OperatorExamples &ex = operatorExamples();
    // A group of one example, or none, has no next one to show.
    if (ex.LastGraphExampleCount <= 1)
        return;
    // The group remembered from the last example decides where the next one comes from. If none is
    // found the current illustration stays.
    const TOperatorExample e = GetGraphExample(ex.LastGraphExampleGroup);
    if (!e.Found)
        return;
    ShowIllustration(e, ExampleLabelName(LabelEntrezVotreFonction->text()));
}

} // namespace jorvane
