// The constants pad (names or values inserted by click, drop and pop-up; its closing) and the
// dialog that changes a stored constant's value.
#include <gtest/gtest.h>
#include <bit>
#include <cstdint>
#include <functional>

#include <QAction>
#include <QDrag>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "fakepadwindows.h"
#include "catalogue/constantspad.h"
#include "catalogue/modifyconstantbox.h"
#include "common/text/numberformat.h"
#include "controls/entries/entryrichedit.h"
#include "values/evalstate.h"

using namespace jorvane;

namespace {


// FConstantesCreate() hands out the same pad for the whole run, so whatever one test switches
// would carry over to the next. The constructor therefore puts the display mode, the two mode
// buttons and the drag switch back to one known state: identifiers shown, clicks insert.
struct ConstantsPad : ::testing::Test {
    FakePadWindows host;
    TFConstantes *pad = nullptr;
    ConstantsPad()
    {
        padWindows() = &host;
        pad = static_cast<TFConstantes *>(FConstantesCreate());
        // The mode flag and the two check marks are set separately, since setChecked() does not
        // emit triggered() and so does not run what trigger() would.
        ConstantsIdentifierMode() = true;
        pad->ButtonSymbol->setChecked(true);
        pad->ButtonValeur->setChecked(false);
        // The command toggles, so it is triggered just when drag mode was left on; an
        // unconditional trigger would turn it on for a pad that had it off.
        if (pad->Switches.DragMode)
            pad->cmdglisserdeposer->trigger();
    }
    // The pad outlives the fixture, so it must not keep pointing into it. It is hidden first,
    // while padWindows() still leads to host, because closing the pad sends commands to the host's
    // windows. The drag runner and DropTarget() are cleared because they may refer to locals of
    // the test body or to an edit of host.
    ~ConstantsPad() override
    {
        pad->hide();
        setConstantsDragRunner(nullptr);
        padWindows() = nullptr;
        DropTarget() = nullptr;
    }
    QPushButton *button(const char *name) const { return pad->findChild<QPushButton *>(QString::fromLatin1(name)); }
    QString text(int w) const { return host.edits[size_t(w)].toPlainText(); }
};

} // namespace

// PadConstantText() follows the current mode: the identifier first, the number after ButtonValeur.
// Both buttons flip the mode rather than select one, so triggering ButtonSymbol while identifiers
// are shown ends in value mode. The table covers both notations: 483597898000000 has 15 digits and
// stays plain, while 5.6704E-8 is below 1E-5 and takes an exponent.
TEST_F(ConstantsPad, ValueModeWritesTheGeneralFormatWithTheProgramsSeparator)
{
    // The expected texts are written with a point, so another separator would make the comparisons
    // below meaningless.
    ASSERT_EQ(DecimalSeparator(), QLatin1Char('.'));
    struct Case {
        int index;
        const char *identifier, *value;
    };
    // Values as the constants' tables print them (15 significant digits, "E" beyond 1E15 or
    // below 1E-5).
    const Case cases[] = {{0, "Pi", "3.14159265358979"}, {3, "Na", "6.02214199E23"},
                          {4, "k", "1.3806503E-23"},     {9, "F", "96485.3415"},
                          {11, "c", "299792458"},         {19, "sigma", "5.6704E-8"},
                          {21, "Kj", "483597898000000"},  {22, "alpha", "0.007297352533"}};
    for (const Case &c : cases)
        EXPECT_EQ(PadConstantText(c.index), QString::fromLatin1(c.identifier));
    pad->ButtonValeur->trigger();
    EXPECT_FALSE(ConstantsIdentifierMode());
    EXPECT_TRUE(pad->ButtonValeur->isChecked());
    EXPECT_FALSE(pad->ButtonSymbol->isChecked());
    for (const Case &c : cases)
        EXPECT_EQ(PadConstantText(c.index), QString::fromLatin1(c.value)) << c.identifier;
    // "123..." again: back to identifiers; "abc..." in identifier mode also switches.
    pad->ButtonValeur->trigger();
    EXPECT_TRUE(ConstantsIdentifierMode());
    pad->ButtonSymbol->trigger();
    EXPECT_FALSE(ConstantsIdentifierMode());
}

TEST_F(ConstantsPad, ButtonsShowSymbolsInUnicodeAndHintTheirIdentifier)
{
    const std::pair<const char *, const char *> symbols[] = {
        {"Button2", "\u03C0"}, {"Button9", "\u03B50"}, {"Button10", "\u03BC0"},
        {"Button18", "\u03BCB"}, {"Button21", "\u03C3"}, {"Button24", "\u03B1"}};
    for (const auto &[name, caption] : symbols)
        EXPECT_EQ(button(name)->text(), QString::fromUtf8(caption)) << name;
    EXPECT_EQ(pad->windowTitle(), QStringLiteral("Constantes=>Jorvane"));
    const QString c = button("Button13")->toolTip();
    EXPECT_TRUE(c.contains(QStringLiteral("lumière"))) << c.toStdString();
    EXPECT_TRUE(c.endsWith(QStringLiteral(", identificateur='c'"))) << c.toStdString();
    EXPECT_TRUE(button("Button4")->toolTip().contains(QStringLiteral("Euler")));
    EXPECT_TRUE(button("Button4")->toolTip().endsWith(QStringLiteral("identificateur='ceuler'")));
}

TEST_F(ConstantsPad, EveryButtonHintsTheConstantsDescriptionAndUnit)
{
    // Button k + 2 holds constant k; its hint is the description, then the identifier.
    const char *descriptions[23] = {
        "Pi (sans dimension)",
        "e; ln(e)=1 (sans dimension)",
        "Constante d'Euler (sans dimension)",
        "Nombre d'Avogadro (1/mol)",
        "Constante de Boltzmann (J/K)",
        "Constante des gaz parfaits (J/mol/K)",
        "Charge élémentaire (C)",
        "Permitivité du vide (F/m)",
        "Perméabilité du vide (H/m)",
        "Constante de Faraday en (C/mol)",
        "Constante gravitationnelle (m^3/s^2/kg)",
        "Vitesse de la lumière dans le vide (m/s)",
        "Masse de l'électron (kg)",
        "Constante de Planck (Js)",
        "Constante de Planck sur 2Pi (Js)",
        "Rayon de Bohr (m)",
        "Magnéton de Bohr (J/T)",
        "Rayon classique de l'électron (m)",
        "Unité de masse atomique (kg)",
        "Constante de Stefan-Boltzmann (W/m^2/K^4)",
        "Constante de Rydberg (1/m)",
        "Constante de Josephson (Hz/V)",
        "Constante de structure fine (sans dimension)"};
    // Numbering starts at Button2 because Button1 is the proxy shown during a drag. So k = 0 is
    // Button2 and k = 22 is Button24.
    for (int k = 0; k < 23; ++k) {
        const QByteArray name = "Button" + QByteArray::number(k + 2);
        QPushButton *b = button(name.constData());
        // Stops the test here, since b is dereferenced on the next line.
        ASSERT_NE(b, nullptr) << name.constData();
        const QString hint = b->toolTip();
        // The start of the identifier part is included in the prefix, so a description with extra
        // text after the unit would fail too.
        EXPECT_TRUE(hint.startsWith(QString::fromUtf8(descriptions[k]) + QStringLiteral(", identificateur='")))
            << hint.toStdString();
    }
}

// Walks through three states of the 2D graph window: absent, shown but without the pad attached,
// and shown with it attached. The text must reach the graph window in the last state alone.
TEST_F(ConstantsPad, ClickGoesToTheCalculatorUnlessAShownGraphWindowHasTheConstants)
{
    QTest::mouseClick(button("Button6"), Qt::LeftButton); // k
    EXPECT_EQ(text(pwCalculator), QStringLiteral("k"));
    // The cursor ends behind the inserted text, so a following click continues the expression:
    // position 1 after "k", and 10 after "96485.3415" below.
    EXPECT_EQ(host.edits[pwCalculator].textCursor().position(), 1);
    host.exists[pwGraph2D] = host.visible[pwGraph2D] = true;
    QTest::mouseClick(button("Button6"), Qt::LeftButton);
    EXPECT_EQ(text(pwGraph2D), QString()); // shown, not attached
    host.attached[pwGraph2D][pkConstantes] = true;
    pad->ButtonValeur->trigger();
    QTest::mouseClick(button("Button11"), Qt::LeftButton); // F
    EXPECT_EQ(text(pwGraph2D), QStringLiteral("96485.3415"));
    EXPECT_EQ(host.edits[pwGraph2D].textCursor().position(), 10);
}

TEST_F(ConstantsPad, InDragModeOnlyTheDropInsertsTheLowerCasedText)
{
    // The fixture starts with drag mode off, so one trigger turns it on.
    pad->cmdglisserdeposer->trigger();
    ASSERT_TRUE(pad->Switches.DragMode);
    EXPECT_TRUE(pad->cmdglisserdeposer->isChecked());
    // The click handler is called directly to show that it inserts nothing by itself in drag mode;
    // otherwise a press followed by a drop could insert the text twice.
    pad->fonctions_Click(button("Button2"));
    EXPECT_EQ(text(pwCalculator), QString());
    // The drag carries the proxy: dropped on the calculator's edit, it inserts there.
    int drags = 0;
    QString carried;
    // The runner stands in for the blocking drag loop: it runs while the mouse press is being
    // handled, so the drag's data and the proxy button can be inspected in mid-drag.
    setConstantsDragRunner([&](QDrag &drag) {
        ++drags;
        // The payload is just the pad's number. FConstantesDrop() takes no argument either, so the
        // text to insert has to come from the pad and the button that was pressed.
        carried = QString::fromLatin1(drag.mimeData()->data(QString::fromLatin1(PadButtonMimeType)));
        EXPECT_FALSE(pad->Button1->isHidden());
        // The target must be set before the drop, which looks it up to decide where to insert.
        DropTarget() = &host.edits[pwCalculator];
        FConstantesDrop();
    });
    QTest::mousePress(button("Button2"), Qt::LeftButton);
    EXPECT_EQ(drags, 1);
    EXPECT_EQ(carried, QString::number(pkConstantes));
    EXPECT_EQ(text(pwCalculator), QStringLiteral("pi"));
    // The proxy is visible during the drag alone, and it has taken the height of the button that
    // was pressed.
    EXPECT_TRUE(pad->Button1->isHidden());
    EXPECT_EQ(pad->Button1->height(), button("Button2")->height());
    pad->ButtonValeur->trigger();
    QTest::mousePress(button("Button5"), Qt::LeftButton); // Na
    // The second drop is added behind the first. Lower-casing also reaches the exponent:
    // "6.02214199E23" arrives as "6.02214199e23".
    EXPECT_EQ(text(pwCalculator), QStringLiteral("pi6.02214199e23"));
    // A drop outside every served edit inserts nothing.
    TEntryRichEdit other(QStringLiteral("Edit9"));
    // The target is a real entry edit, but not one belonging to a window the pad serves, so
    // neither it nor the calculator may change.
    setConstantsDragRunner([&](QDrag &) {
        DropTarget() = &other;
        FConstantesDrop();
    });
    QTest::mousePress(button("Button5"), Qt::LeftButton);
    EXPECT_EQ(other.toPlainText(), QString());
    EXPECT_EQ(text(pwCalculator), QStringLiteral("pi6.02214199e23"));
}

TEST_F(ConstantsPad, PopUpOffersTheShownWindowsAndInsertsIntoTheChosenOne)
{
    host.Show(pwClone2D, pkConstantes);
    // The right press prepares the pop-up: it enables the items of the windows that can receive
    // the text, picks the default item and remembers the button, here Button13 for c.
    pad->TButton_MouseDown(button("Button13"), Qt::RightButton, QPoint(), false);
    EXPECT_TRUE(pad->InsertItems[pwCalculator]->isEnabled());
    EXPECT_FALSE(pad->InsertItems[pwGraph2D]->isEnabled());
    EXPECT_TRUE(pad->InsertItems[pwClone2D]->isEnabled());
    // The shown clone window takes precedence over the calculator as the default, although both
    // are enabled.
    EXPECT_EQ(pad->TBSubmenuItemButtonPopup->defaultAction(), pad->InsertItems[pwClone2D]);
    // The chosen item decides the destination, whichever item is the default.
    pad->InsertItems[pwCalculator]->trigger();
    EXPECT_EQ(text(pwCalculator), QStringLiteral("c"));
    pad->InsertItems[pwClone2D]->trigger();
    EXPECT_EQ(text(pwClone2D), QStringLiteral("c"));
    // Hidden meanwhile: nothing.
    host.exists[pwClone2D] = host.visible[pwClone2D] = false;
    // The text stays "c" instead of becoming "cc": a window hidden after the pop-up was prepared
    // receives nothing.
    pad->InsertItems[pwClone2D]->trigger();
    EXPECT_EQ(text(pwClone2D), QStringLiteral("c"));
    // Another right press brings the items up to date; with no graph window left, the default
    // falls back to the calculator.
    pad->TButton_MouseDown(button("Button13"), Qt::RightButton, QPoint(), false);
    EXPECT_FALSE(pad->InsertItems[pwClone2D]->isEnabled());
    EXPECT_EQ(pad->TBSubmenuItemButtonPopup->defaultAction(), pad->InsertItems[pwCalculator]);
}

// Closing has to reach both sides: the graph window that has the pad attached gets one mode
// command, while the calculator and the menus have their check marks removed. The mode commands
// are compared as a whole list, so a repeated or stray command fails the test, whereas the check
// marks need just one matching call.
TEST_F(ConstantsPad, ClosingDetachesItEverywhereAndUnchecksItsItems)
{
    host.Show(pwGraph2D, pkConstantes);
    pad->show();
    EXPECT_TRUE(pad->Fermer->isEnabled());
    QTest::mouseClick(pad->cmdExit, Qt::LeftButton);
    EXPECT_FALSE(pad->isVisible());
    EXPECT_EQ(host.modeCommands, (std::vector<std::pair<int, int>>{{pwGraph2D, pkConstantes}}));
    EXPECT_GE(std::count(host.calculatorChecks.begin(), host.calculatorChecks.end(),
                         std::pair<int, bool>{pkConstantes, false}),
              1);
    EXPECT_FALSE(pad->Fermer->isEnabled());
    const bool calculatorAnd2D =
        std::count(host.menuChecks.begin(), host.menuChecks.end(), std::pair<int, bool>{pwCalculator, false}) >= 1 &&
        std::count(host.menuChecks.begin(), host.menuChecks.end(), std::pair<int, bool>{pwGraph2D, false}) >= 1;
    EXPECT_TRUE(calculatorAnd2D);
    // Hiding again changes nothing more on the graph window.
    pad->show();
    // The graph window was already detached by the first close, so this second one must not send
    // it another command.
    pad->hide();
    EXPECT_EQ(host.modeCommands, (std::vector<std::pair<int, int>>{{pwGraph2D, pkConstantes}}));
    // The same pad for the whole run.
    EXPECT_EQ(FConstantesCreate(), pad);
}

// ---------------------------------------------------------------- the value dialog

namespace {

// setModalFormRunner() replaces the modal loop: execute() hands the form to the test's function,
// which acts as the user and returns the form's ModalResult(). The destructor removes the runner,
// whose captures refer to locals of the finished test.
struct ConstantDialog : ::testing::Test {
    TestApp app;
    ~ConstantDialog() override { setModalFormRunner(nullptr); }
};

} // namespace

TEST_F(ConstantDialog, TakesOnlyTheKeysOfANumberAndReadsBothSeparators)
{
    // Both settings decide which keys the edit takes. With another imaginary unit, or in real
    // mode, the "3i" typed below could not be expected to pass.
    ASSERT_EQ(evalState().ComplexNumberString, QStringLiteral("i"));
    ASSERT_FALSE(evalState().BNumberModeReal);
    TModifyConstanteDialog d;
    d.ConstanteName = QStringLiteral("sa");
    d.Value = TComplexData{1.5};
    QString shown, label;
    setModalFormRunner([&](TModalForm &form) {
        auto &f = static_cast<TFModifyConstanteBox &>(form);
        shown = f.EditConstante->text();
        label = f.LabelConstanteName->text();
        f.EditConstante->clear();
        // The keys x, q and z are refused one by one while the rest goes in, so "2x,5+qz3i" leaves
        // "2,5+3i". The comma is kept as typed and is read as a decimal separator, giving 2.5 +
        // 3i.
        QTest::keyClicks(f.EditConstante, QStringLiteral("2x,5+qz3i"));
        EXPECT_EQ(f.EditConstante->text(), QStringLiteral("2,5+3i"));
        // Enter in the edit confirms the dialog, so ModalResult() is already set when it is
        // returned.
        QTest::keyClick(f.EditConstante, Qt::Key_Return);
        return f.ModalResult();
    });
    ASSERT_TRUE(d.execute());
    EXPECT_EQ(shown, QStringLiteral("1.5"));
    EXPECT_EQ(label, QStringLiteral("sa ="));
    EXPECT_DOUBLE_EQ(d.Value.Real, 2.5);
    EXPECT_DOUBLE_EQ(d.Value.Imaginary, 3.0);
}

TEST_F(ConstantDialog, AnUnreadableTextKeepsThePreviousValueAndCancelKeepsTheCallers)
{
    TModifyConstanteDialog d;
    d.ConstanteName = QStringLiteral("sa");
    d.Value = TComplexData{4.0};
    setModalFormRunner([&](TModalForm &form) {
        auto &f = static_cast<TFModifyConstanteBox &>(form);
        // setText() goes round the key filter, which makes it possible to leave an unfinished
        // exponent in the edit.
        f.EditConstante->setText(QStringLiteral("1e"));
        // Leaving the edit reads the text; as "1e" is no number, the previous value is written
        // back as "4", and Ok then returns 4.
        f.EditConstanteExit();
        EXPECT_EQ(f.EditConstante->text(), QStringLiteral("4"));
        QTest::mouseClick(f.ButtonOk, Qt::LeftButton);
        return f.ModalResult();
    });
    ASSERT_TRUE(d.execute());
    EXPECT_DOUBLE_EQ(d.Value.Real, 4.0);
    setModalFormRunner([&](TModalForm &form) {
        auto &f = static_cast<TFModifyConstanteBox &>(form);
        f.EditConstante->setText(QStringLiteral("7"));
        // The form has taken in the 7 by now, so this shows that Cancel keeps the form's value
        // away from the caller's d.Value.
        f.EditConstanteExit();
        f.ButtonCancel->click();
        return f.ModalResult();
    });
    EXPECT_FALSE(d.execute());
    EXPECT_DOUBLE_EQ(d.Value.Real, 4.0);
}

// The edit shows 15 digits; a value of 16 or 17 left as shown comes back bit for bit.
TEST_F(ConstantDialog, OkWithoutAnEditKeepsEveryDigitAndATypedValueIsTakenAsTyped)
{
    // Comparing bit patterns catches a difference in the last digit, which a tolerant comparison
    // such as EXPECT_DOUBLE_EQ would let through.
    const auto bits = [](double d) { return std::bit_cast<std::uint64_t>(d); };
    const double sum = 0.1 + 0.2;   // 0.30000000000000004
    const double third = 1.0 / 3.0; // 0.33333333333333331
    ASSERT_EQ(bits(sum), 0x3FD3333333333334u);
    // Each value needs more than the 15 digits shown, so rereading the edit's text would change
    // it: sum is shown as 0.3. The last entry also has an imaginary part in real mode, which must
    // survive as well.
    const struct {
        TComplexData value;
        bool realMode;
    } values[] = {{{sum, 0}, false}, {{third, 0}, false}, {{third, sum}, false},
                  {{-sum * 1e-300, 0}, false}, {{sum, 0}, true}, {{third, -sum}, true}};
    // How the dialog is left without an edit: Ok clicked, Enter in the edit, the edit left then Ok.
    const std::function<void(TFModifyConstanteBox &)> ways[] = {
        [](TFModifyConstanteBox &f) { QTest::mouseClick(f.ButtonOk, Qt::LeftButton); },
        [](TFModifyConstanteBox &f) { QTest::keyClick(f.EditConstante, Qt::Key_Return); },
        [](TFModifyConstanteBox &f) {
            // Leaving the edit is the delicate way, since it reads the text; unchanged text must
            // not replace the stored value by its rounded form.
            f.EditConstanteExit();
            f.ButtonOkClick();
        }};
    for (const auto &c : values) {
        evalState().BNumberModeReal = c.realMode;
        for (const auto &way : ways) {
            TModifyConstanteDialog d;
            d.ConstanteName = QStringLiteral("kq");
            d.Value = c.value;
            setModalFormRunner([&](TModalForm &form) {
                auto &f = static_cast<TFModifyConstanteBox &>(form);
                way(f);
                return f.ModalResult();
            });
            ASSERT_TRUE(d.execute());
            EXPECT_EQ(bits(d.Value.Real), bits(c.value.Real)) << c.value.Real;
            EXPECT_EQ(bits(d.Value.Imaginary), bits(c.value.Imaginary)) << c.value.Imaginary;
        }
    }
    // The number mode is global state, and other tests of this fixture require it to be complex.
    evalState().BNumberModeReal = false;
    // Typed values, the shown text among them, are read from what was typed.
    const struct {
        // The value is sum throughout, shown as 0.3. Typing "0.3" must therefore give the double
        // 0.3, whose bits differ from those of sum, even though the text equals the one shown
        // before.
        const char *typed;
        double re, im;
    } typed[] = {{"0.30000000000000004", sum, 0}, {"0.3", 0.3, 0}, {"0,1", 0.1, 0},
                 {"0.3333333333333333+0.30000000000000004i", third, sum}};
    for (const auto &t : typed) {
        TModifyConstanteDialog d;
        d.ConstanteName = QStringLiteral("kq");
        d.Value = TComplexData{sum};
        setModalFormRunner([&](TModalForm &form) {
            auto &f = static_cast<TFModifyConstanteBox &>(form);
            f.EditConstante->selectAll();
            // The text is removed and entered by key events, as a user would do it, so even an
            // identical text counts as typed.
            QTest::keyClick(f.EditConstante, Qt::Key_Backspace);
            QTest::keyClicks(f.EditConstante, QString::fromLatin1(t.typed));
            QTest::mouseClick(f.ButtonOk, Qt::LeftButton);
            return f.ModalResult();
        });
        ASSERT_TRUE(d.execute());
        EXPECT_EQ(bits(d.Value.Real), bits(t.re)) << t.typed;
        EXPECT_EQ(bits(d.Value.Imaginary), bits(t.im)) << t.typed;
    }
}

TEST_F(ConstantDialog, AWishedPlaceBeyondTheScreenIsBroughtBackFlushWithItsEdge)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    TFModifyConstanteBox f;
    f.ConstanteName = QStringLiteral("une_constante_au_nom_vraiment_tres_long_pour_le_libelle");
    // The window would lie wholly beyond the right edge. Just the horizontal place is corrected;
    // the top of 40 fits and is kept.
    f.WishedLeft = screen.right() + 500;
    f.WishedTop = 40;
    f.show();
    // The frame is measured, not the client area, so the window's border has to be on the screen
    // too.
    EXPECT_EQ(f.frameGeometry().right(), screen.right());
    EXPECT_EQ(f.y(), 40);
    // The name is too long for the label and is cut with dots, but the equals sign stays.
    EXPECT_TRUE(f.LabelConstanteName->text().endsWith(QStringLiteral("... =")));
    f.hide();
    // The wished place is applied when the form is shown, hence the hide before and the show
    // after. With both coordinates negative, the frame lands in the top left corner.
    f.WishedLeft = -300;
    f.WishedTop = -300;
    f.show();
    EXPECT_EQ(f.frameGeometry().topLeft(), screen.topLeft());
    f.hide();
}
