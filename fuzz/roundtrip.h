#pragma once
// The round-trip property of the readers of stored functions: a compiled function (and its
// drawing attributes) that a reader accepts, written again by the program, gives back the bytes
// it was read from. A function damaged in place that the reader takes would otherwise compute
// something else with no warning; written again, the field the reader did not hold as it was
// comes out different, and the property names it.
//
// The bytes are compared in a normal form that the file form allows, walked here from the
// layout itself and not from the reader:
//   - padding bytes count as zero (they are written zero and skipped when read);
//   - the reference field of a token other than the two variable markers (1 and 2) counts as
//     zero: every other reference is taken by name;
//   - a reference name is the name of the first operator row of what it names, as references
//     are bound anew by name when read ("binomial" is cnk's former name);
//   - files of an older header: "binomial" in a text counts as cnk's name and an empty name of
//     the calculator's x as "x", as the reader renames them; the parts a version lacks (the
//     parametric domains, the 3D record) are left out of both sides, since the program writes
//     the current header only;
//   - the counts of a definition's stores (nested functions, constants, tables) are not
//     compared: the reader makes each store anew from the function's own tokens, while a
//     function as compiled keeps what it moved into its sub-functions in its own stores (the
//     reader holds each count between what the function and its whole tree use);
//   - the nature of a definition of an older header is not compared (the reader holds the
//     current header's to what the tokens give), nor that of a definition read alone whose
//     nature a call of a stored operator decides (its file's loader holds it to that one's);
//   - the bytes of the texture name's field past its count count as zero;
//   - an operator file's operator codes count as zero: codes are given anew on loading;
//   - a surface's picture is encoded again with the program's codec: its block is skipped;
//   - the image marker counts as 1 when it is not 0 (any other value announces the picture as
//     well: the file form asks only that it be non-zero), and the texture-changed flag of a
//     surface whose picture follows counts as 1 (reading the picture sets it).
// Everything else, counts of the header and the stores included, must come back as it was.
#include "common/files/binaryfields.h"
#include "language/compiled/cfcomposite.h"
#include "language/engine/commondecl.h"
#include "language/optable/operatortable.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace roundtrip {

// Whether a definition or one nested in it runs a command (evaluating it would act on the
// program, not compute). The reader bounds the nesting of what it gives.
inline bool CallsCommand(const jorvane::CFcomposite &f)
{
    for (int i = 0; i < f.TokenCount; ++i)
        if (f.TokenKinds[std::size_t(i)] == jorvane::ot_Command)
            return true;
    for (int s = 1; s <= f.NestedCount; ++s)
        if (const jorvane::CFcomposite *nested = f.NestedFunction(s); nested && CallsCommand(*nested))
            return true;
    return false;
}

// Header texts whose definitions end with the three parametric domains, and those whose
// attributes are the current ones (the 2D record, the entry text, the 3D record with its
// point fields at its head).
inline bool HasDomains(const QString &version)
{
    for (const char *v : {"2.1.1", "2.1", "2.0.2", "2.0.1", "2.0"})
        if (version == QLatin1String("documentJorvane") + QLatin1String(v)
            || version == QLatin1String("operatorsJorvane") + QLatin1String(v))
            return true;
    return false;
}

enum class Attributes { None, Old2D, Old2D3D20, Current };

inline Attributes AttributeForm(const QString &version)
{
    for (const char *v : {"2.1.1", "2.1", "2.0.2", "2.0.1"})
        if (version == QLatin1String("documentJorvane") + QLatin1String(v))
            return Attributes::Current;
    if (version == QLatin1String("documentJorvane2.0"))
        return Attributes::Old2D3D20;
    if (version.startsWith(QLatin1String("documentJorvane1.")))
        return Attributes::Old2D;
    return Attributes::None;
}

inline bool IsNewest(const QString &version)
{
    return version == QLatin1String("documentJorvane2.1.1")
           || version == QLatin1String("operatorsJorvane2.1.1");
}

// Walks the bytes of stored functions from Pos and appends their normal form to Out, noting
// which field each part of it comes from. False when the bytes do not hold what is walked.
class Walker {
public:
    // older: bytes of a header before the newest, with the renamings of older files.
    Walker(const QByteArray &bytes, qsizetype pos, bool older) : in_(bytes), pos(pos), older_(older) {}

    qsizetype pos;
    QByteArray out;
    // The definition's nature is that of the stored operator whose call decides it, which only
    // its file's loader can see: not compared here.
    bool natureOpen = false;
    // The nature is not compared (a definition of an older header, read or written again).
    bool natureUncompared = false;

    bool Definition(bool domainsIn, bool domainsOut, int depth = 0)
    {
        if (depth > 64)
            return false;
        std::int32_t tokens = 0;
        if (!peek32(tokens) || tokens < 0 || tokens > (in_.size() - pos) / 28)
            return false;
        copy(4, "token count");
        zeros(4, "nested function count");
        zeros(4, "constant count");
        zeros(4, "table count");
        for (std::int32_t i = 0; ok_ && i < tokens; ++i) {
            const qsizetype at = pos;
            if (at + 28 > in_.size())
                return false;
            const char *r = in_.constData() + at;
            std::int32_t reference = 0;
            std::memcpy(&reference, r, 4);
            const std::uint8_t kind = std::uint8_t(r[4]);
            if (reference == 1 || reference == 2)
                copy(4, "token reference");
            else
                zeros(4, "token reference");
            copy(1, "token kind");
            zeros(1, "token padding");
            copy(2, "token level");
            copy(2, "token maximum argument count");
            copy(2, "token minimum argument count");
            copy(2, "token expression argument count");
            copy(2, "token table argument count");
            copy(1, "token flag");
            zeros(1, "token padding");
            copy(2, "token reserved count");
            copy(1, "token result class");
            zeros(3, "token padding");
            copy(4, "token formal index");
            QByteArray name, text;
            if (!zstring(name) || !zstring(text))
                return false;
            if (older_ && name.isEmpty() && kind == jorvane::ot_ConstanteRef)
                name = "x";
            const QByteArray bound = boundName(name);
            if (older_ && name == "binomial")
                text.replace("binomial", bound);
            put(bound + '\0', at, "token reference name");
            put(text + '\0', at, "token text");
            switch (kind) {
            case jorvane::ot_Constante:
            case jorvane::ot_FormalVariable: copy(16, "token value"); break;
            case jorvane::ot_Tableau:
                if (!table())
                    return false;
                break;
            case jorvane::ot_CFcomposite:
                if (!Definition(domainsIn, domainsOut, depth + 1))
                    return false;
                break;
            default: break;
            }
        }
        for (const char *list : {"used-by names", "used names"}) {
            std::int32_t count = 0;
            if (!peek32(count) || count < 0 || count > in_.size() - pos)
                return false;
            copy(4, list);
            for (std::int32_t k = 0; k < count; ++k)
                if (!text(list))
                    return false;
        }
        zeros(4, "constant store count");
        // The reader holds a nature of the current header to what the tokens give; an older
        // header's is taken as written.
        if (older_ || natureUncompared || (depth == 0 && natureOpen))
            zeros(4, "nature");
        else
            copy(4, "nature");
        copy(4, "histogram point count");
        copy(1, "recompute flag");
        if (!text("entry text"))
            return false;
        if (domainsIn) {
            if (domainsOut)
                copy(3 * 36, "parametric domains");
            else
                skip(3 * 36);
        }
        return ok_;
    }

    // The attributes that follow a definition in a document, in form Form; only the current
    // form goes into the normal form (keep), the others are walked over.
    bool AttributesOf(Attributes form, bool keep)
    {
        if (form == Attributes::None)
            return ok_;
        static const int pads2D[][2] = {{11, 1}, {17, 3}, {29, 3}, {37, 3}, {45, 3}, {57, 3}};
        record(60, pads2D, keep, "2D style");
        if (!text("attribute entry text", keep))
            return false;
        if (form == Attributes::Old2D)
            return ok_;
        // The 3D record; version 2.0 lacks the 24 bytes of point fields at its head.
        const int head = form == Attributes::Current ? 0 : 24;
        const qsizetype start = pos - head;
        if (start + 456 > in_.size())
            return false;
        const auto field32 = [&](int offset) {
            std::int32_t v = 0;
            std::memcpy(&v, in_.constData() + start + offset, 4);
            return v;
        };
        const std::int32_t imageMarker = field32(192);
        const std::uint8_t textureMode = std::uint8_t(in_[start + 236]);
        const std::int32_t nameCount = field32(444);
        const bool withImage = imageMarker != 0 && textureMode != jorvane::tmfGrad
                               && textureMode != jorvane::tmfColor;
        if (keep) {
            // Up to the image marker, the marker, then the rest of the fixed fields.
            static const int padsHead[][2] = {{49, 3}, {61, 3}, {68, 4}, {108, 4}};
            static const int padsTail[][2] = {{205 - 196, 3}, {219 - 196, 1}, {221 - 196, 3},
                                              {239 - 196, 1}};
            record(192, padsHead, true, "3D style");
            put(marker(imageMarker != 0), pos, "image marker");
            skip(4);
            record(244 - 196, padsTail, true, "3D style");
            const int kept = std::clamp(nameCount, 0, 200);
            copy(kept, "texture name");
            zeros(200 - kept, "texture name padding");
            copy(4, "texture name count");
            if (withImage) {
                put(QByteArray(1, '\1'), pos, "texture changed");
                skip(1);
            } else {
                copy(1, "texture changed");
            }
            copy(1, "3D style");
            zeros(6, "padding");
        } else {
            skip(456 - head);
        }
        if (withImage) {
            // codec, block offset, block size, the picture's bytes
            std::int32_t size = 0;
            if (pos + 12 > in_.size())
                return false;
            std::memcpy(&size, in_.constData() + pos + 8, 4);
            if (size < 0 || size > in_.size() - pos - 12)
                return false;
            skip(12 + size);
        }
        return ok_;
    }

    // An operator file of header Version (Domains: its definitions hold the parametric domains;
    // DomainsOut: they go into the normal form). Its normal form has the current header, the
    // definition records in the order of their bodies (by creation order, first record among
    // equals) with the creation orders 0, 1, 2... and the list orders renumbered in the same
    // way (by value, then by place), and the bodies without their row and slot (the places the
    // writer's table and store gave them).
    bool OperatorFile(bool domains, bool domainsOut)
    {
        QByteArray header;
        if (!zstring(header))
            return false;
        put(QByteArray("operatorsJorvane2.1.1") + '\0', 0, "header");
        std::int32_t count = 0;
        if (!peek32(count) || count < 0 || count > in_.size() - pos)
            return false;
        copy(4, "definition count");
        return Operators(count, domains, domainsOut, false);
    }

    // The stored operators of a document's calculator part: a reserved Int32 (written 1, not
    // read: it counts as 1), the count, the records as in an operator file but with their heads
    // and texts lower-cased (as the program writes them in a document), the count again and the
    // bodies. Same normal form as an operator file's otherwise.
    bool DocumentOperators(bool domains, bool domainsOut)
    {
        if (pos + 4 > in_.size())
            return false;
        put(Int32Bytes(1), pos, "reserved");
        skip(4);
        std::int32_t count = 0;
        if (!peek32(count) || count < 0 || count > in_.size() - pos)
            return false;
        copy(4, "definition count");
        return Operators(count, domains, domainsOut, true, true);
    }

    // Count definition records, then (after the count again when countAgain) their bodies.
    bool Operators(std::int32_t count, bool domains, bool domainsOut, bool lowerCase,
                   bool countAgain = false)
    {
        struct Record {
            qsizetype at;
            std::int32_t creation = 0, list = 0;
            Walker *parts = nullptr;
        };
        std::vector<Record> records(static_cast<size_t>(count));
        std::vector<Walker> walked;
        walked.reserve(size_t(count));
        for (Record &r : records) {
            r.at = pos;
            walked.emplace_back(in_, pos, older_);
            Walker &w = walked.back();
            if (!w.text("definition head", true, lowerCase)
                || !w.text("definition text", true, lowerCase))
                return false;
            if (!w.peek32(r.creation))
                return false;
            w.skip(4);
            if (!w.peek32(r.list))
                return false;
            w.skip(4);
            w.copy(1, "definition flag");
            for (const char *field : {"argument help", "short help"}) {
                if (w.pos >= in_.size())
                    return false;
                const bool with = in_[w.pos] == 1;
                w.copy(1, field);
                if (with && !w.text(field))
                    return false;
            }
            if (!w.ok_)
                return false;
            pos = w.pos;
            r.parts = &w;
        }
        std::vector<size_t> byCreation(records.size()), byList(records.size());
        for (size_t k = 0; k < records.size(); ++k)
            byCreation[k] = k;
        std::stable_sort(byCreation.begin(), byCreation.end(), [&](size_t a, size_t b) {
            return records[a].creation < records[b].creation;
        });
        byList = byCreation;
        std::stable_sort(byList.begin(), byList.end(), [&](size_t a, size_t b) {
            return records[a].list < records[b].list;
        });
        std::vector<std::int32_t> listRank(records.size());
        for (size_t k = 0; k < byList.size(); ++k)
            listRank[byList[k]] = std::int32_t(k);
        for (size_t k = 0; k < byCreation.size(); ++k) {
            const Record &r = records[byCreation[k]];
            // Head and text, the two orders, then the rest of the record.
            const Walker &w = *r.parts;
            const qsizetype orders = w.parts_[2].start;
            for (const Part &part : w.parts_)
                if (part.start < orders)
                    parts_.push_back({out.size() + part.start, part.input, part.field, part.verbatim});
            out.append(w.out.left(orders));
            const std::int32_t rank[2] = {std::int32_t(k), listRank[byCreation[k]]};
            note(r.at, "definition creation and list orders", false);
            out.append(reinterpret_cast<const char *>(rank), 8);
            for (const Part &part : w.parts_)
                if (part.start >= orders)
                    parts_.push_back({out.size() + part.start - orders, part.input, part.field,
                                      part.verbatim});
            out.append(w.out.mid(orders));
        }
        if (countAgain)
            copy(4, "definition count again");
        for (std::int32_t k = 0; k < count; ++k) {
            zeros(8, "body row and slot");
            if (!Definition(domains, domainsOut))
                return false;
            copy(14, "operator row counts");
            if (pos >= in_.size())
                return false;
            // Older files mark the result class with a high bit.
            put(QByteArray(1, char(in_[pos] & 0x7F)), pos, "operator result class");
            skip(1);
            zeros(1, "padding");
            // A stored operator's code is given anew when the file is loaded (the reader only
            // checks that it lies in the user part): the number it was saved under is not kept.
            zeros(2, "operator code");
            zeros(6, "padding");
            copy(1, "operator row class");
            zeros(3, "padding");
            if (!text("operator name"))
                return false;
        }
        return ok_;
    }

    // A count of 4 bytes, as it is.
    bool Count(const char *field)
    {
        copy(4, field);
        return ok_;
    }

    // The field of the normal form at offset At.
    const char *FieldAt(qsizetype at) const
    {
        const char *field = "end";
        for (const Part &p : parts_)
            if (p.start <= at)
                field = p.field;
        return field;
    }
    bool StartsPart(qsizetype at) const
    {
        return std::any_of(parts_.begin(), parts_.end(), [&](const Part &p) { return p.start == at; });
    }
    qsizetype InputOffsetAt(qsizetype at) const
    {
        qsizetype offset = pos;
        for (const Part &p : parts_)
            if (p.start <= at)
                offset = p.input + (p.verbatim ? at - p.start : 0);
        return offset;
    }

private:
    struct Part {
        qsizetype start, input;
        const char *field;
        bool verbatim;
    };
    const QByteArray &in_;
    bool older_;
    bool ok_ = true;
    std::vector<Part> parts_;

    bool peek32(std::int32_t &v) const
    {
        if (pos + 4 > in_.size())
            return false;
        std::memcpy(&v, in_.constData() + pos, 4);
        return true;
    }
    void note(qsizetype input, const char *field, bool verbatim)
    {
        parts_.push_back({out.size(), input, field, verbatim});
    }
    void copy(qsizetype n, const char *field)
    {
        if (!ok_ || n < 0 || pos + n > in_.size()) {
            ok_ = false;
            return;
        }
        note(pos, field, true);
        out.append(in_.constData() + pos, n);
        pos += n;
    }
    void zeros(qsizetype n, const char *field)
    {
        if (!ok_ || pos + n > in_.size()) {
            ok_ = false;
            return;
        }
        note(pos, field, true);
        out.append(QByteArray(n, '\0'));
        pos += n;
    }
    void skip(qsizetype n)
    {
        if (!ok_ || n < 0 || pos + n > in_.size())
            ok_ = false;
        else
            pos += n;
    }
    void put(const QByteArray &bytes, qsizetype input, const char *field)
    {
        note(input, field, false);
        out.append(bytes);
    }
    // The image marker in the normal form: 1 for any marker that announces a picture.
    static QByteArray marker(bool set)
    {
        const std::int32_t v = set ? 1 : 0;
        return QByteArray(reinterpret_cast<const char *>(&v), 4);
    }
    // A text with its 0 byte, as it is (keep: into the normal form; lowerCase: lower-cased as
    // the program lower-cases a text it writes).
    bool text(const char *field, bool keep = true, bool lowerCase = false)
    {
        QByteArray value;
        const qsizetype at = pos;
        if (!zstring(value))
            return false;
        if (lowerCase) {
            QString decoded;
            const QByteArray terminated = value + '\0';
            jorvane::BinaryReader r(terminated);
            jorvane::ReadZString(r, decoded);
            value.clear();
            jorvane::BinaryWriter w(&value);
            jorvane::WriteZString(w, decoded.toLower());
            value.chop(1);
        }
        if (keep)
            put(value + '\0', at, field);
        return true;
    }
    static QByteArray Int32Bytes(std::int32_t v)
    {
        return QByteArray(reinterpret_cast<const char *>(&v), 4);
    }
    bool zstring(QByteArray &text)
    {
        const qsizetype end = in_.indexOf('\0', pos);
        if (!ok_ || end < 0)
            return ok_ = false;
        text = in_.mid(pos, end - pos);
        pos = end + 1;
        return true;
    }
    // Fields copied, the pads among them zero (offset, length pairs in order).
    template <size_t N> void record(int size, const int (&pads)[N][2], bool keep, const char *field)
    {
        int at = 0;
        for (const auto &pad : pads) {
            keep ? copy(pad[0] - at, field) : skip(pad[0] - at);
            keep ? zeros(pad[1], "padding") : skip(pad[1]);
            at = pad[0] + pad[1];
        }
        keep ? copy(size - at, field) : skip(size - at);
    }
    // A table: nodes in pre-order, each a count of children and a complex value.
    bool table()
    {
        std::int64_t pending = 1;
        while (pending > 0) {
            std::int32_t count = 0;
            if (!peek32(count) || pos + 20 > in_.size())
                return ok_ = false;
            copy(20, "table node");
            pending += std::int64_t(count > 0 ? count : 0) - 1;
            if (pending > (in_.size() - pos) / 20 + 1)
                return ok_ = false;
        }
        return ok_;
    }
    // The name a reference read under Name is written under: that of the first row of the
    // operator it names.
    static QByteArray boundName(const QByteArray &name)
    {
        const QString text = QString::fromLatin1(name);
        const jorvane::TTokenPointer p = jorvane::CFcomposite::LookupReference(text);
        const jorvane::TOpFunction function = p.ToOpFunction();
        if (function.isNil())
            return name;
        const jorvane::TOperatorTable &t = jorvane::operatorTable();
        const size_t rows = std::min(size_t(t.rowCount()), t.OpFunctions.size());
        for (size_t r = 0; r < rows; ++r)
            if (t.OpFunctions[r] == function)
                return t.OpStringNames[qsizetype(r)].toLatin1();
        return name;
    }
};

// Fails (aborts, as a fuzzer reports) when the normal forms differ, naming the first field.
inline void Require(const char *what, const Walker &read, const Walker &written)
{
    if (read.out == written.out)
        return;
    qsizetype at = 0;
    while (at < read.out.size() && at < written.out.size() && read.out[at] == written.out[at])
        ++at;
    std::fprintf(stderr,
                 "round trip: %s written again differs: field \"%s\" (byte %lld of the input, "
                 "%lld of the normal form; %lld bytes read, %lld written)\n",
                 what, read.FieldAt(at), static_cast<long long>(read.InputOffsetAt(at)),
                 static_cast<long long>(at), static_cast<long long>(read.out.size()),
                 static_cast<long long>(written.out.size()));
    // The bytes about the difference, read then written, each field begun with its name.
    for (const Walker *w : {&read, &written}) {
        std::fprintf(stderr, "  %s:", w == &read ? "read   " : "written");
        const qsizetype from = std::max<qsizetype>(0, at - 24);
        for (qsizetype k = from; k < at + 12 && k < w->out.size(); ++k) {
            if (k == from || std::strcmp(w->FieldAt(k), w->FieldAt(k - 1)) != 0 || w->StartsPart(k))
                std::fprintf(stderr, " <%s>", w->FieldAt(k));
            std::fprintf(stderr, k == at ? " [%02x]" : " %02x", unsigned(std::uint8_t(w->out[k])));
        }
        std::fprintf(stderr, "\n");
    }
    std::abort();
}

// The walker found no definition where the reader read one: the two disagree on the layout.
inline void RequireWalked(const char *what, bool walked)
{
    if (walked)
        return;
    std::fprintf(stderr, "round trip: %s accepted by the reader, not of the file form\n", what);
    std::abort();
}

// A definition read from Input (from From to ReadTo, of header Version; with its attributes
// when withAttributes) and written again as Written.
inline void RequireSameDefinition(const QByteArray &input, qsizetype from, qsizetype readTo,
                                  const QString &version, const QByteArray &written,
                                  bool withAttributes = false, bool natureOpen = false)
{
    Walker read(input, from, !IsNewest(version));
    read.natureOpen = natureOpen;
    const bool domains = HasDomains(version);
    const Attributes form = withAttributes ? AttributeForm(version) : Attributes::None;
    RequireWalked("a definition", read.Definition(domains, domains)
                                      && read.AttributesOf(form, form == Attributes::Current)
                                      && read.pos == readTo);
    Walker again(written, 0, false);
    again.natureOpen = natureOpen;
    again.natureUncompared = !IsNewest(version);
    RequireWalked("a definition written", again.Definition(true, domains)
                                              && again.AttributesOf(withAttributes ? Attributes::Current
                                                                                   : Attributes::None,
                                                                    form == Attributes::Current));
    Require("a definition", read, again);
}

// The functions of a graph window's share (a count, then each definition with its attributes)
// read from the head of Input and written again at the head of Written.
inline void RequireSameFunctions(const QByteArray &input, const QString &version,
                                 const QByteArray &written)
{
    Walker read(input, 0, !IsNewest(version)), again(written, 0, false);
    again.natureUncompared = !IsNewest(version);
    const bool domains = HasDomains(version);
    const Attributes form = AttributeForm(version);
    const bool current = form == Attributes::Current;
    std::int32_t count = 0;
    if (input.size() >= 4)
        std::memcpy(&count, input.constData(), 4);
    bool walked = read.Count("function count"), rewalked = again.Count("function count");
    for (std::int32_t i = 0; i < count && walked && rewalked; ++i) {
        walked = read.Definition(domains, domains) && read.AttributesOf(form, current);
        rewalked = again.Definition(true, domains) && again.AttributesOf(Attributes::Current, current);
    }
    RequireWalked("the functions of a share", walked);
    RequireWalked("the functions of a share written", rewalked);
    Require("the functions of a share", read, again);
}

// An operator file read from Input, of header Version, and the file Written saved after it.
inline void RequireSameOperatorFile(const QByteArray &input, const QString &version,
                                    const QByteArray &written)
{
    Walker read(input, 0, !IsNewest(version)), again(written, 0, false);
    again.natureUncompared = !IsNewest(version);
    const bool domains = HasDomains(version);
    RequireWalked("an operator file", read.OperatorFile(domains, domains) && read.pos == input.size());
    RequireWalked("an operator file written", again.OperatorFile(true, domains) && again.pos == written.size());
    Require("an operator file", read, again);
}

// The stored operators at the head of a document's calculator part Input, of header Version,
// and the stored operators Written saved after them.
inline void RequireSameDocumentOperators(const QByteArray &input, const QString &version,
                                         const QByteArray &written)
{
    Walker read(input, 0, !IsNewest(version)), again(written, 0, false);
    again.natureUncompared = !IsNewest(version);
    const bool domains = HasDomains(version);
    RequireWalked("the stored operators of a document", read.DocumentOperators(domains, domains));
    RequireWalked("the stored operators of a document written",
                  again.DocumentOperators(true, domains) && again.pos == written.size());
    Require("the stored operators of a document", read, again);
}

} // namespace roundtrip
