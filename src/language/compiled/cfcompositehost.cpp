#include "language/compiled/cfcompositehost.h"

#include <chrono>
#include <ctime>

namespace jorvane {

namespace {
class NullCFcompositeHost final : public ICFcompositeHost {
public:
    void SetDocumentModified() override {}
};
NullCFcompositeHost nullHost;
ICFcompositeHost *currentHost = &nullHost;
} // namespace

ICFcompositeHost &cfcompositeHost() { return *currentHost; }

void SetCFcompositeHost(ICFcompositeHost *host) { currentHost = host ? host : &nullHost; }

// Read at every node of a pass: the coarse monotonic clock costs a fraction of the precise one,
// and its few milliseconds are plenty against the wait window's half second.
double ISurfaceOwner::SurfaceClockMs() const
{
    timespec t{};
    if (clock_gettime(CLOCK_MONOTONIC_COARSE, &t) != 0) {
        using namespace std::chrono;
        return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
    }
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) * 1e-6;
}

} // namespace jorvane
