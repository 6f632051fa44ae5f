// The calculator's documents, recent files and the opening of a file by its extension.
#include "calculator/main/tform1.h"
#include "graphwidgets/menus/filemenus.h"
#include "graphwidgets/menus/operatorfiledialogs.h"
#include "graph2d/window/companions2d.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QToolBar>

#include "calculator/startup/tdocmodified.h"
#include "common/files/binaryfields.h"
#include "common/program/dialogs.h"
#include "common/files/fileaccess.h"
#include "common/program/options.h"
#include "common/files/picturecodecs.h"
#include "controls/entries/entryrichedit.h"
#include "controls/widgets/recentfilelist.h"
#include "documents/documentfile.h"
#include "documents/documentmessages.h"
#include "documents/graphparam.h"
#include "documents/operatorfile.h"
#include "graph2d/window/tfgraphiques.h"
#include "graphwidgets/tables/valuetables.h"
#include "graph3d/window/tfgraphiques3d.h"
#include "language/optable/operatormemory.h"
#include "language/optable/operatorstore.h"
#include "platform/richprint.h"
#include "settings/textoptions.h"
#include "values/evalstate.h"

namespace jorvane {

// Handles the calculator's documents, operator files, tables, pictures and recent files. Open
// chooses a loader from the lower-cased extension and, failing that, from the leading text of the
// file; clicks in the recent lists check that the file exists and then go straight to the matching
// loader. Operator files and documents are announced through two shared static pointers,
// OpenAnimationTarget and SaveAnimationTarget, which callers set before the load or save starts.
// An operator file that loads or saves joins TBMRUList1, and the recent-file buttons of the open
// windows are then refreshed.
QPointer<QWidget> TForm1::OpenAnimationTarget;
// Both targets are QPointer, so one left over from an earlier command turns null when its window
// is destroyed instead of dangling.
QPointer<QWidget> TForm1::SaveAnimationTarget;

namespace {

// The leading text of a file that has no known extension is read up to this length.
constexpr int HeaderLimit = 200;

QString missingFileText(const QString &fileName)
{
    return QStringLiteral("Le fichier %1 n'existe pas!").arg(fileName)
           + QStringLiteral("\r\rOuverture abandonnée...");
}

void showMissingFile(const QString &fileName)
{
    dialogs().ShowMessage(missingFileText(fileName), QStringLiteral("Le fichier spécifié n'existe pas!"));
}

// The graph windows whose visibility items follow the recent lists' options.
QList<QWidget *> graphWindows()
{
    QList<QWidget *> list;
    // Either window may not exist yet; null pointers are left out here so that callers can use the
    // list without testing its entries.
    for (TFGraphiques *w : {FGraphiques(), FGraphiquesClone()})
        if (w)
            list << w;
    return list;
}

// The entry box is analysed as Enter would have it.
void pressEnter(QWidget *box)
{
    // sendEvent delivers at once, so the box has handled both the press and the release when this
    // function returns. The release is sent too because a real keystroke gives both.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(box, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(box, &release);
}

bool isPictureName(const QString &fileName)
{
    static const QStringList pictures = {QStringLiteral("bmp"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                         QStringLiteral("gif"), QStringLiteral("ico"), QStringLiteral("wmf"),
                                         QStringLiteral("emf")};
    // suffix() is the text after the last dot, so "plan.v2.JPG" gives "jpg" and matches. A name
    // without a dot gives an empty suffix, which is not in the list.
    return pictures.contains(QFileInfo(fileName).suffix().toLower());
}

} // namespace

// ---------------------------------------------------------------- captions

QString TForm1::MakeCaption(const QString &prefix, bool numberModeReal, bool graph2DPanels,
                            bool graph2DClonePanels)
{
    const QString suffix = numberModeReal ? QStringLiteral(" [réel]") : QStringLiteral(" [complexe]");
    // The main 2D window is tested before the clone, so it alone is named when both flags are
    // true: prefix "a " in real mode gives "a Jorvane [réel]=>Graphique 2D".
    if (graph2DPanels)
        return prefix + QStringLiteral("Jorvane") + suffix + QStringLiteral("=>Graphique 2D");
    if (graph2DClonePanels)
        return prefix + QStringLiteral("Jorvane") + suffix + QStringLiteral("=>Clône graphique 2D");
    return CalculatorCaption(prefix, numberModeReal);
}

void TForm1::UpdateCaption()
{
    // A graph window that has not been made counts as not being in standard operator mode.
    const auto panels = [](TFGraphiques *w) { return w && w->Modes[omStandard]; };
    setWindowTitle(MakeCaption(GetDocumentCaptionPrefix(), evalState().BNumberModeReal,
                               panels(FGraphiques()), panels(FGraphiquesClone())));
}

// ---------------------------------------------------------------- documents

void TForm1::TBItemNewDocumentClick()
{
    NewDocumentCommand();
}

void TForm1::TBItemCloseDocumentClick()
{
    CloseDocumentCommand();
}

void TForm1::TBItemSaveClick()
{
    // The target is set before the save starts, so it already names this window while the command
    // runs.
    SaveAnimationTarget = this;
    SaveDocumentCommand();
}

void TForm1::TBItemSaveUnderClick()
{
    SaveAnimationTarget = this;
    SaveDocumentAs();
}

QStringList TForm1::OpenDialogNameFilters()
{
    // The namespace qualifier is needed: without it the call would find this member again and
    // recurse without end.
    return jorvane::OpenDialogNameFilters();
}

void TForm1::TBItemOpenClick()
{
    // The workspace is tested before the dialog is shown, so a busy calculator does not ask for a
    // file that Open would then refuse.
    if (!busyState().CanChangeWorkspace())
        return;
    QFileDialog dialog(this, QStringLiteral("Ouverture d'un fichier Jorvane..."));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("jdf"));
    dialog.setSizeGripEnabled(true);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilters(OpenDialogNameFilters());
    const bool nothingOpenedYet = documentState().DocumentFileName.isEmpty() && directories().NoFileUsedYet();
    const QString documents = directories().folder(FileKind::Documents);
    // The Documents folder is the starting point only while no document has a name and no file has
    // been used; after that the dialog follows the current directory.
    dialog.setDirectory(nothingOpenedYet ? DialogStartFolder(documents) : QDir::currentPath());
    if (ExecSystemDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString chosen = dialog.selectedFiles().front();
    if (QFileInfo::exists(chosen))
        Open(chosen);
}

// ---------------------------------------------------------------- opening by extension

bool TForm1::OpenOperatorsFile(const QString &fileName)
{
    QFile file;
    if (!OpenRegularFile(file, fileName)) {
        // No load follows a failed opening, so the target must not stay set for some later one.
        OpenAnimationTarget = nullptr;
        showMissingFile(fileName);
        return false;
    }
    const bool loaded = operatorMemoryHost().LoadOperatorsFile(file, fileName, true);
    file.close();
    if (loaded) {
        // Only a file that loaded joins the recent list; a refused one changes neither the list
        // nor the 2D window.
        TBMRUList1->Add(fileName);
        EnableMRUToolBarButtons();
        if (TFGraphiques *w = FGraphiques())
            w->PListeDesFonctions();
    }
    return loaded;
}

// Loads a table by typing a call into the expression box and pressing Enter, so the file passes
// through the same analysis as an entry made by hand. For t.jtb the text inserted is
// openfile_tab("t.jtb").
void TForm1::OpenTableFile(const QString &fileName)
{
    // The name goes between double quotes: one holding a quote cannot be written there.
    if (fileName.contains(QLatin1Char('"'))) {
        ShowCannotOpenFile(fileName);
        return;
    }
    const QString call = QStringLiteral("openfile_tab(\"") + fileName + QStringLiteral("\")");
    WithdrawMemoriseOffer();
    RichEditExpression_->setFocus();
    InsertTextInRichEdit(*RichEditExpression_, EntryLook(), call, call);
    pressEnter(RichEditExpression_);
}

void TForm1::Open(const QString &fileName)
{
    if (!busyState().CanChangeWorkspace())
        return;
    // Lower-casing makes "A.JDF" and "a.jdf" take the same branch.
    const QString extension = QFileInfo(fileName).suffix().toLower();
    if (extension == QLatin1String("jdf")) {
        OpenAnimationTarget = this;
        OpenDocument(fileName);
        return;
    }
    if (extension == QLatin1String("jop")) {
        OpenAnimationTarget = this;
        OpenOperatorsFile(fileName);
        return;
    }
    if (extension == QLatin1String("jtb") || extension == QLatin1String("txt")
        || extension == QLatin1String("xls")) {
        OpenTableFile(fileName);
        return;
    }
    if (isPictureName(fileName)) {
        OpenPicture(fileName);
        return;
    }
    // Any other name: its leading text tells what it is.
    QByteArray bytes;
    QFile file;
    QString header;
    if (OpenRegularFile(file, fileName)) {
        // At most 201 bytes are read, one more than the limit given to ReadZStringMax, so a text
        // of the full 200 still has a byte after it.
        bytes = file.read(HeaderLimit + 1);
        file.close();
        BinaryReader reader(bytes);
        try {
            ReadZStringMax(reader, HeaderLimit, header);
        } catch (const std::exception &) {
            // The read may have filled part of the header before it threw. Clearing it makes both
            // header tests below fail, and the file is reported as not being a document.
            header.clear();
        }
    }
    // The header is empty when the file could not be opened, has no leading text or failed to
    // read; these cases end in the message below.
    if (!header.isEmpty() && IsDocumentHeader(header)) {
        OpenAnimationTarget = this;
        OpenDocument(fileName);
    } else if (!header.isEmpty() && IsOperatorsHeader(header)) {
        OpenAnimationTarget = this;
        OpenOperatorsFile(fileName);
    } else {
        ShowNotADocumentMessage(fileName);
    }
}

// ---------------------------------------------------------------- recent files

void TForm1::TBMRUListMainClick(const QString &fileName)
{
    // Existence is tested before the busy state, so a vanished file leaves the list even while the
    // workspace cannot be changed.
    if (!QFileInfo::exists(fileName)) {
        showMissingFile(fileName);
        TBMRUListMain->Remove(fileName);
        return;
    }
    if (!busyState().CanChangeWorkspace())
        return;
    OpenAnimSenderIsActiveForm();
    try {
        OpenDocument(fileName);
    } catch (const std::exception &) {
        // The failed file must not remain as the current document's name; TBItemOpenClick, for
        // one, reads an empty name as no document opened.
        documentState().DocumentFileName.clear();
        dialogs().ShowMessage(QStringLiteral("Impossible d'ouvrir le document %1!").arg(fileName),
                              ApplicationTitle());
    }
}

void TForm1::TBMRUList1Click(const QString &fileName)
{
    // A file that exists but is refused has been reported by the loader and stays listed.
    if (!QFileInfo::exists(fileName)) {
        showMissingFile(fileName);
        TBMRUList1->Remove(fileName);
        return;
    }
    OpenAnimSenderIsActiveForm();
    OpenOperatorsFile(fileName);
}

void TForm1::TBMRUListImagesClick(const QString &fileName)
{
    if (!QFileInfo::exists(fileName)) {
        showMissingFile(fileName);
        TBMRUListImages->Remove(fileName);
        return;
    }
    // An active graph window takes it through its own Open, as from its "réouvrir": the
    // picture waits for a click on its graph.
    for (TFGraphiques3D *w : {FGraphiques3D(), FGraphiques3DClone()})
        if (w && w->isVisible() && w->isActiveWindow()) {
            w->Open(fileName, w->TBSubmenuItemBitMapObjectReFile);
            return;
        }
    for (TFGraphiques *w : {FGraphiques(), FGraphiquesClone()})
        if (w && w->isVisible() && w->isActiveWindow()) {
            w->Open(fileName, w->TBSubmenuItemBitMapObjectReFile);
            return;
        }
    // Otherwise it goes as from the open command: inserted at once.
    OpenPicture(fileName);
}

void TForm1::OpenPicture(const QString &fileName)
{
    // The file is read first: one that cannot be read is reported and opens no window.
    QImage picture;
    bool failed = false;
    TFGraphiques::Chargerlimage(fileName, picture, failed);
    if (failed)
        return;
    // The visible main window; else, without a clone or with a hidden one, the main window
    // opened; else the visible clone.
    TFGraphiques *main = FGraphiques(), *clone = FGraphiquesClone();
    TFGraphiques *target = main;
    // The clone is taken only when it is visible and the main window is missing or hidden. With
    // both hidden the main window stays the target; with no main window and no visible clone the
    // target is null and the picture is dropped.
    if (!(main && main->isVisible()) && clone && clone->isVisible())
        target = clone;
    if (!target)
        return;
    // Only the main window can be hidden at this point, since the clone is chosen only when
    // visible, so the main window's command is the right one to run before the picture is handed
    // over.
    if (!target->isVisible())
        cmdFGraphiques_Click();
    target->TakeOpenedPicture(picture, true);
}

// Applies a recent list's visibility mark to the stored option, to the calculator's own list item
// and to the 2D graph windows. The sender is recognised by its pointer, and an action that is none
// of the three changes nothing.
void TForm1::TBItemMRUListVisibleClick(QAction *sender)
{
    ConfOptions &o = options();
    bool *option = nullptr;
    TRecentFileListItem *item = nullptr;
    if (sender == TBItemMRUListMainVisible) {
        option = &o.BRECENTDOCFILELISTVISIBLE;
        item = TBMRUListItemMain;
    } else if (sender == TBItemMRUListOprVisible) {
        option = &o.BRECENTOPRFILELISTVISIBLE;
        item = TBMRUListItemOpr;
    } else if (sender == TBItemMRUListImagesVisible) {
        option = &o.BRECENTPICFILELISTVISIBLE;
        item = TBMRUListItemImages;
    } else {
        return;
    }
    // The item has toggled its own mark.
    const bool visible = sender->isChecked();
    *option = visible;
    item->SetVisible(visible);
    for (QWidget *w : graphWindows()) {
        // The graph windows' counterparts are found by object name, so they must carry the same
        // names as the calculator's items; a window lacking one is skipped. setChecked does not
        // emit triggered, so handlers connected to that signal are not run again.
        if (QAction *a = w->findChild<QAction *>(sender->objectName()))
            a->setChecked(visible);
        if (auto *listItem = w->findChild<TRecentFileListItem *>(item->objectName()))
            listItem->SetVisible(visible);
    }
}

void TForm1::EnableMRUToolBarButton(QWidget *window)
{
    ShowRecentFilesButton(window);
}

void TForm1::EnableMRUToolBarButtons()
{
    for (QWidget *w :
         QList<QWidget *>{Form1(), FGraphiques(), FGraphiquesClone(), FGraphiques3D(), FGraphiques3DClone()})
        if (w)
            ShowRecentFilesButton(w);
}

// ---------------------------------------------------------------- operators and tables

void TForm1::ActionChargerDesFonctionsExecute()
{
    if (!busyState().CanChangeWorkspace())
        return;
    QString loaded;
    OpenOperatorsFileFromDialog(loaded);
}

// Loads the chosen operator files from last to first. With a, b and c selected the order is c, b,
// a, and loaded ends as a, or as b if a fails. The result is true when at least one file loaded;
// otherwise loaded keeps the caller's value.
bool TForm1::OpenOperatorsFileFromDialog(QString &loaded, QWidget *owner)
{
    if (!owner)
        owner = this;
    OpenAnimationTarget = owner;
    const QStringList chosen = ChooseOperatorFilesToOpen(owner);
    // A cancelled dialog loads nothing, so the target set for it is withdrawn.
    if (chosen.isEmpty())
        OpenAnimationTarget = nullptr;
    bool any = false;
    // The last selected is read first; the one read last is the one named. Each file loaded
    // shows its animation from the window that asked, whatever became of the one before.
    for (auto it = chosen.crbegin(); it != chosen.crend(); ++it) {
        // Set again on each pass because OpenOperatorsFile clears it when a file cannot be opened.
        OpenAnimationTarget = owner;
        if (OpenOperatorsFile(*it)) {
            loaded = *it;
            any = true;
        }
    }
    return any;
}

void TForm1::ActionEnregistrerLesFonctionsDirectExecute()
{
    SaveOperatorsDirect(this);
}

// Saves to the current operator file, or asks for a name when there is none yet. A null window
// stands for the calculator.
void TForm1::SaveOperatorsDirect(QWidget *from)
{
    SaveAnimationTarget = from ? from : this;
    const QString current = operatorFileState().CurrentOperatorFileName;
    if (current.isEmpty()) {
        SaveOperatorsFileAs(nullptr, SaveAnimationTarget);
        return;
    }
    if (operatorMemoryHost().SaveOperatorsFile(current)) {
        TBMRUList1->Add(current);
        EnableMRUToolBarButtons();
    }
}

// Asks for a name and saves the stored operators there. It returns false with written untouched
// when nothing is stored, the dialog is cancelled or the save fails; written may be null when the
// caller does not need the name.
bool TForm1::SaveOperatorsFileAs(QString *written, QWidget *owner)
{
    if (!AnyStoredOperator()) {
        // No save will follow, so the target is cleared, as it is after a cancelled dialog below.
        SaveAnimationTarget = nullptr;
        return false;
    }
    const QString name = ChooseOperatorFileToSave(owner ? owner : this);
    if (name.isEmpty()) {
        SaveAnimationTarget = nullptr;
        return false;
    }
    if (!operatorMemoryHost().SaveOperatorsFile(name))
        return false;
    TBMRUList1->Add(name);
    EnableMRUToolBarButtons();
    if (written)
        *written = name;
    return true;
}

void TForm1::ViderToutesLesFonctions()
{
    if (!busyState().CanChangeWorkspace())
        return;
    // The qualified name calls the namespace function, not this member. When it returns false, the
    // 2D window is not refreshed and the document is not marked as modified.
    if (!jorvane::ViderToutesLesFonctions())
        return;
    if (TFGraphiques *w = FGraphiques())
        w->PListeDesFonctions();
    DocModified().SetModified(true);
}

void TForm1::TBItemLoadTabClick()
{
    // The bare name is added after what the box already holds, so "2+" becomes "2+openfile_tab"
    // before Enter is sent.
    RichEditExpression_->SetAllText(RichEditExpression_->Text() + QStringLiteral("openfile_tab"),
                                    EntryLook().Format(textOptions().COLTXT_FRAPPE));
    pressEnter(RichEditExpression_);
}

// ---------------------------------------------------------------- animation targets

void TForm1::OpenAnimSenderIsActiveForm()
{
    // When none of the five windows is active, the target keeps its earlier value.
    for (QWidget *w : QList<QWidget *>{Form1(), FGraphiques(), FGraphiquesClone(), FGraphiques3D(),
                                       FGraphiques3DClone()})
        if (w && w->isActiveWindow()) {
            OpenAnimationTarget = w;
            return;
        }
}

namespace {

// The window a window depends on: a value table's graph window, a dialog's parent.
const QWidget *ownerWindowOf(const QWidget *w)
{
    // A value table is tied to its graph window by GraphWindow() and not necessarily by its
    // parent, so that link is tried first.
    if (const auto *values = dynamic_cast<const TFViewTabBase *>(w); values && values->GraphWindow())
        return values->GraphWindow()->window();
    return w->parentWidget() ? w->parentWidget()->window() : nullptr;
}

// The graph window is active, or a window that depends on it is (its value tables and their
// save windows).
bool activeWithItsWindows(const QWidget *graph)
{
    // The walk goes from the active window up through its owners: a save dialog, then its value
    // table, then the graph window. The limit of 16 steps ends it even if the owners form a loop.
    int depth = 0;
    for (const QWidget *a = QApplication::activeWindow(); a && depth < 16; a = ownerWindowOf(a), ++depth)
        if (a == graph)
            return true;
    return false;
}

} // namespace

void TForm1::SaveAnimSenderIsActiveForm()
{
    // There is no return between the tests: a later match replaces an earlier one, and without a
    // match the target is left as it was.
    if (TForm1 *c = Form1(); c && c->isActiveWindow())
        SaveAnimationTarget = c;
    for (QWidget *w : QList<QWidget *>{FGraphiques(), FGraphiquesClone(), FGraphiques3D(), FGraphiques3DClone()})
        if (w && activeWithItsWindows(w))
            SaveAnimationTarget = w;
}

} // namespace jorvane
