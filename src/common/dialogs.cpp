/*
 * Holds the current dialog host in one shared pointer, which setDialogs swaps and dialogs() reads
 * afresh at each call.
 */
#include "common/dialogs.h"

namespace jorvane {

namespace {

class SilentDialogs final : public IDialogs {
public:
    void ShowMessageReset(const QString &) override {}
    DialogAnswer ShowSilenceableMessage(int, const QString &, const QString &, DialogKind, int,
                                        DialogAnswer defaultAnswer) override
    {
        return defaultAnswer;
    }
    void RestoreNormalCursor() override {}
};

SilentDialogs silentDialogs;
// Never null, so dialogs() can dereference it unchecked.
IDialogs *currentDialogs = &silentDialogs;

} // namespace

IDialogs &dialogs()
{
    return *currentDialogs;
}

void setDialogs(IDialogs *host)
{
    // Only the address is kept, so a host must be replaced here before it is destroyed.
    currentDialogs = host ? host : &silentDialogs;
}

} // namespace jorvane
