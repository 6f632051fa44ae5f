// Questions whose default button and escape answer the caller chooses.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>

#include "platform/messagedialog.h"
#include "qtapp.h"

using namespace jorvane;

// Each row asks one question and checks three things: the button preset for Enter, the French
// label of Yes, and the result. The rows that click a button show that the click decides, whatever
// the default: in the last row default and escape are both Cancel, yet Yes gives mrYes.
TEST(QuestionMessageTest, DefaultEscapeAndAnswers)
{
    TestApp app;
    const struct {
        int buttons, defaultButton, escapeButton;
        QMessageBox::StandardButton click; // NoButton: closed without a button
        QMessageBox::StandardButton expectedDefault;
        int result;
    } cases[] = {
        {mbYes | mbNo, mbNo, mbNo, QMessageBox::Yes, QMessageBox::No, mrYes},
        {mbYes | mbNo, mbNo, mbNo, QMessageBox::NoButton, QMessageBox::No, mrNo},
        {mbYes | mbCancel, mbYes, mbCancel, QMessageBox::Cancel, QMessageBox::Yes, mrCancel},
        {mbYes | mbCancel, mbYes, mbCancel, QMessageBox::NoButton, QMessageBox::Yes, mrCancel},
        {mbYes | mbCancel, mbCancel, mbCancel, QMessageBox::Yes, QMessageBox::Cancel, mrYes},
    };
    for (const auto &c : cases) {
        QMessageBox::StandardButton shownDefault = QMessageBox::NoButton;
        QString caption, text, yesText;
        setMessageBoxRunner([&](QMessageBox &box) {
            // Read inside the runner, while the box still exists.
            shownDefault = box.standardButton(box.defaultButton());
            caption = box.windowTitle();
            text = box.text();
            if (QAbstractButton *yes = box.button(QMessageBox::Yes))
                yesText = yes->text();
            // With NoButton nothing is clicked and the runner returns 0, as when the window is
            // closed. The result must then be the escape answer: mrNo in the second row, mrCancel
            // in the fourth.
            if (c.click != QMessageBox::NoButton)
                box.button(c.click)->click();
            return c.click == QMessageBox::NoButton ? 0 : int(c.click);
        });
        EXPECT_EQ(ShowQuestionMessage(QStringLiteral("Sûr?"), QStringLiteral("Jorvane2.1"), c.buttons,
                                      c.defaultButton, c.escapeButton),
                  c.result);
        EXPECT_EQ(shownDefault, c.expectedDefault);
        EXPECT_EQ(caption, QStringLiteral("Jorvane2.1"));
        EXPECT_EQ(text, QStringLiteral("Sûr?"));
        EXPECT_EQ(yesText, QStringLiteral("&Oui"));
    }
    // The last runner refers to variables of a finished round, so none may stay installed.
    setMessageBoxRunner(nullptr);
}
