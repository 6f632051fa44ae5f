/*
 * Holds the single host pointer behind numericsHost(); it is never null, since installing nullptr
 * puts the built-in silent host back, which ignores advice and reports no wait window.
 */
#include "numerics/numericshost.h"

namespace jorvane {

namespace {

class SilentNumericsHost final : public INumericsHost {
public:
    void ShowAdvice(int, TAdvicePicture, const QString &) override {}
    bool WaitWindowShown() const override { return false; }
};

SilentNumericsHost silentHost;
INumericsHost *currentHost = &silentHost;

} // namespace

INumericsHost &numericsHost()
{
    return *currentHost;
}

void setNumericsHost(INumericsHost *host)
{
    currentHost = host ? host : &silentHost;
}

} // namespace jorvane
