/*
 * Estimates the memory of a table and refuses one above the element limit, leaving a warning and
 * an error text behind.
 */
#include "values/tablesizeguard.h"

#include "common/program/dialogs.h"
#include "common/text/numberformat.h"
#include "values/evalstate.h"

namespace jorvane {

// The remainder stays below 2^20, so its product is small. For 50001 the quotient is 0 and 50001 *
// 400 / 1048576 gives 19.
int64_t TableMegabytes(int64_t count)
{
    // count * 400 div 2^20, split so that it cannot overflow.
    constexpr int64_t mega = 1048576;
    return count / mega * 400 + count % mega * 400 / mega;
}

// Exactly MaxTableElements still passes. A caller must test the result before it changes its
// table.
bool TableSizeGuard(int64_t count)
{
    if (count <= MaxTableElements)
        return true;
    const int64_t megabytes = TableMegabytes(count);
    const QString text
        = QStringLiteral("Vous êtes sur le point de créer un tableau de trop grande taille (maximum=")
          + FormatInteger(MaxTableElements) + QStringLiteral(" éléments)!\r\n")
          + QStringLiteral("Ce tableau consommerait des ressources trop importantes (>=~")
          + FormatInteger(megabytes) + QStringLiteral(" Mo).\r\rAbandon!");
    dialogs().MessageDlgDSA(6, text, ApplicationTitle(), TMsgDlgType::mtWarning, mbOK);
    evalState().ErrorText = QStringLiteral("tableau non créé");
    return false;
}

} // namespace jorvane
