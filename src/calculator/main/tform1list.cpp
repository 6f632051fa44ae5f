// The calculator window's commands for the operator list: its three items, showing, moving
// and hiding the list, bringing it back at start-up as it was left, and what it keeps of it at
// close.
#include "calculator/main/tform1.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QTreeWidget>

#include <new>

#include "catalogue/operatorlist.h"
#include "common/program/dialogs.h"
#include "graph2d/window/tfgraphiques.h"
#include "graph3d/window/tfgraphiques3d.h"
#include "language/entry/entryassignment.h"
#include "language/optable/operatorlisthooks.h"
#include "language/optable/operatorstore.h"
#include "settings/registrystore.h"

namespace jorvane {

namespace {

const char *const ListItemNames[] = {"TBItemListeOperateurs", "TBItemListeOperateursMenu1",
                                     "TBItemListeOperateursMenu2"};

TFGraphiques *listGraphWindow(int window)
{
    switch (window) {
    case pwGraph2D: return FGraphiques();
    case pwClone2D: return FGraphiquesClone();
    default: return nullptr;
    }
}

TFGraphiques3D *listGraph3DWindow(int window)
{
    switch (window) {
    case pwGraph3D: return FGraphiques3D();
    case pwClone3D: return FGraphiques3DClone();
    default: return nullptr;
    }
}

QMainWindow *listHost(int window)
{
    if (window == pwCalculator)
        return Form1();
    if (QMainWindow *g = listGraphWindow(window))
        return g;
    return listGraph3DWindow(window);
}

// A table element assigned in an entry: the graph windows redraw what depends on the table and
// the list describes its selected entry again.
class CalculatorTableAssignmentWindows final : public ITableAssignmentWindows {
public:
    void StoredOperatorReplaced(const QString &name) override
    {
        storedOperatorWindows().OperatorChanged(name);
    }
    void RefreshOperatorList() override
    {
        if (IOperatorListHooks *list = operatorListHooks())
            list->RefreshSelection();
    }
};
CalculatorTableAssignmentWindows tableAssignment;

void installListHosts()
{
    TOperatorListHosts &h = operatorListHosts();
    h.Window = listHost;
    h.SetSuppressResizeRedraw = [](int window, bool on) {
        if (TFGraphiques *g = listGraphWindow(window))
            g->BSuspendResizeRedraw = on;
        else if (TFGraphiques3D *g3 = listGraph3DWindow(window))
            g3->Resizing = on;
    };
    h.RunResizeHandler = [](int window) {
        if (TFGraphiques *g = listGraphWindow(window))
            g->PanelGraphique_OnResize();
    };
    h.MarkDocumentModified = [](int window) {
        if (TFGraphiques *g = listGraphWindow(window))
            g->SetModified();
    };
    h.SetListItemsChecked = &TForm1::SetListeOperateursChecked;
    // A stored table of the list opens in the 2D window's viewer, its name as the caption, over
    // the list.
    h.ViewTable = [](const QString &text) {
        if (TFGraphiques *g = FGraphiques()) {
            // The entry shows the table as "name[]".
            QAction item(text.section(QLatin1Char('['), 0, 0), nullptr);
            TFormListeOperateurs *list = FormListeOperateurs();
            g->VisualiserTableau(&item, list ? list->TreeViewListeOperateurs : nullptr);
        }
    };
}

// The list window made on first use; nullptr (after the message) when it cannot be made.
TFormListeOperateurs *createList()
{
    if (TFormListeOperateurs *f = FormListeOperateurs())
        return f;
    try {
        FormListeOperateurs() = new TFormListeOperateurs();
    } catch (const std::bad_alloc &) {
        delete FormListeOperateurs();
        FormListeOperateurs() = nullptr;
        ShowMessageReset(QStringLiteral("Mémoire disponible insuffisante !"));
    }
    return FormListeOperateurs();
}

// Moving the list into the calculator: the hosts' widths recorded, docked at the right, shown.
void moveListToCalculator(TFormListeOperateurs *f)
{
    f->RecordHostWidths();
    f->DockInto(pwCalculator);
    f->SetToolWindowVisible(true);
}

} // namespace

void TForm1::InitOperatorListItems()
{
    installListHosts();
    if (!tableAssignmentWindows())
        tableAssignmentWindows() = &tableAssignment;
    TBItemListeOperateurs = new QAction(QStringLiteral("Liste..."), this);
    TBItemListeOperateurs->setObjectName(QStringLiteral("TBItemListeOperateurs"));
    if (TBToolbarStandard)
        TBToolbarStandard->addAction(TBItemListeOperateurs);
    TBItemListeOperateursMenu1 = findChild<QAction *>(QStringLiteral("TBItemListeOperateursMenu1"));
    TBItemListeOperateursMenu2 =
        new QAction(QStringLiteral("&Liste de tous les opérateurs..."), this);
    TBItemListeOperateursMenu2->setObjectName(QStringLiteral("TBItemListeOperateursMenu2"));
    if (TBSubMenuItemOperators)
        TBSubMenuItemOperators->addAction(TBItemListeOperateursMenu2);
    for (QAction *item : {TBItemListeOperateurs, TBItemListeOperateursMenu1, TBItemListeOperateursMenu2}) {
        if (!item)
            continue;
        item->setEnabled(true);
        item->setCheckable(true);
        // The handler reads the tick the item had before the click.
        connect(item, &QAction::triggered, this, [this, item](bool checked) {
            item->setChecked(!checked);
            ToggleListeDesOperateursClick(item);
        });
    }
    ListRestorePending = false;
}

void TForm1::SetListeOperateursChecked(bool checked)
{
    for (int w = 0; w < PadWindowCount; ++w)
        if (QMainWindow *window = listHost(w))
            for (const char *name : ListItemNames)
                if (auto *item = window->findChild<QAction *>(QLatin1String(name)))
                    item->setChecked(checked);
}

void TForm1::ToggleListeDesOperateursClick(QAction *item)
{
    ListRestorePending = false;
    TFormListeOperateurs *f = FormListeOperateurs();
    if (item && item->isChecked() && f) {
        const int at = f->CurrentHost();
        if (IsGraphHost(at)) {
            // The list comes here from a graph window, which keeps its picture meanwhile.
            if (TFGraphiques *g = listGraphWindow(at))
                g->BSuspendResizeRedraw = true;
            f->SetToolWindowVisible(false);
            moveListToCalculator(f);
        } else {
            // Docked here, or floating: the list goes away.
            f->SetToolWindowVisible(false);
            SetListeOperateursChecked(false);
        }
        return;
    }
    f = createList();
    if (!f)
        return;
    moveListToCalculator(f);
    f->OpenedOnce = true;
    SetListeOperateursChecked(true);
}

void TForm1::InitTBToolListOp()
{
    if (ListRestoreDone)
        return;
    ListRestoreDone = true;
    const OperatorListWindowState st = LoadOperatorListWindowState();
    ListRestorePending = st.VISIBLE;
    const bool floating = st.CurrentDockOwner == QStringLiteral("+");
    if (ListRestorePending && (floating || st.CurrentDockOwner == objectName())) {
        const bool created = !FormListeOperateurs();
        TFormListeOperateurs *f = createList();
        if (f) {
            if (created)
                f->OpenedOnce = true;
            f->MakeFloating();
            f->setToolWidth(std::max(st.WIDTH, TFormListeOperateurs::MinimumClientWidth));
            if (floating) {
                if (created)
                    f->RecordHostWidths();
                f->SetToolWindowVisible(true);
                SetListeOperateursChecked(true);
            } else if (TBItemListeOperateursMenu1) {
                TBItemListeOperateursMenu1->setChecked(false);
                ToggleListeDesOperateursClick(TBItemListeOperateursMenu1);
            }
        }
    }
    ListRestorePending = false;
}

bool TForm1::SaveOperatorListState()
{
    TFormListeOperateurs *f = FormListeOperateurs();
    if (!f || !f->TBToolWindowListeOperateurs)
        return true;
    const int at = f->CurrentHost();
    QMainWindow *owner = at >= 0 ? listHost(at) : nullptr;
    const TTBToolWindow *dock = f->TBToolWindowListeOperateurs;
    return SaveOperatorListWindowState(owner ? owner->objectName() : QString(), dock->isVisible(),
                                       f->ToolWidth, at == pwCalculator);
}

int TForm1::WidthWithoutOperatorList() const
{
    const TFormListeOperateurs *f = FormListeOperateurs();
    const bool docked = f && f->TBToolWindowListeOperateurs && f->CurrentHost() == pwCalculator
                        && f->TBToolWindowListeOperateurs->isVisible();
    return CalculatorWidthToStore(width(), docked, docked ? f->ToolWidth : 0);
}

void TForm1::FreeOperatorList()
{
    if (tableAssignmentWindows() == &tableAssignment)
        tableAssignmentWindows() = nullptr;
    // The list lives as long as the calculator; its tool window goes before the hosts do.
    delete FormListeOperateurs();
    FormListeOperateurs() = nullptr;
    operatorListHosts() = TOperatorListHosts();
}

} // namespace jorvane
