/*
 * Drives the operator completion list as a user would: text is typed into the edit, the list opens
 * over it, and keys or the mouse act while its loop runs. The edit is the target of the key
 * presses even when the list has taken the focus for selection. Values seen during the loop are
 * captured by the steps and checked once DropDown has returned. Fade and hover tests move a
 * hand-set clock forward, then let Qt's events run until the list has caught up.
 */
#include <QApplication>
#include <QListWidget>
#include <QScreen>
#include <QTest>

#include "controls/entries/operatorpictures.h"
#include "controls/entries/oppopupdowncombolist.h"
#include "language/optable/helptables.h"
#include "language/engine/languagesetup.h"
#include "language/optable/oplookup.h"
#include "language/optable/operatortable.h"
#include "popupfixture.h"

using namespace jorvane;

namespace {

class ListFixture : public PopupFixture {
protected:
    void SetUp() override
    {
        // Comes first: it creates the owner and edit used below, and it resets the hooks, which
        // would wipe a clock installed earlier.
        PopupFixture::SetUp();
        SetUpLanguage();
        pictures = MakeOperatorListPictures();
        // The list reads this clock through the hook, so elapsed time is whatever a test adds to
        // now. The lambda holds this fixture's address; the base TearDown resets the hooks before
        // the fixture goes.
        popupHooks().Clock = [this] { return now; };
        list = new TOpPopupDownComboList(owner, pictures);
        list->FEdit = edit;
    }
    void TearDown() override
    {
        // Done before the base TearDown deletes owner, the list's parent. A test may have replaced
        // the list, and deleting a null pointer does nothing.
        delete list;
        PopupFixture::TearDown();
        SetUpLanguage(); // rows added by a test go
    }

    // Types text into the edit, then opens the list with items below the caret.
    // anchor: the caret's place unless given.
    void open(const QString &typed, const QStringList &items, std::vector<std::function<void()>> steps,
              QPoint anchor = QPoint(-1, -1))
    {
        edit->setFocus();
        QTest::keyClicks(edit, typed);
        // Tells the list how many characters before the caret are already the start of the name.
        // With "si" it is 2, and choosing "sin" must complete the word rather than write it twice.
        list->FTypedLength = int(typed.size());
        // A test may have filled the list already, as the picture test does, so earlier items are
        // dropped first.
        list->ClearItems();
        list->AddItems(items);
        list->SetDropBelow(true);
        list->FAnchorHeight = 15;
        // Queued before DropDown because that call returns once the list has closed. The steps
        // must therefore hold everything to be done while it is open.
        whileOpen(std::move(steps), list);
        list->DropDown(anchor.x() >= 0 ? anchor : edit->mapToGlobal(edit->cursorRect().topLeft()));
    }

    // A point over the text of a row, in the coordinates of the list's viewport: past the picture
    // and a gap of 3, then dx further, at mid-height of the row.
    QPoint itemTextPoint(int row, int dx = 2)
    {
        const QRect r = list->ListBox->visualItemRect(list->ListBox->item(row));
        return QPoint(r.left() + OperatorPictureWidth + 3 + dx, r.center().y());
    }

    QList<QPixmap> pictures;
    // Clears itself when a test deletes the list, so the replacement can be assigned without a
    // dangling pointer in between.
    QPointer<TOpPopupDownComboList> list;
    qint64 now = 1000;
};

// First table row whose code lies in the range, both ends included, or -1 if there is none;
// callers must check before indexing with it.
int rowWithCodeIn(int low, int high)
{
    const TOperatorTable &t = operatorTable();
    for (int row = 0; row < t.rowCount(); ++row)
        if (t.OpPos[std::size_t(row)] >= low && t.OpPos[std::size_t(row)] <= high)
            return row;
    return -1;
}

} // namespace

// The codes sit on both sides of the family limits, such as 1000 giving 7 and 1001 giving 2. A
// selected index is its normal one plus 13, so 10 pairs with 23. Codes out of range, such as 0 and
// 6001, give -1 for both, and so does 5500 with or_Op.
TEST(OperatorPictures, FamiliesByCodeAndResult)
{
    struct Case {
        int code;
        TObjetRes result;
        int normal, selected;
    } cases[] = {
        {1, or_Cons, 10, 23},    {53, or_Cons, 10, 23},   {54, or_Cons, 7, 20},
        {1000, or_Cons, 7, 20},  {1001, or_Cons, 2, 15},  {2000, or_Cons, 2, 15},
        {2001, or_Cons, 3, 16},  {3000, or_Cons, 3, 16},  {3001, or_Cons, 4, 17},
        {4001, or_Cons, 5, 18},  {5000, or_Cons, 5, 18},  {5001, or_Cons, 11, 24},
        {5023, or_Tab, 11, 24},  {5024, or_Cons, 8, 21},  {6000, or_Tab, 9, 22},
        {5500, or_Op, -1, -1},   {0, or_Cons, -1, -1},    {6001, or_Cons, -1, -1},
        {-3, or_Tab, -1, -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(OperatorPictureIndexes(c.code, c.result), std::make_pair(c.normal, c.selected))
            << c.code;
    // The index checks above need no application, but a QPixmap must not be made without one.
    TestApp app;
    const QList<QPixmap> p = MakeOperatorListPictures();
    ASSERT_EQ(p.size(), OperatorPictureCount);
    for (const QPixmap &pm : p)
        EXPECT_EQ(pm.size(), QSize(25, 13));
    // The selected picture of a family differs from its normal one.
    for (int i = 0; i < 13; ++i)
        EXPECT_NE(p[i].toImage(), p[i + 13].toImage()) << i;
}

TEST_F(ListFixture, SizesFollowTheItems)
{
    const QFontMetrics fm(list->ListBox->font());
    QStringList ten;
    for (int i = 0; i < 10; ++i)
        ten << QStringLiteral("sin");
    // The widest name sits in the middle, so a width taken from the first or last item would fail.
    ten[4] = QStringLiteral("valvectpropres_mat");
    list->AddItems(ten);
    const int h = list->ItemHeight();
    // A row is at least as high as a picture, 13, even with a smaller font.
    EXPECT_EQ(h, std::max(fm.height(), 13));
    // Ten items show as six rows, and the rest must be scrolled to. With two items, further down,
    // the height shrinks to two rows; the extra 2 is there in both cases.
    EXPECT_EQ(list->height(), 6 * h + 2);
    EXPECT_EQ(list->width(), fm.horizontalAdvance(QStringLiteral("valvectpropres_mat")) + 40 + 25 + 3);
    // Adding items selects nothing, which is why a first Down or Up enters the list instead of
    // moving within it.
    EXPECT_EQ(list->ListBox->currentRow(), -1);

    list->ClearItems();
    list->AddItems({QStringLiteral("cos"), QStringLiteral("cosh")});
    EXPECT_EQ(list->height(), 2 * list->ItemHeight() + 2);

    TPopupDownComboList plain(owner);
    plain.AddItems({});
    // With no text to measure, the width is 150, whether there are no items or just empty ones.
    EXPECT_EQ(plain.width(), 150);
    plain.AddItems({QString(), QString()});
    EXPECT_EQ(plain.width(), 150);
}

TEST_F(ListFixture, BelowNearTheBottomItOpensAboveAndUpEntersAtTheLastItem)
{
    popupHooks().ScreenSize = QSize(1920, 1080);
    list->AddItems({QStringLiteral("sin"), QStringLiteral("sinh"), QStringLiteral("sinc")});
    // A fixed height of 80 makes the positions below independent of the font.
    list->resize(list->width(), 80);
    list->SetDropBelow(true);
    list->FAnchorHeight = 15;
    // FitOnScreen takes the point already moved below the anchor. From 1065 the list would end at
    // 1145, past 1080, so it goes above: 1065 - 15 - 80 = 970.
    EXPECT_EQ(list->FitOnScreen(QPoint(100, 1050 + 15)), QPoint(100, 970));
    EXPECT_FALSE(list->FOpenBelow);
    // Here the height fits, as 200 + 80 is 280, but the right edge does not. The list is shifted
    // left by its whole width, so it ends at the anchor's x.
    EXPECT_EQ(list->FitOnScreen(QPoint(1900, 200)), QPoint(1900 - list->width(), 200));
    EXPECT_TRUE(list->FOpenBelow);
    // Preferred above, but no room over the anchor: below it, the keys still as above.
    list->SetDropBelow(false);
    // For a list preferred above, the point passed is its top: 30 - 80 = -50 is off the screen, so
    // it lands under the anchor at 30 + 15 = 45. FOpenBelow stays false and so keeps the key
    // direction of a list above.
    EXPECT_EQ(list->FitOnScreen(QPoint(100, 30 - 80)), QPoint(100, 30 + 15));
    EXPECT_FALSE(list->FOpenBelow);

    list->SetDropBelow(true);
    // The current row is -1 when nothing is selected, so -2 reveals a step that did not run.
    int row = -2;
    QPoint at;
    whileOpen({[&] {
                   at = list->pos();
                   QTest::keyClick(edit, Qt::Key_Up);
                   row = list->ListBox->currentRow();
                   EXPECT_TRUE(list->ListFocused());
                   // Ends the list's loop; DropDown returns after this and the captured values can
                   // be checked.
                   QTest::keyClick(edit, Qt::Key_Escape);
               }},
              list);
    // DropDown takes the anchor itself, without the 15 added: the list above it starts at 1050 -
    // 80 = 970.
    list->DropDown(QPoint(100, 1050));
    EXPECT_EQ(at, QPoint(100, 970));
    // Up from no selection enters at the last of the three items, the one nearest the anchor when
    // the list is above.
    EXPECT_EQ(row, 2);
    EXPECT_TRUE(list->FClosed);
}

TEST_F(ListFixture, TypingGoesToTheEditAndCloseCharactersCloseTheList)
{
    struct Case {
        const char *name;
        Qt::Key key;
        QString text;
        QString editAfter;
        bool openAfter;
    } cases[] = {
        {"a letter", Qt::Key_N, QStringLiteral("n"), QStringLiteral("sin"), true},
        {"a backspace", Qt::Key_Backspace, QStringLiteral("\b"), QStringLiteral("s"), true},
        {"an opening bracket", Qt::Key_ParenLeft, QStringLiteral("("), QStringLiteral("si("), false},
        {"a semicolon", Qt::Key_Semicolon, QStringLiteral(";"), QStringLiteral("si;"), false},
        {"Esc", Qt::Key_Escape, QStringLiteral("\x1b"), QStringLiteral("si"), false},
    };
    for (const Case &c : cases) {
        edit->Clear();
        delete list;
        // A fresh list for each case, so that FClosed and FLastSelected cannot carry over from the
        // one before.
        list = new TOpPopupDownComboList(owner, pictures);
        list->FEdit = edit;
        // Watches the edit itself: the zero count of Escape checked below means that the list used
        // the key up before it got there.
        KeyCounter keys(edit);
        bool stillOpen = false;
        open(QStringLiteral("si"), {QStringLiteral("sin"), QStringLiteral("sinh")},
             {[&] {
                 QTest::keyClick(edit, c.key, Qt::NoModifier);
                 // Must be read inside the step. If the key leaves the list open, whileOpen closes
                 // it right after, so FClosed is true in every case by the end.
                 stillOpen = list->FListRunning;
             }});
        EXPECT_EQ(edit->Text(), c.editAfter) << c.name;
        EXPECT_EQ(stillOpen, c.openAfter) << c.name;
        EXPECT_TRUE(list->FClosed) << c.name;
        EXPECT_EQ(list->FLastSelected, QString()) << c.name;
        EXPECT_EQ(keys.Presses(Qt::Key_Escape), 0) << c.name;
    }
}

TEST_F(ListFixture, EnterInsertsTheRestOfTheNameAndItsBracket)
{
    const bool hasAtan2 = SearchOperatorIndex(QStringLiteral("atan2")) >= 0;
    // The third case needs atan2 as a known operator; without it the expected text would mean
    // nothing.
    ASSERT_TRUE(hasAtan2);
    struct Case {
        QString typed;
        QStringList items;
        int downs;
        QString text;
        int caret;
    } cases[] = {
        {QStringLiteral("si"), {QStringLiteral("sin"), QStringLiteral("sinh")}, 1, QStringLiteral("sin()"), 4},
        {QStringLiteral("si"), {QStringLiteral("sin"), QStringLiteral("sinh")}, 2, QStringLiteral("sinh()"), 5},
        {QStringLiteral("ata"), {QStringLiteral("atan"), QStringLiteral("atan2")}, 2, QStringLiteral("atan2(;)"), 6},
    };
    for (const Case &c : cases) {
        edit->Clear();
        delete list;
        list = new TOpPopupDownComboList(owner, pictures);
        list->FEdit = edit;
        open(c.typed, c.items, {[&] {
                 // The first Down selects the first item, so downs is a count from 1 and the
                 // chosen name is items.at(downs - 1).
                 for (int i = 0; i < c.downs; ++i)
                     QTest::keyClick(edit, Qt::Key_Down);
                 QTest::keyClick(edit, Qt::Key_Return);
             }});
        // Lets events still pending when DropDown returns take effect before the edit is read.
        QCoreApplication::processEvents();
        EXPECT_EQ(edit->Text(), c.text) << c.text.toStdString();
        // The caret ends just after the opening bracket, ready for the argument: 4 in "sin()", and
        // 6 in "atan2(;)", before the separator.
        EXPECT_EQ(edit->CaretPosition(), c.caret) << c.text.toStdString();
        EXPECT_TRUE(list->FClosed);
        EXPECT_EQ(list->FLastSelected, c.items.at(c.downs - 1));
        // The name takes the operator colour, the typed part included.
        EXPECT_EQ(edit->CharFormatAt(0).Color, TEntryLook().COLTXT_ANAOPVAL);
    }
}

TEST_F(ListFixture, AClickElsewhereClosesWithoutSelecting)
{
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    open(QStringLiteral("si"), {QStringLiteral("sin"), QStringLiteral("sinh")},
         {[&] {
             QTest::keyClick(edit, Qt::Key_Down);
             QTest::mouseClick(button, Qt::LeftButton);
         }});
    // The click that closes the list is used up by it: the button under the mouse does not fire.
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(list->FClosed);
    // Down had highlighted "sin", yet a highlight is not a choice; closing this way records no
    // selection and leaves the typed text alone.
    EXPECT_EQ(list->FLastSelected, QString());
    EXPECT_EQ(edit->Text(), QStringLiteral("si"));
}

TEST_F(ListFixture, FadesInWithTheClock)
{
    list->FFadeIn = true;
    std::vector<int> alphas;
    std::vector<double> opacities;
    open(QStringLiteral("si"), {QStringLiteral("sin")},
         {[&] {
             // Taken before the clock moves: a fade starts at alpha 1, not 0.
             alphas.push_back(list->FFadeAlpha);
             // Half of a fade that takes 150 on this clock: 255 / 2 is 127.5, which gives 128. The
             // next 75 completes it at 255.
             now += 75;
             // The clock alone changes nothing; events must run for the list to read it. The 3000
             // is a limit in real milliseconds, apart from now.
             EXPECT_TRUE(QTest::qWaitFor([&] { return list->FFadeAlpha == 128; }, 3000));
             alphas.push_back(list->FFadeAlpha);
             opacities.push_back(list->windowOpacity());
             now += 75;
             EXPECT_TRUE(QTest::qWaitFor([&] { return !list->FadeRunning(); }, 3000));
             alphas.push_back(list->FFadeAlpha);
             opacities.push_back(list->windowOpacity());
             QTest::keyClick(edit, Qt::Key_Escape);
         }});
    EXPECT_EQ(alphas, (std::vector<int>{1, 128, 255}));
    ASSERT_EQ(opacities.size(), 2u);
    EXPECT_NEAR(opacities[0], 128 / 255.0, 0.01);
    EXPECT_DOUBLE_EQ(opacities[1], 1.0);

    // Without the fade the list is opaque at once and no fade runs.
    delete list;
    list = new TOpPopupDownComboList(owner, pictures);
    list->FEdit = edit;
    list->FFadeIn = false;
    // Both variables start at the opposite of what is expected, so a step that never ran fails the
    // test.
    bool fading = true;
    double opacity = 0;
    open(QString(), {QStringLiteral("sin")}, {[&] {
             fading = list->FadeRunning();
             opacity = list->windowOpacity();
             QTest::keyClick(edit, Qt::Key_Escape);
         }});
    EXPECT_FALSE(fading);
    EXPECT_DOUBLE_EQ(opacity, 1.0);
}

TEST_F(ListFixture, RestingOnAnItemShowsItsHelpOnce)
{
    std::vector<TOperatorInfoRequest> shown;
    setOperatorInfoFactory([&](const TOperatorInfoRequest &r) {
        shown.push_back(r);
        // The point handed back is the one the last check expects to find in
        // LastOperatorInfoPosition().
        return r.Cursor;
    });
    list->FFadeIn = false;
    // Goes from the operator's name to its row, then to its help, a title and a text parted by a
    // bar.
    const QString help = helpLists().ShortHelpList.value(
        ShortHelpRowOfKey(QStringLiteral("sin")));
    ASSERT_FALSE(help.isEmpty());
    QWidget *view = nullptr;
    auto rest = [&](QPoint p) {
        // The first move after opening or after a hint starts nothing.
        QTest::mouseMove(view, p + QPoint(1, 0));
        QTest::mouseMove(view, p);
        // Takes the clock past the resting delay; the wait below then lets the hover end, whether
        // or not it showed a hint.
        now += 1500;
        EXPECT_TRUE(QTest::qWaitFor([&] { return !list->HoverRunning(); }, 3000));
    };
    open(QString(), {QStringLiteral("sin"), QStringLiteral("cos")},
         {[&] {
             view = list->ListBox->viewport();
             const QPoint p = itemTextPoint(0);
             rest(p);
             // A failed ASSERT leaves this step only, not the test. The list is then closed by
             // whileOpen, and the size check after open stops the test before front() is called on
             // an empty vector.
             ASSERT_EQ(shown.size(), 1u);
             rest(p + QPoint(2, 0)); // within 3 pixels of the last one: nothing
             EXPECT_EQ(shown.size(), 1u);
             // The distance counts from the last hint, still at p because the rest at p + 2 showed
             // none; 5 pixels is far enough for a new one.
             rest(p + QPoint(5, 0));
             EXPECT_EQ(shown.size(), 2u);
             QTest::keyClick(edit, Qt::Key_Escape);
         }},
         QPoint(500, 300)); // clear of the owner window, so that the mouse stays over the list
    ASSERT_GE(shown.size(), 1u);
    const TOperatorInfoRequest &r = shown.front();
    const qsizetype bar = help.indexOf(u'|');
    // Above 0 and not merely found, so the title cannot be empty. With "T|body" the bar is at 1,
    // the title is "T" and the text "body".
    ASSERT_GT(bar, 0);
    EXPECT_EQ(r.Title, help.left(bar));
    EXPECT_EQ(r.Text, help.mid(bar + 1));
    EXPECT_EQ(r.HintPause, 1);
    EXPECT_EQ(r.Owner, list.data());
    // Just right of the item's text.
    const QFontMetrics fm(list->ListBox->font());
    const QRect item = list->ListBox->visualItemRect(list->ListBox->item(0));
    // Across, it is the picture's 25, the width of "sin" and a gap of 3; down, one pixel below the
    // row's top. It follows from the item and not from where the mouse rested.
    EXPECT_EQ(r.At, list->ListBox->viewport()->mapToGlobal(
                        QPoint(item.left() + 25 + fm.horizontalAdvance(QStringLiteral("sin")) + 3,
                               item.top() + 1)));
    EXPECT_EQ(LastOperatorInfoPosition(), shown.back().Cursor);
}

TEST_F(ListFixture, PicturesByOperatorFamilyAndTheSelectedItemDrawing)
{
    const int blockTwo = rowWithCodeIn(2001, 3000);
    // The name at row -1 would be read next, so a missing family must stop the test here.
    ASSERT_GE(blockTwo, 0);
    const QString blockTwoName = operatorTable().OpStringNames[blockTwo];
    TOperatorRowText stored;
    stored.Name = QStringLiteral("mtq");
    stored.Code = NextUserCode(5);
    stored.Result = QStringLiteral("t");
    // Has to precede AddItems, whose picture indexes are checked straight after it. The row goes
    // into the shared table, not into this list.
    AppendOperatorRow(stored, TOpFunction::user(1));

    // A big font, so that the text has pixels of its own colour whatever the smoothing.
    TDropListLook look;
    look.OPLISTHINT_SIZETXT = 16;
    delete list;
    // The look is given at construction, so the font size cannot be tried on the list made by
    // SetUp.
    list = new TOpPopupDownComboList(owner, pictures, look);
    list->FEdit = edit;
    list->FFadeIn = false;
    const QStringList items = {blockTwoName, QStringLiteral("mtq"), QStringLiteral("inconnu")};
    list->AddItems(items);
    // The first name has a code from 2001 to 3000, hence 3 and 16. The user's row with result "t"
    // gets 9 and 22. A name missing from the table keeps its place with -1, so that indexes and
    // items stay aligned.
    EXPECT_EQ(list->FImageIndex, (QList<int>{3, 9, -1}));
    EXPECT_EQ(list->FSelectedImageIndex, (QList<int>{16, 22, -1}));

    QImage shot;
    QRect rows[2];
    open(QString(), items, {[&] {
             QTest::keyClick(edit, Qt::Key_Down); // the first item, selected
             QApplication::processEvents();
             // Taken while the list is open, together with the row rectangles, since the selection
             // drawing is what gets checked.
             shot = list->ListBox->grab().toImage();
             // Item rectangles are relative to the viewport, while the picture was taken of the
             // whole list box with its frame; adding the viewport's position brings them together.
             for (int i = 0; i < 2; ++i)
                 rows[i] = list->ListBox->visualItemRect(list->ListBox->item(i))
                               .translated(list->ListBox->viewport()->pos());
             QTest::keyClick(edit, Qt::Key_Escape);
         }});
    ASSERT_FALSE(shot.isNull());
    // Rectangles are in logical pixels and the image in device pixels: at a ratio of 2, x = 30 is
    // read at 60.
    const qreal dpr = shot.devicePixelRatio();
    // Counts pixels of exactly this colour from 28 on, past the picture's 25 and the gap, so that
    // the picture's own colours do not count as text.
    auto countColour = [&](const QRect &r, QColor colour) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left() + 28; x <= r.right(); ++x)
                n += QColor(shot.pixel(int(x * dpr), int(y * dpr))) == colour;
        return n;
    };
    const QColor selectedText(0, 0, 208);
    EXPECT_GT(countColour(rows[0], selectedText), 5);
    // None at all in the other row, which shows that the colour belongs to the selection and not
    // to the list's text in general.
    EXPECT_EQ(countColour(rows[1], selectedText), 0);
    // The selected item shows its selected picture, the other its normal one: every opaque
    // pixel of the picture is found where it is drawn.
    auto pictureDrawn = [&](const QRect &r, int index) {
        const QImage pm = pictures[index].toImage();
        // One pixel in from the left and centred in height: in a row 25 high, a picture of 13
        // starts 6 below the top.
        const QPoint at(r.left() + 1, r.top() + (r.height() - pm.height()) / 2);
        int same = 0, opaque = 0;
        for (int y = 0; y < pm.height(); ++y)
            for (int x = 0; x < pm.width(); ++x)
                if (qAlpha(pm.pixel(x, y)) == 255) {
                    ++opaque;
                    // The mask drops the alpha byte, leaving red, green and blue to compare.
                    // Pixels that are partly transparent are skipped above, as they blend with the
                    // row's background.
                    same += (shot.pixel(int((at.x() + x) * dpr), int((at.y() + y) * dpr)) & 0xFFFFFF) ==
                            (pm.pixel(x, y) & 0xFFFFFF);
                }
        // Without the first condition a fully transparent picture would count as drawn, 0 being
        // equal to 0.
        return opaque > 0 && same == opaque;
    };
    // 16 is the selected form of family 3, that is 3 + 13.
    EXPECT_TRUE(pictureDrawn(rows[0], 16));
    EXPECT_TRUE(pictureDrawn(rows[1], 9));
}

// Not a check: under xvfb with JORVANE_POPUP_SCREENSHOT set, leaves a picture of the screen
// with the list open under a rich edit and one item selected.
TEST_F(ListFixture, ScreenshotUnderARichEdit)
{
    const QByteArray path = qgetenv("JORVANE_POPUP_SCREENSHOT");
    if (path.isEmpty())
        GTEST_SKIP();
    owner->setGeometry(60, 60, 420, 160);
    edit->setFont(QFont(QStringLiteral("DejaVu Sans"), 11));
    // Lets the new geometry and font settle, because open places the list from the caret's
    // rectangle.
    QApplication::processEvents();
    // Eight items, two more than the six rows shown, so the picture has a list that scrolls.
    open(QStringLiteral("s"),
         {QStringLiteral("sin"), QStringLiteral("sinh"), QStringLiteral("si"),
          QStringLiteral("sn"), QStringLiteral("sqrt"), QStringLiteral("sigma"),
          QStringLiteral("somme"), QStringLiteral("som_vect")},
         {[&] {
             QTest::keyClick(edit, Qt::Key_Down);
             QTest::keyClick(edit, Qt::Key_Down);
             // Waits in real time with events running, so that the list is painted before the
             // whole screen is grabbed.
             QTest::qWait(400);
             const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
             screen.save(QString::fromLocal8Bit(path));
             QTest::keyClick(edit, Qt::Key_Escape);
         }});
}
