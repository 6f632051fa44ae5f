#pragma once
// The dialog "Modifier la valeur d'une constante": the name and the value of a stored constant,
// a new real or complex value typed in its place.
#include <QString>

#include "controls/widgets/modalform.h"
#include "values/complexdata.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace jorvane {

// Both wished coordinates at this value: the dialog is centred on the screen.
inline constexpr int DefaultDialogPosition = -32000;

class TFModifyConstanteBox : public TModalForm {
    Q_OBJECT
public:
    explicit TFModifyConstanteBox(QWidget *owner = nullptr);
    ~TFModifyConstanteBox() override;

    TComplexData Value;
    QString ConstanteName;
    int WishedLeft = DefaultDialogPosition, WishedTop = DefaultDialogPosition;

    QLabel *LabelConstanteName = nullptr;
    QLineEdit *EditConstante = nullptr;
    QPushButton *ButtonOk = nullptr, *ButtonCancel = nullptr;

    // The name, the value and the place on the screen, as the dialog shows them.
    void ShowValue();
    void PlaceOnScreen();
    // The edit's text read as the value when it is a number; the edit shows the value again.
    void EditConstanteExit();
    void ButtonOkClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QString ShownText; // the text the edit was given for Value
};

// Runs the dialog on a constant's name, value and wished place; on Ok, Value is the new value.
struct TModifyConstanteDialog {
    QWidget *Owner = nullptr;
    TComplexData Value;
    QString ConstanteName;
    int Left = DefaultDialogPosition, Top = DefaultDialogPosition;
    // True when the user chose Ok.
    bool execute();
};

} // namespace jorvane
