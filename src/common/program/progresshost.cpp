/*
 * Passes progress calls to the installed host, or to a silent one that shows nothing and just
 * counts levels. ProgressLevel keeps the level number it got on opening and hands it back on
 * closing.
 */
#include "common/program/progresshost.h"

#include <algorithm>

namespace jorvane {

namespace {

class SilentProgressHost final : public IProgressHost {
public:
    int OpenProgressWindow(const QString &, bool) override { return ++level_; }
    void UpdateProgressWindow(const QString &, bool, int) override {}
    void CloseProgressWindow(bool clearAll, int level) override
    {
        // Closing level 1 while level_ is 3 leaves 0, so the levels opened above it go too.
        if (clearAll || level_ <= 0)
            level_ = -1;
        else
            level_ = level >= 0 ? std::min(level_, level - 1) : level_ - 1;
    }
    void UpdateWaitWindow(const QString &, bool, int, bool, double, bool) override {}

private:
    int level_ = -1;
};

SilentProgressHost silentHost;
IProgressHost *currentHost = &silentHost;

} // namespace

StopFlags &stopFlags()
{
    static StopFlags flags;
    return flags;
}

void ProgressLevel::open(const QString &caption, bool showGauge)
{
    if (opened_)
        return;
    level_ = progressHost().OpenProgressWindow(caption, showGauge);
    opened_ = true;
}

void ProgressLevel::close()
{
    if (!opened_)
        return;
    // Cleared so that the destructor does nothing after an explicit close.
    opened_ = false;
    progressHost().CloseProgressWindow(false, level_);
}

IProgressHost &progressHost()
{
    return *currentHost;
}

void setProgressHost(IProgressHost *host)
{
    currentHost = host ? host : &silentHost;
}

} // namespace jorvane
