/*
 * Checks what storing an operator writes into the help lists, and what renaming one changes. The
 * tests store functions, constants and tables through the fixture, then read back heads, argument
 * help, short help and completion words as text. The rename tests pass two flags to
 * RenameUserOperateur and compare them, the messages shown and the places that hold a name: the
 * operator row, the help, and the tokens and dependences of the definitions linked to it.
 */
#include "storedoperatorfixture.h"

namespace jorvane {

namespace {
const char *const ArgText = ": argument entier, réel ou complexe dépendant de la définition de ";

// Gives the expected help of one variable, with the variable in front and the operator's name at
// the end. The "|" between two fields is not included, so callers add it themselves.
QString argField(const char *variable, const char *name)
{
    return u8(variable) + u8(ArgText) + u8(name);
}
} // namespace

using OperatorHelpTest = StoredOperatorsTest;

TEST_F(OperatorHelpTest, ArgumentHelpFollowsTheVariablesOfTheDefinition)
{
    storeFunction("fx(x)", "x^2+1", 1);
    storeFunction("fxy(x;y)", "x-y", 2);
    storeFunction("fy(y)", "3*y", 1);
    EXPECT_EQ(argHelp("fx"), u8("fx(x)|") + argField("x", "fx"));
    EXPECT_EQ(argHelp("fxy"), u8("fxy(x;y)|") + argField("x", "fxy") + u8("|")
                                  + argField("y", "fxy"));
    EXPECT_EQ(argHelp("fy"), u8("fy(y)|") + argField("y", "fy"));
    EXPECT_EQ(shortHelp("fxy"), u8("fxy(x;y)|=x-y"));

    // Formal arguments give one field each, in their order.
    auto f = compile("x-y");
    // In x-y the operands are tokens 0 and 2, with the minus sign at 1, so i / 2 gives the formal
    // indices 0 and 1. The help expected below shows the names from the head, a and b, and not the
    // token texts @a and @b.
    for (int i : {0, 2}) {
        f->TokenKinds[std::size_t(i)] = ot_FormalVariable;
        f->TokenTexts[i] = i == 0 ? u8("@a") : u8("@b");
        f->TokenFormalIndices[std::size_t(i)] = i / 2;
    }
    store("fab(a;b)", "a-b", std::move(f), 0, "c", 2);
    EXPECT_EQ(argHelp("fab"), u8("fab(a;b)|") + argField("a", "fab") + u8("|")
                                  + argField("b", "fab"));

    // A constant has no argument help, only its short help.
    storeConstant("kk", "2+3");
    EXPECT_EQ(argHelp("kk"), QString());
    EXPECT_EQ(shortHelp("kk"), u8("kk|=2+3"));
    for (const char *name : {"fx", "fxy", "fy", "fab", "kk"})
        EXPECT_TRUE(completes(name)) << name;
}

TEST_F(OperatorHelpTest, TableGetsIndexRangesAndBracketPattern)
{
    storeTable("t1", 3, 5);
    // Index ranges start at 0 and include their upper end, so a 3 by 5 table ends at 2 and 4.
    EXPECT_EQ(argHelp("t1"),
              u8("t1|(indice i entier; 0<=i<= 2)|(indice j entier; 0<=j<= 4)"));
    EXPECT_EQ(shortHelp("t1"), u8("t1[]|=[...]"));
    EXPECT_TRUE(completes("t1"));
    EXPECT_TRUE(helpLists().ShortHelpKeysByLength.contains(u8("t1")));
}

TEST_F(OperatorHelpTest, TrialEvaluationLeavesNoErrorBehind)
{
    // The premise: 1/x fails at 0.
    value("1/x");
    // Either text may carry the error, so this stops the test only when both are empty.
    ASSERT_FALSE(evalState().ErrorText.isEmpty() && evalState().MathErrorText.isEmpty());
    // Without this reset, the error provoked above would still be there after storing and fail the
    // checks below.
    evalState().clearErrors();
    storeFunction("inv1(x)", "1/x", 1);
    EXPECT_TRUE(evalState().ErrorText.isEmpty());
    EXPECT_TRUE(evalState().MathErrorText.isEmpty());
    EXPECT_TRUE(evalState().DeferredErrorText.isEmpty());
}

using RenameOperatorTest = StoredOperatorsTest;

TEST_F(RenameOperatorTest, RenamesTheOperatorEverywhere)
{
    const int sq = storeFunction("sq(x)", "x^2", 1);
    const int f = storeFunction("fa(x;y)", "x-sq(y)", 2);
    const int h = storeFunction("ha(x)", "fa(x;2)*10", 1);
    bool success = false, changed = false;
    // The new name is given in capitals and between quotes, yet the table must end up with plain
    // ga.
    RenameUserOperateur(u8("fa"), u8("\"GA\""), success, changed, TRenameCaller::RenameDialog);
    ASSERT_TRUE(success);
    EXPECT_TRUE(changed);
    EXPECT_EQ(head(f), u8("ga(x;y)"));
    EXPECT_EQ(SearchOperatorIndex(u8("fa")), -1);
    EXPECT_GE(SearchOperatorIndex(u8("ga")), 0);
    EXPECT_EQ(argHelp("fa"), QString());
    EXPECT_EQ(argHelp("ga"), u8("ga(x;y)|") + argField("x", "ga") + u8("|") + argField("y", "ga"));
    EXPECT_EQ(shortHelp("ga"), u8("ga(x;y)|=x-sq(y)"));
    EXPECT_FALSE(completes("fa"));
    EXPECT_TRUE(completes("ga"));

    // The caller of fa now calls ga, and computes as before: (5 - 4) * 10.
    CFcomposite &caller = *definitionStore().FCompositeTable[std::size_t(h + 1)];
    EXPECT_TRUE(caller.TokenTexts.contains(u8("ga")));
    EXPECT_FALSE(caller.TokenTexts.contains(u8("fa")));
    EXPECT_TRUE(caller.DependsOn(u8("ga")));
    EXPECT_EQ(value("ha(5)").Real, 10.0);
    // 7 - sq(1) = 7 - 1 = 6, so the renamed function still reaches sq.
    EXPECT_EQ(value("ga(7;1)").Real, 6.0);
    // The renamed function, and what it uses, know it by its new name.
    EXPECT_EQ(definitionStore().FCompositeTable[std::size_t(f + 1)]->Name, u8("ga"));
    const CFcomposite &used = *definitionStore().FCompositeTable[std::size_t(sq + 1)];
    // The link is held from both sides: DependsOn above looks from the caller to what it calls,
    // HasDependance here from sq back to the function that uses it. A rename has to update both.
    EXPECT_TRUE(used.HasDependance(u8("ga")));
    EXPECT_FALSE(used.HasDependance(u8("fa")));
    EXPECT_TRUE(shownMessages().isEmpty());
}

TEST_F(RenameOperatorTest, TableKeepsItsIndexHelpUnderTheNewName)
{
    const int t = storeTable("ta", 2, 2);
    bool success = false, changed = false;
    RenameUserOperateur(u8("ta"), u8("ub"), success, changed, TRenameCaller::OperatorList);
    ASSERT_TRUE(success);
    EXPECT_EQ(head(t), u8("ub"));
    EXPECT_TRUE(shortHelp("ub").startsWith(u8("ub[]|=")));
    EXPECT_EQ(argHelp("ub"), u8("ub[]|(indice i entier; 0<=i<= 1)|(indice j entier; 0<=j<= 1)"));
    EXPECT_EQ(argHelp("ta"), QString());
}

TEST_F(RenameOperatorTest, RefusedNamesChangeNothing)
{
    const int f = storeFunction("fa(x;y)", "x-y", 2);
    // Stored so that the first case below meets a name already taken.
    storeFunction("gb(x)", "x", 1);
    const struct {
        const char *oldName, *newName, *message;
    } cases[] = {
        {"fa", "gb", "\"gb\" est le nom d'un opérateur déjà existant"},
        {"fa", "G", "\"g\" n'est pas un nom valide d'opérateur: opérateur non redéfinissable"},
        {"fa", "a+b",
         "\"a+b\" n'est pas un nom valide d'opérateur: caractère(s) non autorisé(s) dans la "
         "définition d'un opérateur"},
        {"fa", "sin", "\"sin\" n'est pas un nom valide d'opérateur: opérateur non redéfinissable"},
        {"fa", "t", "\"t\" n'est pas un nom valide d'opérateur: variable formelle non "
                    "redéfinissable"},
        {"fa", "2f", "\"2f\" n'est pas un nom valide d'opérateur: chiffre non autorisé ici"},
        {"zz", "w", nullptr}, // nothing stored under that name: no message
        {"fa", "()", nullptr}, // an empty new name
    };
    const QString column = operatorTable().OpColumnTexts.Names;
    for (const auto &c : cases) {
        shownMessages().clear();
        // success starts as true, so a refusal passes only if the call itself writes false.
        bool success = true, changed = false;
        RenameUserOperateur(u8(c.oldName), u8(c.newName), success, changed,
                            TRenameCaller::RenameDialog);
        EXPECT_FALSE(success) << c.newName;
        EXPECT_FALSE(changed) << c.newName;
        // A null message stands for no message at all, which an empty list also joins to.
        EXPECT_EQ(shownMessages().join(u8(" / ")), c.message ? u8(c.message) : QString())
            << c.newName;
        EXPECT_EQ(head(f), u8("fa(x;y)"));
        // Comparing the whole column of names shows a rename begun and then abandoned, on whatever
        // row it happened.
        EXPECT_EQ(operatorTable().OpColumnTexts.Names, column);
        EXPECT_EQ(argHelp("fa"),
                  u8("fa(x;y)|") + argField("x", "fa") + u8("|") + argField("y", "fa"));
    }
}

} // namespace jorvane
