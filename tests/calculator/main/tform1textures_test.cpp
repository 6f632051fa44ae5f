/*
 * Checks how the texture library is filled from a stock and a user folder, stored in the settings,
 * read back, and replaced when the textures manager ends with OK. One fixture works on the
 * calculator window and loads the library on request; the other goes through the start-up form and
 * then uses the 2D window, whose fill chooser is also checked for cut captions. Modal forms are
 * driven by a runner that acts on the form and returns its result. Library, folders and runner are
 * global, so both teardowns reset them.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "calculatorwindowfixture.h"
#include "startfixture.h"
#include "calculator/startup/startingform.h"
#include "catalogue/operatorpads.h"
#include "graph2d/window/tfgraphiques.h"
#include "common/files/pictures.h"
#include "controls/widgets/modalform.h"
#include "controls/textures/texturelibrary.h"
#include "controls/textures/texturesmanagerform.h"
#include "controls/colors/colorpalettemenu.h"
#include "graphwidgets/fills/texturebox.h"
#include "../../support/textfits.h"
#include "platform/settingsstore.h"
#include "settings/registrystore.h"

using namespace jorvane;

namespace {

// Keeps the library's order, so comparing with a list checks the sorting as well as the content.
QStringList names()
{
    QStringList n;
    for (const TTexture &t : TextureLibrary())
        n << t.Name;
    return n;
}

class CalculatorTextures : public CalculatorWindowFixture {
protected:
    void SetUp() override
    {
        CalculatorWindowFixture::SetUp();
        stock = dir.filePath(QStringLiteral("stock"));
        user = dir.filePath(QStringLiteral("user"));
        QDir().mkpath(stock);
        QDir().mkpath(user);
        // Both folders are still empty here; a test writes its pictures first and then asks for
        // the loading.
        SetTextureFolders(stock, user, dir.path());
    }
    void TearDown() override
    {
        setModalFormRunner(nullptr);
        SetTextureFolders({}, {}, {});
        // The library outlives the form, and textures left in it would show up in the next test's
        // names.
        TextureLibrary().clear();
        CalculatorWindowFixture::TearDown();
    }
    // The width marks a picture so that a test can recognise it after loading; it also sets the
    // red part, width 3 giving 60. A failed ASSERT_TRUE leaves only this helper, not the calling
    // test.
    void writePicture(const QString &path, int width)
    {
        QImage image(width, 2, QImage::Format_RGB32);
        image.fill(QColor(width * 20 % 256, 90, 30));
        ASSERT_TRUE(SavePictureFile(image, path));
    }
    QString stock, user;
};

} // namespace

TEST_F(CalculatorTextures, SettingsKeepTheLibraryAndReadAtMost150)
{
    writePicture(stock + "/s10.bmp", 3);
    writePicture(stock + "/s9.bmp", 4);
    writePicture(user + "/u.gif", 5);
    data->LoadTextures();
    // Stock pictures come before user ones, and numbers within names sort by value: s9 precedes
    // s10, which plain text order would reverse.
    ASSERT_EQ(names(), (QStringList{"s9.bmp", "s10.bmp", "u.gif"}));
    EXPECT_EQ(data->FNTextures(), 3);
    ASSERT_TRUE(data->SaveTextures());

    // Read back from the settings, not from the folders: a picture added to the stock folder
    // since is not taken.
    writePicture(stock + "/s1.bmp", 6);
    // Emptied so that whatever is found next must come from the settings. A new scan of the
    // folders would also bring in s1.bmp.
    TextureLibrary().clear();
    data->LoadTexturesConfig();
    ASSERT_EQ(names(), (QStringList{"s9.bmp", "s10.bmp", "u.gif"}));
    EXPECT_TRUE(TextureLibrary()[2].IsUser);
    EXPECT_TRUE(TextureLibrary()[0].Stock);
    // Width 3 was given to s10.bmp, so the picture itself came back with its name and not just the
    // list entry.
    EXPECT_EQ(TextureLibrary()[1].Bitmap.width(), 3);

    // A list of 200 stored entries: the first 150 are read.
    QList<TextureEntry> many;
    for (int i = 0; i < 200; ++i) {
        const QString path = user + QStringLiteral("/m%1.bmp").arg(i);
        // Widths run from 1 to 9 and start again, which keeps the 200 files small.
        writePicture(path, 1 + i % 9);
        many.append(TextureEntry{path, true});
    }
    ASSERT_TRUE(SaveTexturesList(many));
    // The library still holds three textures here. Were they kept under a limit of 150, the last
    // name would be m146.bmp; m149.bmp shows that reading replaces the content.
    data->LoadTexturesConfig();
    ASSERT_EQ(data->FNTextures(), 150);
    EXPECT_EQ(TextureLibrary().back().Name, QStringLiteral("m149.bmp"));
}

TEST_F(CalculatorTextures, ManagerItemReplacesTheLibraryOnOk)
{
    for (int i = 0; i < 3; ++i)
        writePicture(stock + QStringLiteral("/t%1.bmp").arg(i), i + 2);
    data->LoadTextures();
    ASSERT_EQ(names().size(), 3);
    // A stale mark: no graph uses the texture, so the manager may delete it.
    TextureLibrary()[0].Used = true;
    ASSERT_TRUE(form->TBItemTexturesManager->isEnabled());

    int runs = 0;
    // The same deletion is made in both runs, and only the closing button differs: Cancel in the
    // first, OK in the second. This separates the effect of OK from that of the deletion inside
    // the manager.
    setModalFormRunner([&](TModalForm &f) {
        ++runs;
        auto &m = static_cast<TFTexturesManager &>(f);
        m.show();
        // The mark set by hand on the library has been worked out anew before the manager received
        // its entries.
        EXPECT_FALSE(m.Entries()[0].Used);
        m.SelectEntries({0});
        m.TBItemSuppr->trigger();
        QTest::mouseClick(runs == 1 ? m.ButtonCancel : m.ButtonOk, Qt::LeftButton);
        m.hide();
        // The simulated click on a button has set this result, which tells the menu item whether
        // to take over the list.
        return m.ModalResult();
    });
    form->TBItemTexturesManager->trigger();
    EXPECT_EQ(names(), (QStringList{"t0.bmp", "t1.bmp", "t2.bmp"}));
    form->TBItemTexturesManager->trigger();
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(names(), (QStringList{"t1.bmp", "t2.bmp"}));
    // Deleting takes the texture out of the library but leaves the stock picture on disk.
    EXPECT_TRUE(QFileInfo::exists(stock + "/t0.bmp"));
}

namespace {

// A start that is not the first (no guided tour disabling windows while the test runs), and
// what it leaves behind removed, the 2D window among it, as for every test of the start-up.
class StartupTextures : public StartFixture {
protected:
    void SetUp() override
    {
        StartFixture::SetUp();
        SettingsStore().WriteBool(QStringLiteral("ConfOptions"), QStringLiteral("BNOTFIRSTRUN"), true);
    }
    void TearDown() override
    {
        setModalFormRunner(nullptr);
        SetTextureFolders({}, {}, {});
        TextureLibrary().clear();
        StartFixture::TearDown();
    }
};

} // namespace

TEST_F(StartupTextures, StartLoadsTheLibraryAndTheGraphItemRunsTheManager)
{
    const QString stock = dir.filePath(QStringLiteral("stock"));
    // Only named, not created: the start-up has to make this folder, as checked below.
    const QString user = dir.filePath(QStringLiteral("user"));
    QDir().mkpath(stock);
    SetTextureFolders(stock, user, dir.path());
    // Written with a10 first, so the expected order cannot come from the order of creation.
    for (const char *name : {"a10.bmp", "a2.bmp"}) {
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        ASSERT_TRUE(SavePictureFile(image, stock + QLatin1Char('/') + QLatin1String(name)));
    }
    DestroyPads();
    TFStartingForm form({}, nullptr);
    ASSERT_TRUE(RunStartingForm(form));
    // Nothing stored yet: the folders were scanned, in natural order.
    EXPECT_EQ(names(), (QStringList{"a2.bmp", "a10.bmp"}));
    EXPECT_TRUE(QFileInfo(user).isDir());

    TFGraphiques *graph = FGraphiques();
    ASSERT_NE(graph, nullptr);
    ASSERT_TRUE(graph->TBItemTexturesManager->isEnabled());
    setModalFormRunner([&](TModalForm &f) {
        auto &m = static_cast<TFTexturesManager &>(f);
        m.show();
        m.SelectEntries({0});
        m.TBItemSuppr->trigger();
        QTest::mouseClick(m.ButtonOk, Qt::LeftButton);
        m.hide();
        return m.ModalResult();
    });
    graph->TBItemTexturesManager->trigger();
    // Entry 0 was a2.bmp, the first in natural order, so a10.bmp remains.
    EXPECT_EQ(names(), QStringList{"a10.bmp"});
}

// The fill chooser as the 2D window's background colour menu opens it ("Dégradés, ..."), at
// the size it opens with: every caption of every page whole and apart from the others ("Sélectionner
// une image" read "électionner une imag", "Couleur de motif" ran under the width's button).
TEST_F(StartupTextures, TheFillChooserShowsEveryCaptionWholeOnEachPage)
{
    SetTextureFolders(dir.filePath(QStringLiteral("stock")), dir.filePath(QStringLiteral("user")), dir.path());
    DestroyPads();
    TFStartingForm form({}, nullptr);
    ASSERT_TRUE(RunStartingForm(form));
    TFGraphiques *graph = FGraphiques();
    ASSERT_NE(graph, nullptr);
    graph->MakeTToolBarColors();
    // A menu sends this signal just before it opens. Emitting it by hand lets the window prepare
    // the palette without a menu on screen.
    emit graph->TBSubmenuItemBkgColor->aboutToShow();
    QAction *fills = graph->ColorPalette->FillsItem();
    ASSERT_NE(fills, nullptr);
    ASSERT_TRUE(fills->isEnabled());
    // Counts the pages really visited. If the chooser never opened, the checks inside the runner
    // would be skipped unnoticed, and the final comparison with 4 catches that.
    int pages = 0;
    setModalFormRunner([&](TModalForm &f) {
        auto &box = static_cast<TMyTextureBox &>(f);
        box.show();
        // Captions can be measured only once the window is on screen with its real sizes.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&box));
        EXPECT_GE(box.width(), TMyTextureBox::DesignedWidth);
        for (QWidget *page : {box.TabSheetGradients, box.TabSheetTextures, box.TabSheetBitMap, box.TabSheetMotifs}) {
            box.PageControl1->setCurrentWidget(page);
            // Lets the page just brought to the front be laid out before its texts are measured.
            QCoreApplication::processEvents();
            SCOPED_TRACE(page->objectName().toStdString());
            ExpectTextsWhole(page);
            ++pages;
        }
        // The wording is compared too, so that a caption cannot pass as whole by having been
        // shortened.
        EXPECT_EQ(box.ButtonOpenImage->text(), QStringLiteral("Sélectionner une image"));
        EXPECT_EQ(box.TBSubmenuItemMotifColor->text(), QStringLiteral("Couleur de motif"));
        EXPECT_EQ(box.TBSubmenuItemBkgStyleWidth->text(), QStringLiteral("Epaisseur de ligne/taille de motif"));
        // Ends the chooser as cancelled, with no fill chosen.
        return int(mrCancel);
    });
    fills->trigger();
    EXPECT_EQ(pages, 4);
}
