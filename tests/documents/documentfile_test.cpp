// Documents: the layout a work is saved in, the eight headers it is read from, and the refusal
// of damaged documents with the work left as it was.
#include "common/files/binaryfields.h"
#include "common/program/dialogs.h"
#include "common/program/options.h"
#include "documents/documentblocks.h"
#include "documents/documentfile.h"
#include "documents/documentobject.h"
#include "documents/operatorfile.h"
#include "numerics/precision.h"
#include "values/evalstate.h"

#include <QtEndian>

#include <cstring>
#include <gtest/gtest.h>

using namespace jorvane;

namespace {

// A work without windows: the calculator state is one text, each window's share one text; a
// share must end with the mark 77 to be read. What is applied is recorded.
class FakeWorkspace : public IDocumentWorkspace {
public:
    QString Calculator = QStringLiteral("calc");
    std::array<QString, DocumentWindowCount> Shares{QStringLiteral("main"), QStringLiteral("clone"),
                                                    QStringLiteral("3d"), QStringLiteral("3dclone")};
    TWindowPresences Presence{{{true, true}, {}, {}, {}}};
    std::array<TFixedDomainItem, DocumentWindowCount> Items{{{true, 4}, {false, 0}, {}, {}}};
    bool Has3D = false; // the 3D windows can be made
    TDocumentTextOptions Text;
    TDocumentHintOptions Hint;
    QString VersionSeen;
    int Applied = 0; // sections applied, and Prepare/Finish calls
    bool Finished = false;
    bool LoadingWhileApplied = false;

    struct Pending : IPendingSection {
        std::function<void()> Do;
        void Apply() override { Do(); }
    };
    PendingSectionPtr pending(std::function<void()> f)
    {
        auto p = std::make_unique<Pending>();
        p->Do = [this, f] {
            LoadingWhileApplied = busyState().DocumentLoading;
            ++Applied;
            f();
        };
        return p;
    }

    void WriteCalculatorState(BinaryWriter &f) override { WriteZString(f, Calculator); }
    PendingSectionPtr ReadCalculatorState(BinaryReader &f, const QString &version) override
    {
        VersionSeen = version;
        QString text;
        ReadZString(f, text);
        return pending([this, text] { Calculator = text; });
    }
    TWindowPresence WindowPresence(TDocumentWindow w) const override { return Presence[int(w)]; }
    void WriteWindowShare(TDocumentWindow w, BinaryWriter &f, const QString &) override
    {
        WriteZString(f, Shares[int(w)]);
        WriteInt32(f, 77);
    }
    PendingSectionPtr ReadWindowShare(TDocumentWindow w, BinaryReader &f, const QString &,
                                      const QString &) override
    {
        if (int(w) >= 2 && !Has3D)
            return nullptr;
        QString text;
        int32_t mark = 0;
        ReadZString(f, text);
        ReadInt32(f, mark);
        if (mark != 77)
            throw BinaryFieldError(BinaryFieldError::Kind::BadValue);
        return pending([this, w, text] { Shares[int(w)] = text; });
    }
    TFixedDomainItem FixedDomainItem(TDocumentWindow w) const override { return Items[int(w)]; }
    void PrepareWindows(const TWindowPresences &p, bool) override
    {
        Presence = p;
        ++Applied;
    }
    void FinishWindows(const TWindowPresences &, const std::array<TFixedDomainItem, 4> &items,
                       bool) override
    {
        Items = items;
        Finished = true;
    }
    TDocumentTextOptions TextOptions() const override { return Text; }
    TDocumentHintOptions HintOptions() const override { return Hint; }
    void RestoreTextOptions(const TDocumentTextOptions &t) override { Text = t; }
    void RestoreHintOptions(const TDocumentHintOptions &h) override { Hint = h; }
    void OptionsRestored() override {}
};

QByteArray save(IDocumentWorkspace &w)
{
    QByteArray bytes;
    BinaryWriter f(&bytes);
    WriteDocument(f, QStringLiteral("w.jdf"), w);
    return bytes;
}

bool open(const QByteArray &bytes, IDocumentWorkspace &w)
{
    BinaryReader f(bytes);
    QString header;
    if (!ReadDocumentHeader(f, header))
        return false;
    return ReadDocument(f, QStringLiteral("w.jdf"), header, w);
}

int32_t int32At(const QByteArray &b, qsizetype at) { return qFromLittleEndian<int32_t>(b.constData() + at); }
double doubleAt(const QByteArray &b, qsizetype at)
{
    const uint64_t bits = qFromLittleEndian<uint64_t>(b.constData() + at);
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

class DocumentFileTest : public ::testing::Test {
protected:
    void SetUp() override { resetAll(); }
    void TearDown() override { resetAll(); }
    static void resetAll()
    {
        options().reset();
        evalState().reset();
        precisionParams().reset();
        documentObject().reset();
        busyState().reset();
        SetDocumentModifiedNotifier(nullptr);
        SetComputingParametersRestoredNotifier(nullptr);
    }
    // The design text and hint options of the Part's tables.
    static void designOptions(FakeWorkspace &w)
    {
        w.Text.POLNAME_ALL = QStringLiteral("Microsoft Sans Serif");
        w.Text.POLSIZE_ALL = 8;
        w.Text.POLSTYLE_ALL = 1;
        w.Text.COLTXT_RAPPEL = 10716247;
        w.Text.COLTXT_SUPERPO = 0x123456;
        w.Text.BCOLFUNCTION_SUPERPO = true;
        w.Text.POLSTYLE_SUPERPO = 4;
        w.Hint.BOPARGHINT = true;
        w.Hint.OPARGHINT_COLBKG = 255 | 251 << 8 | 240 << 16;
        w.Hint.OPARGHINT_SIZETXT = 8;
        w.Hint.OPARGHINT_POLNAME = QStringLiteral("Microsoft Sans Serif");
        w.Hint.OPHINT_COLBKG = 0xFF0000;
        w.Hint.OPHINT_COLTXT = 0xFFFFFF;
        w.Hint.OPHINT_POLNAME = QStringLiteral("Microsoft Sans Serif");
        w.Hint.BHINT = true;
        w.Hint.HINT_SIZETXT = 8;
    }
    // Where the blocks start after the header and the summary of a fresh work.
    static qsizetype blocksStart()
    {
        qsizetype n = qsizetype(std::strlen("documentJorvane2.1.1")) + 1;
        for (const QString *t : {&documentObject().Auteur, &documentObject().Commentaires,
                                 &documentObject().Texte3, &documentObject().Texte4,
                                 &documentObject().Titre})
            n += t->size() + 1;
        return n;
    }
};

TEST_F(DocumentFileTest, FreshWorkIsSavedWithTheFieldsAtTheirOffsets)
{
    documentObject().reset();
    documentObject().Auteur = QStringLiteral("pa");
    documentObject().Titre = QStringLiteral("titre");
    FakeWorkspace w;
    designOptions(w);
    const QByteArray b = save(w);
    ASSERT_TRUE(b.startsWith(QByteArrayLiteral("documentJorvane2.1.1\0pa\0\0\0\0titre\0")));
    const qsizetype conf = blocksStart();
    const qsizetype param = conf + 332, text = param + 200, hint = text + 164, after = hint + 248;

    struct Byte {
        qsizetype At;
        int Value;
    };
    const Byte bytes[] = {
        {conf + 0, 0},   {conf + 1, 1},   {conf + 3, 1},   {conf + 4, 1},   {conf + 5, 0},
        {conf + 6, 0},   {conf + 7, 0},   {conf + 8, 1},   {conf + 9, 1},   {conf + 10, 'g'},
        {conf + 15, 0},  {conf + 110, 'c'}, {conf + 210, 'e'}, {conf + 310, 'i'}, {conf + 311, 0},
        {conf + 312, 1}, {conf + 313, 1}, {conf + 328, 1}, {conf + 329, 0}, {conf + 330, 0},
        {conf + 331, 0}, {text + 0, 'M'}, {text + 105, 1}, {text + 106, 0}, {text + 160, 1},
        {text + 161, 4}, {hint + 0, 1},   {hint + 1, 0},   {hint + 116, 0}, {hint + 232, 1},
        {hint + 16, 'M'}, {hint + 132, 'M'}, {hint + 233, 0},
    };
    for (const Byte &c : bytes)
        EXPECT_EQ(uint8_t(b.at(c.At)), c.Value) << "at " << c.At - conf;
    EXPECT_EQ(b.mid(conf + 10, 6), QByteArray("graph\0", 6));
    struct Int {
        qsizetype At;
        int32_t Value;
    };
    const Int ints[] = {
        {conf + 316, 6},        {conf + 320, 4},          {conf + 324, 4},
        {param + 16, 0},        {param + 20, 9},          {text + 100, 8},
        {text + 148, 10716247}, {text + 156, 0x123456},   {hint + 4, 0xF0FBFF},
        {hint + 12, 8},         {hint + 120, 0xFF0000},   {hint + 124, 0xFFFFFF},
        {hint + 244, 8},
    };
    for (const Int &c : ints)
        EXPECT_EQ(int32At(b, c.At), c.Value) << "at " << c.At - conf;
    struct Real {
        qsizetype At;
        double Value;
    };
    const Real reals[] = {{param + 0, 0.1},    {param + 8, 1e-12},   {param + 24, 1e-9},
                          {param + 32, 1e-6},  {param + 128, 3e-7},  {param + 168, 0.0},
                          {param + 184, 1e-10}, {param + 192, 1e-6}};
    for (const Real &c : reals)
        EXPECT_EQ(doubleAt(b, c.At), c.Value) << "at " << c.At - param;
    // The main window shown alone, then the calculator state and the main window's share with
    // its fixed-domain item; nothing after it.
    EXPECT_EQ(b.mid(after), QByteArray("\x01\x00\x00\x00" "calc\0" "main\0" "\x4d\0\0\0" "\x01"
                                       "\x04\0\0\0",
                                       4 + 5 + 5 + 4 + 1 + 4));
}

TEST_F(DocumentFileTest, WorkComesBackWholeAndSavesToTheSameBytes)
{
    ConfOptions &o = options();
    o.BANIM = true;
    o.MessagesReshown = true;
    o.PRINT_QUALITY = 1;
    o.DRAGGINGMODE = 0;
    o.FGenText1 = QStringLiteral("copie");
    o.BCOMPRESSBITMAPS = false;
    o.NMAXRECENTDOCFILE = 9;
    o.NMAXRECENTPICFILE = 2;
    o.BUSETEMPDOCFILEOPENING = false;
    evalState().ComplexNumberString = QStringLiteral("j");
    evalState().ComplexNumberStringBeforeImaginary = true;
    evalState().BNumberModeReal = true;
    precisionParams().NCHEB_DERIV = 17;
    precisionParams().METHOD_DERIV = 1;
    precisionParams().PREC_BESSEL = 2.5e-11;
    TDocumentObject &s = documentObject();
    s.Auteur = QStringLiteral("auteur é");
    s.Commentaires = QStringLiteral("ligne 1\r\nligne 2");
    s.Texte3 = QStringLiteral("trois");
    s.Texte4 = QStringLiteral("quatre");
    s.Titre = QStringLiteral("titre");
    FakeWorkspace w;
    designOptions(w);
    w.Presence[1] = {true, false};
    w.Items[1] = {true, 0};
    const ConfOptions savedOptions = o;
    const PrecisionParams savedParams = precisionParams();
    const TDocumentObject savedSummary = s;
    const QByteArray bytes = save(w);

    resetAll();
    FakeWorkspace r;
    r.Shares = {};
    r.Calculator.clear();
    ASSERT_TRUE(open(bytes, r));
    EXPECT_FALSE(busyState().DocumentLoading);
    EXPECT_TRUE(r.Finished);
    EXPECT_EQ(r.Applied, 4); // windows prepared, calculator, main window, clone
    EXPECT_TRUE(r.LoadingWhileApplied);
    EXPECT_EQ(r.Calculator, QStringLiteral("calc"));
    EXPECT_EQ(r.Shares[0], QStringLiteral("main"));
    EXPECT_EQ(r.Shares[1], QStringLiteral("clone"));
    EXPECT_TRUE(r.Presence[1].Exists);
    EXPECT_EQ(r.Items, w.Items);
    EXPECT_EQ(r.Text, w.Text);
    EXPECT_EQ(r.Hint, w.Hint);
    const ConfOptions &a = options();
    EXPECT_TRUE(a.BANIM && a.MessagesReshown && !a.BCOMPRESSBITMAPS && !a.BUSETEMPDOCFILEOPENING);
    EXPECT_EQ(a.PRINT_QUALITY, 1);
    EXPECT_EQ(a.DRAGGINGMODE, 0);
    EXPECT_EQ(a.FGenText1, QStringLiteral("copie"));
    EXPECT_EQ(a.NMAXRECENTDOCFILE, 9);
    EXPECT_EQ(a.NMAXRECENTPICFILE, 2);
    EXPECT_EQ(evalState().ComplexNumberString, QStringLiteral("j"));
    EXPECT_TRUE(evalState().ComplexNumberStringBeforeImaginary);
    EXPECT_TRUE(evalState().BNumberModeReal);
    EXPECT_EQ(precisionParams().NCHEB_DERIV, 17);
    EXPECT_EQ(precisionParams().METHOD_DERIV, 1);
    EXPECT_EQ(precisionParams().PREC_BESSEL, 2.5e-11);
    for (auto field : {&TDocumentObject::Auteur, &TDocumentObject::Commentaires,
                       &TDocumentObject::Texte3, &TDocumentObject::Texte4, &TDocumentObject::Titre})
        EXPECT_EQ(documentObject().*field, savedSummary.*field);
    EXPECT_EQ(save(r), bytes);
    (void)savedOptions;
    (void)savedParams;
}

// A document in the form of each header: 1.x ones hold no 3D presence bytes; only the newest
// keeps the real mode stored at offset 329.
TEST_F(DocumentFileTest, EachHeaderIsReadInItsForm)
{
    evalState().BNumberModeReal = true;
    FakeWorkspace w;
    w.Presence[1] = {true, true};
    QByteArray base = save(w);
    const qsizetype conf = blocksStart();
    const qsizetype presence = conf + 332 + 200 + 164 + 248;
    ASSERT_EQ(base.mid(presence, 5), QByteArray("\x01\x01\x01\x00\x00", 5));
    const qsizetype headerSize = qsizetype(std::strlen("documentJorvane2.1.1")) + 1;
    for (const QString &tag : DocumentHeaders()) {
        SCOPED_TRACE(tag.toStdString());
        QByteArray doc = tag.toLatin1() + QByteArray(1, '\0') + base.mid(headerSize);
        const bool v1 = tag.startsWith(QLatin1String("documentJorvane1."));
        if (v1) // the two 3D presence bytes go
            doc.remove(presence - headerSize + tag.size() + 1 + 3, 2);
        evalState().BNumberModeReal = false;
        FakeWorkspace r;
        r.Shares = {};
        ASSERT_TRUE(open(doc, r));
        EXPECT_EQ(r.VersionSeen, tag);
        EXPECT_EQ(r.Shares[1], QStringLiteral("clone"));
        EXPECT_TRUE(r.Presence[1].Visible);
        EXPECT_EQ(evalState().BNumberModeReal, tag == QLatin1String("documentJorvane2.1.1"));
        EXPECT_EQ(IsDocumentV1(tag), v1);
    }
}

TEST_F(DocumentFileTest, OnlyTheEightHeadersAreDocuments)
{
    struct Case {
        const char *Text;
        bool Document, Operators;
    };
    const Case cases[] = {
        {"documentJorvane2.1.1", true, false}, {"documentJorvane2.0", true, false},
        {"documentJorvane1.0", true, false},   {"operatorsJorvane1.1.1", false, true},
        {"documentJorvane2.1.2", false, false}, {"DocumentJorvane2.1", false, false},
        {"documentJorvane2.1 ", false, false}, {"", false, false},
        {"operatorsJorvane2.0.2", false, true}, {"documentJorvane", false, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(IsDocumentHeader(QString::fromLatin1(c.Text)), c.Document) << c.Text;
        EXPECT_EQ(IsOperatorsHeader(QString::fromLatin1(c.Text)), c.Operators) << c.Text;
    }
    EXPECT_EQ(DocumentHeaders().size(), 8);
    // A header is looked for within its own length only.
    QString header;
    BinaryReader f(QByteArray(100000, 'a'));
    EXPECT_FALSE(ReadDocumentHeader(f, header));
    EXPECT_LE(f.pos(), 24);
}

// Every cut of a document, and a damaged last share, are refused with nothing changed.
TEST_F(DocumentFileTest, DamagedDocumentChangesNothing)
{
    FakeWorkspace w;
    designOptions(w);
    w.Presence[1] = {true, true};
    options().BANIM = true;
    evalState().ComplexNumberString = QStringLiteral("j");
    precisionParams().NCHEB_DERIV = 20;
    documentObject().Titre = QStringLiteral("autre");
    const QByteArray bytes = save(w);
    resetAll();
    documentObject().Titre = QStringLiteral("avant");
    int modified = 0;
    SetDocumentModifiedNotifier([&] { ++modified; });

    QByteArray damaged = bytes;
    damaged[damaged.size() - 9] = 'X'; // the clone's mark
    // Nothing follows the last share: bytes left over mean a section was read from the wrong
    // place, whatever the sections made of them.
    std::vector<QByteArray> docs{damaged, bytes + QByteArray(1, '\0'), bytes + bytes.right(64)};
    for (qsizetype n = 0; n < bytes.size(); ++n)
        docs.push_back(bytes.left(n));
    for (const QByteArray &doc : docs) {
        FakeWorkspace r;
        ASSERT_FALSE(open(doc, r)) << doc.size();
        EXPECT_EQ(r.Applied, 0);
        EXPECT_FALSE(r.Finished);
        EXPECT_EQ(r.Text, TDocumentTextOptions());
        EXPECT_FALSE(busyState().DocumentLoading);
        ASSERT_FALSE(options().BANIM) << doc.size();
        ASSERT_EQ(evalState().ComplexNumberString, QStringLiteral("i"));
        ASSERT_EQ(precisionParams().NCHEB_DERIV, 9);
        ASSERT_EQ(documentObject().Titre, QStringLiteral("avant"));
    }
    EXPECT_EQ(modified, 0);
}

TEST_F(DocumentFileTest, PresenceBytesAndThe3DWindows)
{
    FakeWorkspace w;
    const QByteArray base = save(w);
    const qsizetype presence = blocksStart() + 332 + 200 + 164 + 248;
    auto withPresence = [&](const QByteArray &bytes) {
        QByteArray doc = base;
        doc.replace(presence, 4, bytes);
        return doc;
    };
    // Presence and visible bytes are written 0 or 1: any other byte, in either, is refused and
    // nothing is applied. Made from a document whose second window is there and visible.
    FakeWorkspace shown;
    shown.Presence[1] = {true, true};
    const QByteArray sound = save(shown);
    ASSERT_EQ(sound.mid(presence, 5), QByteArray("\x01\x01\x01\x00\x00", 5));
    {
        FakeWorkspace r;
        ASSERT_TRUE(open(sound, r));
        EXPECT_TRUE(r.Presence[1].Visible);
    }
    const struct { int at; char byte; } damaged[] = {
        {0, 2}, {1, 2}, {1, char(0xFF)}, {2, 2}, {2, char(0x80)}, {3, 2}, {4, 1 | 0x10}};
    for (const auto &d : damaged) {
        QByteArray doc = sound;
        doc[presence + d.at] = d.byte;
        FakeWorkspace r;
        EXPECT_FALSE(open(doc, r)) << d.at << " " << int(d.byte);
        EXPECT_EQ(r.Applied, 0);
    }
    // A 3D window marked present fails while there is none; the 3D clone needs the 3D window.
    FakeWorkspace s;
    EXPECT_FALSE(open(withPresence(QByteArray("\x01\x00\x01\x01\x00", 5)), s));
    EXPECT_EQ(s.Applied, 0);
    FakeWorkspace t;
    t.Has3D = true;
    EXPECT_FALSE(open(withPresence(QByteArray("\x01\x00\x00\x01\x01", 5)), t));
    EXPECT_EQ(t.Applied, 0);
    // A 3D window that can be made is read after the 2D windows.
    FakeWorkspace u;
    u.Has3D = true;
    u.Presence[2] = {true, true};
    FakeWorkspace v;
    v.Has3D = true;
    v.Shares = {};
    ASSERT_TRUE(open(save(u), v));
    EXPECT_EQ(v.Shares[2], QStringLiteral("3d"));
    EXPECT_TRUE(v.Presence[2].Visible);
}

// The fields whose stored value is not taken as it comes.
TEST_F(DocumentFileTest, ConfigurationFieldsReadBack)
{
    FakeWorkspace w;
    const QByteArray base = save(w);
    const qsizetype conf = blocksStart();
    struct Case {
        int Offset;
        QByteArray Bytes;
        std::function<bool()> Holds;
        const char *What;
    };
    const Case cases[] = {
        {3, "\x00", [] { return options().BSAVETOOLBARCONF; }, "toolbar saving is not restored"},
        {5, "\x01", [] { return !options().BSAVEGRAPHPARAM; }, "graph saving is not restored"},
        {0, "\x02", [] { return !options().BANIM; }, "only 1 is true"},
        {310, "k", [] { return evalState().ComplexNumberString == QStringLiteral("i"); }, "unit k"},
        {310, QByteArray(1, '\0'), [] { return evalState().ComplexNumberString == QStringLiteral("i"); }, "no unit"},
        {310, "j", [] { return evalState().ComplexNumberString == QStringLiteral("j"); }, "unit j"},
        {316, QByteArray("\x00\x01\x00\x00", 4), [] { return options().NMAXRECENTDOCFILE == 6; }, "256 names"},
        {7, "\x05", [] { return options().PRINT_QUALITY == 0; }, "print quality 5"},
        {10, QByteArray("a1\0", 3), [] { return options().FGenText0 == QStringLiteral("graph"); }, "prefix a1"},
        {10, QByteArray("ab\0", 3), [] { return options().FGenText0 == QStringLiteral("ab"); }, "prefix ab"},
    };
    for (const Case &c : cases) {
        resetAll();
        QByteArray doc = base;
        doc.replace(conf + c.Offset, c.Bytes.size(), c.Bytes);
        FakeWorkspace r;
        ASSERT_TRUE(open(doc, r)) << c.What;
        EXPECT_TRUE(c.Holds()) << c.What;
    }
    // A derivation degree without a node table keeps the current one; 2 to 30 are taken.
    const qsizetype param = conf + 332;
    for (const auto &[degree, expected] : {std::pair{100, 9}, {31, 9}, {1, 9}, {-3, 9}, {2, 2},
                                           {3, 3}, {30, 30}}) {
        resetAll();
        QByteArray doc = base;
        char bytes[4];
        qToLittleEndian<int32_t>(degree, bytes);
        doc.replace(param + 20, 4, QByteArray(bytes, 4));
        doc.replace(param + 8, 8, QByteArray("\0\0\0\0\0\0\xf8\x7f", 8)); // NaN
        doc.replace(param + 0, 8, QByteArray("\0\0\0\0\0\0\xf0\x3f", 8)); // 1.0
        int shown = 0;
        SetComputingParametersRestoredNotifier([&] {
            ++shown;
            EXPECT_EQ(precisionParams().STEP_DERIV, 1.0) << "called once the block is read";
        });
        FakeWorkspace r;
        ASSERT_TRUE(open(doc, r));
        SetComputingParametersRestoredNotifier(nullptr);
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(precisionParams().NCHEB_DERIV, expected) << degree;
        EXPECT_EQ(precisionParams().PREC_DERIV, 1e-12);
        EXPECT_EQ(precisionParams().STEP_DERIV, 1.0);
    }
}

TEST_F(DocumentFileTest, LongAndCutTexts)
{
    FakeWorkspace w;
    w.Text.POLNAME_ALL = QString(120, QLatin1Char('p'));
    w.Hint.OPARGHINT_POLNAME = QString(99, QLatin1Char('q'));
    evalState().ComplexNumberString = QStringLiteral("jx");
    documentObject().Commentaires = QStringLiteral("avant") + QChar(0) + QStringLiteral("après");
    const QByteArray bytes = save(w);
    resetAll();
    FakeWorkspace r;
    ASSERT_TRUE(open(bytes, r));
    EXPECT_EQ(r.Text.POLNAME_ALL, QString(99, QLatin1Char('p')));
    EXPECT_EQ(r.Hint.OPARGHINT_POLNAME, QString(99, QLatin1Char('q')));
    EXPECT_EQ(evalState().ComplexNumberString, QStringLiteral("j"));
    EXPECT_EQ(documentObject().Commentaires, QStringLiteral("avant"));
}

TEST_F(DocumentFileTest, SummarySettersMarkOnlyChanges)
{
    int modified = 0;
    SetDocumentModifiedNotifier([&] { ++modified; });
    TDocumentObject &s = documentObject();
    using Setter = void (TDocumentObject::*)(const QString &);
    const std::pair<Setter, QString TDocumentObject::*> setters[] = {
        {&TDocumentObject::SetAuteur, &TDocumentObject::Auteur},
        {&TDocumentObject::SetCommentaires, &TDocumentObject::Commentaires},
        {&TDocumentObject::SetTexte3, &TDocumentObject::Texte3},
        {&TDocumentObject::SetTexte4, &TDocumentObject::Texte4},
        {&TDocumentObject::SetTitre, &TDocumentObject::Titre},
    };
    for (const auto &[set, field] : setters) {
        modified = 0;
        (s.*set)(QStringLiteral("Texte"));
        EXPECT_EQ(s.*field, QStringLiteral("Texte"));
        (s.*set)(QStringLiteral("Texte"));
        EXPECT_EQ(modified, 1);
        (s.*set)(QStringLiteral("texte")); // case counts
        EXPECT_EQ(modified, 2);
        busyState().DocumentLoading = true;
        (s.*set)(QStringLiteral("lu"));
        busyState().DocumentLoading = false;
        EXPECT_EQ(s.*field, QStringLiteral("lu"));
        EXPECT_EQ(modified, 2);
    }
    EXPECT_EQ(TDocumentObject().Auteur, CurrentUserName());
}

} // namespace
