// The about box: its texts and pictures, the ways to close it, its links and its place.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>

#include "../platform/qtapp.h"
#include "controls/widgets/modalform.h"
#include "platform/httptransfer.h"
#include "settings/aboutbox.h"

using namespace jorvane;

namespace {

// Catches the addresses the box wants to open, so that no browser starts. The opener and the modal
// runner are global hooks, which TearDown clears for the tests that follow.
class AboutBoxTest : public ::testing::Test {
protected:
    TestApp app;
    QStringList opened;

    void SetUp() override { setWebAddressOpener([this](const QUrl &u) { opened << u.toString(); }); }
    void TearDown() override
    {
        // The opener holds a pointer to this fixture and must not outlive it.
        setWebAddressOpener(nullptr);
        setModalFormRunner(nullptr);
    }
};

} // namespace

TEST_F(AboutBoxTest, TextsAndLook)
{
    TFApropos box;
    EXPECT_EQ(box.size(), QSize(434, 242));
    EXPECT_TRUE(box.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(box.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(box.LabelVersion->text(), QStringLiteral("version 2.1"));
    EXPECT_EQ(box.LabelVsDate->text(), QStringLiteral("(30/10/2007)"));
    EXPECT_EQ(box.Label3->text(), QStringLiteral("©"));
    EXPECT_FALSE(box.Label4->text().isEmpty());
    EXPECT_EQ(box.cmdExit->toolTip(), QStringLiteral("Fermer cette fenêtre (Ctrl+F)"));
    EXPECT_TRUE(box.RichEdit1->isReadOnly());
    EXPECT_EQ(box.RichEdit1->palette().color(QPalette::Base), QColor(0xEE, 0xEF, 0xED));
    const QString text = box.RichEdit1->toPlainText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Conditions d'utilisation & informations\n"))) << text.toStdString();
    for (const char *part : {"risques", "gratuite", "vente est interdite", "Qt", "Debian"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part;
    // The heading (39 characters) bold, underlined and grey; the text after it is not.
    for (int pos : {1, 20, 39}) {
        // A cursor's format is that of the character before it, so positions 1 to 39 stand for the
        // characters 0 to 38, the whole heading.
        QTextCursor c(box.RichEdit1->document());
        c.setPosition(pos);
        EXPECT_EQ(c.charFormat().fontWeight(), QFont::Bold) << pos;
        EXPECT_TRUE(c.charFormat().fontUnderline()) << pos;
        EXPECT_EQ(c.charFormat().foreground().color(), QColor(0x80, 0x80, 0x80)) << pos;
    }
    QTextCursor after(box.RichEdit1->document());
    // The line break is character 39, so position 45 reads character 44, which belongs to the
    // following text.
    after.setPosition(45);
    EXPECT_FALSE(after.charFormat().fontUnderline());
}

TEST_F(AboutBoxTest, PictureOfTheStartingForm)
{
    QImage shown;
    {
        // This box is made before the test has a starting form, so it gives the picture to compare
        // with at the end.
        TFApropos plain;
        shown = plain.StartingImage->pixmap().toImage();
        EXPECT_EQ(shown.size(), QSize(434, 242));
    }
    QWidget starting;
    // The form is not handed to the box; these object names are what ties the two together.
    starting.setObjectName(QStringLiteral("FStartingForm"));
    auto *image = new QLabel(&starting);
    image->setObjectName(QStringLiteral("StartingImage"));
    QPixmap magenta(434, 242);
    magenta.fill(QColor(255, 0, 255));
    image->setPixmap(magenta);
    TFApropos box;
    box.show();
    const QImage picture = box.grab().toImage();
    // The starting form's picture shows where no other control lies.
    for (QPoint p : {QPoint(5, 5), QPoint(300, 40), QPoint(10, 200)})
        EXPECT_EQ(QColor(picture.pixel(p)), QColor(255, 0, 255)) << p.x() << "," << p.y();
    // The box's own picture has another colour at this point, so the magenta above really came
    // from the starting form.
    EXPECT_NE(QColor(shown.pixel(5, 5)), QColor(255, 0, 255));
}

TEST_F(AboutBoxTest, ClosingWays)
{
    // The clicks use the left, right and middle buttons, since each of them has to close the box.
    enum Way { ClickStart, Click2D, ClickCopyright, ClickCredit, EscInText, CtrlF, ExitButton };
    for (Way way : {ClickStart, Click2D, ClickCopyright, ClickCredit, EscInText, CtrlF, ExitButton}) {
        TFApropos box;
        box.show();
        // The key presses and the focus change need an active window, so the test waits for it.
        box.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
        switch (way) {
        // The point (300, 40) is one where the picture is not covered by another control.
        case ClickStart: QTest::mouseClick(box.StartingImage, Qt::LeftButton, {}, QPoint(300, 40)); break;
        case Click2D: QTest::mouseClick(box.ImageGraph2D, Qt::RightButton); break;
        case ClickCopyright: QTest::mouseClick(box.Label3, Qt::LeftButton); break;
        case ClickCredit: QTest::mouseClick(box.Label4, Qt::MiddleButton); break;
        case EscInText:
            box.RichEdit1->setFocus();
            // Escape goes to the text and not to the box, so it must close the box even while the
            // text has the focus.
            QTest::keyClick(box.RichEdit1, Qt::Key_Escape);
            break;
        case CtrlF: QTest::keyClick(&box, Qt::Key_F, Qt::ControlModifier); break;
        case ExitButton: QTest::mouseClick(box.cmdExit, Qt::LeftButton); break;
        }
        EXPECT_FALSE(box.isVisible()) << way;
        EXPECT_EQ(box.ModalResult(), mrOk) << way;
    }
    // A click in the text does not close.
    TFApropos box;
    box.show();
    // A scroll area receives its mouse events through its viewport, so the click is sent there.
    QTest::mouseClick(box.RichEdit1->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(box.isVisible());
}

TEST_F(AboutBoxTest, LinksOpenOnlyWebAddresses)
{
    TFApropos box;
    // Every link of the text is a web address, and a click opens it.
    const QString html = box.RichEdit1->toHtml();
    int links = 0;
    for (qsizetype at = html.indexOf(QStringLiteral("href=\"")); at >= 0;
         at = html.indexOf(QStringLiteral("href=\""), at + 1), ++links) {
        // The mark href=" is 6 characters long. Found at 10 with the closing quote at 33, it gives
        // an address that starts at 16 and has 33 - 10 - 6 = 17 characters.
        const QString url = html.mid(at + 6, html.indexOf(u'"', at + 6) - at - 6);
        EXPECT_TRUE(url.startsWith(QStringLiteral("https://")) || url.startsWith(QStringLiteral("http://")));
    }
    // Without this count the loop would also pass on a text that has no links.
    EXPECT_GE(links, 2);
    // The signal is emitted directly, which spares finding a link's place on the screen. Of the
    // two addresses only the web one may reach the opener.
    emit box.RichEdit1->anchorClicked(QUrl(QStringLiteral("https://www.qt.io")));
    emit box.RichEdit1->anchorClicked(QUrl(QStringLiteral("file:///bin/sh")));
    EXPECT_EQ(opened, QStringList{"https://www.qt.io"});
}

TEST_F(AboutBoxTest, PlaceOnTheDesktop)
{
    // Half of what the desktop leaves over on each axis: (1920 - 434) / 2 = 743 and (1080 - 242) /
    // 2 = 419. A box larger than the desktop gets a negative position, (300 - 434) / 2 = -67, and
    // stays centred.
    const struct {
        QSize desktop, box;
        QPoint at;
    } cases[] = {
        {{1920, 1080}, {434, 242}, {743, 419}},
        {{1025, 769}, {435, 243}, {295, 263}},
        {{300, 200}, {434, 242}, {-67, -21}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AboutBoxPosition(c.desktop, c.box), c.at);
    // The opener: the largest size is the box's own, centred on the screen, modal, released.
    QSize maximum;
    QPoint at;
    // Becomes null when the form is destroyed, which is how the test sees that RunAboutBox
    // released it.
    QPointer<TModalForm> shown;
    // Takes the place of the modal loop, which would wait for a user. The form's values are copied
    // here because the form no longer exists after RunAboutBox returns.
    setModalFormRunner([&](TModalForm &form) {
        maximum = form.maximumSize();
        at = form.pos();
        shown = &form;
        return int(mrOk);
    });
    RunAboutBox(nullptr);
    EXPECT_EQ(maximum, QSize(434, 242));
    EXPECT_EQ(at, AboutBoxPosition(QGuiApplication::primaryScreen()->geometry().size(), QSize(434, 242)));
    EXPECT_TRUE(shown.isNull());
}
