// The tables of the drawn functions' values: the text export with its options, preview and
// file, and the viewer with its pages and copies.
#include "graph2dfixture.h"
#include "../documents/tabletextcheck.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QSet>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <cmath>
#include <limits>

#include "common/text/numberformat.h"
#include "controls/widgets/modalform.h"
#include "controls/pictures/screenanimations.h"
#include "documents/tableexport.h"
#include "documents/tablefiles.h"
#include "graph2d/window/companions2d.h"
#include "graph2d/tables/valuetables2d.h"

using namespace jorvane;

namespace {

class ValueTablesTest : public Graph2DWindowFixture {
protected:
    void SetUp() override
    {
        // Installed before the window is made, as at start-up: its items come alive.
        InstallValueTables2D();
        Graph2DWindowFixture::SetUp();
        // A save animation would hold back the next test's entries while it runs.
        SetAnimationsClosing(true);
        tableExportState().reset();
        ASSERT_TRUE(folder.isValid());
        SetTabSaveNameAsker([this](const QString &title, const QString &filter, const QString &,
                                   const QString &proposed, const QString &) {
            askedTitle = title;
            askedFilter = filter;
            askedProposed = proposed;
            return answer;
        });
    }
    void TearDown() override
    {
        setModalFormRunner({});
        SetTabSaveNameAsker({});
        SetTabExportFactory({});
        SetTabViewerFactory({});
        functionTableWriters() = TFunctionTableWriters();
        tableExportState().reset();
        SetAnimationsClosing(false);
        Graph2DWindowFixture::TearDown();
    }
    // A dialog over the window with its options, shown (without its loop).
    std::unique_ptr<TFSaveTab> dialog(const TTabSaveOptions &o, int index = -1)
    {
        auto d = std::make_unique<TFSaveTab>(*window);
        d->SetOptions(o);
        d->SetTabSaveIndex(index);
        d->FormShow();
        return d;
    }
    QByteArray read(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }
    int storedSamples(int function)
    {
        int n = 0;
        if (size_t(function) >= window->Core.Plot.Mem.size())
            return -1;
        for (int32_t k : window->Core.Plot.Mem[size_t(function)].ValueIndex)
            n += k >= 1 ? 1 : 0;
        return n;
    }
    QTemporaryDir folder;
    QString answer, askedTitle, askedFilter, askedProposed;
};

// Splits a data line into its numbers (fields end with a blank).
std::vector<double> numbers(const QString &line)
{
    std::vector<double> out;
    for (const QString &field : line.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        double v = 0;
        EXPECT_TRUE(ParseReal(field, v, QLatin1Char('.'))) << field.toStdString();
        out.push_back(v);
    }
    return out;
}

// A cache of `values` samples y = 2k + 1 at x = k, with a position without value between
// the first two.
TSampleSet samples(int values)
{
    TSampleSet m;
    m.ValueIndex.push_back(0);
    for (int k = 0; k < values; ++k) {
        m.ValueIndex.push_back(k + 1);
        m.X.push_back(k);
        TComplexData v;
        v.Real = 2 * k + 1;
        m.Values.push_back(v);
        if (k == 0)
            m.ValueIndex.push_back(0);
    }
    return m;
}

} // namespace

TEST_F(ValueTablesTest, MenuExportWritesEveryStoredSampleWithTheDefaults)
{
    type(window, QStringLiteral("x^2"));
    ASSERT_EQ(window->FunctionList().FunctionCount(), 1);
    ASSERT_TRUE(window->TBItemSaveTab->isEnabled());
    answer = folder.filePath(QStringLiteral("carre.txt"));
    setModalFormRunner([](TModalForm &form) {
        auto &d = static_cast<TFSaveTab &>(form);
        d.FormShow();
        EXPECT_TRUE(d.ButtonEnregistrer->isEnabled());
        d.ButtonEnregistrer->trigger();
        return int(mrCancel);
    });
    window->TBItemSaveTab->trigger();
    EXPECT_EQ(askedTitle, QStringLiteral("Enregistrement de fonctions sous forme tabulée..."));
    EXPECT_EQ(askedFilter, QStringLiteral("Fichier texte (*.txt)|*.txt"));
    EXPECT_EQ(askedProposed, QStringLiteral("Fonction.txt"));

    const QString text = QString::fromUtf8(read(answer));
    ASSERT_TRUE(text.endsWith(QStringLiteral("\r\n\r\n")));
    QStringList lines = text.split(QStringLiteral("\r\n"));
    lines.removeLast(); // after the last line end
    ASSERT_EQ(lines.last(), QString());
    lines.removeLast(); // the block's empty line
    EXPECT_EQ(lines.front(), QStringLiteral("-1.00000000000000E+001 1.00000000000000E+002 "));
    EXPECT_EQ(lines.size(), storedSamples(0));
    EXPECT_GT(lines.size(), 600);
    // Every line is x and x², ascending, from the left bound to the right one.
    double previous = -1e300;
    for (const QString &line : lines) {
        const std::vector<double> v = numbers(line);
        ASSERT_EQ(v.size(), 2u) << line.toStdString();
        EXPECT_NEAR(v[1], v[0] * v[0], 1e-13 * std::max(1.0, v[1]));
        EXPECT_GT(v[0], previous);
        previous = v[0];
    }
    EXPECT_NEAR(previous, 10.0, 0.05);
    EXPECT_EQ(tableExportState().LastExportFileName, answer);

    // The next export proposes the last name with the text extension.
    tableExportState().LastExportFileName = folder.filePath(QStringLiteral("table.jtb"));
    answer.clear();
    window->TBItemSaveTab->trigger();
    EXPECT_EQ(askedProposed, folder.filePath(QStringLiteral("table.txt")));
}

TEST_F(ValueTablesTest, LayoutsHeadersAndRealValues)
{
    type(window, QStringLiteral("x^2"));
    const int count = storedSamples(0);
    TTabSaveOptions o;
    o.BTabSaveName = o.BTabSaveNumber = o.BTabSaveDescription = true;

    // Own layout: no header line although asked, the boxes unticked and disabled; a real
    // value is one field.
    {
        auto d = dialog(o);
        for (QCheckBox *b : {d->CheckBoxName, d->CheckBoxNumber, d->CheckBoxDescription}) {
            EXPECT_FALSE(b->isChecked());
            EXPECT_FALSE(b->isEnabled());
        }
        const QStringList lines = d->PreviewText().split(QLatin1Char('\n'));
        ASSERT_EQ(lines.size(), 4);
        EXPECT_EQ(lines[0], QStringLiteral("-1.00000000000000E+001 1.00000000000000E+002 "));
        EXPECT_EQ(lines[3], QStringLiteral("..."));
        // The options themselves are kept.
        EXPECT_TRUE(d->Options().BTabSaveName);
    }
    // General layout: text, full count, description, then x, Re and a zero Im.
    {
        o.BTabSaveJFormat = false;
        auto d = dialog(o);
        for (QCheckBox *b : {d->CheckBoxName, d->CheckBoxNumber, d->CheckBoxDescription}) {
            EXPECT_TRUE(b->isChecked());
            EXPECT_TRUE(b->isEnabled());
        }
        const QStringList lines = d->PreviewText().split(QLatin1Char('\n'));
        ASSERT_EQ(lines.size(), 7);
        EXPECT_EQ(lines[0], QStringLiteral("x^2"));
        EXPECT_EQ(lines[1], QString::number(count));
        EXPECT_EQ(lines[2], QStringLiteral("x, Re(F(x)) , Im(F(x)) "));
        EXPECT_EQ(lines[3], QStringLiteral("-1.00000000000000E+001 1.00000000000000E+002 "
                                           "0.00000000000000E+000 "));
        EXPECT_EQ(lines[6], QStringLiteral("..."));
    }
}

TEST_F(ValueTablesTest, DescriptionLinesOfEveryColumnChoice)
{
    const struct {
        bool param, a, b, c;
        const char *line;
    } cases[] = {
        {false, true, true, false, "x, Re(F(x)) , Im(F(x)) "},
        {false, false, true, false, "Re(F(x)) , Im(F(x)) "},
        {true, true, true, true, "Re(t), Im(t) , Re(Fx(t)) , Re(Fy(t)) "},
        {true, false, false, true, "Re(Fy(t)) "},
        {true, true, true, false, "Re(t), Im(t) , Re(Fx(t)) "},
    };
    for (const auto &c : cases) {
        TTabSaveOptions o;
        o.BTabSaveJFormat = false;
        o.BTabSaveDescription = true;
        o.BTabSaveX = o.BtabSaveReT = c.a;
        o.BtabSaveRe = o.BtabSaveReFx = c.b;
        o.BtabSaveReFy = c.c;
        TTabFunction f;
        f.Param = c.param;
        QString out;
        AppendTabSaveBlock(out, o, f, -1, u"\n");
        EXPECT_EQ(out, QLatin1String(c.line) + QStringLiteral("\n\n"));
    }
}

TEST_F(ValueTablesTest, PreviewShowsThreeLinesAndTheFullCount)
{
    TTabSaveOptions o;
    o.BTabSaveJFormat = false;
    o.BTabSaveNumber = true;
    o.BtabSaveRe = true;
    o.BTabSaveX = true;
    o.BTabSaveScientifique = false;
    o.BTabSaveGeneral = true;
    o.TabSaveTaille = 1;
    const struct {
        int values;
        const char *preview;
    } cases[] = {
        {0, "0\n\n"},
        {2, "2\n0 1 0 \n1 3 0 \n\n"},
        {3, "3\n0 1 0 \n1 3 0 \n2 5 0 \n\n"},
        {4, "4\n0 1 0 \n1 3 0 \n2 5 0 \n...\n\n"},
        {50, "50\n0 1 0 \n1 3 0 \n2 5 0 \n...\n\n"},
    };
    for (const auto &c : cases) {
        const TSampleSet m = samples(c.values);
        TTabFunction f;
        f.Samples = &m;
        QString out;
        AppendTabSaveBlock(out, o, f, 3, u"\n");
        EXPECT_EQ(out, QLatin1String(c.preview)) << c.values;
        // The file has every line.
        out.clear();
        AppendTabSaveBlock(out, o, f, -1, u"\r\n");
        EXPECT_EQ(out.count(QStringLiteral("\r\n")), c.values + 2);
    }
}

TEST_F(ValueTablesTest, NumberTypesWidthAndPrecision)
{
    TSampleSet m;
    m.ValueIndex = {1};
    m.X = {1234.5678};
    TComplexData v;
    v.Real = -12.3456;
    v.Imaginary = 2.5;
    evalState().BNumberModeReal = false;
    m.Values = {v};
    TTabFunction f;
    f.Samples = &m;
    const struct {
        bool g, fx, e;
        int width, precision;
        const char *line;
    } cases[] = {
        {true, false, false, 10, 6, "1234.57    -12.3456+2.5i        \n\n"},
        {false, true, false, 9, 2, "1234.57   -12.35+2.50i      \n\n"},
        {false, false, true, 2, 4, "1.235E+003 -1.235E+001+2.500E+000i \n\n"},
        // No number type: every number is empty, the blanks stay.
        {false, false, false, 21, 15, "  \n\n"},
    };
    for (const auto &c : cases) {
        TTabSaveOptions o;
        o.BTabSaveGeneral = c.g;
        o.BTabSaveFixe = c.fx;
        o.BTabSaveScientifique = c.e;
        o.TabSaveTaille = c.width;
        o.TabSavePrecision = c.precision;
        QString out;
        AppendTabSaveBlock(out, o, f, -1, u"\n");
        EXPECT_EQ(out, QLatin1String(c.line));
    }
}

TEST_F(ValueTablesTest, ColumnBoxesKeepSomethingToWrite)
{
    type(window, QStringLiteral("x^2"));
    window->cmdModeSuperpo_OnClick();
    type(window, QStringLiteral("param(cos(t);sin(t);0;6;40;t)"));
    ASSERT_EQ(window->FunctionList().FunctionCount(), 2);
    TTabSaveOptions o;
    o.BTabSaveJFormat = false;
    auto d = dialog(o);
    ASSERT_TRUE(d->Checked(0) && d->Checked(1));

    // Unticking F(x) ticks F(x) and x again.
    d->CheckBoxX->click();
    EXPECT_FALSE(d->Options().BTabSaveX);
    d->CheckBoxRe->click();
    EXPECT_TRUE(d->Options().BtabSaveRe);
    EXPECT_TRUE(d->Options().BTabSaveX);
    EXPECT_TRUE(d->CheckBoxRe->isChecked() && d->CheckBoxX->isChecked());

    // Unticking Fx(t) then Fy(t) ticks t and Fx(t) again.
    d->CheckBoxReT->click();
    d->CheckBoxReFx->click();
    EXPECT_FALSE(d->Options().BtabSaveReT);
    EXPECT_FALSE(d->Options().BtabSaveReFx);
    d->CheckBoxReFy->click();
    EXPECT_TRUE(d->Options().BtabSaveReT);
    EXPECT_TRUE(d->Options().BtabSaveReFx);
    EXPECT_FALSE(d->Options().BtabSaveReFy);

    // Boxes of a nature no checked function has are off and disabled, their options kept.
    d->SetChecked(1, false);
    EXPECT_FALSE(d->CheckBoxReT->isEnabled());
    EXPECT_FALSE(d->CheckBoxReT->isChecked());
    EXPECT_TRUE(d->Options().BtabSaveReT);
    EXPECT_TRUE(d->CheckBoxX->isEnabled());
    d->SetChecked(0, false);
    EXPECT_FALSE(d->ButtonEnregistrer->isEnabled());
    EXPECT_TRUE(d->PreviewText().isEmpty());
    d->SetChecked(1, true);
    EXPECT_TRUE(d->ButtonEnregistrer->isEnabled());

    // One number type at a time.
    d->RadioButtonFixe->click();
    EXPECT_TRUE(d->Options().BTabSaveFixe);
    EXPECT_FALSE(d->Options().BTabSaveScientifique);
    EXPECT_FALSE(d->Options().BTabSaveGeneral);
    EXPECT_FALSE(d->RadioButtonScientifique->isChecked());

    // A width or precision text that is no integer keeps the previous value.
    d->ComboBoxTaille->setEditText(QStringLiteral("12"));
    EXPECT_EQ(d->Options().TabSaveTaille, 12);
    d->ComboBoxTaille->setEditText(QStringLiteral("1a"));
    EXPECT_EQ(d->Options().TabSaveTaille, 12);
    d->ComboBoxPrecision->setEditText(QStringLiteral("4"));
    EXPECT_EQ(d->Options().TabSavePrecision, 4);
    d->ComboBoxPrecision->setEditText(QString());
    EXPECT_EQ(d->Options().TabSavePrecision, 4);
}

TEST_F(ValueTablesTest, InitialChecksAndTheOwnLayoutKeepOneFunction)
{
    window->cmdModeSuperpo_OnClick();
    for (const char *f : {"x", "2*x", "3*x"})
        type(window, QLatin1String(f));
    ASSERT_EQ(window->FunctionList().FunctionCount(), 3);
    const auto checks = [](TFSaveTab &d) {
        QString s;
        for (int i = 0; i < 3; ++i)
            s += d.Checked(i) ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    };
    const struct {
        bool own;
        int index;
        const char *checks;
    } cases[] = {{true, -1, "001"}, {true, 1, "010"}, {false, -1, "111"}, {false, 0, "100"}};
    for (const auto &c : cases) {
        TTabSaveOptions o;
        o.BTabSaveJFormat = c.own;
        auto d = dialog(o, c.index);
        EXPECT_EQ(checks(*d), QLatin1String(c.checks));
    }
    TTabSaveOptions o;
    o.BTabSaveJFormat = false;
    auto d = dialog(o);
    d->resize(900, 600);
    d->show();
    EXPECT_EQ(d->CheckListBox1->item(1)->text(), QStringLiteral("n°2 [ 2*x ]"));
    d->SetChecked(1, false);
    d->SetChecked(1, true);
    d->RadioButtonJFormat->click();
    EXPECT_TRUE(d->Options().BTabSaveJFormat);
    EXPECT_EQ(checks(*d), QStringLiteral("001"));
    // A later index redoes the checks.
    d->SetTabSaveIndex(0);
    EXPECT_EQ(checks(*d), QStringLiteral("100"));
}

TEST_F(ValueTablesTest, SeveralFunctionsInTheOwnLayoutAskFirst)
{
    window->cmdModeSuperpo_OnClick();
    type(window, QStringLiteral("x"));
    type(window, QStringLiteral("2*x"));
    TTabSaveOptions o;
    auto d = dialog(o);
    d->SetChecked(0, true);
    answer = folder.filePath(QStringLiteral("deux.txt"));
    dialogs.Answer = mrNo;
    d->ButtonEnregistrerClick();
    EXPECT_EQ(dialogs.LastCaption, QStringLiteral("Attention!"));
    EXPECT_TRUE(dialogs.LastText.endsWith(QStringLiteral("\r\rEtes-vous sûr de vouloir continuer?")));
    EXPECT_FALSE(QFile::exists(answer));
    dialogs.Answer = mrYes;
    d->ButtonEnregistrerClick();
    const QString text = QString::fromUtf8(read(answer));
    // Two blocks, each ending with its empty line.
    EXPECT_EQ(text.count(QStringLiteral("\r\n\r\n")), 2);
    EXPECT_EQ(text.count(QStringLiteral("\r\n")), storedSamples(0) + storedSamples(1) + 2);
}

TEST_F(ValueTablesTest, AFailedWriteSaysSoAndLeavesTheTargetAsItWas)
{
    type(window, QStringLiteral("x^2"));
    const QString target = folder.filePath(QStringLiteral("garde.txt"));
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("ancien");
    }
    // The folder of the target cannot take the temporary file: a file stands in its place.
    const QString blocked = folder.filePath(QStringLiteral("fichier"));
    {
        QFile f(blocked);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    TTabSaveOptions o;
    auto d = dialog(o);
    const int before = dialogs.MessageCount;
    EXPECT_FALSE(d->SaveTab(blocked + QStringLiteral("/sous.txt")));
    EXPECT_EQ(dialogs.MessageCount, before + 1);
    EXPECT_EQ(dialogs.LastCaption, QStringLiteral("Enregistrement impossible!"));
    EXPECT_TRUE(dialogs.LastText.contains(QStringLiteral("ne peut être ouvert pour l'écriture.")));
    EXPECT_TRUE(tableExportState().LastExportFileName.isEmpty());
    // A directory as target: refused, and the directory is untouched.
    EXPECT_FALSE(d->SaveTab(folder.path()));
    EXPECT_TRUE(QFileInfo(folder.path()).isDir());
    EXPECT_EQ(read(target), QByteArray("ancien"));
    EXPECT_TRUE(d->SaveTab(target));
    EXPECT_NE(read(target), QByteArray("ancien"));
}

// Every layout of the text export and every number type give a file that openfile_tab reads
// back, each value the one the file writes (complex values, infinities and no-numbers among
// them), or the export says before writing that it will not be read back (the function's text
// and the column description of the general layout are no table) and writes it only when the
// user still wants it.
TEST_F(ValueTablesTest, EveryLayoutOfTheExportOpensAgainOrSaysItWillNot)
{
    window->cmdModeSuperpo_OnClick();
    type(window, QStringLiteral("sqrt(x)"));
    type(window, QStringLiteral("param(cos(t);sin(t)+i;0;6;40;t)"));
    ASSERT_EQ(window->FunctionList().FunctionCount(), 2);
    // Values no number, written as the formats write them, in the first function's cache.
    std::vector<TComplexData> &values = window->Core.Plot.Mem[0].Values;
    ASSERT_GT(values.size(), 4u);
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    values[0] = TComplexData(inf, 0);
    values[1] = TComplexData(-inf, 2);
    values[2] = TComplexData(1, nan);
    values[3] = TComplexData(nan, nan);
    CheckEveryExportLayout(
        [&](const TTabSaveFormat &format, const QString &path) {
            TTabSaveOptions o;
            static_cast<TTabSaveFormat &>(o) = format;
            // The own layout writes one function: the first, with the values no number.
            return dialog(o, o.BTabSaveJFormat ? 0 : -1)->SaveTab(path);
        },
        folder.path(), dialogs);
}

TEST_F(ValueTablesTest, ParametricCurveRunsFromTheFirstParameterToTheLast)
{
    window->cmdModeSuperpo_OnClick();
    type(window, QStringLiteral("param(cos(t);sin(t);0;6;40;t)"));
    ASSERT_EQ(window->FunctionList().FunctionCount(), 1);
    TTabSaveOptions o;
    o.BTabSaveJFormat = false;
    o.BTabSaveNumber = true;
    QString out;
    AppendTabSaveBlock(out, o, TabFunctionsOf(*window)[0], -1, u"\n");
    QStringList lines = out.split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 4);
    const int count = lines[0].toInt();
    EXPECT_EQ(count, 40);
    lines = lines.mid(1, count);
    ASSERT_EQ(lines.size(), 40);
    for (int k = 0; k < lines.size(); ++k) {
        const std::vector<double> v = numbers(lines[k]);
        ASSERT_EQ(v.size(), 4u) << lines[k].toStdString();
        const double t = 6.0 * k / 39.0;
        EXPECT_NEAR(v[0], t, 1e-13);
        EXPECT_EQ(v[1], 0.0);
        EXPECT_NEAR(v[2], std::cos(t), 1e-13);
        EXPECT_NEAR(v[3], std::sin(t), 1e-13);
    }
    EXPECT_EQ(numbers(lines.front())[0], 0.0);
    EXPECT_EQ(numbers(lines.back())[0], 6.0);

    // The samples handed to the table-file and Excel writers: one row per sample, t from t0
    // to t1 as well.
    const QStringList rows = ExportText2D(ExportSamplesOf(*window, 0)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(rows.size(), 40);
    for (int k : {0, 13, 39}) {
        const QStringList fields = rows[k].split(QLatin1Char('\t'));
        ASSERT_EQ(fields.size(), 3);
        double t = -1, fx = -1;
        ASSERT_TRUE(ParseReal(fields[0].trimmed(), t, QLatin1Char('.')));
        ASSERT_TRUE(ParseReal(fields[1].trimmed(), fx, QLatin1Char('.')));
        EXPECT_NEAR(t, 6.0 * k / 39.0, 1e-8);
        EXPECT_NEAR(fx, std::cos(t), 1e-8);
    }

    // A curve asked with a single point still runs from t0 to t1.
    type(window, QStringLiteral("param(cos(t);sin(t);0;6;1;t)"));
    ASSERT_EQ(window->FunctionList().FunctionCount(), 2);
    out.clear();
    AppendTabSaveBlock(out, o, TabFunctionsOf(*window)[1], -1, u"\n");
    lines = out.split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 5);
    const int n = lines[0].toInt();
    ASSERT_EQ(lines.size(), n + 3);
    EXPECT_EQ(numbers(lines[1])[0], 0.0);
    EXPECT_EQ(numbers(lines[n])[0], 6.0);
    EXPECT_NEAR(numbers(lines[n])[3], std::sin(6.0), 1e-13);
}

// A parameter domain whose step is not exact in binary, -1 .. 1.3 in 23 steps: its node 10 is
// 0 exactly (a step added ten times put it at -1.1E-16), in the table's t column and where the
// curve x(t) = t was sampled; no other node lies within rounding of 0; the last is 1.3.
TEST_F(ValueTablesTest, AParameterNodeOnAnAxisIsOnIt)
{
    window->cmdModeSuperpo_OnClick();
    type(window, QStringLiteral("param(t;t;-1;1.3;24;t)"));
    ASSERT_EQ(window->FunctionList().FunctionCount(), 1);
    TTabSaveOptions o;
    o.BTabSaveJFormat = false;
    o.BTabSaveNumber = true;
    QString out;
    AppendTabSaveBlock(out, o, TabFunctionsOf(*window)[0], -1, u"\n");
    QStringList lines = out.split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 4);
    ASSERT_EQ(lines[0].toInt(), 24);
    lines = lines.mid(1, 24);
    for (int k = 0; k < lines.size(); ++k) {
        const std::vector<double> v = numbers(lines[k]);
        ASSERT_EQ(v.size(), 4u) << lines[k].toStdString();
        EXPECT_NEAR(v[0], -1.0 + 2.3 * k / 23, 1e-15) << k;
        EXPECT_EQ(v[2], v[0]) << k; // sampled where it is printed
        EXPECT_FALSE(v[0] != 0.0 && std::fabs(v[0]) < 1e-9) << k << ": " << lines[k].toStdString();
    }
    EXPECT_EQ(numbers(lines[10])[0], 0.0);
    EXPECT_EQ(numbers(lines[23])[0], 1.3);
    const QStringList rows = ExportText2D(ExportSamplesOf(*window, 0)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(rows.size(), 24);
    EXPECT_EQ(rows[10].split(QLatin1Char('\t')).value(0).trimmed(), QStringLiteral("0"));
}

TEST_F(ValueTablesTest, TheExportDialogCarriesTheProgramIcon)
{
    TTabSaveOptions o;
    auto d = dialog(o);
    const QIcon icon = d->windowIcon();
    ASSERT_FALSE(icon.isNull());
    const QImage small = icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(small.size(), QSize(16, 16));
    QSet<QRgb> colours;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (qAlpha(small.pixel(x, y)) > 0)
                colours.insert(small.pixel(x, y));
    EXPECT_GE(colours.size(), 3);
    // The very picture built into the program.
    const QImage built(QStringLiteral(":/jorvane/jorvane.png"));
    ASSERT_FALSE(built.isNull());
    EXPECT_EQ(icon.pixmap(built.size()).toImage().convertToFormat(QImage::Format_ARGB32),
              built.convertToFormat(QImage::Format_ARGB32));
}

TEST_F(ValueTablesTest, WithoutFunctionsNothingCanBeSaved)
{
    TTabSaveOptions o;
    auto d = dialog(o);
    EXPECT_EQ(d->CheckListBox1->count(), 0);
    EXPECT_FALSE(d->ButtonEnregistrer->isEnabled());
    // Nothing to list: the commands are off; the viewer itself (left open when the last
    // function goes) shows nothing to copy or save.
    for (QAction *a : {window->TBItemViewTab, window->TBItemViewTabToolBar, window->TBItemSaveTab})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    window->TBItemViewTabClick();
    auto *viewer = dynamic_cast<TFViewTab *>(window->ViewTab.get());
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->PageControl1->count(), 0);
    EXPECT_FALSE(viewer->TBSubmenuItemSave->menuAction()->isEnabled());
    viewer->ListViewPopup();
    EXPECT_FALSE(viewer->TBItemCopy->menuAction()->isEnabled());
    EXPECT_TRUE(viewer->CopyText(viewer->TBItemCopyLine).isEmpty());
}

TEST_F(ValueTablesTest, ViewerPagesColumnsAndCopies)
{
    window->cmdModeSuperpo_OnClick();
    type(window, QStringLiteral("x^2"));
    type(window, QStringLiteral("param(cos(t);sin(t);0;6;40;t)"));
    window->TBItemViewTab->trigger();
    auto *viewer = dynamic_cast<TFViewTab *>(window->ViewTab.get());
    ASSERT_NE(viewer, nullptr);
    ASSERT_TRUE(viewer->isVisible());
    ASSERT_EQ(viewer->PageCount(), 2);
    EXPECT_EQ(viewer->PageControl1->currentIndex(), 1); // the last page
    EXPECT_TRUE(viewer->TBSubmenuItemSave->menuAction()->isEnabled());
    QTreeWidget *param = viewer->List(1);
    ASSERT_EQ(param->columnCount(), 3);
    EXPECT_EQ(param->headerItem()->text(0), QStringLiteral("t"));
    EXPECT_EQ(param->headerItem()->text(1), QStringLiteral("Fx(t)"));
    EXPECT_EQ(param->headerItem()->text(2), QStringLiteral("Fy(t)"));
    ASSERT_EQ(param->topLevelItemCount(), 40);
    EXPECT_EQ(param->topLevelItem(39)->text(0), QStringLiteral("6.00000000000000E+000"));
    EXPECT_EQ(param->topLevelItem(0)->text(1), QStringLiteral("1.00000000000000E+000"));
    // The other page is filled when it becomes active.
    QTreeWidget *cart = viewer->List(0);
    EXPECT_EQ(cart->topLevelItemCount(), 0);
    viewer->PageControl1->setCurrentIndex(0);
    ASSERT_EQ(cart->columnCount(), 2);
    EXPECT_EQ(cart->headerItem()->text(0), QStringLiteral("x"));
    EXPECT_EQ(cart->headerItem()->text(1), QStringLiteral("F(x)"));
    EXPECT_EQ(cart->topLevelItemCount(), storedSamples(0));
    EXPECT_EQ(cart->topLevelItem(0)->text(0), QStringLiteral("-1.00000000000000E+001"));
    EXPECT_EQ(cart->topLevelItem(0)->text(1), QStringLiteral("1.00000000000000E+002"));

    // Copies: one row ends without a break; several rows are joined by CR LF, none after the
    // list's last row.
    const int last = cart->topLevelItemCount() - 1;
    cart->topLevelItem(0)->setSelected(true);
    viewer->ListViewPopup();
    EXPECT_TRUE(viewer->TBItemCopy->menuAction()->isEnabled());
    EXPECT_EQ(viewer->TBItemCopyLine->text(), QStringLiteral("ligne"));
    EXPECT_TRUE(viewer->TBItemSelectAll->isEnabled());
    viewer->TBItemCopyLine->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(),
              QStringLiteral("-1.00000000000000E+001 1.00000000000000E+002"));
    cart->topLevelItem(last)->setSelected(true);
    viewer->ListViewPopup();
    EXPECT_EQ(viewer->TBItemCopyX->text(), QStringLiteral("abscisses x"));
    viewer->TBItemCopyX->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(),
              QStringLiteral("-1.00000000000000E+001 \r\n") + cart->topLevelItem(last)->text(0) + QLatin1Char(' '));
    viewer->TBItemCopyRe->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(),
              QStringLiteral("1.00000000000000E+002\r\n") + cart->topLevelItem(last)->text(1));
    emit viewer->TBItemCopy->aboutToShow();
    EXPECT_TRUE(viewer->TBItemCopyX->isVisible());
    EXPECT_FALSE(viewer->TBItemCopyParamLine->isVisible());
    viewer->TBItemSelectAll->trigger();
    EXPECT_EQ(cart->selectedItems().size(), cart->topLevelItemCount());
    viewer->ListViewPopup();
    EXPECT_FALSE(viewer->TBItemSelectAll->isEnabled());
    // A click on the form itself deselects them.
    QTest::mouseClick(viewer, Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_TRUE(cart->selectedItems().isEmpty());

    viewer->PageControl1->setCurrentIndex(1);
    param->topLevelItem(0)->setSelected(true);
    param->topLevelItem(1)->setSelected(true);
    emit viewer->TBItemCopy->aboutToShow();
    EXPECT_FALSE(viewer->TBItemCopyX->isVisible());
    EXPECT_TRUE(viewer->TBItemCopyParamLine->isVisible());
    viewer->TBItemCopyParamLine->trigger();
    const QStringList rows = QApplication::clipboard()->text().split(QStringLiteral("\r\n"));
    ASSERT_EQ(rows.size(), 3); // a break after each row, the last row of the list not among them
    EXPECT_EQ(rows[2], QString());
    const std::vector<double> second = numbers(rows[1]);
    ASSERT_EQ(second.size(), 3u);
    EXPECT_NEAR(second[0], 6.0 / 39.0, 1e-14);
    EXPECT_NEAR(second[1], std::cos(6.0 / 39.0), 1e-14);
    EXPECT_NEAR(second[2], std::sin(6.0 / 39.0), 1e-14);

    // A redraw while the viewer shows rebuilds it from the new samples.
    type(window, QStringLiteral("3*x"));
    ASSERT_EQ(viewer->PageCount(), 3);
    EXPECT_EQ(viewer->PageControl1->currentIndex(), 2);
    EXPECT_EQ(viewer->List(2)->topLevelItem(0)->text(1), QStringLiteral("-3.00000000000000E+001"));
    // Closing only hides it; the menu shows the same viewer again.
    viewer->close();
    EXPECT_FALSE(viewer->isVisible());
    window->TBItemViewTab->trigger();
    EXPECT_EQ(window->ViewTab.get(), static_cast<ITabViewer2D *>(viewer));
    EXPECT_TRUE(viewer->isVisible());
}

TEST_F(ValueTablesTest, ViewerExportStartsInTheGeneralLayoutOnItsPage)
{
    window->cmdModeSuperpo_OnClick();
    type(window, QStringLiteral("x"));
    type(window, QStringLiteral("2*x"));
    window->TBItemViewTab->trigger();
    auto *viewer = dynamic_cast<TFViewTab *>(window->ViewTab.get());
    ASSERT_NE(viewer, nullptr);
    viewer->PageControl1->setCurrentIndex(0);
    window->TabSave.BTabSaveJFormat = true;
    QString seen;
    bool layout = true;
    setModalFormRunner([&](TModalForm &form) {
        auto &d = static_cast<TFSaveTab &>(form);
        d.FormShow();
        layout = d.Options().BTabSaveJFormat;
        for (int i = 0; i < d.CheckListBox1->count(); ++i)
            seen += d.Checked(i) ? QLatin1Char('1') : QLatin1Char('0');
        d.CheckBoxX->click(); // an option the window takes back
        return int(mrCancel);
    });
    viewer->TBItemSaveAsTextFile->trigger();
    EXPECT_FALSE(layout);
    EXPECT_EQ(seen, QStringLiteral("10"));
    EXPECT_TRUE(window->TabSave.BTabSaveJFormat); // the layout is not taken back
    EXPECT_FALSE(window->TabSave.BTabSaveX);

    // The binary save writes the page's function through the table-file writer.
    answer = folder.filePath(QStringLiteral("f1.jtb"));
    viewer->TBItemSaveAsBinaryFile->trigger();
    EXPECT_TRUE(QFileInfo(answer).size() > 0);
    EXPECT_EQ(askedFilter, QStringLiteral("Fichier tableau (*.jtb)|*.jtb"));
}
