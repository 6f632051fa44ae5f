// links: jv_language
// Entry-line helpers over the operator names and the examples text: any text gives an answer
// inside its bounds (a call position inside the text, an argument index of at least 1, a help
// row inside the list) and never reads past the text.
#include "language/entry/argumenthints.h"
#include "language/optable/helptables.h"
#include "language/optable/operatorexamples.h"
#include "language/optable/operatortable.h"
#include "language/entry/opnametext.h"

#include <QString>

#include <cstdint>
#include <cstdlib>

using namespace jorvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool built = [] {
        InitOperatorTables();
        return true;
    }();
    (void)built;
    const QString text =
        QString::fromLatin1(reinterpret_cast<const char *>(data), qsizetype(size));

    TAnAText analyser(0);
    const TArgumentFound found = analyser.FindArgument(1, text.toLower());
    if (found.CallPosition < 0 || found.CallPosition > text.size())
        std::abort();
    if (!found.OperatorName.isEmpty() && found.ArgumentIndex < 1)
        std::abort();

    for (int pos = 0; pos < text.size() && pos < 64; ++pos) {
        int offset = 0;
        const int row = SearchOperatorName(text, pos, offset);
        if (row >= helpLists().ShortHelpList.size() || offset > 0)
            std::abort();
        if (OperatorNameEndingAt(text, pos) >= operatorTable().rowCount())
            std::abort();
    }
    OperatorTemplateToSymbol(text);
    ClassicTemplateToInsert(text);

    LoadExamplesText(text);
    const TOperatorExample e = FindOperatorExample(text.left(8), int(size % 2));
    if (e.Found && (e.Index < 1 || e.Index > e.Count))
        std::abort();
    return 0;
}
