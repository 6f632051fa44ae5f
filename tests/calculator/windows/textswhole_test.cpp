// The program as it starts, its windows at the size they open with: each text a user reads is
// whole. The colour buttons show their swatch (a lone "C" beside it read as a cut word), the
// docked tool windows of the 2D window their captions, the about box its version and date
// beside its text, the description window the widest description picture, and the editor
// panels of the drawing objects their position readouts.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <functional>

#include "../../support/textfits.h"
#include "startfixture.h"
#include "calculator/main/tform1.h"
#include "calculator/startup/startingform.h"
#include "catalogue/descriptionwindow.h"
#include "catalogue/operatorpads.h"
#include "controls/colors/colorpalettemenu.h"
#include "controls/entries/entryrichedit.h"
#include "controls/widgets/modalform.h"
#include "graph2d/menus/contextmenus2d.h"
#include "graph2d/tools/labelsgraph2d.h"
#include "graph2d/window/tfgraphiques.h"
#include "graphwidgets/panels/editorpanel.h"
#include "platform/apphints.h"
#include "settings/aboutbox.h"
#include "settings/registrystore.h"

using namespace jorvane;

namespace {

class TextsWhole : public StartFixture {
protected:
    void SetUp() override
    {
        StartFixture::SetUp();
        // The panels stay open while a test reads them; a context menu opened by mistake does
        // not wait for a user.
        panels.reset();
        SetGraphContextMenuRunner([](QMenu &, QPoint) -> QAction * { return nullptr; });
        // As main: the data beside the program (the description pictures).
        folder = ProgramFolder();
        SetProgramFolder(QCoreApplication::applicationDirPath());
        {
            SettingsStore s;
            s.WriteBool(QStringLiteral("ConfOptions"), QStringLiteral("BNOTFIRSTRUN"), true);
        }
        DestroyPads();
        form = std::make_unique<TFStartingForm>(QStringList{}, nullptr);
        run(*form);
        ASSERT_NE(form->Calculator, nullptr);
    }
    void TearDown() override
    {
        setModalFormRunner(nullptr);
        SetGraphContextMenuRunner({});
        if (TFDescription *d = FDescription())
            delete d;
        form.reset();
        SetProgramFolder(folder);
        StartFixture::TearDown();
    }
    // Runs the modal form a calculator item opens through check.
    void withModal(QAction *item, const std::function<void(TModalForm &)> &check)
    {
        int runs = 0;
        setModalFormRunner([&](TModalForm &f) {
            ++runs;
            f.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&f));
            check(f);
            f.hide();
            return int(mrCancel);
        });
        item->trigger();
        setModalFormRunner(nullptr);
        EXPECT_EQ(runs, 1) << item->objectName().toStdString();
    }
    // The main 2D window shown, a line typed into its entry.
    static TFGraphiques *shownGraph(const QString &line)
    {
        TFGraphiques *graph = FGraphiques();
        if (!graph)
            return nullptr;
        graph->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(graph));
        QTest::keyClicks(graph->RichEditFonction, line);
        QTest::keyClick(graph->RichEditFonction, Qt::Key_Return);
        return graph;
    }
    std::unique_ptr<TFStartingForm> form;
    QString folder;
};

// A colour button shows its swatch and its arrow whole, and no caption: its pixels are those of
// the same button without one.
void ExpectSwatchAlone(QToolButton *b)
{
    SCOPED_TRACE(b->objectName().toStdString());
    EXPECT_GE(b->width(), b->sizeHint().width());
    const QImage shown = b->grab().toImage();
    const QString caption = b->text();
    b->setText(QString());
    const QImage bare = b->grab().toImage();
    b->setText(caption);
    EXPECT_TRUE(shown == bare);
}

// Every colour button of every page of a window.
int ExpectSwatchesAlone(QWidget *window)
{
    int seen = 0;
    const auto visibleButtons = [&] {
        for (TColorMenuButton *b : window->findChildren<TColorMenuButton *>())
            if (b->isVisible()) {
                ExpectSwatchAlone(b);
                ++seen;
            }
    };
    const QList<QTabWidget *> pages = window->findChildren<QTabWidget *>();
    if (pages.isEmpty())
        visibleButtons();
    for (QTabWidget *p : pages)
        for (int i = 0; i < p->count(); ++i) {
            p->setCurrentIndex(i);
            QCoreApplication::processEvents();
            SCOPED_TRACE(p->tabText(i).toStdString());
            visibleButtons();
        }
    return seen;
}

// A label shows its text whole.
void ExpectLabelWhole(const QLabel *l)
{
    EXPECT_GE(l->contentsRect().width(), l->fontMetrics().horizontalAdvance(l->text()))
        << l->objectName().toStdString() << " " << l->text().toStdString();
}

} // namespace

TEST_F(TextsWhole, TheColourButtonsOfTheOptionDialogsShowTheirSwatchAlone)
{
    int seen = 0;
    for (QAction *item : {form->Calculator->TBItemTextOptions, form->Calculator->TBItemHintOptions})
        withModal(item, [&](TModalForm &f) {
            SCOPED_TRACE(f.windowTitle().toStdString());
            seen += ExpectSwatchesAlone(&f);
        });
    // Thirteen text colours, nine of the hints.
    EXPECT_EQ(seen, 13 + 9);
}

// The three tool windows docked in the 2D window at its default size: each caption whole, the
// window's own, its pages', its buttons' and boxes'; the axis colours are swatches.
TEST_F(TextsWhole, TheToolWindowsOfThe2DWindowShowEveryCaptionWhole)
{
    TFGraphiques *graph = shownGraph(QStringLiteral("sin(x)"));
    ASSERT_NE(graph, nullptr);
    for (QAction *item : {graph->TBItemAxesGraph, graph->TBItemColorsGraph, graph->TBItemLabelsGraph})
        item->trigger();
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
    const struct {
        const char *Dock, *Caption;
        int Buttons;
    } docks[] = {
        {"TBToolWindowAxesGraph", "Domaine du graphique 2D", 0},
        {"TBToolWindowColorsGraph", "Couleurs et épaisseurs", 2},
        {"TBToolWindowLabelsGraph", "Graduations et étiquettes", 0},
    };
    for (const auto &d : docks) {
        auto *dock = graph->findChild<QDockWidget *>(QLatin1String(d.Dock));
        ASSERT_NE(dock, nullptr) << d.Dock;
        ASSERT_TRUE(dock->isVisible()) << d.Dock;
        SCOPED_TRACE(d.Dock);
        EXPECT_EQ(dock->windowTitle(), QString::fromUtf8(d.Caption));
        ExpectDockCaptionWhole(dock);
        QWidget *panel = dock->widget();
        ASSERT_NE(panel, nullptr);
        ExpectTextsWhole(panel);
        // The buttons that show a caption beside their picture.
        int captioned = 0;
        for (QToolButton *b : panel->findChildren<QToolButton *>())
            if (b->isVisible() && b->toolButtonStyle() != Qt::ToolButtonIconOnly && !b->text().isEmpty())
                ++captioned;
        EXPECT_EQ(captioned, d.Buttons);
        // The pages: each caption whole in view beside the scroll buttons, and their texts.
        if (auto *pages = panel->findChild<QTabWidget *>()) {
            ExpectPageCaptionsWhole(pages);
            for (int i = 0; i < pages->count(); ++i) {
                pages->setCurrentIndex(i);
                QCoreApplication::processEvents();
                ExpectTextsWhole(pages->currentWidget());
            }
        }
    }
    // The colours of the axes: their swatches, on both tool windows.
    const QStringList swatches = {"TBSubmenuItemGraphAxeXColor", "TBSubmenuItemGraphAxeYColor",
                                  "TBSubmenuItemLabelXColor", "TBSubmenuItemLabelYColor"};
    for (const QString &name : swatches) {
        auto *b = graph->findChild<QToolButton *>(name);
        ASSERT_NE(b, nullptr) << name.toStdString();
        ExpectSwatchAlone(b);
    }
    graph->hide();
}

// The about box: the version, the date and the credit whole, apart from each other and from the
// text of the conditions.
TEST_F(TextsWhole, TheAboutBoxShowsItsVersionAndDateWholeBesideItsText)
{
    withModal(form->Calculator->TBItemAbout, [](TModalForm &f) {
        auto &box = static_cast<TFApropos &>(f);
        const QList<QLabel *> labels = {box.LabelVersion, box.LabelVsDate, box.Label3, box.Label4};
        EXPECT_EQ(box.LabelVsDate->text(), QStringLiteral("(30/10/2007)"));
        for (QLabel *l : labels) {
            ExpectLabelWhole(l);
            EXPECT_FALSE(l->geometry().intersects(box.RichEdit1->geometry())) << l->text().toStdString();
            EXPECT_TRUE(box.rect().contains(l->geometry())) << l->text().toStdString();
            for (QLabel *o : labels)
                if (o != l) {
                    EXPECT_FALSE(l->geometry().intersects(o->geometry()))
                        << l->text().toStdString() << " over " << o->text().toStdString();
                }
        }
        EXPECT_TRUE(box.rect().contains(box.RichEdit1->geometry()));
    });
}

// The description window at the size it opens with shows every description picture whole: no
// column of one lies outside the view (the widest ones lost their description).
TEST_F(TextsWhole, TheDescriptionWindowShowsEveryPictureWhole)
{
    form->Calculator->OcmdDescription->trigger();
    TFDescription *d = FDescription();
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
    int pictures = 0, widest = 0;
    for (QListWidget *list : d->Lists) {
        for (int r = 0; r < list->count() && r <= 100; ++r) {
            list->setCurrentRow(r);
            QCoreApplication::processEvents();
            ASSERT_GT(d->Image1->width(), 1) << list->item(r)->text().toStdString();
            EXPECT_LE(d->Image1->width(), d->ScrollBox1->viewport()->width()) << list->item(r)->text().toStdString();
            // The header's "Description" stands over its column, within the window.
            EXPECT_LE(d->Label5->geometry().right(), d->Label5->parentWidget()->width() - 1);
            widest = std::max(widest, d->Image1->width());
            ++pictures;
        }
    }
    EXPECT_GT(pictures, 200);
    EXPECT_GT(widest, 1000);
    EXPECT_LE(d->width(), d->screen()->availableGeometry().width());
}

namespace {

// Reads each editor panel whose loop runs, then closes it as the user does (Escape).
class PanelReader {
public:
    explicit PanelReader(std::function<void(TEditorPanel &)> read) : read_(std::move(read))
    {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *p = qobject_cast<TEditorPanel *>(w); p && p->Running() && p->isVisible()) {
                    Read << QString::fromLatin1(p->metaObject()->className()).section(QStringLiteral("::"), -1);
                    read_(*p);
                    QTest::keyClick(p, Qt::Key_Escape);
                }
        });
        timer_.start();
    }
    QStringList Read;

private:
    std::function<void(TEditorPanel &)> read_;
    QTimer timer_;
};

void SendMouse(QWidget *image, QEvent::Type type, QPoint at, Qt::MouseButtons held,
               Qt::KeyboardModifiers keys = Qt::NoModifier)
{
    QMouseEvent e(type, QPointF(at), image->mapToGlobal(QPointF(at)), Qt::LeftButton, held, keys);
    QApplication::sendEvent(image, &e);
}

void Click(QWidget *image, QPoint at, Qt::KeyboardModifiers keys = Qt::NoModifier)
{
    SendMouse(image, QEvent::MouseButtonPress, at, Qt::LeftButton, keys);
    SendMouse(image, QEvent::MouseButtonRelease, at, Qt::NoButton, keys);
}

void Drag(QWidget *image, QPoint from, QPoint to)
{
    SendMouse(image, QEvent::MouseButtonPress, from, Qt::LeftButton);
    SendMouse(image, QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
    SendMouse(image, QEvent::MouseMove, to, Qt::LeftButton);
    SendMouse(image, QEvent::MouseButtonRelease, to, Qt::NoButton);
}

} // namespace

// The editor panel of each kind of drawing object, opened on a graph whose coordinates take an
// exponent and a sign ("x=-1.5E005"): every readout whole, and every other text of the panel.
TEST_F(TextsWhole, TheDrawingPanelsShowTheirPositionReadoutsWhole)
{
    TFGraphiques *graph = shownGraph(QStringLiteral("domaine_graph(-200000;-100000;-200000;-100000)"));
    ASSERT_NE(graph, nullptr);
    ASSERT_EQ(graph->Core.Graph.XMin, -200000);
    ASSERT_EQ(graph->Core.Graph.YMax, -100000);
    QWidget *image = graph->ImageGraphique;
    int readouts = 0;
    PanelReader reader([&](TEditorPanel &p) {
        SCOPED_TRACE(p.metaObject()->className());
        ExpectTextsWhole(p.BackPanel);
        for (QLabel *l : p.findChildren<QLabel *>(QRegularExpression(QStringLiteral("^LabelPos[XYIJ]")))) {
            EXPECT_TRUE(l->isVisibleTo(&p)) << l->objectName().toStdString();
            if (l->objectName().startsWith(QLatin1String("LabelPosX")) || l->objectName().startsWith(QLatin1String("LabelPosY"))) {
                EXPECT_TRUE(l->text().contains(QStringLiteral("=-1.")) && l->text().contains(QLatin1Char('E')))
                    << l->text().toStdString();
            }
            ExpectLabelWhole(l);
            EXPECT_LE(l->mapTo(&p, QPoint(l->width(), 0)).x(), p.width()) << l->objectName().toStdString();
            ++readouts;
        }
    });
    const struct {
        int Tool;
        QPoint From, To, Open;
        const char *Panel;
    } objects[] = {
        // A shape dragged out, then double-clicked on its edge.
        {24, {60, 60}, {160, 140}, {60, 100}, "TPopupBitMapObject"},
        // A line, double-clicked in its middle.
        {54, {220, 60}, {320, 140}, {270, 100}, "TPopupArrowObject"},
        // A text: its panel opens as it is put down.
        {52, {100, 250}, {100, 250}, {}, "TPopupTextObject"},
        // A fill zone inside the shape: its panel opens as well.
        {53, {110, 100}, {110, 100}, {}, "TPopupFillZoneObject"},
    };
    for (const auto &o : objects) {
        ASSERT_TRUE(graph->ArmToolByCode(o.Tool)) << o.Tool;
        if (o.From == o.To) {
            SendMouse(image, QEvent::MouseButtonPress, o.From, Qt::LeftButton);
            SendMouse(image, QEvent::MouseButtonRelease, o.From, Qt::NoButton);
        } else {
            Drag(image, o.From, o.To);
            ASSERT_TRUE(graph->ArmToolByCode(0));
            SendMouse(image, QEvent::MouseButtonPress, o.Open, Qt::LeftButton);
            SendMouse(image, QEvent::MouseButtonRelease, o.Open, Qt::NoButton);
            SendMouse(image, QEvent::MouseButtonDblClick, o.Open, Qt::LeftButton);
            SendMouse(image, QEvent::MouseButtonRelease, o.Open, Qt::NoButton);
        }
        QCoreApplication::processEvents();
        ASSERT_FALSE(reader.Read.isEmpty()) << o.Panel;
        EXPECT_EQ(reader.Read.last(), QLatin1String(o.Panel));
    }
    // Every object chosen and grouped from the "Edition" menu, then the group's panel ("Modifier").
    ASSERT_TRUE(graph->ArmToolByCode(0));
    Click(image, {400, 200});
    emit graph->TBSubMenuItemEdition->aboutToShow();
    ASSERT_TRUE(graph->TBItemToutSelectionner1->isEnabled());
    graph->TBItemToutSelectionner1->trigger();
    QCoreApplication::processEvents();
    ASSERT_GE(graph->SelectedObjectCount(), 2);
    emit graph->TBSubMenuItemEdition->aboutToShow();
    ASSERT_TRUE(graph->TBItemGroupingObject->isEnabled());
    graph->TBItemGroupingObject->trigger();
    QCoreApplication::processEvents();
    ASSERT_EQ(graph->SelectedObjectCount(), 1);
    emit graph->TBSubMenuItemEdition->aboutToShow();
    ASSERT_TRUE(graph->TBItemModifyObject->isEnabled());
    graph->TBItemModifyObject->trigger();
    QCoreApplication::processEvents();
    ASSERT_EQ(reader.Read.size(), 5);
    EXPECT_EQ(reader.Read.last(), QStringLiteral("TPopupGroupObject"));
    // Four readouts on each panel, eight on the line's.
    EXPECT_EQ(readouts, 4 * 4 + 8);
    graph->hide();
}

// The texture manager as it opens: the items of its two tool bars all in view (its view styles
// once lay behind the bar's "»"), and each texture's name whole in the library (the first
// name's width once cut the longer ones to "briques...").
TEST_F(TextsWhole, TheTextureManagerShowsEveryItemAndEveryNameWhole)
{
    TForm1 *calc = form->Calculator;
    ASSERT_TRUE(calc->TBItemTexturesManager->isEnabled());
    withModal(calc->TBItemTexturesManager, [](TModalForm &f) {
        for (const char *name : {"TBToolbarListView", "TBToolbarExtListView"}) {
            SCOPED_TRACE(name);
            auto *bar = f.findChild<QToolBar *>(QLatin1String(name));
            ASSERT_NE(bar, nullptr);
            for (QAction *a : bar->actions()) {
                if (a->isSeparator() || !a->isVisible())
                    continue;
                QWidget *shown = bar->widgetForAction(a);
                ASSERT_NE(shown, nullptr) << a->toolTip().toStdString();
                EXPECT_TRUE(shown->isVisible()) << a->toolTip().toStdString();
                EXPECT_TRUE(bar->rect().contains(shown->geometry())) << a->toolTip().toStdString();
            }
        }
        auto *list = f.findChild<QListWidget *>(QStringLiteral("ListView1"));
        ASSERT_NE(list, nullptr);
        ASSERT_GT(list->count(), 0);
        for (int i = 0; i < list->count(); ++i) {
            const QListWidgetItem *item = list->item(i);
            const int needs = list->iconSize().width() + list->fontMetrics().horizontalAdvance(item->text());
            EXPECT_GE(list->visualItemRect(item).width(), needs) << item->text().toStdString();
        }
    });
}

// The calculator's status row with the operator list docked beside the box: the entry number and
// the caret's line and column stay whole (they once shrank to "Ent" and "L").
TEST_F(TextsWhole, TheCalculatorsStatusRowStaysWholeWithTheOperatorListDocked)
{
    TForm1 *calc = form->Calculator;
    auto *list = calc->findChild<QAction *>(QStringLiteral("TBItemListeOperateursMenu1"));
    ASSERT_NE(list, nullptr);
    const int before = calc->width();
    // A window manager widens the window before the list takes its room in it: the row first
    // grows, then narrows by the list's width.
    calc->resize(before + 200, calc->height());
    QTest::qWait(50);
    list->trigger();
    QTest::qWait(200);
    ASSERT_GT(calc->width(), before) << "the window made room for the list";
    for (int i = 0; i < 2; ++i) {
        const TEntryStatusBar *bar = calc->StatusBars[i];
        EXPECT_GE(bar->width(), bar->NeededWidth()) << bar->PanelText.toStdString();
    }
}
