// The pictures of the other kind of graph window, with the four graph windows as the program
// makes them (each test starts from the program's start-up, programhosts.cpp): in the 2D
// windows "le graphique 3D n°1" and "n°2", in the 3D windows "le graphique 2D n°1" and "n°2",
// are offered by every menu that holds them (the tool bar's "Insérer une image", its twin under
// "dessiner/insérer" of the graph pop-up, a picture's panel, the fill chooser's "Sélectionner
// une image") exactly while that window exists, and take that window's picture. They were once
// always greyed in the 2D windows and in the panels of the 3D pictures.
#include "../graph3d/window3dfixture.h"

#include "controls/popups/popupwindow.h"
#include "controls/widgets/modalform.h"
#include "drawing/bitmap/bitmapobject.h"
#include "drawing/objects/objecttables.h"
#include "graph2d/window/tfgraphiques.h"
#include "graphwidgets/fills/texturebox.h"
#include "graphwidgets/panels/shapepanel.h"
#include "language/entry/memorise.h"
#include "language/optable/operatorstore.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>

namespace jorvane {
namespace {

// What a window's picture is made of here: a plain colour over the whole image (no axes, no
// frame), each window its own size and colour, so that the picture of another window, or a
// part of one, shows. The 3D pictures are narrower than half the 2D ones, which the 2D windows
// insert at their own size.
struct Look {
    QSize Size;
    TColor Colour;
};

const Look Main2D{{401, 301}, RGBColor(0, 160, 0)};
const Look Clone2D{{341, 251}, RGBColor(200, 200, 0)};
const Look Main3D{{161, 121}, RGBColor(220, 0, 0)};
const Look Clone3D{{151, 111}, RGBColor(0, 0, 220)};

// Whether the picture is the look: its size, and its colour at every pixel.
::testing::AssertionResult IsLook(const QImage &picture, const Look &look)
{
    if (picture.size() != look.Size)
        return ::testing::AssertionFailure() << "size " << picture.width() << "x" << picture.height();
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (PixelToColor(picture.pixel(x, y)) != look.Colour)
                return ::testing::AssertionFailure() << "pixel " << x << "," << y;
    return ::testing::AssertionSuccess();
}

// The state of "n°1" and "n°2".
struct Offered {
    bool First = false, Second = false;
    bool operator==(const Offered &) const = default;
};

std::ostream &operator<<(std::ostream &out, const Offered &o)
{
    return out << "{" << o.First << ", " << o.Second << "}";
}

// The two items read after their menu opened; both are first set the other way, so that only
// the menu's own opening can give them their state.
Offered OpenAndRead(QMenu *menu, QAction *first, QAction *second, const Offered &expected)
{
    first->setEnabled(!expected.First);
    second->setEnabled(!expected.Second);
    emit menu->aboutToShow();
    return {first->isEnabled(), second->isEnabled()};
}

class OtherKindPicturesTest : public Window3DFixture {
protected:
    void SetUp() override
    {
        Window3DFixture::SetUp();
        ClearPendingDefinitions();
        ViderToutesLesFonctions(true);
        main2D = CreateFGraphiques();
        ASSERT_NE(main2D, nullptr);
        main2D->show();
        show2D(main2D, Main2D);
    }
    void TearDown() override
    {
        setModalFormRunner({});
        w3.reset(); // its clone with it
        delete FGraphiques(); // its clone with it
        ClearPendingDefinitions();
        Window3DFixture::TearDown();
    }
    static void show2D(TFGraphiques *g, const Look &look)
    {
        g->SetImageSize(look.Size.width(), look.Size.height());
        TGraphState2D &s = g->Core.Graph;
        s.SetXMin(-10);
        s.SetXMax(10);
        s.SetYMin(-5);
        s.SetYMax(5);
        s.BShowRepere = false;
        s.GraphBackColor = look.Colour;
        g->Redraw();
    }
    static void show3D(TFGraphiques3D *w, const Look &look)
    {
        w->show();
        w->SetImageSize(look.Size.width(), look.Size.height());
        w->Params.SetBShowRepere(false);
        w->Params.SetGraphBackColor(look.Colour);
        w->bmpDrawing();
    }
    TFGraphiques *open2DClone()
    {
        main2D->cmdClone_Click();
        clone2D = FGraphiquesClone();
        EXPECT_NE(clone2D, nullptr);
        if (clone2D)
            show2D(clone2D, Clone2D);
        return clone2D;
    }
    void open3D()
    {
        w3 = std::make_unique<Window3D>();
        main3D = w3->window;
        show3D(main3D, Main3D);
    }
    TFGraphiques3D *open3DClone()
    {
        main3D->cmdClone_Click();
        clone3D = FGraphiques3DClone();
        EXPECT_NE(clone3D, nullptr);
        if (clone3D)
            show3D(clone3D, Clone3D);
        return clone3D;
    }

    // A 30 x 20 picture object in a window, at the top left of its world.
    static TBitMapObject *addPicture(IDrawingHost &host, double xMin, double xMax, double yMin, double yMax)
    {
        QImage own(30, 20, QImage::Format_RGB32);
        own.fill(Qt::white);
        auto o = TBitMapObject::CreateFromBitmap(&host, host.GraphBitmap(), own);
        o->SetWorldWindow(xMin, xMax, yMin, yMax);
        o->SetWorldPosition(xMin + (xMax - xMin) / 10, yMax - (yMax - yMin) / 10);
        o->IZProf = host.MaxObjectLevel() + 1;
        TBitMapObject *raw = o.get();
        host.ObjectTables().BitMapObjects.push_back(std::move(o));
        host.ObjectTables().RebuildTabBaseGraphObject();
        return raw;
    }
    static TBitMapObject *addPicture(TFGraphiques *g) { return addPicture(*g, -10, 10, -5, 5); }
    static TBitMapObject *addPicture(TFGraphiques3D *w)
    {
        const TGraph3DState &p = w->Params;
        return addPicture(*w, p.XMin, p.XMax, p.YMin, p.YMax);
    }

    // The panel of a picture opened as a double click opens it, body run in it, then closed.
    static void drivePanel(QWidget *window, TBitMapObject *o, const std::function<void(TPopupBitMapObject *)> &body)
    {
        bool ran = false;
        QTimer::singleShot(0, [&] {
            TPopupBitMapObject *p = nullptr;
            for (TPopupBitMapObject *c : window->findChildren<TPopupBitMapObject *>())
                if (c->Running())
                    p = c;
            ran = p != nullptr;
            if (!p)
                return;
            body(p);
            if (QPointer<TPopupBitMapObject> alive(p); alive && alive->Running())
                QTest::keyClick(p, Qt::Key_Escape);
        });
        o->ShowPopup(0, 0);
        EXPECT_TRUE(ran);
        o->FOwner->ObjectTables().Clear();
    }
    // The panel that the next insertion opens is closed as soon as it runs.
    static void closePanelSoon(QWidget *window)
    {
        QTimer::singleShot(0, [window] {
            for (TPopupWindow *p : window->findChildren<TPopupWindow *>())
                if (p->Running())
                    QTest::keyClick(p, Qt::Key_Escape);
        });
    }
    // The fill chooser of the panel ("Dégradés, textures..."), body run in it, then cancelled.
    static void driveChooser(TPopupBitMapObject *p, const std::function<void(TMyTextureBox &)> &body)
    {
        bool ran = false;
        setModalFormRunner([&](TModalForm &form) {
            auto &box = static_cast<TMyTextureBox &>(form);
            box.show();
            box.PageControl1->setCurrentWidget(box.TabSheetBitMap);
            ran = true;
            body(box);
            return int(mrCancel);
        });
        p->TBItemDegradesTexturesClick();
        setModalFormRunner({});
        EXPECT_TRUE(ran);
    }
    // "Sélectionner une image" clicked and the picture menu read as it opens; item, when
    // given, then clicked in it.
    static Offered chooserSources(TMyTextureBox &box, const Offered &expected, QAction *(TMyTextureBox::*item) = nullptr)
    {
        box.TBItemBitMapObjectTheGraphXD1->setEnabled(!expected.First);
        box.TBItemBitMapObjectTheGraphXD2->setEnabled(!expected.Second);
        QTest::mouseClick(box.ButtonOpenImage, Qt::LeftButton);
        const Offered seen{box.TBItemBitMapObjectTheGraphXD1->isEnabled(),
                           box.TBItemBitMapObjectTheGraphXD2->isEnabled()};
        if (item)
            (box.*item)->trigger();
        box.TBSubmenuItemImageSelect->close();
        return seen;
    }

    // The fill chooser's four graph sources (this window, the other of its kind, n°1, n°2),
    // each clicked in turn: their captions and the picture each gives.
    static void expectChooserTakes(TMyTextureBox &box, const std::array<Look, 4> &looks,
                                   const std::array<const char *, 4> &captions)
    {
        QAction *TMyTextureBox::*const items[4] = {
            &TMyTextureBox::TBItemBitMapObjectThisGraph, &TMyTextureBox::TBItemBitMapObjectTheOtherGraph,
            &TMyTextureBox::TBItemBitMapObjectTheGraphXD1, &TMyTextureBox::TBItemBitMapObjectTheGraphXD2};
        for (size_t i = 0; i < 4; ++i) {
            chooserSources(box, {true, true}, items[i]);
            EXPECT_EQ((box.*items[i])->text(), QString::fromUtf8(captions[i]));
            EXPECT_TRUE(IsLook(box.ImageBitMap, looks[i])) << captions[i];
        }
    }

    // A picture's panel in the window takes "n°1" and "n°2" as the picture's source; the fill
    // chooser of the panel takes the four graph sources as the fill's picture.
    template <class Window>
    void expectPanelTakes(Window *w, const std::array<Look, 4> &looks, const std::array<const char *, 4> &captions)
    {
        for (const size_t k : {2, 3}) {
            TBitMapObject *o = addPicture(w);
            drivePanel(w, o, [&](TPopupBitMapObject *p) {
                emit p->TBSubMenuItemImage->aboutToShow();
                QAction *item = k == 2 ? p->TBItemBitMapObjectTheGraphXD1 : p->TBItemBitMapObjectTheGraphXD2;
                EXPECT_EQ(item->text(), QString::fromUtf8(captions[k]));
                item->trigger();
                EXPECT_TRUE(IsLook(o->BitMapSource, looks[k])) << captions[k];
            });
        }
        drivePanel(w, addPicture(w), [&](TPopupBitMapObject *p) {
            driveChooser(p, [&](TMyTextureBox &box) { expectChooserTakes(box, looks, captions); });
        });
    }

    // The picture items of every menu of a window that holds them, as they open.
    std::vector<std::pair<std::string, Offered>> offeredIn(TFGraphiques *g, const Offered &expected)
    {
        std::vector<std::pair<std::string, Offered>> seen;
        QAction *first = g->TBItemBitMapObjectTheGraphXD1, *second = g->TBItemBitMapObjectTheGraphXD2;
        seen.emplace_back("tool bar",
                          OpenAndRead(g->TBSubmenuItemBitMapObjectToolBarMenu, first, second, expected));
        // The graph pop-up's "dessiner/insérer" › "insérer une image".
        QMenu *popupInsert = g->findChild<QMenu *>(QStringLiteral("TBSubmenuItemPopupInserer"));
        EXPECT_NE(popupInsert, nullptr);
        if (popupInsert) {
            emit popupInsert->aboutToShow();
            QMenu *pictures = nullptr;
            for (QAction *a : popupInsert->actions())
                if (a->menu() && a->menu()->objectName() == QLatin1String("TBSubmenuItemBitMapObject"))
                    pictures = a->menu();
            EXPECT_NE(pictures, nullptr);
            if (pictures)
                seen.emplace_back("pop-up", OpenAndRead(pictures, first, second, expected));
        }
        drivePanel(g, addPicture(g), [&](TPopupBitMapObject *p) {
            seen.emplace_back("panel", OpenAndRead(p->TBSubMenuItemImage, p->TBItemBitMapObjectTheGraphXD1,
                                                   p->TBItemBitMapObjectTheGraphXD2, expected));
            driveChooser(p, [&](TMyTextureBox &box) { seen.emplace_back("fill chooser", chooserSources(box, expected)); });
        });
        return seen;
    }
    std::vector<std::pair<std::string, Offered>> offeredIn(TFGraphiques3D *w, const Offered &expected)
    {
        std::vector<std::pair<std::string, Offered>> seen;
        QAction *first = w->TBItemBitMapObjectTheGraphXD1, *second = w->TBItemBitMapObjectTheGraphXD2;
        seen.emplace_back("tool bar",
                          OpenAndRead(w->TBSubmenuItemBitMapObjectToolBarMenu, first, second, expected));
        if (auto *pictures = w->findChild<QMenu *>(QStringLiteral("TBSubmenuItemBitMapObject")))
            seen.emplace_back("dessiner/insérer", OpenAndRead(pictures, first, second, expected));
        else
            ADD_FAILURE() << "no \"insérer une image\" under \"dessiner/insérer\"";
        drivePanel(w, addPicture(w), [&](TPopupBitMapObject *p) {
            seen.emplace_back("panel", OpenAndRead(p->TBSubMenuItemImage, p->TBItemBitMapObjectTheGraphXD1,
                                                   p->TBItemBitMapObjectTheGraphXD2, expected));
            driveChooser(p, [&](TMyTextureBox &box) { seen.emplace_back("fill chooser", chooserSources(box, expected)); });
        });
        return seen;
    }
    template <class Window>
    void expectOffered(Window *w, const char *window, const Offered &expected)
    {
        for (const auto &[menu, seen] : offeredIn(w, expected))
            EXPECT_EQ(seen, expected) << window << ", " << menu;
    }

    TFGraphiques *main2D = nullptr, *clone2D = nullptr;
    std::unique_ptr<Window3D> w3;
    TFGraphiques3D *main3D = nullptr, *clone3D = nullptr;
};

TEST_F(OtherKindPicturesTest, TheItemsOfTheOtherKindAreOfferedExactlyWhileItsWindowsExist)
{
    ASSERT_NE(open2DClone(), nullptr);
    // The 2D windows: no 3D window, the 3D window, then its clone too.
    expectOffered(main2D, "2D, no 3D window", {false, false});
    expectOffered(clone2D, "2D clone, no 3D window", {false, false});
    open3D();
    expectOffered(main2D, "2D, the 3D window", {true, false});
    expectOffered(clone2D, "2D clone, the 3D window", {true, false});
    ASSERT_NE(open3DClone(), nullptr);
    expectOffered(main2D, "2D, both 3D windows", {true, true});
    expectOffered(clone2D, "2D clone, both 3D windows", {true, true});
    // The 3D windows: both 2D windows, the main one alone, none.
    expectOffered(main3D, "3D, both 2D windows", {true, true});
    expectOffered(clone3D, "3D clone, both 2D windows", {true, true});
    delete clone2D;
    clone2D = nullptr;
    expectOffered(main3D, "3D, the 2D window", {true, false});
    expectOffered(clone3D, "3D clone, the 2D window", {true, false});
    delete main2D;
    main2D = nullptr;
    expectOffered(main3D, "3D, no 2D window", {false, false});
    expectOffered(clone3D, "3D clone, no 2D window", {false, false});
}

TEST_F(OtherKindPicturesTest, EachItemTakesThePictureOfItsWindow)
{
    ASSERT_NE(open2DClone(), nullptr);
    open3D();
    ASSERT_NE(open3DClone(), nullptr);
    // The sources as the other windows show them.
    for (const auto &[picture, look] :
         {std::pair{main2D->Core.Plot.GraphBitmap, Main2D}, std::pair{clone2D->Core.Plot.GraphBitmap, Clone2D},
          std::pair{main3D->GraphBitmapImage, Main3D}, std::pair{clone3D->GraphBitmapImage, Clone3D}})
        ASSERT_TRUE(IsLook(picture, look));

    struct Target2D {
        const char *name;
        TFGraphiques *window;
        Look own, other;
    };
    for (const Target2D &t : {Target2D{"2D", main2D, Main2D, Clone2D}, Target2D{"2D clone", clone2D, Clone2D, Main2D}}) {
        SCOPED_TRACE(t.name);
        TFGraphiques *g = t.window;
        // The tool bar's items arm the picture tool; a click on the graph puts the picture there
        // with its top-left corner at the point.
        for (const auto &[item, look] : {std::pair{g->TBItemBitMapObjectTheGraphXD1, Main3D},
                                         std::pair{g->TBItemBitMapObjectTheGraphXD2, Clone3D}}) {
            emit g->TBSubmenuItemBitMapObjectToolBarMenu->aboutToShow();
            item->trigger();
            QCoreApplication::processEvents(); // the items act once their menu has closed
            ASSERT_EQ(g->InsertToolCode, 9) << item->text().toStdString();
            ASSERT_NE(g->PendingPicture, nullptr);
            EXPECT_TRUE(IsLook(*g->PendingPicture, look));
            const QPoint at(40, 30);
            closePanelSoon(g); // the picture's panel opens on it
            QTest::mouseClick(g->ImageGraphique, Qt::LeftButton, {}, at);
            ASSERT_EQ(g->ObjectTables().BitMapObjects.size(), 1u);
            EXPECT_TRUE(IsLook(g->ObjectTables().BitMapObjects.front()->BitMapSource, look));
            // The graph shows it there, under the marks of the selected picture (its corners,
            // the middles of its sides): every pixel 6 from its edges, and its own colour
            // around it.
            const QImage &shown = *g->GraphBitmap();
            const QPoint last = at + QPoint(look.Size.width() - 1, look.Size.height() - 1);
            int inside = 0;
            for (int y = at.y() + 6; y <= last.y() - 6; ++y)
                for (int x = at.x() + 6; x <= last.x() - 6; ++x)
                    inside += PixelToColor(shown.pixel(x, y)) == look.Colour;
            EXPECT_EQ(inside, (look.Size.width() - 12) * (look.Size.height() - 12));
            for (const QPoint p : {QPoint(at.x() - 5, at.y() + 20), QPoint(last.x() + 5, last.y() - 20),
                                   QPoint(at.x() + 20, at.y() - 5), QPoint(last.x() - 20, last.y() + 5)})
                EXPECT_EQ(PixelToColor(shown.pixel(p)), t.own.Colour) << p.x() << "," << p.y();
            g->ObjectTables().Clear();
            g->Redraw();
        }
        // A picture's panel and its fill chooser.
        expectPanelTakes(g, {t.own, t.other, Main3D, Clone3D},
                         {"ce graphique 2D", "l'autre graphique 2D", "le graphique 3D n°1", "le graphique 3D n°2"});
    }

    struct Target3D {
        const char *name;
        TFGraphiques3D *window;
        Look own, other;
    };
    for (const Target3D &t : {Target3D{"3D", main3D, Main3D, Clone3D}, Target3D{"3D clone", clone3D, Clone3D, Main3D}}) {
        SCOPED_TRACE(t.name);
        expectPanelTakes(t.window, {t.own, t.other, Main2D, Clone2D},
                         {"ce graphique 3D", "l'autre graphique 3D", "le graphique 2D n°1", "le graphique 2D n°2"});
    }
}

} // namespace
} // namespace jorvane
