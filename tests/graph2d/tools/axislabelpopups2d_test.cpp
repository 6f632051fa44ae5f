// The axis-title and value-label panels of the 2D graph: what their edits, box, colour menu,
// bold and italic items and strip do to the window that owns them. Offscreen; each panel runs
// its own loop, driven from a zero-time timer and closed with Esc.
#include "controls/colors/colorpalettemenu.h"
#include "controls/colors/colorscontainer.h"
#include "controls/colors/gradientshape.h"
#include "controls/widgets/updown.h"
#include "graph2d/tools/axislabelpopups2d.h"
#include "graph2d/tools/labelsgraph2d.h"
#include "graph2d/tools/optiontools2d.h"
#include "graph2d/window/tfgraphiques.h"
#include "graph2dfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>

#include <functional>

using namespace jorvane;

namespace {

class AxisLabelPopupsTest : public Graph2DWindowFixture {
protected:
    void SetUp() override
    {
        ColorsContainer() = TColorsContainer();
        InstallOptionTools2D();
        Graph2DWindowFixture::SetUp();
        window->RedrawObjects();
    }
    void TearDown() override
    {
        if (TFGraphiques *clone = FGraphiquesClone())
            delete clone;
        SetOptionToolFactory({});
        SetGraphAxisPopupFactory({});
        Graph2DWindowFixture::TearDown();
        ColorsContainer() = TColorsContainer();
    }
    // Opens the panel of that kind on w through the element pick's factory, runs body while it
    // shows, then closes it with Esc. Returns false when no panel was made.
    template <class Panel>
    bool run(TFGraphiques *w, TGraphAxisPopupKind kind, TPopupWindowStyle style, std::function<void(Panel &)> body)
    {
        const TGraphAxisPopupFactory &factory = GraphAxisPopupFactory();
        if (!factory)
            return false;
        std::unique_ptr<IGraphAxisPopup> handle = factory(*w, kind, style);
        if (!handle)
            return false;
        QPointer<Panel> panel = w->findChild<Panel *>();
        if (!panel)
            return false;
        bool ran = false;
        QTimer::singleShot(0, [&] {
            ran = true;
            if (panel)
                body(*panel);
            if (panel)
                QTest::keyClick(panel->BackPanel, Qt::Key_Escape);
        });
        handle->Popup(QPoint(100, 100));
        EXPECT_TRUE(ran);
        EXPECT_TRUE(!panel || panel->isHidden());
        handle.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(panel.isNull());
        return true;
    }
    static void retype(QLineEdit *edit, const QString &text)
    {
        edit->setFocus();
        edit->selectAll();
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Backspace);
        else
            QTest::keyClicks(edit, text);
    }
    // Pixels of colour c in the graph picture.
    int count(TColor c) const
    {
        const QImage &img = window->Core.Plot.GraphBitmap;
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += PixelColour(img, x, y) == c ? 1 : 0;
        return n;
    }
    static void sendMouse(QWidget *w, QEvent::Type type, QPoint local, Qt::MouseButton button)
    {
        const QPoint global = w->mapToGlobal(local);
        QMouseEvent e(type, QPointF(local), QPointF(global), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton),
                      Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
};

} // namespace

TEST_F(AxisLabelPopupsTest, TitlePanelEditsTheTitleInPlace)
{
    TGraphState2D &g = window->Core.Graph;
    g.LabelAxeXDX = 5;
    g.LabelAxeXSize = 8;
    const bool made = run<TPopupLabelAxeXY>(window, TGraphAxisPopupKind::AxisTitle, pwsLabelAxeX, [&](TPopupLabelAxeXY &p) {
        EXPECT_EQ(p.size(), QSize(131, 113));
        EXPECT_EQ(p.PopupStyle, pwsLabelAxeX);
        EXPECT_TRUE(p.EditsArmed);
        EXPECT_TRUE(p.FontsArmed);
        EXPECT_EQ(p.EditLabelAxeXYValue->text(), QStringLiteral("X"));
        EXPECT_EQ(p.EditLabelAxeXYDX->text(), QStringLiteral("5"));
        EXPECT_EQ(p.EditLabelAxeXYSize->text(), QStringLiteral("8"));
        EXPECT_EQ(p.ImageDX->toolTip(),
                  QStringLiteral("Position suivant x de l'étiquette de l'axe des abscisses (pixels)"));

        // A size of 0 is stored as 1 while the edit keeps showing what was typed.
        retype(p.EditLabelAxeXYSize, QStringLiteral("0"));
        EXPECT_EQ(g.LabelAxeXSize, 1);
        EXPECT_EQ(p.EditLabelAxeXYSize->text(), QStringLiteral("0"));
        // An emptied size changes nothing; a third character after "12" is the size's own.
        retype(p.EditLabelAxeXYSize, QString());
        EXPECT_EQ(g.LabelAxeXSize, 1);
        retype(p.EditLabelAxeXYSize, QStringLiteral("12"));
        EXPECT_EQ(g.LabelAxeXSize, 12);

        // "-" alone keeps the offset; the digits after it set it at once; letters are refused;
        // a pasted text that is no number puts the value back.
        const int64_t redraws = window->Core.RedrawsStarted;
        retype(p.EditLabelAxeXYDX, QStringLiteral("-"));
        EXPECT_EQ(g.LabelAxeXDX, 5);
        EXPECT_EQ(window->Core.RedrawsStarted, redraws);
        QTest::keyClicks(p.EditLabelAxeXYDX, QStringLiteral("1a2"));
        EXPECT_EQ(p.EditLabelAxeXYDX->text(), QStringLiteral("-12"));
        EXPECT_EQ(g.LabelAxeXDX, -12);
        EXPECT_EQ(window->Core.RedrawsStarted, redraws + 2);
        p.EditLabelAxeXYDX->setText(QStringLiteral("abc"));
        EXPECT_EQ(p.EditLabelAxeXYDX->text(), QStringLiteral("-12"));
        EXPECT_EQ(g.LabelAxeXDX, -12);
        // "-" is refused away from the first place; the arrow keys step the value.
        p.EditLabelAxeXYDX->setCursorPosition(2);
        QTest::keyClick(p.EditLabelAxeXYDX, Qt::Key_Minus);
        EXPECT_EQ(p.EditLabelAxeXYDX->text(), QStringLiteral("-12"));
        QTest::keyClick(p.EditLabelAxeXYDY, Qt::Key_Up);
        EXPECT_EQ(g.LabelAxeXDY, 6);

        // The title text goes to the window as it is typed.
        retype(p.EditLabelAxeXYValue, QStringLiteral("Temps"));
        EXPECT_EQ(g.LabelAxeXValue, QStringLiteral("Temps"));
        EXPECT_EQ(g.LabelAxeYValue, QStringLiteral("F(X)"));

        // Bold and italic are bits 0 and 1 of the title's style.
        p.TBItemItalique->trigger();
        EXPECT_EQ(g.LabelAxeXPolStyle, 2);
        p.TBItemGras->trigger();
        EXPECT_EQ(g.LabelAxeXPolStyle, 3);
        p.TBItemItalique->trigger();
        EXPECT_EQ(g.LabelAxeXPolStyle, 1);
        EXPECT_EQ(g.LabelAxeYPolStyle, 0);

        // Another font goes to the x title only, and the title edit shows it.
        QComboBox *fonts = p.ComboBoxFontNames;
        ASSERT_GT(fonts->count(), 1);
        const int other = (fonts->currentIndex() + 1) % fonts->count();
        const QString before = g.PolNameGraphAxeYLabel;
        fonts->setCurrentIndex(other);
        EXPECT_EQ(g.PolNameGraphAxeXLabel, fonts->itemText(other));
        EXPECT_EQ(g.PolNameGraphAxeYLabel, before);
        EXPECT_EQ(p.EditLabelAxeXYValue->font().family(), QFont(fonts->itemText(other)).family());
    });
    ASSERT_TRUE(made);
}

TEST_F(AxisLabelPopupsTest, PanelFollowsItsStripWhileDragged)
{
    const bool made = run<TPopupLabelAxeXY>(window, TGraphAxisPopupKind::AxisTitle, pwsLabelAxeY, [&](TPopupLabelAxeXY &p) {
        EXPECT_EQ(p.EditLabelAxeXYValue->text(), QStringLiteral("F(X)"));
        const QPoint start = p.pos();
        sendMouse(p.MovingShape, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton);
        EXPECT_TRUE(p.Dragging);
        sendMouse(p.MovingShape, QEvent::MouseMove, QPoint(35, 25), Qt::NoButton);
        EXPECT_EQ(p.pos(), start + QPoint(30, 20));
        sendMouse(p.MovingShape, QEvent::MouseButtonRelease, QPoint(35, 25), Qt::LeftButton);
        EXPECT_FALSE(p.Dragging);
        // A press below the strip stops a drag that was still running.
        sendMouse(p.MovingShape, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton);
        sendMouse(p.BackPanel, QEvent::MouseButtonPress, QPoint(5, 60), Qt::LeftButton);
        EXPECT_FALSE(p.Dragging);
        const QPoint kept = p.pos();
        sendMouse(p.MovingShape, QEvent::MouseMove, QPoint(50, 50), Qt::NoButton);
        EXPECT_EQ(p.pos(), kept);
    });
    ASSERT_TRUE(made);
}

TEST_F(AxisLabelPopupsTest, ValuePanelOffsetsSizeBoxAndStyle)
{
    TGraphState2D &g = window->Core.Graph;
    const TColor green = RGBColor(0, 150, 0);
    g.SetLabelValYColor(green);
    g.SetLabelValYPolStyle(1);
    window->RedrawObjects();
    ASSERT_GT(count(green), 0);
    TFLabelsGraph *labels = LabelsToolWindow(*window, true);

    const bool made = run<TPopupAxeXY>(window, TGraphAxisPopupKind::AxisValues, pwsLabelAxeY, [&](TPopupAxeXY &p) {
        EXPECT_EQ(p.CheckBoxBLabelValues->text(), QStringLiteral("Axe Y ?"));
        EXPECT_TRUE(p.CheckBoxBLabelValues->isChecked());
        EXPECT_TRUE(p.TBItemGras->isChecked());
        EXPECT_FALSE(p.TBItemItalique->isChecked());
        EXPECT_EQ(p.ImageCharSize->toolTip(),
                  QStringLiteral("Taille de police de des étiquettes des graduations de l'axe des ordonnées"));

        // "-" sets the offset to 0 at once, "-7" to -7; an emptied size gives 1.
        retype(p.EditDXLabelXY, QStringLiteral("-"));
        EXPECT_EQ(g.DXLabelY, 0);
        QTest::keyClicks(p.EditDXLabelXY, QStringLiteral("7"));
        EXPECT_EQ(g.DXLabelY, -7);
        retype(p.EditLabelValXYSize, QString());
        EXPECT_EQ(g.LabelValYSize, 1);
        EXPECT_EQ(g.LabelValXSize, 8);
        EXPECT_EQ(g.DXLabelX, 1);

        // Unticking hides the y value labels and disables every other control of the panel.
        QTest::mouseClick(p.CheckBoxBLabelValues, Qt::LeftButton);
        EXPECT_FALSE(g.BLabelYValues);
        EXPECT_TRUE(g.BLabelXValues);
        EXPECT_EQ(count(green), 0);
        for (QWidget *w : {static_cast<QWidget *>(p.EditLabelValXYSize), static_cast<QWidget *>(p.EditDXLabelXY),
                           static_cast<QWidget *>(p.EditDYLabelXY), static_cast<QWidget *>(p.ComboBoxFontNames),
                           static_cast<QWidget *>(p.ColorButton())})
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        EXPECT_FALSE(p.TBItemGras->isEnabled());
        // The labels tool window reads the graph again and unticks its own box.
        ASSERT_NE(labels, nullptr);
        EXPECT_FALSE(labels->CheckBoxBLabelYValues->isChecked());
        EXPECT_TRUE(labels->CheckBoxBLabelXValues->isChecked());
    });
    ASSERT_TRUE(made);
}

TEST_F(AxisLabelPopupsTest, ColourMenuOffersPlainColoursOnlyAndTheLabelsWindowShowsThePick)
{
    TGraphState2D &g = window->Core.Graph;
    TFLabelsGraph *labels = LabelsToolWindow(*window, true);
    ASSERT_NE(labels, nullptr);
    const TColor red = RGBColor(255, 0, 0);
    const bool made = run<TPopupLabelAxeXY>(window, TGraphAxisPopupKind::AxisTitle, pwsLabelAxeX, [&](TPopupLabelAxeXY &p) {
        ASSERT_NE(p.ColorButton(), nullptr);
        EXPECT_EQ(p.ColorButton()->objectName(), QStringLiteral("TBSubmenuItemLabelAxeXYColor"));
        QMenu *menu = p.ColorButton()->menu();
        ASSERT_NE(menu, nullptr);
        emit menu->aboutToShow();
        bool fills = false;
        for (QAction *a : menu->actions())
            fills = fills || (a->isVisible() && a->text().contains(QStringLiteral("Dégradés")));
        EXPECT_FALSE(fills);
        QAction *swatch = nullptr;
        for (QAction *a : p.Menus()->Palette()->SwatchItems())
            if (TColorPaletteMenu::ItemColor(a) == red)
                swatch = a;
        ASSERT_NE(swatch, nullptr);
        swatch->trigger();
        EXPECT_EQ(g.LabelAxeXColor, red);
        EXPECT_EQ(g.LabelAxeYColor, clBlue);
        // The labels window's title colour button shows the new colour.
        const QImage shown = labels->TBSubmenuItemLabelAxeXColor->icon().pixmap(12, 12).toImage();
        EXPECT_EQ(PixelColour(shown, 6, 6), red);
        // The panel's menu ticks that swatch the next time it opens.
        emit menu->aboutToShow();
        EXPECT_TRUE(swatch->isChecked());
    });
    ASSERT_TRUE(made);
    // The window's own background menu still offers the fills.
    emit window->TBSubmenuItemBkgColor->aboutToShow();
    ASSERT_NE(window->ColorPalette->FillsItem(), nullptr);
    EXPECT_TRUE(window->ColorPalette->FillsItem()->isVisible());
}

TEST_F(AxisLabelPopupsTest, TheClonesPanelsChangeOnlyTheClone)
{
    window->cmdClone_Click();
    TFGraphiques *clone = FGraphiquesClone();
    ASSERT_NE(clone, nullptr);
    clone->SetImageSize(321, 241);
    const bool made = run<TPopupAxeXY>(clone, TGraphAxisPopupKind::AxisValues, pwsLabelAxeX, [&](TPopupAxeXY &p) {
        EXPECT_EQ(p.Graph, clone);
        retype(p.EditDYLabelXY, QStringLiteral("9"));
        QTest::mouseClick(p.CheckBoxBLabelValues, Qt::LeftButton);
    });
    ASSERT_TRUE(made);
    EXPECT_FALSE(clone->Core.Graph.BLabelXValues);
    EXPECT_EQ(clone->Core.Graph.DYLabelX, 9);
    EXPECT_TRUE(window->Core.Graph.BLabelXValues);
    EXPECT_EQ(window->Core.Graph.DYLabelX, 5);
}
