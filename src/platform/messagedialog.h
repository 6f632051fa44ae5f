#pragma once
// The program's message dialogs: a plain message with one OK button, and the message the user
// may silence with the check box "Ne plus afficher ce message". The state of each silenced
// dialog is kept in the settings by dialog number, under "DSAStorage0/<dialog name>" in the
// values "DSA_State" (1: silenced) and "LastResult" (the answer given when it was silenced).
#include <QString>
#include <functional>

#include "common/program/dialogs.h"

class QMessageBox;
class QPixmap;
class QWidget;

namespace jorvane {

// The text of the check box of silenceable messages.
QString DontShowAgainText();

// Registers dialog id under name (the settings sub-key of its state). Ids are unique.
void RegisterDontShowAgainDialog(int id, const QString &name, const QString &description);
// Forgets every registration (the stored states stay in the settings).
void FreeDontShowAgainDialogs();
bool IsDontShowAgainDialogRegistered(int id);
// Every registered dialog shows its message again (check box clear, no stored answer).
void ResetDontShowAgainStates();
// The stored state of a dialog: silenced, and the answer kept then.
bool IsDontShowAgainSilenced(int id, int *lastResult = nullptr);

// Sets the answer a silenced dialog gives, leaving whether it is silenced as it is.
void SetDontShowAgainAnswer(int id, int answer);

// A dialog about to be shown in the middle of a computation, or while a window that stays above
// the others shows (a computation's wait or progress window), stays above them; nothing
// otherwise.
void KeepAboveBusyWindows(QWidget &dialog);

// Runs a prepared box modally and returns the button clicked; tests replace it to click for
// the user (the default runs exec()).
using MessageBoxRunner = std::function<int(QMessageBox &box)>;
void setMessageBoxRunner(MessageBoxRunner runner);

// A modal box without icon, one OK button, centred on the screen.
void ShowPlainMessage(const QString &text, const QString &caption);
// A silenceable message. When the dialog is silenced nothing is shown and the stored answer
// is returned. Otherwise the box is shown; ticking the check box silences it and keeps the
// answer actually given. An unregistered id shows the box without the check box.
// A picture given takes the place of the icon.
int ShowDontShowAgainMessage(int id, const QString &text, const QString &caption, TMsgDlgType type,
                             int buttons, const QPixmap &picture);
int ShowDontShowAgainMessage(int id, const QString &text, const QString &caption, TMsgDlgType type,
                             int buttons);

// A box with a picture of the caller's in place of the icon (none when empty); through the runner.
int ShowPictureMessage(const QString &text, const QString &caption, TMsgDlgType type, int buttons,
                       const QPixmap &picture);

// A question with the given buttons (TMsgDlgBtn flags) whose default button (Enter) and
// escape answer are chosen by the caller; through the runner. Gives the TModalResult.
int ShowQuestionMessage(const QString &text, const QString &caption, int buttons,
                        int defaultButton, int escapeButton);

} // namespace jorvane
