// links: jv_values
// The number readers on arbitrary text: they never crash, never read past the text and
// never throw (except the complex text form, which throws its own conversion error); the reader
// of table values takes no character the table readers do not look for.
#include "common/text/numberformat.h"
#include "values/numbertext.h"
#include "values/variant.h"

#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

using namespace jorvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QString text;
    if (size > 0 && data[0] % 2 == 0) {
        // Mostly number characters, so that deep paths of the parser are reached.
        static const char alphabet[] = "0123456789eE.,+-ij IJNAF";
        for (size_t i = 1; i < size; ++i)
            text += QLatin1Char(alphabet[data[i] % (sizeof alphabet - 1)]);
    } else {
        text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    }

    bool ok = false;
    const TComplexData a = StrToNumberVariant(text, QStringLiteral("i"), ok);
    const TComplexData b = StrToNumberVariantIJ(text, ok);
    // Whatever reads back is finite and displays.
    if (!std::isfinite(a.Real) || !std::isfinite(a.Imaginary) || !std::isfinite(b.Real)
        || !std::isfinite(b.Imaginary))
        std::abort();
    (void)VariantToDisplayText(a, QStringLiteral("i"));
    (void)VariantToFormattedText(b, QStringLiteral("j"), QStringLiteral("%-*.*e"), 12, 5);
    (void)ParseReals(text, 6);

    // A text the reader of table values takes holds only characters the table readers look
    // for before they read a value.
    (void)StrToTableValue(text, ok);
    if (ok && !std::all_of(text.begin(), text.end(), IsTableValueChar))
        std::abort();

    double v = 0;
    if (ParseRealPrefix(text, v) > text.size())
        std::abort();
    (void)ParseReal(text, v);
    try {
        (void)TextToComplex(text);
    } catch (const EVariantError &) {
    }
    return 0;
}
