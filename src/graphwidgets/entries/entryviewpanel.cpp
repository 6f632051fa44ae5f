/*
 * Sets up the docked view of all entries at the top of a window's entry panel, works out how low
 * that panel may shrink, and prints the entries through the same view. The view is looked up by
 * its list through EntryViewRef at each use, so it may be created after the panel is built. The
 * frame and splitter are found again by their object names, which must therefore stay the same in
 * both places.
 */
#include "graphwidgets/entries/entryviewpanel.h"

#include "common/program/dialogs.h"
#include "controls/widgets/mysplitter.h"
#include "graphwidgets/window/splitrules.h"
#include "platform/richprint.h"

#include <QFrame>
#include <QMainWindow>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace jorvane {

void BuildGraphEntryViewPanel(QWidget *panelBas, TEntryViewOwner list)
{
    auto *layout = panelBas ? qobject_cast<QVBoxLayout *>(panelBas->layout()) : nullptr;
    if (!layout)
        return;
    auto *panel = new QFrame(panelBas);
    panel->setObjectName(QStringLiteral("PanelHautBasView"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(1);
    auto *pl = new QVBoxLayout(panel);
    pl->setContentsMargins(0, 0, 0, 0);
    NewEntryViewDock(panel);
    panel->hide();
    auto *splitter = new TMySplitter(panelBas);
    splitter->setObjectName(QStringLiteral("MySplitterView"));
    splitter->setFrameStyle(QFrame::Panel | QFrame::Raised);
    splitter->hide();
    splitter->OnEndMoving = [panelBas, splitter, list] {
        TFRichEditViewNew *view = EntryViewRef(list);
        const int d = splitter->NewSplit();
        // The view may not exist yet or may float in a window of its own; a drag then changes
        // nothing.
        if (!view || !view->Docked() || !view->ToolWindowVisible() || d == 0)
            return;
        // The height left for the rest of the panel once the view and the splitter are taken off.
        const int room = panelBas->height() - view->ToolWindowHeight() - splitter->height();
        view->SetToolWindowHeight(ViewHeightAfterSplit(view->ToolWindowHeight(), d, EntryViewMinClientHeight, room));
    };
    layout->insertWidget(0, panel);
    layout->insertWidget(1, splitter);
}

int EditorPanelMinimumHeight(const QWidget *panelBas)
{
    const QLayout *layout = panelBas ? panelBas->layout() : nullptr;
    if (!layout)
        return PanelBasFloor;
    // isHidden() tells whether the widget itself was hidden; isVisible() would also be false while
    // the whole window is not shown yet.
    int view = 0;
    for (const char *name : {"PanelHautBasView", "MySplitterView"})
        if (const auto *w = panelBas->findChild<QWidget *>(QLatin1String(name), Qt::FindDirectChildrenOnly);
            w && !w->isHidden())
            view += w->minimumHeight() + std::max(0, layout->spacing());
    return std::max(layout->minimumSize().height(), PanelBasFloor + view);
}

bool PrintGraphEntries(QPrinter &printer, TEntryViewOwner list, QMainWindow *owner, QString *failure)
{
    // A reference, so a view made here is also the one that later calls find.
    TFRichEditViewNew *&view = EntryViewRef(list);
    if (!view)
        view = new TFRichEditViewNew(list, owner);
    UpdateRichEditView(list, true, false);
    const QTextDocument &doc = *view->RichEditView->document();
    // A document's character count includes its final paragraph mark, hence the -1; an empty
    // document gives the range 0 to 0.
    const bool printed = PrintRichEditRange(doc, 0, doc.characterCount() - 1, printer, PageMargins(), failure);
    // Puts the highlight back, whether or not the printing worked.
    UpdateRichEditView(list, true, true);
    return printed;
}

void PrintGraphEntriesCommand(TEntryViewOwner list, QMainWindow *owner)
{
    QPrinter &printer = CurrentPrinter();
    QPrintDialog dialog(&printer, owner);
    dialog.setOptions(QAbstractPrintDialog::PrintDialogOptions());
    QString why = QStringLiteral("Impression impossible");
    if (ExecSystemDialog(dialog) == QDialog::Accepted && !PrintGraphEntries(printer, list, owner, &why))
        ShowMessageReset(why);
}

} // namespace jorvane
