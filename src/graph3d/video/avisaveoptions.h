#pragma once
// "Options de la séquence vidéo": how the frames of a recording are taken (at every change of
// the graph or on request), the frame rate the video declares, the compression quality and the
// compressor. The 3D window's video options command fills the component, runs it and, when
// the user confirmed, hands the values to the AVI recorder.
#include "controls/widgets/modalform.h"
#include "platform/avirecorder.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;

namespace jorvane {

class TUpDown;

class TFAviSaveOptionsBox : public TModalForm {
    Q_OBJECT
public:
    explicit TFAviSaveOptionsBox(QWidget *owner = nullptr);

    int FPS = 25;
    TAviCompressOptions CompressOptions;
    bool ManualFrames = true;
    int Quality() const { return quality_; }
    // Takes 1 .. 100; any other value leaves the quality as it was.
    void SetQuality(int value);
    // False until the form has been shown: its own writes meanwhile are no user input.
    bool Ready = false;

    QRadioButton *RadioButtonModeAuto = nullptr;
    QRadioButton *RadioButtonModeManual = nullptr;
    QLineEdit *EditFPS = nullptr;
    TUpDown *UpDownFPS = nullptr;
    QSlider *TrackBar1 = nullptr;
    QLabel *LabelCompressionQuality = nullptr;
    QCheckBox *CheckBoxNoCompression = nullptr;
    QLabel *LabelCompresseur = nullptr;
    QAction *TBItemCompressorChoice = nullptr;
    // The one compressor offered by the compressor button.
    QAction *TBItemCompressorMJPG = nullptr;
    QPushButton *ButtonOk = nullptr;
    QPushButton *ButtonCancel = nullptr;

    void FormShow();
    void EditFPSExit();
    void RadioButtonModeClick();
    void TrackBar1Change();
    void CheckBoxNoCompressionClick();
    void UpdateCompressionControls();
    // The compressor chosen with the compressor button.
    void CompressorChosen(uint32_t handler);
    void ButtonOkClick();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString qualityText() const;
    int quality_ = 100;
};

// Callers fill the four values, run execute and read them back only when it gave true.
class TAviSaveOptionsDialog {
public:
    explicit TAviSaveOptionsDialog(QWidget *owner = nullptr) : owner_(owner) {}
    int FPS = 25;
    TAviCompressOptions CompressOptions;
    bool ManualFrames = true;
    int Quality = 100;
    bool execute();
    // The form while execute runs.
    TFAviSaveOptionsBox *Form() const { return form_; }

private:
    QWidget *owner_;
    TFAviSaveOptionsBox *form_ = nullptr;
};

} // namespace jorvane
