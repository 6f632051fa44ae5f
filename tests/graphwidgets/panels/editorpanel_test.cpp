// The editor panels' shared base: the rules of the numeric edits (checked against values worked
// out by hand), the key filters of the edits, the title-bar drag, and the routing of the 2D
// window's colour and width lists to the panel that prepared them.
#include "graphwidgets/panels/editorpanel.h"
#include "../../graph2d/graph2dfixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QToolBar>

#include <cmath>

#include "common/text/numberformat.h"
#include "controls/colors/colorpalettemenu.h"
#include "controls/colors/colorscontainer.h"
#include "controls/colors/gradientshape.h"
#include "controls/popups/toolbaritem.h"

using namespace jorvane;
using namespace jorvane::panelrules;

// ---------------------------------------------------------------- rules

TEST(PanelRules, TranslucencyIsKeptWithinOneAndNinetyNine)
{
    const int cases[][2] = {{0, 1}, {1, 1}, {50, 50}, {99, 99}, {150, 99}, {-5, 1}};
    for (const auto &c : cases)
        EXPECT_EQ(ClampTranslucency(c[0]), c[1]) << c[0];
    // The variable translucency needs a quarter-turn angle.
    EXPECT_TRUE(IsRightAngleMultiple(0));
    EXPECT_TRUE(IsRightAngleMultiple(-3 * M_PI / 2));
    EXPECT_FALSE(IsRightAngleMultiple(M_PI / 4));
    EXPECT_FALSE(IsRightAngleMultiple(M_PI / 2 + 1e-6));
}

// A frame from column 0 (or 99 when mirrored) of magnitude 100: the size edit moves the far edge
// by the step's delta; the frame's new signed size must be what was typed.
TEST(PanelRules, SizeEditsGrowMirrorOrCrossTheEdge)
{
    struct Case {
        int v, sigma;
        TSizeStep::Kind kind;
    };
    const Case cases[] = {
        {150, 1, TSizeStep::Grow},   {40, 1, TSizeStep::Grow},    {-100, 1, TSizeStep::Mirror},
        {-105, 1, TSizeStep::Cross}, {-3, 1, TSizeStep::Cross},   {-120, -1, TSizeStep::Grow},
        {100, -1, TSizeStep::Mirror}, {105, -1, TSizeStep::Cross},
    };
    const int m = 100;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.v);
        const TSizeStep s = SizeEditStep(c.v, m, c.sigma);
        EXPECT_EQ(s.kind, c.kind);
        if (c.kind == TSizeStep::Mirror)
            continue;
        const int fixed = c.sigma > 0 ? 0 : m - 1;
        const int moving = c.sigma > 0 ? m - 1 : 0;
        EXPECT_EQ(SignedExtent(fixed, moving + s.delta), c.v);
    }
    // -(W + 5) on a W-wide frame: mirrored and 5 pixels wider.
    EXPECT_EQ(std::abs(SignedExtent(0, 99 + SizeEditStep(-105, 100, 1).delta)), 105);
    // "Proportions" on a 100 x 50 frame: width 100 -> 150 gives height 50 + 25 = 75.
    const TSizeStep grow = SizeEditStep(150, 100, 1);
    EXPECT_DOUBLE_EQ(50 + ProportionalOtherDelta(grow, 150, 1, 50.0 / 100.0), 75.0);
}

TEST(PanelRules, ScaleTextsAreCutClampedOrRefused)
{
    struct Case {
        const char *text;
        double value;
        bool rewrite;
        const char *shown; // the text written back when rewritten
    };
    const Case cases[] = {
        {"12.34 %", 12.3, true, "12.3 %"}, {"12,34 %", 12.3, true, "12.3 %"},
        {"20000 %", 10000, true, "10000 %"}, {"150 %", 150, false, ""},
        {"0 %", 0, true, "0 %"},            {"-5 %", 0, true, "0 %"},
        {"0,", 0, false, ""},               {",5 %", 0.5, false, ""},
        {"abc %", 100, true, "100 %"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const TScaleRead r = ReadScaleText(QString::fromUtf8(c.text), 100);
        EXPECT_NEAR(r.value, c.value, 1e-12);
        EXPECT_EQ(r.rewrite, c.rewrite);
        if (c.rewrite) {
            EXPECT_EQ(UnitText(r.value, QStringLiteral("%")), QString::fromUtf8(c.shown));
        }
    }
    // A damaged source size of 0: the current size counts as 100 %.
    EXPECT_EQ(ScaleRatio(37, 0), 1.0);
    EXPECT_EQ(ScaleRatio(50, 100), 0.5);
}

TEST(PanelRules, ScaleStepsFollowTheDecade)
{
    struct Case {
        double from;
        bool up;
        double to;
    };
    const Case cases[] = {
        {100, false, 99}, {10, false, 9.9}, {1, false, 0.9},   {0.1, false, 0.1}, {55, false, 54},
        {9.9, true, 10},  {99, true, 100},  {100, true, 110},  {1000, true, 1100}, {0.1, true, 0.2},
    };
    for (const Case &c : cases)
        EXPECT_NEAR(panelrules::ScaleStep(c.from, c.up), c.to, 1e-9) << c.from << (c.up ? " up" : " down");
}

TEST(PanelRules, AnAngleTurnsOnlyOnceItsDecimalIsTyped)
{
    const QString deg = QString(QChar(0xB0));
    struct Case {
        QString text;
        double old, value;
        bool rewrite, changed;
    };
    const Case cases[] = {
        {QStringLiteral("45, ") + deg, 0, 45, false, false},
        {QStringLiteral("45,5 ") + deg, 45, 45.5, false, true},
        {QStringLiteral("45,57 ") + deg, 45.5, 45.5, true, false},
        {QStringLiteral("44, ") + deg, 45, 44, false, true}, // going down turns at once
        {QStringLiteral("x ") + deg, 30, 30, true, false},
        {QStringLiteral("-30 ") + deg, 0, -30, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const TAngleRead r = ReadAngleText(c.text, c.old);
        EXPECT_NEAR(r.value, c.value, 1e-12);
        EXPECT_EQ(r.rewrite, c.rewrite);
        EXPECT_EQ(r.changed, c.changed);
    }
    EXPECT_DOUBLE_EQ(AngleDegrees(M_PI / 4), 45.0);
    EXPECT_DOUBLE_EQ(AngleDegrees(45.57 * M_PI / 180), 45.5);
    // The unit text uses the display's separator.
    EXPECT_EQ(UnitText(45.5, deg), QStringLiteral("45.5 ") + deg);
    const QChar saved = DecimalSeparator();
    SetDecimalSeparator(QLatin1Char(','));
    EXPECT_EQ(UnitText(45.5, deg), QStringLiteral("45,5 ") + deg);
    SetDecimalSeparator(saved);
}

TEST(PanelRules, PositionLabelsAreCutButKeepTheirExponent)
{
    struct Case {
        const char *axis;
        double value;
        int width;
        QChar separator;
        const char *label;
    };
    const Case cases[] = {
        {"x", 1.5, 10, QLatin1Char('.'), "x=+1.50000"},   {"y", -2, 10, QLatin1Char('.'), "y=-2.00000"},
        {"x", 0, 10, QLatin1Char('.'), "x=+0.00000"},     {"x", 1.5, 8, QLatin1Char('.'), "x=+1.500"},
        {"y", -0.25, 8, QLatin1Char('.'), "y=-0.250"},    {"x", 0.5, 10, QLatin1Char(','), "x=+0,50000"},
        {"x", 1234.5, 10, QLatin1Char('.'), "x=+1.23E003"}, {"y", -1.5e-7, 10, QLatin1Char('.'), "y=-1.5E-007"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WorldLabel(QString::fromLatin1(c.axis), c.value, c.width, c.separator), QString::fromLatin1(c.label))
            << c.value;
}

TEST(PanelRules, IntegerEditsReadOnlyIntegers)
{
    struct Case {
        const char *text;
        bool ok;
        int value;
    };
    const Case cases[] = {{"", true, 0},   {"-", true, 0},     {"+", true, 0},         {"12", true, 12},
                          {"-7", true, -7}, {"12a", false, 0}, {"1.5", false, 0},      {"--3", false, 0},
                          {"99999999999", false, 0}};
    for (const Case &c : cases) {
        int v = 0;
        EXPECT_EQ(ReadIntegerText(QString::fromLatin1(c.text), v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
    EXPECT_TRUE(IntegerErrorMessage(QStringLiteral("12a")).contains(QStringLiteral("entier")));
}

// ---------------------------------------------------------------- the base panel

namespace {

// A panel of the family with one integer edit and one scale edit, recording what reaches it.
class ProbePanel : public TEditorPanel {
public:
    explicit ProbePanel(IPanelOwner *owner) : TEditorPanel(owner)
    {
        BuildFrame(140, 120);
        Position = MakeEdit(QStringLiteral("EditPosition"), 10, 20, 40, 17);
        Scale = MakeEdit(QStringLiteral("EditScale"), 10, 40, 60, 17);
        InstallIntegerEdit(Position, true, [this] { ++PositionChanges; });
        InstallSuffixEdit(Scale, QStringLiteral("%"), false, [this] { ++ScaleChanges; },
                          [this](bool up) { Steps << up; });
        Menu = new QMenu(this);
        Colour = LinkColorSubmenu(Menu, QStringLiteral("TBSubItemYesBordureColor"), QStringLiteral("Couleur"),
                                  QStringLiteral("bordure"),
                                  [this](QMenu *m) { TBToolBarColorsBeforePopup(m, Shown); });
        Width = LinkWidthSubmenu(Menu, QStringLiteral("TBSubItemYesBordureThickness"), QStringLiteral("Epaisseur"),
                                 QString(), [this](QMenu *m) { TBToolBarEpaisseursBeforePopup(m, 3); });
        MakeApplyToolBar(QStringLiteral("Appliquer"));
    }
    void Arm()
    {
        FEditsReady = true;
        FEditsArmed = true;
    }
    void TToolBarSubColorItemClick(QAction *sender) override
    {
        Clicked << ItemColor(sender);
        ClickedFor << CurrentSubmenuName();
    }
    void TToolBarSubEpaisseursItemClick(QAction *sender) override { Widths << ItemImageIndex(sender) + 1; }
    void TBItemAppliquerClick() override
    {
        ++Applied;
        TEditorPanel::TBItemAppliquerClick();
    }
    void CommitCopy() override { ++Commits; }
    void SetObjectPopupChanged() override { PopupChanged = true; }
    using TEditorPanel::GeometryChanged;
    int Commits = 0;
    bool PopupChanged = false;
    QLineEdit *Position = nullptr;
    QLineEdit *Scale = nullptr;
    QMenu *Menu = nullptr;
    QMenu *Colour = nullptr;
    QMenu *Width = nullptr;
    TColor Shown = clBlack;
    int PositionChanges = 0, ScaleChanges = 0, Applied = 0;
    QList<bool> Steps;
    QList<TColor> Clicked;
    QStringList ClickedFor;
    QList<int> Widths;
};

class EditorPanelTest : public Graph2DWindowFixture {
protected:
    void TearDown() override
    {
        ColorsContainer() = TColorsContainer();
        Graph2DWindowFixture::TearDown();
    }
};

} // namespace

TEST_F(EditorPanelTest, KeyFiltersKeepTypingInFrontOfTheUnitAndDropStraySigns)
{
    ProbePanel panel(window);
    panel.Arm();
    // Integer edit: a minus only at the start, no plus, no letter.
    panel.Position->setFocus();
    QTest::keyClicks(panel.Position, QStringLiteral("-1-2a+3"));
    EXPECT_EQ(panel.Position->text(), QStringLiteral("-123"));
    EXPECT_GT(panel.PositionChanges, 0);

    // Scale edit: nothing typed or deleted at or after " %".
    panel.Scale->setText(QStringLiteral("12.3 %"));
    panel.Scale->setCursorPosition(6);
    QTest::keyClick(panel.Scale, Qt::Key_5);
    EXPECT_EQ(panel.Scale->text(), QStringLiteral("12.3 %"));
    panel.Scale->setCursorPosition(5);
    QTest::keyClick(panel.Scale, Qt::Key_Backspace);
    EXPECT_EQ(panel.Scale->text(), QStringLiteral("12.3 %"));
    panel.Scale->setCursorPosition(4);
    QTest::keyClick(panel.Scale, Qt::Key_Delete);
    EXPECT_EQ(panel.Scale->text(), QStringLiteral("12.3 %"));
    QTest::keyClick(panel.Scale, Qt::Key_A);
    QTest::keyClick(panel.Scale, Qt::Key_Minus);
    QTest::keyClick(panel.Scale, Qt::Key_5);
    EXPECT_EQ(panel.Scale->text(), QStringLiteral("12.35 %"));
    // Up and Down step the value instead of moving the caret.
    QTest::keyClick(panel.Scale, Qt::Key_Up);
    QTest::keyClick(panel.Scale, Qt::Key_Down);
    EXPECT_EQ(panel.Steps, (QList<bool>{true, false}));

    // Enter applies in apply mode (the change handler first), and never reaches the edit.
    ASSERT_TRUE(panel.ApplyMode());
    const int before = panel.PositionChanges;
    QTest::keyClick(panel.Position, Qt::Key_Return);
    EXPECT_EQ(panel.Applied, 1);
    EXPECT_EQ(panel.PositionChanges, before + 1);
}

TEST_F(EditorPanelTest, TheTitleBarDragsThePanelWithTheLeftButtonOnly)
{
    ProbePanel panel(window);
    panel.move(100, 100);
    panel.show();
    QTest::mousePress(panel.MovingShape, Qt::RightButton, {}, QPoint(5, 5));
    QTest::mouseMove(panel.MovingShape, QPoint(25, 15));
    EXPECT_EQ(panel.pos(), QPoint(100, 100));
    QTest::mouseRelease(panel.MovingShape, Qt::RightButton, {}, QPoint(25, 15));

    QTest::mousePress(panel.MovingShape, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(panel.MovingShape, QPoint(25, 15));
    EXPECT_EQ(panel.pos(), QPoint(120, 110));
    QTest::mouseRelease(panel.MovingShape, Qt::LeftButton, {}, QPoint(25, 15));
    EXPECT_FALSE(panel.FMoving);
    // A press on the back panel below the title bar ends a drag.
    panel.FMoving = true;
    QTest::mousePress(panel.BackPanel, Qt::LeftButton, {}, QPoint(5, 60));
    EXPECT_FALSE(panel.FMoving);
    panel.hide();
}

TEST_F(EditorPanelTest, TheWindowsListsServeThePanelThatPreparedThemLast)
{
    ProbePanel panel(window);
    TColorPaletteMenu &palette = *window->ColorPalette;
    const TColorsContainer &colours = ColorsContainer();
    ASSERT_GT(colours.Count(), 5);

    // A palette colour: its swatch checked, the item shows it.
    panel.Shown = colours.Colors.at(3);
    emit panel.Colour->aboutToShow();
    EXPECT_EQ(static_cast<IPanelOwner *>(window)->PanelListClient(), &panel);
    EXPECT_EQ(panel.FCurrentSubmenu, panel.Colour);
    EXPECT_TRUE(palette.SwatchItems().at(3)->isChecked());
    EXPECT_FALSE(palette.OtherColorsItem()->isChecked());

    // A colour outside the palette: a swatch of its own, and "Autres couleurs..." checked.
    const TColor foreign = RGBColor(1, 2, 3);
    ASSERT_FALSE(colours.Colors.contains(foreign));
    const qsizetype pictures = window->TBImageListColors.size();
    panel.Shown = foreign;
    emit panel.Colour->aboutToShow();
    EXPECT_EQ(window->TBImageListColors.size(), pictures + 1);
    EXPECT_EQ(PixelColour(window->TBImageListColors.constLast(), 6, 6), foreign);
    EXPECT_TRUE(palette.OtherColorsItem()->isChecked());
    for (QAction *a : palette.SwatchItems())
        EXPECT_FALSE(a->isChecked());

    // A swatch click goes to the panel, for the attribute its submenu names; the window's own
    // background stays.
    const TColor background = window->Core.Graph.GraphBackColor;
    palette.SwatchItems().at(5)->trigger();
    ASSERT_EQ(panel.Clicked.size(), 1);
    EXPECT_EQ(panel.Clicked.at(0), colours.Colors.at(5));
    EXPECT_EQ(panel.ClickedFor.at(0), QStringLiteral("TBSubItemYesBordureColor"));
    EXPECT_EQ(window->Core.Graph.GraphBackColor, background);

    // The width list: the panel's width checked, a click reaches the panel.
    emit panel.Width->aboutToShow();
    const QList<QAction *> widths = window->TBSubmenuItemThickness->actions();
    ASSERT_GE(widths.size(), 5);
    EXPECT_TRUE(widths.at(2)->isChecked());
    EXPECT_FALSE(widths.at(0)->isChecked());
    widths.at(4)->trigger();
    EXPECT_EQ(panel.Widths, QList<int>{5});

    // Once the window prepares the palette for its own item, the clicks are the window's again.
    emit window->TBSubmenuItemBkgColor->aboutToShow();
    EXPECT_EQ(static_cast<IPanelOwner *>(window)->PanelListClient(), nullptr);
    palette.SwatchItems().at(5)->trigger();
    EXPECT_EQ(panel.Clicked.size(), 1);
    EXPECT_EQ(window->Core.Graph.GraphBackColor, colours.Colors.at(5));
}

TEST_F(EditorPanelTest, ThePatternListMarksThePlainPatternOrTheSpecialFill)
{
    ProbePanel panel(window);
    QMenu *pattern = nullptr;
    TPanelFillPreview fill;
    pattern = new QMenu(&panel);
    pattern->setObjectName(QStringLiteral("TBSubmenuItemYesBkgBrushStyle"));
    panel.MakeImageListBrushStyle(fill);
    ASSERT_EQ(panel.TBImageListBrushStyle.size(), 17);

    auto checkedTags = [&] {
        QList<int> tags;
        for (QAction *a : panel.TBSubmenuItemBrushStyle->actions())
            if (a->isChecked())
                tags << ItemTag(a);
        return tags;
    };
    fill.BkgStyle = bksColor;
    fill.BrushStyle = mbsHorizontal;
    panel.TBToolBarBrushStyleBeforePopup(pattern, fill);
    EXPECT_EQ(checkedTags(), QList<int>{2});
    EXPECT_EQ(ItemImageIndex(pattern->menuAction()), 2);
    EXPECT_EQ(panel.FCurrentSubmenu, pattern);

    // A gradient: "Autres..." checked, its picture shows the gradient's two ends.
    fill.BkgStyle = bksGradient;
    fill.GradStyle = gsHorizontalLeft;
    fill.GradStartColor = RGBColor(255, 0, 0);
    fill.GradEndColor = RGBColor(0, 0, 255);
    panel.TBToolBarBrushStyleBeforePopup(pattern, fill);
    EXPECT_EQ(checkedTags(), QList<int>{16});
    const QImage other = panel.TBImageListBrushStyle.at(16);
    const QRgb left = other.pixel(0, other.height() / 2), right = other.pixel(other.width() - 1, other.height() / 2);
    EXPECT_NE(left, right);
    EXPECT_TRUE((qRed(left) > qBlue(left)) != (qRed(right) > qBlue(right)));

    // A pattern beyond the first 16 counts as special too.
    fill.BkgStyle = bksColor;
    fill.BrushStyle = TMyBrushStyle(20);
    panel.TBToolBarBrushStyleBeforePopup(pattern, fill);
    EXPECT_EQ(checkedTags(), QList<int>{16});
}

TEST_F(EditorPanelTest, AChildPanelSharesTheApplyStateAndAppliesWhenItCloses)
{
    QPointer<ProbePanel> parent = new ProbePanel(window);
    QPointer<ProbePanel> child = new ProbePanel(window);
    QPointer<ProbePanel> idleChild = new ProbePanel(window);
    bool parentEnabledAfterChild = true, parentEnabledAfterIdleChild = true;
    int childCommits = -1, idleCommits = -1;
    QTimer::singleShot(0, parent, [&] {
        ASSERT_TRUE(parent->isVisible());
        EXPECT_FALSE(parent->ApplyItemEnabled());
        // A geometric change in the child enables the parent's item at once.
        QTimer::singleShot(0, child, [&] {
            EXPECT_TRUE(child->IsAChild());
            EXPECT_EQ(child->PopupParent(), parent.data());
            EXPECT_EQ(child->pos(), parent->pos() + QPoint(10, 10));
            child->GeometryChanged();
            EXPECT_TRUE(parent->BItemAppliquerEnabled());
            QTest::keyClick(child->Position, Qt::Key_Escape);
        });
        parent->OpenChildPanel(child);
        // Closing the child applied its change and left "Appliquer" disabled on both.
        childCommits = child ? child->Commits : -1;
        parentEnabledAfterChild = parent->ApplyItemEnabled();

        // A child that changes nothing leaves the parent's state as it was.
        QTimer::singleShot(0, idleChild, [&] {
            EXPECT_FALSE(idleChild->ApplyItemEnabled());
            QTest::keyClick(idleChild->Position, Qt::Key_Escape);
        });
        parent->OpenChildPanel(idleChild);
        parentEnabledAfterIdleChild = parent->ApplyItemEnabled();
        idleCommits = idleChild ? idleChild->Commits : -1;
        // A change pending in the parent is applied by its close.
        parent->GeometryChanged();
        QTest::keyClick(parent->Position, Qt::Key_Escape);
    });
    parent->Popup(QPoint(100, 100));
    EXPECT_EQ(childCommits, 1);
    EXPECT_FALSE(parentEnabledAfterChild);
    EXPECT_FALSE(parentEnabledAfterIdleChild);
    EXPECT_EQ(idleCommits, 0);
    // The parent closed with its item enabled: the change is committed, and the opener will
    // redraw.
    ASSERT_TRUE(parent);
    EXPECT_EQ(parent->Commits, 1);
    EXPECT_TRUE(parent->PopupChanged);
    EXPECT_FALSE(parent->isVisible());
    delete parent.data();
    delete child.data();
    delete idleChild.data();
}

TEST_F(EditorPanelTest, TheBorderPictureIsALineOfTheBorderWidthAndColour)
{
    ProbePanel panel(window);
    const TColor red = RGBColor(255, 0, 0);
    panel.MakeColThickFunc(3, red);
    ASSERT_EQ(panel.TBImageListColThickFunc.size(), 1);
    const QImage &img = panel.TBImageListColThickFunc.at(0);
    ASSERT_EQ(img.size(), QSize(12, 12));
    // Three rows centred on row 6, across the whole picture, on white.
    for (int x : {0, 6, 11}) {
        for (int y : {5, 6, 7})
            EXPECT_EQ(PixelColour(img, x, y), red) << x << "," << y;
        for (int y : {0, 3, 9, 11})
            EXPECT_EQ(PixelColour(img, x, y), clWhite) << x << "," << y;
    }
    // A white line is drawn on fuchsia, its transparent colour.
    panel.MakeColThickFunc(1, clWhite);
    const QImage &white = panel.TBImageListColThickFunc.at(0);
    EXPECT_EQ(PixelColour(white, 6, 6), clWhite);
    EXPECT_EQ(PixelColour(white, 6, 2), RGBColor(255, 0, 255));
}
