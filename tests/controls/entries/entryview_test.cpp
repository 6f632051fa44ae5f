#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QDockWidget>
#include <QFrame>
#include <QMainWindow>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>

#include "../../platform/qtapp.h"
#include "common/program/dialogs.h"
#include "common/text/textutils.h"
#include "controls/entries/entryview.h"
#include "platform/richprint.h"
#include "controls/entries/richeditsearch.h"
#include "language/hosts/analysishost.h"
#include "platform/messagedialog.h"

using namespace jorvane;

namespace {

// Every run of text with the look that matters: family, boldness, colour.
struct TextRun {
    QString Text;
    QString Family;
    bool Bold;
    QRgb Color;
    bool operator==(const TextRun &o) const
    {
        return Text == o.Text && Family == o.Family && Bold == o.Bold && Color == o.Color;
    }
};

std::vector<TextRun> runs(const QTextDocument &doc)
{
    std::vector<TextRun> out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const QTextCharFormat c = f.charFormat();
            TextRun r{f.text(), c.font().family(), c.font().bold(), c.foreground().color().rgb()};
            // Runs of the same look are one run, however the document splits them.
            if (!out.empty() && out.back().Family == r.Family && out.back().Bold == r.Bold &&
                out.back().Color == r.Color) {
                out.back().Text += r.Text;
                continue;
            }
            out.push_back(r);
        }
        if (!out.empty())
            out.back().Text += u'\n';
    }
    return out;
}

TEntryViewLook testLook()
{
    TEntryViewLook look;
    look.EntryFont = QFont(QStringLiteral("DejaVu Sans"), 9);
    look.EntryColor = QColor(0, 0, 0);
    look.RecallFont = QFont(QStringLiteral("DejaVu Serif"), 9);
    look.RecallFont.setBold(true);
    look.RecallColor = QColor(0x57, 0x84, 0xA3);
    look.Back = QColor(0xEF, 0xEF, 0xEF);
    return look;
}

class EntryViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testApplication();
        entryLists().reset();
        SetEntryViewLookSource(testLook);
        view = new TFRichEditViewNew(evCalculator, nullptr);
        EntryViewRef(evCalculator) = view;
    }
    void TearDown() override
    {
        delete view;
        SetEntryViewLookSource(nullptr);
        setMessageBoxRunner(nullptr);
        setSystemDialogRunner(nullptr);
        entryLists().reset();
    }
    QString text() const { return view->RichEditView->toPlainText(); }
    // The colour of the character at the start of the line that begins with prefix.
    QRgb colorOfLine(const QString &prefix) const
    {
        const QTextDocument &doc = *view->RichEditView->document();
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
            if (b.text().startsWith(prefix))
                return b.begin().fragment().charFormat().foreground().color().rgb();
        return 0;
    }
    TFRichEditViewNew *view = nullptr;
};

TEST_F(EntryViewTest, LinesShowNumberEntryAndResult)
{
    TEntryLists &l = entryLists();
    l.EntryTexts = {QStringLiteral("2+2"), QStringLiteral("ln(0)"), QStringLiteral("t1"), QStringLiteral("m"),
                    QStringLiteral("w")};
    l.EntryResults = {QStringLiteral("4"), QStringLiteral("@ln: argument non valide"),
                      QStringLiteral("[1 ; 2\r3 ; 4]"), QStringLiteral("[[1] [2]\r[3]]"), QString()};
    l.CurrentEntryIndex = 5;
    UpdateRichEditView(evCalculator, true, true);
    EXPECT_EQ(text(), QStringLiteral("1>> 2+2\n4\n2>> ln(0)\nln: argument non valide\n3>> t1\n[1 ; 2 3 ; 4]\n"
                                     "4>> m\n[[1] [2]\n[3]]\n5>> w\n\n"));
    // The new entry is current: the last entry carries the highlight, the others the entry font.
    EXPECT_EQ(colorOfLine(QStringLiteral("5>>")), testLook().RecallColor.rgb());
    EXPECT_EQ(colorOfLine(QStringLiteral("1>>")), testLook().EntryColor.rgb());
    EXPECT_EQ(view->RichEditView->palette().color(QPalette::Base), testLook().Back);
}

TEST_F(EntryViewTest, TableListingsAreFlattenedUnlessNested)
{
    const struct {
        const char *In, *Out;
    } cases[] = {
        {"[1\r2]", "[1 2]"},
        {"[1\r\r2]", "[1\r 2]"},
        {"[1\r", "[1 "},
        {"[a [1\r2]]", "[a [1\r2]]"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FlattenTableListing(QString::fromUtf8(c.In)), QString::fromUtf8(c.Out)) << c.In;
}

TEST_F(EntryViewTest, GraphViewsAndEmptyList)
{
    UpdateRichEditView(evCalculator, true, true);
    EXPECT_EQ(text(), QString());
    EXPECT_EQ(view->RichEditView->textCursor().position(), 0);
    TFRichEditViewNew graph(evGraph2D, nullptr);
    EntryViewRef(evGraph2D) = &graph;
    entryLists().Graph2DEntryTexts = {QStringLiteral("sin(x)"), QStringLiteral("x^2")};
    entryLists().Graph2DEntryIndex = 2;
    UpdateRichEditView(evGraph2D, true, true);
    EXPECT_EQ(graph.RichEditView->toPlainText(),
              QStringLiteral("1>> sin(x)\nanalysé et tracé\n2>> x^2\nanalysé et tracé\n"));
    EXPECT_EQ(graph.windowTitle(), QStringLiteral("entrées de la fenêtre graphique"));
    EXPECT_EQ(view->windowTitle(), QStringLiteral("entrées de Jorvane"));
}

TEST_F(EntryViewTest, ThreeEntriesMovingUpHighlights)
{
    TEntryLists &l = entryLists();
    l.EntryTexts = {QStringLiteral("1+1"), QStringLiteral("2+2"), QStringLiteral("3+3")};
    l.EntryResults = {QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("6")};
    l.CurrentEntryIndex = 3;
    UpdateRichEditView(evCalculator, true, true);
    const QRgb recall = testLook().RecallColor.rgb(), entry = testLook().EntryColor.rgb();
    EXPECT_EQ(colorOfLine(QStringLiteral("3>>")), recall);
    const std::vector<TextRun> before = runs(*view->RichEditView->document());
    l.CurrentEntryIndex = 2;
    UpdateRichEditView(evCalculator, false, true);
    EXPECT_TRUE(runs(*view->RichEditView->document()) == before); // nothing changes
    EXPECT_EQ(view->LastHighlighted(), 2);
    l.CurrentEntryIndex = 1;
    UpdateRichEditView(evCalculator, false, true);
    EXPECT_EQ(colorOfLine(QStringLiteral("2>>")), recall);
    EXPECT_EQ(colorOfLine(QStringLiteral("4")), recall); // its result line too
    EXPECT_EQ(colorOfLine(QStringLiteral("3>>")), entry);
    EXPECT_EQ(colorOfLine(QStringLiteral("6")), entry);
}

// Random appends, moves and edits of the current entry, each shown incrementally, give the
// same text and looks as a full rebuild.
TEST_F(EntryViewTest, IncrementalUpdatesEqualARebuild)
{
    TFRichEditViewNew reference(evCalculator, nullptr); // not the registered view
    QRandomGenerator random(1234);
    for (int round = 0; round < 3; ++round) {
        entryLists().reset();
        TEntryLists &l = entryLists();
        UpdateRichEditView(evCalculator, true, true);
        for (int step = 0; step < 120; ++step) {
            const int n = int(l.EntryTexts.size());
            const int what = int(random.bounded(5));
            const bool recall = random.bounded(8) != 0;
            const QString word = QStringLiteral("p") + QString::number(random.bounded(1000));
            if (what == 0 || n == 0) {
                // Enter: stores into the current entry, or appends and moves past it.
                const QString res = random.bounded(3) == 0 ? QStringLiteral("@erreur ") + word
                                    : random.bounded(2) ? QStringLiteral("[1\r") + word + u']'
                                                        : word + word;
                if (l.CurrentEntryIndex < n) {
                    l.EntryTexts[l.CurrentEntryIndex] = word;
                    l.EntryResults[l.CurrentEntryIndex] = res;
                } else {
                    l.EntryTexts.append(word);
                    l.EntryResults.append(res);
                    l.CurrentEntryIndex = n + 1;
                }
            } else if (what == 1) {
                l.CurrentEntryIndex = qMax(0, l.CurrentEntryIndex - 1);
            } else if (what == 2) {
                l.CurrentEntryIndex = qMin(n, l.CurrentEntryIndex + 1);
            } else {
                l.CurrentEntryIndex = int(random.bounded(n + 1));
            }
            UpdateRichEditView(evCalculator, false, recall);
            reference.UpdateContent(l.EntryTexts, &l.EntryResults, l.CurrentEntryIndex, true, recall);
            ASSERT_EQ(text(), reference.RichEditView->toPlainText()) << "step " << step;
            ASSERT_TRUE(runs(*view->RichEditView->document()) == runs(*reference.RichEditView->document()))
                << "step " << step;
        }
    }
}

// ---------------------------------------------------------------- the owner

// An owner laid out as the calculator: the view dock above the middle panel.
class OwnerTest : public EntryViewTest {
protected:
    void SetUp() override
    {
        EntryViewTest::SetUp();
        delete view;
        owner = new QMainWindow;
        auto *central = new QWidget(owner);
        auto *v = new QVBoxLayout(central);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(0);
        panel = new QFrame(central);
        panel->setObjectName(QStringLiteral("PanelHautMilieuView"));
        panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
        auto *pl = new QVBoxLayout(panel);
        pl->setContentsMargins(0, 0, 0, 0);
        (void)pl;
        NewEntryViewDock(panel);
        panel->hide();
        splitter = new QWidget(central);
        splitter->setObjectName(QStringLiteral("MySplitterView"));
        splitter->setFixedHeight(7);
        splitter->hide();
        middle = new QWidget(central);
        middle->setObjectName(QStringLiteral("PanelMilieu"));
        middle->setMinimumHeight(105);
        v->addWidget(panel);
        v->addWidget(splitter);
        v->addWidget(middle, 1);
        owner->setCentralWidget(central);
        auto *button = new QPushButton(central);
        button->setObjectName(QStringLiteral("SpeedButtonOpenRichEditView"));
        item = new QAction(owner);
        item->setObjectName(QStringLiteral("TBItemOpenRichEditView"));
        owner->resize(600, 400);
        owner->show();
        EntryViewRef(evCalculator) = nullptr;
    }
    void TearDown() override
    {
        delete owner;
        view = nullptr;
        EntryViewTest::TearDown();
    }
    // An item of the window holding `key` too; each of its runs counted in `runs`.
    void addWindowItem(const QString &caption, const QKeySequence &key, int &runs)
    {
        auto *windowItem = new QAction(caption, owner);
        windowItem->setShortcut(key);
        owner->addAction(windowItem);
        QObject::connect(windowItem, &QAction::triggered, owner, [&runs] { ++runs; });
    }
    // The view docked in the window, the window active; nullptr when it is not so.
    TFRichEditViewNew *dockedInActiveWindow()
    {
        if (!ToggleEntryView(evCalculator, owner))
            return nullptr;
        TFRichEditViewNew *v = EntryViewRef(evCalculator);
        owner->activateWindow();
        return v && v->Docked() && QTest::qWaitForWindowActive(owner) ? v : nullptr;
    }
    QMainWindow *owner = nullptr;
    QFrame *panel = nullptr;
    QWidget *splitter = nullptr;
    QWidget *middle = nullptr;
    QAction *item = nullptr;
};

TEST_F(OwnerTest, ToggleDocksShowsAndTheCloseBoxResetsTheToggle)
{
    entryLists().EntryTexts = {QStringLiteral("2+2")};
    entryLists().EntryResults = {QStringLiteral("4")};
    entryLists().CurrentEntryIndex = 1;
    ASSERT_TRUE(ToggleEntryView(evCalculator, owner));
    TFRichEditViewNew *v = EntryViewRef(evCalculator);
    ASSERT_TRUE(v);
    EXPECT_TRUE(v->Docked());
    EXPECT_TRUE(v->ToolWindowVisible());
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(splitter->isVisible());
    EXPECT_TRUE(item->isChecked());
    EXPECT_EQ(item->property("ImageIndex").toInt(), 1);
    EXPECT_EQ(v->RichEditView->toPlainText(), QStringLiteral("1>> 2+2\n4\n"));
    // The shortcuts that act only while docked.
    EXPECT_EQ(v->TBItem3->shortcut(), QKeySequence(QStringLiteral("Ctrl+F")));
    EXPECT_EQ(v->TBItem4->shortcut(), QKeySequence(QStringLiteral("F3")));
    EXPECT_EQ(v->TBItem1->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
    v->SetFloating(true);
    for (QAction *a : {v->TBItem3, v->TBItem4, v->TBItem1})
        EXPECT_TRUE(a->shortcut().isEmpty()) << a->objectName().toStdString();
    EXPECT_EQ(v->TBItemCopy->shortcut(), QKeySequence(QStringLiteral("Ctrl+C")));
    EXPECT_EQ(v->TBItem2->shortcut(), QKeySequence(QStringLiteral("Ctrl+A")));
    EXPECT_FALSE(splitter->isVisible());
    v->SetFloating(false);
    EXPECT_EQ(v->TBItem3->shortcut(), QKeySequence(QStringLiteral("Ctrl+F")));
    EXPECT_TRUE(splitter->isVisible());
    // The close box.
    v->TBToolWindow1->close();
    EXPECT_FALSE(v->ToolWindowVisible());
    EXPECT_FALSE(item->isChecked());
    EXPECT_EQ(item->property("ImageIndex").toInt(), 0);
    EXPECT_FALSE(panel->isVisible());
    // Shown again, then hidden by the toggle: its height is remembered.
    ASSERT_TRUE(ToggleEntryView(evCalculator, owner));
    EXPECT_TRUE(v->ToolWindowVisible());
    v->SetToolWindowHeight(123);
    ASSERT_TRUE(ToggleEntryView(evCalculator, owner));
    EXPECT_EQ(EntryViewRememberedHeight(evCalculator), 123);
    EntryViewRememberedHeight(evCalculator) = 0;
}

TEST_F(OwnerTest, PrintingAllOrTheSelectionToPdf)
{
    entryLists().EntryTexts = {QStringLiteral("2+2"), QStringLiteral("3+3")};
    entryLists().EntryResults = {QStringLiteral("4"), QStringLiteral("6")};
    entryLists().CurrentEntryIndex = 2;
    ASSERT_TRUE(ToggleEntryView(evCalculator, owner));
    TFRichEditViewNew *v = EntryViewRef(evCalculator);
    QTemporaryDir dir;
    QList<QAbstractPrintDialog::PrintRange> ranges;
    setSystemDialogRunner([&](QDialog &dialog) {
        auto &d = static_cast<QPrintDialog &>(dialog);
        ranges << d.printRange();
        d.printer()->setOutputFormat(QPrinter::PdfFormat);
        d.printer()->setOutputFileName(dir.filePath(QStringLiteral("p%1.pdf").arg(ranges.size())));
        return int(QDialog::Accepted);
    });
    v->TBItemSelectAllClick(); // the whole text selected prints all pages
    v->TBItemPrintDlgClick();
    QTextCursor c = v->RichEditView->textCursor();
    c.setPosition(0);
    c.setPosition(3, QTextCursor::KeepAnchor);
    v->RichEditView->setTextCursor(c);
    v->TBItemPrintDlgClick();
    ASSERT_EQ(ranges.size(), 2);
    EXPECT_EQ(ranges[0], QAbstractPrintDialog::AllPages);
    EXPECT_EQ(ranges[1], QAbstractPrintDialog::Selection);
    for (int i = 1; i <= 2; ++i) {
        QFile pdf(dir.filePath(QStringLiteral("p%1.pdf").arg(i)));
        ASSERT_TRUE(pdf.open(QIODevice::ReadOnly)) << i;
        EXPECT_TRUE(pdf.read(5) == "%PDF-");
    }
}

TEST_F(OwnerTest, NextOccurrenceWaitsForASearchTextAndMenuRules)
{
    entryLists().EntryTexts = {QStringLiteral("2+2")};
    entryLists().EntryResults = {QStringLiteral("4")};
    entryLists().CurrentEntryIndex = 1;
    ASSERT_TRUE(ToggleEntryView(evCalculator, owner));
    TFRichEditViewNew *view = EntryViewRef(evCalculator);
    view->RichEditView->clearFocus();
    view->PrepareMenu(); // without focus only printing is offered
    EXPECT_TRUE(view->TBItem1->isEnabled());
    for (QAction *a : {view->TBItemCopy, view->TBItem2, view->TBItem3, view->TBItem4})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    owner->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(owner));
    view->RichEditView->setFocus();
    ASSERT_TRUE(view->RichEditView->isVisible());
    ASSERT_TRUE(view->RichEditView->hasFocus());
    view->PrepareMenu();
    EXPECT_TRUE(view->TBItem2->isEnabled());
    EXPECT_TRUE(view->TBItem3->isEnabled());
    EXPECT_FALSE(view->TBItemCopy->isEnabled());
    EXPECT_FALSE(view->TBItem4->isEnabled());
    QTest::keyClick(view->RichEditView, Qt::Key_F, Qt::ControlModifier); // docked: Ctrl+F searches
    ASSERT_TRUE(view->FindDialog);
    EXPECT_TRUE(view->FindDialog->isVisible());
    view->RichEditView->setFocus();
    view->PrepareMenu();
    EXPECT_FALSE(view->TBItem4->isEnabled());
    view->FindDialog->SetFindText(QStringLiteral("2"));
    view->RichEditView->setFocus();
    view->PrepareMenu();
    EXPECT_TRUE(view->TBItem4->isEnabled());
    view->TBItem2->trigger();
    view->PrepareMenu();
    EXPECT_TRUE(view->TBItemCopy->isEnabled());
    view->TBItemCopy->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("1>> 2+2\n4\n"));
    view->FindDialog->close();
}

TEST(EntryViewRoom, TheMiddlePanelKeeps105PixelsWithinTheScreen)
{
    // Bevel 2; P 0; S 7; m 50; a screen whose free area is 1000 pixels high, a frame of 25
    // (title bar and borders): the window's client height goes up to 975, never its frame past
    // the screen.
    const struct {
        bool Graph, Docking;
        int M, H, Owner, Top;
        bool Changed;
        int NewOwner, NewH, NewTop;
    } cases[] = {
        // Room enough: nothing moves (105 + need = 105 + 150 + 6).
        {false, true, 261, 150, 500, 0, false, 500, 150, 0},
        // The window grows by what the middle panel lacks, plus the splitter.
        {false, true, 200, 150, 500, 0, true, 500 + 156 + 105 - 200 + 7, 150, 0},
        // Up to its frame filling the screen's height; the view is shortened by the rest.
        {false, true, 200, 150, 950, 0, true, 975, 150 - (1018 - 975), 0},
        {false, true, 200, 150, 975, 0, true, 975, 150 - 68, 0},
        // Just at the height its frame fills.
        {false, true, 200, 150, 907, 0, true, 975, 150, 0},
        // A graph window becoming visible needs no 4-pixel border.
        {true, false, 200, 150, 500, 300, true, 500 + 152 + 105 - 200 + 7, 150, 300},
        // A graph window whose view can lose the excess keeps its top panel.
        {true, true, 200, 150, 975, 300, true, 975, 82, 300},
        // Otherwise its top panel gives (least + S) and the view keeps its minimum.
        {true, true, 100, 150, 975, 300, true, 975, 50, 300 - (56 + 7)},
        {true, false, 100, 150, 975, 300, true, 975, 54, 300 - (56 + 7)},
    };
    for (const auto &c : cases) {
        TViewRoomInput in;
        in.GraphOwner = c.Graph;
        in.Docking = c.Docking;
        in.Bevel = 2;
        in.PanelHeight = 0;
        in.MiddleHeight = c.M;
        in.SplitterHeight = 7;
        in.ToolHeight = c.H;
        in.MinClientHeight = 50;
        in.OwnerHeight = c.Owner;
        in.FrameHeight = 25;
        in.AreaHeight = 1000;
        in.TopPanelHeight = c.Top;
        const TViewRoom r = ViewRoom(in);
        EXPECT_EQ(r.Changed, c.Changed) << c.M << ' ' << c.Owner;
        EXPECT_EQ(r.OwnerHeight, c.NewOwner) << c.M << ' ' << c.Owner;
        EXPECT_EQ(r.ToolHeight, c.NewH) << c.M << ' ' << c.Owner;
        EXPECT_EQ(r.TopPanelHeight, c.NewTop) << c.M << ' ' << c.Owner;
    }
}

TEST(EntryViewRoom, SplitterMovesTheViewWithinLimits)
{
    const struct {
        int Height, Split, Middle, Expected;
    } cases[] = {
        {150, 0, 300, 150},  {150, -30, 300, 120}, {150, -130, 300, 54}, {50, -10, 300, 50},
        {150, 40, 300, 190}, {150, 40, 125, 170},   {150, 40, 100, 150},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ViewHeightAfterSplit(c.Height, c.Split, 50, c.Middle), c.Expected)
            << c.Height << ' ' << c.Split << ' ' << c.Middle;
}

// A floating view snaps just above the editor area (the entry box with its buttons), or below it,
// with its width, inside the screen's area; the other side when its own has no room, and
// lowered to the larger room when neither has.
TEST(EntryViewMagnet, TheViewGoesBesideTheEditorWithItsWidth)
{
    const QRect laptop(0, 0, 1366, 768);
    const struct {
        const char *Case;
        QRect Editor;
        int Height, Least;
        QRect Area;
        bool Below;
        QRect Expected;
    } cases[] = {
        {"above", QRect(376, 600, 974, 130), 97, 60, laptop, false, QRect(376, 503, 974, 97)},
        {"below asked, no room under", QRect(376, 600, 974, 130), 97, 60, laptop, true, QRect(376, 503, 974, 97)},
        {"below", QRect(10, 100, 500, 120), 80, 60, laptop, true, QRect(10, 220, 500, 80)},
        {"above asked, no room over", QRect(0, 10, 500, 100), 200, 60, laptop, false, QRect(0, 110, 500, 200)},
        {"a task bar over the screen", QRect(100, 60, 900, 100), 97, 60, QRect(0, 30, 1280, 770), false,
         QRect(100, 160, 900, 97)},
        {"lowered to the larger room", QRect(0, 200, 800, 250), 300, 60, QRect(0, 0, 800, 600), true,
         QRect(0, 0, 800, 200)},
        {"never below its least", QRect(0, 40, 800, 530), 100, 60, QRect(0, 0, 800, 600), false,
         QRect(0, 0, 800, 60)},
        {"no lower than its least", QRect(0, 300, 800, 100), 30, 60, QRect(0, 0, 800, 600), false,
         QRect(0, 240, 800, 60)},
        {"an editor wider than the screen", QRect(-50, 400, 2000, 100), 100, 60, laptop, false,
         QRect(0, 300, 1366, 100)},
        {"an editor past the right edge", QRect(1000, 400, 600, 100), 100, 60, laptop, false,
         QRect(766, 300, 600, 100)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MagnetFrame(c.Editor, c.Height, c.Least, c.Area, c.Below), c.Expected) << c.Case;
}

// A floating tool window (the operator list) that covers an editor area is kept off it: cut
// just above it when it starts above and keeps its least height, else beside the window where
// the screen has room, else moved whole beside the area, above first, lowered to the larger room
// where neither side holds it; one that covers none of it stays as it is.
TEST(EntryViewMagnet, AToolWindowIsKeptOffTheEditorArea)
{
    const QRect laptop(0, 0, 1366, 768), small(0, 0, 800, 600);
    const struct {
        const char *Case;
        QRect Frame, Editor;
        int Least;
        QRect Area, Expected;
        QRect Window = QRect();
    } cases[] = {
        {"clear of it", QRect(1300, 100, 200, 100), QRect(0, 600, 1366, 100), 60, laptop, QRect(1300, 100, 200, 100)},
        {"no editor shown", QRect(0, 620, 200, 100), QRect(), 60, laptop, QRect(0, 620, 200, 100)},
        {"down over the row, cut above it", QRect(1157, 87, 199, 681), QRect(500, 596, 850, 200), 150, laptop,
         QRect(1157, 87, 199, 509)},
        {"cut too low, moved above whole", QRect(100, 550, 200, 300), QRect(0, 600, 800, 100), 100, laptop,
         QRect(100, 300, 200, 300)},
        {"over the row, moved above", QRect(100, 620, 200, 100), QRect(0, 600, 800, 100), 60, laptop,
         QRect(100, 500, 200, 100)},
        {"no room above, below", QRect(0, 50, 200, 200), QRect(0, 10, 800, 100), 60, laptop, QRect(0, 110, 200, 200)},
        {"lowered to the larger room", QRect(0, 300, 100, 300), QRect(0, 200, 800, 250), 60, small,
         QRect(0, 0, 100, 200)},
        {"never below its least", QRect(0, 100, 100, 100), QRect(0, 40, 800, 530), 60, small, QRect(0, 0, 100, 60)},
        {"past the screen's right edge", QRect(1300, 620, 200, 100), QRect(0, 600, 1366, 100), 60, laptop,
         QRect(1166, 500, 200, 100)},
        // A calculator of 685 pixels in the middle of the screen, its rows from 355 down.
        {"cut too low, beside its window at the right", QRect(542, 190, 195, 420), QRect(301, 355, 680, 310), 250,
         QRect(0, 0, 1280, 800), QRect(983, 190, 195, 420), QRect(298, 141, 685, 583)},
        {"no room at the right, at the left", QRect(542, 190, 195, 420), QRect(501, 355, 680, 310), 250,
         QRect(0, 0, 1280, 800), QRect(303, 190, 195, 420), QRect(498, 141, 685, 583)},
        {"beside its window, within the screen", QRect(542, 500, 195, 420), QRect(301, 555, 680, 100), 250,
         QRect(0, 0, 1280, 800), QRect(983, 380, 195, 420), QRect(298, 141, 685, 583)},
        {"no room beside a window as wide as the screen", QRect(1157, 600, 199, 300), QRect(500, 596, 850, 150),
         150, laptop, QRect(1157, 296, 199, 300), QRect(-1, 0, 1368, 768)},
    };
    for (const auto &c : cases) {
        const QRect r = FrameClearOf(c.Frame, c.Editor, c.Least, c.Area, c.Window);
        EXPECT_EQ(r, c.Expected) << c.Case << ": " << r.x() << ',' << r.y() << ' ' << r.width() << 'x' << r.height();
    }
}

TEST(EntryViewMagnet, NearMeansOverOrLessThanTheMagnetsDistanceAway)
{
    const QRect editor(100, 300, 400, 100); // rows 300 to 399, columns 100 to 499
    const int d = EntryViewMagnetDistance;
    const struct {
        QRect Frame;
        bool Near;
    } cases[] = {
        {QRect(100, 200, 400, 100), true},               // touching from above
        {QRect(100, 200 - (d - 1), 400, 100), true},     // d - 1 rows between
        {QRect(100, 200 - d, 400, 100), false},          // d rows between
        {QRect(100, 400 + d - 1, 400, 100), true},       // below
        {QRect(100, 400 + d, 400, 100), false},
        {QRect(500 + d, 300, 100, 100), false},          // beside, at the right
        {QRect(150, 350, 50, 50), true},                 // over it
        {QRect(0, 0, 50, 50), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(NearEditor(c.Frame, editor), c.Near) << c.Frame.x() << ',' << c.Frame.y();
    EXPECT_FALSE(NearEditor(QRect(0, 0, 50, 50), QRect())) << "no editor shown";
}

// Docked in a window whose own item "Imprimer les entrées..." has Ctrl+P too: with the focus in
// the view, the key prints through the view's item, once; the window's item waits.
TEST_F(OwnerTest, ADockedViewsKeysActOnItsOwnItemsBeforeTheWindows)
{
    entryLists().EntryTexts = {QStringLiteral("2+2")};
    entryLists().EntryResults = {QStringLiteral("4")};
    entryLists().CurrentEntryIndex = 1;
    int windowPrints = 0;
    addWindowItem(QStringLiteral("&Imprimer les entrées..."), QKeySequence(Qt::CTRL | Qt::Key_P), windowPrints);
    TFRichEditViewNew *v = dockedInActiveWindow();
    ASSERT_TRUE(v);
    int viewPrints = 0;
    setSystemDialogRunner([&](QDialog &) {
        ++viewPrints;
        return int(QDialog::Rejected);
    });
    v->RichEditView->setFocus();
    ASSERT_TRUE(v->RichEditView->hasFocus());
    QTest::keyClick(v->RichEditView, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(viewPrints, 1);
    EXPECT_EQ(windowPrints, 0);
    // Elsewhere in the window the window's item has the key.
    middle->setFocusPolicy(Qt::StrongFocus);
    middle->setFocus();
    QTest::keyClick(middle, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(viewPrints, 1);
    EXPECT_EQ(windowPrints, 1);
    setSystemDialogRunner(nullptr);
}

// A search made after the last click in the view: F3 in the view finds its next occurrence
// there (the view's "Occurrence suivante" is current at the key), not the window's item of F3.
TEST_F(OwnerTest, ADockedViewsNextOccurrenceKeyFollowsASearchMadeSinceTheLastClick)
{
    entryLists().EntryTexts = {QStringLiteral("2+2"), QStringLiteral("3+3")};
    entryLists().EntryResults = {QStringLiteral("4"), QStringLiteral("6")};
    entryLists().CurrentEntryIndex = 2;
    int windowNexts = 0;
    addWindowItem(QStringLiteral("&Occurrence suivante"), QKeySequence(Qt::Key_F3), windowNexts);
    TFRichEditViewNew *v = dockedInActiveWindow();
    ASSERT_TRUE(v);
    // A click in the view while no search was made: no next occurrence then.
    QTest::mouseClick(v->RichEditView->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    ASSERT_TRUE(v->RichEditView->hasFocus());
    EXPECT_FALSE(v->TBItem4->isEnabled());
    QTest::keyClick(v->RichEditView, Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(v->FindDialog);
    v->FindDialog->SetFindText(QStringLiteral("3+"));
    v->FindDialog->hide();
    v->RichEditView->setFocus();
    ASSERT_TRUE(v->RichEditView->hasFocus());
    QTest::keyClick(v->RichEditView, Qt::Key_F3);
    EXPECT_EQ(windowNexts, 0);
    EXPECT_EQ(v->RichEditView->textCursor().selectedText(), QStringLiteral("3+"));
}

} // namespace
