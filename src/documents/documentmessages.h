#pragma once
// Messages of the document reader that its sections share.
#include <QString>

namespace jorvane {

// "Le fichier <path> n'est pas un fichier Jorvane valide!", two line breaks, then
// "Ouverture abandonnée...".
QString NotADocumentText(const QString &fileName);
// That text under the caption "Abandon!".
void ShowNotADocumentMessage(const QString &fileName);
// Why a document or an operator file was not written: a stored table is nested deeper than
// its reader takes (TableTooDeepText), and nothing was written to the file.
QString StoredTableTooDeepText(const QString &fileName);

} // namespace jorvane
