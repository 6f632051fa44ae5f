#include "documents/documentmessages.h"

#include "common/program/dialogs.h"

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

} // namespace jorvane
