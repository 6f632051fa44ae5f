#!/usr/bin/env python3
"""Exact references for the rational interpolation of complex samples.

Writes ratinterp_cases.txt beside this script, read by ratinterp_test.cpp, and with --analyse
prints the values of the ratio_hist lines of tests/language/data/analysis_cases.txt.

For n = m + 1 points the interpolant has numerator degree mu and denominator degree nu with
mu + nu = m and nu = mu or mu + 1. It is found exactly (fractions, Gaussian rationals for complex
data) from the linearised conditions p(x_i) = f_i q(x_i): any nonzero solution, reduced by the
gcd of p and q, gives the interpolant; when the reduced p/q misses a sample (an unattainable
point) there is none. Where the continued-fraction tableau meets no zero denominator it gives the
same values, which the script checks on every case it writes; where it meets one, the limit of
its value as a shift added to its D entries goes to 0 is not always the interpolant (on tables
of up to 8 samples the script counts both, and prints the counts).

Each line: abscissae, samples, point, kind, expected value, condition, label (tab-separated).
Numbers are "re" or "re,im" with re and im integers or fractions p/q; one typed as a fraction is
the double nearest to it. Kind "value": the interpolant at the point, expected to within 1e-9
relative where the condition (the relative change of the value for relative changes of the
samples, the abscissae and the point) is small; kind "pole" (the interpolant has a pole at the
point) and "none" (there is no interpolant): the interpolating polynomial at the point.
"""
import collections
import os
import random
import sys
from fractions import Fraction as Fr


class G:
    """A Gaussian rational a + b i."""

    __slots__ = ("re", "im")

    def __init__(self, re, im=0):
        self.re = re if type(re) is Fr else Fr(re)
        self.im = im if type(im) is Fr else Fr(im)

    @staticmethod
    def of(v):
        return v if isinstance(v, G) else G(v)

    def __add__(self, o):
        o = G.of(o)
        return G(self.re + o.re, self.im + o.im)

    __radd__ = __add__

    def __neg__(self):
        return G(-self.re, -self.im)

    def __sub__(self, o):
        o = G.of(o)
        return G(self.re - o.re, self.im - o.im)

    def __rsub__(self, o):
        return G.of(o) - self

    def __mul__(self, o):
        o = G.of(o)
        if self.im == 0 and o.im == 0:
            return G(self.re * o.re)
        return G(self.re * o.re - self.im * o.im, self.re * o.im + self.im * o.re)

    __rmul__ = __mul__

    def __truediv__(self, o):
        o = G.of(o)
        if o.im == 0:
            return G(self.re / o.re, self.im / o.re)
        d = o.re * o.re + o.im * o.im
        return G((self.re * o.re + self.im * o.im) / d, (self.im * o.re - self.re * o.im) / d)

    def __rtruediv__(self, o):
        return G.of(o) / self

    def __eq__(self, o):
        o = G.of(o)
        return self.re == o.re and self.im == o.im

    def __hash__(self):
        return hash((self.re, self.im))

    def iszero(self):
        return self.re == 0 and self.im == 0

    def abs2(self):
        return self.re * self.re + self.im * self.im

    def __abs__(self):
        return float(self.abs2()) ** 0.5


# Polynomials: coefficient lists in ascending powers.

def trim(p):
    p = list(p)
    while p and p[-1].iszero():
        p.pop()
    return p


def peval(p, x):
    v = G(0)
    for c in reversed(p):
        v = v * x + c
    return v


def pmul(a, b):
    c = [G(0)] * (len(a) + len(b) - 1)
    for i, x in enumerate(a):
        for j, y in enumerate(b):
            c[i + j] = c[i + j] + x * y
    return c


def pdivmod(a, b):
    a = trim(a)
    b = trim(b)
    q = [G(0)] * max(len(a) - len(b) + 1, 1)
    while len(a) >= len(b) and a:
        k = len(a) - len(b)
        c = a[-1] / b[-1]
        q[k] = c
        for i, bc in enumerate(b):
            a[i + k] = a[i + k] - c * bc
        a = trim(a)
    return trim(q), a


def pgcd(a, b):
    a, b = trim(a), trim(b)
    while b:
        a, b = b, pdivmod(a, b)[1]
    return a


def kernel_vector(rows, ncols):
    """A nonzero solution of rows * v = 0 (reduced row echelon form)."""
    rows = [list(r) for r in rows]
    pivots = []
    r = 0
    for c in range(ncols):
        p = next((i for i in range(r, len(rows)) if not rows[i][c].iszero()), None)
        if p is None:
            continue
        rows[r], rows[p] = rows[p], rows[r]
        inv = 1 / rows[r][c]
        rows[r] = [v * inv for v in rows[r]]
        for i in range(len(rows)):
            if i != r and not rows[i][c].iszero():
                f = rows[i][c]
                rows[i] = [a - f * b for a, b in zip(rows[i], rows[r])]
        pivots.append(c)
        r += 1
    free = next(c for c in range(ncols) if c not in pivots)
    v = [G(0)] * ncols
    v[free] = G(1)
    for i, c in enumerate(pivots):
        v[c] = -rows[i][free]
    return v, ncols - len(pivots)


def degrees(n):
    m = n - 1
    nu = (m + 1) // 2
    return m - nu, nu


def interpolant(xs, fs):
    """The reduced (p, q) of the interpolant, or None when a sample is unattainable; also the
    dimension of the solutions of the linearised conditions."""
    mu, nu = degrees(len(xs))
    rows = []
    for x, f in zip(xs, fs):
        powers = [G(1)]
        for _ in range(max(mu, nu)):
            powers.append(powers[-1] * x)
        rows.append(powers[: mu + 1] + [-f * pw for pw in powers[: nu + 1]])
    v, dim = kernel_vector(rows, mu + nu + 2)
    p, q = v[: mu + 1], v[mu + 1:]
    g = pgcd(p, q)
    p0, q0 = pdivmod(p, g)[0], pdivmod(q, g)[0]
    for x, f in zip(xs, fs):
        qx = peval(q0, x)
        if qx.iszero() or not peval(p0, x) == f * qx:
            return None, dim
    return (p0, q0), dim


def lagrange(xs, fs, x):
    v = G(0)
    for i, (xi, fi) in enumerate(zip(xs, fs)):
        t = fi
        for j, xj in enumerate(xs):
            if j != i:
                t = t * (x - xj) / (xi - xj)
        v = v + t
    return v


def pderiv(p):
    return [c * k for k, c in enumerate(p)][1:]


def condition(xs, fs, pq, x):
    """How much a relative change of the samples, the abscissae and the point (as their rounding
    to doubles makes) changes the value, relatively: with q the denominator, q r - p vanishes at
    every node for any change of the samples, so dr/df_i = L_i(x) q(x_i)^2 / q(x)^2 (L_i
    Lagrange's basis polynomial); moving the node x_i moves the sample the function takes there,
    dr/dx_i = -r'(x_i) dr/df_i; and the point moves the value by r'(x)."""
    p, q = pq

    def slope(t):
        qt = peval(q, t)
        return (peval(pderiv(p), t) * qt - peval(p, t) * peval(pderiv(q), t)) / (qt * qt)

    qx = peval(q, x)
    r = peval(p, x) / qx
    total = abs(x) * abs(slope(x))
    for i, (xi, fi) in enumerate(zip(xs, fs)):
        li = G(1)
        for j, xj in enumerate(xs):
            if j != i:
                li = li * (x - xj) / (xi - xj)
        qi = peval(q, xi)
        total += (abs(fi) + abs(xi) * abs(slope(xi))) * abs(li * qi * qi / (qx * qx))
    return float("inf") if r.iszero() else total / abs(r)


def tableau(xs, fs, x, tiny):
    """The continued-fraction tableau with the shift tiny added to its D entries, exactly."""
    n = len(xs)
    c = list(fs)
    d = [f + tiny for f in fs]
    ns = min(range(n), key=lambda i: ((x - xs[i]).abs2(), i))
    y = fs[ns]
    ns -= 1
    for m in range(1, n):
        for i in range(n - m):
            w = c[i + 1] - d[i]
            h = xs[i + m] - x
            t = (xs[i] - x) * d[i] / h
            dd = t - c[i + 1]
            if dd.iszero():
                return None
            dd = w / dd
            d[i] = c[i + 1] * dd
            c[i] = t * dd
        if 2 * (ns + 1) < n - m:
            y = y + c[ns + 1]
        else:
            y = y + d[ns]
            ns -= 1
    return y


TINY = G(Fr(1, 10**120), Fr(1, 10**120))
STATS = collections.Counter()
TABLEAU_LIMIT_POINTS = 8


def reference(xs, fs, x):
    """(kind, expected value, condition) at x."""
    pq, dim = interpolant(xs, fs)
    if pq is None:
        return "none", lagrange(xs, fs, x), 0.0
    p, q = pq
    qx = peval(q, x)
    if qx.iszero():
        return "pole", lagrange(xs, fs, x), 0.0
    r = peval(p, x) / qx
    # Where the tableau meets no zero denominator it computes the same function.
    t = tableau(xs, fs, x, G(0))
    assert t is None or t == r, (xs, fs, x)
    STATS["tableau agrees" if t is not None else "tableau meets 0/0"] += 1
    if t is None and len(xs) <= TABLEAU_LIMIT_POINTS:
        # With an exact tiny shift the fractions grow fast: on small tables only.
        t = tableau(xs, fs, x, TINY)
        STATS["its limit agrees" if t is not None and abs(t - r) <= 1e-60 * max(1.0, abs(r))
              else "its limit differs"] += 1
    return "value", r, condition(xs, fs, pq, x)


def text(v):
    def part(f):
        # Read back as one division of two exact doubles.
        assert abs(f.numerator) < 2**53 and f.denominator < 2**53
        return str(f.numerator) if f.denominator == 1 else "%d/%d" % (f.numerator, f.denominator)

    v = G.of(v)
    return part(v.re) if v.im == 0 else part(v.re) + "," + part(v.im)


def decimal(v):
    return "%.17g,%.17g" % (float(v.re), float(v.im))


def line(xs, fs, x, label):
    kind, value, kappa = reference(xs, fs, x)
    return "\t".join([" ".join(map(text, xs)), " ".join(map(text, fs)), text(x), kind,
                      decimal(value), "%.3g" % kappa, label])


def gs(values):
    return [G(v) for v in values]


def fr(s):
    """'p/q' or 'p' or 'a,b' (complex) as an exact value."""
    parts = s.split(",")
    return G(Fr(parts[0]), Fr(parts[1]) if len(parts) > 1 else 0)


def named_cases():
    """Equal neighbouring samples, unequal spacing, complex samples, poles and unattainable
    points; the tables and points are those ratio_hist is asked about."""
    c = []
    six = gs([1, 3, 2, 5, 4, 6])
    for k in range(1, 50):
        if k % 10:
            c.append((gs(range(6)), six, G(Fr(k, 10)), "six samples, equal differences"))
    for xs, fs, x in [
        ([0, 1, 2, 3], [1, 2, 2, 0], Fr(3, 2)),
        ([0, 1, 2, 3], [0, 1, 1, 3], Fr(3, 2)),
        ([0, 1, 2, 3], [4, 1, 1, 2], Fr(1, 2)),
        ([0, 1, 2, 3, 4], [2, 2, 5, 5, 1], Fr(5, 2)),
        ([0, 1, 2, 3, 4, 5, 6], [3, 3, 3, 1, 4, 4, 0], Fr(7, 4)),
    ]:
        c.append((gs(xs), gs(fs), G(x), "equal neighbouring samples"))
    # Constant samples and samples of a function of a lower degree: every solution of the
    # linearised conditions has a common factor.
    c.append((gs([0, 1, 2, 3]), gs([7, 7, 7, 7]), G(Fr(13, 10)), "constant samples"))
    recip = [G(1) / (G(k) - Fr(5, 2)) for k in range(7)]
    for x in [Fr(5, 2), Fr(37, 10), Fr(1, 3)]:
        c.append((gs(range(7)), recip, G(x), "samples of 1/(x-5/2)"))
    # Unattainable: (1-x)/(1-x) through (0;1), (1;0), (2;1).
    c.append((gs([0, 1, 2]), gs([1, 0, 1]), G(Fr(1, 2)), "an unattainable sample"))
    c.append((gs([0, 1]), gs([0, 1]), G(Fr(1, 2)), "an unattainable sample"))
    # Abscissae not equally spaced.
    for x in [Fr(-1), Fr(1, 7), Fr(19, 10)]:
        c.append((gs([-3, Fr(-1, 2), Fr(1, 8), 1, Fr(5, 2), 4]), gs([2, -1, 3, 3, 0, 5]), G(x),
                  "abscissae not equally spaced"))
    # Complex samples, and complex abscissae.
    cs = [G(1, 1), G(2, -1), G(0, 3), G(1)]
    for x in [Fr(3, 2), Fr(27, 10), Fr(1, 2)]:
        c.append((gs(range(4)), cs, G(x), "complex samples"))
    c.append((gs(range(3)), [G(Fr(-2, 3)), G(-2, -2), G(2, 4)], G(Fr(3, 2)), "complex samples"))
    cz = [G(0), G(1, 1), G(0, 2), G(-1, Fr(1, 2))]
    cf = [(z + 1) / (z * z + 2) for z in cz]
    for x in [G(Fr(3, 10), Fr(7, 10)), G(2, -1)]:
        c.append((cz, cf, x, "complex abscissae"))
    c.append((gs(range(5)), [G(2, 1), G(2, 1), G(-1, 3), G(4), G(1, -2)], G(Fr(13, 10)),
              "complex samples"))
    # Poles of samples typed as fractions.
    c.append((gs([-2, Fr(-3, 4), Fr(9, 8)]), [fr("144/35"), fr("64/15"), fr("56/15")],
              G(Fr(3, 16)), "fraction samples"))
    c.append((gs([Fr(-5, 2), Fr(-11, 8), Fr(13, 8), Fr(23, 8)]),
              [fr("-40/21"), fr("-22/3"), fr("26/21"), fr("276/341")], G(Fr(1, 8)),
              "fraction samples"))
    c.append((gs([Fr(-23, 8), Fr(11, 4), 3, Fr(29, 8)]),
              [fr("104/115"), fr("16/5"), fr("-4"), fr("-104/111")], G(-1), "fraction samples"))
    return c


def fraction_pole_cases(rng, count, node_den, pole_den, offset=0):
    """Tables of 3 to 6 samples of a rational function of the interpolant's type with small
    integer coefficients, at abscissae offset + k/node_den; evaluated at its pole offset +
    k/pole_den between them and beside it. With tenths the abscissae and the point are rounded
    too, and far from 0 by more than the samples."""
    cases = []
    while len(cases) < 3 * count:
        n = rng.randint(3, 6)
        mu, nu = degrees(n)
        xs = sorted(set(Fr(rng.randint(-4 * node_den, 4 * node_den), node_den) + offset
                        for _ in range(n)))
        if len(xs) != n:
            continue
        pole = Fr(rng.randint(int((xs[0] - offset) * pole_den) + 1,
                              int((xs[-1] - offset) * pole_den) - 1), pole_den) + offset
        if pole in xs or pole + Fr(1, 1000) in xs or pole - Fr(1, 10) in xs:
            continue
        # q = (x - pole) times a monic factor of degree nu - 1; p of degree mu.
        # In t = x - offset.
        q = pmul([G(offset - pole), G(1)],
                 [G(rng.randint(-9, 9)) for _ in range(nu - 1)] + [G(1)])
        p = [G(rng.randint(-9, 9)) for _ in range(mu + 1)]
        if all(v.iszero() for v in p) or any(peval(q, x - offset).iszero() for x in xs):
            continue
        if peval(p, G(pole - offset)).iszero():
            continue
        fs = [peval(p, G(x - offset)) / peval(q, G(x - offset)) for x in xs]
        xg = gs(xs)
        pq, _ = interpolant(xg, fs)
        if pq is None or not peval(pq[1], G(pole)).iszero():
            continue
        where = (", abscissae in tenths" if node_den == 10 else "") + (
            ", far from 0" if offset else "")
        cases.append((xg, fs, G(pole), "fraction samples, at the pole" + where))
        for shift in (Fr(1, 1000), Fr(-1, 10)):
            cases.append((xg, fs, G(pole + shift), "fraction samples, beside the pole" + where))
    return cases


def sweep_cases(rng, count):
    """Random tables of integer samples, a few points each between the abscissae 0..n-1."""
    cases = []
    for _ in range(count):
        n = rng.choice([2, 3, 4, 5, 6, 7, 8, 10, 12, 16, 22])
        top = rng.choice([3, 6, 20])
        fs = gs(rng.randint(0, top) for _ in range(n))
        for _ in range(3):
            k = rng.randint(1, 64 * (n - 1) - 1)
            if k % 64 == 0:
                k += 1
            cases.append((gs(range(n)), fs, G(Fr(k, 64)), "random integer samples"))
    return cases


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    if "--analyse" in sys.argv:
        # The point as ratio_hist receives it: the double nearest to the typed number.
        for xs, fs, x in [
            ([0, 1, 2, 3, 4, 5], [1, 3, 2, 5, 4, 6], "0.9"),
            ([0, 1, 2, 3, 4, 5], [1, 3, 2, 5, 4, 6], "0.6"),
            ([0, 1, 2, 3, 4, 5], [1, 3, 2, 5, 4, 6], "2.5"),
            ([0, 1, 2, 3], [1, 2, 2, 0], "1.5"),
            ([0, 1, 2, 3], [0, 1, 1, 3], "1.5"),
            ([0, 1, 2, 3], [4, 1, 1, 2], "0.5"),
            ([-2, Fr(-3, 4), Fr(9, 8)], ["144/35", "64/15", "56/15"], "0.1875"),
            ([Fr(-5, 2), Fr(-11, 8), Fr(13, 8), Fr(23, 8)], ["-40/21", "-22/3", "26/21",
                                                              "276/341"], "0.125"),
            ([Fr(-23, 8), Fr(11, 4), 3, Fr(29, 8)], ["104/115", "16/5", "-4", "-104/111"], "-1"),
        ]:
            xg = gs(xs)
            fg = [fr(f) if isinstance(f, str) else G(f) for f in fs]
            kind, v, _ = reference(xg, fg, G(Fr(float(x))))
            exact = reference(xg, fg, G(Fr(x)))[1]
            print("%s at %s: %s %.15g (at %s exactly: %s)" % (
                " ".join(map(text, fg)), x, kind, float(v.re), x, text(exact)))
        return
    rng = random.Random(20260509)
    cases = (named_cases() + fraction_pole_cases(rng, 24, 8, 16)
             + fraction_pole_cases(rng, 12, 10, 10) + fraction_pole_cases(rng, 12, 10, 10, 1000)
             + sweep_cases(rng, 200))
    with open(os.path.join(here, "ratinterp_cases.txt"), "w") as out:
        for xs, fs, x, label in cases:
            out.write(line(xs, fs, x, label) + "\n")
    print(dict(STATS))


if __name__ == "__main__":
    main()
