/*
 * Checks how a compiled function is written to bytes and read back, as a definition (tokens,
 * nested functions, constants, name lists, domains) and as attributes (2D style, 3D settings,
 * picture). The tests fill or compile a CFcomposite, save it and load the result, or an altered
 * copy, into another one; older layouts are built by hand or cut from new ones. Loading leaves
 * calls of stored functions not defined yet unbound, and ResolveReferences binds them once their
 * rows exist. Calculator panels and options are shared state, which the fixture resets around each
 * test. Refused input must raise BinaryFieldError.
 */
#include "evaluationfixture.h"

#include "common/files/binaryfields.h"
#include "common/program/options.h"
#include "language/hosts/entryeditor.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <functional>

namespace jorvane {
namespace {

// Little-endian fields at given offsets, written and read here without the program's own
// record code, so that the tests hold the layout to the format and not to itself.
struct Bytes {
    QByteArray b;
    void i32(std::int32_t v)
    {
        // Lowest byte first. Working on the unsigned value makes a negative number come out as its
        // two's complement, so -1 is four FF bytes.
        for (int k = 0; k < 4; ++k) b.append(char((std::uint32_t(v) >> (8 * k)) & 0xFF));
    }
    void u8(int v) { b.append(char(v)); }
    void dbl(double d)
    {
        const auto bits = std::bit_cast<std::uint64_t>(d);
        for (int k = 0; k < 8; ++k) b.append(char((bits >> (8 * k)) & 0xFF));
    }
    // A text ends at its zero byte and has no length field, so an empty name still takes one byte.
    void str(const char *s)
    {
        b.append(s);
        b.append('\0');
    }
    // The token count and three more counts left at zero make 16 bytes, which is why the first
    // token record of a definition is found at offset 16.
    void counts(std::int32_t tokens) { for (std::int32_t v : {tokens, 0, 0, 0}) i32(v); }
    // One 28-byte token record.
    void token(std::int32_t ref, int kind, int level, int maxArgs, int minArgs, int exprArgs = 0,
               int tabArgs = 0, int flag = 0, int reserved = 0, int result = 0,
               std::int32_t formal = -1)
    {
        // The fields below leave bytes 5, 17 and 21 to 23 unset; they keep the zero of this fill.
        QByteArray r(28, '\0');
        // Writes the N low bytes of V and drops the rest. A level of -1 becomes FF FF, and a count
        // too large for its two bytes is cut without notice.
        const auto put = [&r](int at, std::uint32_t v, int n) {
            for (int k = 0; k < n; ++k) r[at + k] = char((v >> (8 * k)) & 0xFF);
        };
        put(0, std::uint32_t(ref), 4);
        put(4, std::uint32_t(kind), 1);
        put(6, std::uint32_t(level), 2);
        put(8, std::uint32_t(maxArgs), 2);
        put(10, std::uint32_t(minArgs), 2);
        put(12, std::uint32_t(exprArgs), 2);
        put(14, std::uint32_t(tabArgs), 2);
        put(16, std::uint32_t(flag), 1);
        put(18, std::uint32_t(reserved), 2);
        put(20, std::uint32_t(result), 1);
        put(24, std::uint32_t(formal), 4);
        b.append(r);
    }
    // Lists, constant count, nature, data columns, recompute flag and entry text.
    void tail(const char *entry)
    {
        // Five zero numbers: two empty name lists, then the constant count, the nature and the
        // data columns. The parametric domains are not written, so a definition ended this way has
        // to be read as version 1.1, whose files stop after the entry text.
        for (int k = 0; k < 5; ++k) i32(0);
        u8(1);
        str(entry);
    }
};

std::int32_t I32At(const QByteArray &b, qsizetype at)
{
    std::uint32_t v = 0;
    // The cast to an unsigned byte comes before the widening: a char of 0x80 or more may be
    // negative, and its sign bits would otherwise fill the higher bytes of the result.
    for (int k = 0; k < 4; ++k) v |= std::uint32_t(std::uint8_t(b[at + k])) << (8 * k);
    return std::int32_t(v);
}
int U8At(const QByteArray &b, qsizetype at) { return std::uint8_t(b[at]); }
float F32At(const QByteArray &b, qsizetype at) { return std::bit_cast<float>(I32At(b, at)); }
double DblAt(const QByteArray &b, qsizetype at)
{
    std::uint64_t v = 0;
    for (int k = 0; k < 8; ++k) v |= std::uint64_t(std::uint8_t(b[at + k])) << (8 * k);
    return std::bit_cast<double>(v);
}
// Overwrites four bytes in place, so the length and the offsets of what follows stay the same. The
// four bytes must already exist.
void PutI32(QByteArray &b, qsizetype at, std::int32_t v)
{
    for (int k = 0; k < 4; ++k) b[at + k] = char((std::uint32_t(v) >> (8 * k)) & 0xFF);
}

// The form of an operator file's version text. Definitions read under it include the three
// parametric domains, while ReadAttributes consumes nothing under it.
const char *const V211 = "operatorsJorvane2.1.1";

class CFcompositeFileTest : public EvaluationTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the resets here run while its
        // state stands.
        EvaluationTest::SetUp();
        calculatorPanels().reset();
        options() = ConfOptions();
    }
    void TearDown() override
    {
        calculatorPanels().reset();
        options() = ConfOptions();
        EvaluationTest::TearDown();
    }
    // Functions as the analysis stores them: the brackets' characters stay on the texts.
    std::unique_ptr<CFcomposite> compile(const char *entry, int context = 0)
    {
        auto f = std::make_unique<CFcomposite>();
        // A failed compilation is reported but does not stop the test, since ASSERT cannot be used
        // in a function that returns a value. The caller then goes on with whatever the function
        // holds.
        EXPECT_TRUE(CompileExpression(QString::fromUtf8(entry), *f, context, true)) << entry;
        return f;
    }
    static QByteArray save(CFcomposite &f)
    {
        QByteArray bytes;
        BinaryWriter w(&bytes);
        f.SaveToFile(w);
        return bytes;
    }
    // Reads a definition; returns the bytes consumed.
    static qint64 load(CFcomposite &g, const QByteArray &bytes, const char *version = V211)
    {
        BinaryReader r(bytes);
        g.LoadFromFile(r, QString::fromLatin1(version));
        // The position tells a test how far the reader went: equal to the size when the whole
        // definition was used, smaller when an older version stops early. A BinaryFieldError
        // passes through to the caller.
        return r.pos();
    }
    static QByteArray saveAttributes(CFcomposite &f)
    {
        QByteArray bytes;
        BinaryWriter w(&bytes);
        f.WriteAttributes(w, QStringLiteral("essai.jdf"));
        return bytes;
    }
    // A document reads a function's attributes after its definition, whose members the 2D
    // record and the entry text after it repeat: G is given them as its definition would.
    static qint64 loadAttributes(CFcomposite &g, const QByteArray &bytes, const char *version)
    {
        // Kept so that the handler below can put back what this helper itself changes before
        // ReadAttributes runs.
        const std::int32_t histPointCount = g.HistPointCount;
        const bool needsRecompute = g.NeedsRecompute;
        const QString entryText = g.EntryText;
        // The 2D record takes 60 bytes and the entry text starts right after it. A shorter copy
        // holds no text, so nothing is given in advance and the reader meets the cut itself.
        if (bytes.size() > 60) {
            // Offsets 48 and 52 of the 2D record hold the data columns and the recompute flag, the
            // same places AttributeRecordsSitAtTheirOffsets checks.
            g.HistPointCount = I32At(bytes, 48);
            g.NeedsRecompute = bytes[52] != 0;
            BinaryReader text(bytes.mid(60));
            ReadZString(text, g.EntryText);
        }
        BinaryReader r(bytes);
        try {
            g.ReadAttributes(r, QStringLiteral("essai.jdf"), QString::fromLatin1(version));
        } catch (...) {
            // The document's read fails as a whole: the definition is not taken either.
            g.HistPointCount = histPointCount;
            g.NeedsRecompute = needsRecompute;
            g.EntryText = entryText;
            // Thrown again so that the tests see the reader's own error and its message.
            throw;
        }
        return r.pos();
    }
    static TComplexData valueAt(CFcomposite &f, double x)
    {
        TTableResult table;
        TComplexData r;
        evalState().clearErrors();
        const TComplexData v(x, 0.0);
        // One value serves for all three variables, so an expected result must take y equal to x.
        // Errors are cleared first because the evaluation state is shared between calls.
        Evaluate(f, v, v, v, table, r);
        return r;
    }
    static void expectSameColumns(const CFcomposite &a, const CFcomposite &b)
    {
        // The counts must agree before the columns are compared. This ASSERT leaves the helper and
        // not the test, so a caller goes on after a failure here. TokenPointers is not compared,
        // because constants and nested functions get new addresses in the function that was read.
        ASSERT_EQ(a.TokenCount, b.TokenCount);
        EXPECT_EQ(a.TokenKinds, b.TokenKinds);
        EXPECT_EQ(a.TokenLevels, b.TokenLevels);
        EXPECT_EQ(a.TokenMaxArgs, b.TokenMaxArgs);
        EXPECT_EQ(a.TokenTexts, b.TokenTexts);
        EXPECT_EQ(a.TokenMinArgs, b.TokenMinArgs);
        EXPECT_EQ(a.TokenExprArgs, b.TokenExprArgs);
        EXPECT_EQ(a.TokenTabArgs, b.TokenTabArgs);
        EXPECT_EQ(a.TokenFlags, b.TokenFlags);
        EXPECT_EQ(a.TokenReserved, b.TokenReserved);
        EXPECT_EQ(a.TokenResults, b.TokenResults);
        EXPECT_EQ(a.TokenFormalIndices, b.TokenFormalIndices);
    }
    int cnkRow() const { return t.RowCnk; }
};

TEST_F(CFcompositeFileTest, DefinitionRoundTripsWithItsStoresNestedFunctionsAndDomains)
{
    auto f = compile("integ(x^2+1.5;1;2)*sin(x)+y");
    ASSERT_EQ(f->NestedCount, 1);
    // Two names, one with an accented letter, check both the list's count and the encoding of its
    // text.
    f->UsedBy = {QStringLiteral("g"), QStringLiteral("hé")};
    f->UsedByCount = 2;
    f->Uses = {QStringLiteral("k")};
    f->UsesCount = 1;
    f->HistPointCount = 3;
    f->NeedsRecompute = false;
    f->EntryText = QStringLiteral("integ(x^2+1.5;1;2)*sin(x)+y");
    // The domains get values with imaginary parts and unusual counts, so that a default left in
    // place or a swapped part shows in the checks below.
    f->TMin = {-1.0, 0.5};
    f->TMax = {4.0, 0.0};
    f->NTStep = 321;
    f->UMin = {2.0, 0.0};
    f->NUStep = 7;
    f->VMax = {0.0, 3.0};
    f->NVStep = 9;
    const QByteArray bytes = save(*f);

    CFcomposite g;
    // Reaching the exact end shows that the reader takes neither more nor fewer bytes than the
    // writer gave.
    EXPECT_EQ(load(g, bytes), bytes.size());
    expectSameColumns(*f, g);
    ASSERT_EQ(g.NestedCount, 1);
    expectSameColumns(*f->NestedFunction(1), *g.NestedFunction(1));
    // The store holds the constants the tokens still use; the count the lexer allows is the
    // size the store had.
    const auto constants = std::count(f->TokenKinds.begin(), f->TokenKinds.end(), ot_Constante);
    EXPECT_EQ(g.ConstantCount, constants);
    EXPECT_EQ(g.MaxConstants, f->ConstantStore.Count());
    EXPECT_EQ(g.UsedBy, f->UsedBy);
    EXPECT_EQ(g.UsedByCount, 2);
    EXPECT_EQ(g.Uses, f->Uses);
    EXPECT_EQ(g.UsesCount, 1);
    EXPECT_EQ(g.Nature, fnContinuous);
    EXPECT_EQ(g.HistPointCount, 3);
    EXPECT_FALSE(g.NeedsRecompute);
    EXPECT_EQ(g.EntryText, f->EntryText);
    EXPECT_EQ(g.TMin, TComplexData(-1.0, 0.5));
    EXPECT_EQ(g.TMax, TComplexData(4.0, 0.0));
    EXPECT_EQ(g.NTStep, 321);
    EXPECT_EQ(g.UMin, TComplexData(2.0, 0.0));
    EXPECT_EQ(g.NUStep, 7);
    EXPECT_EQ(g.VMax, TComplexData(0.0, 3.0));
    EXPECT_EQ(g.NVStep, 9);
    // The variables keep their markers, the operators their handlers, and the constants live
    // in the new function's own store.
    for (size_t i = 0; i < size_t(g.TokenCount); ++i) {
        const TTokenPointer p = g.TokenPointers[i];
        // Markers and handlers do not belong to one function, so the same value must come back.
        // Constants are the opposite case: a new address holding an equal value, since sharing the
        // old one would tie the copy to the life of the first function.
        if (f->TokenPointers[i].IsMarker() || p.Kind == TTokenPointer::tpHandler) {
            EXPECT_EQ(p, f->TokenPointers[i]) << i;
        }
        if (g.TokenKinds[i] == ot_Constante) {
            ASSERT_NE(p.AsValue(), nullptr);
            EXPECT_NE(p, f->TokenPointers[i]);
            EXPECT_EQ(*p.AsValue(), *f->TokenPointers[i].AsValue());
        }
    }
    // (int_1^2 t^2 dt + 1.5) sin(x) + y with y = x: (7/3 + 3/2) sin(0.5) + 0.5.
    EXPECT_NEAR(valueAt(g, 0.5).Real, (7.0 / 3.0 + 1.5) * std::sin(0.5) + 0.5, 1e-9);
    // One saved name per token is kept until the references are resolved, and then the list is
    // emptied. The value is checked before and after, because everything called here is built in
    // and already bound by the load.
    EXPECT_EQ(g.SavedRefNames.size(), g.TokenCount);
    g.ResolveReferences();
    EXPECT_TRUE(g.SavedRefNames.isEmpty());
    EXPECT_NEAR(valueAt(g, 0.5).Real, (7.0 / 3.0 + 1.5) * std::sin(0.5) + 0.5, 1e-9);

    // Version 1.1 files end after the entry text: the domains are neither read nor changed.
    auto plain = compile("sin(x)+2.5");
    plain->NTStep = 321;
    const QByteArray plainBytes = save(*plain);
    CFcomposite old;
    // The part left unread is three domains of two complex bounds and a count: 3 × (16 + 16 + 4) =
    // 108 bytes.
    EXPECT_EQ(load(old, plainBytes, "documentJorvane1.1"), plainBytes.size() - 3 * (16 + 16 + 4));
    expectSameColumns(*plain, old);
    EXPECT_EQ(old.TMin, TComplexData(0.0));
    EXPECT_EQ(old.TMax, TComplexData(10.0));
    // The saved function had 321 here; 200 is what a new function starts with, which shows that
    // the stored domain was passed over.
    EXPECT_EQ(old.NTStep, 200);
    EXPECT_EQ(old.NUStep, 20);
    EXPECT_EQ(old.VMax, TComplexData(10.0));
    EXPECT_EQ(old.NVStep, 20);
}

TEST_F(CFcompositeFileTest, TablesComeBackAsTablesAndStillMapTheirFunction)
{
    auto f = compile("sin(x)");
    TDynVarArray table;
    // A table of three leaves, 0, 0.5 and 1, takes the place of the x in "sin(x)", which is token
    // 1.
    for (double v : {0.0, 0.5, 1.0}) table.AppendChild(TDynVarArray(TComplexData(v, 0)));
    f->TokenPointers[1] = f->AddTable(table);
    // The kind must change along with the pointer, so that the token is saved and evaluated as a
    // table and no longer as a variable.
    f->TokenKinds[1] = ot_Tableau;
    CFcomposite g;
    load(g, save(*f));
    ASSERT_EQ(g.TableCount, 1);
    const TDynVarArray *read = g.TokenPointers[1].AsTable();
    ASSERT_NE(read, nullptr);
    // The copy has its own table with equal contents, not a pointer into the store of the first
    // function.
    EXPECT_NE(read, f->TokenPointers[1].AsTable());
    EXPECT_TRUE(read->Equals(&table));
    TTableResult out;
    TComplexData r;
    Evaluate(g, ComplexZero, ComplexZero, ComplexZero, out, r);
    // With a table as argument the result arrives in out and not in the plain value: one child for
    // each leaf, so child 1 is sin(0.5).
    ASSERT_TRUE(out);
    ASSERT_EQ(out->Count(), 3);
    EXPECT_NEAR(out->GetChild(1)->Value.Real, std::sin(0.5), 1e-15);
}

TEST_F(CFcompositeFileTest, TokenRecordFieldsSitAtTheirOffsets)
{
    CFcomposite f;
    // Nearly every field gets a value of its own, so that two fields exchanged in the record would
    // show. Such a token cannot come from compiling text, which is why it is inserted directly.
    f.InsertTokenFull(0, YMarker, ot_Variable, -1, -1, QStringLiteral("y"), 3, 1, 2, true, 7,
                      or_Tab, 4);
    const QByteArray b = save(f);
    ASSERT_GE(b.size(), 16 + 28);
    // Skips the four counts in front; offsets written as r + n below are places within the 28-byte
    // record.
    const qsizetype r = 16;
    EXPECT_EQ(I32At(b, 0), 1);
    // The reference field tells the variables apart: 1 stands for x and 2 for y, and 0 leaves the
    // token to be found by its name.
    EXPECT_EQ(I32At(b, r + 0), 2);
    EXPECT_EQ(U8At(b, r + 4), int(ot_Variable));
    EXPECT_EQ(U8At(b, r + 5), 0);
    // The level of -1 fills both its bytes with FF. A reader that took the field as unsigned would
    // give 65535.
    EXPECT_EQ(U8At(b, r + 6), 0xFF);
    EXPECT_EQ(U8At(b, r + 7), 0xFF);
    EXPECT_EQ(U8At(b, r + 8), 0xFF);
    EXPECT_EQ(U8At(b, r + 10), 3);
    EXPECT_EQ(U8At(b, r + 12), 1);
    EXPECT_EQ(U8At(b, r + 14), 2);
    EXPECT_EQ(U8At(b, r + 16), 1);
    EXPECT_EQ(U8At(b, r + 18), 7);
    EXPECT_EQ(U8At(b, r + 20), int(or_Tab));
    EXPECT_EQ(I32At(b, r + 24), 4);
    // The y marker is saved under the name "y", then the token text.
    EXPECT_EQ(b.mid(r + 28, 4), QByteArray("y\0y\0", 4));

    // A variable taking arguments is no token the analysis makes.
    CFcomposite g;
    // The very bytes checked above are refused on reading: the record is written as it stands, and
    // the rules on its contents are applied by the reader.
    EXPECT_THROW(load(g, b), BinaryFieldError);
    // Levels and maximum counts read back signed: the postfix "!" takes the token before it.
    auto fact = compile("3!");
    const QByteArray factorial = save(*fact);
    load(g, factorial);
    expectSameColumns(*fact, g);
    ASSERT_EQ(g.TokenCount, 2);
    EXPECT_EQ(g.TokenMaxArgs[1], -1);
    EXPECT_EQ(g.TokenPointers[1], fact->TokenPointers[1]);
}

TEST_F(CFcompositeFileTest, CalculatorVariablesKeepTheirCellsAfterAReload)
{
    auto f = compile("x+2*y", acCalculator);
    // In the calculator's context x is bound to a fixed cell and not to the x marker, so its value
    // comes from the panel.
    ASSERT_EQ(f->TokenPointers[0], CalculatorXCell);
    // Set after the compilation: the cells are read when the function is evaluated, not copied
    // into it.
    calculatorPanels().PanelX = TComplexData(5.0);
    calculatorPanels().PanelY = TComplexData(0.25);
    CFcomposite g;
    load(g, save(*f));
    g.ResolveReferences();
    EXPECT_EQ(g.TokenPointers[0], CalculatorXCell);
    // 5 + 2 × 0.25 = 5.5. The 100 handed to the evaluation plays no part, as neither variable is a
    // marker here.
    EXPECT_EQ(valueAt(g, 100.0).Real, 5.5);

    // Files of earlier versions saved the x cell under an empty name.
    Bytes old;
    old.counts(1);
    // Reference 0 and an empty name leave the token kind as the one sign that this is the
    // calculator's cell.
    old.token(0, ot_ConstanteRef, 5, 0, 0, 0, 0, 0, 0, or_Cons);
    old.str("");
    old.str("x");
    old.tail("x");
    CFcomposite h;
    load(h, old.b, "documentJorvane1.1");
    EXPECT_EQ(h.TokenPointers[0], CalculatorXCell);
    h.ResolveReferences();
    // Resolving must not lose a cell the load has already bound, though its name in the file is
    // empty.
    EXPECT_EQ(h.TokenPointers[0], CalculatorXCell);
    EXPECT_EQ(valueAt(h, 100.0).Real, 5.0);
}

TEST_F(CFcompositeFileTest, BinomialReadsBackAsCnkAndTableCountsRegainTheirFullValue)
{
    ASSERT_GE(cnkRow(), 0);
    const int cnk = cnkRow();
    const int table = t.RowTable;
    // Both rows are used as indices below, and a missing row of -1 would lead outside the operator
    // columns.
    ASSERT_GE(table, 0);
    Bytes b;
    b.counts(2);
    // Priority, counts and result class come from the present cnk row, so the old name is the one
    // thing that differs from a record written today.
    b.token(0, ot_OpUnaire, t.OpPriority[size_t(cnk)], t.OpMaxArgs[size_t(cnk)],
            t.OpMinArgs[size_t(cnk)], 0, 0, 0, 0, t.OpResult[size_t(cnk)], 0);
    b.str("binomial");
    b.str("binomial(");
    // 999999 cut to 16 bits.
    b.token(0, ot_OpUnaire, t.OpPriority[size_t(table)] + 6, 16959, 16959, 0, 0, 0, 0,
            t.OpResult[size_t(table)], 0);
    // Written under the row's own name, so the load finds the operator and can see that its count
    // was cut.
    b.str(t.OpStringNames[table].toLatin1().constData());
    b.str("table");
    b.tail("binomial(5;2)");
    CFcomposite g;
    load(g, b.b, "documentJorvane1.1");
    EXPECT_EQ(g.TokenPointers[0], TTokenPointer::FromOpFunction(t.OpFunctions[size_t(cnk)]));
    EXPECT_EQ(g.TokenTexts[0], QStringLiteral("cnk("));
    // The saved name is changed along with the text. ResolveReferences looks operators up by name,
    // and under "binomial" it would find no row.
    EXPECT_EQ(g.SavedRefNames[0], QStringLiteral("cnk"));
    EXPECT_EQ(g.TokenPointers[1], TTokenPointer::FromOpFunction(t.OpFunctions[size_t(table)]));
    // 999999 - 15 × 65536 = 16959 is what two bytes can hold. Both counts must return to the full
    // value, or a long table would exceed its operator's limit.
    EXPECT_EQ(g.TokenMinArgs[1], 999999);
    EXPECT_EQ(g.TokenMaxArgs[1], 999999);
    g.ResolveReferences();
    EXPECT_EQ(g.TokenPointers[0], TTokenPointer::FromOpFunction(t.OpFunctions[size_t(cnk)]));
}

TEST_F(CFcompositeFileTest, ResolveBindsOperatorsDefinedLaterInTheFileThroughNestedFunctions)
{
    // "integ(ff(x);0;1)+ff(2)" read before any row "ff" exists.
    Bytes b;
    b.counts(2);
    // The first token stands for a nested function. Its definition, with counts, tokens and tail
    // of its own, follows straight after the token's two texts and before the next token of the
    // outer function.
    b.token(0, ot_CFcomposite, -1, 0, 0, 0, 0, 0, 0, or_Cons, 0);
    b.str("");
    b.str("");
    b.counts(2); // the nested function: ff x
    b.token(0, ot_OpUnaireComposite, 5, 1, 1);
    b.str("ff");
    b.str("ff");
    // Reference 1 is the x marker; the name is empty because the reference already says what the
    // token is.
    b.token(1, ot_Variable, 5, 0, 0, 0, 0, 0, 0, or_Cons, 0);
    b.str("");
    b.str("x");
    b.tail("");
    // Back in the outer function: its second token is a call of the same operator, so one missing
    // name has to be bound at two depths.
    b.token(0, ot_OpUnaireComposite, 5, 1, 1);
    b.str("ff");
    b.str("ff");
    b.tail("");
    CFcomposite g;
    load(g, b.b, "documentJorvane1.1");
    ASSERT_EQ(g.NestedCount, 1);
    // Nested functions are numbered from 1. The three counts in front were zero, so the number
    // comes from the tokens read.
    EXPECT_EQ(g.TokenPointers[0], TTokenPointer::NestedSlot(1));
    // A stored operator that is not known yet is accepted and left nil, since its own definition
    // may come later in the file.
    EXPECT_TRUE(g.TokenPointers[1].IsNil());
    EXPECT_TRUE(g.NestedFunction(1)->TokenPointers[0].IsNil());
    EXPECT_EQ(g.NestedFunction(1)->TokenPointers[1], XMarker);

    TOperatorRowText row;
    row.Name = QStringLiteral("ff");
    row.Code = NextUserCode(0);
    row.MinArgs = row.MaxArgs = 1;
    // The name is bound to slot 3, a number the function's bytes do not contain, so finding it
    // below proves that the lookup went through the operator table.
    AppendOperatorRow(row, TOpFunction::user(3));
    g.ResolveReferences();
    // The outer call is bound, and the nested slot beside it must stay as the load made it.
    EXPECT_EQ(g.TokenPointers[0], TTokenPointer::NestedSlot(1));
    EXPECT_EQ(g.TokenPointers[1], TTokenPointer::Of(TTokenPointer::tpUserSlot, 3));
    EXPECT_EQ(g.NestedFunction(1)->TokenPointers[0], TTokenPointer::Of(TTokenPointer::tpUserSlot, 3));
    EXPECT_EQ(g.NestedFunction(1)->TokenPointers[1], XMarker);
    EXPECT_TRUE(g.SavedRefNames.isEmpty());
    EXPECT_TRUE(g.NestedFunction(1)->SavedRefNames.isEmpty());
    // The exact, case-sensitive name only.
    EXPECT_TRUE(CFcomposite::LookupReference(QStringLiteral("FF")).IsNil());
}

TEST_F(CFcompositeFileTest, ReferencesNotResolvedYetAreWrittenUnderTheNamesTheyWereReadUnder)
{
    // "gw(hk)" read before any row "gw" or "hk" exists, then saved again as it is.
    Bytes b;
    b.counts(2);
    b.token(0, ot_OpUnaireComposite, 5, 1, 1);
    b.str("gw");
    b.str("gw");
    b.token(0, ot_ConstanteComposite, 5, 0, 0, 0, 0, 0, 0, or_Cons);
    b.str("hk");
    b.str("hk");
    b.tail("gw(hk)");
    CFcomposite g;
    load(g, b.b, "documentJorvane1.1");
    ASSERT_TRUE(g.TokenPointers[0].IsNil());
    ASSERT_TRUE(g.TokenPointers[1].IsNil());
    // Saving with both pointers nil leaves the names read from the file as the one source for the
    // reference texts.
    const QByteArray saved = save(g);

    // Written empty, the value reference would read back as the calculator's x and the
    // operator would be lost for good.
    CFcomposite h;
    load(h, saved);
    EXPECT_EQ(h.SavedRefNames, QStringList({QStringLiteral("gw"), QStringLiteral("hk")}));
    EXPECT_TRUE(h.TokenPointers[1].IsNil());
    // A second pass gives the same bytes, so a function may be saved any number of times before
    // its operators are defined.
    EXPECT_EQ(save(h), saved);

    TOperatorRowText row;
    row.Name = QStringLiteral("gw");
    row.Code = NextUserCode(0);
    row.MinArgs = row.MaxArgs = 1;
    AppendOperatorRow(row, TOpFunction::user(4));
    h.ResolveReferences();
    EXPECT_EQ(h.TokenPointers[0], TTokenPointer::Of(TTokenPointer::tpUserSlot, 4));
    // "hk" still has no row. It must not fall back to the x cell, which is what an empty name
    // meant in older files.
    EXPECT_NE(h.TokenPointers[1], CalculatorXCell);
}

TEST_F(CFcompositeFileTest, DamagedDefinitionsAreRefusedAndLeaveTheFunctionAsItWas)
{
    auto f = compile("integ(x^2+1.5;1;2)*sin(x)");
    // One short name gives the list a known length, from which the last case below works out where
    // its count sits.
    f->UsedBy = {QStringLiteral("g")};
    f->UsedByCount = 1;
    const QByteArray good = save(*f);
    const qsizetype tokens = I32At(good, 0);
    // The offset of the constant count after the token list: found from the end.
    const qsizetype tailStart = good.size() - 3 * 36 - int(f->EntryText.size()) - 1 - 1 - 12;
    using K = BinaryFieldError::Kind;
    // The edit is a function because the cases change one byte or four, at offsets counted from
    // the front or from the end.
    struct Case {
        const char *what;
        std::function<void(QByteArray &)> damage;
        K kind; // a count or a value out of range
    } cases[] = {
        {"negative token count", [](QByteArray &b) { PutI32(b, 0, -1); }, K::BadSize},
        {"token count beyond the data", [](QByteArray &b) { PutI32(b, 0, 0x7FFFFFFF); }, K::BadSize},
        {"token kind", [](QByteArray &b) { b[16 + 4] = char(ObjetTypeCount); }, K::BadValue},
        {"result class", [](QByteArray &b) { b[16 + 20] = char(5); }, K::BadValue},
        {"inserted mark", [](QByteArray &b) { b[16 + 16] = char(2); }, K::BadValue},
        {"constant count", [&](QByteArray &b) { PutI32(b, tailStart, -5); }, K::BadSize},
        {"nature", [&](QByteArray &b) { PutI32(b, tailStart + 4, 5); }, K::BadValue},
        {"sample count", [](QByteArray &b) { PutI32(b, b.size() - 4, -1); }, K::BadSize},
        {"name count beyond the data", [&](QByteArray &b) {
             // The UsedBy list of one name "g" sits before the Uses list and the tail.
             PutI32(b, tailStart - 4 - 2 - 4, 0x40000000);
         }, K::BadSize},
    };
    ASSERT_GT(tokens, 0);
    // Makes sure that the offset worked out from the end really points at the constant count;
    // otherwise the cases built on it would damage some other field.
    ASSERT_EQ(I32At(good, tailStart), f->ConstantStore.Count());
    for (const Case &c : cases) {
        QByteArray bad = good;
        c.damage(bad);
        CFcomposite g;
        // The target already holds another function, so a failed load that cleared it or left half
        // of the new one would be noticed. An empty target could not show that.
        load(g, save(*compile("cos(x)")));
        const QStringList before = g.TokenTexts;
        try {
            load(g, bad);
            ADD_FAILURE() << c.what << " was read";
        } catch (const BinaryFieldError &e) {
            EXPECT_EQ(e.kind(), c.kind) << c.what;
        }
        EXPECT_EQ(g.TokenTexts, before) << c.what;
        EXPECT_EQ(g.TokenCount, int(before.size())) << c.what;
        // The loading mark has to be taken off on the error path too.
        EXPECT_FALSE(g.Loading) << c.what;
    }
    // Every shortened copy fails and changes nothing.
    for (qsizetype n = 0; n < good.size(); ++n) {
        // The cuts start at zero bytes and fall within the counts, records, texts, nested function
        // and domains. Nested functions read before the cut must not stay behind in the target.
        CFcomposite g;
        EXPECT_THROW(load(g, good.left(n)), BinaryFieldError) << n;
        EXPECT_EQ(g.TokenCount, 0) << n;
        EXPECT_EQ(g.NestedCount, 0) << n;
    }
}

TEST_F(CFcompositeFileTest, ACallOfABuiltInOperatorMustHaveItsKindAndArgumentCounts)
{
    // The counts the analysis gives: every form read back (the leading "=" of the sub-function
    // made of integ's plain x among them).
    for (const char *line : {"point_hist3d(table[[0;0;1;0.5];[1;0;2;0.5];[2;1;3;0.5]])",
                             "integ(x;0;1)+cnk(5;2)", "5!-sin(x)*3", "table(1;2;3)"}) {
        auto f = compile(line);
        CFcomposite g;
        load(g, save(*f));
        expectSameColumns(*f, g);
    }
    // The first token of each line is the call; one field of its record changed at a time
    // (offsets in the 28-byte record after the four counts).
    struct Damage {
        const char *what;
        int offset, value;
    };
    // Offsets are within the token record, and one byte is changed at a time. For the two-byte
    // counts that is the low byte: 8 is the maximum count, 10 the minimum, 12 the expression
    // arguments, 14 the table arguments and 18 the reserved ones.
    const Damage damages[] = {{"fewer arguments", 8, 0},      {"more arguments", 8, 5},
                              {"fewer values", 10, 0},         {"an expression argument", 12, 2},
                              {"a table argument", 14, 2},     {"reserved arguments", 18, 1},
                              {"called as a binary operator", 4, int(ot_OpBinaire)},
                              {"called as a command", 4, int(ot_Command)}};
    for (const char *line : {"point_hist3d(table[[0;0;1;0.5];[1;0;2;0.5];[2;1;3;0.5]])",
                             "sin(x)", "integ(x^2;1;2)", "cnk(5;2)"}) {
        const QByteArray good = save(*compile(line));
        for (const Damage &d : damages) {
            QByteArray bad = good;
            const qsizetype at = 16 + d.offset;
            // Writing a value that is already there leaves a good file, which would load and be
            // reported as a failure.
            if (U8At(good, at) == d.value)
                continue; // not a change for this operator
            bad[at] = char(d.value);
            CFcomposite g;
            // Loaded anew for each change, so that the comparison below does not depend on how the
            // change before it ended.
            load(g, save(*compile("cos(x)")));
            const QStringList before = g.TokenTexts;
            try {
                load(g, bad);
                ADD_FAILURE() << line << ": " << d.what << " was read";
            } catch (const BinaryFieldError &e) {
                EXPECT_EQ(e.kind(), BinaryFieldError::Kind::BadValue) << line << ": " << d.what;
            }
            EXPECT_EQ(g.TokenTexts, before) << line << ": " << d.what;
        }
    }
    // The reference field holds the two variable markers or 0: the program writes nothing else.
    QByteArray other = save(*compile("sin(x)"));
    CFcomposite g;
    load(g, other);
    const qsizetype sin = operatorTable().OpStringNames.indexOf(QStringLiteral("sin"));
    ASSERT_GE(sin, 0);
    // The reference is found by name when its field is 0, so the same bytes load before the field
    // is changed to 7 and are refused afterwards.
    EXPECT_EQ(g.TokenPointers[0], TTokenPointer::FromOpFunction(operatorTable().OpFunctions[size_t(sin)]));
    PutI32(other, 16, 7);
    EXPECT_THROW(load(g, other), BinaryFieldError);
    // A bracket is saved under the name of the first row of its handler, "=": its own form is
    // one of that operator's.
    Bytes b;
    b.counts(1);
    // A bracket takes at most one argument and needs none. The row of "=" alone does not describe
    // that form, so the reader has to accept it as well.
    b.token(0, ot_OpUnaire, t.OpPriority[size_t(t.RowOpenParen)], 1, 0, 0, 0, 0, 0,
            t.OpResult[size_t(t.RowOpenParen)], 0);
    b.str("=");
    b.str("(");
    b.tail("(");
    CFcomposite h;
    load(h, b.b, "documentJorvane1.1");
    EXPECT_EQ(h.TokenMaxArgs[0], 1);
    EXPECT_EQ(h.TokenMinArgs[0], 0);
}

// The offset of the record of the first token of kind KIND saved under NAME (its text TEXT when
// one is given).
qsizetype TokenRecordOf(const QByteArray &b, const QByteArray &name, int kind,
                        const char *text = nullptr)
{
    // The zero byte closes the name in the key, but the search can still hit the end of a longer
    // name or, for an empty name, any zero byte. The kind found 28 bytes before the match rules
    // such places out, and the text narrows the search further.
    const QByteArray key = text ? name + '\0' + text + '\0' : name + '\0';
    for (qsizetype at = b.indexOf(key); at >= 0; at = b.indexOf(key, at + 1))
        if (at >= 16 + 28 && U8At(b, at - 28 + 4) == kind) return at - 28;
    // A result of -1 has to be checked by the caller before it is used as an offset.
    return -1;
}

TEST_F(CFcompositeFileTest, EveryTokenAppliedAsAnOperatorNamesWhatItCalls)
{
    // The evaluation applies these tokens with the counts they hold whatever they refer to: a
    // variable marker or a name that calls nothing of the token's kind is a damaged file, in a
    // nested function too. The first token record sits after the four counts.
    const char *const hist = "point_hist(table[[0;1];[1;3];[2;2]];x)+1";
    const char *const nested = "integ(sin(x);0;1)*x";
    // A line of this table makes one of two changes to the token it names: a marker in the
    // reference field, or another name.
    struct Damage {
        const char *line, *name;
        TObjetType kind;
        std::int32_t reference; // 0: kept
        const char *renamed;     // nullptr: kept
    } damages[] = {
        {hist, "point_hist", ot_OpUnaire, 1, nullptr},
        {hist, "point_hist", ot_OpUnaire, 2, nullptr},
        {hist, "point_hist", ot_OpUnaire, 0, "zz"},
        {hist, "+", ot_OpBinaire, 1, nullptr},
        {hist, "+", ot_OpBinaire, 0, "zz"},
        {nested, "sin", ot_OpUnaire, 2, nullptr},
        {nested, "sin", ot_OpUnaire, 0, "zz"},
    };
    for (const Damage &d : damages) {
        const QByteArray good = save(*compile(d.line));
        CFcomposite fresh;
        // The untouched bytes must load, or the refusal below would prove nothing about the
        // change.
        ASSERT_NO_THROW(load(fresh, good)) << d.line;
        const qsizetype at = TokenRecordOf(good, d.name, d.kind);
        ASSERT_GT(at, 0) << d.line << " " << d.name;
        QByteArray bad = good;
        if (d.reference) PutI32(bad, at, d.reference);
        // The name sits right behind the 28-byte record. The new one may have another length,
        // which moves the rest of the data but keeps it readable, since texts end at their zero
        // byte.
        if (d.renamed) bad.replace(at + 28, qsizetype(std::strlen(d.name)), d.renamed);
        CFcomposite g;
        load(g, save(*compile("cos(x)")));
        const QStringList before = g.TokenTexts;
        try {
            load(g, bad);
            ADD_FAILURE() << d.line << ": " << d.name << " " << d.reference << " was read";
        } catch (const BinaryFieldError &e) {
            EXPECT_EQ(e.kind(), BinaryFieldError::Kind::BadValue) << d.line << ": " << d.name;
        }
        EXPECT_EQ(g.TokenTexts, before) << d.name;
    }

    // The nested function's own token, and a stored operator "fz x": a marker, or a name no
    // stored operator can bear (a built-in operator's or constant's, the calculator's x). A
    // call saved after it found no definition has no name, and reads back.
    {
        const QByteArray good = save(*compile(nested));
        CFcomposite g;
        ASSERT_EQ(g.NestedCount, 0);
        load(g, good);
        ASSERT_EQ(g.NestedCount, 1);
        const int token = int(std::find(g.TokenKinds.begin(), g.TokenKinds.end(), ot_CFcomposite)
                              - g.TokenKinds.begin());
        ASSERT_LT(token, g.TokenCount);
        // The token of a nested function is saved under an empty name, so its text is needed to
        // find it.
        const qsizetype at =
            TokenRecordOf(good, "", ot_CFcomposite, g.TokenTexts[token].toUtf8().constData());
        ASSERT_GT(at, 0);
        QByteArray bad = good;
        // 1 is the mark of the variable x, which a token standing for a nested function cannot be.
        PutI32(bad, at, 1);
        EXPECT_THROW(load(g, bad), BinaryFieldError);
    }
    // Builds the same two tokens for an operator and for a stored constant. The operator takes one
    // argument and the constant none, so the counts are right for the kind and the reference and
    // name are what is tested.
    const auto stored = [](TObjetType kind, std::int32_t reference, const char *name) {
        Bytes b;
        b.counts(2);
        b.token(reference, kind, 5, kind == ot_OpUnaireComposite ? 1 : 0,
                kind == ot_OpUnaireComposite ? 1 : 0);
        b.str(name);
        b.str("fz(");
        b.token(1, ot_Variable, 11, 0, 0, 0, 0, 0, 0, or_Cons, 0);
        b.str("");
        b.str("x)");
        b.tail("fz(x)");
        return b.b;
    };
    for (const TObjetType kind : {ot_OpUnaireComposite, ot_ConstanteComposite}) {
        CFcomposite g;
        ASSERT_NO_THROW(load(g, stored(kind, 0, ""), "documentJorvane1.1")) << kind;
        // "fz" has no row either, but it is free for a stored function to be defined later, so it
        // is accepted just like the empty name.
        ASSERT_NO_THROW(load(g, stored(kind, 0, "fz"), "documentJorvane1.1")) << kind;
        // References 1 and 2 are the x and y markers. "binomial" is among the refused names
        // because the reader takes it as the built-in cnk.
        for (const auto &[reference, name] :
             {std::pair{1, "fz"}, std::pair{2, "fz"}, std::pair{0, "sin"},
              std::pair{0, "pi"}, std::pair{0, "binomial"}, std::pair{0, "x"}}) {
            EXPECT_THROW(load(g, stored(kind, reference, name), "documentJorvane1.1"),
                         BinaryFieldError)
                << kind << " " << reference << " " << name;
            EXPECT_EQ(g.TokenTexts.value(0), QStringLiteral("fz(")) << name;
        }
    }
}

TEST_F(CFcompositeFileTest, NestingDeeperThanAnyEntryGivesIsRefused)
{
    Bytes b;
    const int depth = 500;
    // A level opens with a count and one nested token, and the next level starts where that
    // token's definition belongs.
    for (int i = 0; i < depth; ++i) {
        b.counts(1);
        b.token(0, ot_CFcomposite, 5, 0, 0);
        b.str("");
        b.str("");
    }
    b.counts(0);
    // One tail for each of the 500 levels and one for the empty function in the middle, 501 in
    // all. The data is thus complete, and the refusal comes from the depth and not from a lack of
    // bytes.
    for (int i = 0; i <= depth; ++i) b.tail("");
    CFcomposite g;
    EXPECT_THROW(load(g, b.b, "documentJorvane1.1"), BinaryFieldError);
    EXPECT_EQ(g.TokenCount, 0);
}

// ---- Attributes

void FillStyle(CFcomposite &f)
{
    // Gives the style, domain and texture fields values that mostly differ from one another and
    // from a new function's, so that a field that is skipped or exchanged shows up. The offsets in
    // the tests below rely on these values.
    f.Color = 0x102030;
    f.Width = 3;
    f.PenMode = 2;
    f.LineStyle = gpsDashDot;
    f.DashCap = gdCapTriangle;
    f.PointColor = 0x405060;
    f.PointShape = 7;
    f.PointSize = 11;
    f.ErrorStatColor = 0x111111;
    f.ErrorStatStyle = 1;
    f.ErrorSystUpColor = 0x222222;
    f.ErrorSystUpStyle = 2;
    f.ErrorSystDownColor = 0x333333;
    f.ErrorSystDownStyle = 1;
    f.HistPointCount = 4;
    f.NeedsRecompute = false;
    f.ShowErrorStat = true;
    f.ShowErrorSystUp = false;
    f.ShowErrorSystDown = true;
    // Eight plain characters. Tests reckon the start of the 3D record from this length, so a text
    // whose encoded size differs from its character count would break them.
    f.EntryText = QStringLiteral("sin(x)*y");
    f.PointsColor3D = 0x0A0B0C;
    f.PointsSize3D = 2.5f;
    f.ErrorsColor3D = 0x0D0E0F;
    f.ErrorsWidth3D = 1.25f;
    f.PointsFinesseX = 3;
    f.PointsFinesseY = 4;
    f.WireFrameColor = 0x777777;
    f.WireFrameWidth = 0.75f;
    f.Color1 = 1;
    f.Color2 = 2;
    f.Color3 = 3;
    f.Color4 = 4;
    // Two show modes at once, bits 1 and 8, stored together as 9; version 2.0 could name just one.
    f.ShowMode = 1 | 8;
    f.WireFrameFinesseX = 5;
    f.WireFrameFinesseY = 6;
    f.TextureBTransparent = true;
    f.TextureTransparence = 0.5f;
    f.XMin = {-2.0, 0.5};
    f.XMax = {2.0, 0.0};
    f.NXStep = 41;
    f.YMin = {-3.0, 0.0};
    f.YMax = {3.0, -1.0};
    f.NYStep = 43;
    f.ZMin = -1.5f;
    f.ZMax = 2.5f;
    f.XScale = 2.0f;
    f.YScale = 4.0f;
    f.ZScale = 8.0f;
    f.XOrigine = 0.1f;
    f.YOrigine = 0.2f;
    f.ZOrigine = 0.3f;
    f.PhiAngle = 0.4f;
    f.TetaAngle = 1.0f;
    f.PsiAngle = 2.0f;
    f.BitMapXScale = 0.5f;
    f.BitMapYScale = 0.25f;
    f.TextureSizeLocked = true;
    f.TextureXScale = 5.0f;
    // A scale of zero is on purpose: the round trip checks that its inverse comes back as 1.
    f.TextureYScale = 0.0f;
    f.BitMapSizeLocked = true;
    f.TextureBitMapShine = true;
    f.TextureAdapteSize = true;
    f.BkgBrushStyle = mbsDiagCross;
    f.BkgBrushStyleColor = 0x998877;
    f.BkgBrushStyleWidth = 9;
    f.BkgBrushColor = 0x665544;
    // The mode decides whether a picture is saved. With the bitmap mode it is, provided that
    // TextureBitMap holds one.
    f.TextureModeFComposite3D = tmfBitMap;
    f.TextureMappingModeFComposite3D = mtmmSphere;
    f.GradientStyle = tgsfGradCenterEllipt;
    f.TextureIndice = 12;
    f.TextureName = QStringLiteral("marbré");
    f.TextureChanged = false;
    f.BitMapAlignment = tbafBottomLeft;
}

QImage SmallPicture()
{
    // Width and height differ, and one pixel stands out, so that an exchange of sides or a shifted
    // row would be seen.
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(QColor(10, 200, 30));
    image.setPixel(1, 1, qRgb(250, 5, 128));
    return image;
}

TEST_F(CFcompositeFileTest, AttributeRecordsSitAtTheirOffsets)
{
    CFcomposite f;
    FillStyle(f);
    const QByteArray b = saveAttributes(f);
    // The 3D record follows the 60 bytes of the 2D record, the entry text and its closing zero.
    // With "sin(x)*y" that is 60 + 8 + 1 = 69.
    const qsizetype s3 = 60 + f.EntryText.size() + 1;
    ASSERT_EQ(b.size(), s3 + 456); // no picture: the mode shows one but there is none
    EXPECT_EQ(I32At(b, 0), 0x102030);
    EXPECT_EQ(I32At(b, 4), 3);
    EXPECT_EQ(U8At(b, 8), 2);
    EXPECT_EQ(U8At(b, 9), int(gpsDashDot));
    EXPECT_EQ(U8At(b, 10), int(gdCapTriangle));
    EXPECT_EQ(I32At(b, 12), 0x405060);
    EXPECT_EQ(U8At(b, 16), 7);
    EXPECT_EQ(I32At(b, 20), 11);
    EXPECT_EQ(I32At(b, 32), 0x222222);
    EXPECT_EQ(U8At(b, 44), 1);
    EXPECT_EQ(I32At(b, 48), 4);
    EXPECT_EQ(U8At(b, 52), 0);
    // Four data columns allow every error bar; the flags are the ones stored.
    EXPECT_EQ(b.mid(53, 4), QByteArray("\1\1\0\1", 4));
    EXPECT_EQ(b.mid(60, s3 - 60), QByteArray("sin(x)*y", 9));
    EXPECT_EQ(I32At(b, s3 + 0), 0x0A0B0C);
    EXPECT_EQ(F32At(b, s3 + 4), 2.5f);
    EXPECT_EQ(I32At(b, s3 + 20), 4);
    EXPECT_EQ(I32At(b, s3 + 24), 0x777777);
    EXPECT_EQ(I32At(b, s3 + 44), 4);
    EXPECT_EQ(U8At(b, s3 + 48), 9);
    EXPECT_EQ(U8At(b, s3 + 60), 1);
    EXPECT_EQ(F32At(b, s3 + 64), 0.5f);
    // A complex bound is two doubles, the real part first. The record leaves bytes 68 to 71 empty
    // so that the doubles start at a multiple of eight.
    EXPECT_EQ(DblAt(b, s3 + 72), -2.0);
    EXPECT_EQ(DblAt(b, s3 + 80), 0.5);
    EXPECT_EQ(I32At(b, s3 + 104), 41);
    EXPECT_EQ(DblAt(b, s3 + 136), -1.0);
    EXPECT_EQ(I32At(b, s3 + 144), 43);
    EXPECT_EQ(F32At(b, s3 + 148), -1.5f);
    EXPECT_EQ(F32At(b, s3 + 188), 2.0f);
    // Zero here tells the reader that no picture follows the record.
    EXPECT_EQ(I32At(b, s3 + 192), 0);
    EXPECT_EQ(F32At(b, s3 + 200), 0.25f);
    EXPECT_EQ(U8At(b, s3 + 204), 1);
    EXPECT_EQ(F32At(b, s3 + 208), 5.0f);
    EXPECT_EQ(b.mid(s3 + 216, 3), QByteArray("\1\1\1", 3));
    EXPECT_EQ(U8At(b, s3 + 220), int(mbsDiagCross));
    EXPECT_EQ(I32At(b, s3 + 228), 9);
    EXPECT_EQ(I32At(b, s3 + 232), 0x665544);
    EXPECT_EQ(U8At(b, s3 + 236), int(tmfBitMap));
    EXPECT_EQ(U8At(b, s3 + 237), int(mtmmSphere));
    EXPECT_EQ(U8At(b, s3 + 238), int(tgsfGradCenterEllipt));
    EXPECT_EQ(I32At(b, s3 + 240), 12);
    // "marbré" in Windows-1252: é is E9.
    EXPECT_EQ(b.mid(s3 + 244, 7), QByteArray("marbr\xE9\0", 7));
    // The length counts the six characters of the name in its one-byte encoding. The name field
    // runs from 244 to 444, which gives room for 200 of them.
    EXPECT_EQ(I32At(b, s3 + 444), 6);
    EXPECT_EQ(U8At(b, s3 + 448), 0);
    EXPECT_EQ(U8At(b, s3 + 449), int(tbafBottomLeft));
    // Bytes between the fields have to be written as zero and not as whatever the memory held.
    for (qsizetype pad : {11, 17, 18, 19, 29, 57, 58, 59})
        EXPECT_EQ(U8At(b, pad), 0) << pad;
    for (qsizetype pad : {49, 68, 108, 219, 239, 450, 455})
        EXPECT_EQ(U8At(b, s3 + pad), 0) << pad;
}

TEST_F(CFcompositeFileTest, AttributesRoundTripByVersion)
{
    options().BCOMPRESSBITMAPS = false; // BMP keeps every pixel
    CFcomposite f;
    FillStyle(f);
    f.TextureBitMap = SmallPicture();
    const QByteArray b = saveAttributes(f);
    const qsizetype s3 = 60 + f.EntryText.size() + 1;
    EXPECT_NE(I32At(b, s3 + 192), 0);
    // The picture follows the 456 bytes of the record and starts with its format: 0 for BMP here,
    // 1 for JPEG in a later test.
    EXPECT_EQ(I32At(b, s3 + 456), 0); // BMP block

    CFcomposite g;
    EXPECT_EQ(loadAttributes(g, b, "documentJorvane2.1.1"), b.size());
    EXPECT_EQ(g.Color, f.Color);
    EXPECT_EQ(g.LineStyle, f.LineStyle);
    EXPECT_EQ(g.DashCap, f.DashCap);
    EXPECT_EQ(g.PointSize, 11);
    EXPECT_EQ(g.ErrorSystDownStyle, 1);
    EXPECT_EQ(g.HistPointCount, 4);
    EXPECT_FALSE(g.NeedsRecompute);
    EXPECT_TRUE(g.ShowErrors);
    EXPECT_FALSE(g.ShowErrorSystUp);
    EXPECT_EQ(g.EntryText, f.EntryText);
    EXPECT_EQ(g.PointsColor3D, f.PointsColor3D);
    EXPECT_EQ(g.PointsSize3D, 2.5f);
    EXPECT_EQ(g.ShowMode, 9);
    EXPECT_EQ(g.TextureTransparence, 0.5f);
    EXPECT_EQ(g.XMin, f.XMin);
    EXPECT_EQ(g.YMax, f.YMax);
    EXPECT_EQ(g.NYStep, 43);
    EXPECT_EQ(g.ZMax, 2.5f);
    EXPECT_EQ(g.TetaAngle, 1.0f);
    EXPECT_EQ(g.PsiAngle, 2.0f);
    EXPECT_EQ(g.BkgBrushStyleColor, f.BkgBrushStyleColor);
    EXPECT_EQ(g.GradientStyle, f.GradientStyle);
    EXPECT_EQ(g.TextureName, QStringLiteral("marbré"));
    EXPECT_EQ(g.BitMapAlignment, tbafBottomLeft);
    EXPECT_TRUE(g.TextureChanged); // a picture was read
    ASSERT_EQ(g.TextureBitMap.size(), QSize(3, 2));
    EXPECT_EQ(g.TextureBitMap.pixel(1, 1), qRgb(250, 5, 128));
    EXPECT_EQ(g.TextureBitMap.pixel(0, 0), qRgb(10, 200, 30));
    // The factors follow the domain read: 1 / (2 - (-2)), 1 / (3 - (-3)), 1 / |2.5 + 1.5|.
    EXPECT_FLOAT_EQ(g.XFactor, 0.25f);
    EXPECT_FLOAT_EQ(g.YFactor, 1.0f / 6.0f);
    EXPECT_FLOAT_EQ(g.ZFactor, 0.25f);
    // The inverse of a scale of 0 cannot be formed, so 1 is taken in its place.
    EXPECT_FLOAT_EQ(g.InvTextureYScale, 1.0f);

    // Version 2.0: the record without its first 24 bytes, one show mode as an ordinal.
    f.TextureBitMap = QImage();
    const QByteArray plain = saveAttributes(f);
    // Dropping 24 bytes moves the later fields forward: the show mode, at 48 in the new record, is
    // at 24 in the old one.
    QByteArray v20 = plain.left(s3) + plain.mid(s3 + 24);
    v20[s3 + 24] = char(2);
    CFcomposite h;
    // Set beforehand because version 2.0 does not store this field; the load has to leave it as it
    // is.
    h.PointsColor3D = 0x123456;
    EXPECT_EQ(loadAttributes(h, v20, "documentJorvane2.0"), v20.size());
    // The ordinal 2 becomes the bit 1 << 2 = 4, the form in which the modes are held now.
    EXPECT_EQ(h.ShowMode, 4);
    EXPECT_EQ(h.PointsColor3D, 0x123456);
    EXPECT_EQ(h.WireFrameColor, 0x777777);
    EXPECT_EQ(h.TextureName, QStringLiteral("marbré"));
    EXPECT_EQ(h.PsiAngle, 2.0f);

    // Versions 1.1: the 2D record and the entry text only.
    CFcomposite k;
    // The data goes on with a 3D record and a picture, but this version stops at the end of the
    // entry text, and the 3D members keep their starting values.
    EXPECT_EQ(loadAttributes(k, b, "documentJorvane1.1"), s3);
    EXPECT_EQ(k.DashCap, gdCapTriangle);
    EXPECT_EQ(k.EntryText, f.EntryText);
    EXPECT_EQ(k.WireFrameColor, 0);
    // Version 1.0 goes through the setters and leaves the line style and dash cap alone.
    CFcomposite m;
    EXPECT_EQ(loadAttributes(m, b, "documentJorvane1.0"), s3);
    EXPECT_EQ(m.PointShape, 7);
    EXPECT_EQ(m.LineStyle, 0);
    EXPECT_EQ(m.DashCap, 0);
    EXPECT_FALSE(m.NeedsRecompute);
    EXPECT_FALSE(m.Loading);
    // Operator files carry no attributes.
    CFcomposite n;
    // The version text of an operator file makes the reader return without taking a byte, though
    // attribute data is there.
    EXPECT_EQ(loadAttributes(n, b, V211), 0);
}

TEST_F(CFcompositeFileTest, TextureNamesAreCutToTwoHundredCharacters)
{
    CFcomposite f;
    FillStyle(f);
    f.TextureName = QString(250, QLatin1Char('t'));
    const QByteArray b = saveAttributes(f);
    // The field at 444 holds the length after the cut, 200 and not 250, so the reader finds a
    // length that fits the name field.
    EXPECT_EQ(I32At(b, 60 + f.EntryText.size() + 1 + 444), 200);
    CFcomposite g;
    loadAttributes(g, b, "documentJorvane2.1");
    EXPECT_EQ(g.TextureName, QString(200, QLatin1Char('t')));
}

TEST_F(CFcompositeFileTest, GradientAndColourModesSaveNoPicture)
{
    for (std::uint8_t mode : {std::uint8_t(tmfGrad), std::uint8_t(tmfColor)}) {
        CFcomposite f;
        FillStyle(f);
        f.TextureModeFComposite3D = mode;
        f.TextureBitMap = SmallPicture();
        const QByteArray b = saveAttributes(f);
        // The function does hold a picture, but neither mode shows it, so the data ends with the
        // record and its picture field is 0.
        ASSERT_EQ(b.size(), 60 + f.EntryText.size() + 1 + 456);
        EXPECT_EQ(I32At(b, 60 + f.EntryText.size() + 1 + 192), 0);
        CFcomposite g;
        // A picture the target already has must survive a load that brings none.
        QImage before(5, 5, QImage::Format_RGB32);
        before.fill(Qt::blue);
        g.TextureBitMap = before;
        loadAttributes(g, b, "documentJorvane2.1.1");
        EXPECT_EQ(g.TextureBitMap, before);
    }
    // A picture stored as JPEG comes back with its size.
    options().BCOMPRESSBITMAPS = true;
    CFcomposite f;
    FillStyle(f);
    f.TextureBitMap = SmallPicture();
    const QByteArray b = saveAttributes(f);
    EXPECT_EQ(I32At(b, 60 + f.EntryText.size() + 1 + 456), 1);
    CFcomposite g;
    EXPECT_EQ(loadAttributes(g, b, "documentJorvane2.0.2"), b.size());
    // JPEG does not keep exact colours, so the size is compared and the pixels are not.
    EXPECT_EQ(g.TextureBitMap.size(), QSize(3, 2));
}

TEST_F(CFcompositeFileTest, StoredStepCountsAreKeptWithinWhatTheProgramCanGive)
{
    // Counts above what the dialogs' arrows offer, whose product stays within the total the
    // domain dialog allows (20000 × 5), or all the points along one axis with an empty other
    // range; the sampling checks the total when it sizes a grid.
    CFcomposite f;
    FillStyle(f);
    QByteArray attributes = saveAttributes(f);
    const qsizetype s3 = 60 + f.EntryText.size() + 1;
    // Offsets 104 and 144 of the 3D record are the x and y counts.
    PutI32(attributes, s3 + 104, 20000);
    PutI32(attributes, s3 + 144, 5);
    CFcomposite g;
    EXPECT_EQ(loadAttributes(g, attributes, "documentJorvane2.1.1"), attributes.size());
    EXPECT_EQ(g.NXStep, 20000);
    EXPECT_EQ(g.NYStep, 5);
    PutI32(attributes, s3 + 104, 100000);
    PutI32(attributes, s3 + 144, 0);
    // 100000 points are accepted along one axis when the other count is 0; the next value up,
    // 100001, is the first one refused below.
    EXPECT_EQ(loadAttributes(g, attributes, "documentJorvane2.1.1"), attributes.size());
    EXPECT_EQ(g.NXStep, 100000);
    // More points along an axis with extent than a surface may hold come from damaged bytes
    // (16,711,935 made the open sample for 16 s); nothing of the function changes.
    for (const std::int32_t count : {100001, 16711935, 0x7FFFFFFF}) {
        for (const qsizetype at : {s3 + 104, s3 + 144}) {
            QByteArray bad = attributes;
            PutI32(bad, at, count);
            CFcomposite h;
            // A value no other line here uses, so that a count taken over before the check would
            // be noticed.
            h.NXStep = 7;
            EXPECT_THROW(loadAttributes(h, bad, "documentJorvane2.1.1"), BinaryFieldError) << count;
            EXPECT_EQ(h.NXStep, 7);
        }
    }
    // Along an axis without extent the domain dialog takes any count.
    CFcomposite flat;
    FillStyle(flat);
    // With equal bounds the x axis has no extent, and the limit on its count does not apply, even
    // for the largest 32-bit number.
    flat.XMax = flat.XMin;
    QByteArray flatAttributes = saveAttributes(flat);
    // s3 still holds for this function because FillStyle gives both the same entry text.
    PutI32(flatAttributes, s3 + 104, 0x7FFFFFFF);
    EXPECT_EQ(loadAttributes(g, flatAttributes, "documentJorvane2.1.1"), flatAttributes.size());
    EXPECT_EQ(g.NXStep, 0x7FFFFFFF);

    // The parametric domains at the end of a definition: U, then V, 36 bytes each.
    auto p = compile("cos(x)");
    QByteArray definition = save(*p);
    // The last four bytes are V's count, and U's count ends 36 bytes earlier, at the end of U's
    // own domain.
    PutI32(definition, definition.size() - 36 - 4, 20000);
    PutI32(definition, definition.size() - 4, 5);
    CFcomposite h;
    EXPECT_EQ(load(h, definition), definition.size());
    EXPECT_EQ(h.NUStep, 20000);
    EXPECT_EQ(h.NVStep, 5);
    for (const qsizetype at : {definition.size() - 36 - 4, definition.size() - 4}) {
        QByteArray bad = definition;
        PutI32(bad, at, 16711935);
        CFcomposite k;
        EXPECT_THROW(load(k, bad), BinaryFieldError) << at;
        // A bad count in the last bytes must undo the whole definition, although its tokens were
        // read long before.
        EXPECT_EQ(k.TokenCount, 0);
    }
}

TEST_F(CFcompositeFileTest, DamagedAttributesAreRefusedAndChangeNothing)
{
    CFcomposite f;
    FillStyle(f);
    const QByteArray good = saveAttributes(f);
    const qsizetype s3 = 60 + f.EntryText.size() + 1;
    // Values out of their range and counts that cannot be are told apart in the message.
    const QString value = QStringLiteral("Le fichier est endommagé : une valeur lue est invalide.");
    const QString size = QStringLiteral("Le fichier est endommagé : une taille lue est invalide.");
    struct Case {
        const char *what;
        qsizetype at;
        int size; // 1 or 4
        std::int32_t value;
        // A reference to one of the two texts above, which have to outlive this table.
        const QString &message;
    } cases[] = {
        {"pen mode", 8, 1, 3, value},
        {"line style", 9, 1, 8, value},
        {"dash cap", 10, 1, 3, value},
        {"point shape", 16, 1, 11, value},
        {"point size 0", 20, 4, 0, value},
        {"point size 14", 20, 4, 14, value},
        {"error bar style", 28, 1, 3, value},
        {"show mode", s3 + 48, 1, 16, value},
        {"x samples", s3 + 104, 4, -1, size},
        {"y samples", s3 + 144, 4, -1, size},
        {"brush style", s3 + 220, 1, MyBrushStyleCount, value},
        {"texture mode", s3 + 236, 1, 6, value},
        {"mapping mode", s3 + 237, 1, 8, value},
        {"gradient style", s3 + 238, 1, 7, value},
        {"texture name length", s3 + 444, 4, 201, size},
        {"negative texture name length", s3 + 444, 4, -1, size},
        {"alignment", s3 + 449, 1, 4, value},
    };
    for (const Case &c : cases) {
        // Most of the numbers refused are the first ones past their range: 10 would still pass as
        // a point shape and 13 as a point size.
        QByteArray bad = good;
        if (c.size == 1)
            bad[c.at] = char(c.value);
        else
            PutI32(bad, c.at, c.value);
        CFcomposite g;
        // The two colours stand for the 2D and the 3D record. Both must stay, even when the bad
        // field lies in the second record and the first was read without trouble.
        g.Color = 77;
        g.WireFrameColor = 88;
        try {
            loadAttributes(g, bad, "documentJorvane2.1.1");
            ADD_FAILURE() << c.what << " was read";
        } catch (const BinaryFieldError &e) {
            EXPECT_EQ(e.message(), c.message) << c.what;
        }
        EXPECT_EQ(g.Color, 77) << c.what;
        EXPECT_EQ(g.WireFrameColor, 88) << c.what;
        // The entry text is set in advance by loadAttributes, so this check also rests on that
        // helper putting the old text back.
        EXPECT_TRUE(g.EntryText.isEmpty()) << c.what;
        EXPECT_FALSE(g.Loading) << c.what;
    }
    // The show-mode ordinal of version 2.0 names one of four modes.
    QByteArray v20 = good.left(s3) + good.mid(s3 + 24);
    // The ordinals run from 0 to 3, so 4 is the first that names no mode. It is written at 24
    // because the older record lacks the first 24 bytes.
    v20[s3 + 24] = char(4);
    CFcomposite g;
    EXPECT_THROW(loadAttributes(g, v20, "documentJorvane2.0"), BinaryFieldError);
    // A picture announced but missing.
    QByteArray noPicture = good;
    // The record now says that a picture follows, but the data ends with the record.
    PutI32(noPicture, s3 + 192, 1);
    EXPECT_THROW(loadAttributes(g, noPicture, "documentJorvane2.1.1"), BinaryFieldError);
    // Still 0 after both failed loads into this function, though the show mode itself was readable
    // in the second one.
    EXPECT_EQ(g.ShowMode, 0);
    for (qsizetype n = 0; n < good.size(); ++n) {
        CFcomposite h;
        EXPECT_THROW(loadAttributes(h, good.left(n), "documentJorvane2.1.1"), BinaryFieldError)
            << n;
        // A new function has colour 0, while the data starts with 0x102030; a reader that set
        // members as it went would leave that colour behind in the longer cuts.
        EXPECT_EQ(h.Color, 0) << n;
    }
}

} // namespace
} // namespace jorvane
