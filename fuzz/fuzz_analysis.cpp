// links: jv_language jv_operators jv_numerics jv_values jv_common
// Whole entry lines, made of pieces of the language, go through the calculator's analysis:
// nothing crashes, the operator table keeps its rows (only the memorise button adds them) and
// the calculator keeps exactly one result per entry.
#include "common/program/dialogs.h"
#include "language/hosts/headlesscalculator.h"
#include "language/engine/languagesetup.h"
#include "language/optable/operatortable.h"
#include "values/evalstate.h"

#include <QString>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace jorvane;

namespace {

const std::array<const char *, 48> pieces = {
    "sin",  "(",     ")",      "[",     "]",      ";",   "=",     "x",     "y",     "1",
    "2.5",  "0",     "table",  "+",     "-",      "*",   "/",     "^",     "!",     "a",
    "p",    "deriv", "integ",  "somme", "w",      "e",   "\"",    "i",     "ln",    "sqrt",
    "pi",   " ",     "polyval", "voir_tab", "openfile_tab", "effacer_op", "renommer_op",
    "decrire_op", "inv_mat", "abs", "n", "u", "param", "random", "1e308", "-3", "«", "1/0"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static SilentDialogs dialogs;
    static const bool built = [] {
        SetUpLanguage();
        setDialogs(&dialogs);
        return true;
    }();
    (void)built;
    static THeadlessCalculator calculator;
    if (size > 64)
        size = 64;
    evalState().clearErrors();
    evalState().BNumberModeReal = size > 0 && (data[0] & 1) != 0;
    // A byte of 0xE0 or more ends a line, as does the twelfth piece; each line is analysed and,
    // when it offers a named definition, memorised every other time.
    QString line;
    bool memorise = false;
    int count = 0;
    for (size_t k = 1; k <= size; ++k) {
        if (k < size && data[k] < 0xE0 && count < 12) {
            line += QString::fromUtf8(pieces[data[k] % pieces.size()]);
            ++count;
            continue;
        }
        count = 0;
        const int rows = operatorTable().rowCount();
        if (std::getenv("JORVANE_TRACE"))
            std::fprintf(stderr, "%s\n", qPrintable(line));
        calculator.Enter(line);
        // A named definition may have been stored (one row more); a temporary row never stays.
        const TOperatorTable &t = operatorTable();
        if (t.rowCount() < rows || t.rowCount() > rows + 1) {
            std::fprintf(stderr, "rows %d -> %d after: %s\n", rows, t.rowCount(), qPrintable(line));
            std::abort();
        }
        for (const QString &name : t.OpStringNames)
            if (name.startsWith(QLatin1Char('@')))
                std::abort();
        if (calculator.NamedDefinitionOffered() && (memorise = !memorise))
            calculator.PressMemorise();
        const TEntryLists &lists = entryLists();
        if (lists.EntryTexts.size() != lists.EntryResults.size())
            std::abort();
        line.clear();
    }
    return 0;
}
