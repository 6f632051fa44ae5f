#!/usr/bin/env python3
"""References for elementary and special functions at the ends of the doubles.

Writes extremes_cases.txt beside this script, read by extremes_test.cpp. Every argument is a
double (written so that it reads back the same); the value is mpmath's at 60 + log10|x| digits
of that double (an angle of 1e300 needs its 300 digits to be reduced), rounded to the nearest
double, or "inf"/"-inf" for a part beyond the doubles.

Lines (tab-separated):
  function  re  im  expected-re  expected-im  tolerance
function: cos, sin, tan, cotan, exp, cosh, sinh, tanh (complex arguments), gamma (complex),
erf, sfresnel, cfresnel (real arguments, im 0), pstudent:N (N degrees of freedom, the argument
t in re) and pfdistrib:N1:N2 (the argument F in re). The tolerance is relative to the modulus of the
expected value (an infinite part must be that infinity); "refused" where the routine must say
the value is out of reach (the phase of a gamma beyond the doubles has no digit left there:
its expected parts are then written as nan).

- Angles of 2^63 and more (they were taken as 0 in complex mode), on the real axis and beside
  it, and exponentials of such imaginary parts; parts beyond the doubles with their signs.
- cosh, sinh, cos and sin of arguments whose cosh or sinh overflows while the product with a
  cosine or a sine does not (cosh(711(1 + i)) = 1.64e308 + 2.56e308i was INF + INFi).
- gamma along x(1 +- i): infinities with the signs of the phase where it keeps its digits (x up
  to 1e12, points whose phase is at least 0.3 from an axis), refused from 1e15 on.
- erf near 0 (2x/sqrt(pi) to every digit, x^2 underflows) and far out (1 to every digit);
  sfresnel near 0 ((pi/6)x^3), both Fresnel integrals far out (1/2 to every digit).
- The far tails of pstudent and pfdistrib, within the level of Lanczos' approximation of the
  gammas of their beta functions (1e-9 here).
"""
import os

import mpmath

TWO63 = 9223372036854775808.0


def num(v):
    """The shortest text that reads back as the double (inf and nan as such)."""
    v = float(v)
    if v != v:
        return "nan"
    if v in (float("inf"), float("-inf")):
        return "inf" if v > 0 else "-inf"
    return repr(v).replace("e+", "e")


def digits(*parts):
    m = max([abs(p) for p in parts if p != 0] + [1.0])
    return 60 + max(0, int(mpmath.log10(m)))


def part(v):
    """An mpf as the nearest double; beyond the doubles, its signed infinity."""
    return num(float(v)) if abs(v) <= mpmath.mpf("1.7976931348623157e308") else num(
        float("inf") if v > 0 else float("-inf"))


ELEMENTARY = {
    "cos": mpmath.cos, "sin": mpmath.sin, "tan": mpmath.tan, "cotan": mpmath.cot,
    "exp": mpmath.exp, "cosh": mpmath.cosh, "sinh": mpmath.sinh, "tanh": mpmath.tanh,
}

FAR_ANGLES = [1e20, -1e20, 9.3e18, TWO63, 1.0000000000000002 * TWO63, 1e100, 2.9e200, 1e300]


def elementary_lines():
    for f in ("cos", "sin", "tan", "cotan"):
        for a in FAR_ANGLES:
            for im in (0.0, 1.0, -0.5):
                yield f, a, im
    for f in ("cos", "sin"):
        yield f, 1e20, -1e20
        yield f, -1e300, 1e300
    for f in ("cosh", "sinh"):
        yield f, 1e20, 1e20
        yield f, 1e-300, 1e20
        yield f, -0.5, 9.3e18
    for b in (1e20, 9.3e18, -1e300, TWO63):
        yield "exp", 0.0, b
        yield "exp", -3.5, b
    yield "tanh", 1.0, 1e20
    yield "tanh", 0.25, -1e300
    # cosh or sinh of the real (cos, sin: of the imaginary) part beyond the doubles, the product
    # a double in at least one part.
    for x in (711.0, -711.0):
        for y in (711.0, -711.0):
            yield "cosh", x, y
            yield "sinh", x, y
            yield "cos", y, x
            yield "sin", y, x
    for f in ("cosh", "sinh"):
        yield f, 710.9, 1.5
        yield f, -710.9, 1.5
        yield f, 745.0, 3.14159
    yield "cos", 1.5, -710.9
    yield "sin", 0.001, -711.0
    yield "exp", 710.5, 2.0
    yield "exp", 709.9, -2.0
    yield "exp", 711.0, 1.5707963


def elementary(f, re, im):
    with mpmath.workdps(digits(re, im)):
        v = mpmath.mpc(ELEMENTARY[f](mpmath.mpc(re, im)))
        return [f, num(re), num(im), part(v.real), part(v.imag), "1e-15"]


def gamma_lines():
    for x in (1e3, 3e3, 1e6, 3.7e6, 1e9, 2.5e9, 1e12, 4e12):
        for sign in (1.0, -1.0):
            with mpmath.workdps(digits(x)):
                z = mpmath.mpc(x, sign * x)
                phase = mpmath.im(mpmath.loggamma(z))
                r = mpmath.fmod(phase, mpmath.pi / 2)
                if min(abs(r), mpmath.pi / 2 - abs(r)) < 0.3:
                    continue
                g = mpmath.exp(mpmath.loggamma(z))
                yield ["gamma", num(x), num(sign * x), part(g.real), part(g.imag), "1e-15"]
    for x in (1e15, 2.9e15, 1e16, 1e20, 1e100, 1e300, 1.7e308):
        for sign in (1.0, -1.0):
            yield ["gamma", num(x), num(sign * x), "nan", "nan", "refused"]


def real_lines():
    rows = []
    # Below 1e-8 within an ulp; at 1e-8 by P(1/2, x^2), within the level of ln Gamma(1/2) that
    # Lanczos' approximation gives; from 6 on 1 to every digit.
    for x in (1e-160, 1e-162, 1e-300, -1e-200, 5e-324, 1e-154, 1.5e-154, 9.99e-9, 1e-8, 6.0, 7.5, 1e155, -1e300):
        rows.append(("erf", mpmath.erf, x, "2.3e-16" if abs(x) < 1e-8 else "1e-12" if abs(x) < 6 else "1e-15"))
    for x in (9e-16, 1e-100, 1e-20, -1e-50, 2e-108, 1e-15, 2e17, 1e155, -1e300):
        rows.append(("sfresnel", mpmath.fresnels, x, "1e-15"))
    for x in (1e-300, 9e-16, 2e17, 1e155, -1e300):
        rows.append(("cfresnel", mpmath.fresnelc, x, "1e-15"))
    # The far tails of pstudent and pfdistrib, whose argument x = nu/(nu + t^2) or
    # nu2/(nu2 + nu1*F) of the incomplete beta underflows or loses its digits.
    for nu, t in ((1, 1e200), (1, 1e300), (1, -1.7e308), (1, 1e141), (2, 1e150), (3, 1e100), (7, 1e20)):
        rows.append((f"pstudent:{nu}", lambda t, nu=nu: mpmath.betainc(mpmath.mpf(nu) / 2, 0.5, 0,
                                                                         nu / (nu + t * t), regularized=True),
                     t, "1e-9"))
    for n1, n2, f in ((10, 1, 1e308), (10, 1, 1e300), (1, 2, 1e290), (3, 5, 1e200), (1, 1, 1.7e308)):
        rows.append((f"pfdistrib:{n1}:{n2}", lambda x, n1=n1, n2=n2: mpmath.betainc(mpmath.mpf(n2) / 2, mpmath.mpf(n1) / 2,
                                                                                     0, n2 / (n2 + n1 * x),
                                                                                     regularized=True),
                     f, "1e-9"))
    for f, fn, x, tol in rows:
        with mpmath.workdps(digits(x)):
            v = fn(mpmath.mpf(x))
            yield [f, num(x), "0.0", part(v), "0.0", tol]


def main():
    lines = [elementary(*c) for c in elementary_lines()]
    lines += list(gamma_lines())
    lines += list(real_lines())
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "extremes_cases.txt")
    with open(path, "w") as out:
        for l in lines:
            out.write("\t".join(l) + "\n")


main()
