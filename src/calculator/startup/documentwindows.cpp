#include "calculator/startup/documentwindows.h"

#include "calculator/startup/tdocmodified.h"
#include "calculator/main/tform1.h"
#include "common/program/dialogs.h"
#include "common/program/options.h"
#include "controls/entries/entryrichedit.h"
#include "controls/entries/entryview.h"
#include "controls/pictures/screenanimations.h"
#include "drawing/bitmap/bitmapobject.h"
#include "drawing/zones/fillzoneobject.h"
#include "drawing/objects/objecttables.h"
#include "drawing/text/textobject.h"
#include "documents/documentobject.h"
#include "language/compiled/cfcompositehost.h"
#include "graph2d/plot/plotstate.h"
#include "graph2d/window/tfgraphiques.h"
#include "graph3d/window/tfgraphiques3d.h"
#include "platform/richprint.h"
#include "settings/registrystore.h"
#include "platform/systemhelpers.h"
#include "platform/windowplacement.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

namespace jorvane {

namespace {

bool styleHasPicture(int style, const QImage &brush, const QImage &texture)
{
    return (style == bksBitMap && !brush.isNull()) || (style == bksTexture && !texture.isNull());
}

// The calculator's list when it exists (its menus follow), else the stored one.
void editRecentDocuments(const QString &fileName, bool add)
{
    TForm1 *c = Form1();
    TRecentFileList stored(QString(), options().NMAXRECENTDOCFILE,
                           RecentFileStorage(TMRUList::TBMRUListMain));
    TRecentFileList *list = c && c->TBMRUListMain ? c->TBMRUListMain : &stored;
    if (list == &stored)
        stored.Load();
    if (add)
        list->Add(fileName);
    else
        list->Remove(fileName);
    if (add)
        TForm1::EnableMRUToolBarButtons();
}

// What the compiled functions and the 2D windows report goes to the notifier.
class DocModifiedHost final : public ICFcompositeHost {
public:
    // What a document being read sets is the document's own, not a change.
    void SetDocumentModified() override
    {
        if (!busyState().DocumentLoading)
            DocModified().SetModified(true);
    }
};

// A 2D window, looked up when the mark changes (the clone is made later, on demand).
void addGraph2DCaption(TDocModified::CaptionSlot slot, TFGraphiques *(*window)())
{
    DocModified().SetCaptionTarget(
        slot, QCoreApplication::instance(),
        [window] {
            const TFGraphiques *w = window();
            return w && w->LabelEntrezVotreFonction
                   && w->LabelEntrezVotreFonction->text() == EntrezVosFonctionsText();
        },
        [window] {
            if (TFGraphiques *w = window())
                w->RefreshCaption();
        });
}

} // namespace

bool DocumentModifiedNotifierInstalled()
{
    return dynamic_cast<DocModifiedHost *>(&cfcompositeHost()) != nullptr && DocumentModifiedNotifierSet();
}

void InstallDocumentModifiedNotifier()
{
    static DocModifiedHost host;
    SetCFcompositeHost(&host);
    SetDocumentModifiedNotifier([] { DocModified().SetModified(true); });
    addGraph2DCaption(TDocModified::Graph2D, &FGraphiques);
    addGraph2DCaption(TDocModified::Graph2DClone, &FGraphiquesClone);
    // The 3D windows' captions carry the mark too (the windows are made later, on demand),
    // unless the window shows an illustration, whose caption stays until its prompt comes back.
    // The window's getter is captured by an initialiser: clang before 16 cannot capture a
    // structured binding by name.
    for (auto [slot, window] : {std::pair{TDocModified::Graph3D, &FGraphiques3D},
                                std::pair{TDocModified::Graph3DClone, &FGraphiques3DClone}})
        DocModified().SetCaptionTarget(
            slot, QCoreApplication::instance(),
            [window = window] {
                const TFGraphiques3D *w = window();
                return w && w->LabelEntrezVotreFonction
                       && w->LabelEntrezVotreFonction->text() == EntrezVosFonctionsText();
            },
            [window = window] {
                if (TFGraphiques3D *w = window())
                    w->UpdateCaption();
            });
}

TRecentFileList::Storage RecentFileStorage(TMRUList list)
{
    return {[list](int maxCount) { return LoadMRUList(list, maxCount).Items; },
            [list](const QStringList &names) {
                MRUListData data;
                data.Items = names;
                data.ImageIndexes = QList<int>(names.size(), 0);
                return SaveMRUList(list, data);
            }};
}

bool TablesHavePictures(const TGraphObjectTables &tables)
{
    for (const auto &b : tables.BitMapObjects)
        if (b && (styleHasPicture(b->BkgStyle, b->BkgBrushBitMap, b->TextureBitMap)
                  || (b->BitMapObjectType == botBitMap && !b->BitMapSource.isNull())))
            return true;
    for (const auto &t : tables.TextObjects)
        if (t && styleHasPicture(t->BkgStyle, t->BkgBrushBitMap, t->TextureBitMap))
            return true;
    for (const auto &z : tables.FillZoneObjects)
        if (z && styleHasPicture(z->BkgStyle, z->BkgBrushBitMap, z->TextureBitMap))
            return true;
    return false;
}

bool TDocumentWindows::Modified() const { return DocModified().Modified; }

void TDocumentWindows::SetModified(bool modified) { DocModified().SetModified(modified); }

void TDocumentWindows::UpdateAllWindowCaptions()
{
    if (TForm1 *c = Form1())
        c->UpdateCaption();
    for (TFGraphiques *w : {FGraphiques(), FGraphiquesClone()})
        if (w)
            w->RefreshCaption();
    for (TFGraphiques3D *w : {FGraphiques3D(), FGraphiques3DClone()})
        if (w)
            w->UpdateCaption();
}

void TDocumentWindows::AddRecentDocument(const QString &fileName)
{
    editRecentDocuments(fileName, true);
}

void TDocumentWindows::RemoveRecentDocument(const QString &fileName)
{
    editRecentDocuments(fileName, false);
}

QString TDocumentWindows::AskSaveName(const QString &proposed)
{
    // A bare proposed name goes to the documents folder, not to the working folder.
    const QString start = QFileInfo(proposed).isRelative()
                              ? QDir(DialogStartFolder(DocumentsFolder())).filePath(proposed)
                              : proposed;
    // Over the window whose command saves (a graph window's Enregistrer).
    QFileDialog dialog(DialogParent(Form1()), QStringLiteral("Enregistrement du document sous..."), start,
                       QStringLiteral("Document au format Jorvane (*.jdf)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("jdf"));
    dialog.setSizeGripEnabled(true);
    // Asked when the user quits during a command too: above its wait windows, as every stock
    // dialog is.
    if (ExecSystemDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

bool TDocumentWindows::DocumentHasPictures() const
{
    for (TFGraphiques *w : {FGraphiques(), FGraphiquesClone()})
        if (w && TablesHavePictures(w->ObjectTables()))
            return true;
    for (TFGraphiques3D *w : {FGraphiques3D(), FGraphiques3DClone()})
        if (w && TablesHavePictures(w->Objects.Tables))
            return true;
    return false;
}

namespace {

// A graph window's entry as a new work finds it: empty, nothing to recall, and its status row
// no longer telling of the work that went.
template <typename Window> void resetGraphEntry(Window &w)
{
    w.RichEditFonction->Clear();
    w.ResetMemoriseCommand();
    w.haut->setEnabled(false);
    w.bas->setEnabled(false);
    w.effacerentrees->setEnabled(false);
    w.SetAnalysisState(4);
    w.LabelErreurHasNewText(QStringLiteral("?"));
    w.UpdateCursorAndBlockPos(true);
}

} // namespace

void TDocumentWindows::ResetWindows()
{
    if (TForm1 *c = Form1())
        c->ResetEntries();
    for (TFGraphiques *w : {FGraphiques(), FGraphiquesClone()}) {
        if (!w)
            continue;
        w->Core.Objects().ClearObjects();
        ClearBmpDrawingMemFuncArrays(w->Core.Plot, w->Core.Functions);
        resetGraphEntry(*w);
    }
    // The 3D windows lose their objects and functions; their parameters stay.
    for (TFGraphiques3D *w : {FGraphiques3D(), FGraphiques3DClone()}) {
        if (!w)
            continue;
        w->ClearBmpDrawingMemArrays();
        w->DocumentLists = TDocumentLists3D();
        resetGraphEntry(*w);
    }
    // Every view of all entries that exists is emptied, shown or not: the entries are gone.
    for (int list = evCalculator; list < evOwnerCount; ++list)
        if (TFRichEditViewNew *view = EntryViewRef(TEntryViewOwner(list)))
            view->UpdateContent({}, nullptr, 0, true, true);
}

void TDocumentWindows::ClearGraphs()
{
    for (TFGraphiques *w : {FGraphiques(), FGraphiquesClone()})
        if (w)
            w->cmd_Raz(w->cmdRazMenu);
    for (TFGraphiques3D *w : {FGraphiques3D(), FGraphiques3DClone()})
        if (w)
            w->cmd_Raz(TRedraw3DSender::CmdRazMenu);
}

QString TDocumentWindows::DocumentsFolder() const
{
    return directories().folder(FileKind::Documents);
}

void TDocumentWindows::StartSaveAnimation()
{
    jorvane::StartSaveAnimation(TForm1::SaveAnimationTarget);
}

void TDocumentWindows::StartOpenAnimation()
{
    jorvane::StartOpenAnimation(TForm1::OpenAnimationTarget);
}

} // namespace jorvane
