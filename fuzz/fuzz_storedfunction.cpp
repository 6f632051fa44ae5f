// links: jv_language jv_operators jv_numerics jv_values jv_common
// Stored compiled functions as documents and operator files hold them, read and then evaluated
// as the windows evaluate what they read (a data surface at 0, a curve or a surface at a
// point): any bytes are refused with BinaryFieldError, or give a function whose evaluations
// finish without reading an operand that is not there (the sanitizers tell). Functions that
// call a command are read but not evaluated: commands act on files and windows. A function
// read writes back the bytes it was read from (roundtrip.h). Every definition the program saved
// among the seeds (seedcheck.h) is read, and answers what the program computed before saving it.
#include "common/files/binaryfields.h"
#include "language/compiled/cfcomposite.h"
#include "language/compiled/storedcalls.h"
#include "language/engine/compilepasses.h"
#include "language/engine/evaluator.h"
#include "language/engine/languagesetup.h"
#include "values/evalstate.h"

#include "roundtrip.h"
#include "sectioninputs.h"
#include "seedcheck.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <iterator>
#include <memory>

using namespace jorvane;
using sectionfuzz::check;

namespace {

// A histogram of a data table, a call with a table argument, and an integral, whose expression
// argument becomes a nested function.
QByteArray seedDefinition()
{
    CFcomposite f;
    check(CompileExpression(
        QStringLiteral("point_hist3d(table[[0;0;1;0.5];[1;0;2;0.5];[2;1;3;0.5]])+integ(x*2;0;1)"), f));
    QByteArray bytes;
    BinaryWriter w(&bytes);
    f.SaveToFile(w);
    return bytes;
}

const char *const Versions[] = {"documentJorvane2.1.1", "operatorsJorvane2.1.1", "documentJorvane2.0",
                                "documentJorvane1.1"};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    sectionfuzz::setUpOnce<SetUpLanguage>();
    // A seed is a definition after the byte that chooses the header it is read under.
    std::unique_ptr<CFcomposite> read;
    seedcheck::CheckSeeds(
        "fuzz_storedfunction",
        [&read](const QByteArray &input) {
            read = std::make_unique<CFcomposite>();
            if (input.isEmpty())
                return false;
            BinaryReader reader(input.mid(1));
            try {
                const char *version = Versions[std::uint8_t(input[0]) % std::size(Versions)];
                read->LoadFromFile(reader, QString::fromLatin1(version));
            } catch (const BinaryFieldError &) {
                return false;
            }
            read->ResolveReferences();
            return true;
        },
        [&read](const QString &) { return read.get(); }, [&read] { read.reset(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    sectionfuzz::setUpOnce<SetUpLanguage>();
    const auto input = sectionfuzz::sectionInput<seedDefinition>(data, size, Versions, 7);
    if (!input)
        return 0;
    CFcomposite f;
    BinaryReader reader(input->bytes);
    try {
        f.LoadFromFile(reader, input->version);
    } catch (const BinaryFieldError &) {
        evalState().reset();
        return 0;
    }
    QByteArray written;
    BinaryWriter writer(&written);
    f.SaveToFile(writer);
    roundtrip::RequireSameDefinition(input->bytes, 0, reader.pos(), input->version, written, false,
                                     !NatureDecidingCall(f).isEmpty());
    f.ResolveReferences();
    if (!roundtrip::CallsCommand(f)) {
        TTableResult table;
        TComplexData value;
        Evaluate(f, ComplexZero, ComplexZero, ComplexZero, table, value);
        table.reset();
        Evaluate(f, TComplexData(0.5, 0), TComplexData(-1.5, 0), TComplexData(2, 0), table, value);
    }
    evalState().reset();
    return 0;
}
