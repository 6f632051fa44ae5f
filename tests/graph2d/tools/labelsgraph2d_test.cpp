// The "Graduations et étiquettes" tool window of the 2D graph windows and its three menus:
// increments, whole-number edits and their key filters, enabling, reloads, menus and targets,
// thickness pictures, and an increment typed in the tool window seen on the graph.
#include "graph2dfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>

#include "controls/colors/colorpalettemenu.h"
#include "controls/colors/colorscontainer.h"
#include "controls/widgets/modalform.h"
#include "controls/colors/mycolordialog.h"
#include "controls/popups/toolbaritem.h"
#include "controls/widgets/updown.h"
#include "graph2d/tools/labelsgraph2d.h"
#include "graph2d/tools/optiontools2d.h"

using namespace jorvane;

namespace {

// Each test gets a 2D graph window from the base fixture, opens its labels tool window and works
// the real controls with keys, clicks and menu signals. The outcome is then read in three places:
// the graph state in Core.Graph, the text or enabling of the controls, and for one test the drawn
// picture. A direct assignment to a Core.Graph field is not announced to the tool window, so tests
// that need the controls in step call a reload, open a menu or use a setter.
class LabelsGraphTest : public Graph2DWindowFixture {
protected:
    void SetUp() override
    {
        Graph2DWindowFixture::SetUp();
        InstallOptionTools2D();
    }
    void TearDown() override
    {
        // The clone made by a test is deleted before the base fixture takes its own window down.
        // This belongs here and not at the end of the test, because a failed ASSERT leaves the
        // test body at once while TearDown still runs.
        if (TFGraphiques *clone = FGraphiquesClone())
            delete clone;
        // A runner set by a test holds references to that test's local variables, so it is dropped
        // once the test body has ended.
        setModalFormRunner({});
        Graph2DWindowFixture::TearDown();
        // The factories are emptied after the windows are gone, and the next SetUp installs the
        // option tools again.
        SetOptionToolFactory({});
        SetGraphAxisPopupFactory({});
    }
    // The window's labels tool window, shown through its menu item.
    TFLabelsGraph *shown(TFGraphiques *w)
    {
        // Qt counts a child widget as visible when its ancestors are shown too, so the graph
        // window comes first.
        w->show();
        w->TBItemToolsLabelsGraphClick(w->TBItemLabelsGraph);
        // With false the call looks up a tool window without making one: the last test gets null
        // from it before the first use. A result here therefore proves that the menu item made the
        // window.
        TFLabelsGraph *f = LabelsToolWindow(*w, false);
        // ASSERT macros cannot be used in a function that returns a value, so failures are
        // recorded here and the callers assert the pointer again before they use it.
        EXPECT_NE(f, nullptr);
        EXPECT_TRUE(f && f->ToolWindowVisible());
        return f;
    }
    // Types into an edit as the user does: focus, optionally everything selected, keys.
    static void typeInto(QLineEdit *edit, const QString &keys, bool selectAll = true)
    {
        edit->setFocus();
        // Selected text is replaced by the first key; without the selection the keys are added at
        // the caret, which the digit limit test relies on.
        if (selectAll)
            edit->selectAll();
        QTest::keyClicks(edit, keys);
    }
    static void open(QToolButton *button)
    {
        // Sending the signal runs the handlers that tick items and record the target button,
        // without opening a popup that would grab the mouse and keyboard.
        Q_EMIT button->menu()->aboutToShow();
    }
    // Gives the ticked item, or null when none is. A second tick is recorded as a failure, and the
    // last ticked item is then returned.
    static QAction *checkedItem(const QList<QAction *> &items)
    {
        QAction *found = nullptr;
        for (QAction *a : items)
            if (a->isChecked()) {
                EXPECT_EQ(found, nullptr) << "two items ticked";
                found = a;
            }
        return found;
    }
};

TEST_F(LabelsGraphTest, IncrementCommitKeepsAtLeastAHundredthOfTheReferenceRange)
{
    TFLabelsGraph *f = shown(window);
    ASSERT_NE(f, nullptr);
    TGraphState2D &g = window->Core.Graph;
    // The floor comes from this range: 20 / 100 = 0.2. Another default range would make the
    // expected values below wrong, so the test stops here.
    ASSERT_EQ(g.RefXMax - g.RefXMin, 20.0);
    // Unzoomed, a typed increment goes to RefDX; zoomed, it goes to the shown one, as the end of
    // the test checks.
    ASSERT_FALSE(g.BZoomed);
    // Values under the floor are raised to it, so "0.1" and "0" both give 0.2, while "0.21" passes
    // unchanged. A negative number or a text that is no number leaves the increment as it was;
    // these cases start from 2.5 so that keeping the value cannot be confused with raising it to
    // 0.2.
    struct Case {
        const char *Typed;
        double Before, After;
        const char *Shown;
    } cases[] = {
        {"0.1", 2, 0.2, "0.2"}, {"0", 2, 0.2, "0.2"}, {"0.2", 2, 0.2, "0.2"}, {"0.21", 2, 0.21, "0.21"},
        {"-3", 2.5, 2.5, "2.5"}, {"abc", 2.5, 2.5, "2.5"}, {"5", 2, 5, "5"},
    };
    for (const Case &c : cases) {
        // The state is set without refreshing the edit. For a refused text the 2.5 expected in the
        // edit must therefore be written back from RefDX on Return, as the edit showed 0.21 or the
        // typed text before.
        g.RefDX = c.Before;
        typeInto(f->EditXincrement, QString::fromLatin1(c.Typed));
        QTest::keyClick(f->EditXincrement, Qt::Key_Return);
        EXPECT_DOUBLE_EQ(g.RefDX, c.After) << c.Typed;
        EXPECT_EQ(f->EditXincrement->text(), QString::fromLatin1(c.Shown)) << c.Typed;
        // The tool bar's step edit follows.
        EXPECT_EQ(window->DomainEdits[4]->text(), QString::fromLatin1(c.Shown)) << c.Typed;
    }
    // Zoomed, the shown increment takes the value and the reference one stays.
    g.BZoomed = true;
    // Both y increments start equal, so the one that moves to 0.5 shows where the value was
    // written.
    g.RefDY = 0.2;
    g.DY = 0.2;
    typeInto(f->EditYincrement, QStringLiteral("0.5"));
    QTest::keyClick(f->EditYincrement, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(g.DY, 0.5);
    EXPECT_DOUBLE_EQ(g.RefDY, 0.2);
}

TEST_F(LabelsGraphTest, SpinButtonsAndArrowKeysMoveTheIncrementByATenthOfTheRange)
{
    TFLabelsGraph *f = shown(window);
    ASSERT_NE(f, nullptr);
    TGraphState2D &g = window->Core.Graph;
    // The x range of 20 gives steps of 2 and a floor of 0.2. From 2 a step down would reach 0,
    // which is not above the floor, so the value stays 2; from 2.5 it reaches 0.5, which is
    // allowed.
    struct Case {
        double From;
        bool Up;
        double To;
    } cases[] = {{2, true, 4}, {2, false, 2}, {2.5, false, 0.5}, {0.5, true, 2.5}};
    for (const Case &c : cases) {
        // The edit is not refreshed here, so the step has to start from RefDX: a step computed
        // from an older shown text would miss the move from 2.5 to 0.5.
        g.RefDX = c.From;
        QTest::mouseClick(c.Up ? f->UpDownXincrement->ButtonUp : f->UpDownXincrement->ButtonDown, Qt::LeftButton);
        EXPECT_DOUBLE_EQ(g.RefDX, c.To) << c.From << (c.Up ? " up" : " down");
    }
    // The arrows of the edit act as the buttons and leave the caret at the end.
    g.RefDY = 0.2; // y range 2: steps of 0.2
    f->RefreshEdit();
    f->EditYincrement->setFocus();
    // The caret starts at the front so that position 3, the end of "0.4", shows that the key moved
    // it.
    f->EditYincrement->setCursorPosition(0);
    QTest::keyClick(f->EditYincrement, Qt::Key_Up);
    EXPECT_DOUBLE_EQ(g.RefDY, 0.4);
    EXPECT_EQ(f->EditYincrement->text(), QStringLiteral("0.4"));
    EXPECT_EQ(f->EditYincrement->cursorPosition(), 3);
    // The first press goes from 0.4 back to 0.2 and the second is the one refused.
    QTest::keyClick(f->EditYincrement, Qt::Key_Down);
    QTest::keyClick(f->EditYincrement, Qt::Key_Down); // 0 is not above 0.02: stays
    EXPECT_DOUBLE_EQ(g.RefDY, 0.2);
}

// Unlike the increments, which wait for Return, these edits write to the graph state at each
// accepted change of text. Half-typed texts such as "-" or an empty edit therefore have to be
// harmless.
TEST_F(LabelsGraphTest, WholeNumberEditsAndTheirKeyFilters)
{
    TFLabelsGraph *f = shown(window);
    ASSERT_NE(f, nullptr);
    TGraphState2D &g = window->Core.Graph;
    // Widgets on a tab page that is not current are hidden and cannot take the focus, so the page
    // is brought forward before its edits are used.
    f->PageControlLabelsGraph->setCurrentWidget(f->TabSheetLabelsReperes);

    // Offset: "-" alone keeps the offset, "-12" sets it at once; letters are not typed, a
    // minus after the first place neither.
    g.DXLabelX = 7;
    // The reload copies the value just set into the edit, so that typing starts from a known text.
    f->UpdateAllComponent();
    typeInto(f->EditDXLabelX, QStringLiteral("-"));
    EXPECT_EQ(f->EditDXLabelX->text(), QStringLiteral("-"));
    EXPECT_EQ(g.DXLabelX, 7);
    // The key joins the minus already there: the text becomes "-1" and the offset follows without
    // Return.
    QTest::keyClicks(f->EditDXLabelX, QStringLiteral("1"));
    EXPECT_EQ(g.DXLabelX, -1);
    // Of these three keys only the 2 gets in: the letter is refused, and so is the minus, since
    // the caret stands after "-1".
    QTest::keyClicks(f->EditDXLabelX, QStringLiteral("a-2"));
    EXPECT_EQ(f->EditDXLabelX->text(), QStringLiteral("-12"));
    EXPECT_EQ(g.DXLabelX, -12);
    // A pasted text that is no number puts the offset back.
    f->EditDXLabelX->selectAll();
    // insert changes the text without key events, so the key filter does not see it and the
    // handling of the changed text has to restore "-12" from the stored offset.
    f->EditDXLabelX->insert(QStringLiteral("abc"));
    EXPECT_EQ(f->EditDXLabelX->text(), QStringLiteral("-12"));
    EXPECT_EQ(g.DXLabelX, -12);

    // Size: emptied changes nothing; "0" stores 1 and still shows "0"; two digits at most, not
    // even over a selection.
    g.LabelValXSize = 8;
    f->UpdateAllComponent();
    f->EditLabelValXSize->setFocus();
    f->EditLabelValXSize->selectAll();
    QTest::keyClick(f->EditLabelValXSize, Qt::Key_Backspace);
    EXPECT_EQ(f->EditLabelValXSize->text(), QString());
    EXPECT_EQ(g.LabelValXSize, 8);
    // The stored size is raised to 1 but the edit is not rewritten, so the user can go on typing
    // after the 0.
    QTest::keyClicks(f->EditLabelValXSize, QStringLiteral("0"));
    EXPECT_EQ(g.LabelValXSize, 1);
    EXPECT_EQ(f->EditLabelValXSize->text(), QStringLiteral("0"));
    // Added after the "0": the 1 fits and gives "01", then the 2 would be a third digit and is
    // refused. The value read from "01" is 1.
    typeInto(f->EditLabelValXSize, QStringLiteral("12"), false);
    EXPECT_EQ(f->EditLabelValXSize->text(), QStringLiteral("01"));
    // Everything is selected, yet the 9 is refused because the present length of two counts, not
    // the length after the replacement. The minus and the letter are not digits.
    typeInto(f->EditLabelValXSize, QStringLiteral("9-x"));
    EXPECT_EQ(f->EditLabelValXSize->text(), QStringLiteral("01"));
    EXPECT_EQ(g.LabelValXSize, 1);

    // The up-downs: sizes stop at 1000, offsets and lengths wrap at +-32000.
    g.LabelValXSize = 999;
    f->UpdateAllComponent();
    // The first click reaches the limit and the second has no effect. The two-digit limit holds
    // for typing only, so the up-down may show "1000".
    QTest::mouseClick(f->UpDownLabelValXSize->ButtonUp, Qt::LeftButton);
    QTest::mouseClick(f->UpDownLabelValXSize->ButtonUp, Qt::LeftButton);
    EXPECT_EQ(g.LabelValXSize, 1000);
    EXPECT_EQ(f->EditLabelValXSize->text(), QStringLiteral("1000"));
    g.DYLabelX = 32000;
    f->UpdateAllComponent();
    f->EditDYLabelX->setFocus();
    // One step above the top comes out at the bottom of the range, where the sizes would have
    // stopped.
    QTest::keyClick(f->EditDYLabelX, Qt::Key_Up);
    EXPECT_EQ(g.DYLabelX, -32000);
}

TEST_F(LabelsGraphTest, AReloadShowsEveryValueAndWritesNone)
{
    TFLabelsGraph *f = shown(window);
    ASSERT_NE(f, nullptr);
    TGraphState2D &g = window->Core.Graph;
    // Values no control could set, as a document may hold them.
    g.LabelAxeXSize = 5000;
    g.LabelValYSize = 0;
    g.DXLabelY = 40000;
    g.LabelYWidth = -40000;
    g.LabelAxeYValue = QStringLiteral("temps (s)");
    g.BLabelYValues = false;
    // The count is taken before the first reload and compared after the second, so a redraw
    // started by either of them fails the test.
    const int64_t redraws = window->Core.RedrawsStarted;
    f->UpdateAllComponent();
    EXPECT_EQ(g.LabelAxeXSize, 5000);
    EXPECT_EQ(g.LabelValYSize, 0);
    EXPECT_EQ(g.DXLabelY, 40000);
    EXPECT_EQ(g.LabelYWidth, -40000);
    EXPECT_EQ(f->EditLabelAxeXSize->text(), QStringLiteral("5000"));
    EXPECT_EQ(f->EditLabelValYSize->text(), QStringLiteral("0"));
    EXPECT_EQ(f->EditDXLabelY->text(), QStringLiteral("40000"));
    EXPECT_EQ(f->EditLabelAxeYValue->text(), QStringLiteral("temps (s)"));
    EXPECT_FALSE(f->CheckBoxBLabelYValues->isChecked());
    // The reload also carries the enabling: the field was cleared directly, with no click on the
    // check box.
    EXPECT_FALSE(f->EditLabelValYSize->isEnabled());
    // Every colour button showed its colour already: the colour menu is not rebuilt, and the
    // reload asks for no redraw.
    const QList<QAction *> swatches = f->Menus()->Palette()->SwatchItems();
    f->UpdateAllComponent();
    // The lists are compared by action pointer, so a menu rebuilt with new actions would differ
    // even if it showed the same colours.
    EXPECT_EQ(f->Menus()->Palette()->SwatchItems(), swatches);
    EXPECT_EQ(window->Core.RedrawsStarted, redraws);
    // A colour changed elsewhere reaches its button.
    g.LabelAxeXColor = clRed;
    f->UpdateAllComponent();
    EXPECT_EQ(f->Menus()->ColorFromTBSubMenuItem(f->TBSubmenuItemLabelAxeXColor), TColor(clRed));
}

TEST_F(LabelsGraphTest, CheckBoxesEnableTheirControlsOnly)
{
    TFLabelsGraph *f = shown(window);
    ASSERT_NE(f, nullptr);
    TGraphState2D &g = window->Core.Graph;
    ASSERT_TRUE(g.BLabelX);
    // A check box reacts on its indicator and caption, not on its whole width, so the click is
    // aimed near the left edge; the centre of a wide box could miss.
    QTest::mouseClick(f->CheckBoxBLabelX, Qt::LeftButton, {}, QPoint(5, f->CheckBoxBLabelX->height() / 2));
    EXPECT_FALSE(g.BLabelX);
    for (QWidget *w : std::initializer_list<QWidget *>{f->EditXincrement, f->EditLabelXHeight, f->TBSubmenuItemLabelXColor,
                                                       f->TBSubmenuItemLabelXThickness, f->TBSubmenuItemGraduationsX})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    // On this page the up-downs stay enabled when their edits are disabled. The page of the
    // values, tested below, disables both, so the two pages must not share one rule.
    EXPECT_TRUE(f->UpDownXincrement->isEnabled());
    EXPECT_TRUE(f->UpDownLabelXHeight->isEnabled());
    EXPECT_TRUE(f->EditYincrement->isEnabled());

    f->PageControlLabelsGraph->setCurrentWidget(f->TabSheetLabelsReperes);
    QTest::mouseClick(f->CheckBoxBLabelXValues, Qt::LeftButton, {}, QPoint(5, f->CheckBoxBLabelXValues->height() / 2));
    EXPECT_FALSE(g.BLabelXValues);
    for (QWidget *w : std::initializer_list<QWidget *>{f->EditLabelValXSize, f->UpDownLabelValXSize, f->EditDXLabelX,
                                                       f->EditDYLabelX, f->UpDownDXLabelX, f->UpDownDYLabelX,
                                                       f->ComboBoxFontNames_AXEX, f->TBSubmenuItemLabelValXColor})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_FALSE(f->TBItemGrasLabelValX->isEnabled());
    // Switching the x values off leaves the y side alone.
    EXPECT_TRUE(f->EditLabelValYSize->isEnabled());
    // The axis titles are never disabled.
    for (QWidget *w : std::initializer_list<QWidget *>{f->EditLabelAxeXValue, f->EditLabelAxeXSize, f->EditLabelAxeXDX,
                                                       f->ComboBoxFontNames_AXEXLABEL, f->TBSubmenuItemLabelAxeXColor})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(f->TBItemGrasLabelAxeX->isEnabled());

    // The window's own setter brings the box back.
    g.SetBLabelX(true);
    EXPECT_TRUE(f->CheckBoxBLabelX->isChecked());
    EXPECT_TRUE(f->EditXincrement->isEnabled());
}

TEST_F(LabelsGraphTest, TitlesFontsAndStylesGoToTheirWindowOnly)
{
    window->cmdClone_Click();
    // From here on there are two windows, each with its own graph state and its own tool window.
    // Edits are made in the clone's tool window and the first window is then compared with its
    // earlier state.
    TFGraphiques *clone = FGraphiquesClone();
    ASSERT_NE(clone, nullptr);
    TFLabelsGraph *main = shown(window);
    TFLabelsGraph *other = shown(clone);
    ASSERT_NE(main, nullptr);
    ASSERT_NE(other, nullptr);
    ASSERT_NE(main, other);
    // This is a copy, while the one taken at the end is a reference to the live state; a reference
    // here would compare the state with itself.
    const TGraphState2D before = window->Core.Graph;

    other->PageControlLabelsGraph->setCurrentWidget(other->TabSheetLabelsAxes);
    typeInto(other->EditLabelAxeXValue, QStringLiteral("temps"));
    EXPECT_EQ(clone->Core.Graph.LabelAxeXValue, QStringLiteral("temps"));
    typeInto(other->EditLabelAxeYSize, QStringLiteral("14"));
    EXPECT_EQ(clone->Core.Graph.LabelAxeYSize, 14);
    // The style is a set of bits in which Gras flips 1 and Italique flips 2. The three triggers
    // thus go from 0 to 1, to 3, and back to 2, each leaving the other bit alone.
    other->TBItemGrasLabelAxeX->trigger();
    EXPECT_EQ(clone->Core.Graph.LabelAxeXPolStyle, 1);
    other->TBItemItaliqueLabelAxeX->trigger();
    EXPECT_EQ(clone->Core.Graph.LabelAxeXPolStyle, 3);
    other->TBItemGrasLabelAxeX->trigger();
    EXPECT_EQ(clone->Core.Graph.LabelAxeXPolStyle, 2);
    // A font of the x title: the x title edit shows it, the y title edit keeps its own.
    QComboBox *fonts = other->ComboBoxFontNames_AXEXLABEL;
    ASSERT_GT(fonts->count(), 0);
    const int last = fonts->count() - 1;
    // Qt sends textActivated for a choice made by the user, not for setCurrentIndex, so the signal
    // is sent by hand to run the handler.
    fonts->setCurrentIndex(last);
    Q_EMIT fonts->textActivated(fonts->itemText(last));
    EXPECT_EQ(clone->Core.Graph.PolNameGraphAxeXLabel, fonts->itemText(last));
    EXPECT_EQ(other->EditLabelAxeXValue->font().family(), fonts->itemText(last));
    EXPECT_GE(int(clone->Core.Graph.CharsetGraphAxeXLabel), 0);
    // If the y title already uses the last font of the list, the two edits rightly agree and the
    // comparison would tell nothing.
    if (clone->Core.Graph.PolNameGraphAxeYLabel != fonts->itemText(last)) {
        EXPECT_NE(other->EditLabelAxeYValue->font().family(), fonts->itemText(last));
    }

    const TGraphState2D &after = window->Core.Graph;
    EXPECT_EQ(after.LabelAxeXValue, before.LabelAxeXValue);
    EXPECT_EQ(after.LabelAxeYSize, before.LabelAxeYSize);
    EXPECT_EQ(after.LabelAxeXPolStyle, before.LabelAxeXPolStyle);
    EXPECT_EQ(after.PolNameGraphAxeXLabel, before.PolNameGraphAxeXLabel);
    // The first tool window must still show the old title, which rules out a handler that writes
    // to whichever tool window exists.
    EXPECT_EQ(main->EditLabelAxeXValue->text(), before.LabelAxeXValue);
}

TEST_F(LabelsGraphTest, ColourMenuRowsHintsTargetsAndSwatches)
{
    TFLabelsGraph *f = shown(window);
    ASSERT_NE(f, nullptr);
    TLabelsMenus *menus = f->Menus();
    TGraphState2D &g = window->Core.Graph;
    const TColor orange = RGBColor(255, 128, 0);
    ColorsContainer().AddColor(orange);
    // The palette was built before the colour was added, so it is rebuilt to hold it. The first
    // custom colour has index 40, just after the five rows of eight.
    menus->MakeTToolBarColors();
    ASSERT_EQ(ColorsContainer().FirstCustom(), 40);

    // Five rows of eight, a separator, the recent colours, then a separator and the others.
    const QList<QAction *> grid = menus->Palette()->GridItems();
    // A row takes nine places, eight swatches and one empty item that ends it: row 1 has its
    // swatches at 9 to 16 and the empty item at 17. Five rows fill 0 to 44, the separator is at 45
    // and at least one colour must follow it.
    ASSERT_GT(grid.size(), 46);
    for (int row = 0; row < 5; ++row) {
        for (int k = 0; k < 8; ++k)
            EXPECT_FALSE(ItemIsNothing(grid[row * 9 + k]) || grid[row * 9 + k]->isSeparator());
        EXPECT_TRUE(ItemIsNothing(grid[row * 9 + 8])) << row;
    }
    EXPECT_TRUE(grid[45]->isSeparator());
    // This stays false when no swatch has the colour, so the check covers both its presence and
    // its hint.
    bool hinted = false;
    for (QAction *swatch : menus->Palette()->SwatchItems())
        if (TColorPaletteMenu::ItemColor(swatch) == orange)
            hinted = swatch->toolTip() == QStringLiteral("RVB=(255, 128, 0)");
    EXPECT_TRUE(hinted);
    open(f->TBSubmenuItemLabelXColor);
    const QList<QAction *> shownItems = f->TBSubmenuItemLabelXColor->menu()->actions();
    ASSERT_GE(shownItems.size(), 3);
    EXPECT_TRUE(shownItems[shownItems.size() - 2]->isSeparator());
    EXPECT_EQ(shownItems.last()->text(), QStringLiteral("       Autres couleurs...   "));
    // Opening a menu records its button as the target, and a colour chosen afterwards is sent
    // there.
    EXPECT_EQ(menus->ColorTarget, f->TBSubmenuItemLabelXColor);

    // A colour of no swatch ticks "Autres couleurs..." and the button shows that colour.
    const TColor odd = RGBColor(1, 2, 3);
    g.LabelXColor = odd;
    open(f->TBSubmenuItemLabelXColor);
    EXPECT_EQ(checkedItem(menus->Palette()->SwatchItems()), nullptr);
    EXPECT_TRUE(menus->Palette()->OtherColorsItem()->isChecked());
    EXPECT_EQ(menus->ColorFromTBSubMenuItem(f->TBSubmenuItemLabelXColor), odd);

    // A swatch chosen goes to the target that opened the menu last, not to another button.
    open(f->TBSubmenuItemLabelValYColor);
    const TColor valY = g.LabelValYColor;
    // Opened without choosing anything in the menu before it, so the target has to move from the y
    // values to the y title.
    open(f->TBSubmenuItemLabelAxeYColor);
    QAction *red = nullptr;
    for (QAction *swatch : menus->Palette()->SwatchItems())
        if (TColorPaletteMenu::ItemColor(swatch) == TColor(clRed))
            red = swatch;
    ASSERT_NE(red, nullptr);
    red->trigger();
    EXPECT_EQ(g.LabelAxeYColor, TColor(clRed));
    EXPECT_EQ(g.LabelValYColor, valY);
    EXPECT_EQ(menus->ColorFromTBSubMenuItem(f->TBSubmenuItemLabelAxeYColor), TColor(clRed));
    open(f->TBSubmenuItemLabelAxeYColor);
    // The very action triggered above is ticked, which also shows that choosing a colour already
    // in the palette keeps the existing items.
    EXPECT_EQ(checkedItem(menus->Palette()->SwatchItems()), red);

    // The swatch of clBlue is keyed with fuchsia: its centre stays opaque blue.
    EXPECT_EQ(TLabelsMenus::SwatchTransparentColor(clBlue), TColor(clFuchsia));
    EXPECT_EQ(TLabelsMenus::SwatchTransparentColor(clRed), TColor(clBlue));
    g.LabelYColor = clBlue;
    open(f->TBSubmenuItemLabelYColor);
    const QImage icon = f->TBSubmenuItemLabelYColor->icon().pixmap(12, 12).toImage();
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(qAlpha(icon.pixel(6, 6)), 255);
    EXPECT_EQ(PixelColour(icon, 6, 6), TColor(clBlue));
}

TEST_F(LabelsGraphTest, OtherColoursGoesToItsTargetAndJoinsThePalette)
{
    TFLabelsGraph *f = shown(window);
    ASSERT_NE(f, nullptr);
    TLabelsMenus *menus = f->Menus();
    TGraphState2D &g = window->Core.Graph;
    const TColor chosen = RGBColor(12, 34, 56);
    // If the colour were in the palette already, finding it there later would prove nothing.
    ASSERT_FALSE(ColorsContainer().Colors.contains(chosen));
    TColor offered = 0;
    int answer = mrCancel;
    // The runner stands in for the modal loop and captures answer by reference, so changing that
    // variable later changes the reply without a new runner. The colour is set in the box even
    // when the reply is a cancel, which checks that a cancelled choice is ignored.
    setModalFormRunner([&](TModalForm &form) {
        if (auto *box = dynamic_cast<TMyColorBox *>(&form)) {
            offered = box->OldColor;
            box->ChosenColor = chosen;
        }
        return answer;
    });
    g.LabelValXColor = clGreen;
    open(f->TBSubmenuItemLabelValXColor);
    menus->Palette()->OtherColorsItem()->trigger();
    EXPECT_EQ(offered, TColor(clGreen));
    EXPECT_EQ(g.LabelValXColor, TColor(clGreen)); // cancelled: unchanged
    answer = mrOk;
    // The menu is opened again before the second choice so that the target is this button, as it
    // would be for a user.
    open(f->TBSubmenuItemLabelValXColor);
    menus->Palette()->OtherColorsItem()->trigger();
    EXPECT_EQ(g.LabelValXColor, chosen);
    EXPECT_TRUE(ColorsContainer().Colors.contains(chosen));
    EXPECT_EQ(menus->ColorFromTBSubMenuItem(f->TBSubmenuItemLabelValXColor), chosen);
    // Adding a colour rebuilds the palette; another button must come through that with its own
    // colour. The state's colour is turned into its RGB value to be comparable with the button's.
    EXPECT_EQ(menus->ColorFromTBSubMenuItem(f->TBSubmenuItemLabelYColor), ColorToRGBValue(g.LabelYColor));
    // The rebuilt menu holds the colour: the next opening ticks its swatch.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    open(f->TBSubmenuItemLabelValXColor);
    QAction *ticked = checkedItem(menus->Palette()->SwatchItems());
    ASSERT_NE(ticked, nullptr);
    EXPECT_EQ(TColorPaletteMenu::ItemColor(ticked), chosen);
    EXPECT_FALSE(menus->Palette()->OtherColorsItem()->isChecked());
}

TEST_F(LabelsGraphTest, ThicknessAndGraduationMenus)
{
    TFLabelsGraph *f = shown(window);
    ASSERT_NE(f, nullptr);
    TLabelsMenus *menus = f->Menus();
    TGraphState2D &g = window->Core.Graph;

    const QList<QAction *> widths = menus->ThicknessMenu()->actions();
    // The item at index n - 1 stands for a width of n, so 3 ticks widths[2] and triggering
    // widths[4] stores 5.
    ASSERT_EQ(widths.size(), 9);
    EXPECT_EQ(widths[0]->iconText(), QStringLiteral("1 pt"));
    for (int n = 2; n <= 9; ++n)
        EXPECT_EQ(widths[n - 1]->iconText(), QStringLiteral("%1 pts").arg(n));
    g.LabelYThickness = 3;
    open(f->TBSubmenuItemLabelYThickness);
    EXPECT_EQ(checkedItem(widths), widths[2]);
    widths[4]->trigger();
    EXPECT_EQ(g.LabelYThickness, 5);
    EXPECT_EQ(g.LabelXThickness, 1);

    const QList<QAction *> types = menus->GraduationMenu()->actions();
    ASSERT_EQ(types.size(), 4);
    // A type beyond the four items, as a document could hold, must leave the menu without a tick.
    // Here the index is the type itself, with no shift by one as for the widths: type 2 ticks
    // types[2].
    g.GraduationsXType = 5;
    open(f->TBSubmenuItemGraduationsX);
    EXPECT_EQ(checkedItem(types), nullptr);
    g.GraduationsXType = 2;
    open(f->TBSubmenuItemGraduationsX);
    EXPECT_EQ(checkedItem(types), types[2]);
    types[3]->trigger();
    EXPECT_EQ(g.GraduationsXType, 3);
    EXPECT_EQ(g.GraduationsYType, 0);
}

TEST_F(LabelsGraphTest, ThicknessPictureOfWidthThree)
{
    // The picture is as tall as the menu icon's 12 rows, and the drawing is static, so no tool
    // window is needed.
    QImage bitmap(100, 12, QImage::Format_RGB32);
    TLabelsMenus::MakeEpaisseursBmp(bitmap, 3);
    QFont font(QStringLiteral("MS Sans Serif"), 8);
    font.setStyleHint(QFont::SansSerif);
    // The line starts 5 pixels after the width of "9 pts", whatever width is drawn, so lines of
    // different widths begin in the same column. The font must match the one used for the drawing,
    // or the computed column would be off.
    const int start = QFontMetrics(font).horizontalAdvance(QStringLiteral("9 pts")) + 5;
    // Leaves at least 40 columns of line to look at, so the loop below cannot pass by being empty.
    ASSERT_LT(start, 60);
    for (int x = start; x < 100; ++x) {
        // Three black rows, 5 to 7, with row 4 above and row 8 below still white: the line is
        // neither thinner nor thicker than asked.
        for (int y = 5; y <= 7; ++y)
            EXPECT_EQ(PixelColour(bitmap, x, y), TColor(clBlack)) << x << "," << y;
        EXPECT_EQ(PixelColour(bitmap, x, 4), TColor(clWhite)) << x;
        EXPECT_EQ(PixelColour(bitmap, x, 8), TColor(clWhite)) << x;
    }
    // The text "3 pts" is written left of the line.
    bool ink = false;
    // The search stops where the text area ends, 5 pixels before the line, so the line itself
    // cannot count as ink.
    for (int x = 0; x < start - 5; ++x)
        for (int y = 0; y < 12; ++y)
            ink = ink || PixelColour(bitmap, x, y) != TColor(clWhite);
    EXPECT_TRUE(ink);
}

TEST_F(LabelsGraphTest, AnIncrementTypedInTheToolWindowMovesTheMarks)
{
    TFLabelsGraph *f = shown(window);
    ASSERT_NE(f, nullptr);
    TGraphState2D &g = window->Core.Graph;
    g.SetLabelXColor(clRed); // the axes are blue
    // The pixel positions below depend on this range and on the picture's size: 640 intervals over
    // 20 units make 32 pixels a unit.
    ASSERT_EQ(g.XMin, -10.0);
    ASSERT_EQ(g.XMax, 10.0);
    typeInto(f->EditXincrement, QStringLiteral("5"));
    QTest::keyClick(f->EditXincrement, Qt::Key_Return);
    EXPECT_EQ(window->DomainEdits[4]->text(), QStringLiteral("5"));
    // A reference to the live bitmap, so it shows what was drawn after the increment was accepted.
    const QImage &picture = window->Core.Plot.GraphBitmap;
    ASSERT_EQ(picture.width(), 641);
    ASSERT_EQ(picture.height(), 481);
    // 32 pixels a unit; the x axis on row 240, the marks below it.
    const int row = 243;
    for (int x : {-10, -5, 5, 10})
        EXPECT_EQ(PixelColour(picture, (x + 10) * 32, row), TColor(clRed)) << x;
    // Most of these are places where a step of 2 would put marks; x = -8, for example, is column
    // 64. They must be free of the mark colour, or the old marks were left standing.
    for (int x : {-8, -6, -4, 2, 4, 8})
        EXPECT_NE(PixelColour(picture, (x + 10) * 32, row), TColor(clRed)) << x;
    // The tool bar's step edit gives the increment back to the tool window.
    window->DomainEdits[5]->setText(QStringLiteral("0.5"));
    // DomainEditAccept returns the text the edit should show, so its result is put back as the
    // tool bar would do. Index 5 is the y step and index 4 the x step.
    window->DomainEdits[5]->setText(window->DomainEditAccept(5, QStringLiteral("0.5")));
    EXPECT_DOUBLE_EQ(g.RefDY, 0.5);
    EXPECT_EQ(f->EditYincrement->text(), QStringLiteral("0.5"));
}

TEST_F(LabelsGraphTest, TheCloseButtonUnticksTheItemsAndTheStepEditMakesTheWindowHidden)
{
    // The tool bar's step edit makes the tool window without showing it.
    EXPECT_EQ(LabelsToolWindow(*window, false), nullptr);
    // Accepting the x step has to update the tool window's edit, and that makes the window
    // although nobody asked to see it.
    window->DomainEditAccept(4, QStringLiteral("4"));
    TFLabelsGraph *hidden = LabelsToolWindow(*window, false);
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->ToolWindowVisible());
    EXPECT_DOUBLE_EQ(window->Core.Graph.RefDX, 4);
    EXPECT_EQ(hidden->EditXincrement->text(), QStringLiteral("4"));

    TFLabelsGraph *f = shown(window);
    // The menu item shows the window already made, with its state, and does not build a second
    // one.
    ASSERT_EQ(f, hidden);
    EXPECT_TRUE(window->TBItemLabelsGraph->isChecked());
    EXPECT_EQ(window->dockWidgetArea(f->TBToolWindowLabelsGraph), Qt::LeftDockWidgetArea);
    // Its design's size, wider as its captions ask.
    EXPECT_EQ(f->TBToolWindowLabelsGraph->widget()->height(), 254);
    EXPECT_GE(f->TBToolWindowLabelsGraph->widget()->width(), 137);
    // Closing the dock by its own button bypasses the menu item, so both items that stand for the
    // window have to be unticked in response.
    f->TBToolWindowLabelsGraph->close();
    EXPECT_FALSE(f->ToolWindowVisible());
    EXPECT_FALSE(window->TBItemLabelsGraph->isChecked());
    EXPECT_FALSE(window->TBItemToolsLabelsGraph_2->isChecked());
}

} // namespace
