/*
 * Runs dialogs modally and settles on one modal result, whether it comes from SetModalResult, from
 * Qt closing the dialog or from an installed runner. ShowModal clears the result, runs the form
 * and fills in a value only where none was set. Two hooks, the runner and the keyboard enabler,
 * are shared by all forms of the process.
 */
#include "controls/widgets/modalform.h"

#include "platform/windowplacement.h"

#include <QApplication>
#include <QBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QWindow>

namespace jorvane {

namespace {

// A local static exists from the first call on, so a hook can be installed even during the
// start-up of other static objects.
std::function<void()> &enabler()
{
    static std::function<void()> e;
    return e;
}

ModalFormRunner &runner()
{
    static ModalFormRunner r;
    return r;
}

} // namespace

void CreateOkCancelButtons(QWidget *parent, QPushButton *&ok, QPushButton *&cancel, QBoxLayout *into)
{
    ok = new QPushButton(QStringLiteral("Ok"), parent);
    ok->setObjectName(QStringLiteral("ButtonOk"));
    cancel = new QPushButton(QStringLiteral("Annuler"), parent);
    cancel->setObjectName(QStringLiteral("ButtonCancel"));
    for (QPushButton *b : {ok, cancel}) {
        b->setAutoDefault(false);
        if (into)
            into->addWidget(b);
    }
}

TModalForm::TModalForm(QWidget *owner) : QDialog(owner, DialogWindowFlags())
{
    setModal(true);
    // Covers endings that bypass SetModalResult, such as Escape; a result already set is kept.
    connect(this, &QDialog::finished, this, [this](int r) {
        if (modalResult_ == mrNone)
            modalResult_ = r == QDialog::Accepted ? mrOk : mrCancel;
    });
}

int TModalForm::ShowModal()
{
    modalResult_ = mrNone;
    if (runner()) {
        // A result the runner sets on the form takes precedence over the value it returns.
        const int r = runner()(*this);
        if (modalResult_ == mrNone)
            modalResult_ = r;
        return modalResult_;
    }
    if (!QApplication::windowIcon().isNull())
        setWindowIcon(QApplication::windowIcon());
    exec();
    if (modalResult_ == mrNone)
        modalResult_ = mrCancel;
    return modalResult_;
}

void TModalForm::SetModalResult(int result)
{
    // Stored before done(), which emits finished: the handler above then finds it and leaves it
    // alone. On a hidden form it is only stored, and the next ShowModal clears it.
    modalResult_ = result;
    if (isVisible())
        done(result == mrOk ? QDialog::Accepted : QDialog::Rejected);
}

void TModalForm::OpenOver(QWidget *window)
{
    if (!window)
        return;
    openedOver_ = window->window();
    PlaceOver(*this, openedOver_);
}

void TModalForm::showEvent(QShowEvent *event)
{
    // Tied before the window system maps it: Qt ties a window to its owner's when it makes it.
    if (openedOver_ && openedOver_->isVisible() && !event->spontaneous())
        if (QWindow *handle = windowHandle(), *over = openedOver_->windowHandle(); handle && over)
            handle->setTransientParent(over);
    EnableVirtualKeyBoardParent();
    QDialog::showEvent(event);
}

void TModalForm::hideEvent(QHideEvent *event)
{
    EnableVirtualKeyBoardParent();
    QDialog::hideEvent(event);
}

void setVirtualKeyBoardEnabler(std::function<void()> e)
{
    enabler() = std::move(e);
}

void EnableVirtualKeyBoardParent()
{
    if (enabler())
        enabler()();
}

void setModalFormRunner(ModalFormRunner r)
{
    runner() = std::move(r);
}

} // namespace jorvane
