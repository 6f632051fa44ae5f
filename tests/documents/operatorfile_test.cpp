// Operator files: the layout written, the merge back with its clash questions, and the refusal
// of files that are not whole.
#include "operatorfilefixture.h"

#include "common/files/binaryfields.h"
#include "documents/operatorfile.h"
#include "language/compiled/cfcomposite.h"
#include "language/optable/operatorerase.h"
#include "language/optable/oplookup.h"
#include "language/optable/operatorrename.h"
#include "language/optable/operatorstore.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <tuple>
#include <vector>


using namespace jorvane;

namespace {

class OperatorFileTest : public OperatorFileBytesTest {
protected:
    void define(const char *line)
    {
        // A named definition is stored by the analysis itself, or offered for memorising.
        calc->Enter(QString::fromUtf8(line));
        if (calc->NamedDefinitionOffered())
            calc->PressMemorise();
        const QString text = QString::fromUtf8(line);
        ASSERT_GE(FindStoredDefinition(text.section(QLatin1Char('='), 0, 0)), 0) << line;
    }
    QString path(const char *name) const { return folder.filePath(QString::fromUtf8(name)); }
    QByteArray bytesOf(const QString &file) const
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    bool load(const QByteArray &bytes, bool ask = true)
    {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        return LoadOperatorsFile(buffer, QStringLiteral("a.jop"), ask);
    }
    bool load(const QString &file, bool ask = true) { return load(bytesOf(file), ask); }
    static int rowOf(const char *name) { return SearchOperatorIndex(QString::fromUtf8(name)); }
    static int codeOf(const char *name)
    {
        return operatorTable().OpPos[std::size_t(rowOf(name))];
    }

};

qint32 leInt32At(const QByteArray &b, qsizetype at)
{
    return qint32(quint32(quint8(b[at])) | quint32(quint8(b[at + 1])) << 8
                  | quint32(quint8(b[at + 2])) << 16 | quint32(quint8(b[at + 3])) << 24);
}
int leInt16At(const QByteArray &b, qsizetype at)
{
    return int(qint16(quint16(quint8(b[at]) | quint8(b[at + 1]) << 8)));
}

} // namespace

TEST_F(OperatorFileTest, AnEmptyStoreWritesTheHeaderAndTheCountOnly)
{
    ASSERT_TRUE(SaveOperatorsFile(path("e.jop")));
    QByteArray want("operatorsJorvane2.1.1");
    want.append('\0').append(4, '\0');
    EXPECT_EQ(bytesOf(path("e.jop")), want);
    EXPECT_EQ(operatorFileState().CurrentOperatorFileName, path("e.jop"));
}

TEST_F(OperatorFileTest, CallersSurviveSaveEraseAndLoadAndTheBodiesComeByCreationOrder)
{
    define("fq(x)=x^2+1");
    define("gq(x)=fq(x)*2");
    define("ka=7");
    ASSERT_EQ(enter(QStringLiteral("gq(2)+ka")), QStringLiteral("17"));
    // Redefining fq makes it the newest: its body comes last, after gq and ka.
    define("fq(x)=x^2+2");
    ASSERT_EQ(enter(QStringLiteral("gq(2)+ka")), QStringLiteral("19"));
    ASSERT_TRUE(SaveOperatorsFile(path("a.jop")));
    const QByteArray b = bytesOf(path("a.jop"));
    ASSERT_TRUE(b.startsWith(QByteArray("operatorsJorvane2.1.1") + '\0'));
    EXPECT_EQ(leInt32At(b, 22), 3);

    // The last body: row, slot, the compiled function, the 28-byte block, the name.
    QByteArray composite;
    {
        BinaryWriter w(&composite);
        definitionStore().FCompositeTable[1]->SaveToFile(w);
    }
    const qsizetype last = b.size() - (4 + 4 + composite.size() + 28 + 3);
    EXPECT_EQ(b.mid(last + 8, composite.size()), composite);
    const qsizetype block = last + 8 + composite.size();
    EXPECT_EQ(leInt16At(b, block + 0), operatorTable().OpPriority[std::size_t(rowOf("fq"))]);
    EXPECT_EQ(leInt16At(b, block + 4), 1); // maximum argument count
    EXPECT_EQ(leInt16At(b, block + 6), 1); // minimum
    EXPECT_EQ(int(quint8(b[block + 14])), 1);      // result class: constant
    EXPECT_EQ(int(quint8(b[block + 24])), 7);      // a function
    EXPECT_EQ(b.mid(block + 28), QByteArray("fq") + '\0');

    ASSERT_TRUE(ViderToutesLesFonctions(true));
    ASSERT_NE(enter(QStringLiteral("gq(2)+ka")), QStringLiteral("19"));
    script.Texts.clear();
    ASSERT_TRUE(load(path("a.jop")));
    EXPECT_TRUE(script.Texts.isEmpty()); // nothing clashed, nothing to say
    EXPECT_EQ(definitionStore().DefinitionCount, 3);
    EXPECT_EQ(enter(QStringLiteral("gq(2)+ka")), QStringLiteral("19"));
    EXPECT_EQ(enter(QStringLiteral("fq(3)")), QStringLiteral("11"));
    // The body said the row, slot and code fq takes when loaded (the last of three), so that
    // the file saves again as it was read.
    EXPECT_EQ(leInt32At(b, last), rowOf("fq"));
    EXPECT_EQ(leInt32At(b, last + 4), 2);
    EXPECT_EQ(definitionStore().DefinitionHeads.lastIndexOfKey(QStringLiteral("fq")), 2);
    EXPECT_EQ(leInt16At(b, block + 16), codeOf("fq"));
    bool helped = false;
    for (const QString &entry : helpLists().ShortHelpList)
        helped = helped || HelpEntryKey(entry) == QStringLiteral("gq");
    EXPECT_TRUE(helped);
    EXPECT_EQ(operatorFileState().CurrentOperatorFileName, QStringLiteral("a.jop"));
    EXPECT_FALSE(busyState().OperatorFileLoading);
    ASSERT_TRUE(SaveOperatorsFile(path("b.jop")));
    EXPECT_EQ(bytesOf(path("b.jop")), b);
}

// A redefinition makes its operator the newest while it keeps its slot, row and code; loading
// stores the operators in creation order. The file is written as it will be loaded: loaded into
// an empty store and saved again it gives back its bytes, values unchanged.
TEST_F(OperatorFileTest, AFileSavedAfterRedefinitionsSavesBackAsItWasRead)
{
    const struct {
        std::vector<const char *> Lines;
        const char *Call;
        const char *Value; // by hand from the definitions (erf(0.5), J1(1) from tables)
    } cases[] = {
        // 3*0.5 + J1(1) = 1.5 + 0.44005058574493355 (A&S table 9.1), times 2: 3.88010117148987,
        // to the nine decimals the Bessel functions' precision setting guarantees.
        {{"wa(x)=x+erf(0.5)", "wb(x)=wa(x)*2", "wa(x)=x*3+jnu(1;1)"}, "nint(1e9*wb(0.5))", "3880101171"},
        // wa(x) = 3*wd(x) with wd(x) = x^3: wc(2) = 2*3*8 + 1.
        {{"wd(x)=x^2", "wa(x)=x+1", "wb(x)=wa(x)*2", "wc(x)=wb(x)+1", "wa(x)=wd(x)*3", "wd(x)=x^3"},
         "wc(2)", "49"},
        // A constant and a function, each redefined: (1*3 + 6)*2.
        {{"k7=5", "wa(x)=x+k7", "wb(x)=wa(x)*2", "k7=6", "wa(x)=x*3+k7"}, "wb(1)", "18"},
        // No redefinition: the store's order is the creation order already.
        {{"wa(x)=x+1", "k7=2", "wb(x)=wa(x)*k7"}, "wb(1)", "4"},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(ViderToutesLesFonctions(true));
        for (const char *line : c.Lines)
            define(line);
        ASSERT_EQ(enter(QString::fromUtf8(c.Call)), QString::fromUtf8(c.Value)) << c.Call;
        ASSERT_TRUE(SaveOperatorsFile(path("a.jop")));
        const QByteArray first = bytesOf(path("a.jop"));
        ASSERT_TRUE(ViderToutesLesFonctions(true));
        script.Texts.clear();
        ASSERT_TRUE(load(first)) << c.Call;
        EXPECT_TRUE(script.Texts.isEmpty()) << c.Call;
        EXPECT_EQ(enter(QString::fromUtf8(c.Call)), QString::fromUtf8(c.Value)) << c.Call;
        ASSERT_TRUE(SaveOperatorsFile(path("b.jop")));
        EXPECT_EQ(bytesOf(path("b.jop")), first) << c.Call;
    }
}

// The operators that called a redefined one still call it: it cannot be erased alone.
TEST_F(OperatorFileTest, ARedefinedOperatorKeepsItsCallersAsDependants)
{
    define("wa(x)=x+1");
    define("wb(x)=wa(x)*2");
    define("wa(x)=x*3");
    ASSERT_EQ(enter(QStringLiteral("wb(1)")), QStringLiteral("6"));
    const CFcomposite *wa = definitionStore().FCompositeTable[1].get();
    ASSERT_NE(wa, nullptr);
    EXPECT_EQ(wa->UsedBy, QStringList{QStringLiteral("wb")});
    const TEraseResult r = EraseStoredDefinitions({FindStoredDefinition(QStringLiteral("wa"))});
    EXPECT_EQ(r.Erased, 0);
    EXPECT_EQ(r.RefusedName, QStringLiteral("wa"));
    EXPECT_EQ(r.Dependants, QStringList{QStringLiteral("wb")});
    EXPECT_EQ(enter(QStringLiteral("wb(1)")), QStringLiteral("6"));
}

TEST_F(OperatorFileTest, ClashesAskAndFollowTheAnswers)
{
    define("fq(x)=x+1");
    define("gq(x)=x+2");
    define("sa(x)=x+3");
    ASSERT_TRUE(SaveOperatorsFile(path("a.jop")));
    define("fq(x)=x+10");
    define("gq(x)=x+20");
    define("sa(x)=x+30");

    // No to the first (fq, the oldest body first), Yes to the others.
    script.Texts.clear();
    script.Captions.clear();
    script.Answers = {mrNo, mrYes, mrYes};
    ASSERT_TRUE(load(path("a.jop")));
    ASSERT_EQ(script.Captions.size(), 3);
    EXPECT_EQ(script.Captions[0], QStringLiteral("Chargement d'opérateurs..."));
    EXPECT_EQ(script.Texts[0],
              OperatorClashText(QStringLiteral("fq"), QStringLiteral("fq(x)=x+1"),
                                QStringLiteral("fq(x)=x+10")));
    EXPECT_EQ(enter(QStringLiteral("fq(0)")), QStringLiteral("10"));
    EXPECT_EQ(enter(QStringLiteral("gq(0)")), QStringLiteral("2"));
    EXPECT_EQ(enter(QStringLiteral("sa(0)")), QStringLiteral("3"));
    EXPECT_EQ(definitionStore().DefinitionCount, 3);

    // All at the first question: no other question, everything redefined.
    define("fq(x)=x+10");
    define("gq(x)=x+20");
    script.Texts.clear();
    script.Answers = {mrAll};
    ASSERT_TRUE(load(path("a.jop")));
    EXPECT_EQ(script.Texts.size(), 1);
    EXPECT_EQ(enter(QStringLiteral("fq(0)+gq(0)")), QStringLiteral("3"));

    // Cancel stops there; what came before stays.
    define("fq(x)=x+10");
    define("gq(x)=x+20");
    script.Texts.clear();
    script.Answers = {mrYes, mrCancel};
    ASSERT_TRUE(load(path("a.jop")));
    EXPECT_EQ(enter(QStringLiteral("fq(0)+gq(0)")), QStringLiteral("21"));

    // Loading twice without questions redefines in place.
    const int rows = operatorTable().rowCount();
    ASSERT_TRUE(load(path("a.jop"), false));
    ASSERT_TRUE(load(path("a.jop"), false));
    EXPECT_EQ(definitionStore().DefinitionCount, 3);
    EXPECT_EQ(operatorTable().rowCount(), rows);
    EXPECT_EQ(enter(QStringLiteral("fq(0)+gq(0)+sa(0)")), QStringLiteral("6"));
}

TEST_F(OperatorFileTest, AFunctionReplacingAConstantGetsACodeOfTheBasicBlock)
{
    define("ka(x)=x*3");
    ASSERT_TRUE(SaveOperatorsFile(path("a.jop")));
    ASSERT_TRUE(ViderToutesLesFonctions(true));
    define("ka=4");
    const int constantCode = codeOf("ka");
    ASSERT_GT(constantCode, 5000);
    ASSERT_TRUE(load(path("a.jop"), false));
    EXPECT_LE(codeOf("ka"), MaxStoredFunctionCode);
    EXPECT_GT(codeOf("ka"), 0);
    EXPECT_EQ(enter(QStringLiteral("ka(2)")), QStringLiteral("6"));
}

// Every definition of the file clashes: the rows are rewritten together at the end of the
// load, and the table's texts then say what its columns hold.
TEST_F(OperatorFileTest, AFileThatClashesEverywhereLeavesTheTextsAndColumnsAgreeing)
{
    define("fq(x)=x+1");
    define("kb=7");
    define("gq(x;y)=x*y");
    define("kc=2");
    ASSERT_TRUE(SaveOperatorsFile(path("a.jop")));
    define("fq(x)=x+10");
    define("kb=70");
    define("gq(x;y)=x-y");
    define("kc=20");
    ASSERT_TRUE(load(path("a.jop"), false));
    EXPECT_EQ(enter(QStringLiteral("fq(1)+kb+gq(2;3)+kc")), QStringLiteral("17"));
    TOperatorTable &t = operatorTable();
    const auto columns = [&t] {
        return std::make_tuple(t.OpStringNames, t.OpPos, t.OpPriority, t.OpKind, t.OpMinArgs,
                               t.OpMaxArgs, t.OpExprArgs, t.OpTabArgs, t.OpReserved, t.OpResult);
    };
    const auto loaded = columns();
    ParseOperatorTables();
    EXPECT_TRUE(columns() == loaded);
    EXPECT_EQ(OperatorClassOfRow(rowOf("kb")), 8);
}

TEST_F(OperatorFileTest, OtherHeadersAreRefusedBeforeAnythingChanges)
{
    define("fq(x)=x+1");
    ASSERT_TRUE(SaveOperatorsFile(path("a.jop")));
    QByteArray b = bytesOf(path("a.jop"));
    b.replace(0, 8, "document");
    const int rows = operatorTable().rowCount();
    script.Texts.clear();
    script.Captions.clear();
    EXPECT_FALSE(load(b));
    EXPECT_EQ(script.Captions.value(0), QStringLiteral("Abandon!"));
    EXPECT_EQ(script.Texts.value(0),
              QStringLiteral("Le fichier a.jop n'est pas un fichier d'opérateurs Jorvane valide."
                             "\r\rOuverture abandonnée..."));
    EXPECT_EQ(operatorTable().rowCount(), rows);
    for (const char *h : {"operatorsJorvane2.1.1", "operatorsJorvane2.1", "operatorsJorvane2.0.2",
                          "operatorsJorvane2.0.1", "operatorsJorvane2.0", "operatorsJorvane1.1.1",
                          "operatorsJorvane1.1", "operatorsJorvane1.0"})
        EXPECT_TRUE(IsOperatorsHeader(QString::fromLatin1(h))) << h;
    EXPECT_FALSE(IsOperatorsHeader(QStringLiteral("operatorsJorvane2.2")));
}

TEST_F(OperatorFileTest, ADamagedFileMergesNothing)
{
    define("fq(x)=x^2");
    define("gq(x)=fq(x)+1");
    ASSERT_TRUE(SaveOperatorsFile(path("a.jop")));
    const QByteArray good = bytesOf(path("a.jop"));
    ASSERT_TRUE(ViderToutesLesFonctions(true));
    const int rows = operatorTable().rowCount();
    const auto unchanged = [&] {
        return definitionStore().DefinitionCount == 0 && operatorTable().rowCount() == rows
               && !busyState().OperatorFileLoading;
    };
    const QString refused =
        QStringLiteral("Le fichier a.jop\rne peut être ouvert ou n'a pas la structure des "
                       "fichiers d'opérateurs.");
    // Cut anywhere after the header.
    for (qsizetype n = 22; n < good.size(); ++n) {
        script.Texts.clear();
        EXPECT_FALSE(load(good.left(n))) << n;
        EXPECT_EQ(script.Texts.value(0), refused) << n;
        ASSERT_TRUE(unchanged()) << n;
    }
    // A count beyond the bytes or the store, a negative one.
    for (qint32 count : {3, 2001, -1, 0x7FFFFFFF}) {
        QByteArray b = good;
        for (int k = 0; k < 4; ++k)
            b[22 + k] = char((quint32(count) >> (8 * k)) & 0xFF);
        EXPECT_FALSE(load(b)) << count;
        ASSERT_TRUE(unchanged()) << count;
    }
    // A built-in name, a name no operator may bear.
    for (const char *name : {"f+", "ln"}) {
        QByteArray b = good;
        const qsizetype at = b.indexOf(QByteArray("fq(x)") + '\0');
        ASSERT_GT(at, 0);
        b.replace(at, 2, QByteArray(name, 2));
        EXPECT_FALSE(load(b)) << name;
        ASSERT_TRUE(unchanged()) << name;
    }
    // Argument counts no row may have: the last body's block ends 3 bytes before the end.
    const qsizetype block = good.size() - 3 - 28;
    for (const auto &[offset, value] : {std::pair{6, 7}, std::pair{4, -1}, std::pair{14, 5},
                                       std::pair{24, 6}}) {
        QByteArray b = good;
        b[block + offset] = char(value & 0xFF);
        b[block + offset + 1] = char(value < 0 ? 0xFF : 0);
        if (offset >= 14)
            b[block + offset + 1] = good[block + offset + 1];
        EXPECT_FALSE(load(b)) << offset;
        ASSERT_TRUE(unchanged()) << offset;
    }
    // A body whose call of a built-in operator claims other counts than the operator's: the
    // power of x^2 taking one operand.
    {
        QByteArray b = good;
        const qsizetype name = b.indexOf(QByteArray("^\0^\0", 4));
        ASSERT_GT(name, 28);
        ASSERT_EQ(leInt16At(b, name - 28 + 8), 0);
        b[name - 28 + 8] = char(1);
        script.Texts.clear();
        EXPECT_FALSE(load(b));
        EXPECT_EQ(script.Texts.value(0), refused);
        ASSERT_TRUE(unchanged());
    }
    // Bytes after the last body: 4 bytes of the file again after themselves, 64 bytes copied
    // to its end, one byte more. The bodies read before them may be whole.
    for (const QByteArray &b : {QByteArray(good).insert(good.size() - 4, good.right(4)),
                                good + good.mid(good.size() / 2, 64), good + QByteArray(1, '\0')}) {
        script.Texts.clear();
        EXPECT_FALSE(load(b)) << b.size();
        EXPECT_EQ(script.Texts.value(0), refused) << b.size();
        ASSERT_TRUE(unchanged()) << b.size();
    }
    EXPECT_TRUE(load(good));
    EXPECT_EQ(enter(QStringLiteral("gq(3)")), QStringLiteral("10"));
}

TEST_F(OperatorFileTest, AFailedSaveReportsAndKeepsTheTarget)
{
    define("fq(x)=x+1");
    script.Captions.clear();
    // A folder that does not exist.
    const QString missing = path("nofolder/a.jop");
    EXPECT_FALSE(SaveOperatorsFile(missing));
    EXPECT_EQ(script.Captions.value(0), QStringLiteral("Enregistrement impossible!"));
    EXPECT_FALSE(QFile::exists(missing));
    EXPECT_TRUE(operatorFileState().CurrentOperatorFileName.isEmpty());
    // A row that lost its compiled function is an error, not a body of slot -1.
    ASSERT_TRUE(SaveOperatorsFile(path("a.jop")));
    const QByteArray before = bytesOf(path("a.jop"));
    definitionStore().FCompositeTable[1].reset();
    script.Captions.clear();
    EXPECT_FALSE(SaveOperatorsFile(path("a.jop")));
    EXPECT_EQ(bytesOf(path("a.jop")), before);
}

// Every field of a record and of a body's attributes is one the program writes: a file with
// any other value is refused as damaged, and a sound one reads back into the bytes it came from.
TEST_F(OperatorFileTest, FieldsThatTheProgramNeverWritesAreRefused)
{
    define("fq(x)=x^2");
    define("gq(x)=fq(x)+1");
    ASSERT_TRUE(SaveOperatorsFile(path("a.jop")));
    const QByteArray good = bytesOf(path("a.jop"));
    ASSERT_TRUE(ViderToutesLesFonctions(true));
    ASSERT_TRUE(load(good));
    ASSERT_TRUE(SaveOperatorsFile(path("b.jop")));
    EXPECT_EQ(bytesOf(path("b.jop")), good); // the sound file reads back into its bytes
    define("ka=7");
    ASSERT_TRUE(SaveOperatorsFile(path("c.jop")));
    const QByteArray withConstant = bytesOf(path("c.jop"));
    ASSERT_TRUE(ViderToutesLesFonctions(true));

    // The first record: its head, text, two orders, then the flag and the two help marks,
    // each mark followed by its text when it is 1.
    const qsizetype head = 26;
    ASSERT_EQ(good.mid(head, 6), QByteArray("fq(x)") + '\0');
    const qsizetype flag = good.indexOf('\0', good.indexOf('\0', head) + 1) + 1 + 8;
    ASSERT_EQ(good[flag], 0);
    const qsizetype argMark = flag + 1;
    ASSERT_EQ(good[argMark], 1); // a function has its arguments' help
    const qsizetype shortMark = good.indexOf('\0', argMark + 1) + 1;
    ASSERT_EQ(good[shortMark], 1);
    // Each help text starts with the head it is filed under.
    ASSERT_EQ(good.mid(argMark + 1, 5), "fq(x)");
    ASSERT_EQ(good.mid(shortMark + 1, 5), "fq(x)");
    // The last body's attribute block (gq, then ka) ends 3 bytes before the file does; its
    // code is at 16.
    const qsizetype code = good.size() - 3 - 28 + 16;
    const qsizetype constantCode = withConstant.size() - 3 - 28 + 16;
    const int low5 = operatorTable().OpCodeRanges[5].first;
    ASSERT_GT(leInt16At(withConstant, constantCode), low5);
    // The used and used-by lists: fq is used by gq, gq uses fq.
    const QByteArray one("\x01\x00\x00\x00", 4);
    const qsizetype usedBy = good.indexOf(one + "gq" + '\0');
    const qsizetype uses = good.indexOf(one + "fq" + '\0');
    ASSERT_GT(usedBy, 0);
    ASSERT_GT(uses, 0);
    const auto with = [](QByteArray b, qsizetype at, QByteArray bytes, qsizetype replaced = -1) {
        return b.replace(at, replaced < 0 ? bytes.size() : replaced, bytes);
    };
    const auto code16 = [](int v) { return QByteArray(1, char(v & 0xFF)) + char((v >> 8) & 0xFF); };
    const struct { const char *what; QByteArray bytes; } cases[] = {
        {"definition flag 2", with(good, flag, "\x02")},
        {"definition flag 0xFF", with(good, flag, "\xFF")},
        {"argument help mark 2", with(good, argMark, "\x02")},
        {"short help mark 0x81", with(good, shortMark, "\x81")},
        {"argument help of another name", with(good, argMark + 1, "gq")},
        {"short help of another name", with(good, shortMark + 1, "fp")},
        {"function code of a built-in", with(good, code, code16(1))},
        {"function code past the functions'", with(good, code, code16(MaxStoredFunctionCode + 1))},
        {"function code negative", with(good, code, code16(-2))},
        {"constant code of a built-in", with(withConstant, constantCode, code16(low5))},
        // The row class of the constants' block follows the result: 8 a constant, 9 a table.
        {"constant's result class of a table", with(withConstant, constantCode - 2, "\x02")},
        {"constant without result class", with(withConstant, constantCode - 2, QByteArray(1, '\0'))},
        {"used-by name of no stored operator", with(good, usedBy + 4, "gz")},
        {"used name of no stored operator", with(good, uses + 4, "fz")},
        {"used-by name twice", with(good, usedBy, one + "gq" + '\0' + "gq" + '\0', 7)
                                   .replace(usedBy, 1, "\x02")},
        {"empty used name", with(good, uses, one + '\0' + "fq" + '\0', 7).replace(uses, 1, "\x02")},
    };
    const QString refused =
        QStringLiteral("Le fichier a.jop\rne peut être ouvert ou n'a pas la structure des "
                       "fichiers d'opérateurs.");
    const int rows = operatorTable().rowCount();
    for (const auto &c : cases) {
        script.Texts.clear();
        const bool opened = load(c.bytes);
        EXPECT_FALSE(opened) << c.what;
        EXPECT_EQ(script.Texts.value(0), refused) << c.what;
        EXPECT_EQ(definitionStore().DefinitionCount, 0) << c.what;
        EXPECT_EQ(operatorTable().rowCount(), rows) << c.what;
        if (opened) { // the other cases start from the same empty store
            ASSERT_TRUE(ViderToutesLesFonctions(true));
        }
    }
    // The undamaged files still open, and compute as they did.
    ASSERT_TRUE(load(withConstant));
    EXPECT_EQ(enter(QStringLiteral("gq(3)+ka")), QStringLiteral("17"));
}

// The used and used-by lists keep the marks of what was done to the operators (a rename, a
// redefinition that no longer calls, an erased caller): a file saved after such a history
// still opens, and its operators compute as before.
TEST_F(OperatorFileTest, AFileSavedAfterRenamesRedefinitionsAndErasesOpens)
{
    define("fq(x)=x^2");
    define("gq(x)=fq(x)+1");
    define("mq(x)=gq(x)*2");
    define("nq(x)=mq(x)-fq(x)");
    bool success = false, changed = false;
    RenameUserOperateur(QStringLiteral("gq"), QStringLiteral("gr"), success, changed,
                        TRenameCaller::Command);
    ASSERT_TRUE(success);
    ASSERT_EQ(enter(QStringLiteral("nq(3)")), QStringLiteral("11"));
    define("gr(x)=x*3"); // no longer calls fq; mq and nq call it still
    ASSERT_EQ(enter(QStringLiteral("nq(3)")), QStringLiteral("9"));
    ASSERT_TRUE(EraseStoredDefinitionQuietly(FindStoredDefinition(QStringLiteral("nq"))));
    ASSERT_TRUE(SaveOperatorsFile(path("a.jop")));
    ASSERT_TRUE(ViderToutesLesFonctions(true));
    ASSERT_TRUE(load(path("a.jop")));
    EXPECT_EQ(enter(QStringLiteral("mq(3)+fq(2)+gr(1)")), QStringLiteral("25"));
    // Saved again, it gives back its bytes.
    ASSERT_TRUE(SaveOperatorsFile(path("b.jop")));
    EXPECT_EQ(bytesOf(path("b.jop")), bytesOf(path("a.jop")));
}
