// links: jv_documents jv_numerics jv_values jv_common
// Document reader: any bytes either open whole (every section applied once, in order) or are
// refused with nothing of the work changed: summary, options, computing parameters, number
// mode and the sections of the windows. The input is also patched over a sound document:
// (position, byte) pairs from the input, the first also cutting its end; bits 0x0C of the first
// byte put a section of it in twice first (sectionfuzz::InsertSection).
#include "common/files/binaryfields.h"
#include "common/program/dialogs.h"
#include "common/program/options.h"
#include "documents/documentfile.h"
#include "documents/documentobject.h"
#include "numerics/precision.h"
#include "values/evalstate.h"

#include "sectioninputs.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdlib>
#include <functional>

using namespace jorvane;

namespace {

// The calculator state is a list of texts (a count, then the texts) and each window's share a
// text and the mark 77, as a window's own readers would refuse what they cannot take.
class Workspace : public IDocumentWorkspace {
public:
    int Applied = 0;
    bool Finished = false;
    bool Has3D = false;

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
        WriteInt32(f, 2);
        WriteZString(f, QStringLiteral("fq(x)=x^2"));
        WriteZString(f, QStringLiteral("fq(3)"));
    }
    PendingSectionPtr ReadCalculatorState(BinaryReader &f, const QString &) override
    {
        int32_t n = 0;
        ReadInt32(f, n);
        if (n < 0 || n > f.bytesLeft())
            throw BinaryFieldError(BinaryFieldError::Kind::BadSize);
        QString text;
        for (int32_t k = 0; k < n; ++k)
            ReadZString(f, text);
        return pending();
    }
    TWindowPresence WindowPresence(TDocumentWindow w) const override
    {
        return {w != TDocumentWindow::Graph3DClone, w != TDocumentWindow::Graph2DClone};
    }
    void WriteWindowShare(TDocumentWindow, BinaryWriter &f, const QString &) override
    {
        WriteZString(f, QStringLiteral("share"));
        WriteInt32(f, 77);
    }
    PendingSectionPtr ReadWindowShare(TDocumentWindow w, BinaryReader &f, const QString &,
                                      const QString &) override
    {
        if (int(w) >= 2 && !Has3D)
            return nullptr;
        QString text;
        int32_t mark = 0;
        ReadZString(f, text);
        ReadInt32(f, mark);
        if (mark != 77)
            throw BinaryFieldError(BinaryFieldError::Kind::BadValue);
        return pending();
    }
    TFixedDomainItem FixedDomainItem(TDocumentWindow) const override { return {true, 4}; }
    void PrepareWindows(const TWindowPresences &, bool) override
    {
        if (Applied != 0)
            std::abort(); // before any section
    }
    void FinishWindows(const TWindowPresences &, const std::array<TFixedDomainItem, 4> &,
                       bool) override
    {
        Finished = true;
    }
    TDocumentTextOptions TextOptions() const override { return {}; }
    TDocumentHintOptions HintOptions() const override { return {}; }
    void RestoreTextOptions(const TDocumentTextOptions &) override {}
    void RestoreHintOptions(const TDocumentHintOptions &) override {}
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

void open(const QByteArray &bytes, bool has3D)
{
    resetWork();
    Workspace w;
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
        return;
    }
    // Options only as the dialogs could give them.
    const ConfOptions &o = options();
    if (o.NMAXRECENTDOCFILE < 1 || o.NMAXRECENTDOCFILE > 9 || o.PRINT_QUALITY > 1 ||
        (evalState().ComplexNumberString != QStringLiteral("i") &&
         evalState().ComplexNumberString != QStringLiteral("j")) ||
        precisionParams().NCHEB_DERIV < MinChebDegree ||
        precisionParams().NCHEB_DERIV > MaxChebDegree)
        std::abort();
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
        QByteArray bytes;
        BinaryWriter f(&bytes);
        WriteDocument(f, QStringLiteral("s.jdf"), w);
        return bytes;
    }();
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    open(bytes, size > 0 && (data[0] & 1));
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
        open(damaged, data[0] & 2);
    }
    return 0;
}
