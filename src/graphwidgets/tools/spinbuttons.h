#pragma once
// Two arrow buttons beside an edit, as the graph windows' domain and zoom edits have them.
#include <QWidget>

#include <functional>

class QLineEdit;
class QToolButton;

namespace jorvane {

// Two arrow buttons that only report which one was clicked (+1 up or right, -1 down or left).
class TSpinButtons : public QWidget {
public:
    TSpinButtons(Qt::Orientation orientation, QWidget *parent);
    // One click on a button, as the mouse gives it.
    void Click(int sign);
    std::function<void(int sign)> OnStep;
    QToolButton *ButtonUp;
    QToolButton *ButtonDown;
};

// A named edit of an option tool, its text in black, with its hint, at r.
QLineEdit *BlackTextEdit(QWidget *parent, const char *name, const QString &hint, QRect r);

} // namespace jorvane
