// What the File menus of the graph windows do alike.
#include "graphwidgets/menus/filemenus.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QUrl>

#include "common/files/binaryfields.h"
#include "common/program/dialogs.h"
#include "common/files/fileaccess.h"
#include "documents/documentcommands.h"
#include "documents/documentfile.h"
#include "documents/operatorfile.h"
#include "language/optable/operatortable.h"
#include "platform/richprint.h"
#include "platform/systemhelpers.h"
#include "settings/registrystore.h"

namespace jorvane {

namespace {

// The leading text of a file of no known extension is read up to this length.
constexpr int HeaderLimit = 200;

// The file's leading text up to its first 0 byte; empty when it cannot be read.
QString fileHeader(const QString &fileName)
{
    QFile file;
    if (!OpenRegularFile(file, fileName))
        return {};
    // One byte beyond the limit is asked for, so a text of exactly 200 bytes still has its closing
    // 0 byte in the buffer, at index 200.
    const QByteArray bytes = file.read(HeaderLimit + 1);
    file.close();
    QString header;
    try {
        BinaryReader reader(bytes);
        ReadZStringMax(reader, HeaderLimit, header);
    } catch (const std::exception &) {
        // Drops whatever was read before the failure, so that a partial text is not tested as a
        // header; OpenFileKind takes an empty one as no header.
        header.clear();
    }
    return header;
}

} // namespace

TRecentFileList *CalculatorRecentFiles(int kind)
{
    ICalculatorCommands *c = calculatorCommands();
    return c ? c->RecentFiles(kind) : nullptr;
}

void SetCalculatorAnimationWindow(QWidget *window, bool save)
{
    // Without a calculator the request is dropped silently.
    if (ICalculatorCommands *c = calculatorCommands())
        c->SetAnimationWindow(window, save);
}

void ShowCannotOpenFile(const QString &fileName)
{
    dialogs().ShowMessage(QStringLiteral("Impossible d'ouvrir le fichier %1!").arg(fileName), ApplicationTitle());
}

QString ChooseFileToOpen(QWidget *parent)
{
    QFileDialog dialog(parent, QStringLiteral("Ouverture d'un fichier Jorvane..."));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // A name typed without an extension gets this one.
    dialog.setDefaultSuffix(QStringLiteral("jdf"));
    dialog.setSizeGripEnabled(true);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilters(OpenDialogNameFilters());
    // The documents folder only while nothing was opened or saved yet in this run.
    const QString folder = directories().folder(FileKind::Documents);
    // After a first file has been used the folder is not set here, and the dialog starts where it
    // would by itself.
    if (directories().NoFileUsedYet())
        dialog.setDirectory(DialogStartFolder(folder));
    // An accepted dialog without a file counts as cancelled, which also keeps front() from being
    // called on an empty list.
    if (ExecSystemDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().front();
}

// The open dialog's filter, as description and patterns in pairs.
QStringList OpenDialogNameFilters()
{
    // Descriptions and patterns alternate between the bars, so an entry must be added as a pair or
    // the following ones shift. The accents are why the text is read as UTF-8.
    static const char *const filter =
        "Documents au format Jorvane (*.jdf)|*.jdf|Fichiers d'opérateurs (*.jop)|*.jop|"
        "Fichiers tableau (*.jtb, *.txt, *.xls)|*.jtb;*.txt;*.xls|Fichiers bitmap (*.bmp)|*.bmp|"
        "Fichiers image JPEG (*.jpg)|*.jpg|Fichiers image JPEG (*.jpeg)|*.jpeg|"
        "Fichiers GIF (*.gif)|*.gif|Icônes (*.ico)|*.ico|Métafichiers (*.wmf)|*.wmf|"
        "Métafichiers améliorés (*.emf)|*.emf|"
        "Tous les fichiers image supportés (*.bmp, *.jpg, *.jpeg, *.gif, *.ico, *.wmf, *.emf)|"
        "*.bmp; *.jpg; *.jpeg; *.gif; *.ico; *.wmf; *.emf|Tous les fichiers (*.*)|*.*";
    return DialogNameFilters(QString::fromUtf8(filter));
}

TOpenFileKind OpenFileKind(const QString &fileName)
{
    // Takes what follows the last dot: "plan.v2.JDF" gives "jdf". A known extension decides
    // without the file being opened, so the answer does not show that the file exists or can be
    // read.
    const QString extension = QFileInfo(fileName).suffix().toLower();
    if (extension == QLatin1String("jdf"))
        return TOpenFileKind::Document;
    if (extension == QLatin1String("jop"))
        return TOpenFileKind::Operators;
    if (extension == QLatin1String("jtb") || extension == QLatin1String("txt") || extension == QLatin1String("xls"))
        return TOpenFileKind::Table;
    if (QStringList{QStringLiteral("bmp"), QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("gif"),
                    QStringLiteral("ico"), QStringLiteral("wmf"), QStringLiteral("emf")}
            .contains(extension))
        return TOpenFileKind::Picture;
    // The open dialog has no filter for this extension; such a file is picked under "Tous les
    // fichiers".
    if (extension == QLatin1String("avi"))
        return TOpenFileKind::Video;
    // Reached only when the extension is none of those above, or when there is none, so the file
    // is read just in these cases.
    const QString header = fileHeader(fileName);
    // Documents are tested first, so a header that both tests accepted would count as a document.
    if (!header.isEmpty() && IsDocumentHeader(header))
        return TOpenFileKind::Document;
    if (!header.isEmpty() && IsOperatorsHeader(header))
        return TOpenFileKind::Operators;
    return TOpenFileKind::Unknown;
}

QString OpenTableEntryText(const QString &fileName, bool surface, const QString &after)
{
    const TOperatorTable &t = operatorTable();
    const int drawing = surface ? t.RowPointHist3D : t.RowPointHist;
    // A row is checked before it indexes the names below, and the empty result tells the caller
    // that no entry can be written.
    if (fileName.contains(QLatin1Char('"')) || !t.validRow(drawing) || !t.validRow(t.RowOpenFileTab))
        return {};
    // The text in after lands inside the outer bracket and must bring its own separator: with the
    // path d/a.txt and ",2", the curve form is point_hist(openfile_tab("d/a.txt"),2).
    return t.OpStringNames[std::size_t(drawing)] + QLatin1Char('(')
           + t.OpStringNames[std::size_t(t.RowOpenFileTab)] + QStringLiteral("(\"") + fileName
           + QStringLiteral("\")") + after + QLatin1Char(')');
}

void UpdateFileMenuItems(TRecentFileListItem *documents, TRecentFileListItem *operators,
                         TRecentFileListItem *pictures, QAction *newDocument, QAction *closeDocument,
                         const QString &shortName)
{
    const ConfOptions &o = options();
    // Each list item is paired with its own option. A window without one of the lists may pass
    // nullptr for it, but newDocument and closeDocument are used untested.
    const std::pair<TRecentFileListItem *, bool> lists[] = {{documents, o.BRECENTDOCFILELISTVISIBLE},
                                                            {operators, o.BRECENTOPRFILELISTVISIBLE},
                                                            {pictures, o.BRECENTPICFILELISTVISIBLE}};
    for (const auto &[list, visible] : lists)
        if (list) {
            list->SetVisible(visible);
            // The option says whether menus have icons, the item whether it goes without them,
            // hence the negation.
            list->SetTextOnly(!o.BMENUICONES);
        }
    const QString name = documentState().DocumentFileName;
    // A changed document without a file name can still be cleared by New, while Close below needs
    // a name.
    const bool canNew = documentWindows().Modified() || !name.isEmpty();
    newDocument->setEnabled(canNew);
    // The item's data follows the same test as its enabled state, so the two have to change
    // together.
    newDocument->setData(canNew ? 48 : 47);
    closeDocument->setEnabled(!name.isEmpty());
    // The stored file name decides which caption is used; shortName only supplies the words shown.
    closeDocument->setText(name.isEmpty() ? QStringLiteral("Fe&rmer") : QStringLiteral("Fe&rmer ") + shortName);
}

void UpdateRecentListShowItems(QAction *documents, QAction *operators, QAction *pictures)
{
    const ConfOptions &o = options();
    const struct {
        QAction *item;
        int kind;
        bool shown;
    } items[] = {{documents, rkDocuments, o.BRECENTDOCFILELISTVISIBLE},
                 {operators, rkOperators, o.BRECENTOPRFILELISTVISIBLE},
                 {pictures, rkPictures, o.BRECENTPICFILELISTVISIBLE}};
    for (const auto &i : items) {
        // May be nullptr, which disables the item below just as an empty list does.
        const TRecentFileList *l = CalculatorRecentFiles(i.kind);
        if (i.item) {
            i.item->setEnabled(l && !l->IsEmpty());
            // The mark follows the option and not the list's content, so an item can be marked and
            // disabled at once. setChecked emits no triggered, so a handler connected to that
            // signal does not run.
            i.item->setChecked(i.shown);
        }
    }
}

void ShowRecentListItem(TRecentFileListItem *list, bool textOnly)
{
    // Shows the list whatever the visibility options say, unlike UpdateFileMenuItems; a null list
    // is ignored.
    if (list) {
        list->SetVisible(true);
        list->SetTextOnly(textOnly);
    }
}

QString MainWebSiteAddress()
{
    return QString();
}

void OpenMainWebSite()
{
    const QString address = MainWebSiteAddress();
    const QUrl url(address);
    // Only web pages are opened.
    if (!address.isEmpty() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")))
        QDesktopServices::openUrl(url);
}

} // namespace jorvane
