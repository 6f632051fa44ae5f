#pragma once
// What the core may ask of the message dialogs of the windows: the plain message with an OK
// button, and the messages the user may silence with "Ne plus afficher ce message" (kept by
// number in the settings). The window layer installs its own; until then, and in tests, a
// silent host answers every question with its default answer and shows nothing.
#include <QString>

namespace jorvane {

enum class DialogKind { Warning, Error, Information, Confirmation, Custom };

// Buttons of a message, combined as flags.
enum DialogButton : int {
    DialogButtonOk = 1,
    DialogButtonYes = 2,
    DialogButtonNo = 4,
    DialogButtonCancel = 8,
};

enum class DialogAnswer { None, Ok, Yes, No, Cancel };

class IDialogs {
public:
    virtual ~IDialogs() = default;
    // Restores the normal cursor everywhere, then shows Text with one OK button under the
    // program's title; returns when the user closes it.
    virtual void ShowMessageReset(const QString &text) = 0;
    // A message the user may silence, registered under Number. When it is silenced, the
    // remembered answer comes back without anything being shown. DefaultAnswer is the answer
    // of a host that cannot ask.
    virtual DialogAnswer ShowSilenceableMessage(int number, const QString &caption,
                                                const QString &text, DialogKind kind,
                                                int buttons, DialogAnswer defaultAnswer) = 0;
    // Puts the normal cursor back on every window (the end of a busy period).
    virtual void RestoreNormalCursor() = 0;
};

IDialogs &dialogs();
// Installs a host (nullptr: back to the silent one). The caller keeps ownership.
void setDialogs(IDialogs *host);

} // namespace jorvane
