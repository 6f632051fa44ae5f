// links: jv_documents jv_language jv_operators jv_numerics jv_values jv_common
// Operator-file reader: any bytes (damaged copies of a sound file, and the bytes as they come)
// either merge whole, with the operator table in step with the store, or are refused leaving
// the store and the table as they were. A file merged into an empty store saves back to the
// bytes it was read from (roundtrip.h). Every operator file the program saved among the seeds
// (seedcheck.h) merges, its operators answering what the program computed before saving it.
#include "common/program/dialogs.h"
#include "documents/operatorfile.h"
#include "language/hosts/headlesscalculator.h"
#include "language/engine/languagesetup.h"
#include "language/optable/operatorstore.h"
#include "language/optable/operatortable.h"
#include "values/evalstate.h"

#include "roundtrip.h"
#include "seedcheck.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

using namespace jorvane;

namespace {

SilentDialogs quiet;

// A sound file of a function calling another, constants and a table, and functions with
// expression arguments (nested functions) and built-in calls of several arguments.
QByteArray seedFile()
{
    THeadlessCalculator calculator;
    for (const char *line : {"fq(x)=x^2+1", "gq(x;y)=fq(x)*y", "ka=3", "sa=table[1;2]",
                             "hq(x)=integ(x*2;0;1)+somme(x;1;3)", "rq(x;y)=gq(x;y)-sin(y)^2+atan2(x;y)",
                             "pb=pi*ka"}) {
        calculator.Enter(QString::fromUtf8(line));
        if (calculator.NamedDefinitionOffered())
            calculator.PressMemorise();
    }
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("s.jop"));
    QByteArray bytes;
    if (SaveOperatorsFile(path)) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            bytes = f.readAll();
    }
    ViderToutesLesFonctions(true);
    return bytes;
}

void load(const QByteArray &bytes)
{
    const int rows = operatorTable().rowCount();
    const int builtIn = operatorTable().BuiltInRowCount;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const bool ok = LoadOperatorsFile(buffer, QStringLiteral("f.jop"), false);
    const int count = definitionStore().DefinitionCount;
    if (busyState().OperatorFileLoading)
        std::abort();
    if (!ok && (count != 0 || operatorTable().rowCount() != rows))
        std::abort();
    if (count < 0 || count > FCompositeTableSize || operatorTable().rowCount() != builtIn + count)
        std::abort();
    if (ok) {
        static QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("again.jop"));
        QFile saved(path);
        if (!SaveOperatorsFile(path) || !saved.open(QIODevice::ReadOnly))
            std::abort();
        const QString header = QString::fromLatin1(bytes.left(bytes.indexOf('\0')));
        roundtrip::RequireSameOperatorFile(bytes, header, saved.readAll());
    }
    ViderToutesLesFonctions(true);
    evalState().reset();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    setDialogs(&quiet);
    SetUpLanguage();
    seedcheck::CheckSeeds(
        "fuzz_operatorfile",
        [](const QByteArray &bytes) {
            QBuffer buffer;
            buffer.setData(bytes);
            buffer.open(QIODevice::ReadOnly);
            return LoadOperatorsFile(buffer, QStringLiteral("f.jop"), false);
        },
        seedcheck::StoredOperator,
        [] {
            ViderToutesLesFonctions(true);
            evalState().reset();
        });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QByteArray seed = seedFile();
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    load(bytes);
    // The sound file with bytes of the input written over it from a position it gives.
    if (size >= 4 && !seed.isEmpty()) {
        QByteArray damaged = seed;
        const qsizetype at = qsizetype((data[0] | data[1] << 8) % seed.size());
        for (qsizetype k = 2; k < bytes.size() && at + k - 2 < damaged.size(); ++k)
            damaged[at + k - 2] = bytes[k];
        if (data[2] & 1)
            damaged.truncate(qsizetype((data[2] | data[3] << 8) % (seed.size() + 1)));
        load(damaged);
    }
    return 0;
}
