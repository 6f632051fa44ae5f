// The 2D window's splitters: the one under the graph panel, the one under the docked view of
// all entries, and the one at the left of the panel right of the editor. Each only reports how
// far it was dragged; the window then sizes its panels under fixed limits.
#include "graphwidgets/window/splitrules.h"
#include "graph2d/window/tfgraphiques.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QSplitter>
#include <QSplitterHandle>
#include <QVBoxLayout>

#include <algorithm>

#include "controls/entries/entryrichedit.h"
#include "controls/entries/entryview.h"
#include "controls/widgets/mysplitter.h"

namespace jorvane {

namespace {

// The smallest height a panel takes in the window's layout.
int minimumHeightOf(const QWidget *w)
{
    return w->minimumHeight() > 0 ? w->minimumHeight() : std::max(0, w->minimumSizeHint().height());
}

int minimumWidthOf(const QWidget *w)
{
    return w->minimumWidth() > 0 ? w->minimumWidth() : std::max(0, w->minimumSizeHint().width());
}

TFRichEditViewNew *dockedView(const TFGraphiques *w)
{
    TFRichEditViewNew *view = EntryViewRef(w->IsClone() ? evGraph2DClone : evGraph2D);
    return view && view->Docked() && view->ToolWindowVisible() ? view : nullptr;
}

} // namespace

void TFGraphiques::buildSplitters()
{
    // The splitter under the graph panel sits between the two panes; the panes' own handle
    // stays out of the way (no width, no mouse).
    MySplitterHautBas = new TMySplitter(SplitterHautBas);
    MySplitterHautBas->setObjectName(QStringLiteral("MySplitterHautBas"));
    MySplitterHautBas->SetAlign(TMySplitter::alTop);
    MySplitterHautBas->setFrameStyle(QFrame::Panel | QFrame::Raised);
    SplitterHautBas->insertWidget(1, MySplitterHautBas);
    SplitterHautBas->setHandleWidth(0);
    for (int i = 0; i < SplitterHautBas->count(); ++i)
        if (QSplitterHandle *h = SplitterHautBas->handle(i))
            h->setAttribute(Qt::WA_TransparentForMouseEvents);
    MySplitterHautBas->OnEndMoving = [this] { MySplitterViewOnEndMoving(MySplitterHautBas); };
    SplitterViewCreate();
}

void TFGraphiques::buildEditorRow(QVBoxLayout *bottom, QWidget *entryPanel)
{
    // The editor with its status bars at the left; the splitter and the panel holding the
    // entry buttons at the right. The editor takes what the row has beyond that panel.
    auto *row = new QWidget(PanelBas);
    row->setObjectName(QStringLiteral("PanelBasRow"));
    auto *rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(0);
    auto *editorColumn = new QWidget(row);
    auto *columnLayout = new QVBoxLayout(editorColumn);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    entryPanel->setParent(editorColumn);
    entryPanel->setMinimumWidth(PanelRichEditFonctionMinWidth);
    columnLayout->addWidget(entryPanel);
    columnLayout->addWidget(buildEntryStatusRow(editorColumn));
    columnLayout->addStretch(1);
    rowLayout->addWidget(editorColumn, 1);

    MySplitterBas = new TMySplitter(row);
    MySplitterBas->setObjectName(QStringLiteral("MySplitterBas"));
    MySplitterBas->SetAlign(TMySplitter::alRight);
    MySplitterBas->setFrameStyle(QFrame::Panel | QFrame::Raised);
    MySplitterBas->AutoActive = false;
    MySplitterBas->MinSize = 1;
    MySplitterBas->OnEndMoving = [this] { MySplitterBasEndMoving(MySplitterBas); };
    rowLayout->addWidget(MySplitterBas);

    PanelBasDroit = new QWidget(row);
    PanelBasDroit->setObjectName(QStringLiteral("PanelBasDroit"));
    PanelBasDroit->setFixedWidth(PanelBasDroitStartWidth);
    auto *right = new QVBoxLayout(PanelBasDroit);
    right->setContentsMargins(2, 0, 2, 0);
    right->setSpacing(2);
    for (QPushButton *b : {ButtonOk, effacerentrees, cmdRichEditFonctionRaz}) {
        b->setParent(PanelBasDroit);
        b->setFixedHeight(24);
        b->setMinimumWidth(0);
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        right->addWidget(b);
    }
    right->addStretch(1);
    rowLayout->addWidget(PanelBasDroit);
    bottom->addWidget(row, 1);
}

void TFGraphiques::SplitterViewCreate()
{
    if (!MySplitterView)
        MySplitterView = PanelBas->findChild<TMySplitter *>(QStringLiteral("MySplitterView"));
    if (!MySplitterView)
        return;
    MySplitterView->AutoActive = false;
    MySplitterView->MinSize = 1;
    MySplitterView->OnEndMoving = [this] { MySplitterViewOnEndMoving(MySplitterView); };
}

int TFGraphiques::PanelBasHeight() const
{
    int h = PanelBas->height();
    if (dockedView(this)) {
        if (const auto *panel = PanelBas->findChild<QWidget *>(QStringLiteral("PanelHautBasView")))
            h -= panel->height();
        if (MySplitterView && !MySplitterView->isHidden())
            h -= MySplitterView->height();
    }
    return h;
}

int TFGraphiques::PanelHautMinimumHeight() const { return minimumHeightOf(PanelHaut); }

void TFGraphiques::SetPanelHautHeight(int height)
{
    QList<int> sizes = SplitterHautBas->sizes();
    if (sizes.size() < 2)
        return;
    int total = 0;
    for (int s : sizes)
        total += s;
    const int middle = sizes.size() > 2 ? sizes[1] : 0;
    // The editor's panel keeps its own minimum (its floor, and the docked view above it at the
    // height it has now).
    const int bas = KeepEditorPanelFloor();
    const int h = std::clamp(height, 0, std::max(0, total - middle - bas));
    if (sizes.size() > 2)
        SplitterHautBas->setSizes({h, middle, total - middle - h});
    else
        SplitterHautBas->setSizes({h, total - h});
}

void TFGraphiques::MySplitterViewOnEndMoving(TMySplitter *sender)
{
    if (!sender || (sender != MySplitterView && sender != MySplitterHautBas))
        return;
    const int d = sender->NewSplit();
    TFRichEditViewNew *view = dockedView(this);
    TSplitHeights in;
    in.Haut = PanelHaut->height();
    in.HautMin = minimumHeightOf(PanelHaut);
    in.Bas = PanelBasHeight();
    in.ViewDocked = view != nullptr;
    if (view) {
        in.View = view->ToolWindowHeight();
        in.ViewMin = EntryViewMinClientHeight + 4;
    }
    // The view's splitter counts only while the view is docked here.
    if (sender == MySplitterView && !view)
        return;
    if (d != 0) {
        const TSplitResult r = sender == MySplitterView ? SplitView(in, d) : SplitHautBas(in, d);
        if (view && r.View != in.View)
            view->SetToolWindowHeight(r.View);
        if (r.Haut != in.Haut)
            SetPanelHautHeight(r.Haut);
    }
    update();
    RichEditFonction->update();
    if (view)
        view->update();
}

void TFGraphiques::MySplitterBasEndMoving(TMySplitter *sender)
{
    if (!sender || sender != MySplitterBas || !PanelBasDroit)
        return;
    const int d = sender->NewSplit();
    QWidget *editor = RichEditFonction->parentWidget();
    if (d == 0 || !editor)
        return;
    const int w = SplitBas(editor->width(), std::max(PanelRichEditFonctionMinWidth, minimumWidthOf(editor)),
                           PanelBasDroit->width(), PanelBasDroitMinWidth, d);
    PanelBasDroit->setFixedWidth(w);
    // The row lays itself out again at once: the splitter stays against the panel's left edge.
    if (QWidget *row = PanelBasDroit->parentWidget(); row && row->layout())
        row->layout()->activate();
    update();
}

} // namespace jorvane
