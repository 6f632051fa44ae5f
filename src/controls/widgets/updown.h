#pragma once
// Two small arrow buttons bound to an edit: each click steps the edit's value by one within
// Min..Max (from what the edit shows when it is a number, else from the last position).
#include <QWidget>

class QLineEdit;
class QToolButton;

namespace jorvane {

class TUpDown : public QWidget {
    Q_OBJECT
public:
    TUpDown(QLineEdit *associate, int min, int max, QWidget *parent = nullptr);

    int Min;
    int Max;
    // A step beyond Max goes to Min and one below Min to Max.
    bool Wrap = false;
    int Position() const { return position_; }
    // Kept within Min..Max; the edit shows it unless showInEdit is false (the edit shows it
    // already).
    void SetPosition(int position, bool showInEdit = true);
    // One step up or down, as a click on an arrow.
    void Click(bool up);

    QToolButton *ButtonUp;
    QToolButton *ButtonDown;

Q_SIGNALS:
    // A click on either arrow, after the edit was updated.
    void Clicked();

private:
    QLineEdit *associate_;
    int position_;
};

} // namespace jorvane
