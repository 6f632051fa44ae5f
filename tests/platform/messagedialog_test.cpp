/*
 * Checks what the message boxes show and answer, with no one at the screen. A runner installed by
 * setMessageBoxRunner receives each box in place of the user, reads its text, icon, buttons and
 * flags, clicks a button and returns a code, which the message function turns into its own result.
 * Silenced answers go through the settings, which the fixture directs to an INI file in a
 * temporary folder. The runner, the settings file, the registered dialogs and the busy state are
 * shared by the whole process, so each test sets them up and must put them back.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

#include <vector>

#include "platform/busycursor.h"
#include "platform/messagedialog.h"
#include "platform/settingsstore.h"
#include "qtapp.h"

using namespace jorvane;

namespace {

// Registers one silenceable dialog, number 1, and records what the last box looked like.
class MessageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A QMessageBox needs the application object, so it is created before anything else.
        testApplication();
        ASSERT_TRUE(dir.isValid());
        setSettingsFileForTests(dir.filePath(QStringLiteral("jorvane.ini")));
        // The name DSADialog1 is also the last part of the settings section that holds its answer,
        // DSAStorage0/DSADialog1.
        RegisterDontShowAgainDialog(1, QStringLiteral("DSADialog1"), QStringLiteral("QuitterApp"));
        busyState().reset();
    }
    void TearDown() override
    {
        // The runner may hold a pointer to this fixture or references to a finished test's locals,
        // so it is dropped before they could be used again.
        setMessageBoxRunner(nullptr);
        FreeDontShowAgainDialogs();
        setSettingsFileForTests(QString());
        busyState().reset();
    }
    // The user ticks (or not) the check box and clicks one button; the box is recorded.
    void answerWith(QMessageBox::StandardButton button, bool tick)
    {
        // Counts only the boxes shown since this call, so a test can arm a second answer and check
        // that no box came.
        shown = 0;
        setMessageBoxRunner([this, button, tick](QMessageBox &box) {
            ++shown;
            lastText = box.text();
            lastCaption = box.windowTitle();
            lastIcon = box.icon();
            lastButtons = box.standardButtons();
            // Tells a silenceable message from a plain one, which has no check box.
            hadCheck = box.checkBox() != nullptr;
            if (box.checkBox()) {
                checkText = box.checkBox()->text();
                box.checkBox()->setChecked(tick);
            }
            // The click and the returned value name the same button. The button must be among
            // those of the box, as button() gives null for any other.
            box.button(button)->click();
            return int(button);
        });
    }
    QTemporaryDir dir;
    int shown = 0;
    QString lastText, lastCaption, checkText;
    QMessageBox::Icon lastIcon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons lastButtons;
    bool hadCheck = false;
};

} // namespace

TEST_F(MessageTest, SilencedDialogKeepsTheAnswerActuallyGiven)
{
    answerWith(QMessageBox::No, true);
    EXPECT_EQ(ShowDontShowAgainMessage(1, QStringLiteral("Quitter ?"), QStringLiteral("Jorvane2.1"),
                                       TMsgDlgType::mtConfirmation, mbYes | mbNo),
              mrNo);
    EXPECT_TRUE(hadCheck);
    EXPECT_EQ(checkText, QStringLiteral("Ne plus afficher ce message"));
    // Silenced: not shown again, and answers No, the answer given, not the default Yes.
    answerWith(QMessageBox::Yes, false);
    // The runner would click Yes now, so mrNo can only be the stored answer.
    EXPECT_EQ(ShowDontShowAgainMessage(1, QStringLiteral("Quitter ?"), QStringLiteral("Jorvane2.1"),
                                       TMsgDlgType::mtConfirmation, mbYes | mbNo),
              mrNo);
    EXPECT_EQ(shown, 0);
    // Starts at 0 so that mrNo below must have been filled in by the call.
    int stored = 0;
    EXPECT_TRUE(IsDontShowAgainSilenced(1, &stored));
    EXPECT_EQ(stored, mrNo);
    // Reset: shown again.
    ResetDontShowAgainStates();
    // The runner armed with Yes is still in place, so the result changes to mrYes and shown goes
    // from 0 to 1.
    EXPECT_EQ(ShowDontShowAgainMessage(1, QStringLiteral("Quitter ?"), QStringLiteral("Jorvane2.1"),
                                       TMsgDlgType::mtConfirmation, mbYes | mbNo),
              mrYes);
    EXPECT_EQ(shown, 1);
}

TEST_F(MessageTest, ASilenceableMessageShowsThePictureGiven)
{
    QPixmap seen;
    // This test has its own runner because answerWith does not record the picture. The pixmap is
    // copied out, as the box need not outlive the call.
    setMessageBoxRunner([&](QMessageBox &box) {
        seen = box.iconPixmap();
        box.button(QMessageBox::Ok)->click();
        return int(QMessageBox::Ok);
    });
    // Unequal sides would reveal a picture turned or scaled. Opaque red is the same premultiplied
    // or not, so the pixel can be compared exactly.
    QImage picture(20, 10, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::red);
    QtDialogs host;
    EXPECT_EQ(host.MessageDlgDSAPicture(1, QStringLiteral("t"), QStringLiteral("c"), picture, mbOK), mrOk);
    ASSERT_FALSE(seen.isNull());
    EXPECT_EQ(seen.size(), QSize(20, 10));
    EXPECT_EQ(seen.toImage().pixel(5, 5), QColor(Qt::red).rgb());
}

TEST_F(MessageTest, UntickedAnswerIsNotKept)
{
    answerWith(QMessageBox::Yes, false);
    ShowDontShowAgainMessage(1, QStringLiteral("t"), QStringLiteral("c"), TMsgDlgType::mtWarning, mbYes | mbNo);
    EXPECT_FALSE(IsDontShowAgainSilenced(1));
}

TEST_F(MessageTest, UnreadableStoredAnswerShowsTheMessageAgain)
{
    {
        // The braces matter: the store writes its changes when it goes, so the file is ready
        // before the message is asked.
        SettingsStore s;
        s.WriteBool(QStringLiteral("DSAStorage0/DSADialog1"), QStringLiteral("DSA_State"), true);
        // The state says silenced, but "xyz" is not a number and gives no answer to return. The
        // box is shown and its Yes is used.
        s.WriteString(QStringLiteral("DSAStorage0/DSADialog1"), QStringLiteral("LastResult"), QStringLiteral("xyz"));
    }
    answerWith(QMessageBox::Yes, false);
    EXPECT_EQ(ShowDontShowAgainMessage(1, QStringLiteral("t"), QStringLiteral("c"), TMsgDlgType::mtWarning,
                                       mbYes | mbNo),
              mrYes);
    EXPECT_EQ(shown, 1);
}

TEST_F(MessageTest, PlainMessageHasOneOkButtonAndNoIcon)
{
    answerWith(QMessageBox::Ok, false);
    QtDialogs host;
    // ShowMessageReset takes no host, so it finds this one through the global setting, which is
    // cleared before host goes out of scope.
    setDialogs(&host);
    SetBusyCursor(crHourGlass, crDefault);
    ShowMessageReset(QStringLiteral("Mémoire disponible insuffisante !"));
    setDialogs(nullptr);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(lastCaption, QStringLiteral("Jorvane2.1"));
    EXPECT_EQ(lastText, QStringLiteral("Mémoire disponible insuffisante !"));
    EXPECT_EQ(lastIcon, QMessageBox::NoIcon);
    EXPECT_EQ(lastButtons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_FALSE(hadCheck);
    // The hourglass set before the message still counts after it; the next line ends it.
    EXPECT_FALSE(busyState().NotBusy());
    SetBusyCursor(crDefault, crHourGlass);
}

TEST_F(MessageTest, ButtonsAreNamedInFrench)
{
    QStringList texts;
    setMessageBoxRunner([&texts](QMessageBox &box) {
        // Button texts carry a keyboard mark, as in "&Oui", which is removed before comparing.
        for (QAbstractButton *b : box.buttons())
            texts << b->text().remove(u'&');
        box.buttons().front()->click();
        return -1;
    });
    ShowDontShowAgainMessage(1, QStringLiteral("Voulez-vous vraiment quitter Jorvane ?"),
                             QStringLiteral("Fermeture de l'application..."), TMsgDlgType::mtConfirmation,
                             mbYes | mbNo | mbCancel | mbAbort | mbRetry | mbIgnore);
    ShowPlainMessage(QStringLiteral("Mémoire disponible insuffisante !"), QStringLiteral("Jorvane2.1"));
    // The order of the buttons depends on the platform's style, so the texts are sorted. Six come
    // from the first message and OK from the second.
    texts.sort();
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Abandonner"), QStringLiteral("Annuler"), QStringLiteral("Ignorer"),
                                  QStringLiteral("Non"), QStringLiteral("OK"), QStringLiteral("Oui"),
                                  QString::fromUtf8("Réessayer")}));
}

// A message or question asked in the middle of a computation (the question to quit during a
// command) stays above the computation's wait and progress windows, which stay above every
// other window: under them it would be hidden. Asked while idle, it is an ordinary window.
TEST_F(MessageTest, AMessageAskedDuringAComputationStaysAboveItsWindows)
{
    // One entry for each box, in the order shown.
    std::vector<bool> onTop;
    setMessageBoxRunner([&onTop](QMessageBox &box) {
        onTop.push_back(box.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        box.buttons().front()->click();
        return -1;
    });
    // Two boxes per round: the idle round must give false twice, the busy one true twice.
    for (const bool busy : {false, true}) {
        if (busy)
            SetBusyCursor(crHourGlass, crDefault);
        ShowDontShowAgainMessage(1, QStringLiteral("Voulez-vous vraiment quitter Jorvane ?"),
                                 QStringLiteral("Fermeture de l'application..."), TMsgDlgType::mtConfirmation,
                                 mbYes | mbNo);
        ShowPlainMessage(QStringLiteral("Mémoire disponible insuffisante !"), QStringLiteral("Jorvane2.1"));
    }
    // Ends the busy state, so that only the progress window can put the next box on top.
    SetBusyCursor(crDefault, crHourGlass);
    // The advice at the end of an integral is shown with the hourglass paused, the progress
    // window (a tool window above the others) still open: above it as well.
    {
        QWidget progress(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint);
        progress.show();
        ShowPlainMessage(QStringLiteral("integ: conseil"), QStringLiteral("Jorvane2.1"));
        // Once hidden, the window no longer counts, and the last box is ordinary again: the sixth
        // entry is false.
        progress.hide();
        ShowPlainMessage(QStringLiteral("integ: conseil"), QStringLiteral("Jorvane2.1"));
    }
    EXPECT_EQ(onTop, (std::vector<bool>{false, false, true, true, true, false}));
}
