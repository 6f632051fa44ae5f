#include "common/program/progresshost.h"

namespace jorvane {

namespace {

class SilentProgressHost final : public IProgressHost {
public:
    int OpenProgressWindow(const QString &, bool) override { return ++level_; }
    void UpdateProgressWindow(const QString &, bool, int) override {}
    void CloseProgressWindow(bool clearAll, int) override
    {
        if (clearAll || level_ <= 0)
            level_ = -1;
        else
            --level_;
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

IProgressHost &progressHost()
{
    return *currentHost;
}

void setProgressHost(IProgressHost *host)
{
    currentHost = host ? host : &silentHost;
}

} // namespace jorvane
