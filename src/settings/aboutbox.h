#pragma once
// The about box: version, conditions of use, thanks.
#include "controls/widgets/modalform.h"

class QAction;
class QLabel;
class QPushButton;
class QTextBrowser;

namespace jorvane {

class TFApropos : public TModalForm {
    Q_OBJECT
public:
    explicit TFApropos(QWidget *owner = nullptr);

    // The pictures: the starting form's when it exists, else drawn here.
    QLabel *StartingImage = nullptr;
    QLabel *ImageGraph2D = nullptr;
    QLabel *ImageGraph3D = nullptr;
    QLabel *LabelVersion = nullptr; // "version 2.1"
    QLabel *LabelVsDate = nullptr;  // "(30/10/2007)"
    QLabel *Label3 = nullptr;       // "©"
    QLabel *Label4 = nullptr;       // the maker's credit line
    QTextBrowser *RichEdit1 = nullptr; // conditions of use, fault reports, thanks
    QPushButton *cmdExit = nullptr;
    QAction *TBItemExit = nullptr;  // Ctrl+F

    // The text box's heading.
    static QString HeadingText();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// Sized to its picture, centred on the desktop, shown modally and released.
void RunAboutBox(QWidget *owner);
// Where the about box goes on a desktop of the given size: centred, integer halves.
QPoint AboutBoxPosition(const QSize &desktop, const QSize &box);

} // namespace jorvane
