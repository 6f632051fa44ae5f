#pragma once
// The JPEG options asked before a picture is written as JPEG: the compression quality (1 to
// 100, typed, on a slider or by level) and grey scale. The graph windows' picture export and
// the screen capture use it alike.
#include <QImage>
#include <QString>

#include <array>

#include "controls/widgets/modalform.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSlider;

namespace jorvane {

class TFJPEGSaveOptions : public TModalForm {
    Q_OBJECT
public:
    explicit TFJPEGSaveOptions(QWidget *owner = nullptr);

    int Quality = 100; // 1 .. 100
    bool GrayScale = false;
    // The qualities of "minimum", "basse", "moyenne", "haute" and "maximum".
    std::array<int, 5> QualityLevels{{1, 25, 50, 75, 100}};

    // Brings every control but `control` up to date from the fields (nullptr: all of them).
    void Refresh(const QWidget *control);

    QLineEdit *EditQuality = nullptr;
    QSlider *JvxSliderQuality = nullptr;
    QComboBox *ComboBoxQuality = nullptr;
    QCheckBox *CheckBoxGrayScale = nullptr;
    QLabel *ImageRose = nullptr;
    // The sample in colour (0) and in grey (1).
    std::array<QImage, 2> TBImageListRoses;

    void EditQualityChange();
    void ComboBoxQualityClick(int index);
    void JvxSliderQualityChange(int value);
    void JvxSliderQualityChanged();
    void CheckBoxGrayScaleClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool refreshing_ = false;
};

// Callers set the three values, run execute and read the two results only when it gave true.
class TJPEGQualityDialog {
public:
    int CompressionQuality = 100;
    bool GrayScale = false;
    QString Title;
    bool execute(QWidget *owner = nullptr);
};

} // namespace jorvane
