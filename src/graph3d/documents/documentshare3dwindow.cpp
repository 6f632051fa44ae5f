// The 3D window's share of a document: the window hands its record, its tables, its functions
// and its layout to the windowless readers and writers (documentshare3d.cpp), then takes back
// what was read.
#include <QAction>
#include <QDockWidget>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QSplitter>

#include <algorithm>

#include "catalogue/operatorlist.h"
#include "catalogue/padwindows.h"
#include "controls/colors/colorscontainer.h"
#include "controls/entries/entryview.h"
#include "drawing/objects/objecttables.h"
#include "graphwidgets/documents/dockedlayout.h"
#include "graph3d/window/tfgraphiques3d.h"
#include "language/compiled/cfcomposite.h"
#include "platform/systemhelpers.h"

namespace jorvane {

void TFGraphiques3D::WriteGraphParamToFile(BinaryWriter &f)
{
    Params.UpdateGraphParam3D();
    WriteParamShare3D(f, Params.Record(), Params.Companion());
}

void TFGraphiques3D::WriteObjectsToFile(BinaryWriter &f, const QString &fileName)
{
    WriteObjectShare(f, fileName, Objects.Tables);
}

void TFGraphiques3D::WriteFunctionsToFile(BinaryWriter &f, const QString &fileName)
{
    WriteFunctionShare3D(f, fileName, Functions, DocumentLists, DocumentLayout());
}

TGraphLayout3D TFGraphiques3D::DocumentLayout() const
{
    TGraphLayout3D l;
    SetDockedLayout(l, width(), clone_ ? pwClone3D : pwGraph3D, clone_ ? evGraph3DClone : evGraph3D);
    l.FormHeight = height();
    const QSize picture = PictureSize();
    l.ImageWidth = picture.width();
    l.ImageHeight = picture.height();
    // The picture fills the graph panel (also when the window is driven without being shown,
    // its panels then never laid out).
    l.PanelGraphiqueWidth = picture.width();
    l.PanelGraphiqueHeight = picture.height();
    l.PanelHautWidth = PanelHaut->width();
    l.PanelHautHeight = PanelHaut->height();
    const QWidget *both = centralWidget();
    l.PanelHautBasViewWidth = both ? both->width() : 0;
    l.PanelHautBasViewHeight = both ? both->height() : 0;
    l.PanelBasWidth = PanelBas->width();
    l.PanelBasHeight = PanelBas->height();
    l.ModeSuperpo = Functions.AddFunctions;
    return l;
}

void TFGraphiques3D::LoadShare(BinaryReader &f, const QString &fileName, const QString &version)
{
    TGraphParam3D record = Params.Record();
    TGraphParam3DExt companion = Params.Companion();
    bool hasCompanion = false;
    ReadParamShare3D(f, version, record, companion, hasCompanion);
    ApplyParamShare(record, hasCompanion ? &companion : nullptr, version);

    // A share always replaces what the window held; the objects take the bounds just read.
    Objects.Tables.Clear();
    const TGraph3DState &p = Params;
    ReadObjectShare(f, fileName, *this, TObjectWorldWindow{p.XMin, p.XMax, p.YMin, p.YMax});
    UpdateTabBaseGraphObject();
    if (TBItemGroupObjectToolBar)
        TBItemGroupObjectToolBar->setEnabled(Params.HasGroupableObjects());

    TFunctionShare3D share;
    ReadFunctionShare3D(f, fileName, version, &Surfaces, share);
    ApplyFunctionShareRead(share);
}

void TFGraphiques3D::ApplyParamShare(const TGraphParam3D &record, const TGraphParam3DExt *companion,
                                     const QString &version)
{
    Params.Record() = record;
    if (companion)
        Params.Companion() = *companion;
    // Without a companion in the document the projection stays as it is.
    Params.ApplyGraphParam3D(Params.Record(), version, companion ? &Params.Companion() : nullptr);
}

namespace {

// The window's defaults came with the document: until its first picture is drawn, setting up
// and drawing the surfaces read (which gives a surface without extent the mode it can show)
// makes none of their styles and value ranges the defaults, or the document would not save
// back as it was read.
class SurfacesStillLoading {
public:
    explicit SurfacesStillLoading(TGraphFunctionList &functions) : functions_(functions)
    {
        for (const CFcompositePtr &fn : functions_.Functions)
            if (fn && !fn->Loading) {
                fn->Loading = true;
                set_.insert(fn.get());
            }
    }
    // Only the functions still in the list: a pass that pumps events may have taken one away.
    ~SurfacesStillLoading()
    {
        for (const CFcompositePtr &fn : functions_.Functions)
            if (fn && set_.contains(fn.get()))
                fn->Loading = false;
    }
    SurfacesStillLoading(const SurfacesStillLoading &) = delete;
    SurfacesStillLoading &operator=(const SurfacesStillLoading &) = delete;

private:
    TGraphFunctionList &functions_;
    QSet<const CFcomposite *> set_;
};

} // namespace

void TFGraphiques3D::ApplyFunctionShareRead(TFunctionShare3D &share)
{
    // The links between entries and functions came with the calculator state, read before.
    Scene.Functions->DeleteChildren();
    Surfaces.RemoveAllHeightFields();
    Functions.Functions = std::move(share.Functions);
    Functions.FunctionOrder = std::move(share.FunctionOrder);
    DocumentLists = std::move(share.Lists);
    HighlightedInScene.clear();
    FunctionUnderMouse = -1;
    for (const CFcompositePtr &fn : Functions.Functions)
        for (int32_t c : {fn->Color, fn->PointColor, fn->ErrorStatColor, fn->ErrorSystDownColor,
                          fn->ErrorSystUpColor, fn->Color1, fn->Color2, fn->Color3, fn->Color4})
            ColorsContainer().AddColor(TColor(c));
    UpdateAllToolBarColors();
    // One surface per function, of its kind; a data surface keeps its table, asking nothing.
    {
        const SurfacesStillLoading loading(Functions);
        for (int i = 0; i < NbFComposite(); ++i)
            Surfaces.MakeHeightField(i, false);
    }
    UpdateTBToolBarInsererItemsState();
    RebuildFunctionMenus();
    const TGraphLayout3D layout = share.Layout;
    share = TFunctionShare3D();
    RestoreDocumentLayout(layout);
}

void TFGraphiques3D::RestoreDocumentLayout(const TGraphLayout3D &l)
{
    // A hidden window's picture has the width of no layout yet (its panels are laid out when
    // it shows): the form would be sized from a wrong width. Its sizes wait for the show.
    if (!Sizing.KeepForShow(l, !fixedImageSize_.isValid() && !isVisible()))
        RestoreDocumentSizes(l);
    RestoreEntryLayout(*this, l.ModeSuperpo, Functions.AddFunctions);
}

void TFGraphiques3D::RestoreDocumentSizes(const TGraphLayout3D &l)
{
    Resizing = true;
    const int here = clone_ ? pwClone3D : pwGraph3D;
    const TEntryViewOwner viewList = clone_ ? evGraph3DClone : evGraph3D;
    // The width the form needs to give the graph its stored width.
    int formWidth = width() + l.PanelGraphiqueWidth - PictureSize().width();
    const int screenWidth = LayoutScreenWidth();
    auto fits = [&] { return formWidth < screenWidth + 12; };
    // Too wide: the operator list docked here leaves first, then the docked tool windows.
    if (!fits())
        formWidth -= CloseDockedOperatorList(*this, here);
    if (!fits()) {
        const int toolsWidth = LeftDockedToolsWidth(*this);
        if (toolsWidth > 0) {
            formWidth -= toolsWidth;
            if (TBItemLabelsGraph && TBItemLabelsGraph->isChecked())
                TBItemToolsLabelsGraphClick(false);
            if (TBItemColorsGraph && TBItemColorsGraph->isChecked())
                ShowColorsToolWindow(false);
        }
    }
    const QStringList *entries = EntryTexts();
    const bool anyEntry = entries && !entries->isEmpty();
    if (TBItemOpenRichEditView)
        TBItemOpenRichEditView->setEnabled(anyEntry);
    if (SpeedButtonOpenRichEditView)
        SpeedButtonOpenRichEditView->setEnabled(anyEntry);
    if (l.EntriesViewDocked) {
        TFRichEditViewNew *view = EntryViewRef(viewList);
        if (!view || !view->ToolWindowVisible())
            ToggleEntryView(viewList, this);
        view = EntryViewRef(viewList);
        if (view)
            DockEntriesViewSized(*view, std::max(l.EntriesViewWidth, 0), std::max(l.EntriesViewHeight, 0));
    } else if (EntriesViewDocked(viewList)) {
        ToggleEntryView(viewList, this);
    }
    if (formWidth > 0 && l.FormHeight > 0) {
        // Within the screen's free area, its frame included: a stored size never makes the
        // window larger than the screen.
        const QSize frame = frameGeometry().size() - size();
        const QRect area = AvailableScreenArea().adjusted(0, 0, -frame.width(), -frame.height());
        const QSize fitted = FitToDesktop(QSize(formWidth, l.FormHeight), minimumSize(), area);
        // The window system may take its time: the size that then settles is the document's,
        // not the user's, and the picture's change of size is measured from the document's
        // picture (its bounds were read for that size, they are scaled only when the screen
        // leaves the picture smaller).
        Sizing.Settle(fitted);
        if (fitted != size() && l.PanelGraphiqueWidth > 0 && l.PanelGraphiqueHeight > 0)
            lastPictureSize_ = sizeAtResizeStart_ = QSize(l.PanelGraphiqueWidth, l.PanelGraphiqueHeight);
        resize(fitted);
    }
    // A picture of a fixed size (the headless driver, tests) takes the stored graph size.
    if (fixedImageSize_.isValid() && l.PanelGraphiqueWidth > 0 && l.PanelGraphiqueHeight > 0) {
        const QRect area = AvailableScreenArea();
        SetImageSize(std::min(l.PanelGraphiqueWidth, std::max(area.width(), 1)),
                     std::min(l.PanelGraphiqueHeight, std::max(area.height(), 1)));
    }
    Resizing = false;
}

void TFGraphiques3D::RedrawAfterDocumentRead()
{
    {
        const SurfacesStillLoading loading(Functions);
        RedrawFromCacheNow();
    }
    UpdateCaption();
    // The entry and caret panels, left alone while the document was read, follow its entries.
    UpdateCursorAndBlockPos(true);
}

void TFGraphiques3D::UpdateObjectsTextures(TArrayTTexture &textures)
{
    MarkTexturesOfObjects(Objects.Tables, textures);
    // A surface shown filled with a texture marks the entries of that name and size.
    for (const CFcompositePtr &fn : Functions.Functions) {
        if (!fn || !(fn->ShowMode & 1) || fn->TextureModeFComposite3D != tmfTexture || fn->TextureBitMap.isNull())
            continue;
        for (TTexture &t : textures)
            if (t.Name == fn->TextureName && t.Bitmap.size() == fn->TextureBitMap.size())
                t.Used = true;
    }
}

} // namespace jorvane
