#!/usr/bin/env python3
"""References for complex gamma and beta far from the real axis.

Writes gammafar_cases.txt beside this script (through gammapoles_cases.py, whose helpers it
shares), read by gammafunctions_test.cpp, and with --analyse prints the lines of
tests/language/data/analysis_cases.txt. Every argument is a double (written so that it reads
back the same); the value is mpmath's at 50 digits of those doubles, each part rounded to the
nearest double.

Lines (tab-separated):
  cgamma  re  im            expected-re  expected-im  tolerance
  cbeta   re-a im-a re-b im-b  expected-re  expected-im  tolerance
The tolerance is relative to the modulus of the reference, "underflow" for a value whose parts
are both below the normal range of doubles (the test then wants the same of the value).

Left of the imaginary axis gamma is pi/(Gamma(1 - z) sin(pi z)), whose two factors leave the
doubles from |Im z| = 226 on while gamma itself stays above them to |Im z| = 480 or so; right of
it the same heights for comparison. The tolerance of gamma is the level of Lanczos'
approximation, 2e-10, which far out is mostly a constant factor 1 + 1.9e-10: beta is a quotient of
three such gammas, and where the reflection divides by one of them (a b on the left, a + b on the
right) the factors add instead of cancelling: its tolerance is three times the level, 6e-10. A beta
of one far argument on the left and a small one goes through the asymptotic expansion of the
ratio of gammas and the quotient of the sines, whose logarithms serve where they overflow: within
1e-12.
"""
import sys

import mpmath

from gammapoles_cases import num, write_cases

mpmath.mp.dps = 50

LEVEL = 2e-10
BETA_LEVEL = 6e-10
TINY = 2.2250738585072014e-308

REALS = ["0", "1e-300", "-1e-300", "-0.5", "-1", "-3.7", "-10.5", "-50.25", "-200.5", "0.5", "3.25",
         "-0.999999999999"]
IMAGS = ["100", "225", "226.5", "227", "250", "300", "400", "470", "479", "480", "481", "500", "1000",
         "1e300", "-250", "-479", "-1e10"]
BETAS = [("0.5", "0", "0", "300"), ("0.5", "0", "0", "-300"), ("-0.5", "300", "2", "0"),
         ("1.5", "0", "0", "250"), ("0.5", "0", "0", "1000"), ("-2.5", "0", "0.5", "400"),
         ("0.25", "100", "-0.75", "200"), ("-3.5", "230", "1", "0"), ("2", "0", "-1.5", "-260"),
         ("-100000.5", "300", "0.5", "-2")]

# One far argument on the left, far from the real axis, and a small real one (whose gamma comes
# from the C library; a complex one's from Lanczos, which the list above takes).
FAR_BETAS = [("-100000.5", "300", "2.5", "0"), ("-999999.75", "-1000", "3", "0"),
             ("-20000.5", "250", "-1.5", "0"), ("-20000.5", "-600", "0.25", "0")]
FAR_LEVEL = 1e-12


def parts(v, level=LEVEL):
    """The expected parts and the tolerance of a complex reference V."""
    if abs(v.real) < TINY and abs(v.imag) < TINY:
        return [num(v.real), num(v.imag), "underflow"]
    return [num(v.real), num(v.imag), repr(level)]


def gamma_lines():
    for re in REALS:
        for im in IMAGS:
            z = mpmath.mpc(float(re), float(im))
            if float(im) == 1e300 or abs(float(im)) >= 1e10:
                g = mpmath.mpc(0)  # |Gamma| = sqrt(2 pi) |y|^(x - 1/2) exp(-pi |y|/2): far below
            else:
                g = mpmath.gamma(z)
            yield ["cgamma", num(float(re)), num(float(im)), *parts(g)]


def beta_lines():
    for pairs, level in ((BETAS, BETA_LEVEL), (FAR_BETAS, FAR_LEVEL)):
        for ar, ai, br, bi in pairs:
            a = mpmath.mpc(float(ar), float(ai))
            b = mpmath.mpc(float(br), float(bi))
            v = mpmath.gammaprod([a, b], [a + b])
            yield ["cbeta", num(float(ar)), num(float(ai)), num(float(br)), num(float(bi)), *parts(v, level)]


def analyse():
    """Complex-mode lines: each value's distance to its reference, relative to its modulus,
    as int(5e9*...) for gamma, 0 within 2e-10, int(1.6e9*...) for beta, 0 within 6e-10, and
    int(1e12*...) for the far beta; and a value that is 0 in doubles."""
    out = []
    for call, ref, scale in (("gamma(250*i)", mpmath.gamma(mpmath.mpc(0, 250)), "5e9"),
                             ("gamma(-0.5+250*i)", mpmath.gamma(mpmath.mpc(-0.5, 250)), "5e9"),
                             ("gamma(-3.7-400*i)", mpmath.gamma(mpmath.mpc(-3.7, -400)), "5e9"),
                             ("beta(0.5;300*i)",
                              mpmath.gammaprod([0.5, mpmath.mpc(0, 300)], [mpmath.mpc(0.5, 300)]), "1.6e9"),
                             ("beta(-100000.5+300*i;2.5)",
                              mpmath.gammaprod([mpmath.mpc(-100000.5, 300), 2.5], [mpmath.mpc(-99998, 300)]), "1e12")):
        r = f"({num(ref.real)}+({num(ref.imag)})*i)"
        out.append(f"int({scale}*abs({call}-{r})/abs({r}))\tresult\t0")
    out.append("gamma(-0.5+600*i)\tresult\t0")
    return out


def main():
    if "--analyse" in sys.argv:
        print("\n".join(analyse()))
        return
    write_cases("gammafar_cases.txt", [*gamma_lines(), *beta_lines()])


if __name__ == "__main__":
    main()
