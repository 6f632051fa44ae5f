/*
 * Checks the short-help and argument-help lists of the operator table, the index of keys kept over
 * the short help, and the search for an operator by name. An entry is a pattern followed by texts
 * after bars, and its key, the lower-case name before any bracket, is what ties it to an operator
 * and to later changes. Those changes edit the shared lists behind helpLists(), so a reference
 * taken at the start of a test shows their effect, and each step builds on the earlier ones.
 * Further tests cover index ranges of tables and the quick key test.
 */
#include "tablefixture.h"

#include "language/optable/oplookup.h"
#include "values/dynvararray.h"

#include <QRegularExpression>

#include <set>

namespace jorvane {
namespace {

// A set drops repeats, so a set as large as its list proves that no two entries share a key.
std::set<QString> keysOf(const QStringList &list)
{
    std::set<QString> keys;
    for (const QString &e : list)
        keys.insert(HelpEntryKey(e));
    return keys;
}

TEST_F(OperatorTableTest, HelpTablesHoldUniqueKeysAndTheQuotedEntries)
{
    const HelpLists &h = helpLists();
    ASSERT_EQ(h.ShortHelpList.size(), 263);
    ASSERT_EQ(h.ArgHelpList.size(), 219);
    const std::set<QString> shortKeys = keysOf(h.ShortHelpList);
    const std::set<QString> argKeys = keysOf(h.ArgHelpList);
    EXPECT_EQ(shortKeys.size(), 263u);
    EXPECT_EQ(argKeys.size(), 219u);

    // The argument help covers every short-help key but the variables, i, the signs and
    // brackets and the constants.
    std::set<QString> expected = shortKeys;
    for (const char *k : {"x", "y", "z", "n", "t", "u", "v", "i", "(", ")", "[", "]", "=", ";",
                          "!", "+", "-", "*", "/", "^", "#"})
        expected.erase(QString::fromUtf8(k));
    // Rows 241 to 263 are the 23 constants. With the 21 names erased above, 263 - 21 - 23 leaves
    // the 219 keys of the argument help.
    for (int row = 241; row < 264; ++row)
        expected.erase(t.OpStringNames[row]);
    EXPECT_EQ(argKeys, expected);

    // Every operator name of the table has its short help.
    for (int row = 0; row < 264; ++row)
        EXPECT_TRUE(shortKeys.count(t.OpStringNames[row]) || row == 8 || row == 132)
            << t.OpStringNames[row].toStdString();

    for (const char *entry : {"x|variable formelle", "i|nombre complexe dont le carré vaut -1",
                              "deriv(F(z); u)|dérivée de F complexe au point complexe u",
                              "pi|Pi (sans dimension)"})
        EXPECT_TRUE(h.ShortHelpList.contains(QString::fromUtf8(entry))) << entry;
    for (const char *entry :
         {"cosh(x)|x: entier, réel ou complexe quelconque ou tableau de valeurs quelconques",
          "atan2(x; y)|x: entier ou réel quelconque|y: entier ou réel quelconque",
          "deriv(F(z); u)|F(z): fonction complexe de la variable complexe z|u: complexe tel que F "
          "analytique en u",
          "UnZoom_Graph|aucun argument attendu"})
        EXPECT_TRUE(h.ArgHelpList.contains(QString::fromUtf8(entry))) << entry;
}

TEST_F(OperatorTableTest, ArgumentHelpHasOneTextPerArgumentOfItsPattern)
{
    for (const QString &entry : helpLists().ArgHelpList) {
        const QString pattern = StrBeforeBar(entry);
        const int bars = int(entry.count(QLatin1Char('|')));
        const qsizetype open = pattern.indexOf(QRegularExpression(QStringLiteral("[(\\[]")));
        // A pattern without brackets takes no arguments but still has one text, such as "aucun
        // argument attendu".
        if (open < 0) {
            EXPECT_EQ(bars, 1) << entry.toStdString();
            continue;
        }
        // Arguments are counted as separators plus one, and only a ";" outside inner brackets
        // separates. In "deriv(F(z); u)" the depth goes to 1 and back to 0 around z, then the ";"
        // makes two arguments, which must match two bars.
        int depth = 0, args = 1;
        // Runs from just after the opening bracket to just before the last character, the closing
        // one, so depth 0 means the operator's own argument list.
        for (qsizetype i = open + 1; i < pattern.size() - 1; ++i) {
            const QChar c = pattern[i];
            if (c == QLatin1Char('(') || c == QLatin1Char('['))
                ++depth;
            else if (c == QLatin1Char(')') || c == QLatin1Char(']'))
                --depth;
            else if (c == QLatin1Char(';') && depth == 0)
                ++args;
        }
        EXPECT_EQ(bars, args) << entry.toStdString();
    }
}

TEST_F(OperatorTableTest, KeyIndexLongestFirstOneCharacterKeysLastInListOrder)
{
    const HelpLists &h = helpLists();
    ASSERT_EQ(h.ShortHelpKeysByLength.size(), 263);
    // With longer keys first, a scan from the front meets "sinh" before "sin".
    EXPECT_EQ(h.ShortHelpKeysByLength.first(), QStringLiteral("parallelepipede_pixgraph"));
    EXPECT_EQ(h.ShortHelpKeyRows.size(), 263u);
    QStringList oneChar;
    for (const QString &k : h.ShortHelpKeysByLength)
        if (k.size() == 1)
            oneChar << k;
    // Taking as many keys from the end as there are one-character keys shows that they fill the
    // tail without a gap.
    EXPECT_EQ(h.ShortHelpKeysByLength.mid(263 - oneChar.size()), oneChar);
    EXPECT_EQ(oneChar.mid(0, 9), QStringList({"x", "y", "z", "n", "t", "u", "v", "i", "("}));
    EXPECT_EQ(oneChar.last(), QStringLiteral("h"));
    // The rows run parallel to the sorted keys: entry k gives the place in ShortHelpList of the
    // key at k.
    for (int k = 0; k < 263; ++k)
        EXPECT_EQ(HelpEntryKey(h.ShortHelpList[h.ShortHelpKeyRows[std::size_t(k)]]),
                  h.ShortHelpKeysByLength[k]);

    // At 32 characters this key beats the longest built-in one, which has 24. The call alone must
    // bring the index up to date: the key moves to the front, and its row is 263, the place after
    // rows 0 to 262.
    SetOperatorShortHelp(QStringLiteral("unnomplusquelongquetouslesautres(x)"),
                         QStringLiteral("essai"), true);
    EXPECT_EQ(h.ShortHelpKeysByLength.first(), QStringLiteral("unnomplusquelongquetouslesautres"));
    EXPECT_EQ(h.ShortHelpKeyRows[0], 263);
}

TEST_F(OperatorTableTest, RunTimeHelpChanges)
{
    HelpLists &h = helpLists();
    SetOperatorShortHelp(QStringLiteral("fu(x)"), QStringLiteral("première"), true);
    // Setting a short help puts "=" in front of the text given.
    EXPECT_EQ(h.ShortHelpList.last(), QStringLiteral("fu(x)|=première"));
    // The key is "fu" again, so the entry is replaced, pattern included, and the count stays at
    // 263 + 1.
    SetOperatorShortHelp(QStringLiteral("fu(x;y)"), QStringLiteral("seconde"), true);
    EXPECT_EQ(h.ShortHelpList.size(), 264);
    EXPECT_EQ(h.ShortHelpList.last(), QStringLiteral("fu(x;y)|=seconde"));

    // Built-in "f" (Faraday) is the first entry with key f: setting replaces it, removing takes
    // the last one.
    h.ShortHelpList << QStringLiteral("f(z)|=autre");
    SetOperatorShortHelp(QStringLiteral("f"), QStringLiteral("remplacée"), false);
    EXPECT_TRUE(h.ShortHelpList.contains(QStringLiteral("f|=remplacée")));
    const qsizetype before = h.ShortHelpList.size();
    RemoveShortHelpEntry(QStringLiteral("f"), true);
    EXPECT_EQ(h.ShortHelpList.size(), before - 1);
    EXPECT_FALSE(h.ShortHelpList.contains(QStringLiteral("f(z)|=autre")));

    // Capital letters match no entry key.
    const qsizetype n = h.ShortHelpList.size();
    RemoveShortHelpEntry(QStringLiteral("Sin"), true);
    EXPECT_EQ(h.ShortHelpList.size(), n);
    // The name is compared as written with lower-case keys, so "Sin(x)" does not find the sin
    // entry and is appended as a new one.
    SetOperatorShortHelp(QStringLiteral("Sin(x)"), QStringLiteral("x"), true);
    EXPECT_EQ(h.ShortHelpList.size(), n + 1);

    // A name with an empty key changes nothing.
    SetOperatorShortHelp(QStringLiteral("(x)"), QStringLiteral("rien"), true);
    EXPECT_EQ(h.ShortHelpList.size(), n + 1);

    SetOperatorArgHelp(QStringLiteral("g(x;y)"), QStringLiteral("x: a|y: b"), true);
    // The pattern becomes the name passed here, so "g(x;y)" shrinks to "g". Argument help gets no
    // "=" before its texts.
    ReplaceArgHelpText(QStringLiteral("g"), QStringLiteral("x: c|y: d"));
    EXPECT_EQ(h.ArgHelpList.last(), QStringLiteral("g|x: c|y: d"));
    ReplaceShortHelpText(QStringLiteral("f"), QStringLiteral("nouvelle"));
    EXPECT_TRUE(h.ShortHelpList.contains(QStringLiteral("f|=nouvelle")));

    // Renaming swaps the pattern and keeps the text, and the index must follow, or look-ups would
    // still find the old key.
    RenameShortHelpEntry(QStringLiteral("fu(x)"), QStringLiteral("fv(x)"));
    EXPECT_TRUE(h.ShortHelpList.contains(QStringLiteral("fv(x)|=seconde")));
    EXPECT_TRUE(h.ShortHelpKeysByLength.contains(QStringLiteral("fv")));
    EXPECT_FALSE(h.ShortHelpKeysByLength.contains(QStringLiteral("fu")));
    // Only the key of the old name counts: "g[1]" gives "g" and finds the entry.
    RenameArgHelpEntry(QStringLiteral("g[1]"), QStringLiteral("gg(x;y)"));
    EXPECT_EQ(h.ArgHelpList.last(), QStringLiteral("gg(x;y)|x: c|y: d"));
    RemoveArgHelpEntry(QStringLiteral("gg"), true);
    // The one added entry is gone again, which leaves the 219 built-in ones.
    EXPECT_EQ(h.ArgHelpList.size(), 219);

    // Takes a whole entry, bar included, and stores it without adding "="; as the key exists, it
    // is replaced in place at row 14.
    PutShortHelpEntry(QStringLiteral("cosh(x)|cosinus hyperbolique"), true);
    EXPECT_EQ(h.ShortHelpList[14], QStringLiteral("cosh(x)|cosinus hyperbolique"));
}

TEST(HelpFields, BarHelpersAndKeys)
{
    // The number says after which bar the field starts, and the field ends at the next bar. Zero,
    // or more bars than the string has, gives an empty string.
    EXPECT_EQ(FieldAfterBars(QStringLiteral("a|b"), 2), QString());
    EXPECT_EQ(FieldAfterBars(QStringLiteral("a|b"), 1), QStringLiteral("b"));
    EXPECT_EQ(FieldAfterBars(QStringLiteral("a|b|c|d"), 3), QStringLiteral("d"));
    EXPECT_EQ(FieldAfterBars(QStringLiteral("a|b|c|d"), 2), QStringLiteral("c"));
    EXPECT_EQ(FieldAfterBars(QStringLiteral("a|b"), 0), QString());
    EXPECT_EQ(FieldAfterBars(QString(), 1), QString());
    // Without a bar StrAfterBar gives the last character, whereas StrBeforeBar gives the whole
    // string.
    EXPECT_EQ(StrAfterBar(QStringLiteral("abc")), QStringLiteral("c"));
    EXPECT_EQ(StrAfterBar(QStringLiteral("f|g")), QStringLiteral("g"));
    EXPECT_EQ(StrAfterBar(QString()), QString());
    EXPECT_EQ(StrBeforeBar(QStringLiteral("abc")), QStringLiteral("abc"));
    EXPECT_EQ(StrBeforeBar(QStringLiteral("ab|c")), QStringLiteral("ab"));
    EXPECT_EQ(HelpEntryKey(QStringLiteral("Sin(x)|sinus")), QStringLiteral("sin"));
    // Cutting at the bracket would leave nothing here, so a lone bracket is its own key.
    EXPECT_EQ(HelpEntryKey(QStringLiteral("(|parenthèse")), QStringLiteral("("));
    EXPECT_EQ(HelpEntryKey(QStringLiteral("[|crochet")), QStringLiteral("["));
    EXPECT_EQ(HelpEntryKey(QStringLiteral("Table[tab]|x")), QStringLiteral("table"));
    // The numbers passed are largest indices and not counts, so each range includes its upper end.
    EXPECT_EQ(IndexRangeHint({4, 2}),
              QStringLiteral("(indice i entier; 0<=i<= 4)|(indice j entier; 0<=j<= 2)"));
    // In a long list the indices are numbered from 0, which makes the seventh i6.
    EXPECT_EQ(IndexRangeHint({1, 1, 1, 1, 1, 1, 9}).split(QLatin1Char('|')).last(),
              QStringLiteral("(indice i6 entier; 0<=i6<= 9)"));
    EXPECT_EQ(IndexRangeHint({}), QString());
}

TEST_F(OperatorTableTest, ExactNameSearch)
{
    // The name is cut at its bracket before the search, while the Whole form compares all of
    // "sin(x)" and finds no such operator.
    EXPECT_EQ(SearchOperatorIndex(QStringLiteral("sin(x)")), 23);
    EXPECT_EQ(SearchOperatorIndexWhole(QStringLiteral("sin(x)")), -1);
    // A bracket is an operator too and must not be cut down to an empty name.
    EXPECT_EQ(SearchOperatorIndex(QStringLiteral("(")), 1);
    EXPECT_EQ(SearchOperatorIndex(QStringLiteral("Sin")), -1);
    EXPECT_EQ(SearchOperatorIndex(QString()), -1);
}

} // namespace
} // namespace jorvane

namespace jorvane {
namespace {

TEST(TableIndices, LargestIndexOfEveryDimension)
{
    TDynVarArray empty;
    EXPECT_TRUE(GetTableMaxIndices(empty).empty());

    // A ragged table: rows of 2, 4 and 0 elements, one element itself holding 3 values.
    TDynVarArray t;
    t.SetCount(3);
    t.GetChild(0)->SetCount(2);
    t.GetChild(1)->SetCount(4);
    t.GetChild(0)->GetChild(1)->SetCount(3);
    // Each dimension gives the largest index found anywhere in it: 3 rows give 2, the longest row
    // with 4 elements gives 3, and the single element holding 3 values gives 2.
    EXPECT_EQ(GetTableMaxIndices(t), (std::vector<int>{2, 3, 2}));
    EXPECT_EQ(IndexRangeHint(GetTableMaxIndices(t)),
              QStringLiteral("(indice i entier; 0<=i<= 2)|(indice j entier; 0<=j<= 3)|"
                             "(indice k entier; 0<=k<= 2)"));
}

} // namespace
} // namespace jorvane

// The key test without making the key agrees with making it, on plain names, brackets, upper
// case and letters beyond ASCII.
TEST(HelpKeys, TheQuickKeyTestAgreesWithTheKey)
{
    const QStringList entries = {QStringLiteral("sin(x)|sinus"), QStringLiteral("SIN|x"),
                                 QStringLiteral("Sin[2]|t"), QStringLiteral("(|parenthèse"),
                                 QStringLiteral("[|crochet"), QStringLiteral("|vide"),
                                 QStringLiteral(""), QStringLiteral("Étoile(x)|é"),
                                 QStringLiteral("étoile|e"), QStringLiteral("sinh|s"),
                                 QStringLiteral("si|s"), QStringLiteral("Z9_x|z")};
    // Includes the empty key and "Z9_x", which no entry can have because keys are in lower case.
    QStringList keys = {QStringLiteral("sin"), QStringLiteral("("), QStringLiteral("["),
                        QString(), QStringLiteral("étoile"), QStringLiteral("sinh"),
                        QStringLiteral("z9_x"), QStringLiteral("Z9_x")};
    // Adds each entry's own key, so that every entry has at least one key that must match.
    for (const QString &e : entries)
        keys << jorvane::HelpEntryKey(e);
    // The key as the help lists define it: the name before "|", cut at "(" or "[", in lower
    // case; a bare bracket is its own key.
    const auto reference = [](const QString &e) {
        const QString pattern = e.section(QLatin1Char('|'), 0, 0);
        qsizetype cut = pattern.size();
        // Looks for both brackets and keeps the earlier one, whichever kind comes first.
        for (QChar c : {QLatin1Char('('), QLatin1Char('[')})
            if (const qsizetype at = pattern.indexOf(c); at >= 0 && at < cut)
                cut = at;
        const QString key = pattern.left(cut).toLower();
        // For "(|parenthèse" the cut is at 0 and the key empty, so the bracket itself is returned;
        // "|vide" has no bracket and keeps the empty key.
        if (key.isEmpty() && (e.startsWith(QLatin1Char('(')) || e.startsWith(QLatin1Char('['))))
            return e.left(1);
        return key;
    };
    for (const QString &e : entries)
        EXPECT_EQ(jorvane::HelpEntryKey(e), reference(e)) << e.toStdString();
    // Tries all 12 entries against all 20 keys, so that refusals are compared as well as matches,
    // such as "sinh" against "sin".
    for (const QString &e : entries)
        for (const QString &k : keys)
            EXPECT_EQ(jorvane::HelpEntryHasKey(e, k), jorvane::HelpEntryKey(e) == k) << e.toStdString() << " / "
                                                                   << k.toStdString();
}
