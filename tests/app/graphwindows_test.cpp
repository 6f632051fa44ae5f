// The 3D windows beside a real 2D window, as the program starts them (each test of this program
// starts from the program's start-up, programhosts.cpp): closing the main 3D window unchecks the
// "Graphique 3D" items of the 2D window, a pad taken by a 3D window leaves the 2D window, a
// constant item of the 3D window opens the dialog of the main 2D window, the surface dialog
// takes the pictures of the 2D graph, the document's properties count the 3D windows, and the
// value viewer of the Afficher menu shows each node's value beside the coordinates it was taken at.
#include "../graph3d/closing3dfixture.h"
#include "../graph3d/displaycommands3dfixture.h"
#include "../graph3d/gldocument3dfixture.h"
#include "../graph3d/operators3dfixture.h"
#include "../graph3d/sampledtablecases.h"

#include "graph2d/window/tfgraphiques.h"
#include "graphwidgets/documents/documentproperties.h"
#include "graphwidgets/window/graphimage.h"
#include "platform/windowplacement.h"
#include "graph3d/tables/valuetables3d.h"
#include "graph3d/tools/domaindialog3d.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QTreeWidget>

namespace jorvane {
namespace {

TEST_F(Closing3DTest, ClosingTheMainWindowClosesTheCloneAndClearsTheMarksOfTheOtherWindows)
{
    ClearPendingDefinitions();
    ViderToutesLesFonctions(true);
    TFGraphiques *graph2D = CreateFGraphiques();
    ASSERT_NE(graph2D, nullptr);
    {
        Window3D w;
        w.type(QStringLiteral("x*y"));
        TFGraphiques3D *c = openClone(w);
        ASSERT_NE(c, nullptr);
        for (QAction *a : {graph2D->TBItemGraphique3D, graph2D->OcmdFGraphiques3D})
            a->setChecked(true);
        QAction *exit = item(w.window, "cmdExit");
        ASSERT_NE(exit, nullptr);
        EXPECT_EQ(exit->text(), QStringLiteral("Fermer"));
        exit->trigger();
        EXPECT_FALSE(w->isVisible());
        EXPECT_FALSE(c->isVisible());
        EXPECT_EQ(FGraphiques3D(), w.window); // only hidden
        EXPECT_EQ(FGraphiques3DClone(), c);
        EXPECT_FALSE(w->OcmdClone->isChecked());
        EXPECT_FALSE(w->Clnedelafentregraphique1->isChecked());
        EXPECT_EQ(calculatorItemsUnchecked, 1);
        EXPECT_FALSE(graph2D->TBItemGraphique3D->isChecked());
        EXPECT_FALSE(graph2D->OcmdFGraphiques3D->isChecked());
        // Shown again, the window has its function.
        w->show();
        EXPECT_EQ(w->NbFComposite(), 1);
        EXPECT_EQ(*w->EntryTexts(), QStringList{QStringLiteral("x*y")});
    }
    delete graph2D;
    ClearPendingDefinitions();
}

// The properties dialog shows each graph window that exists, the 3D ones as the 2D ones.
TEST_F(Closing3DTest, ThePropertiesOfTheDocumentCountTheWindowsThatExist)
{
    ClearPendingDefinitions();
    ViderToutesLesFonctions(true);
    TFGraphiques *graph2D = CreateFGraphiques();
    ASSERT_NE(graph2D, nullptr);
    {
        Window3D w;
        w.type(QStringLiteral("x*y"));
        auto shown = [](const TFProperties &f, int panel) {
            return QStringList{f.Dims[panel]->text(), f.Entries[panel]->text(), f.Functions[panel]->text(),
                               f.Objects[panel]->text()};
        };
        {
            TFProperties f(w.window);
            f.FormShow();
            EXPECT_TRUE(f.Panels[0]->isEnabled());
            const QSize picture = w->ImageGraphique->size();
            ASSERT_GT(picture.width(), 0);
            EXPECT_EQ(shown(f, 2), (QStringList{QStringLiteral("%1×%2 pixels ²").arg(picture.width()).arg(picture.height()),
                                                QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("0")}));
            EXPECT_TRUE(f.Panels[2]->isEnabled());
            EXPECT_TRUE(f.Titles[2]->isEnabled());
            // No clone yet: zeros, greyed.
            EXPECT_EQ(shown(f, 3), (QStringList{QStringLiteral("0×0 pixels ²"), QStringLiteral("0"),
                                                QStringLiteral("0"), QStringLiteral("0")}));
            EXPECT_FALSE(f.Panels[3]->isEnabled());
        }
        TFGraphiques3D *c = openClone(w);
        ASSERT_NE(c, nullptr);
        TFProperties f(w.window);
        f.FormShow();
        EXPECT_TRUE(f.Panels[3]->isEnabled());
        EXPECT_EQ(f.Dims[3]->text(), QStringLiteral("%1×%2 pixels ²")
                                         .arg(c->ImageGraphique->width())
                                         .arg(c->ImageGraphique->height()));
    }
    delete graph2D;
    ClearPendingDefinitions();
}

TEST_F(Operators3DTest, ThePadsFollowTheModeItemsOfTheWindowThatTakesThem)
{
    Window3D w;
    w->show();
    w->cmdClone_Click();
    TFGraphiques3D *c = FGraphiques3DClone();
    ASSERT_NE(c, nullptr);
    TFGraphiques *g = CreateFGraphiques();
    ASSERT_NE(g, nullptr);

    // The constants pad twice in the main window: taken, then given back.
    w->ModeItems[omConstantes]->trigger();
    EXPECT_EQ(pads.Pads[omConstantes].Caption, QStringLiteral("Constantes=>Graphique 3D"));
    EXPECT_TRUE(w->PadModes[omConstantes]);
    EXPECT_TRUE(w->ModeItems[omConstantes]->isChecked());
    EXPECT_TRUE(w->ModeMenuItems[omConstantes]->isChecked());
    EXPECT_FALSE(pads.Pads[omConstantes].CalculatorItem);
    EXPECT_TRUE(pads.Pads[omConstantes].Visible);
    w->ModeItems[omConstantes]->trigger();
    EXPECT_EQ(pads.Pads[omConstantes].Caption, QStringLiteral("Constantes=>Jorvane"));
    EXPECT_FALSE(w->PadModes[omConstantes]);
    EXPECT_FALSE(w->ModeMenuItems[omConstantes]->isChecked());
    EXPECT_TRUE(pads.Pads[omConstantes].CalculatorItem);
    EXPECT_FALSE(pads.Pads[omConstantes].Visible);

    // The standard functions: the calculator's caption follows.
    w->ModeItems[omStandard]->trigger();
    EXPECT_EQ(pads.Pads[omStandard].Caption, QStringLiteral("Fonctions standard=>Graphique 3D"));
    EXPECT_EQ(calculator.CaptionUpdates, 1);
    w->ModeItems[omStandard]->trigger();
    EXPECT_EQ(pads.Pads[omStandard].Caption, QStringLiteral("Fonctions standard"));
    EXPECT_EQ(calculator.CaptionUpdates, 2);

    // The elliptic pad in the 2D window, then in the main 3D window, then in the clone: one
    // window holds it at a time.
    g->cmdModeStandard_Click(g->ModeItems[omElliptiques]);
    ASSERT_TRUE(g->Modes[omElliptiques]);
    w->ModeItems[omElliptiques]->trigger();
    EXPECT_FALSE(g->Modes[omElliptiques]);
    EXPECT_FALSE(g->ModeItems[omElliptiques]->isChecked());
    c->ModeItems[omElliptiques]->trigger();
    EXPECT_EQ(pads.Pads[omElliptiques].Caption, QStringLiteral("Intégrales elliptiques..=>Clône gr"));
    EXPECT_TRUE(c->PadModes[omElliptiques]);
    EXPECT_FALSE(w->PadModes[omElliptiques]);
    EXPECT_FALSE(w->ModeItems[omElliptiques]->isChecked());
    EXPECT_FALSE(w->ModeMenuItems[omElliptiques]->isChecked());
    c->ModeItems[omTableaux]->trigger();
    EXPECT_EQ(pads.Pads[omTableaux].Caption, QStringLiteral("Opérateurs de tableaux=>Clône graphique 3D"));

    // A window the user dragged to the screen's bottom right, partly off it (a move of the
    // window system's, which the program leaves alone, stood for by one made without the
    // program's placement): the pad stays inside, 30 pixels above the bottom.
    pads.Pads[omCommandes].Geometry = QRect(0, 0, 200, 300);
    RemoveWindowPlacement();
    w->move(1500, 900);
    InstallWindowPlacement();
    w->ModeItems[omCommandes]->trigger();
    const QRect p = pads.Pads[omCommandes].Geometry;
    EXPECT_EQ(p.x(), 1600 - 200);
    EXPECT_EQ(p.y(), 1000 - 300 - 30);
    delete g;
}

TEST_F(DisplayCommands3DTest, AConstantItemOpensItsDialogAtItsOwnPlaceAndTheEntryPopupsAtThePopupPoint)
{
    TFGraphiques *graph2D = CreateFGraphiques();
    ASSERT_NE(graph2D, nullptr);
    {
        Window3D w;
        w.type(QStringLiteral("kq=3"));
        if (pendingDefinition(4).PendingDefinition)
            MemoriseCandidate(4);
        ASSERT_GE(FindStoredDefinition(QStringLiteral("kq")), 0);
        emit w->OperatorsMenu->aboutToShow();
        QAction *item = w->TBSubmenuItemModifyCons->actions().value(0);
        ASSERT_NE(item, nullptr);
        QPoint place(1, 1);
        QString name;
        setModalFormRunner([&](TModalForm &form) {
            auto &f = static_cast<TFModifyConstanteBox &>(form);
            place = QPoint(f.WishedLeft, f.WishedTop);
            name = f.ConstanteName;
            return int(mrCancel);
        });
        emit w->TBSubmenuItemModifyCons->triggered(item);
        EXPECT_EQ(name, QStringLiteral("kq"));
        EXPECT_EQ(place, QPoint(DefaultDialogPosition, DefaultDialogPosition));
        // The entry's pop-up over the constant: its dialog where the pop-up opened.
        w->RichEditFonction->Clear();
        w->RichEditFonction->SetAllText(QStringLiteral("kq"), w->RichEditFonction->TypingFormat());
        w->RichEditFonctionMouseDown(QPoint(3, 5), false);
        ASSERT_EQ(w->EntryClickConstantName, QStringLiteral("kq"));
        const QPoint popup = w->PopupDialogPosition;
        EXPECT_NE(popup, QPoint(DefaultDialogPosition, DefaultDialogPosition));
        name.clear();
        w->TBItemModifyCons->trigger();
        EXPECT_EQ(name, QStringLiteral("kq"));
        EXPECT_EQ(place, popup);
        // The colours submenu of the menu bar puts the next dialog back at its own place.
        emit w->TBSubmenuItemMenuColorsGraph->aboutToShow();
        EXPECT_EQ(w->PopupDialogPosition, QPoint(DefaultDialogPosition, DefaultDialogPosition));
    }
    delete graph2D;
}

// ---------------------------------------------------------------- surface looks

// What a document keeps of a surface's look, and the picture it draws.
struct SurfaceLook {
    std::uint8_t Mode = 0, Style = 0, Brush = 0;
    QString Name;
    bool Transparent = false;
    float Transparence = 0;
    QImage Picture; // RGB32
    bool operator==(const SurfaceLook &) const = default;
};

SurfaceLook LookOf(const CFcomposite &f)
{
    return SurfaceLook{f.TextureModeFComposite3D, f.GradientStyle, f.BkgBrushStyle, f.TextureName,
                       f.TextureBTransparent, f.TextureTransparence,
                       f.TextureBitMap.isNull() ? QImage() : f.TextureBitMap.convertToFormat(QImage::Format_RGB32)};
}

class GLSurfaceLooks3DTest : public GLDocument3DTest {
protected:
    void SetUp() override
    {
        GLDocument3DTest::SetUp();
        if (IsSkipped())
            return;
        library = TextureLibrary();
        fillPictureFiles().reset();
        fillPictureFiles().UserFolder = path(QStringLiteral("user"));
        options().BCOMPRESSBITMAPS = false;
        documentState().AskPictureCompression = false;
    }
    void TearDown() override
    {
        setModalFormRunner({});
        SetFillPictureFileChooser({});
        fillPictureFiles().reset();
        TextureLibrary() = library;
        options() = ConfOptions();
        GLDocument3DTest::TearDown();
    }
    static void click(QWidget *w)
    {
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2));
    }
    // "modifier..." of the first function's submenu runs the surface dialog, where act plays
    // the user before Ok.
    static void modifySurface(Window3D &w, const std::function<void(TMyTexture3DBox &)> &act)
    {
        setModalFormRunner([&act](TModalForm &form) {
            auto &box = static_cast<TMyTexture3DBox &>(form);
            box.show();
            act(box);
            click(box.ButtonOk);
            return box.ModalResult();
        });
        TriggerSurfaceModify(w.window);
        setModalFormRunner({});
    }
    // A picture of smooth colours and a few sharp edges, w x h.
    static QImage picture(int w, int h, int seed)
    {
        QImage img(w, h, QImage::Format_RGB32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                img.setPixel(x, y, qRgb((x * 255) / w, (y * 255) / h, ((x / 4 + y / 4 + seed) % 2) * 200));
        return img;
    }
    static void transparent(TMyTexture3DBox &box, const char *percent)
    {
        if (!box.CheckBoxBTransparent->isChecked())
            click(box.CheckBoxBTransparent);
        box.EditTransparence->setFocus();
        box.EditTransparence->selectAll();
        QTest::keyClicks(box.EditTransparence, QString::fromLatin1(percent));
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(box.EditTransparence, &out);
    }
    TArrayTTexture library;
};

TEST_F(GLSurfaceLooks3DTest, EveryLookTheSurfaceDialogOffersComesBackWithItsPicture)
{
    // Two library textures, a picture file, the clipboard, the graphs of the four windows.
    TArrayTTexture textures(2);
    for (int i = 0; i < 2; ++i) {
        textures[size_t(i)].Bitmap = picture(32 + 8 * i, 24, i);
        textures[size_t(i)].Name = QStringLiteral("lib%1.bmp").arg(i);
        textures[size_t(i)].Index = i;
    }
    TextureLibrary() = textures;
    QString file = path(QStringLiteral("photo.bmp"));
    ASSERT_TRUE(picture(40, 30, 1).save(file, "BMP"));
    SetFillPictureFileChooser([&](QWidget *, const QString &, const QString &, const QString &, const QString &,
                                  bool) { return QStringList{file}; });
    // A pasted picture may be see-through: the surface shows it as the document keeps it.
    QImage pasted(20, 16, QImage::Format_ARGB32);
    pasted.fill(QColor(0, 120, 255, 90));
    std::unique_ptr<TFGraphiques> plot2d(CreateFGraphiques());
    ASSERT_NE(plot2d, nullptr);
    plot2d->Core.Plot.GraphBitmap = picture(50, 40, 0);
    Window3D w;
    w.size(161, 121);
    TFGraphiques3D *clone = CreateFGraphiques3DClone();
    ASSERT_NE(clone, nullptr);
    clone->GraphBitmapImage = picture(60, 45, 1);
    w.type(QStringLiteral("sin(x)*cos(y)"));
    ASSERT_EQ(w->NbFComposite(), 1);

    using Act = std::function<void(TMyTexture3DBox &)>;
    const auto page = [](QWidget *TMyTexture3DBox::*sheet) {
        return [sheet](TMyTexture3DBox &b) { b.PageControl1->setCurrentWidget(b.*sheet); };
    };
    const auto source = [](QAction *TMyTexture3DBox::*item) {
        return [item](TMyTexture3DBox &b) {
            b.PageControl1->setCurrentWidget(b.TabSheetBitMap);
            b.TBSubmenuItemImageSelectPopup();
            ASSERT_TRUE((b.*item)->isEnabled()) << (b.*item)->text().toStdString();
            b.CreateBitMapObject(b.*item);
        };
    };
    const struct {
        const char *what;
        Act act;
        std::uint8_t mode;
    } looks[] = {
        {"gradient along X",
         [&](TMyTexture3DBox &b) {
             page(&TMyTexture3DBox::TabSheetGradients)(b);
             click(b.RadioButtonGradX);
         },
         tmfGrad},
        {"gradient from the centre, transparent",
         [&](TMyTexture3DBox &b) {
             page(&TMyTexture3DBox::TabSheetGradients)(b);
             click(b.RadioButtonGradCenterEllipt);
             transparent(b, "35");
         },
         tmfGrad},
        {"library texture",
         [&](TMyTexture3DBox &b) {
             page(&TMyTexture3DBox::TabSheetTextures)(b);
             click(b.TextureThumbs[1]);
         },
         tmfTexture},
        {"library texture, transparent",
         [&](TMyTexture3DBox &b) {
             page(&TMyTexture3DBox::TabSheetTextures)(b);
             click(b.TextureThumbs[0]);
             transparent(b, "50");
         },
         tmfTexture},
        {"picture from a file", source(&TMyTexture3DBox::TBItemBitMapObjectFile), tmfBitMap},
        {"picture from the clipboard",
         [&](TMyTexture3DBox &b) {
             QApplication::clipboard()->setImage(pasted);
             source(&TMyTexture3DBox::TBItemBitMapObjectColler)(b);
         },
         tmfBitMap},
        {"picture of this graph", source(&TMyTexture3DBox::TBItemBitMapObjectThisGraph), tmfBitMap},
        {"picture of the other 3D graph", source(&TMyTexture3DBox::TBItemBitMapObjectTheOtherGraph), tmfBitMap},
        {"picture of the 2D graph, transparent",
         [&](TMyTexture3DBox &b) {
             source(&TMyTexture3DBox::TBItemBitMapObjectTheGraphXD1)(b);
             transparent(b, "20");
         },
         tmfBitMap},
        {"pattern",
         [&](TMyTexture3DBox &b) {
             page(&TMyTexture3DBox::TabSheetMotifs)(b);
             click(b.PatternThumbs[12]);
         },
         tmfMotif},
        {"pattern, transparent",
         [&](TMyTexture3DBox &b) {
             page(&TMyTexture3DBox::TabSheetMotifs)(b);
             click(b.PatternThumbs[30]);
             transparent(b, "60");
         },
         tmfMotif},
    };
    int k = 0;
    for (const auto &look : looks) {
        modifySurface(w, look.act);
        ASSERT_EQ(w->NbFComposite(), 1) << look.what;
        const SurfaceLook chosen = LookOf(*w->Functions.Functions[0]);
        ASSERT_EQ(chosen.Mode, look.mode) << look.what;
        ASSERT_EQ(chosen.Picture.isNull(), look.mode == tmfGrad) << look.what;
        w->RedrawFromCacheNow();
        const QImage drawn = w->GraphBitmapImage.copy();
        const QString name = path(QStringLiteral("look%1.jdf").arg(k++));
        ASSERT_TRUE(save(name)) << look.what;
        dialogs.MessageCount = 0;
        ASSERT_TRUE(OpenDocument(name)) << look.what << ": " << dialogs.LastText.toStdString();
        EXPECT_EQ(dialogs.MessageCount, 0) << look.what;
        ASSERT_EQ(w->NbFComposite(), 1) << look.what;
        const SurfaceLook reopened = LookOf(*w->Functions.Functions[0]);
        EXPECT_TRUE(reopened == chosen) << look.what;
        EXPECT_EQ(w->GraphBitmapImage, drawn) << look.what;
    }

    // Compressed, a picture comes back as its JPEG: close to what was chosen (a picture of
    // smooth colours, which JPEG keeps well).
    options().BCOMPRESSBITMAPS = true;
    QImage smooth(40, 30, QImage::Format_RGB32);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            smooth.setPixel(x, y, qRgb(x * 6, y * 8, 255 - x * 3));
    file = path(QStringLiteral("smooth.bmp"));
    ASSERT_TRUE(smooth.save(file, "BMP"));
    modifySurface(w, source(&TMyTexture3DBox::TBItemBitMapObjectFile));
    const SurfaceLook chosen = LookOf(*w->Functions.Functions[0]);
    ASSERT_TRUE(save(path(QStringLiteral("jpeg.jdf"))));
    ASSERT_TRUE(OpenDocument(path(QStringLiteral("jpeg.jdf"))));
    const SurfaceLook reopened = LookOf(*w->Functions.Functions[0]);
    EXPECT_EQ(reopened.Mode, tmfBitMap);
    ASSERT_EQ(reopened.Picture.size(), chosen.Picture.size());
    EXPECT_LE(MeanChannelDifference(reopened.Picture, chosen.Picture), 2);
    delete clone;
}

// A surface refused for its number of points replaced the one shown before it, as any entry
// outside superposition mode does, and shows nothing: the properties do not count it among the
// drawn functions (they once counted 1 under an empty picture).
TEST_F(GLDocument3DTest, ThePropertiesCountASurfaceRefusedForItsPointsAsNotDrawn)
{
    const QString tooMany = QStringLiteral("Nombre total de points autorisé dépassé (100000)!");
    Window3D w;
    w.size(160, 120);
    const auto drawnFunctions = [&w] {
        TFProperties f(w.window);
        f.FormShow();
        return f.Functions[2]->text();
    };
    const struct {
        const char *entry;
        const char *drawn;
    } steps[] = {
        {"sin(x)*cos(y)", "1"},
        {"param3d(u;v;u*v;0;1;317;0;1;316;u;v)", "0"},
        {"param3d(u;v;u*v;0;1;300;0;1;300;u;v)", "1"}, // within the limit
        {"param3d(u;v;u*v;0;1;1e9;0;1;1e9;u;v)", "0"},
    };
    for (const auto &step : steps) {
        w.type(QString::fromUtf8(step.entry));
        ASSERT_TRUE(w->SceneRendered) << step.entry;
        EXPECT_EQ(w->StatusText() == tooMany, QByteArray(step.drawn) == "0") << step.entry;
        EXPECT_EQ(drawnFunctions(), QString::fromUtf8(step.drawn)) << step.entry;
    }
    // In superposition mode the surfaces drawn before stay and are counted.
    w->cmdModeSuperpo_OnClick();
    w.type(QStringLiteral("x*y"));
    w.type(QStringLiteral("param3d(u;v;u*v;0;1;317;0;1;316;u;v)"));
    EXPECT_EQ(w->NbFComposite(), 3);
    EXPECT_EQ(drawnFunctions(), QStringLiteral("1"));
}

// The viewer the Afficher menu opens shows each node's value, to every digit it prints, beside
// the coordinates it was taken at: surfaces whose values tell where they were sampled and how,
// drawn one after the other, then the first again over a domain moved by less than a
// hundred-thousandth of its bounds through its domain dialog, and ln(x·y) over a domain whose
// step is not exact in binary.
class GLSampledTables3DTest : public GL3DTest {
protected:
    void TearDown() override
    {
        setModalFormRunner(nullptr);
        GL3DTest::TearDown();
    }
    // The viewer's rows of the window's one surface, checked against the case on the grid.
    static void expectViewer(TFGraphiques3D &w, QMenu &tables, const TSampledTableCase &c, const TSampledGrid &grid,
                             int rows = -1)
    {
        ASSERT_TRUE(w.SceneRendered) << c.Line;
        ASSERT_EQ(w.NbFComposite(), 1) << c.Line;
        ASSERT_TRUE(tables.actions().contains(w.TBItemViewTab));
        w.TBItemViewTab->trigger();
        TFViewTab3D *v = w.ValueTableWindow();
        ASSERT_NE(v, nullptr);
        ASSERT_TRUE(v->isVisible());
        QTreeWidget *l = v->List(0);
        ASSERT_NE(l, nullptr);
        ASSERT_EQ(l->columnCount(), c.Parametric ? 5 : 3) << c.Line;
        EXPECT_EQ(l->topLevelItemCount(), rows < 0 ? c.Rows : rows) << c.Line;
        QString first;
        const int faults = SampledTableFaults(c, grid, l->topLevelItemCount(), [&](int r, double &a, double &b, double &value) {
            QStringList texts;
            for (int k = 0; k < l->columnCount(); ++k)
                texts << l->topLevelItem(r)->text(k);
            std::vector<double> n;
            if (!SampledRowNumbers(texts, n))
                return QStringLiteral("not numbers");
            a = n[0], b = n[1], value = n.back();
            // Fx = u and Fy = v, printed alike.
            if (c.Parametric && (n[2] != a || n[3] != b))
                return QStringLiteral("Fx, Fy not u, v");
            return QString();
        }, first);
        EXPECT_EQ(faults, 0) << c.Line << ": " << first.toStdString();
        v->close();
    }
};

TEST_F(GLSampledTables3DTest, TheViewerShowsTheValuesAtTheCoordinatesItPrints)
{
    Window3D w;
    w.size(160, 120);
    QMenu *tables = nullptr;
    for (QAction *a : w->menuBar()->actions())
        if (a->menu() && a->text() == QStringLiteral("&Afficher"))
            tables = a->menu();
    ASSERT_NE(tables, nullptr);
    for (const TSampledTableCase &c : SampledTableCases) {
        w.type(QString::fromLatin1(c.Line));
        expectViewer(*w.window, *tables, c, TSampledGrid());
    }

    // Both bounds 4 moved to 4.00002 in the domain dialog: a change the surface once took for
    // no change, going on sampling the old grid beside the new coordinates of its table.
    const TSampledTableCase &first = SampledTableCases[0];
    w.type(QString::fromLatin1(first.Line));
    emit w->TBItemToolsColorsGraph->aboutToShow();
    QMenu *functionMenu = w->TBSubmenuItemFunctions->actions().at(0)->menu();
    ASSERT_NE(functionMenu, nullptr);
    emit functionMenu->aboutToShow();
    QAction *domain = functionMenu->findChild<QAction *>(QStringLiteral("subitemdomainmodify"));
    ASSERT_NE(domain, nullptr);
    setModalFormRunner([](TModalForm &form) {
        auto &box = static_cast<TFComposite3DDomainBox &>(form);
        form.show();
        for (QLineEdit *edit : {box.EditXMax, box.EditYMax}) {
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Backspace);
            QTest::keyClicks(edit, QStringLiteral("4.00002"));
            QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
            QCoreApplication::sendEvent(edit, &out);
        }
        box.ButtonOk->click();
        return form.ModalResult();
    });
    domain->trigger();
    ASSERT_EQ(w->Functions.Functions[0]->YMax.Real, 4.00002);
    TSampledGrid moved;
    moved.Max = 4.00002;
    expectViewer(*w.window, *tables, first, moved);

    // -1 .. 1.3 in 23 steps along both axes: node 10 is 0 (a step added ten times put it at
    // -1.1E-16, where ln(x·y) is -36.7): the 47 nodes on the axes are undefined, no row.
    const TSampledTableCase &logarithm = SampledTableCases[2];
    ASSERT_EQ(logarithm.Value, TSampledValue::Logarithm);
    ASSERT_FALSE(logarithm.Parametric);
    w.type(QString::fromLatin1(logarithm.Line));
    emit w->TBItemToolsColorsGraph->aboutToShow();
    functionMenu = w->TBSubmenuItemFunctions->actions().at(0)->menu();
    ASSERT_NE(functionMenu, nullptr);
    emit functionMenu->aboutToShow();
    domain = functionMenu->findChild<QAction *>(QStringLiteral("subitemdomainmodify"));
    ASSERT_NE(domain, nullptr);
    setModalFormRunner([](TModalForm &form) {
        auto &box = static_cast<TFComposite3DDomainBox &>(form);
        form.show();
        for (auto [edit, text] : {std::pair{box.EditXMin, "-1"}, std::pair{box.EditXMax, "1.3"},
                                  std::pair{box.EditNXStep, "23"}, std::pair{box.EditYMin, "-1"},
                                  std::pair{box.EditYMax, "1.3"}, std::pair{box.EditNYStep, "23"}}) {
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Backspace);
            QTest::keyClicks(edit, QString::fromLatin1(text));
            QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
            QCoreApplication::sendEvent(edit, &out);
        }
        box.ButtonOk->click();
        return form.ModalResult();
    });
    domain->trigger();
    const CFcomposite &f = *w->Functions.Functions[0];
    ASSERT_EQ(f.NXStep, 23);
    ASSERT_EQ(f.NYStep, 23);
    TSampledGrid axes;
    axes.Min = -1.0, axes.Max = 1.3, axes.Steps = 23;
    expectViewer(*w.window, *tables, logarithm, axes, 24 * 24 - 47);
}

} // namespace
} // namespace jorvane
