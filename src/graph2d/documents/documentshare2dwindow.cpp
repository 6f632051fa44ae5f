// The 2D window's share of a document: the window hands its record, its tables and its layout
// to the windowless readers and writers (documentshare2d.cpp), then takes back what was read.
#include <QAction>
#include <QDockWidget>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>

#include <algorithm>
#include <array>
#include <exception>

#include "catalogue/operatorlist.h"
#include "common/program/dialogs.h"
#include "controls/colors/colorscontainer.h"
#include "controls/entries/entryview.h"
#include "documents/documentmessages.h"
#include "documents/graphparam.h"
#include "graphwidgets/documents/dockedlayout.h"
#include "graph2d/window/tfgraphiques.h"
#include "language/compiled/cfcomposite.h"
#include "platform/systemhelpers.h"

namespace jorvane {

void TFGraphiques::WriteGraphParamToFile(BinaryWriter &f, const QString &)
{
    UpdateGraphParam();
    WriteGraphParam2D(f, GraphParam());
}

namespace {

// A record read by `read` into a copy of the window's: a damaged one changes nothing. The
// read drops the record's picture copies.
bool loadRecord(TFGraphiques &w, BinaryReader &f, const QString &fileName,
                void (*read)(BinaryReader &, TGraphParam2D &))
{
    TGraphParam2D record = w.GraphParam();
    try {
        read(f, record);
    } catch (const std::exception &) {
        ShowNotADocumentMessage(fileName);
        return false;
    }
    w.GraphParam() = std::move(record);
    w.ApplyGraphParam(w.GraphParam());
    return true;
}

} // namespace

bool TFGraphiques::LoadGraphParamFromFile(BinaryReader &f, const QString &fileName)
{
    return loadRecord(*this, f, fileName, ReadGraphParam2D);
}

bool TFGraphiques::LoadGraphParamV10FromFile(BinaryReader &f, const QString &fileName)
{
    return loadRecord(*this, f, fileName, ReadGraphParamV10);
}

void TFGraphiques::WriteObjectsToFile(BinaryWriter &f, const QString &fileName)
{
    WriteObjectShare(f, fileName, ObjectTables());
}

bool TFGraphiques::LoadObjectsFromFile(BinaryReader &f, const QString &fileName)
{
    const TGraphState2D &g = Core.Graph;
    try {
        ReadObjectShare(f, fileName, *this, TObjectWorldWindow{g.XMin, g.XMax, g.YMin, g.YMax});
    } catch (const std::exception &) {
        ShowNotADocumentMessage(fileName);
        return false;
    }
    // The objects at the current domain, the depth table rebuilt from the lists.
    Core.Objects().UpdateTabBaseGraphObject(g.XMin, g.XMax, g.YMin, g.YMax);
    return true;
}

void TFGraphiques::WriteFunctionsToFile(BinaryWriter &f, const QString &fileName)
{
    WriteFunctionShare(f, fileName, Core.Functions, Core.Plot.Mem, DocumentLayout());
}

bool TFGraphiques::LoadFunctionsFromFile(BinaryReader &f, const QString &fileName,
                                         const QString &version)
{
    TFunctionShare2D share;
    try {
        ReadFunctionShare(f, fileName, version, this, share);
    } catch (const std::exception &) {
        ShowNotADocumentMessage(fileName);
        return false;
    }
    ApplyFunctionShareRead(share);
    return true;
}

void TFGraphiques::ApplyFunctionShareRead(TFunctionShare2D &share)
{
    const TGraphWindowLayout layout = share.Layout;
    ApplyFunctionShare(share, Core.Functions, Core.Plot);
    Core.ClickedElement = TGraphHit(); // it named the functions that went
    // The functions' colours join the shared palette.
    for (const CFcompositePtr &fn : Core.Functions.Functions)
        for (TColor c : {fn->Color, fn->PointColor, fn->ErrorStatColor, fn->ErrorSystDownColor,
                         fn->ErrorSystUpColor})
            ColorsContainer().AddColor(c);
    UpdateAllToolBarColors();
    RestoreDocumentLayout(layout);
}

TGraphWindowLayout TFGraphiques::DocumentLayout() const
{
    TGraphWindowLayout l;
    SetDockedLayout(l, width(), clone_ ? pwClone2D : pwGraph2D, clone_ ? evGraph2DClone : evGraph2D);
    l.FormHeight = height();
    l.ImageWidth = ImageGraphique->width();
    l.ImageHeight = ImageGraphique->height();
    // The picture fills the graph panel (also when the window is driven without being shown,
    // its panels then never laid out).
    l.PanelGraphiqueWidth = ImageGraphique->width();
    l.PanelGraphiqueHeight = ImageGraphique->height();
    l.PanelHautWidth = PanelHaut->width();
    l.PanelHautHeight = PanelHaut->height();
    // The pane of the graph and of the editor together.
    l.PanelHautBasViewWidth = SplitterHautBas->width();
    l.PanelHautBasViewHeight = SplitterHautBas->height();
    l.PanelBasWidth = PanelBas->width();
    l.PanelBasHeight = PanelBas->height();
    l.ModeSuperpo = BModeSuperpo;
    return l;
}

void TFGraphiques::RestoreDocumentLayout(const TGraphWindowLayout &l)
{
    // A hidden window's picture has the width of no layout yet (its panels are laid out when
    // it shows): the form would be sized from a wrong width. Its sizes wait for the show.
    const bool fixedImage = ImageGraphique->minimumSize() == ImageGraphique->maximumSize();
    if (!Sizing.KeepForShow(l, !fixedImage && !isVisible()))
        RestoreDocumentSizes(l);
    PrintLayout.RemoveLayout();
    RestoreEntryLayout(*this, l.ModeSuperpo, BModeSuperpo);
}

bool TFGraphiques::LayoutWasLaidOut(const TGraphWindowLayout &l) const
{
    return l.PanelGraphiqueHeight > 0 && l.PanelHautHeight >= l.PanelGraphiqueHeight &&
           l.PanelHautHeight >= PanelHautMinimumHeight();
}

void TFGraphiques::RestoreDocumentSizes(const TGraphWindowLayout &l)
{
    LayoutRestoring = true;
    const int here = clone_ ? pwClone2D : pwGraph2D;
    const TEntryViewOwner viewList = clone_ ? evGraph2DClone : evGraph2D;
    // A picture of a fixed size (the headless driver) takes the stored graph size, its window
    // the stored sizes as they were written.
    const bool fixedImage = ImageGraphique->minimumSize() == ImageGraphique->maximumSize();
    // A layout never laid out holds no sizes to give a window that lays itself out: it keeps
    // its own (its graph would otherwise take the height of a pane that never had one, down to
    // its minimum).
    const bool sized = fixedImage || LayoutWasLaidOut(l);
    // The width the form needs to give the graph its stored width.
    int formWidth = width() + l.PanelGraphiqueWidth - ImageGraphique->width();
    const int screenWidth = LayoutScreenWidth();
    auto fits = [&] { return !sized || formWidth < screenWidth + 12; };
    // Too wide: the operator list docked here leaves first, then the docked tool windows.
    if (!fits())
        formWidth -= CloseDockedOperatorList(*this, here);
    if (!fits()) {
        const int toolsWidth = LeftDockedToolsWidth(*this);
        if (toolsWidth > 0) {
            formWidth -= toolsWidth;
            const std::array<std::pair<QAction *, void (TFGraphiques::*)(QAction *)>, 3> tools = {{
                {TBItemLabelsGraph, &TFGraphiques::TBItemToolsLabelsGraphClick},
                {TBItemAxesGraph, &TFGraphiques::TBSubmenuItemToolsAxesGraphClick},
                {TBItemColorsGraph, &TFGraphiques::TBItemToolsColorsGraphClick},
            }};
            for (const auto &[item, close] : tools)
                if (item && item->isChecked())
                    (this->*close)(item);
        }
    }
    // The view of all entries can be opened when the window has entries.
    const QStringList *entries = EntryTexts();
    const bool anyEntry = entries && !entries->isEmpty();
    if (TBItemOpenRichEditView)
        TBItemOpenRichEditView->setEnabled(anyEntry);
    if (SpeedButtonOpenRichEditView)
        SpeedButtonOpenRichEditView->setEnabled(anyEntry);
    if (l.EntriesViewDocked) {
        TFRichEditViewNew *view = EntryViewRef(viewList);
        if (!view || !view->ToolWindowVisible())
            SpeedButtonOpenRichEditViewClick();
        view = EntryViewRef(viewList);
        if (view)
            DockEntriesViewSized(*view, l.EntriesViewWidth, l.EntriesViewHeight);
    } else if (EntriesViewDocked(viewList)) {
        SpeedButtonOpenRichEditViewClick();
    }
    const int formHeight = l.FormHeight;
    if (sized && formWidth > 0 && formHeight > 0) {
        // Within the screen's free area, its frame included.
        const QSize frame = frameGeometry().size() - size();
        const QRect area = AvailableScreenArea().adjusted(0, 0, -frame.width(), -frame.height());
        // The window system may take its time: the size that then settles is the document's,
        // not the user's.
        const QSize fitted = FitToDesktop(QSize(formWidth, formHeight), minimumSize(), area);
        Sizing.Settle(fitted);
        resize(fitted);
    }
    // The graph pane takes its stored height, the editor the rest.
    if (sized && l.PanelHautHeight > 0) {
        // The graph pane and the editor's, without the splitter between them.
        const QList<int> sizes = SplitterHautBas->sizes();
        const int total = sizes.value(0) + sizes.value(sizes.size() - 1);
        if (total > l.PanelHautHeight)
            SetPanelHautHeight(l.PanelHautHeight);
    }
    if (fixedImage && l.PanelGraphiqueWidth > 0 && l.PanelGraphiqueHeight > 0)
        SetImageSize(l.PanelGraphiqueWidth, l.PanelGraphiqueHeight);
    LayoutRestoring = false;
    Core.ImageWidth = ImageGraphique->width();
    Core.ImageHeight = ImageGraphique->height();
}

} // namespace jorvane
