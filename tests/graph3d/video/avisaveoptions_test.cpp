// "Options de la séquence vidéo" driven as a user would: the rate typed and validated, the
// quality from the slider and the check box, the compressor chosen, OK and Cancel.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include <functional>

#include "controls/widgets/updown.h"
#include "graph3d/video/avisaveoptions.h"
#include "platform/avireader.h"
#include "videoapp.h"

using namespace jorvane;

namespace {

struct AviOptionsTest : ::testing::Test {
    VideoTestApp app;
    ~AviOptionsTest() override { setModalFormRunner(nullptr); }

    // Runs the dialog on the values, the user acting in the shown form.
    bool run(TAviSaveOptionsDialog &dialog, const std::function<void(TFAviSaveOptionsBox &)> &user)
    {
        setModalFormRunner([&](TModalForm &f) {
            auto &form = static_cast<TFAviSaveOptionsBox &>(f);
            form.show();
            user(form);
            return int(mrNone); // the form's own buttons give the result
        });
        return dialog.execute();
    }

    static void typeRate(TFAviSaveOptionsBox &form, const QString &text)
    {
        form.EditFPS->setFocus();
        form.EditFPS->selectAll();
        QTest::keyClicks(form.EditFPS, text);
        QTest::keyClick(form.EditFPS, Qt::Key_Return);
    }
};

TEST_F(AviOptionsTest, NoCompressionAtQualityOneHundred)
{
    TAviSaveOptionsDialog dialog;
    dialog.Quality = 100;
    dialog.CompressOptions.fccHandler = MakeFourCC("MSVC");
    run(dialog, [](TFAviSaveOptionsBox &form) {
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Options de la séquence vidéo"));
        EXPECT_TRUE(form.CheckBoxNoCompression->isChecked());
        EXPECT_EQ(form.LabelCompresseur->text(), QStringLiteral("aucun"));
        EXPECT_FALSE(form.TBItemCompressorChoice->isEnabled());
        EXPECT_FALSE(form.LabelCompresseur->isEnabled());
        EXPECT_EQ(form.LabelCompressionQuality->text(), QStringLiteral("100 %"));
        EXPECT_EQ(form.TrackBar1->value(), 100);
        EXPECT_TRUE(form.RadioButtonModeManual->isChecked()); // manual at construction

        // Unticked: 99, and the compressor can be chosen; its code shows.
        QTest::mouseClick(form.CheckBoxNoCompression, Qt::LeftButton, {},
                          QPoint(8, form.CheckBoxNoCompression->height() / 2));
        EXPECT_FALSE(form.CheckBoxNoCompression->isChecked());
        EXPECT_EQ(form.Quality(), 99);
        EXPECT_EQ(form.TrackBar1->value(), 99);
        EXPECT_EQ(form.LabelCompressionQuality->text(), QStringLiteral("99 %"));
        EXPECT_TRUE(form.TBItemCompressorChoice->isEnabled());
        EXPECT_EQ(form.LabelCompresseur->text(), QStringLiteral("MSVC"));
        // Ticked again: 100 and no compressor.
        QTest::mouseClick(form.CheckBoxNoCompression, Qt::LeftButton, {},
                          QPoint(8, form.CheckBoxNoCompression->height() / 2));
        EXPECT_EQ(form.Quality(), 100);
        EXPECT_EQ(form.LabelCompresseur->text(), QStringLiteral("aucun"));
        form.ButtonCancel->click();
    });
}

TEST_F(AviOptionsTest, TheFrameRateStaysWithinFiveToTwentyFive)
{
    TAviSaveOptionsDialog dialog;
    dialog.FPS = 20;
    const bool ok = run(dialog, [](TFAviSaveOptionsBox &form) {
        EXPECT_EQ(form.EditFPS->text(), QStringLiteral("20"));
        EXPECT_EQ(form.EditFPS->cursorPosition(), 2);
        // Enter takes the rate and leaves the dialog open; a rate out of range gives back the
        // one in force.
        typeRate(form, QStringLiteral("30"));
        EXPECT_EQ(form.EditFPS->text(), QStringLiteral("20"));
        EXPECT_EQ(form.FPS, 20);
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(form.ModalResult(), mrNone);
        typeRate(form, QStringLiteral("4"));
        EXPECT_EQ(form.FPS, 20);
        typeRate(form, QStringLiteral("5"));
        EXPECT_EQ(form.FPS, 5);
        // Letters are not typed at all.
        form.EditFPS->selectAll();
        QTest::keyClicks(form.EditFPS, QStringLiteral("1a2"));
        EXPECT_EQ(form.EditFPS->text(), QStringLiteral("12"));
        // The arrows stop at the ends.
        form.EditFPS->setText(QStringLiteral("25"));
        form.UpDownFPS->Click(true);
        EXPECT_EQ(form.EditFPS->text(), QStringLiteral("25"));
        EXPECT_EQ(form.FPS, 25);
        form.EditFPS->setText(QStringLiteral("5"));
        form.UpDownFPS->Click(false);
        EXPECT_EQ(form.FPS, 5);
        // OK takes what the edit shows.
        form.EditFPS->setText(QStringLiteral("12"));
        form.ButtonOk->click();
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(dialog.FPS, 12);
}

TEST_F(AviOptionsTest, OkCopiesTheValuesBackAndCancelKeepsThem)
{
    for (const bool confirm : {false, true}) {
        SCOPED_TRACE(confirm);
        TAviSaveOptionsDialog dialog;
        dialog.FPS = 25;
        dialog.ManualFrames = true;
        dialog.Quality = 100;
        dialog.CompressOptions.fccHandler = MakeFourCC("MSVC");
        dialog.CompressOptions.dwQuality = 7500;
        const TAviCompressOptions before = dialog.CompressOptions;
        const bool ok = run(dialog, [confirm](TFAviSaveOptionsBox &form) {
            form.RadioButtonModeAuto->click();
            EXPECT_FALSE(form.ManualFrames);
            typeRate(form, QStringLiteral("10"));
            form.TrackBar1->setValue(60);
            EXPECT_EQ(form.Quality(), 60);
            EXPECT_EQ(form.LabelCompressionQuality->text(), QStringLiteral("60 %"));
            EXPECT_FALSE(form.CheckBoxNoCompression->isChecked());
            // Position 0 keeps the quality in force.
            form.TrackBar1->setValue(0);
            EXPECT_EQ(form.Quality(), 60);
            EXPECT_EQ(form.TrackBar1->value(), 60);
            // The compressor list offers Motion-JPEG; the record takes it with the quality.
            form.TBItemCompressorMJPG->trigger();
            EXPECT_EQ(form.LabelCompresseur->text(), QStringLiteral("MJPG"));
            EXPECT_EQ(form.CompressOptions.dwQuality, 6000u);
            EXPECT_EQ(form.Quality(), 60);
            (confirm ? form.ButtonOk : form.ButtonCancel)->click();
        });
        EXPECT_EQ(ok, confirm);
        EXPECT_EQ(dialog.FPS, confirm ? 10 : 25);
        EXPECT_EQ(dialog.ManualFrames, !confirm);
        EXPECT_EQ(dialog.Quality, confirm ? 60 : 100);
        if (confirm) {
            EXPECT_EQ(dialog.CompressOptions.fccHandler, MakeFourCC("MJPG"));
            EXPECT_EQ(dialog.CompressOptions.fccType, MakeFourCC("vids"));
        } else {
            EXPECT_EQ(dialog.CompressOptions, before);
        }
    }
}

TEST_F(AviOptionsTest, AQualityOutOfRangeLeavesTheFormsQuality)
{
    // The compressor's quality shows in the dialog; values outside 1..100 change nothing.
    TAviSaveOptionsDialog dialog;
    dialog.Quality = 75;
    dialog.CompressOptions.fccHandler = MakeFourCC("divx");
    run(dialog, [](TFAviSaveOptionsBox &form) {
        EXPECT_EQ(form.Quality(), 75);
        EXPECT_EQ(form.LabelCompresseur->text(), QStringLiteral("divx"));
        EXPECT_EQ(form.LabelCompressionQuality->text(), QStringLiteral("75 %"));
        form.SetQuality(0);
        form.SetQuality(101);
        EXPECT_EQ(form.Quality(), 75);
        form.ButtonCancel->click();
    });
    dialog.Quality = 0;
    run(dialog, [](TFAviSaveOptionsBox &form) {
        EXPECT_EQ(form.Quality(), 100); // the form's own
        form.ButtonOk->click();
    });
    EXPECT_EQ(dialog.Quality, 100);
}

} // namespace
