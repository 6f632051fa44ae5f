/*
 * Builds the French texts shown when a document cannot be opened or a stored table cannot be
 * written, and shows the first one in a dialog.
 */
#include "documents/documentmessages.h"

#include "common/program/dialogs.h"
#include "values/tablefile.h"

namespace jorvane {

QString NotADocumentText(const QString &fileName)
{
    return QStringLiteral("Le fichier %1 n'est pas un fichier Jorvane valide!").arg(fileName)
           + QStringLiteral("\r\rOuverture abandonnée...");
}

void ShowNotADocumentMessage(const QString &fileName)
{
    dialogs().ShowMessage(NotADocumentText(fileName), QStringLiteral("Abandon!"));
}

QString StoredTableTooDeepText(const QString &fileName)
{
    // The file name is filled in before the remaining pieces are appended, so a percent sign in
    // those is left alone.
    return QStringLiteral("Impossible de sauvegarder dans le fichier %1 : un tableau mémorisé est un ").arg(fileName)
           + TableTooDeepText() + QStringLiteral(" : le fichier ne pourrait pas être relu.")
           + QStringLiteral("\r\rRien n'a été enregistré.");
}

} // namespace jorvane
