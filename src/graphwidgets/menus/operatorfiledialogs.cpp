// The operator-file dialogs shared by every window.
#include "graphwidgets/menus/operatorfiledialogs.h"

#include <QFileDialog>
#include <QFileInfo>

#include "documents/operatorfile.h"
#include "language/optable/operatormemory.h"
#include "platform/richprint.h"
#include "platform/systemhelpers.h"
#include "settings/registrystore.h"

namespace jorvane {

namespace {

// A name that is only the extension names no file.
bool namesNoOperatorFile(const QString &name)
{
    return name.isEmpty() || QFileInfo(name).fileName() == QLatin1String(".jop");
}

// What both dialogs share: the extension, the filter, and the folder of operator files
// remembered from the last run while no file has been used yet in this one.
void prepareOperatorFileDialog(QFileDialog &dialog, const QString &title, const char *filter)
{
    dialog.setWindowTitle(title);
    dialog.setDefaultSuffix(QStringLiteral("jop"));
    dialog.setSizeGripEnabled(true);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilters(DialogNameFilters(QString::fromUtf8(filter)));
    if (directories().NoFileUsedYet())
        dialog.setDirectory(DialogStartFolder(directories().folder(FileKind::Operators)));
}

} // namespace

std::function<QStringList(QFileDialog &dialog)> &OperatorFileDialogRunner()
{
    static std::function<QStringList(QFileDialog &)> run = [](QFileDialog &dialog) {
        if (ExecSystemDialog(dialog) != QDialog::Accepted)
            return QStringList();
        return dialog.selectedFiles();
    };
    return run;
}

QString ChooseOperatorFileToSave(QWidget *owner)
{
    QFileDialog dialog(owner);
    prepareOperatorFileDialog(dialog, QStringLiteral("Enregistrement des opérateurs mémorisés sous..."),
                              "Fichier d'opérateurs (*.jop)|*.jop");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Qt's own question before an existing file is replaced.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    // The current file given whole also opens its folder.
    const QString current = operatorFileState().CurrentOperatorFileName;
    dialog.selectFile(current.isEmpty() ? QStringLiteral("Opérateurs.jop") : current);
    const QStringList chosen = OperatorFileDialogRunner()(dialog);
    if (chosen.isEmpty() || namesNoOperatorFile(chosen.front()))
        return QString();
    return ChangeFileExt(chosen.front(), QStringLiteral(".jop"));
}

QStringList ChooseOperatorFilesToOpen(QWidget *owner)
{
    QFileDialog dialog(owner);
    prepareOperatorFileDialog(dialog, QStringLiteral("Chargement d'opérateurs..."),
                              "Fichiers d'opérateurs (*.jop)|*.jop");
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    QStringList chosen = OperatorFileDialogRunner()(dialog);
    chosen.removeIf(namesNoOperatorFile);
    return chosen;
}

} // namespace jorvane
