// The operator list window: its lazily built categories, the maintenance operations that follow
// the stored operators, its description line, and the widths of the windows it docks in.
#include "../language/entryvaluefixture.h"
#include "../platform/qtapp.h"

#include <QBuffer>
#include <QFile>
#include <QMainWindow>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTreeWidget>

#include "catalogue/operatorlist.h"
#include "documents/operatorfile.h"
#include "language/optable/operatorrename.h"
#include "language/optable/operatorstore.h"

using namespace jorvane;

namespace {

class OperatorListTest : public CalculatorLineTest {
protected:
    void SetUp() override
    {
        testApplication();
        CalculatorLineTest::SetUp();
        operatorListHosts() = TOperatorListHosts();
    }
    void TearDown() override
    {
        delete form;
        form = nullptr;
        operatorListHosts() = TOperatorListHosts();
        CalculatorLineTest::TearDown();
    }
    void make()
    {
        form = new TFormListeOperateurs();
        tree = form->TreeViewListeOperateurs;
    }
    QTreeWidgetItem *root(int c) const { return form->CategoryNodes[std::size_t(c)]; }
    QStringList texts(int c) const
    {
        QStringList s;
        for (int k = 0; k < root(c)->childCount(); ++k)
            s << root(c)->child(k)->text(0);
        return s;
    }
    // The texts of a category after the user expanded it.
    QStringList expanded(int c)
    {
        root(c)->setExpanded(true);
        return texts(c);
    }
    // Edit1 once the node is selected.
    QString describe(QTreeWidgetItem *node)
    {
        tree->setCurrentItem(node);
        return form->Edit1->toPlainText();
    }
    static QStringList tail(const QStringList &l, qsizetype from) { return l.mid(from); }
    // Declared after a test's own host windows: the list goes before they do.
    struct DropList {
        TFormListeOperateurs *&form;
        ~DropList()
        {
            delete form;
            form = nullptr;
        }
    };

    TestApp app;
    TFormListeOperateurs *form = nullptr;
    QTreeWidget *tree = nullptr;
};

} // namespace

TEST_F(OperatorListTest, CategoriesAreBuiltWhenFirstExpanded)
{
    store("p(x)=x^2");
    store("fq(x)=2*x");
    make();
    ASSERT_EQ(tree->topLevelItemCount(), 10);
    EXPECT_EQ(root(0)->text(0), QStringLiteral("variables formelles"));
    EXPECT_EQ(texts(0), (QStringList{QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z"),
                                     QStringLiteral("n"), QStringLiteral("t"), QStringLiteral("u"),
                                     QStringLiteral("v")}));
    // One placeholder each until the user opens the category.
    EXPECT_EQ(texts(1), QStringList(QStringLiteral("=")));
    EXPECT_EQ(texts(7), QStringList(QStringLiteral("p()")));
    EXPECT_EQ(root(8)->childCount(), 0);
    EXPECT_EQ(describe(root(1)), QStringLiteral("opérateurs standard (55)"));
    EXPECT_EQ(describe(root(8)), QStringLiteral("constantes mémorisées (aucune)"));

    const QStringList standard = expanded(1);
    ASSERT_EQ(standard.size(), 55);
    EXPECT_EQ(standard[0], QStringLiteral("="));
    EXPECT_EQ(standard[4], QStringLiteral("+"));
    EXPECT_EQ(standard[52], QStringLiteral("nan(;;)"));
    EXPECT_EQ(tail(standard, 53), (QStringList{QStringLiteral("p()"), QStringLiteral("fq()")}));
    EXPECT_TRUE(form->CategoryFilled[1]);
    EXPECT_EQ(tree->currentItem(), root(1));
    EXPECT_EQ(form->Edit1->toPlainText(), QStringLiteral("opérateurs standard (55)"));
    const QStringList constants = expanded(6);
    ASSERT_EQ(constants.size(), 23);
    EXPECT_EQ(constants[0], QStringLiteral("pi"));
    // A stored entry describes its definition.
    EXPECT_EQ(describe(root(1)->child(53)), QStringLiteral("p(x) = x^2"));
    EXPECT_EQ(describe(root(1)->child(4)), QStringLiteral("+"));
    EXPECT_EQ(describe(nullptr), QStringLiteral("Liste des opérateurs"));
}

TEST_F(OperatorListTest, AnUnfilledCategoryOnlyCountsANewFunction)
{
    make();
    // No stored function yet: the entry comes at once.
    store("p(x)=x^2");
    EXPECT_EQ(texts(7), QStringList(QStringLiteral("p()")));
    EXPECT_FALSE(form->CategoryFilled[7]);
    // Its placeholder only: the count grows, the tree waits.
    store("fq(x)=2*x");
    EXPECT_EQ(texts(7), QStringList(QStringLiteral("p()")));
    EXPECT_EQ(texts(1), QStringList(QStringLiteral("=")));
    EXPECT_EQ(describe(root(7)), QStringLiteral("fonctions mémorisées (2)"));
    EXPECT_EQ(describe(root(1)), QStringLiteral("opérateurs standard (55)"));
    EXPECT_EQ(expanded(7), (QStringList{QStringLiteral("p()"), QStringLiteral("fq()")}));
    // Filled now: the next one is added in place.
    store("gq(x)=x+1");
    EXPECT_EQ(texts(7), (QStringList{QStringLiteral("p()"), QStringLiteral("fq()"), QStringLiteral("gq()")}));
    EXPECT_EQ(describe(root(7)), QStringLiteral("fonctions mémorisées (3)"));
}

TEST_F(OperatorListTest, ARedefinitionMovesTheEntriesOfAnOperatorWhoseClassChanged)
{
    store("q=3");
    store("sa=5");
    make();
    for (int c : {1, 6, 7, 8})
        expanded(c);
    EXPECT_EQ(tail(texts(6), 23), (QStringList{QStringLiteral("q"), QStringLiteral("sa")}));
    EXPECT_EQ(texts(8), (QStringList{QStringLiteral("q"), QStringLiteral("sa")}));
    store("q(x)=x+1");
    EXPECT_EQ(tail(texts(6), 23), QStringList(QStringLiteral("sa")));
    EXPECT_EQ(texts(8), QStringList(QStringLiteral("sa")));
    EXPECT_EQ(tail(texts(1), 53), QStringList(QStringLiteral("q()")));
    EXPECT_EQ(texts(7), QStringList(QStringLiteral("q()")));
    EXPECT_EQ(describe(root(1)->child(53)), QStringLiteral("q(x) = x+1"));
    // The same class again: the entry keeps its place and takes the new template.
    store("q(x;y)=x+y");
    EXPECT_EQ(texts(7), QStringList(QStringLiteral("q(;)")));
    EXPECT_EQ(tail(texts(1), 53), QStringList(QStringLiteral("q(;)")));
}

TEST_F(OperatorListTest, AMovedOperatorKeepsTheCountsOfCategoriesNotYetOpened)
{
    store("q=3");
    store("sa=5");
    make();
    // Nothing opened: "constantes mémorisées" holds q as its placeholder.
    store("q(x)=x+1");
    EXPECT_EQ(describe(root(8)), QStringLiteral("constantes mémorisées (1)"));
    EXPECT_EQ(texts(8), QStringList(QStringLiteral("sa")));
    EXPECT_EQ(describe(root(6)), QStringLiteral("constantes (24)"));
    EXPECT_EQ(expanded(6).size(), 24);
    EXPECT_EQ(describe(root(7)), QStringLiteral("fonctions mémorisées (1)"));
}

TEST_F(OperatorListTest, RenamingAndErasingFollowTheStore)
{
    store("p(x)=x^2");
    store("w=table[1;2]");
    make();
    expanded(1);
    expanded(9);
    bool success = false, changed = false;
    RenameUserOperateur(QStringLiteral("p"), QStringLiteral("pr"), success, changed,
                        TRenameCaller::RenameDialog);
    ASSERT_TRUE(success);
    EXPECT_EQ(tail(texts(1), 53), QStringList(QStringLiteral("pr()")));
    EXPECT_EQ(texts(7), QStringList(QStringLiteral("pr()")));
    // A one-letter name keeps the brackets of the function's template.
    RenameUserOperateur(QStringLiteral("pr"), QStringLiteral("m"), success, changed,
                        TRenameCaller::RenameDialog);
    ASSERT_TRUE(success);
    EXPECT_EQ(texts(7), QStringList(QStringLiteral("m()")));
    // Names the tree does not know change nothing.
    form->RenameItem(QStringLiteral("sa"), QStringLiteral("mm"));
    form->RemoveItem(QStringLiteral("sa"));
    EXPECT_EQ(texts(9), QStringList(QStringLiteral("w")));

    ASSERT_TRUE(ViderToutesLesFonctions(true));
    EXPECT_EQ(texts(1).size(), 53);
    EXPECT_EQ(root(7)->childCount(), 0);
    EXPECT_EQ(root(9)->childCount(), 0);
    EXPECT_FALSE(form->CategoryFilled[9]);
    EXPECT_EQ(describe(root(9)), QStringLiteral("tableaux mémorisés (aucune)"));
    // Stored again after the category emptied: it comes at once.
    store("w=table[3;4]");
    EXPECT_EQ(texts(9), QStringList(QStringLiteral("w")));
}

TEST_F(OperatorListTest, AnOperatorFileLoadedInsertsAndUpdatesEntries)
{
    store("p(x)=x^2");
    store("sa=5");
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("a.jop"));
    ASSERT_TRUE(SaveOperatorsFile(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_TRUE(ViderToutesLesFonctions(true));
    store("sa(x)=x-1");
    make();
    expanded(7);
    expanded(8);
    QBuffer in;
    in.setData(bytes);
    in.open(QIODevice::ReadOnly);
    ASSERT_TRUE(LoadOperatorsFile(in, QStringLiteral("a.jop"), false));
    // sa is a constant again, p is new.
    EXPECT_EQ(texts(7), QStringList(QStringLiteral("p()")));
    EXPECT_EQ(texts(8), QStringList(QStringLiteral("sa")));
}

TEST_F(OperatorListTest, AHostGrowsByTheListAndGetsItsWidthBack)
{
    QMainWindow calculator, graph;
    calculator.setCentralWidget(new QWidget);
    graph.setCentralWidget(new QWidget);
    calculator.resize(500, 400);
    const int cap = QGuiApplication::primaryScreen()->geometry().width() + 12;
    graph.resize(cap - 20, 400);
    calculator.show();
    graph.show();
    DropList drop{form};
    std::vector<std::pair<int, bool>> suppress;
    int modified = 0;
    TOperatorListHosts &h = operatorListHosts();
    h.Window = [&](int w) -> QMainWindow * {
        return w == pwCalculator ? &calculator : w == pwGraph2D ? &graph : nullptr;
    };
    h.SetSuppressResizeRedraw = [&](int w, bool on) { suppress.emplace_back(w, on); };
    h.MarkDocumentModified = [&](int) { ++modified; };
    make();
    TTBToolWindow *dock = form->TBToolWindowListeOperateurs;
    EXPECT_EQ(form->HostWidths[pwCalculator], 500);
    EXPECT_EQ(form->HostWidths[pwGraph2D], cap - 20);
    EXPECT_TRUE(dock->isFloating());
    const int listWidth = form->ToolWidth;
    ASSERT_EQ(listWidth, form->CreationWidth);

    // As the calculator's toggle does it the first time.
    form->DockInto(pwCalculator);
    form->SetToolWindowVisible(true);
    form->OpenedOnce = true;
    EXPECT_EQ(form->CurrentHost(), int(pwCalculator));
    EXPECT_FALSE(dock->isFloating());
    EXPECT_EQ(calculator.dockWidgetArea(dock), Qt::RightDockWidgetArea);
    EXPECT_EQ(calculator.width(), 500 + listWidth + 3);
    EXPECT_EQ(form->HostWidths[pwCalculator], 500); // its own width is kept

    // Into a graph window as wide as the screen: the window stops at the cap and the document
    // is marked modified; the list keeps its creation width.
    suppress.clear();
    form->DockInto(pwGraph2D);
    EXPECT_EQ(calculator.width(), 500);
    EXPECT_EQ(graph.width(), cap);
    EXPECT_EQ(modified, 1);
    EXPECT_EQ(form->ToolWidth, listWidth);
    EXPECT_EQ(graph.dockWidgetArea(dock), Qt::RightDockWidgetArea);
    ASSERT_FALSE(suppress.empty());
    EXPECT_EQ(suppress.front(), std::make_pair(int(pwGraph2D), true));
    EXPECT_EQ(suppress.back(), std::make_pair(int(pwGraph2D), false));

    // Hidden there: the graph window gets its width back; floating: nobody grows.
    form->SetToolWindowVisible(false);
    EXPECT_EQ(graph.width(), cap - 20);
    form->MakeFloating();
    EXPECT_TRUE(dock->isFloating());
    EXPECT_EQ(form->CurrentHost(), -1);
    EXPECT_EQ(graph.width(), cap - 20);
    // A host resized while the list is elsewhere keeps its new width as its own.
    calculator.resize(520, 400);
    QCoreApplication::processEvents();
    EXPECT_EQ(form->HostWidths[pwCalculator], 520);
}

TEST_F(OperatorListTest, AWidenedListIsNarrowedToTheRoomLeftButNotBelowItsMinimum)
{
    QMainWindow graph;
    graph.setCentralWidget(new QWidget);
    const int cap = QGuiApplication::primaryScreen()->geometry().width() + 12;
    graph.resize(cap - 100, 400);
    graph.show();
    DropList drop{form};
    operatorListHosts().Window = [&](int w) -> QMainWindow * { return w == pwGraph2D ? &graph : nullptr; };
    make();
    TTBToolWindow *dock = form->TBToolWindowListeOperateurs;
    form->setToolWidth(form->CreationWidth + 150);
    EXPECT_EQ(dock->width(), form->CreationWidth + 150);
    const int wide = form->ToolWidth;
    ASSERT_EQ(wide, form->CreationWidth + 150);
    form->DockInto(pwGraph2D);
    EXPECT_EQ(graph.width(), cap);
    // wide + (cap - 100) + 3 was too wide by wide - 97: the list keeps 97 pixels, or its minimum.
    EXPECT_EQ(form->ToolWidth, std::max(97, TFormListeOperateurs::MinimumClientWidth));
    EXPECT_GT(wide - 97, 0);
}
