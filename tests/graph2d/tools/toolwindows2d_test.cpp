// The companion windows of the 2D graph window, driven offscreen by their items: the option
// tool windows (fakes), the operator list between the main window and its clone, the entry font
// tool bar, the value export items and the calculator's commands (a fake calculator).
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QTest>

#include <memory>
#include <vector>

#include "catalogue/operatorlist.h"
#include "common/text/fontstyles.h"
#include "controls/popups/toolbaritem.h"
#include "graph2d/window/companions2d.h"
#include "graph2dfixture.h"

using namespace jorvane;

namespace {

// Triggers the window's menu and tool bar actions and checks what reaches fakes that mostly just
// record. The logs belong to the fixture and each fake keeps a reference to its log, so a test can
// read counts or script a state and a failure without a handle on the fake itself. SetUp installs
// the factories and the calculator before the base class sets up the window. TearDown takes down
// the operator list, then the clone, then runs the base teardown, and only then removes the
// factories, whose lambdas capture the fixture.
struct ToolLog {
    // Successful requests in order, as owning window and tool kind; a refused request leaves no
    // entry.
    std::vector<std::pair<TFGraphiques *, TOptionToolKind>> made;
    int allRefresh = 0, updateAll = 0;
    // One-shot: the factory clears it as it returns null, so the request after the failed one
    // succeeds.
    bool failNext = false;
};

class FakeTool final : public IOptionToolWindow2D {
public:
    explicit FakeTool(ToolLog &log) : log_(log) {}
    void ShowToolWindow() override { visible_ = true; }
    void HideToolWindow() override { visible_ = false; }
    bool ToolWindowVisible() const override { return visible_; }
    void AllRefresh() override { ++log_.allRefresh; }
    void UpdateAllComponent() override { ++log_.updateAll; }

private:
    ToolLog &log_;
    // Kept per instance and not in the shared log, so tools of different kinds or owners report
    // their visibility independently.
    bool visible_ = false;
};

struct ViewerLog {
    int made = 0, shown = 0, restored = 0, exports = 0;
    // Set by the test to put the viewer in the minimised state; Restore() clears it again, as the
    // window would no longer be minimised.
    bool minimised = false;
    // Read by the export dialog's factory, not the viewer's: the two fakes share this log, but the
    // viewer factory has no failing path.
    bool failNext = false;
};

class FakeViewer final : public ITabViewer2D {
public:
    explicit FakeViewer(ViewerLog &log) : log_(log) {}
    bool Minimised() const override { return log_.minimised; }
    void Restore() override
    {
        ++log_.restored;
        log_.minimised = false;
    }
    void ShowViewer() override { ++log_.shown; }

private:
    ViewerLog &log_;
};

class FakeExport final : public ITabExportDialog2D {
public:
    explicit FakeExport(ViewerLog &log) : log_(log) {}
    void Execute() override { ++log_.exports; }

private:
    ViewerLog &log_;
};

// Calls go into one ordered list of words, so a test can compare the whole sequence and catch an
// extra call as well as a missing one. Widget and object arguments are ignored; the two booleans
// choose the word recorded.
struct CountingCalculator final : ICalculatorCommands {
    QStringList calls;
    void ShowHistory() override { calls << QStringLiteral("history"); }
    void RunTextOptions(QWidget &) override { calls << QStringLiteral("text"); }
    void ApplyEditFonts(QObject *) override { calls << QStringLiteral("fonts"); }
    void ChangeMenusDisplayMode(bool textOnly) override
    {
        calls << (textOnly ? QStringLiteral("textonly") : QStringLiteral("icons"));
    }
    void SaveOperatorsFile(bool askName, QWidget *) override
    {
        calls << (askName ? QStringLiteral("saveas") : QStringLiteral("save"));
    }
    void EraseSomeOperators() override { calls << QStringLiteral("erase"); }
};

class ToolWindowsTest : public Graph2DWindowFixture {
protected:
    void SetUp() override
    {
        // The companions exist before the window is made: its items are on.
        SetOptionToolFactory([this](TFGraphiques &owner, TOptionToolKind kind) -> std::unique_ptr<IOptionToolWindow2D> {
            if (tools.failNext) {
                tools.failNext = false;
                return nullptr;
            }
            // Logged only past the failure check, so the size of the list equals the number of
            // tools really handed out.
            tools.made.push_back({&owner, kind});
            return std::make_unique<FakeTool>(tools);
        });
        SetTabViewerFactory([this](TFGraphiques &) -> std::unique_ptr<ITabViewer2D> {
            ++viewer.made;
            return std::make_unique<FakeViewer>(viewer);
        });
        SetTabExportFactory([this](TFGraphiques &) -> std::unique_ptr<ITabExportDialog2D> {
            if (viewer.failNext) {
                viewer.failNext = false;
                return nullptr;
            }
            return std::make_unique<FakeExport>(viewer);
        });
        SetCalculatorCommands(&calculator);
        // The text options are shared between tests; the font test relies on starting from size 8
        // and bold.
        textOptions().reset();
        Graph2DWindowFixture::SetUp();
    }
    void TearDown() override
    {
        // The list's tool window may sit inside the clone or the main window, and Qt deletes
        // children with their parent, so the list goes before both. Deleting null is harmless for
        // the tests that never opened it.
        delete FormListeOperateurs();
        // The accessor returns the pointer itself, which is reset here so the next test does not
        // find a deleted list.
        FormListeOperateurs() = nullptr;
        operatorListHosts() = TOperatorListHosts();
        if (TFGraphiques *clone = FGraphiquesClone())
            delete clone;
        Graph2DWindowFixture::TearDown();
        // The lambdas hold the fixture's address, so they must not stay installed once this test
        // is over.
        SetOptionToolFactory(nullptr);
        SetTabViewerFactory(nullptr);
        SetTabExportFactory(nullptr);
        SetCalculatorCommands(nullptr);
        // The export test installs writers that capture its local vector by reference; left in
        // place, they would point at a dead variable in the next test.
        functionTableWriters() = TFunctionTableWriters();
        textOptions().reset();
    }
    // Clones through the window's own click handler and then reads the global pointer. It may
    // return null, so callers assert on it; TearDown deletes the clone.
    TFGraphiques *makeClone()
    {
        window->cmdClone_Click();
        return FGraphiquesClone();
    }
    ToolLog tools;
    ViewerLog viewer;
    CountingCalculator calculator;
};

TEST_F(ToolWindowsTest, OptionToolWindowsFollowBothTheirItems)
{
    for (QAction *a : {window->TBItemAxesGraph, window->TBSubmenuItemToolsAxesGraph_2, window->TBItemLabelsGraph,
                       window->TBItemToolsLabelsGraph_2, window->TBItemColorsGraph, window->TBItemToolsColorsGraph_2})
        EXPECT_TRUE(a->isEnabled() && !a->isChecked()) << a->objectName().toStdString();

    // Labels: made and shown by one item, hidden by the other, both ticked alike.
    window->TBItemLabelsGraph->trigger();
    ASSERT_EQ(tools.made.size(), 1u);
    EXPECT_EQ(tools.made[0], std::make_pair(window, otkLabels));
    EXPECT_TRUE(window->TBItemLabelsGraph->isChecked() && window->TBItemToolsLabelsGraph_2->isChecked());
    EXPECT_TRUE(window->OptionToolWindows[otkLabels]->ToolWindowVisible());
    // The labels refresh arrives as UpdateAllComponent and the colours one as AllRefresh, hence
    // the two separate counters.
    window->RefreshLabelsToolWindow();
    EXPECT_EQ(tools.updateAll, 1);
    window->TBItemToolsLabelsGraph_2->trigger();
    EXPECT_FALSE(window->TBItemLabelsGraph->isChecked() || window->TBItemToolsLabelsGraph_2->isChecked());
    EXPECT_FALSE(window->OptionToolWindows[otkLabels]->ToolWindowVisible());
    // Hidden, it is not refreshed; shown again, it is the same window.
    window->RefreshLabelsToolWindow();
    EXPECT_EQ(tools.updateAll, 1);
    window->TBItemToolsLabelsGraph_2->trigger();
    EXPECT_EQ(tools.made.size(), 1u);
    EXPECT_TRUE(window->OptionToolWindows[otkLabels]->ToolWindowVisible());

    // Colours: refreshed whenever it exists, shown or not.
    window->RefreshColorsToolWindow();
    // Still 0 although a labels tool exists: the refresh concerns the colours tool alone, and that
    // one has not been made yet.
    EXPECT_EQ(tools.allRefresh, 0);
    // Two clicks on the same item show the tool and hide it again, leaving one that exists but is
    // not visible.
    window->TBItemColorsGraph->trigger();
    window->TBItemColorsGraph->trigger();
    EXPECT_FALSE(window->TBItemToolsColorsGraph_2->isChecked());
    window->RefreshColorsToolWindow();
    EXPECT_EQ(tools.allRefresh, 1);

    // Domain: a window that cannot be made says so and leaves both items unticked.
    tools.failNext = true;
    window->TBSubmenuItemToolsAxesGraph_2->trigger();
    EXPECT_EQ(dialogs.LastText, QStringLiteral("Mémoire disponible insuffisante !"));
    EXPECT_FALSE(window->TBItemAxesGraph->isChecked() || window->TBSubmenuItemToolsAxesGraph_2->isChecked());
    EXPECT_FALSE(window->OptionToolWindows[otkAxes]);

    // The clone has its own instances.
    TFGraphiques *clone = makeClone();
    ASSERT_NE(clone, nullptr);
    clone->TBItemAxesGraph->trigger();
    // Labels and colours made two entries and the failed axes request none, so the clone's tool is
    // the third, at index 2.
    ASSERT_EQ(tools.made.size(), 3u);
    EXPECT_EQ(tools.made[2], std::make_pair(clone, otkAxes));
    EXPECT_TRUE(clone->TBSubmenuItemToolsAxesGraph_2->isChecked());
    EXPECT_FALSE(window->TBItemAxesGraph->isChecked());
}

TEST_F(ToolWindowsTest, OperatorListMovesIntoTheCloneAndItsItemsStayChecked)
{
    TOperatorListHosts &hosts = operatorListHosts();
    // The windows are looked up at each call, so the clone is found although it is made after this
    // hook is set.
    hosts.Window = [](int w) -> QMainWindow * {
        return w == pwGraph2D ? FGraphiques() : w == pwClone2D ? FGraphiquesClone() : nullptr;
    };
    hosts.SetSuppressResizeRedraw = [](int w, bool on) {
        if (TFGraphiques *g = w == pwGraph2D ? FGraphiques() : w == pwClone2D ? FGraphiquesClone() : nullptr)
            g->BSuspendResizeRedraw = on;
    };
    TFGraphiques *clone = makeClone();
    ASSERT_NE(clone, nullptr);
    window->show();
    clone->show();
    // A child widget counts as visible only when its ancestors are shown, so the isVisible()
    // checks below need both windows on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(clone));
    // True only when all six items, three in each window, are in the given state.
    // allChecked(false) therefore means that none is ticked, not merely that one is unticked.
    auto allChecked = [&](bool on) {
        for (TFGraphiques *w : {window, clone})
            for (QAction *a : {w->TBItemListeOperateurs, w->TBItemListeOperateursMenu1, w->TBItemListeOperateursMenu2})
                if (a->isChecked() != on)
                    return false;
        return true;
    };

    window->TBItemListeOperateurs->trigger();
    TFormListeOperateurs *list = FormListeOperateurs();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->CurrentHost(), pwGraph2D);
    EXPECT_TRUE(list->TBToolWindowListeOperateurs->isVisible());
    EXPECT_TRUE(allChecked(true));

    // From the clone, while the list shows in the main window: it comes over, still shown.
    clone->TBItemListeOperateursMenu2->trigger();
    EXPECT_EQ(list->CurrentHost(), pwClone2D);
    EXPECT_TRUE(list->TBToolWindowListeOperateurs->isVisible());
    // Checks the real widget parentage, which the host number alone would not prove.
    EXPECT_TRUE(clone->isAncestorOf(list->TBToolWindowListeOperateurs));
    EXPECT_TRUE(allChecked(true));

    // Clicked where it shows: it goes away, every item unticked.
    clone->TBItemListeOperateurs->trigger();
    EXPECT_FALSE(list->TBToolWindowListeOperateurs->isVisible());
    EXPECT_TRUE(allChecked(false));

    // Hidden, asked for from the main window: shown there.
    window->TBItemListeOperateursMenu1->trigger();
    // The list was last hosted by the clone, so showing it again also moves it to the window that
    // asked.
    EXPECT_EQ(list->CurrentHost(), pwGraph2D);
    EXPECT_TRUE(list->TBToolWindowListeOperateurs->isVisible());
    EXPECT_TRUE(allChecked(true));
}

TEST_F(ToolWindowsTest, FontSizeBoxTakesDigitsOnly)
{
    TextOptions &t = textOptions();
    QComboBox *sizes = window->ComboBoxFontSizes;
    QLineEdit *edit = sizes->lineEdit();
    EXPECT_EQ(edit->text(), QStringLiteral("8"));
    edit->setFocus();
    edit->selectAll();
    // The letters, the minus and the point are refused as they are typed, leaving 1 and 2.
    QTest::keyClicks(edit, QStringLiteral("1a-2b."));
    EXPECT_EQ(edit->text(), QStringLiteral("12"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(t.POLSIZE_ALL, 12);
    EXPECT_EQ(t.EntryFont.pointSize(), 12);
    EXPECT_EQ(t.RecallFont.pointSize(), 12);
    EXPECT_TRUE(calculator.calls.contains(QStringLiteral("fonts")));

    // A text that is no whole number (pasted): the size stays and is shown again.
    window->ComboBoxFontSizesChange(QStringLiteral("12,5"));
    EXPECT_EQ(t.POLSIZE_ALL, 12);
    EXPECT_EQ(sizes->currentText(), QStringLiteral("12"));

    // Emptied: size 1.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_TRUE(edit->text().isEmpty());
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(t.POLSIZE_ALL, 1);

    // Bold (bit 0) and italic (bit 1) each toggle their own bit and tick.
    ASSERT_EQ(t.POLSTYLE_ALL, fsBold);
    EXPECT_TRUE(window->TBItemGras->isChecked());
    window->TBItemGras->trigger();
    EXPECT_EQ(t.POLSTYLE_ALL, 0);
    EXPECT_FALSE(window->TBItemGras->isChecked());
    window->TBItemItalique->trigger();
    EXPECT_EQ(t.POLSTYLE_ALL, fsItalic);
    EXPECT_TRUE(window->TBItemItalique->isChecked());
    EXPECT_TRUE(t.EntryFont.italic());
    EXPECT_FALSE(t.EntryFont.bold());
    window->TBItemGras->trigger();
    // From bold (1): bold off gives 0, italic on gives 2, bold on again gives 3, so neither toggle
    // disturbs the other's bit.
    EXPECT_EQ(t.POLSTYLE_ALL, fsBold | fsItalic);
}

TEST_F(ToolWindowsTest, PerFunctionExportItemsAndTheValueViewer)
{
    // Each entry pairs the writer used, b for the table file and x for Excel, with the function
    // index it received.
    std::vector<std::pair<char, int>> written;
    functionTableWriters().TableFile = [&](TFGraphiques &, int i) {
        written.push_back({'b', i});
        return true;
    };
    functionTableWriters().Excel = [&](TFGraphiques &, int i) {
        written.push_back({'x', i});
        return true;
    };
    type(window, QStringLiteral("x"));
    // Switched on between the two formulas so that the second joins the first; the count of 2 is
    // asserted because the tags below depend on it.
    window->cmdModeSuperpo_OnClick();
    type(window, QStringLiteral("2*x"));
    ASSERT_EQ(window->FunctionList().FunctionCount(), 2);
    QAction item(nullptr);
    // Tags count functions from 1: 0 and anything past the count do nothing.
    for (int tag : {0, 1, 2, 3, -1}) {
        SetItemTag(&item, tag);
        window->TBItemSaveFunctionBinaryTabClick(&item);
        window->TBItemSaveFunctionExcelTabClick(&item);
    }
    // Ten handler calls give four writes: tag 1 becomes index 0 and tag 2 index 1, while 0, 3 and
    // -1 write nothing.
    const std::vector<std::pair<char, int>> expected{{'b', 0}, {'x', 0}, {'b', 1}, {'x', 1}};
    EXPECT_EQ(written, expected);

    // The text export runs its dialog each time; one that cannot be made says so.
    window->TBItemSaveTab->trigger();
    EXPECT_EQ(viewer.exports, 1);
    viewer.failNext = true;
    window->TBItemSaveTab->trigger();
    EXPECT_EQ(viewer.exports, 1);
    EXPECT_EQ(dialogs.LastText, QStringLiteral("Mémoire disponible insuffisante !"));

    // The viewer is made once, then shown again (restored first when minimised).
    window->TBItemViewTab->trigger();
    window->TBItemViewTabToolBar->trigger();
    EXPECT_EQ(viewer.made, 1);
    EXPECT_EQ(viewer.shown, 2);
    EXPECT_EQ(viewer.restored, 0);
    viewer.minimised = true;
    window->TBItemViewTab->trigger();
    EXPECT_EQ(viewer.made, 1);
    EXPECT_EQ(viewer.restored, 1);
    // Restoring does not replace showing: the minimised viewer is restored once and still shown a
    // third time.
    EXPECT_EQ(viewer.shown, 3);
}

TEST_F(ToolWindowsTest, CalculatorCommandsFromTheGraphWindow)
{
    const struct {
        QAction *item;
        const char *call;
    } cases[] = {
        {window->OcmdFHistorique, "history"},
        {window->Historique1, "history"},
        {window->TBItemTextOptions, "text"},
        {window->TBItemEraseSomeOperators, "erase"},
        {window->TBItemSaveOperators, "save"},
        {window->ActionEnregistrerLesFonctionsDirect, "save"},
        {window->ActionEnregistrerLesFonctionsSous, "saveas"},
    };
    for (const auto &c : cases) {
        calculator.calls.clear();
        // QAction::trigger() does nothing on a disabled action, so each item is enabled first
        // whatever state the window gave it.
        c.item->setEnabled(true);
        c.item->trigger();
        EXPECT_EQ(calculator.calls, QStringList{QString::fromLatin1(c.call)}) << c.item->objectName().toStdString();
    }
    // Menu icons: the item ticks itself; the option and every window's menus follow.
    ASSERT_TRUE(options().BMENUICONES);
    ASSERT_TRUE(window->TBItemAfficheIcones->isChecked());
    calculator.calls.clear();
    window->TBItemAfficheIcones->trigger();
    EXPECT_FALSE(options().BMENUICONES);
    // The flag is inverted on the way: icons off reaches the calculator as textOnly true.
    EXPECT_EQ(calculator.calls, QStringList{QStringLiteral("textonly")});
    window->TBItemAfficheIcones->trigger();
    EXPECT_TRUE(options().BMENUICONES);
    // Only the last call is compared, since the list still holds the one from the first click.
    EXPECT_EQ(calculator.calls.last(), QStringLiteral("icons"));
}

// The font-name list: the kind's picture at (1, 2) drawn 14 x 12, the name from x = 17.
TEST_F(ToolWindowsTest, FontNameEntriesShowTheirKindPicture)
{
    QComboBox *names = window->ComboBoxFontNames;
    names->clear();
    QPixmap kind(14, 12);
    kind.fill(QColor(255, 0, 0));
    names->addItem(QIcon(kind), QStringLiteral("Essai"), 0);
    QImage picture(120, 16, QImage::Format_RGB32);
    // Green is neither the picture's red nor the expected background, so a pixel the drawing code
    // leaves untouched shows up as a mismatch.
    picture.fill(QColor(0, 255, 0));
    {
        // The inner block ends the painter before the pixels are read.
        QPainter p(&picture);
        window->ComboBoxFontNamesDrawItem(p, QRect(0, 0, 120, 16), 0);
    }
    const QColor base = names->view()->palette().base().color();
    // Opposite corners of the entry show that its whole rectangle is filled with the view's base
    // colour.
    EXPECT_EQ(QColor(picture.pixel(0, 0)), base);
    EXPECT_EQ(QColor(picture.pixel(119, 15)), base);
    // From x = 1, 14 columns end at 14; from y = 2, 12 rows end at 13. These are the picture's
    // four corners, and the next loop probes just outside them.
    for (const QPoint at : {QPoint(1, 2), QPoint(14, 2), QPoint(1, 13), QPoint(14, 13)})
        EXPECT_EQ(QColor(picture.pixel(at)), QColor(255, 0, 0)) << at.x() << "," << at.y();
    for (const QPoint at : {QPoint(15, 2), QPoint(1, 14), QPoint(16, 8)})
        EXPECT_EQ(QColor(picture.pixel(at)), base) << at.x() << "," << at.y();
    // The name is written right of the picture, nowhere left of x = 17.
    bool text = false;
    // One pixel differing from the background is enough, as the exact glyph shapes depend on the
    // font in use.
    for (int y = 0; y < 16; ++y)
        for (int x = 17; x < 120; ++x)
            text = text || QColor(picture.pixel(x, y)) != base;
    EXPECT_TRUE(text);
}

} // namespace
