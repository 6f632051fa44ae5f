// Saves that must never put a cut file in place of a good one, and readers that must never
// wait on a pipe or read a device without end.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "../../support/childprocess.h"
#include "common/files/fileaccess.h"
#include "common/files/pictures.h"

using namespace jorvane;
using namespace jorvane::testing;

namespace {

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray counting(qsizetype n)
{
    QByteArray b(n, '\0');
    for (qsizetype i = 0; i < n; ++i)
        b[i] = char(i * 7 + 3);
    return b;
}

QImage squares(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, (x / 3 + y / 3) % 2 ? qRgb(200, 40, 10) : qRgb(10, 90, 220));
    return image;
}

// Files only the folder holds, apart from the ones named.
QStringList filesIn(const QTemporaryDir &dir)
{
    return QDir(dir.path()).entryList(QDir::Files | QDir::System | QDir::Hidden);
}

// The size limits the saves are tried under: nothing at all, and part of the new content
// (the disk fills up in the middle of the file).
constexpr long long Limits[] = {0, 1000};

// Every path a reader must refuse: a named pipe nobody writes to, a link to a device that
// never ends, a folder, devices themselves (without a suffix), nothing at all.
QStringList refused(const QTemporaryDir &dir, const QString &suffix)
{
    QStringList paths = MakeFilesToRefuse(dir.path(), suffix);
    if (suffix.isEmpty())
        paths << QStringLiteral("/dev/zero") << QStringLiteral("/dev/urandom");
    return paths << dir.filePath(QStringLiteral("absent") + suffix);
}

} // namespace

TEST(SaveHelper, WritesTheWholeFileAndReplacesTheOldOne)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.bin"));
    ASSERT_TRUE(SaveBytesToFile(path, counting(5000)));
    EXPECT_EQ(bytesOf(path), counting(5000));
    ASSERT_TRUE(SaveFile(path, [](QIODevice &d) { return d.write("abc", 3) == 3; }));
    EXPECT_EQ(bytesOf(path), QByteArray("abc"));
    // A producer that fails writes nothing.
    EXPECT_FALSE(SaveFile(path, [](QIODevice &d) { d.write("xyz", 3); return false; }));
    EXPECT_EQ(bytesOf(path), QByteArray("abc"));
    EXPECT_EQ(filesIn(dir), QStringList{QStringLiteral("a.bin")});

    QString error;
    const QString nowhere = dir.filePath(QStringLiteral("no/such/folder/b.bin"));
    EXPECT_FALSE(SaveBytesToFile(nowhere, "x", &error));
    EXPECT_EQ(error, QStringLiteral("Le fichier ") + nowhere
                         + QStringLiteral("\rne peut être ouvert pour l'écriture.\rLe fichier est "
                                          "peut-être protégé en écriture ou le disque est plein."));
}

TEST(SaveHelper, AFileMarkedReadOnlyKeepsItsBytes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.txt"));
    ASSERT_TRUE(SaveBytesToFile(path, "old"));
    // Read-only for everyone, the superuser included.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    QString error;
    EXPECT_FALSE(SaveBytesToFile(path, "new", &error));
    EXPECT_TRUE(error.contains(QStringLiteral("protégé en écriture")));
    EXPECT_EQ(bytesOf(path), QByteArray("old"));
    EXPECT_EQ(filesIn(dir), QStringList{QStringLiteral("a.txt")});
    // Writable again, it is replaced.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_TRUE(SaveBytesToFile(path, "new"));
    EXPECT_EQ(bytesOf(path), QByteArray("new"));
}

TEST(SaveHelper, AFullDiskKeepsTheOldFileAndReportsTheFailure)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.bin"));
    const QByteArray old = counting(2020);
    ASSERT_TRUE(SaveBytesToFile(path, old));
    // Small contents stay in a buffer until the very end: the last block must fail too.
    for (const qsizetype size : {qsizetype(1500), qsizetype(3000), qsizetype(70000)})
        for (const long long limit : Limits) {
            EXPECT_EQ(RunInChild([&] { return SaveBytesToFile(path, counting(size)); }, limit), 0)
                << size << " " << limit;
            EXPECT_EQ(bytesOf(path), old) << size << " " << limit;
        }
    // A new file that cannot be written is not left behind either.
    const QString fresh = dir.filePath(QStringLiteral("new.bin"));
    EXPECT_EQ(RunInChild([&] { return SaveBytesToFile(fresh, counting(3000)); }, 1000), 0);
    EXPECT_EQ(filesIn(dir), QStringList{QStringLiteral("a.bin")});
    // Within the limit the save goes through.
    EXPECT_EQ(RunInChild([&] { return SaveBytesToFile(path, counting(900)); }, 1000), 1);
    EXPECT_EQ(bytesOf(path), counting(900));
}

TEST(SaveHelper, PicturesOnAFullDiskKeepTheOldFile)
{
    QTemporaryDir dir;
    for (const char *name : {"p.bmp", "p.png", "p.gif", "p.jpg", "p.ico"}) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        ASSERT_TRUE(SavePictureFile(squares(12, 9), path)) << name;
        const QByteArray old = bytesOf(path);
        ASSERT_FALSE(old.isEmpty()) << name;
        for (const long long limit : {0LL, qMax(1LL, old.size() / 2LL)}) {
            EXPECT_EQ(RunInChild([&] { return SavePictureFile(squares(30, 40), path); }, limit), 0)
                << name << " " << limit;
            EXPECT_EQ(bytesOf(path), old) << name << " " << limit;
        }
    }
}

// A long save (a recording): pieces appended, earlier bytes written over, a cut tail taken
// away; the target changes only at the commit.
TEST(SaveHelper, ALongSaveReplacesTheTargetOnlyWhenCommitted)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("film.avi"));
    ASSERT_TRUE(SaveBytesToFile(path, "old"));
    {
        TLongSave save(path);
        ASSERT_TRUE(save.Open());
        ASSERT_TRUE(save.Append(counting(3000)));
        ASSERT_TRUE(save.Append("tail", 4));
        ASSERT_TRUE(save.WriteAt(10, "HEAD"));
        EXPECT_FALSE(save.WriteAt(3002, "beyond")); // only over bytes already written
        ASSERT_TRUE(save.Truncate(3002));
        EXPECT_EQ(save.Size(), 3002);
        EXPECT_EQ(bytesOf(path), QByteArray("old"));
        ASSERT_TRUE(save.Commit());
        EXPECT_FALSE(save.IsOpen());
    }
    QByteArray want = counting(3000) + "ta";
    want.replace(10, 4, "HEAD");
    EXPECT_EQ(bytesOf(path), want);
    // Cancelled, or dropped without a commit: the target as it was, no temporary file left.
    for (const bool cancel : {true, false}) {
        TLongSave save(path);
        ASSERT_TRUE(save.Open());
        ASSERT_TRUE(save.Append(counting(100)));
        if (cancel)
            save.Cancel();
    }
    EXPECT_EQ(bytesOf(path), want);
    EXPECT_EQ(filesIn(dir), QStringList{QStringLiteral("film.avi")});
    TLongSave nowhere(dir.filePath(QStringLiteral("no/such/folder/b.bin")));
    EXPECT_FALSE(nowhere.Open());
    EXPECT_FALSE(nowhere.Append("x", 1));
    EXPECT_FALSE(nowhere.Commit());
    // The disk fills up in the middle of a piece, or just as one begins: the refused piece is
    // cut away and what came before is committed.
    for (const long long limit : {1000LL, 800LL}) {
        EXPECT_EQ(RunInChild([&] {
                      TLongSave save(path);
                      return save.Open() && save.Append(counting(800)) && !save.Append(counting(500))
                             && save.Size() == limit && save.Truncate(800) && save.WriteAt(0, "AB")
                             && save.Commit();
                  }, limit),
                  1)
            << limit;
        QByteArray want = counting(800);
        want.replace(0, 2, "AB");
        EXPECT_EQ(bytesOf(path), want) << limit;
        ASSERT_TRUE(SaveBytesToFile(path, "old"));
    }
}

TEST(RegularFiles, PipesAndDevicesAreRefusedAtOnce)
{
    QTemporaryDir dir;
    for (const QString &path : refused(dir, QString())) {
        // In a child, so that a reader that waits or reads without end fails the test.
        EXPECT_EQ(RunInChild([&] {
                      QFile file;
                      QByteArray bytes;
                      return !OpenRegularFile(file, path) && !file.isOpen()
                             && !ReadRegularFile(path, 1 << 20, bytes) && bytes.isEmpty();
                  }, NoFileLimit, 5),
                  1)
            << path.toStdString();
    }
    for (const QString &path : refused(dir, QStringLiteral(".bmp"))) {
        EXPECT_EQ(RunInChild([&] {
                      QImage bitmap(2, 2, QImage::Format_RGB32);
                      QString error;
                      return !LoadPictureFile(path, bitmap, &error) && bitmap.isNull()
                             && error.contains(path);
                  }, NoFileLimit, 5),
                  1)
            << path.toStdString();
    }
}

TEST(RegularFiles, AWholeFileIsReadOnlyWithinItsLimit)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f"));
    const QString link = dir.filePath(QStringLiteral("l"));
    ASSERT_TRUE(SaveBytesToFile(path, counting(10)));
    ASSERT_TRUE(QFile::link(path, link));
    QByteArray bytes;
    EXPECT_TRUE(ReadRegularFile(path, 10, bytes));
    EXPECT_EQ(bytes, counting(10));
    EXPECT_TRUE(ReadRegularFile(link, 10, bytes)) << "a link to a file is followed";
    EXPECT_EQ(bytes, counting(10));
    EXPECT_FALSE(ReadRegularFile(path, 9, bytes));
    EXPECT_TRUE(bytes.isEmpty());

    // The rest of an opened file, from where it stands.
    QFile file;
    ASSERT_TRUE(OpenRegularFile(file, path));
    ASSERT_TRUE(file.seek(4));
    EXPECT_TRUE(ReadOpenFile(file, 6, bytes));
    EXPECT_EQ(bytes, counting(10).mid(4));
}

TEST(RegularFiles, AnOpenDeviceIsReadToItsEndWithinItsLimit)
{
    // Longer than one piece of the reading loop, and at, below and above the limit.
    const QByteArray content = counting(200000);
    struct Case {
        qint64 start, limit;
        bool ok;
    } cases[] = {{0, 200000, true}, {0, 199999, false}, {150000, 50000, true},
                 {150000, 49999, false}, {200000, 0, true}};
    for (const Case &c : cases) {
        QBuffer buffer;
        buffer.setData(content);
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
        ASSERT_TRUE(buffer.seek(c.start));
        QByteArray bytes = "old";
        EXPECT_EQ(ReadOpenDevice(buffer, c.limit, bytes), c.ok) << c.start << " " << c.limit;
        EXPECT_EQ(bytes, c.ok ? content.mid(c.start) : QByteArray()) << c.start << " " << c.limit;
    }
}
