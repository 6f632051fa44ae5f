#pragma once
// Where the parts of a compiled definition lie in the bytes a document or an operator file
// holds: the token records, their names, texts and values, the nested definitions and the tail
// (counts, flag, entry text, the three domains), walked by the layout the program writes.
#include "language/engine/commondecl.h"
#include "values/complexdata.h"

#include <QByteArray>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace jorvane {

inline std::int32_t I32At(const QByteArray &b, qsizetype at)
{
    std::uint32_t v = 0;
    for (int k = 0; k < 4; ++k) v |= std::uint32_t(std::uint8_t(b[at + k])) << (8 * k);
    return std::int32_t(v);
}

inline void PutLE(QByteArray &b, qsizetype at, std::uint32_t v, int bytes)
{
    for (int k = 0; k < bytes; ++k) b[at + k] = char((v >> (8 * k)) & 0xFF);
}

inline qsizetype AfterZString(const QByteArray &b, qsizetype at)
{
    const qsizetype nul = b.indexOf('\0', at);
    return nul < 0 ? b.size() : nul + 1;
}

// Where one token's parts lie in the saved bytes.
struct TokenPlace {
    qsizetype Record = 0, Name = 0, Text = 0, Value = -1;
    int Kind = 0;
    int Depth = 0;
};

// The places of the token records of the definition at At, nested ones included, walked by
// the layout of a stored definition; returns the offset after it. Definitions gets the start
// of each definition followed by the start of its tail (the constant count).
inline qsizetype WalkDefinition(const QByteArray &b, qsizetype at, std::vector<TokenPlace> &out,
                         std::vector<qsizetype> *definitions = nullptr, int depth = 0)
{
    const size_t mine = definitions ? definitions->size() : 0;
    if (definitions) definitions->push_back(at);
    const std::int32_t n = I32At(b, at);
    at += 16;
    for (std::int32_t i = 0; i < n; ++i) {
        TokenPlace p;
        p.Record = at;
        p.Kind = std::uint8_t(b[at + 4]);
        p.Depth = depth;
        at += 28;
        p.Name = at;
        at = AfterZString(b, at);
        p.Text = at;
        at = AfterZString(b, at);
        out.push_back(p);
        const size_t me = out.size() - 1;
        switch (p.Kind) {
        case ot_Constante:
        case ot_FormalVariable:
            out[me].Value = at;
            at += 16;
            break;
        case ot_Tableau: {
            // Nodes in pre-order: a child count and a complex value each.
            out[me].Value = at;
            qint64 pending = 1;
            while (pending > 0) {
                pending += std::max(0, I32At(b, at)) - 1;
                at += 20;
            }
            break;
        }
        case ot_CFcomposite: at = WalkDefinition(b, at, out, definitions, depth + 1); break;
        default: break;
        }
    }
    for (int list = 0; list < 2; ++list) {
        const std::int32_t names = I32At(b, at);
        at += 4;
        for (std::int32_t k = 0; k < names; ++k) at = AfterZString(b, at);
    }
    // The constant count, where the tail begins, is kept after the start in the list.
    if (definitions) definitions->insert(definitions->begin() + std::ptrdiff_t(mine) + 1, at);
    at += 4 + 4 + 4 + 1; // constants, nature, data columns, recompute flag
    at = AfterZString(b, at);
    return at + 3 * (16 + 16 + 4);
}

// The places of the tail of the definition whose start Definitions[k] gives (k even): the
// domains, after its counts, flag and entry text; three of two complex bounds and a count.
inline qsizetype DomainsOfDefinition(const QByteArray &b, const std::vector<qsizetype> &definitions, size_t k)
{
    return AfterZString(b, definitions[k + 1] + 13);
}

// The damages a value stored at At is given in the tests of the readers: not a number, either
// infinity, one more, half as large again, zero, 2^-40 more relatively, and half a unit more on
// the imaginary part; those that leave it as it was are left out by the caller.
inline std::vector<TComplexData> DamagedValues(const QByteArray &b, qsizetype at)
{
    const auto part = [&](qsizetype p) {
        return std::bit_cast<double>(std::uint64_t(std::uint32_t(I32At(b, p)))
                                     | std::uint64_t(std::uint32_t(I32At(b, p + 4))) << 32);
    };
    const double re = part(at), im = part(at + 8);
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<TComplexData> out;
    for (const double d : {std::nan(""), inf, -inf, re + 1, re * 1.5, 0.0, re * (1 + std::ldexp(1.0, -40))})
        out.push_back(TComplexData(d, im));
    out.push_back(TComplexData(re, im + 0.5));
    out.push_back(TComplexData(re, std::nan("")));
    return out;
}

} // namespace jorvane
