#include "evaluationfixture.h"

namespace jorvane {
namespace {

// Evaluations of one function reuse the operand bindings of the one before; whatever changes
// in between must be seen.
TEST_F(EvaluationTest, RepeatedEvaluationsSeeWhatChangedInBetween)
{
    auto f = compile("x-2y+1");
    TTableResult table;
    TComplexData r;
    Evaluate(*f, {10, 0}, ComplexZero, ComplexZero, table, r);
    EXPECT_EQ(r.Real, -9.0);
    Evaluate(*f, {4, 0}, ComplexZero, ComplexZero, table, r);
    EXPECT_EQ(r.Real, -3.0);
    // Another mode binds y to its own value, and back.
    Evaluate2(*f, {10, 0}, {3, 0}, ComplexZero, ComplexZero, table, r);
    EXPECT_EQ(r.Real, 5.0);
    Evaluate(*f, {10, 0}, ComplexZero, ComplexZero, table, r);
    EXPECT_EQ(r.Real, -9.0);

    // A constant cell replaced by another.
    TComplexData seven{7, 0};
    ASSERT_EQ(f->TokenTexts[6], QStringLiteral("1"));
    f->TokenPointers[6] = TTokenPointer::Value(&seven);
    Evaluate(*f, {10, 0}, ComplexZero, ComplexZero, table, r);
    EXPECT_EQ(r.Real, -3.0);

    // An operand replaced by a table: the result is a table.
    TDynVarArray t;
    t.AppendChild(TDynVarArray(TComplexData(1, 0)));
    t.AppendChild(TDynVarArray(TComplexData(2, 0)));
    f->TokenPointers[6] = f->AddTable(t);
    f->TokenKinds[6] = ot_Tableau;
    Evaluate(*f, {10, 0}, ComplexZero, ComplexZero, table, r);
    ASSERT_TRUE(table);
    ASSERT_EQ(table->Count(), 2);
    EXPECT_EQ(table->GetChild(0)->Value.Real, -9.0);
    EXPECT_EQ(table->GetChild(1)->Value.Real, -8.0);
}

// The columns of a function written in every way a caller can: each evaluation after the
// write sees it, even when many evaluations ran in between with nothing changed.
TEST_F(EvaluationTest, EveryWayOfWritingTheTokensIsSeen)
{
    auto f = compile("x-2y+1");
    auto other = compile("x+2y+1"); // same shape, another operator
    TTableResult table;
    TComplexData r;
    const auto at10 = [&] {
        for (int i = 0; i < 3; ++i) // the later ones find everything as it was
            Evaluate(*f, {10, 0}, ComplexZero, ComplexZero, table, r);
        return r.Real;
    };
    ASSERT_EQ(at10(), -9.0); // y is x here
    auto saved = f->TokenPointers;
    TComplexData seven{7, 0}, three{3, 0};
    f->TokenPointers.data()[6] = TTokenPointer::Value(&seven);
    EXPECT_EQ(at10(), -3.0);
    f->TokenPointers.Mutable()[6] = TTokenPointer::Value(&three);
    EXPECT_EQ(at10(), -7.0);
    *(f->TokenPointers.begin() + 6) = TTokenPointer::Value(&seven);
    EXPECT_EQ(at10(), -3.0);
    f->TokenPointers = other->TokenPointers;
    EXPECT_EQ(at10(), 31.0);
    std::swap(f->TokenPointers, saved);
    EXPECT_EQ(at10(), -9.0);
    Evaluate(*other, {10, 0}, ComplexZero, ComplexZero, table, r);
    EXPECT_EQ(r.Real, 31.0);
}

// An evaluation made once (an entry line) works on its own order and program: it gives what the
// cached evaluations give, before and after them, with the program or the token reduction, and
// a write to the tokens in between is seen by both.
TEST_F(EvaluationTest, EvaluationsMadeOnceAgreeWithCachedOnes)
{
    auto f = compile("x-2y+1");
    TTableResult table;
    TComplexData r;
    for (const bool programs : {true, false}) {
        evaluatorState().UsePrograms = programs;
        EvaluateOnce(*f, {10, 0}, ComplexZero, ComplexZero, table, r);
        EXPECT_EQ(r.Real, -9.0); // y is x here
        Evaluate(*f, {4, 0}, ComplexZero, ComplexZero, table, r);
        EXPECT_EQ(r.Real, -3.0);
        EvaluateOnce(*f, {4, 0}, ComplexZero, ComplexZero, table, r);
        EXPECT_EQ(r.Real, -3.0);
    }
    evaluatorState().UsePrograms = true;
    TComplexData seven{7, 0};
    ASSERT_EQ(f->TokenTexts[6], QStringLiteral("1"));
    f->TokenPointers[6] = TTokenPointer::Value(&seven);
    EvaluateOnce(*f, {10, 0}, ComplexZero, ComplexZero, table, r);
    EXPECT_EQ(r.Real, -3.0);
    Evaluate(*f, {10, 0}, ComplexZero, ComplexZero, table, r);
    EXPECT_EQ(r.Real, -3.0);
    // A table operand: no program, the token list is reduced; the result is a table.
    TDynVarArray t;
    t.AppendChild(TDynVarArray(TComplexData(1, 0)));
    t.AppendChild(TDynVarArray(TComplexData(2, 0)));
    f->TokenPointers[6] = f->AddTable(t);
    f->TokenKinds[6] = ot_Tableau;
    EvaluateOnce(*f, {10, 0}, ComplexZero, ComplexZero, table, r);
    ASSERT_TRUE(table);
    ASSERT_EQ(table->Count(), 2);
    EXPECT_EQ(table->GetChild(0)->Value.Real, -9.0);
    EXPECT_EQ(table->GetChild(1)->Value.Real, -8.0);
    // An error stops the evaluation made once as the cached one.
    auto g = compile("1/(x-x)+2");
    evalState().clearErrors();
    EvaluateOnce(*g, {3, 0}, ComplexZero, ComplexZero, table, r);
    const QString once = evalState().ErrorText + evalState().MathErrorText;
    evalState().clearErrors();
    Evaluate(*g, {3, 0}, ComplexZero, ComplexZero, table, r);
    EXPECT_FALSE(once.isEmpty());
    EXPECT_EQ(once, evalState().ErrorText + evalState().MathErrorText);
}

} // namespace
} // namespace jorvane
