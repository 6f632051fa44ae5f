#pragma once
// The save and open dialogs of operator files (".jop"): one of each for the calculator, the 2D
// and 3D windows and the commands writefile_op and openfile_op given no name, so that the user
// meets the same title, proposed name and filter wherever the file is asked for.
#include <QString>
#include <QStringList>

#include <functional>

class QFileDialog;
class QWidget;

namespace jorvane {

// Runs a prepared operator-file dialog and gives the names chosen, none when cancelled. By
// default the dialog runs modally (ExecSystemDialog); tests answer for the user here.
std::function<QStringList(QFileDialog &dialog)> &OperatorFileDialogRunner();

// "Enregistrement des opérateurs mémorisés sous...": proposes the current operator file, or
// "Opérateurs.jop" when there is none, and asks before a file is replaced. The name chosen with
// the extension ".jop" (any other, in any case, is replaced); empty when cancelled or when the
// name is only the extension.
QString ChooseOperatorFileToSave(QWidget *owner);

// "Chargement d'opérateurs...": one or several existing files. The names as the dialog gives
// them (the callers read them from the last one), without those that are only the extension.
QStringList ChooseOperatorFilesToOpen(QWidget *owner);

} // namespace jorvane
