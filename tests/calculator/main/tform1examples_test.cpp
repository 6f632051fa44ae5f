// The calculator's own buttons in example and insert-example modes.
#include "calculatorwindowfixture.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>

#include "catalogue/examplewindow.h"
#include "language/optable/operatorexamples.h"

using namespace jorvane;

namespace {

// Puts a small examples text and an examples window on top of the calculator fixture, so that each
// button tested has a known number of examples.
class CalculatorExamples : public CalculatorWindowFixture {
protected:
    void SetUp() override
    {
        CalculatorWindowFixture::SetUp();
        operatorExamples().reset();
        // cos(x) gets two examples, cos(0) and cos(pi), and x+y gets one, 1+1; the 1/2 and 1/1 in
        // the labels below come from these counts.
        LoadExamplesText(QStringLiteral("2\n\ncos(x)\nng\n2\n0\ncos(0)\ncos(pi)\nyg\n0\n0\n\n"
                                        "x+y\nng\n1\n0\n1+1\nyg\n0\n0\n\nend\n"));
        examples = CreateForm1Exemples();
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp: the window goes first, then the examples, then the
        // calculator.
        delete examples;
        operatorExamples().reset();
        CalculatorWindowFixture::TearDown();
    }
    // The name must belong to a QPushButton inside the calculator, as the pointer found is used at
    // once.
    void click(const char *name) { form->findChild<QPushButton *>(QString::fromLatin1(name))->click(); }
    TForm1Exemples *examples = nullptr;
};

} // namespace

TEST_F(CalculatorExamples, ExampleModeShowsTheButtonsExamplesAndInsertModeInsertsThem)
{
    QAction *exemple = form->findChild<QAction *>(QStringLiteral("cmdExemples"));
    QAction *inserer = form->findChild<QAction *>(QStringLiteral("cmdExemplesInserer"));
    ASSERT_TRUE(exemple && inserer);
    EXPECT_EQ(exemple->text(), QStringLiteral("Exemple"));
    EXPECT_EQ(inserer->text(), QStringLiteral("Insérer"));

    exemple->trigger();
    EXPECT_TRUE(exemple->isChecked());
    EXPECT_FALSE(inserer->isEnabled());
    EXPECT_TRUE(examples->isVisible());
    EXPECT_EQ(examples->windowTitle(), QStringLiteral("opérateurs standard: illustration"));
    click("Button13"); // cos(x)
    EXPECT_EQ(examples->Label1->text(), QStringLiteral("illustration 1/2 de cos"));
    EXPECT_EQ(examples->Edit3->Text(), QStringLiteral("1"));
    // The item is visible for cos, which has a second example, and hidden for x+y, which has just
    // one.
    EXPECT_TRUE(examples->TBItemSuivant->isVisible());
    click("cmdSomm"); // x+y: a two-operand button
    EXPECT_EQ(examples->Label1->text(), QStringLiteral("illustration 1/1 de x+y"));
    EXPECT_EQ(examples->Edit3->Text(), QStringLiteral("2"));
    EXPECT_FALSE(examples->TBItemSuivant->isVisible());
    // The keypad still types.
    click("Button46");
    EXPECT_EQ(box->Text(), QStringLiteral("7"));

    // Closing the examples window ends the calculator's example mode.
    examples->close();
    EXPECT_FALSE(exemple->isChecked());
    EXPECT_TRUE(inserer->isEnabled());

    // Insert-example mode: the next example goes into the expression box, the caret after it.
    inserer->trigger();
    EXPECT_TRUE(inserer->isChecked());
    EXPECT_FALSE(exemple->isEnabled());
    box->Clear();
    click("Button13");
    // The first click on this button displayed cos(0), so the place in the list carries over from
    // one mode to the other and cos(pi) comes next.
    EXPECT_EQ(box->Text(), QStringLiteral("cos(pi)"));
    // cos(pi) has seven characters, so position 7 is just behind it.
    EXPECT_EQ(box->CaretPosition(), 7);
    inserer->trigger();
    EXPECT_TRUE(exemple->isEnabled());
    // Back to plain clicks: the button computes again.
    box->Clear();
    click("Button13");
    EXPECT_TRUE(box->Text().isEmpty());
}
