// The options dialog of the help bubbles, shown offscreen and driven by synthesized clicks and
// keys: the switch of each tab, the sizes, the palette and the colour chooser, the reset and
// the saving, and the four previews checked by their pixels.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "../platform/qtapp.h"
#include "catalogue/hintoptionswindow.h"
#include "common/canvas/colors.h"
#include "common/program/dialogs.h"
#include "common/text/hinttext.h"
#include "controls/colors/colorpalettemenu.h"
#include "controls/colors/colorscontainer.h"
#include "controls/colors/mycolordialog.h"
#include "language/optable/combolist.h"
#include "language/optable/operatortable.h"
#include "platform/apphints.h"
#include "platform/settingsstore.h"
#include "settings/textoptions.h"

using namespace jorvane;

namespace {

// Indexed by hint kind, so the order must be that of THintKind. The entries are the middle part of
// the control names: named("Edit", 2, "_SIZETXT") gives "EditOPARGHINT_SIZETXT".
const char *const KindNames[HintKindCount] = {"HINT", "OPHINT", "OPARGHINT", "OPLISTHINT"};

// The dialog works on program-wide state: the hint options, the palette, the stored words, the
// settings file, the message dialogs and the runner of modal forms. SetUp puts each into a known
// state and TearDown undoes it, so a test may change them freely. A test that touches further
// global state has to restore it itself.
class HintOptionsDialog : public ::testing::Test {
protected:
    TestApp app;
    QTemporaryDir dir;
    SilentDialogs silent;
    std::unique_ptr<TMyComboList> savedWords;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        setSettingsFileForTests(dir.filePath(QStringLiteral("jorvane.ini")));
        setDialogs(&silent);
        hintOptions().reset();
        ColorsContainer() = TColorsContainer();
        setModalFormRunner(nullptr);
        // Stored words, some beginning with "in".
        savedWords = std::move(operatorTable().OperatorCompletionList);
        // Seven of the nine words begin with "in", one more than the six rows that the palette
        // test reckons with in the completion preview.
        auto words = std::make_unique<TMyComboList>();
        for (const char *w : {"abs", "inka", "inkb", "inkc", "inkd", "inke", "inkf", "inkg", "kb"})
            words->AddUnique(QString::fromLatin1(w));
        operatorTable().OperatorCompletionList = std::move(words);
    }
    void TearDown() override
    {
        operatorTable().OperatorCompletionList = std::move(savedWords);
        // The runners set by the tests capture local variables by reference, and the silent
        // dialogs are a member of this fixture. Both must be unhooked here, before what they point
        // to is gone.
        setModalFormRunner(nullptr);
        setDialogs(nullptr);
        setSettingsFileForTests(QString());
        hintOptions().reset();
        // Comes after the reset, so that the application's hint display is set from the defaults
        // and not from what the last test left, such as a general switch turned off.
        ApplyHintDisplay();
        ColorsContainer() = TColorsContainer();
    }

    // Searches the whole widget tree below the form. A missing control, or one of another class,
    // is recorded as a failure and null is returned; ASSERT could not be used, as it needs a
    // function returning void.
    template <class T>
    static T *child(QWidget &form, const QString &name)
    {
        T *w = form.findChild<T *>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    static QString named(const char *prefix, int kind, const char *suffix = "")
    {
        return QString::fromLatin1(prefix) + QString::fromLatin1(KindNames[kind]) + QString::fromLatin1(suffix);
    }
    static void click(QAbstractButton *b)
    {
        // A failed ASSERT leaves this helper alone: the calling test is marked as failed but runs
        // on.
        ASSERT_NE(b, nullptr);
        // A check box reacts on its box and caption, at its left.
        const QPoint at = qobject_cast<QCheckBox *>(b) ? QPoint(6, b->height() / 2) : b->rect().center();
        QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, at);
    }
    static void showTab(TFHintOptions &form, int kind)
    {
        // Relies on the tabs standing in the order of THintKind.
        form.PageControl->setCurrentIndex(kind);
    }
};

TEST_F(HintOptionsDialog, LayoutCaptionsAndStartState)
{
    TFHintOptions form;
    // The dialog has to be shown, because isVisible is true only when a widget and its parents
    // are. For the same reason each tab is brought to the front before its preview is checked.
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Options des bulles d'aide"));
    EXPECT_GE(form.width(), 447);
    EXPECT_GE(form.height(), 191);
    const QStringList tabs = {QStringLiteral("Générales"), QStringLiteral("Operateurs"),
                              QStringLiteral("Arguments des opérateurs"), QStringLiteral("Achèvement de syntaxe")};
    // Stops the test on a wrong count, because the loops below use the pages by index and
    // widget(k) is null for a page that does not exist.
    ASSERT_EQ(form.PageControl->count(), 4);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(form.PageControl->tabText(k), tabs[k]);
    EXPECT_EQ(form.PageControl->currentIndex(), 0);
    for (int k = 0; k < HintKindCount; ++k) {
        showTab(form, k);
        EXPECT_EQ(child<QCheckBox>(form, named("CheckBox", k))->text(), QStringLiteral("Actives"));
        EXPECT_EQ(child<QCheckBox>(form, named("CheckBox", k, "_BLENDING"))->text(), QStringLiteral("Apparition douce"));
        EXPECT_EQ(child<QLineEdit>(form, named("Edit", k, "_SIZETXT"))->text(), QStringLiteral("8"));
        // The pointer is dropped: the call itself is the check that the control exists with this
        // class.
        child<TUpDown>(form, named("UpDown", k, "_SIZETXT"));
        child<TColorMenuButton>(form, named("TBSubmenuItem", k, "_COLBKG"));
        child<TColorMenuButton>(form, named("TBSubmenuItem", k, "_COLTXT"));
        // Asks findChild directly, since child would record a failure on the three tabs where the
        // button is rightly absent.
        EXPECT_EQ(form.findChild<TColorMenuButton *>(named("TBSubmenuItem", k, "_COLSELECTED")) != nullptr,
                  k == hkCompletion);
        EXPECT_TRUE(child<QWidget>(form, named("Image", k))->isVisible());
        EXPECT_FALSE(form.PreviewImage(THintKind(k)).isNull());
        // Nothing of the tab is cut by the dialog's size.
        QWidget *page = form.PageControl->widget(k);
        // A widget may sit inside a group within the page, so its origin is mapped to the page
        // first: at (10, 5) in a box at (20, 30), it is compared as (30, 35). Hidden widgets are
        // passed over.
        for (QWidget *w : page->findChildren<QWidget *>())
            if (w->isVisible()) {
                const QRect r(w->mapTo(page, QPoint(0, 0)), w->size());
                EXPECT_TRUE(page->rect().contains(r)) << w->objectName().toStdString();
            }
    }
    for (QWidget *b : {static_cast<QWidget *>(form.tousparametresdefaut), static_cast<QWidget *>(form.reinitialisertous),
                       static_cast<QWidget *>(form.cmdExit)}) {
        // geometry() is in the parent's coordinates, so this comparison holds as long as the
        // buttons are direct children of the form. The width check against the size hint finds
        // captions that would be cut.
        EXPECT_TRUE(form.rect().contains(b->geometry()));
        EXPECT_GE(b->width(), b->sizeHint().width());
    }
    // With the design defaults nothing is to reset or to keep.
    EXPECT_FALSE(form.reinitialisertous->isEnabled());
    EXPECT_FALSE(form.tousparametresdefaut->isEnabled());
    EXPECT_EQ(form.tousparametresdefaut->text(), QStringLiteral("Toutes les options actuelles par défaut ?"));
    EXPECT_EQ(form.reinitialisertous->text(), QStringLiteral("Réinitialiser toutes les options ?"));
}

TEST_F(HintOptionsDialog, UntickingActivesDisablesItsTabOnly)
{
    // Member pointers in the order of THintKind, so that one loop can test the four switches;
    // hintOptions().*active[k] reads the switch of kind k.
    bool HintOptions::*const active[HintKindCount] = {&HintOptions::BHINT, &HintOptions::BOPHINT,
                                                      &HintOptions::BOPARGHINT, &HintOptions::BOPLISTHINT};
    for (int k = 0; k < HintKindCount; ++k) {
        // The options are reset before the dialog is built, since it takes its start state from
        // them. Each pass needs a new dialog too: the save button stays enabled once a change was
        // made.
        hintOptions().reset();
        TFHintOptions form;
        form.show();
        showTab(form, k);
        auto *box = child<QCheckBox>(form, named("CheckBox", k));
        click(box);
        EXPECT_FALSE(hintOptions().*active[k]) << k;
        EXPECT_EQ(box->text(), QStringLiteral("Inactives"));
        QList<QWidget *> controls = {child<QWidget>(form, named("TBSubmenuItem", k, "_COLBKG")),
                                     child<QWidget>(form, named("TBSubmenuItem", k, "_COLTXT")),
                                     child<QWidget>(form, named("Edit", k, "_SIZETXT")),
                                     child<QWidget>(form, named("UpDown", k, "_SIZETXT")),
                                     child<QWidget>(form, named("CheckBox", k, "_BLENDING"))};
        // Added for this kind alone, as child would fail the test on a tab without the button.
        if (k == hkCompletion)
            controls << child<QWidget>(form, named("TBSubmenuItem", k, "_COLSELECTED"));
        for (QWidget *w : controls)
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        EXPECT_FALSE(child<QWidget>(form, named("Image", k))->isVisible());
        EXPECT_TRUE(box->isEnabled());
        EXPECT_TRUE(form.reinitialisertous->isEnabled());
        EXPECT_TRUE(form.tousparametresdefaut->isEnabled());
        // The other tabs keep their state.
        for (int o = 0; o < HintKindCount; ++o)
            if (o != k) {
                EXPECT_TRUE(hintOptions().*active[o]);
                // isEnabled does not depend on visibility, so the other tabs need not be brought
                // to the front.
                EXPECT_TRUE(child<QWidget>(form, named("Edit", o, "_SIZETXT"))->isEnabled());
            }
        // The general switch is the application's.
        EXPECT_EQ(ApplicationHintsShown(), k != hkGeneral);
        // Ticked again, all comes back.
        click(box);
        EXPECT_TRUE(hintOptions().*active[k]);
        EXPECT_EQ(box->text(), QStringLiteral("Actives"));
        for (QWidget *w : controls)
            EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
        EXPECT_TRUE(child<QWidget>(form, named("Image", k))->isVisible());
        // The reset button follows the difference from the defaults: ticking the box again undoes
        // the only change, so there is nothing left to reset.
        EXPECT_FALSE(form.reinitialisertous->isEnabled());
        // Once enabled, the save button stays so.
        EXPECT_TRUE(form.tousparametresdefaut->isEnabled());
    }
    EXPECT_TRUE(ApplicationHintsShown());
}

TEST_F(HintOptionsDialog, BlendingBoxSwitchesItsCaption)
{
    TFHintOptions form;
    form.show();
    showTab(form, hkArgument);
    auto *box = child<QCheckBox>(form, named("CheckBox", hkArgument, "_BLENDING"));
    click(box);
    EXPECT_FALSE(hintOptions().OPARGHINT_BLENDING);
    EXPECT_EQ(box->text(), QStringLiteral("Apparition prompte"));
    EXPECT_TRUE(form.reinitialisertous->isEnabled());
}

TEST_F(HintOptionsDialog, ResetThenKeepWritesTheSection)
{
    // Set before the dialog exists. Differences found on opening enable the reset button but not
    // the save button, which waits for a change made in the dialog.
    hintOptions().OPHINT_POLNAME = QStringLiteral("Courier");
    hintOptions().BHINTGRAPH2D = false;
    hintOptions().HINT_SIZETXT = 14;
    hintOptions().OPLISTHINT_COLSELECTED = RGBColor(1, 2, 3);
    hintOptions().BOPARGHINT = false;
    TFHintOptions form;
    form.show();
    EXPECT_TRUE(form.reinitialisertous->isEnabled());
    EXPECT_FALSE(form.tousparametresdefaut->isEnabled());
    EXPECT_EQ(child<QLineEdit>(form, named("Edit", hkGeneral, "_SIZETXT"))->text(), QStringLiteral("14"));

    click(form.reinitialisertous);
    // A newly built HintOptions holds the design defaults, used here for comparison.
    const HintOptions d;
    EXPECT_EQ(hintOptions().HINT_SIZETXT, 8);
    EXPECT_EQ(hintOptions().OPLISTHINT_COLSELECTED, d.OPLISTHINT_COLSELECTED);
    EXPECT_TRUE(hintOptions().BOPARGHINT);
    // The fonts and the graph switches are not the dialog's.
    EXPECT_EQ(hintOptions().OPHINT_POLNAME, QStringLiteral("Courier"));
    EXPECT_FALSE(hintOptions().BHINTGRAPH2D);
    EXPECT_EQ(child<QLineEdit>(form, named("Edit", hkGeneral, "_SIZETXT"))->text(), QStringLiteral("8"));
    EXPECT_TRUE(child<QWidget>(form, named("Edit", hkArgument, "_SIZETXT"))->isEnabled());
    EXPECT_FALSE(form.reinitialisertous->isEnabled());
    EXPECT_TRUE(form.tousparametresdefaut->isEnabled());
    // The reset changes the options in memory; the file gets nothing until the save button is
    // clicked.
    EXPECT_FALSE(SettingsStore().ValueExists(QStringLiteral("HintOptions"), QStringLiteral("HINT_SIZETXT")));

    // A size of 12, then kept as the default.
    showTab(form, hkGeneral);
    child<QLineEdit>(form, named("Edit", hkGeneral, "_SIZETXT"))->setText(QStringLiteral("12"));
    click(form.tousparametresdefaut);
    EXPECT_FALSE(form.tousparametresdefaut->isEnabled());
    SettingsStore s;
    const QString section = QStringLiteral("HintOptions");
    // The fallback passed to each read differs from the expected value, for instance true where
    // false is expected, so a key missing from the file makes the check fail instead of passing by
    // chance.
    EXPECT_EQ(s.ReadInteger(section, QStringLiteral("HINT_SIZETXT"), 0), 12);
    EXPECT_EQ(s.ReadString(section, QStringLiteral("OPHINT_POLNAME"), QString()), QStringLiteral("Courier"));
    EXPECT_FALSE(s.ReadBool(section, QStringLiteral("BHINTGRAPH2D"), true));
    EXPECT_TRUE(s.ReadBool(section, QStringLiteral("BOPARGHINT"), false));
    // This option was put back to its default by the reset and is found in the file all the same:
    // saving also writes values equal to the defaults.
    EXPECT_EQ(s.ReadInteger(section, QStringLiteral("OPLISTHINT_COLSELECTED"), 0), RGBColor(0, 0, 208));
    // And read back as the program starts.
    hintOptions().reset();
    LoadHintOptions();
    EXPECT_EQ(hintOptions().HINT_SIZETXT, 12);
    EXPECT_EQ(hintOptions().OPHINT_POLNAME, QStringLiteral("Courier"));
}

TEST_F(HintOptionsDialog, KeepingThatFailsLeavesTheButtonAndSaysSo)
{
    // The settings file would go under a plain file: it cannot be written.
    QFile blocker(dir.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    setSettingsFileForTests(dir.filePath(QStringLiteral("plain/jorvane.ini")));
    // A size other than 8 enables the reset button, and the click on that button enables the save
    // button, which this test needs before it can try to save.
    hintOptions().HINT_SIZETXT = 11;
    TFHintOptions form;
    form.show();
    click(form.reinitialisertous);
    ASSERT_TRUE(form.tousparametresdefaut->isEnabled());
    // Counted just before the click, so that exactly one message is put down to the failed save.
    // The button stays enabled, so the user can try again.
    const int messages = silent.MessageCount;
    click(form.tousparametresdefaut);
    EXPECT_TRUE(form.tousparametresdefaut->isEnabled());
    EXPECT_EQ(silent.MessageCount, messages + 1);
    EXPECT_FALSE(silent.LastText.isEmpty());
}

TEST_F(HintOptionsDialog, SizeEditRules)
{
    TFHintOptions form;
    form.show();
    auto *edit = child<QLineEdit>(form, named("Edit", hkOperator, "_SIZETXT"));
    showTab(form, hkOperator);
    // Each text is typed over a size of 8.
    const struct {
        const char *text;
        int size;
        // What the edit holds afterwards, which can differ from the size taken: "40000" stays in
        // the edit while the option is limited to 400.
        const char *shown;
    } cases[] = {
        {"", 8, ""},      {"-", 8, "-"},     {"+", 8, "+"},       {"0", 1, "0"},
        {"-5", 1, "-5"},  {"12", 12, "12"},  {"abc", 8, "8"},     {"1.5", 8, "8"},
        {"99999999999", 8, "8"}, {"40000", 400, "40000"}, {"401", 400, "401"}, {"8", 8, "8"},
    };
    // Numbers are limited to 1 to 400 without rewriting the text: "0" and "-5" give 1, "401" gives
    // 400. An empty text or a lone sign may be the start of a number, so text and size are both
    // left alone. Text that is no whole number, or is too large for an int such as 99999999999, is
    // replaced by the current size.
    for (const auto &c : cases) {
        // Put back for each case because refused text falls back to the current size: after "12",
        // the case "abc" would otherwise show 12 instead of 8.
        hintOptions().OPHINT_SIZETXT = 8;
        edit->setText(QString::fromLatin1(c.text));
        EXPECT_EQ(hintOptions().OPHINT_SIZETXT, c.size) << c.text;
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.shown)) << c.text;
    }
    // Typed keys: only digits reach the edit.
    hintOptions().OPHINT_SIZETXT = 8;
    edit->setText(QStringLiteral("8"));
    edit->setFocus();
    // With the old text selected, the first digit replaces it. Without this the keys would be
    // added to the 8, giving "812" and a size of 400. The letters, the minus and the space are
    // dropped, leaving "12".
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("1a-2 x"));
    EXPECT_EQ(edit->text(), QStringLiteral("12"));
    EXPECT_EQ(hintOptions().OPHINT_SIZETXT, 12);
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), QStringLiteral("1"));
    EXPECT_EQ(hintOptions().OPHINT_SIZETXT, 1);
    // Return and backspace must pass the filter along with the digits. The signs are refused as
    // keys, although the cases above show that text set by the program may hold them.
    for (QChar ch : QStringLiteral("0123456789\r\b"))
        EXPECT_TRUE(TFHintOptions::EditOnKeyPress(ch));
    for (QChar ch : QStringLiteral("-+ .,ae"))
        EXPECT_FALSE(TFHintOptions::EditOnKeyPress(ch));
    // The arrows.
    auto *updown = child<TUpDown>(form, named("UpDown", hkOperator, "_SIZETXT"));
    click(updown->ButtonUp);
    EXPECT_EQ(edit->text(), QStringLiteral("2"));
    EXPECT_EQ(hintOptions().OPHINT_SIZETXT, 2);
    // From 2 the first click gives 1 and the second changes nothing, as 1 is the smallest size.
    click(updown->ButtonDown);
    click(updown->ButtonDown);
    EXPECT_EQ(edit->text(), QStringLiteral("1"));
    EXPECT_EQ(hintOptions().OPHINT_SIZETXT, 1);
    // A larger size gives a larger preview.
    const QSize small = form.PreviewImage(hkOperator).size();
    edit->setText(QStringLiteral("20"));
    EXPECT_GT(form.PreviewImage(hkOperator).height(), small.height());
    // The edit of a hidden dialog does not count (the dialog fills it in as it opens).
    form.hide();
    edit->setText(QStringLiteral("30"));
    EXPECT_EQ(hintOptions().OPHINT_SIZETXT, 20);
}

// Pixels of an image near a colour (antialiased text keeps its colour only where a stroke
// covers a whole pixel).
int pixelsOf(const QImage &img, TColor c, QRect area = QRect())
{
    // The default QRect is null and stands for the whole image. Any other area must lie inside the
    // image, since each of its pixels is read.
    if (area.isNull())
        area = img.rect();
    int n = 0;
    // bottom() and right() of a QRect are the last row and column inside it, hence the <= in both
    // loops.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = img.pixel(x, y);
            // Adds 1 when all three channels differ by less than 40. Against pure red, (220, 30,
            // 0) counts with differences of 35, 30 and 0, while (200, 0, 0) does not, as its red
            // is 55 away.
            n += std::abs(qRed(p) - RedOf(c)) < 40 && std::abs(qGreen(p) - GreenOf(c)) < 40 &&
                 std::abs(qBlue(p) - BlueOf(c)) < 40;
        }
    return n;
}

int paletteIndexOf(TColor c)
{
    // Gives -1 for a colour not in the palette. The result also serves as an index into the menu's
    // swatches, so these must stand in the order of the palette.
    return int(ColorsContainer().Colors.indexOf(c));
}

TEST_F(HintOptionsDialog, PaletteClickSetsTheButtonsOptionAndPreview)
{
    const TColor red = RGBColor(255, 0, 0), lime = RGBColor(0, 255, 0);
    // Both colours must be found before the loop, where their index is used to pick a swatch.
    ASSERT_GE(paletteIndexOf(red), 0);
    ASSERT_GE(paletteIndexOf(lime), 0);
    enum Probe { Background, Text, Selected };
    const struct {
        const char *button;
        // A member pointer, so that the loop can check the option of this button and, through the
        // other rows, that no other colour moved.
        int HintOptions::*option;
        THintKind kind;
        Probe probe;
    } cases[] = {
        {"TBSubmenuItemHINT_COLBKG", &HintOptions::HINT_COLBKG, hkGeneral, Background},
        {"TBSubmenuItemHINT_COLTXT", &HintOptions::HINT_COLTXT, hkGeneral, Text},
        {"TBSubmenuItemOPHINT_COLBKG", &HintOptions::OPHINT_COLBKG, hkOperator, Background},
        {"TBSubmenuItemOPHINT_COLTXT", &HintOptions::OPHINT_COLTXT, hkOperator, Text},
        {"TBSubmenuItemOPARGHINT_COLBKG", &HintOptions::OPARGHINT_COLBKG, hkArgument, Background},
        {"TBSubmenuItemOPARGHINT_COLTXT", &HintOptions::OPARGHINT_COLTXT, hkArgument, Text},
        {"TBSubmenuItemOPLISTHINT_COLBKG", &HintOptions::OPLISTHINT_COLBKG, hkCompletion, Background},
        {"TBSubmenuItemOPLISTHINT_COLTXT", &HintOptions::OPLISTHINT_COLTXT, hkCompletion, Text},
        {"TBSubmenuItemOPLISTHINT_COLSELECTED", &HintOptions::OPLISTHINT_COLSELECTED, hkCompletion, Selected},
    };
    for (const auto &c : cases) {
        hintOptions().reset();
        TFHintOptions form;
        form.show();
        showTab(form, c.kind);
        auto *button = child<TColorMenuButton>(form, QString::fromLatin1(c.button));
        ASSERT_NE(button, nullptr);
        // Backgrounds are tried with lime and texts with red. Each pass changes one of the
        // colours, so the two do not meet in a preview.
        const TColor colour = c.probe == Background ? lime : red;
        const int before = pixelsOf(form.PreviewImage(c.kind), colour);
        // What opening the button's menu does first, then a click on the swatch.
        ASSERT_TRUE(button->OnPopup);
        // The one menu serves all the colour buttons, and OnPopup makes this button its current
        // item. A swatch triggered without that step would not be tied to this button.
        button->OnPopup();
        EXPECT_EQ(form.TBSubmenuItem1->CurrentColorItem(), button);
        form.TBSubmenuItem1->SwatchItems()[paletteIndexOf(colour)]->trigger();
        EXPECT_EQ(hintOptions().*c.option, colour) << c.button;
        EXPECT_EQ(button->ShownColor, colour);
        // No other colour changed.
        for (const auto &o : cases)
            if (o.option != c.option) {
                EXPECT_EQ(hintOptions().*o.option, HintOptions().*o.option) << o.button;
            }
        EXPECT_TRUE(form.reinitialisertous->isEnabled());
        EXPECT_TRUE(form.tousparametresdefaut->isEnabled());

        const QImage img = form.PreviewImage(c.kind);
        ASSERT_FALSE(img.isNull());
        if (c.probe == Background) {
            // A corner inside the frame.
            EXPECT_EQ(img.pixel(2, img.height() - 3), QColor(0, 255, 0).rgb()) << c.button;
        } else {
            const int after = pixelsOf(img, colour);
            // None of the colour may be there beforehand, or the pixels counted afterwards would
            // not prove that the new option was drawn.
            EXPECT_EQ(before, 0) << c.button;
            EXPECT_GT(after, 3) << c.button;
        }
        if (c.kind == hkCompletion) {
            // The third row is the selected one: its text only has the selected colour.
            const int rows = 6;
            // The 2 takes off the frame's top and bottom lines. An image 98 high gives rows of 16,
            // so the third row begins at y = 33. Both areas stop short of the right edge to leave
            // out the scroll bar.
            const int rowHeight = (img.height() - 2) / rows;
            const QRect third(1, 1 + 2 * rowHeight, img.width() - 20, rowHeight);
            const QRect first(1, 1, img.width() - 20, rowHeight);
            if (c.probe == Selected) {
                EXPECT_GT(pixelsOf(img, colour, third), 3);
                EXPECT_EQ(pixelsOf(img, colour, first), 0);
            }
            if (c.probe == Text) {
                EXPECT_GT(pixelsOf(img, colour, first), 3);
                EXPECT_EQ(pixelsOf(img, colour, third), 0);
            }
        }
    }
}

TEST_F(HintOptionsDialog, OtherColoursGoesThroughTheChooser)
{
    const TColor chosen = RGBColor(12, 34, 56);
    int runs = 0;
    TColor offered = -1;
    // Takes the place of running the form modally: it fills in the chooser and returns the result
    // at once. ASSERT cannot be used in a lambda that returns int, so a wrong form is reported and
    // then cancelled. The casts give the returns one type, which the deduced return type requires.
    setModalFormRunner([&](TModalForm &f) {
        ++runs;
        auto *box = dynamic_cast<TMyColorBox *>(&f);
        EXPECT_NE(box, nullptr);
        if (!box)
            return int(mrCancel);
        offered = box->OldColor;
        box->ChosenColor = chosen;
        box->CurrentColor = chosen;
        return int(mrOk);
    });
    TFHintOptions form;
    form.show();
    showTab(form, hkOperator);
    auto *button = child<TColorMenuButton>(form, QStringLiteral("TBSubmenuItemOPHINT_COLBKG"));
    button->OnPopup();
    // Pure blue is in the palette: its swatch is the checked one.
    EXPECT_FALSE(form.TBSubmenuItem1->OtherColorsItem()->isChecked());
    form.TBSubmenuItem1->OtherColorsItem()->trigger();
    EXPECT_EQ(runs, 1);
    // The chooser must open on the button's present colour, here the default background of the
    // operator hints.
    EXPECT_EQ(offered, RGBColor(0, 0, 255));
    EXPECT_EQ(hintOptions().OPHINT_COLBKG, chosen);
    // The colour joined the palette and the rebuilt menu.
    EXPECT_GE(paletteIndexOf(chosen), ColorsContainer().FirstCustom());
    bool inMenu = false;
    // The items are fetched again because the menu was rebuilt when the colour was added.
    for (QAction *a : form.TBSubmenuItem1->SwatchItems())
        inMenu = inMenu || TColorPaletteMenu::ItemColor(a) == chosen;
    EXPECT_TRUE(inMenu);
    EXPECT_EQ(button->ShownColor, chosen);
    const QImage img = form.PreviewImage(hkOperator);
    EXPECT_EQ(img.pixel(2, img.height() - 3), QColor(12, 34, 56).rgb());
    EXPECT_TRUE(form.tousparametresdefaut->isEnabled());

    // Cancelled: the colour stays.
    setModalFormRunner([&](TModalForm &) {
        ++runs;
        return int(mrCancel);
    });
    button->OnPopup();
    form.TBSubmenuItem1->OtherColorsItem()->trigger();
    // Shows that the chooser did run a second time, so the unchanged colour is due to the
    // cancelling.
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(hintOptions().OPHINT_COLBKG, chosen);
}

TEST_F(HintOptionsDialog, PaletteRebuildsReachTheDialogWhileItExists)
{
    const TColor added = RGBColor(3, 141, 59);
    {
        TFHintOptions form;
        const int before = int(form.TBSubmenuItem1->SwatchItems().size());
        ColorsContainer().AddColor(added);
        UpdateAllToolBarColors();
        // Exactly one more item means that the rebuild replaced the old swatches; adding the new
        // set to them would more than double the count.
        EXPECT_EQ(int(form.TBSubmenuItem1->SwatchItems().size()), before + 1);
    }
    // Gone: a rebuild must not reach the freed dialog.
    ColorsContainer().AddColor(RGBColor(4, 5, 6));
    UpdateAllToolBarColors();
}

TEST_F(HintOptionsDialog, PreviewsShowTheirTexts)
{
    // Black on white makes the pixel count below independent of the default colours. Both are set
    // before the dialog is built, and the previews are read without showing it.
    hintOptions().HINT_COLBKG = clWhite;
    hintOptions().HINT_COLTXT = clBlack;
    TFHintOptions form;
    // The general preview: the sample text within 280 pixels and a grey frame.
    const QImage g = form.PreviewImage(hkGeneral);
    // The 12 leaves room for the margins and the frame around the wrapped text.
    EXPECT_LE(g.width(), HintMaxWidth + 12);
    EXPECT_GT(g.height(), 20);
    EXPECT_EQ(g.pixel(0, g.height() / 2), QColor(128, 128, 128).rgb());
    EXPECT_EQ(g.pixel(g.width() - 1, g.height() / 2), QColor(128, 128, 128).rgb());
    EXPECT_GT(pixelsOf(g, clBlack, g.rect().adjusted(1, 1, -1, -1)), 20);
    // The argument preview has two lines, the completion list its words and a scroll bar.
    EXPECT_GT(form.PreviewImage(hkArgument).height(), 2 * QFontMetrics(QFont()).height() - 6);
    const QImage list = form.PreviewImage(hkCompletion);
    EXPECT_GT(list.width(), 40);
    // Without stored words the list is empty but still drawn.
    operatorTable().OperatorCompletionList.reset();
    // The dialog is not told that the words are gone, so the previews are drawn again by hand.
    // TearDown puts the saved list back.
    form.DrawImageHint();
    EXPECT_FALSE(form.PreviewImage(hkCompletion).isNull());
}

TEST_F(HintOptionsDialog, RunOpensOneDialogAtATime)
{
    int runs = 0;
    // The runner asks for the dialog again from inside the first request. If that nested request
    // were not ignored, the runner would call itself without end.
    setModalFormRunner([&](TModalForm &f) {
        ++runs;
        EXPECT_NE(dynamic_cast<TFHintOptions *>(&f), nullptr);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Options des bulles d'aide"));
        // A second request while it is open is ignored.
        RunHintOptions(nullptr);
        return int(mrCancel);
    });
    RunHintOptions(nullptr);
    EXPECT_EQ(runs, 1);
    // Released: the next request opens a new one.
    RunHintOptions(nullptr);
    // The second run shows that closing the dialog lifts the block on further requests.
    EXPECT_EQ(runs, 2);
}

TEST_F(HintOptionsDialog, CloseButtonAndCtrlF)
{
    TFHintOptions form;
    form.show();
    // Closing must hide the form without deleting it: it lives on the stack here and is shown
    // again below.
    click(form.cmdExit);
    EXPECT_FALSE(form.isVisible());
    form.show();
    form.activateWindow();
    // Activation arrives from the window system later than the call, so the test waits for it; Qt
    // lets a shortcut act only in the active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QTest::keyClick(&form, Qt::Key_F, Qt::ControlModifier);
    EXPECT_FALSE(form.isVisible());
}

} // namespace
