/*
 * Checks the search that tells, for the text before a caret, which call is innermost among those
 * still open and which argument the caret is in. An analyser and a plain reference scan are run on
 * the same text and compared field by field, over all short entries and then over long random ones
 * cut at each caret. Tables of hand-written answers pin both down, and counts of visited
 * characters bound the cost. The remaining tests cover the name lookups and template texts around
 * that search. The fixtures supply the operator table and the messages shown.
 */
#include "storedoperatorfixture.h"

#include "language/entry/argumenthints.h"
#include "language/optable/oplookup.h"
#include "language/entry/opnametext.h"

#include <random>

namespace jorvane {
namespace {

// The search as it was first written, kept as the reference: each bracket opened inside the
// found call gets a nested scan of its own, which runs to the end of the text; when it finds no
// call the scan goes on one character further and opens the next nested scan. Same answers,
// but each closed level doubles the work. Visited counts the characters looked at.
struct TReferenceScan {
    // The outermost scan is given 0 and so runs at level 1; a nested scan is given the level of
    // the scan that opens it. Visited is a reference shared along the whole chain, so the count
    // includes the characters seen by nested scans.
    explicit TReferenceScan(int parentLevel, long long &visited)
        : NestingLevel(parentLevel + 1), Visited(visited)
    {
    }
    int NestingLevel;
    // Find does not clear these members, so one object serves for one search. Positions count from
    // 1, and a CallPosition of 0 means that no call is held. CallDepth is the bracket depth just
    // inside the bracket of the held call.
    int BracketDepth = 0, CallDepth = 0, CallPosition = 0, ArgumentIndex = 1, ScannedLength = 0;
    QString OperatorName;
    long long &Visited;

    TArgumentFound Find(int start, const QString &text)
    {
        const auto opening = [](QChar c) { return c == QLatin1Char('(') || c == QLatin1Char('['); };
        const auto closing = [](QChar c) { return c == QLatin1Char(')') || c == QLatin1Char(']'); };
        QString nestedName;
        int nestedPosition = 0, nestedIndex = 0;
        bool nestedKnown = false;
        int i = start;
        // A nested scan in fact runs on to the end of the text: the step that brings the depth
        // down to 0 also clears CallPosition, so the condition holds again.
        while (i >= 1 && i <= text.size() && (NestingLevel == 1 || CallPosition == 0 || BracketDepth > 0)) {
            ++Visited;
            const QChar c = text[i - 1];
            int next = i + 1;
            // A bracket directly after the call's own bracket cannot have a name before it, so it
            // is counted as a plain one without a nested scan. In "sin((x+1);" the call is at 4
            // and the bracket at 5 takes this branch.
            if (CallPosition == 0 || !opening(c) || i <= CallPosition + 1) {
                if (opening(c) && !nestedKnown) {
                    ++BracketDepth;
                    QString name;
                    // The depth is raised before the lookup, so CallDepth includes the call's own
                    // bracket. The lookup gets the position of the character before the bracket,
                    // hence the test that there is one.
                    if (i > 1 && OperatorBeforeBracket(i - 1, text, name) && CallPosition == 0) {
                        CallDepth = BracketDepth;
                        CallPosition = i;
                        OperatorName = name;
                    }
                } else if (closing(c) && !nestedKnown) {
                    // Round and square brackets are not told apart: in "sin(]atan2(1;" the square
                    // bracket closes sin, and atan2 at 11 becomes the call.
                    --BracketDepth;
                } else if (c == QLatin1Char(';') && CallPosition > 0 && !nestedKnown
                           && BracketDepth == CallDepth) {
                    // Separators count only at the call's own depth. In "atan2(1;(2;3);" the first
                    // and the last raise the index from 1 to 3, while the one between them lies at
                    // depth 2 and is passed over.
                    ++ArgumentIndex;
                }
            } else {
                // Square brackets inside a table literal are taken as rows, not as calls. In
                // "table[1;tb[2;" the answer therefore stays table at 6, argument 2, although tb
                // is a stored table.
                const bool tableLiteral = OperatorName == QLatin1String("table") && c == QLatin1Char('[');
                if (!tableLiteral) {
                    // The nested scan starts on the bracket itself with its own depth of 0 and
                    // knows nothing of the call around it. It may find a call well after that
                    // bracket has closed: in "table[1;(2);tb[2;" the scan opened at 9 returns tb
                    // at 15.
                    TReferenceScan nested(NestingLevel, Visited);
                    const TArgumentFound inner = nested.Find(i, text);
                    nestedKnown = !inner.OperatorName.isEmpty();
                    nestedName = inner.OperatorName;
                    nestedPosition = inner.CallPosition;
                    nestedIndex = inner.ArgumentIndex;
                    // The inner length is the distance from i to the last character scanned, so
                    // next lands just past the end of the text and the loop stops with the nested
                    // answer in hand.
                    if (nestedKnown)
                        next = i + inner.ScannedLength + 1;
                }
                // With no nested call found the bracket counts as a plain one, and the characters
                // behind it are gone through again from i + 1.
                if (!nestedKnown)
                    ++BracketDepth;
            }
            // This is the distance from start to the last character consumed, one less than their
            // number: 7 for the eight characters of "sin(cos(".
            ScannedLength = next - start - 1;
            // The second test is needed when closing brackets have taken the depth below zero. In
            // ")))sin(" the call opens at depth -2 with a CallDepth of -2, so the first test alone
            // would keep it.
            if (BracketDepth < CallDepth || BracketDepth <= 0) {
                OperatorName.clear();
                CallPosition = 0;
                ArgumentIndex = 1;
                nestedKnown = false;
                nestedName.clear();
            }
            i = next;
        }
        TArgumentFound found;
        found.ScannedLength = ScannedLength;
        // The nested answer comes first because its call lies inside the one held here, and the
        // innermost open call is wanted.
        if (nestedKnown) {
            found.OperatorName = nestedName;
            found.CallPosition = nestedPosition;
            found.ArgumentIndex = nestedIndex;
        } else if (CallPosition > 0) {
            found.OperatorName = OperatorName;
            found.CallPosition = CallPosition;
            found.ArgumentIndex = ArgumentIndex;
        }
        return found;
    }
};

TArgumentFound referenceFind(const QString &text, long long *visited = nullptr)
{
    // The scan holds a reference to its counter, so a real variable is needed even when the caller
    // passes no pointer.
    long long count = 0;
    TReferenceScan scan(0, count);
    const TArgumentFound found = scan.Find(1, text);
    if (visited)
        *visited = count;
    return found;
}

// The same answer as the reference, field by field.
::testing::AssertionResult sameAnswer(const QString &text)
{
    // A new analyser for each text, so nothing of an earlier search can enter the comparison.
    TAnAText analyser(0);
    const TArgumentFound found = analyser.FindArgument(1, text);
    const TArgumentFound expected = referenceFind(text);
    if (found.OperatorName == expected.OperatorName && found.CallPosition == expected.CallPosition
        && found.ArgumentIndex == expected.ArgumentIndex && found.ScannedLength == expected.ScannedLength)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << '"' << text.toStdString() << "\": " << found.OperatorName.toStdString() << ' '
           << found.CallPosition << ' ' << found.ArgumentIndex << ' ' << found.ScannedLength
           << " instead of " << expected.OperatorName.toStdString() << ' ' << expected.CallPosition
           << ' ' << expected.ArgumentIndex << ' ' << expected.ScannedLength;
}

// Pieces of entries: calls of every kind of bracket (a stored table among them), plain brackets,
// argument separators, a quoted text and a plain character.
class ArgumentHintPieces : public StoredOperatorsTest {
protected:
    void SetUp() override
    {
        StoredOperatorsTest::SetUp();
        // The name must be stored for "tb[" to be seen as a call; the tests expect that bracket to
        // give the hint tb.
        storeTable("tb", 2, 2);
    }
    const QStringList pieces = {QStringLiteral("sin("),   QStringLiteral("atan2("), QStringLiteral("table["),
                                QStringLiteral("sin["),   QStringLiteral("tb["),    QStringLiteral("("),
                                QStringLiteral("["),      QStringLiteral(")"),      QStringLiteral("]"),
                                QStringLiteral(";"),      QStringLiteral("x"),      QStringLiteral("\"")};
};

TEST_F(ArgumentHintPieces, EveryShortEntryGetsTheReferenceHint)
{
    // Every entry of up to four pieces: each is also the text before a caret in a longer one.
    int count = 0;
    // The indices of the pieces, used like the digits of a number in base 12, the last one turning
    // fastest.
    std::vector<int> at;
    for (int length = 1; length <= 4; ++length) {
        at.assign(std::size_t(length), 0);
        for (;;) {
            QString text;
            for (int k : at)
                text += pieces[k];
            // A failed assertion leaves the test at once, so the report names the first text on
            // which the two searches differ.
            ASSERT_TRUE(sameAnswer(text));
            ++count;
            int k = length - 1;
            // Adds one with carry: {0, 11} becomes {1, 0}. When the first digit overflows too, k
            // reaches -1 and this length is finished.
            while (k >= 0 && ++at[std::size_t(k)] == pieces.size())
                at[std::size_t(k--)] = 0;
            if (k < 0)
                break;
        }
    }
    // The sum is 12 + 12² + 12³ + 12⁴ = 22620, which shows that no combination was left out by the
    // carry loop.
    EXPECT_EQ(count, 12 + 144 + 1728 + 20736);
}

TEST_F(ArgumentHintPieces, EveryCaretOfLongerEntriesGetsTheReferenceHint)
{
    // Random entries of up to forty pieces, more often opening than closing so that calls stay
    // open, with the caret at each character.
    std::mt19937 random(1156);
    for (int entry = 0; entry < 500; ++entry) {
        // The remainder runs from 0 to 35, so lengths run from 5 to 40. With the fixed seed and
        // plain remainders the same entries come up on each run.
        const int length = 5 + int(random() % 36);
        QString text;
        for (int k = 0; k < length; ++k)
            text += pieces[int(random() % std::uint32_t(pieces.size()))];
        // The caret moves by characters, not pieces, so names are also cut in the middle, as "ata"
        // from "atan2(". The empty text is not tried here.
        for (int caret = 1; caret <= text.size(); ++caret)
            ASSERT_TRUE(sameAnswer(text.left(caret)));
    }
}

TEST_F(ArgumentHintPieces, CarefullyChosenEntries)
{
    // Positions are those of the call's bracket, counted from 1; arguments also count from 1. An
    // empty name with 0 and 0 means that no call is open.
    struct Case { const char *text; const char *name; int position, index; };
    const Case cases[] = {
        // Calls closed before the caret.
        {"sin(cos(x)+", "sin", 4, 1},
        {"sin(cos(x))+", "", 0, 0},
        {"atan2(sin(cos(1));cos(2);", "atan2", 6, 3},
        {"atan2(1;(2;3);", "atan2", 6, 3},
        // Inside an index: a stored table's, a table literal's, a call's in square brackets.
        {"tb[1;", "tb", 3, 2},
        {"sin(tb[1;2", "tb", 7, 2},
        {"table[1;tb[2;", "table", 6, 2},
        {"table[1;(2);tb[2;", "tb", 15, 2},
        {"table[sin(1;", "sin", 10, 2},
        // Quoted texts are plain characters to the search.
        {"effacer_op(\"a;b", "effacer_op", 11, 2},
        {"sin(\")\";", "", 0, 0},
        // Unbalanced brackets.
        {")))sin(", "", 0, 0}, // a call below the start's depth is none
        {"sin(x))(cos(", "cos", 12, 1},
        {"sin(1;(2;", "sin", 4, 2},
        {"sin(1;[2;cos(3", "cos", 13, 1},
        {"sin(]atan2(1;", "atan2", 11, 2},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        SCOPED_TRACE(c.text);
        TAnAText analyser(0);
        const TArgumentFound found = analyser.FindArgument(1, text);
        EXPECT_EQ(found.OperatorName, QString::fromUtf8(c.name));
        EXPECT_EQ(found.CallPosition, c.position);
        EXPECT_EQ(found.ArgumentIndex, c.index);
        // Ties the reference to the hand-written answers as well, and adds the scanned length,
        // which the table leaves out.
        EXPECT_TRUE(sameAnswer(text));
    }
}

TEST_F(OperatorTableTest, ArgumentHintFindsTheInnermostOpenCall)
{
    // In "table[[1;2];[3;" only the separator at 12 lies at depth 1; those at 9 and 15 are inside
    // rows, which gives argument 2.
    struct Case { const char *text; const char *name; int position, index; };
    const Case cases[] = {
        {"deriv(x^2;", "deriv", 6, 2},
        {"sin(cos(", "cos", 8, 1},
        {"sin(x)", "", 0, 0},
        {"table[[1;2];[3;", "table", 6, 2},
        {"unzoom_graph(", "unzoom_graph", 13, 1},
        {"sin(cos(x);", "sin", 4, 2},
        {"2+atan2(1;sin(x);", "atan2", 8, 3},
        {"integ(sin(x);0;", "integ", 6, 3},
        {"sin((x+1);", "sin", 4, 2},
        {"(1;2", "", 0, 0},
        {"", "", 0, 0},
        {"x*(", "", 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        TAnAText analyser(0);
        const TArgumentFound found = analyser.FindArgument(1, QString::fromUtf8(c.text));
        EXPECT_EQ(found.OperatorName, QString::fromUtf8(c.name));
        EXPECT_EQ(found.CallPosition, c.position);
        EXPECT_EQ(found.ArgumentIndex, c.index);
    }
}

TEST_F(OperatorTableTest, ArgumentHintSurvivesDeepNesting)
{
    // Each "sin(" has four characters, so the last of the 5000 brackets is at 20000.
    const QString deep = QStringLiteral("sin(").repeated(5000);
    TAnAText analyser(0);
    const TArgumentFound found = analyser.FindArgument(1, deep);
    EXPECT_EQ(found.OperatorName, QStringLiteral("sin"));
    // The innermost call, however deep.
    EXPECT_EQ(found.CallPosition, 20000);
}

TEST_F(OperatorTableTest, ArgumentHintLooksAtEachCharacterAFewTimesAtMost)
{
    // Closed nested calls, where each level doubled the work; a long flat run of calls, where
    // each call cost a pass to the end of the text; calls left open.
    const QString closed = QStringLiteral("sin(").repeated(14) + QStringLiteral("1")
                           + QStringLiteral(")").repeated(14);
    // In the third case the single closing bracket ends the sin opened at 16000. The abs opened at
    // 15996 is then innermost, and the separator puts the caret in its second argument.
    struct Case { QString text; const char *name; int position, index; };
    const Case cases[] = {
        {QStringLiteral("atan2(") + closed + QStringLiteral(";"), "atan2", 6, 2},
        {QStringLiteral("abs(") + QStringLiteral("sin(1)+").repeated(2000) + QStringLiteral("1"), "abs", 4, 1},
        {QStringLiteral("abs(sin(").repeated(2000) + QStringLiteral("1);"), "abs", 15996, 2},
        {QStringLiteral("1+").repeated(8000), "", 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.left(40).toStdString());
        TAnAText analyser(0);
        const TArgumentFound found = analyser.FindArgument(1, c.text);
        EXPECT_EQ(found.OperatorName, QString::fromUtf8(c.name));
        EXPECT_EQ(found.CallPosition, c.position);
        EXPECT_EQ(found.ArgumentIndex, c.index);
        // The bound grows with the length and not with the nesting: the first case has 78
        // characters, so at most 234 visits are allowed.
        EXPECT_LE(analyser.CharactersVisited, 3 * c.text.size());
    }
    // The bound is one the reference search breaks many times over on the first case.
    long long visited = 0;
    // For those 78 characters the reference must exceed 23400 visits, so this case really tells a
    // linear search from one that doubles.
    referenceFind(cases[0].text, &visited);
    EXPECT_GT(visited, 100 * 3 * cases[0].text.size());
}

TEST_F(OperatorTableTest, OperatorBeforeABracket)
{
    // The start value shows that a failed lookup leaves the name untouched, including the one
    // whose position lies outside an empty text.
    QString name = QStringLiteral("avant");
    EXPECT_FALSE(OperatorBeforeBracket(1, QStringLiteral(";("), name));
    EXPECT_FALSE(OperatorBeforeBracket(1, QStringLiteral("(("), name));
    EXPECT_FALSE(OperatorBeforeBracket(1, QStringLiteral("*("), name));
    EXPECT_FALSE(OperatorBeforeBracket(2, QString(), name));
    EXPECT_EQ(name, QStringLiteral("avant"));
    // Positions count from 1, and the name is the one ending exactly there: 5 is the n, which
    // gives sin although an h follows. No bracket needs to stand next.
    EXPECT_TRUE(OperatorBeforeBracket(5, QStringLiteral("2*sinh("), name));
    EXPECT_EQ(name, QStringLiteral("sin"));
    EXPECT_TRUE(OperatorBeforeBracket(6, QStringLiteral("2*sinh("), name));
    EXPECT_EQ(name, QStringLiteral("sinh"));
    EXPECT_TRUE(OperatorBeforeBracket(10, QStringLiteral("effacer_op("), name));
    EXPECT_EQ(name, QStringLiteral("effacer_op"));
    EXPECT_TRUE(OperatorBeforeBracket(12, QStringLiteral("openfile_tab("), name));
    EXPECT_EQ(name, QStringLiteral("openfile_tab"));
}

TEST_F(OperatorTableTest, TemplatesBecomeInsertedTexts)
{
    // The inserted text drops the operands but keeps brackets and separators, in lower case; the
    // head stops after the opening bracket.
    struct Case { const char *templ, *insert, *head; };
    const Case cases[] = {
        {"x + y", "+", "+"},
        {"x!", "!", "!"},
        {"x", "x", "x"},
        {"sin(x)", "sin()", "sin("},
        {"atan2(x; y)", "atan2(;)", "atan2("},
        {"Table[tab]", "table[]", "table["},
        {"UnZoom_Graph", "unzoom_graph", "unzoom_graph"},
        {"Point_Hist(tab ; x)", "point_hist(;)", "point_hist("},
        {"deriv(F(z); u)", "deriv(;)", "deriv("},
        {"pi", "pi", "pi"},
        {"(", "(", "("},
        {"[", "[", "["},
        {"Effacer_Op(name)", "effacer_op()", "effacer_op("},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.templ);
        const TInsertTexts r = OperatorTemplateToSymbol(QString::fromUtf8(c.templ));
        EXPECT_EQ(r.InsertText, QString::fromUtf8(c.insert));
        EXPECT_EQ(r.HeadText, QString::fromUtf8(c.head));
    }
    EXPECT_TRUE(shownMessages().isEmpty());
    // An unknown name is still inserted, without its bracket, and the failure is reported in a
    // message.
    const TInsertTexts unknown = OperatorTemplateToSymbol(QStringLiteral("nimporte(x)"));
    EXPECT_EQ(unknown.InsertText, QStringLiteral("nimporte"));
    EXPECT_EQ(shownMessages(), QStringList({"Erreur interne! -1 nimporte"}));
}

TEST(ClassicTemplates, KeysOfTheMainWindow)
{
    // Unlike the table lookup above, "x!" gives an empty head here, and "x^2" is inserted whole.
    struct Case { const char *templ, *insert, *head; };
    // The eleven signs and two-operand keys of the calculator, then the one-operand keys.
    const Case cases[] = {{"x+y", "+", "+"},         {"x-y", "-", "-"},
                          {"x*y", "*", "*"},         {"x/y", "/", "/"},
                          {"x^y", "^", "^"},         {"x!", "!", ""},
                          {"1/x", "1/", "1/"},       {"div(x; y)", "div(;)", "div("},
                          {"mod(x; y)", "mod(;)", "mod("}, {"nan(x1;x2;x)", "nan(;;)", "nan("},
                          {"atan2(x; y)", "atan2(;)", "atan2("}, {"x^2", "x^2", "x^2"},
                          {"sqrt(x)", "sqrt()", "sqrt("}, {"(", "(", "("}, {"7", "7", "7"}};
    for (const Case &c : cases) {
        const TInsertTexts r = ClassicTemplateToInsert(QString::fromUtf8(c.templ));
        EXPECT_EQ(r.InsertText, QString::fromUtf8(c.insert)) << c.templ;
        EXPECT_EQ(r.HeadText, QString::fromUtf8(c.head)) << c.templ;
    }
}

TEST_F(OperatorTableTest, NameUnderAPosition)
{
    // Positions count from 0 here: the C is at 2 and the h at 5. The offset is the start of the
    // name minus the position asked for, so the h gives 2 - 5 = -3.
    const QString entry = QStringLiteral("2*Cosh(x)");
    int offset = 99;
    const int atH = SearchOperatorName(entry, 5, offset);
    ASSERT_GE(atH, 0);
    EXPECT_EQ(HelpEntryKey(helpLists().ShortHelpList[atH]), QStringLiteral("cosh"));
    EXPECT_EQ(offset, -3);
    const int atC = SearchOperatorName(entry, 2, offset);
    EXPECT_EQ(atC, atH);
    EXPECT_EQ(offset, 0);

    // The last character is at 8, so 9 is refused with -1 and a message.
    EXPECT_EQ(SearchOperatorName(entry, 9, offset), -1);
    EXPECT_EQ(shownMessages(), QStringList({"erreur code SearchOperatorName 9 10"}));
    EXPECT_EQ(SearchOperatorName(QString(), 0, offset), -1);

    // In table order "cos" (row 22) comes before "cosh" (row 34).
    EXPECT_EQ(SearchOperatorNameDirect(entry, 5, offset), 34);
    EXPECT_EQ(offset, -3);
    // The direct search stops at the first row that covers the position. The C is covered by cos
    // already, while the h at 5 lies outside cos and so gives cosh.
    EXPECT_EQ(SearchOperatorNameDirect(entry, 2, offset), 22);
    EXPECT_EQ(offset, 0);

    // These positions also count from 0, so the h of "2*sinh" is 5, and 6 is past the end.
    EXPECT_EQ(OperatorNameEndingAt(QStringLiteral("2*sinh"), 5), 35);
    EXPECT_EQ(OperatorNameEndingAt(QStringLiteral("2*sinh"), 4), 23); // sin
    EXPECT_EQ(OperatorNameEndingAt(QStringLiteral("2*sinh"), 3), 52); // si
    EXPECT_EQ(OperatorNameEndingAt(QStringLiteral("2*sinh"), 6), -1);
    EXPECT_EQ(OperatorNameEndingAt(QStringLiteral("polyval"), 6), 123);
    EXPECT_TRUE(IsFormalVariableName(QStringLiteral("t")));
    EXPECT_FALSE(IsFormalVariableName(QStringLiteral("w")));
}

} // namespace
} // namespace jorvane
