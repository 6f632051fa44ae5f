#pragma once
// The seeds of the readers of stored operators are files the program saved (seeds/make-seeds),
// and beside each folder seeds/<target>.values holds what the program computed from their
// definitions before saving them. A fuzzed input may always be refused, so a reader that
// refuses the program's own files, or reads them into other values, passes every fuzzed input:
// each target therefore opens every seed of its folder once at start, requires it accepted and
// its operators answering those values, and aborts naming the seed otherwise. A reader that
// takes any value as read passes those too: seeds/<target>.damages lists values written over
// the seeds that the program never writes under their texts, and each seed so damaged must be
// refused. Each seed and each damage is opened under either decimal separator: a file the
// program wrote under one opens under the other, and no check depends on the one of the moment.
#include "common/text/numberformat.h"
#include "language/compiled/cfcomposite.h"
#include "language/engine/evaluator.h"
#include "language/hosts/analysishost.h"
#include "language/optable/operatortable.h"
#include "values/dynvararray.h"
#include "values/evalstate.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#ifndef JORVANE_FUZZ_SEEDS
#error "JORVANE_FUZZ_SEEDS names the folder of the seeds (fuzz/CMakeLists.txt)"
#endif

namespace seedcheck {

// One line of a target's values: what the definition Name of the seed answered, in the number
// mode Mode ('c' complex, 'r' real, 'j' complex with the unit j), when called with Arguments
// (kind "value", "table" or "error"; its formal arguments in order, or "x=X y=Y" for a graph
// function's two variables), or the domain a param definition gives (kind "domain", Arguments
// "t", "u" or "v").
struct Expectation {
    std::string seed;
    char mode = 'c';
    std::string name, kind, arguments, expected;
};

[[noreturn]] inline void Fail(const std::string &target, const std::string &seed, const std::string &what)
{
    std::fprintf(stderr, "seed %s/%s, saved by the program: %s\n", target.c_str(), seed.c_str(), what.c_str());
    std::abort();
}

// The numbers of a field, each maybe after a variable's name and "=".
inline std::vector<double> Numbers(const std::string &text)
{
    std::vector<double> numbers;
    std::istringstream in(text);
    std::string word;
    while (in >> word) {
        const std::size_t equals = word.find('=');
        numbers.push_back(std::strtod(word.c_str() + (equals == std::string::npos ? 0 : equals + 1), nullptr));
    }
    return numbers;
}

// The lines of Target's list of that ending beside the seeds (empty lines and # comments passed
// over), each split at its tabs; one that Fits refuses fails.
inline std::vector<std::vector<std::string>> ListLines(const std::string &target, const std::string &ending,
                                                       const std::function<bool(const std::vector<std::string> &)> &fits)
{
    const std::string path = std::string(JORVANE_FUZZ_SEEDS) + "/" + target + ending;
    std::ifstream in(path);
    if (!in)
        Fail(target, "", "cannot read " + path);
    std::vector<std::vector<std::string>> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> fields;
        std::istringstream split(line);
        for (std::string field; std::getline(split, field, '\t');)
            fields.push_back(field);
        if (!fits(fields))
            Fail(target, "", "bad line in " + path + ": " + line);
        lines.push_back(std::move(fields));
    }
    return lines;
}

inline std::vector<Expectation> Manifest(const std::string &target)
{
    std::vector<Expectation> lines;
    for (const std::vector<std::string> &fields :
         ListLines(target, ".values", [](const auto &f) { return f.size() == 6 && f[1].size() == 1; }))
        lines.push_back({fields[0], fields[1][0], fields[2], fields[3], fields[4], fields[5]});
    return lines;
}

inline void SetMode(char mode)
{
    jorvane::evalState().BNumberModeReal = mode == 'r';
    jorvane::evalState().ComplexNumberString = mode == 'j' ? QStringLiteral("j") : QStringLiteral("i");
}

// As close as the 15 digits the calculator shows; infinities and not-a-number exactly.
inline bool Close(double read, double saved)
{
    if (std::isnan(saved) || std::isinf(saved))
        return std::isnan(saved) ? std::isnan(read) : read == saved;
    return std::abs(read - saved) <= 1e-12 * std::max(1.0, std::abs(saved));
}

inline std::string Text(const std::vector<double> &numbers)
{
    std::string text;
    for (double v : numbers) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%s%.17g", text.empty() ? "" : " ", v);
        text += buffer;
    }
    return text;
}

inline void Leaves(const jorvane::TDynVarArray &node, std::vector<double> &parts)
{
    if (node.Count() == 0) {
        parts.insert(parts.end(), {node.Value.Real, node.Value.Imaginary});
        return;
    }
    for (int i = 0; i < node.Count(); ++i)
        if (const jorvane::TDynVarArray *child = node.GetChild(i))
            Leaves(*child, parts);
}

// What the definition F read from the seed gives for E, compared with what E says.
inline void Check(const std::string &target, const Expectation &e, jorvane::CFcomposite *f)
{
    using namespace jorvane;
    const std::string what = e.name + "(" + e.arguments + ")";
    if (!f)
        Fail(target, e.seed, "no definition " + e.name + " read");
    std::vector<double> got;
    std::string error;
    if (e.kind == "domain") {
        const auto domain = [&](const TComplexData &low, const TComplexData &high, std::int32_t steps) {
            got = {low.Real, high.Real, double(steps)};
        };
        if (e.arguments == "t")
            domain(f->TMin, f->TMax, f->NTStep);
        else if (e.arguments == "u")
            domain(f->UMin, f->UMax, f->NUStep);
        else
            domain(f->VMin, f->VMax, f->NVStep);
    } else {
        std::vector<TComplexData> args;
        for (double a : Numbers(e.arguments))
            args.emplace_back(a, 0.0);
        if (args.empty() && !e.arguments.empty())
            Fail(target, e.seed, "bad arguments in the values: " + e.arguments);
        SetMode(e.mode);
        evalState().clearErrors();
        TTableResult table;
        TComplexData value;
        if (e.arguments.rfind("x=", 0) == 0)
            Evaluate2(*f, args[0], args.size() > 1 ? args[1] : ComplexZero, ComplexZero, ComplexZero,
                      table, value);
        else if (args.empty())
            Evaluate(*f, ComplexZero, ComplexZero, ComplexZero, table, value);
        else
            EvaluateN(*f, args[0], ComplexZero, ComplexZero, args, table, value);
        for (const QString *text : {&evalState().ErrorText, &evalState().MathErrorText,
                                    &evalState().DeferredErrorText})
            if (error.empty() && !text->isEmpty())
                error = ErrorDisplayText(*text).toStdString();
        evalState().clearErrors();
        if (table)
            Leaves(*table, got);
        else
            got = {value.Real, value.Imaginary};
        if (e.kind == "error") {
            if (error != e.expected)
                Fail(target, e.seed, what + " gives " + (error.empty() ? Text(got) : "\"" + error + "\"")
                                         + ", the program answered \"" + e.expected + "\"");
            return;
        }
        if (!error.empty())
            Fail(target, e.seed, what + " fails: \"" + error + "\", the program answered " + e.expected);
        if ((e.kind == "table") != bool(table))
            Fail(target, e.seed, what + (table ? " gives a table" : " gives no table") + ", the program answered "
                                     + e.kind + " " + e.expected);
    }
    const std::vector<double> saved = Numbers(e.expected);
    bool same = got.size() == saved.size();
    for (std::size_t k = 0; same && k < got.size(); ++k)
        same = Close(got[k], saved[k]);
    if (!same)
        Fail(target, e.seed, e.kind + " " + what + " read as " + Text(got) + ", the program gave "
                                 + e.expected);
}

// The stored operator of that name, or none.
inline jorvane::CFcomposite *StoredOperator(const QString &name)
{
    const jorvane::TDefinitionStore &store = jorvane::definitionStore();
    for (int slot = 1; slot <= store.DefinitionCount && slot <= jorvane::FCompositeTableSize; ++slot)
        if (jorvane::CFcomposite *f = store.FCompositeTable[std::size_t(slot)].get(); f && f->Name == name)
            return f;
    return nullptr;
}

// One line of a target's damages: the value written over a seed at a byte offset (the value
// of a token whose text What is), which the reader must refuse.
struct Damage {
    std::string seed;
    std::size_t offset = 0;
    double real = 0, imaginary = 0;
    std::string what;
};

inline std::vector<Damage> Damages(const std::string &target)
{
    std::vector<Damage> lines;
    for (const std::vector<std::string> &fields :
         ListLines(target, ".damages", [](const auto &f) { return f.size() == 5; }))
        lines.push_back({fields[0], std::size_t(std::strtoull(fields[1].c_str(), nullptr, 10)),
                         std::strtod(fields[2].c_str(), nullptr), std::strtod(fields[3].c_str(), nullptr),
                         fields[4]});
    return lines;
}

// The decimal separators a seed is opened under.
inline constexpr char16_t Separators[] = {u'.', u','};

// Opens every seed of Target's folder with Open (false: refused) in the number mode its values
// give, under either decimal separator, then checks each of its lines in Target's values against
// the definition Find gives for its name; Close ends the seed's work. A seed the values name
// that is missing fails too. Then each damage of Target's damages is written over its seed,
// which Open must refuse under either separator.
inline void CheckSeeds(const std::string &target,
                       const std::function<bool(const QByteArray &bytes)> &open,
                       const std::function<jorvane::CFcomposite *(const QString &name)> &find,
                       const std::function<void()> &close)
{
    struct PointAgain {
        ~PointAgain() { jorvane::SetDecimalSeparator(u'.'); }
    } pointAgain;
    const std::vector<Expectation> manifest = Manifest(target);
    std::vector<std::filesystem::path> files;
    for (const auto &entry : std::filesystem::directory_iterator(std::string(JORVANE_FUZZ_SEEDS) + "/" + target))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    std::set<std::string> seen;
    for (const auto &path : files) {
        const std::string seed = path.filename().string();
        std::ifstream in(path, std::ios::binary);
        const std::vector<char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const QByteArray bytes(data.data(), qsizetype(data.size()));
        const auto first = std::find_if(manifest.begin(), manifest.end(),
                                        [&](const Expectation &e) { return e.seed == seed; });
        for (const char16_t separator : Separators) {
            jorvane::SetDecimalSeparator(separator);
            SetMode(first == manifest.end() ? 'c' : first->mode);
            if (!open(bytes))
                Fail(target, seed, std::string("refused by the reader under the separator ") + char(separator));
            // The domains as read, first: evaluating a param definition sets them anew from its
            // arguments.
            for (const bool domains : {true, false})
                for (const Expectation &e : manifest)
                    if (e.seed == seed && (e.kind == "domain") == domains)
                        Check(target, e, find(QString::fromStdString(e.name)));
            close();
        }
        seen.insert(seed);
    }
    for (const Expectation &e : manifest)
        if (!seen.count(e.seed))
            Fail(target, e.seed, "missing from " + std::string(JORVANE_FUZZ_SEEDS) + "/" + target);
    for (const Damage &d : Damages(target)) {
        std::ifstream in(std::string(JORVANE_FUZZ_SEEDS) + "/" + target + "/" + d.seed, std::ios::binary);
        std::vector<char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (d.offset + 16 > data.size())
            Fail(target, d.seed, "no value at " + std::to_string(d.offset) + " to damage (" + d.what + ")");
        const char *const parts[2] = {reinterpret_cast<const char *>(&d.real),
                                      reinterpret_cast<const char *>(&d.imaginary)};
        // The value as the file keeps it: two little-endian doubles.
        std::vector<char> damaged = data;
        for (int part = 0; part < 2; ++part)
            for (int k = 0; k < 8; ++k) {
                std::uint64_t bits = 0;
                std::memcpy(&bits, parts[part], 8);
                damaged[d.offset + std::size_t(8 * part + k)] = char((bits >> (8 * k)) & 0xFF);
            }
        if (damaged == data)
            Fail(target, d.seed, "the damage of " + d.what + " changes nothing");
        const auto first = std::find_if(manifest.begin(), manifest.end(),
                                        [&](const Expectation &e) { return e.seed == d.seed; });
        for (const char16_t separator : Separators) {
            jorvane::SetDecimalSeparator(separator);
            SetMode(first == manifest.end() ? 'c' : first->mode);
            const bool taken = open(QByteArray(damaged.data(), qsizetype(damaged.size())));
            close();
            if (taken)
                Fail(target, d.seed, "accepted with the value of " + d.what + " at byte " + std::to_string(d.offset)
                                         + " damaged to " + Text({d.real, d.imaginary}) + " under the separator "
                                         + char(separator));
        }
    }
    jorvane::evalState().reset();
}

} // namespace seedcheck
