#pragma once
// The base of the program's dialogs and the protocol of the small components that drive them:
// create the form, copy the inputs in, show it modally, copy the outputs back on OK, dispose of
// it, whatever happens meanwhile. While a dialog is up the floating keyboard stays usable.
#include <QDialog>
#include <QPointer>
#include <functional>
#include <memory>

#include "common/program/dialogs.h"

class QBoxLayout;
class QPushButton;

namespace jorvane {

class TModalForm : public QDialog {
    Q_OBJECT
public:
    explicit TModalForm(QWidget *owner = nullptr);
    // Runs the form modally and gives its modal result (mrOk, mrCancel, ...). Tests may
    // answer for the user (setModalFormRunner).
    int ShowModal();
    // Ends the modal run with a result.
    void SetModalResult(int result);
    int ModalResult() const { return modalResult_; }
    // The form opens over `window`, the window whose command asks for it, instead of over its
    // owner (a dialog a graph window owns, asked for from the calculator): centred over it, and
    // tied to it in the window system's stacking. A window manager brings up the window a modal
    // dialog is tied to: tied to its owner, the form brought the owner up over the window that
    // asked, and, the owner hidden, opened at the screen's centre. Called before it shows.
    void OpenOver(QWidget *window);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    int modalResult_ = mrNone;
    QPointer<QWidget> openedOver_;
};

// The "Ok" and "Annuler" buttons of a dialog, named ButtonOk and ButtonCancel, put in that order
// in into when one is given. Neither is an auto-default button: Enter belongs to the dialog's
// edits, only a click confirms or cancels.
void CreateOkCancelButtons(QWidget *parent, QPushButton *&ok, QPushButton *&cancel, QBoxLayout *into = nullptr);

// Called each time a dialog is shown or hidden: the on-screen keyboard installs a hook that
// keeps its window enabled under the modal loop.
void setVirtualKeyBoardEnabler(std::function<void()> enabler);
void EnableVirtualKeyBoardParent();

// Runs a form instead of its modal loop (tests); it returns the modal result.
using ModalFormRunner = std::function<int(TModalForm &form)>;
void setModalFormRunner(ModalFormRunner runner);

// The execute protocol. makeForm creates the form; copyIn hands it the inputs; copyBack takes
// the outputs, on OK only unless alwaysCopyBack. Busy shows the hourglass while the form is
// built. The form is disposed of before returning, also when an exception escapes.
template <class Form>
struct TExecuteSteps {
    std::function<std::unique_ptr<Form>()> MakeForm;
    std::function<void(Form &)> CopyIn;
    std::function<void(Form &, int modalResult)> CopyBack;
    bool AlwaysCopyBack = false;
    bool Busy = false;
};

template <class Form>
bool ExecuteModalForm(const TExecuteSteps<Form> &steps)
{
    const BusyGuard busy(steps.Busy ? BusyGuard::Raised : BusyGuard::Idle);
    std::unique_ptr<Form> form = steps.MakeForm();
    if (steps.CopyIn)
        steps.CopyIn(*form);
    const int result = form->ShowModal();
    if (steps.CopyBack && (result == mrOk || steps.AlwaysCopyBack))
        steps.CopyBack(*form, result);
    return result == mrOk;
}

} // namespace jorvane
