// links: jv_graph3d
// The functions section of a 3D window's share of a document (functions, cached grids, carried
// lists, layout): any bytes are taken or refused with BinaryFieldError, the share read into
// left as it was; a section taken has one order position and one height of each list per
// function, writes back with its functions as they were read (roundtrip.h), and that form reads
// and writes again to the same bytes. With the first byte's high bit set the rest patches a
// sound section: (position, byte) pairs, the first of them also cutting its end.
#include "common/files/binaryfields.h"
#include "graph3d/documents/documentshare3d.h"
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

QByteArray written(const TGraphFunctionList &functions, const TDocumentLists3D &lists, const TGraphLayout3D &layout)
{
    QByteArray bytes;
    BinaryWriter w(&bytes);
    WriteFunctionShare3D(w, FileName, functions, lists, layout);
    return bytes;
}

QByteArray writtenShare(TFunctionShare3D &share)
{
    TGraphFunctionList list;
    list.Functions = std::move(share.Functions);
    list.FunctionOrder = share.FunctionOrder;
    return written(list, share.Lists, share.Layout);
}

// Two functions of x with a grid each, the carried lists and a stored layout.
QByteArray seedSection()
{
    TGraphFunctionList list;
    for (int i = 0; i < 2; ++i) {
        CFcompositePtr f(new CFcomposite);
        f->InsertToken(0, XMarker, ot_Variable, 5, 0, QStringLiteral("x"), 0, 0, 0, false, 0, or_Cons);
        f->EntryText = QStringLiteral("x");
        f->HeightCache = {{{0, 0, 1, 0}, {0, 1, 2, 1}}, {{1, 0, 3, 0}}};
        list.Functions.push_back(std::move(f));
    }
    list.FunctionOrder = {1, 0};
    TDocumentLists3D lists;
    lists.Domains = {{1, 2, 3, 4, 5, 6, 7, 8}};
    lists.Texts = {QStringLiteral("x")};
    lists.MaxHeights = {2, 3};
    lists.MinHeights = {1, 3};
    TGraphLayout3D layout;
    layout.OperatorListDocked = true;
    layout.OperatorListWidth = 120;
    layout.FormWidth = 800;
    layout.EntriesViewDocked = true;
    layout.EntriesViewHeight = 90;
    layout.ModeSuperpo = true;
    return written(list, lists, layout);
}

const char *const Versions[] = {"documentJorvane2.1.1", "documentJorvane2.0", "documentJorvane2.0.2",
                                "documentJorvane1.1"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    sectionfuzz::setUpOnce<SetUpLanguage>();
    const auto input = sectionfuzz::sectionInput<seedSection>(data, size, Versions, 13);
    if (!input)
        return 0;
    const QString &version = input->version;
    const QByteArray &bytes = input->bytes;

    TFunctionShare3D share;
    share.Layout.FormWidth = 77;
    BinaryReader reader(bytes);
    try {
        ReadFunctionShare3D(reader, FileName, version, nullptr, share);
    } catch (const BinaryFieldError &) {
        check(share.Functions.empty() && share.Lists == TDocumentLists3D() && share.Layout.FormWidth == 77);
        evalState().reset();
        return 0;
    }
    const size_t count = share.Functions.size();
    check(share.FunctionOrder.size() == count);
    check(share.Lists.MaxHeights.size() == count && share.Lists.MinHeights.size() == count);
    std::vector<int> sorted = share.FunctionOrder;
    std::sort(sorted.begin(), sorted.end());
    for (size_t i = 0; i < count; ++i)
        check(sorted[i] == int(i));
    for (const CFcompositePtr &f : share.Functions)
        for (const auto &row : f->HeightCache)
            check(row.size() <= size_t(MaxSurfaceGridNodes) + 1);

    // Written again: its functions as they were read (roundtrip.h); read in the newest form
    // and written again: the same bytes.
    const QByteArray first = writtenShare(share);
    roundtrip::RequireSameFunctions(bytes, version, first);
    TFunctionShare3D again;
    BinaryReader back(first);
    ReadFunctionShare3D(back, FileName, Newest, nullptr, again);
    check(back.atEnd());
    check(writtenShare(again) == first);
    evalState().reset();
    return 0;
}
