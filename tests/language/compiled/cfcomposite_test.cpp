/*
 * Builds functions token by token, without parsing any text, and checks what CFcomposite does with
 * them: its token columns and stores, copying, comparison, domains, dependences, renaming and the
 * drawing setters. The fixture's helpers turn a row of the operator table, a number or a semicolon
 * into one appended token, with the level given by the caller. A token that names a user operator
 * is resolved through a slot of the definition store, so several tests fill slots before they
 * build the function that uses them. Hooks and the modification host are global state, which the
 * fixture installs before a test and takes away after it.
 */
#include "tablefixture.h"

#include "language/compiled/cfcomposite.h"
#include "language/compiled/cfcompositehost.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace jorvane {
namespace {

// Counts the document-modified signals.
struct CountingHost final : ICFcompositeHost {
    // Counts calls, not changed fields or net effects. A test that measures one step sets it back
    // to zero just before that step.
    int Modified = 0;
    void SetDocumentModified() override { ++Modified; }
};

// A graph window with its own defaults records.
struct FakeOwner final : IFunctionOwner {
    explicit FakeOwner(TFunctionOwnerKind k) : kind(k) {}
    TFunctionOwnerKind OwnerKind() const override { return kind; }
    TFunctionDefaults2D &FunctionDefaults2D() override { return d2; }
    // A window that is not fokGraph3D answers null although d3 exists, so code that takes 3D
    // defaults has to test the pointer first.
    TFunctionDefaults3D *FunctionDefaults3D() override { return kind == fokGraph3D ? &d3 : nullptr; }
    TFunctionOwnerKind kind;
    TFunctionDefaults2D d2;
    TFunctionDefaults3D d3;
};

// Helpers here write the columns as they are told: kind, level and text are not checked against
// each other, so a test must give levels that make sense together, such as arguments at 11 with
// the semicolon between them at 10.
class CFcompositeTest : public OperatorTableTest {
protected:
    void SetUp() override
    {
        // The base part goes first here and last in TearDown, so the operator table that Row and
        // AddRow read is there for as long as the rest of the fixture.
        OperatorTableTest::SetUp();
        SetCFcompositeHost(&host);
        // Default hooks replace whatever an earlier test installed. Without this, a domain
        // evaluator set by one test would still answer in the next.
        cfcompositeHooks() = TCFcompositeHooks();
        busyState().reset();
    }
    void TearDown() override
    {
        // The host is a member of the fixture, which googletest destroys after TearDown. The
        // global pointer has to be cleared before that, or it would outlive the object.
        SetCFcompositeHost(nullptr);
        cfcompositeHooks() = TCFcompositeHooks();
        OperatorTableTest::TearDown();
    }
    // The name must be in the table, since the result is used directly as an index into its
    // columns. A missing name gives indexOf's -1 and is recorded as a failure under that name.
    int Row(const char *name) const
    {
        const int row = int(t.OpStringNames.indexOf(QString::fromUtf8(name)));
        EXPECT_GE(row, 0) << name;
        return row;
    }
    // Appends the token of an operator-table row, with the row's columns.
    void AddRow(CFcomposite &f, int row, TObjetType kind, int level, QString text = QString())
    {
        const size_t r = size_t(row);
        // An empty text stands for the operator's own name from the table. A test that needs a
        // parenthesis clinging to the name has to pass the text itself.
        if (text.isEmpty()) text = t.OpStringNames[row];
        f.InsertToken(f.TokenCount, TTokenPointer::FromOpFunction(t.OpFunctions[r]), kind, level,
                      t.OpMaxArgs[r], text, t.OpMinArgs[r], t.OpExprArgs[r], t.OpTabArgs[r],
                      false, t.OpReserved[r], t.OpResult[r]);
    }
    // The defaults suit a unary operator at the outermost level. A binary one needs its own kind
    // and level, as "*" gets ot_OpBinaire and 9 between operands at 11.
    void AddHandler(CFcomposite &f, const char *name, TObjetType kind = ot_OpUnaire, int level = 5)
    {
        AddRow(f, Row(name), kind, level);
    }
    static void AddConstant(CFcomposite &f, double v, int level = 5, const QString &text = {})
    {
        // The value goes into the constant store of f itself and the token holds the reference
        // that comes back, so a token made for one function must not be put into another. The text
        // is a mere label and need not agree with the value.
        f.InsertToken(f.TokenCount, f.AddConstant(TComplexData(v)), ot_Constante, level, 0,
                      text.isEmpty() ? QStringLiteral("c") : text, 0, 0, 0, false, 0, or_Cons);
    }
    // The level has to be lower than that of the arguments on both sides, because that is what
    // separates them: 10 between arguments at 11.
    static void AddSemicolon(CFcomposite &f, int level)
    {
        f.InsertToken(f.TokenCount, TTokenPointer::Handler(ohSemicolon), ot_OpUnaire, level, 1,
                      QStringLiteral(";"), 0, 0, 0, false, 0, or_None);
    }
    // One token is spread over parallel columns under a common index, so an insertion or deletion
    // that misses a column would shift the later tokens' data against each other. The counts of
    // constants and tables must likewise agree with their stores.
    static void ExpectColumnsInStep(const CFcomposite &f)
    {
        const size_t n = size_t(f.TokenCount);
        EXPECT_EQ(f.TokenPointers.size(), n);
        EXPECT_EQ(f.TokenKinds.size(), n);
        EXPECT_EQ(f.TokenLevels.size(), n);
        EXPECT_EQ(f.TokenMaxArgs.size(), n);
        EXPECT_EQ(size_t(f.TokenTexts.size()), n);
        EXPECT_EQ(f.TokenMinArgs.size(), n);
        EXPECT_EQ(f.TokenExprArgs.size(), n);
        EXPECT_EQ(f.TokenTabArgs.size(), n);
        EXPECT_EQ(f.TokenFlags.size(), n);
        EXPECT_EQ(f.TokenReserved.size(), n);
        EXPECT_EQ(f.TokenResults.size(), n);
        EXPECT_EQ(f.TokenFormalIndices.size(), n);
        EXPECT_EQ(f.ConstantCount, f.ConstantStore.Count());
        EXPECT_EQ(f.TableCount, f.TableStore.Count());
    }
    // googletest builds a new fixture for each test, so the count starts at zero each time.
    CountingHost host;
};

TEST(TokenPointer, TaggedReferencesCompareByWhatTheyDesignate)
{
    // Two cells built alike but at different addresses: references to them must differ, because
    // identity goes by the cell and not by the number in it.
    TComplexData a, b;
    EXPECT_EQ(TTokenPointer::Value(&a), TTokenPointer::Value(&a));
    EXPECT_NE(TTokenPointer::Value(&a), TTokenPointer::Value(&b));
    EXPECT_NE(XMarker, YMarker);
    EXPECT_NE(TTokenPointer::NestedSlot(1), TTokenPointer::NestedSlot(2));
    // Handler, constant and user operators must each survive the way into a token reference and
    // back. The empty operator becomes nil, and a reference to a value has no handler, which reads
    // as ohNone.
    for (TOpFunction f : {TOpFunction::handler(ohSin), TOpFunction::constant(3), TOpFunction::user(7)})
        EXPECT_EQ(TTokenPointer::FromOpFunction(f).ToOpFunction(), f);
    EXPECT_TRUE(TTokenPointer::FromOpFunction(TOpFunction()).IsNil());
    EXPECT_EQ(TTokenPointer::Handler(ohParam).HandlerId(), ohParam);
    EXPECT_EQ(TTokenPointer::Value(&a).HandlerId(), ohNone);
}

TEST_F(CFcompositeTest, CreateWithoutOwnerGivesTheDocumentedDefaults)
{
    CFcomposite f;
    EXPECT_EQ(f.Owner, nullptr);
    EXPECT_EQ(f.TMin, TComplexData(0.0));
    EXPECT_EQ(f.TMax, TComplexData(10.0));
    EXPECT_EQ(f.NTStep, 200);
    // The four domains u, v, x and y share one set of defaults. The first element spells out
    // std::tuple so that the type of the list can be deduced; the others are converted to it.
    for (auto [lo, hi, n] : {std::tuple{f.UMin, f.UMax, f.NUStep}, {f.VMin, f.VMax, f.NVStep},
                             {f.XMin, f.XMax, f.NXStep}, {f.YMin, f.YMax, f.NYStep}}) {
        EXPECT_EQ(lo, TComplexData(0.0));
        EXPECT_EQ(hi, TComplexData(10.0));
        EXPECT_EQ(n, 20);
    }
    EXPECT_EQ(f.MaxConstants, 1000000);
    EXPECT_TRUE(f.ShowErrors && f.ShowErrorStat && f.ShowErrorSystUp && f.ShowErrorSystDown);
    EXPECT_TRUE(f.DefaultShapes);
    EXPECT_TRUE(f.NeedsRecompute);
    EXPECT_TRUE(f.TextureChanged);
    EXPECT_FALSE(f.Loading);
    EXPECT_FALSE(f.DependencyChanged);
    EXPECT_EQ(f.DotErrorCap, 3);
    EXPECT_EQ(f.Nature, fnContinuous);
    EXPECT_EQ(f.Color, 0);
    EXPECT_EQ(f.PointShape, 0);
    EXPECT_EQ(f.WireFrameWidth, 0.0f);
    EXPECT_EQ(f.ShowMode, 0);
    EXPECT_TRUE(f.TextureBitMap.isNull());
    EXPECT_EQ(f.TokenCount, 0);
    EXPECT_EQ(f.NestedCount, 0);
    EXPECT_TRUE(f.EntryText.isEmpty());
    ExpectColumnsInStep(f);
    // The constructor must fill the fields without reporting a change, or opening a window would
    // already mark the document.
    EXPECT_EQ(host.Modified, 0);
}

TEST_F(CFcompositeTest, CreateTakesTheStyleOfItsWindow)
{
    FakeOwner w2(fokGraph2D);
    w2.d2.Color = 0x123456;
    w2.d2.PointShape = 4;
    w2.d2.ErrorSystDownColor = 77;
    CFcomposite f2(&w2);
    EXPECT_EQ(f2.Color, 0x123456);
    EXPECT_EQ(f2.PointShape, 4);
    EXPECT_EQ(f2.ErrorSystDownColor, 77);
    EXPECT_EQ(f2.NXStep, 20); // a 2D window leaves the 3D domain alone

    FakeOwner w3(fokGraph3D);
    // A function in a 3D window draws on both records: Width comes from d2, while the wire frame,
    // domain, texture and background come from d3.
    w3.d2.Width = 3;
    w3.d3.WireFrameWidth = 1.5f;
    // The record keeps real and imaginary parts apart and the function joins them: 2.0 and 1.0
    // become XMax = 2+i, while XMin, whose imaginary part is left alone, becomes -2.
    w3.d3.XMinRe = -2.0;
    w3.d3.XMaxRe = 2.0;
    w3.d3.XMaxIm = 1.0;
    w3.d3.NXStep = 33;
    w3.d3.PhiAngle = 0.25f;
    w3.d3.BitMap = QImage(4, 3, QImage::Format_RGB32);
    w3.d3.BkgBrushStyle = mbsCross;
    w3.d3.TextureName = QStringLiteral("bois");
    CFcomposite f3(&w3);
    EXPECT_EQ(f3.Width, 3);
    EXPECT_EQ(f3.WireFrameWidth, 1.5f);
    EXPECT_EQ(f3.XMin, TComplexData(-2.0));
    EXPECT_EQ(f3.XMax, TComplexData(2.0, 1.0));
    EXPECT_EQ(f3.NXStep, 33);
    EXPECT_EQ(f3.PhiAngle, 0.25f);
    EXPECT_EQ(f3.TextureBitMap.size(), QSize(4, 3));
    EXPECT_EQ(f3.BkgBrushStyle, mbsCross);
    EXPECT_EQ(f3.TextureName, QStringLiteral("bois"));
    // Building a function is no change of the document.
    EXPECT_EQ(host.Modified, 0);
}

TEST_F(CFcompositeTest, InsertAndDeleteKeepTheColumnsInStep)
{
    CFcomposite f;
    // An index outside the tokens appends instead of failing. The texts grow as "a", "ab", "abc",
    // then "dabc" after inserting at 0 and "deabc" after inserting at 1.
    f.InsertTokenBasic(-1, XMarker, ot_Variable, 5, 0, QStringLiteral("a"), 0, 0, 0);
    f.InsertTokenBasic(5, XMarker, ot_Variable, 5, 0, QStringLiteral("b"), 0, 0, 0);   // past end
    f.InsertTokenBasic(2, XMarker, ot_Variable, 5, 0, QStringLiteral("c"), 0, 0, 0);   // at end
    f.InsertTokenBasic(0, YMarker, ot_Variable, 5, 0, QStringLiteral("d"), 0, 0, 0);   // prepends
    // The full form also carries the formal-variable index, here 6. The basic form and
    // AppendEmptyToken leave it at -1, which means that the token is no formal variable.
    f.InsertTokenFull(1, TTokenPointer(), ot_FormalVariable, 7, 1, QStringLiteral("e"), 2, 3, 4,
                      true, 9, or_Tab, 6);
    EXPECT_EQ(f.GetExpressionText(), QStringLiteral("deabc"));
    ExpectColumnsInStep(f);
    EXPECT_EQ(f.TokenPointers[0], YMarker);
    EXPECT_EQ(f.TokenFormalIndices[1], 6);
    EXPECT_EQ(f.TokenFormalIndices[0], -1);
    EXPECT_TRUE(f.TokenFlags[1]);
    EXPECT_EQ(f.TokenResults[1], or_Tab);
    EXPECT_EQ(f.TokenTabArgs[1], 4);
    f.AppendEmptyToken();
    EXPECT_EQ(f.TokenKinds.back(), ot_None);
    EXPECT_TRUE(f.TokenPointers.back().IsNil());
    EXPECT_EQ(f.TokenFormalIndices.back(), -1);

    f.DeleteToken(1);
    EXPECT_EQ(f.GetExpressionText(), QStringLiteral("dabc"));
    f.DeleteToken(99); // removes the last one: the empty token
    // A negative index also takes the last token, not the first: "dabc" loses its c and becomes
    // "dab".
    f.DeleteToken(-3);
    EXPECT_EQ(f.GetExpressionText(), QStringLiteral("dab"));
    f.RemoveLastToken();
    EXPECT_EQ(f.GetExpressionText(), QStringLiteral("da"));
    ExpectColumnsInStep(f);
    f.DeleteToken(0);
    f.DeleteToken(0);
    f.DeleteToken(0); // empty: nothing happens
    f.RemoveLastToken();
    EXPECT_EQ(f.TokenCount, 0);
    ExpectColumnsInStep(f);
}

TEST_F(CFcompositeTest, NatureFollowsTheGraphOperatorsAndTheWindow)
{
    FakeOwner w3(fokGraph3D);
    // The owner is part of a case because the same operators can give different natures:
    // point_hist with param3d is fnDiscret without a window but fnParam3D in a 3D one.
    struct Case {
        std::vector<const char *> ops;
        IFunctionOwner *owner;
        TFCompositeNature nature;
    } cases[] = {
        {{}, nullptr, fnContinuous},
        {{"sin"}, nullptr, fnContinuous},
        {{"param"}, nullptr, fnParam2D},
        {{"param3d"}, nullptr, fnParam3D},
        {{"point_hist", "param3d"}, nullptr, fnDiscret},
        {{"point_hist", "param3d"}, &w3, fnParam3D},
        {{"point_hist", "param"}, nullptr, fnDiscret},
        {{"param3d", "param"}, nullptr, fnParam3D},
        {{"point_hist3d", "param"}, nullptr, fnDiscret3D},
        {{"point_hist", "point_hist3d"}, &w3, fnDiscret3D},
    };
    for (const Case &c : cases) {
        CFcomposite f(c.owner);
        for (const char *op : c.ops) AddHandler(f, op);
        EXPECT_EQ(f.GetNature(), c.nature) << (c.ops.empty() ? "" : c.ops.front());
        // GetNature returns the nature and also stores it in the function, so code that reads the
        // field sees the result of the latest call.
        EXPECT_EQ(f.Nature, c.nature);
    }
    // A point plot switches to points and, while automatic, to a visible symbol.
    CFcomposite p;
    AddHandler(p, "point_hist");
    p.GetNature();
    EXPECT_EQ(p.PenMode, 1);
    EXPECT_EQ(p.PointShape, 1);
    CFcomposite chosen;
    // With DefaultShapes off the shape counts as chosen, so 0 stays, although the same operator
    // has just moved the automatic shape to 1.
    chosen.DefaultShapes = false;
    AddHandler(chosen, "point_hist");
    chosen.GetNature();
    EXPECT_EQ(chosen.PointShape, 0);

    // Without graph operators the first stored operator or nested function decides.
    definitionStore().FCompositeTable[1].reset(new CFcomposite);
    // Slot 1 of the store is what TOpFunction::user(1) refers to. The sin in front of that token
    // settles nothing, so the parametric nature has to come out of the definition.
    AddHandler(*definitionStore().FCompositeTable[1], "param");
    CFcomposite user;
    AddHandler(user, "sin");
    user.InsertToken(user.TokenCount, TTokenPointer::FromOpFunction(TOpFunction::user(1)),
                     ot_OpUnaireComposite, 5, 1, QStringLiteral("c"), 1, 0, 0, false, 0, or_Cons);
    EXPECT_EQ(user.GetNature(), fnParam2D);
    CFcomposite nested;
    // Slots count from 1 and index Nested directly. The token holds the slot number, which has a
    // meaning just within the function that owns the nested one.
    const int slot = nested.CreateNestedFunction();
    AddHandler(*nested.Nested[size_t(slot)], "param3d");
    nested.InsertToken(0, TTokenPointer::NestedSlot(slot), ot_CFcomposite, 5, 0, QStringLiteral("n"),
                       0, 0, 0, false, 0, or_None);
    EXPECT_EQ(nested.GetNature(), fnParam3D);
}

// A function holding a constant, a table and a nested function with a constant of its own.
static void BuildRich(CFcompositeTest &, CFcomposite &f)
{
    f.Name = QStringLiteral("h");
    f.InsertToken(0, f.AddConstant(TComplexData(2.5, -1.0)), ot_Constante, 5, 0,
                  QStringLiteral("2.5-i"), 0, 0, 0, false, 0, or_Cons);
    TDynVarArray table;
    table.SetCount(3);
    // Child 1 is the one value set, and the copy test asks for this 7 after the source has been
    // freed.
    table.GetChild(1)->SetComplex(7.0, 0.0);
    f.InsertToken(1, f.AddTable(table), ot_Tableau, 5, 0, QStringLiteral("[0;7;0]"), 0, 0, 0,
                  false, 0, or_Tab);
    const int slot = f.CreateNestedFunction();
    CFcomposite &n = *f.Nested[size_t(slot)];
    n.InsertToken(0, n.AddConstant(TComplexData(4.0)), ot_Constante, 5, 0, QStringLiteral("4"), 0,
                  0, 0, false, 0, or_Cons);
    f.InsertToken(2, TTokenPointer::NestedSlot(slot), ot_CFcomposite, 5, 0, QStringLiteral("4"), 0,
                  0, 0, false, 0, or_None);
    f.Uses = {QStringLiteral("u1")};
    // Uses is assigned directly here, so its count has to be set by hand; AddUses keeps the two in
    // step by itself.
    f.UsesCount = 1;
    f.EntryText = QStringLiteral("h=...");
    f.TMax = TComplexData(3.0);
    f.NUStep = 44;
    f.Color = 99;
    f.PhiAngle = 1.25f;
    f.TextureName = QStringLiteral("t");
}

TEST_F(CFcompositeTest, AssignMakesAnIndependentDeepCopy)
{
    auto source = std::make_unique<CFcomposite>();
    BuildRich(*this, *source);
    CFcomposite copy;
    copy.Assign(source.get());
    ExpectColumnsInStep(copy);
    ASSERT_EQ(copy.TokenCount, 3);
    ASSERT_EQ(copy.NestedCount, 1);
    // Nested functions, constants and tables must be new objects, with the copied tokens pointing
    // at them. The nested token itself compares equal, because a slot number stays valid in the
    // copy's own list.
    EXPECT_NE(copy.Nested[1].get(), source->Nested[1].get());
    EXPECT_NE(copy.TokenPointers[0], source->TokenPointers[0]);
    EXPECT_NE(copy.TokenPointers[1], source->TokenPointers[1]);
    EXPECT_EQ(copy.TokenPointers[2], TTokenPointer::NestedSlot(1));
    // The capacity shrinks from the default 1000000 to the number of constants copied. The nested
    // function's 4 lives in its own store and does not count here.
    EXPECT_EQ(copy.MaxConstants, 1);
    EXPECT_EQ(copy.Name, QStringLiteral("h"));
    EXPECT_EQ(copy.Uses, source->Uses);
    EXPECT_EQ(copy.EntryText, QStringLiteral("h=..."));
    EXPECT_EQ(copy.TMax, TComplexData(3.0));
    EXPECT_EQ(copy.NUStep, 44);
    EXPECT_EQ(copy.Color, 99);
    EXPECT_EQ(copy.PhiAngle, 1.25f);
    EXPECT_EQ(copy.TextureName, QStringLiteral("t"));
    EXPECT_FALSE(copy.Loading);
    EXPECT_TRUE(copy.IsSameFunction(source.get()));

    // Changing the copy leaves the source alone, and freeing the source leaves the copy whole.
    *copy.TokenPointers[0].AsValue() = TComplexData(9.0);
    EXPECT_EQ(*source->TokenPointers[0].AsValue(), TComplexData(2.5, -1.0));
    source.reset();
    EXPECT_EQ(copy.TokenPointers[1].AsTable()->GetChild(1)->Value, TComplexData(7.0));
    // A slot is resolved through the function that holds the token, so the copy has to be asked,
    // not the source.
    const CFcomposite *nested = copy.ReferredFunction(copy.TokenPointers[2]);
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(*nested->TokenPointers[0].AsValue(), TComplexData(4.0));
    EXPECT_EQ(nested->ConstantStore.Count(), 1);

    // CopyTokens keeps the drawing attributes of the target.
    CFcomposite target;
    target.Color = 5;
    target.CopyTokens(&copy);
    EXPECT_EQ(target.Color, 5);
    EXPECT_EQ(target.TokenCount, 3);
    // Assigning null changes nothing: the three tokens stay.
    target.Assign(nullptr);
    EXPECT_EQ(target.TokenCount, 3);
}

// A function with many literals: its copy has cells of its own, and the original cleared and
// refilled leaves the copy's values alone.
TEST_F(CFcompositeTest, ACopyOfManyConstantsHasItsOwnCells)
{
    CFcomposite source;
    const int n = 3000;
    // The values k + 0.5 are exact in binary, so the comparison below can ask for equality, and
    // each token has a value of its own, which would betray a mixed-up cell.
    for (int k = 0; k < n; ++k)
        AddConstant(source, k + 0.5);
    ExpectColumnsInStep(source);
    CFcomposite copy;
    copy.CopyTokens(&source);
    ExpectColumnsInStep(copy);
    ASSERT_EQ(copy.TokenCount, n);
    EXPECT_EQ(copy.MaxConstants, n);
    // Clearing and refilling gives the source a chance to write into its cells again. If the copy
    // shared them, its first values would read -1 instead of 0.5, 1.5 and so on.
    source.ClearTokens();
    EXPECT_EQ(source.ConstantStore.Count(), 0);
    for (int k = 0; k < 10; ++k)
        AddConstant(source, -1.0);
    ExpectColumnsInStep(source);
    for (int k = 0; k < n; ++k) {
        const TComplexData *cell = copy.TokenPointers[size_t(k)].AsValue();
        ASSERT_NE(cell, nullptr);
        ASSERT_EQ(*cell, TComplexData(k + 0.5)) << k;
    }
}

TEST_F(CFcompositeTest, TheFortyFirstNestedFunctionIsRefusedWithAMessage)
{
    CFcomposite f;
    // Successful calls number the slots from 1 to 40, which leaves 0 free to mean a refusal.
    for (int k = 1; k <= MaxNestedFunctions; ++k) ASSERT_EQ(f.CreateNestedFunction(), k);
    EXPECT_TRUE(shownMessages().isEmpty());
    EXPECT_EQ(f.CreateNestedFunction(), 0);
    EXPECT_EQ(f.NestedCount, 40);
    ASSERT_EQ(shownMessages().size(), 1);
    EXPECT_EQ(shownMessages().front(),
              QStringLiteral("Nombre maximum (40) de sous-fonctions arguments de fonctions "
                             "dépassé!\rVeuillez simplifier votre expression."));
    // Valid slots run from 1 to 40. Slot 0, the answer of a refused creation, and slot 41 both
    // give null, so a caller can look up the result of CreateNestedFunction and test the pointer.
    EXPECT_NE(f.NestedFunction(40), nullptr);
    EXPECT_EQ(f.NestedFunction(41), nullptr);
    EXPECT_EQ(f.NestedFunction(0), nullptr);
}

TEST_F(CFcompositeTest, CopyTokenRangeCopiesIntoItsOwnStores)
{
    // The tokens read "abc3ef", with the constant at index 3 and plain variables elsewhere.
    CFcomposite source;
    for (int i = 0; i < 6; ++i) {
        if (i == 3)
            AddConstant(source, 3.0, 5, QStringLiteral("3"));
        else
            source.InsertTokenBasic(i, XMarker, ot_Variable, 5, 0, QString(QChar(u'a' + i)), 0, 0,
                                    0);
    }
    source.Color = 42;
    source.TextureModeFComposite3D = tmfGrad;
    source.NTStep = 77;
    CFcomposite part;
    // Both ends are included: 2 to 4 takes "c", "3" and "e". The constant moves from index 3 to
    // index 1 and into the store of part, so writing to it there leaves the source at 3.
    part.CopyTokenRange(&source, 2, 4);
    ExpectColumnsInStep(part);
    EXPECT_EQ(part.GetExpressionText(), QStringLiteral("c3e"));
    EXPECT_EQ(part.ConstantCount, 1);
    EXPECT_EQ(part.MaxConstants, 1);
    *part.TokenPointers[1].AsValue() = TComplexData(8.0);
    EXPECT_EQ(*source.TokenPointers[3].AsValue(), TComplexData(3.0));
    EXPECT_EQ(part.Color, 42);
    EXPECT_EQ(part.TextureModeFComposite3D, tmfNone); // the colouring mode is not copied
    EXPECT_EQ(part.NTStep, 200);                      // nor the parametric domains

    // A negative start, a start after the end and an end beyond the last index 5 are each refused
    // as a whole. The target keeps its earlier tokens and is neither cleared nor filled with a
    // shortened range.
    for (auto [first, last] : {std::pair{-1, 2}, {3, 2}, {4, 6}}) {
        part.CopyTokenRange(&source, first, last);
        EXPECT_EQ(part.GetExpressionText(), QStringLiteral("c3e"));
    }
}

TEST_F(CFcompositeTest, ArgumentKindsFollowTheRowColumns)
{
    CFcomposite f;
    AddHandler(f, "deriv");
    AddHandler(f, "inv_mat");
    // The kinds come one per argument: two expressions for deriv, one table for inv_mat. An index
    // before the first token or equal to the token count gives an empty list.
    EXPECT_EQ(f.GetArgumentKinds(0), (TDynObjetArgArray{oa_Cons, oa_Cons}));
    EXPECT_EQ(f.GetArgumentKinds(1), (TDynObjetArgArray{oa_Tab}));
    EXPECT_TRUE(f.GetArgumentKinds(2).empty());
    EXPECT_TRUE(f.GetArgumentKinds(-1).empty());
}

TEST_F(CFcompositeTest, FormalVariablesComeSortedByIndexThroughNestedFunctions)
{
    CFcomposite f;
    auto formal = [](CFcomposite &g, const char *text, int index) {
        g.InsertTokenFull(g.TokenCount, TTokenPointer(), ot_FormalVariable, 5, 0,
                          QString::fromUtf8(text), 0, 0, 0, false, 0, or_Cons, index);
    };
    // Token texts carry the brackets and semicolons next to them, which must be stripped before
    // the names are returned: "(a" and "a;" both stand for a, and "[c]" for c.
    formal(f, "(a", 1);
    formal(f, "b)", 0);
    formal(f, "a;", 1);
    const int slot = f.CreateNestedFunction();
    formal(*f.Nested[size_t(slot)], "[c]", 2);
    formal(*f.Nested[size_t(slot)], "b", 0);
    f.InsertToken(f.TokenCount, TTokenPointer::NestedSlot(slot), ot_CFcomposite, 5, 0,
                  QStringLiteral("cb"), 0, 0, 0, false, 0, or_None);
    TintegerArray indices;
    TStringArray names;
    // Each index appears once and in rising order, whatever the order of the tokens, and the
    // nested function adds its 2. The order matters to a caller that matches arguments to
    // variables by position.
    f.GetFormalVariables(indices, names);
    EXPECT_EQ(indices, (TintegerArray{0, 1, 2}));
    EXPECT_EQ(names, (TStringArray{QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("c")}));
    // This call keeps the order of first appearance, 1, 0, 2, unlike the sorted list above.
    f.GetFormalVariableIndices(indices);
    EXPECT_EQ(indices, (TintegerArray{1, 0, 2}));

    CFcomposite negative;
    formal(negative, "z", -1);
    // An index of -1 is passed over. The arrays still hold the earlier results, so the check also
    // shows that they are emptied and not appended to.
    negative.GetFormalVariables(indices, names);
    EXPECT_TRUE(indices.empty());
    EXPECT_TRUE(names.empty());
}

TEST_F(CFcompositeTest, SameFunctionComparesTokensValuesAndTheWindowDomain)
{
    // The text is 2*x whatever value is passed, so two functions can look alike and still differ
    // in their constant.
    auto twoX = [this](CFcomposite &f, double two) {
        AddConstant(f, two, 11, QStringLiteral("2"));
        AddHandler(f, "*", ot_OpBinaire, 9);
        f.InsertTokenBasic(f.TokenCount, XMarker, ot_Variable, 11, 0, QStringLiteral("x"), 0, 0, 0);
    };
    CFcomposite a, b, c;
    twoX(a, 2.0);
    twoX(b, 2.0);
    twoX(c, 3.0); // same text, other value
    EXPECT_TRUE(a.IsSameFunction(&b));
    EXPECT_FALSE(a.IsSameFunction(&c));
    EXPECT_FALSE(a.IsSameFunction(nullptr));
    b.NTStep = 7;
    EXPECT_TRUE(a.IsSameFunction(&b)); // no window: domains do not count
    // Tokens and values still agree with a; a differing DependencyChanged is enough to make the
    // functions unequal.
    b.DependencyChanged = true;
    EXPECT_FALSE(a.IsSameFunction(&b));

    FakeOwner w2(fokGraph2D), w3(fokGraph3D);
    CFcomposite p(&w2), q(&w2), r(&w3), s(&w3);
    for (CFcomposite *f : {&p, &q, &r, &s}) twoX(*f, 2.0);
    EXPECT_TRUE(p.IsSameFunction(&q));
    // In a 2D window the domain of t is part of the function, so another step count makes a
    // different curve out of the same expression.
    q.NTStep = 7;
    EXPECT_FALSE(p.IsSameFunction(&q));
    s.NTStep = 7;
    EXPECT_TRUE(r.IsSameFunction(&s)); // a 3D window compares u, v and the surface domain
    s.NVStep = 3;
    EXPECT_FALSE(r.IsSameFunction(&s));

    // Stored operators compare by definition, not by slot.
    definitionStore().FCompositeTable[1].reset(new CFcomposite);
    definitionStore().FCompositeTable[2].reset(new CFcomposite);
    twoX(*definitionStore().FCompositeTable[1], 2.0);
    twoX(*definitionStore().FCompositeTable[2], 2.0);
    CFcomposite u1, u2;
    u1.InsertTokenBasic(0, TTokenPointer::FromOpFunction(TOpFunction::user(1)), ot_OpUnaireComposite,
                        5, 1, QStringLiteral("g"), 1, 0, 0);
    u2.InsertTokenBasic(0, TTokenPointer::FromOpFunction(TOpFunction::user(2)), ot_OpUnaireComposite,
                        5, 1, QStringLiteral("g"), 1, 0, 0);
    // The tokens name slots 1 and 2, yet the functions are the same because both slots hold 2*x.
    // Changing the constant in slot 2 to 5 separates them although neither u1 nor u2 is touched.
    EXPECT_TRUE(u1.IsSameFunction(&u2));
    *definitionStore().FCompositeTable[2]->TokenPointers[0].AsValue() = TComplexData(5.0);
    EXPECT_FALSE(u1.IsSameFunction(&u2));
}

TEST_F(CFcompositeTest, ArgumentConstantsOfTheTopLevelCall)
{
    // g(2;3) after the passes: g at level 5, the arguments at 11, ";" at 10.
    CFcomposite f;
    f.InsertTokenBasic(0, TTokenPointer::FromOpFunction(TOpFunction::user(1)), ot_OpUnaireComposite,
                       5, 1, QStringLiteral("g("), 1, 0, 0);
    AddConstant(f, 2.0, 11, QStringLiteral("2"));
    AddSemicolon(f, 10);
    AddConstant(f, 3.0, 11, QStringLiteral("3)"));
    std::vector<TComplexData> values;
    TintegerArray indices;
    // Every argument gets an entry: the index of its constant token, or -1 with ComplexZero as its
    // value where it has to be computed. Here the 2 is found at token 1, and the 3 behind the
    // semicolon gets -1.
    f.GetArgumentConstants(values, indices);
    EXPECT_EQ(indices, (TintegerArray{1, -1}));
    EXPECT_EQ(values, (std::vector<TComplexData>{TComplexData(2.0), ComplexZero}));

    // g(2*x;4): the product is computed, the constant after ";" too.
    CFcomposite h;
    h.InsertTokenBasic(0, TTokenPointer::FromOpFunction(TOpFunction::user(1)), ot_OpUnaireComposite,
                       5, 1, QStringLiteral("g("), 1, 0, 0);
    AddConstant(h, 2.0, 11, QStringLiteral("2"));
    AddHandler(h, "*", ot_OpBinaire, 9 + 6);
    h.InsertTokenBasic(h.TokenCount, XMarker, ot_Variable, 11, 0, QStringLiteral("x"), 0, 0, 0);
    // The product is raised by 6, its operands from 11 to 17 and "*" from 9 to 15. It then lies
    // well above the semicolon at 10, so the arguments are still split there and not inside the
    // product.
    h.TokenLevels[1] = 17;
    h.TokenLevels[3] = 17;
    h.TokenLevels[2] = 15;
    AddSemicolon(h, 10);
    AddConstant(h, 4.0, 11, QStringLiteral("4)"));
    h.GetArgumentConstants(values, indices);
    EXPECT_EQ(indices, (TintegerArray{-1, -1}));

    CFcomposite single;
    AddConstant(single, 1.0);
    // A lone constant is no call and has no arguments. Both arrays held results from h and must
    // come back empty.
    single.GetArgumentConstants(values, indices);
    EXPECT_TRUE(values.empty());
    EXPECT_TRUE(indices.empty());
}

// The evaluator's stand-in: the value of the first value token of the argument.
static TComplexData FirstValue(CFcomposite &argument)
{
    for (const TTokenPointer &p : argument.TokenPointers)
        if (const TComplexData *v = p.AsValue()) return *v;
    return ComplexZero;
}

TEST_F(CFcompositeTest, ParamDomainsAreReadFromTheCallArguments)
{
    cfcompositeHooks().EvaluateDomainArgument = &FirstValue;
    // Puts the operator at level 5, the arguments at 11 and a semicolon at 10 between neighbours,
    // so n arguments take 2n tokens in all.
    auto param = [this](const char *op, std::vector<double> args) {
        auto f = std::make_unique<CFcomposite>();
        AddHandler(*f, op);
        for (size_t k = 0; k < args.size(); ++k) {
            if (k > 0) AddSemicolon(*f, 10);
            AddConstant(*f, args[k], 11);
        }
        return f;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // The count is truncated and loses its sign, so -7.9 gives 7, and it is capped at 10000. The
    // curve has a floor of 5, which lifts 3 and 0, while the surface takes both as they are. NaN
    // and infinity come out like 0 in both.
    struct Case {
        double count;
        int expected2D, expected3D;
    } cases[] = {{3.0, 5, 3}, {20000.0, 10000, 10000}, {-7.9, 7, 7}, {0.0, 5, 0},
                 {std::nan(""), 5, 0}, {inf, 5, 0}};
    for (const Case &c : cases) {
        // The domain of param begins at the third argument: lower bound, upper bound, count. That
        // of param3d begins at the fourth, with three values for u followed by three for v.
        auto f = param("param", {0, 0, -1.5, 4.0, c.count});
        f->ReadParamDomain();
        EXPECT_EQ(f->TMin, TComplexData(-1.5));
        EXPECT_EQ(f->TMax, TComplexData(4.0));
        EXPECT_EQ(f->NTStep, c.expected2D) << c.count;
        auto g = param("param3d", {0, 0, 0, 1.0, 2.0, c.count, 3.0, 4.0, 12.0});
        g->ReadParam3DDomain();
        EXPECT_EQ(g->UMin, TComplexData(1.0));
        EXPECT_EQ(g->UMax, TComplexData(2.0));
        EXPECT_EQ(g->NUStep, c.expected3D) << c.count;
        EXPECT_EQ(g->VMin, TComplexData(3.0));
        EXPECT_EQ(g->VMax, TComplexData(4.0));
        EXPECT_EQ(g->NVStep, 12);
    }
    // Fewer arguments than the domain needs: what is there is read.
    auto shortCall = param("param", {0, 0, 6.0});
    shortCall->ReadParamDomain();
    EXPECT_EQ(shortCall->TMin, TComplexData(6.0));
    EXPECT_EQ(shortCall->TMax, TComplexData(10.0));
    EXPECT_EQ(shortCall->NTStep, 200);

    // Without param the first parametric stored operator gives its domain.
    definitionStore().FCompositeTable[1] = CFcompositePtr(param("param", {0, 0, 1.0, 2.0, 30.0}).release());
    // The definition reads its own domain first, so its fields already hold 1, 2 and 30 when the
    // function using it asks.
    definitionStore().FCompositeTable[1]->ReadParamDomain();
    CFcomposite user;
    // This token carries no arguments at all, so the domain found afterwards can come from nowhere
    // but the stored definition.
    user.InsertTokenBasic(0, TTokenPointer::FromOpFunction(TOpFunction::user(1)),
                          ot_OpUnaireComposite, 5, 0, QStringLiteral("p"), 0, 0, 0);
    user.ReadParamDomain();
    EXPECT_EQ(user.TMin, TComplexData(1.0));
    EXPECT_EQ(user.TMax, TComplexData(2.0));
    EXPECT_EQ(user.NTStep, 30);

    // No evaluator installed: the domains stay.
    cfcompositeHooks().EvaluateDomainArgument = nullptr;
    auto f = param("param", {0, 0, -1.5, 4.0, 9.0});
    f->ReadParamDomain();
    // The call offers 9 steps, but without the hook nothing can turn an argument into a number, so
    // the default 200 stands.
    EXPECT_EQ(f->NTStep, 200);
}

TEST_F(CFcompositeTest, DependanceListsAddOnlyNewNamesAndReachThroughDefinitions)
{
    CFcomposite f;
    const QString a = QStringLiteral("a"), b = QStringLiteral("b");
    // Empty names are dropped, and new names are compared with the list as it was before the call,
    // not with each other. That is why the second a gets in here, while a later call with a alone
    // adds nothing.
    f.AddUses({a, QString(), b, a});
    EXPECT_EQ(f.Uses, (TStringArray{a, b, a}));
    f.AddUses({a});
    EXPECT_EQ(f.UsesCount, 3);
    CFcomposite::AddUsedBy(&f, {b, b});
    EXPECT_TRUE(f.HasDependance(b));
    EXPECT_FALSE(f.HasDependance(a));
    // One removal clears the name entirely, even though it was handed over twice, and brings the
    // count down with the list.
    f.RemoveDependance(b);
    EXPECT_EQ(f.DependanceCount(), 0);
    EXPECT_EQ(f.UsedByCount, 0);

    // top -> g (slot 1) -> h (slot 2)
    auto &store = definitionStore().FCompositeTable;
    store[1].reset(new CFcomposite);
    store[2].reset(new CFcomposite);
    store[1]->Name = QStringLiteral("g");
    store[2]->Name = QStringLiteral("h");
    store[2]->Uses = {QStringLiteral("deep")};
    store[2]->UsesCount = 1;
    store[1]->InsertTokenBasic(0, TTokenPointer::FromOpFunction(TOpFunction::user(2)),
                               ot_ConstanteComposite, 5, 0, QStringLiteral("h"), 0, 0, 0);
    CFcomposite top;
    top.Name = QStringLiteral("top");
    top.InsertTokenBasic(0, TTokenPointer::FromOpFunction(TOpFunction::user(1)),
                         ot_OpUnaireComposite, 5, 1, QStringLiteral("g"), 1, 0, 0);
    // The name deep stands just in the Uses list of h, which top reaches through g, so the search
    // has to follow definitions through two levels.
    EXPECT_TRUE(top.DependsOn(QStringLiteral("deep")));
    EXPECT_FALSE(top.DependsOn(QStringLiteral("other")));

    // Names come from the nearest definition outwards: g, then h, then what h uses. Back
    // references are entered all along the way, so h learns of g as well as of top. The name deep
    // has no definition here and appears as a name alone.
    top.RegisterDependances();
    EXPECT_EQ(top.Uses, (TStringArray{QStringLiteral("g"), QStringLiteral("h"), QStringLiteral("deep")}));
    EXPECT_EQ(store[1]->UsedBy, (TStringArray{QStringLiteral("top")}));
    EXPECT_EQ(store[2]->UsedBy, (TStringArray{QStringLiteral("g"), QStringLiteral("top")}));

    CFcomposite collected;
    collected.InsertTokenBasic(0, TTokenPointer::FromOpFunction(TOpFunction::user(1)),
                               ot_OpUnaireComposite, 5, 1, QStringLiteral("g"), 1, 0, 0);
    collected.CollectUses();
    EXPECT_EQ(collected.Uses, top.Uses);

    // A definition that reaches itself does not hang the walks.
    store[2]->InsertTokenBasic(1, TTokenPointer::FromOpFunction(TOpFunction::user(1)),
                               ot_OpUnaireComposite, 5, 1, QStringLiteral("g"), 1, 0, 0);
    // Now g leads to h and h back to g. A name that occurs nowhere forces the search through the
    // whole cycle, since a hit would end it early.
    EXPECT_FALSE(top.DependsOn(QStringLiteral("nowhere")));
    top.CollectUses();
}

TEST_F(CFcompositeTest, RenameTouchesTheNameAndNotLongerNames)
{
    TOperatorRowText row;
    row.Name = QStringLiteral("f");
    row.Code = NextUserCode(0);
    row.MinArgs = row.MaxArgs = 1;
    AppendOperatorRow(row, TOpFunction::user(1));
    row.Name = QStringLiteral("f2");
    // The code is asked for again after the first row has been appended, so that NextUserCode can
    // take that row into account.
    row.Code = NextUserCode(0);
    AppendOperatorRow(row, TOpFunction::user(2));

    // Gives the texts "(f", ")" and "f2": a name with a parenthesis attached, and a longer name
    // that begins with the same letter and must survive the renaming.
    auto build = [](CFcomposite &g) {
        g.InsertTokenBasic(g.TokenCount, TTokenPointer::FromOpFunction(TOpFunction::user(1)),
                           ot_OpUnaireComposite, 5, 1, QStringLiteral("(f"), 1, 0, 0);
        g.InsertTokenBasic(g.TokenCount, XMarker, ot_Variable, 5, 0, QStringLiteral(")"), 0, 0, 0);
        g.InsertTokenBasic(g.TokenCount, TTokenPointer::FromOpFunction(TOpFunction::user(2)),
                           ot_OpUnaireComposite, 5, 1, QStringLiteral("f2"), 1, 0, 0);
        g.Uses = {QStringLiteral("f2"), QStringLiteral("f")};
        g.UsesCount = 2;
    };
    CFcomposite g;
    build(g);
    const int slot = g.CreateNestedFunction();
    build(*g.Nested[size_t(slot)]);
    g.InsertTokenBasic(g.TokenCount, TTokenPointer::NestedSlot(slot), ot_CFcomposite, 5, 0,
                       QStringLiteral("(f)f2"), 0, 0, 0);
    // The new name replaces the old one at its place in Uses, so the order f2, g is kept. The text
    // of the nested token changes along with the nested function it shows.
    g.RenameInDefinition(QStringLiteral("f"), QStringLiteral("g"));
    EXPECT_EQ(g.TokenTexts.mid(0, 3), (TStringArray{"(g", ")", "f2"}));
    EXPECT_EQ(g.Uses, (TStringArray{"f2", "g"}));
    EXPECT_EQ(g.TokenTexts[3], QStringLiteral("(g)f2"));
    EXPECT_EQ(g.GetExpressionText(), QStringLiteral("(g)f2(g)f2"));

    // Without the name in its own list a function keeps its tokens but renames in nested ones.
    CFcomposite h;
    h.InsertTokenBasic(0, TTokenPointer::FromOpFunction(TOpFunction::user(1)), ot_OpUnaireComposite,
                       5, 1, QStringLiteral("((f"), 1, 0, 0);
    const int hs = h.CreateNestedFunction();
    build(*h.Nested[size_t(hs)]);
    // The text "x" contains no f to replace. That it becomes "(gg)f2" shows that the text of a
    // nested token is built afresh from the nested function.
    h.InsertTokenBasic(1, TTokenPointer::NestedSlot(hs), ot_CFcomposite, 5, 0, QStringLiteral("x"),
                       0, 0, 0);
    h.RenameInDefinition(QStringLiteral("f"), QStringLiteral("gg"));
    EXPECT_EQ(h.TokenTexts[0], QStringLiteral("((f"));
    EXPECT_EQ(h.TokenTexts[1], QStringLiteral("(gg)f2"));
    // Once f is in the function's own list its token is renamed too, with both parentheses kept.
    h.AddUses({QStringLiteral("f")});
    h.RenameInDefinition(QStringLiteral("f"), QStringLiteral("gg"));
    EXPECT_EQ(h.TokenTexts[0], QStringLiteral("((gg"));
}

TEST_F(CFcompositeTest, SettersMarkOnlyRealChangesAndKeepRejectedValues)
{
    // Factors are inverse widths of the domain. Starting from 0 to 10, XMin = 6 leaves a width of
    // 4 and gives 0.25. YMin = 10-2i leaves no real width but an imaginary one of 2, giving 0.5,
    // and once YMax equals it the width is zero and the factor falls back to 1.
    CFcomposite f;
    // The steps share one function and run in order, each starting from what the previous one
    // left. The step "same colour", for one, has a meaning just because the colour was set before
    // it, so steps cannot be reordered freely.
    struct Case {
        const char *what;
        std::function<void()> set;
        // For a refused value this names the one held before: NYStep keeps its default 20, while
        // NXStep keeps the 0 set one step earlier.
        std::function<bool()> holds;
        // A call can report twice: transparence 0 changes the value and also clears
        // TextureBTransparent. It can also change a flag silently: setting point shape 0 again
        // turns DefaultShapes off with no report.
        int modified;
    } cases[] = {
        {"colour", [&] { f.SetColor(5); }, [&] { return f.Color == 5; }, 1},
        {"same colour", [&] { f.SetColor(5); }, [&] { return f.Color == 5; }, 0},
        {"NXStep 0", [&] { f.SetNXStep(0); }, [&] { return f.NXStep == 0; }, 1},
        {"NXStep -1", [&] { f.SetNXStep(-1); }, [&] { return f.NXStep == 0; }, 0},
        {"NYStep -1", [&] { f.SetNYStep(-1); }, [&] { return f.NYStep == 20; }, 0},
        {"finesse 0", [&] { f.SetWireFrameFinesseX(0); }, [&] { return f.WireFrameFinesseX == 0; }, 0},
        {"finesse 3", [&] { f.SetPointsFinesseY(3); }, [&] { return f.PointsFinesseY == 3; }, 1},
        {"scale 0", [&] { f.SetZScale(0.0f); }, [&] { return f.ZScale == 0.0f; }, 0},
        {"scale 2", [&] { f.SetXScale(2.0f); }, [&] { return f.XScale == 2.0f; }, 1},
        {"origin huge", [&] { f.SetYOrigine(3.4e38f); }, [&] { return f.YOrigine == 0.0f; }, 0},
        {"origin nan", [&] { f.SetYOrigine(std::nanf("")); }, [&] { return f.YOrigine == 0.0f; }, 0},
        {"transparence", [&] { f.SetTextureBTransparent(true); f.SetTextureTransparence(0.5f); },
         [&] { return f.TextureTransparence == 0.5f && f.TextureBTransparent; }, 2},
        {"transparence 1", [&] { f.SetTextureTransparence(1.0f); },
         [&] { return f.TextureTransparence == 0.5f && f.TextureBTransparent; }, 0},
        {"transparence 0", [&] { f.SetTextureTransparence(0.0f); },
         [&] { return f.TextureTransparence == 0.0f && !f.TextureBTransparent; }, 2},
        {"bitmap scale 0", [&] { f.SetBitMapXScale(0.0f); },
         [&] { return f.BitMapXScale == 0.0f && f.InvBitMapXScale == 1.0f; }, 0},
        {"texture scale 4", [&] { f.SetTextureYScale(4.0f); },
         [&] { return f.InvTextureYScale == 0.25f; }, 1},
        {"brush", [&] { f.SetBkgBrush(mbsCross, 1, 2, 3); },
         [&] { return f.BkgBrushStyle == mbsCross && f.BkgBrushColor == 3; }, 1},
        {"same brush", [&] { f.SetBkgBrush(mbsCross, 1, 2, 3); }, [] { return true; }, 0},
        {"point shape", [&] { f.SetPointShape(0); }, [&] { return !f.DefaultShapes; }, 0},
        {"x domain", [&] { f.SetXMin(TComplexData(6.0)); },
         [&] { return f.XFactor == 0.25f; }, 1},
        {"y domain imaginary", [&] { f.SetYMin(TComplexData(10.0, -2.0)); },
         [&] { return f.YFactor == 0.5f; }, 1},
        {"y domain empty", [&] { f.SetYMax(TComplexData(10.0, -2.0)); },
         [&] { return f.YFactor == 1.0f; }, 1},
        {"name", [&] { f.SetTextureName(QStringLiteral("x")); }, [&] { return f.TextureName == "x"; }, 1},
    };
    for (const Case &c : cases) {
        host.Modified = 0;
        c.set();
        EXPECT_TRUE(c.holds()) << c.what;
        EXPECT_EQ(host.Modified, c.modified) << c.what;
    }
}

TEST_F(CFcompositeTest, AnglesAreNormalisedInSinglePrecision)
{
    constexpr double pi = std::numbers::pi;
    CFcomposite f;
    // Polar angles are kept between 0 and pi by half turns, so 4 becomes 4 - pi, about 0.858.
    f.SetTetaAngle(4.0f);
    EXPECT_FLOAT_EQ(f.TetaAngle, 0.8584073f);
    EXPECT_NEAR(f.TetaAngle, 4.0 - pi, 1e-6);
    // A negative polar angle folds by a half turn, as one above pi does.
    f.SetTetaAngle(-1.0f);
    EXPECT_FLOAT_EQ(f.TetaAngle, float(pi - 1.0));
    // Without the tolerance a value just above pi would lose a half turn and jump to nearly 0, at
    // the other end of the range.
    f.SetTetaAngle(float(pi) * 1.0000005f); // within the tolerance of pi: exactly pi
    EXPECT_EQ(f.TetaAngle, float(pi));
    f.SetTetaAngle(float(7.0 * pi) + 1e-6f);
    EXPECT_EQ(f.TetaAngle, float(pi));
    // The phi angle is folded by full turns instead: -pi/2 gains 2 pi and becomes 3 pi/2, and
    // further down -4.5 pi gains 6 pi and becomes 1.5 pi.
    f.SetPhiAngle(float(-pi / 2));
    EXPECT_FLOAT_EQ(f.PhiAngle, float(3.0 * pi / 2));
    f.SetPsiAngle(float(5.0 * pi));
    EXPECT_NEAR(f.PsiAngle, pi, 1e-5);
    f.SetPhiAngle(float(-4.5 * pi));
    EXPECT_NEAR(f.PhiAngle, 1.5 * pi, 1e-5);
    // Huge and infinite angles neither hang nor leave the range.
    f.SetPhiAngle(1e30f);
    // At this size neighbouring floats lie much further apart than a full turn, so no particular
    // angle can be expected, just one within the range.
    EXPECT_GE(f.PhiAngle, 0.0f);
    EXPECT_LE(f.PhiAngle, float(2.0 * pi));
    const float before = f.PhiAngle;
    // Infinity has no remainder to fold to, so the setter keeps the angle it had.
    f.SetPhiAngle(std::numeric_limits<float>::infinity());
    EXPECT_EQ(f.PhiAngle, before);
    f.SetTetaAngle(-3e20f);
    EXPECT_GE(f.TetaAngle, 0.0f);
    EXPECT_LE(f.TetaAngle, float(pi));
}

// A document read passes the stored angles through the setters again: a normalised angle must
// come back unchanged, or each save and read turns the surface.
TEST_F(CFcompositeTest, NormalisedAnglesAreFixedPoints)
{
    constexpr double pi = std::numbers::pi;
    std::vector<float> angles = {0.0f, -0.0f, 1e-30f, -1e-30f, -1e-8f, 1e-8f, -1.0f, 1.0f, 4.0f,
                                 float(pi), -float(pi), float(2 * pi), -float(2 * pi),
                                 std::nextafter(float(2 * pi), 0.0f), 1e30f, -1e30f, -1.04e34f,
                                 6.2e26f, 3.4e38f, -3.4e38f};
    // A sweep over every exponent, with and without sign.
    for (int e = -40; e <= 40; ++e)
        for (float m : {1.0f, 1.37f, 1.999f})
            for (float sign : {1.0f, -1.0f})
                angles.push_back(sign * std::ldexp(m, e));
    for (float v : angles) {
        // A new function for each angle, so that a value the setter leaves aside cannot be hidden
        // by the result of the previous one.
        CFcomposite f;
        f.SetTetaAngle(v);
        f.SetPhiAngle(v);
        const float teta = f.TetaAngle, phi = f.PhiAngle;
        // The bound has a margin because float(pi) is a little larger than pi in double precision,
        // and it is a permitted result.
        EXPECT_TRUE(teta >= 0.0f && double(teta) <= pi * 1.000001) << v;
        // No margin here: float(2 pi) also lies a little above 2 pi in double precision, so it
        // must be folded and not kept as the upper end.
        EXPECT_TRUE(phi >= 0.0f && double(phi) <= 2 * pi) << v;
        f.SetTetaAngle(teta);
        f.SetPhiAngle(phi);
        EXPECT_EQ(f.TetaAngle, teta) << v;
        EXPECT_EQ(f.PhiAngle, phi) << v;
    }
}

TEST_F(CFcompositeTest, ErrorBarFlagsFollowTheDataColumns)
{
    CFcomposite f;
    // The number of columns decides which bars are possible. With 3 the statistical flag is
    // refused and stays off, while the upper systematic one is accepted and switches ShowErrors on
    // with it.
    f.HistPointCount = 3;
    f.SetShowErrors(false);
    f.SetShowErrorStat(true);
    EXPECT_FALSE(f.ShowErrorStat);
    EXPECT_FALSE(f.ShowErrors);
    f.SetShowErrorSystUp(true);
    EXPECT_TRUE(f.ShowErrorSystUp);
    EXPECT_TRUE(f.ShowErrors);
    EXPECT_TRUE(f.UpdateShowErrors());
    f.HistPointCount = 2; // now only statistical bars are possible
    // The update drops the flags that the columns no longer allow and then derives ShowErrors from
    // what is left. The upper systematic bar was the last one on, so the answer is false.
    EXPECT_FALSE(f.UpdateShowErrors());
    EXPECT_FALSE(f.ShowErrorSystUp);
    EXPECT_FALSE(f.ShowErrors);
    f.HistPointCount = 1;
    // Written straight into the field, since the setter checks the columns. This leaves a stale
    // flag for the update to clear.
    f.ShowErrorStat = true;
    EXPECT_FALSE(f.UpdateShowErrors());
    EXPECT_FALSE(f.ShowErrorStat);
    f.HistPointCount = 4;
    f.SetShowErrors(true);
    EXPECT_TRUE(f.ShowErrors);
    f.SetShowErrorSystDown(true);
    EXPECT_TRUE(f.GetShowErrorSystDown());
    EXPECT_EQ(host.Modified, 0);
}

TEST_F(CFcompositeTest, TextureModeAndBitmapRules)
{
    CFcomposite f;
    // Falling back to tmfNone takes bits 1 and 4 out of the mode and leaves 2, so 7 becomes 2.
    f.ShowMode = 1 | 2 | 4;
    f.SetTextureModeFComposite3D(tmfMotif); // clear brush
    EXPECT_EQ(f.TextureModeFComposite3D, tmfNone);
    EXPECT_EQ(f.ShowMode, 2);
    // The motif depends on the brush that is set when the mode is asked for: a clear brush gives
    // tmfNone, a solid one tmfColor, and a pattern such as mbsCross allows tmfMotif. The brush
    // therefore has to be set first.
    f.SetBkgBrush(mbsSolid, 0, 0, 0);
    f.SetTextureModeFComposite3D(tmfMotif);
    EXPECT_EQ(f.TextureModeFComposite3D, tmfColor);
    f.SetBkgBrush(mbsCross, 0, 0, 0);
    f.SetTextureModeFComposite3D(tmfMotif);
    EXPECT_EQ(f.TextureModeFComposite3D, tmfMotif);

    host.Modified = 0;
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    // A new function starts with this flag on, so it has to be lowered before the setter can be
    // seen to raise it.
    f.TextureChanged = false;
    f.SetTextureBitMap(image);
    EXPECT_TRUE(f.TextureChanged);
    image.fill(Qt::blue); // the function keeps its own copy
    EXPECT_EQ(f.TextureBitMap.pixelColor(0, 0), QColor(Qt::red));
    // An image without pixels is stored as a null image, which gives later code a single form of
    // "no bitmap" to test for.
    f.SetTextureBitMap(QImage(0, 0, QImage::Format_RGB32));
    EXPECT_TRUE(f.TextureBitMap.isNull());
    EXPECT_EQ(host.Modified, 2);
    f.SetTextureBitMap(QImage());
    EXPECT_EQ(host.Modified, 3); // freeing always counts as a change
}

TEST_F(CFcompositeTest, SettersPublishTheStyleToTheirOwnWindowOnly)
{
    FakeOwner main2D(fokGraph2D), clone2D(fokGraph2D);
    main2D.d2.Color = 1;
    // Both windows are of the same kind, so defaults looked up by kind instead of through the
    // function's own owner would show up in main2D.
    CFcomposite f(&clone2D);
    f.SetColor(0xABCDEF);
    f.SetPointShape(6);
    EXPECT_EQ(clone2D.d2.Color, 0xABCDEF);
    EXPECT_EQ(clone2D.d2.PointShape, 6);
    EXPECT_EQ(main2D.d2.Color, 1);

    // While loading a change still marks the document but publishes nothing.
    f.Loading = true;
    host.Modified = 0;
    f.SetColor(3);
    EXPECT_EQ(host.Modified, 1);
    EXPECT_EQ(clone2D.d2.Color, 0xABCDEF);
    f.Loading = false;

    FakeOwner w3(fokGraph3D);
    // The function takes its domain from this record when it is built, so the record has to be
    // filled before s exists.
    w3.d3.XMaxRe = w3.d3.YMaxRe = 10.0;
    w3.d3.NXStep = w3.d3.NYStep = 20;
    CFcomposite s(&w3);
    s.SetXMin(TComplexData(-5.0));
    s.SetTextureName(QString(150, u'n'));
    s.SetPhiAngle(1.0f);
    EXPECT_EQ(w3.d3.XMinRe, -5.0);
    EXPECT_EQ(w3.d3.NXStep, 20);
    // The name is cut in the window's record: of the 150 characters given, 99 are kept.
    EXPECT_EQ(w3.d3.TextureName.size(), 99);
    EXPECT_EQ(w3.d3.PhiAngle, 1.0f);
    // A parametric surface keeps the window's plain domain.
    AddHandler(s, "param3d");
    s.SetXMin(TComplexData(-8.0));
    EXPECT_EQ(w3.d3.XMinRe, -5.0);
    // The error-bar mode of a 3D point plot is not made the window's default.
    CFcomposite d(&w3);
    AddHandler(d, "point_hist3d");
    d.SetShowMode(1 | 8);
    EXPECT_NE(w3.d3.ShowMode, 1 | 8);
    // The same plot does publish a mode without the error-bar bit, so it is the mode and not the
    // kind of plot that holds the first one back.
    d.SetShowMode(4);
    EXPECT_EQ(w3.d3.ShowMode, 4);
}

TEST_F(CFcompositeTest, CountsBelowOneNeverReachADivision)
{
    CFcomposite f;
    // A count below 1 is treated as one node, so the inverse is 1 and not infinite or negative; 8
    // gives 0.125.
    f.SetNodeCount(0);
    EXPECT_EQ(f.InvNodeCount, 1.0f);
    f.SetNodeCount(-4);
    EXPECT_EQ(f.InvNodeCount, 1.0f);
    f.SetNodeCount(8);
    EXPECT_EQ(f.InvNodeCount, 0.125f);
    // With no steps the whole interval counts as a single one, so the step is 10; with 4 it is
    // 10/4 = 2.5.
    EXPECT_EQ(SampleStep(0.0, 10.0, 0), 10.0);
    EXPECT_EQ(SampleStep(0.0, 10.0, 4), 2.5);
    f.ZMin = 3.0f;
    f.ZMax = -1.0f;
    f.BitMapYScale = 0.5f;
    // The fields above are written without their setters, so the derived factors are out of date
    // until this call. The width of z is taken without sign: from 3 to -1 it is 4, which gives
    // 0.25.
    f.RecomputeFactors();
    EXPECT_EQ(f.ZFactor, 0.25f);
    EXPECT_EQ(f.XFactor, 0.1f);
    EXPECT_EQ(f.InvBitMapYScale, 2.0f);
    EXPECT_EQ(f.InvTextureXScale, 1.0f);
}

TEST_F(CFcompositeTest, UsedConstantsAndVariableOperatorsAreDistinctInOrder)
{
    auto &store = definitionStore().FCompositeTable;
    store[1].reset(new CFcomposite);
    store[2].reset(new CFcomposite);
    store[2]->InsertTokenFull(0, TTokenPointer(), ot_FormalVariable, 5, 0, QStringLiteral("a"), 0, 0,
                              0, false, 0, or_Cons, 0);
    CFcomposite f;
    EXPECT_FALSE(f.UsesConstants());
    // Slot 3 has no definition in this test and is still listed: a constant is recognised by its
    // token, without looking into the store. The slots 3, 1, 3 give the list 3, 1.
    for (int slot : {3, 1, 3})
        f.InsertTokenBasic(f.TokenCount, TTokenPointer::FromOpFunction(TOpFunction::user(slot)),
                           ot_ConstanteComposite, 5, 0, QStringLiteral("k"), 0, 0, 0);
    for (int slot : {1, 2, 2})
        f.InsertTokenBasic(f.TokenCount, TTokenPointer::FromOpFunction(TOpFunction::user(slot)),
                           ot_OpUnaireComposite, 5, 1, QStringLiteral("g"), 1, 0, 0);
    TTokenPointerArray list;
    f.GetUsedConstants(list);
    EXPECT_EQ(list, (TTokenPointerArray{TTokenPointer::FromOpFunction(TOpFunction::user(3)),
                                        TTokenPointer::FromOpFunction(TOpFunction::user(1))}));
    EXPECT_TRUE(f.UsesConstants());
    // The list is filled anew, not extended. Slot 1 is left out because its definition has no
    // formal variable, and slot 2, used twice, is listed once.
    f.GetVariableOperators(list);
    EXPECT_EQ(list, (TTokenPointerArray{TTokenPointer::FromOpFunction(TOpFunction::user(2))}));
    EXPECT_TRUE(f.UsesVariableOperators());
}

} // namespace
} // namespace jorvane
