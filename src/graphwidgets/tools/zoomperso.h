#pragma once
// "Zoom personnalisé": the modal dialog that asks for the zoom of a graph window as a
// percentage of its reference domain (100 %: the reference extent) and gives it back as a zoom
// factor, the ratio of the visible extent to the reference one (factor = 100 / percentage).
#include <functional>

#include "controls/widgets/modalform.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace jorvane {

class TSpinButtons;

// The percentage as the dialog writes it: rounded to 7 significant digits as a single, then
// written with at most 6 significant digits ("100", "0.1", "33.3333").
QString ZoomPercentText(double percentage);
// The percentage of a zoom edit as a number (the real part of what it holds); false for a text
// that is no finite number.
bool ReadZoomPercent(const QString &text, double &value);
// One arrow step of a percentage: a tenth of its leading power of ten (from a power of ten, a
// whole one up and a hundredth down). A step down that would not stay above 0 leaves p.
double StepZoomPercent(double p, bool up);
// A character typed into a zoom edit passes: digits, separators, the exponent's letters and
// signs (a minus only after what is already typed).
bool ZoomPercentCharAccepted(QChar c, bool editEmpty);

class TFZoomPerso : public TModalForm {
public:
    // zoomFactor: the factor in force in the window, shown as 100 / zoomFactor.
    explicit TFZoomPerso(double zoomFactor, QWidget *owner = nullptr);

    // The factor in force, and the factor handed back (the window's CustomZoomValue).
    double ZoomFactor = 1;
    double CustomZoomValue = 1;
    // A window that shows each arrow step at once (the 3D window) previews the pending factor.
    std::function<void(double factor)> UpdateFGraphiques3DParent;

    QLabel *Image1 = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *EditZoom = nullptr;
    TSpinButtons *UpDown1 = nullptr;
    QPushButton *ButtonOk = nullptr;
    QPushButton *ButtonAnnuler = nullptr;

    // Reads the percentage into CustomZoomValue; a text that is no positive number shows the
    // window's percentage again and leaves the factor.
    void anaedit();
    void ButtonOkClick(QPushButton *sender);
    // A character typed: false when it is dropped or taken (Enter).
    bool EditZoomKeyPress(const QString &text, int key);
    // The arrows step the percentage; true when the key was taken.
    bool EditZoomKeyDown(int key);
    void UpDown1ChangingEx(bool up);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showPresent();
};

} // namespace jorvane
