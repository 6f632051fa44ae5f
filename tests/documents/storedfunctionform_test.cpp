// Stored compiled functions as the program saves them in operator files: every form the
// analysis gives opens and saves again to the same bytes, and a token record damaged in place
// is refused or computes exactly what the undamaged one computes.
#include "operatorfilefixture.h"

#include "../support/storeddefinitionbytes.h"
#include "common/files/binaryfields.h"
#include "documents/operatorfile.h"
#include "language/compiled/cfcomposite.h"
#include "language/optable/oplookup.h"
#include "language/optable/operatorrename.h"
#include "language/optable/operatorstore.h"
#include "language/optable/operatortabledata.h"
#include "numerics/precision.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <array>
#include <bit>
#include <cmath>
#include <functional>
#include <limits>

using namespace jorvane;

namespace {

// Equal, or both not a number.
bool SameNumber(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

// The token places of every body of an operator file: header and count, the records (head,
// text, two orders, a flag, two optional help texts), then for each body its row, its slot, the
// definition, the 28-byte row block and the name.
std::vector<TokenPlace> OperatorFileTokens(const QByteArray &b,
                                           std::vector<qsizetype> *definitions = nullptr)
{
    std::vector<TokenPlace> out;
    qsizetype at = AfterZString(b, 0);
    const std::int32_t bodies = I32At(b, at);
    at += 4;
    for (std::int32_t k = 0; k < bodies; ++k) {
        at = AfterZString(b, AfterZString(b, at)) + 9;
        for (int help = 0; help < 2; ++help)
            at = b[at] != 0 ? AfterZString(b, at + 1) : at + 1;
    }
    for (std::int32_t k = 0; k < bodies; ++k) {
        at = WalkDefinition(b, at + 8, out, definitions);
        at = AfterZString(b, at + 28);
    }
    EXPECT_EQ(at, b.size());
    return out;
}

class StoredFunctionFormTest : public OperatorFileBytesTest {
protected:
    // Stores Body under Name with the formal arguments x and y, x, or none, the first head
    // the analysis takes (every formal argument must be used).
    bool defineSomeHead(const QString &name, const QString &body)
    {
        for (const char *head : {"(x;y)=", "(x)=", "="})
            if (define(name + QLatin1String(head) + body)) return true;
        return false;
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
        // Plain operands, then vectors and matrices for the operators that take tables, with
        // the least and the most arguments the row takes.
        QStringList bodies;
        if (t.OpKind[r] == 2) {
            bodies << QStringLiteral("x") + name + QStringLiteral("y");
        } else {
            for (const int count : {t.OpMinArgs[r], t.OpMaxArgs[r]}) {
                if (count < 0 || count > 12) continue;
                for (const char *form : {"x|y", "table[x;2;3]|table[1;y;3]",
                                         "table[[x;2];[3;y]]|table[[1;x];[y;4]]"}) {
                    const QStringList operands = QString::fromLatin1(form).split(QLatin1Char('|'));
                    QStringList args;
                    for (int k = 0; k < count; ++k) args << operands[k % 2];
                    bodies << (count == 0 ? name + QStringLiteral("+x")
                                          : name + QLatin1Char('(') + args.join(QLatin1Char(';'))
                                                + QLatin1Char(')'));
                }
            }
        }
        bodies.removeDuplicates();
        QString body;
        bool rowDefined = false;
        for (const QString &b : bodies) {
            body = b;
            if ((rowDefined = defineSomeHead(QStringLiteral("kr%1").arg(row), b))) break;
        }
        if (rowDefined) ++defined;
    }
    // The help's examples, as bodies of operators of x and y.
    QFile examples(QFileInfo(QStringLiteral(__FILE__)).dir().filePath(
        QStringLiteral("../../data/operator_examples.txt")));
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
            if (defineSomeHead(QStringLiteral("ke%1").arg(n++), lines[at])) ++defined;
            ++at;
        }
    }
    for (const char *line : {"ka1=3.5", "ka2(x)=ka1*x+pi", "ka3(x)=integ(sin(z)*x;0;x)+somme(n*x;1;4)",
                             "ka4(x)=deriv(z^3*ka2(z);x)",
                             // Formal arguments of other names than x and y refer to no marker.
                             "kb1(a;b)=a*b+sin(a)", "kb2(a)=deriv(x^3+a*x;a)",
                             "kb3(a)=integ(cos(a*x);0;1)+a", "kb4(a;b)=table[1;2;4]*a+b",
                             "kb5(a)=a*2-x*y", "kb6(a)=a*(2+3i)-exp(a)"})
        EXPECT_TRUE(define(QString::fromUtf8(line))) << line;
    // Numbers beyond the doubles, and values that are none, as the analysis computes them
    // (cosh(800) is folded to an infinite constant): those it takes open again.
    for (const char *line : {"kn1(x)=x+1e400", "kn2=0/0", "kn3(x)=kn2+x", "kn4(x)=exp(1000)+x",
                             "kn5=1/0", "kn6(x)=x*kn5+ln(0)", "kn7(x)=sin(1e400)*x",
                             "kn8(x)=x+10^400", "kn9(x)=x+cosh(800)*x"})
        define(QString::fromUtf8(line));
    // Values the analysis folds, and literal tables of numbers: nested, ragged, signed,
    // complex, with more digits than are shown, and a histogram's table, which it sorts.
    for (const char *line : {"kt1(x)=x*cnk(6;2)", "kt2(x)=x+sin(2)^2", "kt3(x)=x*2^10-1",
                             "kt4(x)=table[10;20;30][1]*x", "kt5(x)=x*(2+3i)^2",
                             "kt6(x)=x+table[[1;2.5];[3;-4]]", "kt7(x)=x*table[1;2+3i;-4i;i]",
                             "kt8(x)=x*table[[1;[2;3]];4]", "kt9(x)=x+table[[1;2];[3]]",
                             "kt10(x)=x+table[0.1;1e-300;123456789012345678;+2;1.5e3]",
                             "kt11(x)=x*table[[[1;2];[3;4]];[[5;6];[7;8]]]",
                             "kt12(x)=point_hist(table[[3;1];[1;2];[-2;5]];x)",
                             "kt15(x)=lin_hist(table[[4;1];[0;2];[2;5]];x)", "kt13(x)=x+0/0*table[2;1]",
                             "kt14(x)=x*table[2.50;0.000;1E3]"})
        define(QString::fromUtf8(line));
    // Values the analysis folds from constant calls: of every argument count, in brackets of
    // their own or of the call around them, beside an argument that is not constant, with the
    // built-in constants, complex in complex mode and real in real mode, infinite, drawn at
    // random, or read from a stored constant (the value it had then).
    for (const char *line : {"kv1(x)=atan2(x;2*3)", "kv2(x)=atan2((2+1)*4;x)", "kv3(x)=x+sin(pi/6)",
                             "kv4(x)=x*sqrt(-4)", "kv5(x)=x+ln(-1)*2", "kv6(x)=x+cosh(800)",
                             "kv7(x)=x*random(6)", "kv8(x)=x+randomg(0;1)", "kv9(x)=(x+atan2(2;7))*exp(-1)",
                             "kv10(x)=x+abs(sin(cos(2)))", "kv11(x)=ibeta(2;3;x/4)+cnk(6;2)*x",
                             "kv12(x)=x+exp(1000)", "kv13(x)=x+sqrt(ka1)", "kv14(x)=x*table[1;2;3][2]^2"})
        EXPECT_TRUE(define(QString::fromUtf8(line))) << line;
    evalState().BNumberModeReal = true;
    for (const char *line : {"kw1(x)=x*sqrt(4)", "kw2(x)=x+sin(1)*cnk(5;2)", "kw3(x)=x*ln(2)"})
        EXPECT_TRUE(define(QString::fromUtf8(line))) << line;
    evalState().BNumberModeReal = false;
    EXPECT_GT(defined, 300);
    expectEveryDefinitionRoundTrips();
    const QByteArray file = saved();
    ASSERT_TRUE(ViderToutesLesFonctions(true));
    ASSERT_TRUE(load(file));
    EXPECT_EQ(saved(), file);
}

// An operator file holding a call of a built-in (f3), two arguments (h3), calls of stored
// operators (f3, ha4), nested functions (h5, h6: a sum of 7 terms, integ), a constant, a
// table, a parametric curve, a surface and formal arguments named other than x and y (kf,
// which refer to no variable marker): every field of every
// token record changed in turn is refused, or (a field the evaluation does not read, written
// back as read) the operators answer exactly what the undamaged file answers.
// A value the analysis folded from a function that reads the precision parameters (erf, the
// Bessel functions) holds what those parameters gave then: an operator file saved with coarse
// parameters opens with the finer ones of the moment, and answers as it did.
TEST_F(StoredFunctionFormTest, AValueFoldedUnderOtherPrecisionParametersOpens)
{
    const auto restore = qScopeGuard([] { precisionParams().reset(); });
    const QString fine = enter(QStringLiteral("erf(0.5)"));
    precisionParams().PREC_IGAMMA = 0.05;
    precisionParams().PREC_BESSEL = 0.05;
    const QString coarse = enter(QStringLiteral("erf(0.5)"));
    ASSERT_NE(coarse, fine); // else the parameters would say nothing here
    EXPECT_NEAR(fine.toDouble(), std::erf(0.5), 1e-6);
    for (const char *line : {"kp1(x)=x*erf(0.5)", "kp2(x)=x+jnu(1;2.5)*cnk(6;2)"})
        ASSERT_TRUE(define(QString::fromUtf8(line))) << line;
    const QStringList probes = {QStringLiteral("kp1(2)"), QStringLiteral("kp2(1)")};
    QStringList before;
    for (const QString &p : probes) before << enter(p);
    const QByteArray file = saved();
    precisionParams().reset();
    ASSERT_TRUE(ViderToutesLesFonctions(true));
    ASSERT_TRUE(load(file));
    QStringList after;
    for (const QString &p : probes) after << enter(p);
    EXPECT_EQ(after, before);
    EXPECT_EQ(saved(), file);
}

// The help's examples of constant calls ("ng" lists), each added to x in a stored operator,
// saved in one number mode, open in the other and answer what the stored operators of the
// session that saved them answer once the mode is switched (a switch analyses nothing
// again): the values stored, computed in the mode of the moment. Saved again, the same bytes;
// read with the other imaginary unit too.
TEST_F(StoredFunctionFormTest, EveryExampleSavedInOneNumberModeOpensInTheOther)
{
    QFile examples(QFileInfo(QStringLiteral(__FILE__)).dir().filePath(
        QStringLiteral("../../data/operator_examples.txt")));
    ASSERT_TRUE(examples.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromUtf8(examples.readAll()).split(QLatin1Char('\n'));
    QStringList constants;
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i] != QStringLiteral("ng")) continue;
        const int count = lines[i + 1].toInt();
        for (qsizetype at = i + 3; at < i + 3 + count && at < lines.size(); ++at) constants << lines[at];
    }
    ASSERT_GT(constants.size(), 150);
    // A call of integExpert in real mode switches to complex mode (the user says yes): the
    // mode is set again before each line.
    const auto restore = qScopeGuard([] { evalState().BNumberModeReal = false; evalState().ComplexNumberString = QStringLiteral("i"); });
    for (const bool savedReal : {false, true}) {
        ASSERT_TRUE(ViderToutesLesFonctions(true));
        evalState().BNumberModeReal = savedReal;
        QStringList probes;
        for (qsizetype k = 0; k < constants.size(); ++k) {
            evalState().BNumberModeReal = savedReal;
            const QString name = QStringLiteral("qe%1").arg(k);
            if (define(name + QStringLiteral("(x)=x+") + constants[k])) probes << name + QStringLiteral("(0.5)");
        }
        EXPECT_GT(probes.size(), savedReal ? 100 : 140);
        const QByteArray file = saved();
        const auto answers = [&] {
            QStringList out;
            for (const QString &p : probes) {
                evalState().BNumberModeReal = !savedReal;
                out << enter(p);
            }
            return out;
        };
        const QStringList before = answers();
        for (const char *unit : {"i", "j"}) {
            evalState().ComplexNumberString = QString::fromLatin1(unit);
            evalState().BNumberModeReal = !savedReal;
            ASSERT_TRUE(ViderToutesLesFonctions(true));
            ASSERT_TRUE(load(file)) << "saved in real mode " << savedReal << ", read with " << unit;
            EXPECT_EQ(saved(), file) << savedReal << unit;
        }
        evalState().ComplexNumberString = QStringLiteral("i");
        const QStringList after = answers();
        for (qsizetype k = 0; k < probes.size(); ++k)
            EXPECT_EQ(after[k], before[k]) << probes[k].toStdString() << " saved in real mode " << savedReal;
    }
}

// Every constant of operators whose values the analysis folded (from calls on imaginary
// numbers, from calls that fail in real mode, the 0 before a leading sign, built-in constants
// left as read in a surface's domain, an infinity), saved in either number mode and read in
// either: each damage to its value is refused, or the operators answer exactly what the
// undamaged file answers. A value that is not a number is refused everywhere, and so is a
// domain bound that is not one.
TEST_F(StoredFunctionFormTest, ADamagedFoldedValueIsRefusedInEitherNumberMode)
{
    const auto restore = qScopeGuard([] { evalState().BNumberModeReal = false; });
    const char *forms[] = {
        "wa(x)=x+arg(i)", "wb(x)=x+im(3-4i)", "wc(x)=x+conj(2+5i)", "wd(x)=x+abs(3+4i)",
        "we(x)=x+exp(i*pi)", "wf(x)=x+cos(i)", "wg(x)=x+im(2i)*0+1", "wh(x)=x+sqrt(3+4i)",
        "wk(x)=x+gamma(1+i)", "wl(x)=x+cosh(i*pi)", "r9(x)=sqrt(-4)+x+ln(-1)",
        "p6(x;y)=atan2(y;x)+exp(-(x^2+y^2)/4)", "wm(x)=x*cnk(6;2)+sin(pi/6)", "wn(x)=atan2(1;2*3)*x+cosh(2)",
        "wo(x)=x+cosh(800)", "wp(x)=x-table[1;2i;3][1]",
        "q3(x)=param3d(cos(u)*2;sin(u)*cos(v);sin(v);0;2*pi;12;-1;1;x;u;v)",
        // Infinities computed through a table: an element of a literal, a sum.
        "wt(x)=x+table[1;atan2(1;2);-cosh(800)][2]", "wv(x)=x+som_vect(table[1;cosh(800)])",
        // Built-in constants' names (the lexer puts their rows' values in their place), and
        // numbers taken from literals that hold an infinity or a value that is not a number.
        "zp(x)=x+pi", "a8(a)=integ(-z*a;-sqrt(2);pi/2)", "wj(x)=x+table[1;cosh(800)][0]",
        "wj2(x)=x*table[-cosh(800);3][1]", "wj3(x)=x+table[2;cosh(800)-cosh(800)][0]",
        // Values computed through literals.
        "ws(x)=x+som_vect(table[1;2])+moy_vect(table[3;sqrt(2)])", "wy(x)=x*polyval(table[1;2;3];2)",
        // Through literals of two dimensions, literals in a literal, two indices.
        "w2(x)=x+point_hist(table[[0;1];[1;2]];0)", "w3(x)=x+table[[1;2];[3;4]][1;0]",
        "w4(x)=x*som_vect(table[table[1;2];table[3;sqrt(2)]][1])"};
    const QStringList probes = {"wa(0.5)", "wb(0.5)", "wc(0.5)", "wd(0.5)", "we(0.5)", "wf(0.5)",
                                "wg(0.5)", "wh(0.5)", "wk(0.5)", "wl(0.5)", "r9(1.5)", "p6(0.5;1.5)",
                                "p6(2;-1)", "wm(0.5)", "wn(0.5)", "wo(1)", "wp(0.5)", "q3(2)",
                                "wt(0.5)", "wv(0.5)", "zp(1)", "a8(1)", "wj(0.5)", "wj2(0.5)", "wj3(0.5)",
                                "ws(0.5)", "wy(0.5)", "w2(0.5)", "w3(0.5)", "w4(0.5)"};
    int refused = 0, accepted = 0, constants = 0;
    for (const bool savedReal : {false, true}) {
        ASSERT_TRUE(ViderToutesLesFonctions(true));
        evalState().BNumberModeReal = savedReal;
        for (const char *form : forms) EXPECT_TRUE(define(QString::fromUtf8(form))) << form;
        const QByteArray good = saved();
        std::vector<qsizetype> definitions;
        const std::vector<TokenPlace> tokens = OperatorFileTokens(good, &definitions);
        // What the undamaged file answers, read in each mode.
        std::array<QStringList, 2> undamaged;
        for (const bool readReal : {false, true}) {
            evalState().BNumberModeReal = readReal;
            ASSERT_TRUE(ViderToutesLesFonctions(true));
            ASSERT_TRUE(load(good)) << savedReal << readReal;
            for (const QString &p : probes) undamaged[readReal] << enter(p);
        }
        // Independent values where both modes agree (atan2(a;b) is the angle of the point
        // (a;b)): atan(1/3) + exp(-0.625) and (pi - atan(2)) + exp(-5/4) (mpmath), 15*0.5 + 1/2.
        EXPECT_NEAR(undamaged[0][11].toDouble(), 0.857011982915632435, 1e-14);
        EXPECT_NEAR(undamaged[1][12].toDouble(), 2.32094873265589284, 1e-14);
        EXPECT_EQ(undamaged[1][13], QStringLiteral("8"));
        for (const QStringList &answers : undamaged) {
            EXPECT_EQ(answers[18], QStringLiteral("-INF"));
            EXPECT_EQ(answers[19], QStringLiteral("INF"));
            // 1 + pi; the integral of -z over -sqrt(2)..pi/2 is (2 - pi^2/4)/2 = -0.2337005501361698
            // (mpmath); 0.5 + 1, 0.5 * 3, 0.5 + 2.
            EXPECT_NEAR(answers[20].toDouble(), 4.14159265358979324, 1e-13);
            EXPECT_NEAR(answers[21].toDouble(), -0.233700550136169827, 1e-12);
            EXPECT_EQ(answers.mid(22, 3), QStringList({"1.5", "1.5", "2.5"}));
            // 0.5 + 3 + (3 + sqrt 2)/2; 0.5 * (1 + 2*2 + 3*2^2).
            EXPECT_NEAR(answers[25].toDouble(), 5.70710678118654752, 1e-13);
            EXPECT_EQ(answers[26], QStringLiteral("8.5"));
            // 0.5 + 1 (the first point at 0), 0.5 + 3, 0.5 * (3 + sqrt 2).
            EXPECT_EQ(answers.mid(27, 2), QStringList({"1.5", "3.5"}));
            EXPECT_NEAR(answers[29].toDouble(), 2.20710678118654752, 1e-13);
        }
        const auto check = [&](const QByteArray &b, const std::string &what) {
            for (const bool readReal : {false, true}) {
                evalState().BNumberModeReal = readReal;
                ASSERT_TRUE(ViderToutesLesFonctions(true));
                if (!load(b)) {
                    ++refused;
                    continue;
                }
                ++accepted;
                QStringList answers;
                for (const QString &p : probes) answers << enter(p);
                EXPECT_EQ(answers, undamaged[readReal]) << what << " saved in real mode " << savedReal
                                                        << ", read in real mode " << readReal;
            }
        };
        const auto doubleAt = [&](qsizetype at) {
            return std::bit_cast<double>(std::uint64_t(std::uint32_t(I32At(good, at)))
                                         | std::uint64_t(std::uint32_t(I32At(good, at + 4))) << 32);
        };
        const auto withDouble = [&](qsizetype at, double v) {
            QByteArray b = good;
            const std::uint64_t bits = std::bit_cast<std::uint64_t>(v);
            PutLE(b, at, std::uint32_t(bits), 4);
            PutLE(b, at + 4, std::uint32_t(bits >> 32), 4);
            return b;
        };
        const double inf = std::numeric_limits<double>::infinity();
        for (const TokenPlace &p : tokens) {
            if (p.Kind != ot_Constante || p.Value < 0) continue;
            ++constants;
            const std::string text = good.mid(p.Text, 16).left(good.indexOf('\0', p.Text) - p.Text).toStdString();
            for (const int part : {0, 8}) {
                const double v = doubleAt(p.Value + part);
                const double damages[] = {std::nan(""), inf, -inf, v + 1, v * 1.5, 0.0,
                                          v * (1 + std::ldexp(1.0, -40)), v + 0.5};
                for (const double d : damages) {
                    // The imaginary part is given 0.5 more; the real part every other damage.
                    if ((part == 8) != (&d == &damages[7])) continue;
                    const QByteArray b = withDouble(p.Value + part, d);
                    if (b == good) continue;
                    check(b, "constant \"" + text + "\" part " + std::to_string(part) + " made "
                                 + std::to_string(d));
                }
                // Not a number in the imaginary part too.
                if (part == 8) check(withDouble(p.Value + 8, std::nan("")), "constant \"" + text + "\" imaginary NaN");
            }
        }
        // The domain bounds of every definition: after the tail's counts, flag and entry text,
        // three domains of two complex bounds and a count.
        for (size_t d = 1; d < definitions.size(); d += 2) {
            const qsizetype domains = AfterZString(good, definitions[d] + 13);
            for (int bound = 0; bound < 3 * 4; ++bound) {
                const qsizetype at = domains + (bound / 4) * 36 + (bound % 4) * 8;
                QByteArray b = withDouble(at, std::nan(""));
                ASSERT_TRUE(ViderToutesLesFonctions(true));
                EXPECT_FALSE(load(b)) << "domain bound " << bound << " of definition " << d;
            }
        }
    }
    EXPECT_GT(constants, 60);
    EXPECT_GT(refused, 900);
    EXPECT_TRUE(accepted < refused / 10) << accepted << " accepted";
}

// The values a text computes, damaged in a file the program saved in either number mode and read
// in either: the 0 the analysis puts before a minus (after "(", after an operator and a bracket,
// at the start), the domains a curve's or a surface's text gives, and the value a stored
// constant keeps alone (held to the text of its definition's record). Each damage is refused,
// or the operators answer exactly what the undamaged file answers; the domains read are the
// undamaged ones. An infinity and a value that is not a number, where the text computes them,
// open again beside the rest of the work.
TEST_F(StoredFunctionFormTest, EveryValueATextGivesIsHeldToItInEitherNumberMode)
{
    const auto restore = qScopeGuard([] { evalState().BNumberModeReal = false; });
    const char *forms[] = {
        "wq(x)=x^2+sin(x)", "u2(x)=sin(-x)", "u5(x)=(-x)", "u6(x)=exp(-(x))", "qc(x)=exp(-x^2/2)+(-(x))",
        "u7(x)=atan2(1;-x)", "u8(x)=2*(-x)", "u9(x)=-x+3", "kn=2.75", "ke=sqrt(2)+cos(1)", "km=-2.5",
        "pm=-sqrt(-9)", "re2=ln(10)*2", "kz=cosh(800)", "kv=-cosh(800)", "kc=cosh(800)-cosh(800)",
        // Functions that hold the values of stored constants, which the analysis puts in place of
        // their names: an infinity and a value that is not a number as well.
        "wv(x)=x*kv", "wc(x)=kc+x", "wz(x)=x-kz",
        "pq(a)=param(cos(t)*a;sin(-t);0;2*sqrt(2);40;t)",
        "sq(a)=param3d(cos(u)*a;sin(u)*cos(v);sin(-v);0;2*sqrt(2);10;-pi;pi;12;u;v)",
        // Bounds that are no number: infinity minus infinity.
        "pw(a)=param(cos(t)*a;sin(t);0;cosh(800)-cosh(800);40;t)",
        "sw(a)=param3d(cos(u)*a;sin(u)*cos(v);sin(v);cosh(800)-cosh(800);1;10;-pi;pi;12;u;v)",
        // A built-in constant's name, and a number taken from a literal that holds an infinity.
        "kp=pi", "kq=table[1;cosh(800)][0]"};
    // With x = 0.5: -sin 0.5, -0.5, exp(-0.5), exp(-1/8) - 0.5, atan2(1;-0.5) (the angle of the
    // point (1;-0.5)), -1, 2.5; mpmath's values at 30 digits, shown to 15.
    struct Probe {
        const char *Line, *Complex, *Real;
    };
    const Probe probes[] = {
        {"wq(2)", "4.90929742682568", "4.90929742682568"},
        {"u2(0.5)", "-0.479425538604203", "-0.479425538604203"},
        {"u5(0.5)", "-0.5", "-0.5"},
        {"u6(0.5)", "0.606530659712633", "0.606530659712633"},
        {"qc(0.5)", "0.382496902584595", "0.382496902584595"},
        {"u7(0.5)", "-0.463647609000806", "-0.463647609000806"},
        {"u8(0.5)", "-1", "-1"},
        {"u9(0.5)", "2.5", "2.5"},
        {"kn", "2.75", "2.75"},
        {"ke", "1.95451586824123", "1.95451586824123"},
        {"km", "-2.5", "-2.5"},
        {"pm", "-3i", nullptr},
        {"re2", "4.60517018598809", "4.60517018598809"},
        {"kz", "INF", "INF"},
        {"kv", "-INF", "-INF"},
        {"kc", "NAN", "NAN"},
        {"wv(1)", "-INF", "-INF"},
        {"wc(1)", "NAN", "NAN"},
        {"wz(1)", "-INF", "-INF"},
        // The points of the curves and of the surface at t = 0 and u = v = 0: cos 0 * 2 and
        // the sines of 0.
        {"pq(2)", "[0]=2\r[1]=0\r", "[0]=2\r[1]=0\r"},
        {"sq(2)", "[0]=2\r[1]=0\r[2]=0\r", "[0]=2\r[1]=0\r[2]=0\r"},
        {"pw(2)", "[0]=2\r[1]=0\r", "[0]=2\r[1]=0\r"},
        {"kp", "3.14159265358979", "3.14159265358979"},
        {"kq", "1", "1"}};
    int refused = 0, accepted = 0, values = 0;
    for (const bool savedReal : {false, true}) {
        ASSERT_TRUE(ViderToutesLesFonctions(true));
        evalState().BNumberModeReal = savedReal;
        for (const char *form : forms) {
            // In real mode the square root of -9 is refused, and so is its constant.
            const bool stored = define(QString::fromUtf8(form));
            EXPECT_TRUE(stored || (savedReal && QByteArray(form).startsWith("pm="))) << form;
        }
        const QByteArray good = saved();
        std::vector<qsizetype> definitions;
        const std::vector<TokenPlace> tokens = OperatorFileTokens(good, &definitions);
        const auto answers = [&](bool readReal) {
            evalState().BNumberModeReal = readReal;
            QStringList out;
            for (const Probe &p : probes) out << enter(QString::fromUtf8(p.Line));
            return out;
        };
        // The domains every definition keeps, as read.
        const auto domains = [&] {
            std::vector<std::array<TComplexData, 6>> out;
            const TDefinitionStore &store = definitionStore();
            for (int k = 1; k <= store.DefinitionCount; ++k)
                if (const CFcomposite *d = store.FCompositeTable[size_t(k)].get())
                    out.push_back({d->TMin, d->TMax, d->UMin, d->UMax, d->VMin, d->VMax});
            return out;
        };
        std::array<QStringList, 2> undamaged;
        std::vector<std::array<TComplexData, 6>> undamagedDomains;
        for (const bool readReal : {false, true}) {
            evalState().BNumberModeReal = readReal;
            ASSERT_TRUE(ViderToutesLesFonctions(true));
            ASSERT_TRUE(load(good)) << savedReal << readReal;
            undamagedDomains = domains();
            undamaged[readReal] = answers(readReal);
            for (size_t k = 0; k < std::size(probes); ++k) {
                const char *want = readReal ? probes[k].Real : probes[k].Complex;
                if (want && !(savedReal && !readReal && QByteArray(probes[k].Line) == "pm")) {
                    EXPECT_EQ(undamaged[readReal][qsizetype(k)], QString::fromUtf8(want))
                        << probes[k].Line << " saved in real mode " << savedReal << ", read in real mode " << readReal;
                }
            }
            EXPECT_EQ(saved(), good) << savedReal << readReal;
        }
        const auto check = [&](const QByteArray &b, const std::string &what, bool domainsGiven) {
            for (const bool readReal : {false, true}) {
                evalState().BNumberModeReal = readReal;
                ASSERT_TRUE(ViderToutesLesFonctions(true));
                if (!load(b)) {
                    ++refused;
                    continue;
                }
                ++accepted;
                // The domains as read, before an evaluation applies its arguments again.
                if (domainsGiven) {
                    const auto read = domains();
                    bool same = read.size() == undamagedDomains.size();
                    for (size_t k = 0; same && k < read.size(); ++k)
                        for (size_t j = 0; j < 6; ++j)
                            same = same && SameNumber(read[k][j].Real, undamagedDomains[k][j].Real)
                                   && SameNumber(read[k][j].Imaginary, undamagedDomains[k][j].Imaginary);
                    EXPECT_TRUE(same) << what << ": other domains read, saved in real mode " << savedReal;
                }
                EXPECT_EQ(answers(readReal), undamaged[readReal]) << what << " saved in real mode " << savedReal;
            }
        };
        const auto withDouble = [&](qsizetype at, double v) {
            QByteArray b = good;
            const std::uint64_t bits = std::bit_cast<std::uint64_t>(v);
            PutLE(b, at, std::uint32_t(bits), 4);
            PutLE(b, at + 4, std::uint32_t(bits >> 32), 4);
            return b;
        };
        const auto damage = [&](qsizetype at, const std::string &what, bool domainsGiven) {
            ++values;
            const double inf = std::numeric_limits<double>::infinity();
            for (const int part : {0, 8}) {
                const double v = std::bit_cast<double>(std::uint64_t(std::uint32_t(I32At(good, at + part)))
                                                       | std::uint64_t(std::uint32_t(I32At(good, at + part + 4))) << 32);
                // The real part takes every damage; the imaginary part half a unit more, and NaN.
                const std::vector<double> damages =
                    part == 0 ? std::vector<double>{std::nan(""), inf, -inf, v + 1, v * 1.5, 0.0,
                                                    v * (1 + std::ldexp(1.0, -40))}
                              : std::vector<double>{v + 0.5, std::nan("")};
                for (const double d : damages) {
                    const QByteArray b = withDouble(at + part, d);
                    if (b != good)
                        check(b, what + " part " + std::to_string(part) + " made " + std::to_string(d), domainsGiven);
                }
            }
        };
        for (const TokenPlace &p : tokens) {
            if (p.Kind != ot_Constante || p.Value < 0) continue;
            const QByteArray text(good.constData() + p.Text);
            // The 0 before a minus (its text a bracket, or none), and each stored constant's value.
            if (text.isEmpty() || text == "(" || text == "0")
                damage(p.Value, "constant \"" + text.toStdString() + "\" at " + std::to_string(p.Value), true);
        }
        // The T, U and V bounds of every definition: after the tail's counts, flag and entry
        // text, three domains of two complex bounds and a count.
        // The T domain is given by the text of a curve, the U and V domains by a surface's; any
        // other bound is finite, and taken as read.
        for (size_t d = 1; d < definitions.size(); d += 2) {
            const QByteArray entry(good.constData() + definitions[d] + 13);
            const qsizetype at = AfterZString(good, definitions[d] + 13);
            for (int bound = 0; bound < 6; ++bound)
                damage(at + (bound / 2) * 36 + (bound % 2) * 16,
                       "bound " + std::to_string(bound) + " of " + entry.toStdString(),
                       entry.contains(bound < 2 ? "=param(" : "=param3d("));
        }
    }
    EXPECT_GT(values, 150);
    EXPECT_GT(refused, 1500);
    // Accepted: damages of the bounds no text gives (a curve's own for a plain function), which
    // nothing reads, and of nothing else.
    EXPECT_LT(accepted, refused);
}

// The domains a call gave a curve or a surface through its formal argument (the evaluation
// applies the arguments of param and param3d as they come: an infinity, or no number), and a
// bound whose argument fails leaving no number, as the analysis reads it: the file opens with
// them, and saves again to its bytes. A bound no call can have given is refused.
TEST_F(StoredFunctionFormTest, DomainsACallOrAFailingArgumentGaveOpenAgain)
{
    const double inf = std::numeric_limits<double>::infinity();
    const auto definition = [](const char *name) -> const CFcomposite * {
        const int i = FindStoredDefinition(QString::fromLatin1(name));
        return i < 0 ? nullptr : definitionStore().FCompositeTable[size_t(i) + 1].get();
    };
    struct Given {
        const char *Argument;
        double Bound;
    };
    for (const Given &c : {Given{"cosh(800)", inf}, Given{"-cosh(800)", -inf}, Given{"cosh(800)-cosh(800)", std::nan("")}}) {
        const std::string what = c.Argument;
        ASSERT_TRUE(ViderToutesLesFonctions(true));
        ASSERT_TRUE(define(QStringLiteral("qa(a)=param(cos(t);sin(t);0;a;40;t)")));
        ASSERT_TRUE(define(QStringLiteral("qs(a)=param3d(cos(u);sin(u);v;0;1;10;a;1;12;u;v)")));
        // Bessel's J of no number fails; the analysis reads the bound it leaves.
        ASSERT_TRUE(define(QStringLiteral("qb(a)=param(cos(t)*a;sin(t);0;jnu(cosh(800)-cosh(800);1);40;t)")));
        ASSERT_TRUE(define(QStringLiteral("wq(x)=x^2")));
        enter(QStringLiteral("qa(%1)").arg(QLatin1String(c.Argument)));
        enter(QStringLiteral("qs(%1)").arg(QLatin1String(c.Argument)));
        ASSERT_TRUE(definition("qa") && definition("qs") && definition("qb")) << what;
        ASSERT_TRUE(SameNumber(definition("qa")->TMax.Real, c.Bound)) << what;
        ASSERT_TRUE(SameNumber(definition("qs")->VMin.Real, c.Bound)) << what;
        ASSERT_TRUE(std::isnan(definition("qb")->TMax.Real)) << what;
        const QByteArray good = saved();
        for (const bool real : {false, true}) {
            const auto restore = qScopeGuard([] { evalState().BNumberModeReal = false; });
            evalState().BNumberModeReal = real;
            ASSERT_TRUE(ViderToutesLesFonctions(true));
            ASSERT_TRUE(load(good)) << what << " read in real mode " << real;
            ASSERT_TRUE(definition("qa") && definition("qs") && definition("qb")) << what;
            EXPECT_TRUE(SameNumber(definition("qa")->TMax.Real, c.Bound)) << what;
            EXPECT_TRUE(SameNumber(definition("qs")->VMin.Real, c.Bound)) << what;
            EXPECT_TRUE(std::isnan(definition("qb")->TMax.Real)) << what;
            EXPECT_EQ(saved(), good) << what;
        }
        // The same bound in a plain function, which no call gives a domain, and an infinity
        // where the failing argument leaves no number: refused.
        std::vector<qsizetype> definitions;
        OperatorFileTokens(good, &definitions);
        int damaged = 0;
        for (size_t d = 1; d < definitions.size(); d += 2) {
            const QByteArray entry(good.constData() + definitions[d] + 13);
            const qsizetype tMax = AfterZString(good, definitions[d] + 13) + 16;
            if (!entry.startsWith("wq(") && !entry.startsWith("qb(")) continue;
            QByteArray b = good;
            const std::uint64_t bits = std::bit_cast<std::uint64_t>(entry.startsWith("wq(") ? c.Bound : inf);
            PutLE(b, tMax, std::uint32_t(bits), 4);
            PutLE(b, tMax + 4, std::uint32_t(bits >> 32), 4);
            ++damaged;
            ASSERT_TRUE(ViderToutesLesFonctions(true));
            EXPECT_FALSE(load(b)) << what << " in " << entry.toStdString();
        }
        EXPECT_EQ(damaged, 2) << what;
    }
}

// Curves and surfaces whose lines fail (a bound 1/0, an expression argument or a histogram
// among the arguments of a bound) keep the domains their texts give, as the analysis reads
// them, and open again with them in either number mode.
TEST_F(StoredFunctionFormTest, TheDomainsOfALineThatFailsAreTheOnesItsTextGives)
{
    const auto definition = [](const char *name) -> const CFcomposite * {
        const int i = FindStoredDefinition(QString::fromLatin1(name));
        return i < 0 ? nullptr : definitionStore().FCompositeTable[size_t(i) + 1].get();
    };
    const double twoPi = 6.283185307179586; // 2 pi to the nearest double
    struct Domain {
        const char *Name;
        int Part; // 0: T, 1: U, 2: V
        double Low, High; // NaN: not looked at
        int Steps;
    };
    const double any = std::nan("");
    const Domain domains[] = {{"qd", 0, 0, any, 40}, {"qf", 0, any, twoPi, 40}, {"qh", 0, 0, any, 40},
                              {"qv", 1, any, 1, 10}, {"qv", 2, -1, any, 12}};
    const auto expectDomains = [&](const std::string &what) {
        for (const Domain &d : domains) {
            const CFcomposite *g = definition(d.Name);
            ASSERT_TRUE(g) << d.Name << what;
            const TComplexData &low = d.Part == 0 ? g->TMin : d.Part == 1 ? g->UMin : g->VMin;
            const TComplexData &high = d.Part == 0 ? g->TMax : d.Part == 1 ? g->UMax : g->VMax;
            const int steps = d.Part == 0 ? g->NTStep : d.Part == 1 ? g->NUStep : g->NVStep;
            if (!std::isnan(d.Low)) {
                EXPECT_EQ(low.Real, d.Low) << d.Name << what;
            }
            if (!std::isnan(d.High)) {
                EXPECT_EQ(high.Real, d.High) << d.Name << what;
            }
            EXPECT_EQ(steps, d.Steps) << d.Name << what;
        }
    };
    for (const char *line : {"qd(a)=param(cos(t)*a;sin(t);0;deriv(sin(z);1/0);40;t)",
                             "qf(a)=param(cos(t)*a;sin(t);1/0;2*pi;40;t)",
                             "qh(a)=param(cos(t)*a;sin(t);0;point_hist(table[[0;1];[1;3];[2;2]];0.5);40;t)",
                             "qv(a)=param3d(cos(u)*a;sin(u);v;1/0;1;10;-1;deriv(sin(z);1/0);12;u;v)"})
        ASSERT_TRUE(define(QString::fromUtf8(line))) << line;
    expectDomains(" as stored");
    const QByteArray good = saved();
    for (const bool real : {false, true}) {
        const auto restore = qScopeGuard([] { evalState().BNumberModeReal = false; });
        evalState().BNumberModeReal = real;
        ASSERT_TRUE(ViderToutesLesFonctions(true));
        ASSERT_TRUE(load(good)) << "read in real mode " << real;
        expectDomains(real ? " read in real mode" : " read in complex mode");
        EXPECT_EQ(saved(), good) << real;
    }
}

TEST_F(StoredFunctionFormTest, ATokenRecordDamagedInPlaceIsRefusedOrChangesNothing)
{
    for (const char *line :
         {"g2(x;y)=x*y+sin(x)", "f3(x)=g2(x;x)+cos(x)^2", "h3(x;y)=x^2-3*y+ln(x+y)",
          "kc=2.5", "h5(x)=integ(sin(z)*x;0;1)+x", "h6(x)=h5(x)*somme(n*x;1;7)-kc",
          "tk=table[1;2;3]", "pq(a)=param(cos(t)*a;sin(t);0;6;40;t)",
          "sq(x)=param3d(cos(u)*2;sin(u)*cos(v);sin(v);0;6;20;-1;1;x;u;v)",
          "ha4(x)=h3(x;kc)*f3(x)", "kf(a;b)=a*b-a/b", "ks3(a;b)=table[1;2;4]*a+b",
          "kt3(x)=x*table[[1;2.5];[3;4i]]", "kv1(x)=table[10;20;30][1]*x+cnk(6;2)",
          "kv2(x)=atan2(x;sin(2)*3)"})
        ASSERT_TRUE(define(QString::fromUtf8(line))) << line;
    const QStringList probes = {QStringLiteral("g2(1.5;2)"), QStringLiteral("f3(1.5)"),
                                QStringLiteral("h3(1.5;0.5)"), QStringLiteral("h6(0.7)"),
                                QStringLiteral("ha4(1.2)"), QStringLiteral("tk"),
                                QStringLiteral("pq(2)"), QStringLiteral("sq(2)"),
                                QStringLiteral("kf(1.5;2)"), QStringLiteral("ks3(2;1)"),
                                QStringLiteral("kt3(2)"), QStringLiteral("kv1(1.5)"),
                                QStringLiteral("kv2(0.5)")};
    const auto answers = [&] {
        QStringList out;
        for (const QString &p : probes) out << enter(p);
        return out;
    };
    const QStringList undamaged = answers();
    // Independent values: 1.5*2 + sin 1.5; 2.25 - 1.5 + ln 2.
    EXPECT_NEAR(undamaged[0].toDouble(), 3.0 + std::sin(1.5), 1e-12);
    EXPECT_NEAR(undamaged[2].toDouble(), 2.25 - 1.5 + std::log(2.0), 1e-12);
    const QByteArray good = saved();
    std::vector<qsizetype> definitions;
    const std::vector<TokenPlace> tokens = OperatorFileTokens(good, &definitions);
    ASSERT_GT(tokens.size(), 60u);
    ASSERT_TRUE(ViderToutesLesFonctions(true));
    ASSERT_TRUE(load(good));
    ASSERT_EQ(answers(), undamaged);
    {
        const QByteArray again = saved();
        qsizetype d = 0;
        while (d < again.size() && d < good.size() && again[d] == good[d]) ++d;
        ASSERT_EQ(again, good) << "first difference at " << d << " of " << good.size() << ": "
                               << good.mid(d - 40, 80).toHex().toStdString() << " / "
                               << again.mid(d - 40, 80).toHex().toStdString();
    }

    int refused = 0, accepted = 0;
    const auto check = [&](const QByteArray &b, const std::string &what) {
        ASSERT_TRUE(ViderToutesLesFonctions(true));
        if (!load(b)) {
            ++refused;
            EXPECT_EQ(definitionStore().DefinitionCount, 0) << what;
            return;
        }
        ++accepted;
        EXPECT_EQ(answers(), undamaged) << what;
        // Saved again: the bytes read, or the program's own where the reader normalises.
        const QByteArray again = saved();
        EXPECT_TRUE(again == b || again == good) << what;
    };
    const auto field = [&](const TokenPlace &p, int offset, int bytes, std::int64_t value,
                           const char *name) {
        QByteArray b = good;
        PutLE(b, p.Record + offset, std::uint32_t(value), bytes);
        if (b == good) return;
        check(b, std::string(name) + "=" + std::to_string(value) + " +" + std::to_string(offset)
                     + " kind " + std::to_string(p.Kind) + " at " + std::to_string(p.Record)
                     + " text " + good.mid(p.Text, 8).toStdString());
    };
    for (const TokenPlace &p : tokens) {
        const auto u16 = [&](int offset) {
            return int(std::uint8_t(good[p.Record + offset]) | std::uint8_t(good[p.Record + offset + 1]) << 8);
        };
        const int level = std::int16_t(u16(6));
        // Out of range, one off, and a whole bracket step (6) off.
        for (int v : {-32768, -3, 32767, level + 1, level - 1, level + 6, level - 6, level + 12})
            field(p, 6, 2, v, "level");
        for (int offset : {8, 10, 12, 14, 18}) {
            const int v = u16(offset);
            for (int w : {0, 1, 7, v + 1, v - 1, 65535, v == 7 ? 0 : v}) field(p, offset, 2, w, "count");
        }
        for (int kind = 0; kind <= 14; ++kind) field(p, 4, 1, kind, "kind");
        for (int result : {0, 1, 2, 3, 4, 5, 200}) field(p, 20, 1, result, "result");
        for (int flag : {0, 1, 2}) field(p, 16, 1, flag, "flag");
        for (int pad : {5, 17, 21, 22, 23}) field(p, pad, 1, 1, "padding");
        for (std::int64_t formal : {36609, 65536, -2, 1, 2, -1, 0}) field(p, 24, 4, formal, "formal");
        for (std::int64_t reference : {1, 2, 3, 65536}) field(p, 0, 4, reference, "reference");
        // The 0 that ends the name and the text: removed by a 1 or an @.
        for (qsizetype end : {p.Text - 1, AfterZString(good, p.Text) - 1})
            for (char c : {'\x01', '@'}) {
                QByteArray b = good;
                b[end] = c;
                check(b, "text end at " + std::to_string(end));
            }
        // Four bytes taken out of the record, or out of its texts.
        for (qsizetype at : {p.Record + 4, p.Record + 26, p.Text - 2})
            check(QByteArray(good).remove(at, 4), "4 bytes out at " + std::to_string(at));
        // A number as typed (or its opposite) is one a double holds; a value the analysis
        // computed or took from a stored constant may have overflowed (cosh(800)).
        const QString text = QString::fromLatin1(good.constData() + p.Text);
        const bool number = !text.isEmpty() && (text[0].isDigit() || (text.size() > 1 && text[0] == QLatin1Char('-') && text[1].isDigit()));
        // A value the analysis folded from constant calls holds what they compute.
        const bool folded = text.contains(QLatin1Char('(')) || text.contains(QLatin1Char('['));
        if (p.Kind == ot_Constante && p.Value >= 0 && (number || folded)) {
            QByteArray b = good;
            PutLE(b, p.Value + 4, 0xFFFFFFFEu, 4); // the high word of the real part: a NaN
            check(b, "NaN constant at " + std::to_string(p.Value));
            PutLE(b, p.Value, 0, 4);
            PutLE(b, p.Value + 4, 0x7FF00000u, 4); // infinity
            check(b, "infinite constant at " + std::to_string(p.Value));
            // Another finite value under the same text: the real part half as large again (or
            // 1 for a 0), then the imaginary part 1.
            const auto realAt = [&](const QByteArray &bytes) {
                std::uint64_t bits = std::uint32_t(I32At(bytes, p.Value))
                                     | std::uint64_t(std::uint32_t(I32At(bytes, p.Value + 4))) << 32;
                return std::bit_cast<double>(bits);
            };
            const auto putDouble = [&](QByteArray &bytes, qsizetype at, double v) {
                const std::uint64_t bits = std::bit_cast<std::uint64_t>(v);
                PutLE(bytes, at, std::uint32_t(bits), 4);
                PutLE(bytes, at + 4, std::uint32_t(bits >> 32), 4);
            };
            const double real = realAt(good);
            b = good;
            putDouble(b, p.Value, real == 0.0 ? 1.0 : real * 1.5);
            check(b, "constant made another value at " + std::to_string(p.Value));
            b = good;
            putDouble(b, p.Value + 8, 1.0);
            check(b, "constant given an imaginary part at " + std::to_string(p.Value));
        }
    }
    // An element of a literal table made another number: each node's real part half as large
    // again (or 1 for a 0), then its imaginary part 1. A stored table (tk) keeps its value
    // alone, under the text "0".
    int literals = 0;
    for (const TokenPlace &p : tokens) {
        if (p.Kind != ot_Tableau || p.Value < 0 || good.mid(p.Text, 2) == QByteArray("0\0", 2))
            continue;
        ++literals;
        qint64 pending = 1;
        for (qsizetype at = p.Value; pending > 0; at += 20) {
            pending += std::max(0, I32At(good, at)) - 1;
            QByteArray b = good;
            std::uint64_t bits = std::uint32_t(I32At(good, at + 4))
                                 | std::uint64_t(std::uint32_t(I32At(good, at + 8))) << 32;
            const double real = std::bit_cast<double>(bits);
            bits = std::bit_cast<std::uint64_t>(real == 0.0 ? 1.0 : real * 1.5);
            PutLE(b, at + 4, std::uint32_t(bits), 4);
            PutLE(b, at + 8, std::uint32_t(bits >> 32), 4);
            const std::string text = good.mid(p.Text, 16).toStdString();
            check(b, "table element made another value at " + std::to_string(at) + " of " + text);
            b = good;
            bits = std::bit_cast<std::uint64_t>(1.0);
            PutLE(b, at + 12, std::uint32_t(bits), 4);
            PutLE(b, at + 16, std::uint32_t(bits >> 32), 4);
            check(b, "table element given an imaginary part at " + std::to_string(at) + " of " + text);
        }
    }
    EXPECT_EQ(literals, 2);
    // A character no entry text holds, in place of one of a number's.
    for (const TokenPlace &p : tokens)
        if (p.Kind == ot_Constante && good.mid(p.Text, 2) == QByteArray("2.")) {
            QByteArray b = good;
            b[p.Text + 1] = '\x01';
            ASSERT_TRUE(ViderToutesLesFonctions(true));
            EXPECT_FALSE(load(b)) << "control character at " << p.Text;
        }
    // A call of h5 renamed zz (text and name) and claiming no argument.
    {
        QByteArray b = good;
        qsizetype at = -1;
        for (const TokenPlace &p : tokens)
            if (p.Kind == ot_OpUnaireComposite && good.mid(p.Name, 3) == QByteArray("h5\0", 3))
                at = p.Record;
        ASSERT_GE(at, 0);
        PutLE(b, at + 8, 0, 2);
        PutLE(b, at + 10, 0, 2);
        const qsizetype name = at + 28;
        b.replace(name, 2, "zz");
        b.replace(AfterZString(b, name), 2, "zz");
        check(b, "renamed call");
        PutLE(b, at + 4, ot_ConstanteComposite, 1);
        check(b, "renamed call as a constant");
    }
    // The counts of the stores and the nature of every definition.
    for (size_t d = 0; d + 1 < definitions.size(); d += 2) {
        const qsizetype at = definitions[d], tail = definitions[d + 1];
        for (int k = 1; k <= 3; ++k)
            for (const int delta : {1, -1, 65536}) {
                QByteArray b = good;
                PutLE(b, at + 4 * k, std::uint32_t(I32At(good, at + 4 * k) + delta), 4);
                check(b, "header count " + std::to_string(k));
            }
        // The constant count after the dependance lists, and the nature.
        for (const auto &[offset, delta] : {std::pair{0, 1}, std::pair{0, -1}, std::pair{4, 256},
                                           std::pair{4, 1}}) {
            QByteArray b = good;
            PutLE(b, tail + offset, std::uint32_t(I32At(good, tail + offset) + delta), 4);
            check(b, "tail field " + std::to_string(offset));
            // The nature is read whole, not by its low byte.
            if (offset == 4 && delta == 256) {
                ASSERT_TRUE(ViderToutesLesFonctions(true));
                EXPECT_FALSE(load(b)) << "nature beyond its byte in definition " << d;
            }
        }
    }
    EXPECT_GT(refused, 3000);
    // Only fields the evaluation does not read are accepted, and few of them.
    EXPECT_LT(accepted, refused / 10);
    EXPECT_TRUE(load(good));
}

// A function as a document keeps it: its definition, then its attributes, whose 2D record and
// entry text repeat members of the definition, whose error-bar flags are as the data columns
// allow, and whose 3D record holds the tilt angles as their setters leave them and marks a
// picture only for a mode that shows one. A record that disagrees with the definition, a flag
// or marker the program never writes, or an angle out of its range, is refused; angles in
// range open.
// The nature a definition is drawn by is the one its tokens give: another one in a file of the
// current version (a plain function marked as a curve, a curve as a plain function) is refused;
// each definition's own opens.
TEST_F(StoredFunctionFormTest, ANatureThatIsNotTheTokensIsRefused)
{
    const std::pair<const char *, int> cases[] = {
        {"kg(x)=x*x+sin(x)", int(fnContinuous)},
        {"kp(a)=param(cos(t)*a;sin(t);0;6;40;t)", int(fnParam2D)},
        {"kr(a)=param3d(cos(u)*a;sin(u)*cos(v);sin(v);0;6;20;-1;1;10;u;v)", int(fnParam3D)}};
    for (const auto &[line, nature] : cases) {
        ASSERT_TRUE(ViderToutesLesFonctions(true));
        ASSERT_TRUE(define(QString::fromUtf8(line))) << line;
        const QByteArray good = saved();
        std::vector<qsizetype> definitions;
        OperatorFileTokens(good, &definitions);
        // The definition's own tail comes right after its start; its nested functions' follow.
        ASSERT_GE(definitions.size(), 2u);
        const qsizetype at = definitions[1] + 4;
        ASSERT_EQ(I32At(good, at), nature) << line;
        for (int other = fnContinuous; other <= fnDiscret3D; ++other) {
            if (other == nature) continue;
            QByteArray b = good;
            PutLE(b, at, std::uint32_t(other), 4);
            ASSERT_TRUE(ViderToutesLesFonctions(true));
            EXPECT_FALSE(load(b)) << line << " nature " << other;
        }
        ASSERT_TRUE(ViderToutesLesFonctions(true));
        EXPECT_TRUE(load(good)) << line;
    }
}

// A definition whose first call of a stored operator decides its nature (no built-in of its own
// does) is what that operator is: the file holds it to the nature of the operator it calls, in
// the same file, and refuses any other.
TEST_F(StoredFunctionFormTest, ANatureThatIsNotTheCalledOperatorsIsRefused)
{
    const struct {
        const char *callee, *caller;
        int nature;
    } cases[] = {{"kp(a)=param(cos(t)*a;sin(t);0;6;40;t)", "kq(x)=kp(x)", int(fnParam2D)},
                 {"kg(x)=x*x+sin(x)", "kh(x)=kg(x)*2+x", int(fnContinuous)}};
    for (const auto &c : cases) {
        ASSERT_TRUE(ViderToutesLesFonctions(true));
        ASSERT_TRUE(define(QString::fromUtf8(c.callee))) << c.callee;
        ASSERT_TRUE(define(QString::fromUtf8(c.caller))) << c.caller;
        const QByteArray good = saved();
        std::vector<qsizetype> definitions;
        OperatorFileTokens(good, &definitions);
        // The caller's tail: constant count, nature, data columns, recompute flag, entry text.
        qsizetype at = -1;
        for (size_t k = 1; k < definitions.size(); k += 2)
            if (QByteArray(good.constData() + definitions[k] + 13) == QByteArray(c.caller))
                at = definitions[k] + 4;
        ASSERT_GE(at, 0) << c.caller;
        ASSERT_EQ(I32At(good, at), c.nature) << c.caller;
        for (int other = fnContinuous; other <= fnDiscret3D; ++other) {
            if (other == c.nature) continue;
            QByteArray b = good;
            PutLE(b, at, std::uint32_t(other), 4);
            ASSERT_TRUE(ViderToutesLesFonctions(true));
            EXPECT_FALSE(load(b)) << c.caller << " nature " << other;
        }
        ASSERT_TRUE(ViderToutesLesFonctions(true));
        EXPECT_TRUE(load(good)) << c.caller;
        EXPECT_EQ(saved(), good) << c.caller;
    }
}

TEST_F(StoredFunctionFormTest, AttributesDisagreeingWithTheDefinitionOrTiltedOutOfRangeAreRefused)
{
    ASSERT_TRUE(define(QStringLiteral("kd(x)=x*2+1")));
    CFcomposite *d = definitionStore().FCompositeTable[size_t(FindStoredDefinition(QStringLiteral("kd")) + 1)].get();
    ASSERT_NE(d, nullptr);
    // A surface with a picture, whose block follows the 3D record.
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    d->SetTextureModeFComposite3D(tmfBitMap);
    d->SetTextureBitMap(picture);
    const QString version = QStringLiteral("documentJorvane2.1.1");
    const QString fileName = folder.filePath(QStringLiteral("d.jdf"));
    // One writer: the picture's block notes where it lies in the file.
    QByteArray good;
    qsizetype definitionSize = 0;
    {
        BinaryWriter w(&good);
        d->SaveToFile(w);
        definitionSize = good.size();
        d->WriteAttributes(w, fileName);
    }
    const auto opens = [&](const QByteArray &bytes, QByteArray *again = nullptr) {
        CFcomposite g;
        BinaryReader r(bytes);
        try {
            g.LoadFromFile(r, version);
            g.ReadAttributes(r, fileName, version);
        } catch (const BinaryFieldError &) {
            return false;
        }
        if (again) {
            BinaryWriter w(again);
            g.SaveToFile(w);
            g.WriteAttributes(w, fileName);
        }
        return r.atEnd();
    };
    QByteArray again;
    ASSERT_TRUE(opens(good, &again));
    EXPECT_EQ(again, good);

    // Offsets in the attributes: the 2D record (60 bytes), the entry text, the 3D record.
    const qsizetype record2D = definitionSize;
    const qsizetype record3D = record2D + 60 + d->EntryText.size() + 1;
    const auto floatBits = [](float v) { return std::bit_cast<std::uint32_t>(v); };
    const std::uint32_t hist = std::uint32_t(I32At(good, record2D + 48));
    struct Case {
        qsizetype At;
        int Bytes;
        std::uint32_t Value;
        bool Opens;
        const char *What;
    };
    const Case cases[] = {
        {record2D + 48, 4, hist + 1, false, "data columns other than the definition's"},
        {record2D + 52, 1, good[record2D + 52] ? 0u : 1u, false, "recompute flag other than the definition's"},
        {record2D + 60, 1, 'q', false, "entry text other than the definition's"},
        {record3D + 184, 4, floatBits(4.0f), false, "polar angle above pi"},
        {record3D + 184, 4, floatBits(-0.5f), false, "negative polar angle"},
        {record3D + 184, 4, 0x7FC00000u, false, "polar angle not a number"},
        {record3D + 188, 4, floatBits(7.0f), false, "roll above two pi"},
        {record3D + 188, 4, floatBits(-1.0f), false, "negative roll"},
        {record2D + 53, 1, 1, false, "error bars shown without data columns"},
        {record2D + 54, 1, 1, false, "statistical bars without data columns"},
        {record2D + 56, 1, 1, false, "lower systematic bars without data columns"},
        {record3D + 184, 4, floatBits(1.0f), true, "polar angle in range"},
        {record3D + 188, 4, floatBits(3.0f), true, "roll in range"},
    };
    for (const Case &c : cases) {
        QByteArray b = good;
        PutLE(b, c.At, c.Value, c.Bytes);
        ASSERT_NE(b, good) << c.What;
        QByteArray saved;
        EXPECT_EQ(opens(b, &saved), c.Opens) << c.What;
        if (c.Opens) {
            EXPECT_EQ(saved, b) << c.What;
        }
    }

    // A marker of a picture with a gradient or a plain colour announces no picture: refused,
    // the record ending the file as it would.
    ASSERT_EQ(I32At(good, record3D + 192), 1);
    for (const std::uint8_t mode : {std::uint8_t(tmfGrad), std::uint8_t(tmfColor)}) {
        QByteArray b = good.left(record3D + 456);
        b[record3D + 236] = char(mode);
        EXPECT_FALSE(opens(b)) << "picture marker with mode " << int(mode);
    }
    // Any marker other than 0 announces the picture, and reading it marks the texture as
    // changed: such a surface opens and is written as the program writes it.
    const std::pair<qsizetype, std::uint32_t> soundForms[] = {{record3D + 192, 0xE1u},
                                                             {record3D + 448, 0u}};
    for (const auto &[at, value] : soundForms) {
        QByteArray b = good;
        PutLE(b, at, value, at == record3D + 448 ? 1 : 4);
        ASSERT_NE(b, good);
        QByteArray saved;
        EXPECT_TRUE(opens(b, &saved)) << at - record3D;
        EXPECT_EQ(saved, good) << at - record3D;
    }
}

} // namespace
