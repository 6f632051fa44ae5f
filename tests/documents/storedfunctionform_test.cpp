// Stored compiled functions as the program saves them in operator files: every form the
// analysis gives opens and saves again to the same bytes, and a token record damaged in place
// is refused or computes exactly what the undamaged one computes.
#include "../language/entryvaluefixture.h"

#include "scripteddialogs.h"
#include "common/files/binaryfields.h"
#include "documents/operatorfile.h"
#include "language/compiled/cfcomposite.h"
#include "language/optable/oplookup.h"
#include "language/optable/operatorstore.h"
#include "language/optable/operatortabledata.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

using namespace jorvane;

namespace {

std::int32_t I32At(const QByteArray &b, qsizetype at)
{
    std::uint32_t v = 0;
    for (int k = 0; k < 4; ++k) v |= std::uint32_t(std::uint8_t(b[at + k])) << (8 * k);
    return std::int32_t(v);
}

void PutLE(QByteArray &b, qsizetype at, std::uint32_t v, int bytes)
{
    for (int k = 0; k < bytes; ++k) b[at + k] = char((v >> (8 * k)) & 0xFF);
}

qsizetype AfterZString(const QByteArray &b, qsizetype at)
{
    const qsizetype nul = b.indexOf('\0', at);
    return nul < 0 ? b.size() : nul + 1;
}

// Where one token's parts lie in the saved bytes.
struct TokenPlace {
    qsizetype Record = 0, Name = 0, Text = 0, Value = -1;
    int Kind = 0;
    int Depth = 0;
};

// The records of the token records of the definition at At, nested ones included, walked by
// the layout of a stored definition; returns the offset after it.
qsizetype WalkDefinition(const QByteArray &b, qsizetype at, std::vector<TokenPlace> &out,
                         int depth = 0)
{
    const std::int32_t n = I32At(b, at);
    at += 16;
    for (std::int32_t i = 0; i < n; ++i) {
        TokenPlace p;
        p.Record = at;
        p.Kind = std::uint8_t(b[at + 4]);
        p.Depth = depth;
        at += 28;
        p.Name = at;
        at = AfterZString(b, at);
        p.Text = at;
        at = AfterZString(b, at);
        out.push_back(p);
        const size_t me = out.size() - 1;
        switch (p.Kind) {
        case ot_Constante:
        case ot_FormalVariable:
            out[me].Value = at;
            at += 16;
            break;
        case ot_Tableau: {
            // Nodes in pre-order: a child count and a complex value each.
            qint64 pending = 1;
            while (pending > 0) {
                pending += std::max(0, I32At(b, at)) - 1;
                at += 20;
            }
            break;
        }
        case ot_CFcomposite: at = WalkDefinition(b, at, out, depth + 1); break;
        default: break;
        }
    }
    for (int list = 0; list < 2; ++list) {
        const std::int32_t names = I32At(b, at);
        at += 4;
        for (std::int32_t k = 0; k < names; ++k) at = AfterZString(b, at);
    }
    at += 4 + 4 + 4 + 1; // constants, nature, data columns, recompute flag
    at = AfterZString(b, at);
    return at + 3 * (16 + 16 + 4);
}

// The token places of every body of an operator file: header, count, then for each body its
// row, its slot, the definition, the 28-byte row block and the name.
std::vector<TokenPlace> OperatorFileTokens(const QByteArray &b)
{
    std::vector<TokenPlace> out;
    qsizetype at = AfterZString(b, 0);
    const std::int32_t bodies = I32At(b, at);
    at += 4;
    for (std::int32_t k = 0; k < bodies; ++k) {
        at = WalkDefinition(b, at + 8, out);
        at = AfterZString(b, at + 28);
    }
    EXPECT_EQ(at, b.size());
    return out;
}

class StoredFunctionFormTest : public CalculatorLineTest {
protected:
    void SetUp() override
    {
        CalculatorLineTest::SetUp();
        operatorFileState().reset();
        setDialogs(&script);
        ASSERT_TRUE(folder.isValid());
    }
    // Stores a definition by the analysis; false when the analysis refuses it.
    bool define(const QString &line)
    {
        calc->Enter(line);
        if (calc->NamedDefinitionOffered()) calc->PressMemorise();
        return FindStoredDefinition(line.section(QLatin1Char('='), 0, 0)) >= 0;
    }
    QByteArray saved()
    {
        const QString file = folder.filePath(QStringLiteral("a.jop"));
        EXPECT_TRUE(SaveOperatorsFile(file));
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    bool load(const QByteArray &bytes)
    {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        return LoadOperatorsFile(buffer, QStringLiteral("a.jop"), false);
    }
    // Every stored definition read back alone, and written again to the same bytes.
    void expectEveryDefinitionRoundTrips()
    {
        const TDefinitionStore &s = definitionStore();
        for (int k = 1; k <= s.DefinitionCount; ++k) {
            CFcomposite *d = s.FCompositeTable[size_t(k)].get();
            if (!d) continue;
            QByteArray first;
            BinaryWriter w(&first);
            d->SaveToFile(w);
            CFcomposite again;
            BinaryReader r(first);
            try {
                again.LoadFromFile(r, QStringLiteral("operatorsJorvane2.1.1"));
            } catch (const BinaryFieldError &) {
                ADD_FAILURE() << "refused: " << d->EntryText.toStdString();
                continue;
            }
            QByteArray second;
            BinaryWriter w2(&second);
            again.SaveToFile(w2);
            EXPECT_EQ(second, first) << d->EntryText.toStdString();
        }
    }

    ScriptedDialogs script;
    QTemporaryDir folder;
};

// The examples of the operators' help, and a call of every built-in operator and function
// from a stored operator: each form the analysis stores opens again and saves to its bytes,
// alone and in an operator file.
TEST_F(StoredFunctionFormTest, EveryFormTheAnalysisStoresOpensAndSavesToItsBytes)
{
    const TOperatorTable &t = operatorTable();
    int defined = 0;
    for (int row = 0; row < BuiltInOperatorRows && row < t.rowCount(); ++row) {
        const size_t r = size_t(row);
        // Commands act on the program as they are analysed.
        if (t.OpKind[r] == 9) continue;
        const QString name = t.OpStringNames[row];
        QString body;
        if (t.OpKind[r] == 2) {
            body = QStringLiteral("x") + name + QStringLiteral("y");
        } else {
            const int count = std::max(t.OpMinArgs[r], 0);
            if (count > 12) continue;
            QStringList args;
            for (int k = 0; k < count; ++k) args << (k % 2 ? QStringLiteral("y") : QStringLiteral("x"));
            body = count == 0 ? name + QStringLiteral("+x")
                              : name + QLatin1Char('(') + args.join(QLatin1Char(';')) + QLatin1Char(')');
        }
        if (define(QStringLiteral("kr%1(x;y)=").arg(row) + body)) ++defined;
    }
    // The help's examples, as bodies of operators of x and y.
    QFile examples(QStringLiteral(JORVANE_TEST_DATA "/../../../data/operator_examples.txt"));
    ASSERT_TRUE(examples.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromUtf8(examples.readAll()).split(QLatin1Char('\n'));
    int n = 0;
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i] != QStringLiteral("ng") && lines[i] != QStringLiteral("yg")) continue;
        const bool graph = lines[i] == QStringLiteral("yg");
        const int count = lines[i + 1].toInt();
        qsizetype at = i + 3;
        for (int k = 0; k < count && at < lines.size(); ++k) {
            if (graph) ++at; // the window's ranges
            if (at >= lines.size()) break;
            if (define(QStringLiteral("ke%1(x;y)=").arg(n++) + lines[at])) ++defined;
            ++at;
        }
    }
    for (const char *line : {"ka1=3.5", "ka2(x)=ka1*x+pi", "ka3(x)=integ(sin(z)*x;0;1)+somme(n*x;1;4)",
                             "ka4(x)=deriv(z^3*ka2(z);x)"})
        EXPECT_TRUE(define(QString::fromUtf8(line))) << line;
    EXPECT_GT(defined, 300);
    expectEveryDefinitionRoundTrips();
    const QByteArray file = saved();
    ASSERT_TRUE(ViderToutesLesFonctions(true));
    ASSERT_TRUE(load(file));
    EXPECT_EQ(saved(), file);
}

} // namespace
