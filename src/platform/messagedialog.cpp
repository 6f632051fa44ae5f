/*
 * Builds the program's modal message boxes on QMessageBox and remembers, for each registered
 * dialog number, whether the user silenced it and which answer it then gives. The Show functions
 * turn button flags into a box, put French captions on it, centre it and hand it to runBox;
 * resultOf translates the outcome back into an mr code. The dialog registry and the runner are
 * process-wide statics, so a dialog has to be registered before its stored state counts or its
 * check box is offered.
 */
#include "platform/messagedialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QMap>
#include <QMessageBox>
#include <QPixmap>

#include "platform/settingsstore.h"
#include "platform/windowplacement.h"

namespace jorvane {

namespace {

struct DsaDialog {
    QString Name;
    QString Description;
};

QMap<int, DsaDialog> &registry()
{
    static QMap<int, DsaDialog> dialogs;
    return dialogs;
}

MessageBoxRunner &runner()
{
    static MessageBoxRunner r;
    return r;
}

const QString storageSection = QStringLiteral("DSAStorage0");

QString stateSection(int id)
{
    // The name keys the stored state, not the number: a dialog registered as "Quit" lives under
    // "DSAStorage0/Quit", so renaming it loses the user's choice while renumbering it does not.
    return storageSection + u'/' + registry().value(id).Name;
}

int runBox(QMessageBox &box)
{
    KeepAboveBusyWindows(box);
    // An empty std::function tests false, so setting an empty runner brings back exec().
    if (runner())
        return runner()(box);
    return box.exec();
}

void centre(QMessageBox &box)
{
    // The size must be final before placing, so callers add captions, picture and check box before
    // calling centre.
    box.adjustSize();
    PlaceOver(box, nullptr); // its frame centred on the screen once it shows
}

struct ButtonMap {
    int flag;
    QMessageBox::StandardButton button;
    int result;
    const char *caption; // in French whether or not Qt's translations are installed
};

// One row ties a button flag, Qt's button, the answer returned and the caption. All the
// translations below walk this table, so a button without a row can be neither shown nor reported.
const ButtonMap buttonMap[] = {
    {mbYes, QMessageBox::Yes, mrYes, "&Oui"},
    {mbNo, QMessageBox::No, mrNo, "&Non"},
    {mbOK, QMessageBox::Ok, mrOk, "OK"},
    {mbCancel, QMessageBox::Cancel, mrCancel, "Annuler"},
    {mbAbort, QMessageBox::Abort, mrAbort, "&Abandonner"},
    {mbRetry, QMessageBox::Retry, mrRetry, "&Réessayer"},
    {mbIgnore, QMessageBox::Ignore, mrIgnore, "&Ignorer"},
    {mbAll, QMessageBox::YesToAll, mrAll, "&Tous"},
};

void frenchButtons(QMessageBox &box)
{
    for (const ButtonMap &m : buttonMap)
        if (QAbstractButton *b = box.button(m.button))
            b->setText(QString::fromUtf8(m.caption));
}

// The answer is found either from the button really clicked or from the value the runner returned,
// so a runner may answer without clicking. If it returns QMessageBox::No with nothing clicked, the
// Yes row fails, the No row matches and the answer is mrNo.
int resultOf(QMessageBox &box, int runnerResult)
{
    QAbstractButton *clicked = box.clickedButton();
    for (const ButtonMap &m : buttonMap) {
        if ((clicked && box.standardButton(clicked) == m.button) || runnerResult == m.button)
            return m.result;
    }
    // Closed without a button: the escape answer of the box.
    return (box.standardButtons() & QMessageBox::Cancel) ? mrCancel
           : (box.standardButtons() & QMessageBox::No)   ? mrNo
                                                          : mrCancel;
}

QMessageBox::Icon iconOf(TMsgDlgType type)
{
    switch (type) {
    case TMsgDlgType::mtWarning: return QMessageBox::Warning;
    case TMsgDlgType::mtError: return QMessageBox::Critical;
    case TMsgDlgType::mtInformation: return QMessageBox::Information;
    case TMsgDlgType::mtConfirmation: return QMessageBox::Question;
    case TMsgDlgType::mtCustom: break;
    }
    return QMessageBox::NoIcon;
}

// The message box's buttons for a set of button flags (OK when none).
QMessageBox::StandardButtons standardButtons(int buttons)
{
    QMessageBox::StandardButtons std;
    for (const ButtonMap &m : buttonMap)
        if (buttons & m.flag)
            std |= m.button;
    // A mask holding only bits unknown to the table also ends here, not just 0.
    if (!std)
        std = QMessageBox::Ok;
    return std;
}

} // namespace

void KeepAboveBusyWindows(QWidget &dialog)
{
    // A computation's advice at its end is shown with the hourglass paused, its progress
    // window still open: the box goes above it as well, or that window hides it.
    const auto aWindowStaysAbove = [&dialog] {
        // The dialog itself is left out, since it may already carry the hint. Only visible windows
        // of type Qt::Tool count; another kind of window that stays on top does not raise the
        // dialog.
        for (const QWidget *w : QApplication::topLevelWidgets())
            if (w != &dialog && w->isVisible() && w->windowType() == Qt::Tool &&
                w->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
                return true;
        return false;
    };
    // Changing a window flag hides a widget already on screen, so this must run before the dialog
    // is shown. The hint is only added here, never taken off again.
    if (!busyState().NotBusy() || aWindowStaysAbove())
        dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
}

QString DontShowAgainText()
{
    return QStringLiteral("Ne plus afficher ce message");
}

void RegisterDontShowAgainDialog(int id, const QString &name, const QString &description)
{
    // Registering an id again replaces its earlier name and description.
    registry().insert(id, DsaDialog{name, description});
}

void FreeDontShowAgainDialogs()
{
    // From here on every id counts as not silenced and its box comes without the check box, until
    // it is registered again.
    registry().clear();
}

bool IsDontShowAgainDialogRegistered(int id)
{
    return registry().contains(id);
}

void ResetDontShowAgainStates()
{
    // One store serves the whole loop and writes to disk when it goes out of scope. States of
    // dialogs not registered at this moment are left as they are.
    SettingsStore store;
    for (auto it = registry().cbegin(); it != registry().cend(); ++it) {
        const QString section = storageSection + u'/' + it->Name;
        store.WriteBool(section, QStringLiteral("DSA_State"), false);
        store.DeleteValue(section, QStringLiteral("LastResult"));
    }
}

// Needs a registration, a set state and an answer in range, in that order. lastResult is written
// only when the function returns true, so the caller's initial value survives a false.
bool IsDontShowAgainSilenced(int id, int *lastResult)
{
    if (!registry().contains(id))
        return false;
    SettingsStore store;
    const QString section = stateSection(id);
    if (!store.ReadBool(section, QStringLiteral("DSA_State"), false))
        return false;
    const int result = store.ReadInteger(section, QStringLiteral("LastResult"), mrNone);
    // A silenced state without a readable answer shows the message again.
    if (result < mrOk || result > mrNo)
        return false;
    if (lastResult)
        *lastResult = result;
    return true;
}

void SetDontShowAgainAnswer(int id, int answer)
{
    SettingsStore store;
    // The answer is stored unchecked; the range test is applied when IsDontShowAgainSilenced reads
    // it.
    store.WriteInteger(stateSection(id), QStringLiteral("LastResult"), answer);
}

void setMessageBoxRunner(MessageBoxRunner r)
{
    runner() = std::move(r);
}

void ShowPlainMessage(const QString &text, const QString &caption)
{
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok);
    frenchButtons(box);
    centre(box);
    runBox(box);
}

int ShowDontShowAgainMessage(int id, const QString &text, const QString &caption, TMsgDlgType type,
                             int buttons)
{
    return ShowDontShowAgainMessage(id, text, caption, type, buttons, QPixmap());
}

int ShowDontShowAgainMessage(int id, const QString &text, const QString &caption, TMsgDlgType type,
                             int buttons, const QPixmap &picture)
{
    int stored = mrNone;
    // Asked before any widget is made: a silenced dialog neither builds a box nor calls the
    // runner.
    if (IsDontShowAgainSilenced(id, &stored))
        return stored;

    const QMessageBox::StandardButtons std = standardButtons(buttons);
    QMessageBox box(iconOf(type), caption, text, std);
    if (!picture.isNull())
        box.setIconPixmap(picture);
    frenchButtons(box);
    QCheckBox *check = nullptr;
    if (registry().contains(id)) {
        // The box owns the check box, and as the box lives until this function returns, its state
        // can still be read after the run.
        check = new QCheckBox(DontShowAgainText(), &box);
        check->setObjectName(QStringLiteral("CheckBoxDontShowAgain"));
        box.setCheckBox(check);
    }
    centre(box);
    const int result = resultOf(box, runBox(box));
    // Any answer is kept, a closed box included. Ticking the check box and clicking No stores
    // mrNo, and the next call returns mrNo without showing anything.
    if (check && check->isChecked()) {
        // Keep the answer the user gave, so the silenced dialog goes on answering the same.
        SettingsStore store;
        const QString section = stateSection(id);
        store.WriteBool(section, QStringLiteral("DSA_State"), true);
        store.WriteInteger(section, QStringLiteral("LastResult"), result);
    }
    return result;
}

int ShowPictureMessage(const QString &text, const QString &caption, TMsgDlgType type, int buttons,
                       const QPixmap &picture)
{
    const QMessageBox::StandardButtons std = standardButtons(buttons);
    QMessageBox box(iconOf(type), caption, text, std);
    if (!picture.isNull())
        box.setIconPixmap(picture);
    frenchButtons(box);
    centre(box);
    return resultOf(box, runBox(box));
}

int ShowQuestionMessage(const QString &text, const QString &caption, int buttons,
                        int defaultButton, int escapeButton)
{
    QMessageBox box(QMessageBox::Question, caption, text, standardButtons(buttons));
    frenchButtons(box);
    // Qt ignores a default or escape button that is not in the box, so both flags should also be
    // among buttons.
    for (const ButtonMap &m : buttonMap) {
        if (m.flag == defaultButton)
            box.setDefaultButton(m.button);
        if (m.flag == escapeButton)
            box.setEscapeButton(m.button);
    }
    centre(box);
    // Yes, No, Ok and Cancel are accepted from the return value alone; with any other value and no
    // click, the escape answer is given.
    const int r = runBox(box);
    // Closed without a button (Esc, the close box): the escape answer.
    if (!box.clickedButton() && r != QMessageBox::Yes && r != QMessageBox::No &&
        r != QMessageBox::Ok && r != QMessageBox::Cancel)
        for (const ButtonMap &m : buttonMap)
            if (m.flag == escapeButton)
                return m.result;
    // Also reached when escapeButton matches no row; resultOf then picks its own fallback.
    return resultOf(box, r);
}

} // namespace jorvane
