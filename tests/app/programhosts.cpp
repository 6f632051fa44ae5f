// Every test of this program starts from the program's own start-up of its hosts, as the program
// does before it makes its first window (a test's fixture then puts its fakes over them), and
// ends with them put back to the core's defaults.
#include "../graph3d/graph3dfixture.h"

#include "app/programstartup.h"

#include <gtest/gtest.h>

namespace jorvane {
namespace {

class ProgramHostsPerTest final : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo &) override
    {
        graph3dTestApplication();
        InstallProgramHosts();
    }
    void OnTestEnd(const ::testing::TestInfo &) override { ResetProgramHosts(); }
};

const bool programHostsPerTest = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ProgramHostsPerTest);
    return true;
}();

} // namespace
} // namespace jorvane
