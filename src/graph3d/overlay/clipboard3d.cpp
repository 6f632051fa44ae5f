// Pictures, texts and the clipboard on the 3D picture: the picture tool armed from a file, the
// clipboard or a graph, the text tool armed with the clipboard's text, paste, copy, cut,
// select all, and deleting or cutting the whole graph.
#include "graph3d/window/tfgraphiques3d.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QToolBar>

#include "common/program/dialogs.h"
#include "controls/widgets/recentfilelist.h"
#include "controls/widgets/storedtext.h"
#include "drawing/arrows/arrowobject.h"
#include "drawing/bitmap/bitmapobject.h"
#include "drawing/groups/groupobject.h"
#include "drawing/objects/objecttables.h"
#include "drawing/objects/selectobject.h"
#include "drawing/text/textobject.h"
#include "graphwidgets/links/graphlinks.h"
#include "graphwidgets/documents/pictureopen.h"
#include "graphwidgets/menus/editcommands.h"
#include "graphwidgets/objects/drawingtools.h"
#include "graphwidgets/objects/objectgrouping.h"
#include "platform/objectclipboard.h"

namespace jorvane {

namespace {

// The do-not-show-again number of the question asked before the whole graph is erased.
constexpr int EraseGraph3DDialog = 18;

QAction *clipboardToolItem(QToolBar *bar, const QString &name)
{
    // Null comes back both when the bar does not exist and when no action bears the name, so a
    // caller may end up with a null MouseToolItem and has to test it before use.
    if (!bar)
        return nullptr;
    for (QAction *a : bar->actions())
        if (a->objectName() == name)
            return a;
    return nullptr;
}

} // namespace

// ---------------------------------------------------------------- the picture without marks

void TFGraphiques3D::ClearAndAssignBmp(QImage &bitmap)
{
    // The scope must be a named local: it lives to the end of the method, past the copy. A
    // temporary would end at its own semicolon, before the pixels are read.
    TUnmarkedScope clean = UnmarkedScope3D();
    // The deep copy gives the caller pixels of its own, which later drawing into GraphBitmapImage
    // cannot alter.
    bitmap = GraphBitmapImage.copy();
}

void TFGraphiques3D::CopyGraphPicture()
{
    QImage picture;
    ClearAndAssignBmp(picture);
    PutPictureOnClipboard(picture);
}

// ---------------------------------------------------------------- pictures and texts to place

void TFGraphiques3D::Chargerlimage(const QString &path, QImage &picture, bool &failed)
{
    LoadObjectPicture(path, picture, failed, RecentPictureList());
}

// Arms the picture tool first and looks for the picture afterwards; the last test either stores it
// in Overlay.InsertBitmap or takes the arming back. The source word selects the branch, and a word
// that matches none leaves the picture null, which ends like a failed read.
void TFGraphiques3D::CreateBitMapObject(const QString &source)
{
    // Unchecking from code emits toggled but not triggered, so the handlers tied to triggered do
    // not run while the old tool is being let go.
    for (QToolBar *bar : {TBToolbarInserer, TBToolbarMouseMode})
        if (bar)
            for (QAction *a : bar->actions())
                a->setChecked(false);
    MouseToolMode = MouseTools3D::Picture;
    MouseToolItem = clipboardToolItem(TBToolbarInserer, QStringLiteral("TBSubmenuItemBitMapObjectToolBar"));
    QImage picture;
    bool failed = false;
    if (source == QLatin1String("paste") || source == QLatin1String("clipboard")) {
        if (ClipboardHoldsPicture(ClipboardMimeData()))
            picture = ClipboardPicture();
        // Both clipboard words read the same picture, but only "paste" sets the popup point, since
        // no menu position goes with it. The point is the middle of the picture in screen
        // coordinates: a widget of 800 by 600 gives its local point (400, 300), mapped to the
        // screen.
        if (source == QLatin1String("paste") && ImageGraphique) {
            const QPoint centre =
                ImageGraphique->mapToGlobal(QPoint(ImageGraphique->width() / 2, ImageGraphique->height() / 2));
            Overlay.PopupPointX = centre.x();
            Overlay.PopupPointY = centre.y();
        }
    } else if (source == QLatin1String("this")) {
        ClearAndAssignBmp(picture);
    } else if (source == QLatin1String("other")) {
        // Seen from the clone the other graph is the main window, and seen from the main window it
        // is the clone. Without a second window nothing is copied and the null picture disarms the
        // tool.
        if (TFGraphiques3D *other = IsClone() ? FGraphiques3D() : FGraphiques3DClone(); other && other != this)
            other->ClearAndAssignBmp(picture);
    } else if (source == QLatin1String("2d1") || source == QLatin1String("2d2")) {
        // The words count the 2D windows from 1 and the link counts them from 0, so "2d1" asks for
        // window 0 and "2d2" for window 1.
        if (IGraph2DLink *link = graph2DLink())
            link->Window2DPicture(source == QLatin1String("2d1") ? 0 : 1, picture);
    } else if (source == QLatin1String("file")) {
        // This is the one branch that can set the failure flag; the other sources report a failure
        // by leaving the picture null.
        PanelOpenPictureFile(picture, failed);
    }
    if (!failed && !picture.isNull() && picture.width() > 0 && picture.height() > 0)
        Overlay.InsertBitmap = picture;
    else
        UnCheckTBToolBarInsererItems();
}

// Works like CreateBitMapObject, with the clipboard's text as the thing to place: the tool is
// armed, then disarmed again if there is no text.
void TFGraphiques3D::CreateTextObject()
{
    for (QToolBar *bar : {TBToolbarInserer, TBToolbarMouseMode})
        if (bar)
            for (QAction *a : bar->actions())
                a->setChecked(false);
    MouseToolMode = MouseTools3D::Text;
    MouseToolItem = clipboardToolItem(TBToolbarInserer, QStringLiteral("TBItemTextObjectToolBar"));
    // The search by name may have found nothing, hence the test.
    if (MouseToolItem)
        MouseToolItem->setChecked(true);
    const QMimeData *data = ClipboardMimeData();
    // A copied text object may also offer plain text; it is left out here because coller1Click
    // pastes it as an object. Such a clipboard gives an empty string, which takes the disarming
    // branch below.
    const QString text = ClipboardHoldsText(data) && !ClipboardHoldsObject(data, TObjectFormat::Text)
                             ? KeepStoredTextFor(ImageGraphique, ClipboardText())
                             : QString();
    if (!text.isEmpty())
        Overlay.InsertText = text;
    else
        UnCheckTBToolBarInsererItems();
}

void TFGraphiques3D::TBSubmenuItemBitMapObjectToolBarPopup()
{
    // BuildOverlayControls creates this item first and the other picture sources right after it,
    // so one test covers them all.
    if (!TBItemBitMapObjectFile)
        return;
    TBItemBitMapObjectThisGraph->setEnabled(true);
    const TFGraphiques3D *other = IsClone() ? FGraphiques3D() : FGraphiques3DClone();
    // The same choice of window as in the "other" branch of CreateBitMapObject, so the item is
    // offered only when that branch has a window to copy from.
    TBItemBitMapObjectTheOtherGraph->setEnabled(other != nullptr && other != this);
    IGraph2DLink *link = graph2DLink();
    TBItemBitMapObjectTheGraphXD1->setEnabled(link && link->Window2D(0));
    TBItemBitMapObjectTheGraphXD2->setEnabled(link && link->Window2D(1));
    TBItemBitMapObjectColler->setEnabled(ClipboardHoldsPicture(ClipboardMimeData()));
}

// ---------------------------------------------------------------- the Edit commands

void TFGraphiques3D::coller1Click()
{
    // The kind on the clipboard and the focus together decide the route: nothing to paste, a paste
    // into an entry, a tool armed for placing, or an object added at once. Each route ends by
    // refreshing the Edit items.
    const TPasteKind kind = ClipboardPasteKind(ClipboardMimeData());
    if (kind == TPasteKind::None) {
        TBSubMenuItemEditionPopup();
        return;
    }
    // An entry having the focus takes the text; a picture goes nowhere.
    if (!EditKeyReceiverFocused()) {
        if (kind != TPasteKind::Picture)
            RunStandardEditCommand(ecStdPaste);
        TBSubMenuItemEditionPopup();
        return;
    }
    if (kind == TPasteKind::PlainText || kind == TPasteKind::Picture) {
        // Nothing joins the work yet: the text or picture waits in Overlay, so there is no redraw
        // and no modified mark here.
        if (kind == TPasteKind::PlainText)
            CreateTextObject();
        else
            CreateBitMapObject(QStringLiteral("paste"));
        TBSubMenuItemEditionPopup();
        return;
    }
    // An object read from the clipboard; a read that fails changes nothing.
    const TGraph3DState &p = Params;
    if (PasteObjectFromClipboard(this, GraphBitmap(), Objects.Tables, kind, p.XMin, p.XMax, p.YMin, p.YMax)) {
        UpdateTabBaseGraphObject();
        RedrawObjects();
        SetModified();
    }
    TBSubMenuItemEditionPopup();
}

void TFGraphiques3D::Copier1Click()
{
    if (!EditKeyReceiverFocused()) {
        RunStandardEditCommand(ecStdCopy);
        return;
    }
    // Emptying the clipboard first means that a copy which then puts nothing there does not leave
    // older content to be pasted in its place.
    if (ClipboardMimeData() != nullptr)
        QGuiApplication::clipboard()->clear();
    TGraphObjectTables &t = Objects.Tables;
    const int n = SelectedGroupableCount(t);
    TSelectObject *frame = t.SelectObject.get();
    const bool f = frame != nullptr && frame->IsSelect;
    // The comparison is an exclusive or. One object without a frame (n = 1, f false) and a
    // selected frame without objects (n = 0, f true) both copy a single thing; n = 3 without a
    // frame goes on to the group branch, and n = 0 without a frame copies the whole picture.
    if ((n == 1) != f) {
        CopySelectedObject(t, frame);
    } else if (n >= 2 && !f) {
        // One group on the clipboard; the objects stay as they are.
        TBItemGroupingObjectClick(TBItemCopier1);
        // The carrier flag proves that the last group was made for this copy. Had the grouping
        // failed, the last entry could be one of the user's own groups.
        if (!t.GroupObjects.empty() && t.GroupObjects.back()->FCopyCarrier)
            t.GroupObjects.back()->CopyToClipboard();
        // This runs even if no carrier was made, and has to follow CopyToClipboard because it
        // removes the carrier being copied.
        TBItemUnGroupingObjectClick(TBItemCopier1);
    } else {
        CopyGraphPicture();
    }
}

void TFGraphiques3D::Couper1Click()
{
    // The copy must come first, as the deletion removes what it reads. Both calls test the focus
    // themselves, so with an entry focused this becomes a standard copy followed by a standard
    // delete.
    Copier1Click();
    TBItemSupprimer1Click();
}

void TFGraphiques3D::ToutSelectionner1Click()
{
    SelectAllImageObjects();
    TBSubMenuItemEditionPopup();
}

void TFGraphiques3D::SupprimerGraphClick()
{
    TGraphObjectTables &t = Objects.Tables;
    // The combined table is rebuilt before the test so that emptiness is judged on the present
    // objects. Fill zones and functions are tested on their own; if all three are empty, no
    // question is asked.
    t.RebuildTabBaseGraphObject();
    if (!t.TabBaseGraphObject.empty() || !t.FillZoneObjects.empty() || NbFComposite() > 0) {
        const QString text = QStringLiteral(
            "Vous êtes sur le point d'effacer toutes les fonctions tracées et \n\r"
            "tous les objets dessinés dans le graphique 3D!\n\r\r"
            "Etes-vous sûr de vouloir continuer?");
        // Any answer but Yes leaves the graph and the Edit items as they were.
        if (dialogs().MessageDlgDSA(EraseGraph3DDialog, text, QStringLiteral("Attention!"),
                                    TMsgDlgType::mtWarning, mbYes | mbNo) != mrYes)
            return;
    }
    cmd_Raz(TRedraw3DSender::CmdRazMenu);
    TBSubMenuItemEditionPopup();
}

void TFGraphiques3D::CouperGraphClick()
{
    // The picture has to be taken before cmd_Raz erases the graph it shows.
    CopyGraphPicture();
    cmd_Raz(TRedraw3DSender::CmdRazMenu);
    TBSubMenuItemEditionPopup();
}

} // namespace jorvane
