#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTest>

#include "../../platform/qtapp.h"
#include "controls/pictures/jpegqualitydialog.h"

using namespace jorvane;

namespace {

struct JpegOptions : ::testing::Test {
    TestApp app;
    TFJPEGSaveOptions form;
    JpegOptions()
    {
        form.Refresh(nullptr);
    }
    void type(const QString &text)
    {
        form.EditQuality->selectAll(); // what is typed replaces the whole text
        QTest::keyClicks(form.EditQuality, text);
    }
};

} // namespace

TEST_F(JpegOptions, TypedQualities)
{
    type(QStringLiteral("150"));
    EXPECT_EQ(form.EditQuality->text(), QStringLiteral("100"));
    EXPECT_EQ(form.Quality, 100);

    type(QStringLiteral("0"));
    EXPECT_EQ(form.EditQuality->text(), QStringLiteral("0"));
    EXPECT_EQ(form.Quality, 1);
    EXPECT_EQ(form.ComboBoxQuality->currentText(), QStringLiteral("minimum"));

    form.EditQuality->selectAll();
    QTest::keyClick(form.EditQuality, Qt::Key_Backspace);
    EXPECT_EQ(form.EditQuality->text(), QStringLiteral("1"));

    type(QStringLiteral("60"));
    EXPECT_EQ(form.Quality, 60);
    EXPECT_EQ(form.ComboBoxQuality->currentIndex(), -1);
    EXPECT_EQ(form.JvxSliderQuality->value(), 60);

    // Letters are dropped.
    QTest::keyClicks(form.EditQuality, QStringLiteral("a-"));
    EXPECT_EQ(form.EditQuality->text(), QStringLiteral("60"));
    // A pasted text that is no number brings the quality back.
    form.EditQuality->setText(QStringLiteral("6x"));
    EXPECT_EQ(form.EditQuality->text(), QStringLiteral("60"));
}

TEST_F(JpegOptions, LevelsSliderAndGreyScale)
{
    form.ComboBoxQuality->setCurrentIndex(1);
    emit form.ComboBoxQuality->activated(1);
    EXPECT_EQ(form.Quality, 25);
    EXPECT_EQ(form.EditQuality->text(), QStringLiteral("25"));
    EXPECT_EQ(form.JvxSliderQuality->value(), 25);

    form.JvxSliderQuality->setValue(0); // the left end stops at 1
    EXPECT_EQ(form.JvxSliderQuality->value(), 1);
    EXPECT_EQ(form.Quality, 1);
    EXPECT_EQ(form.EditQuality->text(), QStringLiteral("1"));

    const QImage colour = form.ImageRose->pixmap().toImage();
    form.CheckBoxGrayScale->click();
    EXPECT_TRUE(form.GrayScale);
    const QImage grey = form.ImageRose->pixmap().toImage();
    bool allGrey = true, colourSample = false;
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x) {
            const QRgb g = grey.pixel(x, y), c = colour.pixel(x, y);
            allGrey = allGrey && qRed(g) == qGreen(g) && qGreen(g) == qBlue(g);
            colourSample = colourSample || qRed(c) != qGreen(c);
        }
    EXPECT_TRUE(allGrey);
    EXPECT_TRUE(colourSample);
}

TEST(JpegQualityDialog, ResultsOnlyMeanSomethingOnOk)
{
    TestApp app;
    TJPEGQualityDialog dialog;
    dialog.CompressionQuality = 75;
    dialog.Title = QStringLiteral("Enregistrement de l'image au format JPEG");
    QString caption;
    setModalFormRunner([&](TModalForm &f) {
        auto &form = static_cast<TFJPEGSaveOptions &>(f);
        caption = form.windowTitle();
        EXPECT_EQ(form.ComboBoxQuality->currentText(), QStringLiteral("haute"));
        EXPECT_FALSE(form.CheckBoxGrayScale->isChecked());
        form.CheckBoxGrayScale->click();
        return int(mrOk);
    });
    EXPECT_TRUE(dialog.execute());
    EXPECT_EQ(caption, dialog.Title);
    EXPECT_EQ(dialog.CompressionQuality, 75);
    EXPECT_TRUE(dialog.GrayScale);
    setModalFormRunner([](TModalForm &) { return int(mrCancel); });
    EXPECT_FALSE(dialog.execute());
    setModalFormRunner(nullptr);
}
