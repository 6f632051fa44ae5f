// The "Autres options" dialog over the calculator window: prefixes, recent-file counts, graph
// options, the imaginary unit, the start document, the reset and the prefix check at start-up.
#include "calculatorwindowfixture.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>

#include "calculator/windows/configurationwindow.h"
#include "controls/widgets/modalform.h"
#include "controls/widgets/recentfilelist.h"
#include "graph2d/window/tfgraphiques.h"
#include "platform/messagedialog.h"
#include "platform/richprint.h"
#include "settings/textoptions.h"

using namespace jorvane;

namespace {

// Drives the options dialog through the same mouse clicks and key presses a user would make, then
// checks what reached the options, the calculator form, the graph windows and the files on disk.
// Each test gets its dialog from open(), acts on it through click(), choose() or typePrefix(), and
// reads the outcome from the shared options() and evalState() or from the controls. The fixture
// owns one dialog at a time, and a test that opens a second one resets cfg first. The runners and
// the name check are process-wide hooks, so the teardown removes them after each test.
class Configuration : public CalculatorWindowFixture {
protected:
    // The dialog goes first, while the calculator window behind it still exists. The runners that
    // tests install capture locals of the test body by reference, and those locals are gone by
    // now, so the hooks are emptied before the base class does its own cleanup.
    void TearDown() override
    {
        cfg.reset();
        setSystemDialogRunner(nullptr);
        setModalFormRunner(nullptr);
        setOperatorNameCheck(nullptr);
        CalculatorWindowFixture::TearDown();
    }
    // The returned reference is valid only until cfg is reset or assigned again.
    TFConfiguration &open()
    {
        // The new dialog is built before the assignment destroys an old one, so without a reset
        // beforehand two dialogs would exist for a moment. Tests that reopen the dialog therefore
        // call cfg.reset() first.
        cfg = std::make_unique<TFConfiguration>();
        cfg->show();
        return *cfg;
    }
    // A click on a control of the dialog, on its page.
    void click(QWidget *w)
    {
        // A control on a tab page that is not current is hidden, so its page is brought to the
        // front before the click. A control that lies on none of the three pages leaves the
        // current page as it is.
        for (QWidget *page : {cfg->TabSheetApplication, cfg->TabSheetInterpreteur, cfg->TabSheetGraphique})
            if (page->isAncestorOf(w))
                cfg->PageControl1->setCurrentWidget(page);
        // Check boxes and radio buttons take clicks on their mark and caption only.
        const bool marked = qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w);
        // The click lands 8 pixels from the left edge, or in the middle of a control narrower than
        // 16: a width of 200 gives x = 8, a width of 10 gives x = 5. The centre of a wide check
        // box could fall to the right of its caption, where a click does nothing.
        const QPoint at = marked ? QPoint(std::min(8, w->width() / 2), w->height() / 2) : w->rect().center();
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at);
    }
    // Chooses an item of a combo box in its drop-down list.
    void choose(QComboBox *combo, int index)
    {
        for (QWidget *page : {cfg->TabSheetApplication, cfg->TabSheetInterpreteur, cfg->TabSheetGraphique})
            if (page->isAncestorOf(combo))
                cfg->PageControl1->setCurrentWidget(page);
        // The item rectangles are only meaningful once the list is laid out, so the popup is
        // opened before visualRect() is asked.
        combo->showPopup();
        QAbstractItemView *view = combo->view();
        const QRect item = view->visualRect(view->model()->index(index, 0));
        // Item rectangles are in viewport coordinates, so the viewport takes the click and not the
        // view itself.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, item.center());
        // A fatal assertion leaves only this helper. The calling test goes on, and its own
        // expectations then fail as well.
        ASSERT_EQ(combo->currentIndex(), index);
    }
    // Replaces a prefix edit's text by typing, then Enter.
    void typePrefix(QLineEdit *edit, const QString &text)
    {
        click(edit);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    QString result() const { return form->Edit3_->Text(); }
    // Owns the open dialog. Resetting it ends the life of every reference that open() handed out
    // for it.
    std::unique_ptr<TFConfiguration> cfg;
};

TEST_F(Configuration, PrefixesAreCheckedOnEnterAndTheRefusedOneGivesTheStoredPrefixBack)
{
    TFConfiguration &c = open();
    // Each row gives the typed keys, the text left in the edit before Enter, and whether Enter
    // accepts it. For "k+q-r*s/" the four operator signs are dropped while typing, leaving "kqrs",
    // which is accepted. "sin" passes the typing filter unchanged and is refused on Enter.
    struct Case {
        const char *typed;
        const char *shown; // after the forbidden characters were dropped
        bool accepted;
    };
    const Case cases[] = {
        {"", "", false},           {"sin", "sin", false}, {"pi", "pi", false},
        {"2kq", "2kq", false},     {"x", "x", false},     {"jj", "jj", false},
        {"k+q-r*s/", "kqrs", true}, {"a b", "ab", true},  {"kq", "kq", true},
    };
    for (const Case &k : cases) {
        // Read anew in each round, because an accepted row changes it: when "a b" is typed the
        // stored prefix is "kqrs", and afterwards it is "ab". A refused row must give back exactly
        // this value.
        const QString stored = options().FGenText2;
        const int before = dialogs.MessageCount;
        click(c.EditFGenText2);
        c.EditFGenText2->selectAll();
        QTest::keyClick(c.EditFGenText2, Qt::Key_Backspace);
        // The keys are sent one by one, since the dropping of forbidden characters is checked
        // before Enter is pressed.
        QTest::keyClicks(c.EditFGenText2, QString::fromUtf8(k.typed));
        EXPECT_EQ(c.EditFGenText2->text(), QString::fromUtf8(k.shown)) << k.typed;
        QTest::keyClick(c.EditFGenText2, Qt::Key_Return);
        if (k.accepted) {
            EXPECT_EQ(options().FGenText2, QString::fromUtf8(k.shown)) << k.typed;
            EXPECT_TRUE(c.PrefixValid2);
            // An accepted prefix is stored silently. A message here would mean that the check had
            // run against the wrong text.
            EXPECT_EQ(dialogs.MessageCount, before) << k.typed;
        } else {
            EXPECT_EQ(options().FGenText2, stored) << k.typed;
            EXPECT_EQ(c.EditFGenText2->text(), stored) << k.typed;
            EXPECT_FALSE(c.PrefixValid2);
            ASSERT_EQ(dialogs.MessageCount, before + 1) << k.typed;
            // The message starts with the refused text as it stood in the edit, followed by the
            // fixed wording. For an empty prefix it therefore begins directly with " : ".
            EXPECT_TRUE(dialogs.LastText.startsWith(QString::fromUtf8(k.shown) +
                                                    QStringLiteral(" : préfixe non valide!\r\rMessage de l'interpréteur: \"")))
                << dialogs.LastText.toStdString();
            EXPECT_TRUE(dialogs.LastText.endsWith(QLatin1Char('"')));
            // The fixed wording takes 52 characters before the reason and one closing quote after
            // it, so more than 60 characters beyond the prefix means a reason of at least 8
            // characters.
            EXPECT_GT(dialogs.LastText.size(), QString::fromUtf8(k.shown).size() + 60); // the check's reason
            EXPECT_EQ(dialogs.LastCaption, QStringLiteral("Jorvane2.1"));
        }
    }
    // Enter never reaches the dialog's buttons.
    EXPECT_TRUE(c.isVisible());
}

TEST_F(Configuration, AnEmptyPrefixKeepsTheWindowOpenOnceAndDefaultsCloseAtOnce)
{
    // Pointers to members let one loop run over the three edits and their options. The design text
    // is the value expected back after a refusal and also labels a failure.
    const struct {
        QLineEdit *TFConfiguration::*Edit;
        QString ConfOptions::*Option;
        const char *design;
    } edits[] = {{&TFConfiguration::EditFGenText0, &ConfOptions::FGenText0, "graph"},
                 {&TFConfiguration::EditFGenText1, &ConfOptions::FGenText1, "clon"},
                 {&TFConfiguration::EditFGenText2, &ConfOptions::FGenText2, "expr"}};
    for (const auto &e : edits) {
        TFConfiguration &c = open();
        const int before = dialogs.MessageCount;
        QLineEdit *edit = c.*e.Edit;
        edit->clear(); // not confirmed with Enter: the close checks it
        // The first click on the exit button finds the empty prefix, reports it, puts the design
        // value back in the edit and leaves the window open.
        click(c.cmdExit);
        EXPECT_TRUE(c.isVisible()) << e.design;
        EXPECT_EQ(dialogs.MessageCount, before + 1);
        EXPECT_TRUE(dialogs.LastText.startsWith(QStringLiteral(" : préfixe non valide!")));
        EXPECT_EQ(edit->text(), QString::fromLatin1(e.design));
        EXPECT_EQ(options().*e.Option, QString::fromLatin1(e.design));
        // The edit now holds the restored design value, which passes the check, so this click
        // closes the window and the message count stays at one above the start.
        click(c.cmdExit);
        EXPECT_FALSE(c.isVisible()) << e.design;
        EXPECT_EQ(dialogs.MessageCount, before + 1);
        // Each edit gets a fresh dialog, so a refusal in one round cannot influence the next.
        cfg.reset();
    }
    // A prefix typed without Enter is stored by the close; Escape and Ctrl+F close too.
    for (int key : {int(Qt::Key_Escape), int(Qt::Key_F)}) {
        TFConfiguration &c = open();
        // setText() sends no Enter, so the option can receive the new prefix only through the
        // check made on closing.
        c.EditFGenText1->setText(QStringLiteral("kb"));
        c.activateWindow(); // a modal dialog is the active window
        ASSERT_TRUE(QTest::qWaitForWindowActive(&c));
        // Escape is sent bare and F with Control. Both must take the same route as the exit
        // button, including the storing of the prefix.
        QTest::keyClick(&c, Qt::Key(key), key == Qt::Key_F ? Qt::ControlModifier : Qt::NoModifier);
        EXPECT_FALSE(c.isVisible()) << key;
        EXPECT_EQ(options().FGenText1, QStringLiteral("kb"));
        cfg.reset();
    }
}

TEST_F(Configuration, RecentCountZeroHidesTheListEverywhereAndKeepsItsLength)
{
    SetOperatorPads(nullptr);
    // The test owns this window through a plain pointer and deletes it at the end, after the
    // dialog.
    TFGraphiques *graph = CreateFGraphiques();
    ASSERT_NE(graph, nullptr);
    // One row per recent-file list: the combo box, the option for the length, the option for the
    // visibility, the list itself, its menu item, its toolbar item and the design length. Length
    // and visibility are separate options, which is why choosing zero can hide a list without
    // losing its length.
    const struct {
        QComboBox *TFConfiguration::*Combo;
        int ConfOptions::*Max;
        bool ConfOptions::*Visible;
        TRecentFileList *TForm1::*List;
        QAction *TForm1::*VisibleItem;
        TRecentFileListItem *TForm1::*Item;
        int design;
    } lists[] = {
        {&TFConfiguration::ComboBoxNMAXRECENTDOCFILE, &ConfOptions::NMAXRECENTDOCFILE,
         &ConfOptions::BRECENTDOCFILELISTVISIBLE, &TForm1::TBMRUListMain, &TForm1::TBItemMRUListMainVisible,
         &TForm1::TBMRUListItemMain, 6},
        {&TFConfiguration::ComboBoxNMAXRECENTOPRFILE, &ConfOptions::NMAXRECENTOPRFILE,
         &ConfOptions::BRECENTOPRFILELISTVISIBLE, &TForm1::TBMRUList1, &TForm1::TBItemMRUListOprVisible,
         &TForm1::TBMRUListItemOpr, 4},
        {&TFConfiguration::ComboBoxNMAXRECENTPICFILE, &ConfOptions::NMAXRECENTPICFILE,
         &ConfOptions::BRECENTPICFILELISTVISIBLE, &TForm1::TBMRUListImages, &TForm1::TBItemMRUListImagesVisible,
         &TForm1::TBMRUListItemImages, 4},
    };
    // One dialog serves all three lists, so the changes made to one list are still in place when
    // the next is tried.
    TFConfiguration &c = open();
    for (const auto &l : lists) {
        // The 2D window's copy of the visibility item follows as well.
        auto *graphItem = new QAction(graph);
        // The copy is tied to the list by nothing but its object name and its parent window. It
        // starts checked, so that the first choice of zero produces a visible change.
        graphItem->setObjectName((form.get()->*l.VisibleItem)->objectName());
        graphItem->setCheckable(true);
        graphItem->setChecked(true);
        TRecentFileList *list = form.get()->*l.List;
        // The list is filled to its design length, so that the later choice of 3 has names to
        // drop: 6 documents shrink to 3, and 4 operator files shrink to 3.
        for (int k = 0; k < l.design; ++k)
            list->Add(dir.filePath(QStringLiteral("f%1.jdf").arg(k)));
        QComboBox *combo = c.*l.Combo;
        // The ten entries are laid out so that the index is also the count, and the choices of 0,
        // 3 and 5 below rely on this.
        EXPECT_EQ(combo->count(), 10);
        EXPECT_EQ(combo->currentText(), QString::number(l.design));

        // Zero only switches the visibility off. For the documents the stored length stays 6 and
        // so does the capacity of the list, while the menu item, the toolbar item and the copy in
        // the 2D window all follow.
        choose(combo, 0);
        EXPECT_FALSE(options().*l.Visible);
        EXPECT_EQ(options().*l.Max, l.design);
        EXPECT_EQ(list->MaxCount(), l.design);
        EXPECT_FALSE((form.get()->*l.VisibleItem)->isChecked());
        EXPECT_FALSE((form.get()->*l.Item)->IsVisible());
        EXPECT_FALSE(graphItem->isChecked());
        EXPECT_TRUE(c.reinitialisertous->isEnabled());

        // Choosing zero again on a hidden list must change nothing. In particular it must not
        // store 0 as the length.
        choose(combo, 0);
        EXPECT_FALSE(options().*l.Visible);
        EXPECT_EQ(options().*l.Max, l.design);

        // Any other count makes the list visible again and sets its new length in the same step.
        choose(combo, 3);
        EXPECT_TRUE(options().*l.Visible);
        EXPECT_EQ(options().*l.Max, 3);
        EXPECT_EQ(list->MaxCount(), 3);
        EXPECT_EQ(list->Items().size(), 3); // the oldest names dropped
        EXPECT_TRUE((form.get()->*l.VisibleItem)->isChecked());
        EXPECT_TRUE((form.get()->*l.Item)->IsVisible());
        EXPECT_TRUE(graphItem->isChecked());

        // Raising the count widens the capacity only. The names dropped by the choice of 3 are not
        // expected back.
        choose(combo, 5);
        EXPECT_EQ(options().*l.Max, 5);
        EXPECT_EQ(list->MaxCount(), 5);
    }
    // A hidden list opens at "0".
    options().BRECENTOPRFILELISTVISIBLE = false;
    cfg.reset();
    EXPECT_EQ(open().ComboBoxNMAXRECENTOPRFILE->currentText(), QStringLiteral("0"));
    cfg.reset();
    // The action copies added in the loop are children of this window and are deleted with it.
    delete graph;
}

TEST_F(Configuration, AntiAliasingForcesClassicDraggingAndDisablesRealDragging)
{
    TFConfiguration &c = open();
    // The rest of the test counts on smoothing being on at the start, as the design value has it.
    ASSERT_TRUE(options().AntiAliasingOn);
    EXPECT_TRUE(c.RadioButtonAntiAliasingOn->isChecked());
    EXPECT_FALSE(c.RadioButtonDRAGGINGMODE_Real->isEnabled());
    EXPECT_TRUE(c.RadioButtonDRAGGINGMODE_SemiFocused->isChecked());
    EXPECT_FALSE(c.RadioButtonDRAGGINGMODE_Focused->isVisibleTo(&c));

    // Each change of the drawing redraws the graph windows, and nothing else does.
    SetOperatorPads(nullptr);
    std::unique_ptr<TFGraphiques> graph(CreateFGraphiques());
    ASSERT_NE(graph, nullptr);
    // Reads the counter of the graph window at the moment of the call, so it can be compared
    // before and after each click.
    const auto redraws = [&] { return graph->Core.RedrawsStarted; };
    // The order of the rows matters, since each starts from the state the previous one left. The
    // second click on a button that is already chosen changes nothing and must not redraw. The
    // rows end with smoothing on and expert mode off, which is where the checks further down
    // begin.
    const struct {
        QRadioButton *TFConfiguration::*Button;
        bool redrawn;
    } redrawCases[] = {
        {&TFConfiguration::RadioButtonAntiAliasingOff, true}, {&TFConfiguration::RadioButtonAntiAliasingOff, false},
        {&TFConfiguration::RadioButtonAntiAliasingOn, true},  {&TFConfiguration::RadioButtonDraw2DExpertMode, true},
        {&TFConfiguration::RadioButtonDraw2DExpertMode, false}, {&TFConfiguration::RadioButtonNotDraw2DExpertMode, true},
        {&TFConfiguration::RadioButtonPRINT_QUALITY_QUALITY, false}, {&TFConfiguration::RadioButtonPRINT_QUALITY_SPEED, false},
    };
    for (const auto &k : redrawCases) {
        const auto before = redraws();
        click(c.*k.Button);
        // Only an increase is asked for, not an exact number, so one change may start more than
        // one redraw.
        EXPECT_EQ(redraws() > before, k.redrawn) << (c.*k.Button)->objectName().toStdString();
    }
    // The graph window was needed only for the counting, and the remaining checks look at the
    // options and buttons alone.
    graph.reset();

    click(c.RadioButtonAntiAliasingOff);
    EXPECT_FALSE(options().AntiAliasingOn);
    EXPECT_TRUE(c.RadioButtonDRAGGINGMODE_Real->isEnabled());
    EXPECT_TRUE(c.RadioButtonDRAGGINGMODE_SemiFocused->isEnabled());
    EXPECT_EQ(options().DRAGGINGMODE, 1); // switching off keeps the mode
    // Real dragging is mode 0 and can be chosen only while smoothing is off.
    click(c.RadioButtonDRAGGINGMODE_Real);
    EXPECT_EQ(options().DRAGGINGMODE, 0);

    // Switching smoothing on overrides the choice just made: the mode goes from 0 to 1, the other
    // button becomes checked and the real one is disabled.
    click(c.RadioButtonAntiAliasingOn);
    EXPECT_TRUE(options().AntiAliasingOn);
    EXPECT_EQ(options().DRAGGINGMODE, 1);
    EXPECT_TRUE(c.RadioButtonDRAGGINGMODE_SemiFocused->isChecked());
    EXPECT_FALSE(c.RadioButtonDRAGGINGMODE_Real->isChecked());
    EXPECT_FALSE(c.RadioButtonDRAGGINGMODE_Real->isEnabled());
    click(c.RadioButtonDRAGGINGMODE_Real); // disabled: nothing happens
    EXPECT_EQ(options().DRAGGINGMODE, 1);

    // The earlier mode 0 is not remembered. The sequence is 0, then 1 when smoothing is switched
    // on, and still 1 when it is switched off.
    click(c.RadioButtonAntiAliasingOff);
    EXPECT_TRUE(c.RadioButtonDRAGGINGMODE_Real->isEnabled());
    EXPECT_EQ(options().DRAGGINGMODE, 1);

    // The other radio pairs: print priority and plotting mode.
    click(c.RadioButtonPRINT_QUALITY_QUALITY);
    EXPECT_EQ(options().PRINT_QUALITY, 1);
    click(c.RadioButtonPRINT_QUALITY_SPEED);
    EXPECT_EQ(options().PRINT_QUALITY, 0);
    click(c.RadioButtonDraw2DExpertMode);
    EXPECT_TRUE(options().BDRAW2DEXPERTMODE);
    click(c.RadioButtonNotDraw2DExpertMode);
    EXPECT_FALSE(options().BDRAW2DEXPERTMODE);
}

TEST_F(Configuration, AnotherImaginaryUnitChangesOutputInputTheKeyAndForgetsTheLastOperation)
{
    enter(QStringLiteral("3+4*sqrt(-1)"));
    EXPECT_EQ(result(), QStringLiteral("3+4i"));
    // Planted by hand, so that its disappearance after the change of unit can be seen.
    form->LastQuickOperation = QStringLiteral("sqrt(x)");
    TFConfiguration &c = open();
    EXPECT_EQ(c.JvGroupHeaderComplexNumberBeforeImaginary->title(), QStringLiteral("Position du nombre \"i\" en sortie"));

    // Index 1 is "j" and index 0 is "i". The choice has to reach the evaluator, the caption of the
    // calculator's key and the title of the group in the dialog.
    choose(c.ComboBoxComplexNumber, 1);
    EXPECT_EQ(evalState().ComplexNumberString, QStringLiteral("j"));
    EXPECT_EQ(form->findChild<QPushButton *>(QStringLiteral("ButtonComplexNumber"))->text(), QStringLiteral("j"));
    EXPECT_TRUE(form->LastQuickOperation.isEmpty());
    EXPECT_EQ(c.JvGroupHeaderComplexNumberBeforeImaginary->title(), QStringLiteral("Position du nombre \"j\" en sortie"));
    EXPECT_TRUE(c.reinitialisertous->isEnabled());

    // Output and input with j: (3+4j), j*j = -1, and the unit before the imaginary part.
    const struct {
        const char *line;
        bool before;
        const char *shown;
    } cases[] = {
        {"3+4*sqrt(-1)", false, "3+4j"}, {"2j*j", false, "-2"}, {"1-2j", false, "1-2j"},
        {"3+4*sqrt(-1)", true, "3+j4"}, {"1-2j", true, "1-j2"},
    };
    for (const auto &k : cases) {
        click(k.before ? c.RadioButtonBeforeImaginary : c.RadioButtonAfterImaginary);
        EXPECT_EQ(evalState().ComplexNumberStringBeforeImaginary, k.before);
        // The calculator evaluates while the dialog is still open, so the change has to take
        // effect at once and not on closing.
        enter(QString::fromLatin1(k.line));
        EXPECT_EQ(result(), QString::fromLatin1(k.shown)) << k.line;
    }
    choose(c.ComboBoxComplexNumber, 0);
    click(c.RadioButtonAfterImaginary);
    enter(QStringLiteral("3+4*sqrt(-1)"));
    EXPECT_EQ(result(), QStringLiteral("3+4i"));
    // The reset button depends on whether a setting differs from its design value, not on whether
    // something was touched, so it is disabled again after the way back.
    EXPECT_FALSE(c.reinitialisertous->isEnabled());
}

// The colours of a picture's pixels: the columns where each colour appears.
struct ColourColumns {
    // A first column of -1 means that the colour does not occur in the picture.
    int first = -1, last = -1;
};
// Compares every pixel with the colour and keeps the leftmost and rightmost matching columns. The
// top byte is masked off on both sides, so a difference in alpha alone does not count.
ColourColumns columnsOf(const QImage &image, QRgb colour)
{
    ColourColumns c;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) {
                // The scan goes row by row, so a lower row can still move the first column to the
                // left: matches at x = 5 in row 0 and x = 3 in row 1 give 3.
                if (c.first < 0 || x < c.first)
                    c.first = x;
                c.last = std::max(c.last, x);
            }
    return c;
}

TEST_F(Configuration, TheSamplePicturesShowTheUnitWhereTheOutputPutsIt)
{
    TFConfiguration &c = open();
    const TextOptions &t = textOptions();
    // The expected colours come from the text options, so the test follows the configured scheme
    // instead of fixed values.
    const QRgb background = ColorFromColorInt(t.COLBKG_ANA).rgb();
    const QRgb digits = ColorFromColorInt(t.COLTXT_ANAREVAL).rgb();
    const QRgb unit = ColorFromColorInt(t.COLTXT_ANAIMVAL).rgb();
    const QRgb windowColour = c.palette().color(QPalette::Window).rgb();
    for (bool before : {false, true}) {
        click(before ? c.RadioButtonBeforeImaginary : c.RadioButtonAfterImaginary);
        // The references are bound after the click and point to members of the dialog, so they
        // show the pictures as they are for the position just chosen.
        const QImage &chosen = before ? c.PictureComplexNumberBefore : c.PictureComplexNumberAfter;
        const QImage &other = before ? c.PictureComplexNumberAfter : c.PictureComplexNumberBefore;
        ASSERT_FALSE(chosen.isNull());
        // The corner pixel stands for the background: the chosen sample has the background of the
        // text view, the other one that of the window.
        EXPECT_EQ(chosen.pixel(0, 0) & 0xFFFFFF, background & 0xFFFFFF);
        EXPECT_EQ(other.pixel(0, 0) & 0xFFFFFF, windowColour & 0xFFFFFF);
        const ColourColumns d = columnsOf(chosen, digits), u = columnsOf(chosen, unit);
        // A first column of at least 1 proves that the colour is present and that column 0 is left
        // free.
        ASSERT_GE(d.first, 1);
        ASSERT_GE(u.first, 1);
        if (before) {
            EXPECT_GT(u.first, d.first); // "1,74-" first
            EXPECT_LT(u.last, d.last);   // "3,14" after the unit
        } else {
            // With the unit behind, all its columns lie to the right of the last digit. With the
            // unit in front of the imaginary part, digits appear on both sides of it.
            EXPECT_GT(u.first, d.last); // the unit ends the number
        }
        // Cut one pixel after the last piece.
        EXPECT_LE(chosen.width(), c.ImageComplexNumberAfter->width());
        EXPECT_GE(chosen.width() - 1, std::max(d.last, u.last));
        // The other picture: black text only.
        EXPECT_GE(columnsOf(other, qRgb(0, 0, 0)).first, 1);
        // -1 means not found: the picture that was not chosen must contain neither of the two
        // result colours.
        EXPECT_EQ(columnsOf(other, unit).first, -1);
        EXPECT_EQ(columnsOf(other, digits).first, -1);
    }
}

TEST_F(Configuration, CheckBoxesSetTheirOptionsAndTheirEffects)
{
    TFConfiguration &c = open();
    // Each row pairs a check box with the option it sets, and the loop needs nothing else to test
    // them all in the same way.
    const struct {
        QCheckBox *TFConfiguration::*Box;
        bool ConfOptions::*Option;
    } boxes[] = {
        {&TFConfiguration::CheckBoxBANIM, &ConfOptions::BANIM},
        {&TFConfiguration::CheckBoxBLABELANIM, &ConfOptions::BLABELANIM},
        {&TFConfiguration::CheckBoxBMENUICONES, &ConfOptions::BMENUICONES},
        {&TFConfiguration::CheckBoxBSAVETOOLBARCONF, &ConfOptions::BSAVETOOLBARCONF},
        {&TFConfiguration::CheckBoxBAUTOMSAVE, &ConfOptions::BAUTOMSAVE},
        {&TFConfiguration::CheckBoxBSAVEGRAPHPARAM, &ConfOptions::BSAVEGRAPHPARAM},
        {&TFConfiguration::CheckBoxBCOMPRESSBITMAPS, &ConfOptions::BCOMPRESSBITMAPS},
        {&TFConfiguration::CheckBoxBUSETEMPDOCFILEOPENING, &ConfOptions::BUSETEMPDOCFILEOPENING},
        {&TFConfiguration::CheckBoxBOPTIMISEDGRAPHFUNCTIONS, &ConfOptions::BOPTIMISEDGRAPHFUNCTIONS},
        {&TFConfiguration::CheckBoxBCreate3DGraphAtStart, &ConfOptions::BCREATE3DGRAPHATSTART},
    };
    for (const auto &b : boxes) {
        const bool design = options().*b.Option;
        EXPECT_EQ((c.*b.Box)->isChecked(), design);
        // This also checks the previous round, because a box clicked twice has to leave the reset
        // button disabled again.
        EXPECT_FALSE(c.reinitialisertous->isEnabled());
        click(c.*b.Box);
        // Compared with the negated design value, so the test holds for options that start on and
        // for those that start off.
        EXPECT_EQ(options().*b.Option, !design) << (c.*b.Box)->objectName().toStdString();
        EXPECT_TRUE(c.reinitialisertous->isEnabled());
        // The icons are on by design, so the first click switches them off and the menu item of
        // the main window has to follow at once.
        if (b.Option == &ConfOptions::BMENUICONES) {
            EXPECT_FALSE(form->TBItemAfficheIcones->isChecked());
        }
        // This option too is on by design, and switching it off must also clear the flag kept in
        // the document state.
        if (b.Option == &ConfOptions::BCOMPRESSBITMAPS) {
            EXPECT_FALSE(documentState().AskPictureCompression);
        }
        click(c.*b.Box);
        EXPECT_EQ(options().*b.Option, design);
    }
    EXPECT_TRUE(form->TBItemAfficheIcones->isChecked());
    // No Windows look and no flat menus here: their boxes stay off and their options as they are.
    EXPECT_FALSE(c.CheckBoxBWINDOWSXPASPECT->isEnabled());
    EXPECT_FALSE(c.CheckBoxNOTEDGEBUTTONENABLED->isEnabled());
    // The value is noted first because only its staying the same is tested, not which value it
    // has.
    const bool look = options().BWINDOWSXPASPECT;
    click(c.CheckBoxBWINDOWSXPASPECT);
    EXPECT_EQ(options().BWINDOWSXPASPECT, look);
    EXPECT_FALSE(c.reinitialisertous->isEnabled());
}

TEST_F(Configuration, StartDocumentIsOneChoiceAndOnlyAnExistingJdfCounts)
{
    const QString doc = dir.filePath(QStringLiteral("depart.jdf"));
    const QString upper = dir.filePath(QStringLiteral("autre.JDF"));
    for (const QString &path : {doc, upper}) {
        // Empty files are enough, because the name and the existence of the file decide whether it
        // is accepted.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QString answer; // empty: the dialog is cancelled
    QString title;
    // Takes the place of the modal loop of the file dialog: it notes the title, selects the
    // prepared answer and returns the result code. The casts to int give each return the same
    // type, which the deduced return type of a lambda requires.
    setSystemDialogRunner([&](QDialog &d) {
        auto *f = qobject_cast<QFileDialog *>(&d);
        if (!f)
            return int(QDialog::Rejected);
        title = f->windowTitle();
        if (answer.isEmpty())
            return int(QDialog::Rejected);
        f->selectFile(answer);
        return int(QDialog::Accepted);
    });
    TFConfiguration &c = open();
    EXPECT_TRUE(c.CheckBoxNoFileloadedAtStart->isChecked());
    EXPECT_FALSE(c.TBToolbarChangeUserFile->isVisibleTo(&c));
    // The choice is 0 for no document, 1 for the most recent one and 2 for a chosen one.
    // Cancelling, a ".JDF" in capitals and a missing file all leave it at 0, and only the existing
    // ".jdf" gives 2. The accepted row comes last, so every refused row starts from 0.
    const struct {
        QString answer;
        int choice;
    } cases[] = {{QString(), 0}, {upper, 0}, {dir.filePath(QStringLiteral("absent.jdf")), 0}, {doc, 2}};
    for (const auto &k : cases) {
        answer = k.answer;
        click(c.CheckBoxUserFileloadedAtStart);
        EXPECT_EQ(title, QStringLiteral("Choix d'un fichier Jorvane..."));
        EXPECT_EQ(options().FILELOADEDATSTART, k.choice) << k.answer.toStdString();
        // After a refusal the clicked box must be unchecked again and the box for no document
        // checked, so that the boxes agree with the option.
        EXPECT_EQ(c.CheckBoxUserFileloadedAtStart->isChecked(), k.choice == 2);
        EXPECT_EQ(c.CheckBoxNoFileloadedAtStart->isChecked(), k.choice == 0);
        EXPECT_EQ(c.TBToolbarChangeUserFile->isVisibleTo(&c), k.choice == 2);
    }
    EXPECT_EQ(options().FILELOADEDATSTARTNAME, doc);
    EXPECT_EQ(c.CheckBoxUserFileloadedAtStart->toolTip(), doc);
    // "changer" with a refused answer keeps the choice.
    answer = upper;
    c.TBItemChangeUserFile->trigger();
    EXPECT_EQ(options().FILELOADEDATSTARTNAME, doc);
    EXPECT_EQ(options().FILELOADEDATSTART, 2);
    // From the chosen document straight to the last one.
    click(c.CheckBoxMostRecentFileloadedAtStart);
    EXPECT_EQ(options().FILELOADEDATSTART, 1);
    EXPECT_TRUE(c.CheckBoxMostRecentFileloadedAtStart->isChecked());
    EXPECT_FALSE(c.CheckBoxUserFileloadedAtStart->isChecked());
    EXPECT_FALSE(c.CheckBoxNoFileloadedAtStart->isChecked());
    // Unchecking the choice falls back to none; unchecking none checks it again.
    click(c.CheckBoxMostRecentFileloadedAtStart);
    EXPECT_EQ(options().FILELOADEDATSTART, 0);
    EXPECT_TRUE(c.CheckBoxNoFileloadedAtStart->isChecked());
    click(c.CheckBoxNoFileloadedAtStart);
    EXPECT_EQ(options().FILELOADEDATSTART, 0);
    EXPECT_TRUE(c.CheckBoxNoFileloadedAtStart->isChecked());
    cfg.reset();
    // A chosen document that no longer exists: no box checked at opening.
    options().FILELOADEDATSTART = 2;
    options().FILELOADEDATSTARTNAME = dir.filePath(QStringLiteral("parti.jdf"));
    TFConfiguration &again = open();
    EXPECT_FALSE(again.CheckBoxNoFileloadedAtStart->isChecked());
    EXPECT_FALSE(again.CheckBoxMostRecentFileloadedAtStart->isChecked());
    EXPECT_FALSE(again.CheckBoxUserFileloadedAtStart->isChecked());
}

TEST_F(Configuration, TheWindowsLookRenamesItsManifestOrSaysWhyNot)
{
    const QString m = QStringLiteral("Jorvane2.1.exe.manifest"), b = QStringLiteral("Jorvane2.1.exe.manifest_back");
    const QString aOff = QStringLiteral("Le fichier \"Jorvane2.1.exe.manifest\" \rne peut être renommé en "
                                        "\"Jorvane2.1.exe.manifest_back\". \r\rL'application n'y est pas autorisée.\r"
                                        "Un fichier nommé \"Jorvane2.1.exe.manifest_back\" existe peut-etre déjà.");
    const QString bOn = QStringLiteral("Le fichier nommé \"Jorvane2.1.exe.manifest_back\" n'existe pas.\rImpossible "
                                       "donc de le renommer en \"Jorvane2.1.exe.manifest\". \r\rVeuillez placer le "
                                       "fichier manquant ou le fichier renommé dans le répertoire contenant "
                                       "Jorvane2.1.exe\rpour pouvoir bénéficier de l'aspect Windows XP.");
    const QString bOffEnd = QStringLiteral("\rpour pouvoir bénéficier plus tard de l'aspect Windows XP.");
    // Switching on renames the file set aside back to the manifest, and switching off does the
    // opposite. Message "a" appears when both names exist and the target is taken, message "b"
    // when the file to rename is missing. After a success the look is the one requested. After a
    // failed switching on it is off. After a failed switching off it is on if the manifest is
    // still there, and off if there was none.
    const struct {
        bool on, manifest, aside; // request; files present before
        const char *message;      // "": none; "a", "b": which text
        bool look;                // the option and the box afterwards
        bool manifestAfter, asideAfter;
    } cases[] = {
        {true, false, true, "", true, true, false},   {true, false, false, "b", false, false, false},
        {false, true, false, "", false, false, true}, {false, false, false, "b", false, false, false},
        {true, true, true, "a", false, true, true},   {false, true, true, "a", true, true, true},
    };
    TFConfiguration &c = open();
    int n = 0;
    for (const auto &k : cases) {
        // Each row works in a folder of its own, so the files left by one row cannot change the
        // outcome of the next. The counter moves on here, so failures are numbered from 1 while
        // the folders start at prog0.
        QDir folder(dir.filePath(QStringLiteral("prog%1").arg(n++)));
        ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
        for (const auto &[present, name] : {std::pair{k.manifest, m}, std::pair{k.aside, b}})
            if (present) {
                QFile f(folder.filePath(name));
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            }
        // Option and box are first brought to the requested state, the one a click would leave, so
        // that the call has something to take back when the renaming fails. The box is set
        // directly because it is disabled here and ignores clicks.
        options().BWINDOWSXPASPECT = k.on;
        c.CheckBoxBWINDOWSXPASPECT->setChecked(k.on);
        const int before = dialogs.MessageCount;
        c.RenameManifest(k.on, folder.path());
        const QString kind = QString::fromLatin1(k.message);
        EXPECT_EQ(dialogs.MessageCount, before + (kind.isEmpty() ? 0 : 1)) << n;
        const QString &text = dialogs.LastText;
        if (kind == QLatin1String("a")) {
            // The message names the file to be renamed first. That is the "_back" file exactly
            // when the look is being switched on, hence the comparison with the request.
            EXPECT_EQ(text.startsWith(QStringLiteral("Le fichier \"Jorvane2.1.exe.manifest_back\" \rne peut")), k.on);
            if (!k.on) {
                EXPECT_EQ(text, aOff);
            }
        } else if (kind == QLatin1String("b")) {
            if (k.on) {
                EXPECT_EQ(text, bOn);
            } else {
                EXPECT_TRUE(text.startsWith(QStringLiteral("Le fichier nommé \"Jorvane2.1.exe.manifest\" n'existe")));
                EXPECT_TRUE(text.endsWith(bOffEnd)) << text.toStdString();
            }
        }
        EXPECT_EQ(options().BWINDOWSXPASPECT, k.look) << n;
        EXPECT_EQ(c.CheckBoxBWINDOWSXPASPECT->isChecked(), k.look) << n;
        // The files are checked as well as the option: a refused renaming must leave both names as
        // they were.
        EXPECT_EQ(QFileInfo::exists(folder.filePath(m)), k.manifestAfter) << n;
        EXPECT_EQ(QFileInfo::exists(folder.filePath(b)), k.asideAfter) << n;
    }
}

TEST_F(Configuration, SilencedMessagesAreShownAgainOnce)
{
    {
        TFConfiguration &c = open();
        // With no message silenced there is nothing to bring back, so the box is disabled.
        EXPECT_FALSE(c.CheckBoxReAfficherMessages->isEnabled());
        cfg.reset();
    }
    SettingsStore s;
    // Two numbers that are far apart show that the box clears every silenced entry and not just
    // the first.
    for (const char *name : {"DSAStorage0/DSADialog1", "DSAStorage0/DSADialog17"}) {
        s.WriteBool(QString::fromLatin1(name), QStringLiteral("DSA_State"), true);
        s.WriteInteger(QString::fromLatin1(name), QStringLiteral("LastResult"), mrYes);
    }
    ASSERT_TRUE(s.Flush());
    // Proves that the entries are really in force. Without this the expectations after the click
    // could hold without the dialog having done anything.
    ASSERT_TRUE(IsDontShowAgainSilenced(1));
    TFConfiguration &c = open();
    EXPECT_TRUE(c.CheckBoxReAfficherMessages->isEnabled());
    click(c.CheckBoxReAfficherMessages);
    EXPECT_FALSE(IsDontShowAgainSilenced(1));
    EXPECT_FALSE(IsDontShowAgainSilenced(17));
    EXPECT_TRUE(options().MessagesReshown);
    EXPECT_FALSE(c.CheckBoxReAfficherMessages->isEnabled());
}

TEST_F(Configuration, ResetBringsEveryOptionBackAndItsEffects)
{
    // Changes made before the dialog opens count as well.
    ConfOptions &o = options();
    o.BANIM = true;
    o.BLABELANIM = false;
    o.BMENUICONES = false;
    ChangeMenusDisplayMode(true);
    o.BSAVETOOLBARCONF = false;
    o.BAUTOMSAVE = false;
    o.BSAVEGRAPHPARAM = true;
    o.BCOMPRESSBITMAPS = false;
    o.FGenText0 = QStringLiteral("ka");
    o.FGenText1 = QStringLiteral("kb");
    o.FGenText2 = QStringLiteral("kc");
    o.PRINT_QUALITY = 1;
    o.NMAXRECENTDOCFILE = 2;
    o.BRECENTOPRFILELISTVISIBLE = false;
    o.NMAXRECENTPICFILE = 9;
    o.BUSETEMPDOCFILEOPENING = false;
    o.AntiAliasingOn = false;
    o.DRAGGINGMODE = 0;
    o.BOPTIMISEDGRAPHFUNCTIONS = false;
    o.FILELOADEDATSTART = 1;
    o.FILELOADEDATSTARTNAME = QStringLiteral("/nulle/part.jdf");
    o.BCREATE3DGRAPHATSTART = true;
    o.BDRAW2DEXPERTMODE = true;
    // Changed along with the others although the reset is expected to leave it alone, which is
    // checked further down.
    evalState().BNumberModeReal = true;
    // Brings the list in line with the option of 2 set above, so that its later growth to 6 can
    // only come from the reset.
    form->TBMRUListMain->SetMaxCount(2);
    TFConfiguration &c = open();
    // The unit and its position are changed through the dialog, so that the evaluator, the key and
    // the group title all differ from the design when the reset runs.
    choose(c.ComboBoxComplexNumber, 1);
    click(c.RadioButtonBeforeImaginary);
    ASSERT_TRUE(c.reinitialisertous->isEnabled());
    click(c.reinitialisertous);

    // A default-constructed object holds the design values and serves as the yardstick. The
    // prefixes, counts and modes are also compared with literal values, which would reveal a
    // changed default.
    const ConfOptions d;
    EXPECT_EQ(o.BANIM, d.BANIM);
    EXPECT_EQ(o.BLABELANIM, d.BLABELANIM);
    EXPECT_EQ(o.BMENUICONES, d.BMENUICONES);
    EXPECT_EQ(o.BSAVETOOLBARCONF, d.BSAVETOOLBARCONF);
    EXPECT_EQ(o.BAUTOMSAVE, d.BAUTOMSAVE);
    EXPECT_EQ(o.BSAVEGRAPHPARAM, d.BSAVEGRAPHPARAM);
    EXPECT_EQ(o.BCOMPRESSBITMAPS, d.BCOMPRESSBITMAPS);
    EXPECT_EQ(o.FGenText0, QStringLiteral("graph"));
    EXPECT_EQ(o.FGenText1, QStringLiteral("clon"));
    EXPECT_EQ(o.FGenText2, QStringLiteral("expr"));
    EXPECT_EQ(evalState().ComplexNumberString, QStringLiteral("i"));
    EXPECT_FALSE(evalState().ComplexNumberStringBeforeImaginary);
    EXPECT_EQ(o.PRINT_QUALITY, 0);
    EXPECT_EQ(o.DRAGGINGMODE, 1);
    EXPECT_EQ(o.NMAXRECENTDOCFILE, 6);
    EXPECT_EQ(o.NMAXRECENTOPRFILE, 4);
    EXPECT_EQ(o.NMAXRECENTPICFILE, 4);
    // The list hidden before the dialog opened has to be visible again, and the other two must
    // stay so.
    EXPECT_TRUE(o.BRECENTDOCFILELISTVISIBLE && o.BRECENTOPRFILELISTVISIBLE && o.BRECENTPICFILELISTVISIBLE);
    EXPECT_EQ(o.BUSETEMPDOCFILEOPENING, d.BUSETEMPDOCFILEOPENING);
    EXPECT_TRUE(o.AntiAliasingOn);
    EXPECT_EQ(o.BOPTIMISEDGRAPHFUNCTIONS, d.BOPTIMISEDGRAPHFUNCTIONS);
    EXPECT_EQ(o.FILELOADEDATSTART, 0);
    EXPECT_EQ(o.BCREATE3DGRAPHATSTART, d.BCREATE3DGRAPHATSTART);
    EXPECT_EQ(o.BDRAW2DEXPERTMODE, d.BDRAW2DEXPERTMODE);
    // Not part of the reset.
    EXPECT_EQ(o.FILELOADEDATSTARTNAME, QStringLiteral("/nulle/part.jdf"));
    EXPECT_TRUE(evalState().BNumberModeReal);

    // The controls and the effects follow.
    EXPECT_FALSE(c.reinitialisertous->isEnabled());
    EXPECT_TRUE(form->TBItemAfficheIcones->isChecked());
    EXPECT_EQ(form->findChild<QPushButton *>(QStringLiteral("ButtonComplexNumber"))->text(), QStringLiteral("i"));
    EXPECT_EQ(form->TBMRUListMain->MaxCount(), 6);
    EXPECT_TRUE(form->TBItemMRUListOprVisible->isChecked());
    EXPECT_EQ(c.ComboBoxNMAXRECENTDOCFILE->currentText(), QStringLiteral("6"));
    EXPECT_EQ(c.ComboBoxNMAXRECENTOPRFILE->currentText(), QStringLiteral("4"));
    EXPECT_EQ(c.ComboBoxComplexNumber->currentIndex(), 0);
    EXPECT_TRUE(c.RadioButtonAfterImaginary->isChecked());
    EXPECT_TRUE(c.RadioButtonAntiAliasingOn->isChecked());
    EXPECT_FALSE(c.RadioButtonDRAGGINGMODE_Real->isEnabled());
    EXPECT_TRUE(c.CheckBoxNoFileloadedAtStart->isChecked());
    EXPECT_FALSE(c.CheckBoxMostRecentFileloadedAtStart->isChecked());
    // The tool tip is cleared although the stored name survives, because the name is shown only
    // while a chosen document is in use.
    EXPECT_TRUE(c.CheckBoxUserFileloadedAtStart->toolTip().isEmpty());
    EXPECT_EQ(c.EditFGenText0->text(), QStringLiteral("graph"));
    EXPECT_TRUE(c.CheckBoxBMENUICONES->isChecked());
    EXPECT_EQ(c.JvGroupHeaderComplexNumberBeforeImaginary->title(), QStringLiteral("Position du nombre \"i\" en sortie"));
    // The dialog still reacts afterwards.
    click(c.CheckBoxBANIM);
    EXPECT_TRUE(o.BANIM);
    EXPECT_TRUE(c.reinitialisertous->isEnabled());
}

TEST_F(Configuration, AStoredPrefixRefusedOnceTheTablesExistTakesItsDesignValue)
{
    // Each row gives three stored prefixes and the three expected after start-up. The prefixes are
    // judged one by one: in the second row "2x" and "pi" fall back to "graph" and "clon", while
    // "kq" is kept.
    const struct {
        const char *stored0, *stored1, *stored2;
        const char *kept0, *kept1, *kept2;
    } cases[] = {
        {"sin", "x", "i", "graph", "clon", "expr"},
        {"2x", "pi", "kq", "graph", "clon", "kq"},
        {"ka", "kb", "exp", "ka", "kb", "expr"},
    };
    for (const auto &k : cases) {
        // The old form goes before the settings are written, so that the form created below is the
        // one that reads them.
        form.reset();
        setOperatorNameCheck(nullptr); // the settings are read before the tables exist
        SettingsStore s;
        s.WriteString(QStringLiteral("ConfOptions"), QStringLiteral("FGenText0"), QString::fromLatin1(k.stored0));
        s.WriteString(QStringLiteral("ConfOptions"), QStringLiteral("FGenText1"), QString::fromLatin1(k.stored1));
        s.WriteString(QStringLiteral("ConfOptions"), QStringLiteral("FGenText2"), QString::fromLatin1(k.stored2));
        // The values have to be written out before the new form reads its settings in the
        // constructor.
        ASSERT_TRUE(s.Flush());
        form = std::make_unique<TForm1>(data.get());
        EXPECT_EQ(options().FGenText0, QString::fromLatin1(k.kept0)) << k.stored0;
        EXPECT_EQ(options().FGenText1, QString::fromLatin1(k.kept1)) << k.stored1;
        EXPECT_EQ(options().FGenText2, QString::fromLatin1(k.kept2)) << k.stored2;
        // Read again with the full check in place.
        ReadConfOptions();
        EXPECT_EQ(options().FGenText0, QString::fromLatin1(k.kept0));
        EXPECT_EQ(options().FGenText2, QString::fromLatin1(k.kept2));
    }
}

TEST_F(Configuration, RunConfigurationOpensOneDialogAndReleasesIt)
{
    int runs = 0;
    bool nestedOpened = false;
    // Runs in place of the modal loop, so the checks inside happen while the dialog exists and is
    // registered as the current one.
    setModalFormRunner([&](TModalForm &f) {
        ++runs;
        auto *c = qobject_cast<TFConfiguration *>(&f);
        // A non-fatal check, because the fatal kind returns without a value and does not compile
        // in a lambda that returns int. The test on the pointer below then guards its use.
        EXPECT_NE(c, nullptr);
        EXPECT_EQ(FConfiguration(), c);
        if (c) {
            EXPECT_EQ(c->windowTitle(), QStringLiteral("Autres options"));
            EXPECT_EQ(c->PageControl1->currentWidget(), c->TabSheetApplication);
            EXPECT_EQ(c->PageControl1->count(), 3);
        }
        // Only the first run tries to open a second dialog. Without this condition a failure of
        // the rule would recurse without end.
        if (runs == 1) {
            RunConfiguration(form.get()); // one at a time
            // The counter rises above 1 only if the inner call reached the runner, that is, if a
            // second dialog was opened.
            nestedOpened = runs > 1;
        }
        return int(mrCancel);
    });
    // The action runs its handler before trigger() returns, so the dialog has come and gone when
    // the next line is reached.
    form->TBItemConfiguration->trigger();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(nestedOpened);
    // Both traces of the dialog have to be gone: the global pointer is null again and the form has
    // no dialog left among its children.
    EXPECT_EQ(FConfiguration(), nullptr);
    EXPECT_EQ(form->findChildren<TFConfiguration *>().size(), 0);
}

} // namespace
