// links: jv_documents jv_numerics jv_values jv_common
// Document reader: any bytes either open whole (every section applied once, in order) or are
// refused with nothing of the work changed: summary, options, computing parameters, number
// mode and the sections of the windows. The input is also patched over a sound document:
// (position, byte) pairs from the input, the first also cutting its end; bits 0x0C of the first
// byte put a section of it in twice first (sectionfuzz::InsertSection). A document of the
// newest header that opens saves back to the bytes it was read from (its flag bytes other than
// 1 counting as 0, as they are read), but for its four option blocks, which are restored field
// by field (their padding and reserved bytes ignored, values brought into the dialogs'
// ranges): those save back to the same bytes from the second round on. Documents of older
// headers save in the newest form, which reads and saves again to the same bytes.
#include "common/files/binaryfields.h"
#include "common/program/dialogs.h"
#include "common/program/options.h"
#include "documents/documentblocks.h"
#include "documents/documentfile.h"
#include "documents/documentobject.h"
#include "numerics/precision.h"
#include "values/evalstate.h"

#include "sectioninputs.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

using namespace jorvane;

namespace {

// The calculator state is a list of texts (a count, then the texts) and each window's share a
// text and the mark 77, as a window's own readers would refuse what they cannot take. What a
// document opened gave is what the workspace saves.
class Workspace : public IDocumentWorkspace {
public:
    int Applied = 0;
    bool Finished = false;
    bool Has3D = false;
    QStringList Texts{QStringLiteral("fq(x)=x^2"), QStringLiteral("fq(3)")};
    std::array<QString, DocumentWindowCount> Shares;
    TWindowPresences Presence;
    std::array<TFixedDomainItem, DocumentWindowCount> Items;
    TDocumentTextOptions Text;
    TDocumentHintOptions Hint;

    Workspace()
    {
        for (int w = 0; w < DocumentWindowCount; ++w) {
            Presence[size_t(w)] = {w != int(TDocumentWindow::Graph3DClone),
                                   w != int(TDocumentWindow::Graph2DClone)};
            Shares[size_t(w)] = QStringLiteral("share");
            Items[size_t(w)] = {true, 4};
        }
    }

    struct Pending : IPendingSection {
        int *Count;
        void Apply() override { ++*Count; }
    };
    PendingSectionPtr pending()
    {
        auto p = std::make_unique<Pending>();
        p->Count = &Applied;
        return p;
    }
    void WriteCalculatorState(BinaryWriter &f) override
    {
        WriteInt32(f, int32_t(Texts.size()));
        for (const QString &text : Texts)
            WriteZString(f, text);
    }
    PendingSectionPtr ReadCalculatorState(BinaryReader &f, const QString &) override
    {
        int32_t n = 0;
        ReadInt32(f, n);
        if (n < 0 || n > f.bytesLeft())
            throw BinaryFieldError(BinaryFieldError::Kind::BadSize);
        QString text;
        Texts.clear();
        for (int32_t k = 0; k < n; ++k) {
            ReadZString(f, text);
            Texts << text;
        }
        return pending();
    }
    TWindowPresence WindowPresence(TDocumentWindow w) const override { return Presence[size_t(w)]; }
    void WriteWindowShare(TDocumentWindow w, BinaryWriter &f, const QString &) override
    {
        WriteZString(f, Shares[size_t(w)]);
        WriteInt32(f, 77);
    }
    PendingSectionPtr ReadWindowShare(TDocumentWindow w, BinaryReader &f, const QString &,
                                      const QString &) override
    {
        if (int(w) >= 2 && !Has3D)
            return nullptr;
        int32_t mark = 0;
        ReadZString(f, Shares[size_t(w)]);
        ReadInt32(f, mark);
        if (mark != 77)
            throw BinaryFieldError(BinaryFieldError::Kind::BadValue);
        return pending();
    }
    TFixedDomainItem FixedDomainItem(TDocumentWindow w) const override { return Items[size_t(w)]; }
    void PrepareWindows(const TWindowPresences &, bool) override
    {
        if (Applied != 0)
            std::abort(); // before any section
    }
    void FinishWindows(const TWindowPresences &presence,
                       const std::array<TFixedDomainItem, DocumentWindowCount> &items, bool) override
    {
        Finished = true;
        Presence = presence;
        Items = items;
    }
    TDocumentTextOptions TextOptions() const override { return Text; }
    TDocumentHintOptions HintOptions() const override { return Hint; }
    void RestoreTextOptions(const TDocumentTextOptions &text) override { Text = text; }
    void RestoreHintOptions(const TDocumentHintOptions &hint) override { Hint = hint; }
    void OptionsRestored() override {}
};

SilentDialogs quiet;

void resetWork()
{
    options().reset();
    evalState().reset();
    precisionParams().reset();
    documentObject().reset();
    documentObject().Titre = QStringLiteral("avant");
    busyState().reset();
}

QByteArray saved(Workspace &w)
{
    QByteArray bytes;
    BinaryWriter f(&bytes);
    WriteDocument(f, QStringLiteral("s.jdf"), w);
    return bytes;
}

// Opens a document; false when it is refused (the work then as it was).
bool open(const QByteArray &bytes, bool has3D, Workspace &w)
{
    resetWork();
    w.Has3D = has3D;
    BinaryReader f(bytes);
    QString header;
    const bool ok = ReadDocumentHeader(f, header) &&
                    ReadDocument(f, QStringLiteral("f.jdf"), header, w);
    if (busyState().DocumentLoading)
        std::abort();
    if (ok != w.Finished)
        std::abort();
    if (!ok) {
        const ConfOptions o;
        if (w.Applied != 0 || options().NMAXRECENTDOCFILE != o.NMAXRECENTDOCFILE ||
            options().FGenText0 != o.FGenText0 ||
            evalState().ComplexNumberString != QStringLiteral("i") ||
            precisionParams().NCHEB_DERIV != PrecisionParams().NCHEB_DERIV ||
            documentObject().Titre != QStringLiteral("avant"))
            std::abort();
        return false;
    }
    // Options only as the dialogs could give them.
    const ConfOptions &o = options();
    if (o.NMAXRECENTDOCFILE < 1 || o.NMAXRECENTDOCFILE > 9 || o.PRINT_QUALITY > 1 ||
        (evalState().ComplexNumberString != QStringLiteral("i") &&
         evalState().ComplexNumberString != QStringLiteral("j")) ||
        precisionParams().NCHEB_DERIV < MinChebDegree ||
        precisionParams().NCHEB_DERIV > MaxChebDegree)
        std::abort();
    return true;
}

// A document opened saves back to its bytes (the option blocks from the second round on).
void checkSavedAgain(const QByteArray &bytes, bool has3D)
{
    Workspace w;
    if (!open(bytes, has3D, w))
        return;
    const QByteArray first = saved(w);
    Workspace again;
    if (!open(first, true, again))
        std::abort();
    const QByteArray second = saved(again);
    if (second != first) {
        std::fprintf(stderr, "round trip: a document saved, opened and saved again differs\n");
        std::abort();
    }
    if (!bytes.startsWith(CurrentDocumentHeader().toLatin1() + '\0'))
        return;
    // The blocks follow the header and the summary.
    QByteArray summary;
    BinaryWriter f(&summary);
    documentObject().SaveToFile(f);
    const qsizetype blocks = CurrentDocumentHeader().size() + 1 + summary.size();
    const qsizetype end = blocks + ConfigBlockSize + ComputingParametersBlockSize +
                          TextOptionsBlockSize + HintOptionsBlockSize;
    // The flag bytes after the blocks (presence, visible, fixed domain) read as true only when
    // they hold 1, as the file form says: any other byte counts as 0.
    QByteArray normal = bytes;
    const auto flag = [&](qsizetype at) {
        if (at < normal.size())
            normal[at] = normal[at] == 1 ? 1 : 0;
        return at < normal.size() && normal[at] == 1;
    };
    const auto text = [&](qsizetype at) {
        const qsizetype zero = normal.indexOf('\0', at);
        return zero < 0 ? normal.size() : zero + 1;
    };
    std::array<bool, DocumentWindowCount> present{true};
    qsizetype at = end;
    flag(at++);
    for (int k = 1; k < DocumentWindowCount; ++k)
        if ((present[size_t(k)] = flag(at++)))
            flag(at++);
    int32_t texts = 0;
    if (at + 4 <= normal.size())
        std::memcpy(&texts, normal.constData() + at, 4);
    at += 4;
    for (int32_t k = 0; k < texts && at < normal.size(); ++k)
        at = text(at);
    for (int k = 0; k < DocumentWindowCount; ++k)
        if (present[size_t(k)]) {
            at = text(at) + 4;
            flag(at);
            at += 5;
        }
    if (normal.size() != first.size() || normal.left(blocks) != first.left(blocks) ||
        normal.mid(end) != first.mid(end)) {
        // The first byte that differs outside the blocks.
        at = 0;
        while (at < normal.size() && at < first.size() &&
               ((at >= blocks && at < end) || normal[at] == first[at]))
            ++at;
        std::fprintf(stderr,
                     "round trip: a document saved again differs at byte %lld (blocks at %lld to "
                     "%lld; %lld bytes read, %lld written)\n",
                     static_cast<long long>(at), static_cast<long long>(blocks),
                     static_cast<long long>(end), static_cast<long long>(bytes.size()),
                     static_cast<long long>(first.size()));
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QByteArray seed = [] {
        setDialogs(&quiet);
        resetWork();
        options().NMAXRECENTDOCFILE = 8;
        evalState().ComplexNumberString = QStringLiteral("j");
        Workspace w;
        return saved(w);
    }();
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    checkSavedAgain(bytes, size > 0 && (data[0] & 1));
    if (size >= 3) {
        QByteArray damaged = seed;
        sectionfuzz::InsertSection(damaged, (data[0] >> 2) & 3, size_t(data[1]) | size_t(data[2]) << 8,
                                   size_t(data[2]) | size_t(data[1]) << 8);
        for (size_t k = 0; k + 2 < size; k += 3) {
            const qsizetype at = qsizetype((data[k] | data[k + 1] << 8) % damaged.size());
            damaged[at] = char(data[k + 2]);
            if (k == 0 && (data[2] & 0x80))
                damaged.truncate(at);
            if (damaged.isEmpty())
                break;
        }
        checkSavedAgain(damaged, data[0] & 2);
    }
    return 0;
}
