#pragma once
// Messages of the document reader that its sections share.
#include <QString>

namespace jorvane {

// "Le fichier <path> n'est pas un fichier Jorvane valide!", two line breaks, then
// "Ouverture abandonnée...".
QString NotADocumentText(const QString &fileName);
// That text under the caption "Abandon!".
void ShowNotADocumentMessage(const QString &fileName);

} // namespace jorvane
