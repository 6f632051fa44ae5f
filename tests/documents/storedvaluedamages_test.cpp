// Values the analysis stored from texts, damaged one at a time in operator files and in the
// calculator's share of documents saved in either number mode with either imaginary unit, and
// read in either mode: a stored constant whose text names a built-in constant, alone or in
// brackets (every row, those whose names end in a digit among them), and every element of the
// tables the analysis computed from texts (literals whose elements it computed, an infinity
// among them, a call that gives a table, a histogram's sorted table, a stored table), and the
// values held to the last bit, saved and read under either decimal separator. Each damage is
// refused; undamaged, the work opens in every setting and saves to its bytes again.
#include "operatorfilefixture.h"
#include "emptywork.h"

#include "../support/storeddefinitionbytes.h"
#include "common/files/binaryfields.h"
#include "common/text/numberformat.h"
#include "documents/calculatorstate.h"
#include "documents/headlesscalculatorstate.h"

#include <QScopeGuard>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

using namespace jorvane;

namespace {

const QString DocumentVersion = QStringLiteral("documentJorvane2.1.1");

// A table the analysis computes from a text: its definition, its token's text as the file
// keeps it ("0" for a stored table, whose text is its definition's), its first leaf and its
// number of leaves.
struct ComputedTableForm {
    const char *Definition, *Text;
    double FirstLeaf;
    int Leaves;
};

const ComputedTableForm TableForms[] = {
    {"g7(x)=polyval(table[1;sqrt(2);3];x)", "(table[1;sqrt(2);3];", 1, 3},
    {"ga(x)=polyval(create_vect(3;2);x)", "(create_vect(3;2);", 2, 3},
    {"gb(x)=x+som_vect(table[1;2;cosh(800)])", "table[1;2;cosh(800)])", 1, 3},
    {"gc(x)=x+moy_vect(table[1;-cosh(800);cosh(800)])", "table[1;-cosh(800);cosh(800)])", 1, 3},
    // Sorted by the analysis: the row [-2;5] first.
    {"gd(x)=point_hist(table[[3;1];[1;2];[-2;5]];x)", "(table[[3;1];[1;2];[-2;5]];", -2, 6},
    {"sq=table[1.25;sqrt(3)]", "0", 1.25, 2},
};

// The offsets of the values of the leaves of the table whose nodes start at At: in pre-order, a
// child count and a complex value each.
std::vector<qsizetype> LeafValues(const QByteArray &b, qsizetype at)
{
    std::vector<qsizetype> leaves;
    for (qint64 pending = 1; pending > 0 && at + 20 <= b.size(); at += 20) {
        const std::int32_t count = I32At(b, at);
        if (count == 0) leaves.push_back(at + 4);
        pending += std::max(0, count) - 1;
    }
    return leaves;
}

double DoubleAt(const QByteArray &b, qsizetype at)
{
    double v = 0;
    std::memcpy(&v, b.constData() + at, 8);
    return v;
}

QByteArray WithDouble(QByteArray b, qsizetype at, double v)
{
    std::memcpy(b.data() + at, &v, 8);
    return b;
}

// The places of the values a damage must not go through: the two stored constants of each
// built-in row's name (their 16 bytes the row's value and a zero imaginary part), and the leaves
// of each table form.
std::vector<qsizetype> HeldValues(const QByteArray &b, const std::vector<double> &rows)
{
    std::vector<qsizetype> places;
    for (const double v : rows) {
        QByteArray pattern(16, '\0');
        std::memcpy(pattern.data(), &v, 8);
        int found = 0;
        for (qsizetype at = b.indexOf(pattern); at >= 0; at = b.indexOf(pattern, at + 1), ++found)
            places.push_back(at);
        EXPECT_EQ(found, 2) << v;
    }
    for (const ComputedTableForm &form : TableForms) {
        const QByteArray marker = QByteArray(1, '\0') + form.Text + QByteArray(1, '\0');
        int found = 0;
        for (qsizetype at = b.indexOf(marker); at >= 0; at = b.indexOf(marker, at + 1)) {
            const std::vector<qsizetype> leaves = LeafValues(b, at + marker.size());
            // A stored constant's "0" is followed by its value, not by a table of the form.
            if (leaves.size() != size_t(form.Leaves) || DoubleAt(b, leaves.front()) != form.FirstLeaf) continue;
            ++found;
            places.insert(places.end(), leaves.begin(), leaves.end());
        }
        EXPECT_EQ(found, 1) << form.Definition;
    }
    return places;
}

class StoredValueDamagesTest : public OperatorFileBytesTest {
protected:
    void SetUp() override
    {
        OperatorFileBytesTest::SetUp();
        host = std::make_unique<THeadlessCalculatorState>(*calc);
    }
    void TearDown() override
    {
        host.reset();
        OperatorFileBytesTest::TearDown();
    }
    static bool loadOperators(const QByteArray &bytes)
    {
        EXPECT_TRUE(ViderToutesLesFonctions(true));
        return load(bytes);
    }
    static QByteArray writtenState()
    {
        QByteArray bytes;
        BinaryWriter w(&bytes);
        WriteCalculatorState(w);
        return bytes;
    }
    // The calculator's share read; applied to the work, emptied first, when Apply.
    bool readState(const QByteArray &bytes, bool apply)
    {
        TCalculatorState state;
        try {
            BinaryReader r(bytes);
            ReadCalculatorState(r, DocumentVersion, state);
            if (!r.atEnd()) return false;
        } catch (const BinaryFieldError &) {
            return false;
        }
        if (apply) {
            EmptyCalculatorWork(*calc, *host);
            ApplyCalculatorState(state);
        }
        return true;
    }

    // An operator file, or the calculator's share of a document, read (and applied).
    bool opens(bool document, const QByteArray &bytes, bool apply)
    {
        return document ? readState(bytes, apply) : loadOperators(bytes);
    }
    // The file the program saved opens in the mode of the moment, and saves to its bytes again.
    void expectOpensAndSavesBack(bool document, const QByteArray &good, const std::string &what)
    {
        const bool readReal = evalState().BNumberModeReal;
        ASSERT_TRUE(opens(document, good, true)) << what << " read in real mode " << readReal;
        EXPECT_EQ(document ? writtenState() : saved(), good) << what << " read in real mode " << readReal;
    }

    std::unique_ptr<THeadlessCalculatorState> host;
};

TEST_F(StoredValueDamagesTest, EveryConstantRowsStoredValueAndEveryComputedTableElementDamagedIsRefused)
{
    const auto restore = qScopeGuard([] { evalState().reset(); });
    const TOperatorTable &t = operatorTable();
    QStringList names;
    std::vector<double> rows;
    for (int row = t.BuiltInOperatorCount; row < t.BuiltInRowCount; ++row) {
        names << t.OpStringNames[row];
        rows.push_back(t.ConstantValues[size_t(row - t.BuiltInOperatorCount)].Real);
    }
    ASSERT_EQ(names.size(), 23);
    for (const char *digits : {"epsilon0", "mu0", "a0"}) EXPECT_TRUE(names.contains(QLatin1String(digits)));
    const double inf = std::numeric_limits<double>::infinity();
    int refused = 0;
    for (const bool savedReal : {false, true}) {
        for (const char *unit : {"i", "j"}) {
            const std::string setting = std::string(savedReal ? "real" : "complex") + " unit " + unit;
            ASSERT_TRUE(ViderToutesLesFonctions(true));
            evalState().BNumberModeReal = savedReal;
            evalState().ComplexNumberString = QString::fromLatin1(unit);
            for (qsizetype k = 0; k < names.size(); ++k) {
                ASSERT_TRUE(define(QStringLiteral("cv%1=%2").arg(k).arg(names[k]))) << names[k].toStdString();
                ASSERT_TRUE(define(QStringLiteral("cw%1=(%2)").arg(k).arg(names[k]))) << names[k].toStdString();
            }
            for (const ComputedTableForm &form : TableForms)
                ASSERT_TRUE(define(QString::fromLatin1(form.Definition))) << form.Definition;
            const QByteArray files[] = {saved(), writtenState()};
            for (const bool document : {false, true}) {
                const QByteArray &good = files[document];
                const std::string what = setting + (document ? " document" : " operator file");
                for (const bool readReal : {false, true}) {
                    evalState().BNumberModeReal = readReal;
                    expectOpensAndSavesBack(document, good, what);
                    // 1 + sqrt(2)/2 + 3/4; 2 + 2/2 + 2/4; 1 + 2 + inf; the mean of 1, -inf, inf.
                    EXPECT_NEAR(enter(QStringLiteral("g7(0.5)")).toDouble(), 2.45710678118654752, 1e-13) << what;
                    EXPECT_EQ(enter(QStringLiteral("ga(0.5)")), QStringLiteral("3.5")) << what;
                    EXPECT_EQ(enter(QStringLiteral("gb(0.5)")), QStringLiteral("INF")) << what;
                    EXPECT_EQ(enter(QStringLiteral("gc(0.5)")), QStringLiteral("NAN")) << what;
                }
                for (const qsizetype at : HeldValues(good, rows)) {
                    const double v = DoubleAt(good, at);
                    for (const double d : {std::nan(""), inf, std::isfinite(v) ? 0.0 : -v, v + 1 != v ? v + 1 : v * 2}) {
                        if (d == v || (std::isnan(d) && std::isnan(v))) continue;
                        const QByteArray damaged = WithDouble(good, at, d);
                        for (const bool readReal : {false, true}) {
                            evalState().BNumberModeReal = readReal;
                            EXPECT_FALSE(opens(document, damaged, false)) << what << ": the value " << v << " at " << at
                                                                << " made " << d << ", read in real mode " << readReal;
                            ++refused;
                        }
                    }
                }
            }
        }
    }
    // (46 constants + 20 leaves) x 4 damages, one leaf infinite in gb and two in gc;
    // 2 read modes, 2 files, 4 settings.
    EXPECT_GE(refused, (46 + 20) * 3 * 2 * 2 * 4);
}

// A value computed through a literal whose element fails in real mode (sqrt(-4)): the table
// passes keep the value its computation leaves, and the file the program saved in real mode
// opens again in every setting, as the one saved in complex mode does; its value damaged is
// refused.
TEST_F(StoredValueDamagesTest, AValueThroughALiteralWithAnElementFailingInRealModeOpensAgain)
{
    const auto restore = qScopeGuard([] { evalState().reset(); });
    for (const bool savedReal : {false, true}) {
        ASSERT_TRUE(ViderToutesLesFonctions(true));
        evalState().BNumberModeReal = savedReal;
        ASSERT_TRUE(define(QStringLiteral("ge(x)=x+som_vect(table[1;sqrt(-4)])")));
        ASSERT_TRUE(define(QStringLiteral("gf(x)=polyval(table[1;sqrt(-4)];x)")));
        // 0.5 + 1 + 2i; in real mode the failing element is 0: 0.5 + 1.
        const QString sum = savedReal ? QStringLiteral("1.5") : QStringLiteral("1.5+2i");
        ASSERT_EQ(enter(QStringLiteral("ge(0.5)")), sum);
        const QByteArray good = saved();
        for (const bool readReal : {false, true}) {
            for (const char *unit : {"i", "j"}) {
                evalState().BNumberModeReal = readReal;
                evalState().ComplexNumberString = QString::fromLatin1(unit);
                ASSERT_TRUE(loadOperators(good)) << "saved in real mode " << savedReal << ", read in real mode "
                                                 << readReal << " with " << unit;
                EXPECT_EQ(saved(), good);
            }
        }
        evalState().ComplexNumberString = QStringLiteral("i");
        // The folded sum (text "som_vect(table[1;sqrt(-4)])") and the element of gf's table.
        const QByteArray marker = QByteArrayLiteral("\0som_vect(table[1;sqrt(-4)])\0");
        const qsizetype at = good.indexOf(QByteArray(marker.constData(), marker.size()));
        ASSERT_GE(at, 0);
        const qsizetype value = at + marker.size();
        EXPECT_EQ(DoubleAt(good, value), 1.0);
        const QByteArray tableMarker = QByteArrayLiteral("\0(table[1;sqrt(-4)];\0");
        const qsizetype table = good.indexOf(QByteArray(tableMarker.constData(), tableMarker.size()));
        ASSERT_GE(table, 0);
        const std::vector<qsizetype> leaves = LeafValues(good, table + tableMarker.size());
        ASSERT_EQ(leaves.size(), 2u);
        for (const qsizetype place : {value, leaves[1]})
            for (const bool readReal : {false, true}) {
                evalState().BNumberModeReal = readReal;
                EXPECT_FALSE(loadOperators(WithDouble(good, place, 5.0))) << savedReal << readReal;
            }
    }
}

// The text a double shows with 15 significant digits, written independently of the program's
// formatter.
std::string Shown15(double v)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.14e", v);
    return text;
}

// Stored values held to their texts in every setting. A stored constant whose text computes
// without rounding (a built-in constant's row, its sign, a product a double holds exactly) is
// held to the last bit; one whose text rounds, to the digits the program shows. Tables and
// values computed with the imaginary unit, and parts of create_* tables taken by indices, are
// held to what the settings that can compute their texts give: the unit j, which reads no "2i",
// adds nothing but does not let any value pass. Each damaged in operator files and documents
// saved in either mode with either unit, read in either mode, is refused; undamaged, the work
// opens and saves to its bytes again.
TEST_F(StoredValueDamagesTest, ExactStoredConstantsAndValuesComputedWithTheUnitOrByIndicesDamagedAreRefused)
{
    const auto restore = qScopeGuard([] { evalState().reset(); });
    const double pi = 3.141592653589793115997963468544185161590576171875;
    const double e = 2.718281828459045090795598298427648842334747314453125;
    // Stored constants: the value each text computes, from its digits (2*kj, kj being
    // 483597898000000: 967195796000000, which a double holds) or correctly rounded (sqrt).
    struct Held {
        const char *Definition;
        double Value;
        bool Exact;
    };
    const Held constants[] = {
        {"kq=pi", pi, true},          {"kr=cexp", e, true},           {"ks=2*kj", 967195796000000.0, true},
        {"kt=-pi", -pi, true},        {"ku=(2pi)", 2 * pi, true},     {"kv=sqrt(97)", std::sqrt(97.0), false},
        {"kw=4*cexp", 4 * e, true},
    };
    // Tokens of functions whose values the analysis computed: the definition (U the unit), the
    // token's text as the file keeps it (U the unit) in complex mode and in real mode (where
    // the analysis writes its numbers back without imaginary parts), a table's or a value's, and
    // whether its real parts are held to the last bit (a unit of the last place is a damage).
    struct Computed {
        const char *Definition, *Text, *RealText;
        bool Table, Exact = false;
    };
    const Computed functions[] = {
        {"wi1(x)=polyval(table[1;2U;sqrt(-4)];x)", "(table[1;2U;sqrt(-4)];", "(table[1;0;sqrt(-4)];", true},
        {"wi2(x)=x+som_vect(table[U;cosh(800)*U])", "table[U;cosh(800)*U])", "table[0;cosh(800)*0])", true},
        {"wi3(x)=polyval(table[1;2;3]*U;x)", "(table[1;2;3]*U;", "(table[1;2;3]*0;", true},
        {"wi4(x)=x+som_vect(table[1;U])", "som_vect(table[1;U])", "som_vect(table[1;0])", false},
        {"wi5(x)=x*create_vect(3;sqrt(2))[2]", "create_vect(3;sqrt(2))[2]", nullptr, false},
        {"wi6(x)=polyval(create_squaremat(2;sqrt(3))[0];x)", "(create_squaremat(2;sqrt(3))[0];", nullptr, true},
        {"wi7(x)=x+sqrt(99)", "sqrt(99)", nullptr, false},
        {"wi8(x)=polyval(table[8*pi;-cexp;4*kj];x)", "(table[8*pi;-cexp;4*kj];", nullptr, true, true},
    };
    const double inf = std::numeric_limits<double>::infinity();
    int refused = 0;
    for (const bool savedReal : {false, true}) {
        for (const char *unit : {"i", "j"}) {
            const std::string setting = std::string(savedReal ? "real" : "complex") + " unit " + unit;
            const auto withUnit = [&](const char *text) {
                return QString::fromLatin1(text).replace(QLatin1Char('U'), QLatin1String(unit));
            };
            ASSERT_TRUE(ViderToutesLesFonctions(true));
            evalState().BNumberModeReal = savedReal;
            evalState().ComplexNumberString = QString::fromLatin1(unit);
            for (const Held &c : constants) ASSERT_TRUE(define(QString::fromLatin1(c.Definition))) << c.Definition;
            for (const Computed &f : functions) ASSERT_TRUE(define(withUnit(f.Definition))) << setting << ": " << f.Definition;
            const QByteArray files[] = {saved(), writtenState()};
            for (const bool document : {false, true}) {
                const QByteArray &good = files[document];
                const std::string what = setting + (document ? " document" : " operator file");
                for (const bool readReal : {false, true}) {
                    evalState().BNumberModeReal = readReal;
                    expectOpensAndSavesBack(document, good, what);
                }
                // Where each value lies, and the values written over it.
                struct Damage {
                    qsizetype At;
                    std::vector<double> Values;
                    std::string What;
                };
                std::vector<Damage> damages;
                const auto usual = [&](double v) {
                    std::vector<double> d = {std::nan(""), inf, 0.0, v + 1 != v ? v + 1 : v * 2};
                    if (std::isinf(v)) d.push_back(-v);
                    return d;
                };
                for (const Held &c : constants) {
                    // The value and an imaginary part of 0 (-0 where a sign made it).
                    QByteArray pattern(8, '\0');
                    std::memcpy(pattern.data(), &c.Value, 8);
                    std::vector<qsizetype> found;
                    for (qsizetype at = good.indexOf(pattern); at >= 0; at = good.indexOf(pattern, at + 1))
                        if (at + 16 <= good.size() && DoubleAt(good, at + 8) == 0.0) found.push_back(at);
                    ASSERT_EQ(found.size(), 1u) << what << ": " << c.Definition;
                    const qsizetype at = found.front();
                    std::vector<double> values = usual(c.Value);
                    if (c.Exact) {
                        // One unit of the last place either way, and twelve.
                        double up = c.Value, down = c.Value;
                        for (int k = 1; k <= 12; ++k) {
                            up = std::nextafter(up, inf), down = std::nextafter(down, -inf);
                            if (k == 1 || k == 12) values.insert(values.end(), {up, down});
                        }
                    } else {
                        // The nearest value shown otherwise, within 8 units of the double's
                        // precision relatively.
                        double next = c.Value;
                        while (Shown15(next) == Shown15(c.Value)) next = std::nextafter(next, inf);
                        EXPECT_LE(std::fabs(next - c.Value), 8 * DBL_EPSILON * std::fabs(c.Value)) << c.Definition;
                        values.push_back(next);
                    }
                    damages.push_back({at, values, c.Definition});
                }
                for (const Computed &c : functions) {
                    const Computed *f = &c;
                    const QByteArray text = withUnit(savedReal && f->RealText ? f->RealText : f->Text).toLatin1();
                    const QByteArray marker = QByteArray(1, '\0') + text + QByteArray(1, '\0');
                    const qsizetype at = good.indexOf(marker);
                    ASSERT_GE(at, 0) << what << ": " << f->Definition;
                    ASSERT_EQ(good.indexOf(marker, at + 1), -1) << what << ": " << f->Definition;
                    const qsizetype value = at + marker.size();
                    // Each part of each leaf, or of the value.
                    std::vector<qsizetype> parts;
                    for (const qsizetype leaf : f->Table ? LeafValues(good, value) : std::vector<qsizetype>{value})
                        parts.insert(parts.end(), {leaf, leaf + 8});
                    EXPECT_GE(parts.size(), f->Table ? 4u : 2u) << what << ": " << f->Definition;
                    for (size_t k = 0; k < parts.size(); ++k) {
                        const double v = DoubleAt(good, parts[k]);
                        std::vector<double> values = usual(v);
                        if (f->Exact && k % 2 == 0) values.insert(values.end(), {std::nextafter(v, inf), std::nextafter(v, -inf)});
                        damages.push_back({parts[k], values, f->Definition});
                    }
                }
                for (const Damage &damage : damages) {
                    const double v = DoubleAt(good, damage.At);
                    for (const double d : damage.Values) {
                        if (std::bit_cast<std::uint64_t>(d) == std::bit_cast<std::uint64_t>(v)
                            || (std::isnan(d) && std::isnan(v)) || (d == 0.0 && v == 0.0))
                            continue;
                        const QByteArray damaged = WithDouble(good, damage.At, d);
                        for (const bool readReal : {false, true}) {
                            evalState().BNumberModeReal = readReal;
                            EXPECT_FALSE(opens(document, damaged, false))
                                << what << ": " << damage.What << ", the value " << v << " at " << damage.At
                                << " made " << std::hexfloat << d << std::defaultfloat << ", read in real mode "
                                << readReal;
                            ++refused;
                        }
                    }
                }
            }
        }
    }
    // 2,672 damages (7 stored constants, 8 computed tokens; 4 settings, 2 files, 2 read modes).
    EXPECT_GE(refused, 2600);
}

// Exact values held to the last bit under either decimal separator: the texts the analysis
// writes with the separator of its moment ("-2,5", "0,5*pi") are read as written, whatever the
// separator of the moment they are read in. Stored constants whose texts compute without
// rounding (a number with a sign, an exact product of a number and a built-in constant, a
// number alone, the imaginary unit and its multiples, an element taken from a literal or from
// a table maker by indices), and tokens of functions: an element of a literal taken by an
// index, a built-in constant's value through the indices of create_diagmat, a literal of
// multiples of the unit, a table create_vect fills with an exact product. A sum through a literal holding the unit (1+i) is held as the display shows it:
// its imaginary part 1 shows "i", any other "1i".
struct ExactForm {
    // The definition (U the unit, written with the point), and for a token of a function its
    // text as the file keeps it: with the point and U the unit, in complex mode and in real mode
    // (the analysis writes its numbers back without imaginary parts; none: the form is stored in
    // complex mode only).
    const char *Definition, *Text = nullptr, *RealText = nullptr;
    // A stored constant's value, which it is found by in the file; for a token, a value or a table.
    double Real = 0, Imaginary = 0;
    bool Table = false, ComplexOnly = false;
    // The parts held to the last bit: both (3), or the imaginary part only (2; the real part is a
    // sum shown by the display).
    int Held = 3;
    // Of a table whose leaves are not all held to the last bit, the first ones that are.
    size_t HeldLeaves = 0;
};

const double Pi = 3.141592653589793115997963468544185161590576171875;

const ExactForm ExactForms[] = {
    {"qy=-2.5", nullptr, nullptr, -2.5},
    {"qp=0.5*pi", nullptr, nullptr, Pi / 2},
    {"qn=2.75", nullptr, nullptr, 2.75},
    {"qu=U", nullptr, nullptr, 0, 1, false, true},
    {"qm=-2*U", nullptr, nullptr, 0, -2, false, true},
    {"qt=table[[1;2];[3;4*pi]][1;1]", nullptr, nullptr, 4 * Pi},
    {"qd=create_diagmat(3;8*pi)[2;2]", nullptr, nullptr, 8 * Pi},
    // Of the row [3;sqrt(5)], the 3.
    {"t09(x)=polyval(table[[1;2];[3;sqrt(5)]][1];x)", "(table[[1;2];[3;sqrt(5)]][1];", nullptr, 0, 0, true, false, 3, 1},
    {"v12(x)=x*create_diagmat(3;pi)[2;2]", "create_diagmat(3;pi)[2;2]"},
    {"q7(x)=x+table[[1;2];[3;2.5]][1;1]", "table[[1;2];[3;2.5]][1;1]"},
    {"q8(x)=polyval(table[2U;-3U;U*pi];x)", "(table[2U;-3U;U*pi];", "(table[0;-0;0*pi];", 0, 0, true},
    {"q9(x)=polyval(create_vect(2;2*pi);x)", "(create_vect(2;2*pi);", nullptr, 0, 0, true},
    {"uc(x)=x+som_vect(table[1;U])", "som_vect(table[1;U])", nullptr, 0, 0, false, true, 2},
};

TEST_F(StoredValueDamagesTest, ExactValuesUnderEitherDecimalSeparatorDamagedAreRefused)
{
    const auto restore = qScopeGuard([] {
        evalState().reset();
        SetDecimalSeparator(u'.');
    });
    const double inf = std::numeric_limits<double>::infinity();
    const auto ulps = [](double v, int n) {
        for (int k = 0; k < std::abs(n); ++k)
            v = std::nextafter(v, (n > 0 ? 1 : -1) * std::numeric_limits<double>::infinity());
        return v;
    };
    int refused = 0;
    for (const QChar separator : {QChar(u'.'), QChar(u',')}) {
        const QChar other = separator == u'.' ? QChar(u',') : QChar(u'.');
        for (const bool savedReal : {false, true}) {
            for (const char *unit : {"i", "j"}) {
                const std::string setting = std::string(savedReal ? "real" : "complex") + " unit " + unit
                                            + " separator " + char(separator.unicode());
                const auto written = [&](const char *text) {
                    return QString::fromLatin1(text).replace(QLatin1Char('U'), QLatin1String(unit))
                        .replace(QLatin1Char('.'), separator);
                };
                SetDecimalSeparator(separator);
                ASSERT_TRUE(ViderToutesLesFonctions(true));
                evalState().BNumberModeReal = savedReal;
                evalState().ComplexNumberString = QString::fromLatin1(unit);
                std::vector<const ExactForm *> forms;
                for (const ExactForm &f : ExactForms) {
                    if (savedReal && f.ComplexOnly) continue;
                    ASSERT_TRUE(define(QString::fromLatin1(f.Definition).replace(QLatin1Char('U'), QLatin1String(unit))))
                        << setting << ": " << f.Definition;
                    forms.push_back(&f);
                }
                const QByteArray files[] = {saved(), writtenState()};
                for (const bool document : {false, true}) {
                    const QByteArray &good = files[document];
                    const std::string what = setting + (document ? " document" : " operator file");
                    // Undamaged: opens under either separator, in either mode, and saves back.
                    for (const QChar read : {separator, other})
                        for (const bool readReal : {false, true}) {
                            SetDecimalSeparator(read);
                            evalState().BNumberModeReal = readReal;
                            expectOpensAndSavesBack(document, good, what + " read under " + char(read.unicode()));
                        }
                    // The exact parts: the place of each, and its value.
                    std::vector<std::pair<qsizetype, std::string>> places;
                    for (const ExactForm *f : forms) {
                        if (!f->Text) {
                            // A stored constant: its value, with the imaginary part it has, once.
                            std::vector<qsizetype> found;
                            QByteArray pattern(8, '\0');
                            std::memcpy(pattern.data(), &f->Real, 8);
                            for (qsizetype at = good.indexOf(pattern); at >= 0; at = good.indexOf(pattern, at + 1))
                                if (at + 16 <= good.size() && DoubleAt(good, at + 8) == f->Imaginary) found.push_back(at);
                            ASSERT_EQ(found.size(), 1u) << what << ": " << f->Definition;
                            places.insert(places.end(), {{found[0], f->Definition}, {found[0] + 8, f->Definition}});
                            continue;
                        }
                        const QByteArray marker =
                            QByteArray(1, '\0') + written(savedReal && f->RealText ? f->RealText : f->Text).toLatin1()
                            + QByteArray(1, '\0');
                        const qsizetype at = good.indexOf(marker);
                        ASSERT_GE(at, 0) << what << ": " << f->Definition;
                        ASSERT_EQ(good.indexOf(marker, at + 1), -1) << what << ": " << f->Definition;
                        std::vector<qsizetype> values =
                            f->Table ? LeafValues(good, at + marker.size()) : std::vector<qsizetype>{at + marker.size()};
                        if (f->HeldLeaves > 0) values.resize(f->HeldLeaves);
                        for (const qsizetype v : values) {
                            if (f->Held & 1) places.push_back({v, f->Definition});
                            places.push_back({v + 8, f->Definition});
                        }
                    }
                    for (const auto &[at, definition] : places) {
                        const double v = DoubleAt(good, at);
                        std::vector<double> damages = {std::nan(""), inf, 0.0};
                        for (const int n : {1, -1, 2, -2, 16, -16}) damages.push_back(ulps(v, n));
                        for (const double d : damages) {
                            if (d == v) continue;
                            const QByteArray damaged = WithDouble(good, at, d);
                            for (const QChar read : {separator, other}) {
                                SetDecimalSeparator(read);
                                evalState().BNumberModeReal = read == separator ? savedReal : !savedReal;
                                EXPECT_FALSE(opens(document, damaged, false))
                                    << what << ": " << definition << ", the value " << v << " at " << at << " made "
                                    << std::hexfloat << d << std::defaultfloat << ", read under "
                                    << char(read.unicode()) << " in real mode " << evalState().BNumberModeReal;
                                ++refused;
                            }
                        }
                    }
                }
            }
        }
    }
    // 7,712 damages (31 parts held in complex mode, 26 in real mode, up to 9 damages each; 8
    // settings, 2 files, 2 readings).
    EXPECT_GE(refused, 7500);
}

} // namespace
