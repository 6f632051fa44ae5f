// The dialog that makes a new table of a standard type, and the table viewer and editor: labels,
// values typed in, elements added, deleted and swapped by dragging, large tables.
#include "../platform/qtapp.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QScrollBar>
#include <QSet>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidgetItemIterator>

#include "catalogue/tableeditor.h"
#include "common/program/dialogs.h"
#include "values/evalstate.h"
#include "values/numbertext.h"

using namespace jorvane;

namespace {

// Records which silenceable dialog was asked, and answers as told.
class RecordingDialogs : public SilentDialogs {
public:
    int MessageDlgDSA(int id, const QString &text, const QString &caption, TMsgDlgType type, int buttons) override
    {
        Ids.push_back(id);
        return SilentDialogs::MessageDlgDSA(id, text, caption, type, buttons);
    }
    std::vector<int> Ids;
};

class TableEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testApplication();
        evalState().reset();
        busyState().reset();
        setDialogs(&dialogs);
    }
    void TearDown() override
    {
        setModalFormRunner(nullptr);
        setDialogs(nullptr);
        busyState().reset();
        evalState().reset();
    }

    static TDynVarArray vector(std::initializer_list<double> values)
    {
        TDynVarArray t;
        for (double v : values)
            t.AppendChild(TDynVarArray(TComplexData(v, 0)));
        return t;
    }
    static TDynVarArray matrix(std::initializer_list<std::initializer_list<double>> rows)
    {
        TDynVarArray t;
        for (const auto &r : rows)
            t.AppendChild(vector(r));
        return t;
    }
    static TDynVarArray sized(int rows, int columns)
    {
        TDynVarArray t;
        for (int r = 0; r < rows; ++r) {
            TDynVarArray &row = t.AppendChild();
            for (int c = 0; c < columns; ++c)
                row.AppendChild(TDynVarArray(TComplexData(r * 100 + c, 0)));
        }
        return t;
    }
    // Leaves of a table and whether each holds v.
    static int leaves(const TDynVarArray &t, TComplexData v, bool &allEqual)
    {
        if (t.Count() == 0) {
            allEqual = allEqual && t.Value == v;
            return 1;
        }
        int n = 0;
        for (const auto &c : t.Children())
            n += leaves(*c, v, allEqual);
        return n;
    }

    // The viewer, shown, on a table.
    std::unique_ptr<TFVisuTable> open(const TDynVarArray &table, const QString &name)
    {
        auto form = std::make_unique<TFVisuTable>();
        form->SetDynVarTab(&table);
        form->SetDynVarTabName(name);
        form->show();
        QCoreApplication::processEvents(); // the layout gives the tree its size
        EXPECT_TRUE(form->Active);
        return form;
    }
    static QTreeWidgetItem *node(TFVisuTable &f, const QString &label)
    {
        QTreeWidgetItemIterator it(f.TreeView1);
        for (; *it; ++it)
            if ((*it)->text(0) == label)
                return *it;
        ADD_FAILURE() << "no node " << label.toStdString();
        return nullptr;
    }
    static QStringList labels(TFVisuTable &f)
    {
        QStringList out;
        QTreeWidgetItemIterator it(f.TreeView1);
        for (; *it; ++it)
            out << (*it)->text(0);
        return out;
    }
    static QPoint centre(TFVisuTable &f, QTreeWidgetItem *n)
    {
        f.TreeView1->scrollToItem(n);
        return f.TreeView1->visualItemRect(n).center();
    }
    static void mouse(TFVisuTable &f, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget *vp = f.TreeView1->viewport();
        QMouseEvent e(type, QPointF(at), QPointF(vp->mapToGlobal(at)), button, held, modifiers);
        QCoreApplication::sendEvent(vp, &e);
    }
    static void click(TFVisuTable &f, QTreeWidgetItem *n, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QPoint at = centre(f, n);
        mouse(f, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, modifiers);
        mouse(f, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, modifiers);
    }
    static void drag(TFVisuTable &f, QTreeWidgetItem *from, QTreeWidgetItem *to)
    {
        // Both nodes are in view: the small tables of these tests need no scrolling.
        const QPoint a = f.TreeView1->visualItemRect(from).center();
        const QPoint b = f.TreeView1->visualItemRect(to).center();
        ASSERT_TRUE(f.TreeView1->viewport()->rect().contains(a));
        ASSERT_TRUE(f.TreeView1->viewport()->rect().contains(b));
        mouse(f, QEvent::MouseButtonPress, a, Qt::LeftButton, Qt::LeftButton);
        mouse(f, QEvent::MouseMove, a + QPoint(3, 3), Qt::NoButton, Qt::LeftButton);
        mouse(f, QEvent::MouseMove, b, Qt::NoButton, Qt::LeftButton);
        mouse(f, QEvent::MouseButtonRelease, b, Qt::LeftButton, Qt::NoButton);
    }
    static void typeValue(TFVisuTable &f, const QString &text)
    {
        f.Edit1->setFocus();
        f.Edit1->selectAll();
        QTest::keyClick(f.Edit1, Qt::Key_Backspace);
        QTest::keyClicks(f.Edit1, text);
        QTest::keyClick(f.Edit1, Qt::Key_Return);
    }

    // The value text of a leaf's label, as the in-place editor shows it.
    static QString valueTextOf(QTreeWidgetItem *leaf) { return leaf->text(0); }

    RecordingDialogs dialogs;
};

// ---------------------------------------------------------------- new table of a standard type

TEST_F(TableEditorTest, AVectorOfSixteenComplexElements)
{
    TFTableTypeChoice f;
    EXPECT_EQ(f.PageControl1->currentIndex(), 1); // "Matrice" first
    EXPECT_EQ(f.PageControl1->tabText(0), QStringLiteral("Vecteur"));
    f.PageControl1->setCurrentIndex(0);
    EXPECT_EQ(f.SizeBoxes[0][0]->currentText(), QStringLiteral("16"));
    QLineEdit *edit = f.ValueEdits[0];
    edit->clear();
    // Letters that are no part of a number are dropped as they are typed.
    QTest::keyClicks(edit, QStringLiteral("2+xq3i"));
    EXPECT_EQ(edit->text(), QStringLiteral("2+3i"));
    f.ButtonOkClick();
    EXPECT_EQ(f.ModalResult(), mrOk);
    ASSERT_NE(f.DynVarTab, nullptr);
    EXPECT_EQ(f.DynVarTab->Depth(), 1);
    bool same = true;
    EXPECT_EQ(leaves(*f.DynVarTab, TComplexData(2, 3), same), 16);
    EXPECT_TRUE(same);
    EXPECT_TRUE(dialogs.Ids.empty());
}

TEST_F(TableEditorTest, TheLargestListedSizesOfEachShapeAskNothing)
{
    // (page, listed maximum, dimensions): 256; 64 x 64; 16^3; 8^4 = 4096 elements at most.
    const struct {
        int page, size, dims, elements;
    } cases[] = {{0, 256, 1, 256}, {1, 64, 2, 4096}, {2, 16, 3, 4096}, {3, 8, 4, 4096}};
    for (const auto &c : cases) {
        TFTableTypeChoice f;
        f.PageControl1->setCurrentIndex(c.page);
        for (QComboBox *box : f.SizeBoxes[std::size_t(c.page)]) {
            EXPECT_EQ(box->count(), c.size);
            box->setCurrentIndex(box->count() - 1);
        }
        f.ValueEdits[std::size_t(c.page)]->setText(QStringLiteral("-1.5"));
        f.ButtonOkClick();
        ASSERT_EQ(f.ModalResult(), mrOk) << c.page;
        EXPECT_EQ(f.DynVarTab->Depth(), c.dims);
        bool same = true;
        EXPECT_EQ(leaves(*f.DynVarTab, TComplexData(-1.5, 0), same), c.elements);
        EXPECT_TRUE(same);
    }
    EXPECT_TRUE(dialogs.Ids.empty());
}

TEST_F(TableEditorTest, LargeSizesAskFirstAndTooLargeOnesAreRefused)
{
    // Typed sizes: 20000 asks (declined, then accepted), 60000 is refused outright.
    TFTableTypeChoice f;
    f.PageControl1->setCurrentIndex(0);
    QComboBox *box = f.SizeBoxes[0][0];
    box->setCurrentText(QStringLiteral("20000"));
    dialogs.Answer = mrNo;
    f.ButtonOkClick();
    EXPECT_EQ(f.ModalResult(), mrNone);
    ASSERT_EQ(dialogs.Ids, std::vector<int>{5});
    EXPECT_TRUE(dialogs.LastText.contains(QStringLiteral("(à 20000 éléments)")));
    EXPECT_EQ(dialogs.LastCaption, QStringLiteral("Jorvane2.1"));
    EXPECT_EQ(box->currentText(), QStringLiteral("16"));
    EXPECT_EQ(f.DynVarTab, nullptr);

    box->setCurrentText(QStringLiteral("20000"));
    dialogs.Answer = mrYes;
    f.ButtonOkClick();
    ASSERT_EQ(f.ModalResult(), mrOk);
    EXPECT_EQ(f.DynVarTab->Count(), 20000);

    TFTableTypeChoice g;
    g.PageControl1->setCurrentIndex(0);
    g.SizeBoxes[0][0]->setCurrentText(QStringLiteral("60000"));
    dialogs.Ids.clear();
    g.ButtonOkClick();
    EXPECT_EQ(g.ModalResult(), mrNone);
    ASSERT_EQ(dialogs.Ids, std::vector<int>{6});
    // 60000 x 400 / 1048576 = 22.9: 22 megabytes.
    EXPECT_TRUE(dialogs.LastText.contains(QStringLiteral("(à 60000 éléments, maximum=50000)")));
    EXPECT_TRUE(dialogs.LastText.contains(QStringLiteral("(~22 Mo)")));
    EXPECT_TRUE(dialogs.LastText.endsWith(QStringLiteral("Abandon!")));
    EXPECT_EQ(g.SizeBoxes[0][0]->currentText(), QStringLiteral("16"));
}

TEST_F(TableEditorTest, SizesWhoseProductOverflowsAreRefused)
{
    // 65536^4 = 2^64 wraps to 0 in 64 bits, 65536^2 to 0 in 32 bits: both must be refused.
    const struct {
        int page;
        const char *size;
    } cases[] = {{3, "65536"}, {1, "65536"}, {2, "2048"}};
    for (const auto &c : cases) {
        TFTableTypeChoice f;
        f.PageControl1->setCurrentIndex(c.page);
        for (QComboBox *box : f.SizeBoxes[std::size_t(c.page)])
            box->setCurrentText(QString::fromLatin1(c.size));
        dialogs.Ids.clear();
        f.ButtonOkClick();
        EXPECT_EQ(f.ModalResult(), mrNone) << c.page;
        EXPECT_EQ(dialogs.Ids, std::vector<int>{6}) << c.page;
        EXPECT_EQ(f.DynVarTab, nullptr);
        const std::vector<int> initial = TFTableTypeChoice::InitialSizes(c.page);
        for (std::size_t b = 0; b < initial.size(); ++b)
            EXPECT_EQ(f.SizeBoxes[std::size_t(c.page)][b]->currentText().toInt(), initial[b]);
    }
    EXPECT_EQ(TFTableTypeChoice::ElementCount({50000}), 50000);
    EXPECT_GT(TFTableTypeChoice::ElementCount({65536, 65536, 65536, 65536}), 50000);
}

TEST_F(TableEditorTest, SizeAndValueBoxesKeepWhatMakesSense)
{
    TFTableTypeChoice f;
    // Matrix page: an empty box counts as 1, a pasted text that is no integer keeps the last
    // size, and only digits can be typed.
    QComboBox *rows = f.SizeBoxes[1][0];
    QComboBox *columns = f.SizeBoxes[1][1];
    rows->setCurrentText(QString());
    f.ComboBoxExit(rows);
    EXPECT_EQ(rows->currentText(), QStringLiteral("1"));
    columns->setCurrentText(QStringLiteral("12a"));
    f.ComboBoxExit(columns);
    EXPECT_EQ(columns->currentText(), QStringLiteral("4"));
    columns->lineEdit()->clear();
    QTest::keyClicks(columns->lineEdit(), QStringLiteral("1x2"));
    EXPECT_EQ(columns->currentText(), QStringLiteral("12"));
    // A value text that is no number falls back to the page's previous value.
    QLineEdit *edit = f.ValueEdits[1];
    edit->setText(QStringLiteral("5"));
    f.EditDimExit(1);
    edit->setText(QStringLiteral("+"));
    f.EditDimExit(1);
    EXPECT_EQ(edit->text(), QStringLiteral("5"));
    f.ButtonOkClick();
    ASSERT_EQ(f.ModalResult(), mrOk);
    ASSERT_EQ(f.DynVarTab->Count(), 1);
    bool same = true;
    EXPECT_EQ(leaves(*f.DynVarTab, TComplexData(5, 0), same), 12);
    EXPECT_TRUE(same);
    // Empty size boxes at "Ok" count as 1 too.
    TFTableTypeChoice g;
    g.SizeBoxes[1][1]->setCurrentText(QString());
    g.ButtonOkClick();
    ASSERT_EQ(g.ModalResult(), mrOk);
    EXPECT_EQ(g.DynVarTab->Count(), 4);
    EXPECT_EQ(g.DynVarTab->GetChild(0)->Count(), 1);
}

// ---------------------------------------------------------------- the viewer

TEST_F(TableEditorTest, LabelsPathsAndCaption)
{
    auto f = open(matrix({{1, 2.5}, {3, 4}}), QStringLiteral("M"));
    EXPECT_EQ(labels(*f), (QStringList{"M", "M[0]", "M[0,0]=1", "M[0,1]=2.5", "M[1]", "M[1,0]=3", "M[1,1]=4"}));
    EXPECT_EQ(f->Label1->text(), QStringLiteral("Tableau M (2 dimensions)"));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Visualisation/modification d'un tableau"));

    auto g = open(vector({7, 1, 0, 1}), QStringLiteral("?"));
    EXPECT_EQ(labels(*g), (QStringList{"?", "[0]=7", "[1]=1", "[2]=0", "[3]=1"}));
    EXPECT_EQ(g->Label1->text(), QStringLiteral("Tableau ? (1 dimension)"));

    TFVisuTable none;
    none.SetDynVarTabName(QStringLiteral("T"));
    EXPECT_EQ(none.Label1->text(), QStringLiteral("Tableau \"T\" (0 dimension)"));

    const struct {
        const char *label;
        std::vector<int> path;
    } cases[] = {{"M[0,1]=2.5", {0, 1}}, {"[3]=1", {3}},          {"M", {}},
                 {"M[12,0,7]", {12, 0, 7}}, {"Q[4]=-1E+20", {4}}, {"[0]=2+3i", {0}}};
    for (const auto &c : cases)
        EXPECT_EQ(TFVisuTable::ParseIndexPath(QString::fromUtf8(c.label)), c.path) << c.label;
}

// A long value's label is shown whole: the tree's column is as wide as it, and a horizontal
// scroll bar reaches its end when the tree is narrower (the label was once cut to
// "[5,1]=11.1234567890…" with no scroll bar).
TEST_F(TableEditorTest, ALongLabelIsWholeAndReachedByTheScrollBar)
{
    TDynVarArray t = sized(6, 2);
    t.GetChild(5)->GetChild(1)->Value = TComplexData(11.1234567890123, 9.87654321098765);
    auto f = open(t, QStringLiteral("M"));
    f->TreeView1->expandAll();
    QCoreApplication::processEvents();
    QTreeWidgetItem *n = nullptr;
    for (QTreeWidgetItemIterator it(f->TreeView1); *it; ++it)
        if ((*it)->text(0).startsWith(QStringLiteral("M[5,1]=11.1234567890123")))
            n = *it;
    ASSERT_NE(n, nullptr);
    const int text = f->TreeView1->fontMetrics().horizontalAdvance(n->text(0));
    EXPECT_GE(f->TreeView1->visualItemRect(n).width(), f->TreeView1->iconSize().width() + text);
    // Narrower than the label: the scroll bar goes as far as the label's end.
    f->TreeView1->setFixedWidth(120);
    QCoreApplication::processEvents();
    QScrollBar *bar = f->TreeView1->horizontalScrollBar();
    EXPECT_GE(bar->maximum() + f->TreeView1->viewport()->width(), f->TreeView1->visualItemRect(n).right());
    EXPECT_GT(bar->maximum(), 0);
}

TEST_F(TableEditorTest, ValuesTypedInTheEditGoToEverySelectedLeaf)
{
    auto f = open(matrix({{1, 2.5}, {3, 4}}), QStringLiteral("M"));
    // The root selected: nothing to edit.
    EXPECT_FALSE(f->Edit1->isEnabled());
    click(*f, node(*f, QStringLiteral("M[0,1]=2.5")));
    ASSERT_TRUE(f->Edit1->isEnabled());
    EXPECT_EQ(f->Edit1->text(), QStringLiteral("2.5"));
    typeValue(*f, QStringLiteral("7e2"));
    EXPECT_EQ(f->EditedTable->GetChild(0)->GetChild(1)->Value, TComplexData(700, 0));
    EXPECT_TRUE(labels(*f).contains(QStringLiteral("M[0,1]=700")));
    // A lone sign is no number: the previous value comes back.
    typeValue(*f, QStringLiteral("-"));
    EXPECT_EQ(f->Edit1->text(), QStringLiteral("700"));
    EXPECT_EQ(f->EditedTable->GetChild(0)->GetChild(1)->Value, TComplexData(700, 0));

    // Three leaves (across rows) take one value; the fourth keeps its own.
    click(*f, node(*f, QStringLiteral("M[0,0]=1")));
    click(*f, node(*f, QStringLiteral("M[1,0]=3")), Qt::ControlModifier);
    click(*f, node(*f, QStringLiteral("M[1,1]=4")), Qt::ControlModifier);
    ASSERT_EQ(f->TreeView1->selectedItems().size(), 3);
    EXPECT_TRUE(f->Edit1->isEnabled());
    EXPECT_TRUE(f->Edit1->text().isEmpty());
    typeValue(*f, QStringLiteral("2-i"));
    const TDynVarArray &t = *f->EditedTable;
    EXPECT_EQ(t.GetChild(0)->GetChild(0)->Value, TComplexData(2, -1));
    EXPECT_EQ(t.GetChild(1)->GetChild(0)->Value, TComplexData(2, -1));
    EXPECT_EQ(t.GetChild(1)->GetChild(1)->Value, TComplexData(2, -1));
    EXPECT_EQ(t.GetChild(0)->GetChild(1)->Value, TComplexData(700, 0));
    // Leaving the edit empty with several leaves selected changes nothing.
    f->Edit1->clear();
    f->Edit1Exit();
    EXPECT_EQ(t.GetChild(0)->GetChild(0)->Value, TComplexData(2, -1));
}

TEST_F(TableEditorTest, RightClicksAndClicksBesideTheNodes)
{
    auto f = open(matrix({{1, 2}, {3, 4}}), QStringLiteral("M"));
    // A right click selects the node alone and offers the pop-up with its items set.
    click(*f, node(*f, QStringLiteral("M[0,0]=1")));
    click(*f, node(*f, QStringLiteral("M[1,0]=3")), Qt::ControlModifier);
    const QPoint at = centre(*f, node(*f, QStringLiteral("M[0,1]=2")));
    mouse(*f, QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
    mouse(*f, QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton);
    ASSERT_EQ(f->TreeView1->selectedItems().size(), 1);
    EXPECT_EQ(f->TreeView1->selectedItems()[0]->text(0), QStringLiteral("M[0,1]=2"));
    EXPECT_TRUE(f->TBSubmenuItemPopup->isVisible());
    EXPECT_TRUE(f->TBItemModifier->isEnabled());
    EXPECT_TRUE(f->TBItemNouveau->isEnabled());
    EXPECT_FALSE(f->TBItemViderTableau->isEnabled());
    EXPECT_EQ(f->Edit1->text(), QStringLiteral("2"));
    f->TBSubmenuItemPopup->close();
    // A row selected: no value to edit, and "modifier" is off.
    click(*f, node(*f, QStringLiteral("M[1]")));
    EXPECT_FALSE(f->Edit1->isEnabled());
    EXPECT_FALSE(f->TBItemModifier->isEnabled());
    EXPECT_TRUE(f->TBItemNouveauSub->isEnabled());
    // Two selected, then a click below the last node: the last one clicked stays alone.
    click(*f, node(*f, QStringLiteral("M[1,1]=4")), Qt::ControlModifier);
    ASSERT_EQ(f->TreeView1->selectedItems().size(), 2);
    const QPoint below(5, f->TreeView1->viewport()->height() - 3);
    ASSERT_EQ(f->TreeView1->itemAt(below), nullptr);
    mouse(*f, QEvent::MouseButtonPress, below, Qt::LeftButton, Qt::LeftButton);
    mouse(*f, QEvent::MouseButtonRelease, below, Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(f->TreeView1->selectedItems().size(), 1);
    EXPECT_EQ(f->TreeView1->selectedItems()[0]->text(0), QStringLiteral("M[1,1]=4"));
}

TEST_F(TableEditorTest, DeletingMovesTheFollowingElementsUp)
{
    // The first two of three: the third becomes [0].
    auto f = open(vector({10, 20, 30}), QStringLiteral("V"));
    click(*f, node(*f, QStringLiteral("V[0]=10")));
    click(*f, node(*f, QStringLiteral("V[1]=20")), Qt::ControlModifier);
    f->TBItemSuppr->trigger();
    EXPECT_EQ(labels(*f), (QStringList{"V", "V[0]=30"}));
    ASSERT_EQ(f->EditedTable->Count(), 1);
    EXPECT_EQ(f->EditedTable->GetChild(0)->Value, TComplexData(30, 0));

    // The last but one of a row; a row with a selected leaf is removed once.
    auto g = open(matrix({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}), QStringLiteral("M"));
    click(*g, node(*g, QStringLiteral("M[0,1]=2")));
    click(*g, node(*g, QStringLiteral("M[1]")), Qt::ControlModifier);
    click(*g, node(*g, QStringLiteral("M[1,2]=6")), Qt::ControlModifier);
    g->TBItemSuppr2->trigger();
    EXPECT_EQ(labels(*g), (QStringList{"M", "M[0]", "M[0,0]=1", "M[0,1]=3", "M[1]", "M[1,0]=7", "M[1,1]=8",
                                       "M[1,2]=9"}));
    EXPECT_TRUE(g->EditedTable->Equals(&static_cast<const TDynVarArray &>(matrix({{1, 3}, {7, 8, 9}}))));
}

TEST_F(TableEditorTest, EverythingButTheRootDeletedEmptiesTheTable)
{
    auto f = open(vector({1, 2, 3}), QStringLiteral("V"));
    f->TBItemAllSelect->trigger();
    EXPECT_EQ(f->TreeView1->selectedItems().size(), 3);
    EXPECT_FALSE(f->RootNode->isSelected());
    f->TBItemSuppr->trigger();
    EXPECT_EQ(f->EditedTable->Count(), 0);
    EXPECT_EQ(labels(*f), QStringList{"V"});
    f->ButtonOkClick();
    EXPECT_EQ(f->ModalResult(), mrOk);
    ASSERT_EQ(f->EditedTable->Count(), 1);
    EXPECT_EQ(f->EditedTable->GetChild(0)->Value, ComplexZero);

    // The root and all leaves but one: only the selected leaves go, the last element stays.
    auto g = open(vector({1, 2, 3}), QStringLiteral("V"));
    click(*g, node(*g, QStringLiteral("V")));
    click(*g, node(*g, QStringLiteral("V[0]=1")), Qt::ControlModifier);
    click(*g, node(*g, QStringLiteral("V[2]=3")), Qt::ControlModifier);
    ASSERT_EQ(g->TreeView1->selectedItems().size(), 3);
    g->TBItemSuppr->trigger();
    EXPECT_EQ(labels(*g), (QStringList{"V", "V[0]=2"}));
}

TEST_F(TableEditorTest, DraggingOneElementOntoAnotherSwapsThem)
{
    auto f = open(matrix({{1, 2}, {3, 4}}), QStringLiteral("M"));
    // A leaf of row 0 onto row 1: the leaf takes the row, the row becomes the leaf.
    drag(*f, node(*f, QStringLiteral("M[0,0]=1")), node(*f, QStringLiteral("M[1]")));
    TDynVarArray expected = matrix({{0, 2}});
    *expected.GetChild(0)->GetChild(0) = vector({3, 4});
    expected.AppendChild(TDynVarArray(TComplexData(1, 0)));
    EXPECT_TRUE(f->EditedTable->Equals(&expected));
    EXPECT_EQ(labels(*f), (QStringList{"M", "M[0]", "M[0,0]", "M[0,0,0]=3", "M[0,0,1]=4", "M[0,1]=2", "M[1]=1"}));
    EXPECT_TRUE(node(*f, QStringLiteral("M[1]=1"))->isSelected());

    // Refused: a row onto its own leaf, anything onto the root.
    auto g = open(matrix({{1, 2}, {3, 4}}), QStringLiteral("M"));
    const TDynVarArray before = *g->EditedTable;
    drag(*g, node(*g, QStringLiteral("M[0]")), node(*g, QStringLiteral("M[0,1]=2")));
    drag(*g, node(*g, QStringLiteral("M[1,0]=3")), node(*g, QStringLiteral("M")));
    drag(*g, node(*g, QStringLiteral("M[1,1]=4")), node(*g, QStringLiteral("M[1]")));
    EXPECT_TRUE(g->EditedTable->Equals(&before));
    EXPECT_EQ(labels(*g), (QStringList{"M", "M[0]", "M[0,0]=1", "M[0,1]=2", "M[1]", "M[1,0]=3", "M[1,1]=4"}));
}

// Whether a colour appears in a rectangle of a picture.
bool hasColour(const QImage &img, QRect r, QColor c)
{
    r = r.intersected(img.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (img.pixelColor(x, y).rgb() == c.rgb() && img.pixelColor(x, y).alpha() == 255)
                return true;
    return false;
}

TEST_F(TableEditorTest, NodeAndShapePicturesAreDrawn)
{
    // Four node pictures of 16 x 16, none blank, no two alike.
    const auto &pics = TBImageListVisuTable();
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(pics[i].size(), QSize(16, 16)) << i;
        QSet<QRgb> colours;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                if (qAlpha(pics[i].pixel(x, y)) == 255)
                    colours.insert(pics[i].pixel(x, y));
        EXPECT_GE(colours.size(), 3) << i;
        for (int j = 0; j < i; ++j)
            EXPECT_NE(pics[i], pics[j]) << i << " " << j;
    }

    // In the tree, read from the screen: the root (selected) and the rows show the inner
    // picture, the leaves the leaf picture; a clicked leaf turns to the selected leaf picture.
    const QColor innerHeading(160, 176, 208), innerHeadingSelected(64, 112, 224), leafValue(0, 96, 0),
        leafValueSelected(192, 0, 0);
    auto f = open(matrix({{1, 2}, {3, 4}}), QStringLiteral("M"));
    const auto row = [&](const QString &label) {
        QRect r = f->TreeView1->visualItemRect(node(*f, label));
        r.setLeft(0);
        return r;
    };
    QImage shot = f->TreeView1->viewport()->grab().toImage();
    EXPECT_TRUE(hasColour(shot, row("M"), innerHeadingSelected));
    EXPECT_TRUE(hasColour(shot, row("M[0]"), innerHeading));
    EXPECT_FALSE(hasColour(shot, row("M[0]"), leafValue));
    EXPECT_TRUE(hasColour(shot, row("M[1,0]=3"), leafValue));
    EXPECT_FALSE(hasColour(shot, row("M[1,0]=3"), innerHeading));
    click(*f, node(*f, QStringLiteral("M[1,0]=3")));
    shot = f->TreeView1->viewport()->grab().toImage();
    EXPECT_TRUE(hasColour(shot, row("M[1,0]=3"), leafValueSelected));
    EXPECT_TRUE(hasColour(shot, row("M"), innerHeading));
    EXPECT_TRUE(hasColour(shot, row("M[1,1]=4"), leafValue));

    // Each page of the new-table dialog shows its own shape: a row of cells for the vector, a
    // grid for the matrix, a cube and a cube of cubes.
    TFTableTypeChoice choice;
    const QColor white(255, 255, 255), cell(176, 208, 255);
    std::vector<QImage> shapes;
    for (int page = 0; page < 4; ++page) {
        QLabel *label = choice.ShapeImages[std::size_t(page)];
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->parentWidget(), choice.TabSheets[std::size_t(page)]);
        const QImage img = label->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(img.size(), QSize(88, 72));
        EXPECT_TRUE(hasColour(img, img.rect(), cell)) << page;
        for (const QImage &other : shapes)
            EXPECT_NE(img, other) << page;
        shapes.push_back(img);
    }
    // Vector: cells across one band only; matrix: cells in four rows.
    EXPECT_EQ(shapes[0].pixelColor(14, 36), cell);
    EXPECT_EQ(shapes[0].pixelColor(74, 36), cell);
    EXPECT_EQ(shapes[0].pixelColor(44, 18), white);
    for (int j = 0; j < 4; ++j)
        EXPECT_EQ(shapes[1].pixelColor(26 + 36, 18 + 12 * j), cell) << j;
    // Cube and hyper cube: a front face and shaded sides.
    for (int page : {2, 3})
        EXPECT_TRUE(hasColour(shapes[std::size_t(page)], shapes[std::size_t(page)].rect(), QColor(128, 168, 232)));
}

TEST_F(TableEditorTest, LargeTablesOpenWithOnlyTheRootExpanded)
{
    // 40 x 30 = 1200 leaves: the rows stay closed until "Tout développer".
    auto f = open(sized(40, 30), QStringLiteral("M"));
    EXPECT_TRUE(f->RootNode->isExpanded());
    EXPECT_FALSE(f->RootNode->child(0)->isExpanded());
    EXPECT_TRUE(f->NotAllExpanded);
    EXPECT_EQ(f->NodeCount, 1 + 40 + 1200);
    EXPECT_TRUE(f->TBItemExpand->isEnabled());
    f->TBItemExpand->trigger();
    EXPECT_TRUE(f->RootNode->child(39)->isExpanded());
    EXPECT_FALSE(f->TBItemExpand->isEnabled());
    EXPECT_EQ(f->Label1->text(), QStringLiteral("Tableau M (2 dimensions)"));

    // 30 x 30 = 900 leaves: everything open at once.
    auto g = open(sized(30, 30), QStringLiteral("M"));
    EXPECT_TRUE(g->RootNode->child(29)->isExpanded());
    EXPECT_FALSE(g->TBItemExpand->isEnabled());
}

TEST_F(TableEditorTest, NewElementsAndSubElements)
{
    auto f = open(vector({10, 20}), QStringLiteral("V"));
    // "nouvel élément" after a leaf's last sibling, with the leaf's value; the editor opens.
    click(*f, node(*f, QStringLiteral("V[0]=10")));
    f->TBItemNouveau->trigger();
    ASSERT_EQ(f->EditedTable->Count(), 3);
    EXPECT_EQ(f->EditedTable->GetChild(2)->Value, TComplexData(10, 0));
    EXPECT_TRUE(f->Editing);
    // Escape: the label comes back.
    f->CloseInPlaceEdit();
    EXPECT_EQ(labels(*f), (QStringList{"V", "V[0]=10", "V[1]=20", "V[2]=10"}));

    // A sub-element of a leaf: the leaf becomes a row of one element holding its value.
    click(*f, node(*f, QStringLiteral("V[1]=20")));
    f->TBItemNouveauSub2->trigger();
    f->CloseInPlaceEdit();
    EXPECT_EQ(labels(*f), (QStringList{"V", "V[0]=10", "V[1]", "V[1,0]=20", "V[2]=10"}));
    ASSERT_EQ(f->EditedTable->GetChild(1)->Count(), 1);
    EXPECT_EQ(f->EditedTable->GetChild(1)->GetChild(0)->Value, TComplexData(20, 0));
}

TEST_F(TableEditorTest, EditingALeafInPlace)
{
    auto f = open(vector({10, 20}), QStringLiteral("V"));
    // The open in-place editor of the tree.
    const auto editor = [&f]() -> QLineEdit * {
        for (QLineEdit *e : f->TreeView1->viewport()->findChildren<QLineEdit *>())
            if (!e->isHidden())
                return e;
        return nullptr;
    };
    // (typed, label after, value after): a number is taken, anything else or Escape restores.
    const struct {
        const char *typed;
        Qt::Key end;
        const char *label;
        double value;
    } cases[] = {{"4,5", Qt::Key_Return, "V[1]=4.5", 4.5},
                 {"abc", Qt::Key_Return, "V[1]=4.5", 4.5},
                 {"7", Qt::Key_Escape, "V[1]=4.5", 4.5},
                 {"-2e-3", Qt::Key_Return, "V[1]=-0.002", -0.002}};
    for (const auto &c : cases) {
        click(*f, f->RootNode->child(1));
        f->TBItemModifier->trigger();
        ASSERT_TRUE(f->Editing) << c.typed;
        QLineEdit *e = editor();
        ASSERT_NE(e, nullptr) << c.typed;
        EXPECT_EQ(e->text(), VariantToDisplayText(f->EditedTable->GetChild(1)->Value, QStringLiteral("i")));
        e->setText(QString::fromUtf8(c.typed));
        QTest::keyClick(e, c.end);
        QCoreApplication::processEvents(); // the editor is closed from the event loop
        EXPECT_FALSE(f->Editing) << c.typed;
        EXPECT_EQ(f->RootNode->child(1)->text(0), QString::fromUtf8(c.label)) << c.typed;
        EXPECT_EQ(f->EditedTable->GetChild(1)->Value, TComplexData(c.value, 0)) << c.typed;
        EXPECT_EQ(f->RootNode->child(0)->text(0), QStringLiteral("V[0]=10"));
    }
}

// Values of 16 and 17 significant digits, which the labels and the edit show rounded to 15.
TEST_F(TableEditorTest, ValuesLeftAsShownKeepEveryDigit)
{
    const auto bits = [](double d) { return std::bit_cast<std::uint64_t>(d); };
    const double third = 1.0 / 3.0; // 0.33333333333333331 (17 digits)
    const double sum = 0.1 + 0.2;   // 0.30000000000000004
    ASSERT_EQ(bits(sum), 0x3FD3333333333334u);
    ASSERT_EQ(bits(third), 0x3FD5555555555555u);
    const auto same = [&](const TDynVarArray &t, int i, double re, double im) {
        const TComplexData v = t.GetChild(i)->Value;
        return bits(v.Real) == bits(re) && bits(v.Imaginary) == bits(im);
    };
    TDynVarArray table = vector({sum, third});
    table.AppendChild(TDynVarArray(TComplexData(third, sum)));
    // Each way of leaving a leaf as it was shown, in both number modes.
    for (bool realMode : {false, true}) {
        evalState().BNumberModeReal = realMode;
        auto f = open(table, QStringLiteral("wk2"));
        for (int i = 0; i < 3; ++i) {
            QTreeWidgetItem *leaf = f->RootNode->child(i);
            click(*f, leaf);
            // The edit focused and Enter pressed, then the focus leaving it.
            f->Edit1->setFocus();
            QTest::keyClick(f->Edit1, Qt::Key_Return);
            f->Edit1Exit();
            // The in-place editor confirmed without a change.
            click(*f, leaf);
            f->TBItemModifier->trigger();
            ASSERT_TRUE(f->Editing);
            f->TreeView1Edited(leaf, valueTextOf(leaf));
            EXPECT_FALSE(f->Editing);
        }
        EXPECT_TRUE(same(*f->EditedTable, 0, sum, 0)) << realMode;
        EXPECT_TRUE(same(*f->EditedTable, 1, third, 0)) << realMode;
        EXPECT_TRUE(same(*f->EditedTable, 2, third, sum)) << realMode;
        // A new element after a leaf is a copy of its exact value.
        click(*f, f->RootNode->child(2));
        f->TBItemNouveau->trigger();
        f->CloseInPlaceEdit();
        ASSERT_EQ(f->EditedTable->Count(), 4);
        EXPECT_TRUE(same(*f->EditedTable, 3, third, sum)) << realMode;
        // One value typed: that element takes exactly what was typed, the others keep theirs.
        click(*f, f->RootNode->child(1));
        typeValue(*f, QStringLiteral("0.30000000000000004"));
        EXPECT_TRUE(same(*f->EditedTable, 1, sum, 0)) << realMode;
        typeValue(*f, QStringLiteral("0.3"));
        EXPECT_TRUE(same(*f->EditedTable, 1, 0.3, 0)) << realMode;
        EXPECT_TRUE(same(*f->EditedTable, 0, sum, 0)) << realMode;
        // Ok returns the table with the untouched elements bit for bit.
        f->ButtonOkClick();
        EXPECT_TRUE(same(*f->EditedTable, 2, third, sum)) << realMode;
    }
    // Through the dialog: opened and confirmed with Ok at once.
    evalState().BNumberModeReal = false;
    setModalFormRunner([](TModalForm &form) {
        auto *viewer = dynamic_cast<TFVisuTable *>(&form);
        viewer->FormActivate();
        QTest::mouseClick(viewer->ButtonOk, Qt::LeftButton);
        return viewer->ModalResult();
    });
    TVisuTableDialog d(nullptr);
    d.SetDynVarTab(&table);
    d.DynVarTabName = QStringLiteral("wk2");
    ASSERT_TRUE(d.execute());
    EXPECT_TRUE(d.DynVarTab->Equals(&table));
    EXPECT_TRUE(same(*d.DynVarTab, 0, sum, 0));
    EXPECT_TRUE(same(*d.DynVarTab, 2, third, sum));
}

TEST_F(TableEditorTest, NewStandardTableAndTheDialogProtocol)
{
    // "Nouveau..." replaces the table by one made in the standard-type dialog.
    auto f = open(vector({1}), QStringLiteral("V"));
    setModalFormRunner([](TModalForm &form) {
        auto *choice = dynamic_cast<TFTableTypeChoice *>(&form);
        if (!choice)
            return int(mrCancel);
        choice->PageControl1->setCurrentIndex(0);
        choice->SizeBoxes[0][0]->setCurrentText(QStringLiteral("5"));
        choice->ValueEdits[0]->setText(QStringLiteral("3"));
        choice->ButtonOkClick();
        return choice->ModalResult();
    });
    ASSERT_TRUE(f->TBItemTableTypeChoice->isEnabled());
    f->TBItemTableTypeChoice->trigger();
    EXPECT_TRUE(f->EditedTable->Equals(&static_cast<const TDynVarArray &>(vector({3, 3, 3, 3, 3}))));
    EXPECT_EQ(labels(*f).size(), 6);

    // The component: OK gives the edited copy, Cancel leaves the table as it was.
    const TDynVarArray original = vector({1, 2});
    for (bool confirm : {true, false}) {
        setModalFormRunner([confirm](TModalForm &form) {
            auto *viewer = dynamic_cast<TFVisuTable *>(&form);
            viewer->FormActivate();
            viewer->EditedTable->GetChild(0)->SetValue(TComplexData(9, 0));
            if (confirm)
                viewer->ButtonOkClick();
            else
                viewer->SetModalResult(mrCancel);
            return viewer->ModalResult();
        });
        TVisuTableDialog d(nullptr);
        d.SetDynVarTab(&original);
        d.DynVarTabName = QStringLiteral("V");
        EXPECT_EQ(d.execute(), confirm);
        EXPECT_EQ(d.DynVarTab->GetChild(0)->Value, TComplexData(confirm ? 9 : 1, 0));
    }
    EXPECT_EQ(original.GetChild(0)->Value, TComplexData(1, 0));
}

} // namespace
