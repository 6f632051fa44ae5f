// Table files: the two text forms, the round trips of every kind, the Excel kind through a
// stand-in soffice, and the files that cannot be read.
#include "scripteddialogs.h"

#include "documents/tablefiles.h"
#include "values/evalstate.h"
#include "values/tablefile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace jorvane;

namespace {

class TableFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        evalState().reset();
        setDialogs(&script);
        ASSERT_TRUE(folder.isValid());
    }
    void TearDown() override
    {
        setDialogs(nullptr);
        evalState().reset();
        tableFileDialogs() = TableFileDialogs();
        if (!savedPath.isNull())
            qputenv("PATH", savedPath);
    }
    QString path(const QString &name) const { return folder.filePath(name); }
    void write(const QString &name, const QByteArray &bytes)
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray bytesOf(const QString &name)
    {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A stand-in soffice on PATH: copies the source into the output folder under the new
    // extension, as the real one converts it (or fails when Works is false).
    void fakeSoffice(bool works)
    {
        const QString bin = path(QStringLiteral("bin"));
        QDir().mkpath(bin);
        QFile script(bin + QStringLiteral("/soffice"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(works ? "#!/bin/sh\n"
                             "out=; fmt=; src=\n"
                             "while [ $# -gt 0 ]; do\n"
                             "  case \"$1\" in\n"
                             "    --outdir) out=$2; shift;;\n"
                             "    --convert-to) fmt=${2%%:*}; shift;;\n"
                             "    --*) ;;\n"
                             "    *) src=$1;;\n"
                             "  esac; shift\n"
                             "done\n"
                             "base=$(basename \"$src\"); base=${base%.*}\n"
                             "cp \"$src\" \"$out/$base.$fmt\"\n"
                           : "#!/bin/sh\nexit 1\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        savedPath = qgetenv("PATH");
        qputenv("PATH", bin.toLocal8Bit() + (works ? QByteArray(":/usr/bin:/bin") : QByteArray()));
    }
    static QString shape(const TDynVarArray &t)
    {
        if (t.Count() == 0)
            return QString::number(t.Value.Real);
        QStringList parts;
        for (int i = 0; i < t.Count(); ++i)
            parts << shape(*t.GetChild(i));
        return QLatin1Char('[') + parts.join(QLatin1Char(';')) + QLatin1Char(']');
    }

    ScriptedDialogs script;
    QTemporaryDir folder;
    QByteArray savedPath;
};

} // namespace

TEST_F(TableFilesTest, TextFormsReadAsTheirLayoutSays)
{
    struct Case {
        const char *text, *shape;
    } cases[] = {
        {"1 2 3\n", "[[1;2;3]]"},
        {"1\n2\n3\n", "[1;2;3]"},
        {"\n \t\n1\t2\r\n3 4\r\n\r\n\r\n5 6\n7\n", "[[[1;2];[3;4]];[[5;6];7]]"},
        {"1\xc2\xa0\xc2\xa0" "2\n", "[[1;2]]"},
        {"  [1;2;\n3]", "[1;2;3]"},
        {"[[1;2];[3;4]]", "[[1;2];[3;4]]"},
        {"[[1;2;3];[4]]", "[[1;2;3];[4;0;0]]"},
        {"[[1;2][3;4]]", "[[1;2];[3;4]]"},
        {"[1 2;3]", "[12;3]"},
        {"[[[1;2];[3;4]];[[5;6];[7;8]]]", "[[[1;2];[3;4]];[[5;6];[7;8]]]"},
        // Ragged deeper levels: each row of a block starts again at the first place of its
        // level, the missing places 0.
        {"[[[1;2];[3;4]];[[5]]]", "[[[1;2];[3;4]];[[5;0];[0;0]]]"},
        {"[[[1];[2;3]];[[4;5;6]];[[7]]]", "[[[1;0;0];[2;3;0]];[[4;5;6];[0;0;0]];[[7;0;0];[0;0;0]]]"},
        {"[[[[1;2]]];[[[3]];[[4]]]]", "[[[[1;2]];[[0;0]]];[[[3;0]];[[4;0]]]]"},
        // Blanks and line ends after the table are no text.
        {"[1;2]\r\n \t\r\n", "[1;2]"},
    };
    for (const Case &c : cases) {
        TDynVarArray t;
        EXPECT_TRUE(ReadTextTable(QString::fromUtf8(c.text), t)) << c.text;
        EXPECT_EQ(shape(t), QString::fromUtf8(c.shape)) << c.text;
    }
    TDynVarArray complexTable;
    ASSERT_TRUE(ReadTextTable(QStringLiteral("1+2i 3j\n"), complexTable));
    EXPECT_EQ(complexTable.GetChild(0)->GetChild(0)->Value.Imaginary, 2.0);
    EXPECT_EQ(complexTable.GetChild(0)->GetChild(1)->Value.Imaginary, 3.0);
}

TEST_F(TableFilesTest, TextThatIsNoTableFails)
{
    struct Case {
        const char *text, *error;
    } cases[] = {
        {"\n[1;2]", "échec de conversion d'une valeur numérique du fichier source (ligne 2, "
                    "texte source de l'échec='[1;2]')"},
        {"1 2\n3 x4\n", "échec de conversion d'une valeur numérique du fichier source (ligne 2, "
                        "texte source de l'échec='x4')"},
        // The nested form quotes the value, not the whole file, and gives its place.
        {"[1[2]]", "échec de conversion d'une valeur numérique du fichier source (ligne 1, caractère 2, "
                   "texte source de l'échec='1[2')"},
        {"[1;\r\n 2 ;\r\n x]", "échec de conversion d'une valeur numérique du fichier source (ligne 3, "
                               "caractère 2, texte source de l'échec='x')"},
        // Nothing after the bracket that closes the table, which would be read at no place of it.
        {"[1]1]1]1]", "texte après le crochet fermant du tableau (ligne 1, caractère 4, texte source='1]1]1]')"},
        {"[1;2]\n[3]", "texte après le crochet fermant du tableau (ligne 2, caractère 1, texte source='[3]')"},
        {"[[1]]]", "texte après le crochet fermant du tableau (ligne 1, caractère 6, texte source=']')"},
        {"[]", ""},
        {"[1;2", ""},
        {"", ""},
        {" \n\t\n", ""},
    };
    for (const Case &c : cases) {
        evalState().ErrorText.clear();
        TDynVarArray t;
        EXPECT_FALSE(ReadTextTable(QString::fromUtf8(c.text), t)) << c.text;
        EXPECT_EQ(t.Count(), 0) << c.text;
        EXPECT_EQ(evalState().ErrorText, QString::fromUtf8(c.error)) << c.text;
    }
}

// A text file holds what its characters hold, as a table file holds what its bytes hold: the
// 50,000 values of a table typed or built are no bound of it. A nested text whose rectangular
// table would have more nodes than the text has characters is none its writer wrote: refused
// without the size warning, before the table is made. A workbook holds at most 50,000 values.
TEST_F(TableFilesTest, ATextFileHoldsWhatItsCharactersHold)
{
    QString text;
    text.reserve(60001 * 2);
    for (int i = 0; i < 60001; ++i)
        text += QStringLiteral("1\n");
    TDynVarArray t;
    EXPECT_TRUE(ReadTextTable(text, t));
    EXPECT_EQ(t.Count(), 60001);
    EXPECT_TRUE(script.Texts.isEmpty());

    // Few values, but a rectangular shape beyond the characters: 200 rows of 300.
    QString nested = QStringLiteral("[[");
    for (int i = 0; i < 300; ++i)
        nested += (i ? QStringLiteral(";") : QString()) + QStringLiteral("1");
    nested += QStringLiteral("]");
    for (int i = 1; i < 200; ++i)
        nested += QStringLiteral(";[2]");
    nested += QStringLiteral("]");
    evalState().ErrorText.clear();
    EXPECT_FALSE(ReadNestedTextTable(nested, t));
    EXPECT_EQ(t.Count(), 0);
    EXPECT_TRUE(script.Texts.isEmpty());
    // The same rows written whole are read.
    QString whole = QStringLiteral("[");
    for (int r = 0; r < 200; ++r) {
        whole += r ? QStringLiteral(";[") : QStringLiteral("[");
        for (int i = 0; i < 300; ++i)
            whole += (i ? QStringLiteral(";") : QString()) + QStringLiteral("1");
        whole += QStringLiteral("]");
    }
    whole += QStringLiteral("]");
    ASSERT_TRUE(ReadNestedTextTable(whole, t));
    EXPECT_EQ(t.Count(), 200);
    EXPECT_EQ(t.GetChild(199)->Count(), 300);

    // Through a workbook (a stand-in soffice that copies the text): 50,000 values are written
    // and read; 50,001 are refused with the size warning before anything is written, and a
    // workbook of them is refused when read.
    fakeSoffice(true);
    TDynVarArray fifty;
    for (int i = 0; i < 50000; ++i)
        fifty.AppendChild(TDynVarArray(TComplexData(i, 0)));
    TFOpenTableFile writer;
    ASSERT_TRUE(writer.WriteTableToFile(path(QStringLiteral("fifty.xls")), fifty));
    TFOpenTableFile reader;
    ASSERT_TRUE(reader.ReadTableFile(path(QStringLiteral("fifty.xls"))));
    EXPECT_TRUE(reader.Table.Equals(&fifty));
    fifty.AppendChild(TDynVarArray(TComplexData(1, 0)));
    script.Texts.clear();
    EXPECT_FALSE(writer.WriteTableToFile(path(QStringLiteral("more.xls")), fifty));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("more.xls"))));
    EXPECT_EQ(script.Texts.size(), 1);
    write(QStringLiteral("more.xls"), (text.left(50001 * 2)).toUtf8());
    evalState().ErrorText.clear();
    EXPECT_FALSE(reader.ReadTableFile(path(QStringLiteral("more.xls"))));
    EXPECT_EQ(evalState().ErrorText, QStringLiteral("tableau non créé"));
}

// A table whose text its reader would not read back is not written as text, saying why: a
// table of four levels written in the nested form, one row of 300 values and 200 of one, which
// the reader would make rectangular (60,000 values from a text of a few thousand characters).
// The same table goes to a table file.
TEST_F(TableFilesTest, ATextItsReaderWouldNotReadBackIsNotWritten)
{
    TDynVarArray jagged;
    for (int r = 0; r < 200; ++r) {
        TDynVarArray row;
        for (int i = 0; i < (r == 0 ? 300 : 1); ++i)
            row.AppendChild(TDynVarArray(TComplexData(i + 1, 0)));
        TDynVarArray level2, level1;
        level2.AppendChild(std::move(row));
        level1.AppendChild(std::move(level2));
        jagged.AppendChild(std::move(level1));
    }
    ASSERT_EQ(jagged.Depth(), 4);
    TFOpenTableFile writer;
    evalState().ErrorText.clear();
    EXPECT_FALSE(writer.WriteTableToFile(path(QStringLiteral("j.txt")), jagged));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("j.txt"))));
    EXPECT_EQ(evalState().ErrorText,
              QStringLiteral("tableau non enregistré: le fichier texte ne pourrait pas être relu"));
    EXPECT_TRUE(script.Texts.isEmpty());
    ASSERT_TRUE(writer.WriteTableToFile(path(QStringLiteral("j.jtb")), jagged));
    TFOpenTableFile reader;
    ASSERT_TRUE(reader.ChargerUnTableau(path(QStringLiteral("j.jtb"))));
    EXPECT_TRUE(reader.Table.Equals(&jagged));
}

TEST_F(TableFilesTest, EveryKindRoundTrips)
{
    TDynVarArray table;
    ASSERT_TRUE(ReadTextTable(QStringLiteral("1 2.5\n-3 4e-7\n\n5 6\n7 8\n"), table));
    TDynVarArray deep;
    ASSERT_TRUE(ReadNestedTextTable(QStringLiteral("[[[[1;2]]];[[[3;4]]]]"), deep));
    ASSERT_EQ(deep.Depth(), 4);
    for (const TDynVarArray *t : {&table, &deep})
        for (const char *name : {"t.txt", "t.jtb", "t.dat"}) {
            TFOpenTableFile writer;
            ASSERT_TRUE(writer.WriteTableToFile(path(QString::fromUtf8(name)), *t)) << name;
            TFOpenTableFile reader;
            ASSERT_TRUE(reader.ChargerUnTableau(path(QString::fromUtf8(name)))) << name;
            EXPECT_TRUE(reader.Table.Equals(t)) << name << " " << shape(reader.Table).toStdString();
            EXPECT_EQ(reader.FileName, path(QString::fromUtf8(name)));
        }
    // A single value as text: an empty line.
    TFOpenTableFile writer;
    ASSERT_TRUE(writer.WriteTableToFile(path(QStringLiteral("one.txt")), TDynVarArray()));
    EXPECT_EQ(bytesOf(QStringLiteral("one.txt")), QByteArray("\r\n"));
}

TEST_F(TableFilesTest, SavingChoosesTheKindByItsExtension)
{
    TDynVarArray table;
    ASSERT_TRUE(ReadTextTable(QStringLiteral("1 2\n"), table));
    TFOpenTableFile writer;
    ASSERT_TRUE(writer.EcrireUnTableau(table, path(QStringLiteral("t.abc"))));
    EXPECT_EQ(writer.FileName, path(QStringLiteral("t.jtb")));
    TDynVarArray back;
    EXPECT_TRUE(ReadTableFile(path(QStringLiteral("t.jtb")), back));
    EXPECT_TRUE(back.Equals(&table));

    // Deeper than three dimensions never goes to Excel.
    TDynVarArray deep;
    ASSERT_TRUE(ReadNestedTextTable(QStringLiteral("[[[[1]]]]"), deep));
    EXPECT_FALSE(writer.EcrireUnTableau(deep, path(QStringLiteral("d.xls"))));
    EXPECT_EQ(script.Ids, std::vector<int>{ExcelDepthDialogId});
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("d.xls"))));
    // In the dialog the name turns to ".jtb" and the Excel kind is withdrawn.
    QStringList proposed;
    std::vector<bool> excel;
    tableFileDialogs().AskSaveName = [&](const QString &name, bool excelAllowed) {
        proposed << name;
        excel.push_back(excelAllowed);
        return proposed.size() == 1 ? path(QStringLiteral("d.xls")) : path(QStringLiteral("d.jtb"));
    };
    EXPECT_TRUE(writer.EcrireUnTableau(deep, QString()));
    EXPECT_EQ(proposed, (QStringList{QStringLiteral("Tableau.jtb"), path(QStringLiteral("d.jtb"))}));
    EXPECT_EQ(excel, (std::vector<bool>{true, false}));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("d.jtb"))));
}

TEST_F(TableFilesTest, AFileThatCannotBeReadSaysSo)
{
    write(QStringLiteral("cut.jtb"), QByteArray("\x02\0\0\0", 4));
    const QString caption = QStringLiteral("Impossible d'ouvrir le fichier de tableau spécifié!");
    for (const QString &name : {path(QStringLiteral("cut.jtb")), path(QStringLiteral("none.txt")),
                               folder.path() + QStringLiteral("/.")}) {
        script.Captions.clear();
        script.Texts.clear();
        TFOpenTableFile reader;
        EXPECT_FALSE(reader.ReadTableFile(name)) << name.toStdString();
        EXPECT_EQ(script.Captions.value(0), caption) << name.toStdString();
        EXPECT_EQ(script.Texts.value(0),
                  QStringLiteral("Le fichier ") + name
                      + QStringLiteral("\rne peut être ouvert ou n'a pas la structure des "
                                       "fichiers de tableau."));
        EXPECT_EQ(reader.Table.Count(), 0);
    }
}

TEST_F(TableFilesTest, ExcelGoesThroughSofficeAndKeepsTheTargetOnFailure)
{
    TDynVarArray table;
    ASSERT_TRUE(ReadTextTable(QStringLiteral("1 2\n3 4\n"), table));
    fakeSoffice(true);
    TFOpenTableFile writer;
    ASSERT_TRUE(writer.EcrireUnTableau(table, path(QStringLiteral("w.xls"))));
    EXPECT_EQ(script.Ids, std::vector<int>{ExcelSaveDialogId});
    TFOpenTableFile reader;
    ASSERT_TRUE(reader.ChargerUnTableau(path(QStringLiteral("w.xls"))));
    EXPECT_TRUE(reader.Table.Equals(&table));
    EXPECT_EQ(script.Ids, (std::vector<int>{ExcelSaveDialogId, ExcelLoadDialogId}));
    // The questions name what the exchange needs here: the spreadsheet program that converts.
    EXPECT_EQ(script.Texts,
              (QStringList{QStringLiteral("Vous êtes sur le point d'essayer de sauvegarder un tableau dans un "
                                          "fichier au format Excel.\n\rCeci nécessite la présence du tableur "
                                          "LibreOffice Calc sur votre système.\n\r\rÊtes-vous sûr de vouloir "
                                          "continuer?"),
                           QStringLiteral("Vous êtes sur le point d'essayer de charger un tableau à partir d'un "
                                          "fichier au format Excel.\n\rCeci nécessite la présence du tableur "
                                          "LibreOffice Calc sur votre système.\n\rEn cas de succès le tableau "
                                          "sera construit à partir de la feuille active du classeur.\n\r\rÊtes-vous "
                                          "sûr de vouloir continuer?")}));

    // No answered, the workbook stays as it was; the answer is not turned into Yes.
    script.Answers = {mrNo};
    TDynVarArray other;
    ASSERT_TRUE(ReadTextTable(QStringLiteral("9\n"), other));
    const QByteArray before = bytesOf(QStringLiteral("w.xls"));
    EXPECT_FALSE(writer.EcrireUnTableau(other, path(QStringLiteral("w.xls"))));
    EXPECT_EQ(bytesOf(QStringLiteral("w.xls")), before);

    // A failing conversion: reported, the target untouched.
    fakeSoffice(false);
    script.Captions.clear();
    EXPECT_FALSE(writer.EcrireUnTableau(other, path(QStringLiteral("w.xls"))));
    EXPECT_EQ(bytesOf(QStringLiteral("w.xls")), before);
    EXPECT_FALSE(reader.ChargerUnTableau(path(QStringLiteral("w.xls"))));
    EXPECT_TRUE(script.Captions.contains(
        QStringLiteral("Impossible d'ouvrir le fichier de tableau spécifié!")));
    EXPECT_EQ(busyState().BusyLevel, 0);
}
