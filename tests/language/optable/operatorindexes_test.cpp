// The orders and indexes of operator names and help keys, and the highest codes in use, follow
// each stored operator added, redefined or erased: after every line of a long generated session
// they equal the ones made from scratch, and the session's results are those of a run that
// makes them from scratch before every line.
#include "entryvaluefixture.h"

#include "language/optable/oplookup.h"
#include "language/optable/operatorstore.h"

#include <algorithm>
#include <map>

using namespace jorvane;

namespace {

// A session of definitions, memorised or not, uses, redefinitions, renamings, plain lines, and
// now and then every stored operator erased ("vider").
QStringList generatedSession(int count)
{
    QStringList lines;
    std::uint32_t state = 12345;
    const auto next = [&state](std::uint32_t range) {
        state = state * 1103515245u + 12345u;
        return (state >> 16) % range;
    };
    for (int i = 0; i < count; ++i) {
        const int a = int(next(60)) + 1, b = int(next(20)) + 1;
        switch (next(9)) {
        case 0:
        case 1: lines << QStringLiteral("pa%1(x)=x+%1").arg(a); break;
        case 2: lines << QStringLiteral("pa%1(x;y)=x*y-%1").arg(a); break;
        case 3: lines << QStringLiteral("qc%1=%1/4").arg(b); break;
        case 4: lines << QStringLiteral("pa%1(2)+qc%2").arg(a).arg(b); break;
        case 5: lines << QStringLiteral("renommer_op(pa%1;\"pb%1\")").arg(a); break;
        case 6: lines << QStringLiteral("gq(x)=x^2+%1").arg(a); break;
        case 7: lines << QStringLiteral("sin(1)+2*3"); break;
        default: lines << QStringLiteral("pwa%1=table[%1;2;qc%2]").arg(a).arg(b); break;
        }
        if (next(4) == 0)
            lines << QStringLiteral("mem");
        if (next(150) == 0)
            lines << QStringLiteral("vider");
    }
    return lines;
}

// The non-empty texts' indices by decreasing length, each length in list order.
std::vector<int> byLength(const std::vector<QString> &texts)
{
    std::vector<std::pair<qsizetype, int>> keyed;
    for (int i = 0; i < int(texts.size()); ++i)
        if (!texts[std::size_t(i)].isEmpty())
            keyed.push_back({-texts[std::size_t(i)].size(), i});
    std::sort(keyed.begin(), keyed.end());
    std::vector<int> rows;
    for (const auto &k : keyed)
        rows.push_back(k.second);
    return rows;
}

void expectNameOrdersMadeAfresh(const TOperatorTable &t, const QString &line)
{
    if (t.OpNamesByLengthFrom != t.OpNamesVersion)
        return; // not up to date: the next analysis makes them again
    std::vector<QString> names(t.OpStringNames.begin(), t.OpStringNames.end());
    const std::vector<int> order = byLength(names);
    ASSERT_EQ(t.OpNamesByLength, order) << line.toStdString();
    std::map<char16_t, std::vector<int>> byChar;
    for (int row : order) {
        const QString &name = names[std::size_t(row)];
        const qsizetype at = name.startsWith(QLatin1Char('@')) ? 1 : 0;
        if (name.size() > at)
            byChar[name[at].unicode()].push_back(row);
    }
    const std::map<char16_t, std::vector<int>> kept(t.OpNamesByFirstChar.begin(),
                                                    t.OpNamesByFirstChar.end());
    ASSERT_EQ(kept, byChar) << line.toStdString();
}

// The code after the highest in use in each block, found by looking at every row.
void expectNextCodesFoundAfresh(const TOperatorTable &t, const QString &line)
{
    for (int block = 0; block < 6; ++block) {
        const auto [low, high] = t.OpCodeRanges[std::size_t(block)];
        int highest = low - 1;
        for (int code : t.OpPos)
            if (code >= low && code <= high && code > highest)
                highest = code;
        ASSERT_EQ(NextUserCode(block), highest + 1) << block << ' ' << line.toStdString();
    }
}

void expectHelpIndexMadeAfresh(const QStringList &list, const QStringList &keys,
                               const std::vector<int> &rows, const QString &line)
{
    std::vector<QString> entryKeys;
    for (const QString &entry : list)
        entryKeys.push_back(HelpEntryKey(entry));
    const std::vector<int> order = byLength(entryKeys);
    ASSERT_EQ(rows, order) << line.toStdString();
    ASSERT_EQ(keys.size(), qsizetype(order.size())) << line.toStdString();
    for (std::size_t k = 0; k < order.size(); ++k)
        ASSERT_EQ(keys[qsizetype(k)], entryKeys[std::size_t(order[k])]) << line.toStdString();
}

} // namespace

TEST_F(CalculatorLineTest, IndexesKeptAlongASessionEqualThoseMadeAfresh)
{
    const QStringList lines = generatedSession(700);
    struct Outcome {
        QStringList Shown;
        QStringList Heads, Texts, ShortHelp, ArgHelp, Names;
        int MostStored = 0, Erased = 0;
    };
    const auto run = [&](bool afresh) {
        Outcome o;
        for (const QString &line : lines) {
            if (afresh) {
                // As before each line of old: every order and index made from the names.
                operatorTable().OpNamesByLengthFrom = 0;
                helpLists().ShortHelpKeyedEntries.clear();
                helpLists().ArgHelpKeyedEntries.clear();
            }
            o.MostStored = std::max(o.MostStored, definitionStore().DefinitionCount);
            if (line == QStringLiteral("vider")) {
                o.Erased += definitionStore().DefinitionCount > 0 ? 1 : 0;
                o.Shown << QString::number(int(ViderToutesLesFonctions(true)));
            } else if (line == QStringLiteral("mem")) {
                o.Shown << calc->PressMemorise();
            } else {
                o.Shown << enter(line) + QLatin1Char('|') + calc->StatusText;
            }
            if (!afresh) {
                const HelpLists &h = helpLists();
                expectNameOrdersMadeAfresh(operatorTable(), line);
                expectNextCodesFoundAfresh(operatorTable(), line);
                expectHelpIndexMadeAfresh(h.ShortHelpList, h.ShortHelpKeysByLength,
                                          h.ShortHelpKeyRows, line);
                expectHelpIndexMadeAfresh(h.ArgHelpList, h.ArgHelpKeysByLength,
                                          h.ArgHelpKeyRows, line);
                if (HasFailure())
                    return o;
            }
        }
        const TDefinitionStore &s = definitionStore();
        o.Heads = s.DefinitionHeads.list();
        o.Texts = s.DefinitionTexts.list();
        o.ShortHelp = helpLists().ShortHelpList;
        o.ArgHelp = helpLists().ArgHelpList;
        o.Names = operatorTable().OpStringNames;
        return o;
    };
    const Outcome kept = run(false);
    ASSERT_FALSE(HasFailure());
    // The session did what it is meant to: many operators stored, renamed, erased.
    EXPECT_GT(kept.MostStored, 40);
    EXPECT_GE(kept.Erased, 2);
    EXPECT_GT(kept.Heads.filter(QStringLiteral("pb")).size(), 3);

    TearDown();
    SetUp();
    const Outcome afresh = run(true);
    ASSERT_EQ(kept.Shown.size(), afresh.Shown.size());
    for (qsizetype i = 0; i < kept.Shown.size(); ++i)
        ASSERT_EQ(kept.Shown[i], afresh.Shown[i]) << lines[i].toStdString();
    EXPECT_EQ(kept.Heads, afresh.Heads);
    EXPECT_EQ(kept.Texts, afresh.Texts);
    EXPECT_EQ(kept.ShortHelp, afresh.ShortHelp);
    EXPECT_EQ(kept.ArgHelp, afresh.ArgHelp);
    EXPECT_EQ(kept.Names, afresh.Names);
}

TEST(CompactOrderLargeValues, SortedWhenTheValuesAreFarAboveTheCount)
{
    // Values in the thousands for three entries take the sorting way; both ways renumber alike.
    struct Case {
        TintegerArray In, Out;
    } cases[] = {
        {{1000000, -1, 5, 1000000, 0}, {2, -1, 1, 3, 0}},
        {{2, -1, 5, 2, 0}, {1, -1, 3, 2, 0}},
        {{-3, -1}, {-3, -1}},
    };
    for (Case &c : cases) {
        CompactOrder(c.In);
        EXPECT_EQ(c.In, c.Out);
    }
}
