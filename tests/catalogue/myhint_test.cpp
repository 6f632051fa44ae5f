// The tool-tip window: the cutting of long words, its fade, its shape with the pointer, its
// place on the desktop, its text layout checked by pixels, and the tool tips it takes over
// from Qt, driven by synthesized help, key and mouse events.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>

#include "../platform/qtapp.h"
#include "catalogue/myhint.h"
#include "common/canvas/colors.h"
#include "common/text/hinttext.h"
#include "platform/apphints.h"
#include "settings/textoptions.h"

using namespace jorvane;

namespace {

QFont hintFont(int size)
{
    QFont font = QToolTip::font();
    font.setPointSize(size);
    return font;
}

// ---------------------------------------------------------------- cutting the text

TEST(WrapHintText, TextsThatStayWhole)
{
    TestApp app;
    const QFontMetrics fm(hintFont(8));
    QString longWithBlanks;
    for (int i = 0; i < 80; ++i)
        longWithBlanks += QStringLiteral("mot ");
    QString longWithBreak = QString(200, u'7');
    longWithBreak.insert(100, u'\n');
    const struct {
        QString text;
        QString expected;
        bool wrapped;
    } cases[] = {
        {QString(), QString(), false},
        {QStringLiteral("abc"), QStringLiteral("abc"), false},
        {longWithBlanks, longWithBlanks, false},   // blanks: never cut, however wide
        {longWithBreak, longWithBreak, false},     // a line feed counts as a blank
        {QStringLiteral("@@court"), QStringLiteral("court"), true}, // the marker alone
        {QStringLiteral("@@deux mots"), QStringLiteral("deux mots"), true},
    };
    for (const auto &c : cases) {
        const TWrappedHint r = WrapHintText(fm, HintMaxWidth, c.text);
        EXPECT_EQ(r.Text, c.expected) << c.text.toStdString();
        EXPECT_EQ(r.Wrapped, c.wrapped) << c.text.toStdString();
    }
}

TEST(WrapHintText, LongWordIsCutIntoLinesThatFit)
{
    TestApp app;
    // Digits share one width in the hint fonts, so the lines' lengths follow from it.
    const QFontMetrics fm(hintFont(8));
    const int digit = fm.horizontalAdvance(u'0');
    ASSERT_GT(digit, 0);
    for (int k = 1; k < 10; ++k)
        ASSERT_EQ(fm.horizontalAdvance(QChar(u'0' + k)), digit);
    const int perLine = HintMaxWidth / digit;
    QString word;
    for (int i = 0; i < 300; ++i)
        word += QChar(u'0' + i % 10);
    for (const QString &text : {word, QStringLiteral("@@") + word}) {
        const TWrappedHint r = WrapHintText(fm, HintMaxWidth, text);
        EXPECT_TRUE(r.Wrapped);
        const QStringList lines = r.Text.split(QStringLiteral("\r\n"));
        EXPECT_EQ(lines.join(QString()), word);
        const int full = 300 / perLine;
        ASSERT_EQ(lines.size(), full + (300 % perLine ? 1 : 0));
        for (int i = 0; i < full; ++i)
            EXPECT_EQ(lines[i].size(), perLine) << i;
        EXPECT_FALSE(r.Text.endsWith(QStringLiteral("\r\n")));
    }
    // A word that fits stays as it is.
    const QString fits = word.left(perLine);
    EXPECT_EQ(WrapHintText(fm, HintMaxWidth, fits).Text, fits);
    EXPECT_FALSE(WrapHintText(fm, HintMaxWidth, fits).Wrapped);
}

// ---------------------------------------------------------------- the window

class MyHintWindow : public ::testing::Test {
protected:
    TestApp app;
    void SetUp() override
    {
        hintOptions().reset();
        hintOptions().HINT_COLBKG = clWhite;
        hintOptions().HINT_COLTXT = clBlack;
        SetApplicationHints(true);
    }
    void TearDown() override
    {
        hintOptions().reset();
        SetApplicationHints(true);
    }

    // Shows a hint for text at (100, 100).
    void Show(TMyHint &hint, const QString &text)
    {
        const QRect r = hint.CalcHintRect(50, text);
        hint.ActivateHintData(r.translated(100, 100), text);
    }
};

TEST_F(MyHintWindow, FadeOffShowsAtOnceWithoutTimer)
{
    hintOptions().HINT_BLENDING = false;
    TMyHint hint;
    Show(hint, QStringLiteral("Effacer"));
    EXPECT_TRUE(hint.isVisible());
    EXPECT_FALSE(hint.FadeRunning());
    EXPECT_EQ(hint.Alpha(), 255);
    EXPECT_DOUBLE_EQ(hint.windowOpacity(), 1.0);
    // A fade step does nothing while the hint does not fade.
    hint.FadeStep(0);
    EXPECT_EQ(hint.Alpha(), 255);
}

TEST_F(MyHintWindow, FadeRisesFromOneToFullOpacityThenStops)
{
    hintOptions().HINT_BLENDING = true;
    TMyHint hint;
    Show(hint, QStringLiteral("Effacer"));
    EXPECT_TRUE(hint.FadeRunning());
    EXPECT_EQ(hint.Alpha(), 1);
    EXPECT_LT(hint.windowOpacity(), 0.01);
    // 1 + 254 * elapsed / 250, rounded, worked out by hand.
    const struct {
        qint64 elapsed;
        int alpha;
        bool running;
    } steps[] = {{-10, 1, true},  {0, 1, true},    {25, 26, true},   {100, 103, true},
                 {125, 128, true}, {249, 254, true}, {250, 255, false}, {400, 255, false}};
    for (const auto &s : steps) {
        hint.FadeStep(s.elapsed);
        EXPECT_EQ(hint.Alpha(), s.alpha) << s.elapsed;
        EXPECT_EQ(hint.FadeRunning(), s.running) << s.elapsed;
        EXPECT_NEAR(hint.windowOpacity(), s.alpha / 255.0, 1.0 / 255 + 1e-9) << s.elapsed;
    }
    // A new hint with the fade switched off is opaque at once, even after a cut fade.
    Show(hint, QStringLiteral("Effacer"));
    hint.FadeStep(50);
    hintOptions().HINT_BLENDING = false;
    Show(hint, QStringLiteral("Copier"));
    EXPECT_FALSE(hint.FadeRunning());
    EXPECT_DOUBLE_EQ(hint.windowOpacity(), 1.0);
}

TEST_F(MyHintWindow, PointerMovesToStayInsideNarrowHints)
{
    // Corners (left, top, right) worked out from (18, 20), (23, 0), (33, 20).
    const struct {
        int width;
        QPoint left, top, right;
    } cases[] = {
        {200, {18, 20}, {23, 0}, {33, 20}}, {38, {18, 20}, {23, 0}, {33, 20}},
        {37, {18, 20}, {23, 0}, {33, 20}},  {36, {17, 20}, {22, 0}, {32, 20}},
        {30, {11, 20}, {16, 0}, {26, 20}},
        {20, {1, 20}, {6, 0}, {16, 20}},    {15, {0, 20}, {1, 0}, {11, 20}},
        {8, {0, 20}, {2, 0}, {4, 20}},
    };
    for (const auto &c : cases) {
        const QPolygon p = TMyHint::PointerTriangle(c.width);
        ASSERT_EQ(p.size(), 3);
        EXPECT_EQ(p[0], c.left) << c.width;
        EXPECT_EQ(p[1], c.top) << c.width;
        EXPECT_EQ(p[2], c.right) << c.width;
    }
}

// The first and last pixel of a row of a region; (-1, -1) when the row is empty.
std::pair<int, int> rowSpan(const QRegion &region, int y, int width)
{
    int first = -1, last = -1;
    for (int x = 0; x < width; ++x)
        if (region.contains(QPoint(x, y))) {
            if (first < 0)
                first = x;
            last = x;
        }
    return {first, last};
}

TEST_F(MyHintWindow, NarrowHintShapeEndsFourPixelsInsideTheEdge)
{
    hintOptions().HINT_BLENDING = false;
    TMyHint wide;
    Show(wide, QStringLiteral("Une bulle d'aide assez large"));
    // A text that makes a hint between 24 and 36 pixels wide: the pointer must move.
    TMyHint narrow;
    QString text = QStringLiteral("x");
    while (narrow.CalcHintRect(0, text).width() < 24)
        text += u'x';
    Show(narrow, text);
    const int ww = wide.width(), nw = narrow.width();
    ASSERT_GT(ww, 60);
    ASSERT_LT(nw, 37);
    // The body is whole from y = 20 down, in both.
    for (const TMyHint *h : {&wide, &narrow}) {
        EXPECT_EQ(rowSpan(h->mask(), 20, h->width()), std::make_pair(0, h->width() - 1));
        EXPECT_EQ(rowSpan(h->mask(), h->height() - 1, h->width()), std::make_pair(0, h->width() - 1));
        EXPECT_EQ(rowSpan(h->mask(), h->height(), h->width() + 5).first, -1);
    }
    // Above it only the pointer: in the narrow hint the same triangle moved left so that it
    // ends 4 pixels inside the right edge.
    const int shift = 33 - (nw - 4);
    for (int y = 1; y < 20; ++y) {
        const auto w = rowSpan(wide.mask(), y, ww);
        const auto n = rowSpan(narrow.mask(), y, nw);
        if (w.first < 0) {
            EXPECT_EQ(n.first, -1) << y;
            continue;
        }
        ASSERT_GE(w.first, 17) << y;
        ASSERT_LE(w.second, 33) << y;
        ASSERT_LE(shift, 18);
        EXPECT_EQ(n, std::make_pair(w.first - shift, w.second - shift)) << y;
        EXPECT_LE(n.second, nw - 4) << y;
    }
    EXPECT_GE(rowSpan(narrow.mask(), 19, nw).second, nw - 7);
}

// Rows of dark pixels (the text is black on white, the frame grey).
bool darkRow(const QImage &img, int y, int x0, int x1)
{
    for (int x = x0; x < x1; ++x)
        if (qGray(img.pixel(x, y)) < 100)
            return true;
    return false;
}

// The dark columns of the last line of text: first and last x.
std::pair<int, int> lastLineColumns(const QImage &img, int lineHeight)
{
    int bottom = -1;
    for (int y = img.height() - 2; y > 20 && bottom < 0; --y)
        if (darkRow(img, y, 1, img.width() - 1))
            bottom = y;
    int first = img.width(), last = -1;
    for (int y = std::max(21, bottom - lineHeight / 2); y <= bottom; ++y)
        for (int x = 1; x < img.width() - 1; ++x)
            if (qGray(img.pixel(x, y)) < 100) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return {first, last};
}

TEST_F(MyHintWindow, LongWordIsCutAndLeftAlignedNormalTextCentred)
{
    hintOptions().HINT_BLENDING = false;
    hintOptions().HINT_SIZETXT = 9;
    const QFontMetrics fm(hintFont(9));
    // 61 digits: more than one line; the last line short.
    QString word;
    for (int i = 0; i < 200 && fm.horizontalAdvance(word) <= HintMaxWidth * 3 / 2; ++i)
        word += QChar(u'0' + i % 10);
    QString sentence;
    while (fm.horizontalAdvance(sentence) < HintMaxWidth * 3 / 2)
        sentence += QStringLiteral("aaaa ");
    sentence += QStringLiteral("a");

    TMyHint cut;
    Show(cut, word);
    bool left = false;
    cut.DrawnText(&left);
    EXPECT_TRUE(left);
    EXPECT_LE(cut.width(), HintMaxWidth + 12);
    const QImage ci = cut.grab().toImage();
    const auto c = lastLineColumns(ci, fm.height());
    // Left-aligned: the short last line starts where the text does, 5 pixels in.
    EXPECT_LE(c.first, 5 + 3);
    EXPECT_GT(ci.width() - 1 - c.second, 40);

    TMyHint normal;
    Show(normal, sentence);
    normal.DrawnText(&left);
    EXPECT_FALSE(left);
    const QImage ni = normal.grab().toImage();
    const auto n = lastLineColumns(ni, fm.height());
    // Centred: a short last line with as much room on both sides.
    const int leftGap = n.first, rightGap = ni.width() - 1 - n.second;
    EXPECT_GT(leftGap, 40);
    EXPECT_NEAR(leftGap, rightGap, 3);
}

TEST_F(MyHintWindow, SizeAndPlaceOnTheDesktop)
{
    // The window is the text's rectangle, 12 wider and 24 + 4 taller.
    hintOptions().HINT_BLENDING = false;
    TMyHint hint;
    const QString text = QStringLiteral("Copier");
    const QFontMetrics fm(hintFont(8));
    const QRect r = hint.CalcHintRect(10, text);
    const QRect t = fm.boundingRect(QRect(0, 0, HintMaxWidth, 0), Qt::AlignLeft | Qt::TextWordWrap, text);
    EXPECT_EQ(r.size(), QSize(t.width() + 12, t.height() + 24));
    hint.ActivateHintData(r.translated(50, 60), text);
    EXPECT_EQ(hint.geometry(), QRect(50, 60, r.width(), r.height() + 4));
    EXPECT_EQ(hint.Caption(), text);

    const QRect desk(0, 0, 1024, 768);
    const struct {
        QRect desktop, bounds;
        QPoint expected;
    } cases[] = {
        {desk, {10, 10, 100, 50}, {10, 10}},
        {desk, {1000, 10, 100, 50}, {924, 10}},   // past the right edge
        {desk, {10, 740, 100, 50}, {10, 718}},    // past the bottom
        {desk, {-30, 10, 100, 50}, {0, 10}},      // left of the desktop
        {desk, {10, -30, 100, 50}, {10, -30}},    // nothing limits the top
        {desk, {500, 10, 2000, 50}, {0, 10}},     // wider than the desktop: the left edge wins
        {{-1280, 0, 2304, 1024}, {-1300, 1000, 100, 50}, {-1280, 974}},
    };
    for (const auto &c : cases) {
        const QRect held = TMyHint::HeldInDesktop(c.bounds, c.desktop);
        EXPECT_EQ(held.topLeft(), c.expected) << c.bounds.x() << "," << c.bounds.y();
        EXPECT_EQ(held.size(), c.bounds.size());
    }
}

TEST_F(MyHintWindow, PaintsTheOptionsColours)
{
    hintOptions().HINT_BLENDING = false;
    hintOptions().HINT_COLBKG = RGBColor(10, 200, 30);
    hintOptions().HINT_COLTXT = RGBColor(250, 0, 0);
    TMyHint hint;
    Show(hint, QStringLiteral("Mmmm"));
    const QImage img = hint.grab().toImage();
    // Inside the body, away from the text and the frame.
    EXPECT_EQ(img.pixel(2, img.height() - 3), qRgb(10, 200, 30));
    // The frame is grey.
    EXPECT_EQ(img.pixel(img.width() / 2, img.height() - 1), qRgb(128, 128, 128));
    int red = 0;
    for (int y = 21; y < img.height() - 1; ++y)
        for (int x = 1; x < img.width() - 1; ++x) {
            const QRgb p = img.pixel(x, y);
            red += qRed(p) > 200 && qGreen(p) < 90 && qBlue(p) < 90;
        }
    EXPECT_GT(red, 3);
}

// ---------------------------------------------------------------- tool tips

class MyHintToolTips : public ::testing::Test {
protected:
    TestApp app;
    void SetUp() override
    {
        hintOptions().reset();
        hintOptions().HINT_BLENDING = false;
        SetApplicationHints(true);
        qApp->installEventFilter(&manager);
        window.resize(200, 100);
        auto *layout = new QVBoxLayout(&window);
        button = new QPushButton(QStringLiteral("Copier"), &window);
        button->setToolTip(QStringLiteral("Copie la sélection"));
        plain = new QPushButton(QStringLiteral("Rien"), &window);
        layout->addWidget(button);
        layout->addWidget(plain);
        window.show();
    }
    void TearDown() override
    {
        qApp->removeEventFilter(&manager);
        QToolTip::hideText();
        SetApplicationHints(true);
        hintOptions().reset();
    }
    // Qt's request for the tool tip of w, as its wake-up delay ends.
    bool Help(QWidget *w)
    {
        QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), w->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(w, &help);
        return help.isAccepted();
    }

    TMyHintManager manager;
    QWidget window;
    QPushButton *button = nullptr;
    QPushButton *plain = nullptr;
};

TEST_F(MyHintToolTips, OurWindowShowsTheToolTipAfterThePause)
{
    EXPECT_TRUE(Help(button));
    EXPECT_FALSE(QToolTip::isVisible());
    EXPECT_EQ(manager.PendingWidget(), button);
    EXPECT_TRUE(!manager.Hint() || !manager.Hint()->isVisible());
    manager.ShowPendingHint();
    ASSERT_NE(manager.Hint(), nullptr);
    EXPECT_TRUE(manager.Hint()->isVisible());
    EXPECT_EQ(manager.Hint()->Caption(), QStringLiteral("Copie la sélection"));
    EXPECT_TRUE(manager.HideTimerRunning());
    EXPECT_EQ(manager.HintWidget(), button);
    // Below the cursor point.
    EXPECT_GT(manager.Hint()->y(), button->mapToGlobal(QPoint(5, 5)).y());
    // A key closes it.
    QTest::keyClick(&window, Qt::Key_A);
    EXPECT_FALSE(manager.Hint()->isVisible());
    EXPECT_FALSE(manager.HideTimerRunning());
}

TEST_F(MyHintToolTips, ChildWithoutTextShowsItsParentsHint)
{
    auto *child = new QWidget(button);
    child->resize(10, 10);
    child->show();
    Help(child);
    EXPECT_EQ(manager.PendingWidget(), button);
    // Leaving the widget before the pause ends shows nothing.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(button, &leave);
    EXPECT_EQ(manager.PendingWidget(), nullptr);
    manager.ShowPendingHint();
    EXPECT_TRUE(!manager.Hint() || !manager.Hint()->isVisible());
}

TEST_F(MyHintToolTips, NoTextOrHintsOffShowsNothing)
{
    Help(plain);
    EXPECT_EQ(manager.PendingWidget(), nullptr);
    SetApplicationHints(false);
    Help(button);
    EXPECT_EQ(manager.PendingWidget(), nullptr);
    EXPECT_FALSE(QToolTip::isVisible());
    // Switched off between the request and the end of the pause.
    SetApplicationHints(true);
    Help(button);
    SetApplicationHints(false);
    manager.ShowPendingHint();
    EXPECT_TRUE(!manager.Hint() || !manager.Hint()->isVisible());
}

TEST_F(MyHintToolTips, MouseButtonClosesAndNextHintComesAtOnce)
{
    Help(button);
    manager.ShowPendingHint();
    ASSERT_TRUE(manager.Hint() && manager.Hint()->isVisible());
    // While a hint is up, the next one needs no pause.
    plain->setToolTip(QStringLiteral("Ne fait rien"));
    Help(plain);
    EXPECT_EQ(manager.PendingWidget(), nullptr);
    EXPECT_EQ(manager.Hint()->Caption(), QStringLiteral("Ne fait rien"));
    QTest::mouseClick(plain, Qt::LeftButton);
    EXPECT_FALSE(manager.Hint()->isVisible());
}

TEST_F(MyHintToolTips, RestingAgainKeepsTheHintUp)
{
    hintOptions().HINT_BLENDING = true;
    Help(button);
    manager.ShowPendingHint();
    ASSERT_TRUE(manager.Hint() && manager.Hint()->isVisible());
    manager.Hint()->FadeStep(250);
    ASSERT_EQ(manager.Hint()->Alpha(), 255);
    // Qt asks again after the mouse moved within the button: no new fade.
    Help(button);
    EXPECT_EQ(manager.Hint()->Alpha(), 255);
    EXPECT_FALSE(manager.Hint()->FadeRunning());
    // A changed text is shown.
    button->setToolTip(QStringLiteral("Copie autre chose"));
    Help(button);
    EXPECT_EQ(manager.Hint()->Caption(), QStringLiteral("Copie autre chose"));
    EXPECT_EQ(manager.Hint()->Alpha(), 1);
}

TEST(MyHintInstall, InstallsOnceAndTakesOverToolTips)
{
    TestApp app;
    hintOptions().reset();
    InstallMyHint();
    TMyHintManager *m = MyHintManager();
    ASSERT_NE(m, nullptr);
    InstallMyHint();
    EXPECT_EQ(MyHintManager(), m);
    QPushButton b(QStringLiteral("Ok"));
    b.setToolTip(QStringLiteral("Valide"));
    b.show();
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), b.mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(&b, &help);
    EXPECT_EQ(m->PendingWidget(), &b);
    EXPECT_FALSE(QToolTip::isVisible());
    qApp->removeEventFilter(m);
    m->HideHint();
}

} // namespace
