// links: jv_graph2d
// The functions section of a 2D window's share of a document (functions, sample caches,
// layout): any bytes are taken or refused with BinaryFieldError, the share read into left as it
// was; a section taken writes back with its functions as they were read (roundtrip.h), and that
// form reads and writes again to the same bytes.
// With the first byte's high bit set the rest patches a sound section: (position, byte) pairs,
// the first of them also cutting its end.
#include "common/files/binaryfields.h"
#include "graph2d/documents/documentshare2d.h"
#include "language/compiled/cfcomposite.h"
#include "language/engine/languagesetup.h"
#include "language/optable/operatortable.h"
#include "values/evalstate.h"

#include "roundtrip.h"
#include "sectioninputs.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace jorvane;
using sectionfuzz::check;

namespace {

const QString FileName = QStringLiteral("fuzz.jdf");
const QString Newest = QStringLiteral("documentJorvane2.1.1");

QByteArray written(const TGraphFunctionList &functions, const std::vector<TSampleSet> &mem,
                   const TGraphWindowLayout &layout)
{
    QByteArray bytes;
    BinaryWriter w(&bytes);
    WriteFunctionShare(w, FileName, functions, mem, layout);
    return bytes;
}

QByteArray writtenShare(TFunctionShare2D &share)
{
    TGraphFunctionList list;
    list.Functions = std::move(share.Functions);
    list.FunctionOrder = share.FunctionOrder;
    return written(list, share.Mem, share.Layout);
}

// Two functions of x with a cache entry each and a stored layout.
QByteArray seedSection()
{
    TGraphFunctionList list;
    for (int i = 0; i < 2; ++i) {
        CFcompositePtr f(new CFcomposite);
        f->InsertToken(0, XMarker, ot_Variable, 5, 0, QStringLiteral("x"), 0, 0, 0, false, 0,
                       or_Cons);
        f->EntryText = QStringLiteral("x");
        f->PointSize = 3;
        list.Functions.push_back(std::move(f));
    }
    list.FunctionOrder = {1, 0};
    std::vector<TSampleSet> mem(2);
    for (TSampleSet &m : mem) {
        m.Key = TSampleKey{-10, 10, -1, 1, 1, 1, 5, 4};
        m.Expression = QStringLiteral("x");
        m.PixelIndex = {1, 2, 0};
        m.PixelX = {0, 1};
        m.PixelY = {2, 3};
        m.ValueIndex = {1, 2, 0};
        m.X = {-10, -5};
        m.XImag = {0, 0};
        m.Values = {TComplexData(-10), TComplexData(-5, 1)};
        m.MinValue = -10;
        m.MaxValue = -5;
    }
    TGraphWindowLayout layout;
    layout.OperatorListDocked = true;
    layout.OperatorListWidth = 120;
    layout.FormWidth = 800;
    layout.EntriesViewDocked = true;
    layout.EntriesViewHeight = 90;
    layout.ModeSuperpo = true;
    return written(list, mem, layout);
}

const char *const Versions[] = {"documentJorvane2.1.1", "documentJorvane2.0",
                                "documentJorvane1.1.1", "documentJorvane1.1"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    sectionfuzz::setUpOnce<SetUpLanguage>();
    const auto input = sectionfuzz::sectionInput<seedSection>(data, size, Versions, 13);
    if (!input)
        return 0;
    const QString &version = input->version;
    const QByteArray &bytes = input->bytes;

    TFunctionShare2D share;
    share.Layout.FormWidth = 77;
    BinaryReader reader(bytes);
    try {
        ReadFunctionShare(reader, FileName, version, nullptr, share);
    } catch (const BinaryFieldError &) {
        check(share.Functions.empty() && share.Mem.empty() && share.Layout.FormWidth == 77);
        evalState().reset();
        return 0;
    }
    const int count = int(share.Functions.size());
    check(int(share.FunctionOrder.size()) == count);
    check(share.Mem.size() <= size_t(count));
    std::vector<int> sorted = share.FunctionOrder;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < count; ++i)
        check(sorted[size_t(i)] == i);
    for (const TSampleSet &m : share.Mem)
        check(m.PixelErrStat.size() == m.PixelErrSystUp.size()
              && m.PixelErrStat.size() == m.PixelErrSystDown.size()
              && m.ErrStat.size() == m.ErrSystUp.size() && m.ErrStat.size() == m.ErrSystDown.size());

    // Written again: its functions as they were read (roundtrip.h); read in the newest form
    // and written again: the same bytes.
    const QByteArray first = writtenShare(share);
    roundtrip::RequireSameFunctions(bytes, version, first);
    TFunctionShare2D again;
    BinaryReader back(first);
    ReadFunctionShare(back, FileName, Newest, nullptr, again);
    check(back.atEnd());
    check(writtenShare(again) == first);
    evalState().reset();
    return 0;
}
