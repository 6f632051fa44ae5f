// The tables the calculator computes, saved with writefile_tab and read with openfile_tab, end to
// end: the largest (Fourier transforms of 2^16 samples, a table of two of them) open again equal
// from a table file and from a text file, infinities and no-numbers included; a workbook the
// reader would refuse, and a table nested deeper than a table file holds, are refused before
// anything is written.
#include "../language/entryvaluefixture.h"

#include "documents/documenthosts.h"
#include "language/compiled/cfcomposite.h"
#include "documents/tablefiles.h"
#include "operators/tablehost.h"
#include "language/optable/operatorstore.h"
#include "values/tablefile.h"
#include "values/tablesizeguard.h"
#include "common/text/numberformat.h"
#include "values/evalstate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cmath>
#include <utility>
#include <vector>

using namespace jorvane;

namespace {

class ComputedTableFilesTest : public CalculatorLineTest {
protected:
    void SetUp() override
    {
        CalculatorLineTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        setTableHost(&files);
        tableFileDialogs().AskSaveName = [this](const QString &, bool) { return saveAs; };
    }
    void TearDown() override
    {
        tableFileDialogs() = TableFileDialogs();
        setTableHost(nullptr);
        CalculatorLineTest::TearDown();
    }
    // The table a stored constant holds.
    static const TDynVarArray *storedTable(const QString &name)
    {
        const TDefinitionStore &store = definitionStore();
        for (int slot = 1; slot <= store.DefinitionCount; ++slot)
            if (const CFcomposite *f = store.FCompositeTable[size_t(slot)].get(); f && f->Name == name)
                return f->TokenCount == 1 ? f->TokenPointers[0].AsTable() : nullptr;
        return nullptr;
    }

    FileTableHost files;
    QTemporaryDir folder;
    QString saveAs;
};

} // namespace

// A transform of 2^16 samples is 65537 rows of a frequency and a value, 196612 nodes: four times
// the 50000 elements of a table typed or built. Saved, it opens again equal, alone and in a table
// of two (393226 nodes), and answers its frequencies, -1/(2 delta) .. 1/(2 delta) with
// delta = 10/65535. So does the transform of 2^15 samples.
TEST_F(ComputedTableFilesTest, TheLargestTablesTheCalculatorComputesOpenAgainFromATableFile)
{
    store("kb=ffourierfft(exp(-pi*t^2);-5;5;16)");
    store("kh=ffourierfft(exp(-pi*t^2);-5;5;15)");
    store("tk=table[kb;kb]");
    // The constant the file is read into, and what it answers.
    struct Case {
        const char *Name, *Read, *Probe, *Answer;
        int Nodes;
    };
    for (const Case &c : {Case{"kb", "kr1", "kr1[65536;0]", "3276.75", 196612},
                          Case{"kh", "kr2", "kr2[32768;0]", "1638.35", 98308},
                          Case{"tk", "kr3", "kr3[1;65536;0]", "3276.75", 393225}}) {
        const QString name = QString::fromLatin1(c.Name);
        const TDynVarArray *computed = storedTable(name);
        ASSERT_NE(computed, nullptr) << c.Name;
        saveAs = folder.filePath(name + QStringLiteral(".jtb"));
        EXPECT_EQ(enter(QStringLiteral("writefile_tab(%1)").arg(name)).left(1), QStringLiteral("[")) << c.Name;
        EXPECT_EQ(QFile(saveAs).size(), qint64(c.Nodes) * TableFileNodeSize) << c.Name;
        store(QStringLiteral("%1=openfile_tab(\"%2\")").arg(QString::fromLatin1(c.Read), saveAs).toUtf8().constData());
        const TDynVarArray *read = storedTable(QString::fromLatin1(c.Read));
        ASSERT_NE(read, nullptr) << c.Name;
        EXPECT_TRUE(read->Equals(computed)) << c.Name;
        EXPECT_EQ(enter(QString::fromLatin1(c.Probe)), QString::fromLatin1(c.Answer)) << c.Name;
    }
    EXPECT_EQ(dialogs.MessageCount, 0) << dialogs.LastCaption.toStdString() << ": " << dialogs.LastText.toStdString();
}

// A table file holds as many elements as a text table (2^21): writefile_tab writes the largest
// table of transforms the calculator builds within it, ten of them and a table of infinities and
// no-numbers (1,966,131 elements), and openfile_tab reads it back, saved again the very bytes;
// eleven transforms (2,162,733 elements) are refused with the reason before any file is made.
TEST_F(ComputedTableFilesTest, TheLargestTableATableFileHoldsOpensAgainAndALargerOneIsNotWritten)
{
    store("kb=ffourierfft(exp(-pi*t^2);-5;5;16)");
    store("kt=table[1;cosh(800);-cosh(800);cosh(800)-cosh(800);1/3;2+3i;table[4;5]]");
    store("kt10=table[kb;kb;kb;kb;kb;kb;kb;kb;kb;kb;kt]");
    store("kt11=table[kb;kb;kb;kb;kb;kb;kb;kb;kb;kb;kb]");
    saveAs = folder.filePath(QStringLiteral("kt10.jtb"));
    EXPECT_EQ(enter(QStringLiteral("writefile_tab(kt10)")).left(1), QStringLiteral("["));
    EXPECT_EQ(QFile(saveAs).size(), qint64(1966131) * TableFileNodeSize);
    store(QStringLiteral("kr=openfile_tab(\"%1\")").arg(saveAs).toUtf8().constData());
    const TDynVarArray *read = storedTable(QStringLiteral("kr"));
    ASSERT_NE(read, nullptr);
    const QString again = folder.filePath(QStringLiteral("again.jtb"));
    ASSERT_TRUE(WriteTableFile(again, *read));
    QFile first(saveAs), second(again);
    ASSERT_TRUE(first.open(QIODevice::ReadOnly) && second.open(QIODevice::ReadOnly));
    EXPECT_TRUE(first.readAll() == second.readAll());
    EXPECT_EQ(enter(QStringLiteral("kr[10;1]")), QStringLiteral("INF"));
    EXPECT_EQ(enter(QStringLiteral("kr[9;65536;0]")), QStringLiteral("3276.75"));

    saveAs = folder.filePath(QStringLiteral("kt11.jtb"));
    EXPECT_EQ(enter(QStringLiteral("writefile_tab(kt11)")),
              QStringLiteral("tableau de trop grande taille (plus de 2097152 éléments)"));
    EXPECT_FALSE(QFile::exists(saveAs));
    EXPECT_EQ(dialogs.MessageCount, 0) << dialogs.LastCaption.toStdString() << ": " << dialogs.LastText.toStdString();
}

// A text file holds what its bytes hold, as a table file does: a transform (131074 values, and
// as many complex ones) written with writefile_tab as text opens again with openfile_tab, every
// value to the 15 digits written; so does a table of infinities and no-numbers, written in each
// number mode with either unit and either decimal separator and read in the others. A workbook
// still holds at most 50000 values: the transform is refused with the size warning before any
// file is made.
TEST_F(ComputedTableFilesTest, EveryTableTheCalculatorComputesOpensAgainFromATextFile)
{
    // Within the 15 digits written; an infinity or a no-number as it was.
    const auto sameValue = [](double read, double computed) {
        if (std::isnan(computed) || std::isinf(computed))
            return std::isnan(computed) ? std::isnan(read) : read == computed;
        return std::fabs(read - computed) <= 1e-14 * std::fabs(computed);
    };
    // The leaves of the read table against the computed one, in order; the shapes alike.
    const auto sameTable = [&](const TDynVarArray &read, const TDynVarArray &computed) {
        std::vector<std::pair<const TDynVarArray *, const TDynVarArray *>> stack = {{&read, &computed}};
        while (!stack.empty()) {
            const auto [r, c] = stack.back();
            stack.pop_back();
            if (r->Count() != c->Count())
                return false;
            if (c->Count() == 0 && !(sameValue(r->Value.Real, c->Value.Real)
                                     && sameValue(r->Value.Imaginary, c->Value.Imaginary)))
                return false;
            for (int k = 0; k < c->Count(); ++k)
                stack.emplace_back(r->GetChild(k), c->GetChild(k));
        }
        return true;
    };
    store("kb=ffourierfft(exp(-pi*t^2);-5;5;16)");
    for (const char *file : {"kb.txt", "kb.dat"}) {
        saveAs = folder.filePath(QString::fromLatin1(file));
        EXPECT_EQ(enter(QStringLiteral("writefile_tab(kb)")).left(1), QStringLiteral("[")) << file;
        TFOpenTableFile reader;
        ASSERT_TRUE(reader.ChargerUnTableau(saveAs)) << file;
        EXPECT_EQ(reader.Table.Count(), 65537) << file;
        EXPECT_TRUE(sameTable(reader.Table, *storedTable(QStringLiteral("kb")))) << file;
    }
    EXPECT_EQ(dialogs.MessageCount, 0) << dialogs.LastText.toStdString();
    saveAs = folder.filePath(QStringLiteral("kb.xls"));
    EXPECT_EQ(enter(QStringLiteral("writefile_tab(kb)")), QStringLiteral("tableau non créé"));
    EXPECT_EQ(dialogs.MessageCount, 1);
    EXPECT_TRUE(dialogs.LastText.startsWith(
        QStringLiteral("Vous êtes sur le point de créer un tableau de trop grande taille (maximum=")))
        << dialogs.LastText.toStdString();
    EXPECT_FALSE(QFile::exists(saveAs));

    // cosh(800) overflows: an infinity, its opposite, and their difference no number.
    struct Settings {
        bool Real;
        const char *Unit;
        bool Before;
        QChar Separator;
    };
    const Settings settings[] = {{false, "i", false, u'.'}, {false, "j", true, u','}, {true, "i", false, u','},
                                 {true, "j", true, u'.'}};
    const auto use = [](const Settings &s) {
        evalState().BNumberModeReal = s.Real;
        evalState().ComplexNumberString = QString::fromLatin1(s.Unit);
        evalState().ComplexNumberStringBeforeImaginary = s.Before;
        SetDecimalSeparator(s.Separator);
    };
    for (const Settings &written : settings) {
        use(written);
        store("kt=table[1;cosh(800);-cosh(800);cosh(800)-cosh(800);1/3;1.6E308+0.15E308;table[2;-cosh(800)]]");
        const TDynVarArray *computed = storedTable(QStringLiteral("kt"));
        ASSERT_NE(computed, nullptr);
        ASSERT_TRUE(std::isinf(computed->GetChild(1)->Value.Real));
        ASSERT_TRUE(std::isnan(computed->GetChild(3)->Value.Real));
        saveAs = folder.filePath(QStringLiteral("kt.txt"));
        EXPECT_EQ(enter(QStringLiteral("writefile_tab(kt)")).left(1), QStringLiteral("[")) << written.Unit;
        for (const Settings &read : settings) {
            use(read);
            TFOpenTableFile reader;
            ASSERT_TRUE(reader.ChargerUnTableau(saveAs)) << written.Unit << " " << read.Unit;
            EXPECT_TRUE(sameTable(reader.Table, *computed)) << written.Unit << " " << read.Unit;
        }
        SetDecimalSeparator(u'.');
        evalState().reset();
    }
    // In complex mode, complex parts that are no numbers: "INF+2i", "1-INFi", "NAN+NANi".
    store("kz=table[cosh(800)+2i;1-i*cosh(800);(cosh(800)-cosh(800))*(1+i)]");
    saveAs = folder.filePath(QStringLiteral("kz.txt"));
    EXPECT_EQ(enter(QStringLiteral("writefile_tab(kz)")).left(1), QStringLiteral("["));
    TFOpenTableFile reader;
    ASSERT_TRUE(reader.ChargerUnTableau(saveAs));
    EXPECT_TRUE(sameTable(reader.Table, *storedTable(QStringLiteral("kz"))));
    EXPECT_TRUE(std::isinf(reader.Table.GetChild(1)->Value.Imaginary));
}

// Tables of tables nest as deep as the user builds them; a table file holds 999 levels, its
// reader refusing deeper ones: the deepest it holds is saved and opens again, one level more is
// refused before any file is made.
TEST_F(ComputedTableFilesTest, ATableNestedDeeperThanATableFileHoldsIsNotWritten)
{
    TDynVarArray chain(TComplexData(2.5, 0));
    for (int level = 1; level < MaxTableFileDepth; ++level) {
        TDynVarArray outer;
        outer.AppendChild(std::move(chain));
        chain = std::move(outer);
    }
    ASSERT_EQ(chain.Depth(), MaxTableFileDepth - 1);
    TFOpenTableFile writer;
    const QString held = folder.filePath(QStringLiteral("held.jtb"));
    ASSERT_TRUE(writer.EcrireUnTableau(chain, held));
    TFOpenTableFile reader;
    ASSERT_TRUE(reader.ChargerUnTableau(held));
    EXPECT_TRUE(reader.Table.Equals(&chain));

    TDynVarArray deeper;
    deeper.AppendChild(std::move(chain));
    const QString refused = folder.filePath(QStringLiteral("deep.jtb"));
    EXPECT_FALSE(writer.EcrireUnTableau(deeper, refused));
    EXPECT_FALSE(QFile::exists(refused));
    EXPECT_FALSE(WriteTableFile(refused, deeper));
    EXPECT_FALSE(QFile::exists(refused));
}

// writefile_tab of a table nested deeper than a table file holds says why it is refused (the
// size the file's reader takes), where it said only that the save failed; one level less is
// saved and opens again equal.
TEST_F(ComputedTableFilesTest, WritefileTabSaysWhyATableTooDeepIsNotWritten)
{
    // A literal of 998 levels, and each table[...] around it one more.
    store((QStringLiteral("kt1=table") + QString(998, QLatin1Char('[')) + QStringLiteral("2.5")
           + QString(998, QLatin1Char(']')))
              .toUtf8()
              .constData());
    store("kt2=table[kt1]");
    store("kt3=table[kt2]");
    const struct {
        const char *Name;
        bool Written;
    } cases[] = {{"kt2", true}, {"kt3", false}};
    for (const auto &c : cases) {
        const QString name = QString::fromLatin1(c.Name);
        saveAs = folder.filePath(name + QStringLiteral(".jtb"));
        const QString answer = enter(QStringLiteral("writefile_tab(%1)").arg(name));
        EXPECT_EQ(QFile::exists(saveAs), c.Written) << c.Name;
        if (c.Written) {
            EXPECT_EQ(answer.left(1), QStringLiteral("[")) << c.Name;
            TFOpenTableFile reader;
            ASSERT_TRUE(reader.ChargerUnTableau(saveAs)) << c.Name;
            EXPECT_TRUE(reader.Table.Equals(storedTable(name))) << c.Name;
        } else {
            EXPECT_EQ(answer, QStringLiteral("tableau de trop grande taille (plus de 999 niveaux imbriqués)")) << c.Name;
        }
    }
}

// The seeds of the table-file fuzz target (fuzz/seeds/fuzz_jtb) are table files writefile_tab
// writes: a matrix of more than 50000 nodes, a table of infinities, a no-number and complex
// values, a table of tables. Run with JORVANE_WRITE_FUZZ_SEEDS=1 to write them again.
TEST_F(ComputedTableFilesTest, TheTableFileFuzzSeedsAreWhatWritefileTabWrites)
{
    const QString seeds = QDir::cleanPath(QStringLiteral(JORVANE_TEST_DATA "/../../../fuzz/seeds/fuzz_jtb")) + u'/';
    const bool regenerate = qEnvironmentVariableIsSet("JORVANE_WRITE_FUZZ_SEEDS");
    const struct {
        const char *File, *Definition;
    } cases[] = {
        {"matrices-2x250x100.jtb", "kq=table[create_mat(250;100;1);create_mat(250;100;2)]"},
        {"infinities.jtb", "kq=table[1;cosh(800);-cosh(800);cosh(800)-cosh(800);1/3;2+3i;table[4;5]]"},
        {"nested.jtb", "kq=table[table[1;2];table[3;table[4;5]];6]"},
    };
    for (const auto &c : cases) {
        store(c.Definition);
        const QString file = QString::fromLatin1(c.File);
        saveAs = regenerate ? seeds + file : folder.filePath(file);
        ASSERT_EQ(enter(QStringLiteral("writefile_tab(kq)")).left(1), QStringLiteral("[")) << c.File;
        QFile written(saveAs), seed(seeds + file);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly) && seed.open(QIODevice::ReadOnly)) << c.File;
        EXPECT_EQ(seed.readAll(), written.readAll()) << c.File;
    }
    EXPECT_GT(QFileInfo(seeds + QStringLiteral("matrices-2x250x100.jtb")).size(), 50000 * TableFileNodeSize);
}
