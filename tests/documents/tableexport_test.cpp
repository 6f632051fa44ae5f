// The values of drawn functions saved as tables: their shapes, the Excel text, and a failed
// Excel save.
#include "scripteddialogs.h"

#include "documents/tableexport.h"
#include "values/evalstate.h"
#include "values/tablefile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

using namespace jorvane;

namespace {

class TableExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        evalState().reset();
        tableExportState().reset();
        setDialogs(&script);
        ASSERT_TRUE(folder.isValid());
    }
    void TearDown() override
    {
        setDialogs(nullptr);
        tableExportState().reset();
    }
    // Rows of values: "re" or "re+im i" for each node, children in brackets.
    static QString shape(const TDynVarArray &t)
    {
        if (t.Count() == 0)
            return t.Value.Imaginary == 0.0
                       ? QString::number(t.Value.Real)
                       : QString::number(t.Value.Real) + QLatin1Char('+')
                             + QString::number(t.Value.Imaginary) + QLatin1Char('i');
        QStringList parts;
        for (int i = 0; i < t.Count(); ++i)
            parts << shape(*t.GetChild(i));
        return QLatin1Char('[') + parts.join(QLatin1Char(';')) + QLatin1Char(']');
    }
    static TExportSamples2D samples(TFCompositeNature nature)
    {
        TExportSamples2D s;
        s.Nature = nature;
        s.X = {1, 2, 3};
        s.Y = {4, 5, 6};
        s.V = {{10, 0}, {20, 0}, {30, 1}};
        s.Visible = {1, 0, 3, -2, 7};
        return s;
    }
    ScriptedDialogs script;
    QTemporaryDir folder;
};

} // namespace

TEST_F(TableExportTest, TwoDimensionalRowsFollowTheNatureAndTheErrorColumns)
{
    EXPECT_EQ(shape(ExportTable2D(samples(fnContinuous))), QStringLiteral("[[1;10];[3;30+1i]]"));
    EXPECT_EQ(shape(ExportTable2D(samples(fnParam2D))),
              QStringLiteral("[[1+4i;10];[3+6i;30+1i]]"));
    TExportSamples2D d = samples(fnDiscret);
    EXPECT_EQ(shape(ExportTable2D(d)), QStringLiteral("[[1;10];[3;30+1i]]")); // no errors
    d.E1 = {0.1, 0.2, 0.3};
    d.E2 = {2.1, 2.2, 2.3};
    d.E3 = {3.1, 3.2, 3.3};
    const struct {
        int columns;
        const char *shape;
    } cases[] = {{2, "[[1;10;0.1];[3;30+1i;0.3]]"},
                 {3, "[[1;10;3.1;2.1];[3;30+1i;3.3;2.3]]"},
                 {4, "[[1;10;0.1;3.1;2.1];[3;30+1i;0.3;3.3;2.3]]"}};
    for (const auto &c : cases) {
        d.HistPointCount = c.columns;
        EXPECT_EQ(shape(ExportTable2D(d)), QString::fromLatin1(c.shape)) << c.columns;
    }
    // Nothing visible: an empty table, and a text of the final empty line.
    d.Visible = {0, -1};
    EXPECT_EQ(ExportTable2D(d).Count(), 0);
    EXPECT_EQ(ExportText2D(d), QStringLiteral("\r\n"));

    // A written table reads back as it was.
    const QString file = folder.filePath(QStringLiteral("e.jtb"));
    ASSERT_TRUE(SaveTable2DToTableFile(samples(fnParam2D), file));
    EXPECT_EQ(tableExportState().LastExportFileName, file);
    TDynVarArray back;
    ASSERT_TRUE(ReadTableFile(file, back));
    EXPECT_EQ(shape(back), QStringLiteral("[[1+4i;10];[3+6i;30+1i]]"));
}

TEST_F(TableExportTest, SurfacesGiveOneValueNodePerNode)
{
    // An explicit surface's x and y are the nodes of its domain (x from 1 to 2 in one step, y
    // from 2 to 4 in one step), not the singles its grid keeps of them.
    TExportSurface3D s;
    s.XMin = {1, 0};
    s.XMax = {2, 0};
    s.NXStep = 1;
    s.YMin = {2, 0};
    s.YMax = {4, 0};
    s.NYStep = 1;
    s.Explicit = {{TFuncData3D{9, 9, 3, 0}}};
    EXPECT_EQ(shape(ExportTable3D(s)), QStringLiteral("[[1;2;3]]"));
    s.Explicit = {{TFuncData3D{9, 9, 3, 0}, TFuncData3D{9, 9, 6, 1}}, {TFuncData3D{9, 9, 9, 0}}};
    EXPECT_EQ(shape(ExportTable3D(s)), QStringLiteral("[[[1;2;3];[0;0;0]];[2;2;9]]"));

    // The values in double, when the surface holds one for every node, in place of the singles
    // (-3.8 as a single is -3.79999995231628); explicit and parametric alike.
    s.Explicit = {{TFuncData3D{9, 9, -3.8f, 0}, TFuncData3D{9, 9, 1.0f / 3, 0}}};
    s.ExplicitValues = {{-3.8, 1.0 / 3}};
    TDynVarArray t = ExportTable3D(s);
    ASSERT_EQ(shape(t), QStringLiteral("[[1;2;-3.8];[1;4;0.333333]]"));
    EXPECT_EQ(t.GetChild(0)->GetChild(2)->Value.Real, -3.8);
    EXPECT_EQ(t.GetChild(1)->GetChild(2)->Value.Real, 1.0 / 3);
    EXPECT_EQ(ExportText3D(s), QString::asprintf("%-15.9g\t%-15.9g\t%-15.9g\r\n%-15.9g\t%-15.9g\t%-15.9g\r\n\r\n",
                                                 1.0, 2.0, -3.8, 1.0, 4.0, 1.0 / 3));
    s.ExplicitValues = {{-3.8}}; // not every node: the singles
    EXPECT_EQ(ExportTable3D(s).GetChild(0)->GetChild(2)->Value.Real, double(-3.8f));
    s.Nature = fnParam3D;
    s.Param = {{TParamFuncData3D{0.1f, 0.2f, 0.3f, 0}}};
    s.ParamValues = {{TParamValues3D{0.1, 0.2, 0.3}}};
    t = ExportTable3D(s);
    const double exact[] = {0.1, 0.2, 0.3};
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(t.GetChild(0)->GetChild(k)->Value.Real, exact[k]) << k;
    s.Nature = fnDiscret3D;
    s.Data = {{TDataFuncData3D{1, 2, 3, 4, 5, 0}, TDataFuncData3D{6, 7, 8, 9, 10, 0}}};
    EXPECT_EQ(shape(ExportTable3D(s)), QStringLiteral("[[1;2;3;4;5];[6;7;8;9;10]]"));

    // Excel text: the explicit surface's x and y come from its domain; nodes not computed
    // give no line; a row of several nodes after the first starts with a blank line.
    s.Nature = fnContinuous;
    s.XMin = {0, 0};
    s.XMax = {1, 0};
    s.NXStep = 2;
    s.YMin = {10, 0};
    s.YMax = {20, 0};
    s.NYStep = 1;
    s.Explicit = {{TFuncData3D{9, 9, 3, 0}, TFuncData3D{9, 9, 4, 1}},
                  {TFuncData3D{9, 9, 5, 0}, TFuncData3D{9, 9, 6, 0}}};
    const auto line = [](double x, double y, double z) {
        return QString::asprintf("%-15.9g\t%-15.9g\t%-15.9g\r\n", x, y, z);
    };
    EXPECT_EQ(ExportText3D(s), line(0, 10, 3) + QStringLiteral(" \r\n") + line(0.5, 10, 5)
                                   + line(0.5, 20, 6) + QStringLiteral("\r\n"));
}

TEST_F(TableExportTest, ExcelWithoutSofficeFailsAndKeepsTheLastName)
{
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", folder.path().toLocal8Bit()); // no soffice there
    tableExportState().LastExportFileName = QStringLiteral("before.xls");
    const QString target = folder.filePath(QStringLiteral("x.xls"));
    EXPECT_FALSE(SaveTable2DToExcel(samples(fnContinuous), target));
    qputenv("PATH", path);
    EXPECT_EQ(script.Captions.value(0), QStringLiteral("Enregistrement impossible!"));
    EXPECT_EQ(tableExportState().LastExportFileName, QStringLiteral("before.xls"));
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_FALSE(QFile::exists(QDir::current().filePath(QStringLiteral("tempxls.txt"))));

    // The interactive command asks first, then proposes the last name as ".xls".
    QString proposed, title;
    TExportRequest request;
    TExportSamples2D s = samples(fnContinuous);
    request.Samples = &s;
    request.Index = 1;
    request.ExpressionText = QStringLiteral("sin(x)");
    request.AskName = [&](const QString &t, const QString &, const QString &, const QString &p) {
        title = t;
        proposed = p;
        return QString();
    };
    script.Answers = {mrNo};
    EXPECT_FALSE(SaveTableToExcel(request));
    EXPECT_TRUE(proposed.isEmpty());
    EXPECT_FALSE(SaveTableToExcel(request));
    EXPECT_EQ(proposed, QStringLiteral("before.xls"));
    EXPECT_EQ(title, QStringLiteral("Enregistrement dans un fichier Excel de F2 [ sin(x) ]"));
    tableExportState().reset();
    EXPECT_FALSE(SaveTableToTableFile(request));
    EXPECT_EQ(proposed, QStringLiteral("Fonction.jtb"));
    EXPECT_EQ(busyState().BusyLevel, 0);
}
