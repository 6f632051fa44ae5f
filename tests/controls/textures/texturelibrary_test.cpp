/*
 * Checks the texture library, a list shared by the whole program, against real picture files in a
 * temporary folder. LoadTextures scans the stock folder and then the user folder in natural name
 * order, while LoadTexturesConfig reads a saved list and falls back to that scan when nothing in
 * it loads; TexturesSettings turns the library back into such a list. The folders and the silent
 * dialogs must be set before loading, because problems are reported through the dialogs, whose
 * count, text and answer the tests inspect or choose.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>

#include "../../platform/qtapp.h"
#include "common/program/dialogs.h"
#include "common/files/pictures.h"
#include "controls/textures/texturelibrary.h"

using namespace jorvane;

namespace {

// A picture whose width tells which one it is.
void writePicture(const QString &path, int width, int height = 4)
{
    // The width serves as the mark because it survives lossy formats such as JPEG exactly, which a
    // colour need not. The fill colour repeats for larger widths: 10 * 26 % 256 is 4.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(10 * width % 256, 40, 200));
    // A failed ASSERT leaves just this helper, not the calling test, and it requires a function
    // returning void.
    ASSERT_TRUE(SavePictureFile(image, path)) << path.toStdString();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    // The file is closed when f goes out of scope, so the bytes are on disk before the caller
    // loads anything.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QStringList namesOf(const QStringList &paths)
{
    QStringList names;
    for (const QString &p : paths)
        names << QFileInfo(p).fileName();
    return names;
}

QStringList namesOf(const TArrayTTexture &textures)
{
    QStringList names;
    for (const TTexture &t : textures)
        names << t.Name;
    return names;
}

// The application object is the first member, so it exists before the others and is destroyed
// after them. The temporary folder and its pictures are removed with root.
struct LibraryFixture : ::testing::Test {
    TestApp app;
    QTemporaryDir root;
    QString stock, user, other;
    SilentDialogs silent;

    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        stock = root.filePath(QStringLiteral("stock"));
        user = root.filePath(QStringLiteral("user"));
        other = root.filePath(QStringLiteral("other"));
        // The user folder is deliberately left out here: some tests check that loading creates it,
        // and the others make it themselves when they need it.
        QDir().mkpath(stock);
        QDir().mkpath(other);
        SetTextureFolders(stock, user, other);
        setDialogs(&silent);
        // The library outlives a test, so entries left by an earlier one are dropped.
        TextureLibrary().clear();
    }
    void TearDown() override
    {
        // The dialogs are held by address, so the pointer must be withdrawn before silent is
        // destroyed with the fixture.
        setDialogs(nullptr);
        SetTextureFolders({}, {}, {});
        TextureLibrary().clear();
    }
};

} // namespace

// Runs of digits compare by value, so tex2 comes before tex10, and letters compare without regard
// to case. When the values are equal, more leading zeros come first: x007 before x7. The pair
// starting with p has numbers near 10 to the power 20, beyond a 64-bit integer, so converting the
// digits to one would overflow.
TEST(TextureLibrary, FileNameOrderIsNaturalAndCaseBlind)
{
    struct Case {
        const char *a, *b;
        bool less;
    } cases[] = {
        {"tex2.bmp", "tex10.bmp", true},   {"tex10.bmp", "tex2.bmp", false},
        {"a1.bmp", "a2.bmp", true},        {"a2.bmp", "a10.bmp", true},
        {"a.bmp", "B.bmp", true},          {"B.bmp", "a.bmp", false},
        {"b.bmp", "A.bmp", false},         {"x007.bmp", "x7.bmp", true},
        {"x7.bmp", "x007.bmp", false},     {"p99999999999999999999.bmp", "p100000000000000000000.bmp", true},
        {"a1b2.bmp", "a2b1.bmp", true},    {"same.bmp", "same.bmp", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TextureFileNameLess(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.less)
            << c.a << " < " << c.b;

    // A strict weak order, also on names that mix digits and letters differently (sorting with
    // a comparison that is not one is undefined).
    const QStringList names = {"a2.bmp", "a10.bmp", "a1b.bmp", "A1B.bmp", "a.bmp", "a01.bmp",
                               "a1.bmp", "b.bmp", "a9b.bmp", "10.bmp", "9.bmp"};
    // Tries all 1331 triples of the eleven names: no name precedes itself, no two precede each
    // other, and x before y before z implies x before z. It fixes no particular order, so a1b.bmp
    // and A1B.bmp may come out either way or as equal.
    for (const QString &x : names) {
        EXPECT_FALSE(TextureFileNameLess(x, x));
        for (const QString &y : names) {
            if (TextureFileNameLess(x, y)) {
                EXPECT_FALSE(TextureFileNameLess(y, x)) << x.toStdString() << y.toStdString();
            }
            for (const QString &z : names)
                if (TextureFileNameLess(x, y) && TextureFileNameLess(y, z)) {
                    EXPECT_TRUE(TextureFileNameLess(x, z))
                        << x.toStdString() << " " << y.toStdString() << " " << z.toStdString();
                }
        }
    }
}

TEST_F(LibraryFixture, FoldersLoadInNaturalOrderStockFirst)
{
    // Written out of order on purpose, so that neither creation order nor plain character order,
    // which would put tex10 before tex2, gives the expected list.
    writePicture(stock + "/tex10.bmp", 10);
    writePicture(stock + "/tex2.bmp", 2);
    writePicture(stock + "/B.bmp", 3);
    writePicture(stock + "/a.bmp", 4);
    writePicture(stock + "/a10.jpg", 5);
    writePicture(stock + "/a2.bmp", 6);
    writePicture(stock + "/a1.bmp", 7);
    // A name without a picture extension is passed over without a message, unlike a damaged
    // picture; the message count of 0 further down depends on it.
    writeBytes(stock + "/notes.txt", "not a picture");
    QDir().mkpath(stock + "/sub.bmp"); // a folder, not a file
    QDir().mkpath(user);
    writePicture(user + "/mine.gif", 8);

    EXPECT_EQ(namesOf(ListPictureFiles(stock)),
              (QStringList{"a.bmp", "a1.bmp", "a2.bmp", "a10.jpg", "B.bmp", "tex2.bmp", "tex10.bmp"}));

    LoadTextures();
    const TArrayTTexture &t = TextureLibrary();
    EXPECT_EQ(namesOf(t), (QStringList{"a.bmp", "a1.bmp", "a2.bmp", "a10.jpg", "B.bmp", "tex2.bmp",
                                       "tex10.bmp", "mine.gif"}));
    ASSERT_EQ(t.size(), 8u);
    // Index counts on across both folders. The seven stock pictures take 0 to 6 and the user's one
    // takes 7, although mine.gif would sort before tex2.bmp in a single list.
    for (size_t i = 0; i < t.size(); ++i) {
        EXPECT_EQ(t[i].Index, static_cast<int>(i));
        EXPECT_FALSE(t[i].Used);
        EXPECT_EQ(t[i].Stock, i < 7);
        EXPECT_EQ(t[i].IsUser, i == 7);
        // The full path is kept, so the list saved at exit can be read back.
        EXPECT_TRUE(QFileInfo(t[i].FileName).isFile()) << t[i].FileName.toStdString();
    }
    // The widths tie the pixels to the name: a list sorted after loading by name alone would show
    // tex10's picture here.
    EXPECT_EQ(t[5].Bitmap.width(), 2); // tex2
    EXPECT_EQ(t[6].Bitmap.width(), 10); // tex10
    EXPECT_EQ(silent.MessageCount, 0);
    EXPECT_TRUE(TextureLibraryLoaded());
}

TEST_F(LibraryFixture, UnreadablePictureIsReportedAndSkipped)
{
    writePicture(stock + "/good.bmp", 3);
    // Both names have picture extensions, so they are picked up by the scan and fail on reading.
    // That makes one message per file, while good.bmp still loads.
    writeBytes(stock + "/broken.bmp", "BM this is not a bitmap");
    writeBytes(stock + "/vector.wmf", "metafile bytes");
    LoadTextures();
    EXPECT_EQ(namesOf(TextureLibrary()), QStringList{"good.bmp"});
    EXPECT_EQ(silent.MessageCount, 2);
    EXPECT_EQ(silent.LastCaption, QStringLiteral("Chargement de l'image impossible!"));
    // Only the last message is kept, so its beginning and end are compared and the file name in
    // between is left open.
    EXPECT_TRUE(silent.LastText.startsWith(QStringLiteral("Le fichier ") + stock));
    EXPECT_TRUE(silent.LastText.endsWith(
        QStringLiteral("ne peut être ouvert.\n\nLe fichier est endommagé ou n'a pas un format "
                       "d'image reconnu.")));
    // The user folder is made when missing.
    EXPECT_TRUE(QFileInfo(user).isDir());
}

TEST_F(LibraryFixture, MissingStockFolderAnswers)
{
    // Stays missing for both passes, so the question comes up again each time. Abort gives an
    // empty library even though the user folder has a picture; Ignore goes on to that folder.
    QDir(stock).removeRecursively();
    QDir().mkpath(user);
    writePicture(user + "/mine.bmp", 5);
    struct Case {
        int answer;
        QStringList names;
    } cases[] = {{mrAbort, {}}, {mrIgnore, {"mine.bmp"}}};
    for (const Case &c : cases) {
        silent.Answer = c.answer;
        silent.MessageCount = 0;
        LoadTextures();
        EXPECT_EQ(namesOf(TextureLibrary()), c.names) << c.answer;
        EXPECT_EQ(silent.MessageCount, 1);
        EXPECT_TRUE(silent.LastText.startsWith(
            QStringLiteral("Le répertoire contenant les textures de Jorvane est introuvable!")));
        EXPECT_EQ(silent.LastCaption, QStringLiteral("Jorvane2.1"));
        // The folder beside the program, which is jorvane.
        EXPECT_TRUE(silent.LastText.contains(QStringLiteral(
            "Veuillez placer le répertoire \"data/textures\" dans le répertoire contenant jorvane  ou\n")))
            << silent.LastText.toStdString();
        EXPECT_FALSE(silent.LastText.contains(QStringLiteral(".exe")));
    }
}

// A user folder that can be neither found nor made is named where the program looks for it:
// under the user's own data folder, not beside the program.
TEST_F(LibraryFixture, AUserFolderThatCannotBeMadeIsNamedWhereItIsLookedFor)
{
    // An ordinary file stands where a folder is needed, so creating anything below it fails
    // whatever the rights of the account running the test.
    writeBytes(root.filePath(QStringLiteral("blocked")), "not a folder");
    const struct Case {
        QString user, named, where;
    } cases[] = {
        // A folder "textures/user" of a data folder, as the program's own.
        {root.filePath(QStringLiteral("blocked/textures/user")), QStringLiteral("textures/user"),
         root.filePath(QStringLiteral("blocked"))},
        {root.filePath(QStringLiteral("blocked/mine")), QStringLiteral("mine"), root.filePath(QStringLiteral("blocked"))},
    };
    for (const Case &c : cases) {
        SetTextureFolders(stock, c.user, other);
        silent.Answer = mrIgnore;
        silent.MessageCount = 0;
        LoadTextures();
        // The stock folder exists, though empty, so the single message must be about the user
        // folder.
        EXPECT_EQ(silent.MessageCount, 1);
        EXPECT_TRUE(silent.LastText.startsWith(
            QStringLiteral("Le répertoire contenant les textures utilisateur est introuvable!\n\n")));
        EXPECT_TRUE(silent.LastText.contains(QStringLiteral("Veuillez placer le répertoire \"%1\" dans le répertoire \"%2\" ou\n")
                                                 .arg(c.named, c.where)))
            << silent.LastText.toStdString();
        EXPECT_FALSE(silent.LastText.contains(QStringLiteral("contenant jorvane")));
    }
}

TEST_F(LibraryFixture, SettingsListReadsAtMost150AndFallsBackToFolders)
{
    QDir().mkpath(user);
    std::vector<TTextureSetting> entries;
    for (int i = 0; i < 200; ++i) {
        const QString path = user + QStringLiteral("/t%1.bmp").arg(i);
        writePicture(path, i + 1, 1);
        // Even entries are marked as the user's and odd ones as stock although all the files lie
        // in the user folder. The library must therefore take the mark from the list, not from the
        // path.
        entries.push_back({path, i % 2 == 0});
    }
    LoadTexturesConfig(entries);
    const TArrayTTexture &t = TextureLibrary();
    // The first 150 of the 200 entries are taken in list order, ending with t149. Picture i is i +
    // 1 wide, so t[3] has width 4.
    ASSERT_EQ(t.size(), 150u);
    EXPECT_EQ(t.front().Name, QStringLiteral("t0.bmp"));
    EXPECT_EQ(t.back().Name, QStringLiteral("t149.bmp"));
    EXPECT_EQ(t[3].Bitmap.width(), 4);
    EXPECT_TRUE(t[0].IsUser);
    EXPECT_FALSE(t[0].Stock);
    EXPECT_FALSE(t[1].IsUser);
    EXPECT_TRUE(t[1].Stock);
    EXPECT_EQ(t[149].Index, 149);

    // Missing files and empty names are skipped silently; the rest keeps its order.
    entries = {{QString(), false}, {user + "/gone.bmp", true}, {user + "/t7.bmp", true},
               {user + "/t3.bmp", false}};
    silent.MessageCount = 0;
    LoadTexturesConfig(entries);
    EXPECT_EQ(namesOf(TextureLibrary()), (QStringList{"t7.bmp", "t3.bmp"}));
    // Index is the position among the loaded pictures, not in the list: t3.bmp is the fourth entry
    // but gets 1, as two entries before it were skipped.
    EXPECT_EQ(TextureLibrary()[1].Index, 1);
    EXPECT_EQ(silent.MessageCount, 0);

    // Nothing loads: the folders are scanned.
    writePicture(stock + "/s.bmp", 9);
    // The user folder still holds its 200 pictures, so s.bmp coming first shows that the scan ran
    // and put stock first. An empty list takes the same path as one whose files are all gone.
    LoadTexturesConfig({{user + "/gone.bmp", true}});
    EXPECT_EQ(namesOf(TextureLibrary()).first(), QStringLiteral("s.bmp"));
    LoadTexturesConfig({});
    EXPECT_EQ(namesOf(TextureLibrary()).first(), QStringLiteral("s.bmp"));

    // What the exit writes back.
    const std::vector<TTextureSetting> saved = TexturesSettings();
    ASSERT_EQ(saved.size(), TextureLibrary().size());
    // The full path is written back, not the bare name, so the next start can open the file from
    // the list.
    EXPECT_EQ(saved[0].File, stock + "/s.bmp");
    EXPECT_FALSE(saved[0].IsUser);
}

TEST_F(LibraryFixture, SetTexturesCopiesDeeply)
{
    TArrayTTexture source(2);
    source[0].Bitmap = QImage(3, 3, QImage::Format_RGB32);
    source[0].Bitmap.fill(Qt::red);
    source[0].FileName = "/x/a.bmp";
    source[0].Name = "a.bmp";
    source[0].Used = true;
    source[1].IsUser = true;
    source[1].Index = 1;
    // The library must own its data from here on. QImage shares its pixels until one side changes
    // them, so the blue fill below gives the source pixels of its own and the library's copy stays
    // red.
    SetTextures(source);
    source[0].Bitmap.fill(Qt::blue);
    source[0].Name = "changed";
    const TArrayTTexture &t = TextureLibrary();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].Bitmap.pixelColor(1, 1), QColor(Qt::red));
    EXPECT_EQ(t[0].Name, QStringLiteral("a.bmp"));
    EXPECT_TRUE(t[0].Used);
    // The second texture never had a picture; a null image must survive the copy along with its
    // flags and index.
    EXPECT_TRUE(t[1].Bitmap.isNull());
    EXPECT_TRUE(t[1].IsUser);
    EXPECT_EQ(t[1].Index, 1);
}
