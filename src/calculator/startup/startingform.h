#pragma once
// The starting form: a borderless splash with the version, the build date and a progress bar,
// behind which start-up creates the other windows in a fixed order. It installs the
// application filter, keeps the program busy while windows are made, shows the calculator and
// then hides; closing it (the calculator's shut-down does) ends the program.
#include <QPixmap>
#include <QStringList>
#include <QWidget>

#include "common/program/dialogs.h"

class QLabel;
class QProgressBar;
class QTimer;

namespace jorvane {

class QtDialogs;
class TApplicationMessageFilter;
class TForm1;
class TFormData;

// Version and date of this build, as the splash, the about box and the update check show them.
QString BuildVersionText();
QString BuildDateText();
// The eight progress captions, in start-up order.
const QStringList &StartingCaptions();
// The processor clock in MHz (100 when it cannot be measured).
qint64 MeasureProcessorClockMHz();
// Builds the operator tables the lexer needs. They are made by the 2D graph window when it is
// created; until that window exists start-up makes them before the calculator is shown.
void BuildOperatorTablesAtStart();
// What the other windows reach of the calculator, installed once by the program's start-up
// before any window is made: the calculator's link and commands for the 2D windows, the 3D
// window's link, the video player of the 2D windows, the probe of the 2D windows for the
// graph settings, the background fill chooser and the operator table's plain messages.
void InstallCalculatorLinks();
// True while the calculator's link and commands and the 3D window's link are installed.
bool CalculatorLinksInstalled();
// The splash picture (our own drawing), 434 x 242.
QPixmap MakeSplashPicture();

class TFStartingForm : public QWidget {
    Q_OBJECT
public:
    // arguments: the command line without the program name. busyHost may be null (tests).
    TFStartingForm(const QStringList &arguments, QtDialogs *busyHost);
    ~TFStartingForm() override;

    void Timer1Timer();
    void CreateOtherForms();
    // The main 2D graph window, created hidden; the calculator's "Graphique 2D" shows it.
    void CreateGraph2DWindow();
    int ComputeLabelInfoWidth() const;
    void ExecuteCommandLine();
    void OpenFileAtStart();
    // The end of the calculator's shut-down: every other window still on the screen closes,
    // the graph windows last; one that keeps itself open when asked is hidden.
    void CloseOtherForms();

    QLabel *StartingImage = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *LabelVersion = nullptr;
    QLabel *LabelVsDate = nullptr;
    QLabel *LabelInfo = nullptr;
    QProgressBar *ProgressBar = nullptr;
    QTimer *Timer1 = nullptr;

    TFormData *FormData = nullptr;
    TForm1 *Calculator = nullptr;
    TApplicationMessageFilter *Filter = nullptr;
    qint64 ProcessorClockMHz = 100;
    // Called when start-up is over (tests).
    bool StartUpDone = false;

private:
    void step(const QString &caption, bool repaintNow = true);
    QStringList arguments_;
    QtDialogs *busyHost_;
    // Busy from the creation until the calculator shows.
    BusyGuard StartUpBusy_{BusyGuard::Idle};
};

} // namespace jorvane
