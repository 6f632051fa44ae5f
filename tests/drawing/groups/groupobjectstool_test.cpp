// The objects tool with a group: resaved byte for byte and drawn with its members.
#include "drawing/bitmap/bitmapobject.h"
#include "drawing/groups/groupobject.h"
#include "drawing/records/objectblock.h"

#include "fakedrawinghost.h"
#include "guiapp.h"

#include "common/files/binaryfields.h"
#include "common/program/options.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>

using namespace jorvane;

namespace {

// A red and a blue rectangle (world = pixels on 0..100, y upwards) grouped, and a green one
// beside the group.
QByteArray groupBlock()
{
    TFakeDrawingHost host;
    // y grows upwards, so T is greater than B. The colours are 0xBBGGRR: 0x0000FF is the red one.
    const struct {
        double L, T, R, B;
        TColor Colour;
        bool Grouped;
    } shapes[] = {{10, 90, 40, 60, 0x0000FF, true},
                  {50, 40, 90, 10, 0xFF0000, true},
                  {60, 90, 90, 60, 0x00FF00, false}};
    for (const auto &s : shapes) {
        auto o = std::make_unique<TBitMapObject>(&host, &host.Bitmap, botRectangle);
        // The window is set before the frame. With 101 pixels for 0..100, one world unit is one
        // pixel, which the pixel checks of the test rely on.
        o->SetWorldWindow(0, 100, 0, 100);
        o->SetWorldRect(s.L, s.T, s.R, s.B);
        o->BBorder = false;
        o->BBkgColor = true;
        o->BkgStyle = bksColor;
        o->BkgBrushStyle = mbsSolid;
        o->BkgBrushStyleColor = s.Colour;
        o->CopyMode = cmmSrcCopy;
        o->FTranslucide = false;
        // The selection decides the membership: GroupSelection takes the selected shapes, and the
        // green one, left unselected, stays beside the group.
        o->IsSelect = s.Grouped;
        host.Tables.BitMapObjects.push_back(std::move(o));
    }
    host.Tables.RebuildTabBaseGraphObject();
    auto g = std::make_unique<TGroupObject>(&host, &host.Bitmap);
    g->SetWorldWindow(0, 100, 0, 100);
    // Taken before the move, which empties g. The object itself stays where it is, owned by
    // GroupObjects, so the pointer remains good for the call below.
    TGroupObject *group = g.get();
    host.Tables.GroupObjects.push_back(std::move(g));
    // Rebuilt a second time because the list of groups has changed since; GroupSelection then runs
    // on a table that was made with the group in place.
    host.Tables.RebuildTabBaseGraphObject();
    group->GroupSelection();
    QByteArray bytes;
    BinaryWriter w(&bytes);
    WriteObjectBlock(w, QString(), host.Tables);
    return bytes;
}

} // namespace

TEST(ObjectsToolGroups, AGroupIsResavedByteForByteAndDrawn)
{
    guiTestApplication();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Both options must be set before the block is built, and are reset straight after so that
    // they do not reach other tests. The tool runs in a process of its own and does not share this
    // object.
    options().BCOMPRESSBITMAPS = false;
    options().AntiAliasingOn = false;
    const QByteArray block = groupBlock();
    options().reset();
    // Without a group in the block the byte comparison below could still succeed and prove nothing
    // about groups.
    ASSERT_TRUE(block.contains("gotGroupObject"));
    const QString in = dir.filePath(QStringLiteral("group.obj"));
    {
        // The inner scope closes the file, and so flushes it, before the tool opens the same path.
        QFile f(in);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(block), block.size());
    }
    const QStringList window = {QStringLiteral("--size"), QStringLiteral("101"),
                                QStringLiteral("101"), QStringLiteral("--world"),
                                QStringLiteral("0"), QStringLiteral("100"), QStringLiteral("0"),
                                QStringLiteral("100")};
    const QString resaved = dir.filePath(QStringLiteral("again.obj"));
    const QString png = dir.filePath(QStringLiteral("group.png"));
    // Both commands get the same input and window; only the command word and the output path
    // differ.
    for (const auto &[command, out] : {std::pair{QStringLiteral("resave"), resaved},
                                       std::pair{QStringLiteral("render"), png}}) {
        QProcess tool;
        tool.start(QStringLiteral(JORVANE_OBJECTS_TOOL), QStringList{command, in, out} + window);
        // False also when the tool could not be started, so the exit code is read only after a
        // real run.
        ASSERT_TRUE(tool.waitForFinished(20000));
        EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    }
    QFile again(resaved);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), block);
    const QImage picture(png);
    ASSERT_EQ(picture.size(), QSize(101, 101));
    // Pixel (x, 100 - y): the group's two members, the shape beside it, white elsewhere.
    EXPECT_EQ(QColor(picture.pixel(25, 25)), QColor(Qt::red));
    // Pixel (70, 75) is world (70, 25), inside the blue frame 50..90 by 10..40.
    EXPECT_EQ(QColor(picture.pixel(70, 75)), QColor(Qt::blue));
    // World (75, 75), in the green frame: a shape outside the group must be drawn too.
    EXPECT_EQ(QColor(picture.pixel(75, 25)), QColor(Qt::green));
    // World (25, 25) lies in none of the three frames, though it is inside the rectangle that
    // encloses the group's members.
    EXPECT_EQ(QColor(picture.pixel(25, 75)), QColor(Qt::white));
}
