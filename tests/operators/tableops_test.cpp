// The table operators through the frame: construction and its size guard, the statistics of a
// vector, the parametric result tables, the 3D point-histogram check, and the viewer and file
// commands through a recording host.
#include "operators/tableops.h"

#include "common/program/dialogs.h"
#include "operators/tablehost.h"
#include "values/tablefile.h"

#include "operatorsfixture.h"
#include "tablecall.h"

#include <QTemporaryDir>

#include <limits>
#include <new>
#include <vector>

namespace jorvane::testing::tableops_test {
namespace {

// Runs the table operators through TableCall frames and checks the result, the texts and what was
// asked of the outside. The handlers reach the user through an IDialogs host and the viewer, files
// and animations through an ITableHost, so the fixtures install recording versions of both and
// take them out again in TearDown. AnsweringDialogs notes each message and replies with a preset
// answer; RecordingHost keeps one log of calls, which lets a test check their order. Error texts
// stay until clearTexts, so a test with several calls clears them between cases.
struct AnsweringDialogs final : IDialogs {
    QStringList texts;
    std::vector<int> numbers;
    int answer = mrYes;
    void ShowMessage(const QString &text, const QString &) override { texts << text; }
    // Only this dialog adds to numbers, while ShowMessage shares texts with it. An empty numbers
    // therefore means that no question or refusal was shown, even if a plain message was.
    int MessageDlgDSA(int number, const QString &text, const QString &, TMsgDlgType, int) override
    {
        numbers.push_back(number);
        texts << text;
        return answer;
    }
    void BusyChanged(bool) override {}
};

class TableOpsTest : public OperatorsTest {
protected:
    AnsweringDialogs dialogsHost;
    // The busy and table file states are reached through functions and not held by the fixture, so
    // they are reset here and again in TearDown to keep one test's loading flag or last file name
    // out of the next.
    void registerMore() override
    {
        RegisterTableHandlers();
        setDialogs(&dialogsHost);
        busyState().reset();
        tableFileState().reset();
    }
    void TearDown() override
    {
        // The hosts are members of the fixture, so the pointers to them must be dropped before it
        // is destroyed. This also covers the table host that TableCommandsTest installs, as that
        // class has no TearDown of its own.
        setDialogs(nullptr);
        setTableHost(nullptr);
        busyState().reset();
        tableFileState().reset();
        OperatorsTest::TearDown();
    }
};

const double Inf = std::numeric_limits<double>::infinity();

// Shape of a result: the counts of the rows (a vector counts as one row of its length).
std::vector<int> RowCounts(const TDynVarArray &t)
{
    // A vector [7] and a matrix [[7]] both give {1}, so a test that must tell them apart has to
    // look at Depth as well.
    if (t.Depth() == 1)
        return {t.Count()};
    std::vector<int> out;
    for (const auto &r : t.Children())
        out.push_back(r->Count());
    return out;
}

TEST_F(TableOpsTest, ConstructionSizesAndFill)
{
    struct Case {
        TOperatorHandlerId id;
        std::vector<TComplexData> args;
        std::vector<int> rows;
    };
    // Sizes are rounded, lose their sign and are raised to at least 1: 0.4 rounds to 0 and becomes
    // 1, and -3 becomes 3. For create_mat the rows come first, so (2; 3; 7) is two rows of three.
    const std::vector<Case> cases = {
        {ohCreateVect, {3, 2}, {3}},
        {ohCreateVect, {0, 5}, {1}},
        {ohCreateVect, {0.4, 5}, {1}},
        {ohCreateVect, {2.5, 1}, {2}}, // halves to even
        {ohCreateVect, {3.5, 1}, {4}},
        {ohCreateVect, {-3, 1}, {3}},
        {ohCreateMat, {0, 0, 7}, {1}},
        {ohCreateMat, {2, 3, 7}, {3, 3}},
        {ohCreateMat, {-2, 0.2, 7}, {1, 1}},
        {ohCreateSquaremat, {2, 7}, {2, 2}},
        {ohCreateDiagmat, {3, 7}, {3, 3, 3}},
    };
    for (const Case &c : cases) {
        clearTexts();
        auto r = RunValues(c.id, c.args);
        ASSERT_TRUE(r->call.ResultTable) << OperatorHandlerName(c.id);
        const TDynVarArray &t = *r->call.ResultTable;
        EXPECT_EQ(RowCounts(t), c.rows) << OperatorHandlerName(c.id) << " " << c.args[0].Real;
        EXPECT_TRUE(noText());
        // In all these operators the fill value is the last argument, after one size or two.
        const TComplexData x = c.args.back();
        for (int i = 0; i < t.Count(); ++i) {
            const TDynVarArray *row = t.GetChild(i);
            // In a vector the children are the elements themselves and have no children, so the
            // value is compared here. A matrix goes on to the loop over its cells.
            if (row->Count() == 0) {
                EXPECT_EQ(row->Value, x);
                continue;
            }
            for (int j = 0; j < row->Count(); ++j) {
                // Only create_diagmat leaves cells at zero, those off the diagonal.
                const bool zero = c.id == ohCreateDiagmat && i != j;
                EXPECT_EQ(row->GetChild(j)->Value, zero ? ComplexZero : x);
            }
        }
    }
    EXPECT_TRUE(dialogsHost.numbers.empty());
    // create_mat(0; 0; 7) is [[7]].
    auto m = RunValues(ohCreateMat, {0, 0, 7});
    // The row counts of [7] and [[7]] are equal, so the depth is what shows that a one by one
    // matrix is still a matrix.
    EXPECT_EQ(m->call.ResultTable->Depth(), 2);
    EXPECT_EQ(m->call.ResultTable->GetChild(0)->GetChild(0)->Value, TComplexData(7));
}

TEST_F(TableOpsTest, LargeTablesAskAndTooLargeOnesAreRefusedWithTheirEstimate)
{
    // 10000 elements is the largest size made without asking, and 10001 the first that asks.
    auto ok = RunValues(ohCreateVect, {10000, 0});
    EXPECT_EQ(ok->call.ResultTable->Count(), 10000);
    EXPECT_TRUE(dialogsHost.numbers.empty());

    dialogsHost.answer = mrYes;
    auto asked = RunValues(ohCreateVect, {10001, 0});
    EXPECT_EQ(asked->call.ResultTable->Count(), 10001);
    // The dialog numbered 5 is the question, whose answer counts. The one numbered 6, further
    // down, is the refusal.
    EXPECT_EQ(dialogsHost.numbers, std::vector<int>{5});
    EXPECT_EQ(dialogsHost.texts.last(),
              QStringLiteral("Vous êtes sur le point de créer un tableau de grande taille (à 10001 "
                             "éléments)!\r\nCe tableau va consommer des ressources importantes.\r\n"
                             "En outre, les résultats relatifs à ce tableau ne seront que "
                             "partiellement affichés.\r\rÊtes-vous sûr de vouloir continuer?"));
    EXPECT_TRUE(noText());

    // Any answer but Yes refuses (the answer is the user's, not forced to Yes).
    for (int answer : {int(mrNo), int(mrCancel)}) {
        dialogsHost.answer = answer;
        clearTexts();
        // 101 x 100 is 10100 elements, which is above the limit for asking and below the maximum
        // of 50000, so the answer alone decides.
        auto declined = RunValues(ohCreateMat, {101, 100, 3});
        EXPECT_EQ(RowCounts(*declined->call.ResultTable), std::vector<int>{1});
        // A refused table is replaced by a single zero and not by the fill value, here 3. The
        // caller still gets a table it can index.
        EXPECT_EQ(declined->call.ResultTable->GetChild(0)->Value, ComplexZero);
        EXPECT_EQ(errorText(), QStringLiteral("tableau non créé"));
        EXPECT_EQ(dialogsHost.numbers.back(), 5);
    }

    // Refused whatever the answer; C x 400 div 2^20 as the estimate.
    dialogsHost.answer = mrYes;
    struct Big {
        TOperatorHandlerId id;
        std::vector<TComplexData> args;
        const char *count;
        const char *megabytes;
    };
    // The estimate is cut to a whole number: 60000 x 400 = 24000000, divided by 1048576, is 22.9
    // and shows as 22. A side of 224 is the first whose square passes 50000, since 223 x 223 =
    // 49729. The diagonal matrix counts all its cells, not just the 224 that are filled.
    const std::vector<Big> bigs = {
        {ohCreateVect, {50001, 0}, "50001", "19"},
        {ohCreateMat, {300, 200, 0}, "60000", "22"},
        {ohCreateSquaremat, {224, 0}, "50176", "19"},
        {ohCreateDiagmat, {224, 0}, "50176", "19"},
        // 65536 x 65536 = 2^32 elements, which wraps to 0 in 32 bits.
        {ohCreateMat, {65536, 65536, 0}, "4294967296", "1638400"},
        {ohCreateMat, {-65536, 65536, 0}, "4294967296", "1638400"},
    };
    for (const Big &b : bigs) {
        // Cleared so that the comparison covers this case alone: exactly one dialog, the refusal,
        // without the question before it.
        dialogsHost.numbers.clear();
        clearTexts();
        auto r = RunValues(b.id, b.args);
        EXPECT_EQ(dialogsHost.numbers, std::vector<int>{6}) << b.count;
        EXPECT_EQ(dialogsHost.texts.last(),
                  QStringLiteral("Vous êtes sur le point de créer un tableau de trop grande taille "
                                 "(à ")
                      + QString::fromUtf8(b.count)
                      + QStringLiteral(" éléments, maximum=50000)!\r\nCe tableau consommerait des "
                                       "ressources trop importantes (~")
                      + QString::fromUtf8(b.megabytes) + QStringLiteral(" Mo).\r\rAbandon!"));
        EXPECT_EQ(errorText(), QStringLiteral("tableau non créé"));
        EXPECT_EQ(RowCounts(*r->call.ResultTable), std::vector<int>{1});
    }
}

TEST_F(TableOpsTest, SizesThatAreNotFiniteOrHugeAreRefusedBeforeAnyAllocation)
{
    const double nan = std::nan("");
    // The value 1e300 is finite but far beyond any integer type, so a check for infinity and NaN
    // alone would let it through to the conversion.
    const std::vector<std::vector<TComplexData>> vects = {{nan, 1}, {Inf, 1}, {-Inf, 1}, {1e300, 1}};
    for (const auto &args : vects) {
        clearTexts();
        auto r = RunValues(ohCreateVect, args);
        EXPECT_EQ(errorText(), QStringLiteral("tableau non créé")) << args[0].Real;
        EXPECT_EQ(RowCounts(*r->call.ResultTable), std::vector<int>{1});
    }
    // One bad size is enough, whichever place it is in. 9.3e18 lies just above 2^63, about
    // 9.22e18, so it does not fit a signed 64-bit integer even before the two sizes are
    // multiplied.
    for (const auto &args : std::vector<std::vector<TComplexData>>{
             {nan, 2, 0}, {2, Inf, 0}, {1e300, 1e300, 0}, {9.3e18, 9.3e18, 0}}) {
        clearTexts();
        auto r = RunValues(ohCreateMat, args);
        EXPECT_EQ(errorText(), QStringLiteral("tableau non créé"));
        EXPECT_EQ(RowCounts(*r->call.ResultTable), std::vector<int>{1});
    }
}

TEST_F(TableOpsTest, StatisticsOfAVector)
{
    const TDynVarArray v = Vec({1, 2, 3});
    EXPECT_EQ(RunTable(ohSomVect, &v)->call.Result, TComplexData(6));
    EXPECT_EQ(Reals(*RunTable(ohSomcumVect, &v)->call.ResultTable),
              (std::vector<double>{1, 3, 6}));
    EXPECT_EQ(RunTable(ohMoyVect, &v)->call.Result, TComplexData(2));
    // The sum of squares is divided by the number of elements, not by one less: with mean 2 it is
    // (1 + 0 + 1) / 3.
    EXPECT_NEAR(RunTable(ohVarVect, &v)->call.Result.Real, 2.0 / 3.0, 1e-15);
    EXPECT_NEAR(RunTable(ohSigVect, &v)->call.Result.Real, std::sqrt(2.0 / 3.0), 1e-15);
    EXPECT_TRUE(noText());

    // Complex squares, not squared moduli: ((i)² + (-i)²) / 2 = -1.
    const TDynVarArray c = Vec({{0, 1}, {0, -1}});
    for (bool real : {true, false}) {
        setRealMode(real);
        EXPECT_EQ(RunTable(ohVarVect, &c)->call.Result, TComplexData(-1));
    }
    // Its standard deviation: i in complex mode, refused by sqrt in real mode.
    setRealMode(false);
    const TComplexData sig = RunTable(ohSigVect, &c)->call.Result;
    EXPECT_NEAR(sig.Real, 0, 1e-15);
    EXPECT_NEAR(sig.Imaginary, 1, 1e-15);
    setRealMode(true);
    clearTexts();
    // The deviation is the root of the variance -1, which has no real value. The message carries
    // the name of sqrt, not that of the statistic that was called.
    EXPECT_EQ(RunTable(ohSigVect, &c)->call.Result, ComplexZero);
    EXPECT_EQ(errorText(), QStringLiteral("sqrt: |argument non valide"));

    const TDynVarArray m = Mat({{1, 2}, {3, 4}});
    const TDynVarArray empty;
    for (TOperatorHandlerId id : {ohSomVect, ohSomcumVect, ohMoyVect, ohVarVect, ohSigVect}) {
        // The cast gives the list one element type, since a bare nullptr among pointers would keep
        // it from being deduced. For a null pointer RunTable adds no table, so this case is a call
        // without a table argument.
        for (const TDynVarArray *t : {&m, &empty, static_cast<const TDynVarArray *>(nullptr)}) {
            clearTexts();
            auto r = RunTable(id, t);
            EXPECT_EQ(errorText(), QString::fromUtf8(OperatorHandlerName(id))
                                       + QStringLiteral(": tableau à 1 dimension requis"));
            EXPECT_EQ(r->call.Result, ComplexZero);
            if (id == ohSomcumVect) {
                // The cumulated sum has a table as its result, so even a refused call must leave
                // one, though empty.
                EXPECT_EQ(r->call.ResultTable->Count(), 0);
            }
        }
    }
}

TEST_F(TableOpsTest, ParametricCurvesAndSurfacesGiveTheirPoint)
{
    TableCall c;
    c.exprs = {[](const TComplexData &t, TComplexData &r) { r = {t.Real * t.Real, 0}; },
               [](const TComplexData &t, TComplexData &r) { r = {t.Real * t.Real * t.Real, 0}; }};
    // The curve is evaluated at the last value, 2, giving 2 x 2 = 4 and 2 x 2 x 2 = 8. The three
    // values before it do not show in the point.
    c.args = {0, 1, 100, 2};
    EXPECT_EQ(Reals(*c.run(ohParam).ResultTable), (std::vector<double>{4, 8}));

    // Fx fails: x becomes 0 and Fy is not evaluated.
    int fyCalls = 0;
    // The expression writes 5 before it reports its error, so the zero expected for x shows that a
    // value delivered along with an error is dropped.
    c.exprs = {[](const TComplexData &, TComplexData &r) {
                   r = {5, 0};
                   evalState().ErrorText = QStringLiteral("f: |échec");
               },
               [&](const TComplexData &, TComplexData &r) {
                   ++fyCalls;
                   r = {7, 0};
               }};
    // The frame can be used again because run builds a new call from the argument lists each time.
    // Both coordinates are zero here, y because its expression was skipped.
    EXPECT_EQ(Reals(*c.run(ohParam).ResultTable), (std::vector<double>{0, 0}));
    EXPECT_EQ(fyCalls, 0);

    // The error left by the failing expression would otherwise still be there for the noText check
    // at the end.
    clearTexts();
    TableCall s;
    s.exprs2 = {[](const TComplexData &u, const TComplexData &v, TComplexData &r) {
                    r = {u.Real + v.Real, 0};
                },
                [](const TComplexData &u, const TComplexData &v, TComplexData &r) {
                    r = {u.Real * v.Real, 0};
                },
                [](const TComplexData &u, const TComplexData &, TComplexData &r) { r = {u.Real, 1}; }};
    // The last two values are the parameters u = 3 and v = 4, so the point is 3 + 4 = 7, 3 x 4 =
    // 12 and 3. The imaginary part 1 of the third coordinate must survive.
    s.args = {0, 1, 10, 0, 1, 10, 3, 4};
    auto &p = s.run(ohParam3d);
    EXPECT_EQ(Reals(*p.ResultTable), (std::vector<double>{7, 12, 3}));
    EXPECT_EQ(p.ResultTable->GetChild(2)->Value.Imaginary, 1);
    EXPECT_TRUE(noText());
}

TEST_F(TableOpsTest, PointHist3DChecksTheShapeAndReturnsTheCopy)
{
    const QString shortRow
        = QStringLiteral("Point_Hist3D: au moins trois éléments requis ( [xi;yi;zi] )");
    const QString shape = QStringLiteral("Point_Hist3D: tableau à 2 ou 3 dimensions requis");
    TDynVarArray deep3;
    deep3.AppendChild(Mat({{1, 2, 3}, {1, 2, 3}}));
    // The short row is the very last one, so a check that looked only at the first table or the
    // first row would miss it.
    deep3.AppendChild(Mat({{1, 2, 3}, {1, 2}}));
    TDynVarArray good3;
    // A row may be longer than three elements; the fourth is accepted and kept in the result.
    good3.AppendChild(Mat({{1, 2, 3}, {4, 5, 6, 7}}));
    struct Case {
        TDynVarArray table;
        QString message;
    };
    const std::vector<Case> cases = {
        {Mat({{1, 2, 3}, {4, 5, 6, 7}}), QString()},
        {Mat({{1, 2}, {3, 4, 5}}), shortRow},
        {deep3, shortRow},
        {good3, QString()},
        {Vec({1, 2, 3}), shape},
    };
    for (const Case &c : cases) {
        clearTexts();
        auto r = RunTable(ohPointHist3d, &c.table);
        EXPECT_EQ(errorText(), c.message);
        // The table comes back whole even when the check has reported an error, so the message is
        // the only difference.
        EXPECT_TRUE(r->call.ResultTable->Equals(&c.table));
    }
}

// Records what the commands ask of the windows and answers as told.
struct RecordingHost final : ITableHost {
    // One log for all the requests, so that comparing it checks the order of the calls as well as
    // their presence.
    QStringList calls;
    bool confirm = true;
    bool stored = false;
    bool storedHasTableToken = true;
    bool loadOk = true;
    bool saveOk = true;
    bool outOfMemory = false;
    QString readerMessage;
    TDynVarArray fileTable = Vec({4, 5});

    bool EditTable(TDynVarArray &table, const QString &name, TTableViewerOwner owner) override
    {
        calls << QStringLiteral("edit ") + name
                     + (owner == TTableViewerOwner::Calculator ? QStringLiteral(" calc")
                                                               : QStringLiteral(" graph"));
        // The first element is changed before the answer is given, even when that answer is a
        // cancel. A handler that kept the table after a cancel would be seen by the 42 in its
        // result.
        if (table.Count() > 0)
            table.GetChild(0)->Value = {42, 0};
        return confirm;
    }
    bool IsStoredTable(const QString &name) override
    {
        calls << QStringLiteral("stored? ") + name;
        return stored;
    }
    bool ReplaceStoredTable(const QString &name, const TDynVarArray &table) override
    {
        // The first element goes into the log to show which table was handed over: 42 means the
        // edited one.
        calls << QStringLiteral("replace ") + name + QStringLiteral(" ")
                     + QString::number(table.GetChild(0)->Value.Real);
        return storedHasTableToken;
    }
    void DocumentModified() override { calls << QStringLiteral("modified"); }
    bool LoadTableFile(const QString &name, TDynVarArray &table, QString &fileName) override
    {
        calls << QStringLiteral("load ") + name;
        // Thrown before the table, the file name or the error text is touched, as when the reader
        // itself cannot be made.
        if (outOfMemory)
            throw std::bad_alloc();
        if (!readerMessage.isEmpty())
            evalState().ErrorText = readerMessage;
        // Table and file name are filled even when loadOk is false, which lets a test see that the
        // handler drops both after a failed load.
        table = fileTable;
        fileName = QStringLiteral("/data/t.jtb");
        return loadOk;
    }
    bool SaveTableFile(const TDynVarArray &, const QString &name) override
    {
        calls << QStringLiteral("save ") + name;
        if (outOfMemory)
            throw std::bad_alloc();
        return saveOk;
    }
    void ChooseSaveAnimationWindow() override { calls << QStringLiteral("choose"); }
    void StartOpenAnimation() override { calls << QStringLiteral("open anim"); }
    void StartSaveAnimation() override { calls << QStringLiteral("save anim"); }
    void ClearOpenAnimationWindow() override { calls << QStringLiteral("clear open"); }
    void ClearSaveAnimationWindow() override { calls << QStringLiteral("clear save"); }
};

class TableCommandsTest : public TableOpsTest {
protected:
    RecordingHost host;
    void registerMore() override
    {
        // The base step comes first for the handlers, the dialogs and the clean states. The table
        // host is added on top.
        TableOpsTest::registerMore();
        setTableHost(&host);
    }
    std::unique_ptr<TableCall> Open(const QString &name)
    {
        auto c = std::make_unique<TableCall>();
        c->texts = {name};
        c->run(ohOpenfileTab);
        return c;
    }
};

const QString LoadFailed = QStringLiteral(
    "échec de chargement de tableau (fichier incorrect, vide ou problème d'ouverture)");
const QString SaveFailed = QStringLiteral("échec d'enregistrement du tableau");

TEST_F(TableCommandsTest, CreateVisualTabEditsAOneElementTable)
{
    auto r = std::make_unique<TableCall>();
    r->run(ohCreateVisualtab);
    // An unnamed new table is shown under the name "?". The document is marked as modified only
    // after the edit is confirmed, as the cancelled run below shows.
    EXPECT_EQ(host.calls, QStringList({"edit ? calc", "modified"}));
    EXPECT_EQ(Reals(*r->call.ResultTable), std::vector<double>{42});
    EXPECT_TRUE(noText());

    host.calls.clear();
    host.confirm = false;
    r->run(ohCreateVisualtab);
    EXPECT_EQ(host.calls, QStringList({"edit ? calc"}));
    // The host wrote 42 into the table before cancelling, so this 0 comes from a fresh one-element
    // table and not from the edited one.
    EXPECT_EQ(Reals(*r->call.ResultTable), std::vector<double>{0});
    EXPECT_EQ(errorText(), QStringLiteral("impossible d'exécuter la commande"));
}

TEST_F(TableCommandsTest, VoirTabReturnsTheEditedTableAndUpdatesAStoredOne)
{
    const TDynVarArray t = Vec({1, 2});
    auto view = [&](const QString &name) {
        auto c = std::make_unique<TableCall>();
        c->tables = {&t};
        c->texts = {name};
        c->run(ohVoirTab);
        return c;
    };
    auto plain = view(QStringLiteral("[1;2]"));
    // The text "[1;2]" is not the name of a stored table, so the viewer is opened with an empty
    // name, hence the two spaces in the log.
    EXPECT_EQ(host.calls, QStringList({"stored? [1;2]", "edit  graph"}));
    EXPECT_EQ(Reals(*plain->call.ResultTable), (std::vector<double>{42, 2}));
    EXPECT_EQ(Reals(t), (std::vector<double>{1, 2})); // the argument is untouched

    host.calls.clear();
    host.stored = true;
    auto stored = view(QStringLiteral("T"));
    // The stored table is replaced after the edit, with the edited values. The handler itself does
    // not report the document as modified here.
    EXPECT_EQ(host.calls, QStringList({"stored? T", "edit T graph", "replace T 42"}));
    EXPECT_EQ(Reals(*stored->call.ResultTable), (std::vector<double>{42, 2}));

    // A stored operator without table token leaves the result empty, as does a cancel.
    host.storedHasTableToken = false;
    // The edit was confirmed, yet the result stays empty, so the result depends on the replacement
    // succeeding as well.
    EXPECT_EQ(view(QStringLiteral("T"))->call.ResultTable->Count(), 0);
    host.storedHasTableToken = true;
    host.confirm = false;
    host.calls.clear();
    EXPECT_EQ(view(QStringLiteral("T"))->call.ResultTable->Count(), 0);
    EXPECT_EQ(host.calls, QStringList({"stored? T", "edit T graph"}));
    // Cancelling the viewer is silent, unlike cancelling create_visualtab, which reports an error.
    EXPECT_TRUE(noText());
}

TEST_F(TableCommandsTest, OpenFileTabLoadsThroughTheHost)
{
    auto ok = Open(QStringLiteral("mesures.jtb"));
    // The animation starts once the file is loaded. On a failure the animation window is cleared
    // instead.
    EXPECT_EQ(host.calls, QStringList({"load mesures.jtb", "open anim"}));
    EXPECT_EQ(Reals(*ok->call.ResultTable), (std::vector<double>{4, 5}));
    EXPECT_EQ(tableFileState().LastTableFileName, QStringLiteral("/data/t.jtb"));
    EXPECT_TRUE(noText());

    host.calls.clear();
    host.loadOk = false;
    auto failed = Open(QString());
    EXPECT_EQ(host.calls, QStringList({"load ", "clear open"}));
    // The host had filled the table with 4 and 5, but a failed load gives a single zero.
    EXPECT_EQ(Reals(*failed->call.ResultTable), std::vector<double>{0});
    EXPECT_EQ(errorText(), LoadFailed);
    // The name stored by the successful load just before is emptied, so a failure leaves no stale
    // file name.
    EXPECT_TRUE(tableFileState().LastTableFileName.isEmpty());

    // The reader's own message stays.
    clearTexts();
    // The load still fails, since loadOk remains false. The general message is set only when the
    // reader has left none, so the more precise text is kept.
    host.readerMessage = QStringLiteral("tableau non créé");
    Open(QStringLiteral("big.jtb"));
    EXPECT_EQ(errorText(), QStringLiteral("tableau non créé"));

    // The reader cannot be made.
    clearTexts();
    host.readerMessage.clear();
    host.outOfMemory = true;
    host.calls.clear();
    auto memory = Open(QStringLiteral("a.jtb"));
    EXPECT_EQ(host.calls, QStringList({"load a.jtb", "clear open"}));
    // The exception ends in the handler: the user gets one dialog, and the rest goes as for any
    // failed load. The dialog texts are not cleared in this test, so the comparison also shows
    // that the earlier failures opened none.
    EXPECT_EQ(dialogsHost.texts, QStringList{QStringLiteral("Mémoire disponible insuffisante !")});
    EXPECT_EQ(errorText(), LoadFailed);
    EXPECT_EQ(Reals(*memory->call.ResultTable), std::vector<double>{0});
}

TEST_F(TableCommandsTest, WriteFileTabSavesThroughTheHostAndReturnsItsArgument)
{
    const TDynVarArray t = Mat({{1, 2}, {3, 4}});
    auto ok = RunTable(ohWritefileTab, &t);
    // The window is chosen before saving, so that it is known when the animation starts or has to
    // be cleared. The call passes no text, so the host receives an empty name.
    EXPECT_EQ(host.calls, QStringList({"choose", "save ", "save anim"}));
    EXPECT_TRUE(ok->call.ResultTable->Equals(&t));
    EXPECT_TRUE(noText());

    host.calls.clear();
    host.saveOk = false;
    auto failed = RunTable(ohWritefileTab, &t);
    EXPECT_EQ(host.calls, QStringList({"choose", "save ", "clear save"}));
    EXPECT_TRUE(failed->call.ResultTable->Equals(&t));
    EXPECT_EQ(errorText(), SaveFailed);

    clearTexts();
    host.outOfMemory = true;
    RunTable(ohWritefileTab, &t);
    // Running out of memory adds a dialog to the usual error. The plain failure above showed none,
    // as this is the only text.
    EXPECT_EQ(dialogsHost.texts, QStringList{QStringLiteral("Mémoire disponible insuffisante !")});
    EXPECT_EQ(errorText(), SaveFailed);
}

TEST_F(TableCommandsTest, WhileADocumentLoadsNoWindowOpensAndNoFileIsTouched)
{
    // Set after the fixture's reset and put back by TearDown, so the flag holds for this test
    // only.
    busyState().DocumentLoading = true;
    const TDynVarArray t = Vec({1, 2});

    auto written = RunTable(ohWritefileTab, &t);
    EXPECT_TRUE(written->call.ResultTable->Equals(&t));
    // Writing is skipped without a message and the table passes through. Opening, below, reports
    // its ordinary load error instead.
    EXPECT_TRUE(noText());

    auto opened = Open(QStringLiteral("/etc/passwd"));
    EXPECT_EQ(Reals(*opened->call.ResultTable), std::vector<double>{0});
    EXPECT_EQ(errorText(), LoadFailed);

    // Removes the load error, so that the text checked after create_visualtab cannot be left over
    // from opening.
    clearTexts();
    TableCall v;
    v.tables = {&t};
    v.texts = {QStringLiteral("T")};
    EXPECT_EQ(v.run(ohVoirTab).ResultTable->Count(), 0);

    TableCall visual;
    visual.run(ohCreateVisualtab);
    EXPECT_EQ(errorText(), QStringLiteral("impossible d'exécuter la commande"));

    // Only the start of each entry is compared, and only for loading, saving and editing. Other
    // requests, such as asking whether a name is stored, may appear in the log.
    for (const QString &call : host.calls) {
        EXPECT_FALSE(call.startsWith(QStringLiteral("load"))) << call.toStdString();
        EXPECT_FALSE(call.startsWith(QStringLiteral("save"))) << call.toStdString();
        EXPECT_FALSE(call.startsWith(QStringLiteral("edit"))) << call.toStdString();
    }
}

// This test uses the base fixture, which installs no table host, so the commands fall back on the
// default one and work on real files.
TEST_F(TableOpsTest, DefaultHostReadsAndWritesNamedTableFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("t.jtb"));
    // Rows of different lengths and the complex element 2 + 3i must both survive writing and
    // reading.
    const TDynVarArray t = Mat({{1, {2, 3}}, {4}});
    ASSERT_TRUE(WriteTableFile(path, t));

    TableCall open;
    open.texts = {path};
    EXPECT_TRUE(open.run(ohOpenfileTab).ResultTable->Equals(&t));
    EXPECT_EQ(tableFileState().LastTableFileName, path);
    EXPECT_TRUE(noText());

    // No dialog without windows: an empty name, a missing file and writefile_tab fail.
    for (const QString &name : {QString(), dir.filePath(QStringLiteral("none.jtb"))}) {
        clearTexts();
        TableCall missing;
        missing.texts = {name};
        EXPECT_EQ(Reals(*missing.run(ohOpenfileTab).ResultTable), std::vector<double>{0});
        EXPECT_EQ(errorText(), LoadFailed);
    }
    clearTexts();
    // The call gives no file name, so nothing can be saved, but the argument still comes back as
    // the result.
    EXPECT_TRUE(RunTable(ohWritefileTab, &t)->call.ResultTable->Equals(&t));
    EXPECT_EQ(errorText(), SaveFailed);
}

} // namespace
} // namespace jorvane::testing::tableops_test
