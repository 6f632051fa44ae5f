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

// The dialog of either kind: its title, filter and modes, the extension, and the folder of
// operator files remembered from the last run while no file has been used yet in this one.
void prepareOperatorFileDialog(QFileDialog &dialog, bool save)
{
    dialog.setWindowTitle(save ? QStringLiteral("Enregistrement des opérateurs mémorisés sous...")
                               : QStringLiteral("Chargement d'opérateurs..."));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFiles);
    dialog.setDefaultSuffix(QStringLiteral("jop"));
    dialog.setSizeGripEnabled(true);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilters(DialogNameFilters(save ? QStringLiteral("Fichier d'opérateurs (*.jop)|*.jop")
                                                 : QStringLiteral("Fichiers d'opérateurs (*.jop)|*.jop")));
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
    prepareOperatorFileDialog(dialog, true);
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
    prepareOperatorFileDialog(dialog, false);
    QStringList chosen = OperatorFileDialogRunner()(dialog);
    chosen.removeIf(namesNoOperatorFile);
    return chosen;
}

} // namespace jorvane
