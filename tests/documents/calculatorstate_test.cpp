// The calculator's share of a document: the bytes of an empty work, a round trip of stored
// operators, lists, history, x, y and an unfinished entry, and the refusal of damaged sections.
#include "../language/entryvaluefixture.h"
#include "emptywork.h"

#include "common/files/binaryfields.h"
#include "documents/calculatorstate.h"
#include "documents/headlesscalculatorstate.h"
#include "language/optable/operatorstore.h"

#include <QBuffer>

#include <vector>

using namespace jorvane;

namespace {

const QString Current = QStringLiteral("documentJorvane2.1.1");

class CalculatorStateTest : public CalculatorLineTest {
protected:
    void SetUp() override
    {
        CalculatorLineTest::SetUp();
        host = std::make_unique<THeadlessCalculatorState>(*calc);
    }
    void TearDown() override
    {
        host.reset();
        CalculatorLineTest::TearDown();
    }
    void define(const QString &line)
    {
        calc->Enter(line);
        if (calc->NamedDefinitionOffered())
            calc->PressMemorise();
    }
    static QByteArray written()
    {
        QByteArray bytes;
        BinaryWriter w(&bytes);
        WriteCalculatorState(w);
        return bytes;
    }
    // What a reset leaves: no stored operator, empty lists, empty boxes.
    void resetWork() { EmptyCalculatorWork(*calc, *host); }
    static void read(const QByteArray &bytes, TCalculatorState &state,
                     const QString &version = Current)
    {
        BinaryReader r(bytes);
        ReadCalculatorState(r, version, state);
        if (!r.atEnd())
            throw BinaryFieldError(BinaryFieldError::Kind::BadSize);
    }
    static bool refused(const QByteArray &bytes, const QString &version = Current)
    {
        TCalculatorState state;
        try {
            read(bytes, state, version);
        } catch (const BinaryFieldError &) {
            return true;
        }
        return false;
    }

    std::unique_ptr<THeadlessCalculatorState> host;
};

void putInt32(QByteArray &b, std::int32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.append(char((quint32(v) >> (8 * i)) & 0xFF));
}

// A section with no stored operator, the lists given (calculator entries and results the same
// length), every index at the end of its list, no link and no unfinished entry; tail: what
// comes after the indices (links, x, y, unfinished slots) as the caller wants it, or the
// sound one.
QByteArray section(const QList<QStringList> &lists, const QList<std::int32_t> &indices,
                   const QByteArray &tail = {})
{
    QByteArray b;
    putInt32(b, 1);
    putInt32(b, 0);
    putInt32(b, 0);
    for (const QStringList &l : lists) {
        putInt32(b, std::int32_t(l.size()));
        for (const QString &s : l)
            b.append(s.toLatin1()).append('\0');
    }
    putInt32(b, 0); // history
    b.append(3, '\0');
    for (std::int32_t i : indices)
        putInt32(b, i);
    if (!tail.isEmpty())
        return b + tail;
    for (int w = 0; w < 4; ++w)
        putInt32(b, 0);
    b.append(2, '\0');
    for (int s = 0; s < 6; ++s)
        putInt32(b, 0);
    return b;
}

} // namespace

TEST_F(CalculatorStateTest, AnEmptyWorkWritesOneZeroZeroForItsStoredOperators)
{
    QByteArray bytes;
    BinaryWriter w(&bytes);
    WriteStoredOperators(w);
    QByteArray want;
    putInt32(want, 1);
    putInt32(want, 0);
    putInt32(want, 0);
    EXPECT_EQ(bytes, want);
    // The whole section of an empty work: six empty lists, empty history and texts, indices
    // 0, no link; both calculator slots stand on a new entry and are written.
    TCalculatorState state;
    ASSERT_NO_THROW(read(written(), state));
    EXPECT_TRUE(state.Definitions.empty());
    EXPECT_TRUE(state.Unfinished[ueExpression].has_value());
    EXPECT_FALSE(state.Unfinished[ueGraph2D].has_value());
}

TEST_F(CalculatorStateTest, ARoundTripBringsTheWorkBackAndWritesTheSameBytes)
{
    define(QStringLiteral("FQ(X)=X^2"));
    define(QStringLiteral("GQ(X)=FQ(X)+1"));
    ASSERT_EQ(enter(QStringLiteral("gq(2)")), QStringLiteral("5"));
    ASSERT_EQ(enter(QStringLiteral("3*4")), QStringLiteral("12"));
    calc->SetPanelX(TComplexData(2.5, 0));
    calc->SetPanelY(TComplexData(-1, 0));
    host->ShowLastResult(QStringLiteral("x+y"), QStringLiteral("1.5"), QString());
    // An entry being typed on a new entry.
    calc->RichEditExpression().Clear();
    calc->RichEditExpression().InsertText(0, QStringLiteral("sin("),
                                          calc->RichEditExpression().TypingFormat());
    const TEntryLists before = entryLists();
    const QStringList history = calc->HistoryLines;
    ASSERT_FALSE(history.isEmpty());
    const QByteArray first = written();

    resetWork();
    ASSERT_EQ(definitionStore().DefinitionCount, 0);
    TCalculatorState state;
    ASSERT_NO_THROW(read(first, state));
    ApplyCalculatorState(state);

    EXPECT_EQ(definitionStore().DefinitionHeads[0], QStringLiteral("fq(x)"));
    EXPECT_EQ(definitionStore().DefinitionTexts[1], QStringLiteral("fq(x)+1"));
    EXPECT_EQ(entryLists().EntryTexts, before.EntryTexts);
    EXPECT_EQ(entryLists().EntryResults, before.EntryResults);
    EXPECT_EQ(entryLists().CurrentEntryIndex, before.CurrentEntryIndex);
    // The history's text (the document keeps its lines, the calculator its records).
    EXPECT_EQ(calc->HistoryLines.join(QString()), history.join(QString()));
    EXPECT_EQ(calc->RichEditExpression().Text(), QStringLiteral("sin("));
    EXPECT_EQ(calc->PanelX(), TComplexData(2.5, 0));
    EXPECT_EQ(calc->PanelY(), TComplexData(-1, 0));
    EXPECT_EQ(host->Operation, QStringLiteral("x+y"));
    EXPECT_EQ(host->ResultText, QStringLiteral("1.5"));
    EXPECT_EQ(written(), first);
    // gq was read after fq and calls it.
    EXPECT_EQ(enter(QStringLiteral("gq(3)")), QStringLiteral("10"));
}

// Redefinitions make an operator the newest while it keeps its slot and row, and the operators
// that call it keep calling it: the work read back writes the same bytes, values unchanged.
TEST_F(CalculatorStateTest, StoredOperatorsRedefinedComeBackAndWriteTheSameBytes)
{
    const struct {
        std::vector<const char *> Lines;
        const char *Call;
    } cases[] = {
        {{"wa(x)=x+erf(0.5)", "wb(x)=wa(x)*2", "wa(x)=x*3+jnu(1;1)"}, "wb(0.5)"},
        // The redefined operator now calls another stored one; callers of callers.
        {{"wd(x)=x^2", "wa(x)=x+1", "wb(x)=wa(x)*2", "wc(x)=wb(x)+1", "wa(x)=wd(x)*3"}, "wc(2)"},
        {{"k7=5", "wa(x)=x+k7", "wb(x)=wa(x)*2", "k7=6", "wa(x)=x*3+k7"}, "wb(1)"},
        // Redefinitions that change an operator's class give it a new code.
        {{"k7=2", "k8=3", "wa(x)=x+k8", "k7(x)=x+k8"}, "k7(1)+wa(1)"},
        {{"k7=2", "wa(x)=x+k7", "k7(x)=x+1", "wb(x)=k7(x)+wa(x)", "k8=table[1;2]", "k8=5"}, "wb(1)+k8"},
    };
    for (const auto &c : cases) {
        resetWork();
        for (const char *line : c.Lines)
            define(QString::fromUtf8(line));
        const QString value = enter(QString::fromUtf8(c.Call));
        ASSERT_EQ(calc->StatusState, 1) << c.Call << " " << value.toStdString();
        const QByteArray first = written();
        resetWork();
        TCalculatorState state;
        ASSERT_NO_THROW(read(first, state)) << c.Call;
        ApplyCalculatorState(state);
        EXPECT_EQ(written(), first) << c.Call;
        EXPECT_EQ(enter(QString::fromUtf8(c.Call)), value) << c.Call;
    }
}

TEST_F(CalculatorStateTest, AnUnfinishedEntryComesBackOnlyOnANewEntryOfAListNotEmpty)
{
    // An empty list with the index at 0: written, not restored.
    calc->RichEditExpression().InsertText(0, QStringLiteral("1+"),
                                          calc->RichEditExpression().TypingFormat());
    const QByteArray bytes = written();
    resetWork();
    TCalculatorState state;
    ASSERT_NO_THROW(read(bytes, state));
    ASSERT_TRUE(state.Unfinished[ueExpression].has_value());
    ApplyCalculatorState(state);
    EXPECT_EQ(calc->RichEditExpression().Text(), QString());
}

TEST_F(CalculatorStateTest, DamagedSectionsAreRefusedAndBadLinksDropped)
{
    const QList<QStringList> lists = {{"1", "2"}, {"1", "2"}, {"x"}, {}, {}, {}};
    const QList<std::int32_t> ends = {2, 1, 0, 0, 0};
    ASSERT_FALSE(refused(section(lists, ends)));
    QByteArray tooMany;
    putInt32(tooMany, 1);
    putInt32(tooMany, 2001);
    QByteArray countsDiffer;
    putInt32(countsDiffer, 1);
    putInt32(countsDiffer, 0);
    putInt32(countsDiffer, 1);
    QByteArray hugeList;
    putInt32(hugeList, 1);
    putInt32(hugeList, 0);
    putInt32(hugeList, 0);
    putInt32(hugeList, 0x7FFFFFFF);
    QByteArray hugeLinks;
    for (std::int32_t v : {0x40000000, 0, 0, 0})
        putInt32(hugeLinks, v);
    const struct {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"2,001 definitions", tooMany},
        {"a second count other than the first", countsDiffer},
        {"a list longer than the bytes left", hugeList},
        {"an index beyond its list", section(lists, {3, 1, 0, 0, 0})},
        {"a negative index", section(lists, {2, -1, 0, 0, 0})},
        {"more link lists than bytes", section(lists, ends, hugeLinks)},
        {"an unfinished-entry mark of 2", section(lists, ends).chopped(4) + QByteArray("\x02\0\0\0", 4)},
        {"an unfinished-entry mark of -1", section(lists, ends).chopped(4) + QByteArray(4, '\xFF')},
    };
    for (const auto &c : cases)
        EXPECT_TRUE(refused(c.bytes)) << c.what;
    // Every cut of a sound section is refused.
    const QByteArray sound = section(lists, ends);
    for (qsizetype n = 0; n < sound.size(); ++n)
        ASSERT_TRUE(refused(sound.left(n))) << n;

    // Link pairs: only (entry of the list, function >= 0) pairs stay.
    QByteArray links;
    putInt32(links, 4); // 2D window: four inner lists
    for (const QList<std::int32_t> &l :
         QList<QList<std::int32_t>>{{0, 3}, {1, 0}, {0, -1}, {0, 1, 2}}) {
        putInt32(links, std::int32_t(l.size()));
        for (std::int32_t v : l)
            putInt32(links, v);
    }
    for (int w = 0; w < 3; ++w)
        putInt32(links, 0);
    links.append(2, '\0');
    for (int s = 0; s < 6; ++s)
        putInt32(links, 0);
    TCalculatorState state;
    ASSERT_NO_THROW(read(section(lists, ends, links), state));
    EXPECT_EQ(state.Links[0], (TEntryLinks{{0, 3}}));
}

// The stored operators of a document are read as those of an operator file: their code and
// their used and used-by lists are ones the program writes, or the document is refused.
TEST_F(CalculatorStateTest, AStoredOperatorsCodeAndListsAreOnesTheProgramWrites)
{
    define(QStringLiteral("fq(x)=x^2"));
    define(QStringLiteral("gq(x)=fq(x)+1"));
    const QByteArray sound = written();
    // gq's attribute block ends with its class (7, a function) and 3 zeros before its name;
    // the code is 16 bytes into the block.
    const qsizetype classAt = sound.indexOf(QByteArray("\x07\0\0\0gq\0", 7));
    ASSERT_GT(classAt, 24);
    const qsizetype code = classAt - 24 + 16;
    const qsizetype usedBy = sound.indexOf(QByteArray("\x01\0\0\0gq\0", 7));
    ASSERT_GT(usedBy, 0);
    ASSERT_FALSE(refused(sound));
    const auto with = [&](qsizetype at, const QByteArray &bytes) {
        return QByteArray(sound).replace(at, bytes.size(), bytes);
    };
    const struct { const char *what; QByteArray bytes; } cases[] = {
        {"the code of a built-in function", with(code, QByteArray("\x01\0", 2))},
        {"a code past the functions'", with(code, QByteArray("\xE9\x03", 2))}, // 1001
        {"a used-by name of no stored operator", with(usedBy + 4, "gz")},
    };
    for (const auto &c : cases)
        EXPECT_TRUE(refused(c.bytes)) << c.what;
}

// The rows take back the codes written when they are distinct in each block; a document whose
// functions share a code still opens, its rows given the next free codes.
TEST_F(CalculatorStateTest, StoredOperatorsTakeBackTheirCodesWhenTheyAreDistinct)
{
    define(QStringLiteral("fq(x)=x^2"));
    define(QStringLiteral("gq(x)=fq(x)+1"));
    const QByteArray sound = written();
    const auto codeAt = [&](const char *name) {
        // Each attribute block ends with the class (7, a function) and 3 zeros before the name;
        // the code is 16 bytes into the block.
        const qsizetype classAt = sound.indexOf(QByteArray("\x07\0\0\0", 4) + name + '\0');
        return classAt - 24 + 16;
    };
    const qsizetype fqCode = codeAt("fq"), gqCode = codeAt("gq");
    ASSERT_GT(fqCode, 0);
    ASSERT_GT(gqCode, 0);
    const auto code = [](const QByteArray &b, qsizetype at) {
        return int(quint8(b[at])) | int(quint8(b[at + 1])) << 8;
    };
    ASSERT_EQ(code(sound, gqCode), code(sound, fqCode) + 1);
    const struct {
        const char *What;
        int Fq, Gq; // the codes written
        bool Kept;
    } cases[] = {
        {"distinct, in another order", code(sound, gqCode), code(sound, fqCode), true},
        {"distinct, with a gap", code(sound, fqCode), code(sound, fqCode) + 5, true},
        {"the same", code(sound, fqCode), code(sound, fqCode), false},
    };
    for (const auto &c : cases) {
        QByteArray bytes = sound;
        for (const auto &[at, value] : {std::pair{fqCode, c.Fq}, std::pair{gqCode, c.Gq}}) {
            bytes[at] = char(value & 0xFF);
            bytes[at + 1] = char(value >> 8);
        }
        resetWork();
        TCalculatorState state;
        ASSERT_NO_THROW(read(bytes, state)) << c.What;
        EXPECT_EQ(state.KeepCodes, c.Kept) << c.What;
        ApplyCalculatorState(state);
        const QByteArray again = written();
        if (c.Kept)
            EXPECT_EQ(again, bytes) << c.What;
        else
            EXPECT_EQ(code(again, fqCode) + 1, code(again, gqCode)) << c.What;
        EXPECT_EQ(enter(QStringLiteral("gq(3)")), QStringLiteral("10")) << c.What;
    }
}

TEST_F(CalculatorStateTest, AHeadNamingABuiltInOperatorIsRefused)
{
    define(QStringLiteral("fq(x)=x+1"));
    QByteArray bytes = written();
    // The head "fq(x)" becomes "ln(x)" (same length): a built-in name.
    const qsizetype at = bytes.indexOf(QByteArray("fq(x)"));
    ASSERT_GE(at, 0);
    bytes.replace(at, 2, "ln");
    EXPECT_TRUE(refused(bytes));
}

TEST_F(CalculatorStateTest, AOneDotDocumentHoldsNeitherThe3DListsNorTheirSlots)
{
    // Four lists, three indices, two link lists, four slots.
    QByteArray b;
    // No stored operator; calculator entries and results empty; the 2D list holds "p".
    for (std::int32_t v : {1, 0, 0, 0, 0, 1})
        putInt32(b, v);
    b.append("p\0", 2);
    putInt32(b, 0); // 2D clone list
    putInt32(b, 0); // history
    b.append(3, '\0');
    for (std::int32_t v : {0, 1, 0})
        putInt32(b, v);
    putInt32(b, 0);
    putInt32(b, 0);
    b.append(2, '\0');
    for (int s = 0; s < 4; ++s)
        putInt32(b, 0);
    TCalculatorState state;
    ASSERT_NO_THROW(read(b, state, QStringLiteral("documentJorvane1.1")));
    EXPECT_EQ(state.Lists[elGraph2D], QStringList{QStringLiteral("p")});
    EXPECT_EQ(state.Indices[1], 1);
    EXPECT_TRUE(refused(b, Current));
}

TEST_F(CalculatorStateTest, ADefinitionWithoutItsRowFailsTheWriteInsteadOfLeavingABodyOut)
{
    define(QStringLiteral("fq(x)=x+1"));
    define(QStringLiteral("ta=[1;2]"));
    ASSERT_NO_THROW(written());
    ASSERT_TRUE(RemoveOperateur(QStringLiteral("fq")));
    EXPECT_THROW(written(), BinaryFieldError);
    EXPECT_EQ(dialogs.LastText, QStringLiteral("erreur interne! Text=fq(x)"));
}
