// The analysis driver opens a whole work of the program, as the program wrote it: the main 2D
// and 3D windows and their clones, each with functions of its own. Each run reads the shares of
// the windows it does not drive, checks them and leaves them out of what it prints.
#include "../graph3d/driver3dfixture.h"
#include "../graph3d/gldocument3dfixture.h"

#include "graph2d/window/tfgraphiques.h"

namespace jorvane {
namespace {

// A line typed into a graph window's function entry and confirmed, as the user does.
template <class Window>
void typeFunction(Window *w, const QString &text)
{
    w->RichEditFonction->setFocus();
    w->RichEditFonction->Clear();
    QTest::keyClicks(w->RichEditFonction, text);
    QTest::keyClick(w->RichEditFonction, Qt::Key_Return);
}

TEST_F(GLDocument3DTest, TheDriverOpensAWorkOfEveryWindowInEachOfItsRuns)
{
    std::unique_ptr<TFGraphiques> plot2d(CreateFGraphiques());
    ASSERT_NE(plot2d, nullptr);
    plot2d->cmdModeSuperpo_OnClick();
    typeFunction(plot2d.get(), QStringLiteral("sin(x)"));
    typeFunction(plot2d.get(), QStringLiteral("cos(x)"));
    plot2d->cmdClone_Click();
    TFGraphiques *clone2d = FGraphiquesClone();
    ASSERT_NE(clone2d, nullptr);
    typeFunction(clone2d, QStringLiteral("x^2"));
    Window3D w;
    w.size(160, 120);
    w.type(QStringLiteral("x*y"));
    std::unique_ptr<TFGraphiques3D> clone3d(CreateFGraphiques3DClone());
    ASSERT_NE(clone3d, nullptr);
    clone3d->SetImageSize(160, 120);
    clone3d->cmdModeSuperpo_OnClick();
    typeFunction(clone3d.get(), QStringLiteral("x+y"));
    typeFunction(clone3d.get(), QStringLiteral("x-y"));
    ASSERT_EQ(plot2d->FunctionList().FunctionCount(), 2);
    ASSERT_EQ(clone2d->FunctionList().FunctionCount(), 1);
    ASSERT_EQ(w->NbFComposite(), 1);
    ASSERT_EQ(clone3d->NbFComposite(), 2);
    const QString made = path(QStringLiteral("tout.jdf"));
    ASSERT_TRUE(save(made));

    Driver3DRun r = RunDriver({QStringLiteral("--open"), made}, "2+3\n");
    ASSERT_EQ(r.ExitCode, 0) << r.Errors.toStdString();
    ASSERT_EQ(r.Lines.size(), 1);
    EXPECT_EQ(r.Lines[0].value(QStringLiteral("result")).toString(), QStringLiteral("5"));
    // The 2D run: the main window's two functions, then the one typed.
    r = RunDriver({QStringLiteral("--window"), QStringLiteral("graph2d"), QStringLiteral("--open"), made},
                  "tan(x)\n");
    ASSERT_EQ(r.ExitCode, 0) << r.Errors.toStdString();
    ASSERT_EQ(r.Lines.size(), 1);
    EXPECT_EQ(r.Lines[0].value(QStringLiteral("functions")).toInt(), 3);
    // The 3D run: the main window's surface, drawn from its stored grid.
    r = RunDriver3D({QStringLiteral("--open"), made}, "");
    ASSERT_EQ(r.ExitCode, 0) << r.Errors.toStdString();
    ASSERT_EQ(r.Lines.size(), 1);
    EXPECT_EQ(r.Lines[0].value(QStringLiteral("functions")).toInt(), 1);
    EXPECT_EQ(r.Lines[0].value(QStringLiteral("evaluations")).toInt(), 0);
}

} // namespace
} // namespace jorvane
