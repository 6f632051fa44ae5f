// The value tables of the 3D window: the blocks of its surfaces' node grids, the export dialog's
// columns and preview, the viewer's pages and copies, the per-function table files, the stored
// tables edited from the window and the next illustration; the driver's text export under
// xvfb-run.
#include "driver3dfixture.h"
#include "gl3dfixture.h"
#include "graph3dfixture.h"
#include "sampledtablecases.h"
#include "window3dfixture.h"
#include "../documents/tabletextcheck.h"

#include "common/text/numberformat.h"
#include "controls/widgets/modalform.h"
#include "controls/pictures/screenanimations.h"
#include "controls/popups/toolbaritem.h"
#include "documents/tableexport.h"
#include "documents/tablefiles.h"
#include "graphwidgets/tables/tabledialogs.h"
#include "graph3d/window/tfgraphiques3d.h"
#include "graph3d/tables/valuetables3d.h"
#include "language/compiled/cfcomposite.h"
#include "language/optable/oplookup.h"
#include "language/optable/operatorexamples.h"
#include "language/optable/operatorstore.h"
#include "language/optable/operatortable.h"
#include "operators/tablehost.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QAbstractItemDelegate>
#include <QHeaderView>
#include <QStyleOptionViewItem>
#include <QTreeWidget>

namespace jorvane {
namespace {

// An explicit grid with rows of the given lengths; node (j, k) has z = 100·j + k.
TFuncData3DArrayArray explicitGrid(std::initializer_list<int> rows)
{
    TFuncData3DArrayArray g;
    int j = 0;
    for (int n : rows) {
        TFuncData3DArray row;
        for (int k = 0; k < n; ++k) {
            TFuncData3D p;
            p.Z = float(100 * j + k);
            row.push_back(p);
        }
        g.push_back(row);
        ++j;
    }
    return g;
}

// An explicit surface over x = j (0 .. rows − 1) and y = k (0 .. 9).
TTabSurface3D explicitSurface(const TFuncData3DArrayArray &grid, int rows)
{
    TTabSurface3D s;
    s.Text = QStringLiteral("x*y");
    s.Explicit = &grid;
    s.Min[0] = 0, s.Max[0] = rows - 1, s.Steps[0] = rows - 1;
    s.Min[1] = 0, s.Max[1] = 9, s.Steps[1] = 9;
    return s;
}

// The fields of a data line as numbers.
std::vector<double> numbers(QStringView line)
{
    std::vector<double> out;
    for (QStringView field : line.split(u' ', Qt::SkipEmptyParts)) {
        double v = 0;
        EXPECT_TRUE(ParseReal(field.toString(), v, QLatin1Char('.'))) << field.toString().toStdString();
        out.push_back(v);
    }
    return out;
}

QStringList blockLines(const TTabSave3DOptions &o, const TTabSurface3D &s, int maxLines = -1)
{
    QString text;
    AppendTabSaveBlock3D(text, o, s, maxLines, u"\r\n");
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n\r\n"))) << "a block ends with the empty line";
    QStringList lines = text.split(QStringLiteral("\r\n"));
    lines.removeLast(); // after the last line end
    return lines;
}

TEST(ValueTables3DBlocks, RowsAreSeparatedByOneBlankUnlessTheyHoldOneNode)
{
    const TTabSave3DOptions o; // own layout, scientific, x, y, z
    const TFuncData3DArrayArray three = explicitGrid({10, 10, 10});
    const QStringList lines = blockLines(o, explicitSurface(three, 3));
    ASSERT_EQ(lines.size(), 30 + 2 + 1);
    EXPECT_EQ(lines[10], QStringLiteral(" "));
    EXPECT_EQ(lines[21], QStringLiteral(" "));
    EXPECT_EQ(lines.last(), QString());
    EXPECT_EQ(lines[0], QStringLiteral("0.00000000000000E+000 0.00000000000000E+000 0.00000000000000E+000 "));
    int data = 0;
    for (int at = 0; at < 32; ++at) {
        if (at == 10 || at == 21)
            continue;
        const int j = data / 10, k = data % 10;
        EXPECT_EQ(numbers(lines[at]), (std::vector<double>{double(j), double(k), 100.0 * j + k})) << at;
        ++data;
    }
    EXPECT_EQ(data, 30);

    // A row of one node is not set apart.
    const TFuncData3DArrayArray mixed = explicitGrid({3, 1, 3});
    const QStringList m = blockLines(o, explicitSurface(mixed, 3));
    ASSERT_EQ(m.size(), 3 + 1 + 1 + 3 + 1);
    EXPECT_EQ(numbers(m[3]), (std::vector<double>{1, 0, 100}));
    EXPECT_EQ(m[4], QStringLiteral(" "));
    EXPECT_EQ(numbers(m[5]), (std::vector<double>{2, 0, 200}));

    // The preview stops at the fourth data line; a row's blank line met before it stays.
    const TFuncData3DArrayArray short3 = explicitGrid({3, 3});
    EXPECT_EQ(blockLines(o, explicitSurface(short3, 2), 3).mid(3),
              (QStringList{QStringLiteral(" "), QStringLiteral("..."), QString()}));
    EXPECT_EQ(blockLines(o, explicitSurface(three, 3), 3).mid(3), (QStringList{QStringLiteral("..."), QString()}));
}

TEST(ValueTables3DBlocks, AxesThatDoNotVaryAreWrittenButNotDescribed)
{
    TTabSave3DOptions general;
    general.BTabSaveJFormat = false;
    general.BTabSaveName = general.BTabSaveNumber = general.BTabSaveDescription = true;
    general.BtabSaveT = general.BtabSaveQ = true;

    // x from 2 to 2: written as 2, named in no description; two nodes left out.
    TFuncData3DArrayArray grid = explicitGrid({2, 2});
    grid[0][1].Invalid = 1;
    grid[1][0].Invalid = 1;
    TTabSurface3D flat = explicitSurface(grid, 2);
    flat.Min[0] = flat.Max[0] = 2;
    QStringList l = blockLines(general, flat);
    ASSERT_EQ(l.size(), 3 + 2 + 1 + 1);
    EXPECT_EQ(l.mid(0, 3), (QStringList{QStringLiteral("x*y"), QStringLiteral("2"), QStringLiteral("y, z")}));
    EXPECT_EQ(numbers(l[3]), (std::vector<double>{2, 0, 0}));
    EXPECT_EQ(l[4], QStringLiteral(" "));
    EXPECT_EQ(numbers(l[5]), (std::vector<double>{2, 1, 101}));

    // A parametric surface with a constant u, and one whose u has no step: u is its minimum
    // on every line; v runs from 0 to 2i over two steps.
    TParamFuncData3DArrayArray pg(2, TParamFuncData3DArray(3));
    for (int j = 0; j < 2; ++j)
        for (int k = 0; k < 3; ++k)
            pg[size_t(j)][size_t(k)] = {float(j), float(k), float(j + k), 0};
    TTabSurface3D p;
    p.Text = QStringLiteral("param3d");
    p.Kind = TTabSurfaceKind::Param;
    p.Param = &pg;
    p.Min[0] = p.Max[0] = TComplexData(1.5, -1);
    p.Steps[0] = 1;
    p.Min[1] = 0, p.Max[1] = TComplexData(0, 2), p.Steps[1] = 2;
    TTabSurface3D noStep = p;
    noStep.Min[0] = TComplexData(1.5, -1), noStep.Max[0] = 7, noStep.Steps[0] = 0;
    for (const TTabSurface3D &s : {p, noStep}) {
        l = blockLines(general, s);
        ASSERT_EQ(l.size(), 3 + 6 + 1 + 1);
        EXPECT_EQ(l[2], QStringLiteral("Re(v), Im(v), Re(Fx(u,v)), Re(Fy(u,v)), Re(Fz(u,v))"));
        EXPECT_EQ(numbers(l[3]), (std::vector<double>{1.5, -1, 0, 0, 0, 0, 0}));
        EXPECT_EQ(numbers(l[5]), (std::vector<double>{1.5, -1, 0, 2, 0, 2, 2}));
        EXPECT_EQ(numbers(l[8]), (std::vector<double>{1.5, -1, 0, 1, 1, 1, 2}));
    }

    // A data surface writes its nodes' own x, y, z.
    TDataFuncData3DArrayArray dg{{{1.5f, -2.f, 3.f, 0, 0, 0}, {4.f, 5.f, 6.f, 0, 0, 1}}};
    TTabSurface3D d;
    d.Kind = TTabSurfaceKind::Data;
    d.Data = &dg;
    l = blockLines(general, d);
    ASSERT_EQ(l.size(), 3 + 1 + 1);
    EXPECT_EQ(l.mid(1, 2), (QStringList{QStringLiteral("1"), QStringLiteral("x, y, z")}));
    EXPECT_EQ(numbers(l[3]), (std::vector<double>{1.5, -2, 3}));
}

// ---------------------------------------------------------------- the window

class ValueTables3DTest : public Window3DFixture {
protected:
    void SetUp() override
    {
        Window3DFixture::SetUp();
        // A save animation would hold back the next test while it runs.
        SetAnimationsClosing(true);
        tableExportState().reset();
        ASSERT_TRUE(folder.isValid());
        SetTabSaveNameAsker([this](const QString &title, const QString &, const QString &, const QString &,
                                   const QString &) {
            askedTitles << title;
            return answer;
        });
    }
    void TearDown() override
    {
        setModalFormRunner({});
        SetTabSaveNameAsker({});
        SetTableViewerDialogFactory(nullptr);
        tableExportState().reset();
        SetAnimationsClosing(false);
        Window3DFixture::TearDown();
    }
    // A function typed into the window (added to those drawn), its grid then replaced by rows
    // of the given lengths.
    static CFcomposite &explicitFunction(Window3D &w, std::initializer_list<int> rows)
    {
        w->Functions.AddFunctions = true;
        w.type(QStringLiteral("x*y"));
        CFcomposite &f = *w->Functions.Functions.back();
        f.HeightCache = explicitGrid(rows);
        // The values in double beside the grid, as a computation leaves them.
        f.HeightValues.clear();
        for (const TFuncData3DArray &row : f.HeightCache) {
            f.HeightValues.emplace_back();
            for (const TFuncData3D &p : row)
                f.HeightValues.back().push_back(p.Z);
        }
        f.XMin = 0, f.XMax = int(rows.size()) - 1, f.NXStep = int(rows.size()) - 1;
        f.YMin = 0, f.YMax = 9, f.NYStep = 9;
        return f;
    }
    static CFcomposite &otherKind(Window3D &w, TFCompositeNature nature)
    {
        w->Functions.AddFunctions = true;
        w.type(QStringLiteral("x+y"));
        CFcomposite &f = *w->Functions.Functions.back();
        f.Nature = nature;
        f.ParamCache = {{{1, 2, 3, 0}, {4, 5, 6, 0}}};
        f.ParamValues = {{{1, 2, 3}, {4, 5, 6}}};
        f.UMin = 0, f.UMax = 0, f.NUStep = 1;
        f.VMin = 0, f.VMax = 1, f.NVStep = 1;
        f.DataCache = {{{7, 8, 9, 0, 0, 0}}};
        return f;
    }
    QTemporaryDir folder;
    QString answer;
    QStringList askedTitles;
};

TEST_F(ValueTables3DTest, TheColumnRulesKeepZAndTheDataColumns)
{
    Window3D w;
    explicitFunction(w, {2, 2});
    otherKind(w, fnDiscret3D);
    otherKind(w, fnParam3D);
    TFSaveTab3D d(*w.window);
    TTabSave3DOptions o;
    o.BTabSaveJFormat = false;
    o.BTabSaveX = o.BtabSaveY = false;
    d.SetOptions(o);
    d.SetTabSaveIndex(0);
    d.FormShow();
    EXPECT_TRUE(d.CheckBoxZ->isEnabled() && d.CheckBoxZ->isChecked());
    EXPECT_FALSE(d.CheckBoxX->isChecked());
    EXPECT_FALSE(d.CheckBoxT->isEnabled());

    // Unticking z ticks x, y and z.
    d.CheckBoxZ->click();
    EXPECT_TRUE(d.Options().BTabSaveX && d.Options().BtabSaveY && d.Options().BTabSaveZ);
    EXPECT_TRUE(d.CheckBoxX->isChecked() && d.CheckBoxY->isChecked() && d.CheckBoxZ->isChecked());

    // A checked data surface forces its three columns, whatever was chosen before.
    d.CheckBoxX->click();
    ASSERT_FALSE(d.Options().BTabSaveX);
    d.SetChecked(1, true);
    for (QCheckBox *b : {d.CheckBoxX, d.CheckBoxY, d.CheckBoxZ})
        EXPECT_TRUE(b->isChecked() && !b->isEnabled()) << b->objectName().toStdString();
    EXPECT_TRUE(d.Options().BTabSaveX);

    // The parametric columns: with Fx, Fy and Fz all off, u, v and Fx come back.
    d.SetChecked(2, true);
    ASSERT_TRUE(d.CheckBoxFx->isEnabled());
    d.CheckBoxFy->click();
    d.CheckBoxFz->click();
    d.CheckBoxFx->click();
    EXPECT_TRUE(d.Options().BtabSaveT && d.Options().BtabSaveQ && d.Options().BtabSaveFx);
    EXPECT_FALSE(d.Options().BtabSaveFy || d.Options().BtabSaveFz);
}

TEST_F(ValueTables3DTest, TheMenuExportTakesAndKeepsTheWindowsSeventeenValues)
{
    Window3D w;
    explicitFunction(w, {3, 3});
    explicitFunction(w, {3, 3});
    w->TableTextOptions.I2 = 30;
    int runs = 0;
    setModalFormRunner([&runs](TModalForm &form) {
        auto &d = static_cast<TFSaveTab3D &>(form);
        d.FormShow();
        ++runs;
        if (runs == 1) {
            // The window's values, its last function checked in the own layout.
            EXPECT_EQ(d.ComboBoxTaille->currentText(), QStringLiteral("30"));
            EXPECT_FALSE(d.Checked(0));
            EXPECT_TRUE(d.Checked(1));
            EXPECT_EQ(d.PreviewText().split(QLatin1Char('\n')).mid(3),
                      (QStringList{QStringLiteral(" "), QStringLiteral("...")}));
            // Changed, then cancelled.
            d.RadioButtonNotJFormat->click();
            d.CheckBoxDescription->click();
            d.RadioButtonFixe->click();
            return int(mrCancel);
        }
        d.ButtonEnregistrer->trigger();
        return int(mrCancel);
    });
    w->TBItemSaveTab->trigger();
    ASSERT_EQ(runs, 1);
    EXPECT_FALSE(w->TableTextOptions.B1);
    EXPECT_TRUE(w->TableTextOptions.C1);
    EXPECT_TRUE(w->TableTextOptions.B5);
    EXPECT_FALSE(w->TableTextOptions.B6);
    EXPECT_EQ(w->TableTextOptions.I2, 30);

    // The next export starts from them: general layout, both functions, described, fixed.
    answer = folder.filePath(QStringLiteral("t.txt"));
    w->TBItemSaveTab->trigger();
    ASSERT_EQ(runs, 2);
    EXPECT_EQ(askedTitles, QStringList{QStringLiteral("Enregistrement de fonctions sous forme tabulée...")});
    QFile f(answer);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 2 * (1 + 3 + 1 + 3 + 1) + 1);
    EXPECT_EQ(lines[0], QStringLiteral("x, y, z"));
    EXPECT_EQ(numbers(lines[5]), (std::vector<double>{1, 0, 100}));
    EXPECT_EQ(lines[5].section(QLatin1Char(' '), 0, 0), QStringLiteral("1.000000000000000"));
    EXPECT_EQ(tableExportState().LastExportFileName, answer);
}

TEST_F(ValueTables3DTest, TheViewerShowsEachSurfacesNodesAndCopiesThem)
{
    Window3D w;
    CFcomposite &e = explicitFunction(w, {2, 2});
    e.HeightCache[1][1].Invalid = 1;
    otherKind(w, fnParam3D);
    otherKind(w, fnDiscret3D);
    w->TBItemViewTab->trigger();
    QPointer<TFViewTab3D> v = w->ValueTableWindow();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->windowTitle(), QStringLiteral("Données numériques des fonctions 3D tracées"));
    ASSERT_EQ(v->PageCount(), 3);
    EXPECT_EQ(v->PageControl1->currentIndex(), 2);
    struct Page {
        QStringList Columns;
        int Rows;
        QString ZCaption;
    };
    const Page pages[] = {
        {{QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("Re(F(x,y))")}, 3, QStringLiteral("valeur de Re(F(x,y))")},
        {{QStringLiteral("u"), QStringLiteral("v"), QStringLiteral("Re(Fx(u,v))"), QStringLiteral("Re(Fy(u,v))"),
          QStringLiteral("Re(Fz(u,v))")},
         2,
         QString()},
        {{QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")}, 1, QStringLiteral("valeur de z")}};
    for (int i = 2; i >= 0; --i) {
        v->PageControl1->setCurrentIndex(i);
        QTreeWidget *l = v->List(i);
        ASSERT_NE(l, nullptr);
        QStringList header;
        for (int c = 0; c < l->columnCount(); ++c)
            header << l->headerItem()->text(c);
        EXPECT_EQ(header, pages[i].Columns) << i;
        EXPECT_EQ(l->topLevelItemCount(), pages[i].Rows) << i;
        v->ListViewPopup();
        if (!pages[i].ZCaption.isEmpty()) {
            EXPECT_EQ(v->TBItemCopyZ->text(), pages[i].ZCaption) << i;
        }
    }
    // The explicit surface: x then y of each node left, and z.
    QTreeWidget *l = v->List(0);
    EXPECT_EQ(numbers(l->topLevelItem(2)->text(0) + QLatin1Char(' ') + l->topLevelItem(2)->text(1)
                      + QLatin1Char(' ') + l->topLevelItem(2)->text(2)),
              (std::vector<double>{1, 0, 100}));
    l->topLevelItem(0)->setSelected(true);
    l->topLevelItem(2)->setSelected(true);
    v->PageControl1->setCurrentIndex(0);
    v->ListViewPopup();
    EXPECT_EQ(v->TBItemCopyZ->text(), QStringLiteral("valeurs de Re(F(x,y))"));
    EXPECT_EQ(v->CopyText(v->TBItemCopyZ), l->topLevelItem(0)->text(2) + QStringLiteral(" \r\n")
                                                + l->topLevelItem(2)->text(2) + QLatin1Char(' '));
    // u of the parametric surface stays at 0: no copy of u offered.
    v->PageControl1->setCurrentIndex(1);
    v->TBItemCopyPopup();
    EXPECT_FALSE(v->TBItemCopyT->isVisible());
    EXPECT_TRUE(v->TBItemCopyQ->isVisible());
    EXPECT_FALSE(v->TBItemCopyX->isVisible());

    // "&texte": the export of the page's function in the general layout; what changes there
    // goes back to the window, but for the layout.
    int seenIndex = -2;
    bool seenLayout = true;
    setModalFormRunner([&](TModalForm &form) {
        auto &d = static_cast<TFSaveTab3D &>(form);
        seenIndex = d.TabSaveIndex();
        seenLayout = d.Options().BTabSaveJFormat;
        d.FormShow();
        d.RadioButtonFixe->click();
        d.RadioButtonJFormat->click();
        return int(mrCancel);
    });
    w->TableTextOptions.B1 = false;
    v->TBItemSaveAsTextFile->trigger();
    EXPECT_EQ(seenIndex, 1);
    EXPECT_FALSE(seenLayout);
    EXPECT_FALSE(w->TableTextOptions.B1);
    EXPECT_TRUE(w->TableTextOptions.B5);

    // A redraw while it is shown builds its pages again.
    const QPointer<QTreeWidget> before = v->List(0);
    w->Surfaces.RedrawFromCache = true;
    w->bmpDrawing();
    EXPECT_TRUE(before.isNull());
    EXPECT_EQ(v->PageCount(), w->NbFComposite());

    // Shown again by the item; released when the window closes, made anew afterwards.
    v->close();
    EXPECT_FALSE(v->isVisible());
    w->TBItemViewTab->trigger();
    EXPECT_EQ(w->ValueTableWindow(), v.data());
    EXPECT_TRUE(v->isVisible());
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(v.isNull());
    w->TBItemViewTab->trigger();
    EXPECT_NE(w->ValueTableWindow(), nullptr);
}

// Each column of the viewer holds its caption and its values whole, and is at least the
// designed 140 pixels wide: at 140 the numbers of fifteen digits lost their exponent.
TEST_F(ValueTables3DTest, TheViewerShowsEveryValueWhole)
{
    Window3D w;
    CFcomposite &e = explicitFunction(w, {2, 2});
    e.HeightCache[0][0].Z = -1.25e-7f;
    e.HeightCache[1][1].Z = -98765.4f;
    e.XMin = -0.5;
    otherKind(w, fnParam3D);
    w->TBItemViewTab->trigger();
    QPointer<TFViewTab3D> v = w->ValueTableWindow();
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->PageCount(), 2);
    for (int i = 0; i < 2; ++i) {
        v->PageControl1->setCurrentIndex(i);
        QCoreApplication::processEvents();
        QTreeWidget *l = v->List(i);
        ASSERT_NE(l, nullptr);
        ASSERT_GT(l->topLevelItemCount(), 0);
        for (int c = 0; c < l->columnCount(); ++c) {
            const int width = l->columnWidth(c);
            EXPECT_GE(width, 140);
            // What the view itself asks for the caption and for each row's cell.
            EXPECT_GE(width, l->header()->sectionSizeHint(c)) << i << " " << c;
            QStyleOptionViewItem look;
            look.initFrom(l);
            look.widget = l;
            for (int r = 0; r < l->topLevelItemCount(); ++r) {
                const QModelIndex cell = l->model()->index(r, c);
                EXPECT_GE(width, l->itemDelegateForIndex(cell)->sizeHint(look, cell).width())
                    << l->topLevelItem(r)->text(c).toStdString();
            }
        }
    }
}

// Every layout of the text export and every number type give a file that openfile_tab reads
// back, each value the one the file writes (infinities and a no-number among them), or the
// export says before writing that it will not be read back (the header lines of the general
// layout, which are no table) and writes it only when the user still wants it.
TEST_F(ValueTables3DTest, EveryLayoutOfTheTextExportOpensAgainOrSaysItWillNot)
{
    Window3D w;
    // The own layout writes the last surface, the general one both.
    otherKind(w, fnParam3D);
    CFcomposite &e = explicitFunction(w, {3, 3, 3});
    e.HeightValues[0][1] = std::numeric_limits<double>::infinity();
    e.HeightValues[1][2] = -std::numeric_limits<double>::infinity();
    e.HeightValues[2][0] = std::numeric_limits<double>::quiet_NaN();
    e.HeightValues[2][2] = -1.0 / 3;
    CheckEveryExportLayout(
        [&](const TTabSaveFormat &format, const QString &path) {
            TFSaveTab3D d(*w.window);
            TTabSave3DOptions o;
            static_cast<TTabSaveFormat &>(o) = format;
            o.BtabSaveT = o.BtabSaveQ = true;
            d.SetOptions(o);
            d.SetTabSaveIndex(-1);
            d.FormShow();
            return d.SaveTab(path);
        },
        folder.path(), dialogs);
}

TEST_F(ValueTables3DTest, TheBinaryItemsWriteTheFunctionOfTheirTag)
{
    Window3D w;
    explicitFunction(w, {2, 2});
    emit w->TBSubmenuItemSaveBinaryTab->aboutToShow();
    ASSERT_EQ(w->TBSubmenuItemSaveBinaryTab->actions().size(), 1);
    QAction *item = w->TBSubmenuItemSaveBinaryTab->actions()[0];
    EXPECT_EQ(ItemTag(item), 1);
    EXPECT_TRUE(item->text().startsWith(QStringLiteral("F1 [ x*y")));
    answer = folder.filePath(QStringLiteral("s.jtb"));
    QAction outside;
    SetItemTag(&outside, 2);
    w->TBItemSaveFunctionBinaryTabClick(&outside);
    EXPECT_TRUE(askedTitles.isEmpty());
    item->trigger();
    ASSERT_EQ(askedTitles.size(), 1);
    EXPECT_GT(QFile(answer).size(), 0);
}

// Counts the marks of a modified document and passes everything on.
struct CountingStoredWindows3D : IStoredOperatorWindows {
    IStoredOperatorWindows *Previous = nullptr;
    int Modified = 0;
    void OperatorChanged(const QString &n) override { Previous->OperatorChanged(n); }
    void StoredOperatorsErased(const std::vector<QString> &s) override { Previous->StoredOperatorsErased(s); }
    void EnableStoredOperatorCommands(bool e) override { Previous->EnableStoredOperatorCommands(e); }
    void StoredOperatorListsChanged() override { Previous->StoredOperatorListsChanged(); }
    void DocumentModified() override
    {
        ++Modified;
        Previous->DocumentModified();
    }
};

TEST_F(ValueTables3DTest, AStoredTableEditedIntoThreeDimensionsRewritesItsRow)
{
    Window3D w;
    w.type(QStringLiteral("tk=table[[1;2];[3;4]]"));
    ASSERT_EQ(w->StatusText(), QStringLiteral("mémorisé"));
    CountingStoredWindows3D counting;
    counting.Previous = &storedOperatorWindows();
    setStoredOperatorWindows(&counting);
    int runs = 0;
    std::function<void(TDynVarArray &)> edit;
    struct Viewer : ITableViewerDialog {
        int *Runs;
        std::function<void(TDynVarArray &)> *Edit;
        bool execute() override
        {
            ++*Runs;
            if (*Edit)
                (*Edit)(DynVarTab);
            return true;
        }
    };
    SetTableViewerDialogFactory([&](QWidget *) -> std::unique_ptr<ITableViewerDialog> {
        auto v = std::make_unique<Viewer>();
        v->Runs = &runs;
        v->Edit = &edit;
        return v;
    });
    QAction item(QStringLiteral("tk"));
    const TOperatorTable &t = operatorTable();
    const int row = SearchOperatorIndex(QStringLiteral("tk"));
    ASSERT_GE(row, 0);
    const int code = t.OpPos[size_t(row)];
    const TObjetRes result = t.OpResult[size_t(row)];
    w->VisualiserTableau(&item);
    ASSERT_EQ(runs, 1);
    EXPECT_EQ(counting.Modified, 0);
    EXPECT_EQ(t.OpMaxArgs[size_t(row)], 2);

    // [[1;2];[3;4]] becomes [[[1;2];[3;4]]]: three indices.
    edit = [](TDynVarArray &table) {
        TDynVarArray outer;
        outer.AppendChild(table);
        table = outer;
    };
    w->VisualiserTableau(&item);
    ASSERT_EQ(runs, 2);
    setStoredOperatorWindows(counting.Previous);
    EXPECT_GT(counting.Modified, 0);
    const int now = SearchOperatorIndex(QStringLiteral("tk"));
    ASSERT_GE(now, 0);
    const std::vector<int> fields{t.OpPriority[size_t(now)], t.OpKind[size_t(now)], t.OpMaxArgs[size_t(now)],
                                  t.OpMinArgs[size_t(now)],  t.OpExprArgs[size_t(now)], t.OpTabArgs[size_t(now)],
                                  t.OpReserved[size_t(now)]};
    EXPECT_EQ(fields, (std::vector<int>{5, 1, 3, 3, 0, 0, 0}));
    EXPECT_EQ(t.OpResult[size_t(now)], result);
    EXPECT_EQ(t.OpPos[size_t(now)], code);
}

// A table host whose files are tables in memory.
struct MemoryTableHost3D : DefaultTableHost {
    int Loads = 0, Saves = 0;
    TDynVarArray Saved;
    bool LoadTableFile(const QString &, TDynVarArray &table, QString &fileName) override
    {
        ++Loads;
        table = TDynVarArray();
        table.AppendChild(TDynVarArray(TComplexData(4, 0)));
        fileName = QStringLiteral("/dossier/vecteur.jtb");
        return true;
    }
    bool SaveTableFile(const TDynVarArray &table, const QString &) override
    {
        ++Saves;
        Saved = table;
        return true;
    }
};

TEST_F(ValueTables3DTest, StoredTablesAreSavedAndLoadedThroughTheTableFiles)
{
    Window3D w;
    MemoryTableHost3D host;
    setTableHost(&host);
    w.type(QStringLiteral("tk=table[1;2;3]"));
    QAction item(QStringLiteral("tk")), unknown(QStringLiteral("tz"));
    w->EnregistrerTableau(&item);
    ASSERT_EQ(host.Saves, 1);
    ASSERT_EQ(host.Saved.Count(), 3);
    EXPECT_EQ(host.Saved.GetChild(2)->Value, TComplexData(3, 0));
    EXPECT_TRUE(evalState().ErrorText.isEmpty());
    w->EnregistrerTableau(&unknown);
    EXPECT_EQ(host.Saves, 1);

    // The stored table's item of the Operators menu saves it too.
    w->PListeDesFonctions();
    QAction *listed = nullptr;
    for (QAction *a : w->TBSubmenuItemTabSave->actions())
        if (a->text().startsWith(QStringLiteral("tk")))
            listed = a;
    ASSERT_NE(listed, nullptr);
    listed->trigger();
    EXPECT_EQ(host.Saves, 2);

    // "Charger un &tableau...": the command typed after the entry's text and entered.
    w->RichEditFonction->Clear();
    w->TBItemLoadTable->trigger();
    setTableHost(nullptr);
    EXPECT_EQ(host.Loads, 1);
    EXPECT_EQ(w->RichEditFonction->Text(), QStringLiteral("openfile_tab(\"/dossier/vecteur.jtb\")"));
}

TEST_F(ValueTables3DTest, TheNextIllustrationStepsOnlyThroughSeveral)
{
    Window3D w;
    const auto examples = [](const char *graphs, int count) {
        operatorExamples().reset();
        LoadExamplesText(QStringLiteral("1\n\nsin(x)\nng\n0\n0\nyg\n") + QString::number(count)
                         + QStringLiteral("\n0\n") + QString::fromUtf8(graphs) + QStringLiteral("\nend\n"));
    };
    examples("-1 1 -1 1 1 1\nx*y\n", 1);
    TOperatorExample e = FindOperatorExample(QStringLiteral("sin(x)"), 1);
    ASSERT_TRUE(e.Found);
    w->ShowIllustration(e, QStringLiteral("sin"));
    const QString label = w->LabelEntrezVotreFonction->text();
    w->TBItemSuivantClick();
    EXPECT_EQ(w->LabelEntrezVotreFonction->text(), label);
    EXPECT_EQ(w->NbFComposite(), 1);

    examples("-1 1 -1 1 1 1\nx*y\n-2 2 -2 2 1 1\nx+y\n-3 3 -3 3 1 1\nx-y\n", 3);
    e = FindOperatorExample(QStringLiteral("sin(x)"), 1);
    w->ShowIllustration(e, QStringLiteral("sin"));
    EXPECT_EQ(w->LabelEntrezVotreFonction->text(), QStringLiteral("illustration 1/3 de sin"));
    w->TBItemSuivant->trigger();
    EXPECT_EQ(w->LabelEntrezVotreFonction->text(), QStringLiteral("illustration 2/3 de sin"));
    EXPECT_EQ(w->RichEditFonction->Text(), QStringLiteral("x+y"));
    EXPECT_DOUBLE_EQ(w->Params.XMax, 2);
    operatorExamples().reset();
}

// ---------------------------------------------------------------- the driver

class GLValueTables3DTest : public GL3DTest {};

TEST_F(GLValueTables3DTest, TheDriverWritesTheSurfaceAndKeepsAReadOnlyFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("t.txt"));
    const Driver3DRun r = RunDriver3D({QStringLiteral("--savetab"), path}, "x*y\n");
    ASSERT_EQ(r.ExitCode, 0) << r.Errors.constData();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    f.close();
    const QList<QByteArray> lines = bytes.split('\n');
    ASSERT_GT(lines.size(), 2);
    EXPECT_EQ(lines[0], QByteArray("-4.00000000000000E+000 -4.00000000000000E+000 1.60000000000000E+001 \r"));
    int data = 0, blanks = 0;
    for (const QByteArray &l : lines) {
        data += l.size() > 2 ? 1 : 0;
        blanks += l == " \r" ? 1 : 0;
    }
    EXPECT_EQ(data, 1681);
    EXPECT_EQ(blanks, 40);
    EXPECT_TRUE(bytes.endsWith("\r\n\r\n"));
    // x = 4, y = -4 on the first line of the last row: z = -16 (to single precision).
    const QByteArray lastRow = lines[lines.size() - 1 - 1 - 41];
    EXPECT_TRUE(lastRow.startsWith("4.00000000000000E+000 -4.00000000000000E+000 -1.6000")) << lastRow.constData();

    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    const Driver3DRun refused = RunDriver3D({QStringLiteral("--savetab"), path}, "x+y\n");
    EXPECT_EQ(refused.ExitCode, 1);
    EXPECT_TRUE(QString::fromUtf8(refused.Errors).contains(QStringLiteral("Enregistrement impossible!")));
    QFile again(path);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), bytes);
}

// The driver's export of a surface of 201 by 201 nodes in the window's own layout, the one meant
// to be read back as a table: its 121,203 values (more than the 50,000 of a table typed or
// built) open again with openfile_tab, each the value the file writes.
TEST_F(GLValueTables3DTest, TheDriversExportOfALargeSurfaceOpensAgain)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("p.txt"));
    const Driver3DRun r = RunDriver3D({QStringLiteral("--savetab"), path}, "param3d(u;v;u*v;0;1;200;0;1;200;u;v)\n");
    ASSERT_EQ(r.ExitCode, 0) << r.Errors.constData();
    TFOpenTableFile reader;
    ASSERT_TRUE(reader.ChargerUnTableau(path));
    ASSERT_EQ(reader.Table.Count(), 201);
    EXPECT_EQ(reader.Table.GetChild(200)->Count(), 201);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(TableTextFaults(reader.Table, f.readAll()), QString());
}

// Each node is sampled at the coordinates its table prints beside it, and its value is printed
// to every digit: the driver's text export of surfaces whose values tell where they were taken
// and how (their coordinates are printed; a parametric surface's u and v are not, its Fx = u
// and Fy = v are). Then the same surfaces saved as a document and the document opened again:
// a document keeps the singles of the values only, and the table holds the values whole.
TEST_F(GLValueTables3DTest, TheDriversTableHoldsTheValuesAtTheCoordinatesItPrints)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("t.txt")), document = dir.filePath(QStringLiteral("d.jdf"));
    // The table's rows, each checked against the case.
    const auto expectTable = [&](const TSampledTableCase &c, const TSampledGrid &grid, int rows, const char *how) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << c.Line << how;
        std::vector<QStringList> data;
        for (const QByteArray &line : f.readAll().split('\n')) {
            const QStringList fields = QString::fromLatin1(line).trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (fields.size() > 1)
                data.push_back(fields);
        }
        EXPECT_EQ(int(data.size()), rows) << c.Line << how;
        QString first;
        const int faults = SampledTableFaults(c, grid, int(data.size()), [&](int k, double &a, double &b, double &value) {
            std::vector<double> v;
            if (!SampledRowNumbers(data[size_t(k)], v) || v.size() != 3)
                return QStringLiteral("not three numbers");
            a = v[0], b = v[1], value = v[2];
            return QString();
        }, first);
        EXPECT_EQ(faults, 0) << c.Line << how << ": " << first.toStdString();
    };
    for (const TSampledTableCase &c : SampledTableCases) {
        const Driver3DRun r = RunDriver3D({QStringLiteral("--savetab"), path, QStringLiteral("--save"), document},
                                          QByteArray(c.Line) + '\n');
        ASSERT_EQ(r.ExitCode, 0) << c.Line << r.Errors.constData();
        expectTable(c, TSampledGrid(), c.Rows, "");
        ASSERT_TRUE(QFile::remove(path));
        const Driver3DRun opened = RunDriver3D({QStringLiteral("--open"), document, QStringLiteral("--savetab"), path}, "");
        ASSERT_EQ(opened.ExitCode, 0) << c.Line << opened.Errors.constData();
        expectTable(c, TSampledGrid(), c.Rows, " (document)");
    }

    // A domain whose step is not exact in binary: -1 .. 1.3 in 23 steps, whose node 10 is 0
    // (a step added ten times put it at -1.1E-16, where ln(u·v) is -36.7): no row on the axes.
    const TSampledTableCase axes{"param3d(u;v;ln(u*v);-1;1.3;23;-1;1.3;23;u;v)", true, TSampledValue::Logarithm, 0};
    TSampledGrid grid;
    grid.Min = -1.0, grid.Max = 1.3, grid.Steps = 23;
    const Driver3DRun r = RunDriver3D({QStringLiteral("--savetab"), path}, QByteArray(axes.Line) + '\n');
    ASSERT_EQ(r.ExitCode, 0) << r.Errors.constData();
    expectTable(axes, grid, 24 * 24 - 47, "");
}

} // namespace
} // namespace jorvane
