#!/usr/bin/env python3
"""References for integ on integrals near zero beside a large integral of |f|, on nested
integrals whose inner values pass through zero, and on step integrands int(k*x+c).

Writes integ_nearzero_step_cases.txt beside this script, read by romberg_test.cpp, and with
--analyse prints lines for tests/language/data/analysis_cases.txt (the expression, then its
reference to 17 digits). Every bound and coefficient is the double the program reads; each
reference is computed at 50 digits.

Families (tab-separated lines: family, k, c, lower bound, upper bound, reference, kind):
- cos: cos(k*x) on [0;b], b within 1e-6/k of a multiple of pi/k, so that the integral
  sin(k*b)/k is near zero while the integral of |cos(k*x)| is near 2*b/pi. Kind "either"
  but for the first line: between 1e-13 and 1e-8 the error estimate of rounding is too large
  for the relative test of the extrapolations and too small for their test of zero, and such
  an integral alone may end in non convergence.
- nest2cos: integ(integ(cos(k*x);0;x);0;b), nest3cos: integ(integ(integ(cos(k*x);0;x);0;x);0;b),
  nest3expcos: the same with exp(-x)*cos(k*x). The inner values sin(k*x)/k and their
  integrals pass through zero; by the formula for repeated integration the n-fold integral is
  the integral of (b-t)^(n-1)/(n-1)! * g(t) over [0;b].
- step: int(k*x+c) on [a;b] (int truncates towards zero); the exact sum of the steps. Kind
  "either": the integral or non convergence (the jumps keep the extrapolations from agreeing
  in general), never another value.
Kind "value": the integral must come back within 1e-9 of the reference (relative, 1e-13 per
unit of range for an integral near zero).
"""
import math
import os
import random
import sys

import mpmath as mp

mp.mp.dps = 50


def near_zero_cases():
    # The case of the report first: 15*pi/150.7 moved by 5.5e-8.
    yield 150.7, 0.3127000537570007
    rng = random.Random(4107)
    for _ in range(39):
        k = round(rng.uniform(20, 400), 1)
        m = rng.randint(1, int(k) // 2)
        delta = rng.choice([0.0, 1e-12, 1e-10, 1e-8, 1e-7, 1e-6]) * rng.choice([-1, 1])
        yield k, float((m * math.pi + delta) / k)


def repeated(g, n, b):
    # n-fold integral from 0 of g, at b (Cauchy's formula).
    return mp.quad(lambda t: (b - t) ** (n - 1) / mp.factorial(n - 1) * g(t),
                   mp.linspace(0, b, 40))


# Triple integrals cost the cube of the samples of one: their frequencies stay low.
NESTED = {
    "nest2cos": (2, lambda k: lambda t: mp.cos(k * t), [3, 10, 30, 50, 100, 150.7]),
    "nest3cos": (3, lambda k: lambda t: mp.cos(k * t), [3, 10, 30]),
    "nest3expcos": (3, lambda k: lambda t: mp.exp(-t) * mp.cos(k * t), [3, 10, 30]),
}


def trunc_integral(k, c, a, b):
    # The integral of trunc(k*x+c) over [a;b] (k > 0), summed over the steps.
    k, c, a, b = mp.mpf(k), mp.mpf(c), mp.mpf(a), mp.mpf(b)
    ua, ub = k * a + c, k * b + c
    total = mp.mpf(0)
    lo = ua
    while lo < ub:
        if lo >= 0:
            hi = min(mp.floor(lo) + 1, ub)
        else:
            hi = min(mp.ceil(lo) if mp.ceil(lo) > lo else lo + 1, ub)
        mid = (lo + hi) / 2
        total += (hi - lo) * (mp.floor(mid) if mid >= 0 else mp.ceil(mid))
        lo = hi
    return total / k


def step_cases():
    yield 4.1002, 0.0, 0.84753, 3.2242
    yield 9.1579, -1.755, -0.19517, 2.9559
    rng = random.Random(7103)
    for _ in range(198):
        k = float("%.5g" % rng.uniform(0.5, 10))
        c = float("%.4g" % rng.uniform(-2, 2))
        a = float("%.5g" % rng.uniform(-1, 1))
        b = float("%.5g" % (a + rng.uniform(0.5, 3.5)))
        yield k, c, a, b


def cases():
    for i, (k, b) in enumerate(near_zero_cases()):
        yield "cos", k, 0.0, 0.0, b, mp.sin(mp.mpf(k) * mp.mpf(b)) / mp.mpf(k), "either" if i else "value"
    for family, (n, g, ks) in NESTED.items():
        for k in ks:
            for b in (1.0, 2.0):
                yield family, k, 0.0, 0.0, b, repeated(g(mp.mpf(k)), n, mp.mpf(b)), "value"
    for k, c, a, b in step_cases():
        yield "step", k, c, a, b, trunc_integral(k, c, a, b), "either"


def expression(family, k, c, a, b):
    if family == "cos":
        return "integ(cos(%r*x);0;%r)" % (k, b)
    if family == "step":
        inner = "%r*x" % k + ("" if c == 0 else ("+%r" % c if c > 0 else "%r" % c))
        return "integ(int(%s);%r;%r)" % (inner, a, b)
    body = "exp(-x)*cos(%r*x)" % k if family == "nest3expcos" else "cos(%r*x)" % k
    depth = int(family[4])
    text = body
    for level in range(depth):
        text = "integ(%s;0;%s)" % (text, "x" if level < depth - 1 else "%r" % b)
    return text.replace(".0*", "*").replace(".0)", ")")


def main():
    if "--analyse" in sys.argv:
        for family, k, c, a, b, ref, _ in cases():
            print("%s\t%s" % (expression(family, k, c, a, b), mp.nstr(ref, 17)))
        return
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "integ_nearzero_step_cases.txt")
    with open(path, "w") as out:
        for family, k, c, a, b, ref, kind in cases():
            out.write("%s\t%r\t%r\t%r\t%r\t%s\t%s\n" % (family, k, c, a, b,
                                                      mp.nstr(ref, 25, min_fixed=-30, max_fixed=30), kind))


main()
