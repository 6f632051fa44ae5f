// The 2D windows' side of the link the 3D windows reach them through (installed by the program's
// start-up): the "Graphique 3D" items of both windows, a pad released from both, the constant
// dialog of the main window, and the windows and pictures the 3D windows are given.
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <bit>
#include <cstdint>

#include "catalogue/modifyconstantbox.h"
#include "controls/widgets/modalform.h"
#include "graph2d/window/graph2dlink.h"
#include "graph2d/window/tfgraphiques.h"
#include "graph2dfixture.h"
#include "language/compiled/cfcomposite.h"
#include "language/optable/oplookup.h"
#include "language/optable/operatortable.h"
#include "language/entry/memorise.h"
#include "language/optable/operatorrename.h"
#include "language/optable/operatorstore.h"

using namespace jorvane;

namespace {

class Graph2DLinkTest : public Graph2DWindowFixture {
protected:
    void TearDown() override
    {
        setModalFormRunner(nullptr);
        delete FGraphiquesClone();
        Graph2DWindowFixture::TearDown();
    }
    TFGraphiques *openClone()
    {
        window->cmdClone_Click();
        TFGraphiques *clone = FGraphiquesClone();
        EXPECT_NE(clone, nullptr);
        return clone;
    }
    IGraph2DLink &link = *Graph2DWindowLink();
};

// What the constant dialog was opened with: its constant, its place and its owner.
struct ConstantDialogSeen {
    int Count = 0;
    QString Name;
    QPoint Place;
    QWidget *Owner = nullptr;
};

void watchConstantDialog(ConstantDialogSeen &seen)
{
    setModalFormRunner([&seen](TModalForm &form) {
        auto &box = static_cast<TFModifyConstanteBox &>(form);
        ++seen.Count;
        seen.Name = box.ConstanteName;
        seen.Place = QPoint(box.WishedLeft, box.WishedTop);
        seen.Owner = box.parentWidget();
        return int(mrCancel);
    });
}

} // namespace

TEST_F(Graph2DLinkTest, TheGraph3DItemsOfBothWindowsFollowTheLink)
{
    // Alone, then with its clone: every existing window's two items, and no other.
    for (bool withClone : {false, true}) {
        SCOPED_TRACE(withClone ? "with the clone" : "main window alone");
        TFGraphiques *clone = withClone ? openClone() : nullptr;
        std::vector<TFGraphiques *> windows{window};
        if (clone)
            windows.push_back(clone);
        for (bool checked : {true, false, true, false}) {
            link.SetGraph3DItemsChecked(checked);
            for (TFGraphiques *w : windows)
                for (QAction *a : {w->TBItemGraphique3D, w->OcmdFGraphiques3D})
                    EXPECT_EQ(a->isChecked(), checked) << a->objectName().toStdString();
        }
    }
}

TEST_F(Graph2DLinkTest, APadReleasedLeavesBothWindowsAndOnlyThatPad)
{
    TFGraphiques *clone = openClone();
    ASSERT_NE(clone, nullptr);
    for (TFGraphiques *w : {window, clone})
        for (int mode : {int(omConstantes), int(omEtendues)}) {
            w->Modes[size_t(mode)] = true;
            w->ModeItems[size_t(mode)]->setChecked(true);
            w->ModeMenuItems[size_t(mode)]->setChecked(true);
        }
    link.ReleasePad(omConstantes);
    for (TFGraphiques *w : {window, clone}) {
        EXPECT_FALSE(w->Modes[omConstantes]);
        EXPECT_FALSE(w->ModeItems[omConstantes]->isChecked());
        EXPECT_FALSE(w->ModeMenuItems[omConstantes]->isChecked());
        EXPECT_TRUE(w->Modes[omEtendues]);
        EXPECT_TRUE(w->ModeItems[omEtendues]->isChecked());
        EXPECT_TRUE(w->ModeMenuItems[omEtendues]->isChecked());
    }
    // Without the clone, the main window alone.
    delete clone;
    window->Modes[omConstantes] = true;
    link.ReleasePad(omConstantes);
    EXPECT_FALSE(window->Modes[omConstantes]);
}

TEST_F(Graph2DLinkTest, AConstantOpensTheDialogOfTheMainWindowAtThePlaceAskedAndNothingWithoutIt)
{
    type(window, QStringLiteral("kq=3"));
    if (pendingDefinition(1).PendingDefinition)
        MemoriseCandidate(1);
    ASSERT_GE(FindStoredDefinition(QStringLiteral("kq")), 0);
    TFGraphiques *clone = openClone();
    ASSERT_NE(clone, nullptr);
    ConstantDialogSeen seen;
    watchConstantDialog(seen);

    // At a point: there; from an item: the caption's doubled ampersands undone, at the dialog's
    // own place. The main window owns it, not the clone.
    link.ModifyConstantAt(QStringLiteral("kq"), QPoint(40, 50));
    EXPECT_EQ(seen.Count, 1);
    EXPECT_EQ(seen.Name, QStringLiteral("kq"));
    EXPECT_EQ(seen.Place, QPoint(40, 50));
    EXPECT_EQ(seen.Owner, window);
    QAction item(QStringLiteral("kq"));
    link.ModifyConstantOfItem(&item);
    EXPECT_EQ(seen.Count, 2);
    EXPECT_EQ(seen.Name, QStringLiteral("kq"));
    EXPECT_EQ(seen.Place, QPoint(DefaultDialogPosition, DefaultDialogPosition));
    EXPECT_EQ(seen.Owner, window);

    // No name, no item, a name that is no stored constant: no dialog.
    link.ModifyConstantAt(QString(), QPoint(40, 50));
    link.ModifyConstantOfItem(nullptr);
    link.ModifyConstantAt(QStringLiteral("pq"), QPoint(40, 50));
    EXPECT_EQ(seen.Count, 2);

    // Without the main window (the clone still open), no dialog either.
    delete window;
    window = nullptr;
    link.ModifyConstantAt(QStringLiteral("kq"), QPoint(40, 50));
    EXPECT_EQ(seen.Count, 2);
}

// The constant's stored value after the dialog, bit for bit; its definition's text, which the
// operator list shows, is its display text.
TEST_F(Graph2DLinkTest, AConstantConfirmedUnchangedKeepsItsValueAndATypedOneEveryDigit)
{
    type(window, QStringLiteral("kq=0.1+0.2"));
    if (pendingDefinition(1).PendingDefinition)
        MemoriseCandidate(1);
    const auto cell = []() -> TComplexData * {
        const TOperatorTable &t = operatorTable();
        const int row = SearchOperatorIndex(QStringLiteral("kq"));
        const int slot = t.OpFunctions[std::size_t(row)].Index;
        return std::as_const(*definitionStore().FCompositeTable[std::size_t(slot)]).TokenPointers[0].AsValue();
    };
    const auto text = [] {
        const TDefinitionStore &store = definitionStore();
        for (int k = 0; k < store.DefinitionCount; ++k)
            if (store.DefinitionHeads[k] == QStringLiteral("kq"))
                return store.DefinitionTexts.value(k);
        return QString();
    };
    ASSERT_NE(cell(), nullptr);
    const double sum = 0.1 + 0.2;
    ASSERT_EQ(std::bit_cast<std::uint64_t>(cell()->Real), std::bit_cast<std::uint64_t>(sum));
    // (typed, or nothing for Ok at once; the value then; the definition's text then)
    const struct {
        const char *typed;
        double value;
        const char *text;
    } cases[] = {{nullptr, sum, "0.3"},
                 {"0.3000000000000001", 0.3000000000000001, "0.3"},
                 {nullptr, 0.3000000000000001, "0.3"},
                 {"0,25", 0.25, "0.25"}};
    for (const auto &c : cases) {
        setModalFormRunner([&c](TModalForm &form) {
            auto &box = static_cast<TFModifyConstanteBox &>(form);
            box.EditConstante->setFocus();
            if (c.typed) {
                box.EditConstante->selectAll();
                QTest::keyClick(box.EditConstante, Qt::Key_Backspace);
                QTest::keyClicks(box.EditConstante, QString::fromLatin1(c.typed));
            }
            QTest::mouseClick(box.ButtonOk, Qt::LeftButton);
            return box.ModalResult();
        });
        link.ModifyConstantAt(QStringLiteral("kq"), QPoint(40, 50));
        EXPECT_EQ(std::bit_cast<std::uint64_t>(cell()->Real), std::bit_cast<std::uint64_t>(c.value))
            << (c.typed ? c.typed : "Ok");
        EXPECT_EQ(text(), QString::fromLatin1(c.text)) << (c.typed ? c.typed : "Ok");
    }
}

TEST_F(Graph2DLinkTest, TheWindowsAndTheirPicturesAreGivenWhileTheyExist)
{
    EXPECT_EQ(link.Window2D(0), static_cast<IPanelOwner *>(window));
    EXPECT_EQ(link.Window2D(1), nullptr);
    QImage picture(3, 3, QImage::Format_RGB32);
    picture.fill(Qt::red);
    link.Window2DPicture(1, picture); // no clone: left as it is
    EXPECT_EQ(picture.size(), QSize(3, 3));
    link.Window2DPicture(0, picture);
    EXPECT_EQ(picture.size(), window->Core.Plot.GraphBitmap.size());
    TFGraphiques *clone = openClone();
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(link.Window2D(1), static_cast<IPanelOwner *>(clone));
}
