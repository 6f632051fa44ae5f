// Documents and operator files end to end through the headless analysis driver, across the
// number settings: stored operators whose values the analysis folded from calls on imaginary
// numbers, and stored constants that hold an infinity or no number, saved in complex or in real
// mode with either imaginary unit, open in either mode with either unit; a document with its own
// values, an operator file with what its stored values give in the mode it is read in. Damaged
// folded values are refused.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>
#include <functional>
#include <cstring>
#include <limits>
#include <utility>
#include <optional>
#include <vector>

namespace {

struct ModeRun {
    int ExitCode = -1;
    QStringList Results;
    QString Errors;
};

// Locale: the driver runs under it (LC_ALL), taking its decimal separator from it as the
// program does; empty: the environment's.
ModeRun runModeDriver(const QString &folder, const QStringList &options, const QStringList &lines,
                      const QString &locale = QString())
{
    ModeRun r;
    QProcess driver;
    driver.setWorkingDirectory(folder);
    if (!locale.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LC_ALL"), locale);
        driver.setProcessEnvironment(environment);
    }
    driver.start(QStringLiteral(JORVANE_ANALYSE_DRIVER), options);
    if (!driver.waitForStarted()) return r;
    if (!lines.isEmpty()) driver.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    driver.closeWriteChannel();
    if (!driver.waitForFinished(120000)) return r;
    r.ExitCode = driver.exitCode();
    for (const QByteArray &line : driver.readAllStandardOutput().split('\n'))
        if (!line.isEmpty())
            r.Results << QJsonDocument::fromJson(line).object().value(QStringLiteral("result")).toString();
    r.Errors = QString::fromUtf8(driver.readAllStandardError());
    return r;
}

struct ModeComplex {
    double Re = 0, Im = 0;
};

// A result as the calculator shows it: "2.5", "-3.5+i", "0.9-0.15j", "1.2E-16i"; nothing for
// any other text (an error).
std::optional<ModeComplex> parseModeResult(const QString &text)
{
    static const QRegularExpression form(QStringLiteral(
        "^([+-]?\\d+(?:\\.\\d*)?(?:E[+-]?\\d+)?)?(?:([+-]?)(\\d+(?:\\.\\d*)?(?:E[+-]?\\d+)?)?[ij])?$"));
    const QRegularExpressionMatch m = form.match(text);
    if (text.isEmpty() || !m.hasMatch()) return std::nullopt;
    ModeComplex c;
    c.Re = m.captured(1).isEmpty() ? 0.0 : m.captured(1).toDouble();
    if (text.endsWith(QLatin1Char('i')) || text.endsWith(QLatin1Char('j'))) {
        c.Im = m.captured(3).isEmpty() ? 1.0 : m.captured(3).toDouble();
        if (m.captured(2) == QLatin1String("-")) c.Im = -c.Im;
    }
    return c;
}

bool writeModeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray readModeFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// An answer expected: a value, or the text of an error.
struct ModeExpected {
    double Re = 0, Im = 0;
    const char *Error = nullptr;
};

// A definition ('@' stands for the imaginary unit), the call that probes it, and its answers:
// saved and read in complex mode, saved and read in real mode (where the analysis writes an
// imaginary number back as 0 and fails a call outside its domain), saved in complex mode and
// read in real mode (its stored values there: their real parts), saved in real mode and read
// in complex mode. References: mpmath with 30 digits; gamma(1+i) to the 13 digits the
// program's gamma gives.
struct ModeFormCase {
    const char *Definition, *Probe;
    ModeExpected Complex, Real, ComplexReadReal, RealReadComplex;
};

constexpr double ModeHalfPi = 1.57079632679489661923;
const ModeFormCase ModeForms[] = {
    // 0.5 + arg(i) = 0.5 + pi/2; in real mode arg(0) = 0.
    {"wa(x)=x+arg(@)", "wa(0.5)", {0.5 + ModeHalfPi}, {0.5}, {0.5 + ModeHalfPi}, {0.5}},
    // im(3-4i) = -4; im(3-0) = 0.
    {"wb(x)=x+im(3-4@)", "wb(0.5)", {-3.5}, {0.5}, {-3.5}, {0.5}},
    {"wc(x)=x+conj(2+5@)", "wc(0.5)", {2.5, -5}, {2.5}, {2.5}, {2.5}},
    {"wd(x)=x+abs(3+4@)", "wd(0.5)", {5.5}, {3.5}, {5.5}, {3.5}},
    // exp(i pi) = -1 + sin(pi) i, sin(pi) as a double is 1.2246467991473532e-16.
    {"we(x)=x+exp(@*pi)", "we(0.5)", {-0.5, 1.2246467991473532e-16}, {1.5}, {-0.5}, {1.5}},
    // cos(i) = cosh(1) = 1.54308063481524377848.
    {"wf(x)=x+cos(@)", "wf(0.5)", {2.04308063481524377848}, {1.5}, {2.04308063481524377848}, {1.5}},
    {"wg(x)=x+im(2@)*0+1", "wg(0.5)", {1.5}, {1.5}, {1.5}, {1.5}},
    // sqrt(3+4i) = 2+i; sqrt(3) = 1.73205080756887729353.
    {"wh(x)=x+sqrt(3+4@)", "wh(0.5)", {2.5, 1}, {2.23205080756887729353}, {2.5}, {2.23205080756887729353}},
    // gamma(1+i) = 0.498015668118356043 - 0.154949828301810685i.
    {"wk(x)=x+gamma(1+@)", "wk(0.5)", {0.998015668118356, -0.154949828301811}, {1.5}, {0.998015668118356}, {1.5}},
    {"wl(x)=x+re(exp(@*pi/3))", "wl(0.5)", {1.0}, {1.5}, {1.0}, {1.5}},
    // (1+2i)(1-2i) = 5. The two factors are folded apart and multiplied when called: in real
    // mode their real parts, 1*1.
    {"wm(x)=x+(1+2@)*conj(1+2@)", "wm(0.5)", {5.5}, {1.5}, {1.5}, {1.5}},
    // sqrt(-4) + ln(-1) = 2i + pi i; real mode folds neither (both fail there), so a file saved
    // in real mode computes them in the mode it is read in.
    {"r9(x)=sqrt(-4)+x+ln(-1)", "r9(1.5)", {1.5, 2 + 3.14159265358979323846}, {0, 0, "sqrt: argument non valide"},
     {1.5}, {1.5, 2 + 3.14159265358979323846}},
    // atan2(a;b) is the angle of the point (a;b): atan(1/3) + exp(-0.625) = 0.857011982915632435.
    {"p6(x;y)=atan2(y;x)+exp(-(x^2+y^2)/4)", "p6(0.5;1.5)", {0.857011982915632435}, {0.857011982915632435},
     {0.857011982915632435}, {0.857011982915632435}},
    // cosh(800) overflows to an infinity in either mode.
    {"wn(x)=x+cosh(800)", "wn(1)", {0, 0, "INF"}, {0, 0, "INF"}, {0, 0, "INF"}, {0, 0, "INF"}},
    // Stored constants that hold an infinity, or no number, beside an operator that has nothing
    // to do with them: 4 + sin 2 = 4.90929742682568169 (mpmath).
    {"wq(x)=x^2+sin(x)", "wq(2)", {4.90929742682568169}, {4.90929742682568169}, {4.90929742682568169},
     {4.90929742682568169}},
    {"kz=cosh(800)", "kz", {0, 0, "INF"}, {0, 0, "INF"}, {0, 0, "INF"}, {0, 0, "INF"}},
    {"kv=-cosh(800)", "kv", {0, 0, "-INF"}, {0, 0, "-INF"}, {0, 0, "-INF"}, {0, 0, "-INF"}},
    {"kc=cosh(800)-cosh(800)", "kc", {0, 0, "NAN"}, {0, 0, "NAN"}, {0, 0, "NAN"}, {0, 0, "NAN"}},
    // Numbers typed with more than 15 digits keep them in the stored text, and the folded value
    // is computed again from that text when the file opens: written with 15 digits the text
    // would read gamma(-8) (a pole), beta(0.5;-1.5) (0) and (0.3-0.3)*1E17 (0), and the file
    // would be refused. mpmath: gamma(-7.999999999999999) = 27924104832.406403 for the double
    // argument, B(0.5, -1.4999999999999998) = -9.3009826613563523e-16, and the difference of
    // the two doubles is 2^-54 = 5.551115123125783e-17.
    {"ws(x)=x+gamma(-7.999999999999999)", "ws(0)", {27924104832.406403}, {27924104832.406403},
     {27924104832.406403}, {27924104832.406403}},
    {"wt(x)=x+beta(0.5;-1.4999999999999998)*1E16", "wt(0)", {-9.3009826613563523}, {-9.3009826613563523},
     {-9.3009826613563523}, {-9.3009826613563523}},
    {"wu(x)=x+(0.30000000000000004-0.3)*1E17", "wu(0)", {5.551115123125783}, {5.551115123125783},
     {5.551115123125783}, {5.551115123125783}},
    // An element of a literal that is no number, which the table passes take in place of the
    // literal indexed.
    {"wv(x)=x+table[1;cosh(800)-cosh(800)][1]", "wv(1)", {0, 0, "NAN"}, {0, 0, "NAN"}, {0, 0, "NAN"},
     {0, 0, "NAN"}},
};

void expectModeAnswer(const QString &got, const ModeExpected &want, const std::string &what)
{
    if (want.Error) {
        EXPECT_EQ(got, QString::fromUtf8(want.Error)) << what;
        return;
    }
    const std::optional<ModeComplex> value = parseModeResult(got);
    ASSERT_TRUE(value.has_value()) << what << ": " << got.toStdString();
    const auto near = [](double a, double b) { return std::fabs(a - b) <= 1e-12 * std::max(1.0, std::fabs(b)); };
    EXPECT_TRUE(near(value->Re, want.Re) && near(value->Im, want.Im))
        << what << ": " << got.toStdString() << " for " << want.Re << " " << want.Im;
}

class NumberModesEndToEnd : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }
    QString path(const QString &name) const { return folder.filePath(name); }
    static QStringList settings(bool real, const QString &unit)
    {
        QStringList options = {QStringLiteral("--unit"), unit};
        if (real) options << QStringLiteral("--real");
        return options;
    }
    // The forms analysed in one mode with one unit, saved as the document d.jdf and the
    // operator file d.jop.
    void saveForms(const QStringList &forms, bool real, const QString &unit, const std::string &what)
    {
        const ModeRun saved = runModeDriver(
            folder.path(), settings(real, unit) + QStringList{QStringLiteral("--save"), path(QStringLiteral("d.jdf"))},
            forms + QStringList{QStringLiteral("writefile_op(\"d.jop\")")});
        ASSERT_EQ(saved.ExitCode, 0) << what << saved.Errors.toStdString();
    }
    // The forms saved in each mode with each unit (saveForms), then Check given the name, the
    // bytes and the unit of each file saved, and a text that says how it was saved.
    void forEachSavedFile(const QStringList &forms,
                          const std::function<void(const QString &, const QByteArray &, const QString &,
                                                   const std::string &)> &check)
    {
        for (const bool savedReal : {false, true}) {
            for (const QString &unit : {QStringLiteral("i"), QStringLiteral("j")}) {
                const std::string what = std::string(savedReal ? "real" : "complex") + " unit " + unit.toStdString();
                saveForms(forms, savedReal, unit, what);
                for (const QString &name : {QStringLiteral("d.jdf"), QStringLiteral("d.jop")})
                    check(name, readModeFile(path(name)), unit, what);
            }
        }
    }
    // The bytes of a document or an operator file (by its name's extension), damaged, written
    // as bad.jdf or bad.jop and refused in either mode with the unit given.
    void expectRefused(const QString &name, const QByteArray &damaged, const QString &unit, const std::string &what)
    {
        ASSERT_TRUE(writeModeFile(path(QStringLiteral("bad") + name.mid(1)), damaged));
        for (const bool readReal : {false, true}) {
            const std::string where = what + " read in real mode " + std::to_string(readReal);
            if (name.endsWith(QLatin1String(".jdf"))) {
                const ModeRun r = runModeDriver(
                    folder.path(), settings(readReal, unit) + QStringList{QStringLiteral("--open"), path(QStringLiteral("bad.jdf"))},
                    {QStringLiteral("1")});
                EXPECT_EQ(r.ExitCode, 1) << where;
                EXPECT_TRUE(r.Errors.contains(QStringLiteral("Ouverture impossible!"))) << where;
            } else {
                const ModeRun r = runModeDriver(folder.path(), settings(readReal, unit),
                                                {QStringLiteral("openfile_op(\"bad.jop\")")});
                EXPECT_EQ(r.Results.value(0), QStringLiteral("échec de chargement")) << where;
            }
        }
    }
    // Each value right after Marker in a file's bytes Good (after a token's text), damaged to
    // one more and to no number, refused (expectRefused); the values found, in order.
    std::vector<double> refuseDamagedValuesAfter(const QString &name, const QByteArray &good, const QByteArray &marker,
                                                 const QString &unit, const std::string &what, int &damaged)
    {
        std::vector<double> found;
        for (qsizetype at = good.indexOf(marker); at >= 0; at = good.indexOf(marker, at + 1)) {
            const qsizetype value = at + marker.size();
            double stored = 0;
            std::memcpy(&stored, good.constData() + value, 8);
            found.push_back(stored);
            for (const double d : {stored + 1, std::nan("")}) {
                QByteArray b = good;
                std::memcpy(b.data() + value, &d, 8);
                ++damaged;
                expectRefused(name, b, unit, what + " " + name.toStdString() + " " + QString::fromLatin1(marker).remove(QChar(0)).toStdString()
                                                 + " made " + std::to_string(d));
            }
        }
        return found;
    }
    QTemporaryDir folder;
};

} // namespace

TEST_F(NumberModesEndToEnd, FilesSavedInOneNumberModeOpenInEither)
{
    QStringList probes;
    for (const ModeFormCase &c : ModeForms) probes << QString::fromUtf8(c.Probe);
    for (const bool savedReal : {false, true}) {
        for (const QString &unit : {QStringLiteral("i"), QStringLiteral("j")}) {
            const QString name = QStringLiteral("%1%2").arg(savedReal ? "r" : "c", unit);
            const std::string what = name.toStdString();
            QStringList lines;
            for (const ModeFormCase &c : ModeForms)
                lines << QString::fromUtf8(c.Definition).replace(QLatin1Char('@'), unit);
            lines << QStringLiteral("writefile_op(\"%1.jop\")").arg(name);
            const QString document = path(name + QStringLiteral(".jdf"));
            const QString operatorFile = path(name + QStringLiteral(".jop"));
            const ModeRun saved = runModeDriver(
                folder.path(), settings(savedReal, unit) + QStringList{QStringLiteral("--save"), document},
                lines + probes);
            ASSERT_EQ(saved.ExitCode, 0) << what << saved.Errors.toStdString();
            ASSERT_EQ(saved.Results.size(), lines.size() + probes.size()) << what;
            // The answers of the session that stored them.
            for (size_t k = 0; k < std::size(ModeForms); ++k)
                expectModeAnswer(saved.Results[lines.size() + qsizetype(k)],
                                 savedReal ? ModeForms[k].Real : ModeForms[k].Complex,
                                 what + " saved " + ModeForms[k].Probe);
            const QString other = unit == QLatin1String("i") ? QStringLiteral("j") : QStringLiteral("i");
            for (const QString &readUnit : {unit, other})
            for (const bool readReal : {!savedReal, savedReal}) {
                const std::string where = what + " read with unit " + readUnit.toStdString() + " in real mode "
                                          + std::to_string(readReal);
                // The document in either mode: it brings its own mode and values.
                const ModeRun opened = runModeDriver(
                    folder.path(), settings(readReal, readUnit) + QStringList{QStringLiteral("--open"), document},
                    probes);
                ASSERT_EQ(opened.ExitCode, 0) << where << opened.Errors.toStdString();
                ASSERT_EQ(opened.Results.size(), probes.size()) << where;
                for (size_t k = 0; k < std::size(ModeForms); ++k)
                    expectModeAnswer(opened.Results[qsizetype(k)],
                                     savedReal ? ModeForms[k].Real : ModeForms[k].Complex,
                                     where + " document " + ModeForms[k].Probe);
                // The operator file: its stored values in the mode it is read in.
                const ModeRun operators = runModeDriver(
                    folder.path(), settings(readReal, readUnit),
                    QStringList{QStringLiteral("openfile_op(\"%1.jop\")").arg(name)} + probes
                        + QStringList{QStringLiteral("writefile_op(\"again.jop\")")});
                ASSERT_EQ(operators.ExitCode, 0) << where << operators.Errors.toStdString();
                ASSERT_EQ(operators.Results.size(), probes.size() + 2) << where;
                EXPECT_EQ(operators.Results[0], QStringLiteral("0")) << where;
                for (size_t k = 0; k < std::size(ModeForms); ++k)
                    expectModeAnswer(operators.Results[1 + qsizetype(k)],
                                     readReal == savedReal ? (savedReal ? ModeForms[k].Real : ModeForms[k].Complex)
                                     : savedReal           ? ModeForms[k].RealReadComplex
                                                           : ModeForms[k].ComplexReadReal,
                                     where + " operator file " + ModeForms[k].Probe);
                // Saved again, each gives back its bytes (the document opened and saved with no
                // line between).
                const ModeRun again = runModeDriver(
                    folder.path(),
                    settings(readReal, readUnit)
                        + QStringList{QStringLiteral("--open"), document, QStringLiteral("--save"),
                                      path(QStringLiteral("again.jdf"))},
                    {});
                ASSERT_EQ(again.ExitCode, 0) << where << again.Errors.toStdString();
                EXPECT_EQ(readModeFile(path(QStringLiteral("again.jdf"))), readModeFile(document)) << where;
                EXPECT_EQ(readModeFile(path(QStringLiteral("again.jop"))), readModeFile(operatorFile)) << where;
            }
        }
    }
}

// A document saved in complex mode whose folded values are damaged (the 2i of sqrt(-4), the
// pi i of ln(-1), the 0 the analysis puts before a leading sign): refused in either mode.
TEST_F(NumberModesEndToEnd, ADocumentWithADamagedFoldedValueIsRefusedInEitherMode)
{
    const ModeRun saved = runModeDriver(folder.path(), {QStringLiteral("--save"), path(QStringLiteral("d.jdf"))},
                                    {QStringLiteral("r9(x)=sqrt(-4)+x+ln(-1)"),
                                     QStringLiteral("p6(x;y)=atan2(y;x)+exp(-(x^2+y^2)/4)")});
    ASSERT_EQ(saved.ExitCode, 0) << saved.Errors.toStdString();
    const QByteArray good = readModeFile(path(QStringLiteral("d.jdf")));
    // A constant token: its 28-byte record, an empty name, its text, then its value.
    const auto valueOf = [&](const QByteArray &text) {
        const QByteArray marker = QByteArray(1, '\0') + text + QByteArray(1, '\0');
        const qsizetype at = good.indexOf(marker);
        return at < 0 ? at : at + marker.size();
    };
    // The 0 before "-(": the value right before the record of the "-" (name "-", text "-(").
    const qsizetype minus = good.indexOf(QByteArray("-\0-(", 4));
    ASSERT_GT(minus, 28 + 16 + 2 + 28);
    const qsizetype zero = minus - 28 - 16;
    ASSERT_EQ(good.mid(zero - 2, 18), QByteArray(18, '\0'));
    ASSERT_EQ(int(good[zero - 2 - 28 + 4]), 3); // a constant
    const auto doubleAt = [&](qsizetype at) {
        std::uint64_t bits = 0;
        for (int k = 0; k < 8; ++k) bits |= std::uint64_t(std::uint8_t(good[at + k])) << (8 * k);
        double v = 0;
        std::memcpy(&v, &bits, 8);
        return v;
    };
    for (const qsizetype place : {valueOf("sqrt(-4)"), valueOf("ln(-1)"), zero}) {
        ASSERT_GT(place, 0);
        // The real part, then the imaginary part: not a number, 1 more, 2^-40 more relatively.
        for (const qsizetype at : {place, place + 8}) {
            const double v = doubleAt(at);
            for (const double damaged : {std::nan(""), v + 1, v * (1 + std::ldexp(1.0, -40))}) {
                if (damaged == v) continue;
                QByteArray b = good;
                std::uint64_t bits = 0;
                std::memcpy(&bits, &damaged, 8);
                for (int k = 0; k < 8; ++k) b[at + k] = char((bits >> (8 * k)) & 0xFF);
                ASSERT_TRUE(writeModeFile(path(QStringLiteral("bad.jdf")), b));
                for (const bool real : {false, true}) {
                    const ModeRun r = runModeDriver(folder.path(),
                                                settings(real, QStringLiteral("i"))
                                                    + QStringList{QStringLiteral("--open"), path(QStringLiteral("bad.jdf"))},
                                                {QStringLiteral("r9(1.5)")});
                    EXPECT_EQ(r.ExitCode, 1) << at << " " << damaged << " real " << real;
                    EXPECT_TRUE(r.Errors.contains(QStringLiteral("Ouverture impossible!"))) << at;
                }
            }
        }
    }
}

// The functions drawn in the 2D and 3D windows keep what the analysis folded as the stored
// operators do: a document saved in complex mode opens in real mode, and saved again gives
// back its bytes.
TEST_F(NumberModesEndToEnd, DrawnFunctionsSavedInComplexModeOpenInRealMode)
{
    for (const char *window : {"graph2d", "graph3d"}) {
        const QStringList options = {QStringLiteral("--window"), QString::fromLatin1(window)};
        const ModeRun saved = runModeDriver(
            folder.path(), options + QStringList{QStringLiteral("--save"), path(QStringLiteral("w.jdf"))},
            {QStringLiteral("x+arg(i)*y+abs(sqrt(-4)+ln(-1))*exp(-(x^2)/4)")});
        ASSERT_EQ(saved.ExitCode, 0) << window << saved.Errors.toStdString();
        const ModeRun opened = runModeDriver(
            folder.path(),
            options + QStringList{QStringLiteral("--real"), QStringLiteral("--open"), path(QStringLiteral("w.jdf")),
                                  QStringLiteral("--save"), path(QStringLiteral("w2.jdf"))},
            {});
        ASSERT_EQ(opened.ExitCode, 0) << window << opened.Errors.toStdString();
        EXPECT_EQ(readModeFile(path(QStringLiteral("w2.jdf"))), readModeFile(path(QStringLiteral("w.jdf")))) << window;
    }
}

// A built-in constant's name holds its row's value (the lexer put it in the name's place), and a
// number taken from a literal that holds an infinity or no number holds that number: in work
// saved in either mode with either unit, each such value damaged (one more, or no number) is
// refused by the document and by the operator file, read in either mode.
TEST_F(NumberModesEndToEnd, ADamagedConstantNameOrLiteralElementIsRefusedInEveryModeAndUnit)
{
    const QStringList forms = {QStringLiteral("zp(x)=x+pi"), QStringLiteral("a8(a)=integ(-z*a;-sqrt(2);pi/2)"),
                               QStringLiteral("wj(x)=x+table[1;cosh(800)][0]"),
                               QStringLiteral("wj2(x)=x*table[-cosh(800);3][1]"),
                               QStringLiteral("wj3(x)=x+table[2;cosh(800)-cosh(800)][0]")};
    const struct {
        const char *Text;
        double Value;
    } held[] = {{"pi", 3.14159265358979323846}, {"table[1;cosh(800)][0]", 1}, {"table[-cosh(800);3][1]", 3},
                {"table[2;cosh(800)-cosh(800)][0]", 2}};
    int damaged = 0;
    forEachSavedFile(forms, [&](const QString &name, const QByteArray &good, const QString &unit, const std::string &what) {
        for (const auto &h : held) {
            // A constant token: an empty name, its text, then its value.
            const std::vector<double> found = refuseDamagedValuesAfter(
                name, good, QByteArray(2, '\0') + h.Text + QByteArray(1, '\0'), unit, what, damaged);
            for (const double stored : found) EXPECT_EQ(stored, h.Value) << what << " " << h.Text;
            // pi stands in zp and in a8.
            EXPECT_EQ(found.size(), h.Value == 3.14159265358979323846 ? 2u : 1u) << what << " " << name.toStdString() << " " << h.Text;
        }
    });
    EXPECT_EQ(damaged, 4 * 2 * 5 * 2);
}

// A value computed through literals of more than one dimension, through literals written in a
// literal, or indexed by two indices, holds what its text computes; so does a text holding a
// product after a number without its sign ("cos(2pi/3)", as a file written by hand or by an
// older program holds it). In work saved in either mode with either unit, each such value
// damaged (one more, or no number) is refused by the document and by the operator file, read in
// either mode, while the work undamaged opens and answers what was computed.
TEST_F(NumberModesEndToEnd, ADamagedValueComputedThroughLiteralsOrAfterANumberIsRefusedInEveryModeAndUnit)
{
    const QStringList forms = {QStringLiteral("w2(x)=x+point_hist(table[[0;1];[1;2]];0)"),
                               QStringLiteral("w3(x)=x+table[[1;2];[3;4]][1;0]"),
                               QStringLiteral("w4(x)=x*som_vect(table[table[1;2];table[3;sqrt(2)]][1])"),
                               QStringLiteral("w5(x)=x+cos(2*pi/3)")};
    const QStringList probes = {QStringLiteral("w2(0.5)"), QStringLiteral("w3(0.5)"), QStringLiteral("w4(0.5)"),
                                QStringLiteral("w5(0.5)")};
    // The first point of [[0;1];[1;2]] at 0 is 1; row 1, element 0 of [[1;2];[3;4]] is 3; 0.5 times
    // the sum of row 1 of [[1;2];[3;sqrt 2]]; cos(2 pi/3) = -1/2.
    const QStringList answers = {QStringLiteral("1.5"), QStringLiteral("3.5"), QStringLiteral("2.20710678118655"),
                                 QStringLiteral("0")};
    const struct {
        const char *Text;
        double Value;
    } held[] = {{"point_hist(table[[0;1];[1;2]];0)", 1},
                {"table[[1;2];[3;4]][1;0]", 3},
                {"som_vect(table[table[1;2];table[3;sqrt(2)]][1])", 3 + std::sqrt(2.0)},
                {"cos(2pi/3)", -0.5}};
    int damaged = 0;
    forEachSavedFile(forms, [&](const QString &name, const QByteArray &saved, const QString &unit, const std::string &what) {
        // Every text of the work written without the product's sign.
        const QByteArray good = QByteArray(saved).replace("2*pi", "2pi");
        const bool document = name.endsWith(QLatin1String(".jdf"));
        const QString bad = QStringLiteral("bad") + name.mid(1);
        ASSERT_TRUE(writeModeFile(path(bad), good));
        for (const bool readReal : {false, true}) {
            const ModeRun r = document ? runModeDriver(folder.path(),
                                                       settings(readReal, unit) + QStringList{QStringLiteral("--open"), path(bad)},
                                                       probes)
                                       : runModeDriver(folder.path(), settings(readReal, unit),
                                                       QStringList{QStringLiteral("openfile_op(\"bad.jop\")")} + probes);
            const QStringList got = r.Results.mid(document ? 0 : 1);
            ASSERT_EQ(got.size(), answers.size()) << what << " " << name.toStdString() << r.Errors.toStdString();
            for (qsizetype k = 0; k < answers.size(); ++k)
                EXPECT_NEAR(got[k].toDouble(), answers[k].toDouble(), 1e-13)
                    << what << " " << name.toStdString() << " " << probes[k].toStdString();
        }
        for (const auto &h : held) {
            // A constant token: its name (the run's first call), its text, then its value.
            const std::vector<double> found = refuseDamagedValuesAfter(
                name, good, QByteArray(1, '\0') + h.Text + QByteArray(1, '\0'), unit, what, damaged);
            for (const double stored : found) EXPECT_NEAR(stored, h.Value, 1e-15) << what << " " << h.Text;
            EXPECT_EQ(found.size(), 1u) << what << " " << name.toStdString() << " " << h.Text;
        }
    });
    EXPECT_EQ(damaged, 4 * 2 * 4 * 2);
}

// A table file holds 999 levels of tables in tables, its reader refusing deeper ones; so do the
// stored constants of an operator file and of a document, which keep their tables in that form.
// Work whose constants nest 999 levels is saved and opens again equal; one level more and the
// save is refused, saying why, before anything is written (where the files were written, then
// refused, or read as an empty table).
TEST_F(NumberModesEndToEnd, AStoredTableNestedDeeperThanItsReaderTakesIsRefusedBeforeAnythingIsWritten)
{
    // A literal of 998 levels (its own bracket and 997 more); each table[...] around it one more.
    const QString chain = QStringLiteral("kt1=table") + QString(998, QLatin1Char('[')) + QStringLiteral("2.5")
                          + QString(998, QLatin1Char(']'));
    const QString reason = QStringLiteral("tableau de trop grande taille (plus de 999 niveaux imbriqués)");
    const struct {
        const char *Deepest;
        int Levels;
    } cases[] = {{"kt2", 999}, {"kt3", 1000}};
    for (const auto &c : cases) {
        const std::string what = std::to_string(c.Levels) + " levels";
        for (const QString &name : {QStringLiteral("d.jdf"), QStringLiteral("d.jop")}) QFile::remove(path(name));
        const QString deepest = QString::fromLatin1(c.Deepest);
        QStringList lines = {chain, QStringLiteral("kt2=table[kt1]")};
        if (c.Levels > 999) lines << QStringLiteral("kt3=table[kt2]");
        lines << QStringLiteral("writefile_op(\"d.jop\")") << deepest;
        const ModeRun saved =
            runModeDriver(folder.path(), QStringList{QStringLiteral("--save"), path(QStringLiteral("d.jdf"))}, lines);
        if (c.Levels == 999) {
            // What the constants hold opens again as it was computed.
            ASSERT_EQ(saved.ExitCode, 0) << what << saved.Errors.toStdString();
            const QString computed = saved.Results.value(3);
            ASSERT_TRUE(computed.startsWith(QStringLiteral("["))) << what;
            for (const bool document : {true, false}) {
                const ModeRun read = document ? runModeDriver(folder.path(),
                                                              {QStringLiteral("--open"), path(QStringLiteral("d.jdf"))},
                                                              {deepest, QStringLiteral("kt1")})
                                              : runModeDriver(folder.path(), {},
                                                              {QStringLiteral("openfile_op(\"d.jop\")"), deepest,
                                                               QStringLiteral("kt1")});
                const qsizetype first = document ? 0 : 1;
                EXPECT_EQ(read.Results.value(first), computed) << what << " document " << document;
                EXPECT_EQ(read.Results.value(first + 1), saved.Results.value(0)) << what << " document " << document;
            }
        } else {
            // The document is refused with the reason; neither file is made.
            EXPECT_EQ(saved.ExitCode, 1) << what;
            EXPECT_TRUE(saved.Errors.contains(reason)) << what << saved.Errors.toStdString();
            EXPECT_FALSE(QFile::exists(path(QStringLiteral("d.jdf")))) << what;
            EXPECT_FALSE(QFile::exists(path(QStringLiteral("d.jop")))) << what;
        }
    }
}

// A stored constant whose text is a built-in constant's name that ends in a digit (epsilon0,
// mu0, a0, in brackets too) holds its row's value, and an element of a table the analysis
// computed from a literal (an element it computed, an infinity) what the literal computes: in a
// document and an operator file the driver saved in either mode with either unit, each such
// value damaged is refused in either mode; undamaged, the document opens and answers.
TEST_F(NumberModesEndToEnd, ADamagedConstantOfADigitEndedNameOrComputedTableElementIsRefused)
{
    const QStringList forms = {QStringLiteral("kq=epsilon0"), QStringLiteral("kr=(mu0)"), QStringLiteral("ks=a0"),
                               QStringLiteral("g7(x)=polyval(table[1;sqrt(2);3];x)"),
                               QStringLiteral("gb(x)=x+som_vect(table[1;2;cosh(800)])")};
    const double rows[] = {8.8541878176204e-12, 1.25663706143592e-06, 5.291772083e-11};
    // A table token: its name's terminator (the name is empty), its text, then its nodes in
    // pre-order (a child count and a complex value each); the three leaves of a literal of three
    // elements after the root.
    const char *tables[] = {"(table[1;sqrt(2);3];", "table[1;2;cosh(800)])"};
    int damaged = 0;
    forEachSavedFile(forms, [&](const QString &name, const QByteArray &good, const QString &unit, const std::string &what) {
        std::vector<qsizetype> places;
        for (const double v : rows) {
            QByteArray pattern(16, '\0');
            std::memcpy(pattern.data(), &v, 8);
            const qsizetype at = good.indexOf(pattern);
            ASSERT_GE(at, 0) << what << " " << v;
            places.push_back(at);
        }
        for (const char *text : tables) {
            const QByteArray marker = QByteArray(1, '\0') + text + QByteArray(1, '\0');
            const qsizetype at = good.indexOf(marker);
            ASSERT_GE(at, 0) << what << " " << text;
            for (int leaf = 1; leaf <= 3; ++leaf) places.push_back(at + marker.size() + 20 * leaf + 4);
        }
        for (const qsizetype at : places) {
            double stored = 0;
            std::memcpy(&stored, good.constData() + at, 8);
            const double d = std::isfinite(stored) ? stored + 1 : 0.0;
            QByteArray b = good;
            std::memcpy(b.data() + at, &d, 8);
            ++damaged;
            expectRefused(name, b, unit, what + " " + name.toStdString() + " value " + std::to_string(stored) + " made " + std::to_string(d));
        }
        if (!name.endsWith(QLatin1String(".jdf"))) return;
        // Undamaged: 1 + sqrt(2)/2 + 3/4, and the constant's value, in the other mode too.
        for (const bool readReal : {false, true}) {
            const ModeRun r = runModeDriver(
                folder.path(), settings(readReal, unit) + QStringList{QStringLiteral("--open"), path(name)},
                {QStringLiteral("g7(0.5)"), QStringLiteral("kq*1")});
            ASSERT_EQ(r.ExitCode, 0) << what << r.Errors.toStdString();
            EXPECT_NEAR(r.Results.value(0).toDouble(), 2.45710678118654752, 1e-13) << what;
            EXPECT_EQ(r.Results.value(1), QStringLiteral("8.8541878176204E-12")) << what;
        }
    });
    EXPECT_EQ(damaged, 4 * 2 * 9);
}

// Work saved by a French user's program, whose numbers are written with the decimal comma
// ("qy=-2,5", "0,5*pi"), in either mode with either unit: it opens under either separator and
// in either mode, answers what was computed, and saves back to its bytes. Values whose texts
// compute without rounding are held to the last bit, however the separator the text was written
// with: a stored constant of a number with a sign and one of a product of a number and pi, an
// element of a literal taken by an index, pi through the indices of create_diagmat; the sum
// 1+i through a literal is held as the display shows it (an imaginary part of one unit of the
// last place more shows "1+1i"). Each damaged by one unit of the last place is refused under
// either separator.
TEST_F(NumberModesEndToEnd, WorkSavedUnderTheDecimalCommaHoldsItsExactValuesToTheLastBit)
{
    const QString comma = QStringLiteral("fr_FR.UTF-8"), point = QStringLiteral("C.UTF-8");
    const QStringList forms = {QStringLiteral("qy=-2.5"), QStringLiteral("qp=0.5*pi"),
                               QStringLiteral("t09(x)=polyval(table[[1;2];[3;sqrt(5)]][1];x)"),
                               QStringLiteral("v12(x)=x*create_diagmat(3;pi)[2;2]")};
    // 0; 3 + sqrt(5)/2 = 4.1180339887498948482 and pi/2 = 1.5707963267948966192 (mpmath) to the
    // 15 digits shown.
    const QStringList probes = {QStringLiteral("qy+2.5"), QStringLiteral("t09(0.5)"), QStringLiteral("v12(0.5)")};
    const QStringList answers = {QStringLiteral("0"), QStringLiteral("4.11803398874989"),
                                 QStringLiteral("1.5707963267949")};
    const double pi = 3.141592653589793115997963468544185161590576171875;
    int damaged = 0;
    for (const bool savedReal : {false, true}) {
        for (const QString &unit : {QStringLiteral("i"), QStringLiteral("j")}) {
            const std::string what = std::string(savedReal ? "real" : "complex") + " unit " + unit.toStdString();
            QStringList lines = forms;
            if (!savedReal) lines << QStringLiteral("uc(x)=x+som_vect(table[1;%1])").arg(unit);
            const ModeRun saved = runModeDriver(
                folder.path(), settings(savedReal, unit) + QStringList{QStringLiteral("--save"), path(QStringLiteral("d.jdf"))},
                lines + QStringList{QStringLiteral("writefile_op(\"d.jop\")")}, comma);
            ASSERT_EQ(saved.ExitCode, 0) << what << saved.Errors.toStdString();
            // The texts as the analysis wrote them.
            ASSERT_EQ(saved.Results.value(0), QStringLiteral("-2,5")) << what;
            for (const QString &name : {QStringLiteral("d.jdf"), QStringLiteral("d.jop")}) {
                const QByteArray good = readModeFile(path(name));
                ASSERT_TRUE(good.contains(QByteArray("\0-2,5\0", 6)) && good.contains(QByteArray("\0" "0,5*pi\0", 8)))
                    << what << " " << name.toStdString();
                const bool document = name.endsWith(QLatin1String(".jdf"));
                // Undamaged, under either separator and in either mode: the answers, and the
                // bytes again.
                for (const QString &locale : {comma, point})
                    for (const bool readReal : {false, true}) {
                        const std::string where = what + " " + name.toStdString() + " read under "
                                                  + locale.toStdString() + " in real mode " + std::to_string(readReal);
                        const ModeRun r =
                            document ? runModeDriver(folder.path(),
                                                     settings(readReal, unit) + QStringList{QStringLiteral("--open"), path(name)},
                                                     probes, locale)
                                     : runModeDriver(folder.path(), settings(readReal, unit),
                                                     QStringList{QStringLiteral("openfile_op(\"d.jop\")")} + probes
                                                         + QStringList{QStringLiteral("writefile_op(\"again.jop\")")},
                                                     locale);
                        ASSERT_EQ(r.ExitCode, 0) << where << r.Errors.toStdString();
                        // The document saved again with no line typed in between.
                        if (document) {
                            ASSERT_EQ(runModeDriver(folder.path(),
                                                    settings(readReal, unit)
                                                        + QStringList{QStringLiteral("--open"), path(name), QStringLiteral("--save"),
                                                                      path(QStringLiteral("again.jdf"))},
                                                    {}, locale)
                                          .ExitCode,
                                      0)
                                << where;
                        }
                        const QStringList got = r.Results.mid(document ? 0 : 1, probes.size());
                        for (qsizetype k = 0; k < probes.size(); ++k)
                            EXPECT_EQ(got.value(k), locale == comma ? QString(answers[k]).replace(u'.', u',') : answers[k])
                                << where << " " << probes[k].toStdString();
                        EXPECT_EQ(readModeFile(path(document ? QStringLiteral("again.jdf") : QStringLiteral("again.jop"))),
                                  good)
                            << where;
                    }
                // The places held, each one unit of the last place more: the stored constants by
                // their values after their one token's text "0", the tokens after their texts
                // (t09's first leaf, the 3).
                std::vector<std::pair<qsizetype, std::string>> places;
                for (const double v : {-2.5, pi / 2}) {
                    QByteArray pattern("\0" "0", 3);
                    pattern.append(reinterpret_cast<const char *>(&v), 8);
                    const qsizetype at = good.indexOf(pattern);
                    ASSERT_GE(at, 0) << what << " " << v;
                    ASSERT_EQ(good.indexOf(pattern, at + 1), -1) << what << " " << v;
                    places.push_back({at + 3, "stored " + std::to_string(v)});
                }
                const auto after = [&](const char *text) {
                    const QByteArray marker = QByteArray(1, '\0') + text + QByteArray(1, '\0');
                    const qsizetype at = good.indexOf(marker);
                    EXPECT_GE(at, 0) << what << " " << text;
                    return at < 0 ? at : at + marker.size();
                };
                const qsizetype t09 = after("(table[[1;2];[3;sqrt(5)]][1];");
                places.push_back({t09 + 20 + 4, "t09's 3"});
                places.push_back({after("create_diagmat(3;pi)[2;2]"), "v12's pi"});
                if (!savedReal)
                    places.push_back({after(QStringLiteral("som_vect(table[1;%1])").arg(unit).toLatin1().constData()) + 8,
                                      "uc's imaginary 1"});
                const std::vector<double> held = {-2.5, pi / 2, 3, pi, 1};
                for (size_t k = 0; k < places.size(); ++k) {
                    const auto &[at, text] = places[k];
                    ASSERT_GT(at, 0) << what << " " << text;
                    double stored = 0;
                    std::memcpy(&stored, good.constData() + at, 8);
                    EXPECT_EQ(stored, held[k]) << what << " " << text;
                    const double d = std::nextafter(stored, std::numeric_limits<double>::infinity());
                    QByteArray b = good;
                    std::memcpy(b.data() + at, &d, 8);
                    const QString bad = QStringLiteral("bad") + name.mid(1);
                    ASSERT_TRUE(writeModeFile(path(bad), b));
                    ++damaged;
                    // Under the separator it was written with in the mode it was saved in, and
                    // under the other in the other mode.
                    for (const auto &[locale, readReal] : {std::pair{comma, savedReal}, std::pair{point, !savedReal}}) {
                        const std::string where = what + " " + name.toStdString() + " " + text + " made "
                                                  + QString::number(d, 'g', 17).toStdString() + " read under "
                                                  + locale.toStdString();
                        if (document) {
                            const ModeRun r = runModeDriver(folder.path(),
                                                            settings(readReal, unit) + QStringList{QStringLiteral("--open"), path(bad)},
                                                            {QStringLiteral("1")}, locale);
                            EXPECT_EQ(r.ExitCode, 1) << where;
                            EXPECT_TRUE(r.Errors.contains(QStringLiteral("Ouverture impossible!"))) << where;
                        } else {
                            const ModeRun r = runModeDriver(folder.path(), settings(readReal, unit),
                                                            {QStringLiteral("openfile_op(\"bad.jop\")")}, locale);
                            EXPECT_EQ(r.Results.value(0), QStringLiteral("échec de chargement")) << where;
                        }
                    }
                }
            }
        }
    }
    // 4 places (5 in complex mode), 2 files, 4 settings.
    EXPECT_EQ(damaged, (5 + 5 + 4 + 4) * 2);
}
