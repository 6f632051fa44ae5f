#include "values/tablesizeguard.h"

#include "common/dialogs.h"
#include "common/numberformat.h"
#include "values/evalstate.h"

namespace jorvane {

bool TableSizeGuard(int64_t count)
{
    if (count <= MaxTableElements)
        return true;
    dialogs().RestoreNormalCursor();
    // About 400 bytes an element: count * 400 div 2^20, split so that it cannot overflow.
    constexpr int64_t mega = 1048576;
    const int64_t megabytes = count / mega * 400 + count % mega * 400 / mega;
    const QString text
        = QStringLiteral("Vous êtes sur le point de créer un tableau de trop grande taille (maximum=")
          + FormatInteger(MaxTableElements) + QStringLiteral(" éléments)!\r\n")
          + QStringLiteral("Ce tableau consommerait des ressources trop importantes (>=~")
          + FormatInteger(megabytes) + QStringLiteral(" Mo).\r\rAbandon!");
    dialogs().ShowSilenceableMessage(6, QStringLiteral("Jorvane2.1"), text, DialogKind::Warning,
                                     DialogButtonOk, DialogAnswer::Ok);
    evalState().ErrorText = QStringLiteral("tableau non créé");
    return false;
}

} // namespace jorvane
