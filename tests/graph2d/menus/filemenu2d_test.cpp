// The 2D window's File menu and its one opening of any file, the recent lists in its menus,
// and the rules of its splitters.
#include "../../support/fakecalculatorcommands.h"
#include "graph2dfixture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>

#include "common/files/picturecodecs.h"
#include "controls/entries/entryview.h"
#include "platform/messagedialog.h"
#include "controls/widgets/mysplitter.h"
#include "controls/popups/popupwindow.h"
#include "controls/widgets/recentfilelist.h"
#include "documents/documentcommands.h"
#include "documents/documenthosts.h"
#include "documents/operatorfile.h"
#include "drawing/bitmap/bitmapobject.h"
#include "drawing/objects/objecttables.h"
#include "graph2d/window/companions2d.h"
#include "graphwidgets/links/graphlinks.h"
#include "graphwidgets/window/splitrules.h"
#include "graph2d/window/windowworkspace2d.h"
#include "language/optable/operatormemory.h"
#include "language/optable/operatorrename.h"
#include "settings/registrystore.h"

using namespace jorvane;

namespace {

// ---------------------------------------------------------------- the splitter rules

TEST(Splitters2D, GraphPanelSplitterKeepsTheEditorFloorAndTheMinimums)
{
    // Sizes before, drag, sizes after; each case checked by hand: what the graph panel gains,
    // the view and the editor's panel lose, and the editor keeps at least 105 pixels.
    const struct {
        TSplitHeights in;
        int split;
        int haut, view;
    } cases[] = {
        // No view: down as far as the editor keeps 105 (200 - 105 = 95 of the 150 asked).
        {{300, 50, 200, false, 0, 0}, 150, 395, 0},
        {{300, 50, 200, false, 0, 0}, 95, 395, 0},
        {{300, 50, 200, false, 0, 0}, 50, 350, 0},
        {{300, 50, 100, false, 0, 0}, 30, 300, 0}, // the editor already below its floor
        // Up: down to the graph panel's minimum, never up to it from below.
        {{300, 50, 200, false, 0, 0}, -100, 200, 0},
        {{300, 50, 200, false, 0, 0}, -280, 50, 0},
        {{40, 50, 200, false, 0, 0}, -10, 40, 0},
        {{300, 50, 200, true, 100, 54}, -20, 280, 100},
        {{300, 50, 200, false, 0, 0}, 0, 300, 0},
        // With the view: it gives first, down to 54; then the editor down to 105.
        {{300, 50, 200, true, 100, 54}, 30, 330, 70},
        {{300, 50, 200, true, 100, 54}, 100, 400, 54},
        {{300, 50, 120, true, 100, 54}, 100, 300 + 15 + 46, 54},
    };
    for (const auto &c : cases) {
        const TSplitResult r = SplitHautBas(c.in, c.split);
        EXPECT_EQ(r.Haut, c.haut) << "haut " << c.in.Haut << " bas " << c.in.Bas << " d " << c.split;
        EXPECT_EQ(r.View, c.view) << "haut " << c.in.Haut << " bas " << c.in.Bas << " d " << c.split;
        // What the panels above gain the editor's panel loses, and it keeps its floor.
        const int basAfter = c.in.Bas - (r.Haut - c.in.Haut) - (r.View - c.in.View);
        EXPECT_TRUE(basAfter >= PanelBasFloor || basAfter >= c.in.Bas) << c.split;
    }
}

TEST(Splitters2D, ViewSplitterNeverMovesFartherThanDragged)
{
    const struct {
        TSplitHeights in;
        int split;
        int haut, view;
    } cases[] = {
        {{300, 50, 200, true, 100, 54}, 50, 300, 150},
        {{300, 50, 200, true, 100, 54}, 150, 300, 195}, // the editor keeps 105
        {{300, 50, 200, true, 100, 54}, -30, 300, 70},
        {{300, 50, 200, true, 100, 54}, -46, 300, 54},
        // Past the view's minimum the graph panel gives the rest: 80 = 46 + 34.
        {{300, 50, 200, true, 100, 54}, -80, 266, 54},
        // ... unless it would go below its own minimum.
        {{60, 50, 200, true, 100, 54}, -80, 50, 54},
        {{300, 50, 200, true, 100, 54}, 0, 300, 100},
        // Not docked: nothing.
        {{300, 50, 200, false, 100, 54}, -80, 300, 100},
    };
    for (const auto &c : cases) {
        const TSplitResult r = SplitView(c.in, c.split);
        EXPECT_EQ(r.Haut, c.haut) << c.split;
        EXPECT_EQ(r.View, c.view) << c.split;
        if (c.in.ViewDocked && c.split < 0) {
            EXPECT_GE((c.in.Haut - r.Haut) + (c.in.View - r.View), 0);
            EXPECT_LE((c.in.Haut - r.Haut) + (c.in.View - r.View), -c.split);
        }
    }
}

TEST(Splitters2D, RightPanelSplitterKeepsBothMinimumWidths)
{
    const struct {
        int editor, editorMin, right, rightMin, split, after;
    } cases[] = {
        {300, 100, 150, 80, -50, 200},
        {300, 100, 150, 80, -250, 350}, // the editor stops at 100
        {90, 100, 150, 80, -10, 150},   // already narrower than its minimum
        {300, 100, 150, 80, 30, 120},
        {300, 100, 150, 80, 100, 80},
        {300, 100, 150, 80, 0, 150},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SplitBas(c.editor, c.editorMin, c.right, c.rightMin, c.split), c.after) << c.split;
}

// ---------------------------------------------------------------- the window

// The calculator as far as the File menu reaches it: its three recent lists, kept in memory,
// the windows its animations start from and the tables it was given.
class FakeCalculator final : public FakeCalculatorCommands {
public:
    FakeCalculator()
        : FakeCalculatorCommands({{{"TBMRUListMain", 6}, {"TBMRUList1", 4}, {"TBMRUListImages", 4}}})
    {
    }
    void SetAnimationWindow(QWidget *window, bool save) override { (save ? saveWindow : openWindow) = window; }
    void OpenTableInCalculator(const QString &fileName) override { calculatorTables << fileName; }

    QStringList calculatorTables;
    QWidget *openWindow = nullptr, *saveWindow = nullptr;
};

class FileMenu2DTest : public Graph2DFixture {
protected:
    void SetUp() override
    {
        Graph2DFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        documentState().reset();
        ClearPendingDefinitions();
        ViderToutesLesFonctions(true);
        SetOperatorPads(&pads);
        SetPadScreenSize(QSize(1024, 768));
        SetCalculatorCommands(&calculator);
        setDocumentWorkspace(&workspace);
        window = CreateFGraphiques();
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override
    {
        delete window;
        setDocumentWorkspace(nullptr);
        SetCalculatorCommands(nullptr);
        ClearPendingDefinitions();
        ViderToutesLesFonctions(true);
        SetOperatorPads(nullptr);
        SetPadScreenSize(QSize());
        documentState().reset();
        Graph2DFixture::TearDown();
    }
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // A document made by the headless driver from the lines.
    QString makeDocument(const QString &name, const QByteArray &lines)
    {
        const QString file = dir.filePath(name);
        QProcess driver;
        driver.start(QStringLiteral(JORVANE_ANALYSE_DRIVER), {QStringLiteral("--save"), file});
        EXPECT_TRUE(driver.waitForStarted());
        driver.write(lines);
        driver.closeWriteChannel();
        EXPECT_TRUE(driver.waitForFinished(60000));
        EXPECT_EQ(driver.exitCode(), 0);
        return file;
    }
    void type(const QString &text)
    {
        window->RichEditFonction->setFocus();
        window->RichEditFonction->Clear();
        QTest::keyClicks(window->RichEditFonction, text);
        QTest::keyClick(window->RichEditFonction, Qt::Key_Return);
    }
    QString notADocument(const QString &path) const
    {
        return QStringLiteral("Le fichier %1 n'est pas un fichier Jorvane valide!\r\rOuverture abandonnée...").arg(path);
    }
    QTemporaryDir dir;
    TFakeOperatorPads pads;
    FakeCalculator calculator;
    TGraph2DDocumentWorkspace workspace;
    TFGraphiques *window = nullptr;
};

TEST_F(FileMenu2DTest, DocumentsOpenByExtensionInAnyCaseAndOthersByTheirHeader)
{
    const QString made = makeDocument(QStringLiteral("w.jdf"), "fq(x)=x^2\n2+3\n");
    struct {
        const char *name;
    } names[] = {{"ESSAI.JDF"}, {"travail.dat"}, {"sans"}};
    for (const auto &n : names) {
        const QString path = dir.filePath(QString::fromUtf8(n.name));
        ASSERT_TRUE(QFile::copy(made, path)) << n.name;
        ViderToutesLesFonctions(true);
        documentState().DocumentFileName.clear();
        window->Open(path, window->TBItemOpen);
        EXPECT_EQ(documentState().DocumentFileName, path) << n.name;
        EXPECT_GE(FindStoredDefinition(QStringLiteral("fq")), 0) << n.name;
        EXPECT_EQ(calculator.openWindow, window) << "the open animation starts from this window";
    }
    // Neither a document's nor an operator file's header, and a video while there is no 3D
    // window: refused, the work unchanged.
    const QString open = documentState().DocumentFileName;
    for (const char *name : {"notes.dat", "film.avi"}) {
        const QString path = write(QString::fromUtf8(name), "rien de connu");
        dialogs.LastText.clear();
        window->Open(path, nullptr);
        EXPECT_EQ(dialogs.LastText, notADocument(path)) << name;
        EXPECT_EQ(documentState().DocumentFileName, open);
    }
    // A header longer than what is read, with no 0 byte: not a document either.
    const QString longer = write(QStringLiteral("long.bin"), QByteArray(5000, 'd'));
    window->Open(longer, nullptr);
    EXPECT_EQ(dialogs.LastText, notADocument(longer));
}

TEST_F(FileMenu2DTest, VideosPlayInThePreviewOfTheThreeDWindowMadeShownOrRestoredFirst)
{
    // The 3D window as the 2D window reaches it: what was asked of it, in order.
    struct Fake3D final : IGraph3DLink {
        bool exists = false, visible = false, minimised = false;
        QStringList calls;
        bool Exists() const override { return exists; }
        bool Create() override
        {
            calls << QStringLiteral("create");
            return exists = true;
        }
        bool Visible() const override { return visible; }
        bool Minimised() const override { return minimised; }
        void Close() override
        {
            calls << QStringLiteral("close");
            visible = false;
        }
        void Restore() override
        {
            calls << QStringLiteral("restore");
            minimised = false;
        }
        void ShowAtTopRight(int) override
        {
            calls << QStringLiteral("show");
            visible = true;
        }
        bool PlayVideo(const QString &fileName) override
        {
            calls << QStringLiteral("play ") + QFileInfo(fileName).fileName();
            return true;
        }
        IPanelOwner *Window3D(int) const override { return nullptr; }
        void Window3DPicture(int, QImage &) override {}
    } g3d;
    // Whatever their bytes: the player tells a damaged file itself.
    const QString film = write(QStringLiteral("Film.AVI"), "rien de connu");
    dialogs.LastText.clear();
    // No 3D window in this program: no player, the file is of no known kind.
    window->Open(film, window->TBItemOpen);
    EXPECT_EQ(dialogs.LastText, notADocument(film));
    dialogs.LastText.clear();

    SetGraph3DLink(&g3d);
    window->Open(film, window->TBItemOpen); // made and shown
    window->Open(film, nullptr);            // shown already: left as it is
    g3d.visible = false;
    window->Open(film, nullptr); // hidden: shown again
    g3d.minimised = true;
    window->Open(film, window->TBItemOpen); // minimised: restored, never closed
    SetGraph3DLink(nullptr);
    const QString play = QStringLiteral("play Film.AVI");
    EXPECT_EQ(g3d.calls.join(QStringLiteral(", ")).toStdString(),
              QStringList({QStringLiteral("create"), QStringLiteral("show"), play, play, QStringLiteral("show"), play,
                           QStringLiteral("restore"), play})
                  .join(QStringLiteral(", "))
                  .toStdString());
    EXPECT_TRUE(window->TBItemGraphique3D->isChecked());
    EXPECT_TRUE(dialogs.LastText.isEmpty());
}

TEST_F(FileMenu2DTest, OperatorFilesOpenByExtensionOrHeaderAndJoinTheRecentList)
{
    type(QStringLiteral("gq(x)=3*x"));
    if (pendingDefinition(1).PendingDefinition)
        MemoriseCandidate(1);
    ASSERT_GE(FindStoredDefinition(QStringLiteral("gq")), 0);
    const QString jop = dir.filePath(QStringLiteral("ops.JOP"));
    ASSERT_TRUE(SaveOperatorsFile(jop));
    const QString dat = dir.filePath(QStringLiteral("ops.dat"));
    ASSERT_TRUE(QFile::copy(jop, dat));
    // Operator files are read through the program's file host.
    FileOperatorMemoryHost host;
    IOperatorMemoryHost *previous = &operatorMemoryHost();
    setOperatorMemoryHost(&host);
    for (const QString &path : {jop, dat}) {
        ViderToutesLesFonctions(true);
        ASSERT_LT(FindStoredDefinition(QStringLiteral("gq")), 0);
        window->Open(path, window->TBItemOpen);
        EXPECT_GE(FindStoredDefinition(QStringLiteral("gq")), 0) << path.toStdString();
        EXPECT_EQ(calculator.lists[1]->Items().front(), path);
    }
    setOperatorMemoryHost(previous);
    // The operators menu's "Rech&arger" offers them.
    EXPECT_TRUE(window->TBSubmenuItemMRU->menuAction()->isEnabled());
    emit window->TBSubmenuItemMRU->aboutToShow();
    ASSERT_EQ(window->TBMRUListItem1->Actions().size(), 2);
    EXPECT_TRUE(window->TBMRUListItem1->Actions().front()->isVisible());
}

TEST_F(FileMenu2DTest, ATableFromTheMenuIsDrawnHereAndFromTheCommandLineGoesToTheCalculator)
{
    // Table files are read through the program's file host.
    FileTableHost host;
    ITableHost *previous = &tableHost();
    setTableHost(&host);
    const QString path = write(QStringLiteral("mesures.txt"), "1 2\n2 3\n3 5\n");
    window->Open(path, window->TBItemOpen);
    setTableHost(previous);
    EXPECT_EQ(window->StatusText(), QStringLiteral("analysé et tracé"));
    const QString call = QStringLiteral("point_hist(openfile_tab(\"") + path + QStringLiteral("\");x)");
    ASSERT_NE(window->EntryTexts(), nullptr);
    ASSERT_FALSE(window->EntryTexts()->isEmpty());
    EXPECT_EQ(window->EntryTexts()->last(), call);
    EXPECT_EQ(window->FunctionList().Functions.size(), 1u) << window->StatusText().toStdString();
    EXPECT_TRUE(calculator.calculatorTables.isEmpty());

    const qsizetype entries = window->EntryTexts()->size();
    window->Open(path, nullptr);
    EXPECT_EQ(calculator.calculatorTables, QStringList{path});
    EXPECT_EQ(window->EntryTexts()->size(), entries);

    // A name holding a double quote cannot be written between quotes: refused both ways.
    const QString quoted = write(QStringLiteral("me\"sures.jtb"), "1\n");
    for (QObject *sender : {static_cast<QObject *>(window->TBItemOpen), static_cast<QObject *>(nullptr)}) {
        dialogs.LastText.clear();
        window->Open(quoted, sender);
        EXPECT_EQ(dialogs.LastText, QStringLiteral("Impossible d'ouvrir le fichier %1!").arg(quoted));
    }
    EXPECT_EQ(window->EntryTexts()->size(), entries);
    EXPECT_EQ(calculator.calculatorTables.size(), 1);
}

TEST_F(FileMenu2DTest, APictureWaitsForAClickFromTheMenuAndLandsAtTheCornerFromTheCommandLine)
{
    window->SetImageSize(641, 481);
    QImage red(60, 40, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray bmp;
    ASSERT_TRUE(EncodeBmp(red, bmp));
    const QString path = write(QStringLiteral("photo.BMP"), bmp);

    window->Open(path, window->TBItemOpen);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->InsertToolCode, 9);
    ASSERT_TRUE(window->PendingPicture);
    EXPECT_EQ(window->PendingPicture->size(), QSize(60, 40));
    EXPECT_TRUE(window->ObjectTables().BitMapObjects.empty());
    EXPECT_EQ(calculator.lists[2]->Items(), QStringList{path});

    window->ArmToolByCode(0);
    // The new picture's editor panel opens: it is closed at once.
    QTimer::singleShot(0, [this] {
        for (TPopupWindow *p : window->findChildren<TPopupWindow *>())
            if (p->Running())
                QTest::keyClick(p, Qt::Key_Escape);
    });
    window->Open(path, nullptr);
    const auto &shapes = window->ObjectTables().BitMapObjects;
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0]->BitMapSource.size(), QSize(60, 40));
    EXPECT_EQ(shapes[0]->BitMapSource.pixel(3, 3), red.pixel(3, 3));
    // Its top-left corner at the graph's: red inside the first 60 x 40 pixels, not beyond.
    window->UnselectImageObjects();
    window->RedrawObjects();
    const QImage &graph = window->Core.Plot.GraphBitmap;
    for (const QPoint p : {QPoint(12, 12), QPoint(45, 25), QPoint(55, 35)})
        EXPECT_EQ(PixelColour(graph, p.x(), p.y()), RGBColor(255, 0, 0)) << p.x() << "," << p.y();
    for (const QPoint p : {QPoint(12, 50), QPoint(70, 12), QPoint(320, 240)})
        EXPECT_NE(PixelColour(graph, p.x(), p.y()), RGBColor(255, 0, 0)) << p.x() << "," << p.y();

    // A picture that cannot be read: its message, no change, out of the recent list.
    const int tool = window->InsertToolCode;
    const QString damaged = write(QStringLiteral("abime.gif"), "GIF89a");
    calculator.lists[2]->Add(damaged);
    QStringList titles, texts;
    QImage icon;
    setMessageBoxRunner([&](QMessageBox &box) {
        titles << box.windowTitle();
        texts << box.text();
        icon = box.iconPixmap().toImage();
        return int(QMessageBox::Ok);
    });
    window->Open(damaged, window->TBItemOpen);
    setMessageBoxRunner(nullptr);
    ASSERT_EQ(titles, QStringList{QStringLiteral("Chargement de l'image impossible!")});
    EXPECT_EQ(texts.front(), QStringLiteral("Le fichier ") + damaged
                                 + QStringLiteral("\rne peut être ouvert.\r\rLe fichier est endommagé ou n'a pas "
                                                  "un format d'image reconnu."));
    // The message shows its own picture: on the window's colour, a question mark in blue and
    // no red cross (that one is for a file that cannot be written).
    ASSERT_FALSE(icon.isNull());
    const QColor back = QApplication::palette().color(QPalette::Window);
    EXPECT_EQ(QColor(icon.pixel(0, 0)).rgb(), back.rgb());
    EXPECT_EQ(QColor(icon.pixel(icon.width() - 1, icon.height() - 1)).rgb(), back.rgb());
    int blues = 0, reds = 0;
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x) {
            const QColor c(icon.pixel(x, y));
            blues += c.blue() > 150 && c.red() < 80 && c.green() < 80;
            reds += c.red() > 150 && c.green() < 80 && c.blue() < 80;
        }
    EXPECT_GT(blues, 20);
    EXPECT_EQ(reds, 0);
    EXPECT_EQ(window->InsertToolCode, tool);
    EXPECT_EQ(shapes.size(), 1u);
    EXPECT_EQ(calculator.lists[2]->Items(), QStringList{path});
}

// With no folder stored, the open dialog starts in the user's documents folder, or in the home
// folder when there is none: never in the working folder of the process.
TEST_F(FileMenu2DTest, TheOpenDialogStartsInTheDocumentsFolderNotTheWorkingFolder)
{
    const QByteArray home = qgetenv("HOME"), config = qgetenv("XDG_CONFIG_HOME");
    const QString fakeHome = dir.filePath(QStringLiteral("maison"));
    ASSERT_TRUE(QDir().mkpath(fakeHome + QStringLiteral("/Documents")));
    qputenv("HOME", fakeHome.toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (fakeHome + QStringLiteral("/.config")).toLocal8Bit());
    directories().reset();
    ASSERT_NE(QDir::currentPath(), fakeHome);
    auto shownFolder = [&] {
        QString shown;
        QTimer::singleShot(0, [&] {
            if (auto *d = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
                shown = d->directory().absolutePath();
                d->reject();
            }
        });
        window->TBItemOpenClick(nullptr);
        return shown;
    };
    for (const QString &stored : {QString(), dir.filePath(QStringLiteral("absent"))}) {
        directories().folder(FileKind::Documents) = stored;
        EXPECT_EQ(shownFolder(), fakeHome + QStringLiteral("/Documents")) << stored.toStdString();
    }
    // A stored folder that exists wins.
    directories().folder(FileKind::Documents) = dir.path();
    EXPECT_EQ(shownFolder(), QDir(dir.path()).absolutePath());
    // No documents folder: the home folder.
    ASSERT_TRUE(QDir(fakeHome).rmdir(QStringLiteral("Documents")));
    directories().folder(FileKind::Documents).clear();
    EXPECT_EQ(shownFolder(), fakeHome);
    qputenv("HOME", home);
    if (config.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", config);
    directories().reset();
}

TEST_F(FileMenu2DTest, FileMenuFollowsTheDocument)
{
    const struct {
        const char *name; // relative to the folder; "" untitled
        bool modified;
        bool canNew;
        int newImage;
        bool canClose;
        const char *close;
    } cases[] = {
        {"", false, false, 47, false, "Fe&rmer"},
        {"", true, true, 48, false, "Fe&rmer"},
        {"essai.old.jdf", false, true, 48, true, "Fe&rmer essai"},
        {"Mon travail.JDF", true, true, 48, true, "Fe&rmer Mon travail"},
    };
    for (const auto &c : cases) {
        documentState().DocumentFileName = *c.name ? dir.filePath(QString::fromUtf8(c.name)) : QString();
        documentWindows().SetModified(c.modified);
        emit window->TBSubMenuItemFile->aboutToShow();
        EXPECT_EQ(window->TBItemNewDocument->isEnabled(), c.canNew) << c.name;
        EXPECT_EQ(window->TBItemNewDocument->data().toInt(), c.newImage) << c.name;
        EXPECT_EQ(window->TBItemCloseDocument->isEnabled(), c.canClose) << c.name;
        EXPECT_EQ(window->TBItemCloseDocument->text(), QString::fromUtf8(c.close)) << c.name;
    }
    documentWindows().SetModified(false);
    // The items are in the File menu, the open ones on the standard tool bar.
    for (QAction *a : {window->TBItemOpen, window->TBItemSave, window->TBItemSaveUnder})
        EXPECT_TRUE(window->TBSubMenuItemFile->actions().contains(a));
    EXPECT_TRUE(window->TBToolbarStandardFGraphiques->actions().contains(window->TBItemOpen2));
}

TEST_F(FileMenu2DTest, SaveWritesTheNamedDocumentFromThisWindow)
{
    type(QStringLiteral("x^2"));
    const QString path = dir.filePath(QStringLiteral("essai.jdf"));
    documentState().DocumentFileName = path;
    window->TBItemSave->trigger();
    EXPECT_EQ(calculator.saveWindow, window) << "the save animation starts from this window";
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(21).startsWith("documentJorvane2.1.1"));
    f.close();
    // What was saved opens again by the same window's Open.
    window->cmd_Raz(window->cmdRazMenu);
    ASSERT_TRUE(window->FunctionList().Functions.empty());
    documentState().DocumentFileName.clear();
    window->Open(path, window->TBItemOpen2);
    EXPECT_EQ(documentState().DocumentFileName, path);
    EXPECT_EQ(window->FunctionList().Functions.size(), 1u);
    // Untitled, Save asks for a name; none given, nothing is written.
    documentState().DocumentFileName.clear();
    QFile::remove(path);
    window->TBItem6->trigger();
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(FileMenu2DTest, RecentListsShowAndHideFromTheShowMenu)
{
    const QString a = write(QStringLiteral("a.jop"), "x"), b = write(QStringLiteral("b.jdf"), "x");
    calculator.lists[1]->Add(a);
    calculator.lists[0]->Add(b);
    ASSERT_EQ(window->TBSubMenuItemShow->title(), QStringLiteral("&Afficher"));
    emit window->TBSubMenuItemShow->aboutToShow();
    EXPECT_TRUE(window->TBItemMRUListOprVisible->isEnabled());
    EXPECT_TRUE(window->TBItemMRUListMainVisible->isEnabled());
    EXPECT_FALSE(window->TBItemMRUListImagesVisible->isEnabled()) << "no recent picture";
    ASSERT_TRUE(window->TBItemMRUListOprVisible->isChecked());

    window->TBItemMRUListOprVisible->trigger();
    EXPECT_FALSE(options().BRECENTOPRFILELISTVISIBLE);
    EXPECT_EQ(calculator.shownCalls, QStringList{QStringLiteral("1:0")});
    emit window->TBSubMenuItemFile->aboutToShow();
    ASSERT_EQ(window->TBMRUListItemOpr->Actions().size(), 1);
    EXPECT_FALSE(window->TBMRUListItemOpr->Actions().front()->isVisible());
    EXPECT_TRUE(window->TBMRUListItemMain->Actions().front()->isVisible());
    // The tool-bar drop-down shows every list all the same.
    emit window->TBSubmenuItemMRU2->aboutToShow();
    EXPECT_TRUE(window->TBMRUListItemOpr2->Actions().front()->isVisible());
    window->TBItemMRUListOprVisible->trigger();
    emit window->TBSubMenuItemFile->aboutToShow();
    EXPECT_TRUE(window->TBMRUListItemOpr->Actions().front()->isVisible());

    // The graph hints item follows the hint options.
    hintOptions().BHINT = false;
    emit window->TBSubMenuItemShow->aboutToShow();
    EXPECT_FALSE(window->TBItemGraphHint->isEnabled());
    EXPECT_FALSE(window->TBItemGraphHint->isChecked());
    hintOptions().BHINT = true;
    hintOptions().BHINTGRAPH2D = true;
    emit window->TBSubMenuItemShow->aboutToShow();
    EXPECT_TRUE(window->TBItemGraphHint->isEnabled());
    EXPECT_TRUE(window->TBItemGraphHint->isChecked());
}

TEST_F(FileMenu2DTest, DraggingTheGraphSplitterDownStopsAtTheEditorFloor)
{
    window->resize(700, 900);
    window->show();
    QApplication::processEvents();
    ASSERT_NE(window->MySplitterHautBas, nullptr);
    // The editor's panel at 200 pixels.
    const QList<int> sizes = window->SplitterHautBas->sizes();
    int total = 0;
    for (int s : sizes)
        total += s;
    window->SetPanelHautHeight(total - window->MySplitterHautBas->height() - 200);
    QApplication::processEvents();
    ASSERT_EQ(window->PanelBasHeight(), 200);
    const int haut = window->PanelHaut->height();

    // A drag of 150 pixels down, as the mouse does it.
    TMySplitter *s = window->MySplitterHautBas;
    const QPoint from(20, 3), to(20, 153);
    auto send = [s](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent e(type, QPointF(at), QPointF(s->mapToGlobal(at)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(s, &e);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    QApplication::processEvents();
    EXPECT_EQ(s->NewSplit(), 150);
    EXPECT_EQ(window->PanelHaut->height(), haut + 95);
    EXPECT_EQ(window->PanelBasHeight(), PanelBasFloor);

    // Back up by 40: the graph panel gives them.
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, from - QPoint(0, 40), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, from - QPoint(0, 40), Qt::LeftButton, Qt::NoButton);
    QApplication::processEvents();
    EXPECT_EQ(window->PanelHaut->height(), haut + 55);
    EXPECT_EQ(window->PanelBasHeight(), PanelBasFloor + 40);
    window->hide();
}

TEST_F(FileMenu2DTest, DraggingTheViewSplitterUpPastTheViewMinimumTakesTheRestFromTheGraph)
{
    // Closing the view below remembers its height for the next window: given back at the end.
    const int remembered = EntryViewRememberedHeight(evGraph2D);
    window->resize(700, 900);
    window->show();
    QApplication::processEvents();
    type(QStringLiteral("x^2"));
    type(QStringLiteral("x^3"));
    window->SpeedButtonOpenRichEditViewClick();
    QApplication::processEvents();
    TFRichEditViewNew *view = EntryViewRef(evGraph2D);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->Docked() && view->ToolWindowVisible());
    ASSERT_NE(window->MySplitterView, nullptr);
    view->SetToolWindowHeight(100);
    QApplication::processEvents();
    const int haut = window->PanelHaut->height();
    const int bas = window->PanelBasHeight();
    ASSERT_GT(haut - 30, window->PanelHaut->minimumSizeHint().height());

    // Up by 76: the view gives 46 down to 50 + 4, the graph panel the other 30.
    TMySplitter *s = window->MySplitterView;
    const QPoint from(20, 3), to(20, 3 - 76);
    auto send = [s](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent e(type, QPointF(at), QPointF(s->mapToGlobal(at)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(s, &e);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    QApplication::processEvents();
    EXPECT_EQ(s->NewSplit(), -76);
    EXPECT_EQ(view->ToolWindowHeight(), EntryViewMinClientHeight + 4);
    EXPECT_EQ(window->PanelHaut->height(), haut - 30);
    EXPECT_EQ(window->PanelBasHeight(), bas + 76) << "the editor's panel gets what was dragged";

    // The graph splitter down by 20 with the view docked: the view gives them.
    TMySplitter *g = window->MySplitterHautBas;
    auto sendG = [g](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent e(type, QPointF(at), QPointF(g->mapToGlobal(at)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(g, &e);
    };
    view->SetToolWindowHeight(100);
    QApplication::processEvents();
    const int haut2 = window->PanelHaut->height(), bas2 = window->PanelBasHeight();
    sendG(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    sendG(QEvent::MouseMove, from + QPoint(0, 20), Qt::NoButton, Qt::LeftButton);
    sendG(QEvent::MouseButtonRelease, from + QPoint(0, 20), Qt::LeftButton, Qt::NoButton);
    QApplication::processEvents();
    EXPECT_EQ(window->PanelHaut->height(), haut2 + 20);
    EXPECT_EQ(view->ToolWindowHeight(), 80);
    EXPECT_EQ(window->PanelBasHeight(), bas2);
    window->SpeedButtonOpenRichEditViewClick();
    window->hide();
    EntryViewRememberedHeight(evGraph2D) = remembered;
}

TEST_F(FileMenu2DTest, DraggingTheEditorSplitterSizesTheRightPanelAndKeepsTheEditorMinimum)
{
    window->resize(700, 900);
    window->show();
    QApplication::processEvents();
    ASSERT_NE(window->MySplitterBas, nullptr);
    ASSERT_NE(window->PanelBasDroit, nullptr);
    QWidget *editor = window->RichEditFonction->parentWidget();
    QWidget *right = window->PanelBasDroit;
    TMySplitter *s = window->MySplitterBas;
    // The entry buttons live in the panel at the right, the splitter against its left edge.
    for (QWidget *b : {static_cast<QWidget *>(window->ButtonOk), static_cast<QWidget *>(window->effacerentrees),
                       static_cast<QWidget *>(window->cmdRichEditFonctionRaz)})
        EXPECT_EQ(b->parentWidget(), right) << b->objectName().toStdString();
    EXPECT_EQ(s->x() + s->width(), right->x());
    const int w0 = right->width(), e0 = editor->width();
    ASSERT_GE(w0, PanelBasDroitMinWidth);
    ASSERT_GT(e0, PanelRichEditFonctionMinWidth + 60);

    auto drag = [s](int dx) {
        const QPoint from(3, 20), to(3 + dx, 20);
        auto send = [s](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
            QMouseEvent e(type, QPointF(at), QPointF(s->mapToGlobal(at)), button, buttons, Qt::NoModifier);
            QApplication::sendEvent(s, &e);
        };
        send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
        QApplication::processEvents();
    };
    // Left by 50: the panel at the right takes them from the editor.
    drag(-50);
    EXPECT_EQ(s->NewSplit(), -50);
    EXPECT_EQ(right->width(), w0 + 50);
    EXPECT_EQ(editor->width(), e0 - 50);
    EXPECT_EQ(s->x() + s->width(), right->x());
    // A click without a move changes nothing.
    drag(0);
    EXPECT_EQ(right->width(), w0 + 50);
    // Right by far more than the panel has: it stops at its minimum, the editor gets the rest.
    drag(200);
    EXPECT_EQ(right->width(), PanelBasDroitMinWidth);
    EXPECT_EQ(editor->width(), e0 + w0 - PanelBasDroitMinWidth);
    // Left by 100 more than the editor can give: the editor stops at its minimum.
    const int e1 = editor->width();
    drag(-(e1 - PanelRichEditFonctionMinWidth + 100));
    EXPECT_EQ(right->width(), PanelBasDroitMinWidth + e1 - PanelRichEditFonctionMinWidth);
    EXPECT_EQ(editor->width(), PanelRichEditFonctionMinWidth);
    EXPECT_EQ(s->x() + s->width(), right->x());
    // Once at its minimum, the editor gives nothing more.
    drag(-30);
    EXPECT_EQ(editor->width(), PanelRichEditFonctionMinWidth);
    EXPECT_EQ(right->width(), PanelBasDroitMinWidth + e1 - PanelRichEditFonctionMinWidth);
    window->hide();
}

} // namespace
