// The tables the calculator computes, saved with writefile_tab and read with openfile_tab, end to
// end: the largest (Fourier transforms of 2^16 samples, a table of two of them) open again equal
// from a table file; a text file the reader would refuse, and a table nested deeper than a table
// file holds, are refused before anything is written.
#include "../language/entryvaluefixture.h"

#include "documents/documenthosts.h"
#include "language/compiled/cfcomposite.h"
#include "documents/tablefiles.h"
#include "operators/tablehost.h"
#include "language/optable/operatorstore.h"
#include "values/tablefile.h"
#include "values/tablesizeguard.h"

#include <QFile>
#include <QTemporaryDir>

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

// A text file holds at most the 50000 values its reader takes: a transform (131074 values) is
// refused with the size warning before any file is made, in either text kind; 50000 values are
// written and read back.
TEST_F(ComputedTableFilesTest, ATextFileTheReaderWouldRefuseIsNotWritten)
{
    store("kb=ffourierfft(exp(-pi*t^2);-5;5;16)");
    for (const char *file : {"kb.txt", "kb.dat"}) {
        saveAs = folder.filePath(QString::fromLatin1(file));
        const int before = dialogs.MessageCount;
        EXPECT_EQ(enter(QStringLiteral("writefile_tab(kb)")), QStringLiteral("tableau non créé")) << file;
        EXPECT_EQ(dialogs.MessageCount, before + 1) << file;
        EXPECT_TRUE(dialogs.LastText.startsWith(
            QStringLiteral("Vous êtes sur le point de créer un tableau de trop grande taille (maximum=")))
            << dialogs.LastText.toStdString();
        EXPECT_FALSE(QFile::exists(saveAs)) << file;
    }
    // 250 rows of 200: exactly the values a text file holds.
    store("km=create_mat(250;200;1)");
    saveAs = folder.filePath(QStringLiteral("km.txt"));
    const int before = dialogs.MessageCount;
    EXPECT_EQ(enter(QStringLiteral("writefile_tab(km)")).left(1), QStringLiteral("["));
    EXPECT_EQ(dialogs.MessageCount, before);
    TFOpenTableFile reader;
    ASSERT_TRUE(reader.ChargerUnTableau(saveAs));
    EXPECT_TRUE(reader.Table.Equals(storedTable(QStringLiteral("km"))));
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
