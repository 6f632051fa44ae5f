// A work of the program, saved by it and then damaged as copies of files get damaged (a few
// bytes put in again, a part copied elsewhere, a count lowered, a count or a stored call made
// up), is refused when opened: the reader's one message, and the work as it was, saved to the
// same bytes.
#include "../graph3d/driver3dfixture.h"
#include "../graph3d/gldocument3dfixture.h"

#include "graph2d/window/tfgraphiques.h"
#include "language/entry/memorise.h"
#include "language/optable/operatorstore.h"

#include <QtEndian>

namespace jorvane {
namespace {

template <class Window>
void typeLine(Window *w, const QString &text)
{
    w->RichEditFonction->setFocus();
    w->RichEditFonction->Clear();
    QTest::keyClicks(w->RichEditFonction, text);
    QTest::keyClick(w->RichEditFonction, Qt::Key_Return);
}

// A definition typed into the 3D window's entry and memorised, as the user accepts the offer.
void memorise(Window3D &w, const QString &line)
{
    w.type(line);
    if (pendingDefinition(4).PendingDefinition)
        MemoriseCandidate(4);
    ASSERT_GE(FindStoredDefinition(line.section(QLatin1Char('='), 0, 0)), 0) << line.toStdString();
}

qint32 int32At(const QByteArray &b, qsizetype at)
{
    return qFromLittleEndian<qint32>(b.constData() + at);
}

void putInt32(QByteArray &b, qsizetype at, qint32 v)
{
    qToLittleEndian<qint32>(v, b.data() + at);
}

// The documents' fixture, the operators the test stores removed again.
class GLDamagedDocumentTest : public GLDocument3DTest {
protected:
    void SetUp() override
    {
        GLDocument3DTest::SetUp();
        if (IsSkipped())
            return;
        ClearPendingDefinitions();
        ViderToutesLesFonctions(true);
    }
    void TearDown() override
    {
        ViderToutesLesFonctions(true);
        ClearPendingDefinitions();
        GLDocument3DTest::TearDown();
    }
};

TEST_F(GLDamagedDocumentTest, AWorkDamagedAsCopiesOfFilesGetDamagedIsRefusedAndStaysAsItWas)
{
    Window3D w;
    w.size(161, 121);
    memorise(w, QStringLiteral("h2(x;y)=x*y+1"));
    memorise(w, QStringLiteral("h5(x;y;z)=x-y+z"));
    memorise(w, QStringLiteral("h7(x)=x^2"));
    memorise(w, QStringLiteral("cq=3"));
    const QString surface = QStringLiteral("h2(x;y)+h5(x;y;2)*cq-h7(x)");
    w.type(surface);
    ASSERT_EQ(w->NbFComposite(), 1);
    w.rectangle(-0.5, 0.5, 0.5, -0.5, clRed, 1);
    std::unique_ptr<TFGraphiques> plot2d(CreateFGraphiques());
    ASSERT_NE(plot2d, nullptr);
    plot2d->cmdModeSuperpo_OnClick();
    typeLine(plot2d.get(), QStringLiteral("sin(x)"));
    typeLine(plot2d.get(), QStringLiteral("h7(x)"));
    ASSERT_EQ(plot2d->FunctionList().FunctionCount(), 2);
    const QString good = path(QStringLiteral("tout.jdf"));
    ASSERT_TRUE(save(good));
    const QByteArray whole = bytesOf(good);

    // The work in the program when the damaged copies are opened: another surface.
    w.type(QStringLiteral("x+y"));
    const int surfaces = w->NbFComposite();
    const QString before = path(QStringLiteral("avant.jdf")), after = path(QStringLiteral("apres.jdf"));
    ASSERT_TRUE(save(before));

    // The 2D share's stored samples: after the texts of the two functions' caches come the
    // caches of pixel indices, each a count and its values (the first at least 40 of them).
    const qsizetype texts = whole.lastIndexOf(QByteArray("sin(x)\0h7(x)\0", 13));
    ASSERT_GT(texts, 0);
    const qsizetype samples = texts + 13;
    ASSERT_EQ(int32At(whole, samples), 2);
    const qint32 firstCount = int32At(whole, samples + 4);
    ASSERT_GE(firstCount, 40);
    const qsizetype values = samples + 8;
    // The 3D surface's attributes: its entry text (the last time it is written), then the 2D
    // style's rest and the 3D record, whose x step count sits 104 bytes in.
    const QByteArray entry = surface.toLatin1() + '\0';
    const qsizetype attributes = whole.lastIndexOf(entry) + entry.size();
    ASSERT_GT(attributes, entry.size());
    ASSERT_EQ(int32At(whole, attributes + 104), w->Functions.Functions[0]->NXStep);
    // A call's token record ends 28 bytes before its name and text: the counts at 8 and 10. The
    // 2D function's call comes before its caches, the surface's in the 3D share, after them.
    const qsizetype surfaceCall = whole.lastIndexOf(QByteArray("h2\0h2\0", 6)) - 28;
    const qsizetype plotCall = whole.indexOf(QByteArray("h7\0h7\0", 6)) - 28;
    ASSERT_GT(plotCall, 0);
    ASSERT_LT(plotCall, texts);
    ASSERT_GT(surfaceCall, values);
    ASSERT_LT(surfaceCall, attributes);

    const struct Damage {
        const char *what;
        QByteArray bytes;
    } damages[] = {
        {"4 bytes of the samples again after themselves", QByteArray(whole).insert(values + 44, whole.mid(values + 40, 4))},
        {"64 bytes of the samples again further on", QByteArray(whole).insert(values + 100, whole.mid(values, 64))},
        {"a sample count lowered by one", [&] {
             QByteArray b = whole;
             putInt32(b, samples + 4, firstCount - 1);
             return b;
         }()},
        {"a surface's step count of 16,711,935", [&] {
             QByteArray b = whole;
             putInt32(b, attributes + 104, 16711935);
             return b;
         }()},
        {"the surface's call of h2 with no argument", [&] {
             QByteArray b = whole;
             b[surfaceCall + 8] = 0;
             b[surfaceCall + 10] = 0;
             return b;
         }()},
        {"the surface's call of h2 with one argument", [&] {
             QByteArray b = whole;
             b[surfaceCall + 8] = 1;
             b[surfaceCall + 10] = 1;
             return b;
         }()},
        {"the 2D function's call of h7 with no argument", [&] {
             QByteArray b = whole;
             b[plotCall + 8] = 0;
             b[plotCall + 10] = 0;
             return b;
         }()},
        {"a byte after the last share", whole + QByteArray(1, '\0')},
    };
    const QString bad = path(QStringLiteral("abime.jdf"));
    for (const Damage &d : damages) {
        {
            QFile f(bad);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(d.bytes);
        }
        dialogs.MessageCount = 0;
        EXPECT_FALSE(OpenDocument(bad)) << d.what;
        EXPECT_EQ(dialogs.MessageCount, 1) << d.what << ": " << dialogs.LastText.toStdString();
        EXPECT_TRUE(dialogs.LastText.contains(QStringLiteral("abime.jdf"))) << d.what;
        ASSERT_TRUE(save(after));
        EXPECT_EQ(bytesOf(after), bytesOf(before)) << d.what;
        EXPECT_EQ(w->NbFComposite(), surfaces) << d.what;
    }

    // The program's own copy opens: its surface, its objects, its two curves.
    ASSERT_TRUE(OpenDocument(good));
    EXPECT_EQ(w->NbFComposite(), 1);
    EXPECT_EQ(w->Objects.Tables.BitMapObjects.size(), 1u);
    EXPECT_EQ(plot2d->FunctionList().FunctionCount(), 2);

    // The driver reads the document as the program does: it refuses the damaged copies too.
    for (const Damage *d : {&damages[0], &damages[3], &damages[4]}) {
        QFile f(bad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(d->bytes);
        f.close();
        const Driver3DRun r = RunDriver3D({QStringLiteral("--open"), bad}, "");
        EXPECT_EQ(r.ExitCode, 1) << d->what;
        EXPECT_TRUE(r.Errors.contains("Impossible d'ouvrir le fichier")) << d->what << ": " << r.Errors.toStdString();
    }
}

} // namespace
} // namespace jorvane
