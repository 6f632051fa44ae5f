/*
 * Tests the texture manager form and the dialog that runs it against real picture files in a
 * temporary directory with stock, user and other folders. Some tests run the whole dialog: a modal
 * form runner lets a callback play the user, and the result, the folders on disk and the texture
 * library are checked afterwards. Others show the form alone and look at its entries, selection,
 * hints and preview after each edit. The folders, the dialogs object, the form runner, the library
 * and the last picture name are global state, so the fixture sets up what the tests need and
 * clears it afterwards.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

#include "../../platform/qtapp.h"
#include "common/program/dialogs.h"
#include "common/files/pictures.h"
#include "controls/textures/texturelibrary.h"
#include "controls/textures/texturesmanager.h"
#include "controls/textures/texturesmanagerform.h"

using namespace jorvane;

namespace {

// Number 0 gives (0, 50, 120) and number 1 gives (37, 141, 133). The red factor 37 is odd, so red
// alone differs for all n from 0 to 255.
QColor colourOf(int n)
{
    return QColor((37 * n) % 256, (91 * n + 50) % 256, (13 * n + 120) % 256);
}

// A picture whose width and colour tell which one it is.
void writeNumberedPicture(const QString &path, int n)
{
    // The width is n + 1 so that number 0 still gives a picture one pixel wide and not a null
    // image.
    QImage image(n + 1, 3, QImage::Format_RGB32);
    image.fill(colourOf(n));
    // A failed ASSERT leaves this helper and not the test that called it. The macro also needs a
    // function returning void, which is why the helper returns nothing.
    ASSERT_TRUE(SavePictureFile(image, path)) << path.toStdString();
}

// Gives an empty array when the file cannot be opened, so comparing two results says something
// about content once the files are known to exist.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Builds the entry in memory and does not touch the disk: path may name a file that does not
// exist. The bitmap matches what writeNumberedPicture saves for the same n.
TTexture texture(const QString &path, int n, bool used = false)
{
    TTexture t;
    t.FileName = path;
    t.Name = QFileInfo(path).fileName();
    t.Bitmap = QImage(n + 1, 3, QImage::Format_RGB32);
    t.Bitmap.fill(colourOf(n));
    t.Used = used;
    return t;
}

// Takes the file part of the caption, so the comparison holds whether the caption is a full path
// or a bare name.
QStringList namesIn(const std::vector<TMemItem> &entries)
{
    QStringList names;
    for (const TMemItem &e : entries)
        names << QFileInfo(e.Caption).fileName();
    return names;
}

// Reads Name and not FileName, so tests that care about the folder of an entry check FileName
// separately.
QStringList namesIn(const TArrayTTexture &textures)
{
    QStringList names;
    for (const TTexture &t : textures)
        names << t.Name;
    return names;
}

// Subfolders are left out, and the sort by name lets tests compare the result with a fixed list.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// Members are destroyed in reverse order, so the application object outlives the others, and the
// temporary directory removes itself with all pictures once a test is over.
struct ManagerFixture : ::testing::Test {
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
        for (const QString &f : {stock, user, other})
            QDir().mkpath(f);
        // These are process-wide settings, so they must be in place before a test makes a form or
        // a dialog.
        SetTextureFolders(stock, user, other);
        setDialogs(&silent);
        LastPictureFileName().clear();
    }
    void TearDown() override
    {
        // TearDown also runs after a failed ASSERT in a test body. The runner set by run() refers
        // to arguments of that call, and the dialogs pointer refers to a member of this fixture,
        // so neither may stay registered.
        setModalFormRunner(nullptr);
        setDialogs(nullptr);
        SetTextureFolders({}, {}, {});
        TextureLibrary().clear();
        LastPictureFileName().clear();
    }

    // Runs the dialog on textures; act plays the user on the shown form.
    bool run(TFTexturesManagerDialog &dialog, const std::function<void(TFTexturesManager &)> &act)
    {
        // The runner is called from inside dialog.execute(). It shows the form, lets act click and
        // edit, and hands back the modal result those clicks left behind. The cast relies on the
        // dialog making a TFTexturesManager.
        setModalFormRunner([&](TModalForm &f) {
            auto &m = static_cast<TFTexturesManager &>(f);
            m.show();
            act(m);
            m.hide();
            return m.ModalResult();
        });
        return dialog.execute();
    }

    // A form shown on textures, for the edits.
    std::unique_ptr<TFTexturesManager> shownForm(const TArrayTTexture &textures)
    {
        // No modal loop and no dialog are involved: the caller owns the form and calls its methods
        // directly.
        auto form = std::make_unique<TFTexturesManager>();
        form->SetTextures(textures);
        form->show();
        return form;
    }

    // Entry i is e<i>.bmp with width i + 1. Pictures already on disk are kept, so a test may call
    // this again for the same folder.
    TArrayTTexture stockList(int count)
    {
        TArrayTTexture list;
        for (int i = 0; i < count; ++i) {
            const QString path = stock + QStringLiteral("/e%1.bmp").arg(i);
            if (!QFileInfo::exists(path))
                writeNumberedPicture(path, i);
            list.push_back(texture(path, i));
        }
        return list;
    }

    // The result is in viewport coordinates, as the mouse events and drop methods here expect. It
    // is static so that lambdas without captures can call it.
    static QPoint centreOf(TFTexturesManager &m, int row)
    {
        return m.ListView1->visualItemRect(m.ListView1->item(row)).center();
    }
};

// Builds the expected names from entry numbers: {2, 0} gives e2.bmp, e0.bmp.
QStringList eNames(std::initializer_list<int> order)
{
    QStringList names;
    for (int i : order)
        names << QStringLiteral("e%1.bmp").arg(i);
    return names;
}

} // namespace

TEST_F(ManagerFixture, OkWithoutEditsChangesNothing)
{
    // No entry names this picture. An OK after edits would delete it from the user folder, so its
    // survival shows that no purge took place.
    writeNumberedPicture(user + "/stray.bmp", 1);
    const TArrayTTexture list = stockList(3);
    // Fills the global library as well, so that the last check can tell that it was left as it
    // was.
    SetTextures(list);
    TFTexturesManagerDialog dialog(nullptr);
    dialog.SetTextures(list);
    const bool result = run(dialog, [](TFTexturesManager &m) {
        EXPECT_EQ(m.Entries().size(), 3u);
        EXPECT_EQ(m.LabelNTextures->text(), QStringLiteral(" textures: 3"));
        QTest::mouseClick(m.ButtonOk, Qt::LeftButton);
    });
    // OK was clicked, yet execute reports false because the list was not edited.
    EXPECT_FALSE(result);
    EXPECT_FALSE(dialog.Changed);
    EXPECT_EQ(namesIn(dialog.Textures()), eNames({0, 1, 2}));
    EXPECT_EQ(filesIn(user), QStringList{"stray.bmp"});
    EXPECT_EQ(namesIn(TextureLibrary()), eNames({0, 1, 2}));
}

TEST_F(ManagerFixture, CancelAfterEditsCopiesAndDeletesNothing)
{
    writeNumberedPicture(user + "/stray.bmp", 1);
    writeNumberedPicture(other + "/a.bmp", 2);
    const TArrayTTexture list = stockList(3);
    TFTexturesManagerDialog dialog(nullptr);
    dialog.SetTextures(list);
    const bool result = run(dialog, [&](TFTexturesManager &m) {
        // The add command takes what is selected in the browser, so the folder comes first, then
        // the selection, then the trigger. a.bmp goes to the end; removing row 0 then leaves e1,
        // e2, a.
        m.SetShellFolder(other);
        m.SelectShellNames({"a.bmp"});
        m.TBItemAdd->trigger();
        m.SelectEntries({0});
        m.TBItemSuppr->trigger();
        EXPECT_EQ(namesIn(m.Entries()), (QStringList{"e1.bmp", "e2.bmp", "a.bmp"}));
        EXPECT_TRUE(m.Changed());
        QTest::mouseClick(m.ButtonCancel, Qt::LeftButton);
    });
    // The form had changed by then, so the untouched list and folders show that edits stay inside
    // the form until OK.
    EXPECT_FALSE(result);
    EXPECT_EQ(namesIn(dialog.Textures()), eNames({0, 1, 2}));
    EXPECT_EQ(filesIn(user), QStringList{"stray.bmp"});
    EXPECT_TRUE(QFileInfo::exists(other + "/a.bmp"));
}

TEST_F(ManagerFixture, MovesLandBeforeOrAfterTheEntryUnderTheDrop)
{
    // In each case the first dragged entry ends at the row it was dropped on. Entry 8 dropped on
    // row 2 lands at index 2, before e2. Entries 0 and 1 dropped on row 5 land at 5 and 6, after
    // e6, because taking them out moves the others up by two. Dropping an entry on itself keeps
    // the order.
    struct Case {
        QList<int> dragged;
        int onto;
        QStringList order;
    } cases[] = {
        {{8}, 2, eNames({0, 1, 8, 2, 3, 4, 5, 6, 7, 9})},
        {{0, 1}, 5, eNames({2, 3, 4, 5, 6, 0, 1, 7, 8, 9})},
        {{3}, 3, eNames({0, 1, 2, 3, 4, 5, 6, 7, 8, 9})},
    };
    const TArrayTTexture list = stockList(10);
    for (const Case &c : cases) {
        // A new form for each case, so that the moves do not add up.
        auto m = shownForm(list);
        m->SelectEntries(c.dragged);
        // MoveTextures gets just the drop point. Which entries move is collected from the
        // selection beforehand, so this call has to come between the two.
        m->CollectDraggedItems();
        m->MoveTextures(centreOf(*m, c.onto));
        EXPECT_EQ(namesIn(m->Entries()), c.order) << c.onto;
        // The moved entries stay selected.
        QStringList selected;
        // Rows change with the move, so the selection is compared by name and not by row number.
        for (int r : m->SelectedEntries())
            selected << QFileInfo(m->Entries()[r].Caption).fileName();
        QStringList expected;
        for (int d : c.dragged)
            expected << QStringLiteral("e%1.bmp").arg(d);
        EXPECT_EQ(selected, expected);
    }
}

TEST_F(ManagerFixture, DraggingWithTheMouseMovesEntries)
{
    auto m = shownForm(stockList(10));
    QWidget *vp = m->ListView1->viewport();
    const QPoint from = centreOf(*m, 8);
    const QPoint to = centreOf(*m, 2);
    // A first click selects row 8, so that the later press begins on an entry that is already
    // selected.
    QTest::mouseClick(vp, Qt::LeftButton, Qt::NoModifier, from);
    ASSERT_EQ(m->SelectedEntries(), QList<int>{8});
    // Press and release without moving: no drag.
    QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, from);
    EXPECT_EQ(namesIn(m->Entries()), eNames({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_FALSE(m->Changed());

    // The same move as 8 onto 2 in the test above, this time through mouse events. The first small
    // step leaves the press point and the second reaches the target; the release drops the entry.
    QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(vp, from + QPoint(1, 0));
    QTest::mouseMove(vp, to);
    QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, to);
    EXPECT_EQ(namesIn(m->Entries()), eNames({0, 1, 8, 2, 3, 4, 5, 6, 7, 9}));
    EXPECT_TRUE(m->Changed());
}

TEST_F(ManagerFixture, DroppedPicturesGoWhereTheyAreDropped)
{
    writeNumberedPicture(other + "/p1.bmp", 21);
    writeNumberedPicture(other + "/p2.bmp", 22);
    {
        // A picture extension with text inside. The block closes the file, so its content is on
        // disk before a form reads the folder.
        QFile f(other + "/bad.bmp");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("no picture");
    }
    const TArrayTTexture list = stockList(4);
    // The drop point decides the place: over row 2 the pictures go in before e2, just past the
    // last entry they go to the end, and at (-1, -1) they go to the front.
    struct Case {
        std::function<QPoint(TFTexturesManager &)> point;
        QStringList order;
    } cases[] = {
        {[](TFTexturesManager &m) { return centreOf(m, 2); },
         {"e0.bmp", "e1.bmp", "p1.bmp", "p2.bmp", "e2.bmp", "e3.bmp"}},
        {[](TFTexturesManager &m) {
             const QRect last = m.ListView1->visualItemRect(m.ListView1->item(3));
             return last.bottomRight() + QPoint(2, 2);
         },
         {"e0.bmp", "e1.bmp", "e2.bmp", "e3.bmp", "p1.bmp", "p2.bmp"}},
        {[](TFTexturesManager &) { return QPoint(-1, -1); },
         {"p1.bmp", "p2.bmp", "e0.bmp", "e1.bmp", "e2.bmp", "e3.bmp"}},
    };
    for (const Case &c : cases) {
        auto m = shownForm(list);
        m->SetShellFolder(other);
        m->SelectShellNames({"p1.bmp", "p2.bmp", "bad.bmp"});
        // Puts the selected browser files where AddTextures finds them, since that call is not
        // given any paths.
        m->CollectSelectedPaths();
        m->AddTextures(c.point(*m), false);
        EXPECT_EQ(namesIn(m->Entries()), c.order);
        // Three files were selected but two were added, 4 + 2 = 6 entries: bad.bmp is passed over,
        // and the new entries become the selection.
        EXPECT_EQ(m->SelectedEntries().size(), 2);
        EXPECT_EQ(m->LabelNTextures->text(), QStringLiteral(" textures: 6"));
    }
    EXPECT_EQ(LastPictureFileName(), other + "/p2.bmp");

    // The add button appends; names already listed (case counts) are skipped.
    auto m = shownForm(list);
    m->SetShellFolder(other);
    m->SelectShellNames({"p1.bmp"});
    m->TBItemAdd->trigger();
    // p1.bmp is selected a second time, so this trigger adds p2.bmp alone and the list ends with 6
    // entries, not 7.
    m->SelectShellNames({"p1.bmp", "p2.bmp"});
    m->TBItemAdd->trigger();
    EXPECT_EQ(namesIn(m->Entries()),
              (QStringList{"e0.bmp", "e1.bmp", "e2.bmp", "e3.bmp", "p1.bmp", "p2.bmp"}));
}

TEST_F(ManagerFixture, DraggingPicturesFromTheBrowserWithTheMouse)
{
    writeNumberedPicture(other + "/p1.bmp", 21);
    auto m = shownForm(stockList(4));
    m->SetShellFolder(other);
    TExtShellListView *shell = m->ExtShellListView1;
    // The folder holds a single picture, so index (0, 0) below is known to be p1.bmp.
    ASSERT_EQ(shell->Count(), 1);
    const QPoint from = shell->visualRect(shell->model()->index(0, 0)).center();
    QTest::mouseClick(shell->viewport(), Qt::LeftButton, Qt::NoModifier, from);
    ASSERT_EQ(shell->SelCount(), 1);
    // All events go to the browser's viewport, where the button was pressed, even when the pointer
    // is over the library. The target is therefore mapped through global coordinates into the
    // browser's own, and may lie outside it.
    const QPoint target = m->ListView1->viewport()->mapToGlobal(centreOf(*m, 1));
    const QPoint to = shell->viewport()->mapFromGlobal(target);
    QTest::mousePress(shell->viewport(), Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(shell->viewport(), from + QPoint(0, 1));
    QTest::mouseMove(shell->viewport(), to);
    QTest::mouseRelease(shell->viewport(), Qt::LeftButton, Qt::NoModifier, to);
    EXPECT_EQ(namesIn(m->Entries()), (QStringList{"e0.bmp", "p1.bmp", "e1.bmp", "e2.bmp", "e3.bmp"}));
}

TEST_F(ManagerFixture, AddingStopsAt150)
{
    QDir().mkpath(other + "/ten");
    for (int i = 0; i < 10; ++i)
        writeNumberedPicture(other + QStringLiteral("/ten/q%1.bmp").arg(i), i);
    TArrayTTexture list;
    // These 145 entries have no files behind them; their bitmaps are enough for the form. The
    // remainder by 7 keeps the pictures at most 7 pixels wide.
    for (int i = 0; i < 145; ++i)
        list.push_back(texture(stock + QStringLiteral("/e%1.bmp").arg(i), i % 7));
    auto m = shownForm(list);
    m->SetShellFolder(other);
    // Selecting a folder offers the pictures inside it. Of the ten, 150 - 145 = 5 fit, so q0 to q4
    // are added and the rest are left out.
    m->SelectShellNames({"ten"});
    m->UpdateShellCommands();
    ASSERT_TRUE(m->TBItemAdd->isEnabled());
    // A folder's hint.
    EXPECT_EQ(m->TBItemAdd->toolTip(),
              QStringLiteral("Ajouter les images du ou des répertoires sélectionnés à la liste des textures"));
    m->TBItemAdd->trigger();
    ASSERT_EQ(m->Entries().size(), 150u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(QFileInfo(m->Entries()[145 + i].Caption).fileName(), QStringLiteral("q%1.bmp").arg(i));
    // One message for the whole batch, not one for each picture left out.
    EXPECT_EQ(silent.MessageCount, 1);
    EXPECT_EQ(silent.LastText, QStringLiteral("Nombre maximum (150) de textures autorisé atteint!"));
    EXPECT_EQ(silent.LastCaption, QStringLiteral("Chargement de textures..."));
    // The same selection as before, but the list is now full, so the command is disabled.
    m->SelectShellNames({"ten"});
    m->UpdateShellCommands();
    EXPECT_FALSE(m->TBItemAdd->isEnabled());
}

TEST_F(ManagerFixture, DeletingKeepsUsedTextures)
{
    TArrayTTexture list = stockList(4);
    list[1].Used = true;
    list[2].Used = true;
    auto m = shownForm(list);
    // The used mark on the thumbnails: black outside, fuchsia inside.
    const QImage &large = m->Entries()[1].LargeThumbnail;
    // large refers into the form's entries, so it must be read before the deletion further down.
    // The 2x3 picture fills the 32x32 thumbnail: the frame takes pixel 0 and 31 in black and the
    // next ring in fuchsia, while the middle keeps the picture's colour.
    ASSERT_EQ(large.size(), QSize(32, 32));
    EXPECT_EQ(large.pixelColor(0, 0), QColor(Qt::black));
    EXPECT_EQ(large.pixelColor(31, 31), QColor(Qt::black));
    EXPECT_EQ(large.pixelColor(1, 1), QColor(255, 0, 255));
    EXPECT_EQ(large.pixelColor(16, 16), colourOf(1));
    EXPECT_EQ(m->Entries()[0].LargeThumbnail.pixelColor(0, 0), colourOf(0));
    EXPECT_EQ(m->Entries()[1].SmallThumbnail.pixelColor(1, 1), QColor(255, 0, 255));

    // With used textures alone there is nothing to delete, so the command is off. One unused entry
    // in the selection is enough to turn it on; the delete then removes rows 0 and 3, keeps row 1
    // and names it in a message.
    m->SelectEntries({1, 2});
    EXPECT_FALSE(m->TBItemSuppr->isEnabled());
    m->SelectEntries({0, 1, 3});
    EXPECT_TRUE(m->TBItemSuppr->isEnabled());
    QTest::keyClick(m->ListView1, Qt::Key_Delete);
    EXPECT_EQ(namesIn(m->Entries()), eNames({1, 2}));
    EXPECT_EQ(silent.MessageCount, 1);
    EXPECT_EQ(silent.LastText, QStringLiteral("Impossible d'effacer la texture \"e1.bmp\"! Cette "
                                              "dernière est actuellement utilisée dans l'un des "
                                              "graphiques."));
    EXPECT_EQ(silent.LastCaption, QStringLiteral("Effacement de textures de la liste..."));
}

TEST_F(ManagerFixture, OkCopiesIntoTheUserFolderAndPurgesIt)
{
    writeNumberedPicture(other + "/a.bmp", 5);
    writeNumberedPicture(user + "/keep.bmp", 6);
    writeNumberedPicture(user + "/drop.bmp", 7);
    // The purge is not limited to bmp files: this jpg has no entry and is gone at the end, while
    // readme.txt is no picture and stays.
    writeNumberedPicture(user + "/stray.jpg", 8);
    writeNumberedPicture(user + "/dup.bmp", 9);
    writeNumberedPicture(other + "/dup.bmp", 10);
    {
        QFile f(user + "/readme.txt");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("the user's own notes");
    }
    TArrayTTexture list = stockList(2);
    // Rows are now 0 e0, 1 e1, 2 keep, 3 drop, 4 the user's dup and 5 the other folder's dup. The
    // last two share a name but differ in content.
    list.push_back(texture(user + "/keep.bmp", 6, true));
    list.push_back(texture(user + "/drop.bmp", 7));
    list.push_back(texture(user + "/dup.bmp", 9));
    list.push_back(texture(other + "/dup.bmp", 10));
    // Read before the dialog runs, so that the comparison below is with the content as it was.
    const QByteArray userDup = bytesOf(user + "/dup.bmp");

    TFTexturesManagerDialog dialog(nullptr);
    dialog.SetTextures(list);
    const bool result = run(dialog, [&](TFTexturesManager &m) {
        // Rows 1 and 3 are e1.bmp and drop.bmp: one stock picture and one user picture. Just the
        // second loses its file on OK.
        m.SelectEntries({1, 3});
        m.TBItemSuppr->trigger();
        m.SetShellFolder(other);
        m.SelectShellNames({"a.bmp"});
        m.TBItemAdd->trigger();
        QTest::mouseClick(m.ButtonOk, Qt::LeftButton);
    });
    ASSERT_TRUE(result);
    const TArrayTTexture &t = dialog.Textures();
    // An ASSERT, because the checks below index t up to 4.
    ASSERT_EQ(namesIn(t), (QStringList{"e0.bmp", "keep.bmp", "dup.bmp", "dup_2.bmp", "a.bmp"}));
    EXPECT_EQ(t[0].FileName, stock + "/e0.bmp");
    EXPECT_TRUE(t[0].Stock);
    EXPECT_FALSE(t[0].IsUser);
    EXPECT_TRUE(t[1].Used);
    EXPECT_EQ(t[4].FileName, user + "/a.bmp");
    EXPECT_TRUE(t[4].IsUser);
    EXPECT_FALSE(t[4].Stock);
    // Picture number 5 is 5 + 1 = 6 pixels wide, which ties the entry to the right bitmap.
    EXPECT_EQ(t[4].Bitmap.width(), 6);
    EXPECT_EQ(bytesOf(user + "/a.bmp"), bytesOf(other + "/a.bmp"));
    // A different file of the same name is not overwritten: the copy takes a free name.
    EXPECT_EQ(bytesOf(user + "/dup.bmp"), userDup);
    EXPECT_EQ(bytesOf(user + "/dup_2.bmp"), bytesOf(other + "/dup.bmp"));
    // After a removal and an addition the indexes still run from 0 without gaps.
    for (size_t i = 0; i < t.size(); ++i)
        EXPECT_EQ(t[i].Index, static_cast<int>(i));
    // Pictures no entry names are deleted; other files stay; a removed stock texture stays.
    EXPECT_EQ(filesIn(user),
              (QStringList{"a.bmp", "dup.bmp", "dup_2.bmp", "keep.bmp", "readme.txt"}));
    EXPECT_TRUE(QFileInfo::exists(stock + "/e1.bmp"));
    // The purged disk and the library agree at once.
    EXPECT_EQ(namesIn(TextureLibrary()), namesIn(t));
}

TEST_F(ManagerFixture, ResetGivesTheStockSet)
{
    // Written in this order and expected back as s2, s10: the stock set is sorted by the number in
    // the name, where a plain text sort would put s10 first.
    writeNumberedPicture(stock + "/s10.bmp", 1);
    writeNumberedPicture(stock + "/s2.bmp", 2);
    writeNumberedPicture(user + "/mine.bmp", 3);
    writeNumberedPicture(other + "/x.bmp", 4);
    TArrayTTexture list{texture(user + "/mine.bmp", 3), texture(other + "/x.bmp", 4)};

    {
        // A used texture forbids the reset; so does a list of stock pictures only.
        TArrayTTexture used = list;
        used[0].Used = true;
        auto m = shownForm(used);
        EXPECT_FALSE(m->ButtonReinitialiser->isEnabled());
        EXPECT_TRUE(m->ButtonReinitialiser->toolTip().startsWith(
            QStringLiteral("Pour pouvoir réinitialiser")));
        auto s = shownForm({texture(stock + "/s2.bmp", 2)});
        EXPECT_FALSE(s->ButtonReinitialiser->isEnabled());
    }

    TFTexturesManagerDialog dialog(nullptr);
    dialog.SetTextures(list);
    const bool result = run(dialog, [&](TFTexturesManager &m) {
        // A failed ASSERT here ends the lambda and not the test; the check of result after run()
        // then stops it.
        ASSERT_TRUE(m.ButtonReinitialiser->isEnabled());
        QTest::mouseClick(m.ButtonReinitialiser, Qt::LeftButton);
        EXPECT_EQ(silent.LastText, QStringLiteral("Êtes-vous sûr de vouloir réinitialiser la liste "
                                                  "des texture avec les texture propres à Jorvane?"));
        // The list now holds stock pictures alone, so there is nothing left to reset.
        EXPECT_FALSE(m.ButtonReinitialiser->isEnabled());
        QTest::mouseClick(m.ButtonOk, Qt::LeftButton);
    });
    ASSERT_TRUE(result);
    const TArrayTTexture &t = dialog.Textures();
    EXPECT_EQ(namesIn(t), (QStringList{"s2.bmp", "s10.bmp"}));
    for (const TTexture &x : t) {
        EXPECT_TRUE(x.Stock);
        EXPECT_FALSE(x.Used);
    }
    // mine.bmp no longer has an entry after the reset, so OK removed it from the user folder.
    EXPECT_TRUE(filesIn(user).isEmpty());

    // A refused confirmation changes nothing; a missing stock folder asks again or gives up.
    auto m = shownForm(list);
    silent.Answer = mrCancel;
    m->ButtonReinitialiser->click();
    EXPECT_EQ(m->Entries().size(), 2u);
    // The confirmation can now be accepted, but there is no folder to read the stock set from.
    QDir(stock).removeRecursively();
    silent.Answer = mrOk;
    silent.MessageCount = 0;
    int asked = 0;
    // Records each message through the base class but chooses its own answer. The first call has
    // no retry button and gets mrOk, the second gets mrRetry as 2 < 3, and the third gets mrAbort.
    // A local class cannot use the test's variables, hence the pointer to the counter.
    struct Answering : SilentDialogs {
        int *asked;
        int MessageDlgDSA(int id, const QString &text, const QString &caption, TMsgDlgType type,
                          int buttons) override
        {
            ++*asked;
            SilentDialogs::MessageDlgDSA(id, text, caption, type, buttons);
            if (buttons & mbRetry)
                return *asked < 3 ? mrRetry : mrAbort;
            return mrOk;
        }
    } answering;
    answering.asked = &asked;
    setDialogs(&answering);
    m->ButtonReinitialiser->click();
    EXPECT_EQ(asked, 3); // the confirmation, one retry, then abort
    EXPECT_TRUE(answering.LastText.endsWith(QStringLiteral("Impossible de réinitialiser la liste des textures.")));
    EXPECT_EQ(m->Entries().size(), 2u);
    // answering is destroyed at the end of this body, before the form and before TearDown, so the
    // global pointer must go back to the fixture's object here.
    setDialogs(&silent);
}

TEST_F(ManagerFixture, PreviewKeepsThePictureProportions)
{
    TArrayTTexture list = stockList(10);
    list[9].Used = true;
    auto m = shownForm(list);
    m->resize(699, 580);
    // Lets the resize and layout events arrive before any geometry is read.
    QApplication::processEvents();
    struct Case {
        int row;
        QString label;
    } cases[] = {{9, "e9.bmp (10x3) [utilisée]"}, {0, "e0.bmp (1x3)"}};
    for (const Case &c : cases) {
        m->SelectEntries({c.row});
        EXPECT_EQ(m->LabelImageListView->text(), c.label);
        const QWidget *panel = m->ImageListView->parentWidget();
        // Two pixels on each side are taken by the bevel, which is also why the expected positions
        // start at 2.
        const int roomW = panel->width() - 4, roomH = panel->height() - 4;
        // Entry n is n + 1 wide and 3 high. In a room of 100x60, row 0 (q = 1/3) is bound by the
        // height: 20x60 at x = 2 + 40 = 42. Row 9 (q = 10/3) is bound by the width: 100x30 at y =
        // 2 + 15 = 17.
        const double q = double(c.row + 1) / 3.0;
        const QRect g = m->ImageListView->geometry();
        // Fitted into the room, proportions kept, centred inside the bevel.
        if (double(roomW) / roomH > q) {
            EXPECT_EQ(g.height(), roomH);
            EXPECT_EQ(g.width(), static_cast<int>(std::lround(roomH * q)));
        } else {
            EXPECT_EQ(g.width(), roomW);
            EXPECT_EQ(g.height(), static_cast<int>(std::lround(roomW / q)));
        }
        EXPECT_EQ(g.x(), 2 + (roomW - g.width()) / 2);
        EXPECT_EQ(g.y(), 2 + (roomH - g.height()) / 2);
    }
    m->SelectEntries({});
    EXPECT_TRUE(m->LabelImageListView->text().isEmpty());
}

TEST_F(ManagerFixture, ArrowKeysShowThePreviewWhenReleased)
{
    auto m = shownForm(stockList(4));
    m->SetLibraryViewStyle(2);
    m->ListView1->setFocus();
    m->SelectEntries({0});
    // Down moves from the current row, so that is set along with the selection.
    m->ListView1->setCurrentRow(0);
    ASSERT_EQ(m->LabelImageListView->text(), QStringLiteral("e0.bmp (1x3)"));
    // Press and release are sent apart so that the state in between can be checked: the selection
    // has moved on but the label has not.
    QTest::keyPress(m->ListView1, Qt::Key_Down);
    ASSERT_EQ(m->SelectedEntries(), QList<int>{1});
    // Held: the preview still shows where the move began.
    EXPECT_EQ(m->LabelImageListView->text(), QStringLiteral("e0.bmp (1x3)"));
    QTest::keyRelease(m->ListView1, Qt::Key_Down);
    EXPECT_EQ(m->LabelImageListView->text(), QStringLiteral("e1.bmp (2x3)"));
}

TEST_F(ManagerFixture, PopupAndInfoTipFollowTheSide)
{
    writeNumberedPicture(other + "/p1.bmp", 3);
    auto m = shownForm(stockList(3));
    m->SetShellFolder(other);
    // A click in the library: delete and select-all only.
    QTest::mousePress(m->ListView1->viewport(), Qt::RightButton, Qt::NoModifier, centreOf(*m, 0));
    EXPECT_TRUE(m->TBToolbarExtPopup->isVisible());
    // The popup is put away first; the checks then read the visible state of its items, which
    // depends on the side last used.
    m->TBToolbarExtPopup->hide();
    EXPECT_FALSE(m->TBItemAddPopup->isVisible());
    EXPECT_TRUE(m->TBItemSupprPopup->isVisible());
    EXPECT_TRUE(m->TBItemAllSelectPopup->isVisible());
    // A selection in the browser: add and select-all only.
    m->SelectShellNames({"p1.bmp"});
    EXPECT_TRUE(m->TBItemAddPopup->isVisible());
    EXPECT_TRUE(m->TBItemAddPopup->isEnabled());
    EXPECT_FALSE(m->TBItemSupprPopup->isVisible());
    EXPECT_TRUE(m->TBItemAllSelectPopup->isVisible());
    EXPECT_EQ(m->TBItemAdd->toolTip(),
              QStringLiteral("Ajouter la ou les images sélectionnées à la liste des textures"));

    // The info tip shows the full path, in the large-icon view only.
    struct Case {
        int style;
        bool tip;
    } cases[] = {{0, true}, {1, false}, {2, false}, {3, false}};
    // The style number is also the index of its menu item. Outside style 0 the handler is empty,
    // so no tip can be asked for.
    for (const Case &c : cases) {
        m->SetLibraryViewStyle(c.style);
        EXPECT_EQ(static_cast<bool>(m->ListView1->OnInfoTip), c.tip) << c.style;
        EXPECT_TRUE(m->LibraryViewItems[c.style]->isChecked());
    }
    m->SetLibraryViewStyle(0);
    // Room for the items, with the events processed so that centreOf reads final positions.
    m->resize(1200, 800);
    QApplication::processEvents();
    QString text;
    QPoint screenPos;
    int width = 0;
    QRect bounds;
    ASSERT_TRUE(m->ListView1->InfoTipAt(centreOf(*m, 1), text, screenPos, width, bounds));
    // Wrapped to the label's width: cut into lines, nothing lost.
    EXPECT_TRUE(text.contains(QLatin1Char('\r')));
    // remove() changes text itself, so the check for line breaks has to come first.
    EXPECT_EQ(text.remove(QLatin1Char('\r')).remove(QLatin1Char('\n')), stock + "/e1.bmp");
}
