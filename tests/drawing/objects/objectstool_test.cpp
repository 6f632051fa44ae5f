// The objects tool's resave and render commands, one case a row: the arguments (IN and OUT
// stand for files the test makes), the exit code, a piece of the message on stderr, and what
// the output must hold.
#include "drawing/bitmap/bitmapobject.h"
#include "drawing/records/objectblock.h"

#include "fakedrawinghost.h"

#include "common/files/binaryfields.h"
#include "common/program/options.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>

using namespace jorvane;

namespace {

// A file that cannot be opened gives an empty array, which no comparison with a real block will
// accept.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// True only if all the bytes were taken. The file closes on return, so the tool started later
// finds it complete.
bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Two filled rectangles that overlap on 40..60 x 40..60 (world = pixels, y upwards): the blue
// one comes first in the list but lies higher in depth, so it is drawn last.
QByteArray twoRectangles()
{
    TFakeDrawingHost host;
    // T is above B because y grows upwards, and the colours are 0xBBGGRR. Order in the list and
    // depth disagree on purpose of the check: blue is first but has depth 2.
    const struct {
        double L, T, R, B;
        TColor Colour;
        int Depth;
    } shapes[] = {{40, 60, 80, 20, 0xFF0000, 2}, {20, 80, 60, 40, 0x0000FF, 1}};
    for (const auto &s : shapes) {
        auto o = std::make_unique<TBitMapObject>(&host, &host.Bitmap, botRectangle);
        o->SetWorldWindow(0, 100, 0, 100);
        o->SetWorldRect(s.L, s.T, s.R, s.B);
        o->BBorder = false;
        o->BBkgColor = true;
        o->BkgStyle = bksColor;
        o->BkgBrushStyle = mbsSolid;
        o->BkgBrushStyleColor = s.Colour;
        o->CopyMode = cmmSrcCopy;
        o->FTranslucide = false;
        // The depth is part of what is written, so the tool can draw in the right order from the
        // file alone.
        o->IZProf = s.Depth;
        host.Tables.BitMapObjects.push_back(std::move(o));
    }
    host.Tables.RebuildTabBaseGraphObject();
    QByteArray bytes;
    BinaryWriter w(&bytes);
    WriteObjectBlock(w, QString(), host.Tables);
    return bytes;
}

} // namespace

TEST(ObjectsTool, ResaveAndRenderCases)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Compression is off only while the block is built and is switched on again before any case
    // runs.
    options().BCOMPRESSBITMAPS = false;
    const QByteArray good = twoRectangles();
    options().BCOMPRESSBITMAPS = true;
    QByteArray damaged = good;
    // The name of the object's type starts at byte 4, so this spoils its third letter and leaves
    // the length of the file unchanged.
    damaged[4 + 2] = 'X'; // "goXBitMapObject"
    // A complete block with one byte too many: the reader must also insist that the data ends with
    // the block.
    QByteArray trailing = good + QByteArray("x");
    const QString goodPath = dir.filePath(QStringLiteral("good.obj"));
    const QString damagedPath = dir.filePath(QStringLiteral("damaged.obj"));
    const QString trailingPath = dir.filePath(QStringLiteral("trailing.obj"));
    ASSERT_TRUE(writeAll(goodPath, good));
    ASSERT_TRUE(writeAll(damagedPath, damaged));
    ASSERT_TRUE(writeAll(trailingPath, trailing));

    // What to check in the output file: nothing, the same bytes as the input, or the drawn
    // picture.
    enum Check { None, SameBytes, Picture };
    struct Case {
        QString Args; // IN is the first word after the command, OUT the second
        int Exit;
        const char *Message;
        Check What;
    };
    const QString window = QStringLiteral(" --size 101 101 --world 0 100 0 100");
    // The failing rows each break one thing: the content of the input, its existence, a directory
    // in its place, the size, an empty world range, a number, an option, a missing output name, or
    // an output folder that does not exist.
    const Case cases[] = {
        {"resave " + goodPath + " OUT" + window, 0, "", SameBytes},
        {"render " + goodPath + " OUT" + window, 0, "", Picture},
        {"resave " + damagedPath + " OUT", 1, "endommagés", None},
        {"resave " + trailingPath + " OUT", 1, "endommagés", None},
        {"render " + dir.filePath(QStringLiteral("absent.obj")) + " OUT", 1, "ne peut être lu",
         None},
        {"render " + dir.path() + " OUT", 1, "ne peut être lu", None},
        {"render " + goodPath + " OUT --size 0 10", 1, "Taille incorrecte", None},
        {"render " + goodPath + " OUT --world 1 1 0 1", 1, "Fenêtre du graphique", None},
        {"render " + goodPath + " OUT --world 0 1 0 z", 1, "n'est pas un nombre", None},
        {"resave " + goodPath + " OUT --zoom 2", 1, "Option inconnue", None},
        {"resave " + goodPath, 1, "Utilisation", None},
        {"resave " + goodPath + " " + dir.filePath(QStringLiteral("absent/out.obj")), 1,
         "ne peut être ouvert", None},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Args.toStdString());
        // A new name for each case, so the test for a missing output cannot meet a file left by an
        // earlier row. It has no extension; QImage recognises the format from the content.
        const QString out = dir.filePath(QStringLiteral("out%1").arg(++n));
        // The arguments are cut at spaces, so the path of the temporary folder must not contain
        // any.
        QStringList args = c.Args.split(u' ', Qt::SkipEmptyParts);
        // OUT is the third word, after the command and the input. The size check covers the row
        // without an output, and a row that gives a real path there keeps it.
        if (args.size() > 2 && args[2] == u"OUT")
            args[2] = out;
        QProcess tool;
        tool.start(QStringLiteral(JORVANE_OBJECTS_TOOL), args);
        ASSERT_TRUE(tool.waitForFinished(20000));
        EXPECT_EQ(tool.exitCode(), c.Exit);
        const QString err = QString::fromUtf8(tool.readAllStandardError());
        EXPECT_TRUE(err.contains(QString::fromUtf8(c.Message))) << err.toStdString();
        // A refused command must not leave even an empty or half-written file behind.
        if (c.Exit != 0) {
            EXPECT_FALSE(QFile::exists(out));
        }
        if (c.What == SameBytes) {
            EXPECT_EQ(readAll(out), good);
        }
        if (c.What == Picture) {
            const QImage png(out);
            ASSERT_EQ(png.size(), QSize(101, 101));
            // Pixel (x, 100 - y): red alone, blue alone, the overlap blue (drawn last), white.
            EXPECT_EQ(QColor(png.pixel(70, 70)), QColor(Qt::blue));
            // Pixel (30, 30) is world (30, 70), covered by red alone.
            EXPECT_EQ(QColor(png.pixel(30, 30)), QColor(Qt::red));
            // World (50, 50), in the overlap: red here would mean that the list order had won over
            // the depth.
            EXPECT_EQ(QColor(png.pixel(50, 50)), QColor(Qt::blue));
            EXPECT_EQ(QColor(png.pixel(90, 10)), QColor(Qt::white));
        }
    }
}

TEST(ObjectsTool, OneFrenchUsageForTheThreeCommandsAndFrenchOutlineErrors)
{
    // The exit codes differ by command: 2 for a missing or unknown command and for errors of
    // outline, 1 for resave. No row needs a file, as the arguments alone make it fail.
    const struct {
        QStringList Args;
        int Exit;
        // All pieces of a row must occur, in any order. The names of the commands among them show
        // that the usage lists the others too, not just the one that was called.
        std::vector<const char *> Pieces; // in the message on stderr
    } cases[] = {
        {{}, 2, {"Utilisation", "outline", "resave", "render"}},
        {{QStringLiteral("draw")}, 2, {"Utilisation", "outline", "resave", "render"}},
        {{QStringLiteral("outline"), QStringLiteral("botCircle")}, 2, {"Utilisation", "resave"}},
        {{QStringLiteral("resave"), QStringLiteral("in")}, 1, {"Utilisation", "outline", "render"}},
        {QStringLiteral("outline botNothing 0 0 10 10 0 5 5").split(u' '), 2, {"forme inconnue", "botNothing"}},
        {QStringLiteral("outline botCircle 0 0 ten 10 0 5 5").split(u' '), 2, {"ten n'est pas un nombre"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Args.join(u' ').toStdString());
        QProcess tool;
        tool.start(QStringLiteral(JORVANE_OBJECTS_TOOL), c.Args);
        ASSERT_TRUE(tool.waitForFinished(20000));
        EXPECT_EQ(tool.exitCode(), c.Exit);
        const QString err = QString::fromUtf8(tool.readAllStandardError());
        for (const char *piece : c.Pieces)
            EXPECT_TRUE(err.contains(QString::fromUtf8(piece))) << err.toStdString();
        // These catch a message left in English even when the French pieces above are present as
        // well.
        EXPECT_FALSE(err.contains(QStringLiteral("usage:"))) << "English left";
        EXPECT_FALSE(err.contains(QStringLiteral("unknown"))) << "English left";
        EXPECT_FALSE(err.contains(QStringLiteral("not a number"))) << "English left";
    }
}
