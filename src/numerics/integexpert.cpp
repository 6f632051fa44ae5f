#include "numerics/integexpert.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <exception>
#include <numbers>
#include <numeric>

#include "common/program/progresshost.h"
#include "common/maths/rounding.h"
#include "numerics/integarc.h"
#include "numerics/numericshost.h"
#include "numerics/ratinterp.h"
#include "numerics/romberg.h"
#include "values/complexfunctions.h"
#include "values/numbertext.h"

namespace jorvane {

namespace {

QString expertText(const QString &message)
{
    return QStringLiteral("integexpert: |") + message;
}

const QString &nonConvergence()
{
    static const QString text = expertText(QStringLiteral("non convergence"));
    return text;
}

QString unintegrableNear(const Cx &z)
{
    return expertText(QStringLiteral("non convergence, singularité inintégrable proche de ")
                      + VariantToDisplayText(fromCx(z), QStringLiteral("i")));
}

constexpr int MaxSuspects = 7;
constexpr int MaxPassIterations = 30001;
// A step whose tries never settle is treated as stalled rather than looping for ever.
constexpr int MaxTriesPerStep = 10000;

// The segment and what every step needs to know of the call.
struct ExpertPath {
    const TExprArgCallback &F;
    LnTrackingDriver &ln;
    Cx A, B, D, N;
    double L = 0.0, hmin = 0.0, absFA = 0.0;
    bool tracksLog = false;
    bool localScale = true;
};

// The suspects of a singular point met by one integral, and the counts of the analysis.
struct Suspects {
    std::vector<Cx> points;
    std::vector<double> magnitudes;
    int failures = 0, analyses = 0, confirmations = 0;
    void clear() { *this = Suspects(); }
};

struct StepState {
    Cx z, I, Fz, Heading, W;
    double s = 0.0, h_in = 0.0, h_next = 0.0, h_did = 0.0, RefStep = 0.0;
    double ToleranceFactor = 1.0;
    bool FailFlag = false, DetourActive = false;
    bool Took = false; // the last call of ExpertStep accepted a step
};

struct PassInfo {
    int pass = 1;
    double prec = 1e-3;
    double invScale = 1.0;
};

// F at z on the accepted path: the tracked logarithm continues from the last point.
Cx evalOnPath(const ExpertPath &p, const Cx &z)
{
    if (p.tracksLog)
        lnState().BeginEvaluation();
    return callAt(p.F, z);
}

// F at a point off the accepted path: the logarithm's state is left as it was.
Cx probe(const ExpertPath &p, const Cx &z)
{
    if (!p.tracksLog)
        return callAt(p.F, z);
    const LnSnapshot keep = LnSnapshot::take();
    lnState().BeginEvaluation();
    const Cx f = callAt(p.F, z);
    keep.put();
    return f;
}

double probeAbs(const ExpertPath &p, const Cx &z)
{
    return std::abs(probe(p, z));
}

// The quadrature form of the embedded Cash-Karp pair (the stage at 1/5 has no weight in a
// quadrature). The stages go in path order, so the tracked logarithm follows the path and
// leaves the state of the end point.
void CashKarpQuadStep(const ExpertPath &p, const Cx &Fz, const Cx &z, double h, const Cx &heading,
                      Cx &dI, Cx &error, Cx &k5)
{
    const Cx dz = h * heading;
    const Cx k1 = Fz;
    const Cx k3 = evalOnPath(p, z + 0.3 * dz);
    const Cx k4 = evalOnPath(p, z + 0.6 * dz);
    const Cx k6 = evalOnPath(p, z + 0.875 * dz);
    k5 = evalOnPath(p, z + dz);
    dI = dz * (37.0 / 378.0 * k1 + 250.0 / 621.0 * k3 + 125.0 / 594.0 * k4 + 512.0 / 1771.0 * k6);
    error = dz * (-0.004293774801587302 * k1 + 0.018668586093857832 * k3
                  - 0.03415502683080808 * k4 - 0.019321986607142856 * k5
                  + 0.03910220214568041 * k6);
}

bool SingularityCheck(const ExpertPath &p, Suspects &sus, const Cx &z)
{
    if (int(sus.points.size()) != MaxSuspects)
        return false;
    EvalState &es = evalState();
    es.DeferredErrorText.clear();
    const double M = *std::max_element(sus.magnitudes.begin(), sus.magnitudes.end());
    if (M >= 1e99) {
        es.ErrorText = unintegrableNear(z);
        return true;
    }
    const TComplexData X(std::max(100.0 * M, 1e6));
    SortByProjection(sus.points, sus.magnitudes, MaxSuspects - 1, p.B, p.A);
    std::vector<TComplexData> ys(sus.points.size());
    std::transform(sus.points.begin(), sus.points.end(), ys.begin(), fromCx);
    bool ok = false;
    TComplexData dy, y;
    XPolIntVar(sus.magnitudes, ys, X, MaxSuspects, ok, dy, y);
    const Cx zs = toCx(y), delta = toCx(dy);
    const double r = std::abs(zs) >= 1 ? std::abs(delta / zs) : std::abs(delta);
    const bool near = std::abs(z - zs) <= 3 * std::abs(delta);
    if (r <= 0.001 && ok && near)
        ++sus.confirmations;
    if (sus.confirmations != 0 && near) {
        es.ErrorText = unintegrableNear(zs);
        return true;
    }
    return false;
}

// Whether the ray from z along P comes back to the segment within the step h.
bool RejoinsPath(const ExpertPath &p, const StepState &st, const Cx &P, double h, double &t)
{
    if (SamePoint(P, p.D))
        return false;
    // A point already on the segment (up to rounding) has nothing to rejoin: a crossing at
    // distance 0 would shorten the step to nothing and the path would never move again.
    const Cx foot = p.A + st.s * p.D;
    if (SamePoint(st.z, foot))
        return false;
    const Cx offset = st.z - foot;
    const double a = Dot(P, p.N), b = Dot(offset, p.N);
    if ((a > 0 && b > 0) || (a < 0 && b < 0) || (a == 0 && b == 0))
        return false;
    double u = 0.0;
    return RayIntersection(st.z, P, p.A, p.D, h, p.L, t, u);
}

// z + r P differs from z in modulus or argument.
bool moves(const Cx &z, const Cx &P, double r)
{
    const Cx q = z + r * P;
    return std::abs(q) != std::abs(z) || TurnAngle(z, q) != 0;
}

// The heading keeps going; when its ray meets the segment within the step, the step stops
// there, or, when that would not move z, the detour ends and the path heads for B.
Cx keepHeading(const ExpertPath &p, StepState &st, double &h, bool &ended)
{
    ended = false;
    double t = 0.0;
    if (RejoinsPath(p, st, st.Heading, h, t)) {
        if (!moves(st.z, st.Heading, t)) {
            st.DetourActive = false;
            ended = true;
            return st.W;
        }
        h = t;
    }
    return st.Heading;
}

double change(const ExpertPath &p, const Cx &z, const Cx &dir, double q, double f0)
{
    return std::abs(probeAbs(p, z + q * dir) - f0);
}

Cx ExploreDetour(const ExpertPath &p, StepState &st, double &h, double delta)
{
    const Cx z = st.z;
    const double f0 = std::abs(st.Fz);
    double q = delta;
    for (int k = 0; k < 400 && z + q * st.Heading == z; ++k)
        q *= 10;
    const double gx = probeAbs(p, z + q) - f0;
    const double gy = probeAbs(p, z + Cx(0.0, q)) - f0;
    Cx G(-gy, gx);
    if (gx != 0 && gy != 0)
        G /= std::hypot(gx, gy);
    else if (gx != 0)
        G /= std::abs(gx);
    else if (gy != 0)
        G /= std::abs(gy);
    double dot = Dot(st.Heading, G);
    if (dot < 0) {
        G = -G;
        dot = -dot;
    }
    // Detours keep to one side of the segment.
    const double cross = Cross(st.Heading, G);
    if (cross > 0)
        G = std::abs(dot) * st.Heading - cross * p.N;
    const bool offD = !SamePoint(st.Heading, p.D);
    if (offD && probeAbs(p, z + q * G) < 0.9 * p.absFA)
        return st.W;
    const double changeG = change(p, z, G, q, f0);
    const double changeH = change(p, z, st.Heading, q, f0);
    Cx O;
    double changeO;
    if (changeG < changeH) {
        O = (dot == 0 && st.DetourActive) ? st.Heading : G;
        changeO = O == G ? changeG : changeH;
    } else {
        bool ended = false;
        O = keepHeading(p, st, h, ended);
        if (ended)
            return O;
        changeO = changeH;
    }
    const double changeW = change(p, z, st.W, q, f0);
    if (changeW == 0 || changeO == 0 || st.s >= p.L || changeW <= StepWeight(st.s, p.L) * changeO)
        return st.W;
    double t = 0.0;
    if (RejoinsPath(p, st, O, h, t)) {
        h = t;
        return st.Heading;
    }
    return O;
}

// The heading proposed near a singular point; h is the step it may shorten.
Cx ChooseDetour(const ExpertPath &p, StepState &st, double &h)
{
    const Cx z = st.z;
    if (st.DetourActive) {
        if (!SamePoint(st.Heading, p.D)) {
            const Cx offset = z - (p.A + st.s * p.D);
            const double side = Dot(offset, p.N);
            Cx proposal = p.N;
            double r = 0.0;
            bool crossing = true;
            if (side != 0) {
                proposal = side > 0 ? -p.N : p.N;
                crossing = RejoinsPath(p, st, proposal, h, r);
            }
            if (crossing && r <= h) {
                if (!moves(z, proposal, r)) {
                    st.DetourActive = false;
                    return st.W;
                }
                h = r;
            }
            return proposal;
        }
        st.DetourActive = false;
    }
    const double delta =
        std::max(1e-8, std::min(1e-8 * std::max(std::abs(z.real()), std::abs(z.imag())), h));
    const Cx Nh = Cx(0.0, 1.0) * st.Heading;
    const double f0 = std::abs(st.Fz);
    const double up = probeAbs(p, z + delta * Nh);
    if (up < f0 && !SameReal(up, f0))
        return ExploreDetour(p, st, h, delta);
    const double down = probeAbs(p, z - delta * Nh);
    if (down < f0 && !SameReal(down, f0))
        return ExploreDetour(p, st, h, delta);
    if (SamePoint(st.Heading, st.W))
        return st.Heading;
    if (change(p, z, st.W, delta, f0) <= change(p, z, st.Heading, delta, f0))
        return st.W;
    bool ended = false;
    return keepHeading(p, st, h, ended);
}

// A heading turned off the segment is a detour under way: the next choice brings the path
// back to the segment instead of following the level lines of |F| round the singular point.
void turnTo(const ExpertPath &p, StepState &st, const Cx &heading)
{
    st.Heading = heading;
    if (!SamePoint(heading, p.D))
        st.DetourActive = true;
}

// The suspect of a failed first try: the one of z and z + h Heading where |F| is larger.
// Gives whether it was already listed.
bool recordSuspect(const ExpertPath &p, const StepState &st, Suspects &sus, double h)
{
    double m1 = 1e100, m2 = 1e100;
    EvalState &es = evalState();
    try {
        m1 = std::abs(st.Fz);
        es.ErrorText.clear();
        es.MathErrorText.clear();
        m2 = probeAbs(p, st.z + h * st.Heading);
        if (es.stopped())
            m2 = 0.0;
    } catch (const std::exception &) {
        m2 = 1e100;
    }
    es.ErrorText.clear();
    es.MathErrorText.clear();
    const bool second = m2 > m1;
    const Cx point = second ? st.z + h * st.Heading : st.z;
    const double magnitude = second ? m2 : m1;
    for (const Cx &known : sus.points)
        if (SamePointTol(known, point, 1e-15))
            return true;
    if (int(sus.points.size()) >= MaxSuspects) {
        sus.points.erase(sus.points.begin());
        sus.magnitudes.erase(sus.magnitudes.begin());
    }
    sus.points.push_back(point);
    sus.magnitudes.push_back(magnitude);
    return false;
}

// The whole path again along the half circle on the segment; the step then ends at B.
void settleOnArc(const ExpertPath &p, StepState &st, const PassInfo &pass, double h)
{
    EvalState &es = evalState();
    es.clearErrors();
    TComplexData r;
    if (p.tracksLog) {
        p.ln.Restore();
        p.ln.StartTracking();
        r = RombergOnArcLog(p.F, fromCx(p.A), fromCx(p.B), 0, pass.prec);
    } else {
        r = RombergOnArc(p.F, fromCx(p.A), fromCx(p.B), 1, pass.prec);
    }
    if (!es.stopped()) {
        st.I = toCx(r);
    } else {
        st.I = 0.0;
        es.ErrorText = nonConvergence();
    }
    st.z = p.B;
    st.s = p.L;
    st.h_next = h;
}

void ExpertStep(const ExpertPath &p, StepState &st, Suspects &sus, const PassInfo &pass)
{
    EvalState &es = evalState();
    st.Took = false;
    const LnSnapshot atZ = p.tracksLog ? LnSnapshot::take() : LnSnapshot();
    bool detourTried = false, forced = false, keepFirstTry = false;
    int tries = 0;
    // ChooseDetour, once per step: true when it turned the heading.
    const auto detourOnce = [&]() {
        if (detourTried)
            return false;
        detourTried = true;
        const Cx proposal = ChooseDetour(p, st, st.h_in);
        if (proposal == st.Heading)
            return false;
        turnTo(p, st, proposal);
        forced = false;
        return true;
    };
restart:
    double h = st.h_in;
    const double toB = std::abs(p.B - st.z);
    bool last = false;
    if (h >= toB) {
        h = toB;
        last = true;
    }
    bool firstTry = !keepFirstTry;
    keepFirstTry = false;
    for (;;) {
        ++tries;
        if (p.tracksLog)
            atZ.put();
        es.ErrorText.clear();
        es.MathErrorText.clear();
        bool error = false;
        Cx dI, err, k5;
        try {
            CashKarpQuadStep(p, st.Fz, st.z, h, st.Heading, dI, err, k5);
        } catch (const std::exception &) {
            error = true;
        }
        if (es.stopped())
            error = true;
        if (error) {
            es.ErrorText.clear();
            es.MathErrorText.clear();
        }
        double errmax;
        if (pass.pass == 2 || firstTry || error) {
            errmax = std::abs(err) * pass.invScale * st.ToleranceFactor;
        } else {
            double m;
            if (p.localScale) {
                m = std::abs(dI);
                if (m < 1e-16)
                    m = std::abs(st.I + dI);
            } else {
                m = std::abs(st.I + dI);
            }
            errmax = std::abs(err / std::max(m, 1e-16)) * st.ToleranceFactor;
        }
        // A forced try pushes through a point the steps cannot pass, by a step of rounding
        // size; but a value that is not a number is never added to the integral.
        const bool finite = std::isfinite(dI.real()) && std::isfinite(dI.imag());
        if (std::isnan(errmax) || !finite)
            error = true;
        const bool good = forced ? finite : (!error && errmax <= 1);
        if (firstTry && h != 0 && (good || std::abs(h) >= p.hmin)) {
            sus.failures = 0;
            sus.analyses = 0;
        }
        if (good) {
            if (firstTry || forced)
                st.ToleranceFactor = 1.0 / pass.prec;
            if (forced)
                st.h_next = h;
            else if (errmax <= 1.89e-4)
                st.h_next = 5 * h;
            else
                st.h_next = 0.9 * h * std::pow(errmax, -0.2);
            st.z += h * st.Heading;
            st.I += dI;
            st.Fz = k5;
            st.h_did = h;
            st.Took = true;
            st.s = PathAbscissa(p.A, p.B, st.z, p.D, p.L);
            return;
        }
        bool tooMany = false, suspectKnown = false;
        if (std::abs(h) < p.hmin) {
            // Only failures at the scale of a singular point turn the path off the segment:
            // an ordinary step rejection must not send a smooth path along the level lines
            // of |F|, around branch points it should not circle.
            st.FailFlag = true;
            if (sus.failures == 0)
                st.RefStep = st.h_did;
            if (firstTry) {
                suspectKnown = recordSuspect(p, st, sus, h);
                ++sus.failures;
            }
            tooMany = sus.failures > sus.analyses + 10 || error;
        }
        bool stalled = tries >= MaxTriesPerStep;
        if (stalled)
            tooMany = true;
        for (;;) {
            if (tooMany) {
                if (!error && int(sus.points.size()) == MaxSuspects) {
                    if (SingularityCheck(p, sus, st.z))
                        return;
                    ++sus.analyses;
                    if (!stalled)
                        tooMany = false;
                }
                if (tooMany) {
                    es.clearErrors();
                    if (stalled || (st.h_in < 0.001 * st.RefStep && !last)) {
                        settleOnArc(p, st, pass, h);
                        return;
                    }
                    tooMany = false;
                }
            }
            // Shrink, but never below a tenth of the failed step.
            const double shrunk = 0.9 * h * std::pow(errmax, -0.25);
            h = (error || !(shrunk >= 0.1 * h)) ? 0.1 * h : shrunk;
            if (h < 1e-50) {
                if (detourOnce())
                    goto restart;
                stalled = tooMany = true;
                continue;
            }
            const Cx P = st.z + 0.3 * h * st.Heading;
            const bool samePoint = SamePoint(P, st.z);
            const double ratio = st.z == Cx(0.0) ? (std::abs(P) == 0 ? 1.0 : 0.0)
                                                 : std::abs(P) / std::abs(st.z);
            const bool notMoving = !last && samePoint && ratio == 1 && TurnAngle(st.z, P) == 0;
            if (notMoving) {
                if (h == 0)
                    h = st.z == Cx(0.0) ? 1e-14 * p.L : 1e-14 * std::abs(st.z);
                else
                    h = std::min(1000 * h, st.h_in);
                h = std::min(h, std::abs(p.B - st.z));
                forced = h == st.h_in;
                if (!forced) {
                    st.ToleranceFactor *= 0.1;
                    ++sus.failures;
                    if (st.ToleranceFactor < 1e-20) {
                        if (detourOnce()) {
                            keepFirstTry = true;
                            goto restart;
                        }
                        stalled = tooMany = true;
                        continue;
                    }
                }
            }
            if ((last ? suspectKnown : samePoint) && SamePoint(st.Heading, p.D)) {
                if (SingularityCheck(p, sus, st.z))
                    return;
                st.DetourActive = true;
                st.Heading = ChooseDetour(p, st, h);
            }
            break;
        }
        firstTry = false;
        if (stopFlags().any())
            return;
    }
}

// Lowers the depth on every exit.
class DepthGuard {
public:
    DepthGuard() { depth_ = ++expertState().Depth; }
    ~DepthGuard() { --expertState().Depth; }
    DepthGuard(const DepthGuard &) = delete;
    DepthGuard &operator=(const DepthGuard &) = delete;
    int depth() const { return depth_; }

private:
    int depth_;
};

struct PassResult {
    bool ok = false;
    Cx I;
    double firstStep = 0.0;
    double total = 0.0;
    // The sum of the moduli of the pieces of I: the integrand's size along the path, which an
    // oscillating integrand's I (sin on [0, 1000]: 0.44 against 637) does not show.
    double magnitude = 0.0;
};

PassResult runPass(const ExpertPath &p, int passNo, double prec, double h0,
                   const PassResult &pass1, bool topLevel, ProgressLevel &progress)
{
    EvalState &es = evalState();
    PassResult out;
    PassInfo pass;
    pass.pass = passNo;
    pass.prec = prec;
    if (p.tracksLog) {
        if (passNo == 2)
            p.ln.Restore();
        p.ln.StartTracking();
    }
    StepState st;
    Suspects sus;
    st.z = p.A;
    st.I = 0.0;
    st.s = 0.0;
    st.Fz = evalOnPath(p, p.A);
    st.Heading = p.D;
    st.ToleranceFactor = 1.0 / prec;
    double h = h0;
    double c = h0;
    bool aiming = true;
    QElapsedTimer clock, pump;
    clock.start();
    pump.start();
    double magnitude = 0.0;
    for (int i = 1;; ++i) {
        st.W = st.z == p.B ? p.D : (p.B - st.z) / std::abs(p.B - st.z);
        if (st.FailFlag && aiming)
            turnTo(p, st, ChooseDetour(p, st, h));
        if (!aiming || PathAbscissa(p.A, p.B, st.z + h * st.Heading, p.D, p.L) >= p.L) {
            const double dw = Dot(st.W, p.D);
            h = dw != 0 ? (p.L - st.s) / std::abs(dw) : std::abs(Dot(p.B - st.z, st.W));
            if (!SamePoint(st.Heading, p.D)) {
                aiming = false;
                st.DetourActive = false;
            }
            st.Heading = st.W;
        }
        double E = std::abs(h * st.Fz);
        double scale;
        if (passNo == 1) {
            if (E < 1e-16) {
                E = std::abs(h * probe(p, st.z + 0.5 * h * st.Heading));
                if (!(E >= 1e-16))
                    E = 1e-16;
            }
            scale = p.localScale ? E : std::abs(st.I) + E;
        } else {
            // The mean size of a first-pass piece, taken from the pieces' moduli: from |I1|
            // a long oscillating integral asked each step for a precision far below what
            // its own pieces carry and ran out of steps.
            const double M = std::min(c, pass1.total) / (i * pass1.total)
                             * std::max(std::abs(pass1.I), pass1.magnitude);
            E = std::max(E, 1e-16);
            scale = std::max(E * 1e-12 / prec, std::min(M, E));
        }
        pass.invScale = 1.0 / scale;
        es.ErrorText.clear();
        es.MathErrorText.clear();
        st.h_in = h;
        const Cx before = st.I;
        ExpertStep(p, st, sus, pass);
        magnitude += std::abs(st.I - before);
        const double taken = st.Took ? st.h_did : 0.0;
        c += taken;
        if (i == 1)
            out.firstStep = taken;
        if (numericsHost().WaitWindowShown() && pump.elapsed() >= 1000) {
            progressHost().UpdateWaitWindow(QString(), true, -1, false, 0.0, false);
            pump.restart();
        }
        if (stopFlags().any()) {
            es.ErrorText = expertText(QString::fromUtf8(StopMessage));
            return out;
        }
        if (!es.ErrorText.isEmpty())
            return out;
        if (st.s >= p.L || SamePointTol(st.z, p.B, 1e-14)) {
            out.ok = true;
            out.I = st.I;
            out.total = c;
            out.magnitude = magnitude;
            return out;
        }
        h = st.h_next;
        if (passNo == 2 && topLevel) {
            const double fraction = st.s <= 0 ? 0.0 : std::abs(st.s / p.L);
            if (progress.opened()) {
                progressHost().UpdateProgressWindow(
                    QString(), false, int(std::clamp<int64_t>(TruncToInt64(fraction * 1000), 0, 1000)));
            } else {
                const double elapsed = double(clock.elapsed());
                if (fraction > 0 && elapsed > 1000 && fraction * 3000 < elapsed * (1 - fraction))
                    progress.open(QStringLiteral("Veuillez patienter..."), true);
            }
        }
        if (i >= MaxPassIterations) {
            es.ErrorText = nonConvergence();
            return out;
        }
    }
}

} // namespace

ExpertState &expertState()
{
    static ExpertState state;
    return state;
}

double Dot(const Cx &a, const Cx &b)
{
    return a.real() * b.real() + a.imag() * b.imag();
}

double Cross(const Cx &a, const Cx &b)
{
    return a.real() * b.imag() - a.imag() * b.real();
}

double PathAbscissa(const Cx &A, const Cx &B, const Cx &z, const Cx &D, double L)
{
    return z == B ? L : Dot(z - A, D);
}

double TurnAngle(const Cx &a, const Cx &b)
{
    const double pa = SafeArcTan2(a.imag(), a.real());
    const double pb = SafeArcTan2(b.imag(), b.real());
    if (std::abs(pa) == std::numbers::pi && std::abs(pb) == std::numbers::pi && pa != pb)
        return 0.0;
    return pb - pa;
}

bool SameReal(double x, double y)
{
    return SameRealTol(1e-15, x, y);
}

bool SameRealTol(double t, double x, double y)
{
    return std::abs(x - y) <= std::max(t, t * std::min(std::abs(x), std::abs(y)));
}

bool SamePoint(const Cx &a, const Cx &b)
{
    return SameReal(a.real(), b.real()) && SameReal(a.imag(), b.imag());
}

bool SamePointTol(const Cx &a, const Cx &b, double t)
{
    return SameRealTol(t, a.real(), b.real()) && SameRealTol(t, a.imag(), b.imag());
}

double StepWeight(double x, double y)
{
    return y - x <= 1e-12 ? 1e100 : 1.0;
}

void SortByProjection(std::vector<Cx> &points, std::vector<double> &magnitudes, int n,
                      const Cx &P, const Cx &Q)
{
    const int count = std::min<int>(n + 1, int(std::min(points.size(), magnitudes.size())));
    if (count < 2)
        return;
    const Cx axis = P - Q;
    std::vector<int> order(count);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int i, int j) {
        return Dot(points[i], axis) < Dot(points[j], axis);
    });
    std::vector<Cx> ps(count);
    std::vector<double> ms(count);
    for (int k = 0; k < count; ++k) {
        ps[k] = points[order[k]];
        ms[k] = magnitudes[order[k]];
    }
    std::copy(ps.begin(), ps.end(), points.begin());
    std::copy(ms.begin(), ms.end(), magnitudes.begin());
}

bool RayIntersection(const Cx &z, const Cx &P, const Cx &A, const Cx &D, double h, double L,
                     double &t, double &u)
{
    const double denom = Cross(P, D);
    if (denom == 0)
        return false;
    t = Cross(A - z, D) / denom;
    u = Cross(A - z, P) / denom;
    return t > 0 && t <= h && u >= 0 && u <= L;
}

TComplexData IntegExpert(const TExprArgCallback &F, const TComplexData &A0, const TComplexData &B0,
                         double Prec, double H0, bool LocalScale)
{
    // Texts reported by earlier operators come back afterwards; the logarithm's tracking,
    // the depth and the progress window are put back on every way out.
    ErrorTextGuard keepEarlierTexts;
    DepthGuard depth;
    LnTrackingDriver ln;
    ProgressLevel progress;
    EvalState &es = evalState();
    if (A0 == B0)
        return ComplexZero;
    const Cx A = toCx(A0), B = toCx(B0);
    // Infinite or undefined bounds give no path to walk: say so rather than step through NaN.
    if (!std::isfinite(std::abs(B - A))) {
        es.ErrorText = nonConvergence();
        return ComplexZero;
    }
    Cx FA;
    const bool tracksLog = ln.Probe([&] { FA = callAt(F, A); });
    callAt(F, B);
    // A Stop pressed while the bounds were evaluated is not a singular bound.
    if (stopFlags().any()) {
        es.ErrorText = expertText(QString::fromUtf8(StopMessage));
        es.MathErrorText.clear();
        es.DeferredErrorText.clear();
        return ComplexZero;
    }
    if (es.stopped()) {
        es.ErrorText = expertText(QStringLiteral("l'une des deux bornes d'intégration est "
                                                 "probablement une singularité de la fonction à "
                                                 "intégrer"));
        es.MathErrorText.clear();
        es.DeferredErrorText.clear();
        return ComplexZero;
    }
    if (tracksLog)
        ln.Save();
    ExpertPath p{F, ln, A, B, {}, {}};
    p.L = std::hypot(B.real() - A.real(), B.imag() - A.imag());
    p.D = (B - A) / p.L;
    p.N = Cx(-p.D.imag(), p.D.real());
    p.hmin = 0.001 * p.L;
    p.absFA = std::abs(FA);
    p.tracksLog = tracksLog;
    p.localScale = LocalScale;

    TComplexData result = ComplexZero;
    const PassResult pass1 = runPass(p, 1, 0.001, H0, PassResult(), depth.depth() == 0, progress);
    if (pass1.ok && !es.stopped()) {
        // A first iteration settled on the half circle took no step of its own: the second
        // pass then starts from the first step asked for, never from a step of length 0.
        const double h2 = pass1.firstStep > 0 ? pass1.firstStep : H0;
        const PassResult pass2 = runPass(p, 2, Prec, h2, pass1, depth.depth() == 0, progress);
        if (pass2.ok && !es.stopped())
            result = fromCx(pass2.I);
    }
    if (es.stopped())
        result = ComplexZero;
    // What the integrand left in the deferred text belongs to this call, not to the caller.
    es.DeferredErrorText.clear();
    return result;
}

} // namespace jorvane
