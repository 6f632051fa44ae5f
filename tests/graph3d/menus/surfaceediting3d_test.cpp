// The submenu of each function of a 3D window and the surface editing commands it opens, driven
// through the window's own items (offscreen, and under xvfb-run for the tests that count
// evaluations): the items and their hints, the show items clicked as Qt clicks them, the
// texture, domain and constants commands with dialogs played by the test, and the windows that
// close with the 3D window.
#include "gl3dfixture.h"
#include "graph3dfixture.h"
#include "window3dfixture.h"
#include "../../support/storeddefinitionbytes.h"

#include "common/program/options.h"
#include "values/complexfields.h"
#include "common/files/binaryfields.h"
#include "graph3d/documents/documentworkspace3d.h"
#include "controls/textures/texturelibrary.h"
#include "controls/popups/toolbaritem.h"
#include "graphwidgets/tables/tabledialogs.h"
#include "graphwidgets/tables/multiconstant.h"
#include "graph3d/window/tfgraphiques3d.h"
#include "language/compiled/cfcomposite.h"
#include "language/entry/memorise.h"
#include "language/optable/operatorrename.h"
#include "language/optable/operatorstore.h"
#include "platform/busycursor.h"
#include "platform/messagedialog.h"
#include "platform/settingsstore.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWidgetAction>

#include <cmath>
#include <functional>

namespace jorvane {
namespace {

// The dialogs as the test plays them: what each run saw, and the answer it gives.
struct TextureScript {
    // Raised before Act is called, so a run that has no Act, or that ends in a refusal, is counted
    // too. Tests rely on this to show that a dialog was not opened.
    int Runs = 0;
    // Receives the dialog itself and may read or set its public fields. True stands for OK and
    // false for Cancel; left empty, the dialog answers as if cancelled.
    std::function<bool(ITexture3DDialog &)> Act;
};
struct DomainScript {
    // A count of dialogs run, not of accepted ones: the cancelled domain test still ends with 1.
    int Runs = 0;
    std::function<bool(IFComposite3DDomainDialog &)> Act;
};
struct ConstantsScript {
    int Runs = 0;
    // May be replaced between two commands, since the dialog looks it up when it runs and not when
    // it is made.
    std::function<bool(IModifyMultiConstanteDialog &)> Act;
};

// Stands in for a dialog by deriving from its interface, so the command under test fills in and
// reads back the same fields as with the real one. One template serves the three interfaces, as
// they share the execute() contract.
template <typename Interface, typename Script> class Played : public Interface {
public:
    explicit Played(Script &s) : s_(s) {}
    bool execute() override
    {
        ++s_.Runs;
        return s_.Act ? s_.Act(*this) : false;
    }

private:
    // A reference, because the window makes a new dialog for a command while the counts and the
    // answer must last across them. The script has to outlive the dialog, which holds as it is a
    // member of the test fixture.
    Script &s_;
};

// The value cell of stored constant name.
TComplexData &storedConstant(const QString &name)
{
    // The name must be stored already. The table of composites is shifted by one against the index
    // found here, while the definition texts use the index as it is: definition 0 has its text at
    // 0 and its composite at 1.
    const int i = FindStoredDefinition(name);
    // The cell is returned by reference, so a test can write through it, as the cancelled
    // constants test does to imitate a live edit.
    return *definitionStore().FCompositeTable[std::size_t(i + 1)]->TokenPointers[0].AsValue();
}

// Reads the text kept beside the value. Comparing both shows whether an edit of the value was
// carried into the definition as the user would read it.
QString definitionTextOf(const QString &name)
{
    const TDefinitionStore &s = definitionStore();
    return s.DefinitionTexts[FindStoredDefinition(name)];
}

// The menus of the window's functions, offscreen, with the three dialogs played by the test.
class SurfaceMenu3DTest : public Window3DFixture {
protected:
    void SetUp() override
    {
        Window3DFixture::SetUp();
        // Several tests switch the optimisation of graph functions off. Resetting before and after
        // keeps that choice from leaking into the next test.
        options().reset();
        ClearPendingDefinitions();
        ViderToutesLesFonctions(true);
        // This factory is shared by the whole program, unlike the texture and domain makers, which
        // belong to a window. The lambda holds the fixture's address, so TearDown has to withdraw
        // it.
        SetMultiConstantDialogFactory([this](QWidget *) -> std::unique_ptr<IModifyMultiConstanteDialog> {
            return std::make_unique<Played<IModifyMultiConstanteDialog, ConstantsScript>>(constants);
        });
    }
    void TearDown() override
    {
        // Withdrawn before the fixture goes away, as the factory would otherwise keep a pointer to
        // a destroyed object.
        SetMultiConstantDialogFactory(nullptr);
        ViderToutesLesFonctions(true);
        ClearPendingDefinitions();
        options().reset();
        Window3DFixture::TearDown();
    }
    // Has to be called for each window whose texture or domain dialog a test plays, because it
    // replaces the makers the window was created with. The constants dialog needs no such call.
    void playDialogs(Window3D &w)
    {
        w->Texture3DDialogMaker = [this](QWidget *) -> std::unique_ptr<ITexture3DDialog> {
            return std::make_unique<Played<ITexture3DDialog, TextureScript>>(texture);
        };
        w->Domain3DDialogMaker = [this](QWidget *) -> std::unique_ptr<IFComposite3DDomainDialog> {
            return std::make_unique<Played<IFComposite3DDomainDialog, DomainScript>>(domain);
        };
    }
    // The submenu of function n as the tools bar's menu shows it, opened.
    static QMenu *functionMenu(Window3D &w, int n)
    {
        // The items are brought up to date when a menu is about to show, so the signals are sent
        // by hand from the outer menu inwards. Reading the submenu without them would show the
        // state of an earlier opening.
        emit w->TBItemToolsColorsGraph->aboutToShow();
        // Functions are numbered from 1 here, as in their captions F1, F2 and so on, while the
        // actions count from 0.
        QMenu *m = w->TBSubmenuItemFunctions->actions().at(n - 1)->menu();
        emit m->aboutToShow();
        return m;
    }
    static QAction *itemOf(QMenu *m, const char *name)
    {
        // The search goes down through nested menus, so items of the inner submenus are found by
        // the same call. A wrong name fails the test and comes back as null.
        auto *a = m->findChild<QAction *>(QLatin1String(name));
        EXPECT_NE(a, nullptr) << name;
        return a;
    }
    static void memorise(Window3D &w, const QString &line)
    {
        w.type(line);
        // Typing may leave the definition waiting for confirmation, in which case it is confirmed
        // here. The check below then holds whichever way it was stored.
        if (pendingDefinition(4).PendingDefinition)
            MemoriseCandidate(4);
        // The look-up takes what stands left of the equals sign, parameters included:
        // "kb(x;y)=x*y" is searched as "kb(x;y)".
        ASSERT_GE(FindStoredDefinition(line.section(QLatin1Char('='), 0, 0)), 0) << line.toStdString();
    }
    TextureScript texture;
    DomainScript domain;
    ConstantsScript constants;
};

TEST_F(SurfaceMenu3DTest, EachFunctionHasItsItemsInOrderWithTheirHintsAndSpacings)
{
    Window3D w;
    // Superposition keeps the functions typed earlier; the three lines below must end up as three
    // functions for the numbering to mean anything.
    w->cmdModeSuperpo_OnClick();
    w.type(QStringLiteral("x*y"));
    w.type(QStringLiteral("x+y"));
    QString wide = QStringLiteral("x*y");
    for (int i = 0; i < 30; ++i)
        wide += QStringLiteral("+x*y");
    // The text is 3 + 30 × 4 = 123 characters long, enough to pass the width at which a title is
    // cut.
    w.type(wide);
    ASSERT_EQ(w->NbFComposite(), 3);
    CFcomposite &f = *w->Functions.Functions[0];
    // Set before the menu is opened, since the edits take their text from the function at that
    // moment. One X and one Y spacing are given different values, so that swapped edits would be
    // noticed.
    f.WireFrameFinesseX = 3;
    f.PointsFinesseY = 5;
    QMenu *m = functionMenu(w, 1);
    QStringList captions;
    for (const QAction *a : m->actions())
        captions << a->text();
    // The empty captions are the separators, so their places are checked along with the order of
    // the items.
    EXPECT_EQ(captions, (QStringList{"surface", "maillage", "points", "erreurs", "", "domaine, échelles, ...",
                                     "\"constante(s) associée(s)\"...", "", "ordre"}));
    for (const QAction *a : m->actions())
        if (!a->isSeparator()) {
            EXPECT_EQ(ItemTag(a), 1) << a->text().toStdString();
        }
    // Opening a submenu makes its function the current one.
    EXPECT_EQ(w->CurrentFunctionItem, m->menuAction());
    EXPECT_EQ(itemOf(m, "subitemFunctionOrdre")->toolTip(),
              QStringLiteral("a une influence pour l'anti-crénelage du maillage des fonctions et/ou si la surface de "
                             "certaines fonctions est choisie transparente"));
    // The spacing edits: their hints, tags and values.
    const struct {
        const char *edit;
        // For function 1 the X edits carry -1 and the Y edits 1: the sign tells the direction.
        int tag;
        // An empty text means that the value is not checked, as that spacing was left at its
        // default.
        const char *text, *hint;
    } edits[] = {
        {"EditFinesseModifyX0", -1, "3",
         "les lignes du maillage \"parcourant\" Y sont tracées tous les n (entier>=1) intervalles en X"},
        {"EditFinesseModifyY0", 1, "",
         "les lignes du maillage \"parcourant\" X sont tracées tous les n (entier>=1) intervalles en Y"},
        {"EditFinessePointsModifyX0", -1, "", "les points sont tracés tous les n (entier>=1) intervalles en X"},
        {"EditFinessePointsModifyY0", 1, "5", "les points sont tracés tous les n (entier>=1) intervalles en Y"},
    };
    for (const auto &e : edits) {
        // A line edit cannot sit in a menu by itself, so a widget action holds it. The name and
        // the tag are on that action, the hint and the width on the edit.
        auto *holder = m->findChild<QWidgetAction *>(QLatin1String(e.edit));
        ASSERT_NE(holder, nullptr) << e.edit;
        auto *edit = qobject_cast<QLineEdit *>(holder->defaultWidget());
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(ItemTag(holder), e.tag) << e.edit;
        EXPECT_EQ(edit->toolTip(), QString::fromUtf8(e.hint)) << e.edit;
        EXPECT_EQ(edit->width(), 35);
        if (*e.text) {
            EXPECT_EQ(edit->text(), QLatin1String(e.text)) << e.edit;
        }
        // The submenu that holds the edit carries the same hint.
        auto *along = qobject_cast<QMenu *>(holder->parent());
        ASSERT_NE(along, nullptr);
        EXPECT_EQ(along->menuAction()->toolTip(), edit->toolTip());
    }
    // A third function wider than 200 pixels: its beginning, "... ]", the whole text as hint.
    QMenu *third = functionMenu(w, 3);
    EXPECT_TRUE(third->title().startsWith(QStringLiteral("F3 [ x*y+")));
    EXPECT_TRUE(third->title().endsWith(QStringLiteral("... ]")));
    EXPECT_LT(third->title().size(), wide.size());
    // The hint is spelled without the blanks of the title: "F3[" against "F3 [ ". The full text is
    // compared, so a cut hint would fail.
    EXPECT_EQ(third->menuAction()->toolTip(), QStringLiteral("F3[") + wide + QStringLiteral("]"));
    EXPECT_EQ(functionMenu(w, 2)->title(), QStringLiteral("F2 [ x+y ]"));
    // The menu bar's "&Fond, fonctions et axes..." shows the same items: "Fond", "Fonctions"
    // and the three axes, then "Outil", the toggle of the tool window.
    emit w->TBSubmenuItemMenuColorsGraph->aboutToShow();
    ASSERT_EQ(w->TBSubmenuItemMenuColorsGraph->actions().size(), 6);
    EXPECT_EQ(w->TBSubmenuItemMenuColorsGraph->actions().at(5), w->TBItemToolsColorsGraph_2);
    // Both ways in share one menu object, so what was filled in for the tools bar appears here
    // too.
    EXPECT_EQ(w->TBSubmenuItemMenuColorsGraph->actions().at(1)->menu(), w->TBSubmenuItemFunctions);
    EXPECT_EQ(w->TBSubmenuItemFunctions->actions().size(), 3);
    // Without a hint of its own, an item's tooltip is its caption.
    EXPECT_EQ(functionMenu(w, 2)->menuAction()->toolTip(), QStringLiteral("F2 [ x+y ]"));
}

TEST_F(SurfaceMenu3DTest, APointLikeRangeDisablesWhatItCannotDrawAndNoFunctionDisablesTheMenu)
{
    Window3D w;
    // The window comes with its texture and domain dialogs: taken away here.
    w->Texture3DDialogMaker = nullptr;
    w->Domain3DDialogMaker = nullptr;
    emit w->TBItemToolsColorsGraph->aboutToShow();
    EXPECT_FALSE(w->TBSubmenuItemFunctions->menuAction()->isEnabled());
    w.type(QStringLiteral("x*y"));
    CFcomposite &f = *w->Functions.Functions[0];
    // A range of zero width in X leaves a line of nodes and no area, so the surface cannot be
    // shown but the lines and points can.
    f.XMin = f.XMax = {2, 0};
    // The show mode adds up 1 for the surface, 2 for the wire frame and 4 for the points. It is 2
    // here, so the wire frame is the one item expected with a tick.
    f.ShowMode = 2;
    QMenu *m = functionMenu(w, 1);
    EXPECT_TRUE(w->TBSubmenuItemFunctions->menuAction()->isEnabled());
    EXPECT_FALSE(itemOf(m, "subitemsurface")->isEnabled());
    EXPECT_FALSE(itemOf(m, "subitemsurface")->isChecked());
    EXPECT_TRUE(itemOf(m, "subitemwireframe")->isEnabled());
    EXPECT_TRUE(itemOf(m, "subitemwireframe")->isChecked());
    EXPECT_TRUE(itemOf(m, "subitempoints")->isEnabled());
    EXPECT_FALSE(itemOf(m, "subitemerrors")->isEnabled());
    EXPECT_FALSE(itemOf(m, "subitemfinessewireframe")->isEnabled());
    // Without the dialogs, their items are disabled.
    EXPECT_FALSE(itemOf(m, "subitemsurfacemodify")->isEnabled());
    EXPECT_FALSE(itemOf(m, "subitemdomainmodify")->isEnabled());
    EXPECT_TRUE(itemOf(m, "subitemparammodify")->isEnabled());
    // The wire frame turned off from its item falls back to the points.
    itemOf(m, "subitemwireframe")->trigger();
    // Taking 2 away from 2 leaves nothing shown. With an ordinary range the surface would come
    // back, as the next test checks; here it cannot be drawn, so the mode becomes 4.
    EXPECT_EQ(f.ShowMode, 4);
}

// Qt flips the tick of a checkable action before it emits triggered, so a handler that took the
// tick for the old state would do the reverse of the click. Real trigger() calls are used to cover
// that.
TEST_F(SurfaceMenu3DTest, AShowItemReadsItsTickFromBeforeTheClickAndTheOthersFollowTheFallBack)
{
    Window3D w;
    w.type(QStringLiteral("x*y"));
    CFcomposite &f = *w->Functions.Functions[0];
    f.SetShowMode(1);
    QMenu *m = functionMenu(w, 1);
    QAction *surface = itemOf(m, "subitemsurface"), *wire = itemOf(m, "subitemwireframe"),
            *points = itemOf(m, "subitempoints");
    ASSERT_TRUE(surface->isChecked());
    // Kept to show that a click on a show item also marks the document as changed.
    const int before = modified.Count;
    // The surface off alone turns the wire frame on.
    surface->trigger();
    EXPECT_EQ(f.ShowMode, 2);
    // The ticks are read from the actions already held, without opening the menu again: the click
    // itself must refresh the neighbours when the mode falls back.
    EXPECT_FALSE(surface->isChecked());
    EXPECT_TRUE(wire->isChecked());
    EXPECT_GT(modified.Count, before);
    points->trigger();
    // Wire frame and points together, 2 + 4.
    EXPECT_EQ(f.ShowMode, 6);
    EXPECT_TRUE(points->isChecked());
    points->trigger();
    wire->trigger();
    // The points off lead from 6 to 2; the wire frame off would then leave 0, and the surface
    // returns as 1. The two fall-backs therefore mirror each other: surface to wire frame, wire
    // frame to surface.
    EXPECT_EQ(f.ShowMode, 1);
    EXPECT_TRUE(surface->isChecked());
    EXPECT_FALSE(wire->isChecked());
    EXPECT_FALSE(points->isChecked());
}

TEST_F(SurfaceMenu3DTest, TheConstantsItemAndItsHintFollowTheOptimisationOption)
{
    Window3D w;
    // Typed with the option off, the function keeps its reference to the constant.
    options().BOPTIMISEDGRAPHFUNCTIONS = false;
    memorise(w, QStringLiteral("ka=2"));
    memorise(w, QStringLiteral("kb(x;y)=x*y"));
    // The definitions were typed through this same window, so it is cleared before the functions
    // whose numbers the cases rely on are entered.
    w->cmd_Raz(TRedraw3DSender::CmdRaz);
    w->cmdModeSuperpo_OnClick();
    w.type(QStringLiteral("x*y+ka"));
    w.type(QStringLiteral("kb(x;y)"));
    w.type(QStringLiteral("x-y"));
    ASSERT_EQ(w->NbFComposite(), 3);
    const QString hint = QStringLiteral(
        "disponible uniquement si l'option \"optimisation du tracé des fonctions est désactivée\"");
    // Function 1 names the constant itself and can be edited only with the option off, which the
    // hint explains. Function 2 calls a stored function and is enabled both ways. Function 3
    // refers to nothing stored: it stays disabled without the hint, since changing the option
    // would not help.
    const struct {
        bool optimised;
        int function;
        bool enabled;
        bool hinted;
    } cases[] = {{true, 1, false, true}, {false, 1, true, false}, {true, 2, true, false},
                 {false, 2, true, false}, {true, 3, false, false}, {false, 3, false, false}};
    for (const auto &c : cases) {
        options().BOPTIMISEDGRAPHFUNCTIONS = c.optimised;
        // Opened again for each case, as the option is looked at when the submenu is filled.
        QAction *param = itemOf(functionMenu(w, c.function), "subitemparam");
        EXPECT_EQ(param->isEnabled(), c.enabled) << c.function << c.optimised;
        EXPECT_EQ(param->toolTip() == hint, c.hinted) << c.function << c.optimised;
    }
}

TEST_F(SurfaceMenu3DTest, AColouringOtherThanNoneTurnsTheSurfaceOnAndNoneClearsThePicture)
{
    Window3D w;
    playDialogs(w);
    w.type(QStringLiteral("x*y"));
    CFcomposite &f = *w->Functions.Functions[0];
    // Wire frame alone, so that the surface being turned on later is a visible change from 2 to 3.
    f.SetShowMode(2);
    f.TextureModeFComposite3D = tmfBitMap;
    f.TextureBitMap = QImage(8, 8, QImage::Format_RGB32);
    // Cancelled: nothing changes.
    QMenu *m = functionMenu(w, 1);
    ASSERT_TRUE(itemOf(m, "subitemsurfacemodify")->isEnabled());
    bool pictureShown = false;
    texture.Act = [&](ITexture3DDialog &d) {
        // The function's picture is handed over in ImageBitMap, while TextureBitMap starts empty.
        // A dialog that is cancelled therefore has nothing to give back.
        pictureShown = d.ImageBitMap.size() == QSize(8, 8) && d.TextureBitMap.isNull();
        return false;
    };
    const int before = modified.Count;
    itemOf(m, "subitemsurfacemodify")->trigger();
    EXPECT_EQ(texture.Runs, 1);
    EXPECT_TRUE(pictureShown);
    EXPECT_EQ(modified.Count, before);
    EXPECT_EQ(f.ShowMode, 2);
    // No colouring: the picture goes, the mapping is the user's, the surface stays off.
    texture.Act = [](ITexture3DDialog &d) {
        d.TextureModeFComposite3D = tmfNone;
        // Sets the mapping together with the removal of the colouring, to show that it is kept
        // although there is no texture left to map.
        d.TextureMappingModeFComposite3D = 2;
        return true;
    };
    itemOf(m, "subitemsurfacemodify")->trigger();
    EXPECT_TRUE(f.TextureBitMap.isNull());
    EXPECT_EQ(f.TextureModeFComposite3D, tmfNone);
    EXPECT_EQ(f.TextureMappingModeFComposite3D, mtmmUser);
    EXPECT_EQ(f.ShowMode, 2);
    EXPECT_GT(modified.Count, before);
    // A pattern: its picture is made, the surface turned on and its tick shown.
    m = functionMenu(w, 1);
    // The script gives a brush and its colours but no picture, so a picture found on the function
    // afterwards was built by the command.
    texture.Act = [](ITexture3DDialog &d) {
        d.TextureModeFComposite3D = tmfMotif;
        d.BkgBrushStyle = 2;
        d.BkgBrushColor = 0xFFFFFF;
        d.BkgBrushStyleColor = 0;
        d.Color1 = 0x123456;
        return true;
    };
    itemOf(m, "subitemsurfacemodify")->trigger();
    EXPECT_FALSE(f.TextureBitMap.isNull());
    EXPECT_EQ(f.Color1, 0x123456);
    // The surface is added to the wire frame, 2 + 1, and does not replace it.
    EXPECT_EQ(f.ShowMode, 3);
    EXPECT_TRUE(itemOf(m, "subitemsurface")->isChecked());
}

TEST_F(SurfaceMenu3DTest, APictureFittedAndLockedOnItsDomainKeepsItsAspect)
{
    Window3D w;
    playDialogs(w);
    w.type(QStringLiteral("x*y"));
    CFcomposite &f = *w->Functions.Functions[0];
    f.TextureModeFComposite3D = tmfBitMap;
    f.TextureBitMap = QImage(100, 100, QImage::Format_RGB32);
    f.TextureAdapteSize = true;
    // Locked keeps the picture's proportions, fitted takes its size from the domain. The test goes
    // through both together, then the lock alone.
    f.BitMapSizeLocked = true;
    QString caption;
    domain.Act = [&](IFComposite3DDomainDialog &d) {
        caption = d.Caption;
        d.XMin = {0, 0};
        d.XMax = {2, 0};
        d.YMin = {0, 0};
        d.YMax = {1, 0};
        return true;
    };
    itemOf(functionMenu(w, 1), "subitemdomainmodify")->trigger();
    ASSERT_EQ(domain.Runs, 1);
    EXPECT_EQ(caption, QStringLiteral("F1 [ x*y ]"));
    // 2 × 1 on a square picture: the picture's sides are 2 and 2.
    EXPECT_FLOAT_EQ(f.BitMapXScale, 2.0f);
    EXPECT_FLOAT_EQ(f.BitMapYScale, 2.0f);
    // A new domain means new nodes, so the samples held for the old one must not be used again.
    EXPECT_TRUE(f.NeedsRecompute);
    // Locked without fitting, on a picture twice as wide as high: the sizes take its aspect.
    f.TextureAdapteSize = false;
    f.TextureBitMap = QImage(200, 100, QImage::Format_RGB32);
    f.BitMapXScale = 3;
    f.BitMapYScale = 1;
    // Confirmed without touching a field: the sizes are put right by the command itself, not by an
    // edit in the dialog.
    domain.Act = [](IFComposite3DDomainDialog &) { return true; };
    // The command counts functions from 0, so this is the function whose menu has number 1.
    w->ModifyFCompositeDomain(0);
    // The height of 1 is kept and the width follows from it: 1 × 200 / 100 = 2 in place of the 3
    // set above.
    EXPECT_FLOAT_EQ(f.BitMapXScale, 2.0f);
    EXPECT_FLOAT_EQ(f.BitMapYScale, 1.0f);
}

// A parametric surface's domain changed by the user is no longer the one its text gives: its
// share opens with it, the U and V domains and the sampled ones of its record alike; either
// changed alone in the file is damage.
TEST_F(SurfaceMenu3DTest, AParametricDomainTheUserChangedOpensAndEitherCopyChangedAloneIsRefused)
{
    Window3D w;
    playDialogs(w);
    // The text gives U from 0 to 2π in 12 steps and V from -1 to 1 in 10. The values chosen in the
    // dialog differ from these in each bound and step count, so a check against the text alone
    // would refuse the file.
    w.type(QStringLiteral("param3d(cos(u);sin(u)*cos(v);sin(v);0;2*pi;12;-1;1;10;u;v)"));
    ASSERT_EQ(w->Functions.Functions.size(), 1u);
    CFcomposite &f = *w->Functions.Functions[0];
    // For a parametric surface the dialog's X fields stand for U and its Y fields for V, as the
    // two assertions after the command confirm.
    domain.Act = [](IFComposite3DDomainDialog &d) {
        d.XMin = {0.5, 0};
        d.XMax = {2.5, 0};
        d.NXStep = 8;
        d.YMin = {-0.5, 0};
        d.YMax = {0.75, 0};
        d.NYStep = 6;
        return true;
    };
    w->ModifyFCompositeDomain(0);
    ASSERT_EQ(domain.Runs, 1);
    ASSERT_EQ(f.UMax.Real, 2.5);
    ASSERT_EQ(f.NVStep, 6);
    const QString name = QStringLiteral("essai.jdf"), version = QStringLiteral("documentJorvane2.1.1");
    QByteArray good;
    {
        BinaryWriter out(&good);
        // The check reads the parameters, the objects and the functions in the order they are
        // written here.
        w->WriteGraphParamToFile(out);
        w->WriteObjectsToFile(out, name);
        w->WriteFunctionsToFile(out, name);
    }
    // Opening counts as a success when the check throws nothing and has used up the bytes; a share
    // with bytes left over is taken as refused.
    const auto opens = [&](const QByteArray &bytes) {
        BinaryReader in(bytes);
        try {
            CheckWindowShare3D(in, name, version);
            return in.atEnd();
        } catch (const BinaryFieldError &) {
            return false;
        }
    };
    EXPECT_TRUE(opens(good));
    // The U domain (0.5, 2.5, 8) as the definition keeps it, then as the record's X domain.
    QByteArray u;
    {
        // The pattern is 36 bytes long: 16 for the lower bound, 16 for the upper one and 4 for the
        // step count. Values that differ from the V domain keep it from matching there.
        BinaryWriter out(&u);
        WriteComplexValue(out, TComplexData(0.5));
        WriteComplexValue(out, TComplexData(2.5));
        WriteInt32(out, 8);
    }
    std::vector<qsizetype> places;
    // Goes on one byte after each match, so that no occurrence is stepped over. The assertion
    // below then proves that there are two copies and no chance match.
    for (qsizetype at = good.indexOf(u); at >= 0; at = good.indexOf(u, at + 1)) places.push_back(at);
    ASSERT_EQ(places.size(), 2u);
    for (const qsizetype at : places)
        for (const double damaged : {0.25, 3.0, 2.5 * (1 + std::ldexp(1.0, -40))}) {
            // One copy is changed while the other stays, and the upper bound starts 16 bytes in.
            // The values lie below the lower bound, above the chosen one, and about 2.3e-12 away
            // from it, so a comparison with a loose tolerance would let the last one through.
            QByteArray b = good;
            QByteArray value;
            BinaryWriter out(&value);
            WriteComplexValue(out, TComplexData(damaged));
            b.replace(at + 16, 16, value);
            EXPECT_FALSE(opens(b)) << "upper bound at " << at << " made " << damaged;
        }
}

// The values a surface's text gives, damaged in the window's share: the 0 the analysis puts
// before a minus and the U and V domains of a parametric surface. Each damage is refused.
TEST_F(SurfaceMenu3DTest, AValueItsTextGivesDamagedInTheShareIsRefused)
{
    Window3D w;
    w->cmdModeSuperpo_OnClick();
    // The first seven have a minus with nothing on its left, at the start, after a bracket or
    // after a semicolon. "x*y" has none, and the surface adds the U and V bounds.
    const char *forms[] = {"sin(-x)*y", "(-x)*y", "exp(-(x))+y", "exp(-x^2/2)*y", "atan2(1;-x)+y",
                           "2*(-x)+y", "-x+y", "x*y", "param3d(cos(u);sin(u)*cos(v);sin(-v);0;2*sqrt(2);10;-pi;pi;12;u;v)"};
    for (const char *form : forms) w.type(QString::fromUtf8(form));
    ASSERT_EQ(w->Functions.Functions.size(), std::size(forms));
    const QString name = QStringLiteral("essai.jdf"), version = QStringLiteral("documentJorvane2.1.1");
    QByteArray good;
    {
        BinaryWriter out(&good);
        w->WriteGraphParamToFile(out);
        w->WriteObjectsToFile(out, name);
        w->WriteFunctionsToFile(out, name);
    }
    const auto opens = [&](const QByteArray &bytes) {
        BinaryReader in(bytes);
        try {
            CheckWindowShare3D(in, name, version);
            return in.atEnd();
        } catch (const BinaryFieldError &) {
            return false;
        }
    };
    ASSERT_TRUE(opens(good));
    std::vector<qsizetype> places;
    // A function is saved on its own and its bytes are looked up in the share, which gives its
    // position without parsing what comes before. This works because the forms differ from one
    // another.
    for (const CFcompositePtr &fn : w->Functions.Functions) {
        QByteArray own;
        BinaryWriter out(&own);
        fn->SaveToFile(out);
        const qsizetype at = good.indexOf(own);
        ASSERT_GE(at, 0) << fn->EntryText.toStdString();
        std::vector<TokenPlace> tokens;
        std::vector<qsizetype> definitions;
        // The walk yields offsets into the share itself, so they can be patched directly. Among
        // them is the start of the domains, 36 bytes apart: T fills 0 to 35, U has its bounds at
        // 36 and 52 and its steps at 68, V has its bounds at 72 and 88.
        WalkDefinition(good, at, tokens, &definitions);
        // A constant the analysis put in has no typed digits: its text is empty, or just an
        // opening bracket. Constants written by the user are left out, as another value there need
        // not contradict the text in the same way.
        for (const TokenPlace &t : tokens)
            if (t.Kind == ot_Constante && (good[t.Text] == '\0' || good.mid(t.Text, 2) == QByteArray("(\0", 2)))
                places.push_back(t.Value);
        // The surface's U and V bounds, after its T domain.
        if (fn->GetNature() == fnParam3D)
            for (const qsizetype bound : {36, 52, 72, 88})
                places.push_back(DomainsOfDefinition(good, definitions, 0) + bound);
    }
    // At least one inserted 0 for each of the seven forms with a leading minus, and the four
    // bounds of the surface: 7 + 4 = 11.
    EXPECT_GE(places.size(), 11u);
    int refused = 0;
    for (const qsizetype at : places)
        for (const TComplexData &damage : DamagedValues(good, at)) {
            QByteArray b = good;
            QByteArray value;
            BinaryWriter out(&value);
            WriteComplexValue(out, damage);
            b.replace(at, 16, value);
            // A damage that gives back the same bytes is no damage, and such a share would rightly
            // open.
            if (b == good) continue;
            EXPECT_FALSE(opens(b)) << "at " << at << ": " << damage.Real << " " << damage.Imaginary;
            ++refused;
        }
    // Keeps the test from passing with empty loops, should the walk or the damages stop yielding
    // places.
    EXPECT_GT(refused, 50);
}

TEST_F(SurfaceMenu3DTest, ACancelledDomainDialogPutsBackWhatItMovedLive)
{
    Window3D w;
    playDialogs(w);
    w.type(QStringLiteral("x*y"));
    CFcomposite &f = *w->Functions.Functions[0];
    f.ZOrigine = 0.5f;
    domain.Act = [&f](IFComposite3DDomainDialog &d) {
        EXPECT_FLOAT_EQ(d.ZOrigine, 0.5f);
        // Written to the function itself, as a dialog does while it is open; the scale on the next
        // line goes to the dialog alone. Cancelling must undo the first and ignore the second.
        f.ZOrigine = 3; // a live move
        d.ZScale = 7;
        return false;
    };
    const std::int64_t redraws = w->RedrawsStarted;
    w->ModifyFCompositeDomain(0);
    EXPECT_FLOAT_EQ(f.ZOrigine, 0.5f);
    EXPECT_NE(f.ZScale, 7.0f);
    // The live move may already be on the screen, so putting the value back needs one redraw.
    EXPECT_EQ(w->RedrawsStarted, redraws + 1);
    // An index naming no function opens nothing.
    w->ModifyFCompositeDomain(1);
    w->ModifyFCompositeDomain(-1);
    EXPECT_EQ(domain.Runs, 1);
}

TEST_F(SurfaceMenu3DTest, TheWarningAnsweredNoChangesNothingAndYesWithTheBoxIsNotAskedAgain)
{
    Window3D w;
    options().BOPTIMISEDGRAPHFUNCTIONS = false;
    memorise(w, QStringLiteral("ka=2"));
    w.type(QStringLiteral("x*y+ka"));
    ASSERT_EQ(w->NbFComposite(), 1);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The tick of "do not ask again" is saved in the settings, so they are sent to a temporary
    // file before the warning is registered.
    setSettingsFileForTests(dir.filePath(QStringLiteral("jorvane.ini")));
    RegisterDontShowAgainDialog(16, QStringLiteral("DSADialog16"), QStringLiteral("Warning_ModifierConstanteAssociee"));
    QtDialogs real;
    setDialogs(&real);
    int shown = 0;
    QString caption;
    QMessageBox::StandardButton answer = QMessageBox::No;
    bool tick = false;
    // The lambda refers to local variables, which lets the test change the answer between two
    // runs. It must be withdrawn before they go out of scope, as is done at the end.
    setMessageBoxRunner([&](QMessageBox &box) {
        // Offscreen, a redraw says that it cannot render: only the warning is answered here.
        if (box.windowTitle() != QStringLiteral("Attention!"))
            return int(QMessageBox::Ok);
        ++shown;
        caption = box.windowTitle();
        if (tick && box.checkBox())
            box.checkBox()->setChecked(true);
        // The button is clicked as well as returned, so code that asks the box which button was
        // used gets the same answer. The box has to be ticked before this.
        box.button(answer)->click();
        return int(answer);
    });
    constants.Act = [](IModifyMultiConstanteDialog &d) {
        d.ConstantValues[0] = TComplexData(5, 0);
        return true;
    };
    itemOf(functionMenu(w, 1), "subitemparammodify")->trigger();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(caption, QStringLiteral("Attention!"));
    // A refusal stops the command before the editor is made, not just before its values are
    // applied.
    EXPECT_EQ(constants.Runs, 0);
    EXPECT_EQ(storedConstant(QStringLiteral("ka")), TComplexData(2, 0));
    // Yes with the box ticked: the constant changes, and the question is not asked again.
    answer = QMessageBox::Yes;
    tick = true;
    w->TBSubMenuItemFunctionModifyParamClick(itemOf(functionMenu(w, 1), "subitemparammodify"));
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(constants.Runs, 1);
    EXPECT_EQ(storedConstant(QStringLiteral("ka")), TComplexData(5, 0));
    // The command is called directly this time. The editor runs a second time while the count of
    // warnings stays at 2, so the tick holds for this way in too.
    w->ModifyFCompositeParam(0, QPoint(-32000, -32000));
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(constants.Runs, 2);
    setMessageBoxRunner(nullptr);
    // Points back to the fixture's own dialogs, because the real ones are a local variable of this
    // test.
    setDialogs(&dialogs);
    FreeDontShowAgainDialogs();
    setSettingsFileForTests(QString());
}

TEST_F(SurfaceMenu3DTest, ACancelledConstantsDialogRestoresAndRedrawsAndTheTextTakesTheUnitInForce)
{
    Window3D w;
    options().BOPTIMISEDGRAPHFUNCTIONS = false;
    memorise(w, QStringLiteral("ka=2"));
    w.type(QStringLiteral("x*y+ka"));
    CFcomposite &f = *w->Functions.Functions[0];
    // The dialog applies the edit while it is open, then is cancelled.
    constants.Act = [&](IModifyMultiConstanteDialog &d) {
        // While the editor is open the window knows which one it is; the pointer is compared here
        // and must be null again after the command.
        EXPECT_EQ(w->MultiConstantDialogInProgress, &d);
        d.ConstantValues[0] = TComplexData(7, 0);
        // Imitates the live editing: the stored constant is already 7 when the dialog is
        // cancelled, so the command has to write the 2 back.
        storedConstant(QStringLiteral("ka")) = d.ConstantValues[0];
        return false;
    };
    // Cleared so that the function counts as up to date before the command, and the redraw that
    // follows stems from the restoring.
    f.NeedsRecompute = false;
    const std::int64_t redraws = w->RedrawsStarted;
    w->ModifyFCompositeParam(0, QPoint(-32000, -32000));
    EXPECT_EQ(constants.Runs, 1);
    EXPECT_EQ(w->MultiConstantDialogInProgress, nullptr);
    EXPECT_EQ(storedConstant(QStringLiteral("ka")), TComplexData(2, 0));
    EXPECT_GT(w->RedrawsStarted, redraws);
    EXPECT_EQ(definitionTextOf(QStringLiteral("ka")), QStringLiteral("2"));
    // Confirmed with a complex value while "j" is the unit: the definition reads back as typed.
    evalState().ComplexNumberString = QStringLiteral("j");
    constants.Act = [](IModifyMultiConstanteDialog &d) {
        d.ConstantValues[0] = TComplexData(1, 2);
        return true;
    };
    w->ModifyFCompositeParam(0, QPoint(-32000, -32000));
    EXPECT_EQ(storedConstant(QStringLiteral("ka")), TComplexData(1, 2));
    EXPECT_TRUE(definitionTextOf(QStringLiteral("ka")).endsWith(QStringLiteral("j")))
        << definitionTextOf(QStringLiteral("ka")).toStdString();
    EXPECT_FALSE(definitionTextOf(QStringLiteral("ka")).contains(QLatin1Char('i')));
}

TEST_F(SurfaceMenu3DTest, TheLiveConstantsEditorOnA3DWindowWaitsForARenderToEnd)
{
    Window3D w;
    options().BOPTIMISEDGRAPHFUNCTIONS = false;
    memorise(w, QStringLiteral("ka=2"));
    w.type(QStringLiteral("x*y+ka"));
    // Built directly on the window, without the command that opens it, so its timer can be driven
    // by hand.
    TFModifyMultiConstanteBox box(w.window);
    ASSERT_EQ(box.Graph, static_cast<IMultiConstantOwner *>(w.window));
    box.FunctionIndex = 0;
    box.ConstantNames = QStringList{QStringLiteral("ka")};
    box.ConstantValues = {TComplexData(4, 0)};
    // The value reaches the store at once, while the drawing is left to the timer. Several quick
    // edits can therefore share one redraw.
    box.ApplyValuesToFunction();
    EXPECT_EQ(storedConstant(QStringLiteral("ka")), TComplexData(4, 0));
    EXPECT_TRUE(box.PendingRedraw);
    // A tick that finds the window drawing keeps the redraw for a later tick.
    const std::int64_t redraws = w->RedrawsStarted;
    // Pretends that a render is under way. Starting another from inside it would nest them, so the
    // tick has to leave the request pending.
    w->RedrawDepth = 1;
    box.Timer1Timer();
    EXPECT_TRUE(box.PendingRedraw);
    EXPECT_EQ(w->RedrawsStarted, redraws);
    w->RedrawDepth = 0;
    box.Timer1Timer();
    EXPECT_FALSE(box.PendingRedraw);
    // One redraw for the two ticks: the postponed request is carried out once and then dropped.
    EXPECT_EQ(w->RedrawsStarted, redraws + 1);
}

TEST_F(SurfaceMenu3DTest, TheValueTableAndThePreviewCloseWithTheWindow)
{
    Window3D w;
    w->show();
    // Becomes null by itself when the widget is destroyed, which lets the test tell a destroyed
    // window from a hidden one.
    QPointer<QWidget> table = new QWidget;
    QPointer<QWidget> preview = new QWidget;
    table->show();
    preview->show();
    w->ViewTab3D = table.data();
    w->Apercu3D = preview.data();
    w->cmdExit_Click();
    // The window lets go of the table at once, while the widget itself lives until its deferred
    // deletion is handled.
    EXPECT_TRUE(w->ViewTab3D.isNull());
    EXPECT_FALSE(preview->isVisible());
    // No event loop runs here, so the deletion asked for by the close has to be delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(table.isNull());
    // The preview is hidden by the close and still exists, so the test deletes it.
    delete preview.data();
}

// Under xvfb-run: the surfaces are sampled, and the evaluations counted.
class GLSurfaceEditing3DTest : public GLWindow3DFixture {
protected:
    // A member, so that it outlives the window and the dialogs that refer to it.
    DomainScript domain;
};

TEST_F(GLSurfaceEditing3DTest, AZOriginChangeRedrawsFromTheCacheAndAZScaleChangeSamplesThatFunctionOnly)
{
    Window3D w;
    w.size(160, 120);
    w->Domain3DDialogMaker = [this](QWidget *) -> std::unique_ptr<IFComposite3DDomainDialog> {
        return std::make_unique<Played<IFComposite3DDomainDialog, DomainScript>>(domain);
    };
    w->cmdModeSuperpo_OnClick();
    w.type(QStringLiteral("sin(x)*cos(y)"));
    w.type(QStringLiteral("x-y"));
    ASSERT_EQ(w->NbFComposite(), 2);
    // The counts below mean nothing without a real render, so the test stops here if there was
    // none.
    ASSERT_TRUE(w->SceneRendered);
    CFcomposite &f = *w->Functions.Functions[0], &g = *w->Functions.Functions[1];
    // A grid has one more node than steps in each direction: 10 by 10 steps would give 11 × 11 =
    // 121 evaluations for one sampling.
    const std::int64_t nodes = std::int64_t(f.NXStep + 1) * (f.NYStep + 1);
    const std::int64_t fBefore = f.SurfaceEvaluations, gBefore = g.SurfaceEvaluations;
    ASSERT_GT(fBefore, 0);
    // A copy with its own pixels, so that the next render cannot alter the picture it is compared
    // with.
    const QImage picture = w->GraphBitmapImage.copy();
    const int renders = w->RenderCount;
    domain.Act = [](IFComposite3DDomainDialog &d) {
        d.ZOrigine += 2;
        return true;
    };
    w->ModifyFCompositeDomain(0);
    EXPECT_EQ(w->RenderCount, renders + 1);
    EXPECT_EQ(f.SurfaceEvaluations, fBefore);
    EXPECT_EQ(g.SurfaceEvaluations, gBefore);
    // Equal counts alone would also be found if nothing had been redrawn; the changed picture
    // shows that the new origin was used.
    EXPECT_NE(w->GraphBitmapImage, picture);
    domain.Act = [](IFComposite3DDomainDialog &d) {
        d.ZScale *= 2;
        return true;
    };
    w->ModifyFCompositeDomain(0);
    // Exactly one more sampling of this function: a second pass, or one that took in its
    // neighbour, would show in the counts.
    EXPECT_EQ(f.SurfaceEvaluations, fBefore + nodes);
    EXPECT_EQ(g.SurfaceEvaluations, gBefore);
}

} // namespace
} // namespace jorvane
