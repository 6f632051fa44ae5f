// links: jv_documents jv_language jv_operators jv_numerics jv_values jv_common
// A document's calculator part, as the document reader takes it: the stored operators (their
// records and compiled bodies), then the entry lists and the rest. The first byte chooses the
// document header the part is read under (bits 0-2) and the settings it is read in: real mode
// (bit 3), the unit j (bit 4); the rest is the part. Any bytes are refused with
// BinaryFieldError and nothing of the work changed, or are taken whole; stored operators taken
// save back to the bytes they were read from (roundtrip.h), and the file saved opens again in
// the same settings with the operators answering exactly the same values. Every calculator part
// the program saved among the seeds (seedcheck.h) is taken, its operators answering what the
// program computed before saving it.
#include "common/files/binaryfields.h"
#include "common/maths/randseed.h"
#include "common/program/dialogs.h"
#include "common/text/numberformat.h"
#include "documents/calculatorstate.h"
#include "documents/documentfile.h"
#include "language/engine/evaluator.h"
#include "language/engine/languagesetup.h"
#include "language/optable/operatorstore.h"
#include "language/optable/operatortable.h"
#include "values/evalstate.h"

#include "roundtrip.h"
#include "sectioninputs.h"
#include "seedcheck.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <tuple>
#include <vector>

using namespace jorvane;

namespace {

SilentDialogs quiet;

void setUp()
{
    setDialogs(&quiet);
    SetUpLanguage();
}

void resetWork(bool real, bool unitJ)
{
    ViderToutesLesFonctions(true);
    entryLists().reset();
    evalState().reset();
    evalState().BNumberModeReal = real;
    evalState().ComplexNumberString = unitJ ? QStringLiteral("j") : QStringLiteral("i");
}


// What every stored operator answers at two points, in store order: the real and imaginary
// parts of its value, and whether it gave a table. The random generator starts from the same
// seed each time. Operators that run a command are not evaluated (commands act on files and
// windows).
std::vector<double> storedValues()
{
    std::vector<double> values;
    const TDefinitionStore &store = definitionStore();
    static const std::array<TComplexData, 3> args = {TComplexData(0.5, 0), TComplexData(-1.5, 0),
                                                     TComplexData(2, 0.25)};
    for (int i = 0; i < store.DefinitionCount && i + 1 < int(store.FCompositeTable.size()); ++i) {
        CFcomposite *f = store.FCompositeTable[std::size_t(i + 1)].get();
        if (!f || roundtrip::CallsCommand(*f)) {
            values.push_back(-1);
            continue;
        }
        RandSeed() = 12345;
        for (const TComplexData &x : {args[0], args[2]}) {
            TTableResult table;
            TComplexData value;
            EvaluateN(*f, x, ComplexZero, ComplexZero, args, table, value);
            values.insert(values.end(), {value.Real, value.Imaginary, table ? 1.0 : 0.0});
            evalState().clearErrors();
        }
    }
    return values;
}

bool sameValues(const std::vector<double> &a, const std::vector<double> &b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t k = 0; k < a.size(); ++k)
        if (!(a[k] == b[k] && std::signbit(a[k]) == std::signbit(b[k]))
            && !(std::isnan(a[k]) && std::isnan(b[k])))
            return false;
    return true;
}

// Reads the part under Version into the emptied work; false when it is refused (the store then
// as it was: empty).
bool readPart(const QByteArray &bytes, const QString &version)
{
    BinaryReader f(bytes);
    TCalculatorState state;
    try {
        ReadCalculatorState(f, version, state);
    } catch (const BinaryFieldError &) {
        if (definitionStore().DefinitionCount != 0
            || operatorTable().rowCount() != operatorTable().BuiltInRowCount)
            std::abort();
        return false;
    }
    ApplyCalculatorState(state);
    return true;
}

// The header and the settings the first byte of an input chooses.
QString versionOf(std::uint8_t selector)
{
    return DocumentHeaders()[qsizetype(selector & 7) % DocumentHeaders().size()];
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    sectionfuzz::setUpOnce<setUp>();
    seedcheck::CheckSeeds(
        "fuzz_calculatorstate",
        [](const QByteArray &input) {
            if (input.isEmpty())
                return false;
            const auto selector = std::uint8_t(input[0]);
            resetWork(selector & 8, selector & 16);
            return readPart(input.mid(1), versionOf(selector));
        },
        seedcheck::StoredOperator, [] { resetWork(false, false); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    sectionfuzz::setUpOnce<setUp>();
    if (size == 0)
        return 0;
    const QString version = versionOf(data[0]);
    const bool real = data[0] & 8, unitJ = data[0] & 16;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    resetWork(real, unitJ);
    if (!readPart(bytes, version))
        return 0;
    QByteArray operators, part;
    {
        BinaryWriter f(&operators);
        WriteStoredOperators(f);
        BinaryWriter whole(&part);
        WriteCalculatorState(whole);
    }
    roundtrip::RequireSameDocumentOperators(bytes, version, operators);
    const std::vector<double> values = storedValues();
    // Saved, the part opens again in the same settings, and its operators answer alike.
    resetWork(real, unitJ);
    if (!readPart(part, CurrentDocumentHeader())) {
        std::fprintf(stderr, "round trip: the calculator part saved again is refused\n");
        std::abort();
    }
    if (!sameValues(values, storedValues())) {
        std::fprintf(stderr, "round trip: the stored operators saved and opened again answer "
                             "other values\n");
        std::abort();
    }
    // What one number mode, unit or decimal separator accepts, the other does too: no check of
    // the reader depends on the settings of the moment.
    for (const auto &[r, j, comma] : {std::tuple{!real, unitJ, false}, std::tuple{real, !unitJ, false},
                                      std::tuple{real, unitJ, true}}) {
        resetWork(r, j);
        SetDecimalSeparator(comma ? u',' : u'.');
        const bool read = readPart(bytes, version);
        SetDecimalSeparator(u'.');
        if (!read) {
            std::fprintf(stderr, "settings: accepted in %s mode with unit %s, refused in %s mode with unit %s%s\n",
                         real ? "real" : "complex", unitJ ? "j" : "i", r ? "real" : "complex", j ? "j" : "i",
                         comma ? " under the decimal comma" : "");
            std::abort();
        }
    }
    resetWork(false, false);
    return 0;
}
