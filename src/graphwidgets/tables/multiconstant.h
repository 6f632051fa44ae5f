#pragma once
// "Modifier une ou des constantes associées à": the stored constants a drawn function uses and
// the plain-number arguments of its calls of stored operators, one row each with an edit and
// up/down buttons. Every change is written at once into the constants and the function's
// tokens, and the graph follows a few milliseconds later while the dialog stays open; the
// window that opened it keeps or undoes the values when it closes.
#include <QImage>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <vector>

#include "controls/widgets/modalform.h"
#include "graphwidgets/tables/tabledialogs.h"
#include "values/complexdata.h"

class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollArea;
class QTimer;
class QToolButton;

namespace jorvane {

// The step a value moves by on one press of an arrow: a tenth of the leading power of ten of
// each part (0.1 for zero).
TComplexData StepIncrement(TComplexData v);
// The small "Δ" picture of the increment editor (12 x 12, its ground transparent).
QImage ImageDelta();

// Two small stacked buttons beside an edit; a right press asks for the increment editor.
class TStepButtons : public QWidget {
    Q_OBJECT
public:
    explicit TStepButtons(QWidget *parent = nullptr);
    QToolButton *UpButton = nullptr, *DownButton = nullptr;
signals:
    void changing(bool up);
    void rightPressed(QPoint globalPosition);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
};

class TFModifyMultiConstanteBox : public TModalForm {
    Q_OBJECT
public:
    explicit TFModifyMultiConstanteBox(QWidget *owner = nullptr);
    ~TFModifyMultiConstanteBox() override;

    IMultiConstantOwner *Graph = nullptr; // the owner when it is a graph window (2D or 3D)

    QStringList ConstantNames;
    std::vector<TComplexData> ConstantValues;
    QStringList TableNames;
    std::vector<std::vector<TComplexData>> TableValues;
    std::vector<std::vector<int>> TableIndices;
    int DialogLeft = MultiConstantDefaultPosition, DialogTop = MultiConstantDefaultPosition;
    int FunctionIndex = -1;

    // One row: a constant (Element -1, Row the constant) or argument Element of call Row.
    struct TRow {
        int Row = 0, Element = -1;
        QLabel *Label = nullptr;
        QLineEdit *Edit = nullptr;
        TStepButtons *UpDown = nullptr;
    };
    std::vector<TRow> Rows;
    std::vector<TComplexData> ConstantIncrements;
    std::vector<std::vector<TComplexData>> TableIncrements;
    std::vector<QFrame *> Bevels;
    int IncRow = -1, IncElement = -1;
    bool Ready = false, OkRunning = false, PendingRedraw = false;

    QLabel *LabelFunc = nullptr;
    QPushButton *ButtonOk = nullptr, *ButtonCancel = nullptr;
    QScrollArea *ScrollBox1 = nullptr;
    QWidget *Panel1 = nullptr;
    QMenu *TBSubmenuItemInc = nullptr;
    QLineEdit *TBEditItemInc = nullptr;
    QLabel *TBImageItemInc = nullptr; // the "Δ" beside the increment edit
    QTimer *Timer1 = nullptr;

    void FormShow();
    void EditExit(int rowIndex);
    // Up (true) or down on a row, as the arrow keys and the buttons do.
    void Step(int rowIndex, bool up);
    void UpDownMouseDown(int rowIndex, QPoint globalPosition);
    // True when the text was taken as the recorded row's increment.
    bool TBEditItemIncAcceptText(const QString &text);
    void ApplyValuesToFunction();
    void Timer1Timer();
    void ButtonOkClick();
    void ButtonCancelClick();

    // The row value and increment (constant or argument).
    TComplexData &RowValue(const TRow &r);
    TComplexData &RowIncrement(int row, int element);
    int RowOfWidget(const QObject *w) const;
    bool OwnsWidget(const QObject *target) const;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void addRow(int y, int row, int element, const QString &text, const QString &hint, bool enabled);
    void addBevel(int y);
    void placeOnScreen();
    void layoutRows();
    int changeSerial_ = 0;
    bool redrawing_ = false; // the dialog's own redraw runs
};

class TModifyMultiConstanteDialog : public IModifyMultiConstanteDialog {
public:
    explicit TModifyMultiConstanteDialog(QWidget *owner) : Owner(owner) {}
    ~TModifyMultiConstanteDialog() override;
    QWidget *Owner = nullptr;
    TFModifyMultiConstanteBox *Form = nullptr;
    bool Shown = false;

    bool execute() override;
    // While the form is shown: true for the form and for its enabled edits and up-downs, which
    // stay usable while the program is busy redrawing.
    bool OwnsHandle(const QObject *target) const;
};

// Whether a widget belongs to the multi-constant dialog being shown (the busy filter's test).
bool MultiConstantDialogOwns(const QObject *target);

// Installs the multi-constant dialog and the table viewer as the 2D window's dialogs.
void InstallTableDialogs();

} // namespace jorvane
