#pragma once
// Shared set-up of the numerics tests: clean error texts and stop flags, and a host that
// records the advice boxes instead of showing them.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <vector>

#include "common/program/progresshost.h"
#include "numerics/exprargcallback.h"
#include "numerics/numericshost.h"
#include "numerics/romberg.h"

// Readable QString values in failure messages.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace jorvane {

struct RecordingNumericsHost : INumericsHost {
    std::vector<int> dialogs;
    std::vector<QString> texts;
    void ShowAdvice(int id, TAdvicePicture, const QString &text) override
    {
        dialogs.push_back(id);
        texts.push_back(text);
    }
    bool WaitWindowShown() const override { return false; }
};

class NumericsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        evalState().reset();
        stopFlags().reset();
        integrationState().reset();
        setNumericsHost(&host);
    }
    void TearDown() override
    {
        setNumericsHost(nullptr);
        stopFlags().reset();
        evalState().reset();
    }

    // A callback from a plain real function of a complex argument.
    template<typename Fn>
    static TExprArgCallback fn(Fn f)
    {
        return [f](const TComplexData &x, TComplexData &r) { r = fromCx(f(toCx(x))); };
    }

    RecordingNumericsHost host;
};

// One line of a table of integrals with known values.
struct IntegralCase {
    const char *what;
    std::function<Cx(Cx)> f;
    Cx a, b, expected;
    double tol;
};

// Runs integrate over the cases: each must give its value without an error text.
template<typename Integrate>
void checkIntegrals(std::initializer_list<IntegralCase> cases, Integrate integrate)
{
    for (const IntegralCase &c : cases) {
        SCOPED_TRACE(c.what);
        evalState().reset();
        TExprArgCallback f = [g = c.f](const TComplexData &x, TComplexData &r) { r = fromCx(g(toCx(x))); };
        const TComplexData r = integrate(f, c.a, c.b);
        EXPECT_NEAR(std::abs(toCx(r) - c.expected), 0.0, c.tol);
        EXPECT_TRUE(evalState().ErrorText.isEmpty()) << evalState().ErrorText.toStdString();
    }
}

} // namespace jorvane
