/*
 * Carries out on the calculator and the two graph windows what a document as a whole asks of them:
 * showing its modified state and name, asking for a file name, emptying the windows and looking
 * for pictures. The windows are looked up afresh in each method and may not exist, so a null one
 * is passed over. The recent documents are not kept here: the stored list is loaded, changed and
 * saved again at each call.
 */
#include "calculator/documentwindows.h"

#include "calculator/tdocmodified.h"
#include "calculator/tform1.h"
#include "common/options.h"
#include "controls/entryrichedit.h"
#include "drawing/bitmapobject.h"
#include "drawing/fillzoneobject.h"
#include "drawing/objecttables.h"
#include "drawing/textobject.h"
#include "graph2d/plotstate.h"
#include "graph2d/tfgraphiques.h"
#include "settings/registrystore.h"

#include <QAction>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>

namespace jorvane {

namespace {

// A picture counts only under the style that draws it: a texture image kept while the style is
// bksBitMap is ignored, and so is a null image under either style.
bool styleHasPicture(int style, const QImage &brush, const QImage &texture)
{
    return (style == bksBitMap && !brush.isNull()) || (style == bksTexture && !texture.isNull());
}

void editRecentDocuments(const QString &fileName, bool add)
{
    // A negative setting is taken as zero, and the trimming below then empties the list, the name
    // just added included.
    const int most = std::max(0, options().NMAXRECENTDOCFILE);
    MRUListData list = LoadMRUList(TMRUList::TBMRUListMain, most);
    const qsizetype at = list.Items.indexOf(fileName);
    // The name is taken out before it is added again, so it stands in the list once: adding b to
    // a, b, c gives b, a, c.
    if (at >= 0) {
        list.Items.removeAt(at);
        if (at < list.ImageIndexes.size())
            list.ImageIndexes.removeAt(at);
    }
    // The newest document goes to the front, which is why the trimming drops names from the end.
    if (add) {
        list.Items.prepend(fileName);
        list.ImageIndexes.prepend(0);
    }
    while (list.Items.size() > most) {
        list.Items.removeLast();
        // The picture indexes may be fewer than the names, so one goes only while they outnumber
        // the names; missing ones are filled with 0 afterwards to keep the two lists parallel.
        if (list.ImageIndexes.size() > list.Items.size())
            list.ImageIndexes.removeLast();
    }
    while (list.ImageIndexes.size() < list.Items.size())
        list.ImageIndexes.append(0);
    SaveMRUList(TMRUList::TBMRUListMain, list);
}

} // namespace

bool TablesHavePictures(const TGraphObjectTables &tables)
{
    // A bitmap object can hold a picture in its background or as its own source; texts and fill
    // zones are searched in their background only.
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
    QFileDialog dialog(Form1(), QStringLiteral("Enregistrement du document sous..."), proposed,
                       QStringLiteral("Document au format Jorvane (*.jdf)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("jdf"));
    dialog.setSizeGripEnabled(true);
    // A cancelled dialog gives an empty name, which the caller must take as no choice.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

bool TDocumentWindows::DocumentHasPictures() const
{
    for (TFGraphiques *w : {FGraphiques(), FGraphiquesClone()})
        if (w && TablesHavePictures(w->ObjectTables()))
            return true;
    return false;
}

void TDocumentWindows::ResetWindows()
{
    if (TForm1 *c = Form1())
        c->ResetEntries();
    for (TFGraphiques *w : {FGraphiques(), FGraphiquesClone()}) {
        if (!w)
            continue;
        w->Core.Objects().ClearObjects();
        // The function data goes as well as the objects, so that neither is left to be drawn for
        // the old document.
        ClearBmpDrawingMemFuncArrays(w->Core.Plot, w->Core.Functions);
        w->RichEditFonction->Clear();
        w->haut->setEnabled(false);
        w->bas->setEnabled(false);
        w->effacerentrees->setEnabled(false);
        w->SetAnalysisState(4);
        w->LabelErreurHasNewText(QStringLiteral("?"));
        w->UpdateCursorAndBlockPos(true);
    }
}

void TDocumentWindows::ClearGraphs()
{
    for (TFGraphiques *w : {FGraphiques(), FGraphiquesClone()})
        if (w)
            w->cmd_Raz(w->cmdRazMenu);
}

QString TDocumentWindows::DocumentsFolder() const
{
    return directories().folder(FileKind::Documents);
}

} // namespace jorvane
