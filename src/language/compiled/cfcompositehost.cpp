#include "language/compiled/cfcompositehost.h"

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

} // namespace jorvane
