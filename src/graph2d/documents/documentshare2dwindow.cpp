// The 2D window's share of a document: the window hands its record, its tables and its layout
// to the windowless readers and writers (documentshare2d.cpp), then takes back what was read.
#include <QAction>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>

#include <exception>

#include "common/dialogs.h"
#include "controls/colorscontainer.h"
#include "documents/documentmessages.h"
#include "documents/graphparam.h"
#include "graph2d/window/tfgraphiques.h"
#include "language/compiled/cfcomposite.h"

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
    const TGraphLayout2D layout = share.Layout;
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

TGraphLayout2D TFGraphiques::DocumentLayout() const
{
    // The operator list and the all-entries view are not docked here: they do not exist yet.
    TGraphLayout2D l;
    l.FormWidth = width();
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

void TFGraphiques::RestoreDocumentLayout(const TGraphLayout2D &l)
{
    LayoutRestoring = true;
    // The width the form needs to give the graph its stored width. The operator list and the
    // tool windows that a too wide form would close are not docked here.
    const int formWidth = width() + l.PanelGraphiqueWidth - ImageGraphique->width();
    const int formHeight = l.FormHeight;
    if (formWidth > 0 && formHeight > 0)
        resize(formWidth, formHeight);
    // The graph pane takes its stored height, the editor the rest.
    if (l.PanelHautHeight > 0) {
        // The graph pane and the editor's, without the splitter between them.
        const QList<int> sizes = SplitterHautBas->sizes();
        const int total = sizes.value(0) + sizes.value(sizes.size() - 1);
        if (total > l.PanelHautHeight)
            SetPanelHautHeight(l.PanelHautHeight);
    }
    // A picture of a fixed size (the headless driver) takes the stored graph size.
    const bool fixedImage = ImageGraphique->minimumSize() == ImageGraphique->maximumSize();
    if (fixedImage && l.PanelGraphiqueWidth > 0 && l.PanelGraphiqueHeight > 0)
        SetImageSize(l.PanelGraphiqueWidth, l.PanelGraphiqueHeight);
    LayoutRestoring = false;
    PrintLayout.RemoveLayout();
    Core.ImageWidth = ImageGraphique->width();
    Core.ImageHeight = ImageGraphique->height();

    if (l.ModeSuperpo != BModeSuperpo)
        cmdModeSuperpo_OnClick();
    const QStringList *texts = EntryTexts();
    const int *current = CurrentEntry();
    if (texts && current && texts->size() > *current)
        UpdateEntrees(false);
    RecallKeys.Forget();
    UpdateCursorAndBlockPos(true);
}

} // namespace jorvane
